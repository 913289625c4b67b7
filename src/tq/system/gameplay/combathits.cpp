// Hit resolution: what one melee swing does to each entity it touched, and
// how world objects are struck. Everything leaves as events on the combat
// system's stream; the health, effect and inventory systems act on them in
// the next pump. Only the recent-hit rings, the creatures' hit timers and the
// damage indicators change here.

#include <algorithm>
#include <cmath>
#include <string_view>

#include <SFML/System/Vector2.hpp>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/mobspawnrequest.h"

namespace tq {

namespace {

using Vec = sf::Vector2<double>;

constexpr int kNoSlot = -2;
constexpr int kHatWear = 0;
constexpr int kArmourWear = 1;
constexpr int kShieldWear = 2;
constexpr std::int32_t kPlayerMobType = 1;  // the kind the region scene gives the player's mob
constexpr int kBoneBody = 1;                // humanoid body kinds (hurtVoice)
constexpr int kZombieBody = 3;
constexpr std::int32_t kGiantVariant = 3;
constexpr int kDamageCauseMelee = 1;
constexpr int kDamageCauseWear = 13;
constexpr int kDamageCauseObject = 14;

// The three physical damage types in the order the hits try them, with their
// slot in the mob's slash, bash, poke triples.
struct PhysicalType {
  DamageType type;
  int mobSlot;
};
constexpr PhysicalType kPhysicalTypes[3] = {
    {DamageType::Bash, 1}, {DamageType::Slash, 0}, {DamageType::Poke, 2}};

EntitySystem& Entities() { return *gCore->entitySystem; }

// The item type of a wielded item; none for a bare hand or a block item.
const ItemInfo* WeaponInfo(EntityID weaponItem) {
  if (weaponItem == InvalidID) return nullptr;
  const Item& item = Entities().getEntity(weaponItem).get<Item>();
  if (item.itemBaseType == 0) return nullptr;
  return GetItemInfo(item.itemInfoId);
}

bool IsMelee(const ItemInfo* info) { return info != nullptr && info->type == ItemType::Melee; }

// The item entity in an inventory slot of the owner, when the slot is set
// and holds a live entity.
EntityID ItemInSlot(EntityID owner, int slot) {
  if (slot == kNoSlot) return InvalidID;
  const EntityID item = GetInventorySlot(owner, slot).item;
  return Entities().has(item) ? item : InvalidID;
}

// The type of a worn item entity when it is an ordinary item of that type.
const ItemInfo* WornInfo(EntityID item, ItemType type) {
  if (item == InvalidID) return nullptr;
  const Item& record = Entities().getEntity(item).get<Item>();
  if (record.itemBaseType != 1) return nullptr;
  const ItemInfo* info = GetItemInfo(record.itemInfoId);
  return info != nullptr && info->type == type ? info : nullptr;
}

// A worn item's resistance against the type; a broken one keeps a quarter.
double WornResistance(EntityID item, const ItemInfo& info, DamageType type) {
  const double value = info.wearable.resistance[static_cast<int>(type)];
  return Entities().getEntity(item).get<Item>().broken ? value * 0.25 : value;
}

Vec Normalised(Vec v) {
  const double length = std::hypot(v.x, v.y);
  if (length < 0.0001) return {0.0, 0.0};
  return {v.x / length, v.y / length};
}

Vec BodyCentre(Entity& entity) { return GetBodyPosition(entity, entity.get<Physics>()); }

bool InRecentHits(const Health& health, EntityID attacker, unsigned tick) {
  for (const Health::RecentHit& hit : health.recentHits) {
    if (hit.attacker == attacker && hit.tick == static_cast<std::int32_t>(tick)) return true;
  }
  return false;
}

void RememberHit(Health& health, EntityID attacker, unsigned tick) {
  const int index = ((health.mRecentHitIndex % 4) + 4) % 4;
  health.recentHits[index].attacker = attacker;
  health.recentHits[index].tick = static_cast<std::int32_t>(tick);
  health.mRecentHitIndex = (index + 1) % 4;
}

// Item wear: damage to the item entity itself, halved for durable items.
void PostWear(EventStreamer& out, EntityID item, double amount) {
  if (Entities().getEntity(item).get<Item>().hasAspect(ItemAspect::Durable)) amount *= 0.5;
  EvDamageEntity event;
  event.entity = item;
  event.type = DamageType::Normal;
  event.amount = static_cast<float>(amount);
  event.damageCause = static_cast<DamageCause>(kDamageCauseWear);
  event.makeSound = false;
  out.stream(event);
}

void PostEffects(EventStreamer& out, const ItemEffectList& effects, EntityID target, EntityID owner, EntityID other,
                 Vec direction) {
  const Vec unit = Normalised(direction);
  Entity& targetEntity = Entities().getEntity(target);
  for (const StatusEffect& effect : effects) {
    const bool knockback = effect.type == StatusEffectType::Knockback;
    if (knockback && targetEntity.has<WorldObject>()) {
      const WorldObject& object = targetEntity.get<WorldObject>();
      // Objects fixed in the world are not pushed about.
      if (object.occupiesCell || object.attachedToWall || object.mNoMelee) continue;
    }
    if (effect.percentage < RandUnit()) continue;
    EvApplyStatusEffect event;
    event.notify = effect.notify;
    event.target = target;
    event.owner = owner;
    event.tag = other;
    event.effect = effect;
    if (knockback) {
      event.effect.knockbackDirection = unit;
      event.effect.notify = false;
    }
    out.stream(event);
  }
}

bool HasKnockback(const ItemEffectList& effects) {
  return std::any_of(effects.begin(), effects.end(),
                     [](const StatusEffect& e) { return e.type == StatusEffectType::Knockback; });
}

// A temporary status the hit gives.
void PostStatus(EventStreamer& out, EntityID target, EntityID owner, StatusEffectType type, double duration,
                double value, bool notify, const char* name = nullptr) {
  EvApplyStatusEffect event;
  event.notify = notify;
  event.target = target;
  event.owner = owner;
  event.effect.type = type;
  event.effect.durationType = EffectDuration::Temporary;
  event.effect.duration = duration;
  event.effect.value = value;
  if (name != nullptr) event.effect.altName = name;
  out.stream(event);
}

bool HasNamedStatus(Entity& entity, StatusEffectType type, const char* name) {
  for (const Status& status : entity.get<Effectable>().statuses) {
    if (status.effect.type == type && status.effect.altName == std::string_view(name)) return true;
  }
  return false;
}

void PostMeleeFeel(EventStreamer& out) {
  EvFxTriggerMeleeFreeze freeze;
  freeze.strength = 1.0f;
  out.stream(freeze);
  EvFxTriggerMeleeCameraShake shake;
  shake.strength = 1.0f;
  shake.falloff = 1.0f;
  out.stream(shake);
}

// Grows the entity's damage indicator, or gives it one; fighters flash.
void AddToDamageIndicator(EntityID entity, double amount, bool fighter) {
  gCore->renderSystem->addToDamageIndicator(entity, amount, fighter, false);
}

void PlayHit(WeaponSoundMaterial material, WeaponSoundType type, TargetSoundMaterial target, Vec at, float volume) {
  if (gCore->soundManager != nullptr) gCore->soundManager->playMiningSound(material, type, target, at.x, at.y, volume);
}

void PlayFailedHit(WeaponSoundMaterial material, WeaponSoundType type, TargetSoundMaterial target, Vec at) {
  if (gCore->soundManager != nullptr) gCore->soundManager->playMiningFailSound(material, type, target, at.x, at.y);
}

WeaponSoundMaterial SoundMaterialOf(const ItemInfo* info) {
  return info != nullptr ? info->sfxMaterial : WeaponSoundMaterial::Generic;
}
WeaponSoundType SoundTypeOf(const ItemInfo* info) { return info != nullptr ? info->sfxType : WeaponSoundType::Generic; }

// What a struck world object sounds like; plants by their kind.
TargetSoundMaterial ObjectSoundMaterial(const WorldObject& object) {
  TargetSoundMaterial material = TargetSoundMaterial::Generic;
  if (object.type != ResourceID()) {
    if (const WOInfo* info = GetWOInfo(object.type)) material = info->sfxMaterial;
  }
  if (!object.isPlant) return material;
  const PlantInfo* plant = GetPlantInfo(static_cast<int>(object.plantId));
  if (plant == nullptr) return material;
  switch (plant->type) {
    case PlantType::Mushroom: return TargetSoundMaterial::PlantMushroom;
    case PlantType::Fruit:
    case PlantType::HangingPlant: return TargetSoundMaterial::PlantSmall;
    default: break;
  }
  if (static_cast<int>(plant->type) > static_cast<int>(PlantType::Grass)) return TargetSoundMaterial::PlantSmall;
  return plant->species == "palus_tubur" ? TargetSoundMaterial::PlantMushroom : TargetSoundMaterial::PlantLeafy;
}

// What a struck creature sounds like: its armour, its mob type, or bone and
// flesh.
TargetSoundMaterial FighterSoundMaterial(Entity& target, int armourSoundMaterial, bool armourHit) {
  if (armourHit && armourSoundMaterial != 0 && armourSoundMaterial != 1) {
    return static_cast<TargetSoundMaterial>(armourSoundMaterial);
  }
  const Mob& mob = target.get<Mob>();
  if (mob.info != ResourceID()) {
    const MobInfo* info = MOB_INFO(mob.info);
    const TargetSoundMaterial material = info != nullptr ? info->sfxMaterial : TargetSoundMaterial::None;
    return material == TargetSoundMaterial::None ? TargetSoundMaterial::Flesh : material;
  }
  if (mob.type == static_cast<std::int32_t>(MobType::Humanoid) && target.get<Humanoid>().hurtVoice == kBoneBody) {
    return TargetSoundMaterial::Bone;
  }
  return TargetSoundMaterial::Flesh;
}

double WearAmount(double damage) { return damage < 2.5 ? 0.125 : 0.375; }

// pow(x, 1.35) * 0.5 + 1: attack levels, strengths and defences as power.
double Power(double x) { return std::pow(x, 1.35) * 0.5 + 1.0; }

}  // namespace

double DefenceFactor(double attack, double defence) {
  if (!(defence > attack)) return 1.0;
  const double n = std::floor(defence - attack);
  if (n >= 5.0) return 0.0;
  return std::ldexp(1.0, -static_cast<int>(n));
}

double BlowDamage(const BlowAttack& blow, const double defence[3], DamageType& bestType) {
  double maxDefence = 0.0;
  for (int k = 0; k < 3; ++k) maxDefence = std::max(maxDefence, defence[k]);
  const double power = Power(blow.level);
  double value = std::max(DefenceFactor(0.0, maxDefence), power - 2.0);
  bestType = DamageType::Bash;
  for (int k = 0; k < 3; ++k) {
    const double attack = blow.attack[k];
    if (attack == 0.0) continue;
    const double strike = Power(attack) * blow.scale;
    const double factor = DefenceFactor(attack, defence[k]) * blow.scale;
    const double damage = std::max(strike + power - Power(defence[k]), factor);
    if (damage > value) {
      value = damage;
      bestType = kPhysicalTypes[k].type;
    }
  }
  return value;
}

FighterDefence DefenceAgainst(Entity& target, double attackerX) {
  FighterDefence guard;
  const Mob& mob = target.get<Mob>();
  for (int k = 0; k < 3; ++k) {
    guard.value[k] = mob.res[kPhysicalTypes[k].mobSlot];
    if (!target.has<Humanoid>()) continue;
    bool shieldUsed = false;
    bool armour = false;
    guard.value[k] += GetHumanoidDefence(target.get<Humanoid>(), kPhysicalTypes[k].type, attackerX, target.position.x,
                                         guard.armourSoundMaterial, guard.shieldSoundMaterial, shieldUsed, armour);
    guard.shielded = guard.shielded || shieldUsed;
    guard.armourHit = guard.armourHit || armour;
  }
  return guard;
}

BlowAttack MeleeBlowAttack(const Mob& attacker, EntityID weaponItem) {
  const ItemInfo* info = WeaponInfo(weaponItem);
  const bool melee = IsMelee(info);
  const Item& weapon = Entities().getEntity(weaponItem).get<Item>();
  BlowAttack blow;
  blow.level = attacker.strength;
  for (int k = 0; k < 3; ++k) {
    blow.attack[k] = attacker.str[kPhysicalTypes[k].mobSlot];
    if (melee) blow.attack[k] += info->melee.damage[static_cast<int>(kPhysicalTypes[k].type)];
  }
  if (weapon.broken) blow.scale *= 0.25;
  if (weapon.hasAspect(ItemAspect::Weak) || weapon.hasAspect(ItemAspect::Defective)) blow.scale *= 0.5;
  if (weapon.hasAspect(ItemAspect::Giant)) blow.scale *= 1.5;
  if (weapon.hasAspect(ItemAspect::Sharp)) blow.scale *= 1.2;
  return blow;
}

double GetWornArmourDefence(const Humanoid& humanoid, DamageType type, int& soundMaterial) {
  double value = 0.0;
  const EntityID armour = ItemInSlot(humanoid.entityId, humanoid.wornSlot[kArmourWear]);
  if (const ItemInfo* info = WornInfo(armour, ItemType::WearableArmour)) {
    value += WornResistance(armour, *info, type);
    soundMaterial = static_cast<int>(info->wearableSfxMaterial);
  }
  const EntityID hat = ItemInSlot(humanoid.entityId, humanoid.wornSlot[kHatWear]);
  if (const ItemInfo* info = WornInfo(hat, ItemType::WearableHat)) value += WornResistance(hat, *info, type);
  return value;
}

double GetShieldDefence(const Humanoid& humanoid, DamageType type, int& soundMaterial) {
  const EntityID shield = ItemInSlot(humanoid.entityId, humanoid.wornSlot[kShieldWear]);
  const ItemInfo* info = WornInfo(shield, ItemType::WearableShield);
  if (info == nullptr) return 0.0;
  soundMaterial = static_cast<int>(info->wearableSfxMaterial);
  return WornResistance(shield, *info, type);
}

double GetHumanoidDefence(const Humanoid& humanoid, DamageType type, double attackerX, double targetX,
                          int& armourSoundMaterial, int& shieldSoundMaterial, bool& shieldUsed, bool& armourHit) {
  double value = GetWornArmourDefence(humanoid, type, armourSoundMaterial);
  armourHit = value > 0.0;
  shieldUsed = false;
  const bool facesAttacker = humanoid.facingRight != 0 ? attackerX > targetX : targetX > attackerX;
  if (humanoid.shieldLowered == 0 && facesAttacker) {
    value += GetShieldDefence(humanoid, type, shieldSoundMaterial);
    shieldUsed = true;
  }
  return value;
}

void ApplyItemEffects(const ItemEffectList& effects, EntityID target, EntityID owner, EntityID other, double dx,
                      double dy) {
  PostEffects(*gCore->combatSystem, effects, target, owner, other, {dx, dy});
}

void GetObjectMaterialWeights(Entity& target, const WorldObject& object, double weights[8]) {
  enum : int { NON, FIN, NET, HRV, DIG, CHP, ORE, SMS };
  std::fill(weights, weights + kNumMiningTypes, 0.25);
  static const ResourceID kMushroom = GetResourceID("item/mushroom");
  static const ResourceID kWoodWork[] = {GetResourceID("wo/door_wooden"), GetResourceID("wo/workbench"),
                                         GetResourceID("wo/chest_wooden"), GetResourceID("wo/torch")};
  static const ResourceID kIronWork[] = {GetResourceID("wo/chest_iron"), GetResourceID("wo/forge_iron")};
  const auto isOneOf = [&](const auto& ids) { return std::find(std::begin(ids), std::end(ids), object.type) != std::end(ids); };
  if (target.has<Item>() && target.get<Item>().itemInfoId == kMushroom) {
    const double mushroom[kNumMiningTypes] = {0.5, 0.5, 0.5, 1.25, 0.75, 0.75, 0.5, 0.5};
    std::copy(mushroom, mushroom + kNumMiningTypes, weights);
  } else if (isOneOf(kWoodWork)) {
    weights[CHP] = 1.0;
    weights[SMS] = 0.75;
    weights[ORE] = 0.5;
  } else if (isOneOf(kIronWork)) {
    weights[SMS] = 1.0;
    weights[ORE] = 0.75;
    weights[DIG] = 0.5;
  }
  if (object.isPlant) {
    const double plant[kNumMiningTypes] = {0.5, 0.5, 0.5, 1.0, 0.75, 2.0, 2.0, 2.0};
    std::copy(plant, plant + kNumMiningTypes, weights);
  }
}

bool CombatSystem::hitWorldObject(EntityID attacker, EntityID target, unsigned tick, EntityID weaponItem,
                                  double objectStrength, double x, double y) {
  const ItemInfo* info = WeaponInfo(weaponItem);
  EntitySystem& entities = Entities();
  Entity& object = entities.getEntity(target);
  if (!object.valid()) return false;
  Entity& attackerEntity = entities.getEntity(attacker);
  const WorldObject& record = object.get<WorldObject>();
  const WeaponSoundMaterial weaponMaterial = SoundMaterialOf(info);
  const WeaponSoundType weaponType = SoundTypeOf(info);

  if (!object.has<Health>()) {
    // Solid furniture without health clangs for the player and takes nothing.
    if (!object.has<WorldObject>() || !record.solid || object.get<Interactive>().state == 3 || attacker != mPlayerId) {
      return false;
    }
    PlayFailedHit(weaponMaterial, weaponType, ObjectSoundMaterial(record), object.position);
    PostMeleeFeel(*this);
    AddToDamageIndicator(target, 0.01, false);
    return true;
  }

  Health& health = object.get<Health>();
  if (InRecentHits(health, attacker, tick)) return false;
  if (record.attachedToWall && !record.isWallButCanBeAttacked) return false;

  double weights[kNumMiningTypes];
  GetObjectMaterialWeights(object, record, weights);
  MiningType miningType = MiningType::Ore;
  double strength = objectStrength;
  if (info != nullptr) {
    double best = 0.0;
    for (int t = 0; t < kNumMiningTypes; ++t) {
      const double product = info->melee.miningLevel[t] * weights[t];
      if (product > best) {
        best = product;
        miningType = static_cast<MiningType>(t);
      }
    }
    strength = std::max(objectStrength, best);
  }
  double amount = std::max(strength, 1.0);
  if (entities.getEntity(weaponItem).get<Item>().broken) amount = 1.0;

  EvDamageEntity damage;
  damage.entity = target;
  damage.damager = attacker;
  damage.type = DamageType::Mining;
  damage.mType = miningType;
  damage.amount = static_cast<float>(amount);
  damage.dx = object.position.x > attackerEntity.position.x ? 1.0f : -1.0f;
  damage.dy = 0.0f;
  damage.pointOfImpact = {x, y};
  damage.damageCause = static_cast<DamageCause>(kDamageCauseObject);
  damage.makeSound = false;
  stream(damage);
  RememberHit(health, attacker, tick);

  if (health.health >= amount) {
    PlayHit(weaponMaterial, weaponType, ObjectSoundMaterial(record), object.position, 1.0f);
  }
  if (info == nullptr) return true;
  if (amount > 0.0) PostEffects(*this, info->onHitSuccess, target, weaponItem, InvalidID, {0.0, 0.0});
  PostEffects(*this, info->onHit, target, weaponItem, InvalidID, {0.0, 0.0});
  if (IsMelee(info)) {
    const MiningType own = info->melee.miningType;
    PostWear(*this, weaponItem, own == MiningType::Fine || own == MiningType::Net ? 0.125 : 0.0625);
  }
  return true;
}

bool CombatSystem::resolveMeleeHits(EntityID attacker, double x, double y, const HitList& hits, unsigned tick,
                                    EntityID weaponItem, double objectStrength, bool direct) {
  EntitySystem& entities = Entities();
  const ItemInfo* info = WeaponInfo(weaponItem);
  const bool melee = IsMelee(info);
  const Item& weapon = entities.getEntity(weaponItem).get<Item>();
  const auto tagged = [&](ItemTag tag) { return info != nullptr && info->hasTag(tag); };
  Entity& self = entities.getEntity(attacker);
  bool landed = false;  // the last fighter that came to the fumble test was not fumbled
  bool fighterStruck = false;

  for (std::size_t i = 0; i < hits.size(); ++i) {
    const PhysicsSystem::MeleeTestResult& hit = hits[i];
    Entity& target = entities.getEntity(hit.entity);
    if (!target.valid()) continue;
    const WorldObject& object = target.get<WorldObject>();
    const bool objectHit = target.has<WorldObject>() && (object.occupiesCell || object.isWallButCanBeAttacked);
    const bool firstOfSeveral = i == 0 && hits.size() > 1 && objectHit;
    const bool lockedTarget = target.id == mMeleeTargetId;

    if (!direct && attacker != mPlayerId && target.id != mPlayerId && !firstOfSeveral) continue;
    if (attacker == mPlayerId && objectHit && lockedTarget) {
      // The locked object was struck on its own already.
      if (firstOfSeveral) break;
      continue;
    }
    if (!firstOfSeveral) {
      if (objectHit && (!object.passivelyAttacked || lockedTarget)) continue;
      if (target.has<WorldObject>() && object.mNoMelee) continue;
    }
    if (objectHit) {
      hitWorldObject(attacker, target.id, tick, weaponItem, objectStrength, x, y);
      // A swing that meets an object first strikes only that object.
      if (firstOfSeveral) break;
      continue;
    }

    // ---- fighters ----
    if (!lockedTarget && (target.get<Humanoid>().trades || target.get<AIControl>().mNoMeleeTarget)) continue;
    const bool recovering = target.has<Mob>() && target.get<Mob>().mHitTimer > 0.0f;
    if (!target.has<Health>()) continue;
    Health& health = target.get<Health>();
    if (InRecentHits(health, attacker, tick)) continue;
    // Remembered before the fumble test: a fumbled swing has used up its tick.
    RememberHit(health, attacker, tick);

    const Mob& attackerMob = self.get<Mob>();
    bool fumbled = weapon.broken && RandUnit() < 0.33;
    if (!fumbled && attackerMob.mCursed) fumbled = RandUnit() < 0.1;
    if (!fumbled && tagged(ItemTag::Clumsy)) fumbled = RandUnit() < 0.33;
    landed = !fumbled;
    if (fumbled) {
      if (self.has<PlayerControl>() && gCore->inGameGui != nullptr) {
        if (attackerMob.mCursed) {
          gCore->inGameGui->addMessage("Fumbled!");
        } else if (tagged(ItemTag::Clumsy)) {
          gCore->inGameGui->addMessage("Clumsy!");
        }
      }
      continue;
    }

    const Mob& targetMob = target.get<Mob>();
    static const ResourceID kSnail = GetResourceID("mob/snail");
    static const ResourceID kDustMoth = GetResourceID("mob/moth_dust");
    if ((targetMob.info == kSnail || targetMob.info == kDustMoth) && melee &&
        info->melee.miningLevel[static_cast<int>(MiningType::Net)] > 0) {
      EvKillEntity caught;
      caught.entity = target.id;
      caught.killer = attacker;
      caught.item = weaponItem;
      stream(caught);
      continue;
    }

    const FighterDefence guard = DefenceAgainst(target, self.position.x);
    const double* defence = guard.value;
    const bool shielded = guard.shielded;
    const bool armourHit = guard.armourHit;
    const int armourSoundMaterial = guard.armourSoundMaterial;

    // Damage: the best of the base and each type's blow.
    const BlowAttack blowAttack = MeleeBlowAttack(attackerMob, weaponItem);
    DamageType bestType = DamageType::Bash;
    double value = BlowDamage(blowAttack, defence, bestType);

    if (attackerMob.mCursed) {
      if (tagged(ItemTag::Bone)) {
        value *= 1.5;
      } else if (RandUnit() < 0.5) {
        value /= 1.5;
      }
    }
    if (targetMob.mCursed && RandUnit() < 0.5) value *= 1.5;
    if (targetMob.variant == kGiantVariant) value *= 0.8;
    const int targetBody = target.get<Humanoid>().hurtVoice;
    if (tagged(ItemTag::Silver) && (targetBody == kBoneBody || targetBody == kZombieBody)) value *= 2.0;
    if (tagged(ItemTag::WaterAttuned)) value *= self.get<WorldObject>().inFluid ? 2.0 : 0.5;
    if (attackerMob.type == kPlayerMobType) {
      if (attackerMob.mProtected) value *= 1.15;
      if (self.get<Effectable>().frenzied) value *= 2.0;
    }
    bool critical = RandUnit() < 0.0025;
    if (tagged(ItemTag::Critical)) critical = RandUnit() < 0.9;
    if (critical) value *= 5.0;

    const Vec towards = BodyCentre(target) - BodyCentre(self);
    if (!object.occupiesCell) {
      fighterStruck = true;
      if (std::min(static_cast<double>(health.health), value) > 2.0) {
        const Vec back = Normalised(towards);
        EvRecoilEntity recoil;
        recoil.entity = attacker;
        recoil.dx = static_cast<float>(-back.x);
        recoil.dy = static_cast<float>(-back.y);
        recoil.strength = 1.0f;
        stream(recoil);
      }
    }

    const Humanoid& humanoid = target.get<Humanoid>();
    if (!recovering && shielded) {
      EvEntityTriggerShieldState shield;
      shield.entity = target.id;
      stream(shield);
      const EntityID shieldItem = ItemInSlot(target.id, humanoid.wornSlot[kShieldWear]);
      if (shieldItem != InvalidID) PostWear(*this, shieldItem, WearAmount(value));
    }

    const WeaponSoundMaterial weaponMaterial = SoundMaterialOf(info);
    const WeaponSoundType weaponType = SoundTypeOf(info);
    const TargetSoundMaterial targetMaterial = FighterSoundMaterial(target, armourSoundMaterial, armourHit);

    if (recovering) {
      PlayHit(weaponMaterial, weaponType, targetMaterial, target.position, 0.33f);
      AddToDamageIndicator(target.id, 0.1, true);
    } else if (value <= 0.0) {
      PlayFailedHit(weaponMaterial, weaponType, targetMaterial, target.position);
      AddToDamageIndicator(target.id, 0.1, true);
    } else {
      if (target.has<Humanoid>()) {
        for (int wear : {kArmourWear, kHatWear}) {
          const int slot = humanoid.wornSlot[wear];
          const EntityID item = slot >= 0 ? ItemInSlot(target.id, slot) : InvalidID;
          if (item != InvalidID) PostWear(*this, item, WearAmount(value));
        }
      }
      EvDamageEntity damage;
      damage.entity = target.id;
      damage.damager = attacker;
      damage.item = weaponItem;
      damage.type = bestType;
      damage.amount = static_cast<float>(value);
      damage.lethal = true;
      damage.dx = target.position.x >= x ? 1.0f : -1.0f;
      damage.dy = 0.0f;
      damage.pointOfImpact = {hit.x, hit.y};
      damage.damageCause = static_cast<DamageCause>(kDamageCauseMelee);
      damage.makeSound = false;
      stream(damage);

      if (info != nullptr) PostEffects(*this, info->onHitSuccess, target.id, weaponItem, InvalidID, towards);
      if (info == nullptr || !HasKnockback(info->onHitSuccess)) {
        double knockback = 0.5;
        if (target.has<Humanoid>()) {
          knockback = value < 1.0 ? 1.0 : value > 4.0 ? 3.0 : 1.5;
        } else if (targetMob.info != ResourceID()) {
          const MobInfo* mobInfo = MOB_INFO(targetMob.info);
          if (mobInfo != nullptr && (mobInfo->size == MobSize::Tiny || mobInfo->size == MobSize::Small)) knockback = 0;
        }
        if (knockback > 0.0) {
          EvApplyStatusEffect push;
          push.notify = false;
          push.target = target.id;
          push.owner = InvalidID;
          push.effect.type = StatusEffectType::Knockback;
          push.effect.value = 2.0 * knockback;
          push.effect.knockbackDirection = Normalised(towards);
          stream(push);
        }
      }
      if (melee) {
        struct AspectStatus {
          ItemAspect aspect;
          StatusEffectType type;
        };
        static constexpr AspectStatus kAspects[] = {{ItemAspect::Sharp, StatusEffectType::Bleed},
                                                    {ItemAspect::Fire, StatusEffectType::Ignite},
                                                    {ItemAspect::Ice, StatusEffectType::Freeze},
                                                    {ItemAspect::Poisonous, StatusEffectType::Poison}};
        for (const AspectStatus& a : kAspects) {
          if (!weapon.hasAspect(a.aspect)) continue;
          const double draw = RandUnit();
          const bool takes = a.aspect == ItemAspect::Ice ? draw <= 0.5 : draw < 0.5;
          if (takes) PostStatus(*this, target.id, attacker, a.type, 10.0, 0.2, true);
        }
      }
      if (self.get<Humanoid>().hurtVoice == kZombieBody) {
        if (RandUnit() < 0.4 && !HasNamedStatus(target, StatusEffectType::Bleed, "scratched")) {
          PostStatus(*this, target.id, attacker, StatusEffectType::Bleed, 10.0, 0.2, true, "scratched");
        }
        if (RandUnit() < 0.4 && !HasNamedStatus(target, StatusEffectType::MoveSpeed, "grabbed")) {
          PostStatus(*this, target.id, attacker, StatusEffectType::MoveSpeed, 4.0, -0.75, true, "grabbed");
          PostStatus(*this, target.id, attacker, StatusEffectType::JumpHeight, 4.0, -0.5, false, "grabbed");
        }
      }
      if (target.has<Mob>()) target.get<Mob>().mHitTimer = 0.5f;
      PlayHit(weaponMaterial, weaponType, targetMaterial, target.position, 1.0f);
    }

    if (!recovering && info != nullptr) {
      PostEffects(*this, info->onHit, target.id, weaponItem, InvalidID, towards);
      if (melee) {
        const MiningType own = info->melee.miningType;
        double wear = own == MiningType::Fine || own == MiningType::Net || own == MiningType::Harvest ? 1.0 : 0.5;
        if (shielded) wear *= 2.0;
        PostWear(*this, weaponItem, wear / 12.0);
      }
    }

    if (target.has<Humanoid>()) {
      const EntityID hat = ItemInSlot(target.id, humanoid.wornSlot[kHatWear]);
      if (const ItemInfo* hatInfo = WornInfo(hat, ItemType::WearableHat)) {
        PostEffects(*this, hatInfo->onDefend, attacker, target.id, InvalidID, -towards);
      }
      const EntityID armour = ItemInSlot(target.id, humanoid.wornSlot[kArmourWear]);
      if (const ItemInfo* armourInfo = WornInfo(armour, ItemType::WearableArmour)) {
        PostEffects(*this, armourInfo->onDefend, attacker, target.id, InvalidID, -towards);
      }
    }
  }

  if (fighterStruck) PostMeleeFeel(*this);
  return landed;
}

}  // namespace tq
