#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvTryPlaceBlock>(EvTryPlaceBlock& record) {
  broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvTryAttachItem>(EvTryAttachItem& record) {
  broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
