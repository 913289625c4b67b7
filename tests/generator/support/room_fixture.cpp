#include "generator/support/room_fixture.h"

#include <utility>

#include "generator/support/template_builder.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/world/blockdatabase.h"

namespace tq::test {

namespace {

constexpr const char* kSprite = "sprite/wo/room_test";

// World objects by attachment.
const char* const kStanding[] = {
    "wo/table_1",      "wo/table_2",         "wo/chair_left",      "wo/chair_right",     "wo/chair_plush_left",
    "wo/chair_plush_right", "wo/cathedral_table", "wo/cathedral_chair", "wo/crates",    "wo/misc_jar",
    "wo/misc_jars",    "wo/jar_skeleton",    "wo/jar_plant",       "wo/sack",            "wo/sack_big",
    "wo/bed",          "wo/bones",           "wo/books",           "wo/stool",           "wo/cathedral_candlestick",
    "wo/wax_candle_lit", "wo/wax_candle",    "wo/frozen_junk",     "wo/lamp_stone",      "wo/anvil",
    "wo/candlestick_royal", "wo/golden_jar", "wo/spike_bone",      "wo/brazier"};
const char* const kOnWall[] = {
    "wo/painting",           "wo/window_small_cathedral", "wo/window_medium_cathedral", "wo/window_small_bluestone",
    "wo/window_medium_bluestone", "wo/tapestry_red",      "wo/tapestry_green",          "wo/tapestry_blue",
    "wo/graystone_support_left", "wo/graystone_support_right", "wo/portcullis_small",   "wo/portcullis_round",
    "wo/portcullis_round_fire", "wo/portcullis_round_torch", "wo/wall_figure",           "wo/shackles_empty",
    "wo/shackles_skeleton",  "wo/wall_decoration",        "wo/bones_pile_bg"};
const char* const kOnSide[] = {"wo/wooden_support_small", "wo/mounted_gargoyle"};
const char* const kHanging[] = {"wo/hanging_cloth_4", "wo/hanging_herbs", "wo/hanging_garlic", "wo/hanging_pouch"};
const char* const kSprites[] = {kSprite,
                                "sprite/wo/wooden_support_top",
                                "sprite/wo/cathedral_chair_1_right",
                                "sprite/wo/cathedral_chair_2_right",
                                "sprite/wo/cathedral_chair_1_left",
                                "sprite/wo/cathedral_chair_2_left",
                                "sprite/wo/bluestone_wall_figure_1",
                                "sprite/wo/bluestone_wall_figure_2",
                                "sprite/wo/bluestone_wall_figure_3",
                                "sprite/wo/bluestone_wall_figure_4",
                                "sprite/wo/golden_arch_tall",
                                "sprite/wo/golden_arch_short"};

}  // namespace

void RoomTest::addContent(TestPackage& p) {
  const auto add = [&](const char* name, const char* att) {
    p.add("wo", name, std::string(R"({"name": "Room thing", "att": ")") + att + R"(", "sprite": ")" + kSprite + "\"}");
  };
  for (const char* name : kStanding) add(name, "normal");
  for (const char* name : kOnWall) add(name, "wall");
  for (const char* name : kOnSide) add(name, "side");
  for (const char* name : kHanging) add(name, "hanging");
  SpriteDbFile sprites;
  for (const char* name : kSprites) sprites.maps.push_back(StandingSprite(name, 16, 16));
  std::string bytes;
  ASSERT_TRUE(WriteSpriteDatabase(sprites, bytes));
  p.file("all_sprites.bin", bytes);
}

void RoomTest::SetUp() {
  ToolkitTest::SetUp();
  region = MakeRegion(RegionType::Test, 5);
  front = std::make_unique<WorldGenerator>(region);
  generator = std::make_unique<ScriptedGenerator>(front.get(), &random, nullptr);
  reset();
}

void RoomTest::reset(std::uint32_t seed) {
  random = Random(seed);
  generator->mBlocks.resize(kGridWidth, kGridHeight, BlockData());
  for (int layer = 0; layer < WorldGeneratorImpl::kObjectLayers; ++layer) {
    generator->mObjectGrids[layer].resize(kGridWidth, kGridHeight, -1);
    generator->mObjects[layer].clear();
  }
  room.reset();
  output.clear();
}

sf::IntRect RoomTest::shell(int left, int top, int width, int height, int material) {
  const std::uint16_t block = Fg(material == 1 ? "REDSTONE" : "GRAYSTONE");
  const std::uint16_t back = Wall(material == 1 ? "REDSTONE_WALL" : "BLUESTONE_WALL");
  const std::uint16_t stone = Fg("STONE");
  const int right = left + width - 1;
  const int bottom = top - height + 1;
  for (int x = left; x <= right; ++x) {
    for (int y = 0; y <= top; ++y) {
      BlockData& cell = grid().at(x, y);
      if (y < bottom) {
        cell.foreground = Block(stone);
        continue;
      }
      cell.background = Block(back);
      const bool shellCell = x == left || x == right || y == bottom || y == top;
      cell.foreground = shellCell ? Block(block) : Block();
    }
  }
  rect = sf::IntRect(left, top, width, height);
  return rect;
}

void RoomTest::paint(int left, int top, const std::vector<std::string>& rows,
                     const std::map<char, const char*>& legend) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const int x = left + static_cast<int>(c);
      const int y = top - static_cast<int>(r);
      if (rows[r][c] == ' ') {
        grid().at(x, y).foreground = Block();
        continue;
      }
      const auto entry = legend.find(rows[r][c]);
      if (entry != legend.end()) grid().at(x, y).foreground = Block(Fg(entry->second));
    }
  }
}

FurnishRequest RoomTest::request(int kind, int material, int furnished, bool floorFeatures, int plainWalls) {
  FurnishRequest r;
  r.random = &random;
  r.blocks = &generator->mBlocks;
  r.rect = &rect;
  r.kind = kind;
  r.furnished = furnished;
  r.plainWalls = plainWalls;
  r.floorFeatures = floorFeatures;
  r.material = material;
  return r;
}

RoomContext& RoomTest::context(int material, int kind, int furnished) {
  lastRequest = request(kind, material, furnished);
  output.clear();
  room = std::make_unique<RoomContext>(lastRequest, *generator, output);
  return *room;
}

void RoomTest::registerTemplate(const Template& t) {
  templates.push_back(std::make_unique<Template>(t));
  Template& kept = *templates.back();
  LoadedResource record;
  record.id = kept.resourceId;
  record.classType = &typeid(Template);
  record.object = &kept;
  record.name = kept.name.c_str();
  ASSERT_TRUE(gCore->resources->insert(record));
}

void RoomTest::registerRoomTemplates() {
  const auto make = [&](const char* name, const char* block, const std::string& row) {
    TemplatePicture picture;
    picture.name = name;
    picture.foreground = {row};
    picture.blocks = {{'b', block}};
    picture.anchorX = static_cast<int>(row.size()) / 2;
    picture.baseW = static_cast<int>(row.size());
    Template t = BuildTemplate(picture);
    t.objects.push_back(TemplateObject("wo/books", picture.anchorX, 0));
    registerTemplate(t);
  };
  for (const char* name : {"template/cathedral/altar_1", "template/cathedral/altar_2", "template/cathedral/altar_3"}) {
    make(name, "ALTAR", "bbb");
  }
  for (const char* name : {"template/tomb/grave_left_1", "template/tomb/grave_left_2", "template/tomb/grave_right_1",
                           "template/tomb/grave_right_2", "template/tomb/grave_1", "template/tomb/grave_2",
                           "template/tomb/grave_3", "template/tomb/grave_4"}) {
    make(name, "BONE", "b");
  }
}

std::vector<WorldObjectInfo> OfType(const std::vector<WorldObjectInfo>& objects, const char* name) {
  std::vector<WorldObjectInfo> found;
  const ResourceID id = GetResourceID(name);
  for (const WorldObjectInfo& object : objects) {
    if (object.type == id) found.push_back(object);
  }
  return found;
}

}  // namespace tq::test
