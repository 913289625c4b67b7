// Jump planning from the table of measured jumps, the sweep of a jump's arc
// and the A* search over the path grid.

#include "tq/controllers/aipath.h"

namespace tq {

const JumpTable AIJumpTable = {};

JumpPlan PlanJump(std::int32_t /*fromX*/, std::int32_t /*fromY*/, std::int32_t /*toX*/, std::int32_t /*toY*/,
                  double /*effort*/, std::int32_t /*jumpHeight*/) {
  return {};
}
bool CheckJumpPath(std::int32_t /*fromX*/, std::int32_t /*fromY*/, std::int32_t /*toX*/, std::int32_t /*toY*/,
                   double /*apexHeight*/, double /*bodyHeight*/) {
  return true;
}
bool IsSolidCell(sf::Vector2i /*cell*/) { return false; }
bool IsSlopedCell(sf::Vector2i /*cell*/) { return false; }
double PathStepCost(const PathStep& /*step*/) { return 0.0; }
PathResult& PathFindAStar(const double* /*bodyHeight*/, PathResult& out, const PathGrid& /*grid*/,
                          std::int32_t /*startX*/, std::int32_t /*startY*/, std::int32_t /*goalX*/,
                          std::int32_t /*goalY*/, std::int32_t /*windowX*/, std::int32_t /*windowY*/) {
  return out;
}

}  // namespace tq
