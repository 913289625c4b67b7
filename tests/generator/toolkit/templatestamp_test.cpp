// Stamping templates into a block grid over the game's real block table:
// geometry with and without the mirror, the filters, the modes, the mirror
// rules for blocks and objects, attach points, fluids and the failures.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

using test::BuildTemplate;
using test::EmptyGrid;
using test::TemplateObject;
using test::TemplatePicture;
using test::TemplatePlant;

struct Cell {
  int x;
  int y;
  std::uint16_t type;
  friend bool operator==(const Cell&, const Cell&) = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& c) {
  return out << "(" << c.x << ", " << c.y << ": " << c.type << ")";
}

// Every non-empty foreground cell, row by row from the bottom.
std::vector<Cell> Foregrounds(const Array2D<BlockData>& grid) {
  std::vector<Cell> cells;
  for (int y = 0; y < grid.height(); ++y) {
    for (int x = 0; x < grid.width(); ++x) {
      if (grid.at(x, y).foreground.type != 0) cells.push_back({x, y, grid.at(x, y).foreground.type});
    }
  }
  return cells;
}

// Block records are read-only in the game; tests give a type a property the
// content lacks (flippable, random decorators). Each test starts a new core.
BlockInfo& EditBlock(std::uint16_t id, bool foreground) {
  return const_cast<BlockInfo&>(GetBlockInfo(id, foreground));
}

StampOptions Options() { return StampOptions(); }

class StampTest : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    p.add("wo", "wo/t_normal", R"({"name": "Normal", "att": "normal"})");
    p.add("wo", "wo/t_hanging", R"({"name": "Hanging", "att": "hanging", "z": ["bg", 70]})");
    p.add("wo", "wo/t_directional", R"({"name": "Directional", "att": "directional", "z": ["bg", 60]})");
    p.add("wo", "wo/t_side", R"({"name": "Side", "att": "side", "z": ["bg", 61]})");
    p.add("wo", "wo/t_wall", R"({"name": "Wall", "att": "wall", "z": ["mg", 0]})");
    p.add("wo", "wo/t_door", R"({"name": "Door", "type": "door"})");
    p.add("wo", "wo/t_hdoor", R"({"name": "Hatch", "type": "hdoor"})");
    p.add("wo", "wo/t_internal", R"({"name": "Internal", "att": "internal"})");
    p.add("wo", "wo/t_floating", R"({"name": "Floating", "att": "floating"})");
    p.add("wo", "wo/chair_left", R"({"name": "Chair", "att": "normal"})");
    p.add("wo", "wo/chair_right", R"({"name": "Chair", "att": "normal"})");
    p.add("wo", "wo/marble_swan_left", R"({"name": "Swan", "att": "normal"})");
    p.add("wo", "wo/marble_swan_right", R"({"name": "Swan", "att": "normal"})");
    p.add("wo", "wo/trap_door", R"({"name": "Trap door", "type": "hdoor"})");
  }

  StampResult stamp(const Template& t, int x, int y, StampMode mode = StampMode::Normal,
                    StampOptions options = StampOptions()) {
    return StampTemplate(grid, random, &t, x, y, mode, std::move(options));
  }

  Array2D<BlockData> grid = EmptyGrid(16, 16);
  Random random{7};
};

// ---- Geometry ----

TEST_F(StampTest, PlacesCellsObjectsAndOriginAroundTheAnchor) {
  struct Case {
    bool flip;
    int anchorX, anchorY, x, y;
    std::vector<std::tuple<int, int, const char*>> cells;
    std::vector<sf::Vector2i> objects;
    sf::Vector2i origin;
    sf::IntRect bounds;
  };
  const std::vector<Case> cases = {
      {false, 1, 1, 5, 5,
       {{4, 5, "CLAY"}, {6, 5, "SAND"}, {4, 6, "STONE"}, {5, 6, "SOIL"}},
       {{6, 6}, {4, 5}}, {4, 5}, {4, 5, 2, 1}},
      {true, 1, 1, 5, 5,
       {{4, 5, "SAND"}, {6, 5, "CLAY"}, {5, 6, "SOIL"}, {6, 6, "STONE"}},
       {{4, 6}, {6, 5}}, {4, 5}, {4, 5, 2, 1}},
      {false, 0, 0, 5, 5,
       {{5, 4, "CLAY"}, {7, 4, "SAND"}, {5, 5, "STONE"}, {6, 5, "SOIL"}},
       {{7, 5}, {5, 4}}, {5, 4}, {5, 4, 2, 1}},
      // Mirrored with the anchor in column 0: the template reaches left of x.
      {true, 0, 0, 5, 5,
       {{3, 4, "SAND"}, {5, 4, "CLAY"}, {4, 5, "SOIL"}, {5, 5, "STONE"}},
       {{3, 5}, {5, 4}}, {3, 4}, {3, 4, 2, 1}},
      // Partly outside: only the inside cells and objects, bounds over them.
      {false, 2, 0, 1, 0, {{0, 0, "SOIL"}}, {{1, 0}}, {-1, -1}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flip " << c.flip << " anchor " << c.anchorX << "," << c.anchorY);
    grid = EmptyGrid(16, 16);
    TemplatePicture picture;
    picture.foreground = {"AB.", "C.D"};
    picture.blocks = {{'A', "STONE"}, {'B', "SOIL"}, {'C', "CLAY"}, {'D', "SAND"}};
    picture.anchorX = c.anchorX;
    picture.anchorY = c.anchorY;
    Template t = BuildTemplate(picture);
    t.objects = {TemplatePlant(ResourceID(11), 2, 0), TemplatePlant(ResourceID(12), 0, 1)};
    StampOptions options;
    options.flip = c.flip;

    const StampResult result = stamp(t, c.x, c.y, StampMode::Normal, options);

    ASSERT_TRUE(result.success);
    std::vector<Cell> expected;
    for (const auto& [x, y, name] : c.cells) expected.push_back({x, y, Fg(name)});
    EXPECT_EQ(Foregrounds(grid), expected);
    EXPECT_EQ(result.origin, c.origin);
    EXPECT_EQ(result.bounds, c.bounds);
    ASSERT_EQ(result.objects.size(), c.objects.size());
    for (std::size_t i = 0; i < c.objects.size(); ++i) {
      EXPECT_EQ(sf::Vector2i(result.objects[i].x, result.objects[i].y), c.objects[i]) << i;
    }
  }
}

// ---- Filters ----

TEST_F(StampTest, FiltersOnTheCellsCurrentForeground) {
  // Existing blocks: empty, SAND (health exactly 2.0, level 1), STONE
  // (health 6, level 1), INDESTRUCTIUM (level 9).
  ASSERT_EQ(GetBlockInfo(Fg("SAND"), true).health, 2.0);
  struct Case {
    int replaceBelow, protectBelow;
    const char* stamped;
  };
  const Case cases[] = {
      {99, -1, "1111"}, {0, -1, "1100"}, {2, -1, "0010"}, {10, -1, "0011"}, {98, -1, "0011"},
      {99, 0, "0111"},  {99, 2, "1001"}, {99, 10, "1000"}, {0, 0, "0100"},
  };
  TemplatePicture picture;
  picture.foreground = {"XXXX"};
  picture.blocks = {{'X', "CLAY"}};
  const Template t = BuildTemplate(picture);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "replace " << c.replaceBelow << " protect " << c.protectBelow);
    grid = EmptyGrid(4, 1);
    grid.at(1, 0).foreground = FgBlock("SAND");
    grid.at(2, 0).foreground = FgBlock("STONE");
    grid.at(3, 0).foreground = FgBlock("INDESTRUCTIUM");
    StampOptions options;
    options.replaceBelowMiningLevel = c.replaceBelow;
    options.protectBelowMiningLevel = c.protectBelow;
    stamp(t, 0, 0, StampMode::Normal, options);
    std::string stamped;
    for (int x = 0; x < 4; ++x) stamped += grid.at(x, 0).foreground.type == Fg("CLAY") ? '1' : '0';
    EXPECT_EQ(stamped, c.stamped);
  }
}

TEST_F(StampTest, FilteredCellsStillTakeFluidsAndObjects) {
  TemplatePicture picture;
  picture.foreground = {"XX", "XX"};
  picture.blocks = {{'X', "CLAY"}};
  Template t = BuildTemplate(picture);
  t.objects = {TemplatePlant(ResourceID(3), 1, 0)};
  t.fluids = {Template::Fluid{2, 1, 0}};  // lava at column 0, row 1
  StampOptions onlyOverBlocks;
  onlyOverBlocks.protectBelowMiningLevel = 0;

  // Normal: nothing changed but an object came out.
  StampResult result = stamp(t, 4, 6, StampMode::Normal, onlyOverBlocks);
  ASSERT_TRUE(result.success);
  EXPECT_EQ(result.bounds, sf::IntRect(4, 6, 0, 0));
  EXPECT_EQ(result.origin, sf::Vector2i(4, 5));
  ASSERT_EQ(result.objects.size(), 1u);
  EXPECT_EQ(sf::Vector2i(result.objects[0].x, result.objects[0].y), sf::Vector2i(5, 6));
  EXPECT_TRUE(Foregrounds(grid).empty());
  EXPECT_TRUE(grid.at(4, 5).fluid);
  EXPECT_EQ(grid.at(4, 5).fluidKind, 2);

  // The other modes fail, but the fluid is poured all the same.
  for (StampMode mode : {StampMode::Tree, StampMode::Structure}) {
    grid = EmptyGrid(16, 16);
    test::LogCapture log;
    result = stamp(t, 4, 6, mode, onlyOverBlocks);
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.objects.empty());
    EXPECT_TRUE(log.contains("Template template/test/picture didn't stamp any blocks?"));
    EXPECT_TRUE(grid.at(4, 5).fluid);
  }
}

// ---- Foreground writes by mode ----

TEST_F(StampTest, ForceAirClearsTheForegroundInEveryMode) {
  for (const bool tableFlag : {false, true}) {
    for (StampMode mode : {StampMode::Normal, StampMode::Tree, StampMode::Structure}) {
      SCOPED_TRACE(testing::Message() << "table flag " << tableFlag << " mode " << static_cast<int>(mode));
      TemplatePicture picture;
      picture.foreground = {"A"};
      picture.blocks = {{'A', tableFlag ? "SOIL" : "FORCE_AIR"}};
      Template t = BuildTemplate(picture);
      t.foregroundNames[1].forceFgAir = tableFlag;
      grid = EmptyGrid(4, 4);
      grid.at(1, 1).foreground = FgBlock("STONE");
      grid.at(1, 1).foregroundExtra = 1;

      const StampResult result = stamp(t, 1, 1, mode);

      EXPECT_TRUE(result.success);
      EXPECT_EQ(grid.at(1, 1).foreground, Block());
      EXPECT_EQ(grid.at(1, 1).foregroundExtra, 0);
      EXPECT_EQ(grid.at(1, 1).spare, 1);
    }
  }
}

TEST_F(StampTest, SlopedBlocksLandByMode) {
  struct Case {
    StampMode mode;
    const char* existing;  // nullptr: empty
    const char* stamped;
    const char* expected;
    bool keepsState;
  };
  const Case cases[] = {
      {StampMode::Normal, nullptr, "STONE_SLOPE", "STONE_SLOPE", true},
      {StampMode::Normal, "INDESTRUCTIUM", "STONE_SLOPE", "STONE_SLOPE", true},
      {StampMode::Normal, "SOIL", "STONE_SLOPE", "STONE", false},
      {StampMode::Structure, nullptr, "STONE_SLOPE", "STONE_SLOPE", true},
      {StampMode::Structure, "INDESTRUCTIUM", "STONE_SLOPE", "STONE_BRICK", false},
      {StampMode::Structure, "SOIL", "STONE_SLOPE", "STONE_BRICK", false},
      {StampMode::Structure, "SOIL", "CLAY", "CLAY", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.stamped << " over "
                                    << (c.existing ? c.existing : "nothing"));
    TemplatePicture picture;
    picture.foreground = {"A"};
    picture.blocks = {{'A', c.stamped}};
    Template t = BuildTemplate(picture);
    t.foreground[0].flipV = true;
    grid = EmptyGrid(4, 4);
    if (c.existing) grid.at(2, 2).foreground = FgBlock(c.existing);
    StampOptions options;
    options.markGround = true;  // stone and clay are ground: the mark survives every form

    stamp(t, 2, 2, c.mode, options);

    EXPECT_EQ(grid.at(2, 2).foreground.type, Fg(c.expected));
    EXPECT_EQ(grid.at(2, 2).foreground.flipV, c.keepsState);
    EXPECT_EQ(grid.at(2, 2).foregroundExtra, 1);
  }
}

TEST_F(StampTest, MarksGroundOnlyWhenAsked) {
  TemplatePicture picture;
  picture.foreground = {"SGL"};
  picture.blocks = {{'S', "STONE_SLOPE"}, {'G', "GRAYSTONE"}, {'L', "LUMBER"}};
  const Template t = BuildTemplate(picture);
  StampOptions options;
  options.markGround = true;
  stamp(t, 0, 0, StampMode::Normal, options);
  EXPECT_EQ(grid.at(0, 0).foregroundExtra, 1);  // a slope of a ground block
  EXPECT_EQ(grid.at(1, 0).foregroundExtra, 1);
  EXPECT_EQ(grid.at(2, 0).foregroundExtra, 0);

  grid.at(0, 0).foreground = Block();
  stamp(t, 0, 0);
  EXPECT_EQ(grid.at(0, 0).foregroundExtra, 0);
  EXPECT_EQ(grid.at(1, 0).foregroundExtra, 0);
}

TEST_F(StampTest, EmptyForegroundCellClearsOnlyUnderAStampedWall) {
  TemplatePicture picture;
  picture.foreground = {"..A"};
  picture.background = {"W.."};
  picture.blocks = {{'A', "CLAY"}};
  picture.walls = {{'W', "STONE_WALL"}};
  const Template t = BuildTemplate(picture);
  for (int x = 0; x < 3; ++x) grid.at(x, 0).foreground = FgBlock("STONE");

  const StampResult result = stamp(t, 0, 0);

  EXPECT_EQ(grid.at(0, 0).foreground, Block());
  EXPECT_EQ(grid.at(0, 0).background.type, Wall("STONE_WALL"));
  EXPECT_EQ(grid.at(1, 0).foreground.type, Fg("STONE"));
  EXPECT_EQ(grid.at(2, 0).foreground.type, Fg("CLAY"));
  EXPECT_EQ(result.bounds, sf::IntRect(0, 0, 2, 0));
}

// ---- Tree mode ----

TEST_F(StampTest, TreeModeMergesLumberAndLeaves) {
  // Leaves decorate at random here, so that the merge's draws show.
  BlockInfo& leaves = EditBlock(Fg("LEAVES"), true);
  leaves.hasDecorators = true;
  leaves.decorationMode = DECORATE_RANDOMLY;
  leaves.decorationProbability = 1.0;
  for (int i = 0; i < 3; ++i) leaves.decorators.push_back(BlockInfo::Decorator{});

  struct Case {
    const char* existing;  // nullptr: empty
    const char* stamped;
    const char* expected;
    bool decorated;
  };
  const std::vector<Case> cases = {
      {"LUMBER_SLOPE", "LUMBER", "LUMBER", false},
      {"LUMBER", "LUMBER_SLOPE", "LUMBER", false},
      {"IRONOAK_LUMBER", "GHOST_LUMBER", "GHOST_LUMBER", false},
      {"LEAVES", "LEAVES_SLOPE", "LEAVES", true},
      {"LEAVES_SLOPE", "LEAVES", "LEAVES", true},
      {"VINE", "LEAVES", "VINE", false},       // left as it is
      {"LEAVES", "VINE", "LEAVES", false},     // left as it is
      {"LUMBER", "LEAVES", "LUMBER", false},   // left as it is
      {nullptr, "LEAVES", "LEAVES", false},    // plain write, no draw
      {"HANGING_MOSS", "LUMBER", "LUMBER", false},  // no collision: not solid
      {"LEAVES", "LUMBER", "LUMBER", false},        // level 0: not solid
  };
  TemplatePicture picture;
  picture.foreground = {std::string(cases.size(), '.')};
  const std::string keys = "abcdefghijklmnop";
  grid = EmptyGrid(static_cast<int>(cases.size()), 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    picture.foreground[0][i] = keys[i];
    picture.blocks[keys[i]] = cases[i].stamped;
    if (cases[i].existing) {
      grid.at(static_cast<int>(i), 0).foreground = FgBlock(cases[i].existing);
      grid.at(static_cast<int>(i), 0).foregroundExtra = 1;
    }
  }
  const Template t = BuildTemplate(picture);
  Random expectedDraws = random;

  const StampResult result = stamp(t, 0, 0, StampMode::Tree);

  ASSERT_TRUE(result.success);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(testing::Message() << (cases[i].existing ? cases[i].existing : "nothing") << " + "
                                    << cases[i].stamped);
    const BlockData& cell = grid.at(static_cast<int>(i), 0);
    EXPECT_EQ(cell.foreground.type, Fg(cases[i].expected));
    EXPECT_EQ(cell.foreground.aux1 != 0, cases[i].decorated);
    if (cases[i].decorated) {
      EXPECT_EQ(cell.foregroundExtra, 0);
      expectedDraws.uniform();
      EXPECT_EQ(cell.foreground.aux1, expectedDraws.uniformInt(1, 3));
    }
  }
  EXPECT_EQ(random.uniform(), expectedDraws.uniform());  // one decoration per merged leaves cell, nothing else
}

TEST_F(StampTest, TreeModeStopsAtTheFirstSolidBlock) {
  TemplatePicture picture;
  picture.foreground = {"LLL", "L.L", "LLL"};
  picture.background = {"...", "...", "WWW"};
  picture.blocks = {{'L', "LUMBER"}};
  picture.walls = {{'W', "STONE_WALL"}};
  picture.anchorY = 2;
  Template t = BuildTemplate(picture);
  t.objects = {TemplatePlant(ResourceID(1), 0, 0), TemplatePlant(ResourceID(2), 1, 1),
               TemplatePlant(ResourceID(3), 1, 2)};
  grid.at(5, 6).foreground = FgBlock("STONE");  // row 1, column 0

  const StampResult result = stamp(t, 5, 5, StampMode::Tree);

  ASSERT_TRUE(result.success);
  // Row 0 only: the stone stays, and nothing after it is stamped.
  EXPECT_EQ(Foregrounds(grid), (std::vector<Cell>{{5, 6, Fg("STONE")}, {5, 7, Fg("LUMBER")}, {6, 7, Fg("LUMBER")},
                                                  {7, 7, Fg("LUMBER")}}));
  EXPECT_EQ(grid.at(5, 5).background, Block());
  EXPECT_EQ(result.bounds, sf::IntRect(5, 7, 2, 0));
  // Objects at or above the stop row stay.
  ASSERT_EQ(result.objects.size(), 2u);
  EXPECT_EQ(result.objects[1].plant, ResourceID(2));

  // A stop at the very first cell changes nothing: a failure.
  grid = EmptyGrid(16, 16);
  grid.at(5, 7).foreground = FgBlock("PLATFORM");  // mined at level 1
  test::LogCapture log;
  const StampResult stopped = stamp(t, 5, 5, StampMode::Tree);
  EXPECT_FALSE(stopped.success);
  EXPECT_TRUE(stopped.objects.empty());
  EXPECT_TRUE(log.contains("Template template/test/picture didn't stamp any blocks?"));
  EXPECT_EQ(Foregrounds(grid).size(), 1u);
}

// ---- Mirror ----

TEST_F(StampTest, MirrorAdjustsBlockVariants) {
  struct Case {
    const char* block;
    int variant, mirrored;
  };
  const Case cases[] = {
      {"SANDSTONE", 2, 3},  {"SANDSTONE", 3, 2},     {"CRAG_4X2", 5, 6},        {"CRAG_4X2", 3, 0},
      {"GRAYSTONE_LEDGE", 1, 0}, {"GRAYSTONE_SLOPE4_EAST", 1, 2}, {"WOOD_RAILING", 0, 2},
      {"WOOD_RAILING", 1, 1}, {"RUST_PIPE", 6, 7},   {"RUST_PIPE", 4, 4},       {"TANGLEDROOT", 10, 11},
      {"WOOD_WHEEL", 3, 2}, {"WOOD_WHEEL", 1, 1},    {"STONE", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.block << " " << c.variant);
    TemplatePicture picture;
    picture.foreground = {"A"};
    picture.blocks = {{'A', c.block}};
    Template t = BuildTemplate(picture);
    t.foreground[0].variant = static_cast<std::uint8_t>(c.variant);
    grid = EmptyGrid(2, 2);
    StampOptions options;
    options.flip = true;
    stamp(t, 0, 0, StampMode::Normal, options);
    EXPECT_EQ(grid.at(0, 0).foreground.variant, c.mirrored);
  }
}

TEST_F(StampTest, MirrorTogglesFlipOnlyOnFlippableBlocks) {
  EditBlock(Fg("STONE"), true).isFlippableHorizontally = true;
  TemplatePicture picture;
  picture.foreground = {"AB"};
  picture.blocks = {{'A', "STONE"}, {'B', "SOIL"}};
  Template t = BuildTemplate(picture);
  for (TemplateBlock& cell : t.foreground) cell.flipH = true;
  StampOptions options;
  options.flip = true;
  stamp(t, 1, 0, StampMode::Normal, options);  // mirrored: SOIL at 0, STONE at 1
  EXPECT_FALSE(grid.at(1, 0).foreground.flipH);
  EXPECT_TRUE(grid.at(0, 0).foreground.flipH);
}

TEST_F(StampTest, WallsByFormatSlopeAndMirror) {
  EditBlock(Wall("CLAY_WALL_SLOPE"), false).isFlippableHorizontally = true;
  EditBlock(Wall("STONE_WALL"), false).isFlippableHorizontally = true;
  struct Case {
    const char* name;
    int version;
    const char* wall;
    bool overBlock, flip;
    const char* expected;
    int variant;
    bool flipH;
  };
  // Cells carry variant 2; format-0 table entries ask for a horizontal flip
  // and variant 3.
  const Case cases[] = {
      {"sloped over a block", 1, "CLAY_WALL_SLOPE", true, false, "CLAY_WALL", 0, false},
      {"sloped, open, mirrored", 1, "CLAY_WALL_SLOPE", false, true, "CLAY_WALL_SLOPE", 2, true},
      {"sloped, open, old format", 0, "CLAY_WALL_SLOPE", false, true, "CLAY_WALL_SLOPE", 0, true},
      {"plain, old format", 0, "STONE_WALL", false, true, "STONE_WALL", 0, false},
      {"plain, mirrored", 1, "STONE_WALL", true, true, "STONE_WALL", 2, true},
      {"paired, mirrored", 1, "BLUESTONE_COLUMN_WALL", false, true, "BLUESTONE_COLUMN_WALL", 3, false},
      {"paired, not mirrored", 1, "BLUESTONE_COLUMN_WALL", false, false, "BLUESTONE_COLUMN_WALL", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemplatePicture picture;
    picture.background = {"W"};
    picture.walls = {{'W', c.wall}};
    picture.version = c.version;
    Template t = BuildTemplate(picture);
    t.background[0].variant = 2;
    t.backgroundNames[1].hflip = true;
    t.backgroundNames[1].variant = 3;
    grid = EmptyGrid(2, 2);
    if (c.overBlock) grid.at(0, 0).foreground = FgBlock("STONE");
    grid.at(0, 0).backgroundExtra = 1;
    StampOptions options;
    options.flip = c.flip;

    ASSERT_TRUE(stamp(t, 0, 0, StampMode::Normal, options).success);

    const BlockData& cell = grid.at(0, 0);
    EXPECT_EQ(cell.background.type, Wall(c.expected));
    EXPECT_EQ(cell.background.variant, c.variant);
    EXPECT_EQ(cell.background.flipH, c.flipH);
    EXPECT_EQ(cell.backgroundExtra, 0);
    EXPECT_EQ(cell.foreground.type, c.overBlock ? Fg("STONE") : 0);  // no foreground layer
  }
}

TEST_F(StampTest, OldFormatTakesFlipsAndVariantsFromTheTable) {
  EditBlock(Fg("STONE"), true).isFlippableHorizontally = true;
  struct Case {
    const char* block;
    bool flip;
    bool flipH, flipV;
    int variant;
  };
  // Table entries ask for both flips and variant 2; stone flips only
  // sideways here, slopes both ways; the table's variant wins over the
  // mirror.
  const Case cases[] = {
      {"STONE", false, true, false, 2},
      {"STONE", true, false, false, 2},
      {"SANDSTONE", true, false, false, 2},
      {"STONE_SLOPE", false, true, true, 0},  // one tile: no variant
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.block << " flip " << c.flip);
    TemplatePicture picture;
    picture.foreground = {"A"};
    picture.blocks = {{'A', c.block}};
    picture.version = 0;
    Template t = BuildTemplate(picture);
    t.foreground[0].variant = 1;  // the old format's cells carry no state
    t.foreground[0].aux2 = 5;
    Template::BlockName& entry = t.foregroundNames[1];
    entry.hflip = entry.vflip = true;
    entry.variant = 2;
    grid = EmptyGrid(2, 2);
    StampOptions options;
    options.flip = c.flip;
    stamp(t, 0, 0, StampMode::Normal, options);
    const Block& block = grid.at(0, 0).foreground;
    EXPECT_EQ(block.flipH, c.flipH);
    EXPECT_EQ(block.flipV, c.flipV);
    EXPECT_EQ(block.variant, c.variant);
    EXPECT_EQ(block.aux2, 0);
  }
}

TEST_F(StampTest, MirroredObjectsSwapSides) {
  TemplatePicture picture;
  picture.foreground = {"....", "AAAA"};
  picture.blocks = {{'A', "STONE"}};
  Template t = BuildTemplate(picture);
  const ResourceID sprite = GetResourceID("sprite/t/any");
  t.objects = {TemplateObject("wo/chair_left", 1, 0), TemplateObject("wo/marble_swan_right", 2, 0),
               TemplateObject("wo/trap_door", 0, 0), TemplateObject("wo/t_normal", 3, 0)};
  for (Template::Object& object : t.objects) object.sprite = sprite;

  struct Expected {
    const char* type;
    int x;
    std::uint8_t flip;
    bool sprite;
  };
  for (const bool flip : {false, true}) {
    SCOPED_TRACE(flip ? "mirrored" : "as drawn");
    StampOptions options;
    options.flip = flip;
    // Anchor column 0: columns land at x + c, or x - c when mirrored.
    const StampResult result = stamp(t, 10, 10, StampMode::Normal, options);
    const std::vector<Expected> expected =
        flip ? std::vector<Expected>{{"wo/chair_right", 8, 0, false}, {"wo/marble_swan_left", 7, 0, false},
                                     {"wo/trap_door", 8, 0, true}, {"wo/t_normal", 7, 1, true}}
             : std::vector<Expected>{{"wo/chair_left", 11, 0, true}, {"wo/marble_swan_right", 12, 0, true},
                                     {"wo/trap_door", 10, 0, true}, {"wo/t_normal", 13, 0, true}};
    ASSERT_EQ(result.objects.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const WorldObjectInfo& object = result.objects[i];
      EXPECT_EQ(object.type, GetResourceID(expected[i].type)) << i;
      EXPECT_EQ(object.kind, WorldObjectType::WorldObject) << i;
      EXPECT_EQ(object.x, expected[i].x) << i;
      EXPECT_EQ(object.y, 10) << i;
      EXPECT_EQ(object.flipped, expected[i].flip) << i;
      EXPECT_EQ(object.sprite == sprite, expected[i].sprite) << i;
    }
  }
}

// ---- Objects ----

TEST_F(StampTest, AttachPointsAndLayersFollowTheObjectType) {
  struct Case {
    const char* wo;
    int layer;
    sf::Vector2i attach;          // relative to the object, as drawn
    sf::Vector2i mirroredAttach;  // relative to the object, mirrored
  };
  const Case cases[] = {
      {"wo/t_normal", 1, {0, -1}, {0, -1}},        // z 10
      {"wo/t_door", 1, {0, -1}, {0, -1}},
      {"wo/t_hanging", 0, {0, 1}, {0, 1}},         // z 70
      {"wo/t_directional", 1, {2, -1}, {-2, -1}},  // z 60: the record's offset
      {"wo/t_side", 0, {2, -1}, {-2, -1}},         // z 61
      {"wo/t_wall", 1, {0, 0}, {0, 0}},            // z 100, but on the wall layer
      {"wo/t_hdoor", 1, {-1, 0}, {1, 0}},
      {"wo/t_internal", 1, {0, 0}, {0, 0}},
  };
  TemplatePicture picture;
  picture.foreground = {"...", "AAA"};
  picture.blocks = {{'A', "STONE"}};
  picture.anchorX = 1;
  Template t = BuildTemplate(picture);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wo);
    t.objects = {TemplateObject(c.wo, 1, 0, 2, -1)};
    for (const bool flip : {false, true}) {
      StampOptions options;
      options.flip = flip;
      const StampResult result = stamp(t, 8, 8, StampMode::Normal, options);
      ASSERT_EQ(result.objects.size(), 1u);
      const WorldObjectInfo& object = result.objects[0];
      EXPECT_EQ(sf::Vector2i(object.x, object.y), sf::Vector2i(8, 8));
      EXPECT_EQ(object.layer, c.layer);
      EXPECT_EQ(sf::Vector2i(object.attachX - 8, object.attachY - 8), flip ? c.mirroredAttach : c.attach);
    }
  }

  // Floating objects hang on nothing; plants go to layer 2 with their plant id.
  t.objects = {TemplateObject("wo/t_floating", 1, 0, 2, -1), TemplatePlant(ResourceID(44), 0, 0)};
  StampOptions mirrored;
  mirrored.flip = true;
  const StampResult result = stamp(t, 8, 8, StampMode::Normal, mirrored);
  ASSERT_EQ(result.objects.size(), 2u);
  EXPECT_EQ(sf::Vector2i(result.objects[0].attachX, result.objects[0].attachY), sf::Vector2i(0, 0));
  EXPECT_EQ(result.objects[1].kind, WorldObjectType::Plant);
  EXPECT_EQ(result.objects[1].layer, 2);
  EXPECT_EQ(result.objects[1].plant, ResourceID(44));
  EXPECT_EQ(result.objects[1].plantValue, 0.5f);
  EXPECT_EQ(result.objects[1].x, 9);
}

TEST_F(StampTest, ObjectsOfTheOldFormatComeFromItsObjectTable) {
  TemplatePicture picture;
  picture.foreground = {"..", "AA"};
  picture.blocks = {{'A', "STONE"}};
  picture.version = 0;
  Template t = BuildTemplate(picture);
  t.objectTypes.resize(3);
  t.objectTypes[1].kind = Template::WorldObject;
  t.objectTypes[1].id = GetResourceID("wo/t_directional");
  t.objectTypes[1].offsetX = -1;
  t.objectTypes[2].kind = Template::Plant;
  t.objectTypes[2].id = ResourceID(9);
  for (const int value : {1, 2, 7, 0}) {  // 7 lies past the table, 0 names nothing
    Template::Object marker;
    marker.resolved = true;
    marker.typeValue = value;
    marker.x = 1;
    t.objects.push_back(marker);
  }

  const StampResult result = stamp(t, 3, 3);

  ASSERT_EQ(result.objects.size(), 2u);
  EXPECT_EQ(result.objects[0].type, GetResourceID("wo/t_directional"));
  EXPECT_EQ(result.objects[0].attachX, 3);
  EXPECT_EQ(result.objects[1].plant, ResourceID(9));
}

TEST_F(StampTest, UnknownAndUnresolvedObjectsAreDropped) {
  TemplatePicture picture;
  picture.foreground = {"A"};
  picture.blocks = {{'A', "STONE"}};
  Template t = BuildTemplate(picture);
  Template::Object unresolved = TemplateObject("wo/t_normal", 0, 0);
  unresolved.resolved = false;
  t.objects = {TemplateObject("wo/not_in_the_package", 0, 0), unresolved, TemplateObject("wo/t_normal", 0, 0)};
  test::LogCapture log;

  const StampResult result = stamp(t, 1, 1);

  ASSERT_TRUE(result.success);
  ASSERT_EQ(result.objects.size(), 1u);
  EXPECT_EQ(result.objects[0].type, GetResourceID("wo/t_normal"));
  EXPECT_EQ(log.count("Unknown WO when stamping template template/test/picture"), 1);
}

// ---- Replacements ----

TEST_F(StampTest, MapReplacementKeysBlocksAndWallsApart) {
  // A block and a wall sharing one id: each layer finds only its own entry.
  const std::uint16_t id = Wall("STONE_WALL");
  const char* blockName = ForegroundBlockNames()[id - 1];
  TemplatePicture picture;
  picture.foreground = {"AC"};
  picture.background = {"WW"};
  picture.blocks = {{'A', blockName}, {'C', "CLAY"}};
  picture.walls = {{'W', "STONE_WALL"}};
  Template t = BuildTemplate(picture);
  t.foreground[0].variant = 1;
  StampOptions options;
  options.replaceBlocks = true;
  options.replacementMode = BlockReplacementMode::Map;
  options.blockReplacements[{id, true}] = Fg("SOIL");
  options.blockReplacements[{id, false}] = Wall("MOSS_WALL");
  options.blockReplacements[{Fg("CLAY"), true}] = Fg("CLAY");  // mapped to itself: kept
  options.markGround = true;

  stamp(t, 0, 0, StampMode::Normal, options);

  EXPECT_EQ(grid.at(0, 0).foreground, FgBlock("SOIL"));  // plain: the state goes
  EXPECT_EQ(grid.at(0, 0).background, Block(Wall("MOSS_WALL")));
  EXPECT_EQ(grid.at(1, 0).foreground.type, Fg("CLAY"));
  EXPECT_EQ(grid.at(1, 0).foregroundExtra, 1);  // the mark is kept
  EXPECT_EQ(grid.at(1, 0).background, Block(Wall("MOSS_WALL")));

  // Without replaceBlocks the map is not read.
  options.replaceBlocks = false;
  grid = EmptyGrid(16, 16);
  stamp(t, 0, 0, StampMode::Normal, options);
  EXPECT_EQ(grid.at(0, 0).foreground.type, id);
  EXPECT_EQ(grid.at(0, 0).background.type, id);
}

TEST_F(StampTest, TreeReplacementsKeepStateAndReachCellsLeftAsTheyWere) {
  struct Case {
    BlockReplacementMode mode;
    const char* stamped;
    const char* expected;
  };
  const Case cases[] = {
      {BlockReplacementMode::Ghost, "LUMBER", "GHOST_LUMBER"},
      {BlockReplacementMode::Ghost, "LEAVES_SLOPE", "GHOST_LEAVES_SLOPE"},
      {BlockReplacementMode::Ghost, "BRANCH", "GHOST_LUMBER"},
      {BlockReplacementMode::Ghost, "IRONOAK_LUMBER", "IRONOAK_LUMBER"},
      {BlockReplacementMode::Bloodoak, "IRONOAK_2", "BLOODOAK_LUMBER"},
      {BlockReplacementMode::Bloodoak, "IRONOAK_LEAVES_SLOPE", "BLOODOAK_LEAVES_SLOPE"},
      {BlockReplacementMode::Bloodoak, "LUMBER", "LUMBER"},
      {BlockReplacementMode::None, "LUMBER", "LUMBER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamped);
    TemplatePicture picture;
    picture.foreground = {"A"};
    picture.blocks = {{'A', c.stamped}};
    Template t = BuildTemplate(picture);
    t.foreground[0].variant = 2;
    grid = EmptyGrid(2, 2);
    StampOptions options;
    options.replaceBlocks = true;
    options.replacementMode = c.mode;
    stamp(t, 0, 0, StampMode::Normal, options);
    EXPECT_EQ(grid.at(0, 0).foreground.type, Fg(c.expected));
    EXPECT_EQ(grid.at(0, 0).foreground.variant, 2);
  }

  // In tree mode leaves over a vine leave the vine, but the pass still runs.
  TemplatePicture picture;
  picture.foreground = {"A"};
  picture.blocks = {{'A', "LEAVES"}};
  const Template t = BuildTemplate(picture);
  grid = EmptyGrid(2, 2);
  grid.at(0, 0).foreground = FgBlock("VINE");
  grid.at(0, 0).foregroundExtra = 1;
  StampOptions ghost;
  ghost.replaceBlocks = true;
  ghost.replacementMode = BlockReplacementMode::Ghost;
  test::LogCapture log;
  EXPECT_FALSE(stamp(t, 0, 0, StampMode::Tree, ghost).success);
  EXPECT_EQ(grid.at(0, 0).foreground.type, Fg("HANGING_GHOST_MOSS"));
  EXPECT_EQ(grid.at(0, 0).foregroundExtra, 0);
}

// ---- Failures ----

TEST_F(StampTest, FailuresWarnAndReturnNothing) {
  TemplatePicture picture;
  picture.name = "template/test/broken";
  picture.foreground = {"A"};
  picture.blocks = {{'A', "STONE"}};
  Template t = BuildTemplate(picture);
  t.objects = {TemplatePlant(ResourceID(1), 0, 0)};
  Template negative = t;
  negative.w = -1;

  struct Case {
    const Template* tmpl;
    int x;
    const char* message;
  };
  const Case cases[] = {
      {nullptr, 0, "StampTemplate got null template!"},
      {&negative, 0, "Template template/test/broken has invalid size!"},
      {&t, 100, "Template template/test/broken has no blocks or WOs (or is out of bounds?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    test::LogCapture log;
    const StampResult result = StampTemplate(grid, random, c.tmpl, c.x, 0, StampMode::Normal, Options());
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.objects.empty());
    EXPECT_EQ(log.count(c.message), 1);
  }
  EXPECT_TRUE(Foregrounds(grid).empty());
}

TEST_F(StampTest, BlockMatchesAnyTakesSlopesAsTheirBlock) {
  const std::vector<std::uint16_t> lumber = {Fg("LUMBER"), Fg("GHOST_LUMBER")};
  EXPECT_TRUE(BlockMatchesAny(Fg("LUMBER"), lumber));
  EXPECT_TRUE(BlockMatchesAny(Fg("LUMBER_SLOPE"), lumber));
  EXPECT_TRUE(BlockMatchesAny(Fg("LUMBER"), {Fg("LUMBER_SLOPE")}));
  EXPECT_FALSE(BlockMatchesAny(Fg("STONE"), lumber));
  EXPECT_FALSE(BlockMatchesAny(Fg("LUMBER"), {}));
  EXPECT_FALSE(BlockMatchesAny(0, {}));
}

// Elements stand where their template put them, even far beyond any grid:
// their cell is summed in 64 bits and one off the grid is none.
TEST_F(StampTest, ElementCellsOffTheGridAreNone) {
  constexpr double kMax = 2147483647.0;
  constexpr double kMin = -2147483648.0;
  TemplatePicture picture;
  picture.foreground = {"xxxx"};
  picture.blocks = {{'x', "STONE"}};
  Template t = BuildTemplate(picture);
  t.elements = {test::TemplateElement("far", kMax, 0.0), test::TemplateElement("edge", kMin, 0.0)};
  // Mirrored, x = -2^31 lands at w + 2^31 - 1, past the int range.
  EXPECT_EQ(t.getElement("edge", true).x, 4.0 + 2147483648.0 - 1.0);
  EXPECT_EQ(t.getElement("far", true).x, 4.0 - kMax - 1.0);

  const sf::Vector2i grid(100, 50);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    sf::Vector2i origin;
    double x, y;
    std::optional<sf::Vector2i> cell;
  } cases[] = {
      {{10, 20}, 3.0, -4.0, sf::Vector2i(13, 16)},
      {{10, 20}, 2.9, 0.5, sf::Vector2i(12, 20)},  // whole cells, as getElement floors them
      {{0, 0}, 99.0, 49.0, sf::Vector2i(99, 49)},
      {{0, 0}, 100.0, 0.0, std::nullopt},
      {{5, 5}, -6.0, 0.0, std::nullopt},
      {{5, 5}, 0.0, -6.0, std::nullopt},
      {{10, 20}, kMax, 0.0, std::nullopt},
      {{10, 20}, 0.0, kMax, std::nullopt},
      {{2147483647, 0}, kMax, 0.0, std::nullopt},
      {{10, 20}, kMin, 0.0, std::nullopt},
      {{-2147483647 - 1, 0}, kMin, 0.0, std::nullopt},
      {{10, 20}, t.getElement("edge", true).x, 0.0, std::nullopt},
      {{2147483647, 10}, -2147483611.0, 0.0, sf::Vector2i(36, 10)},
      {{10, 20}, 1e300, 0.0, std::nullopt},
      {{10, 20}, nan, 0.0, std::nullopt},
      {{10, 20}, 0.0, -std::numeric_limits<double>::infinity(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin.x << ", " << c.origin.y << " + " << c.x << ", " << c.y);
    EXPECT_EQ(ElementCell(grid, c.origin, c.x, c.y), c.cell);
  }
  const Array2D<BlockData> blocks = EmptyGrid(100, 50);
  EXPECT_EQ(ElementCell(blocks, {1, 2}, 3.0, 4.0), sf::Vector2i(4, 6));
  EXPECT_EQ(ElementCell(blocks, {1, 2}, kMax, 4.0), std::nullopt);
}

}  // namespace
}  // namespace tq
