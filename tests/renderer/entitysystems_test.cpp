// The core's entity-drawing systems: made, registered in their order, named.

#include <gtest/gtest.h>

#include "renderer/support/entity_systems.h"
#include "tq/component/renderable.h"
#include "tq/system/entity/componentsystem.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

using EntitySystems = test::EntitySystemsTest;

TEST_F(EntitySystems, TheCoreRegistersTheSystemsInOrder) {
  std::vector<std::string> names;
  for (ComponentSystem* system : entities().mSystems) names.push_back(system->getName());
  EXPECT_EQ(names, (std::vector<std::string>{"world object system", "sprite system", "physics system",
                                            "composite sprite system", "render system", "inventory system", "animal controller", "player controller",
                                            "humanoid controller", "ai controller",
                                            "particle system", "health system", "combat system",
                                            "effect system", "decoration system"}));
  Entity& e = makeEntity("lamp", {300.0, 300.0});
  e.add(Renderable());
  frame(0.1);
  EXPECT_TRUE(e.has<Renderable>());
}

}  // namespace
}  // namespace tq
