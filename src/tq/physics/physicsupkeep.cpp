// Services around a body's life: finite-only moves, checked destruction, the
// pickup sensor scan, free spots for stuck entities, and where a body is.

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_common.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {
namespace {

// Mask bit of the body sensors that may pick items up.
constexpr std::uint16_t kPickupCapableMask = 0x0008;

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

bool FreeForStanding(const BlockInfo& info) {
  return info.id == 0 || info.collision == COLLISION_TYPE_PLATFORM || info.collision == COLLISION_TYPE_STACKABLE ||
         info.collision == COLLISION_TYPE_LADDER;
}

bool InRect(const CellRect& r, int x, int y) {
  return x >= r.x && x <= r.x + r.width && y >= r.y - r.height && y <= r.y;
}

bool AreaFree(const World& world, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return true;
  const int left = x - w / 2;
  for (int cx = left; cx < left + w; ++cx) {
    for (int cy = y; cy < y + h; ++cy) {
      if (cx < 0 || cy < 0) return false;
      const Block block = world.getBlock(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
      if (!FreeForStanding(GetBlockInfo(block.type, true))) return false;
    }
  }
  return true;
}

}  // namespace

void SetBodyPosition(b2Body* body, double x, double y) {
  if (body == nullptr || !Finite(x, y)) return;
  body->SetTransform(b2Vec2(static_cast<float>(x), static_cast<float>(y)), 0.0f);
}

void SetBodyVelocity(b2Body* body, double vx, double vy) {
  if (body == nullptr || !Finite(vx, vy) || body->GetType() == b2_staticBody) return;
  // Box2D wakes the body for a velocity other than zero.
  body->SetLinearVelocity(b2Vec2(static_cast<float>(vx), static_cast<float>(vy)));
}

void ApplyImpulseToCenter(b2Body* body, double ix, double iy) {
  if (body == nullptr || !Finite(ix, iy) || body->GetType() != b2_dynamicBody) return;
  body->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)), true);
}

void ApplyForceToCenter(b2Body* body, double fx, double fy) {
  if (body == nullptr || !Finite(fx, fy) || body->GetType() != b2_dynamicBody) return;
  body->ApplyForceToCenter(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)), true);
}

void ApplyFluidDrag(b2Body* body, double coefficient) {
  if (body == nullptr) return;
  const b2Vec2 v = body->GetLinearVelocity();
  const double speed = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y);
  if (!(speed > 0.0)) return;
  const double magnitude = coefficient * speed * speed * body->GetMass();
  ApplyForceToCenter(body, -v.x / speed * magnitude, -v.y / speed * magnitude);
}

void ApplyFluidLift(b2Body* body) {
  if (body == nullptr) return;
  ApplyForceToCenter(body, 0.0, 44.0 * body->GetMass());
}

void PhysicsSystem::destroyBody(b2Body* body) {
  if (body == nullptr) {
    TQ_LOG(FATAL) << "Check failed: (body): Trying to destroy null body!";
    return;
  }
  b2World* world = body->GetWorld();
  if (IsWorldLocked(world)) {
    TQ_LOG(FATAL) << "Check failed: (!world->IsLocked()): Trying to destroy body during world step!";
    return;
  }
  world->DestroyBody(body);
}

void DestroyFixture(b2Body* body, b2Fixture* fixture) {
  if (body == nullptr) {
    TQ_LOG(FATAL) << "Check failed: (body): Trying to destroy fixture on null body!";
    return;
  }
  if (fixture == nullptr) {
    TQ_LOG(FATAL) << "Check failed: (fixture): Trying to destroy null fixture on body!";
    return;
  }
  if (IsWorldLocked(body->GetWorld())) {
    TQ_LOG(FATAL) << "Check failed: (!world->IsLocked()): Trying to destroy fixture during world step!";
    return;
  }
  body->DestroyFixture(fixture);
}

void PhysicsSystem::collectPickupSensorOverlaps(Entity& item, Physics& physics) {
  b2Body* itemBody = physics.body;
  if (itemBody == nullptr) return;
  b2Fixture* pickup = nullptr;
  for (b2Fixture* f = itemBody->GetFixtureList(); f != nullptr && pickup == nullptr; f = f->GetNext()) {
    if (FixtureKindOf(f) == FixtureKind::PickupSensor) pickup = f;
  }
  if (pickup == nullptr) return;

  for (b2Body* body = itemBody->GetWorld()->GetBodyList(); body != nullptr; body = body->GetNext()) {
    const EntityID other = BodyEntity(body);
    if (body == itemBody || other == InvalidID) continue;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      if (!IsSensorKind(FixtureKindValue(f)) || (f->GetFilterData().maskBits & kPickupCapableMask) == 0) continue;
      if (!b2TestOverlap(f->GetShape(), 0, pickup->GetShape(), 0, body->GetTransform(), itemBody->GetTransform())) {
        continue;
      }
      mPendingPickups.push_back({other, item.id});
      break;
    }
  }
}

FreeSpot FindFreeSpot(const CellRect& search, const CellRect& exclusion, int width, int height) {
  FreeSpot spot;
  const int ox = search.width > 0 ? CRand() % (search.width + 1) : 0;
  const int oy = search.height > 0 ? CRand() % (search.height + 1) : 0;
  const World* world = gCore != nullptr ? gCore->world : nullptr;
  if (world == nullptr) return spot;
  const sf::IntRect& bounds = world->bounds;

  for (int i = 0; i <= search.width; ++i) {
    for (int j = 0; j <= search.height; ++j) {
      const int x = search.x + (ox + i) % (search.width + 1);
      const int y = search.y - (oy + j) % (search.height + 1);
      spot.x = x;
      spot.y = y;
      if (exclusion.width != 0 && InRect(exclusion, x, y)) continue;
      if (x < bounds.left || x >= bounds.left + bounds.width) continue;
      if (y <= bounds.top - bounds.height || y > bounds.top) continue;
      if (y - 1 < 0) continue;
      const Block below = world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y - 1));
      if (GetBlockInfo(below.type, true).collision == COLLISION_TYPE_NONE) continue;
      if (!AreaFree(*world, x, y, width, height)) continue;
      spot.found = true;
      return spot;
    }
  }
  return spot;
}

sf::Vector2<double> GetBodyPosition(Entity& entity, Physics& physics) {
  // An entity queued for removal still exists and keeps its body until then.
  const bool live = entity.id != InvalidID && gCore != nullptr && gCore->entitySystem != nullptr &&
                    gCore->entitySystem->getEntity(entity.id).id == entity.id;
  if (!live || physics.id == InvalidComponentID || !physics.enabled || !physics.init || physics.body == nullptr) {
    return {0.0, 0.0};
  }
  const b2Vec2 centre = physics.body->GetWorldCenter();
  return {centre.x, centre.y};
}

sf::Vector2<double> GetEntityBodyPosition(EntityID id) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return {0.0, 0.0};
  Entity& entity = gCore->entitySystem->getEntity(id);
  return GetBodyPosition(entity, entity.get<Physics>());
}

sf::Vector2<double> GetBodyOrEntityPosition(Entity& entity) {
  return entity.has<Physics>() ? GetBodyPosition(entity, entity.get<Physics>()) : entity.position;
}

sf::Vector2f HumanoidHeartHalfSize(const sf::Vector2f& bodySize) { return {0.1f, bodySize.y / 4.0f}; }

bool HeartWouldTouchCell(const Physics& physics, int x, int y) {
  if (physics.id == InvalidComponentID || !physics.enabled || !physics.init || physics.body == nullptr ||
      physics.kind != PHYSICS_KIND_HUMANOID || physics.ragdollActive) {
    return false;
  }
  const b2Body& body = *physics.body;
  const b2Vec2 centre = body.GetPosition();
  // A placed block is written, and becomes solid, with the next frame's
  // events, after the body has taken that frame's steps: the heart is taken
  // over the whole way the body goes in them, falling as it does.
  const double t = PhysicsSystem::kMaxStepsPerFrame * PhysicsSystem::kFixedStep;
  const b2Vec2 v = body.GetLinearVelocity();
  const b2World* world = body.GetWorld();
  const double g = world != nullptr ? static_cast<double>(world->GetGravity().y * body.GetGravityScale()) : 0.0;
  const double dx = static_cast<double>(v.x) * t;
  const double dy = static_cast<double>(v.y) * t + 0.5 * g * t * t;
  const sf::Vector2f half = HumanoidHeartHalfSize(physics.size);
  // Both shapes carry a skin of the polygon radius, and a sensor counts as
  // touched once the skins meet.
  const double reach = 2.0 * static_cast<double>(b2_polygonRadius);
  const double left = centre.x - half.x - reach + std::min(dx, 0.0);
  const double right = centre.x + half.x + reach + std::max(dx, 0.0);
  const double bottom = centre.y - half.y - reach + std::min(dy, 0.0);
  const double top = centre.y + half.y + reach + std::max(dy, 0.0);
  return left < x + 1.0 && right > x && bottom < y + 1.0 && top > y;
}

sf::Rect<double> GetPhysicsBounds(const Physics& physics) {
  const sf::Rect<double> none(0.0, 0.0, 0.0, 0.0);
  if (physics.id == InvalidComponentID || !physics.enabled || !physics.init || physics.body == nullptr) return none;
  for (b2Fixture* f = physics.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    const FixtureKind kind = FixtureKindOf(f);
    if (kind != FixtureKind::Hitbox && kind != FixtureKind::Pickupable) continue;
    if (f == physics.wideHitboxFixture || f == physics.shieldFixture) continue;
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, b2Transform(physics.body->GetPosition(), b2Rot(0.0f)), 0);
    return {box.lowerBound.x, box.upperBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
  }
  return none;
}

}  // namespace tq
