#pragma once
// The seed record of the running game, as the character set-up reads it.

namespace tq {

struct GameSeed {
  int seed = 0;  // the game's seed
};

// The running game's seed record. The game object is not built yet: the
// record carries only the game's seed, taken from CurrentGameState (0 while no
// game runs). Listed in core_systems.cpp with the other calls not built yet.
GameSeed CurrentGameSeed();

}  // namespace tq
