// The region's weather and its ambient, fluid and fire sounds.

#include "tq/scene/region/scene/regionscene.h"

#include <algorithm>
#include <cmath>

#include "tq/generator/framework/worldgenerator.h"
#include "tq/renderer/camera.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/regiontype.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {

namespace {

enum Weather : int { kNoWeather = 0, kSnow = 1, kRain = 2, kForestParticles = 3 };

void ApplyWeather(ParticleSystem& particles, int mode) {
  particles.mWeather = mode;
  particles.setWeather();
}

// The ambience record of the sub-chunk holding world cell (x, y): outdoor
// is the open share, cave the wall share. Outside the map its first record.
void AmbienceAt(const World& world, int x, int y, double& outdoor, double& cave) {
  outdoor = cave = 0.0;
  if (world.region == nullptr || world.region->generator == nullptr) return;
  const Array2D<AmbientSoundSubChunk>& map = world.region->generator->ambientSounds();
  if (map.width() <= 0 || map.height() <= 0) return;
  const int sx = x / 16;
  const int sy = y / 16;
  const bool inside = sx >= 0 && sy >= 0 && sx < map.width() && sy < map.height();
  const AmbientSoundSubChunk& record = inside ? map.at(sx, sy) : map.at(0, 0);
  outdoor = record.openShare;
  cave = record.wallShare;
}

}  // namespace

void RegionScene::setUpWeather() {
  ParticleSystem* particles = gCore->particleSystem;
  if (particles == nullptr) return;
  const Region* region = currentRegion();
  const bool snow = region != nullptr && region->attributes.snowing;
  const bool rain = region != nullptr && region->attributes.raining;

  ApplyWeather(*particles, kNoWeather);
  if (snow) {
    ApplyWeather(*particles, kSnow);
    particles->mWeatherIntensity = 0.25;
  }
  if (rain) ApplyWeather(*particles, kRain);

  const RegionType type = gCore->world != nullptr ? static_cast<RegionType>(gCore->world->getRegionType())
                                                  : RegionType::Invalid;
  switch (type) {
    case RegionType::ForestNew:
      if (!snow && !rain) ApplyWeather(*particles, kForestParticles);
      break;
    case RegionType::Mountain:
      if (snow) ApplyWeather(*particles, kSnow);
      break;
    case RegionType::Ember:
      ApplyWeather(*particles, kNoWeather);
      break;
    case RegionType::SubStonecove:
    case RegionType::SubHive:
      ApplyWeather(*particles, kForestParticles);
      break;
    case RegionType::SubCastle:
      ApplyWeather(*particles, kSnow);
      break;
    case RegionType::SubSurfaceCustom:
      if (region != nullptr && region->attributes.variant == 67 && !rain) ApplyWeather(*particles, kForestParticles);
      break;
    default:
      break;
  }
}

void RegionScene::updateAmbience(float seconds) {
  if (gCore == nullptr) return;
  SoundManager* sound = gCore->soundManager;
  if (sound == nullptr) return;

  sf::Vector2<double> listener{0.0, 0.0};
  Entity* player = nullptr;
  if (mEventState.mAlive && !mEditorOn && gCore->entitySystem != nullptr) {
    Entity& e = gCore->entitySystem->getEntity(mEventState.mPlayerEntity);
    if (e.valid()) player = &e;
  }
  if (player != nullptr)
    listener = player->position;
  else if (gCore->camera != nullptr)
    listener = gCore->camera->getCentre();
  sound->mListener = listener;

  double outdoor = 0.0;
  double cave = 0.0;
  int waterTotal = 0;
  int lavaTotal = 0;
  double sources = 0.0;
  double sideFed = 0.0;
  double falling = 0.0;
  bool fluidNearby = false;
  double fireLevel = 0.0;

  if (const World* world = gCore->world) {
    const int width = world->chunksWide() * kChunkCells;
    const int height = world->chunksHigh() * kChunkCells;
    const int x = std::clamp(static_cast<int>(std::floor(listener.x)), 0, width - 1);
    const int y = std::clamp(static_cast<int>(std::floor(listener.y)), 0, height - 1);
    // An offset that would leave the world samples the listener's own column or row.
    const int xs[3] = {x >= 16 ? x - 16 : x, x, x <= width - 16 ? x + 16 : x};
    const int ys[3] = {y >= 16 ? y - 16 : y, y, y <= height - 16 ? y + 16 : y};
    static constexpr double kWeights[3][3] = {
        {1.0 / 16, 1.0 / 8, 1.0 / 16}, {1.0 / 8, 1.0 / 4, 1.0 / 8}, {1.0 / 16, 1.0 / 8, 1.0 / 16}};

    FluidChunk* fluids =
        gCore->fluidManager != nullptr && gCore->fluidManager->hasChunk(0, 0) ? &gCore->fluidManager->getChunk(0, 0)
                                                                              : nullptr;
    FireChunk* fires =
        gCore->fireManager != nullptr && gCore->fireManager->hasChunk(0, 0) ? &gCore->fireManager->getChunk(0, 0)
                                                                            : nullptr;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        const int sx = xs[i];
        const int sy = ys[j];
        const double w = kWeights[i][j];
        double o = 0.0;
        double c = 0.0;
        AmbienceAt(*world, sx, sy, o, c);
        outdoor += w * o;
        cave += w * c;

        const bool inner = sx >= kChunkCells && sy >= kChunkCells && sx < width - kChunkCells &&
                           sy < height - kChunkCells;
        if (!inner) continue;
        const int subX = sx % kChunkCells / 16;
        const int subY = sy % kChunkCells / 16;
        if (fluids != nullptr) {
          if (const FluidSubChunkData* data = fluids->getSubChunk(subX, subY)) {
            waterTotal += data->fluidCells;
            lavaTotal += data->lavaCells;
            sources += w * data->sourceCells / 256.0;
            sideFed += w * data->sideFedCells / 256.0;
            falling += w * data->fallingCells / 256.0;
            if (data->sourceCells > 0 || data->sideFedCells > 0 || data->fallingCells > 0) fluidNearby = true;
          }
        }
        if (fires != nullptr) {
          if (const FireSubChunkData* data = fires->getSubChunk(subX, subY))
            fireLevel = std::clamp(fireLevel + data->burningCells * 0.125 * w, 0.0, 1.0);
        }
      }
    }
  }

  static constexpr int kBeds[] = {SFX_AMBIENCE_MARSH, SFX_AMBIENCE_CAVE, SFX_AMBIENCE_FOREST, SFX_AMBIENCE_WIND,
                                  SFX_AMBIENCE_RAIN};
  for (int bed : kBeds) sound->setAmbienceLevel(0.0, bed);

  const double o = std::clamp(outdoor, 0.0, 0.6) / 0.6;
  const double c = (std::clamp(cave, 0.4, 1.0) - 0.4) / 0.6;
  const bool raining = gCore->particleSystem != nullptr && gCore->particleSystem->mWeather == kRain;
  const Region* region = currentRegion();
  const RegionType type = region != nullptr ? region->type : RegionType::Invalid;
  switch (type) {
    case RegionType::SolomonsHouse: {
      const int style = region->attributes.variant;
      if (style == 2 || style == 3 || style == 6)
        sound->setAmbienceLevel(0.5, SFX_AMBIENCE_WIND);
      else
        sound->setAmbienceLevel(1.0, SFX_AMBIENCE_CAVE);
      break;
    }
    case RegionType::Mountain:
      sound->setAmbienceLevel(o, SFX_AMBIENCE_WIND);
      sound->setAmbienceLevel(c, SFX_AMBIENCE_CAVE);
      if (raining) {
        sound->setAmbienceLevel(o, SFX_AMBIENCE_RAIN);
        sound->setAmbienceLevel(0.0, SFX_AMBIENCE_WIND);
      }
      break;
    case RegionType::SubRuins:
    case RegionType::SubCathedral:
    case RegionType::SubTomb:
    case RegionType::SubPyreCathedral:
      sound->setAmbienceLevel(1.0, SFX_AMBIENCE_CAVE);
      break;
    default:
      // The forest as every other region, but that its caves are heard.
      sound->setAmbienceLevel(o * 0.125, SFX_AMBIENCE_WIND);
      sound->setAmbienceLevel(type == RegionType::ForestNew || !IsSurfaceRegion(type) ? c : 0.0,
                              SFX_AMBIENCE_CAVE);
      if (raining) sound->setAmbienceLevel(o, SFX_AMBIENCE_RAIN);
      break;
  }

  double lava = 0.0;
  double water = 0.0;
  if (fluidNearby) {
    const double level = std::clamp(2.0 * (sideFed + falling + (sources > 0.02 ? 0.035 : 0.0)), 0.0, 0.2) * 5.0;
    const int total = waterTotal + lavaTotal;
    if (total >= 1) {
      lava = level * lavaTotal / total;
      water = level * waterTotal / total;
    }
  }
  auto setTarget = [sound](int id, double target) {
    AmbientLoop& loop = sound->mLoops[id];
    loop.id = id;
    loop.target = target;
  };
  setTarget(SFX_LAVA_NOISE, lava);
  setTarget(SFX_WATER_FLOW, water);
  setTarget(SFX_FIRE_NORMAL, fireLevel);
  sound->update(seconds);
}

}  // namespace tq
