#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/game/plans/planfiles.h"
#include "tq/game/plans/plantable.h"
#include "tq/game/plans/planvalidator.h"

namespace tq::test {
namespace {

GamePlan LibraryPlan(const std::string& name) {
  const PlanBuilder builder = LibraryPlanBuilder(name);
  EXPECT_TRUE(builder) << name;
  return builder ? builder() : GamePlan();
}

Situation& SituationAt(GamePlan& plan, int index) { return *std::next(plan.situations.begin(), index); }
PlanFeature& FeatureAt(GamePlan& plan, int situation, int index) {
  return *std::next(SituationAt(plan, situation).features.begin(), index);
}

TEST(PlanValidator, FindsNothingWrongWithTheLibrary) {
  std::map<std::string, std::vector<GamePlan>> layouts;
  for (std::size_t i = 0; i < gPlanFilesCount; ++i) {
    std::string name = gPlanFiles[i].name;
    name.resize(name.size() - 5);  // ".json"
    const GamePlan plan = LibraryPlan(name);
    for (const PlanProblem& problem : ValidatePlan(plan)) ADD_FAILURE() << problem.text();
    layouts[name.substr(0, name.rfind('_'))].push_back(plan);
  }
  EXPECT_EQ(layouts.size(), 67u);
  std::map<std::string, std::size_t> tabled;  // the variants of each layout in the plan table
  for (const PlanTableEntry& entry : BuildPlanTable()) {
    const std::string name = entry.name;
    ++tabled[name.substr(0, name.rfind('_'))];
  }
  for (const auto& [layout, variants] : layouts) {
    EXPECT_EQ(variants.size(), tabled[layout]) << layout;
    for (const PlanProblem& problem : ValidateLayoutVariants(variants)) ADD_FAILURE() << problem.text();
  }
}

TEST(PlanValidator, ReportsABrokenPlanWithItsNameAndSituation) {
  struct Case {
    const char* what;
    const char* plan;
    std::function<void(GamePlan&)> breakIt;
    int situation;
    const char* report;
  };
  const Case cases[] = {
      {"a one-way door", "b5_3_gold_iron_2", [](GamePlan& p) { FeatureAt(p, 0, 0).door.toRegionDoor = 0; }, 0,
       "one-way door: door 0 of region 0 leads to door 0 of region 9, which leads to door 1 of region 1"},
      {"a second start region", "b0_4_iron_silver_3",
       [](GamePlan& p) { std::next(p.regions.begin(), 10)->type = RegionType::GenericStart; }, 25,
       "region 10 is a second RT_GENERIC_START region"},
      {"a pale moonstone outside a hive", "b0_4_iron_silver_3",
       [](GamePlan& p) {
         SituationAt(p, 6).features.push_back(FeatureAt(p, 15, 1));
         SituationAt(p, 15).features.pop_back();
       },
       6, "a pale moonstone outside a hive"},
      {"a lock whose key nobody hands out", "b0_5_iron_silver_4",
       [](GamePlan& p) { SituationAt(p, 0).features.resize(2); }, 32,
       "door 0 of region 14 is locked with item/key_silver, which the player is not given"},
      {"a door of the wrong kind of place", "b0_6_iron_silver_3",
       [](GamePlan& p) { FeatureAt(p, 0, 0).door.position = RegionPosition::SignLeft; }, 0,
       "door 0 of region 0 stands at RP_SIGN_LEFT"},
      {"a child owned by the surface", "b0_6_iron_silver_3", [](GamePlan& p) { SituationAt(p, 11).parentIndex = 1; },
       11, "its owner 1 is not its forest's cave or underforest"},
      {"a door near a feature nobody opened", "b5_4_gold_iron_4", [](GamePlan& p) { FeatureAt(p, 2, 1).index = 7; },
       2, "a door near the feature of group 7 of region 1, which no earlier region feature opens"},
      {"a station with another's recipes", "b0_4_iron_silver_3",
       [](GamePlan& p) { FeatureAt(p, 16, 7).recipeList = RL_GOLD_FORGE; }, 16,
       "wo/forge_iron with RL_GOLD_FORGE is not a station of the plans"},
      {"a trader who is a mob", "b0_4_iron_silver_3", [](GamePlan& p) { FeatureAt(p, 16, 4).mobType = 8; }, 16,
       "a PFT_NPC sets a field its kind does not set"},
      {"a gear tag", "b5_3_gold_iron_0", [](GamePlan& p) { SituationAt(p, 3).tags.push_back(Tag::general(1024)); },
       3, "the tag \"General GTT_IRON_GEAR\" is not one the plans use"},
      {"a link without its reverse", "b0_5_iron_silver_3",
       [](GamePlan& p) {
         p.graph.vertices[43].out.erase(0);
         p.graph.vertices[0].in.erase(43);
         --p.graph.edgeCount;
       },
       0, "the graph's edge 0->43 has no reverse"},
      {"a cycle in a layout of trees", "b0_5_iron_silver_2",
       [](GamePlan& p) {
         p.graph.addEdge(23, 30);
         p.graph.addEdge(30, 23);
       },
       -1, "the graph has 47 links, not a tree's 46"},
      {"a link across regions without a door pair", "b5_4_gold_iron_5",
       [](GamePlan& p) {
         for (const auto& [a, b] : {std::pair{0, 26}, std::pair{26, 0}}) {
           p.graph.vertices[a].out.erase(b);
           p.graph.vertices[b].in.erase(a);
         }
         p.graph.addEdge(0, 25);
         p.graph.addEdge(25, 0);
         p.graph.edgeCount = 102;
       },
       0, "the link 0-25 joins two regions without a door pair"},
      // The layouts written as rows.
      {"a signpost leading to a door", "b0_3_gold_iron_5",
       [](GamePlan& p) {
         FeatureAt(p, 20, 0).door.position = RegionPosition::TunnelCenter;
         FeatureAt(p, 20, 0).door.wo = GetResourceID("wo/door_internal");
       },
       45, "door 0 of region 20 at RP_SIGN_LEFT leads to door 0 of region 10 at RP_TUNNEL_CENTER"},
      {"eight tags", "b5_2_bone_iron_5", [](GamePlan& p) { SituationAt(p, 3).tags.push_back(Tag::general(96)); },
       3, "8 tags, not 3 to 7"},
      {"a second door beside a region feature", "b5_2_bone_iron_5", [](GamePlan& p) { FeatureAt(p, 2, 4).index = 0; },
       1, "group 0 of region 1 has 2 doors beside its feature"},
      {"a crafter opening a group out of turn", "b0_1_gold_iron_5",
       [](GamePlan& p) { FeatureAt(p, 16, 9).index = 3; }, 16, "a PFT_NPC of group 3 where group 2 or 1 comes"},
      {"a home keeping the group before it", "b0_2_gold_iron_4",
       [](GamePlan& p) {
         for (int f = 6; f <= 8; ++f) FeatureAt(p, 14, f).index = 1;
       },
       14, "a PFT_HOME of group 1 where group 2 comes"},
      {"a forest's surface linked to its seam", "b0_2_gold_iron_4",
       [](GamePlan& p) {
         p.graph.vertices[2].out.erase(3), p.graph.vertices[3].in.erase(2);
         p.graph.vertices[3].out.erase(2), p.graph.vertices[2].in.erase(3);
         p.graph.addEdge(1, 3);
         p.graph.addEdge(3, 1);
         p.graph.edgeCount = 74;
       },
       1, "the link 1-3 inside a region is not one its kind has"},
      {"a link to a vertex that is no situation", "b0_2_gold_iron_4",
       [](GamePlan& p) {
         p.graph.addEdge(-1, 1);
         p.graph.addEdge(1, -1);
       },
       -1, "the graph's vertices are not the situations 0 to"},
  };
  for (const Case& c : cases) {
    GamePlan plan = LibraryPlan(c.plan);
    c.breakIt(plan);
    const std::vector<PlanProblem> problems = ValidatePlan(plan);
    bool found = false;
    std::string all;
    for (const PlanProblem& problem : problems) {
      all += "\n  " + problem.text();
      if (problem.plan == c.plan && problem.situation == c.situation &&
          problem.what.find(c.report) != std::string::npos) {
        found = true;
        const std::string where = c.situation >= 0 ? ", situation " + std::to_string(c.situation) : std::string();
        EXPECT_EQ(problem.text(), std::string(c.plan) + where + ": " + problem.what);
      }
    }
    EXPECT_TRUE(found) << c.what << ": no \"" << c.report << "\" at situation " << c.situation << " in" << all;
  }
}

TEST(PlanValidator, ReportsAVariantThatMovedWhatItsLayoutShares) {
  std::vector<GamePlan> variants = {LibraryPlan("b0_6_iron_silver_3"), LibraryPlan("b0_6_iron_silver_2")};
  ASSERT_TRUE(ValidateLayoutVariants(variants).empty());
  FeatureAt(variants[1], 11, 0).feature.hiveBlock = 266;  // the first hive's entrance
  std::next(variants[1].regions.begin(), 5)->type = RegionType::SubRuins;
  const std::vector<PlanProblem> problems = ValidateLayoutVariants(variants);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].text(), "b0_6_iron_silver_2: the regions differ from b0_6_iron_silver_3's");
  EXPECT_EQ(problems[1].text(),
            "b0_6_iron_silver_2, situation 11: doors, region features, seams, obstructions or moonstones differ "
            "from b0_6_iron_silver_3's");
}

}  // namespace
}  // namespace tq::test
