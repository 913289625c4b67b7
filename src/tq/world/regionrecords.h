#pragma once
// The records a game plan writes into a region: doors, NPCs, world objects,
// the items they hold, features, checkpoints and the region's attributes.
// Each is saved in the region spec as a versioned archive record; a reader of
// an older version leaves the later fields at their defaults.
//
// Fixed text fields of 128 characters hold at most 127 characters and a zero.

#include <cstdint>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "tq/world/regiontype.h"

namespace tq {

class Archive;

constexpr int kRegionTextSize = 128;

// A door to another region (stored as "Region::Door Data", version 3; the
// door's name is not stored).
struct RegionDoor {
  std::string name;
  int toRegion = -1;
  int toRegionDoor = -1;  // the matching door in the target region
  ResourceID wo;
  ResourceID woSprite;  // invalid: the object picks one
  RegionPosition position = RegionPosition::Standard;
  sf::Vector2i positionOffset{0, 0};
  int positionIndex = 0;
  bool locked = false;
  ResourceID key;  // the item that opens a locked door

  void serialise(Archive& archive, std::uint32_t version);

  friend bool operator==(const RegionDoor&, const RegionDoor&) = default;
};

// An NPC or creature planned for a region ("Region::Npc Data", version 4).
struct RegionNPC {
  int kind = 0;  // 8 a mob from a spawn set, 16 a planned NPC, 32 a humanoid
  HumanType humanType = HumanType::Normal;
  int mobType = 0;
  int category = 0;
  ResourceID mob;
  RecipeListType recipeList = RL_UNKNOWN;
  bool fromPlan = false;
  bool nameList = false;
  RegionPosition position = RegionPosition::Standard;
  sf::Vector2i positionOffset{0, 0};
  int positionIndex = 0;
  bool hasName = false;
  char name[kRegionTextSize] = {};
  bool extraFlag = true;
  int role = 0;
  std::uint8_t guard = 0;
  ResourceID equipment[8];

  // Clears the field, sets hasName and copies at most 127 characters.
  void setName(const std::string& text);
  std::string getName() const;

  void serialise(Archive& archive, std::uint32_t version);
};

// A world object planned for a region ("Region::WO Data", version 3).
struct RegionWO {
  static constexpr int MaxInventorySize = 16;

  int attachment = 2;
  ResourceID wo;
  ResourceID extraId;
  RecipeListType recipeList = RL_UNKNOWN;
  RegionPosition position = RegionPosition::Standard;
  sf::Vector2i positionOffset{0, 0};
  int positionIndex = 0;
  bool hasName = false;
  char name[kRegionTextSize] = {};
  bool hasInventory = false;
  // Indexes into the region's items, -1 for an empty slot once allocated.
  int inventory[MaxInventorySize] = {};
  std::uint8_t extraByte = 0;

  void setName(const std::string& text);
  std::string getName() const;
  // slot must lie in 0..15 (FATAL otherwise). The first slot set allocates
  // the inventory with every slot -1.
  void setInventorySlot(int slot, int itemIndex);

  // Writing zeroes the text of a record without one and sets the slots of a
  // record without inventory to -1 (both changes stay in the record).
  void serialise(Archive& archive, std::uint32_t version);
};

// An item or block placed in a region or held by a world object
// ("Region::Item Data", version 2).
struct RegionWOItem {
  int kind = 2;  // 2 an item, 1 a block (0: nothing)
  int count = 1;
  std::uint16_t block = 0;
  std::uint8_t layer = 0;  // 0 a foreground block, 1 a wall
  ResourceID item;
  std::uint8_t extraByte = 0;
  std::uint8_t extraByte2 = 0;
  bool extraFlag = false;
  int aspects[8] = {};  // item aspect codes; 0 is a free slot

  RegionWOItem() = default;
  explicit RegionWOItem(ResourceID itemType, int itemCount = 1) : kind(2), count(itemCount), item(itemType) {}
  explicit RegionWOItem(std::uint16_t blockType) : kind(1), count(1), block(blockType) {}

  // Into the first free aspect slot; nothing when all eight are used.
  void addAspect(int code);

  void serialise(Archive& archive, std::uint32_t version);

  friend bool operator==(const RegionWOItem&, const RegionWOItem&) = default;
};

// A feature for the region's generator ("Region::Feature Data", version 4).
struct RegionFeature {
  int type = 1;  // 1 house, 2 template, 16 trees, 20 ore, 24 obstruction ...
  ResourceID templateId;
  RegionPosition position = RegionPosition::Standard;
  sf::Vector2i positionOffset{0, 0};
  int positionIndex = 0;
  bool isCustom = false;
  bool flipped = false;
  double scale = 1.0;
  int subType = 0;
  int oreType = 0;
  int oreFrequency = 2;
  std::uint16_t block = 214;  // STONE
  int extraKind = 0;
  int houseType = 1;
  std::uint16_t hiveBlock = 238;  // TANGLEDROOT

  void serialise(Archive& archive, std::uint32_t version);

  friend bool operator==(const RegionFeature&, const RegionFeature&) = default;
};

// A checkpoint of a region ("Region::CheckPoints", version 1).
struct RegionCheckPoint {
  int checkpointValue = 0;
  bool hasName = false;
  char checkpointName[kRegionTextSize] = {};

  void serialise(Archive& archive, std::uint32_t version);
};

// The planner's attributes of a region ("Region::Attributes", version 13).
struct RegionAttributes {
  int variant = 0;
  bool snowing = false;
  bool flooded = false;
  double floodLevel = 0.25;
  std::uint8_t floodFluid = 0;
  int background = 0;
  int palette = 0;
  int sky = 0;
  int primaryMobSet = 1;
  int secondaryMobSet = 1;
  int commonMobSet = 1;
  float spawnCostLimits[6] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
  std::uint8_t checkpointMode = 0;
  bool raining = false;
  bool rareFlag = false;
  std::uint8_t skyBow = 0;
  bool flagB = false;
  double fractionB = 0.5;
  int kindB = 0;
  std::uint16_t forestSeamBlock = 35;  // CLAY
  std::uint16_t blockA = 214;          // STONE
  std::uint16_t blockB = 214;          // STONE
  std::uint16_t blockC = 266;          // WYRMROOT
  int forestMobSets[5] = {1, 1, 1, 1, 1};
  std::uint16_t blockD = 214;  // STONE
  double sizeScale = 1.0;
  int styleA = 0;
  int styleB = 1;
  int styleC = 0;
  std::uint16_t blockE = 0;
  std::uint16_t blockF = 0;  // a wall
  int styleD = 1;
  int sizeA = 8;
  std::uint16_t blockG = 214;             // STONE
  std::uint16_t mountainSeamBlock = 106;  // ICE_SOLID
  int mountainMobSets[6] = {1, 1, 1, 1, 1, 1};
  double hiveScale = 1.0;
  std::uint8_t byteB = 0;
  CustomRegionType customRegionType = CustomRegionType::Unknown;

  void serialise(Archive& archive, std::uint32_t version);

  friend bool operator==(const RegionAttributes&, const RegionAttributes&) = default;
};

}  // namespace tq
