// Joining a dungeon into one walkable whole: the separate groups of open plan
// cells are found again and again and the nearest two joined by a winding
// tunnel, or, when tunnels keep failing, by a straight-edged path.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <numbers>
#include <vector>

#include "tq/common/angles.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/generator/toolkit/placementsearch.h"

namespace tq {

namespace {

constexpr std::uint16_t kGranite = 79;
constexpr std::uint16_t kGraystoneDecorative = 88;
constexpr std::uint16_t kGraystoneFloorEdge = 90;
constexpr std::uint16_t kMoss = 147;
constexpr std::uint16_t kRedstone = 162;
constexpr std::uint16_t kRedstoneDecorative = 163;
constexpr std::uint16_t kRedstoneStep = 170;
constexpr std::uint16_t kSnowGrass = 203;
constexpr std::uint16_t kSoil = 205;
constexpr std::uint16_t kStone = 214;
constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kMossWall = 43;

constexpr int kTunnelPasses = 500;  // then straight paths
constexpr int kMaxPasses = 1000;
constexpr int kMaxSteps = 10000;
constexpr double kPi = std::numbers::pi;

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
int Sign(int v) { return (v > 0) - (v < 0); }

bool Open(const DungeonGenerator::PlanCell& cell) { return cell.inRoom != 0 || cell.tunnel != 0; }

int IntLength(int dx, int dy) { return static_cast<int>(std::hypot(static_cast<float>(dx), static_cast<float>(dy))); }

// One carved cell of a tunnel: its outer radius and whether its stretch runs
// more across than up.
struct Rib {
  int x = 0;
  int y = 0;
  int radius = 0;
  bool horizontal = false;
};

}  // namespace

void DungeonGenerator::connectPaths() {
  const int w = mPlan.width();
  const int h = mPlan.height();
  for (int pass = 1;; ++pass) {
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) mPlan.at(x, y).component = -1;
    }

    // The groups of open cells, each in the order the fill reached it.
    std::vector<std::vector<sf::Vector2i>> components;
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) {
        if (!Open(mPlan.at(x, y)) || mPlan.at(x, y).component != -1) continue;
        const int k = static_cast<int>(components.size());
        std::vector<sf::Vector2i>& members = components.emplace_back();
        std::deque<sf::Vector2i> queue{{x, y}};
        while (!queue.empty()) {
          const sf::Vector2i p = queue.front();
          queue.pop_front();
          if (mPlan.at(p).component != -1) continue;
          mPlan.at(p).component = k;
          members.push_back(p);
          for (const sf::Vector2i d : {sf::Vector2i(-1, 0), sf::Vector2i(1, 0), sf::Vector2i(0, -1), sf::Vector2i(0, 1)}) {
            const sf::Vector2i q = p + d;
            if (mPlan.inBounds(q.x, q.y) && Open(mPlan.at(q)) && mPlan.at(q).component == -1) queue.push_back(q);
          }
        }
      }
    }
    if (components.size() < 2) {
      TQ_LOG(DEBUG) << "Connect path took " << pass << " iterations";
      return;
    }

    std::vector<sf::Vector2i> a = components[0];
    std::vector<sf::Vector2i> b = components[1];
    const auto [from, to] = NearestClimbPair(a, b, *mRandom);

    if (pass <= kTunnelPasses) {
      const int sx = 4 * from.x + 2;
      const int sy = 4 * from.y + 2;
      const int ex = 4 * to.x + 2;
      const int ey = 4 * to.y + 2;
      const float dx = static_cast<float>(ex - sx);
      const float dy = static_cast<float>(ey - sy);
      const float length = std::hypot(dx, dy);
      const bool none = std::fabs(length) < 0.001f;
      digTunnel(*mRandom, sx, sy, ex, ey, none ? 0.0f : dx / length, none ? 0.0f : dy / length);
    } else {
      // Tunnels keep failing: a path of plan cells that always arrives.
      const sf::Vector2i p = from.x <= to.x ? from : to;
      const sf::Vector2i q = from.x <= to.x ? to : from;
      const int sy = Sign(q.y - p.y);
      const auto open = [this](sf::Vector2i cell) {
        for (int x = 4 * cell.x; x < 4 * cell.x + 4; ++x) {
          for (int y = 4 * cell.y; y < 4 * cell.y + 4; ++y) {
            if (mBlocks.inBounds(x, y)) mBlocks.at(x, y).writeForeground(Block());
          }
        }
        mPlan.at(cell).tunnel = 1;
      };
      sf::Vector2i cell = p;
      sf::Vector2i step = p.x < q.x ? sf::Vector2i(1, 0) : sf::Vector2i(0, sy);
      open(cell);
      while (cell != q) {
        cell += step;
        open(cell);
        if (cell.x < q.x && cell.y != q.y) {
          step = mRandom->uniform() < 0.5 ? sf::Vector2i(0, sy) : sf::Vector2i(1, 0);
        } else if (cell.x < q.x) {
          step = sf::Vector2i(1, 0);
        } else {
          step = sf::Vector2i(0, sy);
        }
      }
    }

    if (pass == kMaxPasses) {
      TQ_LOG(DEBUG) << "Connect path took " << kMaxPasses + 1 << " iterations";
      return;
    }
  }
}

void DungeonGenerator::digTunnel(Random& random, int x0, int y0, int x1, int y1, float dirX, float dirY) {
  const sf::Vector2i end(x1, y1);
  std::vector<sf::Vector2i> path{{x0, y0}};
  const float dist = std::hypot(static_cast<float>(x1 - x0), static_cast<float>(y1 - y0));
  double angle = std::atan2(static_cast<double>(dirY), static_cast<double>(dirX));
  int travelled = 0;
  const sf::IntRect& bounds = mDungeonBounds;

  // The waypoints: a walk that wanders early on and homes in on the end,
  // preferring level stretches, kept inside the dungeon.
  bool gaveUp = false;
  for (int steps = 1; path.back() != end; ++steps) {
    if (steps > kMaxSteps) {
      gaveUp = true;
      break;
    }
    const int len = random.uniformInt(2, 4);
    const sf::Vector2i last = path.back();
    const int remaining = IntLength(x1 - last.x, y1 - last.y);
    if (remaining <= len) {
      path.push_back(end);
      continue;
    }
    sf::Vector2i next(last.x + static_cast<int>(len * std::cos(angle)), last.y + static_cast<int>(len * std::sin(angle)));
    if (next == last) continue;
    const double target = std::atan2(static_cast<double>(y1 - last.y), static_cast<double>(x1 - last.x));
    const double t = std::clamp(travelled * 0.34 / dist, 0.0, 1.0);
    angle = LerpAngle(angle, target, t);
    const double n = random.noise(0.9, 0.22 * last.y, 0.22 * last.x);
    angle += (1.0 - t) * (n >= 0.0 ? 0.32 : -0.32);
    if (remaining < 6) angle = target;
    angle = std::fmod(angle, 2.0 * kPi);
    if (angle < kPi / 4.0 || angle > 7.0 * kPi / 4.0) {
      angle = LerpAngle(angle, 0.0, 0.25);
    } else if (3.0 * kPi / 4.0 < angle && angle < 5.0 * kPi / 4.0) {
      angle = LerpAngle(angle, kPi, 0.25);
    }
    next.x = std::min(std::max(next.x, bounds.left + 2), bounds.left + bounds.width - 2);
    next.y = std::min(std::max(next.y, bounds.top - bounds.height + 2), bounds.top - 2);
    path.push_back(next);
    travelled += len;
  }
  if (gaveUp) {
    TQ_LOG(WARN) << "Couldn't dig tunnel!";
    return;
  }
  TQ_CHECK(path.size() > 0);

  const auto replaceableForeground = [this](std::uint16_t type) {
    return type == kMoss || type == kSoil || type == kStone || type == kSnowGrass || type == kGranite ||
           type == mWallBlock;
  };
  const auto replaceableBackground = [this](std::uint16_t type) {
    return type == kClayWall || type == kMossWall || type == mBackWall;
  };

  // The carve, segment by segment: a noise-widened disc at every cell,
  // level stretches lined with the wall block.
  std::vector<Rib> ribs;
  for (std::size_t k = 1; k < path.size(); ++k) {
    const sf::Vector2i from = path[k - 1];
    const sf::Vector2i to = path[k];
    const float dx = static_cast<float>(to.x - from.x);
    const float dy = static_cast<float>(to.y - from.y);
    const bool horizontal = std::fabs(dx) > std::fabs(dy);
    const sf::Vector2f step = horizontal ? sf::Vector2f(Sign(dx), dy / std::fabs(dx))
                                         : sf::Vector2f(dx / std::fabs(dy), Sign(dy));
    sf::Vector2f p(static_cast<float>(from.x), static_cast<float>(from.y));
    sf::Vector2i previous(0, 0);
    for (int n = 0; n < kMaxSteps && std::hypot(p.x - static_cast<float>(to.x), p.y - static_cast<float>(to.y)) > 0.5f;
         ++n) {
      const sf::Vector2i c(static_cast<int>(p.x), static_cast<int>(p.y));
      p += step;
      if (c == previous) continue;
      previous = c;
      const double r = std::max(random.noise(0.1 * p.x, 0.1 * p.y, 0.0), 0.0) + 2.5;
      const double outerRadius = r + 2.0;
      const double inner = r * r + 0.5;
      const double outer = outerRadius * outerRadius;
      for (double ox = -outerRadius; ox <= outerRadius; ox += 1.0) {
        for (double oy = -outerRadius; oy <= outerRadius; oy += 1.0) {
          const sf::Vector2i q(c.x + static_cast<int>(ox), c.y + static_cast<int>(oy));
          const double d2 = ox * ox + oy * oy;
          if (mPlan.inBounds(q.x / 4, q.y / 4)) mPlan.at(q.x / 4, q.y / 4).tunnel = 1;
          if (!mBlocks.inBounds(q.x, q.y)) continue;
          BlockData& cell = mBlocks.at(q);
          if (d2 <= inner) {
            cell.writeForeground(Block());
          } else if (d2 <= outer && horizontal && replaceableForeground(cell.foreground.type)) {
            cell.writeForeground(Block(mWallBlock));
          }
          if (d2 <= outer && replaceableBackground(cell.background.type)) cell.writeBackground(Block(mBackWall));
        }
      }
      ribs.push_back(Rib{c.x, c.y, static_cast<int>(outerRadius), horizontal});
    }
  }

  // Ledges up the shafts, every fourth row, alternating sides.
  bool side = random.uniform() < 0.5;
  const bool cathedral = mWallBlockAlt == kRedstone;
  for (const Rib& rib : ribs) {
    if (rib.horizontal || rib.y % 4 != 0) continue;
    const int s = side ? 1 : -1;
    const sf::IntRect search = side ? sf::IntRect(rib.x - rib.radius / 4 - rib.radius + 1, rib.y, rib.radius, 2)
                                    : sf::IntRect(rib.x + rib.radius / 2 - 1, rib.y, rib.radius, 2);
    const std::vector<sf::Vector2i> cells =
        FindPlacementPositions(mBlocks, search, false, 1, false, false, -s, 0, 0, 0, 1, 1);
    if (!cells.empty()) {
      const sf::Vector2i p = cells[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(cells.size()) - 1))];
      Block support(cathedral ? kRedstoneDecorative : kGraystoneDecorative);
      Block ledge(cathedral ? kRedstoneStep : kGraystoneFloorEdge);
      if (!cathedral && side) ledge.variant = 1;
      if (mBlocks.inBounds(p.x - s, p.y)) mBlocks.at(p.x - s, p.y).writeForeground(support);
      if (mBlocks.inBounds(p.x, p.y)) mBlocks.at(p).writeForeground(ledge);
    }
    side = !side;
  }
}

}  // namespace tq
