// A step of the route: its cells dug and placed, its move made, and where
// the move ended against its target.

#include "driver.h"

#include <algorithm>
#include <ostream>

#include "tq/physics/physicscomponent.h"
#include "tq/system/input/inputaction.h"

namespace velmora::autoplay::detail {

namespace {

// Hops a fall makes into its column from beside it.
constexpr int kHops = 2;

}  // namespace

void Driver::playStep(const RouteStep& step) {
  startStepClock();
  mWet = false;
  mHeldBy.clear();
  if (mOptions.trace != nullptr) *mOptions.trace << "step " << mStep << " begins: " << StepText(step) << "\n";
  mStepLimit = mOptions.stepSeconds + mOptions.digSeconds * static_cast<double>(step.dug.size()) +
               mOptions.placeSeconds * static_cast<double>(step.placed.size());
  const sf::Vector2i from = toWorld(step.from);
  const sf::Vector2i to = toWorld(step.to);
  const bool walks = step.kind == MoveKind::Walk || step.kind == MoveKind::Fall;
  mTravel = to.x > from.x ? 1 : to.x < from.x ? -1 : 0;
  if (!walks) align(from, mStep == 0);
  // A long walk digs on the way, each cell once it is within reach; any
  // other move digs its cells before it starts.
  const bool digsAlong = step.kind == MoveKind::Walk && !step.via.empty() &&
                         (!step.dug.empty() || std::ranges::any_of(LadderRows(step, mOptions.worldOffset),
                                                                   [](bool row) { return row; }));
  if (!digsAlong) {
    for (const sf::Vector2i& cell : step.dug) dig(toWorld(cell));
  }
  if (step.kind != MoveKind::Pillar) {
    for (const sf::Vector2i& cell : step.placed) place(toWorld(cell));
  }
  if (!walks) align(from, mStep == 0);
  // The game refuses a jump while a block touches the head sensor, which
  // reaches over the next column from near the column's side: the body
  // takes off from the column's middle, where the check has it.
  const bool rises = step.kind == MoveKind::Jump || step.kind == MoveKind::Pillar;
  if (rises && grounded() && feetCell() == from && physics().headContacts > 0) centreOn(from.x, 0.5);
  // Straight down a column a lip reaches into, from where it is clear.
  if (step.kind == MoveKind::Fall && to.x == from.x && feetCell().x == to.x) {
    const double at = lipClearMiddle(to, feetCell().y);
    if (at != 0.5) centreOn(to.x, at);
  }
  mHighest = position().y;
  switch (step.kind) {
    case MoveKind::Walk:
    case MoveKind::Fall:
      // In water (a step up out of it onto a bank among them) the body
      // swims as it goes.
      if (digsAlong) {
        walkDigging(step);
      } else {
        mSwimRow = to.y;
        for (const sf::Vector2i& cell : step.via) mSwimStops.push_back(toWorld(cell));
        if (!mSwimStops.empty()) mSwimStops.push_back(to);
        walkTo(to.x);
        mSwimRow.reset();
        mSwimStops.clear();
      }
      if (feetCell().y > to.y) stepOff(to, to.x > from.x ? 1 : to.x < from.x ? -1 : 0);
      // Carried onto the far side of a pit (the walk's pull onto the
      // ground ahead takes a body over a gap it would drop into): hopped
      // over it and braked in the air above it.
      for (int hop = 0; hop < kHops && grounded() && feetCell().y > to.y && std::abs(feetCell().x - to.x) <= 2;
           ++hop) {
        hopInto(to);
      }
      break;
    case MoveKind::Jump:
      jump(step, from, to, nullptr);
      break;
    case MoveKind::Pillar: {
      const sf::Vector2i under = step.placed.empty() ? from : toWorld(step.placed.front());
      selectBlock();
      jump(step, from, to, &under);
      break;
    }
    case MoveKind::Climb:
      climbOrSwim(to, to.y > from.y ? tq::IA_PLAYER_MOVE_UP : tq::IA_PLAYER_MOVE_DOWN);
      break;
    case MoveKind::Swim:
      if (to.y < from.y && afloat()) {
        sinkTo(to);
      } else {
        climbOrSwim(to, to.y > from.y ? tq::IA_JUMP : tq::IA_PLAYER_MOVE_DOWN);
      }
      break;
    case MoveKind::Drop:
      drop(to);
      break;
  }
  arrive(step, to);
}

// Where the move ended against its target (see the header's rule).
void Driver::arrive(const RouteStep& step, sf::Vector2i to) {
  // Water let in on the way (a dug floor under a lake floods the tunnel)
  // floats the body off the route: it swims back to the cell.
  if (physics().submerged && feetCell() != to) swimTo(to);
  const sf::Vector2i feet = feetCell();
  if (feet.y == to.y && std::abs(feet.x - to.x) <= 1) return;
  // The water bobs a floating body a row up and down.
  const bool wades = step.kind == MoveKind::Walk || step.kind == MoveKind::Fall || step.kind == MoveKind::Swim;
  if (wades && mWet && std::abs(feet.y - to.y) <= 1 && std::abs(feet.x - to.x) <= 1) return;
  // Along a slope the feet's cell steps a row with each column.
  const bool slope = slopeAt(feet) || slopeAt(to) || slopeAt({feet.x, feet.y - 1}) || slopeAt({to.x, to.y - 1});
  if (slope && std::abs(feet.y - to.y) <= 1 && std::abs(feet.x - to.x) <= 1) return;
  const bool rising = step.kind == MoveKind::Jump || step.kind == MoveKind::Pillar;
  const double highestRow = std::floor(mHighest + 0.02);
  if (rising && to.y > toWorld(step.from).y && highestRow < to.y) {
    throw Stop{Failure::JumpTooLow, feet,
               "the feet rose to row " + std::to_string(static_cast<int>(highestRow) - mOptions.worldOffset.y) +
                   ", the landing is row " + std::to_string(step.to.y)};
  }
  throw Stop{Failure::LandingMissed, feet,
             "ended at " + CellText(toMap(feet)) + ", not " + CellText(step.to) +
                 (mHeldBy.empty() ? std::string() : ", held by " + mHeldBy)};
}

}  // namespace velmora::autoplay::detail
