// The physics system as the region scene runs it: bodies made by the step
// from the components, block collision built from the world, and results
// read back from the system's event stream.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <box2d/b2_body.h>
#include <json/json.h>

#include "physics/support/physics_world.h"
#include "support/capture_logger.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/system/events/eventtype.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

constexpr double kFrame = 1.0 / 30.0;

template <class Record>
std::vector<Record> Posted(PhysicsSystem& system) {
  return PostedEvents<Record>(system);
}

// ---- a generated region ----

// A headless core over the built default package with a region generated
// into the test's world, as the region loader does.
class GeneratedRegionTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) {
      GTEST_SKIP() << "no default package at " << VELMORA_DEFAULT_PACKAGE << " (build velmora_package)";
    }
    ASSERT_TRUE(gCore->resourcesLoaded.load());
  }

  void TearDown() override {
    if (gCore != nullptr && mInstalled) {
      if (gCore->physicsSystem != nullptr) gCore->physicsSystem->clearFrameState();
      gCore->world = mSavedWorld;
    }
    PhysicsWorldTest::TearDown();
    if (mOwnsChunks) FreeWorldChunks();
  }

  // Generates the region on a thread of its own into `world` and hands the
  // world to the core and the physics system.
  void generate(RegionType type, const std::string& record, std::uint32_t seed) {
    Dictionary spec;
    ASSERT_TRUE(JsonTools::Load(&spec, (std::string(VELMORA_SOURCE_DIR) + "/tests/generator/regions/" + record +
                                        ".json").c_str()));
    mRegion.readSpec(spec);
    mRegion.type = type;
    mRegion.seed = seed;
    WorldGeneratorPtr front = CreateWorldGenerator(mRegion);
    ASSERT_NE(front, nullptr);

    mOwnsChunks = gWorldChunks[1 * WorldHeight + 1] == nullptr;
    if (mOwnsChunks) AllocateWorldChunks();
    world = std::make_unique<World>(WorldWidth, WorldHeight);
    FluidManager fluid;
    FireManager fire;
    bool generated = false;
    std::exception_ptr failure;
    {
      LogCapture quiet;
      std::thread worker([&] {
        try {
          generated = front->generate(world.get(), &fluid, &fire, false);
        } catch (...) {
          failure = std::current_exception();
        }
      });
      worker.join();
    }
    if (failure) std::rethrow_exception(failure);
    ASSERT_TRUE(generated);
    world->region = nullptr;  // the record is the test's

    mSavedWorld = gCore->world;
    gCore->world = world.get();
    mInstalled = true;
    physics().resetWorld();
  }

  // The top of the highest cell with collision in the column (scanning down
  // from the top of the bounds), or -1.
  int surfaceTop(int x, CollisionType* collision, bool* full) const {
    const sf::IntRect& b = world->bounds;
    for (int y = b.top - 1; y >= b.top - b.height; --y) {
      const Block block = world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      const BlockInfo& info = GetBlockInfo(block.type, true);
      if (block.type == 0 || info.collision == COLLISION_TYPE_NONE) continue;
      *collision = info.collision;
      *full = info.isFullGeometry();
      return y + 1;
    }
    return -1;
  }

  Region mRegion;
  World* mSavedWorld = nullptr;
  bool mOwnsChunks = false;
  bool mInstalled = false;
};

// Loose objects dropped over flat stretches of a generated beach fall through
// the air (and the sea, which the step leaves to the fluids) and rest on the
// ground they fell on.
TEST_F(GeneratedRegionTest, DroppedBoxesComeToRestOnTheSurface) {
  generate(RegionType::Beach, "beach", 977u);
  const sf::IntRect& b = world->bounds;
  ASSERT_GT(b.width, 16);

  // Columns whose surface is a full solid cell level with both neighbours,
  // with room above to drop from.
  struct Drop {
    int x;
    int top;
    EntityID id;
  };
  std::vector<Drop> drops;
  for (int x = b.left + 8; x < b.left + b.width - 8 && drops.size() < 6; ++x) {
    CollisionType collision = COLLISION_TYPE_NONE;
    bool full = false;
    const int top = surfaceTop(x, &collision, &full);
    if (top < 0 || collision != COLLISION_TYPE_FULL || !full || top + 8 >= b.top) continue;
    bool level = true;
    for (int dx : {-1, 1}) {
      CollisionType c = COLLISION_TYPE_NONE;
      bool f = false;
      level = level && surfaceTop(x + dx, &c, &f) == top && c == COLLISION_TYPE_FULL && f;
    }
    if (!level) continue;
    if (!drops.empty() && x - drops.back().x < 12) continue;
    drops.push_back({x, top, InvalidID});
  }
  ASSERT_GE(drops.size(), 3u) << "the beach has too few flat stretches";

  for (Drop& drop : drops) {
    Entity& box = makeEntity("crate", {drop.x + 0.5, drop.top + 6.0});
    Physics component;
    component.kind = PHYSICS_KIND_OBJECT;
    box.add(component);
    drop.id = box.id;
  }
  for (int i = 0; i < 150; ++i) frame(kFrame);

  for (const Drop& drop : drops) {
    SCOPED_TRACE("column " + std::to_string(drop.x));
    Entity& box = entities().getEntity(drop.id);
    const Physics& pd = box.get<Physics>();
    ASSERT_NE(pd.body, nullptr) << "the step made the body";
    EXPECT_LT(pd.body->GetLinearVelocity().Length(), 0.01f);
    EXPECT_NEAR(pd.body->GetPosition().y, drop.top, 0.05);
    EXPECT_NEAR(pd.body->GetPosition().x, drop.x + 0.5, 0.05);
    EXPECT_NEAR(box.position.y, drop.top, 0.05) << "the entity follows its body";
  }
}

// The step-up moves its humanoid through SetPosition and SetVelocity events;
// the region scene's pump hands them to SetEntityPosition and
// SetEntityVelocity, and so does this.
void RouteMoveEvents(PhysicsSystem& system) {
  VisitPostedEvents(system, [](int kind, int, const void* record) {
    if (kind == EV_SET_POSITION) {
      const auto& move = *static_cast<const EvSetPosition*>(record);
      SetEntityPosition(move.entity, move.x, move.y, move.instant);
    } else if (kind == EV_SET_VELOCITY) {
      const auto& move = *static_cast<const EvSetVelocity*>(record);
      SetEntityVelocity(move.entity, move.vx, move.vy);
    }
  });
}

// A humanoid mob walks right along a generated beach, steps up onto a
// one-block ledge, jumps there and lands; the same inputs over the same
// region give the same path. The ledge is carved: a flat stretch of the
// generated surface is found and its right half raised by one cell of the
// surface's own block.
TEST_F(GeneratedRegionTest, AHumanoidWalksStepsUpJumpsAndLandsTheSameWayTwice) {
  // Its Humanoids have no body to build: the humanoid controller stays out.
  WithoutSystem noHumanoidController(gCore->humanoidController);

  generate(RegionType::Beach, "beach", 977u);
  const sf::IntRect& b = world->bounds;
  int x0 = -1;
  int top = -1;
  for (int x = b.left + 8; x < b.left + b.width - 20 && x0 < 0; ++x) {
    CollisionType collision = COLLISION_TYPE_NONE;
    bool full = false;
    const int t = surfaceTop(x, &collision, &full);
    if (t < 0 || t + 8 >= b.top) continue;
    bool flat = true;
    for (int dx = 0; dx < 12 && flat; ++dx) {
      CollisionType c = COLLISION_TYPE_NONE;
      bool f = false;
      flat = surfaceTop(x + dx, &c, &f) == t && c == COLLISION_TYPE_FULL && f;
    }
    if (flat) {
      x0 = x;
      top = t;
    }
  }
  ASSERT_GE(x0, 0) << "the beach has no flat stretch of 12 columns";
  const int ledge = x0 + 6;  // first raised column
  for (int x = ledge; x < x0 + 12; ++x) {
    world->setBlock(x, top, world->getBlock(x, top - 1));
  }

  struct Path {
    std::vector<sf::Vector2<double>> points;
    bool steppedUp = false;
    double highest = 0.0;
    double finalFeet = 0.0;
    bool finalGround = false;
  };
  auto run = [&]() {
    physics().resetWorld();
    Entity& e = makeEntity("mob", {x0 + 2.5, top + 0.2});
    e.add(Humanoid());
    e.add(Mob(1));
    Physics component;
    component.kind = PHYSICS_KIND_HUMANOID;
    component.size = {0.8f, 1.8f};
    e.add(component);
    const EntityID id = e.id;
    Path path;
    auto frameAndRoute = [&](bool right, bool jump) {
      SetEntityMoveInput(id, false, right, 1.0);
      SetEntityJumpInput(id, jump, 1.0f);
      const double before = entities().getEntity(id).position.y;
      frame(kFrame);
      RouteMoveEvents(physics());
      const sf::Vector2<double> now = entities().getEntity(id).position;
      if (now.y > before + 0.5 && !jump) path.steppedUp = true;
      path.points.push_back(now);
    };
    for (int i = 0; i < 20; ++i) frameAndRoute(false, false);
    for (int i = 0; i < 150 && entities().getEntity(id).position.x < ledge + 2.0; ++i) frameAndRoute(true, false);
    for (int i = 0; i < 15; ++i) frameAndRoute(false, false);
    const double standing = entities().getEntity(id).position.y;
    path.highest = standing;
    for (int i = 0; i < 10; ++i) {
      frameAndRoute(false, true);
      path.highest = std::max(path.highest, entities().getEntity(id).position.y);
    }
    for (int i = 0; i < 60; ++i) {
      frameAndRoute(false, false);
      path.highest = std::max(path.highest, entities().getEntity(id).position.y);
    }
    path.finalFeet = entities().getEntity(id).position.y;
    path.finalGround = entities().getEntity(id).get<Physics>().onGround;
    entities().removeEntity(id, 0);
    frame(kFrame);
    return path;
  };

  const Path first = run();
  EXPECT_TRUE(first.steppedUp) << "the step-up moved the humanoid up a cell at once";
  EXPECT_GE(first.points[20 + 1].x, x0 + 2.5) << "it walks right";
  EXPECT_GT(first.highest, top + 1.0 + 1.5) << "the jump rises well above the ledge";
  EXPECT_NEAR(first.finalFeet, top + 1.0, 0.05) << "it lands back on the ledge";
  EXPECT_TRUE(first.finalGround);

  const Path second = run();
  ASSERT_EQ(second.points.size(), first.points.size());
  for (std::size_t i = 0; i < first.points.size(); ++i) {
    ASSERT_EQ(second.points[i], first.points[i]) << "frame " << i;
  }
}

// ---- hand-built worlds ----

// A stone floor with a one-way plank platform over part of it.
class PhysicsIntegrationTest : public PhysicsWorldTest {
 protected:
  static constexpr int kFloorTop = 300;     // the floor's cells end here
  static constexpr int kPlatformTop = 304;  // the plank row's top

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    blocks.simple("plank", R"("collision": "COLLISION_TYPE_PLATFORM")");
    blocks.fg("plank");
    installWorld();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    for (int x = 270; x < 340; ++x) {
      for (int y = 290; y < kFloorTop; ++y) setCell(x, y, blocks.id("stone"));
    }
    for (int x = 290; x < 300; ++x) setCell(x, kPlatformTop - 1, blocks.id("plank"));
  }

  // A humanoid of player size with its feet at the position.
  EntityID humanoid(double x, double feetY) {
    Entity& e = makeEntity("walker", {x, feetY});
    e.add(Humanoid());
    Physics component;
    component.kind = PHYSICS_KIND_HUMANOID;
    component.size = {0.8f, 1.8f};
    e.add(component);
    return e.id;
  }
  Physics& physicsOf(EntityID id) { return entities().getEntity(id).get<Physics>(); }
  double feet(EntityID id) { return entities().getEntity(id).position.y; }

  // Runs frames, collecting the landings of the entity.
  int framesCountingLandings(int count, EntityID id) {
    int landings = 0;
    for (int i = 0; i < count; ++i) {
      frame(kFrame);
      for (const EvEntityLanded& e : Posted<EvEntityLanded>(physics())) landings += e.entity == id ? 1 : 0;
    }
    return landings;
  }
};

TEST_F(PhysicsIntegrationTest, OneWayPlatformsCatchFallersAndLetJumpersThrough) {
  // Its Humanoids have no body to build: the humanoid controller stays out.
  WithoutSystem noHumanoidController(gCore->humanoidController);

  // Falling onto the plank from above: it lands there, once.
  const EntityID faller = humanoid(292.5, kPlatformTop + 4.0);
  EXPECT_EQ(framesCountingLandings(60, faller), 1);
  EXPECT_NEAR(feet(faller), kPlatformTop, 0.05);
  EXPECT_TRUE(physicsOf(faller).onGround);

  // Standing on the floor under the plank, then jumping: it rises through the
  // plank and comes down on top of it.
  const EntityID jumper = humanoid(297.5, kFloorTop + 0.5);
  EXPECT_EQ(framesCountingLandings(30, jumper), 1) << "it lands on the floor first";
  ASSERT_NEAR(feet(jumper), kFloorTop, 0.05);
  SetEntityVelocity(jumper, 0.0, 32.0);
  double highest = feet(jumper);
  int apexFrame = -1;
  int lastLanding = -1;
  for (int i = 0; i < 60; ++i) {
    frame(kFrame);
    if (feet(jumper) > highest) {
      highest = feet(jumper);
      apexFrame = i;
    }
    for (const EvEntityLanded& e : Posted<EvEntityLanded>(physics())) {
      if (e.entity == jumper) lastLanding = i;
    }
  }
  EXPECT_GT(highest, kPlatformTop + 0.5) << "the plank did not stop it from below";
  EXPECT_GT(lastLanding, apexFrame) << "it lands on the way down";
  EXPECT_NEAR(feet(jumper), kPlatformTop, 0.05) << "it comes down on the plank";
  EXPECT_TRUE(physicsOf(jumper).onGround);
}

TEST_F(PhysicsIntegrationTest, ASensorReportsAHumanoidWalkingInAndOut) {
  // Its Humanoids have no body to build: the humanoid controller stays out.
  WithoutSystem noHumanoidController(gCore->humanoidController);

  Entity& plate = makeEntity("plate", {320.0, kFloorTop + 1.0});
  Physics sensor;
  sensor.kind = PHYSICS_KIND_SENSOR;
  sensor.sensorRadius = 1.0f;
  sensor.sensorOwner = plate.id;
  plate.add(sensor);
  const EntityID plateId = plate.id;

  const EntityID walker = humanoid(316.5, kFloorTop);
  framesCountingLandings(15, walker);
  ASSERT_NEAR(feet(walker), kFloorTop, 0.05);

  std::vector<EvSensorTriggered> reports;
  for (int i = 0; i < 300 && entities().getEntity(walker).position.x < 324.0; ++i) {
    // At half speed: ground friction leaves about 2 cells a second.
    SetEntityMoveInput(walker, false, true, 0.5);
    frame(kFrame);
    for (const EvSensorTriggered& e : Posted<EvSensorTriggered>(physics())) {
      reports.push_back(e);
      // In while still short of the plate's centre, out once past it.
      const double x = entities().getEntity(walker).position.x;
      if (e.entered) {
        EXPECT_LT(x, 320.0);
      } else {
        EXPECT_GT(x, 320.0);
      }
    }
  }
  ASSERT_GE(entities().getEntity(walker).position.x, 324.0) << "the walker got past the plate";
  // One report per hit box fixture crossing the edge (hit box, wide hit box,
  // shield box): the walker fills a slot each way in and frees them all on
  // the first way out.
  struct Expected {
    bool entered;
    int numTriggers;
  };
  const Expected expected[] = {{true, 1}, {true, 2}, {true, 3}, {false, 0}, {false, 0}, {false, 0}};
  ASSERT_EQ(reports.size(), std::size(expected));
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].entered, expected[i].entered) << i;
    EXPECT_EQ(reports[i].numTriggers, expected[i].numTriggers) << i;
  }
  for (const EvSensorTriggered& e : reports) {
    EXPECT_EQ(e.sensor, plateId);
    EXPECT_EQ(e.trigger, walker);
  }
}

}  // namespace
}  // namespace tq::test
