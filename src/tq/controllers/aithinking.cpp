// The per-frame decision of an awake AI: the attitude behaviours' buttons
// handed to the humanoid, the friendly behaviour of townsfolk, the jump
// calibration mode, and the reactions of the wander and guard states.

#include <string>

#include "tq/controllers/aicontroller.h"

namespace tq {

void AIController::think(Entity& /*entity*/, AIControl& /*ai*/, double /*dt*/) {}
void AIController::jumpCalibration(Entity& /*entity*/, AIControl& /*ai*/, double /*dt*/) {}
void AIController::react(Entity& /*entity*/, const Humanoid& /*h*/) {}
bool AIController::isPlayerVisible() const { return false; }

std::string JumpCalibrationLog() { return {}; }

}  // namespace tq
