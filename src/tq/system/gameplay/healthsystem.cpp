// The health system: damage requests reduced by armour and resistances, the
// hits themselves and everything a hit sets off, and the hurt timers.

#include "tq/system/gameplay/healthsystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "tq/common/random/crandom.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/names/dialogue.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/speechanchor.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

using Vec = sf::Vector2<double>;

constexpr int kSkeletonBody = 1;
constexpr int kWerewolfBody = 4;
constexpr int kCastleFolk = 9;  // npcKind of the humanoids who stand together
constexpr int kDrowning = 8;    // damage cause

// Pain lines, a villager's and a castle guard's shout when provoked.
constexpr DialogueType kPainLine = 15;
constexpr DialogueType kVillagerShout = 16;
constexpr DialogueType kCastleShout = 17;

int Cause(DamageCause cause) { return static_cast<int>(cause); }

bool IsElemental(DamageType type) {
  return type == DamageType::Fire || type == DamageType::Cold || type == DamageType::Poison ||
         type == DamageType::Void || type == DamageType::Rust;
}

// Melee and thrown blows (causes 1 and 3) meet the shield as well.
bool MeetsShield(DamageCause cause) { return Cause(cause) == 1 || Cause(cause) == 3; }

double Distance(const Vec& a, const Vec& b) { return std::hypot(a.x - b.x, a.y - b.y); }

template <class Record>
void Post(EventStreamer& streamer, const Record& record) {
  streamer.stream(record, 0);
}

void Flinch(Entity& entity) {
  if (gCore->humanoidController != nullptr) gCore->humanoidController->stretch(entity.id, 1.0f);
}

TargetSoundMaterial HitMaterial(Entity& entity) {
  if (entity.has<Mob>()) {
    const ResourceID id = entity.get<Mob>().info;
    const MobInfo* info = id != ResourceID() ? MOB_INFO(id) : nullptr;
    return info != nullptr ? info->sfxMaterial : TargetSoundMaterial::Flesh;
  }
  if (entity.has<WorldObject>()) {
    const WorldObject& object = entity.get<WorldObject>();
    const WOInfo* info = object.info != nullptr ? object.info : FindWOInfo(object.type);
    return info != nullptr ? info->sfxMaterial : TargetSoundMaterial::Generic;
  }
  return TargetSoundMaterial::Generic;
}

WeaponSoundType HitStroke(DamageType type) {
  switch (type) {
    case DamageType::Bash: return WeaponSoundType::Bash;
    case DamageType::Slash: return WeaponSoundType::Slash;
    case DamageType::Poke: return WeaponSoundType::Poke;
    default: return WeaponSoundType::Generic;
  }
}

// The amount left after the victim's resistance, armour and shield; absorbed
// when the protection swallows a small hit whole.
float ReducedAmount(Entity& entity, const EvTryDamageEntity& event, bool& absorbed) {
  absorbed = false;
  float a = event.amount;
  if (!entity.has<Mob>()) return a;
  const bool humanoid = entity.has<Humanoid>();
  const int type = static_cast<int>(event.type);
  int soundMaterial = 0;
  if (IsElemental(event.type)) {
    const double r = entity.get<Mob>().effectResistance[type];
    if (r != 0.0) a = static_cast<float>(a - a * r);
    if (humanoid) {
      const Humanoid& body = entity.get<Humanoid>();
      a = static_cast<float>(a - a * GetWornArmourDefence(body, event.type, soundMaterial));
      if (MeetsShield(event.damageCause)) {
        a = static_cast<float>(a - a * GetShieldDefence(body, event.type, soundMaterial));
      }
    }
    return a;
  }
  if (!humanoid) return a;
  const Humanoid& body = entity.get<Humanoid>();
  double protection = GetWornArmourDefence(body, event.type, soundMaterial);
  if (MeetsShield(event.damageCause)) protection += GetShieldDefence(body, event.type, soundMaterial);
  if (protection >= 4.0) {
    a *= 0.25f;
    absorbed = a < 0.5f;
  } else if (protection >= 2.0) {
    a *= 0.5f;
    absorbed = a < 0.5f;
  } else if (protection >= 1.0) {
    a *= 0.75f;
  }
  return a;
}

// ---- a hit's consequences ----

bool IsPlayer(Entity& entity) { return entity.valid() && entity.has<PlayerControl>(); }

bool IsSilverHit(EntityID itemId) {
  Entity& item = GetEntity(itemId);
  if (!item.valid() || !item.has<Item>()) return false;
  const ItemInfo* info = FindItemInfo(item.get<Item>().itemInfoId);
  return info != nullptr && info->hasTag(ItemTag::Silver);
}

// The health bar: an indicator already on the victim grows, else a new one
// (with a bar over creatures other than the player, when the player wants
// them).
void ShowHealthBar(Entity& victim, float amount, bool player) {
  RenderSystem* render = gCore->renderSystem;
  if (render == nullptr) return;
  const bool bar = !player && victim.has<Mob>() && gCore->settings != nullptr &&
                   gCore->settings->get<bool>("gameplay.show_enemy_healthbars", true);
  render->addToDamageIndicator(victim.id, amount, true, bar);
}

// Halfway between the body's centre and the point of impact, a little
// scattered.
void ShowHitParticles(Entity& victim, const Vec& pointOfImpact) {
  if (!gCore->graphicsSettings.enableParticles) return;
  const sf::Rect<double> bounds = GetPhysicsBounds(victim.get<Physics>());
  const Vec centre(bounds.left + bounds.width / 2.0, bounds.top - bounds.height / 2.0);
  Vec at = (centre + pointOfImpact) * 0.5;
  at.y += RandUnit() - 0.5;
  at.x += RandUnit() - 0.5;
  SpawnHitFlash(at);
}

void SayLine(EntityID entity, DialogueType kind, const Vec& offset) {
  if (gCore->renderer == nullptr) return;
  gCore->renderer->addReactionText(GenerateRandomDialogue(kind).text, offset.x, offset.y, entity);
}

// A pain line now and then, else the damage number.
void ShowHitText(Entity& victim, float amount, bool spared) {
  const Vec base = GetSpeechAnchor(victim.id);
  const double dx = RandUnit() * 0.5 - 0.25;
  const double dy = RandUnit() * 0.25;
  const Vec anchor(base.x + dx, base.y + dy);
  const bool big = amount > 1.0f && RandUnit() < 0.03;
  const bool pain = RandUnit() < 0.005;
  const bool rare = RandUnit() < 0.001;
  const bool humanoid = victim.has<Humanoid>();
  const Vec lineAt(anchor.x, anchor.y + 0.6);
  if ((humanoid && (big || pain)) || (!humanoid && rare)) {
    // The undead and beasts do not speak, and show no number for this hit.
    const int body = humanoid ? victim.get<Humanoid>().hurtVoice : 0;
    if (!(humanoid && body >= 1 && body <= 4)) SayLine(victim.id, kPainLine, lineAt);
    return;
  }
  if (spared && humanoid) {
    if (RandUnit() < 0.125) SayLine(victim.id, kPainLine, lineAt);
    return;
  }
  const bool numbers = victim.has<Mob>() || (gCore->settings != nullptr && gCore->settings->get<bool>(
                                                                                "enable_damage_info", false));
  if (numbers && gCore->renderer != nullptr) gCore->renderer->addDamageNumber(amount, victim.id, anchor.x, anchor.y);
}

// The head flies off as a skull item.
void ThrowHead(EventStreamer& streamer, Entity& victim) {
  const int head = GetCompositePartIndex(victim.id, "head");
  SetCompositePartShown(victim.id, head, false);
  const Vec fallback(victim.position.x, victim.position.y + 3.0);
  const Vec at = GetCompositePartPoint(victim.id, head, -1, fallback);
  static const std::array<float, 3> kSideways = {-3.0f, 0.0f, 3.0f};
  EvSpawnItemOther skull;
  skull.itemInfoID = GetResourceID("item/skull");
  skull.count = 1;
  skull.x = at.x;
  skull.y = at.y;
  skull.vx = kSideways[static_cast<std::size_t>(CRand() % 3)];
  skull.vy = static_cast<float>(RandUnit() * 2.0 + 3.0);
  Post(streamer, skull);
}

void Kill(EventStreamer& streamer, const EvDamageEntity& event) {
  EvKillEntity kill;
  kill.entity = event.entity;
  kill.killer = event.damager;
  kill.item = event.item;
  Post(streamer, kill);
}

void GiveNewItem(EventStreamer& streamer, EntityID member, const char* name, bool wield, bool wear) {
  EntityID item = InvalidID;
  CreateItem(item, GetResourceID(name));
  if (item == InvalidID) return;
  EvGiveItem give;
  give.entity = member;
  give.itemId = item;
  give.wield = wield;
  give.wear = wear;
  if (wear) give.part = Wearable::Shield;
  Post(streamer, give);
}

// The victim and the humanoids who take its side stop being friendly, shout
// and arm themselves.
void TurnHostile(EventStreamer& streamer, Entity& victim) {
  const int victimKind = victim.get<Mob>().npcKind;
  std::vector<EntityID> group{victim.id};
  for (Humanoid& humanoid : gCore->entitySystem->getComponentArray<Humanoid>()) {
    Entity& other = GetEntity(humanoid.entityId);
    if (other.id == victim.id || !other.valid()) continue;
    const double distance = Distance(other.position, victim.position);
    const bool taken = other.get<Mob>().npcKind == kCastleFolk
                           ? victimKind == kCastleFolk || distance < 16.0
                           : humanoid.isVillager && distance < 10.0 && RandUnit() < 0.75;
    if (taken) group.push_back(other.id);
  }
  static const std::array<const char*, 4> kWeapons = {"item/sword", "item/paddlesword", "item/hatchet", "item/dagger"};
  for (EntityID id : group) {
    Entity& member = GetEntity(id);
    if (!member.valid()) continue;
    member.get<Humanoid>().isVillager = false;
    if (member.has<AIControl>() && member.get<AIControl>().friendly) {
      member.get<AIControl>().friendly = false;
      member.get<AIControl>().hostile = true;
    }
    if (member.has<Interactive>()) {
      Entity& bubble = GetEntity(member.get<Interactive>().linked);
      if (bubble.valid() && bubble.has<Renderable>() && bubble.get<Renderable>().enabled) bubble.disable<Renderable>();
      if (member.get<Interactive>().enabled) member.disable<Interactive>();
    }
    const bool castle = member.get<Mob>().npcKind == kCastleFolk;
    if (RandUnit() < 0.66) {
      const double height = member.has<Renderable>() ? member.get<Renderable>().glowRect[3] + 0.65 : 0.0;
      SayLine(id, castle ? kCastleShout : kVillagerShout, Vec(0.0, height));
    }
    if (castle || !member.has<Inventory>()) continue;
    if (RandUnit() < 0.75) {
      GiveNewItem(streamer, id, kWeapons[static_cast<std::size_t>(CRand() % 4)], true, false);
      if (RandUnit() < 0.75) GiveNewItem(streamer, id, "item/shield_wooden", false, true);
    }
  }
}

// Every frenzy potion the player carries charges from the player's blows.
void ChargeFrenzyPotions(EventStreamer& streamer, Entity& player, float amount) {
  if (!player.has<Inventory>()) return;
  static const ResourceID kFrenzy = GetResourceID("item/potion_frenzy");
  const Inventory& inventory = player.get<Inventory>();
  for (int i = 0; i < inventory.size; ++i) {
    Entity& itemEntity = GetEntity(inventory.slots[i].item);
    if (!itemEntity.valid() || !itemEntity.has<Item>()) continue;
    Item& item = itemEntity.get<Item>();
    if (item.itemBaseType != 1 || item.itemInfoId != kFrenzy) continue;
    const double cap = item.maxEnergy * (item.hasAspect(ItemAspect::Energised) ? 2.0 : 1.0);
    if (!(item.energy < cap)) continue;
    item.energy = std::min(item.energy + amount * 0.1, cap);
    if (gui::InGameGUI* hud = gCore->inGameGui) {
      if (i < inventory.hotbarSize) hud->flashHotbarSlot(i);
      if (i == inventory.quickbarSlot) hud->flashQuickSlot();
    }
    EvInventoryChanged changed;
    changed.entity = player.id;
    changed.itemIndex = i;
    Post(streamer, changed);
  }
}

void PlayHurtSound(Entity& victim, bool player, DamageCause cause) {
  SoundManager* sound = gCore->soundManager;
  if (sound == nullptr) return;
  const double x = victim.position.x;
  const double y = victim.position.y;
  if (Cause(cause) == kDrowning && (player || victim.has<Humanoid>())) {
    if (player) {
      sound->playSound(SFX_DROWN, x, y, 1.0f, 1.4f);
    } else {
      sound->playSound(SFX_DROWN, x, y, 0.7f, 1.0f);
    }
    sound->playSound(SFX_SQUISH_LITTLE, x, y, 0.2f, 1.0f);
    return;
  }
  sound->playSound(SFX_SQUISH_LITTLE, x, y, 0.5f, 1.0f);
}

}  // namespace

HealthSystem::~HealthSystem() = default;

bool HealthSystem::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<Health>(); }

void HealthSystem::onComponentEnabled(Entity&, ComponentID) {}

void HealthSystem::update(int phase, double dt) {
  if (phase != 2 || mPaused || gCore == nullptr || gCore->entitySystem == nullptr) return;
  const int step = static_cast<int>(dt * 1000.0);
  for (Health& health : gCore->entitySystem->getComponentArray<Health>()) {
    if (health.sinceHit < 30.0f) health.sinceHit = std::min(static_cast<float>(health.sinceHit + dt), 30.0f);
    if (health.hurtTimer > 0) {
      health.hurtTimer = std::max(health.hurtTimer - step, 0);
      if (health.hurtTimer == 0) {
        EvEntityRecovered recovered;
        recovered.entity = health.entityId;
        Post(*this, recovered);
      }
    }
    if (health.hitTimer > 0) health.hitTimer = std::max(health.hitTimer - step, 0);
  }
}

void HealthSystem::onEvent(EventType kind, void* record) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  if (kind == EV_TRY_DAMAGE_ENTITY) onTryDamage(*static_cast<const EvTryDamageEntity*>(record));
  if (kind == EV_DAMAGE_ENTITY) onDamage(*static_cast<const EvDamageEntity*>(record));
}

void HealthSystem::onTryDamage(const EvTryDamageEntity& event) {
  Entity& entity = GetEntity(event.entity);
  if (!entity.valid() || !entity.has<Health>()) return;
  bool absorbed = false;
  const float a = ReducedAmount(entity, event, absorbed);
  if (a <= 0.0f || absorbed) {
    if (entity.has<Humanoid>()) Flinch(entity);
    if (entity.has<Animal>() && gCore->animalController != nullptr) gCore->animalController->startJump(entity);
    return;
  }

  EvDamageEntity damage;
  damage.entity = event.entity;
  damage.damager = event.damager;
  damage.item = event.item;
  damage.type = event.type;
  damage.mType = event.mType;
  damage.amount = a;
  damage.lethal = event.lethal;
  damage.dx = event.dx;
  damage.dy = event.dy;
  damage.pointOfImpact = event.pointOfImpact;
  damage.damageCause = event.damageCause;
  damage.makeSound = false;
  Post(*this, damage);

  if (gCore->soundManager != nullptr) {
    gCore->soundManager->playMiningSound(WeaponSoundMaterial::Generic, HitStroke(event.type), HitMaterial(entity),
                                         entity.position.x, entity.position.y, 1.0f);
  }

  if (!event.triggerEffectOnSuccess) return;
  // The status follows the blow as dealt, before armour and resistance.
  const bool poison = event.type == DamageType::Poison;
  if (!poison && !(event.type == DamageType::Fire && RandUnit() < 0.1)) return;
  EvApplyStatusEffect status;
  status.notify = true;
  status.target = event.entity;
  status.owner = event.damager;
  status.effect.type = poison ? StatusEffectType::Poison : StatusEffectType::Ignite;
  status.effect.durationType = EffectDuration::Temporary;
  status.effect.duration = 5.0;
  status.effect.value = event.amount / 5.0;
  Post(*this, status);
}

void HealthSystem::onDamage(const EvDamageEntity& event) {
  Entity& victim = GetEntity(event.entity);
  if (!victim.valid() || !victim.has<Health>() || !(victim.has<Mob>() || victim.has<WorldObject>())) return;
  if (victim.has<Humanoid>() && victim.get<Humanoid>().damageImmune) return;

  const bool player = IsPlayer(victim);
  Entity& damager = GetEntity(event.damager);
  const bool byPlayer = IsPlayer(damager);
  float amount = event.amount;
  if (player) amount *= victim.get<Mob>().mProtected ? kProtectedPlayerDamageTaken : kPlayerDamageTaken;

  Health& health = victim.get<Health>();
  const float oldHealth = health.health;
  health.health -= amount;
  bool spared = false;
  if (!event.lethal && health.health <= 0.0f) {
    health.health = std::max(health.health, std::min(oldHealth, 1.0f));
    spared = true;
  }
  health.hurtTimer = std::max(health.hurtTimer, Cause(event.damageCause) == 4 ? 100 : 300);
  if (player && mPlayerInvulnerable && health.health <= 0.0f) health.health = 1.0f;
  const bool dead = health.health <= 0.0f;

  if (!dead && amount > 0.0f) {
    health.sinceHit = 0.0f;
    static const std::unordered_set<int, IntHash> kRecoveringCauses = {1, 2, 3, 4};
    if (player && kRecoveringCauses.contains(Cause(event.damageCause))) {
      EvApplyStatusEffect recovering;
      recovering.notify = false;
      recovering.target = victim.id;
      recovering.owner = InvalidID;
      recovering.effect.type = StatusEffectType::Recovering;
      recovering.effect.durationType = EffectDuration::Temporary;
      recovering.effect.duration = 3.0;
      recovering.effect.visible = false;
      Post(*this, recovering);
    }
  }

  // A werewolf heals on biting the player.
  if (player && amount > 0.0f && damager.valid() && damager.has<Health>() && damager.has<Humanoid>() &&
      damager.get<Humanoid>().hurtVoice == kWerewolfBody &&
      damager.get<Health>().health < damager.get<Health>().maxHealth) {
    EvApplyStatusEffect heal;
    heal.notify = true;
    heal.target = damager.id;
    heal.owner = InvalidID;
    heal.effect.type = StatusEffectType::Heal;
    heal.effect.altName = "heal";
    heal.effect.durationType = EffectDuration::OneShot;
    heal.effect.value = amount > 2.0f ? 3.0 : 1.0;
    Post(*this, heal);
  }

  if (byPlayer && !player && victim.has<Mob>() && Distance(damager.position, victim.position) < 5.0) {
    ChargeFrenzyPotions(*this, damager, amount);
  }

  if (victim.has<Renderable>()) {
    ShowHealthBar(victim, amount, player);
    ShowHitParticles(victim, event.pointOfImpact);
    ShowHitText(victim, amount, spared);
  }

  if (dead) {
    const bool skeleton = victim.has<Humanoid>() && victim.get<Humanoid>().hurtVoice == kSkeletonBody;
    const bool silver = skeleton && IsSilverHit(event.item);
    if (skeleton && !silver && victim.get<Humanoid>().showHead) {
      // Only the head comes off; the body fights on at half strength.
      Humanoid& body = victim.get<Humanoid>();
      Flinch(victim);
      health.health = (health.maxHealth - health.maxHealthLoss) * 0.5f;
      if (body.wornSlot[static_cast<int>(Wearable::Helm)] != -1) {
        EvWearItem takeOff;
        takeOff.entity = victim.id;
        takeOff.itemId = InvalidID;
        takeOff.part = Wearable::Helm;
        Post(*this, takeOff);
      }
      body.showHead = false;
      ThrowHead(*this, victim);
    } else {
      Kill(*this, event);
      if (skeleton && silver && victim.get<Humanoid>().showHead) ThrowHead(*this, victim);
      static const ResourceID kSnowMenace = GetResourceID("mob/snow_menace");
      if (!skeleton && byPlayer && victim.has<Mob>() && victim.get<Mob>().info == kSnowMenace &&
          Cause(event.damageCause) == 3) {
        gCore->unlockAchievement(129);
      }
    }
  } else {
    const bool placedObject = victim.has<WorldObject>() && victim.get<WorldObject>().registered;
    if (event.makeSound && event.type != DamageType::Void && event.type != DamageType::Cold && !placedObject &&
        gCore->renderer != nullptr && gCore->renderer->isInView(WorldPosition(victim.position))) {
      PlayHurtSound(victim, player, event.damageCause);
    }
    if (victim.has<Humanoid>() && victim.get<Humanoid>().isVillager) {
      if (byPlayer) health.playerDamage += amount;
      const float m = health.maxHealth - health.maxHealthLoss;
      if (health.health < 0.25f * m || health.playerDamage > 0.25f * m) {
        TurnHostile(*this, victim);
      } else if (event.type == DamageType::Fire || Cause(event.damageCause) == 7 || health.health < 0.75f * m) {
        MakeAIFlee(victim.id);
      }
    }
  }

  if (player) {
    EvPlayerHealthUpdated updated;
    updated.oldHealth = oldHealth;
    updated.newHealth = health.health;
    Post(*this, updated);
    // The screen reacts to the health actually lost, after the player's factor.
    if (oldHealth - health.health >= 3.0f) {
      if (gCore->renderer != nullptr) gCore->renderer->mTimedScreenEffects.push_back({0, 0.0f, 0.5f, 0.5f});
      mLastPlayerDamage = event;
    } else if (dead) {
      // The hit that kills names the death, however small: drowning and
      // poison take a point at a time.
      mLastPlayerDamage = event;
    }
  }
}

}  // namespace tq
