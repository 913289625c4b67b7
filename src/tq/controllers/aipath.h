#pragma once
// The AI's navigation: the record of one cell of the path grid, the table of
// measured jumps, jump planning and the sweep of a jump's arc through the
// blocks, and the A* search over the grid that turns a route into a plan of
// AI actions. World cells unless a grid cell is named; grid cell = world
// cell + gPathGridOrigin. Main thread only.

#include <cstdint>
#include <list>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/controllers/aitypes.h"
#include "tq/world/array2d.h"
#include "vek/inlined_vector.h"

namespace tq {

struct Block;
struct BlockInfo;

inline const sf::Vector2i gPathGridOrigin{-256, -256};
inline constexpr int kPathGridSize = 256;

// One cell of the path grid. A grid slot holds a record only while the cell
// is standable, has a door or a non-empty block.
struct PathCell {
  using LinkList = vek::inlined_vector<sf::Vector2i, 64>;

  std::int32_t version = 0;    // the grid version that last linked the cell
  std::int32_t collision = 0;  // CollisionType of the cell's own block
  bool standable = false;
  bool passThroughFloor = false;  // one can drop through the support below
  std::uint8_t headroom = 0;      // free cells upward from the standing row, 1..3
  bool sloped = false;
  std::uint8_t slopeState = 0;  // non-zero: the slope rises towards the left
  bool risesRight = false;
  bool openLeft = false;   // a drop-off edge on the left
  bool openRight = false;  // and on the right
  bool platformBelow = false;  // a world object one can stand on is below
  bool hasDoor = false;
  EntityID door = InvalidID;
  LinkList jumpLinks;  // grid cells a jump from here may reach
  LinkList fallLinks;  // reached by walking off an edge and falling
  LinkList dropLinks;  // reached by dropping through the floor
};

// The changed-cell list of the controller: a world cell and whether the
// world-object system reported it.
struct ChangedCell {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool byObject = false;
};

// Button timings and the apex of one jump.
struct JumpPlan {
  bool reachable = false;
  double holdTime = 0.0;
  double moveTime = 0.0;
  double apex = 0.0;
};

// A row of measured jumps of the standard humanoid, by horizontal distance.
struct JumpTableRow {
  double hold;   // seconds the jump button is held
  double move;   // seconds the horizontal button is held after take-off
  double reach;  // horizontal distance covered
  double apex;   // apex height above the take-off cell
};
struct JumpTable {
  JumpTableRow maximal[8];
  JumpTableRow minimal[8];
};
extern const JumpTable AIJumpTable;

enum class PathLinkKind : std::int32_t { Walk = 0, Jump = 1, Fall = 2, Drop = 3, Door = 4 };

struct PathNode;

// A candidate step of the search and, once accepted, how a node was reached.
struct PathStep {
  std::int32_t fromX = 0;
  std::int32_t fromY = 0;
  std::int32_t toX = 0;
  std::int32_t toY = 0;
  PathNode* parent = nullptr;
  PathLinkKind kind = PathLinkKind::Walk;
  JumpPlan plan;
};

struct PathNode {
  std::int32_t x = 0;
  std::int32_t y = 0;
  PathStep step;
  double g = 0.0;
  double f = 0.0;
};

struct PathResult {
  PathResult() = default;
  PathResult(PathResult&&) = default;
  PathResult& operator=(PathResult&&) = default;
  PathResult(const PathResult&) = delete;
  PathResult& operator=(const PathResult&) = delete;

  bool found = false;
  std::list<PathStep> path;  // start to goal
  vek::inlined_vector<AIAction, 64> plan;
};

using PathGrid = Array2D<PathCell*>;

// What every empty slot and every cell outside the grid reads as.
inline const PathCell kDefaultPathCell{};
// The record at a grid cell, or the default cell.
inline const PathCell& PathCellAt(const PathGrid& grid, sf::Vector2i gridCell) {
  const PathCell* cell = grid.inBounds(gridCell.x, gridCell.y) ? grid.at(gridCell) : nullptr;
  return cell != nullptr ? *cell : kDefaultPathCell;
}

// effort 0..1 between the smallest and the largest jump; jumpHeight is the
// highest apex (cells) the caller allows.
JumpPlan PlanJump(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY, double effort,
                  std::int32_t jumpHeight);
// Whether the arc of a jump with that apex, swept with the body's height,
// passes through a solid block.
bool CheckJumpPath(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY, double apexHeight,
                   double bodyHeight);
// The foreground block of a world cell (air outside the world, or without
// one; a negative cell is outside).
Block ForegroundBlockAt(sf::Vector2i cell);
// Drawn upside down: a ceiling slope, an overhang.
bool IsUpsideDown(const BlockInfo& info, const Block& block);
// A slope one can walk on: sloped, not upside down.
bool IsWalkableSlope(const BlockInfo& info, const Block& block);
// Non-zero when the slope rises towards the left (drawn mirrored), as the
// physics builds its triangle.
std::uint8_t SlopeStateOf(const BlockInfo& info, const Block& block);
// The foreground block has full collision.
bool IsSolidCell(sf::Vector2i cell);
// The foreground block is a slope one can walk on (not an upside-down one).
bool IsSlopedCell(sf::Vector2i cell);
double PathStepCost(const PathStep& step);
// The route from start to goal over the grid within the window, and its plan.
PathResult& PathFindAStar(const double* bodyHeight, PathResult& out, const PathGrid& grid, std::int32_t startX,
                          std::int32_t startY, std::int32_t goalX, std::int32_t goalY, std::int32_t windowX,
                          std::int32_t windowY);

}  // namespace tq
