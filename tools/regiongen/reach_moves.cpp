#include "reach.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include <box2d/b2_common.h>

#include "reach_internal.h"
#include "tq/component/breather.h"
#include "tq/component/health.h"
#include "tq/controllers/aipath.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"

namespace velmora::reach {

namespace {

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
// points; a way under water leaves some health, as a fall must.
constexpr double kPlayerLung = 20.0;
constexpr double kPlayerHealth = 20.0;
// How far from the cell the body stands in a block may be placed.
constexpr int kPlaceSideways = 5;
constexpr int kPlaceBelow = 5;
constexpr int kPlaceAbove = 8;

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
// A platform or a ladder's top in the feet's row beside the column reaches
// a tenth of a cell into it, from 0.6 to 1.0 over the row's bottom: the
// side foot sensors of a body in the column's middle meet it (the shapes'
// skins close the hundredth between) once the feet have risen this far.
constexpr double kBesidePlatformMet = 0.45;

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

double SimulateRise(int holdSteps, const std::function<bool(double)>& webbed, double boostEnds = kOpenSky) {
  double top = 0.0;
  StepJump(holdSteps, webbed, boostEnds, kOpenSky, [&](double, double y, double v) {
    top = std::max(top, y);
    return v > 0.0;
  });
  return top;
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

}  // namespace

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

// Straight down from a cell the body fits but does not rest in, to the
// first it stands in, within a fall that leaves some health. (A ladder
// passed on the way is not counted as grabbed, nor one a jump passes.)
// Lips on both sides of the column on the way down hold the body: it
// cannot come down clear of both.
void Flooder::fall(int x, int y, int cost, int from, MoveKind kind) {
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
bool Flooder::lipInto(int x, int top, int side) const {
  const int bx = x - side;
  const int by = top - 1;
  const auto empty = [&](int cx, int cy) {
    return mGrid.inside(cx, cy) && mGrid.block(cx, cy) == 0 && mGrid.kind(cx, cy) != kFloor;
  };
  if (!mGrid.inside(bx, by) || !mGrid.inside(bx, top) || !empty(x, by) || !empty(x + side, by)) return false;
  const std::uint8_t kind = mGrid.kind(bx, by);
  const bool lips = (kind == kSolid && mGrid.block(bx, by) != 0) || (kind == kFloor && mGrid.block(bx, by) != 0) ||
                    ladderTopAt(bx, by);
  // A world object over the block (its box solid on the grid) makes no
  // block there: the lip stays.
  const bool open = mGrid.kind(bx, top) == kAir ||
                    (mGrid.kind(bx, top) == kSolid && mGrid.block(bx, top) == 0 && mGrid.isRefused(bx, top));
  return lips && open && !mGrid.isWeb(bx, top);
}

void Flooder::expand(int x, int y, int cost) {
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
bool Flooder::headClear(int x, int y) {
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
std::vector<double> Flooder::risesFrom(int x, int y, bool countWebs) const {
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
double Flooder::boostEndsAt(int x, int y) const {
  double boostEnds = std::numeric_limits<double>::infinity();
  // A ladder's top is a platform reaching a little past its column on both
  // sides (`beside`: a ladder in the next columns counts too).
  const auto ladderTop = [&](int row, bool beside) {
    for (int cx = beside ? x - 1 : x; cx <= (beside ? x + 1 : x); ++cx) {
      if (ladderTopAt(cx, row)) return true;
    }
    return false;
  };
  const auto platformBeside = [&](int cx) {
    return (mGrid.kind(cx, y) == kFloor && !mGrid.isSteps(cx, y)) || ladderTopAt(cx, y);
  };
  if (ladderTop(y, false)) {
    boostEnds = 0.0;  // the feet start in the platform at its top
  } else if (platformBeside(x - 1) || platformBeside(x + 1)) {
    boostEnds = kBesidePlatformMet;
  } else if ((mGrid.kind(x, y + 1) == kFloor && !mGrid.isSteps(x, y + 1)) || ladderTop(y + 1, true) ||
             lipInto(x, y + 1, 1) || lipInto(x, y + 1, -1)) {
    boostEnds = kPlatformMet;
  }
  return boostEnds;
}

// A web in the column of a jump from (x, y), from under the feet to over
// the head at the top of the rise.
bool Flooder::websInColumn(int x, int y) const {
  for (int row = y - 1; row <= y + mMove.jumpRise + mMove.bodyHeight + 1; ++row) {
    if (mGrid.kind(x, row) == kWeb) return true;
  }
  return false;
}

// From where the body stands: a pillar (jump a row and place the block
// under the feet at the jump's top, the body clear of it) and a bridge (a
// block beside the feet over a drop, next to the one stood on); neither
// where the game refuses the block.
void Flooder::place(int x, int y, int cost, int from) {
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
bool Flooder::placesUnder(int x, int y, int tx, int ty) const {
  if (!mMove.places || !mGrid.canPlace(tx, ty - 1)) return false;
  if (std::abs(tx - x) > kPlaceSideways || ty - 1 - y < -kPlaceBelow || ty - 1 - y > kPlaceAbove) return false;
  if (PlacementOverlapsBody({x + 0.5, static_cast<double>(y)}, {tx, ty - 1})) return false;
  return tx != x || ty - 1 < y || ty - 1 >= y + mMove.bodyHeight;
}

// Jumps from open air: straight up (onto a platform or a ladder) and
// sideways to every resting cell within the jump whose arc is clear. None
// while a block touches the head sensor.
void Flooder::jump(int x, int y, int cost, int from) {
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
bool Flooder::steersOnto(int x, int y, int k, int d) const {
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
int Flooder::arcClear(int x, int y, int dx, int dy, const std::vector<double>& rises) const {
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
bool Flooder::longEnough(int x, int y, int n, int dy, int hold) const {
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
bool Flooder::arcClear(int x, int y, int dx, int dy, double apex, std::vector<sf::Vector2i>* swept) const {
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

}  // namespace velmora::reach
