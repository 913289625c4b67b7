#pragma once
// The game's own item factory (GameItemFactory in itemfactory.h). Its
// operations are defined next to what they build: items and sprite entities
// in itementities.cpp, arrows in projectiles.cpp, stuck items in
// placedobjects.cpp, world objects in worldobjectentities.cpp, plants in
// attachedplants.cpp, bridges in bridges.cpp, names in gameitemfactory.cpp.

#include "tq/game/items/itemfactory.h"

namespace tq {

class GameItemFactoryImpl final : public ItemFactory {
 public:
  EntityID createWorldObject(const WorldObjectInfo& info) override;
  EntityID createItem(ResourceID itemInfo) override;
  EntityID createBlockItem(std::uint16_t block, bool wall) override;
  std::string generateItemName(std::span<const ItemAspect> aspects, Random& random,
                               const std::string& baseName) override;
  EntityID tryCreateAttachedPlant(ResourceID plant, int x, int y, float offset, bool large) override;
  void tryCreateBridge(int maxLength, int direction, int bridgeValue, int x, int y) override;
  EntityID createStuckItem(int x, int y, sf::Vector2f fraction, sf::Vector2f direction, bool mirror,
                           float angle) override;
  EntityID createArrow(bool ignite, EntityID shooter, sf::Vector2<double> start, sf::Vector2f velocity) override;
  EntityID createBasicSpriteEntity(ResourceID sprite, bool physics, float width, float height) override;
};

}  // namespace tq
