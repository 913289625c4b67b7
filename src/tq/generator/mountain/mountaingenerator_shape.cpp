// The mountain's shape: tiers from five Gaussian ridges, the dungeon mask
// they make, and the dungeon laid over it until its room count and the share
// of rooms on its paths fall in range. Also the wavy split height.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/mountain/mountaingenerator.h"

namespace tq {

namespace {

struct Ridge {
  int x = 0;
  int width = 0;
  int height = 0;
  double sigma = 0.0;
};

int RarityWeight(int rarity) {
  switch (rarity) {
    case 1:
      return 5;
    case 2:
    case 3:
      return 3;
    case 4:
    case 5:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

Dungeon MountainGenerator::layDungeon(const DungeonSpec& spec, Random& random) { return GenerateDungeon(spec, random); }

double MountainGenerator::splitHeightAt(int x, int y) const {
  return mSplitHeight * (1.0 + 0.15 * mRandom->noise(0.2 * x, 0.2 * y, 0.0));
}

std::pair<double, double> MountainGenerator::layoutValuesFromOres() {
  int sum = 0;
  for (const OreSpec& spec : mUpperOres) sum += RarityWeight(spec.rarity);
  for (const OreSpec& spec : mLowerOres) sum += RarityWeight(spec.rarity);
  const auto middle = [this]() {
    const double n = mRandom->normal(0.5, 0.2);
    return std::pair<double, double>(static_cast<float>(std::max(n, 0.45)) * 0.6 - 0.3, 0.55);
  };
  const std::pair<double, double> flat(0.1, 0.7);
  if (sum >= 5) return flat;
  if (sum >= 3) return mRandom->uniform() > 0.75 ? flat : middle();
  if (sum >= 1) return middle();
  const float v = static_cast<float>(mRandom->uniform());
  if (v > 0.9f) return flat;
  if (v > 0.5f) return middle();
  return {static_cast<float>(mRandom->normal(0.5, 0.2)) * 0.6 - 0.3, 0.5};
}

MountainGenerator::MountainLayout MountainGenerator::generateMountainLayout() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  MountainLayout layout;
  layout.ok = false;
  layout.width = width;
  layout.height = height;

  DungeonSpec spec;
  spec.dimensions = {width, height};
  spec.minRoomWidth = 6;
  spec.minRoomHeight = 6;
  spec.maxRoomWidth = 24;
  spec.maxRoomHeight = 16;
  spec.stopChance = 0.3;
  spec.connectPasses = 1;
  spec.archChance = 0.25;
  spec.orphanChance = 0.05;
  spec.wallsIntoMask = false;
  spec.snapToFour = true;
  spec.bandMean = 12.0;
  spec.bandSigma = 3.0;
  spec.corridorWidth = 4;
  spec.dropOrphans = false;
  const std::pair<double, double> values = layoutValuesFromOres();
  spec.ruinThreshold = values.first;
  spec.fillChance = values.second;
  spec.mask.resize(width, height, DungeonMask::Free);

  mLayoutAttempts = 0;
  for (int attempt = 1;; ++attempt) {
    mLayoutAttempts = attempt;
    if (attempt % 10 == 0) TQ_LOG(INFO) << "Generating mountain...";
    spec.mask.resize(width, height, DungeonMask::Free);
    layout.groundLevel = 32;

    const TierMask tiers = buildTierMask(width / 4, height / 4, height / 4 - 10, *mRandom);
    for (int x = 0; x < mPlanCells.width(); ++x) {
      for (int y = 0; y < mPlanCells.height(); ++y) {
        mPlanCells.at(x, y).inOutline = tiers.cells.at(x, y) != 0;
      }
    }
    buildFineMask(tiers, spec.mask);

    Dungeon dungeon = layDungeon(spec, *mRandom);
    const int c = static_cast<int>(dungeon.rooms.size());
    const int p = dungeon.usedRoomCount;
    if (c >= 80 && c <= 200 && c * 0.5 < p && p < c * 0.8) {
      layout.dungeon = std::move(dungeon);
      layout.segments = tiers.segments;
      layout.ok = true;
      return layout;
    }
    if (attempt >= kLayoutAttempts) return layout;
  }
}

void MountainGenerator::buildFineMask(const TierMask& tiers, Array2D<DungeonMask>& mask) {
  const int width = mask.width();
  const int height = mask.height();
  std::vector<int> leftmost(static_cast<std::size_t>(height), -1);
  std::vector<int> rightmost(static_cast<std::size_t>(height), -1);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const int t = tiers.cells.at(x / 4, y / 4);
      DungeonMask value = t == 0 ? DungeonMask::Blocked : t == 1 ? DungeonMask::Outside : DungeonMask::Free;
      if (y < 4) value = DungeonMask::Outside;
      mask.at(x, y) = value;
      if (t != 0) {
        const std::size_t row = static_cast<std::size_t>(y);
        if (leftmost[row] < 0) leftmost[row] = x;
        rightmost[row] = x;
      }
    }
  }

  struct Run {
    int column;
    int first;
    int last;
  };
  const auto runsOf = [height](const std::vector<int>& extremes) {
    std::vector<Run> runs;
    bool open = false;
    for (int y = 1; y < height; ++y) {
      const int column = extremes[static_cast<std::size_t>(y)];
      if (column < 0) {
        open = false;
        continue;
      }
      if (open && runs.back().column == column) {
        runs.back().last = y;
      } else {
        runs.push_back({column, y, y});
        open = true;
      }
    }
    return runs;
  };
  const std::vector<Run> leftRuns = runsOf(leftmost);
  const std::vector<Run> rightRuns = runsOf(rightmost);

  const auto slope = [&](const std::vector<Run>& runs, int side) {
    for (const Run& run : runs) {
      const double rate = std::max(mRandom->normal(0.0625, 0.015625), 0.015625);
      for (int y = run.first; y <= run.last; ++y) {
        const int n = CeilToInt((y - run.first) * rate);
        for (int k = 0; k < n; ++k) {
          const int x = run.column + side - k * side;
          if (mask.inBounds(x, y)) mask.at(x, y) = DungeonMask::Blocked;
        }
      }
    }
  };
  slope(leftRuns, -1);
  slope(rightRuns, 1);
}

MountainGenerator::TierMask MountainGenerator::buildTierMask(int planWidth, int planHeight, int maxHeight,
                                                             Random& random) {
  TierMask result;
  result.segments = planSegments(maxHeight, planWidth, random);
  result.cells.resize(planWidth, planHeight, 0);
  for (int x = 0; x < planWidth; ++x) {
    for (int y = 0; y < planHeight; ++y) {
      int& cell = result.cells.at(x, y);
      for (const Segment& segment : result.segments) {
        const int a = segment.x;
        const int b = a + segment.width - 1;
        const int h = segment.height;
        if (cell == 0 && a <= x && x <= b && y <= h) cell = 1;
        if (cell == 1 && a + 1 <= x && x <= b - 2 && y <= h - 2) cell = 2;
      }
    }
  }
  return result;
}

std::vector<MountainGenerator::Segment> MountainGenerator::planSegments(int maxHeight, int planWidth, Random& random) {
  const bool tall = random.uniform() < 0.5;
  const double v = random.uniform();
  const int c = v < 0.5 ? static_cast<int>(std::floor(planWidth / 2.5)) : planWidth / 3;
  const double e = std::max(std::ceil(c * 2.5 / 5.0), 3.0);

  Ridge ridges[5];
  for (int i = 0; i < 5; ++i) {
    const double w = std::max(random.normal(e, e * 0.25), 3.0);
    const double k = 1.0 - std::clamp(std::fabs(i - 2.5) / 2.5, 0.0, 1.0);
    const double peak = tall ? random.normal(3.0 * w, w * 0.125) : random.normal(2.0 * w, w * 0.25);
    const int h = static_cast<int>(std::min((0.5 * k + 1.0) * peak, static_cast<double>(maxHeight)));
    const int x = static_cast<int>(2 * (c / 2) * (i * 0.25) - c / 2) + planWidth / 2;
    ridges[i] = {x, static_cast<int>(w), h, w * 0.125};
  }

  std::vector<Segment> segments;
  for (const Ridge& ridge : ridges) {
    const double l = random.uniformReal(1.0, 2.0);
    const int m = CeilToInt(l * ridge.width * 0.5);
    const int samples = random.uniformInt(0, 3) + std::max(m, 3);
    int left = std::max(ridge.x - ridge.width / 2, 1);
    if (left == ridge.x) left = ridge.x - 1;
    int right = std::min(ridge.x + ridge.width / 2, planWidth - 1);
    if (right == ridge.x) right = ridge.x + 1;
    for (int j = 0; j < samples; ++j) {
      const int d = static_cast<int>(std::round(static_cast<double>(j) * (right - left) / (samples - 1) + left));
      double f = 0.0;
      double a = 0.0;
      for (const Ridge& q : ridges) {
        const double g = GaussianBell(d, q.x, q.sigma);
        f += q.height * g;
        if (g > 0.05) a += q.width / 3 + std::fabs(random.normal(0.0, 0.5));
      }
      if (a >= 1.0 && f >= 1.0) {
        const int w = std::max(FloorToInt(a), 1);
        const int h = std::max(std::min(FloorToInt(f), maxHeight), 1);
        segments.push_back({d - w / 2, w, h, ridge.x, ridge.height});
      }
    }
  }
  std::stable_sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) { return a.x < b.x; });
  return segments;
}

}  // namespace tq
