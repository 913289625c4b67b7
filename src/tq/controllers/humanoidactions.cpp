// The humanoid controller: held-item state, mining and the action requests. (skeleton: filled by its owner)

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <SFML/System/Vector2.hpp>

namespace tq {

bool Humanoid::wieldsRanged() const { return false; }

bool Humanoid::wieldsAttachable() const { return false; }

bool Humanoid::wieldsUsable() const { return false; }

void HumanoidController::refreshWieldState(Humanoid&) {}

void HumanoidController::hitBlock(Humanoid&, std::uint32_t, std::uint32_t) {}

void HumanoidController::hitTargetBlock(Humanoid&, std::uint32_t, std::uint32_t) {}

void HumanoidController::postTryPlaceBlock(Humanoid&, std::uint32_t, std::uint32_t) {}

void HumanoidController::postTryAttachItem(Humanoid&) {}

void HumanoidController::postTryUseItem(Humanoid&) {}

void HumanoidController::postActivateWorldObject(Humanoid&, EntityID, sf::Vector2<double>) {}

void HumanoidController::updateHandVisibility(Humanoid&) {}

bool IsCellWithinReach(int, int, int, int) { return false; }

bool IsBlockWithinReach(sf::Vector2<double>, std::uint32_t, std::uint32_t) { return false; }

double ToolWearFactor(int, int) { return 0.0; }

sf::Vector2f WieldedItemScale(EntityID) { return {1.1f, 1.1f}; }

}  // namespace tq
