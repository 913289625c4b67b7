// The species set-up of a new animal once its body exists.

#include "tq/controllers/animalcontroller.h"

namespace tq {

void AnimalController::setUpAnimal(Entity& /*entity*/, Animal& /*animal*/, Mob& /*mob*/) {}

void AttachToParentSprite(EntityID /*parent*/, EntityID /*child*/) {}

}  // namespace tq
