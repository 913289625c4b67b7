// The item factory is not built yet: the game's factory makes no entity (the
// invalid id) and builds no bridge until the issue that brings the factory
// replaces this file; it is listed in core_systems.cpp with the other calls
// not built yet. Names already come from the item name generator.

#include <vector>

#include "tq/game/itemfactory.h"
#include "tq/game/itemnames.h"

namespace tq {

namespace {

class PendingItemFactory final : public ItemFactory {
 public:
  EntityID createWorldObject(const WorldObjectInfo& /*info*/) override { return InvalidID; }
  EntityID createItem(ResourceID /*itemInfo*/) override { return InvalidID; }
  EntityID createBlockItem(std::uint16_t /*block*/, bool /*wall*/) override { return InvalidID; }
  // The seam carries no curse flag, so the cursed aspect adds no word here.
  std::string generateItemName(std::span<const ItemAspect> aspects, Random& random,
                               const std::string& baseName) override {
    return GenerateItemName(ItemNameRequest{std::vector<ItemAspect>(aspects.begin(), aspects.end()), false, baseName},
                            random);
  }
  EntityID tryCreateAttachedPlant(ResourceID /*plant*/, int /*x*/, int /*y*/, float /*offset*/,
                                  bool /*flag*/) override {
    return InvalidID;
  }
  void tryCreateBridge(int /*maxLength*/, int /*direction*/, int /*bridgeValue*/, int /*x*/, int /*y*/) override {}
  EntityID createStuckItem(int /*x*/, int /*y*/, sf::Vector2f /*fraction*/, sf::Vector2f /*direction*/,
                           bool /*mirror*/, float /*angle*/) override {
    return InvalidID;
  }
  EntityID createArrow(bool /*royal*/, EntityID /*owner*/, sf::Vector2<double> /*start*/,
                       sf::Vector2f /*velocity*/) override {
    return InvalidID;
  }
  EntityID createBasicSpriteEntity(ResourceID /*sprite*/, bool /*physics*/, float /*width*/,
                                   float /*height*/) override {
    return InvalidID;
  }
};

}  // namespace


// Pending with the factory: items change no world components yet.
void EnableInWorld(EntityID /*entity*/) {}
void DisableInWorld(EntityID /*entity*/) {}

ItemFactory& GameItemFactory() {
  static PendingItemFactory factory;
  return factory;
}

}  // namespace tq
