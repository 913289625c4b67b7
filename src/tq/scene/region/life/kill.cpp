#include <algorithm>
#include <cstdint>
#include <string>

#include "tq/common/fourcc.h"
#include "tq/common/gametypes.h"
#include "tq/common/stringtools.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/breather.h"
#include "tq/component/bridge.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/gameseed.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/seedmodifiers.h"
#include "tq/gui/richstring.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/effect/rendereffectwodestroyindicator.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/life/drops.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kRemovalFrames = 3;
constexpr int kSoundSquish = 119;
constexpr int kSoundBones = 126;
// Mob sound kinds of the destroy sounds.
constexpr TargetSoundMaterial kMobSoundGeneric = TargetSoundMaterial::Flesh;
constexpr TargetSoundMaterial kMobSoundSkeleton = TargetSoundMaterial::Bone;
constexpr int kKingAchievement = 24;
constexpr int kQueenKingAchievement = 131;
constexpr int kBlindKillAchievement = 130;
constexpr int kGrotLegAchievement = 128;
constexpr int kSpiderQueenAchievement = 134;
constexpr int kDebrisOther = 6;
constexpr int kDebrisPlant = 4;
// How long the fading copy of a broken object lasts (seconds).
constexpr float kFadeTime = 0.15f;
// The interactive kinds a death looks at.
constexpr int kContainerKind = 4;
constexpr std::uint32_t kNoWield = static_cast<std::uint32_t>(-2);

EntitySystem& Entities() { return *gCore->entitySystem; }
void Remove(EntityID id) { Entities().removeEntity(id, kRemovalFrames); }
// A victim whose body this handler does not keep: it stops colliding at once
// rather than for the frames until its removal.
void RemoveVictim(EntityID id) {
  DisableEntityCollisions(id);
  Remove(id);
}
bool Live(EntityID id) { return id != InvalidID && Entities().has(id) && Entities().getEntity(id).valid(); }

// A creature whose death has been handled: the humanoid controller marks the
// body dead (or, keeping no corpse, lets it decay at once), and an animal's
// is marked for removal.
bool AlreadyDead(Entity& victim) {
  if (!victim.has<Mob>()) return false;
  if (victim.has<Humanoid>() && victim.get<Humanoid>().dead) return true;
  if (!victim.has<WorldObject>()) return false;
  const WorldObject& object = victim.get<WorldObject>();
  return object.decays || object.isCorpse;
}

void PostKill(EventStreamer& out, EntityID victim, bool instantly) {
  EvKillEntity kill;
  kill.entity = victim;
  kill.removeInstantly = instantly;
  out.stream(kill, 0);
}

// The item type that struck the blow: the item itself, else what the killer wields.
ResourceID WeaponInfo(const EvKillEntity& record) {
  if (Live(record.item)) {
    Entity& item = Entities().getEntity(record.item);
    if (item.has<Item>()) return item.get<Item>().itemInfoId;
  }
  if (!Live(record.killer)) return ResourceID();
  Entity& killer = Entities().getEntity(record.killer);
  if (!killer.has<Humanoid>() || !killer.has<Inventory>()) return ResourceID();
  const std::uint32_t held = killer.get<Humanoid>().heldSlot;
  if (held == kNoWield) return ResourceID();
  const EntityID wielded = GetInventorySlot(record.killer, static_cast<int>(held)).item;
  if (!Live(wielded) || !Entities().getEntity(wielded).has<Item>()) return ResourceID();
  return Entities().getEntity(wielded).get<Item>().itemInfoId;
}

void KillStatistics(RegionEventHost* host, Entity& victim, const EvKillEntity& record) {
  AddGameStatistic(GameStatistic::PlayerKills);
  bool second = false;
  if (victim.has<Humanoid>() && victim.get<Humanoid>().isVillager) {
    second = true;
  } else if (victim.has<AIControl>()) {
    const AIControl& ai = victim.get<AIControl>();
    second = ai.friendly || ai.halted;
  }
  if (second) AddGameStatistic(GameStatistic::SecondKills);

  if (victim.has<Humanoid>()) {
    const Humanoid& humanoid = victim.get<Humanoid>();
    const auto type = static_cast<HumanType>(humanoid.humanType);
    if (type == HumanType::IronKing || type == HumanType::JadeKing || type == HumanType::SilverKing) {
      if (humanoid.isMale) gCore->unlockAchievement(kQueenKingAchievement);
      gCore->unlockAchievement(kKingAchievement);
    }
    if (humanoid.hurtVoice == 0 && host != nullptr) {
      const EntityID player = host->eventState().mPlayerEntity;
      Entity& p = Entities().getEntity(player);
      if (Live(player) && p.has<Effectable>() && p.get<Effectable>().blind) {
        gCore->unlockAchievement(kBlindKillAchievement);
      }
    }
    return;
  }
  static const ResourceID kGrot = GetResourceID("mob/grot");
  static const ResourceID kGrotSewer = GetResourceID("mob/grot_sewer");
  static const ResourceID kGrotLeg = GetResourceID("item/grot_leg");
  static const ResourceID kGrotLegCooked = GetResourceID("item/grot_leg_cooked");
  static const ResourceID kSpiderQueen = GetResourceID("mob/spider_queen");
  const ResourceID mob = victim.get<Mob>().info;
  if (mob == kGrot || mob == kGrotSewer) {
    const ResourceID weapon = WeaponInfo(record);
    if (weapon == kGrotLeg || weapon == kGrotLegCooked) gCore->unlockAchievement(kGrotLegAchievement);
  }
  if (mob == kSpiderQueen) gCore->unlockAchievement(kSpiderQueenAchievement);
}

// Empties the slot and removes its item; false when it held nothing live.
bool DiscardSlotItem(EntityID owner, int index) {
  const EntityID item = GetInventorySlot(owner, index).item;
  if (!Live(item)) return false;
  Remove(item);
  ClearInventorySlot(owner, index);
  return true;
}

void DiscardUnreservedItems(EntityID owner, Inventory& inventory) {
  for (int i = 0; i < inventory.size; ++i) {
    if (!inventory.slots[i].reserved) DiscardSlotItem(owner, i);
  }
}

// A kept inventory still loses what is cursed or locked, and what was worn
// of it is taken off.
void DiscardCursedItems(EntityID owner, Entity& victim, Inventory& inventory) {
  for (int i = 0; i < inventory.size; ++i) {
    const EntityID item = inventory.slots[i].item;
    if (!Live(item)) continue;
    Entity& e = Entities().getEntity(item);
    if (!e.has<Item>() || !(e.get<Item>().cursed || e.get<Item>().locked)) continue;
    DiscardSlotItem(owner, i);
    if (!victim.has<Humanoid>()) continue;
    for (std::int32_t& worn : victim.get<Humanoid>().wornSlot) {
      if (worn == i) worn = -2;
    }
  }
}

// A copy of the broken object that flashes and shrinks away where it stood
// while its debris flies; it decays by itself.
void MakeFadingCopy(const DeathFacts& f) {
  Entity& victim = Entities().getEntity(f.victim);
  const EntityID copyId = CreateDebrisEntity(victim.get<SpriteDriver>().spriteMap, 0.1f, 0.1f);
  Entity& copy = Entities().getEntity(copyId);
  copy.name = victim.name;
  WorldObject& object = copy.get<WorldObject>();
  object.decays = true;
  object.decayTime = kFadeTime;
  Renderable& r = copy.get<Renderable>();
  if (victim.has<Renderable>()) {
    const Renderable& source = victim.get<Renderable>();
    std::copy(std::begin(source.paletteOverride), std::end(source.paletteOverride), std::begin(r.paletteOverride));
    std::copy(std::begin(source.palette), std::end(source.palette), std::begin(r.palette));
    r.scale = source.scale;
  }
  r.updatePaletteVectors();
  // Half a layer behind its own; the whole-number layer makes that one behind.
  r.depth = static_cast<std::int32_t>(r.depth - 0.5);
  copy.position = f.position;
  SetEntityPosition(copyId, f.position.x, f.position.y, true);
  SetEntityVelocity(copyId, 0.0, 0.0);
  RenderSystem* render = gCore->renderSystem;
  if (render != nullptr && !render->hasEffect(copyId, RenderEffectBase::kWODestroyIndicator)) {
    auto* fade = new RenderEffectWODestroyIndicator(kFadeTime, copyId);
    fade->mKind = RenderEffectBase::kWODestroyIndicator;
    render->addEffect(copyId, fade);
  }
  EnableInWorld(copyId);
}

// A world object falls apart: blood, debris over its box, then it goes.
void BreakUp(RegionEventHost* host, const EvKillEntity& record, const DeathFacts& f, bool inView, int debrisKind) {
  Entity& victim = Entities().getEntity(f.victim);
  const bool particles = gCore->graphicsSettings.enableParticles;
  if (!record.removeInstantly) {
    sf::Rect<double> box(-1.0, 1.0, 2.0, 2.0);
    if (victim.has<Physics>()) {
      box = GetPhysicsBounds(victim.get<Physics>());
      box.left -= victim.position.x;
      box.top -= victim.position.y;
    }
    if (inView && f.hasHealth && particles) {
      SpawnBloodPuff(f, static_cast<float>(4.0 + 4.0 * RandUnit()), 5, f.position.x + f.centre.x,
                     f.position.y + f.centre.y);
    }
    if (inView && particles && victim.has<SpriteDriver>()) MakeFadingCopy(f);
    const double x = f.position.x + box.left + box.width / 2.0;
    const double y = f.position.y + box.top - box.height / 2.0;
    const double area = box.width * box.height;
    int kind = debrisKind;
    int count = 1;
    if (area < 1.0) {
      kind = 0;
    } else {
      const int c = area < 3.5 ? 1 : (area < 8.0 ? 2 : 3);
      count = RandInt(c, c + 2);
    }
    if (host != nullptr && victim.has<SpriteDriver>()) {
      const SpriteDriver& driver = victim.get<SpriteDriver>();
      host->spawnDebris(kind, driver.spriteMap.colours.data(), static_cast<int>(driver.spriteMap.colours.size()), count,
                        false, x, y, static_cast<float>(box.width), static_cast<float>(box.height));
    } else if (host != nullptr) {
      host->spawnDebris(kind, nullptr, 0, count, false, x, y, static_cast<float>(box.width),
                        static_cast<float>(box.height));
    }
  }
  RemoveVictim(f.victim);
}

void DeathSound(Entity& victim, const DeathFacts& f) {
  SoundManager* sound = gCore->soundManager;
  if (sound == nullptr) return;
  const bool isObject = victim.has<WorldObject>();
  const WorldObject* object = isObject ? &victim.get<WorldObject>() : nullptr;
  const bool plant = object != nullptr && object->isPlant;
  const bool hasInfo = object != nullptr && object->type != ResourceID();
  if (plant) {
    const PlantInfo* info = GetPlantInfo(static_cast<int>(object->plantId));
    const int material = info != nullptr && info->type == PlantType::Mushroom ? 20 : 18;
    sound->playDestroySound(static_cast<TargetSoundMaterial>(material), f.position.x, f.position.y);
    return;
  }
  if (hasInfo) {
    // An unknown object is warned about and stays silent (the lookup's
    // stand-in info would play another object's sound).
    const WOInfo* info = FindWOInfo(object->type);
    if (info == nullptr) GetWOInfo(object->type);
    if (info != nullptr && info->sfxMaterial != TargetSoundMaterial::None) {
      sound->playDestroySound(info->sfxMaterial, f.position.x, f.position.y);
    }
    return;
  }
  if (victim.has<Humanoid>()) {
    if (victim.get<Humanoid>().hurtVoice == 1) {
      sound->playMobDestroySound(kMobSoundSkeleton, f.position.x, f.position.y);
      sound->playSound(kSoundBones, f.position.x, f.position.y, 1.0f);
    } else {
      sound->playMobDestroySound(kMobSoundGeneric, f.position.x, f.position.y);
    }
    return;
  }
  if (!victim.has<Mob>()) {
    sound->playDestroySound(TargetSoundMaterial::Generic, f.position.x, f.position.y);
    return;
  }
  const Mob& mob = victim.get<Mob>();
  if (mob.info == ResourceID()) {
    sound->playMobDestroySound(kMobSoundGeneric, f.position.x, f.position.y);
    return;
  }
  const MobInfo* info = mob.mobInfo != nullptr ? mob.mobInfo : MOB_INFO(mob.info);
  if (info != nullptr && info->destroySound != 0) {
    sound->playMobDestroySound(static_cast<TargetSoundMaterial>(info->destroySound), f.position.x, f.position.y);
  }
}

// The item entity's own stack flies out of it.
bool ThrowOwnItems(EventStreamer& out, Entity& victim, const DeathFacts& f) {
  if (!victim.has<Item>()) return false;
  const Item& item = victim.get<Item>();
  if (item.count < 1 || item.itemBaseType != static_cast<int>(ItemBaseType::Item)) return false;
  if (FindItemInfo(item.itemInfoId) == nullptr) return false;
  const double mid = victim.has<Physics>()
                         ? (victim.get<Physics>().hitQuad.left + victim.get<Physics>().hitQuad.right) / 2.0
                         : 0.0;
  for (int i = 0; i < item.count; ++i) {
    EvSpawnItemOther spawn;
    spawn.itemInfoID = item.itemInfoId;
    spawn.count = 1;
    spawn.x = f.position.x + mid;
    spawn.y = f.position.y;
    const double side = RandUnit() > 0.5 ? 1.0 : -1.0;
    spawn.vx = static_cast<float>(side * RandRange(3.0, 6.0));
    spawn.vy = static_cast<float>(RandRange(6.0, 10.0));
    out.stream(spawn, 0);
  }
  return true;
}

// A station or chest that nobody broke fell because the block under it
// went: the player is told, or it would simply be gone (or in their pack).
void AnnounceFallenObject(Entity& victim, const EvKillEntity& record) {
  if (record.killer != InvalidID || !victim.has<Interactive>() || !victim.has<Item>()) return;
  const auto kind = static_cast<InteractiveType>(victim.get<Interactive>().kind);
  if (kind != InteractiveType::Crafter && kind != InteractiveType::Chest) return;
  const ItemInfo* info = FindItemInfo(victim.get<Item>().itemInfoId);
  if (info == nullptr) return;
  gui::RichString notice;
  if (info->sprite != ResourceID()) notice.appendSpriteWithCount(info->spriteName, "icon", 1);
  notice.appendSpace();
  notice.appendText(TitleCase(info->name) + " lost its floor and fell.");
  gCore->notify(notice.toMarkup());
}

void NonPlayerDeath(EventStreamer& out, RegionEventHost* host, const EvKillEntity& record, DeathFacts& f,
                    bool inView) {
  Entity& victim = Entities().getEntity(f.victim);
  if (inView && !record.removeInstantly) DeathSound(victim, f);

  WorldObject* object = victim.has<WorldObject>() ? &victim.get<WorldObject>() : nullptr;
  const bool plant = object != nullptr && object->isPlant;
  const PlantInfo* plantInfo = plant ? GetPlantInfo(static_cast<int>(object->plantId)) : nullptr;
  if (plantInfo != nullptr && plantInfo->explodes) {
    EvSpawnExplosion explosion;
    explosion.entity = f.victim;
    explosion.damageType = static_cast<DamageType>(4);
    explosion.x = f.position.x;
    explosion.y = f.position.y;
    explosion.radius = 2.0;
    out.stream(explosion, 0);
  }

  if (victim.has<Mob>()) {
    ApplyCreatureDeathRules(out, f);
    return;
  }
  if (object == nullptr) {
    BreakUp(host, record, f, inView, kDebrisOther);
    return;
  }
  // Only what hangs on or stands against a block breaks; the rest is left
  // to the world-object system.
  if (!object->attached && !object->attachedToWall) return;

  static const FourCC kDie = FourCCOf("die_");
  SpriteSystem* sprites = gCore->spriteSystem;
  const bool dies = sprites != nullptr && victim.has<SpriteDriver>() && sprites->hasAnimation(f.victim, kDie);
  if (dies && !record.removeInstantly) {
    sprites->setAnimation(f.victim, kDie, false);
    sprites->playOnce(f.victim, true);
    sprites->setRemoveOnAnimationEnd(f.victim);
    if (victim.has<Physics>()) victim.disable<Physics>();
  } else {
    const WOInfo* info = object->type != ResourceID() ? FindWOInfo(object->type) : nullptr;
    const bool internal = info != nullptr && info->attachment == AttachmentType::Internal;
    if (!record.removeInstantly && !internal && victim.has<SpriteDriver>()) {
      BreakUp(host, record, f, inView, plant ? kDebrisPlant : kDebrisOther);
    } else {
      RemoveVictim(f.victim);
    }
  }
  if (!record.killAttachedItem) f.itemDropped = ThrowOwnItems(out, victim, f);
  if (f.itemDropped) AnnounceFallenObject(victim, record);
  ApplyWorldObjectDeathRules(out, f);
}

}  // namespace

template <>
void EventPump::handle<EvKillEntity>(EvKillEntity& record) {
  if (gCore == nullptr || gCore->entitySystem == nullptr || !Live(record.entity)) return;
  const EntityID id = record.entity;
  Entity& victim = Entities().getEntity(id);
  // A creature dies once. Its controller keeps the body of a humanoid as a
  // corpse until it decays; more blows at it, in the frame of the killing
  // blow or after, a fall or a fire, count and drop nothing and leave it
  // lying. A kill that asks for the body at once still takes it away.
  if (AlreadyDead(victim)) {
    if (record.removeInstantly) RemoveVictim(id);
    return;
  }
  const bool killerIsPlayer = IsScenePlayer(mHost, record.killer);
  const bool victimIsPlayer = IsScenePlayer(mHost, id);

  if (killerIsPlayer && !victimIsPlayer && victim.has<Mob>() && gCore->mobSpawner != nullptr) {
    gCore->mobSpawner->registerKill(id);
  }

  if (victim.has<WorldObject>()) {
    const WorldObject& object = victim.get<WorldObject>();
    if (object.decays || object.isCorpse) {
      Remove(id);
      return;
    }
  }

  if (victim.has<Mob>() && killerIsPlayer && Live(record.killer)) KillStatistics(mHost, victim, record);

  if (victim.has<Bridge>()) {
    const Bridge& bridge = victim.get<Bridge>();
    PostKill(mOwnStream, bridge.westPost, false);
    PostKill(mOwnStream, bridge.eastPost, false);
    for (const EntityID plank : bridge.planks) PostKill(mOwnStream, plank, false);
  }

  // A checkpoint's saved record goes with it.
  if (victim.has<Interactive>() && victim.get<Interactive>().kind == static_cast<int>(InteractiveType::Checkpoint)) {
    EraseCurrentRegionSavedItem(victim.get<Interactive>().checkpointId);
    SetGameRegionsChanged();
  }

  const bool removeNow = record.removeInstantly || (!victim.has<Animal>() && !victim.has<Humanoid>());
  if (gCore->renderSystem != nullptr && victim.has<Renderable>()) gCore->renderSystem->removeEffects(id);

  DeathFacts facts;
  facts.victim = id;
  facts.killer = record.killer;
  facts.item = record.item;
  facts.killerIsPlayer = killerIsPlayer;
  facts.removeInstantly = record.removeInstantly;
  facts.removeNow = removeNow;
  facts.hasHealth = victim.has<Health>();
  if (facts.hasHealth) {
    const Health& health = victim.get<Health>();
    facts.bloodColour = sf::Color(health.bloodColour);
    facts.gibBones = health.hasBones;
  }
  if (victim.has<Physics>()) {
    const Physics& physics = victim.get<Physics>();
    const PhysicsQuad& box = physics.hitQuad;
    facts.centre = {(box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0};
    facts.halfSize = {(box.right - box.left) / 2.0, (box.top - box.bottom) / 2.0};
    facts.velocity = {physics.velocity.x, physics.velocity.y};
  }
  if (victim.has<Breather>()) victim.remove<Breather>();

  const RegionEventState* state = mHost != nullptr ? &mHost->eventState() : nullptr;
  const bool keepInventory = state != nullptr && mHost->debugMode() && mHost->characterSwap();
  facts.position = victim.position;
  if (victim.has<Renderable>() && victim.get<Renderable>().useWorldPosition) {
    facts.position = victim.get<Renderable>().renderPosition;
  }
  const bool inView = gCore->renderer == nullptr || gCore->renderer->isInView(WorldPosition(facts.position));
  const bool particles = gCore->graphicsSettings.enableParticles;

  if (victimIsPlayer) {
    if (CurrentGameSeed().hasModifier(kStashesLostModifier)) mHost->destroyPlayerStashes(false);
    if (victim.has<Inventory>()) {
      Inventory& inventory = victim.get<Inventory>();
      if (keepInventory) {
        DiscardCursedItems(id, victim, inventory);
        if (state->mDeathFlag3) DiscardUnreservedItems(id, inventory);
      } else {
        mHost->buildDeathStash();
      }
      mHost->eventState().mSavedInventory.clear();
      mHost->savePlayerInventory(mHost->eventState().mSavedInventory);
      if (!gCore->graphicsSettings.betterPhysics) DiscardUnreservedItems(id, inventory);
    }
  } else if (victim.has<Inventory>()) {
    if (gCore->physicsSystem != nullptr) gCore->physicsSystem->resetBodyFilters(id);
    const bool spill = victim.has<Interactive>() && victim.get<Interactive>().kind == kContainerKind;
    Inventory& inventory = victim.get<Inventory>();
    const bool humanoid = victim.has<Humanoid>();
    for (int i = 0; i < inventory.size; ++i) {
      const EntityID item = inventory.slots[i].item;
      if (!Live(item)) continue;
      if (spill) {
        EvDropItems drop;
        drop.entity = id;
        drop.index = i;
        drop.count = Entities().getEntity(item).has<Item>()
                         ? static_cast<std::uint32_t>(Entities().getEntity(item).get<Item>().count)
                         : 1u;
        const double d = RandomElement({-1.0, 1.0});
        drop.x = facts.position.x + d * RandRange(0.5, 1.5);
        drop.y = facts.position.y + RandRange(1.0, 2.5);
        drop.vx = static_cast<float>(d * RandRange(3.0, 10.0) + facts.velocity.x);
        drop.vy = static_cast<float>(facts.velocity.y + RandRange(5.0, 30.0));
        post(drop);
        continue;
      }
      if (humanoid) {
        const Humanoid& h = victim.get<Humanoid>();
        const bool kept = (h.heldSlot != kNoWield && static_cast<int>(h.heldSlot) == i) || h.wornSlot[0] == i ||
                          h.wornSlot[1] == i || h.wornSlot[2] == i;
        if (kept) continue;
      }
      DiscardSlotItem(id, i);
    }
  }

  if (victim.has<Mob>()) {
    // Copied: posting may not touch the victim, but keep the loop independent of it.
    const auto carried = victim.get<Mob>().specialItems;
    for (const ResourceID item : carried) {
      EvSpawnItemOther spawn;
      spawn.itemInfoID = item;
      spawn.count = 1;
      spawn.x = victim.position.x;
      spawn.y = victim.position.y + 0.5;
      const double side = RandomElement({-1.0, 1.0});
      spawn.vx = static_cast<float>(side * (3.0 * RandUnit() + 3.0));
      spawn.vy = static_cast<float>(4.0 * RandUnit() + 6.0);
      post(spawn);
    }
  }

  if (victim.has<Effectable>()) {
    for (Status& status : victim.get<Effectable>().statuses) {
      for (const EntityID linked : status.linkedEntities) {
        if (!Live(linked)) continue;
        Entity& e = Entities().getEntity(linked);
        if (e.has<Mob>()) {
          PostKill(mOwnStream, linked, true);
        } else if (e.has<ParticleEmitter>()) {
          e.get<ParticleEmitter>().stopped = true;
        } else {
          Remove(linked);
        }
      }
      status.linkedEntities.clear();
      status.active = false;
      if (status.effect.type == StatusEffectType::Ignite && victim.has<WorldObject>()) {
        victim.get<WorldObject>().burning = false;
      }
    }
  }

  if (victim.has<Renderable>()) {
    for (const EntityID child : victim.get<Renderable>().children) {
      if (Live(child) && Entities().getEntity(child).has<ParticleEmitter>()) {
        Entities().getEntity(child).get<ParticleEmitter>().stopped = true;
      }
    }
  }

  if (victimIsPlayer) {
    const bool effects = !keepInventory && !record.removeInstantly;
    if (effects && gCore->soundManager != nullptr) {
      gCore->soundManager->playSound(kSoundSquish, facts.position.x, facts.position.y, 1.0f);
    }
    if (gCore->soundManager != nullptr) gCore->soundManager->resetUnderwater();
    mHost->reportDeathDamage();
    if (effects && particles) {
      int n = RandInt(2, 4);
      if (gCore->graphicsSettings.graphicsLevel == 0) n = 1;
      if (gCore->graphicsSettings.graphicsLevel == 2) n *= 2;
      SpawnBloodPuff(facts, 5.0f, 2 * n, facts.position.x + facts.centre.x, facts.position.y + facts.centre.y);
      PostGibShower(mOwnStream, facts, n, facts.halfSize * 0.25);
    }
  } else {
    NonPlayerDeath(mOwnStream, mHost, record, facts, inView);
  }
  broadcastEvent(record);
}

}  // namespace tq
