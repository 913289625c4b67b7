#include "reach.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <set>
#include <sstream>

#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/item.h"
#include "tq/controllers/aipath.h"
#include "tq/game/items/itemmanager.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/gameplay/startingkit.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace velmora::reach {

namespace {

// The humanoid body's height and half its width, in cells, as the AI's
// jump sweep takes them.
constexpr double kBodyHeight = 2.8;
constexpr double kBodyHalfWidth = 0.4;
// The fall damage of a fall higher than this takes all the health.
constexpr int kDeadlyFall = 64;
// How far from a goal's anchor the player stands to use it.
constexpr int kUseColumns = 2;
constexpr int kUseRows = 3;
constexpr int kArrivalSearch = 32;
// How far from the cell the body stands in a block may be placed.
constexpr int kPlaceSideways = 5;
constexpr int kPlaceBelow = 5;
constexpr int kPlaceAbove = 8;
// Breaking a block beyond the tools weighs more than any count of placed
// blocks, so the explaining flood places where it can and names only what
// no placing passes.
constexpr int kHardBlockCost = 100000;

// What a cell is to the body.
enum Kind : std::uint8_t {
  kAir,     // nothing in the way, nothing to stand on
  kFloor,   // a platform or a stack top: passed through, stood on
  kLadder,  // climbed, passed through, stood on from above
  kSlope,   // a slope one walks on: the feet stand in it
  kSolid,   // in the way, stood on
  kWater,   // swum in: the body rises and sinks as on a ladder
};
// Whether a slope or a solid block breaks.
enum Breaks : std::uint8_t {
  kNever,     // it can't be destroyed
  kByTools,   // the tools break it
  kBeyond,    // it can be destroyed, but not by the tools
};

struct Grid {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> kinds;
  std::vector<std::uint8_t> breaks;
  std::vector<std::uint16_t> blocks;
  std::vector<std::uint8_t> placeable;  // empty, next to a block or before a wall

  std::uint8_t kind(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return kSolid;
    return kinds[static_cast<std::size_t>(y) * width + x];
  }
  std::uint8_t breaking(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return kNever;
    return breaks[static_cast<std::size_t>(y) * width + x];
  }
  std::uint16_t block(int x, int y) const { return blocks[static_cast<std::size_t>(y) * width + x]; }
  bool canPlace(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && placeable[static_cast<std::size_t>(y) * width + x] != 0;
  }
};

Grid MakeGrid(const RegionMap& map, const ToolSet& tools, const BlockLookup& blocks) {
  Grid grid;
  grid.width = map.width;
  grid.height = map.height;
  grid.kinds.resize(map.cells.size());
  grid.breaks.assign(map.cells.size(), kNever);
  grid.blocks.resize(map.cells.size());
  for (std::size_t i = 0; i < map.cells.size(); ++i) {
    const Cell& cell = map.cells[i];
    grid.blocks[i] = cell.block;
    if (cell.block == 0) {
      grid.kinds[i] = cell.floor ? kFloor : cell.swim ? kWater : kAir;
      continue;
    }
    const tq::BlockInfo& info = blocks(cell.block);
    tq::Block block(cell.block);
    block.flipH = cell.flipH;
    block.flipV = cell.flipV;
    std::uint8_t kind = kAir;
    switch (info.collision) {
      case tq::COLLISION_TYPE_NONE:
        kind = kAir;
        break;
      case tq::COLLISION_TYPE_PLATFORM:
      case tq::COLLISION_TYPE_STACKABLE:
        kind = kFloor;
        break;
      case tq::COLLISION_TYPE_LADDER:
        kind = kLadder;
        break;
      default:
        kind = tq::IsWalkableSlope(info, block) ? kSlope : kSolid;
        grid.breaks[i] = tools.breaksBlock(cell.block) ? kByTools : info.canDestroy ? kBeyond : kNever;
    }
    grid.kinds[i] = kind;
  }
  // A block goes into a free cell (air or cover, no bridge) that has a
  // block other than cover in the 3 by 3 cells round it or a wall behind.
  auto holds = [&](int x, int y) {
    if (!map.inside(x, y)) return false;
    const std::uint16_t id = map.at(x, y).block;
    if (id == 0) return false;
    const tq::BlockInfo& info = blocks(id);
    return info.id != 0 && !info.isCover;
  };
  grid.placeable.assign(map.cells.size(), 0);
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const Cell& cell = map.at(x, y);
      const std::uint8_t kind = grid.kind(x, y);
      if (cell.floor || (kind != kAir && kind != kWater)) continue;
      if (cell.block != 0 && !blocks(cell.block).isCover) continue;
      bool near = cell.wall;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx) near = (dx != 0 || dy != 0) && holds(x + dx, y + dy);
      }
      grid.placeable[static_cast<std::size_t>(y) * map.width + x] = near ? 1 : 0;
    }
  }
  return grid;
}

// One flood over the cells the feet rest in.
struct FloodOptions {
  Movement movement;
  bool breakHard = false;  // destroyable blocks beyond the tools break too, each at a cost
};

struct Flood {
  int width = 0;
  std::vector<int> cost;        // per feet cell; kUnreached when never reached
  std::vector<int> parent;      // the cell it was reached from, -1 for the start
  std::vector<std::uint16_t> paid;  // the block broken beyond the tools on the way in, 0 for none
  std::vector<std::uint8_t> onPlaced;  // the feet rest on a block placed on the way in
  static constexpr int kUnreached = std::numeric_limits<int>::max();
};

class Flooder {
 public:
  Flooder(const Grid& grid, const FloodOptions& options) : mGrid(grid), mOptions(options), mMove(options.movement) {
    mFlood.width = grid.width;
    const std::size_t n = grid.kinds.size();
    mFlood.cost.assign(n, Flood::kUnreached);
    mFlood.parent.assign(n, -1);
    mFlood.paid.assign(n, 0);
    mFlood.onPlaced.assign(n, 0);
    // The lowest apex that carries a jump so many columns, from the minimal
    // rows of the jump table; beyond the table only the full jump does.
    for (int columns = 0; columns < 8; ++columns) {
      mApexFor[columns] = std::max(tq::AIJumpTable.minimal[columns].apex, 0.5);
    }
    mFullApex = tq::AIJumpTable.maximal[1].apex + (mMove.jumpRise - PlayerMovement().jumpRise);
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

  Flood run(sf::Vector2i start) {
    if (!rests(start.x, start.y, true)) return std::move(mFlood);
    push(start.x, start.y, 0, -1, 0, false);
    while (!mQueue.empty()) {
      const auto [cost, index] = mQueue.top();
      mQueue.pop();
      if (cost != mFlood.cost[static_cast<std::size_t>(index)]) continue;
      expand(index % mGrid.width, index / mGrid.width, cost);
    }
    return std::move(mFlood);
  }

 private:
  // Whether a block in the way is broken: with dig, what the tools break
  // (and, when breaking what is beyond them, that too).
  bool broken(int x, int y, bool dig) const {
    const std::uint8_t breaks = mGrid.breaking(x, y);
    return dig && (breaks == kByTools || (breaks == kBeyond && mOptions.breakHard));
  }
  // Whether the body may fill the cell; the feet stand in a slope.
  bool passable(int x, int y, bool feet, bool dig) const {
    switch (mGrid.kind(x, y)) {
      case kAir:
      case kFloor:
      case kLadder:
      case kWater:
        return true;
      case kSlope:
        return feet || broken(x, y, dig);
      default:
        return broken(x, y, dig);
    }
  }
  // A cell the body fills only by breaking what is beyond the tools.
  bool costs(int x, int y, bool feet) const {
    const std::uint8_t kind = mGrid.kind(x, y);
    return mGrid.breaking(x, y) == kBeyond && (kind == kSolid || (kind == kSlope && !feet));
  }
  // From the table made at the start: the flood asks for every cell many
  // times.
  bool fits(int x, int y, bool dig) const {
    if (x < 0 || y < 0 || x >= mGrid.width || y >= mGrid.height) return false;
    return (mFits[static_cast<std::size_t>(y) * mGrid.width + x] & (dig ? kFitsDug : kFitsAsIs)) != 0;
  }
  bool bodyFits(int x, int y, bool dig) const {
    for (int k = 0; k < mMove.bodyHeight; ++k) {
      if (!passable(x, y + k, k == 0, dig)) return false;
    }
    return true;
  }
  // Standing: on anything but air, or in a slope; inside a ladder is
  // climbing, not standing on it.
  bool supported(int x, int y) const {
    const std::uint8_t here = mGrid.kind(x, y);
    const std::uint8_t below = mGrid.kind(x, y - 1);
    return here == kSlope || (below != kAir && below != kWater && !(below == kLadder && here == kLadder));
  }
  // Swimming: the feet or the middle of the body in water.
  bool swims(int x, int y) const { return mGrid.kind(x, y) == kWater || mGrid.kind(x, y + 1) == kWater; }
  bool touchesLadder(int x, int y) const {
    for (int k = 0; k < mMove.bodyHeight; ++k) {
      if (mGrid.kind(x, y + k) == kLadder) return true;
    }
    return false;
  }
  bool rests(int x, int y, bool dig) const {
    return fits(x, y, dig) && (supported(x, y) || touchesLadder(x, y) || swims(x, y));
  }
  // Standing on something, or on a block placed on the way here: where
  // blocks are placed from.
  bool stands(int x, int y) const {
    if (mGrid.kind(x, y) == kWater || mGrid.kind(x, y + 1) == kWater) return false;
    return supported(x, y) || mFlood.onPlaced[static_cast<std::size_t>(y) * mGrid.width + x] != 0;
  }

  void push(int x, int y, int cost, int from, std::uint16_t paid, bool onPlaced) {
    const auto index = static_cast<std::size_t>(y) * mGrid.width + x;
    if (cost >= mFlood.cost[index]) return;
    mFlood.cost[index] = cost;
    mFlood.parent[index] = from;
    mFlood.paid[index] = paid;
    mFlood.onPlaced[index] = onPlaced ? 1 : 0;
    mQueue.push({cost, static_cast<int>(index)});
  }
  // Into a resting cell from the cell at `from`: hard blocks in the body cost
  // kHardBlockCost each; with placed, the feet rest on a block placed for
  // one more.
  // A slope beyond the tools dug out from above (the feet then stand in its
  // cell) is named by dug.
  void enter(int x, int y, int cost, int from, bool placed = false, std::uint16_t dug = 0) {
    std::uint16_t paid = dug;
    int extra = (placed ? 1 : 0) + (dug != 0 ? kHardBlockCost : 0);
    if (mOptions.breakHard) {
      for (int k = 0; k < mMove.bodyHeight; ++k) {
        if (!costs(x, y + k, k == 0)) continue;
        extra += kHardBlockCost;
        if (paid == 0) paid = mGrid.block(x, y + k);
      }
    }
    push(x, y, cost + extra, from, paid, placed && !supported(x, y));
  }

  // Straight down from a cell the body fits but does not rest in, to the
  // first it stands in, within a fall that leaves some health. (A ladder
  // passed on the way is not counted as grabbed, nor one a jump passes.)
  void fall(int x, int y, int cost, int from) {
    for (int k = 1; k <= mMove.safeFall; ++k) {
      const int ny = y - k;
      if (!fits(x, ny, false)) return;
      // Water softens a fall: the body lands in it.
      if (supported(x, ny) || swims(x, ny)) {
        enter(x, ny, cost, from);
        return;
      }
    }
  }

  void expand(int x, int y, int cost) {
    const int from = y * mGrid.width + x;
    for (const int d : {-1, 1}) {
      // A walk, digging through what the tools break.
      if (fits(x + d, y, true)) {
        if (rests(x + d, y, true)) {
          enter(x + d, y, cost, from);
        } else {
          fall(x + d, y, cost, from);
        }
      }
      // A step up one row, with head room above the feet (dug, when beyond
      // the tools, at a cost).
      // A body the water does not lift steps up onto ground or a ladder only.
      const bool stepOn = mMove.swimsUp || supported(x + d, y + 1) || touchesLadder(x + d, y + 1);
      if (stepOn && fits(x, y + 1, true) && rests(x + d, y + 1, true)) {
        const int head = y + mMove.bodyHeight;
        const bool hardHead = mOptions.breakHard && costs(x, head, false);
        enter(x + d, y + 1, cost, from, false, hardHead ? mGrid.block(x, head) : 0);
      }
    }
    // Up a ladder or swimming; standing, onto a ladder that starts just
    // above the head.
    const bool floats = swims(x, y) && !supported(x, y);
    if ((touchesLadder(x, y) || (mMove.swimsUp && swims(x, y))) && rests(x, y + 1, true)) {
      enter(x, y + 1, cost, from);
    }
    if (supported(x, y) && !touchesLadder(x, y)) {
      for (int k = 1; k <= mMove.ladderReach; ++k) {
        if (!fits(x, y + k, true)) break;
        if (mGrid.kind(x, y + mMove.bodyHeight - 1 + k) == kLadder) {
          enter(x, y + k, cost, from);
          break;
        }
      }
    }
    // Down: through a platform or ladder, or digging the floor away.
    const std::uint8_t below = mGrid.kind(x, y - 1);
    if ((below == kFloor || below == kLadder || below == kWater || broken(x, y - 1, true) || touchesLadder(x, y)) &&
        fits(x, y - 1, true)) {
      const bool hardSlope = mOptions.breakHard && mGrid.kind(x, y - 1) == kSlope && costs(x, y - 1, false);
      if (hardSlope) {
        enter(x, y - 1, cost, from, false, mGrid.block(x, y - 1));
      } else if (rests(x, y - 1, true)) {
        enter(x, y - 1, cost, from);
      } else {
        fall(x, y - 1, cost, from);
      }
    }
    if (fits(x, y, false) && (mMove.swimsUp || !floats || touchesLadder(x, y))) jump(x, y, cost, from);
    if (mMove.places && stands(x, y)) place(x, y, cost, from);
  }

  // From where the body stands: a pillar (jump a row and place the block
  // under the feet, the body clear of it) and a bridge (a block beside the
  // feet over a drop, next to the one stood on).
  void place(int x, int y, int cost, int from) {
    const std::uint8_t feet = mGrid.kind(x, y);
    if ((feet == kAir || feet == kWater) && fits(x, y + 1, true)) enter(x, y + 1, cost, from, true);
    for (const int d : {-1, 1}) {
      const std::uint8_t under = mGrid.kind(x + d, y - 1);
      if (under != kAir && under != kWater) continue;
      if (fits(x + d, y, true) && !supported(x + d, y)) enter(x + d, y, cost, from, true);
    }
  }
  // A block placed, before a jump, under the cell it lands on: within the
  // place distance of the take-off and out of the body there.
  bool placesUnder(int x, int y, int tx, int ty) const {
    if (!mMove.places || !mGrid.canPlace(tx, ty - 1)) return false;
    if (std::abs(tx - x) > kPlaceSideways || ty - 1 - y < -kPlaceBelow || ty - 1 - y > kPlaceAbove) return false;
    return tx != x || ty - 1 < y || ty - 1 >= y + mMove.bodyHeight;
  }

  // Jumps from open air: straight up (onto a platform or a ladder) and
  // sideways to every resting cell within the jump whose arc is clear.
  void jump(int x, int y, int cost, int from) {
    for (int k = 1; k <= mMove.jumpRise; ++k) {
      if (!fits(x, y + k, false)) break;
      if (supported(x, y + k)) enter(x, y + k, cost, from);
      // Steered at the top onto the ledge beside the column: out of a
      // shaft one cell wide.
      for (const int d : {-1, 1}) {
        if (fits(x + d, y + k, false) && supported(x + d, y + k)) enter(x + d, y + k, cost, from);
      }
    }
    const bool standing = mMove.places && stands(x, y);
    for (int dy = -mMove.jumpDrop; dy <= mMove.jumpRise; ++dy) {
      const int ty = y + dy;
      if (ty < 0 || ty >= mGrid.height) continue;
      const std::uint8_t* row = mFits.data() + static_cast<std::size_t>(ty) * mGrid.width;
      for (int dx = -mMove.jumpReach; dx <= mMove.jumpReach; ++dx) {
        const int tx = x + dx;
        if (dx == 0 || tx < 0 || tx >= mGrid.width) continue;
        const std::uint8_t bits = row[tx];
        if ((bits & kFitsAsIs) == 0) continue;
        const bool onBlock = (bits & kStands) != 0;
        if (!onBlock && !(standing && placesUnder(x, y, tx, ty))) continue;
        const int arrive = onBlock ? cost : cost + 1;
        if (mFlood.cost[static_cast<std::size_t>(ty) * mGrid.width + tx] <= arrive) continue;
        if (arcClear(x, y, dx, dy)) enter(tx, ty, cost, from, !onBlock);
      }
    }
  }

  bool arcClear(int x, int y, int dx, int dy) const {
    const int n = std::abs(dx);
    const double lowest = n < 8 ? mApexFor[n] : mFullApex;
    const double least = std::max(lowest, dy + 0.1);
    if (least > mFullApex) return false;
    for (const double apex : {least, least + 1.0, least + 2.0, mFullApex}) {
      if (apex > mFullApex) continue;
      if (arcClear(x, y, dx, dy, apex)) return true;
    }
    return false;
  }

  // The parabola through the apex and the target, swept with the body.
  bool arcClear(int x, int y, int dx, int dy, double apex) const {
    const int n = std::abs(dx);
    const int side = dx < 0 ? -1 : 1;
    const double q = std::sqrt(std::max(0.0, 1.0 - dy / apex));
    const double b = 2.0 * apex * (1.0 + q) / n;
    const double a = -b * b / (4.0 * apex);
    const int steps = 6 * n;
    for (int i = 0; i <= steps; ++i) {
      const double s = static_cast<double>(i) / 6.0;
      const double lift = i == steps ? dy : a * s * s + b * s;
      const double centre = x + 0.5 + side * s;
      const int left = static_cast<int>(std::floor(centre - kBodyHalfWidth));
      const int right = static_cast<int>(std::floor(centre + kBodyHalfWidth));
      const int bottom = static_cast<int>(std::floor(y + lift + 0.01));
      const int top = static_cast<int>(std::floor(y + lift + kBodyHeight));
      for (int column = left; column <= right; ++column) {
        for (int row = bottom; row <= top; ++row) {
          if (!passable(column, row, row == bottom, false)) return false;
        }
      }
    }
    return true;
  }

  using Entry = std::pair<int, int>;  // cost, cell
  const Grid& mGrid;
  FloodOptions mOptions;
  Movement mMove;
  Flood mFlood;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> mQueue;
  double mApexFor[8] = {};
  double mFullApex = 0.0;
  static constexpr std::uint8_t kFitsAsIs = 1;  // the body fits without digging
  static constexpr std::uint8_t kFitsDug = 2;   // with the tools' digging
  static constexpr std::uint8_t kStands = 4;    // supported
  std::vector<std::uint8_t> mFits;
};

// The cheapest reached cell from which the goal is used; -1 for none.
int UsedFrom(const Flood& flood, int height, const Goal& goal) {
  int best = -1;
  for (int y = goal.y - kUseRows; y <= goal.y + kUseRows; ++y) {
    for (int x = goal.x - kUseColumns; x <= goal.x + kUseColumns; ++x) {
      if (x < 0 || y < 0 || x >= flood.width || y >= height) continue;
      const int index = y * flood.width + x;
      if (flood.cost[static_cast<std::size_t>(index)] == Flood::kUnreached) continue;
      if (best < 0 || flood.cost[static_cast<std::size_t>(index)] < flood.cost[static_cast<std::size_t>(best)]) {
        best = index;
      }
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

bool IsKeyItem(const std::string& name) { return name.rfind("item/key", 0) == 0; }

}  // namespace

Movement PlayerMovement() {
  Movement movement;
  // A jump lands on a row only with a tenth of a cell to spare under its apex.
  movement.jumpRise = static_cast<int>(std::floor(tq::AIJumpTable.maximal[1].apex - 0.1));
  // The widest measured jump: the table's last row, whose reach rounds to it.
  movement.jumpReach = static_cast<int>(std::lround(tq::AIJumpTable.maximal[7].reach));
  movement.safeFall = kDeadlyFall;
  // Up pressed under a ladder probes a cell above the head and jumps to it.
  movement.ladderReach = 1;
  return movement;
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
  }
  return "?";
}

RegionMap MapOfGenerator(const tq::WorldGeneratorImpl& generator) {
  RegionMap map;
  const auto& blocks = generator.mBlocks;
  map.width = blocks.width();
  map.height = blocks.height();
  map.cells.resize(static_cast<std::size_t>(map.width) * map.height);
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const tq::BlockData& data = blocks.at(x, y);
      const tq::Block& block = data.foreground;
      const bool swim = data.fluid && data.fluidKind != static_cast<std::uint8_t>(tq::Fluid::Lava);
      map.at(x, y) = Cell{block.type, block.flipH, block.flipV, swim, false, data.background.type != 0};
    }
  }
  for (const auto& layer : generator.mObjects) {
    for (const tq::WorldObjectInfo& woi : layer) {
      if (woi.kind != tq::WorldObjectType::WorldObject) continue;
      Goal goal;
      goal.name = tq::GetResourceName(woi.type);
      goal.x = woi.x;
      goal.y = woi.y;
      const tq::WOInfo* info = tq::FindWOInfo(woi.type);
      for (const tq::RegionWOItem& item : woi.items) {
        if (item.kind != 2) continue;
        const std::string name = tq::GetResourceName(item.item);
        if (IsKeyItem(name)) goal.keys.push_back(name);
      }
      if (woi.isDoor) {
        goal.kind = GoalKind::Door;
        goal.door = woi.doorIndex;
        goal.toRegion = woi.toRegion;
        goal.toDoor = woi.toRegionDoor;
        goal.locked = woi.locked;
        if (woi.keyItem.value != 0) goal.key = tq::GetResourceName(woi.keyItem);
      } else if (goal.name.find("moonstone") != std::string::npos) {
        goal.kind = GoalKind::Moonstone;
      } else if (!goal.keys.empty()) {
        goal.kind = GoalKind::KeyChest;
      } else if (info != nullptr && info->type == tq::WOType::MoonMachine) {
        goal.kind = GoalKind::Machine;
      } else if (info != nullptr && info->type == tq::WOType::Crafter) {
        goal.kind = GoalKind::Station;
      } else {
        continue;
      }
      map.goals.push_back(std::move(goal));
    }
  }
  const sf::Vector2<double> spawn = generator.mSpawnPosition;
  map.spawn = sf::Vector2i(static_cast<int>(std::floor(spawn.x)), static_cast<int>(std::floor(spawn.y)));
  return map;
}

void AddBridges(RegionMap& map, const std::vector<regiongen::EntityRecord>& entities) {
  // Every part of a bridge has the one name.
  for (const regiongen::EntityRecord& entity : entities) {
    if (entity.name != "a bridge") continue;
    const int x = entity.x - tq::kWorldFrame;
    const int y = entity.y - tq::kWorldFrame;
    if (map.inside(x, y)) map.at(x, y).floor = true;
  }
}

BlockLookup GameBlocks() {
  return [](std::uint16_t id) -> const tq::BlockInfo& { return tq::GetBlockInfo(id, true); };
}

int GameBlockCount() {
  return tq::gCore != nullptr && tq::gCore->blockManager != nullptr ? tq::gCore->blockManager->blockCount() : 0;
}

ToolSet JudgeTools(const std::string& name, const std::vector<std::string>& tools, int blockCount,
                   const BlockLookup& blocks) {
  ToolSet set;
  set.name = name;
  set.tools = tools;
  set.breaks.assign(static_cast<std::size_t>(std::max(blockCount, 0)), false);
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  const tq::EntityID miner = entities.createEntity().id;
  std::vector<tq::EntityID> held{tq::InvalidID};  // the bare hand first
  for (const std::string& tool : tools) {
    tq::Entity& entity = entities.createEntity();
    tq::Item item;
    item.itemBaseType = 1;
    item.itemInfoId = tq::GetResourceID(tool);
    entity.add(item);
    held.push_back(entity.id);
  }
  for (int id = 1; id < blockCount; ++id) {
    const tq::BlockInfo& info = blocks(static_cast<std::uint16_t>(id));
    if (!info.canDestroy) continue;
    for (const tq::EntityID tool : held) {
      if (tq::GetMiningAbility(miner, tool, info).canMine) {
        set.breaks[static_cast<std::size_t>(id)] = true;
        break;
      }
    }
  }
  for (const tq::EntityID tool : held) {
    if (tool != tq::InvalidID) entities.removeEntity(tool, 0);
  }
  entities.removeEntity(miner, 0);
  return set;
}

std::vector<std::string> StartingKitTools(int character) {
  tq::Random random(0);
  const tq::StartingKit kit = tq::BuildStartingKit(random, static_cast<std::int16_t>(character), {});
  std::vector<std::string> tools;
  auto add = [&](const tq::KitItem& entry) {
    if (entry.count == 0 || entry.item.value == 0) return;
    const tq::ItemInfo* info = tq::FindItemInfo(entry.item);
    if (info == nullptr || info->type != tq::ItemType::Melee) return;
    const std::string name = tq::GetResourceName(entry.item);
    if (std::find(tools.begin(), tools.end(), name) == tools.end()) tools.push_back(name);
  };
  for (const tq::KitItem& entry : kit.hotbar) add(entry);
  for (const tq::KitItem& entry : kit.inventory) add(entry);
  return tools;
}

std::vector<ToolSet> PlayerToolSets(int character, int blockCount, const BlockLookup& blocks) {
  struct Step {
    std::string name;
    std::string label;
    std::string item;  // the tool it adds, none for the kit
  };
  std::vector<Step> steps = {{"kit", "the kit", ""}, {"minipick", "a Minipick", "item/minipick"}};
  // The toolbench's melee tools, in its list's order.
  if (tq::gCore != nullptr && tq::gCore->itemManager != nullptr) {
    for (const tq::Recipe& recipe : tq::gCore->itemManager->recipes()) {
      if (recipe.recipeList != tq::RL_TOOLBENCH || recipe.targetIsBlock) continue;
      const tq::ItemInfo* info = tq::FindItemInfo(recipe.targetItem);
      if (info == nullptr || info->type != tq::ItemType::Melee) continue;
      const std::string item = tq::GetResourceName(recipe.targetItem);
      const std::string name = item.substr(item.find('/') + 1);
      const std::string label = info->name.empty() ? name : info->name;
      steps.push_back({name, (std::string("AEIOU").find(label[0]) != std::string::npos ? "an " : "a ") + label, item});
    }
  }
  std::vector<std::string> tools = StartingKitTools(character);
  std::vector<ToolSet> sets;
  for (const Step& step : steps) {
    if (!step.item.empty()) {
      if (std::find(tools.begin(), tools.end(), step.item) != tools.end()) continue;
      tools.push_back(step.item);
    }
    sets.push_back(JudgeTools(step.name, tools, blockCount, blocks));
    sets.back().label = step.label;
  }
  return sets;
}

std::optional<sf::Vector2i> ArrivalCell(const RegionMap& map, sf::Vector2i near, const BlockLookup& blocks,
                                        const Movement& movement) {
  const ToolSet none;
  const Grid grid = MakeGrid(map, none, blocks);
  auto rests = [&](int x, int y) {
    if (!map.inside(x, y) || !map.inside(x, y + movement.bodyHeight - 1)) return false;
    for (int k = 0; k < movement.bodyHeight; ++k) {
      const std::uint8_t kind = grid.kind(x, y + k);
      if (!(kind == kAir || kind == kFloor || kind == kLadder || (k == 0 && kind == kSlope))) return false;
    }
    const std::uint8_t under = grid.kind(x, y - 1);
    return (under != kAir && under != kWater) || grid.kind(x, y) == kSlope;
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
  const Flood placing = Flooder(grid, FloodOptions{movement, false}).run(start);
  std::vector<std::size_t> open;  // goals not reached and not yet explained
  for (std::size_t i = 0; i < map.goals.size(); ++i) {
    const Goal& goal = map.goals[i];
    GoalReach& reach = result.goals[i];
    const int cell = UsedFrom(placing, map.height, goal);
    reach.blocks = cell >= 0 ? placing.cost[static_cast<std::size_t>(cell)] : -1;
    reach.reached = cell >= 0 && (reach.blocks <= movement.carried || !movement.places);
    const bool door = goal.kind == GoalKind::Door;
    (door ? result.doorsTotal : result.goalsTotal) += 1;
    if (reach.reached) {
      (door ? result.doorsReached : result.goalsReached) += 1;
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
      const int cell = UsedFrom(hard, map.height, map.goals[i]);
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
        const int cell = UsedFrom(flood, map.height, map.goals[i]);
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

}  // namespace velmora::reach
