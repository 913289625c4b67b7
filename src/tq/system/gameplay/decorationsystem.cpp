#include "tq/system/gameplay/decorationsystem.h"

#include <cmath>
#include <numbers>

#include "tq/common/log.h"
#include "tq/component/decoration.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

constexpr double kBlocksPerPixel = 0.125;  // 8 sheet pixels to a block
constexpr double kLeashLength = 0.125;     // a body may trail its target by one pixel

EntitySystem& Entities() { return *gCore->entitySystem; }

// What a decoration collapses to when its carrier cannot be read.
TweenState ZeroTransform() {
  TweenState t;
  t.scale = {0.0f, 0.0f};
  return t;
}

// The point scaled, then turned by degrees (anticlockwise, y up): the same
// mapping the render system gives a child's attach point.
sf::Vector2<double> ScaleThenRotate(sf::Vector2f scale, double degrees, sf::Vector2<double> p) {
  const double r = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(r);
  const double s = std::sin(r);
  return {scale.x * (p.x * c - p.y * s), scale.y * (p.x * s + p.y * c)};
}

// The body's Physics, or null when it has not been made yet.
Physics* BodyOf(const Decoration& decoration) {
  Entity& body = Entities().getEntity(decoration.mBody);
  if (!body.valid() || !body.has<Physics>()) return nullptr;
  Physics& physics = body.get<Physics>();
  return physics.body != nullptr ? &physics : nullptr;
}

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

}  // namespace

bool DecorationSystem::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<Decoration>(); }

void DecorationSystem::onComponentEnabled(Entity& e, ComponentID id) {
  (void)id;
  TQ_CHECK(e.has<Decoration>());
  TQ_CHECK(e.has<Renderable>());
}

void DecorationSystem::onComponentDisabled(Entity& entity, ComponentID id) {
  (void)entity;
  Decoration& decoration = Entities().getComponent<Decoration>(id);
  if (decoration.id == InvalidComponentID) return;
  if (decoration.mCreated && (decoration.mKind == 1 || decoration.mKind == 2)) {
    Entities().removeEntity(decoration.mBody, 1);
    decoration.mBody = InvalidID;
  }
  // Enabled again, the decoration makes a new body.
  decoration.mCreated = false;
}

void DecorationSystem::update(int phase, double dt) {
  if (phase != 2) return;
  for (Decoration& decoration : Entities().getComponentArray<Decoration>()) {
    if (!decoration.enabled) continue;
    Entity& entity = decoration.getEntity();
    if (!decoration.mCreated) {
      createBody(entity, decoration);
      decoration.mCreated = true;
      continue;
    }
    if (decoration.mSpin == 1) {
      const double turned = decoration.mAngle + decoration.mSpinSpeed * dt * (mPaused ? 0.0 : 1.0);
      double angle = std::fmod(turned, 360.0);
      if (angle < 0.0) angle += 360.0;
      // A tiny negative angle rounds up to 360 when lifted.
      if (angle >= 360.0) angle = 0.0;
      decoration.mAngle = angle;
    }
    if (!entity.has<Renderable>()) continue;
    Renderable& renderable = entity.get<Renderable>();
    if (!renderable.enabled) continue;
    switch (decoration.mKind) {
      case 0:
        placeRigid(entity, decoration, renderable);
        break;
      case 1:
        placeHanging(entity, decoration, renderable);
        break;
      case 2:
        placeDriven(entity, decoration, renderable);
        break;
      default:
        break;
    }
    applyPlacement(entity, decoration, renderable);
  }
}

TweenState DecorationSystem::getAttachTransform(Entity& carrier, Renderable& renderable, int anchor) {
  if (!carrier.valid() || Entities().isMarkedForRemoval(carrier.id) || !carrier.has<Renderable>()) {
    return ZeroTransform();
  }
  TweenState t;
  t.position = renderable.renderPosition;
  t.rotation = renderable.renderRotation;
  t.offset = renderable.renderPivot;
  t.scale = renderable.renderScale;
  if (anchor == -1) return t;

  // A driver shows its sprite once the sprite system has set it up.
  if (!carrier.has<SpriteDriver>()) return ZeroTransform();
  const SpriteDriver& driver = carrier.get<SpriteDriver>();
  if (!driver.initialised) return ZeroTransform();
  const SpriteResource& sprite = driver.getSpriteResource();
  TQ_CHECK(sprite.valid()) << "Sprite invalid for " << carrier.name.c_str();
  if (!sprite.valid()) return ZeroTransform();
  // Other negative anchors name no attach point either.
  if (anchor < 0 || anchor >= sprite.pivotCount || anchor >= MaxSpritePivots) return ZeroTransform();

  // A frame index outside the animation reads its first frame.
  const int frames = static_cast<int>(sprite.frames.size());
  const int index = driver.frame >= 0 && driver.frame < frames ? driver.frame : 0;
  const SpriteFrame& frame = sprite.frames[static_cast<std::size_t>(index)];
  const SpriteFrame::Pivot& point = frame.pivots[anchor];
  // Sheet pixels (y down) from the origin to blocks (y up).
  const sf::Vector2<double> local((point.x - frame.originX) * kBlocksPerPixel,
                                  (frame.originY - point.y) * kBlocksPerPixel);
  t.position += ScaleThenRotate(t.scale, t.rotation, local);
  return t;
}

TweenState DecorationSystem::getOffsetTransform(Decoration& decoration) {
  Entity& carrier = Entities().getEntity(decoration.mParent);
  TweenState t = getAttachTransform(carrier, carrier.get<Renderable>(), decoration.mAnchor);
  t.position.x += t.scale.x < 0.0f ? -decoration.mOffset.x : decoration.mOffset.x;
  t.position.y += decoration.mOffset.y;
  t.rotation += decoration.mAngle;
  return t;
}

sf::Vector2<double> DecorationSystem::leash(const Decoration& decoration, const Physics& physics) {
  sf::Vector2<double> p = physics.pair.position;
  const sf::Vector2<double> q = physics.pair.pivot;
  const double limit = decoration.mPlacement != 0 ? kLeashLength : 0.0;
  const sf::Vector2<double> d = q - p;
  const double distance = std::sqrt(d.x * d.x + d.y * d.y);
  if (distance > limit) p = q - d * (limit / distance);
  return p;
}

void DecorationSystem::createBody(Entity& entity, Decoration& decoration) {
  if (decoration.mKind != 1 && decoration.mKind != 2) return;
  const EntityID owner = entity.id;
  const sf::Vector2<double> position = getOffsetTransform(decoration).position;

  // A pivot chased to the attach point with a second body on a joint:
  // hanging below it (kind 1) or standing on it, turned with the carrier
  // (kind 2).
  Physics physics;
  physics.kind = PHYSICS_KIND_PAIR;
  physics.pair.stiff = decoration.mBodyFlag;
  physics.pairInterpolation = decoration.mKind == 2 ? 1 : 0;
  physics.pair.pivot = position;

  Entity& body = Entities().createEntity();
  body.position = position;
  body.add(physics);
  decoration.mBody = body.id;
  Entities().getEntity(owner).position = position;
}

void DecorationSystem::placeRigid(Entity& entity, Decoration& decoration, Renderable& renderable) {
  Entity& carrier = Entities().getEntity(decoration.mParent);
  const TweenState t = getAttachTransform(carrier, carrier.get<Renderable>(), decoration.mAnchor);
  entity.position = t.position + ScaleThenRotate(t.scale, t.rotation, decoration.mOffset);
  renderable.scale = t.scale;
  renderable.rotation = decoration.mAngle + t.rotation;
}

void DecorationSystem::placeHanging(Entity& entity, Decoration& decoration, Renderable& renderable) {
  const TweenState t = getOffsetTransform(decoration);
  const bool mirrored = t.scale.x < 0.0f;
  const float facing = mirrored ? -1.0f : 1.0f;
  sf::Vector2<double> position = t.position;
  double angle = t.rotation;
  float scaleX = t.scale.x;
  if (Physics* physics = BodyOf(decoration)) {
    physics->pair.pivot = t.position;
    if (!decoration.mKeepCarrierTransform) {
      position = leash(decoration, *physics);
      scaleX = facing;
      angle = Degrees(physics->pair.angle) * facing;
    }
  } else if (!decoration.mKeepCarrierTransform) {
    scaleX = facing;
  }
  entity.position = position;
  renderable.scale = {scaleX, t.scale.y};
  renderable.rotation = angle;
}

void DecorationSystem::placeDriven(Entity& entity, Decoration& decoration, Renderable& renderable) {
  const TweenState t = getOffsetTransform(decoration);
  sf::Vector2<double> position = t.position;
  double angle = t.rotation;
  if (Physics* physics = BodyOf(decoration)) {
    physics->pair.pivot = t.position;
    physics->pair.pivotAngle = t.rotation * std::numbers::pi / 180.0;
    position = leash(decoration, *physics);
    angle = Degrees(physics->pair.angle);
  }
  entity.position = position;
  renderable.rotation = angle;
  renderable.scale = {t.scale.x < 0.0f ? -1.0f : 1.0f, t.scale.y};
  renderable.offset = {0.0, 0.0};
}

void DecorationSystem::applyPlacement(Entity& entity, Decoration& decoration, Renderable& renderable) {
  const sf::Vector2<double> target = renderable.offset + entity.position;
  renderable.renderPosition =
      decoration.mPlacement == 2 ? renderable.renderPosition + (target - renderable.renderPosition) * 0.5 : target;
  renderable.renderRotation = renderable.rotation;
  renderable.renderPivot = renderable.pivot;
  renderable.renderScale = renderable.scale;
}

}  // namespace tq
