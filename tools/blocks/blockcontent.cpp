#include "blockcontent.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <json/json.h>

#include "blocksheet.h"
#include "common/toolsupport.h"
#include "tq/platform/atomicfile.h"

namespace velmora::blocks {

namespace {

constexpr std::size_t kColumns = 25;
// The game's block and wall lists hold fewer entries than this.
constexpr int kMaxListedBlocks = 1024;

bool OneOf(const std::string& value, std::initializer_list<const char*> allowed) {
  return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return value == a; });
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string DashIsEmpty(const std::string& cell) { return cell == "-" ? std::string() : cell; }

// "item:<key>[:<count>[:<chance>[:proper]]]" into the row's item drop.
bool ParseItemDrop(const std::string& flag, BlockRow& r) {
  std::vector<std::string> parts;
  std::stringstream fields(flag.substr(5));
  for (std::string part; std::getline(fields, part, ':');) parts.push_back(part);
  if (parts.empty() || parts.size() > 4 || parts[0].empty()) return false;
  r.dropItem = parts[0];
  try {
    std::size_t used = 0;
    if (parts.size() > 1) {
      r.dropItemCount = std::stoi(parts[1], &used);
      if (used != parts[1].size()) return false;
    }
    if (parts.size() > 2) {
      r.dropItemChance = std::stod(parts[2], &used);
      if (used != parts[2].size()) return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  if (parts.size() > 3) {
    if (parts[3] != "proper") return false;
    r.dropItemNeedsProperTool = true;
  }
  return r.dropItemCount >= 1 && r.dropItemCount <= 99 && r.dropItemChance > 0.0 && r.dropItemChance <= 1.0;
}

// c holds exactly kColumns cells (the table reader's promise).
bool ParseRow(const std::vector<std::string>& c, BlockRow& r, std::string& problem) {
  if (!OneOf(c[0], {"block", "wall"})) return problem = "layer must be block or wall", false;
  r.wall = c[0] == "wall";
  r.key = c[1];
  r.name = c[2];
  r.collision = c[3];
  r.geometry = c[4];
  r.sameAs = DashIsEmpty(c[5]);
  // The game cannot mean a health that is not a finite number above 0 (a
  // "nan" would be written as null).
  std::size_t used = 0;
  try {
    r.health = std::stod(c[6], &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != c[6].size() || !std::isfinite(r.health) || !(r.health > 0.0)) {
    return problem = "health must be a finite number above 0", false;
  }
  try {
    r.level = std::stoi(c[8]);
    r.variants = std::stoi(c[21]);
  } catch (const std::exception&) {
    return problem = "level and variants must be numbers", false;
  }
  r.mining = c[7];
  r.drop = c[9];
  r.light = c[10];
  r.flammable = c[11] == "y";
  r.cover = c[12] == "y";
  r.porous = c[13];
  r.soil = c[14];
  r.foundation = c[15];
  r.natural = c[16];
  r.render = c[17];
  r.sfx = c[18];
  r.particle = c[19];
  r.sprite = c[20];
  r.colour = c[22];
  r.texture = c[23];
  std::stringstream flags(c[24]);
  for (std::string f; flags >> f;) {
    if (f == "-") continue;
    if (f.rfind("decorators:", 0) == 0) {
      const std::size_t colon = f.find(':', 11);
      try {
        if (colon == std::string::npos) throw std::invalid_argument(f);
        r.decorators = std::stoi(f.substr(11, colon - 11));
        // "manual": the generators choose the decorator (the block's aux1).
        r.manualDecorators = f.substr(colon + 1) == "manual";
        r.decorationProbability = r.manualDecorators ? 0.0 : std::stod(f.substr(colon + 1));
      } catch (const std::exception&) {
        return problem = "decorators must read decorators:<count>:<probability> or decorators:<count>:manual", false;
      }
      if (r.decorators < 1 || r.decorators > 15 || !(r.decorationProbability >= 0.0 && r.decorationProbability <= 1.0)) {
        return problem = "decorators: 1 to 15 of them, probability 0 to 1", false;
      }
      continue;
    }
    if (f.rfind("item:", 0) == 0) {
      if (!r.dropItem.empty()) return problem = "a block drops at most one item (a second item: flag)", false;
      if (!ParseItemDrop(f, r)) {
        return problem = "item must read item:<key>[:<count>[:<chance>[:proper]]], a count of 1 to 99, a chance of 0 to 1",
               false;
      }
      continue;
    }
    if (f.rfind("support:", 0) == 0) {
      r.support = f.substr(8);
      if (r.support.empty() || r.support.find_first_not_of("nesw") != std::string::npos) {
        return problem = "support must read support:<sides>, sides of n, e, s and w", false;
      }
      continue;
    }
    if (f.rfind("emitter:", 0) == 0) {
      r.emitter = f.substr(8);
      if (r.emitter.empty()) return problem = "emitter must read emitter:<world object key>", false;
      continue;
    }
    r.flags.push_back(f);
  }

  if (r.key.empty() || r.name.empty()) return problem = "key and name are required", false;
  // The game reads its block lists as resource references, whose names hold
  // only these characters.
  for (const char ch : r.key) {
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '.' && ch != '/') {
      return problem = "the key may hold only letters, digits, _, . and /", false;
    }
  }
  if (!OneOf(r.collision, {"FULL", "NONE", "PLATFORM", "STACKABLE", "LADDER"})) return problem = "bad collision", false;
  if (!OneOf(r.geometry, {"FULL", "SLOPED"})) return problem = "bad geometry", false;
  if (!OneOf(r.mining, {"FIN", "NET", "HRV", "DIG", "CHP", "ORE", "SMS"})) return problem = "bad mining type", false;
  if (!OneOf(r.light, {"OPAQUE", "TRANSPARENT", "SNOW"})) return problem = "bad light", false;
  if (!OneOf(r.porous, {"y", "n", "-"})) return problem = "porous must be y, n or -", false;
  if (!OneOf(r.soil, {"NONE", "NATURAL", "ROCK", "STRANGE"})) return problem = "bad soil", false;
  for (const std::string* level : {&r.foundation, &r.natural}) {
    if (!OneOf(*level, {"NONE", "WEAK", "NORMAL", "STRONG"})) return problem = "bad foundation level", false;
  }
  if (!OneOf(r.render, {"FG", "BG", "-"})) return problem = "render must be FG, BG or -", false;
  if (!OneOf(r.particle, {"NONE", "SIMPLE", "STONE", "MOSS", "LEAVES", "GOO", "WOOD", "TREE"})) {
    return problem = "bad particle type", false;
  }
  if (!OneOf(r.sprite, {"SIMPLE", "VARYING"})) return problem = "sprite must be SIMPLE or VARYING", false;
  if (r.variants < 1 || r.variants > 16 || (r.sprite == "SIMPLE" && r.variants != 1)) {
    return problem = "variants must be 1 for SIMPLE and 1 to 16 for VARYING", false;
  }
  if (r.colour.size() != 7 || r.colour[0] != '#') return problem = "colour must be #rrggbb", false;
  return true;
}

// What the game's block loader ends on at start, row by row: two rows of
// one resource name (one file for both, and one name twice in a list), a
// "same_as" naming no row of its layer, a layer of more rows than a list
// may hold.
bool CheckBlockTable(const std::vector<BlockRow>& rows, const tq::tools::CsvTable& table, const std::string& source,
                     std::string& error) {
  std::map<std::string, std::size_t> byName;
  std::map<std::string, bool> layerOf;  // resource name -> wall
  int counts[2] = {0, 0};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string name = ResourceName(rows[i].key);
    const auto [it, added] = byName.emplace(name, i);
    if (!added) {
      error = tq::tools::CsvProblem(source, table.rows[i].line,
                                    "key " + rows[i].key + " is the key of line " +
                                        std::to_string(table.rows[it->second].line) + " (" + name + ")");
      return false;
    }
    layerOf[name] = rows[i].wall;
    if (++counts[rows[i].wall ? 1 : 0] >= kMaxListedBlocks) {
      error = tq::tools::CsvProblem(source, table.rows[i].line,
                                    std::string("more than ") + std::to_string(kMaxListedBlocks - 1) +
                                        (rows[i].wall ? " walls" : " blocks"));
      return false;
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].sameAs.empty()) continue;
    const auto it = layerOf.find(ResourceName(rows[i].sameAs));
    if (it == layerOf.end() || it->second != rows[i].wall) {
      error = tq::tools::CsvProblem(source, table.rows[i].line,
                                    "same_as " + rows[i].sameAs + " names no " + (rows[i].wall ? "wall" : "block") +
                                        " of the table");
      return false;
    }
  }
  return true;
}

Json::Value Definition(const BlockRow& r, const TilePlace& place) {
  Json::Value d(Json::objectValue);
  d["name"] = r.name;
  if (r.geometry == "SLOPED") d["geometry"] = "GEOMETRY_TYPE_SLOPED";
  d["particle_type"] = r.particle;
  d["collision"] = "COLLISION_TYPE_" + r.collision;
  if (!r.sameAs.empty()) d["same_as"] = ResourceName(r.sameAs);
  d["lighting_type"] = "LIGHTING_TYPE_" + r.light;
  d["damage_type"] = r.mining;
  d["mining_level"] = r.level;
  d["health"] = r.health;
  if (r.hasFlag("indestructible")) d["can_destroy"] = false;
  if (r.drop == "none") {
    d["spawn_block_on_destroy"] = false;
  } else if (r.drop != "self") {
    d[r.wall ? "spawn_bg_block" : "spawn_fg_block"] = ResourceName(r.drop);
  }
  if (!r.dropItem.empty()) {
    d["spawn_item_on_destroy"] = "item/" + r.dropItem;
    d["spawn_item_count"] = r.dropItemCount;
    d["spawn_item_chance"] = r.dropItemChance;
    if (r.dropItemNeedsProperTool) d["spawn_item_when_proper_damage"] = true;
  }
  if (r.porous != "-") d["is_porous"] = r.porous == "y";
  d["flammable"] = r.flammable;
  if (r.hasFlag("meltable")) d["is_meltable"] = true;
  if (r.hasFlag("blastable")) d["blastable"] = true;
  if (!r.emitter.empty()) d["internal_wo"] = "wo/" + r.emitter;
  const std::pair<char, const char*> sides[] = {
      {'n', "attach_north"}, {'e', "attach_east"}, {'s', "attach_south"}, {'w', "attach_west"}};
  for (const auto& [side, key] : sides) {
    if (r.support.find(side) != std::string::npos) d[key] = true;
  }
  d["is_cover"] = r.cover;
  if (r.render != "-") d["render_layer"] = r.render == "FG" ? "RENDER_LAYER_FOREGROUND" : "RENDER_LAYER_BACKGROUND";
  d["sfx_material"] = r.sfx;
  d["soil_type"] = r.soil;
  d["structural_foundation"] = r.foundation;
  d["natural_foundation"] = r.natural;

  if (r.sprite == "SIMPLE") {
    d["type"] = "BLOCK_TYPE_SIMPLE";
    d["tile"]["x"] = place.x;
    d["tile"]["y"] = place.y;
  } else {
    d["type"] = "BLOCK_TYPE_SIMPLE_VARYING";
    Json::Value tiles(Json::arrayValue);
    for (int v = 0; v < r.variants; ++v) {
      Json::Value tile(Json::objectValue);
      tile["x"] = place.x + 8 * v;
      tile["y"] = place.y;
      tiles.append(tile);
    }
    d["tiles"] = tiles;
  }
  if (r.decorators > 0) {
    // Their tiles follow the block's own.
    d["has_decorators"] = true;
    if (r.manualDecorators) {
      d["decoration_mode"] = "DECORATE_MANUALLY";
    } else {
      d["decoration_mode"] = "DECORATE_RANDOMLY";
      d["decoration_probability"] = r.decorationProbability;
    }
    Json::Value decorators(Json::arrayValue);
    for (int i = 0; i < r.decorators; ++i) {
      Json::Value tile(Json::objectValue);
      tile["x"] = place.x + 8 * (r.variants + i);
      tile["y"] = place.y;
      decorators.append(tile);
    }
    d["decorators"] = decorators;
  }
  return d;
}

bool WriteJson(const std::filesystem::path& path, const Json::Value& value, std::string& error) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "  ";
  std::string text = Json::writeString(builder, value) + "\n";
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (!tq::platform::WriteFileAtomically(path.string(), text, &error)) {
    error = "cannot write " + path.string() + ": " + error;
    return false;
  }
  return true;
}

}  // namespace

bool BlockRow::hasFlag(const std::string& flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::string ResourceName(const std::string& key) { return "block/" + Lower(key); }

bool ReadBlockTable(const std::filesystem::path& csv, std::vector<BlockRow>& rows, std::string& error) {
  tq::tools::CsvTable table;
  if (!tq::tools::ReadCsvTable(csv.string(), kColumns, table, error)) return false;
  rows.clear();
  for (const tq::tools::CsvRow& line : table.rows) {
    BlockRow row;
    std::string problem;
    if (!ParseRow(line.cells, row, problem)) {
      error = tq::tools::CsvProblem(csv.string(), line.line, problem);
      return false;
    }
    rows.push_back(std::move(row));
  }
  return CheckBlockTable(rows, table, csv.string(), error);
}

bool WriteBlockContent(const std::vector<BlockRow>& rows, const std::filesystem::path& packageDir,
                       std::string& error) {
  const std::vector<TilePlace> places = LayOutTiles(rows, error);
  if (places.size() != rows.size()) return false;

  Json::Value index(Json::objectValue);
  index["version"] = 1;
  index["sprite_sheet"] = "(texture/blocks, png)";
  index["block_list"] = Json::Value(Json::arrayValue);
  index["wall_list"] = Json::Value(Json::arrayValue);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BlockRow& r = rows[i];
    const std::string name = ResourceName(r.key);
    index[r.wall ? "wall_list" : "block_list"].append("(" + name + ", block)");
    if (!WriteJson(packageDir / (name + ".block"), Definition(r, places[i]), error)) return false;
  }
  if (!WriteJson(packageDir / "blocks.json", index, error)) return false;

  const sf::Image sheet = PaintSheet(rows, places);
  const std::filesystem::path sheetPath = packageDir / "texture" / "blocks.png";
  std::error_code ec;
  std::filesystem::create_directories(sheetPath.parent_path(), ec);
  if (!sheet.saveToFile(sheetPath.string())) {
    error = "cannot write " + sheetPath.string();
    return false;
  }
  return true;
}

}  // namespace velmora::blocks
