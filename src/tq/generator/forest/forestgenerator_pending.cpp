// Forest passes not built yet: the cave callback, the cave dressing and
// hive boulders, tombstones, ledges and husks, surface
// structures, trees, plant binders and the remaining feature passes, and
// the ruin rooms. Each does nothing, so the forest plans its surface, cave
// shapes and entrances but its caves stay unshaped; the front does not make
// forests until these exist.

#include "tq/generator/forest/forestgenerator.h"

namespace tq {

void ForestGenerator::caveCallback(const CaveSample& /*sample*/, const double& /*maxShapeY*/, CaveCell& /*cell*/,
                                   UserBlock& /*user*/) {}
void ForestGenerator::placeHusks() {}
void ForestGenerator::placeHiveBoulders() {}
void ForestGenerator::buildRuinRooms() {}
void ForestGenerator::growCoveBuds() {}
void ForestGenerator::digTunnelShafts() {}
void ForestGenerator::softenCoveColumns() {}
void ForestGenerator::digCaveChimneys() {}
void ForestGenerator::dressCaves() {}
void ForestGenerator::placeSmallStoneHouses() {}
void ForestGenerator::placeBoneChunks() {}
void ForestGenerator::placeMountainRocks() {}
void ForestGenerator::placeSurfaceStructures() {}
int ForestGenerator::plantTrees() { return 0; }
void ForestGenerator::placeCaveFeatures() {}
void ForestGenerator::placeSprings() {}
void ForestGenerator::placeShaftBridges(const std::vector<CaveRecord>& /*deepCaves*/) {}
void ForestGenerator::placeShaftLedges(const std::vector<CaveRecord>& /*deepCaves*/) {}
void ForestGenerator::placeRockPatches() {}

}  // namespace tq
