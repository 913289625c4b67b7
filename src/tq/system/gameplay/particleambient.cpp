// The particle system's own emitters: fire and smoke over the burning cells
// in view, embers over lava, glints on exposed ore, the laser particles, the
// weather (snow that lies where it lands, rain splashes and puddles,
// drifting spores) and the wind field.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/noise.h"
#include "tq/common/random/random.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/particlebirth.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

using particles::Claim;
using particles::Head;
using particles::Phase;
using particles::TakeFirstColour;

// Block types the ambience knows by name.
struct AmbientBlocks {
  std::uint16_t goldOre = FindForegroundBlockId("GOLD_ORE");
  std::uint16_t ironOre = FindForegroundBlockId("IRON_ORE");
  std::uint16_t silverOre = FindForegroundBlockId("SILVER_ORE");
  std::uint16_t snowCover = FindForegroundBlockId("SNOW_COVER");
  // Arches and steep steps never carry snow.
  std::uint16_t arch = FindForegroundBlockId("GRAYSTONE_ARCH");
  std::uint16_t archSlope = FindForegroundBlockId("GRAYSTONE_ARCH_SLOPE");
  std::uint16_t slope4East = FindForegroundBlockId("GRAYSTONE_SLOPE4_EAST");
};

const AmbientBlocks& Blocks() {
  static const AmbientBlocks blocks;
  return blocks;
}

constexpr float kRegionWindy = 1.0f;
constexpr float kRegionSheltered = 0.1f;

// Surface regions feel the full wind; caves and rooms a tenth of it.
double RegionWindFactor(int type) {
  switch (type) {
    case 3: case 4: case 5: case 6: case 7: case 18: case 21: case 23: case 25: case 27: case 28: case 29:
      return kRegionWindy;
    default:
      return kRegionSheltered;
  }
}

int CurrentRegionType() { return gCore != nullptr && gCore->world != nullptr ? gCore->world->getRegionType() : 0; }

sf::Vector2<double> WindOf(double magnitude, double turns, double factor) {
  const double theta = turns * 10.0 / 7.0 * 2.0 * particles::kPi;
  const double m = magnitude * 10.0 / 7.0;
  return {std::cos(theta) * m * factor, 0.25 * std::sin(theta) * m * factor};
}

std::uint16_t Foreground(int x, int y) {
  return gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).type;
}
std::uint16_t Background(int x, int y) {
  return gCore->world->getBackgroundBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).type;
}
bool SolidForeground(int x, int y) { return !IsPassableCollision(GetBlockInfo(Foreground(x, y), true).collision); }

// Emitter settings shared by the table of built-in emitters.
template <int N>
void Configure(ParticleEmitterState<N>& pe, int renderType, float life, float lifeSigma, float density, float speed,
               float speedSigma, float angleSigma) {
  pe.particleRenderType = renderType;
  pe.lifeMean = life;
  pe.lifeSigma = lifeSigma;
  pe.density = density;
  pe.speedMean = speed;
  pe.speedSigma = speedSigma;
  pe.angleMean = 0.0f;
  pe.angleSigma = angleSigma;
  pe.emitInterval = pe.lifeMean / 256.0f / (0.25f * pe.density);
}

template <int N>
void Sizes(ParticleEmitterState<N>& pe, float start, float startSigma, float end, float endSigma) {
  pe.sizeStartMean = start;
  pe.sizeStartSigma = startSigma;
  pe.sizeEndMean = end;
  pe.sizeEndSigma = endSigma;
}

// Eight keys at times 1/8 .. 1 from a colour function of a = i / 7.
template <class F>
ParticleColourKeys EightKeys(F colourAt) {
  ParticleColourKeys keys;
  for (int i = 0; i < 8; ++i) {
    const double a = i / 7.0;
    const std::array<double, 4> c = colourAt(a);
    keys.push_back({{static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                     static_cast<float>(c[3])},
                    static_cast<float>((i + 1) * 0.125)});
  }
  return keys;
}

// Alpha in steps of a seventh.
double Sevenths(double alpha) { return std::floor(alpha * 8.0) / 7.0; }

ParticleColourKeys FireKeys() {
  return EightKeys([](double a) -> std::array<double, 4> {
    if (a <= 0.5) {
      const double b = 2.0 * a;
      return {1.0 - 18.0 / 255.0 * b, 217.0 / 255.0 - 147.0 / 255.0 * b, 15.0 / 255.0 - 10.0 / 255.0 * b,
              Sevenths(0.8 - 0.2 * b)};
    }
    const double c = 2.0 * (a - 0.5);
    return {237.0 / 255.0, 70.0 / 255.0, 5.0 / 255.0 * (1.0 - c), Sevenths(0.6 - 0.2 * c)};
  });
}

ParticleColourKeys SmokeKeys() {
  return EightKeys([](double a) -> std::array<double, 4> {
    if (a <= 0.5) {
      const double b = 2.0 * a;
      return {0.169412 - 0.087843 * b, 0.047059 + 0.021961 * b, 0.050196 * b, Sevenths(0.9 - 0.1 * b)};
    }
    const double c = 2.0 * (a - 0.5);
    return {0.081569 - 0.037647 * c, 0.069020 - 0.037647 * c, 0.050196 - 0.037647 * c, Sevenths(0.8 - 0.1 * c)};
  });
}

ParticleColourKeys EmberKeys() {
  return EightKeys([](double a) -> std::array<double, 4> {
    return {0.8 + 0.2 * a, 0.4 + 0.1 * a, 0.0, std::min(std::floor((1.0 - 0.3 * a) * 6.0) / 5.0, 1.0)};
  });
}

ParticleColourKeys SnowKeys() {
  return EightKeys(
      [](double a) -> std::array<double, 4> { return {1.0, 1.0, 1.0, std::min(Sevenths(1.0 - a), 1.0)}; });
}

std::array<float, 4> Rgb(int r, int g, int b, float alpha) { return {r / 255.0f, g / 255.0f, b / 255.0f, alpha}; }

// Particles a graphics level allows the fire and smoke emitters.
int FireCap(int graphicsLevel) { return graphicsLevel == 1 ? 1024 : graphicsLevel == 2 ? 4096 : 128; }

// Flames or smoke over the fire points: each birth picks a point and starts
// at the point's edge (sparks, from the top edge, only for fire).
template <int N>
void EmitOverFires(ParticleEmitterState<N>& pe, const vek::inlined_vector<ParticleSystem::FireEmitPoint, 128>& fires,
                   int cap, bool sparks) {
  const int points = static_cast<int>(fires.size());
  const double interval = pe.emitInterval / points;
  for (int loop = 0; loop < 4096 && pe.emitAccumulator >= interval; ++loop) {
    pe.emitAccumulator -= interval;
    if (pe.particleCount >= cap) return;
    int n = 0;
    Particle& p = Claim(pe, n);
    p.falling = false;
    p.life = p.lifeTotal = std::max(static_cast<float>(RandNormal(pe.lifeMean, pe.lifeSigma)), 0.01f);
    p.sizeStart = std::max(static_cast<float>(RandNormal(pe.sizeStartMean, pe.sizeStartSigma)), 0.0f);
    p.sizeEnd = std::max(static_cast<float>(RandNormal(pe.sizeEndMean, pe.sizeEndSigma)), 0.0f);
    p.size = pe.sizeCurve != 0 ? pe.sizeEndMean : pe.sizeStartMean;
    TakeFirstColour(pe, p);
    p.variant = 0;
    p.phase = Phase(n);
    const float angle = static_cast<float>(RandNormal(pe.angleMean, pe.angleSigma));
    Head(p, angle, static_cast<float>(RandNormal(pe.speedMean, pe.speedSigma)));

    const ParticleSystem::FireEmitPoint& point = fires[points >= 2 ? CRand() % points : 0];
    const double x = point.x;
    const double y = point.y;
    if (!point.top && !point.bottom) {
      // A burning cell in the open: anywhere in it, and smaller.
      const double px = x + RandUnit();
      p.position = {px, y + RandUnit()};
      p.sizeStart = std::max(static_cast<float>(RandNormal(pe.sizeStartMean, pe.sizeStartSigma)), 0.0f) * 0.5f;
      p.sizeEnd = std::max(static_cast<float>(RandNormal(pe.sizeEndMean, pe.sizeEndSigma)), 0.0f) * 0.5f;
      continue;
    }
    const bool top = point.top && point.bottom ? RandUnit() > 0.5 : point.top;
    if (top) {
      if (sparks && RandUnit() < 0.01) {
        p.sizeStart = p.sizeEnd = 0.0625f;
        const float sparkAngle = static_cast<float>(RandNormal(0.0, 10.0));
        p.life = p.lifeTotal = static_cast<float>(RandNormal(1.0, 0.2));
        const float sparkSpeed = static_cast<float>(RandNormal(6.8, 0.4));
        Head(p, sparkAngle, sparkSpeed);
        p.falling = true;
      }
      const double px = x + RandUnit();
      p.position = {px, y + RandNormal(0.8, 0.1)};
    } else {
      const double px = x + RandUnit();
      p.position = {px, y + RandNormal(0.0, 0.2)};
    }
  }
}

}  // namespace

// ---- set-up ----

void ParticleSystem::setUpBuiltInEmitters() {
  Configure(mFireEmitter, 1, 1.1f, 0.2f, 0.4f, 1.7f, 0.2f, 5.0f);
  Sizes(mFireEmitter, 0.375f, 0.0625f, 0.0f, 0.0f);
  mFireEmitter.sizeCurve = 1;
  mFireEmitter.windAffected = true;
  mFireEmitter.drawEmissive = true;
  mFireEmitter.rgbaFunction = FireKeys();

  Configure(mSmokeEmitter, 3, 2.0f, 0.2f, 0.07f, 0.8f, 0.2f, 15.0f);
  Sizes(mSmokeEmitter, 0.125f, 0.0625f, 0.375f, 0.0625f);
  mSmokeEmitter.windAffected = true;
  mSmokeEmitter.rgbaFunction = SmokeKeys();

  Configure(mLaserEmitter, 1, 0.4f, 0.1f, 1.0f, 2.0f, 0.2f, 5.0f);
  Sizes(mLaserEmitter, 0.125f, 0.0625f, 0.0f, 0.0f);

  Configure(mEmberEmitter, 1, 5.5f, 1.5f, 5.0f, 1.5f, 0.5f, 20.0f);
  Sizes(mEmberEmitter, 0.0625f, 0.0625f, -1.0f, 0.0f);
  mEmberEmitter.jitter = true;
  mEmberEmitter.windAffected = true;
  mEmberEmitter.rgbaFunction = EmberKeys();

  Configure(mGlintEmitter, 4, 0.3f, 0.05f, 0.2f, 0.0f, 0.0f, 0.0f);
  Sizes(mGlintEmitter, 0.0625f, 0.0625f, 0.375f, 0.25f);
  mGlintEmitter.sizeCurve = 2;

  constexpr float kA0 = 0.48f, kA1 = 0.36f, kA2 = 0.24f;
  mLaserPalettes[0] = buildPalette(Rgb(255, 255, 255, kA0), Rgb(167, 149, 231, kA1), Rgb(167, 149, 231, kA2));
  mLaserPalettes[1] = buildPalette(Rgb(73, 18, 72, kA0), Rgb(37, 84, 52, kA1), Rgb(37, 84, 52, kA2));
  mLaserPalettes[2] = buildPalette(Rgb(255, 217, 15, kA0), Rgb(237, 70, 5, kA1), Rgb(237, 70, 0, kA2));
  mLaserPalettes[3] = buildPalette(Rgb(163, 99, 83, kA0), Rgb(106, 72, 49, kA1), Rgb(106, 72, 49, kA2));
  mLaserPalettes[4] = buildPalette(Rgb(78, 177, 65, kA0), Rgb(177, 65, 174, kA1), Rgb(177, 65, 65, kA2));
  mLaserPalettes[5] = buildPalette(Rgb(198, 222, 218, kA0), Rgb(246, 246, 246, kA1), Rgb(246, 246, 246, kA2));
}

ParticleSystem::ColourKeys ParticleSystem::buildPalette(const std::array<float, 4>& c0, const std::array<float, 4>& c1,
                                                        const std::array<float, 4>& c2) {
  return EightKeys([&](double a) -> std::array<double, 4> {
    const std::array<float, 4>& from = a <= 0.5 ? c0 : c1;
    const std::array<float, 4>& to = a <= 0.5 ? c1 : c2;
    const double t = a <= 0.5 ? 2.0 * a : 2.0 * (a - 0.5);
    std::array<double, 4> c{};
    for (int k = 0; k < 4; ++k) c[k] = from[k] + (to[k] - from[k]) * t;
    c[3] = Sevenths(c[3]);
    return c;
  });
}

const ParticleSystem::ColourKeys& ParticleSystem::laserPalette(int paletteIndex) const {
  switch (paletteIndex) {
    case 2:
      return mLaserPalettes[2];
    case 3:
      return mLaserPalettes[1];
    case 4:
    case 9:
      return mLaserPalettes[3];
    case 5:
      return mLaserPalettes[4];
    case 6:
      return mLaserPalettes[5];
    default:
      return mLaserPalettes[0];
  }
}

void ParticleSystem::setWeather() {
  mWeatherIntensity = 1.0;
  ParticleEmitterState<2048>& pe = mWeatherEmitter;
  switch (mWeather) {
    case 0:
      pe.particleCount = 0;
      pe.elapsed = 0.0;
      break;
    case 1:
      Configure(pe, 2, 5.5f, 1.5f, 10.0f, 8.0f, 1.0f, 15.0f);
      pe.angleMean = 220.0f;
      Sizes(pe, 0.0f, 0.0f, 0.0f, 0.0f);  // drawn at birth
      pe.sizeCurve = 0;
      pe.windAffected = false;
      pe.forceStartX = pe.forceStartY = pe.forceEndX = pe.forceEndY = 0.0f;
      pe.variantMode = 2;
      pe.rgbaFunction = SnowKeys();
      pe.elapsed = pe.emitAccumulator = 0.0;
      pe.particleCount = 0;
      break;
    case 2:
      // Snow or spores of an earlier mode live out under the rain.
      mRainTimer = 0.0;
      mRainWaterTimer = 0.0;
      break;
    case 3:
      Configure(pe, 2, 5.0f, 2.5f, 0.4f, 0.2f, 0.1f, 20.0f);
      Sizes(pe, 0.4375f, 0.1458333f, 0.125f, 0.0625f);
      pe.sizeCurve = 1;
      pe.windAffected = true;
      pe.forceStartX = 0.0f;
      pe.forceStartY = 0.05f;
      pe.forceEndX = -0.02f;
      pe.forceEndY = -0.05f;
      pe.variantMode = 1;
      SetParticleColours(pe.rgbaFunction, {sf::Color(0, 98, 0, 160), sf::Color(0, 98, 0, 32)}, 3);
      pe.elapsed = pe.emitAccumulator = 0.0;
      pe.particleCount = 0;
      break;
    default:
      break;
  }
}

// ---- the update ----

void ParticleSystem::updateBuiltInEmitters(double dt) {
  if (!mFires.empty()) {
    for (ParticleEmitterState<4096>* pe : {&mFireEmitter, &mSmokeEmitter}) {
      pe->elapsed += dt;
      pe->emitAccumulator += dt;
    }
    emitFire();
    emitSmoke();
  }
  updateParticles(mFireEmitter, dt);
  updateParticles(mSmokeEmitter, dt);
  if (mEnableParticles) {
    updateEmbers(dt);
    updateGlints(dt);
  }
  updateLaser(dt);
  if (mWeather != 0) {
    mWeatherEmitter.elapsed += dt;
    mWeatherEmitter.emitAccumulator += dt;
    if (mWeather == 1) emitSnow();
    if (mWeather == 2) updateRain(dt);
    if (mWeather == 3) emitSpores();
    updateParticles(mWeatherEmitter, dt);
  }
}

void ParticleSystem::emitFire() {
  TQ_GCHECK(mFires.size() > 0);
  if (mFires.empty()) return;
  EmitOverFires(mFireEmitter, mFires, FireCap(mGraphicsLevel), true);
}

void ParticleSystem::emitSmoke() {
  TQ_GCHECK(mFires.size() > 0);
  if (mFires.empty()) return;
  EmitOverFires(mSmokeEmitter, mFires, mEnableParticles ? FireCap(mGraphicsLevel) : 0, false);
}

void ParticleSystem::updateLaser(double dt) {
  ParticleEmitterState<8192>& pe = mLaserEmitter;
  const float fdt = static_cast<float>(dt);
  for (int i = 0; i < pe.particleCount;) {
    Particle& p = pe.particles[i];
    p.life -= fdt;
    if (p.life < 0.0f) {
      const int last = pe.particleCount - 1;
      if (i != last) p = pe.particles[last];
      pe.particleCount = last;
      continue;
    }
    const float t = 1.0f - p.life / p.lifeTotal;
    p.angle = p.angleStart + (p.angleEnd - p.angleStart) * t;
    p.speed = p.speedStart + (p.speedEnd - p.speedStart) * t;
    p.velocity = particles::Heading(p.angle, p.speed);
    p.position += sf::Vector2<double>(p.velocity) * dt;
    p.size = particles::CurveSize(pe.sizeCurve != 0 ? 1 : 0, p, t);
    for (const ParticleColourKey& key : laserPalette(p.paletteIndex)) {
      if (key.second >= t) {
        p.colour = key.first;
        break;
      }
    }
    ++i;
  }
}

void ParticleSystem::updateEmbers(double dt) {
  ParticleEmitterState<2048>& pe = mEmberEmitter;
  pe.collideWithWorld = false;
  pe.elapsed += dt;
  pe.emitAccumulator += dt;
  const double interval = pe.emitInterval / mWeatherIntensity;
  const FluidManager* fluid = gCore->fluidManager;
  const sf::IntRect& v = mViewRect;
  for (int births = 0; births < 32 && pe.emitAccumulator >= interval; ++births) {
    pe.emitAccumulator -= interval;
    if (pe.particleCount > 2047) break;
    int n = 0;
    Particle& p = Claim(pe, n);
    p.falling = false;
    p.life = p.lifeTotal = std::max(static_cast<float>(RandNormal(pe.lifeMean, pe.lifeSigma)), 0.01f);
    p.sizeStart = p.sizeEnd = std::max(static_cast<float>(RandNormal(pe.sizeStartMean, pe.sizeStartSigma)), 0.0f);
    p.size = 0.0625f;
    TakeFirstColour(pe, p);
    p.variant = 0;
    p.phase = Phase(n);
    const float angle = static_cast<float>(RandNormal(pe.angleMean, pe.angleSigma));
    Head(p, angle, static_cast<float>(RandNormal(pe.speedMean, pe.speedSigma)));

    bool placed = false;
    for (int tries = 0; tries < 10 && !placed; ++tries) {
      const int x = v.left - 10 + CRand() % (v.width + 21);
      const int y = v.top - v.height - 10 + CRand() % (v.height + 21);
      if (fluid == nullptr) continue;
      const FluidCell& cell = fluid->getCell(x, y);
      if (cell.type != static_cast<std::uint8_t>(Fluid::Lava) || cell.amount == 0) continue;
      placed = x != 0;
      if (!placed) break;
      const double px = x + RandUnit();
      p.position = {px, y + RandUnit()};
    }
    if (!placed) --pe.particleCount;
  }
  updateParticles(pe, dt);
}

std::array<bool, 4> ParticleSystem::exposedSides(int x, int y) {
  return {Foreground(x + 1, y) == 0, Foreground(x - 1, y) == 0, Foreground(x, y + 1) == 0, Foreground(x, y - 1) == 0};
}

void ParticleSystem::updateGlints(double dt) {
  ParticleEmitterState<2048>& pe = mGlintEmitter;
  pe.collideWithWorld = false;
  pe.elapsed += dt;
  pe.emitAccumulator += dt;
  const double interval = pe.emitInterval / mWeatherIntensity;
  const AmbientBlocks& ids = Blocks();
  const sf::IntRect& v = mViewRect;
  for (int births = 0; births < 32 && pe.emitAccumulator >= interval; ++births) {
    pe.emitAccumulator -= interval;
    if (pe.particleCount > 2047) break;
    int n = 0;
    Particle& p = Claim(pe, n);
    p.falling = false;
    p.life = p.lifeTotal = std::max(static_cast<float>(RandNormal(pe.lifeMean, pe.lifeSigma)), 0.01f);
    p.sizeStart = std::max(static_cast<float>(RandNormal(pe.sizeStartMean, pe.sizeStartSigma)), 0.0f);
    p.sizeEnd = std::max(static_cast<float>(RandNormal(pe.sizeEndMean, pe.sizeEndSigma)), 0.0f);
    p.size = 0.0625f;
    p.variant = 3;
    p.phase = Phase(n);
    Head(p, 0.0f, 0.0f);

    bool placed = false;
    for (int tries = 0; tries < 10 && !placed && gCore->world != nullptr; ++tries) {
      const int x = v.left - 10 + CRand() % (v.width + 21);
      const int y = v.top - v.height - 10 + CRand() % (v.height + 21);
      const std::uint16_t type = Foreground(x, y);
      if (type != ids.goldOre && type != ids.ironOre && type != ids.silverOre) continue;
      const std::array<bool, 4> open = exposedSides(x, y);
      int sides[4];
      int count = 0;
      for (int s = 0; s < 4; ++s) {
        if (open[s]) sides[count++] = s;
      }
      if (count == 0) continue;
      placed = x != 0;
      if (!placed) break;
      p.colour = type == ids.goldOre   ? Rgb(243, 219, 153, 143 / 255.0f)
                 : type == ids.ironOre ? Rgb(239, 241, 237, 143 / 255.0f)
                                       : Rgb(236, 235, 239, 143 / 255.0f);
      const int side = sides[count >= 2 ? CRand() % count : 0];
      double px = 0.0;
      double py = 0.0;
      switch (side) {
        case 0:  // +x
          px = RandRange(x + 0.75, x + 1.25);
          py = RandRange(y - 0.25, y + 1.25);
          break;
        case 1:  // -x
          px = RandRange(x - 0.25, x + 0.25);
          py = RandRange(y - 0.25, y + 1.25);
          break;
        case 2:  // +y
          px = RandRange(x - 0.25, x + 1.25);
          py = RandRange(y + 0.75, y + 1.25);
          break;
        default:  // -y
          px = RandRange(x - 0.25, x + 1.25);
          py = RandRange(y - 0.125, y + 0.125);
          break;
      }
      p.position = {px, py};
    }
    if (!placed) --pe.particleCount;
  }
  updateParticles(pe, dt);
}

void ParticleSystem::emitSnow() {
  ParticleEmitterState<2048>& pe = mWeatherEmitter;
  pe.collideWithWorld = true;
  const World* world = gCore->world;
  if (world == nullptr) return;
  int cap = 0;
  if (mEnableParticles) cap = mGraphicsLevel <= 0 ? 10 : mGraphicsLevel == 1 ? 512 : 2048;
  const double interval = pe.emitInterval / mWeatherIntensity;
  const sf::IntRect& v = mViewRect;
  const sf::IntRect& b = world->bounds;
  int failures = 0;
  for (int attempts = 0; attempts < 128 && failures < 8 && pe.emitAccumulator >= interval; ++attempts) {
    const double x = RandRange(v.left - 10.0, v.left + v.width + 10.0);
    const double y = RandRange(v.top - v.height - 10.0, v.top + 10.0);
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    // Rows of the bounds run from top - height + 1 up to top.
    const bool inside = cx > b.left && cx < b.left + b.width - 1 && cy > b.top - b.height + 1 && cy < b.top;
    if (!inside || Background(cx, cy) != 0) {
      ++failures;
      continue;
    }
    pe.emitAccumulator -= interval;
    if (pe.particleCount >= cap) return;
    int n = 0;
    Particle& p = Claim(pe, n);
    p.falling = false;
    p.life = p.lifeTotal = std::max(static_cast<float>(RandNormal(pe.lifeMean, pe.lifeSigma)), 0.1f);
    const float d = std::max(static_cast<float>(RandNormal(0.0, 0.8)), 0.0f);
    p.size = p.sizeStart = p.sizeEnd = d * d * 0.125f;
    TakeFirstColour(pe, p);
    p.variant = 2;
    p.phase = Phase(n);
    const float angle = static_cast<float>(RandNormal(pe.angleMean, pe.angleSigma));
    Head(p, angle, std::max(static_cast<float>(RandNormal(pe.speedMean, pe.speedSigma)), 0.1f));
    p.position = {x, y};
  }
}

void ParticleSystem::laySnow(int x, int y) {
  const AmbientBlocks& ids = Blocks();
  const std::uint16_t type = Foreground(x, y);
  if (type == ids.arch || type == ids.archSlope || type == ids.slope4East) return;
  const BlockInfo& info = GetBlockInfo(type, true);
  if (!info.isFullGeometry() || info.isPorous) return;
  const std::uint16_t above = Foreground(x, y + 1);
  if (above != 0) {
    if (above == ids.snowCover || !GetBlockInfo(above, true).isMeltable) return;
  }
  if (mSnowVariants < 0) mSnowVariants = GetBlockInfo(ids.snowCover, true).sprite.variationCount;
  Block snow(ids.snowCover);
  snow.variant = static_cast<std::uint8_t>(RandInt(0, mSnowVariants - 1));
  EvSetBlock event;
  event.x = static_cast<std::uint32_t>(x);
  event.y = static_cast<std::uint32_t>(y + 1);
  event.type = ids.snowCover;
  event.data = snow.getPackedState();
  event.wall = false;
  stream(event);
}

void ParticleSystem::updateRain(double dt) {
  if (mGraphicsLevel < 2 || !mEnableParticles || gCore->world == nullptr) return;
  mRainTimer += dt;
  mRainWaterTimer += dt;
  const float interval = 0.08f / static_cast<float>(mWeatherIntensity);
  const double waterInterval = 1.0 / mWeatherIntensity;
  const int w = mViewRect.width;
  const int h = mViewRect.height;
  int hits = 0;
  while (mRainTimer >= interval && hits < 32) {
    mRainTimer -= interval;
    const int c = w > 0 ? CRand() % (w + 1) : 0;
    const int x = (w > 0 ? c % w : 0) + mViewRect.left;
    int r = h > 0 ? CRand() % (h + 1) : 0;
    bool hit = false;
    int y = 0;
    for (int tries = 0; tries < 31 && !hit; ++tries, ++r) {
      y = (h > 0 ? r % h : 0) - h + mViewRect.top;
      if (!SolidForeground(x, y)) continue;
      // Open sky above, through at most seven empty cells.
      for (int k = 1; k <= 7; ++k) {
        if (Foreground(x, y + k) != 0) break;
        if (Background(x, y + k) == 0) {
          hit = true;
          break;
        }
      }
    }
    if (!hit) continue;
    ++hits;
    const int splashes = 2 + CRand() % 3;
    for (int j = 0; j < splashes; ++j) {
      const int k = j - splashes / 2;
      const double u = RandUnit();
      const double u1 = RandUnit();
      const double u2 = RandUnit();
      const double s = (u2 * 0.6 + 0.4) * 3.0;
      const float vx = static_cast<float>(2.0 * u - 1.0 + k);
      const float vy = static_cast<float>(std::clamp(u1 * 0.7 + 0.3 + 3.0 * s, 1.0, 5.0));
      if (gCore->physicsSystem != nullptr) gCore->physicsSystem->spawnParticle(0, x + 0.5, y + 1.0, vx, vy);
    }
    if (mRainWaterTimer >= waterInterval) {
      mRainWaterTimer -= waterInterval;
      EvSetWater event;
      event.x = static_cast<std::uint32_t>(x);
      event.y = static_cast<std::uint32_t>(y + 1);
      event.amount = 2;
      event.source = false;
      event.type = Fluid::Water;
      stream(event);
    }
  }
}

void ParticleSystem::emitSpores() {
  ParticleEmitterState<2048>& pe = mWeatherEmitter;
  pe.collideWithWorld = false;
  const double interval = pe.emitInterval / mWeatherIntensity;
  const sf::IntRect& v = mViewRect;
  const bool world = gCore->world != nullptr;
  for (int births = 0; births < 32 && pe.emitAccumulator >= interval; ++births) {
    pe.emitAccumulator -= interval;
    if (pe.particleCount > 2047) break;
    int n = 0;
    Particle& p = Claim(pe, n);
    p.falling = false;
    p.life = p.lifeTotal = std::max(static_cast<float>(RandNormal(pe.lifeMean, pe.lifeSigma)), 0.01f);
    p.sizeStart = std::max(static_cast<float>(RandNormal(pe.sizeStartMean, pe.sizeStartSigma)), 0.0f);
    p.size = 0.4375f;
    p.sizeEnd = std::max(static_cast<float>(RandNormal(pe.sizeEndMean, pe.sizeEndSigma)), 0.0f);
    TakeFirstColour(pe, p);
    p.variant = 1;
    p.phase = Phase(n);
    const float angle = static_cast<float>(RandNormal(pe.angleMean, pe.angleSigma));
    Head(p, angle, static_cast<float>(RandNormal(pe.speedMean, pe.speedSigma)));
    p.force = p.forceStart = {pe.forceStartX, pe.forceStartY};
    p.forceEnd = {pe.forceEndX, pe.forceEndY};
    // Spores rise from the ground: the last point tried when none is solid.
    double x = 0.0;
    double y = 0.0;
    for (int tries = 0; tries < 32; ++tries) {
      x = RandUnit() * (v.width + 20) + v.left - 10;
      y = RandUnit() * (v.height + 20) + v.top - v.height - 10;
      if (world && Foreground(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))) != 0) break;
    }
    p.position = {x + 0.5, y + 0.5};
  }
}

// ---- wind ----

namespace {

// The local wind at full strength (region factor 1).
sf::Vector2<double> LocalWind(double time, double x, double y) {
  const double z = time * 0.1;
  const double px = 0.03 * x;
  const double py = 0.03 * y;
  return WindOf(PerlinNoise(px, py, z), PerlinNoise(0.49 * z, px, py), 1.0);
}

}  // namespace

sf::Vector2<double> ParticleSystem::wind() const {
  const int type = CurrentRegionType();
  if (type == 5) return {-0.5, 0.0};  // mountains: a steady wind from the east
  const double a = mTime * 0.02;
  return WindOf(PerlinNoise(0.0, 0.0, a), PerlinNoise(0.49 * a, 17.7, 23.8), RegionWindFactor(type));
}

sf::Vector2<double> ParticleSystem::windAt(const sf::Vector2<double>& position) const {
  return LocalWind(mTime, position.x, position.y) * RegionWindFactor(CurrentRegionType());
}

double ParticleSystem::localWindFactor() const { return RegionWindFactor(CurrentRegionType()); }

void ParticleSystem::updateWindCell(WindCell& cell, int i, int j) {
  const double at = mTime / kWindInterval;
  const double first = std::floor(at);
  const auto interval = static_cast<std::int64_t>(first);
  const bool same = cell.i == i && cell.j == j;
  if (!same || cell.interval != interval) {
    const bool next = same && cell.interval == interval - 1;
    const double startTime = first * kWindInterval;
    const double endTime = (first + 1.0) * kWindInterval;
    for (int k = 0; k < 4; ++k) {
      const int ni = i + (k & 1);
      const int nj = j + (k >> 1);
      // A node is corner n of cell (ni - (n & 1), nj - (n >> 1)).
      bool shared = false;
      for (int n = 0; n < 4 && !shared; ++n) {
        if (n == k) continue;  // this cell
        const int ci = ni - (n & 1);
        const int cj = nj - (n >> 1);
        const WindCell& other = windSlot(ci, cj);
        shared = other.i == ci && other.j == cj && other.interval == interval;
        if (shared) {
          cell.start[k] = other.start[n];
          cell.end[k] = other.end[n];
        }
      }
      if (shared) continue;
      const double x = ni * kWindSpacing;
      const double y = nj * kWindSpacing;
      cell.start[k] = next ? cell.end[k] : sf::Vector2f(LocalWind(startTime, x, y));
      cell.end[k] = sf::Vector2f(LocalWind(endTime, x, y));
    }
    cell.i = i;
    cell.j = j;
    cell.interval = interval;
  }
  const auto s = static_cast<float>(at - first);
  for (int k = 0; k < 4; ++k) cell.now[k] = cell.start[k] + (cell.end[k] - cell.start[k]) * s;
  cell.time = mTime;
}

}  // namespace tq
