// ---- game state ----
// The game object is not built yet: no game is running unless a source was
// installed, and curses taken are counted nowhere unless a test watches. Listed in core_systems.cpp with the other calls not built yet.

#include "tq/game/gamestate.h"

namespace tq {

namespace {
GameState (*gSource)() = nullptr;
void (*gCurseHook)() = nullptr;
}  // namespace

GameState CurrentGameState() { return gSource != nullptr ? gSource() : GameState(); }

void SetGameStateSource(GameState (*source)()) { gSource = source; }

void AddCurseTaken() {
  if (gCurseHook != nullptr) gCurseHook();
}

void SetAddCurseTakenForTests(void (*hook)()) { gCurseHook = hook; }

}  // namespace tq
