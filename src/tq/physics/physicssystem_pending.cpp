// Physics operations that arrive with later work, grouped by the work that
// fills them; each keeps its place here until it does (see
// core_systems.cpp).

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "tq/physics/mycontactlistener.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsdrawdata.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicsshapetests.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/entity.h"

namespace tq {

// ---- system and fixed step ----

PhysicsSystem::PhysicsSystem() = default;
PhysicsSystem::~PhysicsSystem() = default;
bool PhysicsSystem::handlesComponentType(int) { return false; }
void PhysicsSystem::onComponentEnabled(Entity&, ComponentID) {}
void PhysicsSystem::onComponentDisabled(Entity&, ComponentID) {}
void PhysicsSystem::update(int, double) {}
void PhysicsSystem::clearFrameState() {}
void PhysicsSystem::onEvent(EventType, void*) {}
void PhysicsSystem::applyIterationSettings() {}
void PhysicsSystem::onGraphicsSettingsChanged(const GraphicsSettings&, const GraphicsSettings&) {}
void PhysicsSystem::resetWorld() {}
void PhysicsSystem::initialiseBody(Entity&, Physics&) {}
void PhysicsSystem::addHitboxRect(Entity&, const sf::FloatRect&) {}
void PhysicsSystem::addSolidRect(Entity&, const sf::FloatRect&) {}
void PhysicsSystem::addPlatformRect(Entity&, const sf::FloatRect&) {}

// ---- operations and upkeep ----

void SetEntityPosition(EntityID, double, double, bool) {}
void SetEntityVelocity(EntityID, double, double) {}
void SetEntityMoveInput(EntityID, bool, bool, double) {}
void SetEntityClimbInput(EntityID, bool, bool) {}
void SetEntityJumpInput(EntityID, bool, float) {}
void RequestEntityJump(EntityID) {}
void SetEntitySteering(EntityID, float, float) {}
void ApplyImpulseToEntity(EntityID, double, double) {}
void SetHumanoidShield(EntityID, bool, float, float, float, float) {}
void SetHumanoidShieldFacing(EntityID, bool) {}
void ActivateRagdoll(EntityID) {}
void SetEntityBodyActive(EntityID, bool) {}
void SetPassiveFixtureCollides(EntityID, bool) {}
void DisableEntityCollisions(EntityID) {}
EntityID GetSensorTrigger(EntityID, int, int*) { return InvalidID; }
void SetEntityFloatRate(EntityID, float) {}
void SetBodyPosition(b2Body*, double, double) {}
void SetBodyVelocity(b2Body*, double, double) {}
void DestroyFixture(b2Body*, b2Fixture*) {}
FreeSpot FindFreeSpot(const CellRect&, const CellRect&, int, int) { return {}; }
void PhysicsSystem::applyAngularImpulse(EntityID, double) {}
void PhysicsSystem::setPassivePlatformCollisionFixtureActive(EntityID, bool) {}
void PhysicsSystem::destroyBody(b2Body*) {}
void PhysicsSystem::collectPickupSensorOverlaps(Entity&, Physics&) {}
// Until bodies exist an entity's body sits at its position.
sf::Vector2<double> GetBodyPosition(Entity& entity, Physics&) { return entity.position; }
sf::Vector2<double> GetEntityBodyPosition(EntityID) { return {0.0, 0.0}; }
sf::Rect<double> GetPhysicsBounds(const Physics&) { return sf::Rect<double>(0.0, 0.0, 0.0, 0.0); }

// ---- block collision ----

void PhysicsSystem::buildStaticWorld() {}
void PhysicsSystem::createSolidChunk4(const WorldChunk&, int, int, int, int) {}
void PhysicsSystem::createCellChunk4(const WorldChunk&, int, int, int, int) {}
void PhysicsSystem::rebuildChunk4Groups(int, int) {}

// ---- body creation ----

void PhysicsSystem::createHumanoidBody(Entity&, Physics&, bool) {}
void PhysicsSystem::createCreatureBody(Entity&, Physics&) {}
void PhysicsSystem::createCritterBody(Entity&, Physics&) {}
void PhysicsSystem::createProjectileBody(Entity&, Physics&) {}
void PhysicsSystem::createSensorBody(Entity&, Physics&) {}
void PhysicsSystem::createObjectBody(Entity&, Physics&) {}
void PhysicsSystem::createStaticObjectBody(Entity&, Physics&) {}
void PhysicsSystem::createPairBody(Physics&) {}
void PhysicsSystem::createRagdoll(Entity&, Physics&) {}

// ---- shape tests and submersion ----

ShapeTestResult doHighPrecisionAABBTest(EntityID, float, float, float, float) { return {}; }
ShapeTestResult doHitRectAABBTest(EntityID, float, float, float, float) { return {}; }
ShapeRayResult doHighPrecisionRayTest(EntityID, float, float, float, float, float, float) { return {}; }
ShapeRayResult doHitRectRayTest(EntityID, float, float, float, float, float, float) { return {}; }
void applySubmergeState(Entity&, Physics&, bool, bool, std::uint8_t) {}

// ---- movement control, particles and bullets (next issue) ----
// The fixed step calls these; nothing moves under control yet.

void PhysicsSystem::controlHumanoid(Entity&, Physics&, double) {}
void PhysicsSystem::controlWalker(Entity&, Physics&, double) {}
void PhysicsSystem::controlFlyer(Physics&, double) {}
void PhysicsSystem::controlProjectile(Physics&) {}
void PhysicsSystem::settleObject(Physics&, double) {}
void PhysicsSystem::controlPair(Physics&) {}
void PhysicsSystem::updateParticles(double) {}
void PhysicsSystem::updateBullets(double) {}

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
