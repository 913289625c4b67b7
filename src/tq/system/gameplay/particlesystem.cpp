// The particle system's shell, its component emitters (set-up, prewarm,
// emission, removal once spent) and the simulation step every emitter but
// the laser shares.

#include "tq/system/gameplay/particlesystem.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <SFML/Graphics/Transform.hpp>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/renderable.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/particlebirth.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace tq {

namespace {

constexpr double kPrewarmStep = 0.1;
constexpr int kMaxRateBirths = 64;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The power of a fading rate and of a burst's speed, in single precision.
float Fade(double elapsed, double duration) {
  const float f = static_cast<float>(1.0 - elapsed / duration);
  return f * f * f * f;
}

// Sets a component emitter up for its first update: a random emission
// phase of up to five seconds and the interval that keeps its share of the
// 256 slots alive (small boxes emit less).
void SetUpEmitter(Entity& e, ParticleEmitter& pe) {
  pe.elapsed = 0.0;
  pe.emitAccumulator = RandUnit() * 5.0;
  TQ_GCHECK(e.has<Renderable>());
  const float area = pe.boxWidth * pe.boxHeight;
  if (area > 0.001f && area < 4.0f) {
    pe.emitInterval = pe.lifeMean / 256.0f / (area * 0.25f * pe.density);
  } else {
    pe.emitInterval = pe.lifeMean / 256.0f / pe.density;
  }
}

// The emission box's random point: x across the width, y down from the top,
// plus the position jitter.
sf::Vector2<double> BoxPoint(const ParticleEmitter& pe) {
  const double u1 = RandUnit();
  const double u2 = RandUnit();
  const double jx = RandNormal(0.0, pe.positionSigmaX);
  const double jy = RandNormal(0.0, pe.positionSigmaY);
  return {pe.boxX + u2 * pe.boxWidth + jx, pe.boxY - u1 * pe.boxHeight + jy};
}

// One particle of a component emitter at origin o.
void BirthParticle(ParticleEmitter& pe, const Renderable& r, const sf::Vector2<double>& o) {
  const int n = pe.particleCount + 1;
  Particle& p = pe.particles[pe.particleCount];
  pe.particleCount = n;

  p.falling = false;
  p.life = p.lifeTotal = std::max(static_cast<float>(RandNormal(pe.lifeMean, pe.lifeSigma)), 0.01f);
  p.sizeStart = std::max(static_cast<float>(RandNormal(pe.sizeStartMean, pe.sizeStartSigma)), 0.0f);
  p.sizeEnd = pe.sizeEndMean < 0.0f
                  ? p.sizeStart
                  : std::max(static_cast<float>(RandNormal(pe.sizeEndMean, pe.sizeEndSigma)), 0.0f);
  p.size = pe.sizeCurve != 0 ? pe.sizeEndMean : pe.sizeStartMean;
  p.force = p.forceStart = {pe.forceStartX, pe.forceStartY};
  p.forceEnd = {pe.forceEndX, pe.forceEndY};
  p.wobbleStart = static_cast<float>(RandNormal(pe.wobbleStartMean, pe.wobbleSigma));
  p.wobbleEnd = static_cast<float>(RandNormal(pe.wobbleEndMean, pe.wobbleSigma));
  p.wobble = pe.wobbleStartMean;
  p.scaleX = pe.scaleStartX;
  p.scaleY = pe.scaleStartY;
  particles::TakeFirstColour(pe, p);
  switch (pe.variantMode) {
    case 0:
    case 1:
    case 2:
      p.variant = pe.variantMode;
      break;
    case 3: {
      static constexpr int kVariants[3] = {2, 0, 1};
      p.variant = kVariants[(IntHash::Hash(static_cast<std::uint32_t>(n)) * 4u) % 3u];
      break;
    }
    case 4:
      p.variant = pe.variant;
      break;
    default:
      break;
  }
  p.phase = particles::Phase(n);

  switch (pe.shape) {
    case 0: {
      const float angle = static_cast<float>(RandNormal(pe.angleMean, pe.angleSigma));
      const float speed = static_cast<float>(RandNormal(pe.speedMean, pe.speedSigma));
      const sf::Vector2<double> point = BoxPoint(pe);
      if (pe.localSpace) {
        p.position = point;
      } else {
        sf::Transform t;
        t.rotate(static_cast<float>(r.renderRotation));
        t.scale(r.renderScale);
        const sf::Vector2f placed = t.transformPoint(sf::Vector2f(point));
        p.position = o + sf::Vector2<double>(placed);
      }
      particles::Head(p, angle, speed);
      p.turnDirection = 0.0f;
      p.turnTimer = 999.0f;
      break;
    }
    case 1: {
      const bool left = RandUnit() > 0.5;
      const double u = RandUnit();
      const float theta = static_cast<float>(left ? u * 145.0 - 145.0 : u * 145.0);
      const float s = static_cast<float>(RandNormal(pe.speedMean, pe.speedSigma));
      p.angle = p.angleStart = theta;
      p.angleEnd = 0.0f;
      p.speed = p.speedStart = s;
      p.speedEnd = 2.0f * s;
      const double x0 = left ? pe.boxX : pe.boxX + pe.boxWidth;
      const double y0 = pe.boxY - RandUnit() * pe.boxHeight;
      const double x = RandNormal(o.x + x0, pe.positionSigmaX);
      const double y = RandNormal(o.y + y0, pe.positionSigmaY);
      p.position = {x, y};
      p.velocity = particles::Heading(theta, s);
      break;
    }
    case 2: {
      const float angle = static_cast<float>(RandNormal(0.0, 90.0));
      const float f = Fade(pe.elapsed, pe.duration);
      const float speed = static_cast<float>(RandNormal(std::max(2.0f * f, 1.0f) * pe.speedMean, pe.speedSigma));
      const sf::Vector2<double> point = BoxPoint(pe);
      p.position = pe.localSpace ? point : o + point;
      particles::Head(p, angle, speed);
      break;
    }
    case 3: {
      const double phi = RandUnit() * 2.0 * particles::kPi;
      const double cx = -std::sin(phi);
      const double cy = std::cos(phi);
      const double ox = RandNormal(pe.ringOffsetX, pe.ringOffsetSigmaX);
      const double oy = RandNormal(pe.ringOffsetY, pe.ringOffsetSigmaY);
      p.position = {o.x + pe.ringRadius * cx + ox, o.y + pe.ringRadius * cy + oy};
      p.angle = p.angleStart = p.angleEnd = static_cast<float>(-phi * 180.0 / particles::kPi);
      const float s = static_cast<float>(RandNormal(pe.ringSpeedMean, pe.ringSpeedSigma));
      p.speed = p.speedStart = p.speedEnd = s;
      p.velocity = {static_cast<float>(-cx * s), static_cast<float>(-cy * s)};
      p.turnDirection = 0.0f;
      p.turnTimer = 999.0f;
      break;
    }
    default:
      break;
  }
}

}  // namespace

ParticleSystem::ParticleSystem() { setUpBuiltInEmitters(); }

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::handlesComponentType(int typeIndex) {
  return typeIndex == ComponentTypeIndex<ParticleEmitter>();
}

void ParticleSystem::onComponentEnabled(Entity& entity, ComponentID id) {
  (void)entity;
  gCore->entitySystem->getComponent<ParticleEmitter>(id).initialised = false;
}

void ParticleSystem::onComponentDisabled(Entity& entity, ComponentID id) { (void)entity, (void)id; }

void ParticleSystem::onEvent(EventType kind, void* record) { (void)kind, (void)record; }

void ParticleSystem::clearFrameState() {
  mFires.clear();
  mFireEmitter.particleCount = 0;
  mSmokeEmitter.particleCount = 0;
  mLaserEmitter.particleCount = 0;
  mEmberEmitter.particleCount = 0;
  mGlintEmitter.particleCount = 0;
  mWeatherEmitter.particleCount = 0;
}

void ParticleSystem::beginFrame(const sf::IntRect& view) {
  mFrameCounters[0] = 0;
  mFrameCounters[1] = 0;
  mViewRect = view;
  mFires.clear();
}

void ParticleSystem::update(int phase, double dt) {
  if (mPaused || phase != 2) return;
  mTime += dt;
  mGraphicsLevel = gCore->graphicsSettings.graphicsLevel;
  mEnableParticles = gCore->graphicsSettings.enableParticles;

  updateBuiltInEmitters(dt);

  for (ParticleEmitter& emitter : gCore->entitySystem->getComponentArray<ParticleEmitter>()) {
    updateEmitter(emitter.getEntity(), emitter, dt);
  }
}

void ParticleSystem::updateEmitter(Entity& e, ParticleEmitter& pe, double dt) {
  if (e.id == InvalidID || e.removing) return;
  bool first = false;
  if (!pe.initialised) {
    SetUpEmitter(e, pe);
    pe.initialised = true;
    first = true;
  }
  if (pe.duration > 0.0f && pe.elapsed > pe.duration && !pe.stopped) pe.stopped = true;

  const bool visible = e.has<Renderable>() && e.get<Renderable>()._visible;
  if (first) {
    // A fresh emitter shows a steady stream (or a spent burst) at once.
    if (!pe.prewarmed) {
      pe.prewarmed = true;
      const int steps = mEnableParticles ? 200 : 50;
      for (int i = 0; i < steps; ++i) {
        pe.elapsed += kPrewarmStep;
        pe.emitAccumulator += kPrewarmStep;
        emitParticles(e, pe);
        updateParticles(pe, kPrewarmStep);
      }
    }
  } else if (!visible) {
    // Out of view: frozen, or gone at once when it is spent.
    if (pe.stopped) gCore->entitySystem->removeEntity(e.id, 3);
    return;
  }

  pe.elapsed += dt;
  pe.emitAccumulator += dt;
  if (!pe.stopped) {
    emitParticles(e, pe);
  } else if (pe.particleCount == 0) {
    gCore->entitySystem->removeEntity(e.id, 3);
  }
  updateParticles(pe, dt);
}

void ParticleSystem::emitParticles(Entity& e, ParticleEmitter& pe) {
  const Renderable& r = e.get<Renderable>();
  const sf::Vector2<double> o = pe.localSpace ? sf::Vector2<double>(0.0, 0.0) : r.renderPosition;
  const double interval = pe.emitInterval * (0.8 + 0.45 * RandUnit());

  int n = 0;
  if (pe.rateMode == 0 || pe.rateMode == 1) {
    double owed = pe.emitAccumulator / interval;
    if (pe.rateMode == 1) owed *= Fade(pe.elapsed, pe.duration) * 3.0f;
    double k = std::floor(owed);
    // A zero interval or duration owes nothing rather than an endless debt.
    if (!std::isfinite(k)) k = 0.0;
    pe.emitAccumulator -= k * interval;
    n = static_cast<int>(std::min(k, static_cast<double>(kMaxRateBirths)));
  }
  if (pe.minParticles != -1) n = std::max(n, pe.minParticles - pe.particleCount);

  for (int i = 0; i < n; ++i) {
    if (pe.particleCount >= ParticleEmitter::kCapacity) continue;
    BirthParticle(pe, r, o);
  }
}

void ParticleSystem::countSolidKill(int x, int y) {
  ++mSolidKills;
  if (mWeather != 1 || mSolidKills % 16 != 0) return;
  laySnow(x, y);
}

template <int N>
void ParticleSystem::updateParticles(ParticleEmitterState<N>& pe, double dt) {
  // Wind-affected particles move by three times the mean of the global and
  // the local wind.
  const bool windMoves = pe.windAffected && mGraphicsLevel >= 2;
  const sf::Vector2<double> globalPush = windMoves ? wind() * (1.5 * dt) : sf::Vector2<double>(0.0, 0.0);
  const double localPush = windMoves ? localWindFactor() * 1.5 * dt : 0.0;
  const World* world = gCore->world;
  const WorldObjectSystem* objects = gCore->worldObjectSystem;
  const bool collide = pe.collideWithWorld && !pe.localSpace && world != nullptr;
  const ParticleColourKey* keys = pe.rgbaFunction.data();
  const std::size_t keyCount = pe.rgbaFunction.size();
  const float fdt = static_cast<float>(dt);

  // One loop for particles in the wind and one for the rest, so that the
  // wind's sampling costs the others nothing.
  const auto step = [&](auto windy) {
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

      // The wind at where the particle starts the step; both moves land at
      // once below.
      sf::Vector2<double> blown;
      if constexpr (decltype(windy)::value) blown = globalPush + sampledWindAt(p.position) * localPush;

      if (pe.jitter) {
        const float u1 = static_cast<float>(RandUnit());
        const float u2 = static_cast<float>(RandUnit());
        p.velocity.x = std::clamp(p.velocity.x + fdt * (4.0f * u2 - 2.0f), -2.0f, 2.0f);
        p.velocity.y = std::clamp(p.velocity.y + fdt * (0.4f * u1 - 0.2f), -2.0f, 2.0f);
      } else if (p.falling) {
        p.velocity.y = std::max(p.velocity.y - 10.0f * fdt, -3.0f);
      } else if (p.angleStart != p.angleEnd || p.speedStart != p.speedEnd) {
        p.angle = Lerp(p.angleStart, p.angleEnd, t);
        p.speed = Lerp(p.speedStart, p.speedEnd, t);
        const sf::Vector2f target = particles::Heading(p.angle, p.speed);
        if (p.force.x == 0.0f && p.force.y == 0.0f) {
          p.velocity = target;
        } else {
          p.velocity += (target - p.velocity) * (1.0f - t);
          p.velocity += p.force * 10.0f * fdt;
        }
      } else {
        if (p.wobble > 0.0f) p.turnTimer += fdt;
        if (p.turnTimer > 0.2f) {
          p.turnTimer = 0.0f;
          p.turnDirection = p.turnDirection > 0.0f ? -particles::kPiF : particles::kPiF;
        }
        const float turn = p.turnDirection * fdt * p.wobble * 10.0f;
        const float c = std::cos(turn);
        const float s = std::sin(turn);
        p.velocity = {p.velocity.x * c - p.velocity.y * s, p.velocity.x * s + p.velocity.y * c};
        p.velocity += p.force * 10.0f * fdt;
      }
      if constexpr (decltype(windy)::value) {
        p.position += sf::Vector2<double>(p.velocity) * dt + blown;
      } else {
        p.position += sf::Vector2<double>(p.velocity) * dt;
      }

      if (collide) {
        const int x = static_cast<int>(std::floor(p.position.x));
        const int y = static_cast<int>(std::floor(p.position.y));
        const Block block = world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        if (block.type == 0) {
          if (objects != nullptr && objects->hasSolidAt(static_cast<unsigned>(x), static_cast<unsigned>(y))) {
            p.life = 0.0f;
          }
        } else if (!IsPassableCollision(GetBlockInfo(block.type, true).collision)) {
          p.life = 0.0f;
          countSolidKill(x, y);
        }
      }

      p.size = particles::CurveSize(pe.sizeCurve, p, t);
      p.force = {Lerp(p.forceStart.x, p.forceEnd.x, t), Lerp(p.forceStart.y, p.forceEnd.y, t)};
      p.scaleX = Lerp(pe.scaleStartX, pe.scaleEndX, t);
      p.scaleY = Lerp(pe.scaleStartY, pe.scaleEndY, t);
      if (!pe.jitter) p.wobble = Lerp(p.wobbleStart, p.wobbleEnd, t);
      if (!p.falling) {
        // Colours step from key to key, never blend.
        for (std::size_t k = 0; k < keyCount; ++k) {
          if (keys[k].second >= t) {
            p.colour = keys[k].first;
            break;
          }
        }
      }
      ++i;
    }
  };
  if (windMoves) {
    step(std::true_type());
  } else {
    step(std::false_type());
  }
  if (pe.maxParticles != -1 && pe.particleCount > pe.maxParticles) pe.particleCount = std::max(pe.maxParticles, 0);
}

template void ParticleSystem::updateParticles<256>(ParticleEmitterState<256>&, double);
template void ParticleSystem::updateParticles<2048>(ParticleEmitterState<2048>&, double);
template void ParticleSystem::updateParticles<4096>(ParticleEmitterState<4096>&, double);

}  // namespace tq
