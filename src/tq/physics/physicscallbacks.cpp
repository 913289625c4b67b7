#include "tq/physics/physicscallbacks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <box2d/b2_body.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_collision.h>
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

bool IsHitboxKind(FixtureKind kind) { return kind == FixtureKind::Hitbox || kind == FixtureKind::HitboxPassive; }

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

// The tree's walk for CastRays. Box2D's own cast clips its walk to the
// fraction the callback returns; this one clips to the farthest ray still
// going and repeats, for each ray clipped nearer, the box test the tree would
// have made with that ray's clip (the line test does not depend on the clip).
// Everything else is what b2World::RayCast does per leaf.
class SharedRayWalk {
 public:
  SharedRayWalk(const b2BroadPhase& broadPhase, std::span<b2RayCastCallback* const> callbacks, const b2Vec2& from,
                const b2Vec2& to)
      : mBroadPhase(broadPhase), mFrom(from), mTo(to) {
    for (b2RayCastCallback* callback : callbacks) {
      mRays[mCount].callback = callback;
      clip(mRays[mCount++], 1.0f);
    }
  }

  // Called by b2DynamicTree::RayCast for every leaf its walk reaches.
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(mBroadPhase.GetUserData(proxyId));
    b2Fixture* fixture = proxy->fixture;
    const b2AABB& box = mBroadPhase.GetFatAABB(proxyId);
    // Rays of the same clip share the fixture's test.
    float testedAt = -1.0f;
    bool hit = false;
    b2RayCastOutput output;
    float farthest = 0.0f;
    for (int i = 0; i < mCount; ++i) {
      Ray& ray = mRays[i];
      if (ray.done) continue;
      if (ray.maxFraction == input.maxFraction || b2TestOverlap(box, ray.box)) {
        if (ray.maxFraction != testedAt) {
          b2RayCastInput own;
          own.p1 = mFrom;
          own.p2 = mTo;
          own.maxFraction = ray.maxFraction;
          hit = fixture->RayCast(&output, own, proxy->childIndex);
          testedAt = ray.maxFraction;
        }
        if (hit) {
          const float fraction = output.fraction;
          const b2Vec2 point = (1.0f - fraction) * mFrom + fraction * mTo;
          const float value = ray.callback->ReportFixture(fixture, point, output.normal, fraction);
          if (value == 0.0f) {
            ray.done = true;
            continue;
          }
          if (value > 0.0f) clip(ray, value);
        }
      }
      farthest = std::max(farthest, ray.maxFraction);
    }
    return farthest;  // 0 once every ray is done, which ends the walk
  }

 private:
  struct Ray {
    b2RayCastCallback* callback = nullptr;
    float maxFraction = 1.0f;
    b2AABB box;
    bool done = false;
  };

  void clip(Ray& ray, float maxFraction) const {
    ray.maxFraction = maxFraction;
    ray.box = RaySegmentBox(mFrom, mTo, maxFraction);
  }

  const b2BroadPhase& mBroadPhase;
  b2Vec2 mFrom;
  b2Vec2 mTo;
  Ray mRays[kMaxSharedRays];
  int mCount = 0;
};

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
  if (!mCollideHitboxes || !IsHitboxKind(kind)) return false;
  const Physics* physics = OwnerPhysics(fixture, owner);
  if (physics == nullptr || physics->id == InvalidComponentID || !physics->enabled) return false;
  if (owner == mIgnore || physics->opened) return false;
  if (physics->frozen && fixture->GetFilterData().categoryBits == kStaticObjectHitCategory) return false;
  mHitEntity = owner;
  return true;
}

bool CollidableWorldCallback::mayAccept(b2Fixture* fixture) const {
  return (mCollideWorld && IsWorldFixture(fixture)) || (mCollideHitboxes && IsHitboxKind(FixtureKindOf(fixture)));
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

b2AABB RaySegmentBox(const b2Vec2& from, const b2Vec2& to, float fraction) {
  const b2Vec2 t = from + fraction * (to - from);
  b2AABB box;
  box.lowerBound = b2Min(from, t);
  box.upperBound = b2Max(from, t);
  return box;
}

void CastRays(b2World* world, std::span<b2RayCastCallback* const> callbacks, const b2Vec2& from, const b2Vec2& to) {
  if (world == nullptr || callbacks.empty() || !IsCastableRay(from, to)) return;
  const b2BroadPhase& broadPhase = world->GetContactManager().m_broadPhase;
  for (std::size_t first = 0; first < callbacks.size(); first += kMaxSharedRays) {
    const auto batch = callbacks.subspan(first, std::min<std::size_t>(kMaxSharedRays, callbacks.size() - first));
    if (batch.size() == 1) {
      world->RayCast(batch.front(), from, to);
      continue;
    }
    SharedRayWalk walk(broadPhase, batch, from, to);
    b2RayCastInput input;
    input.p1 = from;
    input.p2 = to;
    input.maxFraction = 1.0f;
    broadPhase.RayCast(&walk, input);
  }
}

}  // namespace tq
