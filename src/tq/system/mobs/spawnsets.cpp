// The entry to the enemy and animal spawn sets and the weighted picks they
// share.

#include "tq/system/mobs/spawnsets.h"

#include <utility>

#include "tq/common/random/random.h"

namespace tq {

namespace {

// Ids from here up are animal sets.
constexpr int kFirstAnimalSet = 0xfff;

SpawnMobSetFunction& SpawnSetSeam() {
  static SpawnMobSetFunction function;
  return function;
}

// The walk behind both picks: the first composition whose weight exceeds u,
// u lowered by each weight passed; a draw that reaches the total takes the
// last one.
std::vector<int> WalkCompositions(const SpawnCompositionList& compositions, float u) {
  for (const SpawnComposition& composition : compositions) {
    if (composition.weight > u) return composition.parts;
    u -= composition.weight;
  }
  return compositions.back().parts;
}

float TotalWeight(const SpawnCompositionList& compositions) {
  float total = 0.0f;
  for (const SpawnComposition& composition : compositions) total += composition.weight;
  return total;
}

}  // namespace

void SetSpawnMobSetForTests(SpawnMobSetFunction function) { SpawnSetSeam() = std::move(function); }

MobSpawnRequestList SpawnMobSet(Random& random, int seed, MobSpawnSet set) {
  if (SpawnSetSeam()) return SpawnSetSeam()(random, seed, set);
  if (set >= kFirstAnimalSet) return SpawnAnimalSet(random, seed, set);
  return SpawnEnemySet(random, set);
}

std::vector<int> PickEnemyComposition(const SpawnCompositionList& compositions) {
  if (compositions.empty()) return {};
  const float total = TotalWeight(compositions);
  return WalkCompositions(compositions, static_cast<float>(RandRange(0.0, total)));
}

std::vector<int> PickAnimalComposition(Random& random, const SpawnCompositionList& compositions) {
  if (compositions.empty()) return {};
  const float total = TotalWeight(compositions);
  return WalkCompositions(compositions, static_cast<float>(random.uniformReal(0.0, total)));
}

float PickRandomFloat(Random& random, const float* first, const float* last) {
  const int n = static_cast<int>(last - first);
  // An empty range has nothing to read.
  if (n <= 0) return 0.0f;
  return first[random.uniformInt(0, n - 1)];
}

}  // namespace tq
