// The animal controller's reactions to deaths, damage, landings, contact
// with the player and submersion.

#include "tq/controllers/animalcontroller.h"

namespace tq {

void AnimalController::onEvent(EventType /*kind*/, void* /*record*/) {}

}  // namespace tq
