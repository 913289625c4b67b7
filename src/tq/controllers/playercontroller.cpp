// The player controller: recharging, item pickup, letting go of ladders and
// the player's mouse and action input.

#include "tq/controllers/playercontroller.h"

namespace tq {

double PlayerController::sRechargeTimer = 0.0;

RectDistance DistanceToRect(sf::Vector2<double> /*point*/, sf::Vector2<double> /*min*/, sf::Vector2<double> /*max*/) {
  return {};
}

PlayerController::PlayerController() = default;
PlayerController::~PlayerController() = default;

bool PlayerController::handlesComponentType(int /*typeIndex*/) { return false; }
void PlayerController::onComponentEnabled(Entity& /*entity*/, ComponentID /*id*/) {}
void PlayerController::onComponentDisabled(Entity& /*entity*/, ComponentID /*id*/) {}
void PlayerController::update(int /*phase*/, double /*dt*/) {}
void PlayerController::clearFrameState() {}
void PlayerController::onEvent(EventType /*kind*/, void* /*record*/) {}
void PlayerController::applyAimTarget() {}
void PlayerController::onMouseButton(const sf::Event& /*event*/) {}
void PlayerController::onActionInput(int& /*action*/) {}
void PlayerController::setInputEnabled(bool /*enabled*/) {}

void ResetPlayerControllerTimersForTests() { PlayerController::sRechargeTimer = 0.0; }

}  // namespace tq
