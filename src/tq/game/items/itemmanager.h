#pragma once
// tq::ItemManager: the table of every item type, filled on the start-up
// loading thread from the "item" resources, the weapon and hat tables, then
// read-only for the rest of the run (pointers it hands out stay valid). It
// also keeps the recipes. The core owns the one instance.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tq/common/strongalias.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/recipe.h"

namespace tq {

class Dictionary;

class ItemManager {
 public:
  // The loader of the "item" resource kind: the new record (kept for the
  // whole run), or null with a warning when the resource does not load.
  void* loadItem(const std::string& path, const std::string& name, ResourceID id);

  // The start-up steps after the resources, in this order.
  void loadItemTables();  // weapons, then hats
  void loadRecipes();     // the recipe table, then the free-play recipes

  // The weapon table ("weapons-csv") and the hat table ("hats-csv"): one
  // item type per row, and the recipes each row lists.
  void loadWeapons();
  void loadWearables();

  // Parses one recipe object and appends it; a valid target (the item of a
  // weapon or hat row) stands in for the recipe's own target keys.
  void addRecipe(const Dictionary& recipe, ResourceID target);
  // The built-in free-play list, column by column.
  void addFreeplayRecipes();
  // The recipe of a 1-based id; a bad id logs and gives the first recipe.
  const Recipe* getRecipe(unsigned id) const;
  const std::vector<Recipe>& recipes() const { return mRecipes; }
  // Attach points of attachable items from the attachment of their world
  // objects; adds to those the item names itself.
  void resolveAttachPoints();

  // The table's record, else the resource's; with warn, a missing type logs
  // and gives the "item/skull" record (null only when that is missing too).
  const ItemInfo* getItemInfo(ResourceID id, bool warn) const;
  bool hasItemInfo(ResourceID id) const;
  // Every record of the table, by ascending id value.
  std::vector<const ItemInfo*> getAllItemInfos() const;
  // The attachable item of the lowest id that puts a world object of the
  // kind down; the invalid id for a kind no item places. Asked of every
  // object near a station's place while it is aimed: no copy of the table.
  ResourceID placingItemOf(ResourceID worldObjectKind) const;

 private:
  // A row of the weapon or hat table: its record unless the id is taken,
  // and the recipes it lists, made for that id either way.
  void addTableItem(const Dictionary& row, const ItemInfo& info);

  std::vector<Recipe> mRecipes;
  std::unordered_map<ResourceID, ItemInfo> mItemInfos;
};

// The core's item manager's getItemInfo with the warning and the fallback;
// null without a core or item manager.
const ItemInfo* GetItemInfo(ResourceID id);
// The same without warning or fallback: null for an unknown id.
const ItemInfo* FindItemInfo(ResourceID id);
// The item record registered under the id in the resource table alone.
const ItemInfo* GetItemInfoResource(ResourceID id);
// The attachable item a player puts a world object of the kind down with;
// the invalid id for a kind no item places.
ResourceID FindPlacingItem(ResourceID worldObjectKind);

// Test seam: while set, GetItemInfo and FindItemInfo answer with it (unit
// tests load no package).
using ItemInfoLookup = std::function<const ItemInfo*(ResourceID)>;
void SetItemInfoLookupForTests(ItemInfoLookup lookup);

// The armoured status effect of the given strength, for as long as the item
// is worn.
StatusEffect MakeArmouredEffect(double strength);

// The durability of a new item of the grade: twice 10 * (grade + 1), the
// grade capped at 9.
double DurabilityOfGrade(int grade);

// The resistance an item's table gives a damage type it does not list: 1
// for rust, 0 for the rest.
double DefaultResistance(DamageType type);

// A sprite reference "(path, key)" under the key: the id of the path, with
// the path in spriteName when given; invalid when the key is missing.
ResourceID ReadSpriteResourceID(const Dictionary& d, const char* key, std::string* spriteName = nullptr);

// The damage columns of a weapon row: the primary and elemental damage
// types (kept when the code is unknown) and the twelve damages.
void ReadWeaponDamage(const Dictionary& row, DamageType& primary, double damage[12], DamageType& elemental);

// Readers shared by the item resources and the weapon and hat tables.
// "DESCRIPTION", "JOKE" and "HINT" (1 for "BASIC").
void ReadItemTexts(const Dictionary& d, ItemInfo& info);
// The item wears out, with the durability of the grade; which grades wear
// out is the caller's rule.
void GiveDurability(ItemInfo& info, int grade);
// The resistances of "RES" when it is an object; bash, slash and poke
// values above 0 pick the armour's damage type (the last wins) and are
// stored times physicalScale.
void ReadResistances(const Dictionary& d, WearableInfo& wearable, double physicalScale);
// The known words of "ASPECTS" and "TAGS", appended to the record's lists.
void ReadAspectsAndTags(const Dictionary& d, ItemInfo& info);
// "SFX_MATERIAL" and "SFX_TYPE" of something wielded or used.
void ReadWeaponSounds(const Dictionary& d, ItemInfo& info);
// "SFX_MATERIAL" of something worn.
void ReadWearableSound(const Dictionary& d, ItemInfo& info);

// What a recipe that writes `written` of the item asks of a player: basic
// materials (raw ores, stone, bone, thread ...) count 1.4 times, rounded.
int RecipeCostCount(ResourceID item, int written);

// True when some recipe of the list makes a valid item whose hint is basic;
// never for the trader's list.
bool IsBasicRecipeList(int recipeList);

// A hex colour text as 0xRRGGBBAA.
std::uint32_t PackedColour(const std::string& hex);

}  // namespace tq
