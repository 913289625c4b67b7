#pragma once
// The item factory: new item entities, world objects, attached plants,
// bridges and stuck items in the live world. While gWorldGenRandom is set
// (itemglobals.h) the factory draws from it. Positions are world cells.
//
// The free functions forward to the current factory, the game's own unless a
// test has installed another.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"

namespace tq {

class EventStreamer;
class Random;
struct WorldObjectInfo;

// The stream the factory posts its events into (lights of new items); made and
// deleted by the region scene, null between regions (nothing is posted then).
extern EventStreamer* gItemFactoryStreamer;

class ItemFactory {
 public:
  virtual ~ItemFactory() = default;

  // Each answers with the new entity, or the invalid id when nothing was made.
  virtual EntityID createWorldObject(const WorldObjectInfo& info) = 0;
  virtual EntityID createItem(ResourceID itemInfo) = 0;
  virtual EntityID createBlockItem(std::uint16_t block, bool wall) = 0;
  virtual std::string generateItemName(std::span<const ItemAspect> aspects, Random& random,
                                       const std::string& baseName) = 0;
  virtual EntityID tryCreateAttachedPlant(ResourceID plant, int x, int y, float offset, bool large) = 0;
  virtual void tryCreateBridge(int maxLength, int direction, int bridgeValue, int x, int y) = 0;
  virtual EntityID createStuckItem(int x, int y, sf::Vector2f fraction, sf::Vector2f direction, bool mirror,
                                   float angle) = 0;
  virtual EntityID createArrow(bool ignite, EntityID shooter, sf::Vector2<double> start, sf::Vector2f velocity) = 0;
  virtual EntityID createBasicSpriteEntity(ResourceID sprite, bool physics, float width, float height) = 0;
};

// The world-object entity the record describes (sprites, attachment, doors,
// lights, containers).
EntityID CreateWorldObject(const WorldObjectInfo& info);
// Creates an item entity of the item type into out and returns out. The
// entity comes disabled at the origin (itementities.h: EnableInWorld); an
// unusable type gives "item/invalid" instead.
EntityID& CreateItem(EntityID& out, ResourceID itemInfo);
// An item holding the block (a wall block when wall is set), disabled at the
// origin like CreateItem's.
EntityID CreateBlockItem(std::uint16_t block, bool wall);
// The display name of an item called baseName with these aspects; draws from
// random.
std::string GenerateItemName(std::span<const ItemAspect> aspects, Random& random, const std::string& baseName);
// The plant of plant table id plant.value at (x, y), on the block below or
// hanging from the one above; offset (0 to 1) places it across the cell and
// large makes a large plant (attachedplants.h).
EntityID TryCreateAttachedPlant(ResourceID plant, int x, int y, float offset, bool large);
// A bridge of type bridgeValue whose first post stands at (x, y), its second
// searched for up to maxLength cells on (bridges.h); direction +1 builds
// rightwards, any other value leftwards.
void TryCreateBridge(int maxLength, int direction, int bridgeValue, int x, int y);
// An arrow stuck into the block at (x, y) at the angle (radians), at the
// fractional position within the cell.
EntityID CreateStuckItem(int x, int y, sf::Vector2f fraction, sf::Vector2f direction, bool mirror, float angle);
// An arrow in flight from pos at (vx, vy) blocks per second into out
// (projectiles.h); an ignited arrow burns. The shooter, whose body the arrow
// passes through, may be the invalid id. Returns out.
EntityID& CreateArrow(EntityID& out, bool ignite, EntityID shooter, sf::Vector2<double> pos, float vx, float vy);
// An entity showing the sprite (a SpriteDriver and a Renderable, a body when
// physics is set) at (0, 0), disabled until EnableInWorld; the invalid id
// when the sprite map does not exist.
EntityID CreateBasicSpriteEntity(ResourceID sprite, bool physics, float width, float height);


// The game's own factory.
ItemFactory& GameItemFactory();

// Test seam: while set, every call above goes to this factory (not owned;
// null restores the game's own).
void SetItemFactoryForTests(ItemFactory* factory);

}  // namespace tq
