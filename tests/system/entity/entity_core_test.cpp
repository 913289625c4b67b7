// The entity system as the core owns it.

#include <gtest/gtest.h>

#include "system/support/core_fixture.h"
#include "tq/component/health.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {
namespace {

using test::CoreTest;

TEST_F(CoreTest, TheCoreMakesAndDeletesTheEntitySystem) {
  CoreSystem& core = start();
  EXPECT_EQ(core.entitySystem, nullptr);
  core.loadSystems();
  ASSERT_NE(core.entitySystem, nullptr);

  Entity& e = core.entitySystem->createEntity();
  e.name = "goblin";
  const EntityID id = e.id;
  EXPECT_EQ(&GetEntity(id), &e);
  EXPECT_EQ(GetEntity(EntityID(12345)).id, InvalidID);

  // Events name live entities through the entity system.
  EvRemovedEntity event;
  event.entity = id;
  EXPECT_EQ(EventToString(event), "RemovedEntity {entity=ID(1) (goblin)}");
  event.entity = EntityID(99);
  EXPECT_EQ(EventToString(event), "RemovedEntity {entity=ID(99) ()}");

  CoreSystem::shutdown();
  EXPECT_EQ(gCore, nullptr);
}

TEST_F(CoreTest, AComponentFindsItsOwnerThroughItsCache) {
  CoreSystem& core = start();
  core.loadSystems();
  EntitySystem& es = *core.entitySystem;
  es.createEntity();
  Entity& owner = es.createEntity();
  const EntityID id = owner.id;
  Health& health = owner.add(Health(4.0f, 0, true));
  EXPECT_EQ(&health.getEntity(), &owner);
  EXPECT_EQ(health.entityCache, &owner);
  EXPECT_EQ(health.entityCacheStamp, es.changeCount());

  // The owner moves when an earlier entity goes; the stale cache refills.
  es.removeEntity(EntityID(1), 0);
  es.update();
  Health& again = es.getEntity(id).get<Health>();
  EXPECT_EQ(&again.getEntity(), &es.getEntity(id));
  EXPECT_EQ(again.getEntity().id, id);
  EXPECT_EQ(es.getComponent<Health>(InvalidComponentID).getEntity().id, InvalidID);
  CoreSystem::shutdown();
}

}  // namespace
}  // namespace tq
