// The humanoid controller: attach points, the muzzle and the arm pose. (skeleton: filled by its owner)

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <SFML/System/Vector2.hpp>

namespace tq {

bool FindHumanoidAttachPoint(EntityID, sf::Vector2<double>, int&, int&, int&, int&) { return false; }

bool FindAttachPoint(const ItemInfo*, sf::Vector2<double>, int&, int&, int&, int&, int, int) { return false; }

void GetHumanoidMuzzle(sf::Vector2<double>&, sf::Vector2<double>&, Entity&, Humanoid&) {}

void HumanoidController::resetArmPose(Humanoid&) {}

}  // namespace tq
