#include "planphrases.h"

#include <algorithm>
#include <map>
#include <regex>
#include <utility>

#include "planreading.h"
#include "tq/common/data/resourceid.h"

namespace tq::planconvert {

namespace {

using PFT = PlanFeatureType;

std::uint16_t BlockId(const std::string& text, int line) {
  const int id = Number(text, line, "a block id");
  if (id < 0 || id > 0xffff) Fail(line, "no block id: " + text);
  return static_cast<std::uint16_t>(id);
}

// A resource name, with or without its quotes.
std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

PlanFeature Feature(const std::string& text, int line) {
  static const std::regex kDoor(
      R"re(^PFT_DOOR to region (\d+) door (\d+), "([^"]+)", (RP_[A-Z_]+)(?:, group (\d+))?(?:, locked, key ("[^"]+"|\S+))?$)re");
  static const std::regex kRegionFeature(R"re(^PFT_REGION_FEATURE group (\d+), feature type (\d+)(?:, second block (\d+))?$)re");
  static const std::regex kHome(R"re(^PFT_HOME group (\d+), home type (\d+)$)re");
  static const std::regex kWo(R"re(^PFT_WO group (\d+), "([^"]+)", (RL_[A-Z_]+)$)re");
  static const std::regex kNpc(R"re(^PFT_NPC group (\d+), (RL_[A-Z_]+)$)re");
  static const std::regex kGive(R"re(^PFT_GIVE_TO_PLAYER ("[^"]+"|\S+) count (\d+)$)re");
  static const std::regex kOre(R"re(^PFT_ORE (OT_[A-Z_]+)$)re");
  static const std::regex kSeam(R"re(^PFT_SEAM seam block (\d+)$)re");
  static const std::regex kObstruction(R"re(^PFT_OBSTRUCTION block (\d+)$)re");
  static const std::regex kMoonstone(R"re(^PFT_MOONSTONE (pale|mesa)$)re");
  std::smatch match;
  PlanFeature feature;
  if (std::regex_match(text, match, kDoor)) {
    feature = PlanFeature(PFT::Door);
    feature.door.toRegion = Number(match[1].str(), line, "a region");
    feature.door.toRegionDoor = Number(match[2].str(), line, "a door");
    feature.door.wo = GetResourceID(match[3].str());
    feature.door.position = PositionNamed(match[4].str(), line);
    if (match[5].matched) feature.index = Number(match[5].str(), line, "a group");
    if (match[6].matched) {
      feature.door.locked = true;
      feature.door.key = GetResourceID(Unquoted(match[6].str()));
    }
  } else if (std::regex_match(text, match, kRegionFeature)) {
    feature = PlanFeature(PFT::RegionFeature);
    feature.index = Number(match[1].str(), line, "a group");
    feature.feature.type = Number(match[2].str(), line, "a feature type");
    if (match[3].matched) feature.feature.hiveBlock = BlockId(match[3].str(), line);
  } else if (std::regex_match(text, match, kHome)) {
    feature = PlanFeature(PFT::Home);
    feature.index = Number(match[1].str(), line, "a group");
    feature.homeStyle = Number(match[2].str(), line, "a home type");
  } else if (std::regex_match(text, match, kWo)) {
    feature = PlanFeature(PFT::Wo);
    feature.index = Number(match[1].str(), line, "a group");
    feature.wo = GetResourceID(match[2].str());
    feature.recipeList = RecipeListNamed(match[3].str(), line);
  } else if (std::regex_match(text, match, kNpc)) {
    feature = PlanFeature(PFT::Npc);
    feature.index = Number(match[1].str(), line, "a group");
    feature.recipeList = RecipeListNamed(match[2].str(), line);
  } else if (std::regex_match(text, match, kGive)) {
    feature = PlanFeature(PFT::GiveToPlayer);
    feature.giveItems.push_back(
        RegionWOItem(GetResourceID(Unquoted(match[1].str())), Number(match[2].str(), line, "a count")));
  } else if (std::regex_match(text, match, kOre)) {
    feature = PlanFeature(PFT::Ore);
    feature.oreType = OreNamed(match[1].str(), line);
  } else if (std::regex_match(text, match, kSeam)) {
    feature = PlanFeature(PFT::Seam);
    feature.seamBlock = BlockId(match[1].str(), line);
  } else if (std::regex_match(text, match, kObstruction)) {
    feature = PlanFeature(PFT::Obstruction);
    feature.obstructionBlock = BlockId(match[1].str(), line);
  } else if (std::regex_match(text, match, kMoonstone)) {
    feature = PlanFeature(PFT::Moonstone);
    feature.moonstoneType = match[1].str() == "mesa" ? MoonstoneType::Mesa : MoonstoneType::Pale;
  } else if (text == "PFT_BONES" || text == "PFT_TREES" || text == "PFT_MOB_GROUP") {
    feature = PlanFeature(FeatureKindNamed(text, line));
  } else {
    Fail(line, "not a feature: \"" + text + "\"");
  }
  return feature;
}

std::vector<PlanFeature> Features(const std::string& cell, int line) {
  std::vector<PlanFeature> features;
  if (cell == "-") return features;
  if (cell.empty()) Fail(line, "no features; write -");
  for (const std::string& entry : Split(cell, "; ")) features.push_back(Feature(entry, line));
  return features;
}

// "Mining SMS 2", "General 97", "Item "item/key_silver" name "key_silver"".
std::vector<Tag> TagEntries(const std::string& cell, int line) {
  static const std::regex kItem(R"re(^Item "([^"]+)" name "([^"]+)"$)re");
  return TagsWritten(Split(cell, "; "), kItem, line);
}

// "0, 11, 12 and 13", "0 to 2, 6, 14 to 23 and 25 to 31".
std::vector<int> Indices(std::string text, int line) {
  static const std::regex kAnd(" and ");
  text = std::regex_replace(text, kAnd, ", ");
  static const std::regex kItem(R"re(^(\d+)(?: to (\d+))?$)re");
  std::vector<int> list;
  for (const std::string& item : Split(text, ", ")) {
    std::smatch match;
    if (!std::regex_match(item, match, kItem)) Fail(line, "not situations: \"" + item + "\"");
    const int first = Number(match[1].str(), line, "a situation");
    const int last = match[2].matched ? Number(match[2].str(), line, "a situation") : first;
    if (last < first) Fail(line, "situations " + item + " run backwards");
    for (int s = first; s <= last; ++s) list.push_back(s);
  }
  return list;
}

struct PhraseRow {
  int line = 0;
  Situation situation{ST_STANDARD};
  std::vector<std::string> tagNames;  // one, or one a plan
};

struct PhraseSection {
  std::string layout;
  std::vector<std::string> plans;
  std::vector<RegionPlan> regions;
  std::vector<PhraseRow> rows;
  std::map<std::string, std::vector<Tag>> tagLists;  // "T1" -> tags
  // plan -> situation -> the features after the shared ones
  std::map<std::string, std::map<int, std::vector<PlanFeature>>> own;
  std::map<int, int> shared;  // situation -> how many features all share
  std::map<std::string, std::vector<std::string>> tagsBy;  // plan -> tag list name a situation
  std::vector<std::pair<int, int>> links;
  int linksLine = 0;
};

void ReadRegions(PhraseSection& section, const Table& table) {
  if (!section.regions.empty()) Fail(table.line, "a second region table");
  section.regions = ReadRegionTable(table);
}

void ReadSituations(PhraseSection& section, const Table& table) {
  static const std::regex kChild(R"re(^ST_CHILD (?:\(parent situation (\d+)\)|of situation (\d+))$)re");
  for (const Row& row : table.rows) {
    PhraseRow own;
    own.line = row.line;
    std::smatch match;
    const bool child = std::regex_match(row.cells[2], match, kChild);
    own.situation = Situation(child ? ST_CHILD : SituationTypeNamed(row.cells[2], row.line));
    if (child) own.situation.parentIndex = Number(match[match[1].matched ? 1 : 2].str(), row.line, "a parent");
    own.situation.index = Number(row.cells[0], row.line, "a situation");
    if (own.situation.index != static_cast<int>(section.rows.size())) {
      Fail(row.line, "the situations are not 0, 1, 2, ... in order");
    }
    own.situation.regionIndex = Number(row.cells[1], row.line, "a region");
    if (own.situation.regionIndex >= static_cast<int>(section.regions.size())) Fail(row.line, "no such region");
    own.tagNames = Split(row.cells[3], " / ");
    { const auto f = Features(row.cells[4], row.line); own.situation.features.assign(f.begin(), f.end()); }
    section.rows.push_back(std::move(own));
  }
}

// "T1 in situations 0, 11, 12 and 13; T2 in situation 1; T3 in all others"
// or "as "<plan>"".
std::vector<std::string> TagAssignment(const PhraseSection& section, const std::string& cell, int line,
                                       const std::map<std::string, std::vector<std::string>>& done) {
  static const std::regex kAs(R"re(^as "([^"]+)"$)re");
  static const std::regex kPart(R"re(^(T\d+) in (?:situations? )?(.+)$)re");
  std::smatch match;
  if (std::regex_match(cell, match, kAs)) {
    const auto it = done.find(match[1].str());
    if (it == done.end()) Fail(line, "no tag lists of " + match[1].str() + " before");
    return it->second;
  }
  std::vector<std::string> names(section.rows.size());
  std::string others;
  for (const std::string& part : Split(cell, "; ")) {
    if (!std::regex_match(part, match, kPart)) Fail(line, "not a tag assignment: \"" + part + "\"");
    if (match[2].str() == "all others") {
      others = match[1].str();
      continue;
    }
    for (const int s : Indices(match[2].str(), line)) {
      if (s >= static_cast<int>(names.size())) Fail(line, "no situation " + std::to_string(s));
      if (!names[static_cast<std::size_t>(s)].empty()) Fail(line, "situation " + std::to_string(s) + " given twice");
      names[static_cast<std::size_t>(s)] = match[1].str();
    }
  }
  for (std::string& name : names) {
    if (name.empty()) {
      if (others.empty()) Fail(line, "a situation without a tag list");
      name = others;
    }
  }
  return names;
}

void ReadVariants(PhraseSection& section, const Table& table) {
  std::vector<std::string> columns;
  for (std::size_t c = 1; c < table.header.size(); ++c) {
    const std::string name = Unquoted(Trim(table.header[c]));
    if (std::find(section.plans.begin(), section.plans.end(), name) == section.plans.end()) {
      Fail(table.line, "not a plan of " + section.layout + ": " + name);
    }
    columns.push_back(name);
  }
  static const std::regex kSituation(R"re(^(\d+)\b(.*)$)re");
  static const std::regex kFirst(R"re(after its first (\w+) features?)re");
  for (const Row& row : table.rows) {
    if (Lower(row.cells[0]) == "tag lists") {
      for (std::size_t c = 0; c < columns.size(); ++c) {
        section.tagsBy[columns[c]] = TagAssignment(section, row.cells[c + 1], row.line, section.tagsBy);
      }
      continue;
    }
    std::smatch match;
    if (!std::regex_match(row.cells[0], match, kSituation)) Fail(row.line, "not a situation: " + row.cells[0]);
    const int s = Number(match[1].str(), row.line, "a situation");
    if (s >= static_cast<int>(section.rows.size())) Fail(row.line, "no situation " + match[1].str());
    if (section.shared.count(s)) Fail(row.line, "situation " + match[1].str() + " named twice");
    // With the situation table's plan among the columns, each cell gives
    // what follows the features all share; without it, each cell is whole.
    const bool tail = std::find(columns.begin(), columns.end(), section.plans[0]) != columns.end();
    static const std::regex kAsPlan(R"re(^as "([^"]+)"$)re");
    auto& tableFeatures = section.rows[static_cast<std::size_t>(s)].situation.features;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      std::smatch as;
      const std::string& cell = row.cells[c + 1];
      if (std::regex_match(cell, as, kAsPlan)) {
        const auto from = std::find(columns.begin(), columns.begin() + static_cast<long>(c), as[1].str());
        if (from == columns.begin() + static_cast<long>(c)) Fail(row.line, "no features of " + as[1].str() + " before");
        section.own[columns[c]][s] = section.own[*from][s];
      } else if (!tail && cell == "as in the Situations table") {
        section.own[columns[c]][s].assign(tableFeatures.begin(), tableFeatures.end());
      } else {
        section.own[columns[c]][s] = Features(cell, row.line);
      }
    }
    const std::string rest = match[2].str();
    int shared = 0;
    if (tail) {
      // The situation table holds that plan's features: what its cell does
      // not give is shared.
      shared = static_cast<int>(tableFeatures.size()) - static_cast<int>(section.own[section.plans[0]][s].size());
    }
    std::smatch first;
    const int stated = std::regex_search(rest, first, kFirst)
                           ? (NumberWord(first[1].str()) ? NumberWord(first[1].str())
                                                         : Number(first[1].str(), row.line, "a count"))
                           : (tail && rest.find("after ") != std::string::npos ? shared : 0);
    if (shared < 0 || stated != shared) {
      Fail(row.line, "situation " + match[1].str() + " shares " + std::to_string(shared) + " features");
    }
    section.shared[s] = shared;
  }
}

// "| Situations | <plan> | ... |" with rows "0 to 2, 6 | T1 | T8 | T13".
void ReadTagRows(PhraseSection& section, const Table& table) {
  std::vector<std::string> columns;
  for (std::size_t c = 1; c < table.header.size(); ++c) columns.push_back(Unquoted(Trim(table.header[c])));
  for (const std::string& plan : columns) section.tagsBy[plan].assign(section.rows.size(), "");
  for (const Row& row : table.rows) {
    for (const int s : Indices(row.cells[0], row.line)) {
      if (s >= static_cast<int>(section.rows.size())) Fail(row.line, "no situation " + std::to_string(s));
      for (std::size_t c = 0; c < columns.size(); ++c) {
        std::string& name = section.tagsBy[columns[c]][static_cast<std::size_t>(s)];
        if (!name.empty()) Fail(row.line, "situation " + std::to_string(s) + " given twice");
        name = row.cells[c + 1];
      }
    }
  }
  for (const std::string& plan : columns) {
    for (const std::string& name : section.tagsBy[plan]) {
      if (name.empty()) Fail(table.line, plan + ": a situation without a tag list");
    }
  }
}

// "| Plan | Tag list: situations |" with cells "T1: 0 to 2, 8; T2: 3 to 4".
void ReadPlanTagLists(PhraseSection& section, const Table& table) {
  static const std::regex kPart(R"re(^(T\d+): (.+)$)re");
  for (const Row& row : table.rows) {
    const std::string plan = Unquoted(row.cells[0]);
    if (std::find(section.plans.begin(), section.plans.end(), plan) == section.plans.end()) {
      Fail(row.line, "not a plan of " + section.layout + ": " + plan);
    }
    std::vector<std::string>& names = section.tagsBy[plan];
    if (!names.empty()) Fail(row.line, plan + " named twice");
    names.assign(section.rows.size(), "");
    for (const std::string& part : Split(row.cells[1], "; ")) {
      std::smatch match;
      if (!std::regex_match(part, match, kPart)) Fail(row.line, "not a tag assignment: \"" + part + "\"");
      for (const int s : Indices(match[2].str(), row.line)) {
        if (s >= static_cast<int>(names.size())) Fail(row.line, "no situation " + std::to_string(s));
        if (!names[static_cast<std::size_t>(s)].empty()) Fail(row.line, "situation " + std::to_string(s) + " given twice");
        names[static_cast<std::size_t>(s)] = match[1].str();
      }
    }
    for (const std::string& name : names) {
      if (name.empty()) Fail(row.line, plan + ": a situation without a tag list");
    }
  }
}

void ReadLinks(PhraseSection& section, const Line& line) {
  if (section.linksLine != 0) Fail(line.number, "a second list of links");
  section.linksLine = line.number;
  std::string text = Trim(line.text);
  if (!text.empty() && text.back() == '.') text.pop_back();
  static const std::regex kLink(R"re(^(\d+)-(\d+)$)re");
  for (const std::string& item : Split(text, ", ")) {
    std::smatch match;
    if (!std::regex_match(item, match, kLink)) Fail(line.number, "not a link: \"" + item + "\"");
    section.links.emplace_back(Number(match[1].str(), line.number, "a link"),
                               Number(match[2].str(), line.number, "a link"));
  }
}

std::vector<GamePlan> ReadSection(const std::vector<Line>& lines) {
  std::vector<GamePlan> plans;
  static const std::regex kHeading(R"re(^# (?:.*: )?Plan layout (b\d+_\d+)\s*$)re");
  std::smatch match;
  if (lines.empty() || !std::regex_match(lines[0].text, match, kHeading)) return plans;
  PhraseSection section;
  section.layout = match[1].str();
  const std::regex kName("\"(" + section.layout + R"re(_[a-z]+_[a-z]+_\d+)")re");
  for (const Line& line : lines) {
    for (std::sregex_iterator it(line.text.begin(), line.text.end(), kName), end; it != end; ++it) {
      const std::string name = (*it)[1].str();
      if (std::find(section.plans.begin(), section.plans.end(), name) == section.plans.end()) {
        section.plans.push_back(name);
      }
    }
  }
  if (section.plans.empty()) Fail(lines[0].number, "the section names no plan of " + section.layout);

  static const std::regex kLinksIntro(R"re(^Links\b[^.]*\bpairs\b.*:$)re");
  bool linksNext = false;
  for (std::size_t i = 0; i < lines.size();) {
    const Line& line = lines[i];
    if (IsTableLine(line)) {
      const Table table = ReadTable(lines, i, RowFit::Exact);
      const std::vector<std::string>& h = table.header;
      if (h.size() >= 2 && h[0] == "region" && h[1] == "region type") {
        ReadRegions(section, table);
      } else if (h.size() == 5 && h[0] == "situation" && h[1] == "region") {
        ReadSituations(section, table);
      } else if (h.size() == 2 && h[0] == "plan" && h[1] == "tag list: situations") {
        ReadPlanTagLists(section, table);
      } else if (h.size() >= 2 && h[0] == "situations") {
        ReadTagRows(section, table);
      } else if (h.size() == 2 && h[1].find("in order") != std::string::npos) {
        for (const Row& row : table.rows) {
          if (!section.tagLists.emplace(row.cells[0], TagEntries(row.cells[1], row.line)).second) {
            Fail(row.line, "tag list " + row.cells[0] + " twice");
          }
        }
      } else if (h.size() >= 2 && h[0] == "situation") {
        ReadVariants(section, table);
      }
      continue;  // the door pairs are the checks' to confirm
    }
    ++i;
    const std::string text = Trim(line.text);
    if (text.empty()) continue;
    if (linksNext) {
      ReadLinks(section, line);
      linksNext = false;
    } else if (std::regex_match(text, kLinksIntro)) {
      linksNext = true;
    }
  }
  if (section.rows.empty()) Fail(lines[0].number, "no situation table");
  if (section.linksLine == 0) Fail(lines[0].number, "no links");

  for (std::size_t p = 0; p < section.plans.size(); ++p) {
    const std::string& name = section.plans[p];
    const auto byPlan = section.tagsBy.find(name);
    std::vector<Situation> situations;
    for (const PhraseRow& row : section.rows) {
      Situation situation = row.situation;
      const int s = situation.index;
      const auto shared = section.shared.find(s);
      if (shared != section.shared.end() && section.own[name].count(s)) {
        situation.features.resize(static_cast<std::size_t>(shared->second), PlanFeature(PFT::Door));
        const auto& own = section.own[name][s];
        situation.features.insert(situation.features.end(), own.begin(), own.end());
      }
      std::string tagName;
      if (byPlan != section.tagsBy.end()) {
        tagName = byPlan->second[static_cast<std::size_t>(s)];
        // The situation table's one tag column is the first plan's.
        if (p == 0 && row.tagNames.size() == 1 && row.tagNames[0] != tagName) {
          Fail(row.line, "tag list " + row.tagNames[0] + " here, " + tagName + " in the variants table");
        }
      } else if (row.tagNames.size() == section.plans.size()) {
        tagName = row.tagNames[p];
      } else if (row.tagNames.size() == 1) {
        tagName = row.tagNames[0];
      } else {
        Fail(row.line, "not one tag list a plan");
      }
      const auto tags = section.tagLists.find(tagName);
      if (tags == section.tagLists.end()) Fail(row.line, "no tag list " + tagName);
      situation.tags = tags->second;
      situations.push_back(std::move(situation));
    }
    std::vector<int> vertices;
    for (int v = 0; v < static_cast<int>(situations.size()); ++v) vertices.push_back(v);
    for (const auto& [a, b] : section.links) {
      if (a >= static_cast<int>(situations.size()) || b >= static_cast<int>(situations.size())) {
        Fail(section.linksLine, "a link to a situation the plan does not have");
      }
    }
    plans.push_back(AssemblePlan(name, section.regions, situations, vertices, section.links));
  }
  return plans;
}

}  // namespace

bool HoldsPlanPhrases(const std::string& path) {
  static const std::regex kDoor(R"re(\bPFT_DOOR to region \d+ door \d+, ")re");
  return AnyLineMatches(path, kDoor);
}

bool ReadPlanPhrases(const std::string& path, std::vector<GamePlan>& plans, std::string& error) {
  return ReadPlanSections(path, WithoutCodeMarks, ReadSection, plans, error);
}

}  // namespace tq::planconvert
