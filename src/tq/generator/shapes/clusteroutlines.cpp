#include "tq/generator/shapes/clusteroutlines.h"

#include <cstddef>
#include <deque>
#include <utility>

#include "tq/common/log.h"
#include "tq/common/random/random.h"

namespace tq {

namespace {

using Point = sf::Vector2<double>;

// The edge grid of one cluster: the sides of its cells that border cells
// outside it (or the grid's border).
Array2D<OutlineEdges> ClusterEdges(Array2D<int>& marks, Array2D<char>& visited, int startX, int startY) {
  const int width = marks.width();
  const int height = marks.height();
  Array2D<OutlineEdges> edges(width + 1, height + 1, OutlineEdges());
  const auto open = [&](int x, int y) { return marks.at(x, y) == 0 && visited.at(x, y) == 0; };

  std::deque<std::pair<int, int>> queue;
  queue.emplace_back(startX, startY);
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    if (marks.at(x, y) == 0) continue;
    if (x == 0 || open(x - 1, y)) edges.at(x, y).left = 1;
    if (y == 0 || open(x, y - 1)) edges.at(x, y).bottom = 1;
    if (x == width - 1 || open(x + 1, y)) edges.at(x + 1, y).left = 1;
    if (y == height - 1 || open(x, y + 1)) edges.at(x, y + 1).bottom = 1;
    marks.at(x, y) = 0;
    visited.at(x, y) = 1;
    if (x > 0) queue.emplace_back(x - 1, y);
    if (x < width - 1) queue.emplace_back(x + 1, y);
    if (y > 0) queue.emplace_back(x, y - 1);
    if (y < height - 1) queue.emplace_back(x, y + 1);
  }
  return edges;
}

// Whether the boundary runs from vertex (x, y) one step along (dx, dy).
bool HasEdge(const Array2D<OutlineEdges>& edges, int x, int y, int dx, int dy) {
  // The edge is stored at its lower or left end.
  const int ex = dx < 0 ? x - 1 : x;
  const int ey = dy < 0 ? y - 1 : y;
  if (!edges.inBounds(ex, ey)) return false;
  return dx != 0 ? edges.at(ex, ey).bottom != 0 : edges.at(ex, ey).left != 0;
}

// The next heading's candidates by the current heading (+x, +y, -x, -y),
// first choice first. Where a cluster touches itself at a corner this keeps
// the walk on the cell it came along.
constexpr int kTurns[4][3][2] = {
    {{0, -1}, {1, 0}, {0, 1}},    // +x: -y, +x, +y
    {{-1, 0}, {0, 1}, {1, 0}},    // +y: -x, +y, +x
    {{0, 1}, {-1, 0}, {0, -1}},   // -x: +y, -x, -y
    {{1, 0}, {0, -1}, {-1, 0}},   // -y: +x, -y, -x
};

int HeadingIndex(int dx, int dy) {
  if (dx > 0) return 0;
  if (dy > 0) return 1;
  if (dx < 0) return 2;
  return 3;
}

std::vector<OutlineVertex> WalkOutline(const Array2D<OutlineEdges>& edges) {
  const int width = edges.width() - 1;
  const int height = edges.height() - 1;
  int startX = -1;
  int startY = -1;
  for (int vx = 0; vx < width && startX < 0; ++vx) {
    for (int vy = height; vy >= 0; --vy) {
      if (edges.at(vx, vy).bottom != 0 && edges.at(vx, vy).left != 0) {
        startX = vx;
        startY = vy;
        break;
      }
    }
  }
  std::vector<OutlineVertex> outline;
  if (startX < 0) {
    TQ_LOG(FATAL) << "Couldn't find lower-left corner of cluster";
    return outline;
  }

  int x = startX;
  int y = startY;
  int dx = 1;
  int dy = 0;
  for (;;) {
    x += dx;
    y += dy;
    outline.push_back({x, y, dx, dy});
    if (x == startX && y == startY) break;
    bool moved = false;
    for (const auto& c : kTurns[HeadingIndex(dx, dy)]) {
      if (HasEdge(edges, x, y, c[0], c[1])) {
        dx = c[0];
        dy = c[1];
        moved = true;
        break;
      }
    }
    if (!moved) break;
  }
  return outline;
}

Point Scaled(int x, int y, int scale) {
  return Point(static_cast<double>(x) * scale, static_cast<double>(y) * scale);
}

// The main set's points of one outline, with the plan's corner flags
// applied at vertices away from the plan's border.
std::vector<Point> CornerPoints(const std::vector<OutlineVertex>& outline, const Array2D<TerrainCell>& plan, int scale,
                                Random& random) {
  const int w = plan.width();
  const int h = plan.height();
  std::vector<Point> points;
  points.reserve(outline.size());
  for (std::size_t k = 0; k < outline.size(); ++k) {
    const int px = outline[k].x;
    const int py = outline[k].y;
    if (px < 1 || px >= w - 1 || py < 1 || py >= h - 1) {
      points.push_back(Scaled(px, py, scale));
      continue;
    }
    const bool a = plan.at(px - 1, py - 1).flag1;  // below left
    const bool b = plan.at(px, py - 1).flag1;      // below right
    const bool c = plan.at(px - 1, py).flag1;      // above left
    const bool d = plan.at(px, py).flag1;          // above right
    const auto corners = [&](int x, int y) { return plan.at(x, y).value & 0xFF; };
    if (a + b + c + d == 1) {
      if (b && (corners(px, py - 1) & 1) != 0 && k + 1 < outline.size()) {
        points.push_back(Scaled(outline[k + 1].x, outline[k + 1].y, scale));
        continue;
      }
      if (a && (corners(px - 1, py - 1) & 2) != 0) continue;
      if (d && (corners(px, py) & 4) != 0) {
        const double u1 = random.uniform();
        const double u2 = random.uniform();
        points.emplace_back((px + 0.5 * u1) * scale, (py + 0.25 * u2) * scale);
        continue;
      }
      if (c && (corners(px - 1, py) & 8) != 0) {
        const double u1 = random.uniform();
        const double u2 = random.uniform();
        points.emplace_back((px - 0.5 * u1) * scale, (py + 0.25 * u2) * scale);
        continue;
      }
    }
    points.push_back(Scaled(px, py, scale));
  }
  return points;
}

Array2D<int> MarksOf(const Array2D<TerrainCell>& plan, bool secondary) {
  Array2D<int> marks(plan.width(), plan.height(), 0);
  for (int x = 0; x < plan.width(); ++x) {
    for (int y = 0; y < plan.height(); ++y) {
      const TerrainCell& cell = plan.at(x, y);
      marks.at(x, y) = (secondary ? cell.flag2 : cell.flag1) ? 1 : 0;
    }
  }
  return marks;
}

}  // namespace

std::vector<std::vector<OutlineVertex>> TraceClusterOutlines(Array2D<int> marks) {
  const int width = marks.width();
  const int height = marks.height();
  std::vector<std::pair<int, int>> cells;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (marks.at(x, y) != 0) cells.emplace_back(x, y);
    }
  }
  Array2D<char> visited(width, height, 0);

  std::vector<Array2D<OutlineEdges>> clusters;
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    if (marks.at(it->first, it->second) == 0) continue;
    clusters.push_back(ClusterEdges(marks, visited, it->first, it->second));
  }

  std::vector<std::vector<OutlineVertex>> outlines;
  outlines.reserve(clusters.size());
  for (const Array2D<OutlineEdges>& edges : clusters) outlines.push_back(WalkOutline(edges));
  return outlines;
}

std::vector<ClusterOutline> ExtractClusterOutlines(const Array2D<TerrainCell>& plan, int scale, Random& random,
                                                   double roughness, double displacement) {
  std::vector<ClusterOutline> result;
  const double width = static_cast<double>(plan.width()) * scale;

  for (const std::vector<OutlineVertex>& outline : TraceClusterOutlines(MarksOf(plan, false))) {
    std::vector<Point> points = CornerPoints(outline, plan, scale, random);
    points = RoughenLoop(std::move(points), displacement, width, random, roughness * 16.0);
    points = SmoothLoop(std::move(points), 2);
    ClusterOutline entry{PolygonLoop(std::move(points)), 0};
    entry.loop.update();
    result.push_back(std::move(entry));
  }

  for (const std::vector<OutlineVertex>& outline : TraceClusterOutlines(MarksOf(plan, true))) {
    std::vector<Point> points;
    points.reserve(outline.size());
    for (const OutlineVertex& v : outline) points.push_back(Scaled(v.x, v.y, scale));
    ClusterOutline entry{PolygonLoop(std::move(points)), 1};
    entry.loop.update();
    result.push_back(std::move(entry));
  }
  return result;
}

}  // namespace tq
