#pragma once
// The callback behind the melee strokes: which entities a weapon segment or
// box touches, and where the block world gets in the way. One lives for one
// stroke on the stack; the physics system's meleeTest* operations drive it.

#include <box2d/b2_math.h>
#include <box2d/b2_world_callbacks.h>

#include "tq/common/strongalias.h"
#include "vek/inlined_vector.h"

class b2Fixture;

namespace tq {

class PhysicsSystem;

class MeleeShapeCallback : public b2QueryCallback, public b2RayCastCallback {
 public:
  struct IDAndFraction {
    EntityID entity = InvalidID;
    float fraction = 0.0f;
  };

  MeleeShapeCallback(PhysicsSystem* physicsSystem, EntityID attacker)
      : mPhysicsSystem(physicsSystem), mAttacker(attacker) {}
  ~MeleeShapeCallback() override = default;

  // Query: collects every counted entity; false once the list is full.
  bool ReportFixture(b2Fixture* fixture) override;
  // Ray: 1 to go on without clipping (entities behind one another all
  // count), 0 once the list is full.
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

  // In order of fraction for the ray form; equal fractions keep arrival order.
  vek::inlined_vector<IDAndFraction, 32> mResults;
  PhysicsSystem* mPhysicsSystem = nullptr;
  EntityID mAttacker = InvalidID;
  bool mHitStatic = false;
  bool mHitLive = false;
  // Static objects count through fixtures of mask 0 when set, 0x0041 when clear.
  bool mStaticMaskZero = false;
  bool mBlockedByWorld = false;
  float mNearestBlock = 100.0f;
  float mNearestEntity = 100.0f;

 private:
  // The entity the fixture makes a target of, or InvalidID.
  EntityID target(b2Fixture* fixture) const;
};

}  // namespace tq
