// One fixed physics step of a busy region: 100 moving bodies of mixed kinds
// (humanoids walking and jumping under control, creatures, critters, loose
// objects) over the block collision of hilly ground, through the physics
// system (phases 0, 1 and 2 of a frame that takes exactly one step), against
// a bare Box2D step of a copy of the same bodies made in the same run. The
// bodies are kicked sideways every second so that they keep moving.
// A second run keeps a full array of 512 bullets flying. The system flies
// them as records it moves four times a step, testing each sub-step with
// rays and box queries against hitboxes and blocks. The bare side gets what
// a bare Box2D game would do for the same shots: one b2World::RayCast per
// shot per step along the motion the system's shot made in that step,
// keeping the nearest solid (not sensor) fixture. Both sides are timed with
// their bullets and compared as system / bare.
// Run with
//   build/bench/bench_physics --benchmark_filter=PhysicsStep

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "support/bench_world.h"
#include "support/default_package_core.h"
#include "support/figure.h"
#include "tq/common/random/random.h"
#include "tq/component/animal.h"
#include "tq/component/compositedriver.h"
#include "tq/component/humanoid.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockdatabase.h"

namespace {

// Targets on system step / bare step, without and with the bullets.
constexpr double kTargetRatio = 1.5;
constexpr double kBulletTargetRatio = 1.8;
constexpr int kBodies = 100;
constexpr double kStep = 1.0 / 30.0;

struct Scene {
  tq::bench::BenchWorld world;

  Scene() {
    tq::gCore->world = world.world.get();
    const std::uint16_t stone = tq::FindForegroundBlockId("STONE");
    for (int x = 256; x < 512; ++x) {
      const int ground = 320 + static_cast<int>(6.0 * std::sin(x * 0.09) + 2.0 * std::sin(x * 0.4));
      for (int y = 256; y <= ground; ++y) world.world->setBlock(x, y, tq::Block(stone));
    }
    tq::gCore->physicsSystem->resetWorld();
  }
  ~Scene() {
    tq::gCore->entitySystem->clear();
    tq::gCore->world = nullptr;
  }
};

void AddBodies(tq::Random& random) {
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  for (int i = 0; i < kBodies; ++i) {
    tq::Entity& entity = entities.createEntity();
    entity.position = {280.0 + 2.0 * i, 345.0 + random.uniformInt(0, 10)};
    tq::Physics physics;
    switch (i % 4) {
      case 0:
        physics.kind = tq::PHYSICS_KIND_HUMANOID;
        physics.size = {1.0f, 2.6f};
        break;
      case 1:
        physics.kind = tq::PHYSICS_KIND_CREATURE;
        entity.add(tq::Animal{});
        break;
      case 2:
        physics.kind = tq::PHYSICS_KIND_CRITTER;
        physics.size = {0.5f, 0.5f};
        entity.add(tq::Animal{});
        break;
      default:
        physics.kind = tq::PHYSICS_KIND_OBJECT;
        physics.size = {0.8f, 0.8f};
        break;
    }
    entity.add(physics);
    // The humanoid controller asks for a composite body and physics first;
    // it is never stepped here, so an empty body does.
    if (i % 4 == 0) {
      entity.add(tq::CompositeDriver{});
      entity.add(tq::Humanoid{});
    }
  }
}

// The humanoids under control: each walks one way for two seconds, then the
// other, and holds jump for a quarter second in every second and a half,
// staggered by its place in the list. The step clears the inputs, so they
// are given before every step.
//
// The bare copy has no controller, so its humanoids would soon stand still
// and sleep while the system's walk and jump; the comparison would then
// weigh the work of moving bodies against resting ones. So before each bare
// step its humanoids take over the velocities and gravity scales the
// system's humanoids reached in their step and move about as much. (Not the
// positions: a moved body costs the next step a broad-phase update that the
// system's bodies do not pay.)
class ControlledHumanoids {
 public:
  // Pairs each humanoid body of the system's world with its copy (the copy
  // lists its bodies in the reverse order).
  ControlledHumanoids(b2World& system, b2World& bare) {
    std::vector<b2Body*> from;
    std::vector<b2Body*> to;
    for (b2Body* b = system.GetBodyList(); b != nullptr; b = b->GetNext()) from.push_back(b);
    for (b2Body* b = bare.GetBodyList(); b != nullptr; b = b->GetNext()) to.push_back(b);
    if (from.size() != to.size()) return;
    std::reverse(to.begin(), to.end());
    for (tq::Physics* physics : tq::gCore->physicsSystem->mActive) {
      if (physics->kind != tq::PHYSICS_KIND_HUMANOID || physics->body == nullptr) continue;
      const auto at = std::find(from.begin(), from.end(), physics->body);
      if (at != from.end()) mPairs.push_back({physics, to[static_cast<std::size_t>(at - from.begin())]});
    }
  }

  void drive(std::int64_t step) const {
    std::int64_t k = 0;
    for (const Pair& pair : mPairs) {
      const std::int64_t t = step + 7 * k++;
      const bool right = (t / 60) % 2 == 0;
      const tq::EntityID id = pair.physics->getEntity().id;
      tq::SetEntityMoveInput(id, !right, right, 1.0);
      tq::SetEntityJumpInput(id, t % 45 < 8, 1.0f);
    }
  }

  void mirror() const {
    for (const Pair& pair : mPairs) {
      const b2Body* from = pair.physics->body;
      pair.copy->SetLinearVelocity(from->GetLinearVelocity());
      pair.copy->SetGravityScale(from->GetGravityScale());
      pair.copy->SetAwake(from->IsAwake());
    }
  }

  std::size_t size() const { return mPairs.size(); }

 private:
  struct Pair {
    tq::Physics* physics;
    b2Body* copy;
  };
  std::vector<Pair> mPairs;
};

// A full bullet array: the dying records are dropped and every free slot
// gets a fresh shot in a random direction somewhere over the ground, so all
// 512 records fly (and ray-test) through each step.
void KeepBulletsFull(tq::Random& random) {
  tq::PhysicsSystem& system = *tq::gCore->physicsSystem;
  for (int i = 0; i < system.mBulletCount;) {
    if (system.mBullets[i].dying) {
      system.mBullets[i] = system.mBullets[system.mBulletCount - 1];
      --system.mBulletCount;
    } else {
      ++i;
    }
  }
  constexpr double kTwoPi = 6.283185307179586;
  const float wobble[] = {0.0f, 0.25f, 1.0f};
  while (system.mBulletCount < tq::PhysicsSystem::kMaxBullets) {
    const double angle = kTwoPi * random.uniformInt(0, 359) / 360.0;
    const double speed = 300.0 + random.uniformInt(0, 300);
    system.spawnBullet(random.uniformInt(0, 9), tq::EntityID(), 0.0f, tq::EntityID(), 270.0 + random.uniformInt(0, 220),
                       325.0 + random.uniformInt(0, 45), static_cast<float>(speed * std::cos(angle)),
                       static_cast<float>(speed * std::sin(angle)), wobble[random.uniformInt(0, 2)]);
  }
}

// The bare counterpart of the system's bullets: the segment each shot moved
// along in the system's step, cast once through the bare world.
class BareBullets {
 public:
  void before(const tq::PhysicsSystem& system) {
    mFrom.clear();
    for (int i = 0; i < system.mBulletCount; ++i) mFrom.push_back(system.mBullets[static_cast<std::size_t>(i)].position);
  }
  // The records keep their places through the step: KeepBulletsFull has
  // dropped the dying ones, and a record goes a second after its shot ends.
  void after(const tq::PhysicsSystem& system) {
    mRays.clear();
    const int n = std::min(system.mBulletCount, static_cast<int>(mFrom.size()));
    for (int i = 0; i < n; ++i) {
      const sf::Vector2<double>& to = system.mBullets[static_cast<std::size_t>(i)].position;
      const b2Vec2 a(static_cast<float>(mFrom[static_cast<std::size_t>(i)].x),
                     static_cast<float>(mFrom[static_cast<std::size_t>(i)].y));
      const b2Vec2 b(static_cast<float>(to.x), static_cast<float>(to.y));
      if (b2DistanceSquared(a, b) > 0.0f) mRays.push_back({a, b});
    }
  }
  // The timed part.
  void cast(const b2World& world) {
    for (const Ray& ray : mRays) {
      NearestSolid nearest;
      world.RayCast(&nearest, ray.from, ray.to);
      mHits += nearest.fixture != nullptr ? 1 : 0;
    }
  }
  std::size_t rays() const { return mRays.size(); }
  long hits() const { return mHits; }

 private:
  class NearestSolid : public b2RayCastCallback {
   public:
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
      if (f->IsSensor()) return -1.0f;
      fixture = f;
      return fraction;
    }
    b2Fixture* fixture = nullptr;
  };
  struct Ray {
    b2Vec2 from;
    b2Vec2 to;
  };
  std::vector<sf::Vector2<double>> mFrom;
  std::vector<Ray> mRays;
  long mHits = 0;
};

// One frame that takes exactly one fixed step.
void SystemStep() {
  tq::PhysicsSystem& system = *tq::gCore->physicsSystem;
  for (int phase = 0; phase < 3; ++phase) system.update(phase, kStep + 1e-9);
}

// A copy of every body of the world (type, transform, velocity, fixtures
// with their shapes, filters and sensor flags) in a world of its own.
std::unique_ptr<b2World> CopyWorld(b2World& from) {
  auto to = std::make_unique<b2World>(from.GetGravity());
  to->SetContinuousPhysics(from.GetContinuousPhysics());
  for (b2Body* body = from.GetBodyList(); body != nullptr; body = body->GetNext()) {
    b2BodyDef def;
    def.type = body->GetType();
    def.position = body->GetPosition();
    def.angle = body->GetAngle();
    def.linearVelocity = body->GetLinearVelocity();
    def.fixedRotation = body->IsFixedRotation();
    def.gravityScale = body->GetGravityScale();
    def.enabled = body->IsEnabled();
    b2Body* copy = to->CreateBody(&def);
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      copy->CreateFixture(&fd);
    }
  }
  return to;
}

void Kick(b2World& world, tq::Random& random) {
  for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
    if (body->GetType() != b2_dynamicBody) continue;
    const float vx = static_cast<float>(random.uniformInt(-8, 8));
    body->SetLinearVelocity(b2Vec2(vx, body->GetLinearVelocity().y + 4.0f));
  }
}

int DynamicBodies(b2World& world) {
  int n = 0;
  for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
    if (body->GetType() == b2_dynamicBody) ++n;
  }
  return n;
}

// The busy region's step against the bare Box2D step; withBullets keeps a
// full bullet array flying (the bare side casts their rays).
void RunBusyRegion(benchmark::State& state, bool withBullets) {
  if (!tq::bench::CoreWithBlocks()) {
    state.SkipWithError("no default package");
    return;
  }
  Scene scene;
  tq::Random random(41);
  AddBodies(random);
  tq::PhysicsSystem& system = *tq::gCore->physicsSystem;
  // Builds the block collision and the bodies, then lets them land.
  for (int i = 0; i < 60; ++i) SystemStep();
  b2World& world = *system.bodyWorld();
  if (DynamicBodies(world) < kBodies || world.GetBodyCount() <= DynamicBodies(world)) {
    state.SkipWithError("body creation or block collision is not in this build");
    return;
  }
  std::unique_ptr<b2World> bare = CopyWorld(world);
  const ControlledHumanoids humanoids(world, *bare);
  if (humanoids.size() != kBodies / 4) {
    state.SkipWithError("the humanoids' bodies were not found in the copy");
    return;
  }
  const int velocity = system.mVelocityIterations;
  const int position = system.mPositionIterations;

  using Clock = std::chrono::steady_clock;
  double systemSeconds = 0.0;
  double bareSeconds = 0.0;
  tq::Random kicks(7);
  tq::Random bareKicks(7);
  tq::Random shots(13);
  BareBullets bareBullets;
  double bareRays = 0.0;
  std::int64_t n = 0;
  for (auto _ : state) {
    if (n % 30 == 0) {
      Kick(world, kicks);
      Kick(*bare, bareKicks);
    }
    humanoids.drive(n);
    ++n;
    if (withBullets) {
      KeepBulletsFull(shots);
      bareBullets.before(system);
    }
    const auto t0 = Clock::now();
    SystemStep();
    const auto t1 = Clock::now();
    humanoids.mirror();
    if (withBullets) bareBullets.after(system);
    bareRays += static_cast<double>(bareBullets.rays());
    const auto t2 = Clock::now();
    bare->Step(static_cast<float>(kStep), velocity, position);
    if (withBullets) bareBullets.cast(*bare);
    const auto t3 = Clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    systemSeconds += s;
    bareSeconds += std::chrono::duration<double>(t3 - t2).count();
    state.SetIterationTime(s);
  }
  const double ratio = bareSeconds > 0.0 ? systemSeconds / bareSeconds : 0.0;
  state.counters["bare_us"] = 1e6 * bareSeconds / static_cast<double>(state.iterations());
  state.counters["ratio"] = ratio;
  state.counters["bodies"] = world.GetBodyCount();
  state.counters["contacts"] = world.GetContactCount();
  state.counters["bare_contacts"] = bare->GetContactCount();
  if (withBullets) {
    state.counters["bullets"] = system.mBulletCount;
    state.counters["bare_rays"] = bareRays / static_cast<double>(state.iterations());
    state.counters["bare_ray_hits"] = static_cast<double>(bareBullets.hits());
    std::printf(
        "physics step with %d bullets: %.1f us a step; %.3f x the bare Box2D step with a ray per shot "
        "(target: <= %.1f x)\n",
        tq::PhysicsSystem::kMaxBullets, 1e6 * systemSeconds / static_cast<double>(state.iterations()), ratio,
        kBulletTargetRatio);
    tq::bench::ReportFigure(state, "512 bullets, system step / bare step with their rays", ratio,
                            {kBulletTargetRatio, "x", tq::bench::Bound::AtMost});
  } else {
    std::printf("physics step: %.3f x the bare Box2D step (target: <= %.1f x)\n", ratio, kTargetRatio);
    tq::bench::ReportFigure(state, "busy region, system step / bare step", ratio,
                            {kTargetRatio, "x", tq::bench::Bound::AtMost});
  }
}

void BM_PhysicsStepBusyRegion(benchmark::State& state) { RunBusyRegion(state, false); }
void BM_PhysicsStepBusyRegionBullets(benchmark::State& state) { RunBusyRegion(state, true); }

// One run of a fixed length, so the ratio is printed once.
BENCHMARK(BM_PhysicsStepBusyRegion)->Iterations(1500)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepBusyRegionBullets)->Iterations(1500)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
