// Bullets: travel, clamping, wobble, the end of a shot and the events of its
// hits on hitboxes, blocks and fluids.

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "physics/support/physics_world.h"
#include "renderer/support/fakefluids.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsdrawdata.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

using Bullet = PhysicsSystem::Bullet;
constexpr double kSub = PhysicsSystem::kSubStep;
// A spawn speed that moves a shot one block per sub-step.
constexpr float kBlockPerStep = 1200.0f;
constexpr int kFire = static_cast<int>(BulletType::Fire);
constexpr int kPiercing = static_cast<int>(BulletType::Bullet);

class BulletsTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    physics().mBulletFluids = &fluids;
    gCore->graphicsSettings.betterPhysics = false;
    // Later suites read the cosmetic sequence as the earlier ones left it.
    savedRandState = CRandState();
    CSrand(11);
  }
  void TearDown() override {
    SetCRandState(savedRandState);
    PhysicsWorldTest::TearDown();
  }

  Bullet& shoot(double x, double y, float vx, float vy, int type = kFire, EntityID owner = EntityID(900),
                float wavyness = 0.0f) {
    physics().spawnBullet(type, owner, 1.5f, EntityID(901), x, y, vx, vy, wavyness);
    return physics().mBullets[static_cast<std::size_t>(physics().mBulletCount - 1)];
  }
  void substeps(int n) {
    for (int i = 0; i < n; ++i) physics().updateBullets(kSub);
  }
  void stone(int x, int y) {
    setCell(x, y, blocks.id("stone"));
    physics().buildStaticWorld();
  }
  // An entity whose body carries one hitbox of half size (hx, hy) at centre.
  Entity& target(b2Vec2 centre, float hx, float hy, std::int32_t kind = PHYSICS_KIND_CREATURE, bool frozen = false) {
    const EntityID id = makeEntity("target", {centre.x, centre.y}).id;
    Physics config;
    config.kind = kind;
    config.frozen = frozen;
    entities().getEntity(id).add(config);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = centre;
    def.gravityScale = 0.0f;
    SetBodyEntity(def, id);
    b2Body* body = physics().bodyWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.filter.categoryBits = 0x0002;
    SetFixtureKind(fd, FixtureKind::Hitbox);
    body->CreateFixture(&fd);
    Physics& p = entities().getEntity(id).get<Physics>();
    p.body = body;
    p.init = true;
    return entities().getEntity(id);
  }
  // A block-category fixture of the world with no block cell under it.
  void cellLessWall(b2Vec2 centre) {
    b2BodyDef def;
    def.position = centre;
    SetBodyEntity(def, InvalidID);
    b2Body* body = physics().bodyWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.filter.categoryBits = 0x0004;
    SetFixtureKind(fd, FixtureKind::BlockFull);
    body->CreateFixture(&fd);
  }

  FakeFluids fluids;
  std::uint32_t savedRandState = 0;
};

TEST_F(BulletsTest, ShotsFlyTheirTenthSpeedDieAfter64BlocksAndLeaveASecondLater) {
  Bullet& first = shoot(300.5, 420.5, 100.0f, 0.0f);
  shoot(300.5, 430.5, 50.0f, 0.0f);  // half as fast: outlives the first
  EXPECT_EQ(first.velocity, sf::Vector2f(10.0f, 0.0f));
  EXPECT_FLOAT_EQ(first.speed, 10.0f);
  EXPECT_FALSE(first.dying);

  substeps(1);
  EXPECT_NEAR(first.position.x, 300.5 + 10.0 / 120.0, 1e-9);
  EXPECT_EQ(first.position.y, 420.5);
  EXPECT_EQ(first.previousPosition, sf::Vector2<double>(300.5, 420.5));

  // 64 blocks at 1/12 a sub-step: dying on the step that would pass them,
  // without taking it.
  int steps = 1;
  while (!first.dying && steps < 1000) {
    substeps(1);
    ++steps;
  }
  EXPECT_GE(steps, 768);
  EXPECT_LE(steps, 770);
  EXPECT_LE(first.position.x - first.start.x, 64.0 + 1e-9);
  EXPECT_GT(first.position.x - first.start.x, 63.9);
  const sf::Vector2<double> stopped = first.position;
  ASSERT_EQ(physics().mBulletCount, 2);

  substeps(119);
  EXPECT_EQ(physics().mBulletCount, 2) << "kept for a second";
  EXPECT_EQ(first.position, stopped);
  substeps(3);
  // The slower shot took the freed slot.
  ASSERT_EQ(physics().mBulletCount, 1);
  EXPECT_EQ(physics().mBullets[0].start, sf::Vector2<double>(300.5, 430.5));
  EXPECT_FALSE(physics().mBullets[0].dying);
  EXPECT_TRUE(PostedEvents<EvBulletWorldCollision>(physics()).empty());
}

TEST_F(BulletsTest, TheFiveHundredThirteenthShotIsDroppedAndResetEmptiesTheArray) {
  for (int i = 0; i < PhysicsSystem::kMaxBullets; ++i) shoot(300.0 + i * 0.1, 420.5, 10.0f, 0.0f);
  shoot(450.0, 450.0, 10.0f, 0.0f);
  EXPECT_EQ(physics().mBulletCount, 512);
  EXPECT_DOUBLE_EQ(physics().mBullets[511].start.x, 300.0 + 511 * 0.1);
  EXPECT_EQ(GetPhysicsBullets(&physics()).size(), 512u);
  EXPECT_TRUE(GetPhysicsBullets(nullptr).empty());

  physics().resetWorld();
  EXPECT_EQ(physics().mBulletCount, 0);
  EXPECT_TRUE(GetPhysicsBullets(&physics()).empty());

  // Shots with numbers that are not finite are not fired at all.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  PhysicsSystem& system = physics();
  system.spawnBullet(kFire, InvalidID, 1.0f, InvalidID, nan, 420.5, 10.0f, 0.0f, 0.0f);
  system.spawnBullet(kFire, InvalidID, 1.0f, InvalidID, 300.0, 420.5, inf, 0.0f, 0.0f);
  system.spawnBullet(kFire, InvalidID, 1.0f, InvalidID, 300.0, 420.5, static_cast<float>(nan), 1.0f, 0.0f);
  system.spawnBullet(kFire, InvalidID, 1.0f, InvalidID, 300.0, 420.5, 10.0f, 0.0f, static_cast<float>(nan));
  EXPECT_EQ(physics().mBulletCount, 0);
}

TEST_F(BulletsTest, FastShotsMoveAtMostThreeBlocksPerAxisAlongTheirOwnDirection) {
  const sf::Vector2f velocities[] = {
      {100000.0f, 0.0f}, {0.0f, -100000.0f}, {60000.0f, 30000.0f}, {-30000.0f, 90000.0f}, {-50000.0f, -50000.0f},
  };
  for (const sf::Vector2f& v : velocities) {
    SCOPED_TRACE(testing::Message() << v.x << ", " << v.y);
    physics().mBulletCount = 0;
    Bullet& b = shoot(380.5, 420.5, v.x, v.y);
    substeps(1);
    const double dx = b.position.x - 380.5, dy = b.position.y - 420.5;
    EXPECT_NEAR(std::max(std::abs(dx), std::abs(dy)), 3.0, 1e-4);
    EXPECT_LE(std::abs(dx), 3.0 + 1e-4);
    EXPECT_LE(std::abs(dy), 3.0 + 1e-4);
    EXPECT_NEAR(std::atan2(dy, dx), std::atan2(v.y, v.x), 1e-5);
    EXPECT_NEAR(b.distance, std::abs(dx) + std::abs(dy), 1e-9);
  }
}

TEST_F(BulletsTest, WavyShotsSwingAboutTheirAimAndPlainOnesFlyStraight) {
  Bullet& straight = shoot(300.5, 420.5, 100.0f, 60.0f);
  substeps(120);
  EXPECT_NEAR((straight.position.y - 420.5) / (straight.position.x - 300.5), 0.6, 1e-6);

  // Wavyness 2: up to 0.4 radians either side, about 16 / 2pi swings a second.
  Bullet& wavy = shoot(300.5, 440.5, 100.0f, 0.0f, kFire, EntityID(900), 2.0f);
  double widest = 0.0;
  int crossings = 0;
  float last = 0.0f;
  for (int i = 0; i < 120; ++i) {
    substeps(1);
    widest = std::max(widest, std::abs(static_cast<double>(wavy.angle)));
    if (i > 0 && (wavy.angle > 0.0f) != (last > 0.0f)) ++crossings;
    last = wavy.angle;
    EXPECT_NEAR(std::hypot(wavy.velocity.x, wavy.velocity.y), 10.0, 1e-4);
  }
  EXPECT_LE(widest, 0.4 + 1e-6);
  EXPECT_GT(widest, 0.39);
  EXPECT_GE(crossings, 4);
  EXPECT_LE(crossings, 6);
}

TEST_F(BulletsTest, HitboxHitsBeatWallsBehindThemAndLoseToWallsBeforeThem) {
  // Three blocks a sub-step, so that hitbox and wall meet one segment. Each
  // case has its own row; the enemy's hitbox spans 319.5..321.5.
  struct Case {
    const char* what;
    double startX;
    int wallX;  // a stone cell in the row
    bool entityHit;
    double hitX;
  };
  const Case cases[] = {
      // Fired from inside: the enemy at once, at the end of the step, though
      // the wall is nearer.
      {"inside", 320.2, 321, true, 323.2},
      {"wall behind", 318.2, 321, true, 319.5},
      {"wall before", 317.7, 318, false, 318.0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const int row = 400 + 10 * static_cast<int>(i);
    const double y = row + 0.5;
    const EntityID enemy = target({320.5f, static_cast<float>(y)}, 1.0f, 1.0f).id;
    stone(c.wallX, row);
    Bullet& b = shoot(c.startX, y, 3.0f * kBlockPerStep, 0.0f, kFire, EntityID(900));
    substeps(1);
    EXPECT_TRUE(b.dying);
    EXPECT_NEAR(b.position.x, c.hitX, 1e-4);
    EXPECT_NEAR(b.position.y, y, 1e-4);
    // (Reading one kind of event drops the others.)
    if (c.entityHit) {
      const auto entityHits = PostedEvents<EvBulletEntityCollision>(physics());
      ASSERT_EQ(entityHits.size(), 1u);
      const EvBulletEntityCollision& e = entityHits[0];
      EXPECT_EQ(e.entity, enemy);
      EXPECT_EQ(e.type, BulletType::Fire);
      EXPECT_EQ(e.owner, EntityID(900));
      EXPECT_EQ(e.sourceItem, EntityID(901));
      EXPECT_FLOAT_EQ(e.level, 1.5f);
      EXPECT_NEAR(e.x, c.hitX, 1e-4);
      EXPECT_NEAR(e.y, y, 1e-4);
      EXPECT_FLOAT_EQ(e.vx, 360.0f);
      EXPECT_FLOAT_EQ(e.vy, 0.0f);
    } else {
      const auto worldHits = PostedEvents<EvBulletWorldCollision>(physics());
      ASSERT_EQ(worldHits.size(), 1u);
      EXPECT_EQ(worldHits[0].x, static_cast<std::uint32_t>(c.wallX));
    }
    physics().mBulletCount = 0;
  }
}

TEST_F(BulletsTest, TheOwnersHitboxesAreNeverHit) {
  const EntityID shooter = target({320.5f, 420.5f}, 1.0f, 1.0f).id;
  Bullet& fromInside = shoot(320.5, 420.5, kBlockPerStep, 0.0f, kFire, shooter);
  Bullet& through = shoot(317.5, 420.7, kBlockPerStep, 0.0f, kFire, shooter);
  substeps(6);
  EXPECT_TRUE(PostedEvents<EvBulletEntityCollision>(physics()).empty());
  EXPECT_FALSE(fromInside.dying);
  EXPECT_FALSE(through.dying);
  EXPECT_NEAR(through.position.x, 323.5, 1e-4);
}

TEST_F(BulletsTest, FinerShapeTestsMoveOrCancelAHitboxHit) {
  gCore->graphicsSettings.betterPhysics = true;
  // A frozen object whose area box is its upper half: rays through the
  // lower half miss it.
  auto object = [&](b2Vec2 centre) {
    Entity& e = target(centre, 1.0f, 1.0f, PHYSICS_KIND_OBJECT, true);
    Physics& p = e.get<Physics>();
    const float area[4] = {-1.0f, 0.0f, 1.0f, 1.0f};
    std::copy(std::begin(area), std::end(area), p.areaAABB);
    return e.id;
  };
  const EntityID upper = object({320.5f, 400.5f});
  Bullet& hits = shoot(318.7, 400.9, kBlockPerStep, 0.0f);
  substeps(1);
  auto entityHits = PostedEvents<EvBulletEntityCollision>(physics());
  ASSERT_EQ(entityHits.size(), 1u);
  EXPECT_EQ(entityHits[0].entity, upper);
  EXPECT_NEAR(entityHits[0].x, 319.5, 1e-4);
  EXPECT_TRUE(hits.dying);

  // Through the lower half: no hit, the shot flies on.
  Bullet& misses = shoot(318.7, 400.1, kBlockPerStep, 0.0f);
  substeps(1);
  EXPECT_TRUE(PostedEvents<EvBulletEntityCollision>(physics()).empty());
  EXPECT_FALSE(misses.dying);

  // A wall behind the missed hitbox still stops the shot.
  object({330.5f, 400.5f});
  stone(331, 400);
  Bullet& walled = shoot(328.7, 400.1, kBlockPerStep, 0.0f);
  substeps(3);
  const auto worldHits = PostedEvents<EvBulletWorldCollision>(physics());
  ASSERT_EQ(worldHits.size(), 1u);
  EXPECT_EQ(worldHits[0].x, 331u);
  EXPECT_TRUE(walled.dying);
  EXPECT_NEAR(walled.position.x, 331.0, 1e-4);
}

TEST_F(BulletsTest, BlockHitsNameTheBlockAndThePointInIt) {
  // One block at (340, 400) per case, moved 10 columns along for each.
  struct Case {
    const char* what;
    double x, y;
    float vx, vy;
    bool blockBeside;  // also a stone up and to the right, at (341, 401)
    int cellX, cellY;
    float dx, dy;
    double hitX, hitY;
  };
  const Case cases[] = {
      {"left face", 339.5, 400.25, kBlockPerStep, 0.0f, false, 340, 400, 0.0f, 0.25f, 340.0, 400.25},
      {"bottom face", 340.5, 399.5, 0.0f, kBlockPerStep, false, 340, 400, 0.5f, 0.0f, 340.5, 400.0},
      // Right and top faces lie in the empty cell beside the block.
      {"right face", 341.5, 400.75, -kBlockPerStep, 0.0f, false, 340, 400, 0.99f, 0.75f, 341.0, 400.75},
      {"top face, left half", 340.25, 401.5, 0.0f, -kBlockPerStep, false, 340, 400, 0.25f, 0.99f, 340.25, 401.0},
      {"top face, right half", 340.75, 401.5, 0.0f, -kBlockPerStep, false, 340, 400, 0.75f, 0.99f, 340.75, 401.0},
      // The step to the right names the block there when it holds one.
      {"top face beside a block", 340.75, 401.5, 0.0f, -kBlockPerStep, true, 341, 401, 0.0f, 0.0f, 340.75, 401.0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const int shift = 10 * static_cast<int>(i);
    setCell(340 + shift, 400, blocks.id("stone"));
    if (c.blockBeside) setCell(341 + shift, 401, blocks.id("stone"));
    physics().buildStaticWorld();
    physics().mBulletCount = 0;
    Bullet& b = shoot(c.x + shift, c.y, c.vx, c.vy, kFire, EntityID(900));
    substeps(1);
    const auto hits = PostedEvents<EvBulletWorldCollision>(physics());
    EXPECT_TRUE(b.dying);
    EXPECT_NEAR(b.position.x, c.hitX + shift, 1e-4);
    EXPECT_NEAR(b.position.y, c.hitY, 1e-4);
    ASSERT_EQ(hits.size(), 1u);
    const EvBulletWorldCollision& e = hits[0];
    EXPECT_EQ(e.x, static_cast<std::uint32_t>(c.cellX + shift));
    EXPECT_EQ(e.y, static_cast<std::uint32_t>(c.cellY));
    EXPECT_NEAR(e.dx, c.dx, 1e-4);
    EXPECT_NEAR(e.dy, c.dy, 1e-4);
    EXPECT_EQ(e.type, BulletType::Fire);
    EXPECT_EQ(e.owner, EntityID(900));
    EXPECT_EQ(e.sourceItem, EntityID(901));
    EXPECT_FLOAT_EQ(e.level, 1.5f);
    EXPECT_NEAR(e.vx, c.vx * 0.1f, 1e-4);
    EXPECT_NEAR(e.vy, c.vy * 0.1f, 1e-4);
  }

  // A block fixture with no block in its cells ends the shot quietly.
  physics().mBulletCount = 0;
  cellLessWall({420.5f, 400.5f});
  Bullet& b = shoot(419.5, 400.5, kBlockPerStep, 0.0f);
  substeps(1);
  EXPECT_TRUE(b.dying);
  EXPECT_TRUE(PostedEvents<EvBulletWorldCollision>(physics()).empty());
}

TEST_F(BulletsTest, ShotsStopAtTheFirstFluidCellExceptPiercingOnes) {
  // A pool over cells 303..310 of row 420.
  for (int x = 303; x <= 310; ++x) fluids.at(x - 256, 420 - 256).amount = 3;
  Bullet& fire = shoot(302.5, 420.5, kBlockPerStep, 0.0f);
  Bullet& piercing = shoot(302.5, 420.5, kBlockPerStep, 0.0f, kPiercing);
  // Index 0 checks when the counter comes round to 0, on this first update.
  physics().mBulletPhase = 3;
  substeps(1);
  const auto splashes = PostedEvents<EvBulletFluidCollision>(physics());
  ASSERT_EQ(splashes.size(), 1u);
  EXPECT_EQ(splashes[0].x, 303u);
  EXPECT_EQ(splashes[0].y, 420u);
  EXPECT_FLOAT_EQ(splashes[0].dx, 0.5f);
  EXPECT_FLOAT_EQ(splashes[0].dy, 0.5f);
  EXPECT_EQ(splashes[0].type, BulletType::Fire);
  EXPECT_EQ(splashes[0].owner, EntityID(900));
  EXPECT_FLOAT_EQ(splashes[0].vx, 120.0f);
  EXPECT_TRUE(fire.dying);
  EXPECT_EQ(fire.position, sf::Vector2<double>(303.5, 420.5));

  // Index 1 would check next update; a piercing shot never does.
  substeps(12);
  EXPECT_TRUE(PostedEvents<EvBulletFluidCollision>(physics()).empty());
  EXPECT_FALSE(piercing.dying);
  EXPECT_NEAR(piercing.position.x, 315.5, 1e-4);
}

TEST_F(BulletsTest, AVolleyMeetsWhatEachOfItsShotsMeetsAlone) {
  // A crowd around (320, 400): stone cells, hitboxes on static bodies (so
  // that the fixed steps leave them where they are), one of them the
  // shooter's, and a block fixture with no cell.
  for (int i = 0; i < 14; ++i) setCell(312 + (i * 7) % 17, 393 + (i * 5) % 15, blocks.id("stone"));
  physics().buildStaticWorld();
  const b2Vec2 targets[] = {{318.3f, 401.1f}, {319.1f, 401.6f}, {323.7f, 397.2f}, {316.2f, 404.8f}};
  std::vector<EntityID> ids;
  for (const b2Vec2& at : targets) {
    Entity& e = target(at, 0.8f, 0.6f, PHYSICS_KIND_OBJECT, true);
    e.get<Physics>().body->SetType(b2_staticBody);
    ids.push_back(e.id);
  }
  cellLessWall({325.5f, 402.5f});

  // Sixteen directions (the axes exactly) from three places, one inside a
  // hitbox, at one and three blocks a sub-step; every third shot is the
  // first target's.
  struct Shot {
    double x, y;
    float vx, vy;
    EntityID owner;
  };
  std::vector<Shot> shots;
  const sf::Vector2<double> from[] = {{320.5, 400.5}, {318.3, 401.1}, {314.25, 398.75}};
  for (int d = 0; d < 16; ++d) {
    const double angle = d * 6.283185307179586 / 16.0;
    float c = static_cast<float>(std::cos(angle));
    float sn = static_cast<float>(std::sin(angle));
    if (d % 4 == 0) {
      c = std::round(c);
      sn = std::round(sn);
    }
    for (std::size_t k = 0; k < std::size(from); ++k) {
      const float speed = (d + static_cast<int>(k)) % 2 == 0 ? kBlockPerStep : 3.0f * kBlockPerStep;
      const EntityID owner = shots.size() % 3 == 0 ? ids[0] : EntityID(900);
      shots.push_back({from[k].x, from[k].y, speed * c, speed * sn, owner});
    }
  }

  // What each shot met: its record after four fixed steps and its hits.
  struct Met {
    bool dying = false;
    sf::Vector2<double> position;
    std::vector<double> hits;  // kind, then the event's entity or cell and point
    bool operator==(const Met&) const = default;
  };
  auto fly = [&](std::size_t first, std::size_t count) {
    physics().mBulletCount = 0;
    VisitPostedEvents(physics(), [](int, int, const void*) {});
    for (std::size_t i = first; i < first + count; ++i) {
      const Shot& shot = shots[i];
      physics().spawnBullet(kFire, shot.owner, 1.0f, EntityID(static_cast<unsigned>(1000 + i)), shot.x, shot.y,
                            shot.vx, shot.vy, 0.0f);
    }
    for (int step = 0; step < 4; ++step) frame(PhysicsSystem::kFixedStep);
    std::vector<Met> met(count);
    for (std::size_t i = 0; i < count; ++i) {
      const Bullet& b = physics().mBullets[i];
      met[i].dying = b.dying;
      met[i].position = b.position;
    }
    auto hitsOf = [&](EntityID sourceItem) -> std::vector<double>& { return met[sourceItem.value - 1000 - first].hits; };
    VisitPostedEvents(physics(), [&](int kind, int, const void* record) {
      if (kind == EvBulletEntityCollision::kKind) {
        const auto& e = *static_cast<const EvBulletEntityCollision*>(record);
        std::vector<double>& hits = hitsOf(e.sourceItem);
        hits.insert(hits.end(), {1.0, static_cast<double>(e.entity.value), e.x, e.y});
      } else if (kind == EvBulletWorldCollision::kKind) {
        const auto& e = *static_cast<const EvBulletWorldCollision*>(record);
        std::vector<double>& hits = hitsOf(e.sourceItem);
        hits.insert(hits.end(), {2.0, static_cast<double>(e.x), static_cast<double>(e.y), e.dx, e.dy});
      }
    });
    return met;
  };

  const std::vector<Met> volley = fly(0, shots.size());
  int hits = 0;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "shot " << i);
    const std::vector<Met> alone = fly(i, 1);
    EXPECT_EQ(volley[i], alone[0]);
    hits += alone[0].hits.empty() ? 0 : 1;
  }
  EXPECT_GT(hits, 16) << "the crowd was met";
  EXPECT_LT(hits, static_cast<int>(shots.size())) << "and some shots flew clear";
}

TEST_F(BulletsTest, TheFixedStepMovesShotsFourSubStepsPerStep) {
  Bullet& b = shoot(300.5, 420.5, kBlockPerStep, 0.0f);
  frame(PhysicsSystem::kFixedStep);
  EXPECT_NEAR(b.position.x, 304.5, 1e-4);
}

}  // namespace
}  // namespace tq::test
