// The player's state and inventory sections of a region's save data.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>

#include "tq/common/data/archive.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/game/gameservices.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {

namespace {

constexpr std::uint32_t kPlayerStateVersion = 6;
constexpr std::uint32_t kPlayerInventoryVersion = 1;
// The game's inventory record: what an empty one looks like.
constexpr std::uint32_t kInventoryRecordVersion = 7;
// Old files carry a block of 16 effects that nothing reads any more.
constexpr int kLegacyEffects = 16;
// Permanent fires and poisons of these source tags outlast a save, as a
// short timed status.
constexpr int kKeptIgniteTag = 64;
constexpr int kKeptPoisonTag = 65;
constexpr double kKeptPermanentDuration = 6.0;

bool IsInjury(StatusEffectType type) {
  return type == StatusEffectType::Wounded || type == StatusEffectType::CriticallyWounded;
}

void SerialiseEffects(Archive& archive, SerialisedStatusEffect (&effects)[SerialisedPlayerState::kEffects],
                      std::uint32_t layout) {
  for (SerialisedStatusEffect& effect : effects) effect.serialise(archive, layout);
}

void WriteZeroWords(Archive& archive) {
  for (int i = 0; i < 3; ++i) archive.serialise(std::uint32_t{0});
}

// What a saved effect holds that the effect system has no meaning for; null
// when it holds nothing of the kind. The game names every kind it knows.
const char* SavedEffectFault(const SerialisedStatusEffect& effect) {
  if (StatusEffectTypeName(effect.type, 1.0) == "unknown effect") return "of an unknown kind";
  const auto duration = static_cast<std::int32_t>(effect.durationType);
  if (duration < static_cast<std::int32_t>(EffectDuration::Permanent) ||
      duration > static_cast<std::int32_t>(EffectDuration::OneShot)) {
    return "of an unknown duration kind";
  }
  const auto damage = static_cast<std::int32_t>(effect.damageType);
  if (damage < static_cast<std::int32_t>(DamageType::Normal) || damage > static_cast<std::int32_t>(DamageType::Rust)) {
    return "of an unknown damage type";
  }
  if (!std::isfinite(effect.duration) || !std::isfinite(effect.value) || !std::isfinite(effect.illuminateFactor)) {
    return "with a value that is not a number";
  }
  return nullptr;
}

}  // namespace

void SerialisedPlayerState::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(health);
  if (version >= 2) {
    archive.serialise(doorCount);
    for (DoorPair& pair : doors) {
      archive.serialise(pair.region);
      archive.serialise(pair.door);
    }
  }
  if (version >= 3) {
    for (int i = 0; i < kLegacyEffects; ++i) {
      SerialisedStatusEffect unused;
      unused.serialise(archive, 1);
    }
  }
  // Each later form replaces what the earlier one read.
  if (version >= 4) SerialiseEffects(archive, effects, 1);
  if (version >= 5) SerialiseEffects(archive, effects, 2);
  if (version >= 6) SerialiseEffects(archive, effects, 3);
}

void MobInventoryState::serialise(Archive& archive, std::uint32_t /*version*/) {
  archive.serialise(wieldIndex);
  archive.serialise(helm);
  archive.serialise(armour);
  archive.serialise(shield);
}

void RegionScene::savePlayerState(std::ostream& out) {
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  SerialisedPlayerState record;
  int used = 0;
  const auto keep = [&](const SerialisedStatusEffect& effect) {
    if (used < SerialisedPlayerState::kEffects) record.effects[used++] = effect;
  };

  const EntityID player = mEventState.mPlayerEntity;
  if (mEventState.mAlive) {
    Entity& entity = gCore->entitySystem->getEntity(player);
    if (entity.has<Health>()) record.health = entity.get<Health>().health;
    if (entity.has<Effectable>()) {
      for (const Status& status : entity.get<Effectable>().statuses) {
        if (!status.active) continue;
        const StatusEffect& effect = status.effect;
        if (IsInjury(effect.type)) {
          keep(SerialisedStatusEffect(status));
        } else if (effect.durationType == EffectDuration::Permanent) {
          const bool keptFire = effect.type == StatusEffectType::Ignite && status.tag == kKeptIgniteTag;
          const bool keptPoison = effect.type == StatusEffectType::Poison && status.tag == kKeptPoisonTag;
          if (!keptFire && !keptPoison) continue;
          // A fresh timed copy: the whole 6 s remain after loading.
          StatusEffect timed = effect;
          timed.durationType = EffectDuration::Temporary;
          timed.duration = kKeptPermanentDuration;
          timed.value = effect.value * 0.5;
          keep(SerialisedStatusEffect(timed));
        } else if (effect.durationType == EffectDuration::Temporary) {
          if (effect.duration - status.elapsed >= 1.0 && IsPersistentStatusEffect(effect.type)) {
            keep(SerialisedStatusEffect(status));
          }
        }
      }
    }
  } else {
    record.health = 0.0f;
    for (const StatusEffect& effect : mKeptInjuries) {
      if (IsInjury(effect.type)) {
        keep(SerialisedStatusEffect(effect));
      } else {
        TQ_LOG(WARN) << "Can't serialise " << StatusEffectTypeName(effect.type, effect.value);
      }
    }
  }

  int doors = 0;
  for (const UnlockedDoor& door : mUnlockedDoors) {
    if (doors == SerialisedPlayerState::kDoorPairs) {
      TQ_LOG(WARN) << "No room to save the unlocked door " << door.door << " of region " << door.region;
      continue;
    }
    record.doors[doors].region = door.region;
    record.doors[doors].door = door.door;
    ++doors;
  }
  record.doorCount = doors;

  archive.serialiseVersion(kPlayerStateVersion);
  WriteZeroWords(archive);
  archive.serialiseStruct(record);
}

void RegionScene::loadPlayerState(std::istream& in) {
  Archive archive(&in, "Player State");
  archive.serialiseMarker();
  if (archive.fail()) return;
  SerialisedPlayerState record;
  archive.serialiseVersion(kPlayerStateVersion);
  for (int i = 0; i < 3; ++i) {
    std::uint32_t ignored = 0;
    archive.serialise(ignored);
  }
  archive.serialiseStruct(record);
  // Nothing of a broken section is applied.
  if (archive.fail()) return;

  const EntityID player = mEventState.mPlayerEntity;
  // Health 0 is a dead player's: nothing to set.
  if (!std::isfinite(record.health) || record.health < 0.0f) {
    TQ_LOG(WARN) << "Player state has health " << record.health << "; the player's health is left as it is";
  } else if (record.health != 0.0f) {
    Entity& entity = gCore->entitySystem->getEntity(player);
    if (player != InvalidID && entity.has<Health>()) entity.get<Health>().health = record.health;
    EvPlayerHealthUpdated updated;
    updated.oldHealth = record.health;
    updated.newHealth = record.health;
    stream(updated);
  }

  int count = record.doorCount;
  if (count < 0 || count > SerialisedPlayerState::kDoorPairs) {
    TQ_LOG(WARN) << "Player state has " << count << " unlocked doors, outside 0 to "
                 << SerialisedPlayerState::kDoorPairs;
    count = std::clamp(count, 0, SerialisedPlayerState::kDoorPairs);
  }
  mUnlockedDoors.clear();
  for (int i = 0; i < count; ++i) mUnlockedDoors.push_back({record.doors[i].region, record.doors[i].door});

  for (const SerialisedStatusEffect& saved : record.effects) {
    if (saved.type == static_cast<StatusEffectType>(0)) continue;
    if (const char* fault = SavedEffectFault(saved)) {
      TQ_LOG(WARN) << "Player state has a status effect " << fault << " (type " << static_cast<std::int32_t>(saved.type)
                   << "); it is dropped";
      continue;
    }
    if (mEventState.mAlive) {
      EvApplyStatusEffect apply;
      apply.notify = false;
      apply.target = player;
      apply.owner = InvalidID;
      apply.tag = InvalidID;
      apply.innate = false;
      apply.effect = saved.toStatusEffect();
      apply.effect.notify = false;
      stream(apply);
    } else if (IsInjury(saved.type)) {
      mKeptInjuries.push_back(saved.toStatusEffect());
    } else {
      TQ_LOG(WARN) << "Can't serialise " << StatusEffectTypeName(saved.type, saved.value);
    }
  }
}

void RegionScene::savePlayerInventory(std::ostream& out) {
  Archive archive(&out, "OutArchive");
  if (!mEventState.mAlive && !mEventState.mSavedInventory.empty()) {
    archive.serialiseRawBinaryString(mEventState.mSavedInventory);
    return;
  }
  archive.serialiseMarker();
  MobInventoryState state;
  Entity& entity = gCore->entitySystem->getEntity(mEventState.mPlayerEntity);
  if (mEventState.mAlive && entity.has<Humanoid>()) {
    const Humanoid& humanoid = entity.get<Humanoid>();
    state.wieldIndex = static_cast<int>(humanoid.heldSlot);
    state.helm = humanoid.wornSlot[0];
    state.armour = humanoid.wornSlot[1];
    state.shield = humanoid.wornSlot[2];
  }
  archive.serialiseVersion(kPlayerInventoryVersion);
  archive.serialiseStruct(state);

  if (!mEventState.mAlive) {
    // A dead player with nothing kept: an empty inventory record, so that
    // the section still reads back.
    Archive inventory(&out, "OutArchive");
    inventory.serialiseMarker();
    inventory.serialiseVersion(kInventoryRecordVersion);
    WriteZeroWords(inventory);
    inventory.serialise(std::uint32_t{0});
    return;
  }
  if (!entity.has<Inventory>()) {
    TQ_LOG(FATAL) << "Check failed: (e.has<Inventory>()): ";
    return;
  }
  if (mGame != nullptr) mGame->saveInventory(mEventState.mPlayerEntity, out);
}

void RegionScene::loadPlayerInventory(std::istream& in) {
  Archive archive(&in, "Player Inventory");
  archive.serialiseMarker();
  if (archive.fail()) return;
  MobInventoryState state;
  archive.serialiseVersion(kPlayerInventoryVersion);
  archive.serialiseStruct(state);
  if (archive.fail()) return;

  const EntityID player = mEventState.mPlayerEntity;
  std::map<int, EntityID> items;
  if (mGame != nullptr) items = mGame->loadInventory(player, in, *this);

  EvInventoryChanged changed;
  changed.entity = player;
  changed.itemIndex = -2;
  stream(changed);

  // Another index would be clamped onto a slot by the inventory's lookups
  // (those of an inventory without slots give an empty slot for any index);
  // 0, the default, stands for an empty inventory too.
  Entity& entity = gCore->entitySystem->getEntity(player);
  const int size = entity.has<Inventory>() ? entity.get<Inventory>().size : 0;
  const int slots = size > 0 ? std::min(size, Inventory::MaxItems) : Inventory::MaxItems;
  if (state.wieldIndex != 0 && (state.wieldIndex < Inventory::kSpareSlot || state.wieldIndex >= slots)) {
    TQ_LOG(WARN) << "Player inventory wields slot " << state.wieldIndex << ", outside -1 to " << slots - 1
                 << "; using 0";
    state.wieldIndex = 0;
  }

  const int worn[Humanoid::kWornParts] = {state.helm, state.armour, state.shield};
  for (int part = 0; part < Humanoid::kWornParts; ++part) {
    if (worn[part] == -2) continue;
    const auto found = items.find(worn[part]);
    if (found == items.end()) continue;
    EvWearItem wear;
    wear.entity = player;
    wear.itemId = found->second;
    wear.part = static_cast<Wearable>(part);
    stream(wear);
  }

  EvWieldItem wield;
  wield.entity = player;
  wield.itemIndex = state.wieldIndex;
  stream(wield);
}

void RegionScene::savePlayerInventory(std::string& out) {
  std::ostringstream bytes(std::ios::out | std::ios::binary);
  savePlayerInventory(static_cast<std::ostream&>(bytes));
  out = bytes.str();
}

void RegionScene::loadPlayerInventory(const std::string& saved) {
  std::istringstream bytes(saved, std::ios::in | std::ios::binary);
  loadPlayerInventory(static_cast<std::istream&>(bytes));
}

}  // namespace tq
