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

  std::uint8_t kind(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return kSolid;
    return kinds[static_cast<std::size_t>(y) * width + x];
  }
  std::uint8_t breaking(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return kNever;
    return breaks[static_cast<std::size_t>(y) * width + x];
  }
  std::uint16_t block(int x, int y) const { return blocks[static_cast<std::size_t>(y) * width + x]; }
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
    // The lowest apex that carries a jump so many columns, from the minimal
    // rows of the jump table; beyond the table only the full jump does.
    for (int columns = 0; columns < 8; ++columns) {
      mApexFor[columns] = std::max(tq::AIJumpTable.minimal[columns].apex, 0.5);
    }
    mFullApex = tq::AIJumpTable.maximal[1].apex + (mMove.jumpRise - PlayerMovement().jumpRise);
  }

  Flood run(sf::Vector2i start) {
    if (!rests(start.x, start.y, true)) return std::move(mFlood);
    push(start.x, start.y, 0, -1, 0);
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
  bool fits(int x, int y, bool dig) const {
    if (x < 0 || y < 0 || x >= mGrid.width || y >= mGrid.height) return false;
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

  void push(int x, int y, int cost, int from, std::uint16_t paid) {
    const auto index = static_cast<std::size_t>(y) * mGrid.width + x;
    if (cost >= mFlood.cost[index]) return;
    mFlood.cost[index] = cost;
    mFlood.parent[index] = from;
    mFlood.paid[index] = paid;
    mQueue.push({cost, static_cast<int>(index)});
  }
  // Into a resting cell from the cell at `from`: hard blocks in the body cost
  // one each.
  void enter(int x, int y, int cost, int from) {
    std::uint16_t paid = 0;
    int extra = 0;
    if (mOptions.breakHard) {
      for (int k = 0; k < mMove.bodyHeight; ++k) {
        if (!costs(x, y + k, k == 0)) continue;
        ++extra;
        if (paid == 0) paid = mGrid.block(x, y + k);
      }
    }
    push(x, y, cost + extra, from, paid);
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
      // A step up one row, with head room above the feet.
      if (fits(x, y + 1, true) && rests(x + d, y + 1, true)) enter(x + d, y + 1, cost, from);
    }
    // Up a ladder or swimming; standing, onto a ladder that starts just
    // above the head.
    if ((touchesLadder(x, y) || swims(x, y)) && rests(x, y + 1, true)) enter(x, y + 1, cost, from);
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
      if (rests(x, y - 1, true)) {
        enter(x, y - 1, cost, from);
      } else {
        fall(x, y - 1, cost, from);
      }
    }
    if (fits(x, y, false)) jump(x, y, cost, from);
  }

  // Jumps from open air: straight up (onto a platform or a ladder) and
  // sideways to every resting cell within the jump whose arc is clear.
  void jump(int x, int y, int cost, int from) {
    for (int k = 1; k <= mMove.jumpRise; ++k) {
      if (!fits(x, y + k, false)) break;
      if (supported(x, y + k)) enter(x, y + k, cost, from);
    }
    for (int dx = -mMove.jumpReach; dx <= mMove.jumpReach; ++dx) {
      if (dx == 0) continue;
      for (int dy = -mMove.jumpDrop; dy <= mMove.jumpRise; ++dy) {
        const int tx = x + dx;
        const int ty = y + dy;
        if (!fits(tx, ty, false) || !supported(tx, ty)) continue;
        if (mFlood.cost[static_cast<std::size_t>(ty) * mGrid.width + tx] <= cost) continue;
        if (arcClear(x, y, dx, dy)) enter(tx, ty, cost, from);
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
      map.at(x, y) = Cell{block.type, block.flipH, block.flipV, swim};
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
      } else if (info != nullptr && (info->type == tq::WOType::Crafter || info->type == tq::WOType::MoonMachine)) {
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
  const Flood flood = Flooder(grid, FloodOptions{movement, false}).run(start);
  std::vector<std::size_t> open;  // goals not reached and not yet explained
  for (std::size_t i = 0; i < map.goals.size(); ++i) {
    const Goal& goal = map.goals[i];
    GoalReach& reach = result.goals[i];
    reach.reached = UsedFrom(flood, map.height, goal) >= 0;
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

  // Every destroyable block broken, each at a cost: the cheapest way names
  // the blocks that shut it.
  {
    const Flood hard = Flooder(grid, FloodOptions{movement, true}).run(start);
    std::vector<std::size_t> left;
    for (const std::size_t i : open) {
      const int cell = UsedFrom(hard, map.height, map.goals[i]);
      const std::string text = cell >= 0 ? BlocksOnTheWay(hard, cell, blocks) : "";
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
      Movement wider = movement;
      wider.*field += more;
      const Flood flood = Flooder(grid, FloodOptions{wider, false}).run(start);
      std::vector<std::size_t> left;
      for (const std::size_t i : open) {
        if (UsedFrom(flood, map.height, map.goals[i]) < 0) {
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
      }
      open = std::move(left);
    }
  };
  widen(Gap::Rise);
  widen(Gap::Span);
  widen(Gap::Ladder);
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
