#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvHitBlock>(EvHitBlock& record) {
  broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvMineBlock>(EvMineBlock& record) {
  broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
