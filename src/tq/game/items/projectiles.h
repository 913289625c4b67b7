#pragma once
// Free-flying projectiles (arrows, pebbles, lumps of goop) and the invisible
// sensor shapes that report the hitboxes entering them to an owner.
//
// Projectiles come into the world at once: the physics system flies them
// (a dynamic circle that ignores its shooter) and the region scene's handlers
// settle their hits and their coming to rest from the Projectile component.
// Arrows are made through the item factory (itemfactory.h: CreateArrow) so
// that tests can watch the traps that shoot them.

#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq {

class Entity;

// The Projectile component's kind.
enum class ProjectileKind : std::int32_t { Arrow = 0, Goop = 1, Pebble = 2 };

// The common builder: a Projectile of the kind, radius and shooter (damage
// 1.0, normal), an Item of itemInfo when that is valid (never pickupable: the
// flying arrow is not the arrow to pick up), the map's sprite driver, a
// renderable, a projectile body starting at (vx, vy), an Effectable and a
// WorldObject. Driver, renderable, body and world object come disabled.
// A sprite map the loader lacks is G_FATAL; the answer is then null.
Entity* CreateProjectile(int kind, EntityID shooter, ResourceID spriteMap, ResourceID itemInfo, float radius,
                         sf::Vector2<double> pos, float vx, float vy);

// A poisonous lump of spit that bursts where it comes to rest; its look (one
// of three) is cosmetic and drawn from the C library generator.
EntityID& CreateGoopProjectile(EntityID& out, EntityID shooter, sf::Vector2<double> pos, float vx, float vy);
// A pebble from a sling: no item is left behind.
EntityID& CreatePebble(EntityID& out, EntityID shooter, sf::Vector2<double> pos, float vx, float vy);

// A static sensor circle around pos reporting to owner. Nothing else is
// attached; the owner removes it.
EntityID& CreateCircleSensor(EntityID& out, float radius, EntityID owner, sf::Vector2<double> pos);
// The same with a box relative to pos: x from left to left + width, y from
// top - height to top (blocks, y up).
EntityID& CreateBoxSensor(EntityID& out, EntityID owner, sf::Vector2<double> pos, float left, float top, float width,
                          float height);

}  // namespace tq
