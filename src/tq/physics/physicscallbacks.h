#pragma once
// Box2D query and ray callbacks shared by everything that asks the physics
// world about space. They decide fixture by fixture what counts; callers
// construct one on the stack per query and read the members afterwards.

#include <box2d/b2_math.h>
#include <box2d/b2_world_callbacks.h>

#include "tq/common/strongalias.h"

class b2Fixture;

namespace tq {

class PhysicsSystem;

// Accepts the block world (and fixtures that entities add to it) and,
// optionally, creature hitboxes. The ray form keeps the nearest accepted
// fixture; the query form stops at the first.
class CollidableWorldCallback : public b2QueryCallback, public b2RayCastCallback {
 public:
  explicit CollidableWorldCallback(PhysicsSystem* physicsSystem) : mPhysicsSystem(physicsSystem) {}
  CollidableWorldCallback(const CollidableWorldCallback&) = default;
  CollidableWorldCallback& operator=(const CollidableWorldCallback&) = default;
  ~CollidableWorldCallback() override = default;

  // Query: false (stop) on the first accepted fixture.
  bool ReportFixture(b2Fixture* fixture) override;
  // Ray: the fraction when accepted (Box2D clips the ray to it), -1 to pass.
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

  b2Fixture* mFixture = nullptr;
  b2Vec2 mPoint{0.0f, 0.0f};
  b2Vec2 mNormal{0.0f, 1.0f};
  float mFraction = 0.0f;
  bool mHit = false;
  EntityID mHitEntity = InvalidID;
  PhysicsSystem* mPhysicsSystem = nullptr;
  EntityID mIgnore = InvalidID;
  bool mCollideWorld = true;
  bool mCollideHitboxes = false;
  // Rays pass through one-way platforms, ladders, cobwebs and mineable
  // decorations (queries always do).
  bool mSkipPassable = true;

 private:
  // Whether the fixture counts; sets mHitEntity for an accepted hitbox.
  bool accepts(b2Fixture* fixture, bool ray);
};

}  // namespace tq
