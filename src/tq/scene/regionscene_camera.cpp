// The region's camera decisions and the main layer's world drawing.

#include "tq/scene/regionscene.h"

#include <istream>
#include <ostream>

#include "tq/game/gameservices.h"

namespace tq {

// stub: not built yet
void RegionScene::initCamera() {}

void RegionScene::resetCamera() {}

bool RegionScene::updateCamera(float /*seconds*/) { return false; }

void RegionScene::drawWorld(float /*seconds*/, RenderContext& /*context*/) {}

void RegionScene::drawPlaceFlash(RenderContext& /*context*/) {}

bool FindNearbyAirCell(sf::Vector2<double>& /*position*/) { return false; }

bool RegionScene::isOnScreen(sf::Vector2<double> /*position*/) { return false; }

}  // namespace tq
