// The humanoid controller: the held-item state (what the humanoid holds and
// how fast it swings or shoots), mining, and the place, attach, use and
// activate requests that the action cycle makes.

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldqueries.h"

namespace tq {

namespace {

// The cause a tool's own wear carries on its DamageEntity.
constexpr int kDamageCauseToolWear = 13;

// What a hit on a cell needs to know about the humanoid's held slot.
struct HeldTool {
  EntityID item = InvalidID;
  const ItemInfo* info = nullptr;  // only for an item (not a block)
};

HeldTool HeldToolOf(const Humanoid& h) {
  HeldTool tool;
  tool.item = GetInventorySlot(h.entityId, static_cast<int>(h.heldSlot)).item;
  if (GetItemBaseType(tool.item) == static_cast<int>(ItemBaseType::Item)) {
    tool.info = GetItemInfo(GetEntity(tool.item).get<Item>().itemInfoId);
  }
  return tool;
}

// The layer a hit on the cell strikes: the wall only where the foreground is
// empty and the wall has an open side (a wall shut in by walls cannot be
// reached); false when there is nothing to hit.
bool ChooseHitLayer(std::uint32_t x, std::uint32_t y, bool wallAllowed, bool& wall) {
  const World* world = gCore->world;
  if (world == nullptr) return false;
  const Block foreground = world->getBlock(x, y);
  const Block background = world->getBackgroundBlock(x, y);
  wall = wallAllowed && foreground.type == 0 && background.type != 0 &&
         !IsSurroundedByBackground(static_cast<int>(x), static_cast<int>(y));
  return wall || foreground.type != 0;
}

// Starts the mining record afresh unless it already holds this cell and
// layer; false after the failed check of a block type without a record.
bool TakeMinedBlock(HumanoidMiningBlock& cmb, std::uint32_t x, std::uint32_t y, bool wall) {
  if (cmb.active && cmb.x == x && cmb.y == y && cmb.wall == wall) return true;
  const World* world = gCore->world;
  const std::uint16_t type = wall ? world->getBackgroundBlock(x, y).type : world->getBlock(x, y).type;
  cmb.info = &GetBlockInfo(type, !wall);
  if (cmb.info == nullptr) {
    TQ_LOG(G_FATAL) << "Check failed: (o.cmb.info != nullptr): " << "Trying to mine a block of type: " << type
                    << " which has no BlockInfo!";
    return false;
  }
  cmb.wall = wall;
  cmb.x = x;
  cmb.y = y;
  cmb.active = true;
  cmb.health = static_cast<float>(cmb.info->health);
  return true;
}

// Wears the mined block down by one hit: HitBlock while it holds, else the
// mining sound and MineBlock (and the record is done). The break carries the
// tool's level on every path: the block's own drop asks for it, and a swing
// at the aim point (in a jump, say, where no target was latched) breaks the
// same block with the same tool. Returns whether the block survived.
bool StrikeMinedBlock(EventStreamer& out, Humanoid& h, const HeldTool& tool, const MiningAbility& r) {
  HumanoidMiningBlock& cmb = h.cmb;
  bool damaged = false;
  if (r.canDestroy && r.canMine) {
    cmb.health -= static_cast<float>(r.speed);
    damaged = true;
  }
  if (cmb.health > 0.0f) {
    EvHitBlock hit;
    hit.entity = h.entityId;
    hit.itemIndex = static_cast<std::int32_t>(h.heldSlot);
    hit.x = cmb.x;
    hit.y = cmb.y;
    hit.wall = cmb.wall;
    hit.damaged = damaged;
    hit.damage = r.speed;
    hit.health = cmb.health;
    out.stream(hit);
    return true;
  }
  if (gCore->soundManager != nullptr) {
    gCore->soundManager->playMiningSound(tool.info != nullptr ? tool.info->sfxMaterial : WeaponSoundMaterial::Generic,
                                         tool.info != nullptr ? tool.info->sfxType : WeaponSoundType::Generic,
                                         cmb.info->sfxMaterial, cmb.x, cmb.y, 0.5f);
  }
  EvMineBlock mine;
  mine.entity = h.entityId;
  mine.x = cmb.x;
  mine.y = cmb.y;
  mine.wall = cmb.wall;
  mine.miningType = r.miningType;
  mine.miningLevel = r.miningLevel;
  mine.crumble = tool.info != nullptr && tool.info->hasTag(ItemTag::Crumble);
  mine.indexInChain = 0;
  mine.damage = r.speed;
  out.stream(mine);
  cmb.active = false;
  cmb.info = nullptr;
  return false;
}

// Whether a fire effect of the item's hit lists takes: each one draws its
// chance, the first that takes ends the search.
bool DrawFireChance(const ItemInfo& info) {
  for (const ItemEffectList* list : {&info.onHit, &info.onHitSuccess}) {
    for (const StatusEffect& effect : *list) {
      if (effect.type != StatusEffectType::Ignite) continue;
      if (effect.percentage > RandUnit()) return true;
    }
  }
  return false;
}

void PostSetFire(EventStreamer& out, EntityID what, std::uint32_t x, std::uint32_t y) {
  EvSetFire fire;
  fire.what = what;
  fire.x = x;
  fire.y = y;
  fire.fire = true;
  out.stream(fire);
}

// The hand is hidden behind a held block and behind items drawn without a
// held pose (and worn kinds, whose held look is their icon); the bucket keeps
// it.
bool HandHidden(const Humanoid& h) {
  if (h.holdingBlock || h.holdingWallBlock) return true;
  if (!h.wielding || h.itemInfo == nullptr) return false;
  static const ResourceID bucket = GetResourceID("item/bucket");
  if (h.itemInfo->id == bucket) return false;
  const ItemType type = h.itemInfo->type;
  return !h.heldItemHasEPose || type == ItemType::WearableHat || type == ItemType::WearableArmour ||
         type == ItemType::WearableShield;
}

}  // namespace

bool Humanoid::wieldsRanged() const { return itemInfo != nullptr && IsRangedType(itemInfo->type); }

bool Humanoid::wieldsAttachable() const { return itemInfo != nullptr && itemInfo->type == ItemType::Attachable; }

bool Humanoid::wieldsUsable() const { return itemInfo != nullptr && itemInfo->type == ItemType::Usable; }

void HumanoidController::refreshWieldState(Humanoid& h) {
  if (h.entityId == InvalidID) return;
  EntitySystem& entities = *gCore->entitySystem;
  Entity& e = HumanoidEntity(h);

  const EntityID item = GetInventorySlot(h.entityId, static_cast<int>(h.heldSlot)).item;
  const bool hasItem = entities.getEntity(item).valid();
  const int baseType = GetItemBaseType(item);
  std::uint16_t blockType = 0;
  bool wall = false;
  int count = 0;
  if (hasItem) GetBlockItemData(item, blockType, wall, count);

  h.holdingBlock = hasItem && baseType == 0 && !wall;
  h.holdingWallBlock = hasItem && baseType == 0 && wall;
  h.wielding = hasItem && baseType == 1;
  h.wieldingStaff = false;
  h.wieldingWand = false;
  h.heldBlockType = hasItem ? blockType : 0;

  h.windUpTime = h.baseWindUp;
  h.recoveryTime = h.baseRecovery;
  h.swingDurationFactor = 1.0f;
  h.swingStyle = 1;
  h.swingReach = 1.0f;
  h.heldItemBaseAngle = -30;
  h.heavySwing = false;
  h.itemInfo = nullptr;
  h.swingTime[0] = h.swingTime[1] = 0.4f / h.attackSpeed;
  h.wieldedAspects.clear();

  if (!h.wielding) {
    h.swingStyle = 0;
    h.windUpTime = 0.0f;
    h.recoveryTime = 0.0f;
  } else {
    const Item& held = entities.getEntity(item).get<Item>();
    h.itemInfo = GetItemInfo(held.itemInfoId);
    h.wieldedAspects = held.aspects;
    if (h.itemInfo == nullptr) {
      TQ_LOG(G_FATAL) << "Check failed: (o.itemInfo != nullptr): ";
      return;
    }
    const ItemInfo& info = *h.itemInfo;
    if (info.type == ItemType::Melee) {
      h.swingStyle = static_cast<std::int32_t>(info.melee.attackType);
      h.heavySwing = h.swingStyle == 2;
      const float f = static_cast<float>(info.melee.attackSpeed * 1.15);
      h.swingDurationFactor = f;
      h.windUpTime /= f;
      h.recoveryTime /= f;
      // The aspects add up.
      if (held.hasAspect(ItemAspect::Giant)) {
        h.heavySwing = true;
        h.swingDurationFactor *= 0.66f;
        h.windUpTime += 0.1f;
        h.recoveryTime += 0.2f;
      }
      if (held.hasAspect(ItemAspect::Fast)) {
        h.swingDurationFactor *= 1.3f;
        h.windUpTime -= 0.1f;
        h.recoveryTime -= 0.2f;
      }
      if (held.hasAspect(ItemAspect::Slow)) {
        h.swingDurationFactor *= 0.66f;
        h.windUpTime += 0.1f;
        h.recoveryTime += 0.1f;
      }
      // A slow weapon swings little slower but winds up and recovers longer.
      if (h.swingDurationFactor < 1.0f) {
        const float d = 1.0f - h.swingDurationFactor;
        h.windUpTime += 0.5f * d;
        h.recoveryTime += 0.3f * d;
        h.swingDurationFactor = 1.0f - 0.125f * d;
      }
      // Pauses too short to see are dropped.
      for (float* t : {&h.windUpTime, &h.recoveryTime}) {
        *t = std::max(*t, 0.0f);
        if (*t < 0.15f) *t = 0.0f;
      }
    } else if (IsRangedType(info.type)) {
      h.wieldingStaff = info.type == ItemType::Staff;
      h.wieldingWand = info.type == ItemType::Wand;
      h.shotInterval = static_cast<float>(info.ranged.secondsPerShot);
      h.accuracy = info.ranged.accuracy;
      if (held.hasAspect(ItemAspect::Giant)) h.shotInterval *= 1.25f;
      if (held.hasAspect(ItemAspect::Fast)) h.shotInterval *= 0.5f;
      if (held.hasAspect(ItemAspect::Slow)) h.shotInterval *= 2.0f;
    } else {
      h.swingStyle = 0;
      h.swingDurationFactor = 1.0f;
      h.windUpTime = h.baseWindUp * 0.25f;
      h.recoveryTime = h.baseRecovery * 0.25f;
    }
    h.swingTime[0] = h.swingTime[1] = 0.4f / (h.swingDurationFactor * h.attackSpeed);
    const float reach = h.swingStyle == 1 ? 1.75f : (h.swingStyle == 2 || h.swingStyle == 3) ? 2.625f : 1.5f;
    h.swingReach = reach * std::fabs(e.get<Renderable>().scale.x);
  }

  if (e.has<Effectable>() && e.get<Effectable>().frenzied) {
    if (h.windUpTime > 0.0f) h.windUpTime *= 0.5f;
    if (h.recoveryTime > 0.0f) h.recoveryTime *= 0.5f;
    h.swingTime[1] *= 0.5f;
  }

  if (hasItem) {
    // A new item in the middle of an attack: that swing does nothing.
    if (h.swingPoseActive) h.actionCancelled = true;
    resetArmPose(h);
    return;
  }
  if (h.acting && !h.actionPlace) h.acting = false;
  if (h.actionPlace) {
    h.actionPlace = false;
    if (!h.actionAttack) h.acting = false;
  }
}

void HumanoidController::hitBlock(Humanoid& h, std::uint32_t x, std::uint32_t y) {
  Entity& e = GetEntity(h.entityId);
  if (!e.valid() || h.hasTarget) return;
  const HeldTool tool = HeldToolOf(h);
  const bool canMineWall = tool.info != nullptr && tool.info->type == ItemType::Melee && tool.info->wallMining > 0;

  const sf::Vector2<double> position = e.position;
  if (!IsCellWithinReach(FloorToInt(position.x), FloorToInt(position.y), static_cast<int>(x), static_cast<int>(y))) {
    return;
  }
  const double height = BodyHeight(e);
  if (IsPathBlocked(x, y, position.x, position.y, height)) return;

  bool wall = false;
  if (!ChooseHitLayer(x, y, canMineWall, wall)) return;
  if (!TakeMinedBlock(h.cmb, x, y, wall)) return;
  const MiningAbility r = GetMiningAbility(h.entityId, h.wieldedItem, *h.cmb.info);
  StrikeMinedBlock(*this, h, tool, r);
}

void HumanoidController::hitTargetBlock(Humanoid& h, std::uint32_t x, std::uint32_t y) {
  Entity& e = GetEntity(h.entityId);
  if (!e.valid() || h.hasTarget) return;
  const HeldTool tool = HeldToolOf(h);

  bool wall = false;
  if (!ChooseHitLayer(x, y, true, wall)) return;
  const bool fire = tool.info != nullptr && DrawFireChance(*tool.info);
  if (!TakeMinedBlock(h.cmb, x, y, wall)) return;
  const BlockInfo& block = *h.cmb.info;
  const MiningAbility r = GetMiningAbility(h.entityId, h.wieldedItem, block);
  if (StrikeMinedBlock(*this, h, tool, r) && fire) {
    PostSetFire(*this, h.entityId, x, y);
    if (gCore->world->getBlock(x, y + 1).type == 0) PostSetFire(*this, h.entityId, x, y + 1);
  }

  if (tool.info == nullptr || tool.info->type != ItemType::Melee) return;
  double t = 1.0;
  if (tool.info->toolTier >= 0 && tool.info->toolTier <= 8) {
    t = std::clamp(ToolWearFactor(static_cast<int>(block.damageType), tool.info->toolTier), 0.0, 2.0);
  }
  const double wear = t * (r.canMine ? 0.5 : 1.3) / 12.0;
  if (wear <= 0.0) return;
  EvDamageEntity damage;
  damage.entity = tool.item;
  damage.type = DamageType::Normal;
  damage.amount = static_cast<float>(wear);
  damage.damageCause = static_cast<DamageCause>(kDamageCauseToolWear);
  stream(damage);
}

void HumanoidController::postTryPlaceBlock(Humanoid& h, std::uint32_t x, std::uint32_t y) {
  if (!GetEntity(h.entityId).valid() || h.placeTime <= 0.1) return;
  refreshWieldState(h);
  if (!h.holdingBlock && !h.holdingWallBlock) {
    h.actionPlace = false;
    if (!h.actionAttack) h.acting = false;
    return;
  }
  std::uint16_t type = 0;
  bool wall = false;
  int count = 0;
  GetBlockItemData(GetInventorySlot(h.entityId, static_cast<int>(h.heldSlot)).item, type, wall, count);
  const BlockManager* manager = gCore->blockManager;
  const BlockInfo* info = manager != nullptr ? (wall ? manager->walls() : manager->blocks()).at(type) : nullptr;
  if (info != nullptr) {
    EvTryPlaceBlock place;
    place.entity = h.entityId;
    place.index = static_cast<std::int32_t>(h.heldSlot);
    place.x = x;
    place.y = y;
    place.wall = wall;
    stream(place);
  } else {
    TQ_LOG(WARN) << "blockInfo==nullptr";
  }
  h.placeTime = 0.0;
}

void HumanoidController::postTryAttachItem(Humanoid& h) {
  int x = 0;
  int y = 0;
  int dx = 0;
  int dy = 0;
  if (!FindHumanoidAttachPoint(h.entityId, h.aimTarget, x, y, dx, dy)) return;
  EvTryAttachItem attach;
  attach.entity = h.entityId;
  attach.index = static_cast<std::int32_t>(h.heldSlot);
  attach.x = static_cast<std::uint32_t>(x);
  attach.y = static_cast<std::uint32_t>(y);
  attach.dx = dx;
  attach.dy = dy;
  stream(attach);
}

void HumanoidController::postTryUseItem(Humanoid& h) {
  // Cells are floors taken as signed values: a point left of or below the
  // world names no cell, and nothing is used there.
  const int x = FloorToInt(h.aimTarget.x);
  const int y = FloorToInt(h.aimTarget.y);
  if (x < 0 || y < 0) return;
  EvTryUseItem use;
  use.entity = h.entityId;
  use.index = static_cast<std::int32_t>(h.heldSlot);
  use.x = static_cast<std::uint32_t>(x);
  use.y = static_cast<std::uint32_t>(y);
  stream(use);
}

void HumanoidController::postActivateWorldObject(Humanoid& h, EntityID object, sf::Vector2<double> point) {
  const sf::Vector2<double> position = GetEntity(h.entityId).position;
  const int cx = FloorToInt(position.x);
  const int cy = FloorToInt(position.y);
  const int px = FloorToInt(point.x);
  const int py = FloorToInt(point.y);
  if (std::abs(px - cx) > 5 || py < cy - 5 || py > cy + 8) return;
  // With a game controller the object is chosen without the cursor, so it
  // need not be in sight.
  const bool usingController = gCore->inputManager != nullptr && gCore->inputManager->isControllerActive();
  if (!usingController && !HasClearLine(object, {position.x, position.y + 1.5}, point)) return;
  h.activatedObject = true;
  EvActivateWorldObject activate;
  activate.who = h.entityId;
  activate.what = object;
  activate.forceOpen = false;
  activate.quietly = false;
  activate.openLeft = false;
  stream(activate);
}

void HumanoidController::updateHandVisibility(Humanoid& h) {
  const EntityID id = h.entityId;
  const WornItem& armour = h.wornGroups[1];
  Entity& hand = GetEntity(armour.rightHandId);
  const bool handPiece = armour.worn && hand.valid() && hand.has<Renderable>();
  if (HandHidden(h)) {
    SetCompositePartShown(id, h.parts.rhan, false);
    if (handPiece) hand.get<Renderable>().show = false;
    return;
  }
  SetCompositePartShown(id, h.parts.rhan, true);
  if (!armour.worn) return;
  // Armour that draws its own hand keeps the body's hidden.
  if (h.armourOverridesHands) SetCompositePartShown(id, h.parts.rhan, false);
  if (handPiece) hand.get<Renderable>().show = true;
}

bool IsCellWithinReach(int cx, int cy, int x, int y) {
  const long long dx = static_cast<long long>(x) - cx;
  const long long dy = static_cast<long long>(y) - cy;
  return std::llabs(dx) <= 4 && dy >= -3 && dy <= 6;
}

bool IsBlockWithinReach(sf::Vector2<double> position, std::uint32_t x, std::uint32_t y) {
  if (!IsCellWithinReach(FloorToInt(position.x), FloorToInt(position.y), static_cast<int>(x), static_cast<int>(y))) {
    return false;
  }
  return !IsPathBlocked(x, y, position.x, position.y, 3.0);
}

double ToolWearFactor(int materialClass, int tier) {
  // Rows: the tool's tier; columns: the block's material class (its mining
  // kind, none to smash).
  static constexpr double kWear[9][8] = {
      {0, 0, 0, 0.25, 1, 1, 1, 2},        {3, 1, 3, 1.5, 3, 3, 3, 3},    {3, 0.5, 1, 1.5, 3, 3, 3, 3},
      {0, 0, 0, 1, 1.25, 1.5, 2, 2},      {0, 0, 0, 0.5, 1, 1.25, 1.5, 2}, {0, 0, 0, 0.25, 1.5, 1, 2, 3},
      {0, 0, 0, 0.25, 1, 1, 1, 2},        {0, 0, 0, 0, 0.5, 0.5, 1.5, 1}, {0, 0, 0, 0, 0, 0, 0, 0},
  };
  if (tier < 0 || tier > 8) return 0.0;
  if (materialClass < 0 || materialClass > 7) return tier == 1 || tier == 2 ? 3.0 : 0.0;
  return kWear[tier][materialClass];
}

sf::Vector2f WieldedItemScale(EntityID item) {
  Entity& e = GetEntity(item);
  const bool giant = e.has<Item>() && e.get<Item>().hasAspect(ItemAspect::Giant);
  return giant ? sf::Vector2f(1.3f, 1.3f) : sf::Vector2f(1.1f, 1.1f);
}

}  // namespace tq
