#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "physics/support/physics_world.h"
#include "scene/support/event_host.h"
#include "tq/component/humanoid.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

using Results = RegionScene::AutoTargetResults;
using V = sf::Vector2<double>;

constexpr float kFrame = 0.02f;

Results BlockAt(int x, int y, bool background = false) {
  Results r;
  r.block = true;
  r.background = background;
  r.cell = {x, y};
  r.point = {x + 0.5, y + 0.5};
  return r;
}

Results EntityAt(EntityID id, V point, EntityID second = EntityID()) {
  Results r;
  r.entity = true;
  r.entityId = id;
  r.secondEntityId = second;
  r.point = point;
  return r;
}

Results PlaceAt(int x, int y) {
  Results r;
  r.place = true;
  r.cell = {x, y};
  r.point = {x + 0.5, y + 0.5};
  return r;
}

Results AttachAt(int x, int y, int dx, int dy) {
  Results r;
  r.attach = true;
  r.attachSpot = {x, y, dx, dy};
  r.point = {x + 0.5 + dx * 0.25, y + 0.5 + dy * 0.25};
  return r;
}

class AimLockTest : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    blocks.simple("air", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.simple("stone");
    blocks.simple("wair", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.simple("wstone");
    blocks.fg("air").fg("stone").wall("wair").wall("wstone");
    installWorld();
    bareHumanoids.emplace(gCore->humanoidController);

    region = std::make_unique<RegionScene>(nullptr);
    Entity& body = makeEntity("player", {384.0, 384.0});
    body.add(Humanoid());
    player = body.id;
    region->mEventState.mPlayerEntity = player;
    region->mEventState.mAlive = true;
    region->mAimToolKind = [this] { return toolKind; };
    region->mAimQuery = [this](int kind, int mode, V origin, V point) {
      queries.push_back({kind, mode, origin, point});
      return answer ? answer(mode, point) : Results();
    };
  }
  void TearDown() override {
    region.reset();
    bareHumanoids.reset();
    EventHandlerTest::TearDown();
  }

  AimLock& lock() { return region->mEventState.mAimLock; }
  Humanoid& humanoid() { return gCore->entitySystem->getEntity(player).get<Humanoid>(); }
  V origin() { return gCore->entitySystem->getEntity(player).position + V(0.0, 1.5); }
  void stick(float x, float y) { gCore->inputManager->mControllerState.rightStick = {x, y}; }
  V step(bool left = false, bool right = false) { return region->updateAimLock(kFrame, left, right); }
  void useController() {
    InputManager& input = *gCore->inputManager;
    input.mJoysticksEnabled = input.mControllerAttached = input.mControllerActive = true;
    gCore->controllerMode = true;
  }
  // Pumps one event through the scene's own pump, the scene as its host.
  template <class Record>
  void pump(const Record& record) {
    region->mPump.setHost(region.get());
    region->stream(record, 0);
    region->mPump.processEvents({{"regionscene", region.get()}});
  }

  struct Query {
    int kind;
    int mode;
    V origin;
    V point;
  };
  std::optional<WithoutSystem> bareHumanoids;
  std::unique_ptr<RegionScene> region;
  EntityID player;
  int toolKind = 1;
  std::function<Results(int mode, V point)> answer;
  std::vector<Query> queries;
};

void ExpectNear(V got, V want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

// ---- The two free functions ----

TEST(AimLockShapes, ShapeStickSquaresTheDeflectionUpToNinetyPercent) {
  struct Case {
    float x, y;
    double length;
    V direction;  // unit vector, world y upward
  };
  const Case cases[] = {
      {90, 0, 1.0, {1, 0}},         {100, 0, 1.0, {1, 0}},       {-60, 80, 1.0, {-0.6, -0.8}},
      {45, 0, 0.25, {1, 0}},        {0, -45, 0.25, {0, 1}},      {0, 30, 1.0 / 9.0, {0, -1}},
      {70.71068f, 70.71068f, 1.0, {0.70710678, -0.70710678}},
  };
  for (const Case& c : cases) {
    const V s = ShapeStick(c.x, c.y);
    EXPECT_NEAR(std::hypot(s.x, s.y), c.length, 1e-6) << c.x << " " << c.y;
    EXPECT_NEAR(s.x, c.direction.x * c.length, 1e-6) << c.x << " " << c.y;
    EXPECT_NEAR(s.y, c.direction.y * c.length, 1e-6) << c.x << " " << c.y;
  }
  const V rest = ShapeStick(0, 0);
  EXPECT_EQ(rest, V(0.0, 0.0));
}

TEST(AimLockShapes, HoldTargetLockKeepsNearerAndFarSideCandidatesAndLetsAFarAimGo) {
  const V o(0, 0);
  const V lockPoint(2, 0);
  struct Case {
    const char* what;
    V aim;
    V candidate;
    bool hold;
  };
  const Case cases[] = {
      {"nearer to the origin", {2.2, 0}, {1.5, 0.2}, true},
      {"farther out, same side, aim near the lock", {2.5, 0}, {3, 0.5}, false},
      {"farther out on the far side", {2.5, 0}, {-3, 0}, true},
      {"farther out, aim more than 0.75 away", {2.8, 0}, {3, 0}, true},
      {"aim just within 0.75", {2.74, 0}, {3, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(HoldTargetLock(o, c.aim, lockPoint, c.candidate), c.hold) << c.what;
}

// ---- setAimState ----

TEST_F(AimLockTest, SetAimStateShowsTheCursorAndTheHintOfEachState) {
  const int hints[] = {0, 0, 1, 2, 3, 5, 4};
  for (int state = 1; state <= 6; ++state) {
    lock() = AimLock();
    region->mLockHintKind = 9;
    gCore->inputManager->mControllerCursorVisible = false;
    region->setAimState(state, false);
    EXPECT_EQ(lock().state, state);
    EXPECT_FALSE(lock().resetRequested);
    EXPECT_TRUE(gCore->inputManager->mControllerCursorVisible) << state;
    EXPECT_EQ(region->mLockHintKind, hints[state]) << state;

    // Quietly: the state and the reset request, nothing shown.
    lock() = AimLock();
    region->mLockHintKind = 9;
    gCore->inputManager->mControllerCursorVisible = false;
    region->setAimState(state, true);
    EXPECT_EQ(lock().state, state);
    EXPECT_TRUE(lock().resetRequested);
    EXPECT_FALSE(gCore->inputManager->mControllerCursorVisible) << state;
    EXPECT_EQ(region->mLockHintKind, 9) << state;
  }

  // The current state again: nothing at all.
  lock() = AimLock();
  lock().state = 2;
  lock().lockedBlock = true;
  region->mLockHintKind = 9;
  region->setAimState(2, true);
  EXPECT_FALSE(lock().resetRequested);
  EXPECT_EQ(region->mLockHintKind, 9);
}

TEST_F(AimLockTest, StateZeroClearsTheWholeRecordQuietOrNot) {
  for (const bool quiet : {false, true}) {
    lock().state = 3;
    lock().entityLocked = true;
    lock().entity = player;
    lock().lockPoint = {1, 2};
    lock().switchTimer = 0.5f;
    gCore->inputManager->mControllerCursorVisible = true;
    region->mLockHintKind = 2;
    region->setAimState(0, quiet);
    AimLock expected;
    expected.resetRequested = quiet;
    EXPECT_EQ(lock().state, 0);
    EXPECT_EQ(lock().resetRequested, quiet);
    EXPECT_FALSE(lock().entityLocked);
    EXPECT_EQ(lock().entity, EntityID());
    EXPECT_EQ(lock().lockPoint, V(0.0, 0.0));
    EXPECT_EQ(lock().switchTimer, 0.0f);
    EXPECT_FALSE(gCore->inputManager->mControllerCursorVisible) << quiet;
    EXPECT_EQ(region->mLockHintKind, 0) << quiet;
  }
}

// ---- The update ----

TEST_F(AimLockTest, TheStickAimsFromTwentyOnEitherAxis) {
  struct Case {
    float x, y;
    int kind;
    int state;
  };
  const Case cases[] = {
      {19, 19, 1, 0}, {20, 0, 1, 1}, {0, -20, 2, 1}, {-20, 0, 4, 1}, {0, 20, 3, 5}, {20, 0, 0, 0},
  };
  for (const Case& c : cases) {
    lock() = AimLock();
    toolKind = c.kind;
    stick(c.x, c.y);
    step();
    EXPECT_EQ(lock().state, c.state) << c.x << " " << c.y << " kind " << c.kind;
    if (c.state != 0) {
      EXPECT_EQ(lock().aimOffset, V(0.5, 0.0));
    }
  }
  EXPECT_TRUE(queries.empty());  // leaving idle queries nothing yet

  humanoid().facingRight = 0;
  lock() = AimLock();
  stick(30, 0);
  toolKind = 1;
  step();
  EXPECT_EQ(lock().aimOffset, V(-0.5, 0.0));
}

TEST_F(AimLockTest, TheIdleCursorRestsAheadOrTheWayThePlayerWalks) {
  stick(0, 0);
  struct Case {
    bool facingRight, left, right;
    double dx;
  };
  for (const Case c : {Case{true, false, false, 2}, Case{false, false, false, -2}, Case{true, true, false, -2},
                       Case{false, false, true, 2}, Case{false, true, true, 2}}) {
    humanoid().facingRight = c.facingRight ? 1 : 0;
    ExpectNear(step(c.left, c.right), origin() + V(c.dx, 0), "idle");
  }
  // Leaving idle and coming back keep the idle cursor: no lock point yet.
  stick(50, 0);
  humanoid().facingRight = 1;
  ExpectNear(step(), origin() + V(2, 0), "leaving idle");
  stick(0, 0);
  ExpectNear(step(), origin() + V(2, 0), "back to idle");
  EXPECT_EQ(lock().state, 0);
}

TEST_F(AimLockTest, FreeAimLocksWhatTheQueryFinds) {
  const EntityID other = makeEntity("other", {386.0, 386.0}).id;
  struct Case {
    const char* what;
    int kind;
    Results found;
    int state;
    int hint;
  };
  const Case cases[] = {
      {"block", 1, BlockAt(386, 385), 2, 1},
      {"entity, bare hands", 1, EntityAt(other, {386.5, 387}), 3, 2},
      {"entity, other item", 2, EntityAt(other, {386.5, 387}), 4, 3},
      {"entity, held block", 4, EntityAt(other, {386.5, 387}), 4, 3},
      {"placement", 4, PlaceAt(386, 384), 6, 4},
      {"attachment", 4, AttachAt(386, 384, 0, -1), 6, 4},
  };
  for (const Case& c : cases) {
    lock() = AimLock();
    lock().state = 1;
    lock().aimOffset = {0.5, 0};
    lock().switchTimer = 0.05f;  // this frame's time takes it past the delay
    toolKind = c.kind;
    queries.clear();
    answer = [&](int, V) { return c.found; };
    stick(60, 0);
    const V cursor = step();
    ASSERT_EQ(queries.size(), 1u) << c.what;
    EXPECT_EQ(queries[0].mode, 0);
    EXPECT_EQ(queries[0].kind, c.kind);
    ExpectNear(cursor, origin() + V(0.5, 0) + 5.0 * ShapeStick(60, 0), c.what);
    ExpectNear(queries[0].point, cursor, c.what);
    EXPECT_EQ(lock().state, c.state) << c.what;
    EXPECT_EQ(region->mLockHintKind, c.hint) << c.what;
    EXPECT_EQ(lock().lockPoint, c.found.point) << c.what;
    ExpectNear(lock().lockOffset, c.found.point - origin(), c.what);
    EXPECT_TRUE(lock().freshLock);
    EXPECT_EQ(lock().switchTimer, 0.0f);
    EXPECT_EQ(lock().lockedBlock, c.found.block);
    EXPECT_EQ(lock().entityLocked, c.found.entity);
    EXPECT_EQ(lock().placeLocked, c.found.place);
    EXPECT_EQ(lock().attachLocked, c.found.attach);
  }
  EXPECT_EQ(lock().attachPoint, (AttachSpot{386, 384, 0, -1}));
}

TEST_F(AimLockTest, ALockChangesOnlyAfterTheSwitchDelayUnlessTheCandidateLiesFartherOut) {
  // A block locked 2 to the right of the aim origin, the aim 0.5 beyond it.
  const V o = origin();
  const sf::Vector2i lockedCell(386, 385);
  stick(60, 0);
  const V aim = o + V(0.5, 0) + 5.0 * ShapeStick(60, 0);  // 3.83 to the right
  struct Case {
    const char* what;
    Results candidate;
    int framesHeld;  // frames the lock keeps before it moves (-1: never within the run)
  };
  const Case cases[] = {
      // Nearer to O: waits until the timer passes 0.05 s (three frames).
      {"nearer", BlockAt(385, 385), 2},
      // Farther out on the same side with the aim within 0.75: at once.
      {"farther out", BlockAt(388, 385), 0},
  };
  for (const Case& c : cases) {
    lock() = AimLock();
    lock().state = 2;
    lock().aimOffset = {0.5, 0};
    region->lockBlock(o, aim - V(0.3, 0), lockedCell, true);
    answer = [&](int, V) { return c.candidate; };
    int kept = 0;
    while (lock().cell == lockedCell && kept < 10) {
      step();
      if (lock().cell == lockedCell) ++kept;
    }
    EXPECT_EQ(kept, c.framesHeld) << c.what;
    EXPECT_EQ(lock().cell, c.candidate.cell) << c.what;
    EXPECT_EQ(lock().state, 2);
  }
}

TEST_F(AimLockTest, ALockWithNothingFoundFallsBackToFreeAim) {
  const EntityID other = makeEntity("other", {386.0, 386.0}).id;
  struct Case {
    int state;
    Results lockOn;
  };
  for (const Case& c : {Case{2, BlockAt(386, 385)}, Case{3, EntityAt(other, {386.5, 387})},
                        Case{4, EntityAt(other, {386.5, 387})}, Case{6, AttachAt(386, 384, 0, -1)}}) {
    lock() = AimLock();
    lock().state = c.state;
    region->lockBlock(origin(), c.lockOn.point, c.lockOn.cell, true);
    if (c.lockOn.entity) region->lockEntity(origin(), c.lockOn.point, other, EntityID());
    if (c.lockOn.attach) region->lockAttach(origin(), c.lockOn.point, c.lockOn.attachSpot);
    answer = nullptr;
    stick(0, -60);
    step();
    step();
    EXPECT_EQ(lock().state, c.state) << "0.04 s without a find";
    step();
    EXPECT_EQ(lock().state, 1) << c.state;
    EXPECT_EQ(lock().lostTimer, 0.0f);
  }
}

TEST_F(AimLockTest, AResetRequestDropsTheLockFirst) {
  lock().state = 2;
  lock().resetRequested = true;
  lock().lockedBlock = true;
  stick(0, 0);
  const V cursor = step();
  EXPECT_EQ(lock().state, 0);
  EXPECT_FALSE(lock().lockedBlock);
  EXPECT_FALSE(lock().resetRequested);
  ExpectNear(cursor, origin() + V(2, 0), "idle after the reset");
}

TEST_F(AimLockTest, ABlockLockAtRestPointsAtItsCellUntilItIsOutOfReach) {
  const V o = origin();
  lock().state = 2;
  lock().aimOffset = {0.5, 0};
  region->lockBlock(o, {386.5, 385.5}, {386, 385}, true);
  region->mLockHintKind = 1;
  gCore->inputManager->mControllerCursorVisible = true;
  stick(5, 5);
  const V cursor = step();
  EXPECT_EQ(cursor, V(386.5, 385.5));
  EXPECT_FALSE(gCore->inputManager->mControllerCursorVisible);
  EXPECT_TRUE(queries.empty());
  EXPECT_TRUE(region->mTargetInReach);
  EXPECT_EQ(region->mTargetCell, sf::Vector2i(386, 385));

  // The player walks off: out of reach, the query looks again around the
  // old lock point (mode 1) and the lock moves; the drawn cursor stays.
  Entity& body = gCore->entitySystem->getEntity(player);
  body.position.x -= 10.0;
  answer = [](int mode, V) { return mode == 1 ? BlockAt(380, 385) : Results(); };
  step();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].mode, 1);
  ExpectNear(queries[0].point, V(387.0, 385.5), "around the old lock point");
  EXPECT_EQ(lock().state, 2);
  EXPECT_EQ(lock().cell, sf::Vector2i(380, 385));
  EXPECT_FALSE(lock().freshLock);
  EXPECT_EQ(lock().drawnLockPoint, V(386.5, 385.5));

  // Out of reach again with nothing found: idle, the target dropped.
  body.position.x -= 10.0;
  answer = nullptr;
  region->mTargetCellSet = true;
  const V idle = step();
  EXPECT_EQ(lock().state, 0);
  EXPECT_EQ(region->mLockHintKind, 0);
  EXPECT_FALSE(region->mTargetCellSet);
  ExpectNear(idle, origin() + V(2, 0), "idle cursor");
}

TEST_F(AimLockTest, AnEntityLockFollowsItsEntityAndMovesOnWhenItIsGone) {
  Entity& target = makeEntity("target", {388.0, 384.0});
  const EntityID id = target.id;
  const EntityID other = makeEntity("other", {380.0, 384.0}).id;
  lock().state = 3;
  lock().aimOffset = {0.5, 0};
  region->lockEntity(origin(), {388.0, 385.0}, id, EntityID());
  EXPECT_EQ(lock().entityOffset, V(0.0, 1.0));

  // Deflected, the query keeps finding it: the lock point rides along.
  answer = [&](int, V) { return EntityAt(id, {388.0, 385.0}); };
  stick(60, 0);
  gCore->entitySystem->getEntity(id).position = {390.0, 384.0};
  step();
  EXPECT_EQ(lock().lockPoint, V(390.0, 385.0));
  EXPECT_EQ(lock().entity, id);

  // The entity goes: in state 3 the lock looks again (mode 1).
  gCore->entitySystem->removeEntity(id, 0);
  queries.clear();
  answer = [&](int mode, V) { return mode == 1 ? EntityAt(other, {380.0, 385.0}) : EntityAt(other, {380, 385}); };
  step();
  ASSERT_FALSE(queries.empty());
  EXPECT_EQ(queries[0].mode, 1);
  EXPECT_EQ(lock().entity, other);
  EXPECT_EQ(lock().state, 3);

  // And with nothing found it drops to idle.
  gCore->entitySystem->removeEntity(other, 0);
  answer = nullptr;
  step();
  EXPECT_EQ(lock().state, 0);
  EXPECT_FALSE(lock().entityLocked);
}

TEST_F(AimLockTest, LockingAnInteractableMakesItTheNearest) {
  const EntityID chest = makeEntity("chest").id;
  const EntityID talker = makeEntity("talker").id;
  RegionScene::Interactable listed;
  listed.entity = talker;
  region->mInteractables.push_back(listed);
  region->mNearestInteractable = chest;
  region->mNearestInteractableTime = 0.7f;
  region->lockEntity(origin(), {384, 386}, chest, talker);  // the chest is not listed, the second one is
  EXPECT_EQ(region->mNearestInteractable, talker);
  EXPECT_EQ(region->mNearestInteractableTime, 0.0f);

  region->mNearestInteractableTime = 0.7f;
  region->lockEntity(origin(), {384, 386}, chest, EntityID());
  EXPECT_EQ(region->mNearestInteractable, talker);
  EXPECT_EQ(region->mNearestInteractableTime, 0.7f);
}

TEST_F(AimLockTest, AWeaponAimsFromThePlayerAndSwitchesEntitiesInPlace) {
  const EntityID a = makeEntity("a", {390.0, 386.0}).id;
  toolKind = 3;
  lock().state = 5;
  stick(45, 0);
  answer = [&](int, V) { return EntityAt(a, {390.0, 386.5}); };
  const V p = gCore->entitySystem->getEntity(player).position;
  ExpectNear(step(), p + V(2.0, 1.5) + 8.0 * ShapeStick(45, 0), "facing right");
  EXPECT_EQ(lock().state, 5);
  // Within the switch delay the empty lock point holds (the candidate lies
  // nearer to the aim origin): the third frame takes the entity.
  humanoid().facingRight = 0;
  lock() = AimLock();
  lock().state = 5;
  ExpectNear(step(), p + V(-2.2, 1.5) + 8.0 * ShapeStick(45, 0), "facing left");
  step();
  step();
  EXPECT_EQ(lock().entity, a);
  EXPECT_EQ(lock().state, 5);
  EXPECT_EQ(region->mLockHintKind, 0);  // set directly: no hint shown

  stick(0, 0);
  step();
  EXPECT_EQ(lock().state, 0);
}

TEST_F(AimLockTest, AnAttachmentLockHoldsWithinEightBlocksOfTheAimOrigin) {
  toolKind = 4;
  stick(0, 0);
  const AttachSpot spot{376, 385, 1, 0};
  struct Case {
    double playerX;  // the aim origin lies on the spot's row
    int state;
  };
  for (const Case c : {Case{383.9, 6}, Case{384.5, 0}}) {
    gCore->entitySystem->getEntity(player).position = {c.playerX, 383.5};
    lock() = AimLock();
    lock().state = 6;
    region->mAttachTargetSet = false;
    region->lockAttach(origin(), {spot.x + 0.75, spot.y + 0.5}, spot);
    step();
    EXPECT_EQ(lock().state, c.state) << c.playerX - spot.x;
    EXPECT_EQ(region->mAttachTargetSet, c.state == 6);
    if (c.state == 6) {
      EXPECT_EQ(region->mAttachTarget, spot);
    }
  }
}

TEST_F(AimLockTest, APlacementLockThatCannotBePlacedLooksAgain) {
  toolKind = 4;
  stick(0, 0);
  const V o = origin();
  // Far out of the player's reach: never placeable from here.
  lock().state = 6;
  region->lockPlace(o, {400.5, 384.5}, {400, 384});
  answer = [](int mode, V) { return mode == 1 ? PlaceAt(399, 384) : Results(); };
  step();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].mode, 1);
  EXPECT_EQ(lock().cell, sf::Vector2i(399, 384));
  EXPECT_TRUE(region->mTargetCellSet);
  EXPECT_TRUE(region->mTargetInReach);
  EXPECT_TRUE(region->mTargetPlaceable);
  EXPECT_EQ(region->mTargetCell, sf::Vector2i(399, 384));

  answer = nullptr;
  region->mTargetPlaceable = false;
  step();
  EXPECT_EQ(lock().state, 0);
  EXPECT_FALSE(region->mTargetPlaceable);
}

// ---- The re-target routines ----

TEST_F(AimLockTest, RetargetsRunOnlyInTheirStatesAndDropALostLock) {
  using Retarget = void (RegionScene::*)();
  struct Case {
    const char* what;
    Retarget retarget;
    std::vector<int> states;
    Results found;
  };
  const EntityID other = makeEntity("other").id;
  const Case cases[] = {
      {"block", &RegionScene::retargetBlock, {2}, BlockAt(380, 385, true)},
      {"entity", &RegionScene::retargetEntity, {3, 4}, EntityAt(other, {384, 386})},
      {"place", &RegionScene::retargetPlace, {6}, PlaceAt(380, 385)},
      {"attach", &RegionScene::retargetAttach, {6}, AttachAt(380, 385, 0, 1)},
  };
  for (const Case& c : cases) {
    for (int state = 0; state <= 6; ++state) {
      const bool runs = std::find(c.states.begin(), c.states.end(), state) != c.states.end();
      for (const bool finds : {true, false}) {
        lock() = AimLock();
        lock().state = state;
        lock().lockOffset = {1.0, 0.5};
        lock().aimOffset = {-0.5, 0};
        lock().freshLock = true;
        region->mLockHintKind = 7;
        queries.clear();
        answer = [&](int, V) { return finds ? c.found : Results(); };
        (region.get()->*c.retarget)();
        if (!runs) {
          EXPECT_TRUE(queries.empty()) << c.what << " " << state;
          EXPECT_EQ(lock().state, state);
          continue;
        }
        ASSERT_EQ(queries.size(), 1u) << c.what;
        EXPECT_EQ(queries[0].mode, 1);
        EXPECT_EQ(queries[0].kind, toolKind);
        ExpectNear(queries[0].point, origin() + V(0.5, 0.5), c.what);
        if (finds) {
          EXPECT_EQ(lock().state, state) << c.what;
          EXPECT_EQ(lock().lockPoint, c.found.point) << c.what;
          EXPECT_FALSE(lock().freshLock) << c.what;
          EXPECT_EQ(region->mLockHintKind, 7);
        } else {
          EXPECT_EQ(lock().state, 0) << c.what;
          EXPECT_EQ(region->mLockHintKind, 0) << c.what;
          EXPECT_EQ(lock().lockOffset, V(0.0, 0.0));
        }
      }
    }
  }
  // A refreshed block lock keeps the layer the query found.
  lock() = AimLock();
  lock().state = 2;
  answer = [](int, V) { return BlockAt(380, 385, true); };
  region->retargetBlock();
  EXPECT_TRUE(lock().lockedBlock);
  EXPECT_TRUE(lock().background);
  EXPECT_EQ(lock().cell, sf::Vector2i(380, 385));
}

// ---- Retargets from pumped events ----

TEST_F(AimLockTest, AClearedBlockLockMovesToTheNextBlockOrDropsToIdle) {
  useController();
  for (const bool another : {true, false}) {
    world->setBlock(386, 385, Block(blocks.id("stone")));
    lock() = AimLock();
    lock().state = 2;
    lock().aimOffset = {0.5, 0};
    region->lockBlock(origin(), {386.5, 385.5}, {386, 385}, true);
    region->mLockHintKind = 1;
    queries.clear();
    answer = [&](int mode, V) { return another && mode == 1 ? BlockAt(386, 384) : Results(); };
    EvClearBlock clear;
    clear.x = 386;
    clear.y = 385;
    pump(clear);
    ASSERT_EQ(queries.size(), 1u) << another;
    ExpectNear(queries[0].point, V(387.0, 385.5), "around the old lock point");
    EXPECT_EQ(lock().state, another ? 2 : 0);
    EXPECT_EQ(lock().cell, another ? sf::Vector2i(386, 384) : sf::Vector2i(0, 0));
    EXPECT_EQ(region->mLockHintKind, another ? 1 : 0);
  }
}

TEST_F(AimLockTest, ASetBlockOnTheLockedPlacementCellLooksAgain) {
  useController();
  toolKind = 4;
  lock().state = 6;
  region->lockPlace(origin(), {386.5, 385.5}, {386, 385});
  answer = [](int mode, V) { return mode == 1 ? PlaceAt(386, 386) : Results(); };
  EvSetBlock set;
  set.type = blocks.id("stone");
  set.x = 386;
  set.y = 385;
  pump(set);
  EXPECT_EQ(lock().state, 6);
  EXPECT_EQ(lock().cell, sf::Vector2i(386, 386));
}

TEST_F(AimLockTest, AnAttachmentLockLooksAgainOnceAQuarterSecondHasPassed) {
  useController();
  toolKind = 4;
  lock().state = 6;
  region->lockAttach(origin(), {386.5, 385.25}, {386, 385, 0, -1});
  answer = [](int mode, V) { return mode == 1 ? AttachAt(387, 385, 0, -1) : Results(); };
  EvTryAttachItem attach;
  attach.entity = player;
  attach.index = 0;  // nothing there: refused, the lock still looks again
  attach.x = 386;
  attach.y = 385;
  pump(attach);
  EXPECT_TRUE(queries.empty());
  ASSERT_EQ(region->mTimers.size(), 1u);
  const auto run = [&](double now) {
    RegionScene::Timer& timer = region->mTimers[0];
    return timer.call(timer.stamp, timer.stamp + now, 0.0);
  };
  EXPECT_TRUE(run(0.25));  // not more than a quarter second yet
  EXPECT_TRUE(queries.empty());
  EXPECT_FALSE(run(0.26));
  EXPECT_EQ(lock().attachPoint, (AttachSpot{387, 385, 0, -1}));
}

TEST_F(AimLockTest, WieldingAnotherKindOfToolDropsTheLock) {
  useController();
  // A weapon aim needs a weapon; the player holds nothing.
  lock().state = 5;
  lock().entityLocked = true;
  region->mLockHintKind = 5;
  EvWieldItem wield;
  wield.entity = player;
  wield.itemIndex = 0;
  pump(wield);
  EXPECT_EQ(lock().state, 0);
  EXPECT_FALSE(lock().entityLocked);
  EXPECT_EQ(region->mLockHintKind, 0);
}

}  // namespace
}  // namespace tq::test
