#include "generator/support/print_fixture.h"

#include <cstdio>
#include <span>

#include "tq/common/data/resourceid.h"
#include "tq/common/stringtools.h"
#include "tq/system/core/core.h"
#include "tq/world/blockdatabase.h"

namespace tq::test {

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// "(block/<key>, block)" entries of the index and one definition per name.
std::string AddBlocks(TestPackage& package, std::span<const char* const> names, std::uint16_t (*find)(const std::string&)) {
  std::string list;
  for (const char* listName : names) {
    const std::string name = listName;
    const std::string key = ToLower(name);
    std::string json = R"({"name": ")" + name + R"(", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0})";
    const std::string base = EndsWith(name, "_SLOPE") ? name.substr(0, name.size() - 6) : "";
    if (!base.empty() && find(base) != 0) {
      json += R"(, "geometry": "GEOMETRY_TYPE_SLOPED", "same_as": "block/)" + ToLower(base) + "\"";
    }
    if (name.rfind("LADDER", 0) == 0) json += R"(, "collision": "COLLISION_TYPE_LADDER")";
    if (name == "PLATFORM") json += R"(, "collision": "COLLISION_TYPE_PLATFORM")";
    if (name == "STONE") json += R"(, "collision": "COLLISION_TYPE_FULL")";
    package.add("block", "block/" + key, json + "}");
    list += (list.empty() ? "\"(block/" : ", \"(block/") + key + ", block)\"";
  }
  return list;
}

TestPackage PrintPackage() {
  TestPackage p;
  const std::string blocks = AddBlocks(p, ForegroundBlockNames(), &FindForegroundBlockId);
  const std::string walls = AddBlocks(p, WallBlockNames(), &FindWallBlockId);
  p.add("json", "blocks",
        R"~({"sprite_sheet": "(texture/blocks, png)", "block_list": [)~" + blocks + R"(], "wall_list": [)" + walls +
            "]}");
  p.add("wo", "wo/egg", R"({"name": "Egg"})");
  p.add("wo", "wo/test_plain", R"({"name": "Crate"})");
  p.add("wo", "wo/test_moonstone", R"({"name": "Moonstone", "type": "moonstone", "moonstone_type": "pale"})");
  p.add("wo", "wo/test_deco", R"({"name": "Banner", "att": "wall"})");
  p.add("wo", "wo/test_idoor", R"({"name": "Inner door", "type": "idoor"})");
  p.add("wo", "wo/test_door", R"({"name": "Door", "type": "door", "door_size": 3})");
  p.add("wo", "wo/test_chest", R"({"name": "Chest", "type": "chest"})");
  p.add("wo", "wo/torch_wall", R"({"name": "Wall torch", "att": "wall"})");
  p.add("json", "plants-yaml", R"({"data": [
      {"species": "mesa_lunarbuds", "desc": "lunarbud"},
      {"species": "palus_bluecap", "desc": "bluecap"},
      {"species": "palus_fern", "desc": "fern"}]})");
  p.withCoreFiles();
  return p;
}

}  // namespace

void PrintWorldTest::SetUp() {
  CoreSystem& core = startWithPackage(PrintPackage());
  core.loadResources();
  ASSERT_TRUE(core.resourcesLoaded.load());
}

std::uint16_t PrintWorldTest::Fg(const char* name) { return FindForegroundBlockId(name); }
std::uint16_t PrintWorldTest::Wall(const char* name) { return FindWallBlockId(name); }

WorldObjectInfo PrintWorldTest::Object(const std::string& type, int x, int y) {
  WorldObjectInfo object;
  object.kind = WorldObjectType::WorldObject;
  object.type = GetResourceID(type);
  object.x = x;
  object.y = y;
  return object;
}

WorldObjectInfo PrintWorldTest::Plant(int plant, int x, int y) {
  WorldObjectInfo object;
  object.kind = WorldObjectType::Plant;
  object.plant = ResourceID(static_cast<unsigned>(plant));
  object.x = x;
  object.y = y;
  return object;
}

std::string ShowGlyph(Glyph glyph) {
  char text[16];
  std::snprintf(text, sizeof text, "%c@%02x", GlyphCharacter(glyph), GlyphColour(glyph));
  return text;
}

}  // namespace tq::test
