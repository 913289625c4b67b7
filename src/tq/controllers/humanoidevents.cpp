// The humanoid controller: the controller's events. (skeleton: filled by its owner)

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <SFML/System/Vector2.hpp>

namespace tq {

void HumanoidController::onEvent(EventType, void*) {}

void HumanoidController::startDeathFall(Entity&, Humanoid&, float) {}

}  // namespace tq
