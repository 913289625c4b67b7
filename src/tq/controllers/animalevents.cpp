// The animal controller's reactions to deaths, damage, landings, contact
// with the player and submersion.

#include <cmath>
#include <initializer_list>
#include <unordered_set>

#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/animalcontroller_internal.h"

#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/animal.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/audio/soundmanager.h"

namespace tq {

namespace {

using animal::IsAnyOf;
using animal::VariantPitch;

constexpr int kSfxGenericSmallHurt = 130;
constexpr int kSfxGenericMediumHurt = 137;
constexpr int kSfxSmallBiting = 139;
constexpr int kSfxGenericLargeHurt = 141;
constexpr int kSfxHoundHurt = 143;
constexpr int kSfxBruteHurt = 148;

bool IsBiter(ResourceID id) {
  static const std::unordered_set<ResourceID> biters = {
      GetResourceID("mob/camel_dog"),          GetResourceID("mob/ig"),    GetResourceID("mob/pig"),
      GetResourceID("mob/hound_marrow"),       GetResourceID("mob/hound_white_wolf"),
      GetResourceID("mob/hound"),              GetResourceID("mob/hound_wolf"),
      GetResourceID("mob/lamprey"),
  };
  return biters.contains(id);
}

bool IsLunger(ResourceID id) {
  static const std::unordered_set<ResourceID> lungers = {
      GetResourceID("mob/bat"),          GetResourceID("mob/moth_dark"),
      GetResourceID("mob/spider_baby"),  GetResourceID("mob/spider_baby_mudmite"),
      GetResourceID("mob/spider_green"), GetResourceID("mob/spider_mudmite"),
      GetResourceID("mob/spider_queen"), GetResourceID("mob/spider_tick"),
      GetResourceID("mob/spider_sentinel"), GetResourceID("mob/spider"),
  };
  return lungers.contains(id);
}

void PlayAt(int sfx, sf::Vector2<double> at, float pitch) {
  if (gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, at.x, at.y, 1.0f, pitch);
}

EvSpawnExplosion Cloud(const Entity& e, DamageType type, double radius) {
  EvSpawnExplosion cloud;
  cloud.entity = e.id;
  cloud.damageType = type;
  cloud.x = e.position.x;
  cloud.y = e.position.y;
  cloud.radius = radius;
  return cloud;
}

EvKillEntity Kill(EntityID entity, EntityID killer) {
  EvKillEntity kill;
  kill.entity = entity;
  kill.killer = killer;
  return kill;
}

// Hurt sounds are rare: about one hit in twenty cries.
void PlayHurtSound(const Entity& e, const Mob& mob) {
  const MobInfo* mi = MOB_INFO(mob.info);
  if (mi == nullptr) return;
  float pitch = 1.0f;
  int sfx = -1;
  if (mi->emoteBehaviour != EmoteBehaviour::None) {
    sfx = EmoteSoundToSfx(static_cast<int>(mi->emoteSound));
    pitch = 1.1f;
  }
  const bool hound = IsAnyOf(mob.info, {"mob/hound", "mob/hound_fox", "mob/hound_white_wolf", "mob/hound_wolf"});
  const bool brute = IsAnyOf(mob.info, {"mob/brute", "mob/brute_gloom"});
  if (hound && RandUnit() < 0.3) {
    sfx = kSfxHoundHurt;
  } else if (brute && RandUnit() < 0.4) {
    sfx = kSfxBruteHurt;
  } else if (sfx <= 0) {
    switch (mi->size) {
      case MobSize::Small: sfx = kSfxGenericSmallHurt; break;
      case MobSize::Medium: sfx = kSfxGenericMediumHurt; break;
      case MobSize::Large:
      case MobSize::Massive: sfx = kSfxGenericLargeHurt; break;
      default: sfx = -1; break;
    }
  }
  pitch *= VariantPitch(mob);
  if (RandUnit() < 0.05 && sfx > 0) PlayAt(sfx, e.position, pitch);
}

}  // namespace

void AnimalController::onEvent(EventType kind, void* record) {
  EntitySystem& entities = *gCore->entitySystem;
  switch (kind) {
    case EV_KILL_ENTITY: {
      const auto& ev = *static_cast<const EvKillEntity*>(record);
      Entity& e = entities.getEntity(ev.entity);
      if (!e.valid() || !e.has<Animal>()) return;
      if (!ev.removeInstantly) {
        const ResourceID id = e.get<Mob>().info;
        if (id == GetResourceID("mob/squirrel_skunk") || id == GetResourceID("mob/blowfish") ||
            id == GetResourceID("mob/spider_green")) {
          stream(Cloud(e, DamageType::Poison, 2.0));
        } else if (id == GetResourceID("mob/vole_flare")) {
          stream(Cloud(e, DamageType::Fire, 2.0));
        } else if (IsAnyOf(id, {"mob/blep", "mob/flying_skull"})) {
          stream(Cloud(e, DamageType::Fire, 3.0));
        } else if (id == GetResourceID("mob/flying_eye")) {
          stream(Cloud(e, DamageType::Poison, 3.0));
        } else if (id == GetResourceID("mob/sentry")) {
          stream(Cloud(e, DamageType::Poison, 4.0));
          // The sentry bursts into a swarm of eyes.
          static constexpr double kSpeeds[4] = {-1.0, -0.5, 0.5, 1.0};
          const sf::Vector2<double> at = e.position;
          const int n = RandInt(4, 6);
          for (int i = 0; i < n; ++i) {
            const double ox = RandUnit() * 5.0 - 2.5;
            const double oy = RandUnit() * 5.0 - 2.5;
            const double a = kSpeeds[CRand() % 4];
            const double b = kSpeeds[CRand() % 4];
            if (gCore->mobSpawner != nullptr) {
              gCore->mobSpawner->spawnMob(GetResourceID("mob/flying_eye"), at + sf::Vector2<double>(ox, oy),
                                          {a * 2.5, b * 2.5});
            }
          }
        }
      }
      entities.removeEntity(ev.entity, 3);
      return;
    }

    case EV_DAMAGE_ENTITY: {
      const auto& ev = *static_cast<const EvDamageEntity*>(record);
      if (!entities.has(ev.entity)) return;
      Entity& e = entities.getEntity(ev.entity);
      if (!e.has<Animal>()) return;
      Animal& animal = e.get<Animal>();
      animal.mHurt = true;
      animal.mHurtTimer = 0.4f;
      const bool hasMob = e.has<Mob>();
      if (hasMob) PlayHurtSound(e, e.get<Mob>());
      if (animal.mFriendly && !animal.mPig && animal.mMode == AnimalMode::Wander &&
          animal.mMobility != Mobility::Immobile) {
        animal.mMode = AnimalMode::Flee;
        animal.mFleeTimer = RandUnit() * 10.0 + 20.0;
      }
      if (!hasMob) return;
      const ResourceID id = e.get<Mob>().info;
      const int cause = static_cast<int>(ev.damageCause);
      if (id == GetResourceID("mob/squirrel_skunk")) {
        if (cause != 5 && cause != 7) stream(Cloud(e, DamageType::Poison, 2.0));
        return;
      }
      if (IsAnyOf(id, {"mob/blep", "mob/flying_skull", "mob/flying_eye", "mob/blowfish"}) && cause != 7) {
        stream(Kill(e.id, ev.damager));
      }
      return;
    }

    case EV_ENTITY_LANDED: {
      const auto& ev = *static_cast<const EvEntityLanded*>(record);
      if (!entities.has(ev.entity)) return;
      Entity& e = entities.getEntity(ev.entity);
      if (!e.has<Animal>()) return;
      Animal& animal = e.get<Animal>();
      animal.mKnocked = false;
      animal.mLanded = true;
      animal.mTakeoffDone = false;
      return;
    }

    case EV_ENTITY_ENTITY_COLLISION: {
      const auto& ev = *static_cast<const EvEntityEntityCollision*>(record);
      Entity& e1 = entities.getEntity(ev.e1);
      Entity& e2 = entities.getEntity(ev.e2);
      const bool firstIsPlayer = e1.has<PlayerControl>();
      if (!firstIsPlayer && !e2.has<PlayerControl>()) return;
      Entity& player = firstIsPlayer ? e1 : e2;
      Entity& e = firstIsPlayer ? e2 : e1;
      if (!playerNoticeable() || !e.valid() || !e.has<Mob>() || !e.has<Animal>()) return;
      const Mob& mob = e.get<Mob>();
      Animal& animal = e.get<Animal>();
      if (IsAnyOf(mob.info, {"mob/blep", "mob/flying_skull", "mob/flying_eye"})) {
        stream(Kill(e.id, InvalidID));
        return;
      }
      if (animal.mFriendly || animal.mIsCharger || animal.mAttackCooldown > 0.0) return;

      EvEntityDirectAttack bite;
      bite.entity = e.id;
      bite.tick = static_cast<std::uint32_t>(animal.mAttackTick);
      bite.target = player.id;
      stream(bite);
      animal.mAttackCooldown = 1.0;

      const bool biter = IsBiter(mob.info);
      if (biter) PlayAt(kSfxSmallBiting, e.position, VariantPitch(mob));
      if (biter || IsLunger(mob.info)) {
        // A quick dart toward the player and back; the frame applies it.
        animal.mLungeTween = Tween{};
        animal.mLungeTween.active = true;
        animal.mLungeTween.pingPong = true;
        animal.mLungeTween.duration = 0.1f;
        animal.mLungeTween.to.position = 0.4 * (mPlayerPosition + sf::Vector2<double>(0.0, 1.5) - e.position);
        const bool facingRight = animal.mLungeTween.to.position.x > 0.0;
        const bool turns = animal.mMobility == Mobility::Walk || animal.mMobility == Mobility::Slug ||
                           (animal.mMobility == Mobility::Jump && !animal.mLeaping);
        if (turns) {
          animal.mFacing = facingRight ? 1 : 0;
          if (e.has<Renderable>()) {
            float& x = e.get<Renderable>().scale.x;
            x = std::fabs(x) * (facingRight ? 1.0f : -1.0f);
          }
        }
      }
      if (mob.info == GetResourceID("mob/bat") && RandUnit() <= 0.5) {
        EvApplyStatusEffect bleed;
        bleed.notify = false;
        bleed.target = player.id;
        bleed.owner = e.id;
        bleed.effect.type = StatusEffectType::Bleed;
        bleed.effect.durationType = EffectDuration::Temporary;
        bleed.effect.duration = 5.0;
        bleed.effect.value = 0.5;
        stream(bleed);
      }
      return;
    }

    case EV_SUBMERGE_ENTITY: {
      const auto& ev = *static_cast<const EvSubmergeEntity*>(record);
      Entity& e = entities.getEntity(ev.entity);
      if (!e.valid() || !e.has<Animal>()) return;
      Animal& animal = e.get<Animal>();
      const bool swimmer = animal.mMobility == Mobility::Swim;
      if (ev.full || ev.head) {
        // A swimmer counts as in water only with its head under.
        if (!animal.mInWater) {
          animal.mInWater = swimmer ? ev.head : true;
        } else if (swimmer && !ev.head) {
          animal.mInWater = false;
        }
      } else {
        animal.mInWater = false;
      }
      animal.mWaterChanged = true;
      return;
    }

    default:
      return;
  }
}

}  // namespace tq
