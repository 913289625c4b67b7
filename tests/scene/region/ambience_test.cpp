// The region scene's weather choice and its ambient mix: the listener, the
// nine samples of the ambience map, the bed levels by region type, the fluid
// and fire loops.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/renderer/camera.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

class RegionAmbienceTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    installWorld();
    region.type = RegionType::ForestNew;  // no generator class of its own: a bare front
    region.generator = CreateWorldGenerator(region);
    world->region = &region;
    gCore->fluidManager->reset();
    gCore->fireManager->reset();
    gCore->particleSystem->mWeather = 0;
    gCore->particleSystem->mWeatherIntensity = 1.0;
    scene = std::make_unique<RegionScene>(nullptr);
    player = gCore->entitySystem->createEntity().id;
    scene->mEventState.mPlayerEntity = player;
    scene->mEventState.mAlive = true;
    listenAt(384.0, 300.0);
    SetSoundCallHookForTests([this](const std::string& call) { soundCalls.push_back(call); });
  }
  void TearDown() override {
    SetSoundCallHookForTests(nullptr);
    scene.reset();
    world->region = nullptr;
    gCore->fluidManager->reset();
    gCore->fireManager->reset();
    gCore->particleSystem->mWeather = 0;
    gCore->soundManager->mLoops.clear();
    PhysicsWorldTest::TearDown();
  }

  void listenAt(double x, double y) { gCore->entitySystem->getEntity(player).position = {x, y}; }
  // The ambience record of the sub-chunk of world cell (x, y).
  AmbientSoundSubChunk& ambienceAt(int x, int y) { return region.generator->getAmbientSound(0, 0, x / 16, y / 16); }
  void fillAmbience(double open, double wall) {
    for (int sx = 0; sx < 48; ++sx)
      for (int sy = 0; sy < 48; ++sy) {
        AmbientSoundSubChunk& record = region.generator->getAmbientSound(0, 0, sx, sy);
        record.openShare = open;
        record.wallShare = wall;
      }
  }
  FluidSubChunkData& fluidAt(int x, int y) {
    return *gCore->fluidManager->getChunk(0, 0).getSubChunk(x % 256 / 16, y % 256 / 16);
  }
  FireSubChunkData& fireAt(int x, int y) {
    return *gCore->fireManager->getChunk(0, 0).getSubChunk(x % 256 / 16, y % 256 / 16);
  }
  double target(int sfx) { return gCore->soundManager->mLoops[sfx].target; }

  Region region;
  std::unique_ptr<RegionScene> scene;
  EntityID player;
  std::vector<std::string> soundCalls;
};

TEST_F(RegionAmbienceTest, WeatherByRegionTypeAndFlags) {
  struct Case {
    RegionType type;
    bool snow, rain;
    int style;
    int weather;
    double strength;
  };
  const Case cases[] = {
      {RegionType::Town, false, false, 0, 0, 1.0},
      {RegionType::Town, true, false, 0, 1, 0.25},
      {RegionType::Town, true, true, 0, 2, 1.0},
      {RegionType::ForestNew, false, false, 0, 3, 1.0},
      {RegionType::ForestNew, false, true, 0, 2, 1.0},
      {RegionType::ForestNew, true, false, 0, 1, 0.25},
      {RegionType::Mountain, true, false, 0, 1, 1.0},
      {RegionType::Mountain, false, false, 0, 0, 1.0},
      {RegionType::Ember, true, true, 0, 0, 1.0},
      {RegionType::SubStonecove, false, false, 0, 3, 1.0},
      {RegionType::SubHive, true, false, 0, 3, 1.0},
      {RegionType::SubCastle, false, false, 0, 1, 1.0},
      {RegionType::SubSurfaceCustom, false, false, 67, 3, 1.0},
      {RegionType::SubSurfaceCustom, false, true, 67, 2, 1.0},
      {RegionType::SubSurfaceCustom, false, false, 66, 0, 1.0},
  };
  for (const Case& c : cases) {
    region.type = c.type;
    region.attributes.snowing = c.snow;
    region.attributes.raining = c.rain;
    region.attributes.variant = c.style;
    gCore->particleSystem->mWeather = 2;
    gCore->particleSystem->mWeatherIntensity = 0.5;
    scene->setUpWeather();
    const std::string label = std::to_string(static_cast<int>(c.type)) + (c.snow ? " snow" : "") +
                              (c.rain ? " rain" : "") + " style " + std::to_string(c.style);
    EXPECT_EQ(gCore->particleSystem->mWeather, c.weather) << label;
    EXPECT_DOUBLE_EQ(gCore->particleSystem->mWeatherIntensity, c.strength) << label;
  }
}

TEST_F(RegionAmbienceTest, SamplesNearTheWorldEdgeUseTheListenersColumn) {
  // Outdoor 0.6 in the listener's sub-chunk column only; the underground
  // default row sets wind = o x 0.125 with o = clamp(O, 0, 0.6) / 0.6.
  region.type = RegionType::SubCaveCustom;
  struct Case {
    double x;
    double wind;
  };
  // The centre column weighs 1/2; a replaced side column adds its 1/4.
  for (const Case& c : {Case{10.0, 0.75 * 0.125}, Case{760.0, 0.75 * 0.125}, Case{384.0, 0.5 * 0.125}}) {
    fillAmbience(0.0, 0.0);
    for (int y = 0; y < 768; y += 16) ambienceAt(static_cast<int>(c.x), y).openShare = 0.6;
    listenAt(c.x, 300.0);
    scene->updateAmbience(0.1f);
    EXPECT_NEAR(target(SFX_AMBIENCE_WIND), c.wind, 1e-12) << c.x;
  }
}

TEST_F(RegionAmbienceTest, BedLevelsByRegionType) {
  struct Case {
    RegionType type;
    int style;
    bool raining;
    double wind, cave, rain;
  };
  // Everywhere: outdoor 0.3 (o = 0.5), cave 0.7 (c = 0.5).
  const Case cases[] = {
      {RegionType::ForestNew, 0, false, 0.0625, 0.5, 0.0},
      {RegionType::ForestNew, 0, true, 0.0625, 0.5, 0.5},
      {RegionType::Mountain, 0, false, 0.5, 0.5, 0.0},
      {RegionType::Mountain, 0, true, 0.0, 0.5, 0.5},
      {RegionType::SolomonsHouse, 3, false, 0.5, 0.0, 0.0},
      {RegionType::SolomonsHouse, 1, true, 0.0, 1.0, 0.0},
      {RegionType::SubTomb, 0, true, 0.0, 1.0, 0.0},
      {RegionType::SubPyreCathedral, 0, false, 0.0, 1.0, 0.0},
      {RegionType::Town, 0, true, 0.0625, 0.0, 0.5},
      {RegionType::ConnectorTunnelSurface, 0, false, 0.0625, 0.0, 0.0},
      {RegionType::SubCastle, 0, false, 0.0625, 0.5, 0.0},
  };
  fillAmbience(0.3, 0.7);
  gCore->soundManager->setAmbienceLevel(0.9, SFX_AMBIENCE_MARSH);
  for (const Case& c : cases) {
    region.type = c.type;
    region.attributes.variant = c.style;
    gCore->particleSystem->mWeather = c.raining ? 2 : 0;
    scene->updateAmbience(0.1f);
    const std::string label = std::to_string(static_cast<int>(c.type)) + (c.raining ? " raining" : "");
    EXPECT_NEAR(target(SFX_AMBIENCE_WIND), c.wind, 1e-12) << label;
    EXPECT_NEAR(target(SFX_AMBIENCE_CAVE), c.cave, 1e-12) << label;
    EXPECT_NEAR(target(SFX_AMBIENCE_RAIN), c.rain, 1e-12) << label;
    EXPECT_EQ(target(SFX_AMBIENCE_MARSH), 0.0) << label;
    EXPECT_EQ(target(SFX_AMBIENCE_FOREST), 0.0) << label;
  }
}

TEST_F(RegionAmbienceTest, RainyForestInTheOpenHasFullRain) {
  fillAmbience(0.8, 0.0);
  gCore->particleSystem->mWeather = 2;
  scene->updateAmbience(0.1f);
  EXPECT_DOUBLE_EQ(target(SFX_AMBIENCE_WIND), 0.125);
  EXPECT_DOUBLE_EQ(target(SFX_AMBIENCE_RAIN), 1.0);
  EXPECT_DOUBLE_EQ(target(SFX_AMBIENCE_CAVE), 0.0);
}

TEST_F(RegionAmbienceTest, FluidLoopsShareTheLevelByKind) {
  struct Case {
    int water, lava, sources, sideFed, falling;
    double waterLevel, lavaLevel;
  };
  // Only the listener's sub-chunk (weight 1/4) holds fluid.
  const Case cases[] = {
      // Falling 64 cells: D = 1/16, level = clamp(2 D, 0, 0.2) x 5 = 0.625.
      {0, 50, 0, 0, 64, 0.0, 0.625},
      {30, 10, 0, 0, 64, 0.75 * 0.625, 0.25 * 0.625},
      // 100 sources: S = 0.098 > 0.02 adds 0.035: level 0.35.
      {0, 20, 100, 0, 0, 0.0, 0.35},
      // A few sources only: S below 0.02, level 0.
      {20, 0, 10, 0, 0, 0.0, 0.0},
      // Full level capped at 1.
      {40, 0, 0, 256, 256, 1.0, 0.0},
      // Fluid cells that neither flow nor are sources are silent.
      {40, 40, 0, 0, 0, 0.0, 0.0},
      // Flowing but no cells counted: both silent.
      {0, 0, 0, 64, 0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    FluidSubChunkData& data = fluidAt(384, 300);
    data.fluidCells = c.water;
    data.lavaCells = c.lava;
    data.sourceCells = c.sources;
    data.sideFedCells = c.sideFed;
    data.fallingCells = c.falling;
    scene->updateAmbience(0.1f);
    EXPECT_NEAR(target(SFX_WATER_FLOW), c.waterLevel, 1e-12) << c.water << " " << c.lava;
    EXPECT_NEAR(target(SFX_LAVA_NOISE), c.lavaLevel, 1e-12) << c.water << " " << c.lava;
  }
}

TEST_F(RegionAmbienceTest, FireLevelIsClampedAndTheManagerUpdates) {
  fireAt(384, 300).burningCells = 4;  // 4 x 0.125 x 1/4
  scene->updateAmbience(0.25f);
  EXPECT_DOUBLE_EQ(target(SFX_FIRE_NORMAL), 0.125);
  EXPECT_EQ(soundCalls, std::vector<std::string>{"update 0.25"});

  fireAt(384, 300).burningCells = 200;
  fireAt(400, 316).burningCells = 200;
  scene->updateAmbience(0.25f);
  EXPECT_DOUBLE_EQ(target(SFX_FIRE_NORMAL), 1.0);
}

TEST_F(RegionAmbienceTest, ListenerIsThePlayerElseTheCamera) {
  listenAt(300.5, 320.25);
  scene->updateAmbience(0.1f);
  EXPECT_EQ(gCore->soundManager->mListener, sf::Vector2<double>(300.5, 320.25));

  gCore->camera->setCentre(350.0, 280.0);
  scene->mEditorOn = true;
  scene->updateAmbience(0.1f);
  EXPECT_EQ(gCore->soundManager->mListener, sf::Vector2<double>(350.0, 280.0));

  scene->mEditorOn = false;
  scene->mEventState.mAlive = false;
  scene->updateAmbience(0.1f);
  EXPECT_EQ(gCore->soundManager->mListener, sf::Vector2<double>(350.0, 280.0));
}

}  // namespace
}  // namespace tq::test
