#pragma once
// The stone cove: a small cave of layered stone in the middle of the grid,
// shaped by a noise-warped ring and walled in by a frame of rock, with up to
// eight entrances found in its open pockets, an optional flood and ore band,
// floors under its doors and a little dressing (floor plants, hanging
// columns, a bluecap and wall mushrooms per plan cell).
//
// Grids are y-up. The plan grids have one cell per 4 by 4 blocks: plan cell
// (i, j) covers blocks 4i..4i+3 by 4j..4j+3. The plan file keeps the
// terrain, the plan cells (as empty records: their spot lists live only
// during generation) and the plan record.
//
// Every draw during generate comes from the region's Random; the C library's
// generator serves only the spawn requests, asked for after generation.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/generator/cave/cavegenerator.h"
#include "tq/generator/framework/oreblocks.h"
#include "tq/generator/template/regiontemplate.h"
#include "tq/generator/toolkit/fluidflood.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "vek/inlined_vector.h"

namespace tq {

class Archive;

class StoneCoveGenerator : public MobSetGenerator {
 public:
  // The plan file's format and the record versions of its three parts.
  static constexpr std::int32_t kPlanFormat = 1;
  static constexpr std::uint32_t kTerrainVersion = 1;
  static constexpr std::uint32_t kPlanCellVersion = 1;
  static constexpr std::uint32_t kPlanVersion = 3;
  static constexpr int kEntrances = 8;

  struct Plan {
    sf::IntRect coveRect{0, 0, 0, 0};  // y-up, top one above the highest row
    std::array<sf::Vector2i, kEntrances> entrances{};  // version 3 on; (0, 0) none

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  using SpotList = vek::inlined_vector<sf::Vector2<unsigned int>, 16>;

  // The spots of one plan cell, filled by the dressing; never stored.
  struct PlanCell {
    SpotList ceilingSpots;
    SpotList floorSpots;
    SpotList rightWallSpots;
    SpotList leftWallSpots;

    void serialise(Archive& /*archive*/, std::uint32_t /*version*/) {}
  };

  // The cave callback's per-block record.
  struct UserBlock {
    std::int32_t kind = 0;  // 0 untouched, 1 rock, 2 open cave
  };

  StoneCoveGenerator(WorldGenerator* worldGenerator, Random* random);
  ~StoneCoveGenerator() override;

  void generate() override;
  void printWorld() override;
  // Drops the user blocks; the plan grids stay for the saved plan.
  void freePlan() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  // Only plan format 1 is read; another leaves the plan as it is. A damaged
  // plan, or one whose cove lies outside the world, leaves an empty plan.
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;

  // ---- The cove (stonecovegenerator_cove.cpp) ----

  void buildCove();
  void caveCallback(const CaveSample& sample, const double& maxShapeY, CaveCell& cell, UserBlock& user);
  // The steps of buildCove after the caves are carved.
  void buildFrame(int halfWidth);
  void findEntrances(std::vector<BlockCluster> caves);
  void floodCove();
  void layDoorFloors();

  // ---- The dressing (stonecovegenerator_dressing.cpp) ----

  void dressCove();
  void placeFloorPlants(int i, int j);
  void growCeilingBlocks(int i, int j);
  void placeBluecap(int cx, int cy);

  // ---- Members ----

  Array2D<TerrainCell> mTerrain;
  Array2D<PlanCell> mPlanCells;
  Plan mPlan;
  Array2D<UserBlock> mUserBlocks;
  bool mHasOre = false;
  OreSpec mOre;
  double mScale = 0.0;
  double mSize = 0.0;

  // The ring the callback measures the cove against (set by buildCove).
  DistanceField mRing;
};

}  // namespace tq
