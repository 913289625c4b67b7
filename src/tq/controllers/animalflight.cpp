// The flyer, the darter, the hoverer and the swimmer, and the direction
// searches of flight.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tq/common/angles.h"
#include "tq/common/random/crandom.h"
#include "tq/common/fourcc.h"
#include "tq/common/random/noise.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/animal.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/animalcontroller_internal.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

using animal::FlipToFacing;
using animal::RandomSign;
using animal::SetAnimation;
using animal::VariantPitch;
using animal::WalkFacing;
using animal::WalkOff;

constexpr double kPi = std::numbers::pi;
using Vec = sf::Vector2<double>;

constexpr FourCC kSide = FourCCOf("side");
constexpr FourCC kFly = FourCCOf("fly_");
constexpr FourCC kSwim = FourCCOf("swim");
constexpr FourCC kFall = FourCCOf("fall");
constexpr FourCC kJump = FourCCOf("jump");

constexpr int kSoundLeaveWall = 134;

// Per-entity variety, so that a flock does not move in step.
constexpr float kFlightSpeedVariation[4] = {0.85f, 0.9f, 1.0f, 1.06f};
constexpr double kDartPeriod[4] = {0.8, 0.9, 1.0, 1.1};
const Vec kFormationOffset[8] = {{-0.5, 0.0}, {0.5, 0.0},  {-0.2, 0.3}, {0.2, 0.3},
                                     {-0.6, 0.3}, {0.6, 0.3}, {-0.3, 0.6}, {0.3, 0.6}};
constexpr double kBobPhase[5] = {0.0, 0.2, 0.4, 0.6, 0.8};
const Vec kApproachCorner[4] = {{-0.5, 0.0}, {0.5, 0.0}, {0.0, 1.0}, {0.0, -1.0}};

unsigned IdValue(EntityID id) { return id.value; }

double SpeedFactor(const Mob& mob) { return mob.moveSpeedBonus; }

// The speed wobble of fliers and hoverers.
double Wobble(EntityID id, const Mob& mob) {
  return (std::sin(static_cast<double>(mob.age) * 0.05) * 0.2 + 1.0) *
         static_cast<double>(kFlightSpeedVariation[IdValue(id) % 4]);
}

void Steer(EntityID id, Vec v) { SetEntitySteering(id, static_cast<float>(v.x), static_cast<float>(v.y)); }

void Steer(EntityID id, sf::Vector2f v, double factor) {
  SetEntitySteering(id, static_cast<float>(v.x * factor), static_cast<float>(v.y * factor));
}

Vec ToDouble(sf::Vector2f v) { return {static_cast<double>(v.x), static_cast<double>(v.y)}; }
sf::Vector2f ToFloat(Vec v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

// Moves v toward 0 by step, never past it.
float TowardZero(float v, double step) {
  const float s = static_cast<float>(step);
  if (v > 0.0f) return std::max(0.0f, v - s);
  return std::min(0.0f, v + s);
}

// The hit fraction of the segment against collidable world fixtures, or -1.
double ProbeFraction(double x0, double y0, double x1, double y1) {
  if (gCore == nullptr || gCore->physicsSystem == nullptr) return -1.0;
  return gCore->physicsSystem->rayCastWorldFraction(true, InvalidID, x0, y0, x1, y1);
}

// A probe that starts touching a fixture (fraction 0) does not count as a hit.
bool ProbeHits(double x0, double y0, Vec d, double length) {
  return ProbeFraction(x0, y0, x0 + d.x * length, y0 + d.y * length) > 0.0;
}

bool IsMob(const Mob& mob, const char* name) { return mob.info == GetResourceID(name); }

void PlayAt(int sfx, const Entity& e, float pitch) {
  if (gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, e.position.x, e.position.y, 1.0f, pitch);
}

}  // namespace

sf::Vector2<double> FindFlightDirection(double x, double y, double dx, double dy, double reach) {
  static constexpr double kAngles[9] = {0.0,      -kPi / 16, kPi / 16, -kPi / 8, kPi / 8,
                                        -kPi / 4, kPi / 4,   -kPi / 3, kPi / 3};
  const double sign = RandomSign();
  const double length = reach + 2.0;
  for (const double angle : kAngles) {
    const Vec d = RotateVector({dx, dy}, angle * sign);
    bool free = true;
    if (reach < 1.0) {
      free = !ProbeHits(x, y, d, length);
    } else {
      // Four parallel probes around the body, so that a wide flier fits.
      const Vec starts[4] = {{x - reach, y}, {x + reach, y}, {x, y - reach}, {x, y + reach}};
      for (const Vec& s : starts) {
        if (ProbeHits(s.x, s.y, d, length)) {
          free = false;
          break;
        }
      }
    }
    if (free) return d;
  }
  return {0.0, 0.0};
}

sf::Vector2<double> FindDartDirection(double x, double y, double dx, double dy, double reach) {
  // Clear, or the obstacle is far enough that the dart fits before it.
  const auto clear = [&](Vec d) {
    const double f = ProbeFraction(x, y, x + d.x * reach, y + d.y * reach);
    return f < 0.0 || f * reach >= 2.0;
  };
  if (clear({dx, dy})) return {dx, dy};
  static constexpr double kAngles[8] = {-kPi / 16, kPi / 16, -kPi / 8, kPi / 8, -kPi / 4, kPi / 4, -kPi / 3, kPi / 3};
  for (const double angle : kAngles) {
    const Vec d = RotateVector({dx, dy}, angle);
    if (clear(d)) return d;
  }
  return {0.0, 0.0};
}

// ---- flyer ----

void AnimalController::updateFlyer(Entity& entity, Animal& a, Mob& mob, double dt) {
  enum : std::int32_t { Perched = 0, Flying = 1, Swamped = 2 };
  const EntityID id = entity.id;
  const bool moth = IsMob(mob, "mob/moth_dark");
  const bool bat = IsMob(mob, "mob/bat");
  const bool skull = IsMob(mob, "mob/flying_skull");
  const bool eye = IsMob(mob, "mob/flying_eye");
  const bool sentry = IsMob(mob, "mob/sentry");
  const Vec pos = entity.has<Physics>() ? GetBodyPosition(entity, entity.get<Physics>()) : entity.position;

  const bool noticeable = playerNoticeable();
  bool light = false, near15 = false, near20 = false;
  if (noticeable) {
    const ItemInfo* held = GetEntity(mPlayerId).has<Humanoid>() ? GetHumanoidWieldedItemInfo(mPlayerId) : nullptr;
    light = held != nullptr && held->illuminates;
    const double d = VectorLength(mPlayerPosition - pos);
    near15 = d < 15.0;
    near20 = d < 20.0;
  }
  const bool mothOrBat = moth || bat;
  const double h = moth ? 0.5 : skull ? 1.0 : bat ? 1.5 : sentry ? 0.0 : 0.1;
  const double speed = sentry ? 2.0 : 2.0 * SpeedFactor(mob) + 3.0;
  const double rate = sentry ? 0.33 : 1.0;
  const double reach = sentry ? 2.0 : 0.25;
  const double rest = sentry ? 1.0 : 4.0;

  a.mCooldown = std::max(0.0, a.mCooldown - dt);
  const bool chase = noticeable && a.mCooldown == 0.0 &&
                     ((mothOrBat && !light && near15) || ((sentry || skull || eye) && near20));
  const bool repelled = noticeable && mothOrBat && light && near15;

  switch (a.mFlightState) {
    case Perched: {
      if (a.mInWater) {
        a.mFlightState = Swamped;
        a.mTimer = 99.0;
        return;
      }
      a.mTimer += dt;
      if (chase || (a.mTimer > 1.0 / rate && RandUnit() < 0.25)) {
        a.mFlightTime = 0.0f;
        a.mFlightState = Flying;
        a.mTimer = 999.0;
        return;
      }
      a.mFlightVelocity.x = TowardZero(a.mFlightVelocity.x, 0.15 * dt);
      a.mFlightVelocity.y = TowardZero(a.mFlightVelocity.y, 0.4 * dt);
      Steer(id, a.mFlightVelocity, speed);
      return;
    }
    case Flying: {
      if (a.mInWater) {
        a.mFlightState = Swamped;
        a.mTimer = 99.0;
        return;
      }
      // Chasers and fleers correct their course often, the jitterier the more.
      const double interval = h != 0.0 && (chase || repelled) ? 0.15 / h : 1.0;
      a.mFlightTime += static_cast<float>(dt);
      a.mTimer += dt;
      if (a.mTimer <= interval) {
        a.mFlightVelocity.x = TowardZero(a.mFlightVelocity.x, 0.01 * dt);
        a.mFlightVelocity.y = TowardZero(a.mFlightVelocity.y, 0.05 * dt);
        Steer(id, a.mFlightVelocity, speed);
        return;
      }
      a.mTimer = 0.0;
      if (!chase && !repelled) {
        if (a.mFlightTime > 1.0 / rate && RandUnit() < 0.3) {
          a.mFlightState = Perched;
          a.mTimer = 0.0;
          return;
        }
        bool found = false;
        for (int attempt = 0; attempt < 4 && !found; ++attempt) {
          const double sx = RandomSign();
          const double x = sx * (0.1 + 0.8 * RandUnit());
          const double sy = RandomSign();
          const double y = sy * (0.1 + 0.2 * RandUnit());
          const Vec want = NormaliseVector({x, y}, 0.01);
          const Vec d = FindFlightDirection(pos.x, pos.y, want.x, want.y, reach);
          if (d.x != 0.0 || d.y != 0.0) {
            a.mFlightVelocity = ToFloat(d);
            a.mFacing = d.x >= 0.0 ? 1 : 0;
            found = true;
          }
        }
        if (!found) {
          a.mCooldown = rest;
          a.mTimer = 0.0;
          a.mFlightState = Perched;
        }
      } else {
        const Vec corner = kApproachCorner[IdValue(id) % 4];
        const double jx = 0.5 * RandUnit() - 0.25;
        const double jy = 0.5 * RandUnit() - 0.25;
        const Vec target = mPlayerPosition + Vec(0.0, 1.5) + corner + Vec(jx, jy);
        const Vec want = NormaliseVector(target - pos, 0.001);
        const Vec d = FindFlightDirection(pos.x, pos.y, want.x, want.y, reach);
        if (d.x == 0.0 && d.y == 0.0) {
          a.mCooldown = rest;
          a.mFlightState = Perched;
          a.mTimer = 0.0;
          return;
        }
        Vec v = chase ? d : -d;
        if (repelled) v.y = std::fabs(v.y);  // climb away from the light
        const double o = Wobble(id, mob);
        v *= o;
        if (h > 0.0) {
          v.x += (2.0 * h * RandUnit() - h) * o;
          v.y += (2.0 * h * RandUnit() - h) * o;
        }
        if (!skull && !sentry && !eye) v.y += 0.5 * PerlinNoise(pos.x * 0.1, pos.y * 0.1, 0.0);
        a.mFlightVelocity = ToFloat(v);
        a.mFacing = v.x >= 0.0 ? 1 : 0;
      }
      WalkFacing(id, a);
      Steer(id, a.mFlightVelocity, speed);
      FlipToFacing(id, a);
      return;
    }
    case Swamped: {
      if (!a.mInWater) {
        a.mFlightState = Perched;
        a.mTimer = 0.0;
        return;
      }
      a.mTimer += dt;
      if (a.mTimer > 2.0) {
        // A kick up toward the surface.
        a.mTimer = 0.0;
        const Vec d = NormaliseVector({2.0 * RandUnit() - 1.0, 1.0}, 0.01) * Wobble(id, mob);
        a.mFacing = d.x >= 0.0 ? 1 : 0;
        WalkFacing(id, a);
        Steer(id, d * speed);
        FlipToFacing(id, a);
      }
      return;
    }
    default:
      return;
  }
}

// ---- darter ----

void AnimalController::updateDarter(Entity& entity, Animal& a, Mob& mob, double dt) {
  enum : std::int32_t { Resting = 0, Darting = 1 };
  const EntityID id = entity.id;
  const Vec pos = entity.position;
  const double period = kDartPeriod[IdValue(id) % 4];
  const bool noticeable = playerNoticeable();
  bool near4 = false, near20 = false, near40 = false;
  if (noticeable) {
    const double d = VectorLength(mPlayerPosition - pos);
    near4 = d < 4.0;
    near20 = d < 20.0;
    near40 = d < 40.0;
  }
  a.mCooldown = std::max(0.0, a.mCooldown - dt);

  if (a.mFlightState == Resting) {
    a.mTimer += dt;
    if (a.mTimer > period) {
      a.mTimer = 0.0;
      a.mFlightState = Darting;
    }
    return;
  }
  if (a.mFlightState != Darting) return;

  const bool firstFrame = a.mTimer == 0.0;
  a.mTimer += dt;
  if (a.mTimer > period) {
    a.mFlightVelocity = {0.0f, 0.0f};
    a.mTimer = 0.0;
    a.mFlightState = Resting;
    Steer(id, Vec(0.0, 0.0));
    return;
  }
  if (firstFrame) {
    if (noticeable && near40) {
      const Vec target = mPlayerPosition + Vec(0.0, 1.5);
      Vec dir;
      double reach = 12.0;
      if (near4) {
        dir = NormaliseVector(pos - target, 0.001);
        dir.y = std::fabs(dir.y);  // away and upward
        reach = 4.0;
      } else {
        const bool far = !near20;
        const Vec base = NormaliseVector(far ? target - pos : pos - target, 0.001);
        const double spread = far ? RandUnit() * kPi / 8 - kPi / 16 : RandUnit() * kPi / 4 - kPi / 8;
        const double angle = spread + RandomSign() * (far ? kPi / 4 : kPi / 2);
        dir = RotateVector(base, angle);
      }
      const Vec d = FindDartDirection(pos.x, pos.y, dir.x, dir.y, reach);
      if (d.x == 0.0 && d.y == 0.0) {
        a.mFlightState = Resting;
        a.mCooldown = 4.0;
      } else {
        a.mFlightVelocity = ToFloat(d);
        a.mFacing = d.x >= 0.0 ? 1 : 0;
      }
    } else {
      a.mFlightVelocity = {0.0f, 0.0f};
      a.mFacing = 1;
    }
    WalkFacing(id, a);
    Steer(id, Vec(0.0, 0.0));
    FlipToFacing(id, a);
    return;
  }
  // The dart's speed swells and fades over its period.
  const double base = IsMob(mob, "mob/snow_menace") ? 0.8 : 0.25;
  const double k =
      std::max(0.0, (std::sin(a.mTimer / period * kPi) * (3.0 * SpeedFactor(mob) + 10.0) + 2.0) * base);
  Steer(id, a.mFlightVelocity, k);
}

// ---- hoverer ----

void AnimalController::updateHoverer(Entity& entity, Animal& a, Mob& mob, double dt) {
  enum : std::int32_t { Deciding = 0, Drifting = 1, Perched = 2, Swamped = 4 };
  const EntityID id = entity.id;
  const Vec pos = entity.position;
  const MobInfo* info = mob.mobInfo;

  a.mPerchTime += static_cast<float>(dt);
  const bool hasLeader = a.mLeader != InvalidID && gCore->entitySystem->has(a.mLeader);
  const bool nearPlayer = !hasLeader && playerNoticeable() && std::fabs(mPlayerPosition.x - pos.x) < 4.0 &&
                          std::fabs(mPlayerPosition.y + 2.0 - pos.y) < 4.0;
  Vec formation{0.0, 0.0};
  if (hasLeader) {
    const Vec offset = kFormationOffset[IdValue(id) % 8];
    const double phase = kBobPhase[IdValue(id) % 5];
    formation = GetEntityBodyPosition(a.mLeader) +
                Vec(2.0 * offset.x,
                    2.0 * offset.y + 1.5 * std::sin(static_cast<double>(mob.age) + phase * kPi) + 1.5);
  }
  const double f = info != nullptr ? info->hoverSpeed + 0.5 * SpeedFactor(mob) : 1.0;
  const double decideAfter = hasLeader ? 0.05 : 0.1;

  switch (a.mHoverState) {
    case Deciding: {
      if (a.mInWater && !hasLeader) {
        a.mHoverState = Swamped;
        a.mTimer = 99.0;
        return;
      }
      a.mTimer += f * dt;
      if (a.mTimer <= decideAfter) return;
      a.mTimer = 0.0;

      if (!hasLeader && a.mRestsOnWall && !nearPlayer && gCore->world != nullptr && pos.x >= 0.0 && pos.y >= 0.0 &&
          gCore->world
                  ->getBackgroundBlock(static_cast<std::uint32_t>(std::floor(pos.x)),
                                       static_cast<std::uint32_t>(std::floor(pos.y)))
                  .type != 0 &&
          a.mPerchTime > 2.0 + 2.0 * RandUnit()) {
        a.mFlightVelocity = {0.0f, 0.0f};
        a.mHoverState = Perched;
        a.mPerchTime = 0.0f;
        a.mTimer = 10.0 * RandUnit() - 20.0;
        SetAnimation(id, kSide, true);
        WalkOff(id);
        Steer(id, Vec(0.0, 0.0));
        // Settled on the wall: drawn behind and darker.
        if (entity.has<Renderable>()) {
          Renderable& r = entity.get<Renderable>();
          a.mSavedLayer = r.depth;
          r.depth = 1;
        }
        if (entity.has<SpriteDriver>()) entity.get<SpriteDriver>().colour = sf::Color(164, 164, 164, 255);
        return;
      }
      if (!hasLeader && RandUnit() > 0.8) {
        const double vy = RandNormal(0.0, 0.2);
        const double vx = RandNormal(0.0, 0.2);
        a.mFacing = vx >= 0.0 ? 1 : 0;
        Steer(id, Vec(vx, vy) * f);
        WalkFacing(id, a);
        SetAnimation(id, kFly, true);
        FlipToFacing(id, a);
        return;
      }

      a.mHoverState = Drifting;
      a.mHoverSpeed = hasLeader ? 0.5f : 1.0f;
      Vec target = hasLeader ? formation : Vec(0.0, 0.0);
      const bool seeking = !hasLeader && nearPlayer;
      if (seeking) target = mPlayerPosition + Vec(0.0, a.mRestsOnWall ? 1.5 : 2.0);
      Vec dir;
      if (!hasLeader) {
        if (!seeking || RandUnit() >= 0.5) {
          if (!(nearPlayer && a.mRestsOnWall)) {
            const double sx = RandUnit() <= 0.5 ? 1.0 : -1.0;
            const double x = sx * (0.1 + 0.8 * RandUnit());
            const double sy = RandUnit() <= 0.5 ? 1.0 : -1.0;
            const double y = sy * (0.1 + 0.2 * RandUnit());
            dir = {x, y};
          } else {
            dir = {pos.x - target.x, std::clamp(pos.y - target.y, 2.0, 99.0)};
            a.mHoverSpeed = 2.0f;
          }
        } else {
          dir = target - pos;
        }
      } else {
        dir = target - pos;
        const double distance = VectorLength(dir);
        if (distance > 12.0) {
          // Lost its leader's formation for good.
          EvKillEntity kill;
          kill.entity = id;
          kill.killer = InvalidID;
          kill.item = InvalidID;
          kill.removeInstantly = true;
          stream(kill);
        } else if (distance > 8.0) {
          a.mHoverSpeed = 6.0f;
        } else if (distance > 5.0) {
          a.mHoverSpeed = 4.0f;
        } else if (distance > 2.0) {
          a.mHoverSpeed = 2.5f;
        }
      }
      a.mHoverSpeed *= static_cast<float>(f);
      const double length = VectorLength(dir);
      a.mFlightVelocity = length > 0.0 ? ToFloat(dir / length) : sf::Vector2f(0.0f, 0.0f);
      a.mFacing = a.mFlightVelocity.x >= 0.0f ? 1 : 0;
      WalkFacing(id, a);
      Steer(id, Vec(0.0, 0.0));
      SetAnimation(id, kFly, true);
      FlipToFacing(id, a);
      return;
    }
    case Drifting: {
      if (a.mInWater) {
        a.mHoverState = Swamped;
        a.mTimer = 99.0;
        return;
      }
      a.mTimer += f * dt;
      if (a.mTimer <= decideAfter) {
        sf::Vector2f& v = a.mFlightVelocity;
        if (std::fabs(v.x) + std::fabs(v.y) > 0.01f) {
          // Level out a little every frame.
          v.y *= 0.97f;
          v = ToFloat(NormaliseVector(ToDouble(v), 0.0));
          Steer(id, v, 5.0 * a.mHoverSpeed);
        }
        return;
      }
      a.mTimer = 0.0;
      const double distance = VectorLength(formation - pos);
      const double stopChance = !hasLeader ? 0.3 : distance > 8.0 ? 1.0 : 0.8;
      if (RandUnit() <= stopChance) {
        a.mHoverState = Deciding;
        return;
      }
      const double sy = RandomSign();
      const double y = sy * (0.1 + 0.2 * RandUnit());
      const double sx = RandomSign();
      const double x = sx * (0.1 + 0.8 * RandUnit());
      const bool fast = entity.has<Physics>() && std::fabs(entity.get<Physics>().velocity.x) > 0.5f;
      a.mFlightVelocity = fast ? sf::Vector2f(0.0f, 0.0f) : ToFloat(NormaliseVector({x, y}, 0.0));
      a.mFacing = a.mFlightVelocity.x >= 0.0f ? 1 : 0;
      WalkFacing(id, a);
      Steer(id, a.mFlightVelocity, 5.0 * a.mHoverSpeed);
      FlipToFacing(id, a);
      return;
    }
    case Perched: {
      if (a.mInWater) {
        a.mHoverState = Swamped;
        a.mTimer = 99.0;
        return;
      }
      a.mTimer += f * dt;
      if (hasLeader || nearPlayer || a.mTimer > 0.0) {
        a.mHoverState = Deciding;
        a.mTimer = 0.0;
        a.mPerchTime = 0.0f;
        if (entity.has<Renderable>()) entity.get<Renderable>().depth = a.mSavedLayer;
        if (entity.has<SpriteDriver>()) entity.get<SpriteDriver>().colour = sf::Color(255, 255, 255, 255);
        PlayAt(kSoundLeaveWall, entity, VariantPitch(mob));
      }
      return;
    }
    case Swamped: {
      if (!a.mInWater) {
        a.mHoverState = Deciding;
        a.mTimer = 0.0;
        return;
      }
      a.mTimer += dt;
      if (a.mTimer > 2.0) {
        a.mTimer = 0.0;
        a.mFlightVelocity = ToFloat(NormaliseVector({2.0 * RandUnit() - 1.0, 1.0}, 0.01) * Wobble(id, mob));
        a.mFacing = a.mFlightVelocity.x >= 0.0f ? 1 : 0;
        WalkFacing(id, a);
        Steer(id, a.mFlightVelocity, 3.0 * SpeedFactor(mob) + 5.0);
        FlipToFacing(id, a);
      }
      return;
    }
    default:
      return;
  }
}

// ---- swimmer ----

void AnimalController::updateSwimmer(Entity& entity, Animal& a, Mob& mob, double dt) {
  enum : std::int32_t { Starting = 0, Swimming = 1, Stranded = 2 };
  const EntityID id = entity.id;
  if (!entity.has<Physics>()) return;
  Physics& physics = entity.get<Physics>();
  a.mOnGround = physics.onGround;
  const MobInfo* info = mob.mobInfo;
  const double w = (info != nullptr ? info->swimSpeed : 1.0) + 0.5 * SpeedFactor(mob);

  if (a.mWaterChanged) {
    a.mTimer = 0.0;
    if (a.mInWater) {
      a.mSwimState = Starting;
    } else {
      a.mSwimState = Stranded;
      a.mStrandedTime = 0.0;
    }
  }

  const auto newDirection = [&](bool fromStart) {
    bool right;
    if (RandUnit() > 0.7) {
      right = !(a.mLastSwimDirection.x >= 0.0f);  // turn back
    } else {
      right = !(RandUnit() > 0.5);
    }
    (void)RandUnit();  // the speed draw: the direction is normalised
    const sf::Vector2f dir(right ? 1.0f : -1.0f, 0.0f);
    a.mSwimDirection = a.mLastSwimDirection = dir;
    a.mFacing = right ? 1 : 0;
    WalkFacing(id, a);
    Steer(id, dir, 5.0 * w);
    if (fromStart) {
      SetAnimation(id, kSwim, true);
      FlipToFacing(id, a);
    }
  };

  switch (a.mSwimState) {
    case Starting:
      a.mTimer += dt;
      if (a.mTimer > 0.01) {
        a.mTimer = 0.0;
        a.mSwimState = Swimming;
        newDirection(true);
      }
      return;
    case Swimming:
      a.mTimer += dt;
      if (a.mTimer <= 0.0) {
        WalkFacing(id, a);
        Steer(id, a.mSwimDirection, 5.0 * w);
      } else {
        a.mTimer = 0.8 * RandUnit() - 1.0;
        newDirection(false);
      }
      return;
    case Stranded: {
      a.mTimer += dt;
      a.mStrandedTime += dt;
      if (a.mStrandedTime > 2.0) {
        a.mStrandedTime = 0.0;
        EvDamageEntity damage;
        damage.entity = id;
        damage.amount = 1.0f;
        damage.dx = 0.0f;
        damage.dy = 0.0f;
        damage.damageCause = static_cast<DamageCause>(8);
        stream(damage);
      }
      // The flop of a fish on land.
      if (a.mLeaping && !a.mLanded) {
        SetEntityJumpInput(id, true, 1.0f);
        WalkFacing(id, a);
        if (physics.velocity.y < 0.0f && a.mHasFall) SetAnimation(id, kFall, false);
      }
      if (a.mLanded) {
        a.mTimer = 2.0 + 3.0 * RandUnit();
        stand(entity, a);
      }
      if (a.mLeaping && (a.mTimer > 0.0 || a.mLanded)) {
        a.mLeaping = false;
        a.mTimer = 0.8 * RandUnit() - 1.0;
        SetEntityJumpInput(id, false, 1.0f);
        WalkOff(id);
        SetAnimation(id, kFall, true);
        FlipToFacing(id, a);
      }
      if (a.mOnGround && a.mTimer > 0.0 && !a.mLeaping) {
        a.mLeaping = true;
        a.mTimer = 1.5 * RandUnit() - 2.0;
        SetEntityJumpInput(id, true, 1.0f);
        a.mFacing = RandUnit() > 0.5 ? 1 : 0;
        WalkFacing(id, a);
        SetAnimation(id, kJump, false);
        FlipToFacing(id, a);
        playTakeoffEffects(entity, mob, a, 1.0f);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace tq
