// The AI controller's system: its slots, set-up, sleep and wake, events, the
// player's trail and perception, special attacks and dig targets.

#include "tq/controllers/aicontroller.h"

#include "tq/component/aicontrol.h"
#include "tq/controllers/aicontroller_internal.h"

namespace tq {

AIController::AIController()
    : mCrowdGrid(16, 16, 0.0), mPathGrid(kPathGridSize, kPathGridSize, nullptr), mPathCellPool(new PathCellPool) {}

AIController::~AIController() = default;

bool AIController::handlesComponentType(int /*typeIndex*/) { return false; }
void AIController::onComponentEnabled(Entity& /*entity*/, ComponentID /*id*/) {}
void AIController::onComponentDisabled(Entity& /*entity*/, ComponentID /*id*/) {}
void AIController::update(int /*phase*/, double /*dt*/) {}
void AIController::clearFrameState() {}
void AIController::onEvent(EventType /*kind*/, void* /*record*/) {}

void AIController::setUpAI(Entity& /*entity*/, AIControl& /*ai*/) {}
void AIController::setAsleep(Entity& /*entity*/, AIControl& /*ai*/, bool /*asleep*/) {}
sf::Vector2<double> AIController::getPlayerPositionAt(float /*delay*/) const { return mPlayerPosition; }
sf::Vector2<double> AIController::getPerceivedPlayerPosition(const AIControl& /*ai*/) const { return mPlayerPosition; }
bool AIController::startSpecialAttack(Entity& /*entity*/, AIControl& /*ai*/) { return false; }
sf::Vector2<double> AIController::sensingBox(const AIControl& ai) {
  return ai.wideRange != 0 ? sf::Vector2<double>(26.0, 16.0) : sf::Vector2<double>(13.0, 8.0);
}
sf::Vector2<double> AIController::chaseAimPoint(const AIControl& /*ai*/, bool /*followsPlayer*/,
                                                const sf::Vector2i* /*cell*/) const {
  return mFallbackPoint;
}
sf::Vector2i AIController::findDigTarget(Entity& /*entity*/, sf::Vector2i /*from*/, sf::Vector2i /*to*/) const {
  return {0, 0};
}
bool AIController::isDiggableCell(Entity& /*entity*/, int /*x*/, int /*y*/) const { return false; }

sf::Vector2i CrowdSquareOf(sf::Vector2<double> /*position*/) { return {0, 0}; }

void ResetAITimersForTests() {}

}  // namespace tq
