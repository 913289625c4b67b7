// The statuses that heal, hurt, burn, freeze, poison and curse: their work on
// each application, the damage-over-time rule they share and the search for
// the creatures around a poisonous or hellfire carrier.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/projectile.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/status.h"
#include "tq/component/worldobject.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/speechanchor.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/effectsystem.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/block.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

using Vec = sf::Vector2<double>;
using Application = EffectSystem::Application;

constexpr int kMaxNeighbours = 16;

bool IsOneShot(const Status& status) { return status.effect.durationType == EffectDuration::OneShot; }

// Damage over time: values above 1 hurt by the value once a second; smaller
// ones hurt by 0.5 at a rate that keeps the value per second.
struct DamageTick {
  float amount;
  double interval;
};

DamageTick DamageOverTime(Status& status) {
  const float v = static_cast<float>(status.effect.value);
  const DamageTick tick = v > 1.0f ? DamageTick{v, 1.0} : DamageTick{0.5f, 0.5 / static_cast<double>(v)};
  if (!IsOneShot(status)) status.tickTimer = tick.interval;
  return tick;
}

// A damage request from a status: nobody dealt it, it may kill.
void PostDamage(EventStreamer& streamer, EntityID target, DamageType type, float amount) {
  EvTryDamageEntity damage;
  damage.entity = target;
  damage.damager = InvalidID;
  damage.item = InvalidID;
  damage.type = type;
  damage.amount = amount;
  damage.lethal = true;
  damage.damageCause = static_cast<DamageCause>(7);
  streamer.stream(damage);
}

// The emitters that show a status; they go with it.
void KeepEmitters(Status& status, const std::vector<EntityID>& ids) {
  status.linkedEntities.clear();
  for (EntityID id : ids) status.linkedEntities.push_back(id);
}

void ShowEmitters(const Status& status, bool shown) {
  for (EntityID id : status.linkedEntities) {
    Entity& emitter = GetEntity(id);
    if (emitter.valid() && emitter.has<Renderable>()) emitter.get<Renderable>().show = shown;
  }
}


void PlayAt(int sfx, Vec at) {
  if (gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, at.x, at.y, 1.0f);
}

// Up to 16 creatures around the carrier within the status's radius; a random
// share of them (at least four, when there are that many) takes the damage.
void DamageNeighbours(EventStreamer& streamer, Entity& entity, const Status& status, DamageType type, float amount) {
  const Vec centre(entity.position.x, entity.position.y + 1.5);
  std::vector<EntityID> found;
  for (Mob& mob : gCore->entitySystem->getComponentArray<Mob>()) {
    Entity& other = GetEntity(mob.entityId);
    if (!other.valid() || other.id == entity.id) continue;
    const Vec at = GetBodyOrEntityPosition(other);
    if (std::hypot(at.x - centre.x, at.y - centre.y) >= status.effect.radius) continue;
    found.push_back(other.id);
    if (static_cast<int>(found.size()) == kMaxNeighbours) break;
  }
  const int n = static_cast<int>(found.size());
  const int count = std::min(n, std::max(4, n / 2));
  for (int i = n - 1; i >= 1; --i) std::swap(found[i], found[CRand() % (i + 1)]);
  for (int i = 0; i < count; ++i) PostDamage(streamer, found[i], type, amount);
}

}  // namespace

// ---- heal ----

void EffectSystem::applyHeal(const Application& a) {
  Entity& entity = a.entity;
  Status& status = a.status;
  // Nothing to heal on an entity without health (the shared empty record
  // must stay untouched).
  const bool hasHealth = entity.has<Health>();
  Health& health = entity.get<Health>();
  const float limit = health.maxHealth - health.maxHealthLoss;

  if (IsOneShot(status)) {
    if (a.first && hasHealth) {
      const float old = health.health;
      const float healed = std::min(static_cast<float>(old + status.effect.value), limit);
      health.health = healed;
      if (a.isPlayer && healed != old) {
        EvPlayerHealthUpdated updated;
        updated.oldHealth = old;
        updated.newHealth = healed;
        stream(updated);
      }
      if (status.effect.notify) {
        // The offset is drawn with or without a renderer, so the draws that
        // follow stay the same.
        const double dx = RandUnit() * 0.5 - 0.25;
        const double dy = RandUnit() * 0.25 + 0.25;
        if (Renderer* renderer = gCore->renderer; renderer != nullptr) {
          const Vec anchor = GetSpeechAnchor(entity.id);
          if (healed > old) {
            renderer->addHealNumber(FormatDamageNumber(healed - old), entity.id, anchor.x + dx, anchor.y + dy);
          } else {
            renderer->addZeroNumber(entity.id, anchor.x + dx, anchor.y + dy);
          }
        }
      }
    }
    if (a.isPlayer) PlayAt(SFX_EFFECT_POSITIVE, GetEntityBodyPosition(entity.id));
    return;
  }

  if (a.first && !status.innate) {
    notice(a, "heal");
    KeepEmitters(status, CreateHealEmitters(entity.id));
  }
  if (!hasHealth) return;
  if (limit > health.health) {
    ShowEmitters(status, true);
    const float old = health.health;
    health.health = std::min(health.health + static_cast<float>(status.effect.value), limit);
    if (a.isPlayer) {
      EvPlayerHealthUpdated updated;
      updated.oldHealth = old;
      updated.newHealth = health.health;
      stream(updated);
      if (a.first) PlayAt(SFX_EFFECT_POSITIVE, GetEntityBodyPosition(entity.id));
    }
  } else {
    ShowEmitters(status, false);
  }
}

// ---- damage over time ----

void EffectSystem::applyDamage(const Application& a) {
  Status& status = a.status;
  if (a.first && a.takesHold && !status.innate) notice(a, "damage");
  if (IsOneShot(status)) return;
  const DamageTick tick = DamageOverTime(status);
  // Tag 66 statuses start hurting on their second application.
  if (status.tag == 66 && a.first) return;
  if (a.takesHold) PostDamage(*this, a.entity.id, DamageType::Normal, tick.amount);
}

void EffectSystem::applyBleed(const Application& a) {
  Entity& entity = a.entity;
  Status& status = a.status;
  if (IsOneShot(status)) return;
  if (a.first && a.takesHold) {
    if (!status.innate) notice(a, "bleed");
    KeepEmitters(status, CreateBleedEmitters(entity.id, sf::Color(entity.get<Health>().bloodColour)));
  }
  const DamageTick tick = DamageOverTime(status);
  if (a.takesHold) PostDamage(*this, entity.id, DamageType::Bleed, tick.amount);
}

void EffectSystem::applyPoison(const Application& a) {
  Status& status = a.status;
  if (a.first) {
    if (!status.innate) notice(a, "poison");
    KeepEmitters(status, CreatePoisonEmitters(a.entity.id));
  }
  if (IsOneShot(status)) return;
  DamageOverTime(status);
  // Poison hurts by its value on every tick, whatever the tick's size.
  if (a.takesHold) PostDamage(*this, a.entity.id, DamageType::Poison, static_cast<float>(status.effect.value));
}

void EffectSystem::applyPoisonous(const Application& a) {
  Status& status = a.status;
  if (a.first) {
    if (!status.innate) notice(a, "poisonous");
    KeepEmitters(status, CreatePoisonCloudEmitters(a.entity.id, static_cast<float>(status.effect.value)));
  }
  if (IsOneShot(status)) return;
  const DamageTick tick = DamageOverTime(status);
  DamageNeighbours(*this, a.entity, status, DamageType::Poison, tick.amount);
}

// ---- fire ----

void EffectSystem::applyIgnite(const Application& a) {
  Entity& entity = a.entity;
  Status& status = a.status;
  if (a.first) {
    if (!status.innate) notice(a, "ignite");
    if (entity.has<Renderable>() && !entity.get<SpriteDriver>().noEffects) {
      KeepEmitters(status, CreateFlameEmitters(entity.id));
    }
  }
  // Projectiles and things that burn by nature take no damage from it.
  const bool immune = entity.has<Projectile>() || (!entity.has<Mob>() && a.effectable.kindling);
  if (a.takesHold && !immune) {
    PostDamage(*this, entity.id, DamageType::Fire, static_cast<float>(status.effect.value));
    if (entity.has<Humanoid>()) {
      const Humanoid& humanoid = entity.get<Humanoid>();
      burnWornItem(entity, humanoid.wornSlot[static_cast<int>(Wearable::Armour)]);
      burnWornItem(entity, humanoid.wornSlot[static_cast<int>(Wearable::Shield)]);
      burnWornItem(entity, humanoid.wornSlot[static_cast<int>(Wearable::Helm)]);
    }
  }
  if (entity.has<WorldObject>()) {
    WorldObject& object = entity.get<WorldObject>();
    object.burning = true;
    // Lava keeps what lies in it burning.
    if (object.inFluid && object.fluidKind == static_cast<std::uint8_t>(Fluid::Lava)) status.elapsed = 0.0;
  }
}

bool EffectSystem::burnWornItem(Entity& entity, int slot) {
  if (slot == Inventory::kInvalidSlot) return false;
  Entity& item = GetEntity(GetInventorySlot(entity.id, slot).item);
  if (!item.valid() || !item.has<Item>()) return false;
  const ItemInfo* info = FindItemInfo(item.get<Item>().itemInfoId);
  if (info == nullptr) return false;
  const double resistance = info->wearable.resistance[static_cast<int>(DamageType::Fire)];
  if (resistance >= 1.0) return false;
  EvDamageEntity damage;
  damage.entity = item.id;
  damage.damager = InvalidID;
  damage.item = InvalidID;
  damage.type = DamageType::Fire;
  damage.amount = static_cast<float>(2.0 - 1.5 * resistance);
  damage.damageCause = static_cast<DamageCause>(7);
  stream(damage);
  return true;
}

void EffectSystem::applyHellfire(const Application& a) {
  Entity& entity = a.entity;
  Status& status = a.status;
  if (!IsOneShot(status)) {
    const DamageTick tick = DamageOverTime(status);
    const auto& under = a.effectable.submerged;
    if (under[static_cast<int>(Fluid::Water)].full || under[static_cast<int>(Fluid::Swamp)].full ||
        under[static_cast<int>(Fluid::Mud)].full) {
      PostDamage(*this, entity.id, DamageType::Normal, tick.amount);
    }
    DamageNeighbours(*this, entity, status, DamageType::Fire, tick.amount);
  }

  // One application in four sets a few meltable cells around the carrier
  // alight, sweeping the columns in a pattern that changes each time.
  static constexpr std::array<std::array<int, 7>, 4> kColumns = {{
      {-3, -2, -1, 0, 1, 2, 3},
      {0, 1, -1, 2, -2, 3, -3},
      {3, 2, 1, 0, -1, -2, -3},
      {0, -1, 1, -2, 2, -3, 3},
  }};
  static int calls = 0;
  static int row = 0;
  if (calls++ % 4 != 0) return;
  FireManager* fire = gCore->fireManager;
  World* world = gCore->world;
  if (fire == nullptr || world == nullptr || !fire->hasChunk(0, 0)) return;
  row = (row + 1) % 4;
  const int target = CRand() % 3 + 1;
  const WorldPosition p(entity.position);
  std::vector<sf::Vector2i> cells;
  for (int pass = 0; pass < 7 && static_cast<int>(cells.size()) < target; ++pass) {
    for (int dx : kColumns[row]) {
      const int x = p.x + dx;
      const int y = RandUnit() < 0.3 ? p.y - 1 : p.y - 2 + CRand() % 7;
      const bool inside = x / 256 >= 1 && y / 256 >= 1 && x / 256 < world->chunksWide() - 1 &&
                          y / 256 < world->chunksHigh() - 1;
      if (!inside) continue;
      const FireCell& cell = fire->getCell(x, y);
      if (cell.fire != 0 || !cell.hasBlock) continue;
      const Block block = world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      if (!GetBlockInfo(block.type, true).isMeltable) continue;
      cells.emplace_back(x, y);
      if (static_cast<int>(cells.size()) == target) break;
    }
  }
  for (const sf::Vector2i& cell : cells) {
    EvSetFire set;
    set.what = entity.id;
    set.x = static_cast<std::uint32_t>(cell.x);
    set.y = static_cast<std::uint32_t>(cell.y);
    set.fire = true;
    stream(set);
  }
}

// ---- cold ----

void EffectSystem::applyFreeze(const Application& a) {
  Entity& entity = a.entity;
  Status& status = a.status;
  if (!a.first) return;
  if (!status.innate) {
    notice(a, "freeze");
    if (a.takesHold && entity.has<Mob>()) {
      Mob& mob = entity.get<Mob>();
      mob.freezeSlowdown = 0.0;
      for (const Status& other : a.effectable.statuses) {
        if (other.effect.type == StatusEffectType::Freeze) mob.freezeSlowdown = 0.4;
      }
    }
  }
  KeepEmitters(status, CreateFrostEmitters(entity.id));
}

// ---- curses ----

void EffectSystem::applyCurse(const Application& a) {
  Entity& entity = a.entity;
  Status& status = a.status;
  if (!a.first) return;
  if (!status.innate) notice(a, "cursed");
  KeepEmitters(status, CreateCurseEmitters(entity.id));
  if (!a.takesHold) return;
  if (entity.has<Mob>()) entity.get<Mob>().mCursed = true;
  if (a.isPlayer) AddCurseTaken();
  if (gCore->graphicsSettings.graphicsLevel > 1) {
    static const ResourceID kSkullFly = GetResourceID("mob/skullfly");
    Vec at = GetBodyOrEntityPosition(entity);
    at.y += 3.5;
    for (int i = 0; i < 3; ++i) spawnAttachedMob(status, entity, kSkullFly, at);
  }
}

void EffectSystem::applyUncurse(const Application& a) {
  Entity& entity = a.entity;
  Status& status = a.status;
  if (!a.first) return;
  bool revealed = false;
  if (entity.has<Inventory>()) {
    const int size = entity.get<Inventory>().size;
    for (int slot = 0; slot < size; ++slot) {
      if (!HasInventoryItem(entity.id, slot)) continue;
      Entity& itemEntity = GetEntity(GetInventorySlot(entity.id, slot).item);
      if (!itemEntity.valid() || !itemEntity.has<Item>()) continue;
      Item& item = itemEntity.get<Item>();
      bool changed = false;
      if (item.cursed) {
        item.cursed = false;
        revealed = changed = true;
      }
      if (!item.curseRevealed) {
        item.curseRevealed = true;
        changed = true;
      }
      if (changed) {
        EvInventoryChanged inventoryChanged;
        inventoryChanged.entity = entity.id;
        inventoryChanged.itemIndex = slot;
        stream(inventoryChanged);
      }
    }
  }
  for (const Status& other : a.effectable.statuses) {
    if (other.effect.type != StatusEffectType::Curse) continue;
    EvRemoveStatusEffect remove;
    remove.target = entity.id;
    remove.statusId = static_cast<std::uint32_t>(other.statusId);
    stream(remove);
    revealed = true;
  }
  notice(a, "uncursed", status.effect.notify && revealed);
}

// ---- haggling ----

namespace {

const std::array<const char*, 19>& HaggleLines() {
  static const std::array<const char*, 19> kLines = {
      "Alas, poor Yorick!",
      "I knew him, Horace!",
      "A fellow of infinite jest, of most excellent fancy.",
      "How abhorred in my imagination it is!",
      "Be not afraid of greatness!",
      "To thine own self be true!",
      "There is nothing either good or bad.\nBut thinking makes it so.",
      "O Romeo, Romeo! wherefore art thou Romeo?",
      "A fair price is the one you walk away from.",
      "My purse has ears, and they are listening.",
      "Gold weighs less than regret.",
      "Every coin remembers whose hand it left.",
      "Half now, half never.",
      "I have sold worse to wiser folk.",
      "That is not a bargain, that is a confession.",
      "Shake on it before the moon changes its mind.",
      "Cheap is a word for people who cannot count.",
      "I came for a deal and I intend to leave with one.",
      "Name your price, then halve it for my sake.",
  };
  return kLines;
}

}  // namespace

void EffectSystem::applyHaggle(const Application& a) {
  Entity& entity = a.entity;
  if (a.first) {
    notice(a, "haggling");
    a.effectable.haggling = true;
  }
  if (!entity.has<Humanoid>()) return;
  const Humanoid& humanoid = entity.get<Humanoid>();
  if (!humanoid.speaking || humanoid.silenced || RandUnit() <= 0.95) return;
  const auto& lines = HaggleLines();
  const char* line = lines[static_cast<std::size_t>(CRand()) % lines.size()];
  if (gCore->renderer != nullptr) gCore->renderer->addSpeechText(line, 0.0, 4.9, entity.id, 6.0f);
}

}  // namespace tq
