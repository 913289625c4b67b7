#pragma once
// The item table: one tq::ItemInfo per item type. Only the fields that their
// first readers need are declared so far; the loader and the rest of the
// record come with the table.

#include <functional>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"

namespace tq {

class ItemInfo {
 public:
  static constexpr int kDamageTypeCount = 12;

  ResourceID id{};
  bool special = false;  // never despawns when dropped
  // The "RES" list by tq::DamageType: 1.0 and above is immune.
  double resistances[kDamageTypeCount] = {};

  double resistance(DamageType type) const { return resistances[static_cast<int>(type)]; }
};

class ItemManager {
 public:
  // The record of an item type. For an unknown type: null, or with log set
  // a logged warning and the record of "item/skull".
  const ItemInfo* getItemInfo(ResourceID id, bool log) const;
};

// The core's item table's record of a type, logging a missing one; null
// without a table.
const ItemInfo* GetItemInfo(ResourceID id);

// Test seam: while set, GetItemInfo answers with it (unit tests load no table).
using ItemInfoLookup = std::function<const ItemInfo*(ResourceID)>;
void SetItemInfoLookupForTests(ItemInfoLookup lookup);

}  // namespace tq
