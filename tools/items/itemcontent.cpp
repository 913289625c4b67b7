#include "itemcontent.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "common/toolsupport.h"
#include "tq/common/gametypes.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/data/resourceref.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"

namespace velmora::items {

namespace {

using tq::tools::CsvRow;

bool ValidKey(const std::string& key) {
  if (key.empty()) return false;
  for (const char c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Block names are the block table's keys: upper-case letters, digits and _.
bool ValidBlockName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseNumber(const std::string& text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Reads a table of the given columns; each row goes through parse, whose
// problem is reported with the file and line.
template <typename Row, typename Parse>
bool ReadTable(const std::filesystem::path& csv, const std::vector<std::string>& columns, std::vector<Row>& rows,
               std::string& error, Parse parse) {
  const std::string source = csv.string();
  tq::tools::CsvTable table;
  if (!tq::tools::ReadCsvTable(source, columns.size(), table, error) ||
      !tq::tools::CheckCsvHeader(table, source, columns, error)) {
    return false;
  }
  rows.clear();
  for (const CsvRow& line : table.rows) {
    Row row;
    row.line = line.line;
    std::string problem;
    if (!parse(line.cells, row, problem)) {
      error = tq::tools::CsvProblem(source, line.line, problem);
      return false;
    }
    rows.push_back(std::move(row));
  }
  return true;
}

// The last column: "-" for nothing, else a JSON object.
bool ParseExtra(const std::string& cell, Json::Value& extra, std::string& problem) {
  extra = Json::Value(Json::objectValue);
  if (cell == "-") return true;
  std::string error;
  if (!tq::tools::ParseJson(cell, extra, error) || !extra.isObject()) {
    problem = "extra keys are not a JSON object: " + (error.empty() ? cell : error);
    return false;
  }
  return true;
}

// The extra keys win over the columns' own.
void Merge(Json::Value& row, const Json::Value& extra) {
  for (const std::string& key : extra.getMemberNames()) row[key] = extra[key];
}

bool ParseKey(const std::string& cell, std::string& key, std::string& problem) {
  key = cell;
  if (ValidKey(key)) return true;
  problem = "bad key \"" + cell + "\" (lower-case letters, digits and _)";
  return false;
}

// "CODE=number;CODE=number" of damage-type codes, or "-" for none (null).
bool ParseDamageList(const std::string& cell, const char* column, Json::Value& out, std::string& problem) {
  out = Json::Value();
  if (cell == "-") return true;
  out = Json::Value(Json::objectValue);
  std::size_t start = 0;
  while (start <= cell.size()) {
    const std::size_t end = std::min(cell.find(';', start), cell.size());
    const std::string item = cell.substr(start, end - start);
    const std::size_t equals = item.find('=');
    const std::string code = item.substr(0, equals);
    const std::optional<double> value =
        equals == std::string::npos ? std::nullopt : ParseNumber(item.substr(equals + 1));
    if (!value || !tq::StringToDamageType(code) || out.isMember(code)) {
      problem = std::string(column) + " must be CODE=number;... of distinct damage-type codes or -, not \"" + cell + "\"";
      return false;
    }
    out[code] = *value;
    start = end + 1;
  }
  return true;
}

bool ParseItemRow(const std::vector<std::string>& cells, ItemRow& row, std::string& problem) {
  if (!ParseKey(cells[0], row.key, problem)) return false;
  row.name = cells[1];
  row.type = cells[2];
  const std::optional<tq::ItemType> type = tq::ItemTypeFromResourceWord(row.type);
  if (!type) {
    problem = "unknown type \"" + row.type + "\"";
    return false;
  }
  if (*type == tq::ItemType::WearableHat) {
    problem = "headwear belongs in the hat table, not in item resources";
    return false;
  }
  const std::optional<int> dur = ParseInt(cells[3]);
  if (!dur || *dur < 0) {
    problem = "bad durability grade \"" + cells[3] + "\"";
    return false;
  }
  row.durability = *dur;
  if (cells[4] != "y" && cells[4] != "n") {
    problem = "stackable is y or n";
    return false;
  }
  row.stackable = cells[4] == "y";
  if (!ParseExtra(cells[5], row.extra, problem)) return false;
  // The game reads these at 0 or below, or beyond a float, as its defaults.
  for (const char* key : {"melee_radius", "jab_width", "jab_length", "attack_speed", "flare_radius"}) {
    if (!row.extra.isMember(key)) continue;
    const Json::Value& value = row.extra[key];
    const double v = value.isNumeric() ? value.asDouble() : 0.0;
    if (!(v > 0.0 && v <= std::numeric_limits<float>::max() && static_cast<float>(v) > 0.0f)) {
      problem = std::string("\"") + key + "\" must be a number above 0";
      return false;
    }
  }
  return true;
}

// The columns weapon and hat rows share: ID, NAM, SPR and DUR.
bool ParseCommonColumns(const std::string& keyCell, const std::string& name, const std::string& durCell,
                        TableRow& row, std::string& problem) {
  if (!ParseKey(keyCell, row.key, problem)) return false;
  const std::optional<int> dur = ParseInt(durCell);
  if (!dur) {
    problem = "bad durability grade \"" + durCell + "\"";
    return false;
  }
  row.value["ID"] = row.key;
  row.value["NAM"] = name;
  row.value["SPR"] = "sprite/item/" + row.key;
  row.value["DUR"] = *dur;
  return true;
}

bool ParseWeaponRow(const std::vector<std::string>& c, TableRow& row, std::string& problem) {
  // key,name,style,dur,pdt,dam,extra
  if (!ParseCommonColumns(c[0], c[1], c[3], row, problem)) return false;
  static const std::set<std::string> styles = {"MEL", "JAB", "BIG", "RAN", "STF", "WND"};
  if (!styles.count(c[2])) {
    problem = "unknown style \"" + c[2] + "\" (MEL, JAB, BIG, RAN, STF or WND)";
    return false;
  }
  row.value["STY"] = c[2];
  if (c[4] != "-") {
    if (!tq::StringToDamageType(c[4])) {
      problem = "unknown damage type \"" + c[4] + "\" in pdt";
      return false;
    }
    row.value["PDT"] = c[4];
  }
  Json::Value damage;
  if (!ParseDamageList(c[5], "dam", damage, problem)) return false;
  if (!damage.isNull()) row.value["DAM"] = damage;
  Json::Value extra;
  if (!ParseExtra(c[6], extra, problem)) return false;
  Merge(row.value, extra);
  return true;
}

bool ParseHatRow(const std::vector<std::string>& c, TableRow& row, std::string& problem) {
  // key,name,kind,dur,armour,res,extra
  if (!ParseCommonColumns(c[0], c[1], c[3], row, problem)) return false;
  if (c[2] != "hat" && c[2] != "glasses" && c[2] != "other") {
    problem = "unknown kind \"" + c[2] + "\" (hat, glasses or other)";
    return false;
  }
  row.value["TYP"] = "wearable_hat";
  if (c[2] == "hat") row.value["is_hat"] = true;
  if (c[2] == "glasses") row.value["is_glasses"] = true;
  const std::optional<int> armour = ParseInt(c[4]);
  if (!armour || *armour < 0 || *armour > 3) {
    problem = "armour must be 0 to 3, not \"" + c[4] + "\"";
    return false;
  }
  row.value["ARMOUR_STRENGTH"] = *armour;
  Json::Value resistances;
  if (!ParseDamageList(c[5], "res", resistances, problem)) return false;
  if (!resistances.isNull()) row.value["RES"] = resistances;
  Json::Value extra;
  if (!ParseExtra(c[6], extra, problem)) return false;
  Merge(row.value, extra);
  return true;
}

// "<item key>", "fg:<BLOCK>" or "wall:<BLOCK>"; isItem, fg and name out.
bool ParseThing(const std::string& text, bool& isItem, bool& fg, std::string& name) {
  isItem = false;
  fg = text.rfind("fg:", 0) == 0;
  if (fg || text.rfind("wall:", 0) == 0) {
    name = text.substr(fg ? 3 : 5);
    return ValidBlockName(name);
  }
  isItem = true;
  name = text;
  return ValidKey(name);
}

// The table gives what a player pays; the game scales the written count of
// a basic material up (tq::RecipeCostCount), so the count written is the one
// the game turns into that price. A price no written count gives is refused
// with the two nearest that can be asked.
bool WrittenCostCount(const std::string& item, int asked, int& written, std::string& problem) {
  const tq::ResourceID id = tq::GetResourceID(item);
  int m = 1;
  while (tq::RecipeCostCount(id, m) < asked) ++m;
  if (tq::RecipeCostCount(id, m) == asked) {
    written = m;
    return true;
  }
  problem = "a basic material costs " + std::to_string(tq::RecipeCostCount(id, m - 1)) + " or " +
            std::to_string(tq::RecipeCostCount(id, m)) + ", never " + std::to_string(asked);
  return false;
}

bool ParseRecipeRow(const std::vector<std::string>& c, TableRow& row, std::string& problem) {
  // list,target,count,cost_1,cost_2,cost_3,cost_4,extra
  if (tq::FindRecipeListType(c[0], tq::RL_UNKNOWN) == tq::RL_UNKNOWN) {
    problem = "unknown recipe list \"" + c[0] + "\"";
    return false;
  }
  row.value["crafter"] = c[0];
  bool isItem = false;
  bool fg = false;
  std::string name;
  if (!ParseThing(c[1], isItem, fg, name)) {
    problem = "bad target \"" + c[1] + "\" (an item key, fg:<BLOCK> or wall:<BLOCK>)";
    return false;
  }
  if (isItem) {
    row.value["target_item"] = "item/" + name;
  } else {
    row.value["target_block"] = name;
    if (fg) row.value["target_is_fg"] = true;
  }
  const std::optional<int> count = ParseInt(c[2]);
  if (!count || *count < 1) {
    problem = "bad count \"" + c[2] + "\"";
    return false;
  }
  row.value["target_count"] = *count;
  for (int slot = 1; slot <= 4; ++slot) {
    const std::string& cell = c[2 + slot];
    if (cell == "-") continue;
    const std::size_t space = cell.find(' ');
    const std::optional<int> n = space == std::string::npos ? std::nullopt : ParseInt(cell.substr(0, space));
    if (!n || *n < 1 || !ParseThing(cell.substr(space + 1), isItem, fg, name)) {
      problem = "bad cost_" + std::to_string(slot) + " \"" + cell +
                "\" (<count> <item key>, <count> fg:<BLOCK>, <count> wall:<BLOCK> or -)";
      return false;
    }
    Json::Value cost(Json::objectValue);
    int written = *n;
    if (isItem) {
      cost["item"] = "item/" + name;
      if (!WrittenCostCount("item/" + name, *n, written, problem)) {
        problem = "cost_" + std::to_string(slot) + " \"" + cell + "\": " + problem;
        return false;
      }
    } else {
      cost["block"] = name;
      if (fg) cost["is_fg"] = true;
    }
    cost["count"] = written;
    row.value["cost_" + std::to_string(slot)] = cost;
  }
  Json::Value extra;
  if (!ParseExtra(c[7], extra, problem)) return false;
  Merge(row.value, extra);
  return true;
}

// The path of a resource reference "(path, key)".
bool ReferencePath(const Json::Value& value, std::string& path) {
  std::string key;
  return value.isString() && tq::TrySplitResourceRef(value.asString(), path, key) && !path.empty();
}

// Sprite maps in the order they are first named; modes merged.
class ManifestBuilder {
 public:
  explicit ManifestBuilder(const std::set<std::string>& authored) : mAuthored(authored) {}

  void add(const std::string& name, const char* kind, const char* shape, std::initializer_list<const char*> modes) {
    if (mAuthored.count(name)) return;
    auto [it, added] = mIndex.emplace(name, mEntries.size());
    if (added) {
      Json::Value entry(Json::objectValue);
      entry["name"] = name;
      entry["kind"] = kind;
      if (shape != nullptr) entry["shape"] = shape;
      entry["modes"] = Json::Value(Json::arrayValue);
      mEntries.push_back(entry);
    }
    Json::Value& entry = mEntries[it->second];
    for (const char* mode : modes) {
      bool present = false;
      for (const Json::Value& m : entry["modes"]) present = present || m["name"].asString() == mode;
      if (present) continue;
      Json::Value m(Json::objectValue);
      m["name"] = mode;
      entry["modes"].append(m);
    }
  }

  Json::Value manifest() const {
    Json::Value out(Json::objectValue);
    out["defaults"]["size"].append(8);
    out["defaults"]["size"].append(8);
    out["sprites"] = Json::Value(Json::arrayValue);
    for (const Json::Value& entry : mEntries) out["sprites"].append(entry);
    return out;
  }

 private:
  const std::set<std::string>& mAuthored;
  std::map<std::string, std::size_t> mIndex;
  std::vector<Json::Value> mEntries;
};

// The worn pieces of armour: key, kind, modes the worn pose plays.
struct PieceKey {
  const char* key;
  const char* kind;
  std::initializer_list<const char*> modes;
};
const PieceKey kArmourPieces[] = {
    {"sprite_chest", "bodypart", {"side"}},
    {"sprite_shoulders", "bodypart", {"left", "righ"}},
    {"sprite_leftarm", "bodypart", {"side"}},
    {"sprite_rightarm", "bodypart", {"side"}},
    {"sprite_righthand", "bodypart", {"side"}},
    {"sprite_cape", "bodypart", {"side"}},
    {"sprite_cape_medal", "bodypart", {"side"}},
    {"sprite_legs", "bodypart", {"side"}},
    {"sprite_decoration_front", "item", {"atch"}},
    {"sprite_decoration_back", "item", {"atch"}},
    {"sprite_decoration_pouch", "item", {"atch"}},
};

constexpr std::initializer_list<const char*> kItemModes = {"icon", "held", "wrld", "e___"};

}  // namespace

bool ReadItemTable(const std::filesystem::path& csv, std::vector<ItemRow>& rows, std::string& error) {
  return ReadTable(csv, {"key", "name", "type", "dur", "stackable", "extra"}, rows, error, ParseItemRow);
}

bool ReadWeaponTable(const std::filesystem::path& csv, std::vector<TableRow>& rows, std::string& error) {
  return ReadTable(csv, {"key", "name", "style", "dur", "pdt", "dam", "extra"}, rows, error, ParseWeaponRow);
}

bool ReadHatTable(const std::filesystem::path& csv, std::vector<TableRow>& rows, std::string& error) {
  return ReadTable(csv, {"key", "name", "kind", "dur", "armour", "res", "extra"}, rows, error, ParseHatRow);
}

bool ReadRecipeTable(const std::filesystem::path& csv, std::vector<TableRow>& rows, std::string& error) {
  return ReadTable(csv, {"list", "target", "count", "cost_1", "cost_2", "cost_3", "cost_4", "extra"}, rows, error,
                   ParseRecipeRow);
}

bool ReadItemTables(const std::filesystem::path& folder, ItemTables& out, std::string& error) {
  out = ItemTables();
  if (!ReadItemTable(folder / "items.csv", out.items, error) ||
      !ReadWeaponTable(folder / "weapons.csv", out.weapons, error) ||
      !ReadHatTable(folder / "hats.csv", out.hats, error) ||
      !ReadRecipeTable(folder / "recipes.csv", out.recipes, error)) {
    return false;
  }
  // Each key is one item type: the first table that names it would win in
  // the game and the others would vanish without a word.
  std::map<std::string, std::string> firstPlace;
  auto claim = [&](const std::string& key, const std::string& table, int line) {
    const std::string place = (folder / table).string() + ":" + std::to_string(line);
    const auto [it, added] = firstPlace.emplace(key, place);
    if (!added) error = place + ": item " + key + " is already given at " + it->second;
    return added;
  };
  for (const ItemRow& row : out.items)
    if (!claim(row.key, "items.csv", row.line)) return false;
  for (const TableRow& row : out.weapons)
    if (!claim(row.key, "weapons.csv", row.line)) return false;
  for (const TableRow& row : out.hats)
    if (!claim(row.key, "hats.csv", row.line)) return false;
  return true;
}

Json::Value ItemResource(const ItemRow& row) {
  Json::Value item(Json::objectValue);
  item["name"] = row.name;
  item["type"] = row.type;
  item["sprite"] = "(sprite/item/" + row.key + ", icon)";
  if (row.durability > 0) item["DUR"] = row.durability;
  if (row.stackable) item["stackable"] = true;
  Merge(item, row.extra);
  return item;
}

bool BuildSpriteManifest(const ItemTables& tables, const std::set<std::string>& authored, Json::Value& manifest,
                         std::string& error) {
  ManifestBuilder sprites(authored);
  for (const ItemRow& row : tables.items) {
    const Json::Value resource = ItemResource(row);
    std::string path;
    if (!ReferencePath(resource["sprite"], path)) {
      error = "items.csv:" + std::to_string(row.line) + ": item " + row.key + ": \"sprite\" must read (path, key)";
      return false;
    }
    const bool worn = row.type == "wearable_shield";
    sprites.add(path, "item", nullptr, kItemModes);
    if (worn) sprites.add(path, "item", nullptr, {"frnt"});
    if (row.type != "wearable_armour") continue;
    for (const PieceKey& piece : kArmourPieces) {
      if (!resource.isMember(piece.key)) continue;
      if (!ReferencePath(resource[piece.key], path)) {
        error = "items.csv:" + std::to_string(row.line) + ": item " + row.key + ": \"" + piece.key +
                "\" must read (path, key)";
        return false;
      }
      sprites.add(path, piece.kind, nullptr, piece.modes);
    }
  }
  // The extra keys may stand in for a row's sprite: it must still be text.
  auto spriteOf = [&](const TableRow& row, const char* table, std::string& sprite) {
    if (tq::tools::JsonText(row.value, "SPR", sprite) && !sprite.empty()) return true;
    error = std::string(table) + ":" + std::to_string(row.line) + ": " + row.key + ": \"SPR\" must name a sprite map";
    return false;
  };
  std::string sprite;
  for (const TableRow& row : tables.weapons) {
    if (!spriteOf(row, "weapons.csv", sprite)) return false;
    sprites.add(sprite, "item", nullptr, kItemModes);
  }
  for (const TableRow& row : tables.hats) {
    // Worn on the head: the hat's own map shows "frnt"; a plume hangs on it.
    if (!spriteOf(row, "hats.csv", sprite)) return false;
    sprites.add(sprite, "item", nullptr, kItemModes);
    sprites.add(sprite, "item", nullptr, {"frnt"});
    if (row.value.isMember("PLUME")) {
      if (!row.value["PLUME"].isString() || row.value["PLUME"].asString().rfind("sprite/", 0) != 0) {
        error = "hats.csv:" + std::to_string(row.line) + ": hat " + row.key + ": \"PLUME\" must name a sprite/ map";
        return false;
      }
      sprites.add(row.value["PLUME"].asString(), "item", nullptr, {"wrld"});
    }
  }
  manifest = sprites.manifest();
  return true;
}

bool WriteItemContent(const ItemTables& tables, const std::filesystem::path& packageDir, std::string& error) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "\t";
  auto write = [&](const std::filesystem::path& path, const Json::Value& value) {
    if (tq::tools::WriteWholeFile(path.string(), Json::writeString(writer, value) + "\n")) return true;
    error = "cannot write " + path.string();
    return false;
  };
  for (const ItemRow& row : tables.items) {
    if (!write(packageDir / "item" / (row.key + ".item"), ItemResource(row))) return false;
  }
  auto rows = [](const std::vector<TableRow>& table) {
    Json::Value array(Json::arrayValue);
    for (const TableRow& row : table) array.append(row.value);
    return array;
  };
  Json::Value weapons(Json::objectValue), hats(Json::objectValue), recipes(Json::objectValue);
  weapons["data"] = rows(tables.weapons);
  hats["data"] = rows(tables.hats);
  recipes["recipes"] = rows(tables.recipes);
  return write(packageDir / "weapons-csv.json", weapons) && write(packageDir / "hats-csv.json", hats) &&
         write(packageDir / "recipes-csv.json", recipes);
}

}  // namespace velmora::items
