// The item icons of the built package tell the items apart: every item's
// icon is the sprite its record names, and items of different families
// (picked from the item tables' types and names) never share a silhouette,
// so that a coin, an ingot and a pickaxe cannot be taken for each other.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "content/support/package_files.h"
#include "itemcontent.h"
#include "support/temp_folder.h"
#include "tq/common/data/resourceref.h"
#include "tq/common/fourcc.h"
#include "tq/common/stringtools.h"
#include "tq/renderer/sprites/spritedb.h"

namespace tq::test {
namespace {

// One item as the tables give it: where it stands, its type word (the item
// type, the weapon style or the hat kind), its name and the sprite map its
// record names for the icon.
struct TableItem {
  std::string table;  // "items", "weapons" or "hats"
  std::string key;
  std::string type;
  std::string name;   // lower-case
  int durability = 0;
  std::string sprite;
};

bool NameHas(const TableItem& item, std::initializer_list<const char*> words) {
  for (const char* word : words) {
    if (item.name.find(word) != std::string::npos) return true;
  }
  return false;
}

bool NameHasWord(const TableItem& item, const char* word) {
  std::istringstream in(item.name);
  std::string w;
  while (in >> w) {
    if (w == word) return true;
  }
  return false;
}

// The families a player tells apart, first match wins; an item of none is
// left out of the comparison.
struct IconFamily {
  const char* name;
  std::function<bool(const TableItem&)> holds;
};

const std::vector<IconFamily>& IconFamilies() {
  static const std::vector<IconFamily> families = {
      {"ranged weapon", [](const TableItem& i) { return i.table == "weapons" && i.type == "RAN"; }},
      {"staff", [](const TableItem& i) { return i.table == "weapons" && i.type == "STF"; }},
      {"wand", [](const TableItem& i) { return i.table == "weapons" && i.type == "WND"; }},
      {"pick", [](const TableItem& i) { return i.table == "weapons" && NameHas(i, {"pick"}); }},
      {"shovel", [](const TableItem& i) { return i.table == "weapons" && NameHas(i, {"shovel", "digging"}); }},
      {"axe", [](const TableItem& i) {
         return i.table == "weapons" && (NameHasWord(i, "axe") || NameHas(i, {"hatchet"}));
       }},
      {"hammer or mace", [](const TableItem& i) {
         return i.table == "weapons" && NameHas(i, {"hammer", "mallet", "mace", "club", "cracker", "gigaton"});
       }},
      {"sword or knife", [](const TableItem& i) {
         return i.table == "weapons" && NameHas(i, {"sword", "blade", "knife", "dagger", "rapier", "flayer"});
       }},
      {"spear", [](const TableItem& i) {
         return i.table == "weapons" && NameHas(i, {"spear", "pike", "trident", "halberd", "fork"});
       }},
      {"scythe", [](const TableItem& i) { return i.table == "weapons" && NameHas(i, {"scythe"}); }},
      {"broom", [](const TableItem& i) { return i.table == "weapons" && NameHas(i, {"broom"}); }},
      {"rake", [](const TableItem& i) { return i.table == "weapons" && NameHas(i, {"rake"}); }},
      {"net", [](const TableItem& i) { return i.table == "weapons" && NameHasWord(i, "net"); }},
      {"stick", [](const TableItem& i) {
         return i.table == "weapons" && (NameHasWord(i, "stick") || NameHasWord(i, "branch") || NameHasWord(i, "cane"));
       }},
      {"pipe", [](const TableItem& i) { return i.table == "hats" && NameHas(i, {"pipe"}); }},
      {"hat", [](const TableItem& i) { return i.table == "hats" && i.type == "hat"; }},
      {"glasses", [](const TableItem& i) { return i.table == "hats" && i.type == "glasses"; }},
      {"mask", [](const TableItem& i) { return i.table == "hats" && NameHas(i, {"mask"}); }},
      {"helmet", [](const TableItem& i) {
         return i.table == "hats" && NameHas(i, {"helm", "bascinet", "barbute", "kabuto"});
       }},
      {"rags", [](const TableItem& i) { return i.type == "wearable_armour" && NameHas(i, {"rags"}); }},
      {"armour or clothes", [](const TableItem& i) { return i.type == "wearable_armour" && i.durability > 0; }},
      {"shield", [](const TableItem& i) { return i.type == "wearable_shield"; }},
      {"ingot", [](const TableItem& i) { return NameHas(i, {"ingot"}); }},
      {"ore lump", [](const TableItem& i) { return i.name.ends_with(" ore") || i.name == "coal"; }},
      {"coin", [](const TableItem& i) { return NameHasWord(i, "coin"); }},
      {"gem", [](const TableItem& i) { return i.table == "items" && NameHas(i, {"crystal", "moonstone"}); }},
      {"fruit", [](const TableItem& i) { return NameHas(i, {"fruit", "alvocado", "apple"}); }},
      {"fish", [](const TableItem& i) { return i.table == "items" && NameHasWord(i, "fish"); }},
      {"fur or hide", [](const TableItem& i) { return i.name == "fur" || i.name == "hide" || i.name == "hair"; }},
      {"food", [](const TableItem& i) {
         return i.type == "usable" && NameHas(i, {"meat", "leg", "pie", "biscuit", "snail"});
       }},
      {"potion", [](const TableItem& i) { return NameHas(i, {"potion", "juice", "mead"}); }},
      {"key", [](const TableItem& i) { return NameHasWord(i, "key"); }},
      {"book", [](const TableItem& i) { return NameHasWord(i, "book"); }},
      {"paper", [](const TableItem& i) { return NameHas(i, {"contract", "map", "chart", "paper"}); }},
      {"egg", [](const TableItem& i) { return NameHasWord(i, "egg") || NameHasWord(i, "spawn"); }},
      // Pebbles are not raw stone: players took one for the other.
      {"pebbles", [](const TableItem& i) { return i.table == "items" && i.name == "pebbles"; }},
      {"stone", [](const TableItem& i) {
         return i.table == "items" && NameHas(i, {"stone", "pebbles", "grayplate"}) && !NameHas(i, {"moonstone"});
       }},
      {"thread or rope", [](const TableItem& i) { return NameHas(i, {"thread", "rope", "wire"}) || i.name == "web"; }},
      {"feather", [](const TableItem& i) { return NameHas(i, {"feather"}); }},
      {"light", [](const TableItem& i) { return i.type == "attachable" && NameHas(i, {"torch", "lantern"}); }},
      {"furniture", [](const TableItem& i) { return i.type == "attachable"; }},
  };
  return families;
}

std::string IconFamilyOf(const TableItem& item) {
  for (const IconFamily& family : IconFamilies()) {
    if (family.holds(item)) return family.name;
  }
  return "";
}

// The item tables as the built package's records name their sprites: item
// records "(path, icon)", the weapon and hat rows' SPR.
std::vector<TableItem> PackagedTableItems() {
  std::vector<TableItem> items;
  velmora::items::ItemTables tables;
  std::string error;
  EXPECT_TRUE(velmora::items::ReadItemTables(std::filesystem::path(VELMORA_SOURCE_DIR) / "content/items", tables,
                                             error))
      << error;
  Json::CharReaderBuilder reader;
  auto parse = [&](const std::filesystem::path& path) {
    Json::Value value;
    std::string problem;
    std::istringstream in(ReadFileBytes(path));
    EXPECT_TRUE(Json::parseFromStream(reader, in, &value, &problem)) << path << ": " << problem;
    return value;
  };
  for (const velmora::items::ItemRow& row : tables.items) {
    TableItem item{"items", row.key, row.type, ToLower(row.name), row.durability, ""};
    const std::string ref = parse(kPackage / "item" / (row.key + ".item"))["sprite"].asString();
    std::string path, key;
    EXPECT_TRUE(TrySplitResourceRef(ref, path, key) && key == "icon") << row.key << ": " << ref;
    item.sprite = path;
    items.push_back(item);
  }
  auto rows = [&](const char* tableName, const char* file, const char* typeKey) {
    const Json::Value table = parse(kPackage / file);
    for (const Json::Value& row : table["data"]) {
      std::string type = row[typeKey].asString();
      if (std::string(tableName) == "hats") type = row["is_hat"].asBool() ? "hat" : row["is_glasses"].asBool() ? "glasses" : "other";
      items.push_back({tableName, row["ID"].asString(), type, ToLower(row["NAM"].asString()), row["DUR"].asInt(),
                       row["SPR"].asString()});
    }
  };
  rows("weapons", "weapons-csv.json", "STY");
  rows("hats", "hats-csv.json", "TYP");
  EXPECT_EQ(items.size(), tables.items.size() + tables.weapons.size() + tables.hats.size());
  return items;
}

// Which pixels of an icon are drawn, row by row ('#' drawn).
std::string IconSilhouette(const sf::Image& sheet, const SpriteDbFrameHeader& frame) {
  std::string mask;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const sf::Color c = sheet.getPixel(static_cast<unsigned>(frame.left + x), static_cast<unsigned>(frame.top + y));
      mask += c.a >= 128 ? '#' : '.';
    }
    mask += '/';
  }
  return mask;
}

TEST(PackagedItemIcons, EveryItemShowsItsOwnSpriteAndFamiliesDifferInSilhouette) {
  SpriteDbFile database;
  ASSERT_TRUE(ReadSpriteDatabase(ReadFileBytes(kPackage / "all_sprites.bin"), database)) << "build the package first";
  sf::Image sheet;
  ASSERT_TRUE(sheet.loadFromFile((kPackage / "png/spritesheet.png").string()));
  std::map<std::string, const SpriteDbFile::Map*> maps;
  for (const SpriteDbFile::Map& map : database.maps) maps[std::string(map.header.nameText())] = &map;

  // Silhouette -> the first item of each family that shows it.
  std::map<std::string, std::map<std::string, std::string>> shown;
  std::set<std::string> familiesSeen;
  for (const TableItem& item : PackagedTableItems()) {
    SCOPED_TRACE(item.table + " " + item.key);
    EXPECT_EQ(item.sprite, "sprite/item/" + item.key) << "the item shows another item's sprite";
    const auto map = maps.find(item.sprite);
    ASSERT_NE(map, maps.end()) << "no sprite map " << item.sprite;
    const auto icon = std::find_if(map->second->modes.begin(), map->second->modes.end(),
                                   [](const SpriteDbFile::Mode& m) { return m.header.name == FourCCOf("icon"); });
    ASSERT_NE(icon, map->second->modes.end()) << item.sprite << " has no icon";
    ASSERT_FALSE(icon->frames.empty());
    const std::string family = IconFamilyOf(item);
    if (family.empty()) continue;
    familiesSeen.insert(family);
    shown[IconSilhouette(sheet, icon->frames[0].header)].emplace(family, item.key);
  }
  EXPECT_EQ(familiesSeen.size(), IconFamilies().size()) << "a family without items in the tables";
  for (const auto& [silhouette, families] : shown) {
    if (families.size() < 2) continue;
    std::string items;
    for (const auto& [family, key] : families) items += " " + key + " (" + family + ")";
    ADD_FAILURE() << "one silhouette for items of " << families.size() << " families:" << items;
  }
}

}  // namespace
}  // namespace tq::test
