// The player's input each frame: keyboard and mouse or a game controller
// turned into the humanoid's controls, targets and aim point; the queued
// hotbar and quick-use actions.

#include "tq/scene/region/scene/regionscene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <SFML/System/Clock.hpp>

#include "tq/component/humanoid.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/playercontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/gamecontrollers.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr double kRunSpeed = 1.025;
constexpr double kWalkSpeed = 0.66;
constexpr int kLeftShift = 38;  // sf::Keyboard codes
constexpr int kRightShift = 42;
constexpr float kWalkStickX = 70.0f;
constexpr double kDebugMoveRate = 0.004;
constexpr double kAimOriginHeight = 1.5;
constexpr double kWeaponAimReach = 2.0;
constexpr int kHotbarSlots = 8;
constexpr int kQueuedActionMaxAge = 10;
constexpr float kQueuedActionRetry = 0.1f;

// Player controller actions.
constexpr int kActionStop = 0;
constexpr int kActionPrimary = 1;
constexpr int kActionUse = 2;

// The sixteen controls of a controller by slot.
enum PadControl : int {
  kPadA = 0,
  kPadB = 1,
  kPadX = 2,
  kPadY = 3,
  kPadLB = 4,
  kPadRB = 5,
  kPadBack = 6,
  kPadStart = 7,
  kPadLT = 10,
  kPadRT = 11,
  kPadLeft = 12,
  kPadRight = 13,
  kPadUp = 14,
  kPadDown = 15,
};

bool Control(const ControllerState& pad, int slot, bool previous) {
  if (slot < kControllerButtons) return previous ? pad.previousButtons[slot] : pad.buttons[slot];
  if (slot == kPadLT) return previous ? pad.previousLeftTrigger : pad.leftTrigger;
  if (slot == kPadRT) return previous ? pad.previousRightTrigger : pad.rightTrigger;
  return previous ? pad.previousDpad[slot - kPadLeft] : pad.dpad[slot - kPadLeft];
}
bool Held(const ControllerState& pad, int slot) { return Control(pad, slot, false); }
bool Pressed(const ControllerState& pad, int slot) { return Held(pad, slot) && !Control(pad, slot, true); }
bool Released(const ControllerState& pad, int slot) { return !Held(pad, slot) && Control(pad, slot, true); }

// Queued actions are retried on one clock for the whole process.
sf::Clock& QueuedActionClock() {
  static sf::Clock clock;
  return clock;
}
std::function<double()>& QueuedActionClockSeam() {
  static std::function<double()> clock;
  return clock;
}
double gQueuedActionRetried = 0.0;  // the seam's time of the last retry

sf::Vector2<double> EntityPosition(EntityID id) {
  if (gCore == nullptr || gCore->entitySystem == nullptr || id == InvalidID) return {0.0, 0.0};
  Entity& entity = gCore->entitySystem->getEntity(id);
  return entity.valid() ? entity.position : sf::Vector2<double>(0.0, 0.0);
}

}  // namespace

// A frame of the input step: the humanoid's controls and the cursor point.
struct RegionScene::InputStep {
  const ControllerState* pad = nullptr;
  int toolKind = 0;
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
  bool jump = false;
  double speed = kRunSpeed;
  sf::Vector2<double> cursor{0.0, 0.0};
  bool interacted = false;  // Y used the nearest interactable
};

bool IsMouseInWindow() {
  if (gCore == nullptr || gCore->isControllerMode()) return false;
  const auto [x, y] = gCore->mousePosition;
  const sf::Vector2u size = gRenderHost.windowSize;
  return x >= 0 && y >= 0 && x < static_cast<long long>(size.x) && y < static_cast<long long>(size.y);
}

sf::Vector2<double> GetMouseWorldPosition() {
  if (gCore == nullptr || gCore->isControllerMode() || gCore->camera == nullptr) return {0.0, 0.0};
  // Window rows grow downward, the camera's pixels upward.
  const int height = static_cast<int>(gRenderHost.windowSize.y);
  return gCore->camera->screenToWorld({gCore->mousePosition.first, height - gCore->mousePosition.second});
}

bool IsEitherActionDown(int a, int b) {
  if (gCore == nullptr || gCore->inputManager == nullptr) return false;
  return gCore->inputManager->isActionDown(a) || gCore->inputManager->isActionDown(b);
}

bool RegionScene::requestInputAction(int action, bool fromQueue) {
  if (mInputActionSeam) return mInputActionSeam(action, fromQueue);
  return performInputAction(action, fromQueue);
}

void RegionScene::sendPlayerAction(int action) {
  if (mPlayerActionSeam) {
    mPlayerActionSeam(action);
    return;
  }
  if (gCore != nullptr && gCore->playerController != nullptr) gCore->playerController->onActionInput(action);
}

void RegionScene::updatePlayerInput(float seconds) {
  if (gCore == nullptr) return;
  static const ControllerState kNoController;
  InputManager* input = gCore->inputManager;
  const ControllerState& pad = input != nullptr ? input->mControllerState : kNoController;
  const bool padMode = gCore->isControllerMode();
  const bool menuOpen = mGameMenu != nullptr && mGameMenu->isShown();
  const bool inventoryOpen = mInGameGUI != nullptr && mInGameGUI->mInventoryOpen;

  // A press that switched to the controller must be let go first.
  if (mWaitForPadRelease) {
    if (padMode && (Held(pad, kPadA) || Held(pad, kPadB))) return;
    mWaitForPadRelease = false;
  }
  if (padMode && Pressed(pad, kPadA) && (!mEventState.mAlive || mInCutscene)) {
    // The saving indicator's time is also the input lock.
    if (mDebugTextEntry || gCore->isInputLocked() || menuOpen) return;
    if (mInCutscene && mCutscene.promptDelay <= 0.0f) advanceStoryText();
    return;
  }
  if (!mEventState.mAlive) return;
  updateQueuedActions(false);

  InputStep step;
  step.pad = &pad;
  if (!padMode) {
    if (!mInCutscene && input != nullptr) {
      step.left = IsEitherActionDown(IA_MOVE_LEFT, IA_PLAYER_MOVE_LEFT);
      step.right = IsEitherActionDown(IA_MOVE_RIGHT, IA_PLAYER_MOVE_RIGHT);
      step.down = IsEitherActionDown(IA_MOVE_DOWN, IA_PLAYER_MOVE_DOWN);
      step.up = IsEitherActionDown(IA_MOVE_UP, IA_PLAYER_MOVE_UP);
      step.jump = input->isKeyDown(input->keyForAction(IA_JUMP));
      const bool shift = input->isKeyDown(kLeftShift) || input->isKeyDown(kRightShift);
      if ((step.left || step.right) && shift) step.speed = kWalkSpeed;
    }
  } else {
    clearPointerTarget();
    if (!mInCutscene) {
      const auto [dx, dy] = pad.getStickDirection();
      if (dx != 0 || dy != 0) {
        step.left = dx < 0;
        step.right = dx > 0;
        step.up = dy > 0;
        step.down = dy < 0;
        if (std::fabs(pad.leftStick.x) < kWalkStickX) step.speed = kWalkSpeed;
      }
    }
    if (!menuOpen && !inventoryOpen) {
      step.toolKind = getPlayerToolKind();
      step.cursor = updateAimLock(seconds, step.left, step.right);
      if (!mInCutscene) readPadButtons(step);
    }
    if (!step.interacted) {
      if (Pressed(pad, kPadStart)) {
        requestInputAction(IA_MENU, false);
        return;
      }
      if (Pressed(pad, kPadBack) || (inventoryOpen && Pressed(pad, kPadB))) {
        requestInputAction(IA_INVENTORY, false);
        return;
      }
    }
  }

  PlayerController* controller = gCore->playerController;
  if (controller == nullptr || controller->mPlayerId == InvalidID) return;
  const EntityID player = mEventState.mPlayerEntity;
  SetHumanoidMoveSpeed(player, step.speed);
  if (controller->mInputEnabled) {
    SetHumanoidLeftPressed(player, step.left);
    SetHumanoidRightPressed(player, step.right);
    SetHumanoidDownPressed(player, step.down);
    SetHumanoidUpPressed(player, step.up);
    SetHumanoidJumpPressed(player, step.jump, 1.0);
  }
  if (mInCutscene || step.interacted) return;

  if (!padMode) {
    aimAtPointer();
    return;
  }
  controller->mAimTarget = step.cursor;
  if (controller->mInputEnabled) controller->applyAimTarget();
  if (gCore->aiController != nullptr) gCore->aiController->mPlayerPointer = step.cursor;
  if (gCore->camera != nullptr) {
    const sf::Vector2i pixel = gCore->camera->worldToScreen(step.cursor);
    SetControllerCursorPosition(pixel.x, pixel.y);
  }
  updateInteractables();
  updateControllerHover();
  if (mTargetCellSet && mTargetHasBlock) updateTargetInfo(mTargetCell.x, mTargetCell.y, mTargetCell.x, mTargetCell.y);
  handPointerTargetsToPlayer();
}

void RegionScene::readPadButtons(InputStep& step) {
  const ControllerState& pad = *step.pad;
  const EntityID player = mEventState.mPlayerEntity;
  AimLock& lock = mEventState.mAimLock;
  const sf::Vector2<double> position = EntityPosition(player);
  const sf::Vector2<double> origin = position + sf::Vector2<double>(0.0, kAimOriginHeight);

  if (Held(pad, kPadA)) step.jump = true;
  // A press of the control sends the action, its release stops it.
  const auto pressSends = [&](int slot, int action) {
    if (Pressed(pad, slot)) {
      sendPlayerAction(action);
    } else if (Released(pad, slot)) {
      sendPlayerAction(kActionStop);
    }
  };

  if (IsHumanoidWieldingUsable(player)) {
    pressSends(kPadX, kActionUse);
    pressSends(kPadRT, kActionPrimary);
  } else if (IsHumanoidHoldingBlock(player) || IsHumanoidHoldingWallBlock(player) ||
             IsHumanoidWieldingAttachable(player)) {
    const bool buttonPressed = Pressed(pad, kPadX) || Pressed(pad, kPadRB);
    if (buttonPressed || Pressed(pad, kPadRT)) {
      if (mTargetPlaceable || mAttachTargetSet) {
        sendPlayerAction(kActionUse);
      } else {
        bool found = false;
        if (buttonPressed) {
          const AutoTargetResults result = autoTarget(step.toolKind, 2, origin, step.cursor);
          if (result.place || result.attach) {
            step.cursor = result.point;
            found = true;
          }
        }
        sendPlayerAction(found ? kActionUse : kActionPrimary);
      }
    }
    if (Released(pad, kPadX) || Released(pad, kPadRB)) sendPlayerAction(kActionStop);
    if (Released(pad, kPadRT)) sendPlayerAction(kActionStop);
  } else if (step.toolKind != 1 || lock.state != 0) {
    if (IsHumanoidWieldingWeapon(player)) {
      const bool firing = Held(pad, kPadX) || Held(pad, kPadRT);
      if (mAimStickFull) {
        sendPlayerAction(kActionPrimary);
      } else {
        if (lock.state != 5) {
          Entity& body = GetEntity(player);
          Humanoid& h = body.get<Humanoid>();
          sf::Vector2<double> base;
          sf::Vector2<double> offset;
          GetHumanoidMuzzle(base, offset, body, h);
          const bool ahead = step.right || (!step.left && h.facingRight != 0);
          double height = 0.3;
          if (h.lowStance) {
            height = -0.1;
          } else if (h.itemInfo != nullptr && h.itemInfo->lowAim) {
            height = 0.05;
          }
          step.cursor = base + offset + sf::Vector2<double>(ahead ? kWeaponAimReach : -kWeaponAimReach, height);
        }
        sendPlayerAction(firing ? kActionPrimary : kActionStop);
      }
    } else {
      if (Pressed(pad, kPadX) || Pressed(pad, kPadRT)) sendPlayerAction(kActionPrimary);
      if (Released(pad, kPadX) || Released(pad, kPadRT)) sendPlayerAction(kActionStop);
    }
  } else {
    if (Held(pad, kPadX)) {
      const AutoTargetResults result = autoTarget(1, 2, origin, step.cursor);
      if (result.block) {
        // The lock holds for this frame only.
        lock.state = 2;
        lock.resetRequested = true;
        const Block block = gCore->world != nullptr
                                ? gCore->world->getBlockInLayer(static_cast<std::uint32_t>(result.cell.x),
                                                                static_cast<std::uint32_t>(result.cell.y), true)
                                : Block();
        if (playerCanMineBlock(block)) {
          mTargetCellSet = true;
          mTargetHasBlock = true;
          mTargetInReach = true;
          mTargetCell = result.cell;
          mTargetIsCover = GetBlockInfo(block.type, true).isCover;
        }
      } else if (result.entity) {
        setAimState(3, true);
        lock.lockPoint = result.point;
        lock.entityLocked = true;
        lock.entity = result.entityId;
      }
    }
    pressSends(kPadX, kActionPrimary);
    pressSends(kPadRT, kActionPrimary);
  }

  if (Pressed(pad, kPadB) && (lock.state == 2 || lock.state == 3 || lock.state == 4 || lock.state == 6)) {
    setAimState(0, false);
  }

  if (Pressed(pad, kPadY) && mNearestInteractable != InvalidID) {
    const auto record = std::find_if(mInteractables.begin(), mInteractables.end(),
                                     [this](const Interactable& i) { return i.entity == mNearestInteractable; });
    if (record != mInteractables.end() && record->usable) {
      SetHumanoidTarget(player, true, mNearestInteractable);
      sendPlayerAction(kActionUse);
      step.interacted = true;
      return;
    }
  }

  // The hotbar does not wrap around.
  const int slot = mEventState.mSelectedHotbarIndex;
  if (Pressed(pad, kPadLeft)) {
    requestInputAction(IA_HOTBAR_1 + std::clamp(slot - 1, 0, kHotbarSlots - 1), false);
  } else if (Pressed(pad, kPadRight)) {
    requestInputAction(IA_HOTBAR_1 + std::clamp(slot + 1, 0, kHotbarSlots - 1), false);
  }
  if (Pressed(pad, kPadLB)) requestInputAction(IA_QUICKBAR_1, false);

  mPeekValue = 0.0;
  if (Held(pad, kPadUp)) {
    mPeekValue = 1.0;
  } else if (Held(pad, kPadDown)) {
    mPeekValue = -1.0;
  }
  if (mPeekValue != 0.0) SetHumanoidLookDirection(player, static_cast<float>(mPeekValue));

  if (mDebugMode && Held(pad, kPadLT)) {
    SetEntityPosition(player, position.x + pad.leftStick.x * kDebugMoveRate,
                      position.y - pad.leftStick.y * kDebugMoveRate, true);
  }
}

void RegionScene::aimAtPointer() {
  PlayerController* controller = gCore->playerController;
  if (controller == nullptr || controller->mPlayerId == InvalidID) return;
  if (IsMouseInWindow()) {
    const sf::Vector2<double> point = GetMouseWorldPosition();
    controller->mAimTarget = point;
    if (controller->mInputEnabled) controller->applyAimTarget();
    if (gCore->aiController != nullptr) gCore->aiController->mPlayerPointer = point;
  }
  updateMouseHover();
  updateMouseBlockTarget();
  handPointerTargetsToPlayer();
}

void RegionScene::handPointerTargetsToPlayer() {
  const EntityID player = mEventState.mPlayerEntity;
  const bool mining = mTargetCellSet && mTargetInReach && mTargetHasBlock;
  gCore->humanoidController->setBlockTarget(player, mining, mTargetHasBlock ? 1 : 0, mTargetPlaceable ? 1 : 0,
                                            static_cast<std::uint32_t>(mTargetCell.x),
                                            static_cast<std::uint32_t>(mTargetCell.y));
  // A live foreground block may win over the entity under the pointer.
  bool entity = mHoverEntity != InvalidID && mHoverTargetable;
  if (mining && !mTargetBackground && hoverYieldsToBlock()) entity = false;
  SetHumanoidTarget(player, entity, mHoverEntity);
  SetHumanoidSecondaryTarget(player, entity && !mHoverInteractive && mHoverSecondary != InvalidID, mHoverSecondary);
}

int RegionScene::getPlayerToolKind() {
  if (!mEventState.mAlive) return 0;
  const EntityID player = mEventState.mPlayerEntity;
  if (gCore == nullptr || !HumanoidController::hasHumanoidControl(player)) return 1;
  const bool wielding = IsHumanoidWielding(player);
  const ItemInfo* info = wielding ? GetHumanoidWieldedItemInfo(player) : nullptr;
  const ItemType type = info != nullptr ? info->type : ItemType::Misc;
  if (!wielding && !IsHumanoidHoldingBlock(player) && !IsHumanoidHoldingWallBlock(player)) return 1;
  if (wielding && info != nullptr && type == ItemType::Melee) return 1;
  if (!wielding || (info != nullptr && type == ItemType::Attachable)) return 4;
  if (info != nullptr && (type == ItemType::Ranged || type == ItemType::Staff || type == ItemType::Wand)) return 3;
  return 2;
}

void RegionScene::updateQueuedActions(bool force) {
  if (QueuedActionClockSeam()) {
    const double now = QueuedActionClockSeam()();
    if (!force && now - gQueuedActionRetried <= kQueuedActionRetry) return;
    gQueuedActionRetried = now;
  } else {
    sf::Clock& clock = QueuedActionClock();
    if (!force && clock.getElapsedTime().asSeconds() <= kQueuedActionRetry) return;
    clock.restart();
  }
  const bool blocked = isPlayerBusy() || isPlayerActionBlocked();
  // The action handler may queue while it runs: work on the list taken out.
  std::vector<QueuedAction> pending;
  pending.swap(mQueuedActions);
  std::vector<QueuedAction> kept;
  for (QueuedAction& queued : pending) {
    if (queued.age > kQueuedActionMaxAge) continue;
    if ((queued.kind == 0 || queued.kind == 1) && !blocked && requestInputAction(queued.action, true)) continue;
    ++queued.age;
    kept.push_back(queued);
  }
  for (const QueuedAction& added : mQueuedActions) kept.push_back(added);
  mQueuedActions.swap(kept);
}


void SetQueuedActionClockForTests(std::function<double()> clock) {
  QueuedActionClockSeam() = std::move(clock);
  gQueuedActionRetried = QueuedActionClockSeam() ? QueuedActionClockSeam()() - 1.0 : 0.0;
}

}  // namespace tq
