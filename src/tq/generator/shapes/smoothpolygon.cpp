#include "tq/generator/shapes/smoothpolygon.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/polygonloop.h"

namespace tq {

namespace {

using Point = sf::Vector2<double>;

// Whether the edge from the point before (pj) to pi flips the even-odd test
// at p: p.y in [lower y, upper y) and p strictly left of the edge, compared
// by products so that nothing is divided.
bool FlipsAt(const Point& pi, const Point& pj, const Point& p) {
  const double dy = pj.y - pi.y;
  const double lhs = dy * (p.x - pi.x);
  const double rhs = (pj.x - pi.x) * (p.y - pi.y);
  if (dy > 0.0) return p.y >= pi.y && p.y < pj.y && lhs < rhs;
  if (dy < 0.0) return p.y >= pj.y && p.y < pi.y && lhs > rhs;
  return false;  // a level edge spans no y
}

double Cross(const Point& u, const Point& v) { return u.x * v.y - u.y * v.x; }

// Inside flags of every cell corner of the bounds, (width + 1) x (height + 1),
// corner (i, j) at grid point (x0 + i, y0 + j). Each corner row tests only
// the edges whose span holds its y; the rest could never flip it.
std::vector<char> CornerFlags(const PolygonLoop& loop, int x0, int y0, int width, int height) {
  const int n = static_cast<int>(loop.points.size());
  const Point* points = loop.points.data();
  const int columns = width + 1;
  std::vector<char> inside(static_cast<std::size_t>(columns) * static_cast<std::size_t>(height + 1), 0);
  if (n == 0) return inside;

  std::vector<int> rowEdges;
  rowEdges.reserve(static_cast<std::size_t>(n));
  for (int j = 0; j <= height; ++j) {
    const double cy = static_cast<double>(y0 + j);
    if (!(loop.minCorner.y < cy && cy < loop.maxCorner.y)) continue;
    rowEdges.clear();
    if (n != 4) {
      for (int i = 0; i < n; ++i) {
        const Point& a = points[i];
        const Point& b = points[i == 0 ? n - 1 : i - 1];
        const bool spans = a.y < b.y ? (cy >= a.y && cy < b.y) : (cy >= b.y && cy < a.y);
        if (spans) rowEdges.push_back(i);
      }
    }
    for (int i = 0; i <= width; ++i) {
      const Point corner(static_cast<double>(x0 + i), cy);
      if (!(loop.minCorner.x < corner.x && corner.x < loop.maxCorner.x)) continue;
      bool in = false;
      if (n == 4) {
        in = PointInQuad(n, points, corner);
      } else {
        for (int e : rowEdges) {
          if (FlipsAt(points[e], points[e == 0 ? n - 1 : e - 1], corner)) in = !in;
        }
      }
      inside[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(i)] = in;
    }
  }
  return inside;
}

// The y of the first edge running right to left (or upright) across the line
// x = cx, walking the edges from point 0. An upright edge lying on the line
// itself has no single y and is passed over.
bool SurfaceAt(const std::vector<Point>& points, double cx, double& edgeY) {
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % n];
    if (!(a.x >= cx && cx >= b.x)) continue;
    if (a.x == b.x) continue;
    const double t = (a.x - cx) / (a.x - b.x);
    edgeY = a.y + t * (b.y - a.y);
    return true;
  }
  return false;
}

// Along one line of cells: each cell's run towards the line's end (forward)
// and towards its start (backward), the cell itself and the unbroken full
// cells after it.
void LineRuns(const std::vector<char>& full, std::vector<int>& forward, std::vector<int>& backward) {
  const int n = static_cast<int>(full.size());
  forward.assign(full.size(), 0);
  backward.assign(full.size(), 0);
  int streak = 0;
  for (int k = n - 1; k >= 0; --k) {
    forward[static_cast<std::size_t>(k)] = streak + 1;
    streak = full[static_cast<std::size_t>(k)] != 0 ? streak + 1 : 0;
  }
  streak = 0;
  for (int k = 0; k < n; ++k) {
    backward[static_cast<std::size_t>(k)] = streak + 1;
    streak = full[static_cast<std::size_t>(k)] != 0 ? streak + 1 : 0;
  }
}

}  // namespace

BlockShape ClassifyCornerMask(bool bottomLeft, bool bottomRight, bool topLeft, bool topRight) {
  const int outside = !bottomLeft + !bottomRight + !topLeft + !topRight;
  if (outside == 0) return BlockShape::Full;
  if (outside > 1) return BlockShape::Empty;
  if (!topLeft) return BlockShape::MissingTopLeft;
  if (!bottomLeft) return BlockShape::MissingBottomLeft;
  if (!topRight) return BlockShape::MissingTopRight;
  return BlockShape::MissingBottomRight;
}

bool PointInPolygon(int count, const Point* points, Point point) {
  bool inside = false;
  if (points == nullptr) return false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    if (FlipsAt(points[i], points[j], point)) inside = !inside;
  }
  return inside;
}

bool PointInQuad(int count, const Point* points, Point point) {
  if (count != 4 || points == nullptr) return false;
  const Point& p0 = points[0];
  const Point& p1 = points[1];
  const Point& p2 = points[2];
  const Point& p3 = points[3];
  if (Cross(p2 - p0, point - p0) < 0.0) {
    return !(Cross(p1 - p0, point - p0) < 0.0 || Cross(p2 - p1, point - p1) < 0.0);
  }
  return !(Cross(p3 - p0, point - p0) > 0.0 || Cross(p2 - p3, point - p3) > 0.0);
}

RasterisedPolygon RasteriseSmooth(const PolygonLoop& loop) {
  const Point& low = loop.minCorner;
  const Point& high = loop.maxCorner;
  const int x0 = low.x < 0.0 ? 0 : static_cast<int>(std::floor(low.x));
  const int y0 = low.y < 0.0 ? 0 : static_cast<int>(std::floor(low.y));
  const int x1 = high.x < 0.0 ? 1 : static_cast<int>(std::ceil(high.x));
  const int y1 = high.y < 0.0 ? 1 : static_cast<int>(std::ceil(high.y));

  RasterisedPolygon result;
  if (x1 < x0 || y1 < y0) {
    TQ_LOG(WARN) << "RasteriseSmooth() was given a bad polygon";
    return result;
  }
  const int width = x1 - x0;
  const int height = y1 - y0;
  result.blocks.resize(width, height, RasterisedPolygon::BlockInfo());

  const std::vector<char> corners = CornerFlags(loop, x0, y0, width, height);
  const auto corner = [&](int i, int j) {
    return corners[static_cast<std::size_t>(j) * static_cast<std::size_t>(width + 1) + static_cast<std::size_t>(i)] != 0;
  };

  // Shapes and surface heights. Every cell of a column shares the centre's x
  // and so the edge found there.
  for (int i = 0; i < width; ++i) {
    const double cx = static_cast<double>(x0 + i) + 0.5;
    double edgeY = 0.0;
    const bool hasSurface = SurfaceAt(loop.points, cx, edgeY);
    for (int j = 0; j < height; ++j) {
      RasterisedPolygon::BlockInfo& cell = result.blocks.at(i, j);
      cell.shape = ClassifyCornerMask(corner(i, j), corner(i + 1, j), corner(i, j + 1), corner(i + 1, j + 1));
      if (cell.shape != BlockShape::Empty && hasSurface) {
        const double cy = static_cast<double>(y0 + j) + 0.5;
        cell.surfaceOffset = edgeY - cy;
      }
    }
  }

  // Runs along every column, then along every row.
  const auto isFull = [&](int i, int j) { return result.blocks.at(i, j).shape == BlockShape::Full; };
  std::vector<char> full;
  std::vector<int> forward;
  std::vector<int> backward;
  for (int i = 0; i < width; ++i) {
    full.assign(static_cast<std::size_t>(height), 0);
    for (int j = 0; j < height; ++j) full[static_cast<std::size_t>(j)] = isFull(i, j);
    LineRuns(full, forward, backward);
    for (int j = 0; j < height; ++j) {
      RasterisedPolygon::BlockInfo& cell = result.blocks.at(i, j);
      if (cell.shape == BlockShape::Empty) continue;
      cell.upRun = forward[static_cast<std::size_t>(j)];
      cell.downRun = backward[static_cast<std::size_t>(j)];
    }
  }
  for (int j = 0; j < height; ++j) {
    full.assign(static_cast<std::size_t>(width), 0);
    for (int i = 0; i < width; ++i) full[static_cast<std::size_t>(i)] = isFull(i, j);
    LineRuns(full, forward, backward);
    for (int i = 0; i < width; ++i) {
      RasterisedPolygon::BlockInfo& cell = result.blocks.at(i, j);
      if (cell.shape == BlockShape::Empty) continue;
      cell.rightRun = forward[static_cast<std::size_t>(i)];
      cell.leftRun = backward[static_cast<std::size_t>(i)];
    }
  }

  result.valid = true;
  result.width = width;
  result.height = height;
  result.x = x0;
  result.y = y0;
  return result;
}

}  // namespace tq
