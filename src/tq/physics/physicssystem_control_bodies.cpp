// Movement of the bodies that are not walked: flying and swimming creatures,
// projectiles, settling world objects and the two-body decorations. Each runs
// once per fixed step before the world steps. A non-finite intermediate value
// never reaches a body: the setters and impulse helpers refuse it, and the
// step repairs such bodies itself.

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>

#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/events/events.h"

namespace tq {

namespace {

constexpr double kFlyerMaxSpeed = 30.0;
// Steering moves the velocity toward the wanted one by at most this per step.
constexpr double kFlyerSteerStep = 2.0;
constexpr double kFlyerKnockbackSeconds = 0.5;
constexpr double kProjectileMaxSpeed = 120.0;
constexpr double kProjectileRestSpeed = 0.5;
constexpr double kFluidDrag = 0.4;
// An object may be put to sleep once it has existed this long.
constexpr double kSettleDelay = 2.0;
constexpr double kSettleSpeedSquared = 0.1;
// Box2D integrates with the float step, so driving a body by this factor
// covers the distance in exactly one step.
constexpr double kInverseFloatStep = 1.0 / static_cast<double>(static_cast<float>(PhysicsSystem::kFixedStep));
// The upright body of a pair rests this far above its pivot.
constexpr double kUprightArm = 2.0;

struct Vec {
  double x;
  double y;
};

Vec VelocityOf(const b2Body* body) {
  const b2Vec2& v = body->GetLinearVelocity();
  return {v.x, v.y};
}

Vec PositionOf(const b2Body* body) {
  const b2Vec2& p = body->GetPosition();
  return {p.x, p.y};
}

double LengthSquared(Vec v) { return v.x * v.x + v.y * v.y; }

// Scales the body's velocity down to maxSpeed; returns the speed before.
double CapSpeed(b2Body* body, double maxSpeed) {
  const Vec v = VelocityOf(body);
  const double speed = std::sqrt(LengthSquared(v));
  if (speed > maxSpeed) SetBodyVelocity(body, v.x / speed * maxSpeed, v.y / speed * maxSpeed);
  return speed;
}

// Unlike SetBodyPosition this keeps an angle; nothing non-finite is taken.
void MoveBody(b2Body* body, Vec to, double angle) {
  if (!std::isfinite(to.x) || !std::isfinite(to.y) || !std::isfinite(angle)) return;
  body->SetTransform(b2Vec2(static_cast<float>(to.x), static_cast<float>(to.y)), static_cast<float>(angle));
}

void SetAngularVelocity(b2Body* body, double w) {
  if (!std::isfinite(w) || body->GetType() == b2_staticBody) return;
  body->SetAngularVelocity(static_cast<float>(w));
}

void Stop(b2Body* body) {
  SetAngularVelocity(body, 0.0);
  SetBodyVelocity(body, 0.0, 0.0);
}

// Where the upright body of a pair stands when the pivot is turned by angle.
Vec UprightRest(Vec pivot, double angle) {
  return {pivot.x - kUprightArm * std::sin(angle), pivot.y + kUprightArm * std::cos(angle)};
}

}  // namespace

void PhysicsSystem::controlFlyer(Physics& physics, double dt) {
  b2Body* body = physics.body;
  if (body == nullptr) return;
  const double mass = body->GetMass();
  CapSpeed(body, kFlyerMaxSpeed);

  const Vec v = VelocityOf(body);
  const Vec delta{physics.steer.x - v.x, physics.steer.y - v.y};
  const double distance = std::sqrt(LengthSquared(delta));
  const double step = std::min(distance, kFlyerSteerStep);
  if (step > 0.01) {
    const double scale = mass * step / distance;
    ApplyImpulseToCenter(body, delta.x * scale, delta.y * scale);
  }

  if (physics.hasPendingImpulse) {
    physics.knockbackTime += static_cast<float>(dt);
    if (physics.knockbackTime > kFlyerKnockbackSeconds) {
      physics.hasPendingImpulse = false;
    } else {
      // Fades from full strength to nothing over the knockback time.
      const double fade = 2.0 * (kFlyerKnockbackSeconds - physics.knockbackTime);
      const double weight = fade * fade * mass;
      ApplyImpulseToCenter(body, physics.pendingImpulse.x * weight, physics.pendingImpulse.y * weight);
    }
  }

  if (physics.submerged) {
    ApplyFluidDrag(body, kFluidDrag);
    // Swimmers hold their depth by steering alone.
    if (!physics.swimmer) ApplyFluidLift(body);
  }
}

void PhysicsSystem::controlProjectile(Physics& physics) {
  b2Body* body = physics.body;
  if (body == nullptr) return;
  const double speed = CapSpeed(body, kProjectileMaxSpeed);
  if (speed < kProjectileRestSpeed && !body->IsAwake() && !physics.asleepReported) {
    EvProjectileAsleep asleep;
    asleep.entity = physics.entityId;
    stream(asleep);
    physics.asleepReported = true;
  }
  if (physics.submerged) {
    ApplyFluidDrag(body, kFluidDrag);
    ApplyFluidLift(body);
  }
}

void PhysicsSystem::settleObject(Physics& physics, double dt) {
  physics.restTime += dt;
  b2Body* body = physics.body;
  if (body == nullptr || !(physics.restTime > kSettleDelay)) return;
  if (!(LengthSquared(VelocityOf(body)) < kSettleSpeedSquared)) return;
  // Box2D clears the sleep time, both velocities, the force and the torque.
  body->SetAwake(false);
  if (physics.passiveFixture != nullptr) {
    DestroyFixture(body, physics.passiveFixture);
    physics.passiveFixture = nullptr;
  }
}

void PhysicsSystem::controlPair(Physics& physics) {
  b2Body* pivot = physics.body;
  if (pivot == nullptr) return;
  b2Body* second = physics.pair.body;
  const std::uint32_t mode = physics.pairInterpolation;
  const Vec target{physics.pair.pivot.x, physics.pair.pivot.y};
  const double targetAngle = physics.pair.pivotAngle;

  const Vec p = PositionOf(pivot);
  bool far = LengthSquared({target.x - p.x, target.y - p.y}) > 1.0;
  if (!far && mode == 1 && second != nullptr) {
    const Vec rest = UprightRest(p, pivot->GetAngle());
    const Vec q = PositionOf(second);
    far = LengthSquared({q.x - rest.x, q.y - rest.y}) > 2.0;
  }

  if (far) {
    // Too far to swing over: put both bodies in place at rest.
    Stop(pivot);
    if (mode == 0) {
      MoveBody(pivot, target, pivot->GetAngle());
      if (second != nullptr) MoveBody(second, target, second->GetAngle());
    } else if (mode == 1) {
      MoveBody(pivot, target, targetAngle);
      if (second != nullptr) MoveBody(second, UprightRest(PositionOf(pivot), targetAngle), 0.0);
    }
    if (second != nullptr) Stop(second);
  } else {
    SetBodyVelocity(pivot, (target.x - p.x) * kInverseFloatStep, (target.y - p.y) * kInverseFloatStep);
    if (mode == 1) SetAngularVelocity(pivot, (targetAngle - pivot->GetAngle()) * kInverseFloatStep);
  }

  // The frame's interpolation starts from where the bodies are now.
  if (second == nullptr) return;
  Physics::Pair& pair = physics.pair;
  const Vec q = PositionOf(second);
  if (mode == 0) {
    pair.previousPosition = {q.x, q.y};
    pair.previousAngle = second->GetAngle();
  } else {
    const Vec now = PositionOf(pivot);
    pair.previousPosition = {now.x, now.y};
    pair.previousAngle = second->GetAngle();
    pair.previousDistance = std::sqrt(LengthSquared({q.x - now.x, q.y - now.y}));
  }
}

}  // namespace tq
