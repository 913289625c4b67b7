// Spawn sets: the enemy bands' compositions, tiers, looks and companions in
// their draw order, the animal sets' groups, seeded picks and nested sets, and
// the ids that have no set.

#include "tq/system/mobs/spawnsets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"

namespace tq {
namespace {

using test::LogCapture;

const MobSpawnSet kForestUnder2 = static_cast<MobSpawnSet>(4129);
const MobSpawnSet kForestCave3 = static_cast<MobSpawnSet>(4146);

// Puts the C-style source where its next CRand() is value.
void SetNextCRand(int value) {
  std::uint32_t inverse = 214013u;  // Newton's iteration for the inverse mod 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
  const std::uint32_t next = static_cast<std::uint32_t>(value) << 16;
  SetCRandState((next - 2531011u) * inverse);
  ASSERT_EQ(value, [] {
    const std::uint32_t kept = CRandState();
    const int drawn = CRand();
    SetCRandState(kept);
    return drawn;
  }());
}

// The state from which steps draws of a Random end in target.
std::uint32_t StateBefore(std::uint32_t target, int steps) {
  const std::uint64_t p = Random::kModulus;
  std::uint64_t inverse = 1;  // 48271^(p - 2)
  for (std::uint64_t base = Random::kMultiplier, e = p - 2; e > 0; e >>= 1, base = base * base % p) {
    if (e & 1) inverse = inverse * base % p;
  }
  std::uint64_t state = target;
  for (int i = 0; i < steps; ++i) state = state * inverse % p;
  return static_cast<std::uint32_t>(state);
}

std::string Describe(const MobSpawnRequest& request) {
  std::ostringstream out;
  if (request.type == MobType::Humanoid) {
    out << "human " << static_cast<int>(request.humanType) << " look " << request.look
        << (request.male ? " male" : " female");
    EXPECT_TRUE(request.giveWeapon && request.giveClothes);
  } else {
    EXPECT_EQ(MobType::Mob, request.type);
    out << GetResourceName(request.mob);
  }
  if (request.areaWeight >= 0.0f) out << " cost " << request.areaWeight;
  EXPECT_EQ(0, request.areaKind);
  return out.str();
}

std::vector<std::string> Describe(const MobSpawnRequestList& list) {
  std::vector<std::string> out;
  for (const MobSpawnRequest& request : list) out.push_back(Describe(request));
  return out;
}

std::string Human(int type, int look, bool male, double cost) {
  std::ostringstream out;
  out << "human " << type << " look " << look << (male ? " male" : " female") << " cost "
      << static_cast<float>(cost);
  return out.str();
}

std::string Mob(const char* name, double cost) {
  std::ostringstream out;
  out << name << " cost " << static_cast<float>(cost);
  return out.str();
}

class SpawnSetsTest : public ::testing::Test {
 protected:
  void SetUp() override { mCRandState = CRandState(); }
  void TearDown() override { SetCRandState(mCRandState); }

 private:
  std::uint32_t mCRandState = 1;
};

// --- Enemy sets ---

TEST_F(SpawnSetsTest, CompositionWalkIsStrictAndFallsToTheLast) {
  const SpawnCompositionList list{{{1}, 2.0f}, {{2}, 2.0f}, {{3}, 1.0f}};
  struct Case {
    int crand;
    std::vector<int> parts;
  };
  // u = 5 * crand / 32767.
  for (const Case& c :
       std::vector<Case>{{0, {1}}, {6553, {1}}, {13107, {2}}, {26213, {2}}, {26214, {3}}, {32767, {3}}}) {
    SetNextCRand(c.crand);
    EXPECT_EQ(c.parts, PickEnemyComposition(list)) << c.crand;
  }
  // Exactly on a boundary (u = 2) the first composition is passed.
  const SpawnCompositionList sevenths{{{1}, 2.0f}, {{2}, 5.0f}};
  SetNextCRand(9362);  // 9362 / 32767 * 7 = 2
  EXPECT_EQ(std::vector<int>{2}, PickEnemyComposition(sevenths));

  const std::uint32_t before = CRandState();
  Random random(5);
  EXPECT_TRUE(PickEnemyComposition({}).empty());
  EXPECT_TRUE(PickAnimalComposition(random, {}).empty());
  EXPECT_EQ(before, CRandState());
  EXPECT_EQ(Random(5).state, random.state);
}

TEST_F(SpawnSetsTest, EnemyCompositionsGiveTheirTiers) {
  struct Case {
    int set;
    int crand;
    std::vector<std::pair<int, float>> humans;  // human type, cost
  };
  const std::vector<Case> cases{
      {MS_PRIMAL_SAVAGES, 0, {{512, 1.0f}, {513, 2.0f}}},
      {MS_PRIMAL_SAVAGES, 9362, {{512, 1.0f}, {512, 1.0f}, {513, 2.0f}}},  // u = 2 passes the first
      {MS_PRIMAL_SAVAGES, 32767, {{513, 2.0f}, {514, 3.0f}}},              // the very top: the last one
      {17, 9362, {{512, 1.0f}, {512, 1.0f}}},                              // u = 1 of 3.5
      {17, 32767, {{512, 1.0f}, {513, 2.0f}}},
      {MS_IRON_KNIGHTS, 32767, {{562, 3.0f}}},
      {33, 32767, {{560, 1.0f}, {561, 2.0f}}},
      {MS_CURSED_SKELETONS, 0, {{580, 0.3f}, {580, 0.3f}, {580, 0.3f}}},
      {MS_CURSED_SKELETONS, 32767, {{581, 0.6f}, {582, 1.0f}}},
      {49, 32767, {{581, 0.6f}, {581, 0.6f}}},
      {MS_FIRE_DEMONS, 32767, {{601, 1.25f}, {602, 1.5f}, {602, 1.5f}}},
      {65, 0, {{600, 0.75f}}},
      {MS_WEREWOLVES, 32767, {{2054, 1.0f}, {2054, 1.0f}}},
      {MS_MOSS_KNIGHTS, 0, {{2048, 2.0f}}},
      {MS_HUNTERS, 32767, {{2049, 2.0f}, {2049, 2.0f}}},
      {MS_BANDITS, 32767, {{2050, 1.0f}, {2050, 1.0f}, {2050, 1.0f}}},
      {MS_NAMELESS, 32767, {{2051, 2.0f}, {2051, 2.0f}}},
      {MS_PRINCESSES, 0, {{2052, 2.0f}}},
      {261, 32767, {{2053, 2.0f}, {2053, 2.0f}}},
  };
  for (const Case& c : cases) {
    SetNextCRand(c.crand);
    Random random(77);
    std::vector<std::pair<int, float>> humans;
    for (const MobSpawnRequest& request : SpawnMobSet(random, 0, static_cast<MobSpawnSet>(c.set))) {
      if (request.type == MobType::Humanoid)
        humans.emplace_back(static_cast<int>(request.humanType), request.areaWeight);
    }
    EXPECT_EQ(c.humans, humans) << "set " << c.set << " crand " << c.crand;
  }
}

TEST_F(SpawnSetsTest, PrimalSavagesShareOneLookAndTheHoundNeedsMoreThanAHalf) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SetNextCRand(23405);  // u = 5 of 7: composition 1,1,3
    Random random(seed);
    Random replay(seed);
    const int look = std::vector<int>{4, 5, 6, 32, 33}[replay.uniformInt(0, 4)];
    std::vector<std::string> expected;
    for (const auto& [type, cost] : std::vector<std::pair<int, double>>{{512, 1.0}, {512, 1.0}, {514, 3.0}}) {
      expected.push_back(Human(type, look, replay.uniform() > 0.5, cost));
    }
    if (replay.uniform() > 0.5) expected.push_back(Mob("mob/hound", 0.5));
    EXPECT_EQ(expected, Describe(SpawnMobSet(random, 0, MS_PRIMAL_SAVAGES))) << seed;
    EXPECT_EQ(replay.state, random.state) << seed;
  }

  // The hound's draw exactly 0.5: no hound. The band takes five draws before it.
  Random half;
  half.state = StateBefore(1u << 30, 1);
  ASSERT_EQ(0.5, Random(half).uniform());
  Random random;
  random.state = StateBefore(1u << 30, 5);
  SetNextCRand(23405);
  const MobSpawnRequestList band = SpawnMobSet(random, 0, MS_PRIMAL_SAVAGES);
  ASSERT_EQ(3u, band.size());
  EXPECT_EQ(1u << 30, random.state);
}

TEST_F(SpawnSetsTest, IronKnightsDrawALookBeforeEachMembersSex) {
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    SetNextCRand(0);  // composition 1,2
    Random random(seed);
    Random replay(seed);
    std::vector<std::string> expected;
    for (const auto& [type, cost] : std::vector<std::pair<int, double>>{{560, 1.0}, {561, 2.0}}) {
      const int look = std::vector<int>{4, 5, 6}[replay.uniformInt(0, 2)];
      expected.push_back(Human(type, look, replay.uniform() > 0.5, cost));
    }
    EXPECT_EQ(expected, Describe(SpawnMobSet(random, 0, MS_IRON_KNIGHTS))) << seed;
    EXPECT_EQ(replay.state, random.state);
  }
}

TEST_F(SpawnSetsTest, CursedSkeletonsFollowedByMarrowHoundsAndSometimesSkulls) {
  std::set<std::pair<int, int>> seen;  // (marrow hounds, skulls)
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    for (const int set : {int{MS_CURSED_SKELETONS}, 49}) {
      SetNextCRand(0);  // 1,1,1 or 1
      Random random(seed);
      Random replay(seed);
      std::vector<std::string> expected;
      for (int i = 0; i < (set == 49 ? 1 : 3); ++i)
        expected.push_back(Human(580, 5, replay.uniform() > 0.5, 0.3));
      const int hounds = set == 49 ? 0 : replay.uniformInt(0, 1);
      for (int i = 0; i < hounds; ++i) expected.push_back(Mob("mob/hound_marrow", 0.25));
      const int skulls = replay.uniform() < 0.25 ? replay.uniformInt(0, 2) : 0;
      for (int i = 0; i < skulls; ++i) expected.push_back(Mob("mob/flying_skull", 0.1));
      EXPECT_EQ(expected, Describe(SpawnMobSet(random, 0, static_cast<MobSpawnSet>(set))))
          << set << " " << seed;
      EXPECT_EQ(replay.state, random.state);
      if (set == MS_CURSED_SKELETONS) seen.emplace(hounds, skulls);
    }
  }
  EXPECT_TRUE(seen.count({1, 2}) && seen.count({0, 0}));
}

TEST_F(SpawnSetsTest, FireDemonsDrawTheCompanionCountThenEachKind) {
  std::set<std::vector<std::string>> companionLists;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    SetNextCRand(0);  // 1,1,2,2
    Random random(seed);
    Random replay(seed);
    std::vector<std::string> expected;
    for (const auto& [type, cost] :
         std::vector<std::pair<int, double>>{{600, 0.75}, {600, 0.75}, {601, 1.25}, {601, 1.25}}) {
      expected.push_back(Human(type, 5, replay.uniform() > 0.5, cost));
    }
    std::vector<std::string> companions;
    const int count = replay.uniformInt(0, 2);
    for (int i = 0; i < count; ++i)
      companions.push_back(Mob(replay.uniformInt(0, 1) ? "mob/pig" : "mob/ig", 0.1));
    expected.insert(expected.end(), companions.begin(), companions.end());
    EXPECT_EQ(expected, Describe(SpawnMobSet(random, 0, MS_FIRE_DEMONS))) << seed;
    EXPECT_EQ(replay.state, random.state);
    companionLists.insert(companions);
  }
  EXPECT_TRUE(companionLists.count({Mob("mob/ig", 0.1), Mob("mob/pig", 0.1)}));
}

TEST_F(SpawnSetsTest, WerewolvesLeadWithABatAndAreAlwaysMale) {
  bool sawNoBats = false;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SetNextCRand(0);  // 1,2
    Random random(seed);
    Random replay(seed);
    std::vector<std::string> expected{Mob("mob/bat", 0.1), Human(2054, 5, true, 1.0)};
    const int bats = replay.uniformInt(0, 3);
    for (int i = 0; i < bats; ++i) expected.push_back(Mob("mob/bat", 0.1));
    EXPECT_EQ(expected, Describe(SpawnMobSet(random, 0, MS_WEREWOLVES))) << seed;
    EXPECT_EQ(replay.state, random.state);
    sawNoBats |= bats == 0;
  }
  EXPECT_TRUE(sawNoBats);
}

TEST_F(SpawnSetsTest, IdsWithoutAnEnemySet) {
  LogCapture log;
  Random random(3);
  const std::uint32_t crand = CRandState();
  for (const int set : {int{MS_NONE}, int{MS_UNSPECIFIED}, 18, 4094, -5}) {
    EXPECT_TRUE(SpawnMobSet(random, 9, static_cast<MobSpawnSet>(set)).empty()) << set;
  }
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(crand, CRandState());
  EXPECT_EQ(Random(3).state, random.state);

  EXPECT_TRUE(SpawnEnemySet(random, MS_FOREST_SURFACE_1).empty());
  EXPECT_EQ(1, log.count("SpawnEnemySet was given an animal set!"));
  EXPECT_TRUE(SpawnAnimalSet(random, 9, MS_BANDITS).empty());
  EXPECT_EQ(1, log.count("SpawnAnimalSet was passed an Enemy Set"));
}

TEST_F(SpawnSetsTest, PickRandomFloatDrawsOnlyBetweenSeveralValues) {
  const float pair[] = {0.33f, 0.75f};
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    Random random(seed);
    Random replay(seed);
    EXPECT_EQ(replay.uniformInt(0, 1) ? 0.75f : 0.33f, PickRandomFloat(random, pair, pair + 2));
  }
  Random random(4);
  EXPECT_EQ(0.33f, PickRandomFloat(random, pair, pair + 1));
  EXPECT_EQ(0.0f, PickRandomFloat(random, pair, pair));
  EXPECT_EQ(Random(4).state, random.state);
}

// --- Animal sets ---

// The one walk of both picks, for replays.
int Walk(const std::vector<float>& weights, float u) {
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] > u) return static_cast<int>(i);
    u -= weights[i];
  }
  return static_cast<int>(weights.size()) - 1;
}

int Draw(Random& random, const std::vector<float>& weights) {
  float total = 0.0f;
  for (const float w : weights) total += w;
  return Walk(weights, static_cast<float>(random.uniformReal(0.0, total)));
}

std::vector<std::string> Names(const MobSpawnRequestList& list) {
  std::vector<std::string> names;
  for (const MobSpawnRequest& request : list) {
    EXPECT_EQ(MobType::Mob, request.type);
    EXPECT_LT(request.areaWeight, 0.0f);
    EXPECT_EQ(0, request.areaKind);
    names.push_back(GetResourceName(request.mob));
  }
  return names;
}

TEST_F(SpawnSetsTest, PondDrawsNestedFishOneSetDrawAtATime) {
  bool sawLobsters = false;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    Random random(seed);
    Random replay(seed);
    std::vector<std::string> expected;
    if (Draw(replay, {4.0f, 1.0f}) == 0) {
      const int fish = replay.uniformInt(2, 5);
      for (int i = 0; i < fish; ++i) {
        expected.push_back("mob/fish_" + std::to_string(1 + Draw(replay, {1.0f, 1.0f, 2.0f, 2.0f, 1.0f})));
      }
    } else {
      expected.assign(static_cast<std::size_t>(replay.uniformInt(1, 3)), "mob/lobster");
      sawLobsters = true;
    }
    EXPECT_EQ(expected, Names(SpawnMobSet(random, 12345, MS_FOREST_POND_1))) << seed;
    EXPECT_EQ(replay.state, random.state);
  }
  EXPECT_TRUE(sawLobsters);
}

TEST_F(SpawnSetsTest, SeededGroupsKeepOneKindPerRegion) {
  const std::set<std::string> horses{"mob/horse", "mob/horse_feathered", "mob/horse_oak"};
  std::set<std::string> regionHorses;
  for (const int region : {1, 2, 3, 4, 5, 6, 7, 8, -77}) {
    const std::string expectedHorse = std::vector<std::string>{
        "mob/horse", "mob/horse_feathered",
        "mob/horse_oak"}[Random(static_cast<std::uint32_t>(region)).uniformInt(0, 2)];
    std::set<std::string> seenHorses;
    std::set<std::size_t> rabbitCounts;
    std::set<std::string> surface2;
    Random random(static_cast<std::uint32_t>(region) + 1000u);
    for (int draw = 0; draw < 200; ++draw) {
      const std::vector<std::string> names = Names(SpawnMobSet(random, region, MS_FOREST_SURFACE_1));
      if (!names.empty() && horses.count(names[0])) {
        EXPECT_EQ(1u, names.size());
        seenHorses.insert(names[0]);
      }
      if (!names.empty() && names[0] == "mob/rabbit") rabbitCounts.insert(names.size());
      for (const std::string& name : Names(SpawnMobSet(random, region, MS_FOREST_SURFACE_2)))
        surface2.insert(name);
    }
    EXPECT_EQ(std::set<std::string>{expectedHorse}, seenHorses) << region;
    EXPECT_EQ((std::set<std::size_t>{2, 3, 4}), rabbitCounts) << region;
    // Groups 2 and 4 both have two entries and pick the same index.
    surface2.erase("mob/rabbit_hare");
    surface2.erase("mob/horse_pine");
    const bool first = Random(static_cast<std::uint32_t>(region)).uniformInt(0, 1) == 0;
    EXPECT_EQ(first ? (std::set<std::string>{"mob/frog_ash", "mob/hound"})
                    : (std::set<std::string>{"mob/spider_tick", "mob/vole"}),
              surface2)
        << region;
    regionHorses.insert(expectedHorse);
  }
  EXPECT_GT(regionHorses.size(), 1u);
}

TEST_F(SpawnSetsTest, GroupsThatAddNothing) {
  LogCapture log;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    // Composition 2 of the hive names a group without entries: one draw, no mobs.
    for (const auto& [set, weights] : std::vector<std::pair<MobSpawnSet, std::vector<float>>>{
             {MS_HIVE_1, {4.0f, 1.0f}}, {MS_HIVE_TICKS, {1.0f, 1.0f}}}) {
      Random random(seed);
      Random replay(seed);
      const bool empty = Draw(replay, weights) == 1;
      const MobSpawnRequestList list = SpawnMobSet(random, 5, set);
      EXPECT_EQ(empty, list.empty()) << set << " " << seed;
      if (empty) {
        EXPECT_EQ(replay.state, random.state);
      }
    }
    Random random(seed);
    for (int draw = 0; draw < 5; ++draw) {
      for (const std::string& name : Names(SpawnMobSet(random, static_cast<int>(seed), MS_CATHEDRAL_1))) {
        EXPECT_NE("mob/flying_eye", name);  // its count lies in -3..0
      }
      SpawnMobSet(random, static_cast<int>(seed), MS_MOUNTAIN_LOWER_1);  // may nest MS_NONE
    }
  }
  EXPECT_TRUE(log.lines().empty());

  // Both grot groups always come, each possibly with none.
  Random random(8);
  std::set<std::size_t> sizes;
  for (int draw = 0; draw < 300; ++draw) {
    const std::vector<std::string> names = Names(SpawnMobSet(random, 1, MS_GROT_PARTY_GREEN));
    for (const std::string& name : names) EXPECT_TRUE(name == "mob/grot" || name == "mob/frog");
    sizes.insert(names.size());
  }
  EXPECT_EQ(0u, *sizes.begin());
  EXPECT_EQ(6u, *sizes.rbegin());
}

TEST_F(SpawnSetsTest, RepeatedGroupsDrawEachOccurrence) {
  bool sawSquirrels = false;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    Random random(seed);
    Random replay(seed);
    const int composition = Draw(replay, {1.0f, 1.0f, 1.0f});
    const std::vector<std::vector<std::string>> expected{
        {"mob/rabbit", "mob/rabbit", "mob/squirrel_skunk"},
        {"mob/rabbit", "mob/rabbit", "mob/squirrel_skunk", "mob/squirrel_skunk"},
        {"mob/squirrel", "mob/squirrel", "mob/squirrel"}};
    EXPECT_EQ(expected[static_cast<std::size_t>(composition)],
              Names(SpawnMobSet(random, 3, MS_FOREST_SURFACE_SKUNKY)));
    EXPECT_EQ(replay.state, random.state);  // single entries, single counts: only the composition draw
    sawSquirrels |= composition == 2;
  }
  EXPECT_TRUE(sawSquirrels);

  // Bats in threes and fives: the caves' unnamed set.
  Random random(21);
  std::set<std::size_t> sizes;
  for (int draw = 0; draw < 100; ++draw) sizes.insert(SpawnMobSet(random, 0, kForestCave3).size());
  EXPECT_EQ((std::set<std::size_t>{4, 8}), sizes);
}

TEST_F(SpawnSetsTest, IdsWithoutAnAnimalSetGiveNothing) {
  LogCapture log;
  Random random(6);
  SpawnMobSet(random, 1, MS_FOREST_CAVE_1);  // a draw before does not carry over
  const std::uint32_t state = random.state;
  for (const int set : {4095, 4099, 5000, 8191, 100000}) {
    EXPECT_TRUE(SpawnMobSet(random, 1, static_cast<MobSpawnSet>(set)).empty()) << set;
  }
  EXPECT_EQ(state, random.state);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SpawnSetsTest, EverySetDrawsOnlyItsOwnCreatures) {
  std::vector<int> ids{17, 33, 49, 65, 261, kForestUnder2, kForestCave3};
  for (const auto& [id, name] : MobSpawnSetNames()) ids.push_back(id);
  LogCapture log;
  Random random(99);
  for (const int id : ids) {
    std::size_t most = 0;
    for (int draw = 0; draw < 200; ++draw) {
      const MobSpawnRequestList list = SpawnMobSet(random, 4242, static_cast<MobSpawnSet>(id));
      for (const MobSpawnRequest& request : list) {
        if (request.type == MobType::Humanoid) continue;
        EXPECT_EQ(0u, GetResourceName(request.mob).rfind("mob/", 0)) << id;
      }
      most = std::max(most, list.size());
    }
    EXPECT_EQ(id == MS_NONE || id == MS_UNSPECIFIED, most == 0) << id;
  }
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace tq
