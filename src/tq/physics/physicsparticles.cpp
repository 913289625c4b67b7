// The physics particle ring: spawners and the sub-step that moves, bounces
// and retires loose particles against the block world.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include <box2d/b2_math.h>
#include <box2d/b2_world.h>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/physics/physicscallbacks.h"
#include "tq/physics/physicsdrawdata.h"
#include "tq/physics/physicssystem.h"
#include "tq/world/block.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {
namespace {

constexpr std::size_t kSlots = PhysicsParticleRing::kSlots;
constexpr float kMaxAge = 0.5f;
constexpr float kDropGravity = 20.0f;
constexpr float kGravity = 40.0f;
// A bounce keeps this share of the speed; below kMinBounceSpeed it stops.
constexpr float kBounceKeep = 0.3f;
constexpr float kMinBounceSpeed = 7.0f;
constexpr float kMinBounceFraction = 0.1f;
constexpr double kPi = 3.14159265358979323846;

// 0.125 or 0.25 blocks.
float RandomPieceSize() { return 0.125f * static_cast<float>(1 + (CRand() & 1)); }

float Rand() { return static_cast<float>(RandUnit()); }

// Whether a particle at the position is inside a block that stops it.
bool InsideSolidBlock(const World* world, const sf::Vector2<double>& position) {
  if (world == nullptr) return false;
  const double fx = std::floor(position.x);
  const double fy = std::floor(position.y);
  // Outside the world's cells (or not finite): nothing to hit.
  if (!(fx >= 0.0 && fy >= 0.0 && fx <= 4294967295.0 && fy <= 4294967295.0)) return false;
  const Block block = world->getBlock(static_cast<std::uint32_t>(fx), static_cast<std::uint32_t>(fy));
  if (block == Block()) return false;
  return !IsPassableCollision(GetBlockInfo(block.type, true).collision);
}

}  // namespace

PhysicsSystem::Particle& PhysicsSystem::claimParticle() {
  if (mParticles.count >= kSlots) {
    mParticles.oldest = (mParticles.oldest + 1) % kSlots;
    mParticles.count = kSlots - 1;
  }
  Particle& p = mParticles.slots[(mParticles.oldest + mParticles.count) % kSlots];
  ++mParticles.count;
  p.age = 0.0f;
  p.active = true;
  return p;
}

void PhysicsSystem::addParticle(sf::Color colour, double x, double y, float vx, float vy) {
  Particle& p = claimParticle();
  p.colour = colour;
  p.width = 0.125f;
  p.height = 0.125f;
  p.position = {x, y};
  p.velocity = {vx, vy};
  p.fluidDrop = false;
  p.sticky = false;
}

void PhysicsSystem::spawnParticle(std::uint8_t fluidKind, double x, double y, float vx, float vy) {
  Particle& p = claimParticle();
  const float size = RandomPieceSize();
  p.width = size;
  p.height = size;
  p.life = static_cast<float>(1.0 / 6.0 + RandUnit() / 12.0);
  p.position = {x, y};
  p.velocity = {vx, vy};
  p.fluidDrop = true;
  p.sticky = true;
  p.fluidKind = fluidKind;
}

void PhysicsSystem::spawnBlockDebris(unsigned cellX, unsigned cellY, sf::Color colour, int density) {
  const double keep = static_cast<double>(density) * 0.0625;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const bool border = i == 0 || i == 3 || j == 0 || j == 3;
      if (border && RandUnit() > 0.3) continue;
      if (keep < RandUnit()) continue;
      Particle& p = claimParticle();
      p.colour = colour;
      const float size = RandomPieceSize();
      p.width = size;
      p.height = size;
      p.position = {static_cast<double>(cellX) + 0.125 + 0.25 * i, static_cast<double>(cellY) + 0.25 * j};
      p.velocity.x = i < 2 ? -6.0f + 3.0f * Rand() : 3.0f + 3.0f * Rand();
      p.velocity.y = j < 2 ? Rand() : 4.0f + 4.0f * Rand();
      p.fluidDrop = false;
      p.sticky = false;
    }
  }
}

void PhysicsSystem::spawnParticles(float speed, int count, sf::Color colour, bool sticky, double x, double y,
                                   float width, float height) {
  if (count > MaxNumberOfParticles) {
    TQ_LOG(G_FATAL) << "Check failed: (number <= MaxNumberOfParticles): spawnParticles given too many particles";
    return;
  }
  for (int n = 0; n < count; ++n) {
    Particle& p = claimParticle();
    p.colour = colour;
    p.width = width;
    p.height = height;
    p.sticky = sticky;
    p.fluidDrop = false;
    p.position.y = y + 0.4 * RandUnit() - 0.2;
    p.position.x = x + 0.4 * RandUnit() - 0.2;
    p.previousPosition = p.position;
    const double angle = 2.0 * kPi * RandUnit();
    const double s = (0.6 + 0.7 * RandUnit()) * static_cast<double>(speed);
    p.velocity = {static_cast<float>(std::sin(angle) * s), static_cast<float>(std::cos(angle) * s)};
  }
}

void PhysicsSystem::updateParticles(double dt) {
  const float step = static_cast<float>(dt);
  const std::size_t present = mParticles.count;
  std::size_t slot = mParticles.oldest;
  for (std::size_t n = 0; n < present; ++n, slot = (slot + 1) % kSlots) {
    Particle& p = mParticles.slots[slot];
    p.age += step;
    if (p.age > kMaxAge) {
      // Ages grow together, so the one leaving is always the oldest.
      mParticles.oldest = (mParticles.oldest + 1) % kSlots;
      --mParticles.count;
      continue;
    }
    if (p.fluidDrop && p.age > p.life) p.active = false;
    if (!p.active) continue;

    p.previousPosition = p.position;
    p.position.x += static_cast<double>(p.velocity.x) * dt;
    p.position.y += static_cast<double>(p.velocity.y) * dt;

    if (!p.fluidDrop && InsideSolidBlock(mWorld, p.position)) {
      if (p.sticky) {
        p.active = false;
        continue;
      }
      bounce(p);
      continue;  // no gravity in a colliding sub-step
    }
    p.velocity.y -= step * (p.fluidDrop ? kDropGravity : kGravity);
  }
}

void PhysicsSystem::bounce(Particle& p) {
  const b2Vec2 from(static_cast<float>(p.previousPosition.x), static_cast<float>(p.previousPosition.y));
  b2Vec2 to(static_cast<float>(p.position.x), static_cast<float>(p.position.y));
  // Box2D refuses a ray of no length: look straight down instead.
  if (from.x == to.x && from.y == to.y) to = b2Vec2(from.x, from.y - 0.5f);

  CollidableWorldCallback ray(this);
  ray.mCollideWorld = true;
  ray.mCollideHitboxes = false;
  if (mBodyWorld) mBodyWorld->RayCast(&ray, from, to);
  const float fraction = ray.mHit ? ray.mFraction : 0.0f;
  if (ray.mHit) p.position = {static_cast<double>(ray.mPoint.x), static_cast<double>(ray.mPoint.y)};

  const float v = kBounceKeep * std::hypot(p.velocity.x, p.velocity.y);
  if (fraction < kMinBounceFraction || v < kMinBounceSpeed) {
    p.position = p.previousPosition;
    p.velocity = {0.0f, 0.0f};
    return;
  }
  p.velocity = {ray.mNormal.x * v, ray.mNormal.y * v};
  p.velocity.x += v * (2.0f * Rand() - 1.0f) * 0.5f;
  p.velocity.y += v * (2.0f * Rand() - 1.0f) * 0.2f;
}

PhysicsParticleRing* GetPhysicsParticles(PhysicsSystem* physics) {
  return physics == nullptr ? nullptr : &physics->mParticles;
}

int GetPhysicsParticleCount(PhysicsSystem* physics) {
  return physics == nullptr ? 0 : static_cast<int>(physics->mParticles.count);
}

}  // namespace tq
