#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvTryUseItem>(EvTryUseItem& record) {
  broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
