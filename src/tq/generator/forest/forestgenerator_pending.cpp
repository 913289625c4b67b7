// Forest passes not built yet: trees, plant binders and the remaining
// feature passes. Each does nothing, so the forest shapes, dresses and plants
// its caves, builds its ruin rooms and stands its surface structures but
// grows no trees; the front does not make forests until these exist.

#include "tq/generator/forest/forestgenerator.h"

namespace tq {

void ForestGenerator::growCoveBuds() {}
void ForestGenerator::digTunnelShafts() {}
void ForestGenerator::softenCoveColumns() {}
void ForestGenerator::digCaveChimneys() {}
int ForestGenerator::plantTrees() { return 0; }
void ForestGenerator::placeSprings() {}
void ForestGenerator::placeShaftBridges(const std::vector<CaveRecord>& /*deepCaves*/) {}
void ForestGenerator::placeShaftLedges(const std::vector<CaveRecord>& /*deepCaves*/) {}
void ForestGenerator::placeRockPatches() {}

}  // namespace tq
