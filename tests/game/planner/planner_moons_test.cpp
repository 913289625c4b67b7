#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/planner/planner_testplan.h"
#include "game/random_steps.h"
#include "renderer/support/fatal.h"
#include "tq/common/data/resourceid.h"

namespace tq::test {
namespace {

using RT = RegionType;

// Moons as Region::moonType holds them.
constexpr int kPaleMoon = 8;
constexpr int kGiantMoon = 9;
constexpr int kSkullMoon = 10;
constexpr int kIceMoon = 11;
constexpr int kSanguineMoon = 13;
constexpr int kWaterMoon = 14;
constexpr int kFireMoon = 18;

struct Moons {
  int forest = 0;
  int mountain = 0;
  int other = 0;
};

// A forest, a mountain and an unjoined town (which takes the third moon).
Moons MoonsFor(int character, std::uint32_t number) {
  PlanFixture f({RT::ForestNew, RT::Mountain, RT::Town}, PlannerSeed(number, GameMode::Test, character));
  f.planner.assignMoonTypes();
  return {f.region(0).moonType, f.region(1).moonType, f.region(2).moonType};
}

TEST(MoonTypes, EachCharacterGetsItsForestMountainAndThirdMoons) {
  struct Case {
    int character;
    std::function<void(const Moons&, const Moons& usual)> check;  // usual: character 0's
  };
  const auto differ = [](const Moons& m) {
    EXPECT_NE(m.forest, m.mountain);
    EXPECT_NE(m.other, m.forest);
    EXPECT_NE(m.other, m.mountain);
  };
  const Case cases[] = {
      {0, [&](const Moons& m, const Moons&) { differ(m); }},
      {100, [&](const Moons& m, const Moons&) { differ(m); }},
      {32,
       [&](const Moons& m, const Moons&) {
         differ(m);
         EXPECT_TRUE(m.forest == kPaleMoon || m.mountain == kPaleMoon);
         EXPECT_FALSE(m.other == kGiantMoon || m.other == kSkullMoon || m.other == kSanguineMoon) << m.other;
       }},
      {41,
       [&](const Moons& m, const Moons&) {
         differ(m);
         EXPECT_FALSE(m.other == kGiantMoon || m.other == kSkullMoon || m.other == kSanguineMoon) << m.other;
       }},
      {256,
       [](const Moons& m, const Moons&) {
         EXPECT_EQ(m.forest, kGiantMoon);
         EXPECT_EQ(m.mountain, kGiantMoon);
         EXPECT_NE(m.other, kGiantMoon);
       }},
      {257,
       [](const Moons& m, const Moons&) {
         EXPECT_EQ(m.forest, kGiantMoon);
         EXPECT_EQ(m.mountain, kGiantMoon);
       }},
      {260,
       [](const Moons& m, const Moons&) {
         EXPECT_EQ(m.forest, kSkullMoon);
         EXPECT_EQ(m.mountain, kSkullMoon);
         EXPECT_EQ(m.other, kSkullMoon);
       }},
      {261, [](const Moons& m, const Moons&) { EXPECT_EQ(m.other, kSkullMoon); }},
      // The forest moon is fixed; the mountain keeps the moon drawn as for
      // anyone else.
      {300,
       [](const Moons& m, const Moons& usual) {
         EXPECT_EQ(m.forest, kSanguineMoon);
         EXPECT_EQ(m.mountain, usual.mountain);
       }},
      {16,
       [&](const Moons& m, const Moons&) {
         differ(m);
         if (m.forest != kWaterMoon && m.mountain != kWaterMoon) {
           EXPECT_EQ(m.other, kWaterMoon);
         }
       }},
  };
  std::map<int, std::set<int>> thirdMoons;
  std::set<int> sanguineMountains;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    for (std::uint32_t number = 1; number <= 200; ++number) {
      const Moons moons = MoonsFor(c.character, number);
      c.check(moons, MoonsFor(0, number));
      thirdMoons[c.character].insert(moons.other);
      if (c.character == 300) sanguineMountains.insert(moons.mountain == kSanguineMoon);
    }
  }
  EXPECT_EQ(thirdMoons[0], (std::set<int>{8, 9, 10, 11, 13, 14, 15, 16, 17}));
  // The pale moon hangs over the forest or the mountain of a gentle game.
  EXPECT_EQ(thirdMoons[32], (std::set<int>{11, 14, 15, 16, 17}));
  EXPECT_EQ(sanguineMountains.size(), 2u) << "a sanguine mountain under a sanguine forest";
  EXPECT_TRUE(thirdMoons[16].count(kWaterMoon));
}

TEST(MoonTypes, MoonsSpreadThroughTheDoorsWithinOneSweep) {
  // 0 forest - 1 - 2 - 3 mountain - 4, 5 alone, 6 ember - 7, 8 a cathedral.
  const std::vector<RegionType> types = {RT::ForestNew, RT::Town,  RT::Town, RT::Mountain,    RT::Town,
                                         RT::Town,      RT::Ember, RT::Town, RT::SubCathedral};
  for (std::uint32_t number = 1; number <= 30; ++number) {
    PlanFixture f(types, PlannerSeed(number));
    GamePlan row;
    JoinInARow(row, 5);
    for (const Situation& situation : row.situations)
      f.add(situation.regionIndex, {situation.features.begin(), situation.features.end()});
    f.add(5);
    f.add(6, {DoorTo(7, 0)});
    f.add(7, {DoorTo(6, 0)});
    f.add(8);
    f.planner.assignMoonTypes();

    const int forest = f.region(0).moonType;
    const int mountain = f.region(3).moonType;
    EXPECT_NE(forest, 0);
    EXPECT_EQ(f.region(6).moonType, kFireMoon);
    // Region 2 takes the forest's moon from region 1 in the first sweep,
    // before the mountain after it is visited.
    const std::map<int, int> spread = {{1, forest}, {2, forest}, {4, mountain}, {5, 0}, {7, kFireMoon}, {8, kFireMoon}};
    std::set<int> third;
    for (const auto& [index, moon] : spread) {
      if (f.region(index).moonType != moon) third.insert(index);
    }
    // Six regions other than forests, mountains and embers: two get the third moon.
    EXPECT_EQ(third.size(), 2u);
    std::set<int> others;
    for (const int index : third) others.insert(f.region(index).moonType);
    EXPECT_EQ(others.size(), 1u);
  }
}

TEST(MoonTypes, AFifthOfTheOtherRegionsRoundedUpGetTheThirdMoon) {
  for (const int towns : {0, 1, 4, 5, 6, 10, 11}) {
    SCOPED_TRACE(towns);
    std::vector<RegionType> types = {RT::ForestNew, RT::Mountain, RT::Ember};
    types.insert(types.end(), static_cast<std::size_t>(towns), RT::Town);
    for (std::uint32_t number = 1; number <= 10; ++number) {
      PlanFixture f(types, PlannerSeed(number));
      f.planner.assignMoonTypes();
      int lit = 0;
      std::set<int> moons;
      for (int k = 0; k < towns; ++k) {
        const int moon = f.region(3 + k).moonType;
        if (moon != 0) {
          ++lit;
          moons.insert(moon);
        }
      }
      EXPECT_EQ(lit, static_cast<int>(std::ceil(0.2 * towns)));
      EXPECT_LE(moons.size(), 1u);
      EXPECT_NE(f.region(2).moonType, 0);
    }
  }
}

// ---- attributes ----

// One region of the type under the moon, with one situation holding the
// features, and the attributes it draws over many seeds.
struct AttributeRun {
  AttributeRun(RegionType regionType, int regionMoon = 0, std::vector<PlanFeature> situationFeatures = {},
               std::function<void(GamePlanner&)> before = {})
      : type(regionType), moon(regionMoon), features(std::move(situationFeatures)), prepare(std::move(before)) {}

  RegionType type;
  int moon;
  std::vector<PlanFeature> features;
  std::function<void(GamePlanner&)> prepare;
};

std::vector<RegionAttributes> Draws(const AttributeRun& run, int seeds = 200) {
  std::vector<RegionAttributes> draws;
  for (std::uint32_t number = 1; number <= static_cast<std::uint32_t>(seeds); ++number) {
    PlanFixture f({run.type}, PlannerSeed(number));
    f.add(0, run.features);
    f.region(0).moonType = run.moon;
    if (run.prepare) run.prepare(f.planner);
    f.planner.assignRegionAttributes();
    draws.push_back(f.region(0).attributes);
  }
  return draws;
}

template <class Value>
std::set<Value> Seen(const std::vector<RegionAttributes>& draws, Value (*field)(const RegionAttributes&)) {
  std::set<Value> seen;
  for (const RegionAttributes& a : draws) seen.insert(field(a));
  return seen;
}

bool SnowingOf(const RegionAttributes& a) { return a.snowing; }
bool RainingOf(const RegionAttributes& a) { return a.raining; }
int VariantOf(const RegionAttributes& a) { return a.variant; }
int BlockAOf(const RegionAttributes& a) { return a.blockA; }
double HiveScaleOf(const RegionAttributes& a) { return a.hiveScale; }
int StyleDOf(const RegionAttributes& a) { return a.styleD; }

PlanFeature EntranceDoor() {
  PlanFeature door = DoorTo(1, 0);
  door.door.position = RegionPosition::Entrance;
  return door;
}

TEST(RegionAttributes, TheMoonHasTheLastWordOnTheWeather) {
  struct Case {
    const char* what;
    AttributeRun run;
    std::set<bool> snowing, raining;
  };
  const Case cases[] = {
      {"town", {RT::Town}, {false, true}, {false, true}},
      {"town under ice", {RT::Town, kIceMoon}, {true}, {false}},
      {"town under fire", {RT::Town, kFireMoon}, {false}, {false}},
      {"forest under ice", {RT::ForestNew, kIceMoon}, {true}, {false}},
      {"forest under fire", {RT::ForestNew, kFireMoon}, {false}, {false}},
      {"mountain", {RT::Mountain, kPaleMoon}, {false, true}, {false, true}},
      {"mountain under ice", {RT::Mountain, kIceMoon}, {true}, {false}},
      {"mountain under fire", {RT::Mountain, kFireMoon}, {false}, {false}},
      {"tomb under ice", {RT::SubTomb, kIceMoon}, {true}, {false}},
      {"tomb under water", {RT::SubTomb, kWaterMoon}, {false}, {true}},
      {"town under water", {RT::Town, kWaterMoon}, {false}, {true}},
      {"connector surface under fire", {RT::ConnectorSurface, kFireMoon}, {false}, {false}},
      {"tunnel surface under ice", {RT::ConnectorTunnelSurface, kIceMoon}, {true}, {false}},
      {"respite surface",
       {RT::ConnectorSurface, 0, {}, [](GamePlanner& p) { p.mRespiteRegions.insert(0); }},
       {false, true},
       {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<RegionAttributes> draws = Draws(c.run);
    EXPECT_EQ(Seen(draws, SnowingOf), c.snowing);
    EXPECT_EQ(Seen(draws, RainingOf), c.raining);
  }
  EXPECT_EQ(Seen(Draws({RT::Town}), VariantOf), (std::set<int>{33, 34, 35, 36, 37}));
  EXPECT_EQ(Seen(Draws({RT::ForestNew}), VariantOf), (std::set<int>{0, 64, 65, 66}));
  EXPECT_EQ(Seen(Draws({RT::ConnectorSurface}), VariantOf), (std::set<int>{0, 64, 65, 66}));
  EXPECT_EQ(Seen(Draws({RT::ForestNew, kIceMoon}), BlockAOf), std::set<int>{212});
  EXPECT_EQ(Seen(Draws({RT::ForestNew, kPaleMoon}), BlockAOf), (std::set<int>{96, 214}));
}

TEST(RegionAttributes, UnderTheWaterMoonAllButTheSafePlacesMayFlood) {
  // 0 the start, 1 beside it, 2 joined to nothing, 3 a Solomon's house, 4 a
  // respite beside the start.
  std::map<int, std::set<bool>> flooded;
  for (std::uint32_t number = 1; number <= 100; ++number) {
    PlanFixture f({RT::GenericStart, RT::Town, RT::Town, RT::SolomonsHouse, RT::ConnectorSurface}, PlannerSeed(number));
    f.add(0, {DoorTo(1, 0), DoorTo(4, 0)});
    f.add(1, {DoorTo(0, 0)});
    f.add(2);
    f.add(3);
    f.add(4, {DoorTo(0, 1)});
    f.planner.mRespiteRegions = {4};
    for (Region& region : f.planner.mRegions) region.moonType = kWaterMoon;
    f.planner.assignRegionAttributes();
    for (const Region& region : f.planner.mRegions) {
      const RegionAttributes& a = region.attributes;
      flooded[region.i].insert(a.flooded);
      EXPECT_TRUE(a.raining);
      EXPECT_FALSE(a.snowing);
      if (a.flooded) {
        EXPECT_EQ(a.floodLevel, 0.5);
        EXPECT_EQ(a.floodFluid, 0);
      }
    }
  }
  EXPECT_EQ(flooded[0], std::set<bool>{false});
  EXPECT_EQ(flooded[1], (std::set<bool>{false, true}));
  EXPECT_EQ(flooded[2], (std::set<bool>{false, true}));
  EXPECT_EQ(flooded[3], std::set<bool>{false});
  EXPECT_EQ(flooded[4], std::set<bool>{false});
}

TEST(RegionAttributes, HivesScaleByTheirEntrances) {
  struct Case {
    const char* what;
    int entrances;
    bool goal;
    std::set<double> scales;
    int steps;
  };
  const Case cases[] = {
      {"two entrances", 2, false, {0.5, 1.0}, 1},
      {"a goal with two", 2, true, {1.0}, 0},
      {"three", 3, false, {1.0}, 0},
      {"four", 4, false, {1.0}, 0},
      {"five", 5, false, {1.0, 1.5}, 1},
      {"a goal with five", 5, true, {1.0, 1.5}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AttributeRun run{RT::SubHive};
    run.features.assign(static_cast<std::size_t>(c.entrances), EntranceDoor());
    run.features.push_back(DoorTo(1, 0));  // not an entrance
    if (c.goal) run.prepare = [](GamePlanner& p) { p.mGoalRegions.insert(0); };
    EXPECT_EQ(Seen(Draws(run), HiveScaleOf), c.scales);

    PlanFixture f({RT::SubHive});
    f.add(0, run.features);
    if (run.prepare) run.prepare(f.planner);
    const Random before = f.planner.mRandom;
    f.planner.assignRegionAttributes();
    EXPECT_EQ(StepsBetween(before, f.planner.mRandom), c.steps);
  }
}

TEST(RegionAttributes, TunnelsFloodDeepOnlyWhereNobodyLives) {
  struct Case {
    const char* what;
    std::vector<PlanFeature> features;
    bool deep;  // seen flooded deep
  };
  const Case cases[] = {
      {"empty but busy", {DoorTo(1, 0)}, true},
      {"with an NPC", {DoorTo(1, 0), NpcSelling(RL_TRADER)}, false},
      {"with a home", {DoorTo(1, 0), PlanFeature(PlanFeatureType::Home)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int deep = 0;
    int shallow = 0;
    for (const RegionAttributes& a : Draws({RT::ConnectorTunnel, 0, c.features}, 600)) {
      EXPECT_EQ(a.blockE == 147 || a.blockE == 214 || a.blockE == 245, true) << a.blockE;
      if (!a.flooded) continue;
      if (a.floodFluid == 2) {
        ++deep;
        EXPECT_EQ(a.floodLevel, 0.4);
        EXPECT_EQ(a.blockE, 245);
        EXPECT_EQ(a.blockF, 64);
        EXPECT_EQ(a.styleD, 1);
        EXPECT_EQ(a.sizeA, 16);
      } else {
        ++shallow;
        EXPECT_GE(a.floodLevel, 0.3);
        EXPECT_LT(a.floodLevel, 0.5);
        EXPECT_TRUE(a.floodFluid == 0 || a.floodFluid == 1 || a.floodFluid == 4) << int{a.floodFluid};
      }
    }
    EXPECT_EQ(deep > 0, c.deep);
    EXPECT_GT(shallow, 0);
  }
  // Tunnels with nothing in them are narrow and plain; volcano tunnels are
  // of volcanic rock.
  const std::vector<RegionAttributes> idle = Draws({RT::ConnectorTunnel});
  EXPECT_EQ(Seen(idle, StyleDOf), (std::set<int>{0, 1}));  // 1 only when flooded deep
  for (const RegionAttributes& a : idle) {
    if (a.styleD == 0) {
      EXPECT_TRUE(a.sizeA == 6 || a.sizeA == 8) << a.sizeA;
    }
  }
  EXPECT_EQ(Seen(Draws({RT::ConnectorTunnel, 0, {DoorTo(1, 0)}}), StyleDOf), (std::set<int>{1, 2}));
  for (const RegionAttributes& a :
       Draws({RT::ConnectorTunnel, 0, {}, [](GamePlanner& p) { p.mVolcanoRegions.insert(0); }}, 20)) {
    EXPECT_EQ(a.blockE, 245);
    EXPECT_EQ(a.blockF, 64);
  }
}

TEST(RegionAttributes, StylesByKindAndWhatTheRegionHolds) {
  // Ruins of the castle complex: the weighted draw is made, then overridden.
  PlanFixture castle({RT::SubRuins});
  castle.add(0);
  castle.planner.mCastleRegions = {0};
  const Random before = castle.planner.mRandom;
  castle.planner.assignRegionAttributes();
  EXPECT_EQ(StepsBetween(before, castle.planner.mRandom), 2);
  EXPECT_EQ(castle.region(0).attributes.styleA, 8);
  EXPECT_EQ(castle.region(0).attributes.styleB, 2);

  struct Case {
    const char* what;
    AttributeRun run;
    std::set<int> styleA, styleB;
  };
  std::vector<PlanFeature> many(4, EntranceDoor());
  const Case cases[] = {
      {"bare ruins", {RT::SubRuins}, {0}, {0, 1, 2}},
      {"ruins with many entrances", {RT::SubRuins, 0, many}, {0}, {1, 2}},
      {"cathedral", {RT::SubCathedral}, {24}, {2}},
      {"pyre cathedral", {RT::SubPyreCathedral}, {24}, {2}},
      {"bare tomb", {RT::SubTomb}, {16, 17}, {0, 1}},
      {"tomb with many entrances", {RT::SubTomb, 0, many}, {16, 17}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<int> styleA;
    std::set<int> styleB;
    for (const RegionAttributes& a : Draws(c.run)) {
      styleA.insert(a.styleA);
      styleB.insert(a.styleB);
    }
    EXPECT_EQ(styleA, c.styleA);
    EXPECT_EQ(styleB, c.styleB);
  }

  // Corridors: busy ones are never of the plainest style; sizes by style.
  const std::map<int, std::set<int>> corridorSizes = {{0, {7, 9}}, {1, {6, 8, 10}}, {2, {10, 12}}};
  for (const bool busy : {false, true}) {
    std::vector<PlanFeature> features;
    if (busy) features.push_back(DoorTo(1, 0));
    std::set<int> styles;
    for (const RegionAttributes& a : Draws({RT::ConnectorCorridor, 0, features}, 400)) {
      styles.insert(a.styleD);
      EXPECT_TRUE(corridorSizes.at(a.styleD).count(a.sizeA)) << a.styleD << " " << a.sizeA;
    }
    EXPECT_EQ(styles, busy ? (std::set<int>{1, 2}) : (std::set<int>{0, 1, 2}));
  }
  // Connector surfaces with trees or homes keep a settled style.
  PlanFeature trees(PlanFeatureType::Trees);
  EXPECT_EQ(Seen(Draws({RT::ConnectorSurface, 0, {trees}}, 300), StyleDOf), (std::set<int>{1, 2}));
  EXPECT_EQ(Seen(Draws({RT::ConnectorSurface}, 300), StyleDOf), (std::set<int>{0, 1, 2}));
}

TEST(RegionAttributes, CustomSurfacesTakeTheWeatherOfTheirKind) {
  using CT = CustomRegionType;
  struct Case {
    CustomRegionType custom;
    std::set<bool> snowing, raining;
  };
  const Case cases[] = {
      {CT::SurfacePantheon, {false, true}, {false}}, {CT::SurfaceRoyalHideout, {true}, {false}},
      {CT::SurfaceBeach, {false}, {false}},          {CT::SurfaceWitchHut, {false}, {false}},
      {CT::SurfacePyramid, {false}, {false}},        {CT::SurfaceIceCave, {true}, {false}},
      {CT::SurfaceGrove, {false}, {false, true}},    {CT::Unknown, {false}, {false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.custom));
    const AttributeRun run{RT::SubSurfaceCustom, 0, {}, [&c](GamePlanner& p) {
                             p.regionAtIndex(0).attributes.customRegionType = c.custom;
                           }};
    const std::vector<RegionAttributes> draws = Draws(run);
    EXPECT_EQ(Seen(draws, SnowingOf), c.snowing);
    EXPECT_EQ(Seen(draws, RainingOf), c.raining);
  }
}

TEST(RegionAttributes, ARegionWithoutALiveSituationOrAHiveWithTwoIsFatal) {
  {
    PlanFixture f({RT::Town, RT::Town});
    f.add(0);
    f.add(1).removed = true;
    TQ_EXPECT_FATAL(f.planner.assignRegionAttributes(), "Check failed: (sits.size() > 0): ");
  }
  {
    PlanFixture f({RT::SubHive});
    f.add(0);
    f.add(0);
    TQ_EXPECT_FATAL(f.planner.assignRegionAttributes(), "Check failed: (sits.size() == 1): ");
  }
}

TEST(RegionAttributes, EveryRegionOfTheTestPlanDrawsTheSameAttributesTwice) {
  const auto attributes = [](std::uint32_t number) {
    GamePlanner planner(PlannerSeed(number));
    StartOnTestPlan(planner);
    planner.assignMoonTypes();
    planner.assignRegionAttributes();
    std::vector<std::pair<int, RegionAttributes>> out;
    for (const Region& region : planner.mRegions) {
      EXPECT_NE(region.moonType, 0) << region.i << ": every region is joined to the forest";
      out.emplace_back(region.moonType, region.attributes);
    }
    return out;
  };
  EXPECT_EQ(attributes(5), attributes(5));
  EXPECT_NE(attributes(5), attributes(6));
}

}  // namespace
}  // namespace tq::test
