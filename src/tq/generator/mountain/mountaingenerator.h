#pragma once
// The mountain: a body of rock standing on open ground in the middle of the
// grid, its outline a row of tiers from five Gaussian ridges, with a network
// of rooms and passages inside it (a dungeon laid over the outline), two ore
// zones split at a wavy height, snow and ice in its upper rooms, rocks and
// trees beside it and a castle entrance on its summit.
//
// Grids are y-up. The plan grids have one cell per 4 by 4 blocks. The plan
// file keeps the terrain (never written), the plan cells and the plan record.
//
// Every draw during generate comes from the region's Random; the C library's
// generator serves only the spawn requests, asked for after generation.

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <array>
#include <cstdint>
#include <iosfwd>
#include <utility>
#include <vector>

#include "tq/generator/framework/oreblocks.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/generator/toolkit/dungeonlayout.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

class Archive;

class MountainGenerator : public WorldGeneratorImpl {
 public:
  static constexpr std::int32_t kPlanFormat = 1;
  static constexpr std::uint32_t kTerrainVersion = 1;
  static constexpr std::uint32_t kPlanCellVersion = 2;
  static constexpr std::uint32_t kPlanVersion = 2;
  // The shape pass gives up after this many layouts.
  static constexpr int kLayoutAttempts = 1024;

  struct Plan {
    std::int32_t baseRow = 0;  // the column scans' fallback row; never set
    double peakHeight = 0.0;
    double splitHeight = 0.0;
    double width = 0.0;

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  struct PlanCell {
    bool reservedFlag = false;  // never set; stored as false
    std::int32_t kind = 0;      // 0 to 4: what the blocks became; picks the mob set
    bool inOutline = false;     // inside the tiers' outline

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const PlanCell&, const PlanCell&) = default;
  };

  struct UserBlock {
    bool upper = false;  // at or above the wavy split height
    bool body = false;   // rock of the mountain: in the mask, not an open passage
  };

  // One tier, in plan cells of 4 blocks.
  struct Segment {
    int x = 0;
    int width = 0;
    int height = 0;
    int ridgeX = 0;
    int ridgeHeight = 0;
    friend bool operator==(const Segment&, const Segment&) = default;
  };

  struct MountainLayout {
    bool ok = false;
    int width = 0;
    int height = 0;
    Dungeon dungeon;
    int groundLevel = 32;
    std::vector<Segment> segments;
  };

  struct RoomState {
    std::uint32_t type = 0;  // 0 none; 1 gold .. 9 cave
    int roomIndex = 0;
    int featureIndex = 0;
    bool marked = false;
    bool raisedA = false;
    bool raisedB = false;
    int raisedRowA = 0;
    int raisedRowB = 0;
    bool upperRoom = false;
    double heightFraction = 0.0;
  };

  struct Ledge {
    int x = 0;
    int y = 0;
    bool openLeft = false;
  };

  // The tier mask of one layout attempt: 0 outside, 1 shell, 2 inside.
  struct TierMask {
    Array2D<int> cells;
    std::vector<Segment> segments;
  };

  MountainGenerator(WorldGenerator* worldGenerator, Random* random);
  ~MountainGenerator() override;

  void generate() override;
  void printWorld() override;
  void freePlan() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  MobSpawnRequestList getMobSpawnRequests(int chunkX, int chunkY, int subX, int subY) override;
  MobSpawnRequestList getFeatureSpawnRequests(const SerialisedFeature& feature, const sf::IntRect& area) override;
  // Only plan format 1 is read; another leaves the plan as it is.
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;

  // The requests of one mob set (a seam for tests).
  virtual MobSpawnRequestList requestsOfSet(int set);
  // One dungeon of the shape pass (a seam for tests).
  virtual Dungeon layDungeon(const DungeonSpec& spec, Random& random);

  // ---- The frame (mountaingenerator.cpp) ----

  // The ore features by zone and the door check.
  void readOreFeatures();
  void checkDoors();
  void balanceOres();
  // The first solid cell scanning down column x: the cell above it.
  sf::Vector2<int> columnScan(int x);

  // ---- The shape pass (mountaingenerator_shape.cpp) ----

  MountainLayout generateMountainLayout();
  // Roughness and fill values of the dungeon from the ore requests.
  std::pair<double, double> layoutValuesFromOres();
  std::vector<Segment> planSegments(int maxHeight, int planWidth, Random& random);
  TierMask buildTierMask(int planWidth, int planHeight, int maxHeight, Random& random);
  // The dungeon's mask of one attempt from the tier mask: fine cells and
  // the slopes along the outline.
  void buildFineMask(const TierMask& tiers, Array2D<DungeonMask>& mask);
  double splitHeightAt(int x, int y) const;
  // The layouts of the last shape pass (for the benchmark).
  int mLayoutAttempts = 0;

  // ---- Planning (mountaingenerator_planning.cpp) ----

  void buildMountain();
  // The plan's peak, width and split from the tiers and the dungeon.
  void planHeights();
  void fillBlocks();
  void findSpawnPosition();
  // After the flood: a signpost door the water reached stands on a mound of
  // its ground raised to the water's top, with dry room round it to arrive
  // in and use it.
  void keepSignpostsDry();
  void carveCracks();
  void coatTierSides();
  std::array<int, 8> placeLedgeOres(const std::vector<std::pair<int, int>>& ores, RegionPosition position);
  int placeOreCluster(int x, int y, int oreType, int count);
  Block bandBlockAt(int x, int y);
  Block oreOrStoneAt(int x, int y);
  Block caveWallAt(int x, int y);
  Block backgroundAt(int x, int y) const;

  // ---- Rooms and rocks (mountaingenerator_rooms.cpp) ----

  void placeRocks();
  void placeRooms();
  void placeMineSupports();
  void buildEntranceRamp();
  void placeHallBeams();
  void placeBalconies();
  bool isRoomPositionValid(int x, int y, int featureIndex);
  std::pair<bool, WorldObjectInfo> placeSnowmanOrStonePile(Array2D<BlockData>& grid, Random& random, int x, int y);
  std::pair<bool, WorldObjectInfo> placeBigStone(Array2D<BlockData>& grid, Random& random, int x, int y);
  bool placeBeamCell(int x, int y);

  // ---- Room dressing, snow and ice (mountaingenerator_dressing.cpp) ----

  void dressRooms();
  void hangCeilingRocks();
  std::vector<sf::Vector2<int>> addRoomSnow();
  void growIce(const std::vector<sf::Vector2<int>>& cells);
  void dressOpenings();
  void addSnowAndIcicles();
  int snowKindAt(int x, int y);
  bool isOpenCell(int x, int y) const;
  bool isSolidCell(int x, int y) const;
  std::pair<bool, WorldObjectInfo> placeStone(Array2D<BlockData>& grid, Random& random, int x, int y);
  void driftSnowFromOpening(Array2D<BlockData>& grid, int cx, int cy, bool opensRight, Random& random);
  void buildRampRight(int from, int to, int startRow, int limitRow);
  void buildRampLeft(int from, int to, int startRow, int limitRow);
  void placeCornerBraces(const DungeonRoom& room, bool upper);
  void placeRoomTorches(const DungeonRoom& room, bool right, bool left);
  void furnishShop(const DungeonRoom& room);
  bool placeShaftBlock(int x, int y);
  bool placeVineSegment(int x, int y, bool tip, bool force);
  // Ice, snow or ice over three cells at an empty cell, by snowKindAt.
  void laySnowKind(Array2D<BlockData>& grid, int x, int y, Random& random);

  // ---- Trees, castle entrance, plants and walls (mountaingenerator_summit.cpp) ----

  void plantSideTrees();
  void plantMesaFlowers();
  void buildCastleEntrance();
  void varyRockWalls();
  void addWallMossAndCrystals();
  std::pair<bool, WorldObjectInfo> mesaFlowerAt(Array2D<BlockData>& grid, Random& random, int x, int y);

  // ---- Members ----

  Array2D<TerrainCell> mTerrain;
  Array2D<PlanCell> mPlanCells;
  Plan mPlan;
  MountainLayout mMountain;
  double mPeakHeight = 0.0;
  double mSplitHeight = 0.0;
  std::vector<RoomState> mRoomStates;
  Array2D<UserBlock> mUserBlocks;
  std::vector<OreSpec> mLowerOres;
  std::vector<OreSpec> mUpperOres;
  std::vector<Ledge> mLedges;
};

// The printed label of a room purpose ("gold" .. "cave"); empty for others.
const char* MountainRoomLabel(std::uint32_t type);

}  // namespace tq
