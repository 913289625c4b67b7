// The entity system's operations on the records of objects, items and shots,
// compiled once here (TQ_ENTITY_COMPONENT_OPERATIONS in entity.h).

#include "tq/system/entity/entity.h"

#include "tq/component/bridge.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/projectile.h"
#include "tq/component/spawner.h"
#include "tq/component/worldobject.h"

namespace tq {

TQ_ENTITY_COMPONENT_OPERATIONS(, Inventory)
TQ_ENTITY_COMPONENT_OPERATIONS(, Interactive)
TQ_ENTITY_COMPONENT_OPERATIONS(, WorldObject)
TQ_ENTITY_COMPONENT_OPERATIONS(, Projectile)
TQ_ENTITY_COMPONENT_OPERATIONS(, Item)
TQ_ENTITY_COMPONENT_OPERATIONS(, Spawner)
TQ_ENTITY_COMPONENT_OPERATIONS(, Bridge)

}  // namespace tq
