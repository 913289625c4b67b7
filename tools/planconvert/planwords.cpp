#include "planwords.h"

#include <algorithm>
#include <list>
#include <map>
#include <regex>
#include <set>
#include <utility>

#include "planreading.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"

namespace tq::planconvert {

namespace {

using PFT = PlanFeatureType;

RecipeListType RecipeListNumbered(const std::string& text, int line) {
  const int value = Number(text, line, "a recipe list");
  for (const RecipeListName& entry : gRecipeListNames) {
    if (static_cast<int>(entry.value) == value) return entry.value;
  }
  Fail(line, "no recipe list " + text);
}

PlanFeature Feature(const std::string& text, int line) {
  static const std::regex kDoor(
      R"re(^door R(\d+)\.(\d+) at (RP_[A-Z_]+) (wo/[a-z_]+)(?: link (\d+))?(?: locked (key_[a-z_]+))?$)re");
  static const std::regex kRegionFeature(R"re(^feature (\d+) block (\d+) link (\d+)$)re");
  static const std::regex kOre(R"re(^ore (OT_[A-Z_]+) (\d+)$)re");
  static const std::regex kBlock(R"re(^(seam|obstruction) block (\d+)$)re");
  static const std::regex kMoonstone(R"re(^moonstone (\d+)$)re");
  static const std::regex kGive(R"re(^give (\d+) x (item/[a-z_]+)$)re");
  static const std::regex kHome(R"re(^home link (\d+)$)re");
  static const std::regex kWo(R"re(^wo (wo/[a-z_]+) \((\d+)\) link (\d+)$)re");
  static const std::regex kNpc(R"re(^npc (\d+) link (\d+)$)re");
  std::smatch match;
  const auto group = [&](int at) { return Number(match[at].str(), line, "a group"); };
  PlanFeature feature;
  if (std::regex_match(text, match, kDoor)) {
    feature = PlanFeature(PFT::Door);
    feature.door.toRegion = Number(match[1].str(), line, "a region");
    feature.door.toRegionDoor = Number(match[2].str(), line, "a door");
    feature.door.position = PositionNamed(match[3].str(), line);
    feature.door.wo = GetResourceID(match[4].str());
    if (match[5].matched) feature.index = group(5);
    if (match[6].matched) {
      feature.door.locked = true;
      feature.door.key = GetResourceID("item/" + match[6].str());
    }
  } else if (std::regex_match(text, match, kRegionFeature)) {
    feature = PlanFeature(PFT::RegionFeature);
    feature.feature.type = Number(match[1].str(), line, "a feature type");
    feature.feature.hiveBlock = BlockNumbered(match[2].str(), line);
    feature.index = group(3);
  } else if (std::regex_match(text, match, kOre)) {
    feature = PlanFeature(PFT::Ore);
    feature.oreType = OreNamed(match[1].str(), line);
    feature.oreFrequency = Number(match[2].str(), line, "a rarity");
  } else if (std::regex_match(text, match, kBlock)) {
    const std::uint16_t block = BlockNumbered(match[2].str(), line);
    if (match[1].str() == "seam") {
      feature = PlanFeature(PFT::Seam);
      feature.seamBlock = block;
    } else {
      feature = PlanFeature(PFT::Obstruction);
      feature.obstructionBlock = block;
    }
  } else if (std::regex_match(text, match, kMoonstone)) {
    feature = PlanFeature(PFT::Moonstone);
    const int type = Number(match[1].str(), line, "a moonstone");
    if (type < 1 || type > 3) Fail(line, "no moonstone " + match[1].str());
    feature.moonstoneType = static_cast<MoonstoneType>(type);
  } else if (std::regex_match(text, match, kGive)) {
    feature = PlanFeature(PFT::GiveToPlayer);
    feature.giveItems.push_back(RegionWOItem(GetResourceID(match[2].str()), Number(match[1].str(), line, "a count")));
  } else if (std::regex_match(text, match, kHome)) {
    feature = PlanFeature(PFT::Home);
    feature.homeStyle = 2;
    feature.index = group(1);
  } else if (std::regex_match(text, match, kWo)) {
    feature = PlanFeature(PFT::Wo);
    feature.wo = GetResourceID(match[1].str());
    feature.recipeList = RecipeListNumbered(match[2].str(), line);
    feature.index = group(3);
  } else if (std::regex_match(text, match, kNpc)) {
    feature = PlanFeature(PFT::Npc);
    feature.recipeList = RecipeListNumbered(match[1].str(), line);
    feature.index = group(2);
  } else if (text == "bones") {
    feature = PlanFeature(PFT::Bones);
  } else if (text == "trees") {
    feature = PlanFeature(PFT::Trees);
  } else if (text == "mob group") {
    feature = PlanFeature(PFT::MobGroup);
  } else {
    Fail(line, "not a feature: \"" + text + "\"");
  }
  return feature;
}

std::list<PlanFeature> Features(const std::string& cell, int line) {
  std::list<PlanFeature> features;
  if (cell == "none") return features;
  if (cell.empty()) Fail(line, "no features; write none");
  for (const std::string& item : Split(cell, "; ")) features.push_back(Feature(item, line));
  return features;
}

// "Mining DIG 2; General 64; Item key_iron", in the order written.
std::vector<Tag> TagList(const std::string& text, int line) {
  static const std::regex kItem(R"re(^Item ([a-z][a-z0-9_]*)$)re");
  return TagsWritten(Split(text, "; "), kItem, line);
}

// A tags cell: a named list ("T3") or the tags written out.
std::vector<Tag> TagsCell(const std::string& cell, const std::map<std::string, std::vector<Tag>>& named, int line) {
  static const std::regex kName(R"re(^T\d+$)re");
  if (!std::regex_match(cell, kName)) return TagList(cell, line);
  const auto it = named.find(cell);
  if (it == named.end()) Fail(line, "no tag list " + cell);
  return it->second;
}

// "ST_CHILD of S4" or a type.
void SetType(Situation& situation, const std::string& cell, int line) {
  static const std::regex kChild(R"re(^ST_CHILD of S(\d+)$)re");
  std::smatch match;
  if (std::regex_match(cell, match, kChild)) {
    situation.type = ST_CHILD;
    situation.parentIndex = Number(match[1].str(), line, "a parent");
  } else {
    situation.type = SituationTypeNamed(cell, line);
    if (situation.type == ST_CHILD) Fail(line, "a child without its parent: write ST_CHILD of S<n>");
  }
}

std::string VariantOf(const std::string& plan) { return plan.substr(plan.rfind('_') + 1); }

// A variant's situation table: the situations it gives, by index.
struct VariantTable {
  std::string plan;
  const Table* table;
};

std::vector<GamePlan> ReadSection(const std::vector<Line>& lines) {
  std::vector<GamePlan> plans;
  static const std::regex kHeading(R"re(^# .*\bPlan layout (b\d+_\d+)\b)re");
  std::smatch match;
  if (lines.empty() || !std::regex_search(lines[0].text, match, kHeading)) return plans;
  const std::string layout = match[1].str();
  const std::regex kName("\"(" + layout + R"re(_[a-z]+_[a-z]+_\d+)")re");
  std::vector<std::string> names;
  for (const Line& line : lines) {
    for (std::sregex_iterator it(line.text.begin(), line.text.end(), kName), end; it != end; ++it) {
      if (std::find(names.begin(), names.end(), (*it)[1].str()) == names.end()) names.push_back((*it)[1].str());
    }
  }

  // The tag lists and the edges, wherever they stand.
  static const std::regex kTagList(R"re(^- (T\d+) ?[=:] (.+)$)re");
  static const std::regex kEdges(R"re(\bEdges, in the builder's order\b(.*)$)re");
  static const std::regex kPairs(R"re(\((\d+) pairs\b)re");
  static const std::regex kPair(R"re(^(\d+)-(\d+)$)re");
  std::map<std::string, std::vector<Tag>> named;
  std::vector<std::pair<int, int>> edges;
  int edgesLine = 0;
  int statedEdges = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string text = Trim(lines[i].text);
    const int number = lines[i].number;
    if (std::regex_match(text, match, kTagList)) {
      std::string list = Trim(WithoutRemarks(match[2].str()));
      if (!list.empty() && list.back() == '.') list.pop_back();
      if (!named.emplace(match[1].str(), TagList(Trim(list), number)).second) {
        Fail(number, "the tag list " + match[1].str() + " twice");
      }
    } else if (std::regex_search(text, match, kEdges)) {
      if (edgesLine != 0) Fail(number, "a second list of edges");
      edgesLine = number;
      const std::string rest = match[1].str();
      if (std::regex_search(rest, match, kPairs)) statedEdges = Number(match[1].str(), number, "a count");
      const std::size_t colon = rest.rfind(':');
      if (colon == std::string::npos) Fail(number, "the edges do not follow a colon");
      std::string pairs = Trim(rest.substr(colon + 1));
      for (std::size_t j = i + 1; pairs.empty() && j < lines.size(); ++j) {
        pairs = Trim(lines[j].text);
        edgesLine = lines[j].number;
      }
      if (!pairs.empty() && pairs.back() == '.') pairs.pop_back();
      for (const std::string& item : Split(pairs, ", ")) {
        std::smatch pair;
        if (!std::regex_match(item, pair, kPair)) Fail(edgesLine, "not an edge: \"" + item + "\"");
        edges.emplace_back(Number(pair[1].str(), edgesLine, "an edge"), Number(pair[2].str(), edgesLine, "an edge"));
      }
    }
  }

  const std::vector<Table> tables = Tables(lines, RowFit::Exact);
  std::vector<RegionPlan> regions;
  std::vector<Situation> base;
  std::string basePlan;
  std::vector<VariantTable> variants;
  std::vector<const Table*> doorTables;
  for (const Table& table : tables) {
    if (table.is({"r", "regiontype"})) {
      if (!regions.empty()) Fail(table.line, "a second region table");
      for (const Row& row : table.rows) {
        if (Number(row.cells[0], row.line, "a region") != static_cast<int>(regions.size())) {
          Fail(row.line, "the regions are not 0, 1, ... in order");
        }
        RegionPlan region;
        region.type = RegionTypeNamed(row.cells[1], row.line);
        regions.push_back(region);
      }
      continue;
    }
    if (table.is({"region", "doors"})) {
      doorTables.push_back(&table);
      continue;
    }
    const bool full = table.is({"s", "region", "type", "features", "tags"});
    if (!full && !table.is({"s", "features", "tags"})) Fail(table.line, "a table this notation does not hold");
    std::smatch named_;
    std::string plan;
    if (std::regex_search(table.caption, named_, kName)) {
      plan = named_[1].str();
    } else if (names.size() == 1) {
      plan = names.front();
    } else {
      Fail(table.line, "the line before the table names no plan of " + layout);
    }
    if (plan == basePlan || std::any_of(variants.begin(), variants.end(), [&](const VariantTable& v) { return v.plan == plan; })) {
      Fail(table.line, "a second situation table of " + plan);
    }
    if (!basePlan.empty()) {
      variants.push_back({plan, &table});
      continue;
    }
    // The plan in full.
    if (!full) Fail(table.line, "the first situation table must give every column");
    if (regions.empty()) Fail(table.line, "situations before the regions");
    basePlan = plan;
    for (const Row& row : table.rows) {
      Situation situation(ST_STANDARD);
      situation.index = Number(row.cells[0], row.line, "a situation");
      if (situation.index != static_cast<int>(base.size())) Fail(row.line, "the situations are not 0, 1, ... in order");
      situation.regionIndex = Number(row.cells[1], row.line, "a region");
      if (situation.regionIndex >= static_cast<int>(regions.size())) Fail(row.line, "no region " + row.cells[1]);
      SetType(situation, row.cells[2], row.line);
      situation.features = Features(row.cells[3], row.line);
      situation.tags = TagsCell(row.cells[4], named, row.line);
      base.push_back(std::move(situation));
    }
  }
  if (basePlan.empty()) return plans;
  if (edgesLine == 0) Fail(lines[0].number, "no edges");
  if (statedEdges >= 0 && statedEdges != static_cast<int>(edges.size())) {
    Fail(edgesLine, "the edges are not as many as stated");
  }

  // Each variant: the full plan's situations with its own rows over them.
  std::map<std::string, std::vector<Situation>> built{{VariantOf(basePlan), base}};
  std::vector<std::pair<std::string, std::vector<Situation>>> order{{basePlan, base}};
  static const std::regex kRange(R"re(^(\d+)(?: to (\d+))?$)re");
  static const std::regex kAsIn(R"re(^as in variant (\d+)$)re");
  for (const VariantTable& variant : variants) {
    std::vector<Situation> situations = base;
    std::set<int> given;
    const bool full = variant.table->header.size() == 5;
    for (const Row& row : variant.table->rows) {
      const std::vector<std::string>& cells = row.cells;
      if (!std::regex_match(cells[0], match, kRange)) Fail(row.line, "not a situation or a range: " + cells[0]);
      const int first = Number(match[1].str(), row.line, "a situation");
      const int last = match[2].matched ? Number(match[2].str(), row.line, "a situation") : first;
      if (last < first || last >= static_cast<int>(base.size())) Fail(row.line, "no situations " + cells[0]);
      const std::string& featuresCell = cells[full ? 3 : 1];
      const std::string& tagsCell = cells[full ? 4 : 2];
      for (int s = first; s <= last; ++s) {
        if (!given.insert(s).second) Fail(row.line, variant.plan + " gives situation " + std::to_string(s) + " twice");
        Situation& situation = situations[static_cast<std::size_t>(s)];
        if (full) {
          Situation shape(ST_STANDARD);
          shape.regionIndex = Number(cells[1], row.line, "a region");
          SetType(shape, cells[2], row.line);
          if (shape.regionIndex != situation.regionIndex || shape.type != situation.type ||
              shape.parentIndex != situation.parentIndex) {
            Fail(row.line, "situation " + std::to_string(s) + " has another region, type or parent than in " + basePlan);
          }
        }
        std::smatch asIn;
        if (std::regex_match(featuresCell, asIn, kAsIn)) {
          const auto other = built.find(asIn[1].str());
          if (other == built.end()) Fail(row.line, "no variant " + asIn[1].str() + " before this table");
          situation.features = other->second[static_cast<std::size_t>(s)].features;
        } else {
          situation.features = Features(featuresCell, row.line);
        }
        situation.tags = TagsCell(tagsCell, named, row.line);
      }
    }
    if (!built.emplace(VariantOf(variant.plan), situations).second) {
      Fail(variant.table->line, "a second plan of variant " + VariantOf(variant.plan));
    }
    order.emplace_back(variant.plan, std::move(situations));
  }
  for (const std::string& name : names) {
    if (std::none_of(order.begin(), order.end(), [&](const auto& entry) { return entry.first == name; })) {
      Fail(lines[0].number, "no situation table of " + name);
    }
  }

  // The doors of each region, numbered as the planner numbers them, against
  // the table of them.
  for (const Table* table : doorTables) {
    static const std::regex kEntry(R"re(^(\d+): S(\d+) to R(\d+)\.(\d+)$)re");
    for (const Row& row : table->rows) {
      const int region = Number(row.cells[0], row.line, "a region");
      std::vector<std::string> doors;
      for (const Situation& situation : base) {
        if (situation.regionIndex != region) continue;
        for (const PlanFeature& feature : situation.features) {
          if (feature.type != PFT::Door) continue;
          doors.push_back(std::to_string(doors.size()) + ": S" + std::to_string(situation.index) + " to R" +
                          std::to_string(feature.door.toRegion) + "." + std::to_string(feature.door.toRegionDoor));
        }
      }
      const std::vector<std::string> stated = Split(row.cells[1], "; ");
      for (const std::string& entry : stated) {
        if (!std::regex_match(entry, kEntry)) Fail(row.line, "not a door: \"" + entry + "\"");
      }
      if (stated != doors) Fail(row.line, "region " + row.cells[0] + " has other doors than the situations give");
    }
  }

  std::vector<int> vertices;
  for (int v = 0; v < static_cast<int>(base.size()); ++v) vertices.push_back(v);
  for (const auto& [a, b] : edges) {
    if (a >= static_cast<int>(base.size()) || b >= static_cast<int>(base.size())) {
      Fail(edgesLine, "an edge to a situation the plan does not have");
    }
  }
  for (const auto& [name, situations] : order) plans.push_back(AssemblePlan(name, regions, situations, vertices, edges));
  return plans;
}

}  // namespace

bool HoldsPlanWords(const std::string& path) {
  static const std::regex kDoor(R"re(\bdoor R\d+\.\d+ at RP_)re");
  return AnyLineMatches(path, kDoor);
}

bool ReadPlanWords(const std::string& path, std::vector<GamePlan>& plans, std::string& error) {
  return ReadPlanSections(path, WithoutCodeMarks, ReadSection, plans, error);
}

}  // namespace tq::planconvert
