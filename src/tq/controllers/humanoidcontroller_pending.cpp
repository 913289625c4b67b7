// The humanoid controller is not built yet (see core_systems.cpp); the core
// has none, so its callers skip it.

#include "tq/controllers/humanoidcontroller.h"

namespace tq {

// The control check.                                        (not built yet)
void HumanoidController::checkHumanoid(Entity& /*entity*/) {}

// The body tween.                                           (not built yet)
void HumanoidController::stretch(Entity& /*entity*/, float /*strength*/) {}

}  // namespace tq
