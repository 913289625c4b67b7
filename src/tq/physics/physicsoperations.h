#pragma once
// What other systems do to an entity's body: each operation looks the
// entity's Physics component up and acts on it or on its body. None creates
// a body; some keep the request in the component until the body exists.
// Non-finite numbers never reach Box2D. Also the small body services shared
// inside the physics system.

#include "tq/common/strongalias.h"

class b2Body;
class b2Fixture;

namespace tq {

void SetEntityPosition(EntityID entity, double x, double y, bool resetInterpolation);
// Whether the entity's body, moved from where it stands to the feet at
// (x, y), would meet a solid block or a solid object's box on the way: a
// move that does not put it inside a wall.
bool BodyMoveMeetsSolid(EntityID entity, double x, double y);
void SetEntityVelocity(EntityID entity, double vx, double vy);
void SetEntityMoveInput(EntityID entity, bool left, bool right, double factor);
void SetEntityClimbInput(EntityID entity, bool down, bool up);
void SetEntityJumpInput(EntityID entity, bool pressed, float strength);
void RequestEntityJump(EntityID entity);
void SetEntitySteering(EntityID entity, float x, float y);
// Each axis clamped to [-200, 200].
void ApplyImpulseToEntity(EntityID entity, double dx, double dy);
void SetHumanoidShield(EntityID entity, bool enabled, float w, float h, float offsetX, float offsetY);
void SetHumanoidShieldFacing(EntityID entity, bool facingRight);
void ActivateRagdoll(EntityID entity);
void SetEntityBodyActive(EntityID entity, bool active);
void SetPassiveFixtureCollides(EntityID entity, bool collides);
void DisableEntityCollisions(EntityID entity);
// The first valid trigger at a slot >= start (its slot in *index), else the
// invalid id.
EntityID GetSensorTrigger(EntityID entity, int start, int* index);
void SetEntityFloatRate(EntityID entity, float rate);

// ---- body upkeep ----
// Only finite numbers; a velocity only for bodies that are not static.
void SetBodyPosition(b2Body* body, double x, double y);
void SetBodyVelocity(b2Body* body, double vx, double vy);
void DestroyFixture(b2Body* body, b2Fixture* fixture);
// A linear impulse (no spin) or a force at the centre of mass of a dynamic
// body, only when both components are finite; both wake the body.
void ApplyImpulseToCenter(b2Body* body, double ix, double iy);
void ApplyForceToCenter(b2Body* body, double fx, double fy);
// Fluid drag: a force of coefficient * |v|^2 * mass against the velocity
// (none at rest). Buoyancy: the constant lift (0, 44 * mass).
void ApplyFluidDrag(b2Body* body, double coefficient);
void ApplyFluidLift(b2Body* body);

// Cell rectangles for the free-spot search (y up: rows y - height .. y).
struct CellRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
struct FreeSpot {
  int x = 0;
  int y = 0;
  bool found = false;
};
// A cell with something to stand on below and a free w x h area above it.
FreeSpot FindFreeSpot(const CellRect& search, const CellRect& exclusion, int width, int height);

}  // namespace tq
