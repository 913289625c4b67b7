#include "namecontent.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "common/toolsupport.h"

namespace tq::tools {

const NameTagWord kNameTagWords[] = {
    {"treeless", 1},  // a forest without trees
    {"trees", 2},
    {"bigtrees", 3},
    {"bones", 13},
    {"nobones", 14},
    {"snow", 17},
    {"nosnow", 18},
    {"iron", 27},
    {"noiron", 28},
    {"silver", 29},
    {"nosilver", 30},
    {"gold", 31},
    {"nogold", 32},
    {"underground", 49},
    {"surface", 50},
};
const int kNameTagWordCount = static_cast<int>(sizeof(kNameTagWords) / sizeof(kNameTagWords[0]));

namespace {

// Lists whose names hold "<NPC>" (the reader's rule: list 2 of groups 2 and 3).
bool UsesNpc(int group, int list) { return (group == 2 || group == 3) && list == 2; }

bool ParseIndex(const std::string& text, int limit, int& out) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, out);
  return result.ec == std::errc() && result.ptr == end && out >= 0 && out < limit;
}

bool ParseWeight(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out) && out >= 0.0f;
}

bool ParseTags(const std::string& text, NameCandidate& candidate, std::string& problem) {
  if (text == "-") return true;
  std::istringstream words(text);
  int used = 0;
  for (std::string word; words >> word;) {
    int code = 0;
    for (int k = 0; k < kNameTagWordCount; ++k) {
      if (word == kNameTagWords[k].word) code = kNameTagWords[k].code;
    }
    if (code == 0) {
      problem = "unknown tag \"" + word + "\"";
      return false;
    }
    if (used == NameCandidate::kTagCount) {
      problem = "more than six tags";
      return false;
    }
    candidate.tags[used++] = static_cast<std::uint8_t>(code);
  }
  if (used == 0) {
    problem = "no tags (write - for none)";
    return false;
  }
  return true;
}

}  // namespace

bool BuildNameGroups(const std::string& listsText, const std::string& listsSource, const std::string& namesText,
                     const std::string& namesSource, NameGenerator& out, std::string& error) {
  constexpr int kGroups = NameGenerator::kGroupCount;
  constexpr int kMaxLists = 19;
  constexpr int kMaxNames = 9999;
  std::array<NameGroup, NameGenerator::kGroupCount> groups;

  CsvTable lists;
  if (!ParseCsvTable(listsText, listsSource, 4, lists, error) ||
      !CheckCsvHeader(lists, listsSource, {"group", "list", "weight", "about"}, error)) {
    return false;
  }
  for (const CsvRow& row : lists.rows) {
    int g = 0;
    int l = 0;
    NameList list;
    if (!ParseIndex(row.cells[0], kGroups, g)) {
      error = CsvProblem(listsSource, row.line, "group must be 0 to 12");
      return false;
    }
    NameGroup& group = groups[static_cast<std::size_t>(g)];
    if (!ParseIndex(row.cells[1], kMaxLists, l) || l != static_cast<int>(group.size())) {
      error = CsvProblem(listsSource, row.line,
                         "list must be the group's next list, " + std::to_string(group.size()) + " (at most 19 lists)");
      return false;
    }
    if (!ParseWeight(row.cells[2], list.weight)) {
      error = CsvProblem(listsSource, row.line, "weight must be a number of 0 or more");
      return false;
    }
    list.usesNpc = UsesNpc(g, l);
    group.push_back(std::move(list));
  }

  CsvTable names;
  if (!ParseCsvTable(namesText, namesSource, 5, names, error) ||
      !CheckCsvHeader(names, namesSource, {"group", "list", "weight", "tags", "name"}, error)) {
    return false;
  }
  for (const CsvRow& row : names.rows) {
    int g = 0;
    int l = 0;
    if (!ParseIndex(row.cells[0], kGroups, g)) {
      error = CsvProblem(namesSource, row.line, "group must be 0 to 12");
      return false;
    }
    NameGroup& group = groups[static_cast<std::size_t>(g)];
    if (!ParseIndex(row.cells[1], static_cast<int>(group.size()), l)) {
      error = CsvProblem(namesSource, row.line, "no such list in " + listsSource);
      return false;
    }
    NameList& list = group[static_cast<std::size_t>(l)];
    NameCandidate candidate;
    std::string problem;
    if (!ParseWeight(row.cells[2], candidate.weight)) {
      error = CsvProblem(namesSource, row.line, "weight must be a number of 0 or more");
      return false;
    }
    if (!ParseTags(row.cells[3], candidate, problem)) {
      error = CsvProblem(namesSource, row.line, problem);
      return false;
    }
    const std::string& name = row.cells[4];
    if (name.empty() || name.size() >= static_cast<std::size_t>(NameCandidate::kNameSize)) {
      error = CsvProblem(namesSource, row.line, "a name has 1 to 31 bytes");
      return false;
    }
    // Only the lists the game substitutes may hold the placeholder, and
    // theirs all do.
    const bool placeholder = name.find("<NPC>") != std::string::npos;
    if (placeholder != list.usesNpc) {
      error = CsvProblem(namesSource, row.line,
                         list.usesNpc ? "every name of this list holds <NPC>"
                                      : "<NPC> belongs only in list 2 of groups 2 and 3");
      return false;
    }
    if (list.candidates.size() == static_cast<std::size_t>(kMaxNames)) {
      error = CsvProblem(namesSource, row.line, "a list holds at most 9999 names");
      return false;
    }
    std::memcpy(candidate.name, name.data(), name.size());
    list.candidates.push_back(candidate);
  }

  // Every group is reachable from some region, and a list without names
  // would stop the naming.
  for (int g = 0; g < kGroups; ++g) {
    const NameGroup& group = groups[static_cast<std::size_t>(g)];
    if (group.empty()) {
      error = listsSource + ": group " + std::to_string(g) + " has no lists";
      return false;
    }
    for (std::size_t l = 0; l < group.size(); ++l) {
      if (group[l].candidates.empty()) {
        error = namesSource + ": list " + std::to_string(l) + " of group " + std::to_string(g) + " has no names";
        return false;
      }
    }
    if ((g == 2 || g == 3) && group.size() < 3) {
      error = listsSource + ": group " + std::to_string(g) + " needs its <NPC> list, list 2";
      return false;
    }
  }
  out.mGroups = std::move(groups);
  return true;
}

bool BuildNamesFile(const std::string& folder, const std::string& packageDir, std::string& error) {
  const std::filesystem::path root(folder);
  const std::string listsPath = (root / "lists.csv").string();
  const std::string namesPath = (root / "names.csv").string();
  std::string listsText;
  std::string namesText;
  if (!ReadWholeFile(listsPath, listsText)) {
    error = "cannot read " + listsPath;
    return false;
  }
  if (!ReadWholeFile(namesPath, namesText)) {
    error = "cannot read " + namesPath;
    return false;
  }
  NameGenerator names;
  if (!BuildNameGroups(listsText, listsPath, namesText, namesPath, names, error)) return false;
  std::ostringstream bytes;
  if (!names.write(bytes)) {
    error = "the name groups do not fit names.bin";
    return false;
  }
  const std::string outPath = (std::filesystem::path(packageDir) / NameGenerator::kFileName).string();
  if (!WriteWholeFile(outPath, bytes.str())) {
    error = "cannot write " + outPath;
    return false;
  }
  return true;
}

}  // namespace tq::tools
