#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvEntityLanded>(EvEntityLanded& record) {
  if constexpr (IsBroadcastKind(EvEntityLanded::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvEntityEntityCollision>(EvEntityEntityCollision& record) {
  if constexpr (IsBroadcastKind(EvEntityEntityCollision::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvProjectileWorldCollision>(EvProjectileWorldCollision& record) {
  if constexpr (IsBroadcastKind(EvProjectileWorldCollision::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvProjectileAsleep>(EvProjectileAsleep& record) {
  if constexpr (IsBroadcastKind(EvProjectileAsleep::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvEntitySteppedOnFixedEntity>(EvEntitySteppedOnFixedEntity& record) {
  if constexpr (IsBroadcastKind(EvEntitySteppedOnFixedEntity::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvEntityEntityOverlap>(EvEntityEntityOverlap& record) {
  if constexpr (IsBroadcastKind(EvEntityEntityOverlap::kKind)) broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
