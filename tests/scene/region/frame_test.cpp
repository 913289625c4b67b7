// The region scene's frame with stand-in systems and no core: time scaling,
// slow motion, hit freeze, timers, the fluid clock, the wheel, the trail of
// safe positions, the ambient light table, the paused frame, the event pass.

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include "scene/support/removed_entity_event.h"
#include "tq/common/log.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/calldelayed.h"
#include "tq/system/entity/componentsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/world/regiontype.h"

namespace {

using tq::EntityID;
using tq::EventType;
using Journal = std::vector<std::string>;

// Writes down every update it gets: "name phase dt".
class StubSystem : public tq::ComponentSystem {
 public:
  StubSystem(std::string name, Journal& journal) : mName(std::move(name)), mJournal(journal) {}
  bool handlesComponentType(int) override { return false; }
  void onComponentEnabled(tq::Entity&, tq::ComponentID) override {}
  void update(int phase, double dt) override {
    mJournal.push_back(mName + " " + std::to_string(phase));
    lastDt = dt;
  }
  std::string getName() override { return mName; }
  double lastDt = -1.0;

 private:
  std::string mName;
  Journal& mJournal;
};

// Writes down the entity of every RemovedEntity broadcast to it.
class Receiver : public tq::EventReceiver {
 public:
  void onEvent(EventType kind, void* event) override {
    if (kind != tq::EV_REMOVED_ENTITY) return;
    const auto& removed = *static_cast<tq::EvRemovedEntity*>(event);
    const auto id = static_cast<unsigned>(removed.entity);
    seen.push_back(id);
    if (action) action(id);
  }
  std::vector<unsigned> seen;
  std::function<void(unsigned)> action;
};

using tq::test::Removed;

class RegionFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tq::gCore, nullptr);
    scene.mSystems = {&physics, &humanoid, &render, &decoration};
    // The reset's values (its texture look-up needs a package).
    scene.mEventState.mAlive = true;
    scene.mEventState.mSlowMotionFactor = 0.0;
  }
  void TearDown() override { tq::SetDelayedCallQueue(nullptr); }

  void frames(int count, float dt) {
    for (int i = 0; i < count; ++i) scene.update(dt);
  }

  Journal journal;
  StubSystem physics{"physics system", journal};
  StubSystem humanoid{"humanoid controller", journal};
  StubSystem render{"render system", journal};
  StubSystem decoration{"decoration system", journal};
  tq::RegionScene scene{nullptr};
};

TEST_F(RegionFrameTest, TimeScaleSpeedsTheWorldButNotTheFrame) {
  scene.mTimeScale = 1.1;
  scene.update(0.5f);
  const double scaled = static_cast<float>(1.1) * 0.5f;
  EXPECT_DOUBLE_EQ(scene.mGameTime, scaled);
  EXPECT_DOUBLE_EQ(scene.mWorldClock, scaled * 120.0);
  EXPECT_DOUBLE_EQ(physics.lastDt, scaled);
  EXPECT_FLOAT_EQ(scene.mLastFrameTime, 0.5f);
  EXPECT_EQ(scene.mFrameCount, 1);
  // Phases 0, 1, 2, each over the whole list.
  EXPECT_EQ(journal.size(), 12u);
  EXPECT_EQ(journal[0], "physics system 0");
  EXPECT_EQ(journal[4], "physics system 1");
  EXPECT_EQ(journal[11], "decoration system 2");
}

TEST_F(RegionFrameTest, SlowMotionFallsRampsBackAndEndsByItself) {
  auto& s = scene.mEventState;
  s.mSlowMotion = true;
  s.mSlowMotionFactor = 0.2;
  s.mSlowMotionPhase = 0;
  const float dt = 1.0f / 60.0f;
  scene.update(dt);
  // The frame runs at the factor the last step left; the step lowers it.
  EXPECT_NEAR(physics.lastDt, dt * 0.2, 1e-7);
  EXPECT_EQ(s.mSlowMotionPhase, 1);
  EXPECT_DOUBLE_EQ(s.mSlowMotionFactor, 0.1);
  scene.update(dt);
  EXPECT_NEAR(physics.lastDt, dt * 0.1, 1e-7);

  int steps = 2;
  while (s.mSlowMotion && steps < 600) {
    scene.update(dt);
    ++steps;
  }
  EXPECT_FALSE(s.mSlowMotion);
  // 0.3 s held at 0.1, then a ramp of about half a second.
  EXPECT_GT(steps, 18);
  EXPECT_LT(steps, 120);
  EXPECT_GT(s.mSlowMotionFactor, 1.0);
  scene.update(dt);
  EXPECT_NEAR(physics.lastDt, dt, 1e-7);
}

TEST_F(RegionFrameTest, FixedSlowMotionHoldsTheFactor) {
  auto& s = scene.mEventState;
  s.mSlowMotion = true;
  s.mSlowMotionPhase = 3;
  s.mSlowMotionFactor = 0.2;
  frames(200, 0.05f);
  EXPECT_TRUE(s.mSlowMotion);
  EXPECT_DOUBLE_EQ(s.mSlowMotionFactor, 0.15);
  EXPECT_NEAR(physics.lastDt, 0.05f * 0.15, 1e-7);
}

TEST_F(RegionFrameTest, HitFreezeSlowsFromTheSecondStepUntilItsTimeIsUsed) {
  scene.mHitFreeze = true;
  scene.mHitFreezeTime = 0.025;
  const float dt = 0.01f;
  scene.update(dt);
  EXPECT_TRUE(scene.mHitFreezeStarted);
  EXPECT_FLOAT_EQ(static_cast<float>(physics.lastDt), dt);
  scene.update(dt);
  EXPECT_FLOAT_EQ(static_cast<float>(physics.lastDt), dt / 20.0f);
  scene.update(dt);
  EXPECT_TRUE(scene.mHitFreeze);
  EXPECT_FLOAT_EQ(static_cast<float>(physics.lastDt), dt / 20.0f);
  scene.update(dt);  // 0.025 - 3 x 0.01 < 0
  EXPECT_FALSE(scene.mHitFreeze);
  EXPECT_FALSE(scene.mHitFreezeStarted);
  EXPECT_FLOAT_EQ(static_cast<float>(physics.lastDt), dt);
  // The frame time of the game clock is not slowed.
  EXPECT_NEAR(scene.mGameTime, 4 * dt, 1e-6);
}

TEST_F(RegionFrameTest, TimersRunOnceWhenTheGameTimeIsPastTheirDelay) {
  int runs = 0;
  scene.update(0.25f);
  scene.addTimer([&runs] { ++runs; }, 0.25);
  frames(1, 0.25f);
  EXPECT_EQ(runs, 0) << "equal to the stamp plus the delay is not past it";
  frames(1, 0.125f);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(scene.mTimers.empty());
  frames(3, 0.25f);
  EXPECT_EQ(runs, 1);

  // A timer added by a timer waits for the next frame.
  scene.addTimer([&] { scene.addTimer([&runs] { runs += 10; }, 0.0); }, 0.0);
  frames(1, 0.25f);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(scene.mTimers.size(), 1u);
  frames(1, 0.25f);
  EXPECT_EQ(runs, 11);
}

TEST_F(RegionFrameTest, FluidClockRunsAtMostTwoStepsAFrame) {
  scene.update(0.3f);
  EXPECT_NEAR(scene.mFluidClock, 0.2, 1e-6);
  scene.mFluidClock = 0.0;
  scene.mFluidsFrozen = true;
  scene.update(0.3f);
  EXPECT_EQ(scene.mFluidClock, 0.0);
}

TEST_F(RegionFrameTest, PausedFrameMovesOnlyTheAnimationSystems) {
  scene.mGamePaused = true;
  int runs = 0;
  scene.addTimer([&runs] { ++runs; }, 0.0);
  scene.update(0.1f);
  const Journal expected = {"humanoid controller 0", "render system 0", "decoration system 0",
                            "humanoid controller 1", "render system 1", "decoration system 1",
                            "humanoid controller 2", "render system 2", "decoration system 2"};
  EXPECT_EQ(journal, expected);
  EXPECT_DOUBLE_EQ(humanoid.lastDt, 0.1f);  // real time
  EXPECT_EQ(scene.mWorldClock, 0.0);
  EXPECT_EQ(scene.mFrameCount, 0);
  EXPECT_EQ(runs, 0);

  // The editor may ask the paused world to run for a while.
  journal.clear();
  scene.mEditorOn = true;
  scene.mEditorWorldStep = 0.15f;
  frames(2, 0.1f);
  EXPECT_EQ(scene.mFrameCount, 2);
  EXPECT_EQ(runs, 1);
  journal.clear();
  scene.update(0.1f);
  EXPECT_EQ(journal.size(), 9u);
  EXPECT_EQ(scene.mFrameCount, 2);
}

TEST_F(RegionFrameTest, AFreezingCutsceneStopsTheWorldOnceTheIntroHasShown) {
  struct Case {
    int kind;
    double introClock;
    bool freezes;
    bool stepped;
  };
  for (const Case& c : {Case{3, 0.0, true, false}, Case{3, 0.0, false, true}, Case{0, 0.5, true, true},
                        Case{0, 1.0, true, false}}) {
    const int before = scene.mFrameCount;
    scene.mInCutscene = true;
    scene.mCutsceneKind = c.kind;
    scene.mCutscene.introTime = c.introClock;
    scene.mCutscene.freezeWorld = c.freezes;
    scene.update(0.1f);
    EXPECT_EQ(scene.mFrameCount - before, c.stepped ? 1 : 0) << c.kind << " " << c.introClock;
  }
}

TEST_F(RegionFrameTest, PauseMenuRequestWaitsForTheConsoleEditorAndCutscenes) {
  scene.mDebugTextEntry = true;
  EXPECT_FALSE(scene.requestPauseMenu());
  scene.mDebugTextEntry = false;
  scene.mEditorOn = true;
  EXPECT_FALSE(scene.requestPauseMenu());
  scene.mEditorOn = false;
  scene.mInCutscene = true;
  EXPECT_FALSE(scene.requestPauseMenu());
  scene.mInCutscene = false;
  EXPECT_FALSE(scene.mGamePaused);
  // (Which page it shows: the dispatch tests, over a core.)
  EXPECT_TRUE(scene.requestPauseMenu());
  EXPECT_TRUE(scene.mGamePaused);
}

TEST_F(RegionFrameTest, EditorCloseRequestUnpauses) {
  scene.setGamePaused(true);
  EXPECT_TRUE(scene.mSystemsPaused);
  EXPECT_TRUE(physics.isPaused());
  scene.mEditorOn = true;
  scene.mEditorCloseRequest = true;
  scene.update(0.1f);
  EXPECT_FALSE(scene.mEditorOn);
  EXPECT_FALSE(scene.mGamePaused);
  EXPECT_FALSE(scene.mSystemsPaused);
  EXPECT_FALSE(render.isPaused());
}

TEST_F(RegionFrameTest, ResetAndTheSwitchToMouseAndKeysForgetTheControllersTargets) {
  for (const bool byReset : {true, false}) {
    scene.mEventState.mAimLock.state = 3;
    scene.mEventState.mAimLock.entityLocked = true;
    scene.mInteractables.resize(2);
    scene.mNearestInteractable = EntityID(7);
    scene.mNearestInteractableTime = 0.5f;
    if (byReset) {
      scene.reset();
    } else {
      scene.onInputDeviceChanged();  // no core: mouse and keyboard
    }
    EXPECT_EQ(scene.mEventState.mAimLock.state, 0) << byReset;
    EXPECT_FALSE(scene.mEventState.mAimLock.entityLocked) << byReset;
    EXPECT_TRUE(scene.mInteractables.empty()) << byReset;
    EXPECT_EQ(scene.mNearestInteractable, EntityID()) << byReset;
    EXPECT_EQ(scene.mNearestInteractableTime, 0.0f) << byReset;
  }
}

TEST_F(RegionFrameTest, TheNextRegionStartsWithoutTheLastRegionsEditorElements) {
  scene.mEditorElements.resize(2);
  scene.mSelectedElement = 1;
  scene.mSelectedMob = EntityID(9);
  scene.reset();
  EXPECT_TRUE(scene.mEditorElements.empty());
  EXPECT_EQ(scene.mSelectedElement, -1);
  EXPECT_EQ(scene.mSelectedMob, EntityID());
}

// Reset alone, and the shutdown of a region left with a page open (a won
// game's statistics lead only out of the game), which drops the list of
// systems before its reset.
TEST_F(RegionFrameTest, ARegionLeftPausedLeavesNoSystemPausedForTheNext) {
  for (const bool shutDown : {false, true}) {
    SCOPED_TRACE(shutDown ? "shut down" : "reset");
    scene.mSystems = {&physics, &humanoid, &render, &decoration};
    scene.setGamePaused(true);
    ASSERT_TRUE(physics.isPaused());
    if (shutDown) {
      scene.shutdown();
    } else {
      scene.reset();
    }
    EXPECT_FALSE(scene.mGamePaused);
    EXPECT_FALSE(scene.mSystemsPaused);
    for (const StubSystem* system : {&physics, &humanoid, &render, &decoration}) EXPECT_FALSE(system->isPaused());
  }
}

sf::Event Wheel(float delta) {
  sf::Event event;
  event.type = sf::Event::MouseWheelScrolled;
  event.mouseWheelScroll.delta = delta;
  return event;
}

TEST_F(RegionFrameTest, WheelStepsAddUpToASlotChoiceThenCoolDown) {
  scene.handleEvent(Wheel(0.6f));
  EXPECT_NEAR(scene.mWheelDelta, 0.6, 1e-6);
  EXPECT_EQ(scene.mWheelCooldown, 0.0);
  // A lone small step decays at 2 per second.
  scene.update(0.1f);
  EXPECT_NEAR(scene.mWheelDelta, 0.4, 1e-6);
  frames(3, 0.1f);
  EXPECT_EQ(scene.mWheelDelta, 0.0);

  scene.handleEvent(Wheel(0.6f));
  scene.handleEvent(Wheel(0.6f));
  EXPECT_EQ(scene.mWheelDelta, 0.0);
  EXPECT_DOUBLE_EQ(scene.mWheelCooldown, 0.11);
  scene.handleEvent(Wheel(-3.0f));
  EXPECT_EQ(scene.mWheelDelta, 0.0) << "ignored while cooling down";
  scene.update(0.1f);
  scene.handleEvent(Wheel(-3.0f));
  EXPECT_EQ(scene.mWheelDelta, 0.0);
  scene.update(0.1f);
  EXPECT_EQ(scene.mWheelCooldown, 0.0);
  scene.handleEvent(Wheel(-0.5f));
  EXPECT_NEAR(scene.mWheelDelta, -0.5, 1e-6);
}

TEST_F(RegionFrameTest, SafeTrailTakesCellsFourApartAndKeepsSixteen) {
  // Sampling every 0.1 s; an entry at most every 2 s.
  auto offer = [this](sf::Vector2i cell) {
    scene.mSafeCandidate = cell;
    scene.mSafeCandidateValid = true;
    scene.mSafeTrailTime = 2.0f;
    scene.mSafeSampleTime = 0.1f;
    scene.update(0.01f);
  };
  offer({300, 300});
  ASSERT_EQ(scene.mSafePositions.size(), 1u);
  EXPECT_FALSE(scene.mSafeCandidateValid);
  struct Case {
    sf::Vector2i cell;
    bool added;
  };
  // (3, 2) is 3.6 blocks away: truncated to 3.
  for (const Case& c : {Case{{303, 302}, false}, Case{{300, 304}, true}, Case{{303, 307}, true}}) {
    const std::size_t before = scene.mSafePositions.size();
    offer(c.cell);
    EXPECT_EQ(scene.mSafePositions.size(), before + (c.added ? 1 : 0)) << c.cell.x << "," << c.cell.y;
  }
  // Not before 2 s of trail time.
  scene.mSafeCandidate = {400, 400};
  scene.mSafeCandidateValid = true;
  scene.mSafeTrailTime = 1.85f;
  scene.mSafeSampleTime = 0.1f;
  scene.update(0.01f);
  EXPECT_EQ(scene.mSafePositions.size(), 3u);

  for (int i = 0; i < 20; ++i) offer({500 + 10 * i, 300});
  ASSERT_EQ(scene.mSafePositions.size(), 16u);
  EXPECT_EQ(scene.mSafePositions.front(), sf::Vector2i(540, 300));
  EXPECT_EQ(scene.mSafePositions.back(), sf::Vector2i(690, 300));

  // A dead player leaves the trail alone.
  scene.mEventState.mAlive = false;
  offer({800, 300});
  EXPECT_EQ(scene.mSafePositions.back(), sf::Vector2i(690, 300));
}

TEST(RegionAmbientLight, RegionTypesAndDepth) {
  using tq::RegionType;
  struct Case {
    RegionType type;
    double y;
    double depth;
    double ambient;
  };
  const double ground = 374.0;  // 3 chunks high: 3 x 128 - 10
  const Case cases[] = {
      {RegionType::Town, 300, 0.0, 0.6},
      {RegionType::SubPyreArchive, 300, 0.0, 0.6},
      {RegionType::ForestNew, 256, -0.6, 0.02},
      {RegionType::ForestNew, 500, 1.4, 0.62},  // t clamps to 1
      {RegionType::Mountain, 512, 1.0, 0.3},
      {RegionType::SubRuins, 300, 0.0, 0.4},
      {RegionType::ConnectorCorridor, 300, 0.0, 0.4},
      {RegionType::SubHive, 300, 0.0, 0.05},
      {RegionType::SubCastle, 300, 0.0, 0.8},
      {RegionType::ConnectorHive, 300, 0.0, 0.25},
      {RegionType::SubPyreCathedral, 300, 0.0, 0.5},
  };
  for (const Case& c : cases) {
    double depth = -9.0;
    EXPECT_NEAR(tq::RegionAmbientLight(static_cast<int>(c.type), c.y, ground, depth), c.ambient, 1e-9)
        << static_cast<int>(c.type);
    EXPECT_NEAR(depth, c.depth, 1e-9) << static_cast<int>(c.type);
  }
}

TEST_F(RegionFrameTest, EventPassPumpsInOrderAndLaterPostsWaitAFrame) {
  Receiver receiver;
  scene.mPump.setSystems({&receiver});
  scene.mSystems = {&physics, &render};
  scene.stream(Removed(3));
  render.stream(Removed(2));
  physics.stream(Removed(1));
  // Posted while the pumps run, into a stream already pumped and into one
  // still to come: both wait for the next pass.
  receiver.action = [&](unsigned id) {
    if (id == 1) {
      physics.stream(Removed(11));
      scene.stream(Removed(12));
    }
  };
  scene.processEvents();
  EXPECT_EQ(receiver.seen, (std::vector<unsigned>{1, 2, 3}));
  receiver.seen.clear();
  scene.processEvents();
  EXPECT_EQ(receiver.seen, (std::vector<unsigned>{11, 12}));
  receiver.seen.clear();
  scene.processEvents();
  EXPECT_TRUE(receiver.seen.empty());
}

TEST_F(RegionFrameTest, ShutdownDiscardsTheUndeliveredEvents) {
  Receiver receiver;
  scene.mPump.setSystems({&receiver});
  scene.mSystems = {&physics};
  physics.stream(Removed(1));
  scene.stream(Removed(2), 3);  // delayed
  scene.processEvents();
  receiver.seen.clear();
  physics.stream(Removed(4));
  scene.shutdown();
  scene.mSystems = {&physics};
  for (int i = 0; i < 5; ++i) scene.processEvents();
  EXPECT_TRUE(receiver.seen.empty());
}

}  // namespace
