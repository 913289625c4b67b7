// The humanoid controller's events, handed to onEvent as the pump would.
// Deaths run over a real physics body (the corpse body is rebuilt by the
// physics system); the body build is done by hand where a kind needs one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <box2d/b2_world.h>

#include "controllers/support/humanoid_world.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gameerror.h"
#include "tq/component/compositedriver.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/renderable.h"
#include "tq/component/simplesprite.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"

namespace tq::test {
namespace {

class HumanoidEvents : public HumanoidWorldTest {
 protected:
  void SetUp() override {
    HumanoidWorldTest::SetUp();
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
    gCore->graphicsSettings.graphicsLevel = 1;
    gCore->graphicsSettings.betterPhysics = false;
    CSrand(11);
  }
  void TearDown() override {
    SetSoundHookForTests({});
    HumanoidWorldTest::TearDown();
  }

  // A humanoid whose physics body exists, marked built with its parts
  // listed as the body build would.
  EntityID built(sf::Vector2<double> feet = {384.5, 300.0}, bool player = false) {
    const EntityID id = makeHumanoid(feet, player).id;
    buildBodies();
    Humanoid& hu = h(id);
    hu.initialised = true;
    const CompositeDriver& driver = GetEntity(id).get<CompositeDriver>();
    for (std::size_t i = 0; i < driver.parts.size(); ++i) hu.allPartList[i] = static_cast<std::int32_t>(i);
    hu.parts.legs = GetCompositePartIndex(id, "legs");
    return id;
  }
  EntityID unbuilt(bool player = false) { return makeHumanoid({384.5, 300.0}, player).id; }
  Humanoid& h(EntityID id) { return GetEntity(id).get<Humanoid>(); }
  WorldObject& objectOf(EntityID id) { return GetEntity(id).get<WorldObject>(); }

  template <class Record>
  void send(Record& record) {
    controller().onEvent(Record::kKind, &record);
  }
  void kill(EntityID id, EntityID killer = InvalidID, bool instantly = false) {
    EvKillEntity record;
    record.entity = id;
    record.killer = killer;
    record.removeInstantly = instantly;
    send(record);
  }
  EntityID spriteEntity(sf::Vector2f scale = {1.0f, 1.0f}) {
    Entity& e = makeEntity("piece");
    const EntityID id = e.id;
    e.add(SpriteDriver());
    Renderable renderable;
    renderable.scale = scale;
    GetEntity(id).add(renderable);
    return id;
  }

  std::vector<int> sounds;
};

// ---- deaths ----

TEST_F(HumanoidEvents, WithoutACorpseTheHumanoidOnlyGoesAfterATenth) {
  struct Case {
    const char* name;
    bool instantly;
    int graphicsLevel;
    bool frozen;
  };
  const Case cases[] = {
      {"removed instantly", true, 1, false},
      {"graphics level 0", false, 0, false},
      {"frozen", false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityID id = built();
    gCore->graphicsSettings.graphicsLevel = c.graphicsLevel;
    h(id).frozen = c.frozen;
    kill(id, InvalidID, c.instantly);
    EXPECT_FALSE(h(id).dead);
    EXPECT_TRUE(objectOf(id).enabled);
    EXPECT_TRUE(objectOf(id).decays);
    EXPECT_DOUBLE_EQ(objectOf(id).decayTime, 0.1);
    EXPECT_EQ(GetEntity(id).get<Physics>().kind, PHYSICS_KIND_HUMANOID) << "the body stays";
  }
}

TEST_F(HumanoidEvents, APosedDeathLaysTheBodyOutAndMakesAFlatCorpseBody) {
  const EntityID id = built();
  // A tall body, so that the fall's pivot shows it is half the height (the
  // body build has reset the transform to (1, 1)).
  GetEntity(id).get<Renderable>().scale = {1.5f, 4.0f};
  Humanoid& hu = h(id);
  hu.facingRight = 0;
  const int arm = GetCompositePartIndex(id, "larm");
  SetCompositePartFlipped(id, arm, true);
  const EntityID held = spriteEntity();
  GetEntity(held).get<Renderable>().hasParent = true;
  hu.wieldedItem = held;
  const EntityID chest = spriteEntity({-1.0f, -2.0f});
  hu.wornGroups[1].worn = true;
  hu.wornGroups[1].chestId = chest;
  const EntityID hand = makeEntity("hand").id;
  h(id).handEntity = hand;
  const EntityID prompt = spriteEntity();
  Interactive talk;
  talk.linked = prompt;
  GetEntity(id).add(talk);
  const EntityID killer = makeEntity("killer", {380.0, 300.0}).id;
  const int bodies = physics().bodyWorld()->GetBodyCount();

  kill(id, killer);

  Entity& e = GetEntity(id);
  Humanoid& dead = h(id);
  EXPECT_TRUE(dead.dead);
  // The parts lie on their sides, unmirrored and still.
  for (int part : {dead.parts.legs, arm}) {
    EXPECT_EQ(GetCompositePartAnimation(id, part), FourCC("side"));
    EXPECT_FALSE(IsCompositePartFlipped(id, part));
    Entity& pe = GetEntity(GetCompositePartEntity(id, part));
    EXPECT_FALSE(pe.get<SpriteDriver>().playing);
    EXPECT_GT(pe.get<Renderable>().scale.x, 0.0f);
    EXPECT_GT(pe.get<Renderable>().scale.y, 0.0f);
  }
  EXPECT_EQ(GetEntity(chest).get<Renderable>().scale, sf::Vector2f(1.0f, 2.0f)) << "worn pieces unmirrored";
  // The held item is let go.
  EXPECT_EQ(dead.wieldedItem, InvalidID);
  EXPECT_FALSE(GetEntity(held).get<SpriteDriver>().enabled);
  EXPECT_FALSE(GetEntity(held).get<Renderable>().enabled);
  EXPECT_FALSE(GetEntity(held).get<Renderable>().hasParent);
  // The fall: about half the body's height, towards the killer's side.
  const Renderable& r = e.get<Renderable>();
  EXPECT_EQ(r.scale, sf::Vector2f(1.5f, 4.0f));
  EXPECT_EQ(r.offset, sf::Vector2<double>(0.0, 2.0));
  EXPECT_EQ(r.pivot, sf::Vector2f(0.0f, 2.0f));
  const Tween& fall = dead.tweens[0];
  EXPECT_TRUE(fall.active);
  EXPECT_FALSE(fall.pingPong);
  EXPECT_FLOAT_EQ(fall.duration, 0.1f);
  EXPECT_EQ(fall.from.position, sf::Vector2<double>(0.0, 2.0));
  EXPECT_EQ(fall.from.offset, sf::Vector2f(0.0f, 2.0f));
  EXPECT_EQ(fall.to.position, sf::Vector2<double>(0.0, 1.75));
  EXPECT_DOUBLE_EQ(fall.to.rotation - fall.from.rotation, -90.0) << "facing left, killed from the left";
  // The corpse body, rebuilt by the physics system.
  const Physics& p = e.get<Physics>();
  EXPECT_EQ(p.kind, PHYSICS_KIND_OBJECT);
  EXPECT_EQ(p.size, sf::Vector2f(2.5f, 1.0f));
  EXPECT_EQ(p.secondQuad.left, -0.5f);
  EXPECT_EQ(p.secondQuad.right, 0.5f);
  EXPECT_EQ(p.secondQuad.top, 1.0f);
  EXPECT_EQ(p.secondQuad.bottom, 0.0f);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.factor, 10.0);
  EXPECT_EQ(p.velocity, sf::Vector2f(0.0f, 0.0f));
  EXPECT_FALSE(p.moveLeft || p.moveRight || p.moveDown || p.moveUp);
  EXPECT_FALSE(p.init);
  EXPECT_EQ(p.body, nullptr);
  EXPECT_EQ(physics().bodyWorld()->GetBodyCount(), bodies - 1) << "the humanoid body is gone";
  // The tail: the hand goes, the world object decays in 4 s, no more talking.
  EXPECT_EQ(dead.handEntity, InvalidID);
  EXPECT_TRUE(entities().isMarkedForRemoval(hand));
  EXPECT_TRUE(objectOf(id).enabled);
  EXPECT_TRUE(objectOf(id).decays);
  EXPECT_DOUBLE_EQ(objectOf(id).decayTime, 4.0);
  EXPECT_FALSE(GetEntity(id).get<Interactive>().enabled);
  EXPECT_FALSE(GetEntity(prompt).get<Renderable>().enabled);

  frame(kFrame);
  EXPECT_TRUE(GetEntity(id).get<Physics>().init);
  EXPECT_NE(GetEntity(id).get<Physics>().body, nullptr);
  EXPECT_EQ(physics().bodyWorld()->GetBodyCount(), bodies) << "one body for the corpse";
}

TEST_F(HumanoidEvents, ThePosedFallTurnsAwayFromTheKiller) {
  struct Case {
    const char* name;
    std::uint32_t facingRight;
    double killerX;
    double turn;
  };
  const Case cases[] = {
      {"facing left, killer on the left", 0, 380.0, -90.0},
      {"facing right, killer on the left", 1, 380.0, 90.0},
      {"facing left, killer on the right", 0, 390.0, 90.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityID id = built();
    h(id).facingRight = c.facingRight;
    kill(id, makeEntity("killer", {c.killerX, 300.0}).id);
    const Tween& fall = h(id).tweens[0];
    EXPECT_DOUBLE_EQ(fall.to.rotation - fall.from.rotation, c.turn);
  }
}

TEST_F(HumanoidEvents, ARagdollDeathThrowsTheBodyAwayFromTheKiller) {
  gCore->graphicsSettings.betterPhysics = true;
  struct Case {
    const char* name;
    double killerX;
    double side;
  };
  const Case cases[] = {
      {"killer on the right", 390.0, -1.0},
      {"killer exactly above: to the right", 384.5, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityID id = built();
    kill(id, makeEntity("killer", {c.killerX, 303.0}).id);
    EXPECT_TRUE(h(id).dead);
    const Physics& p = GetEntity(id).get<Physics>();
    ASSERT_TRUE(p.hasPendingImpulse);
    EXPECT_GE(p.pendingImpulse.x * c.side, 20.0);
    EXPECT_LE(p.pendingImpulse.x * c.side, 27.0 + 1e-3);
    EXPECT_EQ(p.pendingImpulse.y, 15.0);
    EXPECT_EQ(p.kind, PHYSICS_KIND_HUMANOID) << "the ragdoll keeps the body";
    EXPECT_DOUBLE_EQ(objectOf(id).decayTime, 15.0);
  }
}

TEST_F(HumanoidEvents, ASecondKillAndKillsOfNonHumanoidsDoNothing) {
  const EntityID id = built();
  kill(id);
  objectOf(id).decayTime = 1.0;
  kill(id);
  EXPECT_DOUBLE_EQ(objectOf(id).decayTime, 1.0);

  const EntityID other = makeEntity("not a humanoid").id;
  GetEntity(other).add(WorldObject());
  kill(other);
  EXPECT_FALSE(objectOf(other).decays);
  kill(InvalidID);
}

TEST_F(HumanoidEvents, KindsThatNeedABuiltBodyFailTheirCheckOnAnUnbuiltOne) {
  const EntityID id = unbuilt();
  LogCapture log;
  EvKillEntity killed;
  killed.entity = id;
  EXPECT_THROW(send(killed), GameError);
  EvEntityRecovered recovered;
  recovered.entity = id;
  EXPECT_THROW(send(recovered), GameError);
  EvEntityTriggerShieldState shield;
  shield.entity = id;
  EXPECT_THROW(send(shield), GameError);
  EXPECT_EQ(log.count("Check failed: (h.initialised): "), 3);
  EXPECT_FALSE(h(id).dead);
}

TEST_F(HumanoidEvents, TheDeathFallNeedsARenderable) {
  const EntityID id = built();
  GetEntity(id).remove<Renderable>();
  LogCapture log;
  EXPECT_THROW(controller().startDeathFall(GetEntity(id), h(id), 1.0f), GameError);
  EXPECT_TRUE(log.contains("Check failed: (e.has<Renderable>()): "));
}

// ---- hurt, recovery, shield ----

TEST_F(HumanoidEvents, OnlyNonPlayerHumansAndHoundsMakeAHurtSoundNowAndThen) {
  struct Case {
    const char* name;
    bool player;
    int voice;
    int sfx;
  };
  const Case cases[] = {
      {"human", false, 0, 138}, {"hound", false, 4, 143}, {"the player", true, 0, 0},
      {"voice 1", false, 1, 0}, {"voice 2", false, 2, 0}, {"voice 3", false, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sounds.clear();
    const EntityID id = unbuilt(c.player);
    h(id).hurtVoice = c.voice;
    EvDamageEntity damage;
    damage.entity = id;
    for (int i = 0; i < 400; ++i) send(damage);
    if (c.sfx == 0) {
      EXPECT_TRUE(sounds.empty());
    } else {
      EXPECT_GT(sounds.size(), 0u);
      EXPECT_LT(sounds.size(), 60u) << "about one in twenty";
      EXPECT_EQ(std::count(sounds.begin(), sounds.end(), c.sfx), static_cast<long>(sounds.size()));
    }
  }
}

TEST_F(HumanoidEvents, RecoveringWithoutAnEnemyContactChangesNothing) {
  const EntityID id = built();
  const Humanoid before = h(id);
  EvEntityRecovered recovered;
  recovered.entity = id;
  send(recovered);
  EXPECT_EQ(h(id).actionsBlocked, before.actionsBlocked);
  EXPECT_EQ(h(id).dead, before.dead);
}

TEST_F(HumanoidEvents, AShieldBumpBlocksActionsAndKnocksTheBodyBackAgainstItsFacing) {
  for (const std::uint32_t facingRight : {0u, 1u}) {
    SCOPED_TRACE(facingRight ? "facing right" : "facing left");
    const EntityID id = built();
    Humanoid& hu = h(id);
    hu.facingRight = facingRight;
    hu.shieldBumpTime = 0.3;
    EvEntityTriggerShieldState shield;
    shield.entity = id;
    send(shield);
    EXPECT_TRUE(hu.actionsBlocked);
    EXPECT_TRUE(hu.endedWithEvent);
    EXPECT_EQ(hu.shieldBumpTime, 0.0);
    const float f = facingRight ? -1.0f : 1.0f;
    const Tween& bump = hu.tweens[5];
    EXPECT_TRUE(bump.active);
    EXPECT_TRUE(bump.pingPong);
    EXPECT_FLOAT_EQ(bump.duration, 0.1f);
    EXPECT_EQ(bump.easing, 0);
    EXPECT_DOUBLE_EQ(bump.from.position.x, 0.25 * f);
    EXPECT_DOUBLE_EQ(bump.from.position.y, 0.125);
    EXPECT_EQ(bump.from.scale, sf::Vector2f(-f, 1.0f));
    EXPECT_DOUBLE_EQ(bump.to.position.x, 0.375 * f);
    EXPECT_DOUBLE_EQ(bump.to.position.y, 0.0);
    EXPECT_FLOAT_EQ(bump.to.scale.x, -0.8f * f);
    EXPECT_FLOAT_EQ(bump.to.scale.y, 1.1f);
    EXPECT_DOUBLE_EQ(bump.from.rotation, 0.0);

    // The dead are not bumped.
    hu.dead = true;
    hu.tweens[5].active = false;
    hu.shieldBumpTime = 0.3;
    send(shield);
    EXPECT_FALSE(hu.tweens[5].active);
    EXPECT_EQ(hu.shieldBumpTime, 0.3);
  }
}

// ---- the player's block target ----

TEST_F(HumanoidEvents, TheCursorTargetBecomesTheBlockTargetWhenAMeleeAttackBegins) {
  const EntityID id = unbuilt(true);
  controller().mPlayerId = id;
  Humanoid& hu = h(id);
  hu.cursorTarget = {true, 1, 2, 385, 301};
  EvEntityBeginMeleeAttack begin;
  begin.entity = id;
  send(begin);
  EXPECT_TRUE(hu.blockTarget.active);
  EXPECT_EQ(hu.blockTarget.checkReach, 1);
  EXPECT_EQ(hu.blockTarget.flag, 2);
  EXPECT_EQ(hu.blockTarget.x, 385u);
  EXPECT_EQ(hu.blockTarget.y, 301u);

  // A target out of reach when the last one asked for reach drops both.
  hu.cursorTarget = {true, 1, 0, 450, 301};
  send(begin);
  EXPECT_FALSE(hu.cursorTarget.active);
  EXPECT_FALSE(hu.blockTarget.active);

  hu.cursorTarget.active = true;
  hu.blockTarget.active = true;
  EvEntityEndMeleeAttack end;
  end.entity = id;
  send(end);
  EXPECT_FALSE(hu.cursorTarget.active);
  EXPECT_FALSE(hu.blockTarget.active);
}

TEST_F(HumanoidEvents, MeleeEventsOfOtherEntitiesChangeNothing) {
  const EntityID id = unbuilt();
  controller().mPlayerId = unbuilt(true);
  Humanoid& hu = h(id);
  hu.cursorTarget = {true, 0, 0, 385, 301};
  hu.blockTarget = {true, 0, 0, 386, 302};
  EvEntityBeginMeleeAttack begin;
  begin.entity = id;
  send(begin);
  EvEntityEndMeleeAttack end;
  end.entity = id;
  send(end);
  EXPECT_TRUE(hu.cursorTarget.active);
  EXPECT_TRUE(hu.blockTarget.active);
  EXPECT_EQ(hu.blockTarget.x, 386u);
}

// ---- landing ----

TEST_F(HumanoidEvents, AHardLandingAfterAirTimeSquashesTheBody) {
  struct Case {
    const char* name;
    double clock;
    float maxY;
    double airTime;
    bool snapped;
    bool squash;
  };
  const Case cases[] = {
      {"hard landing", 1.0, -1.0f, 0.3, false, true},
      {"in the first half second", 0.5, -1.0f, 0.3, false, false},
      {"maxY not below 0", 1.0, 0.0f, 0.3, false, false},
      {"short air time", 1.0, -1.0f, 0.25, false, false},
      {"snapped onto a step", 1.0, -1.0f, 0.3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityID id = built();
    controller().mClock = c.clock;
    h(id).knockedBack = true;
    Physics& p = GetEntity(id).get<Physics>();
    p.airTime = c.airTime;
    p.steppedDown = c.snapped;
    EvEntityLanded landed;
    landed.entity = id;
    landed.maxY = c.maxY;
    send(landed);
    EXPECT_FALSE(landed.failed);
    EXPECT_FALSE(h(id).knockedBack) << "a landing ends the knock-back";
    const Tween& squash = h(id).tweens[1];
    EXPECT_EQ(squash.active, c.squash);
    if (c.squash) {
      EXPECT_TRUE(squash.pingPong);
      EXPECT_FLOAT_EQ(squash.duration, 0.1f);
      EXPECT_EQ(squash.from.scale, sf::Vector2f(1.0f, 1.0f));
      EXPECT_EQ(squash.to.scale, sf::Vector2f(1.15f, 0.85f));
      EXPECT_EQ(squash.to.position, sf::Vector2<double>(0.0, 0.0));
    }
  }
}

TEST_F(HumanoidEvents, ALandingIsRetriedForAnUnbuiltBodyAndIgnoredForTheDead) {
  const EntityID id = unbuilt();
  h(id).knockedBack = true;
  EvEntityLanded landed;
  landed.entity = id;
  send(landed);
  EXPECT_TRUE(landed.failed);
  EXPECT_TRUE(h(id).knockedBack);

  h(id).initialised = true;
  h(id).dead = true;
  landed.failed = false;
  send(landed);
  EXPECT_FALSE(landed.failed);
  EXPECT_TRUE(h(id).knockedBack);
}

// ---- wielding, wearing, submerging ----

TEST_F(HumanoidEvents, WieldAndWearRecordsForAnUnbuiltBodyWaitInArrivalOrder) {
  // Made after the frames that build the other, so it is still unbuilt.
  const EntityID built = this->built({390.5, 300.0});
  const EntityID id = unbuilt();
  ASSERT_FALSE(h(id).initialised);
  for (const std::int32_t index : {3, 1}) {
    EvWieldItem wield;
    wield.entity = id;
    wield.itemIndex = index;
    send(wield);
    EXPECT_FALSE(wield.failed);
  }
  EvWearItem wear;
  wear.entity = id;
  wear.itemId = EntityID(77);
  wear.part = Wearable::Shield;
  send(wear);
  EXPECT_FALSE(wear.failed);

  // A built body's records are applied, not kept.
  EvWieldItem wieldBuilt;
  wieldBuilt.entity = built;
  send(wieldBuilt);
  EvWearItem wearBuilt;
  wearBuilt.entity = built;
  send(wearBuilt);
  EXPECT_FALSE(wearBuilt.failed);

  const HumanoidController::DeferredEvents& deferred = *controller().mDeferredEvents;
  ASSERT_EQ(deferred.wield.size(), 2u);
  EXPECT_EQ(deferred.wield[0].itemIndex, 3);
  EXPECT_EQ(deferred.wield[1].itemIndex, 1);
  EXPECT_EQ(deferred.wield[0].entity, id);
  ASSERT_EQ(deferred.wear.size(), 1u);
  EXPECT_EQ(deferred.wear[0].itemId, EntityID(77));
  EXPECT_EQ(deferred.wear[0].part, Wearable::Shield);
}

TEST_F(HumanoidEvents, TheHeadGoesUnderAndComesUpKeepingTheLastFluid) {
  const EntityID id = unbuilt();
  EvSubmergeEntity submerge;
  submerge.entity = id;
  submerge.head = true;
  submerge.fluidType = Fluid::Lava;
  {
    LogCapture log;
    send(submerge);
    EXPECT_TRUE(submerge.failed);
    EXPECT_TRUE(log.contains("Entity submerged before initialisation!"));
    EXPECT_FALSE(h(id).headSubmerged);
  }
  h(id).initialised = true;
  submerge.failed = false;
  send(submerge);
  EXPECT_FALSE(submerge.failed);
  EXPECT_TRUE(h(id).headSubmerged);
  EXPECT_EQ(h(id).submergedFluid, static_cast<std::uint8_t>(Fluid::Lava));

  submerge.head = false;
  submerge.fluidType = Fluid::Water;
  send(submerge);
  EXPECT_FALSE(h(id).headSubmerged);
  EXPECT_EQ(h(id).submergedFluid, static_cast<std::uint8_t>(Fluid::Lava));
}

TEST_F(HumanoidEvents, InventoryChangesAndRecordsOfRemovedEntitiesAreIgnored) {
  const EntityID id = unbuilt();
  EvInventoryChanged changed;
  changed.entity = id;
  send(changed);
  EXPECT_FALSE(changed.failed);

  entities().removeEntity(id, 3);
  EvEntityLanded landed;
  landed.entity = id;
  send(landed);
  EXPECT_FALSE(landed.failed) << "a removed entity is not retried";
  EvSubmergeEntity submerge;
  submerge.entity = id;
  send(submerge);
  EXPECT_FALSE(submerge.failed);
}

}  // namespace
}  // namespace tq::test
