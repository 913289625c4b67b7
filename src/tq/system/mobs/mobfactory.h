#pragma once
// What mob creation shares with the other mob builders.

#include "tq/common/strongalias.h"

namespace tq {

class MobSpawner;
class Random;

// Posts a swarm of swarmMob around the entity on the spawner's stream: a
// permanent butterflies status whose size is drawn around strength (sigma a
// quarter of it) and kept in [0, 1]; nothing when the size comes out 0.
void ApplySwarmEffect(MobSpawner& spawner, EntityID entity, Random& random, float strength, ResourceID swarmMob);

}  // namespace tq
