#pragma once
// tq::Spawner: a point that keeps one creature alive. Plain bytes.

#include <cstdint>

#include "tq/common/strongalias.h"
#include "tq/component/component.h"

namespace tq {

struct Spawner : Component {
  ResourceID mobType{};  // the creature kept alive; saved with the spawner
  bool spawned = false;  // its creature is out, or a spawn was tried
  EntityID spawnedEntity = InvalidID;
  bool respawnPending = false;  // spawnedEntity was killed
  double respawnTimer = 0.0;    // seconds since then
};

}  // namespace tq
