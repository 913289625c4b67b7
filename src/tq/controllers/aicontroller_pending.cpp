// Seams of the AI controller, filled by the AI issue (see core_systems.cpp).

#include "tq/controllers/aicontroller.h"

namespace tq {

// No path grid yet: nothing to look at again.                (not built yet)
void AIController::onBlockChanged(unsigned /*x*/, unsigned /*y*/, int /*kind*/) {}

// No path grid yet: nowhere counts as standable.             (not built yet)
bool AIController::canStandAt(int /*x*/, int /*y*/) const { return false; }

// No AI states yet: nothing to startle.                       (not built yet)
void StartleAI(EntityID /*entity*/) {}

}  // namespace tq
