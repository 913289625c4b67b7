// Forest passes not built yet: surface structures, trees, plant binders and
// the remaining feature passes. Each does nothing, so the forest shapes,
// dresses and plants its caves and builds its ruin rooms but nothing on its
// surface; the front does not make forests until these exist.

#include "tq/generator/forest/forestgenerator.h"

namespace tq {

void ForestGenerator::growCoveBuds() {}
void ForestGenerator::digTunnelShafts() {}
void ForestGenerator::softenCoveColumns() {}
void ForestGenerator::digCaveChimneys() {}
void ForestGenerator::placeSmallStoneHouses() {}
void ForestGenerator::placeBoneChunks() {}
void ForestGenerator::placeMountainRocks() {}
void ForestGenerator::placeSurfaceStructures() {}
int ForestGenerator::plantTrees() { return 0; }
void ForestGenerator::placeSprings() {}
void ForestGenerator::placeShaftBridges(const std::vector<CaveRecord>& /*deepCaves*/) {}
void ForestGenerator::placeShaftLedges(const std::vector<CaveRecord>& /*deepCaves*/) {}
void ForestGenerator::placeRockPatches() {}

}  // namespace tq
