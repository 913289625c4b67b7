// The rule by which a layout written one feature a row makes its other
// variants from their tables of changes, on a small hand-made layout.

#include "planfeaturerows.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tq/common/data/resourceid.h"

namespace tq::test {
namespace {

// Situation 0: a door, two silver ores and a coal ore; situation 1: a door,
// a home and two NPCs; situation 2 (a child of 1): nothing.
std::string FeatureRowsLayout(const std::string& changes) {
  return R"(# Plan layout b9_1

The plan of variant 2 has `name` "b9_1_bone_silver_2", 2 regions, 3 situations with 8 features and 4 tags.

| Region | Region type | Attributes |
|---|---|---|
| 0 | `RT_GENERIC_START` | defaults |
| 1 | `RT_GENERIC_CAVE` | defaults |

| List | Tags |
|---|---|
| A | General 64 |
| B | General 64; Mining DIG 1 |

| Situation | Situation type | Region | Tags |
|---|---|---|---|
| 0 | `ST_STANDARD` | 0 | list A |
| 1 | `ST_STANDARD` | 1 | list B |
| 2 | `ST_CHILD`, parent 1 | 1 | General 65 |

Features (# counts from 0 within a situation; situations 2 have none).

| Situation | # | Feature | Settings |
|---|---|---|---|
| 0 | 0 | `PFT_DOOR` | to region 1 door 0, RP_ENTRANCE, "wo/door_internal" |
| 0 | 1 | `PFT_ORE` | OT_SILVER_ORE, rarity 2 (common) |
| 0 | 2 | `PFT_ORE` | OT_SILVER_ORE, rarity 2 (common) |
| 0 | 3 | `PFT_ORE` | OT_COAL, rarity 2 (common) |
| 1 | 0 | `PFT_DOOR` | to region 0 door 0, RP_ENTRANCE, "wo/door_internal" |
| 1 | 1 | `PFT_HOME` | home kind 2; group 0 |
| 1 | 2 | `PFT_NPC` | RL_SILVERSMITH; group 0 |
| 1 | 3 | `PFT_NPC` | RL_BONE_MASTER; group 0 |

Links. The graph's vertex ids are 0 to 2 in order. Its pairs are (0,1), (1,2).

| Variant | Differences from variant 2 |
|---|---|
)" + changes;
}

bool ReadFeatureRowsLayout(const std::string& changes, std::vector<GamePlan>& plans, std::string& error) {
  TempFolder folder;
  WriteFileBytes(folder / "layout.md", FeatureRowsLayout(changes));
  return planconvert::ReadPlanFeatureRows(folder.file("layout.md"), plans, error);
}

const Situation& FeatureRowsSituation(const GamePlan& plan, int situation) {
  return *std::next(plan.situations.begin(), situation);
}

std::vector<PlanFeature> FeatureRowsOf(const GamePlan& plan, int situation) {
  const auto& features = FeatureRowsSituation(plan, situation).features;
  return {features.begin(), features.end()};
}

PlanFeature FeatureRowsOre(int type) {
  PlanFeature ore(PlanFeatureType::Ore);
  ore.oreType = type;
  return ore;
}

PlanFeature FeatureRowsStation(const char* wo, RecipeListType list, int group) {
  PlanFeature station(wo ? PlanFeatureType::Wo : PlanFeatureType::Npc);
  if (wo) station.wo = GetResourceID(wo);
  station.recipeList = list;
  station.index = group;
  return station;
}

TEST(PlanFeatureRows, VariantsAreTheBaseWithTheirChangesApplied) {
  std::vector<GamePlan> plans;
  std::string error;
  ASSERT_TRUE(ReadFeatureRowsLayout(
      "| 3 | `name` \"b9_1_bone_silver_3\"; 10 features and 5 tags |\n"
      "| 3 | situation 0, feature 2: OT_COAL instead of OT_SILVER_ORE (rarity 2 (common) in both) |\n"
      "| 3 | situation 1: two more features # 1 and # 2, each `PFT_WO` \"wo/bloomery\", RL_BLOOMERY; group 0, before "
      "the PFT_HOME home kind 2; group 0, which becomes # 3 |\n"
      "| 3 | situation 1: without # 3 PFT_NPC RL_BONE_MASTER; group 0 |\n"
      "| 3 | situation 2: one more feature, PFT_TREES (all defaults) |\n"
      "| 3 | situation 0: tags list B instead of list A |\n"
      "| 5 | situation 0: one PFT_ORE fewer: features 1 and 2 are PFT_ORE (OT_SILVER_ORE, rarity 2 (common)) and "
      "PFT_ORE (OT_COAL, rarity 2 (common)) |\n"
      "| 5 | situation 1: after the door, two features instead of three: # 1 PFT_NPC RL_BONE_CARVER; group 1 |\n"
      "| 5 | situation 1: # 2 PFT_HOME home kind 2; group 1 |\n"
      "| 5 | tags: list A instead of list B in situation 1, and in situation 2 |\n",
      plans, error))
      << error;
  ASSERT_EQ(plans.size(), 3u);
  const GamePlan& base = plans[0];
  EXPECT_EQ(base.name, "b9_1_bone_silver_2");
  const std::vector<PlanFeature> start = FeatureRowsOf(base, 0);
  const std::vector<PlanFeature> cave = FeatureRowsOf(base, 1);
  ASSERT_EQ(start.size(), 4u);
  ASSERT_EQ(cave.size(), 4u);
  const PlanFeature silver = FeatureRowsOre(4);
  const PlanFeature coal = FeatureRowsOre(3);

  // A word swapped, features added before a base one, one left out, one
  // added without a position after the rest.
  const GamePlan& three = plans[1];
  EXPECT_EQ(three.name, "b9_1_bone_silver_3");
  EXPECT_EQ(FeatureRowsOf(three, 0), (std::vector<PlanFeature>{start[0], silver, coal, coal}));
  const PlanFeature bloomery = FeatureRowsStation("wo/bloomery", RL_BLOOMERY, 0);
  EXPECT_EQ(FeatureRowsOf(three, 1), (std::vector<PlanFeature>{cave[0], bloomery, bloomery, cave[1], cave[2]}));
  EXPECT_EQ(FeatureRowsOf(three, 2), (std::vector<PlanFeature>{PlanFeature(PlanFeatureType::Trees)}));
  EXPECT_EQ(FeatureRowsSituation(three, 0).tags, FeatureRowsSituation(base, 1).tags);

  // A stated length leaves the base features beyond it out, from the end.
  const GamePlan& five = plans[2];
  EXPECT_EQ(five.name, "b9_1_bone_silver_5");
  EXPECT_EQ(FeatureRowsOf(five, 0), (std::vector<PlanFeature>{start[0], silver, coal}));
  PlanFeature home(PlanFeatureType::Home);
  home.homeStyle = 2;
  home.index = 1;
  EXPECT_EQ(FeatureRowsOf(five, 1),
            (std::vector<PlanFeature>{cave[0], FeatureRowsStation(nullptr, RL_BONE_CARVER, 1), home}));
  for (const Situation& situation : five.situations) EXPECT_EQ(situation.tags, FeatureRowsSituation(base, 0).tags);
  EXPECT_EQ(FeatureRowsOf(five, 2), FeatureRowsOf(base, 2));
}

TEST(PlanFeatureRows, AChangeThatDoesNotFitTheBaseStopsTheRead) {
  const struct {
    const char* row;
    const char* why;
  } cases[] = {
      {"| 3 | situation 0: tags list B instead of list B |", "situation 0 has not list B"},
      {"| 3 | situation 1: after the door, two features instead of five: # 1 PFT_NPC RL_BONE_CARVER; group 1 |",
       "has not five features after door"},
      {"| 3 | situation 1: without # 3 PFT_NPC RL_SILVERSMITH; group 0 |", "# 3 is not"},
      {"| 3 | situation 1: one more feature # 9 PFT_TREES |", "# 9 lies beyond the 5 features"},
      {"| 3 | situation 1: two more features after the door: # 1 PFT_TREES |", "the rows add 1, not 2 features"},
      {"| 3 | situation 0, feature 1: OT_COAL instead of OT_IRON_ORE |", "# 1 has no OT_IRON_ORE"},
      {"| 3 | `name` \"b9_1_bone_silver_3\"; 9 features and 4 tags |", "is said to hold 9 where it holds 8"},
      {"| 3 | situation 1: moves # 2 away |", "not a change"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    std::vector<GamePlan> plans;
    std::string error;
    EXPECT_FALSE(ReadFeatureRowsLayout(std::string(c.row) + "\n", plans, error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_NE(error.find("layout.md:"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tq::test
