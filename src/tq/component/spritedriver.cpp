#include "tq/component/spritedriver.h"

namespace tq {

SpriteDriver::SpriteDriver(const SpriteMap& map)
    : spriteMap(map), animation(map.defaultAnimation), hasAnimation(map.defaultAnimation != FourCC()) {}

SpriteDriver::~SpriteDriver() {
  spriteMap.platformRects.clear();
  spriteMap.sensorRects.clear();
  spriteMap.colours.clear();
  spriteMap.modeList.clear();
}

}  // namespace tq
