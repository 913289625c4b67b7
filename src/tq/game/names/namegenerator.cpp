// Region names: the reader and writer of "names.bin", the tag-weighted group
// path and the built-in word tables. The order of draws is part of the
// behaviour: the same seed must give the same names.

#include "tq/game/names/namegenerator.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/random/random_names.h"
#include "tq/common/stringtools.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcepackage.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr const char* kSomewhere = "Somewhere";
constexpr const char* kPlaceholder = "<NPC>";
constexpr std::size_t kFileReserve = 1184000;
constexpr std::uint32_t kMaxLists = 20;
constexpr std::uint32_t kMaxCandidates = 10000;
// A candidate block: its tag and its record.
constexpr std::int64_t kCandidateBlock = 4 + static_cast<std::int64_t>(sizeof(NameCandidate));

constexpr int kTreesFeature = 16;
constexpr int kOreFeature = 20;
constexpr int kBonesFeature = 32;
constexpr int kPlannedNpc = 16;
constexpr int kIronOre = 1;
constexpr int kGoldOre = 2;
constexpr int kSilverOre = 4;

// The list of groups 2 and 3 whose names hold "<NPC>".
constexpr std::size_t kNpcList = 2;

// Weight bands of the candidate pick: effective weights 0 to 2 in five bands,
// the heavier bands drawn more often.
const std::vector<float> kCandidateBands = {2.0f, 4.0f, 6.0f, 6.0f, 10.0f};
constexpr int kListAttempts = 30;
constexpr int kBandAttempts = 30;

// ---- Tags ----

struct TagFactor {
  float present;
  float contradicted;
};

TagFactor FactorOf(int code) {
  static const std::map<int, TagFactor> table = {{1, {5.0f, 0.0f}}};
  const auto it = table.find(code);
  return it != table.end() ? it->second : TagFactor{5.0f, 0.0f};
}

bool Holds(const std::set<std::uint8_t>& tags, int code) {
  return code > 0 && code <= 255 && tags.count(static_cast<std::uint8_t>(code)) > 0;
}

bool IsUnderground(RegionType type) {
  static const std::set<RegionType> types = {
      RegionType::SolomonsHouse,   RegionType::SubRoom,          RegionType::SubStonecove,
      RegionType::SubHive,         RegionType::SubCastle,        RegionType::SubRuins,
      RegionType::SubCaveCustom,   RegionType::SubCathedral,     RegionType::SubTomb,
      RegionType::SubVeilDungeon,  RegionType::SubPyreCathedral, RegionType::SubPyreArchive,
      RegionType::ConnectorTunnel, RegionType::ConnectorCorridor, RegionType::ConnectorHive,
  };
  return types.count(type) > 0;
}

}  // namespace

std::set<std::uint8_t> RegionNameTags(const Region& region, Random& random) {
  using TagSet = std::set<std::uint8_t>;
  TagSet tags = {6, 8, 10, 12, 14, 16, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 52, 54};
  const bool forest = region.type == RegionType::ForestNew;
  const bool mountain = region.type == RegionType::Mountain;
  if (forest) {
    bool trees = false;
    bool bigTrees = false;
    for (const RegionFeature& feature : region.features) {
      if (feature.type != kTreesFeature) continue;
      trees = true;
      bigTrees = bigTrees || feature.scale > 1.0;
    }
    tags.insert(trees ? 2 : 1);
    if (bigTrees) tags.insert(3);
  }
  for (const RegionFeature& feature : region.features) {
    if (feature.type != kBonesFeature) continue;
    tags.insert(13);
    tags.erase(14);
    break;
  }
  if (region.attributes.snowing) {
    if (!mountain || random.uniform() > 0.8) tags.insert(17);
  } else {
    tags.insert(18);
  }
  const bool underground = IsUnderground(region.type);
  for (const RegionFeature& feature : region.features) {
    if (feature.type != kOreFeature) continue;
    const bool common = feature.oreFrequency == 1 || feature.oreFrequency == 2;
    if (!underground && !((forest || mountain) && common)) continue;
    int present = 0;
    switch (feature.oreType) {
      case kIronOre: present = 27; break;
      case kSilverOre: present = 29; break;
      case kGoldOre: present = 31; break;
      default: continue;
    }
    tags.insert(static_cast<std::uint8_t>(present));
    tags.erase(static_cast<std::uint8_t>(present + 1));
  }
  if (underground) tags.insert(49);
  return tags;
}

float NameTagFactor(const NameCandidate& candidate, const std::set<std::uint8_t>& tags) {
  float factor = 1.0f;
  for (const std::uint8_t tag : candidate.tags) {
    if (tag == 0) continue;
    const int t = tag;
    if (t % 2 == 1) {
      if (Holds(tags, t)) {
        factor *= FactorOf(t).present;
      } else if (Holds(tags, t + 1)) {
        factor *= FactorOf(t).contradicted;
      }
    } else if (Holds(tags, t - 1)) {
      factor *= FactorOf(t - 1).contradicted;
    }
  }
  return std::clamp(factor, 0.0f, 5.0f);
}

namespace {

// ---- The file ----

bool ReadU32(std::istream& in, std::uint32_t& value) {
  unsigned char bytes[4];
  if (!in.read(reinterpret_cast<char*>(bytes), 4)) return false;
  value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return true;
}

bool ReadF32(std::istream& in, float& value) {
  std::uint32_t bits = 0;
  if (!ReadU32(in, bits)) return false;
  value = std::bit_cast<float>(bits);
  return true;
}

void WriteU32(std::ostream& out, std::uint32_t value) {
  const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                         static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
  out.write(bytes, 4);
}

// Bytes left in a seekable stream, or -1 when it cannot tell.
std::int64_t Remaining(std::istream& in) {
  const std::istream::pos_type here = in.tellg();
  if (here == std::istream::pos_type(-1)) return -1;
  in.seekg(0, std::ios::end);
  const std::istream::pos_type end = in.tellg();
  in.seekg(here);
  if (end == std::istream::pos_type(-1)) return -1;
  return static_cast<std::int64_t>(end - here);
}

// Weights are drawn by sums and bands: one that is not a number, infinite or
// below 0 would draw nothing fit (or nothing at all).
bool UsableWeight(float weight) { return std::isfinite(weight) && weight >= 0.0f; }

bool RefuseWeight(float weight) {
  TQ_LOG(WARN) << "ERROR: Bad name weight " << weight;
  return false;
}

// The record's weight is little-endian in the file, whatever the machine.
void DecodeCandidate(const unsigned char* bytes, NameCandidate& candidate) {
  std::memcpy(candidate.name, bytes, NameCandidate::kNameSize);
  const unsigned char* w = bytes + NameCandidate::kNameSize;
  const std::uint32_t bits = static_cast<std::uint32_t>(w[0]) | static_cast<std::uint32_t>(w[1]) << 8 |
                             static_cast<std::uint32_t>(w[2]) << 16 | static_cast<std::uint32_t>(w[3]) << 24;
  candidate.weight = std::bit_cast<float>(bits);
  std::memcpy(candidate.tags, w + 4, NameCandidate::kTagCount);
  std::memcpy(candidate.unused, w + 4 + NameCandidate::kTagCount, sizeof(candidate.unused));
}

void EncodeCandidate(const NameCandidate& candidate, std::ostream& out) {
  out.write(candidate.name, NameCandidate::kNameSize);
  WriteU32(out, std::bit_cast<std::uint32_t>(candidate.weight));
  out.write(reinterpret_cast<const char*>(candidate.tags), NameCandidate::kTagCount);
  out.write(reinterpret_cast<const char*>(candidate.unused), sizeof(candidate.unused));
}

// ---- Words ----

std::string Pick(Random& random, std::initializer_list<const char*> words) { return random.pick(words); }

// Adjective, then noun, then the draw that decides whether the adjective stays.
std::string AdjectiveNoun(Random& random, std::initializer_list<const char*> adjectives,
                          std::initializer_list<const char*> nouns, double keepAdjective) {
  const std::string adjective = Pick(random, adjectives);
  const std::string noun = Pick(random, nouns);
  if (random.uniform() < keepAdjective) return adjective + " " + noun;
  return noun;
}

std::string FallbackName(Random& random) {
  return Pick(random, {"Somewhere", "Someplace", "Nowhere", "<NPC> Place", "<NPC> Spot"});
}

// The group of a region type that has one, else -1.
int GroupOfType(RegionType type) {
  switch (type) {
    case RegionType::ForestNew: return 0;
    case RegionType::Mountain: return 1;
    case RegionType::SubStonecove: return 2;
    case RegionType::SubRuins: return 3;
    case RegionType::SubTomb: return 4;
    case RegionType::SubCastle: return 5;
    case RegionType::ConnectorSurface: return 6;
    case RegionType::ConnectorTunnel:
    case RegionType::ConnectorTunnelSurface: return 7;
    case RegionType::ConnectorCorridor: return 8;
    case RegionType::SubHive: return 9;
    case RegionType::Town: return 10;
    case RegionType::ConnectorHive: return 12;
    default: return -1;
  }
}

// The possessive that replaces "<NPC>": the region's NPC, else an invented
// person or a plain word. The draws happen whether or not the name holds the
// placeholder.
std::string SubstituteNpc(const std::string& name, const std::string& npcName, Random& random) {
  if (!npcName.empty()) return ReplaceAll(name, kPlaceholder, npcName + "'s");
  if (random.uniform() < 0.9) {
    const int seed = random.uniformInt(1, 2147483647);
    const int index = random.uniformInt(0, 9999);
    return ReplaceAll(name, kPlaceholder, std::string(PickPersonName(seed, static_cast<unsigned>(index), 0)) + "'s");
  }
  return ReplaceAll(name, kPlaceholder, Pick(random, {"A", "The", "Someone's", "Nobody's"}));
}

// One name of a region, over the generator's groups.
class Naming {
 public:
  Naming(const NameGenerator& names, const Region& region, Random& random)
      : mNames(names), mRegion(region), mRandom(random) {}

  std::string name() {
    findNpc();
    mTags = RegionNameTags(mRegion, mRandom);
    const int group = GroupOfType(mRegion.type);
    if (group >= 0) return groupName(group);
    return tableName();
  }

 private:
  // The first planned NPC with a name, in an order shuffled by the Random.
  void findNpc() {
    std::vector<std::size_t> order(mRegion.npcs.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    mRandom.shuffle(order);
    for (const std::size_t k : order) {
      const RegionNPC& npc = mRegion.npcs[k];
      if (npc.kind == kPlannedNpc && npc.hasName) {
        mNpcName = npc.getName();
        return;
      }
    }
  }

  std::string substitute(const std::string& name) { return SubstituteNpc(name, mNpcName, mRandom); }

  std::string groupName(int g) {
    const NameGroup& group = mNames.mGroups[static_cast<std::size_t>(g)];
    if (group.empty()) {
      TQ_LOG(WARN) << "Name group " << g << " has no lists: the region is called " << kSomewhere << ".";
      return kSomewhere;
    }
    const bool hasNpc = !mNpcName.empty();
    std::vector<std::pair<int, float>> listWeights;
    listWeights.reserve(group.size());
    for (std::size_t i = 0; i < group.size(); ++i) {
      float weight = group[i].weight;
      if (group[i].usesNpc) weight *= hasNpc ? 4.0f : 0.5f;
      listWeights.emplace_back(static_cast<int>(i), weight);
    }

    const NameList* list = nullptr;
    const NameCandidate* chosen = nullptr;
    std::vector<std::pair<int, float>> weights;
    for (int attempt = 0; attempt < kListAttempts && chosen == nullptr; ++attempt) {
      list = &group[static_cast<std::size_t>(mRandom.chooseWeighted(listWeights))];
      weights.clear();
      for (std::size_t j = 0; j < list->candidates.size(); ++j) {
        const NameCandidate& candidate = list->candidates[j];
        weights.emplace_back(static_cast<int>(j), candidate.weight * NameTagFactor(candidate, mTags));
      }
      for (int pick = 0; pick < kBandAttempts; ++pick) {
        const int j = chooseByWeightedGroups(mRandom, weights, 0.0f, 2.0f, kCandidateBands);
        if (j != -1) {
          chosen = &list->candidates[static_cast<std::size_t>(j)];
          break;
        }
      }
    }
    if (chosen == nullptr) {
      TQ_LOG(WARN) << "Choosing a non-suitable name.";
      const int i = mRandom.chooseWeighted(listWeights);
      list = &group[static_cast<std::size_t>(i)];
      if (list->candidates.empty()) {
        TQ_LOG(WARN) << "Name list " << i << " of group " << g << " has no names: the region is called "
                     << kSomewhere << ".";
        return kSomewhere;
      }
      const int j = mRandom.uniformInt(0, static_cast<int>(list->candidates.size()) - 1);
      chosen = &list->candidates[static_cast<std::size_t>(j)];
    }
    const std::string name = chosen->text();
    return list->usesNpc ? substitute(name) : name;
  }

  std::string tableName() {
    const int custom = static_cast<int>(mRegion.attributes.customRegionType);
    switch (mRegion.type) {
      case RegionType::SolomonsHouse: return startName(custom);
      case RegionType::Ember: {
        const std::string adjective = Pick(mRandom, {"Burning", "Demonic", "Lava"});
        const std::string noun = Pick(mRandom, {"Pyre", "Tor", "Peak"});
        return substitute(mRandom.uniform() < 0.5 ? adjective + " " + noun : "Volcano");
      }
      case RegionType::SubCaveCustom: return customCaveName(custom);
      case RegionType::SubCathedral:
      case RegionType::SubPyreCathedral:
        return substitute(AdjectiveNoun(mRandom, {"Dark", "Red", "Forbidden", "Demonic"},
                                        {"Cathedral", "Sanctuary", "Temple"}, 0.66));
      case RegionType::SubPyreArchive: return Pick(mRandom, {"Archive", "Library"});
      case RegionType::SubSurfaceCustom: return customSurfaceName(custom);
      case RegionType::FreebuildEmpty: return kSomewhere;
      default: return substitute(FallbackName(mRandom));
    }
  }

  std::string startName(int custom) {
    switch (custom) {
      case 2: return Pick(mRandom, {"Temple Of Moons", "Holy Temple", "A Sacred Place"});
      case 3: return Pick(mRandom, {"Crash Site: X647", "Crash Site: Z007", "Crash Site: 31GN", "Crash Site: Unknown"});
      case 4: return Pick(mRandom, {"Grove", "Moss-place", "Forest Heart"});
      case 5: return Pick(mRandom, {"Lair", "Den"});
      case 6: return "House Of Contracts";
      default: return groupName(11);
    }
  }

  std::string customCaveName(int custom) {
    switch (custom) {
      case 12: return Pick(mRandom, {"Magic Castle", "Fortress", "Underground Tower"});
      case 13: return Pick(mRandom, {"Coral Grove", "The Surface"});
      case 32: return Pick(mRandom, {"Food Cache", "Stockpile", "Larder"});
      case 33: return Pick(mRandom, {"Gallery", "Portrait Room", "Looking House"});
      case 34: return Pick(mRandom, {"Prison", "Guardhouse", "Lockup"});
      case 35: return Pick(mRandom, {"Library", "Bookery", "Paper Store"});
      case 36: return substitute(Pick(mRandom, {"Living Quarters", "Barracks", "Abode"}));
      case 37: return substitute(Pick(mRandom, {"Bell Tower", "Resonant Chamber", "Tower", "Buried Tower"}));
      // The drawn rows: half their own words, half a group's names (which
      // follow their list's placeholder rule).
      case 38:
        if (mRandom.uniform() < 0.5) return substitute(Pick(mRandom, {"Sewer Pass", "Pass", "Corridor"}));
        return groupName(8);
      case 39:
      case 41: return groupName(8);
      case 40:
        if (mRandom.uniform() < 0.5) {
          return substitute(Pick(mRandom, {"Rusted Monument", "Ancient Machinery", "Relic"}));
        }
        return groupName(3);
      case 42: return Pick(mRandom, {"Study", "Archive", "Bunker"});
      case 90:
        if (mRandom.uniform() < 0.5) return Pick(mRandom, {"Frozen Pass", "Ice Cave", "Blue Tunnel"});
        return groupName(2);
      case 91:
        if (mRandom.uniform() < 0.5) return Pick(mRandom, {"The Lake", "Flooded Cave", "Underpass"});
        return groupName(2);
      default: return groupName(2);
    }
  }

  std::string customSurfaceName(int custom) {
    switch (custom) {
      case 16:
      case 18: return substitute(Pick(mRandom, {"Escape", "Entrance", "Cave", "<NPC> Cave"}));
      case 17: return substitute(Pick(mRandom, {"Mine Entrance", "Cave", "<NPC> Mine"}));
      case 19: return substitute(Pick(mRandom, {"The Well", "<NPC> Mine"}));
      case 64:
        return substitute(AdjectiveNoun(mRandom, {"<NPC>", "Old", "Rickety", "Flower"},
                                        {"Stable", "Farm", "Farmhouse", "Patch"}, 0.66));
      case 65:
        return AdjectiveNoun(mRandom, {"Ordinary", "Plain", "Simple", "Lumpy"}, {"Lumps", "Rocks", "Garden", "Grove"},
                             0.66);
      case 66:
        return substitute(AdjectiveNoun(mRandom, {"<NPC>", "Old", "Tall"}, {"Tower", "Octagon", "Monolith"}, 0.66));
      case 67:
        return substitute(AdjectiveNoun(mRandom, {"<NPC>", "Vacant", "Overgrown", "Small"},
                                        {"Shoehouse", "Houses", "Hobs"}, 0.66));
      case 68:
        return substitute(AdjectiveNoun(mRandom, {"<NPC>", "Royal", "Adorned", "Imperial", "Ornate"},
                                        {"Acropolis", "Respite", "Place", "Keep"}, 0.66));
      case 69:
        return substitute(AdjectiveNoun(mRandom, {"Moonlit", "Desolate", "Quiet"}, {"Beach", "Shore", "Strand"}, 0.66));
      case 70:
        return substitute(
            AdjectiveNoun(mRandom, {"Fiery", "Vertical", "Tragic"}, {"Cliffside", "Bluff", "Climb"}, 0.66));
      case 71:
        return substitute(AdjectiveNoun(mRandom, {"Mushroom", "Dark", "Lunar"}, {"Grove", "Forest", "Thicket", "Patch"},
                                        0.66));
      case 72:
        return substitute(
            AdjectiveNoun(mRandom, {"Sandstone", "Ancient", "Barren"}, {"Shrine", "Tomb", "Pyramid"}, 0.66));
      case 73:
      case 74: return groupName(6);
      case 75:
        return substitute(AdjectiveNoun(mRandom, {"<NPC>", "Swamp", "Mud"}, {"Hut", "Hovel", "Shack"}, 0.66));
      case 76:
        return substitute(AdjectiveNoun(mRandom, {"<NPC>", "Icy", "Snow", "Frozen"}, {"Cave", "Hollow", "Pass", "Road"},
                                        0.66));
      default: return substitute(FallbackName(mRandom));
    }
  }

  const NameGenerator& mNames;
  const Region& mRegion;
  Random& mRandom;
  std::string mNpcName;
  std::set<std::uint8_t> mTags;
};

}  // namespace

std::string NameCandidate::text() const {
  const void* end = std::memchr(name, '\0', kNameSize);
  const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - name) : kNameSize;
  return std::string(name, length);
}

// The groups go last group first, as the array destroys them.
NameGenerator::~NameGenerator() = default;

void NameGenerator::load() {
  TQ_CHECK(gCore != nullptr);
  if (gCore == nullptr) return;
  TQ_CHECK(tq::gCore->resourcePackage != nullptr);
  ResourcePackage* package = gCore->resourcePackage;
  mLoaded = false;
  if (package == nullptr) return;
  TQ_LOG(INFO) << "Loading: " << kFileName;
  const bool wasOpen = package->isArchiveOpen();
  if (!package->hasFile(kFileName)) {
    if (!wasOpen) package->closeArchive();
    TQ_LOG(WARN) << "Failed! Couldn't find " << kFileName;
    return;
  }
  std::string bytes;
  bytes.reserve(kFileReserve);
  package->openArchive();
  const bool read = package->readFile(kFileName, bytes);
  if (!wasOpen) package->closeArchive();
  if (!read) {
    TQ_LOG(WARN) << "Failed!";
    return;
  }
  std::istringstream in(std::move(bytes));
  if (this->read(in)) {
    TQ_LOG(INFO) << "Success!";
    mLoaded = true;
  } else {
    TQ_LOG(WARN) << "Failed!";
  }
}

bool NameGenerator::read(std::istream& in) {
  std::uint32_t tag = 0;
  if (!ReadU32(in, tag) || tag != kTag) {
    TQ_LOG(WARN) << "ERROR: Couldn't read data";
    return false;
  }
  // Filled aside and stored only whole: a file that ends early leaves the
  // generator as it was.
  std::array<NameGroup, kGroupCount> groups;
  unsigned char record[sizeof(NameCandidate)];
  for (int g = 0; g < kGroupCount; ++g) {
    std::uint32_t numLists = 0;
    if (!ReadU32(in, numLists)) return false;
    TQ_CHECK(numLists < 20);
    if (numLists >= kMaxLists) return false;
    for (std::uint32_t i = 0; i < numLists; ++i) {
      if (!ReadU32(in, tag)) return false;
      TQ_CHECK(tag == 0XF00FF00F);
      if (tag != kTag) return false;
      std::uint32_t numCands = 0;
      if (!ReadU32(in, numCands)) return false;
      TQ_CHECK(numCands < 10000);
      if (numCands >= kMaxCandidates) return false;
      NameList list;
      if (!ReadF32(in, list.weight)) return false;
      if (!UsableWeight(list.weight)) return RefuseWeight(list.weight);
      const std::int64_t remaining = Remaining(in);
      if (remaining >= 0 && static_cast<std::int64_t>(numCands) * kCandidateBlock > remaining) return false;
      list.candidates.resize(numCands);
      for (NameCandidate& candidate : list.candidates) {
        if (!ReadU32(in, tag)) return false;
        TQ_CHECK(tag == 0XF00FF00F);
        if (tag != kTag) return false;
        if (!in.read(reinterpret_cast<char*>(record), sizeof(record))) return false;
        DecodeCandidate(record, candidate);
        if (!UsableWeight(candidate.weight)) return RefuseWeight(candidate.weight);
      }
      list.usesNpc = (g == 2 || g == 3) && i == kNpcList;
      groups[static_cast<std::size_t>(g)].push_back(std::move(list));
    }
  }
  mGroups = std::move(groups);
  return true;
}

bool NameGenerator::write(std::ostream& out) const {
  std::ostringstream file;
  WriteU32(file, kTag);
  for (const NameGroup& group : mGroups) {
    if (group.size() >= kMaxLists) return false;
    WriteU32(file, static_cast<std::uint32_t>(group.size()));
    for (const NameList& list : group) {
      if (list.candidates.size() >= kMaxCandidates) return false;
      WriteU32(file, kTag);
      WriteU32(file, static_cast<std::uint32_t>(list.candidates.size()));
      WriteU32(file, std::bit_cast<std::uint32_t>(list.weight));
      for (const NameCandidate& candidate : list.candidates) {
        if (std::memchr(candidate.name, '\0', NameCandidate::kNameSize) == nullptr) return false;
        WriteU32(file, kTag);
        EncodeCandidate(candidate, file);
      }
    }
  }
  const std::string bytes = file.str();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string NameGenerator::generateName(const Region& region, Random& random) const {
  if (!mLoaded) {
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true)) TQ_LOG(WARN) << "Name generator called but names aren't loaded!";
    return kSomewhere;
  }
  return Naming(*this, region, random).name();
}

int chooseByWeightedGroups(Random& random, const std::vector<std::pair<int, float>>& vec, float minWeight,
                           float maxWeight, const std::vector<float>& groupWeights) {
  TQ_CHECK(!vec.empty());
  const int numGroups = static_cast<int>(groupWeights.size());
  TQ_CHECK(numGroups > 1);
  // Past a first FATAL the checks only log: nothing to pick from.
  if (vec.empty() || numGroups < 1) return -1;

  const float width = (maxWeight - minWeight) / static_cast<float>(numGroups);
  std::vector<std::vector<std::size_t>> bands(static_cast<std::size_t>(numGroups));
  for (std::size_t p = 0; p < vec.size(); ++p) {
    const float weight = vec[p].second;
    int band = 0;
    if (!(weight > minWeight)) {
      band = 0;  // a weight that is not a number too
    } else if (weight >= maxWeight) {
      band = numGroups - 1;
    } else {
      const float q = std::floor((weight - minWeight) / width);
      band = q >= 0.0f ? static_cast<int>(std::min(q, static_cast<float>(numGroups - 1))) : 0;
    }
    bands[static_cast<std::size_t>(band)].push_back(p);
  }

  std::vector<std::pair<int, float>> bandWeights;
  bandWeights.reserve(bands.size());
  for (int b = 0; b < numGroups; ++b) bandWeights.emplace_back(b, groupWeights[static_cast<std::size_t>(b)]);
  int band = random.chooseWeighted(bandWeights);
  if (bands[static_cast<std::size_t>(band)].empty()) {
    // The last non-empty band met walking round from the drawn one: the
    // nearest below it, wrapping to the top.
    int found = -1;
    for (int k = 0; k < numGroups; ++k) {
      const int b = (band + k) % numGroups;
      if (!bands[static_cast<std::size_t>(b)].empty()) found = b;
    }
    if (found < 0) {
      TQ_LOG(WARN) << "chooseByWeightedGroups: Error, returning first element of vec";
      return vec[0].first;
    }
    band = found;
  }
  const std::vector<std::size_t>& members = bands[static_cast<std::size_t>(band)];
  const int size = static_cast<int>(members.size());
  const int start = random.uniformInt(0, size - 1);
  for (int k = 0; k < size; ++k) {
    const std::pair<int, float>& pair = vec[members[static_cast<std::size_t>((start + k) % size)]];
    if (pair.second > 0.0f) return pair.first;
  }
  return -1;
}

}  // namespace tq
