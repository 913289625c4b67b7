#pragma once
// Test seam of the wander and guard machines. While a script is set, the
// routines the machines consult (the player's visibility, planning, plan
// following, ledge steps, engagement, special attacks) answer from it
// wherever it holds an answer, and the real routine runs otherwise; the
// requests the machines make are recorded in it. Main thread only.

#include <optional>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/controllers/aicontroller.h"

namespace tq {

struct WanderGuardScript {
  std::optional<bool> playerVisible;
  // planPathTo: a success appends planSteps Walk steps to the target (none:
  // the AI stands at its goal) and sets planGoal.
  std::optional<bool> plan;
  int planSteps = 1;
  std::optional<PlanStatus> follow;
  std::optional<bool> ledgeStep;
  std::optional<EngageResult> engagePlayer;
  std::optional<EngageResult> engage;
  std::optional<ApproachResult> approach;
  std::optional<bool> special;  // startSpecialAttack

  std::vector<PlanRequest> planRequests;
  std::vector<sf::Vector2<double>> planTargets;
  std::vector<EngageRequest> engageRequests;
  std::vector<ApproachRequest> approachRequests;
  int specialCalls = 0;
};

// Null ends the script.
void SetWanderGuardScriptForTests(WanderGuardScript* script);

}  // namespace tq
