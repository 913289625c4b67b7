#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/planner/planner_package.h"
#include "game/random_steps.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/plans/plantable.h"

namespace tq::test {
namespace {

// Whole plans over the default package (the last passes look planned world
// objects up in it).
class WholePlans : public PlannerOverPackage {};

// Every library plan answers with the plan the test wrote, so Beta seeds get
// it (tagged as the chosen entry).
class PlannerWithPlanData : public PlannerOverPackage {
 protected:
  void TearDown() override { SetPlanDataSourceForTests({}); }

  static void everyPlanIs(const GamePlan& plan) {
    SetPlanDataSourceForTests([plan](std::string_view) -> PlanBuilder { return [plan] { return plan; }; });
  }
};

GamePlan TwoRegionPlan(RegionType first, RegionType second) {
  RegionPlan a;
  a.type = first;
  RegionPlan b;
  b.type = second;
  Situation inFirst(ST_STANDARD);
  inFirst.regionIndex = 0;
  inFirst.index = 0;
  inFirst.features.push_back(DoorTo(1, 0));
  // Workshops on a mountain go into its lower situation.
  Situation inSecond(second == RegionType::Mountain ? ST_MOUNTAIN_LOWER : ST_STANDARD);
  inSecond.regionIndex = 1;
  inSecond.index = 1;
  inSecond.features.push_back(DoorTo(0, 0));
  // A tunnel's doors stand at its sides; no other kind minds.
  inFirst.features.back().door.position = RegionPosition::TunnelLeft;
  inSecond.features.back().door.position = RegionPosition::TunnelLeft;
  return GamePlan("two", {a, b}, {inFirst, inSecond}, PlanGraph());
}

TEST_F(PlannerWithPlanData, TheStartIsTheFirstGenericStartElseRegionZero) {
  struct Case {
    RegionType first, second;
    int start;
  };
  for (const Case& c : {Case{RegionType::Town, RegionType::SubHive, 0},
                        Case{RegionType::Town, RegionType::GenericStart, 1},
                        Case{RegionType::GenericStart, RegionType::GenericStart, 0}}) {
    everyPlanIs(TwoRegionPlan(c.first, c.second));
    // A character who starts in a crash site: a start in Solomon's abode
    // sends his pets to a forest, a town, a mountain and a volcano, which
    // two regions cannot hold.
    const PlannedGame game = PlanGame(PlannerSeed(8, GameMode::Beta, 256));
    EXPECT_EQ(game.planName, "two");
    ASSERT_EQ(game.regions.size(), 2u);
    EXPECT_EQ(game.startRegionIndex, c.start) << static_cast<int>(c.second);
    EXPECT_TRUE(game.giveToPlayerItems.empty());
  }
}

TEST_F(PlannerWithPlanData, RegionsGetTheirIndexTypeAndADrawnSeed) {
  everyPlanIs(TwoRegionPlan(RegionType::Town, RegionType::Mountain));
  const PlannedGame game = PlanGame(PlannerSeed(8, GameMode::Beta, 100));

  // The chooser's draws, the king, then one seed per region.
  GamePlanner expected(PlannerSeed(8, GameMode::Beta, 100));
  ChooseGamePlan(expected.mSeed, expected.mRandom);
  expected.chooseKingType();
  for (int k = 0; k < 2; ++k) {
    const Region& region = game.regions[static_cast<std::size_t>(k)];
    EXPECT_EQ(region.i, k);
    EXPECT_EQ(region.seed, static_cast<std::uint32_t>(expected.mRandom.uniformInt(1, 2147483647)));
  }
  EXPECT_EQ(game.regions[1].type, RegionType::Mountain);
}

TEST_F(WholePlans, ThePlansOwnLocksAndTheLargeIronForgeNeverReachTheRegions) {
  LogCapture log;
  const PlannedGame game = PlanGame(PlannerSeed(5));
  const GamePlan source = BuildTestPlan();
  int lockedInPlan = 0;
  for (const Situation& situation : source.situations) {
    for (const PlanFeature& feature : situation.features) lockedInPlan += feature.door.locked ? 1 : 0;
  }
  ASSERT_GT(lockedInPlan, 0);

  // The plan's own locks are gone: the castle's gate and the key pass's two
  // to four locks are locked on both sides.
  int doors = 0;
  int locked = 0;
  int smallForges = 0;
  for (const Region& region : game.regions) {
    for (const RegionDoor& door : region.doors) {
      ++doors;
      if (door.locked) {
        ++locked;
      } else {
        EXPECT_EQ(door.key, ResourceID{}) << region.i;
      }
    }
    for (const RegionWO& wo : region.wos) {
      EXPECT_NE(wo.wo, GetResourceID("wo/forge_iron")) << region.i;
      if (wo.wo == GetResourceID("wo/forge_iron_small")) ++smallForges;
    }
  }
  EXPECT_GT(doors, 40);
  EXPECT_GE(locked, 6);
  EXPECT_LE(locked, 10);
  EXPECT_EQ(smallForges, 1);
}

TEST_F(WholePlans, EveryFeatureNamingTheIronForgeIsMadeSmall) {
  // Whatever the feature's type: the forge of a container or a door counts too.
  PlanFeature container(PlanFeatureType::Container);
  container.wo = GetResourceID("wo/forge_iron");
  PlanFeature door = DoorTo(1, 0, true);
  door.wo = GetResourceID("wo/forge_iron");
  door.door.key = GetResourceID("item/key_iron");
  Situation situation(ST_STANDARD);
  situation.regionIndex = 0;
  situation.index = 0;
  situation.features = {container, door};
  situation.removed = true;  // removed ones too
  RegionPlan region;
  region.type = RegionType::Town;
  // Every region needs a live situation of its own.
  std::vector<Situation> situations = {situation, Situation(ST_STANDARD), Situation(ST_STANDARD)};
  for (int k = 1; k <= 2; ++k) {
    situations[static_cast<std::size_t>(k)].regionIndex = k - 1;
    situations[static_cast<std::size_t>(k)].index = k;
  }
  SetPlanDataSourceForTests([&](std::string_view) -> PlanBuilder {
    return [=] { return GamePlan("forge", {region, region}, situations, PlanGraph()); };
  });
  GamePlanner planner(PlannerSeed(3, GameMode::Beta, 100));
  planner.plan();
  SetPlanDataSourceForTests({});
  for (const PlanFeature& feature : planner.mPlan.situations.front().features) {
    EXPECT_EQ(feature.wo, GetResourceID("wo/forge_iron_small"));
    EXPECT_FALSE(feature.door.locked);
    EXPECT_EQ(feature.door.key, ResourceID{});
  }
}

TEST(GamePlanner, GentleCharactersNeverGetTheSilverKing) {
  struct Case {
    int character;
    std::set<int> kings;
  };
  const std::set<int> two = {563, 703};
  const std::set<int> three = {563, 703, 709};
  for (const Case& c : {Case{32, two}, Case{34, two}, Case{40, two}, Case{42, two}, Case{0, three},
                        Case{35, three}, Case{43, three}, Case{300, three}}) {
    std::set<int> seen;
    for (std::uint32_t number = 1; number <= 60; ++number) {
      GamePlanner planner(PlannerSeed(number, GameMode::Test, c.character));
      const Random before = planner.mRandom;
      seen.insert(planner.chooseKingType());
      EXPECT_EQ(StepsBetween(before, planner.mRandom), 1);
    }
    EXPECT_EQ(seen, c.kings) << c.character;
  }
}

TEST(GamePlanner, AdvancedSmithsBecomePlainOrGoWhereAPlainOneIsPlanned) {
  struct Case {
    const char* what;
    std::vector<RecipeListType> lists;
    std::vector<RecipeListType> kept;  // the lists of the live features afterwards
  };
  const Case cases[] = {
      {"two advanced goldsmiths", {RL_ADVANCED_GOLDSMITH, RL_ADVANCED_GOLDSMITH}, {RL_GOLDSMITH}},
      {"an advanced and a plain goldsmith", {RL_ADVANCED_GOLDSMITH, RL_GOLDSMITH}, {RL_GOLDSMITH}},
      {"a plain before an advanced silversmith", {RL_SILVERSMITH, RL_ADVANCED_SILVERSMITH}, {RL_SILVERSMITH}},
      {"one of each metal", {RL_ADVANCED_SILVERSMITH, RL_ADVANCED_GOLDSMITH}, {RL_SILVERSMITH, RL_GOLDSMITH}},
      {"other sellers stay", {RL_IRON_ARMOURSMITH, RL_ADVANCED_GOLDSMITH}, {RL_IRON_ARMOURSMITH, RL_GOLDSMITH}},
  };
  for (const Case& c : cases) {
    PlanFixture f({RegionType::Town});
    std::vector<PlanFeature> features;
    for (const RecipeListType list : c.lists) features.push_back(NpcSelling(list));
    Situation& situation = f.add(0, features);
    f.planner.reduceAdvancedSmiths();
    std::vector<RecipeListType> kept;
    for (const PlanFeature& feature : situation.features) {
      if (!feature.removed) kept.push_back(feature.recipeList);
    }
    EXPECT_EQ(kept, c.kept) << c.what;
  }

  // Only humanoids of live situations, and each situation on its own.
  PlanFixture f({RegionType::Town});
  Situation& mob = f.add(0, {NpcSelling(RL_ADVANCED_GOLDSMITH, 8)});
  Situation& gone = f.add(0, {NpcSelling(RL_ADVANCED_GOLDSMITH)});
  gone.removed = true;
  Situation& plain = f.add(0, {NpcSelling(RL_GOLDSMITH)});
  Situation& advanced = f.add(0, {NpcSelling(RL_ADVANCED_GOLDSMITH)});
  f.planner.reduceAdvancedSmiths();
  EXPECT_EQ(mob.features.front().recipeList, RL_ADVANCED_GOLDSMITH);
  EXPECT_EQ(gone.features.front().recipeList, RL_ADVANCED_GOLDSMITH);
  EXPECT_FALSE(plain.features.front().removed);
  EXPECT_EQ(advanced.features.front().recipeList, RL_GOLDSMITH);
  EXPECT_FALSE(advanced.features.front().removed);
}

TEST(GamePlanner, RegionAtIndexChecksTheIndex) {
  PlanFixture f({RegionType::Town, RegionType::Mountain});
  EXPECT_EQ(f.planner.regionAtIndex(1).type, RegionType::Mountain);
  TQ_EXPECT_FATAL(f.planner.regionAtIndex(2), "Check failed: (index >= 0 && index < (int) mRegions.size()): ");
  const GamePlanner& planner = f.planner;
  TQ_EXPECT_FATAL(planner.regionAtIndex(-1), "Check failed: (index >= 0 && index < (int)mRegions.size()): ");
}

TEST(PlanFreeplay, KeepsTheRegionsInTheirOrder) {
  std::vector<Region> none;
  PlanFreeplay(none, PlannerSeed(4, GameMode::Freeplay));
  EXPECT_TRUE(none.empty());

  std::vector<Region> regions(2);
  regions[0].name = "Meadow";
  regions[0].type = RegionType::ForestNew;
  regions[0].seed = 77;
  regions[1].i = 1;
  regions[1].name = "Pit";
  regions[1].type = RegionType::FreebuildEmpty;
  PlanFreeplay(regions, PlannerSeed(4, GameMode::Freeplay));
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[0].seed, 77u);
  EXPECT_EQ(regions[0].type, RegionType::ForestNew);
  EXPECT_EQ(regions[1].type, RegionType::FreebuildEmpty);
}

}  // namespace
}  // namespace tq::test
