#include "reach.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reach_internal.h"

namespace velmora::reach {

Route Flooder::routeTo(int cell, sf::Vector2i start) const {
  Route route;
  route.start = start;
  route.end = {cell % mGrid.width, cell / mGrid.width};
  std::vector<int> way;
  for (int at = cell; at >= 0; at = mFlood.parent[static_cast<std::size_t>(at)]) way.push_back(at);
  std::reverse(way.begin(), way.end());
  std::set<int> dug;  // cells already dug on the way
  for (std::size_t i = 1; i < way.size(); ++i) {
    const std::size_t to = static_cast<std::size_t>(way[i]);
    RouteStep step;
    step.kind = static_cast<MoveKind>(mFlood.move[to]);
    step.from = {way[i - 1] % mGrid.width, way[i - 1] / mGrid.width};
    step.to = {way[i] % mGrid.width, way[i] / mGrid.width};
    if (step.kind == MoveKind::Jump || step.kind == MoveKind::Pillar) {
      step.holdSteps = mFlood.hold[to];
      step.held = step.holdSteps > 1;
      step.apexRow = step.from.y + static_cast<int>(std::floor(mFlood.apex[to] + 1e-6));
      step.rise = mFlood.apex[to];
      step.straightUp = (mFlood.jumpFlags[to] & kStraightUp) != 0;
    }
    for (const sf::Vector2i& c : sweptCells(step, mFlood.jumpFlags[to], mFlood.apex[to])) {
      if (!diggable(c.x, c.y, step, (mFlood.jumpFlags[to] & kHeadDug) != 0) || !dug.insert(c.y * mGrid.width + c.x).second) continue;
      step.dug.push_back(c);
    }
    if (mFlood.placed[to] != 0) step.placed.push_back({step.to.x, step.to.y - 1});
    RouteStep* last = route.steps.empty() ? nullptr : &route.steps.back();
    const auto walks = [](const RouteStep& s) {
      return s.kind == MoveKind::Walk && s.placed.empty() && s.to.x != s.from.x && s.to.y - s.from.y >= 0;
    };
    if (last != nullptr && walks(*last) && walks(step) && (last->to.x > last->from.x) == (step.to.x > step.from.x)) {
      last->via.push_back(last->to);
      last->to = step.to;
      last->dug.insert(last->dug.end(), step.dug.begin(), step.dug.end());
      continue;
    }
    route.steps.push_back(std::move(step));
  }
  return route;
}

// Whether the route digs the cell on this step: a block or slope in the
// way that the tools break (not the slope the feet stand in), or a web
// they break.
bool Flooder::diggable(int x, int y, const RouteStep& step, bool headDug) const {
  if (x < 0 || y < 0 || x >= mGrid.width || y >= mGrid.height) return false;
  if (mGrid.breaking(x, y) != kByTools) return false;
  const std::uint8_t kind = mGrid.kind(x, y);
  if (mGrid.isWeb(x, y)) return kind == kAir;
  // A jump digs nothing but the block over the head at the take-off.
  if (step.kind == MoveKind::Jump) return headDug && x == step.from.x && y == step.from.y + mMove.bodyHeight;
  if (kind == kSlope) return !(x == step.to.x && y == step.to.y);
  return kind == kSolid;
}

// The cells a step's body passes, in the order a player digs them: the
// way ahead from the feet up, then the floor; for a jump the block over
// the head, the webs it touches at the take-off, then the arc.
std::vector<sf::Vector2i> Flooder::sweptCells(const RouteStep& step, std::uint8_t flags, double apex) const {
  const bool headDug = (flags & kHeadDug) != 0;
  const bool straightUp = (flags & kStraightUp) != 0;
  std::vector<sf::Vector2i> cells;
  const sf::Vector2i a = step.from;
  const sf::Vector2i b = step.to;
  const int h = mMove.bodyHeight;
  auto body = [&](int x, int y) {
    for (int k = 0; k < h; ++k) cells.push_back({x, y + k});
    if (mGrid.kind(x, y) == kSlope) cells.push_back({x, y + h});  // the row a slope lifts the head into
  };
  switch (step.kind) {
    case MoveKind::Walk:
      if (b.y > a.y) cells.push_back({a.x, a.y + h});
      if (b.y <= a.y && b.x != a.x && mGrid.kind(a.x, a.y) == kSlope &&
          mGrid.edgeHeight(a.x, a.y, b.x - a.x) > a.y) {
        cells.push_back({b.x, a.y + h});  // over a slope's top edge
      }
      body(b.x, b.y);
      break;
    case MoveKind::Fall:
    case MoveKind::Drop:
      if (b.x != a.x) {
        if (mGrid.kind(a.x, a.y) == kSlope && mGrid.edgeHeight(a.x, a.y, b.x - a.x) > a.y) {
          cells.push_back({b.x, a.y + h});  // over a slope's top edge
        }
        body(b.x, a.y);
      } else {
        // Feet standing in a slope stay on it until it is dug too.
        if (mGrid.kind(a.x, a.y) == kSlope) cells.push_back(a);
        cells.push_back({a.x, a.y - 1});
      }
      break;
    case MoveKind::Climb:
    case MoveKind::Swim:
      if (b.y < a.y) {
        if (mGrid.kind(a.x, a.y) == kSlope) cells.push_back(a);
        cells.push_back({a.x, a.y - 1});
      } else {
        for (int y = a.y + h; y < b.y + h; ++y) cells.push_back({a.x, y});
      }
      break;
    case MoveKind::Pillar:
      for (int k = 0; k <= h; ++k) cells.push_back({a.x, a.y + k});
      break;
    case MoveKind::Jump: {
      if (headDug) cells.push_back({a.x, a.y + h});
      for (int k = 0; k <= h; ++k) cells.push_back({a.x, a.y + k});
      if (straightUp) {
        // Straight up, steered aside at the top.
        for (int y = a.y; y < b.y + h; ++y) cells.push_back({a.x, y});
        body(b.x, b.y);
      } else {
        // Swept as the flood swept it (the block over the head dug).
        std::vector<sf::Vector2i> arc;
        mDugHead = headDug ? (a.y + h) * mGrid.width + a.x : -1;
        arcClear(a.x, a.y, b.x - a.x, b.y - a.y, apex, &arc);
        mDugHead = -1;
        cells.insert(cells.end(), arc.begin(), arc.end());
      }
      break;
    }
  }
  return cells;
}

const char* GoalKindName(GoalKind kind) {
  switch (kind) {
    case GoalKind::Door:
      return "door";
    case GoalKind::Moonstone:
      return "moonstone";
    case GoalKind::KeyChest:
      return "key chest";
    case GoalKind::Station:
      return "station";
    case GoalKind::Machine:
      return "machine";
    case GoalKind::Block:
      return "block";
    case GoalKind::Bearer:
      return "key bearer";
  }
  return "?";
}

std::string DescribeReach(const RegionMap& map, const ToolSet& tools, const std::vector<ArrivalReach>& arrivals) {
  std::ostringstream out;
  out << "reach " << tools.name << " (";
  for (std::size_t i = 0; i < tools.tools.size(); ++i) out << (i > 0 ? ", " : "") << tools.tools[i];
  out << (tools.tools.empty() ? "bare hands)" : " and bare hands)") << "\n";
  for (const ArrivalReach& arrival : arrivals) {
    out << "  from " << arrival.from;
    if (arrival.placed) {
      out << " at " << arrival.cell.x << "," << arrival.cell.y;
    } else {
      out << " (no arrival cell)";
    }
    out << ": doors " << arrival.doorsReached << "/" << arrival.doorsTotal << ", goals " << arrival.goalsReached
        << "/" << arrival.goalsTotal << "\n";
    for (std::size_t i = 0; i < arrival.goals.size() && i < map.goals.size(); ++i) {
      if (arrival.goals[i].reached) continue;
      const Goal& goal = map.goals[i];
      out << "    not " << GoalKindName(goal.kind);
      if (goal.kind == GoalKind::Door) out << " " << goal.door;
      out << " " << goal.name << " at " << goal.x << "," << goal.y << ": " << arrival.goals[i].shutBy << "\n";
    }
  }
  return out.str();
}

std::string DescribeRoutes(const RegionMap& map, int goal, const std::vector<ToolSet>& sets,
                           const std::vector<std::vector<ArrivalReach>>& checks) {
  std::ostringstream out;
  const Goal& g = map.goals[static_cast<std::size_t>(goal)];
  out << "route to goal " << goal << ": " << GoalKindName(g.kind);
  if (g.kind == GoalKind::Door) out << " " << g.door;
  out << " " << g.name << " at " << g.x << "," << g.y << "\n";
  const std::size_t arrivals = checks.empty() ? 0 : checks.front().size();
  for (std::size_t a = 0; a < arrivals; ++a) {
    const ArrivalReach& first = checks.front()[a];
    out << "  from " << first.from;
    if (first.placed) out << " at " << first.cell.x << "," << first.cell.y;
    bool found = false;
    for (std::size_t s = 0; s < checks.size() && s < sets.size() && !found; ++s) {
      const ArrivalReach& arrival = checks[s][a];
      if (static_cast<std::size_t>(goal) >= arrival.goals.size()) continue;
      const GoalReach& reach = arrival.goals[static_cast<std::size_t>(goal)];
      if (!reach.reached || !reach.route) continue;
      found = true;
      const Route& route = *reach.route;
      out << " with " << sets[s].label << ", " << route.placedBlocks()
          << (route.placedBlocks() == 1 ? " placed block" : " placed blocks") << ", used from " << route.end.x << ","
          << route.end.y << ":\n";
      std::istringstream lines(DescribeRoute(route));
      for (std::string line; std::getline(lines, line);) out << "    " << line << "\n";
    }
    if (!found) out << ": not reached\n";
  }
  return out.str();
}

}  // namespace velmora::reach
