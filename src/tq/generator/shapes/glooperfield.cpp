#include "tq/generator/shapes/glooperfield.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/world/vectorhash.h"

namespace tq {

namespace {

constexpr double kPi = 3.141592653589793;

// Rows top first (y mod 5 = 4 is the first row).
constexpr const char* kPatterns[4] = {
    "11222" "11222" "34222" "55534" "55543",
    "12223" "32224" "12223" "55334" "55333",
    "11233" "11433" "43125" "55244" "55344",
    "12123" "23335" "13334" "23335" "45454",
};

// The blob centres by square of a grid, for the push apart: a centre
// farther than the reach from another (in either coordinate) never moves it,
// so each centre needs only the centres of the squares around it. The
// squares are wider than the reach by slack() and a margin, so the centres
// they give stay enough while the asking centre moves less than slack().
class CentreBuckets {
 public:
  CentreBuckets(const std::vector<sf::Vector2<double>>& centres, double reach, double width, double height)
      : mSlack(0.25 * reach), mSize(1.25 * reach + 1.0) {
    mColumns = std::max(1, static_cast<int>(width / mSize) + 1);
    mRows = std::max(1, static_cast<int>(height / mSize) + 1);
    mBuckets.resize(static_cast<std::size_t>(mColumns) * static_cast<std::size_t>(mRows));
    for (std::size_t i = 0; i < centres.size(); ++i) bucketAt(centres[i]).push_back(static_cast<int>(i));
  }

  double slack() const { return mSlack; }

  // The centres of index first on in the squares around p, in index order.
  void near(sf::Vector2<double> p, int first, std::vector<int>& out) const {
    out.clear();
    const int bx = column(p.x);
    const int by = row(p.y);
    for (int x = std::max(bx - 1, 0); x <= std::min(bx + 1, mColumns - 1); ++x) {
      for (int y = std::max(by - 1, 0); y <= std::min(by + 1, mRows - 1); ++y) {
        for (const int i : mBuckets[index(x, y)]) {
          if (i >= first) out.push_back(i);
        }
      }
    }
    std::sort(out.begin(), out.end());
  }

  void moved(int i, sf::Vector2<double> from, sf::Vector2<double> to) {
    std::vector<int>& old = bucketAt(from);
    std::vector<int>& now = bucketAt(to);
    if (&old == &now) return;
    old.erase(std::find(old.begin(), old.end(), i));
    now.push_back(i);
  }

 private:
  int column(double x) const { return std::clamp(static_cast<int>(x / mSize), 0, mColumns - 1); }
  int row(double y) const { return std::clamp(static_cast<int>(y / mSize), 0, mRows - 1); }
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(mColumns);
  }
  std::vector<int>& bucketAt(sf::Vector2<double> p) { return mBuckets[index(column(p.x), row(p.y))]; }

  double mSlack;
  double mSize;
  int mColumns = 1;
  int mRows = 1;
  std::vector<std::vector<int>> mBuckets;
};

}  // namespace

namespace {

// Keeps the closer of two candidates, as a walk over the centres in index
// order does: the nearer distance, the lower index on a tie.
void Consider(Glooper::CellResult& r, double d, int i) {
  const auto before = [](double da, int ia, double db, int ib) { return da < db || (da == db && ia < ib); };
  if (before(d, i, r.nearest, r.nearestIndex)) {
    r.second = r.nearest;
    r.secondIndex = r.nearestIndex;
    r.nearest = d;
    r.nearestIndex = i;
  } else if (before(d, i, r.second, r.secondIndex)) {
    r.second = d;
    r.secondIndex = i;
  }
}

// The centres bucketed in square cells over their bounding box, so a point
// inside the box looks at the rings of cells around its own only until no
// farther cell can hold one of its two nearest centres. Answers exactly
// what the walk over every centre answers (the same distances, the same
// indices on ties); points outside the box take that walk.
class NearestCentres {
 public:
  explicit NearestCentres(std::vector<sf::Vector2<double>> centres) : mCentres(std::move(centres)) {
    if (mCentres.empty()) return;
    double right = mCentres.front().x, top = mCentres.front().y;
    mLeft = right;
    mBottom = top;
    for (const sf::Vector2<double>& c : mCentres) {
      mLeft = std::min(mLeft, c.x), right = std::max(right, c.x);
      mBottom = std::min(mBottom, c.y), top = std::max(top, c.y);
    }
    // About two centres a cell.
    const double area = std::max((right - mLeft) * (top - mBottom), 1e-9);
    mCell = std::max({std::sqrt(2.0 * area / static_cast<double>(mCentres.size())), (right - mLeft) / 4000.0,
                      (top - mBottom) / 4000.0, 1e-6});
    mColumns = static_cast<int>((right - mLeft) / mCell) + 1;
    mRows = static_cast<int>((top - mBottom) / mCell) + 1;
    mRight = mLeft + mColumns * mCell;
    mTop = mBottom + mRows * mCell;
    mCells.assign(static_cast<std::size_t>(mColumns) * static_cast<std::size_t>(mRows), {});
    for (int i = 0; i < static_cast<int>(mCentres.size()); ++i) {
      const sf::Vector2<double>& c = mCentres[static_cast<std::size_t>(i)];
      mCells[cellIndex(columnOf(c.x), rowOf(c.y))].push_back(i);
    }
  }

  Glooper::CellResult nearest(sf::Vector2<double> p) const {
    Glooper::CellResult r;
    r.nearest = std::numeric_limits<double>::max();
    r.second = std::numeric_limits<double>::max();
    r.nearestIndex = 0;
    r.secondIndex = 0;
    const int count = static_cast<int>(mCentres.size());
    const auto visit = [&](int i) {
      const sf::Vector2<double>& c = mCentres[static_cast<std::size_t>(i)];
      Consider(r, std::hypot(p.x - c.x, p.y - c.y), i);
    };
    if (count < 32 || !(p.x >= mLeft && p.x < mRight && p.y >= mBottom && p.y < mTop)) {
      for (int i = 0; i < count; ++i) visit(i);
      return r;
    }
    const int cx = columnOf(p.x);
    const int cy = rowOf(p.y);
    const int rings = std::max({cx, mColumns - 1 - cx, cy, mRows - 1 - cy});
    int seen = 0;
    for (int k = 0; k <= rings; ++k) {
      for (int y = cy - k; y <= cy + k; ++y) {
        if (y < 0 || y >= mRows) continue;
        const bool edgeRow = y == cy - k || y == cy + k;
        for (int x = cx - k; x <= cx + k; x += edgeRow ? 1 : 2 * k) {
          if (x >= 0 && x < mColumns) {
            for (const int i : mCells[cellIndex(x, y)]) visit(i), ++seen;
          }
          if (k == 0) break;
        }
      }
      // Every centre beyond ring k lies more than k cells from p; with a
      // margin for rounding, one that far can neither beat nor tie the
      // second nearest.
      if (seen >= 2 && r.second < k * mCell * (1.0 - 1e-9)) break;
    }
    return r;
  }

 private:
  int columnOf(double x) const { return std::clamp(static_cast<int>((x - mLeft) / mCell), 0, mColumns - 1); }
  int rowOf(double y) const { return std::clamp(static_cast<int>((y - mBottom) / mCell), 0, mRows - 1); }
  std::size_t cellIndex(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(mColumns) + static_cast<std::size_t>(x);
  }

  std::vector<sf::Vector2<double>> mCentres;
  double mLeft = 0.0, mBottom = 0.0, mRight = 0.0, mTop = 0.0, mCell = 1.0;
  int mColumns = 1, mRows = 1;
  std::vector<std::vector<int>> mCells;
};

}  // namespace

Glooper::Field MakeGlooper(std::vector<sf::Vector2<double>> centres) {
  auto index = std::make_shared<const NearestCentres>(std::move(centres));
  return [index](sf::Vector2<double> p) { return index->nearest(p); };
}

void ScatterBlobCentres(Glooper& glooper, double radius, double density, double width, double height) {
  TQ_CHECK(glooper.random != nullptr) << "ScatterBlobCentres needs the owner's random source";
  Random& random = *glooper.random;
  glooper.centres.clear();
  glooper.radius = radius;
  glooper.width = width;
  glooper.height = height;

  const int count = static_cast<int>(height * width * (density * 3.0) / (radius * kPi * radius));
  std::vector<sf::Vector2<double>>& centres = glooper.centres;
  for (int i = 0; i < count; ++i) {
    const double x = random.uniform() * width;
    const double y = random.uniform() * height;
    centres.emplace_back(x, y);
  }

  // Push close centres apart, less in each pass; the last pass moves
  // nothing. Moves land in place, so later pairs see them.
  const double reach = 1.5 * radius;
  CentreBuckets buckets(centres, reach, width, height);
  std::vector<int> near;
  for (int f = 9; f >= 0; --f) {
    const double t = f * 0.04 / 9.0;
    for (std::size_t i = 0; i < centres.size(); ++i) {
      sf::Vector2<double>& p = centres[i];
      const sf::Vector2<double> start = p;
      // Each centre against every centre in order, leaving out the pairs
      // farther apart than the reach: the centres the buckets around where
      // p stood hold, taken again from where p stands once it has moved
      // too far. (The centre itself may be left out: it never moves p.)
      sf::Vector2<double> from = p;
      int next = 0;
      while (next >= 0) {
        buckets.near(from, next, near);
        next = -1;
        for (const int j : near) {
          const sf::Vector2<double>& q = centres[static_cast<std::size_t>(j)];
          // Never nearer than the larger of the two offsets: most pairs are
          // settled without the square root.
          if (std::abs(q.x - p.x) >= reach || std::abs(q.y - p.y) >= reach) continue;
          const double d = std::hypot(q.x - p.x, q.y - p.y);
          if (d >= reach) continue;
          const double k = reach - d;
          p.x = std::clamp(p.x - k * (q.x - p.x) * t, 0.0, width);
          p.y = std::clamp(p.y - k * (q.y - p.y) * t, 0.0, height);
          if (std::abs(p.x - from.x) > buckets.slack() || std::abs(p.y - from.y) > buckets.slack()) {
            from = p;
            next = j + 1;
            break;
          }
        }
      }
      buckets.moved(static_cast<int>(i), start, p);
    }
  }

  glooper.field = MakeGlooper(centres);
}

GlooperCell Glooper::cellKindAt(double x, double y, double bias) const { return cellKindOf(levelAt(x, y), bias); }

Glooper::Level Glooper::levelAt(double x, double y) const {
  const CellResult r = field(sf::Vector2<double>(x, y));
  Level at;
  // The blob's edge wobbles by up to a sixth of the radius along x.
  at.level = (r.nearest - (std::sin(0.06 * x) * radius / 6.0 + radius)) / (std::cos(0.08 * y) * 0.2 + 3.0);
  at.nearestIndex = r.nearestIndex;
  return at;
}

GlooperCell Glooper::cellKindOf(const Level& at, double bias) {
  GlooperCell cell;
  cell.level = at.level;
  if (bias > 0.5 && bias < 0.9) {
    cell.kind = 4;
  } else if (bias >= 0.9) {
    cell.kind = 12;
  } else if (cell.level <= 0.0) {
    cell.index = at.nearestIndex;
    if (cell.level > -1.6 && cell.level < -0.5) {
      cell.kind = cell.level < -0.8 ? 1 : 4;
    } else {
      cell.kind = at.nearestIndex % 4 == 0 ? 5 : 0;
    }
  } else if (cell.level < 1.0) {
    cell.kind = 2;
    cell.value = cell.level;
  } else {
    cell.kind = 12;
  }
  return cell;
}

int PatternTileAt(int x, int y) {
  // A negative coordinate is raised by whole tiles until it is 0 or more.
  if (x < 0) x = (x % 5 + 5) % 5;
  if (y < 0) y = (y % 5 + 5) % 5;
  const std::uint32_t pattern = (VectorHash(x / 5, y / 5) >> 4) & 3u;
  return kPatterns[pattern][(4 - y % 5) * 5 + x % 5] - '0';
}

}  // namespace tq
