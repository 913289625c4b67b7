// The planner's passes that are not built yet (see core_systems.cpp): they
// change nothing and draw nothing, so the passes that are built see the plan
// as the chooser gave it.

#include "tq/game/gameplanner.h"

namespace tq {

void GamePlanner::removeOptionalRegions() {}
void GamePlanner::addCastleComplex() {}
void GamePlanner::addForestRuins() {}
void GamePlanner::addPlayerRespite() {}
void GamePlanner::addVolcano() {}
void GamePlanner::addCharacterStartCave() {}
void GamePlanner::chooseStartRegion() {}
void GamePlanner::addAdditionalConnectors() {}
void GamePlanner::copySituationTagsToRegions() {}
void GamePlanner::simplifyRegions() {}
void GamePlanner::addCraftingStations() {}
void GamePlanner::addMerchants() {}
void GamePlanner::mergeOreFeatures() {}
void GamePlanner::addDefaultOres() {}
void GamePlanner::addStoneSlugs() {}
void GamePlanner::addTrees() {}
void GamePlanner::resolveRegionTypes() {}
void GamePlanner::addRegionTemplates() {}
void GamePlanner::mergeRegionOres() {}
void GamePlanner::nameRegions() {}
void GamePlanner::chooseRegionScenery() {}
void GamePlanner::addStoryNPCs() {}
void GamePlanner::addMiscNPCs() {}
void GamePlanner::addMiscStations() {}
void GamePlanner::assignCheckpoints() {}
void GamePlanner::addGiveToPlayerChest() {}
void GamePlanner::addExplorationRewards() {}
void GamePlanner::dropEmptyChests() {}
void GamePlanner::addInfestations() {}
void GamePlanner::assignMobSpawnSets() {}

}  // namespace tq
