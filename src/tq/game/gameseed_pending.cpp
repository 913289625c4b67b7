// ---- game seed ----
// The game object is not built yet: the seed record is made from the game
// state's seed and carries no modifiers. Listed in core_systems.cpp with the
// other calls not built yet.

#include "tq/game/gameseed.h"

#include "tq/game/gamestate.h"

namespace tq {

namespace {
GameSeed (*gSeedSource)() = nullptr;
}  // namespace

GameSeed CurrentGameSeed() {
  if (gSeedSource != nullptr) return gSeedSource();
  GameSeed seed;
  seed.seed = CurrentGameState().gameSeed;
  return seed;
}

void SetGameSeedSourceForTests(GameSeed (*source)()) { gSeedSource = source; }

}  // namespace tq
