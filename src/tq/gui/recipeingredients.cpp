#include "tq/gui/recipeingredients.h"

#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::gui {

namespace {

// How many items of the ingredient the owner holds over all its slots, the
// held slot first.
long long HeldAmount(EntityID owner, const RecipeCost& cost) {
  const auto find = [&](int start) {
    return cost.isBlock ? FindInventoryBlockItem(owner, cost.block, cost.isFg, start)
                        : FindInventoryItem(owner, cost.item, start);
  };
  long long total = 0;
  // Each step starts past the slot found before, so the walk ends at the last slot.
  for (int slot = find(Inventory::kSpareSlot); slot != Inventory::kInvalidSlot; slot = find(slot + 1)) {
    const EntityID item = GetInventorySlot(owner, slot).item;
    if (item == InvalidID) continue;
    Entity& entity = gCore->entitySystem->getEntity(item);
    if (entity.has<Item>()) total += entity.get<Item>().count;
  }
  return total;
}

}  // namespace

std::array<bool, 4> CheckRecipeIngredients(int recipeId, EntityID owner, bool doubled) {
  std::array<bool, 4> available = {true, true, true, true};
  if (gCore == nullptr || gCore->itemManager == nullptr || gCore->entitySystem == nullptr) return available;
  const Recipe* recipe = gCore->itemManager->getRecipe(static_cast<unsigned>(recipeId));
  if (recipe == nullptr) return available;

  // A dead owner, or one without an inventory, has no slots: the block search
  // would answer the held slot for it on every step.
  const bool hasSlots =
      gCore->entitySystem->has(owner) && gCore->entitySystem->getEntity(owner).has<Inventory>();
  for (int i = 0; i < 4; ++i) {
    const RecipeCost& cost = recipe->costs[i];
    if (!cost.present) continue;
    const long long held = hasSlots ? HeldAmount(owner, cost) : 0;
    if ((doubled ? 2 * held : held) < cost.count) available[static_cast<std::size_t>(i)] = false;
  }
  return available;
}

}  // namespace tq::gui
