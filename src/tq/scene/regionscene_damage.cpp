#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvDamageEntity>(EvDamageEntity& record) {
  if constexpr (IsBroadcastKind(EvDamageEntity::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvPlayerHealthUpdated>(EvPlayerHealthUpdated& record) {
  if constexpr (IsBroadcastKind(EvPlayerHealthUpdated::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvRespawnPlayer>(EvRespawnPlayer& record) {
  if constexpr (IsBroadcastKind(EvRespawnPlayer::kKind)) broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
