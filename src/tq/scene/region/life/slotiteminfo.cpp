#include "tq/scene/region/life/slotiteminfo.h"

#include "tq/common/log.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/entity/entity.h"

namespace tq {

void GetSlotItemInfo(EntityID entity, int slot, ItemSlot& item, ItemInfo& info, bool& found) {
  found = false;
  item = GetInventorySlot(entity, slot);
  if (item.item == InvalidID) return;
  Entity& e = GetEntity(item.item);
  if (!e.valid() || GetItemBaseType(item.item) != static_cast<int>(ItemBaseType::Item)) return;
  const ItemInfo* known = GetItemInfo(e.get<Item>().itemInfoId);
  if (known == nullptr) {
    TQ_LOG(G_FATAL) << "Check failed: (info != nullptr): " << "Invalid item!";
    return;
  }
  info = *known;
  found = true;
}

}  // namespace tq
