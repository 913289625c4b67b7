#include "tq/renderer/speechanchor.h"

#include <cmath>

#include <SFML/Graphics/Rect.hpp>

#include "tq/component/humanoid.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

namespace {

constexpr double kMargin = 0.15;

// The pixel rectangle of a shown driven sprite (y down, relative to its
// origin): the map's hit box, else the current animation's first frame.
bool SpriteRect(Entity& e, sf::IntRect& rect) {
  if (!e.has<SpriteDriver>() || !e.has<Renderable>() || !e.get<Renderable>().show) return false;
  const SpriteDriver& driver = e.get<SpriteDriver>();
  if (driver.spriteMap.hasHitRect) {
    rect = driver.spriteMap.hitRect;
    return true;
  }
  const SpriteResource& resource = driver.getSpriteResource();
  if (!resource.hasBounds) return false;
  rect = resource.bounds;
  return true;
}

sf::Vector2<double> Offset(EntityID id, double margin) {
  if (gCore == nullptr || gCore->entitySystem == nullptr || !gCore->entitySystem->has(id)) return {0.0, 0.0};
  Entity& e = gCore->entitySystem->getEntity(id);

  if (e.has<Humanoid>()) {
    const double h = e.has<Physics>() ? static_cast<double>(e.get<Physics>().size.y) : 0.0;
    return {0.0, margin > 0.0 ? h + margin - h / 2.5 : h * 0.5};
  }

  sf::IntRect rect;
  if (SpriteRect(e, rect)) {
    const double left = rect.left / 8.0;
    const double width = rect.width / 8.0;
    const bool mirrored = e.get<Renderable>().scale.x < 0.0f;
    // A mirrored sprite's texts go to its mirrored right edge, in whole blocks.
    const double x = mirrored ? std::trunc(-(width + left)) : width * 0.5 + left;
    return {x, (1.0 - rect.top) / 8.0 + margin - rect.height / 8.0 * 0.5};
  }

  if (e.has<Physics>()) {
    const sf::Rect<double> bounds = GetPhysicsBounds(e.get<Physics>());
    // A component without a body answers an empty box at the world's origin:
    // keep the text at the entity instead of sending it there.
    if (bounds.width <= 0.0 && bounds.height <= 0.0) return {0.0, margin};
    return {bounds.left + bounds.width * 0.5 - e.position.x,
            bounds.top - e.position.y + margin - bounds.height * 0.5};
  }
  return {0.0, margin};
}

}  // namespace

sf::Vector2<double> GetSpeechAnchor(EntityID entity) { return Offset(entity, kMargin); }

sf::Vector2<double> GetEntityTopOffset(EntityID entity) { return Offset(entity, 0.0); }

}  // namespace tq
