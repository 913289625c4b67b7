#include <gtest/gtest.h>

#include <SFML/Graphics/Shape.hpp>

#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/animal.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsshapetests.h"
#include "tq/renderer/renderer.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

// A body-space box polygon.
b2PolygonShape Box(float minX, float minY, float maxX, float maxY) {
  b2PolygonShape shape;
  shape.SetAsBox((maxX - minX) / 2.0f, (maxY - minY) / 2.0f, b2Vec2((minX + maxX) / 2.0f, (minY + maxY) / 2.0f),
                 0.0f);
  return shape;
}

constexpr double kShapeX = 300.0;
constexpr double kShapeY = 300.0;
constexpr float kXf = 300.0f;
constexpr float kYf = 300.0f;

class ShapeTests : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    installWorld();
    // Until the system's own reset makes one, the tests bring a plain world.
    if (physics().bodyWorld() == nullptr) physics().mBodyWorld = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
  }
  void TearDown() override {
    SetMobInfoLookupForTests(nullptr);
    if (loader != nullptr) {
      if (GetActiveSpriteLoader() == loader.get()) SetActiveSpriteLoader(nullptr);
      if (gCore->spriteLoader == loader.get()) gCore->spriteLoader = nullptr;
    }
    PhysicsWorldTest::TearDown();
    loader.reset();
  }

  // The component as a finished body: a body at the entity position (the
  // system's own when it made one).
  Physics& withBody(Entity& e, const Physics& config, b2BodyType type) {
    Physics& pd = e.add<Physics>(config);
    if (pd.body == nullptr) {
      b2BodyDef def;
      def.type = type;
      def.position.Set(static_cast<float>(e.position.x), static_cast<float>(e.position.y));
      pd.body = physics().bodyWorld()->CreateBody(&def);
    }
    pd.init = true;
    return pd;
  }

  // A static world object with the given outline, facing left when asked.
  Entity& staticObject(const std::vector<b2PolygonShape>& outline, bool facingLeft = false) {
    Entity& e = makeEntity("object", {kShapeX, kShapeY});
    Renderable renderable;
    renderable.scale.x = facingLeft ? -1.0f : 1.0f;
    e.add<Renderable>(renderable);
    Physics config;
    config.kind = PHYSICS_KIND_OBJECT;
    config.frozen = true;
    Physics& pd = withBody(e, config, b2_staticBody);
    pd.polygons.clear();
    for (const b2PolygonShape& shape : outline) pd.polygons.push_back(shape);
    return e;
  }

  void useSprites(const SpriteDbFile& file) {
    spriteFiles.setDatabase(SpriteDbBytes(file));
    if (gCore->spriteLoader != nullptr) {
      if (GetActiveSpriteLoader() == gCore->spriteLoader) SetActiveSpriteLoader(nullptr);
      delete gCore->spriteLoader;
      gCore->spriteLoader = nullptr;
    }
    loader = std::make_unique<SpriteLoader>();
    loader->setFileSource(&spriteFiles);
    ASSERT_TRUE(loader->load());
    SetActiveSpriteLoader(loader.get());
    gCore->spriteLoader = loader.get();
  }

  FakeSpriteFiles spriteFiles;
  std::unique_ptr<SpriteLoader> loader;
};

TEST(ShapeSamplePoints, FivePointsUpToHalfExtentOneThenThirteen) {
  struct Case {
    const char* name;
    float minX, minY, maxX, maxY;
    int count;
  };
  const Case cases[] = {
      {"half extents 1 x 1", 0, 0, 2, 2, 5},
      {"half extents 2.5 x 1", 0, 0, 5, 2, 13},
      {"only the height beyond 1", 0, 0, 2, 2.5f, 13},
      {"a point", 3, 3, 3, 3, 5},
  };
  for (const Case& c : cases) {
    sf::Vector2f points[kMaxShapeSamplePoints];
    EXPECT_EQ(ShapeSamplePoints(c.minX, c.minY, c.maxX, c.maxY, points), c.count) << c.name;
  }

  sf::Vector2f points[kMaxShapeSamplePoints];
  ASSERT_EQ(ShapeSamplePoints(0, 0, 4, 8, points), 13);
  std::vector<std::pair<float, float>> got;
  for (const sf::Vector2f& p : points) got.emplace_back(p.x, p.y);
  std::sort(got.begin(), got.end());
  const std::vector<std::pair<float, float>> expected = {{0, 0}, {0, 4}, {0, 8}, {1, 2}, {1, 6}, {2, 0}, {2, 4},
                                                         {2, 8}, {3, 2}, {3, 6}, {4, 0}, {4, 4}, {4, 8}};
  EXPECT_EQ(got, expected) << "centre, corners, edge midpoints and quarter points";
}

TEST_F(ShapeTests, BigQueryBoxesWarnAndAreSampledFiner) {
  // A small target that only a quarter point of the query box reaches.
  Entity& e = staticObject({Box(1.15f, 0.4f, 1.35f, 0.6f)});
  const std::string warning = "doHighPrecisionAABBTest: extents are too big. test will be imprecise! (extents=2.5, 1)";
  struct Case {
    const char* name;
    float minX, minY, maxX, maxY;
    bool hit;
    int warnings;
  };
  const Case cases[] = {
      {"half extents 2.5 x 1: 13 points, one warning", kXf, kYf, kXf + 5, kYf + 2, true, 1},
      {"half extents 1 x 1: 5 points miss it", kXf + 0.75f, kYf, kXf + 2.75f, kYf + 2, false, 0},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const ShapeTestResult r = doHighPrecisionAABBTest(e.id, c.minX, c.minY, c.maxX, c.maxY);
    EXPECT_TRUE(r.tested) << c.name;
    EXPECT_EQ(r.hit, c.hit) << c.name;
    EXPECT_EQ(log.count("extents are too big"), c.warnings) << c.name;
    if (c.warnings > 0) {
      EXPECT_EQ(log.count(warning), 1) << c.name;
    }
  }
}

TEST_F(ShapeTests, MirroredObjectsAreHitWhereTheirSpriteShows) {
  // The outline lies right of the body; facing left shows it on the left.
  const std::vector<b2PolygonShape> outline = {Box(0.5f, 0.0f, 1.5f, 1.0f)};
  struct Case {
    const char* name;
    bool facingLeft;
    float boxX;  // a small query box around (boxX, kShapeY + 0.5)
    bool hit;
  };
  const Case cases[] = {
      {"facing right, right side", false, kXf + 1, true},
      {"facing right, left side", false, kXf - 1, false},
      {"facing left, left side", true, kXf - 1, true},
      {"facing left, right side", true, kXf + 1, false},
  };
  for (const Case& c : cases) {
    Entity& e = staticObject(outline, c.facingLeft);
    const ShapeTestResult r = doHighPrecisionAABBTest(e.id, c.boxX - 0.1f, kYf + 0.4f, c.boxX + 0.1f, kYf + 0.6f);
    EXPECT_TRUE(r.tested) << c.name;
    EXPECT_EQ(r.hit, c.hit) << c.name;
  }

  // A ray from the left meets the near face of the outline as drawn, and the
  // normal points back at it.
  struct RayCase {
    bool facingLeft;
    float fraction, x;
  };
  for (const RayCase& c : {RayCase{false, 3.5f / 6.0f, kXf + 0.5f}, RayCase{true, 1.5f / 6.0f, kXf - 1.5f}}) {
    Entity& e = staticObject(outline, c.facingLeft);
    const ShapeRayResult r = doHighPrecisionRayTest(e.id, kXf - 3, kYf + 0.5f, kXf + 3, kYf + 0.5f, 1.0f, 1.0f);
    ASSERT_TRUE(r.hit) << c.facingLeft;
    EXPECT_NEAR(r.fraction, c.fraction, 1e-5f) << c.facingLeft;
    EXPECT_NEAR(r.x, c.x, 1e-4f) << c.facingLeft;
    EXPECT_NEAR(r.y, kYf + 0.5f, 1e-4f) << c.facingLeft;
    EXPECT_FLOAT_EQ(r.nx, -1.0f) << c.facingLeft;
    EXPECT_FLOAT_EQ(r.ny, 0.0f) << c.facingLeft;
  }
}

TEST_F(ShapeTests, RayTakesTheFirstPolygonThatIsHitNotTheNearest) {
  const b2PolygonShape far = Box(2.0f, 0.0f, 4.0f, 1.0f);
  const b2PolygonShape near = Box(1.0f, 0.0f, 3.0f, 1.0f);
  struct Case {
    const char* name;
    std::vector<b2PolygonShape> outline;
    float x;
  };
  const Case cases[] = {{"far one first", {far, near}, kXf + 2}, {"near one first", {near, far}, kXf + 1}};
  for (const Case& c : cases) {
    Entity& e = staticObject(c.outline);
    const ShapeRayResult r = doHighPrecisionRayTest(e.id, kXf - 1, kYf + 0.5f, kXf + 5, kYf + 0.5f, 1.0f, 1.0f);
    ASSERT_TRUE(r.tested && r.hit) << c.name;
    EXPECT_NEAR(r.x, c.x, 1e-4f) << c.name;
  }
}

TEST_F(ShapeTests, RayStartingInsideReportsFractionZeroAtTheStart) {
  // Facing left: the outline shows at x - 1.5 .. x - 0.5.
  Entity& mirrored = staticObject({Box(0.5f, 0.0f, 1.5f, 1.0f)}, true);
  const ShapeRayResult inside = doHighPrecisionRayTest(mirrored.id, kXf - 1, kYf + 0.5f, kXf + 4, kYf + 0.5f, 1, 1);
  EXPECT_TRUE(inside.tested && inside.hit);
  EXPECT_EQ(inside.fraction, 0.0f);
  EXPECT_FLOAT_EQ(inside.x, kXf - 1) << "the start as given, not mirrored";
  EXPECT_FLOAT_EQ(inside.y, kYf + 0.5f);
  EXPECT_EQ(inside.nx, 0.0f);
  EXPECT_EQ(inside.ny, 0.0f);

  // A zero-length segment is only tested as a point.
  const ShapeRayResult pointIn = doHighPrecisionRayTest(mirrored.id, kXf - 1, kYf + 0.5f, kXf - 1, kYf + 0.5f, 1, 1);
  EXPECT_TRUE(pointIn.hit);
  const ShapeRayResult pointOut = doHighPrecisionRayTest(mirrored.id, kXf + 1, kYf + 0.5f, kXf + 1, kYf + 0.5f, 1, 1);
  EXPECT_TRUE(pointOut.tested);
  EXPECT_FALSE(pointOut.hit);
  EXPECT_EQ(pointOut.x, 0.0f);
}

TEST_F(ShapeTests, RayTestsShowTheirSegmentStartAndHitInTheDebugView) {
  Renderer& renderer = *gCore->renderer;
  renderer.mDebugShapes.clear();
  renderer.mDrawPhysicsDebug = true;
  auto colours = [&renderer] {
    std::vector<sf::Color> out;
    for (const Renderer::DebugShape& entry : renderer.mDebugShapes) out.push_back(entry.shape->getFillColor());
    renderer.mDebugShapes.clear();
    return out;
  };
  const sf::Color ray(255, 255, 0, 255);
  const sf::Color hitShape(255, 255, 128, 128);
  const sf::Color hitPoint(255, 255, 255, 128);
  const sf::Color start(255, 255, 255, 255);

  Entity& e = staticObject({Box(1.0f, 0.0f, 2.0f, 1.0f)});
  ASSERT_TRUE(doHighPrecisionRayTest(e.id, kXf - 1, kYf + 0.5f, kXf + 5, kYf + 0.5f, 1, 1).hit);
  EXPECT_EQ(colours(), (std::vector<sf::Color>{ray, hitShape, hitPoint}));
  ASSERT_TRUE(doHighPrecisionRayTest(e.id, kXf + 1.5f, kYf + 0.5f, kXf + 5, kYf + 0.5f, 1, 1).hit);
  EXPECT_EQ(colours(), (std::vector<sf::Color>{ray, start}));
  EXPECT_FALSE(doHighPrecisionRayTest(e.id, kXf - 1, kYf + 3.0f, kXf + 5, kYf + 3.0f, 1, 1).hit);
  EXPECT_EQ(colours(), (std::vector<sf::Color>{ray}));

  const float area[4] = {-1, 0, 1, 2};
  std::copy(area, area + 4, e.get<Physics>().areaAABB);
  ASSERT_TRUE(doHitRectRayTest(e.id, kXf - 3, kYf + 1, kXf + 3, kYf + 1, 1, 1).hit);
  const std::vector<Renderer::DebugShape>& shapes = renderer.mDebugShapes;
  ASSERT_EQ(shapes.size(), 3u);
  // The area quad stands over the body: 2 x 2, centred at (x, y + 1).
  EXPECT_FLOAT_EQ(shapes[1].shape->getLocalBounds().width, 2.0f);
  EXPECT_NEAR(shapes[1].position.x, kShapeX, 1e-4);
  EXPECT_NEAR(shapes[1].position.y, kShapeY + 1.0, 1e-4);
  EXPECT_EQ(colours(), (std::vector<sf::Color>{ray, hitShape, hitPoint}));

  renderer.mDrawPhysicsDebug = false;
  EXPECT_TRUE(doHitRectRayTest(e.id, kXf - 3, kYf + 1, kXf + 3, kYf + 1, 1, 1).hit);
  EXPECT_TRUE(renderer.mDebugShapes.empty());
}

TEST_F(ShapeTests, OnlyFrozenObjectsAndAnimalsWithBodiesAreTested) {
  const std::vector<b2PolygonShape> outline = {Box(-1, -1, 1, 1)};
  const EntityID object = staticObject(outline).id;
  auto aabb = [](EntityID id) { return doHighPrecisionAABBTest(id, kXf - 0.5f, kYf - 0.5f, kXf + 0.5f, kYf + 0.5f); };
  ASSERT_TRUE(aabb(object).hit);

  // Ids only: making entities may move the records.
  auto changed = [&](auto change) {
    const EntityID id = staticObject(outline).id;
    change(entities().getEntity(id).get<Physics>());
    return id;
  };
  const EntityID loose = changed([](Physics& pd) { pd.frozen = false; });
  const EntityID humanoid = changed([](Physics& pd) { pd.kind = PHYSICS_KIND_HUMANOID; });
  const EntityID creatureWithoutAnimal = changed([](Physics& pd) { pd.kind = PHYSICS_KIND_CREATURE; });
  const EntityID disabled = changed([](Physics& pd) { pd.enabled = false; });
  const EntityID bodiless = changed([](Physics& pd) { pd.body = nullptr; });
  const EntityID empty = staticObject({}).id;
  const EntityID removed = staticObject(outline).id;
  entities().removeEntity(removed, 1);

  struct Case {
    const char* name;
    EntityID id;
  };
  const Case cases[] = {{"loose object", loose},
                        {"humanoid", humanoid},
                        {"creature without Animal", creatureWithoutAnimal},
                        {"disabled component", disabled},
                        {"entity being removed", removed},
                        {"no body", bodiless},
                        {"unknown entity", EntityID(60000u)},
                        {"no polygons", empty}};
  for (const Case& c : cases) {
    EXPECT_FALSE(aabb(c.id).tested) << c.name;
    EXPECT_FALSE(doHighPrecisionRayTest(c.id, kXf - 3, kYf, kXf + 3, kYf, 1, 1).tested) << c.name;
  }
}

TEST_F(ShapeTests, AreaRectanglesAreInclusiveBoxes) {
  Entity& e = staticObject({});
  Physics& pd = e.get<Physics>();
  // The default box is not a rectangle.
  EXPECT_FALSE(doHitRectAABBTest(e.id, kXf - 5, kYf - 5, kXf + 5, kYf + 5).tested);
  EXPECT_FALSE(doHitRectRayTest(e.id, kXf - 5, kYf, kXf + 5, kYf, 1, 1).tested);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float notFinite[4] = {-1, 0, nan, 2};
  std::copy(notFinite, notFinite + 4, pd.areaAABB);
  EXPECT_FALSE(doHitRectAABBTest(e.id, kXf - 5, kYf - 5, kXf + 5, kYf + 5).tested);

  const float area[4] = {-1, 0, 1, 2};
  std::copy(area, area + 4, pd.areaAABB);
  struct Case {
    const char* name;
    float minX, minY, maxX, maxY;
    bool hit;
  };
  const Case cases[] = {
      {"corner on the right edge", kXf + 1, kYf + 2, kXf + 3, kYf + 4, true},
      {"corner just past it", kXf + 1.01f, kYf + 2, kXf + 3, kYf + 4, false},
      {"centre inside, corners outside", kXf - 3, kYf - 2, kXf + 3, kYf + 4, true},
      {"spanning it without a point inside", kXf - 3, kYf + 0.5f, kXf + 3, kYf + 5, false},
  };
  for (const Case& c : cases) {
    const ShapeTestResult r = doHitRectAABBTest(e.id, c.minX, c.minY, c.maxX, c.maxY);
    EXPECT_TRUE(r.tested) << c.name;
    EXPECT_EQ(r.hit, c.hit) << c.name;
  }

  const ShapeRayResult through = doHitRectRayTest(e.id, kXf - 3, kYf + 1, kXf + 3, kYf + 1, 0.1f, 1.0f);
  ASSERT_TRUE(through.hit);
  EXPECT_NEAR(through.fraction, 1.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(through.x, kXf - 1, 1e-4f);
  EXPECT_NEAR(through.y, kYf + 1, 1e-4f);
  EXPECT_EQ(through.nx, -1.0f);
  EXPECT_EQ(through.ny, 0.0f);

  const ShapeRayResult shortRay = doHitRectRayTest(e.id, kXf - 3, kYf + 1, kXf + 3, kYf + 1, 1.0f, 0.3f);
  EXPECT_TRUE(shortRay.tested) << "an object casts only as far as its own fraction";
  EXPECT_FALSE(shortRay.hit);

  const ShapeRayResult inside = doHitRectRayTest(e.id, kXf + 0.5f, kYf + 1, kXf + 3, kYf + 1, 1, 1);
  EXPECT_TRUE(inside.hit);
  EXPECT_EQ(inside.fraction, 0.0f);
  EXPECT_EQ(inside.x, kXf + 0.5f);
}

// A creature whose "walk" mode has two frames with different outlines in its
// polygon cache.
TEST_F(ShapeTests, AnimalOutlineFollowsTheSpriteFrameAndFacing) {
  SpriteDbFile file;
  file.maps.push_back(Map("beast", {Mode("idle", {Frame(0, 0, 8, 8)}),
                                    Mode("walk", {Frame(8, 0, 8, 8), Frame(16, 0, 8, 8)})}));
  useSprites(file);
  const SpriteMap* map = loader->findSpriteMap(GetResourceID("beast"));
  ASSERT_NE(map, nullptr);

  Entity& e = makeEntity("beast", {kShapeX, kShapeY});
  e.add<Animal>(Animal());
  Renderable renderable;
  e.add<Renderable>(renderable);
  SpriteDriver driver(*map);
  driver.animation = Code("walk");
  e.add<SpriteDriver>(driver);
  Physics config;
  config.kind = PHYSICS_KIND_CREATURE;
  Physics& pd = withBody(e, config, b2_dynamicBody);
  pd.polygonCache.clear();
  pd.polygons.clear();
  pd.polygonCacheFrame = -1;
  // Frame 0 on the right of the body, frame 1 on the left.
  pd.polygonCache[PolygonCacheKey(Code("walk").value, 0)] = {Box(0.5f, 0.0f, 1.5f, 1.0f)};
  pd.polygonCache[PolygonCacheKey(Code("walk").value, 1)] = {Box(-1.5f, 0.0f, -0.5f, 1.0f)};

  auto right = [&e] { return doHighPrecisionAABBTest(e.id, kXf + 0.9f, kYf + 0.4f, kXf + 1.1f, kYf + 0.6f); };
  struct Case {
    const char* name;
    const char* mode;
    int frame;
    bool facingLeft;
    bool tested, hit;
  };
  const Case cases[] = {
      {"frame 0", "walk", 0, false, true, true},
      {"frame 1", "walk", 1, false, true, false},
      {"frame 1 facing left", "walk", 1, true, true, true},
      {"frame 0 facing left", "walk", 0, true, true, false},
      {"frame 2 wraps to 0", "walk", 2, false, true, true},
      {"negative frame", "walk", -1, false, false, false},
      {"mode without outlines", "idle", 0, false, false, false},
  };
  for (const Case& c : cases) {
    SpriteDriver& d = e.get<SpriteDriver>();
    d.animation = Code(c.mode);
    d.frame = c.frame;
    e.get<Renderable>().scale.x = c.facingLeft ? -1.0f : 1.0f;
    const ShapeTestResult r = right();
    EXPECT_EQ(r.tested, c.tested) << c.name;
    EXPECT_EQ(r.hit, c.hit) << c.name;
  }

  // Switching modes at the same frame index takes the new mode's outline.
  e.get<SpriteDriver>().animation = Code("walk");
  e.get<SpriteDriver>().frame = 0;
  e.get<Renderable>().scale.x = 1.0f;
  ASSERT_TRUE(right().hit);
  pd.polygonCache[PolygonCacheKey(Code("idle").value, 0)] = {Box(-1.5f, 0.0f, -0.5f, 1.0f)};
  e.get<SpriteDriver>().animation = Code("idle");
  EXPECT_FALSE(right().hit);

  pd.polygonCache.clear();
  EXPECT_FALSE(right().tested) << "an empty cache";
}

TEST_F(ShapeTests, SubmersionSetsGravityScaleAndFlag) {
  static MobInfo buoyantInfo;
  buoyantInfo.buoyant = true;
  static MobInfo plainInfo;
  const ResourceID buoyantId(11u);
  const ResourceID plainId(12u);
  SetMobInfoLookupForTests([=](ResourceID id) -> const MobInfo* {
    if (id == buoyantId) return &buoyantInfo;
    if (id == plainId) return &plainInfo;
    return nullptr;
  });

  enum Who { kBuoyant, kSwimmer, kPlainMob, kNoMob };
  struct Step {
    bool full, head;
    float scale;
    bool submerged;
  };
  struct Case {
    const char* name;
    Who who;
    std::vector<Step> steps;
  };
  // gravityFactor 0.5: the normal scale is 5; bodies start at scale 3.
  const Case cases[] = {
      {"buoyant, head under", kBuoyant, {{true, true, 1.25f, true}}},
      {"buoyant, body under", kBuoyant, {{true, false, 5.0f, false}}},
      {"buoyant, out again", kBuoyant, {{true, true, 1.25f, true}, {false, false, 5.0f, false}}},
      {"swimmer, head under", kSwimmer, {{true, true, 0.0f, true}}},
      {"swimmer, head out", kSwimmer, {{true, true, 0.0f, true}, {true, false, 5.0f, false}}},
      {"swimmer, leaving", kSwimmer, {{true, true, 0.0f, true}, {false, false, 5.0f, false}}},
      {"mob without the key sinks", kPlainMob, {{true, true, 3.0f, true}, {false, false, 3.0f, false}}},
      {"no mob", kNoMob, {{true, false, 3.0f, true}, {false, false, 3.0f, false}}},
  };
  for (const Case& c : cases) {
    Entity& e = makeEntity("swimmer", {kShapeX, kShapeY});
    if (c.who == kBuoyant || c.who == kPlainMob) {
      Mob mob;
      mob.info = c.who == kBuoyant ? buoyantId : plainId;
      e.add<Mob>(mob);
    }
    Physics config;
    config.kind = PHYSICS_KIND_CREATURE;
    config.gravityFactor = 0.5f;
    config.swimmer = c.who == kSwimmer;
    Physics& pd = withBody(e, config, b2_dynamicBody);
    pd.body->SetGravityScale(3.0f);
    pd.submerged = false;
    int n = 0;
    for (const Step& s : c.steps) {
      applySubmergeState(e, pd, s.full, s.head, 2);
      EXPECT_FLOAT_EQ(pd.body->GetGravityScale(), s.scale) << c.name << " step " << n;
      EXPECT_EQ(pd.submerged, s.submerged) << c.name << " step " << n;
      ++n;
    }
    if (c.steps.front().full) {
      EXPECT_EQ(pd.fluidType, 2) << c.name;
    }
  }
}

TEST_F(ShapeTests, SubmersionBeforeTheBodyExistsOnlyWarns) {
  Entity& e = makeEntity("early", {kShapeX, kShapeY});
  Physics& pd = e.add<Physics>(Physics());
  pd.init = false;
  LogCapture log;
  applySubmergeState(e, pd, true, true, 1);
  EXPECT_EQ(log.count("applySubmergeState called with uninitialised physics"), 1);
  EXPECT_FALSE(pd.submerged);
  EXPECT_EQ(pd.fluidType, 0);
}

}  // namespace
}  // namespace tq::test
