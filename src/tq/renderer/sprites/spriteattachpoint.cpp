#include "tq/renderer/sprites/spriteattachpoint.h"

#include <cstddef>

#include <SFML/Graphics/Transform.hpp>

#include "tq/component/spritedriver.h"
#include "tq/renderer/sprites/spriteresource.h"

namespace tq {

bool SpriteAttachPointOffset(const SpriteDriver& driver, int point, sf::Vector2f scale, double rotation,
                             sf::Vector2<double>& offset) {
  const SpriteResource& sprite = driver.getSpriteResource();
  const int frames = static_cast<int>(sprite.frames.size());
  if (frames == 0 || point < 0 || point >= sprite.pivotCount || point >= MaxSpritePivots) return false;
  const int index = driver.frame >= 0 && driver.frame < frames ? driver.frame : 0;
  const SpriteFrame& frame = sprite.frames[static_cast<std::size_t>(index)];
  const SpriteFrame::Pivot& pivot = frame.pivots[point];
  // Sheet pixels (y down) from the origin to blocks (y up).
  const sf::Vector2f local(static_cast<float>(pivot.x - frame.originX) / 8.0f,
                           static_cast<float>(frame.originY - pivot.y) / 8.0f);
  sf::Transform transform;
  transform.scale(scale);
  transform.rotate(static_cast<float>(rotation));
  offset = sf::Vector2<double>(transform.transformPoint(local));
  return true;
}

}  // namespace tq
