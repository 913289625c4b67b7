#pragma once
// tq::AIControl: the state of a computer-controlled humanoid: its
// configuration (set when it is created), its behaviour state machine, its
// plan over the path grid and its timers. The AI controller gives the fields
// their meaning (controllers/aicontroller.h).

#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "tq/component/component.h"
#include "tq/controllers/aitypes.h"
#include "vek/inlined_vector.h"

namespace tq {

struct AIControl : Component {
  // Distances to the current walk point, one per sample, oldest first from head.
  struct ProgressSamples {
    float values[32] = {};
    std::int32_t count = 0;
    std::int32_t head = 0;
    float timer = 0.0f;
  };

  // Defined in component.cpp, not inline: the plan list is big.
  AIControl();
  AIControl(const AIControl&);
  AIControl& operator=(const AIControl&);
  ~AIControl();

  // ---- configuration and behaviour ----
  bool friendly = false;   // the villager flag: talks and trades, does not attack
  bool halted = false;     // stands still and looks around
  bool crowdAware = true;  // counts itself into the crowd grid and respects it
  std::int32_t aiMode = 0;  // 0 by attitude, 3 jump calibration, others friendly
  AIAttitude aiAttitude = AIAttitude::WanderLocal;
  std::int32_t aiState = 9;  // the wander behaviour starts in state 9
  std::int32_t reactionLevel = 2;  // 0..4: how quickly it sees the player move
  std::int32_t wideRange = 1;      // non-zero: the larger sensing box
  std::int32_t specialStyle = 0;   // 1, 2 or 3: the special attack; others none

  // ---- the plan ----
  vek::inlined_vector<AIAction, 64, true> plan;
  std::int32_t planIndex = -1;  // -1: execution not started
  sf::Vector2<double> planGoal{0.0, 0.0};
  std::int32_t planGoalKind = 0;  // 0 none, 1 the player, 2 a block cell
  float planCheckTimer = 0.0f;
  float goalCheckTimer = 0.0f;
  float actionTimer = 0.0f;
  bool actionStarted = false;
  sf::Vector2<double> actionStartPos{0.0, 0.0};
  bool actionLanded = false;
  float doorTimer = 0.0f;
  std::int32_t doorAttempts = 0;
  bool disturbed = false;  // hit this frame (mode 0, not friendly)
  float startleTimer = 0.0f;
  bool requestAction = false;
  bool requestAttack = false;
  // Engagement timers.
  float moveDecisionTimer = 0.0f;
  float attackTimer = 0.0f;
  float checkTimer = 0.0f;
  bool wieldChanged = false;
  // Attack ranges.
  double attackReach = 0.0;
  double backOffDistance = 0.0;
  double approachDistance = 0.0;
  double attackHeight = 0.0;
  bool heardNoise = false;  // a block was placed nearby
  sf::Vector2i heardCell{0, 0};
  ProgressSamples progressSamples;

  // ---- special attack ----
  bool specialFired = false;
  float specialWindUp = 0.0f;
  float specialRecovery = 0.0f;
  float specialEffectTimer = 0.0f;
  sf::Vector2i specialTargetCell{0, 0};

  // ---- guard and wander ----
  // Guard configuration: the post, the box around the AI in which the player
  // is noticed and the box around the post within which it is chased
  // (columns, rows); quickReturn: back to the post soon, retrying fast.
  sf::Vector2<double> guardPost{0.0, 0.0};
  sf::Vector2<double> watchRange{0.0, 0.0};
  sf::Vector2<double> chaseRange{0.0, 0.0};
  bool quickReturn = false;
  float guardLookTimer = 0.0f;
  float guardApproach = 3.0f;
  bool guardReturning = false;
  float guardWaitTimer = 0.0f;
  std::int32_t guardRetries = 0;
  float wanderIdleTimer = 0.0f;
  float wanderWaitTimer = 0.0f;
  float wanderApproach = 3.0f;
  std::int32_t wanderRetries = 0;
  // The further wander fields, cleared by set-up.
  bool engaged = false;
  bool specialArmed = false;
  sf::Vector2i targetCell{0, 0};  // the block cell a dig aims at
  float digTimer = 0.0f;

  // ---- buttons and landing ----
  bool pressLeft = false;
  bool pressRight = false;
  bool pressJump = false;
  bool pressDown = false;
  bool landed = false;
  double moveSpeed = 1.0;

  // ---- dialogue and timers ----
  // The seed of its line sequence, lines spoken or heard so far, the pause
  // after some lines and the count when it was last set.
  std::int32_t talkSeed = 0;
  std::int32_t talkCount = 0;
  float talkTimer = 0.0f;
  std::int32_t talkMark = 0;
  float soundCooldown = 0.0f;
  float dropTimer = 0.0f;  // after stepping on a fixed entity
  bool initialised = false;
  float age = 0.0f;
  float idleTimer = 0.0f;
  float chatterTimer = 0.0f;

  // ---- friendly behaviour and jump calibration ----
  bool jumpHeld = false;
  float edgeCheckTimer = 0.0f;
  bool calLanded = false;
  bool calJumping = false;
  double calHoldTime = 0.0;
  double calMoveTime = 0.0;
  double calTimer = 0.0;
  sf::Vector2<double> calStart{0.0, 0.0};
  sf::Vector2<double> calLanding{0.0, 0.0};
  sf::Vector2<double> calApex{0.0, 0.0};
  bool calToRight = false;
  bool paused = false;  // a hit stops a friendly AI for a moment
  float pauseTimer = 0.0f;
  bool fleeing = false;
  float fleeTimer = 0.0f;
  float reactionTime = 1.0f;  // 0.9..1.1, redrawn now and then
  float reactionRedrawTimer = 0.0f;
  // Stuck detection of the friendly stroll.
  float sampleTimer = 0.0f;
  sf::Vector2<double> lastSample{0.0, 0.0};
  std::int32_t sampleCount = 0;
  float samples[5] = {100.0f, 100.0f, 100.0f, 100.0f, 100.0f};
  bool asleep = false;  // physics disabled, humanoid frozen
  float specialCooldown = 0.0f;

  // ---- combat and provocation ----
  bool mNoMeleeTarget = false;  // swings pass through it unless it is the locked target
  bool hostile = false;         // a provoked villager: friendly is cleared with it
};

}  // namespace tq
