#include "plantext.h"

#include "planreading.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"

namespace tq::planconvert {

namespace {

using PFT = PlanFeatureType;

// ---------------------------------------------------------------------------
// Names of the text.

int RegionFeatureNamed(const std::string& name, int line) {
  static const std::map<std::string, int> kTypes = {
      {"FT_HOUSE", 1},
      {"FT_TREES", 16},
      {"FT_ORE", 20},
      {"FT_OBSTRUCTION_NATURAL", 24},
      {"FT_BONES", 32},
      {"FT_SURFACE_CAVE", 64},
      {"FT_COVE", 65},
      {"FT_RUINS", 66},
      {"FT_HIVE", 67},
      {"FT_CAVE", 68},
      {"FT_TOWER", 128},
      {"FT_MOUNTAIN_CASTLE_ENTRANCE", 140},
      {"FT_MOUNTAIN_ROOM_1", 141},
      {"FT_BLACKSMITH_ROOM", 142},
      {"FT_MOUNTAIN_ROOM_3", 143},
      {"FT_MOUNTAIN_ROOM_4", 144},
      {"FT_TREASURE_ROOM", 321},
      {"FT_MERCHANT_ROOM", 322},
  };
  const auto it = kTypes.find(name);
  if (it == kTypes.end()) Fail(line, "unknown region feature type " + name);
  return it->second;
}

// ---------------------------------------------------------------------------
// Features: "PFT_X" or "PFT_X: field value, field value, ...".

void SetField(PlanFeature& feature, const std::string& name, const std::string& value, int line) {
  const PFT type = feature.type;
  const auto only = [&](std::initializer_list<PFT> kinds) {
    if (std::find(kinds.begin(), kinds.end(), type) == kinds.end()) {
      Fail(line, std::string(PlanFeatureTypeName(type)) + " has no field " + name);
    }
  };
  const auto number = [&] { return Number(value, line, name); };
  if (name == "regionGroup") {
    only({PFT::Door, PFT::RegionFeature, PFT::Wo, PFT::Npc, PFT::Home});
    feature.index = number();
  } else if (name == "toRegion") {
    only({PFT::Door});
    feature.door.toRegion = number();
  } else if (name == "toRegionDoor") {
    only({PFT::Door});
    feature.door.toRegionDoor = number();
  } else if (name == "position") {
    only({PFT::Door});
    feature.door.position = PositionNamed(value, line);
  } else if (name == "wo") {
    only({PFT::Door, PFT::Wo});
    (type == PFT::Door ? feature.door.wo : feature.wo) = GetResourceID(Quoted(value, line, name));
  } else if (name == "locked") {
    only({PFT::Door});
    if (!value.empty()) Fail(line, "locked takes no value");
    feature.door.locked = true;
  } else if (name == "keyItem") {
    only({PFT::Door});
    feature.door.key = GetResourceID(Quoted(value, line, name));
  } else if (name == "hiveBlock") {
    only({PFT::RegionFeature});
    feature.feature.hiveBlock = static_cast<std::uint16_t>(number());
  } else if (name == "oreType") {
    only({PFT::Ore});
    feature.oreType = OreNamed(value, line);
  } else if (name == "oreRarity") {
    only({PFT::Ore});
    feature.oreFrequency = number();
  } else if (name == "seamBlock") {
    only({PFT::Seam});
    feature.seamBlock = static_cast<std::uint16_t>(number());
  } else if (name == "obstructionBlock") {
    only({PFT::Obstruction});
    feature.obstructionBlock = static_cast<std::uint16_t>(number());
  } else if (name == "recipeList") {
    only({PFT::Wo, PFT::Npc});
    feature.recipeList = RecipeListNamed(value, line);
  } else if (name == "humanType") {
    only({PFT::Npc});
    feature.mobType = number();
  } else if (name == "homeKind") {
    only({PFT::Home});
    feature.homeStyle = number();
  } else if (name == "moonstoneType") {
    only({PFT::Moonstone});
    const int kind = number();
    if (kind < 1 || kind > 3) Fail(line, "moonstoneType " + value + " is not 1, 2 or 3");
    feature.moonstoneType = static_cast<MoonstoneType>(kind);
  } else if (name == "mobGroupKind") {
    only({PFT::MobGroup});
    feature.mobGroup = number();
  } else if (name == "bonesVariant") {
    only({PFT::Bones});
    feature.subType = number();
  } else if (name == "giveToPlayerItems") {
    only({PFT::GiveToPlayer});
    static const std::regex kItem(R"re(^"([^"]+)" x (\d+)$)re");
    std::smatch match;
    if (!std::regex_match(value, match, kItem)) Fail(line, "giveToPlayerItems takes \"item\" x count");
    feature.giveItems.push_back(RegionWOItem(GetResourceID(match[1].str()), Number(match[2].str(), line, name)));
  } else {
    Fail(line, "unknown field " + name + " of " + PlanFeatureTypeName(type));
  }
}

PlanFeature ReadFeature(const std::string& text, int line) {
  const auto colon = text.find(':');
  PlanFeature feature(FeatureKindNamed(Trim(text.substr(0, colon)), line));
  if (colon == std::string::npos) return feature;
  std::set<std::string> seen;
  std::stringstream fields(text.substr(colon + 1));
  std::string field;
  bool first = true;
  while (std::getline(fields, field, ',')) {
    field = Trim(WithoutRemarks(field));  // "moonstoneType 2 (mesa)"
    if (field.empty()) Fail(line, "an empty field in \"" + text + "\"");
    if (first && feature.type == PFT::RegionFeature && field.rfind("FT_", 0) == 0) {
      feature.feature.type = RegionFeatureNamed(field, line);
      first = false;
      continue;
    }
    first = false;
    const auto blank = field.find(' ');
    const std::string name = field.substr(0, blank);
    const std::string value = blank == std::string::npos ? std::string() : Trim(field.substr(blank + 1));
    if (!seen.insert(name).second) Fail(line, "the field " + name + " twice");
    SetField(feature, name, value, line);
  }
  return feature;
}

// "1) PFT_DOOR: ...; 2) PFT_TREES", numbered from 1, or "(none)".
std::vector<PlanFeature> ReadFeatures(const std::string& cell, int line) {
  std::vector<PlanFeature> features;
  if (cell == "(none)") return features;
  static const std::regex kNumber(R"re((?:^|; )(\d+)\) )re");
  std::vector<std::pair<std::size_t, std::size_t>> starts;  // where a number begins, where its feature begins
  for (std::sregex_iterator it(cell.begin(), cell.end(), kNumber), end; it != end; ++it) {
    if (Number((*it)[1].str(), line, "a feature number") != static_cast<int>(starts.size()) + 1) {
      Fail(line, "features are not numbered 1, 2, 3, ...");
    }
    starts.emplace_back(static_cast<std::size_t>(it->position()),
                        static_cast<std::size_t>(it->position() + it->length()));
  }
  if (starts.empty() || starts.front().first != 0) Fail(line, "features read \"1) PFT_...; 2) ...\" or (none)");
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1].first : cell.size();
    features.push_back(ReadFeature(cell.substr(starts[i].second, end - starts[i].second), line));
  }
  return features;
}

// ---------------------------------------------------------------------------
// Tags in prose.

const std::regex kTagRe(R"re(\b(?:General (\d+)|Mining ([A-Z]{3}) (\d+)|Item ([a-z][a-z0-9_]*))\b)re");

Tag MakeTag(const std::smatch& match, int line) {
  if (match[1].matched) return GeneralTag(Number(match[1].str(), line, "a General tag"));
  if (match[2].matched) return MiningTag(match[2].str(), Number(match[3].str(), line, "a Mining level"), line);
  return ItemTag(match[4].str());
}

// One statement about tags: a sentence, a bullet or a table row.
struct Statement {
  int line;
  std::string raw;
};

class TagReader {
 public:
  TagReader(int situations) : mSituations(situations), mTags(static_cast<std::size_t>(situations)) {}

  void read(const Statement& statement) {
    const int line = statement.line;
    // "Item key_bone has the name "key_bone" and the item "item/key_bone"": a
    // note on the item tags, which must agree with how they are built.
    static const std::regex kItemNote(R"re(Item ([a-z0-9_]+)(?: has)? the name "([^"]+)" and the item "([^"]+)")re");
    if (statement.raw.find("the name \"") != std::string::npos) {
      for (std::sregex_iterator it(statement.raw.begin(), statement.raw.end(), kItemNote), end; it != end; ++it) {
        if ((*it)[2].str() != (*it)[1].str() || (*it)[3].str() != "item/" + (*it)[1].str()) {
          Fail(line, "Item " + (*it)[1].str() + " is not named and built like the other item tags");
        }
      }
      return;
    }
    std::optional<int> stated;  // "(26 situations)", "the 17 situations"
    static const std::regex kStatedCount(R"re(\((\d+) situations\)|\bthe (\d+) situations\b)re");
    std::smatch match;
    if (std::regex_search(statement.raw, match, kStatedCount)) {
      stated = Number(match[1].matched ? match[1].str() : match[2].str(), line, "a count");
    }
    const std::string text = WithoutRemarks(statement.raw);

    // The list: tags and at most one reference to an earlier list ("the
    // five", "the same four", "the seven above") in the order they stand.
    std::vector<std::pair<std::size_t, std::vector<Tag>>> parts;
    for (std::sregex_iterator it(text.begin(), text.end(), kTagRe), end; it != end; ++it) {
      const std::smatch& tag = *it;
      parts.push_back({static_cast<std::size_t>(tag.position()), {MakeTag(tag, line)}});
    }
    std::optional<int> declared;
    static const std::regex kDeclared(R"re(\b([A-Za-z]+) tags\b)re");
    for (std::sregex_iterator it(text.begin(), text.end(), kDeclared), end; it != end; ++it) {
      if (const int n = NumberWord((*it)[1].str())) declared = n;
    }
    static const std::regex kReference(R"re(\bthe (?:same )?([a-z]+)(?: above)?\b)re");
    int references = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), kReference), end; it != end; ++it) {
      const int n = NumberWord((*it)[1].str());
      if (n == 0) continue;
      const std::string after = text.substr(static_cast<std::size_t>(it->position() + it->length()));
      if (after.rfind(" tags", 0) == 0 || after.rfind(" tag ", 0) == 0) continue;  // a count, counted above
      if (after.rfind(" in the order", 0) == 0) {  // "the same six in the order ...": a count too
        declared = n;
        continue;
      }
      if (++references > 1) Fail(line, "two earlier lists in one statement");
      parts.push_back({static_cast<std::size_t>(it->position()), earlier(n, line)});
    }
    if (parts.empty()) return;  // prose about something else
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Tag> list;
    for (const auto& [position, tags] : parts) list.insert(list.end(), tags.begin(), tags.end());
    if (declared && *declared != static_cast<int>(list.size())) {
      Fail(line, "the statement counts " + std::to_string(*declared) + " tags and lists " +
                     std::to_string(list.size()));
    }
    mLists.push_back(list);

    // Who carries it.
    if (text.find("common to") != std::string::npos) return;  // a list named for later statements
    static const std::regex kEvery(R"re(\b[Ee]very (other )?situation( but ([a-z]+))?\b)re");
    static const std::regex kSet(
        R"re(\b[Ss]ituations? (\d+(?: to \d+)?(?:(?:,? and |, )\d+(?: to \d+)?)*))re");
    if (std::regex_search(text, match, kEvery)) {
      if (!match[1].matched && !match[2].matched) {
        if (stated && *stated != mSituations) Fail(line, "the statement counts " + std::to_string(*stated));
        for (int s = 0; s < mSituations; ++s) assign(s, list, line);
        return;
      }
      if (mRest) Fail(line, "a second list for the remaining situations");
      mRest = list;
      mRestLine = line;
      mRestExceptions = match[3].matched ? NumberWord(match[3].str()) : -1;
      return;
    }
    if (!std::regex_search(text, match, kSet)) Fail(line, "tags without the situations that carry them");
    const std::vector<int> set = situations(match[1].str(), line);
    if (stated && *stated != static_cast<int>(set.size())) {
      Fail(line, "the statement counts " + std::to_string(*stated) + " situations and lists " +
                     std::to_string(set.size()));
    }
    for (const int s : set) assign(s, list, line);
  }

  // Every situation's tags, once all statements are read.
  std::vector<std::vector<Tag>> finish(int line) {
    int exceptions = 0;
    for (int s = 0; s < mSituations; ++s) {
      if (mAssigned.count(s)) {
        ++exceptions;
        continue;
      }
      if (!mRest) Fail(line, "situation " + std::to_string(s) + " carries no tags");
      mTags[static_cast<std::size_t>(s)] = *mRest;
    }
    if (mRest && mRestExceptions >= 0 && exceptions != mRestExceptions) {
      Fail(mRestLine, "the statement leaves out " + std::to_string(mRestExceptions) + " situations, the others " +
                          "name " + std::to_string(exceptions));
    }
    return mTags;
  }

 private:
  std::vector<Tag> earlier(int n, int line) const {
    for (auto it = mLists.rbegin(); it != mLists.rend(); ++it) {
      if (static_cast<int>(it->size()) == n) return *it;
    }
    Fail(line, "no earlier list of " + std::to_string(n) + " tags");
  }

  std::vector<int> situations(const std::string& text, int line) const {
    std::vector<int> set;
    static const std::regex kItem(R"re((\d+)(?: to (\d+))?)re");
    for (std::sregex_iterator it(text.begin(), text.end(), kItem), end; it != end; ++it) {
      const int first = Number((*it)[1].str(), line, "a situation");
      const int last = (*it)[2].matched ? Number((*it)[2].str(), line, "a situation") : first;
      if (last < first || last >= mSituations) Fail(line, "situations " + it->str() + " are not in the plan");
      for (int s = first; s <= last; ++s) set.push_back(s);
    }
    return set;
  }

  void assign(int s, const std::vector<Tag>& list, int line) {
    if (!mAssigned.insert(s).second) Fail(line, "situation " + std::to_string(s) + " is given its tags twice");
    mTags[static_cast<std::size_t>(s)] = list;
  }

  int mSituations;
  std::vector<std::vector<Tag>> mTags;
  std::set<int> mAssigned;
  std::vector<std::vector<Tag>> mLists;
  std::optional<std::vector<Tag>> mRest;
  int mRestLine = 0;
  int mRestExceptions = -1;
};

// The statements of the lines: sentences of prose lines, whole bullets and
// table rows, and numbered tag lines added to the statement before them.
std::vector<Statement> Statements(const std::vector<Line>& lines) {
  std::vector<Statement> statements;
  static const std::regex kNumberedTag(R"re(^\d+\. ((?:General \d+|Mining [A-Z]{3} \d+|Item [a-z][a-z0-9_]*))$)re");
  static const std::regex kSentenceEnd(R"re(\.(?:\s+|$))re");
  for (const Line& line : lines) {
    const std::string text = Trim(line.text);
    std::smatch match;
    if (text.empty()) continue;
    if (std::regex_match(text, match, kNumberedTag)) {
      if (statements.empty()) Fail(line.number, "a numbered tag without a statement before it");
      statements.back().raw += " " + match[1].str() + ",";
      continue;
    }
    if (text.front() == '|') {
      std::vector<std::string> cells;
      std::stringstream row(text.substr(1));
      std::string cell;
      while (std::getline(row, cell, '|')) cells.push_back(Trim(cell));
      if (cells.size() < 2 || cells[0] == "tags" || cells[0].rfind("---", 0) == 0) continue;
      statements.push_back({line.number, "situations " + cells[1] + ": " + cells[0]});
      continue;
    }
    if (text.rfind("- ", 0) == 0) {
      statements.push_back({line.number, text.substr(2)});
      continue;
    }
    std::size_t start = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), kSentenceEnd), end; it != end; ++it) {
      const auto stop = static_cast<std::size_t>(it->position());
      statements.push_back({line.number, text.substr(start, stop - start)});
      start = static_cast<std::size_t>(it->position() + it->length());
    }
    if (start < text.size()) statements.push_back({line.number, text.substr(start)});
  }
  return statements;
}

// ---------------------------------------------------------------------------
// Sections.

struct Section {
  std::string id;
  std::string name;
  int line = 0;
  std::vector<Line> lines;
  std::vector<RegionPlan> regions;
  std::vector<int> vertices;
  std::vector<std::pair<int, int>> links;
};

const std::regex kReferenceRe(R"re(\bas \S+ (\d+\.\d+)\b)re");

const Section& Referenced(const std::vector<Section>& done, const std::string& id, int line) {
  for (const Section& section : done) {
    if (section.id == id) return section;
  }
  Fail(line, "no earlier plan " + id);
}

void ReadRegions(Section& section, const std::vector<Section>& done) {
  static const std::regex kStart(R"re(^(?:\d+\. )?Regions\b)re");
  static const std::regex kRegion(R"re(\b(\d+) (RT_[A-Z0-9_]+)\b)re");
  static const std::regex kCount(R"re(^(?:\d+\. )?Regions \((\d+)\))re");
  for (const Line& line : section.lines) {
    if (!std::regex_search(line.text, kStart)) continue;
    for (std::sregex_iterator it(line.text.begin(), line.text.end(), kRegion), end; it != end; ++it) {
      if (Number((*it)[1].str(), line.number, "a region") != static_cast<int>(section.regions.size())) {
        Fail(line.number, "regions are not numbered 0, 1, 2, ...");
      }
      RegionPlan region;
      region.type = RegionTypeNamed((*it)[2].str(), line.number);
      region.attributes = RegionAttributes();
      section.regions.push_back(region);
    }
    std::smatch match;
    if (std::regex_search(line.text, match, kReferenceRe)) {
      const Section& other = Referenced(done, match[1].str(), line.number);
      if (section.regions.empty()) {
        section.regions = other.regions;
      } else if (section.regions != other.regions) {
        Fail(line.number, "the regions are not those of " + match[1].str());
      }
    }
    if (section.regions.empty()) Fail(line.number, "no regions");
    if (std::regex_search(line.text, match, kCount) &&
        Number(match[1].str(), line.number, "a count") != static_cast<int>(section.regions.size())) {
      Fail(line.number, "the count of regions is not the number listed");
    }
    return;
  }
  Fail(section.line, "no regions");
}

void ReadGraph(Section& section, const Line& line, const std::vector<Section>& done, int situations) {
  std::smatch match;
  const bool referenced = std::regex_search(line.text, match, kReferenceRe);
  const std::string reference = referenced ? match[1].str() : std::string();
  const std::string text = WithoutRemarks(line.text);
  static const std::regex kVertices(R"re(\bvertices (\d+) ?(?:to|\.\.) ?(\d+))re");
  static const std::regex kCount(R"re(\b(\d+) (?:links|edges|pairs)\b)re");
  static const std::regex kLink(R"re(\b(\d+)-(\d+)\b)re");
  for (std::sregex_iterator it(text.begin(), text.end(), kLink), end; it != end; ++it) {
    section.links.emplace_back(Number((*it)[1].str(), line.number, "a link"),
                               Number((*it)[2].str(), line.number, "a link"));
  }
  if (std::regex_search(text, match, kVertices)) {
    const int first = Number(match[1].str(), line.number, "a vertex");
    const int last = Number(match[2].str(), line.number, "a vertex");
    for (int v = first; v <= last; ++v) section.vertices.push_back(v);
  }
  if (std::regex_search(text, match, kCount) &&
      Number(match[1].str(), line.number, "a count") != static_cast<int>(section.links.size())) {
    Fail(line.number, "the count of links is not the number listed");
  }
  if (referenced) {
    const Section& other = Referenced(done, reference, line.number);
    if (section.links.empty() && section.vertices.empty()) {
      section.links = other.links;
      section.vertices = other.vertices;
    } else if (section.links != other.links || section.vertices != other.vertices) {
      Fail(line.number, "the graph is not that of " + reference);
    }
  }
  if (section.links.empty()) Fail(line.number, "a graph without links");
  if (static_cast<int>(section.vertices.size()) != situations || section.vertices.front() != 0) {
    Fail(line.number, "the vertices are not the situations 0 to " + std::to_string(situations - 1));
  }
}

GamePlan ReadSection(Section& section, const std::vector<Section>& done) {
  ReadRegions(section, done);

  static const std::regex kHeader(R"re(^\| # \| region \| type \| features \|)re");
  static const std::regex kGraph(R"re(^(?:\d+\. )?Situation graph\b)re");
  static const std::regex kType(R"re(^(ST_[A-Z_]+)(?: \(parentIndex (\d+)\))?$)re");
  static const std::regex kCount(R"re(^(?:\d+\. )?Situations(?: \((\d+)\)|, (\d+),))re");
  std::size_t i = 0;
  std::optional<int> counted;
  while (i < section.lines.size() && !std::regex_search(section.lines[i].text, kHeader)) {
    std::smatch match;
    if (std::regex_search(section.lines[i].text, match, kCount)) {
      counted = Number(match[1].matched ? match[1].str() : match[2].str(), section.lines[i].number, "a count");
    }
    ++i;
  }
  if (i == section.lines.size()) Fail(section.line, "no situation table");
  i += 2;  // the header and its rule
  std::vector<Situation> situations;
  for (; i < section.lines.size() && section.lines[i].text.rfind("| ", 0) == 0; ++i) {
    const Line& line = section.lines[i];
    std::vector<std::string> cells;
    std::stringstream row(line.text.substr(1));
    std::string cell;
    while (std::getline(row, cell, '|')) cells.push_back(Trim(cell));
    if (cells.size() != 4) Fail(line.number, "a situation row has four cells");
    if (Number(cells[0], line.number, "a situation") != static_cast<int>(situations.size())) {
      Fail(line.number, "situations are not numbered 0, 1, 2, ...");
    }
    std::smatch match;
    if (!std::regex_match(cells[2], match, kType)) Fail(line.number, "not a situation type: " + cells[2]);
    Situation situation(SituationTypeNamed(match[1].str(), line.number));
    situation.regionIndex = Number(cells[1], line.number, "a region");
    situation.index = static_cast<int>(situations.size());
    if (match[2].matched) {
      if (situation.type != ST_CHILD) Fail(line.number, "only a child has an owner");
      situation.parentIndex = Number(match[2].str(), line.number, "an owner");
    }
    for (const PlanFeature& feature : ReadFeatures(cells[3], line.number)) situation.features.push_back(feature);
    situations.push_back(situation);
  }
  if (situations.empty()) Fail(section.line, "an empty situation table");
  if (counted && *counted != static_cast<int>(situations.size())) {
    Fail(section.line, "the count of situations is not the number of rows");
  }

  const std::size_t tagsBegin = i;
  while (i < section.lines.size() && !std::regex_search(section.lines[i].text, kGraph)) ++i;
  if (i == section.lines.size()) Fail(section.line, "no situation graph");
  const std::vector<Line> tagLines(section.lines.begin() + static_cast<std::ptrdiff_t>(tagsBegin),
                                   section.lines.begin() + static_cast<std::ptrdiff_t>(i));
  TagReader tags(static_cast<int>(situations.size()));
  for (const Statement& statement : Statements(tagLines)) tags.read(statement);
  const std::vector<std::vector<Tag>> tagLists = tags.finish(section.lines[i].number);
  for (std::size_t s = 0; s < situations.size(); ++s) situations[s].tags = tagLists[s];

  ReadGraph(section, section.lines[i], done, static_cast<int>(situations.size()));
  return AssemblePlan(section.name, section.regions, situations, section.vertices, section.links);
}

}  // namespace

bool ReadPlanText(const std::string& path, std::vector<GamePlan>& plans, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open it";
    return false;
  }
  static const std::regex kHeading(R"re(^# .* (\d+\.\d+): Plan ([a-z0-9_]+)\s*$)re");
  std::vector<Section> sections;
  std::string text;
  bool inSection = false;
  for (int number = 1; std::getline(in, text); ++number) {
    std::smatch match;
    if (std::regex_match(text, match, kHeading)) {
      sections.push_back({match[1].str(), match[2].str(), number, {}, {}, {}, {}});
      inSection = true;
    } else if (text.rfind("# ", 0) == 0) {
      inSection = false;
    } else if (inSection) {
      sections.back().lines.push_back({number, text});
    }
  }
  if (sections.empty()) {
    error = path + ": no plan in it";
    return false;
  }
  std::vector<Section> done;
  try {
    for (Section& section : sections) {
      plans.push_back(ReadSection(section, done));
      done.push_back(section);
    }
  } catch (const ReadError& fault) {
    error = path + ":" + std::to_string(fault.line) + ": " + fault.why;
    return false;
  }
  return true;
}

}  // namespace tq::planconvert
