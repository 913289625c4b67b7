// The town's tunnel: an entrance stamped below the ground beside the town
// and a winding walk from it up to the surface, carved round with noise, its
// level stretches lined with stone, ledges on its steep walls and the back
// wall opened where it breaks into the open. Then the underground's back
// wall is varied and crystals grow near the cavities.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "tq/common/angles.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/gridqueries.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/generator/town/towngenerator.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr int kFeatureEntrance = 256;

constexpr std::uint16_t kFlowerbedSoil = 147;
constexpr std::uint16_t kSnowGround = 203;
constexpr std::uint16_t kTopSoil = 205;
constexpr std::uint16_t kDeepGround = 214;
constexpr std::uint16_t kGroundWall = 17;
constexpr std::uint16_t kMossWall = 43;
constexpr std::uint16_t kLightWall = 18;
constexpr std::uint16_t kDarkWall = 19;
constexpr std::uint16_t kLedgeBase = 88;
constexpr std::uint16_t kLedgeEdge = 90;
constexpr std::uint16_t kBedrock = 1;

constexpr int kMaxSteps = 10000;
constexpr double kPi = std::numbers::pi;

// Ground the tunnel lines with stone on its level stretches.
bool IsTunnelGround(std::uint16_t type) {
  return type == kFlowerbedSoil || type == kTopSoil || type == kDeepGround || type == kSnowGround;
}
// Back walls the tunnel turns into plain ground wall.
bool IsTunnelWall(std::uint16_t type) { return type == kGroundWall || type == kMossWall; }

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

}  // namespace

const Template* TownGenerator::findEntranceTemplate(bool tunnel) {
  const Template* found = nullptr;
  for (const RegionFeature& feature : region().features) {
    if (feature.type != kFeatureEntrance) continue;
    if (feature.position == RegionPosition::TownDoorUnderground || feature.position == RegionPosition::TunnelCenter) {
      found = GetTemplate(feature.templateId);
    } else {
      TQ_LOG(WARN) << "Invalid position " << RegionPositionToString(feature.position)
                   << " for connector tunnel-surface";
    }
  }
  if (!tunnel || found != nullptr) return found;
  TQ_LOG(WARN) << "No entrance template specified for connector tunnel-surface";
  const Template* cTmpl = GetTemplate(GetResourceID("template/connectors/cave_tunnel_entrance"));
  TQ_CHECK(cTmpl != nullptr);
  return cTmpl;
}

TownGenerator::TunnelPlan TownGenerator::planTunnel(const Template* entrance, int left, int right) {
  Random& random = *mRandom;
  const int width = mBlocks.width();
  TunnelPlan plan;
  plan.side = random.uniformInt(0, 1) == 0 ? -1 : 1;
  const int s = plan.side;
  const int base = s < 0 ? left : right;
  const float f = static_cast<float>(random.uniformReal(0.0, 1.0));
  const int x0 = static_cast<int>(f * 40.0f + static_cast<float>(base - 20));
  const int y0 = mPlan.groundLevel;
  const int x = x0 + random.uniformInt(-8, 8);
  const int y = y0 - 16 - random.uniformInt(0, 8);
  plan.entrance = placeTunnelEntrance(entrance, x, y);

  plan.start = {x + 5 * s, y + 4};
  const int d = random.uniformInt(10, 30);
  int endX = x + 5 * s + d * s;
  endX = endX > width - 16 ? width - 16 : std::max(endX, 16);
  int endY = 0;
  for (int row = mBlocks.height() - 2; row >= 0; --row) {
    if (GetBlockInfo(mBlocks.at(endX, row).foreground.type, true).collision != COLLISION_TYPE_NONE) {
      endY = row + 1;
      break;
    }
  }
  plan.end = {endX, endY};
  plan.dirY = static_cast<float>(random.uniformReal(0.0, 0.2));
  return plan;
}

sf::Vector2i TownGenerator::placeTunnelEntrance(const Template* tmpl, int x, int y) {
  if (tmpl == nullptr) throw WorldGeneratorError("Bad template for place tunnel entrance");
  StampOptions options;
  options.flip = mRandom->uniform() < 0.5;
  options.markGround = true;
  StampResult result = StampTemplate(mBlocks, *mRandom, tmpl, x, y, StampMode::Normal, options);
  if (!result.success) return {0, 0};
  for (const WorldObjectInfo& object : result.objects) insertWorldObject(object.layer, object);
  const Template::Element door = tmpl->getElement("door", options.flip);
  // A door off the grid answers as a failed stamp.
  return ElementCell(mBlocks, {result.bounds.left, result.bounds.top}, door.x, door.y).value_or(sf::Vector2i(0, 0));
}

void TownGenerator::digTunnel(Random& r, int startX, int startY, int endX, int endY, float dirX, float dirY) {
  const sf::Vector2i start(startX, startY);
  const sf::Vector2i end(endX, endY);

  // The walk: pulled towards the end the further it gets, wobbling with the
  // noise, and leaning towards level stretches.
  std::vector<sf::Vector2i> path{start};
  double heading = std::atan2(dirY, dirX);
  const float distance = std::hypot(static_cast<float>(endX - startX), static_cast<float>(endY - startY));
  int travelled = 0;
  int steps = 0;
  bool failed = false;
  while (path.back() != end) {
    if (steps == kMaxSteps) {
      failed = true;
      break;
    }
    ++steps;
    const sf::Vector2i last = path.back();
    const int step = r.uniformInt(2, 4);
    const int left = static_cast<int>(VectorLengthI(end - last));
    if (left <= step) {
      path.push_back(end);
      continue;
    }
    const sf::Vector2f c = Rotate(sf::Vector2f(1.0f, 0.0f), heading);
    const sf::Vector2i next(last.x + static_cast<int>(static_cast<float>(step) * c.x),
                            last.y + static_cast<int>(static_cast<float>(step) * c.y));
    if (next == last) continue;
    const double toEnd = std::atan2(end.y - last.y, end.x - last.x);
    const double t = std::clamp(travelled * 0.3 / distance, 0.0, 1.0);
    heading = LerpAngle(heading, toEnd, t);
    const double n = r.noise(0.9, last.y * 0.25, last.x * 0.25);
    heading += (n >= 0.0 ? 0.4 : -0.4) * (1.0 - t);
    if (left < 6) heading = toEnd;
    heading = std::fmod(heading, 2.0 * kPi);
    if (heading < kPi / 4.0 || heading > 7.0 * kPi / 4.0) {
      heading = LerpAngle(heading, 0.0, 0.25);
    } else if (3.0 * kPi / 4.0 < heading && heading < 5.0 * kPi / 4.0) {
      heading = LerpAngle(heading, kPi, 0.25);
    }
    path.push_back(next);
    travelled += step;
  }
  if (failed) {
    TQ_LOG(WARN) << "Couldn't dig tunnel!";
    return;
  }

  // The carve, pair by pair along the path.
  std::vector<TunnelCell> cells;
  std::vector<sf::Vector2i> openings;
  bool previousBackground = true;
  for (std::size_t k = 1; k < path.size(); ++k) {
    const sf::Vector2i a = path[k - 1];
    const sf::Vector2i b = path[k];
    const float dx = static_cast<float>(b.x - a.x);
    const float dy = static_cast<float>(b.y - a.y);
    const bool horizontal = std::fabs(dx) > std::fabs(dy);
    const sf::Vector2f stride =
        horizontal ? sf::Vector2f(Sign(dx), dy / std::fabs(dx)) : sf::Vector2f(dx / std::fabs(dy), Sign(dy));
    sf::Vector2f p(static_cast<float>(a.x), static_cast<float>(a.y));
    bool havePrevious = false;
    sf::Vector2i previous(0, 0);
    for (int n = 0; n < kMaxSteps && std::hypot(p.x - static_cast<float>(b.x), p.y - static_cast<float>(b.y)) > 0.5f;
         ++n) {
      const sf::Vector2i cell(static_cast<int>(p.x), static_cast<int>(p.y));
      p += stride;
      if (havePrevious && cell == previous) continue;
      havePrevious = true;
      previous = cell;

      const double r0 = std::max(r.noise(p.x * 0.1, p.y * 0.1, 0.0), 0.0);
      const bool background = mBlocks.at(cell.x, cell.y).background.type != 0;
      if (background != previousBackground) openings.push_back(cell);
      previousBackground = background;

      const double r1 = r0 + 2.5;
      const double r2 = r1 + 2.0;
      for (double ox = -r2; ox <= r2; ox += 1.0) {
        for (double oy = -r2; oy <= r2; oy += 1.0) {
          const int tx = cell.x + static_cast<int>(ox);
          const int ty = cell.y + static_cast<int>(oy);
          if (!mBlocks.inBounds(tx, ty)) throw WorldGeneratorError("Tunnel went out of bounds.");
          const double d = ox * ox + oy * oy;
          BlockData& target = mBlocks.at(tx, ty);
          if (d <= r1 * r1 + 0.5) {
            target.writeForeground(Block());
          } else if (d <= r2 * r2 && horizontal && IsTunnelGround(target.foreground.type)) {
            target.writeForeground(Block(kDeepGround));
            target.foregroundExtra = 1;
          }
          if (d <= r2 * r2 && IsTunnelWall(target.background.type)) target.writeBackground(Block(kGroundWall));
        }
      }
      cells.push_back(TunnelCell{cell.x, cell.y, static_cast<int>(r2), horizontal});
    }
  }

  // Where the tunnel breaks into the open, the ground wall around it goes.
  for (const sf::Vector2i& opening : openings) {
    for (double ox = -5.5; ox <= 5.5; ox += 1.0) {
      for (double oy = -5.5; oy <= 5.5; oy += 1.0) {
        const int tx = opening.x + static_cast<int>(ox);
        const int ty = opening.y + static_cast<int>(oy);
        if (!mBlocks.inBounds(tx, ty) || ox * ox + oy * oy > 12.75) continue;
        BlockData& cell = mBlocks.at(tx, ty);
        if (cell.background.type == kGroundWall) cell.writeBackground(Block());
      }
    }
  }

  // Ledges on the walls of the steep stretches, alternating sides.
  bool side = r.uniform() < 0.5;
  for (const TunnelCell& cell : cells) {
    if (cell.horizontal || cell.y % 4 != 0) continue;
    const int dir = side ? 1 : -1;
    const int radius = cell.radius;
    const int searchLeft = side ? cell.x - radius / 4 - radius + 1 : cell.x + radius / 2 - 1;
    const std::vector<sf::Vector2i> candidates = FindPlacementPositions(
        mBlocks, sf::IntRect(searchLeft, cell.y, radius, 2), false, 1, false, false, -dir, 0, 0, 0, 1, 1);
    if (!candidates.empty()) {
      const sf::Vector2i q =
          candidates[static_cast<std::size_t>(r.uniformInt(0, static_cast<int>(candidates.size()) - 1))];
      if (mBlocks.inBounds(q.x - dir, q.y)) mBlocks.at(q.x - dir, q.y).writeForeground(Block(kLedgeBase));
      if (mBlocks.inBounds(q.x, q.y)) {
        Block edge(kLedgeEdge);
        if (side) edge.variant = 1;
        mBlocks.at(q.x, q.y).writeForeground(edge);
      }
    }
    side = !side;
  }
}

void TownGenerator::dressUnderground(const sf::IntRect& area) {
  Random& random = *mRandom;
  const ResourceID crystals = GetResourceID("wo/rock_wall_crystals");
  for (int x = area.left; x < area.left + area.width; ++x) {
    for (int y = area.top - 1; y > area.top - area.height; --y) {
      if (!mBlocks.inBounds(x, y)) continue;
      BlockData& cell = mBlocks.at(x, y);
      if (cell.background.type != kGroundWall) continue;

      double d = DistanceToSolid(mBlocks, x, y);
      if (d < 0.0) d = 6.0;
      const double h = random.noise(x * 0.1, y * 0.1, 0.0) * 6.0 + d;
      cell.writeBackground(Block(h > 3.0 ? kDarkWall : kGroundWall));
      if (static_cast<float>(random.noise(0.13, 0.2 * x, 0.2 * y)) >= 0.3f) cell.writeBackground(Block(kGroundWall));
      if (cell.background == Block(kGroundWall) && static_cast<float>(random.noise(0.7, 0.3 * x, 0.3 * y)) >= 0.3f) {
        cell.writeBackground(Block(kLightWall));
      }

      const std::uint16_t wall = cell.background.type;
      bool groundFamily = wall == kGroundWall;
      if (!groundFamily && wall != 0) {
        const std::vector<std::uint16_t>& family = GetBlockInfo(wall, false).variants;
        groundFamily = std::find(family.begin(), family.end(), kGroundWall) != family.end();
      }
      const std::uint16_t solid = cell.foreground.type;
      if (!groundFamily || solid == kBedrock || solid == kDeepGround || IsSolidSquare(mBlocks, x, y)) continue;
      const float v = static_cast<float>(random.noise(0.12 * x, 0.12 * y, 0.0)) + (h < 3.0 ? 0.5f : 0.0f);
      if (v > 0.25f && random.uniform() < 0.5) {
        WorldObjectInfo object = MakeWorldObject(crystals, x, y, 0, 0, 0);
        if (hasBackground(x, y) && canPlaceWorldObject(1, object).ok) insertWorldObject(1, object);
      }
    }
  }
}

}  // namespace tq
