// The controller's aim lock: the right stick's aim snapped onto what the
// target query finds, held while the stick rests.

#include "tq/scene/regionscene.h"

namespace tq {

sf::Vector2<double> ShapeStick(float /*x*/, float /*y*/) { return {0.0, 0.0}; }
bool HoldTargetLock(sf::Vector2<double> /*origin*/, sf::Vector2<double> /*aim*/, sf::Vector2<double> /*lockPoint*/,
                    sf::Vector2<double> /*candidate*/) {
  return false;
}

sf::Vector2<double> RegionScene::updateAimLock(float /*seconds*/, bool /*left*/, bool /*right*/) { return {0.0, 0.0}; }
void RegionScene::setAimState(int /*state*/, bool /*quiet*/) {}
void RegionScene::lockBlock(sf::Vector2<double> /*origin*/, sf::Vector2<double> /*point*/, sf::Vector2i /*cell*/,
                            bool /*foreground*/) {}
void RegionScene::lockPlace(sf::Vector2<double> /*origin*/, sf::Vector2<double> /*point*/, sf::Vector2i /*cell*/) {}
void RegionScene::lockAttach(sf::Vector2<double> /*origin*/, sf::Vector2<double> /*point*/,
                             const AttachSpot& /*spot*/) {}
void RegionScene::lockEntity(sf::Vector2<double> /*origin*/, sf::Vector2<double> /*point*/, EntityID /*entity*/,
                             EntityID /*second*/) {}
void RegionScene::retargetBlock() {}
void RegionScene::retargetEntity() {}
void RegionScene::retargetPlace() {}
void RegionScene::retargetAttach() {}
void RegionScene::refreshAutoTarget(int /*mode*/) {}
void RegionScene::setAutoTargetMode(int mode, bool flag) { setAimState(mode, flag); }

}  // namespace tq
