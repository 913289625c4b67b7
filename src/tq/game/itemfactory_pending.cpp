// Parts of the item factory that are not built yet: world objects make
// nothing (the invalid id) until
// the issue that brings them moves their definitions out of this file; it is
// listed in core_systems.cpp with the other calls not built yet. Names already
// come from the item name generator.

#include <vector>

#include "tq/game/gameitemfactory.h"
#include "tq/game/itemnames.h"

namespace tq {

EntityID GameItemFactoryImpl::createWorldObject(const WorldObjectInfo& /*info*/) { return InvalidID; }

// The seam carries no curse flag, so the cursed aspect adds no word here.
std::string GameItemFactoryImpl::generateItemName(std::span<const ItemAspect> aspects, Random& random,
                                                  const std::string& baseName) {
  return GenerateItemName(ItemNameRequest{std::vector<ItemAspect>(aspects.begin(), aspects.end()), false, baseName},
                          random);
}

ItemFactory& GameItemFactory() {
  static GameItemFactoryImpl factory;
  return factory;
}

}  // namespace tq
