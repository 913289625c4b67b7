#include "tq/game/items/iteminfo.h"

namespace tq {

ItemInfo::ItemInfo() = default;
ItemInfo::ItemInfo(const ItemInfo&) = default;
ItemInfo::ItemInfo(ItemInfo&&) = default;
ItemInfo& ItemInfo::operator=(const ItemInfo&) = default;
ItemInfo& ItemInfo::operator=(ItemInfo&&) = default;
ItemInfo::~ItemInfo() = default;

}  // namespace tq

template class vek::inlined_vector<tq::StatusEffect, 8>;
template class vek::inlined_vector<tq::ItemTag, 16>;
template class vek::inlined_vector<tq::ItemAspect, 8>;
