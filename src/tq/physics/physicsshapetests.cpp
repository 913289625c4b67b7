// Precise tests against an entity's sprite outline or area rectangle, and the
// submersion state of a body. The outlines are in body space; a mirrored
// entity is tested by mirroring the query about the body position instead of
// the outline, so the cached polygons never change with facing.

#include "tq/physics/physicsshapetests.h"

#include <cmath>
#include <cstddef>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include "tq/common/log.h"
#include "tq/component/animal.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsdebugshapes.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobmanager.h"

namespace tq {

namespace {

constexpr float kGravityScale = 10.0f;

// An entity that has a finer outline, with what the tests need of it.
struct Candidate {
  Entity* entity = nullptr;
  Physics* physics = nullptr;
  bool animal = false;    // else a static world object
  bool mirrored = false;  // its sprite faces left
  b2Vec2 origin{0.0f, 0.0f};
};

bool FacesLeft(Entity& entity) { return entity.has<Renderable>() && entity.get<Renderable>().scale.x < 0.0f; }

// A live entity with an enabled body that is a frozen object or an animal.
bool FindCandidate(EntityID id, Candidate* out) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return false;
  EntitySystem& entities = *gCore->entitySystem;
  if (!entities.has(id) || entities.isMarkedForRemoval(id)) return false;
  Entity& entity = entities.getEntity(id);
  if (!entity.has<Physics>()) return false;
  Physics& physics = entity.get<Physics>();
  if (!physics.enabled || physics.marked || physics.body == nullptr) return false;

  if (physics.kind == PHYSICS_KIND_OBJECT && physics.frozen) {
    out->animal = false;
  } else if (physics.kind == PHYSICS_KIND_CREATURE && entity.has<Animal>()) {
    out->animal = true;
  } else {
    return false;
  }
  out->entity = &entity;
  out->physics = &physics;
  out->mirrored = FacesLeft(entity);
  out->origin = physics.body->GetPosition();
  return true;
}

// Copies the outline of the animal's current sprite frame into `polygons`
// when sprite, frame or facing changed since the last copy. False when the
// cache has no outline for it.
bool UpdateAnimalOutline(Entity& entity, Physics& physics) {
  OutlineKey key;
  if (physics.polygonCache.empty() || !CurrentOutlineKey(entity, &key)) return false;
  if (HasOutlineKey(physics, key)) return true;

  if (key.frame < 0) return false;
  const SpriteDriver& driver = entity.get<SpriteDriver>();
  const std::size_t frameCount = driver.spriteMap.getSprite(driver.animation).frames.size();
  if (frameCount == 0) return false;
  const auto index = static_cast<std::int32_t>(static_cast<std::size_t>(key.frame) % frameCount);
  const auto found = physics.polygonCache.find(PolygonCacheKey(driver.animation.value, index));
  if (found == physics.polygonCache.end()) return false;

  StoreOutlineKey(physics, key);
  physics.polygons.clear();
  for (const b2PolygonShape& shape : found->second) {
    if (physics.polygons.size() == physics.polygons.capacity()) break;
    physics.polygons.push_back(shape);
  }
  return true;
}

// The candidate with its outline current, or false.
bool FindOutlined(EntityID id, Candidate* out) {
  if (!FindCandidate(id, out)) return false;
  return !out->animal || UpdateAnimalOutline(*out->entity, *out->physics);
}

b2Vec2 Mirror(const b2Vec2& p, const b2Vec2& origin) { return {2.0f * origin.x - p.x, p.y}; }

// The area rectangle as a box, when it is one (the default is not).
bool AreaBox(const Physics& physics, b2AABB* box) {
  const float* a = physics.areaAABB;
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(a[i])) return false;
  }
  if (a[2] - a[0] < 0.0f || a[3] - a[1] < 0.0f) return false;
  box->lowerBound.Set(a[0], a[1]);
  box->upperBound.Set(a[2], a[3]);
  return true;
}

bool InsideInclusive(const b2AABB& box, const b2Vec2& p) {
  return p.x >= box.lowerBound.x && p.x <= box.upperBound.x && p.y >= box.lowerBound.y && p.y <= box.upperBound.y;
}

float MaxFraction(const Candidate& c, float maxFractionAnimal, float maxFractionObject) {
  return c.animal ? maxFractionAnimal : maxFractionObject;
}

// What a ray test shows in the physics debug view.
const sf::Color kRayColour(255, 255, 0, 255);
const sf::Color kRayStartColour(255, 255, 255, 255);
const sf::Color kRayHitShapeColour(255, 255, 128, 128);
const sf::Color kRayHitPointColour(255, 255, 255, 128);

void ShowRay(Renderer* debug, float x0, float y0, float x1, float y1) {
  if (debug != nullptr) SpawnDebugStroke(*debug, {x0, y0}, {x1, y1}, kRayColour, 0.1f);
}
void ShowRayStartInside(Renderer* debug, float x0, float y0) {
  if (debug != nullptr) SpawnDebugSquare(*debug, {x0, y0}, 0.25f, kRayStartColour, 0.1f);
}
void ShowRayHitPoint(Renderer* debug, float x, float y) {
  if (debug != nullptr) SpawnDebugSquare(*debug, {x, y}, 0.25f, kRayHitPointColour, 0.2f);
}

bool IsBuoyant(Entity& entity) {
  if (!entity.has<Mob>()) return false;
  const Mob& mob = entity.get<Mob>();
  if (mob.info == ResourceID{}) return false;
  const MobInfo* info = MOB_INFO(mob.info);
  return info != nullptr && info->buoyant;
}

}  // namespace

bool CurrentOutlineKey(Entity& entity, OutlineKey* out) {
  if (!entity.has<SpriteDriver>()) return false;
  const SpriteDriver& driver = entity.get<SpriteDriver>();
  const int spriteIndex = driver.spriteMap.modes.find(driver.animation);
  if (spriteIndex < 0) return false;
  out->sprite = ResourceID(static_cast<unsigned int>(spriteIndex));
  out->frame = driver.frame;
  out->mirrored = FacesLeft(entity);
  return true;
}

bool HasOutlineKey(const Physics& physics, const OutlineKey& key) {
  return physics.polygonCacheSprite == key.sprite && physics.polygonCacheFrame == key.frame &&
         physics.polygonCacheFlipped == key.mirrored;
}

void StoreOutlineKey(Physics& physics, const OutlineKey& key) {
  physics.polygonCacheSprite = key.sprite;
  physics.polygonCacheFrame = key.frame;
  physics.polygonCacheFlipped = key.mirrored;
}

int ShapeSamplePoints(float minX, float minY, float maxX, float maxY, sf::Vector2f (&out)[kMaxShapeSamplePoints]) {
  const float w = maxX - minX;
  const float h = maxY - minY;
  const float midX = minX + w / 2.0f;
  const float midY = minY + h / 2.0f;
  out[0] = {midX, midY};
  out[1] = {minX, minY};
  out[2] = {maxX, minY};
  out[3] = {minX, maxY};
  out[4] = {maxX, maxY};
  if (!(w / 2.0f > 1.0f || h / 2.0f > 1.0f)) return 5;
  out[5] = {midX, minY};
  out[6] = {midX, maxY};
  out[7] = {minX, midY};
  out[8] = {maxX, midY};
  out[9] = {minX + w / 4.0f, minY + h / 4.0f};
  out[10] = {minX + 3.0f * w / 4.0f, minY + h / 4.0f};
  out[11] = {minX + w / 4.0f, minY + 3.0f * h / 4.0f};
  out[12] = {minX + 3.0f * w / 4.0f, minY + 3.0f * h / 4.0f};
  return 13;
}

ShapeTestResult doHighPrecisionAABBTest(EntityID entity, float minX, float minY, float maxX, float maxY) {
  Candidate c;
  if (!FindOutlined(entity, &c)) return {};

  const float hx = (maxX - minX) / 2.0f;
  const float hy = (maxY - minY) / 2.0f;
  if (hx >= 2.5f || hy >= 2.5f) {
    TQ_LOG(WARN) << "doHighPrecisionAABBTest: extents are too big. test will be imprecise! (extents=" << hx << ", "
                 << hy << ")";
  }

  sf::Vector2f points[kMaxShapeSamplePoints];
  const int count = ShapeSamplePoints(minX, minY, maxX, maxY, points);
  const b2Transform transform(c.origin, b2Rot(0.0f));
  const Physics::PolygonSet& polygons = c.physics->polygons;
  for (const b2PolygonShape& polygon : polygons) {
    for (int i = 0; i < count; ++i) {
      b2Vec2 p(points[i].x, points[i].y);
      if (c.mirrored) p = Mirror(p, c.origin);
      if (polygon.TestPoint(transform, p)) return {true, true};
    }
  }
  return {!polygons.empty(), false};
}

ShapeTestResult doHitRectAABBTest(EntityID entity, float minX, float minY, float maxX, float maxY) {
  Candidate c;
  b2AABB area;
  if (!FindCandidate(entity, &c) || !AreaBox(*c.physics, &area)) return {};
  const b2Vec2 points[] = {{(minX + maxX) / 2.0f, (minY + maxY) / 2.0f},
                           {minX, minY},
                           {maxX, minY},
                           {minX, maxY},
                           {maxX, maxY}};
  for (const b2Vec2& p : points) {
    if (InsideInclusive(area, p - c.origin)) return {true, true};
  }
  return {true, false};
}

ShapeRayResult doHighPrecisionRayTest(EntityID entity, float x0, float y0, float x1, float y1,
                                      float maxFractionAnimal, float maxFractionObject) {
  Candidate c;
  if (!FindOutlined(entity, &c)) return {};

  const b2Vec2 start(x0, y0);
  const b2Vec2 end(x1, y1);
  b2RayCastInput input;
  input.p1 = c.mirrored ? Mirror(start, c.origin) : start;
  input.p2 = c.mirrored ? Mirror(end, c.origin) : end;
  input.maxFraction = MaxFraction(c, maxFractionAnimal, maxFractionObject);
  const bool castable = IsCastableRay(input.p1, input.p2);
  const b2Transform transform(c.origin, b2Rot(0.0f));

  Renderer* debug = PhysicsDebugRenderer();
  ShowRay(debug, x0, y0, x1, y1);
  // The first polygon in order that is hit decides, not the nearest.
  const Physics::PolygonSet& polygons = c.physics->polygons;
  for (const b2PolygonShape& polygon : polygons) {
    if (polygon.TestPoint(transform, input.p1)) {
      ShowRayStartInside(debug, x0, y0);
      return {true, true, 0.0f, x0, y0, 0.0f, 0.0f};
    }
    if (!castable) continue;
    b2RayCastOutput output;
    if (polygon.RayCast(&output, input, transform, 0)) {
      // Mirroring is affine: the point along the unmirrored segment is the
      // mirrored-back hit point.
      const b2Vec2 point = start + output.fraction * (end - start);
      const float nx = c.mirrored ? -output.normal.x : output.normal.x;
      if (debug != nullptr) {
        SpawnDebugPolygon(*debug, polygon, c.origin, c.mirrored, kRayHitShapeColour, 0.2f);
        ShowRayHitPoint(debug, point.x, point.y);
      }
      return {true, true, output.fraction, point.x, point.y, nx, output.normal.y};
    }
  }
  ShapeRayResult miss;
  miss.tested = !polygons.empty();
  return miss;
}

ShapeRayResult doHitRectRayTest(EntityID entity, float x0, float y0, float x1, float y1, float maxFractionAnimal,
                                float maxFractionObject) {
  Candidate c;
  b2AABB area;
  if (!FindCandidate(entity, &c) || !AreaBox(*c.physics, &area)) return {};

  const b2Vec2 start(x0, y0);
  const b2Vec2 end(x1, y1);
  b2RayCastInput input;
  input.p1 = start - c.origin;
  input.p2 = end - c.origin;
  input.maxFraction = MaxFraction(c, maxFractionAnimal, maxFractionObject);
  Renderer* debug = PhysicsDebugRenderer();
  ShowRay(debug, x0, y0, x1, y1);
  if (InsideInclusive(area, input.p1)) {
    ShowRayStartInside(debug, x0, y0);
    return {true, true, 0.0f, x0, y0, 0.0f, 0.0f};
  }

  b2RayCastOutput output;
  if (IsCastableRay(input.p1, input.p2) && area.RayCast(&output, input)) {
    const b2Vec2 point = start + output.fraction * (end - start);
    if (debug != nullptr) {
      SpawnDebugQuad(*debug, area.lowerBound, area.upperBound, c.origin, kRayHitShapeColour, 0.2f);
      ShowRayHitPoint(debug, point.x, point.y);
    }
    return {true, true, output.fraction, point.x, point.y, output.normal.x, output.normal.y};
  }
  ShapeRayResult miss;
  miss.tested = true;
  return miss;
}

void applySubmergeState(Entity& entity, Physics& physics, bool full, bool head, std::uint8_t fluidType) {
  if (!physics.init) {
    TQ_LOG(WARN) << "applySubmergeState called with uninitialised physics";
    return;
  }
  if (physics.body == nullptr) return;

  const bool buoyant = IsBuoyant(entity);
  const float normalScale = kGravityScale * physics.gravityFactor;
  if (!full && !head) {
    physics.submerged = false;
    if (buoyant || physics.swimmer) physics.body->SetGravityScale(normalScale);
    return;
  }

  if (buoyant) {
    physics.body->SetGravityScale(head ? normalScale * 0.25f : normalScale);
    physics.submerged = head;
    physics.fluidType = fluidType;
  } else if (!physics.swimmer && !physics.submerged) {
    physics.submerged = true;
    physics.fluidType = fluidType;
  }
  if (physics.swimmer) {
    if (head) {
      physics.body->SetGravityScale(0.0f);
      physics.submerged = true;
      physics.fluidType = fluidType;
    } else {
      physics.submerged = false;
      physics.body->SetGravityScale(normalScale);
    }
  }
}

}  // namespace tq
