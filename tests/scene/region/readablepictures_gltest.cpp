// Pictures a player must be able to read, in a running region on a small
// window over the built default package at the Low preset, in the frames the
// frame loop presents:
// - the player's body in one piece: no row of the body between its head and
//   its feet is all outline or gap, standing, walking and jumping;
// - every line of an ending page in its box over the ending's white fade;
// - the held item's landing bubble stands out from a dark wall behind it.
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

#include "scene/support/sprite_tree.h"
#include "scene/support/test_game.h"
#include "scene/support/window_core.h"
#include "support/temp_folder.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/crandom.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/gui.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/richtextcolours.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/rendersystem.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/block.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kReadW = 640;
constexpr unsigned kReadH = 360;
constexpr float kReadFrame = 1.0f / 60.0f;

int ReadLuma(sf::Color c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }
int ReadGap(sf::Color a, sf::Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

void KeepPicture(const sf::Image& image, const std::string& name) {
  if (const char* keepTo = std::getenv("VELMORA_KEEP_PICTURES")) image.saveToFile(std::string(keepTo) + "/" + name);
}

class ReadablePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path runtime = VELMORA_RUNTIME_DIR;
    if (!fs::exists(runtime / "data.dat")) GTEST_SKIP() << "no default package in " << runtime;
    ASSERT_NO_FATAL_FAILURE(test::StartWindowCoreOverPackage(runtime, folder.path(), kReadW, kReadH, "lower"));
    gCore->mousePosition = {static_cast<int>(kReadW / 2), static_cast<int>(kReadH / 2)};
  
    CSrand(29);
    game = std::make_unique<test::TestGame>();
    game->addRegion(RegionType::Test, 1301u, "The Flat");
    std::string whyNot;
    ASSERT_TRUE(game->enterRegion(0, {}, &whyNot)) << whyNot;
    for (int i = 0; i < 900 && game->scene().mInCutscene; ++i) game->frame(kReadFrame);
    ASSERT_FALSE(game->scene().mInCutscene);
    player = game->scene().mEventState.mPlayerEntity;
    settle();
  }

  // Frames until the camera has come to rest over the player.
  void settle() {
    sf::Vector2<double> was = gCore->camera->getCentre();
    int still = 0, frames = 0;
    for (; frames < 3000 && still < 10; ++frames) {
      game->frame(kReadFrame);
      const sf::Vector2<double> now = gCore->camera->getCentre();
      still = std::abs(now.x - was.x) + std::abs(now.y - was.y) < 1e-4 ? still + 1 : 0;
      was = now;
    }
    ASSERT_EQ(still, 10) << "the camera never came to rest";
    // Drawn frames until the world's first picture is painted (the ground
    // under the body no longer black), and one more.
    const sf::Vector2<double> p = playerAt();
    const sf::Vector2i ground = screen(p.x, p.y - 0.5);
    int painted = 0;
    while (painted < 240 &&
           ReadLuma(frame().getPixel(static_cast<unsigned>(ground.x), static_cast<unsigned>(ground.y))) < 8) {
      ++painted;
    }
    ASSERT_LT(painted, 240) << "the world is never painted";
    frame();
  }

  void TearDown() override {
    game.reset();
    if (gCore != nullptr) CoreSystem::shutdown();
    platform::steam::Shutdown();
    detail::ResetFolders();
  }

  // One update, both layers drawn into the window the way the frame loop
  // draws them at the preset; the window's picture, read before the swap.
  sf::Image frame() {
    CoreSystem& core = *gCore;
    RegionScene& scene = game->scene();
    game->frame(kReadFrame);
    sf::RenderWindow& window = *core.window;
    if (core.renderLayerTexture != nullptr) {
      {
        RenderContext main(core.renderLayerTexture, "Main");
        scene.draw(main, 0);
        main.flush();
        main.display();
      }
      RenderContext ui(window, "UI");
      ui.clear(sf::Color::Black);
      ui.drawRenderTextureToWindow(*core.renderLayerTexture);
      scene.draw(ui, 1);
      ui.flush();
    } else if (core.renderToFBO()) {
      {
        RenderContext main(core.renderLayerMainFBO, "Main");
        scene.draw(main, 0);
        main.flush();
        main.display();
      }
      {
        RenderContext ui(core.renderLayerUIFBO, "UI");
        ui.clear(sf::Color(0, 0, 0, 0));
        scene.draw(ui, 1);
        ui.flush();
        ui.display();
      }
      RenderContext context(window, "window");
      context.clear(sf::Color::Black);
      core.presentFrame(context);
    } else {
      {
        RenderContext main(window, "Main");
        main.clear(sf::Color::Black);
        scene.draw(main, 0);
        main.flush();
      }
      RenderContext ui(window, "UI");
      scene.draw(ui, 1);
      ui.flush();
    }
    sf::Texture grab;
    EXPECT_TRUE(grab.create(kReadW, kReadH));
    grab.update(window);
    window.display();
    return grab.copyToImage();
  }

  static sf::Vector2i screen(double x, double y) { return gCore->camera->worldToScreen({x, y}); }
  sf::Vector2<double> playerAt() const { return gCore->entitySystem->getEntity(player).position; }

  // The rows of the body's middle columns (a screen block either side of the
  // player's centre line) where the body draws only its outline or nothing:
  // those between the first and the last row where it shows its colours.
  std::vector<int> darkRows(const std::string& name) {
    const sf::Image with = frame();
    test::ShowSpriteTree(player, false);
    const sf::Image without = frame();
    test::ShowSpriteTree(player, true);
    KeepPicture(with, "body_" + name + ".png");
    const sf::Vector2<double> p = playerAt();
    const sf::Vector2i feet = screen(p.x, p.y);
    const int cell = screen(p.x + 1.0, p.y).x - feet.x;
    EXPECT_GE(cell, 8);
    const int texel = std::max(1, cell / 8);
    std::vector<int> coloured;  // per row: 1 where the body shows colour, 0 where only ink, -1 where nothing
    const int top = std::max(0, feet.y - 4 * cell);
    const int bottom = std::min(static_cast<int>(kReadH) - 1, feet.y + cell);
    int first = -1, last = -1;
    for (int y = top; y <= bottom; ++y) {
      int drawn = 0, bright = 0;
      for (int x = feet.x - 2 * texel; x <= feet.x + 2 * texel; ++x) {
        const sf::Color a = with.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        const sf::Color b = without.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        if (ReadGap(a, b) < 16) continue;
        ++drawn;
        // The outline's ink is near black; the body's colours are not.
        if (ReadLuma(a) >= 45) ++bright;
      }
      coloured.push_back(bright > 0 ? 1 : (drawn > 0 ? 0 : -1));
      if (bright > 0) {
        if (first < 0) first = y;
        last = y;
      }
    }
    EXPECT_GE(last - first, 12 * texel) << "the body is drawn " << name;
    std::vector<int> rows;
    for (int y = first; y <= last && first >= 0; ++y) {
      if (coloured[static_cast<std::size_t>(y - top)] != 1) rows.push_back(y);
    }
    return rows;
  }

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

TEST_F(ReadablePictures, TheBodyHasNoDarkRowBetweenItsPiecesStandingWalkingOrJumping) {
  EXPECT_EQ(darkRows("standing"), std::vector<int>{});

  InputManager& input = *gCore->inputManager;
  const int right = input.keyForAction(IA_MOVE_RIGHT);
  const int jump = input.keyForAction(IA_JUMP);
  ASSERT_GE(right, 0);
  ASSERT_GE(jump, 0);
  const double startX = playerAt().x;
  const double groundY = playerAt().y;
  input.setKeyReader([right](int key) { return key == right; });
  for (int i = 0; i < 20; ++i) game->frame(kReadFrame);
  EXPECT_EQ(darkRows("walking"), std::vector<int>{});
  EXPECT_GT(playerAt().x, startX + 0.5) << "walked";

  input.setKeyReader([jump](int key) { return key == jump; });
  for (int i = 0; i < 8; ++i) game->frame(kReadFrame);
  EXPECT_EQ(darkRows("jumping"), std::vector<int>{});
  EXPECT_GT(playerAt().y, groundY + 0.5) << "in the air";
  input.setKeyReader([](int) { return false; });
}

TEST_F(ReadablePictures, EveryLineOfAnEndingPageHasItsBoxOverTheWhiteFade) {
  RegionScene& scene = game->scene();
  scene.startCutscene(CK_ENDING);
  auto& pages = scene.mCutscene.endingLines;
  pages = {"You place the moonstones in the main chamber,\nand the machine begins to splutter and rumble.",
           ">Status: Rebooting\n>...\n>...\nInitiating Repairs..."};
  const sf::Color box = gui::RichStyleColours[3];
  sf::RenderTexture ui;
  ASSERT_TRUE(ui.create(kReadW, kReadH));
  const auto draw = [&](sf::Color under) {
    {
      RenderContext context(&ui, "UI");
      context.clear(under);
      scene.drawCutscene(context, 1);
      context.flush();
    }
    ui.display();
    return ui.getTexture().copyToImage();
  };
  for (int page = 0; page < static_cast<int>(pages.size()); ++page) {
    SCOPED_TRACE(page);
    scene.mCutscene.endingLine = page;
    const std::size_t lines = 1 + static_cast<std::size_t>(
                                      std::count(pages[page].begin(), pages[page].end(), '\n'));
    // The letters' rows, from the page drawn over black: runs of rows with
    // white in them, one run a line.
    const sf::Image overBlack = draw(sf::Color::Black);
    const sf::Image overWhite = draw(sf::Color::White);
    KeepPicture(overWhite, "ending_" + std::to_string(page) + ".png");
    const sf::Vector2u size = overBlack.getSize();
    struct Run {
      unsigned top, bottom, left, right;
    };
    std::vector<Run> runs;
    bool inRun = false;
    for (unsigned y = 0; y < size.y; ++y) {
      unsigned left = size.x, right = 0;
      for (unsigned x = 0; x < size.x; ++x) {
        if (ReadLuma(overBlack.getPixel(x, y)) < 200) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
      if (left > right) {
        inRun = false;
        continue;
      }
      if (!inRun) runs.push_back({y, y, left, right});
      Run& run = runs.back();
      run.bottom = y;
      run.left = std::min(run.left, left);
      run.right = std::max(run.right, right);
      inRun = true;
    }
    ASSERT_EQ(runs.size(), lines) << "each line's letters in a band of their own";
    // Over the white fade, each line's band is the box's colour behind its
    // letters, not white.
    for (const Run& run : runs) {
      SCOPED_TRACE(run.top);
      int boxed = 0, all = 0;
      for (unsigned y = run.top; y <= run.bottom; ++y) {
        for (unsigned x = run.left; x <= run.right; ++x) {
          if (ReadLuma(overBlack.getPixel(x, y)) >= 200) continue;  // a letter
          ++all;
          boxed += ReadGap(overWhite.getPixel(x, y), box) < 24;
        }
      }
      EXPECT_GT(boxed, all * 3 / 4) << boxed << " of " << all;
    }
  }
}

TEST_F(ReadablePictures, TheLandingBubbleStandsOutFromADarkWall) {
  const sf::Vector2<double> p = playerAt();
  const int px = static_cast<int>(p.x);
  const int py = static_cast<int>(p.y);
  // A dark wall over the whole view around the player, behind the air.
  World& world = *gCore->world;
  const std::uint16_t wall = gCore->blockManager->findWallId("block/basalt_wall");
  ASSERT_NE(wall, 0);
  for (int y = py - 6; y < py + 14; ++y) {
    for (int x = px - 16; x < px + 17; ++x) {
      world.setBackgroundBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), Block(wall));
    }
  }
  game->scene().mCameraHold = true;
  // The item held, the pointer over the world more than 6 blocks to the
  // right of the body and clear of the HUD's panels: the bubble is 6 blocks
  // from the body along that line.
  putItem(Inventory::kSpareSlot, "item/stone_raw");
  gui::InGameGUI& hud = *game->scene().inGameGui();
  const sf::Vector2<double> aim(10.0, 3.0);
  const sf::Vector2i pointer = screen(p.x + aim.x, p.y + aim.y);
  gCore->mousePosition = {pointer.x, pointer.y};
  gui::gMousePosition = pointer;  // as the frame loop hands it on
  for (int i = 0; i < 10; ++i) frame();
  const sf::Image without = frame();
  hud.refreshHeldItem();
  ASSERT_TRUE(hud.mDragging);
  frame();
  const sf::Image with = frame();
  ASSERT_TRUE(hud.mDragOverWorld);
  KeepPicture(with, "bubble.png");

  const double reach = 6.0 / std::hypot(aim.x, aim.y);
  const sf::Vector2i centre = screen(p.x + aim.x * reach, p.y + aim.y * reach);
  const int radius = static_cast<int>(6.0f * 1.5f * hud.mScale);
  ASSERT_GE(radius, 6);
  // Along the four arms from the centre, outside the item (8 of its 12
  // pixels across) and a little past the bubble's edge, the rim's strongest
  // step from the wall.
  for (const sf::Vector2i arm : {sf::Vector2i(0, -1), sf::Vector2i(0, 1), sf::Vector2i(-1, 0), sf::Vector2i(1, 0)}) {
    SCOPED_TRACE(testing::Message() << arm.x << "," << arm.y);
    int strongest = 0;
    for (int d = radius * 7 / 10; d < radius * 5 / 4; ++d) {
      const unsigned x = static_cast<unsigned>(centre.x + arm.x * d);
      const unsigned y = static_cast<unsigned>(centre.y + arm.y * d);
      strongest = std::max(strongest, ReadGap(with.getPixel(x, y), without.getPixel(x, y)));
    }
    EXPECT_GE(strongest, 48);
  }
}

}  // namespace
}  // namespace tq
