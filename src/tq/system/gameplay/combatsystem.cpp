// The combat system's own work: hearing the attack events, asking the
// physics system which entities a swing touches, preferring the player's
// locked target, and running the creatures' hit timers down. What happens to
// the entities hit is combathits.cpp's.

#include <cmath>

#include "tq/common/angles.h"
#include "tq/common/log.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {

namespace {

using MeleeTestResult = PhysicsSystem::MeleeTestResult;

// Asks the core's physics system (nothing while the core has none) and
// resolves through the combat system itself.
class CoreMeleeBackend final : public CombatSystem::MeleeBackend {
 public:
  explicit CoreMeleeBackend(CombatSystem& combat) : mCombat(combat) {}

  void fan(double angle, EntityID attacker, double x, double y, double spread, double length,
           CombatSystem::HitList& results, bool staticMaskZero, bool debugDraw, int rays) override {
    if (PhysicsSystem* physics = Physics(); physics != nullptr) {
      physics->meleeTestArc(angle, attacker, x, y, spread, length, results, staticMaskZero, debugDraw, rays);
    }
  }
  void line(double angle, EntityID attacker, double x, double y, double width, double length,
            CombatSystem::HitList& results, bool staticMaskZero, bool debugDraw, int rays) override {
    if (PhysicsSystem* physics = Physics(); physics != nullptr) {
      physics->meleeTestSweep(angle, attacker, x, y, width, length, results, staticMaskZero, debugDraw, rays);
    }
  }
  bool resolveHits(EntityID attacker, double x, double y, const CombatSystem::HitList& hits, unsigned tick,
                   EntityID weaponItem, double objectStrength, bool direct) override {
    return mCombat.resolveMeleeHits(attacker, x, y, hits, tick, weaponItem, objectStrength, direct);
  }
  bool strikeObject(EntityID attacker, EntityID target, unsigned tick, EntityID weaponItem, double objectStrength,
                    double x, double y) override {
    return mCombat.hitWorldObject(attacker, target, tick, weaponItem, objectStrength, x, y);
  }

 private:
  static PhysicsSystem* Physics() { return gCore != nullptr ? gCore->physicsSystem : nullptr; }

  CombatSystem& mCombat;
};

// What a weapon event swings. A block item, or an item that is not a melee
// weapon, swings as a bare hand.
struct Weapon {
  bool bareHand = true;
  AttackType attackType = AttackType::Slash;
  const ItemInfo* info = nullptr;  // of a melee weapon only
  double objectStrength = 0.0;
  double sizeFactor = 1.0;  // 1.5 for a giant item
};

// False when the item has no info at all: the event is dropped.
bool SetUpWeapon(EntityID itemId, const char* invalidItemMessage, Weapon& weapon) {
  Entity& entity = GetEntity(itemId);
  const Item& item = entity.get<Item>();
  weapon.sizeFactor = item.hasAspect(ItemAspect::Giant) ? 1.5 : 1.0;
  if (item.itemBaseType == 0) return true;
  const ItemInfo* info = GetItemInfo(item.itemInfoId);
  if (info == nullptr) {
    TQ_LOG(WARN) << invalidItemMessage;
    return false;
  }
  if (info->type != ItemType::Melee) return true;
  weapon.bareHand = false;
  weapon.attackType = info->melee.attackType;
  weapon.info = info;
  weapon.objectStrength = info->melee.damage[static_cast<int>(info->melee.primaryDamageType)];
  return true;
}

bool IsSlash(AttackType type) { return type == AttackType::Slash || type == AttackType::SlashLong; }

// The target's entry among the results, or null.
const MeleeTestResult* FindResult(const CombatSystem::HitList& results, EntityID target) {
  for (const MeleeTestResult& result : results) {
    if (result.entity == target) return &result;
  }
  return nullptr;
}

}  // namespace

CombatSystem::CombatSystem() : mOwnBackend(std::make_unique<CoreMeleeBackend>(*this)), mBackend(mOwnBackend.get()) {}

CombatSystem::~CombatSystem() = default;

void CombatSystem::setMeleeBackend(MeleeBackend* backend) {
  mBackend = backend != nullptr ? backend : mOwnBackend.get();
}

// ---- component system ----

bool CombatSystem::handlesComponentType(int) { return false; }
void CombatSystem::onComponentEnabled(Entity&, ComponentID) {}
void CombatSystem::onComponentDisabled(Entity&, ComponentID) {}
void CombatSystem::clearFrameState() {}

void CombatSystem::update(int phase, double dt) {
  if (mPaused || phase != 2 || gCore == nullptr || gCore->entitySystem == nullptr) return;
  PackedArray<Mob>& mobs = gCore->entitySystem->getComponentArray<Mob>();
  // Every stored mob, also a disabled one: its recovery runs out all the same.
  for (std::int32_t i = 0; i < mobs.size(); ++i) {
    Mob& mob = mobs.at(i);
    if (mob.id == InvalidComponentID || mob.mHitTimer <= 0.0f) continue;
    mob.mHitTimer = static_cast<float>(mob.mHitTimer - dt);
    if (mob.mHitTimer < 0.0f) mob.mHitTimer = 0.0f;
  }
}

void CombatSystem::onEvent(EventType kind, void* record) {
  switch (kind) {
    case EV_ENTITY_BEGIN_MELEE_ATTACK: {
      const auto& begin = *static_cast<const EvEntityBeginMeleeAttack*>(record);
      if (begin.entity == mPlayerId && mAutoTargetId != InvalidID) {
        mMeleeTargetId = GetEntity(mAutoTargetId).valid() ? mAutoTargetId : InvalidID;
      }
      break;
    }
    case EV_ENTITY_END_MELEE_ATTACK:
      if (static_cast<const EvEntityEndMeleeAttack*>(record)->entity == mPlayerId) mMeleeTargetId = InvalidID;
      break;
    case EV_ENTITY_SWIPE_MELEE_WEAPON:
      onSwipe(*static_cast<const EvEntitySwipeMeleeWeapon*>(record));
      break;
    case EV_ENTITY_USE_MELEE_HAND:
      onUseHand(*static_cast<const EvEntityUseMeleeHand*>(record));
      break;
    case EV_ENTITY_USE_MELEE_WEAPON:
      onUseWeapon(*static_cast<const EvEntityUseMeleeWeapon*>(record));
      break;
    case EV_ENTITY_DIRECT_ATTACK: {
      const auto& attack = *static_cast<const EvEntityDirectAttack*>(record);
      HitList hits;
      MeleeTestResult hit;
      hit.entity = attack.target;
      hits.push_back(hit);
      const sf::Vector2<double> at = GetEntity(attack.entity).position;
      mBackend->resolveHits(attack.entity, at.x, at.y, hits, attack.tick, InvalidID, 5.0, true);
      break;
    }
    default:
      break;
  }
}

// ---- the locked target ----

bool CombatSystem::canReachMeleeTarget(EntityID attacker, EntityID target, double x, double y, double,
                                       double reach, MeleeTestResult& impact) {
  // Aimed straight at the body: the swing's own angle may pass it by.
  const sf::Vector2<double> aim = NormaliseVector(GetEntityBodyPosition(target) - sf::Vector2<double>(x, y), 0.01);
  HitList results;
  mBackend->fan(std::atan2(aim.y, aim.x), attacker, x, y, 0.0, reach, results, true, false, 1);
  const MeleeTestResult* found = FindResult(results, target);
  if (found == nullptr) return false;
  impact = *found;
  return true;
}

EntityID CombatSystem::lockedTargetOf(EntityID attacker) const {
  return attacker == mPlayerId ? mMeleeTargetId : InvalidID;
}

bool CombatSystem::findLockedTarget(EntityID attacker, EntityID target, const HitList& results, double x, double y,
                                    double angle, double reach, MeleeTestResult& impact) {
  if (const MeleeTestResult* found = FindResult(results, target); found != nullptr) {
    impact = *found;
    return true;
  }
  return canReachMeleeTarget(attacker, target, x, y, angle, reach, impact);
}

void CombatSystem::strikeLockedObject(EntityID attacker, EntityID target, unsigned tick, EntityID weaponItem,
                                      double objectStrength, const MeleeTestResult& impact) {
  // A locked creature is struck through the ordinary hit list instead.
  if (GetEntity(target).has<Mob>()) return;
  mBackend->strikeObject(attacker, target, tick, weaponItem, objectStrength, impact.x, impact.y);
}

void CombatSystem::addLockedMob(EntityID attacker, double x, double y, double angle, double reach, HitList& hits) {
  const EntityID target = lockedTargetOf(attacker);
  if (target == InvalidID || !GetEntity(target).has<Mob>()) return;
  MeleeTestResult impact;
  if (!canReachMeleeTarget(attacker, target, x, y, angle, reach, impact)) return;
  MeleeTestResult hit;
  hit.entity = target;
  hit.x = impact.x;
  hit.y = impact.y;
  hits.push_back(hit);
}

// ---- the swings ----

void CombatSystem::onSwipe(const EvEntitySwipeMeleeWeapon& event) {
  Weapon weapon;
  if (!SetUpWeapon(event.itemId, "invalid item in EntitySwipeMeleeWeapon", weapon)) return;
  const EntityID attacker = event.entity;
  const double reach = static_cast<double>(event.lengthScale) * weapon.sizeFactor *
                       (weapon.bareHand ? 1.5 : static_cast<double>(weapon.info->melee.meleeRadius));
  const double nearReach = reach + 1.0;
  const double farReach = 2.0 * reach + 1.0;
  const auto pointAt = [&](double t) { return event.p1 + (event.p2 - event.p1) * t; };
  const auto angleAt = [&](double t) { return event.a1 + (event.a2 - event.a1) * t; };
  const auto sampleT = [&](int s) { return (s + 0.5) / event.numSamples; };
  const sf::Vector2<double> mid = pointAt(0.5);
  const double midAngle = angleAt(0.5);
  const bool slash = IsSlash(weapon.attackType);

  HitList hits;
  const EntityID target = lockedTargetOf(attacker);
  if (target != InvalidID && GetEntity(target).valid() && slash) {
    // Wide rays at far reach, so that the locked target is found before the
    // ordinary sweep would miss it.
    MeleeTestResult impact;
    bool found = false;
    for (int s = 0; s < event.numSamples && !found; ++s) {
      const double t = sampleT(s);
      const sf::Vector2<double> p = pointAt(t);
      hits.clear();
      mBackend->fan(angleAt(t), attacker, p.x, p.y, 2.0, farReach, hits, true, false, 11);
      if (const MeleeTestResult* hit = FindResult(hits, target); hit != nullptr) {
        impact = *hit;
        found = true;
      }
    }
    if (!found) found = canReachMeleeTarget(attacker, target, mid.x, mid.y, midAngle, farReach, impact);
    if (found) strikeLockedObject(attacker, target, event.tick, event.itemId, weapon.objectStrength, impact);
  }

  hits.clear();
  if (slash) {
    const int rays = attacker == mPlayerId && weapon.attackType == AttackType::SlashLong ? 7 : 5;
    for (int s = 0; s < event.numSamples; ++s) {
      const double t = sampleT(s);
      const sf::Vector2<double> p = pointAt(t);
      mBackend->fan(angleAt(t), attacker, p.x, p.y, 1.2, nearReach, hits, false, true, rays);
    }
  }
  addLockedMob(attacker, mid.x, mid.y, midAngle, nearReach, hits);
  mBackend->resolveHits(attacker, mid.x, mid.y, hits, event.tick, event.itemId, weapon.objectStrength, false);
}

void CombatSystem::onUseHand(const EvEntityUseMeleeHand& event) {
  const EntityID attacker = event.entity;
  HitList hits;
  if (const EntityID target = lockedTargetOf(attacker); target != InvalidID) {
    mBackend->fan(event.angle, attacker, event.x, event.y, 1.5, 3.0, hits, true, false, 5);
    MeleeTestResult impact;
    if (findLockedTarget(attacker, target, hits, event.x, event.y, event.angle, 3.0, impact)) {
      strikeLockedObject(attacker, target, event.tick, InvalidID, 0.0, impact);
    }
  }
  hits.clear();
  mBackend->fan(event.angle, attacker, event.x, event.y, 1.2, 2.5, hits, false, false, 5);
  addLockedMob(attacker, event.x, event.y, event.angle, 2.5, hits);
  mBackend->resolveHits(attacker, event.x, event.y, hits, event.tick, InvalidID, 0.0, false);
}

void CombatSystem::onUseWeapon(const EvEntityUseMeleeWeapon& event) {
  Weapon weapon;
  if (!SetUpWeapon(event.itemId, "EV_ENTITY_USE_MELEE_WEAPON got invalid item", weapon)) return;
  const EntityID attacker = event.entity;
  const MeleeInfo* melee = weapon.bareHand ? nullptr : &weapon.info->melee;
  const double radius = (melee == nullptr ? 1.5 : static_cast<double>(melee->meleeRadius)) * weapon.sizeFactor;
  const double nearReach = radius + 1.0;
  const double farReach = 1.5 * radius + 1.0;
  const double jabLength = melee == nullptr ? 3.0 : static_cast<double>(melee->jabLength) * 1.25;
  const double jabNear = jabLength + 2.0;
  const double jabFar = 1.2 * jabLength + 1.0;
  const double jabWidth = melee == nullptr ? 2.0 : static_cast<double>(melee->jabWidth);
  const bool slash = IsSlash(weapon.attackType);
  const bool jab = weapon.attackType == AttackType::Jab;
  const double x = event.x;
  const double y = event.y;

  HitList hits;
  if (const EntityID target = lockedTargetOf(attacker); target != InvalidID) {
    if (slash) mBackend->fan(event.angle, attacker, x, y, 1.5, farReach, hits, true, false, 5);
    if (jab) mBackend->line(event.angle, attacker, x, y, 2.0 * jabWidth, jabFar, hits, true, false, 3);
    MeleeTestResult impact;
    if (findLockedTarget(attacker, target, hits, x, y, event.angle, jab ? jabFar : farReach, impact)) {
      strikeLockedObject(attacker, target, event.tick, event.itemId, weapon.objectStrength, impact);
    }
  }
  hits.clear();
  if (slash) mBackend->fan(event.angle, attacker, x, y, 1.2, nearReach, hits, false, true, 5);
  if (jab) {
    mBackend->line(event.angle, attacker, x, y, jabWidth, jabNear, hits, false, true, attacker == mPlayerId ? 5 : 3);
  }
  addLockedMob(attacker, x, y, event.angle, jab ? jabNear : nearReach, hits);
  mBackend->resolveHits(attacker, x, y, hits, event.tick, event.itemId, weapon.objectStrength, false);
}

}  // namespace tq
