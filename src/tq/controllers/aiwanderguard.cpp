// The wander and guard state machines of ordinary AIs.

#include "tq/controllers/aicontroller.h"

namespace tq {

void AIController::wander(Entity& /*entity*/, AIControl& /*ai*/, double /*dt*/) {}
void AIController::guard(Entity& /*entity*/, AIControl& /*ai*/, double /*dt*/) {}

}  // namespace tq
