// The end of a route, and taking it up again where a move left the body.

#include "driver.h"

#include "tq/world/blockinfo.h"

namespace velmora::autoplay::detail {

namespace {

// How far a use reaches from a goal's anchor (the reach check's rule).
constexpr int kUseColumns = 2;
constexpr int kUseRows = 3;

}  // namespace

// Whether the feet stand where the route has them at `cell`, by arrive's
// rule: on its row a column off at most, or a cell off along a slope.
bool Driver::standsAt(sf::Vector2i feet, sf::Vector2i cell) const {
  if (feet.y == cell.y && std::abs(feet.x - cell.x) <= 1) return true;
  const bool slope =
      slopeAt(feet) || slopeAt(cell) || slopeAt({feet.x, feet.y - 1}) || slopeAt({cell.x, cell.y - 1});
  return slope && std::abs(feet.y - cell.y) <= 1 && std::abs(feet.x - cell.x) <= 1;
}

// The step to go on with after a move ended off its landing, resting: the
// one after a later step (or this one: the body came to rest on it at
// last) whose landing the feet stand on, else an earlier
// (or this) step that starts there; none when the body is off the route.
// A later landing counts only when the steps passed over left nothing to
// dig or place: a landing a column off, skipped to, leaves the wall its
// step digs standing in the next step's way.
std::optional<std::size_t> Driver::rejoinAt(std::size_t failed) {
  if (!alive()) return std::nullopt;
  settle(1.0);
  const sf::Vector2i feet = feetCell();
  for (std::size_t j = mRoute.steps.size(); j-- > failed;) {
    if (!standsAt(feet, toWorld(mRoute.steps[j].to))) continue;
    bool undone = false;
    for (std::size_t k = failed + 1; k <= j && !undone; ++k) undone = workLeft(mRoute.steps[k]);
    if (!undone) return j + 1;
  }
  for (std::size_t j = failed + 1; j-- > 0;) {
    if (standsAt(feet, toWorld(mRoute.steps[j].from))) return j;
  }
  return std::nullopt;
}

// A cell the step digs still standing, or one it places still open.
bool Driver::workLeft(const RouteStep& step) const {
  for (const sf::Vector2i& cell : step.dug) {
    if (blockAt(toWorld(cell)).type != 0) return true;
  }
  for (const sf::Vector2i& cell : step.placed) {
    if (blockAt(toWorld(cell)).type == 0) return true;
  }
  return false;
}

// At the end: within use range of the goal, or on the route's end. A
// last move that ended a column off the route's end, out of the goal's
// range, walks onto the end first, as a player steps up to what they use.
void Driver::finish() {
  if (mOptions.goal) {
    const sf::Vector2i goal = *mOptions.goal;
    const auto inRange = [&] {
      const sf::Vector2i feet = toMap(feetCell());
      return std::abs(feet.x - goal.x) <= kUseColumns && std::abs(feet.y - goal.y) <= kUseRows;
    };
    if (inRange()) return;
    align(toWorld(mRoute.end), false);
    if (inRange()) return;
    throw Stop{Failure::LandingMissed, feetCell(), "out of use range of the goal at " + CellText(goal)};
  }
  const sf::Vector2i feet = toMap(feetCell());
  const sf::Vector2i end = mRoute.end;
  if (feet.y == end.y && std::abs(feet.x - end.x) <= 1) return;
  throw Stop{Failure::LandingMissed, feetCell(), "ended away from the route's end " + CellText(end)};
}

}  // namespace velmora::autoplay::detail
