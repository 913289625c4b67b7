#pragma once
// The item factory: new item entities of an item type. While
// gWorldGenRandom is set (itemglobals.h) the factory draws from it.

#include <functional>

#include "tq/common/strongalias.h"

namespace tq {

// Creates an item entity of the item type into out and returns out.
EntityID& CreateItem(EntityID& out, ResourceID itemInfo);

// Test seam: while set, CreateItem answers with it.
using CreateItemFunction = std::function<EntityID(ResourceID)>;
void SetCreateItemForTests(CreateItemFunction function);

}  // namespace tq
