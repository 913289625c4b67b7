// The humanoid controller: the body animation. Once a frame it follows the
// body's pose state (ground, air, apex, ladder), rebuilds the part poses when
// that state changes, runs the melee swing pose, keeps arms and torso in step
// with the legs, nudges the head and applies the body tweens.

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "tq/common/angles.h"
#include "tq/common/random/noise.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/tween.h"
#include "tq/component/renderable.h"
#include "tq/game/items/iteminfo.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {

using namespace poses;

namespace {

constexpr FourCC kBlock = FourCCOf("bloc");
constexpr FourCC kFire = FourCCOf("fire");
constexpr FourCC kDuck = FourCCOf("undr");

constexpr double kPi = 3.14159265358979323846;

Renderable* PartRenderable(EntityID id, int part) {
  const EntityID pid = GetCompositePartEntity(id, part);
  if (pid == InvalidID) return nullptr;
  Entity& e = GetEntity(pid);
  return e.valid() && e.has<Renderable>() ? &e.get<Renderable>() : nullptr;
}

// A tween slot started afresh and marked as applied each frame.
Tween& RestartTween(Tween& tween) {
  tween = Tween();
  tween.active = true;
  return tween;
}

void Times(sf::Vector2f& scale, sf::Vector2f factor) {
  scale.x *= factor.x;
  scale.y *= factor.y;
}

double RunRate(double speed) {
  if (speed < 4.0) {
    const double k = 1.0 - speed / 4.0;
    return (1.0 - k * k) * 1.6;
  }
  if (speed < 10.0) return (speed - 4.0) / 10.0 + 1.6;
  return 2.6;
}

}  // namespace

void HumanoidController::updateAnimation(Humanoid& h, double dt) {
  Entity& entity = HumanoidEntity(h);
  const EntityID id = entity.id;
  const Physics& physics = entity.get<Physics>();
  Renderable& body = entity.get<Renderable>();
  const HumanoidParts& p = h.parts;
  const sf::Vector2f velocity = physics.velocity;

  static const ResourceID umbrellaId = GetResourceID("item/umbrella");
  const bool ranged = h.wieldsRanged();
  const bool umbrella = h.itemInfo != nullptr && h.itemInfo->id == umbrellaId;
  const bool shieldWorn = h.wornGroups[2].worn;
  const bool bulky = h.wornGroups[1].worn && h.armourBulky;

  auto play = [id](int part, FourCC animation) { SetCompositePartAnimation(id, part, animation); };
  auto stop = [id](int part) { SetCompositePartPlaying(id, part, false); };
  auto mirror = [id](int part, bool mirrored) { SetCompositePartFlipped(id, part, mirrored); };

  // 1. Motion sampling.
  h.velocityHistory.push(velocity.x);
  bool moving = false;
  for (int i = 0; i < h.velocityHistory.count; ++i) {
    if (std::fabs(h.velocityHistory.at(i)) > 0.001f) moving = true;
  }
  const double speed = std::hypot(static_cast<double>(velocity.x), static_cast<double>(velocity.y));
  const double rate = RunRate(speed);
  bool refresh = h.endedWithEvent;
  h.endedWithEvent = false;

  // 2. The swing pose. The tilts are zeroed each frame; a heavy swing sets them.
  double headTilt = 0.0;
  double torsoTilt = 0.0;
  if (h.acting && h.swingPoseActive) {
    h.swingAnimTime += dt;
    if (!ranged) chooseSwingFrame(h, headTilt, torsoTilt, physics.climbing);
  }
  if (h.swingPoseRequested) {
    h.swingPoseRequested = false;
    h.swingPoseActive = true;
    h.swingAnimTime = 0.0;
    FourCC arm = kJab;
    FourCC leftArm = shieldWorn ? kWhack : kJab;
    h.heavySwingPose = h.swingStyle == 1 || h.swingStyle == 2;
    if (h.heavySwingPose) arm = leftArm = kWhack;
    FourCC legs = arm;
    if (ranged) {
      legs = h.wieldingWand ? kSide : kFire;
      if (!h.swinging) aimArm(h, true, false);
    }
    double k = 0.9 + 0.15 * RandUnit();
    if (h.headSubmerged) k *= h.submergedFluid == 4 ? 1.7 : 1.4;
    h.swingTime[1] = static_cast<float>(h.swingTime[0] * k);
    if (!ranged) h.swingTime[1] += h.windUpTime + h.recoveryTime;
    const bool flip = h.facingRight == 0;
    if (!ranged) {
      mirror(p.rhan, flip);
      play(p.rarm, arm);
      mirror(p.rarm, flip);
      SetHumanoidPartRotation(h, p.rarm, 0);
      mirror(p.tors, flip);
      if (!h.handsDisabled) {
        play(p.larm, leftArm);
        play(p.tors, arm);
        setShieldRaised(h, false);
      }
    }
    if (h.standing && !h.walking && !h.handsDisabled) {
      play(p.legs, legs);
      mirror(p.legs, flip);
    }
  }
  if (h.usingUsable && h.swingAnimTime > h.swingTime[1]) {
    h.swingPoseActive = false;
    refresh = true;
    if (!h.acting) {
      EvEntityMeleeAnimationEnded ended;
      ended.entity = id;
      stream(ended);
    }
  }
  if (!h.acting && h.swingPoseActive) {
    h.swingAnimTime += dt;
    if (!ranged) chooseSwingFrame(h, headTilt, torsoTilt, physics.climbing);
    if (h.swingAnimTime > h.swingTime[1]) {
      h.swingPoseActive = false;
      refresh = true;
      EvEntityMeleeAnimationEnded ended;
      ended.entity = id;
      stream(ended);
    }
  }

  // 3. Ground, air and ladder states.
  bool ladderChanged = false;
  if (h.standing && !physics.onGround) {
    h.standing = h.walking = false;
    h.falling = velocity.y < 0.0f;
    refresh = true;
  }
  if (!h.standing && physics.onGround && velocity.y <= 0.1f) {
    h.standing = true;
    h.walking = false;
    refresh = true;
  }
  if (h.handsDisabled && !physics.climbing) {
    h.handsDisabled = false;
    h.standing = physics.onGround;
    ladderChanged = refresh = true;
  } else if (!h.handsDisabled && physics.climbing) {
    h.handsDisabled = true;
    h.standing = physics.onGround;
    ladderChanged = refresh = true;
    // Getting on a ladder ends any action.
    stopAction(id, false);
  }
  if (h.standing) {
    if (h.walking && !moving) {
      h.walking = false;
      refresh = true;
    }
  } else if (h.falling && velocity.y > 0.0f) {
    h.falling = h.atApex = false;
    refresh = true;
  } else if (!h.falling && velocity.y < -10.0f) {
    h.falling = true;
    h.atApex = false;
    refresh = true;
  } else if (!h.atApex && physics.apexHang) {
    h.falling = false;
    h.atApex = true;
    refresh = true;
  }

  // 4. Turning.
  bool turned = false;
  if (h.facingRight != h.previousFacingRight) {
    h.previousFacingRight = h.facingRight;
    turned = refresh = true;
    Tween& turn = RestartTween(h.tweens[4]);
    turn.to.scale = {0.7f, 1.05f};
    turn.duration = 0.08f;
    turn.pingPong = true;
  }
  if (moving && h.moveFacingRight != h.previousMoveFacingRight) {
    h.previousMoveFacingRight = h.moveFacingRight;
    turned = refresh = true;
  }

  // 5. Start of walking: a small hop.
  if (h.standing && moving && !h.walking) {
    h.walking = true;
    refresh = true;
    Tween& hop = RestartTween(h.tweens[12]);
    hop.to.position.y = 0.187;
    hop.duration = 0.154f;
    hop.pingPong = true;
  }

  // 6.
  if (turned) h.swingAimOffset = h.aimTarget - entity.position;

  // 7. The umbrella and the aimed items.
  if (umbrella && !ranged) aimArmAhead(h);
  if (ranged && !h.swinging) aimArm(h, false, false);

  // 8. The pose, rebuilt only on a change.
  const bool flip = h.facingRight == 0;
  const bool onLadder = h.handsDisabled;
  const bool jumpNow = h.jumpReleased && h.jumpPressed;
  if (refresh) {
    // The arm tail of the ladder, air and stand poses; rightArm poses the
    // right arm when nothing else does.
    auto armTail = [&](auto rightArm) {
      if (h.swingPoseActive) return;
      if (ranged) {
        if (umbrella) {
          aimArmAhead(h);
        } else if (!h.swinging) {
          aimArm(h, false, false);
        }
      } else if (umbrella) {
        aimArmAhead(h);
      } else {
        rightArm();
        setShieldRaised(h, true);
      }
    };
    // Starts an air animation on a part that does not already play it.
    auto airPart = [&](int part, FourCC animation) {
      if (GetCompositePartAnimation(id, part) != animation) {
        play(part, animation);
        SetCompositePartPlaying(id, part, true);
        SetCompositePartSpeed(id, part, 1.0);
        SetCompositePartPlayOnce(id, part, true, false);
      }
      mirror(part, flip);
    };
    auto airPose = [&]() {
      const FourCC a = h.atApex ? kApex : h.falling ? kFall : kJump;
      for (const int part : {p.legs, p.larm, p.tors}) airPart(part, a);
      mirror(p.head, flip);
      for (const int part : {p.hat, p.itml}) {
        play(part, kSide);
        mirror(part, flip);
      }
      armTail([&]() {
        airPart(p.rarm, a);
        mirror(p.rhan, flip);
      });
    };

    if (h.actionsBlocked) {
      for (const int part : {p.legs, p.larm, p.tors, p.itml, p.rarm}) {
        play(part, kBlock);
        mirror(part, flip);
      }
      play(p.hat, kSide);
      for (const int part : {p.hat, p.head, p.rhan}) mirror(part, flip);
      SetHumanoidPartRotation(h, p.rarm, 0);
    } else if (jumpNow) {
      airPose();
    } else if (onLadder) {
      play(p.itml, kLadder);
      mirror(p.itml, !flip);
      for (const int part : {p.tors, p.legs, p.larm}) {
        play(part, kLadder);
        stop(part);
        mirror(part, flip);
      }
      mirror(p.head, flip);
      play(p.hat, kSide);
      mirror(p.hat, flip);
      armTail([&]() {
        mirror(p.rhan, flip);
        play(p.rarm, kLadder);
        stop(p.rarm);
        SetCompositePartPlayOnce(id, p.rarm, false, false);
        mirror(p.rarm, flip);
        SetHumanoidPartRotation(h, p.rarm, 0);
      });
    } else if (!physics.onGround) {
      airPose();
    } else if (!h.walking) {
      play(p.legs, kSide);
      stop(p.legs);
      for (const int part : {p.larm, p.tors}) {
        play(part, kSide);
        stop(part);
        SetCompositePartSpeed(id, part, 1.0);
        SetCompositePartPlayOnce(id, part, false, false);
      }
      play(p.hat, kSide);
      play(p.itml, kSide);
      for (const int part : {p.legs, p.larm, p.tors, p.hat, p.itml, p.head}) mirror(part, flip);
      armTail([&]() {
        play(p.rarm, kSide);
        stop(p.rarm);
        mirror(p.rarm, flip);
        mirror(p.rhan, flip);
      });
    } else {
      FourCC b = h.armourBulky || shieldWorn || h.swingStyle == 3 ? kRunArmed : kRun;
      if (ranged || umbrella) b = kSide;
      play(p.legs, kRun);
      SetCompositePartPlaying(id, p.legs, true);
      mirror(p.legs, flip);
      mirror(p.head, flip);
      play(p.hat, kSide);
      mirror(p.hat, flip);
      if (!h.swingPoseActive) {
        if (ranged || umbrella) {
          for (const int part : {p.tors, p.larm}) {
            play(part, b);
            stop(part);
            mirror(part, flip);
          }
          play(p.itml, kSide);
          mirror(p.itml, flip);
          if (umbrella) {
            aimArmAhead(h);
          } else if (!h.swinging) {
            aimArm(h, false, false);
          }
        } else {
          mirror(p.rhan, flip);
          for (const int part : {p.rarm, p.tors, p.larm}) {
            play(part, b);
            stop(part);
            mirror(part, flip);
          }
          SetHumanoidPartRotation(h, p.rarm, 0);
          play(p.itml, kSide);
          mirror(p.itml, flip);
          setShieldRaised(h, true);
        }
      }
    }
  }

  // 9. Part timing.
  if (onLadder) {
    // The climbing frame flips every block climbed.
    const bool fx = std::fmod(entity.position.x, 2.0) > 1.0;
    const bool fy = std::fmod(entity.position.y, 2.0) > 1.0;
    const int f = fx != fy ? 1 : 0;
    for (const int part : {p.larm, p.legs, p.tors}) SetCompositePartFrame(id, part, f);
    if (!h.swingPoseActive && !ranged) SetCompositePartFrame(id, p.rarm, f);
  } else if (physics.onGround && moving) {
    // Played backwards when running away from where the body faces.
    const double legSpeed = std::max(rate, 0.5) * 0.5;
    SetCompositePartSpeed(id, p.legs, h.facingRight != h.moveFacingRight ? -legSpeed : legSpeed);
    const int n = GetCompositePartFrame(id, p.legs);
    if (!h.swingPoseActive && !ranged) {
      for (const int part : {p.larm, p.itml, p.tors, p.rarm}) SetCompositePartFrame(id, part, n);
    }
    if (rate > 1.5 && shieldWorn && HasHumanoidPartFrameChanged(h, p.legs) && (n == 1 || n == 5) &&
        !h.tweens[12].active) {
      Tween& bounce = RestartTween(h.tweens[12]);
      bounce.to.position.y = 0.17;
      bounce.duration = 0.14f;
      bounce.pingPong = true;
    }
  }

  // 10. Look down while flying through the air.
  if (!h.standing && !onLadder && std::fabs(velocity.x) > 1.0f && (jumpNow || physics.airTime > 0.2)) {
    h.lookDirection = -0.25f;
  }

  // 11. Attachments.
  if (ladderChanged) swapLadderAttachments(h);
  updateHeldItemPose(h, dt);
  updateHeadScale(h);
  poseArmourAttachments(h);
  if (shieldWorn) followShieldAttachment(h);
  buildSwingTrail(h);

  // 12. During a swing the torso and the left arm follow the right arm.
  if (h.acting && h.swingPoseActive && !onLadder) {
    const FourCC arm = GetCompositePartAnimation(id, p.rarm);
    const FourCC torso = arm == kItemPose ? kSide : arm;
    FourCC left = torso;
    if (arm == kJab && shieldWorn) left = kWhack;
    const bool armFlipped = IsCompositePartFlipped(id, p.rarm);
    const int frame = GetCompositePartFrame(id, p.rarm);
    if (GetCompositePartAnimation(id, p.tors) != torso) play(p.tors, torso);
    if (GetCompositePartAnimation(id, p.larm) != left) play(p.larm, left);
    for (const int part : {p.tors, p.larm}) {
      mirror(part, armFlipped);
      SetCompositePartFrame(id, part, frame);
    }
  }

  // 13. Torso and head placement, ducking under a low ceiling.
  Renderable* torsoR = PartRenderable(id, p.tors);
  Renderable* headR = PartRenderable(id, p.head);
  if (torsoR != nullptr) {
    double t = bulky ? -0.0625 : 0.0;
    if (h.large) t -= bulky ? 0.5 : 0.75;
    torsoR->offset = {0.0, t};
  }
  const bool ducking = h.standing && physics.headContacts > 0;
  if (headR != nullptr) {
    if (ducking) {
      const bool bareHelmet = h.wornGroups[0].worn && !h.wornGroups[1].worn;
      headR->offset = {flip ? -0.125 : 0.125, bareHelmet ? -0.375 : -0.25};
    } else {
      headR->offset = {0.0, 0.0};
    }
    headR->rotation = 0.0;
    headR->offset.y -= 0.0625;
  }
  if (h.headUnder) {
    const FourCC head = GetCompositePartAnimation(id, p.head);
    if (ducking && head == kSide) play(p.head, kDuck);
    if (!ducking && head == kDuck) play(p.head, kSide);
  }

  // 14. Air stretch, then the body tweens in slot order.
  if (!h.standing && !onLadder && (physics.jumpPressed || physics.airTime >= 0.3)) {
    const float s = std::min(1.0f, std::fabs(velocity.y) * 0.0625f) * 0.1f;
    body.scaleMultiplier.x -= s;
    body.scaleMultiplier.y += s;
  }
  Renderable* rightArmR = PartRenderable(id, p.rarm);
  Renderable* itemR = h.wieldedItem != InvalidID ? EntityRenderable(h.wieldedItem) : nullptr;
  for (int slot = 1; slot <= 13; ++slot) {
    Tween& tween = h.tweens[slot];
    if (!tween.active) continue;
    if (slot == 5 && !shieldWorn) {
      tween.active = false;
      continue;
    }
    const TweenState state = tween.step(dt);
    const double progress = tween.progress;
    switch (slot) {
      case 1:
        body.scaleMultiplier = state.scale;
        break;
      case 2:
        if (headR != nullptr) SetRenderTransform(*headR, state);
        h.lookDirection = 0.5f;
        break;
      case 3:
        if (headR != nullptr) {
          SetRenderTransform(*headR, state);
          if (tween.finished) {
            TweenState neutral;
            neutral.scale.x = flip ? -1.0f : 1.0f;
            SetRenderTransform(*headR, neutral);
          }
        }
        break;
      case 4:
      case 9:
        Times(body.scaleMultiplier, state.scale);
        break;
      case 5:
        if (Renderable* shield = EntityRenderable(h.wornGroups[2].itemId)) {
          if (tween.finished) {
            SetRenderTransform(*shield, TweenState());
          } else {
            shield->offset = state.position;
            shield->scale = state.scale;
          }
        }
        break;
      case 6:
        // The recoil of a fired bow, along the arm.
        if (itemR != nullptr) {
          const float sign = itemR->scale.x < 0.0f ? -1.0f : 1.0f;
          itemR->scale = {std::fabs(state.scale.x) * sign, state.scale.y};
          const double armDegrees = rightArmR != nullptr ? rightArmR->rotation : 0.0;
          itemR->offset = RotateVector(state.position, armDegrees * kPi / 180.0);
        }
        if (GetCompositePartAnimation(id, p.rarm) != kItemPose) play(p.rarm, kItemPose);
        break;
      case 7:
        Times(body.scaleMultiplier, state.scale);
        if (tween.finished) {
          SetHumanoidPartRotation(h, p.rarm, 0);
        } else {
          SetCompositePartRotation(id, p.rarm, std::sin(progress * kPi / 4.0) * 90.0 - 45.0);
        }
        break;
      case 8:
        Times(body.scaleMultiplier, state.scale);
        if (tween.finished) {
          SetHumanoidPartRotation(h, p.rarm, 0);
        } else {
          SetHumanoidPartRotation(h, p.rarm, static_cast<int>(-20.0 + 20.0 * std::sin(progress * kPi / 2.0)));
        }
        if (itemR != nullptr) itemR->scaleMultiplier *= static_cast<float>(1.0 + 0.3 * std::sin(progress * kPi));
        break;
      case 11: {
        sf::Vector2<double> offset = (tween.from.position - entity.position) * (1.0 - progress);
        if (h.offsetTweenStarted) offset.y += 0.5 * std::sin(progress * kPi);
        body.offset = offset;
        break;
      }
      case 12:
        if (!ladderChanged && !ducking) body.offset.y = state.position.y;
        break;
      case 13: {
        const WornItem& helmet = h.wornGroups[0];
        if (helmet.worn && helmet.isHat && !ducking && !h.tweens[2].active && !h.tweens[3].active && headR != nullptr) {
          TweenState hat = RenderTransform(*headR);
          hat.position.y += 1.5 * state.position.y;
          poseHelmetAttachments(h, hat);
        }
        break;
      }
      default:
        break;
    }
    if (tween.finished) tween.active = false;
  }

  // 15. Head look.
  const float step = static_cast<float>(8.0 * dt);
  h.lookSmoothed += std::clamp(h.lookDirection - h.lookSmoothed, -step, step);
  const float look = h.lookSmoothed;
  const GraphicsSettings& graphics = gCore->graphicsSettings;
  const bool headEffects = graphics.resolutionScale == 1 && !graphics.resolutionRestricted;
  if (headR != nullptr) {
    if (!ducking && headEffects) {
      double degrees = 0.0;
      if (look > 0.0f) {
        degrees = 30.0 * look;
      } else if (look < 0.0f) {
        degrees = 45.0 * look;
      } else if (h.hurtVoice == 2) {
        degrees = -5.0;
      } else if (h.hurtVoice == 3) {
        degrees = std::trunc(h.phase * 30.0 - 15.0);
      }
      headR->rotation = degrees;
      if (onLadder) {
        sf::Vector2<double> offset(-0.15, 0.1);
        if (look > 0.0f) {
          offset = (bulky ? sf::Vector2<double>(-0.25, 0.1) : sf::Vector2<double>(-0.15, 0.05)) * (2.0 * look);
        } else if (look < 0.0f) {
          offset = (bulky ? sf::Vector2<double>(-0.5, 0.25) : sf::Vector2<double>(-0.35, 0.15)) * (-1.0 * look);
        }
        if (flip) offset.x = -offset.x;
        headR->offset += offset;
      }
    }
    if (h.hurtVoice == 2) headR->offset.y -= 0.0625;
    headR->rotation += headTilt;
  }
  h.lookDirection = 0.0f;
  SetCompositePartRotation(id, p.tors, torsoTilt);

  // 16. Scales and the idle sway of the head.
  if (Renderable* hand = PartRenderable(id, p.rhan); hand != nullptr && h.wielding && !bulky) {
    hand->scaleMultiplier *= 2.0f;
  }
  if (bulky) {
    if (torsoR != nullptr) torsoR->scaleMultiplier *= 1.05f;
    if (Renderable* legs = PartRenderable(id, p.legs)) legs->scaleMultiplier *= 1.05f;
  }
  if (headEffects && headR != nullptr) {
    const double n = PerlinNoise(mClock * 0.5 + h.phase, 0.0, 0.0);
    if (std::fabs(n) > 0.4) headR->rotation += 10.0 * (n - (n > 0.0 ? 0.4 : -0.4));
  }
  body.scaleMultiplier.x *= h.scale.x * 1.05f;
  body.scaleMultiplier.y *= h.scale.y * 1.05f;
}

}  // namespace tq
