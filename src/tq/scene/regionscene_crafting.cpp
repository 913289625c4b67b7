#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvTryCraftItem>(EvTryCraftItem& record) {
  broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
