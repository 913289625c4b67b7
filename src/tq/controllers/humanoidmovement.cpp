// The humanoid controller: the movement inputs. The buttons become the
// physics body's walk, climb, jump and drop inputs once per frame; the
// physics system does the moving. On top of that: the two facings, the jump
// sound, dust and statistic, the glide after a tap, the lift onto a low step
// and the kick for a body stuck in mid-air.

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <algorithm>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/fourcc.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/controllers/aicontroller.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr int kSfxGenericJump = 89;
constexpr int kRiririCharacter = 264;
constexpr float kFacingCheckInterval = 0.1f;
constexpr double kFacingDeadZone = 0.5;  // blocks either side of the body
constexpr float kSpentPressTime = 0.2f;
constexpr double kTapGlideTime = 0.15;
constexpr double kMinSpeed = 0.1;
constexpr double kMaxSpeed = 3.0;
constexpr int kStillSamples = 4;

// The newest samples of the position history all equal the position.
bool HeldStill(const Humanoid& h, sf::Vector2<double> position) {
  if (h.positionHistory.count < kStillSamples) return false;
  for (int i = 0; i < kStillSamples; ++i) {
    if (h.positionHistory.back(i) != position) return false;
  }
  return true;
}

// The walk speed of a move-speed factor, limited before any slow-down.
double LimitedSpeed(double moveSpeed, double factor) {
  return std::max(std::min(moveSpeed * factor, kMaxSpeed), kMinSpeed);
}

bool CanStandAt(int x, int y) { return gCore->aiController != nullptr && gCore->aiController->canStandAt(x, y); }

// A puff of dust at the feet that plays once and goes.
void CreateJumpDust(sf::Vector2<double> position, bool bulky) {
  static const ResourceID kDust = GetResourceID("sprite/particle/dust");
  const EntityID dust = CreateBasicSpriteEntity(kDust, false, 1.0f, 1.0f);
  if (dust == InvalidID) return;
  Entity& e = GetEntity(dust);
  e.position = position;
  gCore->spriteSystem->setAnimation(dust, FourCC("dus2"), true);
  gCore->spriteSystem->playOnce(dust, false);
  gCore->spriteSystem->setRemoveOnAnimationEnd(dust);
  Renderable& renderable = e.get<Renderable>();
  renderable.paletteOverride[0] = true;
  renderable.palette[0] = sf::Color(bulky ? 0xFFFFFF40u : 0xFFFFFF20u);
  renderable.updatePaletteVectors();
  EnableInWorld(dust);
}

}  // namespace

void HumanoidController::updateMovement(Humanoid& h, double dt) {
  if (h.dead) return;
  Entity& e = h.getEntity();
  const EntityID id = e.id;
  const sf::Vector2<double> position = e.position;
  const Physics& physics = e.get<Physics>();
  const Mob& mob = e.get<Mob>();
  const bool onGround = physics.onGround;
  const bool onLadder = physics.climbing;
  // The physics step reads the pose from the humanoid.
  h.climbingPose = onLadder;

  // Facing, towards the aim point, at most every 0.1 s and not mid-swing.
  if (h.facingCheckTime > 0.0f) h.facingCheckTime -= static_cast<float>(dt);
  if (h.facingCheckTime <= 0.0f && (!h.swingPoseActive || h.swingPoseRequested)) {
    h.previousFacingRight = h.facingRight;
    h.facingCheckTime = kFacingCheckInterval;
    if (h.facingRight == 0 && h.aimTarget.x > position.x + kFacingDeadZone) {
      h.facingRight = 1;
    } else if (h.facingRight != 0 && h.aimTarget.x < position.x - kFacingDeadZone) {
      h.facingRight = 0;
    }
    if (h.facingRight != h.previousFacingRight) SetHumanoidShieldFacing(id, h.facingRight != 0);
  }

  if (h.jumpPressed) h.jumpHoldTime += static_cast<float>(dt);

  const double speedFactor = 1.0 - mob.freezeSlowdown + mob.moveSpeedBonus;
  if (onGround && !h.actionsBlocked) {
    h.downReleased = true;
    h.upReleased = true;
    // A press held too long before landing is spent.
    if (!h.standing && h.jumpPressed && h.jumpReleased && h.jumpHoldTime > kSpentPressTime) h.jumpReleased = false;

    h.previousMoveFacingRight = h.moveFacingRight;
    h.moveFacingRight = h.leftPressed ? 0 : (h.rightPressed ? 1 : h.facingRight);

    double speed = LimitedSpeed(h.moveSpeed, speedFactor - (h.armourBulky ? 0.06 : 0.0));
    if (h.slowTime > 0.0f) speed *= 0.25;
    // After a short tap the walk fades out instead of stopping dead.
    if (!h.leftPressed && !h.rightPressed && (h.leftTapped || h.rightTapped)) {
      h.tapBuffer = std::min(h.tapBuffer + dt, kTapGlideTime);
      if (h.tapBuffer >= kTapGlideTime) {
        h.leftTapped = false;
        h.rightTapped = false;
      } else {
        speed += (speed / 10.0 - speed) * h.tapBuffer / kTapGlideTime;
      }
    }
    if (h.walking && (h.facingRight != 0) != (h.moveFacingRight != 0)) speed *= 0.8;  // backwards

    SetEntityMoveInput(id, h.leftPressed || h.leftTapped, h.rightPressed || h.rightTapped, speed);
    SetEntityClimbInput(id, h.downPressed && !h.jumpPressed, h.upPressed);

    const bool press = h.jumpReleased && h.jumpPressed;
    const bool drop = press && h.downPressed && !physics.dropUnavailable;
    if (drop) {
      RequestEntityJump(id);
    } else if (press) {
      const double impulse = (mob.jumpBonus + 1.0 + 0.05 * RandUnit()) * h.jumpStrength;
      SetEntityJumpInput(id, true, static_cast<float>(impulse));
      h.jumpHoldTime = 99.0f;  // spent on landing
    } else if (h.jumpPressed && physics.submerged) {
      // Under water a held jump swims up, as it does off the ground: a body
      // standing on something there (a floor the water rose over, a ledge
      // against a wall) with its press spent would otherwise only sink.
      SetEntityJumpInput(id, true, static_cast<float>((mob.jumpBonus + 1.0) * h.jumpStrength));
    }

    if (press && !h.jumpHeld) {
      if (e.has<PlayerControl>()) AddPlayerJump();
      if (gCore->soundManager != nullptr) {
        gCore->soundManager->playSound(kSfxGenericJump, position.x, position.y, 1.0f, 1.0f);
      }
      if (!drop && gCore->graphicsSettings.graphicsLevel >= 1) CreateJumpDust(position, h.armourBulky);
      if (id == mPlayerId && CurrentGameState().playerCharacterId == kRiririCharacter) {
        EvSpawnExplosion explosion;
        explosion.entity = id;
        explosion.damageType = DamageType::Fire;
        explosion.x = position.x;
        explosion.y = position.y;
        explosion.radius = 2.0;
        stream(explosion);
      }
      h.jumpHeld = true;
    }
  } else if (!h.knockedBack && !h.actionsBlocked) {
    // Getting on or off a ladder with the button held spends the press.
    if (onLadder != h.handsDisabled && h.jumpPressed) h.jumpReleased = false;

    if (h.leftPressed || h.rightPressed) {
      h.previousMoveFacingRight = h.moveFacingRight;
      h.moveFacingRight = h.leftPressed ? 0 : 1;
    }

    double speed = LimitedSpeed(h.moveSpeed, speedFactor - (h.armourBulky ? 0.05 : 0.0));
    if (h.slowTime > 0.0f) speed *= 0.1;
    SetEntityMoveInput(id, h.leftPressed, h.rightPressed, speed);
    // A button held since leaving the ground grabs no ladder until pressed anew.
    SetEntityClimbInput(id, h.downReleased && h.downPressed && !h.jumpPressed, h.upReleased && h.upPressed);

    if (h.jumpPressed && (!onLadder || (!h.downPressed && h.jumpReleased))) {
      // Given every frame while held: the physics uses it for the height and
      // for a late jump off a ledge.
      SetEntityJumpInput(id, true, static_cast<float>((mob.jumpBonus + 1.0) * h.jumpStrength));
      if (onLadder && h.upReleased && h.upPressed) h.upReleased = false;
    }
    if (onLadder && h.jumpReleased && h.jumpPressed && h.downPressed) {
      RequestEntityJump(id);
      h.downReleased = false;
      h.jumpReleased = false;
    }
  }

  if (h.handsDisabled && (h.upPressed || h.downPressed)) {
    h.lookDirection = h.upPressed ? 0.5f : -1.0f;
  } else if (h.standing && h.downPressed) {
    h.lookDirection = -0.5f;
  }

  // Pushing against a low step without moving: lift the body onto the
  // neighbouring cell one row up when a body can stand there. The side comes
  // from where the body sits in its cell, not from the button.
  const bool sampledNow = h.positionSampleTime == 0.0f;
  if (h.leftPressed != h.rightPressed && onGround && h.horizontalHoldTime > static_cast<double>(0.2f) && sampledNow &&
      HeldStill(h, position)) {
    const WorldPosition cell(position);
    if (cell.fy >= 0.75f) {
      if (cell.fx < 0.4f && CanStandAt(cell.x - 1, cell.y + 1)) {
        SetEntityPosition(id, cell.x - 1 + 0.9, cell.y + 1, true);
      } else if (cell.fx > 0.6f && CanStandAt(cell.x + 1, cell.y + 1)) {
        SetEntityPosition(id, cell.x + 1 + 0.1, cell.y + 1, true);
      }
    }
  }

  // Hanging in mid-air without moving: a kick in a random diagonal.
  if (!onGround && !onLadder && physics.velocity.y == 0.0f && sampledNow && HeldStill(h, position)) {
    const double sx = RandUnit() > 0.5 ? 1.0 : -1.0;
    const double sy = RandUnit() > 0.5 ? 1.0 : -1.0;
    ApplyImpulseToEntity(id, sx, sy);
  }
}

}  // namespace tq
