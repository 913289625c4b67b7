// ---- the region files ----
// The region state, editor and plan files of the save file and the player's
// state file. The region files work fills these in; until then nothing is
// written or read (listed in core_systems.cpp with the other calls not built
// yet). Like every writer of the save file, they write it holding
// mSaveFilesMutex (see game_save.cpp).

#include "tq/game/game.h"

namespace tq {

// filled by the region files                                  (not built yet)
void Game::saveCurrentRegion() {}

// filled by the region files                                  (not built yet)
void Game::saveRegionPlans() {}

// filled by the region files                                  (not built yet)
void Game::loadRegionPlans() {}

// filled by the region files                                  (not built yet)
void Game::saveInventory(EntityID /*entity*/, std::ostream& /*out*/) {}

// filled by the region files                                  (not built yet)
std::map<int, EntityID> Game::loadInventory(EntityID /*entity*/, std::istream& /*in*/, EventStreamer& /*streamer*/) {
  return {};
}

}  // namespace tq
