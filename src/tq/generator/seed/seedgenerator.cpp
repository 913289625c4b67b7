// The seed region's stages: the vents and the surface plan, the pod walls,
// the vent shafts and the fluid sources.

#include "tq/generator/seed/seedgenerator.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/fluidflood.h"

namespace tq {

SeedGenerator::SeedGenerator(WorldGenerator* worldGenerator, Random* random)
    : WorldGeneratorImpl(worldGenerator, random) {
  mGlooper.random = random;
}

SeedGenerator::~SeedGenerator() = default;

int SeedGenerator::workHeight() const { return (2 * mHeight * 256) / 3; }

void SeedGenerator::generate() {
  const int width = mWidth * 256;
  const int height = workHeight();

  TQ_LOG(INFO) << "SeedGenerator: Create World";
  mHorizon = 64;
  mSpawnPosition = {width / 2.0, 0.75 * height};
  mBubblePoints.clear();

  TQ_LOG(INFO) << "SeedGenerator: High-level Plan";
  planVents();

  TQ_LOG(INFO) << "SeedGenerator: Surface Plan";
  std::vector<ClusterOutline> outlines = planSurface();

  TQ_LOG(INFO) << "SeedGenerator: Caving and Glooping";
  const Caves<SeedBlock> caves = carveAndGloop(std::move(outlines));
  shapePodWalls();

  TQ_LOG(INFO) << "SeedGenerator: Venting";
  digVents();

  TQ_LOG(INFO) << "SeedGenerator: Corals";
  placeCorals();
  placeCoralPlants();
  placeFlowers();
  decorateSubChunks(caves);
  releaseFluids();
}

void SeedGenerator::planVents() {
  const int width = mWidth * 256;
  const int height = workHeight();
  mTerrain.resize(width / 4, height / 4, TerrainCell());
  mPlanCells.resize(width / 4, height / 4, SeedPlanCell());
  mVents.clear();
  double x = -width / 6.0;
  for (int i = 0; i < 3; ++i) {
    x += mRandom->uniformReal(0.8, 1.2) * width / 3.0;
    const double c = mRandom->uniformReal(0.0, 1.0);
    mVents.push_back({x, 0.0, 14.0 * c + 12.0, 12.0 * c + 4.0, (0.75 * height - 16.0) * c + 16.0});
  }
}

std::vector<ClusterOutline> SeedGenerator::planSurface() {
  const int columns = mTerrain.width();
  const int rows = mTerrain.height();
  std::vector<double> base(static_cast<std::size_t>(columns));
  for (int j = 0; j < columns; ++j) {
    base[static_cast<std::size_t>(j)] = mRandom->noise(0.05 * j, 0.0, 0.0) * 2.0 + 0.85 * rows;
  }

  for (int j = 0; j < columns; ++j) {
    const double X = 4.0 * j;
    const double b = base[static_cast<std::size_t>(j)];
    double best = 0.0;
    double lift = 0.0;
    for (Vent& vent : mVents) {
      const double half = 0.75 * vent.width;
      const double off = std::abs(X - vent.x);
      if (off >= half) continue;
      best = std::max(best, std::pow((half - off) / half, 0.25));
      lift = vent.rise * 0.25 + b;
      vent.top = std::max(vent.top, lift * 4.0 * best);
    }
    // A column with no vent near keeps its base height (best is 0).
    const double J = (lift - b) * best + b;
    for (int k = 0; k < rows && k < J; ++k) mTerrain.at(j, k).flag1 = true;
  }

  // The spawn stands on the highest ground step of a drawn column.
  const int c = mRandom->uniformInt(6, columns - 6);
  for (int j = 1; j <= rows; ++j) {
    if (mTerrain.at(c, j - 1).flag1 && !(mTerrain.inBounds(c, j) && mTerrain.at(c, j).flag1)) {
      mSpawnPosition = {4.0 * c, 4.0 * j + 3.0};
    }
  }

  for (const Vent& vent : mVents) {
    const int i = FloorToInt(vent.x / 4.0);
    const int j = FloorToInt(vent.top / 4.0);
    if (mPlanCells.inBounds(i, j)) mPlanCells.at(i, j).mark = 1;
  }
  return ExtractClusterOutlines(mTerrain, 4, *mRandom, 0.03, 0.4);
}

void SeedGenerator::shapePodWalls() {
  for (int x = 0; x < mSeedBlocks.width(); ++x) {
    for (int y = 0; y < mSeedBlocks.height(); ++y) {
      BlockData& cell = mBlocks.at(x, y);
      if (cell.foreground == Block() || mSeedBlocks.at(x, y).kind != kPodWall) continue;
      Block block;
      if (mRandom->noise(0.23 * x, 0.23 * y, 0.0) > 0.75) {
        block.type = kPodWallBlock;
        block.variant = static_cast<std::uint8_t>(mRandom->uniformInt(0, 3));
      } else {
        // The pattern digit, with edges where the neighbouring digit differs.
        const int d = PatternTileAt(x, y);
        block.type = kPatternedPodBlock;
        block.aux3 = static_cast<std::uint8_t>(d);
        block.aux2 = static_cast<std::uint8_t>(8 * (PatternTileAt(x, y + 1) != d) + 4 * (PatternTileAt(x, y - 1) != d) +
                                               2 * (PatternTileAt(x + 1, y) != d) + (PatternTileAt(x - 1, y) != d));
      }
      cell.writeForeground(block);
    }
  }
}

void SeedGenerator::digVents() {
  const auto set = [this](int x, int y, int kind, const Block& foreground) {
    if (!mSeedBlocks.inBounds(x, y)) return false;
    mSeedBlocks.at(x, y).kind = kind;
    mBlocks.at(x, y).writeForeground(foreground);
    return true;
  };

  for (const Vent& vent : mVents) {
    const int first = FloorToInt(vent.top + 3.0);
    const int last = FloorToInt(vent.top - vent.depth);
    double w = 0.0;
    double centre = vent.x;
    for (int r = first, k = 0; r >= last; --r, ++k) {
      const double ratio = std::clamp(k / vent.depth, 0.0, 1.0);
      const double s = std::clamp(((k - 8) * 0.125 + 1.0) * 0.5, 0.4, 1.0);
      w = vent.width * s * (mRandom->noise(0.17 * r, 0.17 * vent.x, 0.0) * 0.5 + ratio * 0.05 + 1.0);
      centre = vent.x + 4.0 * mRandom->noise(vent.x, 0.13 * r, 1.3);
      const int h = FloorToInt(w) / 2;
      const int at = FloorToInt(centre);
      for (int c = -h; c <= h; ++c) {
        if (c < 2 - h || c > h - 2) {
          set(at + c, r, kVentWall, Block(kVentWallBlock));
        } else if (set(at + c, r, kOpen, Block())) {
          mBlocks.at(at + c, r).writeBackground(Block(kShaftBackground));
        }
      }
    }

    // Plugged below the last row, lidded near the top across the shaft.
    const int h2 = FloorToInt(w / 2.0) / 2;
    const int at = FloorToInt(centre);
    const int lid = FloorToInt(vent.top - 2.0);
    for (int c = -h2; c <= h2; ++c) set(at + c, last - 1, kVentPlug, Block(kVentPlugBlock));
    for (int c = -h2; c <= h2; ++c) {
      if (mSeedBlocks.inBounds(at + c, lid) && mSeedBlocks.at(at + c, lid).kind == kOpen) {
        set(at + c, lid, kVentLid, Block(kVentLidBlock));
      }
    }
  }
}

void SeedGenerator::releaseFluids() {
  std::vector<sf::Vector2i> starts;
  for (int x = 0; x < mSeedBlocks.width(); ++x) {
    for (int y = 0; y < mSeedBlocks.height(); ++y) {
      BlockData& cell = mBlocks.at(x, y);
      if (cell.foreground == Block() || mSeedBlocks.at(x, y).kind != kPodSource) continue;
      cell.writeForeground(Block());
      starts.push_back({x, y});
    }
  }
  const sf::IntRect whole(0, mBlocks.height() - 1, mBlocks.width(), mBlocks.height());
  for (const sf::Vector2i& start : starts) Flood(mBlocks, 1, whole, start.x, start.y);
}

}  // namespace tq
