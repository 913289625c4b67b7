#include "planreading.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <sstream>
#include <fstream>

#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/world/blockdatabase.h"

namespace tq::planconvert {

void Fail(int line, std::string why) { throw ReadError{line, std::move(why)}; }

bool ReadLines(const std::string& path, std::vector<Line>& lines) {
  std::ifstream in(path);
  if (!in) return false;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) lines.push_back({number, text});
  return true;
}

bool AnyLineMatches(const std::string& path, const std::regex& pattern) {
  std::vector<Line> lines;
  if (!ReadLines(path, lines)) return false;
  return std::any_of(lines.begin(), lines.end(), [&](const Line& line) { return std::regex_search(line.text, pattern); });
}

bool ReadPlanSections(const std::string& path, const std::function<std::string(const std::string&)>& clean,
                      const std::function<std::vector<GamePlan>(std::vector<Line> lines)>& readSection,
                      std::vector<GamePlan>& plans, std::string& error) {
  std::vector<Line> lines;
  if (!ReadLines(path, lines)) {
    error = path + ": cannot open it";
    return false;
  }
  std::vector<std::vector<Line>> sections;
  for (const Line& line : lines) {
    if (line.text.rfind("# ", 0) == 0 || sections.empty()) sections.emplace_back();
    sections.back().push_back({line.number, clean(line.text)});
  }
  try {
    std::set<std::string> names;
    for (std::vector<Line>& section : sections) {
      const int first = section.front().number;
      for (GamePlan& plan : readSection(std::move(section))) {
        if (!names.insert(plan.name).second) Fail(first, "the plan " + plan.name + " twice");
        plans.push_back(std::move(plan));
      }
    }
  } catch (const ReadError& fault) {
    error = path + ":" + std::to_string(fault.line) + ": " + fault.why;
    return false;
  }
  if (plans.empty()) {
    error = path + ": no plan in it";
    return false;
  }
  return true;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return text;
}

std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(by); at != std::string::npos; at = text.find(by, start)) {
    parts.push_back(Trim(text.substr(start, at - start)));
    start = at + by.size();
  }
  parts.push_back(Trim(text.substr(start)));
  return parts;
}

int Table::column(const std::string& name) const {
  const auto it = std::find(header.begin(), header.end(), name);
  return it == header.end() ? -1 : static_cast<int>(it - header.begin());
}

bool Table::is(std::initializer_list<const char*> names) const {
  return header.size() == names.size() && std::equal(header.begin(), header.end(), names.begin());
}

bool IsTableLine(const Line& line) {
  const std::string text = Trim(line.text);
  return !text.empty() && text.front() == '|';
}

std::vector<std::string> Cells(const std::string& text) {
  std::string row = Trim(text).substr(1);
  if (!row.empty() && row.back() == '|') row.pop_back();
  std::vector<std::string> cells;
  std::stringstream in(row);
  std::string cell;
  while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
  return cells;
}

Table ReadTable(const std::vector<Line>& lines, std::size_t& i, RowFit fit) {
  Table table;
  table.line = lines[i].number;
  for (const std::string& cell : Cells(lines[i].text)) table.header.push_back(Lower(cell));
  for (++i; i < lines.size() && IsTableLine(lines[i]); ++i) {
    std::vector<std::string> cells = Cells(lines[i].text);
    if (!cells.empty() && cells[0].rfind("---", 0) == 0) continue;
    const std::size_t columns = table.header.size();
    if ((fit == RowFit::Exact && cells.size() != columns) || (fit == RowFit::PadShort && cells.size() > columns)) {
      Fail(lines[i].number, "the row has " + std::to_string(cells.size()) + " cells, the header " +
                                std::to_string(columns));
    }
    cells.resize(columns);
    table.rows.push_back({lines[i].number, cells});
  }
  return table;
}

std::vector<Table> Tables(const std::vector<Line>& lines, RowFit fit) {
  std::vector<Table> tables;
  std::string caption;
  for (std::size_t i = 0; i < lines.size();) {
    if (!IsTableLine(lines[i])) {
      if (!Trim(lines[i].text).empty()) caption = Trim(lines[i].text);
      ++i;
      continue;
    }
    Table table = ReadTable(lines, i, fit);
    table.caption = caption;
    tables.push_back(std::move(table));
  }
  return tables;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The text without its parenthesised remarks (nested ones too) and code
// marks.
std::string WithoutRemarks(const std::string& text) {
  std::string out;
  int depth = 0;
  for (const char c : text) {
    if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if (depth == 0 && c != '`') {
      out += c;
    }
  }
  return out;
}

int Number(const std::string& text, int line, const std::string& what) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) Fail(line, what + " is not a number: \"" + text + "\"");
  return value;
}

// "one" .. "twelve", any case; 0 for other words.
int NumberWord(std::string word) {
  static const char* const kWords[] = {"one", "two", "three", "four",  "five",   "six",
                                       "seven", "eight", "nine", "ten", "eleven", "twelve"};
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  for (int i = 0; i < 12; ++i) {
    if (word == kWords[i]) return i + 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Names of the text.

RegionType RegionTypeNamed(const std::string& name, int line) {
  for (int v = static_cast<int>(RegionType::GenericStart); v <= static_cast<int>(RegionType::Test2); ++v) {
    if (RegionTypeToString(v) == name) return static_cast<RegionType>(v);
  }
  Fail(line, "unknown region type " + name);
}

SituationType SituationTypeNamed(const std::string& name, int line) {
  if (name == "ST_FOREST_CAVE") return ST_FOREST_CAVE;
  for (int v = ST_STANDARD; v <= ST_MOUNTAIN_CASTLE; ++v) {
    if (v != ST_FOREST_CAVE && name == SituationTypeName(v)) return static_cast<SituationType>(v);
  }
  Fail(line, "unknown situation type " + name);
}

RegionPosition PositionNamed(const std::string& name, int line) {
  for (int v = 0; v <= static_cast<int>(RegionPosition::TestOuterRight); ++v) {
    if (RegionPositionToString(v) == name) return static_cast<RegionPosition>(v);
  }
  Fail(line, "unknown position " + name);
}

int OreNamed(const std::string& name, int line) {
  for (int v = 0; v < 8; ++v) {
    if (OreTypeToString(v) == name) return v;
  }
  Fail(line, "unknown ore type " + name);
}

RecipeListType RecipeListNamed(const std::string& name, int line) {
  for (const RecipeListName& entry : gRecipeListNames) {
    if (name == entry.name) return entry.value;
  }
  Fail(line, "unknown recipe list " + name);
}

PlanFeatureType FeatureKindNamed(const std::string& name, int line) {
  for (int v = static_cast<int>(PlanFeatureType::RegionFeature); v <= static_cast<int>(PlanFeatureType::Moonstone);
       ++v) {
    if (name == PlanFeatureTypeName(static_cast<PlanFeatureType>(v))) return static_cast<PlanFeatureType>(v);
  }
  Fail(line, "unknown feature type " + name);
}

std::uint16_t BlockNamed(const std::string& name, int line) {
  const std::uint16_t block = FindForegroundBlockId(name);
  if (block == 0) Fail(line, "unknown block " + name);
  return block;
}

std::uint16_t BlockNumbered(const std::string& text, int line, const std::string& what) {
  const int block = Number(text, line, what);
  if (block <= 0 || block > 0xFFFF) Fail(line, what + " is no block: " + text);
  return static_cast<std::uint16_t>(block);
}

std::string Quoted(const std::string& value, int line, const std::string& field) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
    Fail(line, field + " takes a quoted name, not " + value);
  }
  return value.substr(1, value.size() - 2);
}

std::string WithoutCodeMarks(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != '`') out += c;
  }
  return out;
}

Tag GeneralTag(int value) { return Tag::general(value); }

Tag MiningTag(const std::string& code, int level, int line) {
  for (int v = static_cast<int>(MiningType::None); v <= static_cast<int>(MiningType::Smash); ++v) {
    if (MiningTypeToString(static_cast<MiningType>(v)) == code) return Tag::mining(v, level);
  }
  Fail(line, "unknown mining type " + code);
}

bool GeneralOrMiningTag(const std::string& text, int line, Tag& tag) {
  static const std::regex kGeneral(R"re(^General (\d+)$)re");
  static const std::regex kMining(R"re(^Mining ([A-Z]{3}) (\d+)$)re");
  std::smatch match;
  if (std::regex_match(text, match, kGeneral)) {
    tag = GeneralTag(Number(match[1].str(), line, "a General tag"));
    return true;
  }
  if (std::regex_match(text, match, kMining)) {
    tag = MiningTag(match[1].str(), Number(match[2].str(), line, "a Mining level"), line);
    return true;
  }
  return false;
}

std::vector<std::string> SplitOutside(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  int depth = 0;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (depth == 0 && text.compare(i, by.size(), by) == 0) {
      parts.push_back(Trim(text.substr(start, i - start)));
      start = i + by.size();
      i = start - 1;
    }
  }
  parts.push_back(Trim(text.substr(start)));
  return parts;
}

std::vector<Tag> TagsWritten(const std::vector<std::string>& entries, const std::regex& itemForm, int line) {
  std::vector<Tag> tags;
  for (const std::string& entry : entries) {
    Tag tag;
    std::smatch match;
    if (GeneralOrMiningTag(entry, line, tag)) {
      tags.push_back(tag);
    } else if (std::regex_match(entry, match, itemForm)) {
      tags.push_back(match.size() > 2 ? ItemTag(match[1].str(), match[2].str()) : ItemTag(match[1].str()));
    } else {
      Fail(line, "not a tag: \"" + entry + "\"");
    }
  }
  return tags;
}

Tag ItemTag(const std::string& name) { return ItemTag("item/" + name, name); }

Tag ItemTag(const std::string& item, const std::string& name) {
  return Tag::itemTag(GetResourceID(item), name.c_str());
}

std::vector<RegionPlan> ReadRegionTable(const Table& table) {
  std::vector<RegionPlan> regions;
  for (const Row& row : table.rows) {
    if (Number(row.cells[0], row.line, "a region") != static_cast<int>(regions.size())) {
      Fail(row.line, "the regions are not 0, 1, 2, ... in order");
    }
    RegionPlan region;
    region.type = RegionTypeNamed(row.cells[1], row.line);
    regions.push_back(region);
  }
  return regions;
}

GamePlan AssemblePlan(const std::string& name, const std::vector<RegionPlan>& regions,
                      const std::vector<Situation>& situations, const std::vector<int>& vertices,
                      const std::vector<std::pair<int, int>>& links) {
  PlanGraph graph;
  for (const int vertex : vertices) graph.addVertex(vertex);
  for (const auto& [a, b] : links) {
    graph.addEdge(a, b);
    graph.addEdge(b, a);
  }
  return GamePlan(name, regions, situations, graph);
}

std::vector<int> IndexList(const std::string& text, int line, const std::string& what) {
  static const std::regex kAnd(",? and ");
  static const std::regex kItem(R"re(^(\d+)(?: to (\d+))?$)re");
  std::vector<int> list;
  for (const std::string& item : Split(std::regex_replace(text, kAnd, ", "), ", ")) {
    std::smatch match;
    if (!std::regex_match(item, match, kItem)) Fail(line, "not " + what + ": \"" + item + "\"");
    const int first = Number(match[1].str(), line, what);
    const int last = match[2].matched ? Number(match[2].str(), line, what) : first;
    if (last < first) Fail(line, what + " " + item + " run backwards");
    for (int n = first; n <= last; ++n) list.push_back(n);
  }
  return list;
}

}  // namespace tq::planconvert
