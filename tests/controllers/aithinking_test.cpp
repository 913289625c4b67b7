// The AI's per-frame decision: the hand-over of the attitude behaviours'
// buttons, the friendly behaviour (pause, flight, noticing, stuck hops,
// ledges, looking around, chatter, strolls), the jump calibration mode and
// the reactions. think is called directly, with the physics probes and the
// humanoid's pose flags scripted where that shows the case.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controllers/support/ai_world.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gameerror.h"
#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/mob.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/names/dialogue.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/audio/soundmanager.h"

namespace tq::test {
namespace {

constexpr int kStretchSlot = 7;  // the humanoid's stretch tween
constexpr int kSpeechPopup = 2;
constexpr int kReactionPopup = 3;

class AIThinkingTest : public AIWorldTest {
 protected:
  void SetUp() override {
    AIWorldTest::SetUp();
    ResetJumpCalibrationForTests();
    if (gCore->renderer == nullptr) {
      renderer = std::make_unique<Renderer>();
      gCore->renderer = renderer.get();
    }
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
  }
  void TearDown() override {
    SetSoundHookForTests({});
    ResetJumpCalibrationForTests();
    if (renderer != nullptr && gCore != nullptr) gCore->renderer = nullptr;
    AIWorldTest::TearDown();
    renderer.reset();
  }

  // A built AI on the floor, standing still, its timers far off so that only
  // what a test sets up happens.
  EntityID makeIdleAI(sf::Vector2<double> feet, bool friendly) {
    const EntityID id = makeAI(feet, [&](AIControl& c) { c.friendly = friendly; }).id;
    buildBodies();
    AIControl& c = control(id);
    c.idleTimer = 100.0f;
    c.chatterTimer = 100.0f;
    c.edgeCheckTimer = 100.0f;
    c.sampleTimer = 100.0f;
    Physics& physics = GetEntity(id).get<Physics>();
    physics.onGround = true;
    physics.leftEdgeContacts = 1;
    physics.rightEdgeContacts = 1;
    Humanoid& h = humanoid(id);
    h.walking = false;
    h.standing = true;
    SetHumanoidLeftPressed(id, false);
    SetHumanoidRightPressed(id, false);
    clearPopups();
    return id;
  }

  AIControl& control(EntityID id) { return GetEntity(id).get<AIControl>(); }
  Humanoid& humanoid(EntityID id) { return GetEntity(id).get<Humanoid>(); }
  void think(EntityID id, double dt = kFrame) { ai().think(GetEntity(id), control(id), dt); }

  void showPlayer(sf::Vector2<double> at, bool unseen = false) {
    if (player == InvalidID) makePlayer(at);
    GetEntity(player).position = at;
    GetEntity(player).get<Effectable>().spawning = unseen;
    ai().mPlayerPresent = true;
    ai().mPlayerPosition = at;
    // Shown there at once: no earlier trail for the AIs' lag to read.
    ai().mPlayerTrailCount = 0;
    ai().mPlayerTrailStart = 0;
  }

  // The texts of active popups of a kind, owned by the entity.
  std::vector<std::string> popups(EntityID owner, int kind) {
    std::vector<std::string> texts;
    for (const auto& popup : gCore->renderer->mTextPopups) {
      if (popup.active && popup.owner == owner && popup.kind == kind) texts.emplace_back(popup.text.view());
    }
    return texts;
  }
  void clearPopups() {
    for (auto& popup : gCore->renderer->mTextPopups) popup.active = false;
  }

  std::unique_ptr<Renderer> renderer;
  std::vector<int> sounds;
};

// The idle line an AI with this seed says as its (count + 1)-th, made the
// way the game makes it (line id: the (count mod 10 + 1)-th draw).
std::string IdleLine(int seed, int count, int kind) {
  Random rng(static_cast<std::uint32_t>(seed));
  int id = 0;
  for (int k = 0; k <= count % 10; ++k) id = rng.uniformInt(1, 2147483647);
  return GenerateDialogue(rng, kind, id).text;
}

// ---- dispatch ----

TEST_F(AIThinkingTest, DeadHumanoidIsNotThoughtAbout) {
  const EntityID id = makeIdleAI({384.5, 300.0}, false);
  AIControl& c = control(id);
  c.aiAttitude = static_cast<AIAttitude>(2);
  c.pressLeft = true;
  c.wieldChanged = true;
  c.landed = true;
  humanoid(id).dead = true;
  think(id);
  EXPECT_FALSE(humanoid(id).leftPressed);
  EXPECT_TRUE(control(id).wieldChanged);
  EXPECT_TRUE(control(id).landed);
}

TEST_F(AIThinkingTest, ModeZeroHandsTheButtonsOverAndRunsOneRequest) {
  const EntityID id = makeIdleAI({384.5, 300.0}, false);
  AIControl& c = control(id);
  c.aiAttitude = static_cast<AIAttitude>(2);  // no behaviour: the buttons stay as set
  c.pressLeft = true;
  c.pressDown = true;
  c.moveSpeed = 0.6;
  c.landed = true;
  c.disturbed = true;
  c.wieldChanged = true;
  think(id);
  const Humanoid& h = humanoid(id);
  EXPECT_TRUE(h.leftPressed);
  EXPECT_FALSE(h.rightPressed);
  EXPECT_TRUE(h.jumpPressed) << "down also holds jump";
  EXPECT_TRUE(h.downPressed);
  EXPECT_DOUBLE_EQ(h.moveSpeed, 0.6);
  EXPECT_DOUBLE_EQ(h.jumpStrength, 1.0);
  EXPECT_TRUE(control(id).pressLeft && control(id).pressDown) << "its own buttons are kept";
  EXPECT_FALSE(control(id).landed);
  EXPECT_FALSE(control(id).disturbed);
  EXPECT_FALSE(control(id).wieldChanged);

  control(id).pressDown = false;
  control(id).pressJump = true;
  think(id);
  EXPECT_TRUE(humanoid(id).jumpPressed);
  EXPECT_FALSE(humanoid(id).downPressed);

  // A request starts once; without one, a running action is stopped.
  control(id).requestAction = true;
  control(id).requestAttack = true;
  think(id);
  EXPECT_TRUE(humanoid(id).acting);
  EXPECT_FALSE(humanoid(id).actionAttack) << "the action request goes first";
  EXPECT_FALSE(control(id).requestAction);
  EXPECT_TRUE(control(id).requestAttack);
  think(id);
  EXPECT_FALSE(control(id).requestAttack);
  think(id);
  EXPECT_FALSE(humanoid(id).acting);
  control(id).requestAttack = true;
  think(id);
  EXPECT_TRUE(humanoid(id).acting);
  EXPECT_TRUE(humanoid(id).actionAttack);
}

TEST_F(AIThinkingTest, CalibrationModeHandsOverFullSpeedAndNoDown) {
  const EntityID id = makeIdleAI({384.5, 300.0}, false);
  control(id).aiMode = 3;
  control(id).moveSpeed = 0.3;
  control(id).landed = true;
  SetHumanoidDownPressed(id, true);
  gCore->physicsSystem->mSteppedThisFrame = true;
  think(id, 0.1);
  think(id, 0.005);  // the first jump starts
  const Humanoid& h = humanoid(id);
  EXPECT_DOUBLE_EQ(h.moveSpeed, 1.0);
  EXPECT_TRUE(h.jumpPressed);
  EXPECT_TRUE(h.rightPressed);
  EXPECT_TRUE(h.downPressed) << "down is not handed over in this mode";
  EXPECT_FALSE(control(id).landed);
}

TEST_F(AIThinkingTest, ThinkingNeedsPhysicsAndSkipsNonHumanoids) {
  const EntityID id = makeIdleAI({384.5, 300.0}, false);
  GetEntity(id).remove<Physics>();
  EXPECT_THROW(think(id), GameError);

  Entity& bare = makeEntity("animal", {300.5, 300.0});
  AIControl c;
  EXPECT_NO_THROW(ai().think(bare, c, kFrame));
}

// ---- friendly behaviour ----

TEST_F(AIThinkingTest, HitFriendlyStandsForAMomentThenDecidesAtOnce) {
  const EntityID id = makeIdleAI({384.5, 300.0}, true);
  control(id).paused = true;
  control(id).pauseTimer = 0.4f;
  control(id).idleTimer = 5.0f;
  think(id, 0.15);
  think(id, 0.15);
  EXPECT_TRUE(control(id).paused);
  EXPECT_GT(control(id).idleTimer, 4.0f) << "no stroll decision while paused";
  think(id, 0.15);
  EXPECT_FALSE(control(id).paused);
  EXPECT_FALSE(control(id).jumpHeld);
  // The stroll decision ran in the same think and drew a new idle time.
  EXPECT_GE(control(id).idleTimer, 0.5f);
  EXPECT_LE(control(id).idleTimer, 1.0f);
  EXPECT_FLOAT_EQ(control(id).edgeCheckTimer, 0.05f) << "the ledge check ran too";
}

TEST_F(AIThinkingTest, FleeingHopsAgainAfterEachLanding) {
  const EntityID id = makeIdleAI({384.5, 300.0}, true);
  AIControl& c = control(id);
  c.fleeing = true;
  c.fleeTimer = 2.5f;
  c.idleTimer = -1.0f;
  humanoid(id).facingRight = 0;
  std::vector<bool> jump;
  for (int i = 0; i < 4; ++i) {
    if (i == 2) control(id).landed = true;
    think(id, 0.01);
    jump.push_back(humanoid(id).jumpPressed);
    if (i == 0) {
      EXPECT_DOUBLE_EQ(humanoid(id).jumpStrength, 0.75);
      EXPECT_TRUE(humanoid(id).leftPressed) << "runs the way it faces";
      EXPECT_FALSE(humanoid(id).rightPressed);
      EXPECT_DOUBLE_EQ(humanoid(id).moveSpeed, 0.75);
      EXPECT_GE(control(id).idleTimer, 0.2f);
      EXPECT_LE(control(id).idleTimer, 0.7f);
      EXPECT_DOUBLE_EQ(std::abs(humanoid(id).aimTarget.x - 384.5), 100.0);
    }
  }
  EXPECT_EQ(jump, (std::vector<bool>{false, true, false, true}));
  EXPECT_FALSE(control(id).landed);
  // A landing before its hop has started is kept for the hop's end.
  control(id).jumpHeld = false;
  control(id).landed = true;
  think(id, 0.01);
  EXPECT_TRUE(control(id).landed);
  EXPECT_FALSE(humanoid(id).jumpPressed);

  humanoid(id).tweens[kStretchSlot].active = false;
  control(id).fleeTimer = 0.005f;
  think(id, 0.01);
  EXPECT_FALSE(control(id).fleeing);
  EXPECT_TRUE(humanoid(id).tweens[kStretchSlot].active) << "stretches when it stops";
}

TEST_F(AIThinkingTest, StuckWalkerHopsFreeAfterFiveSamples) {
  struct Case {
    const char* what;
    double x;
    double stepPerSample;
    bool hops;
  };
  for (const Case& k : {Case{"still", 300.5, 0.0, true}, Case{"barely moving", 400.5, 0.0025, false}}) {
    SCOPED_TRACE(k.what);
    const EntityID id = makeIdleAI({k.x, 300.0}, true);
    b2Body* body = GetEntity(id).get<Physics>().body;
    ASSERT_NE(body, nullptr);
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    SetHumanoidLeftPressed(id, true);
    control(id).sampleTimer = 0.0f;
    control(id).lastSample = GetEntity(id).position;
    // Five samples fill the window; the sixth judges it.
    for (int i = 0; i < 6; ++i) {
      EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, 0.0f) << "sample " << i;
      GetEntity(id).position.x -= k.stepPerSample;
      think(id, 0.11);
    }
    const b2Vec2 v = body->GetLinearVelocity();
    if (k.hops) {
      EXPECT_FLOAT_EQ(std::abs(v.x), 2.0f);
      EXPECT_FLOAT_EQ(v.y, 2.0f);
    } else {
      EXPECT_FLOAT_EQ(v.y, 0.0f);
    }
    EXPECT_EQ(control(id).sampleCount, 1) << "the window restarts";
  }
}

TEST_F(AIThinkingTest, ChattersUnlessTheVisiblePlayerIsTooFar) {
  const EntityID id = makeIdleAI({384.5, 300.0}, true);
  control(id).talkSeed = 77;

  showPlayer({395.5, 300.0});  // visible, 11 away
  control(id).chatterTimer = 0.0f;
  think(id);
  EXPECT_TRUE(popups(id, kSpeechPopup).empty());
  EXPECT_EQ(control(id).talkCount, 0);
  EXPECT_GE(control(id).chatterTimer, 3.0f);
  EXPECT_LE(control(id).chatterTimer, 20.0f);

  showPlayer({395.5, 300.0}, true);  // unseen: counts as absent
  control(id).chatterTimer = 0.0f;
  humanoid(id).tweens[kStretchSlot].active = false;
  think(id);
  EXPECT_EQ(popups(id, kSpeechPopup), (std::vector<std::string>{IdleLine(77, 0, 2)}));
  for (const auto& popup : gCore->renderer->mTextPopups) {
    if (!popup.active) continue;
    EXPECT_DOUBLE_EQ(popup.position.x, 0.0);
    EXPECT_DOUBLE_EQ(popup.position.y, 4.2);
    EXPECT_FLOAT_EQ(popup.duration, 6.0f);
  }
  EXPECT_TRUE(humanoid(id).tweens[kStretchSlot].active);
  EXPECT_EQ(control(id).talkCount, 1);
  EXPECT_GE(control(id).chatterTimer, 30.0f);
  EXPECT_LE(control(id).chatterTimer, 140.0f);

  // Close by it talks; a talker waits less for its next line.
  GetEntity(id).add(Interactive{});
  GetEntity(id).get<Interactive>().kind = 5;
  showPlayer({392.5, 300.0});
  control(id).chatterTimer = 0.0f;
  think(id);
  EXPECT_EQ(control(id).talkCount, 2);
  EXPECT_GE(control(id).chatterTimer, 20.0f);
  EXPECT_LE(control(id).chatterTimer, 50.0f);
}

TEST_F(AIThinkingTest, IdleLinesRepeatEveryTen) {
  const EntityID id = makeIdleAI({384.5, 300.0}, true);
  control(id).talkSeed = 4242;
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) {
    clearPopups();
    control(id).talkTimer = 0.0f;
    control(id).chatterTimer = 0.0f;
    think(id);
    const std::vector<std::string> said = popups(id, kSpeechPopup);
    ASSERT_EQ(said.size(), 1u) << "line " << i;
    lines.push_back(said[0]);
    EXPECT_EQ(said[0], IdleLine(4242, i, 2)) << "line " << i;
    // Every third line holds the talk for a moment.
    EXPECT_FLOAT_EQ(control(id).talkTimer, (i + 1) % 3 == 0 ? 2.0f : 0.0f) << "line " << i;
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(lines[i], lines[i + 10]) << i;
  EXPECT_GT(std::set<std::string>(lines.begin(), lines.begin() + 10).size(), 1u);
  EXPECT_EQ(control(id).talkMark, 18);

  // A negative count speaks line 0.
  clearPopups();
  control(id).talkCount = -3;
  control(id).chatterTimer = 0.0f;
  think(id);
  Random rng(4242u);
  EXPECT_EQ(popups(id, kSpeechPopup), (std::vector<std::string>{GenerateDialogue(rng, 2, 0).text}));
}

TEST_F(AIThinkingTest, IdleLineKindFollowsNpcKindThenTrade) {
  struct Case {
    int npcKind;
    int voice;
    int humanType;
    int kind;
  };
  const Case cases[] = {
      {8, 0, 0, 9},   {9, 0, 0, 7},   {11, 0, 0, 12}, {12, 0, 0, 13}, {13, 0, 0, 14}, {9, 1, 33, 7},
      {0, 0, 32, 4},  {0, 0, 37, 4},  {0, 0, 64, 6},  {0, 0, 70, 6},  {0, 0, 96, 5},  {0, 0, 97, 5},
      {0, 1, 33, 2},  {0, 0, 38, 2},  {0, 0, 98, 2},  {10, 0, 0, 2},
  };
  const int kinds[] = {2, 4, 5, 6, 7, 9, 12, 13, 14};
  const EntityID id = makeIdleAI({384.5, 300.0}, true);
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "npc kind " << k.npcKind << ", voice " << k.voice << ", type "
                                      << k.humanType);
    // A seed whose line of the expected kind is no other kind's line.
    int seed = 1;
    for (; seed < 200; ++seed) {
      CSrand(5);
      const std::string line = IdleLine(seed, 0, k.kind);
      bool apart = !line.empty();
      for (const int other : kinds) {
        CSrand(5);
        if (other != k.kind && IdleLine(seed, 0, other) == line) apart = false;
      }
      if (apart) break;
    }
    ASSERT_LT(seed, 200);
    GetEntity(id).get<Mob>().npcKind = k.npcKind;
    humanoid(id).hurtVoice = k.voice;
    humanoid(id).humanType = k.humanType;
    control(id).talkSeed = seed;
    control(id).talkCount = 0;
    control(id).chatterTimer = 0.0f;
    clearPopups();
    CSrand(5);
    think(id);
    CSrand(5);
    EXPECT_EQ(popups(id, kSpeechPopup), (std::vector<std::string>{IdleLine(seed, 0, k.kind)}));
  }
}

TEST_F(AIThinkingTest, NoticedPlayerIsLookedAt) {
  struct Case {
    bool friendly;
    sf::Vector2<double> offset;
    bool noticed;
    float look;
  };
  const Case cases[] = {
      {true, {3.0, 3.0}, true, 1.0f},     {true, {-3.9, 2.0}, true, 0.5f},  {true, {1.0, -1.0}, true, -0.5f},
      {true, {1.0, 1.0}, true, 0.0f},     {true, {4.0, 0.0}, false, 0.0f},  {true, {0.0, 6.0}, false, 0.0f},
      {false, {14.0, -14.0}, true, -0.5f}, {false, {15.0, 0.0}, false, 0.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "friendly " << k.friendly << ", at " << k.offset.x << ", " << k.offset.y);
    const EntityID id = makeIdleAI({384.5, 300.0}, k.friendly);
    control(id).halted = !k.friendly;  // a halted foe looks out too, further
    control(id).idleTimer = 100.0f;
    const sf::Vector2<double> p = GetEntity(id).position;
    SetHumanoidAimTarget(id, {0.0, 0.0});
    SetHumanoidLookDirection(id, 0.7f);
    showPlayer(p + k.offset);
    think(id);
    const sf::Vector2<double> aim = humanoid(id).aimTarget;
    if (k.noticed) {
      EXPECT_DOUBLE_EQ(aim.x, p.x + 3.0 * k.offset.x);
      EXPECT_DOUBLE_EQ(aim.y, p.y + 3.0 * k.offset.y);
    } else {
      EXPECT_EQ(aim, sf::Vector2<double>(0.0, 0.0));
    }
    EXPECT_FLOAT_EQ(humanoid(id).lookDirection, k.look);
    entities().removeEntity(id, 0);
    entities().update();
  }
}

TEST_F(AIThinkingTest, WalkerStopsAtALedgeAhead) {
  struct Case {
    std::uint32_t facingRight;
    int leftGround;
    int rightGround;
    bool stops;
  };
  for (const Case& k : {Case{1, 1, 0, true}, Case{1, 0, 1, false}, Case{0, 0, 1, true}, Case{0, 1, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << "facing right " << k.facingRight << ", ground " << k.leftGround << "/"
                                      << k.rightGround);
    const EntityID id = makeIdleAI({384.5, 300.0}, true);
    control(id).edgeCheckTimer = -0.01f;
    control(id).idleTimer = 100.0f;
    control(id).jumpHeld = true;
    Humanoid& h = humanoid(id);
    h.walking = true;
    h.moveFacingRight = k.facingRight;
    SetHumanoidLeftPressed(id, k.facingRight == 0);
    SetHumanoidRightPressed(id, k.facingRight == 1);
    Physics& physics = GetEntity(id).get<Physics>();
    physics.leftEdgeContacts = k.leftGround;
    physics.rightEdgeContacts = k.rightGround;
    think(id);
    EXPECT_EQ(!humanoid(id).leftPressed && !humanoid(id).rightPressed, k.stops);
    EXPECT_EQ(control(id).jumpHeld, !k.stops);
    if (k.stops) {
      EXPECT_GE(control(id).idleTimer, 0.5f);
      EXPECT_LE(control(id).idleTimer, 1.5f);
    }
    EXPECT_FLOAT_EQ(control(id).edgeCheckTimer, 0.05f);
    entities().removeEntity(id, 0);
    entities().update();
  }
}

TEST_F(AIThinkingTest, HaltedLooksAroundUnlessItSeesThePlayer) {
  for (const bool seesPlayer : {false, true}) {
    SCOPED_TRACE(seesPlayer ? "player near" : "alone");
    const EntityID id = makeIdleAI({384.5, 300.0}, false);
    control(id).halted = true;
    const sf::Vector2<double> p = GetEntity(id).position;
    if (seesPlayer) showPlayer(p + sf::Vector2<double>(2.0, 0.0));
    int turns = 0;
    for (int i = 0; i < 40; ++i) {
      SetHumanoidRightPressed(id, true);
      SetHumanoidAimTarget(id, {0.0, 0.0});
      humanoid(id).facingRight = static_cast<std::uint32_t>(i % 2);
      control(id).idleTimer = -0.5f;
      think(id);
      EXPECT_FALSE(humanoid(id).rightPressed);
      EXPECT_GE(control(id).idleTimer, 3.0f);
      EXPECT_LE(control(id).idleTimer, 8.0f);
      const double behind = humanoid(id).facingRight == 1 ? p.x - 100.0 : p.x + 100.0;
      if (!seesPlayer && humanoid(id).aimTarget.x != 0.0) {
        EXPECT_DOUBLE_EQ(humanoid(id).aimTarget.x, behind);
        ++turns;
      }
    }
    if (seesPlayer) {
      EXPECT_NEAR(humanoid(id).aimTarget.x, p.x + 6.0, 1e-9) << "keeps watching the player";
    } else {
      EXPECT_GT(turns, 20);
      EXPECT_LT(turns, 40);
    }
    // Still idle: it only stands.
    control(id).idleTimer = 1.0f;
    SetHumanoidLeftPressed(id, true);
    SetHumanoidAimTarget(id, {1.0, 1.0});
    think(id);
    EXPECT_FALSE(humanoid(id).leftPressed);
    entities().removeEntity(id, 0);
    entities().update();
    ai().mPlayerPresent = false;
  }
}

// The floor with a wall left of x = 300 and a gap right of x = 340: the
// wall at column 298, rows 301 to 303 (high enough for the wall probes, clear
// of the ground probes), and floor cells 341 and 342 taken out.
class AIStrollTest : public AIThinkingTest {
 protected:
  void SetUp() override {
    AIThinkingTest::SetUp();
    draw(298, 303, {"#", "#", "#"});
    draw(341, 299, {".."});
  }

  // What many stroll decisions of a standing AI at x start: the sides it
  // walked to, after checking each start's inputs.
  std::set<int> starts(EntityID id, double x, int leftGround, int rightGround, int leftLow = 0) {
    GetEntity(id).position.x = x;
    Physics& physics = GetEntity(id).get<Physics>();
    physics.leftEdgeContacts = leftGround;
    physics.rightEdgeContacts = rightGround;
    physics.leftBlockContacts = leftLow;
    std::set<int> sides;
    for (int i = 0; i < 100; ++i) {
      SetHumanoidLeftPressed(id, false);
      SetHumanoidRightPressed(id, false);
      SetHumanoidMoveSpeed(id, 1.0);
      control(id).idleTimer = -0.1f;
      control(id).jumpHeld = false;
      think(id);
      const Humanoid& h = humanoid(id);
      EXPECT_GE(control(id).idleTimer, 0.5f);
      EXPECT_LE(control(id).idleTimer, 1.0f);
      if (!h.leftPressed && !h.rightPressed) continue;
      const int side = h.rightPressed ? 1 : -1;
      EXPECT_FALSE(h.leftPressed && h.rightPressed);
      EXPECT_DOUBLE_EQ(h.moveSpeed, 0.75);
      EXPECT_DOUBLE_EQ(h.aimTarget.x, x + 100.0 * side);
      EXPECT_EQ(control(id).jumpHeld, side == -1 && leftLow > 0);
      sides.insert(side);
    }
    return sides;
  }
};

TEST_F(AIStrollTest, StandingAIWalksWhereThereIsGroundAndNoWall) {
  const EntityID id = makeIdleAI({320.5, 300.0}, true);
  struct Case {
    const char* what;
    double x;
    int leftGround;
    int rightGround;
    std::set<int> sides;
  };
  const Case cases[] = {
      {"open, ground both sides", 320.5, 1, 1, {-1, 1}},
      {"ground only left", 320.5, 1, 0, {-1}},
      {"ground only right", 320.5, 0, 2, {1}},
      {"no ground", 320.5, 0, 0, {}},
      {"wall left", 300.5, 1, 1, {1}},
      {"wall left, ground only left", 300.5, 1, 0, {1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(starts(id, k.x, k.leftGround, k.rightGround), k.sides);
  }
  SCOPED_TRACE("a low obstacle on the left");
  EXPECT_EQ(starts(id, 320.5, 1, 0, 1), (std::set<int>{-1}));
}

TEST_F(AIStrollTest, WalkerStopsBeforeWallsAndGapsAhead) {
  const EntityID id = makeIdleAI({320.5, 300.0}, true);
  struct Case {
    const char* what;
    double x;
    std::uint32_t facingRight;
    bool alwaysStops;
  };
  const Case cases[] = {
      {"wall ahead", 300.5, 0, true},  {"wall behind", 300.5, 1, false}, {"gap ahead", 339.5, 1, true},
      {"gap behind", 339.5, 0, false}, {"open", 320.5, 1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GetEntity(id).position.x = k.x;
    Humanoid& h = humanoid(id);
    h.walking = true;
    h.moveFacingRight = k.facingRight;
    int stops = 0;
    for (int i = 0; i < 50; ++i) {
      SetHumanoidLeftPressed(id, k.facingRight == 0);
      SetHumanoidRightPressed(id, k.facingRight == 1);
      control(id).idleTimer = -0.1f;
      think(id);
      stops += !humanoid(id).leftPressed && !humanoid(id).rightPressed ? 1 : 0;
    }
    if (k.alwaysStops) {
      EXPECT_EQ(stops, 50);
    } else {
      EXPECT_GT(stops, 2) << "now and then it stops anyway";
      EXPECT_LT(stops, 25);
    }
  }
}

// ---- jump calibration ----

TEST_F(AIThinkingTest, CalibrationJumpLogsItsTimesReachAndApex) {
  const EntityID id = makeIdleAI({384.5, 300.0}, false);
  control(id).aiMode = 3;
  Physics& physics = GetEntity(id).get<Physics>();
  physics.onGround = false;
  PhysicsSystem& world = *gCore->physicsSystem;
  Entity& e = GetEntity(id);
  e.position = {384.5, 300.0};

  // Waits until 0.1 s have passed and the physics has stepped.
  world.mSteppedThisFrame = false;
  ai().jumpCalibration(e, control(id), 0.2);
  EXPECT_FALSE(control(id).calJumping);
  world.mSteppedThisFrame = true;
  ai().jumpCalibration(e, control(id), 0.005);
  EXPECT_TRUE(control(id).calJumping);
  EXPECT_TRUE(control(id).calToRight);
  EXPECT_DOUBLE_EQ(control(id).calHoldTime, 0.01);
  EXPECT_DOUBLE_EQ(control(id).calMoveTime, 0.01);
  EXPECT_DOUBLE_EQ(humanoid(id).aimTarget.x, 404.5);
  EXPECT_TRUE(control(id).pressJump && control(id).pressRight) << "held for the first frame";

  // Up, on, down: the apex and the reach are measured from the take-off.
  e.position = {385.5, 302.0};
  ai().jumpCalibration(e, control(id), 0.05);
  EXPECT_FALSE(control(id).pressJump || control(id).pressRight) << "released after their times";
  e.position = {386.5, 301.0};
  ai().jumpCalibration(e, control(id), 0.05);  // below the apex, in the air
  e.position = {387.0, 300.0};
  physics.onGround = true;
  ai().jumpCalibration(e, control(id), 0.05);
  EXPECT_FALSE(control(id).calJumping);
  EXPECT_EQ(JumpCalibrationLog(), "0.01, 0.01, 2.5, 2\n");

  // The next jump goes left with the next move time; landing by the event.
  physics.onGround = false;
  ai().jumpCalibration(e, control(id), 0.1);
  EXPECT_FALSE(control(id).calJumping) << "0.1 s is not yet enough";
  ai().jumpCalibration(e, control(id), 0.01);
  EXPECT_TRUE(control(id).calJumping);
  EXPECT_FALSE(control(id).calToRight);
  EXPECT_DOUBLE_EQ(control(id).calMoveTime, 0.019);
  EXPECT_DOUBLE_EQ(humanoid(id).aimTarget.x, 367.0);
  EXPECT_TRUE(control(id).pressLeft && control(id).pressJump);
  control(id).landed = true;
  ai().jumpCalibration(e, control(id), 0.01);
  EXPECT_FALSE(control(id).calJumping);
  EXPECT_EQ(JumpCalibrationLog(), "0.01, 0.01, 2.5, 2\n0.01, 0.019, 0, 0\n");
}

TEST_F(AIThinkingTest, CalibrationStopsAfterFourHundredJumps) {
  const EntityID id = makeIdleAI({384.5, 300.0}, false);
  control(id).aiMode = 3;
  gCore->physicsSystem->mSteppedThisFrame = true;
  GetEntity(id).get<Physics>().onGround = true;
  // Each call starts a jump and, past 0.1 s on the ground, lands it.
  for (int i = 0; i < 400; ++i) ai().jumpCalibration(GetEntity(id), control(id), 0.11);
  const std::string log = JumpCalibrationLog();
  ASSERT_EQ(std::count(log.begin(), log.end(), '\n'), 400);
  EXPECT_EQ(log.substr(log.rfind('\n', log.size() - 2) + 1), "0.2855, 0.91, 0, 0\n");
  for (int i = 0; i < 20; ++i) {
    think(GetEntity(id).id, 0.11);
    EXPECT_FALSE(control(id).calJumping);
    EXPECT_FALSE(control(id).pressJump || control(id).pressLeft || control(id).pressRight);
  }
  EXPECT_EQ(JumpCalibrationLog(), log);
  EXPECT_FALSE(humanoid(id).jumpPressed);
}

// ---- reactions ----

TEST_F(AIThinkingTest, ReactionsFollowTheVoiceKind) {
  struct Case {
    int voice;
    double lineRate;
    double gruntRate;
  };
  const EntityID id = makeIdleAI({384.5, 300.0}, false);
  CSrand(11);
  for (const Case& k : {Case{0, 0.2, 0.0}, Case{1, 0.1, 0.0}, Case{2, 0.1, 0.1}, Case{3, 0.0, 0.4},
                        Case{4, 0.0, 0.0}}) {
    SCOPED_TRACE(::testing::Message() << "voice " << k.voice);
    humanoid(id).hurtVoice = k.voice;
    int lines = 0;
    int grunts = 0;
    int stretches = 0;
    constexpr int kTries = 400;
    for (int i = 0; i < kTries; ++i) {
      clearPopups();
      sounds.clear();
      humanoid(id).tweens[kStretchSlot].active = false;
      ai().react(GetEntity(id), humanoid(id));
      lines += static_cast<int>(popups(id, kReactionPopup).size());
      for (const int sfx : sounds) {
        EXPECT_EQ(sfx, 149);
        ++grunts;
      }
      stretches += humanoid(id).tweens[kStretchSlot].active ? 1 : 0;
      EXPECT_TRUE(popups(id, kSpeechPopup).empty());
    }
    EXPECT_NEAR(lines, k.lineRate * kTries, 0.05 * kTries + 1);
    EXPECT_NEAR(grunts, k.gruntRate * kTries, 0.05 * kTries + 1);
    EXPECT_GE(stretches, std::max(lines, grunts));
    EXPECT_LE(stretches, lines + grunts);
  }
}

TEST_F(AIThinkingTest, HumanReactionKindFollowsTheHumanType) {
  struct Case {
    int humanType;
    int kind;
  };
  const Case cases[] = {
      {180, 20},  {512, 20},  {514, 20},  {560, 24},  {563, 24},  {600, 21},  {602, 21}, {700, 21},
      {703, 21},  {709, 21},  {2049, 21}, {2053, 21}, {2048, 25}, {2050, 22}, {2051, 22}, {2052, 23},
      {33, 18},   {704, 18},  {0, 18},
  };
  const EntityID id = makeIdleAI({384.5, 300.0}, false);
  humanoid(id).hurtVoice = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "human type " << k.humanType);
    humanoid(id).humanType = k.humanType;
    // A seed under which the 0.2 chance comes up.
    unsigned seed = 1;
    for (;; ++seed) {
      CSrand(seed);
      if (RandUnit() < 0.2) break;
    }
    CSrand(seed);
    RandUnit();
    const std::string expected = GenerateRandomDialogue(k.kind).text;
    clearPopups();
    CSrand(seed);
    ai().react(GetEntity(id), humanoid(id));
    EXPECT_EQ(popups(id, kReactionPopup), (std::vector<std::string>{expected}));
  }
  for (const auto& popup : gCore->renderer->mTextPopups) {
    if (!popup.active) continue;
    EXPECT_DOUBLE_EQ(popup.position.y, 3.5);
  }
}

}  // namespace
}  // namespace tq::test
