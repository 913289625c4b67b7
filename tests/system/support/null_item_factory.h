#pragma once
// An item factory that makes nothing, for tests to derive their own from:
// each fake overrides only the operations its test watches.

#include <cstdint>
#include <span>
#include <string>

#include "tq/game/items/itemfactory.h"

namespace tq::test {

class NullItemFactory : public ItemFactory {
 public:
  EntityID createWorldObject(const WorldObjectInfo&) override { return InvalidID; }
  EntityID createItem(ResourceID) override { return InvalidID; }
  EntityID createBlockItem(std::uint16_t, bool) override { return InvalidID; }
  std::string generateItemName(std::span<const ItemAspect>, Random&, const std::string& name) override { return name; }
  EntityID tryCreateAttachedPlant(ResourceID, int, int, float, bool) override { return InvalidID; }
  void tryCreateBridge(int, int, int, int, int) override {}
  EntityID createStuckItem(int, int, sf::Vector2f, sf::Vector2f, bool, float) override { return InvalidID; }
  EntityID createArrow(bool, EntityID, sf::Vector2<double>, sf::Vector2f) override { return InvalidID; }
  EntityID createBasicSpriteEntity(ResourceID, bool, float, float) override { return InvalidID; }
};

}  // namespace tq::test
