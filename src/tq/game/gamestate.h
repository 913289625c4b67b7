#pragma once
// What other subsystems ask of the running game before the game object
// exists: whether a game runs, whether it was won and who plays it.

namespace tq {

struct GameState {
  bool running = false;
  bool won = false;
  int playerCharacterId = 0;
};

// The running game's state; "no game running" until the game arrives.
GameState CurrentGameState();

// Tests stand in for the game with a source of their own; null restores the
// answer above.
void SetGameStateSource(GameState (*source)());

}  // namespace tq
