#pragma once
// Mob spawn sets: the creatures that belong together in one kind of place.
// Every call draws the set anew.

#include <functional>
#include <utility>
#include <vector>

#include "tq/world/mobspawnrequest.h"
#include "tq/world/regiontype.h"

namespace tq {

class Random;

// One weighted choice of a set: the tiers of a band (enemy sets) or the group
// numbers (animal sets).
struct SpawnComposition {
  std::vector<int> parts;
  float weight = 0.0f;
};
using SpawnCompositionList = std::vector<SpawnComposition>;

// One alternative of an animal set's group.
struct AnimalSetEntry {
  int kind = 0;  // 0: one mob type; 1: a nested set
  int minCount = 1;
  int maxCount = 1;  // never below minCount
  ResourceID mobId;
  MobSpawnSet setId = MS_NONE;
};

// The tables of one animal set.
struct AnimalSet {
  SpawnCompositionList compositions;
  std::vector<std::pair<int, std::vector<AnimalSetEntry>>> groups;
  std::vector<int> seededGroups;  // their entry is chosen with the region seed
};

// The requests of one draw from the set; random is advanced, seed is the
// region's (only animal sets read it). Ids from 4095 up are animal sets.
MobSpawnRequestList SpawnMobSet(Random& random, int seed, MobSpawnSet set);
MobSpawnRequestList SpawnEnemySet(Random& random, MobSpawnSet set);
MobSpawnRequestList SpawnAnimalSet(Random& random, int seed, MobSpawnSet set);

// Weighted picks; the enemy pick draws once from the cosmetic C-style source,
// the animal pick once from random. An empty list gives no parts.
std::vector<int> PickEnemyComposition(const SpawnCompositionList& compositions);
std::vector<int> PickAnimalComposition(Random& random, const SpawnCompositionList& compositions);

// One of the values in [first, last); a single value costs no draw.
float PickRandomFloat(Random& random, const float* first, const float* last);

// Test seam: while set, SpawnMobSet answers with it.
using SpawnMobSetFunction = std::function<MobSpawnRequestList(Random&, int, MobSpawnSet)>;
void SetSpawnMobSetForTests(SpawnMobSetFunction function);

}  // namespace tq
