// The benchmark table: which row of a report a benchmark is judged by, how a
// figure is judged against its target, and what counts as a failure.

#include <gtest/gtest.h>

#include <string>

#include "benchtable.h"

namespace tq::tools {
namespace {

// A report of the given benchmark rows, as --benchmark_out writes it.
std::string BenchReport(const std::string& rows) {
  return R"({"context": {"executable": "build/bench/bench_x"}, "benchmarks": [)" + rows + "]}";
}

// The line of the text that holds the needle, or "".
std::string BenchLine(const std::string& text, const std::string& needle) {
  const std::size_t at = text.find(needle);
  if (at == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
  return text.substr(start, text.find('\n', at) - start);
}

// A run row of a benchmark that published its figure.
std::string FigureRow(const std::string& name, const std::string& type, double figure, double target, int atLeast,
                      const std::string& label) {
  return R"({"name": ")" + name + (type.empty() ? "" : "_" + type) + R"(", "run_name": ")" + name +
         R"(", "run_type": ")" + (type.empty() ? "iteration" : "aggregate") + R"(", "aggregate_name": ")" + type +
         R"(", "figure": )" + std::to_string(figure) + R"(, "target": )" + std::to_string(target) +
         R"(, "at_least": )" + std::to_string(atLeast) + R"(, "label": ")" + label + R"("})";
}

TEST(BenchTable, RepeatedRunsAreJudgedByTheirMedianAndSingleRunsByTheirRow) {
  const std::string label = "one flood, median; target: <= 3 ms";
  const std::string repeated = FigureRow("BM_Flood/repeats:3", "", 2.0, 3.0, 0, label) + "," +
                               FigureRow("BM_Flood/repeats:3", "", 2.9, 3.0, 0, label) + "," +
                               FigureRow("BM_Flood/repeats:3", "", 9.0, 3.0, 0, label) + "," +
                               FigureRow("BM_Flood/repeats:3", "median", 2.9, 3.0, 0, label) + "," +
                               FigureRow("BM_Flood/repeats:3", "mean", 4.6, 3.0, 0, label) + "," +
                               // The spread of a constant counter is not a number.
                               R"({"run_name": "BM_Flood/repeats:3", "run_type": "aggregate",
                                   "aggregate_name": "cv", "figure": 0.5, "at_least": NaN})";
  const std::string single =
      FigureRow("BM_Paths", "", 400.0, 500.0, 1, "found paths, median of the batches; target: >= 500 paths/s");
  BenchTable table;
  AddBenchReport(table, "bench_x", BenchReport(repeated + "," + single));

  ASSERT_TRUE(table.failures.empty()) << table.failures[0].why;
  ASSERT_EQ(table.rows.size(), 2u);
  const BenchRow& flood = table.rows[0];
  EXPECT_EQ(flood.area, "bench_x");
  EXPECT_EQ(flood.name, "BM_Flood/repeats:3");
  EXPECT_DOUBLE_EQ(flood.figure, 2.9);
  EXPECT_EQ(flood.unit, "ms");
  EXPECT_FALSE(flood.atLeast);
  EXPECT_FALSE(flood.miss);
  // Higher is better: below the target is a miss.
  const BenchRow& paths = table.rows[1];
  EXPECT_DOUBLE_EQ(paths.figure, 400.0);
  EXPECT_EQ(paths.unit, "paths/s");
  EXPECT_TRUE(paths.atLeast);
  EXPECT_TRUE(paths.miss);

  const std::string text = FormatBenchTable(table);
  const std::string floodLine = BenchLine(text, "BM_Flood");
  EXPECT_NE(floodLine.find(" 2.900 ms  <= 3 ms"), std::string::npos) << text;
  EXPECT_NE(floodLine.find(" 0.967"), std::string::npos) << text;
  EXPECT_EQ(floodLine.find("MISS"), std::string::npos) << text;
  const std::string pathsLine = BenchLine(text, "BM_Paths");
  EXPECT_NE(pathsLine.find(" 400.0 paths/s  >= 500 paths/s"), std::string::npos) << text;
  EXPECT_NE(pathsLine.find(" 0.800  MISS"), std::string::npos) << text;
  EXPECT_NE(text.find("2 judged, 1 missed"), std::string::npos) << text;
  EXPECT_EQ(text.find("FAILED"), std::string::npos) << text;
}

TEST(BenchTable, ErrorsAndUnreadableReportsAreFailuresAndUntargetedBenchmarksAreCounted) {
  const std::string rows =
      R"({"run_name": "BM_Kill", "run_type": "iteration", "error_occurred": true,
          "error_message": "no default package", "label": ""},
         {"run_name": "BM_Random", "run_type": "iteration", "label": ""},
         {"run_name": "BM_Pass", "run_type": "iteration", "label": "target: <= 2 ms per pass"})";
  BenchTable table;
  AddBenchReport(table, "bench_scene", BenchReport(rows));
  // Cut short, as a crash leaves it.
  AddBenchReport(table, "bench_world", BenchReport(rows).substr(0, 60));

  ASSERT_EQ(table.failures.size(), 2u);
  EXPECT_EQ(table.failures[0].what, "bench_scene BM_Kill");
  EXPECT_EQ(table.failures[0].why, "no default package");
  EXPECT_EQ(table.failures[1].what, "bench_world");
  EXPECT_EQ(table.untargeted, 1);
  // A target in the label without a published figure is listed, not judged.
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0].name, "BM_Pass");
  EXPECT_FALSE(table.rows[0].hasFigure);

  const std::string text = FormatBenchTable(table);
  EXPECT_NE(text.find("NO FIGURE"), std::string::npos) << text;
  EXPECT_NE(text.find("FAILED (2):\n  bench_scene BM_Kill: no default package\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace tq::tools
