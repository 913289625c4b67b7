// Bringing a region in: initialise, prepare and enter, the player's set-up,
// doors unlocked elsewhere and the mini-map.

#include "tq/scene/regionscene.h"

#include <istream>
#include <ostream>

#include "tq/game/gameservices.h"

namespace tq {

// stub: not built yet
void RegionScene::initialise() {}

void RegionScene::prepare() {}

void RegionScene::enter() {}

void RegionScene::setUpPlayer() {}

void RegionScene::unlockDoor(Interactive& /*door*/) {}

void RegionScene::buildMiniMap() {}

void RegionScene::setArrivalDoor(int /*doorId*/) {}

}  // namespace tq
