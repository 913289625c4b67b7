// The per-frame decision of an awake AI: the attitude behaviours' buttons
// handed to the humanoid, the friendly behaviour of townsfolk, the jump
// calibration mode, and the reactions of the wander and guard states.

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/mob.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/names/dialogue.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/audio/soundmanager.h"

namespace tq {

// The jump calibration walks every AI in calibration mode through one shared
// grid of hold and move times.
std::int32_t sJumpCalibrationHold = 0;
std::int32_t sJumpCalibrationMove = 0;
bool sJumpCalibrationDone = false;
std::unique_ptr<std::ostringstream> sJumpCalibrationLog;

namespace {

constexpr int kJumpCalibrationSteps = 20;
constexpr int kTalkerInteraction = 5;  // an Interactive that talks
constexpr int kGruntSound = 149;
constexpr int kTalkCycle = 10;          // an AI's idle lines repeat after this many
constexpr double kFarAim = 100.0;       // an aim this far ahead just sets the facing

std::ostringstream& CalibrationLog() {
  if (!sJumpCalibrationLog) sJumpCalibrationLog = std::make_unique<std::ostringstream>();
  return *sJumpCalibrationLog;
}

void SetWalking(EntityID id, bool left, bool right) {
  SetHumanoidLeftPressed(id, left);
  SetHumanoidRightPressed(id, right);
}

// The idle-line kind: townsfolk by their npc kind, shopkeepers and smiths
// by their trade, everyone else babbles.
int ChatterKind(Entity& e, const Humanoid& h) {
  if (e.has<Mob>()) {
    switch (e.get<Mob>().npcKind) {
      case 8: return 9;
      case 9: return 7;
      case 11: return 12;
      case 12: return 13;
      case 13: return 14;
      default: break;
    }
  }
  if (h.hurtVoice == 0) {
    if (h.humanType >= 32 && h.humanType <= 37) return 4;
    if (h.humanType >= 64 && h.humanType <= 70) return 6;
    if (h.humanType == 96 || h.humanType == 97) return 5;
  }
  return 2;
}

// The reaction-line kind of a human by its type.
int ReactionKind(int humanType) {
  switch (humanType) {
    case 180:
    case 512:
    case 513:
    case 514: return 20;
    case 560:
    case 561:
    case 562:
    case 563: return 24;
    case 600:
    case 601:
    case 602:
    case 700:
    case 701:
    case 703:
    case 706:
    case 707:
    case 709:
    case 2049:
    case 2053: return 21;
    case 2048: return 25;
    case 2050:
    case 2051: return 22;
    case 2052: return 23;
    default: return 18;
  }
}

bool IsTalker(Entity& e) { return e.has<Interactive>() && e.get<Interactive>().kind == kTalkerInteraction; }

void ShowReaction(Entity& e, int kind) {
  const DialogueLine line = GenerateRandomDialogue(kind);
  gCore->humanoidController->stretch(e.id, 1.0f);
  if (gCore->renderer != nullptr) gCore->renderer->addReactionText(line.text, 0.0, 3.5, e.id);
}

void Grunt(Entity& e) {
  if (gCore->soundManager != nullptr) {
    gCore->soundManager->playSound(kGruntSound, e.position.x, e.position.y, 1.0f, 1.0f);
  }
  gCore->humanoidController->stretch(e.id, 1.0f);
}

}  // namespace

void AIController::think(Entity& e, AIControl& ai, double dt) {
  if (!e.has<Humanoid>()) return;
  TQ_GCHECK(e.valid() && e.has<Physics>() && e.has<Humanoid>());
  if (!e.valid() || !e.has<Physics>()) return;  // a check after the first fatal one only logs
  Humanoid& h = e.get<Humanoid>();
  Physics& physics = e.get<Physics>();
  if (h.dead) return;
  const EntityID id = e.id;

  if (ai.wieldChanged) {
    ai.wieldChanged = false;
    setAttackRanges(ai);
  }

  if (!ai.friendly && !ai.halted) {
    if (ai.aiMode == 0) {
      if (ai.aiAttitude == AIAttitude::WanderLocal) {
        wander(e, ai, dt);
      } else if (ai.aiAttitude == AIAttitude::Guard) {
        guard(e, ai, dt);
      }
      SetHumanoidMoveSpeed(id, ai.moveSpeed);
      SetHumanoidLeftPressed(id, ai.pressLeft);
      SetHumanoidRightPressed(id, ai.pressRight);
      SetHumanoidJumpPressed(id, ai.pressJump || ai.pressDown, 1.0);
      SetHumanoidDownPressed(id, ai.pressDown);
      if (ai.requestAction) {
        StartHumanoidAction(id);
        ai.requestAction = false;
      } else if (ai.requestAttack) {
        StartHumanoidAttack(id);
        ai.requestAttack = false;
      } else if (IsHumanoidActing(id)) {
        gCore->humanoidController->stopAction(id, false);
      }
      ai.landed = false;
      ai.disturbed = false;
      return;
    }
    if (ai.aiMode == 3) {
      jumpCalibration(e, ai, dt);
      SetHumanoidMoveSpeed(id, 1.0);
      SetHumanoidLeftPressed(id, ai.pressLeft);
      SetHumanoidRightPressed(id, ai.pressRight);
      SetHumanoidJumpPressed(id, ai.pressJump, 1.0);
      ai.landed = false;
      return;
    }
  }

  // The friendly behaviour: townsfolk, halted AIs and the other modes.
  const sf::Vector2<double> p = e.position;
  const sf::Vector2<double> farRight(kFarAim, 0.0);
  ai.idleTimer -= static_cast<float>(dt);
  ai.edgeCheckTimer -= static_cast<float>(dt);

  if (ai.fleeing) {
    ai.fleeTimer -= static_cast<float>(dt);
    if (ai.fleeTimer < 0.0f) {
      ai.fleeing = false;
      gCore->humanoidController->stretch(id, 1.0f);
      return;
    }
    // Released for one think after each landing, so it hops again.
    if (ai.landed && ai.jumpHeld) {
      ai.landed = false;
      ai.jumpHeld = false;
    }
    SetHumanoidJumpPressed(id, ai.jumpHeld, 0.75);
    ai.jumpHeld = true;
    if (physics.onGround) {
      const bool facesRight = h.facingRight == 1;
      if (ai.idleTimer < 0.0f) {
        ai.edgeCheckTimer = 0.05f;
        ai.idleTimer = static_cast<float>(0.2 + 0.5 * RandUnit());
        const bool aimRight = RandUnit() < 0.67 ? facesRight : !facesRight;
        SetHumanoidAimTarget(id, aimRight ? p + farRight : p - farRight);
      }
      SetHumanoidMoveSpeed(id, 0.75);
      SetWalking(id, !facesRight, facesRight);
    }
    return;
  }

  // Noticing the player.
  bool noticed = false;
  if (isPlayerVisible()) {
    const double columns = ai.friendly ? 4.0 : 15.0;
    const double rows = ai.friendly ? 6.0 : 15.0;
    const sf::Vector2<double> d = getPerceivedPlayerPosition(ai) - p;
    if (std::abs(d.x) < columns && std::abs(d.y) < rows) {
      noticed = true;
      SetHumanoidAimTarget(id, p + 3.0 * d);
      float look = 0.0f;
      if (d.y > 2.5) {
        look = 1.0f;
      } else if (d.y > 1.5) {
        look = 0.5f;
      } else if (d.y < -0.5) {
        look = -0.5f;
      }
      SetHumanoidLookDirection(id, look);
    } else {
      SetHumanoidLookDirection(id, 0.0f);
    }
  }
  if (!noticed && h.walking) {
    if (h.leftPressed) {
      SetHumanoidAimTarget(id, p - farRight);
    } else if (h.rightPressed) {
      SetHumanoidAimTarget(id, p + farRight);
    }
    SetHumanoidLookDirection(id, 0.0f);
  }

  SetHumanoidJumpPressed(id, ai.jumpHeld, 1.0);

  // Stuck detection: five samples 0.1 s apart that together moved less than
  // 0.01 mean it walks into something; a hop frees it.
  ai.sampleTimer -= static_cast<float>(dt);
  if (ai.sampleTimer < 0.0f && (h.leftPressed || h.rightPressed)) {
    ai.sampleTimer = 0.1f;
    const sf::Vector2<double> moved = p - ai.lastSample;
    ai.lastSample = p;
    bool stuck = false;
    if (ai.sampleCount < 5) {
      ai.samples[ai.sampleCount++] = static_cast<float>(moved.x);
    } else {
      float total = 0.0f;
      for (const float s : ai.samples) total += std::abs(s);
      stuck = total < 0.01f;
      ai.samples[0] = static_cast<float>(moved.x);
      ai.sampleCount = 1;
    }
    if (stuck) {
      SetEntityVelocity(id, RandUnit() < 0.5 ? 2.0 : -2.0, 2.0);
      return;
    }
  }

  if (ai.paused) {
    ai.pauseTimer -= static_cast<float>(dt);
    if (ai.pauseTimer > 0.0f) return;
    // Decides at once after the pause.
    ai.paused = false;
    ai.jumpHeld = false;
    ai.idleTimer = -1.0f;
    ai.edgeCheckTimer = -1.0f;
  }

  if (!physics.onGround) return;

  if (ai.edgeCheckTimer < 0.0f) {
    if (h.walking && h.standing &&
        ((h.moveFacingRight == 1 && physics.rightEdgeContacts == 0) ||
         (h.moveFacingRight == 0 && physics.leftEdgeContacts == 0))) {
      SetWalking(id, false, false);
      ai.jumpHeld = false;
      ai.idleTimer = static_cast<float>(0.5 + RandUnit());
    }
    ai.edgeCheckTimer = 0.05f;
  }

  if (ai.halted) {
    SetWalking(id, false, false);
    if (ai.idleTimer >= 0.0f) return;
    if (!noticed && RandUnit() > 0.25) {
      SetHumanoidAimTarget(id, h.facingRight == 0 ? p + farRight : p - farRight);
    }
    ai.idleTimer = static_cast<float>(3.0 + 5.0 * RandUnit());
    return;
  }

  // Idle chatter, unless the player is about but too far to hear it.
  ai.chatterTimer -= static_cast<float>(dt);
  if (ai.chatterTimer < 0.0f) {
    const sf::Vector2<double> toPlayer = mPlayerPosition - p;
    if (isPlayerVisible() && std::hypot(toPlayer.x, toPlayer.y) >= 10.0) {
      ai.chatterTimer = static_cast<float>(3.0 + 17.0 * RandUnit());
    } else {
      // The seed fixes a cycle of ten lines.
      Random rng(static_cast<std::uint32_t>(ai.talkSeed));
      const int n = ai.talkCount % kTalkCycle;
      int lineId = 0;
      for (int k = 0; k <= n; ++k) lineId = rng.uniformInt(1, 2147483647);
      ai.talkCount += 1;
      if (ai.talkCount >= ai.talkMark + 3) {
        ai.talkMark = ai.talkCount;
        ai.talkTimer = 2.0f;
      }
      const DialogueLine line = GenerateDialogue(rng, ChatterKind(e, h), lineId);
      if (gCore->renderer != nullptr) gCore->renderer->addSpeechText(line.text, 0.0, 4.2, id, 6.0f);
      gCore->humanoidController->stretch(id, 1.0f);
      ai.chatterTimer = static_cast<float>(ai.friendly && IsTalker(e) ? rng.uniformReal(20.0, 50.0)
                                                                      : rng.uniformReal(30.0, 140.0));
    }
  }

  // Stroll decision.
  if (ai.idleTimer > 0.0f) return;
  ai.jumpHeld = false;
  PhysicsSystem& world = *gCore->physicsSystem;
  const auto wallOn = [&](double side) {
    return world.rayCastWorld(p.x, p.y + 1.5, p.x + 2.5 * side, p.y + 1.5) &&
           world.rayCastWorld(p.x, p.y + 2.5, p.x + 2.5 * side, p.y + 2.5);
  };
  const auto gapOn = [&](double side) {
    return !world.rayCastWorld(p.x + side, p.y + 0.5, p.x + side, p.y - 1.5) ||
           !world.rayCastWorld(p.x + 2.0 * side, p.y + 0.5, p.x + 2.0 * side, p.y - 1.5);
  };
  const bool wallLeft = wallOn(-1.0);
  const bool wallRight = wallOn(1.0);
  const bool gapLeft = gapOn(-1.0);
  const bool gapRight = gapOn(1.0);

  if (h.walking) {
    const bool tired = RandUnit() < (noticed ? 0.4 : 0.2);
    const bool blocked = (h.moveFacingRight == 1 && (wallRight || gapRight)) ||
                         (h.moveFacingRight == 0 && (wallLeft || gapLeft));
    if (tired || blocked) SetWalking(id, false, false);
  } else if (RandUnit() < (wallLeft || wallRight ? 0.25 : 0.1)) {
    const bool groundLeft = physics.leftEdgeContacts != 0;
    const bool groundRight = physics.rightEdgeContacts != 0;
    int side = 0;  // -1 left, 1 right
    if (groundLeft && groundRight) {
      side = RandUnit() < 0.5 ? -1 : 1;
    } else if (groundLeft) {
      side = -1;
    } else if (groundRight) {
      side = 1;
    }
    if (side == -1 && wallLeft && !wallRight) side = 1;
    else if (side == 1 && wallRight && !wallLeft) side = -1;
    if (side != 0) {
      const bool right = side == 1;
      SetHumanoidMoveSpeed(id, 0.75);
      SetWalking(id, !right, right);
      SetHumanoidAimTarget(id, right ? p + farRight : p - farRight);
      if ((right ? physics.rightBlockContacts : physics.leftBlockContacts) > 0) ai.jumpHeld = true;
    }
  }
  ai.idleTimer = static_cast<float>(0.5 + 0.5 * RandUnit());
}

void AIController::jumpCalibration(Entity& e, AIControl& ai, double dt) {
  const Physics& physics = e.get<Physics>();
  if (!sJumpCalibrationDone && !ai.calJumping) {
    ai.calTimer += dt;
    if (ai.calTimer > 0.1 && gCore->physicsSystem->mSteppedThisFrame) {
      const int hold = sJumpCalibrationHold;
      const int move = sJumpCalibrationMove;
      ai.calHoldTime = hold / 20.0 * 0.29 + 0.01;
      ai.calMoveTime = move < 10 ? move / 10.0 * 0.09 + 0.01 : (move - 10) / 10.0 * 0.9 + 0.1;
      if (move == 0) TQ_LOG(DEBUG) << hold << "/" << kJumpCalibrationSteps;
      if (++sJumpCalibrationMove == kJumpCalibrationSteps) {
        sJumpCalibrationMove = 0;
        if (++sJumpCalibrationHold == kJumpCalibrationSteps) {
          sJumpCalibrationDone = true;
          TQ_LOG(INFO) << CalibrationLog().str();
        }
      }
      ai.calJumping = true;
      ai.calLanded = false;
      ai.calTimer = 0.0;
      ai.calStart = e.position;
      ai.calApex = e.position;
      ai.calToRight = !ai.calToRight;
      SetHumanoidAimTarget(e.id, e.position + sf::Vector2<double>(ai.calToRight ? 20.0 : -20.0, 0.0));
    }
  }

  ai.pressLeft = false;
  ai.pressRight = false;
  ai.pressJump = false;
  ai.pressDown = false;

  if (!ai.calJumping || ai.calLanded) return;
  ai.calTimer += dt;
  const double t = ai.calTimer;
  ai.pressJump = t <= ai.calHoldTime;
  if (t <= ai.calMoveTime) {
    if (ai.calToRight) {
      ai.pressRight = true;
    } else {
      ai.pressLeft = true;
    }
  }
  if (e.position.y >= ai.calApex.y) ai.calApex = e.position;
  if (!((t > 0.1 && physics.onGround) || ai.landed)) return;

  ai.calLanded = true;
  ai.calLanding = e.position;
  CalibrationLog() << ai.calHoldTime << ", " << ai.calMoveTime << ", " << std::abs(ai.calLanding.x - ai.calStart.x)
                   << ", " << std::abs(ai.calApex.y - ai.calStart.y) << "\n";
  ai.calJumping = false;
  ai.calLanded = false;
  ai.calTimer = 0.0;
}

void AIController::react(Entity& e, const Humanoid& h) {
  switch (h.hurtVoice) {
    case 0:
      if (RandUnit() < 0.2) ShowReaction(e, ReactionKind(h.humanType));
      break;
    case 1:
      if (RandUnit() < 0.1) ShowReaction(e, 19);
      break;
    case 2:
      if (RandUnit() < 0.1) ShowReaction(e, 21);
      if (RandUnit() < 0.1) Grunt(e);
      break;
    case 3:
      if (RandUnit() < 0.4) Grunt(e);
      break;
    default: break;
  }
}

bool AIController::isPlayerVisible() const {
  if (!mPlayerPresent || mPlayer == InvalidID) return false;
  Entity& player = GetEntity(mPlayer);
  if (!player.valid()) return false;
  return !player.has<Effectable>() || !player.get<Effectable>().spawning;
}

std::string JumpCalibrationLog() { return sJumpCalibrationLog ? sJumpCalibrationLog->str() : std::string(); }

void ResetJumpCalibrationForTests() {
  sJumpCalibrationHold = 0;
  sJumpCalibrationMove = 0;
  sJumpCalibrationDone = false;
  sJumpCalibrationLog.reset();
}

}  // namespace tq
