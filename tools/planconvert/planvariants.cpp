#include "planvariants.h"

#include <algorithm>
#include <map>
#include <regex>
#include <utility>

#include "planreading.h"
#include "tq/common/data/resourceid.h"

namespace tq::planconvert {

namespace {

using PFT = PlanFeatureType;

int KindNamed(const std::string& name, int line) {
  static const std::map<std::string, int> kKinds = {
      {"SurfaceCave", 64}, {"Cove", 65}, {"Ruins", 66}, {"Hive", 67}, {"Cave", 68},
      {"MountainCastleEntrance", 140}, {"MountainTomb", 141}, {"MountainCave", 143}, {"MountainTomb2", 144},
  };
  const auto it = kKinds.find(name);
  if (it == kKinds.end()) Fail(line, "unknown region feature kind FeatureType::" + name);
  return it->second;
}

// "block 35 ("CLAY")": the number, which must be the named block's.
std::uint16_t Block(const std::string& number, const std::string& name, int line) {
  const std::uint16_t block = BlockNamed(name, line);
  if (Number(number, line, "a block") != block) Fail(line, "block " + number + " is not " + name);
  return block;
}

int SituationNamed(const std::string& text, int line) {
  static const std::regex kS(R"re(^S(\d+)$)re");
  std::smatch match;
  if (!std::regex_match(text, match, kS)) Fail(line, "not a situation: \"" + text + "\"");
  return Number(match[1].str(), line, "a situation");
}

PlanFeature Feature(std::string text, int line) {
  static const std::regex kGroup(R"re(^\[(\d+)\] (.+)$)re");
  static const std::regex kDoor(
      R"re(^door to R(\d+) door (\d+) at (RP_[A-Z_]+), "([^"]+)"(?:, locked, key "([^"]+)")?$)re");
  static const std::regex kRegionFeature(R"re(^region feature FeatureType::(\w+)(?: of block (\d+) \("(\w+)"\))?$)re");
  static const std::regex kOre(R"re(^ore (OT_[A-Z_]+)$)re");
  static const std::regex kBlock(R"re(^(obstruction|seam) of block (\d+) \("(\w+)"\)$)re");
  static const std::regex kHome(R"re(^home, homeKind (\d+)$)re");
  static const std::regex kWo(R"re(^object "([^"]+)", (RL_[A-Z_]+)$)re");
  static const std::regex kNpc(R"re(^NPC (RL_[A-Z_]+)$)re");
  static const std::regex kMoonstone(R"re(^moonstone "(pale|mesa)"$)re");
  static const std::regex kGive(R"re(^give to player (\d+) of "([^"]+)"$)re");
  std::smatch match;
  int group = -1;
  if (std::regex_match(text, match, kGroup)) {
    group = Number(match[1].str(), line, "a group");
    text = match[2].str();
  }
  PlanFeature feature;
  if (std::regex_match(text, match, kDoor)) {
    feature = PlanFeature(PFT::Door);
    feature.door.toRegion = Number(match[1].str(), line, "a region");
    feature.door.toRegionDoor = Number(match[2].str(), line, "a door");
    feature.door.position = PositionNamed(match[3].str(), line);
    feature.door.wo = GetResourceID(match[4].str());
    if (match[5].matched) {
      feature.door.locked = true;
      feature.door.key = GetResourceID(match[5].str());
    }
  } else if (std::regex_match(text, match, kRegionFeature)) {
    feature = PlanFeature(PFT::RegionFeature);
    feature.feature.type = KindNamed(match[1].str(), line);
    if (match[2].matched) feature.feature.hiveBlock = Block(match[2].str(), match[3].str(), line);
  } else if (std::regex_match(text, match, kOre)) {
    feature = PlanFeature(PFT::Ore);
    feature.oreType = OreNamed(match[1].str(), line);
  } else if (std::regex_match(text, match, kBlock)) {
    const std::uint16_t block = Block(match[2].str(), match[3].str(), line);
    if (match[1].str() == "seam") {
      feature = PlanFeature(PFT::Seam);
      feature.seamBlock = block;
    } else {
      feature = PlanFeature(PFT::Obstruction);
      feature.obstructionBlock = block;
    }
  } else if (std::regex_match(text, match, kHome)) {
    feature = PlanFeature(PFT::Home);
    feature.homeStyle = Number(match[1].str(), line, "a homeKind");
  } else if (std::regex_match(text, match, kWo)) {
    feature = PlanFeature(PFT::Wo);
    feature.wo = GetResourceID(match[1].str());
    feature.recipeList = RecipeListNamed(match[2].str(), line);
  } else if (std::regex_match(text, match, kNpc)) {
    feature = PlanFeature(PFT::Npc);
    feature.recipeList = RecipeListNamed(match[1].str(), line);
  } else if (std::regex_match(text, match, kMoonstone)) {
    feature = PlanFeature(PFT::Moonstone);
    feature.moonstoneType = match[1].str() == "mesa" ? MoonstoneType::Mesa : MoonstoneType::Pale;
  } else if (std::regex_match(text, match, kGive)) {
    feature = PlanFeature(PFT::GiveToPlayer);
    feature.giveItems.push_back(RegionWOItem(GetResourceID(match[2].str()), Number(match[1].str(), line, "a count")));
  } else if (text == "trees") {
    feature = PlanFeature(PFT::Trees);
  } else if (text == "mob group") {
    feature = PlanFeature(PFT::MobGroup);
  } else {
    Fail(line, "not a feature: \"" + text + "\"");
  }
  feature.index = group;
  return feature;
}

std::vector<PlanFeature> Features(const std::string& cell, int line) {
  std::vector<PlanFeature> features;
  if (cell == "(none)") return features;
  if (cell.empty()) Fail(line, "no features; write (none)");
  for (const std::string& entry : Split(cell, "; ")) features.push_back(Feature(entry, line));
  return features;
}

// "General 64; Mining CHP 2; Item "item/key_gold"", in the order written.
std::vector<Tag> TagList(std::string text, int line) {
  static const std::regex kItem(R"re(^Item "?((?:[a-z]+/)?([a-z][a-z0-9_]*))"?$)re");
  text = Trim(text);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return TagsWritten(Split(text, "; "), kItem, line);
}

struct SitRow {
  int line = 0;
  Situation situation{ST_STANDARD};
  bool byVariant = false;
};

std::vector<GamePlan> ReadSection(const std::vector<Line>& lines) {
  std::vector<GamePlan> plans;
  static const std::regex kHeading(R"re(^# .*\bLayout (b\d+_\d+)\b)re");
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

  std::vector<RegionPlan> regions;
  std::vector<SitRow> rows;
  std::map<std::string, std::map<int, std::vector<PlanFeature>>> own;  // plan -> situation -> features
  std::vector<Tag> allTags;
  int tagsLine = 0;
  std::map<std::string, std::map<int, std::vector<Tag>>> exceptTags;
  std::vector<std::pair<int, int>> links;
  int linksLine = 0;
  int statedLinks = -1;

  static const std::regex kLinks(R"re(^Links \((\d+) pairs, in this order\): (.+?)\.?$)re");
  static const std::regex kTags(R"re(^Tags: every situation of the three plans carries the tag set (.+?)(, except as listed below)?\.?$)re");
  static const std::regex kExcept(R"re(^- "([^"]+)" ((?:S\d+, )*S\d+): (.+)$)re");
  static const std::regex kLink(R"re(^S(\d+)-S(\d+)$)re");
  static const std::regex kR(R"re(^R(\d+)$)re");
  for (std::size_t i = 0; i < lines.size();) {
    const Line& line = lines[i];
    const std::string text = Trim(line.text);
    if (IsTableLine(line)) {
      const Table table = ReadTable(lines, i, RowFit::Exact);
      const std::vector<std::string>& h = table.header;
      if (table.is({"region", "type"})) {
        for (const auto& row : table.rows) {
          if (row.cells[0] != "R" + std::to_string(regions.size())) Fail(row.line, "the regions are not R0, R1, ... in order");
          RegionPlan region;
          region.type = RegionTypeNamed(row.cells[1], row.line);
          regions.push_back(region);
        }
      } else if (table.is({"sit", "region", "type", "owner", "features"})) {
        if (regions.empty()) Fail(table.line, "situations before the regions");
        for (const auto& cells : table.rows) {
          SitRow row;
          row.line = cells.line;
          Situation& s = row.situation;
          s = Situation(SituationTypeNamed(cells.cells[2], cells.line));
          s.index = SituationNamed(cells.cells[0], cells.line);
          if (s.index != static_cast<int>(rows.size())) Fail(cells.line, "the situations are not S0, S1, ... in order");
          if (!std::regex_match(cells.cells[1], match, kR)) Fail(cells.line, "not a region: " + cells.cells[1]);
          s.regionIndex = Number(match[1].str(), cells.line, "a region");
          if (s.regionIndex >= static_cast<int>(regions.size())) Fail(cells.line, "no region " + cells.cells[1]);
          if (cells.cells[3] != "-") s.parentIndex = SituationNamed(cells.cells[3], cells.line);
          if ((s.parentIndex >= 0) != (s.type == ST_CHILD)) Fail(cells.line, "an owner on other than a child, or a child without");
          if (cells.cells[4] == "*by variant*") {
            row.byVariant = true;
          } else {
            s.features = {};
            for (PlanFeature& f : Features(cells.cells[4], cells.line)) s.features.push_back(std::move(f));
          }
          rows.push_back(std::move(row));
        }
      } else if (h.size() >= 2 && h[0] == "sit") {
        std::vector<std::string> columns;
        for (std::size_t c = 1; c < h.size(); ++c) {
          const std::string name = h[c].size() >= 2 ? h[c].substr(1, h[c].size() - 2) : h[c];
          if (std::find(names.begin(), names.end(), name) == names.end()) Fail(table.line, "not a plan of " + layout + ": " + h[c]);
          columns.push_back(name);
        }
        for (const auto& cells : table.rows) {
          const int s = SituationNamed(cells.cells[0], cells.line);
          if (s >= static_cast<int>(rows.size()) || !rows[static_cast<std::size_t>(s)].byVariant) {
            Fail(cells.line, cells.cells[0] + " is not a situation by variant");
          }
          for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!own[columns[c]].emplace(s, Features(cells.cells[c + 1], cells.line)).second) {
              Fail(cells.line, columns[c] + " is given " + cells.cells[0] + " twice");
            }
          }
        }
      }
      continue;  // other tables are not read
    }
    ++i;
    if (std::regex_match(text, match, kLinks)) {
      if (linksLine != 0) Fail(line.number, "a second list of links");
      linksLine = line.number;
      statedLinks = Number(match[1].str(), line.number, "a count");
      for (const std::string& item : Split(match[2].str(), ", ")) {
        std::smatch link;
        if (!std::regex_match(item, link, kLink)) Fail(line.number, "not a link: \"" + item + "\"");
        links.emplace_back(Number(link[1].str(), line.number, "a link"), Number(link[2].str(), line.number, "a link"));
      }
    } else if (std::regex_match(text, match, kTags)) {
      if (tagsLine != 0) Fail(line.number, "a second tag set");
      tagsLine = line.number;
      allTags = TagList(match[1].str(), line.number);
    } else if (tagsLine != 0 && std::regex_match(text, match, kExcept)) {
      const std::string plan = match[1].str();
      if (std::find(names.begin(), names.end(), plan) == names.end()) Fail(line.number, "not a plan of " + layout + ": " + plan);
      const std::vector<Tag> tags = TagList(match[3].str(), line.number);
      for (const std::string& item : Split(match[2].str(), ", ")) {
        if (!exceptTags[plan].emplace(SituationNamed(item, line.number), tags).second) {
          Fail(line.number, plan + " gives " + item + " two tag lists");
        }
      }
    }
  }
  if (rows.empty()) return plans;
  if (names.empty()) Fail(lines[0].number, "the section names no plan of " + layout);
  if (linksLine == 0) Fail(lines[0].number, "no links");
  if (statedLinks != static_cast<int>(links.size())) Fail(linksLine, "the links are not as many as stated");
  if (tagsLine == 0) Fail(lines[0].number, "no tag set");

  for (const std::string& name : names) {
    std::vector<Situation> situations;
    for (const SitRow& row : rows) {
      Situation situation = row.situation;
      const int s = situation.index;
      if (row.byVariant) {
        const auto it = own[name].find(s);
        if (it == own[name].end()) Fail(row.line, name + " has no features of S" + std::to_string(s));
        situation.features = {};
        for (const PlanFeature& f : it->second) situation.features.push_back(f);
      }
      const auto except = exceptTags[name].find(s);
      situation.tags = except != exceptTags[name].end() ? except->second : allTags;
      situations.push_back(std::move(situation));
    }
    for (const auto& [s, tags] : exceptTags[name]) {
      if (s >= static_cast<int>(situations.size())) Fail(tagsLine, name + " gives tags to no situation S" + std::to_string(s));
    }
    std::vector<int> vertices;
    for (int v = 0; v < static_cast<int>(situations.size()); ++v) vertices.push_back(v);
    for (const auto& [a, b] : links) {
      if (a >= static_cast<int>(situations.size()) || b >= static_cast<int>(situations.size())) {
        Fail(linksLine, "a link to a situation the plan does not have");
      }
    }
    plans.push_back(AssemblePlan(name, regions, situations, vertices, links));
  }
  return plans;
}

}  // namespace

bool HoldsPlanVariants(const std::string& path) {
  static const std::regex kDoor(R"re(\bdoor to R\d+ door \d+ at )re");
  return AnyLineMatches(path, kDoor);
}

bool ReadPlanVariants(const std::string& path, std::vector<GamePlan>& plans, std::string& error) {
  return ReadPlanSections(path, WithoutCodeMarks, ReadSection, plans, error);
}

}  // namespace tq::planconvert
