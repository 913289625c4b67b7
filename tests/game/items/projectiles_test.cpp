// Projectiles and sensors: what each kind carries, that a projectile flies in
// the frame it is made, the burning arrow's effect, goop's cosmetic look,
// the shapes sensors cover and a missing sprite map.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "physics/support/physics_world.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gameerror.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/item.h"
#include "tq/component/projectile.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/game/items/projectiles.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {
namespace {

using test::Frame;
using test::LogCapture;

const sf::Vector2<double> kStart{384.0, 400.0};

class ProjectilesTest : public test::PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    installWorld();
    gItemFactoryStreamer = &streamer;
    SpriteDbFile::Map glowing = test::Map("sprite/particle/goop_2", {test::Mode("anim", {Frame(0, 0, 4, 4)})});
    glowing.header.emitStrength = 0.6f;
    glowing.header.emitKeyColours[0] = 0x40FF40FFu;
    useSprites({test::Map("sprite/item/arrow", {test::Mode("icon", {Frame(0, 0, 8, 8)})}),
                test::Map("sprite/item/pebble_projectile", {test::Mode("icon", {Frame(0, 0, 4, 4)})}),
                test::Map("sprite/particle/goop_1", {test::Mode("anim", {Frame(0, 0, 3, 3)})}), glowing,
                test::Map("sprite/particle/goop_3", {test::Mode("anim", {Frame(0, 0, 5, 5)})})});
  }

  void TearDown() override {
    gItemFactoryStreamer = nullptr;
    sprites.uninstall();
    PhysicsWorldTest::TearDown();
  }

  void useSprites(std::vector<SpriteDbFile::Map> maps) {
    sprites.use(std::move(maps));
  }

  Entity& E(EntityID id) { return entities().getEntity(id); }

  std::vector<EvApplyStatusEffect> effects() { return test::PostedEvents<EvApplyStatusEffect>(streamer); }

  EventStreamer streamer;
  test::InstalledSprites sprites;
};

TEST_F(ProjectilesTest, EachKindFliesWithItsOwnValues) {
  const EntityID shooter = makeEntity("crossbowman").id;
  struct Case {
    const char* what;
    EntityID (*make)(EntityID shooter);
    int kind;
    float radius;
    float damage;
    DamageType damageType;
    bool explodes;
    const char* name;
    bool hasItem;
  };
  const Case cases[] = {
      {"arrow",
       [](EntityID s) {
         EntityID out = InvalidID;
         return CreateArrow(out, false, s, kStart, 12.0f, 3.0f);
       },
       0, 0.3f, 3.0f, DamageType::Normal, false, "an arrow", true},
      {"goop",
       [](EntityID s) {
         EntityID out = InvalidID;
         return CreateGoopProjectile(out, s, kStart, 12.0f, 3.0f);
       },
       1, 0.2f, 0.5f, DamageType::Poison, true, "", false},
      {"pebble",
       [](EntityID s) {
         EntityID out = InvalidID;
         return CreatePebble(out, s, kStart, 12.0f, 3.0f);
       },
       2, 0.2f, 0.5f, DamageType::Normal, false, "a pebble", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EntityID id = c.make(shooter);
    ASSERT_NE(id, InvalidID);
    Entity& e = E(id);
    EXPECT_EQ(e.position, kStart);
    EXPECT_EQ(std::string(e.name.c_str()), c.name);

    const Projectile& p = e.get<Projectile>();
    EXPECT_TRUE(p.enabled);
    EXPECT_EQ(p.type, c.kind);
    EXPECT_FLOAT_EQ(p.radius, c.radius);
    EXPECT_FLOAT_EQ(p.damage, c.damage);
    EXPECT_EQ(p.damageType, static_cast<int>(c.damageType));
    EXPECT_EQ(p.explodes, c.explodes);
    EXPECT_EQ(p.owner, shooter);
    EXPECT_EQ(p.sourceItem, InvalidID);

    // In the world at once.
    EXPECT_TRUE(e.get<SpriteDriver>().enabled);
    EXPECT_TRUE(e.get<WorldObject>().enabled);
    EXPECT_TRUE(e.get<Renderable>().enabled);
    EXPECT_TRUE(e.get<Physics>().enabled);
    EXPECT_TRUE(e.get<Effectable>().enabled);

    const Physics& body = e.get<Physics>();
    EXPECT_EQ(body.kind, PHYSICS_KIND_PROJECTILE);
    EXPECT_EQ(body.velocity, sf::Vector2f(12.0f, 3.0f));
    const Renderable& r = e.get<Renderable>();
    EXPECT_EQ(r.depth, 100);
    EXPECT_EQ(r.cullMargin, sf::Vector2f(4.0f, 4.0f));

    ASSERT_EQ(e.has<Item>(), c.hasItem);
    if (c.hasItem) {
      // The flying arrow is not picked up; the one it leaves behind is.
      const Item& item = e.get<Item>();
      EXPECT_EQ(item.itemInfoId, GetResourceID("item/arrow"));
      EXPECT_EQ(item.itemBaseType, static_cast<int>(ItemBaseType::Item));
      EXPECT_EQ(item.count, 1);
      EXPECT_FALSE(item.pickupable);
      EXPECT_TRUE(item.enabled);
    }
  }
}

TEST_F(ProjectilesTest, TheBodyMovesInTheFrameTheProjectileIsMade) {
  EntityID pebble = InvalidID;
  CreatePebble(pebble, InvalidID, kStart, 12.0f, 0.0f);
  frame(PhysicsSystem::kFixedStep);
  const Physics& body = E(pebble).get<Physics>();
  ASSERT_NE(body.body, nullptr);
  EXPECT_GT(body.body->GetPosition().x, kStart.x + 0.1);
  EXPECT_LT(body.body->GetPosition().y, kStart.y) << "gravity pulls it down";
}

TEST_F(ProjectilesTest, OnlyAnIgnitedArrowCarriesFire) {
  EntityID plain = InvalidID;
  CreateArrow(plain, false, InvalidID, kStart, 1.0f, 0.0f);
  EXPECT_TRUE(effects().empty());

  EntityID burning = InvalidID;
  CreateArrow(burning, true, InvalidID, kStart, 1.0f, 0.0f);
  const std::vector<EvApplyStatusEffect> posted = effects();
  ASSERT_EQ(posted.size(), 1u);
  const EvApplyStatusEffect& event = posted[0];
  EXPECT_EQ(event.target, burning);
  EXPECT_EQ(event.owner, InvalidID);
  EXPECT_FALSE(event.notify);
  EXPECT_FALSE(event.innate);
  EXPECT_EQ(event.effect.type, StatusEffectType::Ignite);
  EXPECT_EQ(event.effect.durationType, EffectDuration::Permanent);
  EXPECT_EQ(event.effect.value, 1.0);
}

TEST_F(ProjectilesTest, GoopLooksAreCosmeticDraws) {
  const ResourceID looks[] = {GetResourceID("sprite/particle/goop_1"), GetResourceID("sprite/particle/goop_2"),
                              GetResourceID("sprite/particle/goop_3")};
  CSrand(12);
  std::vector<ResourceID> expected;
  for (int i = 0; i < 8; ++i) expected.push_back(looks[CRand() % 3]);
  ASSERT_GT(std::set<ResourceID>(expected.begin(), expected.end()).size(), 1u) << "a seed showing more than one look";

  // A region being generated meanwhile keeps its own sequence.
  Random generation(5);
  Random untouched(5);
  ScopedWorldGenItems generating(&generation);
  CSrand(12);
  std::vector<ResourceID> shown;
  for (int i = 0; i < 8; ++i) {
    EntityID goop = InvalidID;
    CreateGoopProjectile(goop, InvalidID, kStart, 0.0f, 0.0f);
    ASSERT_NE(goop, InvalidID);
    shown.push_back(E(goop).get<SpriteDriver>().spriteId);
    // Only the glowing look lights itself.
    const bool glows = shown.back() == looks[1];
    EXPECT_EQ(E(goop).get<Renderable>().glowA, glows);
    const std::vector<EvApplyStatusEffect> posted = effects();
    ASSERT_EQ(posted.size(), glows ? 1u : 0u);
    if (glows) {
      EXPECT_EQ(posted[0].target, goop);
      EXPECT_EQ(posted[0].effect.type, StatusEffectType::Illuminate);
      EXPECT_EQ(posted[0].effect.value, 4.0);
    }
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(generation.uniform(), untouched.uniform());
}

TEST_F(ProjectilesTest, SensorsCoverTheirShapesAroundTheirPosition) {
  const EntityID owner = makeEntity("trap").id;
  struct Case {
    const char* what;
    bool box;
    float rect[4];  // left, top, width, height; or the radius first
    float expected[4];  // lower x, lower y, upper x, upper y, relative
  };
  const Case cases[] = {
      {"box centred", true, {-4.0f, 4.0f, 8.0f, 8.0f}, {-4.0f, -4.0f, 4.0f, 4.0f}},
      {"box above and right", true, {1.0f, 3.0f, 2.0f, 1.0f}, {1.0f, 2.0f, 3.0f, 3.0f}},
      {"circle", false, {2.5f, 0.0f, 0.0f, 0.0f}, {-2.5f, -2.5f, 2.5f, 2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EntityID sensor = InvalidID;
    if (c.box) {
      CreateBoxSensor(sensor, owner, kStart, c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
    } else {
      CreateCircleSensor(sensor, c.rect[0], owner, kStart);
    }
    ASSERT_NE(sensor, InvalidID);
    {
      Entity& e = E(sensor);
      EXPECT_EQ(e.position, kStart);
      EXPECT_FALSE(e.has<Renderable>() || e.has<SpriteDriver>() || e.has<WorldObject>() || e.has<Projectile>());
      const Physics& p = e.get<Physics>();
      EXPECT_TRUE(p.enabled);
      EXPECT_EQ(p.kind, PHYSICS_KIND_SENSOR);
      EXPECT_EQ(p.sensorOwner, owner);
      EXPECT_EQ(p.sensorBox, c.box);
    }
    frame(PhysicsSystem::kFixedStep);
    const b2Body* body = E(sensor).get<Physics>().body;
    ASSERT_NE(body, nullptr);
    const b2Fixture* fixture = body->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_TRUE(fixture->IsSensor());
    b2AABB box;
    fixture->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
    const float tolerance = 0.02f;  // Box2D's polygon skin
    EXPECT_NEAR(box.lowerBound.x - kStart.x, c.expected[0], tolerance);
    EXPECT_NEAR(box.lowerBound.y - kStart.y, c.expected[1], tolerance);
    EXPECT_NEAR(box.upperBound.x - kStart.x, c.expected[2], tolerance);
    EXPECT_NEAR(box.upperBound.y - kStart.y, c.expected[3], tolerance);
  }
}

TEST_F(ProjectilesTest, AMissingSpriteMapMakesNoProjectile) {
  useSprites({});
  LogCapture log;
  EntityID pebble = InvalidID;
  EXPECT_THROW(CreatePebble(pebble, InvalidID, kStart, 0.0f, 0.0f), GameError);
  EXPECT_TRUE(log.contains("Check failed: (sm != nullptr): "));

  // After the game's first fatal error the check only writes: still nothing
  // is made, and the caller gets the invalid id.
  gFatalRaised = true;
  EntityID arrow = EntityID(5);
  CreateArrow(arrow, true, InvalidID, kStart, 0.0f, 0.0f);
  gFatalRaised = false;
  EXPECT_EQ(arrow, InvalidID);
  EXPECT_TRUE(effects().empty());
  int projectiles = 0;
  for (const Projectile& p : entities().getComponentArray<Projectile>()) projectiles += p.entityId != InvalidID;
  EXPECT_EQ(projectiles, 0);
}

}  // namespace
}  // namespace tq
