// Mob services the loadouts call whose own files do not define them yet: the
// swarm of a new mob and the head swap of a humanoid. Each does nothing until
// the file that brings it replaces its body here.

#include "tq/common/strongalias.h"

namespace tq {

class MobSpawner;
class Random;

void ApplySwarmEffect(MobSpawner& /*spawner*/, EntityID /*entity*/, Random& /*random*/, float /*strength*/,
                      ResourceID /*swarmMob*/) {}
void SetHeadSprite(EntityID /*entity*/, ResourceID /*head*/) {}

}  // namespace tq
