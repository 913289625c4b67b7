#pragma once
// The hive region: one roughly elliptical cave system in the middle of the
// grid, a comb of small chambers and thin walls in hive material joined by
// rough tunnels, with drips on the floors, strands over narrow gaps, glow
// bulb sockets, plants, hangers and wall decorations. Its size follows the
// region's hive scale.
//
// Grids are y-up. The terrain and plan-cell grids have one cell per 4 by 4
// blocks. The plan file keeps the terrain, the (empty) plan cells and the
// plan record: the hive square, the moonstone and up to eight entrances, so
// that positions answer the same after a reload.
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
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/generator/shapes/glooperfield.h"
#include "tq/generator/toolkit/fluidflood.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class HiveGenerator : public WorldGeneratorImpl {
 public:
  // The plan file's format and the record versions of its three parts.
  static constexpr std::int32_t kPlanFormat = 1;
  static constexpr std::uint32_t kTerrainVersion = 1;
  static constexpr std::uint32_t kPlanCellVersion = 1;
  static constexpr std::uint32_t kPlanVersion = 3;

  static constexpr int kEntranceSlots = 8;

  struct Plan {
    sf::IntRect bounds{0, 0, 0, 0};                      // the hive square, y-up
    sf::Vector2i moonstone{0, 0};                        // version 2 on
    std::array<sf::Vector2i, kEntranceSlots> entrances;  // version 3 on; (0, 0) an empty slot
    std::int32_t radius = 1;                             // version 3 on

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  // Nothing of a plan cell is kept; the grid is stored for the file's shape.
  struct PlanCell {
    void serialise(Archive& /*archive*/, std::uint32_t /*version*/) {}
    friend bool operator==(const PlanCell&, const PlanCell&) = default;
  };

  // Roles of a block (UserBlock::kind).
  static constexpr int kOutside = 0;  // the cave's block is not used
  static constexpr int kSolid = 1;
  static constexpr int kOpen = 2;
  static constexpr int kDrip = 3;        // a drip falls from it onto the floor below
  static constexpr int kStrandSeed = 4;  // an open tunnel cell that seeded a strand

  // The cave generator's per-block record.
  struct UserBlock {
    std::int32_t kind = kOutside;
    double ringDistance = 0.0;  // the ring field, clamped to 0 .. 5 (0 inside)
    double blobDepth = 0.0;     // 0, 0.5, or the depth inside a large blob
    double blobValue = 0.0;     // the large blob field's raw value
  };

  // A cell where a strand may start and the axis it spans.
  struct StrandSeed {
    int x = 0;
    int y = 0;
    sf::Vector2i direction{0, 0};
    friend bool operator==(const StrandSeed&, const StrandSeed&) = default;
  };

  HiveGenerator(WorldGenerator* worldGenerator, Random* random);
  ~HiveGenerator() override;

  void generate() override;
  void printWorld() override;
  // Drops the user blocks; the plan grids stay for the saved plan.
  void freePlan() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  MobSpawnRequestList getMobSpawnRequests(int chunkX, int chunkY, int subX, int subY) override;
  // Only plan format 1 is read; another leaves the plan as it is. A damaged
  // plan, or one whose positions lie outside the world, leaves an empty plan.
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;

  // ---- Building (in generateHive's order) ----

  void generateHive();
  void caveCallback(const CaveSample& sample, const double& maxShapeY, CaveCell& cell, UserBlock& user);
  // Joins the caves of more than 10 cells in a shuffled ring (three or
  // more), collecting the strand seeds the walkers leave.
  void digTunnels(const std::vector<BlockCluster>& caves);
  void digTunnel(sf::Vector2i from, sf::Vector2i to);
  void removeUnsupportedSlopes();
  void removeCrumbs();
  void dropDrips();
  void shapeComb();
  void paintCombWalls();
  void floodPools(const sf::IntRect& caveRect);
  // Fills the entrance slots from the largest caves; throws when fewer than
  // the region's entrance doors were found before the sixth attempt.
  void findEntrances(const std::vector<BlockCluster>& caves);
  void placeDoorSills();
  void addExtraStrandSeeds();
  void growStrands();

  // ---- Decoration ----

  sf::Vector2i placeMoonstone(const Caves<UserBlock>& caves);
  void placeGlowBulbs();
  void decorateWalls(const Caves<UserBlock>& caves);
  void placeFloorPatches(const std::vector<sf::Vector2i>& cells);
  void placeHangers(const std::vector<sf::Vector2i>& cells);
  void placeSpeciesPlant(const std::vector<int>& plants, sf::Vector2i at);

  // Cell tests of the decoration; cells outside the grid read as empty.
  bool isFree(int x, int y) const;
  bool hasFloorBelow(int x, int y) const;
  bool hasCeilingAbove(int x, int y) const;

  // ---- Members ----

  Array2D<TerrainCell> mTerrain;
  Array2D<PlanCell> mPlanCells;
  Plan mPlan;
  Array2D<UserBlock> mUserBlocks;
  Glooper mLargeGlooper;
  Glooper mSmallGlooper;
  int mRadius = 0;

  // Working state of one generation.
  DistanceField mRingField;
  std::vector<StrandSeed> mStrandSeeds;
};

}  // namespace tq
