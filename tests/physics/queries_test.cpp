// Rays and box queries against hand-made bodies: what blocks, what is found
// and what never is.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <SFML/Graphics/Shape.hpp>

#include "physics/support/physics_world.h"
#include "tq/component/interactive.h"
#include "tq/component/worldobject.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/fixturereach.h"
#include "tq/physics/mycontactlistener.h"
#include "tq/physics/physicscallbacks.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

using K = FixtureKind;

constexpr std::uint16_t kQueryBlockCategory = 0x0004;

struct BoxSpec {
  K kind;
  float hx = 0.5f;
  float hy = 0.5f;
  b2Vec2 centre{0.0f, 0.0f};
  std::uint16_t category = 0x0001;
  bool sensor = false;
};

class QueriesTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    installWorld();
    PhysicsSystem& system = physics();
    if (system.bodyWorld() == nullptr) system.mBodyWorld = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    if (system.mWorld == nullptr) system.mWorld = world.get();
    gCore->graphicsSettings.betterPhysics = false;
  }

  b2World& box2d() { return *physics().bodyWorld(); }

  b2Body* makeBody(EntityID entity, b2BodyType type, b2Vec2 position, const std::vector<BoxSpec>& fixtures) {
    b2BodyDef def;
    def.type = type;
    def.position = position;
    def.gravityScale = 0.0f;
    def.fixedRotation = true;
    SetBodyEntity(def, entity);
    b2Body* body = box2d().CreateBody(&def);
    for (const BoxSpec& spec : fixtures) {
      b2PolygonShape box;
      box.SetAsBox(spec.hx, spec.hy, spec.centre, 0.0f);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.density = 1.0f;
      fd.isSensor = spec.sensor;
      fd.filter.categoryBits = spec.category;
      SetFixtureKind(fd, spec.kind);
      body->CreateFixture(&fd);
    }
    return body;
  }
  // A one-cell block of the static world (no entity).
  void block(K kind, b2Vec2 centre) {
    BoxSpec spec{kind};
    spec.category = kQueryBlockCategory;
    makeBody(InvalidID, b2_staticBody, centre, {spec});
  }
  // An entity whose Physics component carries a body with the fixtures.
  Entity& bodyEntity(std::int32_t kind, b2Vec2 position, const std::vector<BoxSpec>& fixtures,
                     bool frozen = false) {
    Entity& made = makeEntity("body", {position.x, position.y});
    const EntityID id = made.id;
    Physics config;
    config.kind = kind;
    config.frozen = frozen;
    made.add(config);
    b2Body* body = makeBody(id, frozen ? b2_staticBody : b2_dynamicBody, position, fixtures);
    Physics& p = physicsOf(id);
    p.body = body;
    p.init = true;
    return entities().getEntity(id);
  }
  Physics& physicsOf(EntityID id) { return entities().getEntity(id).get<Physics>(); }
  static BoxSpec worldFixture(K kind) {
    BoxSpec spec{kind};
    spec.category = kQueryBlockCategory;
    return spec;
  }
  // A humanoid: main hitbox 1 x 2 at the body, wide hitbox reaching 1.5 to
  // the right, shield 1 to the left.
  Entity& humanoid(b2Vec2 at) {
    Entity& e = bodyEntity(PHYSICS_KIND_HUMANOID, at,
                           {{K::Hitbox, 0.5f, 1.0f}, {K::Hitbox, 1.0f, 1.0f, {1.0f, 0.0f}},
                            {K::Hitbox, 0.25f, 1.0f, {-1.0f, 0.0f}}});
    Physics& p = physicsOf(e.id);
    b2Fixture* list[3];
    int n = 0;
    for (b2Fixture* f = p.body->GetFixtureList(); f != nullptr; f = f->GetNext()) list[n++] = f;
    // Box2D lists fixtures newest first.
    p.hitboxFixture = list[2];
    p.wideHitboxFixture = list[1];
    p.shieldFixture = list[0];
    return e;
  }
  // A crowd over 296..310 on both axes, the same every time: blocks,
  // creatures overlapping each other and the blocks, a humanoid, a ladder,
  // a door and a plain sensor.
  void clutter() {
    std::uint32_t state = 12345u;
    auto next = [&state](float lo, float hi) {
      state = state * 1664525u + 1013904223u;
      return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 40; ++i) {
      const float x = std::floor(next(296.0f, 310.0f));
      block(K::BlockFull, {x + 0.5f, std::floor(next(296.0f, 310.0f)) + 0.5f});
    }
    for (int i = 0; i < 12; ++i) {
      const b2Vec2 at(next(297.2f, 308.8f), next(297.2f, 308.8f));
      bodyEntity(PHYSICS_KIND_CREATURE, at, {{K::Hitbox, next(0.3f, 1.2f), next(0.3f, 1.2f)}});
    }
    humanoid({303.0f, 303.0f});
    block(K::Ladder, {300.5f, 305.5f});
    bodyEntity(PHYSICS_KIND_OBJECT, {305.5f, 299.5f}, {worldFixture(K::BlockFull)}, true);
    BoxSpec sensor{K::Sensor, 1.0f, 1.0f};
    sensor.sensor = true;
    makeBody(InvalidID, b2_staticBody, {302.5f, 307.5f}, {sensor});
  }
  // Hitboxes only, as a bullet tests them.
  CollidableWorldCallback hitboxCallback() {
    CollidableWorldCallback callback(&physics());
    callback.mCollideWorld = false;
    callback.mCollideHitboxes = true;
    return callback;
  }
};

// Everything a ray reported, in order, answered as told.
class RayLog : public b2RayCastCallback {
 public:
  enum class Answer { Clip, GoOn, StopAtFirst, PassSensors };
  struct Entry {
    b2Fixture* fixture;
    float x, y, nx, ny, fraction;
    bool operator==(const Entry&) const = default;
  };
  explicit RayLog(Answer answer) : mAnswer(answer) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    entries.push_back({fixture, point.x, point.y, normal.x, normal.y, fraction});
    switch (mAnswer) {
      case Answer::GoOn:
        return 1.0f;
      case Answer::StopAtFirst:
        return 0.0f;
      case Answer::PassSensors:
        return fixture->IsSensor() ? -1.0f : fraction;
      case Answer::Clip:
        break;
    }
    return fraction;
  }
  std::vector<Entry> entries;

 private:
  Answer mAnswer;
};

std::vector<EntityID> Ids(const PhysicsSystem::EntityList& list) { return {list.begin(), list.end()}; }

TEST_F(QueriesTest, WhatBlocksAndWhatIsFound) {
  struct Case {
    std::string name;
    // Builds the scene around the row's point and answers the question (a
    // bool as 0 or 1, or a ray fraction).
    std::function<double(float x, float y)> run;
    double expected;
  };
  PhysicsSystem& ps = physics();
  const std::vector<Case> cases = {
      {"a ray from a point inside a block to itself",
       [&](float x, float y) {
         block(K::BlockFull, {x, y});
         return ps.rayCastWorld(x, y, x, y);
       },
       0.0},
      {"a ray through a full block",
       [&](float x, float y) {
         block(K::BlockFull, {x, y});
         return ps.rayCastWorld(x - 2.0, y, x + 2.0, y);
       },
       1.0},
      {"a ray crossing only a one-way platform",
       [&](float x, float y) {
         block(K::BlockPlatform, {x, y});
         return ps.rayCastWorld(x - 2.0, y, x + 2.0, y);
       },
       0.0},
      {"the fraction of a block platform when passables count",
       [&](float x, float y) {
         block(K::BlockPlatform, {x, y});
         return ps.rayCastWorldFraction(false, InvalidID, x - 2.0, y, x + 2.0, y);
       },
       0.375},
      {"an entity's platform never blocks a ray",
       [&](float x, float y) {
         bodyEntity(PHYSICS_KIND_OBJECT, {x, y}, {worldFixture(K::BlockPlatform)});
         return ps.rayCastWorldFraction(false, InvalidID, x - 2.0, y, x + 2.0, y);
       },
       -1.0},
      {"an entity's full block blocks a ray",
       [&](float x, float y) {
         bodyEntity(PHYSICS_KIND_OBJECT, {x, y}, {worldFixture(K::BlockFull)});
         return ps.rayCastWorldFraction(true, InvalidID, x - 2.0, y, x + 2.0, y);
       },
       0.375},
      {"unless the ray ignores that entity",
       [&](float x, float y) {
         Entity& e = bodyEntity(PHYSICS_KIND_OBJECT, {x, y}, {worldFixture(K::BlockFull)});
         return ps.rayCastWorldFraction(true, e.id, x - 2.0, y, x + 2.0, y);
       },
       -1.0},
      {"a box query over a ladder",
       [&](float x, float y) {
         block(K::Ladder, {x, y});
         return ps.queryWorldBlocked(x - 1.0, y - 1.0, 2.0, 2.0);
       },
       0.0},
      {"a query callback that counts passables still passes the ladder",
       [&](float x, float y) {
         block(K::Ladder, {x, y});
         CollidableWorldCallback callback(&ps);
         callback.mSkipPassable = false;
         b2AABB box;
         box.lowerBound.Set(x - 1.0f, y - 1.0f);
         box.upperBound.Set(x + 1.0f, y + 1.0f);
         box2d().QueryAABB(&callback, box);
         return callback.mHit;
       },
       0.0},
      {"a box query over a closed door",
       [&](float x, float y) {
         bodyEntity(PHYSICS_KIND_OBJECT, {x, y}, {worldFixture(K::BlockFull)}, true);
         return ps.queryWorldBlocked(x - 1.0, y - 1.0, 2.0, 2.0);
       },
       1.0},
      {"a box query over an opened door",
       [&](float x, float y) {
         Entity& e = bodyEntity(PHYSICS_KIND_OBJECT, {x, y}, {worldFixture(K::BlockFull)}, true);
         physicsOf(e.id).opened = true;
         return ps.queryWorldBlocked(x - 1.0, y - 1.0, 2.0, 2.0);
       },
       0.0},
      {"a ray through an opened door",
       [&](float x, float y) {
         Entity& e = bodyEntity(PHYSICS_KIND_OBJECT, {x, y}, {worldFixture(K::BlockFull)}, true);
         physicsOf(e.id).opened = true;
         return ps.rayCastWorld(x - 2.0, y, x + 2.0, y);
       },
       0.0},
      {"a creature touching only the border of a cell",
       [&](float x, float y) {
         // Cell (x, y) spans x..x+1; the hitbox ends 0.3 into it.
         bodyEntity(PHYSICS_KIND_CREATURE, {x - 0.2f, y + 0.5f}, {{K::Hitbox}});
         return static_cast<double>(ps.queryEntitiesInBlock(static_cast<unsigned>(x), static_cast<unsigned>(y)).size());
       },
       0.0},
      {"a creature reaching the middle of a cell",
       [&](float x, float y) {
         bodyEntity(PHYSICS_KIND_CREATURE, {x + 0.1f, y + 0.5f}, {{K::Hitbox}});
         return static_cast<double>(ps.queryEntitiesInBlock(static_cast<unsigned>(x), static_cast<unsigned>(y)).size());
       },
       1.0},
      {"an interactable with two hitboxes is listed twice",
       [&](float x, float y) {
         bodyEntity(PHYSICS_KIND_OBJECT, {x, y}, {{K::Hitbox}, {K::HitboxPassive, 0.25f, 0.25f}}, true);
         return static_cast<double>(ps.queryInteractables(true, x, y, 0.0625).size());
       },
       2.0},
      {"a creature with two hitboxes is found once at a point",
       [&](float x, float y) {
         bodyEntity(PHYSICS_KIND_CREATURE, {x, y}, {{K::Hitbox}, {K::HitboxPassive, 0.25f, 0.25f}});
         return static_cast<double>(ps.queryEntitiesAtPoint(true, x, y, 0.0625).size());
       },
       1.0},
      {"and once in its cell",
       [&](float x, float y) {
         bodyEntity(PHYSICS_KIND_CREATURE, {x + 0.5f, y + 0.5f}, {{K::Hitbox}, {K::HitboxPassive, 0.25f, 0.25f}});
         return static_cast<double>(ps.queryEntitiesInBlock(static_cast<unsigned>(x), static_cast<unsigned>(y)).size());
       },
       1.0},
      {"a humanoid at a point inside its main hitbox",
       [&](float x, float y) {
         humanoid({x, y});
         return static_cast<double>(ps.queryEntitiesAtPoint(false, x, y + 0.5, 0.0625).size());
       },
       1.0},
      {"a humanoid at a point inside its wide hitbox alone",
       [&](float x, float y) {
         humanoid({x, y});
         return static_cast<double>(ps.queryEntitiesAtPoint(false, x + 1.75, y, 0.0625).size());
       },
       0.0},
      {"a humanoid at a point inside its shield alone",
       [&](float x, float y) {
         humanoid({x, y});
         return static_cast<double>(ps.queryEntitiesAtPoint(false, x - 1.15, y, 0.0625).size());
       },
       0.0},
      {"an object on the back layer that cannot be hit",
       [&](float x, float y) {
         const EntityID id = bodyEntity(PHYSICS_KIND_OBJECT, {x, y}, {{K::Hitbox}}, true).id;
         WorldObject wo;
         wo.onBackLayer = true;
         entities().getEntity(id).add(wo);
         return static_cast<double>(ps.queryInteractables(false, x, y, 0.0625).size());
       },
       0.0},
      {"an interactive object on the back layer",
       [&](float x, float y) {
         const EntityID id = bodyEntity(PHYSICS_KIND_OBJECT, {x, y}, {{K::Hitbox}}, true).id;
         WorldObject wo;
         wo.onBackLayer = true;
         entities().getEntity(id).add(wo);
         entities().getEntity(id).add(Interactive());
         return static_cast<double>(ps.queryInteractables(false, x, y, 0.0625).size());
       },
       1.0},
      {"a precise look misses an object whose area lies beside the point",
       [&](float x, float y) {
         const EntityID id = bodyEntity(PHYSICS_KIND_OBJECT, {x, y}, {{K::Hitbox}}, true).id;
         float* area = physicsOf(id).areaAABB;
         area[0] = 0.25f, area[1] = 0.25f, area[2] = 0.45f, area[3] = 0.45f;
         return static_cast<double>(ps.queryInteractables(true, x, y, 0.0625).size());
       },
       0.0},
      {"while a coarse look finds it",
       [&](float x, float y) {
         const EntityID id = bodyEntity(PHYSICS_KIND_OBJECT, {x, y}, {{K::Hitbox}}, true).id;
         float* area = physicsOf(id).areaAABB;
         area[0] = 0.25f, area[1] = 0.25f, area[2] = 0.45f, area[3] = 0.45f;
         return static_cast<double>(ps.queryInteractables(false, x, y, 0.0625).size());
       },
       1.0},
      {"a live creature is no interactable",
       [&](float x, float y) {
         bodyEntity(PHYSICS_KIND_CREATURE, {x, y}, {{K::Hitbox}});
         return static_cast<double>(ps.queryInteractables(false, x, y, 0.0625).size());
       },
       0.0},
  };
  float y = 300.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    y += 8.0f;
    EXPECT_NEAR(c.run(300.0f, y), c.expected, 1e-4);
  }
}

// A debug shape as a query leaves it: fill, outline colour and thickness,
// lifetime and bounds size.
struct QueryDebugShape {
  sf::Color fill;
  sf::Color outline;
  float thickness;
  float lifetime;
  sf::Vector2f size;
};

std::vector<QueryDebugShape> TakeQueryDebugShapes() {
  Renderer& renderer = *gCore->renderer;
  std::vector<QueryDebugShape> shapes;
  for (const Renderer::DebugShape& entry : renderer.mDebugShapes) {
    const sf::Shape& shape = *entry.shape;
    const sf::FloatRect bounds = shape.getLocalBounds();
    shapes.push_back({shape.getFillColor(), shape.getOutlineColor(), shape.getOutlineThickness(), entry.duration,
                      {bounds.width, bounds.height}});
  }
  renderer.mDebugShapes.clear();
  return shapes;
}

TEST_F(QueriesTest, QueriesShowWhatTheyLookedAtInTheDebugViewOnlyWhileItIsOn) {
  PhysicsSystem& ps = physics();
  Renderer& renderer = *gCore->renderer;
  const EntityID chest = bodyEntity(PHYSICS_KIND_OBJECT, {300.0f, 300.0f}, {{K::Hitbox}}, true).id;
  entities().getEntity(chest).add(Interactive());
  bodyEntity(PHYSICS_KIND_CREATURE, {310.5f, 300.5f}, {{K::Hitbox}});
  auto run = [&] {
    EXPECT_EQ(ps.queryInteractables(false, 300.0, 300.0, 0.0625).size(), 1u);
    EXPECT_EQ(ps.queryEntitiesAtPoint(false, 310.5, 300.5, 0.0625).size(), 1u);
    EXPECT_EQ(ps.queryEntitiesInBlock(310, 300).size(), 1u);
  };
  renderer.mDrawPhysicsDebug = false;
  renderer.mDebugShapes.clear();
  run();
  EXPECT_TRUE(renderer.mDebugShapes.empty());

  renderer.mDrawPhysicsDebug = true;
  EXPECT_EQ(ps.queryInteractables(false, 300.0, 300.0, 0.0625).size(), 1u);
  std::vector<QueryDebugShape> shapes = TakeQueryDebugShapes();
  // The looked-at square, then the candidate's and the kept entity's bounds.
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].fill, sf::Color::White);
  EXPECT_FLOAT_EQ(shapes[0].size.x, 0.125f);
  EXPECT_FLOAT_EQ(shapes[0].lifetime, 0.1f);
  for (int i : {1, 2}) {
    EXPECT_EQ(shapes[i].fill, sf::Color::Transparent);
    EXPECT_EQ(shapes[i].outline, sf::Color::White);
    EXPECT_FLOAT_EQ(shapes[i].thickness, 0.125f);
  }

  EXPECT_EQ(ps.queryEntitiesAtPoint(false, 310.5, 300.5, 0.0625).size(), 1u);
  shapes = TakeQueryDebugShapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].outline, sf::Color(0, 255, 0, 150));
  EXPECT_FLOAT_EQ(shapes[0].thickness, 1.0f / 16.0f);
  EXPECT_FLOAT_EQ(shapes[0].lifetime, 0.5f);

  EXPECT_EQ(ps.queryEntitiesInBlock(310, 300).size(), 1u);
  shapes = TakeQueryDebugShapes();
  ASSERT_EQ(shapes.size(), 2u);  // the shrunk cell, then the creature's bounds
  EXPECT_EQ(shapes[0].fill, sf::Color(255, 255, 255, 64));
  EXPECT_FLOAT_EQ(shapes[0].size.x, 0.125f);
  EXPECT_EQ(shapes[1].outline, sf::Color(0, 255, 0, 150));
  EXPECT_GT(shapes[1].thickness, 0.0f);
  EXPECT_FLOAT_EQ(shapes[1].lifetime, 0.1f);
  renderer.mDrawPhysicsDebug = false;
}

TEST_F(QueriesTest, ResultListsStopAtEight) {
  for (int i = 0; i < 12; ++i) bodyEntity(PHYSICS_KIND_CREATURE, {300.5f, 300.5f}, {{K::Hitbox}});
  const PhysicsSystem::EntityList found = physics().queryEntitiesAtPoint(false, 300.5, 300.5, 0.0625);
  ASSERT_EQ(found.size(), 8u);
  std::vector<EntityID> ids = Ids(found);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "no repeats";
  EXPECT_EQ(physics().queryEntitiesInBlock(300, 300).size(), 8u);
}

TEST_F(QueriesTest, ZeroLengthRaysReportNoHit) {
  block(K::BlockFull, {300.0f, 300.0f});
  block(K::Ladder, {302.0f, 300.0f});
  PhysicsSystem& ps = physics();
  // Two doubles that round to the same float are as short as one point.
  const double x = 300.0;
  const double nearlyX = 300.0 + 1e-9;
  ASSERT_NE(x, nearlyX);
  EXPECT_FALSE(ps.rayCastWorld(x, 300.0, x, 300.0));
  EXPECT_FALSE(ps.rayCastWorld(x, 300.0, nearlyX, 300.0));
  EXPECT_EQ(ps.rayCastWorldFraction(false, InvalidID, x, 300.0, x, 300.0), -1.0);
  EXPECT_EQ(ps.rayCastWorldFraction(true, InvalidID, x, 300.0, nearlyX, 300.0), -1.0);

  CollidableWorldCallback collidable(&ps);
  CastRay(&box2d(), collidable, {300.0f, 300.0f}, {300.0f, 300.0f});
  EXPECT_FALSE(collidable.mHit);
  SpecialBlockCheckCallback ladder(&ps, K::Ladder);
  CastRay(&box2d(), ladder, {302.0f, 300.0f}, {302.0f, 300.0f});
  EXPECT_FALSE(ladder.mHit);
  CastRay(nullptr, ladder, {300.0f, 300.0f}, {304.0f, 300.0f});
  EXPECT_FALSE(ladder.mHit) << "no world";

  // The same callbacks with length find what lies there.
  CastRay(&box2d(), collidable, {298.0f, 300.0f}, {304.0f, 300.0f});
  EXPECT_TRUE(collidable.mHit);
  CastRay(&box2d(), ladder, {298.0f, 300.0f}, {304.0f, 300.0f});
  ASSERT_TRUE(ladder.mHit) << "the full block on the way is not the kind looked for";
  EXPECT_EQ(FixtureKindOf(ladder.mFixture), K::Ladder);
  EXPECT_NEAR(ladder.mPoint.x, 301.5f, 0.02f);
}

TEST_F(QueriesTest, ContactWithAnEnemyNeedsTheSensoryBodyAndTheEnemyCategories) {
  struct Case {
    std::string name;
    std::uint16_t sensoryCategory;
    std::uint16_t enemyCategory;
    float gap;  // between the two boxes
    bool expected;
  };
  const Case cases[] = {
      {"overlapping", 0x0001, 0x0020, -0.2f, true},
      {"boxes apart but within Box2D's margin", 0x0001, 0x0020, 0.05f, true},
      {"far apart", 0x0001, 0x0020, 3.0f, false},
      {"an enemy fixture of another category", 0x0001, 0x0040, -0.2f, false},
      {"a sensory body of another category", 0x0002, 0x0020, -0.2f, false},
  };
  float y = 300.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    y += 8.0f;
    BoxSpec sensory{K::SensoryBody, 0.5f, 0.5f};
    sensory.category = c.sensoryCategory;
    sensory.sensor = true;
    Entity& player = bodyEntity(PHYSICS_KIND_HUMANOID, {300.0f, y}, {sensory});
    BoxSpec enemy{K::Enemy, 0.5f, 0.5f};
    enemy.category = c.enemyCategory;
    enemy.sensor = true;
    Entity& mob = bodyEntity(PHYSICS_KIND_CREATURE, {301.0f + c.gap, y}, {enemy});
    const EntityID playerId = player.id;
    const EntityID mobId = mob.id;
    box2d().Step(1.0f / 30.0f, 8, 3);
    EXPECT_EQ(IsInContactWithEnemy(playerId), c.expected);
    EXPECT_FALSE(IsInContactWithEnemy(mobId)) << "the enemy's own side is not a sensory body";
    physicsOf(playerId).init = false;
    EXPECT_FALSE(IsInContactWithEnemy(playerId)) << "no body yet";
  }
  EXPECT_FALSE(IsInContactWithEnemy(InvalidID));
}

TEST_F(QueriesTest, RagdollBoundsCoverTorsoAndHeadGrown) {
  Entity& e = bodyEntity(PHYSICS_KIND_HUMANOID, {300.0f, 300.0f}, {{K::Hitbox}});
  const EntityID id = e.id;
  // Polygon boxes carry Box2D's skin on every side.
  const double skin = b2_polygonRadius;
  EXPECT_EQ(GetRagdollBounds(id).halfWidth, 0.0) << "no ragdoll active";

  Physics& p = physicsOf(id);
  p.ragdollActive = true;
  EXPECT_EQ(GetRagdollBounds(id).halfWidth, 0.0) << "active without bodies";

  p.ragdoll[2].body = makeBody(InvalidID, b2_dynamicBody, {300.0f, 300.0f}, {{K::Other, 0.5f, 1.0f}});
  p.ragdoll[0].body = makeBody(InvalidID, b2_dynamicBody, {300.0f, 301.5f}, {{K::Other, 0.5f, 0.5f}});
  // Other parts never count.
  p.ragdoll[3].body = makeBody(InvalidID, b2_dynamicBody, {310.0f, 300.0f}, {{K::Other, 0.5f, 0.5f}});
  const RagdollBounds both = GetRagdollBounds(id);
  EXPECT_NEAR(both.x, 300.0, 1e-4);
  EXPECT_NEAR(both.y, 300.5, 1e-4);
  EXPECT_NEAR(both.halfWidth, (0.5 + skin) * 2.5, 1e-4);
  EXPECT_NEAR(both.halfHeight, (1.5 + skin) * 2.5, 1e-4);

  p.ragdoll[0].body = nullptr;
  const RagdollBounds torso = GetRagdollBounds(id);
  EXPECT_NEAR(torso.y, 300.0, 1e-4);
  EXPECT_NEAR(torso.halfHeight, (1.0 + skin) * 2.5, 1e-4);

  p.init = false;
  EXPECT_EQ(GetRagdollBounds(id).halfHeight, 0.0) << "not initialised";
  EXPECT_EQ(GetRagdollBounds(InvalidID).halfHeight, 0.0);
}

TEST_F(QueriesTest, SharedRaysShowEachCallbackWhatItsOwnRayShows) {
  clutter();
  using A = RayLog::Answer;
  // Five answers: more than one walk's worth of rays.
  const A answers[] = {A::Clip, A::GoOn, A::StopAtFirst, A::PassSensors, A::Clip};
  static_assert(std::size(answers) > kMaxSharedRays);
  std::uint32_t state = 99u;
  auto next = [&state](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
  };
  int reported = 0;
  for (int i = 0; i < 400; ++i) {
    b2Vec2 from(next(295.0f, 311.0f), next(295.0f, 311.0f));
    b2Vec2 to(next(295.0f, 311.0f), next(295.0f, 311.0f));
    // Some rays run along block faces and through their corners.
    if (i % 5 == 0) from.y = to.y = std::floor(from.y);
    if (i % 7 == 0) to = from + b2Vec2(3.0f, 3.0f);
    SCOPED_TRACE(testing::Message() << from.x << ", " << from.y << " -> " << to.x << ", " << to.y);

    std::vector<RayLog> alone, shared;
    for (A answer : answers) {
      alone.emplace_back(answer);
      shared.emplace_back(answer);
    }
    std::vector<b2RayCastCallback*> callbacks;
    for (RayLog& log : alone) CastRay(&box2d(), log, from, to);
    for (RayLog& log : shared) callbacks.push_back(&log);
    CastRays(&box2d(), callbacks, from, to);
    for (std::size_t k = 0; k < alone.size(); ++k) {
      EXPECT_EQ(shared[k].entries, alone[k].entries) << "answer " << k;
      reported += static_cast<int>(alone[k].entries.size());
    }

    // The bullets' pair: blocks and hitboxes.
    CollidableWorldCallback blocksAlone(&physics()), blocksShared(&physics());
    CollidableWorldCallback hitboxesAlone = hitboxCallback(), hitboxesShared = hitboxCallback();
    CastRay(&box2d(), blocksAlone, from, to);
    CastRay(&box2d(), hitboxesAlone, from, to);
    b2RayCastCallback* const pair[] = {&blocksShared, &hitboxesShared};
    CastRays(&box2d(), pair, from, to);
    for (auto [a, b] : {std::pair{&blocksAlone, &blocksShared}, std::pair{&hitboxesAlone, &hitboxesShared}}) {
      EXPECT_EQ(b->mHit, a->mHit);
      EXPECT_EQ(b->mFixture, a->mFixture);
      EXPECT_EQ(b->mHitEntity, a->mHitEntity);
      EXPECT_EQ(b->mFraction, a->mFraction);
      EXPECT_EQ(b->mPoint, a->mPoint);
      EXPECT_EQ(b->mNormal, a->mNormal);
    }
  }
  EXPECT_GT(reported, 400) << "the rays met the crowd";

  RayLog none(A::GoOn);
  b2RayCastCallback* const one[] = {&none};
  CastRays(&box2d(), one, {300.5f, 300.5f}, {300.5f, 300.5f});
  CastRays(nullptr, one, {300.5f, 300.5f}, {304.5f, 300.5f});
  EXPECT_TRUE(none.entries.empty()) << "zero length or no world";
}

TEST_F(QueriesTest, AReachMarksEveryLeafItsCallbackMayAcceptAndNothingElse) {
  clutter();
  const CollidableWorldCallback world(&physics());
  const CollidableWorldCallback hitboxes = hitboxCallback();
  // Whatever a callback takes passes its cheap test.
  for (b2Body* body = box2d().GetBodyList(); body != nullptr; body = body->GetNext()) {
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      for (const CollidableWorldCallback* layer : {&world, &hitboxes}) {
        CollidableWorldCallback query = *layer;
        CollidableWorldCallback ray = *layer;
        const bool taken = !query.ReportFixture(f) || ray.ReportFixture(f, {0.0f, 0.0f}, {0.0f, 1.0f}, 0.5f) >= 0.0f;
        EXPECT_TRUE(!taken || layer->mayAccept(f)) << FixtureKindValue(f);
      }
    }
  }

  // The region cuts through the crowd; its upper corner is empty.
  b2AABB region;
  region.lowerBound.Set(298.0f, 298.0f);
  region.upperBound.Set(314.0f, 314.0f);
  const CollidableWorldCallback* layers[] = {&world, &hitboxes};
  FixtureReach reach;
  EXPECT_EQ(reach.touching(region), 0xFFu) << "nothing taken";
  reach.take(box2d(), layers, region);
  ASSERT_TRUE(reach.taken());

  // Every leaf a layer may accept, by the tree's own query.
  struct Leaves : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
      found.push_back(fixture);
      return true;
    }
  };
  std::uint32_t state = 7u;
  auto next = [&state](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
  };
  int empty = 0;
  for (int i = 0; i < 600; ++i) {
    b2AABB box;
    box.lowerBound.Set(next(298.0f, 313.0f), next(298.0f, 313.0f));
    box.upperBound = box.lowerBound + b2Vec2(next(0.0f, 1.0f), next(0.0f, 1.0f));
    Leaves leaves;
    box2d().QueryAABB(&leaves, box);
    unsigned expected = 0;
    for (b2Fixture* f : leaves.found) {
      if (world.mayAccept(f)) expected |= 1u;
      if (hitboxes.mayAccept(f)) expected |= 2u;
    }
    const unsigned found = reach.touching(box);
    EXPECT_EQ(found & expected, expected) << box.lowerBound.x << ", " << box.lowerBound.y;
    if (found == 0) ++empty;
  }
  EXPECT_GT(empty, 60) << "open space is seen as open";
  b2AABB open;
  open.lowerBound.Set(311.5f, 311.5f);
  open.upperBound.Set(313.5f, 313.5f);
  EXPECT_EQ(reach.touching(open), 0u);

  // Outside the region anything may be there.
  b2AABB across = open;
  across.upperBound.x = 314.5f;
  EXPECT_EQ(reach.touching(across), 0xFFu);
  reach.drop();
  EXPECT_EQ(reach.touching(open), 0xFFu);
}

}  // namespace
}  // namespace tq::test
