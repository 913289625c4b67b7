// The attachment poses: swing frames, the shield's raise and lower, the head
// scale, the armour, shield and ladder attachments and the ragdoll's pieces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "controllers/support/humanoidanimation_world.h"
#include "renderer/sprite_fixtures.h"
#include "tq/component/decoration.h"
#include "tq/component/humanoid.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/gameseed.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

constexpr double kPosePi = 3.14159265358979323846;

// Settled in the stand pose: on the ground, off the ladder.
class HumanoidPoses : public HumanoidAnimationTest {
 protected:
  void SetUp() override {
    HumanoidAnimationTest::SetUp();
    move(0.0f, 0.0f, true);
    animate();
  }
};

TEST_F(HumanoidPoses, SwingFramesFollowTheSwingsPhases) {
  struct Case {
    double a, T, W, R;
    int frame;
  };
  const std::vector<Case> cases = {
      {0.0, 1.0, 0.2, 0.2, 0},     // wind-up start
      {0.1, 1.0, 0.2, 0.2, 2},     // wind-up, 8a / W capped at 1
      {0.2, 1.0, 0.2, 0.2, 2},     // the middle phase starts at frame 2 after a wind-up
      {0.0, 1.0, 0.0, 0.2, 0},     // and at frame 0 without one
      {0.5, 1.0, 0.0, 0.2, 3},     // 0.5 / 0.8 x 6
      {0.85, 1.0, 0.2, 0.2, 6},    // recovery
      {1.0, 1.0, 0.2, 0.2, 7},     // its end
      {1.0, 1.0, 0.0, 0.0, 7},     // without recovery the middle phase reaches 7
      {1.4, 1.0, 0.0, 0.0, 7},     // and stays there past the end
      {0.25, 0.75, 0.25, 0.5, 6},  // a middle phase without length is at its end
  };
  for (const Case& c : cases) {
    Humanoid& o = h();
    o.swingAnimTime = c.a;
    o.swingTime[1] = static_cast<float>(c.T);
    o.windUpTime = static_cast<float>(c.W);
    o.recoveryTime = static_cast<float>(c.R);
    double head = 0.0;
    double torso = 0.0;
    controller().chooseSwingFrame(o, head, torso, false);
    EXPECT_EQ(frameOf(o.parts.rarm), c.frame) << "a " << c.a << " T " << c.T << " W " << c.W << " R " << c.R;
    for (const int part : {o.parts.larm, o.parts.tors, o.parts.legs}) EXPECT_EQ(frameOf(part), c.frame);
    EXPECT_EQ(head, 0.0);
    EXPECT_EQ(torso, 0.0);
  }
}

TEST_F(HumanoidPoses, HeavySwingsTiltTheHeadAndTorso) {
  struct Case {
    double a;
    bool heavy;
    double head, torso;
  };
  // T 1, W 0.3, R 0.3: the middle phase from 0.3 to 0.7, frame 4 from 0.45 on.
  const std::vector<Case> cases = {
      {0.1, true, 2.0, 8.0},    {0.1, false, 0.0, 4.0},  {0.35, true, 2.0, 8.0},   {0.35, false, 0.0, 4.0},
      {0.6, true, -15.0, -8.0}, {0.6, false, 0.0, -4.0}, {0.9, true, -15.0, -8.0}, {0.9, false, 0.0, -4.0},
  };
  for (const Case& c : cases) {
    Humanoid& o = h();
    o.heavySwingPose = true;
    o.heavySwing = c.heavy;
    o.swingAnimTime = c.a;
    o.swingTime[1] = 1.0f;
    o.windUpTime = 0.3f;
    o.recoveryTime = 0.3f;
    double head = 0.0;
    double torso = 0.0;
    controller().chooseSwingFrame(o, head, torso, false);
    EXPECT_EQ(head, c.head) << "a " << c.a << " heavy " << c.heavy;
    EXPECT_EQ(torso, c.torso) << "a " << c.a << " heavy " << c.heavy;
  }
}

TEST_F(HumanoidPoses, SwingFramesLeaveTheLadderAndWalkingPartsAlone) {
  Humanoid& o = h();
  o.swingAnimTime = 0.5;
  o.swingTime[1] = 1.0f;
  o.windUpTime = 0.0f;
  o.recoveryTime = 0.2f;
  o.handsDisabled = true;
  double head = 0.0;
  double torso = 0.0;
  controller().chooseSwingFrame(o, head, torso, true);
  EXPECT_EQ(frameOf(o.parts.rarm), 3);
  for (const int part : {o.parts.larm, o.parts.tors, o.parts.legs}) EXPECT_EQ(frameOf(part), 0);

  o.handsDisabled = false;
  o.walking = true;
  controller().chooseSwingFrame(o, head, torso, false);
  EXPECT_EQ(frameOf(o.parts.tors), 3);
  EXPECT_EQ(frameOf(o.parts.legs), 0);
}

TEST_F(HumanoidPoses, RaisingARaisedShieldOrLoweringALoweredOneChangesNothing) {
  Humanoid& o = h();
  controller().setShieldRaised(o, false);  // no shield: nothing
  EXPECT_EQ(o.shieldLowered, 1);
  o.shieldLowered = 0;
  controller().setShieldRaised(o, false);
  EXPECT_EQ(o.shieldLowered, 0);

  const EntityID shield = wearShield();
  const int depth = renderable().depth;
  Renderable& r = GetEntity(shield).get<Renderable>();
  controller().setShieldRaised(o, true);  // already raised
  EXPECT_EQ(r.depth, Renderable().depth);
  EXPECT_EQ(o.shieldLowered, 0);

  controller().setShieldRaised(o, false);
  EXPECT_FALSE(o.wornGroups[2].raised);
  EXPECT_EQ(o.shieldLowered, 1);
  EXPECT_EQ(r.depth, depth + 35);
  EXPECT_EQ(r.offset.y, -0.5);
  EXPECT_EQ(r.scale, sf::Vector2f(0.85f, 0.85f));
  EXPECT_FALSE(body().shieldEnabled);

  r.depth = 7;
  controller().setShieldRaised(o, false);
  EXPECT_EQ(r.depth, 7);

  controller().setShieldRaised(o, true);
  EXPECT_TRUE(o.wornGroups[2].raised);
  EXPECT_EQ(o.shieldLowered, 0);
  EXPECT_EQ(r.depth, depth + 35);
  EXPECT_EQ(r.offset.y, 0.0);
  EXPECT_EQ(r.scale, sf::Vector2f(1.0f, 1.0f));
  EXPECT_TRUE(body().shieldEnabled);

  r.offset.y = 3.0;
  controller().setShieldRaised(o, true);
  EXPECT_EQ(r.offset.y, 3.0);
}

TEST_F(HumanoidPoses, TheHeadScaleFollowsTheBigHeadsModifierAndTheHelmet) {
  struct Case {
    std::vector<std::uint8_t> modifiers;
    float scale;
  };
  // The seed's list ends at its first 0.
  const std::vector<Case> cases = {{{}, 1.0f}, {{1}, 1.5f}, {{2, 3, 1}, 1.5f}, {{2, 0, 1}, 1.0f}};
  static GameSeed seed;
  SetGameSeedSourceForTests([] { return seed; });
  for (const Case& c : cases) {
    seed = GameSeed{};
    std::copy(c.modifiers.begin(), c.modifiers.end(), seed.modifiers);
    controller().updateHeadScale(h());
    EXPECT_EQ(partRenderable(h().parts.head).scaleMultiplier, sf::Vector2f(c.scale, c.scale)) << c.modifiers.size();
  }

  // The body factors and the helmet's factors multiply in; the helmet turns with the body.
  seed = GameSeed{};
  seed.addModifier(1);
  h().sizeFactors = {1.2f, 1.1f};
  const EntityID helmet = wearHelmet();
  h().wornGroups[0].headScale = {0.9f, 0.8f};
  h().facingRight = 0;
  controller().updateHeadScale(h());
  SetGameSeedSourceForTests(nullptr);
  const Renderable& head = partRenderable(h().parts.head);
  EXPECT_NEAR(head.scaleMultiplier.x, 1.5f * 1.2f * 0.9f, 1e-6);
  EXPECT_NEAR(head.scaleMultiplier.y, 1.5f * 1.1f * 0.8f, 1e-6);
  EXPECT_LT(GetEntity(helmet).get<Renderable>().scale.x, 0.0f);
  EXPECT_LT(GetEntity(h().wornGroups[0].backId).get<Renderable>().scale.x, 0.0f);
}

TEST_F(HumanoidPoses, TheShieldFollowsTheLeftHandsMirroring) {
  const EntityID shield = wearShield();
  Renderable& r = GetEntity(shield).get<Renderable>();
  r.scale = {0.85f, 0.85f};
  SetCompositePartFlipped(id, h().parts.itml, true);
  controller().followShieldAttachment(h());
  EXPECT_EQ(r.scale, sf::Vector2f(-0.85f, 0.85f));
  SetCompositePartFlipped(id, h().parts.itml, false);
  controller().followShieldAttachment(h());
  EXPECT_EQ(r.scale, sf::Vector2f(0.85f, 0.85f));

  h().wornGroups[2].worn = false;
  SetCompositePartFlipped(id, h().parts.itml, true);
  controller().followShieldAttachment(h());
  EXPECT_EQ(r.scale.x, 0.85f);
}

TEST_F(HumanoidPoses, ArmourPiecesFollowTheTorsoAndTheFacing) {
  wearArmour(true);
  Humanoid& o = h();
  const WornItem& armour = o.wornGroups[1];
  Renderable& chest = GetEntity(armour.chestId).get<Renderable>();
  Renderable& shoulder = GetEntity(armour.shoulderIds[0]).get<Renderable>();
  Decoration& pouch = GetEntity(armour.decorationId).get<Decoration>();
  Decoration& front = GetEntity(armour.chestDecorationId).get<Decoration>();

  // Facing left in the side pose: the chest turns with the body, the
  // shoulders are drawn the other way round.
  o.facingRight = o.moveFacingRight = 0;
  SetCompositePartAnimation(id, o.parts.tors, Code("side"));
  controller().poseArmourAttachments(o);
  EXPECT_LT(chest.scale.x, 0.0f);
  EXPECT_GT(shoulder.scale.x, 0.0f);

  // A swing mirrors the chest by the torso instead; on a ladder the
  // shoulders turn with the body.
  SetCompositePartAnimation(id, o.parts.tors, Code("wack"));
  SetCompositePartFlipped(id, o.parts.tors, false);
  controller().poseArmourAttachments(o);
  EXPECT_GT(chest.scale.x, 0.0f);
  SetCompositePartAnimation(id, o.parts.tors, Code("ladd"));
  controller().poseArmourAttachments(o);
  EXPECT_LT(chest.scale.x, 0.0f);
  EXPECT_LT(shoulder.scale.x, 0.0f);

  struct Case {
    bool walking, standing;
    unsigned move;
    sf::Vector2<double> pouch, front;
  };
  const std::vector<Case> cases = {
      {true, true, 0, {-0.06, 0.25}, {0.08, 0.0}},   // walking ahead
      {true, true, 1, {-0.3, 0.25}, {0.0, 0.0}},     // walking backwards
      {false, true, 0, {-0.3, 0.25}, {0.0, 0.0}},    // standing
      {false, false, 0, {-0.3, 0.25}, {0.08, 0.0}},  // in the air
  };
  for (const Case& c : cases) {
    o.walking = c.walking;
    o.standing = c.standing;
    o.moveFacingRight = c.move;
    controller().poseArmourAttachments(o);
    EXPECT_EQ(pouch.mOffset, c.pouch) << c.walking << c.standing << c.move;
    EXPECT_EQ(front.mOffset, c.front) << c.walking << c.standing << c.move;
  }
  o.armourBulky = false;
  o.walking = o.standing = true;
  o.moveFacingRight = 0;
  controller().poseArmourAttachments(o);
  EXPECT_EQ(front.mOffset, sf::Vector2<double>(0.0, 0.0));
}

TEST_F(HumanoidPoses, ArmourPiecesAndTheCapePlayWhatTheBodyPlays) {
  ResetHumanoidTimersForTests();
  wearArmour(false);
  Humanoid& o = h();
  WornItem& armour = o.wornGroups[1];
  armour.leftArmId = makePiece("sprite/test/larm");
  armour.rightArmId = makePiece("sprite/test/rarm");
  armour.legsId = makePiece("sprite/test/legs");
  gCore->spriteSystem->update(2, 0.0);  // sets the new pieces' sprites up
  // The cape's frames are a tenth of a second each, eight to a loop.
  controller().mClock = 1.25;
  const int capeFrame = 4;
  SetCompositePartAnimation(id, o.parts.legs, Code("run_"));
  SetCompositePartFrame(id, o.parts.legs, 5);
  SetCompositePartAnimation(id, o.parts.larm, Code("jab_"));
  SetCompositePartFrame(id, o.parts.larm, 2);
  SetCompositePartAnimation(id, o.parts.rarm, Code("wack"));
  SetCompositePartFrame(id, o.parts.rarm, 6);

  struct Case {
    const char* torso;  // played at frame 3
    const char* chest;
    int chestFrame;
    const char* cape;
    int capeFrame;
    const char* medal;  // null: left as it was
  };
  const Case cases[] = {
      {"side", "side", 0, "side", capeFrame, "side"},  {"bloc", "side", 0, "side", capeFrame, "side"},
      {"wack", "wack", 3, "wack", 3, "side"},          {"jab_", "jab_", 3, "jab_", 3, "side"},
      {"run_", "run_", 5, "run_", capeFrame, "run_"},  {"runa", "runa", 5, "run_", capeFrame, "run_"},
      {"jump", "jump", 5, "jump", capeFrame, "side"},  {"fall", "fall", 5, "fall", capeFrame, "side"},
      {"jmpi", "jmpi", 5, "jmpi", capeFrame, "side"},  {"ladd", "ladd", 3, "side", capeFrame, nullptr},
  };
  auto driverOf = [](EntityID piece) -> SpriteDriver& { return GetEntity(piece).get<SpriteDriver>(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.torso);
    for (const EntityID piece : {armour.chestId, armour.capeId, armour.capeMedalId}) {
      SetSpriteAnimation(driverOf(piece), false, Code("atch"));
    }
    SetCompositePartAnimation(id, o.parts.tors, FourCC(c.torso));
    SetCompositePartFrame(id, o.parts.tors, 3);
    controller().poseArmourAttachments(o);
    EXPECT_EQ(driverOf(armour.chestId).animation, FourCC(c.chest));
    EXPECT_EQ(driverOf(armour.chestId).frame, c.chestFrame);
    EXPECT_EQ(driverOf(armour.capeId).animation, FourCC(c.cape));
    EXPECT_EQ(driverOf(armour.capeId).frame, c.capeFrame);
    EXPECT_EQ(driverOf(armour.capeMedalId).animation, FourCC(c.medal == nullptr ? "atch" : c.medal));
    // The arm and legs pieces copy their parts whatever the torso plays.
    EXPECT_EQ(driverOf(armour.leftArmId).animation, Code("jab_"));
    EXPECT_EQ(driverOf(armour.leftArmId).frame, 2);
    EXPECT_EQ(driverOf(armour.rightArmId).animation, Code("wack"));
    EXPECT_EQ(driverOf(armour.rightArmId).frame, 6);
    EXPECT_EQ(driverOf(armour.legsId).animation, Code("run_"));
    EXPECT_EQ(driverOf(armour.legsId).frame, 5);
  }

  // On a ladder the cape keeps what it plays, mirrored by the legs.
  SpriteDriver& cape = driverOf(armour.capeId);
  SetSpriteAnimation(cape, true, Code("lads"));
  SetSpriteFrame(cape, 2);
  o.handsDisabled = true;
  SetCompositePartAnimation(id, o.parts.tors, Code("run_"));
  SetCompositePartFlipped(id, o.parts.legs, true);
  controller().poseArmourAttachments(o);
  EXPECT_EQ(cape.animation, Code("lads"));
  EXPECT_EQ(cape.frame, 2);
  EXPECT_LT(GetEntity(armour.capeId).get<Renderable>().scale.x, 0.0f);
}

TEST_F(HumanoidPoses, TheLadderSwapMovesTheShieldAndCapeAndHidesTheFront) {
  wearArmour(false);
  const EntityID shield = wearShield();
  Humanoid& o = h();
  const int depth = renderable().depth;
  const WornItem& armour = o.wornGroups[1];
  Renderable& s = GetEntity(shield).get<Renderable>();

  o.handsDisabled = true;
  controller().swapLadderAttachments(o);
  EXPECT_EQ(s.depth, depth + 51);
  EXPECT_EQ(o.shieldLowered, 1);
  EXPECT_FALSE(body().shieldEnabled);
  EXPECT_EQ(GetEntity(armour.capeId).get<Renderable>().depth, depth + 27);
  EXPECT_EQ(GetEntity(armour.backDecorationId).get<Renderable>().depth, depth + 50);
  EXPECT_FALSE(GetEntity(armour.capeMedalId).get<Renderable>().show);
  EXPECT_FALSE(GetEntity(armour.chestDecorationId).get<Renderable>().show);

  o.handsDisabled = false;
  s.show = false;
  controller().swapLadderAttachments(o);
  EXPECT_TRUE(s.show);
  EXPECT_EQ(GetEntity(armour.capeId).get<Renderable>().depth, depth - 1);
  EXPECT_EQ(GetEntity(armour.backDecorationId).get<Renderable>().depth, depth - 50);
  EXPECT_TRUE(GetEntity(armour.capeMedalId).get<Renderable>().show);
  EXPECT_TRUE(GetEntity(armour.chestDecorationId).get<Renderable>().show);
}

TEST_F(HumanoidPoses, HelmetAttachmentsTakeTheGivenPose) {
  TweenState pose;
  pose.position = {0.25, -0.5};
  pose.rotation = 12.0;
  pose.scale = {-1.0f, 1.0f};
  controller().poseHelmetAttachments(h(), pose);  // no helmet: nothing to pose
  const EntityID helmet = wearHelmet();
  controller().poseHelmetAttachments(h(), pose);
  for (const EntityID piece : {helmet, h().wornGroups[0].backId}) {
    const Renderable& r = GetEntity(piece).get<Renderable>();
    EXPECT_EQ(r.offset, pose.position);
    EXPECT_EQ(r.rotation, 12.0);
    EXPECT_EQ(r.scale, pose.scale);
  }
}

TEST_F(HumanoidPoses, TheRagdollsPiecesMoveTheirEntities) {
  Humanoid& o = h();
  const EntityID head = GetCompositePartEntity(id, o.parts.head);
  const EntityID legs = GetCompositePartEntity(id, o.parts.legs);
  o.bodyState.headEntity = head;
  o.bodyState.bodyEntity = legs;
  o.bodyState.head.position = {384.5, 302.0};
  o.bodyState.head.scale = {-1.0f, 1.0f};
  o.bodyState.body.position = {384.5, 300.5};
  o.scale = {1.2f, 0.8f};

  // Without an active ragdoll nothing moves.
  const sf::Vector2<double> before = GetEntity(head).position;
  controller().syncRagdollPose(o);
  EXPECT_EQ(GetEntity(head).position, before);

  ActivateRagdoll(id);
  Physics& physics = body();
  ASSERT_TRUE(physics.ragdollActive);
  physics.ragdoll[0].renderPosition = {390.0, 310.0};
  physics.ragdoll[0].renderAngle = static_cast<float>(kPosePi / 2.0);
  physics.ragdoll[2].renderPosition = {389.0, 309.0};
  physics.ragdoll[2].renderAngle = 0.0f;
  partRenderable(o.parts.legs).scaleMultiplier = {1.0f, 1.0f};
  controller().syncRagdollPose(o);

  EXPECT_EQ(o.bodyState.head.position, sf::Vector2<double>(390.0, 310.0));
  EXPECT_NEAR(o.bodyState.head.rotation, -90.0, 1e-4);  // the slot is mirrored
  EXPECT_EQ(GetEntity(head).position, sf::Vector2<double>(390.0, 310.0));
  EXPECT_EQ(o.bodyState.body.position, sf::Vector2<double>(389.0, 309.0));
  EXPECT_EQ(GetEntity(legs).position, sf::Vector2<double>(389.0, 309.0));
  EXPECT_NEAR(partRenderable(o.parts.legs).scaleMultiplier.x, 1.2f * 1.05f, 1e-6);
  EXPECT_NEAR(partRenderable(o.parts.legs).scaleMultiplier.y, 0.8f * 1.05f, 1e-6);
}

// A cape whose poses have no frames or no frame time.
class HumanoidCapePoses : public HumanoidAnimationTest {
 protected:
  void SetUp() override {
    std::vector<SpriteDbFile::Frame> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(Frame(static_cast<std::int16_t>(8 * i), 0, 8, 8, 4, 8));
    extraMaps.push_back(Map("sprite/test/still_cape", {Mode("side", frames, 0), Mode("run_", {}, 10)}));
    HumanoidAnimationTest::SetUp();
    ResetHumanoidTimersForTests();
  }
  void TearDown() override {
    ResetHumanoidTimersForTests();
    HumanoidAnimationTest::TearDown();
  }
};

TEST_F(HumanoidCapePoses, ACapeWithoutFrameTimeOrFramesStaysOnItsFirstFrame) {
  wearArmour(false);
  Humanoid& o = h();
  const EntityID cape = makePiece("sprite/test/still_cape");
  o.wornGroups[1].capeId = cape;
  controller().mClock = 12.34;
  for (const char* torso : {"side", "run_"}) {
    SetCompositePartAnimation(id, o.parts.tors, Code(torso));
    controller().poseArmourAttachments(o);
    EXPECT_EQ(GetEntity(cape).get<SpriteDriver>().frame, 0) << torso;
  }
}

}  // namespace
}  // namespace tq::test
