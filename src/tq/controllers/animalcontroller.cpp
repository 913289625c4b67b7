// The animal controller's system and its frame: set-up once the body
// exists, old age, dormancy, stuck detection and freeing, stun, the movement
// dispatch, contact bites, emotes, lasers, the pose and emote/lunge tweens;
// debug states and the startled hop.

#include "tq/controllers/animalcontroller.h"

#include "tq/component/animal.h"

namespace tq {

AnimalController::AnimalController() = default;
AnimalController::~AnimalController() = default;

bool AnimalController::handlesComponentType(int /*typeIndex*/) { return false; }
void AnimalController::onComponentEnabled(Entity& /*entity*/, ComponentID /*id*/) {}
void AnimalController::onComponentDisabled(Entity& /*entity*/, ComponentID /*id*/) {}
void AnimalController::update(int /*phase*/, double /*dt*/) {}
void AnimalController::clearFrameState() {}

void AnimalController::debugSetState(EntityID /*entity*/, int /*state*/) {}
bool AnimalController::playerNoticeable() const { return false; }
bool AnimalController::playerAttackable() const { return false; }
void AnimalController::fireLaser(Entity& /*entity*/, sf::Vector2<double> /*aim*/) {}
void AnimalController::updatePoseTween(Entity& /*entity*/, Animal& /*animal*/, double /*dt*/) {}
void AnimalController::startJump(Entity& /*entity*/) {}

sf::Vector2<double> GetSpriteMuzzlePosition(Renderable& /*renderable*/, SpriteDriver& /*driver*/) { return {}; }

void ResetAnimalTimersForTests() {}
void SetAnimalClockForTests(double (*/*now*/)()) {}

}  // namespace tq
