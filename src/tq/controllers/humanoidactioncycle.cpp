// The humanoid controller: the action cycle. Once per frame and live
// humanoid it repeats the running action at the pace of the held item, fires
// ranged items, delivers a melee swing's hit at its moment and announces the
// phases of a melee attack.

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <SFML/System/Vector2.hpp>

#include "tq/common/random/random.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/renderable.h"
#include "tq/game/items/iteminfo.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"

namespace tq {

namespace {

constexpr double kPi = std::numbers::pi;

// A shield block holds the humanoid this long.
constexpr float kShieldBlockTime = 0.2f;

// The cell of a world point as signed floors; false for a point left of or
// below the world, which names no cell.
bool AimCell(sf::Vector2<double> point, std::uint32_t& x, std::uint32_t& y) {
  const int cx = FloorToInt(point.x);
  const int cy = FloorToInt(point.y);
  if (cx < 0 || cy < 0) return false;
  x = static_cast<std::uint32_t>(cx);
  y = static_cast<std::uint32_t>(cy);
  return true;
}

double Dot(sf::Vector2<double> a, sf::Vector2<double> b) { return a.x * b.x + a.y * b.y; }

}  // namespace

void HumanoidController::updateActions(Humanoid& h, double dt) {
  Entity& e = GetEntity(h.entityId);
  const sf::Vector2<double> position = e.position;

  // Timers.
  h.actionTime += dt;
  h.placeTime += dt;
  h.positionSampleTime += static_cast<float>(dt);
  if (h.slowTime > 0.0f) h.slowTime = std::max(0.0f, static_cast<float>(h.slowTime - dt));
  if (h.bumpCooldown > 0.0f) h.bumpCooldown = std::max(0.0f, static_cast<float>(h.bumpCooldown - dt));
  if (h.leftPressed || h.rightPressed || h.leftTapped || h.rightTapped) h.horizontalHoldTime += dt;
  if (h.positionSampleTime > 0.02f) {
    h.positionHistory.push(position);
    h.positionSampleTime = 0.0f;
  }

  // The end of a shield block: the pose is redone.
  if (h.actionsBlocked) {
    h.shieldBumpTime += dt;
    if (h.shieldBumpTime >= kShieldBlockTime) {
      h.endedWithEvent = true;
      h.actionsBlocked = false;
      h.shieldBumpTime = 0.0;
      const WornItem& shield = h.wornGroups[2];
      Entity& shieldEntity = GetEntity(shield.itemId);
      if (shield.worn && shieldEntity.valid() && shieldEntity.has<Renderable>()) {
        shieldEntity.get<Renderable>().offset = {0.0, 0.0};
      }
    }
  }

  const bool ranged = h.wieldsRanged();
  const double s = h.swingTime[1];  // the running swing pose's length

  // A shot, an eighth of the shot interval after the swing began.
  if (h.swinging && ranged && h.actionTime > h.shotInterval * 0.125) {
    h.swinging = false;
    if (h.actionCancelled) {
      h.actionCancelled = false;
    } else {
      sf::Vector2<double> base;
      sf::Vector2<double> muzzle;
      GetHumanoidMuzzle(base, muzzle, e, h);
      const sf::Vector2<double> first = base + muzzle;
      const sf::Vector2<double> centre = GetBodyPosition(e, e.get<Physics>());
      // A muzzle inside a wall fires from nearer the body, in thirds.
      for (int i = 0; i < 4; ++i) {
        const sf::Vector2<double> launch = first + (centre - first) * (i / 3.0);
        // A target behind the muzzle is shot at straight ahead instead.
        if (!h.wieldingStaff && Dot(position + h.swingAimOffset - launch, muzzle) < 0.0) {
          h.swingAimOffset = launch + 2.0 * muzzle - position;
        }
        if (gCore->physicsSystem->rayCastWorld(position.x, position.y, launch.x, launch.y)) continue;
        EvEntityUseRangedItem shot;
        shot.entity = h.entityId;
        shot.itemIndex = static_cast<std::int32_t>(h.heldSlot);
        shot.facingRight = h.facingRight != 0;
        shot.tx = position.x + h.swingAimOffset.x;
        shot.ty = position.y + h.swingAimOffset.y;
        shot.x = launch.x;
        shot.y = launch.y;
        stream(shot);
        break;
      }
      if (h.wieldingStaff) {
        brace(h.entityId);
      } else if (!h.wieldingWand) {
        // The recoil kick that the animation applies.
        Tween& recoil = h.tweens[6];
        recoil = Tween();
        recoil.to.position.x = -0.125;
        recoil.to.scale = {0.9f, 0.9f};
        recoil.duration = 0.12f;
        recoil.easing = 0;
        recoil.pingPong = true;
        recoil.active = true;
      }
    }
  }

  // A melee swing's hit, 44% into the swing after its wind-up.
  if (h.swinging && !ranged && h.actionTime >= h.windUpTime + (s - h.windUpTime - h.recoveryTime) * 0.44) {
    h.swinging = false;
    if (h.actionCancelled) {
      h.actionCancelled = false;
    } else {
      const double x = position.x;
      const double y = position.y;
      const double f = h.facingRight ? 1.0 : -1.0;
      if (h.swingStyle == 0 || h.swingStyle == 3) {
        // A punch or a thrust: three hits stacked in front of the chest.
        for (const double d : {-0.8, 0.0, 0.8}) {
          if (h.swingStyle == 0) {
            EvEntityUseMeleeHand hit;
            hit.entity = h.entityId;
            hit.tick = h.swingCount;
            hit.x = x + 0.75 * f;
            hit.y = y + 1.625 + d;
            hit.angle = 0.0;
            stream(hit);
          } else {
            EvEntityUseMeleeWeapon hit;
            hit.entity = h.entityId;
            hit.itemIndex = static_cast<std::int32_t>(h.heldSlot);
            hit.itemId = h.wieldedItem;
            hit.tick = h.swingCount;
            hit.x = x + 0.75 * f;
            hit.y = y + 1.625 + d;
            hit.angle = h.heldItemAngle;
            stream(hit);
          }
        }
      } else if ((h.swingStyle == 1 || h.swingStyle == 2) && GetEntity(h.wieldedItem).valid()) {
        // The arc of a slash from over the head down to the front, in eighths
        // of a block; others than the player leave out the top arc.
        static constexpr double kPoints[4][2] = {{-3, 26}, {4, 18}, {8, 14}, {6, 7}};
        static constexpr double kAngles[4] = {3 * kPi / 4, kPi / 4, 0, -kPi / 4};
        for (int i = e.has<PlayerControl>() ? 0 : 1; i < 3; ++i) {
          EvEntitySwipeMeleeWeapon swipe;
          swipe.entity = h.entityId;
          swipe.itemIndex = static_cast<std::int32_t>(h.heldSlot);
          swipe.itemId = h.wieldedItem;
          swipe.tick = h.swingCount;
          swipe.p1 = {x + f * kPoints[i][0] / 8.0, y + kPoints[i][1] / 8.0};
          swipe.p2 = {x + f * kPoints[i + 1][0] / 8.0, y + kPoints[i + 1][1] / 8.0};
          swipe.a1 = h.facingRight ? kAngles[i] : kPi - kAngles[i];
          swipe.a2 = h.facingRight ? kAngles[i + 1] : kPi - kAngles[i + 1];
          swipe.numSamples = 3;
          const double m = (kAngles[i] + kAngles[i + 1]) / 2.0;
          const double c = std::clamp((m - 75.06) / (-45.0 - 75.06), 0.0, 1.0);
          swipe.lengthScale = static_cast<float>(1.0 + 0.66 * std::sin(kPi * c));
          stream(swipe);
        }
      }
    }
    if (h.actionAttack && !h.hitDelivered) {
      h.hitDelivered = true;
      std::uint32_t cx = 0;
      std::uint32_t cy = 0;
      if (h.blockTarget.active) {
        hitTargetBlock(h, h.blockTarget.x, h.blockTarget.y);
      } else if (AimCell(h.aimTarget, cx, cy)) {
        hitBlock(h, cx, cy);
      }
    }
    if (!h.acting) h.actionAttack = false;
    if (!h.acting) {
      EvEntityEndMeleeAttack end;
      end.entity = h.entityId;
      stream(end);
    } else {
      EvEntityBetweenMeleeAttack between;
      between.entity = h.entityId;
      stream(between);
    }
  }

  if (!h.acting) return;

  // The secondary action opens what the humanoid stands at once a quarter
  // of a swing has passed.
  if (h.actionSecondary) {
    const EntityID targetId = h.secondaryTarget != InvalidID ? h.secondaryTarget : h.target;
    if (!h.activatedObject && gCore->entitySystem->has(targetId)) {
      if (GetEntity(targetId).has<Interactive>() && h.actionTime > s * 0.25) {
        h.acting = false;
        h.actionTime = 0.0;
        h.hitDelivered = h.placeSwing = h.attachSwing = h.swingPoseRequested = false;
        postActivateWorldObject(h, targetId, h.aimTarget);
      }
    }
    return;
  }

  // The next swing of the action.
  const auto startSwing = [&] {
    h.actionTime = 0.0;
    h.hitDelivered = h.placeSwing = h.attachSwing = false;
    h.swinging = true;
    h.swingPoseRequested = true;
    h.swingAimOffset = h.aimTarget - position;
    h.swingCount += 1;
    if (ranged) return;  // the shot follows
    EvEntityBeginMeleeAttack begin;
    begin.entity = h.entityId;
    stream(begin);
    int sound = SFX_SWISH_SMALL;
    if (h.itemInfo != nullptr && h.itemInfo->type == ItemType::Melee) {
      if (h.itemInfo->melee.attackType == AttackType::Slash) sound = SFX_SWISH_MED_SLASH;
      if (h.itemInfo->melee.attackType == AttackType::SlashLong) sound = SFX_SWISH_LARGE_SLASH;
    }
    if (gCore->soundManager != nullptr) {
      gCore->soundManager->playSoundDelayed(sound, position.x, position.y, 1.0f, 1.0f,
                                            h.swingTime[0] * 0.25f + h.windUpTime);
    }
  };
  const double interval = ranged ? static_cast<double>(h.shotInterval) : s;
  if (h.actionAttack) {
    if (h.actionTime > interval) startSwing();
  } else if (h.actionPlace) {
    if (h.actionTime > s) {
      h.actionTime = 0.0;
      h.hitDelivered = false;
      h.placeSwing = true;
      h.attachSwing = false;
      h.swingPoseRequested = true;
      std::uint32_t cx = 0;
      std::uint32_t cy = 0;
      if (AimCell(h.aimTarget, cx, cy)) postTryPlaceBlock(h, cx, cy);
    }
  } else if (h.actionUse) {
    if (!h.wielding) return;
    if (h.wieldsAttachable()) {
      if (h.actionTime > s) {
        h.actionTime = 0.0;
        h.hitDelivered = h.placeSwing = false;
        h.attachSwing = true;
        h.swingPoseRequested = true;
        postTryAttachItem(h);
      }
    } else if (h.wieldsUsable() && !h.usingUsable) {
      // A usable item is used once per action.
      if (h.actionTime > s) {
        h.usingUsable = true;
        h.actionTime = 0.0;
        h.hitDelivered = h.placeSwing = h.attachSwing = false;
        h.swingPoseRequested = false;
        postTryUseItem(h);
      }
    }
  } else if (h.actionTime > interval) {
    // A plain action swings like an attack.
    startSwing();
  }
}

}  // namespace tq
