// Component emitters over the seeded C-library generator: set-up and
// prewarm, rate modes and counts, shapes, size curves, motion, stepwise
// colours, world contact, freezing out of view and removal once spent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "system/support/particle_fixture.h"
#include "tq/common/gameerror.h"
#include "tq/component/worldobject.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/renderer/rendersystem.h"
#include "tq/world/worldobjectsystem.h"

namespace tq {
namespace {

using Particles = test::ParticleTest;

std::array<int, 3> Bytes(const std::array<float, 4>& c) {
  return {static_cast<int>(std::lround(c[0] * 255)), static_cast<int>(std::lround(c[1] * 255)),
          static_cast<int>(std::lround(c[2] * 255))};
}

TEST_F(Particles, IsTheParticleComponentSystem) {
  EXPECT_EQ(ps().getName(), "particle system");
  EXPECT_TRUE(ps().handlesComponentType(ComponentTypeIndex<ParticleEmitter>()));
  EXPECT_FALSE(ps().handlesComponentType(ComponentTypeIndex<Renderable>()));
}

TEST_F(Particles, SetColoursStepsBetweenPairsAndParticlesTakeKeysInSteps) {
  ParticleEmitter pe = Steady();
  pe.setColours({sf::Color(255, 0, 0), sf::Color(0, 0, 255)}, 3);
  ASSERT_EQ(pe.rgbaFunction.size(), 3u);
  EXPECT_FLOAT_EQ(pe.rgbaFunction[0].second, 0.5f);
  EXPECT_FLOAT_EQ(pe.rgbaFunction[1].second, 1.0f);
  EXPECT_FLOAT_EQ(pe.rgbaFunction[2].second, 1.5f);
  EXPECT_EQ(Bytes(pe.rgbaFunction[0].first), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Bytes(pe.rgbaFunction[1].first), (std::array<int, 3>{169, 0, 85}));
  EXPECT_EQ(Bytes(pe.rgbaFunction[2].first), (std::array<int, 3>{84, 0, 170}));

  // Red for the first half of its life, then the second key; never blended.
  pe.particleCount = 1;
  pe.particles[0] = Particle();
  pe.particles[0].life = pe.particles[0].lifeTotal = 1.0f;
  ps().updateParticles(pe, 0.4);
  EXPECT_EQ(Bytes(pe.particles[0].colour), (std::array<int, 3>{255, 0, 0}));
  ps().updateParticles(pe, 0.2);
  EXPECT_EQ(Bytes(pe.particles[0].colour), (std::array<int, 3>{169, 0, 85}));

  // Past the last key's time a particle keeps the colour it last took.
  pe.rgbaFunction.clear();
  pe.rgbaFunction.push_back({{0.0f, 1.0f, 0.0f, 1.0f}, 0.5f});
  pe.particles[0].life = 0.9f;
  ps().updateParticles(pe, 0.5);  // t = 0.6
  EXPECT_EQ(Bytes(pe.particles[0].colour), (std::array<int, 3>{169, 0, 85}));

  // Too many keys are dropped; an empty list is refused.
  ParticleEmitter many;
  many.setColours(std::vector<sf::Color>(10, sf::Color::White), 3);
  EXPECT_EQ(many.rgbaFunction.size(), 24u);
  EXPECT_DEATH(test::DiesByThrow([&] { many.setColours({}, 3); }), "colours.size");
}

TEST_F(Particles, FirstUpdatePrewarmsOnceAndShowsParticlesOfAllAges) {
  for (const bool enable : {false, true}) {
    SCOPED_TRACE(enable ? "enableParticles" : "plain");
    graphics(0, enable);
    Entity& e = makeEmitter(Steady());
    ps().update(2, 0.05);
    const ParticleEmitter& pe = e.get<ParticleEmitter>();
    EXPECT_TRUE(pe.initialised && pe.prewarmed);
    EXPECT_NEAR(pe.elapsed, (enable ? 200 : 50) * 0.1 + 0.05, 1e-9);
    ASSERT_GT(pe.particleCount, 20);
    float youngest = 1.0f, oldest = 0.0f;
    for (int i = 0; i < pe.particleCount; ++i) {
      const float age = 1.0f - pe.particles[i].life / pe.particles[i].lifeTotal;
      youngest = std::min(youngest, age);
      oldest = std::max(oldest, age);
    }
    EXPECT_LT(youngest, 0.3f);
    EXPECT_GT(oldest, 0.7f);

    // Enabling again sets it up anew (elapsed from 0) but does not prewarm.
    e.disable<ParticleEmitter>();
    e.enable<ParticleEmitter>();
    EXPECT_FALSE(e.get<ParticleEmitter>().initialised);
    ps().update(2, 0.05);
    EXPECT_NEAR(e.get<ParticleEmitter>().elapsed, 0.05, 1e-9);
  }
}

TEST_F(Particles, EmissionIntervalFollowsTheBoxArea) {
  struct Case {
    float width, height, interval;
  };
  const Case cases[] = {
      {1.0f, 1.0f, 0.5f / 256.0f / 0.25f},   // small box: a quarter per square block
      {0.5f, 1.0f, 0.5f / 256.0f / 0.125f},  // half a block
      {2.0f, 2.0f, 0.5f / 256.0f},           // exactly 4: the plain formula
      {0.001f, 1.0f, 0.5f / 256.0f},         // 0.001 or less: the plain formula
      {0.0f, 0.0f, 0.5f / 256.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    ParticleEmitter pe = Steady();
    pe.boxWidth = c.width;
    pe.boxHeight = c.height;
    Entity& e = makeEmitter(pe);
    ps().update(2, 0.01);
    EXPECT_FLOAT_EQ(e.get<ParticleEmitter>().emitInterval, c.interval);
  }
}

TEST_F(Particles, RateModesAndCounts) {
  // No rate: min tops the count up each update.
  ParticleEmitter topped = Steady();
  topped.lifeMean = 100.0f;
  topped.rateMode = 2;
  topped.minParticles = 20;
  Entity& a = makeEmitter(topped);
  // One particle at a time, reborn when it dies.
  ParticleEmitter single = Steady();
  single.rateMode = 2;
  single.minParticles = 1;
  single.maxParticles = 1;
  single.lifeMean = 0.25f;
  Entity& b = makeEmitter(single);
  int shown = 0;
  float lastBirth = -1.0f;
  int births = 0;
  for (int i = 0; i < 20; ++i) {
    ps().update(2, 0.1);
    EXPECT_EQ(entities().getEntity(a.id).get<ParticleEmitter>().particleCount, 20);
    const ParticleEmitter& one = entities().getEntity(b.id).get<ParticleEmitter>();
    ASSERT_LE(one.particleCount, 1);
    shown += one.particleCount;
    // A particle dies in the step it runs out and is reborn at the next.
    if (one.particleCount == 1 && one.particles[0].life > lastBirth) ++births;
    if (one.particleCount == 1) lastBirth = one.particles[0].life;
  }
  EXPECT_GE(shown, 10);
  EXPECT_GE(births, 3);

  // A constant rate never gives more than 64 births in one update, and pays
  // for what it emits.
  ParticleEmitter flood = Steady();
  flood.lifeMean = 100.0f;
  flood.initialised = flood.prewarmed = true;
  flood.emitInterval = 0.001f;
  flood.emitAccumulator = 10.0;
  Entity& c = makeEmitter(flood);
  ps().emitParticles(c, c.get<ParticleEmitter>());
  EXPECT_EQ(c.get<ParticleEmitter>().particleCount, 64);
  EXPECT_LT(c.get<ParticleEmitter>().emitAccumulator, 0.0015);

  // A fading rate owes nothing once its duration has run out exactly.
  ParticleEmitter fading = flood;
  fading.rateMode = 1;
  fading.duration = 2.0f;
  fading.elapsed = 2.0;
  Entity& d = makeEmitter(fading);
  ps().emitParticles(d, d.get<ParticleEmitter>());
  EXPECT_EQ(d.get<ParticleEmitter>().particleCount, 0);
}

TEST_F(Particles, ShapesPlaceAndAimBirths) {
  // Births by minParticles alone, from an emitter already set up.
  auto births = [&](ParticleEmitter pe, sf::Vector2<double> at, double rotation = 0.0, sf::Vector2f scale = {1, 1}) {
    pe.rateMode = 2;
    pe.minParticles = 50;
    pe.initialised = pe.prewarmed = true;
    Entity& e = makeEmitter(pe, at);
    e.get<Renderable>().renderRotation = rotation;
    e.get<Renderable>().renderScale = scale;
    ps().emitParticles(e, e.get<ParticleEmitter>());
    return e.get<ParticleEmitter>();
  };

  // Directed box: inside the box, scaled then rotated about the entity.
  ParticleEmitter box = Steady();
  box.boxX = 2.0f;
  box.boxY = 3.0f;
  box.boxWidth = 4.0f;
  box.boxHeight = 1.0f;
  box.speedMean = 1.0f;
  box.angleMean = 90.0f;
  const ParticleEmitter placed = births(box, {10.0, 20.0});
  for (int i = 0; i < placed.particleCount; ++i) {
    const Particle& p = placed.particles[i];
    EXPECT_TRUE(p.position.x >= 12.0 && p.position.x <= 16.0 && p.position.y >= 22.0 && p.position.y <= 23.0);
    EXPECT_NEAR(p.velocity.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.velocity.y, 0.0f, 1e-5f);
    EXPECT_EQ(p.turnTimer, 999.0f);
  }
  ParticleEmitter point = Steady();
  point.boxX = 1.0f;
  const ParticleEmitter turned = births(point, {10.0, 20.0}, 90.0, {2.0f, 2.0f});
  EXPECT_NEAR(turned.particles[0].position.x, 10.0, 1e-5);
  EXPECT_NEAR(turned.particles[0].position.y, 22.0, 1e-5);

  // Side spray: from the left edge heading left, or the right edge heading
  // right, turning upward and doubling its speed.
  ParticleEmitter spray = box;
  spray.shape = 1;
  const ParticleEmitter sprayed = births(spray, {10.0, 20.0});
  for (int i = 0; i < sprayed.particleCount; ++i) {
    const Particle& p = sprayed.particles[i];
    const bool left = p.position.x == 12.0;
    EXPECT_TRUE(left || p.position.x == 16.0);
    EXPECT_TRUE(left ? p.angleStart >= -145.0f && p.angleStart <= 0.0f : p.angleStart >= 0.0f && p.angleStart <= 145.0f);
    EXPECT_EQ(p.angleEnd, 0.0f);
    EXPECT_FLOAT_EQ(p.speedEnd, 2.0f * p.speedStart);
  }

  // Burst: twice the speed at its start, no rotation of the box.
  ParticleEmitter burst = box;
  burst.shape = 2;
  burst.duration = 1.0f;
  const ParticleEmitter burst0 = births(burst, {10.0, 20.0}, 90.0);
  EXPECT_FLOAT_EQ(burst0.particles[0].speed, 2.0f);
  EXPECT_GE(burst0.particles[0].position.x, 12.0);

  // Ring: on the circle, heading for its centre.
  ParticleEmitter ring = Steady();
  ring.shape = 3;
  ring.ringRadius = 2.0f;
  ring.ringSpeedMean = 1.0f;
  const ParticleEmitter ringed = births(ring, {10.0, 20.0});
  for (int i = 0; i < ringed.particleCount; ++i) {
    const Particle& p = ringed.particles[i];
    const sf::Vector2<double> d = p.position - sf::Vector2<double>(10.0, 20.0);
    EXPECT_NEAR(std::hypot(d.x, d.y), 2.0, 1e-5);
    EXPECT_NEAR(p.velocity.x, -d.x / 2.0, 1e-4);
    EXPECT_NEAR(p.velocity.y, -d.y / 2.0, 1e-4);
  }
}

TEST_F(Particles, SizeCurves) {
  struct Case {
    int curve;
    float atEighth, atThreeQuarters;
  };
  // Start size 1, end size 3.
  const Case cases[] = {{0, 1.25f, 2.5f}, {1, 2.0f, 1.0f + 2.0f * 0.5f / 0.75f}, {2, 1.5f, 2.0f}, {7, 0.5f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curve);
    ParticleEmitter pe = Steady();
    pe.sizeCurve = c.curve;
    pe.particleCount = 1;
    Particle& p = pe.particles[0];
    p = Particle();
    p.life = p.lifeTotal = 1.0f;
    p.sizeStart = 1.0f;
    p.sizeEnd = 3.0f;
    p.size = 0.5f;
    ps().updateParticles(pe, 0.125);
    EXPECT_NEAR(p.size, c.atEighth, 1e-5f);
    ps().updateParticles(pe, 0.625);
    EXPECT_NEAR(p.size, c.atThreeQuarters, 1e-5f);
  }
}

TEST_F(Particles, MotionByKind) {
  ParticleEmitter pe = Steady();
  pe.particleCount = 4;
  for (int i = 0; i < 4; ++i) {
    pe.particles[i] = Particle();
    pe.particles[i].life = pe.particles[i].lifeTotal = 10.0f;
  }
  // Straight: only its force changes the velocity.
  Particle& straight = pe.particles[0];
  straight.velocity = {1.0f, 0.0f};
  straight.force = straight.forceStart = straight.forceEnd = {0.0f, 1.0f};
  // Falling: gravity down to -3.
  Particle& falling = pe.particles[1];
  falling.falling = true;
  falling.velocity = {0.5f, 0.0f};
  // Steered with no force: velocity follows the heading.
  Particle& steered = pe.particles[2];
  steered.angleStart = 0.0f;
  steered.angleEnd = 90.0f;
  steered.speedStart = steered.speedEnd = 2.0f;
  // Wobbling: turns without changing speed.
  Particle& wobbly = pe.particles[3];
  wobbly.velocity = {1.0f, 0.0f};
  wobbly.wobbleStart = wobbly.wobbleEnd = 0.1f;
  wobbly.wobble = 0.1f;
  wobbly.turnTimer = 999.0f;

  for (int i = 0; i < 50; ++i) ps().updateParticles(pe, 0.1);  // t = 0.5

  EXPECT_NEAR(straight.velocity.x, 1.0f, 1e-5f);
  EXPECT_NEAR(straight.velocity.y, 50.0f, 1e-3f);
  EXPECT_NEAR(straight.position.x, 5.0, 1e-4);
  EXPECT_NEAR(falling.velocity.y, -3.0f, 1e-6f);
  EXPECT_NEAR(falling.velocity.x, 0.5f, 1e-6f);
  EXPECT_NEAR(steered.angle, 45.0f, 1e-3f);
  EXPECT_NEAR(steered.velocity.x, std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(std::hypot(wobbly.velocity.x, wobbly.velocity.y), 1.0f, 1e-4f);
  EXPECT_GT(std::abs(wobbly.velocity.y), 0.01f);

  // Jitter: a random walk that never leaves -2 .. 2.
  ParticleEmitter walk = pe;
  walk.jitter = true;
  for (int i = 0; i < 50; ++i) ps().updateParticles(walk, 0.1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_LE(std::abs(walk.particles[i].velocity.x), 2.0f);
    EXPECT_LE(std::abs(walk.particles[i].velocity.y), 2.0f);
  }
}

TEST_F(Particles, ParticlesDieInSolidBlocksOnlyWhenColliding) {
  setBlock(300, 299, kStone);
  for (const bool collide : {true, false}) {
    ParticleEmitter pe = Steady();
    pe.collideWithWorld = collide;
    pe.particleCount = 1;
    Particle& p = pe.particles[0];
    p = Particle();
    p.life = p.lifeTotal = 10.0f;
    p.position = {300.5, 300.2};
    p.velocity = {0.0f, -1.0f};
    ps().updateParticles(pe, 0.5);  // into the stone
    ps().updateParticles(pe, 0.1);
    EXPECT_EQ(pe.particleCount, collide ? 0 : 1);
  }
}

TEST_F(Particles, OutOfViewEmittersFreezeAndSpentOnesGo) {
  Entity& e = makeEmitter(Steady());
  ps().update(2, 0.1);
  Renderable& r = e.get<Renderable>();
  r._visible = false;
  const ParticleEmitter before = e.get<ParticleEmitter>();
  ps().update(2, 0.1);
  const ParticleEmitter& frozen = e.get<ParticleEmitter>();
  EXPECT_EQ(frozen.particleCount, before.particleCount);
  EXPECT_EQ(frozen.elapsed, before.elapsed);
  EXPECT_EQ(frozen.particles[0].position, before.particles[0].position);
  EXPECT_EQ(frozen.particles[0].life, before.particles[0].life);

  // Stopped out of view: removed at once, particles and all.
  e.get<ParticleEmitter>().stopped = true;
  ps().update(2, 0.1);
  EXPECT_TRUE(entities().isMarkedForRemoval(e.id));

  // Stopped in view: lives until its last particle is gone.
  ParticleEmitter timed = Steady();
  timed.duration = 1.0f;
  Entity& f = makeEmitter(timed);
  ps().update(2, 0.1);  // prewarm runs elapsed past the duration
  ps().update(2, 0.1);
  EXPECT_TRUE(f.get<ParticleEmitter>().stopped);
  int updates = 0;
  while (!entities().isMarkedForRemoval(f.id) && updates < 100) {
    ps().update(2, 0.1);
    ++updates;
  }
  EXPECT_TRUE(entities().isMarkedForRemoval(f.id));
  EXPECT_GE(updates, 2);  // its particles lived out first
}

TEST_F(Particles, MisconfiguredEmittersAreGameErrors) {
  Entity& bare = entities().createEntity();
  bare.add(Steady());
  EXPECT_THROW(ps().update(2, 0.1), GameError);
  entities().removeEntity(bare.id, 0);

  ParticleEmitter keyless = Steady();
  keyless.rgbaFunction.clear();
  makeEmitter(keyless);
  EXPECT_THROW(ps().update(2, 0.1), GameError);
}

TEST_F(Particles, PausedOrOtherPhasesDoNothing) {
  Entity& e = makeEmitter(Steady());
  ps().update(1, 0.1);
  ps().setPaused(true);
  ps().update(2, 0.1);
  EXPECT_FALSE(e.get<ParticleEmitter>().initialised);
  EXPECT_EQ(ps().mTime, 0.0);
  ps().setPaused(false);
  ps().update(2, 0.1);
  EXPECT_TRUE(e.get<ParticleEmitter>().initialised);
  EXPECT_DOUBLE_EQ(ps().mTime, 0.1);
}

// The presets' emitters in the running systems: a burst is full right after
// its prewarm, stops when its world object's lifetime runs out and goes with
// its last particle; a follower goes with its target.
TEST_F(Particles, PresetEmittersFillStopAndGoWithTheirTimesAndTargets) {
  graphics(0, false);
  const std::vector<EntityID> burst = SpawnPoisonBurst({300.0, 300.0});
  ASSERT_EQ(burst.size(), 2u);
  for (EntityID id : burst) entities().getEntity(id).get<Renderable>()._visible = true;
  ps().update(2, 0.01);
  // Topped up to its population at every emission; one step of dying since.
  EXPECT_GE(entities().getEntity(burst[0]).get<ParticleEmitter>().particleCount, 45);
  EXPECT_GE(entities().getEntity(burst[1]).get<ParticleEmitter>().particleCount, 18);

  int frames = 0;
  auto alive = [&] { return entities().has(burst[0]) || entities().has(burst[1]); };
  for (; frames < 600 && alive(); ++frames) {
    gCore->worldObjectSystem->update(2, 1.0 / 60.0);
    ps().update(2, 1.0 / 60.0);
    entities().update();
  }
  EXPECT_FALSE(alive());
  EXPECT_GT(frames, 6);  // not before the 0.1 s stop time

  Entity& target = makeEmitter(Steady());
  const std::vector<EntityID> flames = CreateFlameEmitters(target.id);
  ASSERT_FALSE(flames.empty());
  for (int i = 0; i < 3; ++i) {
    gCore->renderSystem->update(2, 1.0 / 60.0);
    ps().update(2, 1.0 / 60.0);
    entities().update();
  }
  for (EntityID id : flames) EXPECT_TRUE(entities().has(id));
  entities().removeEntity(target.id, 1);
  for (int i = 0; i < 6; ++i) {
    gCore->renderSystem->update(2, 1.0 / 60.0);
    ps().update(2, 1.0 / 60.0);
    entities().update();
  }
  for (EntityID id : flames) EXPECT_FALSE(entities().has(id));
}

}  // namespace
}  // namespace tq
