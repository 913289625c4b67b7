// Physics operations that arrive with later work, grouped by the work that
// fills them; each keeps its place here until it does (see
// core_systems.cpp).

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "tq/game/gameservices.h"
#include "tq/physics/mycontactlistener.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsdrawdata.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicsseams.h"
#include "tq/physics/physicsshapetests.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/entity/entity.h"

namespace tq {

// ---- walked-distance counter ----
// Counted by the running game; without one the walk is not counted.
void IncrementWalkedDistance() {
  if (gGame != nullptr) gGame->addWalkedDistance(1.5);
}

}  // namespace tq
