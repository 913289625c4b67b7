// The cove itself: the square of plan cells its shape comes from, the cave
// callback that layers its stone inside a warped ring, the rock frame round
// it, the entrances found in its pockets, the flood and the door floors.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/shapes/clusteroutlines.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/shapes/smoothpolygon.h"
#include "tq/generator/stonecove/stonecovegenerator.h"
#include "tq/generator/toolkit/gaincurve.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr std::uint16_t kFrameEdgeBlock = 1;
constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kLayerStone = 79;
constexpr std::uint16_t kLayerStoneAlt = 147;
constexpr std::uint16_t kDoorFloorMiddle = 147;
constexpr std::uint16_t kDoorFloorSide = 150;

// The ore band's width and the ore class the rock asks for, by richness.
struct OreBand {
  double width;
  int oreClass;
};
OreBand OreBandOf(int richness) {
  switch (richness) {
    case 1: return {6.0, 1};
    case 2: return {4.5, 1};
    case 3: return {3.0, 2};
    case 4: return {2.3, 2};
    case 5: return {1.5, 2};
    default: return {5.0, 1};
  }
}

}  // namespace

void StoneCoveGenerator::buildCove() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  const RegionAttributes& attributes = region().attributes;

  mHorizon = 16;
  mSpawnPosition = sf::Vector2<double>(width / 2, height / 2);
  for (int tx = 0; tx < mTerrain.width(); ++tx) {
    for (int ty = 0; ty < mTerrain.height(); ++ty) mTerrain.at(tx, ty) = TerrainCell();
  }

  const int r = static_cast<int>(mSize * 2 * 0.25);
  const int w = r / 2;
  const int tw = mTerrain.width();
  const int th = mTerrain.height();
  for (int tx = tw / 2 - w; tx <= tw / 2 + w; ++tx) {
    for (int ty = th / 2 - w; ty <= th / 2 + w; ++ty) {
      if (mTerrain.inBounds(tx, ty)) mTerrain.at(tx, ty).flag1 = true;
    }
  }

  std::vector<RasterisedShape> shapes;
  sf::IntRect cove(width / 2, height / 2, 1, 1);
  for (ClusterOutline& outline : ExtractClusterOutlines(mTerrain, 4, *mRandom, 0.0, 0.0)) {
    RasterisedPolygon raster = RasteriseSmooth(outline.loop);
    cove = UnionRect(cove, sf::IntRect(raster.x, raster.y + raster.height, raster.width, raster.height));
    shapes.emplace_back(outline.flag != 0 ? 1 : 0, std::move(outline.loop), std::move(raster));
  }

  const sf::IntRect grown = GrowRect(cove, 1);
  mBounds = sf::IntRect(grown.left + kWorldFrame, grown.top + kWorldFrame, grown.width, grown.height);
  mPlan.coveRect = cove;
  mFogHeight = static_cast<int>((cove.top - cove.height) + cove.height * attributes.fractionB);

  mRing = MakeRadialField(sf::Vector2<double>(width / 2, height / 2), mSize - 2, 3);
  Caves<UserBlock> caves = GenerateCaves<UserBlock>(
      shapes, {width, height},
      [this](const CaveSample& sample, const double& maxShapeY, CaveCell& cell, UserBlock& user) {
        caveCallback(sample, maxShapeY, cell, user);
      },
      *mRandom);

  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const UserBlock& user = caves.userBlocks.at(x, y);
      if (user.kind == 0) continue;
      mUserBlocks.at(x, y) = user;
      BlockData& cell = mBlocks.at(x, y);
      cell = caves.blocks.at(x, y);
      // The layered stone stays unmarked: only the rock is the cove's wall.
      if (user.kind == 1 && !BlocksMatch(cell.foreground.type, kLayerStone, true)) cell.foregroundExtra = 1;
    }
  }

  buildFrame(w);

  applyBlockProcesses(mPlan.coveRect);
  dressCove();

  findEntrances(std::move(caves.caves));
  floodCove();

  loadFeatures();
  placeDoors();
  layDoorFloors();

  applyProcessToBlockSet(sf::IntRect(0, height, width, height));

  if (attributes.checkpointMode >= 2) addCheckpoint(RegionPosition::Standard, 0, std::string(), 0, 0, cove);
}

void StoneCoveGenerator::buildFrame(int halfWidth) {
  const int tw = mTerrain.width();
  const int th = mTerrain.height();
  const int left = tw / 2 - halfWidth - 2;
  const int right = tw / 2 + halfWidth + 2;
  const int bottom = th / 2 - halfWidth - 2;
  const int top = th / 2 + halfWidth + 2;
  const std::uint16_t rock = region().attributes.blockD;
  for (int tx = left; tx <= right; ++tx) {
    for (int ty = bottom; ty <= top; ++ty) {
      const bool edge = tx == left || tx == right || ty == bottom || ty == top;
      for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
          const int x = 4 * tx + a;
          const int y = 4 * ty + b;
          if (!mBlocks.inBounds(x, y) || mUserBlocks.at(x, y).kind != 0) continue;
          BlockData& cell = mBlocks.at(x, y);
          cell.writeBackground(Block(kClayWall));
          cell.writeForeground(Block(edge ? kFrameEdgeBlock : rock));
          cell.foregroundExtra = 1;
          mUserBlocks.at(x, y).kind = 1;
        }
      }
    }
  }
}

void StoneCoveGenerator::findEntrances(std::vector<BlockCluster> caves) {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  int required = 0;
  for (const RegionDoor& door : region().doors) required += door.position == RegionPosition::Entrance;

  for (sf::Vector2i& entrance : mPlan.entrances) entrance = sf::Vector2i(0, 0);
  mPlan.entrances[0] = sf::Vector2i(width / 2, height / 2);

  std::stable_sort(caves.begin(), caves.end(),
                   [](const BlockCluster& a, const BlockCluster& b) { return a.count > b.count; });
  int found = 0;
  for (const BlockCluster& cave : caves) {
    if (found >= kEntrances) break;
    const int radius =
        static_cast<int>(std::ceil(std::sqrt(static_cast<float>(cave.count)) / std::numbers::pi)) + 1;
    sf::Vector2i at = findInternalDoorPosition(radius, DoorFlags{true, false, false, false}, cave.x, cave.y);
    if (at == sf::Vector2i(0, 0)) at = findInternalDoorPosition(radius, DoorFlags{}, cave.x, cave.y);
    if (at == sf::Vector2i(0, 0)) continue;
    mPlan.entrances[found++] = at;
  }

  if (found < required && mAttempt < 5) throw WorldGeneratorError("Not enough entrances found.");
}

void StoneCoveGenerator::floodCove() {
  const RegionAttributes& attributes = region().attributes;
  if (!attributes.flooded) return;
  const sf::IntRect& cove = mPlan.coveRect;
  const int height = mBlocks.height();
  const auto open = [this](int x, int y) { return mBlocks.inBounds(x, y) && mBlocks.at(x, y).foreground == Block(); };

  int lo = height;
  int hi = 0;
  for (int x = cove.left; x < cove.left + cove.width; ++x) {
    for (int y = cove.top - 1; y >= cove.top - cove.height + 1; --y) {
      if (!open(x, y)) continue;
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
  }
  if (lo >= hi) return;
  const int level = lo + CeilToInt((hi - lo) * attributes.floodLevel);
  for (int x = cove.left; x < cove.left + cove.width; ++x) {
    for (int y = lo; y < level; ++y) {
      if (!open(x, y)) continue;
      BlockData& cell = mBlocks.at(x, y);
      cell.fluid = true;
      cell.fluidKind = attributes.floodFluid;
    }
  }
}

void StoneCoveGenerator::layDoorFloors() {
  for (const DoorInfo& info : collectDoorInfo()) {
    const int x = info.record->x;
    const int y = info.record->y - 1;
    for (int dx = -1; dx <= 1; ++dx) {
      if (!mBlocks.inBounds(x + dx, y)) continue;
      BlockData& cell = mBlocks.at(x + dx, y);
      if (GetBlockInfo(cell.foreground.type, true).collision == COLLISION_TYPE_FULL) continue;
      cell.writeForeground(Block(dx == 0 ? kDoorFloorMiddle : kDoorFloorSide));
    }
  }
}

void StoneCoveGenerator::caveCallback(const CaveSample& sample, const double& /*maxShapeY*/, CaveCell& cell,
                                      UserBlock& user) {
  const double x = sample.position.x;
  const double y = sample.position.y;
  const double cy = mBlocks.height() / 2;
  const auto N = [this](double a, double b, double c) { return mRandom->noise(a, b, c); };

  cell.isCave = true;
  cell.bgDensity = 1.0f;

  const double wx = N(0.05 * x, 0.05 * y, 0);
  const double wy = N(0.17, 0.05 * x, 0.05 * y);
  const sf::Vector2<double> q(x + 10 * wx, cy + 2.5 * (y - cy) + 10 * wy);
  const double d = std::clamp(mRing(q), 0.0, 10.0);

  if (d < 1) {
    if (N(0.1 * x, 0.1 * y, 0) > 0) {
      double n = N(0.1 * x, 0.1 * y, 0.7);
      if (mRandom->uniform() < 0.2) n = -n;
      cell.bgBlock = Block(n < 0 ? 16 : 15);
    } else {
      cell.bgBlock = Block(43);
      SetRandomDecoration(*mRandom, cell.bgBlock, false);
    }

    double i1 = 0.0;
    double i2 = 0.0;
    const double f1 = std::modf((2.0 / 3.0) * 0.12 * (x + 1.5 * std::sin(0.7 * y + 0.3 * x)), &i1);
    const double f2 = std::modf((2.0 / 3.0) * 0.15 * (y + 1.5 * std::cos(0.13 * y + 0.3 * x)), &i2);
    const double v = N(3 * (Gain(f1, 0.2) + i1), 3 * (Gain(f2, 0.2) + i2), 0.13);
    const double s = Gain(std::clamp(1.2 * v + 0.5, 0.0, 1.0), 0.2) + 0.3;

    if (s > 0.3 * d + 0.4) {
      if (N(0.07 * x, 0.07 * y, 0) > 0.2) {
        cell.fgDensity = 1.0f;
        cell.fgBlock = Block(kLayerStone);
        user.kind = 1;
      } else {
        cell.fgDensity = -1.0f;
        user.kind = 2;
      }
    } else {
      cell.fgDensity = 1.0f;
      cell.fgBlock = Block(N(0.05 * (x + 30), 0.05 * (y + 15), 0) >= 0 ? kLayerStoneAlt : kLayerStone);
      user.kind = 1;
    }
    return;
  }

  cell.bgBlock = Block(kClayWall);
  cell.fgDensity = 1.0f;
  cell.fgBlock = Block(region().attributes.blockD);
  user.kind = 1;
  if (!mHasOre) return;
  const OreBand band = OreBandOf(mOre.rarity);
  if ((0.6 * mScale + 0.4) * band.width * 1.5 > d) {
    const Block ore = GetSpecOreBlockAt({x, y}, OreSpec{mOre.type, band.oreClass}, 0, *mRandom, 1.5f);
    if (!(ore == Block())) cell.fgBlock = ore;
  }
}

}  // namespace tq
