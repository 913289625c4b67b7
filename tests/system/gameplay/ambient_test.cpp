// The particle system's own emitters: fire over burning cells, the caps by
// graphics level and the particles switch, snow that lies every 16th kill,
// rain at the top level only, glints on exposed ore, embers over lava, the
// weather modes, the mountain wind and the wind that moves particles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "system/support/particle_fixture.h"
#include "tq/common/gametypes.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

class Ambient : public test::ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    // A 64 x 64 view over the centre chunk: columns 280 .. 343, rows 280 .. 343.
    ps().beginFrame(sf::IntRect(280, 344, 64, 64));
  }
  void burning(unsigned x, unsigned y, bool top, bool bottom) {
    ParticleSystem::FireEmitPoint point;
    point.x = x;
    point.y = y;
    point.top = top;
    point.bottom = bottom;
    ps().mFires.push_back(point);
  }
  // A row of lava, columns 290 .. 329.
  void lava(int y) {
    gCore->fluidManager->attachToRegion();
    for (int x = 290; x < 330; ++x) {
      gCore->fluidManager->getChunk(0, 0).findCell(x - 256, y - 256)->set(static_cast<std::uint8_t>(Fluid::Lava), 7, false);
    }
  }
  // Updates with the view and the fire points kept, as the renderer keeps
  // handing them over.
  void run(int updates, double dt = 0.05) {
    for (int i = 0; i < updates; ++i) ps().update(2, dt);
  }
};

TEST_F(Ambient, FireFromTheTopEdgeWithSparksAndCapsByLevel) {
  graphics(2, true);
  burning(300, 300, true, false);
  ps().mFireEmitter.emitAccumulator = 1000.0;
  run(1, 0.001);
  const ParticleEmitterState<4096>& fire = ps().mFireEmitter;
  ASSERT_GT(fire.particleCount, 1000);
  int sparks = 0;
  for (int i = 0; i < fire.particleCount; ++i) {
    const Particle& p = fire.particles[i];
    EXPECT_TRUE(p.position.x >= 299.95 && p.position.x <= 301.05);
    EXPECT_NEAR(p.position.y, 300.8, 0.6);
    if (p.falling) {
      ++sparks;
      EXPECT_EQ(p.sizeStart, 0.0625f);
    }
  }
  EXPECT_GT(sparks, 0);
  EXPECT_LT(sparks, fire.particleCount / 30);

  struct Case {
    int level;
    int cap;
  };
  for (const Case c : {Case{0, 128}, Case{1, 1024}, Case{2, 4096}}) {
    SCOPED_TRACE(c.level);
    graphics(c.level, true);
    ps().clearFrameState();
    burning(300, 300, false, true);
    ps().mFireEmitter.emitAccumulator = 1000.0;
    ps().mSmokeEmitter.emitAccumulator = 5000.0;
    run(1, 0.001);
    EXPECT_EQ(ps().mFireEmitter.particleCount, c.cap);
    EXPECT_EQ(ps().mSmokeEmitter.particleCount, c.cap);
  }
}

TEST_F(Ambient, ParticlesSwitchOffLeavesOnlyFire) {
  // Lava, exposed ore, open sky for snow: everything the ambience uses.
  gCore->fluidManager->attachToRegion();
  lava(290);
  for (int y = 320; y < 330; y += 2) {
    for (int x = 270; x < 354; ++x) setBlock(x, y, FindForegroundBlockId("GOLD_ORE"));
  }
  for (const bool enable : {false, true}) {
    SCOPED_TRACE(enable);
    graphics(2, enable);
    ps().clearFrameState();
    ps().mWeather = 1;
    ps().setWeather();
    burning(300, 300, true, true);
    run(40);
    EXPECT_GT(ps().mFireEmitter.particleCount, 0);
    EXPECT_EQ(ps().mSmokeEmitter.particleCount > 0, enable);
    EXPECT_EQ(ps().mEmberEmitter.particleCount > 0, enable);
    EXPECT_EQ(ps().mGlintEmitter.particleCount > 0, enable);
    EXPECT_EQ(ps().mWeatherEmitter.particleCount > 0, enable);
  }
}

TEST_F(Ambient, EmbersRiseOverLavaAndGlintsOnlyOnExposedOre) {
  graphics(2, true);
  lava(290);
  // Ore walled in on all four sides never glints; ore beside air does.
  const std::uint16_t gold = FindForegroundBlockId("GOLD_ORE");
  setBlock(310, 300, gold);
  for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) setBlock(310 + dx, 300 + dy, kStone);
  for (int x = 290; x < 330; ++x) setBlock(x, 320, FindForegroundBlockId("IRON_ORE"));
  run(100);
  const ParticleEmitterState<2048>& embers = ps().mEmberEmitter;
  ASSERT_GT(embers.particleCount, 0);
  const ParticleEmitterState<2048>& glints = ps().mGlintEmitter;
  ASSERT_GT(glints.particleCount, 0);
  for (int i = 0; i < glints.particleCount; ++i) {
    const Particle& p = glints.particles[i];
    EXPECT_GT(p.position.y, 319.5);  // at the iron ore, never the walled-in gold
    EXPECT_EQ(p.variant, 3);
    EXPECT_FLOAT_EQ(p.colour[0], 239.0f / 255.0f);
  }
  EXPECT_EQ(ParticleSystem::exposedSides(310, 300), (std::array<bool, 4>{false, false, false, false}));
  EXPECT_EQ(ParticleSystem::exposedSides(300, 320), (std::array<bool, 4>{false, false, true, true}));
}

TEST_F(Ambient, SnowCapsAtLowLevelAndLaysEverySixteenthKill) {
  graphics(0, true);
  ps().mWeather = 1;
  ps().setWeather();
  for (int i = 0; i < 200; ++i) {
    ps().update(2, 0.05);
    ASSERT_LE(ps().mWeatherEmitter.particleCount, 10);
  }
  EXPECT_GT(ps().mWeatherEmitter.particleCount, 0);

  // Kills on stone: the 16th, 32nd, ... lay snow on the cell above. Porous
  // blocks never carry it; a meltable block above gives way to it.
  struct Case {
    std::uint16_t ground, above;
    bool lays;
  };
  const Case cases[] = {
      {kStone, 0, true}, {kStone, kMeltable, true}, {kStone, kStone, false}, {kPorous, 0, false},
      {kStone, FindForegroundBlockId("SNOW_COVER"), false}, {FindForegroundBlockId("GRAYSTONE_ARCH"), 0, false}};
  posted<EvSetBlock>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ground << " under " << c.above);
    setBlock(300, 300, c.ground);
    setBlock(300, 301, c.above);
    ParticleEmitterState<256> falling;
    falling.collideWithWorld = true;
    falling.rgbaFunction.push_back({{1, 1, 1, 1}, 1.0f});
    for (int i = 0; i < 32; ++i) {
      falling.particleCount = 1;
      falling.particles[0] = Particle();
      falling.particles[0].position = {300.5, 300.5};
      ps().updateParticles(falling, 0.01);
    }
    const std::vector<EvSetBlock> laid = posted<EvSetBlock>();
    ASSERT_EQ(laid.size(), c.lays ? 2u : 0u);
    if (c.lays) {
      EXPECT_EQ(laid[0].x, 300u);
      EXPECT_EQ(laid[0].y, 301u);
      EXPECT_EQ(laid[0].type, FindForegroundBlockId("SNOW_COVER"));
      EXPECT_FALSE(laid[0].wall);
    }
  }
}

TEST_F(Ambient, RainOnlyAtTheTopLevelWithParticlesOn) {
  // A floor of stone under open sky across the view.
  for (int x = 280; x < 344; ++x) setBlock(x, 290, kStone);
  ps().mWeather = 2;
  ps().setWeather();
  struct Case {
    int level;
    bool enable;
    bool rains;
  };
  for (const Case c : {Case{1, true, false}, Case{2, false, false}, Case{2, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.level << (c.enable ? " with particles" : ""));
    graphics(c.level, c.enable);
    gCore->physicsSystem->mParticles.count = 0;
    posted<EvSetWater>();
    run(61);  // three seconds: a puddle a second
    const std::vector<EvSetWater> water = posted<EvSetWater>();
    EXPECT_EQ(gCore->physicsSystem->mParticles.count > 0, c.rains);
    EXPECT_EQ(water.empty(), !c.rains);
    EXPECT_LE(water.size(), 3u);
    for (const EvSetWater& w : water) {
      EXPECT_EQ(w.y, 291u);
      EXPECT_EQ(w.amount, 2);
      EXPECT_FALSE(w.source);
    }
  }
}

TEST_F(Ambient, WeatherModesAndTheirHandOver) {
  graphics(2, true);
  ps().mWeather = 1;
  ps().setWeather();
  EXPECT_FLOAT_EQ(ps().mWeatherEmitter.emitInterval, 0.00859375f);
  run(40);
  const int snow = ps().mWeatherEmitter.particleCount;
  ASSERT_GT(snow, 0);
  // Rain leaves the snow to fall until it dies.
  ps().mWeather = 2;
  ps().mWeatherIntensity = 0.25;
  ps().setWeather();
  EXPECT_EQ(ps().mWeatherIntensity, 1.0);
  EXPECT_EQ(ps().mWeatherEmitter.particleCount, snow);
  const sf::Vector2<double> before = ps().mWeatherEmitter.particles[0].position;
  run(1);
  EXPECT_NE(ps().mWeatherEmitter.particles[0].position, before);
  run(300);
  EXPECT_EQ(ps().mWeatherEmitter.particleCount, 0);

  // Spores rise from the ground with their own colours; none clears.
  for (int x = 280; x < 344; ++x) setBlock(x, 300, kStone);
  ps().mWeather = 3;
  ps().setWeather();
  EXPECT_FLOAT_EQ(ps().mWeatherEmitter.emitInterval, 0.1953125f);
  run(40);
  ASSERT_GT(ps().mWeatherEmitter.particleCount, 0);
  EXPECT_EQ(ps().mWeatherEmitter.particles[0].variant, 1);
  ps().mWeather = 0;
  ps().setWeather();
  EXPECT_EQ(ps().mWeatherEmitter.particleCount, 0);
}

TEST_F(Ambient, BuiltInEmittersAndPalettes) {
  EXPECT_FLOAT_EQ(ps().mFireEmitter.emitInterval, 0.04296875f);
  EXPECT_FLOAT_EQ(ps().mSmokeEmitter.emitInterval, 0.4464286f);
  EXPECT_FLOAT_EQ(ps().mEmberEmitter.emitInterval, 0.0171875f);
  EXPECT_FLOAT_EQ(ps().mGlintEmitter.emitInterval, 0.0234375f);
  // Fire key 3 and the last smoke key, as bytes and sevenths.
  const ParticleColourKey& fire3 = ps().mFireEmitter.rgbaFunction[3];
  EXPECT_EQ(std::lround(fire3.first[1] * 255), 91);
  EXPECT_FLOAT_EQ(fire3.first[3], 5.0f / 7.0f);
  EXPECT_FLOAT_EQ(fire3.second, 0.5f);
  EXPECT_FLOAT_EQ(ps().mSmokeEmitter.rgbaFunction[7].first[3], 5.0f / 7.0f);
  EXPECT_FLOAT_EQ(ps().mEmberEmitter.rgbaFunction[4].first[3], 0.8f);
  // Laser palettes: alphas 3/7 x 4, 2/7 x 3, 1/7; indexes map to palettes.
  const ParticleSystem::ColourKeys& palette = ps().laserPalette(3);
  EXPECT_EQ(&palette, &ps().mLaserPalettes[1]);
  EXPECT_FLOAT_EQ(palette[3].first[3], 3.0f / 7.0f);
  EXPECT_FLOAT_EQ(palette[4].first[3], 2.0f / 7.0f);
  EXPECT_FLOAT_EQ(palette[7].first[3], 1.0f / 7.0f);
  EXPECT_EQ(&ps().laserPalette(9), &ps().mLaserPalettes[3]);
  EXPECT_EQ(&ps().laserPalette(42), &ps().mLaserPalettes[0]);
}

TEST_F(Ambient, MountainWindIsSteadyElsewhereItTurns) {
  Region region;
  region.type = RegionType::Mountain;
  world().region = &region;
  for (const double time : {0.0, 12.5, 1000.0}) {
    ps().mTime = time;
    EXPECT_EQ(ps().wind(), sf::Vector2<double>(-0.5, 0.0));
  }
  region.type = RegionType::GenericCave;
  ps().mTime = 321.0;
  const sf::Vector2<double> cave = ps().wind();
  region.type = RegionType::Town;
  const sf::Vector2<double> town = ps().wind();
  EXPECT_NEAR(cave.x * 10.0, town.x, 1e-7);  // caves feel a tenth of it
  EXPECT_NE(town, sf::Vector2<double>(0.0, 0.0));
  EXPECT_NE(ps().windAt({300.0, 300.0}), ps().windAt({340.0, 310.0}));
  world().region = nullptr;
}

double WindGap(sf::Vector2<double> a, sf::Vector2<double> b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The particle step reads the local wind from samples every two blocks and
// quarter second: the field itself on a sample, close to it between them,
// and taken afresh as the clock moves on or another cell takes a slot over.
TEST_F(Ambient, TheSampledLocalWindIsTheField) {
  Region region;
  region.type = RegionType::Town;
  world().region = &region;
  ASSERT_EQ(ps().localWindFactor(), 1.0);
  // 300 and 428 share a slot; -14 is left of the origin.
  const sf::Vector2<double> nodes[] = {{300.0, 300.0}, {428.0, 300.0}, {300.0, 300.0}, {-14.0, 6.0}};
  for (const double time : {40.25, 40.5, 1000.0}) {
    ps().mTime = time;
    for (const sf::Vector2<double>& at : nodes) {
      EXPECT_LT(WindGap(ps().sampledWindAt(at), ps().windAt(at)), 1e-6) << time << " at " << at.x << ", " << at.y;
    }
  }
  // Two seconds of frames over a strip of positions between the samples.
  double error = 0.0;
  double worst = 0.0;
  double strength = 0.0;
  int count = 0;
  for (int frame = 0; frame < 120; ++frame) {
    ps().mTime = 100.0 + frame / 60.0;
    for (int k = 0; k < 60; ++k) {
      const sf::Vector2<double> at(280.0 + k * 1.37, 300.0 + k * 0.71);
      const double gap = WindGap(ps().sampledWindAt(at), ps().windAt(at));
      error += gap;
      worst = std::max(worst, gap);
      strength += std::hypot(ps().windAt(at).x, ps().windAt(at).y);
      ++count;
    }
  }
  EXPECT_LT(error / count, 0.05 * strength / count);
  EXPECT_LT(worst, 0.08);
  world().region = nullptr;
}

// A wind-affected particle at the top level moves by three times the mean of
// the global and the local wind, in its region's share; at lower levels, or
// unaffected, the wind leaves it be.
TEST_F(Ambient, WindAffectedParticlesMoveByTheWind) {
  struct Case {
    RegionType type;
    int level;
    bool affected;
    bool moves;
  };
  const Case cases[] = {
      {RegionType::Town, 2, true, true},
      {RegionType::GenericCave, 2, true, true},
      {RegionType::Mountain, 2, true, true},
      {RegionType::Town, 1, true, false},
      {RegionType::Town, 2, false, false},
  };
  Region region;
  world().region = &region;
  for (const Case& c : cases) {
    region.type = c.type;
    graphics(c.level, true);
    ps().update(2, 0.0);  // takes the level
    ps().mTime = 40.25;   // the start of a sample interval
    ParticleEmitter pe = Steady();
    pe.windAffected = c.affected;
    pe.particleCount = 1;
    Particle& p = pe.particles[0];
    p = Particle();
    p.life = p.lifeTotal = 10.0f;
    const sf::Vector2<double> from(300.0, 300.0);  // on a sample
    p.position = from;
    const sf::Vector2<double> blown = c.moves ? (ps().wind() + ps().windAt(from)) * (0.5 * 3.0 * 0.1) : from - from;
    ps().updateParticles(pe, 0.1);
    EXPECT_NEAR(p.position.x - from.x, blown.x, 1e-7) << static_cast<int>(c.type) << " level " << c.level;
    EXPECT_NEAR(p.position.y - from.y, blown.y, 1e-7) << static_cast<int>(c.type) << " level " << c.level;
    if (c.moves) {
      EXPECT_GT(std::hypot(blown.x, blown.y), 1e-4);
    }
  }
  world().region = nullptr;
}

}  // namespace
}  // namespace tq
