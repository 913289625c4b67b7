// The animal controller's reactions to events: death clouds and the
// sentry's swarm, the stun, cries and flight after damage, the fragile kills,
// contact bites with their lunge, and the landing and water flags.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controllers/support/animal_world.h"
#include "physics/support/physics_world.h"
#include "tq/component/animal.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"

namespace tq {
namespace {

using test::PostedEvents;

class AnimalEvents : public test::AnimalWorldTest {
 protected:
  Entity& animal(const std::string& name, Mobility mobility = Mobility::Walk, sf::Vector2<double> at = {384.5, 300.0}) {
    if (!infos.contains(GetResourceID(name))) defineMob(name, mobility);
    return makeAnimal(name, at);
  }
  void kill(EntityID id, bool instantly) {
    EvKillEntity ev;
    ev.entity = id;
    ev.removeInstantly = instantly;
    controller().onEvent(EV_KILL_ENTITY, &ev);
  }
  void damage(EntityID id, int cause, EntityID damager = InvalidID) {
    EvDamageEntity ev;
    ev.entity = id;
    ev.damager = damager;
    ev.damageCause = static_cast<DamageCause>(cause);
    controller().onEvent(EV_DAMAGE_ENTITY, &ev);
  }
  void touch(EntityID a, EntityID b) {
    EvEntityEntityCollision ev;
    ev.e1 = a;
    ev.e2 = b;
    controller().onEvent(EV_ENTITY_ENTITY_COLLISION, &ev);
  }
  int countMobs(const char* name) {
    int n = 0;
    for (const Mob& m : gCore->entitySystem->getComponentArray<Mob>()) {
      if (m.info == GetResourceID(name) && GetEntity(m.entityId).valid()) ++n;
    }
    return n;
  }
  // Contact needs a player the controller can notice.
  bool noticeablePlayer(sf::Vector2<double> at) {
    makePlayer(at);
    step();
    return controller().playerNoticeable();
  }
};

TEST_F(AnimalEvents, DeathsPostTheSpeciesCloudAndRemoveTheAnimal) {
  struct Case {
    const char* mob;
    bool instantly;
    int clouds;
    DamageType type;
    double radius;
  };
  const Case cases[] = {
      {"mob/squirrel_skunk", false, 1, DamageType::Poison, 2.0}, {"mob/vole_flare", false, 1, DamageType::Fire, 2.0},
      {"mob/blep", false, 1, DamageType::Fire, 3.0},             {"mob/flying_skull", false, 1, DamageType::Fire, 3.0},
      {"mob/flying_eye", false, 1, DamageType::Poison, 3.0},     {"mob/blowfish", false, 1, DamageType::Poison, 2.0},
      {"mob/spider_green", false, 1, DamageType::Poison, 2.0},   {"mob/grot", false, 0, DamageType::Fire, 0.0},
      {"mob/test_plain", false, 0, DamageType::Fire, 0.0},       {"mob/blep", true, 0, DamageType::Fire, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mob) + (c.instantly ? " instantly" : ""));
    Entity& e = animal(c.mob);
    const EntityID id = e.id;
    const sf::Vector2<double> at = e.position;
    PostedEvents<EvSpawnExplosion>(controller());
    kill(id, c.instantly);
    const auto clouds = PostedEvents<EvSpawnExplosion>(controller());
    ASSERT_EQ(static_cast<int>(clouds.size()), c.clouds);
    if (c.clouds == 1) {
      EXPECT_EQ(clouds[0].entity, id);
      EXPECT_EQ(clouds[0].damageType, c.type);
      EXPECT_EQ(clouds[0].radius, c.radius);
      EXPECT_EQ(clouds[0].x, at.x);
      EXPECT_EQ(clouds[0].y, at.y);
    }
    EXPECT_FALSE(GetEntity(id).valid()) << "queued for removal";
  }

  // Events for what is not a live animal change nothing.
  const EntityID plain = makeEntity("rock").id;
  kill(plain, false);
  kill(InvalidID, false);
  EXPECT_TRUE(GetEntity(plain).valid());
}

TEST_F(AnimalEvents, ASentryBurstsIntoFourToSixFlyingEyes) {
  defineMob("mob/flying_eye", Mobility::Fly);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    Entity& sentry = animal("mob/sentry", Mobility::Hover, {384.5, 310.0});
    const sf::Vector2<double> at = sentry.position;
    const int before = countMobs("mob/flying_eye");
    PostedEvents<EvSpawnExplosion>(controller());
    kill(sentry.id, false);
    const auto clouds = PostedEvents<EvSpawnExplosion>(controller());
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_EQ(clouds[0].damageType, DamageType::Poison);
    EXPECT_EQ(clouds[0].radius, 4.0);
    const int eyes = countMobs("mob/flying_eye") - before;
    EXPECT_GE(eyes, 4);
    EXPECT_LE(eyes, 6);
    for (const Mob& m : gCore->entitySystem->getComponentArray<Mob>()) {
      const Entity& eye = GetEntity(m.entityId);
      if (m.info != GetResourceID("mob/flying_eye") || !eye.valid()) continue;
      EXPECT_LE(std::fabs(eye.position.x - at.x), 2.5 + 1e-9);
      EXPECT_LE(std::fabs(eye.position.y - at.y), 2.5 + 1e-9);
    }
    for (const Mob& m : gCore->entitySystem->getComponentArray<Mob>()) {
      if (m.info == GetResourceID("mob/flying_eye")) gCore->entitySystem->removeEntity(m.entityId, 0);
    }
  }
}

TEST_F(AnimalEvents, DamageStunsAndSendsOnlyFriendlyWanderersFleeing) {
  struct Case {
    const char* what;
    bool friendly;
    bool pig;
    AnimalMode mode;
    Mobility mobility;
    AnimalMode after;
  };
  const Case cases[] = {
      {"friendly wanderer", true, false, AnimalMode::Wander, Mobility::Walk, AnimalMode::Flee},
      {"friendly flyer", true, false, AnimalMode::Wander, Mobility::Fly, AnimalMode::Flee},
      {"friendly pig", true, true, AnimalMode::Wander, Mobility::Walk, AnimalMode::Wander},
      {"friendly immobile", true, false, AnimalMode::Wander, Mobility::Immobile, AnimalMode::Wander},
      {"asleep", true, false, AnimalMode::Asleep, Mobility::Walk, AnimalMode::Asleep},
      {"hostile", false, false, AnimalMode::Hostile, Mobility::Walk, AnimalMode::Hostile},
      {"unfriendly wanderer", false, false, AnimalMode::Wander, Mobility::Walk, AnimalMode::Wander},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entity& e = animal("mob/test_hurt_" + std::to_string(n++));
    Animal& a = e.get<Animal>();
    a.mFriendly = c.friendly;
    a.mPig = c.pig;
    a.mMode = c.mode;
    a.mMobility = c.mobility;
    damage(e.id, 0);
    EXPECT_TRUE(a.mHurt);
    EXPECT_FLOAT_EQ(a.mHurtTimer, 0.4f);
    EXPECT_EQ(a.mMode, c.after);
    if (c.after == AnimalMode::Flee) {
      EXPECT_GE(a.mFleeTimer, 20.0);
      EXPECT_LE(a.mFleeTimer, 30.0);
    }
  }

  // Without a mob table there is no cry, but the stun and the flight hold.
  Entity& stray = animal("mob/test_untabled");
  infos.erase(GetResourceID("mob/test_untabled"));
  stray.get<Animal>().mFriendly = true;
  damage(stray.id, 0);
  EXPECT_TRUE(stray.get<Animal>().mHurt);
  EXPECT_EQ(stray.get<Animal>().mMode, AnimalMode::Flee);
}

TEST_F(AnimalEvents, SkunkCloudsAndFragileKillsDependOnTheDamageCause) {
  struct Case {
    const char* mob;
    int cause;
    int clouds;
    int kills;
  };
  const Case cases[] = {
      {"mob/squirrel_skunk", 0, 1, 0}, {"mob/squirrel_skunk", 5, 0, 0}, {"mob/squirrel_skunk", 7, 0, 0},
      {"mob/blowfish", 0, 0, 1},       {"mob/blowfish", 5, 0, 1},       {"mob/blowfish", 7, 0, 0},
      {"mob/blep", 3, 0, 1},           {"mob/flying_skull", 0, 0, 1},   {"mob/flying_eye", 7, 0, 0},
      {"mob/test_sturdy", 0, 0, 0},
  };
  const EntityID hunter = makeEntity("hunter").id;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mob) + " cause " + std::to_string(c.cause));
    Entity& e = animal(c.mob);
    const EntityID id = e.id;
    damage(id, c.cause, hunter);
    std::vector<EvSpawnExplosion> clouds;
    std::vector<EvKillEntity> kills;
    test::VisitPostedEvents(controller(), [&](int kind, int, const void* record) {
      if (kind == EV_SPAWN_EXPLOSION) clouds.push_back(*static_cast<const EvSpawnExplosion*>(record));
      if (kind == EV_KILL_ENTITY) kills.push_back(*static_cast<const EvKillEntity*>(record));
    });
    ASSERT_EQ(static_cast<int>(clouds.size()), c.clouds);
    ASSERT_EQ(static_cast<int>(kills.size()), c.kills);
    if (c.clouds == 1) {
      EXPECT_EQ(clouds[0].damageType, DamageType::Poison);
      EXPECT_EQ(clouds[0].radius, 2.0);
    }
    if (c.kills == 1) {
      EXPECT_EQ(kills[0].entity, id);
      EXPECT_EQ(kills[0].killer, hunter);
    }
  }
}

TEST_F(AnimalEvents, AboutOneHitInTwentyCries) {
  struct Case {
    const char* mob;
    MobSize size;
    int sfx;
  };
  const Case cases[] = {
      {"mob/test_small", MobSize::Small, 130},
      {"mob/test_medium", MobSize::Medium, 137},
      {"mob/test_massive", MobSize::Massive, 141},
      {"mob/test_tiny", MobSize::Tiny, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mob);
    defineMob(c.mob, Mobility::Walk, c.size);
    const EntityID id = animal(c.mob).id;
    std::vector<int> heard;
    SetSoundHookForTests([&](int sfx, double, double, float) { heard.push_back(sfx); });
    const int hits = 4000;
    for (int i = 0; i < hits; ++i) damage(id, 0);
    SetSoundHookForTests(nullptr);
    if (c.sfx < 0) {
      EXPECT_TRUE(heard.empty());
      continue;
    }
    EXPECT_GT(heard.size(), hits / 20 / 2);
    EXPECT_LT(heard.size(), hits / 20 * 2);
    for (const int sfx : heard) EXPECT_EQ(sfx, c.sfx);
  }
}

TEST_F(AnimalEvents, LandingClearsTheKnockAndTheTakeoff) {
  Animal& a = animal("mob/test_lander").get<Animal>();
  a.mKnocked = true;
  a.mTakeoffDone = true;
  EvEntityLanded ev;
  ev.entity = a.entityId;
  controller().onEvent(EV_ENTITY_LANDED, &ev);
  EXPECT_FALSE(a.mKnocked);
  EXPECT_TRUE(a.mLanded);
  EXPECT_FALSE(a.mTakeoffDone);
}

TEST_F(AnimalEvents, ASwimmerIsInWaterOnlyWithItsHeadUnder) {
  struct Case {
    bool swimmer;
    bool inWater;
    bool full;
    bool head;
    bool after;
  };
  const Case cases[] = {
      {true, false, true, false, false}, {true, false, true, true, true},   {true, false, false, true, true},
      {true, true, true, false, false},  {true, true, false, false, false}, {false, false, true, false, true},
      {false, true, true, false, true},  {false, true, false, false, false}, {false, false, false, false, false},
  };
  Animal& a = animal("mob/test_wet").get<Animal>();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "swimmer " << c.swimmer << " in " << c.inWater << " full " << c.full
                                      << " head " << c.head);
    a.mMobility = c.swimmer ? Mobility::Swim : Mobility::Walk;
    a.mInWater = c.inWater;
    a.mWaterChanged = false;
    EvSubmergeEntity ev;
    ev.entity = a.entityId;
    ev.full = c.full;
    ev.head = c.head;
    controller().onEvent(EV_SUBMERGE_ENTITY, &ev);
    EXPECT_EQ(a.mInWater, c.after);
    EXPECT_TRUE(a.mWaterChanged);
  }
}

TEST_F(AnimalEvents, TouchingThePlayerBitesWithACooldownAndALunge) {
  if (!noticeablePlayer({386.5, 300.0})) GTEST_SKIP() << "needs the controller's player query";
  struct Case {
    const char* mob;
    bool friendly;
    double cooldown;
    bool bites;
    bool biteSound;
    bool lunges;
  };
  const Case cases[] = {
      {"mob/hound", false, 0.0, true, true, true},        {"mob/spider", false, 0.0, true, false, true},
      {"mob/test_snapper", false, 0.0, true, false, false}, {"mob/hound", false, 0.5, false, false, false},
      {"mob/hound", true, 0.0, false, false, false},      {"mob/brute", false, 0.0, false, false, false},
      {"mob/charger", false, 0.0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mob);
    Entity& e = animal(c.mob);
    Animal& a = e.get<Animal>();
    a.mFriendly = c.friendly;
    a.mAttackCooldown = c.cooldown;
    a.mAttackTick = 3;
    a.mIsCharger = std::string(c.mob) == "mob/brute" || std::string(c.mob) == "mob/charger";
    a.mFacing = 0;
    std::vector<int> heard;
    SetSoundHookForTests([&](int sfx, double, double, float) { heard.push_back(sfx); });
    PostedEvents<EvEntityDirectAttack>(controller());
    touch(player, e.id);
    SetSoundHookForTests(nullptr);
    const auto bites = PostedEvents<EvEntityDirectAttack>(controller());
    ASSERT_EQ(bites.size(), c.bites ? 1u : 0u);
    if (c.bites) {
      EXPECT_EQ(bites[0].entity, e.id);
      EXPECT_EQ(bites[0].target, player);
      EXPECT_EQ(bites[0].tick, 3u);
      EXPECT_EQ(a.mAttackCooldown, 1.0);
    }
    EXPECT_EQ(heard == std::vector<int>{139}, c.biteSound);
    EXPECT_EQ(a.mLungeTween.active, c.lunges);
    if (c.lunges) {
      // Toward the point 1.5 above the player, 0.4 of the way, and back.
      const sf::Vector2<double> to = a.mLungeTween.to.position;
      EXPECT_NEAR(to.x, 0.4 * (386.5 - e.position.x), 1e-9);
      EXPECT_NEAR(to.y, 0.4 * (301.5 - e.position.y), 1e-9);
      EXPECT_TRUE(a.mLungeTween.pingPong);
      EXPECT_FLOAT_EQ(a.mLungeTween.duration, 0.1f);
      EXPECT_EQ(a.mFacing, 1);
      EXPECT_GT(e.get<Renderable>().scale.x, 0.0f);
    }
  }

  // A second touch within the cooldown does not bite again; either order of
  // the pair counts.
  Entity& hound = animal("mob/hound_wolf");
  hound.get<Animal>().mFriendly = false;  // mob tables make animals friendly unless told
  touch(hound.id, player);
  touch(player, hound.id);
  EXPECT_EQ(PostedEvents<EvEntityDirectAttack>(controller()).size(), 1u);
}

TEST_F(AnimalEvents, FragileAnimalsDieOfTouchingThePlayerButABlowfishDoesNot) {
  if (!noticeablePlayer({386.5, 300.0})) GTEST_SKIP() << "needs the controller's player query";
  struct Case {
    const char* mob;
    bool dies;
  };
  for (const Case& c : {Case{"mob/blep", true}, Case{"mob/flying_skull", true}, Case{"mob/flying_eye", true},
                        Case{"mob/blowfish", false}}) {
    SCOPED_TRACE(c.mob);
    Entity& e = animal(c.mob);
    e.get<Animal>().mFriendly = true;
    touch(player, e.id);
    const auto kills = PostedEvents<EvKillEntity>(controller());
    ASSERT_EQ(kills.size(), c.dies ? 1u : 0u);
    if (c.dies) {
      EXPECT_EQ(kills[0].entity, e.id);
      EXPECT_EQ(kills[0].killer, InvalidID);
    }
  }
}

TEST_F(AnimalEvents, ABatBleedsThePlayerHalfTheTime) {
  if (!noticeablePlayer({386.5, 300.0})) GTEST_SKIP() << "needs the controller's player query";
  int bleeds = 0;
  const int bites = 400;
  for (int i = 0; i < bites; ++i) {
    Entity& bat = animal("mob/bat", Mobility::Fly);
    bat.get<Animal>().mFriendly = false;  // only an unfriendly bat bites
    touch(player, bat.id);
    for (const EvApplyStatusEffect& ev : PostedEvents<EvApplyStatusEffect>(controller())) {
      ++bleeds;
      EXPECT_FALSE(ev.notify);
      EXPECT_EQ(ev.target, player);
      EXPECT_EQ(ev.owner, bat.id);
      EXPECT_EQ(ev.effect.type, StatusEffectType::Bleed);
      EXPECT_EQ(ev.effect.durationType, EffectDuration::Temporary);
      EXPECT_EQ(ev.effect.duration, 5.0);
      EXPECT_EQ(ev.effect.value, 0.5);
    }
    gCore->entitySystem->removeEntity(bat.id, 0);
  }
  EXPECT_GT(bleeds, bites / 2 - 60);
  EXPECT_LT(bleeds, bites / 2 + 60);
}

TEST_F(AnimalEvents, NoContactWithoutAPlayerInThePair) {
  Entity& a = animal("mob/hound");
  Entity& b = animal("mob/hound_fox");
  touch(a.id, b.id);
  EXPECT_TRUE(PostedEvents<EvEntityDirectAttack>(controller()).empty());
  EXPECT_EQ(a.get<Animal>().mAttackCooldown, 0.0);
}

}  // namespace
}  // namespace tq
