#pragma once
// Item entities between the world and inventories, and the plain sprite and
// shape entities the factories build. Entities come disabled at the origin:
// the caller places them and calls EnableInWorld, or hands them straight to
// an inventory. The item factory (itemfactory.h) creates the items.

#include <cstdint>
#include <functional>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq {

class Entity;
struct SpriteDriver;
struct SpriteMap;

// The packed colour (red in the top byte) of a bucket's fluid: water, swamp
// water, lava and mud; magenta for any other value.
std::uint32_t BucketFluidColour(std::uint8_t fluid);
// Paints palette entry 1 of a bucket item with its fluid (or the empty
// bucket's grey); a warning and no change for any other item.
void UpdateBucketSprite(Entity& item);
// Marks an item entity with an Item as an empty bucket and paints it so;
// nothing for an entity without one.
void MakeEmptyBucket(Entity& item);

// A driver of the sprite loader's map; a missing map is G_FATAL.
SpriteDriver CreateSpriteDriver(ResourceID spriteMap);
// A disabled entity with a driver of the map, a renderable of scale w x h and
// a body of that size (debris copies of a destroyed object).
EntityID& CreateSpriteEntity(EntityID& out, const SpriteMap& map, float w, float h);
// The same debris copy, returned: a driver of the sprite, a renderable, a
// small body of sizeX x sizeY and a world object, not yet enabled.
EntityID CreateDebrisEntity(const SpriteMap& sprite, float sizeX, float sizeY);
// An entity drawing an empty white triangle list (up to 64 vertices).
EntityID& CreateShapeEntity(EntityID& out);

// CreateItem, then placed at pos with the start velocity, showing its icon,
// and put into the world.
EntityID& SpawnItemInWorld(EntityID& out, sf::Vector2<double> pos, float vx, float vy, ResourceID itemInfo);
// CreateBlockItem, then placed, given the velocity and count, and put into
// the world.
EntityID& SpawnBlockItemInWorld(EntityID& out, std::uint16_t blockType, sf::Vector2<double> pos, float vx, float vy,
                                bool isWall, int count);

// The light bubble drawn one layer behind an item lying or stuck in the
// world, hung on it at offset and dying with it; the invalid id when the
// bubble's sprite map is missing.
EntityID AddItemBubble(EntityID item, sf::Vector2<double> offset);

// Enables the world components; a loose item (not debris) also gets its
// raised sprite, bounce, light bubble and, when flaming, its flames.
void EnableInWorld(EntityID e);
// Disables the world components and takes the object off its attachment.
// Bubble and flames stay: they die with the item.
void DisableInWorld(EntityID e);

// Test seam: while set, EnableInWorld makes the flames of flaming items with
// it instead of the attached fire emitter (arguments as that one's).
using FireEmitterFunction =
    std::function<void(EntityID& out, int point, EntityID parent, int layer, float density, float size, float w,
                       float h)>;
void SetFireEmitterForTests(FireEmitterFunction function);

}  // namespace tq
