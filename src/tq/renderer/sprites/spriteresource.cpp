#include "tq/renderer/sprites/spriteresource.h"

#include "tq/common/log.h"
#include "tq/common/loglite.h"
#include "tq/renderer/sprites/spriteloader.h"

namespace tq {

namespace detail {
void LogFixedMapFull() { loglite::warning("FixedMap: tried to insert too many elements", "", ""); }
}  // namespace detail

SpriteResource::SpriteResource() {
  for (int i = 0; i < KeyColourSlots; ++i) {
    keyColourEnabled[i] = 0;
    keyColours[i] = sf::Color();
    emitKeyColours[i] = sf::Color();
    keyColourVectors[i] = sf::Glsl::Vec4(0.0f, 0.0f, 0.0f, 0.0f);
    emitKeyColourVectors[i] = sf::Glsl::Vec4(0.0f, 0.0f, 0.0f, 0.0f);
  }
}

bool SpriteResource::valid() const { return texture != ResourceID{} && frameCount > 0; }

SpriteMap::SpriteMap() = default;

void SpriteMap::addMode(FourCC mode, int spriteIndex) {
  if (firstMode == FourCC{}) firstMode = mode;
  if (modes.size() < static_cast<std::uint32_t>(MaxSpriteModes)) {
    modes.insert(mode, spriteIndex);
    modeList.push_back(mode);
  } else {
    TQ_LOG(WARN) << "Maximum modes exceeded for sprite!";
  }
}

const SpriteResource& EmptySpriteResource() {
  static const SpriteResource empty;
  return empty;
}

const SpriteResource& SpriteMap::getSprite(FourCC mode) const {
  const int index = modes.find(mode);
  if (index == -1) return EmptySpriteResource();
  // The loader's store lives for the whole run. Without one (or for an index
  // it does not hold) there is nothing to draw.
  const SpriteLoader* loader = GetActiveSpriteLoader();
  if (loader == nullptr || index < 0 || static_cast<std::size_t>(index) >= loader->spriteCount()) {
    return EmptySpriteResource();
  }
  return loader->sprite(static_cast<std::size_t>(index));
}

CompositeSprite::ChildSprite::ChildSprite() = default;

CompositeSprite::CompositeSprite() = default;

}  // namespace tq
