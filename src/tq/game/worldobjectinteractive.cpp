// Interactive world objects: doors, hatches, internal doors, chests,
// crafting stations, checkpoints and machines.

#include "tq/game/worldobjectentities.h"

namespace tq {

void SetUpInteractiveParts(WorldObjectBuild& /*build*/) {}
void AddDoorBodies(WorldObjectBuild& /*build*/) {}
void AddCheckpointParticles(WorldObjectBuild& /*build*/) {}
void AddInternalDoorEmitterAndIcons(WorldObjectBuild& /*build*/) {}

}  // namespace tq
