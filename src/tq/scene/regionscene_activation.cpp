#include "tq/scene/bounce.h"
#include "tq/scene/regionscene_handlers.h"

namespace tq {

void BounceEntity(EntityID /*entity*/) {}    // stub: not built yet
void RebounceEntity(EntityID /*entity*/) {}  // stub: not built yet

template <>
void EventPump::handle<EvActivateWorldObject>(EvActivateWorldObject& record) {
  if constexpr (IsBroadcastKind(EvActivateWorldObject::kKind)) broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
