// The humanoid controller: the body animation. (skeleton: filled by its owner)

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <SFML/System/Vector2.hpp>

namespace tq {

void HumanoidController::updateAnimation(Humanoid&, double) {}

}  // namespace tq
