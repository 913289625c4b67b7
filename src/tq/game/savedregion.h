#pragma once
// The records of a region's saved state: the header of the region state file,
// the world objects, items and bridges of its sections, and the inventory
// section that the world objects and the player's file share. Every record
// has a fixed size per version, so that one archive writes a whole section of
// them with a single measured size.

#include <cstdint>
#include <iosfwd>
#include <map>

#include "tq/common/statuseffect.h"
#include "tq/common/strongalias.h"

namespace tq {

class Archive;
class EventStreamer;
struct BlockDatabase;

// The versions this build writes.
inline constexpr std::uint32_t kRegionStateVersion = 3;
inline constexpr std::uint32_t kEditorElementsVersion = 2;
inline constexpr std::uint32_t kWorldObjectsVersion = 15;
inline constexpr std::uint32_t kSavedItemVersion = 7;
inline constexpr std::uint32_t kBridgesVersion = 2;

// The first record of a region state file.
struct SerialisedRegionHeader {
  static constexpr int kRecentCells = 16;
  static constexpr std::uint32_t kSize = 137;  // in version 3

  std::int32_t width = 0;   // the saved world in chunks: the region's plus one on each side
  std::int32_t height = 0;
  // The player's recent cells in the region, oldest first; (-1, -1) unused.
  std::int32_t recentCells[kRecentCells][2];
  bool hasFreeItems = false;  // the loose items' section follows the world objects

  SerialisedRegionHeader();
  void serialise(Archive& archive, std::uint32_t version);
};

// How a world object is saved (WorldObject::serialType), and how it comes back.
enum class WoSerialType : std::int32_t {
  None = 0,         // not saved; a record of it is a damaged file
  WorldObject = 1,  // a kind of the world-object table
  Plant = 2,
  NoSupport = 3,    // base fields only; nothing is made of it
  GrassTrap = 4,
  SandstoneTrap = 5,
  Spawner = 6,      // kept in files, no longer made
  Item = 7,         // a loose item: the free items' section
  StuckArrow = 8,
};

// One record of the "World Objects" section.
struct SerialisedWorldObject {
  static constexpr int kKindNameSize = 48;
  static constexpr int kTextSize = 128;
  static constexpr int kEntityNameSize = 128;
  static constexpr int kStatusSlots = 64;
  static constexpr int kUnusedStatusSlots = 16;  // in versions 10 and later, never read
  static constexpr std::uint32_t kSize = 21495;  // in version 15

  std::int32_t type = 0;  // a WoSerialType
  std::uint32_t entityId = 0;  // the entity when it was saved: key of the id map
  double position[2] = {0.0, 0.0};
  bool hasInventory = false;  // its inventory section follows the records
  char kindName[kKindNameSize] = {};  // for messages only
  std::uint32_t kindId = 0;
  std::uint32_t spriteId = 0;
  std::int32_t cellX = 0;
  std::int32_t cellY = 0;
  std::int32_t anchorX = 0;
  std::int32_t anchorY = 0;
  char text[kTextSize] = {};
  std::int32_t doorLink[3] = {0, 0, 0};  // an internal door's index, region and door there
  std::uint32_t sensorTarget = 0;  // the entity its sensor tells, 0 for none
  std::uint32_t plantId = 0;
  std::int32_t spawnerValue = 0;
  // version 2
  bool inventoryFlag = false;  // a death stash
  std::int32_t inventoryValue = 0;  // the stash's expiry
  // version 3: a door standing open, and opened to the left
  bool doorFlags[2] = {false, false};
  // version 4: mirrored
  std::uint8_t variant = 0;
  // version 5
  char entityName[kEntityNameSize] = {};
  // version 6: the recipe list and the object's seed
  std::int32_t orientation = 0;
  std::int32_t ownerValue = 0;
  // version 7: an internal door's or a checkpoint's lock, the key and the
  // lock's picture
  bool locked = false;
  std::uint32_t lockValue = 0;
  std::uint32_t lockItemId = 0;
  // version 8
  std::int32_t arrowType = 0;  // 1 for a stuck arrow
  double arrowAngle = 0.0;  // radians
  bool arrowFlipped = false;
  // version 9
  std::int32_t checkpointValue = 0;
  bool checkpointFlag = false;  // lit
  // version 11: a chest standing open (the value counts only with the flag)
  std::uint8_t interactValue = 0;
  bool interactFlag = false;
  // version 14: counted in the statistics
  bool persistentFlag = false;
  // Written three times over (versions 12, 13 and 15, in the status layouts
  // 1, 2 and 3); the last form read counts. Kind 0: an empty slot.
  SerialisedStatusEffect statusEffects[kStatusSlots];

  void serialise(Archive& archive, std::uint32_t version);
};

// One item of an inventory or of the free items' section.
struct SerialisedItem {
  static constexpr int kEmpty = 0;
  static constexpr int kBlock = 1;
  static constexpr int kOther = 2;
  static constexpr int kNameSize = 48;
  static constexpr int kAspects = 8;
  static constexpr int kEntityNameSize = 64;
  static constexpr std::uint32_t kSize = 226;  // in version 7

  std::int32_t kind = kEmpty;
  std::uint16_t blockType = 0;
  std::uint8_t isWall = 0;
  char name[kNameSize] = {};  // for messages only
  std::uint32_t itemId = 0;
  bool bucketFilled = false;
  std::uint8_t bucketFluid = 0;
  std::int32_t count = 1;
  double durability = 0.0;
  double maxDurability = 0.0;
  bool broken = false;
  double charge = 0.0;
  double maxCharge = 0.0;
  // version 2 and 3: the two flags that show an item as locked
  bool lockFlag = false;
  bool secondLockFlag = false;
  bool itemFlag = false;
  // version 4: the item's seed; 0 leaves the new item its own
  std::int32_t itemValue = 0;
  // version 5
  std::int32_t aspects[kAspects] = {};
  char entityName[kEntityNameSize] = {};
  // version 6: loose items only
  double position[2] = {0.0, 0.0};
  double unused = 0.0;
  // version 7
  bool keepFlag = false;

  void serialise(Archive& archive, std::uint32_t version);
};

// One record of the "World Objects (Special)" section: a bridge.
struct SerialisedSpecial {
  static constexpr std::uint32_t kSize = 20;  // in version 2

  std::int32_t type = 0;  // 0 a bridge; other kinds are skipped
  std::int32_t cellX = 0;  // the cell of its first post
  std::int32_t cellY = 0;
  std::int32_t length = 1;  // how far the second post is looked for
  std::int32_t extra = 0;  // version 2: the bridge's style

  void serialise(Archive& archive, std::uint32_t version);
};

// The record of an item entity; an id that names no live item gives an
// empty record (kind 0).
void FillSerialisedItem(EntityID item, SerialisedItem& record);

// The inventory section of an entity with an Inventory: the slot count, then
// the held item and every slot as a SerialisedItem. Writing an entity without
// one is FATAL.
void SaveInventorySection(EntityID owner, std::ostream& out);
// Reads an inventory section into the owner: the items are made and put into
// their slots by SetItem events on the streamer; the held item is not
// restored. Block types are mapped through blocks. With skip the section is
// read and dropped. Records beyond the owner's slots are read and dropped. On
// success the item of every filled slot is put into items; false (after the
// archive's error) when the section is damaged, with items only of the slots
// read before.
bool LoadInventorySection(std::istream& in, EntityID owner, bool skip, EventStreamer& streamer,
                          const BlockDatabase& blocks, std::map<int, EntityID>& items);

}  // namespace tq
