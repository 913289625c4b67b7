#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvItemPickedUp>(EvItemPickedUp& record) {
  broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvSwapItems>(EvSwapItems& record) {
  broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvInventoryChanged>(EvInventoryChanged& record) {
  broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvWieldItem>(EvWieldItem& record) {
  broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvWearItem>(EvWearItem& record) {
  broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvGiveItem>(EvGiveItem& record) {
  broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
