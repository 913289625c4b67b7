#include "plancalls.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <utility>

#include "planreading.h"
#include "tq/common/data/resourceid.h"

namespace tq::planconvert {

namespace {

using PFT = PlanFeatureType;

// rid("name"): the id of the name.
ResourceID Rid(const std::string& value, int line, const std::string& field) {
  static const std::regex kRid(R"re(^rid\("([^"]+)"\)$)re");
  std::smatch match;
  if (!std::regex_match(value, match, kRid)) Fail(line, field + " takes rid(\"name\"), not " + value);
  return GetResourceID(match[1].str());
}

// Sets one written field; a field of another kind, or one the plans never
// set, is refused.
void SetField(PlanFeature& feature, const std::string& name, const std::string& value, int line) {
  const auto of = [&](PFT kind) {
    if (feature.type != kind) Fail(line, std::string(PlanFeatureTypeName(feature.type)) + " has no field " + name);
  };
  const auto number = [&] { return Number(value, line, name); };
  if (name == "regionGroup") {
    feature.index = number();
  } else if (name == "door.toRegion") {
    of(PFT::Door);
    feature.door.toRegion = number();
  } else if (name == "door.toRegionDoor") {
    of(PFT::Door);
    feature.door.toRegionDoor = number();
  } else if (name == "door.wo") {
    of(PFT::Door);
    feature.door.wo = Rid(value, line, name);
  } else if (name == "door.position") {
    of(PFT::Door);
    const int position = number();
    if (RegionPositionToString(position).empty()) Fail(line, "no position " + value);
    feature.door.position = static_cast<RegionPosition>(position);
  } else if (name == "oreType") {
    of(PFT::Ore);
    feature.oreType = number();
  } else if (name == "recipeList") {
    if (feature.type != PFT::Wo && feature.type != PFT::Npc) of(PFT::Wo);
    feature.recipeList = static_cast<RecipeListType>(number());
  } else if (name == "obstructionBlock") {
    of(PFT::Obstruction);
    feature.obstructionBlock = BlockNumbered(value, line, name);
  } else if (name == "seamBlock") {
    of(PFT::Seam);
    feature.seamBlock = BlockNumbered(value, line, name);
  } else if (name == "wo") {
    of(PFT::Wo);
    feature.wo = Rid(value, line, name);
  } else if (name == "feature.type") {
    of(PFT::RegionFeature);
    feature.feature.type = number();
  } else if (name == "feature.hiveBlock") {
    of(PFT::RegionFeature);
    feature.feature.hiveBlock = BlockNumbered(value, line, name);
  } else if (name == "homeType") {
    of(PFT::Home);
    feature.homeStyle = number();
  } else if (name == "moonstoneType") {
    of(PFT::Moonstone);
    feature.moonstoneType = static_cast<MoonstoneType>(number());
  } else {
    Fail(line, "no field " + name + " of a plan feature");
  }
}

// A feature list: calls joined by "; ", empty for none.
std::vector<PlanFeature> FeatureCalls(const std::string& cell, int line) {
  std::vector<PlanFeature> features;
  if (cell.empty()) return features;
  for (const std::string& call : SplitOutside(cell, "; ")) features.push_back(FeatureCall(call, line));
  return features;
}

struct Member {
  std::string name;
  int variant = 0;
  std::map<std::string, std::vector<Tag>> tagSets;  // "T1" -> its tags
  std::vector<std::string> labelOrder;              // the labels as listed
};

struct CallRow {
  int line = 0;
  Situation situation{ST_STANDARD};
  bool differ = false;
  std::vector<std::string> labels;  // one a member, in member order
};

struct CallSection {
  std::string layout;
  std::vector<Member> members;
  int statedRegions = -1;
  int statedSituations = -1;
  std::vector<RegionPlan> regions;
  std::vector<CallRow> rows;
  // member -> situation -> its features, for the situations that differ
  std::map<int, std::map<int, std::vector<PlanFeature>>> own;
  std::vector<std::pair<int, int>> pairs;
  int graphLine = 0;
  int statedVertices = -1;
  int statedPairs = -1;
};

int MemberOfVariant(const CallSection& section, const std::string& text, int line) {
  static const std::regex kVariant(R"re(^(?:tags, )?variant (\d+)$)re");
  std::smatch match;
  if (!std::regex_match(text, match, kVariant)) Fail(line, "not a member: " + text);
  const int variant = Number(match[1].str(), line, "a variant");
  for (std::size_t m = 0; m < section.members.size(); ++m) {
    if (section.members[m].variant == variant) return static_cast<int>(m);
  }
  Fail(line, "no member of variant " + match[1].str());
}

void ReadMembers(CallSection& section, const Line& line) {
  if (!section.members.empty()) Fail(line.number, "the members twice");
  const std::regex kMember("\"(" + section.layout + R"re(_[a-z]+_[a-z]+_(\d+))" \(variant (\d+)\))re");
  for (std::sregex_iterator it(line.text.begin(), line.text.end(), kMember), end; it != end; ++it) {
    Member member;
    member.name = (*it)[1].str();
    member.variant = Number((*it)[3].str(), line.number, "a variant");
    if ((*it)[2].str() != (*it)[3].str()) Fail(line.number, member.name + " is not variant " + (*it)[3].str());
    for (const Member& other : section.members) {
      if (other.variant == member.variant) Fail(line.number, "variant " + (*it)[3].str() + " twice");
    }
    section.members.push_back(std::move(member));
  }
  if (section.members.empty()) Fail(line.number, "no member of " + section.layout);
}

void ReadRegions(CallSection& section, const Table& table) {
  if (!section.regions.empty()) Fail(table.line, "a second region table");
  section.regions = ReadRegionTable(table);
  if (section.statedRegions != static_cast<int>(section.regions.size())) {
    Fail(table.line, std::to_string(section.regions.size()) + " regions, " + std::to_string(section.statedRegions) +
                         " stated");
  }
}

void ReadSituations(CallSection& section, const Table& table) {
  if (section.members.empty()) Fail(table.line, "situations before the members");
  if (!section.rows.empty()) Fail(table.line, "a second situation table");
  if (table.header.size() != 5 + section.members.size()) Fail(table.line, "not one tag column a member");
  std::vector<int> columnOf(section.members.size(), -1);  // member -> its column
  for (std::size_t c = 5; c < table.header.size(); ++c) {
    const int m = MemberOfVariant(section, table.header[c], table.line);
    if (columnOf[static_cast<std::size_t>(m)] >= 0) Fail(table.line, "two tag columns of one member");
    columnOf[static_cast<std::size_t>(m)] = static_cast<int>(c);
  }
  for (const Row& row : table.rows) {
    CallRow own;
    own.line = row.line;
    own.situation = Situation(SituationTypeNamed(row.cells[1], row.line));
    own.situation.index = Number(row.cells[0], row.line, "a situation");
    if (own.situation.index != static_cast<int>(section.rows.size())) {
      Fail(row.line, "the situations are not 0, 1, 2, ... in order");
    }
    own.situation.regionIndex = Number(row.cells[2], row.line, "a region");
    if (own.situation.regionIndex < 0 || own.situation.regionIndex >= static_cast<int>(section.regions.size())) {
      Fail(row.line, "no region " + row.cells[2]);
    }
    const bool child = own.situation.type == ST_CHILD;
    if (child != !row.cells[3].empty()) Fail(row.line, "a parent on exactly the ST_CHILD situations");
    if (child) own.situation.parentIndex = Number(row.cells[3], row.line, "a parent");
    if (row.cells[4] == "(differ: see below)") {
      own.differ = true;
    } else {
      const std::vector<PlanFeature> features = FeatureCalls(row.cells[4], row.line);
      own.situation.features.assign(features.begin(), features.end());
    }
    for (const int column : columnOf) own.labels.push_back(row.cells[static_cast<std::size_t>(column)]);
    section.rows.push_back(std::move(own));
  }
  if (section.statedSituations != static_cast<int>(section.rows.size())) {
    Fail(table.line, std::to_string(section.rows.size()) + " situations, " +
                         std::to_string(section.statedSituations) + " stated");
  }
}

void ReadDiffering(CallSection& section, const Table& table) {
  if (section.rows.empty()) Fail(table.line, "differing features before the situations");
  for (const Row& row : table.rows) {
    const int s = Number(row.cells[0], row.line, "a situation");
    if (s < 0 || s >= static_cast<int>(section.rows.size())) Fail(row.line, "no situation " + row.cells[0]);
    if (!section.rows[static_cast<std::size_t>(s)].differ) {
      Fail(row.line, "situation " + row.cells[0] + " has its features in the situation table");
    }
    const int m = MemberOfVariant(section, row.cells[1], row.line);
    auto& features = section.own[m];
    if (features.count(s)) Fail(row.line, "situation " + row.cells[0] + " of " + row.cells[1] + " twice");
    if (row.cells[2].empty()) Fail(row.line, "no features; write (none)");
    features[s] = row.cells[2] == "(none)" ? std::vector<PlanFeature>{} : FeatureCalls(row.cells[2], row.line);
  }
}

// "- T1: tags" lines after lines[i]; i ends after them.
void ReadTagSets(CallSection& section, const std::string& plan, const std::vector<Line>& lines, std::size_t& i) {
  const int line = lines[i].number;
  const auto member = std::find_if(section.members.begin(), section.members.end(),
                                   [&](const Member& m) { return m.name == plan; });
  if (member == section.members.end()) Fail(line, "not a member: " + plan);
  if (!member->tagSets.empty()) Fail(line, "the tag sets of " + plan + " twice");
  static const std::regex kSet(R"re(^- (T\d+): (.*)$)re");
  for (++i; i < lines.size(); ++i) {
    const std::string text = Trim(lines[i].text);
    if (text.empty() && member->tagSets.empty()) continue;
    std::smatch match;
    if (!std::regex_match(text, match, kSet)) break;
    if (!member->tagSets.emplace(match[1].str(), TagCalls(match[2].str(), lines[i].number)).second) {
      Fail(lines[i].number, plan + ": " + match[1].str() + " twice");
    }
    member->labelOrder.push_back(match[1].str());
  }
  if (member->tagSets.empty()) Fail(line, "no tag sets of " + plan);
}

// "Graph: vertices 0 to N, ...; K pairs, ...:" and the next line's pairs.
void ReadGraph(CallSection& section, const std::smatch& intro, const std::vector<Line>& lines, std::size_t& i) {
  if (section.graphLine != 0) Fail(lines[i].number, "a second graph");
  section.graphLine = lines[i].number;
  section.statedVertices = Number(intro[1].str(), lines[i].number, "a vertex") + 1;
  section.statedPairs = Number(intro[2].str(), lines[i].number, "a count");
  for (++i; i < lines.size() && Trim(lines[i].text).empty(); ++i) {
  }
  if (i == lines.size()) Fail(section.graphLine, "no pairs");
  static const std::regex kPair(R"re(^(\d+)-(\d+)$)re");
  for (const std::string& item : Split(Trim(lines[i].text), " ")) {
    std::smatch match;
    if (item.empty()) continue;
    if (!std::regex_match(item, match, kPair)) Fail(lines[i].number, "not a pair: \"" + item + "\"");
    section.pairs.emplace_back(Number(match[1].str(), lines[i].number, "a vertex"),
                               Number(match[2].str(), lines[i].number, "a vertex"));
  }
  if (static_cast<int>(section.pairs.size()) != section.statedPairs) {
    Fail(lines[i].number, std::to_string(section.pairs.size()) + " pairs, " + intro[2].str() + " stated");
  }
  ++i;
}

// The member's tags of every situation; each label it defines is used, and
// the labels are numbered in order of first use.
std::vector<std::vector<Tag>> MemberTags(const CallSection& section, std::size_t m) {
  const Member& member = section.members[m];
  std::vector<std::vector<Tag>> tags;
  std::vector<std::string> firstUse;
  for (const CallRow& row : section.rows) {
    const std::string& label = row.labels[m];
    const auto set = member.tagSets.find(label);
    if (set == member.tagSets.end()) Fail(row.line, member.name + " has no tag set " + label);
    tags.push_back(set->second);
    if (std::find(firstUse.begin(), firstUse.end(), label) == firstUse.end()) firstUse.push_back(label);
  }
  if (firstUse.size() != member.labelOrder.size()) Fail(section.rows.front().line, member.name + ": a tag set unused");
  for (std::size_t k = 0; k < firstUse.size(); ++k) {
    if (firstUse[k] != "T" + std::to_string(k + 1)) {
      Fail(section.rows.front().line, member.name + ": the labels are not T1, T2, ... in order of first use");
    }
  }
  return tags;
}

std::vector<GamePlan> ReadSection(const std::vector<Line>& lines) {
  std::vector<GamePlan> plans;
  static const std::regex kHeading(R"re(^# (?:.*: )?Layout (b\d+_\d+) plans\s*$)re");
  std::smatch match;
  if (lines.empty() || !std::regex_match(lines[0].text, match, kHeading)) return plans;
  CallSection section;
  section.layout = match[1].str();

  static const std::regex kRegions(R"re(^Regions \((\d+)\):$)re");
  static const std::regex kSituations(R"re(^Situations \((\d+)\):$)re");
  static const std::regex kTagSets(R"re(^Tag sets of "([^"]+)":$)re");
  static const std::regex kGraph(R"re(^Graph: vertices 0 to (\d+)\b[^;]*; (\d+) pairs\b.*:$)re");
  for (std::size_t i = 0; i < lines.size();) {
    if (IsTableLine(lines[i])) {
      const Table table = ReadTable(lines, i, RowFit::Exact);
      if (table.is({"region", "type"})) {
        ReadRegions(section, table);
      } else if (table.header.size() >= 5 && table.header[0] == "sit" && table.header[1] == "type") {
        ReadSituations(section, table);
      } else if (table.is({"sit", "member", "features"})) {
        ReadDiffering(section, table);
      }
      continue;  // the door and feature-count tables are the checks' to confirm
    }
    const std::string text = Trim(lines[i].text);
    if (text.rfind("Members, in plan-table order:", 0) == 0) {
      ReadMembers(section, lines[i]);
    } else if (std::regex_match(text, match, kRegions)) {
      section.statedRegions = Number(match[1].str(), lines[i].number, "a count");
    } else if (std::regex_match(text, match, kSituations)) {
      section.statedSituations = Number(match[1].str(), lines[i].number, "a count");
    } else if (std::regex_match(text, match, kTagSets)) {
      ReadTagSets(section, match[1].str(), lines, i);
      continue;
    } else if (std::regex_match(text, match, kGraph)) {
      ReadGraph(section, match, lines, i);
      continue;
    }
    ++i;
  }
  const int first = lines[0].number;
  if (section.members.empty()) Fail(first, "no members");
  if (section.rows.empty()) Fail(first, "no situation table");
  if (section.graphLine == 0) Fail(first, "no graph");
  if (section.statedVertices != static_cast<int>(section.rows.size())) {
    Fail(section.graphLine, std::to_string(section.statedVertices) + " vertices for " +
                                std::to_string(section.rows.size()) + " situations");
  }
  for (const auto& [a, b] : section.pairs) {
    if (a >= section.statedVertices || b >= section.statedVertices) Fail(section.graphLine, "a pair off the graph");
  }

  for (std::size_t m = 0; m < section.members.size(); ++m) {
    const std::vector<std::vector<Tag>> tags = MemberTags(section, m);
    const auto& own = section.own[static_cast<int>(m)];
    std::vector<Situation> situations;
    for (const CallRow& row : section.rows) {
      Situation situation = row.situation;
      const int s = situation.index;
      if (row.differ) {
        const auto it = own.find(s);
        if (it == own.end()) Fail(row.line, "no features of situation " + std::to_string(s) + " for " +
                                                section.members[m].name);
        situation.features.assign(it->second.begin(), it->second.end());
      }
      situation.tags = tags[static_cast<std::size_t>(s)];
      situations.push_back(std::move(situation));
    }
    std::vector<int> vertices;
    for (int v = 0; v < section.statedVertices; ++v) vertices.push_back(v);
    plans.push_back(AssemblePlan(section.members[m].name, section.regions, situations, vertices, section.pairs));
  }
  return plans;
}

}  // namespace

PlanFeature FeatureCall(const std::string& text, int line) {
  static const std::regex kCall(R"re(^(PFT_[A-Z_]+)(?:\((.*)\))?$)re");
  std::smatch match;
  if (!std::regex_match(text, match, kCall)) Fail(line, "not a feature: \"" + text + "\"");
  PlanFeature feature(FeatureKindNamed(match[1].str(), line));
  if (!match[2].matched) return feature;
  static const std::regex kField(R"re(^([A-Za-z.]+) (.+)$)re");
  std::set<std::string> seen;
  for (const std::string& field : SplitOutside(match[2].str(), ", ")) {
    std::smatch part;
    if (!std::regex_match(field, part, kField)) Fail(line, "not a field: \"" + field + "\"");
    if (!seen.insert(part[1].str()).second) Fail(line, part[1].str() + " twice in " + match[1].str());
    SetField(feature, part[1].str(), part[2].str(), line);
  }
  return feature;
}

std::vector<Tag> TagCalls(const std::string& text, int line) {
  static const std::regex kTag(R"re(^\s*(General|Mining)(?:\{([^}]*)\})?)re");
  std::vector<Tag> tags;
  std::string rest = Trim(text);
  std::smatch match;
  while (!rest.empty()) {
    if (!std::regex_search(rest, match, kTag)) Fail(line, "not a tag: \"" + rest + "\"");
    Tag tag;
    tag.kind = match[1].str() == "General" ? 0 : 1;
    std::set<std::string> seen;
    for (const std::string& field : match[2].matched && !Trim(match[2].str()).empty()
                                        ? Split(match[2].str(), ",")
                                        : std::vector<std::string>{}) {
      const std::vector<std::string> words = Split(field, " ");
      if (words.size() != 2) Fail(line, "not a tag field: \"" + field + "\"");
      if (!seen.insert(words[0]).second) Fail(line, words[0] + " twice in a tag");
      const int value = Number(words[1], line, words[0]);
      if (tag.kind == 0 && words[0] == "value") {
        tag.gearTag = value;
      } else if (tag.kind == 1 && words[0] == "miningType") {
        tag.miningType = value;
      } else if (tag.kind == 1 && words[0] == "miningLevel") {
        tag.miningLevel = value;
      } else {
        Fail(line, "no field " + words[0] + " of a " + match[1].str() + " tag");
      }
    }
    tags.push_back(tag);
    const std::string after = match.suffix().str();
    if (!after.empty() && !std::isspace(static_cast<unsigned char>(after[0]))) {
      Fail(line, "not a tag: \"" + Trim(rest) + "\"");
    }
    rest = Trim(after);
  }
  return tags;
}

bool HoldsPlanCalls(const std::string& path) {
  static const std::regex kDoor(R"re(\bPFT_DOOR\(door\.toRegion \d+)re");
  return AnyLineMatches(path, kDoor);
}

bool ReadPlanCalls(const std::string& path, std::vector<GamePlan>& plans, std::string& error) {
  return ReadPlanSections(path, WithoutCodeMarks, ReadSection, plans, error);
}

}  // namespace tq::planconvert
