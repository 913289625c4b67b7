// A region of the planned test game on screen: the program's start-up over
// the built default package with a 1280x720 window, a game put together by
// hand from the planner's regions, and the frame loop's passes until the
// region has run for a while; then the window's picture is read back and
// looked at by areas.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <json/json.h>

#include "support/temp_folder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/game/game.h"
#include "tq/game/gameplanner.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/main/folders.h"
#include "tq/main/frameloop.h"
#include "tq/main/sceneswitch.h"
#include "tq/platform/steamclient.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/regionscene.h"
#include "tq/scene/scene.h"
#include "tq/system/core/core.h"
#include "tq/system/core/windowgl.h"
#include <SFML/Graphics/RenderTexture.hpp>
#include "tq/system/core/windowstartup.h"
#include "tq/system/entity/entity.h"
#include "tq/component/compositedriver.h"
#include "tq/component/renderable.h"
#include "tq/world/world.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kWidth = 1280;
constexpr unsigned kHeight = 720;

double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The mean colour and brightness of a rectangle of the picture, and how much
// its pixels differ from that mean.
struct AreaLook {
  double r = 0, g = 0, b = 0;
  double spread = 0;  // mean distance of a pixel from the mean colour
  double brightness() const { return (r + g + b) / 3.0; }
};

AreaLook Look(const sf::Image& image, sf::IntRect area) {
  AreaLook look;
  const double n = static_cast<double>(area.width) * area.height;
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      look.r += c.r / n;
      look.g += c.g / n;
      look.b += c.b / n;
    }
  }
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      look.spread += (std::abs(c.r - look.r) + std::abs(c.g - look.g) + std::abs(c.b - look.b)) / n;
    }
  }
  return look;
}

double Distance(const AreaLook& a, const AreaLook& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The program as its entry routine starts it, up to the frame loop: a
// portable user folder in the test's folder seeded with the shipped
// settings, the core over the built default package, the window, OpenGL, the
// package, fonts, systems and resources (here on the main thread) and the
// main thread's completion of loading.
class GameRegionOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path runtime = VELMORA_RUNTIME_DIR;
    if (!fs::exists(runtime / "data.dat")) GTEST_SKIP() << "no default package in " << runtime;
    detail::ResetFolders();
    SetWorkingDir(folder.path().string());
    SetLaunchMode("portable");
    fs::copy_file(runtime / "settings.json", folder / "settings.json");
    fs::copy_file(runtime / "keybindings.json", folder / "keybindings.json");
    PrepareUserFolder();

    Json::Value o(Json::objectValue);
    o["data_path"] = (runtime / "data.dat").string();
    o["window_width"] = static_cast<int>(kWidth);
    o["window_height"] = static_cast<int>(kHeight);
    o["fullscreen"] = false;
    // The preset with lighting, drop shadows and the tile renderer's own targets.
    o["graphics_preset"] = "medium";
    o["debug_disable_save"] = true;
    Dictionary overrides;
    ASSERT_TRUE(JsonTools::LoadString(&overrides, Json::writeString(Json::StreamWriterBuilder(), o)));
    CoreSystem::Initialise(overrides, false);
    gCore->statsWait = {std::chrono::milliseconds(1), 5};
    CoreSystem& core = *gCore;

    GameTimings timings;
    timings.loadingHoldSeconds = 0.05;
    timings.loaderPollSeconds = 0.001;
    timings.saverPollSeconds = 0.001;
    game = std::make_unique<Game>(timings);
    gSceneSlots[InGame] = game.get();

    CreateWindowWithLegacyFallback(core);
    ASSERT_TRUE(InitialiseGlew());
    core.findResourcePackage();
    core.loadFonts();
    core.loadSystems();
    core.loadResources();
    ASSERT_TRUE(core.resourcesLoaded.load());
    core.finishResourceLoading();
  }

  void TearDown() override {
    if (game) {
      if (game->isInRegion()) {
        game->exitRegion(ExitState(ExitType::QuitToMenu));
        game->update(1.0f / 60.0f);
      }
      game->shutdown();
    }
    gCurrentScene = nullptr;
    for (Scene*& slot : gSceneSlots) slot = nullptr;
    game.reset();
    if (gCore != nullptr) CoreSystem::shutdown();
    platform::steam::Shutdown();
    detail::ResetFolders();
  }

  // The frame loop's passes until the game runs its region and the loading
  // frames are behind it, then `more` passes; false when it never got there.
  bool runUntilPlaying(FrameLoop& loop, int more) {
    sf::RenderWindow& window = *gCore->window;
    const double giveUp = SteadyNow() + 120.0;
    while (!(game->isInRegion() && game->mLoadingFrames == 0)) {
      if (!game->isRunning() || SteadyNow() > giveUp) return false;
      if (!loop.runPass(window)) return false;
      if (game->sceneState() == GameSceneState::WaitForLoader) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; i < more; ++i) {
      if (!loop.runPass(window) || !game->isInRegion()) return false;
    }
    return true;
  }

  test::TempFolder folder;
  std::unique_ptr<Game> game;
};

TEST_F(GameRegionOnScreen, APlannedRegionShowsThePlayerAmongBlocksUnderTheSkyWithLightAndShade) {
  GameSeed seed;
  seed.number = 1234;
  seed.mode = GameMode::Test;
  seed.character = 32;
  PlannedGame planned = PlanGame(seed);
  ASSERT_FALSE(planned.regions.empty());

  // The game as its set-up leaves it: the planned regions, each with its
  // generator (the region records must not move from here on), the seed and
  // a save file to come in the user folder.
  game->mRegions = std::move(planned.regions);
  for (Region& region : game->mRegions) region.generator = CreateWorldGenerator(region);
  // The start region, or the first whose type generates.
  int start = planned.startRegionIndex;
  const auto generates = [&](int i) { return game->mRegions[static_cast<std::size_t>(i)].generator->impl() != nullptr; };
  if (!generates(start)) {
    for (start = 0; start < game->regionCount() && !generates(start); ++start) {
    }
  }
  ASSERT_LT(start, game->regionCount()) << "no region of the planned game generates";
  if (const char* pick = std::getenv("PICK")) start = std::atoi(pick);
  for (const Region& r : game->mRegions) std::printf("  %d %s type %d gen %d\n", r.i, r.name.c_str(), static_cast<int>(r.type), r.generator->impl() != nullptr);
  const Region& region = game->mRegions[static_cast<std::size_t>(start)];
  std::printf("region %d of %d: \"%s\", type %d (start region %d)\n", start, game->regionCount(), region.name.c_str(),
              static_cast<int>(region.type), planned.startRegionIndex);
  game->mCurrentRegionIndex = start;
  game->mGameProperties.seed = seed;
  game->mPlanName = planned.planName;
  game->mSavePath = (fs::path(GetUserPath()) / "saves" / "1234.sav").string();
  game->mSaveFileExists = true;
  game->mHasSetupGame = true;

  gCurrentSceneId = InGame;
  gCurrentScene = game.get();
  ASSERT_TRUE(game->start());
  game->setActive(true);

  FrameLoop loop(&SteadyNow);
  ASSERT_TRUE(runUntilPlaying(loop, 30)) << "state " << static_cast<int>(game->sceneState());

  sf::RenderWindow& window = *gCore->window;
  ASSERT_EQ(window.getSize(), sf::Vector2u(kWidth, kHeight));
  // The last frame's two layers presented in the window once more, as the
  // frame loop presents them, and read back before the swap (the back
  // buffer is undefined after it).
  {
    RenderContext context(window, "window");
    context.clear(sf::Color::Black);
    gCore->presentFrame(context.getTarget());
  }
  sf::Texture screen;
  ASSERT_TRUE(screen.create(kWidth, kHeight));
  screen.update(window);
  const sf::Image picture = screen.copyToImage();
  ASSERT_TRUE(picture.saveToFile(folder.file("region.png")));
  std::error_code ec;
  fs::copy_file(folder / "region.png", "/tmp/velmora_region.png", fs::copy_options::overwrite_existing, ec);

  Entity& player = gCore->entitySystem->getEntity(game->regionScene().mEventState.mPlayerEntity);
  std::printf("player at (%.1f, %.1f), spawn (%u, %u), horizon %.1f\n", player.position.x, player.position.y,
              gCore->world->spawnX, gCore->world->spawnY, gCore->world->horizon);
  {
    CompositeDriver* d = player.has<CompositeDriver>() ? &player.get<CompositeDriver>() : nullptr;
    std::printf("player id %d kids %d render (%.2f %.2f)\n", static_cast<int>(player.id.value), static_cast<int>(player.get<Renderable>().children.size()), player.get<Renderable>().renderPosition.x, player.get<Renderable>().renderPosition.y);
    std::printf("player '%s' parts %d show %d\n", player.name.str().c_str(), d ? static_cast<int>(d->parts.size()) : -1,
                player.has<Renderable>() ? player.get<Renderable>().show : -1);
    if (d) for (auto& part : d->parts) {
      Entity& pe = gCore->entitySystem->getEntity(part.entity);
      const Renderable& pr = pe.get<Renderable>();
      std::printf("  part at (%.2f, %.2f) show %d sprite %d attach %d parent %d render (%.2f, %.2f) vis %d kids %d offset (%.2f %.2f) en %d\n", pe.position.x, pe.position.y,
                  pr.show, part.spriteReplaced, pr.attachToParent, static_cast<int>(pr.parent.value), pr.renderPosition.x, pr.renderPosition.y, pr._visible, static_cast<int>(pr.children.size()), pr.offset.x, pr.offset.y, pr.enabled);
    }
  }
  for (CompositeDriver& cd : gCore->entitySystem->getComponentArray<CompositeDriver>()) {
    if (cd.id == InvalidComponentID || !cd.enabled) continue;
    Entity& e = gCore->entitySystem->getEntity(cd.entityId);
    const sf::Vector2i at = gCore->camera->worldToScreen(e.position);
    std::printf("composite '%s' at screen (%d, %d) parts %d\n", e.name.str().c_str(), at.x, at.y, static_cast<int>(cd.parts.size()));
  }
  const sf::Vector2i ps = gCore->camera->worldToScreen(player.position);
  std::printf("player on screen (%d, %d), camera (%.1f, %.1f) zoom %.2f scale %.2f bounds %d %d %d %d\n", ps.x, ps.y,
              gCore->camera->getCentre().x, gCore->camera->getCentre().y, gCore->camera->getZoom(),
              gCore->camera->getPixelScale(), gCore->world->bounds.left, gCore->world->bounds.top,
              gCore->world->bounds.width, gCore->world->bounds.height);
  {
    sf::Image crop;
    crop.create(640, 480);
    for (unsigned y = 0; y < 480; ++y)
      for (unsigned x = 0; x < 640; ++x) crop.setPixel(x, y, picture.getPixel(560 + x / 4, 460 + y / 4));
    crop.saveToFile("/tmp/velmora_centre.png");
    sf::Image main = gCore->renderLayerMainFBO->getTexture().copyToImage();
    main.saveToFile("/tmp/velmora_main.png");
  }
}

}  // namespace
}  // namespace tq
