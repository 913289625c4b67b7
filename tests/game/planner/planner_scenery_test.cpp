#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/random_steps.h"

namespace tq::test {
namespace {

using RT = RegionType;
using CRT = CustomRegionType;

RegionFeature SceneryOre(int oreType, int frequency, RegionPosition position = RegionPosition::Standard) {
  RegionFeature ore;
  ore.type = 20;
  ore.oreType = oreType;
  ore.oreFrequency = frequency;
  ore.position = position;
  return ore;
}

TEST(RegionOreMerging, DepositsMergeWhileTheirWeightsStayBelowTheLimit) {
  // Weights by frequency: 1 10, 2 7, 3 4, 4 2, 5 1; merging stops at 14.
  struct Case {
    const char* what;
    std::vector<int> frequencies;  // one ore kind, one place
    std::vector<std::pair<int, int>> after;  // (type, frequency) of each feature
  };
  const Case cases[] = {
      {"two common ones make 14", {2, 2}, {{20, 2}, {20, 2}}},
      {"common and rare make one common", {2, 4}, {{20, 2}, {0, 4}}},
      {"very common and less common make 14", {1, 3}, {{20, 1}, {20, 3}}},
      {"three very rare make one rare", {5, 5, 5}, {{20, 4}, {0, 5}, {0, 5}}},
      {"three less common make one very common", {3, 3, 3}, {{20, 1}, {0, 3}, {0, 3}}},
      // 7 + 4 = 11 is paid for by a very common one; 11 + 7 would pass the
      // limit, so the last stays and merges on its own.
      {"a later deposit that does not fit stays", {2, 3, 2}, {{20, 1}, {0, 3}, {20, 2}}},
      // 10 + 7 and 10 + 4 stay apart, 10 + 1 merges; the kept common deposit
      // then takes the less common one.
      {"a kept deposit takes what the first could not", {1, 2, 3, 5}, {{20, 1}, {20, 1}, {0, 3}, {0, 5}}},
      {"one lone deposit keeps its frequency", {4}, {{20, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlanFixture f({RT::ForestNew});
    for (const int frequency : c.frequencies) f.region(0).features.push_back(SceneryOre(7, frequency));
    const Random before = f.planner.mRandom;
    f.planner.mergeRegionOres();
    std::vector<std::pair<int, int>> after;
    for (const RegionFeature& feature : f.region(0).features) after.emplace_back(feature.type, feature.oreFrequency);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 0);
  }
}

TEST(RegionOreMerging, OnlyDepositsOfOneKindInOnePlaceOfOneRegionMerge) {
  PlanFixture f({RT::ForestNew, RT::Mountain});
  RegionFeature trees;
  trees.type = 16;
  trees.oreType = 7;
  trees.oreFrequency = 5;
  f.region(0).features = {SceneryOre(7, 2),
                          trees,
                          SceneryOre(7, 4, RegionPosition::Entrance),
                          SceneryOre(8, 4),
                          SceneryOre(7, 5)};
  f.region(1).features = {SceneryOre(7, 4)};
  f.planner.mergeRegionOres();

  const std::vector<RegionFeature>& features = f.region(0).features;
  // Only the very rare deposit of kind 7 in the standard place joins the
  // first one: 7 + 1 = 8 is still one common deposit.
  EXPECT_EQ(features[0].oreFrequency, 2);
  EXPECT_EQ(features[1].type, 16);
  EXPECT_EQ(features[2].type, 20);
  EXPECT_EQ(features[3].type, 20);
  EXPECT_EQ(features[4].type, 0);
  EXPECT_EQ(f.region(1).features[0].type, 20);
}

TEST(RegionNames, OnlyUnnamedRegionsAreNamedAndNamedOnesDrawNothing) {
  PlanFixture named({RT::Town, RT::ForestNew});
  named.region(0).name = "Old Wood";
  named.region(1).name = "Hollow";
  const Random before = named.planner.mRandom;
  named.planner.nameRegions();
  EXPECT_EQ(named.region(0).name, "Old Wood");
  EXPECT_EQ(named.region(1).name, "Hollow");
  EXPECT_EQ(StepsBetween(before, named.planner.mRandom), 0);

  PlanFixture f({RT::Town, RT::ForestNew, RT::Mountain});
  f.region(1).name = "Old Wood";
  f.planner.nameRegions();
  EXPECT_FALSE(f.region(0).name.empty());
  EXPECT_EQ(f.region(1).name, "Old Wood");
  EXPECT_FALSE(f.region(2).name.empty());
}

// Moons as Region::moonType holds them.
constexpr int kSceneryPale = 8;
constexpr int kScenerySkull = 10;
constexpr int kSceneryIce = 11;
constexpr int kScenerySanguine = 13;
constexpr int kSceneryWater = 14;
constexpr int kSceneryTreasure = 15;
constexpr int kSceneryFrog = 17;
constexpr int kSceneryFire = 18;

// The region alone in its plan, with the kind, moon and neighbourhood given.
struct SceneryCase {
  const char* what;
  RegionType type;
  CustomRegionType custom = CRT::Unknown;
  int variant = 0;
  int moon = 0;
  bool nearVolcano = false;
  std::set<int> backgrounds;
  std::set<int> palettes;
  std::set<int> skies;
  std::set<double> fractions;  // of the weather; empty: not checked
};

TEST(RegionScenery, EachKindDrawsFromItsOwnLooks) {
  const std::set<int> allSkies = {2, 3, 4, 5, 6};
  const std::set<int> customBackgrounds = {34, 2, 3, 49};
  const SceneryCase cases[] = {
      {"town", RT::Town, CRT::Unknown, 0, 0, false, {16, 17, 32, 34}, {2, 5}, allSkies, {0.5, 0.8}},
      {"forest", RT::ForestNew, CRT::Unknown, 0, 0, false, {32, 33, 34}, {32}, {32, 2, 3, 4, 5, 6}, {0.5, 0.9}},
      {"forest variant 64", RT::ForestNew, CRT::Unknown, 64, 0, false, {32, 33, 34}, {33}, {}, {}},
      {"forest variant 65", RT::ForestNew, CRT::Unknown, 65, 0, false, {32, 33, 34}, {34}, {}, {}},
      {"forest variant 66", RT::ForestNew, CRT::Unknown, 66, 0, false, {32, 33, 34}, {35}, {}, {}},
      {"stone cove", RT::SubStonecove, CRT::Unknown, 0, 0, false, {32, 33, 34}, {8, 9, 10, 11, 12}, allSkies, {0.5}},
      {"hive", RT::SubHive, CRT::Unknown, 0, 0, false, {32, 33, 34}, {8, 11, 12}, allSkies, {0.5, 0.2}},
      {"test", RT::Test, CRT::Unknown, 0, 0, false, {32, 33, 34}, {1}, allSkies, {0.5}},
      {"mountain", RT::Mountain, CRT::Unknown, 0, 0, false, {48, 49, 3, 1}, {48, 49, 50}, {48, 49, 2, 3, 4, 5, 6}, {0.5}},
      {"castle", RT::SubCastle, CRT::Unknown, 0, 0, false, {48, 49, 3, 1}, {134, 135, 136}, {48, 49, 2, 3, 4, 5, 6}, {}},
      {"volcano", RT::Ember, CRT::Unknown, 0, 0, false, {64}, {64}, {64}, {0.5}},
      {"solomon's house", RT::SolomonsHouse, CRT::Unknown, 0, 0, false, {0}, {8, 9, 10, 11, 12}, allSkies, {0.5, 0.8}},
      {"ruins", RT::SubRuins, CRT::Unknown, 0, 0, false, {0}, {8, 9, 10}, {32, 2, 3, 4, 5, 6}, {0.5, 0.8}},
      {"tunnel", RT::ConnectorTunnel, CRT::Unknown, 0, 0, false, {0}, {8, 9, 10}, allSkies, {0.5, 1.0}},
      {"corridor", RT::ConnectorCorridor, CRT::Unknown, 0, 0, false, {0}, {8, 9, 10}, allSkies, {0.5, 1.0}},
      {"surface connector", RT::ConnectorSurface, CRT::Unknown, 0, 0, false, {34, 2, 3, 4, 32}, {2, 5}, allSkies, {}},
      {"free build", RT::FreebuildEmpty, CRT::Unknown, 0, 0, false, {34, 2, 3, 4, 32}, {1}, allSkies, {}},
      {"tomb", RT::SubTomb, CRT::Unknown, 0, 0, false, {0}, {1, 128}, allSkies, {0.5, 0.8}},
      {"cathedral", RT::SubCathedral, CRT::Unknown, 0, 0, false, {0}, {1}, {64}, {0.5, 0.8}},
      {"pyre archive", RT::SubPyreArchive, CRT::Unknown, 0, 0, false, {0}, {1}, {64}, {0.5}},
      {"custom cave", RT::SubCaveCustom, CRT::CaveGrotto, 0, 0, false, {0}, {8, 9, 10, 11, 12}, {32, 2, 3, 4, 5, 6}, {}},
      {"gaol", RT::SubCaveCustom, CRT::RoomGaol, 0, 0, false, {0}, {3}, {}, {}},
      {"machine", RT::SubCaveCustom, CRT::RoomMachine, 0, 0, false, {0}, {11}, {}, {}},
      {"ice cave", RT::SubCaveCustom, CRT::CaveIce, 0, 0, false, {0}, {9}, {}, {}},
      {"lake cave", RT::SubCaveCustom, CRT::CaveLake, 0, 0, false, {0}, {12}, {}, {}},
      {"stable", RT::SubSurfaceCustom, CRT::SurfaceStable, 0, 0, false, customBackgrounds, {1}, {49, 2, 3, 4, 5, 6}, {}},
      {"cache", RT::SubSurfaceCustom, CRT::SurfaceCache, 0, 0, false, customBackgrounds, {33, 1}, {48, 2, 3, 4, 5, 6}, {}},
      {"pantheon", RT::SubSurfaceCustom, CRT::SurfacePantheon, 0, 0, false, {48, 34, 2, 3, 49}, {12, 1}, {}, {}},
      {"surface ice cave", RT::SubSurfaceCustom, CRT::SurfaceIceCave, 0, 0, false, {48, 34, 2, 3, 49}, {48, 1}, {49, 2, 3, 4, 5, 6}, {}},
      {"pod town", RT::SubSurfaceCustom, CRT::SurfacePodTown, 0, 0, false, {33, 34, 2, 3, 49}, {35, 1}, {32, 2, 3, 4, 5, 6}, {}},
      {"royal hideout", RT::SubSurfaceCustom, CRT::SurfaceRoyalHideout, 0, 0, false, customBackgrounds, {4, 1}, {48, 2, 3, 4, 5, 6}, {}},
      {"climb", RT::SubSurfaceCustom, CRT::SurfaceClimb, 0, 0, false, {0, 34, 2, 3, 49}, {1}, allSkies, {}},
      {"beach", RT::SubSurfaceCustom, CRT::SurfaceBeach, 0, 0, false, {80}, {2, 1}, allSkies, {}},
      {"pyramid", RT::SubSurfaceCustom, CRT::SurfacePyramid, 0, 0, false, {80}, {2, 1}, {}, {}},
      {"grove", RT::SubSurfaceCustom, CRT::SurfaceGrove, 0, 0, false, {34}, {33, 1}, {}, {}},
      {"witch hut", RT::SubSurfaceCustom, CRT::SurfaceWitchHut, 0, 0, false, {3}, {35, 1}, allSkies, {}},
      // Near the volcano, towns, surface connectors and custom surfaces take
      // its background; every region takes its palette and sky.
      {"town near the volcano", RT::Town, CRT::Unknown, 0, 0, true, {64}, {64}, {64}, {}},
      {"beach near the volcano", RT::SubSurfaceCustom, CRT::SurfaceBeach, 0, 0, true, {64}, {64}, {64}, {}},
      {"connector near the volcano", RT::ConnectorTunnelSurface, CRT::Unknown, 0, 0, true, {64}, {64}, {64}, {}},
      {"forest near the volcano", RT::ForestNew, CRT::Unknown, 0, 0, true, {32, 33, 34}, {64}, {64}, {}},
      {"mountain near the volcano", RT::Mountain, CRT::Unknown, 0, kSceneryIce, true, {48, 49, 3, 1}, {64}, {64}, {}},
      // The blood moon's palette wins over everything; its sky yields to the
      // volcano's.
      {"sanguine town", RT::Town, CRT::Unknown, 0, kScenerySanguine, false, {16, 17, 32, 34}, {140}, {8}, {}},
      {"sanguine town near the volcano", RT::Town, CRT::Unknown, 0, kScenerySanguine, true, {64}, {140}, {64}, {}},
      {"sanguine volcano", RT::Ember, CRT::Unknown, 0, kScenerySanguine, false, {64}, {140}, {64}, {}},
      // The other moons decide the sky, except in the fiery buildings.
      {"skull moon", RT::SubRoom, CRT::Unknown, 0, kScenerySkull, false, {0}, {1}, {3}, {}},
      {"ice moon", RT::SubRoom, CRT::Unknown, 0, kSceneryIce, false, {0}, {1}, {49}, {}},
      {"water moon", RT::Town, CRT::Unknown, 0, kSceneryWater, false, {16, 17, 32, 34}, {2, 5}, {7}, {}},
      {"frog moon", RT::ForestNew, CRT::Unknown, 0, kSceneryFrog, false, {32, 33, 34}, {32}, {4}, {}},
      {"fire moon", RT::Mountain, CRT::Unknown, 0, kSceneryFire, false, {48, 49, 3, 1}, {48, 49, 50}, {64}, {}},
      {"treasure moon", RT::SubRoom, CRT::Unknown, 0, kSceneryTreasure, false, {0}, {1}, {5, 6}, {}},
      {"pale moon", RT::SubRoom, CRT::Unknown, 0, kSceneryPale, false, {0}, {1}, {2, 4, 5, 6}, {}},
      {"skull moon over a cathedral", RT::SubCathedral, CRT::Unknown, 0, kScenerySkull, false, {0}, {1}, {64}, {}},
      {"ice moon over a pyre cathedral", RT::SubPyreCathedral, CRT::Unknown, 0, kSceneryIce, false, {0}, {1}, {64}, {}},
  };
  for (const SceneryCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<int> backgrounds;
    std::set<int> palettes;
    std::set<int> skies;
    std::set<double> fractions;
    for (std::uint32_t number = 1; number <= 600; ++number) {
      PlanFixture f({c.type}, PlannerSeed(number));
      Region& region = f.region(0);
      region.attributes.customRegionType = c.custom;
      region.attributes.variant = c.variant;
      region.moonType = c.moon;
      if (c.nearVolcano) f.planner.mVolcanoRegions.insert(0);
      f.planner.chooseRegionScenery();
      backgrounds.insert(region.attributes.background);
      palettes.insert(region.attributes.palette);
      skies.insert(region.attributes.sky);
      fractions.insert(region.attributes.fractionB);
    }
    EXPECT_EQ(backgrounds, c.backgrounds);
    EXPECT_EQ(palettes, c.palettes);
    if (!c.skies.empty()) {
      EXPECT_EQ(skies, c.skies);
    }
    if (!c.fractions.empty()) {
      EXPECT_EQ(fractions, c.fractions);
    }
  }
}

TEST(RegionScenery, OnlyTheTreasureMoonDrawsForTheSky) {
  // The region after the moonlit one draws on from where the moon rule left
  // the source: where the rule draws nothing, it looks exactly as it would
  // under no moon.
  const auto nextRegion = [](std::uint32_t number, int moon) {
    PlanFixture f({RT::SubRoom, RT::Mountain}, PlannerSeed(number));
    f.region(0).moonType = moon;
    f.planner.chooseRegionScenery();
    return f.region(1).attributes;
  };
  const int freeMoons[] = {kScenerySkull, kSceneryIce, kScenerySanguine, kSceneryWater, kSceneryFrog, kSceneryFire, 9};
  int treasureDiffers = 0;
  for (std::uint32_t number = 1; number <= 40; ++number) {
    const RegionAttributes moonless = nextRegion(number, 0);
    for (const int moon : freeMoons) EXPECT_EQ(nextRegion(number, moon), moonless) << number << " moon " << moon;
    if (!(nextRegion(number, kSceneryTreasure) == moonless)) ++treasureDiffers;
  }
  EXPECT_GT(treasureDiffers, 20) << treasureDiffers;
}

// The weather kind and flag of each region, the volcano's place given.
struct SceneryWeather {
  std::vector<int> kinds;
  std::vector<bool> flags;
};

SceneryWeather WeatherOf(const std::vector<RegionType>& types, std::uint32_t number) {
  PlanFixture f(types, PlannerSeed(number));
  f.planner.chooseRegionScenery();
  SceneryWeather weather;
  for (const Region& region : f.planner.mRegions) {
    weather.kinds.push_back(region.attributes.kindB);
    weather.flags.push_back(region.attributes.flagB);
  }
  return weather;
}

TEST(RegionScenery, TheVolcanosWeatherFollowsEveryRegionAfterIt) {
  const std::vector<RegionType> types = {RT::Town, RT::ForestNew, RT::Ember, RT::Town, RT::SubHive, RT::ConnectorTunnel};
  const std::set<int> volcanic = {4, 5, 6};
  const std::set<std::set<int>> families = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  std::set<int> earlierKinds;
  for (std::uint32_t number = 1; number <= 1000; ++number) {
    SCOPED_TRACE(number);
    const SceneryWeather weather = WeatherOf(types, number);
    for (const bool flag : weather.flags) EXPECT_TRUE(flag);  // a volcano always brings weather
    // The volcano's own weather always changes.
    EXPECT_NE(weather.kinds[2], 5);
    for (std::size_t i = 2; i < types.size(); ++i) EXPECT_TRUE(volcanic.count(weather.kinds[i])) << weather.kinds[i];
    // Before it, the regions share one of the three families.
    bool shared = false;
    for (const std::set<int>& family : families)
      shared = shared || (family.count(weather.kinds[0]) && family.count(weather.kinds[1]));
    EXPECT_TRUE(shared) << weather.kinds[0] << " " << weather.kinds[1];
    earlierKinds.insert(weather.kinds[0]);
    earlierKinds.insert(weather.kinds[1]);
  }
  EXPECT_EQ(earlierKinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(RegionScenery, GamesWithoutTheVolcanoSometimesHaveNoWeather) {
  int calm = 0;
  for (std::uint32_t number = 1; number <= 1000; ++number) {
    const SceneryWeather weather = WeatherOf({RT::Town, RT::ForestNew, RT::Mountain}, number);
    const bool none = !weather.flags[0];
    for (const bool flag : weather.flags) EXPECT_EQ(flag, !none) << number;
    if (none) {
      ++calm;
      EXPECT_EQ(weather.kinds, (std::vector<int>{0, 0, 0})) << number;
    }
  }
  // About one game in twenty.
  EXPECT_GT(calm, 25);
  EXPECT_LT(calm, 80);
}

TEST(PlanFreeplay, NamesTheHandMadeRegionsAndDrawsTheirScenery) {
  const auto build = [] {
    std::vector<Region> regions(3);
    const RegionType types[] = {RT::ForestNew, RT::Ember, RT::FreebuildEmpty};
    for (int i = 0; i < 3; ++i) {
      regions[i].i = i;
      regions[i].type = types[i];
      regions[i].name = "Hand made";
    }
    regions[0].attributes.variant = 65;
    PlanFreeplay(regions, PlannerSeed(9, GameMode::Freeplay));
    return regions;
  };
  const std::vector<Region> regions = build();
  ASSERT_EQ(regions.size(), 3u);
  for (const Region& region : regions) {
    EXPECT_FALSE(region.name.empty());
    EXPECT_NE(region.name, "Hand made");
    EXPECT_TRUE(region.attributes.flagB);
  }
  EXPECT_EQ(regions[0].attributes.palette, 34);
  EXPECT_EQ(regions[1].attributes.background, 64);
  EXPECT_EQ(regions[1].attributes.sky, 64);
  EXPECT_TRUE((std::set<int>{34, 2, 3, 4, 32}).count(regions[2].attributes.background));
  // A free-play game has no volcano neighbourhood, but its volcano still
  // sets the weather of the regions after it.
  EXPECT_TRUE((std::set<int>{4, 5, 6}).count(regions[2].attributes.kindB));

  const std::vector<Region> again = build();
  for (std::size_t i = 0; i < regions.size(); ++i) EXPECT_EQ(again[i].attributes, regions[i].attributes);
}

}  // namespace
}  // namespace tq::test
