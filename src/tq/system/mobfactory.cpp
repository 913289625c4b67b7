// Animal-like mobs built from their mob type, and composite bodies.

#include "tq/system/mobspawner.h"

namespace tq {

EntityID MobSpawner::createMob(MobSpawnRequest /*request*/) { return InvalidID; }

}  // namespace tq
