// The world object system's update: lifetimes, arrow traps, damaging
// sensors, rotting corpses, dropped items, the staggered checks, and the
// wheels of wheel kinds. Contacts are written straight into the sensors'
// physics records; bodies are hand-made Box2D bodies that do not move.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <utility>

#include <memory>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "support/capture_logger.h"
#include "system/support/null_item_factory.h"
#include "tq/game/items/itemmanager.h"
#include "tq/common/fourcc.h"
#include "tq/common/gameerror.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/animal.h"
#include "tq/component/decoration.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itemfactory.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/world/worldobjectsystem.h"

namespace tq::test {
namespace {

// Records arrows; makes sprite entities as the game's factory will (driver
// and renderable disabled until the caller has set them up).
class FakeFactory : public NullItemFactory {
 public:
  struct Arrow {
    EntityID owner;
    sf::Vector2<double> start;
    sf::Vector2f velocity;
  };
  EntityID createItem(ResourceID) override { return InvalidID; }
  EntityID createBlockItem(std::uint16_t, bool) override { return InvalidID; }
  EntityID createArrow(bool, EntityID owner, sf::Vector2<double> start, sf::Vector2f velocity) override {
    arrows.push_back({owner, start, velocity});
    return InvalidID;
  }
  EntityID createBasicSpriteEntity(ResourceID sprite, bool, float, float) override {
    Entity& e = gCore->entitySystem->createEntity();
    const EntityID id = e.id;
    SpriteDriver driver;
    driver.spriteId = sprite;
    e.add(driver);
    e.add(Renderable());
    Entity& made = gCore->entitySystem->getEntity(id);
    made.disable<SpriteDriver>();
    made.disable<Renderable>();
    sprites.push_back(id);
    return id;
  }

  std::vector<Arrow> arrows;
  std::vector<EntityID> sprites;
};

// The events of the kinds these tests read, from one processing pass.
struct Streamed {
  std::vector<EvTryDamageEntity> damage;
  std::vector<EvKillEntity> kills;
  std::vector<EvFxTriggerMeleeFreeze> freezes;
};

Streamed Drain(EventStreamer& system) {
  Streamed out;
  system.toggleWriteBuffer();
  EventInput& in = system.readInput();
  while (in.peek() != EventInput::kEnd) {
    const auto kind = static_cast<EventType>(in.get());
    EXPECT_EQ(in.get(), 0) << "delay";
    alignas(16) unsigned char bytes[512];
    ReadEventBody(in, kind, bytes);
    if (kind == EvTryDamageEntity::kKind) out.damage.push_back(*reinterpret_cast<EvTryDamageEntity*>(bytes));
    if (kind == EvKillEntity::kKind) out.kills.push_back(*reinterpret_cast<EvKillEntity*>(bytes));
    if (kind == EvFxTriggerMeleeFreeze::kKind) out.freezes.push_back(*reinterpret_cast<EvFxTriggerMeleeFreeze*>(bytes));
  }
  in.clear();
  in.releaseConsumed();
  return out;
}

struct Cloud {
  int layer;
  float stage;
  sf::Vector2<double> centre;
  float width, height;
};

class WorldObjectBehavioursTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    installWorld();
    if (physics().bodyWorld() == nullptr) physics().mBodyWorld = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    system = std::make_unique<WorldObjectSystem>();
    WorldObjectSystem::sFrameCounter = 0;
    SetItemFactoryForTests(&factory);
    SetCreateAreaEmitterForTests([this](int layer, float stage, sf::Vector2<double> c, float w, float h) {
      clouds.push_back({layer, stage, c, w, h});
      return InvalidID;
    });
    SetSpawnMobForTests([this](ResourceID type, sf::Vector2<double> position, sf::Vector2<double>) {
      EXPECT_EQ(type, GetResourceID("mob/fly_blow"));
      Entity& fly = makeEntity("fly", position);
      const EntityID id = fly.id;
      Mob mob;
      mob.age = 0.0f;
      fly.add(mob);
      flies.push_back(id);
      return id;
    });
    coreSpawner = std::exchange(gCore->mobSpawner, &spawner);
  }
  void TearDown() override {
    gCore->mobSpawner = coreSpawner;
    SetSpawnMobForTests(nullptr);
    SetCreateAreaEmitterForTests(nullptr);
    SetItemFactoryForTests(nullptr);
    system.reset();
    PhysicsWorldTest::TearDown();
  }

  // A world object already registered (registration has its own tests).
  Entity& object(WorldObject record, sf::Vector2<double> position = {300.0, 300.0}) {
    Entity& e = makeEntity("object", position);
    const EntityID id = e.id;
    record.registered = true;
    e.add(record);
    return entities().getEntity(id);
  }
  WorldObject& wo(EntityID id) { return entities().getEntity(id).get<WorldObject>(); }
  // An entity with a fixed box body centred on the point.
  Entity& body(const std::string& name, sf::Vector2<double> centre) {
    Entity& e = makeEntity(name, centre);
    const EntityID id = e.id;
    e.add(Physics());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(static_cast<float>(centre.x), static_cast<float>(centre.y));
    SetBodyEntity(def, id);
    b2Body* made = physics().bodyWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.4f, 0.4f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.isSensor = true;
    SetFixtureKind(fd, FixtureKind::Sensor);
    made->CreateFixture(&fd);
    Physics& p = entities().getEntity(id).get<Physics>();
    p.body = made;
    p.init = true;
    return entities().getEntity(id);
  }
  // A creature the sensors may hurt.
  Entity& monster(sf::Vector2<double> centre) {
    Entity& e = body("monster", centre);
    const EntityID id = e.id;
    e.add(Mob(8));
    entities().getEntity(id).add(Health(10.0f, 0u, true));
    return entities().getEntity(id);
  }
  // The sensor touches these entities (slots from 0).
  void touch(EntityID sensor, std::vector<EntityID> targets) {
    Physics& p = entities().getEntity(sensor).get<Physics>();
    p.triggered = !targets.empty();
    for (EntityID& slot : p.triggers) slot = InvalidID;
    for (std::size_t i = 0; i < targets.size(); ++i) p.triggers[i * 2] = targets[i];  // gaps are skipped
  }
  void run(int updates, double dt) {
    for (int i = 0; i < updates; ++i) system->update(2, dt);
  }
  bool alive(EntityID id) { return entities().has(id); }

  std::unique_ptr<WorldObjectSystem> system;
  FakeFactory factory;
  MobSpawner spawner;
  MobSpawner* coreSpawner = nullptr;  // the core\'s, put back after the test
  std::vector<Cloud> clouds;
  std::vector<EntityID> flies;
};

WorldObject SpikeSensor(EntityID sensor) {
  WorldObject record;
  record.sensors.push_back(sensor);
  record.sensorCausesDamage = true;
  record.sensorDamageType = 2;
  record.sensorDamageStrength = 3.5;
  return record;
}

// ---- the first updates ----

TEST_F(WorldObjectBehavioursTest, NothingIsAgedDamagedOrShotBeforeTheThirdUpdate) {
  Entity& target = monster({310.0, 300.0});
  const EntityID t = target.id;
  const EntityID s = body("sensor", {309.0, 300.0}).id;
  WorldObject record = SpikeSensor(s);
  record.hasLifetime = true;
  record.lifetime = 0.1f;
  record.isArrowTrap = true;
  record.arrows = 2;
  const EntityID e = object(record).id;
  touch(s, {t});

  run(2, 0.5);
  EXPECT_EQ(wo(e).age, 0.0f);
  EXPECT_EQ(wo(e).arrows, 2);
  EXPECT_TRUE(Drain(*system).damage.empty());
  EXPECT_TRUE(alive(e));
  EXPECT_EQ(wo(e).updateCount, 2u);

  run(1, 0.5);
  EXPECT_FALSE(alive(e)) << "the lifetime ends at the third update";
}

// ---- lifetime ----

TEST_F(WorldObjectBehavioursTest, TimedSensorsDamageUntilTheirSensorLifetimeAndEndAtTheirLifetime) {
  struct Case {
    float sensorLifetime;
    bool emitter;
    float lastDamageAge;  // the age of the last pass that hit
    bool removedAt10;
  };
  for (const Case& c : std::vector<Case>{{999.0f, false, 9.5f, true}, {2.0f, false, 1.5f, true},
                                         {999.0f, true, 12.0f, false}}) {
    SCOPED_TRACE(testing::Message() << "sensorLifetime " << c.sensorLifetime << " emitter " << c.emitter);
    const EntityID t = monster({310.0, 300.0}).id;
    const EntityID s = body("sensor", {309.0, 300.0}).id;
    WorldObject record = SpikeSensor(s);
    record.hasLifetime = true;
    record.lifetime = 10.0f;
    record.sensorLifetime = c.sensorLifetime;
    Entity& made = object(record);
    const EntityID e = made.id;
    if (c.emitter) made.add(ParticleEmitter());
    touch(s, {t});
    run(2, 0.5);

    float lastDamage = -1.0f;
    float removedAge = -1.0f;
    for (int i = 0; i < 30 && removedAge < 0.0f; ++i) {
      entities().getEntity(t).get<Health>().hitTimer = 0;
      run(1, 0.5);
      if (!Drain(*system).damage.empty()) lastDamage = wo(e).age;
      if (!alive(e)) removedAge = static_cast<float>(i + 1) * 0.5f;
      if (c.emitter && wo(e).age >= 12.0f) break;
    }
    EXPECT_EQ(lastDamage, c.lastDamageAge);
    if (c.removedAt10) {
      EXPECT_EQ(removedAge, 10.0f);
    } else {
      EXPECT_TRUE(alive(e));
      EXPECT_TRUE(entities().getEntity(e).get<ParticleEmitter>().stopped);
    }
    entities().removeEntity(t, 0);
    entities().removeEntity(s, 0);
    if (alive(e)) entities().removeEntity(e, 0);
    entities().update();
  }
}

// ---- arrow traps ----

TEST_F(WorldObjectBehavioursTest, ArrowTrapsShootAlongOneAxisAtAnUnblockedTarget) {
  struct Case {
    sf::Vector2<double> offset;  // target centre from the muzzle
    sf::Vector2f velocity;
  };
  const sf::Vector2<double> position{300.0, 300.0};
  const sf::Vector2<double> muzzle{0.5, 1.0};
  const sf::Vector2<double> from = position + muzzle;
  for (const Case& c : std::vector<Case>{{{1.0, 3.0}, {0.0f, 80.0f}},
                                         {{3.0, 3.0}, {80.0f, 0.0f}},  // a tie goes horizontal
                                         {{-4.0, 1.0}, {-80.0f, 0.0f}},
                                         {{0.5, -6.0}, {0.0f, -80.0f}}}) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
    factory.arrows.clear();
    const EntityID t = body("target", from + c.offset).id;
    const EntityID s = body("sensor", from).id;
    WorldObject record;
    record.isArrowTrap = true;
    record.arrows = 5;
    record.muzzleOffset = muzzle;
    record.sensors.push_back(s);
    const EntityID e = object(record, position).id;
    run(2, 0.125);
    touch(s, {t});

    run(1, 0.125);
    ASSERT_EQ(factory.arrows.size(), 1u);
    EXPECT_EQ(factory.arrows[0].owner, e);
    EXPECT_EQ(factory.arrows[0].start, from);
    EXPECT_FLOAT_EQ(factory.arrows[0].velocity.x, c.velocity.x);
    EXPECT_FLOAT_EQ(factory.arrows[0].velocity.y, c.velocity.y);
    EXPECT_EQ(wo(e).arrows, 4);
    EXPECT_EQ(wo(e).trapCooldown, 1.0f);

    run(8, 0.125);  // the cooldown runs down first
    EXPECT_EQ(factory.arrows.size(), 1u);
    run(1, 0.125);
    EXPECT_EQ(factory.arrows.size(), 2u);
    for (EntityID id : {t, s, e}) entities().removeEntity(id, 0);
    entities().update();
  }
}

TEST_F(WorldObjectBehavioursTest, ArrowTrapsHoldFireWhenEmptyBlockedOrUntouched) {
  const sf::Vector2<double> from{300.0, 300.0};
  const EntityID t = body("target", from + sf::Vector2<double>(4.0, 0.0)).id;
  const EntityID s = body("sensor", from).id;
  touch(s, {t});

  WorldObject empty;
  empty.isArrowTrap = true;
  empty.arrows = 0;
  empty.trapCooldown = 0.7f;
  empty.sensors.push_back(s);
  const EntityID none = object(empty, from).id;

  WorldObject blocked = empty;
  blocked.arrows = 3;
  blocked.trapCooldown = 0.0f;
  const EntityID walled = object(blocked, from).id;
  b2BodyDef def;
  def.position.Set(302.0f, 300.0f);
  b2Body* wall = physics().bodyWorld()->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  b2FixtureDef fd;
  fd.shape = &box;
  fd.filter.categoryBits = 0x0004;  // the block world's category
  SetFixtureKind(fd, FixtureKind::BlockFull);
  wall->CreateFixture(&fd);

  WorldObject idle = blocked;
  idle.trapCooldown = -0.3f;
  idle.sensors.clear();
  idle.sensors.push_back(body("bare sensor", from).id);
  const EntityID untouched = object(idle, from).id;

  run(5, 0.1);
  EXPECT_TRUE(factory.arrows.empty());
  EXPECT_EQ(wo(none).trapCooldown, 0.7f) << "an empty trap keeps its cooldown";
  EXPECT_EQ(wo(walled).arrows, 3);
  EXPECT_EQ(wo(walled).trapCooldown, 0.0f);
  EXPECT_EQ(wo(untouched).trapCooldown, 0.0f);
}

// ---- sensors ----

TEST_F(WorldObjectBehavioursTest, ASensorPassHitsEachCreatureOnceAndNotWhileItsHitCountdownRuns) {
  Entity& target = monster({305.0, 300.0});
  const EntityID t = target.id;
  const EntityID left = body("left sensor", {306.0, 300.0}).id;
  const EntityID right = body("right sensor", {307.0, 300.0}).id;
  WorldObject record = SpikeSensor(left);
  record.sensors.push_back(right);
  record.sensorDamageDestroy = true;
  const EntityID e = object(record).id;
  touch(left, {t});
  touch(right, {t});
  run(3, 0.1);
  const Streamed first = Drain(*system);
  const std::vector<EvTryDamageEntity>& hits = first.damage;
  ASSERT_EQ(hits.size(), 1u);
  const EvTryDamageEntity& hit = hits[0];
  EXPECT_EQ(hit.entity, t);
  EXPECT_EQ(hit.damager, InvalidID);
  EXPECT_EQ(hit.type, static_cast<DamageType>(2));
  EXPECT_EQ(hit.mType, static_cast<MiningType>(6));
  EXPECT_FLOAT_EQ(hit.amount, 3.5f);
  EXPECT_TRUE(hit.lethal);
  EXPECT_EQ(hit.dx, 1.0f) << "the sensor lies to the right of the target";
  EXPECT_EQ(hit.damageCause, static_cast<DamageCause>(7));
  EXPECT_TRUE(hit.triggerEffectOnSuccess);
  EXPECT_EQ(entities().getEntity(t).get<Health>().hitTimer, 1000);
  const Physics& knocked = entities().getEntity(t).get<Physics>();
  EXPECT_TRUE(knocked.hasPendingImpulse);
  EXPECT_EQ(knocked.pendingImpulse, sf::Vector2<double>(-2.0, 2.0)) << "away from the sensor and up, times 2";
  ASSERT_EQ(first.kills.size(), 1u) << "a destroyed-on-hit object ends itself";
  EXPECT_EQ(first.kills[0].entity, e);
  EXPECT_TRUE(first.freezes.empty()) << "only the player's hits freeze";

  run(1, 0.1);
  EXPECT_TRUE(Drain(*system).damage.empty()) << "the countdown runs";
  entities().getEntity(t).get<Health>().hitTimer = 0;
  run(1, 0.1);
  EXPECT_EQ(Drain(*system).damage.size(), 1u);

  // Without a Health record nothing counts down: once per pass, every pass.
  const EntityID ghost = body("ghost", {305.0, 302.0}).id;
  entities().getEntity(ghost).add(Mob(8));
  touch(left, {ghost});
  touch(right, {ghost});
  run(1, 0.1);
  EXPECT_EQ(Drain(*system).damage.size(), 1u);
  run(1, 0.1);
  EXPECT_EQ(Drain(*system).damage.size(), 1u);
}

TEST_F(WorldObjectBehavioursTest, SensorsSpareWhatTheyMayNotHurt) {
  // Its Humanoids have no body to build: the humanoid controller stays out.
  WithoutSystem noHumanoidController(gCore->humanoidController);

  struct Case {
    const char* name;
    std::function<void(Entity&, WorldObject&)> make;
    bool hit;
  };
  const std::vector<Case> cases = {
      {"a monster", [](Entity&, WorldObject&) {}, true},
      {"the player", [](Entity& t, WorldObject&) { t.add(Humanoid()); t.add(PlayerControl()); }, true},
      {"another humanoid", [](Entity& t, WorldObject&) { t.add(Humanoid()); }, false},
      {"an ignored entity", [](Entity& t, WorldObject& w) { w.sensorIgnores.push_back(t.id); }, false},
      {"a recovering entity",
       [](Entity& t, WorldObject&) {
         Effectable fx;
         fx.spawning = true;
         t.add(fx);
       },
       false},
      {"a hurt entity", [](Entity& t, WorldObject&) { t.get<Health>().hurtTimer = 200; }, false},
      {"no mob", [](Entity& t, WorldObject&) { t.remove<Mob>(); }, false},
      {"itself", [](Entity&, WorldObject&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityID t = monster({310.0, 300.0}).id;
    const EntityID s = body("sensor", {309.0, 300.0}).id;
    WorldObject record = SpikeSensor(s);
    c.make(entities().getEntity(t), record);
    const bool itself = std::string(c.name) == "itself";
    const EntityID e = itself ? t : object(record).id;
    record.registered = true;
    if (itself) entities().getEntity(t).add(record);
    touch(s, {t});
    run(3, 0.1);
    const Streamed streamed = Drain(*system);
    EXPECT_EQ(streamed.damage.size(), c.hit ? 1u : 0u);
    const bool player = entities().getEntity(t).has<PlayerControl>();
    const auto& freezes = streamed.freezes;
    ASSERT_EQ(freezes.size(), player ? 1u : 0u);
    if (player) {
      EXPECT_EQ(freezes[0].strength, 0.5f);
    }
    for (EntityID id : {t, s, e}) {
      if (alive(id)) entities().removeEntity(id, 0);
    }
    entities().update();
  }
}

TEST_F(WorldObjectBehavioursTest, AnimatedSensorsOpenOnContactAndCloseAfterTheirAnimations) {
  const EntityID t = monster({310.0, 300.0}).id;
  const EntityID s = body("sensor", {309.0, 300.0}).id;
  WorldObject record;
  record.sensors.push_back(s);
  record.sensorCausesDamageOnAnimation = true;
  record.sensorKnockback = 0.0;
  Entity& made = object(record);
  const EntityID e = made.id;
  made.add(SpriteDriver());
  SpriteDriver& driver = entities().getEntity(e).get<SpriteDriver>();
  run(3, 0.1);
  EXPECT_FALSE(wo(e).sensorOpen) << "nothing touches it";

  touch(s, {t});
  run(1, 0.1);
  EXPECT_TRUE(wo(e).sensorOpen);
  EXPECT_EQ(driver.animation, FourCC(std::string("open")));
  EXPECT_TRUE(driver.playing && driver.playOnce);
  EXPECT_EQ(Drain(*system).damage.size(), 1u);
  EXPECT_FALSE(entities().getEntity(t).get<Physics>().hasPendingImpulse) << "no knockback at 0";

  run(10, 0.1);
  EXPECT_EQ(wo(e).sensorTimer, 0.0f) << "waits while the animation plays";
  driver.playing = false;
  run(6, 0.1);
  EXPECT_TRUE(wo(e).sensorClosing);
  EXPECT_EQ(driver.animation, FourCC(std::string("clos")));
  driver.playing = false;
  touch(s, {});
  run(11, 0.1);
  EXPECT_FALSE(wo(e).sensorClosing);
  EXPECT_FALSE(wo(e).sensorOpen);
  EXPECT_TRUE(Drain(*system).damage.empty()) << "one pass per opening";
}

// ---- corpses ----

TEST_F(WorldObjectBehavioursTest, BlowFliesComeAboveGraphicsLevelOneToLargeCorpsesOnTheGround) {
  struct Case {
    int graphicsLevel;
    int corpseSize;
    bool onGround;
    bool flies;
  };
  for (const Case& c : std::vector<Case>{
           {2, 2, true, true}, {1, 2, true, false}, {2, 1, true, false}, {2, 2, false, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.graphicsLevel << " size " << c.corpseSize);
    gCore->graphicsSettings.graphicsLevel = c.graphicsLevel;
    flies.clear();
    WorldObject record;
    record.isCorpse = true;
    record.decayTime = 100.0;
    record.corpseSize = c.corpseSize;
    Entity& corpse = object(record);
    const EntityID e = corpse.id;
    Physics physics;
    physics.onGround = c.onGround;
    corpse.add(physics);
    run(3, 0.1);
    if (!c.flies) {
      EXPECT_TRUE(flies.empty());
    } else {
      ASSERT_GE(flies.size(), 1u);
      ASSERT_LE(flies.size(), 3u);
      for (EntityID fly : flies) {
        const float age = entities().getEntity(fly).get<Mob>().age;
        EXPECT_GE(age, 0.0f);
        EXPECT_LE(age, 3.0f);
        EXPECT_EQ(entities().getEntity(fly).position, entities().getEntity(e).position);
      }
      EXPECT_GE(wo(e).flyTimer, 3.0);
      EXPECT_LE(wo(e).flyTimer, 6.0);
      const std::size_t first = flies.size();
      run(29, 0.1);
      EXPECT_EQ(flies.size(), first) << "the next swarm waits at least 3 s";
    }
    entities().removeEntity(e, 0);
    entities().update();
  }
}

TEST_F(WorldObjectBehavioursTest, ACorpseRaisesOneRotCloudShapedByItsBody) {
  // Its Humanoids have no body to build: the humanoid controller stays out.
  WithoutSystem noHumanoidController(gCore->humanoidController);

  struct Case {
    const char* name;
    bool animal;
    sf::Vector2<double> centre;  // from the position
    float width, height;
  };
  for (const Case& c : std::vector<Case>{{"animal", true, {0.0, 1.5}, 2.0f, 3.0f},
                                         {"humanoid on its side", false, {0.0, 1.0}, 3.0f, 2.0f}}) {
    SCOPED_TRACE(c.name);
    clouds.clear();
    WorldObject record;
    record.isCorpse = true;
    record.decayTime = 1.0;
    Entity& corpse = object(record, {320.0, 310.0});
    const EntityID e = corpse.id;
    Renderable look;
    look.depth = 40;
    // Registration takes the drawn size from the Renderable, 2 wide and 3
    // high: a sprite's rectangle, a humanoid figure's body size.
    look.glowRect[2] = look.bodySize.x = 2.0f;
    look.glowRect[3] = look.bodySize.y = 3.0f;
    corpse.add(look);
    if (c.animal) {
      entities().getEntity(e).add(Animal());
    } else {
      entities().getEntity(e).add(Humanoid());
    }
    run(2, 0.3);
    run(1, 0.3);
    EXPECT_TRUE(clouds.empty()) << "decayTime 0.7";
    run(1, 0.3);
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_EQ(clouds[0].layer, 41);
    EXPECT_EQ(clouds[0].stage, 0.75f);
    EXPECT_EQ(clouds[0].centre, sf::Vector2<double>(320.0, 310.0) + c.centre);
    EXPECT_EQ(clouds[0].width, c.width);
    EXPECT_EQ(clouds[0].height, c.height);
    run(1, 0.3);
    EXPECT_EQ(clouds.size(), 1u) << "once";
    entities().removeEntity(e, 0);
    entities().update();
  }

  // A rotting thing that is not a creature's corpse makes none.
  clouds.clear();
  WorldObject meat;
  meat.decays = true;
  meat.decayTime = 0.2;
  const EntityID e = object(meat).id;
  entities().getEntity(e).add(Animal());
  run(3, 0.1);
  EXPECT_TRUE(clouds.empty());
  EXPECT_TRUE(wo(e).rotEmitterMade);
}

TEST_F(WorldObjectBehavioursTest, ARottedCorpseGoesWithTheItemsItCarries) {
  WorldObject record;
  record.isCorpse = true;
  record.decayTime = 0.25;
  Entity& corpse = object(record);
  const EntityID e = corpse.id;
  const EntityID sword = makeEntity("sword").id;
  const EntityID coin = makeEntity("coin").id;
  const EntityID held = makeEntity("held").id;
  Inventory bag(4, false);
  bag.slots[0].item = sword;
  bag.slots[2].item = coin;
  bag.spare.item = held;
  entities().getEntity(e).add(bag);

  run(3, 0.1);
  EXPECT_TRUE(alive(e));
  run(1, 0.1);
  EXPECT_TRUE(alive(e));
  run(1, 0.1);
  EXPECT_FALSE(alive(e));
  EXPECT_FALSE(alive(sword));
  EXPECT_FALSE(alive(coin));
  EXPECT_TRUE(alive(held)) << "only the ordinary slots";
  for (int i = 0; i < 4; ++i) entities().update();
  EXPECT_EQ(entities().getEntity(e).id, InvalidID) << "gone after 3 frames";
}

// ---- dropped items ----

TEST_F(WorldObjectBehavioursTest, DroppedItemsAreWarnedAt45SecondsAndRemovedAt60) {
  WorldObject record;
  record.isDroppedItem = true;
  record.despawns = true;
  Entity& dropped = object(record);
  const EntityID e = dropped.id;
  Item item;
  item.despawns = true;
  dropped.add(item);
  // Registration clears despawns for kept items of a known type.
  ItemInfo known;
  SetItemInfoLookupForTests([&known](ResourceID) { return &known; });
  Entity& keptItem = object(record);
  const EntityID kept = keptItem.id;
  item.itemBaseType = 1;  // an item of an item type, not a block
  item.kept = true;
  keptItem.add(item);

  run(2, 1.0);
  run(44, 1.0);
  EXPECT_FALSE(wo(e).despawnWarned);
  run(1, 1.0);
  EXPECT_TRUE(wo(e).despawnWarned);
  EXPECT_TRUE(entities().getEntity(e).get<Item>().despawnWarned);
  run(14, 1.0);
  EXPECT_TRUE(alive(e));
  run(1, 1.0);
  EXPECT_FALSE(alive(e));
  run(100, 1.0);
  EXPECT_TRUE(alive(kept));
  EXPECT_FALSE(wo(kept).despawnWarned);
  SetItemInfoLookupForTests(nullptr);
}

// ---- staggered checks ----

// A fresh drop's pickup delay runs down every frame, not on the item's turn
// of eight: at a few frames a second eight frames are half a second of
// flight, long enough for the drop to fall out of the player's reach.
TEST_F(WorldObjectBehavioursTest, PickupDelayAndFireCooldownsRunDownEveryFrame) {
  WorldObject record;
  record.isDroppedItem = true;
  Entity& dropped = body("item", {300.0, 300.0});
  const EntityID e = dropped.id;
  record.registered = true;
  dropped.add(record);
  Item item;
  item.despawns = true;
  item.pickupDelay = 1.0f;
  entities().getEntity(e).add(item);
  Effectable fx;
  fx.igniteCooldown = 0.25;
  fx.extinguishCooldown = 1.0;
  entities().getEntity(e).add(fx);
  run(2, 0.05);
  const float start = entities().getEntity(e).get<Item>().pickupDelay;

  for (int frame = 0; frame < 16; ++frame) {
    const float before = entities().getEntity(e).get<Item>().pickupDelay;
    run(1, 0.05);
    EXPECT_NEAR(entities().getEntity(e).get<Item>().pickupDelay, std::max(before - 0.05f, 0.0f), 1e-5) << frame;
  }
  EXPECT_NEAR(entities().getEntity(e).get<Item>().pickupDelay, start - 16 * 0.05f, 1e-5);
  run(20, 0.05);
  EXPECT_EQ(entities().getEntity(e).get<Item>().pickupDelay, 0.0f) << "not below 0";
  const Effectable& after = entities().getEntity(e).get<Effectable>();
  EXPECT_EQ(after.igniteCooldown, 0.0) << "not below 0";
  EXPECT_NEAR(after.extinguishCooldown, 0.0, 1e-9);
}

// ---- wheels ----

TEST_F(WorldObjectBehavioursTest, WheelKindsGetOneSpinningSpritePerRow) {
  struct Case {
    const char* type;
    std::vector<std::pair<int, int>> rows;  // anchor, layer offset
  };
  for (const Case& c : std::vector<Case>{{"wo/moon_machine", {{0, -1}, {0, 1}, {1, 1}}},
                                         {"wo/loom", {{0, -1}}},
                                         {"wo/windmill_small", {{0, 1}}},
                                         {"wo/barrel", {}}}) {
    SCOPED_TRACE(c.type);
    factory.sprites.clear();
    WorldObject record;
    record.type = GetResourceID(c.type);
    Entity& made = object(record);
    const EntityID e = made.id;
    made.add(SpriteDriver());
    Renderable look;
    look.depth = 50;
    entities().getEntity(e).add(look);
    system->createWheels(entities().getEntity(e), wo(e));

    ASSERT_EQ(factory.sprites.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      Entity& wheel = entities().getEntity(factory.sprites[i]);
      EXPECT_EQ(std::string(wheel.name.c_str()), "decoration (wheel)");
      const Renderable& r = wheel.get<Renderable>();
      EXPECT_TRUE(r.enabled && wheel.get<SpriteDriver>().enabled);
      EXPECT_TRUE(r.hasParent);
      EXPECT_EQ(r.parent, e);
      EXPECT_EQ(r.attachPoint, c.rows[i].first);
      EXPECT_EQ(r.depth, 50 + c.rows[i].second);
      ASSERT_TRUE(wheel.has<Decoration>());
      const Decoration& spin = wheel.get<Decoration>();
      EXPECT_EQ(spin.mKind, 0);
      EXPECT_EQ(spin.mPlacement, 0);
      EXPECT_EQ(spin.mSpin, 1);
      EXPECT_EQ(spin.mParent, e);
      EXPECT_EQ(spin.mAnchor, c.rows[i].first);
      EXPECT_EQ(spin.mSpinSpeed, 90.0f);
      EXPECT_GE(spin.mAngle, 0.0);
      EXPECT_LE(spin.mAngle, 360.0);
    }
  }
}

TEST_F(WorldObjectBehavioursTest, AWheelOnAnObjectWithoutASpriteIsAFatalCheck) {
  WorldObject record;
  record.type = GetResourceID("wo/grindstone");
  const EntityID e = object(record).id;
  LogCapture log;
  EXPECT_THROW(system->createWheels(entities().getEntity(e), wo(e)), GameError);
  EXPECT_TRUE(log.contains("Check failed: (e.valid() && e.has<SpriteDriver>() && childE.valid() && "
                           "childE.has<Renderable>()): "));
}

}  // namespace
}  // namespace tq::test
