// Humanoids built from a request: body, look, head, components.

#include "tq/system/mobspawner.h"

namespace tq {

EntityID MobSpawner::createHumanoid(MobSpawnRequest /*request*/) { return InvalidID; }

}  // namespace tq
