#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvKillEntity>(EvKillEntity& record) {
  if constexpr (IsBroadcastKind(EvKillEntity::kKind)) broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
