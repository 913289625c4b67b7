// The wander and guard state machines of ordinary AIs. Each frame the state's
// step runs, and a state change takes effect at the end of the frame through
// the entry action of the new state. They only set the AI's buttons, speed,
// aim and requests; the thinking step hands them to the humanoid.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/aiwanderguard_testing.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/mobs/spawnposition.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

WanderGuardScript* gScript = nullptr;

// Wander states.
constexpr int kStartled = 2;
constexpr int kFight = 3;
constexpr int kDig = 4;
constexpr int kIdle = 9;
constexpr int kChoose = 10;
constexpr int kTravel = 11;
constexpr int kSpecial = 12;
// Guard states (2 and 3 as above).
constexpr int kOnPost = 5;
constexpr int kPlanChase = 6;
constexpr int kChase = 7;
constexpr int kReturn = 8;

constexpr int kMaxRetries = 11;
constexpr int kSoundBlink = 118;
constexpr int kSoundQuake = 117;

void ReleaseButtons(AIControl& ai) { ai.pressLeft = ai.pressRight = ai.pressJump = ai.pressDown = false; }

void Stop(AIControl& ai) {
  ReleaseButtons(ai);
  ai.moveSpeed = 1.0;
}

void EmptyPlan(AIControl& ai) {
  ai.plan.clear();
  ai.planIndex = -1;
}

bool OnFooting(const Physics& physics) { return physics.onGround || physics.climbing; }

void Stretch(const Entity& e) {
  if (gCore->humanoidController != nullptr) gCore->humanoidController->stretch(e.id, 1.0f);
}

void PlaySound(int sfx, sf::Vector2<double> at, float volume, float pitch) {
  if (gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, at.x, at.y, volume, pitch);
}

sf::Vector2i CellOf(sf::Vector2<double> point) {
  return {static_cast<int>(std::floor(point.x)), static_cast<int>(std::floor(point.y))};
}

sf::Vector2i Truncated(sf::Vector2<double> point) { return {static_cast<int>(point.x), static_cast<int>(point.y)}; }

sf::Vector2<double> CentreOf(sf::Vector2i cell) { return {cell.x + 0.5, cell.y + 0.5}; }

double Length(sf::Vector2<double> v) { return std::hypot(v.x, v.y); }

// The jump-time noise of a planning retry.
double RetryNoise(int retries) {
  static constexpr double kNoise[] = {0.1, 0.2, 0.4, 0.8};
  if (retries <= 0) return 0.0;
  return kNoise[std::clamp((retries - 1) / 2, 0, 3)];
}

// A burst of the blink attack, 1.5 blocks above the spot: a faint flame for
// voice kind 2, a puff otherwise; the third style has its poison cloud.
void BlinkBurst(int style, const Humanoid& h, sf::Vector2<double> spot) {
  const sf::Vector2<double> at = spot + sf::Vector2<double>(0.0, 1.5);
  if (style == 3) {
    SpawnPoisonBurst(at);
  } else if (h.hurtVoice == 2) {
    SpawnFaintFireBurst(at);
  } else {
    SpawnPuff(at);
  }
}

}  // namespace

void SetWanderGuardScriptForTests(WanderGuardScript* script) { gScript = script; }

namespace {

// The routines the machines consult, through the test script when it
// answers.
struct Calls {
  AIController& c;
  Entity& e;
  Humanoid& h;
  Physics& physics;
  AIControl& ai;

  bool playerVisible() const {
    if (gScript != nullptr && gScript->playerVisible) return *gScript->playerVisible;
    return c.isPlayerVisible();
  }

  bool ledgeStep() {
    if (gScript != nullptr && gScript->ledgeStep) return *gScript->ledgeStep;
    return c.tryLedgeStep(ai);
  }

  bool special() {
    if (gScript != nullptr) {
      ++gScript->specialCalls;
      if (gScript->special) return *gScript->special;
    }
    return c.startSpecialAttack(e, ai);
  }

  // Plans to the point with the retries' noise and a goal search widened by
  // them.
  bool planTo(sf::Vector2<double> target, int retries, int goalColumns, int goalRows) {
    EmptyPlan(ai);
    PlanRequest request;
    request.holdTimeNoise = RetryNoise(retries);
    request.moveTimeNoise = RetryNoise(retries);
    request.goalColumns = goalColumns;
    request.goalRows = goalRows;
    if (gScript != nullptr) {
      gScript->planRequests.push_back(request);
      gScript->planTargets.push_back(target);
      if (gScript->plan) {
        if (!*gScript->plan) return false;
        for (int i = 0; i < gScript->planSteps; ++i) {
          AIAction walk;
          walk.kind = AIActionKind::Walk;
          walk.walkPoint = target;
          ai.plan.push_back(walk);
        }
        if (!ai.plan.empty()) ai.planGoal = target;
        return true;
      }
    }
    return c.planPathTo(ai, request, target);
  }

  PlanStatus follow(double dt) {
    PlanStatus status;
    if (gScript != nullptr && gScript->follow) return *gScript->follow;
    c.followPlan(status, ai, dt);
    return status;
  }

  EngageResult engagePlayer(double dt) {
    EngageResult out;
    if (gScript != nullptr && gScript->engagePlayer) return *gScript->engagePlayer;
    c.engagePlayer(out, e, h, ai, physics, dt);
    return out;
  }

  EngageResult engage(const EngageRequest& request, double dt) {
    EngageResult out;
    if (gScript != nullptr) {
      gScript->engageRequests.push_back(request);
      if (gScript->engage) return *gScript->engage;
    }
    c.engage(out, e, h, ai, physics, request, dt);
    return out;
  }

  ApproachResult approach(const ApproachRequest& request, double dt) {
    ApproachResult out;
    if (gScript != nullptr) {
      gScript->approachRequests.push_back(request);
      if (gScript->approach) return *gScript->approach;
    }
    c.approach(out, e, ai, dt, request);
    return out;
  }

  void aim(sf::Vector2<double> point) const { SetHumanoidAimTarget(e.id, point); }
};

// The crowd value of the AI's square; writes outside the grid are dropped.
double CrowdAt(const AIController& c, sf::Vector2<double> position) {
  const sf::Vector2i square = CrowdSquareOf(position);
  return c.mCrowdGrid.inBounds(square.x, square.y) ? c.mCrowdGrid.at(square) : 0.0;
}

void AddCrowd(AIController& c, sf::Vector2<double> position, double amount) {
  const sf::Vector2i square = CrowdSquareOf(position);
  if (c.mCrowdGrid.inBounds(square.x, square.y)) c.mCrowdGrid.at(square) += amount;
}

void WanderStartle(AIControl& ai, int& next) {
  ai.startleTimer = 0.4f;
  Stop(ai);
  next = kStartled;
}

void GuardStartle(AIControl& ai, int& next) {
  ai.startleTimer = 0.2f;
  Stop(ai);
  next = kStartled;
}

// The entry actions the two machines share: a fight starts from an empty
// plan and fresh engagement timers; travel checks its step at once.
void EnterFight(AIControl& ai) {
  EmptyPlan(ai);
  ai.moveDecisionTimer = 0.0f;
  ai.attackTimer = 0.0f;
  ai.checkTimer = 0.0f;
}

void EnterTravel(AIControl& ai) {
  ai.planCheckTimer = -0.1f;
  ai.goalCheckTimer = 1.0f;
  ai.checkTimer = 0.0f;
}

void EnterWanderState(const Entity& e, AIControl& ai, int state) {
  switch (state) {
    case kStartled:
    case kChoose:
      break;
    case kFight:
      EnterFight(ai);
      break;
    case kDig:
      EnterFight(ai);
      ai.digTimer = 0.0f;
      break;
    case kIdle:
      ai.wanderRetries = 0;
      ai.engaged = false;
      ReleaseButtons(ai);
      ai.wanderIdleTimer = static_cast<float>(0.1 + 0.4 * RandUnit());
      ai.moveSpeed = 1.0;
      break;
    case kTravel:
      EnterTravel(ai);
      break;
    case kSpecial:
      EmptyPlan(ai);
      Stretch(e);
      ai.specialWindUp = ai.specialStyle == 2 ? static_cast<float>(0.2 + 0.3 * RandUnit()) : 0.0f;
      break;
    default:
      TQ_LOG(WARN) << "Bad state for wander! " << state;
      return;
  }
  ai.aiState = state;
}

void EnterGuardState(AIControl& ai, int state) {
  switch (state) {
    case kStartled:
    case kPlanChase:
      break;
    case kFight:
      EnterFight(ai);
      break;
    case kOnPost:
      Stop(ai);
      ai.guardRetries = 0;
      ai.guardLookTimer = static_cast<float>(0.1 + 0.2 * RandUnit());
      break;
    case kChase:
      EnterTravel(ai);
      break;
    case kReturn:
      ai.guardReturning = false;
      ai.guardRetries = 0;
      ai.guardWaitTimer = ai.quickReturn ? 0.5f : static_cast<float>(2.0 + 3.0 * RandUnit());
      break;
    default:
      TQ_LOG(WARN) << "Bad state for guard! " << state;
      return;
  }
  ai.aiState = state;
}

// The cell to plan to for a dig at c: the first standable cell scanning the
// columns from c back to the AI's, rows c.y - 2 .. c.y + 2; the AI's own cell
// when there is none.
sf::Vector2i DigStandCell(const AIController& c, sf::Vector2i dig, sf::Vector2i own) {
  const int dir = own.x > dig.x ? 1 : -1;
  for (int x = dig.x;; x += dir) {
    for (int y = dig.y - 2; y <= dig.y + 2; ++y) {
      if (c.canStandAt(x, y)) return {x, y};
    }
    if (x == own.x) break;
  }
  return own;
}

// Wander state 10: pick what to do now that the wait is over.
void WanderDecide(AIController& c, Calls& calls, int& next) {
  AIControl& ai = calls.ai;
  const Humanoid& h = calls.h;
  const sf::Vector2<double> p = calls.e.position;
  const sf::Vector2<double> q = c.getPerceivedPlayerPosition(ai);
  const double d = Length(q - p);
  const int style = ai.specialStyle;

  EmptyPlan(ai);
  if (calls.ledgeStep()) {
    if (ai.planGoalKind == 2) {
      next = kDig;
    } else {
      ai.engaged = ai.specialArmed = true;
      next = kFight;
    }
    return;
  }

  const sf::Vector2<double> box = AIController::sensingBox(ai);
  const bool outOfRange = std::abs(q.x - p.x) > box.x || std::abs(q.y - p.y) > box.y;
  const bool crowded = ai.crowdAware && CrowdAt(c, p) >= 8.0 && d > 8.0 && !ai.engaged;

  if (outOfRange) {
    Stop(ai);
    ai.wanderRetries = 0;
    ai.wanderWaitTimer = static_cast<float>(0.5 + 0.5 * RandUnit());
    if (ai.specialArmed && ai.specialCooldown <= 0.0f) {
      ai.specialCooldown = 0.0f;
      if (style == 1 || style == 2 || style == 3) {
        const double chance = (style != 2 && h.hurtVoice == 2) ? 0.2 : 0.5;
        if (RandUnit() < chance && calls.special()) {
          Stop(ai);
          next = kSpecial;
        }
      }
    }
    return;
  }
  if (crowded) {
    Stop(ai);
    ai.wanderRetries = 0;
    ai.wanderWaitTimer = static_cast<float>(0.5 + 1.5 * RandUnit());
    return;
  }

  const int r = ai.wanderRetries;
  const bool visible = calls.playerVisible();
  bool planned = false;
  if (visible) {
    planned = calls.planTo(q, r, 2 * r + 3, r + 2);
    if (planned) ai.planGoalKind = 1;
  }
  if (!planned && visible && d <= 20.0) {
    const sf::Vector2i own = CellOf(p);
    const sf::Vector2i dig = c.findDigTarget(calls.e, CellOf(p + sf::Vector2<double>(0.0, 1.5)),
                                             CellOf(q + sf::Vector2<double>(0.0, 1.5)));
    if (dig != sf::Vector2i(0, 0) && dig.x != own.x) {
      planned = calls.planTo(CentreOf(DigStandCell(c, dig, own)), r, 2 * r + 3, r + 2);
      if (planned) {
        ai.planGoalKind = 2;
        ai.targetCell = dig;
      }
    }
  }

  if (planned && !ai.plan.empty()) {
    if (!ai.engaged && ai.crowdAware) AddCrowd(c, p, 2.5);
    ai.engaged = ai.specialArmed = true;
    next = kTravel;
    const bool due = ai.specialCooldown <= 0.0f;
    const bool tryIt = due && ((style == 1 && d > 6.0) || (style == 3 && d > 6.0 && d < 12.0)) && RandUnit() < 0.25;
    if (tryIt && calls.special()) {
      Stop(ai);
      next = kSpecial;
    }
    return;
  }
  if (planned) {
    // Already at the goal.
    if (ai.planGoalKind == 2) {
      next = kDig;
    } else {
      ai.engaged = ai.specialArmed = true;
      next = kFight;
    }
    return;
  }

  ai.planGoalKind = 0;
  if (ai.specialArmed && ai.specialCooldown <= 0.0f) {
    ai.specialCooldown = 0.0f;
    bool draw = false;
    if (style == 1 || style == 3) {
      draw = h.hurtVoice != 2 || RandUnit() < 0.33;
    } else if (style == 2) {
      draw = RandUnit() < 0.5;
    }
    if (draw && calls.special()) {
      Stop(ai);
      next = kSpecial;
      return;
    }
  }
  Stop(ai);
  ai.wanderRetries = 0;
  ai.wanderWaitTimer = static_cast<float>(1.2 + 1.8 * RandUnit());
}

// Wander state 11: follow the plan towards the player or the dig cell.
void WanderTravel(AIController& c, Calls& calls, double dt, int& next) {
  AIControl& ai = calls.ai;
  const sf::Vector2<double> p = calls.e.position;
  if (ai.disturbed) {
    WanderStartle(ai, next);
    return;
  }
  if (ai.heardNoise) {
    Stop(ai);
    ai.wanderWaitTimer = 0.0f;
    ai.wanderApproach = 3.0f;
    if (RandUnit() < 0.33) Stretch(calls.e);
    next = kChoose;
    return;
  }
  const int style = ai.specialStyle;
  if (ai.specialCooldown <= 0.0f && ai.planGoalKind == 1) {
    const double toGoal = Length(ai.planGoal - p);
    if ((style == 1 && toGoal > 6.0) || (style == 3 && toGoal > 6.0 && toGoal < 12.0)) {
      const double chance = calls.h.hurtVoice == 2 ? 0.08 : 0.125;
      if (RandUnit() < chance) {
        if (calls.special()) {
          Stop(ai);
          next = kSpecial;
          return;
        }
      } else {
        ai.specialCooldown = style == 1 ? static_cast<float>(1.0 + RandUnit()) : static_cast<float>(3.0 + 2.0 * RandUnit());
      }
    }
  }

  const bool digging = ai.planGoalKind == 2;
  ApproachRequest request;
  if (digging) {
    request.hasTarget = true;
    request.checkReach = true;
    request.target = CentreOf(ai.targetCell);
  } else {
    const bool visible = calls.playerVisible();
    request.hasTarget = visible;
    request.checkReach = ai.planGoalKind == 1;
    request.target = visible ? c.getPerceivedPlayerPosition(ai) : sf::Vector2<double>(0.0, 0.0);
  }
  request.reach = ai.wanderApproach;
  request.origin = p;
  request.maxDx = 30.0;
  request.maxDy = 20.0;
  const ApproachResult result = calls.approach(request, dt);
  if (result.near) {
    next = digging ? kDig : kFight;
  } else if (result.outside) {
    Stop(ai);
    next = kIdle;
  } else if (result.finished) {
    Stop(ai);
    ai.wanderWaitTimer = 0.0f;
    ai.wanderApproach = 3.0f;
    next = kChoose;
  } else if (result.failed) {
    Stop(ai);
    if (ai.wanderRetries < kMaxRetries) {
      ai.wanderRetries += 1;
      ai.wanderWaitTimer = 0.0f;
      ai.wanderApproach = 3.0f;
      next = kChoose;
    } else {
      next = kIdle;
    }
  } else if (result.goalMoved) {
    ai.wanderRetries += 1;
    ai.wanderWaitTimer = 0.0f;
    ai.wanderApproach = 3.0f;
    next = kChoose;
  }
}

// Wander states 3 and 4 react alike to a blocked way: choose again soon,
// closing in tighter.
void WanderBlocked(AIControl& ai, int& next) {
  Stop(ai);
  ai.wanderRetries = 0;
  ai.wanderWaitTimer = 0.2f;
  ai.wanderApproach = 1.0f;
  next = kChoose;
}

void WanderFight(AIController& c, Calls& calls, double dt, int& next) {
  AIControl& ai = calls.ai;
  const EngageResult r = calls.engagePlayer(dt);
  if (r.attack) {
    // The budget is shared by every AI: only so many attacks at a time.
    if (c.mAttackBudget < 1.0) {
      c.mAttackBudget += 0.4;
      ai.requestAction = true;
      if (r.jumpAttack) ai.pressJump = true;
    }
  } else if (r.lost) {
    Stop(ai);
    next = kIdle;
  } else if (r.far) {
    Stop(ai);
    ai.wanderWaitTimer = 0.0f;
    ai.wanderApproach = 3.0f;
    c.react(calls.e, calls.h);
    calls.aim(c.chaseAimPoint(ai, true, nullptr));
    next = kChoose;
  } else if (r.blocked) {
    WanderBlocked(ai, next);
  }
}

void WanderDig(AIController& c, Calls& calls, double dt, int& next) {
  AIControl& ai = calls.ai;
  ai.digTimer += static_cast<float>(dt);
  if (ai.digTimer > 5.0f || ForegroundBlockAt(ai.targetCell).type == 0) {
    Stop(ai);
    ai.wanderRetries = 0;
    ai.wanderWaitTimer = 0.0f;
    ai.wanderApproach = 1.0f;
    next = kChoose;
    return;
  }
  EngageRequest request;
  request.targetKnown = true;
  request.target = CentreOf(ai.targetCell);
  request.checkBox = true;
  request.pressOn = true;
  request.targetKind = 1;
  const EngageResult r = calls.engage(request, dt);
  if (r.attack) {
    ai.requestAttack = true;
    if (r.jumpAttack) ai.pressJump = true;
  } else if (r.lost) {
    Stop(ai);
    next = kIdle;
  } else if (r.far) {
    Stop(ai);
    ai.wanderWaitTimer = 0.0f;
    ai.wanderApproach = 1.0f;
    calls.aim(c.chaseAimPoint(ai, false, &ai.targetCell));
    next = kChoose;
  } else if (r.blocked) {
    WanderBlocked(ai, next);
  }
}

// The cave-in: up to nine blocks around a cell near the player are mined.
// Cells drawn upside down (overhangs) are preferred; otherwise any solid
// cell may come down.
void CaveIn(AIController& c, const Entity& e) {
  const sf::Vector2i base = Truncated(c.mPlayerPresent ? c.mPlayerPosition : e.position);
  std::vector<sf::Vector2i> preferred;
  std::vector<sf::Vector2i> fallback;
  for (int x = base.x - 4; x <= base.x + 4; ++x) {
    for (int y = base.y - 3; y <= base.y + 3; ++y) {
      const Block block = ForegroundBlockAt({x, y});
      if (block.type == 0) continue;
      const BlockInfo& info = GetBlockInfo(block.type, true);
      if (IsUpsideDown(info, block)) {
        if (preferred.size() < 32) preferred.emplace_back(x, y);
      } else if (RandUnit() < 0.25 && fallback.size() < 32) {
        fallback.emplace_back(x, y);
      }
    }
  }
  ShuffleCells(preferred.begin(), preferred.end());
  ShuffleCells(fallback.begin(), fallback.end());
  const std::vector<sf::Vector2i>& from = preferred.empty() ? fallback : preferred;
  if (from.empty()) return;
  const sf::Vector2i centre = from.front();
  for (int x = centre.x - 1; x <= centre.x + 1; ++x) {
    for (int y = centre.y - 1; y <= centre.y + 1; ++y) {
      const Block block = ForegroundBlockAt({x, y});
      if (block.type == 0) continue;
      const BlockInfo& info = GetBlockInfo(block.type, true);
      if (!info.canDestroy || info.miningLevel >= 2) continue;
      EvMineBlock mine;
      mine.entity = InvalidID;
      mine.x = static_cast<std::uint32_t>(x);
      mine.y = static_cast<std::uint32_t>(y);
      mine.wall = false;
      mine.miningType = MiningType::Smash;
      mine.miningLevel = 2;
      mine.crumble = false;
      mine.indexInChain = 0;
      mine.damage = 16.0;
      c.stream(mine);
    }
  }
  SpawnDustBurst(CentreOf(centre));
}

// The blink: the AI reappears on a free spot near its target cell.
void Blink(AIController& c, Calls& calls) {
  AIControl& ai = calls.ai;
  if (gCore->world == nullptr) return;
  Random random(static_cast<std::uint32_t>(RandSeed()));
  const SpawnSpot spot = FindStandingSpotQuick(random, ai.specialTargetCell, gCore->world->bounds, 3, 4);
  if (!spot.found) return;
  EvSetPosition move;
  move.entity = calls.e.id;
  move.x = spot.position.x;
  move.y = spot.position.y;
  move.instant = true;
  c.stream(move);
  BlinkBurst(ai.specialStyle, calls.h, spot.position);
  PlaySound(kSoundBlink, spot.position, 1.0f, 1.0f);
  Stretch(calls.e);
}

// Wander state 12: wind-up, the firing, then the recovery during which the
// effect plays.
void WanderSpecial(AIController& c, Calls& calls, double dt, int& next) {
  AIControl& ai = calls.ai;
  const sf::Vector2<double> p = calls.e.position;
  const sf::Vector2<double> above = p + sf::Vector2<double>(0.0, 1.5);
  const int style = ai.specialStyle;
  if (ai.disturbed) WanderStartle(ai, next);
  if (!ai.specialFired) {
    ai.specialWindUp -= static_cast<float>(dt);
    if (ai.specialWindUp > 0.0f) return;
    ai.specialFired = true;
    if (style == 1 || style == 3) {
      ai.specialRecovery = 0.5f;
      ai.specialEffectTimer = 0.25f;
      BlinkBurst(style, calls.h, p);
      PlaySound(kSoundBlink, p, 0.5f, 0.75f);
    } else if (style == 2) {
      ai.specialRecovery = 2.0f;
      ai.specialEffectTimer = 0.25f;
      EvFxTriggerMeleeCameraShake shake;
      shake.strength = 2.0f;
      shake.falloff = 0.04f;
      c.stream(shake);
      SpawnDustBurst(above);
      PlaySound(kSoundQuake, p, 1.0f, 1.0f);
    }
    return;
  }
  ai.specialRecovery -= static_cast<float>(dt);
  if (ai.specialRecovery <= 0.0f) {
    Stop(ai);
    ai.wanderWaitTimer = 0.0f;
    next = kChoose;
  }
  ai.specialEffectTimer -= static_cast<float>(dt);
  if (ai.specialEffectTimer > 0.0f) return;
  if (style == 1 || style == 3) {
    ai.specialEffectTimer = 99.0f;  // once
    Blink(c, calls);
  } else if (style == 2) {
    ai.specialEffectTimer = 0.25f;  // again until the recovery ends
    CaveIn(c, calls.e);
  }
}

}  // namespace

void AIController::wander(Entity& e, AIControl& ai, double dt) {
  TQ_GCHECK(ai.aiAttitude == AIAttitude::WanderLocal);
  ai.specialCooldown = std::max(0.0f, ai.specialCooldown - static_cast<float>(dt));
  Humanoid& h = e.get<Humanoid>();
  Physics& physics = e.get<Physics>();

  // Standing on a fixed entity: drop through it shortly.
  if (ai.dropTimer > 0.0f) {
    if (!h.standing) {
      ai.dropTimer = 0.0f;
    } else {
      ai.dropTimer = std::max(0.0f, ai.dropTimer - static_cast<float>(dt));
      if (ai.dropTimer == 0.0f) {
        ai.pressDown = true;
        return;
      }
    }
  }

  Calls calls{*this, e, h, physics, ai};
  int next = ai.aiState;
  switch (ai.aiState) {
    case kIdle:
      if (ai.heardNoise && RandUnit() < 0.15) Stretch(e);
      if (ai.disturbed) {
        WanderStartle(ai, next);
      } else {
        ai.wanderIdleTimer -= static_cast<float>(dt);
        if (ai.wanderIdleTimer <= 0.0f) {
          Stop(ai);
          next = kChoose;
        }
      }
      break;
    case kStartled:
      ai.startleTimer -= static_cast<float>(dt);
      if (ai.startleTimer <= 0.0f) {
        Stop(ai);
        ai.wanderWaitTimer = 0.1f;
        ai.wanderApproach = 3.0f;
        calls.aim(chaseAimPoint(ai, true, nullptr));
        next = kTravel;
      }
      break;
    case kChoose:
      if (OnFooting(physics)) {
        ai.wanderWaitTimer -= static_cast<float>(dt);
        if (ai.wanderWaitTimer <= 0.0f) WanderDecide(*this, calls, next);
      }
      break;
    case kTravel:
      WanderTravel(*this, calls, dt, next);
      break;
    case kFight:
      WanderFight(*this, calls, dt, next);
      break;
    case kDig:
      WanderDig(*this, calls, dt, next);
      break;
    case kSpecial:
      WanderSpecial(*this, calls, dt, next);
      break;
    default:
      break;  // an unknown state does nothing
  }
  ai.heardNoise = false;
  if (next != ai.aiState) EnterWanderState(e, ai, next);
}

void AIController::guard(Entity& e, AIControl& ai, double dt) {
  TQ_GCHECK(ai.aiAttitude == AIAttitude::Guard);
  Humanoid& h = e.get<Humanoid>();
  Physics& physics = e.get<Physics>();
  Calls calls{*this, e, h, physics, ai};
  const sf::Vector2<double> p = e.position;
  const sf::Vector2<double> q = getPerceivedPlayerPosition(ai);
  const sf::Vector2<double> d = q - p;
  const float fdt = static_cast<float>(dt);
  int next = ai.aiState;

  switch (ai.aiState) {
    case kOnPost:
      if (ai.disturbed) {
        GuardStartle(ai, next);
        break;
      }
      ai.guardLookTimer -= fdt;
      if (ai.guardLookTimer > 0.0f) break;
      if (calls.playerVisible() && std::abs(d.x) <= ai.watchRange.x && d.y >= -ai.watchRange.y &&
          d.y <= ai.watchRange.y + 3.0) {
        react(e, h);
        ai.guardWaitTimer = 0.2f;
        ai.guardApproach = 3.0f;
        calls.aim(q);
        next = kPlanChase;
      } else {
        ai.guardLookTimer = static_cast<float>(0.25 + 0.1 * RandUnit());
        // Now and then it looks the other way.
        if (RandUnit() < 0.2) calls.aim(p + sf::Vector2<double>(h.facingRight != 0 ? -6.0 : 6.0, 0.0));
      }
      break;

    case kStartled:
      ai.startleTimer -= fdt;
      if (ai.startleTimer > 0.0f) break;
      if (calls.playerVisible() && std::abs(d.x) <= ai.chaseRange.x && d.y >= -ai.chaseRange.y &&
          d.y <= ai.chaseRange.y + 3.0) {
        react(e, h);
        Stop(ai);
        ai.guardWaitTimer = 0.1f;
        ai.guardApproach = 3.0f;
        calls.aim(q);
        next = kPlanChase;
      } else {
        ai.guardRetries = 0;
        Stop(ai);
        next = kReturn;
      }
      break;

    case kPlanChase: {
      if (!OnFooting(physics)) break;
      ai.guardWaitTimer -= fdt;
      if (ai.guardWaitTimer > 0.0f) break;
      EmptyPlan(ai);
      if (calls.ledgeStep()) {
        next = kFight;
        break;
      }
      bool planned = false;
      if (calls.playerVisible()) {
        const int r = ai.guardRetries;
        planned = calls.planTo(q, r, 2 * r + 3, r + 2);
        if (planned) {
          ai.planGoalKind = 1;
          next = ai.plan.empty() ? kFight : kChase;
        } else {
          ai.planGoalKind = 0;
        }
      }
      if (!planned) {
        if (ai.guardRetries < kMaxRetries) {
          ai.guardRetries += 1;
          ai.guardWaitTimer = static_cast<float>(0.15 + 0.1 * RandUnit());
          Stop(ai);
        } else {
          ai.guardRetries = 0;
          next = kReturn;
        }
      }
      break;
    }

    case kChase: {
      if (ai.disturbed) {
        GuardStartle(ai, next);
        break;
      }
      const bool visible = calls.playerVisible();
      ApproachRequest request;
      request.hasTarget = visible;
      request.checkReach = ai.planGoalKind == 1;
      request.target = visible ? q : sf::Vector2<double>(0.0, 0.0);
      request.reach = ai.guardApproach;
      request.origin = ai.guardPost;
      request.maxDx = ai.chaseRange.x;
      request.maxDy = ai.chaseRange.y;
      const ApproachResult result = calls.approach(request, dt);
      if (result.near) {
        next = kFight;
      } else if (result.outside) {
        Stop(ai);
        next = kReturn;
      } else if (result.finished) {
        Stop(ai);
        ai.guardWaitTimer = 0.25f;
        ai.guardApproach = 3.0f;
        next = kPlanChase;
      } else if (result.failed) {
        if (ai.guardRetries > 10) {
          ai.guardPost = p;
          Stop(ai);
          next = kOnPost;
        } else {
          ai.guardRetries += 1;
          ai.guardWaitTimer = 0.0f;
          next = kPlanChase;
        }
      } else if (result.goalMoved) {
        ai.guardRetries += 1;
        ai.guardWaitTimer = 0.0f;
        next = kPlanChase;
      }
      break;
    }

    case kFight: {
      const EngageResult r = calls.engagePlayer(dt);
      if (r.attack) {
        ai.requestAction = true;
      } else if (r.lost) {
        Stop(ai);
        next = kReturn;
      } else if (r.far) {
        Stop(ai);
        ai.guardWaitTimer = 0.2f;
        ai.guardApproach = 3.0f;
        react(e, h);
        calls.aim(q);
        next = kPlanChase;
      } else if (r.blocked) {
        Stop(ai);
        ai.guardRetries = 0;
        ai.guardWaitTimer = 0.2f;
        ai.guardApproach = 1.0f;
        next = kPlanChase;
      }
      break;
    }

    case kReturn:
      if (ai.disturbed) {
        GuardStartle(ai, next);
        break;
      }
      if (ai.guardReturning) {
        const PlanStatus status = calls.follow(dt);
        if (status.finished) {
          Stop(ai);
          next = kOnPost;
        } else if (status.failed || status.goalMoved) {
          Stretch(e);
          if (ai.guardRetries < kMaxRetries) {
            ai.guardRetries += 1;  // the plan is followed again next frame
          } else {
            ai.guardPost = p;
            TQ_LOG(DEBUG) << "Changed guard post";
            next = kOnPost;
          }
          Stop(ai);
        }
        break;
      }
      if (!OnFooting(physics)) break;
      ai.guardWaitTimer -= fdt;
      if (ai.guardWaitTimer > 0.0f) break;
      EmptyPlan(ai);
      if (calls.ledgeStep()) {
        ai.guardPost = p;
        next = kOnPost;
        break;
      }
      {
        const int r = ai.guardRetries;
        if (calls.planTo(ai.guardPost, r, 2 * r + 1, r + 1)) {
          if (!ai.plan.empty()) {
            ai.planGoalKind = 0;
            ai.guardReturning = true;
          } else {
            ai.guardPost = p;
            next = kOnPost;
          }
        } else if (ai.guardRetries < kMaxRetries) {
          ai.guardRetries += 1;
          ai.guardWaitTimer = ai.quickReturn ? 0.1f : static_cast<float>(0.25 + 0.25 * RandUnit());
        } else {
          // The post cannot be reached: guard here instead.
          ai.guardPost = p;
          TQ_LOG(DEBUG) << "Changed guard post";
          next = kOnPost;
        }
      }
      break;

    default:
      TQ_LOG(WARN) << "Bad state for guard! " << ai.aiState;
      break;
  }
  if (next != ai.aiState) EnterGuardState(ai, next);
}

}  // namespace tq
