// Melee strokes: segments, fans, parallel sweeps and boxes tested against the
// entities of the physics world, cut off by solid blocks, each entity
// confirmed by its finer outline where it has one.

#include "tq/physics/physicsmelee.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <SFML/Graphics/RectangleShape.hpp>

#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsdebugshapes.h"
#include "tq/physics/physicsshapetests.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr std::uint16_t kStaticMaskDefault = 0x0041;
// Half size of the box a stroke's start point is tested with.
constexpr float kStartHalf = 0.01f;

bool IsHitboxKind(FixtureKind kind) { return kind == FixtureKind::HitboxPassive || kind == FixtureKind::Hitbox; }

bool BetterPhysics() { return gCore->graphicsSettings.betterPhysics; }

// A start cell holding a full, fully colliding block; cells off the world
// read as the default block (air).
bool SolidAt(const World* world, float x, float y) {
  if (world == nullptr) return false;
  const double cx = std::floor(static_cast<double>(x));
  const double cy = std::floor(static_cast<double>(y));
  if (!(cx >= 0.0 && cy >= 0.0 && cx <= 4294967295.0 && cy <= 4294967295.0)) return false;
  const Block block = world->getBlock(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
  if (block.type == 0) return false;
  const BlockInfo& info = GetBlockInfo(block.type, true);
  return info.geometry == GEOMETRY_TYPE_FULL && info.collision == COLLISION_TYPE_FULL;
}

Physics* FindLivePhysics(EntityID id) {
  EntitySystem& entities = *gCore->entitySystem;
  if (!entities.has(id)) return nullptr;
  Entity& entity = entities.getEntity(id);
  return entity.has<Physics>() ? &entity.get<Physics>() : nullptr;
}

bool Listed(const PhysicsSystem::MeleeResults& results, EntityID entity) {
  return std::any_of(results.begin(), results.end(),
                     [entity](const PhysicsSystem::MeleeTestResult& r) { return r.entity == entity; });
}

bool Listed(const PhysicsSystem::MeleeBoxResults& results, EntityID entity) {
  return std::find(results.begin(), results.end(), entity) != results.end();
}

void Add(PhysicsSystem::MeleeResults& results, EntityID entity, double x, double y, double nx = 0.0,
         double ny = 0.0) {
  results.push_back({entity, x, y, nx, ny});
}

// The box decides when it tests; an entity without a finer outline counts.
bool BoxConfirms(EntityID entity, float minX, float minY, float maxX, float maxY) {
  if (BetterPhysics()) {
    const ShapeTestResult precise = doHighPrecisionAABBTest(entity, minX, minY, maxX, maxY);
    if (precise.tested) return precise.hit;
  }
  const ShapeTestResult rect = doHitRectAABBTest(entity, minX, minY, maxX, maxY);
  return !rect.tested || rect.hit;
}

// A frozen object's finer test is trusted only this far along the stroke:
// further for small objects.
float FrozenReach(const Physics& physics) {
  const float* a = physics.areaAABB;
  const bool valid = std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2]) && std::isfinite(a[3]) &&
                     a[2] >= a[0] && a[3] >= a[1];
  const bool small = valid && (a[2] - a[0]) / 2.0f <= 1.5f && (a[3] - a[1]) / 2.0f <= 1.5f;
  return small ? 0.98f : 0.75f;
}

}  // namespace

EntityID MeleeShapeCallback::target(b2Fixture* fixture) const {
  const EntityID owner = BodyEntity(fixture->GetBody());
  const Physics* physics = FindLivePhysics(owner);
  if (physics == nullptr || physics->id == InvalidComponentID || !physics->enabled || physics->worldObjectFlag) {
    return InvalidID;
  }
  if (physics->kind == PHYSICS_KIND_HUMANOID) {
    // Only the hitbox in use, and the shield only while raised.
    const b2Fixture* unused = physics->useWideHitbox ? physics->hitboxFixture : physics->wideHitboxFixture;
    if (fixture == unused) return InvalidID;
    if (fixture == physics->shieldFixture && !physics->shieldEnabled) return InvalidID;
  }
  if (owner == InvalidID || owner == mAttacker) return InvalidID;
  if (mHitLive && !physics->frozen) return owner;
  const std::uint16_t mask = mStaticMaskZero ? 0 : kStaticMaskDefault;
  if (mHitStatic && physics->frozen && fixture->GetFilterData().maskBits == mask) return owner;
  return InvalidID;
}

bool MeleeShapeCallback::ReportFixture(b2Fixture* fixture) {
  if (mResults.size() == mResults.capacity()) return false;
  const FixtureKind kind = FixtureKindOf(fixture);
  if (kind == FixtureKind::BlockFull && BodyEntity(fixture->GetBody()) == InvalidID) {
    if (mResults.empty()) mBlockedByWorld = true;
    return true;
  }
  if (kind != FixtureKind::BlockFull && !IsHitboxKind(kind)) return true;
  const EntityID entity = target(fixture);
  if (entity != InvalidID) mResults.push_back({entity, 0.0f});
  return true;
}

float MeleeShapeCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& /*point*/, const b2Vec2& /*normal*/,
                                        float fraction) {
  if (mResults.size() == mResults.capacity()) return 0.0f;
  const FixtureKind kind = FixtureKindOf(fixture);
  if (kind == FixtureKind::BlockFull && BodyEntity(fixture->GetBody()) == InvalidID) {
    if (fraction < mNearestBlock) {
      mBlockedByWorld = true;
      mNearestBlock = fraction;
    }
    return 1.0f;
  }
  if (kind != FixtureKind::BlockFull && !IsHitboxKind(kind)) return 1.0f;
  const EntityID entity = target(fixture);
  if (entity == InvalidID) return 1.0f;
  mNearestEntity = std::min(mNearestEntity, fraction);
  auto* at = std::find_if(mResults.begin(), mResults.end(),
                          [fraction](const IDAndFraction& e) { return e.fraction > fraction; });
  mResults.insert(at, {entity, fraction});
  return 1.0f;
}

void PhysicsSystem::meleeTestSegment(MeleeShapeCallback& callback, MeleeResults& results, const float start[2],
                                     const float end[2], bool debugDraw) {
  Renderer* debug = debugDraw ? PhysicsDebugRenderer() : nullptr;
  if (SolidAt(mWorld, start[0], start[1])) {
    if (debug != nullptr) SpawnDebugSquare(*debug, {start[0], start[1]}, 0.2f, sf::Color(255, 255, 255, 79), 0.1f);
    return;
  }
  if (mBodyWorld == nullptr) return;
  if (debug != nullptr) {
    SpawnDebugStroke(*debug, {start[0], start[1]}, {end[0], end[1]}, sf::Color(255, 255, 255, 128), 0.05f);
  }

  const b2Vec2 s(start[0], start[1]);
  const b2Vec2 e(end[0], end[1]);
  const float minX = s.x - kStartHalf, minY = s.y - kStartHalf, maxX = s.x + kStartHalf, maxY = s.y + kStartHalf;

  b2AABB box;
  box.lowerBound.Set(minX, minY);
  box.upperBound.Set(maxX, maxY);
  mBodyWorld->QueryAABB(&callback, box);
  const auto underStart = callback.mResults;
  callback.mResults.clear();
  callback.mBlockedByWorld = false;

  // A zero-length stroke meets nothing along its way.
  if (IsCastableRay(s, e)) mBodyWorld->RayCast(&callback, s, e);

  const bool stopped = callback.mBlockedByWorld && callback.mNearestEntity > callback.mNearestBlock;
  const float t = stopped ? callback.mNearestBlock : callback.mNearestEntity;
  const double hx = static_cast<double>(s.x) + static_cast<double>(e.x - s.x) * static_cast<double>(t);
  const double hy = static_cast<double>(s.y) + static_cast<double>(e.y - s.y) * static_cast<double>(t);
  // Nothing past the nearest solid block counts, whoever stands before it.
  const auto beyondWall = [&](float fraction) {
    return callback.mBlockedByWorld && fraction > callback.mNearestBlock;
  };
  const auto full = [&results] { return results.size() == results.capacity(); };

  // Entities under the start point: found unless their own hit lies past a wall.
  for (const MeleeShapeCallback::IDAndFraction& entry : underStart) {
    const EntityID id = entry.entity;
    if (full() || Listed(results, id)) continue;
    if (BetterPhysics()) {
      if (doHighPrecisionAABBTest(id, minX, minY, maxX, maxY).hit) {
        Add(results, id, s.x, s.y);
        continue;
      }
      const ShapeRayResult ray = doHighPrecisionRayTest(id, s.x, s.y, e.x, e.y, 1.0f, 0.75f);
      if (ray.tested) {
        if (ray.hit && !beyondWall(ray.fraction)) Add(results, id, ray.x, ray.y, ray.nx, ray.ny);
        continue;
      }
    }
    if (doHitRectAABBTest(id, minX, minY, maxX, maxY).hit) {
      Add(results, id, s.x, s.y);
      continue;
    }
    const ShapeRayResult ray = doHitRectRayTest(id, s.x, s.y, e.x, e.y, 1.0f, 0.75f);
    if (!ray.tested) {
      Add(results, id, s.x, s.y);
    } else if (ray.hit && !beyondWall(ray.fraction)) {
      Add(results, id, ray.x, ray.y, ray.nx, ray.ny);
    }
  }

  // Entities along the stroke, nearest first, up to the first solid block.
  if (!stopped) {
    for (const MeleeShapeCallback::IDAndFraction& entry : callback.mResults) {
      const EntityID id = entry.entity;
      if (beyondWall(entry.fraction)) break;
      if (full() || Listed(results, id)) continue;
      if (BetterPhysics()) {
        const ShapeRayResult ray = doHighPrecisionRayTest(id, s.x, s.y, e.x, e.y, 1.0f, 0.75f);
        if (ray.tested) {
          if (ray.hit) Add(results, id, ray.x, ray.y, ray.nx, ray.ny);
          continue;
        }
        const Physics* physics = FindLivePhysics(id);
        if (physics != nullptr && physics->frozen && callback.mNearestEntity > FrozenReach(*physics)) continue;
      }
      const ShapeRayResult ray = doHitRectRayTest(id, s.x, s.y, e.x, e.y, 1.0f, 1.0f);
      if (!ray.tested) {
        Add(results, id, hx, hy);
      } else if (ray.hit) {
        Add(results, id, ray.x, ray.y, ray.nx, ray.ny);
      }
    }
  }
  callback.mResults.clear();
}

namespace {

MeleeShapeCallback StrokeCallback(PhysicsSystem* system, EntityID attacker, bool staticMaskZero) {
  MeleeShapeCallback callback(system, attacker);
  callback.mHitStatic = true;
  callback.mHitLive = true;
  callback.mStaticMaskZero = staticMaskZero;
  return callback;
}

}  // namespace

void PhysicsSystem::meleeTestArc(double angle, EntityID attacker, double x, double y, double width, double length,
                                 MeleeResults& results, bool staticMaskZero, bool debugDraw, int n) {
  const double step = n - 1 <= 1 ? width : width / static_cast<double>(n - 1);
  const int spreadSteps = (n + 1) / 2;
  for (int i = -(n / 2); i <= n / 2; ++i) {
    // The centre ray needs no spread (and n below 1 has none to divide).
    const double theta =
        i == 0 ? angle : angle + static_cast<double>(i) * (std::numbers::pi / 8.0) / static_cast<double>(spreadSteps);
    const double px = std::cos(theta + std::numbers::pi / 2.0);
    const double py = std::sin(theta + std::numbers::pi / 2.0);
    const double dx = std::cos(theta);
    const double dy = std::sin(theta);
    const double sx = x + i * step * px - 0.2 * length * dx;
    const double sy = y + i * step * py - 0.2 * length * dy;
    const float start[2] = {static_cast<float>(sx), static_cast<float>(sy)};
    const float end[2] = {static_cast<float>(sx + 1.2 * length * dx), static_cast<float>(sy + 1.2 * length * dy)};
    MeleeShapeCallback callback = StrokeCallback(this, attacker, staticMaskZero);
    meleeTestSegment(callback, results, start, end, debugDraw);
  }
}

void PhysicsSystem::meleeTestSweep(double angle, EntityID attacker, double x, double y, double width, double length,
                                   MeleeResults& results, bool staticMaskZero, bool debugDraw, int n) {
  // A single ray (n below 2) is the centre one: there is no spread to divide.
  const double step = n >= 2 ? 1.3 * width / static_cast<double>(n - 1) : 0.0;
  const double px = std::cos(angle + std::numbers::pi / 2.0);
  const double py = std::sin(angle + std::numbers::pi / 2.0);
  const double dx = std::cos(angle);
  const double dy = std::sin(angle);
  for (int i = -(n / 2); i <= n / 2; ++i) {
    const double sx = x + i * step * px;
    const double sy = y + i * step * py;
    const float start[2] = {static_cast<float>(sx), static_cast<float>(sy)};
    const float end[2] = {static_cast<float>(sx + length * dx), static_cast<float>(sy + length * dy)};
    MeleeShapeCallback callback = StrokeCallback(this, attacker, staticMaskZero);
    meleeTestSegment(callback, results, start, end, debugDraw);
  }
}

void PhysicsSystem::meleeTestBox(MeleeBoxResults& results, EntityID attacker, double x, double y, double w,
                                 double h) {
  if (Renderer* debug = PhysicsDebugRenderer()) {
    auto* rect = new sf::RectangleShape({static_cast<float>(w), static_cast<float>(h)});
    rect->setOrigin(static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f);
    rect->setFillColor(sf::Color(255, 255, 255, 79));
    debug->spawnDebugShape(rect, 0.2f, x + w / 2.0, y + h / 2.0);
  }
  if (mBodyWorld == nullptr) return;
  MeleeShapeCallback callback = StrokeCallback(this, attacker, false);
  const auto minX = static_cast<float>(x), minY = static_cast<float>(y);
  const auto maxX = static_cast<float>(x + w), maxY = static_cast<float>(y + h);
  b2AABB box;
  box.lowerBound.Set(minX, minY);
  box.upperBound.Set(maxX, maxY);
  mBodyWorld->QueryAABB(&callback, box);
  for (const MeleeShapeCallback::IDAndFraction& entry : callback.mResults) {
    if (Listed(results, entry.entity)) continue;
    if (BoxConfirms(entry.entity, minX, minY, maxX, maxY)) results.push_back(entry.entity);
  }
}

}  // namespace tq
