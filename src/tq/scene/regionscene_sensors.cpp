#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvSensorTriggered>(EvSensorTriggered& record) {
  if constexpr (IsBroadcastKind(EvSensorTriggered::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvSubmergeEntity>(EvSubmergeEntity& record) {
  if constexpr (IsBroadcastKind(EvSubmergeEntity::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvApplyStatusEffect>(EvApplyStatusEffect& record) {
  if constexpr (IsBroadcastKind(EvApplyStatusEffect::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvRemoveStatusEffect>(EvRemoveStatusEffect& record) {
  if constexpr (IsBroadcastKind(EvRemoveStatusEffect::kKind)) broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
