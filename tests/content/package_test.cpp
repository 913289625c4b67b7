// The built default package: every resource name that the code or the
// content refers to resolves in it, its listing matches its files, the
// archive matches the folder, and a headless start-up loads it cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <json/json.h>

#include "content/support/package_files.h"
#include "content/support/runtime_core.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/recipe.h"
#include "tq/generator/framework/worldobjectpopulation.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keynames.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/resourcepackage.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

using test::kPackage;
using test::kRuntime;
const fs::path kSource = VELMORA_SOURCE_DIR;

// Names that the code puts together at run time from parts and that are
// therefore not meant to exist as written. Keep this list short.
const std::set<std::string> kBuiltAtRunTime = {};

using test::ReadFileBytes;

Json::Value ReadJson(const fs::path& path) {
  Json::Value root;
  std::string error;
  Json::CharReaderBuilder builder;
  std::istringstream in(ReadFileBytes(path));
  EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &error)) << path << ": " << error;
  return root;
}

// Every (type, name) that package.json lists.
std::set<std::pair<std::string, std::string>> Listed() {
  std::set<std::pair<std::string, std::string>> listed;
  const Json::Value root = ReadJson(kPackage / "package.json");
  for (const std::string& type : root.getMemberNames())
    for (const Json::Value& name : root[type]) listed.emplace(type, name.asString());
  return listed;
}

std::set<std::string> SpriteMapNames() {
  SpriteDbFile db;
  EXPECT_TRUE(ReadSpriteDatabase(ReadFileBytes(kPackage / "all_sprites.bin"), db));
  std::set<std::string> names;
  for (const auto& map : db.maps) names.emplace(map.header.nameText());
  return names;
}

struct Reference {
  std::string name;
  std::string where;  // file:line
  bool spriteMap = false;  // only a sprite map answers it
  std::string type;  // when set, the resource type that answers it
};

// Quoted resource names in a text file, and the sprite maps of quoted
// references "(path, spritemap)" (the parts of composite sprites) and
// "(sprite/..., key)" (item sprites: the key names a mode, the path a map).
void ScanFileForReferences(const fs::path& file, const fs::path& base, std::vector<Reference>& out) {
  static const std::regex quoted(
      R"re("((?:png|sprite|wo|mob|item|font|shader|template)/[A-Za-z0-9_\-]+(?:/[A-Za-z0-9_\-]+)*(?:\.[A-Za-z0-9]+)?)")re");
  static const std::regex resourceRef(R"re("\(([A-Za-z0-9_./]*),\s*([A-Za-z0-9_]+)\)")re");
  // Sound names keep their spaces, "&", "@" and parentheses.
  static const std::regex sound(R"re("(wav/[^"\\]*[^"\\/])")re");
  // Text files that the credits read by name from the package's top folder.
  static const std::regex textFile(R"re((?:ReadTextLines|buildList)\("([A-Za-z0-9_\-]+\.txt)")re");
  std::istringstream lines(ReadFileBytes(file));
  // Once per file: fs::relative resolves both paths through the file system.
  const std::string relative = fs::relative(file, base).string();
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Every pattern starts at a double quote: lines without one are passed over.
    if (line.find('"') == std::string::npos) continue;
    const std::string where = relative + ":" + std::to_string(number);
    for (std::sregex_iterator it(line.begin(), line.end(), quoted), end; it != end; ++it) {
      out.push_back({(*it)[1].str(), where, false, {}});
    }
    for (std::sregex_iterator it(line.begin(), line.end(), sound), end; it != end; ++it) {
      out.push_back({(*it)[1].str(), where, false, {}});
    }
    for (std::sregex_iterator it(line.begin(), line.end(), textFile), end; it != end; ++it) {
      out.push_back({(*it)[1].str(), where, false, {}});
    }
    for (std::sregex_iterator it(line.begin(), line.end(), resourceRef), end; it != end; ++it) {
      const std::string path = (*it)[1].str();
      if ((*it)[2].str() == "spritemap" || path.rfind("sprite/", 0) == 0) out.push_back({path, where, true, {}});
      // Music tracks: "(path, ogg)".
      if ((*it)[2].str() == "ogg") out.push_back({path, where, false, "ogg"});
    }
  }
}

// The same, scanned once a run for each file: the start-up case scans the
// sources twice, for the mobs and for the items they name.
void CollectReferencesInFile(const fs::path& file, const fs::path& base, std::vector<Reference>& out) {
  static std::map<std::pair<std::string, std::string>, std::vector<Reference>> scanned;
  const auto [at, added] = scanned.try_emplace({file.string(), base.string()});
  if (added) ScanFileForReferences(file, base, at->second);
  out.insert(out.end(), at->second.begin(), at->second.end());
}

// The same for the text files below a folder.
void CollectReferences(const fs::path& root, const std::set<std::string>& extensions, std::vector<Reference>& out) {
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || !extensions.count(entry.path().extension().string())) continue;
    CollectReferencesInFile(entry.path(), kSource, out);
  }
}

// The item, weapon, hat and recipe tables are written from content/items,
// the block definitions (with the items blocks drop) from content/blocks:
// the names in them are those of the built files.
const char* const kItemTables[] = {"weapons-csv.json", "hats-csv.json", "recipes-csv.json"};
void CollectBuiltItemReferences(std::vector<Reference>& out) {
  for (const char* folder : {"item", "block"}) {
    for (const auto& entry : fs::directory_iterator(kPackage / folder)) {
      if (entry.path().extension() == std::string(".") + folder) CollectReferencesInFile(entry.path(), kPackage, out);
    }
  }
  for (const char* table : kItemTables) CollectReferencesInFile(kPackage / table, kPackage, out);
}

// The package's answer to a name: a sprite map or a composite sprite, a file
// named with its extension, or a resource listed under the type its prefix
// stands for.
bool Resolves(const std::string& name, const std::set<std::pair<std::string, std::string>>& listed,
              const std::set<std::string>& sprites) {
  if (name.rfind("sprite/", 0) == 0) return sprites.count(name) > 0 || listed.count({"comp", name}) > 0;
  const std::string last = name.substr(name.rfind('/') + 1);
  if (last.find('.') != std::string::npos) return fs::is_regular_file(kPackage / name);
  static const std::map<std::string, std::string> typeOfPrefix = {
      {"png", "png"},     {"wo", "wo"},   {"mob", "mob"}, {"font", "ttf"}, {"shader", "frag"},
      {"template", "template"}, {"wav", "wav"}};
  const std::string prefix = name.substr(0, name.find('/'));
  return listed.count({typeOfPrefix.at(prefix), name}) > 0;
}

TEST(DefaultPackage, EveryResourceNameThatTheCodeOrTheContentNamesIsInIt) {
  ASSERT_TRUE(fs::is_directory(kPackage)) << "build the package first (ninja)";
  std::vector<Reference> references;
  CollectReferences(kSource / "src", {".h", ".cpp"}, references);
  CollectReferences(kSource / "content", {".json", ".wo", ".template", ".comp", ".item", ".mob", ".block", ".txt"},
                    references);
  // The mob and item resources are written from tables: their sprite maps are named in the built files.
  CollectReferences(kPackage / "mob", {".mob"}, references);
  CollectBuiltItemReferences(references);
  ASSERT_GT(references.size(), 50u);  // the scan itself works

  const auto listed = Listed();
  const auto sprites = SpriteMapNames();
  std::vector<std::string> missing;
  for (const Reference& ref : references) {
    if (kBuiltAtRunTime.count(ref.name)) continue;
    // Item types come from three sources; the start-up test below asks the item table.
    if (ref.name.rfind("item/", 0) == 0) continue;
    if (!ref.type.empty() ? listed.count({ref.type, ref.name}) > 0
                          : ref.spriteMap ? sprites.count(ref.name) > 0 : Resolves(ref.name, listed, sprites)) {
      continue;
    }
    missing.push_back(ref.where + ": " + ref.name);
  }
  std::sort(missing.begin(), missing.end());
  std::string report;
  for (const std::string& m : missing) report += "  " + m + "\n";
  EXPECT_TRUE(missing.empty()) << "missing from the built package:\n" << report;
}

TEST(DefaultPackage, TheListingNamesEveryResourceFileAndNothingElse) {
  const auto listed = Listed();
  for (const auto& [type, name] : listed) {
    EXPECT_TRUE(fs::is_regular_file(kPackage / (name + "." + type))) << name << " (" << type << ")";
  }
  const std::set<std::string> types = {"bin", "json", "ogg",      "comp", "png", "frag", "block",
                                       "ttf", "wav",  "item",     "template", "mob", "wo"};
  for (const auto& entry : fs::recursive_directory_iterator(kPackage)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), kPackage).generic_string();
    const std::string type = entry.path().extension().string().substr(std::min<std::size_t>(1, entry.path().extension().string().size()));
    if (relative == "package.json" || !types.count(type)) continue;
    const std::string name = relative.substr(0, relative.size() - type.size() - 1);
    EXPECT_TRUE(listed.count({type, name})) << relative << " is not listed";
  }
  // The fonts travel with their licences.
  EXPECT_TRUE(fs::is_regular_file(kPackage / "font" / "roundabout-licence.txt"));
  EXPECT_TRUE(fs::is_regular_file(kPackage / "font" / "bavarg-licence.txt"));
}

TEST(DefaultPackage, TheArchiveHoldsTheFolderFileForFile) {
  test::LogCapture log;
  ResourcePackage folder, archive;
  ASSERT_TRUE(folder.open(kPackage.string() + "/"));
  ASSERT_TRUE(archive.open((kRuntime / "data.dat").string()));
  ASSERT_EQ(archive.resources().size(), folder.resources().size());
  for (const auto& entry : fs::recursive_directory_iterator(kPackage)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), kPackage).generic_string();
    std::string bytes;
    ASSERT_TRUE(archive.readFile(relative, bytes)) << relative;
    EXPECT_EQ(bytes, ReadFileBytes(entry.path())) << relative;
  }
}

// The credits give every line of a list a place: an empty line of a
// three-column list would leave a blank cell among the names.
TEST(DefaultPackage, TheCreditsListsOfNamesHoldNoEmptyLine) {
  for (const char* list : {"testers.txt", "ks.txt"}) {
    SCOPED_TRACE(list);
    const std::string text = ReadFileBytes(kPackage / list);
    ASSERT_FALSE(text.empty());
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_FALSE(line.empty()) << "line " << number;
    }
  }
}

TEST(DefaultPackage, PicturesAndFontsDecode) {
  sf::Image image;
  ASSERT_TRUE(image.loadFromFile((kPackage / "png" / "cursors.png").string()));
  EXPECT_GE(image.getSize().x, 112u);
  EXPECT_GE(image.getSize().y, 48u);
  ASSERT_TRUE(image.loadFromFile((kPackage / "png" / "random.png").string()));
  EXPECT_EQ(image.getSize(), sf::Vector2u(256, 256));
  for (const char* name : {"adventurers", "dungeon_zevo", "ore_elemental", "ore_knight"}) {
    EXPECT_TRUE(image.loadFromFile((kPackage / "png" / "loading" / (std::string(name) + ".png")).string())) << name;
  }
  // The GUI sheet the widgets cut, and the control hints' pictures, which
  // stand in a line of text.
  ASSERT_TRUE(image.loadFromFile((kPackage / "png" / "gui.png").string()));
  EXPECT_EQ(image.getSize(), sf::Vector2u(512, 512));
  for (const char* name : {"button_a", "button_b", "button_x", "button_y", "button_lb", "button_rb", "button_r3",
                           "button_back", "lmb", "rmb"}) {
    ASSERT_TRUE(image.loadFromFile((kPackage / "png" / "gui" / (std::string(name) + ".png")).string())) << name;
    EXPECT_EQ(image.getSize().y, 10u) << name;
  }

  // The main menu's title is added over the sky: light on transparency. The
  // controller page writes its labels at fixed points of its picture.
  ASSERT_TRUE(image.loadFromFile((kPackage / "png" / "velmora.png").string()));
  EXPECT_EQ(image.getSize(), sf::Vector2u(640, 200));
  EXPECT_EQ(image.getPixel(0, 0).a, 0);
  EXPECT_EQ(image.getPixel(639, 199).a, 0);
  ASSERT_TRUE(image.loadFromFile((kPackage / "png" / "gui" / "controller.png").string()));
  EXPECT_EQ(image.getSize(), sf::Vector2u(230, 150));

  // The backdrop's layers are country under a transparent sky, whose bodies
  // fade out before the picture's bottom row.
  for (const char* name : {"bg/new/path_fg", "bg/new/path_front", "bg/new/rocky_hills", "bg/new/bluffs", "bg/new/town",
                           "bg/new/town_wall", "bg/new/town_wall_alt", "bg/new/forest_hills",
                           "bg/new/trees_overgrowth", "bg/new/lumps_and_junk", "bg/new/trees", "bg/new/mesa_towers",
                           "bg/new/mesa_stacks_bg", "bg/new/mesa_stacks_fg", "bg/new/basalt", "bg/new/dunes"}) {
    ASSERT_TRUE(image.loadFromFile((kPackage / "png" / (std::string(name) + ".png")).string())) << name;
    EXPECT_EQ(image.getPixel(0, 0).a, 0) << name;
    EXPECT_LT(image.getPixel(0, image.getSize().y - 1).a, 16) << name;
    unsigned solid = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y) solid += image.getPixel(0, y).a == 255;
    EXPECT_GE(solid, 4u) << name;
  }
  // The menu's pan layer ends in a transparent row, which its edge repeats
  // over the sky below it.
  ASSERT_TRUE(image.loadFromFile((kPackage / "png" / "pan2.png").string()));
  EXPECT_EQ(image.getPixel(0, 0).a, 0);
  EXPECT_EQ(image.getPixel(0, image.getSize().y - 1).a, 0);
  EXPECT_EQ(image.getPixel(0, image.getSize().y - 2).a, 255);

  // Every frame of the sprite database lies on the sprite sheet.
  ASSERT_TRUE(image.loadFromFile((kPackage / "png" / "spritesheet.png").string()));
  SpriteDbFile db;
  ASSERT_TRUE(ReadSpriteDatabase(ReadFileBytes(kPackage / "all_sprites.bin"), db));
  EXPECT_TRUE(CheckSpriteDatabaseLimits(db).empty());
  for (const auto& map : db.maps)
    for (const auto& mode : map.modes)
      for (const auto& frame : mode.frames) {
        const auto& f = frame.header;
        EXPECT_TRUE(f.left >= 0 && f.top >= 0 && f.width > 0 && f.height > 0 &&
                    f.left + f.width <= static_cast<int>(image.getSize().x) &&
                    f.top + f.height <= static_cast<int>(image.getSize().y))
            << map.header.nameText();
      }

  for (const char* font : {"roundabout.ttf", "bavarg.ttf"}) {
    const std::string bytes = ReadFileBytes(kPackage / "font" / font);
    sf::Font f;
    EXPECT_TRUE(f.loadFromMemory(bytes.data(), bytes.size())) << font;
  }
}

TEST(DefaultPackage, TheFilesBesideTheExecutableCarryOnlyTheirVersion) {
  const Json::Value settings = ReadJson(kRuntime / "settings.json");
  EXPECT_EQ(settings.getMemberNames(), std::vector<std::string>{"version"});
  EXPECT_TRUE(settings["version"].isInt());
  const Json::Value bindings = ReadJson(kRuntime / "keybindings.json");
  EXPECT_TRUE(bindings["version"].isInt());
  EXPECT_TRUE(bindings["bindings"].isArray());
  EXPECT_EQ(bindings["bindings"].size(), 0u);  // the layouts live in the package
}

// A headless core over the built archive, started as the game starts: the
// default files beside the executable seed the (portable) user folder. The
// cases only read what the resource pass loaded, so one start-up serves
// them all; what the pass logged is kept for the case that reads it.
class PackageStartUp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = std::make_unique<test::TempFolder>();
    test::PrepareUserFolder(folder->path());
    test::InitialiseRuntimeCore();
    test::LogCapture log;
    gCore->findResourcePackage();
    gCore->loadSystems();
    gCore->loadResources();
    loadLog = log.lines();
  }
  static void TearDownTestSuite() {
    test::ShutDownRuntimeCore();
    folder.reset();
    loadLog.clear();
  }
  void SetUp() override {
    ASSERT_NE(gCore, nullptr);
    ASSERT_TRUE(gCore->resourcesLoaded.load());
  }

  static inline std::unique_ptr<test::TempFolder> folder;
  static inline std::vector<std::string> loadLog;
};

TEST_F(PackageStartUp, TheResourcePassLoadsEverythingWithoutAWarning) {
  std::string problems;
  for (const std::string& line : loadLog) {
    if (line.find("!WARN") != std::string::npos || line.find("!ERROR") != std::string::npos ||
        line.find("!FATAL") != std::string::npos) {
      problems += "  " + line + "\n";
    }
  }
  EXPECT_TRUE(problems.empty()) << problems;

  // World objects: every one listed is in the table, "wo/egg" (the fallback) among them.
  int objects = 0;
  for (const auto& resource : gCore->resourcePackage->resources()) {
    if (resource.type != "wo") continue;
    ++objects;
    EXPECT_NE(FindWOInfo(resource.id), nullptr) << resource.name;
  }
  EXPECT_GT(objects, 0);
  EXPECT_NE(FindWOInfo(GetResourceID("wo/egg")), nullptr);

  // Mob types: every one listed is in the table, and so is every mob the code or the content names.
  int mobs = 0;
  for (const auto& resource : gCore->resourcePackage->resources()) {
    if (resource.type != "mob") continue;
    ++mobs;
    EXPECT_TRUE(gCore->mobManager->hasMobInfo(resource.id)) << resource.name;
  }
  EXPECT_GT(mobs, 0);
  std::vector<Reference> references;
  CollectReferences(kSource / "src", {".h", ".cpp"}, references);
  CollectReferences(kSource / "content", {".json", ".wo", ".template", ".comp", ".item", ".mob", ".txt"}, references);
  for (const Reference& ref : references) {
    if (ref.name.rfind("mob/", 0) == 0) {
      EXPECT_NE(MOB_INFO(GetResourceID(ref.name)), nullptr) << ref.where;
    }
  }

  // Item types: every item resource and every weapon and hat row is in the
  // table, and so is every item the code, the content or the built item and
  // recipe tables name.
  const auto noItem = [](const std::string& name) { return FindItemInfo(GetResourceID(name)) == nullptr; };
  int items = 0;
  for (const auto& resource : gCore->resourcePackage->resources()) {
    if (resource.type != "item") continue;
    ++items;
    EXPECT_FALSE(noItem(resource.name)) << resource.name;
  }
  EXPECT_GT(items, 0);
  const Json::Value weaponTable = ReadJson(kPackage / "weapons-csv.json");
  const Json::Value hatTable = ReadJson(kPackage / "hats-csv.json");
  const Json::Value recipeTable = ReadJson(kPackage / "recipes-csv.json");
  for (const Json::Value* rows : {&weaponTable["data"], &hatTable["data"]}) {
    for (const Json::Value& row : *rows) EXPECT_FALSE(noItem("item/" + row["ID"].asString())) << row["ID"].asString();
  }
  references.clear();
  CollectReferences(kSource / "src", {".h", ".cpp"}, references);
  CollectReferences(kSource / "content", {".json", ".wo", ".template", ".comp", ".mob", ".txt"}, references);
  CollectBuiltItemReferences(references);
  for (const Reference& ref : references) {
    if (ref.name.rfind("item/", 0) == 0) {
      EXPECT_FALSE(noItem(ref.name)) << ref.where << ": " << ref.name;
    }
  }

  // Recipes: every block a recipe makes or costs is in the block database as
  // a foreground block or a wall, as the recipe marks it.
  const auto blockId = [](const std::string& name, bool fg) {
    return fg ? FindForegroundBlockId(name) : FindWallBlockId(name);
  };
  auto checkBlocks = [&](const Json::Value& recipe, const std::string& where) {
    if (recipe.isMember("target_block") && !recipe.isMember("target_item")) {
      const std::string name = recipe["target_block"].asString();
      const bool fg = recipe.get("target_is_fg", false).asBool();
      EXPECT_NE(blockId(name, fg), 0) << where << ": " << name;
    }
    for (const char* slot : {"cost_1", "cost_2", "cost_3", "cost_4"}) {
      const Json::Value& cost = recipe[slot];
      if (!cost.isObject() || cost.isMember("item")) continue;
      const std::string name = cost["block"].asString();
      const bool fg = cost.get("is_fg", false).asBool();
      EXPECT_NE(blockId(name, fg), 0) << where << " " << slot << ": " << name;
    }
  };
  int recipes = 0;
  for (const Json::Value& recipe : recipeTable["recipes"]) {
    checkBlocks(recipe, "recipes-csv.json #" + std::to_string(++recipes));
  }
  EXPECT_GT(recipes, 0);
  for (const Json::Value* rows : {&weaponTable["data"], &hatTable["data"]}) {
    for (const Json::Value& row : *rows) {
      for (const Json::Value& recipe : row["recipes"]) checkBlocks(recipe, "the recipes of " + row["ID"].asString());
    }
  }

  // Pictures of item types: each has a sprite map with an "icon", and the
  // plumes and armour pieces they wear are sprite maps.
  const SpriteLoader& spriteTable = *gCore->spriteLoader;
  for (const ItemInfo* item : gCore->itemManager->getAllItemInfos()) {
    SCOPED_TRACE(item->resourceName);
    const SpriteMap* map = spriteTable.findSpriteMap(item->sprite);
    ASSERT_NE(map, nullptr) << item->spriteName;
    EXPECT_GE(map->getSprite(FourCC(std::string("icon"))).frameCount, 1) << item->spriteName;
    const WearableInfo& w = item->wearable;
    for (const ResourceID worn : {w.plume, w.spriteChest, w.spriteShoulders, w.spriteLeftarm, w.spriteRightarm,
                                  w.spriteRighthand, w.spriteCape, w.spriteCapeMedal, w.spriteLegs,
                                  w.spriteDecorationFront, w.spriteDecorationBack, w.spriteDecorationPouch}) {
      if (worn != ResourceID()) {
        EXPECT_NE(spriteTable.findSpriteMap(worn), nullptr) << GetResourceName(worn);
      }
    }
  }

  // Plants: every species that world generation asks for has plants.
  for (const char* species : {"palus_feather", "palus_ice", "palus_tubu", "palus_bluecap", "palus_creep", "glow_bulb",
                              "palus_chiron", "palus_fern", "palus_lfern", "palus_bush", "palus_flower", "palus_grass",
                              "mesa_lunarbuds", "palus_bluecap"}) {
    EXPECT_FALSE(gCore->plantManager->plantsOfSpecies(species).empty()) << species;
  }

  // Sprites the renderer needs at start: the 46 particle sprites by their
  // modes and the fallback frame of driven sprites.
  const SpriteLoader& sprites = *gCore->spriteLoader;
  auto frames = [&](const std::string& name, const char* mode) {
    const SpriteMap* map = sprites.findSpriteMap(GetResourceID(name));
    if (map == nullptr) return -1;
    return map->getSprite(mode ? FourCC(std::string(mode)) : map->defaultAnimation).frameCount;
  };
  std::vector<std::string> plain;
  for (const char* prefix : {"p", "o"})
    for (int i = 1; i <= 6; ++i) plain.push_back(prefix + std::to_string(i));
  for (const char* x : {"x3", "x3b", "x4", "x5", "x5b", "x5c", "x6", "x6b", "g1", "g2", "g3", "g4"}) plain.push_back(x);
  for (const std::string& p : plain) EXPECT_GE(frames("sprite/particle/" + p, nullptr), 1) << p;
  for (const char* mode : {"glt1", "glt2", "glt3", "glt4", "poln", "rust", "sqre", "sped", "heal", "glph", "rd_1",
                           "rd_2", "flkr", "bg_1", "bg_2", "bg_3", "powr", "curs", "blod", "magk", "fire", "bubl"}) {
    EXPECT_GE(frames("sprite/particle/fx", mode), 1) << mode;
  }
  EXPECT_GE(frames("sprite/item/invalid", "e___"), 1);
  // The recipe lists' crafting icons.
  for (const char* icon : {"i_craft", "i_craft_special", "i_craft_basic", "i_craft_build", "i_craft_sword",
                           "i_craft_food", "i_craft_armour", "i_craft_misc"}) {
    EXPECT_GE(frames(std::string("sprite/gui/") + icon, nullptr), 1) << icon;
  }
  // The icons of the region's hover descriptions.
  for (const char* icon : {"d_checkpoint", "m_key", "d_travel", "d_moon_machine", "d_talk", "b_fluid", "m_indestruct",
                           "d_hint"}) {
    EXPECT_GE(frames(std::string("sprite/gui/") + icon, "icon"), 1) << icon;
  }
  // The icons of the death screen: wounds and lost items.
  for (const char* icon : {"e_wounded", "e_death", "d_broken", "d_dropped", "d_lost"}) {
    EXPECT_GE(frames(std::string("sprite/gui/") + icon, "icon"), 1) << icon;
  }
  // The item widgets' overlays and the merchant's sold-out slot, by their
  // default animation as the grid makes them and by "icon" as tooltips do.
  for (const char* icon : {"it_broken", "it_locked", "empty_merchant_slot"}) {
    EXPECT_GE(frames(std::string("sprite/gui/") + icon, nullptr), 1) << icon;
    EXPECT_GE(frames(std::string("sprite/gui/") + icon, "icon"), 1) << icon;
  }
  // The world map's nodes, by their default animation as the map makes them,
  // and its tooltip's checkpoint icons.
  for (const char* node : {"over_node", "over_node_special", "over_node_empty"}) {
    EXPECT_GE(frames(std::string("sprite/gui/") + node, nullptr), 1) << node;
  }
  for (const char* icon : {"d_checkpoint_tooltip", "d_checkpoint_tooltip_inactive"}) {
    EXPECT_GE(frames(std::string("sprite/gui/") + icon, "icon"), 1) << icon;
  }
  // The held item's bubble over the world and its no-drop mark, by "icon" as the HUD draws them.
  for (const char* name : {"sprite/effect/item_bubble", "sprite/gui/cant_drop"}) {
    EXPECT_GE(frames(name, "icon"), 1) << name;
  }
  // The item types that lookups and item creation fall back on, with pictures.
  for (const char* name : {"item/skull", "item/invalid"}) {
    const ItemInfo* item = FindItemInfo(GetResourceID(name));
    ASSERT_NE(item, nullptr) << name;
    EXPECT_GE(frames(item->spriteName, "icon"), 1) << name;
  }
  // The night sky's pictures.
  for (int i = 1; i <= 13; ++i) EXPECT_GE(frames("sprite/bg/asteroid_" + std::to_string(i), "wrld"), 1) << i;
  for (int i = 0; i <= 4; ++i) EXPECT_GE(frames("sprite/bg/star_cluster_" + std::to_string(i), "wrld"), 1) << i;
  EXPECT_GE(frames("sprite/bg/star_gas_3", "wrld"), 1);

  // Key bindings: the package's layouts, QWERTY in use with the usual keys.
  const auto bindings = gCore->inputManager->bindingList();
  for (const char* layout : {"QWERTY", "AZERTY", "DVORAK"}) {
    EXPECT_NE(std::find(bindings.begin(), bindings.end(), std::make_pair(std::string(layout), false)), bindings.end())
        << layout;
  }
  EXPECT_EQ(gCore->inputManager->keyForAction(IA_JUMP), StringToKey("Space"));
  EXPECT_EQ(gCore->inputManager->keyForAction(IA_MENU), StringToKey("Escape"));

  // World objects whose sprites give their block spans: the wall mushrooms
  // cover their own cell, and the barricade's sprite agrees with the span
  // placement fixes for it (one cell below the anchor to two above).
  for (const char* side : {"top", "left", "right"}) {
    const std::string name = std::string("wo/moss_wall_edge_mushrooms_") + side;
    const WOInfo* wo = FindWOInfo(GetResourceID(name));
    ASSERT_NE(wo, nullptr) << name;
    EXPECT_EQ(BlockSpanFromSprite(wo->attachment, wo->sprite, wo->doorSize, 0, 0), (BlockSpan{0, 1, 1, 1})) << name;
  }
  const WOInfo* barricade = FindWOInfo(GetResourceID("wo/door_wooden_barricade"));
  ASSERT_NE(barricade, nullptr);
  EXPECT_EQ(BlockSpanFromSprite(barricade->attachment, barricade->sprite, barricade->doorSize, 0, -1),
            (BlockSpan{0, 3, 1, 4}));
}

// What the item-use, spawn and inventory handlers branch on by name: each
// item type is in the table with the type, use action and charge its branch
// reads, each egg's mob is a mob type, and each gib picture is a sprite map
// whose palette entries 0 to 3 (blood, brighter blood, bone) recolour it.
TEST_F(PackageStartUp, TheItemsMobsAndGibsThatTheEventHandlersNameAreInIt) {
  enum Flags { kNone = 0, kCharged = 1, kFood = 2, kDrink = 4, kNoWorldObject = 8 };
  const struct {
    const char* name;
    ItemType type;
    UseAction use;
    int flags;
  } items[] = {
      {"item/egg_frog", ItemType::Usable, UseAction::Custom, kNone},
      {"item/egg_horse", ItemType::Usable, UseAction::Custom, kNone},
      {"item/egg_hound", ItemType::Usable, UseAction::Custom, kNone},
      {"item/egg_moth", ItemType::Usable, UseAction::Custom, kNone},
      {"item/egg_vole", ItemType::Usable, UseAction::Custom, kNone},
      {"item/potion_frenzy", ItemType::Usable, UseAction::Custom, kCharged},
      {"item/orb_water", ItemType::Usable, UseAction::Custom, kNone},
      {"item/orb_fire", ItemType::Usable, UseAction::Custom, kNone},
      {"item/arc", ItemType::Usable, UseAction::Custom, kCharged},
      {"item/crystal", ItemType::Usable, UseAction::Custom, kNone},
      {"item/recharge_pack", ItemType::Usable, UseAction::Custom, kNone},
      {"item/contract", ItemType::Usable, UseAction::Custom, kNone},
      {"item/bucket", ItemType::Misc, UseAction::None, kNone},
      {"item/map", ItemType::Misc, UseAction::None, kNone},
      {"item/map_space", ItemType::Misc, UseAction::None, kNone},
      {"item/compass", ItemType::Misc, UseAction::None, kNone},
      {"item/clock", ItemType::Misc, UseAction::None, kNone},
      {"item/doll_knight", ItemType::Misc, UseAction::None, kNone},
      {"item/spyglass", ItemType::Misc, UseAction::None, kNone},
      {"item/bridge", ItemType::Attachable, UseAction::None, kNoWorldObject},
      {"item/pebbles", ItemType::Misc, UseAction::None, kNone},
      {"item/hair", ItemType::Misc, UseAction::None, kNone},
      {"item/bone", ItemType::Misc, UseAction::None, kNone},
      {"item/fruit_red", ItemType::Usable, UseAction::Eat, kFood},
      {"item/fruit_alvocado", ItemType::Usable, UseAction::Eat, kFood},
      {"item/potion_mead", ItemType::Usable, UseAction::Eat, kDrink},
      {"item/armour_batsuit", ItemType::WearableArmour, UseAction::None, kNone},
      {"item/owl_mask", ItemType::WearableHat, UseAction::None, kNone},
      {"item/owl_mask_2", ItemType::WearableHat, UseAction::None, kNone},
      {"item/space_helmet", ItemType::WearableHat, UseAction::None, kNone},
  };
  for (const auto& want : items) {
    SCOPED_TRACE(want.name);
    const ItemInfo* item = FindItemInfo(GetResourceID(want.name));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->type, want.type);
    EXPECT_EQ(item->useAction, want.use);
    // A charged item starts able to pay for at least one use.
    if (want.flags & kCharged) {
      EXPECT_TRUE(item->energyPerUse > 0.0 && item->energy >= item->energyPerUse);
    }
    if (want.flags & (kFood | kDrink)) {
      EXPECT_TRUE(item->consumable);
      EXPECT_EQ(item->consumableType, (want.flags & kFood) ? 0 : 1);
      EXPECT_FALSE(item->onUse.empty());
    }
    if (want.flags & kFood) {
      EXPECT_EQ(item->foodType, FoodType::Vegetable);
    }
    if (want.type == ItemType::Attachable) {
      EXPECT_EQ(item->wo == ResourceID(), (want.flags & kNoWorldObject) != 0);
    }
  }

  for (const char* mob : {"mob/frog", "mob/horse", "mob/hound", "mob/moth_dust", "mob/vole"}) {
    EXPECT_NE(MOB_INFO(GetResourceID(mob)), nullptr) << mob;
  }

  std::vector<std::string> gibs;
  for (int i = 1; i <= 8; ++i) gibs.push_back("sprite/gib/" + std::to_string(i));
  for (const char* set : {"l", "om", "m"})
    for (int i = 1; i <= 4; ++i) gibs.push_back("sprite/gib/" + std::string(set) + std::to_string(i));
  for (const std::string& name : gibs) {
    SCOPED_TRACE(name);
    const SpriteMap* map = gCore->spriteLoader->findSpriteMap(GetResourceID(name));
    ASSERT_NE(map, nullptr);
    const SpriteResource& sprite = map->getSprite(map->defaultAnimation);
    EXPECT_GE(sprite.frameCount, 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(sprite.keyColourEnabled[k], 1) << k;
  }
}

// What the death, attack, bullet, world-object and sensor handlers branch
// on by name: every item of the drop tables and every ranged item and its
// ammunition with the type and shot fields its branch reads, the mobs with
// the drops the animal rule reads (the tiny moths still spawning as ambient
// life), the world objects of the drop and checkpoint rules, the harvested
// plants, and the arrow and dust pictures with the poses set on them.
TEST_F(PackageStartUp, TheNamesTheDeathCombatAndObjectHandlersBranchOnAreInIt) {
  // The drop lists, by the type the table gives them.
  const struct {
    ItemType type;
    std::vector<const char*> names;
  } drops[] = {
      {ItemType::Usable,
       {"fish_1", "fish_2", "fruit_red", "grot_leg", "grot_leg_cooked", "fruit_purple", "fruit_green", "fruit_yellow",
        "snail", "meat_raw"}},
      {ItemType::Misc,
       {"frog_egg", "leaf", "oil", "salt", "weed", "iron_ingot", "gold_ingot", "silver_ingot", "coal", "thread",
        "lumber", "sugar", "hair", "mothwing", "skull", "fur", "hide", "sharpstone", "coin", "bone", "bucket", "web",
        "pebbles", "icicle", "feather", "gold_raw", "grayplate", "iron_raw", "silver_raw", "stone_raw",
        "moonstone_pale", "moonstone_mesa", "moonstone_pyre"}},
      {ItemType::Usable, {"crystal"}},
      {ItemType::Melee,
       {"broom", "paddlesword", "mallet", "net", "guitar", "digstick", "hatchet", "minipick", "hammer", "shovel",
        "pickaxe", "axe", "iron_hammer", "iron_gauntlet", "dagger", "spear", "sword", "pike", "silver_shovel",
        "silver_pickaxe", "silver_scythe", "fine_silver_broom", "bone_shovel", "bone_pick", "bone_hammer", "bone_rake",
        "qurial", "golden_pick", "golden_shovel", "royal_longbroom"}},
      {ItemType::WearableHat,
       {"iron_helmet", "gold_helmet", "stone_helm", "bird_mask", "owl_mask", "pig_mask", "captains_hat",
        "white_turban", "red_turban", "leaf_hat", "fern_hat", "wicker_hat", "feathered_hat"}},
      {ItemType::Projectile, {"arrow", "bullet"}},
  };
  for (const auto& list : drops) {
    for (const char* name : list.names) {
      const ItemInfo* item = FindItemInfo(GetResourceID(std::string("item/") + name));
      ASSERT_NE(item, nullptr) << name;
      EXPECT_EQ(item->type, list.type) << name;
    }
  }
  for (const char* food : {"fish_1", "fruit_yellow", "grot_leg_cooked", "meat_raw"}) {
    EXPECT_TRUE(FindItemInfo(GetResourceID(std::string("item/") + food))->consumable) << food;
  }

  // The ranged items: the shot each fires and what it pays with (charge or
  // ammunition in the user's inventory).
  constexpr int kNoBullet = -1;
  const struct {
    const char* name;
    ItemType type;
    int bullet;
    const char* ammunition;  // null: fires on its charge
  } ranged[] = {
      {"fish_staff", ItemType::Staff, kNoBullet, nullptr},
      {"frog_wand", ItemType::Wand, kNoBullet, nullptr},
      {"comet_staff", ItemType::Staff, kNoBullet, nullptr},
      {"bubble_gun", ItemType::Ranged, static_cast<int>(BulletType::Custom), nullptr},
      {"ray_gun", ItemType::Ranged, static_cast<int>(BulletType::Laser), nullptr},
      {"quantiser", ItemType::Ranged, static_cast<int>(BulletType::Quantiser), nullptr},
      {"ice_wand", ItemType::Wand, static_cast<int>(BulletType::Snow), nullptr},
      {"polymorph_wand", ItemType::Wand, static_cast<int>(BulletType::Custom), nullptr},
      {"teleport_wand", ItemType::Wand, static_cast<int>(BulletType::Custom), nullptr},
      {"pistol", ItemType::Ranged, static_cast<int>(BulletType::Bullet), "item/bullet"},
      {"crossbow", ItemType::Ranged, kNoBullet, "item/arrow"},
      {"royal_crossbow", ItemType::Ranged, kNoBullet, "item/arrow"},
  };
  for (const auto& want : ranged) {
    SCOPED_TRACE(want.name);
    const ItemInfo* item = FindItemInfo(GetResourceID(std::string("item/") + want.name));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->type, want.type);
    EXPECT_EQ(item->ranged.hasBulletType, want.bullet != kNoBullet);
    if (want.bullet != kNoBullet) {
      EXPECT_EQ(static_cast<int>(item->ranged.bulletType), want.bullet);
    }
    EXPECT_EQ(item->ranged.hasProjectileType, want.ammunition != nullptr);
    if (want.ammunition != nullptr) {
      EXPECT_EQ(item->ranged.projectileType, GetResourceID(want.ammunition));
    } else {
      // Starts charged for at least one shot.
      EXPECT_GT(item->ranged.energyPerProjectile, 0.0);
      EXPECT_GE(item->energy, item->ranged.energyPerProjectile);
    }
  }

  for (const char* mob :
       {"mob/grot", "mob/grot_sewer", "mob/spider_queen", "mob/spider_baby", "mob/bat", "mob/moth_dark",
        "mob/snow_menace", "mob/snow_menace_sentry", "mob/snail", "mob/moth_dust", "mob/moth_orange", "mob/cockatrice",
        "mob/fish_1", "mob/fish_2", "mob/fish_3", "mob/fish_4", "mob/fish_5", "mob/blowfish", "mob/frog",
        "mob/frog_bull"}) {
    EXPECT_NE(MOB_INFO(GetResourceID(mob)), nullptr) << mob;
  }
  // The drops behind the snail and moth achievements, and the cockatrice's own.
  const struct {
    const char* mob;
    const char* item;
  } animalDrops[] = {{"mob/snail", "item/snail"},
                     {"mob/moth_dark", "item/mothwing"},
                     {"mob/moth_dust", "item/mothwing"},
                     {"mob/moth_orange", "item/mothwing"}};
  for (const auto& want : animalDrops) {
    const MobInfo* info = MOB_INFO(GetResourceID(want.mob));
    ASSERT_NE(info, nullptr) << want.mob;
    EXPECT_EQ(info->dropKind, MobDropKind::Item) << want.mob;
    EXPECT_EQ(info->dropItem, GetResourceID(want.item)) << want.mob;
    EXPECT_TRUE(info->dropItemCount >= 1 && info->dropItemChance > 0.0) << want.mob;
    if (info->size == MobSize::Tiny) {
      EXPECT_EQ(info->bank, SpawnCategory::Ambient) << want.mob;
    }
  }
  ASSERT_NE(MOB_INFO(GetResourceID("mob/cockatrice")), nullptr);
  EXPECT_EQ(MOB_INFO(GetResourceID("mob/cockatrice"))->dropKind, MobDropKind::Custom);

  for (const char* wo :
       {"wo/icicle_stalactite", "wo/icicle_stalagmite", "wo/egg", "wo/bones", "wo/barrel", "wo/crates",
        "wo/hanging_herbs", "wo/hanging_pouch", "wo/misc_jar", "wo/misc_jars", "wo/misc_jug", "wo/misc_jugs",
        "wo/sack", "wo/sack_big", "wo/chair_left", "wo/chair_plush_left", "wo/chair_plush_right", "wo/chest_wooden",
        "wo/sign_wooden", "wo/sign", "wo/table_1", "wo/table_2", "wo/wooden_support", "wo/wooden_support_small",
        "wo/brazier", "wo/skull", "wo/stone", "wo/stone_pile", "wo/golden_jar", "wo/ornament", "wo/hanging_bottle_1",
        "wo/hanging_bottle_2", "wo/hanging_bottle_3", "wo/hanging_bottle_4", "wo/hanging_cloth",
        "wo/hanging_cloth_2", "wo/hanging_cloth_3", "wo/hanging_cloth_4", "wo/hanging_cloth_5", "wo/wall_rope"}) {
    const WOInfo* info = FindWOInfo(GetResourceID(wo));
    ASSERT_NE(info, nullptr) << wo;
    // Breakable, and placed against a block so that a kill breaks it up and
    // its drops can fall.
    EXPECT_FALSE(info->indestructible) << wo;
    EXPECT_NE(info->attachment, AttachmentType::Floating) << wo;
  }
  // The death stash holds what the player drops: a container standing on the block below.
  const WOInfo* stash = FindWOInfo(GetResourceID("wo/stash"));
  ASSERT_NE(stash, nullptr);
  EXPECT_EQ(stash->type, WOType::Chest);
  EXPECT_EQ(stash->attachment, AttachmentType::Normal);
  const WOInfo* floating = FindWOInfo(GetResourceID("wo/checkpoint_floating"));
  ASSERT_NE(floating, nullptr);
  EXPECT_EQ(floating->type, WOType::CheckpointTemporary);
  EXPECT_EQ(floating->interactive, 1);
  for (const auto& [wo, type] : {std::pair{"wo/moonstone_pale", MoonstoneType::Pale},
                                 std::pair{"wo/moonstone_mesa", MoonstoneType::Mesa},
                                 std::pair{"wo/moonstone_pyre", MoonstoneType::Pyre}}) {
    const WOInfo* info = FindWOInfo(GetResourceID(wo));
    ASSERT_NE(info, nullptr) << wo;
    EXPECT_TRUE(info->isMoonstone) << wo;
    EXPECT_EQ(info->moonstoneType, type) << wo;
  }
  // The heart the player finds in a hive answers when touched.
  const WOInfo* heart = FindWOInfo(GetResourceID("wo/halcyon_heart"));
  ASSERT_NE(heart, nullptr);
  EXPECT_EQ(heart->type, WOType::HalcyonHeart);
  EXPECT_EQ(heart->interactive, 1);

  for (const char* species :
       {"palus_fern", "palus_lfern", "palus_tubu", "palus_bush", "palus_feather", "palus_ice", "ember_midas"}) {
    EXPECT_FALSE(gCore->plantManager->plantsOfSpecies(species).empty()) << species;
  }

  const SpriteLoader& sprites = *gCore->spriteLoader;
  const struct {
    const char* map;
    const char* mode;
  } poses[] = {{"sprite/item/arrow", "e___"}, {"sprite/particle/dust", "dust"}, {"sprite/particle/dust", "dus2"}};
  for (const auto& want : poses) {
    const SpriteMap* map = sprites.findSpriteMap(GetResourceID(want.map));
    ASSERT_NE(map, nullptr) << want.map;
    const FourCC mode{std::string(want.mode)};
    ASSERT_TRUE(map->modes.contains(mode)) << want.map << " " << want.mode;
    EXPECT_GE(map->getSprite(mode).frameCount, 1) << want.map << " " << want.mode;
  }
}

// The death stash sizes its place by the item the bloomery names: the item
// that places a bloomery.
TEST_F(PackageStartUp, TheBloomeryNamesTheItemThatPlacesIt) {
  const WOInfo* bloomery = FindWOInfo(GetResourceID("wo/bloomery"));
  ASSERT_NE(bloomery, nullptr);
  EXPECT_EQ(bloomery->type, WOType::Crafter);
  EXPECT_EQ(bloomery->item, GetResourceID("item/bloomery"));
  const ItemInfo* item = FindItemInfo(bloomery->item);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->wo, GetResourceID("wo/bloomery"));
}

// Every composite of the package is in the table after the pass: a tree of
// parts whose sprite maps exist and offer the pivot each child hangs on. The
// human bodies have the parts the humanoid controller looks up, and each
// drawn part the animations the body animation plays on it.
TEST_F(PackageStartUp, CompositeSpritesAreTreesOfResolvedPartsAndTheHumanBodiesAreComplete) {
  int composites = 0;
  for (const auto& resource : gCore->resourcePackage->resources()) {
    if (resource.type != "comp") continue;
    ++composites;
    SCOPED_TRACE(resource.name);
    const CompositeSprite* composite = gCore->resources->get<CompositeSprite>(resource.id);
    ASSERT_NE(composite, nullptr);
    const int count = static_cast<int>(composite->parts.size());
    ASSERT_TRUE(composite->rootIndex >= 0 && composite->rootIndex < count);
    std::vector<int> parents(composite->parts.size(), 0);
    for (const auto& part : composite->parts) {
      SCOPED_TRACE(part.name.str());
      EXPECT_EQ(part.hasPart, part.spriteMap != nullptr);
      for (const short child : part.children) {
        ASSERT_TRUE(child >= 0 && child < count) << child;
        EXPECT_NE(child, composite->rootIndex);
        ++parents[child];
        if (part.spriteMap == nullptr) continue;
        const auto& hung = composite->parts[child];
        for (const FourCC mode : part.spriteMap->modeList) {
          EXPECT_LT(hung.parentPivot, part.spriteMap->getSprite(mode).pivotCount) << hung.name.str();
        }
      }
    }
    for (int i = 0; i < count; ++i) EXPECT_EQ(parents[i], i == composite->rootIndex ? 0 : 1) << i;
  }
  EXPECT_GT(composites, 0);

  const std::vector<const char*> body = {"side", "run_", "runa", "jump", "jmpi", "fall",
                                         "ladd", "bloc", "wack", "jab_", "fire"};
  std::vector<const char*> arm = body;
  arm.push_back("e___");
  const std::map<std::string, std::vector<const char*>> animations = {
      {"legs", body}, {"tors", body}, {"larm", body}, {"rarm", arm},
      {"head", {"side", "undr", "helm", "hat_", "glas", "spac"}}, {"rhan", {"side"}}};
  // The swing pose puts arms, torso and legs on frames 0 to 7, the ladder
  // pose on 0 and 1; the legs' run cycle has its footfalls on 1 and 5.
  const std::map<std::string, int> frameCounts = {{"wack", 8}, {"jab_", 8}, {"ladd", 2}, {"run_", 8}};
  // Held and worn things hang on these; they draw nothing of their own.
  const std::set<std::string> anchors = {"itmr", "itml", "hat", "cape", "capm", "swoo", "lshl", "rshl"};
  for (const char* name : {"sprite/human/human", "sprite/human/human_female"}) {
    SCOPED_TRACE(name);
    const CompositeSprite* composite = gCore->resources->get<CompositeSprite>(GetResourceID(name));
    ASSERT_NE(composite, nullptr);
    std::set<std::string> names;
    for (const auto& part : composite->parts) {
      const std::string partName = part.name.str();
      names.insert(partName);
      if (anchors.count(partName)) {
        EXPECT_FALSE(part.hasPart) << partName;
        continue;
      }
      ASSERT_TRUE(animations.count(partName)) << partName;
      ASSERT_NE(part.spriteMap, nullptr) << partName;
      for (const char* mode : animations.at(partName)) {
        EXPECT_TRUE(part.spriteMap->modes.contains(FourCC(std::string(mode)))) << partName << " " << mode;
      }
      if (partName == "head" || partName == "rhan") continue;
      for (const auto& [mode, frames] : frameCounts) {
        EXPECT_EQ(part.spriteMap->getSprite(FourCC(mode)).frameCount, frames) << partName << " " << mode;
      }
    }
    EXPECT_EQ(names.size(), composite->parts.size());
    EXPECT_EQ(names.size(), animations.size() + anchors.size());
  }
}

// What the humanoid body plays on the things it holds and wears: ranged
// items fire from point 0 of their held pose ("e___"), plumes and pipe smoke
// hang on point 0 of the worn picture ("frnt"), a shield's "frnt" frame is its
// box, the worn pieces and decorations have the poses that are set on them
// (looping ones with a frame rate), and the named effect sprites exist.
TEST_F(PackageStartUp, HeldAndWornSpritesHaveThePosesAndPointsTheHumanoidBodyUses) {
  const SpriteLoader& sprites = *gCore->spriteLoader;
  // The mode of a sprite map, or null.
  auto find = [&](ResourceID map, const char* mode) -> const SpriteResource* {
    const SpriteMap* m = sprites.findSpriteMap(map);
    const FourCC f{std::string(mode)};
    return m != nullptr && m->modes.contains(f) ? &m->getSprite(f) : nullptr;
  };
  auto has = [&](ResourceID map, const char* mode, int pivots, bool rate) {
    const SpriteResource* s = find(map, mode);
    return s != nullptr && s->frameCount >= 1 && s->pivotCount >= pivots && (!rate || s->frameTime > 0.0f);
  };

  for (const ItemInfo* item : gCore->itemManager->getAllItemInfos()) {
    SCOPED_TRACE(item->resourceName);
    const ResourceID sprite = item->sprite;
    switch (item->type) {
      case ItemType::Ranged:
      case ItemType::Staff:
      case ItemType::Wand: EXPECT_TRUE(has(sprite, "e___", 1, false)); break;
      case ItemType::WearableShield: EXPECT_TRUE(has(sprite, "frnt", 0, false)); break;
      case ItemType::WearableHat: {
        const bool pipe = item->resourceName == "item/smorkin_pipe" || item->resourceName == "item/tangleweed_pipe";
        EXPECT_TRUE(has(sprite, "frnt", item->wearable.plume != ResourceID() || pipe ? 1 : 0, false));
        break;
      }
      case ItemType::WearableArmour: {
        const WearableInfo& w = item->wearable;
        for (const ResourceID piece : {w.spriteChest, w.spriteLeftarm, w.spriteRightarm, w.spriteRighthand,
                                       w.spriteCapeMedal, w.spriteLegs}) {
          if (piece != ResourceID()) {
            EXPECT_TRUE(has(piece, "side", 0, false)) << GetResourceName(piece);
          }
        }
        if (w.spriteShoulders != ResourceID()) {
          EXPECT_TRUE(has(w.spriteShoulders, "left", 0, false) && has(w.spriteShoulders, "righ", 0, false));
        }
        if (w.spriteCape != ResourceID()) {
          for (const char* mode : {"side", "run_", "jmpi", "fall", "jump", "lads"}) {
            EXPECT_TRUE(has(w.spriteCape, mode, 0, true)) << mode;
          }
        }
        for (const ResourceID deco : {w.spriteDecorationFront, w.spriteDecorationBack, w.spriteDecorationPouch}) {
          if (deco != ResourceID()) {
            EXPECT_TRUE(has(deco, "atch", 0, false)) << GetResourceName(deco);
          }
        }
        if (w.spriteDecorationBack != ResourceID()) {
          EXPECT_TRUE(has(w.spriteDecorationBack, "ladd", 0, true));
        }
        break;
      }
      default: break;
    }
  }
  EXPECT_TRUE(has(GetResourceID("sprite/item/flail"), "e___", 1, false));
  EXPECT_TRUE(has(GetResourceID("sprite/item/flail_head"), "wrld", 0, false));
  EXPECT_TRUE(has(GetResourceID("sprite/armour/helmet_space"), "add_", 0, false));
  EXPECT_TRUE(has(GetResourceID("sprite/particle/dust"), "dus2", 0, true));
  for (const char* plume : {"plume_red", "plume_red_short", "plume_tribal", "plume_frog", "plume_pink_short"}) {
    EXPECT_NE(sprites.findSpriteMap(GetResourceID(std::string("sprite/armour/attach/") + plume)), nullptr) << plume;
  }
  // The attachments a humanoid is made with: backs 1 to 3 also climb.
  const char* const attachments[] = {"back_pack_1", "back_pack_2", "back_plate", "chest_amulet_plain", "chest_plate",
                                     "chest_skull", "pouch_axe", "pouch_hammer", "pouch_bottle_1", "pouch_bottle_2",
                                     "pouch_drum", "pouch_pouch", "pouch_rope", "pouch_skull", "pouch_waterskin"};
  for (int i = 0; i < 15; ++i) {
    const ResourceID id = GetResourceID(std::string("sprite/armour/attach/") + attachments[i]);
    EXPECT_TRUE(has(id, "atch", 0, false)) << attachments[i];
    if (i < 3) {
      EXPECT_TRUE(has(id, "ladd", 0, true)) << attachments[i];
    }
  }
}

// What the story names: the talkers' gifts are item types, the four talkers
// are mob types, and the spaceship kind of moon machine is a moon machine
// with its repaired picture.
TEST_F(PackageStartUp, TheStorysGiftsTalkersAndSpaceshipAreInIt) {
  for (const char* gift :
       {"item/wire", "item/bone", "item/salt", "item/coal", "item/iron_ingot", "item/sharpstone", "item/coin",
        "item/sugar", "item/fruit_green", "item/fruit_yellow", "item/fruit_purple", "item/fruit_red", "item/weed",
        "item/smorkin_pipe", "item/silver_sword", "item/heavy_sword"}) {
    EXPECT_NE(FindItemInfo(GetResourceID(gift)), nullptr) << gift;
  }
  for (const char* mob : {"mob/solomon", "mob/solomon_bumpy", "mob/solomon_cone", "mob/solomon_spiky"}) {
    EXPECT_NE(MOB_INFO(GetResourceID(mob)), nullptr) << mob;
  }
  const WOInfo* ship = FindWOInfo(GetResourceID("wo/moon_machine_spaceship"));
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->type, WOType::MoonMachine);
  for (const char* picture : {"sprite/wo/moon_machine_spaceship", "sprite/wo/moon_machine_spaceship_repaired"}) {
    EXPECT_NE(gCore->spriteLoader->findSpriteMap(GetResourceID(picture)), nullptr) << picture;
  }
}

// The editor's special locked doors: both door objects, the sprites they are
// given, the lock and the four keys.
TEST_F(PackageStartUp, TheSpecialLockedDoorsObjectsSpritesAndKeysAreInIt) {
  for (const char* door : {"wo/door_internal", "wo/door_internal_cave"}) {
    const WOInfo* info = FindWOInfo(GetResourceID(door));
    ASSERT_NE(info, nullptr) << door;
    EXPECT_EQ(info->type, WOType::IDoor) << door;
  }
  for (const char* picture : {"sprite/wo/door_internal_wooden_bluestone", "sprite/wo/door_internal_golden_tomb",
                              "sprite/wo/door_internal_royal", "sprite/wo/door_internal_locked",
                              "sprite/wo/door_internal_portcullis", "sprite/wo/door_internal_veil"}) {
    EXPECT_NE(gCore->spriteLoader->findSpriteMap(GetResourceID(picture)), nullptr) << picture;
  }
  for (const char* key : {"item/key_iron", "item/key_gold", "item/key_silver", "item/key_bone"}) {
    EXPECT_NE(FindItemInfo(GetResourceID(key)), nullptr) << key;
  }
}

// What the in-game HUD shows: its status, slot, button and map-marker icons
// by "icon" and by their default animation, the debug pickaxe that mines
// every block that can be mined, and the player's own toolkit recipes, which
// its 3 x 2 grid shows all at once.
TEST_F(PackageStartUp, TheInGameHudsIconsDebugPickaxeAndToolkitRecipesAreInIt) {
  const SpriteLoader& sprites = *gCore->spriteLoader;
  for (const char* icon :
       {"helmet_slot", "armour_slot", "shield_slot", "potion_slot", "icon_take_all", "icon_quick_stack", "map_player",
        "map_door", "map_chest", "map_forge", "e_injured", "e_heal", "e_bleed", "e_ignited", "e_frozen", "e_poison",
        "e_cursed", "e_torch", "e_breathe_water", "e_resist_damage", "e_float", "e_blind", "e_confused",
        "e_treasure_sight", "e_radioactive", "e_protection", "e_frenzy", "e_immortal", "e_exposure", "e_moonlight",
        "e_fast", "e_slow", "e_jump_higher", "e_jump_lower", "e_acting", "e_unknown", "e_armour_1", "e_wounded",
        "e_death", "e_render_effect", "e_general", "d_hint", "d_potion", "d_hat", "d_armour", "d_off_hand", "d_lore",
        "d_error", "it_locked", "d_broken", "d_mining", "d_melee", "e_special", "e_smaller", "e_bigger", "e_fluid"}) {
    const SpriteMap* map = sprites.findSpriteMap(GetResourceID(std::string("sprite/gui/") + icon));
    ASSERT_NE(map, nullptr) << icon;
    EXPECT_GE(map->getSprite(FourCC(std::string("icon"))).frameCount, 1) << icon;
    EXPECT_GE(map->getSprite(map->defaultAnimation).frameCount, 1) << icon;
  }
  // The tooltips' mining and damage icons, at every level they are shown at.
  for (int type = 0; type < kNumMiningTypes; ++type) {
    for (int level = 1; level <= 3; ++level) {
      const std::string icon = MiningTypeIconSprite(static_cast<MiningType>(type), level);
      EXPECT_NE(sprites.findSpriteMap(GetResourceID(icon)), nullptr) << icon;
    }
  }
  for (int type = 0; type < kNumDamageTypes; ++type) {
    const std::string icon = DamageTypeIconSprite(static_cast<DamageType>(type));
    EXPECT_NE(sprites.findSpriteMap(GetResourceID(icon)), nullptr) << icon;
  }

  const ItemInfo* pickaxe = FindItemInfo(GetResourceID("item/god_pickaxe"));
  ASSERT_NE(pickaxe, nullptr);
  EXPECT_EQ(pickaxe->type, ItemType::Melee);
  EXPECT_FALSE(pickaxe->description.empty());
  int mined = 0;
  for (const char* name : ForegroundBlockNames()) {
    const BlockInfo& block = GetBlockInfo(FindForegroundBlockId(name), true);
    if (!block.canDestroy || block.damageType == MiningType::None) continue;
    EXPECT_GE(pickaxe->melee.miningLevel[static_cast<int>(block.damageType)], block.miningLevel) << name;
    ++mined;
  }
  EXPECT_GT(mined, 100);

  int toolkit = 0;
  for (const Recipe& recipe : gCore->itemManager->recipes()) toolkit += recipe.recipeList == RL_PLAYER_STANDARD;
  EXPECT_GE(toolkit, 1);
  EXPECT_LE(toolkit, 6);
}

}  // namespace
}  // namespace tq
