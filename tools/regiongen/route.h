#pragma once
// A way the reach check found from an arrival to a goal, as the moves a
// player makes: each step starts where the feet stand and ends where they
// stand next. The autoplayer plays it with a player's keys and mouse.
//
// Cells are the region map's (the generated block grid, y up); the live
// world's cell is the map's plus the generator's frame on both axes.

#include <cstdint>
#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

namespace velmora::reach {

enum class MoveKind : std::uint8_t {
  Walk,    // along the ground, a one-row step up taken by the step-up
  Jump,    // from the ground (or a ladder) to a landing cell
  Fall,    // off an edge or through a dug floor, straight down
  Climb,   // up or down a ladder
  Swim,    // up or down in water
  Drop,    // down through a platform (down held)
  Pillar,  // a jump straight up with a block placed under the feet
};
const char* MoveKindName(MoveKind kind);

struct RouteStep {
  MoveKind kind = MoveKind::Walk;
  sf::Vector2i from{0, 0};  // the feet cell before the move
  sf::Vector2i to{0, 0};    // the feet cell after it
  // Jumps and pillars: whether jump is held past the take-off's step (else a
  // tap: the rise of the start impulse alone), for how many physics steps
  // of 1/30 s from the take-off's on (1 for a tap, 9 for the whole boost),
  // and the highest row the feet pass.
  bool held = false;
  int holdSteps = 0;
  int apexRow = 0;
  // Jumps: the feet's rise over the take-off the check swept the arc with
  // (0 when not known), and whether the body goes straight up its column and
  // is steered aside onto the landing only at the top.
  double rise = 0.0;
  bool straightUp = false;
  // The cells the tools break on the way (before the move, in the order a
  // player digs them: the way ahead from the feet up, then the floor).
  std::vector<sf::Vector2i> dug;
  // The cells a carried block is placed into before the move (a pillar's
  // block goes in while the body is in the air, under the feet).
  std::vector<sf::Vector2i> placed;
  // A walk merged from one-column walks: the feet cells between from and
  // to, in order.
  std::vector<sf::Vector2i> via;
  // The feet cells the step stands in, in order: from, the cells between,
  // to.
  std::vector<sf::Vector2i> feetCells() const {
    std::vector<sf::Vector2i> cells{from};
    cells.insert(cells.end(), via.begin(), via.end());
    cells.push_back(to);
    return cells;
  }
};

struct Route {
  int goal = -1;               // the index of the goal in the map's goals
  sf::Vector2i start{0, 0};    // the arrival's feet cell
  sf::Vector2i end{0, 0};      // the feet cell the goal is used from
  std::vector<RouteStep> steps;
  int placedBlocks() const {
    int count = 0;
    for (const RouteStep& step : steps) count += static_cast<int>(step.placed.size());
    return count;
  }
};

// One line per step: "jump held 12,40 -> 15,43 (apex 44)", "walk 15,43 ->
// 18,43 dig 16,43 16,44", "pillar 18,43 -> 18,44 place 18,43".
std::string DescribeRoute(const Route& route);

}  // namespace velmora::reach
