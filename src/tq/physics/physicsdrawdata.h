#pragma once
// What the renderer draws of the physics system: its ring of loose particles
// (debris, droplets, sparks) and its bullets. The physics system owns both;
// without one the lookups below answer null or empty.

#include <span>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/physics/physicsparticles.h"

namespace tq {

class PhysicsSystem;

// One shot (laser, magic bolt, bullet): not a Box2D body but a record the
// physics system moves and ray-tests itself. Positions in blocks, y up.
struct PhysicsBullet {
  int type = 0;  // the shot's BulletType
  sf::Vector2<double> start{0.0, 0.0};
  sf::Vector2<double> position{0.0, 0.0};
  // Where the last sub-step started; the drawn streak starts here.
  sf::Vector2<double> previousPosition{0.0, 0.0};
  sf::Vector2f velocity{0.0f, 0.0f};  // blocks per second
  float angle = 0.0f;                 // current direction, radians
  // Summed per sub-step as |dx| + |dy|.
  double distance = 0.0;
  EntityID owner = InvalidID;
  float level = 0.0f;
  EntityID sourceItem = InvalidID;
  // Hit something or flew too far: waits out dyingTime, no longer drawn.
  bool dying = false;
  float dyingTime = 0.0f;
  float age = 0.0f;
  float phase = 0.0f;  // random 0..1, offsets the wobble
  float wavyness = 0.0f;
  bool remove = false;
  float speed = 0.0f;
  float baseAngle = 0.0f;
  // Written by the renderer each frame: near enough to the view to be drawn.
  bool inView = false;
};

// The physics system's ring; null without a physics system.
PhysicsParticleRing* GetPhysicsParticles(PhysicsSystem* physics);
// Its live bullets (dying ones included); empty without a physics system.
std::span<PhysicsBullet> GetPhysicsBullets(PhysicsSystem* physics);
// How many particles the physics system simulates; 0 without one.
int GetPhysicsParticleCount(PhysicsSystem* physics);

}  // namespace tq
