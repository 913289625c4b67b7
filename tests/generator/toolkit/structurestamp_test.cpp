// Structures on prepared ground: the foundation test and its lowering, the
// foundation fill, the stamp's settings, and the search around a cell.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "generator/support/ground_fill.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/structuresearch.h"
#include "tq/generator/toolkit/structurestamp.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/world/blockdatabase.h"

namespace tq {
namespace {

using test::BuildTemplate;
using test::EmptyGrid;
using test::FillGround;
using test::TemplatePicture;

// Ground pictures: one character per cell; 'u' an upright stone slope, 't'
// one upside down.
struct GroundCell {
  const char* block;
  bool flipV;
};

const std::map<char, GroundCell>& GroundLegend() {
  static const std::map<char, GroundCell> legend = {
      {'r', {"STONE", false}},       {'C', {"CLAY", false}},   {'s', {"SOIL", false}},
      {'L', {"LUMBER", false}},      {'p', {"BRANCH", false}},  // a platform
      {'u', {"STONE_SLOPE", false}}, {'t', {"STONE_SLOPE", true}},
  };
  return legend;
}

Block GroundBlock(char c) {
  const auto entry = GroundLegend().find(c);
  if (entry == GroundLegend().end()) return Block();
  Block block(FindForegroundBlockId(entry->second.block));
  block.flipV = entry->second.flipV;
  return block;
}

void PaintRow(Array2D<BlockData>& grid, int left, int y, const std::string& row) {
  for (std::size_t i = 0; i < row.size(); ++i) grid.at(left + static_cast<int>(i), y).foreground = GroundBlock(row[i]);
}

// Three wide, two high, anchored on its bottom middle cell, standing on all
// three columns; the row under it is y - 1.
Template House() {
  TemplatePicture picture;
  picture.name = "template/test/house";
  picture.foreground = {"WWW", "W.W"};
  picture.blocks = {{'W', "WOOD_PLANKS"}};
  picture.anchorX = 1;
  picture.anchorY = 1;
  picture.baseX = 0;
  picture.baseW = 3;
  return BuildTemplate(picture);
}

class StructureStampTest : public test::ToolkitTest {};

TEST_F(StructureStampTest, TheOpenFoundationIsFilledWithTheCommonestSolidBlock) {
  const Template house = House();
  // The house at x 10 stands on columns 9 .. 11; the five-wide foundation box
  // (base_x - 5 / 2 - anchor) covers columns 7 .. 11 of row 9.
  const struct {
    const char* what;
    const char* ground;  // columns 7 .. 11
    const char* after;
    char fill;  // fillBlock, ' ' for none
    float minSolid;
    bool fillFoundation;
  } cases[] = {
      {"stone", "rr.r.", "rrrrr", ' ', 0.5f, true},
      {"a tie goes to the lower id", "CCrr.", "CCrrC", ' ', 0.5f, true},
      {"slopes count as their block", "Ctt..", "Cttrr", ' ', 0.5f, true},
      {"an upright slope and a platform are open", "rrrup", "rrrrr", ' ', 0.5f, true},
      {"the given fill block", "rr.r.", "rrLrL", 'L', 0.5f, true},
      {"nothing solid: soil", ".....", "..sss", ' ', 0.0f, true},
      {"no fill", "rr.r.", "rr.r.", ' ', 0.5f, false},
  };
  for (const auto& c : cases) {
    auto grid = EmptyGrid(20, 20);
    FillGround(grid, 8, "GRANITE");  // outside the one-row box: never counted
    PaintRow(grid, 7, 9, c.ground);
    StructureOptions options;
    options.offsetY = 0;  // keep the house off the foundation row
    options.foundationWidth = 5;
    options.minSolidFraction = c.minSolid;
    options.fillFoundation = c.fillFoundation;
    if (c.fill != ' ') options.fillBlock = GroundBlock(c.fill);
    Random random(1);
    const StampResult result = TryPlaceStructure(grid, random, &house, options, 10, 10);
    ASSERT_TRUE(result.success) << c.what;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(grid.at(7 + i, 9).foreground, GroundBlock(c.after[i])) << c.what << ", column " << 7 + i;
    }
    EXPECT_EQ(grid.at(10, 11).foreground.type, FindForegroundBlockId("WOOD_PLANKS")) << c.what;
  }
}

TEST_F(StructureStampTest, TheFillReachesTheFoundationDepth) {
  const Template house = House();
  auto grid = EmptyGrid(20, 20);
  FillGround(grid, 6, "STONE");
  // Columns 8 .. 11: five of the box's nine cells are solid.
  PaintRow(grid, 8, 9, "....");
  PaintRow(grid, 8, 8, "rr.r");
  PaintRow(grid, 8, 7, "rrrr");
  StructureOptions options;
  options.foundationWidth = 3;
  options.foundationDepth = 3;  // rows 9, 8, 7 of columns 8 .. 10
  Random random(1);
  ASSERT_TRUE(TryPlaceStructure(grid, random, &house, options, 10, 10).success);
  for (int x = 9; x <= 11; ++x) {
    EXPECT_EQ(grid.at(x, 8).foreground.type, FindForegroundBlockId("STONE")) << x;
    EXPECT_EQ(grid.at(x, 7).foreground.type, FindForegroundBlockId("STONE")) << x;
  }
  // With the default offset the house sinks one row, onto the filled row 9.
  EXPECT_EQ(grid.at(9, 9).foreground.type, FindForegroundBlockId("WOOD_PLANKS"));
  EXPECT_EQ(grid.at(10, 9).foreground.type, FindForegroundBlockId("STONE"));
}

TEST_F(StructureStampTest, ThinGroundLowersTheStructureOneRowPerAttempt) {
  const Template house = House();
  const struct {
    int attempts;
    int depth;  // empty rows under the house before the ground
    bool placed;
  } cases[] = {{5, 0, true}, {5, 4, true}, {5, 5, false}, {2, 1, true}, {2, 2, false}, {0, 0, false}};
  for (const auto& c : cases) {
    auto grid = EmptyGrid(20, 20);
    FillGround(grid, 9 - c.depth, "STONE");
    const auto before = grid;
    Random random(1);
    StructureOptions options;
    options.attempts = c.attempts;
    const StampResult result = TryPlaceStructure(grid, random, &house, options, 10, 10);
    EXPECT_EQ(result.success, c.placed) << c.attempts << " attempts, depth " << c.depth;
    if (!c.placed) {
      EXPECT_TRUE(test::SameCells(grid, before)) << c.attempts << " attempts, depth " << c.depth;
      continue;
    }
    // Stamped one row under the row that found ground (the default offset).
    EXPECT_EQ(result.origin, sf::Vector2i(9, 10 - c.depth - 1)) << c.depth;
  }
}

TEST_F(StructureStampTest, TheStampMirrorsAndReplacesAsTheOptionsSay) {
  TemplatePicture picture;
  picture.foreground = {"LW."};
  picture.blocks = {{'L', "LUMBER"}, {'W', "WOOD_PLANKS"}};
  picture.anchorX = 0;
  picture.anchorY = 0;
  picture.baseW = 2;
  const Template shed = BuildTemplate(picture);
  const std::uint16_t lumber = FindForegroundBlockId("LUMBER");
  const std::uint16_t planks = FindForegroundBlockId("WOOD_PLANKS");
  const std::uint16_t brick = FindForegroundBlockId("STONE_BRICK");

  StructureOptions options;
  options.offsetY = 0;
  options.flip = true;  // anchor column 2 of 3: the shed spans x - 2 .. x
  options.replacementMode = BlockReplacementMode::Map;
  options.blockReplacements[{lumber, true}] = brick;
  auto grid = EmptyGrid(20, 20);
  FillGround(grid, 9, "STONE");
  Random random(1);
  const StampResult result = TryPlaceStructure(grid, random, &shed, options, 10, 10);
  ASSERT_TRUE(result.success);
  EXPECT_EQ(grid.at(10, 10).foreground.type, brick);  // the mirrored, replaced lumber
  EXPECT_EQ(grid.at(9, 10).foreground.type, planks);
  EXPECT_EQ(grid.at(8, 10).foreground.type, 0);
}

TEST(StructureStampDeathTest, AStructureWithoutTemplateIsAFailedCheck) {
  EXPECT_DEATH(test::DiesByFatal([] {
                 auto grid = EmptyGrid(8, 8);
                 Random random(1);
                 TryPlaceStructure(grid, random, nullptr, StructureOptions(), 4, 4);
               }),
               "Check failed: \\(tmpl != nullptr\\): ");
}

// --- The search around a cell ---------------------------------------------------------

class StructureNearTest : public test::ToolkitTest {
 protected:
  void SetUp() override {
    test::ToolkitTest::SetUp();
    house = House();
    LoadedResource record;
    record.id = house.resourceId;
    record.classType = &typeid(Template);
    record.object = &house;
    record.name = house.name.c_str();
    ASSERT_TRUE(gCore->resources->insert(record));
  }

  Template house;
};

TEST_F(StructureNearTest, TheBoxIsClampedToTheGrid) {
  const struct {
    const char* what;
    int groundTop;  // ground rows 0 .. groundTop
    int x, y;
  } cases[] = {
      {"middle", 9, 20, 10},
      {"left edge", 9, 1, 10},
      {"right edge", 9, 38, 10},
      {"top edge", 9, 20, 13},
      {"floor next to the bottom row", 1, 20, 3},
  };
  for (const auto& c : cases) {
    auto grid = EmptyGrid(40, 14);
    FillGround(grid, c.groundTop, "STONE");
    Random random(9);
    test::LogCapture log;
    const StructurePlacement placement =
        PlaceStructureNear(grid, random, house.resourceId, 30, false, c.x, c.y, BlockReplacementMap());
    ASSERT_TRUE(placement.placed) << c.what;
    EXPECT_TRUE(log.lines().empty()) << c.what << ": " << log.lines().front();
    // The house stands in the grid, on the ground, within the first boxes.
    EXPECT_GE(placement.originX, 0) << c.what;
    EXPECT_LE(placement.originX + 2, 39) << c.what;
    EXPECT_LE(std::abs(placement.x - c.x), 4) << c.what;
    EXPECT_EQ(grid.at(placement.originX, placement.originY).foreground.type, FindForegroundBlockId("WOOD_PLANKS"))
        << c.what;
    EXPECT_EQ(grid.at(placement.originX, placement.originY - 1).foreground.type, FindForegroundBlockId("STONE"))
        << c.what;
  }
}

TEST_F(StructureNearTest, AMapReplacesTheStructuresBlocks) {
  auto grid = EmptyGrid(40, 20);
  FillGround(grid, 9, "STONE");
  BlockReplacementMap map;
  map[{FindForegroundBlockId("WOOD_PLANKS"), true}] = FindForegroundBlockId("STONE_BRICK");
  Random random(9);
  const StructurePlacement placement = PlaceStructureNear(grid, random, house.resourceId, 30, false, 20, 10, map);
  ASSERT_TRUE(placement.placed);
  EXPECT_EQ(grid.at(placement.originX, placement.originY).foreground.type, FindForegroundBlockId("STONE_BRICK"));
}

TEST_F(StructureNearTest, NoTemplateOrNoFloorIsAQuietFailure) {
  auto grid = EmptyGrid(40, 20);
  Random random(9);
  test::LogCapture log;
  EXPECT_FALSE(PlaceStructureNear(grid, random, GetResourceID("template/test/missing"), 30, false, 20, 10,
                                  BlockReplacementMap())
                   .placed);
  EXPECT_FALSE(PlaceStructureNear(grid, random, house.resourceId, 30, false, 20, 10, BlockReplacementMap()).placed);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(random.state, Random(9).state);
}

}  // namespace
}  // namespace tq
