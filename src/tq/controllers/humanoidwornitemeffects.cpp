// The humanoid controller: what wearing brings. (skeleton: filled by its owner)

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <SFML/System/Vector2.hpp>

namespace tq {

void HumanoidController::applyWornItem(Entity&, Humanoid&, EntityID, int) {}

void HumanoidController::takeOffWornItem(Humanoid&, int) {}

void HumanoidController::copyWornGroup(WornItem& destination, const WornItem& source) { destination = source; }

}  // namespace tq
