#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvSpawnItemBlock>(EvSpawnItemBlock& record) {
  broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvSpawnItemOther>(EvSpawnItemOther& record) {
  broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvSpawnBlockParticles>(EvSpawnBlockParticles& record) {
  (void)record;  // stub: not built yet
}

template <>
void EventPump::handle<EvSpawnGib>(EvSpawnGib& record) {
  broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
