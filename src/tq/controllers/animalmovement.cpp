// The helpers every movement routine shares, and the walker, the slug and
// the immobile animal. The routines only steer: walk and jump inputs of the
// Physics component, animations, sounds and events.

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/Transform.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/angles.h"
#include "tq/common/random/crandom.h"
#include "tq/common/fourcc.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/animal.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/animalcontroller_internal.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/projectiles.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/sprites/spriteattachpoint.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {
namespace {

using animal::FlipToFacing;
using animal::SetAnimation;
using animal::VariantPitch;
using animal::WalkFacing;
using animal::WalkOff;

constexpr std::int32_t kAnimalMobType = 8;  // MobType::Mob
constexpr int kSfxCry = 87;
constexpr int kSfxGoop = 145;
constexpr double kEdgePeriod = 0.025;
constexpr double kChargeEdgePeriod = 0.2;
constexpr double kWallScanPeriod = 0.2;

double U() { return RandUnit(); }

// The player is near enough to wake a sleeper.
bool NearFive(bool noticeable, sf::Vector2<double> p, sf::Vector2<double> player) {
  return noticeable && VectorLength(player + sf::Vector2<double>(0.0, 1.5) - p) < 5.0;
}

SpriteSystem& Sprites() { return *gCore->spriteSystem; }

const MobInfo* InfoOf(Entity& e) { return e.has<Mob>() ? e.get<Mob>().mobInfo : nullptr; }

FourCC Current(Entity& e) { return e.has<SpriteDriver>() ? e.get<SpriteDriver>().animation : FourCC(); }

void PlayOnce(Entity& e, const char (&name)[5]) {
  SetAnimation(e.id, name, true);
  Sprites().playOnce(e.id, false);
}

bool FacingRight(const Animal& a) { return a.mFacing == 1; }
bool LedgeAhead(const Animal& a, const Physics& p) {
  return (FacingRight(a) ? p.rightEdgeContacts : p.leftEdgeContacts) == 0;
}
bool WallAhead(const Animal& a, const Physics& p) {
  return (FacingRight(a) ? p.rightBlockContacts : p.leftBlockContacts) > 0;
}

// The ledge test runs on its own period: true when it is due.
bool EdgeCheckDue(Animal& a, double dt, double period) {
  a.mEdgeTimer -= dt;
  if (a.mEdgeTimer >= 0.0) return false;
  a.mEdgeTimer = period;
  return true;
}


void PlayAt(int sfx, sf::Vector2<double> p, float volume, const Mob& mob) {
  gCore->soundManager->playSound(sfx, p.x, p.y, volume, VariantPitch(mob));
}

bool PrefersNoJumping(Entity& e) {
  const MobInfo* info = InfoOf(e);
  return info != nullptr && info->preferNoJumping;
}

bool InView(sf::Vector2<double> p) {
  if (gCore->renderer == nullptr) return false;
  WorldPosition cell;
  cell.x = static_cast<int>(std::floor(p.x));
  cell.y = static_cast<int>(std::floor(p.y));
  return gCore->renderer->isInView(cell);
}

// The creature's mouth: the first attach point of the current frame, turned
// and scaled as the sprite is drawn.
bool MouthPoint(Entity& e, sf::Vector2<double>& out) {
  if (!e.has<SpriteDriver>() || !e.has<Renderable>()) return false;
  const Renderable& r = e.get<Renderable>();
  sf::Vector2<double> offset;
  if (!SpriteAttachPointOffset(e.get<SpriteDriver>(), 0, r.scale, r.rotation, offset)) return false;
  out = e.position + offset;
  return true;
}

// The slug's crawl: a pulse over the animation's frames.
double SlugPulse(Entity& e) {
  if (!e.has<SpriteDriver>()) return 1.0;
  const SpriteDriver& driver = e.get<SpriteDriver>();
  const int n = driver.getSpriteResource().frameCount;
  // An animation without frames has no pulse.
  if (n <= 0) return 1.0;
  const double d = static_cast<double>(((driver.frame % n) + n) % n) / n;
  const double pulse = d <= 0.5 ? 2.0 * d : 2.0 - 2.0 * d;
  return std::clamp(pulse * 1.4, 0.66, 2.0);
}

void Wake(Entity& e, Animal& a) {
  a.mMode = AnimalMode::Wander;
  a.mAction = AnimalAction::Waking;
  PlayOnce(e, "wake");
  a.mTimer = 1.0;
}

void FallAsleep(Entity& e, Animal& a) {
  PlayOnce(e, "slep");
  a.mAction = AnimalAction::FallingAsleep;
}

// The slug's and the immobile's air animation.
void PlainAirAnimation(Entity& e, const Animal& a, float vy) {
  if (vy < 0.0f && a.mHasFall) {
    SetAnimation(e.id, "fall", true);
  } else if (vy >= 0.0f && a.mHasJump) {
    SetAnimation(e.id, "jump", true);
  } else {
    SetAnimation(e.id, "side", true);
  }
}

// Off the ground without hopping: the animal is airborne and stops walking.
bool EnterAir(Entity& e, Animal& a) {
  if (a.mOnGround || a.mAction == AnimalAction::Hopping || a.mAction == AnimalAction::Airborne) return false;
  a.mAction = AnimalAction::Airborne;
  WalkOff(e.id);
  FlipToFacing(e.id, a);
  return true;
}

}  // namespace

// ---- shared helpers ----

void AnimalController::stand(Entity& entity, Animal& animal) {
  animal.mAction = AnimalAction::Idle;
  resetTwoStep(entity, animal);
  SetEntityJumpInput(entity.id, false, 1.0f);
  WalkOff(entity.id);
  SetAnimation(entity.id, "side", true);
  FlipToFacing(entity.id, animal);
}

void AnimalController::startWalking(Entity& entity, Animal& animal, bool right) {
  animal.mAction = AnimalAction::Walking;
  animal.mFacing = right ? 1 : 0;
  SetAnimation(entity.id, animal.mIsKomodo ? FourCCOf("chrg") : FourCCOf("walk"), true);
  FlipToFacing(entity.id, animal);
}

void AnimalController::startHop(Entity& entity, Mob& mob, Animal& animal) {
  animal.mAction = AnimalAction::Hopping;
  resetTwoStep(entity, animal);
  SetEntityJumpInput(entity.id, true, static_cast<float>(mob.jumpBonus + 1.0));
  WalkFacing(entity.id, animal, 1.0);
  playTakeoffEffects(entity, mob, animal, 1.0f);
  SetAnimation(entity.id, "side", false);
  FlipToFacing(entity.id, animal);
}

void AnimalController::hide(Entity& entity, Animal& animal) {
  animal.mAction = AnimalAction::Hidden;
  SetAnimation(entity.id, "hide", false);
  Sprites().setAnimationSpeed(entity.id, 1.0);
  Sprites().playOnce(entity.id, false);
  Sprites().setRemoveOnAnimationEnd(entity.id);
}

void AnimalController::emote(EntityID id) {
  Entity& entity = GetEntity(id);
  if (!entity.valid() || !entity.has<Animal>() || !entity.has<Mob>()) return;
  Animal& animal = entity.get<Animal>();
  const Mob& mob = entity.get<Mob>();
  const MobInfo* info = mob.mobInfo;
  animal.mEmoting = true;
  if (info != nullptr && info->emoteAnimation != FourCC()) {
    if (animal.mMode != AnimalMode::Wander || animal.mAction != AnimalAction::Idle) {
      animal.mMode = AnimalMode::Wander;
      animal.mAction = AnimalAction::Idle;
      stand(entity, animal);
      animal.mTimer = 0.1;
    }
    if (Current(entity) != FourCCOf("jump")) {
      Sprites().setAnimation(id, info->emoteAnimation, true);
      Sprites().playOnce(id, false);
    }
  } else {
    Tween& tween = animal.mEmoteTween;
    tween = Tween{};
    tween.from.scale = {0.9f, 0.9f};
    tween.to.scale = {1.15f, 1.15f};
    tween.duration = 0.1f;
    tween.pingPong = true;
    tween.active = true;
  }
  if (info == nullptr) return;
  const int sound = static_cast<int>(info->emoteSound);
  if (sound >= 1 && sound <= 8 && InView(entity.position)) PlayAt(EmoteSoundToSfx(sound), entity.position, 1.0f, mob);
}

void AnimalController::setAirAnimation(Entity& entity, Animal& animal, float vy) {
  const bool falling = vy < 0.0f;
  if (!(falling ? animal.mHasFall : animal.mHasJump)) {
    SetAnimation(entity.id, "side", true);
    return;
  }
  const FourCC jump = FourCCOf("jump");
  const FourCC target = falling ? FourCCOf("fall") : jump;
  // Called every frame in the air: the one already playing goes on.
  if (Current(entity) == jump || Current(entity) == target) return;
  Sprites().setAnimation(entity.id, target, true);
  Sprites().playOnce(entity.id, false);
}

void AnimalController::playTakeoffEffects(Entity& entity, Mob& mob, Animal& animal, float volume) {
  if (!InView(entity.position) || animal.mTakeoffDone) return;
  animal.mTakeoffDone = true;
  if (gCore->graphicsSettings.graphicsLevel > 1) {
    static const ResourceID kDust = GetResourceID("sprite/particle/dust");
    const EntityID dust = CreateBasicSpriteEntity(kDust, false, 1.0f, 1.0f);
    if (dust != InvalidID) {
      Entity& d = GetEntity(dust);
      d.position = entity.position;
      Sprites().setAnimation(dust, FourCCOf("dus2"), true);
      Sprites().playOnce(dust, false);
      Sprites().setRemoveOnAnimationEnd(dust);
      d.get<Renderable>().depth = -224;
      EnableInWorld(dust);
    }
  }
  int sound = 131;
  if (mob.type == kAnimalMobType) {
    const MobInfo* info = mob.mobInfo;
    if (info == nullptr) return;
    if (animal.mIsSpider) {
      static const ResourceID kSmall[] = {GetResourceID("mob/spider_baby"), GetResourceID("mob/spider_baby_mudmite"),
                                          GetResourceID("mob/spider_tick")};
      sound = std::find(std::begin(kSmall), std::end(kSmall), mob.info) != std::end(kSmall) ? 133 : 132;
    } else {
      sound = info->size < MobSize::Large ? 131 : 89;
    }
  }
  PlayAt(sound, entity.position, volume, mob);
}

void AnimalController::resetTwoStep(Entity& entity, Animal& animal) {
  const MobInfo* info = InfoOf(entity);
  if (info == nullptr || info->walkStyle != WalkStyle::TwoStep) return;
  animal.mTwoStepPaused = false;
  animal.mTwoStepTime = 0.0;
  animal.mTwoStepFrame = -1;
}

double AnimalController::walkStyleFactor(Entity& entity, Animal& animal, double dt) {
  const MobInfo* info = InfoOf(entity);
  if (info == nullptr) return 1.0;
  if (info->walkStyle == WalkStyle::Slug) return SlugPulse(entity);
  if (info->walkStyle != WalkStyle::TwoStep || !entity.has<SpriteDriver>()) return 1.0;
  const SpriteDriver& driver = entity.get<SpriteDriver>();
  const int frame = driver.frame;
  const int half = driver.getSpriteResource().frameCount / 2;
  if (animal.mTwoStepPaused) {
    animal.mTwoStepTime += dt;
    if (animal.mTwoStepTime > info->twoStepPause) {
      animal.mTwoStepPaused = false;
      animal.mTwoStepFrame = frame;
    }
  } else if ((frame == 0 || frame == half) && frame != animal.mTwoStepFrame) {
    animal.mTwoStepPaused = true;
    animal.mTwoStepTime = 0.0;
  }
  return animal.mTwoStepPaused ? 0.0 : 1.0;
}

// ---- walker ----

void AnimalController::updateWalker(Entity& entity, Animal& animal, Mob& mob, double dt) {
  Physics& physics = entity.get<Physics>();
  animal.mOnGround = physics.onGround;
  decideWalk(entity, animal, mob, physics, dt);
  applyWalk(entity, animal, mob, physics, dt);
}

// A wandering walker or slug that shows itself, wakes, falls asleep or hops
// stands again when that is over.
void AnimalController::settleWanderAction(Entity& entity, Animal& a) {
  switch (a.mAction) {
    case AnimalAction::Showing:
    case AnimalAction::Waking:
      if (!Sprites().isPlayingOnce(entity.id)) {
        a.mTimer = (a.mAction == AnimalAction::Showing ? 3.0 : 2.0) * U();
        stand(entity, a);
      }
      break;
    case AnimalAction::FallingAsleep:
      if (!Sprites().isPlayingOnce(entity.id)) a.mMode = AnimalMode::Asleep;
      break;
    case AnimalAction::Hopping:
      if (a.mTimer <= 0.0) {
        a.mTimer = 3.0 * U();
        stand(entity, a);
      }
      break;
    default:
      break;
  }
}

// The fleeing and the hostile walker share these steps; they differ in the
// side they make for (away from the player, or at it).
void AnimalController::showOrKeepHopping(Entity& entity, Mob& mob, Animal& a) {
  if (a.mAction == AnimalAction::Showing) {
    if (!Sprites().isPlayingOnce(entity.id)) {
      a.mTimer = 2.0 * U();
      stand(entity, a);
    }
  } else if (a.mTimer <= 0.0) {
    startHop(entity, mob, a);
    a.mTimer = 2.0 * U();
  }
}

bool AnimalController::walkOnToward(Entity& entity, Mob& mob, Animal& a, const Physics& physics, bool towardRight,
                                    double dt) {
  if (!a.mOnGround) {
    a.mTimer = U();
    stand(entity, a);
    return false;
  }
  if (EdgeCheckDue(a, dt, kEdgePeriod) && LedgeAhead(a, physics)) {
    a.mTimer = U();
    if (FacingRight(a) == towardRight) {
      startHop(entity, mob, a);
    } else {
      stand(entity, a);
    }
  }
  return true;
}

void AnimalController::setOffToward(Entity& entity, Mob& mob, Animal& a, bool towardRight, bool near, bool noJumping) {
  if (a.mTimer >= 0.0) return;
  a.mTimer = 1.0 + U();
  const double r = U();
  if (r >= 0.9) {
    startWalking(entity, a, U() < 0.5);
    return;
  }
  a.mFacing = towardRight ? 1 : 0;
  if (!noJumping && (r >= 0.6 || near)) {
    startHop(entity, mob, a);
  } else {
    startWalking(entity, a, towardRight);
  }
}

void AnimalController::decideWalk(Entity& entity, Animal& a, Mob& mob, Physics& physics, double dt) {
  const sf::Vector2<double> p = entity.position;
  const bool noticeable = playerNoticeable();
  const bool near5 = NearFive(noticeable, p, mPlayerPosition);
  const bool noJumping = PrefersNoJumping(entity);
  const double dx = mPlayerPosition.x - p.x;
  const double dy = mPlayerPosition.y - p.y;
  const bool playerRight = dx > 0.0;

  if (a.mLanded) {
    a.mTimer = 2.0 + 3.0 * U();
    if (a.mMode != AnimalMode::Asleep) stand(entity, a);
  }
  if (a.mMode == AnimalMode::Asleep) {
    if (a.mLanded) a.mTimer = 2.0 + 3.0 * U();
    if (near5) Wake(entity, a);
    return;
  }
  const auto enterAir = [&] {
    if (EnterAir(entity, a)) setAirAnimation(entity, a, physics.velocity.y);
  };
  const auto edgeDue = [&](double period) { return EdgeCheckDue(a, dt, period); };

  const bool flee = a.mMode == AnimalMode::Flee && noticeable;
  const bool hostile = a.mMode == AnimalMode::Hostile && noticeable;

  if (!flee && !hostile) {
    a.mTimer -= dt;
    if (a.mLanded) {
      a.mTimer = 1.0 + 3.0 * U();
      stand(entity, a);
    }
    enterAir();
    switch (a.mAction) {
      case AnimalAction::Showing:
      case AnimalAction::Waking:
      case AnimalAction::FallingAsleep:
      case AnimalAction::Hopping:
        settleWanderAction(entity, a);
        break;
      case AnimalAction::Walking: {
        if (edgeDue(kEdgePeriod) && LedgeAhead(a, physics)) {
          a.mTimer = 3.0 * U();
          stand(entity, a);
        }
        a.mWallScanTimer -= dt;
        if (a.mWallScanTimer < 0.0) {
          const WallScan scan = ScanForWalls(entity);
          if (FacingRight(a) ? scan.rightBlocked : scan.leftBlocked) {
            a.mTimer = 2.0 + U();
            stand(entity, a);
          }
          a.mWallScanTimer = kWallScanPeriod;
        }
        if (WallAhead(a, physics)) {
          a.mTimer = 2.0 + U();
          if (U() <= (noJumping ? 0.8 : 0.4)) {
            stand(entity, a);
          } else {
            startHop(entity, mob, a);
          }
        }
        if (a.mTimer < 0.0) {
          a.mTimer = 2.0 + 2.0 * U();
          if (a.mAction == AnimalAction::Walking) {
            const double r = U();
            (void)U();
            if (!(r < 0.5 && !LedgeAhead(a, physics))) {
              stand(entity, a);
              a.mTimer = 0.5 + 2.5 * U();
            }
          }
        }
        break;
      }
      case AnimalAction::Idle: {
        if (a.mTimer >= 0.0 || a.mEmoting) break;
        a.mTimer = 2.0 + 3.0 * U();
        const double r = U();
        if (r < 0.05 && a.mHasHide) {
          hide(entity, a);
        } else if (r < 0.1 && !near5 && a.mSleeper) {
          FallAsleep(entity, a);
        } else if (r < 0.65) {
          const bool left = physics.leftEdgeContacts > 0;
          const bool right = physics.rightEdgeContacts > 0;
          int side = -1;  // 0 left, 1 right
          if (left && right) {
            side = U() > 0.5 ? 0 : 1;
          } else if (left || right) {
            side = right ? 1 : 0;
          }
          if (side >= 0) {
            const WallScan scan = ScanForWalls(entity);
            if (side == 0 ? scan.leftBlocked : scan.rightBlocked) side = -1;
          }
          if (side < 0) side = U() > 0.5 ? 1 : 0;
          startWalking(entity, a, side == 1);
        }
        break;
      }
      default:
        break;
    }
    return;
  }

  if (flee) {
    a.mTimer -= dt;
    a.mFleeTimer -= dt;
    if (a.mLanded) {
      a.mTimer = U();
      stand(entity, a);
    }
    enterAir();
    const bool near = -1.0 <= dy && dy <= 5.0 && std::fabs(dx) <= 6.0;
    if (a.mFleeTimer < 0.0 && !near) a.mMode = AnimalMode::Wander;
    const bool awayRight = !playerRight;
    const bool facingAway = FacingRight(a) == awayRight;
    switch (a.mAction) {
      case AnimalAction::Showing:
      case AnimalAction::Hopping:
        showOrKeepHopping(entity, mob, a);
        break;
      case AnimalAction::Walking:
        if (!walkOnToward(entity, mob, a, physics, awayRight, dt)) break;
        if (WallAhead(a, physics)) {
          a.mTimer = U();
          if (noJumping && U() < 0.9) {
            a.mFacing = FacingRight(a) ? 0 : 1;
            stand(entity, a);
          } else {
            startHop(entity, mob, a);
          }
        }
        if (a.mTimer < 0.0) {
          if (near) {
            if (noJumping && U() < 0.95) {
              a.mTimer = 1.0 + 2.0 * U();
            } else {
              startHop(entity, mob, a);
              a.mTimer = 0.1 + 0.9 * U();
            }
          } else {
            a.mTimer = 2.0 * U();
            if (!facingAway) {
              startWalking(entity, a, awayRight);
            } else if (LedgeAhead(a, physics)) {
              if (noJumping && U() < 0.95) {
                startWalking(entity, a, !FacingRight(a));
              } else {
                startHop(entity, mob, a);
              }
            }
          }
        }
        break;
      case AnimalAction::Idle:
        setOffToward(entity, mob, a, awayRight, near, noJumping);
        break;
      default:
        break;
    }
    return;
  }

  // Hostile.
  a.mTimer -= dt;
  if (a.mLanded) {
    a.mTimer = U();
    stand(entity, a);
  }
  enterAir();
  const bool near = -1.0 <= dy && dy <= 10.0 && std::fabs(dx) <= 6.0;
  const bool close = std::fabs(dx) < 8.0;
  if (a.mIsCharger) {
    if ((a.mAction == AnimalAction::Walking || a.mAction == AnimalAction::Idle) && a.mTimer < 0.0 && close) {
      a.mAction = AnimalAction::ChargeWindUp;
      a.mTimer = 0.5 + 0.5 * U();
      a.mFacing = playerRight ? 1 : 0;
      SetAnimation(entity.id, "side", true);
      FlipToFacing(entity.id, a);
      const MobInfo* info = mob.mobInfo;
      if (info != nullptr && info->emoteBehaviour == EmoteBehaviour::Custom) {
        const int sound = static_cast<int>(info->emoteSound);
        if (sound >= 1 && sound <= 8) PlayAt(EmoteSoundToSfx(sound), p, 1.0f, mob);
      }
      emote(entity.id);
    } else if (a.mAction == AnimalAction::Charging && !close) {
      startWalking(entity, a, FacingRight(a));
    }
  }
  switch (a.mAction) {
    case AnimalAction::Showing:
    case AnimalAction::Hopping:
      showOrKeepHopping(entity, mob, a);
      break;
    case AnimalAction::Walking:
      if (!walkOnToward(entity, mob, a, physics, playerRight, dt)) break;
      if (WallAhead(a, physics)) {
        if (noJumping && U() < 0.9) {
          a.mTimer = 1.0 + 2.0 * U();
          startWalking(entity, a, !FacingRight(a));
        } else {
          startHop(entity, mob, a);
          a.mTimer = U();
        }
      }
      if (near && !noJumping) {
        a.mTimer = U();
        startHop(entity, mob, a);
      }
      if (a.mTimer < 0.0) {
        a.mTimer = 2.0 * U();
        if (FacingRight(a) != playerRight) {
          startWalking(entity, a, playerRight);
        } else if (LedgeAhead(a, physics) || near) {
          startHop(entity, mob, a);
        }
      }
      break;
    case AnimalAction::Idle:
      setOffToward(entity, mob, a, playerRight, near, noJumping);
      break;
    case AnimalAction::ChargeWindUp:
      a.mTimer -= dt;
      if (a.mTimer < 0.0) {
        a.mAction = AnimalAction::Charging;
        a.mFacing = playerRight ? 1 : 0;
        SetAnimation(entity.id, "chrg", true);
        FlipToFacing(entity.id, a);
      }
      break;
    case AnimalAction::Charging:
      if (!a.mOnGround) break;
      if (edgeDue(kChargeEdgePeriod) && LedgeAhead(a, physics)) {
        a.mTimer = U();
        if (FacingRight(a) == playerRight) {
          startHop(entity, mob, a);
        } else {
          stand(entity, a);
        }
      }
      if (WallAhead(a, physics)) {
        a.mTimer = U();
        startHop(entity, mob, a);
      }
      if (a.mTimer < 0.0) {
        if (FacingRight(a) != playerRight) {
          startWalking(entity, a, FacingRight(a));
          a.mTimer = 1.0 + 4.0 * U();
        } else if (!LedgeAhead(a, physics)) {
          a.mTimer = 3.0 + 5.0 * U();
        } else {
          startHop(entity, mob, a);
          a.mTimer = 0.1 + 0.9 * U();
        }
      }
      break;
    default:
      break;
  }
}

void AnimalController::applyWalk(Entity& entity, Animal& a, Mob& mob, Physics& physics, double dt) {
  const sf::Vector2<double> p = entity.position;
  const MobInfo* info = mob.mobInfo;

  if (a.mCryPending || a.mCryDone) a.mCryTimer += dt;
  if (a.mCryPending && a.mCryTimer > 0.4) {
    a.mCryDone = true;
    a.mCryTimer = 0.0;
    PlayAt(kSfxCry, p, 1.0f, mob);
  }

  if (a.mIsCharger) {
    a.mStuckTimer += dt;
    if (a.mStuckTimer >= 2.0) {
      a.mStuckTimer = 0.0;
      if (std::fabs(physics.velocity.x) < 0.1f && std::fabs(physics.velocity.y) < 0.1f) {
        const double nx = 0.2 * U() - 0.1;
        const double ny = 0.2 * U() - 0.1;
        SetEntityPosition(entity.id, p.x + nx, p.y + ny, true);
        const double ix = CRand() % 2 == 0 ? -1.0 : 1.0;
        const double iy = CRand() % 2 == 0 ? 0.5 : 1.0;
        ApplyImpulseToEntity(entity.id, ix, iy);
      }
    }
  }

  if (a.mIsKomodo && a.mAction == AnimalAction::Walking) {
    a.mDroolTimer += dt;
    if (a.mDroolTimer > 0.0) {
      a.mDroolTimer = 0.25 * U() - 0.3;
      sf::Vector2<double> mouth;
      if (MouthPoint(entity, mouth)) {
        const int count = CRand() % 2;
        for (int i = 0; i < count; ++i) {
          const sf::Vector2<double> at =
              mouth + sf::Vector2<double>(RandNormal(0.0, 0.1), RandNormal(0.3, 0.2) + 0.5);
          const double vx = (10.0 * U() - 2.0) * (FacingRight(a) ? -1.0 : 1.0);
          const double vy = 22.4 + 9.6 * U();
          EntityID goop = InvalidID;
          CreateGoopProjectile(goop, entity.id, at, static_cast<float>(vx), static_cast<float>(vy));
          gCore->soundManager->playSoundDelayed(kSfxGoop, p.x, p.y, 1.0f, 1.0f, 0.1f * static_cast<float>(i));
        }
      }
    }
  }

  const double multiplier = info != nullptr ? info->walkAnimMultiplier : 1.0;
  const double speed = std::hypot(physics.velocity.x, physics.velocity.y);
  const double reference = physics.walkSpeed != 0.0f ? physics.walkSpeed : 9.0;
  if (a.mAction == AnimalAction::Hopping) {
    SetEntityJumpInput(entity.id, true, static_cast<float>(RandNormal(mob.jumpBonus + 1.0, 0.1)));
    WalkFacing(entity.id, a, mob.moveSpeedBonus + 1.0);
    setAirAnimation(entity, a, physics.velocity.y);
  } else if (a.mOnGround && a.mAction == AnimalAction::Walking) {
    Sprites().setAnimationSpeed(entity.id, speed / reference * multiplier);
    const double style = walkStyleFactor(entity, a, dt) * (a.mMode == AnimalMode::Flee ? 1.5 : 1.0);
    WalkFacing(entity.id, a, std::max(0.1, mob.moveSpeedBonus + style));
  } else if (a.mOnGround && a.mAction == AnimalAction::Charging) {
    WalkFacing(entity.id, a, std::max(0.1, 2.0 * mob.moveSpeedBonus + 5.0));
    Sprites().setAnimationSpeed(entity.id, speed / reference * multiplier / 5.0);
  } else if (a.mOnGround) {
    Sprites().setAnimationSpeed(entity.id, 1.0);
    WalkOff(entity.id);
  }

  if (!a.mIsCharger || a.mMode != AnimalMode::Hostile || a.mAction != AnimalAction::Charging) return;
  a.mChargeTimer -= dt;
  if (a.mChargeTimer > 0.0 || a.mAttackCooldown > 0.0) return;
  if (!entity.has<Renderable>() || !entity.has<SpriteDriver>()) return;
  const bool right = FacingRight(a);
  const sf::Vector2<double> front = GetSpriteMuzzlePosition(entity.get<Renderable>(), entity.get<SpriteDriver>());
  PhysicsSystem::MeleeBoxResults hits;
  gCore->physicsSystem->meleeTestBox(hits, entity.id, front.x - (right ? 2.0 : 0.0), front.y - 1.0, 2.0, 2.0);
  for (const EntityID id : hits) {
    if (id == entity.id) continue;
    Entity& target = GetEntity(id);
    if (!target.valid()) continue;
    const bool creature = target.has<Humanoid>() || target.has<Animal>();
    if (target.has<Humanoid>()) {
      bool& struck = target.get<Humanoid>().knockedBack;
      if (struck) continue;
      struck = true;
    } else if (target.has<Animal>()) {
      bool& struck = target.get<Animal>().mKnocked;
      if (struck) continue;
      struck = true;
    }
    EvApplyStatusEffect push;
    push.notify = false;
    push.target = id;
    push.owner = entity.id;
    push.effect.type = StatusEffectType::Knockback;
    push.effect.durationType = EffectDuration::OneShot;
    push.effect.value = 2.4;
    push.effect.knockbackDirection = {right ? 1.0 : -1.0, 0.8};
    stream(push);
    bool heavy = creature;
    if (!creature && target.has<WorldObject>() && target.has<Health>()) {
      const Health& health = target.get<Health>();
      heavy = health.maxHealth - health.maxHealthLoss > 4.0f;
    }
    if (heavy) {
      EvFxTriggerMeleeCameraShake shake;
      shake.strength = 3.0f;
      shake.falloff = 1.0f;
      stream(shake);
      EvFxTriggerMeleeFreeze freeze;
      freeze.strength = 1.0f;
      stream(freeze);
    }
    EvEntityDirectAttack attack;
    attack.entity = entity.id;
    attack.tick = static_cast<std::uint32_t>(a.mAttackTick);
    attack.target = id;
    stream(attack);
    a.mAttackCooldown = 0.5;
  }
  a.mChargeTimer = 0.05;
  if (!gCore->physicsSystem->queryWorldBlocked(front.x - (right ? 3.0 : 0.0), front.y - 0.5, 3.0, 1.0)) return;
  // Into a wall: the charger bounces back and catches its breath.
  if (entity.get<Renderable>().flag) {
    EvFxTriggerMeleeCameraShake shake;
    shake.strength = 1.0f;
    shake.falloff = 1.0f;
    stream(shake);
  }
  SetAnimation(entity.id, "bump", false);
  Sprites().playOnce(entity.id, false);
  a.mMode = AnimalMode::Hostile;
  a.mAction = AnimalAction::Idle;
  ApplyImpulseToEntity(entity.id, right ? -6.0 : 6.0, 3.0);
  a.mTimer = 4.0;
  gCore->soundManager->playMiningSound(WeaponSoundMaterial::Stone, WeaponSoundType::Bash,
                                       static_cast<TargetSoundMaterial>(10), p.x, p.y, 1.0f);
}

// ---- slug ----

void AnimalController::updateSlug(Entity& entity, Animal& a, Mob& mob, double dt) {
  Physics& physics = entity.get<Physics>();
  a.mOnGround = physics.onGround;
  const sf::Vector2<double> p = entity.position;
  const bool noticeable = playerNoticeable();
  const bool near5 = NearFive(noticeable, p, mPlayerPosition);
  const bool flee = a.mMode == AnimalMode::Flee && noticeable;
  const bool groundLeft = physics.leftEdgeContacts > 0;
  const bool groundRight = physics.rightEdgeContacts > 0;
  const auto enterAir = [&] {
    if (EnterAir(entity, a)) PlainAirAnimation(entity, a, physics.velocity.y);
  };
  const auto edgeDue = [&] { return EdgeCheckDue(a, dt, kEdgePeriod); };

  if (a.mMode == AnimalMode::Asleep) {
    if (a.mLanded) a.mTimer = 2.0 + 3.0 * U();
    if (near5) Wake(entity, a);
  } else if (!flee) {
    a.mTimer -= dt;
    if (a.mLanded) {
      a.mTimer = 0.5 + U();
      stand(entity, a);
    }
    enterAir();
    switch (a.mAction) {
      case AnimalAction::Showing:
      case AnimalAction::Waking:
      case AnimalAction::FallingAsleep:
      case AnimalAction::Hopping:
        settleWanderAction(entity, a);
        break;
      case AnimalAction::Walking:
        if (!a.mOnGround) {
          a.mTimer = 2.0 * U();
          stand(entity, a);
          break;
        }
        if (edgeDue() && LedgeAhead(a, physics)) {
          a.mTimer = 1.0 + 1.5 * U();
          stand(entity, a);
        }
        if (WallAhead(a, physics)) {
          a.mTimer = 0.5 + U();
          stand(entity, a);
        }
        if (a.mTimer < 0.0) {
          a.mTimer = 1.0 + U();
          if (a.mAction == AnimalAction::Walking) {
            const double r = U();
            const bool ground = !LedgeAhead(a, physics);
            if (!(r > 0.5 && ground)) {
              stand(entity, a);
              a.mTimer = r <= 0.25 && ground ? 0.5 + 1.5 * U() : 0.5 + 0.5 * U();
            }
          }
        }
        break;
      case AnimalAction::Idle: {
        if (a.mTimer >= 0.0) break;
        a.mTimer = 0.5 + 1.5 * U();
        const double r = U();
        if (r < 0.05 && a.mHasHide) {
          hide(entity, a);
        } else if (r < 0.1 && !near5 && a.mSleeper) {
          FallAsleep(entity, a);
        } else if (r < 0.65) {
          const bool right = groundRight && (!groundLeft || U() <= 0.5);
          startWalking(entity, a, right);
        }
        break;
      }
      default:
        break;
    }
  } else {
    a.mTimer -= dt;
    a.mFleeTimer -= dt;
    if (a.mLanded) {
      a.mTimer = 0.1 + 0.4 * U();
      stand(entity, a);
    }
    enterAir();
    const double dx = mPlayerPosition.x - p.x;
    const double dy = mPlayerPosition.y - p.y;
    const bool near = -1.0 <= dy && dy <= 5.0 && std::fabs(dx) <= 6.0;
    if (a.mFleeTimer < 0.0 && !near) a.mMode = AnimalMode::Wander;
    switch (a.mAction) {
      case AnimalAction::Showing:
        if (!Sprites().isPlayingOnce(entity.id)) {
          a.mTimer = 2.0 * U();
          stand(entity, a);
        }
        break;
      case AnimalAction::Hopping:
        if (a.mTimer <= 0.0) {
          a.mTimer = 2.0 * U();
          stand(entity, a);
        }
        break;
      case AnimalAction::Walking:
        if (!a.mOnGround) {
          a.mTimer = 0.2 * U();
          stand(entity, a);
          break;
        }
        if (edgeDue() && LedgeAhead(a, physics)) {
          a.mTimer = 0.3 + 0.7 * U();
          stand(entity, a);
        }
        if (WallAhead(a, physics)) {
          a.mTimer = 0.5 + U();
          stand(entity, a);
        }
        if (a.mTimer < 0.0) {
          a.mTimer = 2.0 + 2.0 * U();
          if (a.mAction == AnimalAction::Walking) {
            const double r = U();
            const bool ground = !LedgeAhead(a, physics);
            if (!(r > 0.5 && ground)) {
              stand(entity, a);
              a.mTimer = r > 0.25 || !ground ? 0.2 + 0.3 * U() : 0.1 + 0.4 * U();
            }
          }
        }
        break;
      case AnimalAction::Idle: {
        if (a.mTimer >= 0.0) break;
        a.mTimer = 0.5 + 1.5 * U();
        const double r = U();
        if (r < 0.05 && a.mHasHide) {
          hide(entity, a);
        } else if (r < 0.9) {
          bool right = false;
          if (!groundRight) {
            if (groundLeft && FacingRight(a)) (void)U();
          } else if (!groundLeft) {
            right = FacingRight(a) || U() > 0.5;
          } else {
            right = U() <= 0.5;
          }
          startWalking(entity, a, right);
          a.mTimer = 0.5 + 1.5 * U();
        }
        break;
      }
      default:
        break;
    }
  }

  if (!a.mOnGround) return;
  if (a.mAction == AnimalAction::Walking) {
    WalkFacing(entity.id, a, walkStyleFactor(entity, a, dt) * (a.mMode == AnimalMode::Flee ? 2.0 : 1.0));
    Sprites().setAnimationSpeed(entity.id, std::hypot(physics.velocity.x, physics.velocity.y));
  } else {
    Sprites().setAnimationSpeed(entity.id, 1.0);
    WalkOff(entity.id);
  }
  (void)mob;
}

// ---- immobile ----

void AnimalController::updateImmobile(Entity& entity, Animal& a, Mob& /*mob*/, double dt) {
  Physics& physics = entity.get<Physics>();
  a.mOnGround = physics.onGround;
  const bool near5 = NearFive(playerNoticeable(), entity.position, mPlayerPosition);
  if (a.mMode == AnimalMode::Wander) {
    a.mTimer -= dt;
    if (a.mLanded) {
      a.mTimer = 0.5 + U();
      stand(entity, a);
    }
    if (EnterAir(entity, a)) PlainAirAnimation(entity, a, physics.velocity.y);
    switch (a.mAction) {
      case AnimalAction::Showing:
      case AnimalAction::Waking:
        if (!Sprites().isPlayingOnce(entity.id)) {
          a.mTimer = 2.0 * U();
          stand(entity, a);
        }
        break;
      case AnimalAction::FallingAsleep:
        if (!Sprites().isPlayingOnce(entity.id)) a.mMode = AnimalMode::Asleep;
        break;
      case AnimalAction::Idle: {
        if (a.mTimer >= 0.0) break;
        a.mTimer = 0.5 + 1.5 * U();
        const double r = U();
        if (r < 0.05 && a.mHasHide) {
          hide(entity, a);
        } else if (r < 0.1 && !near5 && a.mSleeper) {
          FallAsleep(entity, a);
        } else if (r < 0.65) {
          stand(entity, a);
        }
        break;
      }
      case AnimalAction::Hopping:
        if (a.mTimer <= 0.0) {
          a.mTimer = 2.0 * U();
          stand(entity, a);
        }
        break;
      default:
        break;
    }
  } else if (a.mMode == AnimalMode::Asleep) {
    if (a.mLanded) a.mTimer = 2.0 + 3.0 * U();
    if (near5) Wake(entity, a);
  }
  if (a.mOnGround) {
    Sprites().setAnimationSpeed(entity.id, 1.0);
    WalkOff(entity.id);
  }
}

// ---- free helpers ----

int EmoteSoundToSfx(int emoteSound) {
  switch (static_cast<EmoteSound>(emoteSound)) {
    case EmoteSound::Tiny: return 128;
    case EmoteSound::Small: return 129;
    case EmoteSound::Medium: return 136;
    case EmoteSound::Large: return 140;
    case EmoteSound::Brute: return 147;
    case EmoteSound::Horse: return 146;
    case EmoteSound::Hound: return 142;
    case EmoteSound::Komodo: return 144;
    default: return -1;
  }
}

WallScan ScanForWalls(Entity& e) {
  WallScan scan;
  if (!e.has<Mob>()) {
    TQ_LOG(FATAL) << "Check failed: (e.has<Mob>()): ";
    return scan;
  }
  int columns = 1;
  int rows = 1;
  if (const MobInfo* info = e.get<Mob>().mobInfo) {
    switch (info->size) {
      case MobSize::Medium: columns = 3, rows = 2; break;
      case MobSize::Large: columns = 4, rows = 3; break;
      case MobSize::Massive: columns = 5, rows = 4; break;
      default: break;
    }
  }
  const int cx = static_cast<int>(std::floor(e.position.x));
  const int cy = static_cast<int>(std::floor(e.position.y));
  const auto solid = [](int x, int y) {
    if (x < 0 || y < 0) return false;
    const Block block = gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    return !IsPassableCollision(GetBlockInfo(block.type, true).collision);
  };
  const auto side = [&](int step, bool& blocked, std::int32_t& bx, std::int32_t& by) {
    for (int i = 0; i < columns; ++i) {
      for (int j = 0; j < rows; ++j) {
        if (!solid(cx + step * i, cy + j)) continue;
        blocked = true;
        bx = cx + step * i;
        by = cy + j;
        return;
      }
    }
  };
  side(-1, scan.leftBlocked, scan.leftX, scan.leftY);
  side(1, scan.rightBlocked, scan.rightX, scan.rightY);
  return scan;
}

sf::Vector2i PickRandomCell(const sf::Vector2i* first, const sf::Vector2i* last) {
  const std::ptrdiff_t count = last - first;
  // An empty range has nothing to give.
  if (count <= 0) return {0, 0};
  if (count == 1) return *first;
  return first[CRand() % count];
}

}  // namespace tq
