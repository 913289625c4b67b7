// The overworld's map view. (map view: not built yet) setupView rebuilds
// only what construction needs (the region infos, node offsets and
// splines); the other operations do nothing.

#include "tq/system/overworld/overworld.h"

namespace tq {

void Overworld::setupView() {
  mRegionInfo.assign(static_cast<std::size_t>(mRegionCount), RegionInfo());
  computeNodeOffsets();
  createSplines();
}

void Overworld::setViewSize(int /*width*/, int /*height*/) {}
void Overworld::setCurrentRegion(int regionIndex) { mCurrentRegion = regionIndex; }
void Overworld::refresh() { mDirty = true; }
void Overworld::resetSelection() {}
void Overworld::update(float /*dt*/) {}
bool Overworld::handleInput(const sf::Event& /*event*/) { return false; }
void Overworld::draw(RenderContext& /*context*/) {}
void Overworld::updateTooltip(int /*column*/, int /*row*/) {}
void Overworld::hideTooltip() {}
void Overworld::onCellActivated(int /*column*/, int /*row*/) {}
bool Overworld::isNextToDiscovered(int /*regionIndex*/) const { return false; }

}  // namespace tq
