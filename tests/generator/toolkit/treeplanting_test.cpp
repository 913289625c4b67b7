// Planting trees, bushes and saplings along a range: the walk and its end,
// tree widths by position, counted coverage and sapling spots, with
// recording stamps and with the real tree placement.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/treeplanting.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {
namespace {

using test::EmptyGrid;

struct PlantCall {
  const Template* tmpl;
  int x;
  int y;
  int kind;
};

// Records every tree or bush it is asked to place; succeeds where accept
// says so with the given bounds and one object at the cell.
struct FakePlant {
  std::vector<PlantCall> calls;
  std::function<bool(int x, int y)> accept = [](int, int) { return false; };
  sf::IntRect bounds;

  PlantStamp stamp() {
    return [this](Array2D<BlockData>&, Random&, const Template* t, int x, int y, int kind) {
      calls.push_back({t, x, y, kind});
      StampResult result;
      if (!accept(x, y)) return result;
      result.success = true;
      result.bounds = bounds;
      WorldObjectInfo object;
      object.x = x;
      object.y = y;
      result.objects.push_back(object);
      return result;
    };
  }

  std::vector<int> xs() const {
    std::vector<int> list;
    for (const PlantCall& c : calls) list.push_back(c.x);
    return list;
  }
};

// A template with the given full and hard widths.
Template Tree(int w, int hard) {
  Template t;
  t.w = w;
  t.h = 4;
  t.hardBounds = {0, 0, hard, 4};
  return t;
}

class TreePlantingTest : public test::ToolkitTest {
 protected:
  // Stone in rows 0 .. floorRow of every column.
  static Array2D<BlockData> Floor(int width, int height, int floorRow) {
    auto grid = EmptyGrid(width, height);
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y <= floorRow; ++y) grid.at(x, y).foreground = FgBlock("STONE");
    }
    return grid;
  }

  static std::set<ResourceID> Ids(const std::vector<const char*>& names) {
    std::set<ResourceID> ids;
    for (const char* name : names) ids.insert(GetResourceID(name));
    return ids;
  }
};

TEST_F(TreePlantingTest, TheWalkStepsByTheWidthsPlantedLatelyAndAlwaysEnds) {
  // One tree template (5 wide, hard 3), no bushes or saplings, nothing
  // placed: one stamp per step on the single row. The step is
  // trunc(mean * (avgFull - avgHard) + avgHard), the averages halving toward
  // each new width.
  struct Case {
    const char* what;
    unsigned left, right;
    double mean;
    int w, hard;
    std::vector<int> columns;
  };
  const Case cases[] = {
      {"first column left + step, never left", 10, 30, 1.0, 5, 3, {12, 15, 19, 23, 27}},
      {"steps moving back end the walk below column 0", 10, 30, -5.0, 5, 3, {7, 2}},
      {"a range ending at the top of the unsigned range does not wrap", UINT_MAX - 3, UINT_MAX, 1.0, 5, 3, {}},
      // Every step truncates to 0: the walk gives up after 100 such steps.
      {"templates without width", 10, 30, 1.0, 0, 0, std::vector<int>(99, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto grid = EmptyGrid(64, 64);
    Random random(4);
    const Template tree = Tree(c.w, c.hard);
    FakePlant trees;
    FakePlant bushes;
    const PlantingResult result = PlantTreesAndBushesInRegion(grid, random, c.left, c.right, 20, 21, c.mean, 0.0,
                                                              {&tree}, {}, 5, trees.stamp(), bushes.stamp());
    EXPECT_EQ(trees.xs(), c.columns);
    EXPECT_TRUE(bushes.calls.empty());
    EXPECT_EQ(result.count, 0);
  }
}

TEST_F(TreePlantingTest, InvertedRangesWarnAndGiveAnEmptyResult) {
  const Template tree = Tree(5, 3);
  struct Case {
    unsigned left, right, bottom, top;
  };
  const Case cases[] = {{30, 20, 0, 12}, {20, 30, 12, 0}};
  for (const Case& c : cases) {
    auto grid = EmptyGrid(64, 64);
    Random random(4);
    test::LogCapture log;
    FakePlant trees;
    trees.accept = [](int, int) { return true; };
    const PlantingResult result = PlantTreesAndBushesInRegion(grid, random, c.left, c.right, c.bottom, c.top, 1.0,
                                                              0.0, {&tree}, {}, 0, trees.stamp(), trees.stamp());
    EXPECT_EQ(log.count("PlantTreesAndBushesInRegion: left>right || bottom>top"), 1);
    EXPECT_TRUE(trees.calls.empty());
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(result.coverage.width(), 0);
    EXPECT_EQ(result.coverage.height(), 0);
    EXPECT_TRUE(result.objects.empty());
  }
}

TEST(TreePlantingDeathTest, AnEmptyTreeListIsAFailedCheck) {
  EXPECT_DEATH(test::DiesByFatal([] {
                 auto grid = EmptyGrid(64, 64);
                 Random random(4);
                 PlantTreesAndBushesInRegion(grid, random, 0, 30, 0, 10, 1.0, 0.0, {}, {}, 0);
               }),
               "Check failed: \\(treeTemplatesSortedByWidth.size\\(\\) > 0\\): ");
}

TEST_F(TreePlantingTest, WideTreesOnlyNearTheMiddleOfTheRange) {
  // Hard widths 2, 4, 5 and 10: the limit is 8 * (1.05 - z^2) + 4, so 4.4 at
  // the ends (z = 1: widths 2 and 4) and 12.4 in the middle (z = 0: all).
  const Template w2 = Tree(4, 2);
  const Template w4 = Tree(6, 4);
  const Template w5 = Tree(7, 5);
  const Template w10 = Tree(12, 10);
  const std::vector<const Template*> sorted = {&w2, &w4, &w5, &w10};
  const unsigned left = 0;
  const unsigned right = 200;
  std::set<int> atTheEnds;
  std::set<int> nearTheMiddle;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    auto grid = EmptyGrid(256, 64);
    Random random(seed);
    FakePlant trees;
    FakePlant bushes;
    PlantTreesAndBushesInRegion(grid, random, left, right, 20, 21, 1.0, 0.5, sorted, {}, 5, trees.stamp(),
                                bushes.stamp());
    ASSERT_GT(trees.calls.size(), 20u);
    // Each tree is chosen at the column of the step before (left for the first).
    double before = left;
    for (const PlantCall& call : trees.calls) {
      const double z = std::min(std::abs(100.0 - before) / 100.0, 1.0);
      const int width = call.tmpl->hardBounds.width;
      EXPECT_LT(width, 8.0 * (1.05 - z * z) + 4.0) << "seed " << seed << " column " << before;
      if (z == 1.0) atTheEnds.insert(width);
      if (z < 0.2) nearTheMiddle.insert(width);
      before = call.x;
    }
  }
  EXPECT_EQ(atTheEnds, (std::set<int>{2, 4}));
  EXPECT_EQ(nearTheMiddle, (std::set<int>{2, 4, 5, 10}));
}

TEST_F(TreePlantingTest, CoverageCountsEveryPlantedThing) {
  struct Case {
    const char* what;
    sf::IntRect bounds;  // the stamp's: lowest column and row, width and height as differences
    std::vector<sf::Vector2i> cells;
  };
  const Case cases[] = {
      // Rows 29 .. 32 (the area's top is 30 + 3 - 1), columns 20 .. 21.
      {"columns 20 and 21, rows 30 to 33", {20, 30, 1, 3}, {{1, 1}, {1, 2}}},
      // The area's rows run from one below the lowest row to one below the highest.
      {"rows 31 to 34 reach down into band 1", {20, 32, 1, 3}, {{1, 1}, {1, 2}}},
      {"rows 44 to 47 stay in band 2", {20, 45, 1, 3}, {{1, 2}}},
      {"columns 31 to 32 span two bands", {31, 40, 1, 2}, {{1, 2}, {2, 2}}},
      {"cells past the grid are skipped", {60, 60, 10, 10}, {{3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto grid = EmptyGrid(64, 64);
    Random random(8);
    const Template tree = Tree(5, 3);
    FakePlant trees;
    trees.accept = [](int, int) { return true; };
    trees.bounds = c.bounds;
    const PlantingResult result =
        PlantTreesAndBushesInRegion(grid, random, 0, 40, 20, 30, 1.0, 0.0, {&tree}, {}, 5, trees.stamp(),
                                    trees.stamp());
    ASSERT_GE(result.count, 3);
    EXPECT_EQ(trees.calls.size(), static_cast<std::size_t>(result.count));  // the first row took each
    ASSERT_EQ(result.coverage.width(), 4);
    ASSERT_EQ(result.coverage.height(), 4);
    for (int cx = 0; cx < 4; ++cx) {
      for (int cy = 0; cy < 4; ++cy) {
        const bool touched = std::find(c.cells.begin(), c.cells.end(), sf::Vector2i(cx, cy)) != c.cells.end();
        EXPECT_EQ(result.coverage.at(cx, cy), touched ? result.count : 0) << cx << "," << cy;
      }
    }
    // The stamps' objects, in planting order.
    ASSERT_EQ(result.objects.size(), trees.calls.size());
    for (std::size_t i = 0; i < trees.calls.size(); ++i) EXPECT_EQ(result.objects[i].x, trees.calls[i].x);
  }
}

TEST_F(TreePlantingTest, ASaplingNeedsAFloorAndRoomAbove) {
  // Kind 8 over columns 19 .. 20, trees never taking: tree steps of 0 stay on
  // column 19 until a sapling is chosen, whose step of 1 reaches column 20,
  // and the next step ends the walk. Rows 31 .. 39 are searched.
  struct Case {
    const char* what;
    int floorRow;           // stone up to this row
    const char* blockName;  // a block put at `block`, or null
    sf::Vector2i block;
    sf::Vector2i sapling;  // (-1, -1): none
    std::vector<sf::Vector2i> cells;
  };
  const Case cases[] = {
      {"on the floor under the first free cell", 30, nullptr, {}, {20, 31}, {{1, 1}, {1, 2}}},
      {"two rows lower is still in reach", 28, nullptr, {}, {20, 29}, {{1, 1}}},
      {"three rows lower is out of reach", 27, nullptr, {}, {-1, -1}, {}},
      {"a platform is no floor", 29, "PLATFORM", {20, 30}, {-1, -1}, {}},
      {"a block in the 3 by 3 box above", 30, "STONE", {21, 33}, {-1, -1}, {}},
  };
  const std::set<ResourceID> ironoak =
      Ids({"wo/ironoak_sapling", "wo/ironoak_sapling_medium", "wo/ironoak_sapling_small"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto grid = Floor(64, 64, c.floorRow);
    if (c.blockName != nullptr) grid.at(c.block).foreground = FgBlock(c.blockName);
    Random random(6);
    const Template tree = Tree(1, 1);
    FakePlant trees;
    const PlantingResult result =
        PlantTreesAndBushesInRegion(grid, random, 19, 20, 31, 40, 0.0, 0.0, {&tree}, {}, 8, trees.stamp(),
                                    trees.stamp());
    for (const PlantCall& call : trees.calls) EXPECT_EQ(call.x, 19);
    ASSERT_FALSE(trees.calls.empty());
    if (c.sapling.x < 0) {
      EXPECT_EQ(result.count, 0);
      EXPECT_TRUE(result.objects.empty());
      continue;
    }
    ASSERT_EQ(result.count, 1);
    ASSERT_EQ(result.objects.size(), 1u);
    const WorldObjectInfo& o = result.objects[0];
    EXPECT_EQ(o.kind, WorldObjectType::WorldObject);
    EXPECT_EQ(ironoak.count(o.type), 1u);
    EXPECT_EQ(o.x, c.sapling.x);
    EXPECT_EQ(o.y, c.sapling.y);
    EXPECT_EQ(o.attachX, c.sapling.x);
    EXPECT_EQ(o.attachY, c.sapling.y - 1);
    EXPECT_EQ(o.layer, 2);
    EXPECT_EQ(o.sprite, ResourceID());
    for (int cx = 0; cx < 4; ++cx) {
      for (int cy = 0; cy < 4; ++cy) {
        const bool touched = std::find(c.cells.begin(), c.cells.end(), sf::Vector2i(cx, cy)) != c.cells.end();
        EXPECT_EQ(result.coverage.at(cx, cy), touched ? 1 : 0) << cx << "," << cy;
      }
    }
  }
}

TEST_F(TreePlantingTest, BushesAndSaplingsOnlyWhereTheKindAndListHaveThem) {
  const Template tree = Tree(5, 3);
  const Template bush = Tree(3, 2);
  struct Case {
    int kind;
    bool withBushes;
    std::vector<const char*> saplings;
  };
  const Case cases[] = {
      {0, true, {"wo/tree_sapling", "wo/tree_sapling_med", "wo/tree_sapling_small"}},
      {1, false, {"wo/tree_ghost_sapling", "wo/tree_ghost_sapling_med", "wo/tree_ghost_sapling_small"}},
      {8, true, {"wo/ironoak_sapling", "wo/ironoak_sapling_medium", "wo/ironoak_sapling_small"}},
      {9, true, {}},
      {5, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto grid = Floor(512, 64, 30);
    Random random(12);
    FakePlant trees;
    FakePlant bushes;
    std::vector<const Template*> bushList;
    if (c.withBushes) bushList.push_back(&bush);
    const PlantingResult result = PlantTreesAndBushesInRegion(grid, random, 0, 500, 31, 32, 1.0, 0.5, {&tree},
                                                              bushList, c.kind, trees.stamp(), bushes.stamp());
    EXPECT_GT(trees.calls.size(), 20u);
    EXPECT_EQ(!bushes.calls.empty(), c.withBushes);
    for (const PlantCall& call : bushes.calls) EXPECT_EQ(call.tmpl, &bush);
    for (const PlantCall& call : trees.calls) {
      EXPECT_EQ(call.tmpl, &tree);
      EXPECT_EQ(call.kind, c.kind);
    }
    // Only saplings were placed.
    EXPECT_EQ(result.count > 0, !c.saplings.empty());
    const std::set<ResourceID> names = Ids(c.saplings);
    std::set<ResourceID> seen;
    for (const WorldObjectInfo& o : result.objects) seen.insert(o.type);
    EXPECT_EQ(seen, names);
  }
}

TEST_F(TreePlantingTest, PlantsRealTreesReproducibly) {
  test::TemplatePicture picture;
  picture.foreground = {"lll", ".T.", ".T."};
  picture.blocks = {{'l', "LEAVES"}, {'T', "LUMBER"}};
  picture.anchorX = 1;
  picture.anchorY = 2;
  picture.baseX = 0;
  picture.baseW = 3;
  Template tree = test::BuildTemplate(picture);
  // Hard width 1 of 3: steps of about seven columns keep the trees apart.
  tree.hardBounds = {1, 0, 1, 3};

  auto plant = [&](std::uint32_t seed, Array2D<BlockData>& grid) {
    for (int x = 0; x < grid.width(); ++x) {
      for (int y = 0; y <= 9; ++y) grid.at(x, y).foreground = FgBlock("SOIL");
    }
    Random random(seed);
    return PlantTreesAndBushesInRegion(grid, random, 2, 60, 10, 14, 3.0, 0.5, {&tree}, {}, 5);
  };
  auto grid = EmptyGrid(64, 32);
  const PlantingResult result = plant(31, grid);
  ASSERT_GT(result.count, 3);
  int trunks = 0;
  for (int x = 0; x < 64; ++x) trunks += grid.at(x, 10).foreground.type == Fg("LUMBER") ? 1 : 0;
  EXPECT_EQ(trunks, result.count);
  int covered = 0;
  for (int cx = 0; cx < 4; ++cx) covered += result.coverage.at(cx, 0);
  EXPECT_GE(covered, result.count);

  auto again = EmptyGrid(64, 32);
  const PlantingResult second = plant(31, again);
  EXPECT_TRUE(test::SameCells(grid, again));
  EXPECT_EQ(second.count, result.count);
  EXPECT_EQ(second.coverage, result.coverage);
}

}  // namespace
}  // namespace tq
