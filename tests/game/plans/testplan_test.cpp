#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/game/plans/plantable.h"

namespace tq::test {
namespace {

TEST(TestPlan, HoldsTheTabledRegionsAndSituations) {
  const GamePlan plan = BuildTestPlan();
  EXPECT_EQ(plan.name, "test");
  EXPECT_TRUE(plan.tags.empty());

  using RT = RegionType;
  const std::vector<RegionType> types = {
      RT::GenericStart,      RT::ForestNew,         RT::GenericCave,     RT::GenericCave,
      RT::SubRuins,          RT::ConnectorCorridor, RT::SubHive,         RT::ConnectorHive,
      RT::ConnectorTunnel,   RT::SubRuins,          RT::ConnectorCorridor, RT::ConnectorCorridor,
      RT::SubRuins,          RT::SubRuins,          RT::SubRuins,        RT::ConnectorTunnelSurface,
      RT::Town,              RT::Mountain,          RT::GenericCave,     RT::ConnectorTunnel,
      RT::SubRuins,          RT::ConnectorCorridor, RT::SubTomb,         RT::SubCastle,
      RT::ConnectorCorridor};
  std::vector<RegionType> planned;
  for (const RegionPlan& region : plan.regions) {
    planned.push_back(region.type);
    EXPECT_EQ(region.attributes, RegionAttributes());
  }
  EXPECT_EQ(planned, types);

  // Region and type of each situation, in list order.
  const std::vector<std::pair<int, int>> situations = {
      {0, 0},   {1, 2},   {1, 3},   {1, 4},   {1, 5},   {2, 0},   {3, 0},   {1, 1},   {4, 0},   {5, 6},
      {5, 7},   {5, 8},   {1, 1},   {6, 0},   {7, 0},   {8, 6},   {8, 7},   {8, 8},   {9, 0},   {10, 6},
      {10, 7},  {10, 8},  {11, 6},  {11, 7},  {11, 8},  {12, 0},  {13, 0},  {14, 0},  {15, 6},  {15, 7},
      {15, 8},  {16, 0},  {17, 9},  {17, 10}, {17, 11}, {17, 12}, {17, 13}, {17, 14}, {17, 15}, {17, 16},
      {18, 0},  {19, 6},  {19, 7},  {19, 8},  {20, 0},  {21, 6},  {21, 7},  {21, 8},  {22, 0},  {23, 0},
      {24, 6},  {24, 7},  {24, 8}};
  ASSERT_EQ(plan.situations.size(), situations.size());
  int i = 0;
  for (const Situation& situation : plan.situations) {
    EXPECT_EQ(situation.index, i);
    EXPECT_EQ(situation.regionIndex, situations[i].first) << i;
    EXPECT_EQ(situation.type, situations[i].second) << i;
    EXPECT_EQ(situation.parentIndex, i == 7 ? 2 : i == 12 ? 4 : -1) << i;
    EXPECT_FALSE(situation.removed);
    ++i;
  }
  EXPECT_STREQ(SituationTypeName(std::next(plan.situations.begin(), 4)->type), "ST_UNKNOWN");
}

TEST(TestPlan, FeaturesCarryTheirSettings) {
  const GamePlan plan = BuildTestPlan();
  const auto situation = [&](int index) -> const Situation& { return *std::next(plan.situations.begin(), index); };
  const auto feature = [&](int index, int n) -> const PlanFeature& {
    return *std::next(situation(index).features.begin(), n);
  };

  const PlanFeature& give = feature(0, 2);
  EXPECT_EQ(give.type, PlanFeatureType::GiveToPlayer);
  ASSERT_EQ(give.giveItems.size(), 1u);
  EXPECT_EQ(give.giveItems[0], RegionWOItem(GetResourceID("item/key_iron"), 1));

  // A cave door beside the cove of group 1, in the forest's underground.
  const PlanFeature& caveDoor = feature(2, 1);
  EXPECT_EQ(caveDoor.index, 1);
  EXPECT_EQ(caveDoor.door.position, RegionPosition::NearFeatureDoor);
  EXPECT_EQ(caveDoor.door.positionIndex, 0);
  EXPECT_EQ(caveDoor.door.wo, GetResourceID("wo/door_internal_cave"));
  EXPECT_EQ(caveDoor.door.woSprite, GetResourceID("sprite/wo/door_internal_cave"));
  EXPECT_EQ(feature(2, 0).feature.type, 65);
  EXPECT_EQ(feature(2, 0).index, 1);

  const PlanFeature& workshop = feature(8, 1);
  EXPECT_EQ(workshop.type, PlanFeatureType::Home);
  EXPECT_EQ(workshop.homeStyle, 2);
  const PlanFeature& toolbox = feature(8, 3);
  EXPECT_EQ(toolbox.wo, GetResourceID("wo/toolbox_upgraded"));
  EXPECT_EQ(toolbox.recipeList, RL_TOOLBOX_MINER);
  EXPECT_EQ(feature(25, 7).recipeList, RL_ADVANCED_GOLD_FORGE);
  EXPECT_EQ(feature(25, 7).index, 2);

  EXPECT_EQ(feature(3, 0).seamBlock, 35);
  EXPECT_EQ(feature(10, 0).obstructionBlock, 81);
  EXPECT_EQ(feature(12, 0).feature.hiveBlock, 266);
  EXPECT_EQ(feature(2, 2).feature.hiveBlock, 238);
  EXPECT_EQ(feature(31, 4).recipeList, RL_ADVANCED_GOLDSMITH);
  EXPECT_EQ(feature(31, 4).mobType, 32);
  EXPECT_EQ(feature(13, 1).moonstoneType, MoonstoneType::Pale);
  EXPECT_EQ(feature(49, 1).moonstoneType, MoonstoneType::Mesa);
  EXPECT_EQ(feature(28, 0).door.wo, GetResourceID("wo/signpost"));
  EXPECT_EQ(feature(38, 1).door.woSprite, GetResourceID("sprite/wo/door_internal_golden_tomb"));
  EXPECT_EQ(feature(18, 0).door.woSprite, GetResourceID("sprite/wo/door_internal_wooden_bluestone"));

  // Tags: the gear, with the ore level after it (B, C) or before it (D, E).
  const Tag key = Tag::itemTag(GetResourceID("item/key_iron"), "key_iron");
  const Tag ore2 = Tag::mining(static_cast<int>(MiningType::Ore), 2);
  const Tag ore1 = Tag::mining(static_cast<int>(MiningType::Ore), 1);
  const std::vector<Tag> gear = {key, Tag::mining(static_cast<int>(MiningType::Smash), 2),
                                 Tag::mining(static_cast<int>(MiningType::Dig), 2), Tag::general(97),
                                 Tag::mining(static_cast<int>(MiningType::Chop), 2)};
  EXPECT_EQ(situation(0).tags, gear);
  std::vector<Tag> b = gear;
  b.push_back(ore2);
  EXPECT_EQ(situation(3).tags, b);
  std::vector<Tag> e = {ore1};
  e.insert(e.end(), gear.begin(), gear.end());
  EXPECT_EQ(situation(25).tags, e);
  EXPECT_EQ(situation(8).tags.front(), ore2);
  EXPECT_EQ(situation(9).tags.back(), ore1);
}

TEST(TestPlan, EveryDoorsPartnerLeadsBack) {
  // A region's doors are numbered in the order of its situations.
  const GamePlan plan = BuildTestPlan();
  std::map<int, std::vector<const RegionDoor*>> doors;
  for (const Situation& situation : plan.situations) {
    for (const PlanFeature& feature : situation.features) {
      if (feature.type == PlanFeatureType::Door) doors[situation.regionIndex].push_back(&feature.door);
    }
  }
  int count = 0;
  int locked = 0;
  for (const auto& [region, list] : doors) {
    for (int number = 0; number < static_cast<int>(list.size()); ++number) {
      const RegionDoor& door = *list[number];
      ASSERT_NE(door.toRegion, region);
      ASSERT_TRUE(doors.count(door.toRegion)) << region << "/" << number;
      const auto& targets = doors.at(door.toRegion);
      ASSERT_LT(door.toRegionDoor, static_cast<int>(targets.size())) << region << "/" << number;
      const RegionDoor& partner = *targets[door.toRegionDoor];
      EXPECT_EQ(partner.toRegion, region) << region << "/" << number;
      EXPECT_EQ(partner.toRegionDoor, number) << region << "/" << number;
      EXPECT_EQ(partner.locked, door.locked) << region << "/" << number;
      if (door.locked) {
        EXPECT_EQ(door.key, GetResourceID("item/key_iron"));
        ++locked;
      }
      ++count;
    }
  }
  EXPECT_EQ(count, 48);
  EXPECT_EQ(locked, 2);
  EXPECT_EQ(doors[1].size(), 5u);
}

TEST(TestPlan, GraphLinksSituationsBothWays) {
  const PlanGraph graph = BuildTestPlan().graph;
  EXPECT_FALSE(graph.undirected);
  EXPECT_EQ(graph.vertices.size(), 53u);
  EXPECT_EQ(graph.edgeCount, 104);
  for (const auto& [id, vertex] : graph.vertices) {
    EXPECT_EQ(vertex.in, vertex.out) << id;
    EXPECT_FALSE(vertex.out.empty()) << id;
  }
  EXPECT_EQ(graph.vertices.at(36).out, (std::set<int>{33, 35, 37, 41, 45}));
}

TEST(TestPlan, IsTheSameEveryTimeAndDrawsNothing) {
  const std::uint32_t cosmetic = CRandState();
  const GamePlan first = BuildTestPlan();
  const GamePlan second = BuildTestPlan();
  EXPECT_EQ(first, second);
  EXPECT_EQ(CRandState(), cosmetic);
}

}  // namespace
}  // namespace tq::test
