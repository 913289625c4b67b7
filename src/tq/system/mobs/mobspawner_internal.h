#pragma once
// What the spawner's own files share (mobspawner.cpp, mobspawner_budgets.cpp,
// mobspawner_passes.cpp), and the seams its tests use in place of mob
// building, the generator's request lists and the spot search.

#include <functional>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "tq/system/mobs/spawnposition.h"
#include "tq/world/mobspawnrequest.h"

namespace tq {

class MobSpawner;
class Random;
struct MobInfo;

// A spawn-log line: sign ('+' spawned, '-' removed), "[category: cost] ID(n) name".
std::string SpawnLogLine(char sign, SpawnCategory category, float cost, EntityID entity, const std::string& name);
// The name a log line gives a mob: its mob type's for a creature with a
// valid type, else the entity's own.
std::string SpawnLogName(EntityID entity, MobType type, ResourceID mobId);

// The last step of setting up a region: the six budgets.
void SetUpSpawnBudgets(MobSpawner& spawner);
// Forgets dead tracked mobs and, in dynamic regions, removes far ones: at
// most eight per call.
void RunDespawnSweep(MobSpawner& spawner);

// ---- test seams: while set, each answers in place of the real thing ----

// Builds the mob of a request (instead of createMob and createHumanoid).
using MobBuilderFunction = std::function<EntityID(const MobSpawnRequest&)>;
void SetMobBuilderForTests(MobBuilderFunction function);

// The generator's request lists: the region's NPCs, and one sub-chunk's
// (chunk x, chunk y, sub-chunk x and y within the chunk).
struct SpawnRequestSource {
  std::function<MobSpawnRequestList()> npcs;
  std::function<MobSpawnRequestList(int, int, int, int)> subchunk;
};
void SetSpawnRequestSourceForTests(SpawnRequestSource source);

// The spot search in a sub-chunk (instead of FindSpawnPosition).
using SpawnPositionFunction = std::function<SpawnSpot(Random&, int, int, MobType, const MobInfo*)>;
void SetSpawnPositionForTests(SpawnPositionFunction function);

}  // namespace tq
