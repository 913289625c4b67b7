#include "plantables.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "planreading.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"

namespace tq::planconvert {

namespace {

using PFT = PlanFeatureType;

const char* const kPlanName = R"(b\d+_\d+_[a-z]+_[a-z]+_(\d+))";

bool IsNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "0 to 2, 5 to 8 and 14 to 24", "situation 25".
std::vector<int> SituationList(std::string text, int line) {
  static const std::regex kAnd(R"re(,? and )re");
  static const std::regex kLead(R"re(^situations? )re");
  text = std::regex_replace(std::regex_replace(text, kLead, ""), kAnd, ", ");
  static const std::regex kItem(R"re(^(\d+)(?: to (\d+))?$)re");
  std::vector<int> list;
  for (const std::string& item : SplitOutside(text, ", ")) {
    std::smatch match;
    if (!std::regex_match(item, match, kItem)) Fail(line, "not situations: " + item);
    const int first = Number(match[1].str(), line, "a situation");
    const int last = match[2].matched ? Number(match[2].str(), line, "a situation") : first;
    if (last < first) Fail(line, "situations " + item + " run backwards");
    for (int s = first; s <= last; ++s) list.push_back(s);
  }
  return list;
}

// ---------------------------------------------------------------------------
// Values: "3", "OT_COAL", "3 (OT_COAL)", "OT_COAL (3)", "214 (block "STONE")",
// "2 mesa", ""wo/bloomery""; a remark in other words is left out.

struct Value {
  std::optional<int> number;
  std::string name;  // OT_COAL, CLAY, mesa ...
  std::string quoted;
};

bool IsValueName(const std::string& token) {
  static const std::regex kName(R"re(^[A-Z][A-Z0-9_]+$|^(?:pale|mesa|pyre)$)re");
  return std::regex_match(token, kName);
}

// Adds the words of text to value; false when a word is none of a value's.
bool ValueWords(const std::string& text, Value& value, int line) {
  Value found;
  std::stringstream words(text);
  std::string word;
  while (words >> word) {
    if (word == "block") continue;  // block "STONE"
    if (IsNumber(word) && !found.number) {
      found.number = Number(word, line, "a value");
    } else if (word.size() >= 2 && word.front() == '"' && word.back() == '"' && found.quoted.empty()) {
      found.quoted = word.substr(1, word.size() - 2);
    } else if (IsValueName(word) && found.name.empty()) {
      found.name = word;
    } else {
      return false;
    }
  }
  if (found.number) {
    if (value.number && *value.number != *found.number) Fail(line, "two numbers in one value");
    value.number = found.number;
  }
  for (auto [into, from] : {std::pair{&value.name, &found.name}, std::pair{&value.quoted, &found.quoted}}) {
    if (from->empty()) continue;
    if (!into->empty() && *into != *from) Fail(line, "two names in one value: " + *into + ", " + *from);
    *into = *from;
  }
  return true;
}

Value ReadValue(const std::string& text, int line) {
  Value value;
  std::string outside;
  std::string remark;
  int depth = 0;
  for (const char c : text) {
    if (c == '(') {
      if (depth++ == 0) remark.clear();
      continue;
    }
    if (c == ')' && depth > 0) {
      if (--depth == 0) ValueWords(remark, value, line);  // "(the mountain castle entrance)" is left out
      continue;
    }
    (depth > 0 ? remark : outside) += c;
  }
  if (!ValueWords(outside, value, line)) Fail(line, "not a value: \"" + text + "\"");
  return value;
}

int NumberOf(const Value& value, const std::string& field, int line) {
  if (!value.number || !value.name.empty() || !value.quoted.empty()) Fail(line, field + " takes a number");
  return *value.number;
}

std::string QuotedOf(const Value& value, const std::string& field, int line) {
  if (value.quoted.empty() || value.number || !value.name.empty()) Fail(line, field + " takes a quoted name");
  return value.quoted;
}

// A value by its number or its name or both, which must agree.
int NamedNumber(const Value& value, const std::string& field, int line, int (*named)(const std::string&, int)) {
  const std::string name = value.name.empty() ? value.quoted : value.name;
  if (name.empty() && !value.number) Fail(line, field + " without a value");
  if (name.empty()) return *value.number;
  const int byName = named(name, line);
  if (value.number && *value.number != byName) {
    Fail(line, field + " " + std::to_string(*value.number) + " is not " + name);
  }
  return byName;
}

int OreByName(const std::string& name, int line) { return OreNamed(name, line); }
int RecipeListByName(const std::string& name, int line) { return static_cast<int>(RecipeListNamed(name, line)); }
int BlockByName(const std::string& name, int line) { return BlockNamed(name, line); }
int MoonstoneByName(const std::string& name, int line) {
  for (int v = 1; v <= 3; ++v) {
    if (MoonstoneTypeToString(static_cast<MoonstoneType>(v)) == name) return v;
  }
  Fail(line, "unknown moonstone type " + name);
}

// ---------------------------------------------------------------------------
// Features.

void SetField(PlanFeature& feature, const std::string& name, const std::string& text, int line) {
  const PFT type = feature.type;
  const auto only = [&](std::initializer_list<PFT> kinds) {
    if (std::find(kinds.begin(), kinds.end(), type) == kinds.end()) {
      Fail(line, std::string(PlanFeatureTypeName(type)) + " has no field " + name);
    }
  };
  if (name == "locked") {
    only({PFT::Door});
    if (!Trim(text).empty()) Fail(line, "locked takes no value");
    feature.door.locked = true;
    return;
  }
  const Value value = ReadValue(text, line);
  if (name == "group") {
    only({PFT::Door, PFT::RegionFeature, PFT::Wo, PFT::Npc, PFT::Home});
    feature.index = NumberOf(value, name, line);
  } else if (name == "toRegion") {
    only({PFT::Door});
    feature.door.toRegion = NumberOf(value, name, line);
  } else if (name == "toRegionDoor") {
    only({PFT::Door});
    feature.door.toRegionDoor = NumberOf(value, name, line);
  } else if (name == "position") {
    only({PFT::Door});
    if (value.name.empty() || value.number || !value.quoted.empty()) Fail(line, "position takes an RP_ name");
    feature.door.position = PositionNamed(value.name, line);
  } else if (name == "wo") {
    only({PFT::Door, PFT::Wo});
    (type == PFT::Door ? feature.door.wo : feature.wo) = GetResourceID(QuotedOf(value, name, line));
  } else if (name == "key") {
    only({PFT::Door});
    feature.door.key = GetResourceID(QuotedOf(value, name, line));
  } else if (name == "feature type") {
    only({PFT::RegionFeature});
    feature.feature.type = NumberOf(value, name, line);
  } else if (name == "feature secondaryBlock") {
    only({PFT::RegionFeature});
    feature.feature.hiveBlock = static_cast<std::uint16_t>(NamedNumber(value, name, line, BlockByName));
  } else if (name == "seamBlock") {
    only({PFT::Seam});
    feature.seamBlock = static_cast<std::uint16_t>(NamedNumber(value, name, line, BlockByName));
  } else if (name == "obstructionBlock") {
    only({PFT::Obstruction});
    feature.obstructionBlock = static_cast<std::uint16_t>(NamedNumber(value, name, line, BlockByName));
  } else if (name == "oreType") {
    only({PFT::Ore});
    feature.oreType = NamedNumber(value, name, line, OreByName);
  } else if (name == "recipeList") {
    only({PFT::Wo, PFT::Npc});
    feature.recipeList = static_cast<RecipeListType>(NamedNumber(value, name, line, RecipeListByName));
  } else if (name == "homeType") {
    only({PFT::Home});
    feature.homeStyle = NumberOf(value, name, line);
  } else if (name == "moonstoneType") {
    only({PFT::Moonstone});
    feature.moonstoneType = static_cast<MoonstoneType>(NamedNumber(value, name, line, MoonstoneByName));
  } else {
    Fail(line, "unknown field " + name + " of " + PlanFeatureTypeName(type));
  }
}

const std::set<std::string>& FieldNames() {
  static const std::set<std::string> kNames = {
      "group",      "toRegion",         "toRegionDoor", "position",  "wo",       "key",          "locked",
      "feature",    "seamBlock",        "obstructionBlock", "oreType", "recipeList", "homeType", "moonstoneType"};
  return kNames;
}

// "giveItems: one item (kind 2, item "item/key_iron", count 1)" and its kin.
void SetGiveItems(PlanFeature& feature, const std::string& text, int line) {
  if (feature.type != PFT::GiveToPlayer) Fail(line, std::string(PlanFeatureTypeName(feature)) + " gives no items");
  static const std::regex kItem(R"re("(item/[a-z0-9_]+)")re");
  static const std::regex kCount(R"re(\bcount (\d+)\b)re");
  static const std::regex kKind(R"re(\bkind (\d+)\b)re");
  std::vector<std::string> items;
  std::vector<int> counts;
  for (std::sregex_iterator it(text.begin(), text.end(), kItem), end; it != end; ++it) items.push_back((*it)[1].str());
  for (std::sregex_iterator it(text.begin(), text.end(), kCount), end; it != end; ++it) {
    counts.push_back(Number((*it)[1].str(), line, "a count"));
  }
  for (std::sregex_iterator it(text.begin(), text.end(), kKind), end; it != end; ++it) {
    if ((*it)[1].str() != "2") Fail(line, "an item of kind " + (*it)[1].str() + "; the plans give kind 2");
  }
  if (items.empty() || items.size() != counts.size()) Fail(line, "giveItems takes \"item/...\" and its count");
  for (std::size_t i = 0; i < items.size(); ++i) feature.giveItems.push_back(RegionWOItem(GetResourceID(items[i]), counts[i]));
}

// The settings "group 3, toRegion 6, ..." on a feature of its type.
void SetFields(PlanFeature& feature, const std::string& text, int line) {
  // "oreType 3, OT_COAL", "moonstoneType 1, pale": a bare name belongs to
  // the field before it.
  std::vector<std::string> fields;
  for (std::string part : SplitOutside(text, ", ")) {
    if (part.empty()) Fail(line, "an empty field in \"" + text + "\"");
    if (part.rfind("feature.", 0) == 0) part[7] = ' ';
    const std::string first = part.substr(0, part.find(' '));
    if (!FieldNames().count(first) && IsValueName(part) && !fields.empty()) {
      fields.back() += " " + part;
    } else {
      fields.push_back(part);
    }
  }
  std::set<std::string> seen;
  for (const std::string& field : fields) {
    std::string name = field.substr(0, field.find(' '));
    std::string rest = name.size() < field.size() ? Trim(field.substr(name.size())) : std::string();
    if (name == "feature") {  // "feature type 64", "feature secondaryBlock 266"
      const std::string sub = rest.substr(0, rest.find(' '));
      name += " " + sub;
      rest = sub.size() < rest.size() ? Trim(rest.substr(sub.size())) : std::string();
    }
    if (!seen.insert(name).second) Fail(line, "the field " + name + " twice");
    SetField(feature, name, rest, line);
  }
}

// A feature of the type named, from its settings: "defaults", "defaults
// (oreType OT_IRON_ORE)", "giveItems: ..." or fields.
PlanFeature ReadFeature(const std::string& typeName, const std::string& settings, int line) {
  PlanFeature feature(FeatureKindNamed(typeName, line));
  const std::string text = Trim(settings);
  static const std::regex kDefaults(R"re(^defaults(?: \((.*)\))?$)re");
  std::smatch match;
  if (std::regex_match(text, match, kDefaults)) {
    if (match[1].matched) {  // the remark names defaults
      PlanFeature stated(feature.type);
      SetFields(stated, match[1].str(), line);
      if (!(stated == feature)) Fail(line, "\"" + text + "\" names other than the defaults");
    }
  } else if (text.rfind("giveItems:", 0) == 0) {
    SetGiveItems(feature, text.substr(10), line);
  } else {
    SetFields(feature, text, line);
  }
  return feature;
}

// "PFT_TREES; PFT_ORE (oreType 3 OT_COAL)" or "none".
std::vector<PlanFeature> ReadFeatureList(const std::string& text, int line) {
  std::vector<PlanFeature> features;
  if (text == "none") return features;
  static const std::regex kItem(R"re(^(PFT_[A-Z_]+)(?: \((.*)\))?$)re");
  for (const std::string& item : SplitOutside(text, "; ")) {
    std::smatch match;
    if (!std::regex_match(item, match, kItem)) Fail(line, "not a feature: \"" + item + "\"");
    features.push_back(ReadFeature(match[1].str(), match[2].matched ? match[2].str() : "defaults", line));
  }
  return features;
}

// ---------------------------------------------------------------------------
// Tags.

Tag ReadTag(const std::string& text, int line) {
  static const std::regex kItem(R"re(^Item "([a-z][a-z0-9_]*)"$)re");
  Tag tag;
  if (GeneralOrMiningTag(text, line, tag)) return tag;
  std::smatch match;
  if (std::regex_match(text, match, kItem)) return ItemTag(match[1].str());
  Fail(line, "not a tag: \"" + text + "\"");
}

std::string TagText(const Tag& tag) {
  if (tag.kind == 0) return "General " + std::to_string(tag.gearTag);
  if (tag.kind == 1) {
    return "Mining " + MiningTypeToString(static_cast<MiningType>(tag.miningType)) + " " +
           std::to_string(tag.miningLevel);
  }
  return "Item " + tag.getText();
}

// ---------------------------------------------------------------------------
// A layout.

struct Variant {
  int number;
  std::string name;
  std::string differences;
  int line;
};

struct SituationRow {
  int line;
  Situation situation{ST_STANDARD};
  std::vector<std::string> tagLists;  // by variant, in the order of Layout::columns
};

// How a situation's list goes on in one variant.
struct Continuation {
  int line = 0;
  std::optional<int> from;  // the position of its first feature, where the table gives it
  std::vector<PlanFeature> features;
  bool ended = false;  // a row that ends the list
};

struct Layout {
  std::vector<RegionPlan> regions;
  std::map<std::string, std::pair<int, std::vector<Tag>>> tagLists;  // name -> (line, tags)
  std::vector<Variant> variants;
  std::vector<int> columns;  // the variants of the situation table's tags
  std::vector<SituationRow> situations;
  std::vector<std::vector<PlanFeature>> shared;
  std::map<int, std::pair<int, int>> byVariant;  // situation -> (first position that differs, line)
  std::map<std::pair<int, int>, Continuation> continued;  // (situation, variant) -> its features
  std::map<int, int> mustContinue;  // situation -> line: every variant must say how it goes on
  std::vector<int> vertices;
  std::vector<std::pair<int, int>> links;
};

bool HasVariant(const Layout& layout, int number) {
  return std::any_of(layout.variants.begin(), layout.variants.end(),
                     [&](const Variant& v) { return v.number == number; });
}

void ReadRegions(Layout& layout, const Table& table) {
  for (const Row& row : table.rows) {
    if (Number(row.cells[0], row.line, "a region") != static_cast<int>(layout.regions.size())) {
      Fail(row.line, "the regions are not numbered 0, 1, 2, ...");
    }
    if (row.cells[2] != "defaults") Fail(row.line, "attributes other than the defaults: " + row.cells[2]);
    RegionPlan region;
    region.type = RegionTypeNamed(row.cells[1], row.line);
    region.attributes = RegionAttributes();
    layout.regions.push_back(region);
  }
}

void ReadTagLists(Layout& layout, const Table& table) {
  for (const Row& row : table.rows) {
    const std::string& text = row.cells[1];
    std::vector<Tag> tags;
    for (const std::string& item : SplitOutside(text, text.find(';') != std::string::npos ? ";" : ",")) {
      tags.push_back(ReadTag(item, row.line));
    }
    if (!layout.tagLists.emplace(row.cells[0], std::make_pair(row.line, tags)).second) {
      Fail(row.line, "the tag list " + row.cells[0] + " twice");
    }
  }
}

void ReadVariants(Layout& layout, const Table& table) {
  static const std::regex kName(std::string("^") + kPlanName + "$");
  for (const Row& row : table.rows) {
    const std::string name = Quoted(row.cells[1], row.line, "a plan name");
    std::smatch match;
    if (!std::regex_match(name, match, kName)) Fail(row.line, "not a plan name: " + name);
    const int number = Number(row.cells[0], row.line, "a variant");
    if (Number(match[1].str(), row.line, "a variant") != number) Fail(row.line, name + " is not variant " + row.cells[0]);
    if (HasVariant(layout, number)) Fail(row.line, "variant " + row.cells[0] + " twice");
    if (!layout.variants.empty() &&
        name.substr(0, name.rfind('_')) != layout.variants.front().name.substr(0, layout.variants.front().name.rfind('_'))) {
      Fail(row.line, name + " is not a variant of " + layout.variants.front().name);
    }
    layout.variants.push_back({number, name, row.cells[2], row.line});
  }
}

void ReadSituations(Layout& layout, const Table& table) {
  static const std::regex kVariants(R"re(^tags(?: \(variants? ([\d /]+)\))?$)re");
  std::smatch match;
  if (!std::regex_match(table.header[5], match, kVariants)) Fail(table.line, "not a tags column: " + table.header[5]);
  if (match[1].matched) {
    for (const std::string& number : SplitOutside(match[1].str(), "/")) {
      layout.columns.push_back(Number(number, table.line, "a variant"));
    }
  } else {
    if (layout.variants.size() != 1) Fail(table.line, "one tags column for several variants");
    layout.columns.push_back(layout.variants.front().number);
  }
  std::vector<int> sortedColumns = layout.columns;
  std::vector<int> numbers;
  for (const Variant& v : layout.variants) numbers.push_back(v.number);
  std::sort(sortedColumns.begin(), sortedColumns.end());
  std::sort(numbers.begin(), numbers.end());
  if (sortedColumns != numbers) Fail(table.line, "the tags columns are not the variants of the variant table");

  for (const Row& row : table.rows) {
    const int index = Number(row.cells[0], row.line, "a situation");
    if (index != static_cast<int>(layout.situations.size())) Fail(row.line, "situations are not numbered 0, 1, 2, ...");
    if (Number(row.cells[1], row.line, "a link id") != index) Fail(row.line, "the link id is not the situation's index");
    SituationRow planRow;
    planRow.line = row.line;
    Situation& situation = planRow.situation;
    situation = Situation(SituationTypeNamed(row.cells[2], row.line));
    situation.index = index;
    situation.regionIndex = Number(row.cells[3], row.line, "a region");
    if (situation.regionIndex < 0 || situation.regionIndex >= static_cast<int>(layout.regions.size())) {
      Fail(row.line, "no region " + row.cells[3]);
    }
    const std::string& owner = row.cells[4];
    if (owner != "-" && owner != "-1") situation.parentIndex = Number(owner, row.line, "an owning situation");
    if ((situation.parentIndex >= 0) != (situation.type == ST_CHILD)) {
      Fail(row.line, "an owner on other than a child, or a child without one");
    }
    planRow.tagLists = SplitOutside(row.cells[5], "/");
    if (planRow.tagLists.size() != layout.columns.size()) Fail(row.line, "not one tag list per variant");
    for (const std::string& list : planRow.tagLists) {
      if (!layout.tagLists.count(list)) Fail(row.line, "no tag list " + list);
    }
    layout.situations.push_back(std::move(planRow));
  }
}

int SituationCell(const Layout& layout, const std::string& cell, int line) {
  const int s = Number(cell, line, "a situation");
  if (s < 0 || s >= static_cast<int>(layout.situations.size())) Fail(line, "no situation " + cell);
  return s;
}

void ReadShared(Layout& layout, const Table& table) {
  layout.shared.assign(layout.situations.size(), {});
  static const std::regex kFrom(R"re(^(?:all|(\d+) and later)$)re");
  static const std::regex kByVariant(R"re(^\*?by variant\*?$)re");
  int last = -1;
  for (const Row& row : table.rows) {
    const int s = SituationCell(layout, row.cells[0], row.line);
    if (s < last) Fail(row.line, "the situations are not in order");
    last = s;
    std::vector<PlanFeature>& list = layout.shared[static_cast<std::size_t>(s)];
    if (layout.byVariant.count(s)) Fail(row.line, "a shared feature after the variants part");
    std::smatch match;
    if (std::regex_match(row.cells[1], match, kFrom)) {
      if (!std::regex_match(row.cells[2], kByVariant)) Fail(row.line, "\"" + row.cells[1] + "\" on a feature");
      const int from = match[1].matched ? Number(match[1].str(), row.line, "a position") : 0;
      if (from != static_cast<int>(list.size())) Fail(row.line, "the variants part at another position than the next");
      layout.byVariant[s] = {from, row.line};
      layout.mustContinue.emplace(s, row.line);
      continue;
    }
    if (Number(row.cells[1], row.line, "a position") != static_cast<int>(list.size())) {
      Fail(row.line, "the features of situation " + row.cells[0] + " are not numbered 0, 1, 2, ...");
    }
    list.push_back(ReadFeature(row.cells[2], row.cells[3], row.line));
  }
}

std::vector<int> VariantCell(const Layout& layout, const std::string& cell, int line) {
  std::vector<int> variants;
  for (const std::string& number : SplitOutside(cell, ", ")) {
    const int v = Number(number, line, "a variant");
    if (!HasVariant(layout, v)) Fail(line, "no variant " + number);
    if (std::find(variants.begin(), variants.end(), v) != variants.end()) Fail(line, "variant " + number + " twice");
    variants.push_back(v);
  }
  return variants;
}

// One row of a variant table: its feature, at position (nullopt: behind
// the others), or the end of the list (no feature).
void Continue(std::map<std::pair<int, int>, Continuation>& into, int s, int v, std::optional<int> position,
              std::optional<PlanFeature> feature, int line) {
  Continuation& c = into[{s, v}];
  if (c.line == 0) c.line = line;
  if (c.ended) Fail(line, "situation " + std::to_string(s) + " goes on in variant " + std::to_string(v) +
                              " after its list ended");
  if (!feature) {
    if (!c.features.empty()) Fail(line, "situation " + std::to_string(s) + " ends after its features");
    c.ended = true;
    return;
  }
  if (position) {
    if (c.features.empty()) {
      c.from = position;
    } else if (!c.from || *position != *c.from + static_cast<int>(c.features.size())) {
      Fail(line, "the features of situation " + std::to_string(s) + " in variant " + std::to_string(v) +
                     " are not numbered in order");
    }
  }
  c.features.push_back(*feature);
}

void ReadVariantFeatures(Layout& layout, const Table& table) {
  std::map<std::pair<int, int>, Continuation> read;
  const bool behind = table.header.size() == 3;  // "| Situation | Variant | Features after the shared ones |"
  const bool one = table.header[0] == "variant";  // the caption's situation
  int captioned = -1;
  if (one) {
    static const std::regex kSituation(R"re(\(situation (\d+)\))re");
    std::smatch match;
    if (!std::regex_search(table.caption, match, kSituation)) Fail(table.line, "a variant table without its situation");
    captioned = SituationCell(layout, match[1].str(), table.line);
    static const std::regex kShared(R"re(\b(\w+) shared features\b)re");
    if (std::regex_search(table.caption, match, kShared)) {
      const int n = IsNumber(match[1].str()) ? Number(match[1].str(), table.line, "a count") : NumberWord(match[1].str());
      if (n != static_cast<int>(layout.shared[static_cast<std::size_t>(captioned)].size())) {
        Fail(table.line, "situation " + std::to_string(captioned) + " does not share " + match[1].str() + " features");
      }
    }
  }
  for (const Row& row : table.rows) {
    const int s = one ? captioned : SituationCell(layout, row.cells[0], row.line);
    const std::vector<int> variants = VariantCell(layout, row.cells[one ? 0 : 1], row.line);
    if (behind) {
      const std::vector<PlanFeature> features = ReadFeatureList(row.cells[2], row.line);
      for (const int v : variants) {
        if (features.empty()) Continue(read, s, v, std::nullopt, std::nullopt, row.line);
        for (const PlanFeature& feature : features) Continue(read, s, v, std::nullopt, feature, row.line);
      }
      continue;
    }
    const std::string& position = row.cells[one ? 1 : 2];
    const std::string& type = row.cells[one ? 2 : 3];
    const std::string& settings = row.cells[one ? 3 : 4];
    for (const int v : variants) {
      if (position == "-") {
        if (type != "-" && type != "none") Fail(row.line, "a feature without its position");
        Continue(read, s, v, std::nullopt, std::nullopt, row.line);
      } else {
        Continue(read, s, v, Number(position, row.line, "a position"), ReadFeature(type, settings, row.line),
                 row.line);
      }
    }
  }
  // Unless the caption says otherwise, every variant goes on where one does.
  const bool partial = table.caption.find("not named here add nothing") != std::string::npos;
  for (auto& [key, continuation] : read) {
    if (!partial) layout.mustContinue.emplace(key.first, continuation.line);
    if (!layout.continued.emplace(key, std::move(continuation)).second) {
      Fail(table.line, "situation " + std::to_string(key.first) + " of variant " + std::to_string(key.second) +
                           " continued twice");
    }
  }
}

void ReadLinks(Layout& layout, const std::vector<Line>& lines, std::size_t at) {
  const Line& counting = lines[at];
  static const std::regex kIds(R"re(\b(?:vertex|link) ids are (\d+) to (\d+)\b)re");
  static const std::regex kCount(R"re(\bThe (\d+) (?:edges|pairs|link pairs)\b)re");
  static const std::regex kDirected(R"re(\((\d+) directed edges\))re");
  std::smatch match;
  if (!std::regex_search(counting.text, match, kIds)) Fail(counting.number, "the links without their ids");
  const int first = Number(match[1].str(), counting.number, "a link id");
  const int last = Number(match[2].str(), counting.number, "a link id");
  for (int v = first; v <= last; ++v) layout.vertices.push_back(v);
  if (!std::regex_search(counting.text, match, kCount)) Fail(counting.number, "the links without their count");
  const int count = Number(match[1].str(), counting.number, "a count");
  if (std::regex_search(counting.text, match, kDirected) &&
      Number(match[1].str(), counting.number, "a count") != 2 * count) {
    Fail(counting.number, "the directed edges are not twice the pairs");
  }
  std::size_t i = at + 1;
  while (i < lines.size() && Trim(lines[i].text).empty()) ++i;
  if (i == lines.size()) Fail(counting.number, "no links after it");
  const Line& list = lines[i];
  static const std::regex kList(R"re(^(?:\d+-\d+|\(\d+, \d+\))(?:, (?:\d+-\d+|\(\d+, \d+\)))*\.?$)re");
  if (!std::regex_match(Trim(list.text), kList)) Fail(list.number, "not a list of links");
  static const std::regex kPair(R"re((\d+)-(\d+)|\((\d+), (\d+)\))re");
  for (std::sregex_iterator it(list.text.begin(), list.text.end(), kPair), end; it != end; ++it) {
    const std::smatch& pair = *it;
    const int a = pair[1].matched ? 1 : 3;
    layout.links.emplace_back(Number(pair[a].str(), list.number, "a link"),
                              Number(pair[a + 1].str(), list.number, "a link"));
  }
  if (static_cast<int>(layout.links.size()) != count) {
    Fail(counting.number, "counts " + std::to_string(count) + " links; " + std::to_string(layout.links.size()) +
                              " follow");
  }
}

// The variants' tags told as sets: "near set as T1 in situations 0 to 2 and
// 5; middle set as T5 in situation 25 and as T3 in 26 to 28".
void CheckTagSets(const Layout& layout, const std::vector<Line>& lines) {
  std::map<std::string, std::vector<std::string>> sets;  // "near" -> T1, T2
  static const std::regex kSet(R"re(\bthe (\w+) set \((T\w*(?:, T\w*)*)\))re");
  for (const Line& line : lines) {
    for (std::sregex_iterator it(line.text.begin(), line.text.end(), kSet), end; it != end; ++it) {
      std::vector<std::string> members = SplitOutside((*it)[2].str(), ", ");
      std::multiset<std::string> first;
      for (const std::string& member : members) {
        const auto list = layout.tagLists.find(member);
        if (list == layout.tagLists.end()) Fail(line.number, "no tag list " + member);
        std::multiset<std::string> tags;
        for (const Tag& tag : list->second.second) tags.insert(TagText(tag));
        if (member == members.front()) first = tags;
        if (tags != first) Fail(line.number, "the " + (*it)[1].str() + " set holds other tags in " + member);
      }
      sets[(*it)[1].str()] = members;
    }
  }
  static const std::regex kTags(R"re(\bTags: ([^.]*))re");
  static const std::regex kPart(R"re(^(\w+) set as (.*)$)re");
  static const std::regex kList(R"re(^(T\w*) in (.*)$)re");
  for (std::size_t column = 0; column < layout.columns.size(); ++column) {
    const auto variant = std::find_if(layout.variants.begin(), layout.variants.end(),
                                      [&](const Variant& v) { return v.number == layout.columns[column]; });
    std::smatch match;
    if (!std::regex_search(variant->differences, match, kTags) ||
        match[1].str().find(" set as ") == std::string::npos) {
      continue;
    }
    const int line = variant->line;
    std::map<int, std::string> told;
    for (const std::string& part : SplitOutside(match[1].str(), "; ")) {
      std::smatch set;
      if (!std::regex_match(part, set, kPart)) Fail(line, "not a tag set's situations: \"" + part + "\"");
      for (const std::string& piece : SplitOutside(set[2].str(), " and as ")) {
        std::smatch list;
        if (!std::regex_match(piece, list, kList)) Fail(line, "not a tag list's situations: \"" + piece + "\"");
        const auto members = sets.find(set[1].str());
        if (members != sets.end() &&
            std::find(members->second.begin(), members->second.end(), list[1].str()) == members->second.end()) {
          Fail(line, list[1].str() + " is not of the " + set[1].str() + " set");
        }
        for (const int s : SituationList(list[2].str(), line)) {
          if (!told.emplace(s, list[1].str()).second) Fail(line, "situation " + std::to_string(s) + " told twice");
        }
      }
    }
    for (std::size_t s = 0; s < layout.situations.size(); ++s) {
      const auto it = told.find(static_cast<int>(s));
      const std::string& table = layout.situations[s].tagLists[column];
      if (it == told.end()) Fail(line, "the tags told leave out situation " + std::to_string(s));
      if (it->second != table) {
        Fail(line, "situation " + std::to_string(s) + " is told " + it->second + ", the table gives " + table);
      }
    }
    if (told.size() != layout.situations.size()) Fail(line, "the tags told name situations the plan lacks");
  }
}

std::vector<GamePlan> ReadSection(const std::vector<Line>& lines) {
  std::vector<GamePlan> plans;
  const std::vector<Table> tables = Tables(lines, RowFit::Exact);
  const auto find = [&](auto&& test) -> const Table* {
    const Table* found = nullptr;
    for (const Table& table : tables) {
      if (!test(table)) continue;
      if (found) Fail(table.line, "a second table of its kind");
      found = &table;
    }
    return found;
  };
  const Table* situations = find([](const Table& t) { return t.header.size() == 6 && t.header[1] == "link id"; });
  if (!situations) return plans;  // prose about the plans
  Layout layout;
  const Table* regions = find([](const Table& t) { return t.is({"region", "type", "attributes"}); });
  const Table* tagLists = find([](const Table& t) { return t.header.size() == 2 && t.header[0] == "tag list"; });
  const Table* variants = find([](const Table& t) { return t.is({"variant", "plan name", "differences"}); });
  const Table* shared = find([](const Table& t) { return t.is({"situation", "feature", "type", "settings"}); });
  const int first = lines.front().number;
  if (!regions) Fail(first, "no region table");
  if (!tagLists) Fail(first, "no tag list table");
  if (!variants) Fail(first, "no variant table");
  if (!shared) Fail(first, "no table of shared features");
  ReadRegions(layout, *regions);
  ReadTagLists(layout, *tagLists);
  ReadVariants(layout, *variants);
  ReadSituations(layout, *situations);
  ReadShared(layout, *shared);
  for (const Table& table : tables) {
    if (&table == situations || &table == regions || &table == tagLists || &table == variants || &table == shared) {
      continue;
    }
    const bool known = (table.header.size() == 3 && table.header[0] == "situation" && table.header[1] == "variant" &&
                        table.header[2].rfind("features after", 0) == 0) ||
                       table.is({"variant", "feature", "type", "settings"}) ||
                       table.is({"situation", "variant", "feature", "type", "settings"}) ||
                       table.is({"situation", "variants", "feature", "type", "settings"});
    if (!known) Fail(table.line, "a table this reader does not know");
    ReadVariantFeatures(layout, table);
  }
  static const std::regex kLinks(R"re(^\d+\. Links\b)re");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!std::regex_search(lines[i].text, kLinks)) continue;
    if (!layout.links.empty()) Fail(lines[i].number, "a second list of links");
    ReadLinks(layout, lines, i);
  }
  if (layout.links.empty()) Fail(first, "no links");
  if (layout.vertices.size() != layout.situations.size() || layout.vertices.front() != 0) {
    Fail(situations->line, "the link ids are not the situations");
  }

  // Where the variants go on, and that each goes on where it should.
  for (const auto& [key, c] : layout.continued) {
    const auto marked = layout.byVariant.find(key.first);
    const int from = marked != layout.byVariant.end() ? marked->second.first
                                                      : static_cast<int>(layout.shared[static_cast<std::size_t>(key.first)].size());
    if (c.from && *c.from != from) {
      Fail(c.line, "situation " + std::to_string(key.first) + " goes on at " + std::to_string(*c.from) + ", not " +
                       std::to_string(from));
    }
  }
  for (const auto& [s, line] : layout.mustContinue) {
    for (const Variant& v : layout.variants) {
      if (!layout.continued.count({s, v.number})) {
        Fail(line, "situation " + std::to_string(s) + " does not say how variant " + std::to_string(v.number) +
                       " goes on");
      }
    }
  }
  CheckTagSets(layout, lines);

  for (const Variant& variant : layout.variants) {
    const std::size_t column =
        static_cast<std::size_t>(std::find(layout.columns.begin(), layout.columns.end(), variant.number) -
                                 layout.columns.begin());
    std::vector<Situation> built;
    int features = 0;
    int tags = 0;
    for (std::size_t s = 0; s < layout.situations.size(); ++s) {
      Situation situation = layout.situations[s].situation;
      for (const PlanFeature& feature : layout.shared[s]) situation.features.push_back(feature);
      const auto c = layout.continued.find({static_cast<int>(s), variant.number});
      if (c != layout.continued.end()) {
        for (const PlanFeature& feature : c->second.features) situation.features.push_back(feature);
      }
      situation.tags = layout.tagLists.at(layout.situations[s].tagLists[column]).second;
      features += static_cast<int>(situation.features.size());
      tags += static_cast<int>(situation.tags.size());
      built.push_back(std::move(situation));
    }
    static const std::regex kFeatures(R"re(\b(\d+) features\b)re");
    static const std::regex kTagCount(R"re(\b(\d+) tags\b)re");
    std::smatch match;
    if (std::regex_search(variant.differences, match, kFeatures) &&
        Number(match[1].str(), variant.line, "a count") != features) {
      Fail(variant.line, variant.name + " has " + std::to_string(features) + " features, not " + match[1].str());
    }
    if (std::regex_search(variant.differences, match, kTagCount) &&
        Number(match[1].str(), variant.line, "a count") != tags) {
      Fail(variant.line, variant.name + " has " + std::to_string(tags) + " tags, not " + match[1].str());
    }
    plans.push_back(AssemblePlan(variant.name, layout.regions, built, layout.vertices, layout.links));
  }
  return plans;
}

}  // namespace

bool HoldsPlanTables(const std::string& path) {
  static const std::regex kHeader(R"re(^\| *Situation *\| *Link id *\|)re");
  return AnyLineMatches(path, kHeader);
}

bool ReadPlanTables(const std::string& path, std::vector<GamePlan>& plans, std::string& error) {
  return ReadPlanSections(path, WithoutCodeMarks,
                          [](std::vector<Line> lines) { return ReadSection(lines); }, plans, error);
}

}  // namespace tq::planconvert
