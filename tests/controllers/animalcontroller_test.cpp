// The animal controller's frame: set-up waiting for the body, old age,
// dormancy, stuck detection and freeing, stun, bites, emote scheduling,
// lasers, the pose and emote tweens, debug states, the startled hop and the
// muzzle point. The frame is driven by calling update directly over animals
// made by the spawner and given a body first.

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "controllers/support/animal_world.h"
#include "tq/common/random/crandom.h"
#include "tq/common/fourcc.h"
#include "tq/common/random/random.h"
#include "tq/component/animal.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/camera.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/spawnposition.h"

namespace tq {
namespace {

using test::PostedEvents;

double gNow = 0.0;
double Now() { return gNow; }

class AnimalFrame : public test::AnimalWorldTest {
 protected:
  void SetUp() override {
    AnimalWorldTest::SetUp();
    gNow = 0.0;
    SetAnimalClockForTests(&Now);
  }
  void TearDown() override {
    SetAnimalClockForTests(nullptr);
    SetSpawnSpotSearchesForTests(nullptr, nullptr);
    AnimalWorldTest::TearDown();
  }

  // A walker with its body, set up, its mob info reachable as `info`.
  EntityID settledAnimal(sf::Vector2<double> at = {384.5, 300.5}, Mobility mobility = Mobility::Walk) {
    info = &defineMob("mob/test_beast", mobility);
    Entity& e = makeAnimal("mob/test_beast", at);
    const EntityID id = e.id;
    settle(GetEntity(id));
    EXPECT_TRUE(animal(id).mSetUp);
    animal(id).mMobility = mobility;
    // The events of the settling frames are not the test's.
    PostedEvents<EvKillEntity>(controller());
    return id;
  }
  Animal& animal(EntityID id) { return GetEntity(id).get<Animal>(); }
  // What the region scene tells the controller each world step.
  void tellPlayer(sf::Vector2<double> at) {
    if (player == InvalidID) makePlayer(at);
    GetEntity(player).position = at;
    controller().mHasPlayer = true;
    controller().mPlayerId = player;
    controller().mPlayerPosition = at;
  }
  void update(double dt = kFrame) { controller().update(2, dt); }

  MobInfo* info = nullptr;
};

TEST_F(AnimalFrame, SetUpWaitsForTheBodyAndIsRepeatedWhenEnabledAgain) {
  defineMob("mob/test_beast", Mobility::Walk);
  const EntityID id = makeAnimal("mob/test_beast").id;
  ASSERT_FALSE(GetEntity(id).get<Physics>().init);
  const float age = GetEntity(id).get<Mob>().age;
  update();
  EXPECT_FALSE(animal(id).mSetUp);
  EXPECT_EQ(GetEntity(id).get<Mob>().age, age) << "an animal without a body is skipped";

  // The physics makes the body in an earlier phase of the same frame.
  step();
  ASSERT_TRUE(GetEntity(id).get<Physics>().init);
  EXPECT_TRUE(animal(id).mSetUp);

  GetEntity(id).disable<Animal>();
  GetEntity(id).enable<Animal>();
  EXPECT_FALSE(animal(id).mSetUp);
  // Only phase 2 of an unpaused controller does anything.
  const float before = GetEntity(id).get<Mob>().age;
  controller().update(1, kFrame);
  EXPECT_FALSE(animal(id).mSetUp);
  controller().setPaused(true);
  update();
  EXPECT_FALSE(animal(id).mSetUp);
  controller().setPaused(false);
  update();
  EXPECT_TRUE(animal(id).mSetUp);
  EXPECT_FLOAT_EQ(GetEntity(id).get<Mob>().age, static_cast<float>(before + kFrame));
}

TEST_F(AnimalFrame, OldAgeKillsEveryFrameUntilDoneAlsoWhileDormant) {
  const EntityID id = settledAnimal();
  info->diesOfOldAge = true;
  info->oldAge = 10.0f;
  GetEntity(id).get<Mob>().age = 9.95f;
  update(0.01);
  EXPECT_TRUE(PostedEvents<EvKillEntity>(controller()).empty());
  update(0.05);
  update(0.05);
  const auto kills = PostedEvents<EvKillEntity>(controller());
  ASSERT_EQ(kills.size(), 2u);
  EXPECT_EQ(kills[0].entity, id);
  EXPECT_EQ(kills[0].killer, InvalidID);
  EXPECT_EQ(kills[0].item, InvalidID);
  EXPECT_FALSE(kills[0].killAttachedItem);
  EXPECT_FALSE(kills[0].removeInstantly);

  // Dormant far away, it still ages and dies.
  GetEntity(id).get<Mob>().age = 9.0f;
  GetEntity(id).disable<Physics>();
  animal(id).mDormant = true;
  update(0.5);
  EXPECT_TRUE(PostedEvents<EvKillEntity>(controller()).empty());
  update(0.6);
  EXPECT_EQ(PostedEvents<EvKillEntity>(controller()).size(), 1u);

  // Without a mob info old age is off.
  GetEntity(id).get<Mob>().mobInfo = nullptr;
  update(0.1);
  EXPECT_TRUE(PostedEvents<EvKillEntity>(controller()).empty());
}

TEST_F(AnimalFrame, DormancyHasHysteresisAndWaitsForTheTwoSecondTick) {
  struct Case {
    double dx, dy;
    bool wasDormant;
    float age;
    bool dormant;
  };
  const Case cases[] = {
      {64.0, 0.0, false, 10.0f, false},  {64.01, 0.0, false, 10.0f, true}, {-64.01, 0.0, false, 10.0f, true},
      {0.0, 48.0, false, 10.0f, false},  {0.0, 48.01, false, 10.0f, true}, {100.0, 0.0, false, 2.0f, false},
      {60.0, 0.0, true, 10.0f, true},    {58.0, 0.0, true, 10.0f, true},   {57.9, 41.9, true, 10.0f, false},
      {0.0, 42.0, true, 10.0f, true},    {100.0, 0.0, true, 2.0f, true},
  };
  const EntityID id = settledAnimal();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "d " << c.dx << ", " << c.dy << " dormant " << c.wasDormant);
    Animal& a = animal(id);
    if (c.wasDormant != a.mDormant) {
      if (c.wasDormant) GetEntity(id).disable<Physics>();
      if (!c.wasDormant) GetEntity(id).enable<Physics>();
    }
    a.mDormant = c.wasDormant;
    a.mWaking = false;
    GetEntity(id).get<Mob>().age = c.age;
    // Whole numbers, so that the distances are exact.
    const sf::Vector2<double> p(384.5, 300.5);
    GetEntity(id).position = p;
    gCore->camera->setCentre(p.x + c.dx, p.y + c.dy);
    ResetAnimalTimersForTests();
    SetAnimalClockForTests(&Now);
    update(1.9);  // no tick yet
    EXPECT_EQ(animal(id).mDormant, c.wasDormant);
    GetEntity(id).get<Mob>().age = c.age;
    update(0.2);  // the accumulator passes 2 s
    EXPECT_EQ(animal(id).mDormant, c.dormant);
    EXPECT_EQ(GetEntity(id).get<Physics>().enabled, !c.dormant);
    EXPECT_EQ(animal(id).mWaking, c.wasDormant && !c.dormant);
  }
}

TEST_F(AnimalFrame, AWakingAnimalWaitsForItsNewBody) {
  const EntityID id = settledAnimal();
  GetEntity(id).get<Mob>().age = 10.0f;
  gCore->camera->setCentre(384.0 + 70.0, 300.0);
  update(2.1);
  ASSERT_TRUE(animal(id).mDormant);
  step();
  ASSERT_FALSE(GetEntity(id).get<Physics>().init);
  gCore->camera->setCentre(384.0, 300.0);
  update(2.1);
  EXPECT_FALSE(animal(id).mDormant);
  EXPECT_TRUE(animal(id).mWaking);
  animal(id).mHurt = true;  // would count down if the animal were visited
  animal(id).mHurtTimer = 1.0f;
  update(0.1);
  EXPECT_TRUE(animal(id).mWaking);
  EXPECT_FLOAT_EQ(animal(id).mHurtTimer, 1.0f);
  step();  // the body is made again, and the frame goes on with it
  EXPECT_FALSE(animal(id).mWaking);
  EXPECT_FLOAT_EQ(animal(id).mHurtTimer, static_cast<float>(1.0f - kFrame));
}

TEST_F(AnimalFrame, StuckDetectionByMobilityAndTheFreeing) {
  struct Case {
    const char* what;
    Mobility mobility;
    bool onGround, leaping, spider;
    sf::Vector2f flight;
    double spread;  // how far the four samples lie from the animal
    int samples;
    bool trapped;  // mTrappedTimer grew
    bool searched; // the stuck test fired and looked for a spot
  };
  const Case cases[] = {
      {"walker in the air", Mobility::Walk, false, false, false, {}, 0.1, 4, true, true},
      {"walker on the ground", Mobility::Walk, true, false, false, {}, 0.0, 4, false, false},
      {"walker leaping", Mobility::Walk, true, true, false, {}, 0.0, 4, true, true},
      {"walker that moved", Mobility::Walk, false, false, false, {}, 0.3, 4, true, false},
      {"walker with three samples", Mobility::Walk, false, false, false, {}, 0.0, 3, true, false},
      {"leaper waiting", Mobility::Jump, false, false, false, {}, 0.0, 4, true, false},
      {"leaper leaping", Mobility::Jump, false, true, false, {}, 0.0, 4, true, true},
      {"spider leaper", Mobility::Jump, false, false, true, {}, 0.0, 4, true, true},
      {"flyer not trying", Mobility::Fly, false, false, false, {0.0f, 0.0f}, 0.0, 4, false, false},
      {"flyer into the floor", Mobility::Fly, false, false, false, {0.0f, -5.0f}, 0.0, 4, true, true},
      {"flyer into open air", Mobility::Fly, false, false, false, {0.0f, 3.0f}, 0.0, 4, false, false},
      {"darter into the floor", Mobility::Dart, false, false, false, {0.0f, -5.0f}, 0.0, 4, true, true},
      {"hoverer into the floor", Mobility::Hover, false, false, false, {0.0f, -5.0f}, 0.0, 4, false, false},
  };
  int searches = 0;
  SetSpawnSpotSearchesForTests(
      [&](Random&, sf::Vector2<int>, const sf::IntRect&, int, int) {
        ++searches;
        return SpawnSpot();
      },
      nullptr);
  const EntityID id = settledAnimal({384.5, 301.5});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    searches = 0;
    Animal& a = animal(id);
    a.mMobility = c.mobility;
    a.mOnGround = c.onGround;
    a.mLeaping = c.leaping;
    a.mIsSpider = c.spider;
    a.mFlightVelocity = c.flight;
    a.mPositionHistory.clear();
    const sf::Vector2<double> p = GetEntity(id).position;
    // The frame takes the last sample, at the animal's position.
    for (int i = 1; i < c.samples; ++i) a.mPositionHistory.push(p + sf::Vector2<double>(c.spread, 0.0));
    a.mSampleTimer = 0.049f;
    a.mTrappedTimer = 4.99f;
    update(0.02);
    EXPECT_EQ(searches, c.searched ? 1 : 0);
    // Past 5 s the timer starts again, tested or not.
    EXPECT_FLOAT_EQ(animal(id).mTrappedTimer, 0.0f) << "trapped " << c.trapped;
    if (!c.trapped) continue;
    animal(id).mTrappedTimer = 1.0f;
    update(0.02);
    EXPECT_FLOAT_EQ(animal(id).mTrappedTimer, 1.02f);
  }
  // Past 5 s the test waits for the next sample.
  searches = 0;
  Animal& a = animal(id);
  a.mMobility = Mobility::Walk;
  a.mOnGround = false;
  a.mSampleTimer = 0.0f;
  a.mTrappedTimer = 4.99f;
  update(0.02);
  EXPECT_EQ(searches, 0);
  EXPECT_FLOAT_EQ(animal(id).mTrappedTimer, 5.01f);
}

TEST_F(AnimalFrame, AStuckWalkerIsPutOnTheSpotFoundAndOtherwiseKnockedLoose) {
  struct Case {
    SpawnSpot spot;
    Mobility mobility;
    bool moved;
  };
  const Case cases[] = {
      {{true, {390.7, 301.2}}, Mobility::Walk, true},
      {{false, {0.0, 0.0}}, Mobility::Walk, false},
      {{true, {0.4, 0.6}}, Mobility::Walk, false},
      {{true, {390.7, 301.2}}, Mobility::Fly, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "spot " << c.spot.found << " mobility " << static_cast<int>(c.mobility));
    sf::Vector2<int> centre;
    SetSpawnSpotSearchesForTests(
        [&](Random&, sf::Vector2<int> at, const sf::IntRect&, int height, int startSize) {
          centre = at;
          EXPECT_EQ(height, 1);
          EXPECT_EQ(startSize, 2);
          return c.spot;
        },
        nullptr);
    const EntityID id = settledAnimal({380.5, 300.5}, c.mobility);
    Animal& a = animal(id);
    a.mOnGround = false;
    a.mFlightVelocity = {0.0f, -5.0f};
    const sf::Vector2<double> p = GetEntity(id).position;
    for (int i = 0; i < 3; ++i) a.mPositionHistory.push(p);
    a.mSampleTimer = 0.049f;
    a.mTrappedTimer = 4.99f;
    const b2Body* body = GetEntity(id).get<Physics>().body;
    ASSERT_NE(body, nullptr);
    const b2Vec2 before = body->GetPosition();
    update(0.02);
    EXPECT_EQ(centre, sf::Vector2<int>(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y + 0.5)) - 1));
    const b2Vec2 after = body->GetPosition();
    if (c.moved) {
      // Onto the middle of the spot's cell, at rest.
      EXPECT_NEAR(after.x - before.x, 390.5 - p.x, 1e-3);
      EXPECT_NEAR(after.y - before.y, 301.0 - p.y, 1e-3);
      EXPECT_EQ(body->GetLinearVelocity().Length(), 0.0f);
    } else {
      EXPECT_EQ(after.x, before.x);
      // Knocked loose with 3 to 8, never within 22.5 degrees of straight right.
      const Physics& physics = GetEntity(id).get<Physics>();
      ASSERT_TRUE(physics.hasPendingImpulse);
      const sf::Vector2<double> k = physics.pendingImpulse;
      EXPECT_GE(std::hypot(k.x, k.y), 3.0 - 1e-9);
      EXPECT_LE(std::hypot(k.x, k.y), 8.01);
      EXPECT_GE(std::fabs(std::atan2(k.y, k.x)), std::numbers::pi / 8.0 - 1e-9);
    }
    entities().removeEntity(id, 0);
    step();
  }
}

TEST_F(AnimalFrame, AStunnedAnimalNeitherMovesNorPlaysItsTweens) {
  const EntityID id = settledAnimal();
  Animal& a = animal(id);
  a.mHurt = true;
  a.mHurtTimer = 0.15f;
  a.mLanded = true;
  a.mWaterChanged = true;
  a.mEmoteTween = Tween();
  a.mEmoteTween.to.scale = {2.0f, 2.0f};
  a.mEmoteTween.duration = 0.2f;
  a.mEmoteTween.active = true;
  a.mLungeTween = Tween();
  a.mLungeTween.to.position = {1.0, 0.0};
  a.mLungeTween.duration = 0.2f;
  a.mLungeTween.active = true;
  update(0.1);
  EXPECT_TRUE(animal(id).mHurt);
  EXPECT_FALSE(animal(id).mLanded);
  EXPECT_TRUE(animal(id).mWaterChanged) << "kept until the stun ends";
  EXPECT_FLOAT_EQ(animal(id).mEmoteTween.progress, 0.0f);

  Renderable& r = GetEntity(id).get<Renderable>();
  r.scaleMultiplier = {1.0f, 1.0f};
  update(0.1);
  EXPECT_FALSE(animal(id).mHurt);
  EXPECT_FALSE(animal(id).mWaterChanged);
  EXPECT_FLOAT_EQ(animal(id).mEmoteTween.progress, 0.5f);
  EXPECT_FLOAT_EQ(r.scaleMultiplier.x, 1.5f);
  EXPECT_NEAR(r.offset.x, 0.5, 1e-6);
  EXPECT_TRUE(animal(id).mEmoteTween.active);
  update(0.1);
  EXPECT_FALSE(animal(id).mEmoteTween.active) << "cleared once finished";
  EXPECT_FALSE(animal(id).mLungeTween.active);
  EXPECT_NEAR(r.offset.x, 1.0, 1e-6);
}

TEST_F(AnimalFrame, BitesOnTheFifthOfASecondTickWithACooldown) {
  struct Case {
    const char* what;
    bool friendly;
    bool spawning;
    int hurtMs;
    double distance;
    double cooldown;
    double clock;  // the tick clock when the animal is visited
    bool bites;
  };
  const Case cases[] = {
      {"close", false, false, 0, 0.9, 0.0, 0.21, true},
      {"no tick yet", false, false, 0, 0.9, 0.0, 0.2, false},
      {"friendly", true, false, 0, 0.9, 0.0, 0.21, false},
      {"player unnoticeable", false, true, 0, 0.9, 0.0, 0.21, false},
      {"player recovering", false, false, 50, 0.9, 0.0, 0.21, false},
      {"one block away", false, false, 0, 1.0, 0.0, 0.21, false},
      {"cooling down", false, false, 0, 0.9, 0.5, 0.21, false},
  };
  const EntityID id = settledAnimal({384.5, 300.5});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sf::Vector2<double> p = GetEntity(id).position;
    tellPlayer(p + sf::Vector2<double>(0.0, c.distance));
    GetEntity(player).get<Effectable>().spawning = c.spawning;
    GetEntity(player).get<Health>().hurtTimer = c.hurtMs;
    animal(id).mFriendly = c.friendly;
    animal(id).mAttackCooldown = c.cooldown;
    animal(id).mAttackTick = 3;
    gNow = 0.0;
    SetAnimalClockForTests(&Now);
    update(0.01);  // starts the clock
    gNow = c.clock;
    update(0.01);
    const auto bites = PostedEvents<EvEntityDirectAttack>(controller());
    ASSERT_EQ(bites.size(), c.bites ? 1u : 0u);
    if (!c.bites) continue;
    EXPECT_EQ(bites[0].entity, id);
    EXPECT_EQ(bites[0].target, player);
    EXPECT_EQ(bites[0].tick, 3u);
    EXPECT_DOUBLE_EQ(animal(id).mAttackCooldown, 1.0);
  }
}

TEST_F(AnimalFrame, TheCooldownCountsItsTickWhenItRunsOut) {
  const EntityID id = settledAnimal();
  tellPlayer(GetEntity(id).position);
  Animal& a = animal(id);
  a.mFriendly = false;
  a.mAttackCooldown = 0.05;
  a.mAttackTick = 0;
  update(0.03);
  EXPECT_NEAR(animal(id).mAttackCooldown, 0.02, 1e-12);
  EXPECT_EQ(animal(id).mAttackTick, 0);
  update(0.03);
  EXPECT_EQ(animal(id).mAttackCooldown, 0.0);
  EXPECT_EQ(animal(id).mAttackTick, 1);
  gNow = 1.0;
  update(0.01);
  const auto bites = PostedEvents<EvEntityDirectAttack>(controller());
  ASSERT_EQ(bites.size(), 1u);
  EXPECT_EQ(bites[0].tick, 1u);
}

TEST_F(AnimalFrame, RandomEmotesAreScheduledAndTheFirstNeverPlays) {
  const EntityID id = settledAnimal();
  // Standing, so that the walker keeps it Idle rather than Airborne (the
  // physics does not step here).
  GetEntity(id).get<Physics>().onGround = true;
  info->emoteBehaviour = EmoteBehaviour::Random;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    CSrand(seed);
    Animal& a = animal(id);
    a.mMode = AnimalMode::Wander;
    a.mAction = AnimalAction::Idle;
    a.mEmoting = false;
    a.mEmoteTimer = -1.0;
    a.mTimer = 100.0;  // the walker's own idle decisions stay out of the way
    update(0.01);
    EXPECT_FALSE(animal(id).mEmoting) << "seed " << seed;
    EXPECT_GE(animal(id).mEmoteTimer, 2.0 - 0.01 - 1e-9);
  }

  struct Case {
    const char* what;
    EmoteBehaviour behaviour;
    AnimalMode mode;
    AnimalAction action;
    double timer, expected;
  };
  const Case cases[] = {
      {"random, counting down", EmoteBehaviour::Random, AnimalMode::Wander, AnimalAction::Idle, 5.0, 4.9},
      {"custom only counts down", EmoteBehaviour::Custom, AnimalMode::Wander, AnimalAction::Idle, -3.0, -3.1},
      {"none", EmoteBehaviour::None, AnimalMode::Wander, AnimalAction::Idle, 5.0, 5.0},
      {"walking", EmoteBehaviour::Random, AnimalMode::Wander, AnimalAction::Walking, 5.0, 5.0},
      {"fleeing", EmoteBehaviour::Random, AnimalMode::Flee, AnimalAction::Idle, 5.0, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    info->emoteBehaviour = c.behaviour;
    Animal& a = animal(id);
    a.mMode = c.mode;
    a.mAction = c.action;
    a.mEmoteTimer = c.timer;
    // No decision of the walker's own this frame: a walk goes on.
    a.mTimer = a.mEdgeTimer = a.mWallScanTimer = 100.0;
    update(0.1);
    EXPECT_EQ(animal(id).mAction, c.action);
    EXPECT_NEAR(animal(id).mEmoteTimer, c.expected, 1e-9);
  }

  // A running emote counts down and ends; the schedule waits meanwhile.
  info->emoteBehaviour = EmoteBehaviour::Random;
  Animal& a = animal(id);
  a.mMode = AnimalMode::Wander;
  a.mAction = AnimalAction::Idle;
  a.mEmoting = true;
  a.mEmoteTime = 0.15;
  a.mEmoteTimer = 5.0;
  update(0.1);
  EXPECT_TRUE(animal(id).mEmoting);
  EXPECT_DOUBLE_EQ(animal(id).mEmoteTimer, 5.0);
  update(0.1);
  EXPECT_FALSE(animal(id).mEmoting);
}

TEST_F(AnimalFrame, LasersNeedAClearLineAndRange) {
  // A pillar at x 389, three cells high over the floor.
  for (int y = 300; y < 303; ++y) setCell(389, y, stone);
  struct Case {
    const char* what;
    double playerX;
    bool fires;
  };
  const Case cases[] = {
      {"behind the near pillar", 394.5, false},
      {"just in front of the near pillar", 388.5, true},
      {"touching the pillar at 0.96 of the way", 389.2, true},
      {"19 blocks", 365.5, true},
      {"20 blocks", 364.5, false},
  };
  const EntityID id = settledAnimal({384.5, 301.5}, Mobility::Fly);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animal& a = animal(id);
    a.mIsSnowMenace = true;
    a.mFlightState = 0;
    a.mLaserTimer = 0.01;
    const sf::Vector2<double> p = GetEntity(id).position;
    tellPlayer({c.playerX, p.y - 1.5});
    update(0.02);
    EXPECT_GE(animal(id).mLaserTimer, 0.5) << "re-armed either way";
    EXPECT_LE(animal(id).mLaserTimer, 1.51);
    const auto lasers = PostedEvents<EvSpawnLaser>(controller());
    ASSERT_EQ(lasers.size(), c.fires ? 1u : 0u);
    if (!c.fires) continue;
    EXPECT_EQ(lasers[0].entity, id);
    EXPECT_EQ(lasers[0].type, BulletType::Quantiser);
    EXPECT_EQ(lasers[0].sourceItem, InvalidID);
    EXPECT_FLOAT_EQ(lasers[0].wavyness, 0.5f);
    EXPECT_FLOAT_EQ(lasers[0].level, 2.0f);
    EXPECT_NEAR(std::hypot(lasers[0].vx, lasers[0].vy), 512.0, 1e-6);
  }

  // The timer waits while the animal is in its flight manoeuvres, and
  // without a noticeable player.
  Animal& a = animal(id);
  a.mFlightState = 1;
  a.mLaserTimer = 0.3;
  update(0.1);
  EXPECT_DOUBLE_EQ(animal(id).mLaserTimer, 0.3);
  a.mFlightState = 0;
  GetEntity(player).get<Effectable>().spawning = true;
  update(0.1);
  EXPECT_DOUBLE_EQ(animal(id).mLaserTimer, 0.3);
}

TEST_F(AnimalFrame, TheLaserLeavesTheMuzzleTowardTheAim) {
  const EntityID id = settledAnimal();
  Renderable& r = GetEntity(id).get<Renderable>();
  r.renderPosition = {100.0, 200.0};
  r.renderScale = {1.0f, 1.0f};
  r.renderRotation = 0.0;
  // The test frames' first attach point lies 2 pixels right of and 6 above
  // their origin.
  const sf::Vector2<double> origin(100.25, 200.75);
  struct Case {
    sf::Vector2<double> aim;
    sf::Vector2<double> dir;
  };
  const Case cases[] = {{origin + sf::Vector2<double>(10.0, 0.0), {1.0, 0.0}},
                        {origin + sf::Vector2<double>(0.0, -10.0), {0.0, -1.0}},
                        {origin + sf::Vector2<double>(0.05, 0.0), {0.0, 0.0}}};
  for (const Case& c : cases) {
    controller().fireLaser(GetEntity(id), c.aim);
    const auto lasers = PostedEvents<EvSpawnLaser>(controller());
    ASSERT_EQ(lasers.size(), 1u);
    EXPECT_NEAR(lasers[0].x, origin.x + 1.15 * c.dir.x, 1e-9);
    EXPECT_NEAR(lasers[0].y, origin.y + 1.15 * c.dir.y, 1e-9);
    EXPECT_NEAR(lasers[0].vx, 512.0 * c.dir.x, 1e-9);
    EXPECT_NEAR(lasers[0].vy, 512.0 * c.dir.y, 1e-9);
  }
}

TEST_F(AnimalFrame, TheMuzzleFollowsTheWorldScaleAndRotation) {
  const EntityID id = settledAnimal();
  Renderable& r = GetEntity(id).get<Renderable>();
  SpriteDriver& d = GetEntity(id).get<SpriteDriver>();
  struct Case {
    sf::Vector2f scale;
    double rotation;
    sf::Vector2<double> expected;
  };
  const Case cases[] = {
      {{1.0f, 1.0f}, 0.0, {10.25, 20.75}},
      {{-1.0f, 1.0f}, 0.0, {9.75, 20.75}},
      {{2.0f, 0.5f}, 0.0, {10.5, 20.375}},
      {{1.0f, 1.0f}, 90.0, {9.25, 20.25}},
  };
  for (const Case& c : cases) {
    r.renderPosition = {10.0, 20.0};
    r.renderScale = c.scale;
    r.renderRotation = c.rotation;
    const sf::Vector2<double> m = GetSpriteMuzzlePosition(r, d);
    EXPECT_NEAR(m.x, c.expected.x, 1e-5) << c.rotation;
    EXPECT_NEAR(m.y, c.expected.y, 1e-5) << c.rotation;
  }
  d.frame = 99;  // outside the animation: its first frame
  r.renderScale = {1.0f, 1.0f};
  r.renderRotation = 0.0;
  EXPECT_NEAR(GetSpriteMuzzlePosition(r, d).x, 10.25, 1e-5);
}

TEST_F(AnimalFrame, ThePoseTweenOvershootsAndSettlesOnItsTarget) {
  const EntityID id = settledAnimal();
  Animal& a = animal(id);
  a.mMode = AnimalMode::Tweened;
  a.mPoseTween = PoseTween();
  a.mPoseTween.to.position = {2.0, 0.0};
  a.mPoseTween.to.rotation = 90.0;
  a.mPoseTween.to.scale = {2.0f, 2.0f};
  a.mPoseTween.duration = 1.0f;
  a.mLanded = true;
  Renderable& r = GetEntity(id).get<Renderable>();
  double most = 0.0;
  for (int i = 0; i < 11; ++i) {
    update(0.1);
    most = std::max(most, r.offset.x);
  }
  EXPECT_GT(most, 2.0) << "the elastic ease overshoots";
  EXPECT_FLOAT_EQ(animal(id).mPoseTween.progress, 1.0f);
  EXPECT_NEAR(r.offset.x, 2.0, 1e-3);
  EXPECT_NEAR(r.rotation, 90.0, 1e-3);
  EXPECT_NEAR(r.scale.x, 2.0f, 1e-3);
  EXPECT_FALSE(animal(id).mLanded) << "the end of the frame still runs";
  r.offset = {5.0, 5.0};
  update(0.1);
  EXPECT_EQ(r.offset.x, 5.0) << "a finished tween leaves the pose alone";

  // A tween of no length is over at once.
  a.mPoseTween = PoseTween();
  a.mPoseTween.to.position = {3.0, 0.0};
  update(0.0);
  EXPECT_FLOAT_EQ(animal(id).mPoseTween.progress, 1.0f);
  EXPECT_NEAR(r.offset.x, 3.0, 1e-3);
}

TEST_F(AnimalFrame, DebugStatesHaltOrScareAndRefuseOthers) {
  const EntityID id = settledAnimal();
  Animal& a = animal(id);
  a.mMode = AnimalMode::Hostile;
  a.mAction = AnimalAction::Walking;
  controller().debugSetState(id, 2);
  EXPECT_EQ(animal(id).mMode, AnimalMode::Flee);
  EXPECT_GE(animal(id).mFleeTimer, 20.0);
  EXPECT_LE(animal(id).mFleeTimer, 30.01);
  controller().debugSetState(id, 0);
  EXPECT_EQ(animal(id).mMode, AnimalMode::Wander);
  EXPECT_EQ(animal(id).mAction, AnimalAction::Idle);
  EXPECT_GE(animal(id).mTimer, 20.0);
  EXPECT_LE(animal(id).mTimer, 30.01);
  const double timer = animal(id).mTimer;
  controller().debugSetState(id, 1);
  controller().debugSetState(id, 4);
  EXPECT_EQ(animal(id).mMode, AnimalMode::Wander);
  EXPECT_EQ(animal(id).mTimer, timer);
  // An entity without an Animal is ignored.
  controller().debugSetState(makeEntity("rock").id, 0);
  controller().debugSetState(InvalidID, 2);
}

TEST_F(AnimalFrame, TheStartledHopPlaysTheJumpOrSquashes) {
  const EntityID id = settledAnimal();
  controller().startJump(GetEntity(id));
  EXPECT_DOUBLE_EQ(animal(id).mTimer, 0.1);
  EXPECT_EQ(GetEntity(id).get<SpriteDriver>().animation, FourCCOf("jump"));
  EXPECT_FALSE(animal(id).mEmoteTween.active);

  // Without a sprite to play it on, the animal squashes.
  Entity& plain = makeEntity("plain");
  const EntityID pid = plain.id;
  GetEntity(pid).add(Mob());
  GetEntity(pid).add(Animal());
  controller().startJump(GetEntity(pid));
  const Animal& pa = GetEntity(pid).get<Animal>();
  EXPECT_DOUBLE_EQ(pa.mTimer, 0.1);
  EXPECT_TRUE(pa.mEmoteTween.active);
  EXPECT_TRUE(pa.mEmoteTween.pingPong);
  EXPECT_FLOAT_EQ(pa.mEmoteTween.duration, 0.1f);
  EXPECT_FLOAT_EQ(pa.mEmoteTween.from.scale.x, 0.9f);
  EXPECT_FLOAT_EQ(pa.mEmoteTween.to.scale.x, 1.15f);

  controller().startJump(GetEntity(makeEntity("rock").id));  // not an animal: ignored
}

}  // namespace
}  // namespace tq
