// The body animation: the pose state and the poses it builds, the swing pose
// and its end event, part timing, head placement and look, and the body
// tweens and scales.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controllers/support/humanoidanimation_world.h"
#include "renderer/sprite_fixtures.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

class HumanoidAnimation : public HumanoidAnimationTest {
 protected:
  void SetUp() override {
    HumanoidAnimationTest::SetUp();
    h().facingRight = h().previousFacingRight = 1;
    h().moveFacingRight = h().previousMoveFacingRight = 1;
    GetEntity(id).position = {384.5, 300.0};
    // The idle sway is noise of the clock: at a lattice point it is 0.
    controller().mClock = 2.0 * (1.0 - h().phase);
    h().endedWithEvent = true;  // a fresh pose for the facing set here
    stand();
    PostedEvents<EvMeleeEnded>(controller());
  }

  using EvMeleeEnded = EvEntityMeleeAnimationEnded;

  // Standing still long enough that no recent motion is left.
  void stand() {
    move(0.0f, 0.0f, true);
    for (int i = 0; i < 16; ++i) animate();
  }

  const HumanoidParts& parts() { return h().parts; }

  void expectArms(FourCC expected) {
    for (const int part : {parts().legs, parts().larm, parts().tors, parts().rarm}) {
      EXPECT_EQ(animation(part), expected) << "part " << part;
    }
  }
};

TEST_F(HumanoidAnimation, StandingHoldsTheSidePoseStoppedAndTurnsWithTheBody) {
  expectArms(Code("side"));
  EXPECT_FALSE(partDriver(parts().legs).playing);
  EXPECT_FALSE(flipped(parts().legs));

  h().facingRight = 0;
  animate();
  for (const int part : {parts().legs, parts().larm, parts().tors, parts().rarm, parts().head, parts().rhan}) {
    EXPECT_TRUE(flipped(part)) << "part " << part;
  }
  EXPECT_TRUE(h().tweens[4].active);
  EXPECT_EQ(h().tweens[4].to.scale, sf::Vector2f(0.7f, 1.05f));
}

TEST_F(HumanoidAnimation, AJumpPlaysJumpThenTheApexThenTheFall) {
  move(0.0f, 8.0f, false);
  animate();
  EXPECT_FALSE(h().standing);
  expectArms(Code("jump"));
  EXPECT_TRUE(partDriver(parts().legs).playOnce);

  move(0.0f, 0.0f, false, false, true);
  animate();
  EXPECT_TRUE(h().atApex);
  expectArms(Code("jmpi"));

  move(0.0f, -5.0f, false);
  animate();
  expectArms(Code("jmpi"));  // not yet falling fast enough

  move(0.0f, -11.0f, false);
  animate();
  EXPECT_TRUE(h().falling);
  expectArms(Code("fall"));

  move(0.0f, 0.0f, true);
  animate();
  EXPECT_TRUE(h().standing);
  expectArms(Code("side"));
}

TEST_F(HumanoidAnimation, AnApexSurvivesALandingWithoutAFall) {
  move(0.0f, 8.0f, false);
  animate();
  move(0.0f, 0.0f, false, false, true);
  animate();
  move(0.0f, -5.0f, false);
  animate();
  move(0.0f, 0.0f, true);
  animate();
  ASSERT_TRUE(h().standing);

  move(0.0f, 8.0f, false);
  animate();
  expectArms(Code("jmpi"));
}

TEST_F(HumanoidAnimation, WalkingOffALedgeFallsAtOnce) {
  move(0.0f, -2.0f, false);
  animate();
  EXPECT_TRUE(h().falling);
  expectArms(Code("fall"));
}

TEST_F(HumanoidAnimation, WalkingRunsTheLegsAtTheRunRate) {
  struct Case {
    float speed;
    double legs;  // the legs' playback rate
  };
  // Floored at 0.5 x 0.5; 2.6 x 0.5 from a speed of 10 on.
  const std::vector<Case> cases = {{0.2f, 0.25}, {2.0f, 0.6}, {5.0f, 0.85}, {10.0f, 1.3}, {20.0f, 1.3}};

  move(cases[0].speed, 0.0f, true);
  animate();
  EXPECT_TRUE(h().walking);
  EXPECT_EQ(animation(parts().legs), Code("run_"));
  EXPECT_TRUE(partDriver(parts().legs).playing);
  expectArms(Code("run_"));
  EXPECT_TRUE(h().tweens[12].active);  // the hop at the start of walking

  for (const Case& c : cases) {
    move(c.speed, 0.0f, true);
    animate();
    EXPECT_NEAR(partDriver(parts().legs).speed, c.legs, 1e-6) << "speed " << c.speed;
  }

  // Running away from where the body faces plays the cycle backwards.
  h().moveFacingRight = 0;
  move(-5.0f, 0.0f, true);
  animate();
  EXPECT_NEAR(partDriver(parts().legs).speed, -0.85, 1e-6);
}

TEST_F(HumanoidAnimation, ArmsRunHeldWithAShield) {
  wearShield();
  move(5.0f, 0.0f, true);
  animate();
  EXPECT_EQ(animation(parts().legs), Code("run_"));
  for (const int part : {parts().larm, parts().tors, parts().rarm}) EXPECT_EQ(animation(part), Code("runa"));
}

TEST_F(HumanoidAnimation, ALadderPlaysLaddAndStepsEveryBlock) {
  h().acting = h().actionUse = h().usingUsable = true;
  move(0.0f, 1.0f, false, true);
  GetEntity(id).position = {384.5, 300.5};
  animate();
  EXPECT_TRUE(h().handsDisabled);
  // Getting on ends the action, without the end event.
  EXPECT_FALSE(h().acting || h().actionUse || h().usingUsable);
  EXPECT_TRUE(PostedEvents<EvMeleeEnded>(controller()).empty());
  for (const int part : {parts().legs, parts().larm, parts().tors, parts().rarm}) {
    EXPECT_EQ(animation(part), Code("ladd"));
    EXPECT_FALSE(partDriver(part).playing);
  }
  EXPECT_EQ(animation(parts().itml), Code("ladd"));
  EXPECT_TRUE(flipped(parts().itml));  // the other way round
  EXPECT_FALSE(flipped(parts().legs));

  const std::vector<std::pair<double, int>> steps = {{300.5, 0}, {301.5, 1}, {302.5, 0}, {303.2, 1}};
  for (const auto& [y, frame] : steps) {
    GetEntity(id).position.y = y;
    animate();
    EXPECT_EQ(frameOf(parts().legs), frame) << "y " << y;
    EXPECT_EQ(frameOf(parts().rarm), frame) << "y " << y;
  }

  move(0.0f, 0.0f, true, false);
  animate();
  EXPECT_FALSE(h().handsDisabled);
  expectArms(Code("side"));
}

TEST_F(HumanoidAnimation, AimedItemsAndTheUmbrellaHoldTheArmOut) {
  struct Case {
    const char* name;
    ItemType type;
    FourCC arm;        // in the stand pose
    FourCC runArms;    // torso and left arm while running
    double each;       // the arm's rotation a frame later (30: left alone)
    double swinging;   // the same while a swing is shown
  };
  // The aim point is up at 53.13 degrees from the shoulder.
  const Case cases[] = {
      {"item/bow", ItemType::Ranged, Code("e___"), Code("side"), 53.0, 30.0},
      {"item/umbrella", ItemType::Misc, Code("e___"), Code("side"), 0.0, 0.0},
      {"item/sword", ItemType::Melee, Code("side"), Code("run_"), 30.0, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemInfo info;
    info.id = GetResourceID(c.name);
    info.type = c.type;
    h().itemInfo = &info;
    h().wielding = true;
    h().swinging = false;
    h().aimTarget = GetEntity(id).position + sf::Vector2<double>(3.0, 0.5 * GetEntity(id).get<Renderable>().bodySize.y + 4.0);
    h().endedWithEvent = true;
    animate();
    EXPECT_EQ(animation(parts().rarm), c.arm);

    SetCompositePartRotation(id, parts().rarm, 30.0);
    animate();
    EXPECT_EQ(GetCompositePartRotation(id, parts().rarm), c.each);
    h().swinging = true;
    SetCompositePartRotation(id, parts().rarm, 30.0);
    animate();
    EXPECT_EQ(GetCompositePartRotation(id, parts().rarm), c.swinging);
    h().swinging = false;

    move(5.0f, 0.0f, true);
    animate();
    EXPECT_EQ(animation(parts().legs), Code("run_"));
    EXPECT_EQ(animation(parts().tors), c.runArms);
    EXPECT_EQ(animation(parts().larm), c.runArms);
    if (c.arm == Code("e___")) { EXPECT_EQ(animation(parts().rarm), Code("e___")); }
    stand();
    h().itemInfo = nullptr;
  }
}

TEST_F(HumanoidAnimation, AShieldedRunBouncesOnEachFootfall) {
  move(5.0f, 0.0f, true);
  animate();
  ASSERT_TRUE(h().walking);
  struct Case {
    const char* what;
    float speed;
    bool shield;
    int frame;
    bool frameChanged;
    bool hopRunning;
    bool bounce;
  };
  const Case cases[] = {
      {"a footfall", 5.0f, true, 1, true, false, true},
      {"the other footfall", 5.0f, true, 5, true, false, true},
      {"between footfalls", 5.0f, true, 2, true, false, false},
      {"the foot held down", 5.0f, true, 1, false, false, false},
      {"without a shield", 5.0f, false, 1, true, false, false},
      {"walking slowly", 2.0f, true, 1, true, false, false},
      {"the hop still running", 5.0f, true, 1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h().wornGroups[2].worn = c.shield;
    Tween& hop = h().tweens[12];
    hop = Tween();
    if (c.hopRunning) {
      hop.active = true;
      hop.to.position.y = 0.187;
      hop.duration = 0.154f;
    }
    move(c.speed, 0.0f, true);
    SpriteDriver& legs = partDriver(parts().legs);
    legs.frame = c.frame;
    legs.frameChanged = c.frameChanged;
    animate(0.0);
    if (c.bounce) {
      EXPECT_TRUE(hop.active);
      EXPECT_DOUBLE_EQ(hop.to.position.y, 0.17);
      EXPECT_FLOAT_EQ(hop.duration, 0.14f);
      EXPECT_TRUE(hop.pingPong);
    } else {
      EXPECT_EQ(hop.active, c.hopRunning);
      if (c.hopRunning) { EXPECT_DOUBLE_EQ(hop.to.position.y, 0.187); }
    }
  }
}

TEST_F(HumanoidAnimation, AShieldBlockPlaysBloc) {
  h().actionsBlocked = true;
  h().endedWithEvent = true;
  animate();
  EXPECT_FALSE(h().endedWithEvent);
  for (const int part : {parts().legs, parts().larm, parts().tors, parts().itml, parts().rarm}) {
    EXPECT_EQ(animation(part), Code("bloc")) << "part " << part;
  }
  EXPECT_EQ(animation(parts().hat), Code("side"));
}

TEST_F(HumanoidAnimation, TheSwingPoseRunsToItsEndAndAnnouncesIt) {
  Humanoid& o = h();
  o.acting = true;
  o.swingStyle = 1;
  o.swingTime[0] = 0.3f;
  o.windUpTime = 0.1f;
  o.recoveryTime = 0.1f;
  o.swingPoseRequested = true;
  animate();
  EXPECT_FALSE(o.swingPoseRequested);
  EXPECT_TRUE(o.swingPoseActive);
  EXPECT_TRUE(o.heavySwingPose);
  EXPECT_GE(o.swingTime[1], 0.3f * 0.9f + 0.2f - 1e-5f);
  EXPECT_LE(o.swingTime[1], 0.3f * 1.0501f + 0.2f);
  expectArms(Code("wack"));

  // While acting the swing runs on; the torso and left arm copy the arm.
  for (int i = 0; i < 6; ++i) animate();
  EXPECT_GT(frameOf(parts().rarm), 0);
  EXPECT_EQ(frameOf(parts().tors), frameOf(parts().rarm));
  EXPECT_EQ(frameOf(parts().larm), frameOf(parts().rarm));
  EXPECT_TRUE(PostedEvents<EvMeleeEnded>(controller()).empty());

  o.acting = false;
  int frames = 0;
  while (o.swingPoseActive && frames < 100) {
    animate();
    ++frames;
  }
  EXPECT_FALSE(o.swingPoseActive);
  const std::vector<EvMeleeEnded> ended = PostedEvents<EvMeleeEnded>(controller());
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].entity, id);
  expectArms(Code("side"));  // the pose is rebuilt
}

TEST_F(HumanoidAnimation, AThrustWithAShieldSwingsTheShieldArmOverhead) {
  wearShield();
  h().acting = true;
  h().swingStyle = 3;
  h().swingPoseRequested = true;
  animate();
  EXPECT_FALSE(h().heavySwingPose);
  EXPECT_EQ(animation(parts().rarm), Code("jab_"));
  EXPECT_EQ(animation(parts().tors), Code("jab_"));
  EXPECT_EQ(animation(parts().legs), Code("jab_"));
  EXPECT_EQ(animation(parts().larm), Code("wack"));
  EXPECT_FALSE(h().wornGroups[2].raised);  // lowered for the swing
}

TEST_F(HumanoidAnimation, SwingsTakeLongerUnderAFluid) {
  struct Case {
    bool submerged;
    int fluid;
    float factor;
  };
  for (const Case& c : std::vector<Case>{{false, 4, 1.0f}, {true, 4, 1.7f}, {true, 1, 1.4f}}) {
    h().headSubmerged = c.submerged;
    h().submergedFluid = static_cast<std::uint8_t>(c.fluid);
    h().swingTime[0] = 1.0f;
    h().acting = true;
    h().swingPoseRequested = true;
    animate();
    EXPECT_GE(h().swingTime[1], 0.9f * c.factor - 1e-5f) << c.fluid << " " << c.submerged;
    EXPECT_LE(h().swingTime[1], 1.0501f * c.factor) << c.fluid << " " << c.submerged;
  }
}

TEST_F(HumanoidAnimation, APausedFrameFollowsTheStateButAdvancesNothing) {
  h().swingStyle = 1;  // an overhead swing (the empty hand thrusts)
  h().acting = true;
  h().swingPoseRequested = true;
  h().facingRight = 0;
  h().lookDirection = 1.0f;
  animate(0.0);
  animate(0.0);
  EXPECT_TRUE(h().swingPoseActive);
  EXPECT_EQ(animation(parts().rarm), Code("wack"));
  EXPECT_TRUE(flipped(parts().rarm));
  EXPECT_EQ(h().swingAnimTime, 0.0);
  EXPECT_TRUE(h().tweens[4].active);
  EXPECT_EQ(h().tweens[4].progress, 0.0f);
  EXPECT_EQ(h().lookSmoothed, 0.0f);
}

TEST_F(HumanoidAnimation, BodyTweensCombineInSlotOrderAndStopWhenFinished) {
  Humanoid& o = h();
  o.scale = {1.2f, 0.8f};
  Tween& landing = o.tweens[1];
  landing.active = true;
  landing.to.scale = {1.3f, 0.7f};
  landing.duration = 0.2f;
  Tween& widen = o.tweens[9];
  widen.active = true;
  widen.to.scale = {1.1f, 0.9f};
  widen.duration = 0.2f;
  widen.pingPong = true;
  o.tweens[5].active = true;  // a shield bump without a shield

  Tween landingCopy = landing;
  Tween widenCopy = widen;
  const sf::Vector2f a = landingCopy.step(0.05).scale;
  const sf::Vector2f b = widenCopy.step(0.05).scale;
  animate(0.05);
  EXPECT_NEAR(renderable().scaleMultiplier.x, a.x * b.x * 1.2f * 1.05f, 1e-5);
  EXPECT_NEAR(renderable().scaleMultiplier.y, a.y * b.y * 0.8f * 1.05f, 1e-5);
  EXPECT_FALSE(o.tweens[5].active);

  for (int i = 0; i < 3; ++i) animate(0.05);
  EXPECT_FALSE(landing.active);
  EXPECT_FALSE(widen.active);
  animate(0.05);
  EXPECT_NEAR(renderable().scaleMultiplier.x, 1.2f * 1.05f, 1e-5);
}

TEST_F(HumanoidAnimation, TheOffsetTweenPullsTheBodyBackWithAnArc) {
  Tween& offset = h().tweens[11];
  offset.active = true;
  offset.from.position = offset.to.position = GetEntity(id).position + sf::Vector2<double>(1.0, 0.0);
  offset.duration = 0.2f;
  h().offsetTweenStarted = true;
  animate(0.05);
  EXPECT_NEAR(renderable().offset.x, 0.75, 1e-6);
  EXPECT_NEAR(renderable().offset.y, 0.5 * std::sin(0.25 * kPi), 1e-6);
}

TEST_F(HumanoidAnimation, TheWalkingHopLiftsTheBody) {
  move(5.0f, 0.0f, true);
  animate(0.0);
  ASSERT_TRUE(h().tweens[12].active);
  animate(0.077);  // half-way: the top of the hop
  EXPECT_NEAR(renderable().offset.y, 0.187, 1e-4);
}

TEST_F(HumanoidAnimation, UnderALowCeilingTheHeadDucks) {
  ASSERT_TRUE(h().headUnder);
  gCore->graphicsSettings.resolutionRestricted = true;  // no look or sway
  body().headContacts = 1;
  animate();
  EXPECT_EQ(animation(parts().head), Code("undr"));
  EXPECT_NEAR(partRenderable(parts().head).offset.x, 0.125, 1e-9);
  EXPECT_NEAR(partRenderable(parts().head).offset.y, -0.3125, 1e-9);

  wearHelmet();
  h().facingRight = 0;
  animate();
  EXPECT_NEAR(partRenderable(parts().head).offset.x, -0.125, 1e-9);
  EXPECT_NEAR(partRenderable(parts().head).offset.y, -0.4375, 1e-9);

  body().headContacts = 0;
  animate();
  EXPECT_EQ(animation(parts().head), Code("side"));
  EXPECT_NEAR(partRenderable(parts().head).offset.x, 0.0, 1e-9);
  EXPECT_NEAR(partRenderable(parts().head).offset.y, -0.0625, 1e-9);
}

TEST_F(HumanoidAnimation, TheHeadLooksAndTiltsByKind) {
  struct Case {
    float look;
    int kind;
    double degrees;
  };
  const double kind3 = std::trunc(h().phase * 30.0 - 15.0);
  const std::vector<Case> cases = {
      {0.4f, 0, 12.0}, {-0.4f, 0, -18.0}, {0.0f, 0, 0.0}, {0.0f, 2, -5.0}, {0.0f, 3, kind3}};
  for (const Case& c : cases) {
    h().lookSmoothed = c.look;
    h().lookDirection = c.look;
    h().hurtVoice = c.kind;
    animate();
    EXPECT_NEAR(partRenderable(parts().head).rotation, c.degrees, 1e-5) << c.look << " kind " << c.kind;
    EXPECT_EQ(h().lookDirection, 0.0f);
  }
  // Kind 2 carries its head lower.
  EXPECT_NEAR(partRenderable(parts().head).offset.y, -0.0625, 1e-9);
  h().hurtVoice = 2;
  animate();
  EXPECT_NEAR(partRenderable(parts().head).offset.y, -0.125, 1e-9);

  // The look follows at 8 per second, and not at all at another resolution scale.
  h().hurtVoice = 0;
  h().lookSmoothed = 0.0f;
  h().lookDirection = 1.0f;
  animate(0.05);
  EXPECT_NEAR(h().lookSmoothed, 0.4f, 1e-6);
  gCore->graphicsSettings.resolutionScale = 2;
  h().lookDirection = 1.0f;
  animate(0.05);
  EXPECT_EQ(partRenderable(parts().head).rotation, 0.0);
}

TEST_F(HumanoidAnimation, TheTorsoSitsLowerOnLargeAndBulkyBodies) {
  struct Case {
    bool large;
    bool bulky;
    double y;
  };
  wearArmour(false);
  for (const Case& c :
       std::vector<Case>{{false, false, 0.0}, {false, true, -0.0625}, {true, false, -0.75}, {true, true, -0.5625}}) {
    h().large = c.large;
    h().armourBulky = c.bulky;
    animate();
    EXPECT_NEAR(partRenderable(parts().tors).offset.y, c.y, 1e-9) << c.large << " " << c.bulky;
  }
}

TEST_F(HumanoidAnimation, PartScalesFollowWieldingAndBulkyArmour) {
  h().wielding = true;
  animate();
  EXPECT_EQ(partRenderable(parts().rhan).scaleMultiplier, sf::Vector2f(2.0f, 2.0f));
  EXPECT_EQ(partRenderable(parts().tors).scaleMultiplier, sf::Vector2f(1.0f, 1.0f));

  wearArmour(true);
  animate();
  EXPECT_EQ(partRenderable(parts().rhan).scaleMultiplier, sf::Vector2f(1.0f, 1.0f));
  EXPECT_EQ(partRenderable(parts().tors).scaleMultiplier, sf::Vector2f(1.05f, 1.05f));
  EXPECT_EQ(partRenderable(parts().legs).scaleMultiplier, sf::Vector2f(1.05f, 1.05f));
}

TEST_F(HumanoidAnimation, TheBodyStretchesWithItsFallingSpeed) {
  move(0.0f, -8.0f, false);
  body().airTime = 0.5;
  animate();
  const float s = 0.5f * 0.1f;
  EXPECT_NEAR(renderable().scaleMultiplier.x, (1.0f - s) * 1.05f, 1e-6);
  EXPECT_NEAR(renderable().scaleMultiplier.y, (1.0f + s) * 1.05f, 1e-6);

  move(0.0f, -40.0f, false);  // at most 10%
  animate();
  EXPECT_NEAR(renderable().scaleMultiplier.y, 1.1f * 1.05f, 1e-6);
}

}  // namespace
}  // namespace tq::test
