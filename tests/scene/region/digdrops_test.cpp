// Digging at a few frames a second: the region scene run at 0.3 s frames (its
// step clamped to 0.2 s), the player digging the soil beside and below their
// feet down a shaft. Every drop of the blocks (the block itself, the raw
// stone and the pebbles soil gives now and then) ends in the inventory; one
// that does not is told with where it went.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "physics/support/physics_world.h"
#include "scene/support/package_game.h"
#include "scene/support/test_game.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/controllers/playercontroller.h"
#include "tq/gui/gui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/region/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

constexpr float kStep = 0.2f;  // a 0.3 s frame, as the frame loop clamps it

class DigDrops : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    mWindowSize = std::exchange(gRenderHost.windowSize, sf::Vector2u(1280, 720));
  }
  void TearDown() override {
    gui::gFrameRealSeconds = 0.0;
    gRenderHost.windowSize = mWindowSize;
    PackageGameTest::TearDown();
  }

  void enterTheFlat() {
    game.reset();
    game = std::make_unique<TestGame>();
    game->addRegion(RegionType::Test, 1301u, "The Flat");
    ASSERT_TRUE(game->enterRegion(0));
    game->runFrames(80);  // landed, and the arrival's iris has opened
    player = game->scene().mEventState.mPlayerEntity;
    ASSERT_TRUE(gCore->entitySystem->has(player));
  }

  Entity& playerEntity() const { return gCore->entitySystem->getEntity(player); }

  // The cell made of the block, as a SetBlock (the physics world gets it).
  void setCell(int x, int y, std::uint16_t type) {
    EvSetBlock set;
    set.type = type;
    set.x = static_cast<std::uint32_t>(x);
    set.y = static_cast<std::uint32_t>(y);
    game->scene().stream(set);
  }
  // The cell broken by the player's swing, as the humanoid posts it.
  void dig(int x, int y) {
    const Block block = gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    const BlockInfo& info = GetBlockInfo(block.type, true);
    EvMineBlock mine;
    mine.entity = player;
    mine.x = static_cast<std::uint32_t>(x);
    mine.y = static_cast<std::uint32_t>(y);
    mine.miningType = info.damageType;
    mine.miningLevel = info.miningLevel;
    mine.damage = 1.0;
    game->scene().stream(mine);
  }

  // What the player carries of a kind of drop.
  int carried(const std::string& kind) const {
    int count = 0;
    const Inventory& inventory = playerEntity().get<Inventory>();
    for (int i = 0; i < inventory.size; ++i) {
      const EntityID id = inventory.slots[i].item;
      if (id == InvalidID || !gCore->entitySystem->has(id)) continue;
      const Item& item = gCore->entitySystem->getEntity(id).get<Item>();
      if (KindOf(item) == kind) count += item.count;
    }
    return count;
  }
  static std::string KindOf(const Item& item) {
    return item.itemBaseType == static_cast<std::int32_t>(ItemBaseType::Block) ? GetBlockInfo(item.blockType, true).name
                                                                                : GetResourceName(item.itemInfoId);
  }

  // The loose items lying in the world now.
  std::vector<EntityID> looseItems() const {
    std::vector<EntityID> found;
    for (Item& item : gCore->entitySystem->getComponentArray<Item>()) {
      if (item.id == InvalidComponentID || item.marked || item.inInventory) continue;
      found.push_back(item.entityId);
    }
    return found;
  }

  EntityID player = InvalidID;
  sf::Vector2u mWindowSize;
};

// Twenty soil blocks dug down a shaft three cells wide: at each level the
// cells either side of the feet, then the one under them (the player drops
// into it). Each drop is followed from its first frame: where it was made,
// how high it flew, and where it lies if it is not picked up.
TEST_F(DigDrops, EveryDropOfTwentySoilBlocksDugAtAFewFramesASecondReachesThePlayer) {
  const std::uint16_t soil = gCore->blockManager->findBlockId("block/soil");
  ASSERT_NE(soil, 0);
  for (const std::uint32_t seed : {3u, 11u, 29u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    CSrand(seed);
    enterTheFlat();
    if (HasFatalFailure()) return;
    gui::gFrameRealSeconds = 0.3;

    const sf::Vector2<double> start = playerEntity().position;
    const int x = static_cast<int>(std::floor(start.x));
    const int ground = static_cast<int>(std::floor(start.y)) - 1;
    // Soil about the shaft, nine rows down; the walls of the shaft soil too.
    for (int cx = x - 3; cx <= x + 3; ++cx) {
      for (int cy = ground - 9; cy <= ground; ++cy) setCell(cx, cy, soil);
    }
    game->runFrames(10, kStep);
    ASSERT_LT(std::abs(playerEntity().position.y - (ground + 1)), 0.2) << "the player does not stand on the soil";

    const std::vector<std::string> kinds = {GetBlockInfo(soil, true).name, "item/stone_raw", "item/pebbles"};
    std::map<std::string, int> before;
    for (const std::string& kind : kinds) before[kind] = carried(kind);
    std::vector<EntityID> old = looseItems();

    struct Drop {
      std::string kind;
      int count = 0;
      int block = 0;  // which dig made it
      sf::Vector2<double> made;
      sf::Vector2<double> offsetMade;  // from the player's feet
      double highest = -1e9;
      bool everNear = false;
    };
    std::map<EntityID, Drop> drops;
    const auto follow = [&](int block) {
      for (const EntityID id : looseItems()) {
        if (std::find(old.begin(), old.end(), id) != old.end()) continue;
        Entity& e = gCore->entitySystem->getEntity(id);
        auto [it, fresh] = drops.try_emplace(id);
        Drop& drop = it->second;
        if (fresh) {
          drop.kind = KindOf(e.get<Item>());
          drop.count = e.get<Item>().count;
          drop.block = block;
          drop.made = e.position;
          drop.offsetMade = e.position - playerEntity().position;
        }
        drop.highest = std::max(drop.highest, e.position.y);
        const std::vector<EntityID>& near = gCore->playerController->mNearbyItems;
        drop.everNear = drop.everNear || std::find(near.begin(), near.end(), id) != near.end();
      }
    };

    int dug = 0;
    for (int level = ground; dug < 20; --level) {
      for (const int dx : {1, -1, 0}) {
        if (dug == 20) break;
        ASSERT_EQ(gCore->world->getBlock(static_cast<std::uint32_t>(x + dx), static_cast<std::uint32_t>(level)).type,
                  soil);
        dig(x + dx, level);
        ++dug;
        // The swings of the next block take a few frames at this rate.
        for (int frame = 0; frame < 8; ++frame) {
          game->runFrames(1, kStep);
          follow(dug);
        }
      }
    }
    for (int frame = 0; frame < 40; ++frame) {
      game->runFrames(1, kStep);
      follow(dug);
    }

    std::map<std::string, int> dropped;
    for (const auto& [id, drop] : drops) dropped[drop.kind] += drop.count;
    EXPECT_EQ(dropped[kinds[0]], 20) << "each soil block drops itself";
    std::ostringstream lost;
    int lostCount = 0;
    const sf::Vector2<double> feet = playerEntity().position;
    for (const auto& [id, drop] : drops) {
      if (!gCore->entitySystem->has(id)) continue;  // merged into a carried stack
      Entity& e = gCore->entitySystem->getEntity(id);
      if (!e.has<Item>() || e.get<Item>().inInventory || e.get<Item>().marked) continue;
      ++lostCount;
      const std::vector<EntityID>& near = gCore->playerController->mNearbyItems;
      const bool inList = std::find(near.begin(), near.end(), id) != near.end();
      const Physics& body = e.get<Physics>();
      lost << "\n  " << drop.kind << " of block " << drop.block << ": made at " << drop.offsetMade.x << ","
           << drop.offsetMade.y << " from the feet, up to " << drop.highest - drop.made.y << "; lies at "
           << e.position.x - feet.x << "," << e.position.y - feet.y << " from the feet (cell "
           << std::floor(e.position.x) << "," << std::floor(e.position.y) << "), velocity " << body.bodyVelocity.x
           << "," << body.bodyVelocity.y << ", pickup delay " << e.get<Item>().pickupDelay
           << (inList ? ", in the pickup list" : ", not in the pickup list")
           << (drop.everNear ? "" : " (never was)");
    }
    for (const std::string& kind : kinds) {
      EXPECT_EQ(carried(kind) - before[kind], dropped[kind]) << kind << lost.str();
    }
    EXPECT_EQ(lostCount, 0) << "the player at " << feet.x - start.x << "," << feet.y - start.y
                            << " from the start; drops left:" << lost.str();
    EXPECT_EQ(game->gameErrors(), 0);
  }
}

}  // namespace
}  // namespace tq::test
