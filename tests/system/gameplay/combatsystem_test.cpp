// The combat system's events against a recording melee backend: which
// physics queries a swing runs, what the player's locked target gets, and
// what is handed to hit resolution. Also the creatures' hit timers.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

using HitList = CombatSystem::HitList;
using Result = PhysicsSystem::MeleeTestResult;

struct Query {
  bool line = false;  // else a fan
  double angle = 0.0;
  EntityID attacker;
  double x = 0.0, y = 0.0, width = 0.0, length = 0.0;
  bool staticMaskZero = false, debugDraw = false;
  int rays = 0;
};

struct Resolved {
  EntityID attacker;
  double x = 0.0, y = 0.0;
  std::vector<Result> hits;
  unsigned tick = 0;
  EntityID item;
  double strength = 0.0;
  bool direct = false;
};

struct Struck {
  EntityID attacker, target;
  unsigned tick = 0;
  EntityID item;
  double strength = 0.0, x = 0.0, y = 0.0;
};

// Records every call; a query's results come from `answer`.
class RecordingBackend : public CombatSystem::MeleeBackend {
 public:
  void fan(double angle, EntityID attacker, double x, double y, double spread, double length, HitList& results,
           bool staticMaskZero, bool debugDraw, int rays) override {
    record({false, angle, attacker, x, y, spread, length, staticMaskZero, debugDraw, rays}, results);
  }
  void line(double angle, EntityID attacker, double x, double y, double width, double length, HitList& results,
            bool staticMaskZero, bool debugDraw, int rays) override {
    record({true, angle, attacker, x, y, width, length, staticMaskZero, debugDraw, rays}, results);
  }
  bool resolveHits(EntityID attacker, double x, double y, const HitList& hits, unsigned tick, EntityID item,
                   double strength, bool direct) override {
    resolved.push_back({attacker, x, y, std::vector<Result>(hits.begin(), hits.end()), tick, item, strength, direct});
    return true;
  }
  bool strikeObject(EntityID attacker, EntityID target, unsigned tick, EntityID item, double strength, double x,
                    double y) override {
    struck.push_back({attacker, target, tick, item, strength, x, y});
    return true;
  }

  std::function<std::vector<Result>(const Query&)> answer;
  std::vector<Query> queries;
  std::vector<Resolved> resolved;
  std::vector<Struck> struck;

 private:
  void record(const Query& query, HitList& results) {
    queries.push_back(query);
    if (!answer) return;
    for (const Result& r : answer(query)) results.push_back(r);
  }
};

// Query shapes, compared without the point and angle.
struct Shape {
  bool line;
  double width, length;
  bool staticMaskZero, debugDraw;
  int rays;
};
std::string Describe(const Query& q) {
  std::ostringstream out;
  out << (q.line ? "line(" : "fan(") << q.width << ", " << q.length << ", " << q.staticMaskZero << q.debugDraw
      << ", " << q.rays << ")";
  return out.str();
}
std::vector<std::string> Describe(const std::vector<Query>& queries) {
  std::vector<std::string> out;
  for (const Query& q : queries) out.push_back(Describe(q));
  return out;
}
std::vector<std::string> Shapes(const std::vector<Shape>& shapes) {
  std::vector<std::string> out;
  for (const Shape& s : shapes) {
    Query q;
    q.line = s.line;
    q.width = s.width;
    q.length = s.length;
    q.staticMaskZero = s.staticMaskZero;
    q.debugDraw = s.debugDraw;
    q.rays = s.rays;
    out.push_back(Describe(q));
  }
  return out;
}

// The one ray of a reach test.
bool IsReachTest(const Query& q) { return !q.line && q.rays == 1 && q.width == 0.0; }

constexpr ResourceID kSword{101};
constexpr ResourceID kLongSword{102};
constexpr ResourceID kSpear{103};
constexpr ResourceID kCup{104};
constexpr ResourceID kFist{105};
constexpr ResourceID kMissing{106};

class CombatSystemTest : public CoreTest {
 protected:
  void SetUp() override {
    start().loadSystems();
    combat.setMeleeBackend(&backend);
    ItemInfo sword;
    sword.type = ItemType::Melee;
    sword.melee.attackType = AttackType::Slash;
    sword.melee.primaryDamageType = DamageType::Slash;
    sword.melee.damage[static_cast<int>(DamageType::Slash)] = 4.0;
    sword.melee.damage[static_cast<int>(DamageType::Bash)] = 9.0;
    sword.melee.meleeRadius = 2.0f;
    infos[kSword] = sword;
    ItemInfo longSword = sword;
    longSword.melee.attackType = AttackType::SlashLong;
    infos[kLongSword] = longSword;
    ItemInfo spear = sword;
    spear.melee.attackType = AttackType::Jab;
    spear.melee.primaryDamageType = DamageType::Poke;
    spear.melee.damage[static_cast<int>(DamageType::Poke)] = 6.0;
    spear.melee.jabWidth = 0.5f;
    spear.melee.jabLength = 2.0f;
    infos[kSpear] = spear;
    ItemInfo cup;  // not a weapon
    cup.type = ItemType::Misc;
    infos[kCup] = cup;
    ItemInfo fist = sword;
    fist.melee.attackType = AttackType::Hand;
    infos[kFist] = fist;
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      const auto it = infos.find(id);
      return it == infos.end() ? nullptr : &it->second;
    });
    player = makeEntity({10.0, 20.0});
    other = makeEntity({30.0, 20.0});
    combat.mPlayerId = player;
  }
  void TearDown() override {
    SetItemInfoLookupForTests(nullptr);
    CoreSystem::shutdown();
  }

  EntityID makeEntity(sf::Vector2<double> position) {
    Entity& e = gCore->entitySystem->createEntity();
    e.position = position;
    return e.id;
  }
  EntityID makeMob() {
    const EntityID id = makeEntity({12.0, 20.0});
    GetEntity(id).add(Mob(5));
    return id;
  }
  EntityID makeItem(ResourceID info, bool giant = false, int baseType = 1) {
    const EntityID id = makeEntity({0.0, 0.0});
    Item item;
    item.itemBaseType = baseType;
    item.itemInfoId = info;
    if (giant) item.aspects.push_back(ItemAspect::Giant);
    GetEntity(id).add(item);
    return id;
  }

  EvEntitySwipeMeleeWeapon swipe(EntityID attacker, EntityID item, int samples, float lengthScale = 1.0f) {
    EvEntitySwipeMeleeWeapon e;
    e.entity = attacker;
    e.itemId = item;
    e.tick = 77;
    e.p1 = {10.0, 20.0};
    e.a1 = 0.0;
    e.p2 = {16.0, 26.0};
    e.a2 = 1.2;
    e.numSamples = samples;
    e.lengthScale = lengthScale;
    return e;
  }
  EvEntityUseMeleeWeapon use(EntityID attacker, EntityID item) {
    EvEntityUseMeleeWeapon e;
    e.entity = attacker;
    e.itemId = item;
    e.tick = 78;
    e.x = 11.0;
    e.y = 21.0;
    e.angle = 0.25;
    return e;
  }
  template <class Record>
  void send(Record record) {
    combat.onEvent(Record::kKind, &record);
  }
  // Answers every query of the given rays (0: every sweep query) with the target.
  void answerWith(EntityID target, int rays, double x = 0.0, double y = 0.0) {
    backend.answer = [=](const Query& q) {
      std::vector<Result> found;
      if (q.rays == rays) found.push_back({target, x, y, 0.5, 0.5});
      return found;
    };
  }

  CombatSystem combat;
  RecordingBackend backend;
  std::map<ResourceID, ItemInfo> infos;
  EntityID player, other;
};

// ---- swipes ----

TEST_F(CombatSystemTest, ASwipeSweepsEverySampleAtItsNearReach) {
  struct Case {
    const char* name;
    bool byPlayer;
    ResourceID info;  // invalid: no item at all
    bool giant;
    int baseType;
    float lengthScale;
    double nearReach;  // l + 1
    int rays;
    double strength;
  };
  const Case cases[] = {
      {"no item swings a bare hand", true, ResourceID{}, false, 1, 1.0f, 2.5, 5, 0.0},
      {"a block item swings a bare hand", true, kSword, false, 0, 1.0f, 2.5, 5, 0.0},
      {"an item that is no weapon swings a bare hand", false, kCup, false, 1, 1.0f, 2.5, 5, 0.0},
      {"a sword reaches its radius", false, kSword, false, 1, 1.0f, 3.0, 5, 4.0},
      {"a giant sword reaches half as far again", false, kSword, true, 1, 1.0f, 4.0, 5, 4.0},
      {"a giant bare hand too", false, kCup, true, 1, 1.0f, 3.25, 5, 0.0},
      {"the swing's length scale", false, kSword, false, 1, 0.5f, 2.0, 5, 4.0},
      {"the player's long slash has seven rays", true, kLongSword, false, 1, 1.0f, 3.0, 7, 4.0},
      {"another's long slash has five", false, kLongSword, false, 1, 1.0f, 3.0, 5, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend = RecordingBackend();
    const EntityID attacker = c.byPlayer ? player : other;
    const EntityID item = c.info == ResourceID{} ? InvalidID : makeItem(c.info, c.giant, c.baseType);
    send(swipe(attacker, item, 3, c.lengthScale));

    ASSERT_EQ(backend.queries.size(), 3u);
    const double ts[3] = {1.0 / 6.0, 0.5, 5.0 / 6.0};
    for (int s = 0; s < 3; ++s) {
      const Query& q = backend.queries[static_cast<std::size_t>(s)];
      EXPECT_EQ(Describe(q), Shapes({{false, 1.2, c.nearReach, false, true, c.rays}})[0]);
      EXPECT_EQ(q.attacker, attacker);
      EXPECT_NEAR(q.x, 10.0 + 6.0 * ts[s], 1e-9);
      EXPECT_NEAR(q.y, 20.0 + 6.0 * ts[s], 1e-9);
      EXPECT_NEAR(q.angle, 1.2 * ts[s], 1e-9);
    }
    ASSERT_EQ(backend.resolved.size(), 1u);
    const Resolved& r = backend.resolved[0];
    EXPECT_EQ(r.attacker, attacker);
    EXPECT_DOUBLE_EQ(r.x, 13.0);
    EXPECT_DOUBLE_EQ(r.y, 23.0);
    EXPECT_EQ(r.tick, 77u);
    EXPECT_EQ(r.item, item);
    EXPECT_DOUBLE_EQ(r.strength, c.strength);
    EXPECT_FALSE(r.direct);
  }
}

TEST_F(CombatSystemTest, TheSweepHandsOnEverythingItFound) {
  const EntityID a = makeEntity({1, 1});
  const EntityID b = makeEntity({2, 2});
  backend.answer = [&](const Query& q) {
    return std::vector<Result>{{q.angle < 0.5 ? a : b, q.x, q.y, 0.0, 1.0}};
  };
  send(swipe(other, makeItem(kSword), 2));
  ASSERT_EQ(backend.resolved.size(), 1u);
  const std::vector<Result>& hits = backend.resolved[0].hits;
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].entity, a);
  EXPECT_DOUBLE_EQ(hits[0].x, 11.5);
  EXPECT_DOUBLE_EQ(hits[0].ny, 1.0);
  EXPECT_EQ(hits[1].entity, b);
}

TEST_F(CombatSystemTest, ASwipeWithoutSamplesOrWithAJabQueriesNothing) {
  for (const int samples : {0, 4}) {
    backend = RecordingBackend();
    const ResourceID info = samples == 0 ? kSword : kSpear;
    send(swipe(player, makeItem(info), samples));
    EXPECT_TRUE(backend.queries.empty()) << samples;
    ASSERT_EQ(backend.resolved.size(), 1u);
    EXPECT_TRUE(backend.resolved[0].hits.empty());
    EXPECT_DOUBLE_EQ(backend.resolved[0].x, 13.0);
    EXPECT_DOUBLE_EQ(backend.resolved[0].strength, info == kSpear ? 6.0 : 4.0);
  }
}

// A door, say: no mob component.
TEST_F(CombatSystemTest, ALockedObjectIsStruckOnceByTheWideRaysAndStaysInTheSweep) {
  const EntityID door = makeEntity({14.0, 22.0});
  combat.mMeleeTargetId = door;
  // Only the second sample's wide rays find it; every sweep ray does too.
  int wide = 0;
  backend.answer = [&](const Query& q) {
    std::vector<Result> found;
    if (q.rays == 11 && ++wide == 2) found.push_back({door, 14.5, 22.5, 0.0, 0.0});
    if (q.rays == 5) found.push_back({door, 14.0, 22.0, 0.0, 0.0});
    return found;
  };
  const EntityID sword = makeItem(kSword);
  send(swipe(player, sword, 3));

  // Far reach o = 2l + 1 = 5: the wide pass stops at the sample that found it.
  EXPECT_EQ(Describe(backend.queries), Shapes({{false, 2.0, 5.0, true, false, 11},
                                                 {false, 2.0, 5.0, true, false, 11},
                                                 {false, 1.2, 3.0, false, true, 5},
                                                 {false, 1.2, 3.0, false, true, 5},
                                                 {false, 1.2, 3.0, false, true, 5}}));
  EXPECT_NEAR(backend.queries[1].angle, 0.6, 1e-9);
  ASSERT_EQ(backend.struck.size(), 1u);
  const Struck& s = backend.struck[0];
  EXPECT_EQ(s.attacker, player);
  EXPECT_EQ(s.target, door);
  EXPECT_EQ(s.tick, 77u);
  EXPECT_EQ(s.item, sword);
  EXPECT_DOUBLE_EQ(s.strength, 4.0);
  EXPECT_DOUBLE_EQ(s.x, 14.5);
  EXPECT_DOUBLE_EQ(s.y, 22.5);
  // Resolution gets the sweep's results as they are; it passes the locked
  // object by. Nothing is added for an object.
  ASSERT_EQ(backend.resolved.size(), 1u);
  EXPECT_EQ(backend.resolved[0].hits.size(), 3u);
}

TEST_F(CombatSystemTest, ALockedObjectMissedByTheWideRaysMayStillBeReached) {
  const EntityID door = makeEntity({14.0, 22.0});
  combat.mMeleeTargetId = door;
  for (const bool reachable : {true, false}) {
    SCOPED_TRACE(reachable);
    backend = RecordingBackend();
    backend.answer = [&](const Query& q) {
      std::vector<Result> found;
      if (reachable && IsReachTest(q)) found.push_back({door, 13.5, 22.5, 0.0, 0.0});
      return found;
    };
    // Without samples only the reach test runs, at far reach from the midpoint.
    send(swipe(player, makeItem(kSword), 0));
    ASSERT_EQ(backend.queries.size(), 1u);
    const Query& q = backend.queries[0];
    EXPECT_EQ(Describe(q), "fan(0, 5, 10, 1)");
    EXPECT_DOUBLE_EQ(q.x, 13.0);
    EXPECT_DOUBLE_EQ(q.y, 23.0);
    // Aimed at the body centre, which is the origin for an entity without a body.
    EXPECT_NEAR(q.angle, std::atan2(-23.0, -13.0), 1e-12);
    ASSERT_EQ(backend.struck.size(), reachable ? 1u : 0u);
    if (reachable) {
      EXPECT_DOUBLE_EQ(backend.struck[0].x, 13.5);
    }
  }
}

TEST_F(CombatSystemTest, OnlyThePlayersSlashesPreferAValidLockedTarget) {
  const EntityID door = makeEntity({14.0, 22.0});
  answerWith(door, 1);
  struct Case {
    const char* name;
    bool byPlayer;
    ResourceID weapon;
    bool removeTarget;
  };
  const Case cases[] = {
      {"another attacker", false, kSword, false},
      {"a jab", true, kSpear, false},
      {"a removed target", true, kSword, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend.queries.clear();
    backend.struck.clear();
    EntityID target = door;
    if (c.removeTarget) {
      target = makeEntity({1, 1});
      gCore->entitySystem->removeEntity(target, 10);
    }
    combat.mMeleeTargetId = target;
    send(swipe(c.byPlayer ? player : other, makeItem(c.weapon), 1));
    for (const Query& q : backend.queries) EXPECT_NE(q.rays, 11);
    EXPECT_TRUE(backend.struck.empty());
  }
}

TEST_F(CombatSystemTest, ALockedMobIsAddedWhenTheReachTestFindsIt) {
  const EntityID mob = makeMob();
  combat.mMeleeTargetId = mob;
  for (const bool reachable : {true, false}) {
    SCOPED_TRACE(reachable);
    backend = RecordingBackend();
    backend.answer = [&](const Query& q) {
      std::vector<Result> found;
      if (q.rays == 11 || (reachable && IsReachTest(q))) found.push_back({mob, 12.5, 20.5, 0.7, 0.7});
      return found;
    };
    send(swipe(player, makeItem(kSword), 1));
    // Found by the wide rays but never struck as an object; the reach test
    // runs at near reach from the midpoint.
    EXPECT_TRUE(backend.struck.empty());
    ASSERT_EQ(backend.queries.size(), 3u);
    EXPECT_EQ(Describe(backend.queries[2]), "fan(0, 3, 10, 1)");
    ASSERT_EQ(backend.resolved.size(), 1u);
    const std::vector<Result>& hits = backend.resolved[0].hits;
    ASSERT_EQ(hits.size(), reachable ? 1u : 0u);
    if (reachable) {
      EXPECT_EQ(hits[0].entity, mob);
      EXPECT_DOUBLE_EQ(hits[0].x, 12.5);
      EXPECT_DOUBLE_EQ(hits[0].y, 20.5);
      EXPECT_EQ(hits[0].nx, 0.0);
      EXPECT_EQ(hits[0].ny, 0.0);
    }
  }
  // Nobody else's swing adds it.
  backend = RecordingBackend();
  answerWith(mob, 1);
  send(swipe(other, makeItem(kSword), 1));
  EXPECT_TRUE(backend.resolved[0].hits.empty());
}

// ---- begin and end of an attack ----

TEST_F(CombatSystemTest, TheLockedTargetLastsFromTheBeginToTheEndOfThePlayersAttack) {
  const EntityID target = makeMob();
  const auto begin = [&](EntityID who) {
    EvEntityBeginMeleeAttack e;
    e.entity = who;
    send(e);
  };
  const auto end = [&](EntityID who) {
    EvEntityEndMeleeAttack e;
    e.entity = who;
    send(e);
  };

  begin(player);
  EXPECT_EQ(combat.mMeleeTargetId, InvalidID) << "no auto-target yet";
  combat.mAutoTargetId = target;
  begin(other);
  EXPECT_EQ(combat.mMeleeTargetId, InvalidID);
  begin(player);
  EXPECT_EQ(combat.mMeleeTargetId, target);
  end(other);
  EXPECT_EQ(combat.mMeleeTargetId, target);
  end(player);
  EXPECT_EQ(combat.mMeleeTargetId, InvalidID);

  // An auto-target that has gone locks nothing.
  gCore->entitySystem->removeEntity(target, 10);
  combat.mMeleeTargetId = other;
  begin(player);
  EXPECT_EQ(combat.mMeleeTargetId, InvalidID);
}

// ---- bare-hand blows and weapon use ----

TEST_F(CombatSystemTest, ABareHandBlowPrefersTheLockedTargetThenSweepsShort) {
  const EntityID door = makeEntity({12.0, 21.0});
  combat.mMeleeTargetId = door;
  answerWith(door, 1, 11.8, 21.2);
  EvEntityUseMeleeHand hand;
  hand.entity = player;
  hand.tick = 9;
  hand.x = 11.0;
  hand.y = 21.0;
  hand.angle = 0.3;
  send(hand);

  EXPECT_EQ(Describe(backend.queries), Shapes({{false, 1.5, 3.0, true, false, 5},
                                                 {false, 0.0, 3.0, true, false, 1},
                                                 {false, 1.2, 2.5, false, false, 5}}));
  EXPECT_DOUBLE_EQ(backend.queries[0].angle, 0.3);
  ASSERT_EQ(backend.struck.size(), 1u);
  EXPECT_EQ(backend.struck[0].item, InvalidID);
  EXPECT_DOUBLE_EQ(backend.struck[0].strength, 0.0);
  EXPECT_DOUBLE_EQ(backend.struck[0].x, 11.8);
  ASSERT_EQ(backend.resolved.size(), 1u);
  const Resolved& r = backend.resolved[0];
  EXPECT_EQ(r.item, InvalidID);
  EXPECT_DOUBLE_EQ(r.strength, 0.0);
  EXPECT_DOUBLE_EQ(r.x, 11.0);
  EXPECT_EQ(r.tick, 9u);
  EXPECT_FALSE(r.direct);

  // A locked mob is never struck as an object: the near-reach test adds it
  // to the hits.
  const EntityID mob = makeMob();
  combat.mMeleeTargetId = mob;
  backend = RecordingBackend();
  answerWith(mob, 1);
  send(hand);
  EXPECT_EQ(Describe(backend.queries), Shapes({{false, 1.5, 3.0, true, false, 5},
                                                 {false, 0.0, 3.0, true, false, 1},
                                                 {false, 1.2, 2.5, false, false, 5},
                                                 {false, 0.0, 2.5, true, false, 1}}));
  EXPECT_TRUE(backend.struck.empty());
  ASSERT_EQ(backend.resolved[0].hits.size(), 1u);
  EXPECT_EQ(backend.resolved[0].hits[0].entity, mob);
}

TEST_F(CombatSystemTest, AWeaponUseQueriesByAttackType) {
  const EntityID door = makeEntity({12.0, 21.0});
  struct Case {
    const char* name;
    ResourceID info;  // invalid: no item
    bool giant;
    bool byPlayer;
    std::vector<Shape> queries;  // the locked pass (player only), then the swing's own
    double strength;
  };
  // Sword: r = 2, near a = 3, far b = 4. Spear: L = 2.5, J = 4.5, K = 4, w = 0.5.
  // Bare hand: r = 1.5, a = 2.5, b = 3.25.
  const std::vector<Case> cases = {
      {"sword", kSword, false, true,
       {{false, 1.5, 4.0, true, false, 5}, {false, 0.0, 4.0, true, false, 1}, {false, 1.2, 3.0, false, true, 5}},
       4.0},
      {"giant sword", kSword, true, true,
       {{false, 1.5, 5.5, true, false, 5}, {false, 0.0, 5.5, true, false, 1}, {false, 1.2, 4.0, false, true, 5}},
       4.0},
      {"spear", kSpear, false, true,
       {{true, 1.0, 4.0, true, false, 3}, {false, 0.0, 4.0, true, false, 1}, {true, 0.5, 4.5, false, true, 5}},
       6.0},
      {"another's spear", kSpear, false, false, {{true, 0.5, 4.5, false, true, 3}}, 6.0},
      {"bare hand", ResourceID{}, false, true,
       {{false, 1.5, 3.25, true, false, 5}, {false, 0.0, 3.25, true, false, 1}, {false, 1.2, 2.5, false, true, 5}},
       0.0},
      {"hand attack type", kFist, false, true, {{false, 0.0, 4.0, true, false, 1}}, 4.0},
  };
  combat.mMeleeTargetId = door;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    backend = RecordingBackend();
    const EntityID item = c.info == ResourceID{} ? InvalidID : makeItem(c.info, c.giant);
    send(use(c.byPlayer ? player : other, item));
    EXPECT_EQ(Describe(backend.queries), Shapes(c.queries));
    for (const Query& q : backend.queries) {
      EXPECT_DOUBLE_EQ(q.x, 11.0);
      if (!IsReachTest(q)) {
        EXPECT_DOUBLE_EQ(q.angle, 0.25);
      }
    }
    ASSERT_EQ(backend.resolved.size(), 1u);
    EXPECT_EQ(backend.resolved[0].item, item);
    EXPECT_EQ(backend.resolved[0].tick, 78u);
    EXPECT_DOUBLE_EQ(backend.resolved[0].strength, c.strength);
    EXPECT_DOUBLE_EQ(backend.resolved[0].y, 21.0);
  }
}

TEST_F(CombatSystemTest, AWeaponUseStrikesALockedObjectWithoutAskingWhetherItLives) {
  const EntityID door = makeEntity({12.0, 21.0});
  gCore->entitySystem->removeEntity(door, 10);
  combat.mMeleeTargetId = door;
  answerWith(door, 3, 12.0, 21.5);  // the spear's wide line finds it
  const EntityID spear = makeItem(kSpear);
  send(use(player, spear));
  ASSERT_EQ(backend.struck.size(), 1u);
  EXPECT_EQ(backend.struck[0].target, door);
  EXPECT_EQ(backend.struck[0].item, spear);
  EXPECT_DOUBLE_EQ(backend.struck[0].strength, 6.0);
  EXPECT_DOUBLE_EQ(backend.struck[0].y, 21.5);
  // Found by the line, so no reach test.
  for (const Query& q : backend.queries) EXPECT_FALSE(IsReachTest(q));
}

TEST_F(CombatSystemTest, AnItemWithoutInfoDropsTheEvent) {
  LogCapture log;
  const EntityID item = makeItem(kMissing);
  send(swipe(player, item, 2));
  send(use(player, item));
  EXPECT_TRUE(backend.queries.empty());
  EXPECT_TRUE(backend.resolved.empty());
  EXPECT_EQ(log.count("invalid item in EntitySwipeMeleeWeapon"), 1);
  EXPECT_EQ(log.count("EV_ENTITY_USE_MELEE_WEAPON got invalid item"), 1);
}

TEST_F(CombatSystemTest, ADirectAttackHitsItsTargetFromTheAttackersPosition) {
  const EntityID mob = makeMob();
  EvEntityDirectAttack attack;
  attack.entity = other;
  attack.tick = 5;
  attack.target = mob;
  send(attack);
  EXPECT_TRUE(backend.queries.empty());
  ASSERT_EQ(backend.resolved.size(), 1u);
  const Resolved& r = backend.resolved[0];
  EXPECT_EQ(r.attacker, other);
  EXPECT_DOUBLE_EQ(r.x, 30.0);
  EXPECT_DOUBLE_EQ(r.y, 20.0);
  ASSERT_EQ(r.hits.size(), 1u);
  EXPECT_EQ(r.hits[0].entity, mob);
  EXPECT_EQ(r.hits[0].x, 0.0);
  EXPECT_EQ(r.item, InvalidID);
  EXPECT_DOUBLE_EQ(r.strength, 5.0);
  EXPECT_TRUE(r.direct);
}

// ---- hit timers ----

TEST_F(CombatSystemTest, HitTimersRunDownInPhaseTwoOfAnUnpausedStep) {
  std::vector<EntityID> mobs;
  for (const float timer : {0.3f, 1.0f, 0.0f}) {
    mobs.push_back(makeMob());
    GetEntity(mobs.back()).get<Mob>().mHitTimer = timer;
  }
  const auto timers = [&] {
    std::vector<float> out;
    for (const EntityID id : mobs) out.push_back(GetEntity(id).get<Mob>().mHitTimer);
    return out;
  };
  combat.update(0, 0.5);
  combat.update(1, 0.5);
  combat.setPaused(true);
  combat.update(2, 0.5);
  EXPECT_EQ(timers(), (std::vector<float>{0.3f, 1.0f, 0.0f}));
  combat.setPaused(false);
  combat.update(2, 0.5);
  EXPECT_EQ(timers(), (std::vector<float>{0.0f, 0.5f, 0.0f}));
}

}  // namespace
}  // namespace tq::test
