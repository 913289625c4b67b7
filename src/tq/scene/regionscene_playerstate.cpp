// The player's state and inventory sections of a region's save data.

#include "tq/scene/regionscene.h"

#include <istream>
#include <ostream>

#include "tq/game/gameservices.h"

namespace tq {

// stub: not built yet
void RegionScene::savePlayerState(std::ostream& /*out*/) {}

void RegionScene::loadPlayerState(std::istream& /*in*/) {}

void RegionScene::savePlayerInventory(std::ostream& /*out*/) {}

void RegionScene::loadPlayerInventory(std::istream& /*in*/) {}

void RegionScene::savePlayerInventory(std::string& /*out*/) {}

void RegionScene::loadPlayerInventory(const std::string& /*saved*/) {}

}  // namespace tq
