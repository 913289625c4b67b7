#pragma once
// The item in an inventory slot as the event handlers look at it: the slot
// record and, for an ordinary item (not a block item), a copy of its info.

#include "tq/common/strongalias.h"

namespace tq {

struct ItemSlot;
struct ItemInfo;

// Copies slot `slot` of the entity's inventory into `item`; when it holds a
// live ordinary item, copies its item info into `info` and sets `found`
// (else `found` is false). An item whose info is unknown is a fatal game
// error.
void GetSlotItemInfo(EntityID entity, int slot, ItemSlot& item, ItemInfo& info, bool& found);

}  // namespace tq
