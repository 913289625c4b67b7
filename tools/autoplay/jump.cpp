// Jumps and falls through the air: the take-off, the check's arc, the air's
// steering, and where a body comes down (lips, object tops, steps beside).

#include "driver.h"

#include <algorithm>
#include <utility>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "tq/component/humanoid.h"
#include "tq/component/worldobject.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace velmora::autoplay::detail {

namespace {

// How far past the body's side a jump looks for a face in its way before it
// steers across (cells).
constexpr double kJumpLookAhead = 0.35;

// A jump lets go of its key once the feet, coasting up, would rise this far
// over the landing's row above its column; the world's pull in cells a
// second a second.
constexpr double kOverLanding = 0.5;
constexpr double kGravity = 100.0;

// Jumps of at most this many columns take off with no key across (the air's
// control carries the body five columns in a full jump).
constexpr int kStraightTakeOffSpan = 4;

// Jumps of at most this many columns follow the check's arc, this far
// (cells) ahead of it at most, and so do those that take off with a run-up
// (see kStraightTakeOffSpan): its speed carries the body ahead of the arc,
// into what the arc rises or falls past (an overhang over the landing).
// Between, the air's control from a straight take-off lags the arc: held
// to it, the body comes down short.
constexpr int kTrackedSpan = 2;

constexpr double kArcSlack = 0.15;

// How far from a column's middle a fall past lips on one side comes down.
constexpr double kLipShift = 0.1;

// How far over a step's top the feet may still be to count as down beside
// it (cells).
constexpr double kStepClearance = 0.25;

// How many physics steps ahead the air's steering looks.
constexpr int kAirLookAhead = 45;

// A jump that has not left the ground this long after its press did not start.
constexpr double kTakeOffSeconds = 0.4;

// A pillar's block goes in once the feet are this far over the cell's top.
constexpr double kPillarClearance = 0.1;

// The physics' fixed step: a route counts a jump's hold in these.
constexpr double kPhysicsStep = 1.0 / 30.0;

// The arc the check swept a jump's body along: the feet's lift over the
// take-off after s columns across is a s^2 + b s, through the rise and the
// landing. Jumps are held to it, no further across than it.
struct Arc {
  bool tracked = false;
  double rise = 0.0;
  double b = 0.0;
  // How far across the body is on the arc when the feet have lifted so far,
  // rising, or falling past the top.
  double across(double lift, bool rising = true) const {
    if (lift >= rise) return 2.0 * rise / b;
    if (rising && lift <= 0.0) return 0.0;
    const double root = std::sqrt(1.0 - lift / rise);
    return 2.0 * rise * (rising ? 1.0 - root : 1.0 + root) / b;
  }
};

Arc ArcOf(const RouteStep& step) {
  Arc arc;
  const int n = std::abs(step.to.x - step.from.x);
  const int dy = step.to.y - step.from.y;
  if (step.kind != MoveKind::Jump || step.straightUp || n == 0 || (n > kTrackedSpan && n <= kStraightTakeOffSpan) || step.rise <= 0.0 ||
      dy >= step.rise) {
    return arc;
  }
  arc.tracked = true;
  arc.rise = step.rise;
  const double q = std::sqrt(std::max(0.0, 1.0 - dy / step.rise));
  arc.b = 2.0 * step.rise * (1.0 + q) / n;
  return arc;
}

}  // namespace

// One frame's keys in the air toward the column's middle, chosen by
// looking ahead: the game's air control is plain (a key adds or takes off
// 1.5 cells a second a physics step, up to the walk's limit; none keeps
// nine tenths of the speed), so each frame the body's way down is played
// forward for every "this key for k steps, then none" and the first key of
// the plan that comes down nearest the middle is pressed. Where the feet
// come down is where they fall past the landing's row (`row`); a body that
// never rises to it is steered by where it tops out. Never back against
// the way of travel once the body is slow: held toward the edge it left, a
// foot touching that edge's side steps the body back up onto it. The
// middle aimed at is clear of the lips the body still falls past (see
// lipClearMiddle): beside a higher block, its lip holds a foot coming down
// near the block's side.
void Driver::steerInAir(int column, int side, std::optional<int> row) { steerKeys(airSteer(column, side, row)); }

int Driver::airSteer(int column, int side, std::optional<int> row) const {
  const int landing = row.value_or(landingRowBelow(column));
  const double aim = column + landingMiddle({column, landing}, std::max(landing, feetCell().y));
  return airKey(aim, side, landing);
}

int Driver::airKey(double target, int side, int row) const {
  const tq::Physics& body = physics();
  double limit = std::fabs(body.walkSpeed * body.moveFactor * 1.2);
  if (body.cobwebContacts > 0) limit *= 0.6;
  const double gravity = kGravity * body.gravityFactor;
  const auto airStep = [limit](double v, int key) {
    if (key != 0) return std::clamp(v + 1.5 * key, -limit, limit);
    return std::fabs(v) < 0.3 ? 0.0 : 0.9 * v;
  };
  // The steps until the feet fall past the row: the keys do not change
  // the way down.
  int steps = 0;
  for (double y = position().y, v = vy(); steps < kAirLookAhead;) {
    ++steps;
    v -= gravity * kPhysicsStep;
    y += v * kPhysicsStep;
    if (v < 0.0 && y <= row) break;
  }
  // Where the centre comes down with the key pressed for the first k steps.
  const auto downAt = [&](int key, int k) {
    double x = position().x;
    double vxNow = vx();
    for (int n = 0; n < steps; ++n) {
      int pressed = n < k ? key : 0;
      if (side != 0 && pressed == -side && vxNow * side <= kTapSpeed) pressed = 0;
      vxNow = airStep(vxNow, pressed);
      x += vxNow * kPhysicsStep;
    }
    return x;
  };
  // A walk key let go of leaves a glide that the game plays on landing (a
  // tap's walk fading out), and beside a step one row up any walk toward
  // the step lifts the body onto it. Coming down over a landing beside
  // such a step, its key is not pressed, and a glide left toward it is
  // taken back by a tap the other way.
  const int step = stepBeside(Floor(target), row);
  const bool besideStep = step != 0 && vy() <= 0.0 && Floor(position().x) == Floor(target) &&
                          position().y < row + 1 + kStepClearance;
  if (besideStep && pendingGlide() == step) return -step;
  int best = 0;
  double bestMiss = std::fabs(downAt(0, 0) - target);
  for (const int key : {-1, 1}) {
    if (side != 0 && key == -side && vx() * side <= kTapSpeed) continue;
    if (besideStep && key == step) continue;
    for (int k = 1; k <= steps; ++k) {
      const double miss = std::fabs(downAt(key, k) - target);
      if (miss < bestMiss - 1e-3) {
        bestMiss = miss;
        best = key;
      }
    }
  }
  return best;
}

// The side (1: the right) of a landing on which a block stands a row up
// from it, a step the game lifts a body walking toward it onto; 0 where
// there is none or one on each side.
int Driver::stepBeside(int column, int row) {
  const auto step = [&](int s) { return solidAt({column + s, row}) && !solidAt({column + s, row + 1}); };
  const bool left = step(-1);
  const bool right = step(1);
  return left == right ? 0 : right ? 1 : -1;
}

// The way the glide left by the last walk key let go of goes: 0 when none
// is pending or a walk key is down.
int Driver::pendingGlide() const {
  const tq::Humanoid& h = body().get<tq::Humanoid>();
  if (h.leftPressed || h.rightPressed) return 0;
  return h.rightTapped ? 1 : h.leftTapped ? -1 : 0;
}

// Where in the landing's column (from its left edge) a body coming down
// from row `from` is aimed: over the part of an object's top that holds it
// (see objectTopIn), else clear of the lips (see lipClearMiddle).
double Driver::landingMiddle(sf::Vector2i to, int from) const {
  if (const std::optional<std::pair<double, double>> top = objectTopIn(to)) return (top->first + top->second) / 2.0;
  return lipClearMiddle(to, from);
}

// The stretch of the cell's column (from its left edge) over which a solid
// object's top, at the cell's floor with no block under the cell, reaches,
// where it reaches over only part of the column: a chest standing half a
// cell into it. The feet are round: a body whose middle is past the box's
// edge slides off it.
std::optional<std::pair<double, double>> Driver::objectTopIn(sf::Vector2i cell) {
  constexpr double kTopNear = 0.05;
  if (blockAt({cell.x, cell.y - 1}).type != 0 || tq::gCore->entitySystem == nullptr) return std::nullopt;
  double left = 1.0;
  double right = 0.0;
  for (tq::WorldObject& object : tq::gCore->entitySystem->getComponentArray<tq::WorldObject>()) {
    tq::Entity& entity = object.getEntity();
    if (!entity.valid() || !object.inWorld || !entity.has<tq::Physics>()) continue;
    const tq::Physics& physics = entity.get<tq::Physics>();
    if (physics.body == nullptr) continue;
    for (b2Fixture* f = physics.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      if (tq::FixtureKindOf(f) != tq::FixtureKind::BlockFull) continue;
      const b2AABB& box = f->GetAABB(0);
      if (std::fabs(box.upperBound.y - cell.y) > kTopNear) continue;
      const double from = std::max(0.0, static_cast<double>(box.lowerBound.x) - cell.x);
      const double to = std::min(1.0, static_cast<double>(box.upperBound.x) - cell.x);
      if (to <= from) continue;
      left = std::min(left, from);
      right = std::max(right, to);
    }
  }
  if (right <= left || (left <= 0.0 && right >= 1.0)) return std::nullopt;
  return std::make_pair(left, right);
}

// Where in the landing's column (from its left edge) a body falling from
// row `from` down to the landing comes down clear of the lips on its way.
// The physics gives a block whose top is open a lip on each side where the
// next two cells of its row are empty: a platform reaching 0.45 into the
// first of them, at the block's top, which holds a foot circle whose middle
// is not a little past its edge. A column with lips on one side is dropped
// down nearer its other side; with lips on both, down its middle.
double Driver::lipClearMiddle(sf::Vector2i to, int from) const {
  bool left = false;
  bool right = false;
  for (int top = to.y + 1; top <= from; ++top) {
    left = left || lipInto({to.x, top}, 1);
    right = right || lipInto({to.x, top}, -1);
  }
  if (left == right) return 0.5;
  return left ? 0.5 + kLipShift : 0.5 - kLipShift;
}

// A lip at the height `cell.y` reaching into the column `cell.x` from the
// block beside it on the side against `side` (1: from the left).
bool Driver::lipInto(sf::Vector2i cell, int side) {
  const sf::Vector2i block{cell.x - side, cell.y - 1};
  const auto empty = [](sf::Vector2i c) { return blockAt(c) == tq::Block(); };
  if (!empty({cell.x, cell.y - 1}) || !empty({cell.x + side, cell.y - 1}) || !makesLips(block)) return false;
  const tq::Block above = blockAt({block.x, block.y + 1});
  return above == tq::Block() || tq::GetBlockInfo(above.type, true).isCover;
}

// Full blocks, flat platforms and a ladder's top have lips.
bool Driver::makesLips(sf::Vector2i cell) {
  const tq::Block block = blockAt(cell);
  if (block.type == 0) return false;
  const tq::BlockInfo& info = tq::GetBlockInfo(block.type, true);
  if (info.collision == tq::COLLISION_TYPE_FULL) return info.geometry == tq::GEOMETRY_TYPE_FULL;
  if (info.collision == tq::COLLISION_TYPE_PLATFORM) return !info.isSloped();
  if (info.collision == tq::COLLISION_TYPE_LADDER) {
    const tq::Block above = blockAt({cell.x, cell.y + 1});
    return above.type == 0 || tq::GetBlockInfo(above.type, true).collision != tq::COLLISION_TYPE_LADDER;
  }
  return false;
}

// The row a body over the column comes down on: the feet's row over the
// first solid block under them.
int Driver::landingRowBelow(int column) const {
  const int feet = Floor(position().y);
  for (int row = feet; row > feet - kAirLookAhead; --row) {
    if (solidAt({column, row - 1})) return row;
  }
  return feet - kAirLookAhead;
}

// Jump pressed for one frame.
void Driver::tapJump() {
  setKey(tq::IA_JUMP, true);
  tick();
  setKey(tq::IA_JUMP, false);
}

// A tapped jump toward the column, steered and braked in the air so as to
// come down in it.
void Driver::hopInto(sf::Vector2i to) {
  const int side = to.x + 0.5 > position().x ? 1 : -1;
  tapJump();
  const double start = mClock;
  while (grounded() && mClock - start < kTakeOffSeconds) tick();
  land(to, side);
}

// Until the body rests again (at most the step's time), steered in the air
// (see steerInAir). A landing a column off on the row walks into the
// column.
void Driver::land(sf::Vector2i to, int side) {
  int resting = 0;
  const double aim = to.x + landingMiddle(to, feetCell().y);
  while (resting < 3) {
    if (grounded()) {
      steerKeys(0);
    } else {
      steerKeys(airKey(aim, side, to.y));
    }
    tick();
    const bool rests = (grounded() && std::fabs(vy()) < kRestSpeed) || physics().climbing || physics().submerged ||
                       still();
    resting = rests ? resting + 1 : 0;
  }
  steerKeys(0);
  mWet = mWet || physics().submerged;
  diveTo(to);
  // Back toward the edge it fell from the body is not walked: beside a
  // one-cell step the game steps it up onto the edge again. A column past
  // the target passes (see arrive).
  const int off = feetCell().x - to.x;
  if (feetCell().y == to.y && std::abs(off) == 1 && (side == 0 || off != side)) walkTo(to.x);
}

// A jump from where the body stands: pressed for the boost window when
// held, for a frame or two when tapped; steered toward the landing column
// (never into a wall beside it in the air), and, for a pillar, the block
// placed under the feet once they are clear of its cell.
void Driver::jump(const RouteStep& step, sf::Vector2i from, sf::Vector2i to, const sf::Vector2i* pillar) {
  const double start = mClock;
  const double y0 = position().y;
  const Arc arc = pillar == nullptr ? ArcOf(step) : Arc{};
  bool leftGround = false;
  bool placed = false;
  bool clicking = false;
  bool boostSeen = false;
  int frames = 0;
  // Afloat, jump swims the body up, and the jump itself starts off the
  // water's surface with its whole first push: jump stays down while the
  // feet are under the landing's row, and after the push only while the
  // rise would not carry them over it.
  const bool fromWater = afloat() && pillar == nullptr;
  if (pillar != nullptr) pointAt(*pillar);
  setKey(tq::IA_JUMP, true);
  while (true) {
    const double t = mClock - start;
    // A route's jump says for how many physics steps jump is held, the
    // take-off's among them: after the k-th the jump timer reads k - 1
    // steps. The game reads the key a frame late and the physics keeps a
    // press seen in any frame since its last step, so a key let go of in
    // the frame after the k-th step still boosts the next: jump stays down
    // while the timer reads fewer than the count less two and a half. A
    // pillar, or a jump that does not say, holds the whole boost.
    if (!boostSeen && physics().jumpBoosting) boostSeen = true;
    const bool keep =
        step.holdSteps > 0 && pillar == nullptr
            ? !boostSeen ? t < kTakeOffSeconds : physics().jumpTimer < (step.holdSteps - 2.5) * kPhysicsStep
        : step.held || pillar != nullptr ? t < mOptions.heldJumpSeconds || (leftGround && vy() > 0.0)
                                         : frames < mOptions.tapFrames;
    // Rising far enough over the landing already, above its column (a
    // jump out of water rises higher, a platform lets the body through
    // from below): let go, as a player does, rather than rise on past it.
    const double apex = position().y + std::max(vy(), 0.0) * std::max(vy(), 0.0) / (2.0 * kGravity);
    const bool over = leftGround && pillar == nullptr && apex > to.y + kOverLanding &&
                      std::fabs(position().x - (to.x + 0.5)) < 0.5;
    // Up to a higher landing, a held jump stays down past the route's count while
    // the rise it has would not carry the feet over the landing's row (a
    // take-off low on a slope starts under the row the route counts from),
    // within the boost's window.
    const bool short_ = step.held && to.y > from.y && pillar == nullptr && vy() > 0.0 &&
                        apex < to.y + kOverLanding && t < mOptions.heldJumpSeconds;
    const bool surfacing = !boostSeen ? physics().submerged && position().y < to.y
                                      : vy() > 0.0 && apex < to.y + kOverLanding;
    setKey(tq::IA_JUMP, (fromWater ? surfacing : keep || short_) && !over);
    // Up the face of what stands between first, as a player does: the
    // body is steered across only once nothing solid is beside it at its
    // height; pushed into the face, it would catch on its corner.
    const int way = to.x > from.x ? 1 : to.x < from.x ? -1 : 0;
    const double lift = position().y - y0;
    if (way != 0 && wallAhead(way, kJumpLookAhead, to)) {
      steerKeys(0);
    } else if (!leftGround || (grounded() && vy() <= 0.0)) {
      // A jump of a few columns takes off straight and is steered across
      // in the air: a run-up's speed would carry the body ahead of the arc
      // the check swept, into what it rises past, and on a slope the walk
      // along it takes from the take-off's rise. Rising, it is in the air
      // though a foot brushes a lip it rises past (the physics counts that
      // as ground).
      if (std::abs(to.x - from.x) <= kStraightTakeOffSpan || step.straightUp) {
        steerKeys(0);
      } else {
        steerToward(to.x + 0.5);
      }
    } else if (step.straightUp && lift < to.y - from.y) {
      // Up the column until the feet are over the landing's row.
      steerToward(from.x + 0.5);
    } else if (arc.tracked && vy() > 0.0) {
      // Rising: no further across than the check's arc has the body at the
      // height it will have a step on.
      const double ahead = (position().x - (from.x + 0.5)) * way;
      const double allowed = arc.across(lift + vy() * kPhysicsStep) + kArcSlack;
      const double speed = vx() * way;
      if (ahead > allowed) {
        steerKeys(speed > kTapSpeed ? -way : 0);
      } else if (ahead + speed * kPhysicsStep < allowed) {
        steerKeys(way);
      } else {
        steerKeys(0);
      }
    } else {
      // Coming down, no further across than the arc at the height the
      // feet will have a step on, down to a row over the landing: the last
      // row is steered onto the part of the column that holds the feet.
      int k = airSteer(to.x, way, to.y);
      if (arc.tracked && way != 0 && position().y > to.y + 1.0) {
        const double ahead = (position().x - (from.x + 0.5)) * way;
        const double allowed = arc.across(lift + vy() * kPhysicsStep, false) + kArcSlack;
        const double speed = vx() * way;
        if (ahead > allowed) {
          k = speed > kTapSpeed ? -way : 0;
        } else if (k == way && ahead + speed * kPhysicsStep >= allowed) {
          k = 0;
        }
      }
      steerKeys(k);
    }
    if (pillar != nullptr && !placed) {
      const bool clear = position().y >= pillar->y + 1 + kPillarClearance;
      if (clear && !clicking) {
        pressButton(sf::Mouse::Right);
        clicking = true;
      }
      if (blockAt(*pillar).type != 0 && clicking) {
        releaseButton();
        placed = true;
        pointNowhere();
      }
    }
    tick();
    ++frames;
    mHighest = std::max(mHighest, position().y);
    if (!leftGround && (!grounded() || position().y > y0 + 0.1)) leftGround = true;
    if (!leftGround && mClock - start > kTakeOffSeconds) {
      setKey(tq::IA_JUMP, false);
      throw Stop{Failure::JumpTooLow, feetCell(), "the jump did not leave the ground"};
    }
    if (leftGround && mClock - start > 0.1) {
      const bool landed = (grounded() && std::fabs(vy()) < kRestSpeed) || physics().climbing;
      const bool swimming = physics().submerged && vy() <= 0.0;
      if (landed || swimming) break;
    }
  }
  setKey(tq::IA_JUMP, false);
  if (pillar != nullptr) {
    if (clicking && !placed && blockAt(*pillar).type != 0) placed = true;
    releaseButton();
    pointNowhere();
    if (!placed) {
      throw Stop{Failure::BlockRefused, *pillar,
                 clicking ? placeRefusal(*pillar) : "the feet never rose clear of the cell"};
    }
  }
  // Brought to rest in the landing column when it is on this row, but
  // not by a walk toward a step beside it within it (the game lifts the
  // body onto the step), nor toward the column's middle past the edge of
  // an object's top that holds the body.
  const int toMiddle = to.x + 0.5 > position().x ? 1 : -1;
  const bool intoStep = feetCell().x == to.x && stepBeside(to.x, to.y) == toMiddle;
  const bool onObject = objectTopIn(to).has_value();
  if (feetCell().y == to.y && !inColumn(to.x) && std::abs(feetCell().x - to.x) <= 1 && grounded() && !intoStep &&
      !onObject) {
    walkTo(to.x);
  }
  diveTo(to);
  settle(0.5);
}

}  // namespace velmora::autoplay::detail
