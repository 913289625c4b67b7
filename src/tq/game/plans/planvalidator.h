#pragma once
// Checks of the library plans: the rules every plan keeps and on which the
// planner relies (numbering, region and situation kinds, door pairs, groups,
// moonstones, locks and keys, the graph, door positions, the fields each
// kind of feature sets and the values the plans use), and the stricter
// conventions of the layouts that name every field they set (b5_3, b5_4,
// b0_4, b0_5 and b0_6) and of those written as rows (b5_2, b0_1, b0_2 and
// b0_3): a tree for a graph whose links between regions are exactly the
// door pairs, one door pair fewer than regions, two or three forest
// children, and variants of one layout that share everything but their
// ores, trees, mob groups, crafting, traders and tags. The first kind holds
// no bones; the second keeps its regions in the order of their first
// situations with the forest as region 1, three to seven tags a situation,
// signposts paired with signposts of the other side, one door for each
// region feature, homes, stations and crafters grouped in list order apart
// from the region features' groups, and inside a region the links of its
// kind.
//
// The checks report and change nothing; the planner never runs them.

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq {

struct PlanProblem {
  std::string plan;
  int situation = -1;  // where it shows; -1: the plan as a whole
  std::string what;

  // "b0_4_iron_silver_3, situation 12: ..." or "b0_4_iron_silver_3: ...".
  std::string text() const;
};

std::vector<PlanProblem> ValidatePlan(const GamePlan& plan);

// The variants of one layout against the first of them.
std::vector<PlanProblem> ValidateLayoutVariants(const std::vector<GamePlan>& variants);

}  // namespace tq
