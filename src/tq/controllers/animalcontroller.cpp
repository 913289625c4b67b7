// The animal controller's system and its frame: set-up once the body
// exists, old age, dormancy, stuck detection and freeing, stun, the movement
// dispatch, contact bites, emotes, lasers, the pose and emote/lunge tweens;
// debug states and the startled hop.

#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/animalcontroller_internal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <SFML/Graphics/Transform.hpp>
#include <SFML/System/Clock.hpp>

#include "tq/common/random/crandom.h"
#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/animal.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/sprites/spriteattachpoint.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/spawnposition.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/world.h"

namespace tq {

namespace {

using animal::RandomSign;

constexpr double kDormancyPeriod = 2.0;
constexpr double kBitePeriod = 0.2;
constexpr float kMinDormantAge = 5.0f;
// Beyond these distances from the camera an animal goes dormant ...
constexpr double kDormantDx = 64.0;
constexpr double kDormantDy = 48.0;
// ... and within these it wakes; in between nothing changes.
constexpr double kWakeDx = 58.0;
constexpr double kWakeDy = 42.0;
constexpr float kSamplePeriod = 0.05f;
constexpr float kTrappedLimit = 5.0f;
constexpr double kStuckDistance = 0.25;
constexpr int kStuckSamples = 4;
constexpr double kBiteCooldown = 1.0;
constexpr double kLaserRange = 20.0;
constexpr double kLaserClearance = 0.9;

// The 2-second dormancy tick: an accumulator whose surplus is dropped.
double sDormancyTimer = 0.0;

// The fifth-of-a-second bite tick: a clock restarted when it fires.
double (*sClockNow)() = nullptr;
bool sClockStarted = false;
double sClockStart = 0.0;

double ClockNow() {
  if (sClockNow != nullptr) return sClockNow();
  static sf::Clock clock;
  return clock.getElapsedTime().asSeconds();
}

bool DormancyTick(double dt) {
  sDormancyTimer += dt;
  if (sDormancyTimer <= kDormancyPeriod) return false;
  sDormancyTimer = 0.0;
  return true;
}

bool BiteTick() {
  const double now = ClockNow();
  if (!sClockStarted) {
    sClockStarted = true;
    sClockStart = now;
  }
  if (now - sClockStart <= kBitePeriod) return false;
  sClockStart = now;
  return true;
}

bool IsFlyer(Mobility m) { return m == Mobility::Fly || m == Mobility::Dart || m == Mobility::Hover; }

// One axis of a laser's miss: far, near or close, by the shared draw r.
double LaserMiss(double r) {
  double magnitude = 0.0;
  if (r < 0.1) {
    magnitude = RandUnit() * 5.0 + 5.0;
  } else if (r < 0.4) {
    magnitude = RandUnit() * 3.0 + 2.0;
  } else {
    magnitude = RandUnit() * 2.0;
  }
  return magnitude * RandomSign();
}

// An elastic ease-out: overshoots, then settles at 1.
double ElasticOut(double p) { return std::pow(2.0, -10.0 * p) * std::sin(-6.5 * std::numbers::pi * (p + 1.0)) + 1.0; }

// Puts a stuck animal on a free standing spot nearby, or knocks it loose.
void FreeStuckAnimal(Entity& entity, Animal& animal) {
  const sf::Vector2<double> p = entity.position;
  const int cx = static_cast<int>(std::floor(p.x));
  const int cy = static_cast<int>(std::floor(p.y + 0.5));
  Random random(static_cast<std::uint32_t>(RandSeed()));
  const sf::IntRect bounds = gCore->world != nullptr ? gCore->world->bounds : sf::IntRect();
  const SpawnSpot spot = FindStandingSpotQuick(random, {cx, cy - 1}, bounds, 1, 2);
  const int sx = static_cast<int>(spot.position.x);
  const int sy = static_cast<int>(spot.position.y);
  if (IsFlyer(animal.mMobility) || !spot.found || (sx == 0 && sy == 0)) {
    // Never straight to the right.
    const double a = RandUnit() * 7.0 * std::numbers::pi / 4.0 + std::numbers::pi / 8.0;
    const double strength = RandUnit() * 5.0 + 3.0;
    ApplyImpulseToEntity(entity.id, std::cos(a) * strength, std::sin(a) * strength);
    return;
  }
  SetEntityPosition(entity.id, sx + 0.5, sy, false);
  SetEntityVelocity(entity.id, 0.0, 0.0);
}

// The contact bite, random emotes and lasers.
void BehaveAfterMovement(AnimalController& c, Entity& entity, Animal& animal, Mob& mob, bool biteTick, double dt) {
  const sf::Vector2<double> position = entity.position;

  if (biteTick && !animal.mFriendly && c.playerNoticeable() && c.playerAttackable() && animal.mAttackCooldown == 0.0) {
    const sf::Vector2<double> d = c.mPlayerPosition - position;
    if (d.x * d.x + d.y * d.y < 1.0) {
      EvEntityDirectAttack bite;
      bite.entity = entity.id;
      bite.tick = static_cast<std::uint32_t>(animal.mAttackTick);
      bite.target = c.mPlayerId;
      c.stream(bite);
      animal.mAttackCooldown = kBiteCooldown;
    }
  }

  if (mob.type == static_cast<std::int32_t>(MobType::Mob)) {
    const MobInfo* info = mob.mobInfo;
    if (animal.mEmoting) {
      animal.mEmoteTime -= dt;
      if (animal.mEmoteTime < 0.0) animal.mEmoting = false;
    } else if (info != nullptr && info->emoteBehaviour != EmoteBehaviour::None && animal.mMode == AnimalMode::Wander &&
               animal.mAction == AnimalAction::Idle) {
      if (info->emoteBehaviour == EmoteBehaviour::Random && animal.mEmoteTimer < 0.0) {
        // The first pass (timer -1) only schedules.
        const bool chance = RandUnit() <= static_cast<double>(0.3f);
        if (chance && animal.mEmoteTimer != -1.0) c.emote(entity.id);
        animal.mEmoteTimer = std::max(RandNormal(30.0, 10.0), 2.0);
      }
      animal.mEmoteTimer -= dt;
    }
  }

  if (animal.mIsSnowMenace && c.playerNoticeable()) {
    if (animal.mFlightState == 0) animal.mLaserTimer -= dt;
    if (animal.mLaserTimer <= 0.0) {
      animal.mLaserTimer = RandUnit() + 0.5;
      sf::Vector2<double> aim = c.mPlayerPosition + sf::Vector2<double>(0.0, 1.5);
      const double f = gCore->physicsSystem != nullptr
                           ? gCore->physicsSystem->rayCastWorldFraction(true, InvalidID, position.x, position.y, aim.x,
                                                                        aim.y)
                           : -1.0;
      const sf::Vector2<double> d = aim - position;
      if ((f < 0.0 || f > kLaserClearance) && std::hypot(d.x, d.y) < kLaserRange) {
        const double r = RandUnit();
        aim.x += LaserMiss(r);
        aim.y += LaserMiss(r);
        c.fireLaser(entity, aim);
      }
    }
  }
}

}  // namespace

AnimalController::AnimalController() = default;
AnimalController::~AnimalController() = default;

bool AnimalController::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<Animal>(); }

void AnimalController::onComponentEnabled(Entity& entity, ComponentID /*id*/) {
  // Set up again by the next update.
  entity.get<Animal>().mSetUp = false;
}

void AnimalController::onComponentDisabled(Entity& /*entity*/, ComponentID /*id*/) {}

void AnimalController::update(int phase, double dt) {
  if (mPaused || phase != 2) return;
  const bool dormancyTick = DormancyTick(dt);
  const bool biteTick = BiteTick();

  EntitySystem& entities = *gCore->entitySystem;
  PhysicsSystem* physicsSystem = gCore->physicsSystem;
  for (Animal& animal : entities.getComponentArray<Animal>()) {
    Entity* entity = &animal.getEntity();
    Mob& mob = entity->get<Mob>();

    if (!animal.mSetUp) {
      if (!entity->get<Physics>().init) continue;
      setUpAnimal(*entity, animal, mob);
      animal.mSetUp = true;
      entity = &animal.getEntity();
    }

    mob.age = static_cast<float>(mob.age + dt);
    const MobInfo* info = mob.mobInfo;
    if (info != nullptr && info->diesOfOldAge && mob.age > info->oldAge) {
      // Posted every frame until the kill takes effect.
      EvKillEntity kill;
      kill.entity = entity->id;
      kill.killer = InvalidID;
      kill.item = InvalidID;
      stream(kill);
      continue;
    }

    if (dormancyTick && mob.age > kMinDormantAge && gCore->camera != nullptr) {
      const sf::Vector2<double> d = gCore->camera->getCentre() - entity->position;
      if (!animal.mDormant && (std::fabs(d.x) > kDormantDx || std::fabs(d.y) > kDormantDy)) {
        animal.mDormant = true;
        entity->disable<Physics>();
      } else if (animal.mDormant && std::fabs(d.x) < kWakeDx && std::fabs(d.y) < kWakeDy) {
        animal.mDormant = false;
        entity->enable<Physics>();
        animal.mWaking = true;
      }
      entity = &animal.getEntity();
    }

    if (animal.mDormant) continue;
    if (animal.mWaking) {
      if (!entity->get<Physics>().init) continue;
      animal.mWaking = false;
    }

    // How long the animal has tried to move without getting anywhere.
    animal.mSampleTimer = static_cast<float>(animal.mSampleTimer + dt);
    const sf::Vector2<double> position = entity->position;
    if (IsFlyer(animal.mMobility)) {
      const sf::Vector2f v = animal.mFlightVelocity;
      bool blocked = false;
      if ((v.x != 0.0f || v.y != 0.0f) && physicsSystem != nullptr) {
        const double f =
            physicsSystem->rayCastWorldFraction(true, InvalidID, position.x, position.y, position.x + v.x, position.y + v.y);
        blocked = f > 0.0 && f < 1.0;
      }
      // A hoverer rests against walls on purpose.
      if (blocked && animal.mMobility != Mobility::Hover) {
        animal.mTrappedTimer = static_cast<float>(animal.mTrappedTimer + dt);
      } else {
        animal.mTrappedTimer = 0.0f;
      }
    } else if (animal.mLeaping || !animal.mOnGround) {
      animal.mTrappedTimer = static_cast<float>(animal.mTrappedTimer + dt);
    } else {
      animal.mTrappedTimer = 0.0f;
    }

    // The trapped test runs on a sample, so that the newest of the samples it
    // compares is where the animal is now.
    if (animal.mSampleTimer > kSamplePeriod) {
      animal.mPositionHistory.push(position);
      animal.mSampleTimer = 0.0f;
      if (animal.mTrappedTimer > kTrappedLimit) {
        animal.mTrappedTimer = 0.0f;
        // A leaper waiting on its own is not stuck.
        const bool tested = animal.mMobility != Mobility::Jump || animal.mLeaping || animal.mIsSpider;
        if (tested && animal.mPositionHistory.count >= kStuckSamples) {
          double moved = 0.0;
          for (int i = 0; i < kStuckSamples; ++i) {
            const sf::Vector2<double> d = animal.mPositionHistory.back(i) - position;
            moved = std::max(moved, std::hypot(d.x, d.y));
          }
          if (moved < kStuckDistance) FreeStuckAnimal(*entity, animal);
        }
      }
    }

    if (animal.mAttackCooldown > 0.0) {
      animal.mAttackCooldown -= dt;
      if (animal.mAttackCooldown < 0.0) {
        ++animal.mAttackTick;
        animal.mAttackCooldown = 0.0;
      }
    }

    if (animal.mMode == AnimalMode::Tweened) {
      updatePoseTween(*entity, animal, dt);
    } else {
      if (animal.mHurt) {
        animal.mHurtTimer = static_cast<float>(animal.mHurtTimer - dt);
        if (animal.mHurtTimer > 0.0f) {
          // Stunned: no movement, no tweens, flags kept for later.
          animal.mLanded = false;
          continue;
        }
        animal.mHurt = false;
      }

      switch (animal.mMobility) {
        case Mobility::Walk: updateWalker(*entity, animal, mob, dt); break;
        case Mobility::Jump: updateLeaper(*entity, animal, mob, dt); break;
        case Mobility::Fly: updateFlyer(*entity, animal, mob, dt); break;
        case Mobility::Dart: updateDarter(*entity, animal, mob, dt); break;
        case Mobility::Hover: updateHoverer(*entity, animal, mob, dt); break;
        case Mobility::Slug: updateSlug(*entity, animal, mob, dt); break;
        case Mobility::Swim: updateSwimmer(*entity, animal, mob, dt); break;
        case Mobility::Immobile: updateImmobile(*entity, animal, mob, dt); break;
        default: break;
      }
      // The routines may make entities (dust, goop): look the entity up again.
      entity = &animal.getEntity();
      BehaveAfterMovement(*this, *entity, animal, mob, biteTick, dt);
      entity = &animal.getEntity();
    }

    animal.mLanded = false;
    animal.mWaterChanged = false;
    if (animal.mEmoteTween.active || animal.mLungeTween.active) {
      Renderable& renderable = entity->get<Renderable>();
      if (animal.mEmoteTween.active) {
        const TweenState s = animal.mEmoteTween.step(dt);
        renderable.scaleMultiplier.x *= s.scale.x;
        renderable.scaleMultiplier.y *= s.scale.y;
        if (animal.mEmoteTween.finished) animal.mEmoteTween.active = false;
      }
      if (animal.mLungeTween.active) {
        renderable.offset = animal.mLungeTween.step(dt).position;
        if (animal.mLungeTween.finished) animal.mLungeTween.active = false;
      }
    }
  }
}

void AnimalController::clearFrameState() {}

void AnimalController::debugSetState(EntityID id, int state) {
  Entity& entity = gCore->entitySystem->getEntity(id);
  if (!entity.valid() || !entity.has<Animal>()) return;
  Animal& animal = entity.get<Animal>();
  switch (state) {
    case 0:
      animal.mMode = AnimalMode::Wander;
      animal.mAction = AnimalAction::Idle;
      stand(entity, animal);
      animal.mTimer = RandUnit() * 10.0 + 20.0;
      emote(id);
      return;
    case 2:
      animal.mMode = AnimalMode::Flee;
      animal.mFleeTimer = RandUnit() * 10.0 + 20.0;
      emote(id);
      return;
    default:
      TQ_LOG(WARN) << "Unsupported debugSetState: " << state;
      return;
  }
}

bool AnimalController::playerNoticeable() const {
  if (!mHasPlayer) return false;
  return !gCore->entitySystem->getEntity(mPlayerId).get<Effectable>().spawning;
}

bool AnimalController::playerAttackable() const {
  return playerNoticeable() && gCore->entitySystem->getEntity(mPlayerId).get<Health>().hurtTimer <= 0;
}

void AnimalController::fireLaser(Entity& entity, sf::Vector2<double> aim) {
  const sf::Vector2<double> origin = GetSpriteMuzzlePosition(entity.get<Renderable>(), entity.get<SpriteDriver>());
  const sf::Vector2<double> d = aim - origin;
  const double n = std::hypot(d.x, d.y);
  const sf::Vector2<double> dir = n < 0.1 ? sf::Vector2<double>(0.0, 0.0) : d / n;
  EvSpawnLaser laser;
  laser.entity = entity.id;
  laser.type = BulletType::Quantiser;
  laser.sourceItem = InvalidID;
  laser.wavyness = 0.5f;
  laser.level = 2.0f;
  laser.x = origin.x + 1.15 * dir.x;
  laser.y = origin.y + 1.15 * dir.y;
  laser.vx = 512.0 * dir.x;
  laser.vy = 512.0 * dir.y;
  stream(laser);
}

void AnimalController::updatePoseTween(Entity& entity, Animal& animal, double dt) {
  PoseTween& tween = animal.mPoseTween;
  if (tween.progress >= 1.0f) return;
  // A tween without a duration is over at once.
  tween.progress = tween.duration > 0.0f ? std::min(1.0f, tween.progress + static_cast<float>(dt) / tween.duration) : 1.0f;
  const double g = ElasticOut(tween.progress);
  const float gf = static_cast<float>(g);
  const TweenState& from = tween.from;
  const TweenState& to = tween.to;
  // The local transform: position is the offset, offset the pivot.
  Renderable& renderable = entity.get<Renderable>();
  renderable.offset = from.position * (1.0 - g) + to.position * g;
  renderable.rotation = from.rotation + (to.rotation - from.rotation) * ((g - 1.0) * (g - 1.0) * (g - 1.0) + 1.0);
  renderable.pivot = from.offset * (1.0f - gf) + to.offset * gf;
  renderable.scale = from.scale * (1.0f - gf) + to.scale * gf;
}

void AnimalController::startJump(Entity& entity) {
  if (!entity.valid() || !entity.has<Animal>() || !entity.has<Mob>()) return;
  Animal& animal = entity.get<Animal>();
  startHop(entity, entity.get<Mob>(), animal);
  animal.mTimer = 0.1;
  SpriteSystem* sprites = gCore->spriteSystem;
  constexpr FourCC kJump = FourCCOf("jump");
  if (sprites != nullptr && entity.has<SpriteDriver>() && sprites->hasAnimation(entity.id, kJump)) {
    sprites->setAnimation(entity.id, kJump, true);
    sprites->playOnce(entity.id, false);
    return;
  }
  // The emote's squash.
  Tween squash;
  squash.from.scale = {0.9f, 0.9f};
  squash.to.scale = {1.15f, 1.15f};
  squash.duration = 0.1f;
  squash.pingPong = true;
  squash.active = true;
  animal.mEmoteTween = squash;
}

sf::Vector2<double> GetSpriteMuzzlePosition(Renderable& renderable, SpriteDriver& driver) {
  // The muzzle is drawn on the picture as its first attach point; a sprite
  // without one fires from its position.
  sf::Vector2<double> offset;
  if (!SpriteAttachPointOffset(driver, 0, renderable.renderScale, renderable.renderRotation, offset)) {
    return renderable.renderPosition;
  }
  return renderable.renderPosition + offset;
}

void ResetAnimalTimersForTests() {
  sDormancyTimer = 0.0;
  sClockStarted = false;
}

void SetAnimalClockForTests(double (*now)()) {
  sClockNow = now;
  sClockStarted = false;
}

}  // namespace tq
