// Templates (TemplateManager::loadTemplate and resolveIds), both formats. A
// template that loads has w x h cells in each layer it keeps, a name entry
// for every cell value, cells whose cached packed state is their fields',
// and resolves without fault.

#include <json/json.h>

#include <sstream>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/archive.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockdatabase.h"

namespace tq::fuzz {

namespace {

void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::string Write(const Json::Value& root) { return Json::writeString(Json::StreamWriterBuilder(), root); }

// Format 1 as the region editor writes it: cells, block names, fluids,
// objects and named elements.
std::string FormatOne(int blockDbVersion, const char* blockFormat) {
  const int w = 7, h = 5;
  std::string cells, fluids;
  for (int i = 0; i < w * h; ++i) {
    const std::uint16_t fg = static_cast<std::uint16_t>(i % 4 == 0 ? 0 : 1 + i % 3);
    Put16(cells, fg);
    Put32(cells, fg != 0 ? (static_cast<std::uint32_t>(i % 16) << 24) | (1u << 31) : 0u);
    Put16(cells, static_cast<std::uint16_t>(i % 2));
    Put32(cells, 0);
    fluids.push_back(static_cast<char>(i % 5 == 0));
    fluids.push_back(static_cast<char>(i % 3));
  }
  Json::Value t(Json::objectValue);
  t["version"] = 1;
  t["name"] = "fuzz hut";
  t["block_db_version"] = blockDbVersion;
  t["w"] = w;
  t["h"] = h;
  t["ax"] = 3;
  t["ay"] = 0;
  t["base_x"] = 2;
  t["base_w"] = 3;
  t["hard_bounds"]["x"] = 1;
  t["hard_bounds"]["y"] = 0;
  t["hard_bounds"]["w"] = 5;
  t["hard_bounds"]["h"] = 4;
  t["block_format"] = blockFormat;
  t["manually_checked"] = true;
  t["block_data"] = Base64Encode(cells);
  for (int id = 1; id <= 3; ++id) t["fg_db"][std::to_string(id)] = ForegroundBlockNames()[static_cast<std::size_t>(id * 7)];
  t["bg_db"]["1"] = WallBlockNames()[3];
  t["fluid_format"] = "base64";
  t["fluid_data"] = Base64Encode(fluids);
  Json::Value chest(Json::objectValue);
  chest["type"] = "wo";
  chest["res"] = "wo/chest_iron";
  chest["x"] = 2;
  chest["y"] = 1;
  chest["ax"] = 3;
  chest["ay"] = 1;
  chest["sprite"] = "sprite/wo/chest_iron";
  Json::Value plant(Json::objectValue);
  plant["type"] = "plant";
  plant["x"] = 5;
  plant["y"] = 0;
  plant["sprite"] = "sprite/wo/plant_palus_grass_1";
  t["objects"].append(chest);
  t["objects"].append(plant);
  Json::Value door(Json::objectValue);
  door["name"] = "door";
  door["note"] = "left";
  door["x"] = 0.5;
  door["y"] = 1.0;
  t["elements"].append(door);
  return Write(t);
}

// The older format 0: layers as number lists, markers and their map.
std::string FormatZero() {
  const int w = 6, h = 4;
  Json::Value t(Json::objectValue);
  t["name"] = "old cave";
  t["w"] = w;
  t["h"] = h;
  t["ax"] = 2;
  t["ay"] = 3;
  t["hard_w"] = 2;
  for (int i = 0; i < w * h; ++i) {
    t["layer_fg"].append(i % 3);
    t["layer_bg"].append(i % 2 == 0 ? 0 : 4);
  }
  t["block_map"]["1"]["id"] = ForegroundBlockNames()[2];
  t["block_map"]["1"]["variant"] = 3;
  t["block_map"]["1"]["hflip"] = true;
  t["block_map"]["2"]["force_fg_air"] = true;
  t["block_map"]["4"]["id"] = WallBlockNames()[1];
  Json::Value marker(Json::objectValue);
  marker["value"] = 9;
  marker["x"] = 1;
  marker["y"] = 2;
  t["wo_list"].append(marker);
  t["wo_map"]["9"]["type"] = "torch";
  Json::Value water(Json::objectValue);
  water["type"] = "lava";
  water["x"] = 3;
  water["y"] = 1;
  t["water_list"].append(water);
  return Write(t);
}

std::uint32_t FieldsPacked(const TemplateBlock& block) {
  TemplateBlock fresh = block;
  fresh.packedValid = false;
  return fresh.getPackedState();
}

std::string CheckLayer(const std::vector<TemplateBlock>& layer, std::size_t names, const char* label) {
  for (std::size_t i = 0; i < layer.size(); ++i) {
    const TemplateBlock& cell = layer[i];
    if (cell.type >= names) return std::string(label) + " cell " + std::to_string(i) + " has no name entry";
    if (cell.packedValid && FieldsPacked(cell) != cell.packedCache) {
      std::ostringstream message;
      message << label << " cell " << i << " caches packed state 0x" << std::hex << cell.packedCache
              << " but its fields pack to 0x" << FieldsPacked(cell);
      return message.str();
    }
  }
  return {};
}

class TemplatesDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  int unitInputs() const override { return 120; }

  std::vector<Seed> seeds() override {
    return {{"format 1 (current block database)", FormatOne(kTemplateBlockDbVersion, "base64_v2"), 0, 1},
            {"format 1 (older block database)", FormatOne(1502675188, "base64"), 0, 1},
            {"format 1 (first cell layout)", FormatOne(1400000000, "base64"), 0, 1},
            {"format 0", FormatZero(), 0, 0}};
  }

  void setUp() override {
    TemplateBlockLookup lookup;
    lookup.blockTableId = [](const std::string& name, bool wall) {
      return wall ? FindWallBlockId(name) : FindForegroundBlockId(name);
    };
    lookup.builtinListId = lookup.blockTableId;
    mManager.setBlockLookup(lookup);
  }

  std::string run(const Input& input) override {
    const std::string path = ScratchFolder() + "/fuzz.template";
    WriteFile(path, input.bytes);
    TemplateHolder t = mManager.loadTemplate(path, true);
    if (!t) {
      if (input.bytes == input.seed->bytes) return "an undamaged template did not load";
      return {};
    }
    if (t->w < 0 || t->h < 0) return "negative size";
    const std::size_t cells = static_cast<std::size_t>(t->w) * static_cast<std::size_t>(t->h);
    if (t->foreground.size() != cells) return "the foreground is not w x h";
    if (t->background.size() != cells && !(t->version == 1 && t->background.empty())) {
      return "the background is neither w x h nor left out";
    }
    if (t->nameCount < 1 || t->foregroundNames.size() != static_cast<std::size_t>(t->nameCount) ||
        t->backgroundNames.size() != static_cast<std::size_t>(t->nameCount)) {
      return "the name tables do not have nameCount entries";
    }
    if (std::string verdict = CheckLayer(t->foreground, t->foregroundNames.size(), "foreground"); !verdict.empty()) {
      return verdict;
    }
    if (std::string verdict = CheckLayer(t->background, t->backgroundNames.size(), "background"); !verdict.empty()) {
      return verdict;
    }
    mManager.resolveIds(*t);
    return {};
  }

 private:
  TemplateManager mManager;
};

}  // namespace

std::unique_ptr<Driver> MakeTemplatesDriver() { return std::make_unique<TemplatesDriver>(); }

}  // namespace tq::fuzz
