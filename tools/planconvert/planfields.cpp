#include "planfields.h"

#include <algorithm>
#include <list>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <utility>

#include "planreading.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"

namespace tq::planconvert {

namespace {

using PFT = PlanFeatureType;

const char* const kPlanName = R"(b\d+_\d+_[a-z]+_[a-z]+_\d+)";

// The pieces of text between the separators that stand outside quotes and
// parentheses, trimmed; empty pieces are dropped.
std::vector<std::string> Pieces(const std::string& text, char separator) {
  std::vector<std::string> pieces = SplitOutside(text, std::string(1, separator));
  pieces.erase(std::remove(pieces.begin(), pieces.end(), std::string()), pieces.end());
  return pieces;
}

// ---------------------------------------------------------------------------
// Tables: a header row, a rule row, the rows.

bool IsSituationHeader(const std::vector<std::string>& header) {
  return header.size() >= 6 && header[0] == "index" && header[1] == "situation type" && header[2] == "region" &&
         header[3] == "owner" && header[4] == "features";
}

// ---------------------------------------------------------------------------
// Features: "PFT_X field=value field=value ...".

void SetField(PlanFeature& feature, const std::string& name, const std::string& value, int line) {
  const PFT type = feature.type;
  const auto only = [&](std::initializer_list<PFT> kinds) {
    if (std::find(kinds.begin(), kinds.end(), type) == kinds.end()) {
      Fail(line, std::string(PlanFeatureTypeName(type)) + " has no field " + name);
    }
  };
  const auto number = [&] { return Number(value, line, name); };
  const auto block = [&] {
    const int id = number();
    if (id < 0 || id > 0xFFFF) Fail(line, name + " " + value + " is no block");
    return static_cast<std::uint16_t>(id);
  };
  static const std::regex kDoorTo(R"re(^(\d+)/(\d+)$)re");
  static const std::regex kGift(R"re(^\(kind (\d+), count (\d+), item "([^"]+)"\)$)re");
  std::smatch match;
  if (name == "index") {
    only({PFT::Door, PFT::RegionFeature, PFT::Wo, PFT::Npc, PFT::Home});
    feature.index = number();
  } else if (name == "door.position") {
    only({PFT::Door});
    feature.door.position = PositionNamed(value, line);
  } else if (name == "door.to") {
    only({PFT::Door});
    if (!std::regex_match(value, match, kDoorTo)) Fail(line, "door.to takes region/door, not " + value);
    feature.door.toRegion = Number(match[1].str(), line, "a region");
    feature.door.toRegionDoor = Number(match[2].str(), line, "a door");
  } else if (name == "door.wo") {
    only({PFT::Door});
    feature.door.wo = GetResourceID(Quoted(value, line, name));
  } else if (name == "door.locked") {
    only({PFT::Door});
    if (value != "true" && value != "false") Fail(line, "door.locked is true or false, not " + value);
    feature.door.locked = value == "true";
  } else if (name == "door.key") {
    only({PFT::Door});
    feature.door.key = GetResourceID(Quoted(value, line, name));
  } else if (name == "feature.type") {
    only({PFT::RegionFeature});
    feature.feature.type = number();
  } else if (name == "feature.secondaryBlock") {
    only({PFT::RegionFeature});
    feature.feature.hiveBlock = block();
  } else if (name == "oreType") {
    only({PFT::Ore});
    feature.oreType = OreNamed(value, line);
  } else if (name == "seamBlock") {
    only({PFT::Seam});
    feature.seamBlock = block();
  } else if (name == "obstructionBlock") {
    only({PFT::Obstruction});
    feature.obstructionBlock = block();
  } else if (name == "recipeList") {
    only({PFT::Wo, PFT::Npc});
    feature.recipeList = RecipeListNamed(value, line);
  } else if (name == "worldObject") {
    only({PFT::Wo});
    feature.wo = GetResourceID(Quoted(value, line, name));
  } else if (name == "homeKind") {
    only({PFT::Home});
    feature.homeStyle = number();
  } else if (name == "moonstoneType") {
    only({PFT::Moonstone});
    const int kind = number();
    if (kind != 1 && kind != 2) Fail(line, "moonstoneType is 1 (pale) or 2 (mesa), not " + value);
    feature.moonstoneType = static_cast<MoonstoneType>(kind);
  } else if (name == "giveItems") {
    only({PFT::GiveToPlayer});
    if (!std::regex_match(value, match, kGift)) Fail(line, "giveItems takes (kind k, count n, item \"item/x\")");
    RegionWOItem item;
    item.kind = Number(match[1].str(), line, "an item kind");
    item.count = Number(match[2].str(), line, "a count");
    item.item = GetResourceID(match[3].str());
    feature.giveItems.push_back(item);
  } else {
    Fail(line, "unknown field " + name + " of " + PlanFeatureTypeName(type));
  }
}

PlanFeature ReadFeature(const std::string& text, int line) {
  const std::vector<std::string> words = Pieces(text, ' ');
  PlanFeature feature(FeatureKindNamed(words.front(), line));
  std::set<std::string> seen;
  for (std::size_t w = 1; w < words.size(); ++w) {
    const auto equals = words[w].find('=');
    if (equals == std::string::npos) Fail(line, "not field=value: \"" + words[w] + "\"");
    const std::string name = words[w].substr(0, equals);
    if (!seen.insert(name).second) Fail(line, "the field " + name + " twice");
    SetField(feature, name, words[w].substr(equals + 1), line);
  }
  return feature;
}

std::list<PlanFeature> ReadFeatures(const std::string& text, int line) {
  std::list<PlanFeature> features;
  if (text == "(none)") return features;
  if (text.empty()) Fail(line, "no features; write (none)");
  for (const std::string& entry : Pieces(text, ';')) features.push_back(ReadFeature(entry, line));
  return features;
}

// ---------------------------------------------------------------------------
// Tags: "Mining DIG 2", "General 128", "Item "item/key_iron" "key_iron"".

std::vector<Tag> ReadTags(const std::string& text, int line) {
  static const std::regex kItem(R"re(^Item "([^"]+)" "([^"]+)"$)re");
  return TagsWritten(Pieces(text, ','), kItem, line);
}

// ---------------------------------------------------------------------------
// Sections.

struct Section {
  std::vector<Line> lines;  // without code marks
  std::vector<RegionPlan> regions;
  std::vector<Situation> situations;  // the first variant's
  int tableLine = 0;
  std::vector<std::string> variants;  // by tags column
  std::vector<std::vector<std::string>> tagLists;  // [situation][variant]
  std::vector<int> tagLines;  // the row of each situation
  std::map<std::string, std::vector<Tag>> lists;
  std::vector<int> vertices;
  std::vector<std::pair<int, int>> links;
  std::map<std::string, std::map<int, std::list<PlanFeature>>> changed;  // variant -> situation -> features
};

void ReadRegions(Section& section, const Table& table) {
  for (const Row& row : table.rows) {
    if (Number(row.cells[0], row.line, "a region") != static_cast<int>(section.regions.size())) {
      Fail(row.line, "the regions are not numbered 0, 1, 2, ...");
    }
    RegionPlan region;
    region.type = RegionTypeNamed(row.cells[1], row.line);
    region.attributes = RegionAttributes();
    section.regions.push_back(region);
  }
}

void ReadSituations(Section& section, const Table& table) {
  section.tableLine = table.line;
  static const std::regex kTags(std::string("^tags (") + kPlanName + ")$");
  for (std::size_t c = 5; c < table.header.size(); ++c) {
    std::smatch match;
    if (!std::regex_match(table.header[c], match, kTags)) Fail(table.line, "not a tags column: " + table.header[c]);
    if (std::find(section.variants.begin(), section.variants.end(), match[1].str()) != section.variants.end()) {
      Fail(table.line, "two tags columns for " + match[1].str());
    }
    section.variants.push_back(match[1].str());
  }
  for (const Row& row : table.rows) {
    const int index = Number(row.cells[0], row.line, "a situation");
    if (index != static_cast<int>(section.situations.size())) {
      Fail(row.line, "the situations are not numbered 0, 1, 2, ...");
    }
    Situation situation(SituationTypeNamed(row.cells[1], row.line));
    situation.index = index;
    situation.regionIndex = Number(row.cells[2], row.line, "a region");
    situation.parentIndex = row.cells[3] == "-" ? -1 : Number(row.cells[3], row.line, "an owner");
    situation.features = ReadFeatures(row.cells[4], row.line);
    section.situations.push_back(std::move(situation));
    section.tagLists.emplace_back(row.cells.begin() + 5, row.cells.end());
    section.tagLines.push_back(row.line);
  }
}

// The bullets "- T1: <tags>" that follow lines[at].
void ReadTagLists(Section& section, std::size_t at) {
  static const std::regex kList(R"re(^- (\w+): (.+)$)re");
  for (std::size_t i = at + 1; i < section.lines.size(); ++i) {
    const Line& line = section.lines[i];
    const std::string text = Trim(line.text);
    if (text.empty()) continue;
    std::smatch match;
    if (!std::regex_match(text, match, kList)) break;
    if (!section.lists.emplace(match[1].str(), ReadTags(match[2].str(), line.number)).second) {
      Fail(line.number, "the tag list " + match[1].str() + " twice");
    }
  }
}

// "Graph: vertices 0 to 40; ..." at lines[at], the edges on the next line with
// text.
void ReadGraph(Section& section, std::size_t at) {
  const Line& head = section.lines[at];
  static const std::regex kVertices(R"re(^Graph: vertices (\d+) to (\d+)\b)re");
  std::smatch match;
  if (!std::regex_search(head.text, match, kVertices)) Fail(head.number, "the graph's vertices are not given");
  const int first = Number(match[1].str(), head.number, "a vertex");
  const int last = Number(match[2].str(), head.number, "a vertex");
  for (int v = first; v <= last; ++v) section.vertices.push_back(v);
  std::size_t i = at + 1;
  while (i < section.lines.size() && Trim(section.lines[i].text).empty()) ++i;
  static const std::regex kEdges(R"re(^\d+-\d+(?:, \d+-\d+)*\.?$)re");
  if (i == section.lines.size() || !std::regex_match(Trim(section.lines[i].text), kEdges)) {
    Fail(head.number, "no list of edges \"0-1, 1-2, ...\" after it");
  }
  const Line& edges = section.lines[i];
  static const std::regex kPair(R"re((\d+)-(\d+))re");
  for (std::sregex_iterator it(edges.text.begin(), edges.text.end(), kPair), end; it != end; ++it) {
    section.links.emplace_back(Number((*it)[1].str(), edges.number, "a vertex"),
                               Number((*it)[2].str(), edges.number, "a vertex"));
  }
}

// "Variants: ... differ from <plan> ..." at lines[at], then "<plan>:" and its
// bullets "- situation 7: <features>", up to the next bold heading.
void ReadVariants(Section& section, std::size_t at) {
  const Line& head = section.lines[at];
  static const std::regex kBase(std::string(R"re(\bdiffer from ()re") + kPlanName + ")");
  std::smatch match;
  if (!std::regex_search(head.text, match, kBase)) Fail(head.number, "the variants without the plan they differ from");
  if (section.variants.empty() || match[1].str() != section.variants.front()) {
    Fail(head.number, "the variants differ from " + match[1].str() + ", not from the plan of the situation table");
  }
  static const std::regex kVariant(std::string("^(") + kPlanName + "):$");
  static const std::regex kSituation(R"re(^- situation (\d+): (.+)$)re");
  std::string variant;
  for (std::size_t i = at + 1; i < section.lines.size(); ++i) {
    const Line& line = section.lines[i];
    const std::string text = Trim(line.text);
    if (text.empty()) continue;
    if (text.rfind("**", 0) == 0) break;
    if (std::regex_match(text, match, kVariant)) {
      variant = match[1].str();
      const auto column = std::find(section.variants.begin(), section.variants.end(), variant);
      if (column == section.variants.end() || column == section.variants.begin()) {
        Fail(line.number, variant + " is not one of the other variants of the situation table");
      }
      if (section.changed.count(variant)) Fail(line.number, "the variant " + variant + " twice");
      section.changed[variant];
    } else if (std::regex_match(text, match, kSituation)) {
      if (variant.empty()) Fail(line.number, "a situation before the variant it belongs to");
      const int s = Number(match[1].str(), line.number, "a situation");
      if (s >= static_cast<int>(section.situations.size())) Fail(line.number, "no situation " + match[1].str());
      if (!section.changed[variant].emplace(s, ReadFeatures(Trim(match[2].str()), line.number)).second) {
        Fail(line.number, "situation " + match[1].str() + " twice");
      }
    } else {
      Fail(line.number, "neither a variant nor a situation's features: \"" + text + "\"");
    }
  }
}

std::vector<GamePlan> ReadSection(Section& section) {
  std::vector<GamePlan> plans;
  static const std::regex kFeaturesOf(std::string(R"re(^Situations \(features of ()re") + kPlanName + ")");
  std::optional<std::pair<int, std::string>> featuresOf;
  for (std::size_t i = 0; i < section.lines.size();) {
    const Line& line = section.lines[i];
    const std::string text = Trim(line.text);
    std::smatch match;
    if (IsTableLine(line)) {
      const Table table = ReadTable(section.lines, i, RowFit::Exact);
      if (table.header.size() == 2 && table.header[0] == "index" && table.header[1] == "region type") {
        if (!section.regions.empty()) Fail(table.line, "a second region table");
        ReadRegions(section, table);
      } else if (IsSituationHeader(table.header)) {
        if (!section.situations.empty()) Fail(table.line, "a second situation table");
        ReadSituations(section, table);
      }
      continue;
    }
    if (std::regex_search(text, match, kFeaturesOf)) {
      featuresOf = {line.number, match[1].str()};
    } else if (text.rfind("Tag lists", 0) == 0) {
      ReadTagLists(section, i);
    } else if (text.rfind("Graph:", 0) == 0) {
      if (!section.vertices.empty()) Fail(line.number, "a second graph");
      ReadGraph(section, i);
    } else if (text.rfind("Variants:", 0) == 0) {
      ReadVariants(section, i);
    }
    ++i;
  }
  // A section without a situation table (prose about the plans) gives none.
  if (section.situations.empty()) return plans;
  const int head = section.tableLine;
  if (featuresOf && featuresOf->second != section.variants.front()) {
    Fail(featuresOf->first, "the situation table gives the features of " + featuresOf->second +
                                ", but its first tags column is " + section.variants.front());
  }
  if (section.regions.empty()) Fail(head, "no region table");
  if (section.lists.empty()) Fail(head, "no tag lists");
  if (section.vertices.empty()) Fail(head, "no graph");
  if (section.vertices.size() != section.situations.size() || section.vertices.front() != 0) {
    Fail(head, "the graph's vertices are not the situations");
  }
  for (std::size_t v = 0; v < section.variants.size(); ++v) {
    const std::string& name = section.variants[v];
    std::vector<Situation> situations = section.situations;
    const auto changed = section.changed.find(name);
    if (changed != section.changed.end()) {
      for (const auto& [s, features] : changed->second) situations[static_cast<std::size_t>(s)].features = features;
    }
    for (std::size_t s = 0; s < situations.size(); ++s) {
      const std::string& list = section.tagLists[s][v];
      const auto tags = section.lists.find(list);
      if (tags == section.lists.end()) Fail(section.tagLines[s], "no tag list " + list);
      situations[s].tags = tags->second;
    }
    plans.push_back(AssemblePlan(name, section.regions, situations, section.vertices, section.links));
  }
  return plans;
}

}  // namespace

bool HoldsPlanFields(const std::string& path) {
  std::vector<Line> lines;
  if (!ReadLines(path, lines)) return false;
  return std::any_of(lines.begin(), lines.end(), [](const Line& line) {
    if (!IsTableLine(line)) return false;
    std::vector<std::string> header;
    for (const std::string& cell : Cells(line.text)) header.push_back(Lower(WithoutCodeMarks(cell)));
    return IsSituationHeader(header);
  });
}

bool ReadPlanFields(const std::string& path, std::vector<GamePlan>& plans, std::string& error) {
  return ReadPlanSections(path, WithoutCodeMarks,
                          [](std::vector<Line> lines) {
                            Section section;
                            section.lines = std::move(lines);
                            return ReadSection(section);
                          },
                          plans, error);
}

}  // namespace tq::planconvert
