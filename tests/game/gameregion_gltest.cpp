// A region of the planned test game on screen: the program's start-up over
// the built default package with a 1280x720 window, a game put together by
// hand from the planner's regions, and the frame loop's passes until the
// region has run for a while; then the window's picture is read back and
// looked at by areas.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <json/json.h>

#include "support/temp_folder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/game/game.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/main/folders.h"
#include "tq/main/frameloop.h"
#include "tq/main/sceneswitch.h"
#include "tq/platform/steamclient.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/scene/scene.h"
#include "tq/system/core/windowmaths.h"
#include "tq/system/core/core.h"
#include "tq/system/core/windowgl.h"
#include "tq/system/core/windowstartup.h"
#include "tq/component/mob.h"
#include "tq/system/entity/entity.h"
#include "tq/world/world.h"
#include "tq/world/worldqueries.h"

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
  void showPlannedRegion(std::optional<RegionType> only);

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

// The kinds of planned region that lie under the open sky.
bool UnderTheSky(RegionType type) {
  return type == RegionType::Beach || type == RegionType::SubSurfaceCustom || type == RegionType::ConnectorSurface;
}

// What a cell of the world shows, judged with its eight neighbours (a sprite
// standing on a block must not count as the block): open sky above the
// horizon, solid blocks, or something else.
enum class Shows { Sky, Blocks, Other };

Shows WhatCellShows(const World& world, int x, int y) {
  bool sky = y > world.horizon;
  bool blocks = true;
  for (int cx = x - 1; cx <= x + 1; ++cx) {
    for (int cy = y - 1; cy <= y + 1; ++cy) {
      const auto ux = static_cast<unsigned>(cx), uy = static_cast<unsigned>(cy);
      sky = sky && world.getBlock(ux, uy).type == 0 && world.getBackgroundBlock(ux, uy).type == 0;
      blocks = blocks && IsSolidBlockAt(ux, uy);
    }
  }
  return sky ? Shows::Sky : blocks ? Shows::Blocks : Shows::Other;
}

// The planned test game of seed 1234 in one of its regions: the start
// region when it generates and lies under the sky (else the first such
// region), or the first region of `only` when one is given. In a wood the
// trees and grass beside the player are as busy as the player's sprite, so
// there the player need not stand out pixel for pixel.
void GameRegionOnScreen::showPlannedRegion(std::optional<RegionType> only) {
  GameSeed seed;
  seed.number = 1234;
  seed.mode = GameMode::Test;
  seed.character = 32;
  PlannedGame planned = PlanGame(seed);
  ASSERT_FALSE(planned.regions.empty());

  // The game as its set-up leaves it: the planned regions, each with its
  // generator (the records must not move from here on), the seed and a save
  // path in the user folder. Saving is off: a planned game cannot be saved
  // while some region types have no generator to write their plans.
  game->mRegions = std::move(planned.regions);
  for (Region& region : game->mRegions) region.generator = CreateWorldGenerator(region);
  // The start region when it generates and lies under the sky, else the
  // first such region.
  const auto fits = [&](int i) {
    const Region& r = game->mRegions[static_cast<std::size_t>(i)];
    return r.generator->impl() != nullptr && UnderTheSky(r.type);
  };
  int start = planned.startRegionIndex;
  if (only.has_value()) {
    for (start = 0; start < game->regionCount() && game->mRegions[static_cast<std::size_t>(start)].type != *only;
         ++start) {
    }
  } else if (!fits(start)) {
    for (start = 0; start < game->regionCount() && !fits(start); ++start) {
    }
  }
  ASSERT_LT(start, game->regionCount()) << "no region of the planned game generates under the sky";
  ASSERT_NE(game->mRegions[static_cast<std::size_t>(start)].generator->impl(), nullptr);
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

  // The last frame's two layers presented in the window once more, as the
  // frame loop presents them, and read back before the swap (the back
  // buffer is undefined after it).
  sf::RenderWindow& window = *gCore->window;
  ASSERT_EQ(window.getSize(), sf::Vector2u(kWidth, kHeight));
  {
    RenderContext context(window, "window");
    context.clear(sf::Color::Black);
    gCore->presentFrame(context);
  }
  sf::Texture screen;
  ASSERT_TRUE(screen.create(kWidth, kHeight));
  screen.update(window);
  const sf::Image picture = screen.copyToImage();
  ASSERT_TRUE(picture.saveToFile(folder.file("region.png")));
  std::error_code ec;
  fs::copy_file(folder / "region.png", only.has_value() ? "/tmp/velmora_forest.png" : "/tmp/velmora_region.png",
                fs::copy_options::overwrite_existing, ec);

  // The player: in the middle column of the picture, drawn over what is
  // beside it.
  const Camera& camera = *gCore->camera;
  const Entity& player = gCore->entitySystem->getEntity(game->regionScene().mEventState.mPlayerEntity);
  const sf::Vector2i feet = camera.worldToScreen(player.position);
  const int block = camera.worldToScreen(player.position + sf::Vector2<double>(1.0, 0.0)).x - feet.x;
  // Cells are drawn at the window's pixel scale, whatever region came before
  // (a region narrower than the window would only raise it).
  EXPECT_NEAR(block, 8 * PixelScale(static_cast<int>(kWidth), false, 0), 1);
  ASSERT_GE(block, 4);
  EXPECT_NEAR(feet.x, static_cast<int>(kWidth) / 2, block);
  ASSERT_TRUE(feet.y > 3 * block && feet.y <= static_cast<int>(kHeight)) << feet.y;
  const sf::IntRect body(feet.x - block / 2, feet.y - 3 * block, block, 3 * block);
  const AreaLook playerLook = Look(picture, body);
  // Where the other creatures stand, with room for the largest of them:
  // where they wander depends on how many frames ran, so nothing they may
  // cover is judged.
  std::vector<sf::IntRect> creatures;
  for (Mob& mob : gCore->entitySystem->getComponentArray<Mob>()) {
    if (mob.entityId == player.id) continue;
    const sf::Vector2<double> at = gCore->entitySystem->getEntity(mob.entityId).position;
    const sf::Vector2i a = camera.worldToScreen(at + sf::Vector2<double>(-2.0, -2.0));
    const sf::Vector2i b = camera.worldToScreen(at + sf::Vector2<double>(2.0, 5.0));
    creatures.emplace_back(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
  }
  const auto creatureIn = [&](const sf::IntRect& area) {
    return std::any_of(creatures.begin(), creatures.end(), [&](const sf::IntRect& c) { return c.intersects(area); });
  };
  // The player's sprite: more of the body's pixels differ from the pixel
  // three blocks to the left and from the one three blocks to the right than
  // in any box of bare ground (what stands beside the player, a wall, a
  // pillar or a passing creature, may match it on one side, not pixel for
  // pixel on both).
  const auto ownPixels = [&](const sf::IntRect& area) {
    int count = 0;
    for (int y = area.top; y < area.top + area.height; ++y) {
      for (int x = area.left; x < area.left + area.width; ++x) {
        const auto at = [&](int px) { return picture.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(y)); };
        const auto apart = [](sf::Color a, sf::Color b) {
          return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
        };
        count += apart(at(x), at(x - 3 * block)) && apart(at(x), at(x + 3 * block));
      }
    }
    return count;
  };
  // Background boxes of the same size along the ground have their own
  // texture's share; the player's box has clearly more. The quietest box
  // that no creature reaches stands for the bare ground.
  const int own = ownPixels(body);
  std::vector<int> boxes;
  for (const int k : {-10, -8, -6, 5, 7, 9, 11}) {
    const sf::IntRect box(body.left + k * block, body.top, body.width, body.height);
    if (!creatureIn(box)) boxes.push_back(ownPixels(box));
  }
  ASSERT_FALSE(boxes.empty()) << "creatures beside every box of ground";
  const int background = *std::min_element(boxes.begin(), boxes.end());
  const bool creatureAtThePlayer = creatureIn(body);
  // The player checks hold for the open region; in the forest trees and
  // their canopies stand beside and over the player, and a dark sprite's
  // mean colour comes close to the dusk sky's (its wood and sky are checked
  // below).
  const sf::IntRect overThePlayer(body.left, body.top - 6 * block, body.width, body.height);
  if (!only.has_value()) {
    // A creature beside the player (three blocks either way) would blur
    // what sets the player apart.
    const sf::IntRect besideThePlayer(body.left - 3 * block, body.top, 7 * block, body.height);
    if (!creatureIn(besideThePlayer) && !creatureAtThePlayer) {
      EXPECT_GT(own, background + background / 4) << own << " of " << body.width * body.height
                                                   << " pixels; the ground's boxes " << testing::PrintToString(boxes);
    }
    if (!creatureIn(overThePlayer)) {
      EXPECT_GT(Distance(playerLook, Look(picture, overThePlayer)), 20.0) << "the sky over the player";
    }
  }

  // The cells of the region on screen, by what they show.
  const World& world = *gCore->world;
  AreaLook sky, blocks;
  int skyCells = 0, blockCells = 0;
  double darkest = 255.0, brightest = 0.0;  // of the block cells
  const sf::IntRect& bounds = world.bounds;  // y up: top is the highest row
  for (int x = bounds.left + 1; x < bounds.left + bounds.width - 1; ++x) {
    for (int y = bounds.top - bounds.height + 2; y < bounds.top; ++y) {
      const sf::Vector2i corner = camera.worldToScreen(sf::Vector2<double>(x, y + 1));
      const sf::IntRect cell(corner.x + 1, corner.y + 1, block - 2, block - 2);
      if (cell.left < 0 || cell.top < 0 || cell.left + cell.width > static_cast<int>(kWidth) ||
          cell.top + cell.height > static_cast<int>(kHeight)) {
        continue;
      }
      const Shows shows = WhatCellShows(world, x, y);
      if (shows == Shows::Other || creatureIn(cell)) continue;
      const AreaLook look = Look(picture, cell);
      AreaLook& sum = shows == Shows::Sky ? sky : blocks;
      ++(shows == Shows::Sky ? skyCells : blockCells);
      sum.r += look.r, sum.g += look.g, sum.b += look.b, sum.spread += look.spread;
      if (shows == Shows::Blocks) {
        darkest = std::min(darkest, look.brightness());
        brightest = std::max(brightest, look.brightness());
      }
    }
  }
  for (auto [look, n] : {std::pair<AreaLook*, int>{&sky, skyCells}, {&blocks, blockCells}}) {
    if (n == 0) continue;
    look->r /= n, look->g /= n, look->b /= n, look->spread /= n;
  }
  // Sky and blocks fill much of the picture; the blocks are textured (a flat
  // colour keeps only the film grain), the sky is not the blocks' colour,
  // and light and shade fall differently on the blocks.
  std::printf("sky: %d cells, colour %.0f %.0f %.0f, spread %.1f; blocks: %d cells, colour %.0f %.0f %.0f, spread %.1f, "
              "brightness %.0f to %.0f\n",
              skyCells, sky.r, sky.g, sky.b, sky.spread, blockCells, blocks.r, blocks.g, blocks.b, blocks.spread,
              darkest, brightest);
  EXPECT_GE(skyCells, 100);
  EXPECT_GE(blockCells, 50);
  EXPECT_GT(blocks.spread, 4.0);
  EXPECT_GT(Distance(sky, blocks), 30.0);
  EXPECT_GT(brightest - darkest, 40.0);
}

TEST_F(GameRegionOnScreen, APlannedRegionShowsThePlayerAmongBlocksUnderTheSkyWithLightAndShade) {
  showPlannedRegion(std::nullopt);
}

TEST_F(GameRegionOnScreen, APlannedForestShowsItsWoodUnderTheSky) {
  showPlannedRegion(RegionType::ForestNew);
  // The game-zoom slider's work: the setting, the core's pixel scale, the
  // region's camera set up again (one step down: three window pixels a
  // render pixel at 1280).
  ASSERT_TRUE(game->isInRegion());
  gCore->settings->set("zoom", -1.0);
  gCore->refreshPixelScale();
  game->regionScene().initCamera();
  EXPECT_FLOAT_EQ(gCore->camera->getZoom(), 3.0f);
}

// While a visited game loads its next region, the black screen names it in
// white letters of the overlay's size (two of the font's pixels each at 720
// rows), not in the font's smallest.
TEST_F(GameRegionOnScreen, TheLoadingScreenNamesTheRegionInLettersOfTheOverlaySize) {
  Region region;
  region.name = "frostheart roost";
  game->mCurrentRegion = &region;
  game->mLoadingName = region.name;
  game->mHideRegionName = false;
  game->mState = GameSceneState::WaitForLoader;
  sf::RenderWindow& window = *gCore->window;
  {
    RenderContext context(window, "window");
    game->draw(context, 0);
    game->draw(context, 1);
  }
  sf::Texture screen;
  ASSERT_TRUE(screen.create(kWidth, kHeight));
  screen.update(window);
  const sf::Image picture = screen.copyToImage();
  game->mCurrentRegion = nullptr;
  game->mState = GameSceneState::StartGame;

  // The rows and columns that hold white.
  int top = kHeight, bottom = -1, left = kWidth, right = -1;
  for (unsigned y = 0; y < kHeight; ++y) {
    for (unsigned x = 0; x < kWidth; ++x) {
      const sf::Color c = picture.getPixel(x, y);
      if (c.r + c.g + c.b < 600) continue;
      top = std::min(top, static_cast<int>(y));
      bottom = std::max(bottom, static_cast<int>(y));
      left = std::min(left, static_cast<int>(x));
      right = std::max(right, static_cast<int>(x));
    }
  }
  ASSERT_GE(bottom, 0) << "no white name on the loading screen";
  EXPECT_GE(bottom - top + 1, 7) << "rows " << top << ".." << bottom;
  EXPECT_GE(right - left + 1, 80) << "columns " << left << ".." << right;
  EXPECT_NEAR((left + right) / 2.0, kWidth / 2.0, 8.0);
  EXPECT_NEAR((top + bottom) / 2.0, kHeight / 2.0, 8.0);
}

}  // namespace
}  // namespace tq
