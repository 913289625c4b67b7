// The region scene's player as the systems ask for it: the running scene's
// player, and the invalid id with no game or between regions.

#include <gtest/gtest.h>

#include <memory>

#include "physics/support/physics_world.h"
#include "scene/support/fake_game.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/scene/region/life/regionsceneplayer.h"

namespace tq::test {
namespace {

class RegionScenePlayerTest : public PhysicsWorldTest {};

TEST_F(RegionScenePlayerTest, TheRunningScenesPlayerOrNone) {
  EXPECT_EQ(GetRegionScenePlayer(), InvalidID);  // no game
  FakeGame game;
  EXPECT_EQ(GetRegionScenePlayer(), InvalidID);  // between regions
  RegionScene scene(&game);
  game.regionScene = &scene;
  EXPECT_EQ(GetRegionScenePlayer(), InvalidID);  // no player yet
  scene.eventState().mPlayerEntity = EntityID(7);
  EXPECT_EQ(GetRegionScenePlayer(), EntityID(7));
  game.regionScene = nullptr;
  EXPECT_EQ(GetRegionScenePlayer(), InvalidID);
}

}  // namespace
}  // namespace tq::test
