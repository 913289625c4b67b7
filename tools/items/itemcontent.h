#pragma once
// The item content builder: reads the readable item table
// (content/items/items.csv) and writes one "item/<key>.item" resource per
// row into a package folder.

#include <filesystem>
#include <string>
#include <vector>

#include <json/json.h>

namespace velmora::items {

// One line of the table (see content/items/README.md for the columns).
struct ItemRow {
  std::string key;   // "skull": the resource is "item/skull"
  std::string name;  // display name
  std::string type;  // an item resource type word
  int durability = 0;  // grade; 0 for none
  bool stackable = false;
  Json::Value extra{Json::objectValue};  // further keys of the resource
};

// Reads the table; false with a message naming the line on a bad line.
bool ReadItemTable(const std::filesystem::path& csv, std::vector<ItemRow>& rows, std::string& error);

// The resource of a row: the columns' keys, the sprite "(sprite/item/<key>,
// icon)" unless the extra keys name another, then the extra keys.
Json::Value ItemResource(const ItemRow& row);

// Writes item/<key>.item under the folder for every row.
bool WriteItemContent(const std::vector<ItemRow>& rows, const std::filesystem::path& packageDir, std::string& error);

}  // namespace velmora::items
