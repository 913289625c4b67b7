// The attack events that need the scene: the start and end of a melee attack,
// hit freeze, camera shake, recoil, and every ranged item: bows, crossbows and
// slings, guns, staffs and wands, the pistol and the four special items.

#include <chrono>
#include <cmath>
#include <optional>

#include "tq/common/angles.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/projectile.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/projectiles.h"
#include "tq/physics/physicsoperations.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/gameplay/inventorysystem.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kSfxCrossbowFireSuccess = 92;
constexpr int kSfxCrossbowFireFail = 93;
constexpr int kSfxPistolFireSuccess = 97;
constexpr int kSfxPistolFireFail = 98;
constexpr int kSfxExplosionFire = 115;

// The spawn bank that the fish staff and frog wand draw on.
constexpr int kSummonBank = 5;
// The puff and the muzzle flash sit a third of a block along the shot.
constexpr double kMuzzleOffset = 0.33;
// The comet staff's blast sound plays at most this often.
constexpr double kCometSoundInterval = 0.5;
// The layer of the bubble gun's spray, that of the other bursts at a point.
constexpr int kShotSplashLayer = 300;

bool ParticlesOn() { return gCore != nullptr && gCore->graphicsSettings.enableParticles; }

void PlaySound(int sfx, double x, double y, float volume = 1.0f) {
  if (gCore != nullptr && gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, x, y, volume);
}

// One use of a ranged item, as the steps below need it.
struct Shot {
  RegionEventHost* host = nullptr;
  EventStreamer* stream = nullptr;
  EntityID user;
  int index = 0;
  EntityID itemId;
  Item* item = nullptr;
  const ItemInfo* info = nullptr;
  sf::Vector2<double> from;
  sf::Vector2<double> aim;
  sf::Vector2<double> d;  // unit direction of the shot, or zero
};

sf::Vector2<double> MuzzlePoint(const Shot& shot) { return shot.from + kMuzzleOffset * shot.d; }

// A failed or empty shot.
void Puff(const Shot& shot) {
  if (ParticlesOn()) SpawnPuff(MuzzlePoint(shot));
}

// The sparks of a shot that lets fish or frogs loose, in the colours of the
// poison bullet.
void MuzzleFlash(const Shot& shot) {
  if (ParticlesOn()) SpawnShotSparks(BulletType::Poison, MuzzlePoint(shot));
}

// Takes the item's cost off its energy; false when it was already empty.
// The player's slot is refreshed, and re-wielded once it runs dry.
bool SpendEnergy(Shot& shot) {
  if (!(shot.item->energy > 0.0)) return false;
  shot.item->energy = std::max(0.0, shot.item->energy - shot.info->ranged.energyPerProjectile);
  if (IsScenePlayer(shot.host, shot.user)) {
    if (shot.item->energy == 0.0) {
      EvWieldItem wield;
      wield.entity = shot.user;
      wield.itemIndex = shot.index;
      shot.stream->stream(wield, 0);
    }
    EvInventoryChanged changed;
    changed.entity = shot.user;
    changed.itemIndex = shot.index;
    shot.stream->stream(changed, 0);
  }
  return true;
}

void CountShot(const Shot& shot) {
  if (GetEntity(shot.user).has<PlayerControl>()) AddGameStatistic(GameStatistic::Shots);
}

bool SummonBankEmpty() {
  if (gCore == nullptr || gCore->mobSpawner == nullptr) return true;
  return !(gCore->mobSpawner->getBudget(static_cast<SpawnCategory>(kSummonBank)).capacity > 0.0f);
}

// A summoned creature leaves the muzzle at the given speed factor (varied
// by up to 40% once it is out), already tracked by the spawner like one it
// made itself.
void Summon(const Shot& shot, const char* mob, double speedFactor) {
  const double ox = RandRange(-0.1, 0.1);
  const double oy = RandRange(-0.1, 0.1);
  const sf::Vector2<double> at = shot.from + sf::Vector2<double>(ox, oy);
  const EntityID id = gCore->mobSpawner->spawnMob(GetResourceID(mob), at, {0.0, 0.0});
  if (id == InvalidID) return;
  Entity& spawned = GetEntity(id);
  if (spawned.has<Mob>()) {
    Mob& m = spawned.get<Mob>();
    m.spawnStateTime = 0.1f;
    m.spawnStateCount = 5;
  }
  gCore->mobSpawner->trackExistingMob(id);
  const double speed = (1.0 + 0.4 * RandUnit()) * speedFactor;
  SetEntityVelocity(id, shot.d.x * speed, shot.d.y * speed);
}

void FireFishStaff(Shot& shot) {
  if (!SpendEnergy(shot) || SummonBankEmpty()) {
    Puff(shot);
    return;
  }
  CountShot(shot);
  MuzzleFlash(shot);
  struct Fish {
    const char* mob;
    int weight;
    double speed;
  };
  static constexpr Fish kFish[] = {{"mob/fish_1", 2, 0.3}, {"mob/fish_2", 3, 0.5}, {"mob/fish_3", 5, 0.7},
                                   {"mob/fish_4", 5, 0.7}, {"mob/fish_5", 8, 0.8}, {"mob/blowfish", 1, 1.0}};
  int total = 0;
  for (const Fish& f : kFish) total += f.weight;
  Random random(static_cast<std::uint32_t>(RandSeed()));
  int pick = random.uniformInt(0, total - 1);
  const Fish* chosen = &kFish[0];
  for (const Fish& f : kFish) {
    if (pick < f.weight) {
      chosen = &f;
      break;
    }
    pick -= f.weight;
  }
  Summon(shot, chosen->mob, chosen->speed * shot.info->ranged.projectileSpeed);
}

void FireFrogWand(Shot& shot) {
  if (!SpendEnergy(shot) || SummonBankEmpty()) {
    Puff(shot);
    return;
  }
  CountShot(shot);
  MuzzleFlash(shot);
  static constexpr const char* kFrogs[] = {"mob/frog", "mob/frog", "mob/frog", "mob/frog_bull"};
  Random random(static_cast<std::uint32_t>(RandSeed()));
  const int n = random.uniformInt(1, 3);
  for (int i = 0; i < n; ++i) {
    const char* frog = kFrogs[random.uniformInt(0, 3)];
    Summon(shot, frog, random.uniformReal(2.0, 5.0) * shot.info->ranged.projectileSpeed);
  }
}

// A spray of droplets along the shot, just out of the muzzle.
void FireBubbleGun(Shot& shot) {
  if (!SpendEnergy(shot)) return;
  CountShot(shot);
  const double jitterX = RandRange(-0.05, 0.05);
  const double jitterY = RandRange(-0.05, 0.05);
  SpawnSplash(kShotSplashLayer, shot.from + 0.1 * shot.d + sf::Vector2<double>(jitterX, jitterY), shot.d);
}

// A blast at the muzzle, then the user dashes towards the aim point, smashing
// soft blocks in a disc two blocks ahead.
void FireCometStaff(Shot& shot, EventStreamer& stream) {
  if (!SpendEnergy(shot)) {
    Puff(shot);
    return;
  }
  SpawnFireBurst(shot.from);
  if (shot.host != nullptr) shot.host->shakeCamera(1.5, 1.5);
  using Clock = std::chrono::steady_clock;
  static std::optional<Clock::time_point> lastSound;
  const Clock::time_point now = Clock::now();
  if (!lastSound || std::chrono::duration<double>(now - *lastSound).count() >= kCometSoundInterval) {
    lastSound = now;
    PlaySound(kSfxExplosionFire, shot.from.x, shot.from.y, 0.25f);
  }

  Entity& user = GetEntity(shot.user);
  const sf::Vector2<double> n = NormaliseVector(shot.aim - user.position, 0.01);
  const sf::Vector2<double> c = user.position + 2.0 * n;
  const World* world = gCore->world;
  for (int i = -3; i <= 3; ++i) {
    for (int j = -3; j <= 3; ++j) {
      if (i * i + j * j >= 9) continue;
      const int cx = FloorToInt(c.x + i);
      const int cy = FloorToInt(c.y + j);
      if (world == nullptr || cx < 0 || cy < 0) continue;
      const Block block = world->getBlock(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
      const BlockInfo& info = GetBlockInfo(block.type, true);
      if (info.id == 0 || !(RandUnit() < 0.75) || !info.blastable) continue;
      if (info.miningLevel > 1 || (info.miningLevel == 1 && !(RandUnit() <= 0.25))) continue;
      EvMineBlock mine;
      mine.entity = shot.user;
      mine.x = static_cast<std::uint32_t>(cx);
      mine.y = static_cast<std::uint32_t>(cy);
      mine.wall = false;
      mine.miningType = MiningType::Smash;
      mine.miningLevel = info.miningLevel;
      mine.crumble = false;
      mine.indexInChain = 0;
      stream.stream(mine, 0);
    }
  }
  SetEntityVelocity(shot.user, 30.0 * n.x, 30.0 * n.y);
}

// Beam weapons fired under water hurt their user once per fluid it is
// wholly under.
void ShockUnderwater(Shot& shot, EventStreamer& stream) {
  Entity& user = GetEntity(shot.user);
  if (!user.has<Effectable>()) return;
  for (int fluid = 0; fluid < 5; ++fluid) {
    if (!user.get<Effectable>().submerged[fluid].full) continue;
    EvDamageEntity damage;
    damage.entity = shot.user;
    damage.type = DamageType::Normal;
    damage.amount = 10.0f;
    damage.lethal = true;
    damage.damageCause = static_cast<DamageCause>(10);
    stream.stream(damage, 0);
    if (shot.host != nullptr) {
      shot.host->triggerMeleeFreeze(0.6);
      shot.host->shakeCamera(1.2, 1.2);
    }
    SpawnShockParticles(GetEntity(shot.user).position + sf::Vector2<double>(0.0, 1.5));
  }
}

float Wavyness(ItemType type) {
  if (type == ItemType::Staff) return 1.0f;
  if (type == ItemType::Wand) return 0.25f;
  return 0.0f;
}

// Bows, crossbows, slings, guns, staffs and wands.
void FireWeapon(Shot& shot, EventStreamer& stream) {
  const RangedInfo& ranged = shot.info->ranged;
  int ammoIndex = -2;
  bool haveAmmo = false;
  if (ranged.hasProjectileType) {
    ammoIndex = FindInventoryItem(shot.user, ranged.projectileType, -1);
    haveAmmo = ammoIndex >= 0;
  }
  bool fired = false;
  if (ranged.hasBulletType) {
    const bool ok = ranged.hasProjectileType ? haveAmmo : SpendEnergy(shot);
    if (!ok) {
      Puff(shot);
    } else {
      CountShot(shot);
      Entity& user = GetEntity(shot.user);
      if (user.has<Humanoid>()) user.get<Humanoid>().aimTarget = shot.from;
      EvSpawnLaser laser;
      laser.entity = shot.user;
      laser.type = ranged.bulletType;
      laser.sourceItem = shot.itemId;
      laser.wavyness = Wavyness(shot.info->type);
      laser.x = shot.from.x;
      laser.y = shot.from.y;
      laser.vx = shot.d.x * ranged.projectileSpeed;
      laser.vy = shot.d.y * ranged.projectileSpeed;
      stream.stream(laser, 0);
      const std::string& name = shot.info->resourceName;
      if (name == "item/quantiser" || name == "item/ray_gun") ShockUnderwater(shot, stream);
    }
  }
  static const ResourceID kArrow = GetResourceID("item/arrow");
  static const ResourceID kPebbles = GetResourceID("item/pebbles");
  if (ranged.hasProjectileType) {
    if (haveAmmo) {
      fired = true;
      if (!ranged.hasBulletType) {
        CountShot(shot);
        const double speed = ranged.projectileSpeed * RandRange(0.95, 1.05);
        const auto vx = static_cast<float>(shot.d.x * speed);
        const auto vy = static_cast<float>(shot.d.y * speed);
        EntityID projectile = InvalidID;
        if (ranged.projectileType == kArrow) {
          CreateArrow(projectile, shot.info->resourceName == "item/royal_crossbow", shot.user, shot.from, vx, vy);
        } else if (ranged.projectileType == kPebbles) {
          CreatePebble(projectile, shot.user, shot.from, vx, vy);
        }
        if (projectile != InvalidID && GetEntity(projectile).has<Projectile>()) {
          GetEntity(projectile).get<Projectile>().sourceItem = shot.itemId;
        }
      }
      if (gCore->inventorySystem != nullptr) gCore->inventorySystem->destroyNumItemsAtIndex(shot.user, ammoIndex, 1);
    } else {
      Puff(shot);
    }
  }
  if (ranged.hasProjectileType && (ranged.projectileType == kArrow || ranged.projectileType == kPebbles)) {
    PlaySound(fired ? kSfxCrossbowFireSuccess : kSfxCrossbowFireFail, shot.from.x, shot.from.y);
  } else if (shot.info->resourceName == "item/pistol") {
    if (fired) {
      if (shot.host != nullptr && shot.host->isOnScreen(shot.from)) shot.host->shakeCamera(0.5, 1.0);
      PlaySound(kSfxPistolFireSuccess, shot.from.x, shot.from.y);
    } else {
      PlaySound(kSfxPistolFireFail, shot.from.x, shot.from.y);
    }
  }
}

}  // namespace

template <>
void EventPump::handle<EvEntityBeginMeleeAttack>(EvEntityBeginMeleeAttack& record) {
  if (IsScenePlayer(mHost, record.entity)) {
    mHost->endSpawnProtection();
    mHost->eventState().mAttackTimer = 1.0;
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvEntityMeleeAnimationEnded>(EvEntityMeleeAnimationEnded& record) {
  if (IsScenePlayer(mHost, record.entity)) mHost->refreshTargetMarks(true);
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvFxTriggerMeleeFreeze>(EvFxTriggerMeleeFreeze& record) {
  if (mHost != nullptr) mHost->triggerMeleeFreeze(record.strength);
}

template <>
void EventPump::handle<EvFxTriggerMeleeCameraShake>(EvFxTriggerMeleeCameraShake& record) {
  if (mHost != nullptr) mHost->shakeCamera(1.2 * record.strength, 1.2 * record.strength * record.falloff);
}

template <>
void EventPump::handle<EvRecoilEntity>(EvRecoilEntity& record) {
  if (mHost != nullptr) mHost->recoilEntity(record.entity, {record.dx, record.dy});
}

template <>
void EventPump::handle<EvEntityCustomAttack>(EvEntityCustomAttack&) {
  TQ_LOG(WARN) << "EV_ENTITY_CUSTOM_ATTACK is deprecated";
}

template <>
void EventPump::handle<EvEntityUseRangedItem>(EvEntityUseRangedItem& record) {
  if (gCore == nullptr || record.entity == InvalidID || !GetEntity(record.entity).valid()) return;
  const ItemSlot& slot = GetInventorySlot(record.entity, record.itemIndex);
  if (slot.item == InvalidID) return;
  Entity& itemEntity = GetEntity(slot.item);
  if (!itemEntity.valid() || !itemEntity.has<Item>()) return;
  Shot shot;
  shot.host = mHost;
  shot.stream = &mOwnStream;
  shot.user = record.entity;
  shot.index = record.itemIndex;
  shot.itemId = slot.item;
  shot.item = &itemEntity.get<Item>();
  shot.info = FindItemInfo(shot.item->itemInfoId);
  if (shot.info == nullptr) return;
  shot.from = {record.x, record.y};
  shot.aim = {record.tx, record.ty};
  const sf::Vector2f d = static_cast<sf::Vector2f>(shot.aim - shot.from);
  const float length = std::hypot(d.x, d.y);
  shot.d = length < 0.01f ? sf::Vector2<double>() : sf::Vector2<double>(d.x / length, d.y / length);

  const std::string& name = shot.info->resourceName;
  if (name == "item/fish_staff") {
    FireFishStaff(shot);
  } else if (name == "item/frog_wand") {
    FireFrogWand(shot);
  } else if (name == "item/bubble_gun") {
    FireBubbleGun(shot);
  } else if (name == "item/comet_staff") {
    FireCometStaff(shot, mOwnStream);
  } else if (shot.info->type == ItemType::Ranged || shot.info->type == ItemType::Staff ||
             shot.info->type == ItemType::Wand) {
    FireWeapon(shot, mOwnStream);
  }
}

}  // namespace tq
