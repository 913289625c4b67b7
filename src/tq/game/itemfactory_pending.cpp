// The item factory is not built yet: CreateItem makes no entity (the invalid
// id) until the issue that brings the factory replaces its body here; it is
// listed in core_systems.cpp with the other calls not built yet.

#include <utility>

#include "tq/game/itemfactory.h"

namespace tq {

namespace {

CreateItemFunction& CreateItemSeam() {
  static CreateItemFunction function;
  return function;
}

}  // namespace

void SetCreateItemForTests(CreateItemFunction function) { CreateItemSeam() = std::move(function); }

EntityID& CreateItem(EntityID& out, ResourceID itemInfo) {
  out = CreateItemSeam() ? CreateItemSeam()(itemInfo) : EntityID(InvalidID);
  return out;
}

}  // namespace tq
