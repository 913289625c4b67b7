// The leaper: its grounded wait and decisions, leaps, cobweb weaving and the
// spiders' spitting.

#include "tq/controllers/animalcontroller.h"

namespace tq {

void AnimalController::updateLeaper(Entity& /*entity*/, Animal& /*animal*/, Mob& /*mob*/, double /*dt*/) {}

}  // namespace tq
