#pragma once
// The empty region: a flat band of soil with a short graystone floor in the
// middle, for building freely. Only the positions asked of it draw numbers.

#include <cstdint>
#include <iosfwd>

#include "tq/generator/framework/planfile.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class EmptyGenerator : public WorldGeneratorImpl {
 public:
  struct Plan {
    std::int32_t surfaceY = 0;
    std::int32_t variant = 0;
    std::int32_t reserved = 0;  // stored from version 2 on

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  using PlanCell = GridPlanCell;

  struct UserBlock {};

  EmptyGenerator(WorldGenerator* worldGenerator, Random* random, int variant);
  ~EmptyGenerator() override;

  void generate() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;

  Array2D<TerrainCell> mTerrain;
  Array2D<PlanCell> mPlanCells;
  Plan mPlan;
  Array2D<UserBlock> mUserBlocks;
};

}  // namespace tq
