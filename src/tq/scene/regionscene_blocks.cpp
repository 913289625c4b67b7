#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvSetBlock>(EvSetBlock& record) {
  broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvClearBlock>(EvClearBlock& record) {
  broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvSetWater>(EvSetWater& record) {
  broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvSetFire>(EvSetFire& record) {
  broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
