#pragma once
// The seed region: a wide surface rising into three mounds, each pierced by
// a vent, over rock laid out in bands by depth: blobby pods near the top,
// combed cells, round bubbles, and solid rock with coral spots. Corals,
// flowers and pod and cup plants dress it last.
//
// Only the lower two thirds of the block grid are worked (rows from
// workHeight() up stay as the front left them). Plan cells are 4 by 4
// blocks; grids are y-up. The region keeps no plan: everything else
// answers as the base does.
//
// Every draw during generate comes from the region's Random.

#include <cstdint>
#include <utility>
#include <vector>

#include "tq/common/random/noise.h"
#include "tq/generator/cave/cavegenerator.h"
#include "tq/generator/cave/cornermemo.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/generator/shapes/clusteroutlines.h"
#include "tq/generator/shapes/glooperfield.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

// Coral bookkeeping of one plan cell.
struct SeedPlanCell {
  std::int32_t mark = 0;  // 1 at the plan cell of a vent's top
  bool hasCoral = false;
};

// The cave callback's record of one block.
struct SeedBlock {
  std::int32_t kind = 0;  // see the kinds below
  double edge = 0.0;      // the pod field's level in its outer band
  std::int32_t index = 0;  // the pod field's nearest blob centre
  std::int32_t coral = 0;  // coral index 0..4
  double value = 0.0;      // the pod field's value
};

class SeedGenerator : public WorldGeneratorImpl {
 public:
  // SeedBlock kinds.
  static constexpr int kOpen = 0;
  static constexpr int kRock = 1;
  static constexpr int kPodBand = 2;  // solid, the default cave rock
  static constexpr int kPodWall = 4;
  static constexpr int kPodSource = 5;  // solid until it turns into a fluid source
  static constexpr int kVentWall = 6;
  static constexpr int kVentPlug = 7;
  static constexpr int kVentLid = 8;
  static constexpr int kCoralRock = 9;  // deep rock where corals may grow
  static constexpr int kCoral = 10;
  static constexpr int kRim = 11;  // band rims and comb walls

  // Block ids.
  static constexpr std::uint16_t kVentWallBlock = 18;
  static constexpr std::uint16_t kVentLidBlock = 39;
  static constexpr std::uint16_t kPatternedPodBlock = 68;
  static constexpr std::uint16_t kPodWallBlock = 71;
  static constexpr std::uint16_t kVentPlugBlock = 147;
  static constexpr std::uint16_t kSeedRock = 235;
  static constexpr std::uint16_t kPodWallBackground = 35;
  static constexpr std::uint16_t kShaftBackground = 51;
  static constexpr std::uint16_t kCombBackground = 66;
  static constexpr std::uint16_t kCoralBlocks[5] = {39, 40, 41, 43, 44};

  struct Vent {
    double x = 0.0;      // block column of the axis
    double top = 0.0;    // highest lifted ground over the vent, blocks
    double width = 0.0;  // 12 to 26
    double rise = 0.0;   // 4 to 16, the ground lift in blocks
    double depth = 0.0;  // how far the shaft reaches below top
  };

  // One point of the bubble pattern, in the unit square.
  struct BubblePoint {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
  };

  SeedGenerator(WorldGenerator* worldGenerator, Random* random);
  ~SeedGenerator() override;

  void generate() override;

  // The rows the generator works in: two thirds of the grid.
  int workHeight() const;

  // ---- Stages of generate, in order ----

  void planVents();
  // The ground's outlines in blocks.
  std::vector<ClusterOutline> planSurface();
  Caves<SeedBlock> carveAndGloop(std::vector<ClusterOutline> outlines);
  // Pod walls turned into their final blocks.
  void shapePodWalls();
  void digVents();
  // Kind-5 cells emptied and flooded from, in column order.
  void releaseFluids();

  void caveCallback(const CaveSample& sample, const double& maxShapeY, CaveCell& cell, SeedBlock& user);
  // The noise values of the bands that depend on the column alone.
  struct ColumnNoise {
    double podWidth = 0.0;  // also the coral spots' reach
    double bandShift = 0.0;
    double combWidth = 0.0;
    double bubbleWidth = 0.0;
    double bubbleScale = 0.0;
  };
  ColumnNoise columnNoise(double x) const;
  // The bubble pattern at (px, b) with depth scale u decides the cell; px
  // is the pattern's column of the corner (bubblePatternX).
  void bubbleCell(double px, double b, double u, CaveCell& cell, SeedBlock& user);
  // The bubble pattern's column at the corner (x, y), from its warped
  // column a.
  static double bubblePatternX(double a);
  // The nearest pattern point to (px, py) taken modulo 1, comparing each
  // point also shifted by -1 in x, in y and in both: its index and squared
  // distance, the first of equal ones.
  std::pair<int, double> nearestBubblePoint(double px, double py) const;
  // The same for a point of the unit square, searched ring by ring over the
  // buckets.
  std::pair<int, double> nearestBubblePointByRings(double px, double py) const;
  // Fills the candidate lists from the points and their buckets.
  void gatherBubbleCandidates();

  // ---- Corals and plants ----

  void placeCorals();
  void placeCoralPlants();
  void placeFlowers();
  void decorateSubChunks(const Caves<SeedBlock>& caves);
  void placeWallPlants(const std::vector<sf::Vector2i>& cells);
  void placeSpeciesPlant(const std::vector<int>& plants, int x, int y);

  // Scatter callbacks.
  static std::pair<bool, WorldObjectInfo> placeCoral(Array2D<BlockData>& blocks, Random& random, unsigned x,
                                                     unsigned y);
  static std::pair<bool, WorldObjectInfo> placeSeedFlower(Array2D<BlockData>& blocks, Random& random, unsigned x,
                                                          unsigned y);

  // A free cell (no foreground, some wall) standing on a full block, or on
  // a slope mirrored upside down that may be.
  static bool hasFloorBelow(const Array2D<BlockData>& blocks, int x, int y);

  // ---- Members ----

  Array2D<TerrainCell> mTerrain;
  Array2D<SeedPlanCell> mPlanCells;
  std::vector<Vent> mVents;
  Array2D<SeedBlock> mSeedBlocks;
  Glooper mGlooper;
  // Drawn by the first cell of this generation that reaches the bubble
  // pattern, so a region never depends on what was generated before it.
  std::vector<BubblePoint> mBubblePoints;
  // The points and their shifted copies by square of the pattern's lookup
  // grid over [-1, 1) x [-1, 1), each entry the point's index times 4 plus
  // its shift (bit 0 in x, bit 1 in y).
  std::vector<std::vector<int>> mBubbleBuckets;
  // For each square of a kCandidateSquares grid over the unit square, the
  // entries (as in the buckets, with their shifted positions) that can be
  // the nearest to a point in it; the square's list starts at
  // mBubbleCandidateStart[square] and ends where the next one starts.
  struct BubbleCandidate {
    double x = 0.0;
    double y = 0.0;
    int entry = 0;
  };
  static constexpr int kCandidateSquares = 32;
  std::vector<BubbleCandidate> mBubbleCandidates;
  std::vector<std::size_t> mBubbleCandidateStart;
  // While carving: the column noise of every corner column and the values
  // of the corners asked last that depend on the corner alone (the cave
  // generator asks most corners several times).
  std::vector<ColumnNoise> mColumnNoise;
  static constexpr int kCornerSlots = 8;
  CornerMemo<kCornerSlots> mCornerMemo;
  // The lattice cube each of the corners' noises last fell in (corners next
  // to each other mostly share their cubes).
  struct CornerNoiseCells {
    PerlinCell wobble, pods, comb, bubbleOffset, bubble, deepRock;
  };
  CornerNoiseCells mCornerNoise;
};

}  // namespace tq
