#pragma once
// Box2D query and ray callbacks shared by everything that asks the physics
// world about space. They decide fixture by fixture what counts; callers
// construct one on the stack per query and read the members afterwards.

#include <cstdint>
#include <span>

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>
#include <box2d/b2_world_callbacks.h>

#include "tq/common/strongalias.h"
#include "vek/inlined_vector.h"

class b2Fixture;
class b2World;

namespace tq {

class PhysicsSystem;
enum class FixtureKind : std::int32_t;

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
  // Passed by every fixture either form may accept: the fixture's kind and
  // category only, before its owner and state are looked at.
  bool mayAccept(b2Fixture* fixture) const;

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

// Collects the entities whose fixtures overlap a query box: interactive
// world objects (frozen bodies) and/or live creatures and items. Notes when
// the box touches a full block of the static world.
class InteractionCallback : public b2QueryCallback {
 public:
  struct IDAndFraction {
    EntityID entity = InvalidID;
    float fraction = 0.0f;
  };
  static constexpr int kMaxResults = 32;

  // A point of (0, 0) filters nothing; any other keeps only live fixtures
  // whose box overlaps the point +- 1/16.
  InteractionCallback(PhysicsSystem* physicsSystem, EntityID ignore, b2Vec2 point);
  ~InteractionCallback() override = default;

  // False (stop) once the results are full.
  bool ReportFixture(b2Fixture* fixture) override;

  vek::inlined_vector<IDAndFraction, kMaxResults> mResults;
  PhysicsSystem* mPhysicsSystem = nullptr;
  EntityID mIgnore = InvalidID;
  b2Vec2 mPoint{0.0f, 0.0f};
  float mPointBox[4] = {};  // min x, min y, max x, max y
  bool mAcceptFrozen = false;
  bool mAcceptLive = false;
  // Any fixture kind of a live entity, not only its hitboxes.
  bool mAnyKind = false;
  // Objects on the back layer count only when hittable or interactive.
  bool mCheckBackLayer = false;
  bool mBlockedByWorld = false;
  b2Fixture* mLastFixture = nullptr;
};

// Finds the nearest block fixture of one kind along a ray (ladders,
// cobwebs, platforms), whatever else lies on the way.
class SpecialBlockCheckCallback : public b2RayCastCallback {
 public:
  SpecialBlockCheckCallback(PhysicsSystem* physicsSystem, FixtureKind kind)
      : mKind(kind), mPhysicsSystem(physicsSystem) {}
  ~SpecialBlockCheckCallback() override = default;

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

  b2Fixture* mFixture = nullptr;
  b2Vec2 mPoint{0.0f, 0.0f};
  b2Vec2 mNormal{0.0f, 1.0f};
  float mFraction = 0.0f;
  bool mHit = false;
  FixtureKind mKind;
  PhysicsSystem* mPhysicsSystem = nullptr;
};

// Casts a callback ray through the world. Box2D asserts on a zero-length
// ray, so such a ray (or a missing world) is not cast and the callback
// reports no hit.
void CastRay(b2World* world, b2RayCastCallback& callback, const b2Vec2& from, const b2Vec2& to);

// The box Box2D's tree walks a ray's segment in, up to the fraction (built
// as the tree builds it, so that tests against it agree to the bit).
b2AABB RaySegmentBox(const b2Vec2& from, const b2Vec2& to, float fraction);

// The rays of several callbacks along one segment in a single walk of the
// world's tree, which is most of a cast's cost. Each callback is shown the
// same fixtures, fractions and order as its own CastRay would show it (a
// walk clipped to the farthest of them visits everything each ray would),
// provided that no answer widens its ray again: -1, 0, or at most the
// fraction it last clipped to, as the callbacks here answer. Up to
// kMaxSharedRays callbacks share a walk.
constexpr int kMaxSharedRays = 4;
void CastRays(b2World* world, std::span<b2RayCastCallback* const> callbacks, const b2Vec2& from, const b2Vec2& to);

}  // namespace tq
