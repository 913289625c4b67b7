// The scene's small reactions to entities, inventories and blocks: fluid
// statuses, pushes and recoils, the hit freeze and camera shakes, the player
// queries, the mini-map, the hotbar widgets and the block-break particles.

#include "tq/scene/regionscene.h"

#include <istream>
#include <ostream>

#include "tq/game/gameservices.h"

namespace tq {

// stub: not built yet
void RegionScene::updateFluidStatuses(EntityID /*entity*/) {}

void RegionScene::applyActivationImpulse(EntityID /*entity*/, sf::Vector2f /*direction*/, double /*strength*/) {}

void RegionScene::recoilEntity(EntityID /*entity*/, sf::Vector2f /*direction*/) {}

void RegionScene::recoilEntity(EntityID entity, sf::Vector2<double> offset) { recoilEntity(entity, sf::Vector2f(static_cast<float>(offset.x), static_cast<float>(offset.y))); }

void RegionScene::startHitFreeze(float /*strength*/) {}

void RegionScene::shakeCamera(double /*strength*/, double /*decay*/) {}

void RegionScene::shakeCameraLight() {}

bool RegionScene::isPlayerBusy() { return false; }

bool RegionScene::isPlayerActionBlocked() { return false; }

bool RegionScene::isPlayerAirborne() { return false; }

void RegionScene::markMapCellChanged(int /*x*/, int /*y*/) {}

void RegionScene::updateMiniMap() {}

void RegionScene::fillMiniMapCell(int /*cx*/, int /*cy*/) {}

void RegionScene::refreshItemWidgets() {}

void RegionScene::spawnBreakParticles(const BlockParticleRequest& /*request*/) {}

void RegionScene::spawnDebris(int /*kind*/, const sf::Color* /*colours*/, int /*colourCount*/, int /*count*/, bool /*flag*/, double /*x*/, double /*y*/, float /*dx*/, float /*dy*/) {}

void RegionScene::spawnBlockDebris(int /*x*/, int /*y*/) {}

bool IsWidgetItem(ResourceID /*itemInfo*/) { return false; }

bool IsInsideRect(const sf::Rect<double>& /*rect*/, sf::Vector2<double> /*p*/, double /*margin*/) { return false; }

}  // namespace tq
