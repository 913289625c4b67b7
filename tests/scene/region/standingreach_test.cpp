// A player who stands still, on a ledge's edge, on a slope or against a tree's
// trunk, mines block after block under the held pointer at a few frames a
// second, and the block label follows the pointer from one frame to the next.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "physics/support/physics_world.h"
#include "scene/support/player_input.h"
#include "scene/support/mouse_button_event.h"
#include "scene/support/test_game.h"
#include "tq/common/random/crandom.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/common/data/resourceid.h"
#include "tq/gui/gui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

constexpr float kSlowFrame = 0.3f;

class StandingReachTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) GTEST_SKIP() << "no built default package";
    mBlockSprites = std::exchange(gCore->blockSprites, nullptr);
    mWindowSize = std::exchange(gRenderHost.windowSize, sf::Vector2u(1280, 720));
    CSrand(7);
    game = std::make_unique<TestGame>();
    game->addRegion(RegionType::Test, 1301u, "The Flat");
    ASSERT_TRUE(game->enterRegion(0));
    game->runFrames(80);
    player = game->scene().mEventState.mPlayerEntity;
  }
  void TearDown() override {
    game.reset();
    gRenderHost.windowSize = mWindowSize;
    if (gCore != nullptr) gCore->blockSprites = mBlockSprites;
    PhysicsWorldTest::TearDown();
  }

  std::uint16_t id(const char* key) const { return gCore->blockManager->findBlockId(key); }
  void set(int x, int y, std::uint16_t type) {
    EvSetBlock e;
    e.type = type;
    e.x = x;
    e.y = y;
    game->scene().stream(e);
  }
  Entity& body() { return gCore->entitySystem->getEntity(player); }
  // As the game puts a player down: a body that is at rest where it lands
  // never moves, so the entity's own position is set too.
  void putDown(sf::Vector2<double> at) {
    body().position = at;
    SetEntityPosition(player, at.x, at.y, true);
  }

  // The pointer over a world point, found through the region's own camera.
  void pointAt(sf::Vector2<double> world) { PointAtWorld(world, 3); }
  void pointAtCell(sf::Vector2i c) { pointAt({c.x + 0.5, c.y + 0.5}); }

  void holdInHotbar(const std::string& type, int slot) {
    PutInHotbar(game->scene(), player, type.c_str(), slot, [this](int frames) { game->runFrames(frames); });
  }

  std::unique_ptr<TestGame> game;
  EntityID player = InvalidID;
  BlockSpriteManager* mBlockSprites = nullptr;
  sf::Vector2u mWindowSize;
};

TEST_F(StandingReachTest, AStandingPlayerMinesTheBlockUnderTheHeldPointerAndTheLabelFollowsThePointer) {
  const sf::Vector2<double> start = body().position;
  const int px = static_cast<int>(std::floor(start.x));
  const int py = static_cast<int>(std::floor(start.y));  // the ground's top row is py - 1
  const std::uint16_t soil = id("block/soil");
  const std::uint16_t slope = id("block/soil_slope");
  const std::uint16_t trunk = id("block/ironoak");
  ASSERT_NE(soil, 0);
  ASSERT_NE(slope, 0);
  ASSERT_NE(trunk, 0);

  struct Case {
    const char* name;
    const char* tool;
    std::function<void()> build;     // the ground about the player
    sf::Vector2<double> stand;       // where the player is put down to settle
    std::vector<sf::Vector2i> targets;  // the blocks mined, one after the other
    std::vector<sf::Vector2i> sweep;    // blocks the pointer passes over first
  };
  const std::vector<Case> cases = {
      // A one-block step; the player on its edge digs the ground at its foot.
      {"on a ledge's edge", "item/shovel",
       [&] {
         for (int c = px - 4; c <= px; ++c) set(c, py, soil);
       },
       {px + 0.85, py + 1.05}, {{px + 1, py - 1}, {px + 2, py - 1}, {px + 1, py - 2}}, {{px - 1, py}, {px - 2, py}, {px + 2, py - 1}, {px + 1, py - 1}}},
      // On a slope rising to a two-block wall, the wall's foot and what lies
      // beyond it.
      {"on a slope", "item/shovel",
       [&] {
         set(px, py, slope);
         for (int r = py; r <= py + 1; ++r) {
           for (int c = px + 1; c <= px + 3; ++c) set(c, r, soil);
         }
       },
       {px + 0.5, py + 0.9}, {{px + 1, py}, {px + 1, py + 1}, {px + 2, py}}, {{px + 1, py + 1}, {px - 1, py - 1}, {px, py - 1}, {px + 1, py}}},
      // On the slope at a pit's rim: the ground under the player's feet, the
      // pit's floor, the ground behind.
      {"on a slope at a pit's edge", "item/shovel",
       [&] {
         set(px, py, slope);
         for (int c = px + 1; c <= px + 3; ++c) {
           for (int r = py - 2; r <= py - 1; ++r) set(c, r, 0);
         }
       },
       {px + 0.5, py + 0.9}, {{px, py - 1}, {px + 1, py - 3}, {px - 1, py - 1}}, {{px + 2, py - 3}, {px + 1, py - 3}, {px, py - 1}}},
      // Against a three-wide trunk, its lowest blocks beside the player.
      {"against a three-wide trunk", "item/axe",
       [&] {
         for (int c = px + 1; c <= px + 3; ++c) {
           for (int r = py; r < py + 8; ++r) set(c, r, trunk);
         }
       },
       {px + 0.6, py + 0.05}, {{px + 1, py}, {px + 1, py + 1}, {px + 2, py}}, {{px + 1, py + 2}, {px + 1, py + 1}, {px, py - 1}, {px + 1, py}}},
      // The same trunk with the ground sloping up against it, and wood from
      // an earlier cut lying at its foot in the trunk's middle column, under
      // the pointer when the axe goes for that column.
      {"on a slope against a three-wide trunk", "item/axe",
       [&] {
         set(px, py, slope);
         for (int c = px + 1; c <= px + 3; ++c) {
           for (int r = py; r < py + 8; ++r) set(c, r, trunk);
         }
         const EntityID wood = CreateBlockItem(trunk, false);
         gCore->entitySystem->getEntity(wood).position = {px + 2.85, py + 0.05};
         EnableInWorld(wood);
         SetEntityPosition(wood, px + 2.85, py + 0.05, true);
       },
       {px + 0.5, py + 0.9}, {{px + 1, py}, {px + 1, py + 1}, {px + 2, py}}, {{px + 1, py + 2}, {px, py - 1}, {px + 1, py}}},
  };

  int slot = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh stretch of flat ground for each case.
    for (int x = px - 6; x <= px + 6; ++x) {
      for (int y = py; y < py + 9; ++y) set(x, y, 0);
      for (int y = py - 4; y < py; ++y) set(x, y, soil);
    }
    c.build();
    holdInHotbar(c.tool, slot++);
    putDown(c.stand);
    for (int f = 0; f < 12; ++f) game->runFrames(1, kSlowFrame);
    RegionScene& scene = game->scene();
    ASSERT_FALSE(scene.isPlayerAirborne()) << "the player did not come to rest";
    const sf::Vector2<double> rest = body().position;

    // One cell a frame: the label describes the cell under the pointer.
    for (const sf::Vector2i& cell : c.sweep) {
      pointAtCell(cell);
      game->runFrames(1, kSlowFrame);
      EXPECT_EQ(scene.mTargetInfoForegroundCell, cell) << "the label stayed behind the pointer";
      EXPECT_TRUE(scene.mTargetCellSet);
    }

    // The button held while the pointer goes from block to block, each
    // when the last one gives way.
    scene.handleEvent(Button(sf::Mouse::Left, true));
    for (const sf::Vector2i& target : c.targets) {
      pointAtCell(target);
      bool gone = false;
      bool everInReach = false;
      for (int f = 0; f < 80 && !gone; ++f) {
        game->runFrames(1, kSlowFrame);
        everInReach = everInReach || scene.mTargetInReach;
        gone = gCore->world->getBlock(target.x, target.y).type == 0;
        if (!gone) {
          EXPECT_EQ(scene.mTargetInfoForegroundCell, target) << "the label left the held pointer";
        }
      }
      EXPECT_TRUE(everInReach) << "block " << target.x << "," << target.y << " was never in reach";
      EXPECT_TRUE(gone) << "the held button did not mine block " << target.x << "," << target.y;
    }
    scene.handleEvent(Button(sf::Mouse::Left, false));
    game->runFrames(2, kSlowFrame);
    EXPECT_NEAR(body().position.x, rest.x, 0.5) << "the player had to move";
    putDown({start.x, start.y + 0.05});
    game->runFrames(4, kSlowFrame);
  }
}

}  // namespace
}  // namespace tq::test
