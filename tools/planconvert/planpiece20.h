#pragma once
// Layouts whose features read "PFT_DOOR to region 7 door 0, "wo/...", RP_..."
// (a situation table holding the first variant's features, a table of tag
// lists, and a variants table giving each variant's features after the
// shared ones).

#include <string>
#include <vector>

#include "tq/game/gameplan.h"

namespace tq::planconvert {

bool HoldsPlanPiece20(const std::string& path);
bool ReadPlanPiece20(const std::string& path, std::vector<GamePlan>& plans, std::string& error);

}  // namespace tq::planconvert
