// One humanoid through the whole controller on the real physics, every
// frame as the region scene steps it: it walks along the floor, climbs a
// ladder onto a shelf and punches the ore block there until it is mined.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "controllers/support/humanoidactions_world.h"
#include "tq/component/humanoid.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

class HumanoidRun : public HumanoidActionsTest {
 protected:
  void SetUp() override {
    blocks.simple("ladder", R"("collision": "COLLISION_TYPE_LADDER")");
    blocks.fg("ladder");
    HumanoidActionsTest::SetUp();
    ladder = blocks.id("ladder");
  }

  Entity& body() { return GetEntity(id); }
  Humanoid& h() { return body().get<Humanoid>(); }
  Physics& ph() { return body().get<Physics>(); }
  // Frames until the condition holds, at most the limit; the frames run.
  int runUntil(const std::function<bool()>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      frame(kFrame);
      if (done()) return i;
    }
    return limit + 1;
  }

  std::uint16_t ladder = 0;
  EntityID id = InvalidID;
};

TEST_F(HumanoidRun, WalksClimbsALadderAndMinesTheOreOnTop) {
  // A ladder in column 390 from the floor up to the height of a stone shelf
  // on its right whose top is y = 306; an ore block stands on the shelf.
  for (int y = 300; y < 306; ++y) setCell(390, y, ladder);
  for (int x = 391; x < 398; ++x) setCell(x, 305, stone);
  setCell(394, 306, ore);
  id = makeHumanoid({384.5, 300.0}).id;
  buildBodies();
  ASSERT_TRUE(h().initialised);

  // Walk right along the floor, looking ahead.
  SetHumanoidAimTarget(id, {396.0, 302.0});
  SetHumanoidRightPressed(id, true);
  const int walked = runUntil([&] { return body().position.x > 389.0; }, 45);
  ASSERT_LE(walked, 45) << "walked no further than x = " << body().position.x;
  EXPECT_EQ(h().facingRight, 1u);
  EXPECT_TRUE(h().walking);
  EXPECT_TRUE(ph().onGround);
  EXPECT_NEAR(body().position.y, 300.0, 0.05);
  // Let go: it slows to a stop at the ladder and, still for a while, walks
  // no more.
  SetHumanoidRightPressed(id, false);
  for (int i = 0; i < 20; ++i) frame(kFrame);
  EXPECT_NEAR(ph().velocity.x, 0.0, 1e-3);
  ASSERT_GT(ph().ladderContacts, 0) << "stopped at x = " << body().position.x;
  EXPECT_FALSE(h().walking);

  // Up grabs the ladder; the body climbs off the floor with its hands on it.
  SetHumanoidUpPressed(id, true);
  ASSERT_LE(runUntil([&] { return ph().climbing; }, 5), 5);
  frame(kFrame);
  EXPECT_TRUE(h().handsDisabled) << "the humanoid knows it is on the ladder";
  ASSERT_LE(runUntil([&] { return body().position.y > 303.0; }, 60), 60);
  EXPECT_TRUE(ph().climbing);
  EXPECT_FALSE(ph().onGround);
  // It climbs out over the ladder's top and stands there at the shelf's height.
  ASSERT_LE(runUntil([&] { return !ph().climbing && ph().onGround; }, 60), 60);
  SetHumanoidUpPressed(id, false);
  for (int i = 0; i < 15; ++i) frame(kFrame);
  EXPECT_TRUE(ph().onGround);
  EXPECT_EQ(ph().velocity.y, 0.0f);
  EXPECT_NEAR(body().position.y, 306.0, 0.15) << "resting on the ladder's top";
  EXPECT_FALSE(h().handsDisabled);

  // Onto the shelf, up against the ore.
  SetHumanoidRightPressed(id, true);
  ASSERT_LE(runUntil([&] { return body().position.x > 393.0 && ph().velocity.x == 0.0f; }, 60), 60);
  SetHumanoidRightPressed(id, false);
  frame(kFrame);
  EXPECT_LT(body().position.x, 394.0);
  EXPECT_NEAR(body().position.y, 306.0, 0.05);

  // Punch the ore, the button held, until the controller posts its mining:
  // bare hands wear its 2.5 down by 0.75 a hit.
  SetHumanoidAimTarget(id, {394.5, 306.5});
  (void)PostedEvents<EvMineBlock>(controller());  // drops what came before
  std::vector<float> healths;
  std::vector<EvMineBlock> mined;
  int frames = 0;
  while (mined.empty() && frames < 90) {
    StartHumanoidAttack(id);
    frame(kFrame);
    ++frames;
    mined = PostedEvents<EvMineBlock>(controller());
    if (h().cmb.active && (healths.empty() || healths.back() != h().cmb.health)) healths.push_back(h().cmb.health);
  }
  ASSERT_EQ(mined.size(), 1u) << "no block mined in " << frames << " frames";
  EXPECT_EQ(mined[0].entity, id);
  EXPECT_EQ(mined[0].x, 394u);
  EXPECT_EQ(mined[0].y, 306u);
  EXPECT_FALSE(mined[0].wall);
  EXPECT_EQ(mined[0].damage, 0.75);
  EXPECT_EQ(healths, (std::vector<float>{1.75f, 1.0f, 0.25f}));
  EXPECT_FALSE(h().cmb.active);
  EXPECT_EQ(h().swingCount, 4u) << "one hit a swing";
  // The swings are posed and the body stays where it stood.
  EXPECT_TRUE(h().swingPoseActive || h().swingPoseRequested);
  EXPECT_NEAR(body().position.y, 306.0, 0.05);
}

}  // namespace
}  // namespace tq::test
