// What the rest of the game asks the physics world about space: rays and
// boxes against the blocks, entities at a point or in a cell, enemy contact
// and ragdoll extents.

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "tq/physics/box2dcompat.h"
#include "tq/physics/mycontactlistener.h"
#include "tq/physics/physicscallbacks.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsdebugshapes.h"
#include "tq/physics/physicsshapetests.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

constexpr std::uint16_t kSensoryBodyCategory = 0x0001;
constexpr std::uint16_t kEnemyCategory = 0x0020;
// The middle of a cell a creature must reach to count as in it.
constexpr double kCellInset = 0.4375;
constexpr double kRagdollGrowth = 2.5;

b2AABB Box(double x0, double y0, double x1, double y1) {
  b2AABB box;
  box.lowerBound.Set(static_cast<float>(x0), static_cast<float>(y0));
  box.upperBound.Set(static_cast<float>(x1), static_cast<float>(y1));
  return box;
}

// The outline test when better physics is on, else (or when the entity has
// no outline) the area rectangle; untested entities keep their fixture hit.
bool PassesFinerTest(EntityID entity, const b2AABB& box) {
  const float x0 = box.lowerBound.x, y0 = box.lowerBound.y, x1 = box.upperBound.x, y1 = box.upperBound.y;
  ShapeTestResult test;
  if (gCore->graphicsSettings.betterPhysics) test = doHighPrecisionAABBTest(entity, x0, y0, x1, y1);
  if (!test.tested) test = doHitRectAABBTest(entity, x0, y0, x1, y1);
  return !test.tested || test.hit;
}

bool Contains(const PhysicsSystem::EntityList& list, EntityID id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The live entity's initialised Physics component with a body, or null.
Physics* LiveBodyOf(EntityID id) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return nullptr;
  EntitySystem& entities = *gCore->entitySystem;
  if (!entities.has(id)) return nullptr;
  Entity& entity = entities.getEntity(id);
  if (!entity.has<Physics>()) return nullptr;
  Physics& physics = entity.get<Physics>();
  if (physics.id == InvalidComponentID || !physics.enabled || !physics.init || physics.body == nullptr) return nullptr;
  return &physics;
}

// The debug outline of a found entity's bounds, when it still has a body.
void ShowFoundBounds(Renderer* debug, EntityID id, float thickness, sf::Color colour, float lifetime) {
  if (debug == nullptr) return;
  if (const Physics* physics = LiveBodyOf(id)) SpawnDebugBounds(*debug, *physics, thickness, colour, lifetime);
}

const sf::Color kFoundColour(0, 255, 0, 150);

}  // namespace

bool PhysicsSystem::rayCastWorld(double x0, double y0, double x1, double y1) {
  CollidableWorldCallback callback(this);
  CastRay(mBodyWorld.get(), callback, b2Vec2(static_cast<float>(x0), static_cast<float>(y0)),
          b2Vec2(static_cast<float>(x1), static_cast<float>(y1)));
  return callback.mHit && callback.mFraction >= 0.0f && callback.mFraction <= 1.0f;
}

double PhysicsSystem::rayCastWorldFraction(bool skipPassable, EntityID ignore, double x0, double y0, double x1,
                                           double y1) {
  CollidableWorldCallback callback(this);
  callback.mSkipPassable = skipPassable;
  callback.mIgnore = ignore;
  CastRay(mBodyWorld.get(), callback, b2Vec2(static_cast<float>(x0), static_cast<float>(y0)),
          b2Vec2(static_cast<float>(x1), static_cast<float>(y1)));
  return callback.mHit ? static_cast<double>(callback.mFraction) : -1.0;
}

bool PhysicsSystem::queryWorldBlocked(double x, double y, double w, double h) {
  if (mBodyWorld == nullptr) return false;
  CollidableWorldCallback callback(this);
  mBodyWorld->QueryAABB(&callback, Box(x, y, x + w, y + h));
  return callback.mHit;
}

PhysicsSystem::EntityList PhysicsSystem::queryInteractables(bool precise, double x, double y, double r) {
  EntityList out;
  Renderer* debug = PhysicsDebugRenderer();
  if (debug != nullptr) SpawnDebugSquare(*debug, {x, y}, static_cast<float>(2.0 * r), sf::Color::White, 0.1f);
  if (mBodyWorld == nullptr) return out;
  InteractionCallback callback(this, InvalidID, b2Vec2(0.0f, 0.0f));
  callback.mAcceptFrozen = true;
  callback.mCheckBackLayer = true;
  const b2AABB box = Box(x - r, y - r, x + r, y + r);
  mBodyWorld->QueryAABB(&callback, box);
  for (const InteractionCallback::IDAndFraction& found : callback.mResults) {
    ShowFoundBounds(debug, found.entity, 0.125f, sf::Color::White, 0.1f);
  }
  for (const InteractionCallback::IDAndFraction& found : callback.mResults) {
    if (out.size() >= 8) break;
    if (precise && !PassesFinerTest(found.entity, box)) continue;
    out.push_back(found.entity);
  }
  for (const EntityID kept : out) ShowFoundBounds(debug, kept, 0.125f, sf::Color::White, 0.1f);
  return out;
}

PhysicsSystem::EntityList PhysicsSystem::queryEntitiesAtPoint(bool precise, double x, double y, double r) {
  EntityList out;
  if (mBodyWorld == nullptr) return out;
  InteractionCallback callback(this, InvalidID, b2Vec2(static_cast<float>(x), static_cast<float>(y)));
  callback.mAcceptLive = true;
  callback.mAnyKind = true;
  const b2AABB box = Box(x - r, y - r, x + r, y + r);
  mBodyWorld->QueryAABB(&callback, box);
  for (const InteractionCallback::IDAndFraction& found : callback.mResults) {
    if (out.size() >= 8) break;
    if (Contains(out, found.entity)) continue;
    if (precise && !PassesFinerTest(found.entity, box)) continue;
    out.push_back(found.entity);
  }
  Renderer* debug = PhysicsDebugRenderer();
  for (const EntityID kept : out) ShowFoundBounds(debug, kept, 1.0f / 16.0f, kFoundColour, 0.5f);
  return out;
}

PhysicsSystem::EntityList PhysicsSystem::queryEntitiesInBlock(unsigned x, unsigned y) {
  EntityList out;
  Renderer* debug = PhysicsDebugRenderer();
  if (debug != nullptr) {
    SpawnDebugSquare(*debug, {x + 0.5, y + 0.5}, static_cast<float>(1.0 - 2.0 * kCellInset),
                     sf::Color(255, 255, 255, 64), 0.1f);
  }
  if (mBodyWorld == nullptr) return out;
  InteractionCallback callback(this, InvalidID, b2Vec2(0.0f, 0.0f));
  callback.mAcceptLive = true;
  const double cx = x;
  const double cy = y;
  const b2AABB box = Box(cx + kCellInset, cy + kCellInset, cx + 1.0 - kCellInset, cy + 1.0 - kCellInset);
  mBodyWorld->QueryAABB(&callback, box);
  for (const InteractionCallback::IDAndFraction& found : callback.mResults) {
    if (out.size() >= 8) break;
    if (Contains(out, found.entity)) continue;
    if (!PassesFinerTest(found.entity, box)) continue;
    out.push_back(found.entity);
  }
  // Outlined as thickly as those found at a point, so that they show.
  for (const EntityID kept : out) ShowFoundBounds(debug, kept, 1.0f / 16.0f, kFoundColour, 0.1f);
  return out;
}

bool IsInContactWithEnemy(EntityID entity) {
  const Physics* physics = LiveBodyOf(entity);
  if (physics == nullptr) return false;
  for (b2ContactEdge* edge = physics->body->GetContactList(); edge != nullptr; edge = edge->next) {
    const OrderedFixtures f = OrderContactFixtures(edge->contact);
    // The sensory body must be this body's own: the enemy touching someone
    // else's is not itself in contact with an enemy.
    if (f.low->GetBody() != physics->body) continue;
    if (f.lowKind == static_cast<std::uint32_t>(FixtureKind::SensoryBody) &&
        f.low->GetFilterData().categoryBits == kSensoryBodyCategory &&
        f.highKind == static_cast<std::uint32_t>(FixtureKind::Enemy) &&
        f.high->GetFilterData().categoryBits == kEnemyCategory) {
      return true;
    }
  }
  return false;
}

RagdollBounds GetRagdollBounds(EntityID entity) {
  const RagdollBounds none;
  if (gCore == nullptr || gCore->entitySystem == nullptr || !gCore->entitySystem->has(entity)) return none;
  Entity& e = gCore->entitySystem->getEntity(entity);
  if (!e.has<Physics>()) return none;
  const Physics& physics = e.get<Physics>();
  if (!physics.init || !physics.ragdollActive) return none;

  constexpr int kTorso = 2;
  constexpr int kHead = 0;
  b2AABB box = Box(INFINITY, INFINITY, -INFINITY, -INFINITY);
  for (int part : {kTorso, kHead}) {
    b2Body* body = physics.ragdoll[part].body;
    if (body == nullptr) continue;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) box.Combine(f->GetAABB(0));
  }
  const double minX = box.lowerBound.x, minY = box.lowerBound.y, maxX = box.upperBound.x, maxY = box.upperBound.y;
  const double w = maxX - minX;
  const double h = maxY - minY;
  // No fixtures leaves the box inverted (or infinite).
  if (!(w >= 0.0) || !(h >= 0.0) || !std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) ||
      !std::isfinite(maxY)) {
    return none;
  }
  return {(minX + maxX) / 2.0, (minY + maxY) / 2.0, w / 2.0 * kRagdollGrowth, h / 2.0 * kRagdollGrowth};
}

}  // namespace tq
