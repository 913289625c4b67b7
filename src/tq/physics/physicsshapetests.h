#pragma once
// Finer tests of an entity found through its coarse fixtures: the polygon
// outline of its sprite frame (static world objects and animals) or the
// creator's area rectangle, against a box or a segment. An entity without a
// finer outline answers tested = false and the caller keeps its fixture
// result. Also the submersion state of a body.

#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq {

class Entity;
struct Physics;

struct ShapeTestResult {
  bool tested = false;
  bool hit = false;
};

struct ShapeRayResult {
  bool tested = false;
  bool hit = false;
  float fraction = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  float nx = 0.0f;
  float ny = 0.0f;
};

// The points a box is tested at: its centre and corners, and for a box more
// than 2 wide or high also its edge midpoints and the points at a quarter and
// three quarters of each axis. Returns how many of out it filled (5 or 13).
inline constexpr int kMaxShapeSamplePoints = 13;
int ShapeSamplePoints(float minX, float minY, float maxX, float maxY, sf::Vector2f (&out)[kMaxShapeSamplePoints]);

ShapeTestResult doHighPrecisionAABBTest(EntityID entity, float minX, float minY, float maxX, float maxY);
ShapeTestResult doHitRectAABBTest(EntityID entity, float minX, float minY, float maxX, float maxY);
ShapeRayResult doHighPrecisionRayTest(EntityID entity, float x0, float y0, float x1, float y1, float maxFractionAnimal,
                                      float maxFractionObject);
ShapeRayResult doHitRectRayTest(EntityID entity, float x0, float y0, float x1, float y1, float maxFractionAnimal,
                                float maxFractionObject);

// What the animal outline in `polygons` was copied for: the current mode's
// sprite resource index, the driver's frame as it stands (not wrapped) and
// the facing. Body creation stores it and the precise tests compare it, so
// the outline is copied again only when one of them changed.
struct OutlineKey {
  ResourceID sprite{};
  std::int32_t frame = -1;
  bool mirrored = false;
};

// The key of what the entity shows now; false without a sprite driver or
// when its map lacks the current mode.
bool CurrentOutlineKey(Entity& entity, OutlineKey* out);
bool HasOutlineKey(const Physics& physics, const OutlineKey& key);
void StoreOutlineKey(Physics& physics, const OutlineKey& key);

// A submersion report: gravity scale, submerged flag and fluid type.
void applySubmergeState(Entity& entity, Physics& physics, bool full, bool head, std::uint8_t fluidType);

}  // namespace tq
