#include <gtest/gtest.h>

#include <list>
#include <string>

#include "system/support/package_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/plans/gameplan.h"
#include "tq/world/region.h"

namespace tq::test {
namespace {

TEST(PlanRecordNames, SituationTypesPrintTheirNamesAndUnknownOtherwise) {
  const std::pair<int, const char*> cases[] = {
      {0, "ST_STANDARD"},
      {1, "ST_CHILD"},
      {4, "ST_FOREST_SEAM"},
      {5, "ST_UNKNOWN"},  // the forest cave has no printed name
      {6, "ST_CONNECTOR_LEFT"},
      {10, "ST_MOUNTAIN_OUTER_LEFT_ENTRANCE"},
      {12, "ST_MOUNTAIN_OUTER_RIGHT_ENTRANCE"},
      {16, "ST_MOUNTAIN_CASTLE"},
      {17, "ST_UNKNOWN"},
      {-1, "ST_UNKNOWN"},
  };
  for (const auto& [type, name] : cases) EXPECT_STREQ(SituationTypeName(type), name) << type;
}

TEST(PlanRecordNames, FeatureTypesPrintTheirNamesAndUnknownOtherwise) {
  EXPECT_STREQ(PlanFeatureTypeName(PlanFeature()), "PFT_UNKNOWN");  // type 0
  const std::pair<int, const char*> cases[] = {
      {1, "PFT_REGION_FEATURE"}, {2, "PFT_DOOR"},     {3, "PFT_BONES"},   {5, "PFT_ORE"},
      {6, "PFT_MOB_GROUP"},      {9, "PFT_SEAM"},     {10, "PFT_TEMPLATE"}, {13, "PFT_GIVE_TO_PLAYER"},
      {15, "PFT_MOONSTONE"},     {16, "PFT_UNKNOWN"}, {-3, "PFT_UNKNOWN"},
  };
  for (const auto& [type, name] : cases) {
    EXPECT_STREQ(PlanFeatureTypeName(PlanFeature(static_cast<PlanFeatureType>(type))), name) << type;
  }
}

TEST(PlanRecordDefaults, FeaturesAndSituationsStartWithTheirDefaults) {
  const PlanFeature ore(PlanFeatureType::Ore);
  EXPECT_EQ(ore.type, PlanFeatureType::Ore);
  EXPECT_FALSE(ore.removed);
  EXPECT_EQ(ore.index, -1);
  EXPECT_EQ(ore.oreType, 1);
  EXPECT_EQ(ore.oreFrequency, 2);
  EXPECT_EQ(ore.mobType, 32);
  EXPECT_EQ(ore.woAttachment, 2);
  EXPECT_EQ(ore.moonstoneType, MoonstoneType::Pale);
  EXPECT_EQ(ore.door, RegionDoor());
  EXPECT_EQ(ore.feature, RegionFeature());

  const Situation situation(ST_MOUNTAIN_LOWER);
  EXPECT_EQ(situation.type, ST_MOUNTAIN_LOWER);
  EXPECT_EQ(situation.regionIndex, -1);
  EXPECT_EQ(situation.parentIndex, -1);
  EXPECT_EQ(situation.index, -1);
  EXPECT_FALSE(situation.removed);
  EXPECT_TRUE(situation.features.empty());
  EXPECT_TRUE(situation.tags.empty());
}

TEST(SituationDescription, NamesRegionTypeAndFeatures) {
  std::list<Region> regions(5);
  std::next(regions.begin(), 3)->type = RegionType::Town;
  Situation town(ST_STANDARD);
  town.regionIndex = 3;
  town.features.emplace_back(PlanFeatureType::Door);
  town.features.emplace_back(PlanFeatureType::Npc);
  EXPECT_EQ(SituationDescription(regions, town), "[3] RT_TOWN/ST_STANDARD [PFT_DOOR, PFT_NPC, ]");

  Situation lost(ST_CHILD);
  EXPECT_EQ(SituationDescription(regions, lost), "Unknown/ST_CHILD");
  lost.regionIndex = 5;  // one past the list
  lost.features.emplace_back();
  EXPECT_EQ(SituationDescription(regions, lost), "Unknown/ST_CHILD [PFT_UNKNOWN, ]");
}

TEST(PlanGraph, DirectedEdgesCountOncePerDirection) {
  PlanGraph graph;
  graph.addEdge(1, 2);
  graph.addEdge(2, 1);
  graph.addEdge(1, 2);  // again: nothing new
  graph.addEdge(3, 3);
  EXPECT_EQ(graph.edgeCount, 3);
  ASSERT_EQ(graph.vertices.size(), 3u);
  EXPECT_EQ(graph.vertices[1].out, (std::set<int>{2}));
  EXPECT_EQ(graph.vertices[1].in, (std::set<int>{2}));
  EXPECT_EQ(graph.vertices[3].out, (std::set<int>{3}));
  EXPECT_EQ(graph.vertices[3].in, (std::set<int>{3}));
}

TEST(PlanGraph, UndirectedEdgesRunFromTheSmallerId) {
  PlanGraph graph;
  graph.undirected = true;
  graph.addEdge(7, 4);
  graph.addEdge(4, 7);
  EXPECT_EQ(graph.edgeCount, 1);
  EXPECT_EQ(graph.vertices[4].out, (std::set<int>{7}));
  EXPECT_TRUE(graph.vertices[4].in.empty());
  EXPECT_EQ(graph.vertices[7].in, (std::set<int>{4}));
  EXPECT_TRUE(graph.vertices[7].out.empty());
}

TEST(GamePlanRecord, BuilderFormKeepsOrderAndLeavesTagsEmpty) {
  RegionPlan forest;
  forest.type = RegionType::ForestNew;
  RegionPlan town;
  town.type = RegionType::Town;
  Situation first(ST_FOREST_SURFACE);
  first.index = 0;
  Situation second(ST_STANDARD);
  second.index = 1;
  PlanGraph graph;
  graph.addEdge(0, 1);
  const GamePlan plan("b1_0_bone_iron_2", {forest, town}, {first, second}, graph);
  EXPECT_EQ(plan.name, "b1_0_bone_iron_2");
  EXPECT_EQ(plan.regions, (std::list<RegionPlan>{forest, town}));
  EXPECT_EQ(plan.situations, (std::list<Situation>{first, second}));
  EXPECT_EQ(plan.graph, graph);
  EXPECT_TRUE(plan.tags.empty());
}

class CountCraftersTest : public ResourceCoreTest {};

TEST_F(CountCraftersTest, CountsStandingCraftingStationsOnly) {
  TestPackage p;
  p.add("wo", "wo/forge", R"({"type": "crafter", "recipe_list": "RL_IRON_FORGE"})");
  p.add("wo", "wo/chest", R"({"type": "chest"})");
  pass(p);
  const auto wo = [](const char* name, int attachment) {
    RegionWO object;
    object.wo = GetResourceID(name);
    object.attachment = attachment;
    return object;
  };
  const std::vector<RegionWO> wos = {wo("wo/forge", 2), wo("wo/forge", 1), wo("wo/chest", 2),
                                     wo("wo/not_in_the_table", 2), wo("wo/forge", 2)};
  EXPECT_EQ(CountCrafters(wos), 2);
  EXPECT_EQ(CountCrafters(std::vector<RegionWO>{}), 0);
}

}  // namespace
}  // namespace tq::test
