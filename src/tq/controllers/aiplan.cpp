// Plans over the path grid and their execution, ledge steps and standing
// spots.

#include "tq/controllers/aicontroller.h"

namespace tq {

bool AIController::planPathTo(AIControl& /*ai*/, const PlanRequest& /*request*/, sf::Vector2<double> /*target*/) {
  return false;
}
void AIController::followPlan(PlanStatus& status, AIControl& /*ai*/, double /*dt*/) { status = PlanStatus(); }
bool AIController::tryLedgeStep(AIControl& /*ai*/) { return false; }
namespace {
bool (*gCanStandAtHook)(int, int) = nullptr;
}  // namespace

bool AIController::canStandAt(int x, int y) const { return gCanStandAtHook != nullptr && gCanStandAtHook(x, y); }

void SetCanStandAtForTests(bool (*hook)(int x, int y)) { gCanStandAtHook = hook; }

bool IsWithinReach(int /*ax*/, int /*ay*/, int /*bx*/, int /*by*/) { return false; }

}  // namespace tq
