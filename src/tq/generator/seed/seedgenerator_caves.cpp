// The seed region's rock: the surface outlines carved through the cave
// generator, whose callback lays the bands out by depth below the surface:
// pods, combed cells, bubbles and deep rock.

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/generator/seed/seedgenerator.h"
#include "tq/generator/shapes/clusteroutlines.h"
#include "tq/generator/shapes/hilbertcells.h"
#include "tq/generator/shapes/rasterisedshape.h"
#include "tq/generator/shapes/smoothpolygon.h"
#include "tq/generator/toolkit/fluidflood.h"
#include "tq/generator/toolkit/gaincurve.h"

namespace tq {

namespace {

constexpr int kBubblePointCount = 256;
// The bubble lookup grid: squares of a sixteenth over [-1, 1) both ways.
constexpr int kBuckets = 32;
constexpr double kBucketSize = 2.0 / kBuckets;

int BucketOf(double v) { return std::clamp(FloorToInt((v + 1.0) / kBucketSize), 0, kBuckets - 1); }

double Unit(double v) { return std::clamp(v, 0.0, 1.0); }

// The callback's values of a corner that depend on its position alone, each
// a slot of the corner memo.
enum CornerSlot : int {
  kWobble,       // the bands' wobble
  kPods,         // the pods' noise
  kCombOpening,  // the combed cells' terraced noise
  kCombWalls,    // the winding wall pattern's bits, as a whole number
  kBubbleX,      // the bubble pattern's column
  kDeepRock,     // the coral spots' noise
  kBlobLevel,    // the pods' blob level
  kBlobCentre,   // and its nearest centre, as a whole number (set with the level)
  kCornerSlotCount
};
static_assert(kCornerSlotCount <= SeedGenerator::kCornerSlots);

// Gain over the fractional part of v / 4, back in whole units of 4.
double Terrace(double v) {
  double whole = 0.0;
  const double frac = std::modf(v / 4.0, &whole);
  return (Gain(frac, 0.2) + whole) * 4.0;
}

}  // namespace

Caves<SeedBlock> SeedGenerator::carveAndGloop(std::vector<ClusterOutline> outlines) {
  const int width = mWidth * 256;
  const int height = workHeight();
  mSeedBlocks.resize(width, height, SeedBlock());
  mGlooper.random = mRandom;
  ScatterBlobCentres(mGlooper, 8.0, 1.0, width, height);

  std::vector<RasterisedShape> shapes;
  for (ClusterOutline& outline : outlines) {
    RasterisedPolygon raster = RasteriseSmooth(outline.loop);
    shapes.emplace_back(outline.flag != 0 ? 1 : 0, std::move(outline.loop), std::move(raster));
  }

  mColumnNoise.clear();
  for (int x = 0; x <= width; ++x) mColumnNoise.push_back(columnNoise(x));
  mCornerMemo.reset(height + 1);
  Caves<SeedBlock> caves = GenerateCaves<SeedBlock>(
      shapes, {width, height},
      [this](const CaveSample& sample, const double& maxShapeY, CaveCell& cell, SeedBlock& user) {
        caveCallback(sample, maxShapeY, cell, user);
      },
      *mRandom);
  mColumnNoise.clear();
  mCornerMemo.release();
  // Row by row, as the grids are laid out.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      mSeedBlocks.at(x, y) = caves.userBlocks.at(x, y);
      mBlocks.at(x, y) = caves.blocks.at(x, y);
    }
  }
  return caves;
}

SeedGenerator::ColumnNoise SeedGenerator::columnNoise(double x) const {
  const int column = static_cast<int>(x);
  if (column == x && column >= 0 && column < static_cast<int>(mColumnNoise.size())) {
    return mColumnNoise[static_cast<std::size_t>(column)];
  }
  const Random& random = *mRandom;
  ColumnNoise n;
  n.podWidth = random.noise(1.3, 0.07 * x, 0.0);
  n.bandShift = random.noise(0.03 * x, 0.0, 0.0);
  n.combWidth = random.noise(2.7, 0.07 * x, 0.0);
  n.bubbleWidth = random.noise(2.7, 0.17 * x, 0.0);
  n.bubbleScale = random.noise(14.0 * x / 256.0, 0.3, 0.0);
  return n;
}

void SeedGenerator::caveCallback(const CaveSample& sample, const double&, CaveCell& cell, SeedBlock& user) {
  const double x = sample.position.x;
  const double y = sample.position.y;
  const double d = sample.distPosY;
  const Random& random = *mRandom;
  CornerNoiseCells& cells = mCornerNoise;

  const ColumnNoise column = columnNoise(x);
  CornerMemo<kCornerSlots>::Corner corner = mCornerMemo.at(x, y);
  const auto memo = [&corner](CornerSlot slot, auto&& make) { return corner.get(slot, make); };
  const double wob = memo(kWobble, [&] { return random.noise(0.01 * x, 0.01 * y, 0.0, cells.wobble) * 10.0; });
  cell.bgDensity = 1.0f;
  cell.bgBlock = Block(kShaftBackground);
  user.kind = kOpen;

  // Pods near the top; where the noise asks, the rind of the band reaches
  // further in.
  {
    const double s1 = Unit(BandDistance(20.0, column.podWidth * 5.0 + wob + 30.0, 6.0, column.bandShift * 8.0 + d));
    const double pods = memo(kPods, [&] { return random.noise(0.08 * x, 0.08 * y, 0.0, cells.pods); });
    const double g = Gain(Unit(pods * 1.7 + 0.3), 0.2);
    const double b = g >= 1.0 ? 1.0 : g > 0.0 ? Unit(g + s1) : s1;
    if (b < 1.0) {
      // The blob level is the corner's own; the bias is the sample's.
      Glooper::Level at;
      at.level = memo(kBlobLevel, [&] {
        const Glooper::Level level = mGlooper.levelAt(x, y);
        at.nearestIndex = level.nearestIndex;
        return level.level;
      });
      at.nearestIndex = static_cast<int>(memo(kBlobCentre, [&] { return static_cast<double>(at.nearestIndex); }));
      const GlooperCell r = Glooper::cellKindOf(at, b);
      if (r.kind != 12) {
        user = SeedBlock{r.kind, r.value, r.index, 0, r.level};
        cell.bgDensity = 1.0f;
        cell.bgBlock = Block(kPodWallBackground);
        cell.isCave = true;
        switch (r.kind) {
          case kOpen:
            cell.fgDensity = -1.0f;
            break;
          case kRock:
            cell.fgDensity = 1.0f;
            cell.fgBlock = Block(kSeedRock);
            break;
          case kPodWall:
            cell.fgDensity = 1.0f;
            cell.fgBlock = Block(kPatternedPodBlock);
            break;
          default:  // the band between pods and the sources keep the cave rock
            cell.fgDensity = 1.0f;
            break;
        }
        return;
      }
    }
  }

  // Combed cells: a rim, then walls along a terraced noise, with a winding
  // wall pattern behind.
  {
    const double m =
        1.0 - Unit(BandDistance(50.0, column.combWidth * 2.0 + wob + 40.0, 6.0, column.bandShift * 6.0 + d));
    if (m > 0.0) {
      if (m < 0.5) {
        cell.fgDensity = 1.0f;
        cell.fgBlock = Block(kSeedRock);
        user.kind = kRim;
        return;
      }
      const double n = memo(kCombOpening, [&] {
        const double a = (std::sin(0.7 * y + 0.3 * x) * 1.5 + x) * 0.22;
        const double c = (std::cos(0.13 * y + 0.3 * x) * 1.5 + y) * 0.22;
        return Gain(Unit(random.noise(Terrace(a), Terrace(c), 0.13, cells.comb) * 1.2 + 0.6), 0.2);
      });
      if (n > 0.9) {
        cell.fgDensity = 0.0f;
      } else {
        cell.fgDensity = 1.0f;
        cell.fgBlock = Block(kSeedRock);
        user.kind = kRim;
      }
      // The wall bits fit a double exactly.
      const double bits = memo(kCombWalls, [&] {
        const HilbertWalls walls = HilbertCellWalls(FloorToInt(x) % 256, FloorToInt(y) % 256, 128);
        return static_cast<double>(8 * walls.above + 4 * walls.below + 2 * walls.right + walls.left);
      });
      Block wall(kCombBackground);
      wall.aux2 = static_cast<std::uint8_t>(bits);
      cell.bgDensity = 1.0f;
      cell.bgBlock = wall;
      cell.isCave = true;
      return;
    }
  }

  // Bubbles.
  {
    const double m =
        1.0 - Unit(BandDistance(100.0, column.bubbleWidth * 8.0 + wob + 60.0, 6.0, column.bandShift * 6.0 + d));
    if (m > 0.0) {
      cell.fgDensity = 1.0f;
      if (m < 0.5) {
        cell.fgBlock = Block(kSeedRock);
        user.kind = kRim;
        return;
      }
      const double u = column.bubbleScale * 30.0 + 60.0;
      const double px = memo(kBubbleX, [&] {
        const double w = (std::sin(0.04 * x) * 0.0005 + 1.0) * x;
        const double q1 = random.noise(0.25, 0.25, 0.25, cells.bubbleOffset);
        const double q2 = random.noise(0.05 * y, 0.05 * (100.0 * q1 + x), 0.13, cells.bubble);
        const double t = Gain(Unit((q2 + 1.0) * 0.5), 0.03);
        return bubblePatternX(w + t * (x - w));
      });
      bubbleCell(px, u - d, u, cell, user);
      return;
    }
  }

  // Deep rock, with coral spots where the noise allows.
  const double k = column.podWidth * 2.0 + 2.0;
  const double spots = memo(kDeepRock, [&] { return random.noise(1.7, 0.03 * x, 0.03 * y, cells.deepRock); });
  user.kind = spots > 0.2 ? kRock : k > d ? kCoralRock : kRock;
  cell.fgDensity = 1.0f;
  cell.fgBlock = Block(kSeedRock);
  cell.bgDensity = 1.0f;
  cell.bgBlock = Block(kPodWallBackground);
}

double SeedGenerator::bubblePatternX(double a) { return (std::sin(a * std::numbers::pi / 0.01) * 0.3 + 1.0) / 256.0 * a; }

void SeedGenerator::bubbleCell(double px, double b, double u, CaveCell& cell, SeedBlock& user) {
  if (mBubblePoints.empty()) {
    mBubblePoints.reserve(kBubblePointCount);
    for (int i = 0; i < kBubblePointCount; ++i) {
      BubblePoint point;
      point.x = mRandom->uniform();
      point.y = mRandom->uniform();
      point.radius = SampleNormal(NormalParams{0.03125, 0.015625, 0.0, 1.0}, *mRandom);
      mBubblePoints.push_back(point);
    }
    mBubbleBuckets.assign(kBuckets * kBuckets, {});
    for (int i = 0; i < kBubblePointCount; ++i) {
      const BubblePoint& p = mBubblePoints[static_cast<std::size_t>(i)];
      for (int shift = 0; shift < 4; ++shift) {
        const int bx = BucketOf(p.x - ((shift & 1) != 0 ? 1.0 : 0.0));
        const int by = BucketOf(p.y - ((shift & 2) != 0 ? 1.0 : 0.0));
        mBubbleBuckets[static_cast<std::size_t>(bx + kBuckets * by)].push_back(4 * i + shift);
      }
    }
    gatherBubbleCandidates();
  }

  const double py = b * 0.005859375;
  const auto [index, distance] = nearestBubblePoint(px, py);
  const double radius = mBubblePoints[static_cast<std::size_t>(index)].radius;
  if (distance > (1.0 - (b / u) * 0.0625) * 0.8 * radius * radius) {
    cell.fgDensity = 1.0f;
    cell.fgBlock = Block(kSeedRock);
    user.kind = kRock;
  } else {
    cell.fgDensity = 0.0f;
    user.kind = kOpen;
  }
  cell.bgDensity = 1.0f;
  cell.bgBlock = Block(kPodWallBackground);
}

std::pair<int, double> SeedGenerator::nearestBubblePoint(double px, double py) const {
  px -= std::floor(px);
  py -= std::floor(py);
  // px and py are in [0, 1]; scaling by a power of two is exact, so each
  // lands in the square whose candidates were gathered for it.
  const int cx = std::min(static_cast<int>(px * kCandidateSquares), kCandidateSquares - 1);
  const int cy = std::min(static_cast<int>(py * kCandidateSquares), kCandidateSquares - 1);
  const std::size_t square = static_cast<std::size_t>(cx + kCandidateSquares * cy);
  int best = -1;
  double bestDistance = std::numeric_limits<double>::max();
  for (std::size_t k = mBubbleCandidateStart[square]; k < mBubbleCandidateStart[square + 1]; ++k) {
    const BubbleCandidate& c = mBubbleCandidates[k];
    const double dx = px - c.x;
    const double dy = py - c.y;
    const double distance = dx * dx + dy * dy;
    if (distance < bestDistance || (distance == bestDistance && c.entry < best)) {
      bestDistance = distance;
      best = c.entry;
    }
  }
  return {best / 4, bestDistance};
}

void SeedGenerator::gatherBubbleCandidates() {
  constexpr double kSide = 1.0 / kCandidateSquares;
  // Half the diagonal of a square, rounded up.
  const double halfDiagonal = kSide * 0.7072;
  mBubbleCandidates.clear();
  mBubbleCandidateStart.assign(1, 0);
  for (int cy = 0; cy < kCandidateSquares; ++cy) {
    for (int cx = 0; cx < kCandidateSquares; ++cx) {
      // A query q in the square is no farther than the centre's nearest
      // point plus half the diagonal from its own nearest, which is in turn
      // no farther than that plus another half diagonal from the centre.
      const double centreX = (cx + 0.5) * kSide;
      const double centreY = (cy + 0.5) * kSide;
      const double reach = std::sqrt(nearestBubblePointByRings(centreX, centreY).second) + 2.0 * halfDiagonal + 1e-9;
      const int left = BucketOf(centreX - reach);
      const int right = BucketOf(centreX + reach);
      const int bottom = BucketOf(centreY - reach);
      const int top = BucketOf(centreY + reach);
      const std::size_t first = mBubbleCandidates.size();
      for (int bx = left; bx <= right; ++bx) {
        for (int by = bottom; by <= top; ++by) {
          for (const int entry : mBubbleBuckets[static_cast<std::size_t>(bx + kBuckets * by)]) {
            const BubblePoint& p = mBubblePoints[static_cast<std::size_t>(entry / 4)];
            // The shifted position exactly as the distance reads it.
            const double x = p.x - ((entry & 1) != 0 ? 1.0 : 0.0);
            const double y = p.y - ((entry & 2) != 0 ? 1.0 : 0.0);
            if (std::hypot(x - centreX, y - centreY) <= reach) mBubbleCandidates.push_back({x, y, entry});
          }
        }
      }
      // Scan order does not change the answer (ties go to the lower entry);
      // entry order keeps the lists easy to read.
      std::sort(mBubbleCandidates.begin() + static_cast<std::ptrdiff_t>(first), mBubbleCandidates.end(),
                [](const BubbleCandidate& a, const BubbleCandidate& b) { return a.entry < b.entry; });
      mBubbleCandidateStart.push_back(mBubbleCandidates.size());
    }
  }
}

std::pair<int, double> SeedGenerator::nearestBubblePointByRings(double px, double py) const {
  // Ring by ring out from the query's square, until no square left can hold
  // a nearer point; equal distances go to the lower index, then the lower
  // shift, as a walk over every point in order would.
  const int qx = BucketOf(px);
  const int qy = BucketOf(py);
  int best = -1;
  double bestDistance = std::numeric_limits<double>::max();
  const auto visit = [&](int bx, int by) {
    for (const int entry : mBubbleBuckets[static_cast<std::size_t>(bx + kBuckets * by)]) {
      const BubblePoint& p = mBubblePoints[static_cast<std::size_t>(entry / 4)];
      const double dx = px - (p.x - ((entry & 1) != 0 ? 1.0 : 0.0));
      const double dy = py - (p.y - ((entry & 2) != 0 ? 1.0 : 0.0));
      const double distance = dx * dx + dy * dy;
      if (distance < bestDistance || (distance == bestDistance && entry < best)) {
        bestDistance = distance;
        best = entry;
      }
    }
  };
  for (int ring = 0; ring < kBuckets; ++ring) {
    // The squares of the ring: its first and last columns whole, the top
    // and bottom square of the columns between.
    for (int bx = std::max(qx - ring, 0); bx <= std::min(qx + ring, kBuckets - 1); ++bx) {
      const bool wholeColumn = ring == 0 || bx == qx - ring || bx == qx + ring;
      for (int by = qy - ring; by <= qy + ring; by += wholeColumn ? 1 : 2 * ring) {
        if (by >= 0 && by < kBuckets) visit(bx, by);
      }
    }
    // Every point not seen yet lies beyond an edge of the squares seen that
    // has squares past it. A margin covers the rounding of which square a
    // point went to: a point that far can neither beat nor tie the best.
    double reach = std::numeric_limits<double>::max();
    if (qx - ring > 0) reach = std::min(reach, px - (-1.0 + (qx - ring) * kBucketSize));
    if (qx + ring < kBuckets - 1) reach = std::min(reach, -1.0 + (qx + ring + 1) * kBucketSize - px);
    if (qy - ring > 0) reach = std::min(reach, py - (-1.0 + (qy - ring) * kBucketSize));
    if (qy + ring < kBuckets - 1) reach = std::min(reach, -1.0 + (qy + ring + 1) * kBucketSize - py);
    if (reach == std::numeric_limits<double>::max()) break;  // every square seen
    const double safe = reach - 1e-9;
    if (best >= 0 && safe > 0.0 && bestDistance < safe * safe) break;
  }
  return {best / 4, bestDistance};
}

}  // namespace tq
