// What the tool an entity holds mines, and how fast; what a ranged weapon,
// staff or wand deals per damage type.

#include <algorithm>
#include <cmath>

#include "tq/common/log.h"
#include "tq/component/item.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"

namespace tq {

namespace {

// Mining speed by the tool's effective level.
constexpr double kLevelSpeeds[5] = {1.0, 2.08, 4.55, 7.8, 13.0};

// How the tool mines the block through one of the block's mining types.
MiningAbility MineAs(MiningType type, const Item& tool, const ItemInfo& info, const BlockInfo& block) {
  MiningAbility ability;
  ability.canDestroy = block.canDestroy;
  if (type == MiningType::None) return ability;

  int level = info.melee.miningLevel[static_cast<int>(type)];
  if (type == MiningType::Ore && tool.hasAspect(ItemAspect::Miner)) ++level;
  if (type == MiningType::Chop && tool.hasAspect(ItemAspect::Sharp)) ++level;
  if (tool.hasAspect(ItemAspect::Defective)) --level;
  level = std::clamp(level, 0, 4);

  if (level < block.miningLevel || tool.broken) {
    ability.canMine = block.miningLevel <= 0;
    ability.speed = 1.0;
    ability.miningType = info.melee.miningType;
  } else {
    const bool poor = tool.hasAspect(ItemAspect::Weak) || tool.hasAspect(ItemAspect::Defective);
    ability.canMine = true;
    ability.speed = std::max(kLevelSpeeds[level] * (poor ? 0.5 : 1.0) * (level >= 1 ? block.miningMultiplier : 1.0),
                             1.0);
    // A level-0 tool only scrapes: it mines the way it always does.
    ability.miningType = level >= 1 ? type : info.melee.miningType;
  }
  ability.miningLevel = level;
  return ability;
}

}  // namespace

MiningAbility GetMiningAbility(EntityID entityId, EntityID tool, const BlockInfo& block) {
  TQ_GCHECK(entityId != InvalidID);

  MiningAbility ability;
  ability.canDestroy = block.canDestroy;
  if (tool == InvalidID) {
    ability.speed = 0.75;
    ability.canMine = block.miningLevel <= 0;
    return ability;
  }

  const Item& item = GetEntity(tool).get<Item>();
  const ItemInfo* info = item.itemBaseType == 1 ? GetItemInfo(item.itemInfoId) : nullptr;
  if (info == nullptr || info->type != ItemType::Melee) {
    ability.speed = 1.0;
    ability.canMine = block.miningLevel <= 0;
    return ability;
  }

  const MiningAbility first = MineAs(block.damageType, item, *info, block);
  const MiningAbility second = MineAs(block.secondaryDamageType, item, *info, block);
  if (second.canMine && (!first.canMine || first.speed < second.speed)) return second;
  return first;
}

std::array<float, 12> GetRangedDamage(const ItemInfo* info) {
  std::array<float, 12> damage{};
  // The checks only write once a fatal error is on its way; the values stay
  // zero then.
  if (info == nullptr) {
    TQ_LOG(G_FATAL) << "Check failed: (info != nullptr): ";
    return damage;
  }
  if (info->type != ItemType::Ranged && info->type != ItemType::Staff && info->type != ItemType::Wand) {
    TQ_LOG(G_FATAL) << "Check failed: (info->itemType == ItemType::Ranged || info->itemType == ItemType::Staff || "
                       "info->itemType == ItemType::Wand): ";
    return damage;
  }
  for (int i = 0; i < kNumDamageTypes; ++i) {
    const double value = info->ranged.damage[i];
    damage[static_cast<std::size_t>(i)] = value == 0.0 ? 0.0f : static_cast<float>(std::pow(value, 1.35) * 2.0);
  }
  return damage;
}

std::array<float, 12> GetWeaponDamage(const ItemInfo* info) {
  std::array<float, 12> damage{};
  if (info == nullptr) return damage;
  if (info->type == ItemType::Ranged || info->type == ItemType::Staff || info->type == ItemType::Wand) {
    return GetRangedDamage(info);
  }
  for (int i = 0; i < kNumDamageTypes; ++i) damage[static_cast<std::size_t>(i)] = static_cast<float>(info->melee.damage[i]);
  return damage;
}

}  // namespace tq
