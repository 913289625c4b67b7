// What the pointer designates: the hovered entities, the block cell to
// work on, the attachment spot, the controller's nearest interactable, and
// the targeted cells' descriptions.

#include "tq/scene/regionscene.h"

namespace tq {

bool CompareRenderLayer(EntityID /*a*/, EntityID /*b*/) { return false; }

void RegionScene::updateMouseHover() {}
void RegionScene::updateMouseBlockTarget() {}
void RegionScene::updateInteractables() {}
void RegionScene::updateControllerHover() {}
void RegionScene::updateTargetInfo(int /*fx*/, int /*fy*/, int /*bx*/, int /*by*/) {}
void RegionScene::setHoverFromLock(EntityID /*entity*/, EntityID /*second*/, bool /*keepCombatTarget*/) {}
bool RegionScene::isHoverEntityInReach(EntityID /*entity*/, sf::Vector2<double> /*point*/) { return false; }
void RegionScene::clearPointerTarget() {}
bool RegionScene::isInPlayerSight(EntityID /*ignore*/, double /*x*/, double /*y*/) { return false; }

}  // namespace tq
