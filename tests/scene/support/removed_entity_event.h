#pragma once

#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {

// The RemovedEntity event of the entity with the id.
inline EvRemovedEntity Removed(unsigned id) {
  EvRemovedEntity ev;
  ev.entity = EntityID(id);
  return ev;
}

}  // namespace tq::test
