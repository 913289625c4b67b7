#pragma once
// Starting equipment of the playable characters. BuildStartingKit says what a
// character starts with; SetUpCharacter makes those items and puts them into
// the entity's inventory and worn slots through events (the inventory fills
// when the event pump delivers them).

#include <cstdint>
#include <vector>

#include "tq/common/strongalias.h"

namespace tq {

class EventStreamer;
class Random;

// One item of a kit. An empty item id with a block type makes a block item;
// an empty id without one, or a count of 0, is "no item".
struct KitItem {
  ResourceID item{};
  int count = 0;
  std::int16_t blockType = 0;
  bool foreground = true;   // false: a wall block item
  bool startingKit = false;  // the item is kept through death (Item::special)
};

struct StartingKit {
  std::vector<KitItem> hotbar;     // from slot 0 on, in slot order
  std::vector<KitItem> inventory;  // from slot 8 on (or after a longer hotbar)
  KitItem quickUse;                // into the inventory's quick-use slot
  KitItem hat;
  KitItem armour;
  KitItem shield;
  int wieldIndex = 0;
};

// The character's kit. Draws from random only for the characters whose kit
// has a chance in it; modifier code 1 adds a shibe mask per occurrence.
StartingKit BuildStartingKit(Random& random, std::int16_t characterId, const std::vector<std::uint8_t>& modifiers);

// Makes the character's kit for the entity, which must exist and have an
// Inventory (a FATAL check otherwise). New items draw their random
// properties from random. Posts SetItem and WieldItem to streamer and gives
// the worn items through the mob spawner. Returns the slot after the last
// inventory-list entry.
int SetUpCharacter(Random& random, EntityID entity, std::int16_t characterId, EventStreamer* streamer,
                   const std::vector<std::uint8_t>& modifiers);

}  // namespace tq
