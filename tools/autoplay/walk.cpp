// Walking: along a row to a column, past doors and snags, off an edge, a
// walk that digs as it goes, onto a move's start and onto a column's middle.

#include "driver.h"

#include <algorithm>

#include "tq/component/interactive.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"

namespace velmora::autoplay::detail {

namespace {

// A walk lets go of its key when the body, coasting, would come to rest
// this close to the column's centre: the release's glide and the braking
// carry it about this many seconds' worth of its speed.
constexpr double kCoastSeconds = 0.1;

// A walk this near its column's middle (cells) over a slope goes on in taps.
constexpr double kCreepCells = 1.5;

// The longest a step off an edge taps on before it lands, seconds.
constexpr double kStepOffSeconds = 2.0;

// The body's centre counts as in the column within this of its middle.
constexpr double kColumnTolerance = 0.3;

// A body knocked along its row off a move's start (a blow while it digs)
// is walked back from at most this many columns.
constexpr int kKnockColumns = 3;

// Seconds of the step back a snagged walk takes before it goes on.
constexpr double kSnagBackSeconds = 0.2;

// A walk that stalls this long looks for a closed door in its way, within
// this many cells, and gives the door these frames to swing open.
constexpr double kDoorPatience = 0.4;
constexpr double kDoorReach = 2.5;
constexpr int kDoorFrames = 20;

}  // namespace

// One frame's keys toward the world column x's centre: held while the
// body, let go now, would stop short of it; a wall beside the body at its
// height is not pushed into while it is in the air.
void Driver::steerToward(double x, bool careful) {
  const Vec p = position();
  const double e = x - p.x;
  const double coast = vx() * kCoastSeconds;
  int direction = 0;
  if (e > kColumnTolerance * 0.5 && e - coast > kColumnTolerance * 0.5) direction = 1;
  if (e < -kColumnTolerance * 0.5 && e - coast < -kColumnTolerance * 0.5) direction = -1;
  // (A body on a ladder is not falling: it may press against the wall.)
  if (direction != 0 && !grounded() && !physics().climbing && wallAhead(direction)) direction = 0;
  if (direction != 0 && careful && creepsOnSlope(e)) direction = 0;
  steerKeys(direction);
}

// The last stretch of a walk over a slope is gone in taps: the ground's
// brake takes off speed across only, so a body run up a slope's top leaves
// the ground there and flies past a lower cell beyond it, and each press
// down a slope kicks the body along it.
bool Driver::creepsOnSlope(double e) const {
  const sf::Vector2i feet = feetCell();
  const bool onSlope = slopeAt(feet) || slopeAt({feet.x, feet.y - 1});
  return grounded() && onSlope && std::fabs(e) < kCreepCells && std::fabs(vx()) > kTapSpeed;
}

// A solid block beside the body at its height; a slope the body lands in
// (`landing`) is not in the way: the feet ride onto it.
bool Driver::wallAhead(int direction, double reach, std::optional<sf::Vector2i> landing) const {
  const Vec p = position();
  const int column = Floor(p.x + direction * (kHalfWidth + reach));
  const int feet = Floor(p.y + 0.05);
  for (int row = feet; row < feet + kBodyRows; ++row) {
    const sf::Vector2i cell{column, row};
    if (landing && cell == *landing && slopeAt(cell)) continue;
    if (solidAt(cell)) return true;
  }
  return false;
}

bool Driver::inColumn(int column) const { return std::fabs(position().x - (column + 0.5)) <= kColumnTolerance; }

// Walks until the body's centre stands in the world column (and has come
// to rest there). Off an edge on the way, the fall is steered only on the
// way it goes (see land()), and a body landed within a column of the
// column ends the walk there.
// `through`: a stop on the way, not the walk's end: reached once the body
// crosses the column's middle, with no braking there.
void Driver::walkTo(int column, bool through) {
  const int heading = column + 0.5 > position().x ? 1 : -1;
  double best = std::fabs(position().x - (column + 0.5));
  double since = mClock;
  int resting = 0;
  int airborne = 0;
  bool fell = false;
  bool hopped = false;
  bool backed = false;
  bool leapt = false;
  double highest = position().y;
  while (resting < 3) {
    const int way = column + 0.5 > position().x ? 1 : -1;
    const std::optional<int> row = rowWalked(way);
    // In water the body is kept up to the row walked along: jump, which
    // swims up, held while the feet are under it. The feet on the face of
    // a slope a row under the row, or coming down onto it, are on the row:
    // the check has the face as the row over it. Standing on a platform in
    // the row (leaves in a flooded canopy) it is there: a jump off it rises
    // on up through the platforms over it.
    const bool onSlopeUnder = row && onSlopeUnderRow(*row);
    if (row) {
      const bool onPlatformInRow = grounded() && feetCell().y >= *row && platformUnderFeet();
      setKey(tq::IA_JUMP, physics().submerged && sinksBelow(*row) && !onSlopeUnder && !onPlatformInRow);
    }
    // A walk up past a ladder climbs it, up held while the feet are under
    // the row.
    // Over the row, a body still held by a ladder it has left behind is
    // let down onto the ground (down at the ground takes it off); on the
    // row it is left be, or up and down would take turns.
    if (row) {
      const bool under = feetCell().y < *row;
      const bool climbing = physics().climbing;
      // On a ladder against a wall the way on, a player climbs over it.
      const bool walled = climbing && !inColumn(column) && wallAhead(way);
      // A ladder beside the body the way on, where the row is higher than
      // the body steps: up takes it where the body touches it.
      const bool ladderAhead = under && !climbing && grounded() && ladderBesideBody(way);
      setKey(tq::IA_PLAYER_MOVE_UP,
             (under && (ladderAtBody() || climbing || ladderOverHead())) || walled || ladderAhead);
      setKey(tq::IA_PLAYER_MOVE_DOWN, (feetCell().y > *row && climbing && !ladderUnderFeet()) ||
                                          (physics().submerged && platformIn(*row) && risesAbove(*row)));
    }
    // Climbing to the row, the body keeps to its ladder until it is there:
    // sideways it would leave the ladder under a cell whose ladder is not
    // yet within its reach and fall. Held by a ceiling, it goes on across.
    const bool keepsToLadder = row && physics().climbing && feetCell().y < *row && vy() >= 0.0 &&
                               !inColumn(column) && !ladderBesideBody(way);
    if (keepsToLadder) {
      steerKeys(0);
    } else if (through) {
      steerKeys(heading);
    } else if (airborne >= 3) {
      steerInAir(column, mTravel);
    } else {
      steerToward(column + 0.5, true);
    }
    tick();
    airborne = held() ? 0 : airborne + 1;
    if (airborne >= 3) fell = true;
    const double e = std::fabs(position().x - (column + 0.5));
    if (e < best - 0.05) {
      best = e;
      since = mClock;
    }
    const bool rests = airborne == 0 && (grounded() ? std::fabs(vy()) < kRestSpeed : true);
    // A ladder or the water lifts the body to the row walked along: not
    // there while it is under the row and rising.
    const bool lifted = physics().climbing || physics().submerged;
    const bool under = row && lifted && feetCell().y < *row && !onSlopeUnder;
    if (under && position().y > highest + 0.05) {
      highest = position().y;
      since = mClock;
    }
    // In the column, or in its cell at rest, or landed beside it.
    const bool there = !under && (inColumn(column) || (still() && feetCell().x == column) ||
                                  (fell && std::abs(feetCell().x - column) <= 1));
    if (through && !under && (position().x - (column + 0.5)) * heading >= 0.0) break;
    resting = there && rests && std::fabs(vx()) < 0.5 ? resting + 1 : 0;
    // A closed door in the way is opened as a player opens it: the
    // pointer on it and the right button.
    if (!there && mClock - since > kDoorPatience && openDoorAhead(column + 0.5 > position().x ? 1 : -1)) {
      since = mClock;
      best = std::fabs(position().x - (column + 0.5));
      continue;
    }
    // Snagged on the ground (a block's corner can hold the body where the
    // way is open): a player hops on, once a walk.
    if (!there && !hopped && grounded() && mClock - since > kSnagPatience) {
      hopped = true;
      since = mClock;
      tapJump();
      continue;
    }
    // Still held (a ceiling can refuse the hop): a step back the other way
    // and on again, once too.
    if (!there && hopped && !backed && grounded() && mClock - since > kSnagPatience) {
      backed = true;
      since = mClock;
      const int back = column + 0.5 > position().x ? -1 : 1;
      for (const double until = mClock + kSnagBackSeconds; mClock < until;) {
        steerKeys(back);
        tick();
      }
      continue;
    }
    // Still held, down in a slot between two things whose tops the way
    // goes over (a chest and crates side by side, the gap between them
    // wider than the body): a held jump up out of it and on, once. A wall
    // of blocks in the way is the route's to dig, not to jump.
    const int onward = column + 0.5 > position().x ? 1 : -1;
    if (!there && backed && !leapt && grounded() && mClock - since > kSnagPatience && !wallAhead(onward)) {
      leapt = true;
      since = mClock;
      setKey(tq::IA_JUMP, true);
      for (const double until = mClock + mOptions.heldJumpSeconds; mClock < until;) {
        steerKeys(onward);
        tick();
      }
      setKey(tq::IA_JUMP, false);
      continue;
    }
    if (!there && mClock - since > kWalkPatience) {
      steerKeys(0);
      throw Stop{Failure::Stuck, feetCell(),
                 "no nearer to column " + std::to_string(toMap({column, 0}).x) + " for " + Seconds(kWalkPatience) +
                     " s"};
    }
  }
  steerKeys(0);
  if (mSwimRow) {
    setKey(tq::IA_JUMP, false);
    setKey(tq::IA_PLAYER_MOVE_UP, false);
    setKey(tq::IA_PLAYER_MOVE_DOWN, false);
  }
  mWet = physics().submerged;
}

// The nearest closed door beside the body on the side, at the body's
// height, clicked open; false when there is none to open.
bool Driver::openDoorAhead(int side) {
  const Vec p = position();
  tq::EntitySystem& entities = *tq::gCore->entitySystem;
  tq::EntityID door = tq::InvalidID;
  Vec at;
  double nearest = kDoorReach;
  for (tq::Interactive& interactive : entities.getComponentArray<tq::Interactive>()) {
    if (interactive.id == tq::InvalidComponentID || interactive.open || interactive.locked) continue;
    if (interactive.kind != static_cast<int>(tq::WOType::Door)) continue;
    if (!entities.has(interactive.entityId)) continue;
    const Vec q = entities.getEntity(interactive.entityId).position;
    const double ahead = (q.x - p.x) * side;
    if (ahead < -0.5 || ahead > nearest || q.y > p.y + 2.0 || q.y < p.y - 3.0) continue;
    nearest = ahead;
    door = interactive.entityId;
    at = q;
  }
  if (door == tq::InvalidID || mOpened.count(door) != 0) return false;
  mOpened.insert(door);
  steerKeys(0);
  pointAt({static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y + 1.0))});
  tick();
  pressButton(sf::Mouse::Right);
  tick();
  releaseButton();
  for (int i = 0; i < kDoorFrames; ++i) tick();
  pointNowhere();
  return true;
}

// A body whose centre is over the column while it still stands on the
// edge it came from: on toward the far side of the column until it drops,
// then landed.
void Driver::stepOff(sf::Vector2i to, int side) {
  const int row = feetCell().y;
  const double start = mClock;
  // On until the feet leave the row, in taps, so that the body goes over
  // the edge slowly enough to drop into a pit no wider than itself: a
  // body on the very corner of the edge may rest there with its feet
  // sensors clear of it.
  while (feetCell().y >= row && grounded() && mClock - start < kStepOffSeconds) {
    steerKeys(std::fabs(vx()) < kTapSpeed ? side : 0);
    tick();
  }
  land(to, side);
}

// A walk merged from many, digging as it goes: the cells in reach dug
// (in the route's order), then on to the next column the route stands
// in, until nothing is left to dig; then on to the end. A cell left at
// the end is dug from there or refused.
void Driver::walkDigging(const RouteStep& step) {
  std::vector<sf::Vector2i> pending;
  for (const sf::Vector2i& cell : step.dug) pending.push_back(toWorld(cell));
  // With the head under water, only what the way to the next stop needs:
  // the rest is dug from the stops after it, where the head may be out
  // (the breath lasts the route only so).
  std::optional<int> nextColumn;
  const auto digInReach = [&] {
    // The game mines only from the ground: not while a ladder holds the
    // body (the way digs from the cells after it), nor afloat over water
    // (the check digs from a stop on a floor): a block swum within reach
    // is dug once the body is let down onto the floor under it.
    if (physics().climbing) return;
    const int feetX = feetCell().x;
    const auto needed = [&](sf::Vector2i cell) {
      if (!nextColumn || !headUnder()) return true;
      return std::min(feetX, *nextColumn) <= cell.x && cell.x <= std::max(feetX, *nextColumn);
    };
    bool grounding = false;
    for (auto it = pending.begin(); it != pending.end();) {
      if (blockAt(*it).type == 0) {
        it = pending.erase(it);
      } else if (inReach(*it) && needed(*it) && (grounding || (grounding = landsToDig()))) {
        dig(*it);
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
  };
  std::vector<sf::Vector2i> stops;
  for (const sf::Vector2i& cell : step.via) stops.push_back(toWorld(cell));
  stops.push_back(toWorld(step.to));
  // Where the way climbs a ladder a row, the walk goes cell by cell, each
  // row climbed before the next column: a walk straight to its end leaves
  // the ladder sideways.
  const std::vector<bool> climbed = LadderRows(step, mOptions.worldOffset);
  nextColumn = stops.front().x;
  digInReach();
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const std::size_t first = i;
    if (pending.empty()) {
      while (i + 1 < stops.size() && !climbed[i]) ++i;
    }
    const sf::Vector2i at = stops[i];
    mSwimRow = at.y;
    mSwimStops.assign(stops.begin() + static_cast<std::ptrdiff_t>(first),
                      stops.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    // Afloat, the body digs nothing (the game mines only from the
    // ground): it swims on past a stop on the way instead of stopping at
    // each, as a player swims through.
    const bool onward = i + 1 < stops.size() && !climbed[i] &&
                        (stops[i + 1].x - at.x) * (at.x - feetCell().x) > 0;
    walkTo(at.x, afloat() && onward);
    mSwimRow.reset();
    mSwimStops.clear();
    nextColumn = i + 1 < stops.size() ? std::optional<int>(stops[i + 1].x) : std::nullopt;
    digInReach();
  }
  for (const sf::Vector2i& cell : pending) dig(cell);
  if (!pending.empty()) {
    mSwimRow = stops.back().y;
    walkTo(stops.back().x);
    mSwimRow.reset();
  }
}

// Onto the start column when the body stands on its row a column off, a
// few columns off over standing ground (a blow knocks it along), or on a
// slope a cell off diagonally (or, before the first step, anywhere on the
// row: the game's arrival may put the player a few columns from the cell
// the check arrives in).
void Driver::align(sf::Vector2i from, bool anywhere) {
  const sf::Vector2i feet = feetCell();
  // In the start cell is near enough: walking to its middle from its edge
  // may set off the step-up onto what stands beside it.
  if (feet == from) return;
  if (!grounded()) return;
  const bool slope = slopeAt(feet) || slopeAt(from) || slopeAt({feet.x, feet.y - 1}) || slopeAt({from.x, from.y - 1});
  const int off = std::abs(feet.x - from.x);
  const bool row = feet.y == from.y && (anywhere || off <= 1 || (off <= kKnockColumns && standingWayTo(from)));
  const bool diagonal = slope && std::abs(feet.y - from.y) <= 1 && off <= 1;
  if (!row && !diagonal) return;
  walkTo(from.x);
}

// Whether the body walks along its row to the cell over ground it stands
// on: in each column on the way a floor (or a slope) under the feet and
// nothing solid at the body's height.
bool Driver::standingWayTo(sf::Vector2i cell) const {
  const sf::Vector2i feet = feetCell();
  const int way = cell.x > feet.x ? 1 : -1;
  for (int x = feet.x + way; x != cell.x + way; x += way) {
    const sf::Vector2i at(x, feet.y);
    if (!solidAt({x, at.y - 1}) && !slopeAt(at) && !slopeAt({x, at.y - 1})) return false;
    if (solidAt(at) && !slopeAt(at)) return false;
    for (int row = 1; row < kBodyRows; ++row) {
      if (solidAt({x, at.y + row})) return false;
    }
  }
  return true;
}

// The body nudged, in taps, to the middle of the column: a drop into a
// hole the body's width goes down it only from there, not from its edge.
// A tap's key toward world x, held only while the body is slow and off
// centre by more than kCentred: the way a body is nudged onto a point.
int Driver::tapToward(double x) const {
  const double e = x - position().x;
  return std::fabs(vx()) < kTapSpeed && std::fabs(e) >= kCentred ? (e > 0 ? 1 : -1) : 0;
}

void Driver::centreOn(int column, double at) {
  const double until = mClock + kCentreSeconds;
  while (mClock < until && grounded()) {
    if (std::fabs(column + at - position().x) < kCentred && std::fabs(vx()) < kTapSpeed) break;
    steerKeys(tapToward(column + at));
    tick();
  }
  steerKeys(0);
  settle(0.3);
}

}  // namespace velmora::autoplay::detail
