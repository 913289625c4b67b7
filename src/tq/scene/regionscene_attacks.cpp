#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvEntityBeginMeleeAttack>(EvEntityBeginMeleeAttack& record) {
  if constexpr (IsBroadcastKind(EvEntityBeginMeleeAttack::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvEntityMeleeAnimationEnded>(EvEntityMeleeAnimationEnded& record) {
  if constexpr (IsBroadcastKind(EvEntityMeleeAnimationEnded::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvFxTriggerMeleeFreeze>(EvFxTriggerMeleeFreeze& record) {
  if constexpr (IsBroadcastKind(EvFxTriggerMeleeFreeze::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvFxTriggerMeleeCameraShake>(EvFxTriggerMeleeCameraShake& record) {
  if constexpr (IsBroadcastKind(EvFxTriggerMeleeCameraShake::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvRecoilEntity>(EvRecoilEntity& record) {
  if constexpr (IsBroadcastKind(EvRecoilEntity::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvEntityCustomAttack>(EvEntityCustomAttack& record) {
  if constexpr (IsBroadcastKind(EvEntityCustomAttack::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvEntityUseRangedItem>(EvEntityUseRangedItem& record) {
  if constexpr (IsBroadcastKind(EvEntityUseRangedItem::kKind)) broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
