// Block processes over small block pictures (the game's own block table):
// erosion and growth on both layers, veins through buried clusters, shells,
// the cluster search, and the random draws each makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/blockprocess.h"

namespace tq {
namespace {

// Uniform steps between two states of a source (at most 1000).
int Steps(Random before, const Random& after) {
  int n = 0;
  while (before.state != after.state && n < 1000) {
    before.uniform();
    ++n;
  }
  return n;
}

// Pictures, top row first. Foreground: '#' stone, '/' stone slope, 'o' iron
// ore, 'c' coal, 'k' clay; 'b' a stone wall behind air, 'B' stone in front
// of a stone wall; '.' nothing.
class BlockProcessTest : public test::ToolkitTest {
 protected:
  struct Glyph {
    char c;
    const char* fg;
    const char* bg;
  };
  static constexpr Glyph kGlyphs[] = {{'.', nullptr, nullptr}, {'#', "STONE", nullptr},   {'/', "STONE_SLOPE", nullptr},
                                      {'o', "IRON_ORE", nullptr}, {'c', "COAL", nullptr},  {'k', "CLAY", nullptr},
                                      {'b', nullptr, "STONE_WALL"}, {'B', "STONE", "STONE_WALL"}};

  static std::uint16_t FgOf(const Glyph& g) { return g.fg != nullptr ? Fg(g.fg) : 0; }
  static std::uint16_t BgOf(const Glyph& g) { return g.bg != nullptr ? Wall(g.bg) : 0; }

  static Array2D<BlockData> grid(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    Array2D<BlockData> blocks = test::EmptyGrid(static_cast<int>(rows[0].size()), height);
    for (int row = 0; row < height; ++row) {
      for (int x = 0; x < static_cast<int>(rows[row].size()); ++x) {
        for (const Glyph& g : kGlyphs) {
          if (g.c != rows[row][x]) continue;
          BlockData& cell = blocks.at(x, height - 1 - row);
          cell.foreground = Block(FgOf(g));
          cell.background = Block(BgOf(g));
          // Marks that a write must clear.
          cell.foregroundExtra = cell.backgroundExtra = 1;
        }
      }
    }
    return blocks;
  }

  static std::vector<std::string> picture(const Array2D<BlockData>& blocks) {
    std::vector<std::string> rows(blocks.height(), std::string(blocks.width(), '?'));
    for (int row = 0; row < blocks.height(); ++row) {
      for (int x = 0; x < blocks.width(); ++x) {
        const BlockData& cell = blocks.at(x, blocks.height() - 1 - row);
        for (const Glyph& g : kGlyphs) {
          if (cell.foreground == Block(FgOf(g)) && cell.background == Block(BgOf(g))) rows[row][x] = g.c;
        }
      }
    }
    return rows;
  }

  static sf::IntRect whole(const Array2D<BlockData>& blocks) {
    return {0, blocks.height() - 1, blocks.width(), blocks.height()};
  }
};

TEST_F(BlockProcessTest, ErodeAndGrowAtFullChance) {
  struct Case {
    const char* name;
    int kind;
    const char* block;
    bool foreground;
    std::vector<std::string> rows;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"erode takes exactly the exposed cells; solid blocks shield", BlockProcess::Erode, "IRON_ORE", true,
       {".......",
        ".ooo.#.",
        ".ooo#o#",
        ".ooo.#.",
        "......."},
       {".......",
        ".....#.",
        "..oo#o#",
        ".....#.",
        "......."}},
      {"outside the grid reads as air", BlockProcess::Erode, "IRON_ORE", true,
       {"ooo##",
        "ooo##",
        "#####"},
       {"...##",
        ".oo##",
        "#####"}},
      {"a wall is exposed only where both layers are empty", BlockProcess::Erode, "STONE_WALL", false,
       {"####",
        "#bb.",
        "#bb#",
        "####"},
       {"####",
        "#b..",
        "#bb#",
        "####"}},
      {"growth stays inside the grid", BlockProcess::Grow, "IRON_ORE", true,
       {"...",
        "o.#"},
       {"o..",
        "oo#"}},
      {"walls grow only where both layers are empty", BlockProcess::Grow, "STONE_WALL", false,
       {"#..",
        ".b.",
        "B.#"},
       {"#b.",
        "bbb",
        "Bb#"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Array2D<BlockData> blocks = grid(c.rows);
    BlockProcess process;
    process.kind = c.kind;
    process.block = c.foreground ? Fg(c.block) : Wall(c.block);
    process.foreground = c.foreground;
    process.count = 1;
    process.chance = 1.0;
    process.spread = 1.0;
    Random random(7);
    PerformProcessOnBlocks(blocks, whole(blocks), process, random);
    EXPECT_EQ(picture(blocks), c.expected);
    // Written cells have their mark cleared; nothing outside the grid.
    for (int x = 0; x < blocks.width(); ++x) {
      for (int y = 0; y < blocks.height(); ++y) {
        const BlockData& cell = blocks.at(x, y);
        const auto& rows = c.rows;
        const bool changed = picture(blocks)[rows.size() - 1 - y][x] != rows[rows.size() - 1 - y][x];
        EXPECT_EQ(c.foreground ? cell.foregroundExtra : cell.backgroundExtra, changed ? 0 : 1) << x << "," << y;
      }
    }
    EXPECT_EQ(blocks.at(-1, 0).foreground.type, 0);
    EXPECT_EQ(blocks.at(0, -1).background.type, 0);
  }
}

// A lone ore cell among air: one removal draw, one growth draw per open side,
// and with a spread the patch draw.
TEST_F(BlockProcessTest, ErodeAndGrowDraws) {
  struct Case {
    int kind;
    double spread;
    int count;
    const char* centre;  // the cell's surroundings
    int steps;
  };
  const Case cases[] = {
      {BlockProcess::Erode, 1.0, 1, ".", 1}, {BlockProcess::Grow, 1.0, 1, ".", 5},
      {BlockProcess::Erode, 3.0, 1, ".", 2}, {BlockProcess::Grow, 3.0, 1, ".", 6},
      {BlockProcess::Erode, 1.0, 3, ".", 1}, {BlockProcess::Erode, 1.0, 1, "#", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " spread " + std::to_string(c.spread) + " around " + c.centre);
    const std::string side(3, c.centre[0]);
    Array2D<BlockData> blocks = grid({side, std::string(1, c.centre[0]) + "o" + c.centre[0], side});
    BlockProcess process;
    process.kind = c.kind;
    process.block = Fg("IRON_ORE");
    process.count = c.count;
    process.chance = 1.0;
    process.spread = c.spread;
    Random random(11);
    const Random before = random;
    PerformProcessOnBlocks(blocks, whole(blocks), process, random);
    EXPECT_EQ(Steps(before, random), c.steps);
  }
}

// With a spread of 3 the patch reaches one cell from an exposed cell.
TEST_F(BlockProcessTest, ErodeSpreadPatch) {
  const std::vector<std::string> rows = {".......", ".ooooo.", ".ooooo.", ".ooooo.", ".ooooo.", ".ooooo.", "......."};
  int interiorTaken = 0;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    Array2D<BlockData> blocks = grid(rows);
    BlockProcess process;
    process.kind = BlockProcess::Erode;
    process.block = Fg("IRON_ORE");
    process.count = 1;
    process.chance = 1.0;
    process.spread = 3.0;
    Random random(seed);
    PerformProcessOnBlocks(blocks, whole(blocks), process, random);
    const std::vector<std::string> after = picture(blocks);
    EXPECT_EQ(after[3][3], 'o') << seed;  // two cells from every exposed cell
    for (int r = 1; r <= 5; ++r) {
      for (int x = 1; x <= 5; ++x) {
        const bool ring = r == 1 || r == 5 || x == 1 || x == 5;
        if (ring) {
          EXPECT_EQ(after[r][x], '.') << seed;
        }
        if (!ring && after[r][x] == '.') ++interiorTaken;
      }
    }
  }
  EXPECT_GT(interiorTaken, 0);
}

TEST_F(BlockProcessTest, UnknownBlocksWarnAndChangeNothing) {
  struct Case {
    int kind;
    std::uint16_t block;
    bool foreground;
  };
  // 200 is a block id, but past the wall table.
  for (const Case& c : {Case{BlockProcess::Erode, 60000, true}, Case{BlockProcess::Grow, 200, false},
                        Case{BlockProcess::Veins, 60000, true}, Case{BlockProcess::Shell, 60000, false}}) {
    Array2D<BlockData> blocks = grid({"o.", ".o"});
    const Array2D<BlockData> before = blocks;
    BlockProcess process;
    process.kind = c.kind;
    process.block = c.block;
    process.foreground = c.foreground;
    process.count = 1;
    process.chance = 1.0;
    Random random(3);
    test::LogCapture log;
    PerformProcessOnBlocks(blocks, whole(blocks), process, random);
    EXPECT_EQ(log.count("PerformProcessOnBlocks: got bad block:" + std::to_string(c.block)), 1);
    EXPECT_TRUE(test::SameCells(blocks, before));
    EXPECT_EQ(random.state, Random(3).state);
  }
}

BlockProcess VeinsOfCoal(std::uint16_t ore, std::uint16_t coal, int count) {
  BlockProcess process;
  process.kind = BlockProcess::Veins;
  process.block = ore;
  process.veinBlock = coal;
  process.count = count;
  return process;
}

// Clusters that touch air or are too small get no vein; a candidate beside
// air turns to the vein block and the vein stops there.
TEST_F(BlockProcessTest, VeinsPictures) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> expected;
    int steps;
  };
  const Case cases[] = {
      {"a cluster touching air",
       {"#####",
        "#ooo#",
        "#ooo.",
        "#ooo#",
        "#####"},
       {"#####",
        "#ooo#",
        "#ooo.",
        "#ooo#",
        "#####"},
       8},  // the cluster search's shuffle only
      {"five cells are too few",
       {"#####",
        "#ooo#",
        "#oo##",
        "#####"},
       {"#####",
        "#ooo#",
        "#oo##",
        "#####"},
       4},
      {"veins beside air stop after one cell",
       {".......",
        ".#####.",
        ".#ooo#.",
        ".#ooo#.",
        ".#ooo#.",
        ".#####.",
        "......."},
       {".......",
        ".#ccc#.",
        ".coooc.",
        ".coooc.",
        ".coooc.",
        ".#ccc#.",
        "......."},
       8 + 11 + 12 * 2},  // two shuffles, then a and b per candidate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Array2D<BlockData> blocks = grid(c.rows);
    Random random(5);
    const Random before = random;
    PerformProcessOnBlocks(blocks, whole(blocks), VeinsOfCoal(Fg("IRON_ORE"), Fg("COAL"), 12), random);
    EXPECT_EQ(picture(blocks), c.expected);
    EXPECT_EQ(Steps(before, random), c.steps);
  }
}

// A buried cluster far from its only target: the vein walks 32 steps and no
// more; the same seed gives the same vein.
TEST_F(BlockProcessTest, AVeinStopsAfter32Cells) {
  const auto run = [&](std::uint32_t seed, int& steps) {
    Array2D<BlockData> blocks = test::EmptyGrid(100, 100);
    for (int x = 0; x < 100; ++x) {
      for (int y = 0; y < 100; ++y) blocks.at(x, y).foreground = FgBlock("STONE");
    }
    for (int x = 40; x < 43; ++x) {
      for (int y = 40; y < 43; ++y) blocks.at(x, y).foreground = FgBlock("IRON_ORE");
    }
    blocks.at(61, 61).foreground = Block();  // within every candidate's window, 36 or more steps away
    Random random(seed);
    const Random before = random;
    PerformProcessOnBlocks(blocks, {61, 61, 1, 1}, VeinsOfCoal(Fg("IRON_ORE"), Fg("COAL"), 1), random);
    steps = Steps(before, random);
    return blocks;
  };
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE(seed);
    int steps = 0;
    const Array2D<BlockData> blocks = run(seed, steps);
    EXPECT_EQ(steps, 8 + 11 + 2 + 32);
    int coal = 0;
    for (int x = 0; x < 100; ++x) {
      for (int y = 0; y < 100; ++y) coal += blocks.at(x, y).foreground.type == Fg("COAL");
    }
    EXPECT_GE(coal, 1);
    EXPECT_LE(coal, 32);
    int again = 0;
    EXPECT_TRUE(test::SameCells(run(seed, again), blocks));
  }
}

TEST_F(BlockProcessTest, ShellWrapsClustersOfAnySize) {
  Array2D<BlockData> blocks = grid({"........",
                                    ".o......",
                                    "........",
                                    "....oo..",
                                    "....ooo.",
                                    ".......o"});
  BlockProcess process;
  process.kind = BlockProcess::Shell;
  process.block = Fg("IRON_ORE");
  process.shellBlock = Fg("CLAY");
  process.count = 1;
  Random random(9);
  PerformProcessOnBlocks(blocks, whole(blocks), process, random);
  EXPECT_EQ(picture(blocks), (std::vector<std::string>{"kkk.....",
                                                       "kok.....",
                                                       "kkkkkkk.",
                                                       "...kookk",
                                                       "...koook",
                                                       "...kkkko"}));
  EXPECT_EQ(blocks.at(8, 0).foreground.type, 0);
}

TEST_F(BlockProcessTest, FindBlockClustersCountsSlopesAsTheBlock) {
  const Array2D<BlockData> blocks = grid({"##..#",
                                          "#/...",
                                          "....#",
                                          "##.##"});
  Random random(2);
  std::vector<BlockCluster> clusters = FindBlockClusters(blocks, Fg("STONE"), 2, random);
  ASSERT_EQ(clusters.size(), 3u);
  std::sort(clusters.begin(), clusters.end(), [](const BlockCluster& a, const BlockCluster& b) { return a.count > b.count; });
  struct Expected {
    int count, x, y;
    sf::IntRect bounds;
    std::vector<sf::Vector2i> cells;
  };
  const Expected expected[] = {
      {4, 0, 2, {0, 4, 2, 2}, {{0, 3}, {1, 3}, {0, 2}, {1, 2}}},
      {3, 3, 0, {3, 2, 2, 2}, {{4, 1}, {4, 0}, {3, 0}}},
      {2, 0, 0, {0, 1, 2, 1}, {{0, 0}, {1, 0}}},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const BlockCluster& c = clusters[i];
    EXPECT_EQ(c.count, expected[i].count);
    EXPECT_EQ(c.x, expected[i].x);
    EXPECT_EQ(c.y, expected[i].y);
    EXPECT_EQ(c.bounds, expected[i].bounds);
    std::vector<sf::Vector2i> cells = c.cells;
    const auto byPosition = [](sf::Vector2i a, sf::Vector2i b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::sort(cells.begin(), cells.end(), byPosition);
    std::vector<sf::Vector2i> want = expected[i].cells;
    std::sort(want.begin(), want.end(), byPosition);
    EXPECT_EQ(cells, want);
  }
  // The ten listed cells are shuffled once.
  EXPECT_EQ(Steps(Random(2), random), 9);
}

TEST_F(BlockProcessTest, IsSolidBlock) {
  for (const char* solid : {"STONE", "STONE_SLOPE", "IRON_ORE", "WOOD_PLANKS"}) {
    EXPECT_TRUE(IsSolidBlock(Fg(solid))) << solid;
  }
  for (const char* open : {"LADDER", "PLATFORM", "LUMBER", "LEAVES"}) EXPECT_FALSE(IsSolidBlock(Fg(open))) << open;
  EXPECT_FALSE(IsSolidBlock(0));
}

}  // namespace
}  // namespace tq
