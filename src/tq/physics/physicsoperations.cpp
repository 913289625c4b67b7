// Operations other systems apply to an entity's physics: inputs for movement
// control, requests kept until the body exists, and direct changes to the
// body (position, velocity, activity, filters, the humanoid's shield).

#include "tq/physics/physicsoperations.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "tq/common/log.h"
#include "tq/component/component.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

constexpr std::uint16_t kPassiveCategory = 0x0002;
constexpr std::uint16_t kPassiveIdleMask = 0x0004;
constexpr float kMinShieldHypot = 0.2f;
constexpr int kRagdollTorso = 2;

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// The entity's own Physics component, or null. Entities without one would
// get the store's shared null record, which must stay untouched.
Physics* PhysicsOf(EntityID id) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return nullptr;
  Entity& entity = gCore->entitySystem->getEntity(id);
  if (entity.id == InvalidID || !entity.has<Physics>()) return nullptr;
  Physics& physics = entity.get<Physics>();
  return physics.id == InvalidComponentID ? nullptr : &physics;
}

void Wake(b2Body* body) { body->SetAwake(true); }

// The fixture's friction, for its contacts already touching too (Box2D mixes
// a contact's friction only when the contact begins).
void SetFixtureFriction(b2Fixture* fixture, float friction) {
  if (fixture->GetFriction() == friction) return;
  fixture->SetFriction(friction);
  for (b2ContactEdge* edge = fixture->GetBody()->GetContactList(); edge != nullptr; edge = edge->next) {
    b2Contact* contact = edge->contact;
    if (contact->GetFixtureA() == fixture || contact->GetFixtureB() == fixture) contact->ResetFriction();
  }
}

b2Body* TorsoBody(const Physics& physics) {
  return physics.ragdollActive ? physics.ragdoll[kRagdollTorso].body : nullptr;
}

// Replaces the shield fixture with a w x h box around the offset (x mirrored
// when facing left), keeping the old fixture's material, kind and filter.
// Sizes under the minimum are raised; a box Box2D would refuse keeps the old
// fixture.
void RebuildShield(Physics& physics, float w, float h, float offsetX, float offsetY) {
  if (std::hypot(w, h) < kMinShieldHypot) {
    TQ_LOG(WARN) << "Shield dimensions too small!";
    w = kMinShieldHypot;
    h = kMinShieldHypot;
  }
  physics.shieldSize = {w, h};
  physics.shieldOffset = {offsetX, offsetY};
  b2Fixture* old = physics.shieldFixture;
  if (physics.body == nullptr || old == nullptr) return;

  const b2Vec2 centre(physics.facingRight ? offsetX : -offsetX, offsetY);
  const b2Vec2 corners[4] = {centre + b2Vec2(-w / 2, -h / 2), centre + b2Vec2(w / 2, -h / 2),
                             centre + b2Vec2(w / 2, h / 2), centre + b2Vec2(-w / 2, h / 2)};
  if (!IsUsablePolygon(corners, 4)) {
    TQ_LOG(WARN) << "Skipped an unusable shield box " << w << " x " << h;
    return;
  }
  b2PolygonShape box;
  box.Set(corners, 4);
  b2FixtureDef def;
  def.shape = &box;
  def.friction = old->GetFriction();
  def.density = old->GetDensity();
  def.isSensor = old->IsSensor();
  def.userData = old->GetUserData();
  def.filter = old->GetFilterData();
  def.restitution = 0.0f;

  b2Body* body = physics.body;
  DestroyFixture(body, old);
  if (IsWorldLocked(body->GetWorld())) return;  // the old one stayed; its failed check said so
  physics.shieldFixture = body->CreateFixture(&def);
}

}  // namespace

void SetEntityPosition(EntityID entity, double x, double y, bool resetInterpolation) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr) return;
  const sf::Vector2<double> target(x + physics->offset.x, y + physics->offset.y);
  if (physics->body != nullptr) {
    SetBodyPosition(physics->body, target.x, target.y);
    Wake(physics->body);
  }
  if (resetInterpolation) physics->position = target;
}

void SetEntityVelocity(EntityID entity, double vx, double vy) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr) return;
  if (physics->body != nullptr) {
    Wake(physics->body);
    if (Finite(vx, vy)) physics->body->SetLinearVelocity(b2Vec2(static_cast<float>(vx), static_cast<float>(vy)));
  } else if (!physics->init) {
    physics->hasPendingVelocity = true;
    physics->pendingVelocity = {static_cast<float>(vx), static_cast<float>(vy)};
  }
}

void SetEntityMoveInput(EntityID entity, bool left, bool right, double factor) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr) return;
  physics->moveLeft = left;
  physics->moveRight = right;
  physics->moveFactor = std::clamp(factor, -100.0, 100.0);
}

void SetEntityClimbInput(EntityID entity, bool down, bool up) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr) return;
  physics->moveDown = down;
  physics->moveUp = up;
}

void SetEntityJumpInput(EntityID entity, bool pressed, float strength) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr) return;
  if (pressed != physics->jumpHeld) {
    if (pressed) {
      physics->jumpTimer = static_cast<double>(physics->jumpWindow * 1000.0f + 1.0f);
      physics->jumpStrength = strength;
    }
    physics->jumpHeld = pressed;
  }
  physics->jumpPressed = pressed;
}

void RequestEntityJump(EntityID entity) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr) return;
  physics->jumpRequested = true;
  physics->jumpStrength = 1.0f;
}

void SetEntitySteering(EntityID entity, float x, float y) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr) return;
  physics->steer = {x, y};
}

void ApplyImpulseToEntity(EntityID entity, double dx, double dy) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr) return;
  const sf::Vector2<double> impulse(std::clamp(dx, -200.0, 200.0), std::clamp(dy, -200.0, 200.0));
  physics->hasPendingImpulse = true;
  physics->knockbackTime = 0.0f;
  physics->pendingImpulse = impulse;
  b2Body* torso = TorsoBody(*physics);
  if (torso != nullptr && torso->GetType() == b2_dynamicBody && Finite(impulse.x, impulse.y)) {
    torso->ApplyLinearImpulse(b2Vec2(static_cast<float>(impulse.x), static_cast<float>(impulse.y)),
                              torso->GetWorldCenter(), true);
  }
}

void PhysicsSystem::applyAngularImpulse(EntityID entity, double impulse) {
  static std::atomic<bool> warned{false};
  Physics* physics = PhysicsOf(entity);
  b2Body* torso = physics != nullptr ? TorsoBody(*physics) : nullptr;
  if (torso == nullptr) {
    if (!warned.exchange(true)) TQ_LOG(WARN) << "applyAngularImpulse called with non ragdoll!";
    return;
  }
  if (torso->GetType() == b2_dynamicBody && std::isfinite(impulse)) {
    // Wakes the body and adds impulse x inverse inertia to its spin.
    torso->ApplyAngularImpulse(static_cast<float>(impulse), true);
  }
}

void SetHumanoidShield(EntityID entity, bool enabled, float w, float h, float offsetX, float offsetY) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr) return;
  if (!physics->init) TQ_LOG(WARN) << "Set humanoid shield called on uninitialised physics object!";
  if (!enabled) {
    physics->shieldEnabled = false;
    return;
  }
  physics->shieldEnabled = true;
  if (!physics->init) {
    physics->shieldSize = {w, h};
    physics->shieldOffset = {offsetX, offsetY};
    return;
  }
  if (w == 0.0f && h == 0.0f) return;
  RebuildShield(*physics, w, h, offsetX, offsetY);
}

void SetHumanoidShieldFacing(EntityID entity, bool facingRight) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr) return;
  if (!physics->init) {
    TQ_LOG(WARN) << "Set humanoid shield facing direction called on uninitialised physics object!";
  }
  const bool turned = facingRight != (physics->facingRight != 0);
  physics->facingRight = facingRight ? 1u : 0u;
  if (turned && physics->init && physics->shieldEnabled &&
      !(physics->shieldSize.x == 0.0f && physics->shieldSize.y == 0.0f)) {
    RebuildShield(*physics, physics->shieldSize.x, physics->shieldSize.y, physics->shieldOffset.x,
                  physics->shieldOffset.y);
  }
}

void ActivateRagdoll(EntityID entity) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr || !physics->init || physics->body == nullptr || physics->ragdollActive) return;
  if (gCore->physicsSystem == nullptr) return;
  physics->ragdollActive = true;
  b2Body* body = physics->body;
  gCore->physicsSystem->createRagdoll(gCore->entitySystem->getEntity(entity), *physics);
  SetBodyActive(body, false);
}

void SetEntityBodyActive(EntityID entity, bool active) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr || physics->body == nullptr) return;
  SetBodyActive(physics->body, active);
}

void SetPassiveFixtureCollides(EntityID entity, bool collides) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr || physics->passiveFixture == nullptr) return;
  b2Filter filter = physics->passiveFixture->GetFilterData();
  filter.maskBits = collides ? physics->passiveMask : 0;
  physics->passiveFixture->SetFilterData(filter);  // re-filters
}

void DisableEntityCollisions(EntityID entity) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr || physics->body == nullptr) return;
  for (b2Fixture* f = physics->body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    b2Filter filter = f->GetFilterData();
    filter.maskBits = 0;
    f->SetFilterData(filter);
  }
  // Inactive bodies lose their broad-phase proxies and contacts.
  if (IsBodyActive(physics->body)) SetBodyActive(physics->body, false);
}

void PhysicsSystem::setPassivePlatformCollisionFixtureActive(EntityID entity, bool active) {
  if (gCore == nullptr || gCore->entitySystem == nullptr || !gCore->entitySystem->has(entity)) return;
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr || !physics->init || physics->body == nullptr || physics->passiveFixture == nullptr) return;
  if (physics->kind != PHYSICS_KIND_OBJECT) {
    TQ_LOG(WARN) << "setPassivePlatformCollisionFixtureActive got non-object";
    return;
  }
  b2Filter filter = physics->passiveFixture->GetFilterData();
  if (filter.categoryBits != kPassiveCategory) {
    TQ_LOG(WARN) << "setPassivePlatformCollisionFixtureActive got non-pickup";
    return;
  }
  filter.maskBits = active ? physics->passiveMask : kPassiveIdleMask;
  physics->passiveFixture->SetFilterData(filter);
  // A pickup on its way to a collector slides: pulled against the side of a
  // hole or an object, its friction would hold it as fast as the pull lifts
  // it, and it would never rise into reach.
  SetFixtureFriction(physics->passiveFixture, active ? physics->passiveFriction : 0.0f);
  SetBodyActive(physics->body, true);
}

void PhysicsSystem::resetBodyFilters(EntityID entity) {
  if (gCore == nullptr || gCore->entitySystem == nullptr || !gCore->entitySystem->has(entity)) return;
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr || physics->body == nullptr) return;
  for (b2Fixture* f = physics->body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    b2Filter filter;
    if (KeptFixtureFilter(f, filter)) f->SetFilterData(filter);
  }
}

EntityID GetSensorTrigger(EntityID entity, int start, int* index) {
  if (gCore == nullptr || gCore->entitySystem == nullptr || !gCore->entitySystem->has(entity)) return InvalidID;
  const Physics* physics = PhysicsOf(entity);
  constexpr int kSlots = static_cast<int>(sizeof(physics->triggers) / sizeof(physics->triggers[0]));
  if (physics == nullptr || !physics->triggered || start >= kSlots) return InvalidID;
  for (int slot = std::max(start, 0); slot < kSlots; ++slot) {
    if (physics->triggers[slot] == InvalidID) continue;
    if (index != nullptr) *index = slot;
    return physics->triggers[slot];
  }
  return InvalidID;
}

void SetEntityFloatRate(EntityID entity, float rate) {
  Physics* physics = PhysicsOf(entity);
  if (physics == nullptr) return;
  physics->floatRate = rate;
}

}  // namespace tq
