#pragma once
// What other subsystems ask of, and tell, the running game before the game
// object exists: whether a game runs, whether it was won, who plays it, the
// type of the region being played, and the curses the player takes.

namespace tq {

struct GameState {
  bool running = false;
  bool won = false;
  int playerCharacterId = 0;
  int regionType = 0;  // a tq::RegionType of the current region, 0 for none
};

// The running game's state; "no game running" until the game arrives.
GameState CurrentGameState();

// Tests stand in for the game with a source of their own; null restores the
// answer above.
void SetGameStateSource(GameState (*source)());

// Adds one to the running game's count of curses the player has taken.
void AddCurseTaken();

// Test seam: while set, AddCurseTaken calls it; null stops watching.
void SetAddCurseTakenForTests(void (*hook)());

}  // namespace tq
