#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/random_steps.h"
#include "renderer/support/fatal.h"
#include "game/planner/planner_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/game/plans/plantable.h"

namespace tq::test {
namespace {

bool IsHumanCharacter(int character) { return (character >= 32 && character <= 34) || (character >= 40 && character <= 42); }

// The draws of the material pair, in their order, on a copy of the source.
void SkipPairDraws(int character, Random& random) {
  if (IsHumanCharacter(character)) {
    random.uniform();
    random.uniformInt(0, 2);
    return;
  }
  const int l = random.uniformInt(0, 5);
  if (l <= 2 && random.uniform() <= 0.6) random.uniformInt(3, 5);
}

// The "b<k>_<n>_<m1>_<m2>" pair part of a library name.
std::string PairOf(const std::string& name) {
  const std::size_t first = name.find('_', 3) + 1;
  const std::size_t last = name.rfind('_');
  return name.substr(first, last - first);
}

// Which of the weighted names a weighted draw that left the source in state
// `after` picked (the walk of the draw, over the float sum of the weights).
std::string WeightedPick(const std::vector<std::pair<std::string, float>>& weighted, const Random& after) {
  float sum = 0.0f;
  for (const auto& [name, weight] : weighted) sum += weight;
  float u = static_cast<float>(static_cast<double>(after.state - 1) * Random::kScale * static_cast<double>(sum));
  for (const auto& [name, weight] : weighted) {
    if (weight > u) return name;
    u -= weight;
  }
  return weighted.back().first;
}

class PlanChooserTest : public ::testing::Test {
 protected:
  void TearDown() override { SetPlanDataSourceForTests({}); }

  // Library plans whose names pass the test are the ones choose() offers the
  // chooser; each has data: a plan named after it whose own tags the chooser
  // must replace.
  static void giveData(std::function<bool(const std::string&)> has) {
    offered() = std::move(has);
    SetPlanDataSourceForTests([](std::string_view view) -> PlanBuilder {
      return [name = std::string(view)] {
        GamePlan plan;
        plan.name = name;
        plan.tags = {99};
        return plan;
      };
    });
  }
  static std::function<bool(const std::string&)>& offered() {
    static std::function<bool(const std::string&)> has;
    return has;
  }
  // The chooser over the table's "test" entry and the offered plans.
  static PlanTableEntry choose(const GameSeed& seed, Random& random) {
    std::vector<PlanTableEntry> table;
    for (PlanTableEntry& entry : BuildPlanTable()) {
      if (std::strcmp(entry.name, "test") == 0 || offered()(entry.name)) table.push_back(std::move(entry));
    }
    return ChoosePlanEntryFrom(std::move(table), seed, random);
  }
  static void giveAllData() {
    giveData([](const std::string&) { return true; });
  }

  static std::vector<std::string> tableNames(const std::function<bool(const std::string&)>& keep) {
    std::vector<std::string> names;
    for (const PlanTableEntry& entry : BuildPlanTable()) {
      if (keep(entry.name)) names.emplace_back(entry.name);
    }
    return names;
  }
};

TEST(PlanTable, HoldsTheTestPlanAndEveryLibraryPlanWithItsTags) {
  const std::vector<PlanTableEntry> table = BuildPlanTable();
  ASSERT_EQ(table.size(), 196u);
  EXPECT_STREQ(table[0].name, "test");
  EXPECT_EQ(table[0].tags, (std::vector<int>{1, 7, 5}));
  ASSERT_TRUE(table[0].builder);
  EXPECT_EQ(table[0].builder(), BuildTestPlan());
  EXPECT_STREQ(table[1].name, "b1_0_bone_iron_2");
  EXPECT_STREQ(table[195].name, "b5_15_bone_silver_0");

  std::map<std::string, std::vector<int>> tags;
  std::map<char, int> classes;
  std::map<std::string, int> pairs;
  for (std::size_t i = 1; i < table.size(); ++i) {
    const PlanTableEntry& entry = table[i];
    EXPECT_TRUE(PlanEntryHasTag(entry, 0)) << entry.name;
    EXPECT_FALSE(PlanEntryHasTag(entry, 1)) << entry.name;
    EXPECT_TRUE(tags.emplace(entry.name, entry.tags).second) << "twice: " << entry.name;
    ++classes[entry.name[1]];
    ++pairs[PairOf(entry.name)];
  }
  EXPECT_EQ(classes, (std::map<char, int>{{'0', 36}, {'1', 48}, {'2', 33}, {'3', 6}, {'4', 33}, {'5', 39}}));
  EXPECT_EQ(pairs, (std::map<std::string, int>{{"bone_iron", 28}, {"gold_iron", 33}, {"iron_silver", 41},
                                               {"bone_gold", 36}, {"gold_silver", 15}, {"bone_silver", 42}}));
  EXPECT_EQ(tags["b1_0_bone_iron_2"], (std::vector<int>{0, 8, 5}));
  EXPECT_EQ(tags["b0_8_gold_silver_4"], (std::vector<int>{0, 2, 7, 6}));
  EXPECT_EQ(tags["b3_6_bone_silver_4"], (std::vector<int>{0, 4, 8, 6}));
  EXPECT_EQ(tags["b4_10_bone_gold_0"], (std::vector<int>{0, 8, 7}));
  EXPECT_EQ(tags["b5_7_iron_silver_3"], (std::vector<int>{0, 5, 6}));
}

TEST_F(PlanChooserTest, TestSeedsGetTheUntaggedTestPlanWithoutADraw) {
  giveAllData();
  for (const int character : {32, 41, 100, 300}) {
    for (const int level : {0, 4, 20}) {
      LogCapture log;
      Random random(77);
      const std::uint32_t cosmetic = CRandState();
      const GamePlan plan = ChooseGamePlan(ChooserSeed(GameMode::Test, character, level, 1), random);
      EXPECT_EQ(plan, BuildTestPlan()) << character << " " << level;
      EXPECT_TRUE(plan.tags.empty());
      EXPECT_EQ(random.state, Random(77).state);
      EXPECT_EQ(CRandState(), cosmetic);
      EXPECT_TRUE(log.lines().empty());
    }
  }
}

TEST_F(PlanChooserTest, OtherModesAreFatal) {
  for (const GameMode mode : {GameMode::Freeplay, GameMode::Edit}) {
    Random random(5);
    TQ_EXPECT_FATAL(ChoosePlanEntry(ChooserSeed(mode, 32, 0, 0), random),
                    "Check failed: (seed.mode == GameMode::Beta || seed.mode == GameMode::Test): ");
  }
}

TEST_F(PlanChooserTest, WithNothingToChooseTheUntaggedTestPlanComesOut) {
  // No b0 iron plan for the starter rule and no fallback either.
  giveData([](const std::string& name) { return name.rfind("b0_", 0) != 0; });
  LogCapture log;
  Random random(9);
  const PlanTableEntry entry = choose(ChooserSeed(GameMode::Beta, 33, 0, 0), random);
  EXPECT_STREQ(entry.name, "test");
  EXPECT_TRUE(entry.tags.empty());
  EXPECT_TRUE(entry.builder);
  EXPECT_EQ(StepsBetween(Random(9), random), 2);  // the material pair only
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlanChooserTest, StarterGamesDrawEvenlyFromTheB0IronPlans) {
  giveAllData();
  struct Case {
    int character;
    std::vector<std::string> pairs;
  };
  const Case cases[] = {
      {33, {"gold_iron"}},                  // a man
      {41, {"iron_silver"}},                // a woman
      {100, {"gold_iron", "iron_silver"}},  // anyone else
      {300, {"gold_iron", "iron_silver"}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, float>> weighted;
    for (const std::string& name : tableNames([&](const std::string& name) {
           return name.rfind("b0_", 0) == 0 && std::count(c.pairs.begin(), c.pairs.end(), PairOf(name)) > 0;
         })) {
      weighted.emplace_back(name, 1.0f);
    }
    ASSERT_EQ(weighted.size(), 9 * c.pairs.size());
    std::set<std::string> reached;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
      Random random(seed);
      const PlanTableEntry entry = ChoosePlanEntry(ChooserSeed(GameMode::Beta, c.character, 0, 0), random);
      ASSERT_EQ(entry.name, WeightedPick(weighted, random)) << c.character << " seed " << seed;
      Random expected(seed);
      SkipPairDraws(c.character, expected);
      expected.uniform();  // the weighted draw
      EXPECT_EQ(random.state, expected.state) << c.character << " seed " << seed;
      reached.insert(entry.name);
    }
    EXPECT_EQ(reached.size(), weighted.size()) << c.character;
  }
}

TEST_F(PlanChooserTest, MaterialPairsComeOutWithTheirOdds) {
  giveAllData();
  struct Case {
    int character;
    std::map<std::string, double> odds;
  };
  const Case cases[] = {
      {32, {{"gold_iron", 1.0 / 2}, {"gold_silver", 1.0 / 3}, {"bone_gold", 1.0 / 6}}},
      {40, {{"iron_silver", 1.0 / 2}, {"gold_silver", 1.0 / 3}, {"bone_silver", 1.0 / 6}}},
      {100, {{"bone_iron", 1.0 / 15}, {"bone_silver", 1.0 / 15}, {"bone_gold", 1.0 / 15},
             {"iron_silver", 4.0 / 15}, {"gold_iron", 4.0 / 15}, {"gold_silver", 4.0 / 15}}},
  };
  constexpr int kGames = 3000;
  for (const Case& c : cases) {
    std::map<std::string, int> counts;
    for (std::uint32_t seed = 1; seed <= kGames; ++seed) {
      Random random(seed * 7919u);
      ++counts[PairOf(ChoosePlanEntry(ChooserSeed(GameMode::Beta, c.character, 20, 1), random).name)];
    }
    EXPECT_EQ(counts.size(), c.odds.size()) << c.character;
    for (const auto& [pair, odds] : c.odds) {
      EXPECT_NEAR(counts[pair] / static_cast<double>(kGames), odds, 0.03) << c.character << " " << pair;
    }
  }
}

TEST_F(PlanChooserTest, WeightsFollowClassCharacterAndProgress) {
  struct Case {
    const char* what;
    GameSeed seed;
    std::vector<std::pair<std::string, float>> weights;  // in table order
  };
  const std::vector<std::pair<std::string, float>> boneSilver = {
      {"b0_11_bone_silver_5", 1.0f}, {"b1_14_bone_silver_0", 0.0f}, {"b2_12_bone_silver_1", 0.0f},
      {"b3_5_bone_silver_5", 0.0f},  {"b4_12_bone_silver_5", 1.0f}, {"b5_13_bone_silver_3", 0.0f}};
  const Case cases[] = {
      {"a new player", ChooserSeed(GameMode::Beta, 40, 3, 0), boneSilver},
      {"a winner",
       ChooserSeed(GameMode::Beta, 42, 12, 1),
       {{"b0_11_bone_silver_5", 1.0f}, {"b1_14_bone_silver_0", 0.5f}, {"b2_12_bone_silver_1", 0.5f},
        {"b3_5_bone_silver_5", 0.0f}, {"b4_12_bone_silver_5", 1.0f}, {"b5_13_bone_silver_3", 1.0f}}},
      {"a player who never won",
       ChooserSeed(GameMode::Beta, 33, 12, 0),
       {{"b1_9_bone_gold_3", 0.33f}, {"b2_7_bone_gold_3", 0.33f}, {"b4_8_bone_gold_0", 1.0f},
        {"b5_9_bone_gold_4", 0.33f}}},
      {"below the b5 level",
       ChooserSeed(GameMode::Beta, 34, 7, 0),
       {{"b1_9_bone_gold_3", 0.33f}, {"b4_8_bone_gold_0", 1.0f}, {"b5_9_bone_gold_4", 0.0f}}},
      {"not human",
       ChooserSeed(GameMode::Beta, 100, 1, 0),
       {{"b0_8_gold_silver_4", 0.5f}, {"b1_12_gold_silver_5", 1.0f}, {"b2_10_gold_silver_5", 1.0f}}},
      {"not human, b3",
       ChooserSeed(GameMode::Beta, 100, 1, 0),
       {{"b0_11_bone_silver_5", 0.5f}, {"b3_5_bone_silver_5", 1.0f}}},
      {"the werewolf",
       ChooserSeed(GameMode::Beta, 300, 1, 0),
       {{"b0_8_gold_silver_4", 0.5f}, {"b1_12_gold_silver_5", 3.0f}, {"b2_10_gold_silver_5", 3.0f}}},
      {"the crusader",
       ChooserSeed(GameMode::Beta, 260, 1, 0),
       {{"b1_6_iron_silver_4", 1.0f}, {"b4_5_iron_silver_3", 1.0f}, {"b5_6_iron_silver_5", 3.0f}}},
  };
  for (const Case& c : cases) {
    std::set<std::string> listed;
    std::vector<std::pair<std::string, float>> positive;
    for (const auto& [name, weight] : c.weights) {
      listed.insert(name);
      if (weight > 0.0f) positive.emplace_back(name, weight);
    }
    giveData([&listed](const std::string& name) { return listed.count(name) > 0; });
    int matched = 0;
    for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
      Random random(seed);
      const PlanTableEntry entry = choose(c.seed, random);
      if (std::strcmp(entry.name, "test") == 0) continue;  // another material pair was drawn
      ++matched;
      ASSERT_EQ(entry.name, WeightedPick(positive, random)) << c.what << ", seed " << seed;
    }
    EXPECT_GT(matched, 30) << c.what;
  }
}

TEST_F(PlanChooserTest, FallsBackOnTheB0IronPlans) {
  // Men draw a gold pair, so the b0 iron_silver plans come up only as fallbacks.
  const std::vector<std::string> two = {"b0_4_iron_silver_3", "b0_4_iron_silver_5"};
  giveData([&two](const std::string& name) { return std::count(two.begin(), two.end(), name) > 0; });
  std::set<std::string> reached;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Random random(seed);
    const PlanTableEntry entry = choose(ChooserSeed(GameMode::Beta, 32, 20, 1), random);
    Random expected(seed);
    SkipPairDraws(32, expected);
    EXPECT_EQ(entry.name, two[static_cast<std::size_t>(expected.uniformInt(0, 1))]) << seed;
    EXPECT_EQ(random.state, expected.state) << seed;
    EXPECT_EQ(entry.tags, (std::vector<int>{0, 2, 5, 6}));
    reached.insert(entry.name);
  }
  EXPECT_EQ(reached.size(), 2u);

  // A single fallback takes no draw.
  giveData([](const std::string& name) { return name == "b0_4_iron_silver_3"; });
  Random random(3);
  EXPECT_STREQ(choose(ChooserSeed(GameMode::Beta, 32, 20, 1), random).name, "b0_4_iron_silver_3");
  EXPECT_EQ(StepsBetween(Random(3), random), 2);
}

TEST_F(PlanChooserTest, TheChosenPlanCarriesItsEntrysTags) {
  giveAllData();
  Random random(21);
  const GamePlan plan = ChooseGamePlan(ChooserSeed(GameMode::Beta, 33, 0, 0), random);
  EXPECT_EQ(plan.name.rfind("b0_", 0), 0u);
  EXPECT_EQ(PairOf(plan.name), "gold_iron");
  EXPECT_EQ(plan.tags, (std::vector<int>{0, 2, 7, 5}));
}

}  // namespace
}  // namespace tq::test
