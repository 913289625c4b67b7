#include "tq/component/spritedriver.h"

namespace tq {

SpriteDriver::SpriteDriver(const SpriteMap& map)
    : spriteMap(map), animation(map.firstMode), hasAnimationAtStart(map.firstMode != FourCC()) {}

SpriteDriver::~SpriteDriver() {
  spriteMap.platformRects.clear();
  spriteMap.sensorRects.clear();
  spriteMap.colours.clear();
  spriteMap.modeList.clear();
}

const SpriteResource& SpriteDriver::getSpriteResource() const {
  if (!initialised) return EmptySpriteResource();
  if (!hasAnimationAtStart) return spriteMap.getSprite(animation);
  if ((resourceCache.map != &spriteMap || resourceCache.animation != animation) && spriteMap.modes.contains(animation)) {
    resourceCache.resource = &spriteMap.getSprite(animation);
    resourceCache.map = &spriteMap;
    resourceCache.animation = animation;
  }
  return resourceCache.resource != nullptr ? *resourceCache.resource : EmptySpriteResource();
}

}  // namespace tq
