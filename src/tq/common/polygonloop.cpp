#include "tq/common/polygonloop.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "tq/common/random/random.h"

namespace tq {

namespace {
using LoopPoint = sf::Vector2<double>;
}  // namespace

PointIndexSet::PointIndexSet(const LoopPoint* pointArray, int count, const int* indexArray, bool isClosed) {
  if (pointArray == nullptr || indexArray == nullptr || count < 3) return;
  std::set<int> seen;
  for (int i = 0; i < count; ++i) {
    // A repeated or negative index leaves the set empty.
    if (indexArray[i] < 0 || !seen.insert(indexArray[i]).second) return;
  }
  points = pointArray;
  indexSet = std::move(seen);
  indices.assign(indexArray, indexArray + count);
  closed = isClosed;
}

LoopPoint PointIndexSet::centroid() const {
  if (points == nullptr || indices.empty()) return LoopPoint();
  LoopPoint sum;
  for (int index : indices) sum += points[index];
  const double n = static_cast<double>(indices.size());
  return LoopPoint(sum.x / n, sum.y / n);
}

namespace {

// A polygon over points with the same indices and closed flag as source.
std::unique_ptr<PointIndexSet> RebuildOver(const std::vector<LoopPoint>& points, const PointIndexSet& source) {
  return std::make_unique<PointIndexSet>(points.data(), static_cast<int>(source.indices.size()), source.indices.data(),
                                         source.closed);
}

}  // namespace

PolygonLoop::PolygonLoop(const PolygonLoop& other)
    : points(other.points),
      polygon(other.polygon ? RebuildOver(points, *other.polygon) : nullptr),
      centroid(other.centroid),
      minCorner(other.minCorner),
      maxCorner(other.maxCorner) {}

PolygonLoop& PolygonLoop::operator=(const PolygonLoop& other) {
  if (this != &other) {
    points = other.points;
    polygon = other.polygon ? RebuildOver(points, *other.polygon) : nullptr;
    centroid = other.centroid;
    minCorner = other.minCorner;
    maxCorner = other.maxCorner;
  }
  return *this;
}

void PolygonLoop::update() {
  const int n = static_cast<int>(points.size());
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  polygon = std::make_unique<PointIndexSet>(points.data(), n, order.data(), true);

  minCorner = LoopPoint();
  maxCorner = LoopPoint();
  if (!points.empty()) {
    minCorner = maxCorner = points.front();
    for (const LoopPoint& p : points) {
      minCorner.x = std::min(minCorner.x, p.x);
      minCorner.y = std::min(minCorner.y, p.y);
      maxCorner.x = std::max(maxCorner.x, p.x);
      maxCorner.y = std::max(maxCorner.y, p.y);
    }
  }
  centroid = polygon->centroid();
}

namespace {

// Away from the region's low edges and its right edge. The low edges are
// pushed below 0.01 but the inside test uses 0.1 on every side.
bool IsInside(const LoopPoint& p, double width) { return p.x > 0.1 && p.x < width - 0.1 && p.y > 0.1; }

}  // namespace

std::vector<LoopPoint> RoughenLoop(std::vector<LoopPoint> loop, double t, double width, Random& random, double sigma) {
  for (LoopPoint& p : loop) {
    if (p.x < 0.01) {
      p.x -= 1.0;
    } else if (p.x > width - 0.1) {
      p.x += 1.0;
    }
    if (p.y < 0.01) p.y -= 1.0;
    if (sigma != 0.0 && IsInside(p, width)) {
      const double dx = random.normal(0.0, sigma);
      const double dy = random.normal(0.0, sigma);
      p.x += dx;
      p.y += dy;
    }
  }

  std::vector<LoopPoint> result(loop);
  const std::size_t n = loop.size();
  for (std::size_t j = 0; j < n; ++j) {
    const LoopPoint& p = loop[j];
    if (!IsInside(p, width)) continue;
    const LoopPoint& prev = loop[(j + n - 1) % n];
    const LoopPoint& next = loop[(j + 1) % n];
    result[j] = LerpPoint(LerpPoint(p, t, prev), 0.5, LerpPoint(p, t, next));
  }
  return result;
}

std::vector<LoopPoint> SubdivideLoop(const std::vector<LoopPoint>& loop) {
  const std::size_t n = loop.size();
  const std::size_t m = 2 * n;
  std::vector<LoopPoint> out(m);
  for (std::size_t i = 0; i < n; ++i) {
    const LoopPoint& a = loop[i];
    const LoopPoint& b = loop[(i + 1) % n];
    out[2 * i] = a;
    out[2 * i + 1] = LoopPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const LoopPoint& m1 = out[(2 * i + m - 1) % m];
    const LoopPoint& m2 = out[2 * i + 1];
    const LoopPoint mean = m1 + 0.5 * (m2 - m1);
    out[2 * i] += 0.5 * (mean - out[2 * i]);
  }
  return out;
}

std::vector<LoopPoint> SmoothLoop(std::vector<LoopPoint> loop, int passes) {
  for (int i = 0; i < passes; ++i) loop = SubdivideLoop(loop);
  return loop;
}

}  // namespace tq
