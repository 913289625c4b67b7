// One block mined from the first swing to the dropped item, through as many
// passes of the pump as it takes: the humanoid's hit and break, then the
// cleared cell, the item in the world, and the path grid told of the cell.

#include <gtest/gtest.h>

#include <algorithm>

#include "scene/support/event_host.h"
#include "tq/common/crandom.h"
#include "tq/component/item.h"
#include "tq/controllers/aicontroller.h"
#include "tq/system/core.h"
#include "tq/system/entity.h"
#include "tq/system/events.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

class MiningRun : public EventHandlerTest {};

TEST_F(MiningRun, AHitAndABreakEndInAClearedCellADroppedItemAndAChangedPathCell) {
  CSrand(3);
  blocks.simple("stone", R"("health": 4, "damage_type": "ORE", "mining_level": 1)");
  blocks.fg("stone");
  installWorld();
  const std::uint16_t stone = blocks.id("stone");
  setCell(300, 300, stone);
  const EntityID miner = makeEntity("miner", {300.5, 301.0}).id;

  EvHitBlock hit;
  hit.entity = miner;
  hit.itemIndex = 0;
  hit.x = 300;
  hit.y = 300;
  hit.damaged = true;
  hit.damage = 2.0;
  hit.health = 2.0;
  scene.stream(hit, 0);
  EvMineBlock mine;
  mine.entity = miner;
  mine.x = 300;
  mine.y = 300;
  mine.miningType = MiningType::Ore;
  mine.miningLevel = 1;
  scene.stream(mine, 0);
  pass();  // the hit and the break
  EXPECT_EQ(world->getBlock(300, 300).type, stone) << "the cell is cleared in the next pass";
  pass();  // ClearBlock and SpawnItemBlock
  EXPECT_EQ(world->getBlock(300, 300).type, 0);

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
