// Seams of the physics system, filled by the physics issue (see
// core_systems.cpp).

#include "tq/physics/physicssystem.h"
#include "tq/system/entity.h"

namespace tq {

// ---- GetBodyPosition ----
// Until bodies exist an entity's body sits at its position.
sf::Vector2<double> GetBodyPosition(Entity& entity, Physics& physics) {
  (void)physics;
  return entity.position;
}

// ---- DrawPhysicsFixtures ----
// No physics world yet: nothing to draw.
void DrawPhysicsFixtures(RenderContext& context, const sf::Vector2<double>& lower, const sf::Vector2<double>& upper) {
  (void)context;
  (void)lower;
  (void)upper;
}

}  // namespace tq
