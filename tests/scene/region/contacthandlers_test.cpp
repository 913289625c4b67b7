// Landings, projectile hits, stomps, crumbling floors and overlaps as the
// event pump settles them.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "scene/support/counted_statistics.h"
#include "scene/support/event_host.h"
#include "system/support/null_item_factory.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/animal.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/projectile.h"
#include "tq/component/worldobject.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/audio/soundmanager.h"

namespace tq::test {
namespace {

// Writes down the stuck arrows, new arrows and items asked for.
class ContactFactory final : public NullItemFactory {
 public:
  EntityID createStuckItem(int x, int y, sf::Vector2f fraction, sf::Vector2f, bool, float) override {
    std::ostringstream out;
    out << "stuck " << x << ' ' << y << ' ' << fraction.x << ' ' << fraction.y;
    calls.push_back(out.str());
    return stuckResult;
  }
  EntityID createArrow(bool ignite, EntityID shooter, sf::Vector2<double> start, sf::Vector2f v) override {
    arrowStart = start;
    arrowVelocity = v;
    calls.push_back("arrow " + std::to_string(ignite) + " " + (shooter == owner ? "owner" : "other"));
    return InvalidID;
  }
  EntityID createBasicSpriteEntity(ResourceID sprite, bool, float, float) override {
    calls.push_back(sprite == GetResourceID("sprite/particle/dust") ? "dust" : "sprite other");
    return InvalidID;
  }
  EntityID createItem(ResourceID info) override {
    calls.push_back(info == GetResourceID("item/arrow") ? "item arrow" : "item other");
    return InvalidID;
  }
  std::vector<std::string> calls;
  EntityID stuckResult = InvalidID;
  EntityID owner = InvalidID;
  sf::Vector2<double> arrowStart;
  sf::Vector2f arrowVelocity;
};

bool gHeavyLanding = false;
GameState PlayingWithLandingFlag() {
  GameState state;
  state.running = true;
  state.heavyLanding = gHeavyLanding;
  return state;
}

struct Sound {
  int sfx = 0;
  double x = 0.0;
  double y = 0.0;
  float volume = 0.0f;
};

class ContactHandlersTest : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    blocks.simple("rock", R"("blastable": true, "mining_level": 0)");
    blocks.simple("iron", R"("blastable": true, "mining_level": 2)");
    // Mineable by hand, but no blast or crushing breaks it.
    blocks.simple("bedrock", R"("mining_level": 0)");
    blocks.fg("rock").fg("iron").fg("bedrock");
    installWorld();
    // Humanoids here are bare flags, without the body the controller builds.
    bareHumanoids.emplace(gCore->humanoidController);
    pump.setSystems({&receiver});
    gCore->graphicsSettings.enableParticles = false;
    gHeavyLanding = false;
    gStatistics.clear();
    SetGameStateSource(&PlayingWithLandingFlag);
    SetAddGameStatisticForTests([](GameStatistic s) { gStatistics.push_back(s); });
    SetItemFactoryForTests(&factory);
    SetSoundHookForTests([this](int sfx, double x, double y, float volume) { sounds.push_back({sfx, x, y, volume}); });
    SetMiningSoundHookForTests([this](const MiningSoundCall& call) { miningSounds.push_back(call); });
    CSrand(5);
  }
  void TearDown() override {
    SetMiningSoundHookForTests(nullptr);
    SetSoundHookForTests(nullptr);
    SetItemInfoLookupForTests(nullptr);
    SetItemFactoryForTests(nullptr);
    SetAddGameStatisticForTests(nullptr);
    SetGameStateSource(nullptr);
    bareHumanoids.reset();
    EventHandlerTest::TearDown();
  }

  Entity& creature(sf::Vector2<double> at = {384.5, 300.0}, float maxHealth = 20.0f) {
    Entity& e = makeEntity("creature", at);
    Health health(maxHealth, 0xaa0000ffu, true);
    e.add(health);
    return e;
  }
  void land(EntityID id, double h, float vy = -10.0f, bool submerged = false) {
    EvEntityLanded record;
    record.entity = id;
    record.vy = vy;
    record.maxY = static_cast<float>(entities().getEntity(id).position.y + h);
    record.submerged = submerged;
    handle(record);
  }
  Entity& projectile(int kind, float damage, sf::Vector2<double> at = {384.25, 300.75}) {
    Entity& e = makeEntity("projectile", at);
    Projectile p;
    p.type = kind;
    p.damage = damage;
    p.damageType = static_cast<std::int32_t>(DamageType::Poke);
    p.owner = shooter;
    e.add(p);
    e.add(Physics());
    return e;
  }
  void ignite(Entity& e) {
    Effectable effects;
    Status burning;
    burning.effect.type = StatusEffectType::Ignite;
    effects.statuses.push_back(burning);
    e.add(effects);
  }
  std::vector<std::string> landingCalls() {
    std::vector<std::string> out;
    for (const std::string& call : host.calls)
      if (call.rfind("shakeCamera", 0) == 0 || call.rfind("spawnBlockDebris", 0) == 0) out.push_back(call);
    return out;
  }
  // Seeds the generator so that its first RandUnit() is below p (or not).
  void seedFirstDraw(bool below, double p) {
    for (std::uint32_t seed = 1; seed < 10000; ++seed) {
      CSrand(seed);
      if ((RandUnit() < p) == below) {
        CSrand(seed);
        return;
      }
    }
    FAIL() << "no seed";
  }

  std::optional<WithoutSystem> bareHumanoids;
  KindRecorder receiver;
  ContactFactory factory;
  std::vector<Sound> sounds;
  std::vector<MiningSoundCall> miningSounds;
  EntityID shooter = EntityID(77);
};

TEST_F(ContactHandlersTest, FallDamageFollowsTheTableAndAFluidQuartersIt) {
  struct Case {
    double h;
    bool submerged;
    double fraction;  // of maximum health minus its reserved part
  };
  const Case cases[] = {{47.0, false, 0.6},  {16.0, false, 0.0},  {16.5, false, 0.1}, {30.5, false, 0.3},
                        {64.5, false, 1.0},  {64.0, false, 0.6},  {47.0, true, 0.15}, {16.5, true, 0.025},
                        {10.0, false, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "h " << c.h << (c.submerged ? " submerged" : ""));
    Entity& e = creature();
    e.get<Health>().maxHealthLoss = 4.0f;  // a base of 16
    land(e.id, c.h, -10.0f, c.submerged);
    const auto damage = posted<EvDamageEntity>();
    if (c.fraction == 0.0) {
      EXPECT_TRUE(damage.empty());
    } else {
      ASSERT_EQ(damage.size(), 1u);
      EXPECT_NEAR(damage[0].amount, 16.0 * c.fraction, 1e-4);
      EXPECT_EQ(damage[0].entity, e.id);
      EXPECT_EQ(static_cast<int>(damage[0].damageCause), 5);
    }
    EXPECT_EQ(receiver.kinds, std::vector<EventType>{EV_ENTITY_LANDED});
    receiver.kinds.clear();
  }

  // Hopping animals and floating bodies take no harm.
  Entity& frog = creature();
  Animal animal;
  animal.mSpawnMobility = Mobility::Jump;
  frog.add(animal);
  land(frog.id, 70.0);
  Entity& floater = creature();
  floater.add(Physics()).floatRate = 5.0f;
  land(floater.id, 70.0);
  EXPECT_TRUE(posted<EvDamageEntity>().empty());
}

TEST_F(ContactHandlersTest, LandingSoundsByHeightOverrideAndMobLandingStyle) {
  static MobInfo styles[4];
  for (int i = 0; i < 4; ++i) styles[i].landingStyle = i;
  struct Case {
    const char* name;
    double h;
    float vy;
    std::function<void(Entity&)> setup;
    int sfx;  // 0: no landing sound
    float volume;
  };
  const auto mob = [](int style) {
    return [style](Entity& e) {
      Mob m(8);
      m.mobInfo = &styles[style];
      e.add(m);
    };
  };
  const Case cases[] = {
      {"short fall", 4.0, -6.0f, {}, 90, 0.525f},
      {"long fall", 9.0, -20.0f, {}, 91, 1.0f},
      {"rising", 9.0, 1.0f, {}, 0, 0.0f},
      {"barely", 0.4, -1.0f, {}, 0, 0.0f},
      {"floating", 40.0, -3.0f, [](Entity& e) { e.add(Physics()).floatRate = 3.0f; }, 90, 1.0f},
      {"heavy humanoid", 1.0, -3.0f, [](Entity& e) { e.add(Humanoid()).heavy = true; }, 91, 0.16875f},
      {"silent mob", 9.0, -20.0f, mob(0), 0, 0.0f},
      {"soft mob", 9.0, -20.0f, mob(1), 90, 0.3f},
      {"mob hard when heaviest only", 9.0, -20.0f, mob(2), 90, 1.0f},
      {"hard mob", 1.0, -3.0f, mob(3), 91, 0.16875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sounds.clear();
    Entity& e = creature();
    if (c.setup) c.setup(e);
    land(e.id, c.h, c.vy);
    if (c.sfx == 0) {
      EXPECT_TRUE(sounds.empty());
    } else {
      ASSERT_EQ(sounds.size(), 1u);
      EXPECT_EQ(sounds[0].sfx, c.sfx);
      EXPECT_NEAR(sounds[0].volume, c.volume, 1e-4);
    }
  }
}

TEST_F(ContactHandlersTest, BadFallsBleedAndRaiseDustUnlessUnderwater) {
  gCore->graphicsSettings.enableParticles = true;
  Entity& faller = creature();
  land(faller.id, 40.0);
  const std::size_t gibs = posted<EvSpawnGib>().size();
  EXPECT_GE(gibs, 1u);
  EXPECT_LE(gibs, 3u);
  EXPECT_EQ(factory.calls, std::vector<std::string>{"dust"});

  // Underwater the same fall bleeds (a quarter of 40 is still 8) but raises
  // no dust; a fall that hurts less than 0.2 never bleeds.
  factory.calls.clear();
  land(faller.id, 40.0, -10.0f, true);
  EXPECT_FALSE(posted<EvSpawnGib>().empty());
  EXPECT_TRUE(factory.calls.empty());
  Entity& small = creature({384.5, 300.0}, 1.0f);
  land(small.id, 20.0);  // 0.1 of 1
  EXPECT_TRUE(posted<EvSpawnGib>().empty());
}

TEST_F(ContactHandlersTest, ItemsAndGibsSoundTheirOwnLanding) {
  Entity& block = makeEntity("block item");
  block.add(Item()).itemBaseType = 0;
  Entity& typed = makeEntity("item");
  typed.add(Item()).itemBaseType = 1;
  Entity& gib = makeEntity("gib");
  WorldObject object;
  object.isCorpse = true;
  object.decayKind = 5;  // a small gib
  gib.add(object);
  land(block.id, 30.0);
  land(typed.id, 30.0);
  land(gib.id, 4.0);
  land(gib.id, 4.0);  // only its first landing sounds
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[0].sfx, 83);
  EXPECT_EQ(sounds[1].sfx, 82);
  EXPECT_EQ(sounds[2].sfx, 123);
  EXPECT_FLOAT_EQ(sounds[2].volume, 0.25f);
  EXPECT_TRUE(posted<EvDamageEntity>().empty());
  EXPECT_EQ(receiver.kinds.size(), 4u);
}

TEST_F(ContactHandlersTest, HardLandingsShakeOnlyForThePlayerOrInView) {
  Entity& other = creature();
  land(other.id, 20.0);
  EXPECT_TRUE(landingCalls().empty());

  Entity& player = creature();
  setPlayer(player.id);
  land(player.id, 20.0);  // s = (20 - 8) / 24
  EXPECT_EQ(landingCalls(), std::vector<std::string>{"shakeCamera 0.7 0.4"});
  EXPECT_TRUE(posted<EvMineBlock>().empty());
}

TEST_F(ContactHandlersTest, AHeavyHumanoidCrushesTheBlastableBlocksUnderIt) {
  setCell(384, 299, blocks.id("rock"));
  setCell(384, 298, blocks.id("rock"));
  setCell(383, 299, blocks.id("bedrock"));
  setCell(385, 299, blocks.id("iron"));
  setCell(384, 302, blocks.id("rock"));  // above the crushed rows
  Entity& player = creature({384.5, 300.0});
  player.add(Humanoid()).heavy = true;
  setPlayer(player.id);
  seedFirstDraw(true, 0.5);  // s is 1 from a fall of 32 on: crushing half the time
  land(player.id, 40.0, -30.0f);
  const auto mined = posted<EvMineBlock>();
  std::vector<std::string> cells;
  for (const EvMineBlock& m : mined) {
    cells.push_back(std::to_string(m.x) + "," + std::to_string(m.y));
    EXPECT_EQ(m.miningType, MiningType::Smash);
    EXPECT_EQ(m.entity, player.id);
  }
  EXPECT_EQ(cells, (std::vector<std::string>{"384,298", "384,299"}));
  EXPECT_EQ(landingCalls(), std::vector<std::string>{"shakeCamera 0.9 0.1"});

  seedFirstDraw(false, 0.5);
  land(player.id, 40.0, -30.0f);
  EXPECT_TRUE(posted<EvMineBlock>().empty());
}

TEST_F(ContactHandlersTest, HeavyLandingModeShakesFromLowFallsWithABlast) {
  gHeavyLanding = true;
  Entity& player = creature();
  setPlayer(player.id);
  seedFirstDraw(false, 0.5);
  land(player.id, 3.0, -8.0f);
  EXPECT_EQ(landingCalls(), std::vector<std::string>{"shakeCamera 0.7 0.4"});
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sfx, 91);
  const auto blasts = posted<EvSpawnExplosion>();
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_EQ(blasts[0].damageType, DamageType::Fire);
  EXPECT_DOUBLE_EQ(blasts[0].radius, 1.0);
}

TEST_F(ContactHandlersTest, ALandingProjectileIsAWorldHitAndNotBroadcast) {
  Entity& p = projectile(0, 2.0f);
  land(p.id, 10.0);
  const auto hits = posted<EvProjectileWorldCollision>();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].x, 384u);
  EXPECT_EQ(hits[0].y, 300u);
  EXPECT_FLOAT_EQ(hits[0].dx, 0.25f);
  EXPECT_FLOAT_EQ(hits[0].dy, 0.75f);
  EXPECT_EQ(hits[0].normal, sf::Vector2f(0.0f, 1.0f));
  EXPECT_TRUE(receiver.kinds.empty());

  land(EntityID(4000), 10.0);  // an unknown entity
  EXPECT_TRUE(receiver.kinds.empty());
}

TEST_F(ContactHandlersTest, ProjectileHitsScaleDamageBySpeedAndFire) {
  struct Case {
    const char* name;
    float vx, vy;
    bool fiery;
    bool projectileFirst;
    float damage;  // 0: only the fail sound
  };
  const Case cases[] = {
      {"fast", 10.0f, 0.0f, false, true, 4.0f},   {"slow", 5.0f, 0.0f, false, false, 2.0f},
      {"crawling", 0.5f, 0.0f, false, true, 0.0f}, {"fire arrow", 0.0f, 10.0f, true, true, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sounds.clear();
    host.calls.clear();
    Entity& target = creature();
    Entity& arrow = projectile(0, 4.0f);
    if (c.fiery) ignite(arrow);
    EvEntityEntityCollision hit;
    hit.e1 = c.projectileFirst ? arrow.id : target.id;
    hit.e2 = c.projectileFirst ? target.id : arrow.id;
    hit.vx = c.vx;
    hit.vy = c.vy;
    hit.p = {384.5, 300.5};
    handle(hit);
    std::vector<EvTryDamageEntity> damage;
    std::vector<StatusEffectType> effects;
    VisitPostedEvents(scene, [&](int kind, int, const void* record) {
      if (kind == EV_TRY_DAMAGE_ENTITY) damage.push_back(*static_cast<const EvTryDamageEntity*>(record));
      if (kind == EV_APPLY_STATUS_EFFECT) effects.push_back(static_cast<const EvApplyStatusEffect*>(record)->effect.type);
    });
    if (c.damage == 0.0f) {
      EXPECT_TRUE(damage.empty());
      ASSERT_EQ(sounds.size(), 1u);
      EXPECT_EQ(sounds[0].sfx, 26);
      EXPECT_FLOAT_EQ(sounds[0].volume, 0.25f);
    } else {
      ASSERT_EQ(damage.size(), 1u);
      EXPECT_FLOAT_EQ(damage[0].amount, c.damage);
      EXPECT_EQ(damage[0].entity, target.id);
      EXPECT_EQ(damage[0].damager, shooter);
      EXPECT_EQ(damage[0].type, DamageType::Poke);
      const float sign = c.projectileFirst ? -1.0f : 1.0f;
      EXPECT_FLOAT_EQ(damage[0].dx, sign * c.vx);
      EXPECT_FLOAT_EQ(damage[0].dy, sign * c.vy);
      EXPECT_EQ(static_cast<int>(damage[0].damageCause), 3);
      EXPECT_TRUE(damage[0].triggerEffectOnSuccess);
    }
    // Knockback only from a sideways hit that did harm; a fire arrow sets alight.
    std::vector<StatusEffectType> expected;
    if (c.damage != 0.0f && c.vx != 0.0f) expected.push_back(StatusEffectType::Knockback);
    if (c.fiery) expected.push_back(StatusEffectType::Ignite);
    EXPECT_EQ(effects, expected);
    ASSERT_GE(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0], "triggerMeleeFreeze 1");
    EXPECT_EQ(host.calls[1], "shakeCameraLight");
    EXPECT_TRUE(receiver.kinds.empty());
  }
}

TEST_F(ContactHandlersTest, AShotCarriesItsWeaponsHitEffectsInsteadOfItsOwnFire) {
  ItemInfo bow;
  bow.ranged.hasProjectileType = true;
  StatusEffect burn;
  burn.type = StatusEffectType::Ignite;
  burn.percentage = 1.0;
  burn.duration = 3.0;
  StatusEffect never = burn;
  never.type = StatusEffectType::Knockback;
  never.percentage = -1.0;
  bow.onHitSuccess.push_back(burn);
  bow.onHitSuccess.push_back(never);
  const ResourceID bowId = GetResourceID("item/test_bow");
  SetItemInfoLookupForTests([&](ResourceID id) -> const ItemInfo* { return id == bowId ? &bow : nullptr; });
  Entity& weapon = makeEntity("bow");
  weapon.add(Item()).itemInfoId = bowId;

  Entity& target = creature();
  Entity& arrow = projectile(0, 4.0f);
  arrow.get<Projectile>().sourceItem = weapon.id;
  ignite(arrow);
  EvEntityEntityCollision hit;
  hit.e1 = target.id;
  hit.e2 = arrow.id;
  hit.vy = -10.0f;
  handle(hit);
  const auto effects = posted<EvApplyStatusEffect>();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].owner, weapon.id);
  EXPECT_EQ(effects[0].target, target.id);
  EXPECT_DOUBLE_EQ(effects[0].effect.duration, 3.0);
  EXPECT_EQ(host.calls.back(), "shakeCamera 1 1");
  EXPECT_EQ(sounds.back().sfx, 115);
}

TEST_F(ContactHandlersTest, AProjectileSticksWhereItHit) {
  Entity& target = creature();
  Entity& arrow = projectile(0, 4.0f);
  arrow.add(WorldObject());
  EvEntityEntityCollision hit;
  hit.e1 = arrow.id;
  hit.e2 = target.id;
  hit.vx = 10.0f;
  hit.p = {384.5, 300.5};
  handle(hit);
  // Half a block back along its flight, at rest for good.
  Entity& stuck = entities().getEntity(arrow.id);
  EXPECT_DOUBLE_EQ(stuck.get<Physics>().position.x, 384.0);
  EXPECT_DOUBLE_EQ(stuck.get<Physics>().position.y, 300.5);
  EXPECT_EQ(stuck.get<Physics>().kind, PHYSICS_KIND_OBJECT);
  EXPECT_FALSE(stuck.get<Physics>().enabled);
  EXPECT_TRUE(stuck.get<WorldObject>().stuck);
  EXPECT_FALSE(stuck.get<WorldObject>().hasLifetime);
}

TEST_F(ContactHandlersTest, ThePlayerBouncesOffLargeCreaturesAtMostOnce) {
  static MobInfo large;
  large.size = MobSize::Medium;
  Entity& player = creature({384.5, 302.5});
  player.add(Humanoid()).bouncesOnCreatures = true;
  player.add(Physics()).velocity = {3.0f, -12.0f};
  setPlayer(player.id);
  Entity& beast = creature({384.5, 300.0});
  Mob mob(8);
  mob.mobInfo = &large;
  beast.add(mob);
  EvEntityEntityCollision contact;
  contact.e1 = beast.id;
  contact.e2 = player.id;
  contact.vy = -12.0f;
  handle(contact);
  const Physics& body = entities().getEntity(player.id).get<Physics>();
  EXPECT_EQ(body.bounceCount, 1);
  EXPECT_TRUE(body.hasPendingVelocity);
  EXPECT_EQ(body.pendingVelocity, sf::Vector2f(3.0f, 7.0f));
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].sfx, 25);
  EXPECT_EQ(sounds[1].sfx, 90);
  EXPECT_EQ(receiver.kinds, std::vector<EventType>{EV_ENTITY_ENTITY_COLLISION});

  sounds.clear();
  handle(contact);
  EXPECT_EQ(entities().getEntity(player.id).get<Physics>().bounceCount, 2);
  EXPECT_TRUE(sounds.empty());

  // Back on the ground, the next creature can be bounced off again.
  land(player.id, 0.0, 0.0f);
  EXPECT_EQ(entities().getEntity(player.id).get<Physics>().bounceCount, 0);
  handle(contact);
  EXPECT_EQ(entities().getEntity(player.id).get<Physics>().bounceCount, 1);
  EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(ContactHandlersTest, ProjectilesInTheWorldVanishStickOrBounce) {
  factory.owner = shooter;
  EvProjectileWorldCollision hit;
  hit.x = 384;
  hit.y = 300;
  hit.dx = 0.5f;
  hit.dy = 0.25f;
  hit.vx = 6.0f;

  // A lump of goop bursts.
  Entity& goop = projectile(1, 1.0f);
  goop.get<Projectile>().explodes = true;
  hit.entity = goop.id;
  handle(hit);
  EXPECT_FALSE(entities().getEntity(goop.id).valid());
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sfx, 120);
  EXPECT_DOUBLE_EQ(sounds[0].x, 384.5);
  const auto burst = posted<EvSpawnExplosion>();
  ASSERT_EQ(burst.size(), 1u);
  EXPECT_EQ(burst[0].damageType, DamageType::Poison);
  EXPECT_DOUBLE_EQ(burst[0].y, 300.25);

  // An arrow sticks; with no stuck copy it leaves an arrow to pick up. A
  // burning one sets its cell and the one above alight.
  sounds.clear();
  Entity& arrow = projectile(0, 1.0f);
  ignite(arrow);
  hit.entity = arrow.id;
  seedFirstDraw(false, 0.05);
  handle(hit);
  EXPECT_EQ(factory.calls, (std::vector<std::string>{"stuck 384 300 0.5 0.25", "item arrow"}));
  EXPECT_FALSE(entities().getEntity(arrow.id).valid());
  std::vector<std::uint32_t> fireRows;
  for (const EvSetFire& f : posted<EvSetFire>()) fireRows.push_back(f.y);
  EXPECT_EQ(fireRows, (std::vector<std::uint32_t>{300, 301}));
  EXPECT_TRUE(receiver.kinds.empty());

  // One arrow in twenty glances off; with no velocity it leaves along the
  // normal turned by 45 radians.
  factory.calls.clear();
  Entity& glancing = projectile(0, 1.0f);
  hit.entity = glancing.id;
  hit.vx = 0.0f;
  hit.vy = 0.0f;
  hit.normal = {0.0f, 3.0f};
  seedFirstDraw(true, 0.05);
  handle(hit);
  ASSERT_EQ(factory.calls, std::vector<std::string>{"arrow 0 owner"});
  const double vx = -2.0 * std::sin(45.0);
  const double vy = -2.0 * std::cos(45.0);  // reflected off the floor
  EXPECT_NEAR(factory.arrowVelocity.x, vx, 1e-4);
  EXPECT_NEAR(factory.arrowVelocity.y, vy, 1e-4);
  EXPECT_NEAR(factory.arrowStart.x, 384.5 + 0.25 * vx, 1e-4);
  EXPECT_NEAR(factory.arrowStart.y, 300.25 + 0.25 * vy, 1e-4);
  EXPECT_FALSE(entities().getEntity(glancing.id).valid());

  // Only arrows ring out, stuck or glancing: a metal mining hit on a plain
  // block where the arrow was, at full volume.
  ASSERT_EQ(miningSounds.size(), 2u);
  for (const MiningSoundCall& call : miningSounds) {
    EXPECT_FALSE(call.failed);
    EXPECT_EQ(call.material, WeaponSoundMaterial::Metal);
    EXPECT_EQ(call.type, WeaponSoundType::Mine);
    EXPECT_EQ(call.target, TargetSoundMaterial::Generic);
    EXPECT_DOUBLE_EQ(call.x, 384.25);
    EXPECT_DOUBLE_EQ(call.y, 300.75);
    EXPECT_FLOAT_EQ(call.volume, 1.0f);
  }
  for (const Sound& sound : sounds) EXPECT_NE(sound.sfx, 82);
}

TEST_F(ContactHandlersTest, AProjectileAtRestLeavesItsArrowOrBursts) {
  Entity& arrow = projectile(0, 1.0f);
  Entity& pebble = projectile(2, 1.0f);
  pebble.get<Projectile>().explodes = true;
  EvProjectileAsleep rest;
  rest.entity = arrow.id;
  handle(rest);
  rest.entity = pebble.id;
  handle(rest);
  EXPECT_EQ(factory.calls, std::vector<std::string>{"item arrow"});
  EXPECT_EQ(posted<EvSpawnExplosion>().size(), 1u);
  EXPECT_FALSE(entities().getEntity(arrow.id).valid());
  EXPECT_FALSE(entities().getEntity(pebble.id).valid());
  EXPECT_TRUE(receiver.kinds.empty());
}

TEST_F(ContactHandlersTest, ThePlayerStompsSmallBugsOnlyFallingFastEnough) {
  Entity& player = creature({384.5, 300.0});
  setPlayer(player.id);
  Entity& bug = creature({384.5, 300.2});
  Mob mob(8);
  mob.info = GetResourceID("mob/bug_2");
  bug.add(mob);
  EvEntityEntityCollision contact;
  contact.e1 = player.id;
  contact.e2 = bug.id;
  contact.vy = -1.0f;
  handle(contact);
  EXPECT_TRUE(posted<EvKillEntity>().empty());
  EXPECT_EQ(receiver.kinds, std::vector<EventType>{EV_ENTITY_ENTITY_COLLISION});

  receiver.kinds.clear();
  contact.vy = -4.0f;
  handle(contact);
  const auto kills = posted<EvKillEntity>();
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].entity, bug.id);
  EXPECT_EQ(kills[0].killer, player.id);
  EXPECT_EQ(gStatistics, std::vector<GameStatistic>{GameStatistic::BugsStomped});
  EXPECT_TRUE(receiver.kinds.empty());
}

TEST_F(ContactHandlersTest, WalkingIntoSomeoneStopsThePlayerAndTurnsThemRound) {
  Entity& player = creature({384.0, 300.0});
  player.add(Humanoid());
  player.add(Physics()).velocity = {3.0f, 0.0f};
  setPlayer(player.id);
  Entity& villager = creature({384.8, 300.0});
  villager.add(Humanoid()).facingRight = 1;  // looking away from the player
  Entity& trader = creature({383.2, 300.0});
  trader.add(Humanoid()).trades = true;
  EvEntityEntityCollision contact;
  contact.e1 = player.id;
  contact.e2 = villager.id;
  contact.vx = 3.0f;
  handle(contact);
  const Physics& body = entities().getEntity(player.id).get<Physics>();
  EXPECT_DOUBLE_EQ(body.position.x, 383.5);
  EXPECT_EQ(body.pendingVelocity, sf::Vector2f(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(entities().getEntity(player.id).get<Humanoid>().slowTime, 0.25f);
  const Humanoid& bumped = entities().getEntity(villager.id).get<Humanoid>();
  EXPECT_FLOAT_EQ(bumped.bumpCooldown, 0.5f);
  EXPECT_EQ(bumped.facingRight, 0u);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sfx, 90);
  EXPECT_EQ(receiver.kinds, std::vector<EventType>{EV_ENTITY_ENTITY_COLLISION});

  // While the cooldown runs, and for a trader, nothing happens.
  sounds.clear();
  handle(contact);
  contact.e2 = trader.id;
  handle(contact);
  EXPECT_TRUE(sounds.empty());
  EXPECT_FLOAT_EQ(entities().getEntity(trader.id).get<Humanoid>().bumpCooldown, 0.0f);
}

TEST_F(ContactHandlersTest, ACrumblingFloorDissolvesWhereItStood) {
  Entity& floor = makeEntity("floor", {384.0, 300.0});
  WorldObject object;
  object.dissolvesWhenSteppedOn = true;
  object.x = 384;
  object.y = 300;
  object.width = 2;
  floor.add(object);
  Entity& walker = creature();
  EvEntitySteppedOnFixedEntity step;
  step.entity = walker.id;
  step.fixedEntity = floor.id;
  step.vy = -3.0f;
  handle(step);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sfx, 46);
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.5f);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"queueMinimapCell 384 300", "queueMinimapCell 385 300"}));
  EXPECT_EQ(receiver.kinds, std::vector<EventType>{EV_ENTITY_STEPPED_ON_FIXED_ENTITY});

  // Anything else is only passed on.
  receiver.kinds.clear();
  step.fixedEntity = walker.id;
  handle(step);
  EXPECT_EQ(receiver.kinds, std::vector<EventType>{EV_ENTITY_STEPPED_ON_FIXED_ENTITY});
}

// A creature with a dynamic one-block box of its own at its position.
Entity& WithBody(Entity& e, PhysicsSystem& physics, float vx) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(static_cast<float>(e.position.x), static_cast<float>(e.position.y));
  b2Body* body = physics.bodyWorld()->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  body->CreateFixture(&box, 1.0f);
  body->SetLinearVelocity({vx, 0.0f});
  Physics& p = e.has<Physics>() ? e.get<Physics>() : e.add(Physics());
  p.body = body;
  p.init = true;
  return e;
}

TEST_F(ContactHandlersTest, OverlappingCreaturesPassEachOtherOrArePushedApart) {
  // Close, the first walking into the second: they pass each other and the
  // walker hops.
  Entity& walker = WithBody(creature({384.5, 300.0}), physics(), -2.0f);
  Entity& stander = WithBody(creature({384.0, 300.0}), physics(), 0.0f);
  EvEntityEntityOverlap overlap;
  overlap.entity1 = walker.id;
  overlap.entity2 = stander.id;
  handle(overlap);
  EXPECT_NEAR(walker.get<Physics>().body->GetPosition().x, 384.1875, 1e-4);
  EXPECT_NEAR(stander.get<Physics>().body->GetPosition().x, 384.3125, 1e-4);
  EXPECT_EQ(walker.get<Physics>().pendingImpulse, sf::Vector2<double>(0.0, 3.0));
  EXPECT_FALSE(stander.get<Physics>().hasPendingImpulse);
  EXPECT_EQ(receiver.kinds, std::vector<EventType>{EV_ENTITY_ENTITY_OVERLAP});

  // Further apart: pushed away from each other and up, at most 4 sideways; a
  // sleeping body stays put.
  Entity& left = WithBody(creature({380.0, 300.0}), physics(), 0.0f);
  Entity& right = WithBody(creature({381.5, 300.0}), physics(), 0.0f);
  Entity& sleeper = WithBody(creature({383.0, 300.0}), physics(), 0.0f);
  sleeper.get<Physics>().body->SetAwake(false);
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    CSrand(seed);
    left.get<Physics>().hasPendingImpulse = right.get<Physics>().hasPendingImpulse = false;
    overlap.entity1 = right.id;
    overlap.entity2 = left.id;
    handle(overlap);
    const sf::Vector2<double> a = right.get<Physics>().pendingImpulse;
    const sf::Vector2<double> b = left.get<Physics>().pendingImpulse;
    EXPECT_GE(a.x, 3.0);
    EXPECT_LE(a.x, 4.0);
    EXPECT_EQ(b.x, -a.x);
    EXPECT_GE(a.y, 0.75);
    EXPECT_EQ(a.y, b.y);
  }
  overlap.entity1 = sleeper.id;
  overlap.entity2 = right.id;
  handle(overlap);
  EXPECT_FALSE(sleeper.get<Physics>().hasPendingImpulse);
}

TEST_F(ContactHandlersTest, OverlapsWithoutBodiesAreNotPassedOn) {
  Entity& a = creature();
  Entity& b = creature();
  a.add(Physics());
  EvEntityEntityOverlap overlap;
  overlap.entity1 = a.id;
  overlap.entity2 = b.id;
  handle(overlap);
  EXPECT_TRUE(receiver.kinds.empty());
}

}  // namespace
}  // namespace tq::test
