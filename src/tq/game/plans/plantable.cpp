#include "tq/game/plans/plantable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "tq/common/log.h"
#include "tq/common/random/random.h"

namespace tq {

namespace {

constexpr int kTagNormal = 0;
constexpr int kTagTest = 1;
constexpr int kTagClassB0 = 2;
constexpr int kTagClassB3 = 4;
constexpr int kIron = kPlanTagIron;
constexpr int kSilver = kPlanTagSilver;
constexpr int kGold = kPlanTagGold;
constexpr int kBone = kPlanTagBone;

// b<class>_<layout>_<material>_<material>_<variant>, in table order.
constexpr const char* kLibraryPlans[] = {
    "b1_0_bone_iron_2", "b1_0_bone_iron_5", "b1_0_bone_iron_0", "b1_1_bone_iron_3", "b1_1_bone_iron_2",
    "b1_1_bone_iron_1", "b1_2_bone_iron_5", "b1_2_bone_iron_4", "b1_2_bone_iron_3", "b2_0_bone_iron_5",
    "b2_0_bone_iron_4", "b2_0_bone_iron_1", "b2_1_bone_iron_2", "b2_1_bone_iron_0", "b2_1_bone_iron_5",
    "b2_2_bone_iron_5", "b2_2_bone_iron_3", "b2_2_bone_iron_1", "b4_0_bone_iron_2", "b5_0_bone_iron_3",
    "b5_0_bone_iron_1", "b5_0_bone_iron_0", "b5_1_bone_iron_5", "b5_1_bone_iron_2", "b5_1_bone_iron_1",
    "b5_2_bone_iron_5", "b5_2_bone_iron_3", "b5_2_bone_iron_1", "b0_1_gold_iron_5", "b0_1_gold_iron_2",
    "b0_1_gold_iron_0", "b0_2_gold_iron_4", "b0_2_gold_iron_1", "b0_2_gold_iron_5", "b0_3_gold_iron_5",
    "b0_3_gold_iron_3", "b0_3_gold_iron_1", "b1_3_gold_iron_5", "b1_3_gold_iron_4", "b1_3_gold_iron_3",
    "b1_4_gold_iron_4", "b1_4_gold_iron_5", "b1_4_gold_iron_3", "b1_5_gold_iron_1", "b1_5_gold_iron_3",
    "b1_5_gold_iron_2", "b4_2_gold_iron_4", "b4_2_gold_iron_3", "b4_2_gold_iron_5", "b4_3_gold_iron_0",
    "b4_3_gold_iron_1", "b4_3_gold_iron_3", "b4_4_gold_iron_5", "b4_4_gold_iron_4", "b4_4_gold_iron_3",
    "b5_3_gold_iron_2", "b5_3_gold_iron_0", "b5_3_gold_iron_5", "b5_4_gold_iron_2", "b5_4_gold_iron_4",
    "b5_4_gold_iron_5", "b0_4_iron_silver_3", "b0_4_iron_silver_5", "b0_4_iron_silver_2",
    "b0_5_iron_silver_4", "b0_5_iron_silver_3", "b0_5_iron_silver_2", "b0_6_iron_silver_3",
    "b0_6_iron_silver_2", "b0_6_iron_silver_0", "b1_6_iron_silver_4", "b1_6_iron_silver_0",
    "b1_6_iron_silver_5", "b1_7_iron_silver_0", "b1_7_iron_silver_2", "b1_7_iron_silver_5",
    "b1_8_iron_silver_4", "b1_8_iron_silver_2", "b1_8_iron_silver_3", "b2_4_iron_silver_1",
    "b2_4_iron_silver_5", "b2_4_iron_silver_3", "b2_5_iron_silver_5", "b2_5_iron_silver_4",
    "b2_5_iron_silver_2", "b2_6_iron_silver_5", "b2_6_iron_silver_4", "b2_6_iron_silver_1",
    "b4_5_iron_silver_3", "b4_5_iron_silver_0", "b4_5_iron_silver_4", "b4_6_iron_silver_5",
    "b4_6_iron_silver_3", "b4_6_iron_silver_2", "b4_7_iron_silver_2", "b4_7_iron_silver_1",
    "b5_6_iron_silver_5", "b5_6_iron_silver_4", "b5_6_iron_silver_2", "b5_7_iron_silver_3",
    "b5_7_iron_silver_5", "b5_7_iron_silver_4", "b1_9_bone_gold_3", "b1_9_bone_gold_2", "b1_9_bone_gold_1",
    "b1_10_bone_gold_5", "b1_10_bone_gold_4", "b1_10_bone_gold_3", "b1_11_bone_gold_5", "b1_11_bone_gold_4",
    "b1_11_bone_gold_3", "b2_7_bone_gold_3", "b2_7_bone_gold_2", "b2_7_bone_gold_5", "b2_8_bone_gold_1",
    "b2_8_bone_gold_0", "b2_8_bone_gold_5", "b2_9_bone_gold_3", "b2_9_bone_gold_2", "b2_9_bone_gold_5",
    "b4_8_bone_gold_0", "b4_8_bone_gold_5", "b4_8_bone_gold_3", "b4_9_bone_gold_4", "b4_9_bone_gold_2",
    "b4_9_bone_gold_5", "b4_10_bone_gold_5", "b4_10_bone_gold_4", "b4_10_bone_gold_0", "b5_9_bone_gold_4",
    "b5_9_bone_gold_2", "b5_9_bone_gold_5", "b5_10_bone_gold_0", "b5_10_bone_gold_3", "b5_10_bone_gold_1",
    "b5_11_bone_gold_5", "b5_11_bone_gold_1", "b5_11_bone_gold_4", "b0_8_gold_silver_4",
    "b0_8_gold_silver_3", "b0_8_gold_silver_2", "b0_9_gold_silver_5", "b0_9_gold_silver_4",
    "b0_9_gold_silver_3", "b0_10_gold_silver_5", "b0_10_gold_silver_4", "b0_10_gold_silver_2",
    "b1_12_gold_silver_5", "b1_12_gold_silver_4", "b1_12_gold_silver_3", "b2_10_gold_silver_5",
    "b2_10_gold_silver_4", "b2_10_gold_silver_3", "b0_11_bone_silver_5", "b0_11_bone_silver_1",
    "b0_11_bone_silver_4", "b0_12_bone_silver_4", "b0_12_bone_silver_0", "b0_12_bone_silver_5",
    "b0_13_bone_silver_1", "b0_13_bone_silver_5", "b0_13_bone_silver_3", "b1_14_bone_silver_0",
    "b1_14_bone_silver_5", "b1_14_bone_silver_4", "b1_15_bone_silver_5", "b1_15_bone_silver_4",
    "b1_15_bone_silver_3", "b1_16_bone_silver_3", "b1_16_bone_silver_1", "b1_16_bone_silver_5",
    "b2_12_bone_silver_1", "b2_12_bone_silver_5", "b2_12_bone_silver_4", "b3_5_bone_silver_5",
    "b3_5_bone_silver_4", "b3_5_bone_silver_3", "b3_6_bone_silver_5", "b3_6_bone_silver_4",
    "b3_6_bone_silver_3", "b4_12_bone_silver_5", "b4_12_bone_silver_1", "b4_13_bone_silver_2",
    "b4_14_bone_silver_5", "b4_14_bone_silver_3", "b4_14_bone_silver_2", "b5_13_bone_silver_3",
    "b5_13_bone_silver_1", "b5_13_bone_silver_5", "b5_14_bone_silver_5", "b5_14_bone_silver_3",
    "b5_14_bone_silver_2", "b5_15_bone_silver_2", "b5_15_bone_silver_4", "b5_15_bone_silver_0",
};
static_assert(std::size(kLibraryPlans) == 195);

int MaterialCode(std::string_view material) {
  if (material == "iron") return kIron;
  if (material == "silver") return kSilver;
  if (material == "gold") return kGold;
  return kBone;
}

// {0, [2 for b0 | 4 for b3], first material, second material}.
std::vector<int> LibraryPlanTags(std::string_view name) {
  std::vector<int> tags{kTagNormal};
  if (name[1] == '0') tags.push_back(kTagClassB0);
  if (name[1] == '3') tags.push_back(kTagClassB3);
  std::string_view rest = name.substr(name.find('_', 3) + 1);
  const std::size_t split = rest.find('_');
  tags.push_back(MaterialCode(rest.substr(0, split)));
  rest = rest.substr(split + 1);
  tags.push_back(MaterialCode(rest.substr(0, rest.find('_'))));
  return tags;
}

std::function<PlanBuilder(std::string_view)>& PlanDataSourceForTests() {
  static std::function<PlanBuilder(std::string_view)> source;
  return source;
}

bool IsMaleHuman(int character) { return character >= 32 && character <= 34; }
bool IsFemaleHuman(int character) { return character >= 40 && character <= 42; }

// Two codes (the second the fixed metal of the human characters), drawn in
// the order the pair's reproducibility depends on.
std::vector<int> DrawMaterialPair(int character, Random& random) {
  const bool male = IsMaleHuman(character);
  if (male || IsFemaleHuman(character)) {
    const int third = random.uniform() < 0.5 ? kIron : kBone;
    const std::array<int, 3> options = male ? std::array<int, 3>{kIron, kSilver, third}
                                            : std::array<int, 3>{kIron, kGold, third};
    const int pick = options[static_cast<std::size_t>(random.uniformInt(0, 2))];
    return {pick, male ? kGold : kSilver};
  }
  int l = random.uniformInt(0, 5);
  if (l <= 2 && random.uniform() <= 0.6) l = random.uniformInt(3, 5);
  static constexpr std::array<std::array<int, 2>, 6> kPairs = {{
      {kBone, kIron}, {kBone, kSilver}, {kBone, kGold}, {kIron, kSilver}, {kIron, kGold}, {kSilver, kGold}}};
  const auto& pair = kPairs[static_cast<std::size_t>(l)];
  return {pair[0], pair[1]};
}

bool IsMaterialCode(int code) { return code == kBone || code == kIron || code == kGold || code == kSilver; }

// The weight of an entry past the starter rule; 0 leaves it out.
float EntryWeight(const PlanTableEntry& entry, const GameSeed& seed, int testTag,
                  const std::vector<int>& pair) {
  if (!PlanEntryHasTag(entry, testTag)) return 0.0f;
  const bool human = IsMaleHuman(seed.character) || IsFemaleHuman(seed.character);
  float w = 1.0f;
  if (human && PlanEntryHasTag(entry, kTagClassB3)) w = 0.0f;
  const auto prefixed = [&](const char* prefix) { return std::strncmp(entry.name, prefix, 3) == 0; };
  if (prefixed("b1_") || prefixed("b2_")) {
    if (human) {
      if (seed.planLevel < 5) {
        w = 0.0f;
      } else {
        w *= seed.planBoost != 0 ? 0.5f : 0.33f;
      }
    } else if (seed.character == 300) {
      w *= 3.0f;
    }
  }
  if (prefixed("b5_")) {
    if (human) {
      if (seed.planLevel < 10) {
        w = 0.0f;
      } else if (seed.planBoost == 0) {
        w *= 0.33f;
      }
    } else if (seed.character == 260) {
      w *= 3.0f;
    }
  }
  if (!human && PlanEntryHasTag(entry, kTagClassB0)) w *= 0.5f;
  for (const int tag : entry.tags) {
    if (IsMaterialCode(tag) && std::find(pair.begin(), pair.end(), tag) == pair.end()) w = 0.0f;
  }
  return w;
}

PlanTableEntry TestPlanEntry() {
  PlanTableEntry entry;
  entry.name = "test";
  entry.builder = BuildTestPlan;
  return entry;
}

}  // namespace

std::vector<PlanTableEntry> BuildPlanTable() {
  std::vector<PlanTableEntry> table;
  table.reserve(1 + std::size(kLibraryPlans));
  static constexpr int kTestTags[] = {kTagTest, kGold, kIron};
  table.emplace_back("test", std::begin(kTestTags), std::end(kTestTags));
  table.back().builder = BuildTestPlan;
  const auto& testSource = PlanDataSourceForTests();
  for (const char* name : kLibraryPlans) {
    const std::vector<int> tags = LibraryPlanTags(name);
    table.emplace_back(name, tags.data(), tags.data() + tags.size());
    table.back().builder = testSource ? testSource(name) : LibraryPlanBuilder(name);
  }
  return table;
}

bool PlanEntryHasTag(const PlanTableEntry& entry, int code) {
  return std::find(entry.tags.begin(), entry.tags.end(), code) != entry.tags.end();
}

PlanTableEntry ChoosePlanEntry(const GameSeed& seed, Random& random) {
  return ChoosePlanEntryFrom(BuildPlanTable(), seed, random);
}

PlanTableEntry ChoosePlanEntryFrom(std::vector<PlanTableEntry> table, const GameSeed& seed, Random& random) {
  TQ_CHECK(seed.mode == GameMode::Beta || seed.mode == GameMode::Test);
  const bool beta = seed.mode == GameMode::Beta;
  const int testTag = beta ? kTagNormal : kTagTest;
  const std::vector<int> pair = beta ? DrawMaterialPair(seed.character, random) : std::vector<int>{};

  const bool male = IsMaleHuman(seed.character);
  const bool female = IsFemaleHuman(seed.character);
  std::vector<std::pair<PlanTableEntry, float>> candidates;
  std::vector<PlanTableEntry> fallbacks;
  for (PlanTableEntry& entry : table) {
    if (beta && std::strcmp(entry.name, "test") == 0) continue;
    const bool b0Iron = PlanEntryHasTag(entry, kTagClassB0) && PlanEntryHasTag(entry, kIron);
    const bool silver = PlanEntryHasTag(entry, kSilver);
    const bool gold = PlanEntryHasTag(entry, kGold);
    const bool tested = PlanEntryHasTag(entry, testTag);
    if (b0Iron && (silver || gold) && tested) fallbacks.push_back(entry);
    if (seed.planLevel == 0) {
      // Starter games: the b0 iron plans, with silver or gold by the character.
      const bool metal = female ? silver : male ? gold : (silver || gold);
      if (b0Iron && metal && tested) candidates.emplace_back(std::move(entry), 1.0f);
      continue;
    }
    const float weight = EntryWeight(entry, seed, testTag, pair);
    if (weight > 0.0f) candidates.emplace_back(std::move(entry), weight);
  }
  if (!candidates.empty()) return random.chooseWeighted(candidates);
  if (!fallbacks.empty()) return random.pick(fallbacks);
  return TestPlanEntry();
}

GamePlan ChooseGamePlan(const GameSeed& seed, Random& random) {
  const PlanTableEntry entry = ChoosePlanEntry(seed, random);
  GamePlan plan = entry.builder();
  plan.tags = entry.tags;
  return plan;
}

void SetPlanDataSourceForTests(std::function<PlanBuilder(std::string_view name)> source) {
  PlanDataSourceForTests() = std::move(source);
}

}  // namespace tq
