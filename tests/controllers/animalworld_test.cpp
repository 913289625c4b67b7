// The animal test world itself: animals come from the mob spawner with the
// components the animal controller reads, and get a body.

#include <gtest/gtest.h>

#include "controllers/support/animal_world.h"
#include "tq/component/animal.h"
#include "tq/component/mob.h"
#include "tq/component/spritedriver.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

using AnimalWorld = test::AnimalWorldTest;

TEST_F(AnimalWorld, AnAnimalOfTheTestTypeGetsItsPartsAndABody) {
  defineMob("mob/test_bat", Mobility::Fly);
  Entity& bat = makeAnimal("mob/test_bat", {384.5, 305.0});
  const EntityID id = bat.id;
  ASSERT_TRUE(GetEntity(id).has<Animal>());
  ASSERT_TRUE(GetEntity(id).has<Mob>());
  ASSERT_TRUE(GetEntity(id).has<SpriteDriver>());
  EXPECT_EQ(GetEntity(id).get<Animal>().mSpawnMobility, Mobility::Fly);
  EXPECT_EQ(GetEntity(id).get<Mob>().type, static_cast<std::int32_t>(MobType::Mob));
  step();
  step();
  EXPECT_TRUE(GetEntity(id).get<Physics>().init);
}

}  // namespace
}  // namespace tq
