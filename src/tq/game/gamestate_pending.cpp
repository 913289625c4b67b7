// ---- game state ----
// The game object is not built yet: no game is running unless a source was
// installed. Listed in core_systems.cpp with the other calls not built yet.

#include "tq/game/gamestate.h"

namespace tq {

namespace {
GameState (*gSource)() = nullptr;
}  // namespace

GameState CurrentGameState() { return gSource != nullptr ? gSource() : GameState(); }

void SetGameStateSource(GameState (*source)()) { gSource = source; }

}  // namespace tq
