#include "planlayouts.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "planreading.h"
#include "tq/common/data/resourceid.h"

namespace tq::planconvert {

namespace {

using PFT = PlanFeatureType;

// The text without emphasis marks around it: "*variant features below*".
std::string Unemphasised(std::string text) {
  text = Trim(text);
  while (text.size() >= 2 && text.front() == '*' && text.back() == '*') text = Trim(text.substr(1, text.size() - 2));
  return text;
}

// ---------------------------------------------------------------------------
// ---------------------------------------------------------------------------
// Names and numbers of the notation.

int RegionFeatureTypeNamed(const std::string& name, int line) {
  static const std::map<std::string, int> kTypes = {
      {"FT_FOREST_TUNNEL", 64},
      {"FT_FOREST_COVE", 65},
      {"FT_FOREST_RUINS", 66},
      {"FT_FOREST_HIVE", 67},
      {"FT_FOREST_CAVE_DOOR", 68},
      {"FT_MOUNTAIN_CASTLE_ENTRANCE", 140},
      {"FT_MOUNTAIN_TOMB", 141},
      {"FT_MOUNTAIN_CAVE", 143},
      {"FT_MOUNTAIN_RUINS", 144},
  };
  const auto it = kTypes.find(name);
  if (it == kTypes.end()) Fail(line, "unknown region feature type " + name);
  return it->second;
}

// "S4" -> 4.
int SituationNamed(const std::string& text, int line) {
  static const std::regex kS(R"re(^S(\d+)$)re");
  std::smatch match;
  if (!std::regex_match(text, match, kS)) Fail(line, "not a situation: \"" + text + "\"");
  return Number(match[1].str(), line, "a situation");
}

// "S0-S2, S13-S16, S27" -> the situations.
std::vector<int> SituationRanges(const std::string& text, int line) {
  static const std::regex kItem(R"re(^S(\d+)(?:-S(\d+))?$)re");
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

// The tags "Item "key_gold", Mining SMS 2, General 97".
std::vector<Tag> TagList(const std::string& text, int line) {
  static const std::regex kItem(R"re(^Item "([a-z][a-z0-9_]*)"$)re");
  return TagsWritten(Split(text, ", "), kItem, line);
}

// ---------------------------------------------------------------------------
// Features.

PlanFeature Feature(const std::string& text, int line) {
  static const std::regex kDoor(
      R"re(^door to R(\d+)/(\d+), "([^"]+)", (RP_[A-Z_]+)(?: #(\d+))?(?:, locked \("([^"]+)"\))?$)re");
  static const std::regex kRegionFeature(R"re(^region feature #(\d+) (FT_[A-Z_]+)(?: \(fillBlock ([A-Z_]+)\))?$)re");
  static const std::regex kHome(R"re(^home #(\d+) \(homeType (\d+)\)$)re");
  static const std::regex kWo(R"re(^world object #(\d+) "([^"]+)" \((RL_[A-Z_]+)\)$)re");
  static const std::regex kNpc(R"re(^NPC #(\d+) \((RL_[A-Z_]+)\)$)re");
  static const std::regex kGive(R"re(^give "([^"]+)" x(\d+)$)re");
  static const std::regex kOre(R"re(^ore \((OT_[A-Z_]+)\)$)re");
  static const std::regex kSeam(R"re(^seam \(([A-Z_]+)\)$)re");
  static const std::regex kObstruction(R"re(^obstruction \(([A-Z_]+)\)$)re");
  static const std::regex kMoonstone(R"re(^moonstone \((pale|mesa)\)$)re");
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
      feature.door.key = GetResourceID(match[6].str());
    }
  } else if (std::regex_match(text, match, kRegionFeature)) {
    feature = PlanFeature(PFT::RegionFeature);
    feature.index = Number(match[1].str(), line, "a group");
    feature.feature.type = RegionFeatureTypeNamed(match[2].str(), line);
    if (match[3].matched) feature.feature.hiveBlock = BlockNamed(match[3].str(), line);
  } else if (std::regex_match(text, match, kHome)) {
    feature = PlanFeature(PFT::Home);
    feature.index = Number(match[1].str(), line, "a group");
    feature.homeStyle = Number(match[2].str(), line, "a homeType");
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
    feature.giveItems.push_back(RegionWOItem(GetResourceID(match[1].str()), Number(match[2].str(), line, "a count")));
  } else if (std::regex_match(text, match, kOre)) {
    feature = PlanFeature(PFT::Ore);
    feature.oreType = OreNamed(match[1].str(), line);
  } else if (std::regex_match(text, match, kSeam)) {
    feature = PlanFeature(PFT::Seam);
    feature.seamBlock = BlockNamed(match[1].str(), line);
  } else if (std::regex_match(text, match, kObstruction)) {
    feature = PlanFeature(PFT::Obstruction);
    feature.obstructionBlock = BlockNamed(match[1].str(), line);
  } else if (std::regex_match(text, match, kMoonstone)) {
    feature = PlanFeature(PFT::Moonstone);
    feature.moonstoneType = match[1].str() == "mesa" ? MoonstoneType::Mesa : MoonstoneType::Pale;
  } else if (text == "trees") {
    feature = PlanFeature(PFT::Trees);
  } else if (text == "mob group") {
    feature = PlanFeature(PFT::MobGroup);
  } else {
    Fail(line, "not a feature: \"" + text + "\"");
  }
  return feature;
}

bool ContinuesByVariant(const std::string& entry) {
  return entry == "variant features below" || entry == "then the variant's features";
}

// The features of a cell ("-" for none); continues tells whether it ends in
// "variant features below".
std::vector<PlanFeature> Features(const std::string& cell, int line, bool* continues = nullptr) {
  std::vector<PlanFeature> features;
  if (continues) *continues = false;
  if (cell == "-") return features;
  if (cell.empty()) Fail(line, "no features; write -");
  const std::vector<std::string> entries = Split(cell, "; ");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string entry = Unemphasised(entries[i]);
    if (ContinuesByVariant(entry)) {
      if (!continues || i + 1 != entries.size()) Fail(line, "\"" + entry + "\" where it cannot stand");
      *continues = true;
    } else {
      features.push_back(Feature(entry, line));
    }
  }
  return features;
}

// ---------------------------------------------------------------------------
// Sections.

struct SharedRow {
  int line = 0;
  Situation situation{ST_STANDARD};
  bool continues = false;  // the variants' own features follow
};

struct Section {
  std::vector<Line> lines;
  std::string layout;               // "b1_3"
  std::vector<std::string> plans;   // in the order the text names them
  std::vector<RegionPlan> regions;
  std::vector<SharedRow> shared;
  // plan -> situation -> (line, the variant's own features)
  std::map<std::string, std::map<int, std::pair<int, std::vector<PlanFeature>>>> own;
  // plan -> situation -> (line, tags)
  std::map<std::string, std::map<int, std::pair<int, std::vector<Tag>>>> tags;
  std::vector<std::pair<int, int>> links;
  int linksLine = 0;
  std::vector<Table> doorTables;
};

// The plan a heading or label names: "variant 5", "5" or the quoted name.
std::string PlanLabelled(const Section& section, std::string label, int line) {
  label = Trim(label);
  static const std::regex kVariant(R"re(^(?:variant )?(\d+)$)re");
  std::smatch match;
  if (std::regex_match(label, match, kVariant)) {
    const std::string suffix = "_" + match[1].str();
    for (const std::string& plan : section.plans) {
      if (plan.size() > suffix.size() && plan.compare(plan.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return plan;
      }
    }
    Fail(line, "no plan of variant " + match[1].str());
  }
  if (label.size() >= 2 && label.front() == '"' && label.back() == '"') {
    const std::string name = label.substr(1, label.size() - 2);
    if (std::find(section.plans.begin(), section.plans.end(), name) != section.plans.end()) return name;
  }
  Fail(line, "not a plan of " + section.layout + ": " + label);
}

void ReadRegions(Section& section, const Table& table) {
  if (!section.regions.empty()) Fail(table.line, "a second region table");
  for (const Row& row : table.rows) {
    if (row.cells[0] != "R" + std::to_string(section.regions.size())) {
      Fail(row.line, "the regions are not R0, R1, R2, ... in order");
    }
    RegionPlan region;
    region.type = RegionTypeNamed(row.cells[1], row.line);
    section.regions.push_back(region);
  }
}

void ReadSituations(Section& section, const Table& table) {
  if (!section.shared.empty()) Fail(table.line, "a second situation table");
  if (section.regions.empty()) Fail(table.line, "situations before the regions");
  if (table.header.size() != 5 || table.header[1] != "region" || table.header[2] != "type" ||
      table.header[3] != "parent") {
    Fail(table.line, "not a situation table");
  }
  static const std::regex kR(R"re(^R(\d+)$)re");
  for (const Row& row : table.rows) {
    SharedRow shared;
    shared.line = row.line;
    Situation& situation = shared.situation;
    situation = Situation(SituationTypeNamed(row.cells[2], row.line));
    situation.index = SituationNamed(row.cells[0], row.line);
    if (situation.index != static_cast<int>(section.shared.size())) {
      Fail(row.line, "the situations are not S0, S1, S2, ... in order");
    }
    std::smatch match;
    if (!std::regex_match(row.cells[1], match, kR)) Fail(row.line, "not a region: " + row.cells[1]);
    situation.regionIndex = Number(match[1].str(), row.line, "a region");
    if (situation.regionIndex >= static_cast<int>(section.regions.size())) Fail(row.line, "no region " + row.cells[1]);
    if (row.cells[3] != "-") situation.parentIndex = SituationNamed(row.cells[3], row.line);
    if ((situation.parentIndex >= 0) != (situation.type == ST_CHILD)) {
      Fail(row.line, "a parent on other than a child, or a child without");
    }
    for (PlanFeature& feature : Features(row.cells[4], row.line, &shared.continues)) {
      situation.features.push_back(std::move(feature));
    }
    section.shared.push_back(std::move(shared));
  }
}

void GiveOwn(Section& section, const std::string& plan, int situation, std::vector<PlanFeature> features, int line) {
  if (situation >= static_cast<int>(section.shared.size())) Fail(line, "no situation S" + std::to_string(situation));
  if (!section.shared[static_cast<std::size_t>(situation)].continues) {
    Fail(line, "S" + std::to_string(situation) + " has no variant features below");
  }
  if (!section.own[plan].emplace(situation, std::make_pair(line, std::move(features))).second) {
    Fail(line, plan + " is given its own features of S" + std::to_string(situation) + " twice");
  }
}

// "| Situation | variant 5 | variant 4 | ... |": the variants' features.
void ReadVariantFeatures(Section& section, const Table& table) {
  std::vector<std::string> columns;
  for (std::size_t c = 1; c < table.header.size(); ++c) {
    columns.push_back(PlanLabelled(section, table.header[c], table.line));
  }
  for (const Row& row : table.rows) {
    const int situation = SituationNamed(row.cells[0], row.line);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      GiveOwn(section, columns[c], situation, Features(row.cells[c + 1], row.line), row.line);
    }
  }
}

// "| Position | <plan> | ... |" after "... S1 after its four shared
// features ...": one feature a row by its place, counted from 1.
void ReadPositions(Section& section, const Table& table, const std::string& before, int beforeLine) {
  static const std::regex kSituation(R"re(\b(S\d+) after its (\w+) shared features\b)re");
  std::smatch match;
  if (!std::regex_search(before, match, kSituation)) Fail(table.line, "a position table without its situation");
  const int situation = SituationNamed(match[1].str(), beforeLine);
  if (situation >= static_cast<int>(section.shared.size())) Fail(beforeLine, "no situation " + match[1].str());
  const int sharedCount = static_cast<int>(section.shared[static_cast<std::size_t>(situation)].situation.features.size());
  const int stated = NumberWord(match[2].str());
  if (stated != sharedCount) {
    Fail(beforeLine, match[1].str() + " has " + std::to_string(sharedCount) + " shared features, not " + match[2].str());
  }
  std::vector<std::string> columns;
  for (std::size_t c = 1; c < table.header.size(); ++c) columns.push_back(PlanLabelled(section, table.header[c], table.line));
  std::vector<std::vector<PlanFeature>> lists(columns.size());
  std::vector<bool> ended(columns.size(), false);
  int position = sharedCount;
  for (const Row& row : table.rows) {
    if (Number(row.cells[0], row.line, "a position") != ++position) {
      Fail(row.line, "position " + row.cells[0] + " where " + std::to_string(position) + " comes");
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::string& cell = row.cells[c + 1];
      if (cell == "-") {
        ended[c] = true;
      } else if (ended[c]) {
        Fail(row.line, "a feature of " + columns[c] + " after its list has ended");
      } else {
        lists[c].push_back(Feature(cell, row.line));
      }
    }
  }
  for (std::size_t c = 0; c < columns.size(); ++c) GiveOwn(section, columns[c], situation, lists[c], table.line);
}

void GiveTags(Section& section, const std::string& plan, const std::string& situations, const std::string& tags,
              int line) {
  const std::vector<Tag> list = TagList(tags, line);
  for (const int s : SituationRanges(situations, line)) {
    if (s >= static_cast<int>(section.shared.size())) Fail(line, "no situation S" + std::to_string(s));
    if (!section.tags[plan].emplace(s, std::make_pair(line, list)).second) {
      Fail(line, plan + " gives S" + std::to_string(s) + " two tag lists");
    }
  }
}

// "| Variant | Situations | Tags, in order |".
void ReadTagTable(Section& section, const Table& table) {
  for (const Row& row : table.rows) {
    GiveTags(section, PlanLabelled(section, row.cells[0], row.line), row.cells[1], row.cells[2], row.line);
  }
}

void ReadLinks(Section& section, const Line& line, const std::string& list) {
  if (section.linksLine != 0) Fail(line.number, "a second list of links");
  section.linksLine = line.number;
  std::string text = list;
  if (!text.empty() && text.back() == '.') text.pop_back();
  static const std::regex kLink(R"re(^S(\d+)-S(\d+)$)re");
  for (const std::string& item : Split(text, ", ")) {
    std::smatch match;
    if (!std::regex_match(item, match, kLink)) Fail(line.number, "not a link: \"" + item + "\"");
    section.links.emplace_back(Number(match[1].str(), line.number, "a link"),
                               Number(match[2].str(), line.number, "a link"));
  }
}

int FeatureCount(const GamePlan& plan) {
  int count = 0;
  for (const Situation& situation : plan.situations) count += static_cast<int>(situation.features.size());
  return count;
}

// The counts a sentence states: "13 region plans, 31 situations and 30
// links" and "the plans hold 60, 60 and 68 features" (in the plans' order).
void CheckStatedCounts(const Section& section, const std::vector<GamePlan>& plans) {
  static const std::regex kCounts(R"re(\b(\d+) region(?:s| plans), (\d+) situations,? and (\d+) links\b)re");
  static const std::regex kFeatures(R"re(\bhold(?:ing)? (\d+), (\d+) and (\d+) features\b)re");
  for (const Line& line : section.lines) {
    std::smatch match;
    if (std::regex_search(line.text, match, kCounts)) {
      for (const GamePlan& plan : plans) {
        const int counts[] = {static_cast<int>(plan.regions.size()), static_cast<int>(plan.situations.size()),
                              static_cast<int>(section.links.size())};
        for (int k = 0; k < 3; ++k) {
          if (Number(match[k + 1].str(), line.number, "a count") != counts[k]) {
            Fail(line.number, plan.name + " has " + std::to_string(counts[0]) + " regions, " +
                                  std::to_string(counts[1]) + " situations and " + std::to_string(counts[2]) +
                                  " links");
          }
        }
      }
    }
    if (std::regex_search(line.text, match, kFeatures)) {
      if (plans.size() != 3) Fail(line.number, "three feature counts for " + std::to_string(plans.size()) + " plans");
      for (std::size_t p = 0; p < plans.size(); ++p) {
        if (Number(match[p + 1].str(), line.number, "a count") != FeatureCount(plans[p])) {
          Fail(line.number, plans[p].name + " has " + std::to_string(FeatureCount(plans[p])) + " features");
        }
      }
    }
  }
}

// "| Region | door 0 | door 1 | ... |" with cells "S0, to R7/0, locked":
// every plan's doors, region by region.
void CheckDoorTable(const Table& table, const std::vector<GamePlan>& plans) {
  static const std::regex kCell(R"re(^S(\d+), to R(\d+)/(\d+)(, locked)?$)re");
  for (const GamePlan& plan : plans) {
    std::map<int, std::vector<std::pair<int, const PlanFeature*>>> doors;  // region -> (situation, door)
    for (const Situation& situation : plan.situations) {
      for (const PlanFeature& feature : situation.features) {
        if (feature.type == PFT::Door) doors[situation.regionIndex].emplace_back(situation.index, &feature);
      }
    }
    std::set<int> listed;
    for (const Row& row : table.rows) {
      if (row.cells[0].empty() || row.cells[0][0] != 'R') Fail(row.line, "not a region: " + row.cells[0]);
      const int region = Number(row.cells[0].substr(1), row.line, "a region");
      listed.insert(region);
      const auto& own = doors[region];
      for (std::size_t c = 1; c < row.cells.size(); ++c) {
        const std::size_t door = c - 1;
        const std::string& cell = row.cells[c];
        if (cell.empty()) {
          if (door < own.size()) Fail(row.line, plan.name + ": R" + std::to_string(region) + " has a door " +
                                                    std::to_string(door) + " the table leaves out");
          continue;
        }
        std::smatch match;
        if (!std::regex_match(cell, match, kCell)) Fail(row.line, "not a door: \"" + cell + "\"");
        if (door >= own.size()) Fail(row.line, plan.name + ": R" + std::to_string(region) + " has no door " +
                                                  std::to_string(door));
        const auto& [situation, feature] = own[door];
        if (Number(match[1].str(), row.line, "a situation") != situation ||
            Number(match[2].str(), row.line, "a region") != feature->door.toRegion ||
            Number(match[3].str(), row.line, "a door") != feature->door.toRegionDoor ||
            match[4].matched != feature->door.locked) {
          Fail(row.line, plan.name + ": R" + std::to_string(region) + " door " + std::to_string(door) +
                             " is not \"" + cell + "\"");
        }
      }
      if (own.size() >= row.cells.size()) Fail(row.line, plan.name + ": R" + std::to_string(region) + " has more doors");
    }
    for (const auto& [region, own] : doors) {
      if (!listed.count(region)) Fail(table.line, plan.name + ": the table leaves out the doors of R" +
                                                    std::to_string(region));
    }
  }
}

std::vector<GamePlan> ReadSection(Section& section) {
  std::vector<GamePlan> plans;
  static const std::regex kHeading(R"re(^# .*\bLayout (b\d+_\d+)\b)re");
  std::smatch match;
  if (section.lines.empty() || !std::regex_search(section.lines[0].text, match, kHeading)) return plans;
  section.layout = match[1].str();
  const std::regex kName("\"(" + section.layout + R"re(_[a-z]+_[a-z]+_\d+)")re");
  for (const Line& line : section.lines) {
    for (std::sregex_iterator it(line.text.begin(), line.text.end(), kName), end; it != end; ++it) {
      const std::string name = (*it)[1].str();
      if (std::find(section.plans.begin(), section.plans.end(), name) == section.plans.end()) {
        section.plans.push_back(name);
      }
    }
  }

  static const std::regex kTagHeading(R"re(^- (variant \d+|"[^"]+"):$)re");
  static const std::regex kTagLine(R"re(^\s+- (S[0-9S, -]+): (.+)$)re");
  static const std::regex kLinks(R"re(^(?:.*: )?(S\d+-S\d+(?:, S\d+-S\d+)+\.?)$)re");
  std::string tagPlan;  // the plan whose tag bullets follow
  std::string prose;     // the last line of prose, for a table that needs it
  int proseLine = 0;
  for (std::size_t i = 0; i < section.lines.size();) {
    const Line& line = section.lines[i];
    const std::string text = Trim(line.text);
    if (IsTableLine(line)) {
      tagPlan.clear();
      const Table table = ReadTable(section.lines, i, RowFit::PadShort);
      const std::vector<std::string>& h = table.header;
      if (h.size() == 2 && h[0] == "region" && h[1] == "type") {
        ReadRegions(section, table);
      } else if (h.size() >= 2 && h[0] == "region" && h[1] == "door 0") {
        section.doorTables.push_back(table);
      } else if (h.size() >= 2 && h[0] == "situation" && h[1] == "region") {
        ReadSituations(section, table);
      } else if (h.size() >= 2 && h[0] == "situation") {
        ReadVariantFeatures(section, table);
      } else if (h.size() >= 2 && h[0] == "position") {
        ReadPositions(section, table, prose, proseLine);
      } else if (h.size() == 3 && h[0] == "variant" && h[1] == "situations") {
        ReadTagTable(section, table);
      }
      continue;  // other tables (the builders' counts) are not read
    }
    ++i;
    if (text.empty()) continue;
    if (std::regex_match(line.text, match, kTagLine) && !tagPlan.empty()) {
      GiveTags(section, tagPlan, match[1].str(), match[2].str(), line.number);
      continue;
    }
    tagPlan.clear();
    if (std::regex_match(text, match, kTagHeading)) {
      tagPlan = PlanLabelled(section, match[1].str(), line.number);
    } else if (std::regex_match(text, match, kLinks)) {
      ReadLinks(section, line, match[1].str());
    } else {
      prose = text;
      proseLine = line.number;
    }
  }
  if (section.shared.empty()) return plans;
  if (section.plans.empty()) Fail(section.lines[0].number, "the section names no plan of " + section.layout);
  if (section.linksLine == 0) Fail(section.lines[0].number, "no links");

  for (const std::string& name : section.plans) {
    std::vector<Situation> situations;
    for (const SharedRow& row : section.shared) {
      Situation situation = row.situation;
      const int s = situation.index;
      const auto own = section.own[name].find(s);
      if (row.continues) {
        if (own == section.own[name].end()) Fail(row.line, name + " has no own features of S" + std::to_string(s));
        situation.features.insert(situation.features.end(), own->second.second.begin(), own->second.second.end());
      }
      const auto tags = section.tags[name].find(s);
      if (tags == section.tags[name].end()) Fail(row.line, name + " gives S" + std::to_string(s) + " no tags");
      situation.tags = tags->second.second;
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
  CheckStatedCounts(section, plans);
  for (const Table& table : section.doorTables) CheckDoorTable(table, plans);
  return plans;
}

}  // namespace

bool HoldsPlanLayouts(const std::string& path) {
  static const std::regex kDoor(R"re(\bdoor to R\d+/\d+, "wo/)re");
  return AnyLineMatches(path, kDoor);
}

bool ReadPlanLayouts(const std::string& path, std::vector<GamePlan>& plans, std::string& error) {
  return ReadPlanSections(path, WithoutCodeMarks,
                          [](std::vector<Line> lines) {
                            Section section;
                            section.lines = std::move(lines);
                            return ReadSection(section);
                          },
                          plans, error);
}

}  // namespace tq::planconvert
