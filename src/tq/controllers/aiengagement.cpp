// Close combat of AI humanoids: attack ranges, engaging and approaching the
// target, and the flight of a hurt AI.

#include "tq/controllers/aicontroller.h"

namespace tq {

void AIController::setAttackRanges(AIControl& /*ai*/) {}
void AIController::engagePlayer(EngageResult& out, Entity& /*entity*/, Humanoid& /*h*/, AIControl& /*ai*/,
                                Physics& /*physics*/, double /*dt*/) {
  out = EngageResult();
}
void AIController::engage(EngageResult& out, Entity& /*entity*/, Humanoid& /*h*/, AIControl& /*ai*/,
                          Physics& /*physics*/, EngageRequest /*request*/, double /*dt*/) {
  out = EngageResult();
}
void AIController::approach(ApproachResult& out, Entity& /*entity*/, AIControl& /*ai*/, double /*dt*/,
                            const ApproachRequest& /*request*/) {
  out = ApproachResult();
}
double AIController::attackInterval(const AIControl& /*ai*/) const { return 1.0; }
bool AIController::isPlayerAirborne() const { return false; }

void MakeAIFlee(EntityID /*entity*/) {}

}  // namespace tq
