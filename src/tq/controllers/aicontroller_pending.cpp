// Seams of the AI controller, filled by the AI issue (see core_systems.cpp).

#include "tq/controllers/aicontroller.h"

namespace tq {

namespace {
bool (*gCanStandAtHook)(int, int) = nullptr;
}  // namespace

// No path grid yet: nothing to look at again.                (not built yet)
void AIController::onBlockChanged(unsigned /*x*/, unsigned /*y*/, int /*kind*/) {}

// No path grid yet: nowhere counts as standable unless a test
// answers.                                                    (not built yet)
bool AIController::canStandAt(int x, int y) const {
  return gCanStandAtHook != nullptr && gCanStandAtHook(x, y);
}

void SetCanStandAtForTests(bool (*hook)(int x, int y)) { gCanStandAtHook = hook; }

// No AI states yet: nothing to startle.                       (not built yet)
void StartleAI(EntityID /*entity*/) {}

}  // namespace tq
