// The merge of a layout's door and region-feature tables into each
// situation's list, on small hand-made tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planmerged.h"
#include "planreading.h"

namespace tq::test {
namespace {

using planconvert::DoorRow;
using planconvert::RegionFeatureRow;

// Region 0: situations 0 (lower) and 1 (upper); region 1: situation 2.
std::vector<Situation> PlanMergeSituations() {
  std::vector<Situation> situations;
  for (int region : {0, 0, 1}) {
    Situation s(ST_STANDARD);
    s.index = static_cast<int>(situations.size());
    s.regionIndex = region;
    situations.push_back(s);
  }
  return situations;
}

DoorRow PlanMergeDoor(int situation, int number, int group) {
  DoorRow row;
  row.situation = situation;
  row.number = number;
  row.door = PlanFeature(PlanFeatureType::Door);
  row.door.door.position = group >= 0 ? RegionPosition::NearFeatureDoor : RegionPosition::Entrance;
  row.door.index = group;
  return row;
}

RegionFeatureRow PlanMergeFeature(int situation, int group) {
  RegionFeatureRow row;
  row.situation = situation;
  row.feature = PlanFeature(PlanFeatureType::RegionFeature);
  row.feature.index = group;
  return row;
}

std::vector<std::string> PlanMergeOrder(const std::vector<PlanFeature>& features) {
  std::vector<std::string> order;
  for (const PlanFeature& f : features) {
    order.push_back((f.type == PlanFeatureType::Door ? "D" : "R") + std::to_string(f.index));
  }
  return order;
}

TEST(PlanMerge, DoorOfAnEarlierFeatureComesFirstAndGroupsKeepTableOrder) {
  // Situation 0 lists groups 5 then 0 (out of number order); the door of
  // group 5 stands upstairs in situation 1, before that situation's feature.
  const std::vector<RegionFeatureRow> features = {PlanMergeFeature(0, 5), PlanMergeFeature(0, 0),
                                                  PlanMergeFeature(1, 1)};
  const std::vector<DoorRow> doors = {PlanMergeDoor(0, 0, 0), PlanMergeDoor(1, 1, 5), PlanMergeDoor(1, 2, 1),
                                      PlanMergeDoor(2, 0, -1)};
  const auto merged = planconvert::MergeDoors("p", PlanMergeSituations(), doors, features);
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(PlanMergeOrder(merged[0]), (std::vector<std::string>{"R5", "R0", "D0"}));
  EXPECT_EQ(PlanMergeOrder(merged[1]), (std::vector<std::string>{"D5", "R1", "D1"}));
  EXPECT_EQ(PlanMergeOrder(merged[2]), (std::vector<std::string>{"D-1"}));
}

TEST(PlanMerge, RefusesWhatTheTablesCannotMean) {
  const std::vector<RegionFeatureRow> features = {PlanMergeFeature(0, 0), PlanMergeFeature(1, 1)};
  struct Case {
    const char* what;
    std::vector<DoorRow> doors;
    const char* says;
  };
  const Case cases[] = {
      // Upstairs the door of group 0 comes first, so it is door 0, not 1.
      {"a written number the merge does not give", {PlanMergeDoor(1, 1, 0)},
       "p: situation 1, door 1: the merged order numbers this door 0"},
      {"a door before its region feature", {PlanMergeDoor(0, 0, 1)}, "the door stands before its region feature"},
      {"a group no feature has", {PlanMergeDoor(0, 0, 7)}, "no region feature of group 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      planconvert::MergeDoors("p", PlanMergeSituations(), c.doors, features);
      ADD_FAILURE() << "merged";
    } catch (const planconvert::ReadError& error) {
      EXPECT_NE(error.why.find(c.says), std::string::npos) << error.why;
    }
  }
}

}  // namespace
}  // namespace tq::test
