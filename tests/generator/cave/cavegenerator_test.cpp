// The shared cave builder over small shape lists with the game's block
// table: which corners each raster cell asks for, full and sloped blocks,
// the winning block type, clearing shapes, walls, caves and their
// thresholds, sub-chunks, and the draws it makes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "generator/support/toolkit_fixture.h"
#include "renderer/support/fatal.h"
#include "tq/common/polygonloop.h"
#include "tq/common/random/random.h"
#include "tq/generator/cave/cavegenerator.h"
#include "tq/generator/shapes/smoothpolygon.h"
#include "tq/generator/framework/blockdecoration.h"

namespace tq::cavegen_test {
namespace {

struct User {
  int calls = 0;  // the number of the call that wrote it, from 1
  int cornerX = 0;
  int cornerY = 0;
};

// A raster from rows (top row first): '#' full, '1'..'4' the shapes with one
// corner outside, '.' empty. Every run of every cell is `tag`, so each mean
// of a sample is the tag too, and the test callback knows the shape by it.
RasterisedPolygon Raster(const std::vector<std::string>& rows, int x, int y, double tag) {
  RasterisedPolygon raster;
  raster.height = static_cast<int>(rows.size());
  raster.width = static_cast<int>(rows[0].size());
  raster.x = x;
  raster.y = y;
  raster.valid = true;
  raster.blocks.resize(raster.width, raster.height, RasterisedPolygon::BlockInfo());
  for (int r = 0; r < raster.height; ++r) {
    for (int i = 0; i < raster.width; ++i) {
      const char c = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)];
      RasterisedPolygon::BlockInfo& cell = raster.blocks.at(i, raster.height - 1 - r);
      cell.shape = c == '#' ? BlockShape::Full : c == '.' ? BlockShape::Empty : static_cast<BlockShape>(c - '0');
      cell.upRun = cell.downRun = cell.rightRun = cell.leftRun = tag;
    }
  }
  return raster;
}

// An outline whose bounds reach up to topY (nothing else of it is read).
PolygonLoop Outline(double topY) {
  PolygonLoop loop;
  loop.maxCorner = {0.0, topY};
  return loop;
}

// One shape of a case: its action, its raster, and how the callback decides
// its corners: one rule character for every corner, or a picture of the
// world's corners (top row first). Rules: 's' stone, 'g' granite, 'c' coal
// (variant 1), each solid in front of an altar wall; 'w' the wall alone;
// 'o' open cave space (a seed), 'h' open but no seed (-0.3), 'p' at -0.4
// (open, no seed), 'q' at -0.15 (closed); '.' left as it came.
struct ShapeSpec {
  int marker = 0;
  std::vector<std::string> rows;
  int x = 0;
  int y = 0;
  std::vector<std::string> rule;
  double topY = 0.0;
};

struct CaveSpec {
  sf::Vector2i centre;
  int size = 0;
  sf::IntRect bounds;
  std::vector<sf::Vector2i> cells;  // empty: not compared
};

struct EdgeCase {
  const char* name;
  sf::Vector2i world;
  std::vector<ShapeSpec> shapes;
  // Foreground, top row first: '.' air, '#' stone, 'c' coal, 'g' granite,
  // '1'..'4' stone slopes and 'A'..'D' granite slopes by the missing
  // corner (upper left, lower left, upper right, lower right).
  std::vector<std::string> foreground;
  // Background: '.' none, 'w' the altar wall.
  std::vector<std::string> background;
  std::vector<CaveSpec> caves;
  int draws = 0;
};

class CaveGeneratorTest : public test::ToolkitTest {
 protected:
  static CaveCell Decide(char rule) {
    CaveCell cell;
    const auto solid = [&cell](const char* block) {
      cell.fgDensity = 1.0f;
      cell.fgBlock = Block(Fg(block));
      cell.bgDensity = 1.0f;
      cell.bgBlock = Block(Wall("ALTAR_WALL"));
    };
    switch (rule) {
      case 's': solid("STONE"); break;
      case 'g': solid("GRANITE"); break;
      case 'c':
        solid("COAL");
        cell.fgBlock.variant = 1;
        break;
      case 'w':
        cell.bgDensity = 0.5f;
        cell.bgBlock = Block(Wall("ALTAR_WALL"));
        break;
      case 'o': cell.isCave = true; break;
      case 'h': cell.isCave = true; cell.fgDensity = -0.3f; break;
      case 'p': cell.isCave = true; cell.fgDensity = -0.4f; break;
      case 'q': cell.isCave = true; cell.fgDensity = -0.15f; break;
      default: break;
    }
    return cell;
  }

  static std::vector<RasterisedShape> Shapes(const std::vector<ShapeSpec>& specs) {
    std::vector<RasterisedShape> shapes;
    for (std::size_t i = 0; i < specs.size(); ++i) {
      const ShapeSpec& s = specs[i];
      shapes.emplace_back(s.marker, Outline(s.topY), Raster(s.rows, s.x, s.y, static_cast<double>(i + 1)));
    }
    return shapes;
  }

  // Runs the builder with the test callback over the specs.
  static Caves<User> Run(const std::vector<ShapeSpec>& specs, sf::Vector2i world, Random& random) {
    int calls = 0;
    const auto callback = [&specs, &calls](const CaveSample& sample, const double&, CaveCell& cell, User& user) {
      const ShapeSpec& spec = specs[static_cast<std::size_t>(sample.distPosY) - 1];
      const int cx = static_cast<int>(sample.position.x);
      const int cy = static_cast<int>(sample.position.y);
      char rule = spec.rule[0][0];
      if (spec.rule.size() > 1) {
        rule = spec.rule[spec.rule.size() - 1 - static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)];
      }
      if (rule != '.') cell = Decide(rule);
      user = {++calls, cx, cy};
    };
    return GenerateCaves<User>(Shapes(specs), world, callback, random);
  }

  static char ForegroundChar(const Block& block) {
    if (block == Block()) return '.';
    const std::pair<char, const char*> plain[] = {{'#', "STONE"}, {'g', "GRANITE"}};
    for (const auto& [c, name] : plain) {
      if (block == Block(Fg(name))) return c;
    }
    Block coal(Fg("COAL"));
    coal.variant = 1;
    if (block == coal) return 'c';
    for (int shape = 1; shape <= 4; ++shape) {
      for (const auto& [first, name] : {std::pair{'1', "STONE_SLOPE"}, std::pair{'A', "GRANITE_SLOPE"}}) {
        Block slope(Fg(name));
        slope.flipH = shape == 3 || shape == 4;
        slope.flipV = shape == 2 || shape == 4;
        if (block == slope) return static_cast<char>(first + shape - 1);
      }
    }
    return '?';
  }

  static std::vector<std::string> Picture(const Array2D<BlockData>& blocks, bool foreground) {
    std::vector<std::string> rows;
    for (int y = blocks.height() - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < blocks.width(); ++x) {
        const BlockData& cell = blocks.at(x, y);
        if (foreground) {
          row += ForegroundChar(cell.foreground);
        } else {
          row += cell.background == Block() ? '.' : cell.background == Block(Wall("ALTAR_WALL")) ? 'w' : '?';
        }
      }
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(CaveGeneratorTest, EdgeCases) {
  const std::vector<EdgeCase> cases = {
      {"no shapes", {4, 2}, {}, {"....", "...."}, {"....", "...."}, {}, 0},
      // Each kind asks all corners but one, so an isolated cell becomes a
      // slope: kind 1 misses its lower left, 2 its upper right, 3 its upper
      // left, 4 its lower right. The cells between share two corners each.
      {"one slope per kind",
       {10, 3},
       {{0, {"1..2..3..4"}, 0, 1, {"s"}}},
       {"..........", "2..3..1..4", ".........."},
       {"..........", "..........", ".........."},
       {},
       0},
      // The empty cell between takes its four corners from its neighbours.
      {"a skipped cell filled by its neighbours' corners",
       {6, 4},
       {{0, {"1.#"}, 1, 1, {"s"}}},
       {"......", "......", ".2##..", "......"},
       {"......", "......", "..ww..", "......"},
       {},
       0},
      // Types by frequency, ties to the earlier corner (A, B, C, D): coal
      // twice against stone (no coal slope: the plain block with its
      // state); granite twice against stone, as a slope; two against two
      // goes to A; three types with A missing leave the air slot winning.
      {"the winning type",
       {10, 1},
       {{0, {"1..4..#..1"}, 0, 0, {"cc.gg.sg.cg", ".s.s..gs..s"}}},
       {"c..D..g..."},
       {"......w..."},
       {},
       0},
      {"two solid corners make no block",
       {5, 1},
       {{0, {"#####"}, 0, 0, {".s....", "s..ss."}}},
       {"....."},
       {"....."},
       {},
       0},
      // A clearing shape over the middle column keeps the walls.
      {"a clearing shape",
       {6, 4},
       {{0, {"####", "####"}, 1, 1, {"s"}}, {1, {"#", "#"}, 2, 1, {"s"}}},
       {"......", "....#.", "....#.", "......"},
       {"......", ".wwww.", ".wwww.", "......"},
       {},
       0},
      // The second shape's callback leaves its corners as they came: the
      // default cell replaces the first shape's answer.
      {"an untouched corner replaces an earlier one",
       {5, 3},
       {{0, {"###"}, 1, 1, {"s"}}, {0, {"#"}, 3, 1, {"."}}},
       {".....", ".#...", "....."},
       {".....", ".w...", "....."},
       {},
       0},
      {"walls without blocks",
       {3, 1},
       {{0, {"##"}, 0, 0, {"w"}}},
       {"..."},
       {"ww."},
       {},
       0},
      // Five open cells make no cave, six do: the seed twice, then the
      // cells as reached, the centre truncated, top one above the row.
      {"cave sizes",
       {10, 12},
       {{0, {"######"}, 3, 10, {"o"}}, {0, {"#####"}, 0, 0, {"o"}}},
       {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", "..........", ".........."},
       {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", "..........", ".........."},
       {{{5, 10}, 6, {3, 11, 6, 1}, {}}},
       10},
      // Only a corner below -0.4 seeds a cave and only one below -0.15 opens
      // it (single precision: -0.4f and -0.15f themselves do neither); the
      // open run beyond the closed cell has no seed and makes no cave.
      {"cave thresholds",
       {16, 3},
       {{0, {"################"}, 0, 1, {".................", "ohhhhhqphhhhhhhhh", "................."}}},
       {"................", "................", "................"},
       {"................", "................", "................"},
       {{{2, 1}, 6, {0, 2, 6, 1}, {{0, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}}},
       0},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Random random(77);
    const Random before = random;
    const Caves<User> caves = Run(c.shapes, c.world, random);
    EXPECT_EQ(Picture(caves.blocks, true), c.foreground);
    EXPECT_EQ(Picture(caves.blocks, false), c.background);
    ASSERT_EQ(caves.caves.size(), c.caves.size());
    for (std::size_t i = 0; i < c.caves.size(); ++i) {
      const BlockCluster& cave = caves.caves[i];
      EXPECT_EQ(sf::Vector2i(cave.x, cave.y), c.caves[i].centre);
      EXPECT_EQ(cave.count, c.caves[i].size);
      EXPECT_EQ(cave.bounds, c.caves[i].bounds);
      EXPECT_EQ(cave.cells.size(), static_cast<std::size_t>(cave.count) + 1);
      if (!c.caves[i].cells.empty()) {
        EXPECT_EQ(cave.cells, c.caves[i].cells);
      }
    }
    EXPECT_EQ(test::DrawsBetween(before, random), c.draws);
    // Nothing else of the cells is written.
    for (int x = 0; x < caves.blocks.width(); ++x) {
      for (int y = 0; y < caves.blocks.height(); ++y) {
        const BlockData& cell = caves.blocks.at(x, y);
        EXPECT_TRUE(cell.foregroundExtra == 0 && cell.backgroundExtra == 0 && cell.spare == 0 && !cell.fluid &&
                    !cell.fire && cell.fluidKind == 0);
      }
    }
    EXPECT_EQ(caves.userBlocks.width(), c.world.x);
    EXPECT_EQ(caves.userBlocks.height(), c.world.y);
  }
}

TEST_F(CaveGeneratorTest, TheCallbackIsAskedPerCellAndCornerInOrder) {
  // A kind-1 cell at raster (0, 0) and a full cell above it; then a clearing
  // shape over both, a shape of an unknown action and a clearing shape over
  // the full cell. The greatest top, 9, is the skipped shape's.
  std::vector<RasterisedShape> shapes;
  shapes.emplace_back(0, Outline(-4.0), Raster({"#.", "1#"}, 2, 1, 1.0));
  shapes.emplace_back(1, Outline(2.5), Raster({"#", "1"}, 2, 1, 2.0));
  shapes.emplace_back(7, Outline(9.0), Raster({"#"}, 0, 0, 3.0));  // skipped, yet its top counts
  shapes.emplace_back(1, Outline(0.0), Raster({"#"}, 3, 1, 4.0));
  struct Call {
    sf::Vector2<double> position;
    double maxShapeY;
  };
  std::vector<Call> calls;
  const auto callback = [&calls](const CaveSample& sample, const double& maxShapeY, CaveCell& cell, User& user) {
    EXPECT_EQ(cell.fgDensity, -1.0f);
    EXPECT_EQ(user.calls, 0);
    calls.push_back({sample.position, maxShapeY});
    user = {static_cast<int>(calls.size()), static_cast<int>(sample.position.x), static_cast<int>(sample.position.y)};
  };
  Random random(5);
  const Caves<User> caves = GenerateCaves<User>(shapes, {6, 4}, callback, random);
  const std::vector<sf::Vector2<double>> expected = {
      {3, 1}, {2, 2}, {3, 2},          // raster (0, 0), kind 1: not its lower left
      {2, 2}, {3, 2}, {2, 3}, {3, 3},  // raster (0, 1)
      {3, 1}, {4, 1}, {3, 2}, {4, 2},  // raster (1, 0)
  };
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].position, expected[i]) << i;
    EXPECT_EQ(calls[i].maxShapeY, 9.0);
  }
  // Each cell keeps the record of its last corner. The clearing shape's
  // kind-1 cell does not ask its lower left corner and keeps its record;
  // its full cell above and the last shape's cell are reset.
  EXPECT_EQ(caves.userBlocks.at(2, 1).calls, 3);
  EXPECT_EQ(caves.userBlocks.at(2, 2).calls, 0);
  EXPECT_EQ(caves.userBlocks.at(3, 1).calls, 0);
  EXPECT_EQ(caves.userBlocks.at(0, 0).calls, 0);

  // No shapes, or only shapes below 0: the callback would see 0.
  std::vector<RasterisedShape> low;
  low.emplace_back(0, Outline(-3.0), Raster({"#"}, 0, 0, 1.0));
  double seen = -1.0;
  GenerateCaves<User>(
      low, {2, 2}, [&seen](const CaveSample&, const double& maxShapeY, CaveCell&, User&) { seen = maxShapeY; },
      random);
  EXPECT_EQ(seen, 0.0);
}

TEST_F(CaveGeneratorTest, SamplesAverageSevenCellsWithTheCentreStandingIn) {
  // One row of five cells, the fourth empty, and a column of two; each cell
  // has its own runs (up x, down 10x, right 100x, left 1000x of its number).
  RasterisedPolygon raster = Raster({"#....", "###.#"}, 0, 0, 0.0);
  const int numbers[5] = {1, 2, 3, 0, 5};
  for (int i = 0; i < 5; ++i) {
    RasterisedPolygon::BlockInfo& cell = raster.blocks.at(i, 0);
    cell.upRun = numbers[i];
    cell.downRun = 10.0 * numbers[i];
    cell.rightRun = 100.0 * numbers[i];
    cell.leftRun = 1000.0 * numbers[i];
  }
  RasterisedPolygon::BlockInfo& above = raster.blocks.at(0, 1);
  above.upRun = 7.0;
  above.rightRun = 9.0;
  above.leftRun = 9.0;
  std::vector<RasterisedShape> shapes;
  shapes.emplace_back(0, Outline(0.0), raster);
  std::vector<CaveSample> samples;
  Random random(1);
  GenerateCaves<User>(
      shapes, {8, 8},
      [&samples](const CaveSample& sample, const double&, CaveCell&, User&) { samples.push_back(sample); }, random);
  ASSERT_EQ(samples.size(), 20u);
  // Cell (0, 0): row x -3 .. 3 holds cells 0, 1, 2 and the empty 3; the
  // rest and the empty one count as cell 0. Column: cell (0, 1) and six
  // stand-ins.
  const CaveSample& first = samples[0];
  EXPECT_DOUBLE_EQ(first.distPosY, (1 + 1 + 1 + 1 + 2 + 3 + 1) / 7.0);
  EXPECT_DOUBLE_EQ(first.distNegY, (10 + 10 + 10 + 10 + 20 + 30 + 10) / 7.0);
  EXPECT_DOUBLE_EQ(first.distPosX, (6 * 100 + 9) / 7.0);
  EXPECT_DOUBLE_EQ(first.distNegX, (6 * 1000 + 9) / 7.0);
  // Cell (4, 0), the last asked: cells 1 and 2, then the empty cell and
  // the three outside ones as itself.
  const CaveSample& last = samples.back();
  EXPECT_EQ(last.position, sf::Vector2<double>(5, 1));
  EXPECT_DOUBLE_EQ(last.distPosY, (2 + 3 + 5 + 5 + 5 + 5 + 5) / 7.0);
  EXPECT_DOUBLE_EQ(last.distPosX, 500.0);
}

TEST(RasterSamples, AnswerSampleOfBitForBitOrDeclineFractionalRuns) {
  // Rasterised outlines (whole runs) with holes, notches and edges close to
  // the raster's sides: every cell's sample equals SampleOf's exactly.
  const std::vector<std::vector<sf::Vector2<double>>> outlines = {
      {{0, 0}, {13, 0}, {13, 9}, {0, 9}},
      {{0.5, 0.25}, {20.3, 1.7}, {11.2, 6.1}, {19.8, 14.9}, {1.1, 12.4}, {6.7, 6.6}},
      {{3, 0}, {4, 0}, {4, 30}, {3, 30}},
  };
  for (const auto& points : outlines) {
    PolygonLoop loop(points);
    loop.update();
    const RasterisedPolygon raster = RasteriseSmooth(loop);
    cave_detail::RasterSamples samples;
    ASSERT_TRUE(samples.build(raster));
    for (int rx = 0; rx < raster.width; ++rx) {
      for (int ry = 0; ry < raster.height; ++ry) {
        const CaveSample expected = cave_detail::SampleOf(raster, rx, ry);
        const CaveSample got = samples.at(rx, ry);
        ASSERT_EQ(got.distPosY, expected.distPosY) << rx << "," << ry;
        ASSERT_EQ(got.distNegY, expected.distNegY) << rx << "," << ry;
        ASSERT_EQ(got.distPosX, expected.distPosX) << rx << "," << ry;
        ASSERT_EQ(got.distNegX, expected.distNegX) << rx << "," << ry;
      }
    }
  }
  // Runs that are not whole numbers would sum differently in another order.
  cave_detail::RasterSamples samples;
  EXPECT_FALSE(samples.build(Raster({"##", "#."}, 0, 0, 0.1)));
  EXPECT_TRUE(samples.build(Raster({"##", "#."}, 0, 0, 3.0)));
}

TEST_F(CaveGeneratorTest, WallDecorationsDrawAfterTheSeedsInColumnOrder) {
  // Clay walls decorate at random. A 20 by 20 world of walls and open cave
  // space: the builder's draws are the shuffle of the seeds, then one
  // decoration per walled cell, x outer, y inner.
  const Block clay(Wall("CLAY_WALL"));
  const auto callback = [&clay](const CaveSample& sample, const double&, CaveCell& cell, User&) {
    cell.bgDensity = 1.0f;
    cell.bgBlock = clay;
    cell.isCave = sample.position.y < 10;
  };
  std::vector<RasterisedShape> shapes;
  shapes.emplace_back(0, Outline(0.0), Raster(std::vector<std::string>(20, std::string(20, '#')), 0, 0, 1.0));
  Random random(2024);
  Random replay = random;
  const Caves<User> caves = GenerateCaves<User>(shapes, {20, 20}, callback, random);
  ASSERT_EQ(caves.caves.size(), 1u);
  EXPECT_EQ(caves.caves[0].count, 200);
  std::vector<int> seeds(200);
  replay.shuffle(seeds);
  int decorated = 0;
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 20; ++y) {
      Block wall = clay;
      SetRandomDecoration(replay, wall, false);
      EXPECT_EQ(caves.blocks.at(x, y).background, wall) << x << "," << y;
      decorated += wall.aux1 != 0 ? 1 : 0;
    }
  }
  EXPECT_GT(decorated, 0);
  EXPECT_EQ(replay.state, random.state);
  ASSERT_EQ(caves.subChunks.width(), 1);
  ASSERT_EQ(caves.subChunks.height(), 1);
  EXPECT_TRUE(caves.subChunks.at(0, 0).touched);
  EXPECT_EQ(caves.subChunks.at(0, 0).value, 0);

  // The same inputs and seed give the same cells and caves.
  Random again(2024);
  const Caves<User> second = GenerateCaves<User>(shapes, {20, 20}, callback, again);
  EXPECT_TRUE(test::SameCells(caves.blocks, second.blocks));
  EXPECT_EQ(caves.caves[0].cells, second.caves[0].cells);
}

TEST_F(CaveGeneratorTest, SubChunksOfAWorldNoMultipleOf16) {
  // 250 wide: 15 sub-chunks across; the cells from x = 240 on lie past them.
  const auto solid = [](const CaveSample&, const double&, CaveCell& cell, User&) {
    cell.fgDensity = 1.0f;
    cell.bgDensity = 1.0f;
  };
  for (int left : {0, 240}) {
    SCOPED_TRACE(left);
    std::vector<RasterisedShape> shapes;
    shapes.emplace_back(0, Outline(0.0), Raster({std::string(static_cast<std::size_t>(250 - left), '#')}, left, 17, 1.0));
    Random random(3);
    const Caves<User> caves = GenerateCaves<User>(shapes, {250, 40}, solid, random);
    ASSERT_EQ(caves.subChunks.width(), 15);
    ASSERT_EQ(caves.subChunks.height(), 2);
    EXPECT_EQ(caves.blocks.at(249, 17).foreground.type, 205);
    EXPECT_EQ(caves.blocks.at(249, 17).background.type, 17);
    for (int sx = 0; sx < 15; ++sx) {
      EXPECT_EQ(caves.subChunks.at(sx, 1).touched, left == 0) << sx;
      EXPECT_FALSE(caves.subChunks.at(sx, 0).touched) << sx;
    }
  }
}

TEST_F(CaveGeneratorTest, NonPositiveWorldDimensionsFailACheck) {
  const auto nothing = [](const CaveSample&, const double&, CaveCell&, User&) {};
  Random random(1);
  for (sf::Vector2i world : {sf::Vector2i(0, 10), sf::Vector2i(10, -1)}) {
    TQ_EXPECT_FATAL((GenerateCaves<User>({}, world, nothing, random)),
                    "Check failed: (worldDimensions.x > 0 && worldDimensions.y > 0): GenerateCaves: Invalid "
                    "worldDimensions");
  }
}

}  // namespace
}  // namespace tq::cavegen_test
