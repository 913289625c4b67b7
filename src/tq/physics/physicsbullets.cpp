// Bullets: spawning, the sub-step that wobbles and moves each shot, and its
// hitbox, block and fluid tests. Hits become events on the physics system's
// own stream; their handlers apply the damage and block effects.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <utility>

#include <box2d/b2_collision.h>
#include <box2d/b2_world.h>

#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/physics/physicscallbacks.h"
#include "tq/physics/physicsdrawdata.h"
#include "tq/physics/physicsshapetests.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidview.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/world/block.h"
#include "tq/world/world.h"

namespace tq {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;
// A shot spawns at this share of the velocity it is given.
constexpr float kSpawnSpeedScale = 0.1f;
constexpr double kMaxTravel = 64.0;
// The most a shot moves along either axis in one sub-step.
constexpr double kMaxAxisStep = 3.0;
constexpr float kDyingSeconds = 1.0f;
constexpr float kWobbleRate = 16.0f;
constexpr float kWobbleScale = 0.2f;
// Half the side of the box that tells whether a shot starts in a hitbox.
constexpr float kInsideMargin = 0.01f;
// Cells of the fluid walk along the longer axis (3 blocks a sub-step).
constexpr int kMaxFluidCells = 4;
constexpr int kChunkCells = 256;
// Shots of this type pass through fluids.
constexpr int kFluidPiercingType = static_cast<int>(BulletType::Bullet);

double Sign(double v) { return v < 0.0 ? -1.0 : 1.0; }

// Whether a block (not air) stands at the cell; cells outside the world are
// empty.
bool BlockSetAt(const World* world, double x, double y) {
  if (world == nullptr) return false;
  if (!(x >= 0.0 && y >= 0.0 && x <= 4294967295.0 && y <= 4294967295.0)) return false;
  return world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).type != 0;
}

// Whether the world cell holds any fluid.
bool FluidAt(const FluidView& fluids, int x, int y) {
  if (x < 0 || y < 0) return false;
  return fluids.cell(x / kChunkCells, y / kChunkCells, x % kChunkCells, y % kChunkCells).amount > 0;
}

template <class Record>
void FillShot(Record& record, const PhysicsBullet& bullet) {
  record.type = static_cast<BulletType>(bullet.type);
  record.owner = bullet.owner;
  record.sourceItem = bullet.sourceItem;
  record.level = bullet.level;
  record.vx = bullet.velocity.x;
  record.vy = bullet.velocity.y;
}

// The layers of the bullets' reach and the callbacks their tests use: the
// block ray, and hitboxes (never the shooter's own) for the start test and
// the hitbox ray.
constexpr int kReachBlocks = 0;
constexpr int kReachHitboxes = 1;
// Fewer shots than this walk the tree themselves: the reach would cost more
// than the walks it saves.
constexpr int kReachShots = 8;
// How far a shot's tests can reach from where it is in the sub-steps of one
// fixed step: four moves of at most kMaxAxisStep, and some to spare.
constexpr float kReachOfShot = 4.0f * static_cast<float>(kMaxAxisStep) + 1.0f;

CollidableWorldCallback BlockRay(PhysicsSystem* system) { return CollidableWorldCallback(system); }

CollidableWorldCallback HitboxTest(PhysicsSystem* system, EntityID owner) {
  CollidableWorldCallback callback(system);
  callback.mIgnore = owner;
  callback.mCollideWorld = false;
  callback.mCollideHitboxes = true;
  return callback;
}

void SetDying(PhysicsBullet& bullet, sf::Vector2<double> at) {
  bullet.dying = true;
  bullet.dyingTime = 0.0f;
  bullet.position = at;
}

}  // namespace

void PhysicsSystem::spawnBullet(int type, EntityID owner, float level, EntityID sourceItem, double x, double y,
                                float vx, float vy, float wavyness) {
  if (mBulletCount >= kMaxBullets) return;
  // A shot with a number that is not finite would never reach its range and
  // its test box would overlap every fixture of the world: it is not fired.
  const float svx = vx * kSpawnSpeedScale;
  const float svy = vy * kSpawnSpeedScale;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(wavyness) || !std::isfinite(std::hypot(svx, svy))) return;
  Bullet& bullet = mBullets[static_cast<std::size_t>(mBulletCount++)];
  bullet = Bullet();
  bullet.type = type;
  bullet.owner = owner;
  bullet.level = level;
  bullet.sourceItem = sourceItem;
  bullet.wavyness = wavyness;
  bullet.start = bullet.position = bullet.previousPosition = {x, y};
  bullet.velocity = {svx, svy};
  bullet.baseAngle = bullet.angle = std::atan2(bullet.velocity.y, bullet.velocity.x);
  bullet.speed = std::hypot(bullet.velocity.x, bullet.velocity.y);
  bullet.phase = static_cast<float>(RandUnit());
}

void PhysicsSystem::takeBulletReach() {
  if (mBodyWorld == nullptr || mBulletCount < kReachShots) return;
  b2AABB region;
  bool any = false;
  for (int i = 0; i < mBulletCount; ++i) {
    const Bullet& bullet = mBullets[static_cast<std::size_t>(i)];
    if (bullet.dying || bullet.remove) continue;
    const b2Vec2 at(static_cast<float>(bullet.position.x), static_cast<float>(bullet.position.y));
    b2AABB box;
    box.lowerBound = at - b2Vec2(kReachOfShot, kReachOfShot);
    box.upperBound = at + b2Vec2(kReachOfShot, kReachOfShot);
    if (any) {
      region.Combine(box);
    } else {
      region = box;
      any = true;
    }
  }
  if (!any) return;
  const CollidableWorldCallback blocks = BlockRay(this);
  const CollidableWorldCallback hitboxes = HitboxTest(this, InvalidID);
  const CollidableWorldCallback* layers[] = {nullptr, nullptr};
  layers[kReachBlocks] = &blocks;
  layers[kReachHitboxes] = &hitboxes;
  mBulletReach.take(*mBodyWorld, layers, region);
}

void PhysicsSystem::updateBullets(double dt) {
  // Called on its own (not from the fixed step), the sub-step takes a reach
  // of its own.
  const bool ownReach = !mBulletReach.taken();
  if (ownReach) takeBulletReach();
  mBulletPhase = (mBulletPhase + 1) % 4;
  int index = 0;
  while (index < mBulletCount) {
    Bullet& bullet = mBullets[static_cast<std::size_t>(index)];
    if (bullet.remove) {
      bullet = mBullets[static_cast<std::size_t>(mBulletCount - 1)];
      --mBulletCount;
      continue;  // the moved record takes this index
    }
    if (bullet.dying) {
      bullet.dyingTime += static_cast<float>(dt);
      if (bullet.dyingTime > kDyingSeconds) bullet.remove = true;
    } else {
      const sf::Vector2f p0(bullet.position);
      if (moveBullet(bullet, dt)) {
        const sf::Vector2f p1(bullet.position);
        if (p0 != p1 && hitTestBullet(bullet, p0, p1) && bullet.type != kFluidPiercingType &&
            index % 4 == mBulletPhase) {
          fluidTestBullet(bullet, p0, p1);
        }
      }
    }
    ++index;
  }
  if (ownReach) mBulletReach.drop();
}

bool PhysicsSystem::moveBullet(Bullet& bullet, double dt) {
  bullet.age += static_cast<float>(dt);
  const float swing = std::sin(bullet.phase * static_cast<float>(kTwoPi) + bullet.age * kWobbleRate);
  bullet.angle = bullet.baseAngle + swing * (bullet.wavyness * kWobbleScale);
  bullet.velocity = {bullet.speed * std::cos(bullet.angle), bullet.speed * std::sin(bullet.angle)};

  double dx = bullet.velocity.x * dt;
  double dy = bullet.velocity.y * dt;
  // Fast shots are slowed to the largest step along their own direction.
  if (std::abs(dx) > std::abs(dy) && std::abs(dx) > kMaxAxisStep) {
    dy = dy / dx * kMaxAxisStep * Sign(dx);
    dx = kMaxAxisStep * Sign(dx);
  } else if (std::abs(dx) <= std::abs(dy) && dy != 0.0 && std::abs(dy) > kMaxAxisStep) {
    dx = dx / dy * kMaxAxisStep * Sign(dy);
    dy = kMaxAxisStep * Sign(dy);
  }

  bullet.distance += std::abs(dx) + std::abs(dy);
  if (!(bullet.distance <= kMaxTravel)) {
    bullet.dying = true;
    bullet.dyingTime = 0.0f;
    return false;
  }
  bullet.previousPosition = bullet.position;
  bullet.position += sf::Vector2<double>(dx, dy);
  return true;
}

bool PhysicsSystem::hitTestBullet(Bullet& bullet, const sf::Vector2f& p0, const sf::Vector2f& p1) {
  const b2Vec2 from(p0.x, p0.y);
  const b2Vec2 to(p1.x, p1.y);

  // Tests whose boxes the reach shows nothing in would walk the tree for
  // nothing and are skipped; the hitbox ray (not needed from inside one)
  // and the block ray share one walk.
  b2AABB start;
  start.lowerBound.Set(p0.x - kInsideMargin, p0.y - kInsideMargin);
  start.upperBound.Set(p0.x + kInsideMargin, p0.y + kInsideMargin);
  const b2AABB path = RaySegmentBox(from, to, 1.0f);
  b2AABB both = path;
  both.Combine(start);
  const unsigned near = mBulletReach.touching(both);
  const bool nearHitboxes = (near & (1u << kReachHitboxes)) != 0;

  CollidableWorldCallback hitboxes = HitboxTest(this, bullet.owner);
  CollidableWorldCallback inside = hitboxes;
  if (mBodyWorld != nullptr && nearHitboxes) mBodyWorld->QueryAABB(&inside, start);
  const bool startedInside = inside.mHit;
  CollidableWorldCallback blocks = BlockRay(this);
  b2RayCastCallback* rays[2];
  std::size_t rayCount = 0;
  if ((near & (1u << kReachBlocks)) != 0) rays[rayCount++] = &blocks;
  if (!startedInside && nearHitboxes) rays[rayCount++] = &hitboxes;
  CastRays(mBodyWorld.get(), std::span(rays, rayCount), from, to);
  EntityID hitEntity = InvalidID;
  if (startedInside) {
    hitEntity = inside.mHitEntity;
  } else if (hitboxes.mHit) {
    hitEntity = hitboxes.mHitEntity;
  }

  if (hitEntity != InvalidID) {
    // A shot that starts inside a hitbox hits it whatever lies ahead.
    bool worldFirst = false;
    if (!startedInside && blocks.mHit) {
      // The block comes first when it lies on the other side of the hitbox
      // point from the body centre.
      const sf::Vector2<double> b = GetEntityBodyPosition(hitEntity);
      const double ax = hitboxes.mPoint.x, ay = hitboxes.mPoint.y;
      const double cx = blocks.mPoint.x, cy = blocks.mPoint.y;
      worldFirst = (ax - b.x) * (ax - cx) + (ay - b.y) * (ay - cy) < 0.0;
    }
    if (!worldFirst) {
      sf::Vector2<double> point(p1);
      if (!startedInside) point = {hitboxes.mPoint.x, hitboxes.mPoint.y};
      bool missed = false;
      if (gCore != nullptr && gCore->graphicsSettings.betterPhysics) {
        ShapeRayResult finer = doHighPrecisionRayTest(hitEntity, p0.x, p0.y, p1.x, p1.y, 1.0f, 1.0f);
        if (!finer.tested) finer = doHitRectRayTest(hitEntity, p0.x, p0.y, p1.x, p1.y, 1.0f, 1.0f);
        missed = finer.tested && !finer.hit;
        if (finer.tested && finer.hit && (finer.x != 0.0f || finer.y != 0.0f)) point = {finer.x, finer.y};
      }
      if (missed) {
        // The shot slipped past the creature's shape; a block behind it
        // still stops it rather than letting it through.
        if (!blocks.mHit) return false;
      } else {
        EvBulletEntityCollision event;
        FillShot(event, bullet);
        event.entity = hitEntity;
        event.x = point.x;
        event.y = point.y;
        stream(event);
        SetDying(bullet, point);
        return false;
      }
    }
  }

  if (blocks.mHit) {
    const double hx = blocks.mPoint.x;
    const double hy = blocks.mPoint.y;
    double cellX = std::floor(hx);
    double cellY = std::floor(hy);
    float fx = static_cast<float>(hx - cellX);
    float fy = static_cast<float>(hy - cellY);
    // A ray that meets a block's right or top face lands on the empty cell
    // beside it: step to the neighbour the point lies towards.
    if (!BlockSetAt(mWorld, cellX, cellY)) {
      const double hitCellX = cellX, hitCellY = cellY;
      const float hitFx = fx, hitFy = fy;
      if (fx > 0.5f && fx > fy) {
        cellX += 1.0;
        fx = 0.0f;
      } else if (fx <= 0.5f && fy > fx) {
        cellX -= 1.0;
        fx = 0.99f;
      } else if (fx > 0.5f && fy > fx) {
        cellY += 1.0;
        fy = 0.0f;
      } else {
        cellY -= 1.0;
        fy = 0.99f;
      }
      // That guess misses the block under a top face hit right of the
      // cell's middle; the face's normal names the block for certain.
      if (!BlockSetAt(mWorld, cellX, cellY)) {
        const b2Vec2 n = blocks.mNormal;
        cellX = hitCellX;
        cellY = hitCellY;
        fx = hitFx;
        fy = hitFy;
        if (std::abs(n.x) >= std::abs(n.y)) {
          cellX -= Sign(n.x);
          fx = n.x > 0.0f ? 0.99f : 0.0f;
        } else {
          cellY -= Sign(n.y);
          fy = n.y > 0.0f ? 0.99f : 0.0f;
        }
      }
    }
    if (BlockSetAt(mWorld, cellX, cellY)) {
      EvBulletWorldCollision event;
      FillShot(event, bullet);
      event.x = static_cast<std::uint32_t>(cellX);
      event.y = static_cast<std::uint32_t>(cellY);
      event.dx = fx;
      event.dy = fy;
      stream(event);
    }
    SetDying(bullet, {hx, hy});
  }
  return true;
}

void PhysicsSystem::fluidTestBullet(Bullet& bullet, const sf::Vector2f& p0, const sf::Vector2f& p1) {
  std::optional<FluidManagerView> coreFluids;
  const FluidView* fluids = mBulletFluids;
  if (fluids == nullptr) {
    if (gCore == nullptr || gCore->fluidManager == nullptr) return;
    fluids = &coreFluids.emplace(*gCore->fluidManager);
  }
  // Cells far outside the world (or positions not finite) hold no fluid.
  constexpr float kLimit = 1.0e9f;
  for (const sf::Vector2f& p : {p0, p1}) {
    if (!(std::abs(p.x) < kLimit && std::abs(p.y) < kLimit)) return;
  }

  // A line walk over whole cells from the truncated start along the longer
  // axis.
  int x0 = static_cast<int>(p0.x), y0 = static_cast<int>(p0.y);
  int x1 = static_cast<int>(p1.x), y1 = static_cast<int>(p1.y);
  const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
  if (steep) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  const int run = std::abs(x1 - x0);
  const int rise = std::abs(y1 - y0);
  const int xStep = x0 < x1 ? 1 : -1;
  const int yStep = y0 < y1 ? 1 : -1;
  int error = run / 2;
  int y = y0;
  for (int n = 0, x = x0; n < kMaxFluidCells; ++n, x += xStep) {
    const int cellX = steep ? y : x;
    const int cellY = steep ? x : y;
    if (FluidAt(*fluids, cellX, cellY)) {
      EvBulletFluidCollision event;
      FillShot(event, bullet);
      event.x = static_cast<std::uint32_t>(cellX);
      event.y = static_cast<std::uint32_t>(cellY);
      event.dx = 0.5f;
      event.dy = 0.5f;
      stream(event);
      SetDying(bullet, {cellX + 0.5, cellY + 0.5});
      return;
    }
    if (x == x1) return;
    error -= rise;
    if (error < 0) {
      y += yStep;
      error += run;
    }
  }
}

std::span<PhysicsBullet> GetPhysicsBullets(PhysicsSystem* physics) {
  if (physics == nullptr) return {};
  return {physics->mBullets.data(), static_cast<std::size_t>(physics->mBulletCount)};
}

}  // namespace tq
