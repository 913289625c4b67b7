#include "tq/renderer/effect/effectsupport.h"

#include <SFML/Graphics/Rect.hpp>

#include "tq/component/renderable.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {

void Squash::advance(std::span<const SquashRow> rows, double progress, float strength, bool atLeast) {
  if (step < 0 || step >= static_cast<int>(rows.size())) return;
  const SquashRow& row = rows[static_cast<std::size_t>(step)];
  if (!(atLeast ? progress >= row.threshold : progress > row.threshold)) return;
  timer = 0.0;
  dx = row.dx * strength;
  dy = row.dy * strength;
  ++step;
}

void Squash::apply(Renderable& renderable) const {
  renderable.scaleMultiplier.x += dx;
  renderable.scaleMultiplier.y += dy;
}

BodyBox BodyBoxOf(Entity& entity) {
  if (!entity.has<Physics>()) return {};
  // The box of the body's hitbox; empty before the body exists.
  const sf::Rect<double> bounds = GetPhysicsBounds(entity.get<Physics>());
  // An empty box sits at the entity; a real one is in world blocks, and the
  // bar is placed from the entity's drawn position.
  const bool empty = bounds.width == 0.0 && bounds.height == 0.0;
  const double left = empty ? 0.0 : bounds.left - entity.position.x;
  const double top = empty ? 0.0 : bounds.top - entity.position.y;  // bounds.top is the upper y
  return BodyBox{static_cast<float>(left), static_cast<float>(top + 0.5), static_cast<float>(bounds.width),
                 static_cast<float>(bounds.height)};
}

Renderable* EffectRenderable(EntityID id) {
  if (gCore == nullptr || gCore->entitySystem == nullptr) return nullptr;
  EntitySystem& entities = *gCore->entitySystem;
  if (!entities.has(id)) return nullptr;
  Entity& entity = entities.getEntity(id);
  if (!entity.has<Renderable>()) return nullptr;
  return &entity.get<Renderable>();
}

}  // namespace tq
