// The UI layer besides the in-game GUI: hover descriptions, world markers,
// the block cursor and aim marker, the hint row, the cursor kind and the
// debug overlays.

#include "tq/scene/regionscene.h"

namespace tq {

std::string FluidName(int /*fluidType*/) { return "Water"; }
bool IsMarkerVisible(sf::Vector2<double> /*position*/) { return false; }

void RegionScene::updateHoverText() {}
std::string RegionScene::describeEntity(EntityID /*entity*/) { return {}; }
void RegionScene::drawWorldMarkers(float /*seconds*/, RenderContext& /*context*/) {}
sf::Sprite RegionScene::aimMarkerSprite(int /*attachKind*/, const AttachSpot& /*spot*/) const { return {}; }
void RegionScene::drawHud(RenderContext& /*context*/) {}
void RegionScene::drawBlockCursor(RenderContext& /*context*/, int /*x*/, int /*y*/, bool /*large*/) {}
void RegionScene::startPlaceFlash(int /*x*/, int /*y*/) {}
void RegionScene::updateCursor() {}
void RegionScene::drawTooltip() {}
void RegionScene::drawDebugLabels(RenderContext& /*context*/) {}
void RegionScene::flashHitBlock(int /*x*/, int /*y*/) {}
void RegionScene::refreshTargetMarks(bool /*force*/) {}

}  // namespace tq
