// The effect system's lifecycle: statuses enter through ApplyStatusEffect
// (refreshed, refused or accepted), are applied in the phase-2 update, tick on
// their own timers, end when their time is up and are undone when their
// RemoveStatusEffect arrives. The per-type work of the movement, light,
// resistance, wound and screen statuses is in effectsystem_modifiers.cpp.

#include "tq/system/gameplay/effectsystem.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/status.h"
#include "tq/component/worldobject.h"
#include "tq/component/inventory.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/scene/region/life/regionsceneplayer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/audio/soundmanager.h"

namespace tq {

namespace {

using T = StatusEffectType;

EntitySystem& Entities() { return *gCore->entitySystem; }

// Types a status of which is refreshed rather than doubled (a temporary
// curse as well).
bool Refreshes(const StatusEffect& effect) {
  switch (effect.type) {
    case T::Recovering:
    case T::Spawning:
    case T::Bleed:
    case T::Ignite:
    case T::Freeze:
    case T::Poison:
      return true;
    case T::Curse:
      return effect.durationType == EffectDuration::Temporary;
    default:
      return false;
  }
}

// Types that only creatures can carry.
bool CreaturesOnly(StatusEffectType type) {
  static const std::unordered_set<int, IntHash> types = {1,  2,  4,  5,  7,  8,  9,  10, 16, 17,
                                                         18, 20, 22, 23, 24, 34, 35, 36, 37, 73, 90};
  return types.count(static_cast<int>(type)) != 0;
}

// The damage type whose resistance keeps a status of the type from taking
// hold; -1 for the types that always take hold.
int ResistedDamageType(StatusEffectType type) {
  switch (type) {
    case T::Bleed: return static_cast<int>(DamageType::Bleed);
    case T::Ignite: return static_cast<int>(DamageType::Fire);
    case T::Freeze: return static_cast<int>(DamageType::Cold);
    case T::Poison: return static_cast<int>(DamageType::Poison);
    default: return -1;
  }
}

// The sound that announces a new status of the type, 0 for none.
int AnnounceSound(const StatusEffect& effect) {
  static const std::unordered_set<int, IntHash> helpful = {9, 11, 16, 19, 20, 21, 22, 23, 32};
  static const std::unordered_set<int, IntHash> harmful = {5, 7, 8, 10, 34, 35, 73};
  const int type = static_cast<int>(effect.type);
  if (helpful.count(type) != 0 || (effect.type == T::FallSpeed && effect.value > 0.0)) return SFX_EFFECT_POSITIVE;
  if (harmful.count(type) != 0 || (effect.type == T::FallSpeed && effect.value < 0.0)) return SFX_EFFECT_NEGATIVE;
  return 0;
}

void LogMissingEffectOnce() {
  static bool logged = false;
  if (logged) return;
  logged = true;
  TQ_LOG(DEBUG) << "~TODO~" << "Implement other effects in applyEffect";
}

Status* FindStatus(Effectable& effectable, int statusId) {
  for (Status& status : effectable.statuses) {
    if (status.statusId == statusId) return &status;
  }
  return nullptr;
}

// The owner's slot in the holder's inventory, -1 when it is in none.
int SlotOfItem(EntityID holder, EntityID item) {
  const int index = FindInventoryIndexOfItem(holder, item);
  return index < 0 ? -1 : index;
}

// Whether a status of the same type other than this one is in the list.
bool AnotherStatusOfType(const Effectable& effectable, const Status& status) {
  for (const Status& other : effectable.statuses) {
    if (other.effect.type == status.effect.type && other.statusId != status.statusId) return true;
  }
  return false;
}

// The heads-up display's recovering indicator, for the player; a pending
// state of the display goes with every change.
void SetRecoveringIndicator(bool raised) {
  gui::InGameGUI* hud = gCore->inGameGui;
  if (hud == nullptr) return;
  hud->mLowHealth = raised;
  if (hud->mTooltipVisible) hud->resetHealthTooltip();
}

}  // namespace

bool EffectSystem::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<Effectable>(); }

void EffectSystem::onComponentEnabled(Entity&, ComponentID) {}

void EffectSystem::update(int phase, double dt) {
  if (phase != 2) return;
  // Applying a status may make entities (emitters, companions), so the
  // records are looked up again after every application.
  std::vector<ComponentID> ids;
  for (Effectable& effectable : Entities().getComponentArray<Effectable>()) {
    if (effectable.enabled) ids.push_back(effectable.id);
  }
  for (const ComponentID id : ids) {
    Effectable* effectable = &Entities().getComponent<Effectable>(id);
    if (effectable->id != id || !effectable->enabled) continue;
    if (!mPaused && effectable->notifyDelay > 0) --effectable->notifyDelay;
    for (std::size_t i = 0; i < effectable->statuses.size(); ++i) {
      Status& status = effectable->statuses[i];
      const bool oneShot = status.effect.durationType == EffectDuration::OneShot;
      bool apply = false;
      bool expired = false;
      if (mPaused) {
        // Standing time: new and one-shot statuses are applied, nothing runs.
        apply = oneShot || !status.applied;
      } else {
        if (!status.active) continue;
        if (status.effect.durationType == EffectDuration::Temporary) {
          status.elapsed += dt;
          expired = status.elapsed > status.effect.duration;
        } else if (oneShot) {
          expired = true;
        }
        apply = oneShot || (status.tickTimer > 0.0 && (status.tickTimer -= dt) <= 0.0) || !status.applied;
      }
      const int statusId = status.statusId;
      if (apply) {
        Entity& entity = effectable->getEntity();
        applyEffect(entity, *effectable, status);
        effectable = &Entities().getComponent<Effectable>(id);
        Status* applied = FindStatus(*effectable, statusId);
        if (applied != nullptr) applied->applied = true;
      }
      if (expired) {
        EvRemoveStatusEffect removal;
        removal.target = effectable->entityId;
        removal.statusId = static_cast<std::uint32_t>(statusId);
        stream(removal, 0);
      }
    }
  }
}

void EffectSystem::onEvent(EventType kind, void* record) {
  if (kind == EV_APPLY_STATUS_EFFECT) {
    const EvApplyStatusEffect& event = *static_cast<const EvApplyStatusEffect*>(record);
    Entity& target = Entities().getEntity(event.target);
    if (!target.has<Effectable>()) {
      TQ_LOG(WARN) << "Effectable applied to non-effectable " << target.name;
      return;
    }
    Effectable& effectable = target.get<Effectable>();
    const StatusEffect& effect = event.effect;
    const bool creature = target.has<Mob>() || target.has<Humanoid>();
    if (effectable.statuses.size() >= static_cast<std::size_t>(Effectable::MaxStatusEffects)) return;

    if (Refreshes(effect)) {
      bool refreshed = false;
      for (Status& status : effectable.statuses) {
        if (status.effect.type != effect.type || status.effect.durationType != effect.durationType) continue;
        status.elapsed = 0.0;
        status.effect.value = std::max(status.effect.value, effect.value);
        status.effect.duration = std::max(status.effect.duration, effect.duration);
        refreshed = true;
      }
      if (refreshed) return;
    }

    if (effect.type == T::Ignite && !effectable.flammable) return;
    if (effect.type == T::Curse && target.has<Humanoid>() && target.get<Humanoid>().hurtVoice == 1) return;
    if (!creature && CreaturesOnly(effect.type)) return;
    if (effectable.kindling && effect.type == T::Ignite && effect.durationType != EffectDuration::Permanent) {
      for (const Status& status : effectable.statuses) {
        if (status.effect.type == T::Ignite && status.effect.durationType == EffectDuration::Permanent) return;
      }
    }
    const bool fromUsedItem = effect.type == T::Curse && effect.durationType == EffectDuration::Used;
    if (fromUsedItem) {
      Entity& owner = Entities().getEntity(event.owner);
      if (owner.has<Item>() && owner.get<Item>().curseRevealed) return;
    }

    Status status;
    status.effect = effect;
    status.owner = event.owner;
    status.tag = static_cast<int>(event.tag.value);
    status.innate = event.innate;
    status.statusId = mNextStatusId++;
    status.effect.notify = event.notify;
    if (target.has<Mob>()) {
      const MobInfo* info = MOB_INFO(target.get<Mob>().info);
      if (info != nullptr && info->size == MobSize::Tiny) status.effect.notify = false;
    }
    effectable.statuses.push_back(status);

    if (fromUsedItem) {
      Entity& owner = Entities().getEntity(event.owner);
      if (owner.has<Item>()) {
        Item& item = owner.get<Item>();
        if (item.curseBinding && !item.cursed) {
          item.cursed = true;
          EvInventoryChanged changed;
          changed.entity = target.id;
          changed.itemIndex = SlotOfItem(target.id, owner.id);
          stream(changed, 0);
        }
      }
    }
    return;
  }

  if (kind == EV_REMOVE_STATUS_EFFECT) {
    const EvRemoveStatusEffect& event = *static_cast<const EvRemoveStatusEffect*>(record);
    Entity& target = Entities().getEntity(event.target);
    if (!target.has<Effectable>()) return;
    const int statusId = static_cast<int>(event.statusId);
    Status* status = FindStatus(target.get<Effectable>(), statusId);
    if (status == nullptr) return;
    if (target.id == GetRegionScenePlayer() && gCore->inGameGui != nullptr) {
      gCore->inGameGui->removeStatusEffectMessages(statusId);
    }
    removeEffect(target, target.get<Effectable>(), *status);
    Effectable& effectable = target.get<Effectable>();
    for (Status& s : effectable.statuses) {
      if (s.statusId != statusId) continue;
      effectable.statuses.erase(&s);
      break;
    }
  }
}

bool EffectSystem::takesHold(Status& status, Entity& entity, Effectable& effectable) {
  const int t = ResistedDamageType(status.effect.type);
  if (t < 0) return true;
  double resistance = effectable.resistances[t];
  if (entity.has<Mob>()) resistance += entity.get<Mob>().effectResistance[t];
  return RandUnit() > resistance;
}

void EffectSystem::showStatusNotice(Status& status, int statusId, bool show, bool notify, const std::string& word,
                                    const std::string& altName, EntityID entity) {
  if (!show || gCore->inGameGui == nullptr) return;
  if (!Entities().getEntity(entity).has<PlayerControl>()) return;
  gCore->inGameGui->addStatusEffectMessage(status.effect, statusId, notify, altName.empty() ? word : altName);
}

void EffectSystem::notice(const Application& a, const std::string& word) {
  notice(a, word, a.status.effect.notify);
}

void EffectSystem::notice(const Application& a, const std::string& word, bool notify) {
  showStatusNotice(a.status, a.status.statusId, a.show, notify, word, a.status.effect.altName.str(), a.entity.id);
}

void EffectSystem::applyEffect(Entity& entity, Effectable& effectable, Status& status) {
  StatusEffect& effect = status.effect;
  const bool isPlayer = entity.has<PlayerControl>();
  if (effectable.notifyDelay >= 1 && effect.notify && !effect.forceNotify) effect.notify = false;
  const bool holds = takesHold(status, entity, effectable);
  if (holds && effect.notify && !status.applied && !status.innate) {
    const int sound = AnnounceSound(effect);
    if (sound != 0 && gCore->soundManager != nullptr) {
      const sf::Vector2<double> at = GetEntityBodyPosition(entity.id);
      gCore->soundManager->playSound(sound, at.x, at.y, 1.0f);
    }
  }
  const bool show = effect.durationType != EffectDuration::OneShot && effect.visible;
  const Application a{entity, effectable, status, isPlayer, !status.applied, holds, show};

  switch (effect.type) {
    case T::Recovering:
      if (a.first && isPlayer) SetRecoveringIndicator(true);
      break;
    case T::Spawning:
      if (a.first) {
        if (entity.has<Renderable>()) entity.get<Renderable>().spawnWobble = true;
        effectable.spawning = true;
      }
      break;
    case T::Heal:
      applyHeal(a);
      status.tickTimer = 1.0;
      break;
    case T::Damage: applyDamage(a); break;
    case T::Bleed: applyBleed(a); break;
    case T::Ignite:
      applyIgnite(a);
      status.tickTimer = 1.0;
      break;
    case T::Freeze:
      applyFreeze(a);
      status.tickTimer = 1.0;
      break;
    case T::Poison: applyPoison(a); break;
    case T::Curse: applyCurse(a); break;
    case T::Uncurse: applyUncurse(a); break;
    case T::Haggle:
      applyHaggle(a);
      status.tickTimer = 1.0;
      break;
    case T::Poisonous: applyPoisonous(a); break;
    case T::Hellfire: applyHellfire(a); break;
    case T::Polymorph: applyPolymorph(a); break;
    case T::Butterflies: applyButterflies(a); break;
    case T::Knockback:
    case T::Illuminate:
    case T::BreatheWater:
    case T::ResistDamage:
    case T::MoveSpeed:
    case T::JumpHeight:
    case T::FallSpeed:
    case T::Blind:
    case T::Protection:
    case T::Armoured:
    case T::Wounded:
    case T::CriticallyWounded:
    case T::RenderEffect:
    case T::Frenzy:
      applyModifier(a);
      break;
    case T::Immortal: break;
    default: LogMissingEffectOnce(); break;
  }
}

void EffectSystem::removeEffect(Entity& entity, Effectable& effectable, Status& status) {
  for (const EntityID id : status.linkedEntities) {
    Entity& linked = Entities().getEntity(id);
    if (!linked.valid()) continue;
    if (linked.has<Mob>()) {
      EvKillEntity kill;
      kill.entity = id;
      kill.killer = InvalidID;
      kill.item = InvalidID;
      kill.killAttachedItem = false;
      kill.removeInstantly = true;
      stream(kill, 0);
    } else if (linked.has<ParticleEmitter>()) {
      linked.get<ParticleEmitter>().stopped = true;
    } else {
      Entities().removeEntity(id, 3);
    }
  }
  status.linkedEntities.clear();

  const bool another = AnotherStatusOfType(effectable, status);
  switch (status.effect.type) {
    case T::Recovering:
      if (entity.has<PlayerControl>()) SetRecoveringIndicator(false);
      break;
    case T::Spawning:
      if (entity.has<Renderable>()) entity.get<Renderable>().spawnWobble = false;
      effectable.spawning = false;
      break;
    case T::Ignite:
      if (!another && entity.has<WorldObject>()) entity.get<WorldObject>().burning = false;
      break;
    case T::Freeze:
      if (entity.has<Mob>()) entity.get<Mob>().freezeSlowdown = another ? 0.4 : 0.0;
      break;
    case T::Curse:
      if (entity.has<Mob>()) entity.get<Mob>().mCursed = another;
      break;
    default:
      removeModifier(entity, effectable, status, another);
      break;
  }
}

}  // namespace tq
