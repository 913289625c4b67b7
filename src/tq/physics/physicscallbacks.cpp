#include "tq/physics/physicscallbacks.h"

#include <cstdint>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "tq/component/interactive.h"
#include "tq/component/worldobject.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

constexpr std::uint16_t kWorldCategories = 0x0004 | 0x4000;
// A static object's own hit quad.
constexpr std::uint16_t kStaticObjectHitCategory = 0x0080;

bool IsWorldFixture(b2Fixture* fixture) { return (fixture->GetFilterData().categoryBits & kWorldCategories) != 0; }

bool IsPassableKind(FixtureKind kind) {
  return kind == FixtureKind::BlockPlatform || kind == FixtureKind::Ladder || kind == FixtureKind::Cobweb ||
         kind == FixtureKind::UncollidableButMineable;
}

// The Physics component of the live entity owning the body; null for the
// block bodies and for entities that are gone or have none.
Physics* OwnerPhysics(b2Fixture* fixture, EntityID& owner) {
  owner = BodyEntity(fixture->GetBody());
  EntitySystem& entities = *gCore->entitySystem;
  if (!entities.has(owner)) return nullptr;
  Entity& entity = entities.getEntity(owner);
  if (!entity.has<Physics>()) return nullptr;
  return &entity.get<Physics>();
}

// Kinds an interaction query never reports: sensors, projectiles and the
// fixtures that exist only for contacts.
bool IsNeverInteractionKind(FixtureKind kind) {
  switch (kind) {
    case FixtureKind::Projectile:
    case FixtureKind::SensorFoot:
    case FixtureKind::SensorMobOverlap:
    case FixtureKind::SensorLeftFoot:
    case FixtureKind::SensorRightFoot:
    case FixtureKind::SensorCircle:
    case FixtureKind::SensorLeftEdge:
    case FixtureKind::SensorRightEdge:
    case FixtureKind::SensorLeftBlock:
    case FixtureKind::SensorRightBlock:
    case FixtureKind::SensorHeart:
    case FixtureKind::Other:
    case FixtureKind::PickupSensor:
    case FixtureKind::Sensor:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool CollidableWorldCallback::accepts(b2Fixture* fixture, bool ray) {
  const FixtureKind kind = FixtureKindOf(fixture);
  EntityID owner = InvalidID;
  if (mCollideWorld && IsWorldFixture(fixture)) {
    if ((!ray || mSkipPassable) && IsPassableKind(kind)) return false;
    if (const Physics* physics = OwnerPhysics(fixture, owner)) {
      if (owner == mIgnore || physics->opened) return false;
      // Platforms that entities carry never block a ray.
      if (ray && kind == FixtureKind::BlockPlatform) return false;
    }
    return true;
  }
  if (!mCollideHitboxes || (kind != FixtureKind::Hitbox && kind != FixtureKind::HitboxPassive)) return false;
  const Physics* physics = OwnerPhysics(fixture, owner);
  if (physics == nullptr || physics->id == InvalidComponentID || !physics->enabled) return false;
  if (owner == mIgnore || physics->opened) return false;
  if (physics->frozen && fixture->GetFilterData().categoryBits == kStaticObjectHitCategory) return false;
  mHitEntity = owner;
  return true;
}

bool CollidableWorldCallback::ReportFixture(b2Fixture* fixture) {
  if (!accepts(fixture, false)) return true;
  mFixture = fixture;
  mHit = true;
  return false;
}

float CollidableWorldCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                                             float fraction) {
  if (!accepts(fixture, true)) return -1.0f;
  mFixture = fixture;
  mPoint = point;
  mNormal = normal;
  mFraction = fraction;
  mHit = true;
  return fraction;
}

InteractionCallback::InteractionCallback(PhysicsSystem* physicsSystem, EntityID ignore, b2Vec2 point)
    : mPhysicsSystem(physicsSystem), mIgnore(ignore), mPoint(point) {
  constexpr float kHalf = 1.0f / 16.0f;
  mPointBox[0] = point.x - kHalf;
  mPointBox[1] = point.y - kHalf;
  mPointBox[2] = point.x + kHalf;
  mPointBox[3] = point.y + kHalf;
}

bool InteractionCallback::ReportFixture(b2Fixture* fixture) {
  if (static_cast<int>(mResults.size()) >= kMaxResults) return false;
  const FixtureKind kind = FixtureKindOf(fixture);
  EntityID owner = BodyEntity(fixture->GetBody());
  if (kind == FixtureKind::BlockFull && owner == InvalidID) {
    mBlockedByWorld = true;
    return true;
  }
  if (!mAnyKind && kind != FixtureKind::Hitbox && kind != FixtureKind::HitboxPassive) return true;
  if (IsNeverInteractionKind(kind)) return true;

  Physics* physics = OwnerPhysics(fixture, owner);
  if (physics == nullptr || physics->id == InvalidComponentID || !physics->enabled || physics->worldObjectFlag) {
    return true;
  }
  if (owner == InvalidID || owner == mIgnore) return true;
  Entity& entity = gCore->entitySystem->getEntity(owner);

  if (physics->frozen && mAcceptFrozen) {
    if (mCheckBackLayer && entity.has<WorldObject>()) {
      const WorldObject& object = entity.get<WorldObject>();
      if (object.onBackLayer && !object.backLayerHittable && !entity.has<Interactive>()) return true;
    }
    mResults.push_back({owner, 0.0f});
    return true;
  }
  if (physics->frozen || !mAcceptLive) return true;
  // A humanoid is found by its main hitbox only, not its wide hitbox or shield.
  if (physics->kind == PHYSICS_KIND_HUMANOID && (fixture != physics->hitboxFixture || kind != FixtureKind::Hitbox)) {
    return true;
  }
  if (mPoint.x != 0.0f && mPoint.y != 0.0f) {
    const b2AABB& box = fixture->GetAABB(0);
    const bool overlaps = box.lowerBound.x <= mPointBox[2] && box.upperBound.x >= mPointBox[0] &&
                          box.lowerBound.y <= mPointBox[3] && box.upperBound.y >= mPointBox[1];
    if (!overlaps) return true;
  }
  mResults.push_back({owner, 0.0f});
  mLastFixture = fixture;
  return true;
}

float SpecialBlockCheckCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                                               float fraction) {
  if (!IsWorldFixture(fixture) || FixtureKindOf(fixture) != mKind) return -1.0f;
  mFixture = fixture;
  mPoint = point;
  mNormal = normal;
  mFraction = fraction;
  mHit = true;
  return fraction;
}

void CastRay(b2World* world, b2RayCastCallback& callback, const b2Vec2& from, const b2Vec2& to) {
  if (world == nullptr || !IsCastableRay(from, to)) return;
  world->RayCast(&callback, from, to);
}

}  // namespace tq
