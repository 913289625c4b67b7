// The spawner system's timers: a spawner tries at once, waits more than 10
// seconds after its creature dies, and only the first spawner naming the
// dead creature starts waiting.

#include <gtest/gtest.h>

#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/component/spawner.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/spawnersystem.h"

namespace tq::test {
namespace {

constexpr const char* kNoPlace = "Couldn't find suitable place to spawn mob";

class SpawnerSystemTest : public CoreTest {
 protected:
  void SetUp() override { start().loadSystems(); }
  void TearDown() override { CoreSystem::shutdown(); }

  SpawnerSystem& spawners() { return *gCore->spawnerSystem; }
  // A new spawner entity whose creature is mob.
  EntityID spawner(EntityID mob) {
    Entity& e = gCore->entitySystem->createEntity();
    Spawner record;
    record.spawnedEntity = mob;
    e.add(record);
    return e.id;
  }
  Spawner& of(EntityID id) { return gCore->entitySystem->getEntity(id).get<Spawner>(); }
  void kill(EntityID mob) {
    EvKillEntity event;
    event.entity = mob;
    spawners().onEvent(EV_KILL_ENTITY, &event);
  }
};

TEST_F(SpawnerSystemTest, ARespawnComesOnlyAfterMoreThanTenSeconds) {
  const EntityID mob(7);
  const EntityID id = spawner(mob);
  const auto s = [&]() -> Spawner& { return of(id); };
  LogCapture log;
  spawners().update(1, 0.5);
  EXPECT_FALSE(s().spawned) << "only phase 2 counts";
  spawners().update(2, 0.5);
  EXPECT_TRUE(s().spawned);
  EXPECT_EQ(log.count(kNoPlace), 1);
  spawners().update(2, 20.0);
  EXPECT_EQ(log.count(kNoPlace), 1) << "its creature still lives";

  kill(mob);
  EXPECT_TRUE(s().respawnPending);
  spawners().update(2, 4.0);
  spawners().update(2, 6.0);
  EXPECT_DOUBLE_EQ(s().respawnTimer, 10.0);
  EXPECT_EQ(log.count(kNoPlace), 1) << "exactly 10 seconds is not enough";
  spawners().setPaused(true);
  spawners().update(2, 1.0);
  EXPECT_DOUBLE_EQ(s().respawnTimer, 10.0) << "paused";
  spawners().setPaused(false);
  spawners().update(2, 0.01);
  EXPECT_EQ(log.count(kNoPlace), 2);
  EXPECT_FALSE(s().respawnPending);
  EXPECT_EQ(s().spawnedEntity, mob);
  spawners().update(2, 20.0);
  EXPECT_EQ(log.count(kNoPlace), 2) << "not again until the creature dies again";
}

TEST_F(SpawnerSystemTest, OnlyTheFirstActiveSpawnerOfAKilledCreatureWaits) {
  const EntityID mob(7);
  const EntityID idle = spawner(mob);  // not active yet: passed over
  const EntityID first = spawner(mob);
  const EntityID second = spawner(mob);
  of(first).spawned = of(second).spawned = true;
  kill(mob);
  EXPECT_FALSE(of(idle).respawnPending);
  EXPECT_TRUE(of(first).respawnPending);
  EXPECT_FALSE(of(second).respawnPending);
  kill(EntityID(8));
  EXPECT_FALSE(of(second).respawnPending);
}

}  // namespace
}  // namespace tq::test
