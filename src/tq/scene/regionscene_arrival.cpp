// Where the player is put on arrival or respawn, and whether a place is
// safe for the player.

#include "tq/scene/regionscene.h"

#include <istream>
#include <ostream>

#include "tq/game/gameservices.h"

namespace tq {

// stub: not built yet
bool FindSpawnLocationInRect(const CellRect& /*square*/, const CellRect& /*exclusion*/, bool /*safe*/, sf::Vector2i& /*cell*/) { return false; }

bool FindSpawnLocation(sf::Vector2<double> /*origin*/, int /*maxRadius*/, const CellRect& /*exclusion*/, sf::Vector2i& /*cell*/, bool /*safe*/) { return false; }

void RegionScene::placePlayer() {}

void RegionScene::checkPlayerSafe(PlayerSafety& result, bool /*tight*/, double /*x*/, double /*y*/) { result = PlayerSafety(); }

bool RegionScene::canActivate(sf::Vector2<double> /*position*/, bool /*near*/, std::string& /*reason*/) { return true; }

}  // namespace tq
