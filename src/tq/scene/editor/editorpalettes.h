#pragma once
// The region editor's palette entries as plain data: what a filter keeps, the
// items' type groups, the labels of sounds and elements, the element list's
// moves and the objects palette's entries. The palette windows draw these.

#include <cstdint>
#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/data/resourceid.h"
#include "tq/scene/editor/editortypes.h"

namespace tq {

struct BlockInfo;
enum class ItemType : std::int32_t;

// An entry is listed when the filter finds its name or its resource name.
bool PaletteFilterKeeps(const std::string& filter, bool fuzzy, const std::string& name, const std::string& resource);
// Blocks also match their mining type code ("ORE", "DIG", ...).
bool BlockFilterKeeps(const std::string& filter, bool fuzzy, const BlockInfo& info);

// The items palette's "item_type" groups, in the combo's order.
enum ItemTypeGroup : int { ITG_ALL = 0, ITG_WEAPON = 1, ITG_ARMOUR = 2, ITG_ATTACHABLE = 3, ITG_OTHER = 4 };
inline constexpr const char* kItemTypeGroupNames[] = {"all", "weapon", "armour", "attachable", "other"};
bool ItemTypeInGroup(ItemType type, int group);
// "misc", "melee", ... "shield" for kinds 0 to 10; "" past them.
const char* ItemTypeName(ItemType type);

// A sound effect's line: its name, then " [n]" when it has several files or
// " *" when it has none.
std::string SoundPaletteLabel(const std::string& name, int variants);

// "O: ", "A: ", "N: " or "H: " and the name (or "<unnamed>"); an anchor
// within an object's rectangle grown by a block on each side gets
// " (in <object>)", the first such object in list order.
std::string ElementPaletteLabel(const std::vector<EditorElement>& elements, int index);
// Where the camera goes for an element: its rectangle's centre (objects and
// hard bounds) or its point.
sf::Vector2<double> ElementFocus(const EditorElement& element);

enum class ElementMove : int { Up, Down, Remove };
// The buttons "^", "V" and "X" of row index: swap with the row above, with
// the row below, or delete it. Returns the selection afterwards, which stays
// on the element it was on (-1 once that element is deleted). A move past
// either end, or an index outside the list, changes nothing.
int MoveEditorElement(std::vector<EditorElement>& elements, int index, ElementMove move, int selected);

// The four special locked doors that open the objects palette: the palette's
// name and description, the line logged on placing one, the chance of the
// internal door (else the cave door) with its sprites, and the key.
struct SpecialDoorEntry {
  const char* name;
  const char* description;
  const char* logLine;
  double internalChance;
  const char* sprites[3];
  int spriteCount;
  const char* key;
};
inline constexpr const char* kBluestoneDoorSprite = "sprite/wo/door_internal_wooden_bluestone";
inline constexpr SpecialDoorEntry kSpecialDoors[] = {
    {"locked door iron (special)", "an internal locked door", "Locked iron door", 0.5, {kBluestoneDoorSprite}, 1,
     "item/key_iron"},
    {"locked door gold (special)",
     "an internal locked door",
     "Locked gold door",
     0.66,
     {kBluestoneDoorSprite, "sprite/wo/door_internal_golden_tomb", "sprite/wo/door_internal_royal"},
     3,
     "item/key_gold"},
    {"locked door silver (special)", "an internal locked door", "Locked silver door", 0.5, {kBluestoneDoorSprite}, 1,
     "item/key_silver"},
    {"locked door bone (special)", "an internal locked door", "Locked bone door", 0.5, {kBluestoneDoorSprite}, 1,
     "item/key_bone"},
};

// One line of the objects palette: what choosing it makes the objects tool's
// choice (a plant's info is its plant id), and the texts the filter reads.
struct ObjectPaletteEntry {
  ObjectChoice choice;
  std::string label;
  std::string resource;
};
// The special doors, then one line per world-object info (ascending ids) and
// sprite (the default sprite, then each alternative), then every plant as
// its name and " (plant)". Reads the core's world-object and plant tables.
std::vector<ObjectPaletteEntry> BuildObjectPalette();

// One line of the items palette (ids and names only: the tooltip looks the
// info up when shown).
struct ItemPaletteEntry {
  ResourceID id;
  std::string name;
  std::string resource;
  ItemType type{};
};
// Every item info of the core's item manager, sorted by name.
std::vector<ItemPaletteEntry> BuildItemPalette();

// The block grid's column count for a window width: (width - 4) / 26, at
// least 4. The current count (0: none yet) is kept until the width leaves
// its range by a whole cell.
int BlockPaletteColumns(int current, float width);

}  // namespace tq
