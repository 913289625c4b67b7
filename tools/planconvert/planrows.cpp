#include "planrows.h"

#include <algorithm>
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

const char* const kPlanName = R"(b\d+_\d+_[a-z]+_[a-z]+_\d+)";

// Code marks gone, typographic arrows and dashes as "->" and "-".
std::string Plain(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '`') continue;
    if (text.compare(i, 3, "\xE2\x86\x92") == 0) {  // →
      out += "->";
      i += 2;
    } else if (text.compare(i, 3, "\xE2\x80\x93") == 0) {  // –
      out += '-';
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A count as a digit string or a word ("six").
int CountWord(const std::string& word, int line) {
  if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) return Number(word, line, "a count");
  const int n = NumberWord(word);
  if (n == 0) Fail(line, "not a count: " + word);
  return n;
}

// ---------------------------------------------------------------------------
// Names and numbers of the notation.

int RegionFeatureTypeNamed(const std::string& name, int line) {
  static const std::map<std::string, int> kTypes = {
      {"SurfaceCave", 64},
      {"Cove", 65},
      {"Ruins", 66},
      {"Hive", 67},
      {"Cave", 68},
      {"MountainCastleEntrance", 140},
      {"MountainUpperDoorway", 141},
      {"MountainTunnelDoorway", 143},
      {"MountainRuinsDoorway", 144},
  };
  const auto it = kTypes.find(name);
  if (it == kTypes.end()) Fail(line, "unknown FeatureType::" + name);
  return it->second;
}

// "CLAY (35)": the name, where given, must be the number's.
std::uint16_t Block(const std::string& name, const std::string& number, int line) {
  static const std::map<std::string, int> kBlocks = {{"CLAY", 35},  {"GRAYSTONE", 81},    {"ICE_SOLID", 106},
                                                     {"STONE", 214}, {"TANGLEDROOT", 238}, {"WYRMROOT", 266}};
  const int block = Number(number, line, "a block");
  if (!name.empty()) {
    const auto it = kBlocks.find(name);
    if (it == kBlocks.end()) Fail(line, "unknown block " + name);
    if (it->second != block) Fail(line, "the block " + name + " is " + std::to_string(it->second) + ", not " + number);
  }
  return static_cast<std::uint16_t>(block);
}

// The situations "S0 to S2, S7" (with S) or "0-3, 6-10, 17 and 32-37".
std::vector<int> SituationList(std::string text, int line) {
  static const std::regex kAnd(R"re(,? and )re");
  text = std::regex_replace(text, kAnd, ", ");
  static const std::regex kItem(R"re(^S?(\d+)(?:(?: to S?|-)(\d+))?$)re");
  std::vector<int> list;
  for (const std::string& item : Split(text, ", ")) {
    std::smatch match;
    if (!std::regex_match(item, match, kItem)) Fail(line, "not situations: " + item);
    const int first = Number(match[1].str(), line, "a situation");
    const int last = match[2].matched ? Number(match[2].str(), line, "a situation") : first;
    if (last < first) Fail(line, "situations " + item + " run backwards");
    for (int s = first; s <= last; ++s) list.push_back(s);
  }
  return list;
}

std::string TagName(const Tag& tag) {
  if (tag.kind == 0) return "General " + std::to_string(tag.gearTag);
  if (tag.kind == 1) {
    return "Mining " + MiningTypeToString(static_cast<MiningType>(tag.miningType)) + " " +
           std::to_string(tag.miningLevel);
  }
  return "Item " + tag.getText();
}

// ---------------------------------------------------------------------------
// Features.

enum class Notation { Rows, Letters };  // "door->R1/0 ...; ore OT_COAL" or "D 1/0 ..., ORE OT_COAL"


PlanFeature Door(int toRegion, int toDoor, const std::string& position, bool signpost, int line) {
  PlanFeature feature(PFT::Door);
  feature.door.toRegion = toRegion;
  feature.door.toRegionDoor = toDoor;
  feature.door.position = PositionNamed(position, line);
  feature.door.wo = GetResourceID(signpost ? "wo/signpost" : "wo/door_internal");
  return feature;
}

PlanFeature RowFeature(std::string text, const std::string& giftItem, int line) {
  std::optional<int> group;
  std::smatch match;
  static const std::regex kGroup(R"re(^g(\d+): (.*)$)re");
  if (std::regex_match(text, match, kGroup)) {
    group = Number(match[1].str(), line, "a group");
    text = match[2].str();
  }
  static const std::regex kDoor(R"re(^door->R(\d+)/(\d+) (RP_[A-Z_]+)(, locked, key "([^"]+)")?$)re");
  static const std::regex kRegionFeature(R"re(^feature FeatureType::(\w+)(?:, hiveBlock ([A-Z_]+) \((\d+)\))?$)re");
  static const std::regex kOre(R"re(^ore (OT_[A-Z_]+)$)re");
  static const std::regex kSeam(R"re(^seam ([A-Z_]+) \((\d+)\)$)re");
  static const std::regex kObstruction(R"re(^obstruction ([A-Z_]+) \((\d+)\)$)re");
  static const std::regex kWo(R"re(^wo (RL_[A-Z_]+) "([^"]+)"$)re");
  static const std::regex kNpc(R"re(^npc (RL_[A-Z_]+)$)re");
  PlanFeature feature;
  bool grouped = false;  // a kind that takes a group
  if (std::regex_match(text, match, kDoor)) {
    const RegionPosition position = PositionNamed(match[3].str(), line);
    const bool sign = position == RegionPosition::SignLeft || position == RegionPosition::SignRight;
    feature = Door(Number(match[1].str(), line, "a region"), Number(match[2].str(), line, "a door"),
                   match[3].str(), sign, line);
    if (match[4].matched) {
      feature.door.locked = true;
      feature.door.key = GetResourceID(match[5].str());
    }
    grouped = true;
  } else if (std::regex_match(text, match, kRegionFeature)) {
    feature = PlanFeature(PFT::RegionFeature);
    feature.feature.type = RegionFeatureTypeNamed(match[1].str(), line);
    if (match[2].matched) feature.feature.hiveBlock = Block(match[2].str(), match[3].str(), line);
    grouped = true;
  } else if (std::regex_match(text, match, kOre)) {
    feature = PlanFeature(PFT::Ore);
    feature.oreType = OreNamed(match[1].str(), line);
  } else if (std::regex_match(text, match, kSeam)) {
    feature = PlanFeature(PFT::Seam);
    feature.seamBlock = Block(match[1].str(), match[2].str(), line);
  } else if (std::regex_match(text, match, kObstruction)) {
    feature = PlanFeature(PFT::Obstruction);
    feature.obstructionBlock = Block(match[1].str(), match[2].str(), line);
  } else if (std::regex_match(text, match, kWo)) {
    feature = PlanFeature(PFT::Wo);
    feature.recipeList = RecipeListNamed(match[1].str(), line);
    feature.wo = GetResourceID(match[2].str());
    grouped = true;
  } else if (std::regex_match(text, match, kNpc)) {
    feature = PlanFeature(PFT::Npc);
    feature.recipeList = RecipeListNamed(match[1].str(), line);
    grouped = true;
  } else if (text == "home") {
    feature = PlanFeature(PFT::Home);
    feature.homeStyle = 2;
    grouped = true;
  } else if (text == "trees") {
    feature = PlanFeature(PFT::Trees);
  } else if (text == "bones") {
    feature = PlanFeature(PFT::Bones);
  } else if (text == "mobs") {
    feature = PlanFeature(PFT::MobGroup);
  } else if (text == "moonstone") {
    feature = PlanFeature(PFT::Moonstone);
  } else if (text == "moonstone mesa") {
    feature = PlanFeature(PFT::Moonstone);
    feature.moonstoneType = MoonstoneType::Mesa;
  } else if (text == "give key") {
    if (giftItem.empty()) Fail(line, "a key gift, but the notation names no key");
    feature = PlanFeature(PFT::GiveToPlayer);
    feature.giveItems.push_back(RegionWOItem(GetResourceID(giftItem), 1));
  } else {
    Fail(line, "not a feature: \"" + text + "\"");
  }
  if (group) {
    if (!grouped) Fail(line, "a group on a feature that takes none: \"" + text + "\"");
    feature.index = *group;
  }
  return feature;
}

PlanFeature LetterFeature(const std::string& text, int line) {
  // A group follows the letters as [g] or " g<n>".
  static const std::string kGroup = R"re((?:\[(\d+)\]| g(\d+))?)re";
  static const std::regex kDoor("^D" + kGroup + R"re( (\d+)/(\d+) (RP_[A-Z_]+)( sign)?$)re");
  static const std::regex kRegionFeature("^RF" + kGroup + R"re( FeatureType::(\w+)(?: hiveBlock (\d+))?$)re");
  static const std::regex kHome("^HOME" + kGroup + "$");
  static const std::regex kWo("^WO" + kGroup + R"re( "([^"]+)" (RL_[A-Z_]+)$)re");
  static const std::regex kNpc("^NPC" + kGroup + R"re( (RL_[A-Z_]+)$)re");
  static const std::regex kOre(R"re(^ORE (OT_[A-Z_]+)$)re");
  static const std::regex kSeam(R"re(^SEAM (\d+)$)re");
  static const std::regex kObstruction(R"re(^OBST (\d+)$)re");
  static const std::regex kMoonstone(R"re(^MOON (\d+)$)re");
  std::smatch match;
  const auto group = [&] {
    if (match[1].matched) return Number(match[1].str(), line, "a group");
    if (match[2].matched) return Number(match[2].str(), line, "a group");
    return -1;
  };
  PlanFeature feature;
  if (std::regex_match(text, match, kDoor)) {
    feature = Door(Number(match[3].str(), line, "a region"), Number(match[4].str(), line, "a door"),
                   match[5].str(), match[6].matched, line);
    feature.index = group();
  } else if (std::regex_match(text, match, kRegionFeature)) {
    feature = PlanFeature(PFT::RegionFeature);
    feature.index = group();
    feature.feature.type = RegionFeatureTypeNamed(match[3].str(), line);
    if (match[4].matched) feature.feature.hiveBlock = Block("", match[4].str(), line);
  } else if (std::regex_match(text, match, kHome)) {
    feature = PlanFeature(PFT::Home);
    feature.index = group();
    feature.homeStyle = 2;
  } else if (std::regex_match(text, match, kWo)) {
    feature = PlanFeature(PFT::Wo);
    feature.index = group();
    feature.wo = GetResourceID(match[3].str());
    feature.recipeList = RecipeListNamed(match[4].str(), line);
  } else if (std::regex_match(text, match, kNpc)) {
    feature = PlanFeature(PFT::Npc);
    feature.index = group();
    feature.recipeList = RecipeListNamed(match[3].str(), line);
  } else if (std::regex_match(text, match, kOre)) {
    feature = PlanFeature(PFT::Ore);
    feature.oreType = OreNamed(match[1].str(), line);
  } else if (std::regex_match(text, match, kSeam)) {
    feature = PlanFeature(PFT::Seam);
    feature.seamBlock = Block("", match[1].str(), line);
  } else if (std::regex_match(text, match, kObstruction)) {
    feature = PlanFeature(PFT::Obstruction);
    feature.obstructionBlock = Block("", match[1].str(), line);
  } else if (std::regex_match(text, match, kMoonstone)) {
    feature = PlanFeature(PFT::Moonstone);
    const int kind = Number(match[1].str(), line, "a moonstone");
    if (kind != 1 && kind != 2) Fail(line, "a moonstone neither 1 (pale) nor 2 (mesa)");
    feature.moonstoneType = static_cast<MoonstoneType>(kind);
  } else if (text == "TREES") {
    feature = PlanFeature(PFT::Trees);
  } else if (text == "MOBS") {
    feature = PlanFeature(PFT::MobGroup);
  } else {
    Fail(line, "not a feature: \"" + text + "\"");
  }
  return feature;
}

std::vector<PlanFeature> Features(const std::string& cell, Notation notation, const std::string& giftItem,
                                  int line) {
  std::vector<PlanFeature> features;
  if (cell == "(none)") return features;
  if (cell.empty()) Fail(line, "no features; write (none)");
  for (const std::string& entry : Split(cell, notation == Notation::Rows ? "; " : ", ")) {
    features.push_back(notation == Notation::Rows ? RowFeature(entry, giftItem, line) : LetterFeature(entry, line));
  }
  return features;
}

// ---------------------------------------------------------------------------
// Tag sets.

struct TagSet {
  int line;
  std::vector<Tag> tags;
};

class TagSets {
 public:
  // The table "| set | tags in order | used by |" and the Mining level the
  // text implies, if any.
  void read(const Table& table, std::optional<int> impliedLevel) {
    mImplied = impliedLevel;
    const int tagsColumn = table.column("tags in order");
    int usersColumn = table.column("used by");
    if (usersColumn < 0) usersColumn = table.column("carried by");
    if (tagsColumn < 0 || usersColumn < 0) Fail(table.line, "a tag-set table without its tags or their users");
    for (const Row& row : table.rows) {
      const std::string& name = row.cells[0];
      if (mSets.count(name)) Fail(row.line, "the tag set " + name + " twice");
      mSets[name] = {row.line, list(row.cells[static_cast<std::size_t>(tagsColumn)], row.line)};
      users(name, row.cells[static_cast<std::size_t>(usersColumn)], row.line);
    }
  }

  bool has(const std::string& name) const { return mSets.count(name) != 0; }

  const std::vector<Tag>& tags(const std::string& name, int line) const {
    const auto it = mSets.find(name);
    if (it == mSets.end()) Fail(line, "no tag set " + name);
    return it->second.tags;
  }

  // The set the table gives the situation of the plan, or empty.
  std::string assigned(const std::string& plan, int situation) const {
    const auto it = mAssigned.find({plan, situation});
    if (it != mAssigned.end()) return it->second;
    const auto all = mAssigned.find({plan, -1});
    return all != mAssigned.end() ? all->second : std::string();
  }

  // The plans and situations the table gives sets to, with the line.
  const std::map<std::pair<std::string, int>, int>& users() const { return mUserLines; }

 private:
  std::vector<Tag> list(const std::string& text, int line) const {
    std::smatch match;
    static const std::regex kAfter(R"re(^(\S+) followed by (.+)$)re");
    static const std::regex kBefore(R"re(^(.+) followed by (\S+)$)re");
    static const std::regex kWithout(R"re(^(\S+) without its last tag \((.+)\)$)re");
    if (std::regex_match(text, match, kAfter) && has(match[1].str())) {
      std::vector<Tag> tags = this->tags(match[1].str(), line);
      for (const Tag& tag : items(match[2].str(), line)) tags.push_back(tag);
      return tags;
    }
    if (std::regex_match(text, match, kBefore) && has(match[2].str())) {
      std::vector<Tag> tags = items(match[1].str(), line);
      for (const Tag& tag : this->tags(match[2].str(), line)) tags.push_back(tag);
      return tags;
    }
    if (std::regex_match(text, match, kWithout) && has(match[1].str())) {
      std::vector<Tag> tags = this->tags(match[1].str(), line);
      if (tags.empty() || TagName(tags.back()) != match[2].str()) {
        Fail(line, "the last tag of " + match[1].str() + " is not " + match[2].str());
      }
      tags.pop_back();
      return tags;
    }
    return items(text, line);
  }

  std::vector<Tag> items(const std::string& text, int line) const {
    static const std::regex kGeneral(R"re(^General (\d+)$)re");
    static const std::regex kMining(R"re(^Mining ([A-Z]{3})(?: (\d+))?$)re");
    static const std::regex kItem(R"re(^Item ([a-z][a-z0-9_]*)$)re");
    std::vector<Tag> tags;
    for (const std::string& item : Split(text, ", ")) {
      std::smatch match;
      if (std::regex_match(item, match, kGeneral)) {
        tags.push_back(GeneralTag(Number(match[1].str(), line, "a General tag")));
      } else if (std::regex_match(item, match, kMining)) {
        if (!match[2].matched && !mImplied) Fail(line, "the Mining tag " + item + " has no level");
        const int level = match[2].matched ? Number(match[2].str(), line, "a Mining level") : *mImplied;
        tags.push_back(MiningTag(match[1].str(), level, line));
      } else if (std::regex_match(item, match, kItem)) {
        tags.push_back(ItemTag(match[1].str()));
      } else {
        Fail(line, "not a tag: \"" + item + "\"");
      }
    }
    return tags;
  }

  void users(const std::string& set, const std::string& text, int line) {
    static const std::regex kAll(std::string(R"re(^(?:every situation of )?()re") + kPlanName + ")$");
    static const std::regex kListed(std::string("^(") + kPlanName + "): (.+)$");
    static const std::regex kSituations(std::string(R"re(^situations? (.+) of ()re") + kPlanName + ")$");
    for (const std::string& users : Split(text, "; ")) {
      std::smatch match;
      if (std::regex_match(users, match, kAll)) {
        give(match[1].str(), -1, set, line);
      } else if (std::regex_match(users, match, kListed)) {
        for (const int s : SituationList(match[2].str(), line)) give(match[1].str(), s, set, line);
      } else if (std::regex_match(users, match, kSituations)) {
        for (const int s : SituationList(match[1].str(), line)) give(match[2].str(), s, set, line);
      } else {
        Fail(line, "not the plans and situations of a tag set: \"" + users + "\"");
      }
    }
  }

  void give(const std::string& plan, int situation, const std::string& set, int line) {
    const bool clash = mAssigned.count({plan, situation}) ||
                       (situation == -1 && std::any_of(mAssigned.begin(), mAssigned.end(),
                                                       [&](const auto& entry) { return entry.first.first == plan; })) ||
                       (situation != -1 && mAssigned.count({plan, -1}));
    if (clash) Fail(line, plan + " is given two tag sets for " + (situation < 0 ? "its situations" : "situation " +
                                                                                       std::to_string(situation)));
    mAssigned[{plan, situation}] = set;
    mUserLines[{plan, situation}] = line;
  }

  std::optional<int> mImplied;
  std::map<std::string, TagSet> mSets;
  std::map<std::pair<std::string, int>, std::string> mAssigned;  // (plan, situation or -1 for all) -> set
  std::map<std::pair<std::string, int>, int> mUserLines;
};

// ---------------------------------------------------------------------------
// Sections.

struct PlanRow {
  int line = 0;
  Situation situation{ST_STANDARD};
  std::string tagSet;  // the set the row or a sentence names; empty: the table's
  int tagLine = 0;
};

struct PlanData {
  std::string name;
  int line = 0;
  std::vector<PlanRow> rows;
};

struct Section {
  std::vector<Line> lines;  // plain text
  std::vector<RegionPlan> regions;
  std::map<int, std::pair<int, std::string>> regionSituations;  // region -> (line, "S1 to S4, S7")
  std::vector<int> vertices;
  std::vector<std::pair<int, int>> links;
  TagSets sets;
  std::string giftItem;
};

void ReadRegionTable(Section& section, const Table& table) {
  std::map<int, RegionPlan> regions;
  static const std::regex kRegion(R"re(^R?(\d+)$)re");
  for (const Row& row : table.rows) {
    for (std::size_t c = 0; c + 1 < table.header.size(); ++c) {
      if (table.header[c] != "region" || table.header[c + 1] != "type" || row.cells[c].empty()) continue;
      std::smatch match;
      if (!std::regex_match(row.cells[c], match, kRegion)) Fail(row.line, "not a region: " + row.cells[c]);
      const int index = Number(match[1].str(), row.line, "a region");
      RegionPlan region;
      region.type = RegionTypeNamed(row.cells[c + 1], row.line);
      region.attributes = RegionAttributes();
      if (!regions.emplace(index, region).second) Fail(row.line, "region " + match[1].str() + " twice");
      if (c + 2 < table.header.size() && table.header[c + 2] == "situations") {
        section.regionSituations[index] = {row.line, row.cells[c + 2]};
      }
    }
  }
  int expected = 0;
  for (const auto& [index, region] : regions) {
    if (index != expected++) Fail(table.line, "the regions are not numbered 0, 1, 2, ...");
    section.regions.push_back(region);
  }
  if (section.regions.empty()) Fail(table.line, "no regions");
}

// The rows of a situation table: "| S | region | type | parent | tags |
// features |" or "| index | regionIndex | type | features |".
std::vector<PlanRow> ReadSituationTable(const Section& section, const Table& table) {
  std::vector<PlanRow> rows;
  const bool letters = table.header.size() == 4 && table.header[0] == "index";
  const bool named = table.header.size() == 6 && table.header[0] == "s" && table.header[4] == "tags";
  if (!letters && !named) Fail(table.line, "not a situation table");
  static const std::regex kS(R"re(^S(\d+)$)re");
  static const std::regex kR(R"re(^R(\d+)$)re");
  static const std::regex kLetterType(R"re(^(ST_[A-Z_]+)(?:, parentIndex (\d+))?$)re");
  for (const Row& row : table.rows) {
    const int line = row.line;
    std::smatch match;
    PlanRow planRow;
    planRow.line = line;
    int index = 0;
    int region = 0;
    int parent = -1;
    std::string type;
    std::string features;
    if (named) {
      if (!std::regex_match(row.cells[0], match, kS)) Fail(line, "not a situation: " + row.cells[0]);
      index = Number(match[1].str(), line, "a situation");
      if (!std::regex_match(row.cells[1], match, kR)) Fail(line, "not a region: " + row.cells[1]);
      region = Number(match[1].str(), line, "a region");
      type = row.cells[2];
      if (!row.cells[3].empty()) {
        if (!std::regex_match(row.cells[3], match, kS)) Fail(line, "not a parent situation: " + row.cells[3]);
        parent = Number(match[1].str(), line, "a parent");
      }
      planRow.tagSet = row.cells[4];
      planRow.tagLine = line;
      features = row.cells[5];
    } else {
      index = Number(row.cells[0], line, "a situation");
      region = Number(row.cells[1], line, "a region");
      if (!std::regex_match(row.cells[2], match, kLetterType)) Fail(line, "not a situation type: " + row.cells[2]);
      type = match[1].str();
      if (match[2].matched) parent = Number(match[2].str(), line, "a parent");
      features = row.cells[3];
    }
    Situation situation(SituationTypeNamed(type, line));
    if ((parent >= 0) != (situation.type == ST_CHILD)) Fail(line, "a parent on other than a child, or a child without");
    if (region < 0 || region >= static_cast<int>(section.regions.size())) Fail(line, "no region " + std::to_string(region));
    situation.index = index;
    situation.regionIndex = region;
    situation.parentIndex = parent;
    for (const PlanFeature& feature :
         Features(features, named ? Notation::Rows : Notation::Letters, section.giftItem, line)) {
      situation.features.push_back(feature);
    }
    planRow.situation = std::move(situation);
    rows.push_back(std::move(planRow));
  }
  return rows;
}

// The links after the line that counts them: a table numbered "1 to 10" or
// one line of pairs.
void ReadLinks(Section& section, std::size_t at) {
  const Line& counting = section.lines[at];
  static const std::regex kCount(R"re(\b(\d+) (?:links|pairs) below\b)re");
  static const std::regex kVertices(R"re(\bvert(?:ex ids|ices) (\d+) to (\d+)\b)re");
  std::smatch match;
  std::regex_search(counting.text, match, kCount);
  const int count = Number(match[1].str(), counting.number, "a count");
  if (!std::regex_search(counting.text, match, kVertices)) Fail(counting.number, "the links without their vertices");
  for (int v = Number(match[1].str(), counting.number, "a vertex"); v <= Number(match[2].str(), counting.number, "a vertex");
       ++v) {
    section.vertices.push_back(v);
  }
  static const std::regex kPair(R"re(\b(\d+)-(\d+)\b)re");
  const auto pairs = [&](const std::string& text, int line) {
    for (std::sregex_iterator it(text.begin(), text.end(), kPair), end; it != end; ++it) {
      section.links.emplace_back(Number((*it)[1].str(), line, "a link"), Number((*it)[2].str(), line, "a link"));
    }
  };
  std::size_t i = at + 1;
  while (i < section.lines.size() && Trim(section.lines[i].text).empty()) ++i;
  if (i == section.lines.size()) Fail(counting.number, "no links after it");
  if (IsTableLine(section.lines[i])) {
    const Table table = ReadTable(section.lines, i, RowFit::PadOrCut);
    static const std::regex kNumbers(R"re(^(\d+) to (\d+)$)re");
    for (const Row& row : table.rows) {
      if (!std::regex_match(row.cells[0], match, kNumbers)) Fail(row.line, "not link numbers: " + row.cells[0]);
      const std::size_t before = section.links.size();
      pairs(row.cells[1], row.line);
      if (Number(match[1].str(), row.line, "a link") != static_cast<int>(before) + 1 ||
          Number(match[2].str(), row.line, "a link") != static_cast<int>(section.links.size())) {
        Fail(row.line, "the row does not hold links " + row.cells[0]);
      }
    }
  } else {
    static const std::regex kList(R"re(^\d+-\d+(?:, \d+-\d+)*\.?$)re");
    const Line& list = section.lines[i];
    if (!std::regex_match(Trim(list.text), kList)) Fail(list.number, "not a list of links");
    pairs(list.text, list.number);
  }
  if (static_cast<int>(section.links.size()) != count) {
    Fail(counting.number, "counts " + std::to_string(count) + " links; " + std::to_string(section.links.size()) +
                              " follow");
  }
}

// "Situation 16 (the town), 19 features: <list>." and its kin: the
// situation's new features.
// The situation is rows[situation], which ends up with its new features.
void ChangeFeatures(const std::string& text, std::vector<PlanRow>& rows, int line) {
  static const std::regex kHead(R"re(^Situation (\d+)(?: \(([^)]*)\))?(?:, (\d+) features)?: (.*?)\.?$)re");
  std::smatch match;
  if (!std::regex_match(text, match, kHead)) Fail(line, "not a situation's features: \"" + text + "\"");
  const int situation = Number(match[1].str(), line, "a situation");
  if (situation >= static_cast<int>(rows.size())) Fail(line, "no situation " + match[1].str());
  const PlanRow& base = rows[static_cast<std::size_t>(situation)];
  const std::string remark = match[2].str();
  if (remark.rfind("ST_", 0) == 0 && SituationTypeNamed(remark, line) != base.situation.type) {
    Fail(line, "situation " + match[1].str() + " is not an " + remark);
  }
  const std::string body = match[4].str();
  std::vector<PlanFeature> features;
  static const std::regex kKept(R"re(\bfirst (\w+) entries (?:are )?unchanged\b)re");
  std::smatch kept;
  if (body == "no features") {
    // none
  } else if (std::regex_search(body, kept, kKept)) {
    const int n = CountWord(kept[1].str(), line);
    if (n > static_cast<int>(base.situation.features.size())) Fail(line, "keeps more entries than there are");
    auto it = base.situation.features.begin();
    for (int k = 0; k < n; ++k) features.push_back(*it++);
    static const std::regex kList(R"re(\b(?:then|in the order) ([^;]+))re");
    std::smatch list;
    if (!std::regex_search(body, list, kList)) Fail(line, "the entries after the kept ones are not listed");
    const std::vector<PlanFeature> listed = Features(Trim(list[1].str()), Notation::Letters, "", line);
    // "the six ores come in the order ...": the same number, reordered.
    static const std::regex kReordered(R"re(\bthe (\w+) \w+ come in the order\b)re");
    std::smatch reordered;
    if (std::regex_search(body, reordered, kReordered) &&
        (CountWord(reordered[1].str(), line) != static_cast<int>(listed.size()) ||
         n + static_cast<int>(listed.size()) != static_cast<int>(base.situation.features.size()))) {
      Fail(line, "the reordered entries and the kept ones are not the situation's");
    }
    features.insert(features.end(), listed.begin(), listed.end());
  } else {
    std::string list = Trim(WithoutRemarks(body));
    if (list.size() > 5 && list.compare(list.size() - 5, 5, " only") == 0) list.resize(list.size() - 5);
    features = Features(list, Notation::Letters, "", line);
  }
  if (match[3].matched && Number(match[3].str(), line, "a count") != static_cast<int>(features.size())) {
    Fail(line, "counts " + match[3].str() + " features and lists " + std::to_string(features.size()));
  }
  rows[static_cast<std::size_t>(situation)].situation.features.assign(features.begin(), features.end());
}

// The variant whose opening line is lines[at], on the plans read so far.
PlanData ReadVariant(const Section& section, std::size_t at, const std::vector<PlanData>& done) {
  const Line& opening = section.lines[at];
  static const std::regex kName(std::string(R"re(^\*Variant ()re") + kPlanName + R"re()\.\*)re");
  static const std::regex kBase(std::string(R"re(\bthose of ()re") + kPlanName + ")");
  static const std::regex kEvery(R"re(\b[Ee]very situation carries tag set (\w+)\b)re");
  std::smatch match;
  std::regex_search(opening.text, match, kName);
  PlanData plan;
  plan.name = match[1].str();
  plan.line = opening.number;
  const PlanData* base = done.empty() ? nullptr : &done.front();
  if (std::regex_search(opening.text, match, kBase)) {
    base = nullptr;
    for (const PlanData& other : done) {
      if (other.name == match[1].str()) base = &other;
    }
  } else if (opening.text.find("as above") == std::string::npos) {
    Fail(opening.number, "a variant without the plan it differs from");
  }
  if (base == nullptr) Fail(opening.number, "no plan given in full before it");
  plan.rows = base->rows;
  for (PlanRow& row : plan.rows) {
    row.tagSet.clear();  // the table's, unless the variant says otherwise
    row.tagLine = 0;
  }
  const auto everySituation = [&](const std::string& set, int line) {
    for (PlanRow& row : plan.rows) {
      row.tagSet = set;
      row.tagLine = line;
    }
  };
  if (std::regex_search(opening.text, match, kEvery)) everySituation(match[1].str(), opening.number);

  bool begun = false;
  for (std::size_t i = at + 1; i < section.lines.size();) {
    const Line& line = section.lines[i];
    const std::string text = Trim(line.text);
    if (text.empty()) {
      ++i;
      continue;
    }
    if (IsTableLine(line)) {
      const Table table = ReadTable(section.lines, i, RowFit::PadOrCut);
      for (PlanRow& row : ReadSituationTable(section, table)) {
        const int s = row.situation.index;
        if (s < 0 || s >= static_cast<int>(plan.rows.size())) Fail(row.line, "no situation " + std::to_string(s));
        const Situation& old = plan.rows[static_cast<std::size_t>(s)].situation;
        if (old.regionIndex != row.situation.regionIndex || old.type != row.situation.type ||
            old.parentIndex != row.situation.parentIndex) {
          Fail(row.line, "the row moves situation " + std::to_string(s) + " to another region, type or parent");
        }
        plan.rows[static_cast<std::size_t>(s)] = std::move(row);
      }
      begun = true;
      continue;
    }
    if (text.rfind("- ", 0) != 0) {
      if (begun || text.rfind("*Variant", 0) == 0 || text.rfind("**", 0) == 0) break;
      Fail(line.number, "neither rows nor bullets of the variant");
    }
    begun = true;
    const std::string bullet = text.substr(2);
    if (std::regex_search(bullet, match, kEvery)) {
      everySituation(match[1].str(), line.number);
    } else if (bullet.find("as the tag-set table gives") != std::string::npos) {
      // the table's sets
    } else {
      ChangeFeatures(bullet, plan.rows, line.number);
    }
    ++i;
  }
  return plan;
}

// The situations' tags: the table's set, which a row or sentence that names
// one must agree with.
void GiveTags(const Section& section, PlanData& plan) {
  for (PlanRow& row : plan.rows) {
    const int s = row.situation.index;
    const std::string table = section.sets.assigned(plan.name, s);
    const int line = row.tagLine != 0 ? row.tagLine : row.line;
    if (!row.tagSet.empty() && !table.empty() && row.tagSet != table) {
      Fail(line, plan.name + " situation " + std::to_string(s) + " carries " + row.tagSet +
                     ", but the tag-set table gives it " + table);
    }
    const std::string set = table.empty() ? row.tagSet : table;
    if (set.empty()) Fail(line, plan.name + " situation " + std::to_string(s) + " is given no tag set");
    row.situation.tags = section.sets.tags(set, line);
  }
}

std::vector<GamePlan> ReadSection(Section& section) {
  std::vector<GamePlan> plans;
  static const std::regex kFull(std::string(R"re(\bSituations of ()re") + kPlanName + ")");
  // A section without a plan in full (prose about the plans) gives none.
  if (std::none_of(section.lines.begin(), section.lines.end(),
                   [](const Line& line) { return std::regex_search(line.text, kFull); })) {
    return plans;
  }
  const std::vector<Table> tables = Tables(section.lines, RowFit::PadOrCut);
  std::optional<int> impliedLevel;
  static const std::regex kImplied(R"re(\bA Mining tag has .*\bminingLevel (\d+))re");
  for (const Line& line : section.lines) {
    std::smatch match;
    if (std::regex_search(line.text, match, kImplied)) impliedLevel = Number(match[1].str(), line.number, "a level");
  }
  bool regions = false;
  bool sets = false;
  static const std::regex kGift(R"re("(item/[a-z0-9_]+)")re");
  for (const Table& table : tables) {
    if (!regions && table.header.size() >= 2 && table.header[0] == "region" && table.header[1] == "type") {
      ReadRegionTable(section, table);
      regions = true;
    } else if (!table.header.empty() && table.header[0] == "set") {
      if (sets) Fail(table.line, "a second tag-set table");
      section.sets.read(table, impliedLevel);
      sets = true;
    }
    for (const Row& row : table.rows) {
      std::smatch match;
      if (row.cells[0] == "give key" && std::regex_search(row.cells.back(), match, kGift)) {
        section.giftItem = match[1].str();
      }
    }
  }
  if (!regions) Fail(section.lines.front().number, "no region table");
  if (!sets) Fail(section.lines.front().number, "no tag-set table");

  std::vector<PlanData> done;
  static const std::regex kStatedSet(R"re(\b(?:tags is|carries tag set) (\w+)\b)re");
  static const std::regex kLinks(R"re(\b\d+ (?:links|pairs) below\b)re");
  static const std::regex kVariant(R"re(^\*Variant )re");
  for (std::size_t i = 0; i < section.lines.size(); ++i) {
    const Line& line = section.lines[i];
    std::smatch match;
    if (std::regex_search(line.text, match, kFull)) {
      if (!done.empty()) Fail(line.number, "a second plan in full");
      PlanData plan;
      plan.name = match[1].str();
      plan.line = line.number;
      std::size_t t = i + 1;
      while (t < section.lines.size() && !IsTableLine(section.lines[t])) ++t;
      if (t == section.lines.size()) Fail(line.number, "no situation table after it");
      plan.rows = ReadSituationTable(section, ReadTable(section.lines, t, RowFit::PadOrCut));
      if (std::regex_search(line.text, match, kStatedSet)) {
        for (PlanRow& row : plan.rows) {
          if (row.tagSet.empty()) {
            row.tagSet = match[1].str();
            row.tagLine = line.number;
          }
        }
      }
      for (std::size_t s = 0; s < plan.rows.size(); ++s) {
        if (plan.rows[s].situation.index != static_cast<int>(s)) {
          Fail(plan.rows[s].line, "situations are not numbered 0, 1, 2, ...");
        }
      }
      done.push_back(std::move(plan));
    } else if (std::regex_search(line.text, kLinks)) {
      if (!section.links.empty()) Fail(line.number, "a second list of links");
      ReadLinks(section, i);
    } else if (std::regex_search(line.text, kVariant)) {
      if (done.empty()) Fail(line.number, "a variant before the plan in full");
      done.push_back(ReadVariant(section, i, done));
    }
  }
  if (done.empty()) return plans;
  if (section.links.empty()) Fail(done.front().line, "no links");

  // The region table's situation column against the rows.
  for (const auto& [region, listed] : section.regionSituations) {
    std::vector<int> own;
    for (const PlanRow& row : done.front().rows) {
      if (row.situation.regionIndex == region) own.push_back(row.situation.index);
    }
    if (SituationList(listed.second, listed.first) != own) {
      Fail(listed.first, "region " + std::to_string(region) + " holds other situations than " + listed.second);
    }
  }
  // Every plan and situation the tag-set table names exists.
  for (const auto& [user, line] : section.sets.users()) {
    const auto plan = std::find_if(done.begin(), done.end(), [&](const PlanData& p) { return p.name == user.first; });
    if (plan == done.end()) Fail(line, "a tag set for " + user.first + ", which the section does not give");
    if (user.second >= static_cast<int>(plan->rows.size())) {
      Fail(line, "a tag set for situation " + std::to_string(user.second) + " of " + user.first);
    }
  }
  if (static_cast<int>(section.vertices.size()) != static_cast<int>(done.front().rows.size()) ||
      section.vertices.front() != 0) {
    Fail(done.front().line, "the graph's vertices are not the situations");
  }
  for (PlanData& plan : done) {
    GiveTags(section, plan);
    std::vector<Situation> situations;
    for (const PlanRow& row : plan.rows) situations.push_back(row.situation);
    plans.push_back(AssemblePlan(plan.name, section.regions, situations, section.vertices, section.links));
  }
  return plans;
}

}  // namespace

bool HoldsPlanRows(const std::string& path) {
  static const std::regex kFull(std::string(R"re(\bSituations of `?)re") + kPlanName);
  return AnyLineMatches(path, kFull);
}

bool ReadPlanRows(const std::string& path, std::vector<GamePlan>& plans, std::string& error) {
  return ReadPlanSections(path, Plain,
                          [](std::vector<Line> lines) {
                            Section section;
                            section.lines = std::move(lines);
                            return ReadSection(section);
                          },
                          plans, error);
}

}  // namespace tq::planconvert
