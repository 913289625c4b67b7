// The humanoid test world itself: a humanoid gets its physics body over the
// floor and keeps its feet on it.

#include <gtest/gtest.h>

#include "controllers/support/humanoid_world.h"
#include "tq/component/compositedriver.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

using HumanoidWorld = HumanoidWorldTest;

TEST_F(HumanoidWorld, AHumanoidStandsOnTheFloor) {
  Entity& e = makeHumanoid();
  const EntityID id = e.id;
  buildBodies();
  for (int i = 0; i < 30; ++i) frame(kFrame);
  Entity& after = GetEntity(id);
  ASSERT_TRUE(after.get<Physics>().init);
  EXPECT_EQ(after.get<CompositeDriver>().parts.size(), 14u);
  EXPECT_NEAR(after.position.y, 300.0, 0.1);
}

}  // namespace
}  // namespace tq::test
