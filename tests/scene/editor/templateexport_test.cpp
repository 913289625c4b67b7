// The editor's template export: the keys and cells of the files, the base
// run, hard bounds, anchors and elements, objects and fluid sources, the
// naming rules, the export folder, failed writes, and the templates read
// back from the files.

#include <gtest/gtest.h>

#include <json/json.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "scene/support/editor_elements.h"
#include "physics/support/physics_world.h"
#include "renderer/support/fatal.h"
#include "scene/support/fake_game.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "support/test_resources.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/worldobject.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

namespace fs = std::filesystem;

std::uint16_t U16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}
std::uint32_t U32(const std::string& bytes, std::size_t at) {
  return U16(bytes, at) | static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16;
}

class TemplateExportTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone", R"("collision": "COLLISION_TYPE_FULL")");
    blocks.simple("plank", R"("collision": "COLLISION_TYPE_PLATFORM")");
    blocks.simple("wstone");
    blocks.fg("stone").fg("plank").wall("wstone");
    installWorld();
    stone = blocks.id("stone");
    plank = blocks.id("plank");
    wall = blocks.wallId("wstone");
    game.savePath = (folder.path() / "saves" / "slot.sav").string();
    scene = std::make_unique<RegionScene>(&game);
  }
  void TearDown() override {
    scene.reset();
    PhysicsWorldTest::TearDown();
  }

  EditorElement& add(int kind, const std::string& name, double x, double y, double w = 0.0, double h = 0.0) {
    scene->mEditorElements.push_back(MakeEditorElement(kind, name, x, y, w, h));
    return scene->mEditorElements.back();
  }
  fs::path exportFolder() const { return folder.path() / "saves" / "export" / "slot"; }
  Json::Value read(const std::string& name) const {
    Json::Value root;
    std::string errors;
    const std::string text = ReadFileBytes(exportFolder() / (name + ".template"));
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << name << ": " << errors;
    return root;
  }
  void setFluidSource(int x, int y, std::uint8_t kind) {
    FluidCell* cell = gCore->fluidManager->getChunk(0, 0).findCell(static_cast<unsigned>(x - 256), y - 256);
    ASSERT_NE(cell, nullptr);
    cell->set(kind, 7, true);
  }

  FakeGame game;
  std::unique_ptr<RegionScene> scene;
  std::uint16_t stone = 0;
  std::uint16_t plank = 0;
  std::uint16_t wall = 0;
};

// --- Keys and cells ----------------------------------------------------------

TEST_F(TemplateExportTest, CellsOfBothLayersTopRowFirstWithTheirPackedStates) {
  // Columns 300..302, rows 319..320.
  add(EEK_OBJECT, "hut", 300.0, 320.0, 2.0, 1.0).mNote = "a small hut";
  Block flipped(stone);
  flipped.variant = 3;
  flipped.aux4 = 5;
  flipped.flipH = true;
  flipped.locked = true;
  world->setBlock(300, 319, flipped);
  setCell(302, 320, plank);
  world->setBackgroundBlock(301, 319, Block(wall));

  ASSERT_TRUE(scene->exportTemplate());
  const Json::Value t = read("hut");
  EXPECT_EQ(t["version"].asInt(), 1);
  EXPECT_EQ(t["block_db_version"].asInt(), 1576203638);
  EXPECT_EQ(t["name"].asString(), "hut");
  EXPECT_EQ(t["note"].asString(), "a small hut");
  EXPECT_EQ(t["w"].asInt(), 3);
  EXPECT_EQ(t["h"].asInt(), 2);
  EXPECT_EQ(t["ax"].asInt(), 1);  // trunc(300 + 1) - 300
  EXPECT_EQ(t["ay"].asInt(), 0);
  EXPECT_FALSE(t.isMember("exclude_bg"));
  EXPECT_FALSE(t.isMember("hard_bounds"));
  EXPECT_FALSE(t.isMember("elements"));
  EXPECT_FALSE(t.isMember("objects"));
  EXPECT_FALSE(t.isMember("fluid_format"));
  EXPECT_EQ(t["block_format"].asString(), "base64_v2");

  const std::string bytes = Base64Decode(t["block_data"].asString());
  ASSERT_EQ(bytes.size(), 6u * 12u);
  const auto cell = [&](int column, int rowFromTop) {
    return static_cast<std::size_t>((rowFromTop * 3 + column) * 12);
  };
  EXPECT_EQ(U16(bytes, cell(2, 0)), plank);
  EXPECT_EQ(U16(bytes, cell(0, 1)), stone);
  // flipH bit 31, locked 29, variant in 24-27, aux4 in 8-11.
  EXPECT_EQ(U32(bytes, cell(0, 1) + 2), 0x80000000u | 0x20000000u | (3u << 24) | (5u << 8));
  EXPECT_EQ(U16(bytes, cell(1, 1) + 6), wall);
  EXPECT_EQ(U16(bytes, cell(1, 0)), 0);

  EXPECT_EQ(t["fg_db"].size(), 2u);
  EXPECT_EQ(t["fg_db"][std::to_string(stone)].asString(), ForegroundBlockNames()[stone - 1]);
  EXPECT_EQ(t["fg_db"][std::to_string(plank)].asString(), ForegroundBlockNames()[plank - 1]);
  EXPECT_EQ(t["bg_db"].size(), 1u);
  EXPECT_EQ(t["bg_db"][std::to_string(wall)].asString(), WallBlockNames()[wall - 1]);
}

TEST_F(TemplateExportTest, WithoutTheBackgroundCellsAreSixBytesAndWallsStillCount) {
  add(EEK_OBJECT, "open", 300.0, 320.0, 1.0, 1.0).mExportBackground = false;
  setCell(300, 320, stone, wall);
  add(EEK_OBJECT, "walls", 310.0, 320.0, 1.0, 0.0).mExportBackground = false;
  world->setBackgroundBlock(311, 320, Block(wall));
  add(EEK_OBJECT, "air", 320.0, 320.0, 1.0, 1.0);

  ASSERT_TRUE(scene->exportTemplate());
  const Json::Value open = read("open");
  EXPECT_TRUE(open["exclude_bg"].asBool());
  EXPECT_EQ(Base64Decode(open["block_data"].asString()).size(), 4u * 6u);
  EXPECT_TRUE(open.isMember("fg_db"));
  EXPECT_FALSE(open.isMember("bg_db"));

  // Walls alone give block data, but no name table.
  const Json::Value walls = read("walls");
  EXPECT_EQ(walls["block_format"].asString(), "base64_v2");
  EXPECT_EQ(Base64Decode(walls["block_data"].asString()), std::string(2 * 6, '\0'));
  EXPECT_FALSE(walls.isMember("fg_db"));
  EXPECT_FALSE(walls.isMember("bg_db"));

  const Json::Value air = read("air");
  for (const char* key : {"block_format", "block_data", "fg_db", "bg_db", "fluid_format", "fluid_data"}) {
    EXPECT_FALSE(air.isMember(key)) << key;
  }
  for (const char* key : {"w", "h", "ax", "ay", "base_x", "base_w"}) EXPECT_TRUE(air.isMember(key)) << key;
}

// --- Base run, hard bounds, anchors -------------------------------------------

TEST_F(TemplateExportTest, BaseRunThroughTheAnchorRow) {
  struct Case {
    const char* what;
    int solidFrom, solidTo;  // solid columns of row 317 (none when from > to)
    bool planks;             // platforms all along the row first
    double anchorX;
    int baseX, baseW;
  };
  // The area: columns 300..314 (x = 300, w = 14), rows 317..320.
  const Case cases[] = {
      {"anchor in the air", 1, 0, false, 307.5, 6, 3},
      {"in the air at the left edge", 1, 0, false, 300.5, 0, 2},
      {"a solid run with air beyond", 305, 309, false, 307.5, 4, 7},
      {"a run reaching the edges", 300, 314, false, 307.5, 0, 15},
      {"platforms are not solid ground", 1, 0, true, 307.5, 6, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int x = 295; x <= 320; ++x) setCell(x, 317, c.planks && x >= 300 && x <= 314 ? plank : 0);
    for (int x = c.solidFrom; x <= c.solidTo; ++x) setCell(x, 317, stone);
    scene->mEditorElements.clear();
    add(EEK_OBJECT, "run", 300.0, 320.0, 14.0, 3.0);
    add(EEK_ANCHOR, "run", c.anchorX, 317.5);
    ASSERT_TRUE(scene->exportTemplate());
    const Json::Value t = read("run");
    EXPECT_EQ(t["w"].asInt(), 15);
    EXPECT_EQ(t["ax"].asInt(), static_cast<int>(c.anchorX) - 300);
    EXPECT_EQ(t["ay"].asInt(), 0);
    EXPECT_EQ(t["base_x"].asInt(), c.baseX);
    EXPECT_EQ(t["base_w"].asInt(), c.baseW);
  }
}

TEST_F(TemplateExportTest, AnAnchorOutsideItsAreaFailsTheExportInsteadOfTheGame) {
  add(EEK_OBJECT, "hut", 300.0, 320.0, 4.0, 3.0);
  add(EEK_ANCHOR, "hut", 330.5, 318.5);
  EXPECT_FALSE(scene->exportTemplate());
  EXPECT_TRUE(scene->mExportedTemplates.empty());
}

TEST_F(TemplateExportTest, WithoutASaveFileNothingIsCleared) {
  add(EEK_OBJECT, "hut", 300.0, 320.0, 4.0, 3.0);
  game.savePath.clear();
  EXPECT_FALSE(scene->exportTemplate());
}

TEST_F(TemplateExportTest, HardBoundsPastTheAreaAreCutToIt) {
  // The area: columns 300..304, rows 317..320; the bounds reach a row above
  // the top and a column past the right.
  add(EEK_OBJECT, "hut", 300.0, 320.7, 4.0, 3.0);
  add(EEK_HARD_BOUNDS, "hut", 300.5, 320.2, 4.8, 2.0);
  ASSERT_TRUE(scene->exportTemplate());
  const Json::Value hb = read("hut")["hard_bounds"];
  EXPECT_EQ(hb["x"].asInt(), 0);
  EXPECT_EQ(hb["y"].asInt(), 3);  // the top row
  EXPECT_EQ(hb["w"].asInt(), 5);
  EXPECT_EQ(hb["h"].asInt(), 2);  // 320 - floor(318.2)
}

TEST_F(TemplateExportTest, HardBoundsOfTheSameNameTheFirstOneOnly) {
  // The area: columns 300..304, rows 317..320.
  add(EEK_OBJECT, "hut", 300.0, 320.0, 4.0, 3.0);
  add(EEK_HARD_BOUNDS, "shed", 300.0, 320.0, 2.0, 2.0);
  add(EEK_HARD_BOUNDS, "hut", 300.5, 319.5, 3.0, 2.0);
  add(EEK_HARD_BOUNDS, "hut", 301.0, 320.0, 1.0, 1.0);
  add(EEK_OBJECT, "flat", 310.0, 320.0, 4.0, 3.0);
  add(EEK_HARD_BOUNDS, "flat", 310.0, 320.0, 0.0, 2.0);
  add(EEK_HARD_BOUNDS, "flat", 310.0, 320.0, 2.0, 2.0);

  ASSERT_TRUE(scene->exportTemplate());
  const Json::Value hb = read("hut")["hard_bounds"];
  EXPECT_EQ(hb["x"].asInt(), 0);
  EXPECT_EQ(hb["y"].asInt(), 3);  // ceil(319.5) - 317
  EXPECT_EQ(hb["w"].asInt(), 4);  // ceil(303.5) - 300
  EXPECT_EQ(hb["h"].asInt(), 3);  // 320 - floor(317.5)
  // A zero width is no hard bounds, and the later element does not stand in.
  EXPECT_FALSE(read("flat").isMember("hard_bounds"));
  // The loader reads the rows from the top.
  ASSERT_EQ(scene->mExportedTemplates.size(), 2u);
  EXPECT_EQ(scene->mExportedTemplates[0]->hardBounds, sf::IntRect(0, 0, 4, 3));
}

TEST_F(TemplateExportTest, TheObjectsAnchorAndOtherAnchorsInReachAsElements) {
  // The area: columns 300..304, rows 317..320; the capture box reaches one
  // block further.
  add(EEK_OBJECT, "hut", 300.0, 320.0, 4.0, 3.0);
  add(EEK_ANCHOR, "hut", 301.7, 318.2);
  add(EEK_ANCHOR, "door", 303.25, 317.5).mNote = "front";
  add(EEK_ANCHOR, "edge spot", 299.0, 321.0);
  add(EEK_ANCHOR, "far", 306.0, 318.0);
  add(EEK_NOTE, "note", 302.0, 318.0).mNote = "This is a note.";
  add(EEK_ANCHOR, "below", 302.0, 316.0);

  ASSERT_TRUE(scene->exportTemplate());
  const Json::Value t = read("hut");
  EXPECT_EQ(t["ax"].asInt(), 1);
  EXPECT_EQ(t["ay"].asInt(), 1);
  const Json::Value& elements = t["elements"];
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0]["name"].asString(), "door");
  EXPECT_EQ(elements[0]["note"].asString(), "front");
  EXPECT_EQ(elements[0]["x"].asDouble(), 3.25);
  EXPECT_EQ(elements[0]["y"].asDouble(), 0.5);
  EXPECT_EQ(elements[1]["name"].asString(), "edge_spot");
  EXPECT_EQ(elements[1]["note"].asString(), "");
  EXPECT_EQ(elements[1]["x"].asDouble(), -1.0);
  EXPECT_EQ(elements[1]["y"].asDouble(), 4.0);
}

// --- Objects and fluids -----------------------------------------------------

TEST_F(TemplateExportTest, WorldObjectsAndPlantsInReachInStorageOrder) {
  WOInfo chest;
  chest.id = GetResourceID("wo/chest");
  chest.resourceName = "wo/chest";
  ASSERT_TRUE(RegisterTestResource(chest.id, "wo/chest", chest));
  PlantInfo fern;
  fern.id = static_cast<int>(gCore->plantManager->plants.size()) + 1;
  gCore->plantManager->plants.push_back(fern);

  const auto place = [&](ResourceID type, bool plant, int x, int y, int ax, int ay, const char* text) {
    Entity& e = makeEntity();
    WorldObject object;
    object.type = type;
    object.isPlant = plant;
    object.plantId = plant ? static_cast<std::uint32_t>(fern.id) : 0u;
    object.spriteMap = GetResourceID(plant ? "sprite/wo/plant_fern" : "sprite/wo/chest");
    object.x = static_cast<std::uint32_t>(x);
    object.y = static_cast<std::uint32_t>(y);
    object.attachX = static_cast<std::uint32_t>(ax);
    object.attachY = static_cast<std::uint32_t>(ay);
    object.text = text;
    e.add(object);
  };
  // The area: columns 300..304, rows 317..320.
  add(EEK_OBJECT, "hut", 300.0, 320.0, 4.0, 3.0);
  place(chest.id, false, 301, 318, 301, 317, "gold inside");
  place(ResourceID(), true, 303, 319, 303, 318, "");
  place(ResourceID(), false, 302, 318, 302, 317, "");  // no kind: an item's presence
  place(chest.id, false, 320, 318, 320, 317, "");      // out of reach
  LogCapture log;
  place(chest.id, false, 302, 317, 302, 316, "");      // its anchor lies below the area

  ASSERT_TRUE(scene->exportTemplate());
  const Json::Value objects = read("hut")["objects"];
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]["type"].asString(), "wo");
  EXPECT_EQ(objects[0]["res"].asString(), "wo/chest");
  EXPECT_EQ(objects[0]["sprite"].asString(), "sprite/wo/chest");
  EXPECT_EQ(objects[0]["x"].asInt(), 1);
  EXPECT_EQ(objects[0]["y"].asInt(), 1);
  EXPECT_EQ(objects[0]["ax"].asInt(), 1);
  EXPECT_EQ(objects[0]["ay"].asInt(), 0);
  EXPECT_EQ(objects[0]["message"].asString(), "gold inside");
  EXPECT_EQ(objects[1]["type"].asString(), "plant");
  EXPECT_EQ(objects[1]["sprite"].asString(), "sprite/wo/plant_fern");
  EXPECT_FALSE(objects[1].isMember("res"));
  EXPECT_FALSE(objects[1].isMember("message"));
  EXPECT_EQ(objects[1]["x"].asInt(), 3);
  EXPECT_EQ(objects[1]["y"].asInt(), 2);
  EXPECT_TRUE(log.contains("or its anchor lies outside template hut: left out"));
}

TEST_F(TemplateExportTest, AWorldObjectWithoutItsInfoIsFatal) {
  Entity& e = makeEntity();
  WorldObject object;
  object.type = GetResourceID("wo/unknown_thing");
  e.add(object);
  add(EEK_OBJECT, "hut", 300.0, 320.0, 4.0, 3.0);
  TQ_EXPECT_FATAL(scene->exportTemplate(), "Check failed: (wi != nullptr): ");
}

TEST_F(TemplateExportTest, OnlyFluidSourcesAreKept) {
  add(EEK_OBJECT, "pool", 300.0, 320.0, 2.0, 1.0);
  setFluidSource(300, 320, 2);
  setFluidSource(302, 319, 4);
  FluidCell* flowing = gCore->fluidManager->getChunk(0, 0).findCell(301 - 256, 319 - 256);
  ASSERT_NE(flowing, nullptr);
  flowing->set(2, 5, false);
  add(EEK_OBJECT, "dry", 310.0, 320.0, 1.0, 1.0);
  FluidCell* dry = gCore->fluidManager->getChunk(0, 0).findCell(310 - 256, 320 - 256);
  ASSERT_NE(dry, nullptr);
  dry->set(0, 5, false);

  ASSERT_TRUE(scene->exportTemplate());
  const Json::Value t = read("pool");
  EXPECT_EQ(t["fluid_format"].asString(), "base64");
  std::string expected(6 * 2, '\0');
  expected[0] = 1;  // (300, 320): top row, first column
  expected[1] = 2;
  expected[9] = 2;  // (301, 319): flowing lava keeps its kind, not its source
  expected[10] = 1;  // (302, 319)
  expected[11] = 4;
  EXPECT_EQ(Base64Decode(t["fluid_data"].asString()), expected);
  EXPECT_FALSE(read("dry").isMember("fluid_format"));
}

// --- Names ------------------------------------------------------------------

TEST_F(TemplateExportTest, NamesAreMadeSafeAndMustStayApart) {
  struct Case {
    std::vector<std::string> names;
    bool ok;
    std::vector<std::string> files;  // written, or the warning's name
  };
  const Case cases[] = {
      {{"a b", "a_b"}, false, {"a_b"}},
      {{"a_b", "a b"}, false, {"a b"}},
      {{"hut", "hut!"}, true, {"hut", "hut_"}},
      {{"../up", "a\\b"}, true, {".._up", "a_b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names[0] + " / " + c.names[1]);
    scene->mEditorElements.clear();
    for (std::size_t i = 0; i < c.names.size(); ++i) add(EEK_OBJECT, c.names[i], 300.0 + 10.0 * i, 320.0, 1.0, 1.0);
    LogCapture log;
    EXPECT_EQ(scene->exportTemplate(), c.ok);
    if (c.ok) {
      for (const std::string& file : c.files) EXPECT_TRUE(fs::is_regular_file(exportFolder() / (file + ".template")));
      EXPECT_EQ(scene->mExportedTemplates.size(), 2u);
    } else {
      EXPECT_TRUE(log.contains("Multiple objects named " + c.files[0]));
      EXPECT_TRUE(log.contains("You must rename them!"));
      EXPECT_FALSE(fs::exists(exportFolder() / "a_b.template"));
    }
  }
  EXPECT_FALSE(fs::exists(folder.path() / "saves" / "export" / "up.template"));
}

TEST_F(TemplateExportTest, TwoAnchorsForOneObjectStopTheExport) {
  add(EEK_OBJECT, "hut", 300.0, 320.0, 4.0, 3.0);
  add(EEK_ANCHOR, "hut", 301.0, 318.0);
  add(EEK_ANCHOR, "lone", 301.0, 318.0);
  add(EEK_ANCHOR, "lone", 302.0, 318.0);  // no object of that name: no matter
  add(EEK_ANCHOR, "hut", 302.0, 318.0);
  LogCapture log;
  EXPECT_FALSE(scene->exportTemplate());
  EXPECT_TRUE(log.contains("Multiple anchors found for object hut"));
  EXPECT_FALSE(fs::exists(exportFolder()));
}

// --- The export folder and failures -----------------------------------------

TEST_F(TemplateExportTest, TheFolderIsMadeOrEmptiedFirst) {
  // Nothing to export: the folder is still made, with its parents.
  ASSERT_TRUE(scene->exportTemplate());
  EXPECT_TRUE(fs::is_directory(exportFolder()));

  // A sub-folder that is not empty stays; its removal's error is reported.
  fs::create_directories(exportFolder() / "kept" / "inner");
  {
    LogCapture log;
    ASSERT_TRUE(scene->exportTemplate());
    EXPECT_TRUE(log.contains("boost::filesystem warning: "));
  }
  EXPECT_TRUE(fs::exists(exportFolder() / "kept" / "inner"));

  add(EEK_OBJECT, "hut", 300.0, 320.0, 1.0, 1.0);
  ASSERT_TRUE(scene->exportTemplate());
  EXPECT_TRUE(fs::exists(exportFolder() / "hut.template"));
  scene->mEditorElements[0].mName = "shed";
  ASSERT_TRUE(scene->exportTemplate());
  EXPECT_FALSE(fs::exists(exportFolder() / "hut.template"));
  EXPECT_TRUE(fs::exists(exportFolder() / "shed.template"));
  ASSERT_EQ(scene->mExportedTemplates.size(), 1u);
  EXPECT_EQ(scene->mExportedTemplates[0]->name, "shed");
}

TEST_F(TemplateExportTest, AFolderThatCannotBeMadeFailsTheExport) {
  WriteFileBytes(folder.path() / "blocker", "a file");
  game.savePath = (folder.path() / "blocker" / "slot.sav").string();
  add(EEK_OBJECT, "hut", 300.0, 320.0, 1.0, 1.0);
  LogCapture log;
  EXPECT_FALSE(scene->exportTemplate());
  EXPECT_TRUE(log.contains("Couldn't create export directory " + (folder.path() / "blocker" / "export" / "slot").string() +
                           ". Reason: "));
}

TEST_F(TemplateExportTest, AFailedWriteFailsTheExport) {
  add(EEK_OBJECT, "hut", 300.0, 320.0, 1.0, 1.0);
  add(EEK_OBJECT, "shed", 310.0, 320.0, 1.0, 1.0);
  // A folder in the file's place that the clearing leaves (it is not empty):
  // no file can be renamed over it, not even by root.
  fs::create_directories(exportFolder() / "hut.template" / "inner");
  LogCapture log;
  EXPECT_FALSE(scene->exportTemplate());
  EXPECT_TRUE(log.contains("Couldn't export template hut: "));
  EXPECT_TRUE(fs::is_directory(exportFolder() / "hut.template"));
  EXPECT_FALSE(fs::exists(exportFolder() / "shed.template"));
  EXPECT_TRUE(scene->mExportedTemplates.empty());
}

// --- Reading back -----------------------------------------------------------

TEST_F(TemplateExportTest, TheTemplateReadBackHoldsTheArea) {
  add(EEK_OBJECT, "hut", 300.0, 320.0, 2.0, 1.0).mNote = "note";
  add(EEK_ANCHOR, "hut", 301.5, 320.5);
  add(EEK_ANCHOR, "door", 302.5, 319.5);
  Block b(stone);
  b.variant = 2;
  b.flipV = true;
  world->setBlock(302, 320, b);
  world->setBackgroundBlock(300, 319, Block(wall));
  setCell(301, 319, plank, wall);
  setFluidSource(300, 320, 1);

  ASSERT_TRUE(scene->exportTemplate());
  ASSERT_EQ(scene->mExportedTemplates.size(), 1u);
  const Template& t = *scene->mExportedTemplates[0];
  EXPECT_EQ(t.name, "hut");
  EXPECT_EQ(t.note, "note");
  EXPECT_EQ(t.w, 3);
  EXPECT_EQ(t.h, 2);
  EXPECT_EQ(t.anchorX, 1);
  EXPECT_EQ(t.anchorY, 0);  // rows from the top
  ASSERT_EQ(t.foreground.size(), 6u);
  ASSERT_EQ(t.background.size(), 6u);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
      const std::size_t i = static_cast<std::size_t>(r * 3 + c);
      EXPECT_EQ(t.foreground[i], world->getBlock(300 + c, 320 - r));
      EXPECT_EQ(t.background[i], world->getBackgroundBlock(300 + c, 320 - r));
    }
  }
  EXPECT_EQ(t.foregroundNames[stone].id, stone);
  EXPECT_EQ(t.backgroundNames[wall].id, wall);
  ASSERT_EQ(t.fluids.size(), 1u);
  EXPECT_EQ(t.fluids[0].kind, 1);
  EXPECT_EQ(t.fluids[0].x, 0);
  EXPECT_EQ(t.fluids[0].y, 0);
  ASSERT_EQ(t.elements.size(), 1u);
  EXPECT_EQ(t.elements[0].name.str(), "door");
}

TEST_F(TemplateExportTest, SolidGroundForTheBaseRun) {
  setCell(300, 300, stone);
  setCell(301, 300, plank);
  EXPECT_TRUE(IsSolidForBase(300, 300));
  EXPECT_FALSE(IsSolidForBase(301, 300));
  EXPECT_FALSE(IsSolidForBase(302, 300));
  EXPECT_FALSE(IsSolidForBase(-4, 300));
}

}  // namespace
}  // namespace tq::test
