#pragma once
// The items the planner's loot lists put into chests, each with the kind of
// item the list takes it for, so that the package can be checked against
// them: a reward chest draws aspects by the item's type.

#include <string>
#include <vector>

namespace tq {

// The item types that draw aspects in a reward chest; Other is any type
// that draws none (materials, food, potions, ammunition, gadgets ...).
enum class LootItemKind { Other, Melee, Ranged, Staff, Wand, Hat, Armour, Shield };

struct LootItemName {
  std::string list;  // "tools", "armour set 2", "companions" ...
  std::string item;  // the item's resource name, "item/..."
  LootItemKind kind;
};

// Every item of every loot list, list by list in list order; a name can
// stand in several lists and twice in one.
std::vector<LootItemName> LootItemNames();

}  // namespace tq
