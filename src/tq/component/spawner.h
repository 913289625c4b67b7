#pragma once
// tq::Spawner: a point that keeps one creature alive. Plain bytes.

#include <cstdint>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"

namespace tq {

struct Spawner : Component {
  std::int32_t value = 0;  // saved with the spawner
  bool spawned = false;
  EntityID spawnedEntity = InvalidID;
  bool respawnPending = false;  // spawnedEntity was killed
  double respawnTimer = 0.0;    // seconds since then
};

}  // namespace tq
