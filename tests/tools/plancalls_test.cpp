// The reader of layouts whose features are written as calls, on a small
// hand-made layout of two members.

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "plancalls.h"
#include "support/temp_folder.h"
#include "tq/common/data/resourceid.h"

namespace tq::test {
namespace {

// Region 0 (start) and 1 (forest); situation 2 is a child of 1 and differs
// between the members; T2 names other tags in each member.
const char* const kPlanCallsLayout = R"(# Layout b0_90 plans

Members, in plan-table order: "b0_90_bone_silver_5" (variant 5), "b0_90_bone_silver_1" (variant 1).

Regions (2):

| region | type |
|---|---|
| 0 | `RT_GENERIC_START` |
| 1 | `RT_FOREST_NEW` |

Situations (3):

| sit | type | region | parent | features (all members) | tags, variant 5 | tags, variant 1 |
|---|---|---|---|---|---|---|
| 0 | `ST_STANDARD` | 0 |  | PFT_DOOR(door.toRegion 1, door.toRegionDoor 0, door.wo rid("wo/door_internal"), door.position 4) | T1 | T1 |
| 1 | `ST_FOREST_SURFACE` | 1 |  | PFT_REGION_FEATURE(regionGroup 3, feature.type 67, feature.hiveBlock 266); PFT_DOOR(regionGroup 3, door.toRegion 0, door.toRegionDoor 0, door.wo rid("wo/door_internal"), door.position 22) | T1 | T2 |
| 2 | `ST_CHILD` | 1 | 1 | (differ: see below) | T2 | T2 |

Features that differ between members:

| sit | member | features |
|---|---|---|
| 2 | variant 5 | PFT_HOME(regionGroup 0, homeType 2); PFT_WO(regionGroup 0, recipeList 100, wo rid("wo/forge_silver_small")); PFT_MOONSTONE(moonstoneType 2); PFT_MOONSTONE |
| 2 | variant 1 | (none) |

Tag sets of "b0_90_bone_silver_5":

- T1: Mining{miningType 4, miningLevel 2} General{value 64}
- T2: Mining{miningLevel 2}

Tag sets of "b0_90_bone_silver_1":

- T1: General{value 65}
- T2: General{value 128} Mining{miningType 7, miningLevel 1}

Graph: vertices 0 to 2, one per situation; 2 pairs, each added in both directions, in this order:

0-1 1-2
)";

bool PlanCallsRead(const std::string& text, std::vector<GamePlan>& plans, std::string& error) {
  TempFolder folder;
  WriteFileBytes(folder / "layout.md", text);
  return planconvert::ReadPlanCalls(folder.file("layout.md"), plans, error);
}

const Situation& PlanCallsSituation(const GamePlan& plan, int index) {
  return *std::next(plan.situations.begin(), index);
}

TEST(PlanCalls, EachMemberGetsItsOwnFeaturesAndItsOwnTagSets) {
  std::vector<GamePlan> plans;
  std::string error;
  ASSERT_TRUE(PlanCallsRead(kPlanCallsLayout, plans, error)) << error;
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0].name, "b0_90_bone_silver_5");
  EXPECT_EQ(plans[1].name, "b0_90_bone_silver_1");

  for (const GamePlan& plan : plans) {
    SCOPED_TRACE(plan.name);
    ASSERT_EQ(plan.regions.size(), 2u);
    EXPECT_EQ(plan.regions.back().type, RegionType::ForestNew);
    EXPECT_EQ(PlanCallsSituation(plan, 2).parentIndex, 1);
    EXPECT_EQ(PlanCallsSituation(plan, 1).parentIndex, -1);
    // The shared features, field by field, with the defaults kept.
    const std::vector<PlanFeature> shared(PlanCallsSituation(plan, 1).features.begin(),
                                          PlanCallsSituation(plan, 1).features.end());
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0].type, PlanFeatureType::RegionFeature);
    EXPECT_EQ(shared[0].index, 3);
    EXPECT_EQ(shared[0].feature.type, 67);
    EXPECT_EQ(shared[0].feature.hiveBlock, 266);
    EXPECT_EQ(shared[0].feature.block, 214);
    EXPECT_EQ(shared[1].door.toRegion, 0);
    EXPECT_EQ(shared[1].door.toRegionDoor, 0);
    EXPECT_EQ(shared[1].door.wo, GetResourceID("wo/door_internal"));
    EXPECT_EQ(shared[1].door.position, RegionPosition::NearFeatureDoor);
    EXPECT_EQ(shared[1].index, 3);
    EXPECT_EQ(PlanCallsSituation(plan, 0).features.front().index, -1);
    // Every pair in both directions.
    EXPECT_EQ(plan.graph.edgeCount, 4);
    EXPECT_EQ(plan.graph.vertices.at(1).out, (std::set<int>{0, 2}));
  }

  const std::vector<PlanFeature> own(PlanCallsSituation(plans[0], 2).features.begin(),
                                     PlanCallsSituation(plans[0], 2).features.end());
  ASSERT_EQ(own.size(), 4u);
  EXPECT_EQ(own[0].homeStyle, 2);
  EXPECT_EQ(own[1].recipeList, RL_SILVER_FORGE);
  EXPECT_EQ(own[1].wo, GetResourceID("wo/forge_silver_small"));
  EXPECT_EQ(own[2].moonstoneType, MoonstoneType::Mesa);
  EXPECT_EQ(own[3].moonstoneType, MoonstoneType::Pale);
  EXPECT_TRUE(PlanCallsSituation(plans[1], 2).features.empty());

  // T2 of one member is not T2 of the other; a Mining tag without a type is
  // an ORE tag.
  EXPECT_EQ(PlanCallsSituation(plans[0], 2).tags, (std::vector<Tag>{Tag::mining(6, 2)}));
  EXPECT_EQ(PlanCallsSituation(plans[1], 2).tags, (std::vector<Tag>{Tag::general(128), Tag::mining(7, 1)}));
  EXPECT_EQ(PlanCallsSituation(plans[0], 1).tags, (std::vector<Tag>{Tag::mining(4, 2), Tag::general(64)}));
  EXPECT_EQ(PlanCallsSituation(plans[1], 1).tags, (std::vector<Tag>{Tag::general(128), Tag::mining(7, 1)}));
}

TEST(PlanCalls, AFaultyTextIsRefusedWithItsLine) {
  struct Case {
    const char* what;
    std::string from, to;
    std::string error;  // a part of the message
  };
  const Case cases[] = {
      {"a field the plans never set", "feature.hiveBlock 266", "feature.variant 2", ":17: no field feature.variant"},
      {"a door field on a home", "PFT_HOME(regionGroup 0, homeType 2)", "PFT_HOME(regionGroup 0, door.toRegion 2)",
       ":24: PFT_HOME has no field door.toRegion"},
      {"a field twice", "door.toRegionDoor 0, door.wo", "door.toRegionDoor 0, door.toRegionDoor 1, door.wo",
       ":16: door.toRegionDoor twice"},
      {"a differing situation a member lacks", "| 2 | variant 1 | (none) |\n", "",
       ":18: no features of situation 2 for b0_90_bone_silver_1"},
      {"differing features of a shared situation", "| 2 | variant 1 | (none) |", "| 1 | variant 1 | (none) |",
       ":25: situation 1 has its features in the situation table"},
      {"a label the member does not define", "| T1 | T2 |\n| 2", "| T1 | T3 |\n| 2",
       ":17: b0_90_bone_silver_1 has no tag set T3"},
      {"labels out of first-use order", "| T1 | T1 |\n", "| T2 | T2 |\n",
       ":16: b0_90_bone_silver_5: the labels are not T1, T2, ... in order of first use"},
      {"fewer pairs than stated", "0-1 1-2", "0-1", ":39: 1 pairs, 2 stated"},
      {"fewer regions than stated", "Regions (2):", "Regions (3):", ":7: 2 regions, 3 stated"},
      {"a member whose name is another variant", "\"b0_90_bone_silver_1\" (variant 1)",
       "\"b0_90_bone_silver_2\" (variant 1)", ":3: b0_90_bone_silver_2 is not variant 1"},
      {"tags run together", "Mining{miningLevel 2}\n", "Mining{miningLevel 2}General{value 1}\n",
       ":30: not a tag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = kPlanCallsLayout;
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    std::vector<GamePlan> plans;
    std::string error;
    EXPECT_FALSE(PlanCallsRead(text, plans, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tq::test
