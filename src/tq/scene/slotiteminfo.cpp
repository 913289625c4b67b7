#include "tq/scene/slotiteminfo.h"

#include "tq/component/inventory.h"
#include "tq/game/iteminfo.h"

namespace tq {

void GetSlotItemInfo(EntityID /*entity*/, int /*slot*/, ItemSlot& /*item*/, ItemInfo& /*info*/, bool& found) {
  found = false;  // stub: not built yet
}

}  // namespace tq
