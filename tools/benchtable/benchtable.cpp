#include "benchtable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include <json/json.h>

namespace tq::tools {

namespace {

constexpr const char* kTargetMark = "target: ";

// The rows of one benchmark in a report: what is judged and what went wrong.
struct Runs {
  const Json::Value* median = nullptr;  // the median aggregate of a repeated run
  const Json::Value* single = nullptr;  // the last plain run
  std::string error;
  bool failed = false;
};

// The unit of a label ending in "target: <= 8 ms": everything after the number.
std::string LabelUnit(const std::string& label) {
  const std::size_t at = label.rfind(kTargetMark);
  if (at == std::string::npos) return {};
  const char* text = label.c_str() + at + std::char_traits<char>::length(kTargetMark);
  while (*text == '<' || *text == '>' || *text == '=' || *text == ' ') ++text;
  char* end = nullptr;
  std::strtod(text, &end);
  if (end == text) return {};
  while (*end == ' ') ++end;
  return end;
}

std::string Number(double value) {
  if (value == 0.0) return "0";
  char text[32];
  const double size = std::fabs(value);
  const char* format = size >= 100.0 ? "%.1f" : size >= 10.0 ? "%.2f" : size >= 0.01 ? "%.3f" : "%.3g";
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

void AddBenchReport(BenchTable& table, const std::string& area, const std::string& json) {
  Json::Value root;
  Json::CharReaderBuilder builder;
  // Counters that are not numbers (the spread of a constant) are written as NaN.
  builder.settings_["allowSpecialFloats"] = true;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string error;
  if (!reader->parse(json.data(), json.data() + json.size(), &root, &error) || !root["benchmarks"].isArray()) {
    table.failures.push_back({area, "the report does not read (the run ended early?)"});
    return;
  }
  std::vector<std::string> order;
  std::map<std::string, Runs> byName;
  for (const Json::Value& run : root["benchmarks"]) {
    const std::string name = run.get("run_name", run["name"]).asString();
    if (byName.find(name) == byName.end()) order.push_back(name);
    Runs& runs = byName[name];
    if (run["error_occurred"].asBool()) {
      runs.failed = true;
      runs.error = run["error_message"].asString();
    } else if (run["run_type"].asString() == "aggregate") {
      if (run["aggregate_name"].asString() == "median") runs.median = &run;
    } else {
      runs.single = &run;
    }
  }
  for (const std::string& name : order) {
    const Runs& runs = byName[name];
    if (runs.failed) {
      table.failures.push_back({area + " " + name, runs.error.empty() ? "error" : runs.error});
      continue;
    }
    const Json::Value* run = runs.median != nullptr ? runs.median : runs.single;
    if (run == nullptr) continue;
    const std::string label = (*run)["label"].asString();
    BenchRow row;
    row.area = area;
    row.name = name;
    if (run->isMember("figure")) {
      row.hasFigure = true;
      row.figure = (*run)["figure"].asDouble();
      row.target = (*run)["target"].asDouble();
      row.atLeast = (*run)["at_least"].asDouble() != 0.0;
      row.unit = LabelUnit(label);
      row.miss = row.atLeast ? row.figure < row.target : row.figure > row.target;
    } else if (label.find("target:") == std::string::npos) {
      ++table.untargeted;
      continue;
    }
    table.rows.push_back(row);
  }
}

std::string FormatBenchTable(const BenchTable& table) {
  struct Line {
    std::string name, figure, target, ratio, mark;
  };
  std::vector<Line> lines = {{"benchmark", "figure", "target", "ratio", ""}};
  int misses = 0;
  int judged = 0;
  for (const BenchRow& row : table.rows) {
    Line line;
    line.name = row.area + " " + row.name;
    const std::string unit = row.unit.empty() ? "" : " " + row.unit;
    if (!row.hasFigure) {
      line.figure = line.target = line.ratio = "-";
      line.mark = "NO FIGURE";
    } else {
      ++judged;
      misses += row.miss ? 1 : 0;
      line.figure = Number(row.figure) + unit;
      // As the label gives it.
      char target[32];
      std::snprintf(target, sizeof target, "%g", row.target);
      line.target = std::string(row.atLeast ? ">= " : "<= ") + target + unit;
      line.ratio = row.target != 0.0 ? Number(row.figure / row.target) : "-";
      line.mark = row.miss ? "MISS" : "";
    }
    lines.push_back(line);
  }
  std::size_t widths[4] = {};
  for (const Line& line : lines) {
    widths[0] = std::max(widths[0], line.name.size());
    widths[1] = std::max(widths[1], line.figure.size());
    widths[2] = std::max(widths[2], line.target.size());
    widths[3] = std::max(widths[3], line.ratio.size());
  }
  std::string out;
  const auto pad = [&out](const std::string& text, std::size_t width, bool right) {
    const std::string space(width - text.size(), ' ');
    out += right ? space + text : text + space;
  };
  for (const Line& line : lines) {
    pad(line.name, widths[0], false);
    out += "  ";
    pad(line.figure, widths[1], true);
    out += "  ";
    pad(line.target, widths[2], false);
    out += "  ";
    pad(line.ratio, widths[3], true);
    if (!line.mark.empty()) out += "  " + line.mark;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
  }
  char summary[160];
  std::snprintf(summary, sizeof summary, "%d judged, %d missed their targets; %d without a target not shown\n", judged,
                misses, table.untargeted);
  out += summary;
  if (!table.failures.empty()) {
    out += "FAILED (" + std::to_string(table.failures.size()) + "):\n";
    for (const BenchFailure& failure : table.failures) out += "  " + failure.what + ": " + failure.why + '\n';
  }
  return out;
}

}  // namespace tq::tools
