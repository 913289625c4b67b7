// Small services of the scene for the event pump: posting on the scene's
// stream, the view test and the walk over the live mobs.

#include "tq/scene/regionscene.h"

#include <istream>
#include <ostream>

#include "tq/game/gameservices.h"

namespace tq {

// stub: not built yet
bool IsInView(sf::Vector2<double> /*position*/) { return false; }

void RegionScene::postSpawnItemOther(ResourceID /*item*/, int /*count*/, double /*x*/, double /*y*/, float /*vx*/, float /*vy*/, std::uint8_t /*delay*/) {}

void RegionScene::postSpawnBlockParticles(int /*count*/, std::uint32_t /*x*/, std::uint32_t /*y*/, sf::Color /*colour*/, std::uint8_t /*delay*/) {}

void RegionScene::postClearBlock(std::uint32_t /*x*/, std::uint32_t /*y*/, bool /*wall*/, std::uint8_t /*delay*/) {}

void RegionScene::postSetWater(std::uint32_t /*x*/, std::uint32_t /*y*/, int /*amount*/, int /*type*/, std::uint8_t /*delay*/) {}

void RegionScene::forEachLiveMob(const std::function<void(EntityID)>& /*action*/) {}

}  // namespace tq
