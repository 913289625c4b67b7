// The AI controller's system: its slots, set-up, sleep and wake, events, the
// player's trail and perception, special attacks and dig targets.

#include "tq/controllers/aicontroller.h"

#include <cmath>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/profiler.h"
#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller_internal.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/camera.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

// Drives the 2-second sleep tick of every AI.
double sTickTimer = 0.0;

constexpr double kTickPeriod = 2.0;
constexpr float kMinSleepAge = 5.0f;
// Beyond these distances from the camera an AI falls asleep ...
constexpr double kSleepDx = 64.0;
constexpr double kSleepDy = 48.0;
// ... and within these it wakes.
constexpr double kWakeDx = 58.0;
constexpr double kWakeDy = 42.0;
constexpr float kTrailPeriod = 0.05f;
constexpr double kNoiseRange = 8.0;
constexpr std::int32_t kTalkerInteractive = 5;

void CountDownToZero(float& timer, double dt) {
  if (timer <= 0.0f) return;
  timer = static_cast<float>(timer - dt);
  if (timer < 0.0f) timer = 0.0f;
}

std::uint16_t ForegroundType(int x, int y) { return ForegroundBlockAt({x, y}).type; }

}  // namespace

AIController::AIController()
    : mCrowdGrid(16, 16, 0.0), mPathGrid(kPathGridSize, kPathGridSize, nullptr), mPathCellPool(new PathCellPool) {}

AIController::~AIController() = default;

bool AIController::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<AIControl>(); }

void AIController::onComponentEnabled(Entity& entity, ComponentID /*id*/) {
  if (!entity.has<Humanoid>() && !entity.has<Animal>()) {
    TQ_LOG(G_FATAL) << "Check failed: (e.has<Humanoid>() || e.has<Animal>()): "
                    << "AIControl needs humanoid or animal control component!";
  }
  if (!entity.has<Physics>()) {
    TQ_LOG(G_FATAL) << "Check failed: (e.has<Physics>()): " << "AIControl needs physics component!";
  }
  // Set up again by the next update.
  entity.get<AIControl>().initialised = false;
}

void AIController::onComponentDisabled(Entity& /*entity*/, ComponentID /*id*/) {}

void AIController::update(int phase, double dt) {
  if (phase != 2 || mPaused) return;
  ProfileScope scope("AIControl");

  sTickTimer += dt;
  const bool tick = sTickTimer > kTickPeriod;
  if (tick) sTickTimer = 0.0;

  if (mAttackBudget > 0.0) mAttackBudget -= dt;
  for (int y = 0; y < mCrowdGrid.height(); ++y) {
    for (int x = 0; x < mCrowdGrid.width(); ++x) {
      double& crowd = mCrowdGrid.at(x, y);
      if (crowd > 0.0) crowd -= dt;
    }
  }

  if (isPlayerVisible()) {
    mTrailTimer = static_cast<float>(mTrailTimer + dt);
    if (mTrailTimer >= kTrailPeriod) {
      mTrailTimer = 0.0f;
      mPlayerTrail[(mPlayerTrailStart + mPlayerTrailCount) % kTrailSize] = mPlayerPosition;
      if (mPlayerTrailCount < kTrailSize) {
        ++mPlayerTrailCount;
      } else {
        mPlayerTrailStart = (mPlayerTrailStart + 1) % kTrailSize;
      }
    }
  }

  if (mWorldChanged) {
    mRefreshTimer = static_cast<float>(mRefreshTimer + dt);
    if (mRefreshTimer > 1.0f) refreshPathGrid();
  }

  const Camera* camera = gCore->camera;
  for (AIControl& ai : gCore->entitySystem->getComponentArray<AIControl>()) {
    Entity& entity = ai.getEntity();
    if (!ai.initialised) {
      setUpAI(entity, ai);
      ai.initialised = true;
    }
    ai.age = static_cast<float>(ai.age + dt);
    CountDownToZero(ai.soundCooldown, dt);
    CountDownToZero(ai.talkTimer, dt);

    ai.reactionRedrawTimer = static_cast<float>(ai.reactionRedrawTimer - dt);
    if (ai.reactionRedrawTimer < 0.0f) {
      ai.reactionRedrawTimer = static_cast<float>(0.1 + 0.9 * RandUnit());
      ai.reactionTime = static_cast<float>(0.9 + 0.2 * RandUnit());
    }

    if (tick && ai.age > kMinSleepAge && camera != nullptr) {
      const sf::Vector2<double> centre = camera->getCentre();
      const double dx = std::fabs(centre.x - entity.position.x);
      const double dy = std::fabs(centre.y - entity.position.y);
      const bool fallAsleep = !ai.asleep && (dx > kSleepDx || dy > kSleepDy);
      const bool wake = ai.asleep && dx < kWakeDx && dy < kWakeDy;
      if (fallAsleep || wake) {
        const Humanoid* h = entity.has<Humanoid>() ? &entity.get<Humanoid>() : nullptr;
        if (h != nullptr && h->initialised && h->dead) {
          // A corpse is not put away: whatever its world object times for it
          // ends now.
          if (entity.has<WorldObject>()) entity.get<WorldObject>().decayTime = 0.0;
        } else {
          setAsleep(entity, ai, fallAsleep);
        }
      }
    }

    if (!ai.asleep) think(entity, ai, dt);
  }
}

void AIController::clearFrameState() {
  for (int y = 0; y < mCrowdGrid.height(); ++y) {
    for (int x = 0; x < mCrowdGrid.width(); ++x) mCrowdGrid.at(x, y) = 0.0;
  }
  mAttackBudget = 0.0;
}

void AIController::onEvent(EventType kind, void* record) {
  EntitySystem& entities = *gCore->entitySystem;
  switch (kind) {
    case EV_SET_BLOCK: {
      const auto& set = *static_cast<const EvSetBlock*>(record);
      if (set.type == 0 || set.wall) return;
      const double cx = static_cast<double>(set.x);
      const double cy = static_cast<double>(set.y);
      for (AIControl& ai : entities.getComponentArray<AIControl>()) {
        if (ai.heardNoise) continue;
        const Entity& e = ai.getEntity();
        if (std::hypot(e.position.x - cx, e.position.y - cy) >= kNoiseRange) continue;
        ai.heardNoise = true;
        ai.heardCell = sf::Vector2i(static_cast<int>(set.x), static_cast<int>(set.y));
      }
      return;
    }
    case EV_DAMAGE_ENTITY: {
      const auto& damage = *static_cast<const EvDamageEntity*>(record);
      Entity& e = entities.getEntity(damage.entity);
      if (!e.valid() || !e.has<AIControl>() || !e.has<Humanoid>()) return;
      AIControl& ai = e.get<AIControl>();
      if (ai.friendly) {
        SetHumanoidJumpPressed(e.id, false, 1.0);
        SetHumanoidDownPressed(e.id, false);
        SetHumanoidUpPressed(e.id, false);
        SetHumanoidLeftPressed(e.id, false);
        SetHumanoidRightPressed(e.id, false);
        gCore->humanoidController->stopAction(e.id, false);
        ai.paused = true;
        ai.jumpHeld = false;
        ai.pauseTimer = 0.4f;
      } else if (ai.aiMode == 0) {
        ai.pressLeft = ai.pressRight = ai.pressJump = ai.pressDown = false;
        ai.moveSpeed = 1.0;
        ai.disturbed = true;
      }
      return;
    }
    case EV_ENTITY_LANDED: {
      const auto& landed = *static_cast<const EvEntityLanded*>(record);
      Entity& e = entities.getEntity(landed.entity);
      if (!e.valid() || !e.has<AIControl>()) return;
      if (landed.maxY <= 0.0f) e.get<AIControl>().landed = true;
      return;
    }
    case EV_ENTITY_STEPPED_ON_FIXED_ENTITY: {
      const auto& stepped = *static_cast<const EvEntitySteppedOnFixedEntity*>(record);
      Entity& e = entities.getEntity(stepped.entity);
      if (!e.valid() || !e.has<AIControl>()) return;
      Entity& fixed = entities.getEntity(stepped.fixedEntity);
      if (!fixed.valid() || !fixed.has<WorldObject>()) return;
      // Only objects that are not in the path grid as something to stand on.
      if (!fixed.get<WorldObject>().solid) e.get<AIControl>().dropTimer = 0.2f;
      return;
    }
    case EV_WIELD_ITEM: {
      const auto& wield = *static_cast<const EvWieldItem*>(record);
      Entity& e = entities.getEntity(wield.entity);
      if (!e.valid() || !e.has<AIControl>() || !e.has<Humanoid>()) return;
      e.get<AIControl>().wieldChanged = true;
      return;
    }
    default:
      return;
  }
}

void AIController::setUpAI(Entity& entity, AIControl& ai) {
  ai.disturbed = false;
  ai.requestAction = false;
  ai.pressLeft = ai.pressRight = ai.pressJump = ai.pressDown = false;
  ai.chatterTimer = static_cast<float>(30.0 + 110.0 * RandUnit());
  ai.reactionTime = static_cast<float>(0.9 + 0.2 * RandUnit());

  if (ai.friendly) {
    if (entity.has<Interactive>() && entity.get<Interactive>().kind == kTalkerInteractive) {
      ai.chatterTimer = static_cast<float>(20.0 + 30.0 * RandUnit());
    }
    if (entity.has<Humanoid>()) setAttackRanges(ai);
    return;
  }

  // A fresh plan block.
  ai.plan.clear();
  ai.planIndex = -1;
  ai.planGoal = {0.0, 0.0};
  ai.planGoalKind = 0;
  ai.planCheckTimer = 0.0f;
  ai.goalCheckTimer = 0.0f;
  ai.actionTimer = 0.0f;
  ai.actionStarted = false;
  ai.actionStartPos = {0.0, 0.0};
  ai.actionLanded = true;
  ai.doorTimer = 0.0f;
  ai.doorAttempts = 0;
  ai.disturbed = false;
  ai.startleTimer = 0.0f;
  ai.requestAction = false;
  ai.requestAttack = false;
  ai.moveDecisionTimer = 0.0f;
  ai.attackTimer = 0.0f;
  ai.checkTimer = 0.0f;
  ai.wieldChanged = true;
  ai.attackReach = 1.0;
  ai.backOffDistance = 0.5;
  ai.approachDistance = 1.5;
  ai.attackHeight = 3.0;
  ai.heardNoise = false;
  ai.heardCell = {0, 0};
  ai.progressSamples = AIControl::ProgressSamples();

  ai.specialFired = false;
  ai.specialWindUp = 0.0f;
  ai.specialRecovery = 0.0f;
  ai.specialEffectTimer = 0.0f;
  ai.specialTargetCell = {0, 0};

  // The guard and wander machines; their configuration stays.
  ai.guardLookTimer = 0.0f;
  ai.guardApproach = 3.0f;
  ai.guardReturning = false;
  ai.guardWaitTimer = 0.0f;
  ai.guardRetries = 0;
  ai.wanderIdleTimer = 0.0f;
  ai.wanderWaitTimer = 0.0f;
  ai.wanderApproach = 3.0f;
  ai.wanderRetries = 0;
  ai.specialCooldown = static_cast<float>(2.0 + 6.0 * RandUnit());
  ai.engaged = false;
  ai.specialArmed = false;
  ai.targetCell = {0, 0};
  ai.digTimer = 0.0f;

  if (ai.aiMode == 0) {
    if (ai.aiAttitude == AIAttitude::WanderLocal) {
      ai.aiState = 9;
      ai.wanderIdleTimer = static_cast<float>(1.0 + RandUnit());
    } else if (ai.aiAttitude == AIAttitude::Guard) {
      ai.aiState = 5;
    }
  }

  if (entity.has<Humanoid>()) setAttackRanges(ai);
}

void AIController::setAsleep(Entity& entity, AIControl& ai, bool asleep) {
  ai.asleep = asleep;
  Humanoid* h = entity.has<Humanoid>() ? &entity.get<Humanoid>() : nullptr;
  if (asleep) {
    entity.disable<Physics>();
    if (h != nullptr) h->frozen = true;
  } else {
    entity.enable<Physics>();
    if (h != nullptr) {
      h->frozen = false;
      h->awaitPhysics = true;
    }
  }
}

sf::Vector2<double> AIController::getPlayerPositionAt(float delay) const {
  const int n = mPlayerTrailCount;
  if (delay <= 0.0f || n < 1 || !isPlayerVisible()) return mPlayerPosition;
  const double steps = std::floor(static_cast<double>(delay) / 0.05);
  const int k = steps >= static_cast<double>(n - 1) ? n - 1 : static_cast<int>(steps);
  return mPlayerTrail[(mPlayerTrailStart + n - 1 - k) % kTrailSize];
}

sf::Vector2<double> AIController::getPerceivedPlayerPosition(const AIControl& ai) const {
  float factor = 0.0f;
  switch (ai.reactionLevel) {
    case 0: factor = 1.0f; break;
    case 1: factor = 0.6f; break;
    case 2: factor = 0.33f; break;
    case 3: factor = 0.15f; break;
    default: factor = 0.0f; break;
  }
  return getPlayerPositionAt(ai.reactionTime * factor);
}

bool AIController::startSpecialAttack(Entity& entity, AIControl& ai) {
  if (ai.specialCooldown > 0.0f) return false;
  ai.specialFired = false;
  ai.specialWindUp = 0.0f;
  ai.specialRecovery = 0.0f;
  ai.specialEffectTimer = 0.0f;
  ai.specialTargetCell = {0, 0};

  if (ai.specialStyle == 2) {
    ai.specialCooldown = static_cast<float>(5.0 + 5.0 * RandUnit());
    return true;
  }
  if (ai.specialStyle != 1 && ai.specialStyle != 3) return false;

  ai.specialCooldown = static_cast<float>(5.0 + 5.0 * RandUnit());
  sf::Vector2i base;
  if (mPlayerPresent) {
    base = sf::Vector2i(static_cast<int>(mPlayerPosition.x), static_cast<int>(mPlayerPosition.y));
  } else {
    base = sf::Vector2i(static_cast<int>(entity.position.x), static_cast<int>(entity.position.y));
    if (ai.specialStyle == 1) {
      base.x += CRand() % 13 - 6;
      base.y += CRand() % 13 - 6;
    } else {
      base.x += RandInt(-6, 6);
      base.y += RandInt(-6, 6);
    }
  }
  base.x += CRand() % 7 - 3;
  base.y += CRand() % 5 - 2;
  ai.specialTargetCell = base;
  return true;
}

sf::Vector2<double> AIController::sensingBox(const AIControl& ai) {
  return ai.wideRange != 0 ? sf::Vector2<double>(26.0, 16.0) : sf::Vector2<double>(13.0, 8.0);
}

sf::Vector2<double> AIController::chaseAimPoint(const AIControl& ai, bool followsPlayer,
                                                const sf::Vector2i* cell) const {
  if (followsPlayer) return getPerceivedPlayerPosition(ai);
  if (cell != nullptr) return {cell->x + 0.5, cell->y + 0.5};
  return mFallbackPoint;
}

sf::Vector2i AIController::findDigTarget(Entity& entity, sf::Vector2i from, sf::Vector2i to) const {
  static constexpr int kRowOrders[3][4] = {{0, 1, -1, 2}, {1, 2, -1, 0}, {-2, 1, -1, 0}};
  const int* rows = kRowOrders[CRand() % 3];
  const int step = to.x > from.x ? 1 : -1;
  for (int x = from.x; x != to.x; x += step) {
    const float t = static_cast<float>(x - from.x) / static_cast<float>(to.x - from.x);
    const int base = static_cast<int>(static_cast<float>(from.y) + t * static_cast<float>(to.y - from.y));
    for (int i = 0; i < 4; ++i) {
      const int y = base + rows[i];
      if (isDiggableCell(entity, x, y) && !canStandAt(x, y)) return {x, y};
    }
  }
  return {0, 0};
}

bool AIController::isDiggableCell(Entity& entity, int x, int y) const {
  const std::uint16_t type = ForegroundType(x, y);
  if (type == 0) return false;
  if (ForegroundType(x + 1, y) != 0 && ForegroundType(x - 1, y) != 0 && ForegroundType(x, y - 1) != 0 &&
      ForegroundType(x, y + 1) != 0) {
    return false;
  }
  const EntityID tool = entity.has<Humanoid>() ? entity.get<Humanoid>().wieldedItem : InvalidID;
  const MiningAbility ability = GetMiningAbility(entity.id, tool, GetBlockInfo(type, true));
  return ability.canDestroy && ability.canMine;
}

sf::Vector2i CrowdSquareOf(sf::Vector2<double> position) {
  return {(static_cast<int>(std::floor(position.x)) - 256) / 16, (static_cast<int>(std::floor(position.y)) - 256) / 16};
}

void ResetAITimersForTests() {
  sTickTimer = 0.0;
  ResetJumpCalibrationForTests();
}

}  // namespace tq
