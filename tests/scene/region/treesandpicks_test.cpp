// What a player meets of trees and soil in a region of the built default
// package, played through the scene: a trunk is walked past, leaves hold a
// player who lands on them, a tree cut at its foot comes down and its lumber
// falls within reach, and every pick digs soil as the digging stick does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "physics/support/physics_world.h"
#include "scene/support/package_game.h"
#include "scene/support/test_game.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/itemfactory.h"
#include "tq/physics/physicsoperations.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

// The course, in columns from the middle of a flat test region: a trunk
// three cells wide, a shelf of leaves in the air, a tree with a crown and a
// cell of soil in the ground.
constexpr int kTrunk = 4;     // columns kTrunk .. kTrunk + 2
constexpr int kShelf = -20;   // columns kShelf - 4 .. kShelf + 4, four rows up
constexpr int kTree = 24;     // one column, eight cells high
constexpr int kTreeHeight = 8;
constexpr int kSoil = -40;    // the ground cell, and the ones beside it

class TreesAndPicks : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    enterTheFlat(7, 1201u, [this] { buildCourse(); });
  }

  static std::uint16_t Id(const char* key) {
    std::string name = std::string("block/") + key;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::uint16_t id = gCore->blockManager->findBlockId(name);
    EXPECT_NE(id, 0) << name;
    return id;
  }

  void put(int dx, int y, const char* key) {
    gCore->world->setBlock(static_cast<std::uint32_t>(middle + dx), static_cast<std::uint32_t>(y), Block(Id(key)));
  }

  // The ground of the flat region is the highest solid cell of the middle
  // column; the course stands on it.
  void buildCourse() {
    World& world = *gCore->world;
    middle = world.spawnX;
    ground = 0;
    for (int y = world.bounds.top; y > world.bounds.top - world.bounds.height && ground == 0; --y) {
      const Block b = world.getBlock(static_cast<std::uint32_t>(middle), static_cast<std::uint32_t>(y));
      if (b.type != 0 && GetBlockInfo(b.type, true).collision == COLLISION_TYPE_FULL) ground = y;
    }
    for (int dx = kTrunk; dx <= kTrunk + 2; ++dx) {
      for (int y = ground + 1; y <= ground + 6; ++y) put(dx, y, "LUMBER");
    }
    for (int dx = kShelf - 4; dx <= kShelf + 4; ++dx) put(dx, ground + 4, "LEAVES");
    for (int y = ground + 1; y <= ground + kTreeHeight; ++y) put(kTree, y, "LUMBER");
    for (int dx = kTree - 2; dx <= kTree + 2; ++dx) {
      for (int y = ground + kTreeHeight + 1; y <= ground + kTreeHeight + 2; ++y) put(dx, y, "LEAVES");
    }
    for (int dx = kSoil - 1; dx <= kSoil + 1; ++dx) put(dx, ground, "SOIL");
  }

  RegionScene& scene() { return game->scene(); }
  EntityID player() { return scene().mEventState.mPlayerEntity; }
  Entity& body() { return gCore->entitySystem->getEntity(player()); }
  sf::Vector2<double> at() { return body().position; }
  void moveTo(double x, double y) {
    body().position = {x, y};
    SetEntityPosition(player(), x, y, true);
    SetEntityVelocity(player(), 0.0, 0.0);
  }
  std::uint16_t cell(int dx, int y) {
    return gCore->world->getBlock(static_cast<std::uint32_t>(middle + dx), static_cast<std::uint32_t>(y)).type;
  }

  // The tool given to the player and held.
  EntityID hold(const char* item) {
    EntityID tool = InvalidID;
    CreateItem(tool, GetResourceID(std::string("item/") + item));
    EvGiveItem give;
    give.entity = player();
    give.itemId = tool;
    scene().stream(give);
    game->runFrames(3);
    Inventory& bag = body().get<Inventory>();
    int slot = -1;
    for (int i = 0; i < bag.size; ++i) {
      if (bag.getSlot(i).item == tool) slot = i;
    }
    EXPECT_GE(slot, 0) << "the player did not get the " << item;
    EvWieldItem wield;
    wield.entity = player();
    wield.itemIndex = slot;
    scene().stream(wield);
    game->runFrames(3);
    EXPECT_EQ(body().get<Humanoid>().wieldedItem, tool) << item << " not in hand";
    return tool;
  }

  // Swings of the held tool at the cell until it breaks; the number taken,
  // or -1 when it still stands after `most`.
  int dig(int dx, int y, int most) {
    const std::uint16_t was = cell(dx, y);
    for (int swing = 1; swing <= most; ++swing) {
      gCore->humanoidController->hitTargetBlock(body().get<Humanoid>(), static_cast<std::uint32_t>(middle + dx),
                                                static_cast<std::uint32_t>(y));
      game->runFrames(3);
      if (cell(dx, y) != was) return swing;
    }
    return -1;
  }

  // Lumber in the world and in the player's bag.
  int lumber(int& inWorld, double& highest, double& farthest) {
    static const ResourceID kind = GetResourceID("item/lumber");
    int count = 0;
    inWorld = 0;
    highest = -1.0e9;
    farthest = 0.0;
    for (Item& item : gCore->entitySystem->getComponentArray<Item>()) {
      if (item.id == InvalidComponentID || item.marked || item.itemInfoId != kind) continue;
      count += item.count;
      if (item.inInventory) continue;
      inWorld += item.count;
      const sf::Vector2<double> p = item.getEntity().position;
      highest = std::max(highest, p.y);
      farthest = std::max(farthest, std::abs(p.x - (middle + kTree + 0.5)));
    }
    return count;
  }

  int middle = 0;
  int ground = 0;
};

TEST_F(TreesAndPicks, TrunksLeavesAFelledTreeAndPicksPlayAsAPlayerExpects) {
  ASSERT_GT(ground, 0);
  struct Case {
    const char* what;
    std::function<void()> play;
  };
  const Case cases[] = {
      {"a player walks past a three-cell trunk",
       [&] {
         moveTo(middle + kTrunk - 2.5, ground + 1.0);
         game->runFrames(20);
         InputManager& input = *gCore->inputManager;
         const int right = input.keyForAction(IA_MOVE_RIGHT);
         ASSERT_GE(right, 0);
         input.setKeyReader([right](int key) { return key == right; });
         game->runFrames(120);
         input.setKeyReader([](int) { return false; });
         EXPECT_GT(at().x, middle + kTrunk + 4.0) << "walled by the trunk at " << at().x;
         EXPECT_LT(at().y, ground + 1.5) << "climbed over it";
         EXPECT_EQ(cell(kTrunk + 1, ground + 1), Id("LUMBER")) << "the trunk stands";
       }},
      {"a player who lands on leaves stands on them",
       [&] {
         moveTo(middle + kShelf + 0.5, ground + 9.0);
         game->runFrames(120);
         EXPECT_NEAR(at().y, ground + 5.0, 0.3) << "not on the leaves";
       }},
      {"a tree cut at its foot comes down, its lumber within reach",
       [&] {
         moveTo(middle + kTree - 1.5, ground + 1.0);
         game->runFrames(20);
         int before = 0;
         double highest = 0.0;
         double farthest = 0.0;
         const int had = lumber(before, highest, farthest);
         EvMineBlock cut;
         cut.entity = player();
         cut.x = static_cast<std::uint32_t>(middle + kTree);
         cut.y = static_cast<std::uint32_t>(ground + 1);
         cut.miningType = MiningType::Chop;
         cut.miningLevel = 1;
         scene().stream(cut);
         game->runFrames(240);
         for (int y = ground + 1; y <= ground + kTreeHeight + 1; ++y) {
           EXPECT_EQ(cell(kTree, y), 0) << "the trunk's cell " << y - ground << " over the ground stays";
         }
         int inWorld = 0;
         const int got = lumber(inWorld, highest, farthest) - had;
         EXPECT_GE(got, kTreeHeight) << "a lumber for each cell of the trunk";
         if (inWorld > 0) {
           EXPECT_LT(highest, ground + 2.5) << "lumber left in the air";
           EXPECT_LT(farthest, 4.0) << "lumber out of reach";
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.play();
  }

  // Every pick breaks soil, as the digging stick does.
  for (const char* tool : {"digstick", "minipick", "pickaxe", "bone_pick"}) {
    SCOPED_TRACE(tool);
    for (int dx = kSoil - 1; dx <= kSoil + 1; ++dx) put(dx, ground, "SOIL");
    moveTo(middle + kSoil + 0.5, ground + 1.0);
    game->runFrames(20);
    hold(tool);
    EXPECT_GT(dig(kSoil - 1, ground, 12), 0) << "the soil stays";
  }
}

}  // namespace
}  // namespace tq::test

