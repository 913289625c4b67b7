// The humanoid controller: the controller's events. Deaths (a ragdoll or a
// posed corpse, or no corpse at all), hurt sounds, the shield bump, the
// player's block target between melee attacks, the landing squash, wielding,
// wearing and the head going under. The records are only read: every other
// system of the broadcast sees them unchanged.

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <cmath>

#include <SFML/System/Vector2.hpp>

#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/renderable.h"
#include "tq/component/simplesprite.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"

namespace tq {

namespace {

constexpr int kSfxGenericHumanHurt = 138;
constexpr int kSfxHoundHurt = 143;
constexpr int kHurtVoiceHuman = 0;
constexpr int kHurtVoiceHound = 4;
constexpr double kHurtSoundChance = 0.05;
constexpr double kRagdollCorpseTime = 15.0;
constexpr double kPosedCorpseTime = 4.0;
constexpr double kNoCorpseTime = 0.1;
constexpr int kRemovalFrames = 3;
constexpr int kArmour = 1;
constexpr int kHelmet = 0;
constexpr int kShield = 2;

// The world-object system removes the entity once the delay has passed; the
// component is announced again so that the system takes the new values.
void ScheduleDestruction(Entity& e, double delay) {
  if (!e.has<WorldObject>()) return;
  e.disable<WorldObject>();
  WorldObject& object = e.get<WorldObject>();
  object.decays = true;
  object.decayTime = delay;
  e.enable<WorldObject>();
}

// The live humanoid a record names, or null.
Humanoid* HumanoidOf(Entity& e) {
  if (!e.valid() || !e.has<Humanoid>()) return nullptr;
  return &e.get<Humanoid>();
}

void PlayAt(int sfx, sf::Vector2<double> position) {
  if (gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, position.x, position.y, 1.0f, 1.0f);
}

// Every part on its side, unturned and unmirrored, holding its first frame;
// the legs stay straight, the others lie at a small random angle.
void PoseBodyParts(Humanoid& h, EntityID id) {
  static const FourCC kSide("side");
  for (const std::int32_t part : h.allPartList) {
    SetCompositePartAnimation(id, part, kSide);
    SetHumanoidPartRotation(h, part, part == h.parts.legs ? 0 : RandInt(-20, 20));
    SetCompositePartFlipped(id, part, false);
    UpdateCompositePartFlipY(id, part);
    SetCompositePartPlaying(id, part, false);
  }
}

// No worn piece stays turned or mirrored on the corpse.
void StraightenWornPieces(const Humanoid& h) {
  for (const WornItem& worn : h.wornGroups) {
    if (!worn.worn) continue;
    const WornItem group = worn;
    const EntityID pieces[] = {group.itemId,         group.backId,      group.chestId,    group.shoulderIds[0],
                               group.shoulderIds[1], group.leftArmId,   group.rightArmId, group.rightHandId,
                               group.capeId,         group.capeMedalId, group.legsId};
    for (const EntityID piece : pieces) {
      Entity& p = GetEntity(piece);
      if (!p.valid() || !p.has<SpriteDriver>() || !p.has<Renderable>()) continue;
      Renderable& renderable = p.get<Renderable>();
      SetEntityRenderRotation(p, renderable, 0);
      renderable.scale = {std::fabs(renderable.scale.x), std::fabs(renderable.scale.y)};
    }
  }
}

// The corpse lets go of what it held.
void DropWieldedItem(Humanoid& h) {
  Entity& item = GetEntity(h.wieldedItem);
  if (!item.valid()) return;
  if (h.holdingBlock || h.holdingWallBlock) {
    if (item.has<SimpleSprite>()) item.get<SimpleSprite>().sprite.setOrigin(3.0f, 5.0f);
    item.disable<SimpleSprite>();
  } else {
    item.disable<SpriteDriver>();
  }
  item.disable<Renderable>();
  if (item.has<Renderable>()) item.get<Renderable>().hasParent = false;
  h.wieldedItem = InvalidID;
}

// The body becomes a flat box of its own (rebuilt by the physics system).
void MakeCorpseBody(Entity& e) {
  Physics& physics = e.get<Physics>();
  physics.kind = PHYSICS_KIND_OBJECT;
  physics.size = {2.5f, 1.0f};
  physics.secondQuad = PhysicsQuad{-0.5f, 0.5f, 1.0f, 0.0f};
  physics.flag = true;  // a fixed mass ...
  physics.factor = 10.0;  // ... of this much
  physics.velocity = {0.0f, 0.0f};
  physics.moveLeft = false;
  physics.moveRight = false;
  physics.moveDown = false;
  physics.moveUp = false;
  physics.landingCounter = 0;
  physics.climbing = false;
  // The re-announcement destroys the old body and clears init; clearing init
  // first would make the physics system keep the old body in its world.
  e.replace<Physics>();
  e.get<Physics>().init = false;
  ApplyImpulseToEntity(e.id, 0.0, 0.0);
}

}  // namespace

void HumanoidController::onEvent(EventType kind, void* record) {
  if (kind < EV_KILL_ENTITY || kind > EV_SUBMERGE_ENTITY) return;
  EntitySystem& entities = *gCore->entitySystem;

  switch (kind) {
    case EV_KILL_ENTITY: {
      const auto& kill = *static_cast<const EvKillEntity*>(record);
      Entity& e = entities.getEntity(kill.entity);
      Humanoid* found = HumanoidOf(e);
      if (found == nullptr) return;
      Humanoid& h = *found;
      if (h.dead) return;
      TQ_GCHECK(h.initialised);
      if (!h.initialised) return;
      const EntityID id = e.id;

      const bool corpse = gCore->graphicsSettings.graphicsLevel >= 1 && !h.frozen && e.has<Physics>() &&
                          e.get<Physics>().init && !kill.removeInstantly;
      if (!corpse) {
        ScheduleDestruction(e, kNoCorpseTime);
        return;
      }

      h.dead = true;
      double x = 2.0 * RandUnit() - 1.0;
      Entity& killer = entities.getEntity(kill.killer);
      if (killer.valid()) x = e.position.x - killer.position.x;

      double corpseTime = kRagdollCorpseTime;
      if (gCore->graphicsSettings.betterPhysics) {
        startRagdoll(id);
        const double s = x < 0.0 ? -1.0 : 1.0;
        ApplyImpulseToEntity(id, s * (20.0 + 7.0 * RandUnit()), 15.0);
        gCore->physicsSystem->applyAngularImpulse(id, -s * (10.0 + 5.0 * RandUnit()));
      } else {
        if (e.has<Renderable>()) {
          // Un-mirrored; the size the scale carries stays.
          Renderable& renderable = e.get<Renderable>();
          renderable.scale.x = std::fabs(renderable.scale.x);
        }
        PoseBodyParts(h, id);
        poseWornItem(h, kArmour);
        poseWornItem(h, kHelmet);
        poseWornItem(h, kShield);
        StraightenWornPieces(h);
        DropWieldedItem(h);
        startDeathFall(e, h, static_cast<float>(x));
        MakeCorpseBody(e);
        corpseTime = kPosedCorpseTime;
      }

      Entity& body = entities.getEntity(id);
      if (GetEntity(h.handEntity).valid()) {
        entities.removeEntity(h.handEntity, kRemovalFrames);
        h.handEntity = InvalidID;
      }
      ScheduleDestruction(body, corpseTime);
      if (body.has<Interactive>() && body.get<Interactive>().enabled) {
        Entity& prompt = GetEntity(body.get<Interactive>().linked);
        const bool shown = prompt.valid() && prompt.has<Renderable>() && prompt.get<Renderable>().enabled;
        if (shown) prompt.disable<Renderable>();
        body.disable<Interactive>();
      }
      return;
    }

    case EV_DAMAGE_ENTITY: {
      const auto& damage = *static_cast<const EvDamageEntity*>(record);
      if (!entities.has(damage.entity)) return;
      Entity& e = entities.getEntity(damage.entity);
      Humanoid* h = HumanoidOf(e);
      if (h == nullptr || e.has<PlayerControl>()) return;
      if (h->hurtVoice == kHurtVoiceHuman && RandUnit() < kHurtSoundChance) {
        PlayAt(kSfxGenericHumanHurt, e.position);
      } else if (h->hurtVoice == kHurtVoiceHound && RandUnit() < kHurtSoundChance) {
        PlayAt(kSfxHoundHurt, e.position);
      }
      return;
    }

    case EV_ENTITY_RECOVERED: {
      const auto& recovered = *static_cast<const EvEntityRecovered*>(record);
      Entity& e = entities.getEntity(recovered.entity);
      Humanoid* found = HumanoidOf(e);
      if (found == nullptr) return;
      Humanoid& h = *found;
      TQ_GCHECK(h.initialised);
      if (!h.initialised) return;
      if (IsInContactWithEnemy(e.id)) TQ_LOG(DEBUG) << "~TODO~ " << "Trigger a recollide with entity";
      return;
    }

    case EV_ENTITY_TRIGGER_SHIELD_STATE: {
      const auto& shield = *static_cast<const EvEntityTriggerShieldState*>(record);
      Entity& e = entities.getEntity(shield.entity);
      Humanoid* found = HumanoidOf(e);
      if (found == nullptr) return;
      Humanoid& h = *found;
      TQ_GCHECK(h.initialised);
      if (!h.initialised || h.dead) return;
      if (!h.actionsBlocked) {
        stopAction(e.id, true);
        h.actionsBlocked = true;
        h.endedWithEvent = true;
      }
      h.shieldBumpTime = 0.0;
      // A knock back against the facing and a squeeze.
      const float f = h.facingRight == 0 ? 1.0f : -1.0f;
      Tween& bump = h.tweens[5];
      bump = Tween();
      bump.from.position = {0.25 * f, 0.125};
      bump.from.scale = {-f, 1.0f};
      bump.to.position.x = 0.375 * f;
      bump.to.scale = {-0.8f * f, 1.1f};
      bump.duration = 0.1f;
      bump.pingPong = true;
      bump.active = true;
      return;
    }

    case EV_ENTITY_BEGIN_MELEE_ATTACK: {
      const auto& begin = *static_cast<const EvEntityBeginMeleeAttack*>(record);
      if (begin.entity != mPlayerId) return;
      Entity& e = entities.getEntity(begin.entity);
      Humanoid* h = HumanoidOf(e);
      if (h == nullptr) return;
      if (h->blockTarget.checkReach != 0 && !IsBlockWithinReach(e.position, h->cursorTarget.x, h->cursorTarget.y)) {
        h->cursorTarget.active = false;
        h->blockTarget.active = false;
        return;
      }
      // The block the player aimed at while the last swing ran.
      if (h->cursorTarget.active) {
        h->blockTarget.checkReach = h->cursorTarget.checkReach;
        h->blockTarget.flag = h->cursorTarget.flag;
        h->blockTarget.x = h->cursorTarget.x;
        h->blockTarget.y = h->cursorTarget.y;
        h->blockTarget.active = true;
      }
      return;
    }

    case EV_ENTITY_END_MELEE_ATTACK: {
      const auto& end = *static_cast<const EvEntityEndMeleeAttack*>(record);
      if (end.entity != mPlayerId) return;
      Humanoid* h = HumanoidOf(entities.getEntity(end.entity));
      if (h == nullptr) return;
      h->cursorTarget.active = false;
      h->blockTarget.active = false;
      return;
    }

    case EV_ENTITY_LANDED: {
      auto& landed = *static_cast<EvEntityLanded*>(record);
      Entity& e = entities.getEntity(landed.entity);
      Humanoid* found = HumanoidOf(e);
      if (found == nullptr) return;
      Humanoid& h = *found;
      if (!h.initialised) {
        landed.failed = true;
        return;
      }
      if (h.dead) return;
      h.knockedBack = false;
      const bool hard = mClock > 0.5 && landed.maxY < 0.0f;
      if (!hard || !e.has<Physics>()) return;
      const Physics& physics = e.get<Physics>();
      // A body the step just set onto a block did not fall.
      if (physics.airTime > 0.25 && !physics.steppedDown) {
        Tween& squash = h.tweens[1];
        squash = Tween();
        squash.to.scale = {1.15f, 0.85f};
        squash.duration = 0.1f;
        squash.pingPong = true;
        squash.active = true;
      }
      return;
    }

    case EV_INVENTORY_CHANGED:
      return;

    case EV_WIELD_ITEM: {
      const auto& wield = *static_cast<const EvWieldItem*>(record);
      Humanoid* h = HumanoidOf(entities.getEntity(wield.entity));
      if (h == nullptr) return;
      if (!h->initialised) {
        mDeferredEvents->wield.push_back(wield);
        return;
      }
      wieldItem(*h, wield);
      return;
    }

    case EV_WEAR_ITEM: {
      auto& wear = *static_cast<EvWearItem*>(record);
      Entity& e = entities.getEntity(wear.entity);
      Humanoid* h = HumanoidOf(e);
      if (h == nullptr) return;
      const bool ours = h->id != InvalidComponentID && h->entityId == wear.entity;
      if (ours && h->initialised) {
        applyWornItem(e, *h, wear.itemId, static_cast<int>(wear.part));
      } else if (ours) {
        mDeferredEvents->wear.push_back(wear);
      } else {
        wear.failed = true;
      }
      return;
    }

    case EV_SUBMERGE_ENTITY: {
      auto& submerge = *static_cast<EvSubmergeEntity*>(record);
      if (!entities.has(submerge.entity)) return;
      Humanoid* h = HumanoidOf(entities.getEntity(submerge.entity));
      if (h == nullptr) return;
      if (!h->initialised) {
        TQ_LOG(WARN) << "Entity submerged before initialisation!";
        submerge.failed = true;
        return;
      }
      if (submerge.head) {
        h->headSubmerged = true;
        h->submergedFluid = static_cast<std::uint8_t>(submerge.fluidType);
      } else {
        h->headSubmerged = false;
      }
      return;
    }

    default:
      return;
  }
}

void HumanoidController::startDeathFall(Entity& e, Humanoid& h, float x) {
  TQ_GCHECK(e.has<Renderable>());
  if (!e.has<Renderable>()) return;
  // Turned about the middle of the body.
  Renderable& renderable = e.get<Renderable>();
  const double k = BodyHeight(e) / 2.0;
  renderable.offset = {0.0, k};
  renderable.pivot = {0.0f, static_cast<float>(k)};

  TweenState from;
  from.position = renderable.offset;
  from.rotation = renderable.rotation;
  from.offset = renderable.pivot;
  from.scale = renderable.scale;
  TweenState to = from;
  to.position = {0.0, 1.75};
  to.rotation += (h.facingRight == 0 && x > 0.0f) ? -90.0 : 90.0;

  Tween& fall = h.tweens[0];
  fall = Tween();
  fall.from = from;
  fall.to = to;
  fall.duration = 0.1f;
  fall.active = true;
}

}  // namespace tq
