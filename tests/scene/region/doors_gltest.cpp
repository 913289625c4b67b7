// Every swinging door, gate and hatch of the built default package, shut and
// open, in a running region on a 1280 x 720 window, in the composed picture
// the frame loop presents: a door or gate is drawn over its door_size cells
// and nothing over its lintel, the hatch across its door_size cells. What a
// door draws is told from the same frame with the doors hidden; looked at by
// areas, not against a stored picture.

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

#include "scene/support/test_game.h"
#include "scene/support/window_core.h"
#include "support/temp_folder.h"
#include "tq/renderer/renderer.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/fourcc.h"
#include "tq/common/random/crandom.h"
#include "tq/component/renderable.h"
#include "tq/game/items/itemfactory.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/core/windowgl.h"
#include "tq/system/core/windowstartup.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kDoorsW = 1280;
constexpr unsigned kDoorsH = 720;
constexpr float kDoorsFrame = 1.0f / 60.0f;

// The package's doors that swing on a hinge: the doors and gates stand on
// the floor, the hatch lies across an opening.
const char* const kStandingDoors[] = {"wo/door_wooden",      "wo/door_iron",      "wo/door_iron_fancy",
                                      "wo/door_gold",        "wo/door_wooden_old", "wo/gate_small_iron",
                                      "wo/gate_small_wooden", "wo/gate_wall_iron", "wo/gate_wall_wooden"};
const char* const kHatch = "wo/trap_door";

// The screen rectangle of the pixels that differ between two pictures inside
// an area; empty when none does.
sf::IntRect DrawnBetween(const sf::Image& with, const sf::Image& without, sf::IntRect area) {
  int left = area.left + area.width, top = area.top + area.height, right = area.left - 1, bottom = area.top - 1;
  const sf::Vector2u size = with.getSize();
  for (int y = std::max(area.top, 0); y < std::min(area.top + area.height, static_cast<int>(size.y)); ++y) {
    for (int x = std::max(area.left, 0); x < std::min(area.left + area.width, static_cast<int>(size.x)); ++x) {
      const sf::Color a = with.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      const sf::Color b = without.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < left) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

class DoorPicturesOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path runtime = VELMORA_RUNTIME_DIR;
    if (!fs::exists(runtime / "data.dat")) GTEST_SKIP() << "no default package in " << runtime;
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    if (desktop.width < kDoorsW || desktop.height < kDoorsH) GTEST_SKIP() << "needs a 1280 x 720 screen";
    // Medium: the world and the UI in their own layers (a software
    // renderer's guess, Lowest, draws into one), and no drop shadows, which
    // at High fall past a door's edges.
    ASSERT_NO_FATAL_FAILURE(test::StartWindowCoreOverPackage(runtime, folder.path(), kDoorsW, kDoorsH, "low"));
    CoreSystem& core = *gCore;
    // The pointer in the middle of the window: at its top edge the camera
    // would peek upwards.
    core.mousePosition = {static_cast<int>(kDoorsW / 2), static_cast<int>(kDoorsH / 2)};
    ASSERT_TRUE(core.renderToFBO()) << "the preset draws the world and the UI into their own layers";

    CSrand(23);
    game = std::make_unique<test::TestGame>();
    game->addRegion(RegionType::Test, 1301u, "The Flat");
    std::string whyNot;
    ASSERT_TRUE(game->enterRegion(0, {}, &whyNot)) << whyNot;
    for (int i = 0; i < 900 && game->scene().mInCutscene; ++i) game->frame(kDoorsFrame);
    ASSERT_FALSE(game->scene().mInCutscene);
    // A sky of one colour: the sky's twinkling stars change between two
    // frames and would read as drawn by a door in front of them.
    gCore->renderer->mSkyFlat = true;
    // The camera eases towards its place over the player for a while; the
    // pictures are compared where it has come to rest.
    sf::Vector2<double> was = gCore->camera->getCentre();
    int still = 0;
    for (int i = 0; i < 3000 && still < 10; ++i) {
      game->frame(kDoorsFrame);
      const sf::Vector2<double> now = gCore->camera->getCentre();
      still = std::abs(now.x - was.x) + std::abs(now.y - was.y) < 1e-4 ? still + 1 : 0;
      was = now;
    }
    ASSERT_EQ(still, 10) << "the camera never came to rest";
  }

  void TearDown() override {
    game.reset();
    if (gCore != nullptr) CoreSystem::shutdown();
    platform::steam::Shutdown();
    detail::ResetFolders();
  }

  // One update, the scene's world and UI layers drawn into their targets and
  // composed into the window as the frame loop does; the window's picture,
  // read before the swap.
  sf::Image frame() {
    CoreSystem& core = *gCore;
    game->frame(kDoorsFrame);
    {
      RenderContext main(core.renderLayerMainFBO, "Main");
      game->scene().draw(main, 0);
      main.flush();
      main.display();
    }
    {
      RenderContext ui(core.renderLayerUIFBO, "UI");
      ui.clear(sf::Color(0, 0, 0, 0));
      game->scene().draw(ui, 1);
      ui.flush();
      ui.display();
    }
    sf::RenderWindow& window = *core.window;
    {
      RenderContext context(window, "window");
      context.clear(sf::Color::Black);
      core.presentFrame(context);
    }
    sf::Texture grab;
    EXPECT_TRUE(grab.create(kDoorsW, kDoorsH));
    grab.update(window);
    window.display();
    return grab.copyToImage();
  }

  // The highest solid row at or below `from` in column x.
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
  static EntityID place(const char* type, int x, int y, int attachX, int attachY) {
    WorldObjectInfo info;
    info.kind = WorldObjectType::WorldObject;
    info.type = GetResourceID(type);
    info.x = x;
    info.y = y;
    info.attachX = attachX;
    info.attachY = attachY;
    return CreateWorldObject(info);
  }
  static void showAll(const std::vector<EntityID>& doors, bool shown) {
    for (const EntityID id : doors) gCore->entitySystem->getEntity(id).get<Renderable>().show = shown;
  }
  // The screen point of a world point (cell corners are whole numbers, y up).
  static sf::Vector2i screen(double x, double y) { return gCore->camera->worldToScreen({x, y}); }

  test::TempFolder folder;
  std::unique_ptr<test::TestGame> game;
};

TEST_F(DoorPicturesOnScreen, EveryDoorSpansItsCellsShutAndOpenAndNothingAboveThem) {
  const EntityID player = game->scene().mEventState.mPlayerEntity;
  const sf::Vector2<double> p = gCore->entitySystem->getEntity(player).position;
  const int px = static_cast<int>(p.x);
  const int py = static_cast<int>(p.y);

  // The doors in a row about the player, three cells apart, each on the
  // floor under a stone lintel; the hatch above the player, held by a stone
  // at each end.
  struct Placed {
    const char* type;
    int x, y;  // the door's base cell
    int size;
    EntityID id;
  };
  std::vector<Placed> placed;
  int x = px - 16;
  int highest = py;
  for (const char* type : kStandingDoors) {
    if (x == px || x == px - 1) x += 3;  // not where the player stands
    const WOInfo* info = FindWOInfo(GetResourceID(type));
    ASSERT_NE(info, nullptr) << type;
    const int floor = floorRow(x, py + 2);
    putStone(x, floor + 1 + info->doorSize);
    highest = std::max(highest, floor + 1 + info->doorSize);
    placed.push_back({type, x, floor + 1, info->doorSize, InvalidID});
    x += 4;
  }
  const WOInfo* hatchInfo = FindWOInfo(GetResourceID(kHatch));
  ASSERT_NE(hatchInfo, nullptr);
  const int hatchX = px - 1;
  const int hatchY = highest + 3;
  putStone(hatchX - 1, hatchY);
  putStone(hatchX + hatchInfo->doorSize, hatchY);
  frame();
  for (Placed& door : placed) {
    door.id = place(door.type, door.x, door.y, door.x, door.y - 1);
    ASSERT_NE(door.id, InvalidID) << door.type;
  }
  const EntityID hatch = place(kHatch, hatchX, hatchY, hatchX - 1, hatchY);
  ASSERT_NE(hatch, InvalidID);
  std::vector<EntityID> all;
  for (const Placed& door : placed) all.push_back(door.id);
  all.push_back(hatch);
  for (int i = 0; i < 60; ++i) frame();  // past the black of the entry and the doors' first frames

  const int cell = screen(px + 1, py).x - screen(px, py).x;
  ASSERT_GE(cell, 8) << "a cell is too small on screen to measure";
  const char* const keepTo = std::getenv("VELMORA_KEEP_PICTURES");

  for (const std::string state : {"clos", "open", "ope2"}) {
    SCOPED_TRACE(state);
    const bool shut = state == "clos";
    for (const EntityID id : all) gCore->spriteSystem->setAnimation(id, FourCC(state), false);
    // The hatch swings one way only.
    if (state == "ope2") gCore->spriteSystem->setAnimation(hatch, FourCC(std::string("open")), false);
    // The doors and the hatch drawn apart: an open hatch hangs down beside
    // the doors' columns, and read with them it looks like a door drawn
    // out of its column.
    std::vector<EntityID> doors(all.begin(), all.end() - 1);
    showAll(all, false);
    showAll(doors, true);
    frame();
    const sf::Image with = frame();
    showAll(doors, false);
    showAll({hatch}, true);
    frame();
    const sf::Image withHatch = frame();
    showAll(all, false);
    frame();
    const sf::Image without = frame();
    if (keepTo != nullptr) {
      with.saveToFile(std::string(keepTo) + "/doors_" + state + ".png");
      withHatch.saveToFile(std::string(keepTo) + "/doors_hatch_" + state + ".png");
      without.saveToFile(std::string(keepTo) + "/doors_hidden_" + state + ".png");
    }
    // Snapping to whole pixels may move an edge by a pixel or two.
    const int slack = cell / 8;

    for (const Placed& door : placed) {
      SCOPED_TRACE(door.type);
      // Screen y grows downwards: the lintel's bottom edge is the door's top.
      const int top = screen(door.x, door.y + door.size).y;
      const int base = screen(door.x, door.y).y;
      const int left = screen(door.x, door.y).x;
      const int right = left + cell;
      const sf::IntRect drawn = DrawnBetween(
          with, without, {left - cell / 2, top - 6 * door.size * cell, 2 * cell, base - top + 8 * door.size * cell});
      ASSERT_GT(drawn.height, 0) << "nothing drawn";
      EXPECT_GE(drawn.top, top - slack) << "drawn over the lintel";
      EXPECT_LE(drawn.top, top + slack) << "a gap under the lintel";
      EXPECT_GE(drawn.top + drawn.height, base - slack) << "a gap over the floor";
      EXPECT_LE(drawn.top + drawn.height, base + slack) << "drawn into the floor";
      EXPECT_GE(drawn.left, left - slack) << "drawn into the column on the left";
      EXPECT_LE(drawn.left + drawn.width, right + slack) << "drawn into the column on the right";
      if (shut) {
        EXPECT_NEAR(drawn.width, cell, slack) << "a shut door fills its column";
      } else {
        // Swung open: an edge-on strip on the side it swung to.
        EXPECT_LE(drawn.width, cell / 4 + slack);
        if (state == "open") {
          EXPECT_NEAR(drawn.left, left, slack) << "the strip stands on the left";
        } else {
          EXPECT_NEAR(drawn.left + drawn.width, right, slack) << "the strip stands on the right";
        }
      }
    }

    // The hatch: shut, it lies across its row from the hinge to the far
    // block; open, it hangs down from its hinge its length.
    const int size = hatchInfo->doorSize;
    const int top = screen(hatchX, hatchY + 1).y;
    const int base = screen(hatchX, hatchY).y;
    const int left = screen(hatchX, hatchY).x;
    const int right = screen(hatchX + size, hatchY).x;
    const sf::IntRect drawn =
        DrawnBetween(withHatch, without, {left - 2 * cell, top - 3 * cell, right - left + 4 * cell, (size + 4) * cell});
    ASSERT_GT(drawn.height, 0) << "the hatch draws nothing";
    EXPECT_GE(drawn.top, top - slack) << "the hatch is drawn above its row";
    EXPECT_LE(drawn.top, top + slack) << "the hatch sinks below the floor's top";
    EXPECT_GE(drawn.left, left - slack) << "the hatch is drawn into its hinge block";
    if (shut) {
      EXPECT_LE(drawn.top + drawn.height, base + slack) << "the hatch is drawn below its row";
      // Across its row, between the blocks at its ends.
      const sf::IntRect across =
          DrawnBetween(withHatch, without, {left - 2 * cell, top + slack, right - left + 4 * cell, cell - 2 * slack});
      EXPECT_NEAR(across.left, left, slack);
      EXPECT_NEAR(across.width, size * cell, slack) << "the hatch spans its opening";
    } else {
      EXPECT_LE(drawn.width, cell / 2) << "an open hatch hangs edge on";
      EXPECT_NEAR(drawn.height, size * cell, slack) << "an open hatch hangs its length";
    }
  }
}

}  // namespace
}  // namespace tq
