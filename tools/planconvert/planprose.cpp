#include "planprose.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <utility>

#include "planreading.h"
#include "tq/common/data/resourceid.h"

namespace tq::planconvert {

namespace {

using PFT = PlanFeatureType;

PlanFeature Feature(const std::string& text, int line) {
  static const std::regex kDoor(
      R"re(^(locked )?(door|signpost) to (\d+)/(\d+) at (RP_[A-Z_]+)(?: of feature (\d+))?(?:, key "([^"]+)")?$)re");
  static const std::regex kRegionFeature(R"re(^feature (\d+): type (\d+)(?:, second block (\d+))?$)re");
  static const std::regex kHome(R"re(^home (\d+)$)re");
  static const std::regex kWo(R"re(^wo "([^"]+)" (RL_[A-Z_]+) in home (\d+)$)re");
  static const std::regex kNpc(R"re(^npc (RL_[A-Z_]+) in home (\d+)$)re");
  static const std::regex kOre(R"re(^ore(?: (OT_[A-Z_]+))?$)re");
  static const std::regex kBlock(R"re(^(seam|obstruction) block (\d+)$)re");
  static const std::regex kGive(R"re(^give "([^"]+)"$)re");
  std::smatch match;
  PlanFeature feature;
  if (std::regex_match(text, match, kDoor)) {
    feature = PlanFeature(PFT::Door);
    feature.door.wo = GetResourceID(match[2].str() == "door" ? "wo/door_internal" : "wo/signpost");
    feature.door.toRegion = Number(match[3].str(), line, "a region");
    feature.door.toRegionDoor = Number(match[4].str(), line, "a door");
    feature.door.position = PositionNamed(match[5].str(), line);
    if (match[6].matched) feature.index = Number(match[6].str(), line, "a group");
    if (match[1].matched != match[7].matched) Fail(line, "a locked door names its key, and only a locked door");
    if (match[1].matched) {
      feature.door.locked = true;
      feature.door.key = GetResourceID(match[7].str());
    }
  } else if (std::regex_match(text, match, kRegionFeature)) {
    feature = PlanFeature(PFT::RegionFeature);
    feature.index = Number(match[1].str(), line, "a group");
    feature.feature.type = Number(match[2].str(), line, "a feature type");
    if (match[3].matched) {
      feature.feature.hiveBlock = static_cast<std::uint16_t>(Number(match[3].str(), line, "a block"));
    }
  } else if (std::regex_match(text, match, kHome)) {
    feature = PlanFeature(PFT::Home);
    feature.index = Number(match[1].str(), line, "a group");
    feature.homeStyle = 2;
  } else if (std::regex_match(text, match, kWo)) {
    feature = PlanFeature(PFT::Wo);
    feature.wo = GetResourceID(match[1].str());
    feature.recipeList = RecipeListNamed(match[2].str(), line);
    feature.index = Number(match[3].str(), line, "a group");
  } else if (std::regex_match(text, match, kNpc)) {
    feature = PlanFeature(PFT::Npc);
    feature.recipeList = RecipeListNamed(match[1].str(), line);
    feature.index = Number(match[2].str(), line, "a group");
  } else if (std::regex_match(text, match, kOre)) {
    feature = PlanFeature(PFT::Ore);
    if (match[1].matched) feature.oreType = OreNamed(match[1].str(), line);
  } else if (std::regex_match(text, match, kBlock)) {
    const bool seam = match[1].str() == "seam";
    feature = PlanFeature(seam ? PFT::Seam : PFT::Obstruction);
    const auto block = static_cast<std::uint16_t>(Number(match[2].str(), line, "a block"));
    (seam ? feature.seamBlock : feature.obstructionBlock) = block;
  } else if (std::regex_match(text, match, kGive)) {
    feature = PlanFeature(PFT::GiveToPlayer);
    RegionWOItem item;  // kind 2 (an item), count 1
    item.item = GetResourceID(match[1].str());
    feature.giveItems.push_back(item);
  } else if (text == "moonstone" || text == "moonstone mesa") {
    feature = PlanFeature(PFT::Moonstone);
    if (text == "moonstone mesa") feature.moonstoneType = MoonstoneType::Mesa;
  } else if (text == "trees") {
    feature = PlanFeature(PFT::Trees);
  } else if (text == "mob group") {
    feature = PlanFeature(PFT::MobGroup);
  } else {
    Fail(line, "not a feature: \"" + text + "\"");
  }
  return feature;
}

// A shared cell's entries; "then the ..." ends it and says the variant goes
// on; "(variants 0 and 3 only)" keeps an entry to those variants.
struct Entry {
  PlanFeature feature;
  std::set<int> only;  // empty: every variant
};

struct SharedRow {
  int line = 0;
  Situation situation{ST_STANDARD};
  std::vector<Entry> entries;
  bool continues = false;
};

std::set<int> VariantNumbers(const std::string& text) {
  std::set<int> numbers;
  static const std::regex kNumber(R"re(\d+)re");
  for (std::sregex_iterator it(text.begin(), text.end(), kNumber), end; it != end; ++it) {
    numbers.insert(std::stoi((*it)[0].str()));
  }
  return numbers;
}

SharedRow ReadSharedRow(const Row& row, int count, int regions) {
  SharedRow shared;
  shared.line = row.line;
  Situation& situation = shared.situation;
  situation = Situation(SituationTypeNamed(row.cells[2], row.line));
  situation.index = Number(row.cells[0], row.line, "a situation");
  if (situation.index != count) Fail(row.line, "the situations are not 0, 1, 2, ... in order");
  situation.regionIndex = Number(row.cells[1], row.line, "a region");
  if (situation.regionIndex >= regions) Fail(row.line, "no region " + row.cells[1]);
  if (!row.cells[3].empty()) situation.parentIndex = Number(row.cells[3], row.line, "an owner");
  if ((situation.parentIndex >= 0) != (situation.type == ST_CHILD)) {
    Fail(row.line, "an owner on other than a child, or a child without");
  }
  if (row.cells[4] == "none") return shared;
  const std::vector<std::string> entries = Split(row.cells[4], "; ");
  static const std::regex kOnly(R"re(^(.*) \((variants? [0-9, and]+) only\)$)re");
  static const std::regex kByVariant(R"re(^(.*) \(variants? [0-9, and]+: [^)]*\)$)re");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].rfind("then the ", 0) == 0 || entries[i].rfind("the variant's ", 0) == 0 ||
        entries[i] == "the features of the variant") {
      if (i + 1 != entries.size()) Fail(row.line, "\"" + entries[i] + "\" before the last entry");
      shared.continues = true;
      continue;
    }
    std::smatch match;
    Entry entry;
    if (std::regex_match(entries[i], match, kByVariant)) {
      // "signpost ... (variant 5: then trees)": the variants say what follows.
      entry.feature = Feature(match[1].str(), row.line);
      shared.continues = true;
    } else if (std::regex_match(entries[i], match, kOnly)) {
      entry.feature = Feature(match[1].str(), row.line);
      entry.only = VariantNumbers(match[2].str());
    } else {
      entry.feature = Feature(entries[i], row.line);
    }
    shared.entries.push_back(std::move(entry));
  }
  return shared;
}

std::vector<PlanFeature> FeatureList(const std::string& text, int line) {
  std::vector<PlanFeature> features;
  if (text == "none") return features;
  for (const std::string& entry : Split(text, "; ")) features.push_back(Feature(entry, line));
  return features;
}

// "Situations 0 to 3 and 8 to 10", "situations 4, 5, 7 and 11 to 34",
// "Situation 6".
std::vector<int> SituationList(std::string text, int line) {
  static const std::regex kHead(R"re(^[Ss]ituations? (.+)$)re");
  std::smatch match;
  if (!std::regex_match(text, match, kHead)) Fail(line, "not situations: \"" + text + "\"");
  text = match[1].str();
  for (std::size_t at; (at = text.find(" and ")) != std::string::npos;) text.replace(at, 5, ", ");
  static const std::regex kItem(R"re(^(\d+)(?: to (\d+))?$)re");
  std::vector<int> list;
  for (const std::string& item : Split(text, ", ")) {
    if (!std::regex_match(item, match, kItem)) Fail(line, "not situations: \"" + item + "\"");
    const int first = Number(match[1].str(), line, "a situation");
    const int last = match[2].matched ? Number(match[2].str(), line, "a situation") : first;
    if (last < first) Fail(line, "situations " + item + " run backwards");
    for (int s = first; s <= last; ++s) list.push_back(s);
  }
  return list;
}

struct Variant {
  std::string name;
  int number = 0;
  int line = 0;
  std::map<int, std::vector<PlanFeature>> after;  // follow the shared entries
  std::map<int, std::vector<PlanFeature>> whole;  // the situation's whole list
  std::map<int, int> statedCounts;                // situation -> features
  std::map<std::string, std::vector<Tag>> lists;  // "a0" -> tags
  std::map<int, std::vector<Tag>> tags;
  std::string rest;  // the named list of every situation not given one
};

void GiveTags(Variant& variant, const std::vector<int>& situations, const std::vector<Tag>& tags, int line) {
  for (const int s : situations) {
    if (!variant.tags.emplace(s, tags).second) Fail(line, "situation " + std::to_string(s) + " given two tag lists");
  }
}

const std::vector<Tag>& NamedList(const Variant& variant, const std::string& name, int line) {
  const auto it = variant.lists.find(Lower(name));
  if (it == variant.lists.end()) Fail(line, variant.name + " has no " + name);
  return it->second;
}

// "mining 7/2; general 64; item key_iron", or "list A0", or "list A0
// followed by mining 4/1; ...".
std::vector<Tag> Tags(const Variant& variant, const std::string& text, int line) {
  static const std::regex kList(R"re(^list (\w+)(?: followed by (.+))?$)re");
  static const std::regex kGeneral(R"re(^general (\d+)$)re");
  static const std::regex kMining(R"re(^mining (\d+)/(\d+)$)re");
  static const std::regex kItem(R"re(^item ([a-z][a-z0-9_]*)$)re");
  std::smatch match;
  std::vector<Tag> tags;
  std::string rest = text;
  if (std::regex_match(text, match, kList)) {
    const auto it = variant.lists.find(Lower(match[1].str()));
    if (it == variant.lists.end()) Fail(line, "no list " + match[1].str());
    tags = it->second;
    if (!match[2].matched) return tags;
    rest = match[2].str();
  }
  std::vector<std::string> items;
  for (const std::string& part : Split(rest, "; ")) {
    for (const std::string& item : Split(part, ", ")) items.push_back(item);
  }
  for (const std::string& item : items) {
    if (std::regex_match(item, match, kGeneral)) {
      tags.push_back(GeneralTag(Number(match[1].str(), line, "a general tag")));
    } else if (std::regex_match(item, match, kMining)) {
      tags.push_back(Tag::mining(Number(match[1].str(), line, "a mining type"),
                                 Number(match[2].str(), line, "a mining level")));
    } else if (std::regex_match(item, match, kItem)) {
      tags.push_back(ItemTag(match[1].str()));
    } else {
      Fail(line, "not a tag: \"" + item + "\"");
    }
  }
  return tags;
}

std::string WithoutStop(std::string text) {
  text = Trim(text);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

const Variant& VariantNumbered(const std::vector<Variant>& variants, int number, int line) {
  for (const Variant& variant : variants) {
    if (variant.number == number) return variant;
  }
  Fail(line, "no variant " + std::to_string(number) + " before this one");
}

// A variant's list that may borrow from an earlier variant's: "as in
// variant 3", "the same eight entries as variant 3 (...), then ...".
std::vector<PlanFeature> VariantList(const std::vector<Variant>& variants, int situation, const std::string& text,
                                     int line) {
  static const std::regex kAsIn(R"re(^as in variant (\d+)$)re");
  static const std::regex kSame(R"re(^the same (\w+) entries as variant (\d+)(?: \([^)]*\))?, then (.+)$)re");
  std::smatch match;
  const auto borrowed = [&](int number) {
    const Variant& other = VariantNumbered(variants, number, line);
    const auto it = other.after.find(situation);
    if (it == other.after.end()) Fail(line, "variant " + std::to_string(number) + " adds nothing to situation " +
                                                std::to_string(situation));
    return it->second;
  };
  if (std::regex_match(text, match, kAsIn)) return borrowed(Number(match[1].str(), line, "a variant"));
  if (std::regex_match(text, match, kSame)) {
    std::vector<PlanFeature> list = borrowed(Number(match[2].str(), line, "a variant"));
    const int count = NumberWord(match[1].str());
    if (count <= 0 || count > static_cast<int>(list.size())) {
      Fail(line, "variant has not " + match[1].str() + " entries");
    }
    list.resize(static_cast<std::size_t>(count));
    for (PlanFeature& feature : FeatureList(match[3].str(), line)) list.push_back(std::move(feature));
    return list;
  }
  return FeatureList(text, line);
}

// One sentence of a variant's features.
void ReadFeatureSentence(const std::vector<Variant>& variants, Variant& variant, std::string text, int line) {
  text = WithoutStop(text);
  static const std::regex kPlace(
      R"re(^(?:Home groups|Ores)(?: of the town)? \(situation (\d+), after [^)]*\): (.+)$)re");
  static const std::regex kAfter(R"re(^Situation (\d+), after [^:]*: (.+)$)re");
  static const std::regex kWhole(R"re(^Situation (\d+): (.+)$)re");
  static const std::regex kCount(R"re(^Situation (\d+)(?: thus)? holds (\d+) features$)re");
  static const std::regex kShared(R"re(^Situation (\d+) holds its \w+ only$)re");
  std::smatch match;
  if (std::regex_match(text, match, kPlace) || std::regex_match(text, match, kAfter)) {
    const int s = Number(match[1].str(), line, "a situation");
    if (!variant.after.emplace(s, VariantList(variants, s, match[2].str(), line)).second) {
      Fail(line, "situation given twice");
    }
  } else if (std::regex_match(text, match, kCount)) {
    variant.statedCounts[Number(match[1].str(), line, "a situation")] = Number(match[2].str(), line, "a count");
  } else if (std::regex_match(text, match, kShared)) {
    variant.after.emplace(Number(match[1].str(), line, "a situation"), std::vector<PlanFeature>{});
  } else if (std::regex_match(text, match, kWhole)) {
    const int s = Number(match[1].str(), line, "a situation");
    if (!variant.whole.emplace(s, FeatureList(match[2].str(), line)).second) Fail(line, "situation given twice");
  } else {
    Fail(line, "not a statement of features: \"" + text + "\"");
  }
}

// The sentences of a bullet: cut before each "Situation N" and "List X".
std::vector<std::string> Sentences(const std::string& text) {
  static const std::regex kCut(R"re(\. (?=Situations? \d|List \w+ is))re");
  std::vector<std::string> sentences;
  std::sregex_token_iterator it(text.begin(), text.end(), kCut, -1), end;
  for (; it != end; ++it) sentences.push_back(WithoutStop(it->str()));
  return sentences;
}

void ReadTagSentence(Variant& variant, const std::string& text, int line) {
  static const std::regex kDefine(R"re(^List (\w+) is:? (.+)$)re");
  static const std::regex kGive(R"re(^([Ss]ituations? [0-9, andto]+): (.+)$)re");
  std::smatch match;
  if (std::regex_match(text, match, kDefine)) {
    variant.lists[Lower(match[1].str())] = Tags(variant, match[2].str(), line);
  } else if (std::regex_match(text, match, kGive)) {
    GiveTags(variant, SituationList(match[1].str(), line), Tags(variant, match[2].str(), line), line);
  } else {
    Fail(line, "not a statement of tags: \"" + text + "\"");
  }
}

Variant& VariantNamed(std::vector<Variant>& variants, const std::string& name, int line) {
  for (Variant& variant : variants) {
    if (variant.name == name) return variant;
  }
  Fail(line, "no variant " + name);
}

// The variant of that plan name, a new one the first time it is named.
Variant& VariantFor(std::vector<Variant>& variants, const std::string& layout, const std::string& name, int line) {
  for (Variant& variant : variants) {
    if (variant.name == name) return variant;
  }
  static const std::regex kName(R"re(^(b\d+_\d+)_[a-z]+_[a-z]+_(\d+)$)re");
  std::smatch match;
  if (!std::regex_match(name, match, kName) || match[1].str() != layout) {
    Fail(line, name + " is not a plan of " + layout);
  }
  Variant variant;
  variant.name = name;
  variant.number = Number(match[2].str(), line, "a variant");
  variant.line = line;
  variants.push_back(std::move(variant));
  return variants.back();
}

// "| situation | <plan> | <plan> | ... |": what each plan appends to the
// situation's shared features ("none" for nothing).
void ReadVariantTable(std::vector<Variant>& variants, const std::string& layout, const Table& table) {
  std::vector<std::string> names(table.header.begin() + 1, table.header.end());
  for (const std::string& name : names) VariantFor(variants, layout, name, table.line);
  for (const Row& row : table.rows) {
    const int s = Number(row.cells[0], row.line, "a situation");
    for (std::size_t c = 0; c < names.size(); ++c) {
      Variant& variant = VariantFor(variants, layout, names[c], row.line);
      if (!variant.after.emplace(s, FeatureList(row.cells[c + 1], row.line)).second) {
        Fail(row.line, names[c] + " is given situation " + std::to_string(s) + " twice");
      }
    }
  }
}

// "| plan | short list | long list | situation 6 |": a column either names a
// list or hands its tags to the situations it names.
void ReadTagTable(std::vector<Variant>& variants, const Table& table) {
  static const std::regex kSituations(R"re(^situations? \d.*$)re");
  for (const Row& row : table.rows) {
    Variant& variant = VariantNamed(variants, row.cells[0], row.line);
    for (std::size_t c = 1; c < table.header.size(); ++c) {
      const std::vector<Tag> tags = Tags(variant, row.cells[c], row.line);
      if (std::regex_match(table.header[c], kSituations)) {
        GiveTags(variant, SituationList(table.header[c], row.line), tags, row.line);
      } else if (!variant.lists.emplace(Lower(table.header[c]), tags).second) {
        Fail(row.line, "a second " + table.header[c]);
      }
    }
  }
}

// Where the named lists stand: "the long list stands on situations 5, 10
// and 22 to 36", "<plan> gives the long list also to situations 21 and
// 37", "Every other situation but 6 carries the short list".
void ReadTagProse(std::vector<Variant>& variants, const std::string& text, int line) {
  const std::string kList = R"re((situations? \d+(?: to \d+)?(?:(?:, | and )\d+(?: to \d+)?)*))re";
  static const std::regex kStands(R"re(\bthe (\w+ list) stands on )re" + kList);
  static const std::regex kAlso(R"re(\b(b\d+_\d+_[a-z]+_[a-z]+_\d+) gives the (\w+ list) also to )re" + kList);
  static const std::regex kRest(R"re(\bEvery other situation(?: but \d+)? carries the (\w+ list))re");
  std::smatch match;
  if (std::regex_search(text, match, kStands)) {
    for (Variant& variant : variants) {
      GiveTags(variant, SituationList(match[2].str(), line), NamedList(variant, match[1].str(), line), line);
    }
  }
  if (std::regex_search(text, match, kAlso)) {
    Variant& variant = VariantNamed(variants, match[1].str(), line);
    GiveTags(variant, SituationList(match[3].str(), line), NamedList(variant, match[2].str(), line), line);
  }
  if (std::regex_search(text, match, kRest)) {
    for (Variant& variant : variants) {
      NamedList(variant, match[1].str(), line);
      variant.rest = Lower(match[1].str());
    }
  }
}

int FeatureCount(const Situation& situation) { return static_cast<int>(situation.features.size()); }

std::vector<GamePlan> ReadSection(const std::vector<Line>& lines) {
  std::vector<GamePlan> plans;
  static const std::regex kHeading(R"re(^# .*\bLayout (b\d+_\d+)\b)re");
  std::smatch match;
  if (lines.empty() || !std::regex_search(lines[0].text, match, kHeading)) return plans;
  const std::string layout = match[1].str();

  std::vector<RegionPlan> regions;
  std::vector<SharedRow> shared;
  std::vector<std::pair<int, int>> links;
  int linksLine = 0;
  std::vector<Variant> variants;
  bool open = false;    // a variant's bullets follow
  bool inTags = false;  // the sub-bullets of a "Tags." bullet follow
  static const std::regex kLinks(R"re(^\d+-\d+(?: \d+-\d+)+$)re");
  static const std::regex kVariant(R"re(^Variant (\d+) \((b\d+_\d+_[a-z]+_[a-z]+_\d+)\)[.:]$)re");
  static const std::regex kBullet(R"re(^- (.+)$)re");
  static const std::regex kSubBullet(R"re(^\s+- (.+)$)re");
  for (std::size_t i = 0; i < lines.size();) {
    const Line& line = lines[i];
    const std::string text = Trim(line.text);
    if (IsTableLine(line)) {
      const Table table = ReadTable(lines, i, RowFit::PadShort);
      if (table.is({"region", "type"})) {
        if (!regions.empty()) Fail(table.line, "a second region table");
        for (const Row& row : table.rows) {
          if (Number(row.cells[0], row.line, "a region") != static_cast<int>(regions.size())) {
            Fail(row.line, "the regions are not 0, 1, 2, ... in order");
          }
          RegionPlan region;
          region.type = RegionTypeNamed(row.cells[1], row.line);
          regions.push_back(region);
        }
      } else if (table.is({"situation", "region", "type", "owner", "features"})) {
        if (!shared.empty()) Fail(table.line, "a second situation table");
        for (const Row& row : table.rows) {
          shared.push_back(ReadSharedRow(row, static_cast<int>(shared.size()), static_cast<int>(regions.size())));
        }
      } else if (table.header.size() >= 2 && table.header[0] == "situation") {
        ReadVariantTable(variants, layout, table);
      } else if (!table.header.empty() && table.header[0] == "plan") {
        ReadTagTable(variants, table);
      }
      continue;  // other tables (door lists, home blocks) repeat what these say
    }
    ++i;
    if (std::regex_match(text, kLinks)) {
      if (linksLine != 0) Fail(line.number, "a second list of links");
      linksLine = line.number;
      static const std::regex kPair(R"re((\d+)-(\d+))re");
      for (std::sregex_iterator it(text.begin(), text.end(), kPair), end; it != end; ++it) {
        links.emplace_back(std::stoi((*it)[1].str()), std::stoi((*it)[2].str()));
      }
      continue;
    }
    if (std::regex_match(text, match, kVariant)) {
      const Variant& variant = VariantFor(variants, layout, match[2].str(), line.number);
      if (std::to_string(variant.number) != match[1].str()) {
        Fail(line.number, "variant " + match[1].str() + " named " + variant.name);
      }
      inTags = false;
      open = true;
      continue;
    }
    if (text.empty()) continue;
    static const std::regex kTagBullet(
        R"re(^- Variant \d+ \((b\d+_\d+_[a-z]+_[a-z]+_\d+)\), (situations? \d.*)$)re");
    if (std::regex_match(text, match, kTagBullet)) {
      // "- Variant 5 (<plan>), situations 0 to 51: <tags>. Situation 26: ..."
      Variant& variant = VariantFor(variants, layout, match[1].str(), line.number);
      for (const std::string& sentence : Sentences(match[2].str())) ReadTagSentence(variant, sentence, line.number);
      continue;
    }
    if (!open) {
      ReadTagProse(variants, text, line.number);
      continue;
    }
    Variant& variant = variants.back();
    if (std::regex_match(line.text, match, kSubBullet)) {
      if (!inTags) Fail(line.number, "a sub-bullet outside the tags");
      ReadTagSentence(variant, WithoutStop(match[1].str()), line.number);
    } else if (std::regex_match(line.text, match, kBullet)) {
      std::string body = match[1].str();
      inTags = body.rfind("Tags. ", 0) == 0;
      if (inTags) {
        for (const std::string& sentence : Sentences(body.substr(6))) ReadTagSentence(variant, sentence, line.number);
      } else {
        if (body.rfind("Ores. ", 0) == 0) body = body.substr(6);
        for (const std::string& sentence : Sentences(body)) {
          ReadFeatureSentence(variants, variant, sentence, line.number);
        }
      }
    } else {
      // Prose after a variant's bullets ends the variant.
      inTags = false;
      open = false;
      ReadTagProse(variants, text, line.number);
    }
  }
  if (shared.empty()) return plans;
  if (regions.empty()) Fail(lines[0].number, "no regions");
  if (variants.empty()) Fail(lines[0].number, "no variants of " + layout);
  if (linksLine == 0) Fail(lines[0].number, "no links");

  for (const Variant& variant : variants) {
    std::vector<Situation> situations;
    for (const SharedRow& row : shared) {
      Situation situation = row.situation;
      const int s = situation.index;
      const auto whole = variant.whole.find(s);
      const auto after = variant.after.find(s);
      if (whole != variant.whole.end()) {
        if (after != variant.after.end()) {
          Fail(row.line, variant.name + " gives situation " + std::to_string(s) + " twice");
        }
        situation.features.assign(whole->second.begin(), whole->second.end());
      } else {
        for (const Entry& entry : row.entries) {
          if (entry.only.empty() || entry.only.count(variant.number)) situation.features.push_back(entry.feature);
        }
        if (row.continues && after == variant.after.end()) {
          Fail(row.line, variant.name + " has no features of its own for situation " + std::to_string(s));
        }
        if (after != variant.after.end()) {
          if (!row.continues) Fail(row.line, "situation " + std::to_string(s) + " takes no variant features");
          situation.features.insert(situation.features.end(), after->second.begin(), after->second.end());
        }
      }
      const auto tags = variant.tags.find(s);
      if (tags != variant.tags.end()) {
        situation.tags = tags->second;
      } else if (!variant.rest.empty()) {
        situation.tags = variant.lists.at(variant.rest);
      } else {
        Fail(row.line, variant.name + " gives situation " + std::to_string(s) + " no tags");
      }
      situations.push_back(std::move(situation));
    }
    for (const auto& [s, count] : variant.statedCounts) {
      if (s >= static_cast<int>(situations.size()) || FeatureCount(situations[static_cast<std::size_t>(s)]) != count) {
        Fail(variant.line, variant.name + ": situation " + std::to_string(s) + " does not hold " +
                                         std::to_string(count) + " features");
      }
    }
    for (const auto& [s, tags] : variant.tags) {
      if (s >= static_cast<int>(situations.size())) Fail(variant.line, "tags of no situation " + std::to_string(s));
    }
    std::vector<int> vertices;
    for (int v = 0; v < static_cast<int>(situations.size()); ++v) vertices.push_back(v);
    for (const auto& [a, b] : links) {
      if (a >= static_cast<int>(situations.size()) || b >= static_cast<int>(situations.size())) {
        Fail(linksLine, "a link to a situation the plan does not have");
      }
    }
    plans.push_back(AssemblePlan(variant.name, regions, situations, vertices, links));
  }
  return plans;
}

}  // namespace

bool HoldsPlanProse(const std::string& path) {
  static const std::regex kDoor(R"re(\b(?:door|signpost) to \d+/\d+ at RP_)re");
  return AnyLineMatches(path, kDoor);
}

bool ReadPlanProse(const std::string& path, std::vector<GamePlan>& plans, std::string& error) {
  return ReadPlanSections(path, WithoutCodeMarks, ReadSection, plans, error);
}

}  // namespace tq::planconvert
