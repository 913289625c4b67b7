// The glyph picture of a planned region: printing, text and frames, and the
// picture builder's block and object glyphs.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "generator/support/print_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/worldprint.h"

namespace tq {
namespace {

using test::ShowGlyph;

// A picture whose rows (top row first) hold the texts' characters in white,
// with the colour of a given character overridden.
Array2D<Glyph> Picture(const std::vector<std::string>& rows, char blackCharacter = 0) {
  const int height = static_cast<int>(rows.size());
  const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
  Array2D<Glyph> picture(width, height, 0);
  for (int r = 0; r < height; ++r) {
    for (int x = 0; x < width; ++x) {
      const char c = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
      picture.at(x, height - 1 - r) = MakeGlyph(c, c == blackCharacter ? 0x0E : 0x1D);
    }
  }
  return picture;
}

std::string Row(const Array2D<Glyph>& picture, int y) {
  std::string text;
  for (int x = 0; x < picture.width(); ++x) text += GlyphCharacter(picture.at(x, y));
  return text;
}

// A logged message as the logger receives it.
std::string Info(const std::string& text) { return LogLevelColourByte(LL_INFO) + text + "\n"; }

// A printed row of white characters, back to grey at its end.
std::string White(const std::string& text) {
  std::string out;
  for (char c : text) out += std::string{'\x1D', c};
  return Info(out + '\x15');
}

TEST(GlyphPrint, RowsGoTopFirstAndBlankRunsAreCounted) {
  // Rows 4 and 3 are blank (spaces; black-only characters), as are the last two.
  const Array2D<Glyph> picture = Picture({"ab", "  ", "xx", "cd", "  ", "  "}, 'x');
  test::LogCapture log;
  PrintGlyphs(picture);
  EXPECT_EQ(log.raw(), (std::vector<std::string>{White("ab"), Info("<< 2 blank lines >>"), White("cd"),
                                                 Info("<< 2 blank lines >>")}));
}

TEST(GlyphPrint, AViewPicksRowsAndColumns) {
  const Array2D<Glyph> picture = Picture({"abc", "def", "ghi"});
  struct Case {
    sf::IntRect view;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {{1, 1, 2, 2}, {"ef", "hi"}},        // rows 1 and 0, columns 1 and 2
      {{0, 9, 0, 8}, {"abc"}},             // the top clamps to the top row; all columns
      {{0, 9, 0, 1}, {}},                  // wholly above the picture
      {{5, 0, 1, 0}, {"c", "f", "i"}},     // left beyond the picture: the last column
      {{-3, 2, 5, 3}, {"ab", "de", "gh"}},
  };
  for (const Case& c : cases) {
    test::LogCapture log;
    PrintGlyphs(picture, c.view);
    std::vector<std::string> expected;
    for (const std::string& row : c.rows) expected.push_back(White(row));
    EXPECT_EQ(log.raw(), expected) << c.view.left << "," << c.view.top << "," << c.view.width << "," << c.view.height;
  }
}

TEST(GlyphPrint, TextIsPaddedAndClipped) {
  Array2D<Glyph> picture = Picture({"zzzzz"});
  DrawGlyphText(picture, "ab", 0, 0, false, 1);
  EXPECT_EQ(Row(picture, 0), "ab zz");
  EXPECT_EQ(picture.at(0, 0), MakeGlyph('a', 0x1D));
  EXPECT_EQ(picture.at(2, 0), kBlankGlyph);

  picture = Picture({"zzzzzzz"});
  DrawGlyphText(picture, "abc", 3, 0, true, 1);  // starts at 3 - 1
  EXPECT_EQ(Row(picture, 0), "z abc z");
  DrawGlyphText(picture, "", 0, 0, false, 3);
  EXPECT_EQ(Row(picture, 0), "z abc z");
  DrawGlyphText(picture, "qq", 6, 0, false, 0);  // the second character falls outside
  EXPECT_EQ(Row(picture, 0), "z abc q");
}

TEST(GlyphPrint, Frames) {
  Array2D<Glyph> picture = Picture({"....", "....", "....", "...."});
  DrawGlyphFrame(picture, sf::IntRect(1, 2, 1, 1));  // the row below top
  EXPECT_EQ(picture.at(1, 1), MakeGlyph('+', 0x13));
  EXPECT_EQ(Row(picture, 1), ".+..");

  picture = Picture({"....", "....", "....", "....", "...."});
  DrawGlyphFrame(picture, sf::IntRect(0, 5, 4, 4));  // rows 4 down to 1
  EXPECT_EQ(Row(picture, 4), "+--+");
  EXPECT_EQ(Row(picture, 3), "|..|");
  EXPECT_EQ(Row(picture, 1), "+--+");
  EXPECT_EQ(Row(picture, 0), "....");

  picture = Picture({"...", "...", "..."});
  DrawGlyphFrame(picture, sf::IntRect(1, 3, 1, 3));  // one column wide
  EXPECT_EQ(Row(picture, 2), ".+.");
  EXPECT_EQ(Row(picture, 1), ".|.");
  EXPECT_EQ(Row(picture, 0), ".+.");

  picture = Picture({"...", "..."});
  DrawGlyphFrame(picture, sf::IntRect(-1, 3, 3, 3));  // rows 2 down to 0, partly outside
  EXPECT_EQ(Row(picture, 1), ".|.");
  EXPECT_EQ(Row(picture, 0), "-+.");
}

struct Empty {};

const GlyphCallback<Empty> kNoCallback = [](const sf::Vector2<int>&, BlockData&, Empty&, bool&, Glyph&) {
  return false;
};

class WorldGlyphs : public test::PrintWorldTest {
 protected:
  Array2D<Glyph> print(Array2D<BlockData>& blocks, const std::vector<WorldObjectInfo>& objects,
                       const GlyphCallback<Empty>& callback = kNoCallback) {
    Array2D<Empty> user(blocks.width(), blocks.height(), Empty());
    return PrintWorldGlyphs(blocks, user, objects, callback);
  }
};

TEST_F(WorldGlyphs, AirIsInvisibleAndTheCallbackIsAskedTopRowFirst) {
  Array2D<BlockData> blocks(3, 2, BlockData());
  std::vector<std::pair<int, int>> asked;
  const GlyphCallback<Empty> record = [&](const sf::Vector2<int>& p, BlockData&, Empty&, bool&, Glyph& glyph) {
    EXPECT_EQ(glyph, MakeGlyph('?', 0x13));
    asked.emplace_back(p.x, p.y);
    return false;
  };
  const Array2D<Glyph> picture = print(blocks, {}, record);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}}));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(picture.at(x, y), MakeGlyph('.', 0x0E));
  }

  // A callback that answers true keeps the glyph it wrote.
  const GlyphCallback<Empty> mark = [](const sf::Vector2<int>& p, BlockData&, Empty&, bool&, Glyph& glyph) {
    glyph = MakeGlyph('!', 0x1A);
    return p.x == 1;
  };
  EXPECT_EQ(Row(print(blocks, {}, mark), 0), ".!.");

  // An empty callback fails at the first cell without an object.
  EXPECT_THROW(print(blocks, {}, GlyphCallback<Empty>()), std::bad_function_call);
  Array2D<BlockData> one(1, 1, BlockData());
  EXPECT_NO_THROW(print(one, {Object("wo/test_plain", 0, 0)}, GlyphCallback<Empty>()));

  // Generators pass their lambdas straight in.
  Array2D<Empty> user(1, 1, Empty());
  const Array2D<Glyph> single =
      PrintWorldGlyphs(one, user, {}, [](const sf::Vector2<int>&, BlockData&, Empty&, bool&, Glyph&) { return false; });
  EXPECT_EQ(single.at(0, 0), MakeGlyph('.', 0x0E));
}

TEST_F(WorldGlyphs, BlocksWallsAndFluids) {
  auto fg = [](const char* name, bool flipH = false, bool flipV = false) {
    BlockData cell;
    cell.foreground = Block(Fg(name));
    cell.foreground.flipH = flipH;
    cell.foreground.flipV = flipV;
    return cell;
  };
  auto wall = [](const char* name, bool fluid = false, int kind = 0) {
    BlockData cell;
    cell.background = Block(Wall(name));
    cell.fluid = fluid;
    cell.fluidKind = static_cast<std::uint8_t>(kind);
    return cell;
  };
  BlockData water;
  water.fluid = true;
  struct Case {
    const char* what;
    BlockData cell;
    Glyph glyph;
  };
  const Case cases[] = {
      {"graystone", fg("GRAYSTONE"), MakeGlyph('g', 0x16)},
      {"stone", fg("STONE"), MakeGlyph('r', 0x15)},
      {"stone slope", fg("STONE_SLOPE"), MakeGlyph('/', 0x15)},
      {"stone slope, both flips", fg("STONE_SLOPE", true, true), MakeGlyph('/', 0x15)},
      {"stone slope, flipH", fg("STONE_SLOPE", true, false), MakeGlyph('\\', 0x15)},
      {"stone slope, flipV", fg("STONE_SLOPE", false, true), MakeGlyph('\\', 0x15)},
      {"graystone arch slope", fg("GRAYSTONE_ARCH_SLOPE"), MakeGlyph('/', 0x16)},
      {"slope4 east", fg("GRAYSTONE_SLOPE4_EAST"), MakeGlyph('\\', 0x16)},
      {"not in the table", fg("ALTAR"), MakeGlyph('?', 0x13)},
      {"id past the lists", [] { BlockData c; c.foreground = Block(900); return c; }(), MakeGlyph('?', 0x13)},
      {"a wall behind a block", [&] { BlockData c = fg("SNOW"); c.background = Block(Wall("GOLD_WALL")); return c; }(),
       MakeGlyph('#', 0x1D)},
      {"bluestone wall", wall("BLUESTONE_WALL"), MakeGlyph('.', 0x0F)},
      {"hive wall", wall("HIVE_WALL"), MakeGlyph(',', 0x0F)},
      {"redstone alt2 wall", wall("REDSTONE_ALT2_WALL"), MakeGlyph('\'', 0x12)},
      {"wood hut wall", wall("WOOD_HUT_WALL"), MakeGlyph('|', 0x16)},
      {"unlisted wall", wall("CLAY_WALL"), MakeGlyph('.', 0x0F)},
      {"lava over a wall", wall("BLUESTONE_WALL", true, 2), MakeGlyph('~', 0x1C)},
      {"water over a wall", wall("BLUESTONE_WALL", true, 0), MakeGlyph('~', 0x17)},
      {"water in the open", water, MakeGlyph('~', 0x17)},
  };
  for (const Case& c : cases) {
    Array2D<BlockData> blocks(1, 1, c.cell);
    EXPECT_EQ(ShowGlyph(print(blocks, {}).at(0, 0)), ShowGlyph(c.glyph)) << c.what;
  }
  // The table is keyed by this build's ids.
  EXPECT_EQ(Fg("GRAYSTONE"), 81);
  EXPECT_EQ(Fg("STONE"), 214);
  EXPECT_EQ(Wall("REDSTONE_WALL"), 46);
}

TEST_F(WorldGlyphs, Objects) {
  struct Case {
    WorldObjectInfo object;
    Glyph glyph;
  };
  WorldObjectInfo removed = Object("wo/test_plain", 0, 0);
  removed.kind = WorldObjectType::Removed;
  const Case cases[] = {
      {Object("wo/door_internal_cave", 0, 0), MakeGlyph('>', 0x1C)},
      {Object("wo/signpost", 0, 0), MakeGlyph('>', 0x1C)},
      {Object("wo/glow_wyrm", 0, 0), MakeGlyph('g', 0x17)},
      {Object("wo/plant_bluecap_side", 0, 0), MakeGlyph('v', 0x17)},
      {Object("wo/stone", 0, 0), MakeGlyph('.', 0x15)},
      {Object("wo/torch", 0, 0), MakeGlyph('*', 0x1C)},
      {Object("wo/torch_wall", 0, 0), MakeGlyph('o', 0x10)},  // by its table entry: on a wall
      {Object("wo/test_deco", 0, 0), MakeGlyph('o', 0x10)},
      {Object("wo/test_idoor", 0, 0), MakeGlyph('o', 0x10)},
      {Object("wo/test_chest", 0, 0), MakeGlyph('$', 0x1C)},
      {Object("wo/test_plain", 0, 0), MakeGlyph('+', 0x14)},
      {Object("wo/test_moonstone", 0, 0), MakeGlyph('+', 0x14)},
      {Object("wo/not_in_the_table", 0, 0), MakeGlyph('?', 0x1C)},
      {Plant(test::kLunarbudsPlant, 0, 0), MakeGlyph('V', 0x15)},
      {Plant(test::kBluecapPlant, 0, 0), MakeGlyph('V', 0x17)},
      {Plant(test::kOtherPlant, 0, 0), MakeGlyph('V', 0x10)},
      {removed, MakeGlyph('o', 0x1C)},
  };
  for (const Case& c : cases) {
    Array2D<BlockData> blocks(1, 1, BlockData());
    blocks.at(0, 0).foreground = Block(Fg("STONE"));  // an object hides its cell
    EXPECT_EQ(ShowGlyph(print(blocks, {c.object}).at(0, 0)), ShowGlyph(c.glyph)) << GetResourceName(c.object.type);
  }
}

TEST_F(WorldGlyphs, AnchorsDoorsAndOverlaps) {
  Array2D<BlockData> blocks(4, 4, BlockData());
  const Array2D<Glyph> picture = print(blocks, {
                                                   Object("wo/test_door", 0, 2),   // size 3: one cell is above the top
                                                   Object("wo/test_chest", 2, 1),
                                                   Object("wo/test_plain", 2, 1),  // later wins
                                                   Object("wo/test_chest", 4, 0),  // outside: not drawn
                                                   Object("wo/test_chest", -1, 3),
                                               });
  EXPECT_EQ(Row(picture, 3), "|...");
  EXPECT_EQ(Row(picture, 2), "|...");
  EXPECT_EQ(Row(picture, 1), "..+.");
  EXPECT_EQ(Row(picture, 0), "....");
  EXPECT_EQ(picture.at(0, 3), MakeGlyph('|', 0x14));
}

}  // namespace
}  // namespace tq
