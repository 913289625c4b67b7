// Seams of the physics system, filled by the physics issue (see
// core_systems.cpp).

#include "tq/physics/physicsdrawdata.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/entity.h"

namespace tq {

// ---- GetBodyPosition ----
// Until bodies exist an entity's body sits at its position.
sf::Vector2<double> GetBodyPosition(Entity& entity, Physics& physics) {
  (void)physics;
  return entity.position;
}

// ---- GetPhysicsBounds ----
// No bodies yet: every component answers the empty box.
sf::Rect<double> GetPhysicsBounds(const Physics& physics) {
  (void)physics;
  return sf::Rect<double>(0.0, 0.0, 0.0, 0.0);
}

// ---- particle ring and projectiles ----
// Nothing to draw until the physics system keeps them.
PhysicsParticleRing* GetPhysicsParticles(PhysicsSystem* physics) {
  (void)physics;
  return nullptr;
}

std::vector<Projectile>* GetPhysicsProjectiles(PhysicsSystem* physics) {
  (void)physics;
  return nullptr;
}

// ---- DrawPhysicsFixtures ----
// No physics world yet: nothing to draw.
void DrawPhysicsFixtures(RenderContext& context, const sf::Vector2<double>& lower, const sf::Vector2<double>& upper) {
  (void)context;
  (void)lower;
  (void)upper;
}

// ---- particle count ----
// No particles until the physics system keeps them.
int GetPhysicsParticleCount(PhysicsSystem* physics) {
  (void)physics;
  return 0;
}

}  // namespace tq
