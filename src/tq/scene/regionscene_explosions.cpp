#include "tq/scene/regionscene_handlers.h"

namespace tq {

template <>
void EventPump::handle<EvSpawnExplosion>(EvSpawnExplosion& record) {
  if constexpr (IsBroadcastKind(EvSpawnExplosion::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvBulletWorldCollision>(EvBulletWorldCollision& record) {
  if constexpr (IsBroadcastKind(EvBulletWorldCollision::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvBulletEntityCollision>(EvBulletEntityCollision& record) {
  if constexpr (IsBroadcastKind(EvBulletEntityCollision::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvBulletFluidCollision>(EvBulletFluidCollision& record) {
  if constexpr (IsBroadcastKind(EvBulletFluidCollision::kKind)) broadcastEvent(record);  // stub: not built yet
}

template <>
void EventPump::handle<EvBigEntityStepped>(EvBigEntityStepped& record) {
  if constexpr (IsBroadcastKind(EvBigEntityStepped::kKind)) broadcastEvent(record);  // stub: not built yet
}

}  // namespace tq
