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

}  // namespace tq
