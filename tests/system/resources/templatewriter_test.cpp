#include "tq/system/resources/templatewriter.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {
namespace {

using test::TempFolder;

Template::BlockName Named(const char* name, bool wall) {
  Template::BlockName entry;
  entry.present = true;
  entry.name = name;
  entry.wall = wall;
  return entry;
}

TemplateBlock Cell(std::uint16_t type, std::uint8_t variant = 0, bool flipH = false, bool flipV = false) {
  TemplateBlock b(type);
  b.variant = variant;
  b.flipH = flipH;
  b.flipV = flipV;
  b.aux2 = 3;
  return b;
}

// A 4 x 3 template with both layers, two kinds of objects, fluids, elements
// and hard bounds; ids 7 and 9 in the foreground, 2 in the background.
Template SampleTemplate() {
  Template t;
  t.version = 1;
  t.name = "sample";
  t.note = "by the river";
  t.w = 4;
  t.h = 3;
  t.anchorX = 1;
  t.anchorY = 2;
  t.baseX = 1;
  t.baseW = 2;
  t.hardW = 1;
  t.hardBounds = sf::IntRect(0, 2, 4, 3);
  t.foreground.assign(12, TemplateBlock());
  t.background.assign(12, TemplateBlock());
  t.foreground[9] = Cell(7);
  t.foreground[10] = Cell(7, 2);
  t.foreground[1] = Cell(9, 0, true, false);
  t.foreground[2] = Cell(9, 0, true, true);
  t.background[5] = Cell(2, 1);
  t.background[6] = Cell(2);
  t.nameCount = 10;
  t.foregroundNames.assign(10, Template::BlockName());
  t.backgroundNames.assign(10, Template::BlockName());
  t.foregroundNames[7] = Named("LUMBER", false);
  t.foregroundNames[9] = Named("LEAVES_SLOPE", false);
  t.backgroundNames[2] = Named("MOSS_WALL", true);

  Template::Object branch;
  branch.kind = Template::WorldObject;
  branch.id = GetResourceID("wo/branch");
  branch.resourceName = "wo/branch";
  branch.x = 2;
  branch.y = 1;
  branch.offsetX = -1;
  branch.offsetY = 0;
  branch.message = "mind the gap";
  Template::Object plant;
  plant.kind = Template::Plant;
  plant.sprite = GetResourceID("sprite/wo/plant_fern");
  plant.x = 3;
  plant.y = 2;
  t.objects = {branch, plant};
  t.fluids = {{2, 0, 3}, {0, 2, 0}};  // kind, y, x: cell order
  Template::Element spot;
  spot.kind = 1;
  spot.name = "door";
  spot.note = "front";
  spot.x = 1.25;
  spot.y = 0.1;
  t.elements = {spot};
  return t;
}

class TemplateWriterTest : public ::testing::Test {
 protected:
  TemplateHolder roundTrip(const Template& t) {
    const std::string path = folder.file("t.template");
    std::string error;
    EXPECT_TRUE(WriteTemplateFile(t, path, error)) << error;
    return manager.loadTemplate(path, true);
  }

  TempFolder folder;
  TemplateManager manager;
};

void ExpectSameObjects(const std::vector<Template::Object>& a, const std::vector<Template::Object>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].kind, b[i].kind);
    EXPECT_EQ(a[i].id, b[i].id);
    EXPECT_EQ(a[i].resourceName, b[i].resourceName);
    EXPECT_EQ(a[i].sprite, b[i].sprite);
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
    EXPECT_EQ(a[i].offsetX, b[i].offsetX);
    EXPECT_EQ(a[i].offsetY, b[i].offsetY);
    EXPECT_EQ(a[i].message, b[i].message);
  }
}

TEST_F(TemplateWriterTest, ReadsBackEqual) {
  const Template t = SampleTemplate();
  test::LogCapture log;
  TemplateHolder back = roundTrip(t);
  ASSERT_TRUE(back);
  EXPECT_TRUE(log.lines().empty()) << (log.lines().empty() ? "" : log.lines()[0]);

  EXPECT_EQ(back->version, 1);
  EXPECT_EQ(back->blockDbVersion, kTemplateBlockDbVersion);
  EXPECT_EQ(back->name, "sample");
  EXPECT_EQ(back->note, "by the river");
  EXPECT_EQ(back->w, 4);
  EXPECT_EQ(back->h, 3);
  EXPECT_EQ(back->anchorX, 1);
  EXPECT_EQ(back->anchorY, 2);
  EXPECT_EQ(back->baseX, 1);
  EXPECT_EQ(back->baseW, 2);
  EXPECT_EQ(back->hardBounds, t.hardBounds);
  EXPECT_EQ(back->foreground, t.foreground);
  EXPECT_EQ(back->background, t.background);
  EXPECT_EQ(back->nameCount, 10);
  for (const int id : {7, 9}) EXPECT_EQ(back->foregroundNames[id].name, t.foregroundNames[id].name) << id;
  EXPECT_EQ(back->backgroundNames[2].name.str(), "MOSS_WALL");
  EXPECT_TRUE(back->backgroundNames[2].wall);
  ExpectSameObjects(back->objects, t.objects);
  ASSERT_EQ(back->fluids.size(), 2u);
  EXPECT_EQ(back->fluids[0].kind, 2);
  EXPECT_EQ(back->fluids[0].x, 3);
  EXPECT_EQ(back->fluids[1].y, 2);
  ASSERT_EQ(back->elements.size(), 1u);
  EXPECT_EQ(back->elements[0].name.str(), "door");
  EXPECT_EQ(back->elements[0].note, "front");
  EXPECT_EQ(back->elements[0].x, 1.25);
  EXPECT_EQ(back->elements[0].y, 0.1);

  // The ids are this build's: resolution keeps them.
  manager.resolveIds(*back);
  EXPECT_EQ(back->foregroundNames[9].id, 9);
  EXPECT_EQ(back->backgroundNames[2].id, 2);
}

TEST_F(TemplateWriterTest, AnEmptyBackgroundLayerStaysEmpty) {
  Template t = SampleTemplate();
  t.background.clear();
  t.hardBounds = sf::IntRect(0, 0, 0, 0);
  t.fluids.clear();
  TemplateHolder back = roundTrip(t);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->background.empty());
  EXPECT_EQ(back->foreground, t.foreground);
  EXPECT_EQ(back->hardBounds, sf::IntRect(0, 0, 0, 0));
  EXPECT_TRUE(back->fluids.empty());
  ExpectSameObjects(back->objects, t.objects);
}

TEST_F(TemplateWriterTest, WithoutBlockDataOnlyAnAreaWithoutBlocks) {
  Template t = SampleTemplate();
  std::string out;
  std::string error;
  EXPECT_FALSE(TemplateToFormatOne(t, out, error, false));
  EXPECT_NE(error.find("blocks left out"), std::string::npos) << error;

  t.foreground.assign(12, TemplateBlock());
  t.background.assign(12, TemplateBlock());
  ASSERT_TRUE(TemplateToFormatOne(t, out, error, false)) << error;
  EXPECT_EQ(out.find("block_data"), std::string::npos);
  EXPECT_EQ(out.find("block_format"), std::string::npos);
  // The loader fills the cells with air.
  const std::string path = folder.file("air.template");
  ASSERT_TRUE(WriteTemplateFile(t, path, error, false)) << error;
  TemplateHolder back = manager.loadTemplate(path, true);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->foreground, t.foreground);
  EXPECT_EQ(back->background, t.background);
}

TEST_F(TemplateWriterTest, GivenFluidCellsAreWrittenAsTheyAreWhenTheyHoldTheSources) {
  const Template t = SampleTemplate();
  // The sample's sources: lava at cell 3, water at cell 8; cell 5 flows mud.
  std::string cells(12 * 2, '\0');
  cells[6] = 1;
  cells[7] = 2;
  cells[16] = 1;
  cells[11] = 4;
  std::string out;
  std::string error;
  ASSERT_TRUE(TemplateToFormatOne(t, out, error, true, cells)) << error;
  Json::Value root;
  ASSERT_TRUE(Json::Reader().parse(out, root));
  EXPECT_EQ(Base64Decode(root["fluid_data"].asString()), cells);
  const std::string path = folder.file("cells.template");
  ASSERT_TRUE(WriteTemplateFile(t, path, error, true, cells)) << error;
  TemplateHolder back = manager.loadTemplate(path, true);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->fluids.size(), 2u);
  EXPECT_EQ(back->fluids[0].kind, 2);
  EXPECT_EQ(back->fluids[1].kind, 0);

  // Cells that disagree with the template's sources, or are not w x h.
  struct Case {
    const char* what;
    std::size_t at;
    char value;
  };
  for (const Case& c : {Case{"source missing", 6, 0}, Case{"source added", 10, 1}, Case{"other kind", 7, 4}}) {
    std::string spoilt = cells;
    spoilt[c.at] = c.value;
    EXPECT_FALSE(TemplateToFormatOne(t, out, error, true, spoilt)) << c.what;
    EXPECT_NE(error.find("do not hold"), std::string::npos) << c.what << ": " << error;
  }
  EXPECT_FALSE(TemplateToFormatOne(t, out, error, true, cells.substr(2)));
  Template dry = SampleTemplate();
  dry.fluids.clear();
  EXPECT_FALSE(TemplateToFormatOne(dry, out, error, true, cells));
  cells[6] = 0;
  cells[16] = 0;
  ASSERT_TRUE(TemplateToFormatOne(dry, out, error, true, cells)) << error;
  EXPECT_EQ(out.find("fluid_data"), std::string::npos);
  EXPECT_FALSE(TemplateToFormatOne(dry, out, error, true, cells.substr(2)));
}

TEST(TemplateWriter, RefusesWhatWouldNotReadBackTheSame) {
  struct Case {
    const char* what;
    void (*spoil)(Template&);
    const char* message;
  };
  const Case cases[] = {
      {"unnamed cell", [](Template& t) { t.foreground[0] = Cell(8); }, "foreground block id 8 has no name"},
      {"unnamed wall", [](Template& t) { t.background[0] = Cell(30); }, "background block id 30 has no name"},
      {"short layer", [](Template& t) { t.foreground.pop_back(); }, "foreground layer"},
      {"anchor", [](Template& t) { t.anchorY = 3; }, "anchor"},
      {"object", [](Template& t) { t.objects[0].x = 4; }, "object"},
      {"attach point", [](Template& t) { t.objects[0].offsetY = 2; }, "attach point"},
      {"marker", [](Template& t) { t.objects[0].kind = Template::Marker; }, "kind 0"},
      {"fluid twice", [](Template& t) { t.fluids.push_back(t.fluids[0]); }, "two fluids"},
      {"fluid outside", [](Template& t) { t.fluids[0].y = -1; }, "fluid outside"},
      {"hard bounds", [](Template& t) { t.hardBounds.left = 4; }, "hard bounds"},
      {"far attach point", [](Template& t) { t.objects[0].offsetX = 2147483647; }, "attach point"},
      {"no resource name",
       [](Template& t) {
         t.objects[0].resourceName = "";
         t.objects[0].id = ResourceID();
       },
       "without a resource name"},
      {"no sprite", [](Template& t) { t.objects[1].sprite = ResourceID(); }, "plant without a sprite"},
      {"sprite with a NUL",
       [](Template& t) { t.objects[1].sprite = GetResourceID(std::string("sprite/wo/plant_fern\0x", 22)); }, "NUL"},
      {"unknown fluid", [](Template& t) { t.fluids[0].kind = 3; }, "unknown kind 3"},
      {"note not UTF-8", [](Template& t) { t.note = "caf\xe9"; }, "note that is not UTF-8"},
      {"element at NaN", [](Template& t) { t.elements[0].x = std::nan(""); }, "element door at no number"},
      {"too large",
       [](Template& t) {
         t.w = 4096;
         t.h = 4097;
       },
       "size 4096 x 4097"},
  };
  for (const Case& c : cases) {
    Template t = SampleTemplate();
    c.spoil(t);
    std::string out;
    std::string error;
    EXPECT_FALSE(TemplateToFormatOne(t, out, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find("\"sample\""), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace tq
