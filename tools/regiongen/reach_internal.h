#pragma once
// What the reach check's source files share and nobody else needs: the
// grid of what each cell is to the body and the flood over the cells the
// feet rest in, whose moves, search and routes each file takes a part of.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <queue>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "reach.h"
#include "route.h"

namespace velmora::reach {

// The humanoid body's height and half its width, in cells, as the AI's
// jump sweep takes them.
inline constexpr double kBodyHeight = 2.8;
inline constexpr double kBodyHalfWidth = 0.4;
// Of ways that place as few blocks, the route takes the one with the least
// effort: a move counts 1 (a jump 2 more and twice its span), a cell dug this
// many more.
inline constexpr int kDigEffort = 4;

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
  std::vector<std::uint8_t> hot;  // the fluid there is lava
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
  bool isHot(int x, int y) const { return inside(x, y) && hot[static_cast<std::size_t>(y) * width + x] != 0; }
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

// The cells of the map as the body meets them, digging what the tools break.
Grid MakeGrid(const RegionMap& map, const ToolSet& tools, const BlockLookup& blocks);

// The player's body as its sensors touch a web: from the foot sensor's
// bottom, 0.15 under the feet, to the head sensor's top, 3.6 over them (0.8
// over the 2.8 of the body); a web's sensor is the middle half of its cell.
inline constexpr double kSenseBelow = 0.15;
inline constexpr double kSenseAbove = 3.6;
inline constexpr double kWebHalf = 0.25;

inline constexpr double kOpenSky = std::numeric_limits<double>::infinity();

// The physics steps from the take-off until the feet come back down to
// `level` (from the take-off), out of webs, 0 when they never rise to it;
// the crossing taken as linear within its step. The air's control carries
// a body across only for as long.
double StepsUntilDown(int holdSteps, double boostEnds, double level);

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
inline constexpr std::uint8_t kHeadDug = 1;
inline constexpr std::uint8_t kStraightUp = 2;

inline bool EmptyKind(std::uint8_t kind) { return kind == kAir || kind == kWater || kind == kWeb; }
// Standing: on anything but air, or in a slope; inside a ladder is
// climbing, not standing on it.
inline bool Supported(const Grid& grid, int x, int y) {
  const std::uint8_t here = grid.kind(x, y);
  const std::uint8_t below = grid.kind(x, y - 1);
  return here == kSlope || (!EmptyKind(below) && !(below == kLadder && here == kLadder));
}

class Flooder {
 public:
  Flooder(const Grid& grid, const FloodOptions& options);
  const Flood& run(sf::Vector2i start);

  // The moves from the start to a reached cell, each with what is dug and
  // placed on the way; walks along one way merged.
  Route routeTo(int cell, sf::Vector2i start) const;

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
  static bool emptyKind(std::uint8_t kind) { return EmptyKind(kind); }
  bool supported(int x, int y) const { return Supported(mGrid, x, y); }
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
  // Lava in the cells of a body with its feet in the cell: it burns.
  bool inLava(int x, int y) const {
    for (int k = 0; k < mMove.bodyHeight; ++k) {
      if (mGrid.isHot(x, y + k)) return true;
    }
    return false;
  }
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
  // The shortest hold that rises at least so high (within the thousandth
  // the table of measured jumps differs by); 0 for none.
  static int HoldFor(const std::vector<double>& rises, double apex) {
    for (std::size_t hold = 1; hold < rises.size(); ++hold) {
      if (rises[hold] >= apex - 1e-3) return static_cast<int>(hold);
    }
    return 0;
  }

  // The flood (reach_search.cpp).
  void push(int x, int y, int cost, int effort, int from, std::uint16_t paid, bool onPlaced, const Move& move,
            bool placed = false, float underwater = 0.0f, float drowned = 0.0f);
  void enter(int x, int y, int cost, int from, const Move& move, bool placed = false, std::uint16_t dug = 0);
  double DiveDrowning(double underwater) const;
  bool passedThrough(int from, int cx, int cy) const;
  int digsInto(int x, int y, int from, const Move& move) const;
  // The moves from a cell (reach_moves.cpp).
  void fall(int x, int y, int cost, int from, MoveKind kind = MoveKind::Fall);
  bool lipInto(int x, int top, int side) const;
  bool besideObject(int x, int y) const;
  void expand(int x, int y, int cost);
  bool headClear(int x, int y);
  std::vector<double> risesFrom(int x, int y, bool countWebs = true) const;
  double boostEndsAt(int x, int y) const;
  bool websInColumn(int x, int y) const;
  void place(int x, int y, int cost, int from);
  bool placesUnder(int x, int y, int tx, int ty) const;
  void jump(int x, int y, int cost, int from);
  bool steersOnto(int x, int y, int k, int d) const;
  int arcClear(int x, int y, int dx, int dy, const std::vector<double>& rises) const;
  bool longEnough(int x, int y, int n, int dy, int hold) const;
  bool arcClear(int x, int y, int dx, int dy, double apex, std::vector<sf::Vector2i>* swept) const;
  // What a route digs (reach_routes.cpp).
  bool diggable(int x, int y, const RouteStep& step, bool headDug) const;
  std::vector<sf::Vector2i> sweptCells(const RouteStep& step, std::uint8_t flags, double apex) const;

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

}  // namespace velmora::reach
