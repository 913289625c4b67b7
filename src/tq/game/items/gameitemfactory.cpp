// The game's item factory itself and its names, which come from the item
// name generator.

#include <vector>

#include "tq/game/items/gameitemfactory.h"
#include "tq/game/items/itemnames.h"

namespace tq {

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
