#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/templatewriter.h"

namespace tq {
namespace {

using test::LogCapture;
using test::TempFolder;

struct Cell {
  std::uint16_t fg = 0;
  std::uint32_t fgState = 0;
  std::uint16_t bg = 0;
  std::uint32_t bgState = 0;
};

void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// "block_data" of the cells, 12 bytes each (6 without backgrounds).
std::string BlockData(const std::vector<Cell>& cells, bool withBackground = true) {
  std::string bytes;
  for (const Cell& c : cells) {
    Put16(bytes, c.fg);
    Put32(bytes, c.fgState);
    if (!withBackground) continue;
    Put16(bytes, c.bg);
    Put32(bytes, c.bgState);
  }
  return Base64Encode(bytes);
}

class TemplateTest : public ::testing::Test {
 protected:
  // Reads a template file written from the text (the editor's disk path).
  TemplateHolder read(const std::string& json) {
    const std::string path = folder.file("t" + std::to_string(++files) + ".template");
    test::WriteFileBytes(path, json);
    return manager.loadTemplate(path, true);
  }

  TempFolder folder;
  TemplateManager manager;
  int files = 0;
};

TEST_F(TemplateTest, FormatOneWithoutCellsAndItsBounds) {
  TemplateHolder t = read(R"({"version": 1, "name": "hut", "w": 4, "h": 10,
                              "hard_bounds": {"x": 2, "y": 0, "w": 5, "h": 3}})");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->version, 1);
  EXPECT_EQ(t->blockDbVersion, -1);
  EXPECT_EQ(t->foreground.size(), 40u);
  EXPECT_EQ(t->background.size(), 40u);
  for (const TemplateBlock& b : t->foreground) EXPECT_EQ(b.type, 0);
  EXPECT_EQ(t->anchorX, 2);
  EXPECT_EQ(t->anchorY, 0);  // "ay" defaults to h - 1
  EXPECT_EQ(t->baseX, 2);
  EXPECT_EQ(t->baseW, 1);
  EXPECT_EQ(t->hardW, 1);
  EXPECT_EQ(t->hardBounds, sf::IntRect(2, 9, 5, 3));
  EXPECT_EQ(t->nameCount, 1);

  TemplateHolder top = read(R"({"version": 1, "w": 3, "h": 5, "ay": 0, "base_x": 7})");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->anchorY, 4);
  EXPECT_EQ(top->baseX, 7);
  EXPECT_EQ(top->hardBounds, sf::IntRect(0, 0, 0, 0));
}

TEST_F(TemplateTest, CellLayoutsFollowTheBlockDatabaseVersionAndFormat) {
  // Layout 0: flag 1, value 1 = 5, value 2 = 3, value 3 = 7, value 4 = 9.
  const std::uint32_t v0 = 1u | (5u << 2) | (3u << 6) | (7u << 11) | (9u << 15);
  // Layout 1: flags 1 and 2, value 1 = 6, then fields the reader drops.
  const std::uint32_t v1 = 3u | (6u << 2) | (4u << 8) | (1u << 12) | (2u << 16) | (1u << 24) | (5u << 25);
  // Layout 2: flip H, value 1 = 12, value 2 = 4, value 3 = 3, value 4 = 2, value 5 = 1; the low byte belongs to no field and is dropped.
  const std::uint32_t v2 = (1u << 31) | (12u << 24) | (4u << 20) | (3u << 16) | (2u << 12) | (1u << 8) | 0x7fu;

  struct Case {
    const char* what;
    std::string version;
    const char* format;
    std::uint32_t state;
    TemplateBlock expected;
  };
  TemplateBlock e0(9);
  e0.flipH = true;
  e0.variant = 5;
  e0.aux1 = 3;
  e0.aux2 = 7;
  e0.aux3 = 9;
  TemplateBlock e1(9);
  e1.flipH = e1.flipV = true;
  e1.variant = 6;
  TemplateBlock e2(9);
  e2.flipH = true;
  e2.variant = 12;
  e2.aux1 = 4;
  e2.aux2 = 3;
  e2.aux3 = 2;
  e2.aux4 = 1;
  e2.packedValid = true;
  e2.packedCache = v2 & ~0xFFu;
  const std::vector<Case> cases = {
      {"no database version", "", "base64_v2", v0, e0},
      {"last old version", R"("block_db_version": 1502675187,)", "base64", v0, e0},
      {"format v1", R"("block_db_version": 1502675188,)", "base64", v1, e1},
      {"format v2", R"("block_db_version": 1576203638,)", "base64_v2", v2, e2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    TemplateHolder t = read(std::string(R"({"version": 1, "w": 1, "h": 1, )") + c.version + R"("block_format": ")" +
                            c.format + R"(", "block_data": ")" + BlockData({{9, c.state, 0, 0}}) +
                            R"(", "fg_db": {"9": "DIRT"}})");
    ASSERT_TRUE(t);
    const TemplateBlock& b = t->foreground[0];
    EXPECT_EQ(b.type, c.expected.type);
    EXPECT_EQ(b.variant, c.expected.variant);
    EXPECT_EQ(b.aux1, c.expected.aux1);
    EXPECT_EQ(b.aux2, c.expected.aux2);
    EXPECT_EQ(b.aux3, c.expected.aux3);
    EXPECT_EQ(b.aux4, c.expected.aux4);
    EXPECT_EQ(b.flipH, c.expected.flipH);
    EXPECT_EQ(b.flipV, c.expected.flipV);
    EXPECT_EQ(b.locked, c.expected.locked);
    EXPECT_EQ(b.auxFlag, c.expected.auxFlag);
    EXPECT_EQ(b.packedValid, c.expected.packedValid);
    EXPECT_EQ(b.packedCache, c.expected.packedCache);
    EXPECT_EQ(log.contains("has block format v1"), c.expected.variant == 6);
    EXPECT_EQ(t->nameCount, 10);
    EXPECT_TRUE(t->foregroundNames[9].present);
    EXPECT_EQ(t->foregroundNames[9].name.str(), "DIRT");
  }

  LogCapture log;
  EXPECT_TRUE(read(R"({"version": 1, "block_db_version": 1502675188, "manually_checked": true, "block_format": "base64",
                       "block_data": ")" + BlockData({{0, v1, 0, 0}}) + R"("})"));
  EXPECT_FALSE(log.contains("has block format v1"));
}

TEST_F(TemplateTest, LockedCellsAreUnlockedAndReportedOncePerLayer) {
  const std::uint32_t lockedV0 = 1u << 10;
  const std::uint32_t lockedV2 = (1u << 29) | (3u << 24);
  LogCapture log;
  for (int i = 0; i < 2; ++i) {
    TemplateHolder t = read(R"({"version": 1, "block_db_version": 1576203638, "w": 2, "h": 1, "block_format": "base64_v2",
                                "block_data": ")" + BlockData({{1, lockedV2, 2, lockedV2}, {0, 0, 0, lockedV0}}) +
                            R"(", "fg_db": {"1": "A"}, "bg_db": {"2": "B"}})");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->foreground[0].locked);
    EXPECT_FALSE(t->foreground[0].packedValid);
    EXPECT_EQ(t->foreground[0].variant, 3);
    EXPECT_FALSE(t->background[0].locked);
    TemplateHolder old = read(R"({"version": 1, "w": 1, "h": 1, "block_format": "base64",
                                  "block_data": ")" + BlockData({{0, lockedV0, 0, 0}}) + R"("})");
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->foreground[0].locked);
  }
  // Once per process, whatever template: at most one line per layer.
  EXPECT_LE(log.count("contains locked block. There may be more in other files?"), 1);
  EXPECT_LE(log.count("contains locked block! There may be more.."), 1);
}

TEST_F(TemplateTest, ExcludedBackgroundTruncatedDataAndNameTables) {
  TemplateHolder t = read(R"({"version": 1, "name": "cave", "w": 3, "h": 1, "exclude_bg": true,
                              "block_format": "base64_v2", "block_data": ")" +
                          BlockData({{4, 0, 0, 0}, {7, 0, 0, 0}}, false) + R"(", "fg_db": {"4": "STONE"}})");
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->background.empty());
  EXPECT_EQ(t->foreground[0].type, 4);
  EXPECT_EQ(t->foreground[1].type, 0);  // 7 has no name: air
  EXPECT_EQ(t->foreground[2].type, 0);  // past the end of the data: air
  EXPECT_EQ(t->nameCount, 8);
  EXPECT_TRUE(t->foregroundNames[4].present);
  EXPECT_FALSE(t->foregroundNames[4].wall);
  EXPECT_FALSE(t->foregroundNames[7].present);
  EXPECT_FALSE(t->foregroundNames[0].present);
  EXPECT_EQ(t->backgroundNames.size(), 8u);

  LogCapture log;
  TemplateHolder missing = read(R"({"version": 1, "name": "cave", "w": 1, "h": 1, "block_format": "base64_v2",
                                    "block_data": ")" + BlockData({{7, 0, 3, 0}}) +
                                R"(", "fg_db": {"4": "STONE"}, "bg_db": {"3": "WALL"}})");
  ASSERT_TRUE(missing);
  EXPECT_EQ(log.count("Unknown block 7 in template cave; its cells are air"), 1);
  EXPECT_EQ(missing->foreground[0].type, 0);
  EXPECT_EQ(missing->background[0].type, 3);
  EXPECT_TRUE(missing->backgroundNames[3].present);
  EXPECT_TRUE(missing->backgroundNames[3].wall);
}

// What the writer refuses to write is not kept either: the reader warns and
// skips or clears it, so that every template it keeps can be written back.
TEST_F(TemplateTest, WhatTheWriterRefusesIsWarnedOfAndSkippedOrCleared) {
  struct Case {
    std::string json;
    std::string warning;
    bool accepted;
  };
  const std::string cells = R"("block_db_version": 1576203638, "block_format": "base64_v2", "block_data": ")" +
                            BlockData({{5, 0, 0, 0}, {6, 0, 2, 0}}) + R"(", "bg_db": {"2": "MOSS_WALL"},)";
  const std::vector<Case> cases = {
      {R"({"version": 1, "w": 0, "h": 3})", "has an invalid size 0 x 3", false},
      {R"({"version": 1, "name": "cave", "w": 2, "h": 1, )" + cells + R"( "fg_db": {"5": "", "6": 4}})",
       "Block 5 of template cave has no name; its cells are air", true},
      {R"({"version": 1, "w": 2, "h": 1, "objects": [{"type": "wo", "x": 0, "y": 0}]})",
       R"(has a world object without "res"; object skipped)", true},
      {R"({"version": 1, "w": 2, "h": 1, "objects": [{"type": "plant", "x": 1, "y": 0, "sprite": 7}]})",
       R"(has a plant without "sprite"; object skipped)", true},
      {R"({"version": 1, "w": 2, "h": 1, "fluid_format": "base64", "fluid_data": ")" +
           Base64Encode(std::string("\1\3\1\xff", 4)) + R"("})",
       "has 2 fluid cells of unknown kinds; they are water", true},
      {R"({"w": 1, "h": 1, "water_list": [{"type": "tar", "x": 0, "y": 0}]})", "has fluid of unknown type tar; it is water",
       true},
      // JSON would write these bytes back as replacement characters.
      {R"({"version": 1, "w": 1, "h": 1, "elements": [{"name": "door", "note": "caf)" + std::string("\xe9") + R"("}]})",
       R"(has "elements.note" that is not UTF-8 text; it is left out)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    TemplateHolder t = read(c.json);
    EXPECT_TRUE(log.contains(c.warning));
    ASSERT_EQ(static_cast<bool>(t), c.accepted);
    if (!t || t->version != 1) continue;
    EXPECT_TRUE(t->objects.empty());
    for (const TemplateBlock& cell : t->foreground) EXPECT_EQ(cell.type, 0);
    for (const Template::Fluid& fluid : t->fluids) EXPECT_EQ(fluid.kind, 0);
    std::string out, error;
    EXPECT_TRUE(TemplateToFormatOne(*t, out, error)) << error;
  }
}

TEST_F(TemplateTest, RejectedFilesAndSkippedObjects) {
  struct Case {
    std::string json;
    std::string warning;
  };
  const std::vector<Case> rejected = {
      {R"({"version": 1, "block_format": "base32", "block_data": ""})", "Unknown block serialisation base32 for "},
      {R"({"version": 1, "fluid_data": "AA=="})", "Unknown fluid format for "},
      {R"({"version": 1, "fluid_format": "hex", "fluid_data": "AA=="})", "Unknown fluid format for "},
      {R"({"version": 1, "elements": [{"name": ")" + std::string(33, 'e') + R"("}]})", "rejected: fixed_string is too long!"},
      {R"({"version": 1, "w": -2})", "has an invalid size -2 x 1"},
  };
  for (const Case& c : rejected) {
    LogCapture log;
    EXPECT_FALSE(read(c.json)) << c.json;
    EXPECT_TRUE(log.contains(c.warning)) << c.json;
  }

  LogCapture log;
  TemplateHolder t = read(R"({"version": 1, "w": 4, "h": 3, "fluid_format": "base64",
                              "fluid_data": ")" + Base64Encode(std::string("\0\0\1\2\0\0\0\0\0\0\0\0\0\0\0\0\1\4", 18)) + R"(",
                              "objects": [{"type": "wo", "res": "wo/torch", "x": 1, "y": 0, "ax": 2, "ay": 1,
                                           "sprite": "sprite/wo/torch"},
                                          {"type": "mob", "x": 0, "y": 0},
                                          {"type": "plant", "sprite": "sprite/wo/plant_fern", "x": 3, "y": 2}]})");
  ASSERT_TRUE(t);
  EXPECT_TRUE(log.contains("Unknown world object of type mob in template "));
  ASSERT_EQ(t->fluids.size(), 2u);
  EXPECT_EQ(t->fluids[0].kind, 2);
  EXPECT_EQ(t->fluids[0].x, 1);
  EXPECT_EQ(t->fluids[0].y, 0);
  EXPECT_EQ(t->fluids[1].kind, 4);
  EXPECT_EQ(t->fluids[1].x, 0);
  EXPECT_EQ(t->fluids[1].y, 2);
  ASSERT_EQ(t->objects.size(), 2u);
  const Template::Object& torch = t->objects[0];
  EXPECT_EQ(torch.kind, Template::WorldObject);
  EXPECT_EQ(torch.id, GetResourceID("wo/torch"));
  EXPECT_EQ(torch.resourceName.str(), "wo/torch");
  EXPECT_EQ(torch.sprite, GetResourceID("sprite/wo/torch"));
  EXPECT_EQ(torch.x, 1);
  EXPECT_EQ(torch.y, 2);  // h - y - 1
  EXPECT_EQ(torch.offsetX, 1);
  EXPECT_EQ(torch.offsetY, 1);
  EXPECT_FALSE(torch.resolved);
  EXPECT_EQ(t->objects[1].kind, Template::Plant);
  EXPECT_EQ(t->objects[1].id, ResourceID());
  EXPECT_EQ(t->objects[1].y, 0);
}

// Sizes, anchors, bounds and object coordinates near the ends of the int
// range used to overflow before the size check. A bad size, anchor or bound
// rejects the template; a bad object, marker or fluid position skips that
// record. Each names the template and the key.
TEST_F(TemplateTest, NumbersOutsideTheTemplateAreRefused) {
  struct Case {
    std::string json;
    std::string warning;
    bool accepted;
    std::size_t objects;
    std::size_t fluids;
  };
  const std::vector<Case> cases = {
      {R"({"version": 1, "h": -2147483648})", "has an invalid size 1 x -2147483648", false, 0, 0},
      {R"({"version": 1, "w": 2147483647, "h": 0})", "has an invalid size 2147483647 x 0", false, 0, 0},
      {R"({"h": -2147483648, "hard_w": 2147483647})", "has an invalid size 0 x -2147483648", false, 0, 0},
      {R"({"version": 1, "w": 4, "h": 3, "ay": -2147483648})", R"(has "ay" -2147483648 outside 0 to 2)", false, 0, 0},
      {R"({"version": 1, "w": 4, "h": 3, "ax": 4})", R"(has "ax" 4 outside 0 to 3)", false, 0, 0},
      {R"({"version": 1, "w": 4, "h": 3, "hard_bounds": {"x": 1, "y": 2147483647, "w": 1, "h": 1}})",
       R"(has "hard_bounds.y" 2147483647 outside 0 to 2)", false, 0, 0},
      {R"({"version": 1, "w": 4, "h": 3, "hard_bounds": {"w": -1}})", R"(has "hard_bounds.w" -1 outside 0 to 16777216)",
       false, 0, 0},
      {R"({"w": 4, "h": 3, "ax": -1})", R"(has "ax" -1 outside 0 to 3)", false, 0, 0},
      {R"({"w": 4, "h": 3, "hard_w": 2147483647})", R"(has "hard_w" 2147483647 outside -2147483648 to 16777216)", false,
       0, 0},
      {R"({"version": 1, "w": 4, "h": 3, "objects": [{"res": "wo/a", "x": 1, "y": -2147483648},
                                                     {"res": "wo/b", "x": 3, "y": 2, "ax": 0, "ay": 0}]})",
       R"(has "objects.y" -2147483648 outside 0 to 2; object skipped)", true, 1, 0},
      {R"({"version": 1, "w": 4, "h": 3, "objects": [{"res": "wo/a", "x": 1, "ax": 2147483647}]})",
       R"(has "objects.ax" 2147483647 outside 0 to 3; object skipped)", true, 0, 0},
      {R"({"w": 2, "h": 2, "wo_list": [{"value": 1, "x": 2, "y": 0}, {"value": 1, "x": 1, "y": 1}],
           "water_list": [{"x": 0, "y": -1}, {"x": 1, "y": 1}]})",
       R"(has "wo_list.x" 2 outside 0 to 1; marker skipped)", true, 1, 1},
      {R"({"w": 2, "h": 2, "water_list": [{"x": 0, "y": -1}]})",
       R"(has "water_list.y" -1 outside 0 to 1; fluid skipped)", true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    TemplateHolder t = read(c.json);
    EXPECT_EQ(static_cast<bool>(t), c.accepted);
    EXPECT_TRUE(log.contains(c.warning));
    EXPECT_TRUE(log.contains(".template has ")) << "the warning names the template";
    if (!t) continue;
    EXPECT_EQ(t->objects.size(), c.objects);
    EXPECT_EQ(t->fluids.size(), c.fluids);
  }

  // The last cell and the largest sizes are accepted.
  LogCapture log;
  TemplateHolder edge = read(R"({"version": 1, "w": 4, "h": 3, "ax": 3, "ay": 0,
                                 "hard_bounds": {"x": 3, "y": 2, "w": 16777216, "h": 16777216},
                                 "objects": [{"res": "wo/a", "x": 3, "y": 2, "ax": 0, "ay": 0}]})");
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->anchorY, 2);
  EXPECT_EQ(edge->hardBounds, sf::IntRect(3, 0, 16777216, 16777216));
  EXPECT_EQ(edge->objects[0].offsetX, -3);
  EXPECT_EQ(edge->objects[0].offsetY, -2);
  EXPECT_TRUE(read(R"({"w": 4, "h": 3, "hard_w": -2147483648})"));
  EXPECT_FALSE(log.contains("outside"));
}

TEST_F(TemplateTest, ElementsByNameWithFlips) {
  TemplateHolder t = read(R"({"version": 1, "w": 10, "h": 4,
                              "elements": [{"name": "door", "note": "front", "x": 3.7, "y": 1.2},
                                           {"name": "spawn", "x": 0, "y": 0},
                                           {"name": "door", "x": 9, "y": 2}]})");
  ASSERT_TRUE(t);
  const Template::Element door = t->getElement("door", false);
  EXPECT_EQ(door.kind, 1);
  EXPECT_EQ(door.note, "front");
  EXPECT_EQ(door.x, 3.0);
  EXPECT_EQ(door.y, 1.0);
  EXPECT_EQ(t->getElement("door", true).x, 6.0);
  EXPECT_EQ(t->elements[0].x, 3.7);  // stored unchanged
  const std::vector<Template::Element> doors = t->getElements("door", true);
  ASSERT_EQ(doors.size(), 2u);
  EXPECT_EQ(doors[1].x, 0.0);
  EXPECT_TRUE(t->hasElement("spawn"));
  EXPECT_FALSE(t->hasElement("doo"));
  const Template::Element none = t->getElement("doo", false);
  EXPECT_EQ(none.kind, 0);
  EXPECT_TRUE(none.name.empty());
  EXPECT_EQ(none.x, 0.0);
}

// An element position that names no cell (not finite, or its floor past the
// int range) is skipped with a warning naming the template; one outside the
// template is a point beside it, kept with a warning. Stamping adds an
// element to an origin without overflow.
TEST_F(TemplateTest, ElementsWithoutACellAreSkippedAndOnesOutsideKept) {
  LogCapture log;
  TemplateHolder t = read(R"({"version": 1, "w": 10, "h": 4, "elements": [
      {"name": "door", "x": 3, "y": 1},
      {"name": "far", "x": 1e300, "y": 1},
      {"name": "deep", "x": 2, "y": -1e300},
      {"name": "past", "x": 2147483648, "y": 0},
      {"name": "beside", "x": 10, "y": 1},
      {"name": "below", "x": 0, "y": -0.5},
      {"name": "spawn", "x": 9.9, "y": 3.9}]})");
  ASSERT_TRUE(t);
  std::vector<std::string> kept;
  for (const Template::Element& e : t->elements) kept.emplace_back(e.name.view());
  EXPECT_EQ(kept, (std::vector<std::string>{"door", "beside", "below", "spawn"}));
  EXPECT_EQ(log.count("; element skipped"), 3);
  EXPECT_TRUE(log.contains(R"(.template has element "far" at (1e+300, 1), not a cell; element skipped)"));
  EXPECT_TRUE(log.contains(R"(has element "deep" at (2, -1e+300), not a cell; element skipped)"));
  EXPECT_TRUE(log.contains(R"(has element "past" at (2147483648, 0), not a cell; element skipped)"));
  EXPECT_EQ(log.count("cells"), 2);
  EXPECT_TRUE(log.contains(R"(.template has element "beside" at (10, 1), outside its 10 x 4 cells)"));
  EXPECT_TRUE(log.contains(R"(has element "below" at (0, -0.5), outside its 10 x 4 cells)"));
  EXPECT_EQ(t->getElement("beside", true).x, -1.0);

  // A NaN has no JSON form; the check and the stamping guard take it too.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(IsElementCoordinate(nan));
  EXPECT_FALSE(IsElementCoordinate(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(IsElementCoordinate(1e300));
  EXPECT_FALSE(IsElementCoordinate(-2147483649.0));
  EXPECT_TRUE(IsElementCoordinate(-2147483648.0));
  EXPECT_TRUE(IsElementCoordinate(2147483647.5));
}

TEST_F(TemplateTest, FormatZero) {
  LogCapture log;
  TemplateHolder t = read(R"({"name": "old", "w": 2, "h": 2, "hard_w": 1,
      "layer_fg": [0, 3, 3, 5], "layer_bg": [2, 0, 0, 0],
      "wo_list": [{"value": 1, "x": 0, "y": 1}, {"value": 2, "x": 1, "y": 1}, {"value": 4, "x": 1, "y": 0},
                  {"value": 6, "x": 0, "y": 0}],
      "water_list": [{"x": 0, "y": 1}, {"x": 1, "y": 1, "type": "lava"}, {"x": 0, "y": 0, "type": "mud"},
                     {"x": 1, "y": 0, "type": "swamp"}, {"x": 1, "y": 0, "type": "tar"}],
      "block_map": {"0": {"force_fg_air": true}, "3": {"id": "DIRT", "variant": 2, "hflip": true},
                    "2": {"id": "DIRT_WALL", "vflip": true}},
      "wo_map": {"1": {"type": "chest", "dir": "e"}, "2": {"type": "lamp"},
                 "4": {"type": "stone_wall_column_2x6", "dir": "s"}, "6": {"type": "spaceship"}}})");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->version, 0);
  EXPECT_EQ(t->anchorX, 1);
  EXPECT_EQ(t->anchorY, 1);  // h - 1, stored as read
  EXPECT_EQ(t->hardW, 1);
  EXPECT_EQ(t->hardBounds, sf::IntRect(1, 1, 1, 2));
  EXPECT_EQ(t->foreground[1].type, 3);
  EXPECT_EQ(t->foreground[3].type, 5);
  EXPECT_EQ(t->background[0].type, 2);
  EXPECT_EQ(t->nameCount, 7);

  // Block names.
  EXPECT_TRUE(t->foregroundNames[0].present);
  EXPECT_TRUE(t->foregroundNames[0].forceFgAir);
  EXPECT_TRUE(t->foregroundNames[0].name.empty());
  EXPECT_EQ(t->foregroundNames[3].name.str(), "DIRT");
  EXPECT_EQ(t->foregroundNames[3].variant, 2);
  EXPECT_TRUE(t->foregroundNames[3].hflip);
  EXPECT_FALSE(t->foregroundNames[5].present);  // no entry in the map
  EXPECT_TRUE(t->backgroundNames[2].present);
  EXPECT_TRUE(t->backgroundNames[2].wall);
  EXPECT_TRUE(t->backgroundNames[2].vflip);

  // Markers and their types.
  ASSERT_EQ(t->objects.size(), 4u);
  EXPECT_TRUE(t->objects[0].resolved);
  EXPECT_EQ(t->objects[0].kind, Template::Marker);
  EXPECT_EQ(t->objects[0].typeValue, 1);
  ASSERT_EQ(t->objectTypes.size(), 7u);
  EXPECT_EQ(t->objectTypes[1].kind, Template::WorldObject);
  EXPECT_EQ(t->objectTypes[1].id, GetResourceID("wo/chest_iron"));
  EXPECT_EQ(t->objectTypes[1].offsetX, 1);
  EXPECT_EQ(t->objectTypes[2].kind, 0);
  EXPECT_EQ(t->objectTypes[4].id, GetResourceID("wo/wall_decoration"));
  EXPECT_EQ(t->objectTypes[4].sprite, GetResourceID("sprite/wo/stone_wall_column_2x6"));
  EXPECT_EQ(t->objectTypes[4].offsetY, -1);
  EXPECT_EQ(t->objectTypes[6].kind, 0);
  EXPECT_EQ(log.count("TemplateManager:: Unknown wo type: "), 1);
  EXPECT_TRUE(log.contains("TemplateManager:: Unknown wo type: spaceship"));

  ASSERT_EQ(t->fluids.size(), 5u);
  const std::vector<int> kinds = {t->fluids[0].kind, t->fluids[1].kind, t->fluids[2].kind, t->fluids[3].kind,
                                  t->fluids[4].kind};
  EXPECT_EQ(kinds, (std::vector<int>{0, 2, 4, 1, 0}));

  TemplateHolder bare = read(R"({"w": 4, "h": 3, "hard_w": 3})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->anchorY, 2);
  EXPECT_EQ(bare->hardBounds, sf::IntRect(1, 2, 3, 3));
  EXPECT_EQ(read(R"({"w": 4, "h": 3, "hard_w": -1})")->hardBounds, sf::IntRect(0, 0, 0, 0));

  LogCapture parseLog;
  TemplateHolder broken = read("{ not json");
  ASSERT_TRUE(broken);
  EXPECT_TRUE(parseLog.contains("Failed to parse resource <no path>"));
  EXPECT_EQ(broken->w, 0);
  EXPECT_EQ(broken->h, 0);
}

TEST_F(TemplateTest, FormatZeroLayerSizes) {
  LogCapture log;
  EXPECT_FALSE(read(R"({"w": 2, "h": 1, "layer_fg": [1, 2, 3]})"));
  EXPECT_TRUE(log.contains("fg_layer in "));
  EXPECT_TRUE(log.contains(" is too big"));
  EXPECT_FALSE(read(R"({"w": 2, "h": 1, "layer_bg": [1, 2, 3]})"));
  EXPECT_TRUE(log.contains("bg_layer in "));
}

TEST_F(TemplateTest, FatalFaults) {
  struct Case {
    std::string json;
    std::string message;
  };
  const std::vector<Case> cases = {
      {R"({"w": 2, "h": 1, "layer_fg": [1]})", "Check failed: \\(iter == t->w \\* t->h\\): fg_layer in .* is invalid size"},
      {R"({"w": 2, "h": 1, "layer_bg": [1]})", "Check failed: \\(iter == t->w \\* t->h\\): bg_layer in .* is invalid size"},
      {R"({"version": 2})", "Check failed: \\(ut->version == 0 \\|\\| ut->version == 1\\): Unknown version 2 in "},
      {R"({"version": 1, "w": 1, "h": 1, "block_format": "base64", "block_data": ")" + BlockData({{3, 0, 0, 0}}) + R"("})",
       "Check failed: \\(o.has\\(\"fg_db\"\\)\\): "},
      {R"({"version": 1, "w": 1, "h": 1, "block_format": "base64", "block_data": ")" + BlockData({{0, 0, 3, 0}}) + R"("})",
       "Check failed: \\(o.has\\(\"bg_db\"\\)\\): "},
  };
  for (const Case& c : cases) EXPECT_DEATH(test::DiesByFatal([&] { read(c.json); }), c.message) << c.json;
}

TEST(TemplateCellsTest, OlderLayoutsWithoutAdjustments) {
  const TemplateBlock v0 = BlockFromV0(5, (1u << 1) | (1u << 10));
  EXPECT_TRUE(v0.flipV);
  EXPECT_TRUE(v0.locked);
  EXPECT_FALSE(v0.packedValid);
  const TemplateBlock v1 = BlockFromV1(5, (1u << 12) | (1u << 24) | (15u << 25));
  EXPECT_TRUE(v1.locked);
  EXPECT_TRUE(v1.auxFlag);
  EXPECT_EQ(v1.aux4, 15);
}

// Resolution against the block lookups and the core's tables.
class TemplateResolveTest : public test::ResourceCoreTest {};

TEST_F(TemplateResolveTest, BlockIdsAndObjects) {
  test::TestPackage p;
  p.withCoreFiles();
  p.add("json", "plants-yaml", R"({"data": [{"sprite": "sprite/wo/plant_a"}, {"sprite": "sprite/wo/plant_b"},
                                             {"sprite": "sprite/wo/plant_b"}]})");
  p.add("wo", "wo/lamp_stone", R"({"name": "lamp"})");
  p.add("wo", "wo/bed", R"({"name": "bed"})");
  p.add("template", "template/v1", R"({"version": 1, "w": 1, "h": 1,
      "objects": [{"type": "wo", "res": "wo/lamp_stone", "sprite": "sprite/wo/lamp_forest"},
                  {"type": "wo", "res": "wo/bed", "sprite": "sprite/wo/bed"},
                  {"type": "wo", "res": "wo/ghost"},
                  {"type": "plant", "sprite": "sprite/wo/plant_b"},
                  {"type": "plant", "sprite": "sprite/wo/plant_zzz"}]})");
  CoreSystem& core = startWithPackage(p);
  const std::map<std::string, std::uint16_t> table = {{"STONE_FLOOR", 223}, {"VOLCANIC_ROCK", 243}, {"DIRT", 2},
                                                      {"DIRT_WALL", 223}};
  const std::map<std::string, std::uint16_t> builtin = {{"VOLCANIC_ROCK_SLOPE", 244}, {"GRASS", 3}, {"MOSS_WALL", 243}};
  core.templateManager->setBlockLookup(TemplateBlockLookup{
      [table](const std::string& name, bool) -> std::uint16_t {
        const auto it = table.find(name);
        return it == table.end() ? 0 : it->second;
      },
      [builtin](const std::string& name, bool) -> std::uint16_t {
        const auto it = builtin.find(name);
        return it == builtin.end() ? 0 : it->second;
      }});
  LogCapture log;
  core.loadResources();
  ASSERT_TRUE(core.resourcesLoaded.load());

  Template* v1 = GetTemplateByName("template/v1");
  ASSERT_NE(v1, nullptr);
  ASSERT_EQ(v1->objects.size(), 5u);
  EXPECT_TRUE(v1->objects[0].resolved);
  EXPECT_EQ(v1->objects[0].sprite, GetResourceID("sprite/wo/lamp_stone"));
  EXPECT_TRUE(v1->objects[1].resolved);
  EXPECT_EQ(v1->objects[1].sprite, ResourceID());
  EXPECT_FALSE(v1->objects[2].resolved);  // unknown world object: silently unresolved
  EXPECT_TRUE(v1->objects[3].resolved);
  EXPECT_EQ(v1->objects[3].id.value, 2u);  // the first plant with the sprite
  EXPECT_FALSE(v1->objects[4].resolved);
  EXPECT_TRUE(log.contains("Unknown plant sprite sprite/wo/plant_zzz in template "));

  // Format 0 names go through the block table; 223 becomes 89 in the foreground only.
  const std::string old = folder.file("old.template");
  test::WriteFileBytes(old, R"({"w": 4, "h": 1, "layer_fg": [1, 2, 3, 4], "layer_bg": [1, 0, 0, 0],
      "block_map": {"1": {"id": "STONE_FLOOR"}, "2": {"id": "VOLCANIC_ROCK"}, "3": {"id": "DIRT"},
                    "4": {"id": "UNKNOWN"}}})");
  TemplateHolder t0 = core.templateManager->loadTemplate(old, true);
  ASSERT_TRUE(t0);
  t0->backgroundNames[1].name = "DIRT_WALL";
  core.templateManager->resolveIds(*t0);
  EXPECT_EQ(t0->foregroundNames[1].id, 89);
  EXPECT_EQ(t0->foregroundNames[2].id, 245);
  EXPECT_EQ(t0->foregroundNames[3].id, 2);
  EXPECT_EQ(t0->foregroundNames[4].id, 0);
  EXPECT_EQ(t0->backgroundNames[1].id, 223);

  // Format 1: current ids as stored; older databases through the built-in lists.
  const std::string cells = BlockData({{7, 0, 5, 0}, {9, 0, 0, 0}});
  const std::string current = folder.file("current.template");
  test::WriteFileBytes(current, R"({"version": 1, "block_db_version": 1576203638, "w": 2, "h": 1,
      "block_format": "base64_v2", "block_data": ")" + cells + R"(", "fg_db": {"7": "X", "9": "Y"}, "bg_db": {"5": "Z"}})");
  TemplateHolder t1 = core.templateManager->loadTemplate(current, true);
  ASSERT_TRUE(t1);
  core.templateManager->resolveIds(*t1);
  EXPECT_EQ(t1->foregroundNames[7].id, 7);
  EXPECT_EQ(t1->foregroundNames[9].id, 9);
  EXPECT_EQ(t1->backgroundNames[5].id, 5);

  const std::string older = folder.file("older.template");
  test::WriteFileBytes(older, R"({"version": 1, "block_db_version": 1500000000, "w": 2, "h": 1,
      "block_format": "base64", "block_data": ")" + cells +
      R"(", "fg_db": {"7": "VOLCANIC_ROCK_SLOPE", "9": "NOPE"}, "bg_db": {"5": "MOSS_WALL"}})");
  TemplateHolder t2 = core.templateManager->loadTemplate(older, true);
  ASSERT_TRUE(t2);
  log.clear();
  core.templateManager->resolveIds(*t2);
  EXPECT_EQ(t2->foregroundNames[7].id, 246);
  EXPECT_EQ(t2->foregroundNames[9].id, 0);
  EXPECT_EQ(t2->backgroundNames[5].id, 243);  // walls keep their list position
  EXPECT_TRUE(log.contains("Template contains unknown block fixed_string<40>\"NOPE\""));
}

TEST_F(TemplateResolveTest, LookupsAndDuplicateNames) {
  test::TestPackage p;
  p.withCoreFiles();
  p.add("template", "template/a", "{ broken");
  CoreSystem& core = startWithPackage(p);
  core.loadResources();
  // A file that does not parse is still registered, as an empty template.
  Template* a = GetTemplateByName("template/a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->w, 0);
  EXPECT_EQ(a->resourceId, GetResourceID("template/a"));
  EXPECT_EQ(core.templateManager->names, std::vector<std::string>{"template/a"});

  {
    LogCapture log;
    EXPECT_EQ(GetTemplateByName("template/none"), nullptr);
    EXPECT_TRUE(log.contains("No template template/none"));
    EXPECT_TRUE(log.contains("No template named template/none"));
    EXPECT_EQ(GetTemplate(GetResourceID("template/none")), nullptr);
    EXPECT_TRUE(log.contains("No template with resource id template/none"));
  }

  EXPECT_DEATH(test::DiesByFatal([&] {
                 core.templateManager->load("template/a.template", "template/a", GetResourceID("template/a"));
               }),
               "Check failed: \\(it.second\\): ");
}

}  // namespace
}  // namespace tq
