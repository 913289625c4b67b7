// The humanoid controller is not built yet (see core_systems.cpp); the core
// has none, so its callers skip it.

#include "tq/controllers/humanoidcontroller.h"

namespace tq {

// The control check.                                        (not built yet)
void HumanoidController::checkHumanoid(Entity& /*entity*/) {}

}  // namespace tq
