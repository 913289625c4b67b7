#include "planmerged.h"

#include <algorithm>
#include <map>
#include <regex>
#include <utility>

#include "planreading.h"
#include "tq/common/data/resourceid.h"

namespace tq::planconvert {

namespace {

using PFT = PlanFeatureType;

bool NearFeature(const PlanFeature& door) { return door.door.position == RegionPosition::NearFeatureDoor; }

std::string Where(const std::string& plan, int situation, int door) {
  return plan + ": situation " + std::to_string(situation) + ", door " + std::to_string(door);
}

// "266 ("WYRMROOT")", "266 "WYRMROOT"" or "35": the number, which must be the
// named block's when a name is given.
std::uint16_t Block(const std::string& text, int line) {
  static const std::regex kBlock(R"re(^(\d+)(?: \(?"(\w+)"\)?)?$)re");
  std::smatch match;
  if (!std::regex_match(text, match, kBlock)) Fail(line, "not a block: \"" + text + "\"");
  if (!match[2].matched) return static_cast<std::uint16_t>(Number(match[1].str(), line, "a block"));
  const std::uint16_t block = BlockNamed(match[2].str(), line);
  if (Number(match[1].str(), line, "a block") != block) Fail(line, "block " + text + " is not its name's");
  return block;
}

PlanFeature OtherFeature(const std::string& text, int line) {
  static const std::regex kOre(R"re(^ore (OT_[A-Z_]+)$)re");
  static const std::regex kBlock(R"re(^(seam|obstruction) (.+)$)re");
  static const std::regex kMoonstone(R"re(^moonstone (pale|mesa)$)re");
  static const std::regex kHome(R"re(^home (\d+)$)re");
  static const std::regex kStation(R"re(^station (\d+) (RL_[A-Z_]+) "([^"]+)"$)re");
  static const std::regex kNpc(R"re(^NPC (\d+) (RL_[A-Z_]+)$)re");
  static const std::regex kGive(R"re(^give "([^"]+)"(?: with count| count|,)? (\d+)$)re");
  std::smatch match;
  PlanFeature feature;
  if (std::regex_match(text, match, kOre)) {
    feature = PlanFeature(PFT::Ore);
    feature.oreType = OreNamed(match[1].str(), line);
  } else if (std::regex_match(text, match, kBlock)) {
    const std::uint16_t block = Block(match[2].str(), line);
    if (match[1].str() == "seam") {
      feature = PlanFeature(PFT::Seam);
      feature.seamBlock = block;
    } else {
      feature = PlanFeature(PFT::Obstruction);
      feature.obstructionBlock = block;
    }
  } else if (std::regex_match(text, match, kMoonstone)) {
    feature = PlanFeature(PFT::Moonstone);
    feature.moonstoneType = match[1].str() == "mesa" ? MoonstoneType::Mesa : MoonstoneType::Pale;
  } else if (std::regex_match(text, match, kHome)) {
    feature = PlanFeature(PFT::Home);
    feature.index = Number(match[1].str(), line, "a group");
    feature.homeStyle = 2;
  } else if (std::regex_match(text, match, kStation)) {
    feature = PlanFeature(PFT::Wo);
    feature.index = Number(match[1].str(), line, "a group");
    feature.recipeList = RecipeListNamed(match[2].str(), line);
    feature.wo = GetResourceID(match[3].str());
  } else if (std::regex_match(text, match, kNpc)) {
    feature = PlanFeature(PFT::Npc);
    feature.index = Number(match[1].str(), line, "a group");
    feature.recipeList = RecipeListNamed(match[2].str(), line);
  } else if (std::regex_match(text, match, kGive)) {
    feature = PlanFeature(PFT::GiveToPlayer);
    feature.giveItems.push_back(RegionWOItem(GetResourceID(match[1].str()), Number(match[2].str(), line, "a count")));
  } else if (text == "trees") {
    feature = PlanFeature(PFT::Trees);
  } else if (text == "mob group") {
    feature = PlanFeature(PFT::MobGroup);
  } else {
    Fail(line, "not a feature: \"" + text + "\"");
  }
  return feature;
}

std::vector<PlanFeature> OtherFeatures(const std::string& cell, int line) {
  std::vector<PlanFeature> features;
  if (cell == "(none)" || cell == "none") return features;
  if (cell.empty()) Fail(line, "no features; write (none)");
  for (const std::string& entry : Split(cell, ", ")) features.push_back(OtherFeature(entry, line));
  return features;
}

// "Mining DIG 2, General 97, Item "key_gold"", in the order written.
std::vector<Tag> TagList(const std::string& text, int line) {
  static const std::regex kItem(R"re(^Item "([a-z][a-z0-9_]*)"$)re");
  return TagsWritten(Split(text, ", "), kItem, line);
}

// "0 to 2, 5, 9 and 31 to 39".
std::vector<int> SituationList(const std::string& text, int line) {
  static const std::regex kRange(R"re(^(\d+) to (\d+)$)re");
  std::vector<int> list;
  for (const std::string& part : Split(text, ", ")) {
    for (const std::string& item : Split(part, " and ")) {
      std::smatch match;
      if (std::regex_match(item, match, kRange)) {
        const int from = Number(match[1].str(), line, "a situation");
        const int to = Number(match[2].str(), line, "a situation");
        if (to < from) Fail(line, "an empty range " + item);
        for (int s = from; s <= to; ++s) list.push_back(s);
      } else {
        list.push_back(Number(item, line, "a situation"));
      }
    }
  }
  return list;
}

// A named list; "A1" is A followed by Mining ORE 2, "A2" Mining ORE 2
// followed by A.
std::vector<Tag> TagListNamed(const std::map<std::string, std::vector<Tag>>& lists, const std::string& name, int line) {
  const auto it = lists.find(name);
  if (it != lists.end()) return it->second;
  if (name.size() == 2 && (name[1] == '1' || name[1] == '2')) {
    const auto base = lists.find(name.substr(0, 1));
    if (base != lists.end()) {
      std::vector<Tag> tags = base->second;
      const Tag ore = MiningTag("ORE", 2, line);
      if (name[1] == '1') {
        tags.push_back(ore);
      } else {
        tags.insert(tags.begin(), ore);
      }
      return tags;
    }
  }
  Fail(line, "no tag list " + name);
}

SituationType TypeNamed(const std::string& text, int line) {
  return text == "situation type 5" ? ST_FOREST_CAVE : SituationTypeNamed(text, line);
}

std::string Unquoted(const std::string& text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"' ? text.substr(1, text.size() - 2) : text;
}

std::vector<GamePlan> ReadSection(const std::vector<Line>& lines) {
  std::vector<GamePlan> plans;
  static const std::regex kHeading(R"re(^# .*\bPlan layout (b\d+_\d+)\b)re");
  std::smatch match;
  if (lines.empty() || !std::regex_search(lines[0].text, match, kHeading)) return plans;
  const std::string layout = match[1].str();
  const std::regex kName("\"(" + layout + R"re(_gold_silver_(\d+))")re");
  std::vector<std::string> names;
  for (const Line& line : lines) {
    for (std::sregex_iterator it(line.text.begin(), line.text.end(), kName), end; it != end; ++it) {
      if (std::find(names.begin(), names.end(), (*it)[1].str()) == names.end()) names.push_back((*it)[1].str());
    }
  }
  // "Variant 4" -> the plan's name.
  const auto variantNamed = [&](const std::string& header, int line) {
    static const std::regex kVariant(R"re(^variant (\d+)$)re");
    std::smatch m;
    if (!std::regex_match(header, m, kVariant)) Fail(line, "not a variant column: " + header);
    const std::string name = layout + "_gold_silver_" + m[1].str();
    if (std::find(names.begin(), names.end(), name) == names.end()) Fail(line, "not a plan of " + layout + ": " + name);
    return name;
  };

  std::vector<RegionPlan> regions;
  std::vector<Situation> situations;
  std::vector<DoorRow> doors;
  std::vector<RegionFeatureRow> regionFeatures;
  std::map<std::string, std::map<int, std::vector<PlanFeature>>> others;  // plan -> situation -> features
  std::map<std::string, int> townAt;  // plan -> the situation whose features come from the group table
  std::map<std::string, std::map<int, std::vector<PlanFeature>>> townGroups;  // plan -> group -> features
  std::map<std::string, std::vector<Tag>> tagLists;
  std::map<std::string, std::map<int, std::string>> listOf;  // plan -> situation -> tag list
  int tagsLine = 0;
  int vertexCount = -1;
  std::vector<std::pair<int, int>> pairs;
  int pairsLine = 0;

  static const std::regex kTagList(R"re(^- tag list ([A-Z]): (.+?)\.?$)re");
  static const std::regex kVertices(R"re(^(?:Graph\b.*?|Vertices, in order: )\b0 to (\d+)\b)re");
  static const std::regex kPair(R"re(\((\d+), (\d+)\))re");
  for (std::size_t i = 0; i < lines.size();) {
    const Line& line = lines[i];
    const std::string text = Trim(line.text);
    if (IsTableLine(line)) {
      const Table table = ReadTable(lines, i, RowFit::PadShort);
      const std::vector<std::string>& h = table.header;
      if (table.is({"region", "region type"})) {
        for (const Row& row : table.rows) {
          if (Number(row.cells[0], row.line, "a region") != static_cast<int>(regions.size())) {
            Fail(row.line, "the regions are not 0, 1, ... in order");
          }
          RegionPlan region;
          region.type = RegionTypeNamed(row.cells[1], row.line);
          regions.push_back(region);
        }
      } else if (table.is({"situation", "type", "region", "parent"})) {
        for (const Row& row : table.rows) {
          Situation s(TypeNamed(row.cells[1], row.line));
          s.index = Number(row.cells[0], row.line, "a situation");
          if (s.index != static_cast<int>(situations.size())) Fail(row.line, "the situations are not 0, 1, ... in order");
          s.regionIndex = Number(row.cells[2], row.line, "a region");
          if (s.regionIndex >= static_cast<int>(regions.size())) Fail(row.line, "no region " + row.cells[2]);
          if (!row.cells[3].empty()) s.parentIndex = Number(row.cells[3], row.line, "a parent");
          if ((s.parentIndex >= 0) != (s.type == ST_CHILD)) Fail(row.line, "a parent on other than a child, or a child without");
          situations.push_back(std::move(s));
        }
      } else if (h.size() >= 7 && h[0] == "situation" && h[1] == "door") {
        const int lock = table.column("lock");
        for (const Row& row : table.rows) {
          DoorRow door;
          door.line = row.line;
          door.situation = Number(row.cells[0], row.line, "a situation");
          door.number = Number(row.cells[1], row.line, "a door");
          PlanFeature& f = door.door;
          f = PlanFeature(PFT::Door);
          f.door.toRegion = Number(row.cells[2], row.line, "a region");
          f.door.toRegionDoor = Number(row.cells[3], row.line, "a door");
          f.door.wo = GetResourceID(Quoted(row.cells[4], row.line, "the object"));
          f.door.position = PositionNamed(row.cells[5], row.line);
          if (!row.cells[6].empty()) f.index = Number(row.cells[6], row.line, "a feature");
          if (NearFeature(f) != (f.index >= 0)) Fail(row.line, "a feature on a door not at a region feature, or none on one");
          if (lock >= 0 && !row.cells[static_cast<std::size_t>(lock)].empty()) {
            f.door.locked = true;
            f.door.key = GetResourceID(Unquoted(row.cells[static_cast<std::size_t>(lock)]));
          }
          doors.push_back(std::move(door));
        }
      } else if (h.size() >= 3 && h[0] == "situation" && h[1] == "feature index" && h[2] == "kind") {
        const int block2 = table.column("block2");
        for (const Row& row : table.rows) {
          RegionFeatureRow feature;
          feature.line = row.line;
          feature.situation = Number(row.cells[0], row.line, "a situation");
          PlanFeature& f = feature.feature;
          f = PlanFeature(PFT::RegionFeature);
          f.index = Number(row.cells[1], row.line, "a feature index");
          f.feature.type = Number(Split(row.cells[2], " ")[0], row.line, "a kind");
          if (block2 >= 0 && !row.cells[static_cast<std::size_t>(block2)].empty()) {
            f.feature.hiveBlock = Block(row.cells[static_cast<std::size_t>(block2)], row.line);
          }
          regionFeatures.push_back(std::move(feature));
        }
      } else if (h.size() >= 2 && (h[0] == "situation" || h[0] == "situations") && h[1].rfind("variant ", 0) == 0) {
        const bool tags = h[0] == "situations";
        std::vector<std::string> columns;
        for (std::size_t c = 1; c < h.size(); ++c) columns.push_back(variantNamed(h[c], table.line));
        if (tags) tagsLine = table.line;
        for (const Row& row : table.rows) {
          for (std::size_t c = 0; c < columns.size(); ++c) {
            // A row written once holds for every variant.
            const std::string& cell = row.cells[c + 1].empty() ? row.cells[1] : row.cells[c + 1];
            if (tags) {
              for (int s : SituationList(row.cells[0], row.line)) {
                if (!listOf[columns[c]].emplace(s, cell).second) Fail(row.line, columns[c] + " gives situation " + std::to_string(s) + " two tag lists");
              }
            } else if (cell == "town: table below") {
              townAt[columns[c]] = Number(row.cells[0], row.line, "a situation");
            } else {
              const int s = Number(row.cells[0], row.line, "a situation");
              if (!others[columns[c]].emplace(s, OtherFeatures(cell, row.line)).second) {
                Fail(row.line, columns[c] + " is given situation " + row.cells[0] + " twice");
              }
            }
          }
        }
      } else if (table.is({"situation", "features"})) {
        // Features the same in every variant.
        for (const Row& row : table.rows) {
          const int s = Number(row.cells[0], row.line, "a situation");
          for (const std::string& name : names) {
            if (!others[name].emplace(s, OtherFeatures(row.cells[1], row.line)).second) {
              Fail(row.line, name + " is given situation " + row.cells[0] + " twice");
            }
          }
        }
      } else if (table.is({"variant", "base list a, in order"})) {
        // B is A followed by Mining ORE 2, C Mining ORE 2 followed by A.
        for (const Row& row : table.rows) {
          const std::string name = variantNamed("variant " + row.cells[0], row.line);
          std::vector<Tag> a = TagList(row.cells[1], row.line);
          const Tag ore = MiningTag("ORE", 2, row.line);
          std::vector<Tag> b = a;
          b.push_back(ore);
          std::vector<Tag> c = a;
          c.insert(c.begin(), ore);
          tagLists[name + "/A"] = a;
          tagLists[name + "/B"] = b;
          tagLists[name + "/C"] = c;
        }
      } else if (table.is({"situations", "tag list"})) {
        // "A", or "A in variants 5 and 3, B in variant 4".
        static const std::regex kIn(R"re(^([A-Z]) in variants? ([\d, and]+)$)re");
        tagsLine = table.line;
        for (const Row& row : table.rows) {
          std::map<std::string, std::string> of;
          if (std::regex_match(row.cells[1], std::regex("^[A-Z]$"))) {
            for (const std::string& name : names) of[name] = name + "/" + row.cells[1];
          } else {
            for (const std::string& part : Split(row.cells[1], ", ")) {
              std::smatch m;
              if (!std::regex_match(part, m, kIn)) Fail(row.line, "not a tag list: \"" + part + "\"");
              for (int v : SituationList(m[2].str(), row.line)) {
                const std::string name = variantNamed("variant " + std::to_string(v), row.line);
                of[name] = name + "/" + m[1].str();
              }
            }
          }
          for (int s : SituationList(row.cells[0], row.line)) {
            for (const auto& [name, list] : of) {
              if (!listOf[name].emplace(s, list).second) Fail(row.line, name + " gives situation " + std::to_string(s) + " two tag lists");
            }
          }
        }
      } else if (table.is({"tag list", "tags in order"})) {
        for (const Row& row : table.rows) {
          if (!tagLists.emplace(row.cells[0], TagList(row.cells[1], row.line)).second) Fail(row.line, "tag list " + row.cells[0] + " twice");
        }
      } else if (h.size() >= 2 && h[0] == "group" && h[1].rfind("variant ", 0) == 0) {
        std::vector<std::string> columns;
        for (std::size_t c = 1; c < h.size(); ++c) columns.push_back(variantNamed(h[c], table.line));
        for (const Row& row : table.rows) {
          const std::string group = std::to_string(Number(row.cells[0], row.line, "a group"));
          for (std::size_t c = 0; c < columns.size(); ++c) {
            std::vector<PlanFeature> features;
            if (row.cells[c + 1] != "(none)") {
              // "home; station RL_X "wo/..."; NPC RL_Y": each carries the row's group.
              for (std::string entry : Split(row.cells[c + 1], "; ")) {
                const std::size_t space = entry.find(' ');
                entry = space == std::string::npos ? entry + " " + group
                                                   : entry.substr(0, space) + " " + group + entry.substr(space);
                features.push_back(OtherFeature(entry, row.line));
              }
            }
            if (!townGroups[columns[c]].emplace(std::stoi(group), std::move(features)).second) {
              Fail(row.line, columns[c] + " is given group " + group + " twice");
            }
          }
        }
      }
      continue;  // other tables are not read
    }
    ++i;
    if (std::regex_match(text, match, kTagList)) {
      if (!tagLists.emplace(match[1].str(), TagList(match[2].str(), line.number)).second) Fail(line.number, "tag list " + match[1].str() + " twice");
    } else if (std::regex_search(text, match, kVertices)) {
      vertexCount = Number(match[1].str(), line.number, "a vertex") + 1;
    } else if (vertexCount >= 0 && pairsLine == 0 && !text.empty() && (text[0] == '(' || text.rfind("Edge pairs", 0) == 0)) {
      pairsLine = line.number;
      for (std::sregex_iterator it(text.begin(), text.end(), kPair), end; it != end; ++it) {
        pairs.emplace_back(Number((*it)[1].str(), line.number, "a pair"), Number((*it)[2].str(), line.number, "a pair"));
      }
    }
  }
  if (situations.empty()) return plans;
  if (names.empty()) Fail(lines[0].number, "the section names no plan of " + layout);
  if (pairsLine == 0) Fail(lines[0].number, "no graph");
  if (vertexCount != static_cast<int>(situations.size())) Fail(pairsLine, "the vertex list is not the situations");
  if (tagsLine == 0) Fail(lines[0].number, "no tag lists of the situations");
  for (const auto& [a, b] : pairs) {
    if (a >= vertexCount || b >= vertexCount) Fail(pairsLine, "a pair with a situation the plan does not have");
  }
  // The town's features, group by group in increasing group number.
  for (const auto& [name, s] : townAt) {
    if (townGroups[name].empty()) Fail(lines[0].number, name + " has no group table for its town");
    std::vector<PlanFeature>& features = others[name][s];
    for (const auto& [group, list] : townGroups[name]) features.insert(features.end(), list.begin(), list.end());
  }
  for (const auto& [name, bySituation] : others) {
    for (const auto& [s, features] : bySituation) {
      if (s >= static_cast<int>(situations.size())) Fail(lines[0].number, name + " gives features to no situation " + std::to_string(s));
    }
  }

  for (const std::string& name : names) {
    const std::vector<std::vector<PlanFeature>> merged = MergeDoors(name, situations, doors, regionFeatures);
    std::vector<Situation> built = situations;
    for (Situation& situation : built) {
      const int s = situation.index;
      situation.features = {};
      for (const PlanFeature& f : merged[static_cast<std::size_t>(s)]) situation.features.push_back(f);
      const auto own = others[name].find(s);
      if (own != others[name].end()) {
        for (const PlanFeature& f : own->second) situation.features.push_back(f);
      }
      const auto list = listOf[name].find(s);
      if (list == listOf[name].end()) Fail(tagsLine, name + " gives situation " + std::to_string(s) + " no tag list");
      situation.tags = TagListNamed(tagLists, list->second, tagsLine);
    }
    if (listOf[name].size() != built.size()) Fail(tagsLine, name + " gives tag lists to situations the plan does not have");
    std::vector<int> vertices;
    for (int v = 0; v < vertexCount; ++v) vertices.push_back(v);
    plans.push_back(AssemblePlan(name, regions, built, vertices, pairs));
  }
  return plans;
}

}  // namespace

std::vector<std::vector<PlanFeature>> MergeDoors(const std::string& plan, const std::vector<Situation>& situations,
                                                 const std::vector<DoorRow>& doors,
                                                 const std::vector<RegionFeatureRow>& features) {
  const auto count = static_cast<int>(situations.size());
  const auto check = [&](int s, int line) {
    if (s < 0 || s >= count) Fail(line, "no situation " + std::to_string(s));
  };
  // Where each region feature stands: (region, group) -> situation.
  std::map<std::pair<int, int>, int> featureAt;
  for (const RegionFeatureRow& f : features) {
    check(f.situation, f.line);
    const int region = situations[static_cast<std::size_t>(f.situation)].regionIndex;
    if (!featureAt.emplace(std::make_pair(region, f.feature.index), f.situation).second) {
      Fail(f.line, "a second region feature of group " + std::to_string(f.feature.index));
    }
  }
  std::vector<std::vector<PlanFeature>> merged(static_cast<std::size_t>(count));
  std::vector<std::vector<int>> written(static_cast<std::size_t>(count));  // the written numbers, alongside
  std::vector<std::vector<int>> lineOf(static_cast<std::size_t>(count));
  const auto put = [&](const DoorRow& door) {
    merged[static_cast<std::size_t>(door.situation)].push_back(door.door);
    written[static_cast<std::size_t>(door.situation)].push_back(door.number);
    lineOf[static_cast<std::size_t>(door.situation)].push_back(door.line);
  };
  // The situation of a door's region feature; -1 for a door at no region feature.
  const auto featureSituation = [&](const DoorRow& door) {
    if (!NearFeature(door.door)) return -1;
    const int region = situations[static_cast<std::size_t>(door.situation)].regionIndex;
    const auto it = featureAt.find({region, door.door.index});
    if (it == featureAt.end()) Fail(door.line, "no region feature of group " + std::to_string(door.door.index));
    if (it->second > door.situation) Fail(door.line, "the door stands before its region feature");
    return it->second;
  };
  for (const DoorRow& d : doors) check(d.situation, d.line);
  for (int s = 0; s < count; ++s) {
    for (const DoorRow& d : doors) {
      if (d.situation == s && NearFeature(d.door) && featureSituation(d) < s) put(d);
    }
    for (const RegionFeatureRow& f : features) {
      if (f.situation != s) continue;
      merged[static_cast<std::size_t>(s)].push_back(f.feature);
      written[static_cast<std::size_t>(s)].push_back(-1);
      lineOf[static_cast<std::size_t>(s)].push_back(f.line);
      for (const DoorRow& d : doors) {
        if (d.situation == s && NearFeature(d.door) && d.door.index == f.feature.index) put(d);
      }
    }
    for (const DoorRow& d : doors) {
      if (d.situation == s && !NearFeature(d.door)) put(d);
    }
  }
  // The planner's numbering: over the region's situations in list order.
  std::map<int, int> next;  // region -> next door number
  for (int s = 0; s < count; ++s) {
    int& number = next[situations[static_cast<std::size_t>(s)].regionIndex];
    for (std::size_t k = 0; k < merged[static_cast<std::size_t>(s)].size(); ++k) {
      if (merged[static_cast<std::size_t>(s)][k].type != PFT::Door) continue;
      const int stated = written[static_cast<std::size_t>(s)][k];
      if (stated != number) {
        Fail(lineOf[static_cast<std::size_t>(s)][k],
             Where(plan, s, stated) + ": the merged order numbers this door " + std::to_string(number));
      }
      ++number;
    }
  }
  return merged;
}

bool HoldsPlanMerged(const std::string& path) {
  static const std::regex kMark(R"re(^\| Situation \| Feature index \|)re");
  return AnyLineMatches(path, kMark);
}

bool ReadPlanMerged(const std::string& path, std::vector<GamePlan>& plans, std::string& error) {
  return ReadPlanSections(path, WithoutCodeMarks, ReadSection, plans, error);
}

}  // namespace tq::planconvert
