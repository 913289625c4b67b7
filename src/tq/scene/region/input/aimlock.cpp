// The controller's aim lock: the right stick's aim snapped onto what the
// target query finds, held while the stick rests.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tq/component/humanoid.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

// The stick counts from this deflection on (either axis).
constexpr float kStickDeflected = 20.0f;
constexpr double kStickFull = 0.85;
// A lock may change this long after it last changed, and is given up after
// this long without a find.
constexpr float kSwitchDelay = 0.05f;
constexpr float kLostDelay = 0.05f;
// How far the stick moves the aim from the aim origin, and a weapon's aim.
constexpr double kAimReach = 5.0;
constexpr double kWeaponAimReach = 8.0;
// An attachment lock is given up beyond this distance from the aim origin.
constexpr double kAttachLockRange = 8.0;

double Length(sf::Vector2<double> v) { return std::hypot(v.x, v.y); }
double Dot(sf::Vector2<double> a, sf::Vector2<double> b) { return a.x * b.x + a.y * b.y; }

// The live player's entity, or null.
sf::Vector2<double> PlayerPosition(const RegionEventState& state) {
  Entity* player = LivePlayer(state);
  return player != nullptr ? player->position : sf::Vector2<double>(0.0, 0.0);
}

sf::Vector2<double> AimOrigin(const RegionEventState& state) {
  return PlayerPosition(state) + sf::Vector2<double>(0.0, 1.5);
}

// The lock hint of each aim state.
int LockHintOf(int state) {
  switch (state) {
    case 2:
      return 1;
    case 3:
      return 2;
    case 4:
      return 3;
    case 5:
      return 5;
    case 6:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

sf::Vector2<double> ShapeStick(float x, float y) {
  const double a = x / 100.0;
  const double b = -(y / 100.0);
  const double c = std::hypot(a, b);
  if (c <= 0.0) return {0.0, 0.0};
  const double d = std::clamp(c, 0.0, 0.9) / 0.9;
  return {a * d * d / c, b * d * d / c};
}

bool HoldTargetLock(sf::Vector2<double> origin, sf::Vector2<double> aim, sf::Vector2<double> lockPoint,
                    sf::Vector2<double> candidate) {
  const sf::Vector2<double> toLock = lockPoint - origin;
  const sf::Vector2<double> toCandidate = candidate - origin;
  if (Length(toCandidate) < Length(toLock)) return true;
  if (Dot(toLock, toCandidate) < 0.0) return true;
  return Length(aim - lockPoint) > 0.75;
}

int RegionScene::aimToolKind() { return mAimToolKind ? mAimToolKind() : getPlayerToolKind(); }

RegionScene::AutoTargetResults RegionScene::aimQuery(int toolKind, int mode, sf::Vector2<double> origin,
                                                     sf::Vector2<double> point) {
  return mAimQuery ? mAimQuery(toolKind, mode, origin, point) : autoTarget(toolKind, mode, origin, point);
}

void RegionScene::storeLockPoint(sf::Vector2<double> origin, sf::Vector2<double> point) {
  AimLock& lock = mEventState.mAimLock;
  lock.lockPoint = point;
  lock.lockOffset = point - origin;
  if (lock.freshLock) {
    lock.drawnLockPoint = lock.lockPoint;
    lock.drawnLockOffset = lock.lockOffset;
  }
}

void RegionScene::dropAimLock() {
  mEventState.mAimLock = AimLock();
  SetControllerCursorVisible(false);
  mLockHintKind = 0;
}

sf::Vector2<double> RegionScene::updateAimLock(float seconds, bool left, bool right) {
  AimLock& lock = mEventState.mAimLock;
  const int kind = aimToolKind();
  Entity* player = LivePlayer(mEventState);
  const sf::Vector2<double> position = PlayerPosition(mEventState);
  const sf::Vector2<double> origin = position + sf::Vector2<double>(0.0, 1.5);
  bool facingRight = true;
  if (player != nullptr && player->has<Humanoid>()) facingRight = player->get<Humanoid>().facingRight != 0;
  const double facing = facingRight ? 1.0 : -1.0;

  StickValue stick;
  if (gCore != nullptr && gCore->inputManager != nullptr) stick = gCore->inputManager->mControllerState.rightStick;
  const bool deflected = std::fabs(stick.x) >= kStickDeflected || std::fabs(stick.y) >= kStickDeflected;
  const sf::Vector2<double> shaped = deflected ? ShapeStick(stick.x, stick.y) : sf::Vector2<double>(0.0, 0.0);
  // The buttons of the same frame read how far the stick is pushed.
  mAimStickFull = std::hypot(shaped.x, shaped.y) > kStickFull;

  if (lock.resetRequested) setAimState(0, false);

  // Where the idle cursor rests: ahead of the player, or the way it walks.
  const auto idlePoint = [&] {
    if (right) return origin + sf::Vector2<double>(2.0, 0.0);
    if (left) return origin - sf::Vector2<double>(2.0, 0.0);
    return origin + sf::Vector2<double>(2.0 * facing, 0.0);
  };
  sf::Vector2<double> cursor(0.0, 0.0);
  bool cursorSet = false;
  const auto setCursor = [&](sf::Vector2<double> point) {
    cursor = point;
    cursorSet = true;
  };
  const auto stickPoint = [&] { return origin + lock.aimOffset + kAimReach * shaped; };
  // Counts the frame towards the next change; a candidate that
  // HoldTargetLock lets go may take over at once.
  const auto switchAllowed = [&](sf::Vector2<double> aim, sf::Vector2<double> candidate) {
    lock.switchTimer += seconds;
    return lock.switchTimer > kSwitchDelay || !HoldTargetLock(origin, aim, lock.lockPoint, candidate);
  };
  // Nothing found while locked: back to free aim after a moment.
  const auto lost = [&] {
    lock.lostTimer += seconds;
    if (lock.lostTimer > kLostDelay) {
      lock.lostTimer = 0.0f;
      setAimState(1, false);
    }
  };

  switch (lock.state) {
    case 0:
      if (deflected) {
        lock.aimOffset = {0.5 * facing, 0.0};
        if (kind == 3) {
          setAimState(5, false);
        } else if (kind == 1 || kind == 2 || kind == 4) {
          setAimState(1, false);
        }
      }
      break;

    case 1: {
      if (!deflected) {
        setAimState(0, false);
        break;
      }
      const sf::Vector2<double> aim = stickPoint();
      setCursor(aim);
      const AutoTargetResults found = aimQuery(kind, 0, origin, aim);
      if (found.block) {
        if (switchAllowed(aim, found.point)) {
          lockBlock(origin, found.point, found.cell, !found.background);
          setAimState(2, false);
        }
      } else if (found.entity) {
        lockEntity(origin, found.point, found.entityId, found.secondEntityId);
        setAimState(kind == 2 || kind == 4 ? 4 : 3, false);
      } else if (found.place || found.attach) {
        if (switchAllowed(aim, found.point)) {
          if (found.place) {
            lockPlace(origin, found.point, found.cell);
          } else {
            lockAttach(origin, found.point, found.attachSpot);
          }
          setAimState(6, false);
        }
      }
      break;
    }

    case 2: {
      if (deflected) {
        SetControllerCursorVisible(true);
        const sf::Vector2<double> aim = stickPoint();
        setCursor(aim);
        const AutoTargetResults found = aimQuery(kind, 0, origin, aim);
        if (found.block) {
          lock.lostTimer = 0.0f;
          if (found.point == lock.lockPoint) {
            storeLockPoint(origin, lock.lockPoint);
          } else if (switchAllowed(aim, found.point)) {
            lockBlock(origin, found.point, found.cell, !found.background);
          }
        } else {
          lock.switchTimer = 0.0f;
          lost();
        }
      } else {
        SetControllerCursorVisible(false);
        lock.switchTimer = 0.0f;
        storeLockPoint(origin, lock.lockPoint);
        if (!IsBlockWithinReach(position, static_cast<std::uint32_t>(lock.cell.x),
                                static_cast<std::uint32_t>(lock.cell.y))) {
          retargetBlock();
          mTargetCellSet = false;
        }
      }
      if (lock.state == 2 && gCore != nullptr && gCore->world != nullptr) {
        const auto x = static_cast<std::uint32_t>(lock.cell.x);
        const auto y = static_cast<std::uint32_t>(lock.cell.y);
        if (lock.background) {
          if (playerCanMineBlock(gCore->world->getBackgroundBlock(x, y))) {
            mTargetCellSet = true;
            mTargetBackground = true;
            mTargetHasBlock = true;
          }
        } else {
          const Block block = gCore->world->getBlock(x, y);
          if (playerCanMineBlock(block)) {
            mTargetCellSet = true;
            mTargetHasBlock = true;
            mTargetIsCover = GetBlockInfo(block.type, true).isCover;
          }
        }
        mTargetInReach = true;
        mTargetCell = lock.cell;
      }
      break;
    }

    case 3:
    case 4: {
      if (lock.entityLocked && gCore != nullptr && gCore->entitySystem != nullptr) {
        Entity& target = gCore->entitySystem->getEntity(lock.entity);
        if (target.valid()) {
          storeLockPoint(origin, target.position + lock.entityOffset);
        } else if (lock.state == 3) {
          retargetEntity();
          if (lock.state == 0) break;
        }
      }
      if (deflected) {
        const sf::Vector2<double> aim = stickPoint();
        setCursor(aim);
        const AutoTargetResults found = aimQuery(kind, 0, origin, aim);
        if (found.entity) {
          lock.lostTimer = 0.0f;
          if (found.entityId != lock.entity && switchAllowed(aim, found.point)) {
            lockEntity(origin, found.point, found.entityId, found.secondEntityId);
          }
        } else {
          lost();
        }
      } else {
        SetControllerCursorVisible(false);
        if (!IsEntityInReach(lock.entity, position)) retargetEntity();
      }
      break;
    }

    case 5: {
      if (!deflected) {
        setAimState(0, false);
        break;
      }
      // Not mirrored: the weapon's aim sits a little further out on the left.
      const sf::Vector2<double> aim =
          position + sf::Vector2<double>(facingRight ? 2.0 : -2.2, 1.5) + kWeaponAimReach * shaped;
      setCursor(aim);
      const AutoTargetResults found = aimQuery(kind, 0, origin, aim);
      if (found.entity && found.entityId != lock.entity && switchAllowed(aim, found.point)) {
        lockEntity(origin, found.point, found.entityId, found.secondEntityId);
      }
      break;
    }

    case 6: {
      if (deflected) {
        const sf::Vector2<double> aim = stickPoint();
        setCursor(aim);
        const AutoTargetResults found = aimQuery(kind, 0, origin, aim);
        if (found.place || found.attach) {
          lock.lostTimer = 0.0f;
          if (found.point == lock.lockPoint) {
            storeLockPoint(origin, lock.lockPoint);
          } else if (switchAllowed(aim, found.point)) {
            if (found.place) {
              lockPlace(origin, found.point, found.cell);
            } else {
              lockAttach(origin, found.point, found.attachSpot);
            }
          }
        } else {
          lock.switchTimer = 0.0f;
          lost();
        }
      } else {
        SetControllerCursorVisible(false);
      }
      if (lock.state != 6) break;
      if (lock.placeLocked) {
        std::uint16_t held = 0;
        bool wall = false;
        if (player != nullptr && player->has<Humanoid>()) {
          const Humanoid& h = player->get<Humanoid>();
          held = h.heldBlockType;
          wall = h.holdingWallBlock;
        }
        const int feetX = static_cast<int>(std::floor(position.x));
        const int feetY = static_cast<int>(std::floor(position.y));
        if (!CanPlaceBlockAt(held, wall, feetX, feetY, lock.cell.x, lock.cell.y)) retargetPlace();
      } else if (lock.attachLocked) {
        const sf::Vector2<double> spot(lock.attachPoint.x, lock.attachPoint.y);
        if (Length(spot - origin) > kAttachLockRange) setAimState(0, false);
      }
      if (lock.state != 6) break;
      if (lock.placeLocked) {
        mTargetInReach = true;
        mTargetCellSet = true;
        mTargetPlaceable = true;
        mTargetCell = lock.cell;
      } else if (lock.attachLocked) {
        mAttachTargetSet = true;
        mAttachTarget = lock.attachPoint;
      }
      break;
    }

    default:
      break;
  }

  // A held lock with the stick at rest points at what it holds; a frame
  // without a lock or a stick aim keeps the idle cursor.
  const bool holding = lock.state == 2 || lock.state == 3 || lock.state == 4 || lock.state == 6;
  if (!cursorSet) setCursor(holding ? lock.lockPoint : idlePoint());
  return cursor;
}

void RegionScene::setAimState(int state, bool quiet) {
  AimLock& lock = mEventState.mAimLock;
  if (state == lock.state) return;
  lock.resetRequested = quiet;
  lock.state = state;
  if (state == 0) {
    lock = AimLock();
    lock.resetRequested = quiet;
    SetControllerCursorVisible(false);
    mLockHintKind = 0;
    return;
  }
  if (quiet) return;
  SetControllerCursorVisible(true);
  mLockHintKind = LockHintOf(state);
}

namespace {

// What every lock writer starts with: the lock is new.
void BeginLock(AimLock& lock) {
  lock.switchTimer = 0.0f;
  lock.markerPulseTime = 0.0f;
  lock.freshLock = true;
}

}  // namespace

void RegionScene::lockBlock(sf::Vector2<double> origin, sf::Vector2<double> point, sf::Vector2i cell,
                            bool foreground) {
  AimLock& lock = mEventState.mAimLock;
  BeginLock(lock);
  storeLockPoint(origin, point);
  lock.lockedBlock = true;
  lock.background = !foreground;
  lock.cell = cell;
}

// State 6 holds one or the other: a placement cell or an attachment spot.
void RegionScene::lockPlace(sf::Vector2<double> origin, sf::Vector2<double> point, sf::Vector2i cell) {
  AimLock& lock = mEventState.mAimLock;
  BeginLock(lock);
  storeLockPoint(origin, point);
  lock.placeLocked = true;
  lock.attachLocked = false;
  lock.cell = cell;
}

void RegionScene::lockAttach(sf::Vector2<double> origin, sf::Vector2<double> point, const AttachSpot& spot) {
  AimLock& lock = mEventState.mAimLock;
  BeginLock(lock);
  storeLockPoint(origin, point);
  lock.attachLocked = true;
  lock.placeLocked = false;
  lock.attachPoint = spot;
}

void RegionScene::lockEntity(sf::Vector2<double> origin, sf::Vector2<double> point, EntityID entity,
                             EntityID second) {
  AimLock& lock = mEventState.mAimLock;
  BeginLock(lock);
  storeLockPoint(origin, point);
  lock.entityLocked = true;
  lock.entity = entity;
  lock.entityOffset = {0.0, 0.0};
  if (gCore != nullptr && gCore->entitySystem != nullptr && entity != InvalidID) {
    const Entity& e = gCore->entitySystem->getEntity(entity);
    if (e.valid()) lock.entityOffset = point - e.position;
  }
  // A locked interactable is the one a press of Y uses.
  for (const EntityID candidate : {entity, second}) {
    if (candidate == InvalidID) continue;
    const auto listed = std::find_if(mInteractables.begin(), mInteractables.end(),
                                     [&](const Interactable& i) { return i.entity == candidate; });
    if (listed == mInteractables.end()) continue;
    mNearestInteractable = candidate;
    mNearestInteractableTime = 0.0f;
    break;
  }
}

namespace {

// A re-target moves the lock without moving the drawn cursor.
struct KeepDrawnCursor {
  explicit KeepDrawnCursor(AimLock& l) : lock(l), point(l.drawnLockPoint), offset(l.drawnLockOffset) {}
  void done() {
    lock.freshLock = false;
    lock.drawnLockPoint = point;
    lock.drawnLockOffset = offset;
  }
  AimLock& lock;
  sf::Vector2<double> point;
  sf::Vector2<double> offset;
};

}  // namespace

void RegionScene::retargetBlock() {
  AimLock& lock = mEventState.mAimLock;
  if (lock.state != 2) return;
  const sf::Vector2<double> origin = AimOrigin(mEventState);
  const AutoTargetResults found = aimQuery(aimToolKind(), 1, origin, origin + lock.lockOffset + lock.aimOffset);
  if (!found.block) {
    dropAimLock();
    return;
  }
  KeepDrawnCursor keep(lock);
  lockBlock(origin, found.point, found.cell, !found.background);
  keep.done();
}

void RegionScene::retargetEntity() {
  AimLock& lock = mEventState.mAimLock;
  if (lock.state != 3 && lock.state != 4) return;
  const sf::Vector2<double> origin = AimOrigin(mEventState);
  const AutoTargetResults found = aimQuery(aimToolKind(), 1, origin, origin + lock.lockOffset + lock.aimOffset);
  if (!found.entity) {
    dropAimLock();
    return;
  }
  KeepDrawnCursor keep(lock);
  lockEntity(origin, found.point, found.entityId, found.secondEntityId);
  keep.done();
}

void RegionScene::retargetPlace() {
  AimLock& lock = mEventState.mAimLock;
  if (lock.state != 6) return;
  const sf::Vector2<double> origin = AimOrigin(mEventState);
  const AutoTargetResults found = aimQuery(aimToolKind(), 1, origin, origin + lock.lockOffset + lock.aimOffset);
  if (!found.place) {
    dropAimLock();
    return;
  }
  KeepDrawnCursor keep(lock);
  lockPlace(origin, found.point, found.cell);
  keep.done();
}

void RegionScene::retargetAttach() {
  AimLock& lock = mEventState.mAimLock;
  if (lock.state != 6) return;
  const sf::Vector2<double> origin = AimOrigin(mEventState);
  const AutoTargetResults found = aimQuery(aimToolKind(), 1, origin, origin + lock.lockOffset + lock.aimOffset);
  if (!found.attach) {
    dropAimLock();
    return;
  }
  KeepDrawnCursor keep(lock);
  lockAttach(origin, found.point, found.attachSpot);
  keep.done();
}

}  // namespace tq
