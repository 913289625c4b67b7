// The humanoid controller: worn items. (skeleton: filled by its owner)

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <SFML/System/Vector2.hpp>

namespace tq {

EntityID HumanoidController::wearItem(Humanoid&, int, int) { return InvalidID; }

void HumanoidController::unwearItem(EntityID, int) {}

void HumanoidController::poseWornItem(Humanoid&, int) {}

void HumanoidController::refreshWornGlow(Humanoid&) {}

bool CanWearItemAt(EntityID, int) { return false; }

}  // namespace tq
