#pragma once
// Mob spawn sets: the creatures that belong together in one kind of place.
// Every call draws the set anew.

#include <functional>

#include "tq/world/mobspawnrequest.h"
#include "tq/world/regiontype.h"

namespace tq {

class Random;

// The requests of one draw from the set; random is advanced, seed is the
// region's (only animal sets read it).
MobSpawnRequestList SpawnMobSet(Random& random, int seed, MobSpawnSet set);

// Test seam: while set, SpawnMobSet answers with it.
using SpawnMobSetFunction = std::function<MobSpawnRequestList(Random&, int, MobSpawnSet)>;
void SetSpawnMobSetForTests(SpawnMobSetFunction function);

}  // namespace tq
