// Close combat of AI humanoids: attack ranges, engaging and approaching the
// target, and the flight of a hurt AI.

#include <algorithm>
#include <cmath>

#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/aicontroller_internal.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr float kMoveDecisionPeriod = 0.1f;
constexpr float kTargetCheckPeriod = 0.25f;
constexpr float kReachCheckPeriod = 0.05f;
constexpr float kFleeTime = 2.5f;

// The humanoid's pose is one of the air poses.
bool IsAirborne(const Humanoid& h) { return h.falling || h.atApex; }

bool IsSolidBlockAt(int x, int y) { return IsSolidCell({x, y}); }

// A door of the path grid stands closed in the world cell.
bool IsClosedDoorAt(const AIController& controller, int x, int y) {
  const PathCell& cell = controller.getPathCell(GridCellOf({x, y}));
  if (!cell.hasDoor) return false;
  Entity& door = GetEntity(cell.door);
  return door.valid() && door.has<Interactive>() && !door.get<Interactive>().open;
}

}  // namespace

void AIController::setAttackRanges(AIControl& ai) {
  ai.attackReach = 2.15;
  ai.backOffDistance = 1.9;
  ai.approachDistance = 2.4;
  ai.attackHeight = 3.0;
  const EntityID id = ai.getEntity().id;
  if (!IsHumanoidWielding(id)) return;
  const ItemInfo* info = GetHumanoidWieldedItemInfo(id);
  if (info == nullptr || info->type != ItemType::Melee) return;
  switch (info->melee.attackType) {
    case AttackType::Slash:
    case AttackType::SlashLong: {
      const double b = static_cast<double>(info->melee.meleeRadius) + 0.65;
      ai.attackReach = b;
      ai.approachDistance = b + (info->melee.attackType == AttackType::Slash ? 0.5 : 0.75);
      ai.backOffDistance = b * 0.5;
      break;
    }
    case AttackType::Jab: {
      const double length = static_cast<double>(info->melee.jabLength);
      const double b = length + 0.65 - 0.25;
      ai.attackReach = b;
      ai.approachDistance = b + 0.5;
      ai.backOffDistance = length * 0.5;
      ai.attackHeight = 1.5;
      break;
    }
    default:
      break;
  }
}

void MakeAIFlee(EntityID id) {
  EntitySystem& entities = *gCore->entitySystem;
  if (!entities.has(id)) return;
  Entity& e = entities.getEntity(id);
  if (!e.has<AIControl>()) return;
  AIControl& ai = e.get<AIControl>();
  if (!ai.fleeing) {
    ai.idleTimer = 0.0f;
    if (e.has<Humanoid>()) gCore->humanoidController->stretch(id, 1.0f);
  }
  ai.fleeing = true;
  ai.fleeTimer = kFleeTime;
}

double AIController::attackInterval(const AIControl& ai) const {
  switch (ai.reactionLevel) {
    case 0:
    case 1: return 1.0f + 0.5f * RandUnit();
    case 3:
    case 4: return 0.1f + 0.2f * RandUnit();
    default: return 0.5f + 0.5f * RandUnit();
  }
}

bool AIController::isPlayerAirborne() const {
  Entity& player = GetEntity(mPlayer);
  return player.valid() && player.has<Humanoid>() && IsAirborne(player.get<Humanoid>());
}

void AIController::engagePlayer(EngageResult& out, Entity& entity, Humanoid& h, AIControl& ai, Physics& physics,
                                double dt) {
  EngageRequest request;
  const bool visible = isPlayerVisible();
  request.targetKnown = visible;
  request.target = visible ? getPerceivedPlayerPosition(ai) : sf::Vector2<double>(0.0, 0.0);
  request.checkBox = visible && isPlayerAirborne();
  request.pressOn = false;
  request.targetKind = 3;
  engage(out, entity, h, ai, physics, request, dt);
}

void AIController::engage(EngageResult& out, Entity& entity, Humanoid& h, AIControl& ai, Physics& physics,
                          EngageRequest request, double dt) {
  out = EngageResult();
  bool hasPlan = !ai.plan.empty();
  if (hasPlan) {
    PlanStatus status;
    followPlan(status, ai, dt);
    if (status.finished || status.failed) {
      ai.plan.clear();
      ai.planIndex = -1;
      hasPlan = false;
    }
  }
  tryLedgeStep(ai);

  const EntityID id = entity.id;
  const sf::Vector2<double> d = request.target - entity.position;
  const int x = static_cast<int>(std::floor(entity.position.x));
  const int y = static_cast<int>(std::floor(entity.position.y));
  bool needStep = false;
  sf::Vector2i stepCell;

  if (request.targetKnown) {
    if (!hasPlan) {
      ai.moveDecisionTimer = static_cast<float>(ai.moveDecisionTimer - dt);
      if (ai.moveDecisionTimer <= 0.0f) {
        ai.moveDecisionTimer = kMoveDecisionPeriod;
        ai.pressJump = false;
        ai.pressDown = false;
        SetHumanoidAimTarget(id, request.target);
        bool movingFar = false;
        if (!request.pressOn && std::fabs(d.x) < ai.backOffDistance) {
          ai.pressLeft = d.x > 0.0;
          ai.pressRight = !ai.pressLeft;
        } else if (std::fabs(d.x) > ai.approachDistance) {
          ai.pressLeft = d.x < 0.0;
          ai.pressRight = !ai.pressLeft;
          movingFar = true;
        } else {
          ai.pressLeft = ai.pressRight = false;
        }
        // In the air, no steering out over where there is no ground.
        if (IsAirborne(h) && (ai.pressLeft || ai.pressRight)) {
          const bool movesRight = h.moveFacingRight != 0;
          if ((physics.rightEdgeContacts == 0 && (ai.pressRight || movesRight)) ||
              (physics.leftEdgeContacts == 0 && (ai.pressLeft || !movesRight))) {
            ai.pressLeft = ai.pressRight = false;
          }
        }
        if (ai.pressLeft || ai.pressRight) {
          const int column = x + (ai.pressRight ? 1 : -1);
          for (int row = y + 1; row <= y + 3; ++row) {
            if (IsClosedDoorAt(*this, column, row)) out.blocked = true;
          }
          bool found = false;
          for (int row = y - 2; row <= y + 5 && !found; ++row) {
            if (!canStandAt(column, row)) continue;
            found = true;
            if (row != y) {
              needStep = true;
              stepCell = {column, row};
            }
          }
          if (!found && movingFar) out.blocked = true;
        }
      }
    }

    ai.attackTimer = static_cast<float>(ai.attackTimer - dt);
    if (ai.attackTimer > 0.0f) {
      if (IsHumanoidActing(id)) gCore->humanoidController->stopAction(id, false);
    } else {
      const bool freeStanding =
          physics.onGround && !(physics.leftEdgeContacts > 0 && physics.rightEdgeContacts > 0);
      const bool consider = std::fabs(d.x) < ai.approachDistance &&
                            (freeStanding || request.pressOn || std::fabs(d.x) > ai.backOffDistance) &&
                            std::fabs(d.y) < ai.attackHeight + 3.0 && !IsHumanoidActing(id) &&
                            !IsHumanoidWieldingWeapon(id);
      if (consider) {
        const double lower = std::min(entity.position.x, request.target.x);
        const double higher = std::max(entity.position.x, request.target.x);
        const int last = static_cast<int>(std::floor(higher));
        const int first = std::min(static_cast<int>(std::ceil(lower)), last);
        bool clear = true;
        bool doorBlocked = false;
        for (int row = y + 1; row <= y + 2; ++row) {
          for (int column = first; column <= last; ++column) {
            if (IsSolidBlockAt(column, row)) clear = false;
            if (IsClosedDoorAt(*this, column, row)) doorBlocked = true;
          }
        }
        bool attack = false;
        if (!doorBlocked && (clear || RandUnit() < 0.1)) {
          attack = true;
        } else if (request.pressOn) {
          attack = true;
        } else {
          out.blocked = true;
        }
        if (attack) {
          out.attack = true;
          out.jumpAttack = std::fabs(d.y) >= ai.attackHeight;
        }
        ai.attackTimer = static_cast<float>(attackInterval(ai));
      }
    }
  }

  // A step up or down onto the next column needs a plan.
  if (needStep) {
    ai.plan.clear();
    PlanRequest plan;
    plan.holdTimeNoise = 0.2;
    plan.moveTimeNoise = 0.1;
    plan.goalColumns = 3;
    plan.goalRows = 2;
    plan.searchWindow = {4, stepCell.x - x};
    if (!planPathTo(ai, plan, {stepCell.x + 0.5, static_cast<double>(stepCell.y)})) out.blocked = true;
  }

  if (!hasPlan) {
    ai.checkTimer = static_cast<float>(ai.checkTimer - dt);
    if (ai.checkTimer < 0.0f) {
      ai.checkTimer = kTargetCheckPeriod;
      if (!request.targetKnown) {
        out.lost = true;
      } else if (request.checkBox && (std::fabs(d.x) > 5.0 || d.y < -2.0 || d.y > 5.0)) {
        out.far = true;
      }
    }
  }
}

void AIController::approach(ApproachResult& out, Entity& entity, AIControl& ai, double dt,
                            const ApproachRequest& request) {
  out = ApproachResult();
  if (request.hasTarget && request.checkReach) {
    ai.checkTimer = static_cast<float>(ai.checkTimer - dt);
    if (ai.checkTimer < 0.0f) {
      ai.checkTimer = kReachCheckPeriod;
      const sf::Vector2<double> d = request.target - entity.position;
      if (std::fabs(d.x) <= static_cast<double>(request.reach) && d.y >= -1.0 && d.y <= 4.0) {
        out.near = true;
        return;
      }
    }
  }
  PlanStatus status;
  followPlan(status, ai, dt);
  if (std::fabs(request.target.x - request.origin.x) > request.maxDx ||
      std::fabs(request.target.y - request.origin.y) > request.maxDy) {
    out.outside = true;
    return;
  }
  out.finished = status.finished;
  out.failed = status.failed;
  out.goalMoved = status.goalMoved;
}

}  // namespace tq
