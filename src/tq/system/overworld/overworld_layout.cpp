// The overworld's construction: the node layout (a spring layout of the
// region graph, snapped to the grid and compacted), the door paths (a
// best-first search over a noise cost field) and their smoothing.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// g++ 12 warns falsely of uninitialised edge iterators inside the graph
// library's shortest-path code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/connected_components.hpp>
#include <boost/graph/kamada_kawai_spring_layout.hpp>
#include <boost/graph/topology.hpp>
#pragma GCC diagnostic pop

#include "tq/common/log.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/system/overworld/overworld.h"
#include "tq/system/overworld/overworld_internal.h"
#include "tq/system/overworld/tcbspline.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCircleRadius = 20.0;

using LayoutGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                          boost::property<boost::edge_weight_t, double>>;
using LayoutTopology = boost::square_topology<>;
using LayoutPoint = LayoutTopology::point_type;

// The layout's stopping rule: the tolerance grows with every test, so the
// layout always ends. A step that went non-finite ends it too: no
// tolerance would ever catch it.
struct GrowingTolerance {
  int* tests;
  double* lastEnergy;

  bool operator()(double delta, LayoutGraph::vertex_descriptor /*vertex*/, const LayoutGraph& /*graph*/,
                  bool global) const {
    const double tolerance = 0.01 + 0.0001 * static_cast<double>((*tests)++);
    if (!std::isfinite(delta)) return true;
    if (!global) return delta < tolerance;
    const bool done = std::abs(*lastEnergy - delta) < tolerance;
    *lastEnergy = delta;
    return done;
  }
};

bool IsConnected(const LayoutGraph& graph) {
  if (boost::num_vertices(graph) < 2) return true;
  std::vector<int> component(boost::num_vertices(graph));
  return boost::connected_components(graph, component.data()) == 1;
}

// The snapped cells: -1 free, else the region standing there.
class LayoutGrid {
 public:
  LayoutGrid() : mCells(kLayoutGridSize * kLayoutGridSize, -1) {}

  static bool inside(sf::Vector2i c) { return c.x >= 0 && c.y >= 0 && c.x < kLayoutGridSize && c.y < kLayoutGridSize; }
  bool free(sf::Vector2i c) const { return inside(c) && at(c) == -1; }
  int& at(sf::Vector2i c) { return mCells[static_cast<std::size_t>(c.x * kLayoutGridSize + c.y)]; }
  int at(sf::Vector2i c) const { return mCells[static_cast<std::size_t>(c.x * kLayoutGridSize + c.y)]; }

 private:
  std::vector<int> mCells;
};

int Sign(int v) { return (v > 0) - (v < 0); }

void MoveRegion(LayoutGrid& grid, std::vector<sf::Vector2i>& cells, int region, sf::Vector2i to) {
  int& from = grid.at(cells[static_cast<std::size_t>(region)]);
  const int index = from;
  TQ_CHECK(index != -1);
  from = -1;
  TQ_CHECK(index >= 0 && index < (int)cells.size());
  grid.at(to) = index;
  cells[static_cast<std::size_t>(region)] = to;
}

}  // namespace

std::vector<sf::Vector2i> Overworld::layoutMap(const std::vector<Region>& regions) {
  Random random(static_cast<std::uint32_t>(mSeed));
  const int n = static_cast<int>(regions.size());
  auto linked = [n](int t) { return t >= 0 && t < n; };

  LayoutGraph graph(static_cast<std::size_t>(n));
  std::vector<std::pair<int, int>> graphEdges;
  for (int j = 0; j < n; ++j) {
    for (const RegionDoor& door : regions[static_cast<std::size_t>(j)].doors) {
      if (door.toRegion > j && linked(door.toRegion)) graphEdges.emplace_back(j, door.toRegion);
    }
  }

  // Regions with many links push their neighbours away.
  std::map<std::pair<int, int>, double> factors;
  for (const int j : random.shuffledRange(0, n - 1)) {
    const Region& region = regions[static_cast<std::size_t>(j)];
    std::vector<int> links;
    for (const RegionDoor& door : region.doors) links.push_back(door.toRegion);
    const int k = static_cast<int>(links.size());
    const int longer = k >= 5 ? k - 2 : 0;
    const std::vector<int> order = random.shuffledRange(0, k - 1);
    for (int m = 0; m < k; ++m) {
      factors[{region.i, links[static_cast<std::size_t>(order[static_cast<std::size_t>(m)])]}] =
          m < longer ? 1.6 : 1.0;
    }
  }
  auto factor = [&](int a, int b) {
    const auto found = factors.find({a, b});
    return found == factors.end() ? 1.0 : found->second;
  };
  for (const auto& [a, b] : graphEdges) {
    const double length = factor(a, b) * factor(b, a);
    boost::add_edge(static_cast<std::size_t>(a), static_cast<std::size_t>(b), length, graph);
  }

  std::vector<LayoutPoint> positions(static_cast<std::size_t>(n));
  auto putOnCircle = [&] {
    for (int b = 0; b < n; ++b) {
      const double angle = 2.0 * kPi * b / n;
      positions[static_cast<std::size_t>(b)][0] = kCircleRadius * std::cos(angle);
      positions[static_cast<std::size_t>(b)][1] = kCircleRadius * std::sin(angle);
    }
  };
  putOnCircle();

  // A single node has nothing to balance (and no distance to scale by).
  if (n >= 2) {
    bool laidOut = false;
    if (IsConnected(graph)) {
      int tests = 0;
      double lastEnergy = 0.0;
      const LayoutTopology topology(40.0);
      laidOut = boost::kamada_kawai_spring_layout(
          graph, boost::make_iterator_property_map(positions.begin(), boost::get(boost::vertex_index, graph)),
          boost::get(boost::edge_weight, graph), topology, boost::side_length(40.0),
          GrowingTolerance{&tests, &lastEnergy}, 1.0);
    }
    if (!laidOut) {
      TQ_LOG(WARN) << "Couldn't lay map out properly. Defaulting to circle layout.";
      putOnCircle();
    }
  }

  // Snap to the grid.
  LayoutGrid grid;
  std::vector<sf::Vector2i> cells(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    auto snap = [](double v) {
      const double c = std::ceil((v + 25.0) / 3.0);
      return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(kLayoutGridSize - 1)));
    };
    const LayoutPoint& p = positions[static_cast<std::size_t>(j)];
    const sf::Vector2i cell{snap(p[0]), snap(p[1])};
    sf::Vector2i candidate = cell;
    bool found = grid.free(candidate);
    for (int r = 1; r <= 19 && !found; ++r) {
      for (int attempt = 0; attempt < 99 && !found; ++attempt) {
        const int dx = random.uniformInt(-r, r);
        const int dy = random.uniformInt(-r, r);
        const sf::Vector2i moved{cell.x + dx, cell.y + dy};
        if (LayoutGrid::inside(moved)) candidate = moved;
        found = grid.free(candidate);
      }
    }
    if (!found) {
      TQ_LOG(WARN) << "Couldn't find a nearby position!";
      for (int x = 0; x < kLayoutGridSize; ++x) {
        for (int y = 0; y < kLayoutGridSize; ++y) {
          if (grid.free({x, y})) {
            candidate = {x, y};
            found = true;
          }
        }
      }
      if (!found) throw OverworldError("Couldn't find a valid map layout!");
    }
    grid.at(candidate) = j;
    cells[static_cast<std::size_t>(j)] = candidate;
  }

  // Pull the nodes towards their mean, the further out the likelier.
  sf::Vector2i sum{0, 0};
  for (const sf::Vector2i& cell : cells) sum += cell;
  const sf::Vector2i mean{sum.x / n, sum.y / n};
  for (int pass = 0; pass < 4; ++pass) {
    for (const int j : random.shuffledRange(0, n - 1)) {
      const sf::Vector2i cell = cells[static_cast<std::size_t>(j)];
      const int dx = cell.x - mean.x;
      const int dy = cell.y - mean.y;
      const bool alongX = std::abs(dx) > std::abs(dy);
      const double p = std::abs(alongX ? dx : dy) * 0.25 / kLayoutGridSize;
      if (!(p >= random.uniform())) continue;
      for (const int s : {0, -1, 1}) {
        const sf::Vector2i to = alongX ? sf::Vector2i{cell.x - Sign(dx), cell.y + s}
                                       : sf::Vector2i{cell.x + s, cell.y - Sign(dy)};
        if (grid.free(to)) {
          MoveRegion(grid, cells, j, to);
          break;
        }
      }
    }
  }

  // A little jitter, so that maps of similar graphs differ.
  static const sf::Vector2i kSteps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int pass = 0; pass < 4; ++pass) {
    for (const int j : random.shuffledRange(0, n - 1)) {
      if (!(random.uniform() < 0.1)) continue;
      const sf::Vector2i to = cells[static_cast<std::size_t>(j)] + kSteps[random.uniformInt(0, 3)];
      if (grid.free(to)) MoveRegion(grid, cells, j, to);
    }
  }

  // Landscape: the menu page is wider than tall.
  sf::Vector2i lo = cells.front();
  sf::Vector2i hi = cells.front();
  for (const sf::Vector2i& cell : cells) {
    lo = {std::min(lo.x, cell.x), std::min(lo.y, cell.y)};
    hi = {std::max(hi.x, cell.x), std::max(hi.y, cell.y)};
  }
  if (hi.y - lo.y > hi.x - lo.x) {
    for (sf::Vector2i& cell : cells) cell = {kLayoutGridSize - 1 - cell.y, cell.x};
  }
  return cells;
}

namespace {

struct CellHash {
  std::size_t operator()(sf::Vector2i c) const {
    return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.x)) << 32) |
                                      static_cast<std::uint32_t>(c.y));
  }
};

using Step = std::pair<std::pair<int, int>, std::pair<int, int>>;

Step MakeStep(sf::Vector2i a, sf::Vector2i b) { return {{a.x, a.y}, {b.x, b.y}}; }

float Distance(sf::Vector2i a, sf::Vector2i b) {
  const float dx = static_cast<float>(a.x - b.x);
  const float dy = static_cast<float>(a.y - b.y);
  return std::sqrt(dx * dx + dy * dy);
}

int Manhattan(sf::Vector2i a, sf::Vector2i b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// The routing state of one map: the search's random, the cost field, the
// region cells and what earlier paths took.
struct Router {
  Random& search;
  sf::Vector2i dimensions;
  std::vector<float> cost;  // x + y * width
  std::unordered_set<sf::Vector2i, CellHash> regionCells;
  std::vector<sf::Vector2i> usedCells;
  std::unordered_set<sf::Vector2i, CellHash> usedCellSet;
  std::set<Step> usedSteps;

  bool inside(sf::Vector2i c) const { return c.x >= 0 && c.y >= 0 && c.x < dimensions.x && c.y < dimensions.y; }
  float costAt(sf::Vector2i c) const {
    return inside(c) ? cost[static_cast<std::size_t>(c.x + c.y * dimensions.x)] : 1.0f;
  }
  void useStep(sf::Vector2i a, sf::Vector2i b) {
    usedSteps.insert(MakeStep(a, b));
    usedSteps.insert(MakeStep(b, a));
  }
  void useCell(sf::Vector2i c) {
    usedCells.push_back(c);
    usedCellSet.insert(c);
  }

  std::vector<sf::Vector2i> findPath(sf::Vector2i start, sf::Vector2i goal);
};

std::vector<sf::Vector2i> Router::findPath(sf::Vector2i start, sf::Vector2i goal) {
  static const sf::Vector2i kDirections[8] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  constexpr float kLargest = std::numeric_limits<float>::max();
  std::vector<sf::Vector2i> open{start};
  std::unordered_map<sf::Vector2i, sf::Vector2i, CellHash> cameFrom;
  std::unordered_map<sf::Vector2i, float, CellHash> g{{start, 0.0f}};
  std::unordered_map<sf::Vector2i, float, CellHash> f{{start, Distance(start, goal)}};
  auto score = [kLargest](const std::unordered_map<sf::Vector2i, float, CellHash>& map, sf::Vector2i c) {
    const auto found = map.find(c);
    return found == map.end() ? kLargest : found->second;
  };

  while (!open.empty()) {
    std::size_t best = 0;
    for (std::size_t o = 1; o < open.size(); ++o) {
      if (score(f, open[o]) < score(f, open[best])) best = o;
    }
    const sf::Vector2i k = open[best];
    if (k == goal) {
      std::vector<sf::Vector2i> path{goal};
      for (auto at = cameFrom.find(goal); at != cameFrom.end(); at = cameFrom.find(at->second)) {
        path.push_back(at->second);
      }
      std::reverse(path.begin(), path.end());
      return path;
    }
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));

    const float gk = score(g, k);
    for (const int d : search.shuffledRange(0, 7)) {
      const sf::Vector2i dir = kDirections[d];
      const sf::Vector2i n = k + dir;
      if (!inside(n)) continue;
      float penalty = 0.0f;
      if (n != goal) {
        if (regionCells.count(n) != 0) {
          penalty = 10.0f;
        } else if (usedCellSet.count(n) != 0) {
          penalty = 3.0f;
        }
      }
      const bool diagonal = dir.x != 0 && dir.y != 0;
      float step = costAt(n) * 2.5f * (diagonal ? std::sqrt(2.0f) : 1.0f);
      if (usedSteps.count(MakeStep(k, n)) != 0) {
        step *= 5.0f;
      } else if (diagonal && usedSteps.count(MakeStep({k.x, n.y}, {n.x, k.y})) != 0) {
        step *= 3.0f;
      }
      const float tentative = gk + step * penalty;
      if (tentative < score(g, n)) {
        cameFrom[n] = k;
        g[n] = tentative;
        f[n] = tentative + Distance(n, goal);
        if (std::find(open.begin(), open.end(), n) == open.end()) open.push_back(n);
      }
    }
  }
  return {};
}

}  // namespace

void Overworld::routeEdges(const std::vector<Region>& regions) {
  Random search(static_cast<std::uint32_t>(mSeed));
  Random noise(static_cast<std::uint32_t>(mSeed));
  noise.seed(static_cast<std::uint32_t>(noise.uniformInt(1, 2147483647)));

  const int n = static_cast<int>(regions.size());
  auto mapCell = [&](int region) { return mMapLayout[static_cast<std::size_t>(region)] - mMapOffset; };
  auto routed = [n](int j, int t) { return t > j && t < n; };

  int longest = 0;
  for (int j = 0; j < n; ++j) {
    for (const RegionDoor& door : regions[static_cast<std::size_t>(j)].doors) {
      if (routed(j, door.toRegion)) longest = std::max(longest, Manhattan(mapCell(j), mapCell(door.toRegion)));
    }
  }

  Router router{search, mMapDimensions, {}, {}, {}, {}, {}};
  router.cost.resize(static_cast<std::size_t>(mMapDimensions.x) * static_cast<std::size_t>(mMapDimensions.y));
  for (int y = 0; y < mMapDimensions.y; ++y) {
    for (int x = 0; x < mMapDimensions.x; ++x) {
      const double c = 0.5 * noise.fractalNoise(0.3 * x, 0.3 * y, 0.0, 3, 1.0) + 1.5;
      router.cost[static_cast<std::size_t>(x + y * mMapDimensions.x)] = static_cast<float>(std::clamp(c, 1.0, 2.0));
    }
  }
  for (int j = 0; j < n; ++j) router.regionCells.insert(mapCell(j));

  mEdges.clear();
  // Short links first, so that long paths go round them.
  for (int distance = 1; distance <= longest; ++distance) {
    for (int j = 0; j < n; ++j) {
      for (const RegionDoor& door : regions[static_cast<std::size_t>(j)].doors) {
        const int t = door.toRegion;
        if (!routed(j, t)) continue;
        const sf::Vector2i a = mapCell(j);
        const sf::Vector2i b = mapCell(t);
        if (Manhattan(a, b) != distance) continue;
        Edge edge;
        edge.regionFrom = regions[static_cast<std::size_t>(j)].i;
        edge.regionTo = t;
        edge.from = a;
        edge.to = b;
        std::vector<sf::Vector2i> path;
        if (std::abs(a.x - b.x) > 1 || std::abs(a.y - b.y) > 1) path = router.findPath(a, b);
        if (path.empty()) {
          router.useStep(a, b);
          router.useCell(a);
          router.useCell(b);
          edge.points = {a, b};
        } else {
          for (std::size_t p = 0; p + 1 < path.size(); ++p) router.useStep(path[p], path[p + 1]);
          for (const sf::Vector2i& cell : path) router.useCell(cell);
          edge.points = std::move(path);
        }
        mEdges.push_back(std::move(edge));
      }
    }
  }
}

void Overworld::computeNodeOffsets() {
  Random random(static_cast<std::uint32_t>(mSeed));
  mNodeOffsets.resize(mMapDimensions.x, mMapDimensions.y, sf::Vector2f(0.0f, 0.0f));
  std::unordered_set<sf::Vector2i, CellHash> nodes;
  for (const sf::Vector2i& cell : mMapLayout) nodes.insert(cell - mMapOffset);
  auto node = [&](int x, int y) { return nodes.count({x, y}) != 0; };
  // About one node in five is nudged, never towards a neighbouring node.
  for (int x = 0; x < mMapDimensions.x; ++x) {
    for (int y = 0; y < mMapDimensions.y; ++y) {
      if (!node(x, y) || !(random.uniform() <= 0.2)) continue;
      float ox = static_cast<float>(random.normal(0.0, 0.125));
      float oy = static_cast<float>(random.normal(0.0, 0.125));
      if ((ox < 0.0f && node(x - 1, y)) || (ox > 0.0f && node(x + 1, y))) ox = 0.0f;
      if ((oy < 0.0f && node(x, y - 1)) || (oy > 0.0f && node(x, y + 1))) oy = 0.0f;
      mNodeOffsets.at(x, y) = {ox, oy};
    }
  }
}

void Overworld::createSplines() {
  Random random(static_cast<std::uint32_t>(mSeed));
  mSplinePaths.clear();
  for (const Edge& edge : mEdges) {
    SplinePath path{edge.regionFrom, edge.regionTo, edge.from, edge.to, {}};
    for (const sf::Vector2i& cell : edge.points) path.points.push_back(sf::Vector2f(cell) + mNodeOffsets.at(cell));
    mSplinePaths.push_back(std::move(path));
  }

  const int samples = mSamplesPerSegment;
  // Neighbours: the middle half of the segment. (Those three samples are
  // not smoothed again below.)
  std::vector<bool> straight(mSplinePaths.size());
  for (std::size_t e = 0; e < mSplinePaths.size(); ++e) {
    SplinePath& path = mSplinePaths[e];
    if (path.points.size() != 2) continue;
    straight[e] = true;
    const sf::Vector2f p0 = path.points[0];
    const sf::Vector2f p1 = path.points[1];
    const sf::Vector2f q0 = p0 + (p1 - p0) / 4.0f;
    const sf::Vector2f q1 = p1 + (p0 - p1) / 4.0f;
    path.points.clear();
    for (int k = 0; k < samples; ++k) {
      const float t = samples > 1 ? static_cast<float>(k) / static_cast<float>(samples - 1) : 0.0f;
      path.points.push_back(q0 + (q1 - q0) * t);
    }
  }

  for (std::size_t e = 0; e < mSplinePaths.size(); ++e) {
    SplinePath& path = mSplinePaths[e];
    const std::size_t n = path.points.size();
    if (straight[e] || n < 3) continue;
    std::vector<sf::Vector2f> keys = path.points;
    for (std::size_t i = 1; i + 1 < n; ++i) {
      if (!(random.uniform() < 0.1)) continue;
      keys[i].x += static_cast<float>(random.normal(0.0, 0.25));
      keys[i].y += static_cast<float>(random.normal(0.0, 0.25));
    }
    std::vector<float> times(n);
    for (std::size_t i = 0; i < n; ++i) times[i] = static_cast<float>(i) / static_cast<float>(n - 1);
    const std::vector<float> tension(n, 0.0f);
    const std::vector<float> continuity(n, -0.8f);
    const std::vector<float> bias(n, 0.0f);

    const auto reseed = static_cast<std::uint32_t>(random.uniformInt(1, 2147483647));
    CSrand(reseed);
    const TcbSpline spline(keys, times, tension, continuity, bias);
    if (!spline.isBuilt()) throw OverworldError("Can't create splines!");
    const int m = (samples - 1) * static_cast<int>(n - 1);
    path.points.clear();
    path.points.push_back(keys.front());
    for (int k = 1; k < m; ++k) path.points.push_back(spline.position(static_cast<float>(k) / static_cast<float>(m)));
    path.points.push_back(keys.back());
    CSrand(reseed);
  }
}

}  // namespace tq
