// The humanoid controller: attachment poses. Small steps that keep the worn
// and held attachments in pose with the body parts: the melee swing frame,
// helmet, armour and shield following, the ladder swap, the shield's raise
// and lower, the head scale and the ragdoll's pieces.

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include <SFML/System/Vector2.hpp>

#include "tq/common/tween.h"
#include "tq/component/decoration.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/game/gameseed.h"
#include "tq/game/seedmodifiers.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

using namespace poses;

namespace {

constexpr FourCC kLadderCape = FourCCOf("lads");
constexpr FourCC kFront = FourCCOf("frnt");
constexpr FourCC kAttached = FourCCOf("atch");

constexpr int kHelmet = 0;
constexpr int kArmour = 1;
constexpr int kShield = 2;

constexpr double kPi = 3.14159265358979323846;

// The live entity of an id with both components, or null.
struct SpriteEntity {
  Entity* entity = nullptr;
  SpriteDriver* driver = nullptr;
  Renderable* renderable = nullptr;
  explicit operator bool() const { return entity != nullptr; }
};

SpriteEntity FindSpriteEntity(EntityID id) {
  if (id == InvalidID) return {};
  Entity& e = GetEntity(id);
  if (!e.valid() || !e.has<SpriteDriver>() || !e.has<Renderable>()) return {};
  return {&e, &e.get<SpriteDriver>(), &e.get<Renderable>()};
}

// Horizontal mirroring through the sign of the transform's x scale.
void Mirror(Renderable& renderable, bool mirrored) {
  const float x = std::fabs(renderable.scale.x);
  renderable.scale.x = mirrored ? -x : x;
}

// Starts the animation only when it is not the one playing, so that the
// frame set after it is the only change.
void PlayAt(SpriteDriver& driver, bool loop, FourCC animation, int frame) {
  if (driver.animation != animation) SetSpriteAnimation(driver, loop, animation);
  SetSpriteFrame(driver, frame);
}

void Play(SpriteDriver& driver, bool loop, FourCC animation) {
  if (driver.animation != animation) SetSpriteAnimation(driver, loop, animation);
}

int HumanoidDepth(Humanoid& h) {
  Entity& e = HumanoidEntity(h);
  return e.has<Renderable>() ? e.get<Renderable>().depth : Renderable().depth;
}

bool BigHeadsOption() { return CurrentGameSeed().hasModifier(kBigHeadsModifier); }

// Frame count and frame duration of each cape animation, read once from the
// first cape that plays it.
struct CapeFrames {
  int count = 0;
  double duration = 0.0;
};

std::unordered_map<std::uint32_t, CapeFrames>& CapeFrameTable() {
  static std::unordered_map<std::uint32_t, CapeFrames> table;
  return table;
}

int CapeFrame(const SpriteDriver& cape, FourCC animation, double clock) {
  auto& table = CapeFrameTable();
  auto it = table.find(animation.value);
  if (it == table.end()) {
    const SpriteResource& sprite = cape.spriteMap.getSprite(animation);
    it = table.emplace(animation.value, CapeFrames{sprite.frameCount, sprite.frameTime}).first;
  }
  const CapeFrames& frames = it->second;
  // An animation without frames or without a frame time stays on frame 0.
  if (frames.count <= 0 || !(frames.duration > 0.0)) return 0;
  const double step = std::floor(clock / frames.duration);
  if (!std::isfinite(step)) return 0;
  return static_cast<int>(std::fmod(step, static_cast<double>(frames.count)));
}

// One ragdoll piece into its body-state slot and onto its entity.
void SyncPiece(const Physics::RagdollPart& piece, TweenState& slot, EntityID id, int extraDegrees) {
  slot.position = piece.renderPosition;
  double degrees = static_cast<double>(piece.renderAngle) * 180.0 / kPi;
  if (slot.scale.x < 0.0f) degrees = -degrees;
  slot.rotation = degrees;
  if (id == InvalidID) return;
  Entity& e = GetEntity(id);
  if (!e.valid() || !e.has<Renderable>()) return;
  e.position = piece.renderPosition;
  SetEntityRenderRotation(e, e.get<Renderable>(), static_cast<int>(slot.rotation) + extraDegrees);
}

}  // namespace

void ResetCapeFrameTable() { CapeFrameTable().clear(); }

void HumanoidController::chooseSwingFrame(Humanoid& h, double& headTilt, double& torsoTilt, bool onLadder) {
  const double a = h.swingAnimTime;
  const double T = h.swingTime[1];
  const double W = h.windUpTime;
  const double R = h.recoveryTime;
  int d = 0;
  if (a < W) {
    d = static_cast<int>(std::floor(std::min(1.0, 8.0 * a / W) * 2.4 + 0.5));
    if (h.heavySwingPose && W > 0.25) {
      if (h.heavySwing) {
        headTilt = 2.0;
        torsoTilt = 8.0;
      } else {
        torsoTilt = 4.0;
      }
    }
  } else if (R > 0.0 && a > T - R) {
    const double x = (a - (T - R)) / R - 0.5;
    d = static_cast<int>(std::floor(std::max(0.0, 2.0 * x) * 1.9 + 6.0));
    if (h.heavySwingPose && R > 0.2) {
      if (h.heavySwing) {
        headTilt = -15.0;
        torsoTilt = -8.0;
      } else {
        torsoTilt = -4.0;
      }
    }
  } else {
    // Without recovery the middle phase runs to the swing's end and stays on
    // its last frame past it; a middle phase without length is at its end.
    const double g = W > 0.0 ? 2.9 : 0.0;
    const double top = R > 0.0 ? 6.0 : 7.99;
    const double span = T - W - R;
    const double t = span > 0.0 ? std::min(1.0, (a - W) / span) : 1.0;
    d = static_cast<int>(std::floor(t * (top - g) + g));
    if (h.heavySwingPose && W > 0.25) {
      if (!h.heavySwing) {
        torsoTilt = d < 4 ? 4.0 : -4.0;
      } else if (d < 4) {
        headTilt = 2.0;
        torsoTilt = 8.0;
      } else {
        headTilt = -15.0;
        torsoTilt = -8.0;
      }
    }
  }
  const EntityID id = h.entityId;
  SetCompositePartFrame(id, h.parts.rarm, d);
  if (!h.handsDisabled) {
    SetCompositePartFrame(id, h.parts.larm, d);
    SetCompositePartFrame(id, h.parts.tors, d);
  }
  if (!h.walking && !onLadder) SetCompositePartFrame(id, h.parts.legs, d);
}

void HumanoidController::poseHelmetAttachments(Humanoid& h, const TweenState& state) {
  const WornItem& helmet = h.wornGroups[kHelmet];
  if (!helmet.worn) return;
  for (const EntityID piece : {helmet.itemId, helmet.backId}) {
    if (Renderable* r = EntityRenderable(piece)) SetRenderTransform(*r, state);
  }
}

void HumanoidController::syncRagdollPose(Humanoid& h) {
  Entity& entity = HumanoidEntity(h);
  if (!entity.has<Physics>()) return;
  const Physics& physics = entity.get<Physics>();
  if (!physics.init || !physics.ragdollActive) return;
  HumanoidBodyState& state = h.bodyState;

  if (physics.ragdoll[0].body != nullptr) SyncPiece(physics.ragdoll[0], state.head, state.headEntity, 0);
  if (h.wielding && physics.ragdoll[3].body != nullptr) {
    SyncPiece(physics.ragdoll[3], state.item, h.wieldedItem, h.heldItemHasEPose ? 90 : 0);
  }
  const WornItem& shield = h.wornGroups[kShield];
  if (shield.worn && physics.ragdoll[4].body != nullptr) {
    SyncPiece(physics.ragdoll[4], state.shield, shield.itemId, 0);
  }
  if (physics.ragdoll[2].body != nullptr) {
    SyncPiece(physics.ragdoll[2], state.body, state.bodyEntity, 0);
    // A draw factor for this frame only: the render system resets it.
    if (Renderable* r = EntityRenderable(state.bodyEntity)) {
      r->scaleMultiplier.x *= h.scale.x * 1.05f;
      r->scaleMultiplier.y *= h.scale.y * 1.05f;
    }
  }
}

void HumanoidController::updateHeadScale(Humanoid& h) {
  Renderable* head = EntityRenderable(GetCompositePartEntity(h.entityId, h.parts.head));
  const float base = BigHeadsOption() ? 1.5f : 1.0f;
  sf::Vector2f scale(base * h.sizeFactors.x, base * h.sizeFactors.y);
  const WornItem& helmet = h.wornGroups[kHelmet];
  if (helmet.worn) {
    scale.x *= helmet.headScale.x;
    scale.y *= helmet.headScale.y;
    for (const EntityID piece : {helmet.itemId, helmet.backId}) {
      if (Renderable* r = EntityRenderable(piece)) Mirror(*r, h.facingRight == 0);
    }
  }
  if (head != nullptr) head->scaleMultiplier = scale;
}

void HumanoidController::poseArmourAttachments(Humanoid& h) {
  WornItem& armour = h.wornGroups[kArmour];
  if (!armour.worn) return;
  const EntityID id = h.entityId;
  const HumanoidParts& p = h.parts;
  const FourCC A = GetCompositePartAnimation(id, p.tors);
  const int f = GetCompositePartFrame(id, p.tors);
  const bool facingLeft = h.facingRight == 0;
  const bool torsoFlipped = IsCompositePartFlipped(id, p.tors);
  const bool legsFlipped = IsCompositePartFlipped(id, p.legs);
  const bool swing = A == kJab || A == kWhack;
  const bool run = A == kRun || A == kRunArmed;
  const bool air = A == kApex || A == kFall || A == kJump;

  if (SpriteEntity chest = FindSpriteEntity(armour.chestId)) {
    Mirror(*chest.renderable, facingLeft);
    if (swing) {
      PlayAt(*chest.driver, false, A, f);
      Mirror(*chest.renderable, torsoFlipped);
    } else if (run || air) {
      PlayAt(*chest.driver, false, A, GetCompositePartFrame(id, p.legs));
      Mirror(*chest.renderable, torsoFlipped);
    } else if (A == kLadder) {
      PlayAt(*chest.driver, false, A, f);
    } else {
      Play(*chest.driver, false, kSide);
    }
  }

  for (const EntityID shoulder : armour.shoulderIds) {
    if (Renderable* r = EntityRenderable(shoulder)) Mirror(*r, A == kLadder ? facingLeft : !facingLeft);
  }
  if (SpriteEntity arm = FindSpriteEntity(armour.leftArmId)) CopyPartSprite(id, p.larm, *arm.driver, *arm.renderable);
  if (SpriteEntity arm = FindSpriteEntity(armour.rightArmId)) CopyPartSprite(id, p.rarm, *arm.driver, *arm.renderable);
  if (Renderable* r = EntityRenderable(armour.rightHandId)) Mirror(*r, IsCompositePartFlipped(id, p.rhan));

  if (SpriteEntity cape = FindSpriteEntity(armour.capeId)) {
    if (!h.handsDisabled && swing) {
      CopyPartSprite(id, p.tors, *cape.driver, *cape.renderable);
    } else {
      if (!h.handsDisabled) {
        const FourCC animation = run ? kRun : air ? A : kSide;
        PlayAt(*cape.driver, true, animation, CapeFrame(*cape.driver, animation, mClock));
      }
      Mirror(*cape.renderable, legsFlipped);
    }
  }

  if (SpriteEntity medal = FindSpriteEntity(armour.capeMedalId)) {
    if (run) {
      Play(*medal.driver, false, kRun);
      Mirror(*medal.renderable, facingLeft);
    } else if (A != kLadder) {
      Play(*medal.driver, false, kSide);
      Mirror(*medal.renderable, facingLeft);
    }
  }

  if (SpriteEntity legs = FindSpriteEntity(armour.legsId)) {
    PlayAt(*legs.driver, false, GetCompositePartAnimation(id, p.legs), GetCompositePartFrame(id, p.legs));
    Mirror(*legs.renderable, legsFlipped);
  }

  const bool sameWay = h.moveFacingRight == h.facingRight;
  if (armour.decorationId != InvalidID) {
    Entity& pouch = GetEntity(armour.decorationId);
    if (pouch.valid() && pouch.has<Decoration>()) {
      pouch.get<Decoration>().mOffset =
          h.walking && sameWay ? sf::Vector2<double>(-0.06, 0.25) : sf::Vector2<double>(-0.3, 0.25);
    }
  }
  if (armour.chestDecorationId != InvalidID) {
    Entity& front = GetEntity(armour.chestDecorationId);
    if (front.valid() && front.has<Decoration>()) {
      const bool still = (h.standing && !h.walking) || !sameWay;
      front.get<Decoration>().mOffset =
          h.armourBulky && !still ? sf::Vector2<double>(0.08, 0.0) : sf::Vector2<double>(0.0, 0.0);
    }
  }
}

void HumanoidController::followShieldAttachment(Humanoid& h) {
  if (h.wornGroups[kShield].worn) mirrorShield(h);
}

void HumanoidController::mirrorShield(Humanoid& h) {
  if (Renderable* r = EntityRenderable(h.wornGroups[kShield].itemId)) {
    Mirror(*r, IsCompositePartFlipped(h.entityId, h.parts.itml));
  }
}

void HumanoidController::swapLadderAttachments(Humanoid& h) {
  const EntityID id = h.entityId;
  const int depth = HumanoidDepth(h);
  const bool onLadder = h.handsDisabled;
  WornItem& shieldGroup = h.wornGroups[kShield];
  // The draw list is sorted by depth every frame, so a new depth needs no
  // further request.
  if (shieldGroup.worn) {
    if (onLadder) {
      if (SpriteEntity shield = FindSpriteEntity(shieldGroup.itemId)) {
        shieldGroup.raised = true;
        SetSpriteAnimation(*shield.driver, false, kFront);
        shield.renderable->depth = depth + 51;
      }
      h.shieldLowered = 1;
      SetHumanoidShield(id, false, 0.0f, 0.0f, 0.0f, 0.0f);
    } else {
      if (Renderable* r = EntityRenderable(shieldGroup.itemId)) r->show = true;
      setShieldRaised(h, true);
    }
  }

  WornItem& armour = h.wornGroups[kArmour];
  if (SpriteEntity cape = FindSpriteEntity(armour.capeId)) {
    if (onLadder) {
      SetSpriteAnimation(*cape.driver, !shieldGroup.worn, kLadderCape);
      cape.renderable->depth = depth + 27;
    } else {
      SetSpriteAnimation(*cape.driver, true, kSide);
      cape.renderable->depth = depth - 1;
    }
  }
  if (SpriteEntity back = FindSpriteEntity(armour.backDecorationId)) {
    if (onLadder) {
      SetSpriteAnimation(*back.driver, !shieldGroup.worn, kLadder);
      back.renderable->depth = depth + 50;
    } else {
      SetSpriteAnimation(*back.driver, true, kAttached);
      back.renderable->depth = depth - 50;
    }
  }
  for (const EntityID piece : {armour.capeMedalId, armour.chestDecorationId}) {
    if (Renderable* r = EntityRenderable(piece)) r->show = !onLadder;
  }
}

void HumanoidController::setShieldRaised(Humanoid& h, bool raise) {
  WornItem& group = h.wornGroups[kShield];
  if (!group.worn || group.raised == raise) return;
  group.raised = raise;
  if (SpriteEntity shield = FindSpriteEntity(group.itemId)) {
    Renderable& r = *shield.renderable;
    SetSpriteAnimation(*shield.driver, false, kFront);
    SetEntityRenderRotation(*shield.entity, r, raise ? 0 : -15);
    r.offset.y = raise ? 0.0 : -0.5;
    r.depth = HumanoidDepth(h) + 35;
    r.scale = raise ? sf::Vector2f(1.0f, 1.0f) : sf::Vector2f(0.85f, 0.85f);
  }
  h.shieldLowered = raise ? 0 : 1;
  SetHumanoidShield(h.entityId, raise, 0.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace tq
