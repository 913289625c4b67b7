#include "tq/controllers/projectilelaunchsim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <numbers>

#include "tq/common/random/crandom.h"
#include "tq/common/strongalias.h"
#include "tq/game/items/projectiles.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/world.h"

namespace tq {

namespace {

struct SpeedAngles {
  int speed;
  std::initializer_list<int> ks;
};

// The sampled (speed, k) pairs; k runs from 6 (33.75 degrees, to the right)
// over 16 (straight up) to 26 (146.25 degrees, to the left).
const std::array<SpeedAngles, 7> kSampledLaunches = {{
    {8, {6, 7, 8, 10, 11, 13, 15, 16, 18, 19, 20, 22, 25, 26}},
    {16, {6, 7, 10, 13, 16, 18, 21, 22, 23, 24, 25, 26}},
    {24, {6, 7, 8, 9, 10, 14, 15, 17, 24, 26}},
    {32, {7, 8, 9, 11, 12, 13, 15, 16, 17, 18, 21, 22, 23, 25, 26}},
    {40, {7, 9, 10, 11, 12, 16, 17, 18, 19, 21, 22, 24, 25, 26}},
    {48, {8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25}},
    {56, {6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 18, 19, 20, 23, 25, 26}},
}};

// Far from the world's edges: the highest flight rises about 16 blocks, the
// widest goes about 40 to either side.
const sf::Vector2<double> kLaunchPoint{384.0, 384.0};

// A component as the table writes it. A cosine or sine of zero comes out of
// the library as a tiny rounding residue, which is zero.
double SixDigits(double value) {
  if (std::abs(value) < 1e-9) return 0.0;
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return std::strtod(text, nullptr);
}

// An empty world in the core for the flights; the core's own world and the
// physics over it come back at the end.
class ScopedEmptyWorld {
 public:
  ScopedEmptyWorld() : mOwnsChunks(gWorldChunks[1 * WorldHeight + 1] == nullptr), mSaved(gCore->world) {
    if (mOwnsChunks) AllocateWorldChunks();
    mWorld = std::make_unique<World>(WorldWidth, WorldHeight);
    mWorld->clearChunk(1, 1);
    gCore->world = mWorld.get();
  }
  ~ScopedEmptyWorld() {
    gCore->world = mSaved;
    gCore->physicsSystem->resetWorld();
    mWorld.reset();
    if (mOwnsChunks) FreeWorldChunks();
  }
  ScopedEmptyWorld(const ScopedEmptyWorld&) = delete;
  ScopedEmptyWorld& operator=(const ScopedEmptyWorld&) = delete;

 private:
  bool mOwnsChunks;
  World* mSaved;
  std::unique_ptr<World> mWorld;
};

// Puts the cosmetic sequence back: the goop's look draws from it.
class ScopedCRandState {
 public:
  ScopedCRandState() : mState(CRandState()) {}
  ~ScopedCRandState() { SetCRandState(mState); }
  ScopedCRandState(const ScopedCRandState&) = delete;
  ScopedCRandState& operator=(const ScopedCRandState&) = delete;

 private:
  std::uint32_t mState;
};

// One flight in a fresh physics world; false when no projectile was made.
bool Fly(const LaunchVelocity& launch, std::vector<LaunchRecord>& out) {
  PhysicsSystem& physics = *gCore->physicsSystem;
  EntitySystem& entities = *gCore->entitySystem;
  physics.resetWorld();
  EntityID id = InvalidID;
  CreateGoopProjectile(id, InvalidID, kLaunchPoint, static_cast<float>(launch.velocity.x),
                       static_cast<float>(launch.velocity.y));
  if (id == InvalidID) return false;
  // A frame of exactly one fixed step: the first one also makes the body.
  for (int step = 0; step < kMaxLaunchSteps; ++step) {
    for (int phase = 0; phase < 3; ++phase) physics.update(phase, PhysicsSystem::kFixedStep);
    const sf::Vector2<double> offset = GetEntityBodyPosition(id) - kLaunchPoint;
    const auto dx = static_cast<std::int32_t>(std::trunc(offset.x));
    const auto dy = static_cast<std::int32_t>(std::trunc(offset.y));
    if (dy < -kLaunchTableDepth) break;
    out.push_back({dx, dy, launch.velocity.x, launch.velocity.y});
  }
  entities.removeEntity(id, 0);
  entities.update();
  return true;
}

}  // namespace

std::vector<LaunchVelocity> LaunchTableVelocities() {
  std::vector<LaunchVelocity> set;
  for (const SpeedAngles& row : kSampledLaunches) {
    for (const int k : row.ks) {
      const double angle = k * std::numbers::pi / 32.0;
      set.push_back({row.speed, k, {SixDigits(row.speed * std::cos(angle)), SixDigits(row.speed * std::sin(angle))}});
    }
  }
  return set;
}

std::vector<LaunchRecord> SimulateLaunchTable() {
  std::vector<LaunchRecord> records;
  if (gCore == nullptr || gCore->entitySystem == nullptr || gCore->physicsSystem == nullptr) return records;
  const ScopedCRandState randState;
  const ScopedEmptyWorld empty;
  for (const LaunchVelocity& launch : LaunchTableVelocities()) {
    if (!Fly(launch, records)) return {};
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const LaunchRecord& a, const LaunchRecord& b) { return a.dx < b.dx; });
  return records;
}

}  // namespace tq
