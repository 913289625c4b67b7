// The tunnel of a tunnel-surface connector: a wandering walk from beside the
// cave entrance up to the surface, carved as a noise-widened round tunnel
// whose level stretches are lined with stone and get small ledges, with the
// back wall opened where it breaks out into the open air.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tq/common/angles.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/toolkit/placementsearch.h"

namespace tq {

namespace {

constexpr std::uint16_t kGraystoneDecorative = 88;
constexpr std::uint16_t kGraystoneFloorEdge = 90;
constexpr std::uint16_t kMoss = 147;
constexpr std::uint16_t kSnowGrass = 203;
constexpr std::uint16_t kSoil = 205;
constexpr std::uint16_t kStone = 214;
constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kMossWall = 43;

constexpr int kMaxSteps = 10000;
constexpr double kPi = std::numbers::pi;

// Ground the lining turns into stone, and walls that become plain clay.
bool Lined(std::uint16_t type) { return type == kMoss || type == kSoil || type == kStone || type == kSnowGrass; }
bool Walled(std::uint16_t type) { return type == kClayWall || type == kMossWall; }

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// One carved path cell: the tunnel's outer radius there and whether its
// stretch runs more across than up.
struct Rib {
  int x = 0;
  int y = 0;
  int radius = 0;
  bool xMajor = false;
};

}  // namespace

void ConnectorGenerator::digSurfaceTunnel(Random& random, int x0, int y0, int x1, int y1, float dx, float dy) {
  const sf::Vector2i target(x1, y1);
  std::vector<sf::Vector2i> path{{x0, y0}};
  const float total = std::hypot(static_cast<float>(x1 - x0), static_cast<float>(y1 - y0));
  double hStep = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
  double hBase = hStep;
  int travelled = 0;

  // The walk: steered harder towards the target the longer it gets, and
  // leaning towards level stretches.
  for (int n = 0; n < kMaxSteps && path.back() != target; ++n) {
    const int step = random.uniformInt(2, 4);
    const sf::Vector2i last = path.back();
    const int ex = x1 - last.x;
    const int ey = y1 - last.y;
    const int distance = static_cast<int>(std::hypot(static_cast<float>(ex), static_cast<float>(ey)));
    if (distance <= step) {
      path.push_back(target);
      continue;
    }
    const sf::Vector2f heading = Rotate(sf::Vector2f(1.0f, 0.0f), hStep);
    const sf::Vector2i next(last.x + static_cast<int>(static_cast<float>(step) * heading.x),
                            last.y + static_cast<int>(static_cast<float>(step) * heading.y));
    if (next == last) continue;
    const double toTarget = AngleOf(ey, ex);
    const double t = std::clamp(travelled * 0.3 / total, 0.0, 1.0);
    double h = LerpAngle(hBase, toTarget, t);
    const double wobble = random.noise(0.9, 0.25 * last.y, 0.25 * last.x);
    h = (1.0 - t) * (wobble >= 0.0 ? 0.4 : -0.4) + h;
    hStep = hBase = h;
    if (distance < 6) hStep = hBase = toTarget;
    hBase = std::fmod(hBase, 2.0 * kPi);
    if (hBase < kPi / 4.0 || hBase > 7.0 * kPi / 4.0) {
      hStep = LerpAngle(hBase, 0.0, 0.25);
    } else if (3.0 * kPi / 4.0 < hBase && hBase < 5.0 * kPi / 4.0) {
      hStep = LerpAngle(hBase, kPi, 0.25);
    }
    path.push_back(next);
    travelled += step;
  }
  if (path.back() != target) {
    TQ_LOG(WARN) << "Couldn't dig tunnel!";
    return;
  }

  // The carve, pair by pair along the path.
  std::vector<Rib> ribs;
  std::vector<sf::Vector2i> mouths;
  bool previousBackground = true;
  for (std::size_t k = 1; k < path.size(); ++k) {
    const sf::Vector2i p = path[k - 1];
    const sf::Vector2i q = path[k];
    const float ddx = static_cast<float>(q.x - p.x);
    const float ddy = static_cast<float>(q.y - p.y);
    const bool xMajor = std::fabs(ddx) > std::fabs(ddy);
    const sf::Vector2f step = xMajor ? sf::Vector2f(Sign(ddx), ddy / std::fabs(ddx))
                                     : sf::Vector2f(ddx / std::fabs(ddy), Sign(ddy));
    sf::Vector2f f(static_cast<float>(p.x), static_cast<float>(p.y));
    sf::Vector2i previousCell(0, 0);
    for (int n = 0; n < kMaxSteps && std::hypot(f.x - static_cast<float>(q.x), f.y - static_cast<float>(q.y)) > 0.5f;
         ++n) {
      const sf::Vector2i cell(static_cast<int>(f.x), static_cast<int>(f.y));
      f += step;
      if (cell == previousCell) continue;
      previousCell = cell;
      // The tunnel never clips: a ring that leaves the grid fails the attempt.
      if (!mBlocks.inBounds(cell.x, cell.y)) throw WorldGeneratorError("Tunnel went out of bounds.");

      const double r = std::max(0.0, random.noise(0.1 * f.x, 0.1 * f.y, 0.0));
      const double r1 = r + 2.5;
      const double r2 = r1 + 2.0;
      const bool background = mBlocks.at(cell.x, cell.y).background.type != 0;
      if (background != previousBackground) mouths.push_back(cell);
      previousBackground = background;

      for (double ox = -r2; ox <= r2; ox += 1.0) {
        for (double oy = -r2; oy <= r2; oy += 1.0) {
          const int tx = cell.x + static_cast<int>(ox);
          const int ty = cell.y + static_cast<int>(oy);
          if (!mBlocks.inBounds(tx, ty)) throw WorldGeneratorError("Tunnel went out of bounds.");
          mBounds = UnionRect(mBounds, sf::IntRect(tx - 4 + kWorldFrame, ty + 4 + kWorldFrame, 8, 8));
          const double d2 = ox * ox + oy * oy;
          if (d2 > r2 * r2) continue;
          BlockData& target = mBlocks.at(tx, ty);
          if (d2 <= r1 * r1 + 0.5) {
            target.writeForeground(Block());
          } else if (xMajor && Lined(target.foreground.type)) {
            target.writeForeground(Block(kStone));
            target.foregroundExtra = 1;
          }
          if (Walled(target.background.type)) target.writeBackground(Block(kClayWall));
        }
      }
      ribs.push_back(Rib{cell.x, cell.y, static_cast<int>(r2), xMajor});
    }
  }

  // Where the tunnel breaks into the open, the clay wall around it goes.
  for (const sf::Vector2i& mouth : mouths) {
    for (double ox = -5.5; ox <= 5.5; ox += 1.0) {
      for (double oy = -5.5; oy <= 5.5; oy += 1.0) {
        if (ox * ox + oy * oy > 12.75) continue;
        const int tx = mouth.x + static_cast<int>(ox);
        const int ty = mouth.y + static_cast<int>(oy);
        if (!mBlocks.inBounds(tx, ty)) continue;
        BlockData& cell = mBlocks.at(tx, ty);
        if (cell.background.type == kClayWall) cell.writeBackground(Block());
      }
    }
  }

  // Ledges on the walls of the level stretches, alternating sides.
  bool side = random.uniform() < 0.5;
  for (const Rib& rib : ribs) {
    if (!rib.xMajor || rib.y % 4 != 0) continue;
    const int dir = side ? 1 : -1;
    const int radius = rib.radius;
    const sf::IntRect search = side ? sf::IntRect(rib.x - radius / 4 - radius + 1, rib.y, radius, 2)
                                    : sf::IntRect(rib.x + radius / 2 - 1, rib.y, radius, 2);
    const std::vector<sf::Vector2i> cells =
        FindPlacementPositions(mBlocks, search, false, 1, false, false, -dir, 0, 0, 0, 1, 1);
    if (!cells.empty()) {
      const sf::Vector2i p = cells[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(cells.size()) - 1))];
      if (mBlocks.inBounds(p.x - dir, p.y)) mBlocks.at(p.x - dir, p.y).writeForeground(Block(kGraystoneDecorative));
      if (mBlocks.inBounds(p.x, p.y)) {
        Block edge(kGraystoneFloorEdge);
        if (side) edge.variant = 1;
        mBlocks.at(p.x, p.y).writeForeground(edge);
      }
    }
    side = !side;
  }
}

}  // namespace tq
