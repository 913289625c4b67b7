#include "reach.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <set>
#include <sstream>
#include <tuple>

#include <box2d/b2_common.h>

#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/breather.h"
#include "tq/component/health.h"
#include "tq/component/item.h"
#include "tq/controllers/aipath.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/objects/entitysetup.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/physics/physicsblocks.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/physics/box2dcompat.h"
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include "tq/component/interactive.h"
#include "tq/component/worldobject.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/scene/region/regioncamera.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/world/world.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/gameplay/startingkit.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/region.h"
#include "tq/world/blockmanager.h"

namespace velmora::reach {

namespace {

// The humanoid body's height and half its width, in cells, as the AI's
// jump sweep takes them.
constexpr double kBodyHeight = 2.8;
constexpr double kBodyHalfWidth = 0.4;
// The player's hit box over the feet and the margin the block placement
// keeps round it; the heart sensor's half size (centred in the body).
constexpr double kHitHalfWidth = 0.4;
constexpr double kHitBottom = 0.1;
constexpr double kHitTop = 2.9;
constexpr double kPlaceMarginSide = 0.1;
constexpr double kPlaceMarginUpDown = 0.35;
// Two of Box2D's polygon radius: the skins of the heart sensor and a block.
constexpr double kSkins = 2.0 * static_cast<double>(b2_polygonRadius);
// The fall damage of a fall higher than this takes all the health.
constexpr int kDeadlyFall = 64;
// The player's lung and health: twenty seconds with the head under water
// before drowning starts to hurt, then the drowning's hits on the twenty
// points; a way under water leaves some health, as a fall must. It takes
// about this long a cell moved and a block dug (the mining's hold, and the
// aim).
constexpr double kPlayerLung = 20.0;
constexpr double kPlayerHealth = 20.0;
constexpr double kUnderwaterSecondsPerCell = 0.5;
constexpr double kUnderwaterSecondsPerDig = 1.5;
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
// Of ways that place as few blocks, the route takes the one with the least
// effort: a move counts 1 (a jump 2 more and twice its span), a cell dug this
// many more.
constexpr int kDigEffort = 4;

// What a cell is to the body.
enum Kind : std::uint8_t {
  kAir,     // nothing in the way, nothing to stand on
  kFloor,   // a platform or a stack top: passed through, stood on
  kLadder,  // climbed, passed through, stood on from above
  kSlope,   // a slope one walks on: the feet stand in it
  kSolid,   // in the way, stood on
  kWater,   // swum in: the body rises and sinks as on a ladder
  kWeb,     // a cobweb the tools don't break: passed through, it halves a jump and drags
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
  std::vector<std::uint8_t> web;        // a cobweb (air to the flood when the tools break it)
  std::vector<std::uint8_t> refused;    // no block goes in: a world object's cell or under the pointer's object
  // Fluid in the cell, whatever block is there (cover, a ladder): a head in
  // it is under.
  std::vector<std::uint8_t> wet;
  std::vector<std::uint8_t> risesLeft;  // a slope whose high side is its left one
  // A sloped platform in the air: two steps the feet ride up as on a slope
  // (to 0.3 and 0.85 of the cell), which the rest of the body passes.
  std::vector<std::uint8_t> steps;
  // A solid object's cell: how far short of the cell's left and right sides
  // the object's box stops (a block fills its cell to both).
  std::vector<float> shortLeft;
  std::vector<float> shortRight;

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  bool isWet(int x, int y) const { return inside(x, y) && wet[static_cast<std::size_t>(y) * width + x] != 0; }
  std::uint8_t kind(int x, int y) const {
    if (!inside(x, y)) return kSolid;
    return kinds[static_cast<std::size_t>(y) * width + x];
  }
  std::uint8_t breaking(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return kNever;
    return breaks[static_cast<std::size_t>(y) * width + x];
  }
  std::uint16_t block(int x, int y) const { return blocks[static_cast<std::size_t>(y) * width + x]; }
  bool isWeb(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && web[static_cast<std::size_t>(y) * width + x] != 0;
  }
  bool isRefused(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height || refused[static_cast<std::size_t>(y) * width + x] != 0;
  }
  bool isSteps(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && steps[static_cast<std::size_t>(y) * width + x] != 0;
  }
  bool canPlace(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && placeable[static_cast<std::size_t>(y) * width + x] != 0;
  }
  // The height of the ground at the side `side` (-1 left, 1 right) of the
  // cell the feet stand in at row y: a slope's high side is a row up.
  int edgeHeight(int x, int y, int side) const {
    if (kind(x, y) != kSlope) return y;
    const bool left = risesLeft[static_cast<std::size_t>(y) * width + x] != 0;
    return y + ((side < 0) == left ? 1 : 0);
  }
};

// The cells whose middle the box covers: those the body can't stand in.
template <class Visit>
void CellsUnder(const ObjectBox& box, int width, int height, Visit visit) {
  const int x0 = std::max(0, static_cast<int>(std::floor(box.left - 0.5)));
  const int x1 = std::min(width - 1, static_cast<int>(std::ceil(box.right - 0.5)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.bottom - 0.5)));
  const int y1 = std::min(height - 1, static_cast<int>(std::ceil(box.top - 0.5)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (x + 0.5 > box.left && x + 0.5 < box.right && y + 0.5 > box.bottom && y + 0.5 < box.top) visit(x, y);
    }
  }
}

// World objects on the grid: a solid one (or a locked door) is a block
// nothing breaks, a closed hatch a platform; no block goes into an object's
// cell (the game says the tile is blocked) nor where the pointer finds an
// interactive object's box (the right click uses the object).
void AddObjects(Grid& grid, const RegionMap& map) {
  grid.refused.assign(grid.kinds.size(), 0);
  grid.shortLeft.assign(grid.kinds.size(), 0.0f);
  grid.shortRight.assign(grid.kinds.size(), 0.0f);
  for (const ObjectBox& object : map.objects) {
    const bool blocks = object.solid && !object.door;
    // A solid box reaching into the next column further than the body's
    // slack there (a cell less the body's width) leaves the body no room in
    // that column beside it: a barrel overhanging a one-cell hole by half a
    // cell keeps the body out of the hole. Its box counts as covering that
    // column's middle.
    ObjectBox covered = object;
    if (blocks) {
      constexpr double kSlack = 1.0 - 2.0 * kBodyHalfWidth + 0.01;
      const double right = std::floor(object.right);
      const double left = std::floor(object.left);
      if (right + 0.5 >= object.right && object.right - right > kSlack) covered.right = right + 0.75;
      if (left + 0.5 <= object.left && left + 1.0 - object.left > kSlack) covered.left = left + 0.25;
    }
    CellsUnder(covered, grid.width, grid.height, [&](int x, int y) {
      const std::size_t i = static_cast<std::size_t>(y) * grid.width + x;
      if (blocks || (object.door && object.locked)) {
        if (grid.kinds[i] != kSolid) {
          grid.shortLeft[i] = static_cast<float>(std::max(0.0, object.left - x));
          grid.shortRight[i] = static_cast<float>(std::max(0.0, x + 1.0 - object.right));
        }
        grid.kinds[i] = kSolid;
        grid.breaks[i] = kNever;
      } else if (object.hatch && (grid.kinds[i] == kAir || grid.kinds[i] == kWater)) {
        grid.kinds[i] = kFloor;
      }
      grid.refused[i] = 1;
      grid.placeable[i] = 0;
    });
    if (object.interactive || object.door) {
      // The pointer is a square of an eighth of a cell at the cell's middle.
      constexpr double kPointer = 0.0625;
      for (int y = std::max(0, static_cast<int>(std::floor(object.bottom)) - 1);
           y <= std::min(grid.height - 1, static_cast<int>(std::ceil(object.top))); ++y) {
        for (int x = std::max(0, static_cast<int>(std::floor(object.left)) - 1);
             x <= std::min(grid.width - 1, static_cast<int>(std::ceil(object.right))); ++x) {
          const bool under = x + 0.5 + kPointer > object.left && x + 0.5 - kPointer < object.right &&
                             y + 0.5 + kPointer > object.bottom && y + 0.5 - kPointer < object.top;
          if (!under) continue;
          grid.refused[static_cast<std::size_t>(y) * grid.width + x] = 1;
          grid.placeable[static_cast<std::size_t>(y) * grid.width + x] = 0;
        }
      }
    }
    if (object.cell && map.inside(object.cell->x, object.cell->y)) {
      const std::size_t i = static_cast<std::size_t>(object.cell->y) * grid.width + object.cell->x;
      grid.refused[i] = 1;
      grid.placeable[i] = 0;
    }
  }
}

Grid MakeGrid(const RegionMap& map, const ToolSet& tools, const BlockLookup& blocks) {
  Grid grid;
  grid.width = map.width;
  grid.height = map.height;
  grid.kinds.resize(map.cells.size());
  grid.breaks.assign(map.cells.size(), kNever);
  grid.blocks.resize(map.cells.size());
  grid.web.assign(map.cells.size(), 0);
  grid.risesLeft.assign(map.cells.size(), 0);
  grid.steps.assign(map.cells.size(), 0);
  grid.wet.assign(map.cells.size(), 0);
  for (std::size_t i = 0; i < map.cells.size(); ++i) {
    const Cell& cell = map.cells[i];
    grid.blocks[i] = cell.block;
    grid.wet[i] = cell.swim ? 1 : 0;
    if (cell.beyond) {
      grid.kinds[i] = kSolid;
      continue;
    }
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
        // The physics gives a cobweb a sensor that slows the body; every
        // other block without collision (hanging moss, cover) is nothing to it.
        if (info.id == tq::kCobwebBlockId) {
          grid.web[i] = 1;
          const bool breaks = tools.breaksBlock(cell.block);
          kind = breaks ? kAir : kWeb;
          grid.breaks[i] = breaks ? kByTools : info.canDestroy ? kBeyond : kNever;
        } else {
          kind = kAir;
        }
        break;
      case tq::COLLISION_TYPE_PLATFORM:
      case tq::COLLISION_TYPE_STACKABLE: {
        // The physics gives a sloped platform two steps rising to its high
        // side where it hangs in the air, and nothing where it rests on a
        // full block; an upside-down one is a plain platform.
        const bool flippedV = info.isFlippableVertically && cell.flipV;
        kind = kFloor;
        if (info.isSloped() && !flippedV) {
          const std::size_t width = static_cast<std::size_t>(map.width);
          const std::uint16_t under = i >= width ? map.cells[i - width].block : 0;
          const tq::BlockInfo& underInfo = blocks(under);
          const bool onFull = under != 0 && underInfo.id != 0 && underInfo.collision == tq::COLLISION_TYPE_FULL &&
                              underInfo.geometry == tq::GEOMETRY_TYPE_FULL;
          if (onFull) {
            kind = kAir;
          } else {
            kind = kSlope;
            grid.steps[i] = 1;
            grid.risesLeft[i] = info.isFlippableHorizontally && cell.flipH ? 1 : 0;
          }
        }
        break;
      }
      case tq::COLLISION_TYPE_LADDER:
        kind = kLadder;
        break;
      default:
        kind = tq::IsWalkableSlope(info, block) ? kSlope : kSolid;
        if (kind == kSlope) grid.risesLeft[i] = tq::SlopeStateOf(info, block) != 0 ? 1 : 0;
        grid.breaks[i] = tools.breaksBlock(cell.block) ? kByTools : info.canDestroy ? kBeyond : kNever;
    }
    grid.kinds[i] = kind;
    // No pointer reaches there to dig it.
    if (cell.outside) grid.breaks[i] = kNever;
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
      if (cell.floor || cell.outside || (kind != kAir && kind != kWater)) continue;
      // A web the tools break is dug before the block goes in.
      if (cell.block != 0 && !blocks(cell.block).isCover && grid.web[static_cast<std::size_t>(y) * map.width + x] == 0) {
        continue;
      }
      bool near = cell.wall;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx) near = (dx != 0 || dy != 0) && holds(x + dx, y + dy);
      }
      grid.placeable[static_cast<std::size_t>(y) * map.width + x] = near ? 1 : 0;
    }
  }
  AddObjects(grid, map);
  return grid;
}

// The player's body as its sensors touch a web: from the foot sensor's
// bottom, 0.15 under the feet, to the head sensor's top, 3.6 over them (0.8
// over the 2.8 of the body); a web's sensor is the middle half of its cell.
constexpr double kSenseBelow = 0.15;
constexpr double kSenseAbove = 3.6;
constexpr double kWebHalf = 0.25;

// The player's jump as the game's control steps it (30 steps a second):
// the take-off's step sets the rising speed to the start impulse (halved
// while a web touches the body); each later step jump is still held within
// the boost window adds the impulse times the cube of the window's share
// left, squared again; gravity is the world's times the humanoid's scale;
// a touching web drags the rise by a quarter of the speed squared. The rise
// is the feet's highest point above the take-off.
constexpr double kWorldGravity = -10.0;
constexpr double kHumanoidGravityScale = 10.0;
constexpr double kWebImpulse = 0.5;
constexpr double kWebDrag = 0.25;

// The body's foot sensors meet a platform a row over the feet (a ladder's
// top, a block's lip beside the column) once the feet have risen this far;
// the body counts as on the ground then, which spends the press, and the
// boost ends there.
constexpr double kPlatformMet = 0.95;

// The player's physics box (the AI's sweep takes it as kBodyHeight tall and
// twice kBodyHalfWidth wide): its height and half its width.
constexpr double kBoxHeight = tq::kHumanoidBodyHeight;
constexpr double kBoxHalfWidth = tq::kHumanoidBodyWidth / 2.0;

// Steps the player's jump, held so many physics steps, from the take-off
// (feet at 0); a ceiling over it stops the head there, and the body falls
// from it. After each step `visit(before, after, v)` is given the feet's
// height before and after it and the rising speed; false ends the jump.
template <class Visit>
void StepJump(int holdSteps, const std::function<bool(double)>& webbed, double boostEnds, double ceiling,
              Visit visit) {
  const tq::Physics body;  // the player's jump speed, strength and window are the defaults
  const double dt = tq::PhysicsSystem::kFixedStep;
  const double gravity = kWorldGravity * kHumanoidGravityScale * body.gravityFactor;
  const double base = body.jumpSpeed * body.jumpStrength * 1.2;
  double v = 0.0;
  double y = 0.0;
  double timer = 0.0;
  bool boosting = true;
  for (int step = 0; step < 1000; ++step) {
    const bool web = webbed && webbed(y);
    if (step == 0) {
      timer = 0.0;
      v = base * (web ? kWebImpulse : 1.0);
    } else {
      timer += dt;
      if (boosting && step < holdSteps && timer * 1000.0 < body.jumpWindow && y < boostEnds) {
        const double left = 1.0 - timer * 1000.0 / body.jumpWindow;
        v += left * left * left * left * base;
      } else {
        boosting = false;
      }
    }
    const double drag = web ? -v * std::fabs(v) * kWebDrag : 0.0;
    v += (gravity + drag) * dt;
    const double before = y;
    y += v * dt;
    if (y >= ceiling) {
      y = ceiling;
      v = 0.0;
    }
    if (!visit(before, y, v)) return;
  }
}

constexpr double kOpenSky = std::numeric_limits<double>::infinity();

double SimulateRise(int holdSteps, const std::function<bool(double)>& webbed, double boostEnds = kOpenSky) {
  double top = 0.0;
  StepJump(holdSteps, webbed, boostEnds, kOpenSky, [&](double, double y, double v) {
    top = std::max(top, y);
    return v > 0.0;
  });
  return top;
}

// The physics steps from the take-off until the feet come back down to
// `level` (from the take-off), out of webs, 0 when they never rise to it;
// the crossing taken as linear within its step. The air's control carries
// a body across only for as long.
double StepsUntilDown(int holdSteps, double boostEnds, double level) {
  double steps = 0.0;
  double top = 0.0;
  StepJump(holdSteps, {}, boostEnds, kOpenSky, [&](double before, double y, double v) {
    top = std::max(top, y);
    if (v >= 0.0 || y > level) {
      steps += 1.0;
      return true;
    }
    steps = top < level ? 0.0 : steps + (before - level) / (before - y);
    return false;
  });
  return steps;
}

// The physics steps the feet spend over `level` (from the take-off), out of
// webs, the crossings taken as linear within their steps.
double StepsAbove(int holdSteps, double boostEnds, double ceiling, double level) {
  double above = 0.0;
  StepJump(holdSteps, {}, boostEnds, ceiling, [&](double before, double y, double v) {
    if (y > level && before > level) {
      above += 1.0;
    } else if (y > level || before > level) {
      above += (std::max(y, before) - level) / std::fabs(y - before);
    }
    return v >= 0.0 || y > level;
  });
  return above;
}

// How far across the game's air control carries a body still sideways at
// the start in so many physics steps (from none at a straight take-off).
double AcrossInSteps(double steps) {
  const tq::Physics body;
  const double dt = tq::PhysicsSystem::kFixedStep;
  const double limit = body.walkSpeed * body.moveFactor * 1.2;
  double x = 0.0;
  double v = 0.0;
  for (int step = 1; step <= static_cast<int>(std::ceil(steps)); ++step) {
    v = std::min(v + tq::PhysicsSystem::kAirControlPush, limit);
    x += v * dt * std::min(1.0, steps - (step - 1));
  }
  return x;
}

// One flood over the cells the feet rest in.
struct FloodOptions {
  Movement movement;
  bool breakHard = false;  // destroyable blocks beyond the tools break too, each at a cost
};

// How a feet cell was entered: the move, and for jumps and pillars how long
// jump is held and how high the feet rise.
struct Flood {
  int width = 0;
  std::vector<int> cost;        // per feet cell; kUnreached when never reached
  std::vector<int> parent;      // the cell it was reached from, -1 for the start
  // Of ways with the one cost, the flood keeps the least effort (moves and
  // cells dug, see kDigEffort).
  std::vector<int> effort;
  std::vector<std::uint16_t> paid;  // the block broken beyond the tools on the way in, 0 for none
  std::vector<std::uint8_t> onPlaced;  // the feet rest on a block placed on the way in
  std::vector<std::uint8_t> move;      // the MoveKind it was entered by
  std::vector<std::uint8_t> placed;    // a block was placed on the way in (under the cell entered)
  std::vector<std::uint8_t> hold;      // jumps and pillars: the steps jump is held
  std::vector<std::uint8_t> jumpFlags;  // jumps: kHeadDug, kStraightUp
  std::vector<float> apex;             // jumps: the feet's highest rise above the take-off
  std::vector<float> underwater;       // seconds the head has been under water on the way in
  std::vector<float> drowned;          // of the drowning lived through, the seconds spent by dives before
  static constexpr int kUnreached = std::numeric_limits<int>::max();
};

// One move into a cell, as the flood records it.
struct Move {
  MoveKind kind = MoveKind::Walk;
  int hold = 0;
  double apex = 0.0;
  bool headDug = false;   // the block in the head sensor dug first
  bool straightUp = false;  // straight up, steered aside at the top
};
constexpr std::uint8_t kHeadDug = 1;
constexpr std::uint8_t kStraightUp = 2;

class Flooder {
 public:
  Flooder(const Grid& grid, const FloodOptions& options) : mGrid(grid), mOptions(options), mMove(options.movement) {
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

  const Flood& run(sf::Vector2i start) {
    if (!rests(start.x, start.y, true)) return mFlood;
    push(start.x, start.y, 0, 0, -1, 0, false, Move{}, false, static_cast<float>(mMove.breathUsed),
         static_cast<float>(mMove.drowningUsed));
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

  // The moves from the start to a reached cell, each with what is dug and
  // placed on the way; walks along one way merged.
  Route routeTo(int cell, sf::Vector2i start) const {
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

 private:
  // Whether a block in the way is broken: with dig, what the tools break
  // (and, when breaking what is beyond them, that too).
  bool broken(int x, int y, bool dig) const {
    const std::uint8_t breaks = mGrid.breaking(x, y);
    return dig && (breaks == kByTools || (breaks == kBeyond && mOptions.breakHard));
  }
  // Whether the body may fill the cell; the feet stand in a slope.
  bool passable(int x, int y, bool feet, bool dig) const {
    if (mDugHead >= 0 && y * mGrid.width + x == mDugHead && x >= 0 && x < mGrid.width) return true;
    switch (mGrid.kind(x, y)) {
      case kAir:
      case kFloor:
      case kLadder:
      case kWater:
      case kWeb:
        return true;
      case kSlope:
        return feet || mGrid.isSteps(x, y) || broken(x, y, dig);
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
    if (x < 0 || y < 0 || x >= mGrid.width || y >= mGrid.height) return false;
    for (int k = 0; k < mMove.bodyHeight; ++k) {
      if (!passable(x, y + k, k == 0, dig)) return false;
    }
    // On a slope the body rides up to a row over its cell toward the high
    // side: the head needs the row over it clear too (dug, when the tools
    // break it).
    if (mGrid.kind(x, y) == kSlope && !passable(x, y + mMove.bodyHeight, false, dig)) return false;
    return true;
  }
  static bool emptyKind(std::uint8_t kind) { return kind == kAir || kind == kWater || kind == kWeb; }
  // Standing: on anything but air, or in a slope; inside a ladder is
  // climbing, not standing on it.
  bool supported(int x, int y) const {
    const std::uint8_t here = mGrid.kind(x, y);
    const std::uint8_t below = mGrid.kind(x, y - 1);
    return here == kSlope || (!emptyKind(below) && !(below == kLadder && here == kLadder));
  }
  // Whether a walk takes the body a row up beside it: the game's step-up
  // lifts a walking body only onto a full block (not a platform, an
  // object's top or a slope's edge) and only from a floor of blocks (not
  // from an object's top); along a slope, up a ladder and in water the body
  // rises by itself.
  bool stepsUp(int x, int y, int d) const {
    if (mGrid.kind(x, y) == kSlope || mGrid.kind(x + d, y) == kSlope) return true;
    if (swims(x, y) || touchesLadder(x, y) || touchesLadder(x + d, y + 1)) return true;
    const auto blockAt = [this](int cx, int cy) -> std::uint16_t {
      return cx >= 0 && cy >= 0 && cx < mGrid.width && cy < mGrid.height ? mGrid.block(cx, cy) : 0;
    };
    if (mGrid.kind(x + d, y) != kSolid || blockAt(x + d, y) == 0) return false;
    const std::uint8_t under = mGrid.kind(x, y - 1);
    return under != kAir && under != kWater && under != kWeb && blockAt(x, y - 1) != 0;
  }
  // Whether walking from the feet cell (x, y) to the next column's row
  // `row` meets the ground there no higher than it leaves it, or a row
  // higher where the game's step-up lifts the body (onto a full block from
  // a floor of blocks): a slope's high side met on the level is a face no
  // walk climbs, and from a slope's low side no step-up takes the row over
  // it. In water and on ladders the body rises by itself.
  bool walksOnto(int x, int y, int d, int row) const {
    // A ladder in the next column is taken only where the body gets near
    // enough to touch it: its rows there, at the height it stands, clear.
    if (swims(x, y) || touchesLadder(x, y) || (touchesLadder(x + d, row) && sideClear(x + d, y))) return true;
    int leaves = mGrid.edgeHeight(x, y, d);
    bool fromSlope = mGrid.kind(x, y) == kSlope;
    // Over a slope's low side the body slides down into the slope's cell:
    // it leaves from the slope's low edge, a row down, and no step-up takes
    // it out of that notch.
    if (!fromSlope && mGrid.kind(x, y - 1) == kSlope && mGrid.edgeHeight(x, y - 1, d) < y) {
      leaves = y - 1;
      fromSlope = true;
    }
    // The ground met: a slope in the feet cell, or under it (stood on as
    // the body steps onto its surface).
    const int meets = mGrid.kind(x + d, row) == kSlope       ? mGrid.edgeHeight(x + d, row, -d)
                      : mGrid.kind(x + d, row - 1) == kSlope ? mGrid.edgeHeight(x + d, row - 1, -d)
                                                             : row;
    if (meets <= leaves) return true;
    if (meets > leaves + 1 || fromSlope) return false;
    return mGrid.kind(x + d, meets - 1) == kSolid;
  }
  // A ladder's top cell: the platform over it holds a body from above.
  bool ladderTopAt(int x, int y) const { return mGrid.kind(x, y) == kLadder && mGrid.kind(x, y + 1) != kLadder; }
  bool sideClear(int x, int y) const {
    for (int k = 0; k < mMove.bodyHeight; ++k) {
      const std::uint8_t kind = mGrid.kind(x, y + k);
      if (!emptyKind(kind) && kind != kLadder && kind != kFloor) return false;
    }
    return true;
  }
  // Off a slope's high side on the level or down: over its top edge the
  // body stands a row up, its head in the row over the body's in the next
  // column, which must be clear (dug, when the tools break it).
  bool overSlopeTop(int x, int y, int d) const {
    if (mGrid.kind(x, y) != kSlope || mGrid.edgeHeight(x, y, d) == y) return true;
    return passable(x + d, y + mMove.bodyHeight, false, true);
  }
  // The game takes a body onto a ladder from above or below it only where
  // the ladder's cell and the cells over and under it let a body through.
  bool ladderColumnFree(int x, int row) const {
    for (int y = row - 1; y <= row + 1; ++y) {
      if (!emptyKind(mGrid.kind(x, y)) && mGrid.kind(x, y) != kFloor && mGrid.kind(x, y) != kLadder &&
          !mGrid.isSteps(x, y)) {
        return false;
      }
    }
    return true;
  }
  // Whether the head of a body with its feet in the cell is under water. The
  // game tests a player's head at the top of its drawn figure, half a block
  // under it: in the row over the body's, its middle. Water in that row,
  // whatever block holds it (cover, a ladder), puts the head under; so does
  // a ceiling block there over water in the body's top row. A block of the
  // body's top row was dug out: water beside it or over it flows in.
  bool headUnder(int x, int y) const {
    const int head = y + mMove.bodyHeight;
    if (mGrid.isWet(x, head)) return true;
    if (mGrid.kind(x, head) != kSolid) return false;
    const int top = head - 1;
    return mGrid.isWet(x, top) ||
           (mGrid.kind(x, top) == kSolid && (mGrid.isWet(x - 1, top) || mGrid.isWet(x + 1, top)));
  }
  // Whether the water the head was under at the cell `from` follows the body
  // into the cell: a way dug on from under water along or down its row
  // (the water runs down the tunnel behind the body).
  bool floodsAfter(int from, int x, int y) const {
    return mFlood.underwater[static_cast<std::size_t>(from)] > 0.0f && mGrid.kind(x, y) == kSolid &&
           y <= from / mGrid.width;
  }
  // Swimming: the feet or the middle of the body in water.
  bool swims(int x, int y) const { return mGrid.kind(x, y) == kWater || mGrid.kind(x, y + 1) == kWater; }
  bool touchesLadder(int x, int y) const {
    for (int k = 0; k < mMove.bodyHeight; ++k) {
      if (mGrid.kind(x, y + k) == kLadder) return true;
    }
    return false;
  }
  // Whether the body, its feet `feet` cells above row y of column x, touches
  // a web it does not break: the web's sensor is the middle half of its
  // cell, the body's sensors reach from the foot sensor's bottom to the head
  // sensor's top.
  bool touchesWeb(int x, int y, double feet) const {
    const double bottom = y + feet - kSenseBelow;
    const double top = y + feet + kSenseAbove;
    for (int row = static_cast<int>(std::floor(bottom - kWebHalf)); row <= static_cast<int>(std::floor(top)); ++row) {
      if (mGrid.kind(x, row) != kWeb) continue;
      if (bottom < row + 0.5 + kWebHalf && top > row + 0.5 - kWebHalf) return true;
    }
    return false;
  }
  // The feet on the ground (a block, platform or slope under them), not
  // held by a ladder or water.
  bool onGround(int x, int y) const {
    const std::uint8_t below = mGrid.kind(x, y - 1);
    return mGrid.kind(x, y) == kSlope || below == kSolid || below == kFloor || below == kSlope ||
           (below == kLadder && !touchesLadder(x, y));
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

  void push(int x, int y, int cost, int effort, int from, std::uint16_t paid, bool onPlaced, const Move& move,
            bool placed = false, float underwater = 0.0f, float drowned = 0.0f) {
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
  void enter(int x, int y, int cost, int from, const Move& move, bool placed = false, std::uint16_t dug = 0) {
    if (!mRefused.empty() && mRefused.count({from, y * mGrid.width + x}) != 0) return;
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
  double DiveDrowning(double underwater) const {
    const double interval = static_cast<double>(tq::kDrowningSeconds);
    return interval * std::floor(std::max(0.0, underwater - mMove.lung) / interval + 1e-6);
  }

  // Whether the solid cell or slope was dug out on the way to the cell
  // `from`, however long ago (a dug block stays gone): it lay in the body at
  // a cell of the way (a slope the feet stood in was not dug), in the head
  // room a walk up or a jump dug over the cell it left, or in the column a
  // fall passed down from beside.
  bool passedThrough(int from, int cx, int cy) const {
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
  int digsInto(int x, int y, int from, const Move& move) const {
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

  // Straight down from a cell the body fits but does not rest in, to the
  // first it stands in, within a fall that leaves some health. (A ladder
  // passed on the way is not counted as grabbed, nor one a jump passes.)
  // Lips on both sides of the column on the way down hold the body: it
  // cannot come down clear of both.
  void fall(int x, int y, int cost, int from, MoveKind kind = MoveKind::Fall) {
    bool left = false;
    bool right = false;
    for (int k = 1; k <= mMove.safeFall; ++k) {
      const int ny = y - k;
      left = left || lipInto(x, ny + 1, 1);
      right = right || lipInto(x, ny + 1, -1);
      if (!fits(x, ny, false)) return;
      // Water softens a fall: the body lands in it.
      if (supported(x, ny) || swims(x, ny)) {
        if (!(left && right)) enter(x, ny, cost, from, Move{kind});
        return;
      }
    }
  }
  // The physics gives a block whose top is open a lip on each side where the
  // next two cells of its row are empty: a platform reaching 0.45 into the
  // first of them at the block's top, which holds a foot circle whose middle
  // is not a little past its edge. Whether one reaches into column x at the
  // height `top` from the block beside it against `side` (1: from the left).
  // Full blocks, platforms and a ladder's top have lips.
  bool lipInto(int x, int top, int side) const {
    const int bx = x - side;
    const int by = top - 1;
    const auto empty = [&](int cx, int cy) {
      return mGrid.inside(cx, cy) && mGrid.block(cx, cy) == 0 && mGrid.kind(cx, cy) != kFloor;
    };
    if (!mGrid.inside(bx, by) || !mGrid.inside(bx, top) || !empty(x, by) || !empty(x + side, by)) return false;
    const std::uint8_t kind = mGrid.kind(bx, by);
    const bool lips = (kind == kSolid && mGrid.block(bx, by) != 0) || (kind == kFloor && mGrid.block(bx, by) != 0) ||
                      ladderTopAt(bx, by);
    return lips && mGrid.kind(bx, top) == kAir && !mGrid.isWeb(bx, top);
  }

  void expand(int x, int y, int cost) {
    const int from = y * mGrid.width + x;
    // The game lets a player mine only with the feet on the ground: a body
    // climbing or swimming digs nothing on its way.
    const bool digs = onGround(x, y);
    // Nor does a body the water holds off the ground.
    const bool walkDigs = digs || (!touchesLadder(x, y) && !swims(x, y));
    for (const int d : {-1, 1}) {
      // A walk, digging through what the tools break.
      if (fits(x + d, y, walkDigs) && overSlopeTop(x, y, d)) {
        if (rests(x + d, y, walkDigs)) {
          if (walksOnto(x, y, d, y)) enter(x + d, y, cost, from, Move{MoveKind::Walk});
        } else {
          fall(x + d, y, cost, from);
        }
      }
      // A step up one row, with head room above the feet (dug, when beyond
      // the tools, at a cost).
      // A body the water does not lift steps up onto ground or a ladder only.
      const bool stepOn = mMove.swimsUp || supported(x + d, y + 1) || touchesLadder(x + d, y + 1);
      if (stepOn && stepsUp(x, y, d) && walksOnto(x, y, d, y + 1) && fits(x, y + 1, walkDigs) &&
          rests(x + d, y + 1, walkDigs)) {
        const int head = y + mMove.bodyHeight;
        const bool hardHead = mOptions.breakHard && costs(x, head, false);
        enter(x + d, y + 1, cost, from, Move{MoveKind::Walk}, false, hardHead ? mGrid.block(x, head) : 0);
      }
    }
    // Up a ladder or swimming; standing, onto a ladder that starts just
    // above the head.
    const bool floats = swims(x, y) && !supported(x, y);
    const bool onLadder = touchesLadder(x, y);
    if ((onLadder || (mMove.swimsUp && swims(x, y))) && rests(x, y + 1, digs)) {
      enter(x, y + 1, cost, from, Move{onLadder ? MoveKind::Climb : MoveKind::Swim});
    }
    if (supported(x, y) && !onLadder) {
      for (int k = 1; k <= mMove.ladderReach; ++k) {
        if (!fits(x, y + k, true)) break;
        const int rung = y + mMove.bodyHeight - 1 + k;
        if (mGrid.kind(x, rung) == kLadder) {
          if (ladderColumnFree(x, rung)) enter(x, y + k, cost, from, Move{MoveKind::Climb});
          break;
        }
      }
    }
    // Down: through a platform or ladder, or digging the floor away.
    const std::uint8_t below = mGrid.kind(x, y - 1);
    const bool ontoLadder = below == kLadder && !onLadder;
    if ((below == kFloor || below == kLadder || below == kWater || broken(x, y - 1, digs) || onLadder) &&
        fits(x, y - 1, digs) && (!ontoLadder || ladderColumnFree(x, y - 1))) {
      const MoveKind kind = below == kFloor                 ? MoveKind::Drop
                            : below == kLadder || onLadder ? MoveKind::Climb
                            : below == kWater               ? MoveKind::Swim
                                                            : MoveKind::Fall;
      const bool hardSlope = mOptions.breakHard && mGrid.kind(x, y - 1) == kSlope && costs(x, y - 1, false);
      if (hardSlope) {
        enter(x, y - 1, cost, from, Move{MoveKind::Fall}, false, mGrid.block(x, y - 1));
      } else if (rests(x, y - 1, digs)) {
        enter(x, y - 1, cost, from, Move{kind});
      } else {
        fall(x, y - 1, cost, from, kind == MoveKind::Drop ? MoveKind::Drop : MoveKind::Fall);
      }
    }
    if (fits(x, y, false) && (mMove.swimsUp || !floats || onLadder)) jump(x, y, cost, from);
    if (mMove.places && stands(x, y)) place(x, y, cost, from);
  }

  // The block in the head sensor at take-off (the cell over the head): the
  // game refuses a jump while a block or a slope touches that sensor
  // (platforms, ladders and webs do not). One the tools break is dug first.
  // False when it refuses the jump; sets mDugHead for a dug one.
  bool headClear(int x, int y) {
    mDugHead = -1;
    const int head = y + mMove.bodyHeight;
    const std::uint8_t kind = mGrid.kind(x, head);
    if ((kind != kSolid && kind != kSlope) || mGrid.isSteps(x, head)) return true;
    // Dug only from the ground (see onGround).
    if (mGrid.breaking(x, head) != kByTools || !onGround(x, y)) return false;
    mDugHead = head * mGrid.width + x;
    return true;
  }

  // The rises of each hold from the take-off at (x, y), webs in the column
  // counted: a take-off touching one starts with half the impulse, and the
  // web drags the body while it touches it.
  // A platform or a ladder's top just over the feet (the feet rise through
  // it) ends the boost where the feet meet it.
  // (countWebs false: the platform alone, for a jump that leaves the column.)
  std::vector<double> risesFrom(int x, int y, bool countWebs = true) const {
    const bool webs = countWebs && websInColumn(x, y);
    const double boostEnds = boostEndsAt(x, y);
    if (!webs && !std::isfinite(boostEnds)) return mRise;
    std::vector<double> rises(mRise.size(), 0.0);
    for (int hold = 1; hold <= mBoostSteps; ++hold) {
      const auto webbed = [&](double feet) { return webs && touchesWeb(x, y, feet); };
      rises[static_cast<std::size_t>(hold)] = SimulateRise(hold, webbed, boostEnds);
    }
    rises.back() += mMove.jumpRise - PlayerMovement().jumpRise;
    return rises;
  }
  // How far the feet rise from the take-off at (x, y) before a platform or
  // a ladder's top over them ends the boost; infinite for none.
  double boostEndsAt(int x, int y) const {
    double boostEnds = std::numeric_limits<double>::infinity();
    // A ladder's top is a platform reaching a little past its column on both
    // sides (`beside`: a ladder in the next columns counts too).
    const auto ladderTop = [&](int row, bool beside) {
      for (int cx = beside ? x - 1 : x; cx <= (beside ? x + 1 : x); ++cx) {
        if (ladderTopAt(cx, row)) return true;
      }
      return false;
    };
    if (ladderTop(y, false)) {
      boostEnds = 0.0;  // the feet start in the platform at its top
    } else if ((mGrid.kind(x, y + 1) == kFloor && !mGrid.isSteps(x, y + 1)) || ladderTop(y + 1, true) ||
               lipInto(x, y + 1, 1) || lipInto(x, y + 1, -1)) {
      boostEnds = kPlatformMet;
    }
    return boostEnds;
  }
  // A web in the column of a jump from (x, y), from under the feet to over
  // the head at the top of the rise.
  bool websInColumn(int x, int y) const {
    for (int row = y - 1; row <= y + mMove.jumpRise + mMove.bodyHeight + 1; ++row) {
      if (mGrid.kind(x, row) == kWeb) return true;
    }
    return false;
  }
  // The shortest hold that rises at least so high (within the thousandth
  // the table of measured jumps differs by); 0 for none.
  static int HoldFor(const std::vector<double>& rises, double apex) {
    for (std::size_t hold = 1; hold < rises.size(); ++hold) {
      if (rises[hold] >= apex - 1e-3) return static_cast<int>(hold);
    }
    return 0;
  }

  // From where the body stands: a pillar (jump a row and place the block
  // under the feet at the jump's top, the body clear of it) and a bridge (a
  // block beside the feet over a drop, next to the one stood on); neither
  // where the game refuses the block.
  void place(int x, int y, int cost, int from) {
    const std::uint8_t feet = mGrid.kind(x, y);
    if ((feet == kAir || feet == kWater) && fits(x, y + 1, true) && !mGrid.isRefused(x, y)) {
      // The feet clear the block's top with a tenth of a cell to spare.
      const std::vector<double> rises = risesFrom(x, y);
      const int hold = HoldFor(rises, 1.1);
      const double top = hold > 0 ? rises[static_cast<std::size_t>(hold)] : 0.0;
      if (hold > 0 && !PlacementOverlapsBody({x + 0.5, y + top}, {x, y})) {
        enter(x, y + 1, cost, from, Move{MoveKind::Pillar, hold, top}, true);
      }
    }
    for (const int d : {-1, 1}) {
      const std::uint8_t under = mGrid.kind(x + d, y - 1);
      if (under != kAir && under != kWater) continue;
      if (mGrid.isRefused(x + d, y - 1) || PlacementOverlapsBody({x + 0.5, static_cast<double>(y)}, {x + d, y - 1})) {
        continue;
      }
      if (fits(x + d, y, true) && !supported(x + d, y)) enter(x + d, y, cost, from, Move{MoveKind::Walk}, true);
    }
  }

  // A block placed, before a jump, under the cell it lands on: within the
  // place distance of the take-off and out of the body there.
  bool placesUnder(int x, int y, int tx, int ty) const {
    if (!mMove.places || !mGrid.canPlace(tx, ty - 1)) return false;
    if (std::abs(tx - x) > kPlaceSideways || ty - 1 - y < -kPlaceBelow || ty - 1 - y > kPlaceAbove) return false;
    if (PlacementOverlapsBody({x + 0.5, static_cast<double>(y)}, {tx, ty - 1})) return false;
    return tx != x || ty - 1 < y || ty - 1 >= y + mMove.bodyHeight;
  }

  // Jumps from open air: straight up (onto a platform or a ladder) and
  // sideways to every resting cell within the jump whose arc is clear. None
  // while a block touches the head sensor.
  void jump(int x, int y, int cost, int from) {
    if (!headClear(x, y)) return;
    const bool headDug = mDugHead >= 0;
    const std::vector<double> rises = risesFrom(x, y);
    const int rise = std::min(mMove.jumpRise, static_cast<int>(std::floor(rises.back() - 0.1)));
    for (int k = 1; k <= rise; ++k) {
      if (!bodyFits(x, y + k, false)) break;
      const int hold = HoldFor(rises, k + 0.1);
      const Move move{MoveKind::Jump, hold, rises[static_cast<std::size_t>(hold)], headDug, true};
      // Not on the block over the head: it is dug.
      const bool onDug = headDug && k == mMove.bodyHeight + 1;
      if (supported(x, y + k) && !onDug) enter(x, y + k, cost, from, move);
      // Steered at the top onto the ledge beside the column: out of a
      // shaft one cell wide.
      for (const int d : {-1, 1}) {
        if (fits(x + d, y + k, false) && supported(x + d, y + k) && steersOnto(x, y, k, d)) {
          enter(x + d, y + k, cost, from, move);
        }
      }
    }
    // A web at the take-off drags the run-up and the rise: no jump across.
    if (touchesWeb(x, y, 0.0)) {
      mDugHead = -1;
      return;
    }
    const bool standing = mMove.places && stands(x, y);
    const std::vector<double> across = websInColumn(x, y) ? risesFrom(x, y, false) : rises;
    // The least effort a jump from here arrives with (see enter).
    const int effort = mFlood.effort[static_cast<std::size_t>(from)] + (headDug ? kDigEffort : 0);
    for (int dy = -mMove.jumpDrop; dy <= mMove.jumpRise; ++dy) {
      const int ty = y + dy;
      if (ty < 0 || ty >= mGrid.height) continue;
      const std::uint8_t* row = mFits.data() + static_cast<std::size_t>(ty) * mGrid.width;
      for (int dx = -mMove.jumpReach; dx <= mMove.jumpReach; ++dx) {
        const int tx = x + dx;
        const int n = std::abs(dx);
        if (dx == 0 || tx < 0 || tx >= mGrid.width) continue;
        const std::uint8_t bits = row[tx];
        if ((bits & kFitsAsIs) == 0) continue;
        const bool onBlock = (bits & kStands) != 0;
        if (!onBlock && !(standing && placesUnder(x, y, tx, ty))) continue;
        const int arrive = onBlock ? cost : cost + 1;
        const std::size_t target = static_cast<std::size_t>(ty) * mGrid.width + tx;
        if (mFlood.cost[target] < arrive || (mFlood.cost[target] == arrive && mFlood.effort[target] <= effort + 3 + 2 * n)) {
          continue;
        }
        const int hold = arcClear(x, y, dx, dy, across);
        if (hold > 0) {
          enter(tx, ty, cost, from, Move{MoveKind::Jump, hold, across[static_cast<std::size_t>(hold)], headDug},
                !onBlock);
        }
      }
    }
    mDugHead = -1;
  }

  // Whether a straight jump from (x, y) stays over the ledge k rows up beside
  // it, d columns across, long enough for the air's control to carry the
  // body's middle over the ledge's edge from as near it as the body rises:
  // pressed against what stands beside it under the ledge (an object's box
  // may stop short of its cell's side, the ledge's too). Under open sky the
  // full jump rises well over the ledge; a ceiling over the column stops the
  // head and cuts that time short.
  bool steersOnto(int x, int y, int k, int d) const {
    int ceiling = -1;
    for (int row = y + mMove.bodyHeight; row <= y + mMove.jumpRise + mMove.bodyHeight + 1; ++row) {
      if (!passable(x, row, false, false)) {
        ceiling = row;
        break;
      }
    }
    if (ceiling < 0) return true;
    const double top = ceiling - y - kBoxHeight - kSkins;
    if (top >= mFullApex) return true;
    // How far short of the column's side toward the ledge a cell beside it
    // stops (all of it for an open one).
    const auto shortOf = [&](int row, bool open) {
      if (open) return 1.0;
      const std::size_t i = static_cast<std::size_t>(row) * mGrid.width + (x + d);
      return static_cast<double>(d < 0 ? mGrid.shortRight[i] : mGrid.shortLeft[i]);
    };
    const double ledge = shortOf(y + k - 1, false);
    double beside = ledge;
    for (int row = y; row < y + k - 1; ++row) {
      beside = std::min(beside, shortOf(row, passable(x + d, row, false, false)));
    }
    const double steps = StepsAbove(mBoostSteps, boostEndsAt(x, y), top, static_cast<double>(k));
    return AcrossInSteps(steps) >= kBoxHalfWidth + ledge - beside;
  }

  // The shortest hold whose arc is clear, 0 for none: the least that carries
  // the jump so far and high, and a few longer.
  // `rises` are the take-off's (see risesFrom).
  int arcClear(int x, int y, int dx, int dy, const std::vector<double>& rises) const {
    const int n = std::abs(dx);
    const double full = rises.back();
    const double lowest = n < 8 ? mApexFor[n] : mFullApex;
    const double least = std::max(lowest, dy + 0.1);
    if (least > full) return 0;
    int tried = 0;
    for (const double apex : {least, least + 1.0, least + 2.0, full}) {
      const int hold = HoldFor(rises, std::min(apex, full));
      if (hold <= tried) continue;
      tried = hold;
      if (!longEnough(x, y, n, dy, hold)) continue;
      if (arcClear(x, y, dx, dy, rises[static_cast<std::size_t>(hold)], nullptr)) return hold;
    }
    return 0;
  }
  // From a ladder or water (no ground under the feet to push the body
  // across at the take-off) up to a higher landing, the feet come down to
  // it sooner than to the take-off's height and the air's control has
  // carried the body across less far by then: such a jump so many columns
  // up needs as long in the air before it comes down to the landing's
  // height as the least jump the table carries that far on the level takes
  // to come back down. (A wider movement, in the explaining floods, is not
  // held to it.)
  bool longEnough(int x, int y, int n, int dy, int hold) const {
    if (dy <= 0 || n >= 8 || onGround(x, y) || mMove.jumpRise != PlayerMovement().jumpRise ||
        mMove.jumpReach != PlayerMovement().jumpReach) {
      return true;
    }
    const double boostEnds = boostEndsAt(x, y);
    return StepsUntilDown(hold, boostEnds, static_cast<double>(dy)) >= mLevelFlight[n] - 1e-6;
  }

  // The parabola through the apex and the target, swept with the body; the
  // cells it passes go to swept when given. A web it passes drags it: not
  // clear.
  bool arcClear(int x, int y, int dx, int dy, double apex, std::vector<sf::Vector2i>* swept) const {
    const int n = std::abs(dx);
    const int side = dx < 0 ? -1 : 1;
    const double q = std::sqrt(std::max(0.0, 1.0 - dy / apex));
    const double b = 2.0 * apex * (1.0 + q) / n;
    const double a = -b * b / (4.0 * apex);
    // Six samples a column, and at least three a row of the way up and
    // down: a steep drop passed a slope between two samples.
    const int steps = std::max(6 * n, static_cast<int>(std::ceil((2.0 * apex - dy) * 3.0)));
    double feetBefore = y;
    for (int i = 0; i <= steps; ++i) {
      const double s = static_cast<double>(i) * n / steps;
      const double lift = i == steps ? dy : a * s * s + b * s;
      const double centre = x + 0.5 + side * s;
      // On the way down the feet land on a platform (a ladder's top among
      // them) they come down onto before the landing: no jump falls
      // through one.
      const double feet = y + lift;
      if (feet < feetBefore) {
        const int column = static_cast<int>(std::floor(centre));
        // The platforms whose tops (a row's top edge) the feet passed down.
        for (int top = static_cast<int>(std::floor(feet)) + 1; top <= static_cast<int>(std::floor(feetBefore)); ++top) {
          if (mGrid.kind(column, top - 1) == kFloor || ladderTopAt(column, top - 1)) return false;
        }
      }
      feetBefore = feet;
      const int left = static_cast<int>(std::floor(centre - kBodyHalfWidth));
      const int right = static_cast<int>(std::floor(centre + kBodyHalfWidth));
      const int bottom = static_cast<int>(std::floor(y + lift + 0.01));
      const int top = static_cast<int>(std::floor(y + lift + kBodyHeight));
      for (int column = left; column <= right; ++column) {
        for (int row = bottom; row <= top; ++row) {
          // The feet stand in a slope's cell at the take-off and the landing
          // only: on the way the slope is in the body's way.
          const bool feet = row == bottom && (i == 0 || i == steps || mGrid.isSteps(column, row));
          if (!passable(column, row, feet, false) || mGrid.kind(column, row) == kWeb) return false;
          if (swept != nullptr) swept->push_back({column, row});
        }
      }
    }
    return true;
  }

  // Whether the route digs the cell on this step: a block or slope in the
  // way that the tools break (not the slope the feet stand in), or a web
  // they break.
  bool diggable(int x, int y, const RouteStep& step, bool headDug) const {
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
  std::vector<sf::Vector2i> sweptCells(const RouteStep& step, std::uint8_t flags, double apex) const {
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

  using Entry = std::tuple<int, int, int>;  // cost, effort, cell
  const Grid& mGrid;
  FloodOptions mOptions;
  Movement mMove;
  Flood mFlood;
  std::set<std::pair<int, int>> mRefused;  // from, to: feet cell indices
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> mQueue;
  double mApexFor[8] = {};
  double mLevelFlight[8] = {};  // physics steps, by columns across
  std::vector<double> mRise;  // by hold steps, out of webs
  int mBoostSteps = 0;
  double mFullApex = 0.0;
  mutable int mDugHead = -1;  // during a jump: the cell over the head, dug before it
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

bool IsKeyItem(const std::string& name) { return name.rfind("item/key", 0) == 0; }

// The box of a world object the generator placed, as the game builds its
// body: a standing object's origin is 0.4375 into its cell on its floor; a
// collision box of the record's size stands on it, centred; a door is a
// column of its size over its cell, a hatch a row; the pointer finds the
// picture's collision rectangle, inset by up to 0.15 a side. Null for what
// neither the body nor the pointer meets.
std::optional<ObjectBox> ObjectOfRecord(const tq::WOInfo& info, const tq::WorldObjectInfo& woi) {
  constexpr double kStandingOrigin = 0.4375;
  ObjectBox box;
  box.name = tq::GetResourceName(woi.type);
  const double px = woi.x + kStandingOrigin;
  const double py = woi.y;
  if (info.attachment != tq::AttachmentType::Wall && info.attachment != tq::AttachmentType::Floating) {
    box.cell = sf::Vector2i(woi.x, woi.y);
  }
  box.interactive = info.interactive != 0;
  if (info.attachment == tq::AttachmentType::Door) {
    box = ObjectBox{box.name, px - 0.5, py, px + 0.5, py + info.doorSize, false, true, true, false, woi.locked, box.cell};
    return box;
  }
  if (info.attachment == tq::AttachmentType::HDoor) {
    box = ObjectBox{box.name, static_cast<double>(woi.x), py, woi.x + static_cast<double>(info.doorSize), py + 1.0,
                    false, true, true, true, woi.locked, box.cell};
    return box;
  }
  if (info.hasCollisionBox) {
    box.solid = true;
    box.left = px - info.collideWidth / 2.0;
    box.right = px + info.collideWidth / 2.0;
    box.bottom = py;
    box.top = py + info.collideHeight;
  }
  if (box.interactive && !box.solid) {
    // The picture's collision rectangle, else the default item box, as the
    // object's body takes them.
    tq::Physics body;
    body.hitQuad = tq::PhysicsQuad{0.25f, 0.75f, 0.25f, -0.25f};
    const tq::SpriteLoader* loader = tq::GetActiveSpriteLoader();
    const tq::ResourceID sprite = info.sprite.value != 0 ? info.sprite : woi.sprite.value != 0 ? woi.sprite
                                  : info.sprites.empty()                                  ? tq::ResourceID{}
                                                                                          : info.sprites[0];
    const tq::SpriteMap* pictures = loader != nullptr && sprite.value != 0 ? loader->findSpriteMap(sprite) : nullptr;
    if (pictures != nullptr) tq::SetBodyRectsFromSpriteMap(body, *pictures);
    const double left = body.hitQuad.left;
    const double right = body.hitQuad.right;
    const double top = body.hitQuad.top;
    const double bottom = body.hitQuad.bottom;
    const double ix = std::min(0.15, (right - left) / 2.0 - 0.25);
    const double iy = std::min(0.15, (top - bottom) / 2.0 - 0.25);
    box.left = px + left + ix;
    box.right = px + right - ix;
    box.bottom = py + bottom + iy;
    box.top = py + top - iy;
  }
  if (!box.solid && !box.interactive && !box.cell) return std::nullopt;
  return box;
}

}  // namespace

bool PlacementOverlapsBody(sf::Vector2<double> feet, sf::Vector2i cell) {
  // The player's hit box, 0.8 wide from 0.1 to 2.9 over the feet, grown as
  // the game grows it; the cell's middle is tested, edges included.
  const double cx = cell.x + 0.5;
  const double cy = cell.y + 0.5;
  if (cx >= feet.x - kHitHalfWidth - kPlaceMarginSide && cx <= feet.x + kHitHalfWidth + kPlaceMarginSide &&
      cy >= feet.y + kHitBottom - kPlaceMarginUpDown && cy <= feet.y + kHitTop + kPlaceMarginUpDown) {
    return true;
  }
  // The heart sensor and the skin both shapes carry: the cell overlapping
  // them, as the game's placement tests a still body.
  const sf::Vector2f heart = tq::HumanoidHeartHalfSize({2.0f * static_cast<float>(kBodyHalfWidth),
                                                        static_cast<float>(kBodyHeight)});
  const double left = feet.x - heart.x - kSkins;
  const double right = feet.x + heart.x + kSkins;
  const double bottom = feet.y + kBodyHeight / 2.0 - heart.y - kSkins;
  const double top = feet.y + kBodyHeight / 2.0 + heart.y + kSkins;
  return cell.x < right && cell.x + 1 > left && cell.y < top && cell.y + 1 > bottom;
}

double JumpRise(int holdSteps, bool inWebs) {
  if (!inWebs) return SimulateRise(holdSteps, {});
  return SimulateRise(holdSteps, [](double) { return true; });
}

int JumpBoostSteps() {
  static const int steps = [] {
    int hold = 1;
    while (hold < 100 && JumpRise(hold + 1) > JumpRise(hold)) ++hold;
    return hold;
  }();
  return steps;
}

Movement PlayerMovement() {
  Movement movement;
  // A jump lands on a row only with a tenth of a cell to spare under its apex.
  movement.jumpRise = static_cast<int>(std::floor(tq::AIJumpTable.maximal[1].apex - 0.1));
  // The widest measured jump: the table's last row, whose reach rounds to it.
  movement.jumpReach = static_cast<int>(std::lround(tq::AIJumpTable.maximal[7].reach));
  movement.safeFall = kDeadlyFall;
  // Up pressed under a ladder probes a cell above the head and jumps to it.
  movement.ladderReach = 1;
  movement.breath = kPlayerLung + DrowningSecondsLived(kPlayerHealth);
  movement.lung = kPlayerLung;
  return movement;
}

double DrowningSecondsLived(double health) {
  const double hit = static_cast<double>(tq::kDrowningDamage) * static_cast<double>(tq::kPlayerDamageTaken);
  // The hits that leave health over 0 (a hair off: a health of whole hits
  // is spent by the last of them).
  const int hits = std::max(0, static_cast<int>(std::ceil(health / hit - 1e-6)) - 1);
  return static_cast<double>(tq::kDrowningSeconds) * hits;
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

namespace {

// Sets the flag of every map cell outside the rectangle (world cells, its
// top edge first); a direction the rectangle does not limit (free) counts as
// inside whatever the cell.
void MarkOutsideRect(RegionMap& map, const sf::IntRect& rect, bool Cell::*flag, bool freeRows, bool freeColumns) {
  for (int y = 0; y < map.height; ++y) {
    const int wy = y + tq::kWorldFrame;
    const bool row = freeRows || (rect.top - rect.height <= wy && wy < rect.top);
    for (int x = 0; x < map.width; ++x) {
      const int wx = x + tq::kWorldFrame;
      const bool column = freeColumns || (rect.left <= wx && wx < rect.left + rect.width);
      map.at(x, y).*flag = !row || !column;
    }
  }
}

// The cells the region's camera never shows marked outside: the camera keeps
// inside the limits it gives the region's bounds (world cells, the top row's
// top edge first), along an axis where they are wider than its view (it
// zooms a narrower region in to 64 cells across; 36 up a 16:9 window).
void MarkOutsideView(RegionMap& map, const sf::IntRect& bounds, int regionType) {
  constexpr int kViewWide = 64;
  constexpr int kViewHigh = 36;
  const sf::IntRect view = tq::RegionCameraLimits(bounds, regionType);
  MarkOutsideRect(map, view, &Cell::outside, view.height <= kViewHigh, view.width <= kViewWide);
}

// The cells the world's boundary walls fill: the physics stands a wall ten
// cells thick against each side of the bounds (world cells, the top row's
// top edge first), its inner faces on the bounds' left and right edges, the
// bottom row's bottom edge and the top row's bottom edge.
void MarkBeyondBounds(RegionMap& map, const sf::IntRect& bounds) {
  MarkOutsideRect(map, bounds, &Cell::beyond, false, false);
}

}  // namespace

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
  // Populating the world clears the blocks round each door (cover stays) and
  // widens the bounds over them.
  for (const tq::WorldObjectInfo& woi : generator.mObjects[3]) {
    if (!woi.isDoor) continue;
    const sf::IntRect rect = tq::PopulationClearance(woi);
    for (int x = rect.left; x < rect.left + rect.width; ++x) {
      for (int y = rect.top - rect.height + 1; y <= rect.top; ++y) {
        if (x < 0 || y < 0 || x >= map.width || y >= map.height) continue;
        Cell& cell = map.at(x, y);
        if (cell.block != 0 && !tq::GetBlockInfo(cell.block, true).isCover) cell.block = 0;
      }
    }
  }
  const sf::IntRect bounds = generator.populatedBounds();
  MarkOutsideView(map, bounds, static_cast<int>(generator.region().type));
  MarkBeyondBounds(map, bounds);
  for (const auto& layer : generator.mObjects) {
    for (const tq::WorldObjectInfo& woi : layer) {
      if (woi.kind != tq::WorldObjectType::WorldObject) continue;
      Goal goal;
      goal.name = tq::GetResourceName(woi.type);
      goal.x = woi.x;
      goal.y = woi.y;
      const tq::WOInfo* info = tq::FindWOInfo(woi.type);
      if (info != nullptr) {
        if (std::optional<ObjectBox> object = ObjectOfRecord(*info, woi)) map.objects.push_back(std::move(*object));
      }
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

RegionMap MapOfWorld() {
  RegionMap map;
  const tq::World* world = tq::gCore != nullptr ? tq::gCore->world : nullptr;
  if (world == nullptr) return map;
  // The region is the world's inner chunks, a frame of one chunk round
  // them: the generator's cell (0, 0) lands on world cell (kWorldFrame,
  // kWorldFrame).
  const int chunksWide = world->region != nullptr ? std::max(world->region->w, 1) : 1;
  const int chunksHigh = world->region != nullptr ? std::max(world->region->h, 1) : 1;
  map.width = chunksWide * tq::kChunkCells;
  map.height = chunksHigh * tq::kChunkCells;
  map.cells.resize(static_cast<std::size_t>(map.width) * map.height);
  const tq::FluidManager* fluids = tq::gCore->fluidManager;
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const auto wx = static_cast<std::uint32_t>(x + tq::kWorldFrame);
      const auto wy = static_cast<std::uint32_t>(y + tq::kWorldFrame);
      const tq::Block block = world->getBlock(wx, wy);
      bool swim = false;
      if (fluids != nullptr) {
        const tq::FluidCell& fluid = fluids->getCell(static_cast<int>(wx), static_cast<int>(wy));
        swim = fluid.amount > 0 && fluid.type != static_cast<std::uint8_t>(tq::Fluid::Lava);
      }
      map.at(x, y) = Cell{block.type, block.flipH, block.flipV, swim, false, world->getBackgroundBlock(wx, wy).type != 0};
    }
  }
  if (world->region != nullptr) MarkOutsideView(map, world->bounds, static_cast<int>(world->region->type));
  MarkBeyondBounds(map, world->bounds);
  if (tq::gCore->entitySystem == nullptr) return map;
  for (tq::WorldObject& object : tq::gCore->entitySystem->getComponentArray<tq::WorldObject>()) {
    tq::Entity& entity = object.getEntity();
    if (!entity.valid() || !object.inWorld) continue;
    const tq::WOInfo* info = object.info != nullptr ? object.info : tq::FindWOInfo(object.type);
    const std::string name = tq::GetResourceName(object.type);
    // A bridge's planks and posts are stood on.
    if (entity.name.view() == "a bridge") {
      const int x = static_cast<int>(object.x) - tq::kWorldFrame;
      const int y = static_cast<int>(object.y) - tq::kWorldFrame;
      if (map.inside(x, y)) map.at(x, y).floor = true;
      continue;
    }
    const tq::Interactive* interactive = entity.has<tq::Interactive>() ? &entity.get<tq::Interactive>() : nullptr;
    ObjectBox box;
    box.name = name;
    if (object.occupiesCell) {
      box.cell = sf::Vector2i(static_cast<int>(object.x) - tq::kWorldFrame, static_cast<int>(object.y) - tq::kWorldFrame);
    }
    box.interactive = interactive != nullptr;
    box.door = interactive != nullptr && (interactive->kind == static_cast<int>(tq::WOType::Door) ||
                                          interactive->kind == static_cast<int>(tq::WOType::HDoor));
    box.hatch = interactive != nullptr && interactive->kind == static_cast<int>(tq::WOType::HDoor);
    box.locked = interactive != nullptr && interactive->locked;
    // The boxes of the body's fixtures: a solid one the body meets, the hit
    // box the pointer finds.
    bool boxed = false;
    if (entity.has<tq::Physics>() && entity.get<tq::Physics>().body != nullptr) {
      const tq::Physics& physics = entity.get<tq::Physics>();
      for (b2Fixture* f = physics.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        const tq::FixtureKind kind = tq::FixtureKindOf(f);
        const bool solid = kind == tq::FixtureKind::BlockFull;
        if (!solid && !(kind == tq::FixtureKind::Hitbox && box.interactive)) continue;
        const b2AABB& aabb = f->GetAABB(0);
        const double left = aabb.lowerBound.x - tq::kWorldFrame;
        const double bottom = aabb.lowerBound.y - tq::kWorldFrame;
        const double right = aabb.upperBound.x - tq::kWorldFrame;
        const double top = aabb.upperBound.y - tq::kWorldFrame;
        if (solid) box.solid = !(box.door && interactive->open);
        if (!boxed || solid) {
          box.left = left;
          box.bottom = bottom;
          box.right = right;
          box.top = top;
          boxed = true;
        }
      }
    }
    if (boxed || box.cell) map.objects.push_back(box);
    // The goals: what a player comes to use.
    if (info == nullptr) continue;
    Goal goal;
    goal.name = name;
    goal.x = static_cast<int>(object.x) - tq::kWorldFrame;
    goal.y = static_cast<int>(object.y) - tq::kWorldFrame;
    // A region's door leads on; the doors that open and close in a room are
    // only in the way.
    if (interactive != nullptr && interactive->kind == static_cast<int>(tq::WOType::IDoor)) {
      goal.kind = GoalKind::Door;
      goal.door = interactive->doorIndex;
      goal.toRegion = interactive->toRegion;
      goal.toDoor = interactive->toRegionDoor;
      goal.locked = box.locked;
    } else if (info->isMoonstone) {
      goal.kind = GoalKind::Moonstone;
    } else if (info->type == tq::WOType::MoonMachine) {
      goal.kind = GoalKind::Machine;
    } else if (info->type == tq::WOType::Crafter) {
      goal.kind = GoalKind::Station;
    } else {
      continue;
    }
    map.goals.push_back(std::move(goal));
  }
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
    const int cell = UsedFrom(placing, map.height, goal);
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
