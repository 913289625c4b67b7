// Trees and bushes on the ground: the spot test and its lowering, roots, the
// random draws, and what the tree kinds change.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "generator/support/ground_fill.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/treeplacement.h"
#include "tq/world/blockdatabase.h"

namespace tq {
namespace {

using test::BuildTemplate;
using test::EmptyGrid;
using test::FillGround;
using test::TemplatePicture;

// Ground pictures: one character per cell.
const std::map<char, const char*>& GroundNames() {
  static const std::map<char, const char*> legend = {
      {'s', "SOIL"}, {'r', "STONE"}, {'b', "STONE_BRICK"}, {'g', "GLOOP"}, {'o', "BONE"},
      {'C', "CLAY"}, {'c', "CLAY_SLOPE"}, {'m', "MUDSTONE"},
  };
  return legend;
}

// Writes the row picture from column left on row y.
void PaintGroundRow(Array2D<BlockData>& grid, int left, int y, const std::string& row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    const auto entry = GroundNames().find(row[i]);
    if (entry == GroundNames().end()) continue;
    grid.at(left + static_cast<int>(i), y).foreground = Block(FindForegroundBlockId(entry->second));
  }
}

class TreePlacementTest : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    p.add("wo", "wo/branch", R"({"name": "Branch", "att": "side"})");
    p.add("wo", "wo/branch_ghost", R"({"name": "Ghost branch", "att": "side"})");
    p.add("wo", "wo/branch_ironoak", R"({"name": "Ironoak branch", "att": "side"})");
  }

  // Three wide, the trunk on the anchor (the middle of the bottom row): the
  // row below it is y - 1, the base its three cells.
  static Template SmallTree() {
    TemplatePicture picture;
    picture.foreground = {"lll", ".T.", ".T."};
    picture.blocks = {{'l', "LEAVES"}, {'T', "LUMBER"}};
    picture.anchorX = 1;
    picture.anchorY = 2;
    picture.baseX = 0;
    picture.baseW = 3;
    return BuildTemplate(picture);
  }

  static StampResult Place(bool bush, Array2D<BlockData>& grid, Random& random, const Template* t, int x, int y,
                           int kind) {
    return bush ? TryPlaceBush(grid, random, t, x, y, kind) : TryPlaceTree(grid, random, t, x, y, kind);
  }
};

TEST_F(TreePlacementTest, ATreeDrawsOnceBeforeItsStampABushNever) {
  const Template tree = SmallTree();
  const struct {
    const char* what;
    bool bush;
    const char* ground;  // the row under the base
    bool placed;
    int draws;
  } cases[] = {
      {"tree on soil", false, "sss", true, 1},
      {"tree on brick", false, "bbb", false, 0},
      {"bush on soil", true, "sss", true, 0},
      {"bush on stone", true, "rrr", false, 0},
  };
  for (const auto& c : cases) {
    auto grid = EmptyGrid(20, 20);
    FillGround(grid, 8, "SOIL");
    PaintGroundRow(grid, 9, 9, c.ground);
    Random random(77);
    const Random before = random;
    const StampResult result = Place(c.bush, grid, random, &tree, 10, 10, 0);
    EXPECT_EQ(result.success, c.placed) << c.what;
    EXPECT_EQ(test::DrawsBetween(before, random), c.draws) << c.what;
  }
}

TEST_F(TreePlacementTest, GroundDecidesAtOnceOrLowersTheTemplate) {
  const Template tree = SmallTree();
  const struct {
    const char* what;
    bool bush;
    std::vector<std::string> rows;  // rows 9, 8, ... under the base; soil below them
    int placedAt;                   // the template's bottom row, -1 for no tree
  } cases[] = {
      {"half open, half soil: first try", false, {"s.s"}, 10},
      {"one foreign cell is allowed", false, {"b.s"}, 10},
      {"brick on two cells", false, {"bb."}, -1},
      {"strange soil on two cells", false, {".gg"}, -1},
      {"bone is ground", false, {"oo."}, 10},
      {"rock is ground", false, {"rrr"}, 10},
      {"foreign ground stops the lowering at once", false, {"...", "bb.", "sss"}, -1},
      {"two open cells: one row lower", false, {"s..", "sss"}, 9},
      {"bush on clay with an upright slope", true, {"cCC"}, 10},
      {"bush on mudstone", true, {"mmm"}, 10},
      {"bush on stone", true, {"rrr"}, -1},
      {"bush on brick", true, {"sbb"}, -1},
      {"bush: foreign ground stops the lowering", true, {"...", "rr.", "sss"}, -1},
  };
  for (const auto& c : cases) {
    auto grid = EmptyGrid(20, 20);
    FillGround(grid, 9 - static_cast<int>(c.rows.size()), "SOIL");
    for (std::size_t i = 0; i < c.rows.size(); ++i) PaintGroundRow(grid, 9, 9 - static_cast<int>(i), c.rows[i]);
    const auto before = grid;
    Random random(5);
    const StampResult result = Place(c.bush, grid, random, &tree, 10, 10, 0);
    if (c.placedAt < 0) {
      EXPECT_FALSE(result.success) << c.what;
      EXPECT_TRUE(test::SameCells(grid, before)) << c.what;
      continue;
    }
    ASSERT_TRUE(result.success) << c.what;
    EXPECT_EQ(result.origin.y, c.placedAt) << c.what;
    EXPECT_EQ(grid.at(10, c.placedAt).foreground.type, FindForegroundBlockId("LUMBER")) << c.what;
  }
}

TEST_F(TreePlacementTest, OverAWideCaveATreeIsLoweredUpToFourRowsThenGivenUp) {
  const Template tree = SmallTree();
  for (int depth = 0; depth <= 5; ++depth) {
    auto grid = EmptyGrid(20, 20);
    FillGround(grid, 9 - depth, "SOIL");  // open cells from row 10 - depth up
    const auto before = grid;
    Random random(3);
    const StampResult result = TryPlaceTree(grid, random, &tree, 10, 10, 0);
    if (depth == 5) {
      EXPECT_FALSE(result.success);
      EXPECT_TRUE(test::SameCells(grid, before));
      EXPECT_EQ(test::DrawsBetween(Random(3), random), 0);
      continue;
    }
    ASSERT_TRUE(result.success) << depth;
    EXPECT_EQ(result.origin.y, 10 - depth);
    EXPECT_EQ(grid.at(10, 10 - depth).foreground.type, FindForegroundBlockId("LUMBER")) << depth;
  }
}

TEST_F(TreePlacementTest, RootsFillTheOpenBaseCellsWithSlopesAtTheEnds) {
  TemplatePicture picture;
  picture.foreground = {"...T...", "...T..."};
  picture.blocks = {{'T', "LUMBER"}};
  picture.anchorX = 3;
  picture.anchorY = 1;
  picture.baseW = 7;
  const Template wide = BuildTemplate(picture);

  const struct {
    bool bush;
    int kind;
    const char* block;  // the root (tree) or base (bush) block
    const char* slope;
  } cases[] = {
      {false, 0, "LUMBER", "LUMBER_SLOPE"},
      {false, 1, "GHOST_LUMBER", "GHOST_LUMBER_SLOPE"},
      {false, 8, "IRONOAK_LUMBER", "IRONOAK_LUMBER_SLOPE"},
      {false, 9, "BLOODOAK_LUMBER", "BLOODOAK_LUMBER_SLOPE"},
      {false, 10, "IRONOAK_LUMBER", "IRONOAK_LUMBER_SLOPE"},
      {false, 42, "LUMBER", "LUMBER_SLOPE"},
      {true, 0, "LUMBER", "LUMBER_SLOPE"},
      {true, 1, "GHOST_LEAVES", "GHOST_LEAVES_SLOPE"},
      {true, 8, "IRONOAK_LEAVES", "IRONOAK_LEAVES_SLOPE"},
      {true, 9, "BLOODOAK_LEAVES", "BLOODOAK_LEAVES_SLOPE"},
      {true, 10, "IRONOAK_LEAVES", "IRONOAK_LEAVES_SLOPE"},
      {true, 42, "LEAVES", "LEAVES_SLOPE"},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.bush ? "bush" : "tree") + " kind " + std::to_string(c.kind);
    auto grid = EmptyGrid(20, 20);
    FillGround(grid, 8, "SOIL");
    PaintGroundRow(grid, 7, 9, ".ss.ss.");  // three open cells of seven: placed here
    Random random(11);
    ASSERT_TRUE(Place(c.bush, grid, random, &wide, 10, 10, c.kind).success) << what;

    Block first(FindForegroundBlockId(c.slope));
    first.flipV = true;
    Block last(FindForegroundBlockId(c.slope));
    last.flipH = true;
    last.flipV = true;
    const Block soil(FindForegroundBlockId("SOIL"));
    const Block expected[] = {first, soil, soil, Block(FindForegroundBlockId(c.block)), soil, soil, last};
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(grid.at(7 + i, 9).foreground, expected[i]) << what << ", base cell " << i;
      EXPECT_EQ(grid.at(7 + i, 9).foregroundExtra, 0) << what;
    }
  }
}

TEST_F(TreePlacementTest, TreeKindsReplaceBlocksAndFixBranches) {
  TemplatePicture picture;
  picture.foreground = {".L.", ".I."};
  picture.blocks = {{'L', "LUMBER"}, {'I', "IRONOAK_LUMBER"}};
  picture.anchorX = 1;
  picture.anchorY = 1;
  picture.baseW = 3;
  Template tree = BuildTemplate(picture);
  tree.objects = {test::TemplateObject("wo/branch", 0, 0, 1, 0), test::TemplateObject("wo/branch_ironoak", 2, 0, -1, 0)};

  const ResourceID branch = GetResourceID("wo/branch");
  const ResourceID ghost = GetResourceID("wo/branch_ghost");
  const ResourceID ironoak = GetResourceID("wo/branch_ironoak");
  const auto placed = WorldObjectType::WorldObject;
  const auto removed = WorldObjectType::Removed;
  const struct {
    bool bush;
    int kind;
    const char* top;
    const char* bottom;
    ResourceID branchType;
    WorldObjectType ironoakKind;
  } cases[] = {
      {false, 0, "LUMBER", "IRONOAK_LUMBER", branch, placed},
      {false, 1, "GHOST_LUMBER", "IRONOAK_LUMBER", ghost, placed},
      {false, 8, "LUMBER", "IRONOAK_LUMBER", branch, placed},
      {false, 9, "LUMBER", "BLOODOAK_LUMBER", branch, removed},
      {true, 1, "GHOST_LUMBER", "IRONOAK_LUMBER", branch, placed},
      {true, 9, "LUMBER", "BLOODOAK_LUMBER", branch, placed},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.bush ? "bush" : "tree") + " kind " + std::to_string(c.kind);
    auto grid = EmptyGrid(20, 20);
    FillGround(grid, 9, "SOIL");
    Random random(21);
    const StampResult result = Place(c.bush, grid, random, &tree, 10, 10, c.kind);
    ASSERT_TRUE(result.success) << what;
    EXPECT_EQ(grid.at(10, 11).foreground.type, FindForegroundBlockId(c.top)) << what;
    EXPECT_EQ(grid.at(10, 10).foreground.type, FindForegroundBlockId(c.bottom)) << what;
    ASSERT_EQ(result.objects.size(), 2u) << what;
    EXPECT_EQ(result.objects[0].type, c.branchType) << what;
    EXPECT_EQ(result.objects[0].kind, placed) << what;
    EXPECT_EQ(result.objects[1].type, ironoak) << what;
    EXPECT_EQ(result.objects[1].kind, c.ironoakKind) << what;
  }
}

TEST_F(TreePlacementTest, ABushWithoutTemplateFailsWithTheStampWarning) {
  auto grid = EmptyGrid(8, 8);
  Random random(1);
  test::LogCapture log;
  EXPECT_FALSE(TryPlaceBush(grid, random, nullptr, 4, 4, 0).success);
  EXPECT_TRUE(log.contains("StampTemplate got null template!"));
}

TEST(TreePlacementDeathTest, ATreeWithoutTemplateIsAFailedCheck) {
  EXPECT_DEATH(test::DiesByFatal([] {
                 auto grid = EmptyGrid(8, 8);
                 Random random(1);
                 TryPlaceTree(grid, random, nullptr, 4, 4, 0);
               }),
               "Check failed: \\(tmpl != nullptr\\): TryPlaceTree got bad template!");
}

}  // namespace
}  // namespace tq
