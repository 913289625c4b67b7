#pragma once
// Layouts whose features read "PFT_DOOR to region 7 door 0, "wo/...", RP_..."
// (a situation table holding the first variant's features, a table of tag
// lists, and a variants table giving each variant's features after the
// shared ones).

#include <string>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

bool HoldsPlanPhrases(const std::string& path);
bool ReadPlanPhrases(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
