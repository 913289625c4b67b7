#include "plantokens.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "planreading.h"
#include "tq/common/data/resourceid.h"

namespace tq::planconvert {
namespace {

using PFT = PlanFeatureType;

// The plans of one section and how the text names a variant.
struct Variants {
  std::vector<std::string> names;

  // The variant a text names: the plan's quoted name or its last part "_3";
  // -1 for none.
  int named(const std::string& text) const {
    for (std::size_t v = 0; v < names.size(); ++v) {
      if (text.find(names[v]) != std::string::npos) return static_cast<int>(v);
    }
    static const std::regex kSuffix(R"re((?:^|[\s"])_(\d)\b)re");
    std::smatch match;
    if (!std::regex_search(text, match, kSuffix)) return -1;
    return suffix(match[1].str());
  }
  // Every variant a header names, in its order ("Tags _5 / _4 / _3").
  std::vector<int> allNamed(const std::string& text) const {
    std::vector<int> found;
    static const std::regex kSuffix(R"re((?:^|[\s"/])_(\d)\b)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kSuffix); it != std::sregex_iterator(); ++it) {
      found.push_back(suffix((*it)[1].str()));
    }
    return found;
  }
  int suffix(const std::string& digit) const {
    for (std::size_t v = 0; v < names.size(); ++v) {
      if (names[v].substr(names[v].size() - 2) == "_" + digit) return static_cast<int>(v);
    }
    return -1;
  }
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

PlanFeature TokenFeature(const std::string& text, int line) {
  const std::vector<std::string> words = Words(text);
  if (words.empty()) Fail(line, "an empty feature");
  PlanFeature feature(FeatureKindNamed("PFT_" + words[0], line));
  std::size_t i = 1;
  const auto next = [&](const char* what) -> const std::string& {
    if (i >= words.size()) Fail(line, std::string("no ") + what + " in \"" + text + "\"");
    return words[i++];
  };
  if (i < words.size() && words[i].front() == '#') {
    feature.index = Number(words[i].substr(1), line, "a group");
    ++i;
  }
  switch (feature.type) {
    case PFT::Door: {
      const std::vector<std::string> target = Split(next("target"), "/");
      if (target.size() != 2) Fail(line, "a door target is r/d: \"" + text + "\"");
      feature.door.toRegion = Number(target[0], line, "a region");
      feature.door.toRegionDoor = Number(target[1], line, "a door");
      feature.door.position = PositionNamed(next("position"), line);
      const bool sign = feature.door.position == RegionPosition::SignLeft ||
                        feature.door.position == RegionPosition::SignRight;
      feature.door.wo = GetResourceID(sign ? "wo/signpost" : "wo/door_internal");
      if (i < words.size() && words[i] == "locked") {
        ++i;
        feature.door.locked = true;
        feature.door.key = GetResourceID(Quoted(next("key"), line, "a lock"));
      }
      break;
    }
    case PFT::RegionFeature:
      feature.feature.type = Number(next("feature type"), line, "a feature type");
      if (i < words.size() && words[i] == "block2") {
        ++i;
        feature.feature.hiveBlock = static_cast<std::uint16_t>(Number(next("block"), line, "a block"));
      }
      break;
    case PFT::Home:
      if (feature.index < 0) Fail(line, "a home without its group");
      feature.homeStyle = 2;
      break;
    case PFT::Wo:
      feature.recipeList = RecipeListNamed(next("recipe list"), line);
      feature.wo = GetResourceID(Quoted(next("world object"), line, "a world object"));
      break;
    case PFT::Npc:
      feature.recipeList = RecipeListNamed(next("recipe list"), line);
      break;
    case PFT::Ore:
      feature.oreType = OreNamed(next("ore"), line);
      break;
    case PFT::Seam:
      feature.seamBlock = static_cast<std::uint16_t>(Number(next("block"), line, "a block"));
      break;
    case PFT::Obstruction:
      feature.obstructionBlock = static_cast<std::uint16_t>(Number(next("block"), line, "a block"));
      break;
    case PFT::Moonstone:
      if (i < words.size()) {
        const std::string& kind = words[i++];
        if (kind == "mesa") feature.moonstoneType = MoonstoneType::Mesa;
        else if (kind == "pyre") feature.moonstoneType = MoonstoneType::Pyre;
        else if (kind != "pale") Fail(line, "unknown moonstone " + kind);
      }
      break;
    case PFT::GiveToPlayer: {
      const std::string item = Quoted(next("item"), line, "a gift");
      const std::string count = next("count");
      if (count.size() < 2 || count[0] != 'x') Fail(line, "a gift's count is xN: \"" + text + "\"");
      feature.giveItems.push_back(RegionWOItem(GetResourceID(item), Number(count.substr(1), line, "a count")));
      break;
    }
    case PFT::Bones:
    case PFT::Trees:
    case PFT::MobGroup:
      break;
    default:
      Fail(line, "a feature this notation does not write: \"" + text + "\"");
  }
  const bool grouped = feature.type == PFT::Door || feature.type == PFT::RegionFeature ||
                       feature.type == PFT::Home || feature.type == PFT::Wo || feature.type == PFT::Npc;
  if (feature.index >= 0 && !grouped) Fail(line, "a group on a feature that takes none: \"" + text + "\"");
  if (i != words.size()) Fail(line, "more than a feature: \"" + text + "\"");
  return feature;
}

// A feature list; more tells whether it ends in a mark that the variants go
// on with features of their own.
std::vector<PlanFeature> TokenFeatures(const std::string& cell, int line, bool* more) {
  std::vector<PlanFeature> features;
  if (more) *more = false;
  if (Lower(cell) == "none" || cell.empty()) return features;
  const std::vector<std::string> parts = Split(cell, "; ");
  for (std::size_t p = 0; p < parts.size(); ++p) {
    std::string part = parts[p];
    std::string mark = Lower(part);
    mark.erase(std::remove(mark.begin(), mark.end(), '*'), mark.end());
    const bool last = p + 1 == parts.size();
    const bool marked = mark == "+" || mark.find("per plan") != std::string::npos ||
                        mark.find("by variant") != std::string::npos || mark.find("next table") != std::string::npos;
    if (!marked && part.size() > 2 && part.compare(part.size() - 2, 2, " +") == 0) {
      if (!last) Fail(line, "a \"+\" before the end of the list");
      part = Trim(part.substr(0, part.size() - 2));
      if (!more) Fail(line, "a \"+\" where the variants add nothing");
      *more = true;
    } else if (marked) {
      if (!last || !more) Fail(line, "\"" + part + "\" where the list must end");
      *more = true;
      continue;
    }
    features.push_back(TokenFeature(part, line));
  }
  return features;
}

std::vector<Tag> TokenTags(const std::string& cell, int line) {
  std::vector<Tag> tags;
  for (const std::string& text : Split(cell, ", ")) {
    const std::vector<std::string> words = Words(text);
    if (words.size() == 3 && words[0] == "Mining") {
      tags.push_back(MiningTag(words[1], Number(words[2], line, "a mining level"), line));
    } else if (words.size() == 2 && words[0] == "General") {
      tags.push_back(GeneralTag(Number(words[1], line, "a General value")));
    } else if (words.size() == 2 && words[0] == "Item") {
      tags.push_back(ItemTag(words[1]));
    } else {
      Fail(line, "not a tag: \"" + text + "\"");
    }
  }
  return tags;
}

int LeadingNumber(const std::string& cell, int line) {
  const std::vector<std::string> words = Words(cell);
  return Number(words.empty() ? cell : words[0], line, "a situation");
}

struct SituationRow {
  int line = 0;
  Situation situation{ST_STANDARD};
  std::vector<std::string> tagLists;  // per variant
  bool more = false;
};

using Extras = std::map<std::pair<int, int>, std::vector<PlanFeature>>;  // (situation, variant)

void AddExtra(Extras& extras, int situation, int variant, std::vector<PlanFeature> features, int line) {
  if (variant < 0) Fail(line, "no variant of this layout named");
  if (!extras.emplace(std::make_pair(situation, variant), std::move(features)).second) {
    Fail(line, "the features of situation " + std::to_string(situation) + " given twice for one variant");
  }
}

std::vector<GamePlan> ReadTokenSection(const std::vector<Line>& lines) {
  static const std::regex kLayout(R"re(Layout (b\d+_\d+) plans)re");
  std::smatch match;
  if (lines.empty() || !std::regex_search(lines[0].text, match, kLayout)) return {};
  const std::string layout = match[1].str();

  Variants variants;
  const std::regex planName("\"(" + layout + R"re(_[a-z]+_[a-z]+_\d)")re");
  for (const Line& line : lines) {
    for (auto it = std::sregex_iterator(line.text.begin(), line.text.end(), planName); it != std::sregex_iterator();
         ++it) {
      const std::string name = (*it)[1].str();
      if (std::find(variants.names.begin(), variants.names.end(), name) == variants.names.end()) {
        variants.names.push_back(name);
      }
    }
  }
  if (variants.names.empty()) Fail(lines[0].number, "the layout names no plan");
  const int count = static_cast<int>(variants.names.size());

  std::vector<RegionPlan> regions;
  std::map<std::string, std::vector<Tag>> tagLists;
  std::vector<SituationRow> rows;
  Extras extras;
  const Table* counts = nullptr;
  const std::vector<Table> tables = Tables(lines, RowFit::PadShort);
  for (const Table& table : tables) {
    const std::vector<std::string>& h = table.header;
    if (table.column("regions") >= 0 && table.column("situations") >= 0) {
      counts = &table;
    } else if (h.size() >= 2 && h[0] == "region" && h[1] == "regiontype") {
      for (const Row& row : table.rows) {
        if (Number(row.cells[0], row.line, "a region") != static_cast<int>(regions.size())) {
          Fail(row.line, "the regions are not numbered 0, 1, 2, ...");
        }
        RegionPlan region;
        region.type = RegionTypeNamed(Trim(WithoutRemarks(row.cells[1])), row.line);
        region.attributes = RegionAttributes();
        regions.push_back(region);
      }
    } else if (!h.empty() && h[0] == "list") {
      for (const Row& row : table.rows) {
        std::vector<Tag> tags = TokenTags(row.cells.back(), row.line);
        if (h.size() == 3 && h[1] == "count" &&
            Number(row.cells[1], row.line, "a count") != static_cast<int>(tags.size())) {
          Fail(row.line, "the list " + row.cells[0] + " does not hold " + row.cells[1] + " tags");
        }
        if (!tagLists.emplace(row.cells[0], std::move(tags)).second) Fail(row.line, "the list " + row.cells[0] + " twice");
      }
    } else if (h.size() >= 6 && h[1] == "region" && h[2] == "situationtype") {
      // Which variant each tags column (or each part of the one column) is.
      std::vector<int> order;
      for (std::size_t c = 4; c + 1 < h.size(); ++c) {
        for (const int v : variants.allNamed(h[c])) order.push_back(v);
      }
      std::vector<int> sorted = order;
      std::sort(sorted.begin(), sorted.end());
      if (static_cast<int>(sorted.size()) != count || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end() ||
          sorted.front() < 0) {
        Fail(table.line, "the tags columns do not name each plan once");
      }
      for (const Row& row : table.rows) {
        const int index = Number(row.cells[0], row.line, "a situation");
        if (index != static_cast<int>(rows.size())) Fail(row.line, "situations are not numbered 0, 1, 2, ...");
        SituationRow planRow;
        planRow.line = row.line;
        Situation& situation = planRow.situation;
        situation = Situation(SituationTypeNamed(row.cells[2], row.line));
        situation.index = index;
        situation.regionIndex = Number(row.cells[1], row.line, "a region");
        if (!row.cells[3].empty()) situation.parentIndex = Number(row.cells[3], row.line, "a parent");
        if ((situation.parentIndex >= 0) != (situation.type == ST_CHILD)) {
          Fail(row.line, "a parent on other than a child, or a child without one");
        }
        std::vector<std::string> lists;
        for (std::size_t c = 4; c + 1 < h.size(); ++c) {
          for (const std::string& list : Split(row.cells[c], "/")) lists.push_back(list);
        }
        if (lists.size() != order.size()) Fail(row.line, "not one tag list per plan");
        planRow.tagLists.resize(count);
        for (std::size_t k = 0; k < order.size(); ++k) planRow.tagLists[order[k]] = lists[k];
        for (const PlanFeature& feature : TokenFeatures(row.cells.back(), row.line, &planRow.more)) {
          situation.features.push_back(feature);
        }
        rows.push_back(std::move(planRow));
      }
    } else if (h.size() == 3 && h[1] == "variant") {
      for (const Row& row : table.rows) {
        AddExtra(extras, LeadingNumber(row.cells[0], row.line), variants.named(row.cells[1]),
                 TokenFeatures(row.cells[2], row.line, nullptr), row.line);
      }
    } else if (h.size() == static_cast<std::size_t>(count) + 1 && h[0] == "situation") {
      std::vector<int> order;
      for (std::size_t c = 1; c < h.size(); ++c) order.push_back(variants.named(h[c]));
      if (std::find(order.begin(), order.end(), -1) != order.end()) continue;  // not a table of the variants
      for (const Row& row : table.rows) {
        for (std::size_t c = 1; c < h.size(); ++c) {
          AddExtra(extras, LeadingNumber(row.cells[0], row.line), order[c - 1],
                   TokenFeatures(row.cells[c], row.line, nullptr), row.line);
        }
      }
    }
  }

  // Bullets "- "<plan>" (13): ..." under a line that names the situation.
  static const std::regex kBullet(R"re(^- "([^"]+)"(?: \((\d+)\))?: (.*)$)re");
  static const std::regex kSituation(R"re(situation (\d+))re");
  int bulletSituation = -1;
  for (const Line& line : lines) {
    const std::string text = Trim(line.text);
    if (std::regex_match(text, match, kBullet) && variants.named("\"" + match[1].str() + "\"") >= 0) {
      if (bulletSituation < 0) Fail(line.number, "features of a plan, but no situation named above them");
      std::string list = match[3].str();
      if (!list.empty() && list.back() == '.') list.pop_back();  // the sentence's full stop
      std::vector<PlanFeature> features = TokenFeatures(list, line.number, nullptr);
      if (match[2].matched && Number(match[2].str(), line.number, "a count") != static_cast<int>(features.size())) {
        Fail(line.number, "the list does not hold " + match[2].str() + " features");
      }
      AddExtra(extras, bulletSituation, variants.named("\"" + match[1].str() + "\""), std::move(features), line.number);
    } else if (!text.empty() && text[0] != '-' && text[0] != '|') {
      bulletSituation = std::regex_search(text, match, kSituation) ? std::stoi(match[1].str()) : -1;
    }
  }

  // The links: the one line of pairs.
  static const std::regex kPairs(R"re(^(\(\d+,\s*\d+\)\s*)+$)re");
  static const std::regex kPair(R"re(\((\d+),\s*(\d+)\))re");
  std::vector<std::pair<int, int>> links;
  int linksLine = 0;
  for (const Line& line : lines) {
    const std::string text = Trim(line.text);
    if (!std::regex_match(text, kPairs)) continue;
    if (linksLine) Fail(line.number, "a second line of links");
    linksLine = line.number;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPair); it != std::sregex_iterator(); ++it) {
      links.emplace_back(std::stoi((*it)[1].str()), std::stoi((*it)[2].str()));
    }
  }
  if (!linksLine) Fail(lines[0].number, "the layout lists no links");
  if (regions.empty() || rows.empty()) Fail(lines[0].number, "the layout has no regions or no situations");

  for (const SituationRow& row : rows) {
    if (row.situation.regionIndex < 0 || row.situation.regionIndex >= static_cast<int>(regions.size())) {
      Fail(row.line, "no region " + std::to_string(row.situation.regionIndex));
    }
    for (int v = 0; v < count; ++v) {
      const bool given = extras.count({row.situation.index, v}) > 0;
      if (row.more && !given) Fail(row.line, "no features of " + variants.names[v] + " for this situation");
      if (!row.more && given) Fail(row.line, "features of the variants for a situation that takes none");
      if (!tagLists.count(row.tagLists[v])) Fail(row.line, "no tag list " + row.tagLists[v]);
    }
  }
  for (const auto& [key, features] : extras) {
    if (key.first < 0 || key.first >= static_cast<int>(rows.size())) {
      Fail(lines[0].number, "features of the variants for no situation " + std::to_string(key.first));
    }
  }

  std::vector<int> vertices;
  for (std::size_t s = 0; s < rows.size(); ++s) vertices.push_back(static_cast<int>(s));
  std::vector<GamePlan> plans;
  for (int v = 0; v < count; ++v) {
    std::vector<Situation> situations;
    int features = 0;
    int tags = 0;
    int doors = 0;
    for (const SituationRow& row : rows) {
      Situation situation = row.situation;
      if (row.more) {
        for (const PlanFeature& feature : extras.at({situation.index, v})) situation.features.push_back(feature);
      }
      situation.tags = tagLists.at(row.tagLists[v]);
      features += static_cast<int>(situation.features.size());
      tags += static_cast<int>(situation.tags.size());
      doors += static_cast<int>(std::count_if(situation.features.begin(), situation.features.end(),
                                              [](const PlanFeature& f) { return f.type == PFT::Door; }));
      situations.push_back(std::move(situation));
    }
    if (counts) {
      bool stated = false;
      for (const Row& row : counts->rows) {
        if (variants.named(row.cells[0]) != v) continue;
        stated = true;
        const auto check = [&](const std::string& column, int actual) {
          for (std::size_t c = 1; c < counts->header.size(); ++c) {
            if (counts->header[c].find(column) == std::string::npos) continue;
            if (Number(row.cells[c], row.line, column) != actual) {
              Fail(row.line, variants.names[v] + " has " + std::to_string(actual) + " " + column + ", not " +
                                 row.cells[c]);
            }
          }
        };
        check("regions", static_cast<int>(regions.size()));
        check("situations", static_cast<int>(situations.size()));
        check("features", features);
        check("tags", tags);
        check("doors", doors);
        check("edge", static_cast<int>(links.size()));
      }
      if (!stated) Fail(counts->line, "no counts of " + variants.names[v]);
    }
    plans.push_back(AssemblePlan(variants.names[v], regions, situations, vertices, links));
  }
  return plans;
}

}  // namespace

bool HoldsPlanTokens(const std::string& path) {
  return AnyLineMatches(path, std::regex(R"re(\| DOOR (#\d+ )?\d+/\d+ `?RP_)re"));
}

bool ReadPlanTokens(const std::string& path, std::vector<GamePlan>& plans, std::string& error) {
  return ReadPlanSections(path, WithoutCodeMarks, ReadTokenSection, plans, error);
}

}  // namespace tq::planconvert
