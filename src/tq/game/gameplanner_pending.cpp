// The planner's passes that are not built yet (see core_systems.cpp): they
// change nothing and draw nothing, so the passes that are built see the plan
// as the chooser gave it.

#include "tq/game/gameplanner.h"

namespace tq {

void GamePlanner::mergeRegionOres() {}
void GamePlanner::nameRegions() {}
void GamePlanner::chooseRegionScenery() {}
void GamePlanner::addStoryNPCs() {}
void GamePlanner::addMiscNPCs() {}
void GamePlanner::addMiscStations() {}
void GamePlanner::assignCheckpoints() {}
void GamePlanner::addInfestations() {}
void GamePlanner::assignMobSpawnSets() {}

}  // namespace tq
