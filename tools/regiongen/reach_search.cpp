#include "reach.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "reach_internal.h"
#include "tq/common/gametypes.h"
#include "tq/component/breather.h"
#include "tq/controllers/aipath.h"
#include "tq/world/blockinfo.h"

namespace velmora::reach {

namespace {

// Under water it takes about this long a cell moved and a block dug (the
// mining's hold, and the aim): a way under water leaves some health, as a
// fall must.
constexpr double kUnderwaterSecondsPerCell = 0.5;
constexpr double kUnderwaterSecondsPerDig = 1.5;
// How far from a goal's anchor the player stands to use it.
constexpr int kUseColumns = 2;
constexpr int kUseRows = 3;
// A moonstone's sensor, as the feet cells of a body that reaches into it.
constexpr int kTouchColumns = 1;
constexpr int kTouchRowsBelow = 3;
constexpr int kArrivalSearch = 32;
// Breaking a block beyond the tools weighs more than any count of placed
// blocks, so the explaining flood places where it can and names only what
// no placing passes.
constexpr int kHardBlockCost = 100000;

}  // namespace

Flooder::Flooder(const Grid& grid, const FloodOptions& options)
    : mGrid(grid), mOptions(options), mMove(options.movement) {
  mFlood.width = grid.width;
  const std::size_t n = grid.kinds.size();
  mFlood.cost.assign(n, Flood::kUnreached);
  mFlood.parent.assign(n, -1);
  mFlood.effort.assign(n, 0);
  mFlood.paid.assign(n, 0);
  mFlood.onPlaced.assign(n, 0);
  mFlood.move.assign(n, 0);
  mFlood.placed.assign(n, 0);
  mFlood.hold.assign(n, 0);
  mFlood.jumpFlags.assign(n, 0);
  mFlood.apex.assign(n, 0.0f);
  mFlood.underwater.assign(n, 0.0f);
  mFlood.drowned.assign(n, 0.0f);
  // The lowest apex that carries a jump so many columns, from the minimal
  // rows of the jump table; beyond the table only the full jump does.
  for (int columns = 0; columns < 8; ++columns) {
    mApexFor[columns] = std::max(tq::AIJumpTable.minimal[columns].apex, 0.5);
  }
  // The rise of each hold, out of webs; a wider movement (the explaining
  // floods) makes the whole boost rise more.
  mBoostSteps = JumpBoostSteps();
  mRise.assign(static_cast<std::size_t>(mBoostSteps) + 1, 0.0);
  for (int hold = 1; hold <= mBoostSteps; ++hold) mRise[static_cast<std::size_t>(hold)] = JumpRise(hold);
  mRise.back() += mMove.jumpRise - PlayerMovement().jumpRise;
  mFullApex = mRise.back();
  // The time in the air of the least jump carrying the body so many
  // columns on the level.
  for (int columns = 1; columns < 8; ++columns) {
    const int hold = std::max(HoldFor(mRise, mApexFor[columns]), 1);
    mLevelFlight[columns] = StepsUntilDown(hold, kOpenSky, 0.0);
  }
  for (const auto& [from, to] : mMove.refusedMoves) {
    if (grid.inside(from.x, from.y) && grid.inside(to.x, to.y)) {
      mRefused.insert({from.y * grid.width + from.x, to.y * grid.width + to.x});
    }
  }
  mFits.assign(n, 0);
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      std::uint8_t bits = 0;
      if (bodyFits(x, y, false)) {
        bits |= kFitsAsIs | kFitsDug;
      } else if (bodyFits(x, y, true)) {
        bits |= kFitsDug;
      }
      if (supported(x, y)) bits |= kStands;
      mFits[static_cast<std::size_t>(y) * grid.width + x] = bits;
    }
  }
}

// Whether the body fits with its feet in the cell but for a world object's
// box reaching into the column less than halfway (the grid gives the column
// to the object where the box leaves less than the body's width): the body
// is pressed against the box's side, poking out into the next column.
bool Flooder::besideObject(int x, int y) const {
  int beside = 0;
  for (int k = 0; k < mMove.bodyHeight; ++k) {
    if (passable(x, y + k, k == 0, false)) continue;
    if (!mGrid.inside(x, y + k) || mGrid.kind(x, y + k) != kSolid) return false;
    const std::size_t i = static_cast<std::size_t>(y + k) * mGrid.width + x;
    // The object holds the column's left part (or its right): the body
    // pokes out the other side.
    const int side = mGrid.shortRight[i] > 0.5f ? 1 : mGrid.shortLeft[i] > 0.5f ? -1 : 0;
    if (side == 0 || (beside != 0 && beside != side)) return false;
    beside = side;
  }
  if (beside == 0) return false;
  for (int k = 0; k < mMove.bodyHeight; ++k) {
    if (!passable(x + beside, y + k, false, false)) return false;
  }
  return true;
}

const Flood& Flooder::run(sf::Vector2i start) {
  // The body is where the game has it: pressed against an object's side,
  // it goes on from there.
  if (!fits(start.x, start.y, false) && besideObject(start.x, start.y)) {
    mFits[static_cast<std::size_t>(start.y) * mGrid.width + start.x] |= kFitsAsIs | kFitsDug;
  }
  // A body held on a block's lip, or with its round feet hung on the corner
  // of a block beside a hair under its top, stands in a cell the grid has
  // as air: it goes on from there as from the ground, or drops off.
  const auto heldBy = [&](int side) {
    return lipInto(start.x, start.y, side) ||
           (mGrid.kind(start.x - side, start.y) == kSolid && rests(start.x - side, start.y + 1, false));
  };
  const bool onLip = fits(start.x, start.y, false) && !rests(start.x, start.y, false) && (heldBy(1) || heldBy(-1));
  if (!onLip && !rests(start.x, start.y, true)) return mFlood;
  push(start.x, start.y, 0, 0, -1, 0, false, Move{}, false, static_cast<float>(mMove.breathUsed),
       static_cast<float>(mMove.drowningUsed));
  if (onLip) fall(start.x, start.y, 0, start.y * mGrid.width + start.x);
  while (!mQueue.empty()) {
    const auto [cost, effort, index] = mQueue.top();
    mQueue.pop();
    if (cost != mFlood.cost[static_cast<std::size_t>(index)] ||
        effort != mFlood.effort[static_cast<std::size_t>(index)]) {
      continue;
    }
    expand(index % mGrid.width, index / mGrid.width, cost);
  }
  return mFlood;
}

void Flooder::push(int x, int y, int cost, int effort, int from, std::uint16_t paid, bool onPlaced, const Move& move,
                   bool placed, float underwater, float drowned) {
  const auto index = static_cast<std::size_t>(y) * mGrid.width + x;
  if (cost > mFlood.cost[index] || (cost == mFlood.cost[index] && effort >= mFlood.effort[index])) return;
  mFlood.cost[index] = cost;
  mFlood.effort[index] = effort;
  mFlood.parent[index] = from;
  mFlood.paid[index] = paid;
  mFlood.onPlaced[index] = onPlaced ? 1 : 0;
  mFlood.move[index] = static_cast<std::uint8_t>(move.kind);
  mFlood.placed[index] = placed ? 1 : 0;
  mFlood.hold[index] = static_cast<std::uint8_t>(move.hold);
  mFlood.jumpFlags[index] = (move.headDug ? kHeadDug : 0) | (move.straightUp ? kStraightUp : 0);
  mFlood.apex[index] = static_cast<float>(move.apex);
  mFlood.underwater[index] = underwater;
  mFlood.drowned[index] = drowned;
  mQueue.push({cost, effort, static_cast<int>(index)});
}

// Into a resting cell from the cell at `from`: hard blocks in the body cost
// kHardBlockCost each; with placed, the feet rest on a block placed for
// one more.
// A slope beyond the tools dug out from above (the feet then stand in its
// cell) is named by dug.
void Flooder::enter(int x, int y, int cost, int from, const Move& move, bool placed, std::uint16_t dug) {
  if (!mRefused.empty() && mRefused.count({from, y * mGrid.width + x}) != 0) return;
  // Lava burns: no way goes into it, only on out of it, from a body
  // already there (it swims in it as in water).
  if (inLava(x, y) && !inLava(from % mGrid.width, from / mGrid.width)) return;
  // No standing on a block the body itself dug its way through earlier on
  // this way (a zigzag up a shaft two cells wide): it is gone.
  // A slope the feet would stand in that the way dug through is gone too:
  // the feet then stand on what is under it.
  // (A ladder or water holds the body without it.)
  if (!placed && !touchesLadder(x, y) && !swims(x, y)) {
    const bool slope = mGrid.kind(x, y) == kSlope;
    const bool slopeDug = slope && passedThrough(from, x, y);
    if (slopeDug && emptyKind(mGrid.kind(x, y - 1))) return;
    if ((!slope || slopeDug) && passedThrough(from, x, y - 1)) return;
  }
  std::uint16_t paid = dug;
  int extra = (placed ? 1 : 0) + (dug != 0 ? kHardBlockCost : 0);
  if (mOptions.breakHard) {
    for (int k = 0; k < mMove.bodyHeight; ++k) {
      if (!costs(x, y + k, k == 0)) continue;
      extra += kHardBlockCost;
      if (paid == 0) paid = mGrid.block(x, y + k);
    }
  }
  // A jump weighs more than walking its span: walks are the surer way.
  const int jumpEffort = move.kind == MoveKind::Jump ? 2 + 2 * std::abs(x - from % mGrid.width) : 0;
  const int digs = digsInto(x, y, from, move);
  const int effort = mFlood.effort[static_cast<std::size_t>(from)] + 1 + jumpEffort + kDigEffort * digs;
  // No way under water longer than a lungful: the head comes up for air
  // (where the way lets it) before the breath runs out. The health a dive's
  // drowning took is lost to the dives after it.
  float underwater = 0.0f;
  float drowned = mFlood.drowned[static_cast<std::size_t>(from)];
  if (mMove.breath > 0.0 && (headUnder(x, y) || floodsAfter(from, x, y))) {
    const int moved = std::abs(x - from % mGrid.width) + std::abs(y - from / mGrid.width);
    underwater = mFlood.underwater[static_cast<std::size_t>(from)] +
                 static_cast<float>(kUnderwaterSecondsPerCell * moved + kUnderwaterSecondsPerDig * digs);
    if (underwater > mMove.breath - drowned) return;
  } else if (mMove.lung > 0.0) {
    drowned += static_cast<float>(DiveDrowning(mFlood.underwater[static_cast<std::size_t>(from)]));
  }
  push(x, y, cost + extra, effort, from, paid, placed && !supported(x, y), move, placed, underwater, drowned);
}

// The seconds of drowning a dive this long dealt (its hits, each the
// interval's worth).
double Flooder::DiveDrowning(double underwater) const {
  const double interval = static_cast<double>(tq::kDrowningSeconds);
  return interval * std::floor(std::max(0.0, underwater - mMove.lung) / interval + 1e-6);
}

// Whether the solid cell or slope was dug out on the way to the cell
// `from`, however long ago (a dug block stays gone): it lay in the body at
// a cell of the way (a slope the feet stood in was not dug), in the head
// room a walk up or a jump dug over the cell it left, or in the column a
// fall passed down from beside.
bool Flooder::passedThrough(int from, int cx, int cy) const {
  const std::uint8_t kind = cy < 0 ? kAir : mGrid.kind(cx, cy);
  if ((kind != kSolid && kind != kSlope) || mGrid.isSteps(cx, cy)) return false;
  const int above = kind == kSlope ? 1 : 0;
  const int h = mMove.bodyHeight;
  for (int at = from; at >= 0; at = mFlood.parent[static_cast<std::size_t>(at)]) {
    const int ax = at % mGrid.width;
    const int ay = at / mGrid.width;
    int top = ay + h;
    const int parent = mFlood.parent[static_cast<std::size_t>(at)];
    if (parent >= 0) {
      const int px = parent % mGrid.width;
      const int py = parent / mGrid.width;
      const auto move = static_cast<MoveKind>(mFlood.move[static_cast<std::size_t>(at)]);
      const bool headRoom = (move == MoveKind::Walk && ay > py) ||
                            (move == MoveKind::Jump && (mFlood.jumpFlags[static_cast<std::size_t>(at)] & kHeadDug) != 0);
      if (headRoom && cx == px && cy == py + h) return true;
      if ((move == MoveKind::Fall || move == MoveKind::Drop) && ax != px) top = std::max(top, py + h);
    }
    if (ax == cx && ay + above <= cy && cy < top) return true;
  }
  return false;
}

// The cells a move into (x, y) from the cell at `from` digs, about: those
// of the body there, the head room a step up or a rise takes over the
// feet and the floor a move down takes.
int Flooder::digsInto(int x, int y, int from, const Move& move) const {
  const int fx = from % mGrid.width;
  const int fy = from / mGrid.width;
  int digs = move.headDug ? 1 : 0;
  if (move.kind == MoveKind::Jump) return digs;
  auto dig = [&](int cx, int cy, bool feet) { digs += passable(cx, cy, feet, false) ? 0 : 1; };
  if (x == fx && y < fy) {
    dig(fx, fy - 1, false);
    return digs;
  }
  if (y > fy) dig(fx, fy + mMove.bodyHeight, false);
  if (move.kind == MoveKind::Fall && x != fx) {
    for (int k = 0; k < mMove.bodyHeight; ++k) dig(x, fy + k, k == 0);
    return digs;
  }
  if (x != fx) {
    for (int k = 0; k < mMove.bodyHeight; ++k) dig(x, y + k, k == 0);
  }
  return digs;
}

namespace {

// Where the player's eyes are, over the feet (the game aims interactions
// from there), and how finely a line is walked, cells.
constexpr double kAimHeight = 1.5;
constexpr double kLineStep = 0.1;

// Whether a line from the point to the middle of the target cell passes no
// block of the map (an object's own cells do not stop it).
bool ClearLine(const Grid& grid, double x0, double y0, int tx, int ty) {
  const double x1 = tx + 0.5;
  const double y1 = ty + 0.5;
  const double length = std::hypot(x1 - x0, y1 - y0);
  const int samples = std::max(1, static_cast<int>(std::ceil(length / kLineStep)));
  for (int i = 0; i <= samples; ++i) {
    const double t = static_cast<double>(i) / samples;
    const int cx = static_cast<int>(std::floor(x0 + (x1 - x0) * t));
    const int cy = static_cast<int>(std::floor(y0 + (y1 - y0) * t));
    if (cx == tx && cy == ty) return true;
    if (!grid.inside(cx, cy)) return false;
    if (grid.kind(cx, cy) == kSolid && grid.block(cx, cy) != 0) return false;
  }
  return true;
}

// Whether the body standing in the feet cell uses the goal as the game lets
// it: a moonstone or a key's bearer by touch (the range says where); a door from anywhere
// with a clear line from the eyes to it; anything else also only with the
// feet on the ground (not on a ladder, not afloat), as the game waits for
// the ground before it opens a chest or a station.
// A cell whose feet rest on a block placed on the way stands too.
bool UsableFrom(const Grid& grid, const Goal& goal, int x, int y, bool onPlaced) {
  if (goal.kind == GoalKind::Moonstone || goal.kind == GoalKind::Bearer) return true;
  const bool stands = onPlaced || Supported(grid, x, y);
  if (goal.kind != GoalKind::Door && (!stands || grid.kind(x, y) == kWater)) return false;
  // The pointer may be anywhere on the object: its anchor cell and the
  // cells over and beside it that a door's, chest's or station's box covers.
  const double x0 = x + 0.5;
  const double y0 = y + kAimHeight;
  for (int dy = 0; dy <= 2; ++dy) {
    for (int dx = 0; dx <= 1; ++dx) {
      const int tx = goal.x + dx;
      const int ty = goal.y + dy;
      const bool block = !grid.inside(tx, ty) || (grid.kind(tx, ty) == kSolid && grid.block(tx, ty) != 0);
      if (!block && ClearLine(grid, x0, y0, tx, ty)) return true;
    }
  }
  return false;
}

// The cheapest reached cell from which the goal is used; -1 for none.
int UsedFrom(const Flood& flood, const Grid& grid, const Goal& goal) {
  int best = -1;
  // A moonstone is found by touch: the body standing in the cells round it
  // that reach into its sensor (two cells by two round the stone, a column
  // either side of its own and from three rows under it to its row). A
  // key's bearer is struck close up, its dropped key walked over: the same.
  const bool touch = goal.kind == GoalKind::Moonstone || goal.kind == GoalKind::Bearer;
  const int columns = touch ? kTouchColumns : kUseColumns;
  const int below = touch ? kTouchRowsBelow : kUseRows;
  const int above = touch ? 0 : kUseRows;
  for (int y = goal.y - below; y <= goal.y + above; ++y) {
    for (int x = goal.x - columns; x <= goal.x + columns; ++x) {
      if (x < 0 || y < 0 || x >= flood.width || y >= grid.height) continue;
      const int index = y * flood.width + x;
      if (flood.cost[static_cast<std::size_t>(index)] == Flood::kUnreached) continue;
      if (!UsableFrom(grid, goal, x, y, flood.onPlaced[static_cast<std::size_t>(index)] != 0)) continue;
      // The fewest blocks, then the least effort: a goal in reach from the
      // ground is not dug down to.
      const auto at = static_cast<std::size_t>(index);
      const bool better = best < 0 || flood.cost[at] < flood.cost[static_cast<std::size_t>(best)] ||
                          (flood.cost[at] == flood.cost[static_cast<std::size_t>(best)] &&
                           flood.effort[at] < flood.effort[static_cast<std::size_t>(best)]);
      if (better) best = index;
    }
  }
  return best;
}

std::string NeedText(const tq::BlockInfo& info) {
  const tq::MiningType type = info.damageType;
  std::string text = "block " + info.name + " needs " + tq::MiningTypeToString(type) + " " +
                     std::to_string(info.miningLevel);
  if (info.secondaryDamageType != tq::MiningType::None) {
    text += " or " + tq::MiningTypeToString(info.secondaryDamageType) + " " + std::to_string(info.miningLevel);
  }
  return text;
}

// The blocks beyond the tools on the cheapest way to the cell, nearest the
// start first.
std::string BlocksOnTheWay(const Flood& flood, int cell, const BlockLookup& blocks) {
  std::vector<std::uint16_t> seen;
  for (int at = cell; at >= 0; at = flood.parent[static_cast<std::size_t>(at)]) {
    const std::uint16_t block = flood.paid[static_cast<std::size_t>(at)];
    if (block != 0 && std::find(seen.begin(), seen.end(), block) == seen.end()) seen.push_back(block);
  }
  std::reverse(seen.begin(), seen.end());
  std::string text;
  for (std::size_t i = 0; i < seen.size() && i < 3; ++i) {
    if (!text.empty()) text += ", ";
    text += NeedText(blocks(seen[i]));
  }
  return text;
}

// Where a wider movement's way to the cell leaves what the narrower one
// reaches: the cell of the step (a jump, a climb) that only the wider makes,
// or -1 when the way never leaves it.
int FirstStepBeyond(const Flood& wider, const Flood& narrower, int cell) {
  std::vector<int> way;
  for (int at = cell; at >= 0; at = wider.parent[static_cast<std::size_t>(at)]) way.push_back(at);
  for (auto it = way.rbegin(); it != way.rend(); ++it) {
    if (narrower.cost[static_cast<std::size_t>(*it)] != Flood::kUnreached) continue;
    return it == way.rbegin() ? -1 : *std::prev(it);
  }
  return -1;
}

}  // namespace

std::optional<sf::Vector2i> ArrivalCell(const RegionMap& map, sf::Vector2i near, const BlockLookup& blocks,
                                        const Movement& movement) {
  const ToolSet none;
  const Grid grid = MakeGrid(map, none, blocks);
  auto rests = [&](int x, int y) {
    if (!map.inside(x, y) || !map.inside(x, y + movement.bodyHeight - 1)) return false;
    for (int k = 0; k < movement.bodyHeight; ++k) {
      const std::uint8_t kind = grid.kind(x, y + k);
      if (!(kind == kAir || kind == kFloor || kind == kLadder || kind == kWeb || kind == kWater ||
            (k == 0 && kind == kSlope))) {
        return false;
      }
    }
    const std::uint8_t under = grid.kind(x, y - 1);
    return (under != kAir && under != kWater && under != kWeb) || grid.kind(x, y) == kSlope;
  };
  for (int r = 0; r <= kArrivalSearch; ++r) {
    // The ring of the square of half-size r, nearest cells first.
    std::optional<sf::Vector2i> best;
    int bestDistance = 0;
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        if (!rests(near.x + dx, near.y + dy)) continue;
        const int distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
          best = sf::Vector2i(near.x + dx, near.y + dy);
          bestDistance = distance;
        }
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

ArrivalReach CheckFrom(const RegionMap& map, sf::Vector2i start, const ToolSet& tools, const BlockLookup& blocks,
                       const Movement& movement, bool explain) {
  ArrivalReach result;
  result.placed = true;
  result.cell = start;
  result.goals.resize(map.goals.size());
  const Grid grid = MakeGrid(map, tools, blocks);
  Flooder flooder(grid, FloodOptions{movement, false});
  const Flood& placing = flooder.run(start);
  std::vector<std::size_t> open;  // goals not reached and not yet explained
  for (std::size_t i = 0; i < map.goals.size(); ++i) {
    const Goal& goal = map.goals[i];
    GoalReach& reach = result.goals[i];
    const int cell = UsedFrom(placing, grid, goal);
    reach.blocks = cell >= 0 ? placing.cost[static_cast<std::size_t>(cell)] : -1;
    reach.reached = cell >= 0 && (reach.blocks <= movement.carried || !movement.places);
    const bool door = goal.kind == GoalKind::Door;
    (door ? result.doorsTotal : result.goalsTotal) += 1;
    if (reach.reached) {
      (door ? result.doorsReached : result.goalsReached) += 1;
      reach.route = flooder.routeTo(cell, start);
      reach.route->goal = static_cast<int>(i);
    } else {
      reach.shutBy = "no way";
      open.push_back(i);
    }
  }
  if (!explain || open.empty()) return result;

  // The gaps are measured without placing: what the placed blocks climb or
  // cross.
  Movement bare = movement;
  bare.places = false;
  const Flood reached = movement.places ? Flooder(grid, FloodOptions{bare, false}).run(start) : placing;
  // Every destroyable block broken, each at a cost: the cheapest way names
  // the blocks that shut it, unless placing passes them.
  {
    const Flood hard = Flooder(grid, FloodOptions{movement, true}).run(start);
    std::vector<std::size_t> left;
    for (const std::size_t i : open) {
      const int cell = UsedFrom(hard, grid, map.goals[i]);
      const std::string text =
          cell >= 0 && result.goals[i].blocks < 0 ? BlocksOnTheWay(hard, cell, blocks) : "";
      if (text.empty()) {
        left.push_back(i);
      } else {
        result.goals[i].shutBy = text;
      }
    }
    open = std::move(left);
  }
  // Higher jumps, wider ones, then ladders that start higher: the least
  // that reaches names the gap.
  enum class Gap { Rise, Span, Ladder };
  auto widen = [&](Gap gap) {
    int Movement::*field = gap == Gap::Rise ? &Movement::jumpRise
                           : gap == Gap::Span ? &Movement::jumpReach
                                              : &Movement::ladderReach;
    for (const int more : {1, 2, 3, 4, 6, 8}) {
      if (open.empty()) return;
      Movement wider = bare;
      wider.*field += more;
      const Flood flood = Flooder(grid, FloodOptions{wider, false}).run(start);
      std::vector<std::size_t> left;
      for (const std::size_t i : open) {
        const int cell = UsedFrom(flood, grid, map.goals[i]);
        if (cell < 0) {
          left.push_back(i);
          continue;
        }
        const int base = movement.*field;
        // A ladder is counted by the rows from the floor to its foot.
        const int ladderRows = movement.bodyHeight - 1;
        result.goals[i].shutBy =
            gap == Gap::Rise   ? "a rise of " + std::to_string(base + more) + " cells (a jump rises " +
                                     std::to_string(base) + ")"
            : gap == Gap::Span ? "a span of " + std::to_string(base + more) + " cells (a jump spans " +
                                     std::to_string(base) + ")"
                               : "a ladder starting " + std::to_string(ladderRows + base + more) +
                                     " cells above the floor (one " + std::to_string(ladderRows + base) +
                                     " up is reached)";
        const int from = FirstStepBeyond(flood, reached, cell);
        if (from >= 0) {
          result.goals[i].shutBy += ", from " + std::to_string(from % grid.width) + "," +
                                    std::to_string(from / grid.width);
        }
      }
      open = std::move(left);
    }
  };
  widen(Gap::Rise);
  widen(Gap::Span);
  widen(Gap::Ladder);
  // What more blocks than those carried open: their number, then the gap.
  for (GoalReach& goal : result.goals) {
    if (goal.reached || goal.blocks < 0) continue;
    const std::string gap = goal.shutBy == "no way" ? "" : goal.shutBy;
    goal.shutBy = std::to_string(goal.blocks) + (goal.blocks == 1 ? " placed block" : " placed blocks") +
                  (gap.empty() ? "" : ": " + gap);
  }
  return result;
}

std::vector<ArrivalReach> CheckRegion(const RegionMap& map, const ToolSet& tools, const BlockLookup& blocks,
                                      const Movement& movement, bool withSpawn) {
  std::vector<ArrivalReach> arrivals;
  auto check = [&](const std::string& from, int door, sf::Vector2i near) {
    const std::optional<sf::Vector2i> cell = ArrivalCell(map, near, blocks, movement);
    ArrivalReach arrival;
    if (cell) {
      arrival = CheckFrom(map, *cell, tools, blocks, movement);
    } else {
      arrival.cell = near;
      arrival.goals.resize(map.goals.size());
      for (const Goal& goal : map.goals) (goal.kind == GoalKind::Door ? arrival.doorsTotal : arrival.goalsTotal) += 1;
      for (GoalReach& goal : arrival.goals) goal.shutBy = "no arrival cell";
    }
    arrival.from = from;
    arrival.door = door;
    arrivals.push_back(std::move(arrival));
  };
  if (withSpawn && map.spawn) check("spawn", -1, *map.spawn);
  for (const Goal& goal : map.goals) {
    // Placement looks from a cell up and to the right of the door's anchor.
    if (goal.kind == GoalKind::Door) check("door " + std::to_string(goal.door), goal.door, {goal.x + 1, goal.y + 1});
  }
  return arrivals;
}

}  // namespace velmora::reach
