// The animal controller is not built yet (see core_systems.cpp); the core
// has none, so its callers skip it.

#include "tq/controllers/animalcontroller.h"

namespace tq {

// The jump state.                                           (not built yet)
void AnimalController::startJump(Entity& /*entity*/) {}

}  // namespace tq
