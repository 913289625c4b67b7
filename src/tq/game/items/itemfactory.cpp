#include "tq/game/items/itemfactory.h"

namespace tq {

EventStreamer* gItemFactoryStreamer = nullptr;

namespace {

ItemFactory*& TestFactory() {
  static ItemFactory* factory = nullptr;
  return factory;
}

ItemFactory& Factory() { return TestFactory() != nullptr ? *TestFactory() : GameItemFactory(); }

}  // namespace

void SetItemFactoryForTests(ItemFactory* factory) { TestFactory() = factory; }

EntityID CreateWorldObject(const WorldObjectInfo& info) { return Factory().createWorldObject(info); }

EntityID& CreateItem(EntityID& out, ResourceID itemInfo) {
  out = Factory().createItem(itemInfo);
  return out;
}

EntityID CreateBlockItem(std::uint16_t block, bool wall) { return Factory().createBlockItem(block, wall); }

std::string GenerateItemName(std::span<const ItemAspect> aspects, Random& random, const std::string& baseName) {
  return Factory().generateItemName(aspects, random, baseName);
}

EntityID TryCreateAttachedPlant(ResourceID plant, int x, int y, float offset, bool large) {
  return Factory().tryCreateAttachedPlant(plant, x, y, offset, large);
}

void TryCreateBridge(int maxLength, int direction, int bridgeValue, int x, int y) {
  Factory().tryCreateBridge(maxLength, direction, bridgeValue, x, y);
}

EntityID CreateStuckItem(int x, int y, sf::Vector2f fraction, sf::Vector2f direction, bool mirror, float angle) {
  return Factory().createStuckItem(x, y, fraction, direction, mirror, angle);
}

EntityID& CreateArrow(EntityID& out, bool ignite, EntityID shooter, sf::Vector2<double> pos, float vx, float vy) {
  out = Factory().createArrow(ignite, shooter, pos, sf::Vector2f(vx, vy));
  return out;
}

EntityID CreateBasicSpriteEntity(ResourceID sprite, bool physics, float width, float height) {
  return Factory().createBasicSpriteEntity(sprite, physics, width, height);
}

}  // namespace tq
