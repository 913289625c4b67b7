// The flyer, the darter, the hoverer and the swimmer, and the direction
// searches of flight.

#include "tq/controllers/animalcontroller.h"

namespace tq {

void AnimalController::updateFlyer(Entity& /*entity*/, Animal& /*animal*/, Mob& /*mob*/, double /*dt*/) {}
void AnimalController::updateDarter(Entity& /*entity*/, Animal& /*animal*/, Mob& /*mob*/, double /*dt*/) {}
void AnimalController::updateHoverer(Entity& /*entity*/, Animal& /*animal*/, Mob& /*mob*/, double /*dt*/) {}
void AnimalController::updateSwimmer(Entity& /*entity*/, Animal& /*animal*/, Mob& /*mob*/, double /*dt*/) {}

sf::Vector2<double> FindFlightDirection(double /*x*/, double /*y*/, double /*dx*/, double /*dy*/, double /*reach*/) {
  return {};
}
sf::Vector2<double> FindDartDirection(double /*x*/, double /*y*/, double /*dx*/, double /*dy*/, double /*reach*/) {
  return {};
}

}  // namespace tq
