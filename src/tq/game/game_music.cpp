// ---- the region's music tags ----

#include "tq/game/game.h"

namespace tq {

void Game::updateMusicTags() {}

}  // namespace tq
