#include "planfeaturerows.h"

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <utility>

#include "planreading.h"
#include "tq/common/data/resourceid.h"

namespace tq::planconvert {

namespace {

using PFT = PlanFeatureType;

// ---------------------------------------------------------------------------
// Features: a kind and its settings, as the table's cells or a change's words
// write them.

struct Phrase {
  PFT kind{};
  std::string settings;  // without remarks dropped: the words a change may swap
};

std::uint16_t NamedBlock(const std::string& number, const std::string& name, int line) {
  const std::uint16_t block = BlockNamed(name, line);
  if (Number(number, line, "a block") != block) Fail(line, "block " + number + " is not " + name);
  return block;
}

// The word the plan diagram prints for a region feature's type (the type's
// name for the castle entrance); none for the mountain's rooms.
void CheckFeatureWord(int type, const std::string& word, int line) {
  static const std::map<int, std::string> kWords = {
      {64, "surface cave"}, {65, "cove"}, {66, "ruins"}, {67, "hive"}, {68, "cave"}, {140, "MountainCastleEntrance"}};
  const auto it = kWords.find(type);
  const std::string expected = it == kWords.end() ? "" : it->second;
  if (word != expected) Fail(line, "feature type " + std::to_string(type) + " is not \"" + word + "\"");
}

PlanFeature FeatureOf(const Phrase& phrase, int line) {
  static const std::regex kGroup(R"re(^(.*?);? ?group (\d+)$)re");
  static const std::regex kDoor(
      R"re(^to region (\d+) door (\d+), (RP_[A-Z_]+), "([^"]+)"(?:, locked, key "([^"]+)")?$)re");
  static const std::regex kRegionFeature(
      R"re(^feature type (\d+)(?: \(([^)]*)\))?(?:, second block type (\d+) \((\w+)\))?$)re");
  static const std::regex kOre(R"re(^(OT_[A-Z_]+), rarity (\d+)(?: \([a-z ]+\))?$)re");
  static const std::regex kHome(R"re(^home kind (\d+)$)re");
  static const std::regex kWo(R"re(^"([^"]+)", (RL_[A-Z_]+)$)re");
  static const std::regex kNpc(R"re(^(RL_[A-Z_]+)$)re");
  static const std::regex kSeam(R"re(^seam block (\d+) \((\w+)\)$)re");
  static const std::regex kObstruction(R"re(^obstruction block (\d+) \((\w+)\)$)re");
  static const std::regex kMoonstone(R"re(^moonstone type (\d+) \((\w+)\)$)re");
  static const std::regex kGive(R"re(^gives (\d+) x "([^"]+)"$)re");
  std::string text = Trim(phrase.settings);
  std::smatch match;
  int group = -1;
  if (std::regex_match(text, match, kGroup)) {
    group = Number(match[2].str(), line, "a group");
    text = Trim(match[1].str());
  }
  PlanFeature feature(phrase.kind);
  feature.index = group;
  const bool plain = text.empty() || text == "-";
  bool read = false;
  switch (phrase.kind) {
    case PFT::Door:
      if ((read = std::regex_match(text, match, kDoor))) {
        feature.door.toRegion = Number(match[1].str(), line, "a region");
        feature.door.toRegionDoor = Number(match[2].str(), line, "a door");
        feature.door.position = PositionNamed(match[3].str(), line);
        feature.door.wo = GetResourceID(match[4].str());
        if (match[5].matched) {
          feature.door.locked = true;
          feature.door.key = GetResourceID(match[5].str());
        }
      }
      break;
    case PFT::RegionFeature:
      if ((read = std::regex_match(text, match, kRegionFeature))) {
        feature.feature.type = Number(match[1].str(), line, "a feature type");
        CheckFeatureWord(feature.feature.type, match[2].str(), line);
        if (match[3].matched) feature.feature.hiveBlock = NamedBlock(match[3].str(), match[4].str(), line);
      }
      break;
    case PFT::Ore:
      if ((read = std::regex_match(text, match, kOre))) {
        feature.oreType = OreNamed(match[1].str(), line);
        feature.oreFrequency = Number(match[2].str(), line, "a rarity");
      }
      break;
    case PFT::Home:
      if ((read = std::regex_match(text, match, kHome)))
        feature.homeStyle = Number(match[1].str(), line, "a home kind");
      break;
    case PFT::Wo:
      if ((read = std::regex_match(text, match, kWo))) {
        feature.wo = GetResourceID(match[1].str());
        feature.recipeList = RecipeListNamed(match[2].str(), line);
      }
      break;
    case PFT::Npc:
      if ((read = std::regex_match(text, match, kNpc))) feature.recipeList = RecipeListNamed(match[1].str(), line);
      break;
    case PFT::Seam:
      if ((read = std::regex_match(text, match, kSeam)))
        feature.seamBlock = NamedBlock(match[1].str(), match[2].str(), line);
      break;
    case PFT::Obstruction:
      if ((read = std::regex_match(text, match, kObstruction))) {
        feature.obstructionBlock = NamedBlock(match[1].str(), match[2].str(), line);
      }
      break;
    case PFT::Moonstone:
      if ((read = plain)) break;
      if ((read = std::regex_match(text, match, kMoonstone))) {
        static const char* const kMoonstones[] = {"unknown", "pale", "mesa", "pyre"};
        const int type = Number(match[1].str(), line, "a moonstone type");
        if (type < 0 || type > 3 || match[2].str() != kMoonstones[type]) Fail(line, "not a moonstone: " + text);
        feature.moonstoneType = static_cast<MoonstoneType>(type);
      }
      break;
    case PFT::GiveToPlayer:
      if ((read = std::regex_match(text, match, kGive))) {
        feature.giveItems.push_back(
            RegionWOItem(GetResourceID(match[2].str()), Number(match[1].str(), line, "a count")));
      }
      break;
    case PFT::Bones:
    case PFT::Trees:
    case PFT::MobGroup:
      read = plain;
      break;
    default:
      break;
  }
  if (!read) Fail(line, "not the settings of " + std::string(PlanFeatureTypeName(phrase.kind)) + ": \"" + text + "\"");
  return feature;
}

// "PFT_ORE OT_COAL, rarity 2 (common)", "PFT_WO ("wo/grindstone",
// RL_GRINDSTONE; group 0)", "PFT_TREES with default settings".
Phrase PhraseOf(const std::string& text, int line) {
  static const std::regex kPhrase(R"re(^(PFT_[A-Z_]+)(?: (.*))?$)re");
  std::smatch match;
  const std::string trimmed = Trim(text);
  if (!std::regex_match(trimmed, match, kPhrase)) Fail(line, "not a feature: \"" + trimmed + "\"");
  Phrase phrase{FeatureKindNamed(match[1].str(), line), Trim(match[2].str())};
  std::string& s = phrase.settings;
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = Trim(s.substr(1, s.size() - 2));
  if (s == "with default settings" || s == "all defaults") s.clear();
  return phrase;
}

PlanFeature FeatureOf(const std::string& text, int line) { return FeatureOf(PhraseOf(text, line), line); }

// "A (..), B (..) and C (..)" or "A, then B, then C".
std::vector<std::string> PhraseList(const std::string& text) {
  if (text.find(", then ") != std::string::npos) return Split(text, ", then ");
  std::vector<std::string> phrases;
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')') --depth;
    if (depth != 0) continue;
    for (const char* cut : {", and PFT_", ", PFT_", " and PFT_"}) {
      const std::string by(cut);
      if (text.compare(i, by.size(), by) == 0) {
        phrases.push_back(Trim(text.substr(start, i - start)));
        start = i + by.size() - 4;
        i = start - 1;
        break;
      }
    }
  }
  phrases.push_back(Trim(text.substr(start)));
  return phrases;
}

// "# 1 A, # 2 B and # 3 C": each position with its words.
std::vector<std::pair<int, std::string>> Marked(const std::string& text, int line) {
  static const std::regex kMark(R"re((?:^|, and |, | and )# (\d+)(?: |$))re");
  std::vector<std::pair<int, std::string>> marked;
  std::size_t last = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), kMark), end; it != end; ++it) {
    if (!marked.empty())
      marked.back().second = Trim(text.substr(last, static_cast<std::size_t>(it->position()) - last));
    else if (it->position() != 0)
      Fail(line, "words before the first #: \"" + text + "\"");
    marked.emplace_back(Number((*it)[1].str(), line, "a position"), "");
    last = static_cast<std::size_t>(it->position() + it->length());
  }
  if (marked.empty()) Fail(line, "no # in \"" + text + "\"");
  marked.back().second = Trim(text.substr(last));
  return marked;
}

// A remark at the end ("(variant 2's features 7 to 9, here in group 0)",
// "(only the three doors remain)") says nothing the rule needs.
std::string WithoutEndRemark(const std::string& text) {
  std::string out = Trim(text);
  if (out.empty() || out.back() != ')') return out;
  int depth = 0;
  for (std::size_t i = out.size(); i-- > 0;) {
    if (out[i] == ')') ++depth;
    if (out[i] == '(' && --depth == 0) {
      const std::string inside = out.substr(i + 1);
      for (const char* opener : {"variant", "only ", "the ", "rarity "}) {
        if (inside.rfind(opener, 0) == 0 && i > 0 && out[i - 1] == ' ') return Trim(out.substr(0, i));
      }
      return out;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Tags.

std::vector<Tag> ListTags(const std::string& text, int line) {
  static const std::regex kItem(R"re(^Item "([^"]+)" named "([^"]+)"$)re");
  return TagsWritten(Split(text, "; "), kItem, line);
}

// ---------------------------------------------------------------------------
// A variant's changes to one situation's features, and the rule that makes
// its list from the base's.

struct Placed {
  int position;
  PlanFeature feature;
  bool replaces;  // the base feature at that position leaves
};

struct Edit {
  int line = 0;
  std::vector<Placed> placed;
  std::set<int> dropped;  // base positions
  std::vector<PlanFeature> appended;
  int total = -1;
  bool adding = false;                              // the rows so far add features
  int added = 0;                                    // how many features the rows say they add
  std::vector<std::pair<int, PlanFeature>> checks;  // the variant's feature at a position
};

std::vector<PlanFeature> Applied(const std::vector<PlanFeature>& base, const Edit& edit) {
  const int line = edit.line;
  std::set<int> removed = edit.dropped;
  for (const int d : edit.dropped) {
    if (d >= static_cast<int>(base.size())) Fail(line, "no feature # " + std::to_string(d) + " to leave out");
  }
  for (const Placed& p : edit.placed) {
    if (p.replaces) removed.insert(p.position);
  }
  std::vector<PlanFeature> kept;
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (!removed.count(static_cast<int>(i))) kept.push_back(base[i]);
  }
  const std::size_t fixed = edit.placed.size() + edit.appended.size();
  const auto inserted =
      std::count_if(edit.placed.begin(), edit.placed.end(), [](const Placed& p) { return !p.replaces; });
  if (static_cast<std::size_t>(inserted) + edit.appended.size() != static_cast<std::size_t>(edit.added)) {
    Fail(line, "the rows add " + std::to_string(inserted + static_cast<long>(edit.appended.size())) + ", not " +
                   std::to_string(edit.added) + " features");
  }
  if (edit.total >= 0) {
    if (static_cast<std::size_t>(edit.total) < fixed || kept.size() + fixed < static_cast<std::size_t>(edit.total)) {
      Fail(line, "the changes do not make " + std::to_string(edit.total) + " features");
    }
    kept.resize(static_cast<std::size_t>(edit.total) - fixed, PlanFeature(PFT::Door));
  }
  std::vector<std::optional<PlanFeature>> list(kept.size() + fixed);
  for (const Placed& p : edit.placed) {
    if (p.position < 0 || p.position >= static_cast<int>(list.size())) {
      Fail(line, "# " + std::to_string(p.position) + " lies beyond the " + std::to_string(list.size()) + " features");
    }
    if (list[static_cast<std::size_t>(p.position)]) Fail(line, "# " + std::to_string(p.position) + " given twice");
    list[static_cast<std::size_t>(p.position)] = p.feature;
  }
  std::vector<PlanFeature> rest = kept;
  rest.insert(rest.end(), edit.appended.begin(), edit.appended.end());
  std::size_t next = 0;
  for (std::optional<PlanFeature>& slot : list) {
    if (!slot) slot = rest[next++];
  }
  std::vector<PlanFeature> features;
  for (const std::optional<PlanFeature>& slot : list) features.push_back(*slot);
  for (const auto& [position, feature] : edit.checks) {
    if (position >= static_cast<int>(features.size()) || !(features[static_cast<std::size_t>(position)] == feature)) {
      Fail(line, "the changes do not put that feature at # " + std::to_string(position));
    }
  }
  return features;
}

// ---------------------------------------------------------------------------
// The layout.

struct SitRow {
  int line = 0;
  Situation situation{ST_STANDARD};
  std::string tagCell;
  std::vector<PlanFeature> features;
  std::vector<Phrase> phrases;
};

struct Variant {
  int number = 0;
  int line = 0;
  std::string name;
  std::map<int, Edit> edits;
  std::map<int, std::vector<Tag>> tags;
};

struct Stated {
  int line = 0;
  int regions = -1, situations = -1, features = -1, tags = -1;
};

struct Layout {
  std::string name;
  std::string stem;  // "b4_14_bone_silver"
  int base = -1;     // the variant given in full
  std::vector<RegionPlan> regions;
  std::map<std::string, std::vector<Tag>> lists;
  std::vector<SitRow> rows;
  std::vector<std::pair<int, int>> links;
  int linksLine = 0, vertices = -1;
  std::vector<Variant> variants;  // in the order of the changes table
  std::map<std::string, Stated> stated;
  int featuresLine = 0;
  std::vector<int> featureless;
};

std::vector<Tag> TagsNamed(const Layout& layout, const std::string& text, int line) {
  static const std::regex kList(R"re(^list (\w+)$)re");
  std::smatch match;
  if (std::regex_match(text, match, kList)) {
    const auto it = layout.lists.find(match[1].str());
    if (it == layout.lists.end()) Fail(line, "no tag list " + match[1].str());
    return it->second;
  }
  return ListTags(text, line);
}

const SitRow& RowOf(const Layout& layout, int s, int line) {
  if (s < 0 || s >= static_cast<int>(layout.rows.size())) Fail(line, "no situation " + std::to_string(s));
  return layout.rows[static_cast<std::size_t>(s)];
}

void SetTags(const Layout& layout, Variant& variant, const std::vector<int>& situations, const std::vector<Tag>& tags,
             const std::string& insteadOf, int line) {
  for (const int s : situations) {
    const SitRow& row = RowOf(layout, s, line);
    if (!insteadOf.empty() && row.tagCell != "list " + insteadOf) {
      Fail(line, "situation " + std::to_string(s) + " has not list " + insteadOf);
    }
    if (!variant.tags.emplace(s, tags).second) Fail(line, "situation " + std::to_string(s) + " given tags twice");
  }
}

// "OT_COAL instead of OT_SILVER_ORE" (words of the base feature swapped) or
// "PFT_MOB_GROUP with default settings instead of PFT_ORE OT_COAL, ...".
void PlaceInstead(const SitRow& row, Edit& edit, int position, const std::string& text, int line) {
  const std::size_t at = text.find(" instead of ");
  const std::string now = Trim(text.substr(0, at));
  const std::string was = Trim(text.substr(at + 12));
  if (position >= static_cast<int>(row.features.size())) Fail(line, "no feature # " + std::to_string(position));
  const Phrase& base = row.phrases[static_cast<std::size_t>(position)];
  PlanFeature feature;
  if (was.rfind("PFT_", 0) == 0) {
    if (!(FeatureOf(was, line) == row.features[static_cast<std::size_t>(position)])) {
      Fail(line, "# " + std::to_string(position) + " is not " + was);
    }
    feature = FeatureOf(now, line);
  } else {
    const std::size_t in = base.settings.find(was);
    if (in == std::string::npos) Fail(line, "# " + std::to_string(position) + " has no " + was);
    Phrase changed = base;
    changed.settings.replace(in, was.size(), now);
    feature = FeatureOf(changed, line);
  }
  edit.placed.push_back({position, feature, true});
}

void PlaceMarked(Edit& edit, const std::string& text, bool adding, int line) {
  for (const auto& [position, words] : Marked(text, line)) {
    edit.placed.push_back({position, FeatureOf(words, line), !adding});
  }
}

int CountWord(const std::string& word, int line) {
  const int count = NumberWord(word);
  if (count == 0) Fail(line, "not a count: " + word);
  return count;
}

int LeadingDoors(const SitRow& row) {
  int doors = 0;
  while (doors < static_cast<int>(row.features.size()) &&
         row.features[static_cast<std::size_t>(doors)].type == PFT::Door)
    ++doors;
  return doors;
}

// One clause of "situation 19: ...".
void ReadClause(const SitRow& row, Edit& edit, std::string clause, int line) {
  clause = WithoutEndRemark(clause);
  const int baseSize = static_cast<int>(row.features.size());
  static const std::regex kOnly(R"re(^only the (door|two doors|three doors)(?: # 0)?(?: \(no features (.+)\))?$)re");
  static const std::regex kNone(R"re(^no features (.+)$)re");
  static const std::regex kWithout(R"re(^without (.+)$)re");
  static const std::regex kRange(R"re(^# (\d+) to # (\d+)$)re");
  static const std::regex kBecomes(R"re(^the (.+) becomes # (\d+)$)re");
  static const std::regex kMore(
      R"re(^(\w+) more features?(?: after (?:the door|the two doors|# \d+))?(?:: |, | )(.+)$)re");
  static const std::regex kEach(
      R"re(^# (\d+) and # (\d+), each (.+?)(?:, before the (.+), which becomes # (\d+))?$)re");
  static const std::regex kAt(R"re(^(\d+), (PFT_.+)$)re");
  static const std::regex kAfter(R"re(^after the (door|two doors), (\w+) features(?: instead of (\w+))?: (.+)$)re");
  static const std::regex kOne(R"re(^one feature,? (.+)$)re");
  static const std::regex kFewer(R"re(^one (PFT_[A-Z_]+) fewer: (.+)$)re");
  static const std::regex kAre(
      R"re(^features? (\d+)(?: (to|and) (\d+))? are (.+?)(?: instead of (?:the \w+ PFT_[A-Z_]+ )?features (\d+) to (\d+))?$)re");
  static const std::regex kOnlyOne(R"re(^one (PFT_[A-Z_]+) only, feature (\d+) (.+)$)re");
  std::smatch m;
  if (std::regex_match(clause, m, kOnly)) {
    const int doors = m[1].str() == "door" ? 1 : CountWord(Split(m[1].str(), " ")[0], line);
    std::vector<int> others;
    for (int i = 0; i < baseSize; ++i) {
      if (row.features[static_cast<std::size_t>(i)].type != PFT::Door) others.push_back(i);
    }
    if (baseSize - static_cast<int>(others.size()) != doors) Fail(line, "the situation has not " + m[1].str());
    if (m[2].matched && IndexList(m[2].str(), line, "a feature") != others)
      Fail(line, "those are not its other features");
    edit.dropped.insert(others.begin(), others.end());
  } else if (std::regex_match(clause, m, kNone)) {
    for (const int d : IndexList(m[1].str(), line, "a feature")) edit.dropped.insert(d);
  } else if (std::regex_match(clause, m, kWithout)) {
    const std::string what = m[1].str();
    if (std::regex_match(what, m, kRange)) {
      for (int d = Number(m[1].str(), line, "a position"); d <= Number(m[2].str(), line, "a position"); ++d)
        edit.dropped.insert(d);
    } else {
      for (const auto& [position, words] : Marked(what, line)) {
        if (position >= baseSize || !(FeatureOf(words, line) == row.features[static_cast<std::size_t>(position)])) {
          Fail(line, "# " + std::to_string(position) + " is not " + words);
        }
        edit.dropped.insert(position);
      }
    }
  } else if (std::regex_match(clause, m, kBecomes)) {
    edit.checks.emplace_back(Number(m[2].str(), line, "a position"), FeatureOf(m[1].str(), line));
  } else if (std::regex_match(clause, m, kMore)) {
    edit.adding = true;
    const int count = CountWord(m[1].str(), line);
    edit.added += count;
    const std::string rest = m[2].str();
    if (std::regex_match(rest, m, kEach)) {
      const PlanFeature feature = FeatureOf(m[3].str(), line);
      edit.placed.push_back({Number(m[1].str(), line, "a position"), feature, false});
      edit.placed.push_back({Number(m[2].str(), line, "a position"), feature, false});
      if (m[4].matched) edit.checks.emplace_back(Number(m[5].str(), line, "a position"), FeatureOf(m[4].str(), line));
      if (count != 2) Fail(line, "two features, not " + std::to_string(count));
    } else if (rest.rfind("# ", 0) == 0) {
      PlaceMarked(edit, rest, true, line);
    } else if (std::regex_match(rest, m, kAt)) {
      edit.placed.push_back({Number(m[1].str(), line, "a position"), FeatureOf(m[2].str(), line), false});
    } else {
      const std::vector<std::string> phrases = PhraseList(rest);
      if (static_cast<int>(phrases.size()) != count) Fail(line, "not " + std::to_string(count) + " features");
      for (const std::string& phrase : phrases) edit.appended.push_back(FeatureOf(phrase, line));
    }
  } else if (std::regex_match(clause, m, kAfter)) {
    edit.adding = false;
    const int doors = m[1].str() == "door" ? 1 : 2;
    if (LeadingDoors(row) < doors) Fail(line, "the situation does not begin with " + m[1].str());
    edit.total = doors + CountWord(m[2].str(), line);
    if (m[3].matched && baseSize - doors != CountWord(m[3].str(), line)) {
      Fail(line, "the situation has not " + m[3].str() + " features after " + m[1].str());
    }
    PlaceMarked(edit, m[4].str(), false, line);
  } else if (std::regex_match(clause, m, kOne)) {
    edit.total = 1;
    const std::string rest = m[1].str();
    if (rest.rfind("# ", 0) == 0) {
      PlaceMarked(edit, rest, false, line);
    } else {
      edit.placed.push_back({0, FeatureOf(rest, line), true});
    }
  } else if (std::regex_match(clause, m, kFewer)) {
    const PFT kind = FeatureKindNamed(m[1].str(), line);
    if (std::none_of(row.features.begin(), row.features.end(), [&](const PlanFeature& f) { return f.type == kind; })) {
      Fail(line, "the situation has no " + m[1].str());
    }
    edit.total = baseSize - 1;
    ReadClause(row, edit, m[2].str(), line);
  } else if (std::regex_match(clause, m, kAre)) {
    const int first = Number(m[1].str(), line, "a position");
    const int second = m[3].matched ? Number(m[3].str(), line, "a position") : first;
    std::vector<int> positions;
    if (m[2].str() == "and") {
      positions = {first, second};
    } else {
      for (int p = first; p <= second; ++p) positions.push_back(p);
    }
    const std::vector<std::string> phrases = PhraseList(m[4].str());
    if (phrases.size() != positions.size()) Fail(line, "not one feature a position");
    for (std::size_t i = 0; i < phrases.size(); ++i)
      edit.placed.push_back({positions[i], FeatureOf(phrases[i], line), true});
    if (m[5].matched) {
      for (int d = Number(m[5].str(), line, "a position"); d <= Number(m[6].str(), line, "a position"); ++d)
        edit.dropped.insert(d);
    }
  } else if (std::regex_match(clause, m, kOnlyOne)) {
    edit.placed.push_back({Number(m[2].str(), line, "a position"), FeatureOf(m[3].str(), line), true});
  } else if (clause.rfind("# ", 0) == 0) {
    PlaceMarked(edit, clause, edit.adding, line);
  } else {
    Fail(line, "not a change: \"" + clause + "\"");
  }
}

void ReadChange(Layout& layout, Variant& variant, const std::string& cell, int line) {
  static const std::regex kName(R"re(^name "([^"]+)"(?:; (\d+) features and (\d+) tags(?: in all)?)?$)re");
  static const std::regex kTagsIn(R"re(^tags: (list \w+) (.+)$)re");
  static const std::regex kTagsOf(R"re(^situations? ([\d ,andto]+?), tags: (.+)$)re");
  static const std::regex kTagsColon(R"re(^situations? ([\d ,andto]+?): tags (.+?)(?: instead of list (\w+))?$)re");
  static const std::regex kPart(R"re(^(?:instead of list (\w+) )?in situations? (.+)$)re");
  static const std::regex kFeatures(
      R"re(^situation (\d+), features? (\d+)(?: (to|and) (\d+))?(?:, not in variant \d+)?: (.+)$)re");
  static const std::regex kMarks(R"re(^situation (\d+), # (\d+)(?: and # (\d+))?: (.+)$)re");
  static const std::regex kOtherOrder(R"re(^the two (PFT_[A-Z_]+) in the other order: (.+), then (.+)$)re");
  static const std::regex kHas(R"re(^situation (\d+) has (\d+) features: (.+)$)re");
  static const std::regex kTheDoors(R"re(^features (\d+) and (\d+) are the two doors of variant (\d+)\b.*$)re");
  static const std::regex kSituation(R"re(^situation (\d+): (.+)$)re");
  static const std::regex kClauses(R"re(; (?=without |no features |the ))re");
  const std::string text = WithoutEndRemark(cell);
  std::smatch m;
  auto editOf = [&](int s) -> Edit& {
    RowOf(layout, s, line);
    Edit& edit = variant.edits[s];
    if (edit.line == 0) edit.line = line;
    return edit;
  };
  if (std::regex_match(text, m, kName)) {
    if (m[1].str() != variant.name)
      Fail(line, "variant " + std::to_string(variant.number) + " is not named " + m[1].str());
    if (m[2].matched) {
      Stated& stated = layout.stated[variant.name];
      stated.line = line;
      stated.features = Number(m[2].str(), line, "a count");
      stated.tags = Number(m[3].str(), line, "a count");
    }
  } else if (std::regex_match(text, m, kTagsIn)) {
    const std::vector<Tag> tags = TagsNamed(layout, m[1].str(), line);
    std::string parts = m[2].str();
    parts = std::regex_replace(parts, std::regex(R"re(, (?:and )?(?=instead of |in situation))re"), "|");
    for (const std::string& part : Split(parts, "|")) {
      std::smatch p;
      if (!std::regex_match(part, p, kPart)) Fail(line, "not situations of a tag list: \"" + part + "\"");
      SetTags(layout, variant, IndexList(p[2].str(), line, "a situation"), tags, p[1].str(), line);
    }
  } else if (std::regex_match(text, m, kTagsOf)) {
    SetTags(layout, variant, IndexList(m[1].str(), line, "a situation"), TagsNamed(layout, m[2].str(), line), "", line);
  } else if (std::regex_match(text, m, kTagsColon)) {
    SetTags(layout, variant, IndexList(m[1].str(), line, "a situation"), TagsNamed(layout, m[2].str(), line),
            m[3].str(), line);
  } else if (std::regex_match(text, m, kFeatures)) {
    const int s = Number(m[1].str(), line, "a situation");
    Edit& edit = editOf(s);
    const SitRow& row = RowOf(layout, s, line);
    const int first = Number(m[2].str(), line, "a position");
    const int second = m[4].matched ? Number(m[4].str(), line, "a position") : first;
    const std::string rest = m[5].str();
    if (!m[3].matched && rest.find(" instead of ") != std::string::npos) {
      PlaceInstead(row, edit, first, rest, line);
      return;
    }
    std::vector<int> positions;
    if (m[3].str() == "and") {
      positions = {first, second};
    } else {
      for (int p = first; p <= second; ++p) positions.push_back(p);
    }
    const std::vector<std::string> phrases = PhraseList(rest);
    if (phrases.size() != positions.size()) Fail(line, "not one feature a position");
    for (std::size_t i = 0; i < phrases.size(); ++i)
      edit.placed.push_back({positions[i], FeatureOf(phrases[i], line), true});
  } else if (std::regex_match(text, m, kMarks)) {
    const int s = Number(m[1].str(), line, "a situation");
    Edit& edit = editOf(s);
    const SitRow& row = RowOf(layout, s, line);
    const int first = Number(m[2].str(), line, "a position");
    const std::string rest = m[4].str();
    std::smatch o;
    if (m[3].matched && std::regex_match(rest, o, kOtherOrder)) {
      const PFT kind = FeatureKindNamed(o[1].str(), line);
      const int second = Number(m[3].str(), line, "a position");
      for (const int p : {first, second}) {
        if (p >= static_cast<int>(row.features.size()) || row.features[static_cast<std::size_t>(p)].type != kind) {
          Fail(line, "# " + std::to_string(p) + " is not " + o[1].str());
        }
      }
      edit.placed.push_back({first, FeatureOf(Phrase{kind, o[2].str()}, line), true});
      edit.placed.push_back({second, FeatureOf(Phrase{kind, o[3].str()}, line), true});
    } else if (!m[3].matched && rest.find(" instead of ") != std::string::npos) {
      PlaceInstead(row, edit, first, rest, line);
    } else {
      Fail(line, "not a change: \"" + text + "\"");
    }
  } else if (std::regex_match(text, m, kHas)) {
    const int s = Number(m[1].str(), line, "a situation");
    Edit& edit = editOf(s);
    const SitRow& row = RowOf(layout, s, line);
    edit.total = Number(m[2].str(), line, "a count");
    std::smatch d;
    const std::string rest = m[3].str();
    if (!std::regex_match(rest, d, kTheDoors) || Number(d[3].str(), line, "a variant") != layout.base) {
      Fail(line, "not a list of features: \"" + rest + "\"");
    }
    for (const int p : {Number(d[1].str(), line, "a position"), Number(d[2].str(), line, "a position")}) {
      if (p >= static_cast<int>(row.features.size()) || row.features[static_cast<std::size_t>(p)].type != PFT::Door) {
        Fail(line, "# " + std::to_string(p) + " is not a door");
      }
      edit.checks.emplace_back(p, row.features[static_cast<std::size_t>(p)]);
    }
  } else if (std::regex_match(text, m, kSituation)) {
    const int s = Number(m[1].str(), line, "a situation");
    Edit& edit = editOf(s);
    const SitRow& row = RowOf(layout, s, line);
    std::string clauses = std::regex_replace(m[2].str(), kClauses, "|");
    for (const std::string& clause : Split(clauses, "|")) ReadClause(row, edit, clause, line);
  } else {
    Fail(line, "not a change: \"" + text + "\"");
  }
}

void ReadRegions(Layout& layout, const Table& table) {
  for (const Row& row : table.rows) {
    if (row.cells[2] != "defaults") Fail(row.line, "attributes other than the defaults");
  }
  if (!layout.regions.empty()) Fail(table.line, "a second region table");
  layout.regions = ReadRegionTable(table);
}

void ReadSituations(Layout& layout, const Table& table) {
  static const std::regex kChild(R"re(^ST_CHILD, parent (\d+)$)re");
  static const std::regex kNumber(R"re(^\d+$)re");
  if (!layout.rows.empty()) Fail(table.line, "a second situation table");
  for (const Row& cells : table.rows) {
    SitRow row;
    row.line = cells.line;
    std::smatch match;
    const std::string& type = cells.cells[1];
    if (std::regex_match(type, match, kChild)) {
      row.situation = Situation(ST_CHILD);
      row.situation.parentIndex = Number(match[1].str(), cells.line, "a parent");
    } else if (std::regex_match(type, kNumber)) {
      const int value = Number(type, cells.line, "a situation type");
      if (value < ST_STANDARD || value > ST_MOUNTAIN_CASTLE) Fail(cells.line, "no situation type " + type);
      row.situation = Situation(static_cast<SituationType>(value));
    } else {
      row.situation = Situation(SituationTypeNamed(type, cells.line));
    }
    row.situation.index = Number(cells.cells[0], cells.line, "a situation");
    if (row.situation.index != static_cast<int>(layout.rows.size()))
      Fail(cells.line, "the situations are not 0, 1, 2, ... in order");
    row.situation.regionIndex = Number(cells.cells[2], cells.line, "a region");
    if (row.situation.regionIndex >= static_cast<int>(layout.regions.size())) Fail(cells.line, "no such region");
    row.tagCell = cells.cells[3];
    TagsNamed(layout, row.tagCell, cells.line);  // read now, for the error's line
    layout.rows.push_back(std::move(row));
  }
}

void ReadFeatures(Layout& layout, const Table& table) {
  if (layout.rows.empty()) Fail(table.line, "features before the situations");
  int last = 0;
  for (const Row& cells : table.rows) {
    const int s = Number(cells.cells[0], cells.line, "a situation");
    if (s < last || s >= static_cast<int>(layout.rows.size()))
      Fail(cells.line, "the features are not in situation order");
    last = s;
    SitRow& row = layout.rows[static_cast<std::size_t>(s)];
    if (Number(cells.cells[1], cells.line, "a position") != static_cast<int>(row.features.size())) {
      Fail(cells.line, "situation " + cells.cells[0] + "'s features are not #0, #1, ... in order");
    }
    const Phrase phrase{FeatureKindNamed(cells.cells[2], cells.line), cells.cells[3]};
    row.features.push_back(FeatureOf(phrase, cells.line));
    row.phrases.push_back(phrase);
  }
}

void ReadVariants(Layout& layout, const Table& table) {
  static const std::regex kHeader(R"re(^differences from variant (\d+)$)re");
  std::smatch match;
  if (!std::regex_match(table.header[1], match, kHeader)) Fail(table.line, "not a table of differences");
  layout.base = Number(match[1].str(), table.line, "a variant");
  for (const Row& row : table.rows) {
    const int number = Number(row.cells[0], row.line, "a variant");
    if (number == layout.base) Fail(row.line, "changes to the variant given in full");
    auto it = std::find_if(layout.variants.begin(), layout.variants.end(),
                           [&](const Variant& v) { return v.number == number; });
    if (it == layout.variants.end()) {
      Variant variant;
      variant.number = number;
      variant.line = row.line;
      variant.name = layout.stem + "_" + std::to_string(number);
      layout.variants.push_back(variant);
      it = layout.variants.end() - 1;
    }
    ReadChange(layout, *it, row.cells[1], row.line);
  }
}

// "... `name` "b5_15_bone_silver_2"; 80 features and 274 tags." and the
// like: what a sentence naming one plan says it holds.
void ReadStated(Layout& layout, const Line& line) {
  static const std::regex kName(R"re(\bname "([^"]+)")re");
  static const std::regex kSentence(R"re(\. )re");
  for (std::sregex_token_iterator it(line.text.begin(), line.text.end(), kSentence, -1), end; it != end; ++it) {
    const std::string sentence = it->str();
    std::smatch match;
    if (!std::regex_search(sentence, match, kName)) continue;
    Stated& stated = layout.stated[match[1].str()];
    stated.line = line.number;
    const std::pair<const char*, int*> counts[] = {{"regions", &stated.regions},
                                                   {"situations", &stated.situations},
                                                   {"features", &stated.features},
                                                   {"tags", &stated.tags}};
    for (const auto& [word, count] : counts) {
      std::smatch number;
      if (std::regex_search(sentence, number, std::regex(std::string(R"re(\b(\d+) )re") + word + "\\b"))) {
        *count = Number(number[1].str(), line.number, "a count");
      }
    }
  }
}

void CheckStated(const Layout& layout, const GamePlan& plan) {
  const auto it = layout.stated.find(plan.name);
  if (it == layout.stated.end()) return;
  const Stated& stated = it->second;
  int features = 0, tags = 0;
  for (const Situation& s : plan.situations) {
    features += static_cast<int>(s.features.size());
    tags += static_cast<int>(s.tags.size());
  }
  const std::pair<int, int> checks[] = {{stated.regions, static_cast<int>(plan.regions.size())},
                                        {stated.situations, static_cast<int>(plan.situations.size())},
                                        {stated.features, features},
                                        {stated.tags, tags}};
  for (const auto& [said, has] : checks) {
    if (said >= 0 && said != has) {
      Fail(stated.line,
           plan.name + " is said to hold " + std::to_string(said) + " where it holds " + std::to_string(has));
    }
  }
}

std::vector<GamePlan> ReadSection(std::vector<Line> lines) {
  std::vector<GamePlan> plans;
  static const std::regex kHeading(R"re(^# .*\b[Ll]ayout (b\d+_\d+)\b)re");
  std::smatch match;
  if (lines.empty() || !std::regex_search(lines[0].text, match, kHeading)) return plans;
  Layout layout;
  layout.name = match[1].str();
  const std::regex kStem("\"(" + layout.name + R"re(_[a-z]+_[a-z]+)_\d+")re");
  for (const Line& line : lines) {
    if (std::regex_search(line.text, match, kStem)) {
      layout.stem = match[1].str();
      break;
    }
  }
  static const std::regex kLinks(R"re(^Links\b.*?\b(\d+) to (\d+) in order\b.*)re");
  static const std::regex kPair(R"re(\((\d+), ?(\d+)\))re");
  static const std::regex kNone(R"re(\(# counts from 0 within a situation; situations ([\d, and]+) have none\))re");
  for (std::size_t i = 0; i < lines.size();) {
    const Line& line = lines[i];
    if (IsTableLine(line)) {
      const Table table = ReadTable(lines, i, RowFit::Exact);
      if (table.is({"region", "region type", "attributes"})) {
        ReadRegions(layout, table);
      } else if (table.is({"list", "tags"})) {
        for (const Row& row : table.rows) {
          if (!layout.lists.emplace(row.cells[0], ListTags(row.cells[1], row.line)).second) {
            Fail(row.line, "tag list " + row.cells[0] + " twice");
          }
        }
      } else if (table.is({"situation", "situation type", "region", "tags"})) {
        ReadSituations(layout, table);
      } else if (table.is({"situation", "#", "feature", "settings"})) {
        ReadFeatures(layout, table);
      } else if (table.header.size() == 2 && table.header[0] == "variant") {
        if (layout.stem.empty()) Fail(table.line, "the section names no plan of " + layout.name);
        ReadVariants(layout, table);
      }
      continue;
    }
    ++i;
    const std::string text = Trim(line.text);
    if (std::regex_match(text, match, kLinks)) {
      if (layout.linksLine != 0) Fail(line.number, "a second list of links");
      layout.linksLine = line.number;
      if (Number(match[1].str(), line.number, "a vertex") != 0) Fail(line.number, "the vertices do not begin at 0");
      layout.vertices = Number(match[2].str(), line.number, "a vertex") + 1;
      for (std::sregex_iterator it(text.begin(), text.end(), kPair), end; it != end; ++it) {
        layout.links.emplace_back(Number((*it)[1].str(), line.number, "a link"),
                                  Number((*it)[2].str(), line.number, "a link"));
      }
    } else {
      if (std::regex_search(text, match, kNone)) {
        layout.featuresLine = line.number;
        layout.featureless = IndexList(match[1].str(), line.number, "a situation");
      }
      ReadStated(layout, line);
    }
  }
  if (layout.rows.empty()) return plans;
  if (layout.stem.empty()) Fail(lines[0].number, "the section names no plan of " + layout.name);
  if (layout.base < 0) Fail(lines[0].number, "no table of the variants' differences");
  if (layout.linksLine == 0) Fail(lines[0].number, "no links");
  if (layout.vertices != static_cast<int>(layout.rows.size())) Fail(layout.linksLine, "not one vertex a situation");
  for (const auto& [a, b] : layout.links) {
    if (a >= layout.vertices || b >= layout.vertices)
      Fail(layout.linksLine, "a link to a situation the plan does not have");
  }
  if (layout.featuresLine != 0) {
    std::vector<int> featureless;
    for (const SitRow& row : layout.rows) {
      if (row.features.empty()) featureless.push_back(row.situation.index);
    }
    if (featureless != layout.featureless) Fail(layout.featuresLine, "other situations have no features");
  }

  std::vector<int> vertices;
  for (int v = 0; v < layout.vertices; ++v) vertices.push_back(v);
  auto build = [&](const std::string& name, const Variant* variant) {
    std::vector<Situation> situations;
    for (const SitRow& row : layout.rows) {
      Situation situation = row.situation;
      const int s = situation.index;
      std::vector<PlanFeature> features = row.features;
      if (variant && variant->edits.count(s)) features = Applied(row.features, variant->edits.at(s));
      situation.features.assign(features.begin(), features.end());
      situation.tags =
          variant && variant->tags.count(s) ? variant->tags.at(s) : TagsNamed(layout, row.tagCell, row.line);
      situations.push_back(std::move(situation));
    }
    GamePlan plan = AssemblePlan(name, layout.regions, situations, vertices, layout.links);
    CheckStated(layout, plan);
    return plan;
  };
  plans.push_back(build(layout.stem + "_" + std::to_string(layout.base), nullptr));
  for (const Variant& variant : layout.variants) plans.push_back(build(variant.name, &variant));
  return plans;
}

}  // namespace

bool HoldsPlanFeatureRows(const std::string& path) {
  static const std::regex kHeader(R"re(^\| *Situation *\| *# *\| *Feature *\| *Settings *\|)re");
  return AnyLineMatches(path, kHeader);
}

bool ReadPlanFeatureRows(const std::string& path, std::vector<GamePlan>& plans, std::string& error) {
  return ReadPlanSections(path, WithoutCodeMarks, ReadSection, plans, error);
}

}  // namespace tq::planconvert
