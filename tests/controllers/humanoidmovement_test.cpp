// The humanoid's movement inputs. Most cases script the Physics component
// by hand (ground, ladder, drop refusal, velocity) and read back the inputs
// one updateMovement call left in it; one run walks to a step and climbs on the
// real physics, doing by hand what the action cycle and the control
// interface would do around it.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "controllers/support/humanoid_world.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/playercontroller.h"
#include "tq/game/gamestate.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"

namespace tq::test {
namespace {

constexpr double kDt = 1.0 / 30.0;
const sf::Vector2<double> kFeet{384.5, 300.0};

int gJumps = 0;
void CountJump() { ++gJumps; }

int gCharacter = 0;
GameState Playing() {
  GameState state;
  state.running = true;
  state.playerCharacterId = gCharacter;
  return state;
}

class HumanoidMovement : public HumanoidWorldTest {
 protected:
  void SetUp() override {
    std::vector<SpriteDbFile::Frame> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(Frame(static_cast<std::int16_t>(8 * i), 0, 8, 8, 4, 8));
    extraMaps.push_back(Map("sprite/particle/dust", {Mode("dus2", frames, 10)}));
    blocks.simple("ladder", R"("collision": "COLLISION_TYPE_LADDER")");
    blocks.fg("ladder");
    HumanoidWorldTest::SetUp();
    coreAI = gCore->aiController;
    ladder = blocks.id("ladder");
    gJumps = 0;
    gCharacter = 0;
    SetAddPlayerJumpForTests(&CountJump);
    SetSoundHookForTests([this](int sfx, double x, double y, float) { sounds.push_back({sfx, {x, y}}); });
    gCore->graphicsSettings.graphicsLevel = 1;
    CSrand(7);
  }
  void TearDown() override {
    SetAddPlayerJumpForTests(nullptr);
    for (const sf::Vector2i g : standableCells) ai.mPathGrid.at(g) = nullptr;
    SetGameStateSource(nullptr);
    SetSoundHookForTests({});
    gCore->aiController = coreAI;  // the core's own, for the shutdown to delete
    HumanoidWorldTest::TearDown();
  }

  // A humanoid whose Physics the test scripts: no frame runs.
  EntityID scripted(bool player = false, sf::Vector2<double> feet = kFeet) {
    const EntityID id = makeHumanoid(feet, player).id;
    Physics& p = physicsOf(id);
    p.onGround = true;
    p.moveFactor = -1.0;  // not written yet
    h(id).facingCheckTime = 1.0f;  // no facing check unless a test asks
    return id;
  }
  Humanoid& h(EntityID id) { return GetEntity(id).get<Humanoid>(); }
  Physics& physicsOf(EntityID id) { return GetEntity(id).get<Physics>(); }
  void move(EntityID id, double dt = kDt) { controller().updateMovement(h(id), dt); }
  // The body stood still for the last four samples, sampled this frame.
  void stillFor4Samples(EntityID id) {
    Humanoid& hu = h(id);
    for (int i = 0; i < 4; ++i) hu.positionHistory.push(GetEntity(id).position);
    hu.positionSampleTime = 0.0f;
  }
  int count(int sfx) const {
    int n = 0;
    for (const auto& s : sounds) n += s.first == sfx ? 1 : 0;
    return n;
  }
  std::vector<EntityID> dusts() {
    static const ResourceID kDust = GetResourceID("sprite/particle/dust");
    std::vector<EntityID> found;
    for (SpriteDriver& driver : entities().getComponentArray<SpriteDriver>()) {
      if (driver.spriteId == kDust) found.push_back(driver.entityId);
    }
    return found;
  }

  // A world cell of the AI controller's path grid where a body can stand.
  void standable(int x, int y) {
    PathCell& cell = pathCells.emplace_back();
    cell.standable = true;
    cell.headroom = 3;
    const sf::Vector2i g = sf::Vector2i(x, y) + gPathGridOrigin;
    ai.mPathGrid.at(g) = &cell;
    standableCells.push_back(g);
  }

  std::vector<std::pair<int, sf::Vector2<double>>> sounds;
  AIController ai;
  AIController* coreAI = nullptr;  // stood in for by ai while a case runs
  std::deque<PathCell> pathCells;
  std::vector<sf::Vector2i> standableCells;
  std::uint16_t ladder = 0;
};

// ---- speed ----

TEST_F(HumanoidMovement, WalkSpeedIsLimitedThenSlowedAndFollowsTheGroundOrAirFactors) {
  struct Case {
    const char* name;
    bool ground;
    double moveSpeed;
    double freeze, bonus;
    bool bulky;
    float slowTime;
    bool walkingBackwards;
    double expected;
  };
  const Case cases[] = {
      {"ground, plain", true, 1.0, 0, 0, false, 0, false, 1.0},
      {"moveSpeed 0 is the lower limit", true, 0.0, 0, 0, false, 0, false, 0.1},
      {"a huge moveSpeed is the upper limit", true, 50.0, 0, 0, false, 0, false, 3.0},
      {"frozen", true, 1.0, 0.4, 0, false, 0, false, 0.6},
      {"speed bonus", true, 1.0, 0, 0.25, false, 0, false, 1.25},
      {"bulky on the ground", true, 1.0, 0, 0, true, 0, false, 0.94},
      {"bulky in the air", false, 1.0, 0, 0, true, 0, false, 0.95},
      {"shoved on the ground: a quarter", true, 1.0, 0, 0, false, 0.1f, false, 0.25},
      {"shoved in the air: a tenth", false, 1.0, 0, 0, false, 0.1f, false, 0.1},
      {"shoved goes below the limit", true, 0.0, 0, 0, false, 0.1f, false, 0.025},
      {"shoved in the air below the limit", false, 0.0, 0, 0, false, 0.1f, false, 0.01},
      {"walking backwards", true, 1.0, 0, 0, false, 0, true, 0.8},
      {"no backwards walk in the air", false, 1.0, 0, 0, false, 0, true, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityID id = scripted();
    Humanoid& hu = h(id);
    Mob& mob = GetEntity(id).get<Mob>();
    mob.freezeSlowdown = c.freeze;
    mob.moveSpeedBonus = c.bonus;
    hu.moveSpeed = c.moveSpeed;
    hu.armourBulky = c.bulky;
    hu.slowTime = c.slowTime;
    hu.leftPressed = true;
    hu.walking = c.walkingBackwards;
    hu.facingRight = 1;  // walking left: backwards when walking
    physicsOf(id).onGround = c.ground;
    move(id);
    EXPECT_NEAR(physicsOf(id).moveFactor, c.expected, 1e-9);
    EXPECT_TRUE(physicsOf(id).moveLeft);
    EXPECT_FALSE(physicsOf(id).moveRight);
  }
}

TEST_F(HumanoidMovement, ATapGlidesOnAndFadesToATenthOverPointFifteenSecondsOnTheGroundOnly) {
  const EntityID id = scripted();
  Humanoid& hu = h(id);
  hu.leftTapped = true;
  const double expected[] = {1.0 + (0.1 - 1.0) * 0.05 / 0.15, 1.0 + (0.1 - 1.0) * 0.10 / 0.15};
  for (double speed : expected) {
    move(id, 0.05);
    EXPECT_TRUE(physicsOf(id).moveLeft) << "the tap still walks";
    EXPECT_NEAR(physicsOf(id).moveFactor, speed, 1e-9);
  }
  move(id, 0.05);
  EXPECT_FALSE(hu.leftTapped);
  EXPECT_FALSE(physicsOf(id).moveLeft) << "the glide is over after 0.15 s";

  // In the air the tap is ignored and keeps its time.
  hu.rightTapped = true;
  hu.tapBuffer = 0.05;
  physicsOf(id).onGround = false;
  move(id, 0.05);
  EXPECT_FALSE(physicsOf(id).moveRight);
  EXPECT_TRUE(hu.rightTapped);
  EXPECT_DOUBLE_EQ(hu.tapBuffer, 0.05);
}

// ---- facing ----

TEST_F(HumanoidMovement, FacingTurnsPastHalfABlockAtMostEveryTenthAndNotMidSwing) {
  const EntityID id = scripted();
  Humanoid& hu = h(id);
  Physics& p = physicsOf(id);
  hu.facingRight = 0;
  hu.facingCheckTime = 0.0f;
  p.facingRight = 7;  // what SetHumanoidShieldFacing writes
  hu.aimTarget = {kFeet.x + 0.5, 305.0};
  move(id);
  EXPECT_EQ(hu.facingRight, 0u) << "inside the dead zone";
  EXPECT_EQ(p.facingRight, 7u) << "no turn: the shield is not told";
  EXPECT_FLOAT_EQ(hu.facingCheckTime, 0.1f);

  hu.aimTarget.x = kFeet.x + 0.6;
  move(id, 0.05);
  EXPECT_EQ(hu.facingRight, 0u) << "not before the check time is over";
  move(id, 0.05);
  EXPECT_EQ(hu.facingRight, 1u);
  EXPECT_EQ(hu.previousFacingRight, 0u);
  EXPECT_EQ(p.facingRight, 1u) << "the shield turns with the body";

  hu.aimTarget.x = kFeet.x - 0.6;
  hu.facingCheckTime = 0.0f;
  hu.swingPoseActive = true;
  move(id);
  EXPECT_EQ(hu.facingRight, 1u) << "a running swing pose holds the facing";
  hu.swingPoseRequested = true;
  move(id);
  EXPECT_EQ(hu.facingRight, 0u) << "a requested swing lets it turn";
}

TEST_F(HumanoidMovement, MoveFacingFollowsTheButtonsAndFallsBackToTheFacingOnTheGroundOnly) {
  const EntityID id = scripted();
  Humanoid& hu = h(id);
  hu.facingRight = 0;
  hu.moveFacingRight = 1;
  move(id);
  EXPECT_EQ(hu.moveFacingRight, 0u) << "no button on the ground: the facing";
  EXPECT_EQ(hu.previousMoveFacingRight, 1u);
  hu.rightPressed = true;
  move(id);
  EXPECT_EQ(hu.moveFacingRight, 1u);
  hu.rightPressed = false;
  hu.facingRight = 0;
  physicsOf(id).onGround = false;
  move(id);
  EXPECT_EQ(hu.moveFacingRight, 1u) << "no button in the air: unchanged";
}

// ---- jumping ----

TEST_F(HumanoidMovement, AGroundJumpGivesItsInputAndItsEffectsOncePerPress) {
  const EntityID id = scripted(true);
  controller().mPlayerId = id;
  Humanoid& hu = h(id);
  Physics& p = physicsOf(id);
  GetEntity(id).get<Mob>().jumpBonus = 0.5;
  hu.standing = true;
  hu.jumpPressed = true;
  hu.jumpStrength = 2.0;
  move(id);
  EXPECT_TRUE(p.jumpPressed);
  EXPECT_GE(p.jumpStrength, 3.0f);
  EXPECT_LE(p.jumpStrength, 3.1f + 1e-6f) << "(bonus + 1 + 0.05 u) x strength";
  EXPECT_FALSE(p.jumpRequested) << "no drop";
  EXPECT_FLOAT_EQ(hu.jumpHoldTime, 99.0f) << "spent on landing";
  EXPECT_TRUE(hu.jumpHeld);
  EXPECT_EQ(count(89), 1);
  EXPECT_EQ(gJumps, 1) << "the player's jump is counted";
  const std::vector<EntityID> dust = dusts();
  ASSERT_EQ(dust.size(), 1u);
  Entity& d = GetEntity(dust[0]);
  EXPECT_EQ(d.position, kFeet);
  EXPECT_TRUE(d.get<Renderable>().paletteOverride[0]);
  EXPECT_EQ(d.get<Renderable>().palette[0].toInteger(), 0xFFFFFF20u);
  EXPECT_EQ(d.get<SpriteDriver>().animation, FourCC("dus2"));
  EXPECT_TRUE(d.get<SpriteDriver>().playOnce);
  EXPECT_TRUE(d.get<SpriteDriver>().removeOnAnimationEnd);
  EXPECT_TRUE(PostedEvents<EvSpawnExplosion>(controller()).empty()) << "only Ririri explodes";

  // Still on the ground the next frame: the input again, no second effect.
  p.jumpPressed = false;
  move(id);
  EXPECT_TRUE(p.jumpPressed);
  EXPECT_EQ(count(89), 1);
  EXPECT_EQ(gJumps, 1);
  EXPECT_EQ(dusts().size(), 1u);
}

TEST_F(HumanoidMovement, JumpEffectsDependOnWhoJumpsAndTheGraphicsLevel) {
  // Every case brings a player of its own; the game allows one at a time.
  WithoutSystem noPlayerController(gCore->playerController);
  struct Case {
    const char* name;
    bool player;
    bool isPlayerId;
    int character;
    int graphicsLevel;
    bool bulky;
    int jumps, explosions, dusts;
    std::uint32_t dustColour;
  };
  const Case cases[] = {
      {"a non-player humanoid", false, false, 264, 1, false, 0, 0, 1, 0xFFFFFF20u},
      {"the player as Ririri", true, true, 264, 1, false, 1, 1, 1, 0xFFFFFF20u},
      {"another character", true, true, 272, 1, false, 1, 0, 1, 0xFFFFFF20u},
      {"low graphics: no dust", true, true, 0, 0, false, 1, 0, 0, 0},
      {"bulky armour: thicker dust", false, false, 0, 2, true, 0, 0, 1, 0xFFFFFF40u},
  };
  SetGameStateSource(&Playing);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gJumps = 0;
    gCharacter = c.character;
    gCore->graphicsSettings.graphicsLevel = c.graphicsLevel;
    const std::size_t before = dusts().size();
    const EntityID id = scripted(c.player);
    controller().mPlayerId = c.isPlayerId ? id : InvalidID;
    h(id).armourBulky = c.bulky;
    h(id).jumpPressed = true;
    move(id);
    EXPECT_EQ(gJumps, c.jumps);
    const std::vector<EvSpawnExplosion> explosions = PostedEvents<EvSpawnExplosion>(controller());
    ASSERT_EQ(static_cast<int>(explosions.size()), c.explosions);
    if (c.explosions == 1) {
      EXPECT_EQ(explosions[0].entity, id);
      EXPECT_EQ(explosions[0].damageType, DamageType::Fire);
      EXPECT_EQ(explosions[0].x, kFeet.x);
      EXPECT_EQ(explosions[0].y, kFeet.y);
      EXPECT_EQ(explosions[0].radius, 2.0);
    }
    const std::vector<EntityID> all = dusts();
    ASSERT_EQ(all.size() - before, static_cast<std::size_t>(c.dusts));
    if (c.dusts == 1) {
      EXPECT_EQ(GetEntity(all.back()).get<Renderable>().palette[0].toInteger(), c.dustColour);
    }
  }
}

TEST_F(HumanoidMovement, JumpWithDownDropsThroughUnlessTheLastDropFoundNothing) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "drop refused: an ordinary jump" : "a drop");
    sounds.clear();
    const std::size_t before = dusts().size();
    const EntityID id = scripted();
    Physics& p = physicsOf(id);
    p.dropUnavailable = refused;
    h(id).jumpPressed = true;
    h(id).downPressed = true;
    move(id);
    EXPECT_EQ(p.jumpRequested, !refused);
    EXPECT_EQ(p.jumpPressed, refused);
    EXPECT_FALSE(p.moveDown) << "down with jump is no climb";
    EXPECT_EQ(count(89), 1) << "the jump sound either way";
    EXPECT_EQ(dusts().size() - before, refused ? 1u : 0u) << "no dust for a drop";
  }
}

TEST_F(HumanoidMovement, APressHeldThroughTheLandingIsSpentUntilReleased) {
  const EntityID id = scripted();
  Humanoid& hu = h(id);
  Physics& p = physicsOf(id);
  hu.jumpPressed = true;
  hu.jumpReleased = true;
  hu.jumpHeld = true;
  hu.jumpHoldTime = 99.0f;  // what a ground jump left
  hu.standing = false;      // the first ground frame after the landing
  move(id);
  EXPECT_FALSE(hu.jumpReleased);
  EXPECT_FALSE(p.jumpPressed) << "no new jump";
  hu.standing = true;
  move(id);
  EXPECT_FALSE(p.jumpPressed) << "not until the button is released";

  // A fresh press (the control interface zeroes the hold time) jumps even
  // before the pose stands; one held for over 0.2 s is spent.
  for (const float held : {0.1f, 0.25f}) {
    hu.jumpReleased = true;
    hu.jumpHeld = false;
    hu.jumpHoldTime = held - static_cast<float>(kDt);
    hu.standing = false;
    p.jumpPressed = false;
    move(id);
    EXPECT_EQ(p.jumpPressed, held < 0.2f) << held;
  }
}

TEST_F(HumanoidMovement, InTheAirAHeldJumpIsGivenEveryFrameAndLaddersGateClimbAndJump) {
  const EntityID id = scripted();
  Humanoid& hu = h(id);
  Physics& p = physicsOf(id);
  p.onGround = false;
  hu.jumpPressed = true;
  hu.jumpReleased = false;
  hu.jumpStrength = 1.0;
  for (int i = 0; i < 2; ++i) {
    p.jumpPressed = false;  // the physics clears it after each update
    move(id);
    EXPECT_TRUE(p.jumpPressed) << "frame " << i;
  }
  EXPECT_EQ(count(89), 0) << "no effects in the air";

  // Held buttons from before the take-off do not grab a ladder.
  hu.jumpPressed = false;
  hu.upPressed = true;
  hu.upReleased = false;
  move(id);
  EXPECT_FALSE(p.moveUp);
  hu.upReleased = true;
  move(id);
  EXPECT_TRUE(p.moveUp);

  // On a ladder: down with jump is no jump; without down it jumps off and
  // spends the up press.
  p.climbing = true;
  hu.handsDisabled = true;
  hu.jumpPressed = true;
  hu.jumpReleased = false;
  hu.downPressed = true;
  p.jumpPressed = false;
  move(id);
  EXPECT_FALSE(p.jumpPressed);
  EXPECT_FALSE(p.moveDown) << "down with jump is no climb";
  hu.downPressed = false;
  hu.jumpReleased = true;
  move(id);
  EXPECT_TRUE(p.jumpPressed);
  EXPECT_FALSE(hu.upReleased);
}

TEST_F(HumanoidMovement, JumpWithDownDropsOffALadderAndChangingLadderSpendsAHeldPress) {
  const EntityID id = scripted();
  Humanoid& hu = h(id);
  Physics& p = physicsOf(id);
  p.onGround = false;
  p.climbing = true;
  hu.handsDisabled = true;
  hu.jumpPressed = true;
  hu.jumpReleased = true;
  hu.downPressed = true;
  move(id);
  EXPECT_TRUE(p.jumpRequested) << "dropped off the ladder";
  EXPECT_FALSE(hu.downReleased);
  EXPECT_FALSE(hu.jumpReleased);

  // Just got onto a ladder with the button held: the press is spent.
  hu.handsDisabled = false;
  hu.downPressed = false;
  hu.jumpReleased = true;
  p.jumpRequested = false;
  p.jumpPressed = false;
  move(id);
  EXPECT_FALSE(hu.jumpReleased);
  EXPECT_FALSE(p.jumpPressed) << "a spent press on a ladder does not jump";
  EXPECT_FALSE(p.jumpRequested);
}

TEST_F(HumanoidMovement, ABlockedOrKnockedBackBodyKeepsItsLastInputs) {
  struct Case {
    const char* name;
    bool ground, blocked, knocked, refreshed;
  };
  const Case cases[] = {
      {"shield block on the ground", true, true, false, false},
      {"shield block in the air", false, true, false, false},
      {"knocked back in the air", false, false, true, false},
      {"knocked back on the ground walks", true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityID id = scripted();
    Physics& p = physicsOf(id);
    p.onGround = c.ground;
    p.moveRight = true;  // told before
    h(id).actionsBlocked = c.blocked;
    h(id).knockedBack = c.knocked;
    h(id).leftPressed = true;
    h(id).jumpPressed = true;
    move(id);
    EXPECT_EQ(p.moveRight, !c.refreshed);
    EXPECT_EQ(p.moveLeft, c.refreshed);
    EXPECT_EQ(p.jumpPressed, c.refreshed);
  }
}

TEST_F(HumanoidMovement, TheHeadLooksUpOrDownOnALadderAndDownWhileCrouching) {
  struct Case {
    const char* name;
    bool ladder, standing, up, down;
    float expected;
  };
  const Case cases[] = {
      {"ladder, up", true, false, true, false, 0.5f},
      {"ladder, up and down", true, false, true, true, 0.5f},
      {"ladder, down", true, false, false, true, -1.0f},
      {"ladder, nothing held", true, true, false, false, 0.25f},
      {"standing, down", false, true, false, true, -0.5f},
      {"standing, up", false, true, true, false, 0.25f},
      {"in the air, down", false, false, false, true, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityID id = scripted();
    Humanoid& hu = h(id);
    hu.lookDirection = 0.25f;
    hu.handsDisabled = c.ladder;
    hu.standing = c.standing;
    hu.upPressed = c.up;
    hu.downPressed = c.down;
    move(id);
    EXPECT_FLOAT_EQ(hu.lookDirection, c.expected);
  }
}

TEST_F(HumanoidMovement, TheClimbingPoseFollowsThePhysics) {
  const EntityID id = scripted();
  physicsOf(id).climbing = true;
  move(id);
  EXPECT_TRUE(h(id).climbingPose);
  physicsOf(id).climbing = false;
  move(id);
  EXPECT_FALSE(h(id).climbingPose);
}

// ---- step assist and unsticking ----

TEST_F(HumanoidMovement, AStuckBodyHighInItsCellIsLiftedOntoAStandableNeighbourOneRowUp) {
  gCore->aiController = &ai;
  struct Case {
    const char* name;
    sf::Vector2<double> feet;
    bool left, right;
    double holdTime;
    bool standable;  // both neighbours one row up
    bool moved;      // a sample differs from the position
    bool lifted;
    sf::Vector2<double> to;
  };
  const Case cases[] = {
      {"right side of the cell", {384.7, 299.8}, false, true, 0.3, true, false, true, {385.1, 300.0}},
      {"left side, whatever the button", {384.3, 299.8}, false, true, 0.3, true, false, true, {383.9, 300.0}},
      {"the middle of the cell", {384.5, 299.8}, false, true, 0.3, true, false, false, {}},
      {"low in the cell", {384.7, 299.7}, false, true, 0.3, true, false, false, {}},
      {"held exactly 0.2 s", {384.7, 299.8}, true, false, 0.2, true, false, false, {}},
      {"both buttons", {384.7, 299.8}, true, true, 0.3, true, false, false, {}},
      {"not standable", {384.7, 299.8}, false, true, 0.3, false, false, false, {}},
      {"it moved", {384.7, 299.8}, false, true, 0.3, true, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const sf::Vector2i g : standableCells) ai.mPathGrid.at(g) = nullptr;
    standableCells.clear();
    if (c.standable) {
      standable(383, 300);
      standable(385, 300);
    }
    const EntityID id = scripted(false, c.feet);
    Humanoid& hu = h(id);
    hu.leftPressed = c.left;
    hu.rightPressed = c.right;
    hu.horizontalHoldTime = c.holdTime;
    if (c.moved) hu.positionHistory.push(c.feet + sf::Vector2<double>(0.001, 0.0));
    for (int i = 0; i < (c.moved ? 3 : 4); ++i) hu.positionHistory.push(c.feet);
    hu.positionSampleTime = 0.0f;
    Physics& p = physicsOf(id);
    p.position = {0.0, 0.0};
    move(id);
    if (c.lifted) {
      EXPECT_NEAR(p.position.x, c.to.x + p.offset.x, 1e-9);
      EXPECT_NEAR(p.position.y, c.to.y + p.offset.y, 1e-9);
    } else {
      EXPECT_EQ(p.position, sf::Vector2<double>(0.0, 0.0));
    }
  }
}

TEST_F(HumanoidMovement, NoStepAssistWithoutTheAIControllerOrOutsideASampleFrame) {
  standable(385, 300);
  for (const bool withAI : {false, true}) {
    gCore->aiController = withAI ? &ai : nullptr;
    const EntityID id = scripted(false, {384.7, 299.8});
    Humanoid& hu = h(id);
    hu.rightPressed = true;
    hu.horizontalHoldTime = 1.0;
    stillFor4Samples(id);
    hu.positionSampleTime = withAI ? 0.01f : 0.0f;
    physicsOf(id).position = {0.0, 0.0};
    move(id);
    EXPECT_EQ(physicsOf(id).position, sf::Vector2<double>(0.0, 0.0)) << withAI;
  }
}

TEST_F(HumanoidMovement, ABodyHangingStillInMidAirGetsADiagonalKick) {
  struct Case {
    const char* name;
    bool ground, ladder;
    float vy;
    bool kicked;
  };
  const Case cases[] = {
      {"hanging", false, false, 0.0f, true},
      {"falling", false, false, -0.5f, false},
      {"on a ladder", false, true, 0.0f, false},
      {"on the ground", true, false, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityID id = scripted(false, {384.5, 310.25});
    Physics& p = physicsOf(id);
    p.onGround = c.ground;
    p.climbing = c.ladder;
    p.velocity = {0.0f, c.vy};
    stillFor4Samples(id);
    move(id);
    EXPECT_EQ(p.hasPendingImpulse, c.kicked);
    if (c.kicked) {
      EXPECT_EQ(std::abs(p.pendingImpulse.x), 1.0);
      EXPECT_EQ(std::abs(p.pendingImpulse.y), 1.0);
    }
  }
}

TEST_F(HumanoidMovement, ADeadHumanoidIsLeftAlone) {
  const EntityID id = scripted();
  h(id).dead = true;
  h(id).leftPressed = true;
  h(id).jumpPressed = true;
  move(id);
  EXPECT_EQ(physicsOf(id).moveFactor, -1.0);
  EXPECT_FALSE(physicsOf(id).jumpPressed);
  EXPECT_FLOAT_EQ(h(id).jumpHoldTime, 0.0f);
}

// ---- on the real physics ----

class HumanoidMovementRun : public HumanoidMovement {
 protected:
  // One frame as the controller would run it: the position sample of the
  // action cycle, the hold time of the control interface, the pose states
  // of the animation, then the movement inputs and the systems.
  void run(EntityID id, int frames) {
    for (int i = 0; i < frames; ++i) {
      Humanoid& hu = h(id);
      const Physics& p = physicsOf(id);
      hu.positionHistory.push(GetEntity(id).position);
      hu.positionSampleTime = 0.0f;
      hu.horizontalHoldTime += kDt;
      hu.standing = p.onGround;
      hu.handsDisabled = p.climbing;
      controller().updateMovement(hu, kDt);
      frame(kDt);
    }
  }
};

TEST_F(HumanoidMovementRun, WalksTheFloorUpToAStepAndClimbsALadder) {
  gCore->aiController = &ai;
  setCell(366, 300, stone);  // a one-block step on the left
  standable(366, 301);       // and room to stand on it
  for (int y = 300; y < 312; ++y) setCell(376, y, ladder);
  const EntityID id = makeHumanoid({370.5, 300.0}).id;
  buildBodies();
  run(id, 15);
  ASSERT_TRUE(physicsOf(id).init);
  ASSERT_TRUE(physicsOf(id).onGround);

  // Left along the floor into the step. The body rests just above the
  // cell line (not in the top quarter of its cell) and about the middle of
  // its cell across, so the step assist leaves it there: see the report.
  h(id).leftPressed = true;
  h(id).horizontalHoldTime = 0.0;
  run(id, 40);
  const Entity& stuck = GetEntity(id);
  EXPECT_LT(stuck.position.x, 368.0) << "walked left along the floor";
  EXPECT_GT(stuck.position.x, 367.0) << "up to the step";
  EXPECT_NEAR(stuck.position.y, 300.0, 0.05);
  EXPECT_FALSE(h(id).climbingPose);

  // Right to the ladder, then up it.
  h(id).leftPressed = false;
  h(id).rightPressed = true;
  h(id).horizontalHoldTime = 0.0;
  for (int i = 0; i < 90 && GetEntity(id).position.x < 376.3; ++i) run(id, 1);
  h(id).rightPressed = false;
  h(id).upPressed = true;
  run(id, 60);
  EXPECT_TRUE(physicsOf(id).climbing);
  EXPECT_TRUE(h(id).climbingPose) << "the pose follows the physics";
  EXPECT_GT(GetEntity(id).position.y, 305.0) << "climbed the ladder";
  EXPECT_NEAR(GetEntity(id).position.x, 376.5, 0.5);
}

}  // namespace
}  // namespace tq::test
