#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <SFML/Graphics/ConvexShape.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsmelee.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kX = 300.0;
constexpr double kY = 300.0;

using Results = PhysicsSystem::MeleeResults;

// One stroke as its debug triangle shows it: start, direction and length.
struct Stroke {
  double x, y, angle, length;
};

class MeleeTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    gCore->renderer->mDebugShapes.clear();
  }
  void TearDown() override {
    gCore->renderer->mDrawPhysicsDebug = false;
    gCore->renderer->mDebugShapes.clear();
    PhysicsWorldTest::TearDown();
  }

  // An entity with a static body at (x, y); its fixtures are added by box().
  Physics& body(const std::string& name, double x, double y, int kind = PHYSICS_KIND_CREATURE, bool frozen = false) {
    Entity& e = makeEntity(name, {x, y});
    Physics config;
    config.kind = kind;
    config.frozen = frozen;
    Physics& pd = e.add<Physics>(config);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(static_cast<float>(x), static_cast<float>(y));
    SetBodyEntity(def, e.id);
    pd.body = physics().bodyWorld()->CreateBody(&def);
    pd.init = true;
    return pd;
  }
  // A box fixture in body space.
  static b2Fixture* box(Physics& pd, float minX, float minY, float maxX, float maxY,
                        FixtureKind kind = FixtureKind::Hitbox, std::uint16_t mask = 0xFFFF) {
    b2PolygonShape shape;
    shape.SetAsBox((maxX - minX) / 2.0f, (maxY - minY) / 2.0f,
                   b2Vec2((minX + maxX) / 2.0f, (minY + maxY) / 2.0f), 0.0f);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.isSensor = true;
    fd.filter.categoryBits = 0x0002;
    fd.filter.maskBits = mask;
    SetFixtureKind(fd, kind);
    return pd.body->CreateFixture(&fd);
  }
  // A creature whose hitbox is the unit square centred on (x, y).
  EntityID creature(const std::string& name, double x, double y) {
    Physics& pd = body(name, x, y);
    box(pd, -0.5f, -0.5f, 0.5f, 0.5f);
    return entityOf(pd);
  }
  EntityID entityOf(const Physics& pd) { return BodyEntity(pd.body); }

  void wall(int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) setCell(x, y, blocks.id("stone"));
    physics().buildStaticWorld();
  }

  // A sweep of n = 1 along +x from the origin: one plain stroke.
  Results stroke(EntityID attacker, double length, double angle = 0.0, bool maskZero = false) {
    Results results;
    physics().meleeTestSweep(angle, attacker, kX, kY, 1.0, length, results, maskZero, false, 1);
    return results;
  }

  std::vector<Stroke> drawnStrokes() {
    std::vector<Stroke> out;
    for (const auto& entry : gCore->renderer->mDebugShapes) {
      const auto* triangle = dynamic_cast<const sf::ConvexShape*>(entry.shape.get());
      if (triangle == nullptr) continue;
      const sf::Vector2f apex = triangle->getPoint(2);  // view space: y runs down
      out.push_back({entry.position.x, entry.position.y, std::atan2(-apex.y, apex.x), std::hypot(apex.x, apex.y)});
    }
    return out;
  }
};

std::vector<EntityID> Ids(const Results& results) {
  std::vector<EntityID> ids;
  for (const auto& r : results) ids.push_back(r.entity);
  return ids;
}

TEST_F(MeleeTest, ArcsFanAndSweepsRunParallel) {
  // Each expected stroke: direction (multiples of pi/16 from the attack
  // angle), offset across it and along it from the origin, length.
  struct Ray {
    double sixteenths, across, along, length;
  };
  struct Case {
    const char* name;
    bool arc;
    int n;
    double width;
    std::vector<Ray> rays;
  };
  const double L = 5.0;
  const Case cases[] = {
      {"arc of 4: five rays to pi/8 either side", true, 4, 3.0,
       {{-2, -2, -1, 6}, {-1, -1, -1, 6}, {0, 0, -1, 6}, {1, 1, -1, 6}, {2, 2, -1, 6}}},
      {"arc of 3: pi/16 either side", true, 3, 4.0, {{-1, -2, -1, 6}, {0, 0, -1, 6}, {1, 2, -1, 6}}},
      {"arc of 2: three rays, the whole width apart", true, 2, 3.0, {{-2, -3, -1, 6}, {0, 0, -1, 6}, {2, 3, -1, 6}}},
      {"arc of 1: one ray without offset", true, 1, 3.0, {{0, 0, -1, 6}}},
      {"arc of 0: the centre ray too", true, 0, 3.0, {{0, 0, -1, 6}}},
      {"sweep of 3 spreads 1.3 width", false, 3, 2.0, {{0, -1.3, 0, L}, {0, 0, 0, L}, {0, 1.3, 0, L}}},
      {"sweep of 5", false, 5, 2.0,
       {{0, -1.3, 0, L}, {0, -0.65, 0, L}, {0, 0, 0, L}, {0, 0.65, 0, L}, {0, 1.3, 0, L}}},
      {"sweep of 4: five rays", false, 4, 3.0,
       {{0, -2.6, 0, L}, {0, -1.3, 0, L}, {0, 0, 0, L}, {0, 1.3, 0, L}, {0, 2.6, 0, L}}},
      {"sweep of 1: the centre ray alone", false, 1, 2.0, {{0, 0, 0, L}}},
  };
  gCore->renderer->mDrawPhysicsDebug = true;
  for (const double angle : {0.0, 2.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at angle " + std::to_string(angle));
      gCore->renderer->mDebugShapes.clear();
      Results results;
      if (c.arc) {
        physics().meleeTestArc(angle, InvalidID, kX, kY, c.width, L, results, false, true, c.n);
      } else {
        physics().meleeTestSweep(angle, InvalidID, kX, kY, c.width, L, results, false, true, c.n);
      }
      const std::vector<Stroke> strokes = drawnStrokes();
      ASSERT_EQ(strokes.size(), c.rays.size());
      for (std::size_t i = 0; i < strokes.size(); ++i) {
        const Stroke& s = strokes[i];
        const Ray& want = c.rays[i];
        const double theta = angle + want.sixteenths * kPi / 16.0;
        ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
        EXPECT_NEAR(std::remainder(s.angle - theta, 2.0 * kPi), 0.0, 1e-4) << "ray " << i;
        EXPECT_NEAR(s.length, want.length, 1e-3) << "ray " << i;
        const double rx = s.x - kX, ry = s.y - kY;
        EXPECT_NEAR(rx * std::cos(theta) + ry * std::sin(theta), want.along, 1e-3) << "ray " << i;
        EXPECT_NEAR(-rx * std::sin(theta) + ry * std::cos(theta), want.across, 1e-3) << "ray " << i;
      }
    }
  }
}

TEST_F(MeleeTest, StrokeListsStartThenAlongNearestFirstNeverTheAttacker) {
  Physics& attackerBody = body("attacker", kX, kY);
  box(attackerBody, -0.5f, -0.5f, 3.0f, 0.5f);
  const EntityID attacker = entityOf(attackerBody);
  const EntityID under = creature("under", kX + 0.2, kY);
  const EntityID far = creature("far", kX + 8.0, kY);
  const EntityID near = creature("near", kX + 5.0, kY);
  creature("aside", kX + 5.0, kY + 3.0);

  const Results results = stroke(attacker, 10.0);
  ASSERT_EQ(Ids(results), (std::vector<EntityID>{under, near, far}));
  EXPECT_DOUBLE_EQ(results[0].x, kX);  // under the start: at the start
  // Along the stroke, without a finer test, both sit at the first contact.
  for (int i : {1, 2}) {
    EXPECT_NEAR(results[i].x, kX + 4.5, 1e-4);
    EXPECT_NEAR(results[i].y, kY, 1e-4);
    EXPECT_EQ(results[i].nx, 0.0);
    EXPECT_EQ(results[i].ny, 0.0);
  }
}

TEST_F(MeleeTest, AnEntityMetByManyRaysIsListedOnce) {
  Physics& big = body("big", kX + 3.0, kY);
  box(big, -1.0f, -3.0f, 1.0f, 3.0f);
  box(big, -0.5f, -0.5f, 0.5f, 0.5f, FixtureKind::HitboxPassive);
  const EntityID small = creature("small", kX + 5.0, kY);
  Results results;
  physics().meleeTestArc(0.0, InvalidID, kX, kY, 3.0, 6.0, results, false, false, 4);
  EXPECT_EQ(Ids(results), (std::vector<EntityID>{entityOf(big), small}));
}

TEST_F(MeleeTest, WallsCutStrokes) {
  wall(303, 290, 310);
  const EntityID before = creature("before", kX + 2.0, kY);
  creature("behind", kX + 6.0, kY);
  // Someone before the wall does not let the stroke through it.
  EXPECT_EQ(Ids(stroke(InvalidID, 10.0)), (std::vector<EntityID>{before}));
  entities().getEntity(before).get<Physics>().enabled = false;
  EXPECT_TRUE(stroke(InvalidID, 10.0).empty());
}

TEST_F(MeleeTest, AnEntityUnderTheStartCountsOnlyWhenItsOwnHitIsBeforeTheWall) {
  wall(303, 290, 310);
  struct Case {
    const char* name;
    float areaMinX;  // its finer box, body space; the body is at the origin
    bool someoneBeforeTheWall;
    bool listed;
  };
  const Case cases[] = {{"hit before the wall", 1.5f, false, true},
                        {"hit beyond the wall", 4.5f, false, false},
                        {"hit beyond the wall, someone before it", 4.5f, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Physics* before = nullptr;
    if (c.someoneBeforeTheWall) {
      before = &body("before", kX + 2.5, kY);
      box(*before, -0.2f, -0.2f, 0.2f, 0.2f);
    }
    Physics& object = body(c.name, kX, kY, PHYSICS_KIND_OBJECT, true);
    box(object, -1.0f, -1.0f, 6.0f, 1.0f, FixtureKind::Hitbox, 0x0041);
    const float area[4] = {c.areaMinX, -0.5f, c.areaMinX + 1.0f, 0.5f};
    std::copy(area, area + 4, object.areaAABB);
    const Results results = stroke(InvalidID, 10.0);
    const bool listed = !results.empty() && results[0].entity == entityOf(object);
    EXPECT_EQ(listed, c.listed);
    if (listed) {
      EXPECT_NEAR(results[0].x, kX + 1.5, 1e-4);
      EXPECT_EQ(results[0].nx, -1.0);
    }
    object.enabled = false;
    if (before != nullptr) before->enabled = false;
  }
}

TEST_F(MeleeTest, AStrokeStartingInsideRockFindsNothing) {
  wall(300, 300, 300);
  creature("inside", kX + 0.5, kY + 0.5);
  creature("ahead", kX + 3.0, kY + 0.5);
  gCore->renderer->mDrawPhysicsDebug = true;
  Results results;
  physics().meleeTestSweep(0.0, InvalidID, kX + 0.5, kY + 0.5, 1.0, 5.0, results, false, true, 1);
  EXPECT_TRUE(results.empty());
  ASSERT_EQ(gCore->renderer->mDebugShapes.size(), 1u);  // the small square, no stroke
  EXPECT_TRUE(drawnStrokes().empty());
}

TEST_F(MeleeTest, AZeroLengthStrokeFindsOnlyWhatIsUnderIt) {
  const EntityID under = creature("under", kX, kY);
  creature("ahead", kX + 1.2, kY);
  for (int n : {1, 3}) {
    Results results;
    physics().meleeTestSweep(0.0, InvalidID, kX, kY, 0.0, 0.0, results, false, false, n);
    EXPECT_EQ(Ids(results), (std::vector<EntityID>{under})) << "n = " << n;
  }
}

TEST_F(MeleeTest, StaticObjectsCountThroughTheMaskTheStrokeAsksFor) {
  Physics& zero = body("mask zero", kX + 2.0, kY, PHYSICS_KIND_OBJECT, true);
  box(zero, -0.5f, -0.5f, 0.5f, 0.5f, FixtureKind::Hitbox, 0);
  Physics& usual = body("mask 0x41", kX + 4.0, kY, PHYSICS_KIND_OBJECT, true);
  box(usual, -0.5f, -0.5f, 0.5f, 0.5f, FixtureKind::HitboxPassive, 0x0041);
  Physics& other = body("other mask", kX + 6.0, kY, PHYSICS_KIND_OBJECT, true);
  box(other, -0.5f, -0.5f, 0.5f, 0.5f, FixtureKind::Hitbox, 0x0001);
  EXPECT_EQ(Ids(stroke(InvalidID, 10.0, 0.0, true)), (std::vector<EntityID>{entityOf(zero)}));
  EXPECT_EQ(Ids(stroke(InvalidID, 10.0, 0.0, false)), (std::vector<EntityID>{entityOf(usual)}));
}

TEST_F(MeleeTest, HumanoidsAreFoundThroughTheHitboxInUseAndARaisedShield) {
  // The stroke along y = 300 meets exactly one of the three fixtures.
  enum Which { Main, Wide, Shield };
  struct Case {
    Which onRay;
    bool useWide, shieldEnabled, found;
  };
  const Case cases[] = {
      {Main, false, false, true},  {Main, true, false, false},     {Wide, true, false, true},
      {Wide, false, false, false}, {Shield, false, true, true},    {Shield, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fixture " << c.onRay << " wide " << c.useWide << " shield "
                                    << c.shieldEnabled);
    Physics& h = body("humanoid", kX + 3.0, kY + 10.0, PHYSICS_KIND_HUMANOID);
    const auto place = [&](Which which) { return which == c.onRay ? -10.5f : 2.0f; };
    h.hitboxFixture = box(h, -0.5f, place(Main), 0.5f, place(Main) + 1.0f);
    h.wideHitboxFixture = box(h, -0.8f, place(Wide), 0.8f, place(Wide) + 1.0f);
    h.shieldFixture = box(h, -1.0f, place(Shield), -0.8f, place(Shield) + 1.0f, FixtureKind::HitboxPassive);
    h.useWideHitbox = c.useWide;
    h.shieldEnabled = c.shieldEnabled;
    EXPECT_EQ(stroke(InvalidID, 10.0).size(), c.found ? 1u : 0u);
    h.enabled = false;
  }
}

TEST_F(MeleeTest, BoxFindsEachEntityOnceButNotTheAttacker) {
  Physics& attackerBody = body("attacker", kX, kY);
  box(attackerBody, -0.5f, -0.5f, 0.5f, 0.5f);
  Physics& twice = body("two hitboxes", kX + 1.0, kY);
  box(twice, -0.4f, -0.4f, 0.4f, 0.4f);
  box(twice, -0.2f, -0.2f, 0.2f, 0.2f, FixtureKind::HitboxPassive);
  creature("outside", kX + 5.0, kY);
  PhysicsSystem::MeleeBoxResults results;
  physics().meleeTestBox(results, entityOf(attackerBody), kX - 1.0, kY - 1.0, 3.0, 2.0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], entityOf(twice));
}

TEST_F(MeleeTest, DebugShapesOnlyWhileThePhysicsDebugFlagIsSet) {
  Renderer& renderer = *gCore->renderer;
  const auto run = [this] {
    Results results;
    physics().meleeTestArc(0.0, InvalidID, kX, kY, 2.0, 4.0, results, false, true, 3);
    PhysicsSystem::MeleeBoxResults boxed;
    physics().meleeTestBox(boxed, InvalidID, kX, kY, 2.0, 2.0);
  };
  renderer.mDrawPhysicsDebug = false;
  run();
  EXPECT_TRUE(renderer.mDebugShapes.empty());
  renderer.mDrawPhysicsDebug = true;
  run();
  EXPECT_EQ(renderer.mDebugShapes.size(), 4u);  // three strokes and the box
  // A stroke asked not to draw stays invisible even then.
  renderer.mDebugShapes.clear();
  stroke(InvalidID, 3.0);
  EXPECT_TRUE(renderer.mDebugShapes.empty());
}

}  // namespace
}  // namespace tq::test
