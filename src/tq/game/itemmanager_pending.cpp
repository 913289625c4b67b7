// The item table is not built yet (see core_systems.cpp): the core has no
// item manager, so GetItemInfo answers null unless a test installed a lookup.

#include "tq/game/itemmanager.h"

#include <utility>

#include "tq/system/core.h"

namespace tq {

namespace {

ItemInfoLookup& ItemInfoSeam() {
  static ItemInfoLookup lookup;
  return lookup;
}

}  // namespace

void SetItemInfoLookupForTests(ItemInfoLookup lookup) { ItemInfoSeam() = std::move(lookup); }

// The item table.                                           (not built yet)
const ItemInfo* ItemManager::getItemInfo(ResourceID /*id*/, bool /*log*/) const { return nullptr; }

const ItemInfo* GetItemInfo(ResourceID id) {
  if (ItemInfoSeam()) return ItemInfoSeam()(id);
  if (gCore == nullptr || gCore->itemManager == nullptr) return nullptr;
  return gCore->itemManager->getItemInfo(id, true);
}

}  // namespace tq
