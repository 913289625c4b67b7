#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "tq/common/data/resourceid.h"

namespace tq::test {
namespace {

// Joins a and b by a door pair in situations of their own.
void Join(PlanFixture& f, int a, int b) {
  const int fromA = static_cast<int>(f.planner.doorsAtIndex(a).size());
  const int fromB = static_cast<int>(f.planner.doorsAtIndex(b).size());
  f.add(a, {DoorTo(b, fromB)});
  f.add(b, {DoorTo(a, fromA)});
}

// Regions of the types joined in a line, the first the start.
void Line(PlanFixture& f) {
  for (int k = 1; k < static_cast<int>(f.planner.mRegions.size()); ++k) Join(f, k - 1, k);
}

TEST(PlannerQueries, DistancesFollowTheDoorsAndStopAtNinetyNine) {
  PlanFixture f({RegionType::GenericStart, RegionType::Town, RegionType::Mountain, RegionType::Town});
  Join(f, 0, 1);
  Join(f, 1, 2);
  Join(f, 1, 0);  // a second pair: still one neighbour
  f.planner.verifyDoors();
  GamePlanner& p = f.planner;

  EXPECT_EQ(p.neighbourRegions(1), (std::vector<int>{0, 2}));
  EXPECT_EQ(p.neighbourRegions(0), (std::vector<int>{1}));
  EXPECT_TRUE(p.neighbourRegions(3).empty());
  EXPECT_EQ(p.distanceBetweenRegions(2, 0, {}), 2);
  EXPECT_EQ(p.distanceBetweenRegions(0, 0, {}), 0);
  EXPECT_EQ(p.distanceBetweenRegions(0, 3, {}), 99);
  EXPECT_EQ(p.distanceBetweenRegions(3, 3, {}), 0);
  EXPECT_EQ(p.distanceBetweenRegions(2, 0, {1}), 99);  // the only way is barred
  EXPECT_EQ(p.distanceToRegionType(0, RegionType::Mountain, {}), 2);
  EXPECT_EQ(p.distanceToRegionType(1, RegionType::Town, {}), 0);  // itself, though region 3 is one too
  EXPECT_EQ(p.distanceToRegionType(2, RegionType::Town, {}), 1);
  EXPECT_EQ(p.distanceToRegionType(0, RegionType::SubHive, {}), 99);
  EXPECT_EQ(p.distanceToRegionType(3, RegionType::Mountain, {}), 99);
}

TEST(PlannerQueries, PathsAreTheFirstFoundInNeighbourOrder) {
  // Two routes from 0 to 3: through 1 and 2, and straight. The longer one
  // goes through the earlier neighbour.
  PlanFixture f({RegionType::Town, RegionType::Town, RegionType::Town, RegionType::Town, RegionType::Town});
  Join(f, 0, 1);
  Join(f, 1, 2);
  Join(f, 2, 3);
  Join(f, 0, 3);
  f.planner.verifyDoors();
  GamePlanner& p = f.planner;
  EXPECT_EQ(p.findRegionPath(0, 3, {}), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(p.distanceBetweenRegions(0, 3, {}), 1);
  EXPECT_EQ(p.findRegionPath(3, 1, {}), (std::vector<int>{3, 0, 1}));
  EXPECT_EQ(p.findRegionPath(2, 2, {}), (std::vector<int>{2}));
  EXPECT_EQ(p.findRegionPath(0, 3, {1}), (std::vector<int>{0, 3}));
  EXPECT_TRUE(p.findRegionPath(0, 4, {}).empty());
  EXPECT_TRUE(p.findRegionPath(4, 0, {}).empty());
}

TEST(PlannerQueries, RemotenessIsTheShareOfTheFarthestDistanceAndIsKept) {
  PlanFixture f({RegionType::GenericStart, RegionType::Town, RegionType::Town});
  Line(f);
  GamePlanner& p = f.planner;
  EXPECT_FLOAT_EQ(p.regionStartRemoteness(0), 0.0f);
  EXPECT_FLOAT_EQ(p.regionStartRemoteness(1), 0.5f);
  EXPECT_FLOAT_EQ(p.regionStartRemoteness(2), 1.0f);
  EXPECT_FLOAT_EQ(p.regionRemoteness(2), 1.0f);
  EXPECT_FLOAT_EQ(p.regionRemoteness(7), 1.0f);  // not a region

  // Later doors change nothing: the answers are kept from the first call.
  Join(f, 0, 2);
  EXPECT_FLOAT_EQ(p.regionStartRemoteness(2), 1.0f);
  EXPECT_FLOAT_EQ(p.regionRemoteness(2), 1.0f);
  EXPECT_EQ(p.distanceBetweenRegions(2, 0, {}), 1);

  // A Solomon's house is as safe as the start; a region no door reaches
  // counts 99 and pushes the others towards 0.
  PlanFixture g({RegionType::GenericStart, RegionType::Town, RegionType::Town, RegionType::SolomonsHouse,
                 RegionType::Town});
  Line(g);
  g.planner.mPlan.situations.pop_back();
  g.planner.mPlan.situations.pop_back();  // region 4 is cut off
  EXPECT_FLOAT_EQ(g.planner.regionRemoteness(0), 0.0f);
  EXPECT_FLOAT_EQ(g.planner.regionRemoteness(1), 1.0f / 99.0f);
  EXPECT_FLOAT_EQ(g.planner.regionRemoteness(2), 1.0f / 99.0f);
  EXPECT_FLOAT_EQ(g.planner.regionRemoteness(3), 0.0f);
  EXPECT_FLOAT_EQ(g.planner.regionRemoteness(4), 1.0f);
  EXPECT_FLOAT_EQ(g.planner.regionStartRemoteness(2), 2.0f / 99.0f);
  EXPECT_FLOAT_EQ(g.planner.regionStartRemoteness(3), 3.0f / 99.0f);
  // Safety is the nearer of the start and a Solomon's house.
  EXPECT_EQ(g.planner.safetyDistance(0), 0);
  EXPECT_EQ(g.planner.safetyDistance(2), 1);
  EXPECT_EQ(g.planner.safetyDistance(4), 99);
  g.planner.mRespiteRegions.insert(2);
  EXPECT_TRUE(g.planner.isProtectedRegion(2));
  EXPECT_FALSE(g.planner.isProtectedRegion(1));

  // Nothing farther than the start itself: 0, not a quotient of zeros.
  PlanFixture h({RegionType::GenericStart, RegionType::SolomonsHouse});
  EXPECT_EQ(h.planner.regionRemoteness(1), 0.0f);
  EXPECT_EQ(h.planner.regionRemoteness(0), 0.0f);
}

TEST(PlannerQueries, LootWeighsByGroupTypeAndRemoteness) {
  // A line from the start: remoteness 0, 0.2 (band 0), 0.4 (band 1), then
  // band 2.
  PlanFixture f({RegionType::GenericStart, RegionType::ConnectorTunnel, RegionType::SubStonecove,
                 RegionType::SubHive, RegionType::ForestNew, RegionType::Mountain});
  Line(f);
  GamePlanner& p = f.planner;
  const float relative1 = 0.1f + 1.0f + 0.1f + 0.5f + 1.0f;  // group 1 without relative, every region
  const float relative0 = 0.25f + 0.25f + 0.1f + 0.0f + 1.0f + 0.3f;
  struct Case {
    int group;
    int region;
    bool relative;
    float weight;
  };
  const Case cases[] = {
      {1, 0, false, 0.0f},   {1, 1, false, 0.1f},   {1, 2, false, 1.0f},   {1, 3, false, 0.1f},
      {1, 4, false, 0.5f},   {1, 5, false, 1.0f},   {1, 4, true, relative1 * 0.25f},
      {1, 5, true, relative1 * 0.5f},               {1, 2, true, 1.0f},
      {2, 0, false, 0.0f},   {2, 1, false, 0.0f},   {2, 2, false, 0.1f},   {2, 3, false, 0.9f},
      {2, 4, false, 0.2f},   {2, 5, true, (0.1f + 0.9f + 0.2f + 1.3f) * 0.33f},
      {0, 0, false, 0.25f},  {0, 1, false, 0.25f},  {0, 2, false, 0.1f},   {0, 3, false, 0.0f},
      {0, 4, false, 1.0f},   {0, 4, true, relative0 * 0.4f},               {0, 5, false, 0.3f},
      {7, 4, false, 1.0f},   {-1, 0, false, 0.25f},  // other groups are cheap loot
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(p.regionLootWeight(c.group, f.region(c.region), c.relative), c.weight)
        << "group " << c.group << ", region " << c.region << (c.relative ? ", relative" : "");
  }
}

TEST(PlannerQueries, FindersTakeTheFirstLiveFeature) {
  PlanFixture f({RegionType::Town, RegionType::ForestNew, RegionType::Mountain});
  PlanFeature station(PlanFeatureType::Wo);
  station.wo = GetResourceID("wo/grindstone");
  station.recipeList = RL_GRINDSTONE;
  PlanFeature ore(PlanFeatureType::Ore);
  ore.oreType = 4;
  PlanFeature trees(PlanFeatureType::Trees);
  PlanFeature home(PlanFeatureType::Home);
  home.index = 3;
  Situation& gone = f.add(0, {station, NpcSelling(RL_TRADER), ore, trees, home});
  gone.removed = true;
  Situation& town = f.add(0, {station, NpcSelling(RL_TRADER, 8)});
  PlanFixture::feature(town, 0).removed = true;
  f.add(1, {station, ore, trees, home});
  Situation& mountain = f.add(2, {NpcSelling(RL_TRADER), ore, trees, home});
  GamePlanner& p = f.planner;

  EXPECT_EQ(p.findWORegion(GetResourceID("wo/grindstone"), RL_GRINDSTONE), 1);
  EXPECT_EQ(p.findWORegion(GetResourceID("wo/grindstone"), RL_TOOLBENCH), -1);
  EXPECT_EQ(p.findMerchantRegion(RL_TRADER), 2);  // the town's is no humanoid
  EXPECT_EQ(p.findMerchantRegion(RL_LOCKSMITH), -1);
  EXPECT_EQ(p.findOreRegion(4), 1);
  EXPECT_EQ(p.findOreRegion(2), -1);
  EXPECT_EQ(p.firstTreesFeature(f.region(2)), &PlanFixture::feature(mountain, 2));
  EXPECT_EQ(p.firstTreesFeature(f.region(0)), nullptr);
  EXPECT_EQ(p.findHomeFeature(f.region(2), 3), &PlanFixture::feature(mountain, 3));
  EXPECT_EQ(p.findHomeFeature(f.region(2), 4), nullptr);
}

TEST(PlannerQueries, HumanCharactersAreGentle) {
  for (int character = 0; character < 400; ++character) {
    const bool gentle = (character >= 32 && character <= 34) || (character >= 40 && character <= 42);
    EXPECT_EQ(GamePlanner(PlannerSeed(1, GameMode::Test, character)).isGentleCharacter(), gentle) << character;
  }
}

TEST(PlannerTables, SellersAndDefaultOutfits) {
  const std::pair<int, int> sellers[] = {
      {RL_TOOL_MERCHANT, 33}, {RL_BONE_CARVER_MINER, 96}, {RL_ADVANCED_SILVERSMITH, 68}, {RL_GOLDSMITH, 69},
      {RL_MERCHANT_RANGER, 32}, {RL_LOOTER_2, 34},        {RL_GROVE_WEAVER, 47},         {RL_SHIELDSMITH, 66},
      {RL_TINKERER, 49},        {RL_WOOD_SELLER, 56},     {RL_FREEPLAY_SET_1, 0},        {RL_GRINDSTONE, 0},
      {0, 0},
  };
  for (const auto& [list, human] : sellers) EXPECT_EQ(HumanTypeForRecipeList(list), human) << list;

  const std::pair<int, int> outfits[] = {{0, 2}, {33, 64}, {34, 32}, {35, 256}, {36, 257}, {37, 258}, {38, 2}, {64, 2}};
  for (const auto& [variant, category] : outfits) {
    Region region;
    region.attributes.variant = variant;
    EXPECT_EQ(DefaultNPCCategory(region), category) << variant;
  }
}

}  // namespace
}  // namespace tq::test
