// The player controller: recharging, item pickup, letting go of ladders and
// the player's mouse and action input.

#include "tq/controllers/playercontroller.h"

#include <algorithm>
#include <cmath>

#include <SFML/Window/Event.hpp>

#include "tq/common/log.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/inventorysystem.h"
#include "tq/system/core/settingskeys.h"

namespace tq {

double PlayerController::sRechargeTimer = 0.0;

namespace {

// The two characters whose staffs and wands recharge on their own.
constexpr int kRechargingCharacters[] = {272, 273};
constexpr double kRechargePeriod = 1.0;
constexpr double kRechargePerPass = 0.1;

// The pickup box sits over the player's body: centre (0, 1.5) from its
// position, half extents 0.5 by 1.0.
constexpr double kPickupBoxRaise = 1.5;
constexpr double kPickupBoxHalfWidth = 0.5;
constexpr double kPickupBoxHalfHeight = 1.0;
constexpr double kPickupReach = 0.25;
constexpr double kPickupReachOccupyingCell = 1.0;

constexpr double kPullSpeed = 12.0;
constexpr double kThrowBackVelocityY = 8.0;
constexpr float kRefusedPickupDelay = 1.0f;
constexpr double kInventoryFullGuard = 7.0;

constexpr std::size_t kNearbyReservation = 128;
constexpr float kLetGoDamage = 1.0f;
constexpr float kRefusalSquash = 0.5f;

bool RemoveFirst(std::vector<EntityID>& list, EntityID id) {
  const auto at = std::find(list.begin(), list.end(), id);
  if (at == list.end()) return false;
  list.erase(at);
  return true;
}

bool Contains(const std::vector<EntityID>& list, EntityID id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

bool PlaysRechargingCharacter() {
  const int character = CurrentGameState().playerCharacterId;
  return std::find(std::begin(kRechargingCharacters), std::end(kRechargingCharacters), character) !=
         std::end(kRechargingCharacters);
}

bool PreferSkipHotbar() {
  return gCore->settings != nullptr && settings::Get(*gCore->settings, settings::kPutItemsIntoMainInventory);
}

// A pull component: any offset on the side of the centre moves at full speed.
double PullDirection(double s) {
  if (s >= -1.0 && s < 0.0) return -1.0;
  if (s > 0.0 && s <= 1.0) return 1.0;
  return s;
}

void SetPassivePlatformCollision(EntityID item, bool active) {
  if (gCore->physicsSystem != nullptr) gCore->physicsSystem->setPassivePlatformCollisionFixtureActive(item, active);
}

void StopAction(EntityID player) {
  if (gCore->humanoidController != nullptr) gCore->humanoidController->stopAction(player, false);
}

void RefusalSquash(EntityID player) {
  if (gCore->humanoidController != nullptr) gCore->humanoidController->stretch(player, kRefusalSquash);
}

void PrimaryAction(EntityID player) {
  if (CanHumanoidAct(player)) {
    StartHumanoidAttack(player);
  } else {
    RefusalSquash(player);
  }
}

bool HasInteractive(EntityID id) { return GetEntity(id).has<Interactive>(); }

// The right button and action 2: the mouse asks whether a target is
// something to interact with, an action input only whether there is one.
void SecondaryAction(EntityID player, bool fromActionInput) {
  Entity& entity = GetEntity(player);
  bool interacts = false;
  if (fromActionInput) {
    interacts = IsHumanoidAttackPending(player);
  } else if (entity.has<Humanoid>()) {
    const Humanoid& h = entity.get<Humanoid>();
    interacts = (h.hasTarget && HasInteractive(h.target)) || (h.hasSecondaryTarget && HasInteractive(h.secondaryTarget));
  }
  if (interacts) {
    StartHumanoidSecondaryAction(player);
    return;
  }
  if (IsHumanoidWieldingAttachable(player) || IsHumanoidWieldingUsable(player)) {
    if (CanHumanoidAct(player)) {
      StartHumanoidUse(player);
    } else {
      RefusalSquash(player);
    }
    return;
  }
  if (IsHumanoidHoldingBlock(player) || IsHumanoidHoldingWallBlock(player)) {
    if (CanHumanoidAct(player)) {
      StartHumanoidPlace(player);
    } else {
      RefusalSquash(player);
    }
  }
}

}  // namespace

RectDistance DistanceToRect(sf::Vector2<double> point, sf::Vector2<double> min, sf::Vector2<double> max) {
  const sf::Vector2<double> centre = (min + max) / 2.0;
  const sf::Vector2<double> half = (max - min) / 2.0;
  sf::Vector2<double> offset = point - centre;
  double squared = 0.0;
  auto clampAxis = [&squared](double& o, double h) {
    if (o < -h) {
      squared += (o + h) * (o + h);
      o = -h;
    } else if (o > h) {
      squared += (o - h) * (o - h);
      o = h;
    }
  };
  clampAxis(offset.x, half.x);
  clampAxis(offset.y, half.y);
  RectDistance result;
  result.distance = std::sqrt(squared);
  result.squaredDistance = squared;
  result.closestPoint = centre + offset;
  return result;
}

PlayerController::PlayerController() = default;
PlayerController::~PlayerController() = default;

bool PlayerController::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<PlayerControl>(); }

void PlayerController::onComponentEnabled(Entity& entity, ComponentID /*id*/) {
  TQ_GCHECK(mPlayerId == InvalidID) << "A PlayerControl component already exists!";
  if (mPlayerId != InvalidID) return;  // a check after the first fatal one only logs
  mPlayerId = entity.id;
  mNearbyItems.clear();
  if (mNearbyItems.capacity() < kNearbyReservation) mNearbyItems.reserve(kNearbyReservation);
}

void PlayerController::onComponentDisabled(Entity& /*entity*/, ComponentID /*id*/) {
  mPlayerId = InvalidID;
  mNearbyItems.clear();
}

void PlayerController::update(int phase, double dt) {
  if (mPaused || mPlayerId == InvalidID || phase != 1) return;
  mPressedSinceUpdate = false;
  if (mDeferredStop > 0 && --mDeferredStop == 0) StopAction(mPlayerId);
  EntitySystem& entities = *gCore->entitySystem;
  Entity& player = entities.getEntity(mPlayerId);

  if (PlaysRechargingCharacter()) {
    sRechargeTimer += dt;
    if (sRechargeTimer > kRechargePeriod) {
      sRechargeTimer = 0.0;
      Inventory& inventory = player.get<Inventory>();
      for (int i = 0; i < inventory.size; ++i) {
        const EntityID itemId = inventory.getSlot(i).item;
        if (itemId == InvalidID) continue;
        Entity& itemEntity = entities.getEntity(itemId);
        if (!itemEntity.has<Item>()) continue;
        Item& item = itemEntity.get<Item>();
        const double cap = item.maxEnergy * (item.hasAspect(ItemAspect::Energised) ? 2.0 : 1.0);
        if (item.itemBaseType != static_cast<std::int32_t>(ItemBaseType::Item) || !(cap > item.energy)) continue;
        const ItemInfo* info = FindItemInfo(item.itemInfoId);
        if (info == nullptr || (info->type != ItemType::Staff && info->type != ItemType::Wand)) continue;
        item.energy = std::min(cap, item.energy + kRechargePerPass);
        EvInventoryChanged changed;
        changed.entity = mPlayerId;
        changed.itemIndex = i;
        stream(changed, 0);
      }
    }
  }

  const sf::Vector2<double> centre = player.position + sf::Vector2<double>(0.0, kPickupBoxRaise);
  const sf::Vector2<double> half(kPickupBoxHalfWidth, kPickupBoxHalfHeight);
  const sf::Vector2<double> boxMin = centre - half;
  const sf::Vector2<double> boxMax = centre + half;
  const bool preferSkipHotbar = PreferSkipHotbar();
  for (const EntityID id : mNearbyItems) {
    Entity& itemEntity = entities.getEntity(id);
    if (itemEntity.id == InvalidID || entities.isMarkedForRemoval(id)) continue;
    // Never write the store's shared empty record.
    if (!itemEntity.has<Item>()) continue;
    Item& item = itemEntity.get<Item>();
    if (item.pickupDelay > 0.0f) continue;

    const RectDistance near = DistanceToRect(itemEntity.position, boxMin, boxMax);
    const bool occupiesCell = itemEntity.has<WorldObject>() && itemEntity.get<WorldObject>().occupiesCell;
    if (near.distance <= (occupiesCell ? kPickupReachOccupyingCell : kPickupReach)) {
      EvTryPickupItem pickup;
      pickup.entity = mPlayerId;
      pickup.item = id;
      pickup.spare = false;
      pickup.preferSkipHotbar = preferSkipHotbar;
      stream(pickup, 0);
    }

    bool fits = false;
    if (item.itemBaseType == static_cast<std::int32_t>(ItemBaseType::Block)) {
      fits = CanPickupBlockItem(mPlayerId, itemEntity);
    } else if (item.itemBaseType == static_cast<std::int32_t>(ItemBaseType::Item)) {
      fits = CanPickupOtherItem(mPlayerId, itemEntity);
    }

    if (fits) {
      const sf::Vector2<double> s = centre - near.closestPoint;
      SetEntityVelocity(id, kPullSpeed * PullDirection(s.x), kPullSpeed * PullDirection(s.y));
      // Through platforms on its way to the player.
      SetPassivePlatformCollision(id, false);
    } else {
      SetEntityVelocity(id, 0.0, kThrowBackVelocityY);
      item.pickupDelay = kRefusedPickupDelay;
      gui::InGameGUI* hud = gCore->inGameGui;
      if (hud != nullptr && hud->mCountdownTime <= 0.0) {
        hud->mInventoryFullTime = 0.0;
        hud->mInventoryFullShown = true;
        hud->mCountdownTime = kInventoryFullGuard;
      }
    }
  }

  if (mDropRequested) {
    SetHumanoidDownPressed(mPlayerId, true);
    SetHumanoidJumpPressed(mPlayerId, true, 1.0);
    mDropRequested = false;
  }
}

void PlayerController::clearFrameState() {
  mPlayerId = InvalidID;
  mDropRequested = false;
  mInputEnabled = false;
  mAimTarget = {0.0, 0.0};
  mNearbyItems.clear();
  mPressedSinceUpdate = false;
  mDeferredStop = 0;
}

void PlayerController::onEvent(EventType kind, void* record) {
  if (mPlayerId == InvalidID) return;
  EntitySystem& entities = *gCore->entitySystem;
  switch (kind) {
    case EvRemovedEntity::kKind:
      RemoveFirst(mNearbyItems, static_cast<const EvRemovedEntity*>(record)->entity);
      break;
    case EvDamageEntity::kKind: {
      const auto& damage = *static_cast<const EvDamageEntity*>(record);
      if (damage.entity != mPlayerId || !(damage.amount >= kLetGoDamage)) break;
      Entity& player = entities.getEntity(mPlayerId);
      if (player.has<Humanoid>() && player.get<Humanoid>().handsDisabled) mDropRequested = true;
      break;
    }
    case EvEnteredPickupDistanceOfItem::kKind: {
      const auto& entered = *static_cast<const EvEnteredPickupDistanceOfItem*>(record);
      if (entered.entity != mPlayerId) break;
      Entity& item = entities.getEntity(entered.item);
      if (!item.valid() || !item.has<Item>() || !item.get<Item>().pickupable) break;
      if (!Contains(mNearbyItems, entered.item)) mNearbyItems.push_back(entered.item);
      break;
    }
    case EvLeftPickupDistanceOfItem::kKind: {
      const auto& left = *static_cast<const EvLeftPickupDistanceOfItem*>(record);
      if (left.entity != mPlayerId) break;
      if (RemoveFirst(mNearbyItems, left.item)) SetPassivePlatformCollision(left.item, true);
      break;
    }
    case EvInventoryChanged::kKind: {
      if (static_cast<const EvInventoryChanged*>(record)->entity != mPlayerId) break;
      // Taken items have their world components disabled by the inventory.
      std::vector<EntityID> gone;
      for (const EntityID id : mNearbyItems) {
        Entity& item = entities.getEntity(id);
        if (!entities.has(id) || (item.has<Physics>() && !item.get<Physics>().enabled)) gone.push_back(id);
      }
      for (const EntityID id : gone) RemoveFirst(mNearbyItems, id);
      break;
    }
    default:
      break;
  }
}

void PlayerController::applyAimTarget() {
  if (mPlayerId == InvalidID) return;
  SetHumanoidAimTarget(mPlayerId, mAimTarget);
}

void PlayerController::onMouseButton(const sf::Event& event) {
  if (mPlayerId == InvalidID || !mInputEnabled) return;
  if (event.type == sf::Event::MouseButtonReleased) {
    // Stopped at once, the action pressed in this same frame would never
    // act: two updates let every system see it first.
    if (mPressedSinceUpdate) {
      mDeferredStop = 2;
      return;
    }
    StopAction(mPlayerId);
    return;
  }
  if (event.type != sf::Event::MouseButtonPressed) return;
  mPressedSinceUpdate = true;
  mDeferredStop = 0;
  if (event.mouseButton.button == sf::Mouse::Left) {
    PrimaryAction(mPlayerId);
  } else if (event.mouseButton.button == sf::Mouse::Right) {
    SecondaryAction(mPlayerId, false);
  }
}

void PlayerController::onActionInput(int& action) {
  if (mPlayerId == InvalidID || !mInputEnabled) return;
  switch (action) {
    case 0:
      StopAction(mPlayerId);
      break;
    case 1:
      PrimaryAction(mPlayerId);
      break;
    case 2:
      SecondaryAction(mPlayerId, true);
      break;
    default:
      break;
  }
}

void PlayerController::setInputEnabled(bool enabled) {
  if (enabled == mInputEnabled) return;
  mInputEnabled = enabled;
  if (enabled || mPlayerId == InvalidID) return;
  SetHumanoidLeftPressed(mPlayerId, false);
  SetHumanoidRightPressed(mPlayerId, false);
  SetHumanoidDownPressed(mPlayerId, false);
  SetHumanoidUpPressed(mPlayerId, false);
  SetHumanoidJumpPressed(mPlayerId, false, 1.0);
  mDeferredStop = 0;
  StopAction(mPlayerId);
}

void ResetPlayerControllerTimersForTests() { PlayerController::sRechargeTimer = 0.0; }

}  // namespace tq
