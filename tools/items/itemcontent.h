#pragma once
// The item content builder: reads the four readable item tables of
// content/items (see its README.md) and writes what the game loads of them:
// one "item/<key>.item" resource per item row, the JSON resources
// "weapons-csv", "hats-csv" and "recipes-csv", and a sprite manifest of the
// placeholder sprite maps the items name, for the sprite generator.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <json/json.h>

namespace velmora::items {

// One line of items.csv.
struct ItemRow {
  int line = 0;
  std::string key;   // "skull": the resource is "item/skull"
  std::string name;  // display name
  std::string type;  // an item resource type word
  int durability = 0;  // grade; 0 for none
  bool stackable = false;
  Json::Value extra{Json::objectValue};  // further keys of the resource
};

// One line of weapons.csv, hats.csv or recipes.csv, as it is written into its
// JSON resource.
struct TableRow {
  int line = 0;
  std::string key;  // the item key of a weapon or hat; empty for a recipe
  Json::Value value{Json::objectValue};
};

struct ItemTables {
  std::vector<ItemRow> items;
  std::vector<TableRow> weapons;
  std::vector<TableRow> hats;
  std::vector<TableRow> recipes;
};

// Each reads one table; false with "<file>:<line>: <problem>" for the first
// malformed line.
bool ReadItemTable(const std::filesystem::path& csv, std::vector<ItemRow>& rows, std::string& error);
bool ReadWeaponTable(const std::filesystem::path& csv, std::vector<TableRow>& rows, std::string& error);
bool ReadHatTable(const std::filesystem::path& csv, std::vector<TableRow>& rows, std::string& error);
bool ReadRecipeTable(const std::filesystem::path& csv, std::vector<TableRow>& rows, std::string& error);

// Reads items.csv, weapons.csv, hats.csv and recipes.csv of the folder; an
// item key may stand in only one of the first three.
bool ReadItemTables(const std::filesystem::path& folder, ItemTables& out, std::string& error);

// The resource of an items.csv row: the columns' keys, the sprite
// "(sprite/item/<key>, icon)" unless the extra keys name another, then the
// extra keys.
Json::Value ItemResource(const ItemRow& row);

// A sprite manifest (see tools/spritegen/spritegen.h) with a placeholder map
// for every sprite the tables name that is not among the authored ones: each
// item's own map (modes "icon", "held", "wrld", "e___", and "frnt" for the
// worn pictures of hats and shields), armour pieces, armour decorations and
// plumes. False for a sprite reference that is not "(path, key)".
bool BuildSpriteManifest(const ItemTables& tables, const std::set<std::string>& authored, Json::Value& manifest,
                         std::string& error);

// Writes item/<key>.item, weapons-csv.json, hats-csv.json and recipes-csv.json
// under the package folder.
bool WriteItemContent(const ItemTables& tables, const std::filesystem::path& packageDir, std::string& error);

}  // namespace velmora::items
