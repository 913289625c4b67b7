#pragma once
// The mob spawner carries out spawn requests. It is an event source: what a
// request's onSpawned callback posts for the new mob goes on its stream.

#include "tq/system/eventstreamer.h"

namespace tq {

class MobSpawner : public EventStreamer {};

}  // namespace tq
