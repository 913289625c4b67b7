// The volcano's planning: the terrain profile on the plan grid, the rock
// body carved by the cave builder through the carving callback, the mob
// zones, then the column, feature, door, lava and checkpoint steps in their
// fixed order.

#include <algorithm>
#include <cmath>
#include <utility>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/shapes/clusteroutlines.h"
#include "tq/generator/shapes/rasterisedshape.h"
#include "tq/generator/shapes/smoothpolygon.h"
#include "tq/generator/volcano/volcanogenerator.h"

namespace tq {

namespace {

constexpr std::uint16_t kHearth = 96;
constexpr std::uint16_t kVulcanite = 245;
constexpr std::uint16_t kWarp = 247;
constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kClayWallPatchy = 18;
constexpr std::uint16_t kClayWallReallyPatchy = 19;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

void VolcanoGenerator::plan() {
  mPlan.lavaBase = 4;
  // Features take their positions now, before any block of this attempt.
  loadFeatures();
  TQ_LOG(INFO) << "VolcanoGenerator: Planning";
  planTerrain();
  carveCaves();
  markZones();
  growBasaltColumns();
  placeWarpClumps();
  placeCaveGrowth();
  placeDoors();
  floodLava();
  meltUnderLava();
  applyBlockPasses();
  addVolcanoCheckpoint();
}

std::vector<VolcanoGenerator::ProfilePiece> VolcanoGenerator::profilePieces() const {
  const int wp = mTerrain.width();
  const int hp = mTerrain.height();
  const int f = hp / 4;
  const int k = (wp - wp / 3) / 4;
  const int i0 = wp / 2 - 2;
  const int i1 = wp / 2 + 1;
  int j = f;
  std::vector<ProfilePiece> pieces;
  for (int x = 0; x < wp;) {
    const bool inner = k <= x && x <= wp - k;
    ProfilePiece piece;
    piece.x = x;
    if (inner && x < 2 * k) {
      piece.width = k;
      piece.height = j;
      piece.kind = ProfilePiece::Falling;
      piece.drop = j - 1;
      j = 2;
    } else if (inner && x > wp - 2 * k) {
      piece.width = k;
      piece.height = j;
      piece.kind = ProfilePiece::Rising;
      piece.rise = static_cast<int>(f + 1.0 - j);
      j = f;
    } else if (inner && i0 <= x && x <= i1) {
      // The island in the middle of the basin.
      piece.width = 4;
      piece.height = 4;
    } else {
      piece.width = 1;
      piece.height = j;
    }
    x += piece.width;
    pieces.push_back(piece);
  }
  return pieces;
}

void VolcanoGenerator::planTerrain() {
  const int wp = mTerrain.width();
  const int hp = mTerrain.height();
  const int f = hp / 4;
  const int k = (wp - wp / 3) / 4;
  const int i0 = wp / 2 - 2;
  const int i1 = wp / 2 + 1;
  mPlan.groundLevel = FloorToInt(f * 4.0);
  mPlan.basinLevel = 8;

  const auto inEdgeStrip = [wp](int i) { return (i >= -1 && i <= 6) || (i >= wp - 6 && i <= wp + 1); };
  const auto fillColumn = [this](int i, int top) {
    for (int y = 0; y <= top; ++y) mTerrain.at(i, y).flag1 = true;
  };

  long long widthSum = 0;
  long long heightSum = 0;
  for (const ProfilePiece& piece : profilePieces()) {
    const int end = std::min(piece.x + piece.width, wp);
    if (piece.kind == ProfilePiece::Flat) {
      const int top = std::min(hp - 1, piece.height);
      for (int i = piece.x; i < end; ++i) {
        fillColumn(i, top);
        if (top < hp - 1) {
          PlanCell& cell = mPlanGrid.at(i, top + 1);
          cell.nearEdge = inEdgeStrip(i);
          cell.surface = true;
        }
      }
      widthSum += piece.width;
      heightSum += static_cast<long long>(piece.width) * top;
      continue;
    }
    const bool falling = piece.kind == ProfilePiece::Falling;
    const int p = std::min(hp - 1, piece.height);
    const int q = std::min(hp - 1, falling ? piece.height - piece.drop : piece.height + piece.rise);
    for (int i = piece.x; i < end; ++i) {
      const double t = static_cast<double>(i - piece.x) / piece.width;
      const int top = std::clamp(FloorToInt(t * (q - p) + p), 0, hp - 2);
      fillColumn(i, top);
      mTerrain.at(i, top).value = falling ? kLeftSlope : kRightSlope;
      if (i >= 0 && i < mPlanGrid.width() && top + 2 >= 0 && top + 2 < mPlanGrid.height()) {
        mPlanGrid.at(i, top + 2).nearEdge = inEdgeStrip(i) && mRandom->uniform() > 0.5;
        mPlanGrid.at(i, top + 1).surface = true;
      }
    }
  }

  mHorizon = widthSum > 0 ? FloorToInt(static_cast<double>(heightSum) * 4.0 / static_cast<double>(widthSum)) : 0;
  // The range the basalt columns and the lake's flood starts keep clear of.
  mIslandLeft = 4 * i0 - 8;
  mIslandRight = 4 * i1;
  mLeftSlopeStart = 4 * k;
  mRightSlopeEnd = 4 * (wp - k);
  mBasinLeft = 8 * k;
  mBasinRight = 4 * (wp - 2 * k) + 8;
  mLavaHeight = 11;
  mFogHeight = mPlan.lavaBase + 43;
}

void VolcanoGenerator::carveCaves() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  std::vector<RasterisedShape> shapes;
  for (ClusterOutline& outline : ExtractClusterOutlines(mTerrain, 4, *mRandom, 0.05, 0.1)) {
    RasterisedPolygon raster = RasteriseSmooth(outline.loop);
    shapes.emplace_back(outline.flag, std::move(outline.loop), std::move(raster));
  }
  // The callback asks for every corner column many times.
  mRockDepths.clear();
  for (int x = 0; x <= width; ++x) mRockDepths.push_back(rockDepthsAt(x));
  mCaves = GenerateCaves<UserBlock>(
      shapes, {width, height},
      [this](const CaveSample& sample, const double& topY, CaveCell& cell, UserBlock& user) {
        caveCallback(sample, topY, cell, user);
      },
      *mRandom);
  mRockDepths.clear();
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      mBlocks.at(x, y) = mCaves.blocks.at(x, y);
      mUserBlocks.at(x, y) = mCaves.userBlocks.at(x, y);
    }
  }
}

VolcanoGenerator::RockDepths VolcanoGenerator::rockDepthsAt(double x) const {
  const auto column = static_cast<std::size_t>(x);
  if (x >= 0 && column < mRockDepths.size() && static_cast<double>(column) == x) return mRockDepths[column];
  const double deepStart = 32 * mRandom->noise(x * 4 / 256, 0, 0) + 52;
  const double deepEnd = 8 * (mRandom->noise(x * 4 / 256, 0.5, 0) + 1) + deepStart + 8;
  return {deepStart, deepEnd};
}

void VolcanoGenerator::caveCallback(const CaveSample& sample, const double& topY, CaveCell& cell, UserBlock& user) {
  const double x = sample.position.x;
  const double y = sample.position.y;
  const double d = sample.distPosY;
  const double W = mWidth * 256;
  const double H = mHeight * 256;
  const auto N = [this](double a, double b, double c) { return mRandom->noise(a, b, c); };

  cell.fgBlock = Block(kVulcanite);
  cell.bgBlock = Block(kClayWall);
  cell.isCave = true;
  user.kind = kOpen;

  const double e = std::min({x, W - x, y, H - y});
  const double a = x * 20 / 256;
  const double b = y * 35 / 256;
  const double depthFade = Clamp01(1 - d / 30);
  const double heightFade = Clamp01((std::max(topY - y, 0.0) - 32) / 64);

  const RockDepths depths = rockDepthsAt(x);
  const double t0 = depths.deepStart;
  const double t1 = depths.deepEnd;
  double u;
  if (d > t1) {
    u = 0;
  } else if (d < t0) {
    u = 1;
  } else {
    u = 1 - (d - t0) / (t1 - t0);
  }

  // Deep rock takes its density from g, the rest from s: each is worked out
  // only where it is used (the noise is most of the callback's time).
  const auto rimDensity = [&] { return 2 * N(0.8 * a, 1.6 * b, 0) + 0.1; };
  const auto deepDensity = [&] {
    const double w = Clamp01(std::abs(2 * N(0, 0.2 * a, 0.2 * b)));
    const auto density = [&](double m, double o) {
      const double p = 2 * N(2 * a * m, m * b, 0);
      const double q = 2 * N(1.52 * a * m, 0.76 * b * m, 0);
      return (q - p) * heightFade + p + depthFade + o;
    };
    const double g0 = density(1.6, 0);
    const double g1 = density(0.6, 0.1);
    return (g1 - g0) * w + g0;
  };

  // Hearth rock in the band just above the lava.
  const std::uint16_t band = y < mPlan.lavaBase + mLavaHeight + 16 ? kHearth : kVulcanite;

  double first;
  if (u < 1) {
    const double g = deepDensity();
    user.kind = kDeepRock;
    first = g;
    cell.bgDensity = static_cast<float>(d < 3 ? g + 0.95 : 1.0);
    cell.bgBlock = Block(kClayWall);
    // Deep rock is vulcanite, warp where the noise says, or ore.
    cell.fgBlock = Block(kVulcanite);
    if (N(0.062 * x + 0.7658, 0.062 * y + 0.3658, 0.1244) > 0.1) cell.fgBlock = Block(kWarp);
    const Block ore = GetOreBlockAt(sf::Vector2<double>(x, y), mOreSpecs, *mRandom, 3.0f);
    if (!(ore == Block())) cell.fgBlock = ore;
  } else if (d >= 8) {
    const double s = rimDensity();
    user.kind = kMiddleRock;
    first = s;
    cell.fgBlock = Block(band);
    cell.bgDensity = 1.0f;
  } else {
    const double s = rimDensity();
    first = d < 4 ? s + (4 - d) : s;
    cell.fgBlock = Block(band);
    user.kind = s < 0 ? kRimRockLow : kRimRock;
    // Open walls just under the surface, away from the region's edge.
    cell.bgDensity = d < 2 && e > 3 ? -1.0f : 1.0f;
  }

  cell.fgDensity = static_cast<float>(first);
  if (first < -0.3) {
    cell.bgBlock = Block(kClayWallReallyPatchy);
  } else if (first < -0.1) {
    cell.bgBlock = Block(kClayWallPatchy);
  } else {
    cell.bgBlock = Block(kClayWall);
  }
}

void VolcanoGenerator::markZones() {
  const int wi = mCaves.userBlocks.width() / 4;
  const int hj = mCaves.userBlocks.height() / 4;
  for (int i = 0; i < wi; ++i) {
    for (int j = 0; j < hj; ++j) {
      int open = 0;
      int deep = 0;
      for (int x = 4 * i; x < 4 * i + 4; ++x) {
        for (int y = 4 * j; y < 4 * j + 4; ++y) {
          const int kind = mUserBlocks.at(x, y).kind;
          if (kind == kOpen) ++open;
          if (kind == kMiddleRock || kind == kDeepRock) ++deep;
        }
      }
      if (!mPlanGrid.inBounds(i, j)) continue;
      if (open >= 1 && open <= 11) mPlanGrid.at(i, j).zone = kSurfaceZone;
      if (deep > 12) mPlanGrid.at(i, j).zone = kDeepZone;
    }
  }
}

}  // namespace tq
