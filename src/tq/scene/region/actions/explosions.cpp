// Explosions and bullet hits. An explosion becomes a short-lived damage area
// plus, for fire blasts, broken and burning blocks; a bullet that hits a
// block, a creature or a fluid applies its type's effect there.

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/projectiles.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/physics/physicssystem.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kSfxSolidstoneDestroy = 15;
constexpr int kSfxLandingSoft = 90;
constexpr int kSfxLaserFire = 95;
constexpr int kSfxExplosionFire = 115;
constexpr int kSfxExplosionPoison = 116;

// Seconds between two hurts of the same creature by an explosion's area.
constexpr float kAreaTick = 0.2f;

bool ParticlesOn() { return gCore != nullptr && gCore->graphicsSettings.enableParticles; }

void PlaySound(int sfx, double x, double y, float volume, float pitch = 1.0f) {
  if (gCore != nullptr && gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, x, y, volume, pitch);
}

std::uint16_t BlockId(const char* name) { return FindForegroundBlockId(name); }

// Outside the world every cell reads as air.
Block CellBlock(int x, int y, bool foreground = true) {
  const World* world = gCore != nullptr ? gCore->world : nullptr;
  if (world == nullptr || x < 0 || y < 0) return Block();
  return world->getBlockInLayer(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), foreground);
}

void PostMine(EventStreamer& stream, EntityID entity, int x, int y, bool wall, MiningType type, int level) {
  EvMineBlock mine;
  mine.entity = entity;
  mine.x = static_cast<std::uint32_t>(x);
  mine.y = static_cast<std::uint32_t>(y);
  mine.wall = wall;
  mine.miningType = type;
  mine.miningLevel = level;
  mine.crumble = false;
  mine.indexInChain = 0;
  mine.damage = 0.0;
  stream.stream(mine, 0);
}

void PostFire(EventStreamer& stream, int x, int y) {
  EvSetFire fire;
  fire.x = static_cast<std::uint32_t>(x);
  fire.y = static_cast<std::uint32_t>(y);
  fire.fire = true;
  stream.stream(fire, 0);
}

void PostSetBlock(EventStreamer& stream, std::uint16_t type, std::uint32_t data, int x, int y) {
  EvSetBlock set;
  set.type = type;
  set.data = data;
  set.x = static_cast<std::uint32_t>(x);
  set.y = static_cast<std::uint32_t>(y);
  set.wall = false;
  stream.stream(set, 0);
}

// A cell that a blast may change: its block is blastable and the cell is not
// protected.
bool Blastable(const Block& block, const BlockInfo& info) { return block.type != 0 && info.blastable && !block.locked; }

bool Freezable(const Block& block, const BlockInfo& info) { return Blastable(block, info) && !info.freezeProof; }

// Turns the emitter of an explosion into its damage area.
void MakeDamageArea(EntityID emitter, EntityID owner, double radius, double x, double y, DamageType type,
                    double amount, std::optional<double> knock) {
  Entity& e = GetEntity(emitter);
  if (!e.valid() || !e.has<WorldObject>()) return;
  EntityID sensor = InvalidID;
  CreateCircleSensor(sensor, static_cast<float>(radius), emitter, {x, y});
  WorldObject& area = GetEntity(emitter).get<WorldObject>();
  if (sensor != InvalidID) area.sensors.push_back(sensor);
  area.sensorCausesDamage = true;
  area.sensorDamageType = static_cast<std::int32_t>(type);
  area.sensorDamageStrength = amount;
  if (knock) area.sensorKnockback = *knock;
  area.sensorIgnores.push_back(owner);
  area.sensorTimer = kAreaTick;
}

// The walls around a broken cell crumble where they are left hanging.
void CrumbleWallsAround(EventStreamer& stream, EntityID player, int x, int y) {
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      const int cx = x + i;
      const int cy = y + j;
      const Block wall = CellBlock(cx, cy, false);
      if (wall.type == 0 || !GetBlockInfo(wall.type, false).blastable) continue;
      if ((i != 0 || j != 0) && CellBlock(cx, cy).type != 0) continue;
      const bool open = CellBlock(cx - 1, cy, false).type == 0 || CellBlock(cx + 1, cy, false).type == 0 ||
                        CellBlock(cx, cy - 1, false).type == 0 || CellBlock(cx, cy + 1, false).type == 0;
      if (open) PostMine(stream, player, cx, cy, true, MiningType::None, 0);
    }
  }
}

// Fire and frost hits share one charge; whichever fills it empties it.
bool Charge(RegionEventHost* host, double amount, double threshold) {
  if (host == nullptr) return false;
  double& charge = host->eventState().mElementCharge;
  charge += amount;
  if (charge < threshold) return false;
  charge = 0.0;
  return true;
}

void FreezeAround(EventStreamer& stream, int x, int y) {
  const std::uint16_t ice = BlockId("ICE");
  std::vector<std::pair<int, int>> hollows;
  for (int i = -2; i <= 2; ++i) {
    for (int j = -2; j <= 2; ++j) {
      if (i == 0 && j == 0) continue;
      const bool outer = std::abs(i) == 2 || std::abs(j) == 2;
      if (outer && RandUnit() < 0.75) continue;
      const Block block = CellBlock(x + i, y + j);
      if (Freezable(block, GetBlockInfo(block.type, true))) {
        PostSetBlock(stream, ice, 0, x + i, y + j);
      } else if (block.type == 0 && !outer) {
        hollows.emplace_back(x + i, y + j);
      }
    }
  }
  for (const auto& [hx, hy] : hollows) {
    if (RandUnit() < 0.2) PostSetBlock(stream, ice, 0, hx, hy);
  }
  if (gCore->soundManager != nullptr) gCore->soundManager->playSoundAtCell(kSfxSolidstoneDestroy, x, y);
}

void FrostHit(EventStreamer& stream, RegionEventHost* host, const ItemInfo* source, int x, int y) {
  Block block = CellBlock(x, y);
  if (GetBlockInfo(block.type, true).isCover) {
    --y;
    block = CellBlock(x, y);
  }
  const BlockInfo& info = GetBlockInfo(block.type, true);
  if (!info.isSolid()) return;
  const double threshold = source != nullptr && source->resourceName == "item/ice_wand" ? 0.5 : 1.5;
  if (Charge(host, RandRange(0.15, 0.33), threshold) && Freezable(block, info)) {
    PostSetBlock(stream, BlockId("ICE"), 0, x, y);
    FreezeAround(stream, x, y);
  }
  const Block above = CellBlock(x, y + 1);
  if (above.type == 0 || GetBlockInfo(above.type, true).isCover) {
    Block snow(BlockId("SNOW_COVER"));
    Random random(static_cast<std::uint32_t>(RandSeed()));
    SetRandomDecoration(random, snow, true);
    PostSetBlock(stream, snow.type, static_cast<std::uint32_t>(snow.getPackedState()), x, y + 1);
  }
}

// A bullet's item, when it is a valid item entity with an item type.
const ItemInfo* SourceInfo(EntityID sourceItem) {
  if (sourceItem == InvalidID) return nullptr;
  Entity& e = GetEntity(sourceItem);
  if (!e.valid() || !e.has<Item>()) return nullptr;
  return FindItemInfo(e.get<Item>().itemInfoId);
}

// The creature a teleport wand's bolt moves: the one the wand is bound to,
// while it exists.
EntityID TeleportTarget(const ItemInfo* source, EntityID sourceItem) {
  if (source == nullptr || source->resourceName != "item/teleport_wand") return InvalidID;
  const Item& wand = GetEntity(sourceItem).get<Item>();
  if (!wand.teleportBound || wand.boundEntity == InvalidID || !GetEntity(wand.boundEntity).valid()) {
    return InvalidID;
  }
  return wand.boundEntity;
}

// Moves the creature to the spot, with a puff where it leaves and where it
// arrives.
void Teleport(EventStreamer& stream, EntityID target, const SpawnSpot& spot) {
  if (!spot.found) return;
  const sf::Vector2<double> from = GetEntity(target).position;
  EvSetPosition move;
  move.entity = target;
  move.x = spot.position.x;
  move.y = spot.position.y;
  stream.stream(move, 0);
  const sf::Vector2<double> lift(0.0, 1.5);
  SpawnPuff(spot.position + lift);
  SpawnPuff(from + lift);
  PlaySound(SFX_TELEPORT, spot.position.x, spot.position.y, 1.0f);
  if (gCore->humanoidController != nullptr) gCore->humanoidController->stretch(target, 1.0f);
}

bool SoftHitSound(BulletType type) {
  return type == BulletType::Fire || type == BulletType::Snow || type == BulletType::Quantiser ||
         type == BulletType::Bullet || type == BulletType::Poison;
}

bool IsRangedWeapon(const ItemInfo& info) {
  return info.type == ItemType::Ranged || info.type == ItemType::Staff || info.type == ItemType::Wand;
}

StatusEffect BulletEffect(StatusEffectType type, bool notify, double duration, double value) {
  StatusEffect effect;
  effect.type = type;
  effect.notify = notify;
  effect.durationType = EffectDuration::Temporary;
  effect.duration = duration;
  effect.value = value;
  return effect;
}

void PostEffect(EventStreamer& stream, EntityID target, EntityID owner, const StatusEffect& effect) {
  EvApplyStatusEffect apply;
  apply.notify = effect.notify;
  apply.target = target;
  apply.owner = owner;
  apply.effect = effect;
  stream.stream(apply, 0);
}

sf::Vector2<double> Unit(double x, double y) {
  const double length = std::hypot(x, y);
  return length > 0.0 ? sf::Vector2<double>(x / length, y / length) : sf::Vector2<double>();
}

}  // namespace

template <>
void EventPump::handle<EvSpawnExplosion>(EvSpawnExplosion& record) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  const sf::Vector2<double> at{record.x, record.y};
  if (record.damageType == DamageType::Poison) {
    const std::vector<EntityID> cloud = SpawnPoisonBurst(at);
    if (!cloud.empty()) {
      MakeDamageArea(cloud.front(), record.entity, record.radius, record.x, record.y, DamageType::Poison, 0.5, {});
    }
    if (mHost != nullptr && mHost->isOnScreen(at)) mHost->shakeCamera(0.5, 1.0);
    PlaySound(kSfxExplosionPoison, record.x, record.y, 0.5f);
    return;
  }

  const std::vector<EntityID> blast = SpawnFireBurst(at);
  if (!blast.empty()) {
    MakeDamageArea(blast.front(), record.entity, 1.2 * record.radius, record.x, record.y, DamageType::Fire, 10.0,
                   8.0);
  }
  if (mHost != nullptr && mHost->isOnScreen(at)) mHost->shakeCamera(1.0, 1.0);
  PlaySound(kSfxExplosionFire, record.x, record.y, 0.5f);

  const double radius = record.radius;
  const int r = FloorToInt(radius + 2.0);
  for (int i = -r; i <= r; ++i) {
    for (int j = -r; j <= r; ++j) {
      const int cx = FloorToInt(record.x + i);
      const int cy = FloorToInt(record.y + j);
      const double d = std::hypot(i, j);
      if (d >= radius + 2.0) continue;
      const Block block = CellBlock(cx, cy);
      if (d < radius) {
        const BlockInfo& info = GetBlockInfo(block.type, true);
        if (block.type != 0 && info.blastable &&
            (info.miningLevel == 0 || (info.miningLevel == 1 && RandUnit() > 0.75))) {
          PostMine(mOwnStream, InvalidID, cx, cy, false, MiningType::Smash, info.miningLevel);
          continue;
        }
      }
      if (block.type != 0 && RandUnit() > 0.75) PostFire(mOwnStream, cx, cy);
    }
  }
}

template <>
void EventPump::handle<EvBulletWorldCollision>(EvBulletWorldCollision& record) {
  if (gCore == nullptr) return;
  const int x = static_cast<int>(record.x);
  const int y = static_cast<int>(record.y);
  const Block block = CellBlock(x, y);
  if (block.type == 0) return;
  const BlockInfo& info = GetBlockInfo(block.type, true);
  const double hx = x + record.dx;
  const double hy = y + record.dy;

  if (SoftHitSound(record.type)) {
    PlaySound(kSfxLandingSoft, x, y, 0.5f, 1.25f);
  } else {
    PlaySound(kSfxLaserFire, x, y, 1.0f, 1.25f);
  }
  if (ParticlesOn()) SpawnBulletFlash(record.type, {hx, hy});
  if (!info.particleColours.empty() && gCore->physicsSystem != nullptr) {
    const sf::Color colour = info.particleColours.back();
    const int n = RandInt(0, 2);
    for (int k = 0; k < n; ++k) {
      const double vx = RandRange(1.0, 2.0) - record.vx / 50.0;
      const double vy = RandRange(-1.0, 1.0) - record.vy / 50.0;
      gCore->physicsSystem->addParticle(colour, hx, hy, static_cast<float>(vx), static_cast<float>(vy));
    }
  }

  const ItemInfo* source = SourceInfo(record.sourceItem);
  if (source != nullptr && source->resourceName == "item/polymorph_wand" && Blastable(block, info)) {
    const std::uint16_t type =
        RandomElement({BlockId("GRAYSTONE"), BlockId("MOSS"), BlockId("ICE"),
                       BlockId("HEARTH"), BlockId("CORAL_5")});
    PostSetBlock(mOwnStream, type, 0, x, y);
  }
  const EntityID bound = TeleportTarget(source, record.sourceItem);
  if (bound != InvalidID && gCore->world != nullptr) {
    Random random(static_cast<std::uint32_t>(RandSeed()));
    Teleport(mOwnStream, bound, MobSpawner::findFreeSpotNear(random, {x, y}, gCore->world->bounds, 3, 2));
  }

  const EntityID player = mHost != nullptr && mHost->eventState().mAlive ? mHost->eventState().mPlayerEntity
                                                                              : InvalidID;
  switch (record.type) {
    case BulletType::Eater:
    case BulletType::Quantiser:
      if (!Blastable(block, info)) break;
      if (record.type == BulletType::Quantiser && !(info.isSolid() && info.miningLevel < 2)) break;
      PostMine(mOwnStream, player, x, y, false, MiningType::None, 0);
      CrumbleWallsAround(mOwnStream, player, x, y);
      break;
    case BulletType::Earth: {
      int nx = 0;
      int ny = 1;
      if (record.dx < 0.1f) {
        nx = -1;
        ny = 0;
      } else if (record.dy < 0.1f) {
        ny = -1;
      } else if (record.dx > 0.9f) {
        nx = 1;
        ny = 0;
      }
      if (CellBlock(x + nx, y + ny).type != 0) break;
      const std::uint16_t type = RandUnit() <= 0.2
                                     ? RandomElement({BlockId("SOIL"), BlockId("SAND")})
                                     : BlockId("STONE");
      PostSetBlock(mOwnStream, type, 0, x + nx, y + ny);
      break;
    }
    case BulletType::Chaos:
      if (RandUnit() < 0.1 && block.variant != 1) PostSetBlock(mOwnStream, BlockId("CORAL_1"), 0, x, y);
      break;
    case BulletType::Fire:
      if (Charge(mHost, 0.5, 1.0)) {
        PostFire(mOwnStream, x, y);
        if (CellBlock(x, y + 1).type == 0) PostFire(mOwnStream, x, y + 1);
      }
      break;
    case BulletType::Snow:
      FrostHit(mOwnStream, mHost, source, x, y);
      break;
    default:
      break;
  }
}

template <>
void EventPump::handle<EvBulletEntityCollision>(EvBulletEntityCollision& record) {
  if (gCore == nullptr || record.entity == InvalidID || !GetEntity(record.entity).valid()) return;
  if (SoftHitSound(record.type)) {
    PlaySound(kSfxLandingSoft, record.x, record.y, 0.5f, 1.25f);
  } else {
    PlaySound(kSfxLaserFire, record.x, record.y, 1.0f);
  }
  if (ParticlesOn()) SpawnBulletFlash(record.type, {record.x, record.y});

  auto tryDamage = [&](DamageType type, double amount) {
    Entity& target = GetEntity(record.entity);
    if (!target.has<Health>() || !(target.get<Health>().health > 0.0f) || !(amount > 0.0)) return false;
    if (target.has<Effectable>() && target.get<Effectable>().immortal) return false;
    EvTryDamageEntity damage;
    damage.entity = record.entity;
    damage.damager = record.owner;
    damage.type = type;
    damage.amount = static_cast<float>(amount);
    damage.dx = record.vx;
    damage.dy = record.vy;
    damage.pointOfImpact = {record.x, record.y};
    damage.damageCause = static_cast<DamageCause>(4);
    mOwnStream.stream(damage, 0);
    return true;
  };

  const ItemInfo* source = SourceInfo(record.sourceItem);
  if (source != nullptr && IsRangedWeapon(*source) && source->ranged.hasBulletType) {
    bool anyAmount = false;
    bool posted = false;
    const std::array<float, 12> amounts = GetWeaponDamage(source);
    for (int t = 0; t < kNumDamageTypes; ++t) {
      const double amount = amounts[static_cast<std::size_t>(t)];
      if (!(amount > 0.0)) continue;
      anyAmount = true;
      posted = tryDamage(static_cast<DamageType>(t), amount) || posted;
    }
    if (anyAmount && !posted) posted = tryDamage(DamageType::Normal, 0.3);
    const EntityID bound = TeleportTarget(source, record.sourceItem);
    if (bound != InvalidID && gCore->world != nullptr) {
      Random random(static_cast<std::uint32_t>(RandSeed()));
      const sf::Vector2<double> near = GetEntity(record.entity).position;
      Teleport(mOwnStream, bound, MobSpawner::findFreeSpot(random, 3, 4, 4, near, gCore->world->bounds));
    }
    auto drawEffects = [&](const ItemEffectList& effects, sf::Vector2<double> knockback) {
      for (const StatusEffect& listed : effects) {
        if (!(listed.percentage >= RandUnit())) continue;
        StatusEffect effect = listed;
        if (effect.type == StatusEffectType::Knockback) effect.knockbackDirection = knockback;
        PostEffect(mOwnStream, record.entity, record.sourceItem, effect);
      }
    };
    drawEffects(source->onHit, Unit(record.vx, record.vy));
    if (posted) drawEffects(source->onHitSuccess, Unit(record.vx, record.vy + 1.0));
    return;
  }

  DamageType type = DamageType::Normal;
  double amount = 1.0;
  switch (record.type) {
    case BulletType::Laser: type = DamageType::Void; amount = 0.5; break;
    case BulletType::Fire: type = DamageType::Fire; break;
    case BulletType::Earth:
    case BulletType::Eater: type = DamageType::Magic; break;
    case BulletType::Snow: type = DamageType::Cold; break;
    case BulletType::Quantiser: type = DamageType::Void; amount = 2.0; break;
    case BulletType::Poison: type = DamageType::Poison; break;
    default: break;
  }
  if (!tryDamage(type, amount)) return;
  const StatusEffect ignite = BulletEffect(StatusEffectType::Ignite, false, 5.0, 1.0);
  const StatusEffect freeze = BulletEffect(StatusEffectType::Freeze, true, 10.0, 0.1);
  const StatusEffect poison = BulletEffect(StatusEffectType::Poison, true, 10.0, 0.5);
  if ((record.type == BulletType::Fire || record.type == BulletType::Chaos) && RandUnit() < 0.25) {
    PostEffect(mOwnStream, record.entity, InvalidID, ignite);
  }
  if ((record.type == BulletType::Snow || record.type == BulletType::Chaos) && RandUnit() < 0.25) {
    PostEffect(mOwnStream, record.entity, InvalidID, freeze);
  }
  if (record.type == BulletType::Poison && RandUnit() < 0.25) PostEffect(mOwnStream, record.entity, InvalidID, poison);
}

template <>
void EventPump::handle<EvBulletFluidCollision>(EvBulletFluidCollision& record) {
  if (gCore == nullptr) return;
  if (ParticlesOn()) {
    const sf::Vector2<double> at(record.x + record.dx, record.y + record.dy);
    SpawnBubbleParticles(200, at, {0.0, 0.0});
    SpawnBulletFlash(record.type, at);
  }
  if (record.type == BulletType::Snow && Charge(mHost, RandRange(0.15, 0.33), 0.5)) {
    PostSetBlock(mOwnStream, BlockId("ICE"), 0, static_cast<int>(record.x), static_cast<int>(record.y));
  }
}

template <>
void EventPump::handle<EvBigEntityStepped>(EvBigEntityStepped& record) {
  if (mHost == nullptr || record.entity == InvalidID) return;
  Entity& e = GetEntity(record.entity);
  if (e.valid() && mHost->isOnScreen(e.position)) mHost->shakeCamera(0.6, 0.7);
}

}  // namespace tq
