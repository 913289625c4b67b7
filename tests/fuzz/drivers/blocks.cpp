// Block definitions and the block index (BlockManager): one definition of
// the built package or of the fixtures below damaged at a time, resolved
// with the blocks it refers to over the package's block sheet; or a small index damaged, resolved with
// its blocks. Resolution stops through its documented FATAL paths; a table
// that resolves numbers its blocks in list order.

#include <json/json.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <typeinfo>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/data/resourceref.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/world/blockmanager.h"

namespace tq::fuzz {

namespace {

constexpr int kIndexTag = -1;

std::string Ref(const std::string& name) { return "(" + name + ", block)"; }

// The package's blocks use few sprite kinds; these fixtures carry every kind
// with the fields the package leaves out (paddings, free tiles, decorators).
constexpr const char* kCommon = R"("collision": "COLLISION_TYPE_FULL", "damage_type": "DIG", "flammable": false,
  "health": 4.0, "is_cover": false, "lighting_type": "LIGHTING_TYPE_OPAQUE", "mining_level": 1,
  "natural_foundation": "NONE", "particle_type": "STONE", "sfx_material": "STONE", "soil_type": "NONE",
  "structural_foundation": "NORMAL")";

struct Fixture {
  const char* key;
  const char* sprite;
};

constexpr Fixture kFixtures[] = {
    {"simple", R"("type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 16, "y": 32}, "free_tile": {"dx": 8, "dy": 0},
      "has_decorators": true, "decoration_mode": "DECORATE_RANDOMLY", "decoration_probability": 0.5,
      "decorators": [{"x": 40, "y": 48}, {"dx": 8, "dy": 0}],
      "has_edge_decorators": true, "edge_decorators": {"tile_base_pos": {"x": 64, "y": 64},
        "tile_n": {"dx": 0, "dy": -8, "padding": 2}, "tile_e": {"x": 80, "y": 64}, "tile_sw": {"dx": 8, "dy": 8}},
      "colour_shift": {"hue": 0.1, "saturation": 0.9, "mix": 0.5})"},
    {"oriented", R"("type": "BLOCK_TYPE_SIMPLE_ORIENTED", "tile_00": {"x": 0, "y": 0, "padding": 1},
      "tile_01": {"x": 8, "y": 0}, "tile_10": {"x": 16, "y": 0, "padding": 2}, "tile_11": {"x": 24, "y": 0})"},
    {"varying", R"("type": "BLOCK_TYPE_SIMPLE_VARYING", "tiles": [{"x": 32, "y": 64, "padding": 2},
      {"dx": 12, "dy": 0, "padding": 2}, {"dx": 12, "dy": 4}], "free_tile": {"x": 100, "y": 100})"},
    {"tiled", R"("type": "BLOCK_TYPE_TILED", "tiles_wide": 3, "tiles_high": 2,
      "tile": {"x": 128, "y": 128, "padding": 3})"},
    {"tiled_list", R"("type": "BLOCK_TYPE_TILED", "tiles_wide": 2, "tiles_high": 2,
      "tiles": [{"x": 0, "y": 200, "padding": 1}, {"x": 10, "y": 200}, {"x": 0, "y": 210}, {"x": 10, "y": 210, "padding": 4}])"},
    {"tiled_edges", R"("type": "BLOCK_TYPE_TILED_WITH_EDGES", "tiles_wide": 2, "tiles_high": 2,
      "use_manual_edges": true, "tile": {"x": 256, "y": 0}, "tile_n": {"dx": 16, "dy": 0},
      "tile_e": {"x": 300, "y": 8}, "tile_nesw": {"dx": 0, "dy": 24})"},
    {"edged", R"("type": "BLOCK_TYPE_EDGED", "edge_group": 2, "fill_colour": "#806040",
      "fill_pattern": "FILL_PATTERN_STONE", "fill_pattern_colour": "#40302080",
      "edges": {"north": [{"x": 0, "y": 300, "padding": 2}, {"x": 12, "y": 300}], "east": [{"x": 24, "y": 300, "padding": 1}],
                "south_west": [{"x": 36, "y": 300}]})"},
    {"snake", R"("type": "BLOCK_TYPE_SNAKE", "tiles_wide": 2, "tiles_high": 1, "fill_colour": "#102030",
      "layers": {"north": [{"x": 0, "y": 400, "padding": 2}], "west": [{"x": 12, "y": 400}]},
      "internal_corners": {"north_west": [{"x": 24, "y": 400}], "south_east": [{"x": 36, "y": 400, "padding": 1}]},
      "internal_decorations": {"x": 48, "y": 400, "padding": 1})"},
    {"tree", R"("type": "BLOCK_TYPE_TREE", "tiles_wide": 3, "tiles_high": 4, "tile": {"x": 512, "y": 512},
      "tile_e": {"x": 540, "y": 512}, "tile_w": {"x": 500, "y": 512}, "free_tile": {"dx": -8, "dy": 8})"},
    {"branch", R"("type": "BLOCK_TYPE_BRANCH", "tile_00": [{"x": 600, "y": 0}, {"x": 608, "y": 0, "padding": 1}],
      "tile_01": [{"x": 616, "y": 0}, {"x": 624, "y": 0}], "tile_10": [{"x": 632, "y": 0}, {"x": 640, "y": 0}],
      "tile_11": [{"x": 648, "y": 0, "padding": 2}, {"x": 656, "y": 0}])"},
};

std::string FixtureDefinition(const Fixture& f) {
  return std::string(R"({"name": "Fuzz )") + f.key + R"(", )" + kCommon + ", " + f.sprite + "}";
}

std::string NameOfRef(const std::string& ref) {
  // "(block/x, block)" -> "block/x"
  if (ref.size() < 2 || ref.front() != '(') return ref;
  return ref.substr(1, ref.find(',') - 1);
}

class BlocksDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    const Json::Value index = Parse(ReadFile(PackageFolder() + "blocks.json"));
    mSheetRef = index["sprite_sheet"].asString();
    for (bool walls : {false, true}) {
      for (const Json::Value& ref : index[walls ? "wall_list" : "block_list"]) {
        const std::string name = NameOfRef(ref.asString());
        mOrder.push_back(name);
        if (walls) mWalls.insert(name);
        mDefinitions[name] = ReadFile(PackageFolder() + name + ".block");
      }
    }
    for (const Fixture& fixture : kFixtures) {
      const std::string name = std::string("block/fuzz_") + fixture.key;
      mOrder.push_back(name);
      mDefinitions[name] = FixtureDefinition(fixture);
    }
    std::vector<Seed> seeds;
    for (std::size_t i = 0; i < mOrder.size(); ++i) {
      // The fixtures reach most of the sprite reader: a quarter of the inputs.
      const int copies = mDefinitions[mOrder[i]].find("\"Fuzz ") != std::string::npos ? 12 : 1;
      for (int k = 0; k < copies; ++k) seeds.push_back({mOrder[i] + ".block", mDefinitions[mOrder[i]], 0, static_cast<int>(i)});
    }
    // A small index: every 20th block with what it refers to.
    std::set<std::string> some;
    for (std::size_t i = 0; i < mOrder.size(); i += 20) closure(mOrder[i], some);
    seeds.push_back({"blocks.json (every 20th block)", indexText(some), 0, kIndexTag});
    return seeds;
  }

  void setUp() override {
    mSheet = std::make_unique<ImageResource>();
    mSheet->image = std::make_unique<sf::Image>();
    std::string name, type;
    SplitResourceRef(mSheetRef, name, type);
    mSheetName = name;
    if (!mSheet->image->loadFromFile(PackageFolder() + name + "." + type)) {
      throw std::runtime_error("the block sheet " + name + " did not load");
    }
  }

  std::string run(const Input& input) override {
    std::set<std::string> blocks;
    std::string indexJson;
    std::string damaged;  // the block whose definition is the input
    if (input.seed->tag == kIndexTag) {
      indexJson = input.bytes;
      for (const std::string& name : listed(input.seed->bytes)) closure(name, blocks);
    } else {
      damaged = mOrder[static_cast<std::size_t>(input.seed->tag)];
      closure(damaged, blocks);
      indexJson = indexText(blocks);
    }

    BlockManager manager;
    ResourceTable table;
    manager.setResourceTable(&table);
    LoadedResource sheet;
    sheet.id = GetResourceID(mSheetName);
    sheet.classType = &typeid(ImageResource);
    sheet.object = mSheet.get();
    table.insert(sheet);
    for (const std::string& name : blocks) {
      auto definition = std::make_unique<Dictionary>();
      JsonTools::LoadString(definition.get(), name == damaged ? input.bytes : mDefinitions[name]);
      BlockInfo* info = manager.queueBlock(name + ".block", name, std::move(definition));
      LoadedResource record;
      record.id = GetResourceID(name);
      record.typeId = static_cast<int>(GetResourceTypeID("block"));
      record.classType = &typeid(BlockInfo);
      record.object = info;
      record.name = name;
      table.insert(record);
    }
    Dictionary index;
    JsonTools::LoadString(&index, indexJson);
    try {
      manager.loadIndex(index);
      manager.resolveInheritance();
    } catch (const std::runtime_error&) {
      // Resolution stops by throwing after its FATAL message, also once
      // FATAL no longer throws by itself.
      if (FatalsLogged() == 0) throw;
      if (input.bytes == input.seed->bytes) return "undamaged blocks did not resolve";
      return {};
    }
    if (!manager.loaded()) return input.bytes == input.seed->bytes ? "undamaged blocks did not resolve" : "";
    for (bool walls : {false, true}) {
      const std::uint16_t count = walls ? manager.wallCount() : manager.blockCount();
      if (count != (walls ? manager.index().wallRefs.size() : manager.index().blockRefs.size())) {
        return "the table's size is not the index's";
      }
      for (std::uint16_t id = 1; id < count; ++id) {
        const BlockInfo& info = walls ? manager.getWallInfo(id) : manager.getBlockInfo(id);
        if (info.id != id || info.isWall != walls) return "block " + info.specName + " has another id or layer";
      }
    }
    return {};
  }

 private:
  static Json::Value Parse(const std::string& text) {
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    return root;
  }

  // The block and the blocks its undamaged definition refers to, recursively.
  void closure(const std::string& name, std::set<std::string>& out) {
    if (mDefinitions.count(name) == 0 || !out.insert(name).second) return;
    const Json::Value definition = Parse(mDefinitions[name]);
    for (const char* key : {"same_as", "spawn_fg_block", "spawn_bg_block"}) {
      if (definition.isObject() && definition[key].isString()) closure(definition[key].asString(), out);
    }
  }

  std::vector<std::string> listed(const std::string& indexText) {
    std::vector<std::string> names;
    const Json::Value index = Parse(indexText);
    for (const char* list : {"block_list", "wall_list"}) {
      for (const Json::Value& ref : index[list]) names.push_back(NameOfRef(ref.asString()));
    }
    return names;
  }

  // An index of the blocks in package order, foreground and walls apart.
  std::string indexText(const std::set<std::string>& blocks) {
    Json::Value index(Json::objectValue);
    index["version"] = 1;
    index["sprite_sheet"] = mSheetRef;
    index["block_list"] = Json::Value(Json::arrayValue);
    index["wall_list"] = Json::Value(Json::arrayValue);
    for (const std::string& name : mOrder) {
      if (blocks.count(name) != 0) index[mWalls.count(name) ? "wall_list" : "block_list"].append(Ref(name));
    }
    return Json::writeString(Json::StreamWriterBuilder(), index);
  }

  std::string mSheetRef;
  std::string mSheetName;
  std::vector<std::string> mOrder;  // package blocks in list order, then the fixtures
  std::set<std::string> mWalls;
  std::map<std::string, std::string> mDefinitions;
  std::unique_ptr<ImageResource> mSheet;
};

}  // namespace

std::unique_ptr<Driver> MakeBlocksDriver() { return std::make_unique<BlocksDriver>(); }

}  // namespace tq::fuzz
