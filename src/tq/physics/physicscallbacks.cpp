#include "tq/physics/physicscallbacks.h"

#include <cstdint>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core.h"
#include "tq/system/entity.h"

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

}  // namespace tq
