#include "tq/component/inventory.h"

#include "tq/common/log.h"

namespace tq {

Inventory::Inventory(int slotCount, bool flag) {
  TQ_CHECK(slotCount <= MaxItems);
  if (slotCount > MaxItems) slotCount = MaxItems;
  size = slotCount;
  sizedFlag = flag;
  firstTry = slotCount;
}

}  // namespace tq
