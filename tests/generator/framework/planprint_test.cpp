// The plan pictures in the log, both forms, and the gain curve.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/generator/framework/planprint.h"
#include "tq/generator/toolkit/gaincurve.h"

namespace tq::planprint_test {
namespace {

std::string InfoLine(const std::string& text) { return LogLevelColourByte(LL_INFO) + text + "\n"; }
// The header ends in its own line break (the logger adds none then).
const std::string kHeader = InfoLine("-- PLAN --");

TEST(PlanPrint, TwoGridsTopRowFirstWithTheFallbackGlyphs) {
  // Terrain 3 by 2 (filled cells marked), the plan only 2 wide: column 2
  // reads the plan's out-of-range cell (here 9).
  Array2D<TerrainCell> terrain(3, 2, TerrainCell());
  terrain.at(0, 1).flag1 = true;
  terrain.at(2, 0).flag1 = true;
  terrain.at(1, 0).flag1 = true;
  Array2D<int> plan(2, 2, 0);
  plan.at(1, 1) = 4;
  plan.at(0, 0) = -1;
  plan.at(-1, -1) = 9;
  // Plan values above 0 print as themselves, -1 as nothing at all; the
  // rest fall back.
  const std::function<bool(const TerrainCell&, const int&, std::ostream&)> printer =
      [](const TerrainCell&, const int& cell, std::ostream& out) {
        if (cell > 0) out << cell;
        return cell != 0;
      };
  test::LogCapture log;
  PrintPlan(terrain, plan, printer);
  EXPECT_EQ(log.raw(), (std::vector<std::string>{kHeader, InfoLine("@49"), InfoLine("@9")}));

  // Without a printer: every cell falls back... once there is a cell.
  const std::function<bool(const TerrainCell&, const int&, std::ostream&)> none;
  EXPECT_THROW(PrintPlan(terrain, plan, none), std::bad_function_call);
  log.clear();
  PrintPlan(Array2D<TerrainCell>(4, 0, TerrainCell()), plan, none);
  EXPECT_EQ(log.raw(), std::vector<std::string>{kHeader});
  log.clear();
  PrintPlan(terrain, plan, [](const TerrainCell&, const int&, std::ostream&) { return false; });
  EXPECT_EQ(log.raw(), (std::vector<std::string>{kHeader, InfoLine("@.."), InfoLine(".@@")}));
}

TEST(PlanPrint, OneGridWritesEachGlyphsColourAndCharacter) {
  Array2D<char> grid(3, 2, ' ');
  grid.at(0, 0) = 'a';
  grid.at(2, 1) = 'b';
  std::vector<sf::Vector2<int>> asked;
  test::LogCapture log;
  PrintPlan(grid, [&asked](const sf::Vector2<int>& position, const char& cell, Glyph& glyph) {
    asked.push_back(position);
    if (cell == ' ') return false;
    glyph = MakeGlyph(cell, cell == 'a' ? 0x14 : 0x1D);
    return true;
  });
  EXPECT_EQ(log.raw(), (std::vector<std::string>{kHeader, InfoLine("\x0F.\x0F.\x1D" "b"),
                                                 InfoLine("\x14" "a\x0F.\x0F.")}));
  EXPECT_EQ(asked, (std::vector<sf::Vector2<int>>{{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}}));
}

TEST(GainCurve, EndsMiddleSymmetryAndSteepness) {
  for (double b : {0.05, 0.2, 1.0, 50.0}) {
    SCOPED_TRACE(b);
    EXPECT_DOUBLE_EQ(Gain(0.0, b), 0.0);
    EXPECT_DOUBLE_EQ(Gain(0.5, b), 0.5);
    EXPECT_DOUBLE_EQ(Gain(1.0, b), 1.0);
    for (double t : {0.1, 0.3, 0.45}) EXPECT_NEAR(Gain(1.0 - t, b), 1.0 - Gain(t, b), 1e-12) << t;
  }
  EXPECT_NEAR(Gain(0.25, 0.2), 0.1 / 0.7 * 0.5, 1e-12);
  EXPECT_NEAR(Gain(0.75, 0.2), 1.0 - 0.1 / 0.7 * 0.5, 1e-12);
  // Small b: flat near the ends; large b: close to the line.
  EXPECT_LT(Gain(0.1, 0.2), 0.03);
  EXPECT_NEAR(Gain(0.1, 1000.0), 0.1, 1e-3);
}

}  // namespace
}  // namespace tq::planprint_test
