// The humanoid controller: held items. (skeleton: filled by its owner)

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <SFML/System/Vector2.hpp>

namespace tq {

void HumanoidController::wieldItem(Humanoid&, const EvWieldItem&) {}

void HumanoidController::updateHeldItemPose(Humanoid&, double) {}

void HumanoidController::aimArm(Humanoid&, bool, bool) {}

void HumanoidController::aimArmAhead(Humanoid&) {}

void HumanoidController::buildSwingTrail(Humanoid&) {}

void HumanoidController::emitSwingSpark(std::uint32_t, std::uint32_t, int, double, sf::Vector2<double>, int) {}

void ResetHeldItemTimers() {}

}  // namespace tq
