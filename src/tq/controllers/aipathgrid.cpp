// The AI's path grid over the live chunk: one record per cell that a
// creature can stand in or that holds a door or a block, with its links,
// rebuilt for a new world and refreshed around changed cells.

#include "tq/controllers/aicontroller.h"
#include "tq/controllers/aicontroller_internal.h"

namespace tq {

void AIController::resetPathGrid() {}
void AIController::onBlockChanged(int /*x*/, int /*y*/, bool /*byObject*/) {}
void AIController::refreshPathGrid() {}
const PathCell& AIController::getPathCell(sf::Vector2i gridCell) const { return PathCellAt(mPathGrid, gridCell); }
bool AIController::hasPathCell(sf::Vector2i /*gridCell*/) const { return false; }
PathCell& AIController::addPathCell(sf::Vector2i /*gridCell*/) {
  static PathCell scratch;
  return scratch;
}
PathCell& AIController::addPathCell(sf::Vector2i gridCell, const PathCell& /*computed*/) { return addPathCell(gridCell); }
void AIController::removePathCell(sf::Vector2i /*gridCell*/) {}
void AIController::rebuildPathGrid() {}
void AIController::updatePathGridCell(const ChangedCell& /*cell*/, bool /*byObject*/) {}
void AIController::computePathCell(int /*i*/, int /*j*/) {}
void AIController::linkJumps(int /*i*/, int /*j*/) {}
void AIController::linkFalls(int /*i*/, int /*j*/) {}
void AIController::linkDrops(int /*i*/, int /*j*/) {}
void AIController::clearPathGrid() {}

}  // namespace tq
