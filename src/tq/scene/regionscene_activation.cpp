#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvActivateWorldObject>(EvActivateWorldObject& record) {
  if constexpr (IsBroadcastKind(EvActivateWorldObject::kKind)) broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
