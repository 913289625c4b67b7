#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/random_steps.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"

namespace tq::test {
namespace {

PlanFeature OreOf(int oreType, int frequency = 2, bool removed = false) {
  PlanFeature ore(PlanFeatureType::Ore);
  ore.oreType = oreType;
  ore.oreFrequency = frequency;
  ore.removed = removed;
  return ore;
}

// (type, frequency) of the live ores of a situation, in order.
std::vector<std::pair<int, int>> LiveOres(const Situation& situation) {
  std::vector<std::pair<int, int>> ores;
  for (const PlanFeature& feature : situation.features) {
    if (feature.type == PlanFeatureType::Ore && !feature.removed)
      ores.emplace_back(feature.oreType, feature.oreFrequency);
  }
  return ores;
}

TEST(PlannerOres, MergingKeepsTheFirstOfAKindAndSetsItsFrequencyByTheCount) {
  struct Case {
    const char* what;
    std::vector<PlanFeature> ores;
    std::vector<int> liveTypes;              // in order
    std::vector<std::set<int>> frequencies;  // of each, over the seeds
    int draws, warnings;
  };
  const Case cases[] = {
      {"three iron", {OreOf(1), OreOf(1), OreOf(1)}, {1}, {{1}}, 0, 0},
      {"four iron", {OreOf(1), OreOf(1), OreOf(1), OreOf(1)}, {1}, {{1}}, 0, 0},
      {"two iron", {OreOf(1), OreOf(1)}, {1}, {{1, 2}}, 1, 0},
      {"one gold", {OreOf(2)}, {2}, {{3, 4}}, 1, 0},
      {"iron, gold, iron", {OreOf(1), OreOf(2), OreOf(1)}, {1, 2}, {{1, 2}, {3, 4}}, 2, 0},
      {"a removed iron does not count", {OreOf(1, 2, true), OreOf(1)}, {1}, {{3, 4}}, 1, 0},
      {"plan frequencies are replaced", {OreOf(1, 5), OreOf(1, 1), OreOf(6, 3)}, {1, 6}, {{1, 2}, {3, 4}}, 2, 3},
  };
  for (const Case& c : cases) {
    std::vector<std::set<int>> seen(c.liveTypes.size());
    for (std::uint32_t number = 1; number <= 40; ++number) {
      LogCapture log;
      PlanFixture f({RegionType::ForestNew}, PlannerSeed(number));
      Situation& situation = f.add(0, c.ores, ST_FOREST_UNDERFOREST);
      const Random before = f.planner.mRandom;
      f.planner.mergeOreFeatures();
      const std::vector<std::pair<int, int>> live = LiveOres(situation);
      ASSERT_EQ(live.size(), c.liveTypes.size()) << c.what;
      for (std::size_t k = 0; k < live.size(); ++k) {
        EXPECT_EQ(live[k].first, c.liveTypes[k]) << c.what;
        seen[k].insert(live[k].second);
      }
      EXPECT_EQ(StepsBetween(before, f.planner.mRandom), c.draws) << c.what;
      EXPECT_EQ(log.count("Ignoring ore distribution from Stage 1!"), c.warnings) << c.what;
    }
    EXPECT_EQ(seen, c.frequencies) << c.what;
  }

  // Each situation merges on its own; removed situations are left alone.
  PlanFixture f({RegionType::ForestNew, RegionType::Mountain});
  Situation& a = f.add(0, {OreOf(1)}, ST_FOREST_UNDERFOREST);
  Situation& b = f.add(0, {OreOf(1)}, ST_FOREST_CAVE);
  Situation& gone = f.add(1, {OreOf(1), OreOf(1)}, ST_MOUNTAIN_LOWER);
  gone.removed = true;
  f.planner.mergeOreFeatures();
  EXPECT_EQ(LiveOres(a).size(), 1u);
  EXPECT_EQ(LiveOres(b).size(), 1u);
  EXPECT_EQ(LiveOres(gone), (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}}));
}

// The ore types added by addDefaultOres, by region, in the order they went in.
std::map<int, std::vector<int>> AddedOres(const GamePlanner& planner) {
  std::map<int, std::vector<int>> added;
  for (const Situation& situation : planner.mPlan.situations) {
    for (const PlanFeature& feature : situation.features) {
      if (feature.type == PlanFeatureType::Ore && feature.oreFrequency == 3) {
        added[situation.regionIndex].push_back(feature.oreType);
      }
    }
  }
  return added;
}

TEST(PlannerOres, DefaultOresFillTheWantedListOverTenSweeps) {
  using RT = RegionType;
  struct Case {
    const char* what;
    std::vector<RT> regions;
    // (region, situation type, features) of each situation
    std::vector<std::tuple<int, SituationType, std::vector<PlanFeature>>> situations;
    std::vector<int> missing;  // mMissingOres
    std::multiset<int> added;  // the ore types added
    std::set<int> regionsAdded;
    bool warns;
  };
  const Case cases[] = {
      {"nothing planned: coal, salt and sugar, one per tunnel",
       {RT::GenericStart, RT::ConnectorTunnel, RT::ConnectorTunnel, RT::ConnectorTunnel},
       {{1, ST_CONNECTOR_CENTER, {}}, {2, ST_CONNECTOR_CENTER, {}}, {3, ST_CONNECTOR_CENTER, {}}},
       {},
       {3, 6, 7},
       {1, 2, 3},
       false},
      {"coal planned: a second coal, not a missing one",
       {RT::GenericStart, RT::ForestNew, RT::Mountain},
       {{1, ST_FOREST_SURFACE, {OreOf(3)}}, {1, ST_FOREST_UNDERFOREST, {}}, {2, ST_MOUNTAIN_UPPER, {}}},
       {},
       {3, 6, 7},
       {1, 2},
       false},
      {"a lone forest cave takes one ore a sweep from sweep 3 on",
       {RT::ForestNew},
       {{0, ST_FOREST_CAVE, {}}, {0, ST_FOREST_SURFACE, {}}},
       {1},
       {1, 3, 6, 7},
       {0},
       false},
      {"a tunnel centre that has an ore loses the ores it draws",
       {RT::ConnectorTunnel, RT::ForestNew},
       {{0, ST_CONNECTOR_CENTER, {}}, {1, ST_FOREST_UNDERFOREST, {}}},
       {},
       {7},
       {0},
       false},
      {"a generic cave's centre counts, its other situations do not",
       {RT::GenericCave},
       {{0, ST_STANDARD, {}}, {0, ST_CONNECTOR_CENTER, {}}},
       {},
       {7},
       {0},
       false},
      {"no place at all",
       {RT::Town, RT::SubHive},
       {{0, ST_STANDARD, {}}, {1, ST_CONNECTOR_CENTER, {}}},
       {},
       {},
       {},
       true},
  };
  // The outcomes hold whatever the shuffles draw.
  for (const Case& c : cases) {
    for (std::uint32_t number = 1; number <= 20; ++number) {
      LogCapture log;
      PlanFixture f(c.regions, PlannerSeed(number));
      for (const auto& [region, type, features] : c.situations) f.add(region, features, type);
      f.planner.mMissingOres = c.missing;
      f.planner.addDefaultOres();
      std::multiset<int> added;
      std::set<int> regions;
      for (const auto& [region, ores] : AddedOres(f.planner)) {
        added.insert(ores.begin(), ores.end());
        regions.insert(region);
        // Tunnels keep to one deposit.
        if (f.region(region).type == RT::ConnectorTunnel) {
          EXPECT_EQ(ores.size(), 1u) << c.what;
        }
      }
      EXPECT_EQ(added, c.added) << c.what;
      EXPECT_EQ(regions, c.regionsAdded) << c.what;
      EXPECT_EQ(log.contains("Couldn't add all default ores!"), c.warns) << c.what;
    }
  }

  // Forests wait three sweeps: a lone cave takes its ores in sweeps 3 to 6,
  // last wanted first.
  PlanFixture f({RegionType::ForestNew});
  f.add(0, {}, ST_FOREST_UNDERFOREST);
  f.planner.mMissingOres = {1};
  f.planner.addDefaultOres();
  EXPECT_EQ(AddedOres(f.planner)[0], (std::vector<int>{1, 7, 6, 3}));
}

TEST(PlannerOres, MissingOresAndSecondDepositsComeLastFirst) {
  // One tunnel centre per sweep: the first ore taken off the list wins it,
  // the others drawn in later sweeps are lost to it.
  struct Case {
    const char* what;
    std::vector<int> planned;  // ore types in the forest surface
    std::vector<int> missing;
    int winner;
  };
  const Case cases[] = {
      {"sugar is the last default", {}, {}, 7},
      {"a missing ore goes after the defaults", {}, {1, 3}, 3},
      {"a missing iron the plan has is not wanted", {1}, {1}, 1},  // its second deposit
      {"jade and silver come after iron and gold", {2, 5, 4}, {}, 4},
      {"gold before jade", {2, 5}, {}, 5},
  };
  for (const Case& c : cases) {
    PlanFixture f({RegionType::ConnectorTunnel, RegionType::ForestNew});
    f.add(0, {}, ST_CONNECTOR_CENTER);
    std::vector<PlanFeature> planned;
    for (const int ore : c.planned) planned.push_back(OreOf(ore, 2));
    f.add(1, planned, ST_FOREST_SURFACE);
    f.planner.mMissingOres = c.missing;
    f.planner.addDefaultOres();
    EXPECT_EQ(AddedOres(f.planner)[0], (std::vector<int>{c.winner})) << c.what;
  }
}

TEST(PlannerOres, LoneGoldOrSilverInSmallCavesBecomesStoneSlugsInAQuarterOfThePlans) {
  using RT = RegionType;
  struct Case {
    const char* what;
    RT region;
    std::vector<PlanFeature> ores;
    const char* mob;  // nullptr: never slugs
    int slugs;
    int draws;
  };
  const Case cases[] = {
      {"custom cave, gold 2", RT::SubCaveCustom, {OreOf(2, 2)}, "mob/stone_slug_gold", 10, 1},
      {"stone cove, gold 1", RT::SubStonecove, {OreOf(2, 1)}, "mob/stone_slug_gold", 12, 1},
      {"tunnel, silver 3", RT::ConnectorTunnel, {OreOf(4, 3)}, "mob/stone_slug_silver", 8, 1},
      {"silver 4", RT::SubCaveCustom, {OreOf(4, 4)}, "mob/stone_slug_silver", 6, 1},
      {"gold 5", RT::SubCaveCustom, {OreOf(2, 5)}, "mob/stone_slug_gold", 4, 1},
      {"an odd frequency", RT::SubCaveCustom, {OreOf(2, 9)}, "mob/stone_slug_gold", 8, 1},
      {"a removed gold still counts", RT::SubCaveCustom, {OreOf(2, 1, true)}, "mob/stone_slug_gold", 12, 1},
      {"iron", RT::SubCaveCustom, {OreOf(1)}, nullptr, 0, 1},
      {"two ores", RT::SubCaveCustom, {OreOf(2), OreOf(2)}, nullptr, 0, 0},
      {"a generic cave", RT::GenericCave, {OreOf(2)}, nullptr, 0, 0},
      {"a forest", RT::ForestNew, {OreOf(2)}, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    int slugPlans = 0;
    for (std::uint32_t number = 1; number <= 200; ++number) {
      PlanFixture f({RegionType::Town, c.region}, PlannerSeed(number));
      Situation& situation = f.add(1, c.ores);
      const Random before = f.planner.mRandom;
      f.planner.addStoneSlugs();
      EXPECT_EQ(StepsBetween(before, f.planner.mRandom), c.draws) << c.what;
      const std::vector<RegionNPC>& npcs = f.region(1).npcs;
      if (npcs.empty()) {
        EXPECT_EQ(LiveOres(situation).size(),
                  static_cast<std::size_t>(
                      std::count_if(c.ores.begin(), c.ores.end(), [](const PlanFeature& o) { return !o.removed; })))
            << c.what;
        continue;
      }
      ++slugPlans;
      ASSERT_NE(c.mob, nullptr) << c.what;
      EXPECT_EQ(static_cast<int>(npcs.size()), c.slugs) << c.what;
      for (const RegionNPC& npc : npcs) {
        EXPECT_EQ(npc.kind, 8);
        EXPECT_EQ(npc.mob, GetResourceID(c.mob));
        EXPECT_EQ(npc.position, RegionPosition::Standard);
      }
      EXPECT_TRUE(LiveOres(situation).empty()) << c.what;
    }
    if (c.mob != nullptr) {
      EXPECT_GT(slugPlans, 30) << c.what;
      EXPECT_LT(slugPlans, 70) << c.what;
    }
  }
}

// Forests, mountain sides and connector surfaces, each with what it holds.
struct TreesPlan {
  std::vector<RegionType> regions;
  std::vector<std::vector<PlanFeature>> holds;  // per region: its tree situation's features
};

void FurnishForTrees(PlanFixture& f, const TreesPlan& plan) {
  for (const Region& region : f.planner.mRegions) {
    const std::vector<PlanFeature> holds = region.i < static_cast<int>(plan.holds.size())
                                               ? plan.holds[static_cast<std::size_t>(region.i)]
                                               : std::vector<PlanFeature>{};
    switch (region.type) {
      case RegionType::ForestNew:
        f.add(region.i, {}, ST_FOREST_UNDERFOREST);
        f.add(region.i, holds, ST_FOREST_SURFACE);
        break;
      case RegionType::Mountain:
        f.add(region.i, {}, ST_MOUNTAIN_OUTER_LEFT);
        f.add(region.i, {}, ST_MOUNTAIN_OUTER_RIGHT);
        break;
      case RegionType::ConnectorSurface:
        f.add(region.i, holds, ST_CONNECTOR_LEFT);
        f.add(region.i, {}, ST_CONNECTOR_CENTER);
        break;
      default:
        f.add(region.i, holds);
        break;
    }
  }
}

// Regions with a live ordinary trees feature.
std::set<int> TreeRegions(GamePlanner& planner) {
  std::set<int> regions;
  for (const Region& region : planner.mRegions) {
    const PlanFeature* trees = planner.firstTreesFeature(region);
    if (trees != nullptr && trees->subType == 0) regions.insert(region.i);
  }
  return regions;
}

TEST(PlannerTrees, TheGateAndTheTargetDecideHowManyRegionsGetTrees) {
  PlanFeature trees(PlanFeatureType::Trees);
  struct Case {
    const char* what;
    int character;
    bool needsTrees;
    bool planned;            // the first forest has trees already
    std::set<int> newTrees;  // the numbers of regions given trees, over the seeds
    double passShare[2];     // the share of plans with new trees lies in [lo, hi]
  };
  const Case cases[] = {
      {"gentle, no trees: always 2 or 3", 32, false, false, {2, 3}, {1.0, 1.0}},
      {"gentle with trees: always 2 or 3 more", 40, false, true, {2, 3}, {1.0, 1.0}},
      {"others, no trees: half the games", 0, false, false, {0, 1, 2}, {0.35, 0.65}},
      {"others with trees: three games in four", 0, false, true, {0, 1, 2}, {0.6, 0.9}},
      {"trees needed: no gate", 0, true, false, {1, 2}, {1.0, 1.0}},
  };
  for (const Case& c : cases) {
    std::set<int> newTrees;
    int withNewTrees = 0;
    const int seeds = 200;
    for (std::uint32_t number = 1; number <= seeds; ++number) {
      // Five forests: room for every target.
      TreesPlan plan{std::vector<RegionType>(5, RegionType::ForestNew), {}};
      if (c.planned) plan.holds = {{trees}};
      PlanFixture f(plan.regions, PlannerSeed(number, GameMode::Test, c.character));
      FurnishForTrees(f, plan);
      f.planner.mNeedsTrees = c.needsTrees;
      Random before = f.planner.mRandom;
      f.planner.addTrees();
      const int added = static_cast<int>(TreeRegions(f.planner).size()) - (c.planned ? 1 : 0);
      newTrees.insert(added);
      if (added > 0) ++withNewTrees;
      // The target's draw, the gate's (not when trees are needed), and one
      // shuffle of five regions per pass when the gate lets the step go on.
      const int steps = StepsBetween(before, f.planner.mRandom);
      const int gate = c.needsTrees ? 0 : 1;
      EXPECT_TRUE(steps == 1 + gate || steps == 1 + gate + 8) << c.what << " " << steps;
      EXPECT_EQ(steps > 1 + gate, added > 0) << c.what;
    }
    EXPECT_EQ(newTrees, c.newTrees) << c.what;
    const double share = static_cast<double>(withNewTrees) / seeds;
    EXPECT_GE(share, c.passShare[0]) << c.what;
    EXPECT_LE(share, c.passShare[1]) << c.what;
  }
}

TEST(PlannerTrees, ForestsComeFirstThenMountainSidesAndFreeConnectors) {
  PlanFeature bones(PlanFeatureType::Bones);
  PlanFeature removedTrees(PlanFeatureType::Trees);
  removedTrees.removed = true;
  using RT = RegionType;
  struct Case {
    const char* what;
    TreesPlan plan;
    std::set<int> volcano, respite;
    std::set<int> allowed;  // regions that may get trees
  };
  const Case cases[] = {
      {"a forest with bones", {{RT::ForestNew, RT::ForestNew}, {{bones}, {}}}, {}, {}, {1}},
      {"a forest with removed trees still counts as wooded",
       {{RT::ForestNew, RT::Mountain}, {{removedTrees}}},
       {},
       {},
       {1}},
      {"a mountain side", {{RT::Mountain}, {}}, {}, {}, {0}},
      {"connectors: free, volcano, respite, bones anywhere",
       {{RT::ConnectorSurface, RT::ConnectorSurface, RT::ConnectorSurface, RT::ConnectorSurface},
        {{}, {}, {}, {bones}}},
       {1},
       {2},
       {0}},
      {"other kinds never", {{RT::Town, RT::ConnectorTunnel, RT::SubCaveCustom}, {}}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    for (std::uint32_t number = 1; number <= 40; ++number) {
      PlanFixture f(c.plan.regions, PlannerSeed(number, GameMode::Test, 32));  // gentle: no gate
      FurnishForTrees(f, c.plan);
      f.planner.mVolcanoRegions = c.volcano;
      f.planner.mRespiteRegions = c.respite;
      f.planner.addTrees();
      for (const int region : TreeRegions(f.planner)) {
        seen.insert(region);
        // In the tree situation of its kind.
        const Situation* holder = nullptr;
        for (const Situation* situation : f.planner.situationsAtIndex(region)) {
          for (const PlanFeature& feature : situation->features) {
            if (feature.type == PlanFeatureType::Trees && !feature.removed) holder = situation;
          }
        }
        ASSERT_NE(holder, nullptr);
        const RT type = f.region(region).type;
        if (type == RT::ForestNew) {
          EXPECT_EQ(holder->type, ST_FOREST_SURFACE);
        } else if (type == RT::Mountain) {
          EXPECT_TRUE(holder->type == ST_MOUNTAIN_OUTER_LEFT || holder->type == ST_MOUNTAIN_OUTER_RIGHT);
        } else {
          EXPECT_EQ(holder->type, ST_CONNECTOR_CENTER);
        }
      }
    }
    EXPECT_EQ(seen, c.allowed) << c.what;
  }

  // One forest and one mountain: the forest's trees come in the first pass,
  // so the mountain only gets trees when the target leaves room.
  for (std::uint32_t number = 1; number <= 20; ++number) {
    PlanFixture f({RT::Mountain, RT::ForestNew}, PlannerSeed(number));
    FurnishForTrees(f, {{RT::Mountain, RT::ForestNew}, {}});
    f.planner.mNeedsTrees = true;
    Random draws = f.planner.mRandom;
    const int target = draws.uniformInt(0, 1) + 1;
    f.planner.addTrees();
    const std::set<int> expected = target == 1 ? std::set<int>{1} : std::set<int>{0, 1};
    EXPECT_EQ(TreeRegions(f.planner), expected) << number;
  }
}

}  // namespace
}  // namespace tq::test
