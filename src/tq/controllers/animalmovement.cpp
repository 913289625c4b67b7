// The helpers every movement routine shares, and the walker, the slug and
// the immobile animal.

#include "tq/controllers/animalcontroller.h"

namespace tq {

void AnimalController::updateWalker(Entity& /*entity*/, Animal& /*animal*/, Mob& /*mob*/, double /*dt*/) {}
void AnimalController::decideWalk(Entity& /*entity*/, Animal& /*animal*/, Mob& /*mob*/, Physics& /*physics*/,
                                  double /*dt*/) {}
void AnimalController::applyWalk(Entity& /*entity*/, Animal& /*animal*/, Mob& /*mob*/, Physics& /*physics*/,
                                 double /*dt*/) {}
void AnimalController::updateSlug(Entity& /*entity*/, Animal& /*animal*/, Mob& /*mob*/, double /*dt*/) {}
void AnimalController::updateImmobile(Entity& /*entity*/, Animal& /*animal*/, Mob& /*mob*/, double /*dt*/) {}
void AnimalController::stand(Entity& /*entity*/, Animal& /*animal*/) {}
void AnimalController::startWalking(Entity& /*entity*/, Animal& /*animal*/, bool /*right*/) {}
void AnimalController::startHop(Entity& /*entity*/, Mob& /*mob*/, Animal& /*animal*/) {}
void AnimalController::hide(Entity& /*entity*/, Animal& /*animal*/) {}
void AnimalController::emote(EntityID /*entity*/) {}
void AnimalController::setAirAnimation(Entity& /*entity*/, Animal& /*animal*/, float /*vy*/) {}
void AnimalController::playTakeoffEffects(Entity& /*entity*/, Mob& /*mob*/, Animal& /*animal*/, float /*volume*/) {}
void AnimalController::resetTwoStep(Entity& /*entity*/, Animal& /*animal*/) {}
double AnimalController::walkStyleFactor(Entity& /*entity*/, Animal& /*animal*/, double /*dt*/) { return 1.0; }

int EmoteSoundToSfx(int /*emoteSound*/) { return -1; }
WallScan ScanForWalls(Entity& /*entity*/) { return {}; }
sf::Vector2i PickRandomCell(const sf::Vector2i* first, const sf::Vector2i* /*last*/) { return *first; }

}  // namespace tq
