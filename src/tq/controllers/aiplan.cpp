// Plans over the path grid and their execution, ledge steps and standing
// spots.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/aicontroller_internal.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/names/dialogue.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace tq {
namespace {

// The body height of an AI humanoid in cells, the first of the pair the
// path search reads (the second is the jump speed).
constexpr double kBodyHeight = 2.8;
constexpr float kCheckInterval = 0.1f;      // step completion tests
constexpr float kGoalCheckInterval = 0.5f;  // has the player left the goal?
constexpr double kGoalMovedDistance = 3.0;
constexpr double kArriveX = 0.125;
constexpr double kPreciseArriveX = 0.09375;
constexpr double kArriveY = 0.75;
constexpr double kJumpLandX = 0.5;
constexpr float kLaunchDelay = 0.1f;  // a jump or drop waits this long before launch
constexpr float kDropTimeout = 2.0f;
constexpr float kDropPressTime = 0.25f;
constexpr int kMaxDoorAttempts = 10;
constexpr float kDoorTickInterval = 0.1f;
constexpr float kFirstDoorTick = -0.3f;  // so the first activation comes after 0.4 s
constexpr double kRequestActionChance = 0.125;
constexpr double kJumpLineChance = 0.05;
constexpr int kJumpLineKind = 26;
constexpr double kAimReach = 16.0;  // the aim goes far beyond the step's point
// A walk's distance to its point is sampled every tenth of a second, the
// first time half a second into the step (or after a door ahead was tried),
// so that a body starting from rest is not taken for a blocked one.
constexpr float kProgressInterval = 0.1f;
constexpr float kFirstProgressSample = 0.5f;
constexpr float kBlockedTrend = -0.05f;  // a walk that closes in slower than this is blocked

int SignOf(double value) { return value > 0.0 ? 1 : (value < 0.0 ? -1 : 0); }

double Length(sf::Vector2<double> v) { return std::hypot(v.x, v.y); }

// |gMaxPlanOffset|: a plan's target is never farther from the AI.
double MaxPlanDistance() {
  static const double distance = Length(gMaxPlanOffset);
  return distance;
}

sf::Vector2i CellOf(sf::Vector2<double> point) { return {FloorToInt(point.x), FloorToInt(point.y)}; }

void ReleaseButtons(AIControl& ai) {
  ai.pressLeft = false;
  ai.pressRight = false;
  ai.pressJump = false;
  ai.pressDown = false;
}

// The point a plan step leads to.
sf::Vector2<double> StepPoint(const AIAction& action) {
  switch (action.kind) {
    case AIActionKind::Walk: return action.walkPoint;
    case AIActionKind::Jump: return action.jumpPoint;
    case AIActionKind::Drop: return action.dropPoint;
    case AIActionKind::OpenDoor:
      return {static_cast<double>(action.doorCell.x), static_cast<double>(action.doorCell.y)};
    default: return {0.0, 0.0};
  }
}

// A door is a live entity with an Interactive of the door kind.
Interactive* DoorOf(EntityID id) {
  Entity& e = GetEntity(id);
  if (!e.valid() || !e.has<Interactive>()) return nullptr;
  Interactive& interactive = e.get<Interactive>();
  return interactive.kind == 1 ? &interactive : nullptr;
}

// The first door among the world objects of a world cell.
EntityID FirstDoorAt(sf::Vector2i cell) {
  if (gCore->worldObjectSystem == nullptr) return InvalidID;
  const WorldObjectSystem& objects = *gCore->worldObjectSystem;
  for (const EntityID id : objects.getAtMap(objects.mObjectCells, static_cast<unsigned>(cell.x),
                                            static_cast<unsigned>(cell.y))) {
    if (DoorOf(id) != nullptr) return id;
  }
  return InvalidID;
}

// A door step is done when the cell holds an open door or no door at all.
bool DoorCellPassable(sf::Vector2i cell) {
  if (gCore->worldObjectSystem == nullptr) return true;
  const WorldObjectSystem& objects = *gCore->worldObjectSystem;
  bool found = false;
  for (const EntityID id : objects.getAtMap(objects.mObjectCells, static_cast<unsigned>(cell.x),
                                            static_cast<unsigned>(cell.y))) {
    const Interactive* door = DoorOf(id);
    if (door == nullptr) continue;
    if (door->open) return true;
    found = true;
  }
  return !found;
}

// The newest distance minus the older ones, the recent changes weighted most.
float ProgressTrend(const AIControl::ProgressSamples& ring) {
  const int n = ring.count;
  auto sample = [&ring](int k) { return ring.values[(ring.head + k - 1) % 32]; };  // k = 1 is the oldest
  float trend = 0.0f;
  for (int i = 1; i <= n - 1; ++i) trend += (sample(n - i + 1) - sample(n - i)) / static_cast<float>(i);
  return trend;
}

void PushProgress(AIControl::ProgressSamples& ring, float distance) {
  ring.values[(ring.head + ring.count) % 32] = distance;
  if (ring.count < 32) {
    ++ring.count;
  } else {
    ring.head = (ring.head + 1) % 32;
  }
}

void RestartProgress(AIControl::ProgressSamples& ring, float distance) {
  ring = AIControl::ProgressSamples();
  PushProgress(ring, distance);
  ring.timer = kFirstProgressSample;
}

void ActivateDoor(AIController& controller, AIControl& ai, EntityID who, EntityID door) {
  EvActivateWorldObject activate;
  activate.who = who;
  activate.what = door;
  activate.forceOpen = true;
  activate.quietly = false;
  activate.openLeft = false;
  controller.stream(activate);
  if (RandUnit() < kRequestActionChance) ai.requestAction = true;
}

void StartStep(AIControl& ai, Entity& entity) {
  const AIAction& action = ai.plan[ai.planIndex];
  const sf::Vector2<double> position = entity.position;
  switch (action.kind) {
    case AIActionKind::Walk: {
      SetHumanoidAimTarget(entity.id, position + kAimReach * (action.walkPoint - position));
      ai.moveSpeed = 1.0;
      ReleaseButtons(ai);
      RestartProgress(ai.progressSamples, static_cast<float>(Length(action.walkPoint - position)));
      break;
    }
    case AIActionKind::Jump:
    case AIActionKind::Drop: {
      const bool jump = action.kind == AIActionKind::Jump;
      const sf::Vector2<double> point = jump ? action.jumpPoint : action.dropPoint;
      if (point.x != position.x) SetHumanoidAimTarget(entity.id, position + kAimReach * (point - position));
      ai.actionStarted = false;
      ai.actionTimer = 0.0f;
      ai.moveSpeed = 1.0;
      if (jump && RandUnit() < kJumpLineChance && entity.get<Humanoid>().hurtVoice == 0 &&
          gCore->renderer != nullptr) {
        gCore->renderer->addReactionText(GenerateRandomDialogue(kJumpLineKind).text, 0.0, 3.5, entity.id);
      }
      break;
    }
    case AIActionKind::OpenDoor:
      ai.doorTimer = kFirstDoorTick;
      ai.doorAttempts = 0;
      break;
    default: break;
  }
}

bool CheckWalkProgress(AIController& controller, PlanStatus& status, AIControl& ai, Entity& entity, double dt) {
  AIControl::ProgressSamples& ring = ai.progressSamples;
  ring.timer -= static_cast<float>(dt);
  if (ring.timer > 0.0f) return true;
  ring.timer = kProgressInterval;
  const sf::Vector2<double> position = entity.position;
  const float distance = static_cast<float>(Length(ai.plan[ai.planIndex].walkPoint - position));
  PushProgress(ring, distance);
  if (ring.count < 2 || ProgressTrend(ring) <= kBlockedTrend) return true;

  // Not closing in: a closed door ahead is opened, anything else ends the plan.
  const sf::Vector2i ahead(FloorToInt(position.x) + (entity.get<Humanoid>().facingRight != 0 ? 1 : -1),
                           FloorToInt(position.y + 0.4));
  const EntityID doorId = FirstDoorAt(ahead);
  const Interactive* door = DoorOf(doorId);
  if (door == nullptr || door->open) {
    status.failed = true;
    return false;
  }
  ++ai.doorAttempts;
  const sf::Vector2i doorCell = CellOf(GetEntity(doorId).position);
  if (IsWithinReach(doorCell.x, doorCell.y, ahead.x, ahead.y)) ActivateDoor(controller, ai, entity.id, doorId);
  RestartProgress(ring, distance);
  return true;
}

bool RunStep(AIController& controller, PlanStatus& status, AIControl& ai, Entity& entity, double dt) {
  const AIAction& action = ai.plan[ai.planIndex];
  const sf::Vector2<double> position = entity.position;
  const Physics& physics = entity.get<Physics>();
  const float step = static_cast<float>(dt);

  switch (action.kind) {
    case AIActionKind::Walk: {
      const sf::Vector2<double> d = position - action.walkPoint;
      if (std::abs(d.x) <= kArriveX && std::abs(d.y) < kArriveY) ai.planCheckTimer = 0.0f;
      const double length = action.walkPoint.x - ai.actionStartPos.x;
      ai.moveSpeed = 1.0;
      ai.pressLeft = length < 0.0;
      ai.pressRight = !ai.pressLeft;
      if (action.paced) {
        ai.moveSpeed = std::abs(length) <= 1.0 ? 0.8 : (std::abs(length) <= 2.0 ? 0.9 : 1.0);
        if (!physics.onGround) {
          // Steer the fall onto the point.
          ai.moveSpeed = 1.0;
          ai.pressLeft = d.x > 0.0;
          ai.pressRight = d.x < 0.0;
        }
      }
      return CheckWalkProgress(controller, status, ai, entity, dt);
    }
    case AIActionKind::Jump:
    case AIActionKind::Drop: {
      if (ai.landed) {
        ai.actionLanded = true;
        ai.planCheckTimer = 0.0f;
        ReleaseButtons(ai);
        ai.moveSpeed = 1.0;
        return true;
      }
      const bool jump = action.kind == AIActionKind::Jump;
      const sf::Vector2<double> point = jump ? action.jumpPoint : action.dropPoint;
      if (!ai.actionStarted) {
        ai.actionTimer += step;
        // Launch only once the body no longer slides away from the point and
        // the physics has caught up with this frame.
        const float vx = physics.velocity.x;
        const bool heading = vx == 0.0f || SignOf(vx) == SignOf(point.x - position.x);
        const bool stepped = gCore->physicsSystem != nullptr && gCore->physicsSystem->mSteppedThisFrame;
        if (ai.actionTimer > kLaunchDelay && heading && stepped) {
          ai.actionStarted = true;
          ai.actionTimer = 0.0f;
        }
      }
      ReleaseButtons(ai);
      ai.moveSpeed = 1.0;
      if (!ai.actionStarted) return true;

      if (jump) {
        // A closed door where the jump lands: open it first, then launch anew.
        const PathCell& landing = PathCellAt(controller.mPathGrid, GridCellOf(CellOf(point)));
        if (landing.hasDoor) {
          const Interactive* door = DoorOf(landing.door);
          const sf::Vector2i jumpCell = CellOf(point);
          const sf::Vector2i doorCell = CellOf(GetEntity(landing.door).position);
          if (door != nullptr && !door->open && IsWithinReach(jumpCell.x, jumpCell.y, doorCell.x, doorCell.y)) {
            ActivateDoor(controller, ai, entity.id, landing.door);
            ai.actionStarted = false;
            ai.actionTimer = 0.0f;
            return true;
          }
        }
      }

      ai.actionTimer += step;
      const float t = ai.actionTimer;
      const sf::Vector2<double> d = position - point;
      if (jump) {
        ai.pressJump = t <= action.jumpHoldTime;
        if (t <= action.jumpMoveTime) {
          constexpr double kShortMove = 1.0 / 15.0;
          ai.moveSpeed = action.jumpMoveTime < kShortMove ? 0.75 + 0.25 * action.jumpMoveTime / kShortMove : 1.0;
          ai.pressLeft = d.x > 0.0;
          ai.pressRight = d.x < 0.0;
          return true;
        }
      } else {
        ai.pressDown = t <= kDropPressTime;
      }
      ai.moveSpeed = 1.0;
      ai.pressLeft = false;
      ai.pressRight = false;
      // Falling well above the point and off to the side: steer onto it.
      if (physics.velocity.y < 0.0f && d.y > 0.25 && std::abs(d.x / d.y) > 0.125) {
        ai.pressLeft = d.x > 0.0;
        ai.pressRight = d.x < 0.0;
      }
      return true;
    }
    case AIActionKind::OpenDoor: {
      ai.doorTimer += step;
      if (ai.doorTimer > kDoorTickInterval) {
        ai.doorTimer = 0.0f;
        ai.planCheckTimer = 0.0f;
        const EntityID doorId = FirstDoorAt(action.doorCell);
        const Interactive* door = DoorOf(doorId);
        if (door != nullptr && !door->open) {
          ++ai.doorAttempts;
          const sf::Vector2i doorCell = CellOf(GetEntity(doorId).position);
          if (IsWithinReach(doorCell.x, doorCell.y, action.doorCell.x, action.doorCell.y)) {
            ActivateDoor(controller, ai, entity.id, doorId);
          }
        }
      }
      return true;
    }
    default: return true;
  }
}

}  // namespace

bool IsWithinReach(int ax, int ay, int bx, int by) { return std::abs(bx - ax) <= 5 && by >= ay - 5 && by <= ay + 8; }

bool AIController::canStandAt(int x, int y) const {
  const PathCell& cell = PathCellAt(mPathGrid, GridCellOf({x, y}));
  return cell.standable && cell.headroom >= 3;
}

bool AIController::planPathTo(AIControl& ai, const PlanRequest& request, sf::Vector2<double> target) {
  Entity& entity = ai.getEntity();
  const sf::Vector2<double> position = entity.position;
  // Standing on top of a world object puts the feet high in the object's cell.
  auto cellStoodIn = [this](sf::Vector2<double> point) {
    sf::Vector2i cell = CellOf(point);
    if (point.y - cell.y >= 0.5 && PathCellAt(mPathGrid, GridCellOf({cell.x, cell.y + 1})).platformBelow) ++cell.y;
    return cell;
  };

  sf::Vector2i start = cellStoodIn(position);
  const double fx = position.x - std::floor(position.x);
  bool standing = canStandAt(start.x, start.y);
  if (!standing) {
    // Half over an edge: the neighbour one leans towards will do.
    if (fx < 0.75 && canStandAt(start.x - 1, start.y)) {
      --start.x;
      standing = true;
    } else if (fx > 0.25 && canStandAt(start.x + 1, start.y)) {
      ++start.x;
      standing = true;
    }
  }

  if (!standing) {
    // Nothing underfoot: one hop sideways, gentler when the full one is blocked.
    const int dir = RandUnit() > 0.5 ? 1 : -1;
    const int toX = start.x + dir;
    JumpPlan jump = PlanJump(start.x, start.y, toX, start.y, 1.0, 100);
    if (jump.apex >= 0.0 && CheckJumpPath(start.x, start.y, toX, start.y, jump.apex, kBodyHeight)) {
      jump = PlanJump(start.x, start.y, toX, start.y, 0.0, 100);
    }
    if (jump.reachable) {
      AIAction action;
      action.kind = AIActionKind::Jump;
      action.jumpPoint = {toX + 0.5, static_cast<double>(start.y)};
      action.jumpApex = jump.apex;
      action.jumpHoldTime = jump.holdTime;
      action.jumpMoveTime = jump.moveTime;
      ai.plan.push_back(action);
    }
  } else {
    if (Length(target - position) > MaxPlanDistance()) return false;
    const sf::Vector2i wanted = cellStoodIn(target);
    if (request.goalColumns < 1) return false;

    // Nearest columns first; in each, the goal row, a few rows up, then down.
    std::vector<sf::Vector2i> candidates;
    if (request.goalRows >= 0) {
      const int rowsUp = request.goalRows / 2;
      const int rowsDown = request.goalRows - rowsUp;
      for (int i = 0; i < request.goalColumns; ++i) {
        for (const int x : {wanted.x - i, wanted.x + i}) {
          for (int y = wanted.y; y <= wanted.y + rowsUp; ++y) candidates.emplace_back(x, y);
          for (int y = wanted.y - rowsDown; y < wanted.y; ++y) candidates.emplace_back(x, y);
        }
      }
    }
    const auto standable = [this](sf::Vector2i cell) { return canStandAt(cell.x, cell.y); };
    const auto found = std::find_if(candidates.begin(), candidates.end(), standable);
    if (found == candidates.end()) return false;
    const sf::Vector2i goal = *found;

    if (goal == start) {
      ai.plan.clear();
      ai.planIndex = -1;
      return true;
    }
    if (std::abs(goal.x - start.x) > gPlanSearchWindow.x || std::abs(goal.y - start.y) > gPlanSearchWindow.y) {
      return false;
    }

    const sf::Vector2i window = request.searchWindow.x == -1 ? gPlanSearchWindow : request.searchWindow;
    const double body[2] = {kBodyHeight, static_cast<double>(entity.get<Physics>().jumpSpeed)};
    PathResult result;
    PathFindAStar(body, result, mPathGrid, start.x, start.y, goal.x, goal.y, window.x, window.y);
    if (!result.found || result.plan.empty()) return false;
    for (AIAction action : result.plan) {
      if (action.kind == AIActionKind::Jump) {
        // Jumps vary a little so that a crowd does not move in step.
        if (request.holdTimeNoise > 0.0) {
          action.jumpHoldTime =
              std::max(0.0, RandNormal(action.jumpHoldTime, action.jumpHoldTime * request.holdTimeNoise));
        }
        if (request.moveTimeNoise > 0.0) {
          action.jumpMoveTime =
              std::max(0.0, RandNormal(action.jumpMoveTime, action.jumpMoveTime * request.moveTimeNoise));
        }
      }
      ai.plan.push_back(action);
    }
  }

  if (ai.plan.empty()) return false;
  ai.planGoal = StepPoint(ai.plan[ai.plan.size() - 1]);
  return true;
}

void AIController::followPlan(PlanStatus& status, AIControl& ai, double dt) {
  status = PlanStatus();
  Entity& entity = ai.getEntity();
  const sf::Vector2<double> position = entity.position;
  const Physics& physics = entity.get<Physics>();
  const int size = static_cast<int>(ai.plan.size());

  bool begin = false;
  if (ai.planIndex == -1) {
    ai.planIndex = 0;
    begin = true;
  } else if (ai.planIndex < 0 || ai.planIndex >= size) {
    // A plan that was ended but not emptied, or an index from elsewhere: done.
    begin = true;
  } else {
    ai.planCheckTimer -= static_cast<float>(dt);
    if (ai.planCheckTimer <= 0.0f) {
      ai.planCheckTimer = kCheckInterval;
      const AIAction& action = ai.plan[ai.planIndex];
      const sf::Vector2<double> d = position - StepPoint(action);
      enum { Wait, Advance, Fail } outcome = Wait;
      switch (action.kind) {
        case AIActionKind::Walk: {
          const double tolerance = action.precise ? kPreciseArriveX : kArriveX;
          const bool arrived = std::abs(d.x) <= tolerance && std::abs(d.y) < kArriveY;
          // Reached or passed the point as seen from where the step began.
          const bool passed = physics.onGround && SignOf(d.x) == SignOf(position.x - ai.actionStartPos.x);
          if (arrived || passed) outcome = Advance;
          break;
        }
        case AIActionKind::Jump:
          if (ai.actionLanded || (ai.actionTimer >= 0.5f && physics.onGround)) {
            outcome = std::abs(d.x) <= kJumpLandX && std::abs(d.y) < kArriveY ? Advance : Fail;
          }
          break;
        case AIActionKind::Drop:
          if (ai.actionLanded && ai.actionTimer <= kDropTimeout) {
            outcome = Advance;
          } else if (ai.actionLanded || ai.actionTimer > kDropTimeout) {
            outcome = std::abs(d.x) <= kArriveX && std::abs(d.y) < kArriveY ? Advance : Fail;
          }
          break;
        case AIActionKind::OpenDoor:
          if (ai.doorAttempts >= kMaxDoorAttempts) {
            outcome = Fail;
          } else if (DoorCellPassable(action.doorCell)) {
            outcome = Advance;
          }
          break;
        default: break;
      }
      if (outcome == Fail) {
        status.failed = true;
        return;
      }
      if (outcome == Advance) {
        ++ai.planIndex;
        begin = true;
      }
    }
  }

  if (begin) {
    ai.actionStartPos = position;
    ai.actionLanded = false;
    if (ai.planIndex < 0 || ai.planIndex >= size) {
      status.finished = true;
      return;
    }
    ai.goalCheckTimer = kGoalCheckInterval;
    ai.planCheckTimer = kCheckInterval;
    StartStep(ai, entity);
  }

  if (!RunStep(*this, status, ai, entity, dt)) return;

  ai.goalCheckTimer -= static_cast<float>(dt);
  if (ai.goalCheckTimer <= 0.0f) {
    if (ai.planGoalKind == 1) {
      // Only a player on firm footing counts as having moved on.
      Entity& player = GetEntity(mPlayer);
      const bool footing = player.valid() && player.has<Physics>() &&
                           (player.get<Physics>().onGround || player.get<Physics>().climbing);
      if (footing) {
        const sf::Vector2<double> p = getPerceivedPlayerPosition(ai);
        if (std::abs(p.x - ai.planGoal.x) > kGoalMovedDistance || std::abs(p.y - ai.planGoal.y) > kGoalMovedDistance) {
          status.goalMoved = true;
        }
      }
    }
    ai.goalCheckTimer = kGoalCheckInterval;
  }
}

bool AIController::tryLedgeStep(AIControl& ai) {
  Entity& entity = ai.getEntity();
  const WorldPosition cell(entity.position);
  if (cell.fy < 0.75f) return false;
  const int up = cell.y + 1;
  if (cell.fx < 0.4f && ai.pressLeft) {
    if (!canStandAt(cell.x - 1, up)) return false;
    SetEntityPosition(entity.id, cell.x - 1 + 0.9, up, true);
    return true;
  }
  if (cell.fx > 0.6f && ai.pressRight && canStandAt(cell.x + 1, up)) {
    SetEntityPosition(entity.id, cell.x + 1 + 0.1, up, true);
    return true;
  }
  return false;
}

}  // namespace tq
