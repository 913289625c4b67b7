#pragma once
// tq::Item: an item lying in the world or carried.

#include <cstdint>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "tq/component/component.h"
#include "vek/inlined_vector.h"

namespace tq {

// Item::itemBaseType.
enum class ItemBaseType : std::int32_t { Block = 0, Item = 1 };

struct Item : Component {
  static constexpr int kMaxAspects = 8;

  Item() = default;
  Item(const Item&) = default;
  Item& operator=(const Item&) = default;
  ~Item() { aspects.clear(); }

  bool hasAspect(ItemAspect aspect) const {
    for (ItemAspect a : aspects)
      if (a == aspect) return true;
    return false;
  }

  std::int32_t seed = 0;          // 0 to 999,999, drawn at creation
  std::int32_t itemBaseType = 0;  // tq::ItemBaseType: 0 block item, 1 item type
  std::int32_t count = 0;
  ResourceID itemInfoId{};        // the item type
  std::uint16_t blockType = 0;    // of a block item
  bool isWall = false;            // the block item is a wall block
  bool kept = false;              // never despawns
  bool hasDurability = true;
  double durability = 1.0;
  double maxDurability = 1.0;
  bool flag = false;
  double energy = 0.0;
  double maxEnergy = 0.0;
  bool inInventory = false;
  EntityID owner = InvalidID;  // the entity whose inventory holds it
  bool worn = false;
  // Gets pickup sensors, takes part in the pickup scan and its pickup-distance
  // events; restored from saves.
  bool pickupable = false;
  bool despawns = false;
  bool despawnWarned = false;  // the item has lain 45 seconds
  float pickupDelay = 0.0f;
  bool isBucket = false;
  bool bucketFull = false;
  std::uint8_t bucketFluid = 0;
  bool flaming = false;  // copied from the item type: burns with a flame per icon point
  bool special = false;  // a starting-kit item, never destroyed as a drop
  bool broken = false;   // its durability ran out
  // Lost at the player's death even when the inventory is kept.
  bool deathMarks[2] = {false, false};
  // Curses: a curse-binding item becomes cursed once its own curse takes hold
  // of its wearer; a revealed curse no longer takes hold.
  bool curseBinding = false;
  bool locked = false;   // worn for good: it cannot be taken off
  bool cursed = false;
  bool curseRevealed = false;
  vek::inlined_vector<ItemAspect, kMaxAspects> aspects;  // the item's own
  bool suppressLights = false;  // its renderable casts no lights
  float craftMark = 0.0f;       // 1 on an item made at a crafter
  // A teleport wand bound to a creature moves that creature where its bolt
  // lands.
  bool teleportBound = false;
  EntityID boundEntity = InvalidID;
};

}  // namespace tq
