// Ladders and water: climbing, swimming up and down, sinking, holding a
// row afloat, and drops through platforms.

#include "driver.h"

#include "tq/physics/physicscomponent.h"
#include "tq/system/input/inputaction.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace velmora::autoplay::detail {

namespace {

// Frames a body must stay still to count as come to rest.
constexpr int kRestFrames = 3;

// The longest a body off its route in water swims back to the cell.
constexpr double kSwimBackSeconds = 4.0;

// Seconds ahead a swimmer's feet are foreseen when it holds a row.
constexpr double kSwimLookAhead = 0.15;

}  // namespace

// A body a ladder still holds where the route walks on the ground (it
// grabbed one on the way) is let down onto it: the game mines only from
// the ground, and down at the ground takes the body off the ladder.
void Driver::offLadder() {
  const double until = mClock + kCentreSeconds;
  while (physics().climbing && !ladderUnderFeet() && mClock < until) {
    setKey(tq::IA_PLAYER_MOVE_DOWN, true);
    tick();
  }
  setKey(tq::IA_PLAYER_MOVE_DOWN, false);
}

// Come down into water over a landing on its floor: the water holds the
// body up, so it swims down to it as a player dives.
void Driver::diveTo(sf::Vector2i to) {
  if (physics().submerged && feetCell().y > to.y && std::abs(feetCell().x - to.x) <= 1) {
    climbOrSwim(to, tq::IA_PLAYER_MOVE_DOWN);
  }
}

void Driver::climbOrSwim(sf::Vector2i to, int action) {
  const bool up = action != tq::IA_PLAYER_MOVE_DOWN;
  double best = position().y;
  double since = mClock;
  bool hopped = false;
  // Up through water the body swims with up held: jump, pressed on a
  // platform in the water, is a jump off it (the water's push on top),
  // which carried the body two rows past the row, up through a platform
  // over it, and stood it on that. Jump only where the water does not hold
  // the body.
  const bool swimUp = action == tq::IA_JUMP;
  setKey(swimUp ? tq::IA_PLAYER_MOVE_UP : action, true);
  while (up ? feetCell().y < to.y : feetCell().y > to.y) {
    if (swimUp) setKey(tq::IA_JUMP, !physics().submerged);
    if (to.x != feetCell().x) {
      steerToward(to.x + 0.5);
    } else if (!up) {
      // A lip beside the column holds a body sinking past it: nudged clear.
      steerKeys(tapToward(to.x + lipClearMiddle(to, feetCell().y)));
    } else {
      steerKeys(0);
    }
    tick();
    const double y = position().y;
    if (up ? y > best + 0.05 : y < best - 0.05) {
      best = y;
      since = mClock;
    }
    // Standing under a ladder that up alone does not take: a player jumps
    // for it, up held. Once a climb.
    if (up && !hopped && action == tq::IA_PLAYER_MOVE_UP && grounded() && !physics().climbing &&
        mClock - since > kSnagPatience) {
      hopped = true;
      since = mClock;
      tapJump();
      continue;
    }
    if (mClock - since > kWalkPatience) {
      releaseAll();
      throw Stop{Failure::Stuck, feetCell(), std::string(up ? "rose" : "sank") + " no further"};
    }
  }
  // Up a column of water the next row's swim is this one's, up held on.
  if (swimUp && physics().submerged && swimsOn(to, true) && inColumn(to.x)) {
    mWet = true;
    return;
  }
  releaseAll();
  if (to.x != feetCell().x || !inColumn(to.x)) walkTo(to.x);
  mWet = false;
  const double until = mClock + 0.2;
  while (mClock < until) {
    tick();
    mWet = mWet || physics().submerged;
  }
}

// Down held and jump tapped on a platform: through it, down to the row. A
// press the platform held through is pressed again, as a player would,
// three times in all.
void Driver::drop(sf::Vector2i to) {
  centreOn(to.x, lipClearMiddle(to, feetCell().y));
  const int row = feetCell().y;
  setKey(tq::IA_PLAYER_MOVE_DOWN, true);
  for (int press = 0; press < 3 && feetCell().y >= row && grounded(); ++press) {
    tick();
    setKey(tq::IA_JUMP, true);
    tick();
    tick();
    setKey(tq::IA_JUMP, false);
    for (int i = 0; i < 18 && feetCell().y >= row && grounded(); ++i) tick();
  }
  if (feetCell().y >= row && grounded()) {
    releaseAll();
    throw Stop{Failure::Stuck, feetCell(), "the platform held the body"};
  }
  // Down to the row; a body come to rest above it is a landing missed
  // (arrive says where), and the line names what holds it. Through into
  // open water the body sinks: it stops at the row, as a swimmer does.
  int resting = 0;
  while ((feetCell().y > to.y || !grounded()) && resting < kRestFrames * 10) {
    if (feetCell().y <= to.y && afloat() && openUnder(to)) break;
    tick();
    resting = grounded() && still() ? resting + 1 : 0;
  }
  releaseAll();
  if (afloat() && openUnder(to)) {
    holdRow(to);
  } else {
    settle(1.0);
  }
  if (feetCell().y > to.y) {
    const tq::Block under = blockAt({feetCell().x, feetCell().y - 1});
    mHeldBy = under.type != 0 ? tq::GetBlockInfo(under.type, true).name : "nothing under the feet";
  }
}

bool Driver::afloat() const { return physics().submerged && !grounded() && !physics().climbing; }

// On the ground to mine: a body afloat over a floor right under its feet
// is let down onto it (at most a second); afloat higher, it is not.
bool Driver::landsToDig() {
  if (!afloat()) return true;
  const sf::Vector2i feet = feetCell();
  if (!solidAt({feet.x, feet.y - 1}) && !solidAt(feet)) return false;
  releaseAll();
  const double until = mClock + 1.0;
  while (mClock < until && afloat()) {
    steerKeys(tapToward(feet.x + 0.5));
    tick();
  }
  steerKeys(0);
  return grounded();
}

// Nothing under the cell to stand on (a swimmer sinks on past it).
bool Driver::openUnder(sf::Vector2i cell) {
  const tq::Block block = blockAt({cell.x, cell.y - 1});
  return block.type == 0 || tq::GetBlockInfo(block.type, true).collision == tq::COLLISION_TYPE_NONE;
}

// Whether the route's next step swims on the same way up or down the same
// column: the body swims on through the row instead of stopping in it.
bool Driver::swimsOn(sf::Vector2i to, bool up) const {
  const std::size_t next = static_cast<std::size_t>(mStep) + 1;
  if (mStep < 0 || next >= mRoute.steps.size()) return false;
  const RouteStep& step = mRoute.steps[next];
  return step.kind == MoveKind::Swim && toWorld(step.from) == to && step.to.x == step.from.x &&
         (step.to.y > step.from.y) == up && step.dug.empty() && step.placed.empty();
}

// Down through open water to the row: the body sinks of itself (the
// water's lift is less than its weight), so jump is let go, and swum
// against once the row is reached unless the way goes on down.
void Driver::sinkTo(sf::Vector2i to) {
  releaseAll();
  double best = position().y;
  double since = mClock;
  while (feetCell().y > to.y) {
    if (to.x != feetCell().x) {
      steerToward(to.x + 0.5);
    } else {
      steerKeys(tapToward(to.x + lipClearMiddle(to, feetCell().y)));
    }
    tick();
    if (position().y < best - 0.05) {
      best = position().y;
      since = mClock;
    }
    if (mClock - since > kWalkPatience) {
      releaseAll();
      throw Stop{Failure::Stuck, feetCell(), "sank no further"};
    }
  }
  releaseAll();
  mWet = true;
  if (!swimsOn(to, false)) holdRow(to);
}

// The feet held in the row (and steered to the column) while the body
// swims: jump held while the sinking would carry them under it, until the
// body is about at rest there; at most a second.
void Driver::holdRow(sf::Vector2i to) {
  const double until = mClock + 1.0;
  while (mClock < until && afloat()) {
    const bool low = sinksBelow(to.y);
    if (feetCell() == to && !low && std::fabs(vy()) < 1.0) break;
    setKey(tq::IA_JUMP, low);
    setKey(tq::IA_PLAYER_MOVE_DOWN, platformIn(to.y) && risesAbove(to.y));
    steerToward(to.x + 0.5);
    tick();
  }
  releaseAll();
  mWet = true;
}

// Swum toward the cell while the body is in water: down held while above
// its row, jump while below, steered to its column; at most a few seconds.
void Driver::swimTo(sf::Vector2i to) {
  const double until = mClock + kSwimBackSeconds;
  while (mClock < until && physics().submerged && feetCell() != to) {
    setKey(tq::IA_PLAYER_MOVE_DOWN, risesAbove(to.y));
    setKey(tq::IA_JUMP, sinksBelow(to.y));
    steerToward(to.x + 0.5);
    tick();
  }
  releaseAll();
  settle(0.5);
}

// A swimmer holds a row as a player does: swims up, or down, before the
// way the body moves carries its feet out of the row, not once they are.
double Driver::feetAhead() const { return position().y + vy() * kSwimLookAhead; }

// The row a walk keeps the body up to. In water it is the row of the
// route's next stop, the last of its column: a way under a low ceiling
// is swum along under it, not up at the end's row against the ceiling.
// The stop is the nearest the way goes: a body carried past the end and
// heading back keeps to the end's row, not the row of the walk's first
// stop behind it. A slope's cell is swum into from above: its top row is
// held until the body is over its column, as afloat the feet do not ride
// up its high side, a wall a row high.
std::optional<int> Driver::rowWalked(int way) const {
  if (!mSwimRow || mSwimStops.empty() || !physics().submerged) return mSwimRow;
  const int column = feetCell().x;
  std::size_t k = mSwimStops.size();
  int nearest = 0;
  for (std::size_t i = 0; i < mSwimStops.size(); ++i) {
    const int ahead = (mSwimStops[i].x - column) * way;
    if (ahead < 0 || (k < mSwimStops.size() && ahead >= nearest)) continue;
    k = i;
    nearest = ahead;
  }
  if (k == mSwimStops.size()) return mSwimRow;
  while (k + 1 < mSwimStops.size() && mSwimStops[k + 1].x == mSwimStops[k].x) ++k;
  const sf::Vector2i stop = mSwimStops[k];
  return slopeAt(stop) && stop.x != column ? stop.y + 1 : stop.y;
}

// A slope in the feet's column a row under the row, the feet in its cell
// or in the row's over it.
bool Driver::onSlopeUnderRow(int row) const {
  const sf::Vector2i feet = feetCell();
  return (feet.y == row - 1 || feet.y == row) && slopeAt({feet.x, row - 1});
}

// In a platform's own cell the feet keep under its box (the cell's top
// 0.4): risen into it slowly the platform lifts the body onto its top, and
// a stroke while the feet brush it is a jump off the ground.
bool Driver::sinksBelow(int row) const { return feetAhead() < row + (platformIn(row) ? 0.0 : 0.15); }

bool Driver::risesAbove(int row) const { return feetAhead() > row + (platformIn(row) ? 0.3 : 0.85); }

bool Driver::platformIn(int row) const {
  const tq::Block block = blockAt({feetCell().x, row});
  if (block.type == 0) return false;
  const int collision = tq::GetBlockInfo(block.type, true).collision;
  return collision == tq::COLLISION_TYPE_PLATFORM || collision == tq::COLLISION_TYPE_STACKABLE;
}

}  // namespace velmora::autoplay::detail
