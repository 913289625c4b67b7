// The humanoid controller: the body build, the hand-over of a dead body to
// the physics ragdoll, the short body tweens and the small part and sprite
// helpers the held-item, worn-item and animation code share.

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/tween.h"
#include "tq/component/compositedriver.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {

namespace {

// The body tween slots this file starts.
constexpr int kSquashTween = 2;
constexpr int kBraceTween = 3;
constexpr int kStretchTween = 7;
constexpr int kNodTween = 8;
constexpr int kWidenTween = 9;
constexpr int kOffsetTween = 11;

// Resets a body tween and starts it again: neutral poses, the duration,
// there and back.
Tween& RestartTween(Humanoid& h, int slot, float duration) {
  Tween& t = h.tweens[slot];
  t = Tween();
  t.duration = duration;
  t.pingPong = true;
  t.active = true;
  return t;
}

// The pose the render system last drew the renderable in.
TweenState WorldTransform(const Renderable& renderable) {
  TweenState state;
  state.position = renderable.renderPosition;
  state.rotation = renderable.renderRotation;
  state.offset = renderable.renderPivot;
  state.scale = renderable.renderScale;
  return state;
}

// A held or worn piece leaves the body for the ragdoll: its animation stops,
// it is drawn on its own, and its last drawn pose is kept in the slot.
bool DetachPiece(EntityID piece, TweenState& slot) {
  Entity& e = GetEntity(piece);
  if (!e.valid()) return false;
  if (e.has<SpriteDriver>()) e.get<SpriteDriver>().playing = false;
  if (!e.has<Renderable>()) return false;
  gCore->renderSystem->unlinkFromParent(piece);
  slot = WorldTransform(e.get<Renderable>());
  return true;
}

void WarnNoSprite(EntityID id, const Entity& entity) {
  TQ_LOG(WARN) << "No sprite in entity " << id;
  TQ_LOG(WARN) << "Info: " << entity;
}

// A driver in the store belongs to an entity that has it; any other warns.
bool HasOwnEntity(const SpriteDriver& driver) {
  Entity& e = GetEntity(driver.entityId);
  if (e.has<SpriteDriver>()) return true;
  WarnNoSprite(driver.entityId, e);
  return false;
}

}  // namespace

void HumanoidController::buildBody(Humanoid& h) {
  Entity& entity = HumanoidEntity(h);
  const EntityID id = entity.id;
  if (entity.has<Renderable>()) SetRenderTransform(entity.get<Renderable>(), TweenState());
  const Physics& physics = entity.get<Physics>();
  if (!physics.init) TQ_LOG(WARN) << "Physics not initialised!";
  h.phase = static_cast<float>(RandUnit());
  h.moveFacingRight = h.facingRight = physics.velocity.x > 0.0f ? 1u : 0u;
  // Seeded opposite to the body's state so that the first animation frame
  // sees a change and builds the initial pose.
  h.standing = !physics.onGround;
  h.handsDisabled = !physics.climbing;
  h.falling = physics.onGround && physics.velocity.y < 0.0f;
  h.atApex = false;

  HumanoidParts& p = h.parts;
  p.legs = getPartIndex(h, "legs");
  p.head = getPartIndex(h, "head");
  p.hat = getPartIndex(h, "hat");
  p.tors = getPartIndex(h, "tors");
  p.larm = getPartIndex(h, "larm");
  p.rarm = getPartIndex(h, "rarm");
  p.rhan = getPartIndex(h, "rhan");
  p.itmr = getPartIndex(h, "itmr");
  p.itml = getPartIndex(h, "itml");
  p.cape = getPartIndex(h, "cape");
  p.capm = getPartIndex(h, "capm");
  p.swoo = getPartIndex(h, "swoo");
  p.lshl = getPartIndex(h, "lshl");
  p.rshl = getPartIndex(h, "rshl");
  const int body[Humanoid::kBodyPartCount] = {p.legs, p.head, p.tors, p.larm, p.rarm, p.rhan};
  std::copy(std::begin(body), std::end(body), h.bodyPartList);
  const int all[Humanoid::kAllPartCount] = {p.legs, p.head, p.hat,  p.tors, p.larm, p.rarm, p.rhan,
                                            p.itmr, p.itml, p.cape, p.capm, p.swoo, p.lshl, p.rshl,
                                            0,      0,      0,      0,      0};
  std::copy(std::begin(all), std::end(all), h.allPartList);

  SetCompositePartAnimation(id, p.rhan, FourCC("side"));
  SetCompositePartAnimation(id, p.head, FourCC("side"));
  h.headUnder = gCore->spriteSystem->hasAnimation(GetCompositePartEntity(id, p.head), FourCC("undr"));

  // The swing trail is drawn in plain white, not in the humanoid's colours.
  Entity& swoosh = GetEntity(GetCompositePartEntity(id, p.swoo));
  if (swoosh.valid() && swoosh.has<Renderable>()) {
    Renderable& trail = swoosh.get<Renderable>();
    trail.inheritPalette = false;
    trail.paletteOverride[0] = true;
    trail.palette[0] = sf::Color(0xFFFFFFFFu);
    trail.updatePaletteVectors();
  }

  refreshWieldState(h);

  // The records that arrived before the body existed, wear first, each list
  // in arrival order; those of other humanoids stay.
  std::vector<EvWearItem>& wear = mDeferredEvents->wear;
  for (auto it = wear.begin(); it != wear.end();) {
    if (it->entity != id) {
      ++it;
      continue;
    }
    stream(*it, 0);
    it = wear.erase(it);
  }
  std::vector<EvWieldItem>& wield = mDeferredEvents->wield;
  for (auto it = wield.begin(); it != wield.end();) {
    if (it->entity != id) {
      ++it;
      continue;
    }
    stream(*it, 0);
    it = wield.erase(it);
  }
}

int HumanoidController::getPartIndex(Humanoid& h, const std::string& name) {
  const int index = GetCompositePartIndex(h.entityId, name);
  if (index == -1) {
    TQ_LOG(G_FATAL) << "Check failed: (res != -1): " << "Part " << name << " doesn't exist in humanoid template!";
  }
  return index;
}

void HumanoidController::startRagdoll(EntityID id) {
  Entity& entity = GetEntity(id);
  if (!entity.has<Humanoid>()) return;
  Humanoid& h = entity.get<Humanoid>();
  if (h.ragdoll) return;
  setShieldRaised(h, false);
  for (const int part : h.allPartList) SetCompositePartPlaying(id, part, false);
  h.ragdoll = true;

  HumanoidBodyState& pieces = h.bodyState;
  // The head stays linked to the body but no longer takes its transform from
  // it: the ragdoll writes it from now on.
  const EntityID head = GetCompositePartEntity(id, h.parts.head);
  Entity& headEntity = GetEntity(head);
  if (headEntity.has<Renderable>()) {
    Renderable& r = headEntity.get<Renderable>();
    pieces.head = WorldTransform(r);
    pieces.headEntity = head;
    r.attachToParent = false;
  }
  const EntityID legs = GetCompositePartEntity(id, h.parts.legs);
  Entity& legsEntity = GetEntity(legs);
  if (legsEntity.has<Renderable>()) {
    pieces.body = WorldTransform(legsEntity.get<Renderable>());
    gCore->renderSystem->unlinkFromParent(legs);
    pieces.bodyEntity = legs;
  }
  if (h.wielding) {
    const bool found = DetachPiece(h.wieldedItem, pieces.item);
    // An item in its "e___" pose is drawn a quarter turn on.
    if (found && h.heldItemHasEPose) pieces.item.rotation -= 90.0;
  }
  const WornItem& shield = h.wornGroups[2];
  if (shield.worn) DetachPiece(shield.itemId, pieces.shield);
  ActivateRagdoll(id);
}

void HumanoidController::squash(EntityID id) {
  if (!requireHumanoidControl(id)) return;
  Humanoid& h = GetEntity(id).get<Humanoid>();
  const float s = h.facingRight != 0 ? 1.0f : -1.0f;
  Tween& t = RestartTween(h, kSquashTween, 0.15f);
  t.from.scale = {s, 1.0f};
  t.to.scale = {1.2f * s, 0.7f};
}

void HumanoidController::brace(EntityID id) {
  if (!requireHumanoidControl(id)) return;
  Humanoid& h = GetEntity(id).get<Humanoid>();
  const float s = h.facingRight != 0 ? 1.0f : -1.0f;
  Tween& t = RestartTween(h, kBraceTween, 1.0f);
  t.from.scale = {1.1f * s, 0.92f};
  t.to.scale = t.from.scale;
}

void HumanoidController::stretch(EntityID id, float strength) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr) return;
  Tween& t = RestartTween(*h, kStretchTween, 0.1f);
  t.to.scale = {1.0f - 0.19999999f * strength, 1.0f + 0.049999952f * strength};
}

void HumanoidController::nod(EntityID id) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr) return;
  Tween& t = RestartTween(*h, kNodTween, 0.15f);
  t.to.scale = {0.95f, 1.02f};
}

void HumanoidController::widen(EntityID id, float strength) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr) return;
  Tween& t = RestartTween(*h, kWidenTween, 0.2f);
  t.to.scale = {1.0f + 0.10000002f * strength, 1.0f - 0.10000002f * strength};
}

void HumanoidController::startOffsetTween(EntityID id, sf::Vector2<double> offset, float duration) {
  Humanoid* h = ControlledHumanoid(id);
  if (h == nullptr) return;
  Tween& t = RestartTween(*h, kOffsetTween, duration);
  t.pingPong = false;
  t.from.position = offset;
  t.to.position = offset;
  h->offsetTweenStarted = true;
}

// ---- part and sprite helpers ----

void SetHumanoidPartRotation(Humanoid& h, int part, int degrees) {
  SetCompositePartRotation(h.entityId, part, static_cast<double>(degrees));
}

bool HasHumanoidPartFrameChanged(Humanoid& h, int part) {
  // The part lookup warns for an entity without a CompositeDriver.
  Entity& partEntity = GetEntity(GetCompositePartEntity(h.entityId, part));
  return partEntity.has<SpriteDriver>() && partEntity.get<SpriteDriver>().frameChanged;
}

void SetSpriteAnimation(SpriteDriver& driver, bool loop, FourCC animation) {
  if (!HasOwnEntity(driver)) return;
  SpriteSystem::setAnimation(driver, animation, loop);
}

void SetEntityRenderRotation(Entity& entity, Renderable& renderable, int degrees) {
  if (!entity.has<SpriteDriver>()) {
    WarnNoSprite(entity.id, entity);
    return;
  }
  renderable.rotation = static_cast<double>(degrees);
}

void SetSpriteFrame(SpriteDriver& driver, int frame) {
  if (!HasOwnEntity(driver)) return;
  // An animation without frames keeps its frame.
  SpriteSystem::setFrame(driver, frame);
}

void CopyPartSprite(EntityID owner, int part, SpriteDriver& target, Renderable& targetRenderable) {
  if (part < 0) return;
  if (!GetEntity(owner).has<CompositeDriver>()) {
    TQ_LOG(WARN) << "Entity " << owner << " has no CompositeDriver!";
    return;
  }
  SetSpriteAnimation(target, false, GetCompositePartAnimation(owner, part));
  SetSpriteFrame(target, GetCompositePartFrame(owner, part));
  const float x = std::fabs(targetRenderable.scale.x);
  targetRenderable.scale.x = IsCompositePartFlipped(owner, part) ? -x : x;
}

bool AttachRenderable(int layerOffset, EntityID parent, EntityID child) {
  Entity& e = GetEntity(parent);
  Entity& childE = GetEntity(child);
  TQ_GCHECK(e.valid() && e.has<SpriteDriver>() && childE.valid() && childE.has<Renderable>());
  // After an earlier fatal check the check only logs: change nothing.
  if (!(e.valid() && e.has<SpriteDriver>() && childE.valid() && childE.has<Renderable>())) return false;
  const std::int32_t parentDepth = e.has<Renderable>() ? e.get<Renderable>().depth : Renderable().depth;
  Renderable& r = childE.get<Renderable>();
  r.hasParent = true;
  r.parent = parent;
  r.attachPoint = 0;
  // It keeps its own colours and size.
  r.inheritPalette = false;
  r.inheritScale = false;
  r.depth = layerOffset + parentDepth;
  return true;
}

}  // namespace tq
