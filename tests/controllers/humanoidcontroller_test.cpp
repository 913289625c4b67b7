// The humanoid controller as a component system: what it demands of an
// entity, when a body is built, what a frame does to humanoids in each of
// their states (paused, dead, ragdoll, frozen, awaiting physics, removed),
// what disabling does, and the replay of records that came before the body.

#include <gtest/gtest.h>

#include <vector>

#include "controllers/support/humanoid_world.h"
#include "support/capture_logger.h"
#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/component/compositedriver.h"
#include "tq/component/humanoid.h"
#include "tq/component/renderable.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

class HumanoidLifecycle : public HumanoidWorldTest {
 protected:
  Humanoid& humanoid(EntityID id) { return GetEntity(id).get<Humanoid>(); }
  Renderable& renderable(EntityID id) { return GetEntity(id).get<Renderable>(); }

  // A built humanoid that has died: its death tween (slot 0) turns the body
  // from upright to 90 degrees over a second.
  EntityID deadHumanoid() {
    const EntityID id = makeHumanoid().id;
    buildBodies();
    Humanoid& h = humanoid(id);
    h.dead = true;
    h.scale = {2.0f, 0.5f};
    renderable(id).scaleMultiplier = {1.0f, 1.0f};  // as the render system leaves it
    Tween& fall = h.tweens[0];
    fall = Tween();
    fall.to.rotation = 90.0;
    fall.to.position = {0.0, -0.5};
    fall.duration = 1.0f;
    fall.active = true;
    return id;
  }
};

TEST_F(HumanoidLifecycle, TheSystemHandlesHumanoidsOnly) {
  HumanoidController fresh;
  EXPECT_EQ(fresh.mClock, 0.0);
  EXPECT_EQ(fresh.mPlayerId, InvalidID);
  EXPECT_FALSE(fresh.isPaused());
  EXPECT_TRUE(fresh.mDeferredEvents->wield.empty() && fresh.mDeferredEvents->wear.empty());
  EXPECT_EQ(fresh.getName(), "humanoid controller");
  for (int type = 0; type < kComponentTypeCount; ++type) {
    EXPECT_EQ(fresh.handlesComponentType(type), type == ComponentTypeIndex<Humanoid>()) << type;
  }
}

TEST_F(HumanoidLifecycle, AHumanoidNeedsACompositeBodyAndPhysics) {
  struct Case {
    const char* what;
    bool composite, physics;
    const char* check;
  };
  const Case cases[] = {
      {"neither", false, false, "Check failed: (e.has<CompositeDriver>()): "},
      {"no composite body", false, true, "Check failed: (e.has<CompositeDriver>()): "},
      {"no physics", true, false, "Check failed: (e.has<Physics>()): "},
  };
  for (const Case& c : cases) {
    const EntityID id = makeEntity(c.what).id;
    if (c.composite) GetEntity(id).add(CompositeDriver());
    if (c.physics) GetEntity(id).add(Physics());
    LogCapture log;
    EXPECT_THROW(GetEntity(id).add(Humanoid()), GameError) << c.what;
    EXPECT_EQ(log.count(c.check), 1) << c.what;
    EXPECT_EQ(log.count("Check failed"), 1) << c.what << ": the first failed check throws";
  }
}

TEST_F(HumanoidLifecycle, NothingRunsInTheFrameTheBodyIsBuilt) {
  // Dead before its body exists: the death pose shows the first step.
  const EntityID id = makeHumanoid().id;
  humanoid(id).dead = true;
  humanoid(id).tweens[0].to.rotation = 90.0;
  int frames = 0;
  while (!humanoid(id).initialised && frames < 5) {
    frame(kFrame);
    ++frames;
    EXPECT_EQ(renderable(id).rotation, 0.0) << "frame " << frames;
  }
  ASSERT_TRUE(humanoid(id).initialised);
  EXPECT_EQ(humanoid(id).parts.rshl, 13);
  controller().update(2, kFrame);
  EXPECT_EQ(renderable(id).rotation, 90.0) << "the next frame is the first regular step";
}

TEST_F(HumanoidLifecycle, AHumanoidWithoutAPhysicsBodyIsNeverBuilt) {
  const EntityID id = makeHumanoid().id;
  GetEntity(id).disable<Physics>();
  SetHumanoidRightPressed(id, true);
  for (int i = 0; i < 10; ++i) frame(kFrame);
  EXPECT_FALSE(humanoid(id).initialised);
  EXPECT_EQ(humanoid(id).allPartList[0], -1);
  EXPECT_TRUE(humanoid(id).rightPressed) << "its inputs are kept";
  EXPECT_EQ(GetEntity(id).position, sf::Vector2<double>(384.5, 300.0));
}

TEST_F(HumanoidLifecycle, OnlyPhaseTwoWorksAndThePausedClockStandsStill) {
  const EntityID id = makeHumanoid().id;
  frame(kFrame);
  for (int i = 0; i < 4 && !GetEntity(id).get<Physics>().init; ++i) frame(kFrame);
  ASSERT_TRUE(GetEntity(id).get<Physics>().init);
  humanoid(id).initialised = false;  // built on the next phase-2 update
  HumanoidController& c = controller();
  const double clock = c.mClock;
  c.update(0, 0.5);
  c.update(1, 0.5);
  EXPECT_EQ(c.mClock, clock);
  EXPECT_FALSE(humanoid(id).initialised);

  c.setPaused(true);
  c.update(2, 0.5);
  EXPECT_EQ(c.mClock, clock);
  EXPECT_TRUE(humanoid(id).initialised) << "bodies are built while paused";
  c.setPaused(false);
  c.update(2, 0.5);
  EXPECT_EQ(c.mClock, clock + 0.5);
}

TEST_F(HumanoidLifecycle, TheDeathPoseFollowsTweenSlotZero) {
  const EntityID id = deadHumanoid();
  HumanoidController& c = controller();
  c.update(2, 0.5);
  EXPECT_NEAR(renderable(id).rotation, 45.0, 1e-4);
  EXPECT_NEAR(renderable(id).offset.y, -0.25, 1e-6);
  EXPECT_FLOAT_EQ(renderable(id).scaleMultiplier.x, 2.0f * 1.05f);
  EXPECT_FLOAT_EQ(renderable(id).scaleMultiplier.y, 0.5f * 1.05f);

  renderable(id).scaleMultiplier = {1.0f, 1.0f};  // as the render system leaves it
  c.update(2, 0.6);
  EXPECT_TRUE(humanoid(id).tweens[0].finished);
  EXPECT_TRUE(humanoid(id).tweens[0].active);
  EXPECT_NEAR(renderable(id).rotation, 90.0, 1e-4);

  renderable(id).rotation = 0.0;
  renderable(id).scaleMultiplier = {1.0f, 1.0f};
  c.update(2, 0.1);
  EXPECT_FALSE(humanoid(id).tweens[0].active) << "a finished tween is put away";
  EXPECT_EQ(renderable(id).rotation, 90.0);
  renderable(id).rotation = 0.0;
  c.update(2, 0.1);
  EXPECT_EQ(renderable(id).rotation, 90.0) << "an inactive tween holds its end pose";
  EXPECT_FLOAT_EQ(renderable(id).scaleMultiplier.x, 2.0f * 1.05f * 2.0f * 1.05f)
      << "the per-frame scale is multiplied, not set";
}

TEST_F(HumanoidLifecycle, APausedDeathPoseStaysWhereItIs) {
  const EntityID id = deadHumanoid();
  HumanoidController& c = controller();
  c.update(2, 0.25);
  const double rotation = renderable(id).rotation;
  const float progress = humanoid(id).tweens[0].progress;
  c.setPaused(true);
  c.update(2, 0.5);
  EXPECT_EQ(humanoid(id).tweens[0].progress, progress);
  EXPECT_EQ(renderable(id).rotation, rotation);
  EXPECT_NEAR(rotation, 22.5, 1e-4);
}

TEST_F(HumanoidLifecycle, StatesThatSkipTheDeathPose) {
  struct Case {
    const char* what;
    void (*set)(Humanoid&, Physics&);
  };
  const Case cases[] = {
      {"ragdoll wins over dead", [](Humanoid& h, Physics&) { h.ragdoll = true; }},
      {"frozen", [](Humanoid& h, Physics&) { h.frozen = true; }},
      {"awaiting a body that is gone", [](Humanoid& h, Physics& p) {
         h.awaitPhysics = true;
         p.init = false;
       }},
  };
  for (const Case& c : cases) {
    const EntityID id = deadHumanoid();
    Physics& physics = GetEntity(id).get<Physics>();
    c.set(humanoid(id), physics);
    controller().update(2, 0.5);
    EXPECT_EQ(renderable(id).rotation, 0.0) << c.what;
    EXPECT_EQ(humanoid(id).tweens[0].progress, 0.0f) << c.what;
    physics.init = true;
  }

  const EntityID id = deadHumanoid();
  humanoid(id).awaitPhysics = true;
  controller().update(2, 0.5);
  EXPECT_FALSE(humanoid(id).awaitPhysics) << "the body exists again";
  EXPECT_NEAR(renderable(id).rotation, 45.0, 1e-4);
}

TEST_F(HumanoidLifecycle, AHumanoidBeingRemovedIsSkipped) {
  const EntityID id = deadHumanoid();
  entities().removeEntity(id, 3);
  controller().update(2, 0.5);
  EXPECT_EQ(humanoid(id).tweens[0].progress, 0.0f);
  EXPECT_EQ(renderable(id).rotation, 0.0);
}

TEST_F(HumanoidLifecycle, DisablingADeadRagdollRemovesItsBodyPieceOnce) {
  const EntityID id = deadHumanoid();
  const EntityID legs = GetCompositePartEntity(id, humanoid(id).parts.legs);
  humanoid(id).ragdoll = true;
  humanoid(id).bodyState.bodyEntity = legs;
  humanoid(id).bodyState.head.rotation = 12.0;
  GetEntity(id).disable<Humanoid>();
  EXPECT_TRUE(entities().isMarkedForRemoval(legs));
  const Humanoid& off = humanoid(id);
  EXPECT_FALSE(off.initialised);
  EXPECT_FALSE(off.ragdoll);
  EXPECT_EQ(off.bodyState.head.rotation, 0.0);
  EXPECT_EQ(off.bodyState.bodyEntity, InvalidID);
  EXPECT_TRUE(off.dead) << "death stays";

  // Again, not built in between: nothing is removed.
  const EntityID torso = GetCompositePartEntity(id, 1);
  GetEntity(id).enable<Humanoid>();
  humanoid(id).ragdoll = true;
  humanoid(id).bodyState.bodyEntity = torso;
  GetEntity(id).disable<Humanoid>();
  EXPECT_FALSE(entities().isMarkedForRemoval(torso));

  // A live humanoid keeps its parts.
  const EntityID alive = makeHumanoid().id;
  buildBodies();
  const EntityID aliveLegs = GetCompositePartEntity(alive, 0);
  humanoid(alive).ragdoll = true;
  humanoid(alive).bodyState.bodyEntity = aliveLegs;
  GetEntity(alive).disable<Humanoid>();
  EXPECT_FALSE(entities().isMarkedForRemoval(aliveLegs));
}

TEST_F(HumanoidLifecycle, AReEnabledHumanoidIsBuiltAgain) {
  const EntityID id = makeHumanoid().id;
  buildBodies();
  ASSERT_TRUE(humanoid(id).initialised);
  GetEntity(id).disable<Humanoid>();
  GetEntity(id).enable<Humanoid>();
  EXPECT_FALSE(humanoid(id).initialised);
  frame(kFrame);
  EXPECT_TRUE(humanoid(id).initialised);
}

TEST_F(HumanoidLifecycle, RecordsThatCameBeforeTheBodyAreReplayedWearFirst) {
  const EntityID id = makeHumanoid().id;
  const EntityID other = makeHumanoid({390.5, 300.0}).id;
  GetEntity(other).disable<Physics>();  // never built
  auto wield = [](EntityID e, int index) {
    EvWieldItem r;
    r.entity = e;
    r.itemIndex = index;
    return r;
  };
  auto wear = [](EntityID e, std::uint32_t item) {
    EvWearItem r;
    r.entity = e;
    r.itemId = EntityID(item);
    return r;
  };
  HumanoidController::DeferredEvents& deferred = *controller().mDeferredEvents;
  deferred.wield = {wield(id, 3), wield(other, 9), wield(id, 1)};
  deferred.wear = {wear(other, 77), wear(id, 70), wear(id, 71)};
  PostedEvents<EvWieldItem>(controller());

  struct Posted {
    int kind;
    EntityID entity;
    std::uint32_t value;
    int delay;
  };
  std::vector<Posted> posted;
  for (int i = 0; i < 5 && !humanoid(id).initialised; ++i) {
    frame(kFrame);
    VisitPostedEvents(controller(), [&](int kind, int delay, const void* record) {
      if (kind == EvWieldItem::kKind) {
        const auto& r = *static_cast<const EvWieldItem*>(record);
        posted.push_back({kind, r.entity, static_cast<std::uint32_t>(r.itemIndex), delay});
      } else if (kind == EvWearItem::kKind) {
        const auto& r = *static_cast<const EvWearItem*>(record);
        posted.push_back({kind, r.entity, r.itemId.value, delay});
      }
    });
  }
  ASSERT_TRUE(humanoid(id).initialised);
  ASSERT_EQ(posted.size(), 4u);
  const Posted expected[] = {{EvWearItem::kKind, id, 70, 0},
                             {EvWearItem::kKind, id, 71, 0},
                             {EvWieldItem::kKind, id, 3, 0},
                             {EvWieldItem::kKind, id, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(posted[i].kind, expected[i].kind) << i;
    EXPECT_EQ(posted[i].entity, expected[i].entity) << i;
    EXPECT_EQ(posted[i].value, expected[i].value) << i;
    EXPECT_EQ(posted[i].delay, 0) << i;
  }
  ASSERT_EQ(deferred.wield.size(), 1u) << "another humanoid's records stay";
  EXPECT_EQ(deferred.wield[0].entity, other);
  ASSERT_EQ(deferred.wear.size(), 1u);
  EXPECT_EQ(deferred.wear[0].entity, other);

  controller().clearFrameState();
  EXPECT_TRUE(deferred.wield.empty());
  EXPECT_TRUE(deferred.wear.empty());
}

}  // namespace
}  // namespace tq::test
