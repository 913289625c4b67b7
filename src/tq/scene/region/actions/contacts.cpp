// What the physics system's contacts come to: fall damage, landing sounds,
// dust and crushed blocks; arrows and other projectiles striking creatures
// and blocks; stomping bugs and bouncing off creatures; crumbling floors; and
// creatures that overlap pushing apart.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include <box2d/b2_body.h>

#include "tq/common/angles.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/animal.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/projectile.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/projectiles.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/scene/region/actions/bounce.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kSfxPlantMushroomDestroy = 25;
constexpr int kSfxGenericHitFail = 26;
constexpr int kSfxCrumblyRock = 46;
constexpr int kSfxItemLanded = 82;
constexpr int kSfxBlockLanded = 83;
constexpr int kSfxLandingSoft = 90;
constexpr int kSfxLandingHard = 91;
constexpr int kSfxExplosionFire = 115;
constexpr int kSfxSquishLittle = 120;
constexpr int kSfxGibsSmallLand = 123;
constexpr int kSfxGibsMediumLand = 125;

constexpr std::int32_t kMobKindMob = 8;
constexpr int kDamageCauseFall = 5;
constexpr int kDamageCauseProjectile = 3;

bool ParticlesEnabled() { return gCore != nullptr && gCore->graphicsSettings.enableParticles; }

void PlaySound(int sfx, double x, double y, float volume, float pitch = 1.0f) {
  if (gCore != nullptr && gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, x, y, volume, pitch);
}

void RemoveSoon(EntityID entity) {
  if (gCore != nullptr && gCore->entitySystem != nullptr) gCore->entitySystem->removeEntity(entity, 3);
}

bool HeavyLandingMode() { return CurrentGameState().heavyLanding; }

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

sf::Vector2<double> BodyVelocity(Entity& entity) {
  if (!entity.has<Physics>()) return {0.0, 0.0};
  const Physics& physics = entity.get<Physics>();
  if (physics.body != nullptr) {
    const b2Vec2 v = physics.body->GetLinearVelocity();
    return {v.x, v.y};
  }
  return {physics.velocity.x, physics.velocity.y};
}

bool HasStatusOfType(Entity& entity, StatusEffectType type) {
  if (!entity.has<Effectable>()) return false;
  for (const Status& status : entity.get<Effectable>().statuses)
    if (status.effect.type == type) return true;
  return false;
}

EvApplyStatusEffect StatusEvent(EntityID target, EntityID owner, StatusEffectType type, double duration,
                                double value) {
  EvApplyStatusEffect event;
  event.notify = false;
  event.target = target;
  event.owner = owner;
  event.effect.notify = false;
  event.effect.type = type;
  event.effect.durationType = EffectDuration::Temporary;
  event.effect.duration = duration;
  event.effect.value = value;
  return event;
}

// A burst of flame where fire arrows strike: a camera shake when it is seen.
void FireBlast(RegionEventHost* host, sf::Vector2<double> at, bool onScreen) {
  if (host != nullptr && onScreen) host->shakeCamera(1.0, 1.0);
  if (ParticlesEnabled()) SpawnFireBurst(at);
  PlaySound(kSfxExplosionFire, at.x, at.y, 1.0f);
}

EvSpawnExplosion PoisonBurst(EntityID entity, sf::Vector2<double> at) {
  EvSpawnExplosion event;
  event.entity = entity;
  event.damageType = DamageType::Poison;
  event.x = at.x;
  event.y = at.y;
  event.radius = 2.0;
  return event;
}

// The fraction of the health base a fall of height h takes: the first row,
// from the highest, whose height lies below h.
double FallDamageFraction(double h) {
  static constexpr std::array<std::array<double, 2>, 4> kRows = {{{64.0, 1.0}, {46.0, 0.6}, {30.0, 0.3}, {16.0, 0.1}}};
  for (const auto& row : kRows)
    if (row[0] < h) return row[1];
  return 0.0;
}

void SpawnDust(sf::Vector2<double> at, double h) {
  const EntityID dust = CreateBasicSpriteEntity(GetResourceID("sprite/particle/dust"), false, 1.0f, 1.0f);
  if (dust == InvalidID) return;
  GetEntity(dust).position = at;
  EnableInWorld(dust);
  if (gCore->spriteSystem != nullptr) {
    gCore->spriteSystem->setAnimation(dust, FourCC(h > 5.0 ? "dust" : "dus2"), true);
    gCore->spriteSystem->playOnce(dust, true);
    gCore->spriteSystem->setRemoveOnAnimationEnd(dust);
  }
}

// Blood and gibs of a bad fall.
void SpawnFallGore(EventStreamer& out, Entity& entity) {
  const Health& health = entity.get<Health>();
  const int n = RandInt(1, 3);
  const sf::Vector2<double> at = entity.position;
  if (gCore->physicsSystem != nullptr)
    gCore->physicsSystem->spawnParticles(5.0f, 2 * n, sf::Color(health.bloodColour), false, at.x, at.y + 0.25, 0.0f,
                                         0.0f);
  for (int i = 0; i < n; ++i) {
    EvSpawnGib gib;
    gib.x = at.x + RandNormal(0.0, 0.25);
    gib.y = at.y + RandNormal(0.0, 0.25);
    gib.bloodColour = health.bloodColour;
    gib.bones = health.hasBones;
    out.stream(gib, 0);
  }
}

bool InView(sf::Vector2<double> at) {
  return gCore != nullptr && gCore->renderer != nullptr && gCore->renderer->isInView(WorldPosition(at));
}

Block FrontBlock(int x, int y) {
  const World* world = gCore != nullptr ? gCore->world : nullptr;
  if (world == nullptr || x < 0 || y < 0) return Block();
  return world->getBlockInLayer(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), true);
}

// The small bugs the player squashes by landing on them.
bool IsSmallBug(const Mob& mob) {
  static const std::array<ResourceID, 6> kBugs = {GetResourceID("mob/bug_1"),      GetResourceID("mob/bug_2"),
                                                  GetResourceID("mob/bug_3"),      GetResourceID("mob/bug_4"),
                                                  GetResourceID("mob/slug_white"), GetResourceID("mob/slug_sun")};
  return std::find(kBugs.begin(), kBugs.end(), mob.info) != kBugs.end();
}

bool PushableBody(const Physics& physics) {
  const b2Body* body = physics.body;
  return body != nullptr && body->GetType() == b2_dynamicBody && !physics.frozen && body->IsAwake();
}

bool QualifiesForOverlap(Entity& entity) {
  if (!entity.valid() || !entity.has<Physics>()) return false;
  const Physics& physics = entity.get<Physics>();
  return physics.init && physics.body != nullptr && physics.body->IsEnabled() &&
         physics.body->GetFixtureList() != nullptr;
}

sf::Vector2<double> CapX(sf::Vector2<double> v) { return {std::clamp(v.x, -4.0, 4.0), v.y}; }

}  // namespace

template <>
void EventPump::handle<EvEntityLanded>(EvEntityLanded& record) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  Entity& entity = GetEntity(record.entity);
  if (!entity.valid()) return;
  const sf::Vector2<double> at = entity.position;

  if (entity.has<Projectile>()) {
    const sf::Vector2<double> v = BodyVelocity(entity);
    EvProjectileWorldCollision hit;
    hit.entity = record.entity;
    hit.x = static_cast<std::uint32_t>(std::max(0.0, std::floor(at.x)));
    hit.y = static_cast<std::uint32_t>(std::max(0.0, std::floor(at.y)));
    hit.dx = static_cast<float>(at.x - std::floor(at.x));
    hit.dy = static_cast<float>(at.y - std::floor(at.y));
    hit.vx = static_cast<float>(v.x);
    hit.vy = static_cast<float>(v.y);
    hit.normal = {0.0f, 1.0f};
    post(hit);
    return;
  }

  // Back on the ground: the next creature it lands on may be bounced off again.
  if (entity.has<Physics>()) entity.get<Physics>().bounceCount = 0;

  double h = std::max(0.0, static_cast<double>(record.maxY) - at.y);
  // A floating or sinking body always comes down gently.
  const bool landingOverride = entity.has<Physics>() && entity.get<Physics>().floatRate != 0.0f;
  if (landingOverride) h = 8.0;

  if (entity.has<Item>() && !entity.has<Mob>()) {
    const bool typed = entity.get<Item>().itemBaseType == static_cast<std::int32_t>(ItemBaseType::Item);
    PlaySound(typed ? kSfxItemLanded : kSfxBlockLanded, at.x, at.y, 1.0f);
    broadcastEvent(record);
    return;
  }

  if (entity.has<WorldObject>() && entity.get<WorldObject>().isCorpse &&
      !entity.get<WorldObject>().landingSoundUsed) {
    WorldObject& gib = entity.get<WorldObject>();
    gib.landingSoundUsed = true;
    const int size = gib.decayKind;
    float volume = static_cast<float>(std::clamp(h * 0.125, 0.0, 1.0));
    if (size < 1 || size > 3) volume *= 0.5f;
    PlaySound(size == 1 || size == 2 ? kSfxGibsMediumLand : kSfxGibsSmallLand, at.x, at.y, volume);
    broadcastEvent(record);
    return;
  }

  if (!entity.has<Health>()) {
    broadcastEvent(record);
    return;
  }

  // Fall damage: the row comes from the full height; only then does a fluid
  // soften the fall.
  double f = FallDamageFraction(h);
  if (record.submerged) {
    h *= 0.25;
    f *= 0.25;
  }
  const bool bouncyAnimal =
      entity.has<Animal>() && entity.get<Animal>().mSpawnMobility == Mobility::Jump;
  if (!bouncyAnimal && f > 0.0) {
    const Health& health = entity.get<Health>();
    EvDamageEntity damage;
    damage.entity = record.entity;
    damage.amount = static_cast<float>(f * (health.maxHealth - health.maxHealthLoss));
    damage.damageCause = static_cast<DamageCause>(kDamageCauseFall);
    post(damage);
    if (damage.amount > 0.2f && h >= 8.0 && ParticlesEnabled()) SpawnFallGore(mOwnStream, entity);
  }

  const bool heavyMode = HeavyLandingMode();
  const bool heavyHumanoid = entity.has<Humanoid>() && entity.get<Humanoid>().heavy;
  const MobInfo* mobInfo = entity.has<Mob>() ? entity.get<Mob>().mobInfo : nullptr;
  const bool heaviest = mobInfo != nullptr && mobInfo->weight == 3;
  bool hard = !landingOverride && (heavyHumanoid || heaviest || heavyMode || h > 8.0);
  bool sounds = true;
  bool quietSoft = false;
  if (entity.has<Mob>() && entity.get<Mob>().type == kMobKindMob && mobInfo != nullptr) {
    switch (mobInfo->landingStyle) {
      case 1:
        hard = false;
        quietSoft = true;
        break;
      case 2:
        hard = heaviest;
        break;
      case 3:
        hard = true;
        break;
      default:
        hard = false;
        sounds = false;
        break;
    }
  }
  if (record.vy < 0.0f && h >= 0.5 && sounds) {
    float volume = static_cast<float>(Lerp(0.05, 1.0, std::clamp(h * 0.125, 0.0, 1.0)));
    if (quietSoft) volume *= 0.3f;
    PlaySound(hard ? kSfxLandingHard : kSfxLandingSoft, at.x, at.y, volume);
  }

  const bool dust = record.vy < 0.0f && h > 2.0 && !record.submerged && ParticlesEnabled();
  if (dust) SpawnDust(at, h);

  const double t = heavyMode ? 2.0 : 8.0;
  if ((IsScenePlayer(mHost, record.entity) || InView(at)) && hard && h >= t) {
    const int x = static_cast<int>(std::floor(at.x));
    const int y = static_cast<int>(std::floor(at.y + 0.1));
    if (dust && mHost != nullptr) {
      for (int cy = y - 2; cy <= y - 1; ++cy)
        for (int cx = x - 1; cx <= x + 1; ++cx) mHost->spawnBlockDebris(cx, cy);
    }
    const double s = heavyMode ? 0.5 : std::clamp((h - t) / (32.0 - t), 0.0, 1.0);
    if (mHost != nullptr) mHost->shakeCamera(Lerp(0.5, 0.9, s), Lerp(0.7, 0.1, s));
    if (heavyMode) {
      EvSpawnExplosion blast;
      blast.entity = record.entity;
      blast.damageType = DamageType::Fire;
      blast.x = at.x;
      blast.y = at.y;
      blast.radius = 1.0;
      post(blast);
    }
    bool crush = false;
    if (heavyHumanoid && h >= 16.0)
      crush = RandUnit() < s * 0.5;
    else if (heavyMode && h >= 12.0)
      crush = RandUnit() < 0.5;
    if (crush) {
      for (int cy = y - 2; cy <= y; ++cy) {
        for (int cx = x - 1; cx <= x + 1; ++cx) {
          const Block block = FrontBlock(cx, cy);
          if (block.type == 0) continue;
          const BlockInfo& info = GetBlockInfo(block.type, true);
          if (!info.blastable) continue;
          if (info.miningLevel != 0 && !(info.miningLevel == 1 && RandUnit() < 0.25)) continue;
          EvMineBlock mine;
          mine.entity = record.entity;
          mine.x = static_cast<std::uint32_t>(cx);
          mine.y = static_cast<std::uint32_t>(cy);
          mine.miningType = MiningType::Smash;
          post(mine);
        }
      }
    }
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvEntityEntityCollision>(EvEntityEntityCollision& record) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  Entity& first = GetEntity(record.e1);
  Entity& second = GetEntity(record.e2);
  if (!first.valid() || !second.valid()) return;

  if (first.has<Projectile>() || second.has<Projectile>()) {
    const bool firstIsProjectile = first.has<Projectile>();
    Entity& projectileEntity = firstIsProjectile ? first : second;
    Entity& target = firstIsProjectile ? second : first;
    const Projectile projectile = projectileEntity.get<Projectile>();
    const EntityID projectileId = projectileEntity.id;
    const EntityID targetId = target.id;
    const sf::Vector2<double> at = projectileEntity.position;
    const double speed2 = static_cast<double>(record.vx) * record.vx + static_cast<double>(record.vy) * record.vy;

    double d = projectile.damage;
    if (projectile.type == static_cast<std::int32_t>(ProjectileKind::Arrow)) {
      if (speed2 < 1.0)
        d = 0.1;
      else if (speed2 < 50.0)
        d *= 0.5;
    }
    const bool fiery = HasStatusOfType(projectileEntity, StatusEffectType::Ignite);
    if (fiery) d *= 2.0;
    if (target.has<Humanoid>()) {
      // What the worn pieces together give against the projectile's kind of harm.
      int material = 0;
      const double armour =
          GetWornArmourDefence(target.get<Humanoid>(), static_cast<DamageType>(projectile.damageType), material);
      if (armour >= 3.0)
        d *= 0.33;
      else if (armour >= 1.0)
        d *= 0.66;
    }

    const bool steady = target.has<WorldObject>() && target.get<WorldObject>().mNoMelee;
    const float sign = firstIsProjectile ? -1.0f : 1.0f;
    if (d > 0.1) {
      EvTryDamageEntity damage;
      damage.entity = targetId;
      damage.damager = projectile.owner;
      damage.type = static_cast<DamageType>(projectile.damageType);
      damage.amount = static_cast<float>(d);
      damage.dx = sign * record.vx;
      damage.dy = sign * record.vy;
      damage.pointOfImpact = record.p;
      damage.damageCause = static_cast<DamageCause>(kDamageCauseProjectile);
      damage.triggerEffectOnSuccess = true;
      post(damage);
      if (!steady && std::fabs(record.vx) > 0.5f * std::fabs(record.vy)) {
        EvApplyStatusEffect knock = StatusEvent(targetId, InvalidID, StatusEffectType::Knockback, 0.0, 1.0);
        knock.effect.durationType = EffectDuration::OneShot;
        knock.effect.knockbackDirection = NormaliseVector({record.vx, record.vy}, 0.0001);
        post(knock);
      }
    } else {
      PlaySound(kSfxGenericHitFail, record.p.x, record.p.y, 0.25f);
    }
    if (!steady && mHost != nullptr) {
      mHost->triggerMeleeFreeze(1.0);
      mHost->shakeCameraLight();
    }

    bool itemEffects = false;
    const ItemInfo* source = nullptr;
    if (projectile.sourceItem != InvalidID) {
      Entity& item = GetEntity(projectile.sourceItem);
      if (item.valid() && item.has<Item>()) source = FindItemInfo(item.get<Item>().itemInfoId);
    }
    if (source != nullptr && source->ranged.hasProjectileType) {
      bool burns = false;
      for (const StatusEffect& effect : source->onHitSuccess) {
        if (!(effect.percentage > RandUnit())) continue;
        EvApplyStatusEffect event;
        event.notify = effect.notify;
        event.target = targetId;
        event.owner = projectile.sourceItem;
        event.effect = effect;
        post(event);
        itemEffects = true;
        burns = burns || effect.type == StatusEffectType::Ignite;
      }
      if (burns) FireBlast(mHost, at, mHost != nullptr && mHost->isOnScreen(at));
    }
    if (projectile.explodes) post(PoisonBurst(projectileId, at));
    if (fiery && !itemEffects) {
      post(StatusEvent(targetId, InvalidID, StatusEffectType::Ignite, 5.0, 1.0));
      FireBlast(mHost, at, mHost != nullptr && mHost->isOnScreen(at));
    }

    // The projectile stays in what it hit.
    const sf::Vector2<double> unit = NormaliseVector({record.vx, record.vy}, 0.0001);
    if ((record.p.x != 0.0 || record.p.y != 0.0) && (unit.x != 0.0 || unit.y != 0.0)) {
      SetEntityPosition(projectileId, record.p.x - 0.5 * unit.x, record.p.y - 0.5 * unit.y, true);
    }
    Entity& stuck = GetEntity(projectileId);
    if (stuck.has<Physics>()) {
      // Disabling first lets the physics system take the flying body down.
      stuck.disable<Physics>();
      Physics& physics = stuck.get<Physics>();
      Physics resting;
      static_cast<Component&>(resting) = static_cast<const Component&>(physics);
      resting.kind = PHYSICS_KIND_OBJECT;
      resting.position = physics.position;
      physics = std::move(resting);
    }
    if (stuck.has<WorldObject>()) {
      WorldObject& object = stuck.get<WorldObject>();
      object.stuck = true;
      object.stuckTimer = 0.1f;
    }
    if (stuck.has<Renderable>()) {
      Renderable& renderable = stuck.get<Renderable>();
      renderable.offset = {0.0, 0.0};
      if (projectile.type == static_cast<std::int32_t>(ProjectileKind::Arrow)) renderable.lightIntensity = 0.45f;
    }
    return;
  }

  if (mHost == nullptr || !mHost->eventState().mAlive) {
    broadcastEvent(record);
    return;
  }
  const EntityID playerId = mHost->eventState().mPlayerEntity;
  if (record.e1 != playerId && record.e2 != playerId) {
    broadcastEvent(record);
    return;
  }
  Entity& player = record.e1 == playerId ? first : second;
  Entity& other = record.e1 == playerId ? second : first;
  const EntityID otherId = other.id;

  if (other.has<Mob>() && IsSmallBug(other.get<Mob>()) && record.vy < -1.0f &&
      std::fabs(player.position.y - other.position.y) <= 0.3) {
    EvKillEntity kill;
    kill.entity = otherId;
    kill.killer = playerId;
    post(kill);
    AddGameStatistic(GameStatistic::BugsStomped);
    return;
  }

  const MobInfo* otherInfo = other.has<Mob>() ? other.get<Mob>().mobInfo : nullptr;
  const bool large = otherInfo != nullptr && static_cast<int>(otherInfo->size) >= 2;
  if (other.has<Humanoid>() || (other.has<Mob>() && large)) {
    const double dx = other.position.x - player.position.x;
    if (other.has<Humanoid>() && !other.get<Humanoid>().trades && std::fabs(record.vx) > 0.1f &&
        std::fabs(other.position.y - player.position.y) < 1.0 && other.get<Humanoid>().bumpCooldown <= 0.0f) {
      Humanoid& humanoid = other.get<Humanoid>();
      const sf::Vector2<double> pv = BodyVelocity(player);
      if (pv.x * dx > 0.0) {
        // Walking into someone: a step back and a stumble.
        const double back = dx > 0.0 ? -0.5 : 0.5;
        SetEntityPosition(playerId, player.position.x + back, player.position.y, true);
        SetEntityVelocity(playerId, 0.0, 0.0);
        if (player.has<Humanoid>()) player.get<Humanoid>().slowTime = 0.25f;
        PlaySound(kSfxLandingSoft, player.position.x, player.position.y, 0.75f);
      }
      humanoid.bumpCooldown = 0.5f;
      const bool facesAway = (humanoid.facingRight != 0) == (dx > 0.0);
      if (facesAway) {
        humanoid.facingRight = humanoid.facingRight != 0 ? 0u : 1u;
      } else if (gCore->humanoidController != nullptr) {
        gCore->humanoidController->stretch(otherId, 1.0f);
      }
    }
    if (record.vy < 0.0f && player.position.y - other.position.y > 1.0 && player.has<Humanoid>() &&
        player.get<Humanoid>().bouncesOnCreatures && player.has<Physics>()) {
      Physics& body = player.get<Physics>();
      ++body.bounceCount;
      if (body.bounceCount < 2) {
        const double vy = record.vy < -15.0f ? 9.0 : record.vy < -10.0f ? 7.0 : 5.0;
        SetEntityVelocity(playerId, BodyVelocity(player).x, vy);
        PlaySound(kSfxPlantMushroomDestroy, player.position.x, player.position.y, 0.25f, 0.5f);
        PlaySound(kSfxLandingSoft, player.position.x, player.position.y, 0.75f);
        if (RandUnit() < 0.8) {
          if (other.has<Humanoid>() && gCore->humanoidController != nullptr)
            gCore->humanoidController->stretch(otherId, 1.0f);
          else if (other.has<Animal>() && gCore->animalController != nullptr)
            gCore->animalController->startJump(other);
        }
      }
    }
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvProjectileWorldCollision>(EvProjectileWorldCollision& record) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  Entity& e = GetEntity(record.entity);
  TQ_CHECK(e.has<Projectile>());
  Entity& entity = e;
  const Projectile projectile = entity.get<Projectile>();
  const sf::Vector2<double> hit{record.x + static_cast<double>(record.dx), record.y + static_cast<double>(record.dy)};

  if (projectile.type != static_cast<std::int32_t>(ProjectileKind::Arrow)) {
    RemoveSoon(record.entity);
    PlaySound(kSfxSquishLittle, hit.x, hit.y, 1.0f);
  } else {
    const sf::Vector2<double> at = entity.position;
    if (RandUnit() < 0.05) {
      sf::Vector2<double> n = NormaliseVector({record.normal.x, record.normal.y}, 0.01);
      if (n.x == 0.0 && n.y == 0.0) n = {0.0, 1.0};
      sf::Vector2<double> v{record.vx, record.vy};
      const double length = VectorLength(v);
      if (v.x == 0.0 && v.y == 0.0) {
        // 45 radians, as the bounce has always turned.
        v = RotateVector(n, 45.0) * 2.0;
      } else if (length < 2.0) {
        v *= 2.0 / length;
      }
      const double dot = v.x * n.x + v.y * n.y;
      const sf::Vector2<double> r = v - 2.0 * dot * n;
      const sf::Vector2<double> start = hit + 0.5 * NormaliseVector(r, 0.01);
      EntityID arrow = InvalidID;
      CreateArrow(arrow, false, projectile.owner, start, static_cast<float>(r.x), static_cast<float>(r.y));
      RemoveSoon(record.entity);
    } else {
      RemoveSoon(record.entity);
      const sf::Vector2<double> dir = NormaliseVector({record.vx, record.vy}, 0.01);
      const bool mirror = dir.x < 0.0;
      const float angle = static_cast<float>(std::atan2(dir.y, mirror ? -dir.x : dir.x));
      const EntityID stuck = CreateStuckItem(static_cast<int>(record.x), static_cast<int>(record.y),
                                             {record.dx, record.dy}, sf::Vector2f(dir), mirror, angle);
      if (stuck == InvalidID) {
        EntityID item = InvalidID;
        SpawnItemInWorld(item, hit, 0.0f, 0.0f, GetResourceID("item/arrow"));
      }
      if (HasStatusOfType(entity, StatusEffectType::Ignite)) {
        post(StatusEvent(stuck, InvalidID, StatusEffectType::Ignite, 4.0, 0.25));
        FireBlast(mHost, hit, mHost != nullptr && mHost->isOnScreen(hit));
        for (std::uint32_t dy = 0; dy < 2; ++dy) {
          EvSetFire fire;
          fire.what = record.entity;
          fire.x = record.x;
          fire.y = record.y + dy;
          fire.fire = true;
          post(fire);
        }
      }
    }
    // An arrow striking the world sounds like a metal mining hit on a plain block.
    if (gCore->soundManager != nullptr)
      gCore->soundManager->playMiningSound(WeaponSoundMaterial::Metal, WeaponSoundType::Mine,
                                           TargetSoundMaterial::Generic, at.x, at.y, 1.0f);
  }
  if (projectile.explodes) post(PoisonBurst(record.entity, hit));
}

template <>
void EventPump::handle<EvProjectileAsleep>(EvProjectileAsleep& record) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  Entity& entity = GetEntity(record.entity);
  if (!entity.valid() || !entity.has<Projectile>()) return;
  const Projectile projectile = entity.get<Projectile>();
  const sf::Vector2<double> at = entity.position;
  if (projectile.type == static_cast<std::int32_t>(ProjectileKind::Arrow)) {
    EntityID item = InvalidID;
    SpawnItemInWorld(item, at, 0.0f, 0.0f, GetResourceID("item/arrow"));
  }
  if (projectile.explodes) post(PoisonBurst(record.entity, at));
  RemoveSoon(record.entity);
}

template <>
void EventPump::handle<EvEntitySteppedOnFixedEntity>(EvEntitySteppedOnFixedEntity& record) {
  if (gCore != nullptr && gCore->entitySystem != nullptr) {
    Entity& fixed = GetEntity(record.fixedEntity);
    if (fixed.valid() && fixed.has<WorldObject>() && fixed.get<WorldObject>().dissolvesWhenSteppedOn) {
      const WorldObject& object = fixed.get<WorldObject>();
      if (gCore->spriteSystem != nullptr) {
        gCore->spriteSystem->setAnimation(record.fixedEntity, FourCC("dslv"), true);
        gCore->spriteSystem->playOnce(record.fixedEntity, true);
        gCore->spriteSystem->setRemoveOnAnimationEnd(record.fixedEntity);
      }
      PlaySound(kSfxCrumblyRock, fixed.position.x, fixed.position.y, 0.5f);
      for (std::int32_t dy = 0; dy < object.height; ++dy) {
        for (std::int32_t dx = 0; dx < object.width; ++dx) {
          const std::uint32_t x = object.x + static_cast<std::uint32_t>(dx);
          const std::uint32_t y = object.y + static_cast<std::uint32_t>(dy);
          if (object.occupiesCell && gCore->renderer != nullptr) {
            gCore->renderer->invalidateFowAt(x, y);
            gCore->renderer->invalidateLightingAt(x, y, false);
          }
          if (gCore->fluidManager != nullptr) gCore->fluidManager->wakeAround(static_cast<int>(x), static_cast<int>(y));
          if (gCore->aiController != nullptr) gCore->aiController->onBlockChanged(static_cast<int>(x), static_cast<int>(y), true);
          if (mHost != nullptr) mHost->queueMinimapCell(static_cast<int>(x), static_cast<int>(y));
        }
      }
    } else {
      Entity& stepper = GetEntity(record.entity);
      if (stepper.valid() && stepper.has<Physics>() && record.vy <= -25.0f) RebounceEntity(record.fixedEntity);
    }
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvEntityEntityOverlap>(EvEntityEntityOverlap& record) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return;
  Entity& first = GetEntity(record.entity1);
  Entity& second = GetEntity(record.entity2);
  if (!QualifiesForOverlap(first) || !QualifiesForOverlap(second)) return;

  const sf::Vector2<double> p1 = first.position;
  const sf::Vector2<double> p2 = second.position;
  const sf::Vector2<double> d = NormaliseVector(p1 - p2, 0.001);
  const bool push1 = PushableBody(first.get<Physics>());
  const bool push2 = PushableBody(second.get<Physics>());
  const sf::Vector2<double> v1 = BodyVelocity(first);
  const sf::Vector2<double> v2 = BodyVelocity(second);

  if (VectorLength(p1 - p2) < 1.0) {
    const bool walks1 = (p1.x > p2.x && v1.x < v2.x) || (p1.x < p2.x && v1.x > v2.x);
    const bool walks2 = (p2.x > p1.x && v2.x < v1.x) || (p2.x < p1.x && v2.x > v1.x);
    if (walks1 || walks2) {
      // They pass each other instead of shoving.
      const sf::Vector2<double> m = (p1 + p2) * 0.5;
      SetEntityPosition(record.entity1, p2.x + 0.75 * (m.x - p2.x), p2.y + 0.75 * (m.y - p2.y), true);
      SetEntityPosition(record.entity2, p1.x + 0.75 * (m.x - p1.x), p1.y + 0.75 * (m.y - p1.y), true);
      if (walks1) {
        if (push1) ApplyImpulseToEntity(record.entity1, 0.0, 3.0);
      } else if (push2) {
        ApplyImpulseToEntity(record.entity2, 0.0, 3.0);
      }
    }
  } else {
    double s = RandRange(3.0, 5.0);
    if (RandUnit() < 0.05) s *= 6.0;
    const double u = RandRange(0.25 * s, 0.5 * s);
    if (push1) {
      const sf::Vector2<double> impulse = CapX(s * d + sf::Vector2<double>(0.0, u));
      ApplyImpulseToEntity(record.entity1, impulse.x, impulse.y);
    }
    if (push2) {
      const sf::Vector2<double> impulse = CapX(-s * d + sf::Vector2<double>(0.0, u));
      ApplyImpulseToEntity(record.entity2, impulse.x, impulse.y);
    }
  }
  broadcastEvent(record);
}

}  // namespace tq
