// The reader of plans whose features are short words, on a small hand-made
// layout: a plan in full and two variants written as change tables.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "planwords.h"
#include "support/temp_folder.h"
#include "tq/common/data/resourceid.h"

namespace tq::test {
namespace {

// Variant 4 changes situation 2 and the tags of 0 and 1 by a range; variant
// 3 takes situation 2's features from variant 4 and keeps the rest.
const char* const kPlanWordsText = R"(# Small plans: Plan layout b9_1

- T1 = Mining DIG 2; General 64; Item key_iron (the first list).
- T2: Mining SMS 1; General 65.

| R | RegionType |
|---|---|
| 0 | RT_GENERIC_START |
| 1 | RT_FOREST_NEW |

Situations of "b9_1_bone_silver_5", in push order:

| S | region | type | features | tags |
|---|---|---|---|---|
| 0 | 0 | ST_STANDARD | door R1.0 at RP_ENTRANCE wo/door_internal; give 1 x item/key_iron | T1 |
| 1 | 1 | ST_FOREST_CAVE | feature 67 block 266 link 0; bones | T1 |
| 2 | 1 | ST_CHILD of S1 | door R0.0 at RP_NEAR_FEATURE_DOOR wo/door_internal link 0 locked key_iron; wo wo/bloomery (32) link 1 | T2 |

Edges, in the builder's order (vertices 0 .. 2):

0-2, 1-2

"b9_1_bone_silver_4" (variant 4) keeps the regions of "b9_1_bone_silver_5":

| S | features | tags |
|---|---|---|
| 0 to 1 | as in variant 5 | T2 |
| 2 | door R0.0 at RP_NEAR_FEATURE_DOOR wo/door_internal link 0 locked key_iron; trees; npc 550 link 1 | Mining ORE 1; General 128 |

"b9_1_bone_silver_3" differs from "b9_1_bone_silver_5" in one situation:

| S | region | type | features | tags |
|---|---|---|---|---|
| 2 | 1 | ST_CHILD of S1 | as in variant 4 | T1 |

| region | doors |
|---|---|
| 0 | 0: S0 to R1.0 |
| 1 | 0: S2 to R0.0 |
)";

bool ReadPlanWordsText(const std::string& text, std::vector<GamePlan>& plans, std::string& error) {
  TempFolder folder;
  WriteFileBytes(folder / "plans.md", text);
  return planconvert::HoldsPlanWords(folder.file("plans.md")) &&
         planconvert::ReadPlanWords(folder.file("plans.md"), plans, error);
}

const Situation& PlanWordsSituation(const GamePlan& plan, int s) { return *std::next(plan.situations.begin(), s); }

std::vector<PlanFeatureType> PlanWordsKinds(const Situation& situation) {
  std::vector<PlanFeatureType> kinds;
  for (const PlanFeature& feature : situation.features) kinds.push_back(feature.type);
  return kinds;
}

TEST(PlanWords, VariantsAreTheFullPlanWithTheirChangeTablesOver) {
  std::vector<GamePlan> plans;
  std::string error;
  ASSERT_TRUE(ReadPlanWordsText(kPlanWordsText, plans, error)) << error;
  ASSERT_EQ(plans.size(), 3u);
  const GamePlan& five = plans[0];
  const GamePlan& four = plans[1];
  const GamePlan& three = plans[2];
  EXPECT_EQ(five.name, "b9_1_bone_silver_5");
  EXPECT_EQ(four.name, "b9_1_bone_silver_4");
  EXPECT_EQ(three.name, "b9_1_bone_silver_3");

  // The full plan's words, field by field where they are easy to mix up.
  const Situation& child = PlanWordsSituation(five, 2);
  EXPECT_EQ(child.type, ST_CHILD);
  EXPECT_EQ(child.parentIndex, 1);
  const PlanFeature& door = child.features.front();
  EXPECT_EQ(door.door.position, RegionPosition::NearFeatureDoor);
  EXPECT_EQ(door.index, 0);
  EXPECT_TRUE(door.door.locked);
  EXPECT_EQ(door.door.key, GetResourceID("item/key_iron"));
  EXPECT_EQ(child.features.back().recipeList, static_cast<RecipeListType>(32));
  EXPECT_EQ(PlanWordsSituation(five, 1).features.front().feature.hiveBlock, 266);
  EXPECT_EQ(PlanWordsSituation(five, 1).features.back(), PlanFeature(PlanFeatureType::Bones));
  ASSERT_EQ(PlanWordsSituation(five, 0).tags.size(), 3u);  // the remark is no tag
  EXPECT_EQ(five.graph.edgeCount, 4);

  // Variant 4: the range keeps the features and takes T2; situation 2 anew.
  for (int s : {0, 1}) {
    EXPECT_EQ(PlanWordsSituation(four, s).features, PlanWordsSituation(five, s).features) << s;
    EXPECT_EQ(PlanWordsSituation(four, s).tags, PlanWordsSituation(five, 2).tags) << s;
  }
  const std::vector<PlanFeatureType> changed = {PlanFeatureType::Door, PlanFeatureType::Trees, PlanFeatureType::Npc};
  EXPECT_EQ(PlanWordsKinds(PlanWordsSituation(four, 2)), changed);
  EXPECT_EQ(PlanWordsSituation(four, 2).tags, (std::vector<Tag>{Tag::mining(6, 1), Tag::general(128)}));

  // Variant 3: situation 2 as in variant 4 with T1, the others as the full plan.
  EXPECT_EQ(PlanWordsKinds(PlanWordsSituation(three, 2)), changed);
  EXPECT_EQ(PlanWordsSituation(three, 2).tags, PlanWordsSituation(five, 0).tags);
  for (int s : {0, 1}) EXPECT_EQ(PlanWordsSituation(three, s), PlanWordsSituation(five, s)) << s;
}

TEST(PlanWords, RefusesWhatTheTablesCannotMean) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    const char* says;
  };
  const Case cases[] = {
      {"a variant row of another type", "| 2 | 1 | ST_CHILD of S1 | as in variant 4 |",
       "| 2 | 1 | ST_FOREST_SEAM | as in variant 4 |", "has another region, type or parent"},
      {"a situation twice", "| 2 | door R0.0 at RP_NEAR_FEATURE_DOOR", "| 1 | door R0.0 at RP_NEAR_FEATURE_DOOR",
       "gives situation 1 twice"},
      {"a variant not read yet", "as in variant 4", "as in variant 7", "no variant 7 before this table"},
      {"a tag list nobody names", "| as in variant 5 | T2 |", "| as in variant 5 | T9 |", "no tag list T9"},
      {"a door list the situations do not give", "| 1 | 0: S2 to R0.0 |", "| 1 | 0: S1 to R0.0 |",
       "region 1 has other doors than the situations give"},
      {"an unknown word", "; bones |", "; bone |", "not a feature: \"bone\""},
      {"the edges miscounted", "(vertices 0 .. 2):", "(3 pairs):", "the edges are not as many as stated"},
  };
  for (const Case& c : cases) {
    std::string text = kPlanWordsText;
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, std::string(c.from).size(), c.to);
    std::vector<GamePlan> plans;
    std::string error;
    EXPECT_FALSE(ReadPlanWordsText(text, plans, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace tq::test
