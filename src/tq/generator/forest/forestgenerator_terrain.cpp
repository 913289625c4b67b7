// The forest's surface profile on the plan grid: a walk over the columns
// of flat stretches, slopes and waterfall steps, flat zones kept for the
// surface doors, the house sites, the soil-style spans of the surface and
// the candidate centres of the hives.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/polygonloop.h"
#include "tq/generator/shapes/smoothpolygon.h"
#include "tq/common/random/random.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

enum class Segment { Flat, Rise, Fall, RisingWaterfall, FallingWaterfall };

// Terrain edge kinds of a column's top cell.
constexpr int kRiseTop = 1;
constexpr int kFallTop = 2;
constexpr int kRisingLip = 4;
constexpr int kFallingLip = 8;

}  // namespace

void ForestGenerator::planTerrain() {
  const int tw = mTerrain.width();
  const int th = mTerrain.height();
  const int width = mBlocks.width();
  const RegionAttributes& attributes = region().attributes;

  const auto inGrid = [&](int i, int j) { return i >= 0 && j >= 0 && i < tw && j < th; };
  const auto fillColumn = [&](int i, int top) {
    if (i < 0 || i >= tw) return;
    for (int j = 0; j <= top && j < th; ++j) mTerrain.at(i, j).flag1 = true;
  };
  const auto markAbove = [&](int i, int j) {
    if (inGrid(i, j)) mPlanCells.at(i, j).aboveSurface = true;
  };
  const auto reserved = [&](int i) {
    return (i >= -1 && i <= 6) || (i >= tw - 6 && i <= tw + 1) || (i >= tw / 2 - 4 && i <= tw / 2 + 4);
  };

  mPlan.surfaceLevel = th * 4;
  int h = th / 2;
  int budget = 3;
  if (mTreeDensity > 0.6) {
    budget = mRandom->uniformInt(0, 1);
  } else if (mTreeDensity > 0.3) {
    budget = mRandom->uniformInt(1, 2);
  }
  const double slopeChance = mTreeDensity > 0.6 ? 0.2 : mTreeDensity > 0.3 ? 0.5 : 0.66;

  Segment segment = Segment::Flat;
  int segmentWidth = 1;
  int waterfalls = 0;
  int direction = 0;
  int balance = 0;
  double flatWidth = 0.0;
  double flatArea = 0.0;
  int x = 0;
  while (x < tw) {
    switch (segment) {
      case Segment::Flat: {
        const int c = std::min(h, th - 1);
        for (int i = x; i < x + segmentWidth; ++i) {
          if (i >= tw) break;
          fillColumn(i, c);
          if (c < th - 1) {
            PlanCell& above = mPlanCells.at(i, c + 1);
            above.aboveSurface = true;
            if (reserved(i)) above.flatZone = true;
          }
        }
        flatWidth += segmentWidth;
        flatArea += static_cast<double>(segmentWidth) * c;
        h = c;
        break;
      }
      case Segment::Rise:
      case Segment::Fall: {
        const bool rise = segment == Segment::Rise;
        const int s = std::min(rise ? h + 1 : h - 1, th - 1);
        const int e = std::min(rise ? h + segmentWidth : h - segmentWidth, th - 1);
        for (int m = 0; m < segmentWidth; ++m) {
          int height = static_cast<int>(std::floor(s + static_cast<double>(e - s) * m / segmentWidth));
          height = std::max(0, std::min(height, th - 2));
          const int i = x + m;
          fillColumn(i, height);
          if (inGrid(i, height)) mTerrain.at(i, height).value = rise ? kRiseTop : kFallTop;
          if (height < th - 1) markAbove(i, height + 2);
          h = height;
        }
        balance += rise ? 1 : -1;
        break;
      }
      case Segment::RisingWaterfall:
      case Segment::FallingWaterfall: {
        const bool rising = segment == Segment::RisingWaterfall;
        int step = static_cast<int>(std::floor(mRandom->normal(0.0, 1.0) + 2.0));
        if (step > 1) step = 2;
        const int n = rising ? h + step : h - step;
        const bool fits = (rising ? n < th - 2 : n >= 1) && x + 3 < tw;
        if (!fits) {
          TQ_LOG(INFO) << "Couldn't fit a waterfall in.";
          segmentWidth = 0;
          break;
        }
        if (rising) {
          fillColumn(x, h);
          fillColumn(x + 1, h);
          fillColumn(x + 2, n);
          markAbove(x + 2, n + 1);
          if (inGrid(x + 1, n)) {
            mTerrain.at(x + 1, n).flag1 = true;
            mTerrain.at(x + 1, n).value = kRisingLip;
          }
          if (inGrid(x + 1, n + 1)) {
            mPlanCells.at(x + 1, n + 1).aboveSurface = true;
            mPlanCells.at(x + 1, n + 1).waterfall = true;
          }
          ++direction;
        } else {
          fillColumn(x, h);
          markAbove(x, h + 1);
          if (inGrid(x + 1, h)) {
            mTerrain.at(x + 1, h).flag1 = true;
            mTerrain.at(x + 1, h).value = kFallingLip;
          }
          markAbove(x + 1, h + 1);
          if (inGrid(x + 1, h + step + 1)) mPlanCells.at(x + 1, h + step + 1).waterfall = true;
          fillColumn(x + 1, n);
          fillColumn(x + 2, n);
          --direction;
        }
        ++waterfalls;
        h = n;
        break;
      }
    }
    x += segmentWidth;

    if (segment != Segment::Flat) {
      segment = Segment::Flat;
      segmentWidth = mRandom->uniform() > 0.5 ? 3 : 2;
      continue;
    }
    if (waterfalls < budget) {
      if ((direction <= 0 && mRandom->uniform() < 0.2) || mRandom->uniform() < 0.05) {
        segment = Segment::RisingWaterfall;
        segmentWidth = 3;
        continue;
      }
      if ((direction >= 0 && mRandom->uniform() < 0.2) || mRandom->uniform() < 0.05) {
        segment = Segment::FallingWaterfall;
        segmentWidth = 3;
        continue;
      }
    }
    if (mRandom->uniform() < slopeChance) {
      segment = mRandom->uniform() - 0.25 * balance > 0.5 ? Segment::Rise : Segment::Fall;
      segmentWidth = mRandom->uniform() > 0.5 ? 2 : 1;
    } else {
      segment = Segment::Flat;
      segmentWidth = 1;
    }
  }

  const double mean = flatArea * 8.0 / flatWidth;
  mHorizon = static_cast<int>(std::floor(mean));
  mFogHeight = mHorizon - static_cast<int>(64.0 - 96.0 * attributes.fractionB);

  // House sites, none where bones lie on the surface.
  int bones = 0;
  for (const RegionFeature& feature : region().features) bones += feature.type == 32;
  int houses = mRandom->uniform() < 0.75 ? mRandom->uniformInt(1, 2) : 0;
  if (bones > 0) houses = 0;
  if (houses > 0) {
    const double spacing = tw / houses;
    const int first = static_cast<int>(std::floor(mRandom->normal(spacing, 2.0)));
    int column = first < 3 ? 1 : first / 2;
    for (int house = 0; house < houses && column >= 0 && column < tw; ++house) {
      for (int j = th - 1; j >= 0; --j) {
        if (!mTerrain.at(column, j).flag1) continue;
        if (j + 1 < th) mPlanCells.at(column, j + 1).type = kHouseSite;
        break;
      }
      const int next = static_cast<int>(std::floor(mRandom->normal(spacing, 2.0)));
      column += next < 2 ? 1 : next;
    }
  }

  mSurfaceSpans.clear();
  for (double at = -40.0 * mRandom->uniform(); at < width + 40;) {
    const double length = mRandom->uniform() < 0.2 ? mRandom->normal(20.0, 5.0) : mRandom->normal(40.0, 10.0);
    const double end = at + length;
    int kind = 0;
    if (mRandom->uniform() <= 0.125) {
      kind = 2;
    } else if (mRandom->uniform() <= 0.3) {
      kind = 1;
    }
    mSurfaceSpans.push_back({at, end, kind});
    at = end + mRandom->normal(16.0, 8.0);
  }

  // Hive centres: the first eight of each kind spread over the width.
  std::vector<int> hives;
  const std::vector<RegionFeature>& features = region().features;
  for (std::size_t f = 0; f < features.size(); ++f) {
    if (features[f].type == 67) hives.push_back(static_cast<int>(f));
  }
  TQ_LOG(WARN) << "Disabled extra hives!";
  std::vector<double> underColumns;
  std::vector<double> caveColumns;
  for (int k = 0; k < 8; ++k) {
    underColumns.push_back(k / 7.0);
    caveColumns.push_back(k / 7.0);
  }
  mRandom->shuffle(underColumns.begin(), underColumns.end());
  mRandom->shuffle(caveColumns.begin(), caveColumns.end());
  const auto column = [&](std::vector<double>& list) {
    double t = mRandom->uniformReal(0.0, 1.0);
    if (!list.empty()) {
      t = list.back();
      list.pop_back();
    }
    return t;
  };
  for (int f : hives) {
    const RegionPosition position = features[static_cast<std::size_t>(f)].position;
    const int index = static_cast<int>(mHivePoints.size());
    if (position == RegionPosition::ForestUnderforest) {
      const double t = column(underColumns);
      const double y = mean + mRandom->uniformReal(-32.0, -8.0);
      const double hx = 16 + (width - 32) * t;
      mHivePoints.emplace_back(hx, y);
      mUnderHiveCentres.push_back({index, static_cast<int>(hx), static_cast<int>(y)});
    } else {
      if (position != RegionPosition::ForestCave) {
        TQ_LOG(WARN) << "Unsupported position " << RegionPositionToString(position) << " for hive!";
      }
      const double t = column(caveColumns);
      const double hx = 32 + (width - 64) * t;
      const double y = mRandom->uniformReal(16.0, 48.0);
      mHivePoints.emplace_back(hx, y);
      mCaveHiveCentres.push_back({index, static_cast<int>(hx), static_cast<int>(y)});
    }
  }
}

}  // namespace tq

namespace tq {

int ForestGenerator::caveSurfaceRow(const std::vector<RasterisedShape>& shapes, int x) const {
  for (int y = mBlocks.height(); y >= 0; --y) {
    if (planCellAt(x / 8, y / 8).type == kHouseSite) return -1;
    for (const RasterisedShape& shape : shapes) {
      if (shape.marker != 0) continue;
      const RasterisedPolygon& raster = shape.raster;
      const int i = x - raster.x;
      const int j = y - raster.y;
      if (i < 0 || j < 0 || i >= raster.blocks.width() || j >= raster.blocks.height()) continue;
      if (raster.blocks.at(i, j).shape != BlockShape::Empty) return y;
    }
  }
  return -1;
}

std::vector<ForestGenerator::CaveRecord> ForestGenerator::addShallowCaves(std::vector<RasterisedShape>& shapes) {
  const int width = mBlocks.width();
  std::vector<CaveRecord> caves;
  const auto add = [&](double cx, double cy, double w, double h) {
    std::vector<sf::Vector2<double>> points = {
        {cx - w / 2, cy}, {cx + w / 2, cy}, {cx + w / 3, cy + h}, {cx - w / 3, cy + h}};
    points = SmoothLoop(RoughenLoop(std::move(points), 0.2, width, *mRandom, w / 8), 2);
    PolygonLoop loop(std::move(points));
    loop.update();
    RasterisedPolygon raster = RasteriseSmooth(loop);
    for (int bx = raster.x; bx <= raster.x + raster.width; ++bx) {
      for (int by = raster.y; by <= raster.y + raster.height; ++by) {
        if (bx >= 0 && by >= 0 && bx < mUserBlocks.width() && by < mUserBlocks.height()) {
          mUserBlocks.at(bx, by).inShallowZone = true;
        }
      }
    }
    caves.push_back({{cx, cy}, {w, h}, loop});
    shapes.emplace_back(0, std::move(loop), std::move(raster));
  };

  int n = static_cast<int>(mRandom->normal(4.0, 2.0));
  if (n < 2) n = 1;
  for (int d = 0; d < n; ++d) {
    if (mRandom->uniform() < 0.1) continue;
    const double w = mRandom->normal(16.0, 4.0);
    const double h = mRandom->normal(w, w / 2);
    const int x = std::clamp(
        static_cast<int>(std::floor(mRandom->uniformReal(d * width / n - w, (d + 1) * width / n + w))), 0, width - 1);
    const int y = caveSurfaceRow(shapes, x);
    if (y <= 4) continue;
    const int v = mRandom->uniformInt(0, 2);
    add(x, y - std::min(static_cast<int>(h) / 4, 4), w, h);
    if (v > 0) {
      const int s = mRandom->uniformInt(0, 1) == 0 ? -1 : 1;
      const double d1 = mRandom->uniformReal(w / 4, w);
      add(x + s * d1, y - std::min(static_cast<int>(0.7 * h) / 4, 4), 0.7 * w, 0.7 * h);
      if (v > 1) {
        const double d2 = mRandom->uniformReal(w / 4, w);
        add(x - s * d2, y - std::min(static_cast<int>(0.7 * h) / 4, 4), 0.7 * w, 0.7 * h);
      }
    }
  }
  return caves;
}

std::vector<ForestGenerator::CaveRecord> ForestGenerator::addDeepCaves(std::vector<RasterisedShape>& shapes) {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  std::vector<CaveRecord> caves;
  const int n = mRandom->chooseWeighted<int>({{0, 0.5f}, {1, 0.5f}, {2, 0.25f}, {3, 0.1f}});
  const bool tall = mRandom->uniform() < 0.1;
  for (int c = 0; c < n; ++c) {
    const double w = mRandom->normal(14.0, 4.0);
    double h = mRandom->normal(height / 8, height / 16);
    if (w <= 0 || h <= 0) continue;
    if (tall) h *= 3;
    const int x = std::clamp(
        static_cast<int>(std::floor(mRandom->uniformReal(c * width / n, (c + 1) * width / n))), 0, width);
    const int y = caveSurfaceRow(shapes, x);
    if (y <= 0 || y >= height - 4) continue;
    const double cx = x;
    const double cy = y + 4;
    std::vector<sf::Vector2<double>> points = {{cx - w / 2, cy - h}, {cx + w / 2, cy - h}};
    for (int i = 1; i <= 7; ++i) points.emplace_back(cx + w / 2, cy - h + i * h / 8);
    points.emplace_back(cx + w / 2, cy);
    points.emplace_back(cx - w / 2, cy);
    for (int i = 1; i <= 7; ++i) points.emplace_back(cx - w / 2, cy - i * h / 8);
    PolygonLoop loop(RoughenLoop(std::move(points), 0.0, width, *mRandom, w / 8));
    loop.update();
    RasterisedPolygon raster = RasteriseSmooth(loop);
    caves.push_back({{cx, cy}, {w, h}, loop});
    shapes.emplace_back(1, std::move(loop), std::move(raster));
  }
  return caves;
}

}  // namespace tq
