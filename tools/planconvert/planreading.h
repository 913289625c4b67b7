#pragma once
// What the readers of the plan notations share: failing with the line, the
// small text helpers, the game's names read back into values, tags, and the
// plan put together the way the plan builders put it together.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tq/game/plans/gameplan.h"

namespace tq::planconvert {

// Thrown by Fail; the reader's entry turns it into "path:line: why".
struct ReadError {
  int line;
  std::string why;
};

[[noreturn]] void Fail(int line, std::string why);

struct Line {
  int number;
  std::string text;
};

// Every line of the file, numbered from 1. False when it does not open.
bool ReadLines(const std::string& path, std::vector<Line>& lines);
// Whether some line of the file holds the pattern (false when it does not
// open).
bool AnyLineMatches(const std::string& path, const std::regex& pattern);
// What every reader does with a whole file: cuts it into sections at its
// "# " headings (the lines before the first make one too), hands each
// section's lines, each through clean, to readSection, and gathers the
// plans. A plan named twice, no plan at all, or a ReadError of readSection is
// the error "path:line: why" (false).
bool ReadPlanSections(const std::string& path, const std::function<std::string(const std::string&)>& clean,
                      const std::function<std::vector<GamePlan>(std::vector<Line> lines)>& readSection,
                      std::vector<GamePlan>& plans, std::string& error);

std::string Trim(const std::string& text);
std::string Lower(std::string text);
// The parts between the separators, each trimmed (one part without one).
std::vector<std::string> Split(const std::string& text, const std::string& by);

// Tables of the notations: a header row (kept in lower case), a rule row
// ("---") and the rows, each with its line; the caption is the last text
// line before the table.
struct Row {
  int line;
  std::vector<std::string> cells;
};

struct Table {
  int line = 0;
  std::string caption;
  std::vector<std::string> header;
  std::vector<Row> rows;

  // The column of that header, -1 for none.
  int column(const std::string& name) const;
  // The header is exactly these names.
  bool is(std::initializer_list<const char*> names) const;
};

bool IsTableLine(const Line& line);
// A table row's cells, trimmed, without the outer bars.
std::vector<std::string> Cells(const std::string& text);
// What a row with another number of cells than the header does: padded
// with empty cells when shorter (cut when longer), padded when shorter and
// refused when longer, or refused either way.
enum class RowFit { PadOrCut, PadShort, Exact };
// The table that begins at lines[i] (the caption is the caller's); i ends
// after it.
Table ReadTable(const std::vector<Line>& lines, std::size_t& i, RowFit fit);
// Every table of the lines, each with its caption.
std::vector<Table> Tables(const std::vector<Line>& lines, RowFit fit);

// The text without its parenthesised remarks (nested ones too) and code
// marks.
std::string WithoutRemarks(const std::string& text);

// The text without its code marks.
std::string WithoutCodeMarks(const std::string& text);

int Number(const std::string& text, int line, const std::string& what);

// "one" .. "twelve", any case; 0 for other words.
int NumberWord(std::string word);

RegionType RegionTypeNamed(const std::string& name, int line);
SituationType SituationTypeNamed(const std::string& name, int line);
RegionPosition PositionNamed(const std::string& name, int line);
int OreNamed(const std::string& name, int line);
RecipeListType RecipeListNamed(const std::string& name, int line);
// PFT_DOOR, PFT_ORE, ... as the game prints them.
PlanFeatureType FeatureKindNamed(const std::string& name, int line);
// A foreground block's id by its name (CLAY 35, WYRMROOT 266).
std::uint16_t BlockNamed(const std::string& name, int line);
// A block id written as a number (1 to 65535).
std::uint16_t BlockNumbered(const std::string& text, int line, const std::string& what = "a block");

std::string Quoted(const std::string& value, int line, const std::string& field);

// The tags as the texts write them: General 96, Mining SMS 2, Item key_bone
// (the item tag of "item/key_bone", named "key_bone").
Tag GeneralTag(int value);
// "General 64" or "Mining CHP 2" read into tag; false (tag untouched) for any
// other text.
bool GeneralOrMiningTag(const std::string& text, int line, Tag& tag);
Tag MiningTag(const std::string& code, int level, int line);
Tag ItemTag(const std::string& name);
// The item tag of any item under any name ("item/key_iron", "key_iron").
Tag ItemTag(const std::string& item, const std::string& name);
// The parts of text between the separators, trimmed; separators inside
// parentheses or quotes do not count.
std::vector<std::string> SplitOutside(const std::string& text, const std::string& by);
// A tag list's entries, in the order written: General and Mining tags, and
// item tags in the notation's itemForm, whose first group names the item and
// whose second, where it has one, gives the tag's name. Any other entry stops
// the read.
std::vector<Tag> TagsWritten(const std::vector<std::string>& entries, const std::regex& itemForm, int line);

// A region table's rows "index | type | ...", the indices 0, 1, 2, ... in
// order.
std::vector<RegionPlan> ReadRegionTable(const Table& table);

// The plan from its parts: the graph gets the vertices in list order, then
// each link a-b as a->b and b->a.
GamePlan AssemblePlan(const std::string& name, const std::vector<RegionPlan>& regions,
                      const std::vector<Situation>& situations, const std::vector<int>& vertices,
                      const std::vector<std::pair<int, int>>& links);

// Numbers and ranges as the texts list them: "0, 11, 12 and 13", "0 to 2, 9,
// 10 and 16 to 29" (what names the kind of number, for the error).
std::vector<int> IndexList(const std::string& text, int line, const std::string& what);

}  // namespace tq::planconvert
