// Flyers, darters, hoverers and swimmers, and the direction searches of
// flight, over the animal test world (stone floor top at y = 300). The
// routines are called directly on set-up animals with scripted fields.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "controllers/support/animal_world.h"
#include "tq/common/angles.h"
#include "tq/common/random/crandom.h"
#include "tq/common/fourcc.h"
#include "tq/component/animal.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"

namespace tq {
namespace {

constexpr double kPi = std::numbers::pi;
using Vec = sf::Vector2<double>;
using test::PostedEvents;

double Degrees(Vec a, Vec b) {
  const double dot = (a.x * b.x + a.y * b.y) / (VectorLength(a) * VectorLength(b));
  return std::acos(std::clamp(dot, -1.0, 1.0)) * 180.0 / kPi;
}

class AnimalFlight : public test::AnimalWorldTest {
 protected:
  void TearDown() override {
    SetSoundHookForTests({});
    AnimalWorldTest::TearDown();
  }

  // A set-up animal of a fresh type at the position.
  EntityID animal(const std::string& name, Mobility mobility, Vec at) {
    if (infos.find(GetResourceID(name)) == infos.end()) defineMob(name, mobility);
    const EntityID id = makeAnimal(name, at).id;
    settle(GetEntity(id));
    return id;
  }
  Animal& a(EntityID id) { return GetEntity(id).get<Animal>(); }
  Mob& mob(EntityID id) { return GetEntity(id).get<Mob>(); }
  Physics& body(EntityID id) { return GetEntity(id).get<Physics>(); }
  Vec steer(EntityID id) { return {body(id).steer.x, body(id).steer.y}; }
  Vec bodyPos(EntityID id) { return GetBodyPosition(GetEntity(id), body(id)); }
  // Moves the entity (and its body) without stepping the world.
  void place(EntityID id, Vec at) { GetEntity(id).position = at; }
  void tellPlayer(Vec at) {
    if (player == InvalidID) makePlayer(at);
    GetEntity(player).position = at;
    controller().mHasPlayer = true;
    controller().mPlayerId = player;
    controller().mPlayerPosition = at;
  }

  ItemInfo lamp;
};

// ---- direction searches ----

TEST_F(AnimalFlight, DirectionSearchesSteerRoundTheFloorOrGiveUp) {
  step();
  struct Case {
    const char* name;
    bool dart;
    Vec from, dir;
    double reach;
    Vec expected;  // (9, 9): any rotation of dir other than dir itself
  };
  const Case cases[] = {
      {"flight: open sky straight on", false, {384.5, 301.0}, {0.0, 1.0}, 0.25, {0.0, 1.0}},
      {"flight: every candidate meets the floor", false, {384.5, 301.0}, {0.0, -1.0}, 0.25, {0.0, 0.0}},
      {"flight: wide probes meet the floor", false, {384.5, 302.2}, {0.0, -1.0}, 1.0, {0.0, 0.0}},
      {"flight: a grazing course turns upward", false, {384.5, 300.3}, NormaliseVector({1.0, -0.2}, 0.0), 0.25,
       {9.0, 9.0}},
      {"dart: open sky straight on", true, {384.5, 301.0}, {0.0, 1.0}, 12.0, {0.0, 1.0}},
      {"dart: floor 5 away is far enough", true, {384.5, 305.0}, {0.0, -1.0}, 12.0, {0.0, -1.0}},
      {"dart: all eight rotations blocked", true, {384.5, 300.9}, {0.0, -1.0}, 12.0, {0.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec got = c.dart ? FindDartDirection(c.from.x, c.from.y, c.dir.x, c.dir.y, c.reach)
                           : FindFlightDirection(c.from.x, c.from.y, c.dir.x, c.dir.y, c.reach);
    if (c.expected.x == 9.0) {
      EXPECT_NEAR(VectorLength(got), 1.0, 1e-9);
      EXPECT_GT(got.y, c.dir.y);
    } else {
      EXPECT_NEAR(got.x, c.expected.x, 1e-9);
      EXPECT_NEAR(got.y, c.expected.y, 1e-9);
    }
  }
}

// ---- flyer ----

TEST_F(AnimalFlight, FlyersChaseOrFleeThePlayerBySpeciesAndLight) {
  lamp.illuminates = true;
  struct Case {
    const char* species;
    bool light;
    double distance;
    int expect;  // 1 toward the player, -1 away and upward, 0 no chase (wanders)
  };
  const Case cases[] = {
      {"mob/bat", false, 10.0, 1},        {"mob/bat", true, 10.0, -1},         {"mob/moth_dark", true, 10.0, -1},
      {"mob/bat", false, 17.0, 0},        {"mob/flying_eye", true, 17.0, 1},   {"mob/flying_eye", false, 22.0, 0},
      {"mob/sentry", false, 12.0, 1},
  };
  // Every flier first: the player's humanoid must not meet a frame.
  std::vector<EntityID> fliers;
  for (const Case& c : cases) fliers.push_back(animal(c.species, Mobility::Fly, {320.5, 330.0}));
  tellPlayer({0.0, 0.0});
  const test::WithoutSystem noHumanoids(gCore->humanoidController);
  GetEntity(player).add(Humanoid());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.species) + (c.light ? " lit" : "") + " at " + std::to_string(c.distance));
    const EntityID id = fliers[i];
    const Vec from = bodyPos(id);
    // The player below and ahead: fleeing from it means back and up.
    tellPlayer(from + Vec(c.distance * 0.6, -c.distance * 0.8 - 1.5));
    GetEntity(player).get<Humanoid>().itemInfo = c.light ? &lamp : nullptr;
    // The course carries jitter: judge the mean over seeds.
    Vec mean{0.0, 0.0};
    for (unsigned seed = 1; seed <= 20; ++seed) {
      CSrand(seed);
      a(id).mFlightState = 1;
      a(id).mTimer = 999.0;
      a(id).mFlightTime = 0.0f;
      a(id).mCooldown = 0.0;
      controller().updateFlyer(GetEntity(id), a(id), mob(id), kFrame);
      const Vec v(a(id).mFlightVelocity.x, a(id).mFlightVelocity.y);
      EXPECT_EQ(a(id).mFlightState, 1);
      EXPECT_EQ(a(id).mFacing, v.x >= 0.0 ? 1 : 0);
      const double s = c.species == std::string("mob/sentry") ? 2.0 : 3.0;
      EXPECT_NEAR(steer(id).x, v.x * s, 1e-4);
      EXPECT_NEAR(steer(id).y, v.y * s, 1e-4);
      // A wanderer's course is a unit direction.
      if (c.expect == 0) { EXPECT_NEAR(VectorLength(v), 1.0, 1e-5); }
      mean += v / 20.0;
    }
    if (c.expect == 1) {
      EXPECT_GT(mean.x, 0.3);
      EXPECT_LT(mean.y, -0.3);
    } else if (c.expect == -1) {
      EXPECT_LT(mean.x, -0.3);
      EXPECT_GT(mean.y, 0.3);
    }
  }
  GetEntity(player).get<Humanoid>().itemInfo = nullptr;
}

TEST_F(AnimalFlight, ABlockedFlyerPerchesAndRestsBeforeChasingAgain) {
  struct Case {
    const char* species;
    double rest;
  };
  for (const Case& c : {Case{"mob/bat", 4.0}, Case{"mob/sentry", 1.0}}) {
    SCOPED_TRACE(c.species);
    const EntityID id = animal(c.species, Mobility::Fly, {384.5, 300.3});
    // The player below the floor: every way toward it is blocked.
    tellPlayer({bodyPos(id).x, 292.0});
    a(id).mFlightState = 1;
    a(id).mTimer = 999.0;
    controller().updateFlyer(GetEntity(id), a(id), mob(id), kFrame);
    EXPECT_EQ(a(id).mFlightState, 0);
    EXPECT_DOUBLE_EQ(a(id).mCooldown, c.rest);
    // Resting: the player stays close, yet no chase takes it up. The perch
    // timer starts far enough back that no idle take-off is drawn meanwhile.
    a(id).mTimer = -c.rest;
    controller().updateFlyer(GetEntity(id), a(id), mob(id), c.rest - 0.1);
    EXPECT_EQ(a(id).mFlightState, 0);
    controller().updateFlyer(GetEntity(id), a(id), mob(id), 0.2);
    EXPECT_EQ(a(id).mFlightState, 1) << "the rest is over: the chase takes off";
    entities().removeEntity(id, 0);
    step();
  }
}

TEST_F(AnimalFlight, ASwampedFlyerKicksUpwardAndPerchesOnceOut) {
  const EntityID id = animal("mob/bat", Mobility::Fly, {384.5, 310.0});
  a(id).mFlightState = 1;
  a(id).mInWater = true;
  controller().updateFlyer(GetEntity(id), a(id), mob(id), kFrame);
  EXPECT_EQ(a(id).mFlightState, 2);
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    CSrand(seed);
    a(id).mTimer = 2.5;
    controller().updateFlyer(GetEntity(id), a(id), mob(id), kFrame);
    EXPECT_DOUBLE_EQ(a(id).mTimer, 0.0);
    const Vec kick = steer(id);
    EXPECT_GT(kick.y, 0.0);
    EXPECT_GE(kick.y, std::fabs(kick.x) - 1e-6) << "at most 45 degrees off straight up";
    EXPECT_EQ(a(id).mFacing, kick.x >= 0.0 ? 1 : 0);
  }
  a(id).mInWater = false;
  controller().updateFlyer(GetEntity(id), a(id), mob(id), kFrame);
  EXPECT_EQ(a(id).mFlightState, 0);
}

// ---- darter ----

TEST_F(AnimalFlight, ADartersCourseDependsOnThePlayersDistance) {
  struct Case {
    double distance;
    int kind;  // 0 flee up and away, 1 sideways, 2 approach, 3 still
  };
  for (const Case& c : {Case{2.0, 0}, Case{10.0, 1}, Case{30.0, 2}, Case{50.0, 3}}) {
    for (unsigned seed : {3u, 11u, 29u}) {
      SCOPED_TRACE("distance " + std::to_string(c.distance) + " seed " + std::to_string(seed));
      CSrand(seed);
      const EntityID id = animal("mob/snow_menace", Mobility::Dart, {300.5, 330.0});
      const Vec pos = GetEntity(id).position;
      // Near: the aim point is above, so fleeing must turn upward.
      tellPlayer(c.kind == 0 ? pos + Vec(c.distance, 0.0) : pos + Vec(c.distance, -1.5));
      const Vec target = controller().mPlayerPosition + Vec(0.0, 1.5);
      a(id).mFlightState = 1;
      a(id).mTimer = 0.0;
      controller().updateDarter(GetEntity(id), a(id), mob(id), kFrame);
      const Vec v(a(id).mFlightVelocity.x, a(id).mFlightVelocity.y);
      EXPECT_EQ(a(id).mFlightState, 1);
      EXPECT_NEAR(steer(id).x, 0.0, 1e-9);
      switch (c.kind) {
        case 0:
          EXPECT_LT(v.x, 0.0);
          EXPECT_GT(v.y, 0.0);
          break;
        case 1: {
          const double off = Degrees(v, pos - target);
          EXPECT_GE(off, 90.0 - 22.5 - 1e-6);
          EXPECT_LE(off, 90.0 + 22.5 + 1e-6);
          break;
        }
        case 2: {
          const double off = Degrees(v, target - pos);
          EXPECT_GE(off, 45.0 - 11.25 - 1e-6);
          EXPECT_LE(off, 45.0 + 11.25 + 1e-6);
          break;
        }
        default:
          EXPECT_EQ(v, Vec(0.0, 0.0));
          EXPECT_EQ(a(id).mFacing, 1);
      }
      entities().removeEntity(id, 0);
      step();
    }
  }
}

TEST_F(AnimalFlight, ADartSwellsAndEndsAfterItsPeriod) {
  const EntityID id = animal("mob/snow_menace", Mobility::Dart, {384.5, 320.0});
  const double period = std::array{0.8, 0.9, 1.0, 1.1}[GetEntity(id).id.value % 4];
  a(id).mFlightState = 1;
  a(id).mFlightVelocity = {1.0f, 0.0f};
  a(id).mTimer = period / 2 - kFrame;
  controller().updateDarter(GetEntity(id), a(id), mob(id), kFrame);
  EXPECT_NEAR(steer(id).x, (1.0 * 10.0 + 2.0) * 0.8, 1e-3) << "the peak of the pulse";
  a(id).mTimer = period;
  controller().updateDarter(GetEntity(id), a(id), mob(id), kFrame);
  EXPECT_EQ(a(id).mFlightState, 0);
  EXPECT_EQ(steer(id), Vec(0.0, 0.0));
  EXPECT_EQ(a(id).mFlightVelocity, sf::Vector2f(0.0f, 0.0f));

}

// ---- hoverer ----

TEST_F(AnimalFlight, AFollowerFarFromItsFormationHurriesOrRemovesItself) {
  const EntityID leader = animal("mob/wisp", Mobility::Hover, {300.5, 320.0});
  struct Case {
    double dx;
    bool removed;
  };
  for (const Case& c : {Case{9.5, false}, Case{20.0, true}}) {
    SCOPED_TRACE(c.dx);
    const EntityID id = animal("mob/wisp", Mobility::Hover, {300.5 + c.dx, 320.0});
    place(id, GetEntityBodyPosition(leader) + Vec(c.dx, 0.0));
    PostedEvents<EvKillEntity>(controller());
    a(id).mLeader = leader;
    a(id).mHoverState = 0;
    a(id).mTimer = 1.0;
    controller().updateHoverer(GetEntity(id), a(id), mob(id), kFrame);
    const std::vector<EvKillEntity> kills = PostedEvents<EvKillEntity>(controller());
    if (c.removed) {
      ASSERT_EQ(kills.size(), 1u);
      EXPECT_EQ(kills[0].entity, id);
      EXPECT_TRUE(kills[0].removeInstantly);
    } else {
      EXPECT_TRUE(kills.empty());
      EXPECT_EQ(a(id).mHoverState, 1);
      EXPECT_FLOAT_EQ(a(id).mHoverSpeed, 6.0f);
      EXPECT_LT(a(id).mFlightVelocity.x, 0.0f) << "back toward the leader";
    }
  }
}

TEST_F(AnimalFlight, AHovererSeekingThePlayerFromItsOwnTargetGetsNoDirection) {
  const EntityID id = animal("mob/wisp", Mobility::Hover, {384.5, 320.0});
  const Vec pos = GetEntity(id).position;
  tellPlayer(pos - Vec(0.0, 2.0));  // the seek target is the hoverer's own spot
  bool sawStill = false;
  for (unsigned seed = 1; seed < 40; ++seed) {
    CSrand(seed);
    a(id).mHoverState = 0;
    a(id).mTimer = 1.0;
    controller().updateHoverer(GetEntity(id), a(id), mob(id), kFrame);
    if (a(id).mHoverState != 1) continue;
    const sf::Vector2f v = a(id).mFlightVelocity;
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << "seed " << seed;
    if (v == sf::Vector2f(0.0f, 0.0f)) sawStill = true;
  }
  EXPECT_TRUE(sawStill);
}

TEST_F(AnimalFlight, AHovererPerchesOnAWallAndLeavesItLater) {
  setCell(384, 320, 0, stone);
  MobInfo& info = defineMob("mob/moth_wall", Mobility::Hover);
  info.restOnWall = true;
  const EntityID id = animal("mob/moth_wall", Mobility::Hover, {384.5, 320.5});
  place(id, {384.5, 320.5});
  a(id).mRestsOnWall = true;
  const int depth = GetEntity(id).get<Renderable>().depth;
  std::vector<int> sounds;
  SetSoundHookForTests([&](int sfx, double, double, float) { sounds.push_back(sfx); });
  a(id).mHoverState = 0;
  a(id).mTimer = 1.0;
  a(id).mPerchTime = 10.0f;
  controller().updateHoverer(GetEntity(id), a(id), mob(id), kFrame);
  ASSERT_EQ(a(id).mHoverState, 2);
  EXPECT_EQ(GetEntity(id).get<Renderable>().depth, 1);
  EXPECT_EQ(GetEntity(id).get<SpriteDriver>().colour, sf::Color(164, 164, 164, 255));
  EXPECT_GE(a(id).mTimer, -20.0);
  EXPECT_LE(a(id).mTimer, -10.0);

  a(id).mTimer = -0.01;
  controller().updateHoverer(GetEntity(id), a(id), mob(id), 0.02);
  EXPECT_EQ(a(id).mHoverState, 0);
  EXPECT_EQ(GetEntity(id).get<Renderable>().depth, depth);
  EXPECT_EQ(GetEntity(id).get<SpriteDriver>().colour, sf::Color::White);
  EXPECT_EQ(sounds, std::vector<int>{134});
}

// ---- swimmer ----

TEST_F(AnimalFlight, AStrandedFishIsHurtEveryTwoSecondsFlopsAndSwimsOnceBack) {
  const EntityID id = animal("mob/fish", Mobility::Swim, {384.5, 300.5});
  PostedEvents<EvDamageEntity>(controller());
  a(id).mInWater = false;
  a(id).mWaterChanged = true;
  bool flopped = false;
  for (int i = 0; i < 270; ++i) {  // 4.5 s
    body(id).onGround = true;
    controller().updateSwimmer(GetEntity(id), a(id), mob(id), kFrame);
    a(id).mWaterChanged = false;
    if (a(id).mLeaping && body(id).jumpPressed) flopped = true;
  }
  EXPECT_EQ(a(id).mSwimState, 2);
  EXPECT_TRUE(flopped);
  const std::vector<EvDamageEntity> hurts = PostedEvents<EvDamageEntity>(controller());
  ASSERT_EQ(hurts.size(), 2u);
  for (const EvDamageEntity& d : hurts) {
    EXPECT_EQ(d.entity, id);
    EXPECT_FLOAT_EQ(d.amount, 1.0f);
    EXPECT_EQ(static_cast<int>(d.damageCause), 8);
  }

  a(id).mInWater = true;
  a(id).mWaterChanged = true;
  controller().updateSwimmer(GetEntity(id), a(id), mob(id), 0.005);
  EXPECT_EQ(a(id).mSwimState, 0) << "starting";
  a(id).mWaterChanged = false;
  controller().updateSwimmer(GetEntity(id), a(id), mob(id), kFrame);
  EXPECT_EQ(a(id).mSwimState, 1);
  EXPECT_EQ(GetEntity(id).get<SpriteDriver>().animation, FourCCOf("swim"));
  EXPECT_NEAR(std::fabs(steer(id).x), 5.0, 1e-6) << "swim speed 1 for a plain fish";
  EXPECT_EQ(steer(id).y, 0.0);
  EXPECT_EQ(a(id).mFacing, steer(id).x > 0.0 ? 1 : 0);
}

TEST_F(AnimalFlight, ASwimmerTurnsAfterAFifthToOneSecond) {
  const EntityID id = animal("mob/fish", Mobility::Swim, {384.5, 300.5});
  a(id).mSwimState = 1;
  int turnedBack = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    CSrand(seed);
    a(id).mLastSwimDirection = {1.0f, 0.0f};
    a(id).mTimer = 0.001;
    controller().updateSwimmer(GetEntity(id), a(id), mob(id), kFrame);
    EXPECT_GE(a(id).mTimer, -1.0);
    EXPECT_LE(a(id).mTimer, -0.2);
    EXPECT_EQ(std::fabs(a(id).mSwimDirection.x), 1.0f);
    EXPECT_EQ(a(id).mLastSwimDirection, a(id).mSwimDirection);
    if (a(id).mSwimDirection.x < 0.0f) ++turnedBack;
  }
  // Turning back: 0.3 on purpose plus half of the rest by chance.
  EXPECT_GT(turnedBack, 12);
  EXPECT_LT(turnedBack, 34);
}

}  // namespace
}  // namespace tq
