#pragma once
// The forest region: a rolling surface with trees, waterfalls and small
// structures over soil and rock dug through by shallow and deep caves, with
// hives and the entrances of the region's sub-regions in the caves.
//
// Grids are y-up. The plan grids (terrain and plan cells) have one cell per
// 8 by 8 blocks: plan cell (i, j) covers blocks 8i..8i+7 by 8j..8j+7. The
// plan file keeps the terrain, the saved plan cell fields and the plan
// record; after a reload positions answer from them and the stored grid.
//
// Every draw during generate comes from the region's Random; the C library's
// generator serves only the spawn requests, asked for after generation.

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/random/noise.h"
#include "tq/generator/cave/cavegenerator.h"
#include "tq/generator/cave/cornermemo.h"
#include "tq/generator/framework/oreblocks.h"
#include "tq/generator/framework/spawnrequests.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/generator/shapes/rasterisedshape.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "vek/inlined_vector.h"

namespace tq {

class ForestGenerator : public WorldGeneratorImpl {
 public:
  // The plan file's format and the record versions of its three parts.
  static constexpr std::int32_t kPlanFormat = 1;
  static constexpr std::uint32_t kTerrainVersion = 1;
  static constexpr std::uint32_t kPlanCellVersion = 3;
  static constexpr std::uint32_t kPlanVersion = 2;

  // Plan cell types.
  static constexpr int kPlain = 0;
  static constexpr int kRuinsEntrance = 1;
  static constexpr int kSideRuin = 2;
  static constexpr int kCoveEntrance = 3;
  static constexpr int kHive = 4;
  static constexpr int kHouseSite = 5;
  static constexpr int kFifthEntrance = 6;
  static constexpr int kTunnelEntrance = 32;

  struct Plan {
    std::int32_t surfaceLevel = 0;  // blocks
    sf::Vector2i doorLeft{0, 0};    // version 2 on
    sf::Vector2i doorCenter{0, 0};
    sf::Vector2i doorRight{0, 0};

    void serialise(Archive& archive, std::uint32_t version);
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  using SpotList = vek::inlined_vector<sf::Vector2i, 16>;

  struct PlanCell {
    // Saved.
    std::int32_t type = kPlain;
    bool flatZone = false;
    bool aboveSurface = false;
    bool reservedFlag = false;  // nothing sets it; stored as false
    // Not saved.
    bool waterfall = false;
    // Saved.
    bool hasCave = false;
    std::int32_t caveKind = 0;    // 0 none, 1 shallow, 2 deep
    sf::Vector2i position{0, 0};  // version 2 on; (0, 0) none
    bool mobCave = false;         // version 3 on
    // Not saved.
    std::int32_t openCount = -1;
    std::int32_t clusterIndex = -1;
    std::int32_t clusterSize = 0;
    bool nextToCove = false;
    bool nextToHive = false;
    SpotList ceilingSpots;
    SpotList floorSpots;
    SpotList rightWallSpots;
    SpotList leftWallSpots;

    void serialise(Archive& archive, std::uint32_t version);
  };

  // The cave generator's per-block record.
  struct UserBlock {
    // 0 untouched, 1 and 2 topsoil edge, 3 topsoil interior or hive rim, 4
    // subsoil band, 5 deep rock or hive interior, 6 carved ruin room.
    std::int32_t kind = 0;
    double spanBlend = 0.0;
    std::uint8_t boulderColour[4] = {0, 0, 0, 0};
    bool inShallowZone = false;
    bool nearHive = false;
    bool hiveBoulder = false;
  };

  struct SurfaceSpan {
    double start = 0.0;  // block x
    double end = 0.0;
    int kind = 0;  // 0, 1 or 2
  };

  struct HiveCentre {
    int pointIndex = 0;  // into mHivePoints
    int x = 0;
    int y = 0;
  };

  // A cave shape added by the cave passes: its centre and size in blocks
  // and its outline.
  struct CaveRecord {
    sf::Vector2<double> centre;
    sf::Vector2<double> size;
    PolygonLoop loop;
  };

  // An entry of the shallow and deep cave lists.
  struct CaveCandidate {
    int i = 0;
    int j = 0;
    int clusterIndex = -1;
    int clusterSize = 0;
  };

  // An entrance feature and the plan cell it was given.
  struct PlacedEntrance {
    int feature = 0;
    int i = 0;
    int j = 0;
  };

  ForestGenerator(WorldGenerator* worldGenerator, Random* random);
  ~ForestGenerator() override;

  void generate() override;
  void printWorld() override;
  // Drops the user blocks; the plan grids stay for the saved plan.
  void freePlan() override;
  sf::Vector2<int> getPosition(RegionPosition type, int x, int y, int nearIndex) override;
  MobSpawnRequestList getMobSpawnRequests(int chunkX, int chunkY, int subX, int subY) override;
  // Only plan format 1 is read; another leaves the plan as it is. A damaged
  // plan, or one whose doors lie outside the world, leaves an empty plan.
  void loadPlan(std::istream& in) override;
  void savePlan(std::ostream& out) override;

  // ---- Planning ----

  void generateForest();
  int requiredTreeCount() const;
  // A cave cell of the kind with no feature and no hive, searched from a
  // drawn cell with wrap-around; (-1, -1) when there is none.
  sf::Vector2i findFreeCaveCell(int caveKind);
  // The cell above the first solid block of a drawn column of lo..hi.
  sf::Vector2i findSurfaceBelow(int lo, int hi);

  // The steps of generateForest that are its own, in their order.
  void digShallowPassages(const std::vector<CaveRecord>& shallowCaves);
  void classifyPlanCells();
  void placeEntranceFeatures();
  void writeEntranceAreas();
  void chooseSurfaceDoors();
  void markEntranceDoors();
  void placeTunnelSills();
  void floodPools();
  void placeBonesOrRocks();
  void checkTreeCount(int planted) const;
  void placeSpawnPosition();
  void addNamedCheckpoints();

  // ---- Terrain, caves and dressing (built in their own files) ----

  void planTerrain();
  std::vector<CaveRecord> addShallowCaves(std::vector<RasterisedShape>& shapes);
  std::vector<CaveRecord> addDeepCaves(std::vector<RasterisedShape>& shapes);
  // The surface row of column x for a cave: the first row from the top in
  // a deciding shape of the list, or -1 when a house site comes first.
  int caveSurfaceRow(const std::vector<RasterisedShape>& shapes, int x) const;
  void caveCallback(const CaveSample& sample, const double& maxShapeY, CaveCell& cell, UserBlock& user);
  void placeHusks();
  void placeHiveBoulders();
  void buildRuinRooms();
  void growCoveBuds();
  // The lunar buds' rule for the scatter: a bud on free natural or rock
  // ground, squaring off a sloped block under it.
  std::pair<bool, WorldObjectInfo> placeLunarBud(Array2D<BlockData>& blocks, Random& random, unsigned x, unsigned y);
  // One of the five soil patterns anchored at (x, y), sparing the seam soil
  // and cells that hold objects.
  void stampSoilPatch(int x, int y);
  void digTunnelShafts();
  void softenCoveColumns();
  void digCaveChimneys();
  void dressCaves();
  void placeSmallStoneHouses();
  void placeBoneChunks();
  void placeMountainRocks();
  void placeSurfaceStructures();
  int plantTrees();
  void placeCaveFeatures();
  void placeSprings();
  void placeShaftBridges(const std::vector<CaveRecord>& deepCaves);
  void placeShaftLedges(const std::vector<CaveRecord>& deepCaves);
  void placeRockPatches();
  void hangLamps();

  // ---- plants and structures ----

  // Per plan cell, called by the cave dressing in this order.
  void growCeilingColumns(int px, int py);
  void placeShallowCavePlants(int px, int py);
  void placeDeepCaveGrowth(int px, int py);
  // Walks out from a cave's centre cell; each tries to place count objects.
  void placeGlowWyrms(int cx, int cy, int reach, int count);
  void placeBluecaps(int cx, int cy, int reach, int count);
  void placeCaveCreep(int cx, int cy, int reach, int count);
  int placeCrystals(int cx, int cy, int reach, int count);  // how many were placed
  void moveSurfaceDoors();

  // The area survey of the spawn requests: the fluid cells of the area by
  // kind (tests stand in a survey of their own).
  virtual FluidCellsByKind surveyArea(int chunkX, int chunkY, int subX, int subY);
  // The requests of one mob-spawn set (spawnRequestsFromSpawnSet; tests
  // stand in sets of their own).
  virtual MobSpawnRequestList requestsOfSet(int set);

  // The plan cell at (i, j), or a default cell outside the grid.
  const PlanCell& planCellAt(int i, int j) const;
  bool isSolid(int x, int y) const;

  // ---- surface structures ----

  // The structures placeSurfaceStructures stands on the surface.
  static constexpr int SS_WOODEN_LAMP = 1;
  static constexpr int SS_BLESSING_STATION = 2;
  static constexpr int SS_WOOD_HUT = 6;
  static constexpr int SS_WOOD_TOTEM = 7;
  static constexpr int SS_RUINS = 8;
  static constexpr int SS_WATCH_TOWER = 9;
  static constexpr int SS_BURIED_MACHINE = 10;
  static constexpr int SS_HOBBIT_HOUSE = 11;
  static constexpr int SS_WEREWOLF_SPIRE = 12;

  bool hasTreesFeature() const;
  // Open terrain cells over solid ones, column by column from the bottom.
  std::vector<sf::Vector2i> surfaceCells() const;
  // {L, T, R - L, T - B} with each bound clamped into the block grid.
  sf::IntRect clampedBlockRect(int left, int right, int bottom, int top) const;
  // The structures to place, in order (draws their counts and group).
  std::vector<int> surfaceStructureKinds();

  // ---- caves and ledges ----

  // Cave feature kinds.
  static constexpr int CF_ORNAMENTS = 1;
  static constexpr int CF_TOMBSTONES = 2;
  static constexpr int CF_EGG_NEST = 3;
  static constexpr int CF_WOOD_LEDGE = 4;

  // A placed cave feature: the cave and its piece (-1 for a whole cave),
  // the kind, the dominant cave kind under it and the rect searched.
  struct CaveFeature {
    std::int32_t caveIndex = 0;
    std::int32_t pieceIndex = -1;
    std::int32_t kind = 0;
    std::int32_t caveKind = 0;
    sf::IntRect rect;
  };

  // A cave, or a piece of a large one, that may get one cave feature.
  struct CaveArea {
    sf::IntRect rect;
    std::int32_t size = 0;
    std::int32_t caveIndex = 0;
    std::int32_t pieceIndex = -1;
    std::int32_t caveKind = 0;  // dominant under the rect; smaller on ties
    bool used = false;
    std::int32_t featureIndex = -1;
  };

  // The areas of the caves in mCaves, in cave order: caves of up to 600
  // cells whole, larger ones halved ceil(size / 400) times.
  std::vector<CaveArea> caveAreas() const;

  // One wood ledge of the side (-1 left wall, 0 free, 1 right wall) in the
  // rect with its backdrop; false when no cell fits or the stamp fails.
  bool placeWoodLedge(const sf::IntRect& rect, int side, const ResourceID& templateId);

  // The ore of the specifications at cave corner (x, y), its noise tests
  // remembered in the corner's slot.
  static constexpr int kCornerSlots = 26;
  Block oreBlockAt(CornerMemo<kCornerSlots>::Corner& corner, double x, double y, const std::vector<OreSpec>& specs,
                   int slot);
  // The nearest hive point (first of equal ones) and its distance; -1 and
  // the largest double without points.
  std::pair<int, double> nearestHivePoint(double x, double y) const;
  // Hanging growth down from (x, y): 2 to 4 cells, stopping at the first
  // cell that is taken or has no clay wall behind it.
  void growHangingColumn(int x, int y);

  // ---- ruin rooms ----

  // Clears the foregrounds of columns x0..x0 + width + 2 and rows
  // top - height - 1..top over the ruin back wall, marking them carved.
  void carveRuinArea(int x0, int top, int width, int height);
  // Digs an exit out of the room's side wall (-1 left, 1 right), stopping
  // at the first open cell.
  void digRuinExit(const sf::IntRect& room, int side);
  // Furnishes the room (with its shell) and answers its region position: a
  // drawn floor cell, or two rows above the middle of its bottom.
  sf::Vector2i furnishRuinRoom(const sf::IntRect& room);

  // ---- Members ----

  Array2D<TerrainCell> mTerrain;
  Array2D<PlanCell> mPlanCells;
  Plan mPlan;
  std::vector<SurfaceSpan> mSurfaceSpans;
  Array2D<UserBlock> mUserBlocks;
  Caves<UserBlock> mCaves;
  std::vector<sf::Vector2i> mPoolStarts;
  std::vector<sf::Vector2<double>> mHivePoints;
  std::vector<HiveCentre> mUnderHiveCentres;
  std::vector<HiveCentre> mCaveHiveCentres;
  std::unordered_map<int, int> mHiveFeatureByPoint;
  std::vector<sf::Vector2i> mBoulderBases;
  std::vector<OreSpec> mUnderforestOres;
  std::vector<OreSpec> mCaveOres;
  double mTreeDensity = 0.0;

  std::vector<CaveFeature> mCaveFeatures;

  // The cave callback's surface band of a corner column (it depends on the
  // column alone), worked out the first time the column is asked.
  struct SurfaceBand {
    bool known = false;
    double top = 0.0;     // rows below the surface that are wholly topsoil
    double bottom = 0.0;  // and where the topsoil has thinned out
  };
  std::vector<SurfaceBand> mSurfaceBands;
  // The cave callback's noise at the corners it was last asked about.
  CornerMemo<kCornerSlots> mCornerMemo;
  // The lattice cube each of the callback's noises last fell in, one cell a
  // slot (corners next to each other mostly share their cubes).
  PerlinCell mCornerNoiseCells[kCornerSlots];
  // Those of the ore tests of the two ore lists the callback asks about.
  PerlinCell mCornerOreCells[2][2 * kMaxOreTestSpecs];

  // Working lists of one generation.
  std::vector<CaveCandidate> mShallowCaves;  // descending cluster size
  std::vector<CaveCandidate> mDeepCaves;
  std::vector<PlacedEntrance> mPlacedEntrances;
};

}  // namespace tq
