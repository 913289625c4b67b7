#pragma once
// The one place that knows how the installed Box2D stores user data and names
// a few operations: bodies carry their entity's id, fixtures their kind. Also
// the guards for what this Box2D build asserts on (creation or destruction
// inside a step, degenerate polygons, zero-length rays).

#include <cstdint>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>
#include <box2d/b2_world.h>

#include "tq/common/strongalias.h"
#include "tq/physics/physicscomponent.h"

namespace tq {

// Box2D's user-data getters are not const.
inline EntityID BodyEntity(b2Body* body) {
  return body != nullptr ? EntityID(static_cast<unsigned int>(body->GetUserData().pointer)) : InvalidID;
}
inline void SetBodyEntity(b2BodyDef& def, EntityID entity) {
  def.userData.pointer = static_cast<std::uintptr_t>(entity.value);
}

// A fixture's user data: its kind in the low 31 bits; a fixture of an
// entity's body also keeps the filter it was made with, marked by bit 31,
// with the category in bits 32 to 47 and the mask in bits 48 to 63, so that
// the filter can be put back.
static_assert(sizeof(std::uintptr_t) >= 8, "fixture user data holds a kind and a filter");
constexpr std::uintptr_t kFixtureKindBits = 0x7FFFFFFFu;
constexpr std::uintptr_t kFixtureFilterKept = 0x80000000u;

// 0 for a fixture without a kind.
inline std::int32_t FixtureKindValue(b2Fixture* fixture) {
  return fixture != nullptr ? static_cast<std::int32_t>(fixture->GetUserData().pointer & kFixtureKindBits) : 0;
}
inline FixtureKind FixtureKindOf(b2Fixture* fixture) {
  return static_cast<FixtureKind>(FixtureKindValue(fixture));
}
// Sets the kind; a filter kept before stays.
inline void SetFixtureKind(b2FixtureDef& def, FixtureKind kind) {
  def.userData.pointer = (def.userData.pointer & ~kFixtureKindBits) |
                         (static_cast<std::uintptr_t>(static_cast<std::int32_t>(kind)) & kFixtureKindBits);
}
// Keeps the definition's current category and mask as the fixture's own.
inline void KeepFixtureFilter(b2FixtureDef& def) {
  def.userData.pointer = (def.userData.pointer & kFixtureKindBits) | kFixtureFilterKept |
                         (static_cast<std::uintptr_t>(def.filter.categoryBits) << 32) |
                         (static_cast<std::uintptr_t>(def.filter.maskBits) << 48);
}
// The filter the fixture was made with (group 0), when one was kept.
inline bool KeptFixtureFilter(b2Fixture* fixture, b2Filter& filter) {
  const std::uintptr_t data = fixture->GetUserData().pointer;
  if ((data & kFixtureFilterKept) == 0) return false;
  filter.categoryBits = static_cast<std::uint16_t>(data >> 32);
  filter.maskBits = static_cast<std::uint16_t>(data >> 48);
  filter.groupIndex = 0;
  return true;
}

inline bool IsSensorKind(std::int32_t kind) {
  return kind >= static_cast<std::int32_t>(FixtureKind::SensorStartSentinal) &&
         kind <= static_cast<std::int32_t>(FixtureKind::SensorEndSentinal);
}
inline bool IsBlockKind(std::int32_t kind) {
  return kind >= static_cast<std::int32_t>(FixtureKind::BlockStartSentinal) &&
         kind <= static_cast<std::int32_t>(FixtureKind::BlockEndSentinal);
}

// Box2D's active state (called enabled in this version).
inline void SetBodyActive(b2Body* body, bool active) { body->SetEnabled(active); }
inline bool IsBodyActive(b2Body* body) { return body->IsEnabled(); }

// Box2D refuses (and this build aborts) when bodies, fixtures or joints are
// made or destroyed inside a step.
inline bool IsWorldLocked(const b2World* world) { return world != nullptr && world->IsLocked(); }

// Whether the points make a polygon Box2D accepts: 3 to b2_maxPolygonVertices
// points, finite, whose hull keeps at least three corners and some area.
bool IsUsablePolygon(const b2Vec2* points, int count);

// Whether a segment is long enough to cast (Box2D asserts on zero length).
inline bool IsCastableRay(const b2Vec2& from, const b2Vec2& to) { return b2DistanceSquared(from, to) > 0.0f; }

}  // namespace tq
