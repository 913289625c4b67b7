// The planner's passes that are not built yet (see core_systems.cpp): they
// change nothing and draw nothing, so the passes that are built see the plan
// as the chooser gave it.

#include "tq/game/gameplanner.h"

namespace tq {

void GamePlanner::addGiveToPlayerChest() {}
void GamePlanner::addExplorationRewards() {}
void GamePlanner::dropEmptyChests() {}

}  // namespace tq
