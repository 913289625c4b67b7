#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "renderer/support/fatal.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/component/animal.h"
#include "tq/component/humanoid.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/mycontactlistener.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicsshapetests.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

// Body-space bounds of a fixture's shape (vertices only, no skin).
struct Bounds {
  float minX, minY, maxX, maxY;
};

Bounds ShapeBounds(const b2Fixture* fixture) {
  const b2Shape* shape = fixture->GetShape();
  if (shape->GetType() == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(shape);
    const float r = circle->m_radius;
    return {circle->m_p.x - r, circle->m_p.y - r, circle->m_p.x + r, circle->m_p.y + r};
  }
  const auto* polygon = static_cast<const b2PolygonShape*>(shape);
  Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
  for (int i = 0; i < polygon->m_count; ++i) {
    b.minX = std::min(b.minX, polygon->m_vertices[i].x);
    b.minY = std::min(b.minY, polygon->m_vertices[i].y);
    b.maxX = std::max(b.maxX, polygon->m_vertices[i].x);
    b.maxY = std::max(b.maxY, polygon->m_vertices[i].y);
  }
  return b;
}

std::vector<b2Fixture*> FixturesOf(b2Body* body, FixtureKind kind) {
  std::vector<b2Fixture*> out;
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    if (FixtureKindOf(f) == kind) out.push_back(f);
  }
  // Box2D lists fixtures newest first; creation order reads better.
  std::reverse(out.begin(), out.end());
  return out;
}

int FixtureCount(b2Body* body) {
  int n = 0;
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) ++n;
  return n;
}

int JointCount(b2Body* body) {
  int n = 0;
  for (b2JointEdge* j = body->GetJointList(); j != nullptr; j = j->next) ++n;
  return n;
}

// One expected fixture: its kind (the nth of that kind), bounds, filter and
// whether it is a Box2D sensor.
struct FixtureRow {
  FixtureKind kind;
  int nth;
  Bounds bounds;
  std::uint16_t category;
  std::uint16_t mask;
  bool sensor;
};

void ExpectFixtures(b2Body* body, const std::vector<FixtureRow>& rows) {
  for (const FixtureRow& row : rows) {
    const std::string what = "kind " + std::to_string(static_cast<int>(row.kind)) + " #" + std::to_string(row.nth);
    const std::vector<b2Fixture*> found = FixturesOf(body, row.kind);
    ASSERT_LT(static_cast<std::size_t>(row.nth), found.size()) << what;
    const b2Fixture* f = found[static_cast<std::size_t>(row.nth)];
    const Bounds b = ShapeBounds(f);
    EXPECT_NEAR(b.minX, row.bounds.minX, 1e-4f) << what;
    EXPECT_NEAR(b.minY, row.bounds.minY, 1e-4f) << what;
    EXPECT_NEAR(b.maxX, row.bounds.maxX, 1e-4f) << what;
    EXPECT_NEAR(b.maxY, row.bounds.maxY, 1e-4f) << what;
    EXPECT_EQ(f->GetFilterData().categoryBits, row.category) << what;
    EXPECT_EQ(f->GetFilterData().maskBits, row.mask) << what;
    EXPECT_EQ(f->GetFilterData().groupIndex, 0) << what;
    EXPECT_EQ(f->IsSensor(), row.sensor) << what;
  }
}

class BodyCreationTest : public PhysicsWorldTest {
 protected:
  // Its Humanoids have no body to build: the humanoid controller stays out.
  std::optional<WithoutSystem> noHumanoidController;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    noHumanoidController.emplace(gCore->humanoidController);
    installWorld();
    // Until the system's own reset makes one, the tests bring a plain world.
    if (physics().bodyWorld() == nullptr) physics().mBodyWorld = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    gCore->graphicsSettings.betterPhysics = false;
  }
  void TearDown() override {
    SetMobInfoLookupForTests(nullptr);
    if (loader != nullptr) {
      if (GetActiveSpriteLoader() == loader.get()) SetActiveSpriteLoader(nullptr);
      if (gCore->spriteLoader == loader.get()) gCore->spriteLoader = nullptr;
    }
    PhysicsWorldTest::TearDown();
    loader.reset();
    gSpritePolygons.clear();
  }

  b2World& bodyWorld() { return *physics().bodyWorld(); }

  Physics& addPhysics(Entity& e, const Physics& config = Physics()) { return e.add<Physics>(config); }

  Physics& humanoid(Entity& e, bool mob) {
    Physics config;
    config.kind = PHYSICS_KIND_HUMANOID;
    config.size = {1.0f, 2.0f};
    config.hitQuad = {-0.5f, 0.5f, 2.0f, 0.0f};
    e.add<Humanoid>(Humanoid());
    Physics& pd = addPhysics(e, config);
    physics().createHumanoidBody(e, pd, mob);
    return pd;
  }

  // An entity whose id has the given remainder modulo 4.
  Entity& entityWithIdMod4(int remainder) {
    for (;;) {
      Entity& e = makeEntity();
      if (static_cast<int>(e.id.value % 4) == remainder) return e;
    }
  }

  std::vector<EvSensorTriggered> postedTriggers() {
    std::vector<EvSensorTriggered> out;
    physics().toggleWriteBuffer();
    EventInput& in = physics().readInput();
    while (in.peek() != EventInput::kEnd) {
      const int kind = in.get();
      in.get();  // delay
      EXPECT_EQ(kind, EV_SENSOR_TRIGGERED);
      EvSensorTriggered ev;
      ReadEventBody(in, static_cast<EventType>(kind), &ev);
      out.push_back(ev);
    }
    in.clear();
    return out;
  }

  const SpriteLoader& useSprites(const SpriteDbFile& file) {
    spriteFiles.setDatabase(SpriteDbBytes(file));
    if (gCore->spriteLoader != nullptr) {
      if (GetActiveSpriteLoader() == gCore->spriteLoader) SetActiveSpriteLoader(nullptr);
      delete gCore->spriteLoader;
      gCore->spriteLoader = nullptr;
    }
    loader = std::make_unique<SpriteLoader>();
    loader->setFileSource(&spriteFiles);
    EXPECT_TRUE(loader->load());
    SetActiveSpriteLoader(loader.get());
    gCore->spriteLoader = loader.get();
    return *loader;
  }

  FakeSpriteFiles spriteFiles;
  std::unique_ptr<SpriteLoader> loader;
};

TEST_F(BodyCreationTest, HumanoidFixturesFormACapsuleWithSensorsAround) {
  Entity& e = makeEntity("player", {300.0, 300.0});
  Physics& pd = humanoid(e, false);
  ASSERT_NE(pd.body, nullptr);
  EXPECT_EQ(BodyEntity(pd.body), e.id);
  EXPECT_EQ(pd.body->GetPosition(), b2Vec2(300.0f, 301.0f));  // feet at the entity position
  EXPECT_EQ(pd.offset, sf::Vector2f(0.0f, 1.0f));
  EXPECT_EQ(pd.freeSpaceSize, sf::Vector2f(1.0f, 2.0f));
  EXPECT_TRUE(pd.body->IsFixedRotation());
  EXPECT_FLOAT_EQ(pd.body->GetGravityScale(), 10.0f);
  EXPECT_EQ(FixtureCount(pd.body), 15);
  ExpectFixtures(pd.body, {
                              {FixtureKind::SensoryBody, 0, {-0.5f, -0.5f, 0.5f, 1.0f}, 0x1020, 0x4204, false},
                              {FixtureKind::SensorMobOverlap, 0, {-0.45f, -0.45f, 0.45f, 0.95f}, 0x2000, 0x2000, true},
                              {FixtureKind::SensorHeart, 0, {-0.1f, -0.5f, 0.1f, 0.5f}, 0x0001, 0x4004, true},
                              {FixtureKind::SensorFoot, 0, {-0.4f, -1.15f, 0.4f, -0.85f}, 0x0001, 0x4004, true},
                              {FixtureKind::SensorLeftFoot, 0, {-0.49f, -1.15f, -0.01f, -0.85f}, 0x0001, 0x4004, true},
                              {FixtureKind::SensorRightFoot, 0, {0.01f, -1.15f, 0.49f, -0.85f}, 0x0001, 0x4004, true},
                              {FixtureKind::SensorLeftEdge, 0, {-1.24f, -2.2f, -0.76f, -1.0f}, 0x0001, 0x4004, true},
                              {FixtureKind::SensorRightEdge, 0, {0.76f, -2.2f, 1.24f, -1.0f}, 0x0001, 0x4004, true},
                              {FixtureKind::SensorLeftBlock, 0, {-0.74f, -0.7f, -0.26f, -0.3f}, 0x0001, 0x4004, true},
                              {FixtureKind::SensorRightBlock, 0, {0.26f, -0.7f, 0.74f, -0.3f}, 0x0001, 0x4004, true},
                              {FixtureKind::SensorHead, 0, {-0.39f, 1.0f, 0.39f, 1.8f}, 0x0001, 0x4004, true},
                              // Radius 0.5 at y -0.5: its bottom touches the feet at -1.
                              {FixtureKind::SensorCircle, 0, {-0.5f, -1.0f, 0.5f, 0.0f}, 0x0020, 0x4004, false},
                              {FixtureKind::Hitbox, 0, {-0.5f, -1.0f, 0.5f, 1.0f}, 0x0020, 0x0141, true},
                              {FixtureKind::Hitbox, 1, {-0.8f, -1.0f, 0.8f, 1.3f}, 0x0020, 0x0141, true},
                              {FixtureKind::Hitbox, 2, {-0.1f, -0.1f, 0.1f, 0.1f}, 0x0020, 0x0141, true},
                          });
  EXPECT_EQ(pd.circleFixture, FixturesOf(pd.body, FixtureKind::SensorCircle)[0]);
  EXPECT_EQ(pd.hitboxFixture, FixturesOf(pd.body, FixtureKind::Hitbox)[0]);
  EXPECT_EQ(pd.wideHitboxFixture, FixturesOf(pd.body, FixtureKind::Hitbox)[1]);
  EXPECT_EQ(pd.shieldFixture, FixturesOf(pd.body, FixtureKind::Hitbox)[2]);
}

TEST_F(BodyCreationTest, MobHumanoidHasHexagonLowBlockSensorsAndMobFilters) {
  Entity& e = makeEntity();
  Physics& pd = humanoid(e, true);
  ASSERT_NE(pd.body, nullptr);
  EXPECT_EQ(FixtureCount(pd.body), 12);
  for (FixtureKind absent : {FixtureKind::SensorMobOverlap, FixtureKind::SensorLeftEdge, FixtureKind::SensorRightEdge,
                             FixtureKind::SensorLeftBlock, FixtureKind::SensorRightBlock}) {
    EXPECT_TRUE(FixturesOf(pd.body, absent).empty()) << static_cast<int>(absent);
  }
  ExpectFixtures(pd.body, {
                              {FixtureKind::SensoryBody, 0, {-0.5f, -0.5f, 0.5f, 1.0f}, 0x0001, 0x420C, false},
                              {FixtureKind::SensorLeftLowBlock, 0, {-1.5f, -0.65f, -0.5f, -0.35f}, 0x0001, 0x4004, true},
                              {FixtureKind::SensorRightLowBlock, 0, {0.5f, -0.65f, 1.5f, -0.35f}, 0x0001, 0x4004, true},
                              {FixtureKind::SensorCircle, 0, {-0.5f, -1.0f, 0.5f, 0.0f}, 0x0001, 0x4004, false},
                              {FixtureKind::Hitbox, 0, {-0.5f, -1.0f, 0.5f, 1.0f}, 0x0001, 0x0160, true},
                          });
  const auto* hexagon = static_cast<const b2PolygonShape*>(FixturesOf(pd.body, FixtureKind::SensoryBody)[0]->GetShape());
  EXPECT_EQ(hexagon->m_count, 6);
}

TEST_F(BodyCreationTest, ShieldFollowsFacingAndGrowsWhenTooSmall) {
  struct Case {
    const char* name;
    sf::Vector2f size;
    bool facingRight;
    Bounds bounds;
    bool warns;
  };
  const Case cases[] = {
      {"facing right", {0.3f, 0.6f}, true, {0.35f, 0.7f, 0.65f, 1.3f}, false},
      {"facing left mirrors the offset", {0.3f, 0.6f}, false, {-0.65f, 0.7f, -0.35f, 1.3f}, false},
      {"diagonal under 0.2", {0.1f, 0.1f}, true, {0.4f, 0.9f, 0.6f, 1.1f}, true},
  };
  for (const Case& c : cases) {
    Entity& e = makeEntity();
    e.add<Humanoid>(Humanoid());
    Physics config;
    config.size = {1.0f, 2.0f};
    config.shieldEnabled = true;
    config.shieldSize = c.size;
    config.shieldOffset = {0.5f, 1.0f};
    config.facingRight = c.facingRight ? 1u : 0u;
    Physics& pd = addPhysics(e, config);
    LogCapture log;
    physics().createHumanoidBody(e, pd, false);
    ASSERT_NE(pd.shieldFixture, nullptr) << c.name;
    const Bounds b = ShapeBounds(pd.shieldFixture);
    EXPECT_NEAR(b.minX, c.bounds.minX, 1e-4f) << c.name;
    EXPECT_NEAR(b.minY, c.bounds.minY, 1e-4f) << c.name;
    EXPECT_NEAR(b.maxX, c.bounds.maxX, 1e-4f) << c.name;
    EXPECT_NEAR(b.maxY, c.bounds.maxY, 1e-4f) << c.name;
    EXPECT_EQ(log.contains("Shield dimensions too small!"), c.warns) << c.name;

    // Turning round rebuilds the same shield on the other side.
    pd.init = true;
    SetHumanoidShieldFacing(e.id, !c.facingRight);
    const Bounds turned = ShapeBounds(pd.shieldFixture);
    EXPECT_NEAR(turned.maxX - turned.minX, b.maxX - b.minX, 1e-4f) << c.name;
    EXPECT_NEAR(turned.maxY - turned.minY, b.maxY - b.minY, 1e-4f) << c.name;
    EXPECT_NEAR(turned.minX, -b.maxX, 1e-4f) << c.name;
  }
}

TEST_F(BodyCreationTest, BodyFiltersComeBackAsTheyWereMade) {
  Entity& e = makeEntity();
  e.add<Humanoid>(Humanoid());
  Physics config;
  config.kind = PHYSICS_KIND_HUMANOID;
  config.size = {1.0f, 2.0f};
  config.shieldEnabled = true;
  config.shieldSize = {0.3f, 0.6f};
  config.shieldOffset = {0.5f, 1.0f};
  Physics& pd = addPhysics(e, config);
  physics().createHumanoidBody(e, pd, false);
  ASSERT_NE(pd.body, nullptr);
  pd.init = true;
  physics().addSolidRect(e, sf::FloatRect(-0.5f, 1.0f, 1.0f, 1.0f));
  std::map<FixtureKind, std::vector<std::pair<int, int>>> made;
  for (b2Fixture* f = pd.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    made[FixtureKindOf(f)].push_back({f->GetFilterData().categoryBits, f->GetFilterData().maskBits});
  }

  // Collisions switched off, the shield rebuilt on the other side, one
  // fixture given another category: every fixture gets its own filter back.
  DisableEntityCollisions(e.id);
  SetHumanoidShieldFacing(e.id, false);
  b2Filter odd = pd.circleFixture->GetFilterData();
  odd.categoryBits = 0x0800;
  pd.circleFixture->SetFilterData(odd);
  physics().resetBodyFilters(e.id);

  std::map<FixtureKind, std::vector<std::pair<int, int>>> reset;
  for (b2Fixture* f = pd.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    reset[FixtureKindOf(f)].push_back({f->GetFilterData().categoryBits, f->GetFilterData().maskBits});
  }
  for (auto& [kind, filters] : made) std::sort(filters.begin(), filters.end());
  for (auto& [kind, filters] : reset) std::sort(filters.begin(), filters.end());
  EXPECT_EQ(reset, made);
  EXPECT_FALSE(IsBodyActive(pd.body));  // filters only: the body stays switched off

  // Nothing to reset: no body, no entity.
  Entity& bodiless = makeEntity();
  addPhysics(bodiless);
  physics().resetBodyFilters(bodiless.id);
  physics().resetBodyFilters(InvalidID);
}

TEST_F(BodyCreationTest, SizesJustUnderTheNextWholeBlockSnapDown) {
  struct Case {
    float size;
    float snapped;
  };
  // Open intervals: (0.9, 1.5), (1.9, 2.5), (2.9, 3.5), (3.9, 4.5).
  const Case cases[] = {{1.95f, 1.9f}, {2.0f, 1.9f}, {2.5f, 2.5f}, {1.2f, 0.9f}, {0.9f, 0.9f},
                        {1.5f, 1.5f},  {3.0f, 2.9f}, {4.4f, 3.9f}, {5.0f, 5.0f}};
  for (const Case& c : cases) {
    Entity& e = makeEntity();
    Physics config;
    config.size = {c.size, c.size};
    Physics& pd = addPhysics(e, config);
    physics().createObjectBody(e, pd);
    ASSERT_NE(pd.body, nullptr);
    EXPECT_FLOAT_EQ(pd.freeSpaceSize.x, c.snapped) << c.size;
    EXPECT_FLOAT_EQ(pd.freeSpaceSize.y, c.snapped) << c.size;
    // A plain object rolls on a circle of half its snapped width.
    EXPECT_NEAR(ShapeBounds(pd.passiveFixture).maxX, c.snapped / 2.0f, 1e-5f) << c.size;
  }

  Entity& creature = makeEntity();
  creature.add<Animal>(Animal());
  Physics config;
  config.kind = PHYSICS_KIND_CREATURE;
  config.size = {1.2f, 1.2f};
  Physics& pd = addPhysics(creature, config);
  physics().createCreatureBody(creature, pd);
  ASSERT_NE(pd.body, nullptr);
  EXPECT_FLOAT_EQ(pd.freeSpaceSize.x, 0.85f);
  const Bounds circle = ShapeBounds(FixturesOf(pd.body, FixtureKind::SensorCircle)[0]);
  EXPECT_NEAR(circle.maxX, 0.425f, 1e-5f);
  EXPECT_NEAR(circle.minY, 0.0f, 1e-5f);  // resting on the entity position
}

TEST_F(BodyCreationTest, CreaturesAndCrittersByMobility) {
  MobInfo flyer;
  flyer.mobility = Mobility::Fly;
  SetMobInfoLookupForTests([&](ResourceID) { return &flyer; });
  struct Case {
    const char* name;
    PhysicsKind kind;
    std::int32_t mobType;
    Mobility animalMobility;
    bool airborne;
    std::uint16_t circleCategory;
  };
  const Case cases[] = {
      {"walking creature", PHYSICS_KIND_CREATURE, 0, Mobility::Walk, false, 0x0420},
      {"creature of a flying mob type", PHYSICS_KIND_CREATURE, static_cast<std::int32_t>(MobType::Mob), Mobility::Walk,
       true, 0x0420},
      {"walking critter", PHYSICS_KIND_CRITTER, 0, Mobility::Walk, false, 0x0820},
      {"hovering critter", PHYSICS_KIND_CRITTER, 0, Mobility::Hover, true, 0x0820},
  };
  for (const Case& c : cases) {
    Entity& e = makeEntity();
    e.add<Mob>(Mob(c.mobType));
    Animal animal;
    animal.mSpawnMobility = c.animalMobility;
    e.add<Animal>(animal);
    Physics config;
    config.kind = c.kind;
    Physics& pd = addPhysics(e, config);
    if (c.kind == PHYSICS_KIND_CREATURE) {
      physics().createCreatureBody(e, pd);
    } else {
      physics().createCritterBody(e, pd);
    }
    ASSERT_NE(pd.body, nullptr) << c.name;
    EXPECT_FLOAT_EQ(pd.body->GetGravityScale(), c.airborne ? 0.0f : 10.0f) << c.name;
    const b2Filter circle = FixturesOf(pd.body, FixtureKind::SensorCircle)[0]->GetFilterData();
    EXPECT_EQ(circle.categoryBits, c.circleCategory) << c.name;
    EXPECT_EQ(circle.maskBits & 0x4000, c.airborne ? 0 : 0x4000) << c.name;
    EXPECT_EQ(FixturesOf(pd.body, FixtureKind::SensorFoot).empty(), c.airborne) << c.name;
    EXPECT_EQ(FixturesOf(pd.body, FixtureKind::SensorLeftEdge).empty(), c.airborne) << c.name;
    EXPECT_EQ(FixturesOf(pd.body, FixtureKind::Hitbox).size(), c.kind == PHYSICS_KIND_CREATURE ? 1u : 0u) << c.name;
  }
}

TEST_F(BodyCreationTest, CreatureWithFixedMassKeepsItsCentre) {
  b2Body* bodies[2] = {};
  for (int fixed = 0; fixed < 2; ++fixed) {
    Entity& e = makeEntity();
    e.add<Animal>(Animal());
    Physics config;
    config.kind = PHYSICS_KIND_CREATURE;
    config.flag = fixed == 1;
    config.factor = 5.0;
    Physics& pd = addPhysics(e, config);
    physics().createCreatureBody(e, pd);
    ASSERT_NE(pd.body, nullptr);
    bodies[fixed] = pd.body;
  }
  EXPECT_NE(bodies[0]->GetMass(), 5.0f);
  EXPECT_FLOAT_EQ(bodies[1]->GetMass(), 5.0f);
  EXPECT_NEAR(bodies[1]->GetLocalCenter().y, bodies[0]->GetLocalCenter().y, 1e-6f);
}

TEST_F(BodyCreationTest, LooseObjectFiltersFollowBetterPhysics) {
  struct Case {
    const char* name;
    bool better;
    bool item;
    bool damped;
    int idMod4;
    std::uint16_t category;
    std::uint16_t mask;
  };
  const Case cases[] = {
      {"off: odd item", false, true, false, 1, 0x0002, 0x4004},
      {"off: damped object", false, false, true, 0, 0x0002, 0x4004},
      {"on: even item", true, true, false, 2, 0x0002, 0x4004},
      {"on: odd item meets loose objects", true, true, false, 1, 0x0002, 0x4006},
      {"on: damped, id a multiple of 4", true, false, true, 0, 0x0202, 0x4204},
      {"on: damped, other ids", true, false, true, 2, 0x0202, 0x4004},
      {"on: plain object", true, false, false, 0, 0x0002, 0x4004},
  };
  for (const Case& c : cases) {
    gCore->graphicsSettings.betterPhysics = c.better;
    Entity& e = entityWithIdMod4(c.idMod4);
    if (c.item) {
      Item item;
      item.pickupable = true;
      e.add<Item>(item);
    }
    if (c.damped) {
      WorldObject wo;
      wo.damped = true;
      e.add<WorldObject>(wo);
    }
    Physics& pd = addPhysics(e);
    physics().createObjectBody(e, pd);
    ASSERT_NE(pd.passiveFixture, nullptr) << c.name;
    EXPECT_EQ(pd.passiveFixture->GetFilterData().categoryBits, c.category) << c.name;
    EXPECT_EQ(pd.passiveFixture->GetFilterData().maskBits, c.mask) << c.name;
    EXPECT_EQ(pd.passiveMask, c.mask) << c.name;
    EXPECT_EQ(pd.settles, c.damped && !c.item) << c.name;
    EXPECT_FLOAT_EQ(pd.body->GetLinearDamping(), c.damped ? 0.8f : 0.0f) << c.name;
    EXPECT_EQ(FixturesOf(pd.body, FixtureKind::PickupSensor).size(), c.item ? 1u : 0u) << c.name;
  }
}

TEST_F(BodyCreationTest, SolidAndFixturelessWorldObjects) {
  WorldObject solid;
  solid.solid = true;
  Entity& a = makeEntity();
  a.add<WorldObject>(solid);
  Physics& pa = addPhysics(a);
  physics().createObjectBody(a, pa);
  ASSERT_NE(pa.body, nullptr);
  // Size 1 snaps to 0.9: a circle of radius 0.45 standing on the position.
  ExpectFixtures(pa.body, {{FixtureKind::Other, 0, {-0.45f, 0.0f, 0.45f, 0.9f}, 0x4004, 0xFFFF, false},
                           // The default 1 x 1 quad shrinks by 0.15 on each side.
                           {FixtureKind::Hitbox, 0, {-0.35f, -0.35f, 0.35f, 0.35f}, 0x4004, 0x0000, true}});

  WorldObject bare;
  bare.fixtureless = true;
  bare.reducedGravity = true;
  Entity& b = makeEntity();
  b.add<WorldObject>(bare);
  Physics& pb = addPhysics(b);
  physics().createObjectBody(b, pb);
  ASSERT_NE(pb.body, nullptr);
  EXPECT_EQ(FixtureCount(pb.body), 0);
  EXPECT_EQ(pb.passiveFixture, nullptr);
  EXPECT_FLOAT_EQ(pb.body->GetGravityScale(), 5.625f);
}

TEST_F(BodyCreationTest, SensorReportsWhatAlreadyStandsInside) {
  Entity& inside = makeEntity("inside", {300.0, 300.0});
  humanoid(inside, false);
  Entity& away = makeEntity("away", {320.0, 300.0});
  humanoid(away, false);

  Entity& owner = makeEntity("door");
  Entity& sensorEntity = makeEntity("sensor", {299.0, 300.0});
  Physics config;
  config.kind = PHYSICS_KIND_SENSOR;
  config.sensorOwner = owner.id;
  config.sensorBox = true;
  config.sensorRect[0] = 0.0f;  // x
  config.sensorRect[1] = 3.0f;  // top
  config.sensorRect[2] = 2.0f;  // width
  config.sensorRect[3] = 3.0f;  // height
  Physics& pd = addPhysics(sensorEntity, config);
  postedTriggers();  // nothing else on the stream
  physics().createSensorBody(sensorEntity, pd);
  ASSERT_NE(pd.body, nullptr);
  ExpectFixtures(pd.body, {{FixtureKind::Sensor, 0, {0.0f, 0.0f, 2.0f, 3.0f}, 0x0100, 0x0021, true}});

  // The humanoid overlaps with three hit boxes but enters once.
  const std::vector<EvSensorTriggered> posted = postedTriggers();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].sensor, owner.id);
  EXPECT_EQ(posted[0].trigger, inside.id);
  EXPECT_TRUE(posted[0].entered);
  EXPECT_EQ(posted[0].numTriggers, 1);
  EXPECT_TRUE(pd.triggered);
  EXPECT_EQ(pd.triggers[0], inside.id);
  EXPECT_EQ(pd.triggers[1], InvalidID);
}

TEST_F(BodyCreationTest, RagdollPartsAndJoints) {
  struct Case {
    const char* name;
    bool item;
    bool shield;
    int bodies;
    int joints;
  };
  const Case cases[] = {{"bare hands", false, false, 2, 1}, {"item and shield", true, true, 4, 3}};
  for (const Case& c : cases) {
    Entity& e = makeEntity();
    Humanoid h;
    auto pose = [](double x, double y, double rotation, float scaleX) {
      TweenState s;
      s.position = {x, y};
      s.rotation = rotation;
      s.scale = {scaleX, 1.0f};
      return s;
    };
    h.bodyState.head = pose(300.0, 302.0, 90.0, 1.0f);
    h.bodyState.body = pose(300.0, 300.0, 0.0, 1.0f);
    h.bodyState.item = pose(301.0, 301.0, 45.0, -1.0f);
    h.bodyState.shield = pose(299.0, 301.0, 0.0, 1.0f);
    h.wielding = c.item;
    h.wornGroups[2].worn = c.shield;
    e.add<Humanoid>(h);
    Physics& pd = addPhysics(e);
    physics().createRagdoll(e, pd);
    int bodies = 0;
    for (const Physics::RagdollPart& part : pd.ragdoll) bodies += part.body != nullptr ? 1 : 0;
    EXPECT_EQ(bodies, c.bodies) << c.name;
    EXPECT_EQ(pd.ragdoll[1].body, nullptr) << c.name;  // the spare part
    b2Body* torso = pd.ragdoll[2].body;
    ASSERT_NE(torso, nullptr) << c.name;
    EXPECT_EQ(JointCount(torso), c.joints) << c.name;
    EXPECT_EQ(BodyEntity(torso), InvalidID) << c.name;
    EXPECT_FALSE(torso->IsFixedRotation()) << c.name;

    b2Body* head = pd.ragdoll[0].body;
    ASSERT_NE(head, nullptr) << c.name;
    EXPECT_NEAR(head->GetAngle(), 1.5707963f, 1e-5f) << c.name;
    auto* joint = static_cast<b2RevoluteJoint*>(head->GetJointList()->joint);
    EXPECT_EQ(joint->GetBodyA(), torso) << c.name;
    EXPECT_NEAR(joint->GetReferenceAngle(), 1.5707963f, 1e-5f) << c.name;
    EXPECT_NEAR(joint->GetUpperLimit(), 0.7853982f, 1e-5f) << c.name;
    if (c.item) {
      b2Body* item = pd.ragdoll[3].body;
      ASSERT_NE(item, nullptr);
      EXPECT_NEAR(item->GetAngle(), -0.7853982f, 1e-5f);  // mirrored part
      EXPECT_NEAR(item->GetLinearVelocity().y, 3.0f / item->GetMass(), 1e-3f);  // thrown upwards
      EXPECT_TRUE(static_cast<const b2RevoluteJoint*>(item->GetJointList()->joint)->IsMotorEnabled());
      const b2Fixture* shield = pd.ragdoll[4].body->GetFixtureList();
      EXPECT_EQ(shield->GetFilterData().maskBits, 0);
    }
  }
}

TEST_F(BodyCreationTest, PairModes) {
  struct Case {
    std::uint32_t mode;
    bool second;
    b2Vec2 secondPosition;
    float gravity;
    float limit;
  };
  const Case cases[] = {
      {0, true, {300.0f, 300.0f}, 1.0f, 0.0942478f},
      {1, true, {300.0f, 302.0f}, -50.0f, 0.1570796f},
      {2, false, {}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Physics pd;
    pd.kind = PHYSICS_KIND_PAIR;
    pd.pairInterpolation = c.mode;
    pd.pair.pivot = {300.0, 300.0};
    physics().createPairBody(pd);
    ASSERT_NE(pd.body, nullptr) << c.mode;
    EXPECT_EQ(pd.body->GetType(), b2_kinematicBody) << c.mode;
    ASSERT_EQ(pd.pair.body != nullptr, c.second) << c.mode;
    if (!c.second) continue;
    EXPECT_EQ(pd.pair.body->GetPosition(), c.secondPosition) << c.mode;
    EXPECT_FLOAT_EQ(pd.pair.body->GetGravityScale(), c.gravity) << c.mode;
    auto* joint = static_cast<b2RevoluteJoint*>(pd.pair.body->GetJointList()->joint);
    EXPECT_EQ(joint->GetBodyA(), pd.body) << c.mode;
    EXPECT_NEAR(joint->GetUpperLimit(), c.limit, 1e-6f) << c.mode;
    EXPECT_NEAR(joint->GetLowerLimit(), -c.limit, 1e-6f) << c.mode;
  }
}

TEST_F(BodyCreationTest, ProjectileCirclesOnlyWithARadius) {
  for (float radius : {0.0f, 0.25f}) {
    Entity& e = makeEntity();
    Physics config;
    config.kind = PHYSICS_KIND_PROJECTILE;
    config.projectileRadius = radius;
    Physics& pd = addPhysics(e, config);
    physics().createProjectileBody(e, pd);
    ASSERT_NE(pd.body, nullptr) << radius;
    if (radius == 0.0f) {
      EXPECT_EQ(FixtureCount(pd.body), 0);
      continue;
    }
    const std::vector<b2Fixture*> circles = FixturesOf(pd.body, FixtureKind::Projectile);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_FALSE(circles[0]->IsSensor());
    EXPECT_EQ(circles[0]->GetFilterData().maskBits, 0x4004);
    EXPECT_TRUE(circles[1]->IsSensor());
    EXPECT_EQ(circles[1]->GetFilterData().maskBits, 0x4025);
    EXPECT_EQ(FixturesOf(pd.body, FixtureKind::SensorHeart).size(), 1u);
  }
}

// A sprite whose "idle" frame has a square outline and a flat one (all on a
// line), and whose "walk" mode has two frames.
SpriteDbFile OutlineSprites() {
  auto polygon = [](std::vector<float> xy) {
    SpriteDbPolygon p;
    p.pointCount = static_cast<std::uint8_t>(xy.size() / 2);
    for (std::size_t i = 0; i < xy.size(); ++i) p.points[i] = xy[i];
    return p;
  };
  SpriteDbFile::Frame idle = Frame(0, 0, 16, 16);
  idle.polygons = {polygon({0, 0, 8, 0, 8, -8, 0, -8}), polygon({0, 0, 4, 0, 8, 0})};
  SpriteDbFile::Frame walk0 = Frame(16, 0, 16, 16);
  walk0.polygons = {polygon({0, 0, 16, 0, 16, -8})};
  SpriteDbFile::Frame walk1 = Frame(32, 0, 16, 16);
  walk1.polygons = {polygon({0, 0, 4, 0, 4, -4})};
  SpriteDbFile file;
  file.maps.push_back(Map("outlined", {Mode("idle", {idle}), Mode("walk", {walk0, walk1})}));
  return file;
}

TEST_F(BodyCreationTest, StaticObjectOutlineSkipsDegeneratePolygons) {
  const SpriteLoader& sprites = useSprites(OutlineSprites());
  const SpriteMap* map = sprites.findSpriteMap(GetResourceID("outlined"));
  ASSERT_NE(map, nullptr);
  struct Case {
    const char* name;
    const char* mode;
    bool wrongMode;
    std::size_t polygons;
  };
  const Case cases[] = {{"idle: one usable polygon", "idle", false, 1}, {"a mode the sprite lacks", "jump", true, 1}};
  for (const Case& c : cases) {
    Entity& e = makeEntity();
    SpriteDriver driver(*map);
    driver.animation = Code(c.mode);
    e.add<SpriteDriver>(driver);
    Renderable renderable;
    renderable.scale = {2.0f, 1.0f};
    e.add<Renderable>(renderable);
    Physics config;
    config.frozen = true;
    Physics& pd = addPhysics(e, config);
    LogCapture log;
    physics().createStaticObjectBody(e, pd);
    ASSERT_NE(pd.body, nullptr) << c.name;
    EXPECT_EQ(pd.body->GetType(), b2_staticBody) << c.name;
    ASSERT_EQ(pd.polygons.size(), c.polygons) << c.name;
    // 8 pixels are a block, scaled by 2 across; y grows upwards.
    const b2PolygonShape& square = pd.polygons[0];
    float maxX = 0.0f;
    float maxY = 0.0f;
    for (int i = 0; i < square.m_count; ++i) {
      maxX = std::max(maxX, square.m_vertices[i].x);
      maxY = std::max(maxY, square.m_vertices[i].y);
    }
    EXPECT_FLOAT_EQ(maxX, 2.0f) << c.name;
    EXPECT_FLOAT_EQ(maxY, 1.0f) << c.name;
    EXPECT_EQ(log.count("Skipping degenerate polygon"), 1) << c.name;
    EXPECT_EQ(log.contains(R"(Sprite map has wrong mode! Should be FourCC("jump") but first mode is FourCC("idle"))"), c.wrongMode) << c.name;
    EXPECT_EQ(log.contains("Spritemap: "), c.wrongMode) << c.name;
    EXPECT_EQ(e.get<SpriteDriver>().animation, Code("idle")) << c.name;
  }
}

TEST_F(BodyCreationTest, CreatureCachesOutlinesOfEveryFrame) {
  const SpriteLoader& sprites = useSprites(OutlineSprites());
  const SpriteMap* map = sprites.findSpriteMap(GetResourceID("outlined"));
  ASSERT_NE(map, nullptr);
  Entity& e = makeEntity();
  e.add<Animal>(Animal());
  SpriteDriver driver(*map);
  driver.animation = Code("walk");
  driver.frame = 3;  // wraps to the second frame
  e.add<SpriteDriver>(driver);
  Renderable facingLeft;
  facingLeft.scale.x = -1.0f;
  e.add<Renderable>(facingLeft);
  Physics config;
  config.kind = PHYSICS_KIND_CREATURE;
  Physics& pd = addPhysics(e, config);
  LogCapture log;
  physics().createCreatureBody(e, pd);
  ASSERT_NE(pd.body, nullptr);
  EXPECT_EQ(pd.polygonCache.size(), 3u);
  EXPECT_EQ(pd.polygonCache.at(PolygonCacheKey(Code("idle").value, 0)).size(), 1u);
  EXPECT_EQ(pd.polygonCache.at(PolygonCacheKey(Code("walk").value, 1)).size(), 1u);
  EXPECT_EQ(log.count("Skipping degenerate polygon"), 1);
  ASSERT_EQ(pd.polygons.size(), 1u);
  EXPECT_NEAR(pd.polygons[0].m_vertices[0].x + pd.polygons[0].m_vertices[1].x + pd.polygons[0].m_vertices[2].x,
              1.0f, 1e-5f);  // the small triangle of frame 1

  // The stored key is the one the precise tests compare (raw frame, facing),
  // so the first test after creation uses the outline as it is: emptying the
  // cached set would show up in `polygons` if it were copied again.
  EXPECT_EQ(pd.polygonCacheFrame, 3);
  EXPECT_TRUE(pd.polygonCacheFlipped);
  pd.polygonCache.at(PolygonCacheKey(Code("walk").value, 1)).clear();
  const b2Vec2 at = pd.body->GetPosition();
  EXPECT_TRUE(doHighPrecisionAABBTest(e.id, at.x + 5.0f, at.y + 5.0f, at.x + 5.5f, at.y + 5.5f).tested);
  EXPECT_EQ(pd.polygons.size(), 1u) << "outline copied again";
}

// Creating a body while the world steps is refused with the check, never
// handed to Box2D.
class CreateDuringStep : public b2ContactListener {
 public:
  explicit CreateDuringStep(std::function<void()> run) : mRun(std::move(run)) {}
  void BeginContact(b2Contact*) override {
    if (!mDone) {
      mDone = true;
      mRun();
    }
  }

 private:
  std::function<void()> mRun;
  bool mDone = false;
};

TEST_F(BodyCreationTest, CreatingInsideAStepIsAFailedCheck) {
  for (int i = 0; i < 2; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.0f, 0.1f * static_cast<float>(i));
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    bodyWorld().CreateBody(&def)->CreateFixture(&circle, 1.0f);
  }
  Entity& e = makeEntity();
  Physics& pd = addPhysics(e);
  bool ran = false;
  CreateDuringStep listener([&] {
    ran = true;
    TQ_EXPECT_FATAL(physics().createObjectBody(e, pd), "Check failed: (pd.body != nullptr): ");
  });
  bodyWorld().SetContactListener(&listener);
  bodyWorld().Step(1.0f / 30.0f, 8, 3);
  static b2ContactListener plain;
  bodyWorld().SetContactListener(physics().contactListener() != nullptr
                                     ? static_cast<b2ContactListener*>(physics().contactListener())
                                     : &plain);
  EXPECT_TRUE(ran);
  EXPECT_EQ(pd.body, nullptr);
}

}  // namespace
}  // namespace tq::test
