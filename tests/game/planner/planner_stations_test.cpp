#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/random_steps.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gameerror.h"

namespace tq::test {
namespace {

// The situations the workshop passes put their homes into, one region each.
void FurnishForWorkshops(PlanFixture& f) {
  for (const Region& region : f.planner.mRegions) {
    switch (region.type) {
      case RegionType::Mountain:
        f.add(region.i, {}, ST_MOUNTAIN_OUTER_LEFT);
        f.add(region.i, {}, ST_MOUNTAIN_LOWER);
        break;
      case RegionType::ConnectorSurface:
        f.add(region.i, {DoorTo(0, 0)}, ST_CONNECTOR_LEFT);
        f.add(region.i, {}, ST_CONNECTOR_CENTER);
        f.add(region.i, {DoorTo(0, 0)}, ST_CONNECTOR_RIGHT);
        break;
      default: f.add(region.i, {DoorTo(1, 0)}); break;
    }
  }
}

PlanFeature StationFeature(const char* wo, RecipeListType list) {
  PlanFeature feature(PlanFeatureType::Wo);
  feature.wo = GetResourceID(wo);
  feature.recipeList = list;
  return feature;
}

// A station or merchant a pass added, with where its home went.
struct Placed {
  RecipeListType list;
  int region;
  SituationType situation;
};

// The occupants (stations: world objects, merchants: NPCs) in the order the
// pass placed them; each must follow its own stone workshop home in the same
// situation.
std::vector<Placed> AddedOccupants(GamePlanner& planner, PlanFeatureType occupant) {
  std::map<int, Placed> byIndex;
  for (Situation& situation : planner.mPlan.situations) {
    const PlanFeature* home = nullptr;
    for (const PlanFeature& feature : situation.features) {
      if (feature.index < 999) continue;
      if (feature.type == PlanFeatureType::Home) {
        EXPECT_EQ(feature.homeStyle, 2);
        home = &feature;
      } else if (feature.type == occupant) {
        EXPECT_TRUE(home != nullptr && home->index == feature.index) << "an occupant without its home";
        if (occupant == PlanFeatureType::Npc) {
          EXPECT_EQ(feature.mobType, 32);
        }
        byIndex[feature.index] = {feature.recipeList, situation.regionIndex, situation.type};
      }
    }
  }
  std::vector<Placed> placed;
  int next = 999;
  for (const auto& [index, station] : byIndex) {
    EXPECT_EQ(index, next++) << "feature indices run on from 999";
    placed.push_back(station);
  }
  EXPECT_EQ(planner.mNextFeatureIndex, next);
  return placed;
}

std::vector<Placed> AddedStations(GamePlanner& planner) { return AddedOccupants(planner, PlanFeatureType::Wo); }
std::vector<Placed> AddedMerchants(GamePlanner& planner) { return AddedOccupants(planner, PlanFeatureType::Npc); }

int CountList(const std::vector<Placed>& placed, RecipeListType list) {
  return static_cast<int>(std::count_if(placed.begin(), placed.end(), [list](const Placed& p) { return p.list == list; }));
}

const std::vector<RegionType> kTownAndMountain = {RegionType::GenericStart, RegionType::Town, RegionType::Mountain};

TEST(PlannerStations, BasicStationsAlreadyPlannedAreNotAddedAgain) {
  struct Case {
    const char* what;
    std::vector<PlanFeature> planned;
    int bloomeries, grindstones;  // added by the pass
  };
  PlanFeature removedBloomery = StationFeature("wo/bloomery", RL_BLOOMERY);
  removedBloomery.removed = true;
  const Case cases[] = {
      {"both planned", {StationFeature("wo/bloomery", RL_BLOOMERY), StationFeature("wo/grindstone", RL_GRINDSTONE)}, 0, 0},
      {"only the bloomery", {StationFeature("wo/bloomery", RL_BLOOMERY)}, 0, 1},
      {"a bloomery with another list", {StationFeature("wo/bloomery", RL_TOOLBENCH)}, 1, 1},
      {"a removed bloomery", {removedBloomery}, 1, 1},
      {"nothing planned", {}, 1, 1},
  };
  for (const Case& c : cases) {
    PlanFixture f(kTownAndMountain, PlannerSeed(3));
    FurnishForWorkshops(f);
    f.add(0, c.planned);
    f.planner.addCraftingStations();
    const std::vector<Placed> placed = AddedStations(f.planner);
    EXPECT_EQ(CountList(placed, RL_BLOOMERY), c.bloomeries) << c.what;
    EXPECT_EQ(CountList(placed, RL_GRINDSTONE), c.grindstones) << c.what;
    // The basic ones come first.
    ASSERT_GE(placed.size(), 2u);
    if (c.bloomeries == 1) {
      EXPECT_EQ(placed[0].list, RL_BLOOMERY) << c.what;
    }
  }
}

// Over many seeds: which stations each character gets, where they go, and
// one draw for every station whose region type is not settled at once.
TEST(PlannerStations, CharactersDecideTheOptionalStationsMintsAndDraws) {
  const RecipeListType optional[] = {RL_LOOM, RL_MECHANICAL_TOOLBENCH, RL_MAGICAL_TOOLBENCH, RL_WORKBENCH,
                                     RL_CAULDRON};
  struct Case {
    int character;
    bool allOptional;        // every optional station in every game
    bool settledInTown;      // workbench and cauldron never drawn
    std::set<int> mints;     // the mint counts seen
  };
  const Case cases[] = {
      {0, false, false, {0, 1}},    {32, true, true, {0, 1}},   {34, true, true, {0, 1}},
      {40, true, true, {0, 1}},     {42, true, true, {0, 1}},   {35, false, false, {0, 1}},
      {268, false, false, {1, 2}},
  };
  for (const Case& c : cases) {
    std::set<int> mints;
    std::set<bool> workbenchOnMountain;
    bool someOptionalDropped = false;
    for (std::uint32_t number = 1; number <= 80; ++number) {
      PlanFixture f(kTownAndMountain, PlannerSeed(number, GameMode::Test, c.character));
      FurnishForWorkshops(f);
      const Random before = f.planner.mRandom;
      f.planner.addCraftingStations();
      const std::vector<Placed> placed = AddedStations(f.planner);

      for (const RecipeListType list : optional) {
        const int count = CountList(placed, list);
        EXPECT_LE(count, 1);
        if (count == 0) someOptionalDropped = true;
      }
      mints.insert(CountList(placed, RL_MINT));
      for (const Placed& p : placed) {
        EXPECT_TRUE(p.region == 1 || p.region == 2) << c.character;
        EXPECT_EQ(p.situation, p.region == 1 ? ST_STANDARD : ST_MOUNTAIN_LOWER);
        if (p.list == RL_WORKBENCH || p.list == RL_CAULDRON) {
          workbenchOnMountain.insert(p.region == 2);
          if (c.settledInTown) {
            EXPECT_EQ(p.region, 1) << c.character;
          }
        }
        // The mint character's mints are settled in town.
        if (p.list == RL_MINT && c.character == 268) {
          EXPECT_EQ(p.region, 1);
        }
      }

      // The allowance, the optional stations (not for the gentle ones), the
      // mint chance, then one per station whose type is drawn.
      int settled = 0;
      for (const Placed& p : placed) {
        if (c.settledInTown && (p.list == RL_WORKBENCH || p.list == RL_CAULDRON)) ++settled;
        if (c.character == 268 && p.list == RL_MINT) ++settled;
      }
      const int expected = 1 + (c.allOptional ? 0 : 5) + 1 + static_cast<int>(placed.size()) - settled;
      EXPECT_EQ(StepsBetween(before, f.planner.mRandom), expected) << c.character << " seed " << number;
    }
    EXPECT_EQ(someOptionalDropped, !c.allOptional) << c.character;
    EXPECT_EQ(mints, c.mints) << c.character;
    if (!c.settledInTown) {
      EXPECT_EQ(workbenchOnMountain, (std::set<bool>{false, true})) << c.character;
    }
  }
}

TEST(PlannerStations, WithoutATownEveryStationGoesToTheMountain) {
  for (std::uint32_t number = 1; number <= 20; ++number) {
    PlanFixture f({RegionType::GenericStart, RegionType::ForestNew, RegionType::Mountain, RegionType::Mountain},
                  PlannerSeed(number));
    FurnishForWorkshops(f);
    f.planner.addCraftingStations();
    for (const Placed& p : AddedStations(f.planner)) {
      EXPECT_EQ(p.region, 2);  // the first mountain
      EXPECT_EQ(p.situation, ST_MOUNTAIN_LOWER);
    }
  }
}

// Half the games send their first two stations to the free surface
// connector; they land in the first surface connector of the list.
TEST(PlannerStations, TheFreeConnectorTakesTheFirstTwoInHalfTheGames) {
  struct Case {
    const char* what;
    bool earlierBusyConnector;  // a surface connector holding an ore comes first
    bool respite;               // the free connector is the respite
    int landsIn;                // -1: never a connector
  };
  const Case cases[] = {
      {"the free connector", false, false, 3},
      {"an earlier busy connector", true, false, 3},
      {"the respite", false, true, -1},
  };
  for (const Case& c : cases) {
    std::set<bool> seen;
    for (std::uint32_t number = 1; number <= 40; ++number) {
      PlanFixture f({RegionType::GenericStart, RegionType::Town, RegionType::Mountain, RegionType::ConnectorSurface,
                     RegionType::ConnectorSurface},
                    PlannerSeed(number));
      FurnishForWorkshops(f);
      if (c.earlierBusyConnector) {
        PlanFeature ore(PlanFeatureType::Ore);
        ore.removed = true;  // counts all the same
        f.add(3, {ore}, ST_CONNECTOR_CENTER);
      } else {
        // Region 4 stays the free one past region 3's ore.
        PlanFeature ore(PlanFeatureType::Ore);
        f.add(4, {ore}, ST_CONNECTOR_CENTER);
      }
      if (c.respite) f.planner.mRespiteRegions.insert(3);
      f.planner.addCraftingStations();
      const std::vector<Placed> placed = AddedStations(f.planner);
      ASSERT_GE(placed.size(), 3u);
      const bool toConnector = placed[0].region >= 3;
      seen.insert(toConnector);
      for (std::size_t k = 0; k < placed.size(); ++k) {
        const bool inConnector = placed[k].region >= 3;
        EXPECT_EQ(inConnector, toConnector && k < 2) << c.what << " seed " << number << " station " << k;
        if (inConnector) {
          EXPECT_EQ(placed[k].region, c.landsIn) << c.what;
          EXPECT_EQ(placed[k].situation, ST_CONNECTOR_CENTER);
        }
      }
    }
    EXPECT_EQ(seen.size(), c.landsIn == -1 ? 1u : 2u) << c.what;
  }
}

TEST(PlannerStations, DroppedStationsAskForTreesAndOres) {
  struct Case {
    const char* what;
    std::vector<PlanFeature> forest;  // the features of the plan's one forest
    bool treesOfKind0, iron, coal;
  };
  PlanFeature trees(PlanFeatureType::Trees);
  PlanFeature otherTrees(PlanFeatureType::Trees);
  otherTrees.subType = 1;
  PlanFeature removedTrees = trees;
  removedTrees.removed = true;
  PlanFeature iron(PlanFeatureType::Ore);
  iron.oreType = 1;
  PlanFeature coal(PlanFeatureType::Ore);
  coal.oreType = 3;
  PlanFeature gold(PlanFeatureType::Ore);
  gold.oreType = 2;
  const Case cases[] = {
      {"nothing", {}, false, false, false},
      {"ordinary trees", {trees}, true, false, false},
      {"other trees only", {otherTrees}, false, false, false},
      {"removed trees", {removedTrees, gold}, false, false, false},
      {"iron", {iron}, false, true, false},
      {"coal", {coal, trees}, true, false, true},
      {"both ores", {coal, iron}, false, true, true},
  };
  for (const Case& c : cases) {
    std::set<bool> needsTreesSeen;
    std::set<bool> mechanicalDropped;
    for (std::uint32_t number = 1; number <= 60; ++number) {
      PlanFixture f({RegionType::GenericStart, RegionType::ForestNew, RegionType::Town, RegionType::Mountain},
                    PlannerSeed(number));
      FurnishForWorkshops(f);
      f.add(1, c.forest, ST_FOREST_SURFACE);
      f.planner.addCraftingStations();
      const std::vector<Placed> placed = AddedStations(f.planner);
      const bool woodDropped = CountList(placed, RL_LOOM) == 0 || CountList(placed, RL_WORKBENCH) == 0 ||
                               CountList(placed, RL_MECHANICAL_TOOLBENCH) == 0 ||
                               CountList(placed, RL_MAGICAL_TOOLBENCH) == 0;
      EXPECT_EQ(f.planner.mNeedsTrees, woodDropped && !c.treesOfKind0) << c.what << " seed " << number;
      needsTreesSeen.insert(f.planner.mNeedsTrees);

      std::vector<int> missing;
      const bool dropped = CountList(placed, RL_MECHANICAL_TOOLBENCH) == 0;
      mechanicalDropped.insert(dropped);
      if (dropped && !c.iron) missing.push_back(1);
      if (dropped && !c.coal) missing.push_back(3);
      EXPECT_EQ(f.planner.mMissingOres, missing) << c.what << " seed " << number;
    }
    EXPECT_EQ(mechanicalDropped.size(), 2u) << c.what;
    EXPECT_EQ(needsTreesSeen.size(), c.treesOfKind0 ? 1u : 2u) << c.what;
  }
}

TEST(PlannerStations, AMissingRegionTypeIsSkippedAndAMissingSituationFails) {
  // No town and no mountain: nothing is placed, every draw is still made.
  {
    LogCapture log;
    PlanFixture f({RegionType::GenericStart, RegionType::ForestNew}, PlannerSeed(2));
    FurnishForWorkshops(f);
    const Random before = f.planner.mRandom;
    f.planner.addCraftingStations();
    EXPECT_TRUE(AddedStations(f.planner).empty());
    EXPECT_EQ(f.planner.mNextFeatureIndex, 999);
    EXPECT_TRUE(log.contains("No region of type RT_MOUNTAIN for station wo/bloomery, skipped.")) << log.lines().size();
    EXPECT_TRUE(log.contains("for station wo/grindstone"));
    // Allowance, five optional, mint chance, and at least the two basics.
    EXPECT_GE(StepsBetween(before, f.planner.mRandom), 9);
  }
  // A town without its standard situation: the game error that restarts.
  {
    LogCapture log;
    PlanFixture f(kTownAndMountain, PlannerSeed(2));
    f.add(1, {}, ST_CHILD);
    f.add(2, {}, ST_MOUNTAIN_LOWER);
    EXPECT_THROW(f.planner.addCraftingStations(), GameError);
    EXPECT_TRUE(log.contains("Check failed: (sit_it != sits.end()): "));
  }
}

// The seven merchants of every game, in the order they are placed.
const std::vector<RecipeListType> kFixedMerchants = {RL_CARPENTER, RL_STONEMASON, RL_CLOAK_MAKER, RL_TRADER,
                                                     RL_MASK_MAKER, RL_HAT_MAKER, RL_FRUIT_SELLER};

// Over many seeds: the candidates by character, trees and what the plan
// already has, where each merchant goes, and one draw per merchant but the
// trader.
TEST(PlannerMerchants, CandidatesFollowTheCharacterTheTreesAndThePlan) {
  struct Case {
    const char* what;
    int character;
    int treeRegions;       // forests with ordinary trees
    bool plannedTrader;    // the plan has a trader already
    bool hasTown;
    std::set<int> salt;    // salt seller counts seen
    std::set<int> wood;    // wood seller counts seen
  };
  const Case cases[] = {
      {"plain", 0, 0, false, true, {0, 1}, {1, 2}},
      {"one tree region still wants wood", 0, 1, false, true, {0, 1}, {1, 2}},
      {"two tree regions", 0, 2, false, true, {0, 1}, {0, 1}},
      {"character 260", 260, 2, false, true, {1, 2}, {0, 1}},
      {"character 261", 261, 2, false, true, {1, 2}, {0, 1}},
      {"a trader planned", 0, 2, true, true, {0, 1}, {0, 1}},
      {"no town", 0, 2, false, false, {0, 1}, {0, 1}},
  };
  for (const Case& c : cases) {
    std::set<int> salt;
    std::set<int> wood;
    std::set<bool> onMountain;
    for (std::uint32_t number = 1; number <= 100; ++number) {
      std::vector<RegionType> types = {RegionType::GenericStart, RegionType::Mountain, RegionType::Mountain};
      if (c.hasTown) types.push_back(RegionType::Town);
      for (int k = 0; k < c.treeRegions; ++k) types.push_back(RegionType::ForestNew);
      PlanFixture f(types, PlannerSeed(number, GameMode::Test, c.character));
      FurnishForWorkshops(f);
      for (const Region& region : f.planner.mRegions) {
        if (region.type == RegionType::ForestNew) f.add(region.i, {PlanFeature(PlanFeatureType::Trees)}, ST_FOREST_SURFACE);
      }
      if (c.plannedTrader) f.add(0, {NpcSelling(RL_TRADER)});
      const int town = c.hasTown ? 3 : -1;

      const Random before = f.planner.mRandom;
      f.planner.addMerchants();
      const std::vector<Placed> placed = AddedMerchants(f.planner);

      std::vector<RecipeListType> fixed;
      for (std::size_t k = 0; k < std::min<std::size_t>(placed.size(), 7); ++k) fixed.push_back(placed[k].list);
      std::vector<RecipeListType> expectedFixed = kFixedMerchants;
      if (c.plannedTrader) std::erase(expectedFixed, RL_TRADER);
      fixed.resize(expectedFixed.size());
      EXPECT_EQ(fixed, expectedFixed) << c.what;
      salt.insert(CountList(placed, RL_SALT_SELLER));
      wood.insert(CountList(placed, RL_WOOD_SELLER));

      int traders = 0;
      for (const Placed& p : placed) {
        // The first mountain or the town, never the second mountain.
        EXPECT_TRUE(p.region == 1 || p.region == town) << c.what;
        EXPECT_EQ(p.situation, p.region == 1 ? ST_MOUNTAIN_LOWER : ST_STANDARD) << c.what;
        if (p.list == RL_TRADER) {
          ++traders;
          if (c.hasTown) {
            EXPECT_EQ(p.region, town) << c.what;
          }
        } else if (c.hasTown) {
          onMountain.insert(p.region == 1);
        }
      }
      // The budget, the six rare sellers, then one per merchant but the trader.
      EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 1 + 6 + static_cast<int>(placed.size()) - traders)
          << c.what << " seed " << number;
    }
    EXPECT_EQ(salt, c.salt) << c.what;
    EXPECT_EQ(wood, c.wood) << c.what;
    if (c.hasTown) {
      EXPECT_EQ(onMountain, (std::set<bool>{false, true})) << c.what;
    }
  }
}

TEST(PlannerMerchants, TheFreeConnectorTakesTheFirstTwoOnABudget) {
  struct Case {
    const char* what;
    std::vector<PlanFeature> inConnector;  // besides its doors
    bool respite;
    bool taken;  // the connector takes merchants in some games
  };
  PlanFeature removedOre(PlanFeatureType::Ore);
  removedOre.removed = true;
  const Case cases[] = {
      {"a free connector", {}, false, true},
      {"a connector holding an ore", {PlanFeature(PlanFeatureType::Ore)}, false, false},
      {"a connector holding a removed ore", {removedOre}, false, false},
      {"the respite connector", {}, true, false},
  };
  for (const Case& c : cases) {
    std::set<bool> seen;
    for (std::uint32_t number = 1; number <= 40; ++number) {
      PlanFixture f({RegionType::GenericStart, RegionType::Town, RegionType::Mountain, RegionType::ConnectorSurface},
                    PlannerSeed(number));
      FurnishForWorkshops(f);
      f.add(3, c.inConnector, ST_CONNECTOR_CENTER);
      if (c.respite) f.planner.mRespiteRegions.insert(3);
      const Random before = f.planner.mRandom;
      f.planner.addMerchants();
      const std::vector<Placed> placed = AddedMerchants(f.planner);
      const bool toConnector = placed[0].region == 3;
      seen.insert(toConnector);
      for (std::size_t k = 0; k < placed.size(); ++k) {
        EXPECT_EQ(placed[k].region == 3, toConnector && k < 2) << c.what << " seed " << number;
        if (placed[k].region == 3) {
          EXPECT_EQ(placed[k].situation, ST_CONNECTOR_CENTER);
        }
      }
      // The budget is drawn whether or not there is a connector.
      Random expected = before;
      const bool budgetZero = expected.uniform() < 0.5;
      if (c.taken) {
        EXPECT_EQ(toConnector, budgetZero) << c.what << " seed " << number;
      }
    }
    EXPECT_EQ(seen.size(), c.taken ? 2u : 1u) << c.what;
  }
}

TEST(PlannerMerchants, AMissingMountainSkipsWithAWarning) {
  LogCapture log;
  PlanFixture f({RegionType::GenericStart, RegionType::Town}, PlannerSeed(6));
  FurnishForWorkshops(f);
  f.planner.addMerchants();
  // The trader always finds the town; the others drawn to the mountain are
  // skipped.
  const std::vector<Placed> placed = AddedMerchants(f.planner);
  EXPECT_EQ(CountList(placed, RL_TRADER), 1);
  const int skipped = log.count("No region of type RT_MOUNTAIN for merchant ");
  // Seven fixed merchants and the wood seller (no trees), at least.
  EXPECT_GE(static_cast<int>(placed.size()) + skipped, 8);
  EXPECT_GT(skipped, 0);
  EXPECT_TRUE(log.contains("No region of type RT_MOUNTAIN for merchant RL_STONEMASON, skipped.") ||
              log.contains("No region of type RT_MOUNTAIN for merchant RL_CARPENTER, skipped."));
}

}  // namespace
}  // namespace tq::test
