// What the pointer designates stays readable, in a running region on a
// 1280 x 720 window over the built default package, in the picture the
// frame loop presents, at Low and at Medium (the highlight at Lowest too):
// - a hovered door, chest and moon machine keep their own picture (the
//   highlight brightens it, never a flat fill), through a whole pulse of
//   the flash;
// - the hotbar's icons drawn after a world frame of tinted and
//   colour-mapped entities are the icons drawn without it;
// - a player standing in a pool two cells deep shows the body's colours
//   through the water: at Medium, where the scene behind the fluid is also
//   blurred (for its reflection), as at Low, where it is not.
// Looked at by areas, not against stored pictures (VELMORA_KEEP_PICTURES
// names a folder for them).

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "scene/support/sprite_tree.h"
#include "scene/support/test_game.h"
#include "scene/support/window_core.h"
#include "support/temp_folder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/crandom.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/physics/physicscomponent.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/itemgrid.h"
#include "tq/main/folders.h"
#include "tq/physics/physicssystem.h"
#include "tq/platform/steamclient.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/rendersystem.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/core/windowgl.h"
#include "tq/system/core/windowstartup.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kHoverW = 1280;
constexpr unsigned kHoverH = 720;
constexpr float kHoverFrame = 1.0f / 60.0f;

int Luma(sf::Color c) { return (c.r + c.g + c.b) / 3; }
int ChannelGap(sf::Color a, sf::Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The pixels of an area where an object is drawn: those that differ from
// the same frame without it.
std::vector<sf::Vector2u> ObjectPixels(const sf::Image& with, const sf::Image& without, sf::IntRect area) {
  std::vector<sf::Vector2u> pixels;
  const sf::Vector2u size = with.getSize();
  for (int y = std::max(area.top, 0); y < std::min(area.top + area.height, static_cast<int>(size.y)); ++y) {
    for (int x = std::max(area.left, 0); x < std::min(area.left + area.width, static_cast<int>(size.x)); ++x) {
      const sf::Vector2u p(static_cast<unsigned>(x), static_cast<unsigned>(y));
      const sf::Color a = with.getPixel(p.x, p.y);
      const sf::Color b = without.getPixel(p.x, p.y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) >= 24) pixels.push_back(p);
    }
  }
  return pixels;
}

struct Spread {
  double mean = 0.0;
  double deviation = 0.0;
};

Spread LumaSpread(const sf::Image& image, const std::vector<sf::Vector2u>& pixels) {
  Spread s;
  if (pixels.empty()) return s;
  for (const sf::Vector2u& p : pixels) s.mean += Luma(image.getPixel(p.x, p.y));
  s.mean /= static_cast<double>(pixels.size());
  for (const sf::Vector2u& p : pixels) {
    const double d = Luma(image.getPixel(p.x, p.y)) - s.mean;
    s.deviation += d * d;
  }
  s.deviation = std::sqrt(s.deviation / static_cast<double>(pixels.size()));
  return s;
}

// Every sprite of an entity's tree in one colour, and every palette entry
// replaced: what a world frame leaves behind in the sprite program is then
// far from white and from the sprites' own colours.
void TintTree(EntityID id, int depth = 0) {
  if (depth > 8 || !gCore->entitySystem->has(id)) return;
  Entity& e = gCore->entitySystem->getEntity(id);
  if (e.has<SpriteDriver>()) e.get<SpriteDriver>().colour = sf::Color(120, 30, 160);
  if (!e.has<Renderable>()) return;
  Renderable& r = e.get<Renderable>();
  for (int i = 0; i < Renderable::kPaletteSize; ++i) {
    r.paletteOverride[i] = true;
    r.palette[i] = sf::Color(90, 0, 140);
  }
  r.inheritPalette = false;
  r.updatePaletteVectors();
  const std::vector<EntityID> children(r.children.begin(), r.children.end());
  for (const EntityID child : children) TintTree(child, depth + 1);
}

class HoverPicturesOnScreen : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const fs::path runtime = VELMORA_RUNTIME_DIR;
    if (!fs::exists(runtime / "data.dat")) GTEST_SKIP() << "no default package in " << runtime;
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    if (desktop.width < kHoverW || desktop.height < kHoverH) GTEST_SKIP() << "needs a 1280 x 720 screen";
    ASSERT_NO_FATAL_FAILURE(test::StartWindowCoreOverPackage(runtime, folder.path(), kHoverW, kHoverH, GetParam()));
    CoreSystem& core = *gCore;
    core.mousePosition = {static_cast<int>(kHoverW / 2), static_cast<int>(kHoverH / 2)};
    ASSERT_TRUE(core.renderToFBO() || core.renderLayerTexture != nullptr)
        << "the preset draws the world into a layer of its own";

    CSrand(29);
    game = std::make_unique<test::TestGame>();
    game->addRegion(RegionType::Test, 1301u, "The Flat");
    std::string whyNot;
    ASSERT_TRUE(game->enterRegion(0, {}, &whyNot)) << whyNot;
    for (int i = 0; i < 900 && game->scene().mInCutscene; ++i) game->frame(kHoverFrame);
    ASSERT_FALSE(game->scene().mInCutscene);
    player = game->scene().mEventState.mPlayerEntity;
    settle();
  }

  void TearDown() override {
    game.reset();
    if (gCore != nullptr) CoreSystem::shutdown();
    platform::steam::Shutdown();
    detail::ResetFolders();
  }

  // Frames until the camera has come to rest over the player.
  void settle() {
    sf::Vector2<double> was = gCore->camera->getCentre();
    int still = 0;
    for (int i = 0; i < 3000 && still < 10; ++i) {
      game->frame(kHoverFrame);
      const sf::Vector2<double> now = gCore->camera->getCentre();
      still = std::abs(now.x - was.x) + std::abs(now.y - was.y) < 1e-4 ? still + 1 : 0;
      was = now;
    }
    ASSERT_EQ(still, 10) << "the camera never came to rest";
  }

  void drawWorld() {
    RenderContext main(gCore->renderLayerMainFBO, "Main");
    game->scene().draw(main, 0);
    main.flush();
    main.display();
  }
  // The UI layer drawn into its target, and its picture.
  sf::Image drawUi() {
    {
      RenderContext ui(gCore->renderLayerUIFBO, "UI");
      ui.clear(sf::Color(0, 0, 0, 0));
      game->scene().draw(ui, 1);
      ui.flush();
      ui.display();
    }
    return gCore->renderLayerUIFBO->getTexture().copyToImage();
  }

  // One update, both layers drawn and composed into the window as the frame
  // loop does; the window's picture, read before the swap. With a time, the
  // sprites are drawn at that time of the render clock (the metal shimmer
  // and the flash's pulse follow it).
  sf::Image frame(double at = -1.0) {
    CoreSystem& core = *gCore;
    game->frame(kHoverFrame);
    if (at >= 0.0) core.renderSystem->mTime = at;
    sf::RenderWindow& window = *core.window;
    if (core.renderLayerTexture != nullptr) {
      // Lowest: the world in one render texture, copied into the window
      // under the UI.
      {
        RenderContext main(core.renderLayerTexture, "Main");
        game->scene().draw(main, 0);
        main.flush();
        main.display();
      }
      RenderContext ui(window, "UI");
      ui.clear(sf::Color::Black);
      ui.drawRenderTextureToWindow(*core.renderLayerTexture);
      game->scene().draw(ui, 1);
      ui.flush();
    } else {
      drawWorld();
      drawUi();
      RenderContext context(window, "window");
      context.clear(sf::Color::Black);
      core.presentFrame(context);
    }
    sf::Texture grab;
    EXPECT_TRUE(grab.create(kHoverW, kHoverH));
    grab.update(window);
    window.display();
    return grab.copyToImage();
  }

  static int floorRow(int x, int from) {
    for (int y = from; y > from - 30; --y) {
      if (gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).type != 0) return y;
    }
    return from - 30;
  }
  static void putStone(int x, int y) {
    const std::uint16_t stone = gCore->blockManager->findBlockId("block/stone");
    ASSERT_NE(stone, 0);
    gCore->world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), Block(stone));
  }
  static EntityID place(const char* type, int x, int y) {
    WorldObjectInfo info;
    info.kind = WorldObjectType::WorldObject;
    info.type = GetResourceID(type);
    info.x = x;
    info.y = y;
    info.attachX = x;
    info.attachY = y - 1;
    return CreateWorldObject(info);
  }
  static sf::Vector2i screen(double x, double y) { return gCore->camera->worldToScreen({x, y}); }

  void putItem(int slot, const char* type) {
    EntityID item;
    CreateItem(item, GetResourceID(type));
    Item& record = gCore->entitySystem->getEntity(item).get<Item>();
    record.inInventory = true;
    record.owner = player;
    gCore->entitySystem->getEntity(player).get<Inventory>().getSlot(slot).item = item;
  }

  test::TempFolder folder;
  std::unique_ptr<test::TestGame> game;
  EntityID player = InvalidID;
};

// The highlight is judged at Lowest too, where the world goes through a
// render texture of its own and the UI straight into the window.
class HoverHighlightOnScreen : public HoverPicturesOnScreen {};

TEST_P(HoverHighlightOnScreen, AHoveredDoorChestAndMoonMachineKeepTheirOwnPicture) {
  const sf::Vector2<double> p = gCore->entitySystem->getEntity(player).position;
  const int px = static_cast<int>(p.x);
  const int py = static_cast<int>(p.y);
  struct Placed {
    const char* type;
    int x, y;
    EntityID id;
  };
  std::vector<Placed> placed = {{"wo/door_wooden", px + 3, 0, InvalidID},
                                {"wo/chest_wooden", px + 6, 0, InvalidID},
                                {"wo/moon_machine", px - 7, 0, InvalidID}};
  for (Placed& object : placed) {
    object.y = floorRow(object.x, py + 2) + 1;
    // A door hangs under a lintel.
    if (const WOInfo* info = FindWOInfo(GetResourceID(object.type)); info != nullptr && info->doorSize > 0) {
      putStone(object.x, object.y + info->doorSize);
    }
  }
  frame();
  for (Placed& object : placed) {
    object.id = place(object.type, object.x, object.y);
    ASSERT_NE(object.id, InvalidID) << object.type;
  }
  for (int i = 0; i < 20; ++i) frame();
  // The camera stays where it is while the pointer moves about.
  game->scene().mCameraHold = true;
  const int cell = screen(px + 1, py).x - screen(px, py).x;
  ASSERT_GE(cell, 8);

  auto showAll = [&](bool shown) {
    for (const Placed& object : placed) gCore->entitySystem->getEntity(object.id).get<Renderable>().show = shown;
  };
  // The pointer in the air high over the player: nothing hovered. The
  // pictures without a highlight at each time of the clock the hovered ones
  // are drawn at: 14 frames, a whole period of the pulse (2 pi / 30 s).
  const sf::Vector2i air = screen(px + 0.5, py + 7.5);
  gCore->mousePosition = {air.x, air.y};
  frame();
  const double start = gCore->renderSystem->mTime + 1.0;
  constexpr int kPulse = 14;
  std::vector<sf::Image> plain;
  for (int k = 0; k < kPulse; ++k) plain.push_back(frame(start + k * kHoverFrame));
  EXPECT_EQ(game->scene().mHoverEntity, InvalidID);
  showAll(false);
  frame();
  const sf::Image hidden = frame(start);
  showAll(true);
  frame();
  const char* const keepTo = std::getenv("VELMORA_KEEP_PICTURES");
  const std::string preset = GetParam();
  if (keepTo != nullptr) plain[0].saveToFile(std::string(keepTo) + "/hover_" + preset + "_none.png");

  for (const Placed& object : placed) {
    SCOPED_TRACE(object.type);
    const sf::Vector2i base = screen(object.x, object.y);
    const sf::IntRect area(base.x - 3 * cell, base.y - 5 * cell, 7 * cell, 6 * cell);
    const std::vector<sf::Vector2u> pixels = ObjectPixels(plain[0], hidden, area);
    ASSERT_GT(pixels.size(), static_cast<std::size_t>(cell * cell / 2)) << "the object draws little";
    // The pointer on the middle of the object's body.
    Entity& entity = gCore->entitySystem->getEntity(object.id);
    ASSERT_TRUE(entity.has<Physics>());
    const sf::Rect<double> body = GetPhysicsBounds(entity.get<Physics>());
    const sf::Vector2i middle = screen(body.left + body.width / 2.0, body.top - body.height / 2.0);
    gCore->mousePosition = {middle.x, middle.y};
    frame();
    ASSERT_EQ(game->scene().mHoverEntity, object.id) << "the pointer does not hover the object";
    ASSERT_TRUE(gCore->entitySystem->getEntity(object.id).get<Renderable>().flash);

    double brightest = -1000.0;
    for (int k = 0; k < kPulse; ++k) {
      const sf::Image hovered = frame(start + k * kHoverFrame);
      if (keepTo != nullptr && k == 0) {
        hovered.saveToFile(std::string(keepTo) + "/hover_" + preset + "_" + (object.type + 3) + ".png");
      }
      const sf::Image& own = plain[static_cast<std::size_t>(k)];
      std::size_t near = 0;
      for (const sf::Vector2u& q : pixels) near += ChannelGap(hovered.getPixel(q.x, q.y), own.getPixel(q.x, q.y)) <= 64;
      const Spread lit = LumaSpread(hovered, pixels);
      const Spread was = LumaSpread(own, pixels);
      SCOPED_TRACE(k);
      EXPECT_GE(static_cast<double>(near), 0.8 * static_cast<double>(pixels.size()))
          << "the highlight hides the object's own colours";
      EXPECT_GE(lit.deviation, 0.5 * was.deviation) << "the highlight flattens the picture";
      EXPECT_GE(lit.mean, was.mean - 2.0) << "the highlight darkens the object";
      brightest = std::max(brightest, lit.mean - was.mean);
    }
    EXPECT_GE(brightest, 3.0) << "the highlight (and a hit's flash) does not show";
  }
}

TEST_P(HoverPicturesOnScreen, HotbarIconsAfterAWorldOfTintedColourMappedSpritesAreTheIconsDrawnAlone) {
  const char* const kinds[] = {"item/pickaxe", "item/torch", "item/pebbles", "item/map",
                               "item/compass", "item/clock", "item/rope", "item/bucket"};
  for (int slot = 0; slot < 8; ++slot) putItem(slot, kinds[slot]);
  gui::InGameGUI& gui = *game->scene().inGameGui();
  gui.refreshHotbar();
  // The player's body parts and a door and a chest beside it, all tinted
  // and with every palette colour replaced.
  const sf::Vector2<double> p = gCore->entitySystem->getEntity(player).position;
  const int px = static_cast<int>(p.x);
  const int py = static_cast<int>(p.y);
  const int doorY = floorRow(px + 3, py + 2) + 1;
  const WOInfo* doorInfo = FindWOInfo(GetResourceID("wo/door_wooden"));
  ASSERT_NE(doorInfo, nullptr);
  putStone(px + 3, doorY + doorInfo->doorSize);
  frame();
  const EntityID door = place("wo/door_wooden", px + 3, doorY);
  const EntityID chest = place("wo/chest_wooden", px - 3, floorRow(px - 3, py + 2) + 1);
  for (int i = 0; i < 10; ++i) frame();
  for (const EntityID id : {player, door, chest}) TintTree(id);
  frame();

  // One update; the UI alone, then the world and the UI again.
  game->frame(kHoverFrame);
  const sf::Image alone = drawUi();
  drawWorld();
  const sf::Image after = drawUi();
  const char* const keepTo = std::getenv("VELMORA_KEEP_PICTURES");
  if (keepTo != nullptr) {
    after.saveToFile(std::string(keepTo) + "/hotbar_" + std::string(GetParam()) + "_after_world.png");
  }

  gui::ItemGrid& grid = *gui.mHotbar->mGrid;
  const int half = static_cast<int>(6 * gui.mScale);
  int lit = 0;
  for (int column = 0; column < 8; ++column) {
    SCOPED_TRACE(column);
    const sf::Vector2f a = gui.getCellAnchor(grid, column, 0);
    int differing = 0;
    for (int y = static_cast<int>(a.y) - half; y < static_cast<int>(a.y) + half; ++y) {
      for (int x = static_cast<int>(a.x) - half; x < static_cast<int>(a.x) + half; ++x) {
        const sf::Color one = alone.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        const sf::Color two = after.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        differing += ChannelGap(one, two) > 2 || std::abs(one.a - two.a) > 2;
        lit += one.a > 200;
      }
    }
    EXPECT_EQ(differing, 0) << "the world frame changes the icon";
  }
  EXPECT_GT(lit, 8 * half) << "the hotbar shows no icons";
}

TEST_P(HoverPicturesOnScreen, APlayerInTwoCellsOfWaterShowsTheBodysColoursThroughIt) {
  const sf::Vector2<double> p = gCore->entitySystem->getEntity(player).position;
  const int px = static_cast<int>(p.x);
  const int floor = floorRow(px, static_cast<int>(p.y) + 2);
  // A pool seven cells wide and two deep dug under the player, walled and
  // floored by the ground.
  constexpr int kHalfWidth = 3;
  for (int x = px - kHalfWidth; x <= px + kHalfWidth; ++x) {
    for (int y = floor - 1; y <= floor; ++y) {
      game->scene().postClearBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), false, 0);
    }
  }
  for (int i = 0; i < 40; ++i) frame();
  settle();
  game->scene().mCameraHold = true;
  Entity& body = gCore->entitySystem->getEntity(player);
  ASSERT_TRUE(body.has<Physics>());
  const sf::Rect<double> bounds = GetPhysicsBounds(body.get<Physics>());
  ASSERT_NEAR(bounds.top - bounds.height, floor - 1, 0.1) << "the player does not stand on the pool's floor";

  // The frame with the player and without, dry and then in water; each pair
  // drawn at one time of the render clock.
  auto pair = [&](sf::Image& shown, sf::Image& hidden) {
    const double at = gCore->renderSystem->mTime + 1.0;
    shown = frame(at);
    test::ShowSpriteTree(player, false);
    hidden = frame(at);
    test::ShowSpriteTree(player, true);
    frame();
  };
  sf::Image dry, dryHidden, wet, wetHidden;
  pair(dry, dryHidden);
  for (int x = px - kHalfWidth; x <= px + kHalfWidth; ++x) {
    for (int y = floor - 1; y <= floor; ++y) {
      // Full source cells, as a bucket pours them.
      EvSetWater water;
      water.x = static_cast<std::uint32_t>(x);
      water.y = static_cast<std::uint32_t>(y);
      water.amount = FluidCell::kFull;
      water.source = true;
      water.type = Fluid::Water;
      game->scene().stream(water);
    }
  }
  for (int i = 0; i < 40; ++i) frame();
  for (int y = floor - 1; y <= floor; ++y) {
    EXPECT_EQ(gCore->fluidManager->getCell(px, y).amount, FluidCell::kFull) << "the pool is not full at row " << y;
  }
  const sf::Rect<double> wetBounds = GetPhysicsBounds(gCore->entitySystem->getEntity(player).get<Physics>());
  ASSERT_NEAR(wetBounds.top, bounds.top, 0.1) << "the player does not stand in the water";
  ASSERT_NEAR(wetBounds.left, bounds.left, 0.1);
  pair(wet, wetHidden);
  const char* const keepTo = std::getenv("VELMORA_KEEP_PICTURES");
  if (keepTo != nullptr) {
    const std::string preset = GetParam();
    dry.saveToFile(std::string(keepTo) + "/water_" + preset + "_dry.png");
    wet.saveToFile(std::string(keepTo) + "/water_" + preset + "_wet.png");
    wetHidden.saveToFile(std::string(keepTo) + "/water_" + preset + "_wet_hidden.png");
  }

  // The body's own pixels under the water's surface: where the player
  // changes the dry frame by much (its glow on the ground around changes it
  // by little).
  const sf::Vector2i topLeft = screen(bounds.left - 1.0, bounds.top + 1.0);
  const sf::Vector2i bottomRight = screen(bounds.left + bounds.width + 1.0, floor - 1.0);
  const int surface = screen(px, floor + 1.0).y;
  const int cell = screen(px + 1, floor).x - screen(px, floor).x;
  const sf::IntRect below(topLeft.x, surface + 2, bottomRight.x - topLeft.x, bottomRight.y - surface - 2);
  std::vector<sf::Vector2u> pixels;
  for (const sf::Vector2u& q : ObjectPixels(dry, dryHidden, below)) {
    if (ChannelGap(dry.getPixel(q.x, q.y), dryHidden.getPixel(q.x, q.y)) >= 48) pixels.push_back(q);
  }
  ASSERT_GT(pixels.size(), static_cast<std::size_t>(cell * cell / 2)) << "little of the body is under the surface";

  // The water bends what is behind it, so the body is judged by its area,
  // not pixel by pixel: through the water it keeps its own detail (the
  // steps between its colours and its outline) and the spread of its
  // colours, where a smeared body is one soft blot of the water's colour.
  auto detail = [&pixels](const sf::Image& image) {
    double sum = 0.0;
    for (const sf::Vector2u& q : pixels) {
      const sf::Color c = image.getPixel(q.x, q.y);
      const sf::Color right = image.getPixel(q.x + 1, q.y);
      const sf::Color down = image.getPixel(q.x, q.y + 1);
      sum += std::abs(right.r - c.r) + std::abs(right.g - c.g) + std::abs(right.b - c.b);
      sum += std::abs(down.r - c.r) + std::abs(down.g - c.g) + std::abs(down.b - c.b);
    }
    return sum / static_cast<double>(pixels.size());
  };
  auto spread = [&pixels](const sf::Image& image) {
    double mean[3] = {0.0, 0.0, 0.0};
    double square[3] = {0.0, 0.0, 0.0};
    for (const sf::Vector2u& q : pixels) {
      const sf::Color c = image.getPixel(q.x, q.y);
      const double v[3] = {double(c.r), double(c.g), double(c.b)};
      for (int k = 0; k < 3; ++k) {
        mean[k] += v[k];
        square[k] += v[k] * v[k];
      }
    }
    double total = 0.0;
    const double n = static_cast<double>(pixels.size());
    for (int k = 0; k < 3; ++k) total += square[k] / n - (mean[k] / n) * (mean[k] / n);
    return std::sqrt(total);
  };
  const double detailKept = detail(wet) / detail(dry);
  const double spreadKept = spread(wet) / spread(dry);
  // Low keeps about two thirds of the body's detail, and so does Medium;
  // with the blurred scene under the water Medium kept under a third.
  EXPECT_GE(detailKept, 0.45) << "the water smears the body";
  EXPECT_GE(spreadKept, 0.4) << "the water hides the body's colours";
  // And the body is there: its area is not the water's alone.
  std::size_t apart = 0;
  for (const sf::Vector2u& q : pixels) apart += ChannelGap(wet.getPixel(q.x, q.y), wetHidden.getPixel(q.x, q.y)) >= 24;
  EXPECT_GE(static_cast<double>(apart), 0.6 * static_cast<double>(pixels.size())) << "the water hides the body";
}

INSTANTIATE_TEST_SUITE_P(Presets, HoverPicturesOnScreen, ::testing::Values("low", "medium"));
INSTANTIATE_TEST_SUITE_P(Presets, HoverHighlightOnScreen, ::testing::Values("legacy", "low", "medium"));

}  // namespace
}  // namespace tq
