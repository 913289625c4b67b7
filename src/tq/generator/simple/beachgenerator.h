#pragma once
// The beach region: a flat band of sand filling the lower half of the grid,
// open sky above. Nothing random, no plan, no doors.

#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class BeachGenerator : public WorldGeneratorImpl {
 public:
  BeachGenerator(WorldGenerator* worldGenerator, Random* random);
  ~BeachGenerator() override;

  void generate() override;

  Array2D<TerrainCell> mTerrain;
};

}  // namespace tq
