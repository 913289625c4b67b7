#pragma once
// The volcano region: outer ground falling on both sides into a basin that
// holds a lava lake round a small central island, over a rock body carved
// into caves; basalt columns on the basin rim, magma under the lava, warp
// clumps, ember plants and crystals in the caves.
//
// Grids are y-up. The plan grids (terrain and plan cells) have one cell per
// 4 by 4 blocks: plan cell (i, j) covers blocks 4i..4i+3 by 4j..4j+3. The
// plan file keeps the terrain, the plan cells and the plan record; after a
// reload the spawn requests answer from the plan cells.
//
// Every draw during generate comes from the region's Random; the C library's
// generator serves only the spawn requests, asked for after generation.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/generator/cave/cavegenerator.h"
#include "tq/generator/framework/oreblocks.h"
#include "tq/generator/framework/spawnrequests.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class VolcanoGenerator : public WorldGeneratorImpl {
 public:
  // The plan file's format and the record versions of its three parts.
  static constexpr std::int32_t kPlanFormat = 1;
  static constexpr std::uint32_t kTerrainVersion = 1;
  static constexpr std::uint32_t kPlanCellVersion = 1;
  static constexpr std::uint32_t kPlanVersion = 2;

  // Terrain slope marks (TerrainCell::value) on the top cell of a slope.
  static constexpr std::int32_t kRightSlope = 1;
  static constexpr std::int32_t kLeftSlope = 2;

  // Mob-spawn zones of the plan cells.
  static constexpr std::int32_t kNoZone = 0;
  static constexpr std::int32_t kSurfaceZone = 1;
  static constexpr std::int32_t kDeepZone = 2;

  // User block kinds, as the carving callback classes the rock.
  static constexpr std::int32_t kOpen = 0;
  static constexpr std::int32_t kRimRock = 1;
  static constexpr std::int32_t kRimRockLow = 2;
  static constexpr std::int32_t kMiddleRock = 3;
  static constexpr std::int32_t kDeepRock = 4;

  struct PlanCell {
    std::int32_t zone = kNoZone;
    bool nearEdge = false;  // a surface cell in an edge strip of the region
    bool surface = false;   // the first open plan cell above the ground

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const PlanCell&, const PlanCell&) = default;
  };

  struct Plan {
    std::int32_t lavaBase = 0;     // base of the lava and of column heights
    std::int32_t groundLevel = 0;  // outer ground height in blocks
    std::int32_t reserved0[2] = {0, 0};  // never used; kept in the file
    std::int32_t reserved1[2] = {0, 0};
    std::int32_t reserved2[2] = {0, 0};
    std::int32_t basinLevel = 0;  // basin floor height in blocks (version 2 on)

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  // The cave builder's per-block record.
  struct UserBlock {
    std::int32_t kind = kOpen;
  };

  // One piece of the terrain profile, in plan columns and cells.
  struct ProfilePiece {
    enum Kind { Flat, Rising, Falling };
    int x = 0;
    int width = 0;
    int height = 0;
    Kind kind = Flat;
    int rise = 0;
    int drop = 0;
    friend bool operator==(const ProfilePiece&, const ProfilePiece&) = default;
  };

  VolcanoGenerator(WorldGenerator* worldGenerator, Random* random);
  ~VolcanoGenerator() override;

  void generate() override;
  void printWorld() override {}
  // Drops the user blocks; the plan grids stay for the spawn requests.
  void freePlan() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  MobSpawnRequestList getMobSpawnRequests(int chunkX, int chunkY, int subX, int subY) override;
  // Only plan format 1 is read; another leaves the members as they are.
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;
  // Events change nothing here.
  void onEvent(EventType /*kind*/, const void* /*record*/) override {}

  // ---- Frame ----

  // The region's ore features as (kind, richness), poorest first; equals
  // keep their feature order.
  void collectOreSpecs();
  // Warns of doors at positions the volcano does not place.
  void checkDoors();
  // The cell above the first full block of column x from the top, or
  // (x, fallback).
  sf::Vector2i surfaceAt(int x, int fallback) const;

  // ---- Planning, in the order plan runs them ----

  void plan();
  // The pieces of the profile over the plan grid's width and height.
  std::vector<ProfilePiece> profilePieces() const;
  void planTerrain();
  void carveCaves();
  void caveCallback(const CaveSample& sample, const double& topY, CaveCell& cell, UserBlock& user);
  // The depths below the surface where deep rock starts and is complete,
  // by corner column.
  struct RockDepths {
    double deepStart = 0.0;
    double deepEnd = 0.0;
  };
  RockDepths rockDepthsAt(double x) const;
  void markZones();
  void growBasaltColumns();
  // The column candidates round the basin, in drawn order, none on the
  // island; then thinned so that no two stand closer than 4.
  std::vector<int> basaltCandidates();
  static std::vector<int> ThinCandidates(std::vector<int> candidates);
  // The highest non-empty row of each column (0 for none).
  std::vector<int> columnTops() const;
  // The columns round candidate x whose tops lie within 6 of its own.
  void growColumnsAround(int x, const std::vector<int>& tops);
  // A column of the length on the (unsloped) top block of column c.
  void growBasaltColumn(int c, int top, int length);
  bool onIsland(int x) const { return x >= mIslandLeft && x <= mIslandRight; }
  void placeWarpClumps();
  void placeCaveGrowth();
  void floodLava();
  void meltUnderLava();
  void applyBlockPasses();
  void addVolcanoCheckpoint();

  // ---- Cave growth ----

  enum class GrowthKind { Bw, Midas, Potakin, Warp };
  struct PlantGroup {
    GrowthKind kind = GrowthKind::Bw;
    std::vector<sf::Vector2i> cells;
  };
  void growFloorPlants(const std::vector<sf::Vector2i>& floors);
  void growCeilingWarp(const std::vector<sf::Vector2i>& ceilings);
  // A plant of the species at the cell: nothing (and no draw) without plants.
  void placePlantOfSpecies(const char* species, int x, int y);
  void placeCrystals();
  // How many crystals it placed, at most count.
  int placeCrystalCluster(int x, int y, int radius, int count);

  // The area survey of the spawn requests (tests stand in a survey of
  // their own).
  virtual FluidCellsByKind surveyArea(int chunkX, int chunkY, int subX, int subY);
  // The requests of one mob-spawn set (tests stand in sets of their own).
  virtual MobSpawnRequestList requestsOfSet(int set);

  // The plan cell at (i, j), or a default cell outside the grid.
  const PlanCell& planCellAt(int i, int j) const;

  // ---- Members ----

  Array2D<TerrainCell> mTerrain;
  Array2D<PlanCell> mPlanGrid;
  Plan mPlan;
  Caves<UserBlock> mCaves;
  Array2D<UserBlock> mUserBlocks;
  std::vector<OreSpec> mOreSpecs;
  int mIslandLeft = 0;
  int mIslandRight = 0;
  int mLeftSlopeStart = 0;
  int mRightSlopeEnd = 0;
  int mBasinLeft = 0;
  int mBasinRight = 0;
  int mLavaHeight = 0;
  // Filled while the rock is carved only.
  std::vector<RockDepths> mRockDepths;
};

}  // namespace tq
