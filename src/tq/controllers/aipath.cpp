// Jump planning from the table of measured jumps, the sweep of a jump's arc
// and the A* search over the path grid.

#include "tq/controllers/aipath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <queue>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/system/core/core.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

// Measured jumps of the standard humanoid: hold, move, reach, apex.
const JumpTable AIJumpTable = {
    {
        {0.0, 0.0, 0.0, 0.0},
        {0.271, 0.046, 1.27667, 4.85803},
        {0.271, 0.06, 2.64987, 4.85782},
        {0.271, 0.082, 3.02942, 4.85803},
        {0.271, 0.24, 4.63269, 4.85803},
        {0.2855, 0.3, 5.76416, 4.85803},
        {0.2855, 0.46, 5.76416, 4.85803},
        {0.271, 0.91, 6.8345, 4.85803},
    },
    {
        {0.0, 0.0, 0.0, 0.0},
        {0.01, 0.073, 0.924194, 1.00092},
        {0.01, 0.073, 2.10922, 1.00092},
        {0.01, 0.16, 2.90115, 1.00092},
        {0.03, 0.28, 3.96793, 2.56265},
        {0.039, 0.55, 4.75418, 2.56265},
        {0.0825, 0.64, 5.83752, 3.74161},
        {0.184, 0.82, 6.81998, 4.82004},
    },
};

namespace {

// The highest straight rise a standing jump clears.
constexpr double kMaxStraightRise = 5.35803;

// Move time of a sideways jump: a share of the minimal jump's that grows
// with the distance, never under the shortest press.
double SidewaysMoveTime(int adx, const JumpTableRow& minimal) {
  return std::max(((adx - 2) / 5.0 * 0.5 + 0.5) * minimal.move, 0.073);
}

int FloorToCell(double v) { return static_cast<int>(std::floor(v)); }

}  // namespace

JumpPlan PlanJump(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY, double effort,
                  std::int32_t jumpHeight) {
  JumpPlan plan;
  const int adx = std::abs(toX - fromX);
  const int dy = toY - fromY;
  if (adx >= 8) {
    plan.holdTime = 0.271;
    plan.moveTime = 0.91;
    plan.apex = 4.85803;
    return plan;
  }
  const JumpTableRow& a = AIJumpTable.maximal[adx];
  const JumpTableRow& b = AIJumpTable.minimal[adx];

  if (dy == 0) {
    const double t = static_cast<float>(std::clamp(RandNormal(0.4, 0.2), 0.0, 1.0) * effort);
    plan.holdTime = b.hold + (a.hold - b.hold) * t;
    plan.moveTime = b.move + (a.move - b.move) * t;
    plan.apex = b.apex + (a.apex - b.apex) * t;
    plan.reachable = jumpHeight >= plan.apex;
    return plan;
  }
  if (adx >= 1 && dy > 0) {
    plan.moveTime = SidewaysMoveTime(adx, b);
    const double top = b.apex >= a.apex ? b.apex + 0.1 : a.apex;
    const double need = dy + 0.1;
    const double t = std::clamp((need - b.apex) / (top - b.apex), 0.0, 1.0);
    const double u = std::min(std::max(t, effort), 1.0);
    plan.apex = b.apex + (top - b.apex) * u;
    plan.holdTime = b.hold + (std::max(a.hold, b.hold) - b.hold) * u;
    plan.reachable = jumpHeight >= plan.apex && top >= plan.apex && plan.apex >= need;
    return plan;
  }
  if (adx >= 1) {  // falling
    plan.moveTime = SidewaysMoveTime(adx, b);
    const double level = dy + b.apex + 0.5;
    const double r = std::clamp((level - b.apex) / (a.apex - b.apex), -1.0, 1.0);
    plan.holdTime = std::max(b.hold + (std::max(a.hold, b.hold) - b.hold) * r * effort, 0.01);
    plan.apex = std::max(b.apex, level);
    plan.reachable = jumpHeight >= level;
    return plan;
  }
  if (dy > kMaxStraightRise) {
    plan.holdTime = 1.0;
    plan.apex = 1.0;
    return plan;
  }
  if (dy > 0) {
    plan.reachable = true;
    plan.holdTime = std::max(0.01 + 0.261 * effort, 0.01);
    plan.apex = std::max(static_cast<double>(dy), 1.00092);
    return plan;
  }
  // Straight down is a drop, not a jump.
  plan.holdTime = 0.01;
  plan.apex = 1.00092;
  return plan;
}

bool CheckJumpPath(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY, double apexHeight,
                   double bodyHeight) {
  if (fromX == toX) {
    if (fromY > toY) {
      apexHeight = fromY + apexHeight - toY;
      std::swap(fromY, toY);
    }
    const double top = fromY + apexHeight + bodyHeight;
    const bool slopedStart = IsSlopedCell({fromX, fromY});
    for (int y = fromY; y < top; ++y) {
      if (y == fromY && slopedStart) continue;
      if (IsSolidCell({fromX, y})) return true;
    }
    return IsSolidCell({fromX, FloorToCell(top)});
  }

  if (fromX > toX) {
    apexHeight = fromY + apexHeight - toY;
    std::swap(fromX, toX);
    std::swap(fromY, toY);
  }
  const int n = toX - fromX;
  const int d = toY - fromY;
  const bool targetBeneath = d < 0;
  const bool targetAboveAndJumpHeightEnough = apexHeight >= d;
  if (!(targetBeneath || targetAboveAndJumpHeightEnough)) {
    TQ_LOG(FATAL) << "Check failed: (targetBeneath || targetAboveAndJumpHeightEnough): "
                  << "CheckJumpPath: h is less than target height.";
    return true;  // once fatal errors no longer throw: no arc fits, call it blocked
  }

  // The arc y(s) = a s^2 + b s through the apex and the target.
  double a = 0.0;
  double b = static_cast<double>(d) / n;
  // Without any height above the take-off there is no arc to fit (the
  // formulas below would divide by zero): the straight line stands in.
  if (apexHeight > 0.0) {
    const double q = std::sqrt(1.0 - d / apexHeight);
    const auto fit = [&](double root) {
      b = 2.0 * apexHeight * root / n;
      a = -b * b / (4.0 * apexHeight);
    };
    fit(1.0 + q);
    if (n < -b / (2.0 * a)) fit(1.0 - q);
    if (n < -b / (2.0 * a)) {
      a = 0.0;
      b = static_cast<double>(d) / n;
    }
  }

  const bool slopedStart = IsSlopedCell({fromX, fromY});
  const bool slopedTarget = IsSlopedCell({toX, toY});
  int rememberedRow = 0;
  for (int s = 0; s <= n; ++s) {
    const int column = fromX + s;
    for (int k = -1; k <= 1; ++k) {
      if ((s == 0 && k == -1) || (s == n && k == 1)) continue;
      double yy;
      if (s == 0 && k == 0) {
        yy = 0.0;
      } else if (s == n && k == 0) {
        yy = d;
      } else {
        const double x = s + k / 6.0;
        yy = a * x * x + b * x;
      }
      for (double h = yy; h < yy + bodyHeight; h += 1.0) {
        const int row = FloorToCell(fromY + h);
        if (s == 0 && row == fromY && slopedStart) continue;
        if (s == n && row == toY && slopedTarget) continue;
        if (IsSolidCell({column, row})) return true;
      }
      const int headRow = FloorToCell(fromY + yy + bodyHeight);
      if (IsSolidCell({column, headRow})) return true;

      // Between two samples the arc can pass more than a cell.
      if (k == 1) {
        rememberedRow = d >= 0 ? headRow : FloorToCell(fromY + yy);
      } else if (k == -1 && s > 0) {
        if (d >= 0) {
          const int until = FloorToCell(fromY + yy);
          for (int row = rememberedRow; row < until; ++row) {
            if (IsSolidCell({column, row})) return true;
          }
        } else {
          for (int row = rememberedRow; row > headRow; --row) {
            if (IsSolidCell({column, row})) return true;
          }
        }
      }
    }
  }
  return false;
}

Block ForegroundBlockAt(sf::Vector2i cell) {
  const World* world = gCore != nullptr ? gCore->world : nullptr;
  if (world == nullptr || cell.x < 0 || cell.y < 0) return Block();
  return world->getBlock(static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y));
}

bool IsUpsideDown(const BlockInfo& info, const Block& block) { return info.isFlippableVertically && block.flipV; }

bool IsWalkableSlope(const BlockInfo& info, const Block& block) {
  return info.isSloped() && !IsUpsideDown(info, block);
}

std::uint8_t SlopeStateOf(const BlockInfo& info, const Block& block) {
  return info.isFlippableHorizontally && block.flipH ? 1 : 0;
}

bool IsSolidCell(sf::Vector2i cell) {
  return GetBlockInfo(ForegroundBlockAt(cell).type, true).collision == COLLISION_TYPE_FULL;
}

bool IsSlopedCell(sf::Vector2i cell) {
  const Block block = ForegroundBlockAt(cell);
  return IsWalkableSlope(GetBlockInfo(block.type, true), block);
}

double PathStepCost(const PathStep& step) {
  const double dx = step.toX - step.fromX;
  const double dist = std::hypot(dx, static_cast<double>(step.toY - step.fromY));
  switch (step.kind) {
    case PathLinkKind::Walk: return dist;
    case PathLinkKind::Jump: return 0.1 * dx * dx + 2.0 * dist;
    case PathLinkKind::Fall:
    case PathLinkKind::Drop: return 0.1 * dx * dx + 1.5 * dist;
    case PathLinkKind::Door: return 2.0 + dist;
  }
  return dist;
}

namespace {

enum class NodeState : std::uint8_t { Open, Closed };

// A node of one search with its place in the open list: the open list keeps
// the order nodes entered it, so `order` (fresh on every entry) ranks equal f.
struct SearchNode {
  PathNode node;
  std::uint64_t order = 0;
  NodeState state = NodeState::Open;
};

// An entry of the open heap; stale once its node's f or order moved on.
struct OpenEntry {
  double f;
  std::uint64_t order;
  SearchNode* node;
};
struct OpenEntryAfter {
  bool operator()(const OpenEntry& x, const OpenEntry& y) const {
    return x.f != y.f ? x.f > y.f : x.order > y.order;
  }
};

// The nodes of one search: every visited cell once, found by its grid cell.
// The open list is a heap on (f, order of entry), which picks the same node
// as scanning the list for the first smallest f.
class Search {
 public:
  Search(int goalX, int goalY) : mGoalX(goalX), mGoalY(goalY), mIndex(kPathGridSize * kPathGridSize, nullptr) {}

  SearchNode* start(int x, int y) {
    PathNode node;
    node.x = x;
    node.y = y;
    node.f = heuristic(x, y);
    SearchNode* start = add(node);
    open(start);
    return start;
  }

  bool hasOpen() const { return mOpenCount > 0; }

  SearchNode* takeBest() {
    while (!mHeap.empty()) {
      const OpenEntry top = mHeap.top();
      mHeap.pop();
      SearchNode* node = top.node;
      if (node->state == NodeState::Open && node->order == top.order && node->node.f == top.f) return node;
    }
    return nullptr;
  }

  void close(SearchNode* node) {
    node->state = NodeState::Closed;
    --mOpenCount;
  }

  // Offers the cell of a candidate step reached at cost g.
  void offer(const PathStep& step, double g) {
    SearchNode*& slot = slotOf(step.toX, step.toY);
    if (slot == nullptr) {
      PathNode node;
      node.x = step.toX;
      node.y = step.toY;
      node.step = step;
      node.g = g;
      node.f = heuristic(step.toX, step.toY) + g;
      slot = add(node);
      open(slot);
      return;
    }
    SearchNode* known = slot;
    if (g >= known->node.g) return;
    if (known->state == NodeState::Closed) {
      const double kept = known->node.f - known->node.g;
      known->node.step = step;
      known->node.g = g;
      known->node.f = kept + g;
      open(known);  // re-opened: to the end of the open list
      return;
    }
    // An open node keeps its place in the open list. Its f is made as a new
    // node's would be, so equal costs stay equal to the last bit.
    known->node.step = step;
    known->node.g = g;
    known->node.f = heuristic(step.toX, step.toY) + g;
    mHeap.push({known->node.f, known->order, known});
  }

 private:
  double heuristic(int x, int y) const {
    return std::hypot(static_cast<double>(x - mGoalX), static_cast<double>(y - mGoalY));
  }

  SearchNode* add(const PathNode& node) {
    SearchNode& added = mNodes.emplace_back();
    added.node = node;
    if (InGrid(node.x, node.y)) slotOf(node.x, node.y) = &added;
    return &added;
  }

  void open(SearchNode* node) {
    node->state = NodeState::Open;
    node->order = mNextOrder++;
    ++mOpenCount;
    mHeap.push({node->node.f, node->order, node});
  }

  static bool InGrid(int x, int y) {
    const sf::Vector2i g = sf::Vector2i(x, y) + gPathGridOrigin;
    return g.x >= 0 && g.y >= 0 && g.x < kPathGridSize && g.y < kPathGridSize;
  }
  // Candidates always lie inside the grid.
  SearchNode*& slotOf(int x, int y) {
    const sf::Vector2i g = sf::Vector2i(x, y) + gPathGridOrigin;
    return mIndex[static_cast<std::size_t>(g.y) * kPathGridSize + static_cast<std::size_t>(g.x)];
  }

  int mGoalX;
  int mGoalY;
  std::deque<SearchNode> mNodes;  // stable addresses: steps point at their parents
  std::vector<SearchNode*> mIndex;
  std::priority_queue<OpenEntry, std::vector<OpenEntry>, OpenEntryAfter> mHeap;
  std::uint64_t mNextOrder = 0;
  int mOpenCount = 0;
};

struct Window {
  int startX, startY, goalX, goalY, windowX, windowY;
  bool contains(int x, int y) const {
    return std::abs(x - startX) <= windowX || std::abs(x - goalX) <= windowX || std::abs(y - startY) <= windowY ||
           std::abs(y - goalY) <= windowY;
  }
};

const PathCell& CellAt(const PathGrid& grid, int x, int y) {
  return PathCellAt(grid, sf::Vector2i(x, y) + gPathGridOrigin);
}

// Whether the walker-off's straight line down to a fall or drop target cuts
// through a solid cell of the grid (only for targets more than two rows down).
bool LineBlocked(const PathGrid& grid, int x, int y, sf::Vector2i target) {
  if (target.y + 2 >= y) return false;
  const int side = x < target.x ? 1 : -1;
  double column = x + side;
  const double perRow = static_cast<double>(target.x - (x + side)) / (y - target.y);
  for (int row = y; row >= target.y + 3; --row) {
    if (CellAt(grid, FloorToCell(column), row).collision == COLLISION_TYPE_FULL) return true;
    column += perRow;
  }
  return false;
}

// The steps out of a node's cell, in the order the search weighs them.
void CollectCandidates(const PathGrid& grid, PathNode& current, const Window& window, double bodyHeight,
                       std::vector<PathStep>& out) {
  const int x = current.x;
  const int y = current.y;
  const PathCell& here = CellAt(grid, x, y);
  PathNode* parent = &current;

  const auto usable = [&](int tx, int ty) -> const PathCell* {
    if (!window.contains(tx, ty)) return nullptr;
    const sf::Vector2i g = sf::Vector2i(tx, ty) + gPathGridOrigin;
    if (!grid.inBounds(g.x, g.y)) return nullptr;
    const PathCell* cell = grid.at(g);
    if (cell == nullptr || cell->headroom < bodyHeight) return nullptr;
    return cell;
  };
  const auto add = [&](int tx, int ty, PathLinkKind kind, const JumpPlan& plan = {}) {
    PathStep step;
    step.fromX = x;
    step.fromY = y;
    step.toX = tx;
    step.toY = ty;
    step.parent = parent;
    step.kind = kind;
    step.plan = plan;
    out.push_back(step);
  };

  for (const int dx : {-1, 1}) {
    const bool risesThisSide = here.sloped && (dx < 0 ? here.slopeState != 0 : here.risesRight);
    const int r = risesThisSide ? 1 : 0;
    // A slope falling away on this side is walked onto by the step down.
    const auto slopesDownAway = [dx](const PathCell& cell) {
      return cell.sloped && (dx < 0 ? cell.risesRight : cell.slopeState != 0);
    };
    if (const PathCell* level = usable(x + dx, y + r); level != nullptr && level->standable) {
      if (!slopesDownAway(*level)) add(x + dx, y + r, level->hasDoor ? PathLinkKind::Door : PathLinkKind::Walk);
    }
    if (const PathCell* down = usable(x + dx, y + r - 1); down != nullptr && down->standable) {
      if (slopesDownAway(*down)) add(x + dx, y + r - 1, PathLinkKind::Walk);
    }
  }

  const auto linkTargets = [&](const PathCell::LinkList& links, PathLinkKind kind) {
    for (const sf::Vector2i& link : links) {
      const sf::Vector2i target = link - gPathGridOrigin;
      if (usable(target.x, target.y) == nullptr) continue;
      if (LineBlocked(grid, x, y, target)) continue;
      add(target.x, target.y, kind);
    }
  };
  linkTargets(here.fallLinks, PathLinkKind::Fall);
  linkTargets(here.dropLinks, PathLinkKind::Drop);

  for (const sf::Vector2i& link : here.jumpLinks) {
    const sf::Vector2i target = link - gPathGridOrigin;
    if (usable(target.x, target.y) == nullptr) continue;
    const int jumpHeight = target.y < y ? 3 : (target.y - y) + 10;
    JumpPlan plan = PlanJump(x, y, target.x, target.y, 1.0, jumpHeight);
    if (!plan.reachable) continue;
    bool blocked = CheckJumpPath(x, y, target.x, target.y, plan.apex, bodyHeight);
    // A lower jump may pass under what the full one hits.
    for (const double effort : {0.75, 0.5, 0.25, 0.0}) {
      if (!blocked) break;
      plan = PlanJump(x, y, target.x, target.y, effort, jumpHeight);
      if (plan.reachable) blocked = CheckJumpPath(x, y, target.x, target.y, plan.apex, bodyHeight);
    }
    if (plan.reachable && !blocked) add(target.x, target.y, PathLinkKind::Jump, plan);
  }
}

AIAction WalkTo(double x, double y, bool careful = false) {
  AIAction action;
  action.kind = AIActionKind::Walk;
  action.walkPoint = {x, y};
  action.precise = careful;
  action.paced = careful;
  return action;
}

void AddJumpActions(const PathStep& step, double bodyHeight, vek::inlined_vector<AIAction, 64>& plan) {
  const int adx = std::abs(step.toX - step.fromX);
  const int dy = step.toY - step.fromY;
  if (step.toX == step.fromX || (dy >= adx && adx <= 2) || (dy == 0 && adx <= 4)) {
    plan.push_back(WalkTo(step.fromX + 0.5, step.fromY));
  } else {
    // Take off past the edge, unless a wall beside the edge is in the way.
    const int side = step.toX > step.fromX ? 1 : -1;
    float offset = side > 0 ? 1.1f : -0.1f;
    const int rows = static_cast<int>(std::ceil(bodyHeight));
    for (int i = 0; i < rows; ++i) {
      if (IsSolidCell({step.fromX + side, step.fromY + i})) {
        offset = 0.5f;
        break;
      }
    }
    plan.push_back(WalkTo(static_cast<float>(step.fromX) + offset, step.fromY));
  }
  AIAction jump;
  jump.kind = AIActionKind::Jump;
  jump.jumpPoint = {step.toX + 0.5, static_cast<double>(step.toY)};
  jump.jumpApex = step.plan.apex;
  jump.jumpHoldTime = step.plan.holdTime;
  jump.jumpMoveTime = step.plan.moveTime;
  plan.push_back(jump);
}

void BuildPlan(const std::list<PathStep>& path, double bodyHeight, vek::inlined_vector<AIAction, 64>& plan) {
  // The row a run of walks started in; the run goes on while walks start there.
  int runRow = 0;
  bool inRun = false;
  for (auto it = path.begin(); it != path.end(); ++it) {
    const PathStep& step = *it;
    const auto next = std::next(it);
    switch (step.kind) {
      case PathLinkKind::Walk: {
        const int fromRow = inRun ? runRow : step.fromY;
        inRun = next != path.end() && next->kind == PathLinkKind::Walk && next->fromY == fromRow;
        runRow = fromRow;
        // A straight run of walks on one row is one action.
        if (!inRun) plan.push_back(WalkTo(step.toX + 0.5, step.toY));
        break;
      }
      case PathLinkKind::Jump: AddJumpActions(step, bodyHeight, plan); break;
      case PathLinkKind::Fall: plan.push_back(WalkTo(step.toX + 0.5, step.toY, true)); break;
      case PathLinkKind::Drop: {
        plan.push_back(WalkTo(step.fromX + 0.5, step.fromY));
        AIAction drop;
        drop.kind = AIActionKind::Drop;
        drop.dropPoint = {step.toX + 0.5, static_cast<double>(step.toY)};
        plan.push_back(drop);
        break;
      }
      case PathLinkKind::Door: {
        AIAction open;
        open.kind = AIActionKind::OpenDoor;
        open.doorCell = {step.toX, step.toY};
        plan.push_back(open);
        break;
      }
    }
  }
}

}  // namespace

PathResult& PathFindAStar(const double* bodyHeight, PathResult& out, const PathGrid& grid, std::int32_t startX,
                          std::int32_t startY, std::int32_t goalX, std::int32_t goalY, std::int32_t windowX,
                          std::int32_t windowY) {
  out = PathResult();
  if (startX == goalX && startY == goalY) {
    TQ_LOG(WARN) << "PathFindAStar called but start==end";
    return out;
  }

  const Window window{startX, startY, goalX, goalY, windowX, windowY};
  Search search(goalX, goalY);
  search.start(startX, startY);
  SearchNode* current = nullptr;
  std::vector<PathStep> candidates;
  while (search.hasOpen()) {
    current = search.takeBest();
    if (current == nullptr) {
      TQ_LOG(FATAL) << "Check failed: (current != nullptr): ";
      return out;
    }
    if (current->node.x == goalX && current->node.y == goalY) break;

    candidates.clear();
    CollectCandidates(grid, current->node, window, *bodyHeight, candidates);
    for (const PathStep& candidate : candidates) {
      search.offer(candidate, current->node.g + PathStepCost(candidate));
    }
    search.close(current);
  }
  if (current == nullptr || current->node.x != goalX || current->node.y != goalY) return out;

  for (const PathNode* node = &current->node; node->step.parent != nullptr; node = node->step.parent) {
    out.path.push_front(node->step);
  }
  out.found = true;
  BuildPlan(out.path, *bodyHeight, out.plan);
  // The nodes go with the search: the returned steps keep no link to them.
  for (PathStep& step : out.path) step.parent = nullptr;
  return out;
}

}  // namespace tq
