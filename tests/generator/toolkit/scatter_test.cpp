// Scattering along a region: the column walk of Scatter and its rectangle
// form, and ScatterOnSurface's walk, template choice, rows, offsets and
// stamping, with a recording stamp and with the real one.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {
namespace {

// Options that stamp right on the candidate row, so the cases below read off
// the rows they set themselves.
ScatterOptions Unsunk() {
  ScatterOptions options;
  options.offset = 0;
  options.randomOffset = false;
  return options;
}

using test::BuildTemplate;
using test::EmptyGrid;
using test::TemplatePicture;

// --- Scatter -------------------------------------------------------------------

struct ScatterCell {
  unsigned x;
  unsigned y;
  friend bool operator==(const ScatterCell&, const ScatterCell&) = default;
};

// Records every cell it is asked about; accepts where accept says so, with
// an object at that cell.
struct Recorder {
  std::vector<ScatterCell> calls;
  std::function<bool(unsigned x, unsigned y)> accept = [](unsigned, unsigned) { return false; };

  ScatterCallback callback() {
    return [this](Array2D<BlockData>&, Random&, unsigned x, unsigned y) {
      calls.push_back({x, y});
      WorldObjectInfo object;
      object.x = static_cast<int>(x);
      object.y = static_cast<int>(y);
      return std::make_pair(accept(x, y), object);
    };
  }

  std::vector<unsigned> columns() const {
    std::vector<unsigned> list;
    for (const ScatterCell& c : calls) {
      if (list.empty() || list.back() != c.x) list.push_back(c.x);
    }
    return list;
  }
};

std::vector<unsigned> Columns(unsigned from, unsigned to, unsigned step) {
  std::vector<unsigned> list;
  for (unsigned long long x = from; x <= to; x += step) list.push_back(static_cast<unsigned>(x));
  return list;
}

TEST(ScatterTest, ColumnsStartOneStepRightOfLeftAndStepAtLeastOne) {
  struct Case {
    const char* what;
    unsigned left, right;
    double mean;
    std::vector<unsigned> columns;
  };
  const Case cases[] = {
      {"steps of 3, never left itself", 10, 20, 3.0, {13, 16, 19}},
      {"a step draw is floored", 10, 20, 2.9, Columns(12, 20, 2)},
      {"a mean of 0 advances one column", 10, 15, 0.0, Columns(11, 15, 1)},
      {"a negative draw advances one column", 10, 15, -4.0, Columns(11, 15, 1)},
      {"right is inclusive", 10, 16, 3.0, {13, 16}},
      {"left equal to right tries nothing", 10, 10, 1.0, {}},
      {"a range ending at the top of the unsigned range does not wrap", UINT_MAX - 10, UINT_MAX, 3.0,
       {UINT_MAX - 7, UINT_MAX - 4, UINT_MAX - 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto grid = EmptyGrid(32, 32);
    Random random(3);
    Recorder recorder;
    const ScatterObjects result = Scatter(grid, random, c.left, c.right, 0, 1, c.mean, 0.0, recorder.callback());
    EXPECT_EQ(recorder.columns(), c.columns);
    EXPECT_EQ(result.count, 0);
  }
}

TEST(ScatterTest, EachColumnGetsItsLowestAcceptedCell) {
  auto grid = EmptyGrid(32, 32);
  Random random(3);
  Recorder recorder;
  // Column 12 accepts from row 4 up, column 14 from row 6 up, column 16 never.
  recorder.accept = [](unsigned x, unsigned y) { return (x == 12 && y >= 4) || (x == 14 && y >= 6); };
  const ScatterObjects result = Scatter(grid, random, 10, 16, 2, 8, 2.0, 0.0, recorder.callback());
  const std::vector<ScatterCell> expected = {{12, 2}, {12, 3}, {12, 4}, {14, 2}, {14, 3}, {14, 4}, {14, 5}, {14, 6},
                                      {16, 2}, {16, 3}, {16, 4}, {16, 5}, {16, 6}, {16, 7}};
  EXPECT_EQ(recorder.calls, expected);
  ASSERT_EQ(result.count, 2);
  ASSERT_EQ(result.objects.size(), 2u);
  EXPECT_EQ(result.objects[0].x, 12);
  EXPECT_EQ(result.objects[0].y, 4);
  EXPECT_EQ(result.objects[1].x, 14);
  EXPECT_EQ(result.objects[1].y, 6);
}

TEST(ScatterTest, TopEqualToBottomWalksWithoutAsking) {
  auto grid = EmptyGrid(32, 32);
  Random random(3);
  const Random before = random;
  Recorder recorder;
  recorder.accept = [](unsigned, unsigned) { return true; };
  const ScatterObjects result = Scatter(grid, random, 0, 20, 5, 5, 2.0, 1.0, recorder.callback());
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(result.count, 0);
  EXPECT_NE(random.state, before.state);  // the steps were still drawn
}

TEST(ScatterTest, InvertedRangesWarnWithTheirValues) {
  struct Case {
    unsigned left, right, bottom, top;
    const char* warning;
  };
  const Case cases[] = {
      {20, 10, 0, 5, "Scatter: Invalid Region! (left, right, top, bottom) = (20, 10, 5, 0)"},
      {10, 20, 6, 5, "Scatter: Invalid Region! (left, right, top, bottom) = (10, 20, 5, 6)"},
  };
  for (const Case& c : cases) {
    auto grid = EmptyGrid(32, 32);
    Random random(3);
    test::LogCapture log;
    Recorder recorder;
    recorder.accept = [](unsigned, unsigned) { return true; };
    const ScatterObjects result =
        Scatter(grid, random, c.left, c.right, c.bottom, c.top, 1.0, 0.0, recorder.callback());
    EXPECT_EQ(log.count(c.warning), 1) << c.warning;
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(result.count, 0);
    EXPECT_TRUE(result.objects.empty());
  }
}

TEST(ScatterTest, TheCallbackIsReleasedWhenTheCallEnds) {
  auto grid = EmptyGrid(32, 32);
  Random random(3);
  auto held = std::make_shared<int>(0);
  ScatterCallback callback = [held](Array2D<BlockData>&, Random&, unsigned, unsigned) {
    return std::make_pair(false, WorldObjectInfo());
  };
  Scatter(grid, random, 0, 10, 0, 2, 1.0, 0.0, std::move(callback));
  EXPECT_EQ(held.use_count(), 1);
}

TEST(ScatterTest, ScatterInRectClampsTheRectangleToRowAndColumnZero) {
  struct Case {
    const char* what;
    sf::IntRect rect;
    std::vector<unsigned> columns;
    std::vector<unsigned> rows;  // asked in each column
  };
  const Case cases[] = {
      {"inside: columns left + 1 .. left + width, rows top - height .. top - 1", {4, 9, 3, 4}, {5, 6, 7}, {5, 6, 7, 8}},
      {"left below 0 starts at column 0", {-3, 5, 2, 2}, {1, 2}, {3, 4}},
      {"height above top keeps rows from 0", {0, 2, 1, 10}, {1}, {0, 1}},
      {"top -5: no rows", {2, -5, 3, 4}, {}, {}},
      {"negative width: nothing", {2, 5, -1, 2}, {}, {}},
      {"negative height: nothing", {2, 5, 3, -1}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto grid = EmptyGrid(32, 32);
    Random random(3);
    test::LogCapture log;
    Recorder recorder;
    ScatterInRect(grid, random, c.rect, 1.0, 0.0, recorder.callback());
    EXPECT_EQ(recorder.columns(), c.columns);
    std::vector<unsigned> rows;
    for (const ScatterCell& call : recorder.calls) {
      if (call.x == recorder.calls.front().x) rows.push_back(call.y);
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_TRUE(log.lines().empty());
  }
}

// --- ScatterOnSurface ------------------------------------------------------------

struct StampCall {
  const Template* tmpl;
  int x;
  int y;
  bool flip;
};

// Records every stamp; succeeds where accept says so with bounds round the
// cell and one object at it.
struct FakeStamp {
  std::vector<StampCall> calls;
  std::function<bool(int x, int y)> accept = [](int, int) { return false; };
  StampOptions lastOptions;

  SurfaceStamp stamp() {
    return [this](Array2D<BlockData>&, Random&, const Template* t, int x, int y, const StampOptions& options) {
      calls.push_back({t, x, y, options.flip});
      lastOptions = options;
      StampResult result;
      if (!accept(x, y)) return result;
      result.success = true;
      result.bounds = {x - 1, y, 2, 3};
      result.origin = {x - 1, y};
      WorldObjectInfo object;
      object.x = x;
      object.y = y;
      result.objects.push_back(object);
      return result;
    };
  }
};

Template MakeTemplate(int w, int h, int anchorX, int anchorY) {
  Template t;
  t.w = w;
  t.h = h;
  t.anchorX = anchorX;
  t.anchorY = anchorY;
  return t;
}

class ScatterOnSurfaceTest : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override { p.add("wo", "wo/test_lamp", R"({"name": "Lamp"})"); }

  // Stone in rows 0 .. floorRow of every column.
  static Array2D<BlockData> Floor(int width, int height, int floorRow) {
    auto grid = EmptyGrid(width, height);
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y <= floorRow; ++y) grid.at(x, y).foreground = FgBlock("STONE");
    }
    return grid;
  }

  // A rectangle whose middle row is 10: rows 13 down to 8 (height 6).
  static sf::IntRect Strip(int left, int width) { return {left, 13, width, 6}; }
};

TEST_F(ScatterOnSurfaceTest, FailuresInARowWidenTheGapAndAHundredEndTheWalk) {
  // Every attempt stands on the floor at the middle row and fails; with gaps
  // of 0 drawn, x moves only once the gap grows to width / 8, / 4 and / 2.
  struct Case {
    int width;
    int firstMove;  // the attempt that first moves x
    int gap;
  };
  const Case cases[] = {{16, 26, 2}, {7, 51, 1}, {3, 76, 1}};
  const Template t = MakeTemplate(1, 1, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    auto grid = Floor(40, 20, 9);
    Random random(5);
    const Random before = random;
    FakeStamp fake;
    ScatterOptions options = Unsunk();
    options.randomMirror = true;  // one uniform per attempt counts the attempts
    const ScatterResult result =
        ScatterOnSurface(grid, random, Strip(0, c.width), 0.0, 0.0, {&t}, options, fake.stamp());
    EXPECT_FALSE(result.placed);
    std::vector<int> xs;
    for (const StampCall& call : fake.calls) xs.push_back(call.x);
    std::vector<int> expected(c.firstMove - 1, 0);
    for (int x = c.gap; x < c.width; x += c.gap) expected.push_back(x);
    EXPECT_EQ(xs, expected);
    EXPECT_EQ(test::DrawsBetween(before, random), 100);
  }
}

TEST_F(ScatterOnSurfaceTest, AStampResetsTheFailureCount) {
  // Width 3: x only moves after 75 failures, so a stamp at the first attempt
  // and 100 failures after it make 101 attempts.
  const Template t = MakeTemplate(1, 1, 0, 0);
  auto grid = Floor(40, 20, 9);
  Random random(5);
  Random reference = random;
  FakeStamp fake;
  fake.accept = [&fake](int, int) { return fake.calls.size() == 1; };
  ScatterOptions options = Unsunk();
  options.randomMirror = true;
  const ScatterResult result = ScatterOnSurface(grid, random, Strip(0, 3), 0.0, 0.0, {&t}, options, fake.stamp());
  EXPECT_EQ(result.count, 1);
  for (int i = 0; i < 101; ++i) reference.uniform();
  EXPECT_EQ(random.state, reference.state);
}

TEST_F(ScatterOnSurfaceTest, TemplatesNeverRepeatInARowWhenTheListOffersAnother) {
  const Template a = MakeTemplate(1, 1, 0, 0);
  const Template b = MakeTemplate(1, 1, 0, 0);
  const Template c = MakeTemplate(1, 1, 0, 0);
  struct Case {
    const char* what;
    std::vector<const Template*> list;
    bool alternates;
  };
  const Case cases[] = {
      {"two", {&a, &b}, true},
      {"three", {&a, &b, &c}, true},
      {"one template is used every time", {&a}, false},
      {"one template named twice is used every time", {&a, &a}, false},
      {"a missing template is an attempt without a stamp", {nullptr, &a}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto grid = Floor(200, 20, 9);
    Random random(11);
    FakeStamp fake;
    fake.accept = [](int, int) { return true; };
    const ScatterResult result =
        ScatterOnSurface(grid, random, Strip(0, 200), 2.0, 1.0, k.list, Unsunk(), fake.stamp());
    ASSERT_GT(result.count, 20);
    ASSERT_EQ(result.placements.size(), static_cast<std::size_t>(result.count));
    for (std::size_t i = 0; i < result.placements.size(); ++i) {
      ASSERT_NE(result.placements[i].tmpl, nullptr);
      if (!k.alternates) {
        EXPECT_EQ(result.placements[i].tmpl, &a);
      } else if (i > 0) {
        EXPECT_NE(result.placements[i].tmpl, result.placements[i - 1].tmpl) << i;
      }
    }
  }
}

TEST_F(ScatterOnSurfaceTest, ATemplateStartsAtOrRightOfTheEndOfTheOneBefore) {
  // Widths and anchors differ; the gaps are drawn around 0 so the rule, not
  // the spacing, decides where most templates go.
  const Template narrow = MakeTemplate(3, 2, 1, 0);
  const Template wide = MakeTemplate(7, 2, 5, 0);
  const Template left = MakeTemplate(4, 2, 0, 0);
  const std::vector<const Template*> list = {&narrow, &wide, &left};
  for (const bool randomMirror : {false, true}) {
    SCOPED_TRACE(randomMirror);
    auto grid = Floor(300, 20, 9);
    Random random(21);
    FakeStamp fake;
    fake.accept = [](int, int) { return true; };
    ScatterOptions options = Unsunk();
    options.randomMirror = randomMirror;
    const ScatterResult result = ScatterOnSurface(grid, random, Strip(10, 280), 0.0, 2.0, list, options, fake.stamp());
    ASSERT_GT(result.count, 20);
    int shared = 0;
    int mirrored = 0;
    int lastEnd = 10;
    for (std::size_t i = 0; i < fake.calls.size(); ++i) {
      const StampCall& call = fake.calls[i];
      const Template& t = *call.tmpl;
      EXPECT_EQ(call.flip, result.placements[i].mirrored);
      const int anchor = call.flip ? t.w - t.anchorX - 1 : t.anchorX;
      EXPECT_GE(call.x - anchor, lastEnd) << i;
      if (call.x - anchor == lastEnd) ++shared;
      if (call.flip) ++mirrored;
      // The end is taken from the unmirrored anchor, and stays inside.
      lastEnd = call.x + (t.w - t.anchorX - 1);
      EXPECT_LT(lastEnd, 290);
    }
    EXPECT_GT(shared, 0);  // neighbours may share the one column
    EXPECT_EQ(mirrored > 0, randomMirror);
  }
}

TEST_F(ScatterOnSurfaceTest, RowsAreScannedOutFromTheMiddle) {
  // Stone in every even row: the odd rows stand on a floor. Middle row 11,
  // half height 4: rows 11, 10, 12, 9, 13, 8, 14, of which 11, 9 and 13
  // stand on stone.
  auto grid = EmptyGrid(20, 30);
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 30; y += 2) grid.at(x, y).foreground = FgBlock("STONE");
  }
  const Template t = MakeTemplate(1, 1, 0, 0);
  Random random(5);
  FakeStamp fake;
  ScatterOnSurface(grid, random, {0, 15, 3, 8}, 0.0, 0.0, {&t}, Unsunk(), fake.stamp());
  ASSERT_GE(fake.calls.size(), 3u);
  EXPECT_EQ(fake.calls[0].y, 11);
  EXPECT_EQ(fake.calls[1].y, 9);
  EXPECT_EQ(fake.calls[2].y, 13);
  EXPECT_EQ(fake.calls[3].y, 11);  // the next attempt
}

TEST_F(ScatterOnSurfaceTest, OffsetsSinkIntoFloorsRaiseIntoCeilingsAndClamp) {
  struct Case {
    const char* what;
    bool ceiling;  // stone from row 11 up instead of up to row 9
    int offset;
    bool clamp;
    int anchorY;  // of a template 5 high, counted from its top row
    int stampY;   // where the stamp is called for the candidate row 10
  };
  const Case cases[] = {
      {"offset 2 on a floor: two rows down", false, 2, false, 4, 8},
      {"offset 0", false, 0, false, 4, 10},
      {"negative offset raises", false, -3, false, 4, 13},
      {"offset 2 under a ceiling: two rows up", true, 2, false, 0, 12},
      {"clamped: at most sunk until the top row meets the floor row", false, 9, true, 1, 8},
      {"clamped: at most raised until the bottom row meets the floor row", false, -9, true, 1, 12},
      {"clamped: an offset inside the bounds stays", false, 1, true, 1, 9},
      {"clamped with the anchor at the top", false, -9, true, 0, 13},
      {"clamped under a ceiling", true, 9, true, 0, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto grid = EmptyGrid(20, 30);
    for (int x = 0; x < 20; ++x) {
      for (int y = 0; y < 30; ++y) {
        if (c.ceiling ? y >= 11 : y <= 9) grid.at(x, y).foreground = FgBlock("STONE");
      }
    }
    const Template t = MakeTemplate(1, 5, 0, c.anchorY);
    Random random(5);
    FakeStamp fake;
    ScatterOptions options = Unsunk();
    options.offset = c.offset;
    options.clampOffset = c.clamp;
    options.onCeiling = c.ceiling;
    // Middle row 10, half height 1: only row 10 is scanned.
    ScatterOnSurface(grid, random, {0, 11, 3, 2}, 0.0, 0.0, {&t}, options, fake.stamp());
    ASSERT_FALSE(fake.calls.empty());
    EXPECT_EQ(fake.calls.front().x, 0);
    EXPECT_EQ(fake.calls.front().y, c.stampY);
  }
}

TEST_F(ScatterOnSurfaceTest, ARandomOffsetIsDrawnAroundTheOffsetAndRoundedUp) {
  auto grid = Floor(20, 30, 9);
  const Template t = MakeTemplate(1, 5, 0, 4);
  Random random(9);
  Random reference = random;
  FakeStamp fake;
  ScatterOptions options = Unsunk();
  options.offset = 4;
  options.randomOffset = true;
  ScatterOnSurface(grid, random, {0, 11, 3, 2}, 0.0, 0.0, {&t}, options, fake.stamp());
  ASSERT_FALSE(fake.calls.empty());
  // Nothing else is drawn before the offset: one template, no gap spread.
  EXPECT_EQ(fake.calls.front().y, 10 - CeilToInt(reference.normal(4.0, 2.0)));
}

TEST_F(ScatterOnSurfaceTest, TheOptionsReachTheStamp) {
  auto grid = Floor(20, 30, 9);
  const Template t = MakeTemplate(1, 1, 0, 0);
  Random random(5);
  FakeStamp fake;
  ScatterOptions options = Unsunk();
  options.replaceBlocks = true;
  options.markGround = true;
  options.replacementMode = BlockReplacementMode::Map;
  options.replacements[{Fg("STONE"), true}] = Fg("SOIL");
  ScatterOnSurface(grid, random, {0, 11, 3, 2}, 0.0, 0.0, {&t}, options, fake.stamp());
  ASSERT_FALSE(fake.calls.empty());
  const StampOptions& passed = fake.lastOptions;
  EXPECT_EQ(passed.replaceBelowMiningLevel, 99);
  EXPECT_EQ(passed.protectBelowMiningLevel, -1);
  EXPECT_FALSE(passed.flip);
  EXPECT_TRUE(passed.replaceBlocks);
  EXPECT_TRUE(passed.markGround);
  EXPECT_EQ(passed.replacementMode, BlockReplacementMode::Map);
  EXPECT_EQ(passed.blockReplacements, options.replacements);
}

TEST_F(ScatterOnSurfaceTest, StampsTheTemplatesOnTheFloorAndReportsThem) {
  // A 3 by 2 post anchored on its bottom middle cell, carrying a lamp.
  TemplatePicture picture;
  picture.foreground = {".b.", "bbb"};
  picture.blocks = {{'b', "STONE_BRICK"}};
  picture.anchorX = 1;
  picture.anchorY = 1;
  Template post = BuildTemplate(picture);
  post.objects.push_back(test::TemplateObject("wo/test_lamp", 1, 0));

  auto grid = Floor(60, 30, 9);
  Random random(13);
  const ScatterResult result = ScatterOnSurface(grid, random, Strip(0, 60), 6.0, 0.0, {&post}, Unsunk());
  ASSERT_TRUE(result.placed);
  ASSERT_GT(result.count, 2);
  ASSERT_EQ(result.placements.size(), static_cast<std::size_t>(result.count));
  ASSERT_EQ(result.objects.size(), static_cast<std::size_t>(result.count));
  const std::uint16_t brick = Fg("STONE_BRICK");
  for (int i = 0; i < result.count; ++i) {
    const SurfacePlacement& p = result.placements[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(p.tmpl, &post);
    EXPECT_FALSE(p.mirrored);
    EXPECT_EQ(p.bottom, 10);
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 1);
    EXPECT_EQ(p.originX, p.left);
    EXPECT_EQ(p.originY, 10);
    EXPECT_EQ(grid.at(p.left, 10).foreground.type, brick);
    EXPECT_EQ(grid.at(p.left + 1, 11).foreground.type, brick);
    EXPECT_TRUE(grid.at(p.left, 11).empty());
    EXPECT_EQ(result.objects[i].x, p.left + 1);
    EXPECT_EQ(result.objects[i].y, 11);
    // Gaps of 6 from column 0: stamped at 6, 12, ... 54.
    EXPECT_EQ(p.left, 5 + 6 * i);
  }
  EXPECT_EQ(result.count, 9);
  // The same seed places the same.
  auto again = Floor(60, 30, 9);
  Random random2(13);
  const ScatterResult second = ScatterOnSurface(again, random2, Strip(0, 60), 6.0, 0.0, {&post}, Unsunk());
  EXPECT_TRUE(test::SameCells(grid, again));
  EXPECT_EQ(second.count, result.count);
}

TEST_F(ScatterOnSurfaceTest, AnEmptyListOrRectangleWarns) {
  const Template t = MakeTemplate(1, 1, 0, 0);
  struct Case {
    std::vector<const Template*> list;
    sf::IntRect rect;
    const char* warning;
  };
  const Case cases[] = {
      {{}, {0, 13, 10, 6}, "No templates passed to ScatterOnSurface"},
      {{&t}, {0, 13, 0, 6}, "ScatterOnSurface: invalid bounds"},
      {{&t}, {0, 13, 10, 0}, "ScatterOnSurface: invalid bounds"},
      {{&t}, {0, 13, -4, 6}, "ScatterOnSurface: invalid bounds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    auto grid = Floor(20, 30, 9);
    Random random(5);
    const Random before = random;
    test::LogCapture log;
    FakeStamp fake;
    fake.accept = [](int, int) { return true; };
    const ScatterResult result =
        ScatterOnSurface(grid, random, c.rect, 1.0, 0.0, c.list, Unsunk(), fake.stamp());
    EXPECT_EQ(log.count(c.warning), 1);
    EXPECT_FALSE(result.placed);
    EXPECT_EQ(result.count, 0);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(random.state, before.state);
  }
}

}  // namespace
}  // namespace tq
