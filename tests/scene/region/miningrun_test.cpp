// One block of the default package mined from the first swing to the dropped
// item, through as many passes of the pump as it takes: the humanoid's hit
// and break, then the cleared cell, the item in the world, and the path grid
// told of the cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "scene/support/package_world.h"
#include "scene/support/event_host.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/item.h"
#include "tq/controllers/aicontroller.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

// The core over the built default package, with an empty world of its blocks.
class MiningRun : public EventHandlerTest {
 protected:
  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) {
      GTEST_SKIP() << "no default package at " << VELMORA_DEFAULT_PACKAGE << " (build velmora_package)";
    }
    ASSERT_TRUE(gCore->resourcesLoaded.load());
    packageWorld.install();
    attachHost();
  }
  void TearDown() override {
    packageWorld.restore();
    EventHandlerTest::TearDown();
    packageWorld.freeChunks();
  }

  PackageWorld packageWorld;
  std::unique_ptr<World>& mWorld = packageWorld.world;
};

TEST_F(MiningRun, AHitAndABreakEndInAClearedCellADroppedItemAndAChangedPathCell) {
  CSrand(3);
  const std::uint16_t stone = gCore->blockManager->findBlockId("block/stone");
  ASSERT_NE(stone, 0);
  const BlockInfo& info = GetBlockInfo(stone, true);
  mWorld->setBlock(300, 300, Block(stone));
  // The miner's swing and break as its controller posts them.
  Entity& miner = makeEntity("miner", {300.5, 301.0});

  EvHitBlock hit;
  hit.entity = miner.id;
  hit.itemIndex = 0;
  hit.x = 300;
  hit.y = 300;
  hit.damaged = true;
  hit.damage = 1.0;
  hit.health = info.health - 1.0;
  scene.stream(hit, 0);
  EvMineBlock mine;
  mine.entity = miner.id;
  mine.x = 300;
  mine.y = 300;
  mine.miningType = info.damageType;
  mine.miningLevel = info.miningLevel;
  scene.stream(mine, 0);
  pass();  // the hit and the break
  EXPECT_EQ(mWorld->getBlock(300, 300).type, stone) << "the cell is cleared in the next pass";
  pass();  // ClearBlock and SpawnItemBlock
  EXPECT_EQ(mWorld->getBlock(300, 300).type, 0);

  int dropped = 0;
  for (Item& item : gCore->entitySystem->getComponentArray<Item>()) {
    if (item.itemBaseType == 0 && item.blockType == stone && !item.isWall && item.count == 1) ++dropped;
  }
  EXPECT_EQ(dropped, 1);

  const auto& changed = gCore->aiController->mChangedCells;
  EXPECT_TRUE(std::any_of(changed.begin(), changed.end(),
                          [](const ChangedCell& cell) { return cell.x == 300 && cell.y == 300; }));
}

}  // namespace
}  // namespace tq::test
