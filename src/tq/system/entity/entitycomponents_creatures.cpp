// The entity system's operations on the records of living bodies,
// compiled once here (TQ_ENTITY_COMPONENT_OPERATIONS in entity.h).

#include "tq/system/entity/entity.h"

#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/breather.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/physics/physicscomponent.h"

namespace tq {

TQ_ENTITY_COMPONENT_OPERATIONS(, Physics)
TQ_ENTITY_COMPONENT_OPERATIONS(, AIControl)
TQ_ENTITY_COMPONENT_OPERATIONS(, Mob)
TQ_ENTITY_COMPONENT_OPERATIONS(, Animal)
TQ_ENTITY_COMPONENT_OPERATIONS(, Humanoid)
TQ_ENTITY_COMPONENT_OPERATIONS(, PlayerControl)
TQ_ENTITY_COMPONENT_OPERATIONS(, Health)
TQ_ENTITY_COMPONENT_OPERATIONS(, Breather)
TQ_ENTITY_COMPONENT_OPERATIONS(, Effectable)

}  // namespace tq
