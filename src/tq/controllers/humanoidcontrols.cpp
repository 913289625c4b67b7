// The humanoid controller: the control interface. The input handling, the
// player controller and the AI steer a humanoid only through these: buttons
// are kept as levels plus release edges that the movement routine consumes,
// the action starters set the flags the action cycle works from.

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {

namespace {

// A release within this long of the last change of the horizontal input is
// a tap: its glide starts halfway.
constexpr double kTapTime = 0.25;
constexpr double kTapGlideStart = 0.075;

// The humanoid under control (ControlledHumanoid), with the two WARN lines
// when there is none.
Humanoid* RequiredHumanoid(EntityID id) {
  if (!HumanoidController::requireHumanoidControl(id)) return nullptr;
  return &GetEntity(id).get<Humanoid>();
}

// One horizontal button: a change of level restarts the hold time, and a
// release leaves a tap whose glide starts according to how long the level
// had lasted. Pressing clears the other direction's pending tap.
void SetHorizontalPressed(Humanoid& h, bool pressed, bool& level, bool& tapped, bool& otherTapped) {
  if (pressed != level) {
    if (!pressed) {
      tapped = true;
      h.tapBuffer = h.horizontalHoldTime <= kTapTime ? kTapGlideStart : 0.0;
    }
    h.horizontalHoldTime = 0.0;
  }
  level = pressed;
  if (pressed) otherTapped = false;
}

HumanoidController& Controller() { return *gCore->humanoidController; }

}  // namespace

void HumanoidController::setBlockTarget(EntityID id, bool active, std::uint8_t checkReach, std::uint8_t flag,
                                        std::uint32_t x, std::uint32_t y) {
  TQ_GCHECK(hasHumanoidControl(id));
  if (!hasHumanoidControl(id)) return;  // a check after the first fatal one only logs
  Humanoid& h = GetEntity(id).get<Humanoid>();
  // The player's cursor is only latched into blockTarget when a swing starts.
  HumanoidTarget& target = id == mPlayerId ? h.cursorTarget : h.blockTarget;
  target.active = active;
  target.checkReach = active ? checkReach : 0;
  target.flag = active ? flag : 0;
  target.x = active ? x : 0;
  target.y = active ? y : 0;
}

void HumanoidController::stopAction(EntityID id, bool withEvent) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr) return;
  if (withEvent) {
    h->endedWithEvent = true;
    h->swingPoseActive = false;
    h->actionAttack = false;
    EvEntityMeleeAnimationEnded ended;
    ended.entity = id;
    stream(ended, 0);
  }
  h->actionPlace = false;
  h->actionUse = false;
  h->actionSecondary = false;
  h->activatedObject = false;
  h->acting = false;
  h->actionCancelled = false;
  h->usingUsable = false;
}

// ---- buttons ----

void SetHumanoidLeftPressed(EntityID id, bool pressed) {
  Humanoid* h = ControlledHumanoid(id);
  if (h != nullptr) SetHorizontalPressed(*h, pressed, h->leftPressed, h->leftTapped, h->rightTapped);
}

void SetHumanoidRightPressed(EntityID id, bool pressed) {
  Humanoid* h = ControlledHumanoid(id);
  if (h != nullptr) SetHorizontalPressed(*h, pressed, h->rightPressed, h->rightTapped, h->leftTapped);
}

void SetHumanoidUpPressed(EntityID id, bool pressed) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr) return;
  if (!pressed) h->upReleased = true;
  h->upPressed = pressed;
}

void SetHumanoidDownPressed(EntityID id, bool pressed) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr) return;
  if (!pressed) h->downReleased = true;
  h->downPressed = pressed;
}

void SetHumanoidJumpPressed(EntityID id, bool pressed, double strength) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr) return;
  if (!pressed) h->jumpReleased = true;
  // A held button keeps the jump that is under way; a new press starts over.
  if (!h->jumpPressed || !pressed) h->jumpHeld = false;
  if (!h->jumpPressed && pressed) h->jumpHoldTime = 0.0f;
  h->jumpPressed = pressed;
  h->jumpStrength = strength;
}

// ---- continuous inputs ----

void SetHumanoidMoveSpeed(EntityID id, double speed) {
  if (Humanoid* h = ControlledHumanoid(id)) h->moveSpeed = speed;
}

void SetHumanoidLookDirection(EntityID id, float direction) {
  if (Humanoid* h = ControlledHumanoid(id)) h->lookDirection = direction;
}

void SetHumanoidAimTarget(EntityID id, sf::Vector2<double> point) {
  if (Humanoid* h = ControlledHumanoid(id)) h->aimTarget = point;
}

void SetHumanoidTarget(EntityID id, bool has, EntityID entity) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr) return;
  h->hasTarget = has;
  h->target = has ? entity : InvalidID;
}

void SetHumanoidSecondaryTarget(EntityID id, bool has, EntityID entity) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr) return;
  h->hasSecondaryTarget = has;
  h->secondaryTarget = has ? entity : InvalidID;
}

// ---- action starters ----

void StartHumanoidAction(EntityID id) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr || h->acting || h->actionsBlocked) return;
  h->acting = true;
  h->actionPlace = false;
  h->actionUse = false;
  h->actionCancelled = false;
}

void StartHumanoidAttack(EntityID id) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr || h->acting || h->actionsBlocked) return;
  h->acting = true;
  h->actionAttack = true;
  h->actionPlace = false;
  h->actionUse = false;
  h->actionCancelled = false;
}

void StartHumanoidPlace(EntityID id) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr) return;
  Controller().refreshWieldState(*h);
  if (h->acting || h->actionsBlocked) return;
  if (!h->holdingBlock && !h->holdingWallBlock) return;
  h->acting = true;
  h->actionPlace = true;
  h->swinging = false;
  h->actionAttack = false;
  h->actionUse = false;
  h->actionCancelled = false;
}

void StartHumanoidUse(EntityID id) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr) return;
  Controller().refreshWieldState(*h);
  if (h->acting || h->actionsBlocked) return;
  if (!IsHumanoidWieldingAttachable(id)) {
    if (!IsHumanoidWieldingUsable(id)) return;
    h->usingUsable = false;
  }
  h->acting = true;
  h->actionUse = true;
  h->swinging = false;
  h->actionAttack = false;
  h->actionPlace = false;
  h->actionCancelled = false;
}

void StartHumanoidSecondaryAction(EntityID id) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr) return;
  Controller().refreshWieldState(*h);
  if (h->acting || h->actionsBlocked) return;
  h->acting = true;
  h->actionSecondary = true;
  h->activatedObject = false;
  h->swinging = false;
  h->actionAttack = false;
  h->actionPlace = false;
  h->actionUse = false;
  h->actionCancelled = false;
}

// ---- queries ----

bool IsHumanoidActing(EntityID id) {
  const Humanoid* h = ControlledHumanoid(id);
  return h != nullptr && h->acting;
}

bool IsHumanoidAttackPending(EntityID id) {
  const Humanoid* h = ControlledHumanoid(id);
  return h != nullptr && (h->hasTarget || h->hasSecondaryTarget);
}

// Callers pass a humanoid; anything else reads the store's empty record.
bool CanHumanoidAct(EntityID id) { return !GetEntity(id).get<Humanoid>().handsDisabled; }

bool IsHumanoidWielding(EntityID id) {
  const Humanoid* h = RequiredHumanoid(id);
  return h != nullptr && h->wielding;
}

bool IsHumanoidWieldingAttachable(EntityID id) {
  const Humanoid* h = RequiredHumanoid(id);
  return h != nullptr && h->wielding && h->wieldsAttachable();
}

bool IsHumanoidWieldingUsable(EntityID id) {
  const Humanoid* h = RequiredHumanoid(id);
  return h != nullptr && h->wielding && h->wieldsUsable();
}

bool IsHumanoidWieldingWeapon(EntityID id) {
  const Humanoid* h = RequiredHumanoid(id);
  return h != nullptr && h->wielding && h->wieldsRanged();
}

bool IsHumanoidHoldingBlock(EntityID id) {
  const Humanoid* h = RequiredHumanoid(id);
  return h != nullptr && h->holdingBlock;
}

bool IsHumanoidHoldingWallBlock(EntityID id) {
  const Humanoid* h = RequiredHumanoid(id);
  return h != nullptr && h->holdingWallBlock;
}

const ItemInfo* GetHumanoidWieldedItemInfo(EntityID id) {
  const Humanoid* h = RequiredHumanoid(id);
  return h != nullptr ? h->itemInfo : nullptr;
}

}  // namespace tq
