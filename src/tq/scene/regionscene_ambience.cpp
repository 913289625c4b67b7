// The region's weather and its ambient, fluid and fire sounds.

#include "tq/scene/regionscene.h"

#include <istream>
#include <ostream>

#include "tq/game/gameservices.h"

namespace tq {

// stub: not built yet
void RegionScene::setUpWeather() {}

void RegionScene::updateAmbience(float /*seconds*/) {}

}  // namespace tq
