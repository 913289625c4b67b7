// ---- game seed ----
// The game object is not built yet: the seed record is made from the game
// state's seed. Listed in core_systems.cpp with the other calls not built yet.

#include "tq/game/gameseed.h"

#include "tq/game/gamestate.h"

namespace tq {

GameSeed CurrentGameSeed() {
  GameSeed seed;
  seed.seed = CurrentGameState().gameSeed;
  return seed;
}

}  // namespace tq
