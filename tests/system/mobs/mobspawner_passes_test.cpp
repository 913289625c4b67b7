// Spawn passes: the sub-chunk search's ranges and inner-chunk rule, request
// defaults and placement tests, the budgets a pass keeps to, its stop tests
// and failure pause, and the region's NPCs moved away from the player.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/spawner_fixture.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

constexpr int kPlayerSub = 24;  // the centre chunk's sub-chunks are 16 .. 31
constexpr double kPlayerAt = kPlayerSub * 16 + 8.0;

class SpawnPassTest : public SpawnerTest {
 protected:
  void SetUp() override {
    SpawnerTest::SetUp();
    gCore->renderer->mViewRect = {};  // nothing near the player is in view
    SetSpawnRequestSourceForTests({[this] { return npcs; },
                                   [this](int cx, int cy, int sx, int sy) {
                                     asked.push_back({cx * 16 + sx, cy * 16 + sy});
                                     return perSubchunk;
                                   }});
    SetSpawnPositionForTests([this](Random&, int sx, int sy, MobType, const MobInfo*) {
      ++searches;
      if (spots.empty()) return SpawnSpot{true, {sx * 16 + 8.0, sy * 16 + 8.0}};
      const SpawnSpot spot = spots[std::min(searches - 1, static_cast<int>(spots.size()) - 1)];
      return spot;
    });
  }

  void enter(RegionType type) {
    setUpRegion(type);
    spawner.setViewSize(6, 4);  // view radius (3, 2), margin (3, 3)
    spawner.setPlayerPosition({kPlayerAt, kPlayerAt});
  }

  MobSpawnRequest creature(ResourceID mob, float cost = -1.0f, int category = 0) {
    MobSpawnRequest r;
    r.mob = mob;
    r.areaWeight = cost;
    r.areaKind = category;
    return r;
  }

  // The offsets from the centre that many searches find.
  std::vector<sf::Vector2<int>> offsets(int dx, int dy, bool outsideView, int centre = kPlayerSub) {
    std::vector<sf::Vector2<int>> found;
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
      Random random(seed);
      const sf::Vector2<int> s = spawner.findNearbySubchunk(random, centre, centre, dx, dy, outsideView);
      if (s != sf::Vector2<int>{-1, -1}) found.push_back({s.x - centre, s.y - centre});
    }
    return found;
  }

  MobSpawnRequestList npcs;
  MobSpawnRequestList perSubchunk;
  std::vector<sf::Vector2<int>> asked;
  std::vector<SpawnSpot> spots;  // answered in turn, the last one again; empty: the sub-chunk's middle
  int searches = 0;
};

TEST_F(SpawnPassTest, SearchOffsetRanges) {
  enter(RegionType::GenericCave);
  struct Case {
    int dx, dy;
    int xLo, xHi, yLo, yHi;
  };
  const Case cases[] = {{0, 0, -5, 4, -4, 4}, {1, 0, 0, 4, -4, 4}, {-1, 0, -5, -1, -4, 4}, {0, 1, -5, 4, 0, 4},
                        {0, -1, -5, 4, -4, 0}};
  for (const Case& c : cases) {
    const auto found = offsets(c.dx, c.dy, false);
    ASSERT_FALSE(found.empty());
    const auto [xMin, xMax] = std::minmax_element(found.begin(), found.end(), [](auto a, auto b) { return a.x < b.x; });
    const auto [yMin, yMax] = std::minmax_element(found.begin(), found.end(), [](auto a, auto b) { return a.y < b.y; });
    EXPECT_EQ(xMin->x, c.xLo) << c.dx << "," << c.dy;
    EXPECT_EQ(xMax->x, c.xHi) << c.dx << "," << c.dy;
    EXPECT_EQ(yMin->y, c.yLo) << c.dx << "," << c.dy;
    EXPECT_EQ(yMax->y, c.yHi) << c.dx << "," << c.dy;
  }
}

TEST_F(SpawnPassTest, OutsideViewSearchesTheBandAroundTheView) {
  enter(RegionType::GenericCave);
  for (int dx : {-1, 0, 1}) {
    const auto found = offsets(dx, 0, true);
    ASSERT_FALSE(found.empty());
    for (const auto& o : found) {
      // A side pick lies in Rx + 1 .. Rx + Mx on its side, a top or bottom
      // pick in Ry + 1 .. Ry + My above or below.
      const bool side = std::abs(o.x) >= 4 && std::abs(o.x) <= 6;
      const bool band = std::abs(o.y) >= 3 && std::abs(o.y) <= 5;
      EXPECT_TRUE(side || band) << o.x << "," << o.y;
      EXPECT_TRUE(!side || dx != 1 || o.x > 0) << o.x;
      EXPECT_TRUE(!side || dx != -1 || o.x < 0) << o.x;
    }
  }
}

TEST_F(SpawnPassTest, OnlyInnerChunksReceiveSpawns) {
  enter(RegionType::GenericCave);
  // From the centre chunk's corner, many candidates fall into the outer ring.
  for (const auto& o : offsets(0, 0, false, 16)) {
    EXPECT_GE(16 + o.x, 16);
    EXPECT_GE(16 + o.y, 16);
  }
  EXPECT_TRUE(offsets(0, 0, false, 3).empty());  // nothing of the centre chunk in reach
}

TEST_F(SpawnPassTest, FailedSearchesPauseAPeriodicPassOnly) {
  enter(RegionType::Town);
  spawner.setPlayerPosition({40.0, 40.0});  // sub-chunk (2, 2): no inner chunk in reach
  {
    LogCapture log;
    spawner.spawnPass(true);
    EXPECT_FALSE(log.contains("Can't find a nearby subchunk!"));
    EXPECT_EQ(spawner.mStartDelay, 0.0);
  }
  LogCapture log;
  spawner.spawnPass(false);
  EXPECT_EQ(log.count("Can't find a nearby subchunk!"), 1);
  EXPECT_EQ(spawner.mStartDelay, 10.0);
  EXPECT_TRUE(asked.empty());

  // The pause holds the spawner for ten seconds.
  spawner.mActive = true;
  spawner.update(9.0);
  EXPECT_EQ(spawner.mClock, 0.0f);
}

TEST_F(SpawnPassTest, RequestsTakeTheirMobTypesCostAndBank) {
  enter(RegionType::GenericCave);
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 0.8f, SpawnCategory::Enemy);
  MobSpawnRequest villager;
  villager.type = MobType::Human;
  perSubchunk = {creature(goblin), villager};
  spawner.spawnPass(true);
  ASSERT_GE(built.size(), 2u);
  EXPECT_FLOAT_EQ(built[0].areaWeight, 0.8f);
  EXPECT_EQ(built[0].areaKind, static_cast<int>(SpawnCategory::Enemy));
  EXPECT_EQ(built[1].areaWeight, 1.0f);
  EXPECT_EQ(built[1].areaKind, static_cast<int>(SpawnCategory::Animal));
  // Placed in the sub-chunk found, which lies inside the active area.
  EXPECT_EQ(built[0].x, asked[0].x * 16 + 8.0);
  EXPECT_FALSE(spawner.isOutsideActiveArea({built[0].x, built[0].y}));
  const auto goblins =
      std::count_if(built.begin(), built.end(), [](const MobSpawnRequest& r) { return r.type == MobType::Mob; });
  EXPECT_FLOAT_EQ(spawner.getBudget(SpawnCategory::Enemy).live, 0.8f * goblins);
}

TEST_F(SpawnPassTest, RequestsWithoutAMobTypeAreSkipped) {
  enter(RegionType::GenericCave);
  const ResourceID unknown = GetResourceID("mob/no_such_test");
  perSubchunk = {creature(ResourceID{}), creature(unknown)};
  LogCapture log;
  spawner.spawnPass(true);
  spawner.spawnPass(true);
  EXPECT_TRUE(built.empty());
  EXPECT_LE(log.count("Mob spawn requested with Invalid Id"), 1);  // once per process
}

TEST_F(SpawnPassTest, OutsideViewPlacementRejectsInViewSpotsForTenAttempts) {
  enter(RegionType::Town);
  gCore->renderer->mViewRect = {0, 2000, 2000, 2000};  // everything in view
  // At the pass cap of 0.6 one sub-chunk ends the pass.
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 0.6f, SpawnCategory::Enemy);
  perSubchunk = {creature(goblin)};
  CSrand(3);
  spots = {{true, {kPlayerAt + 3, kPlayerAt}}};
  spawner.spawnPass(false);
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(searches, 11);  // the eleventh attempt drops the view test
  EXPECT_TRUE(built[0].spriteFlag);  // periodic spawns pop in

  // A fixed position in view: accepted on attempt 10 inside the active area.
  built.clear();
  spots.clear();
  searches = 0;
  MobSpawnRequest fixed = creature(goblin);
  fixed.autoPosition = false;
  fixed.x = kPlayerAt + 3;
  fixed.y = kPlayerAt;
  perSubchunk = {fixed};
  spawner.spawnPass(false);
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(searches, 0);

  // Outside the active area it never is.
  built.clear();
  perSubchunk[0].x = kPlayerAt + 16 * 7;
  LogCapture log;
  perSubchunk[0].untracked = true;
  spawner.spawnPass(false);
  EXPECT_TRUE(built.empty());
  EXPECT_TRUE(log.contains("Persistent mob requested, but couldn't find a good auto-pos"));
}

TEST_F(SpawnPassTest, AwayFromPlayerWantsMoreThanOneSubchunkForTenAttempts) {
  region.attributes.spawnCostLimits[2] = 0.3f;  // one goblin ends the pass
  enter(RegionType::GenericCave);
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 0.3f, SpawnCategory::Enemy);
  perSubchunk = {creature(goblin)};
  // Next to the player for ten attempts, then two sub-chunks away.
  for (int i = 0; i < 4; ++i) spots.push_back({true, {kPlayerAt + 16, kPlayerAt}});
  spots.push_back({true, {kPlayerAt + 32, kPlayerAt}});
  spawner.spawnPass(true);
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(searches, 5);
  EXPECT_EQ(built[0].x, kPlayerAt + 32);
}

TEST_F(SpawnPassTest, PeriodicPassEndsOnceTheEnemyPassCapIsAttempted) {
  enter(RegionType::Town);  // pass caps 0.6
  CSrand(3);
  spots = {{true, {kPlayerAt + 3, kPlayerAt}}};
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 0.4f, SpawnCategory::Enemy);
  perSubchunk = {creature(goblin)};
  spawner.spawnPass(false);
  EXPECT_EQ(asked.size(), 2u);  // 0.4, then 0.8 >= 0.6
  EXPECT_EQ(built.size(), 2u);
  EXPECT_FLOAT_EQ(spawner.getBudget(SpawnCategory::Enemy).live, 0.8f);

  // Spawning stops at the pass cap even when a sub-chunk offers more.
  asked.clear();
  built.clear();
  perSubchunk = {creature(goblin, 0.25f), creature(goblin, 0.25f), creature(goblin, 0.25f), creature(goblin, 0.25f)};
  spawner.spawnPass(false);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(built.size(), 3u);  // spawned 0.75 >= 0.6 after the third
}

TEST_F(SpawnPassTest, SubchunkCapsAndLiveCostLimitSpawns) {
  region.attributes.spawnCostLimits[2] = 2.0f;  // enemy capacity
  region.attributes.spawnCostLimits[5] = 1.0f;  // enemy sub-chunk cap
  enter(RegionType::GenericCave);
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 0.6f, SpawnCategory::Enemy);
  perSubchunk = {creature(goblin), creature(goblin), creature(goblin)};
  spawner.spawnPass(true);
  // Two per sub-chunk (0.6 is below the cap of 1, 1.2 is not), until live
  // reaches the capacity of 2.
  for (const auto& s : asked) EXPECT_LE(spawner.mSubchunkCosts[s.x + s.y * 48].cost[3], 1.2f + 1e-5);
  EXPECT_GE(spawner.getBudget(SpawnCategory::Enemy).live, 2.0f);
  EXPECT_LT(spawner.getBudget(SpawnCategory::Enemy).live, 2.0f + 0.6f);
}

TEST_F(SpawnPassTest, InitialPassFillsAStaticRegionToItsBudget) {
  region.attributes.spawnCostLimits[2] = 3.0f;
  region.attributes.spawnCostLimits[5] = 100.0f;
  enter(RegionType::GenericCave);
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 1.0f, SpawnCategory::Enemy);
  perSubchunk = {creature(goblin)};
  spawner.spawnPass(true);
  EXPECT_EQ(built.size(), 3u);
  EXPECT_EQ(asked.size(), 3u);  // attempted reaches 3 with the third
  EXPECT_FALSE(built[0].spriteFlag);

  // The same region spawns the same mobs in the same places.
  const std::vector<sf::Vector2<int>> first = asked;
  spawner.clear();
  asked.clear();
  enter(RegionType::GenericCave);
  spawner.spawnPass(true);
  EXPECT_EQ(asked, first);
}

TEST_F(SpawnPassTest, InitialPassOfADynamicRegionTakesAShare) {
  region.attributes.spawnCostLimits[2] = 10.0f;
  region.attributes.spawnCostLimits[5] = 100.0f;
  enter(RegionType::ForestNew);
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 0.5f, SpawnCategory::Enemy);
  perSubchunk = {creature(goblin)};
  spawner.spawnPass(true);
  const float available = spawner.getBudget(SpawnCategory::Enemy).available;
  const float live = spawner.getBudget(SpawnCategory::Enemy).live;
  EXPECT_GE(live, 0.2f * available);
  EXPECT_LE(live, 0.6f * available + 0.5f);
}

TEST_F(SpawnPassTest, RegionEntryMovesHostileNpcsAwayFromThePlayer) {
  enter(RegionType::GenericCave);
  withPhysics = true;
  withAnimal = true;
  const ResourceID hare = mobType("mob/hare_test", "Hare", 0.2f, SpawnCategory::Animal, true);
  MobSpawnRequest bandit;
  bandit.type = MobType::Humanoid;
  bandit.name = "bandit";
  bandit.x = kPlayerAt + 5;
  bandit.y = kPlayerAt;
  bandit.untracked = true;
  bandit.autoPosition = true;
  MobSpawnRequest animal = creature(hare);
  animal.x = kPlayerAt - 5;
  animal.y = kPlayerAt;
  npcs = {bandit, animal};
  // Too close at first, then 12 blocks away.
  spots = {{true, {kPlayerAt + 3, kPlayerAt}}, {true, {kPlayerAt + 12, kPlayerAt}}};

  LogCapture log;
  spawner.spawnRegionEntities();
  EXPECT_TRUE(log.contains("Persistent Mob has an auto position. It may fail!"));
  ASSERT_GE(built.size(), 2u);
  EXPECT_EQ(built[0].areaKind, static_cast<int>(SpawnCategory::Persist));
  EXPECT_EQ(built[1].areaKind, static_cast<int>(SpawnCategory::Persist));

  ASSERT_GE(made.size(), 2u);
  Entity* moved = &GetEntity(made[0]);
  Entity* stayed = &GetEntity(made[1]);
  EXPECT_EQ(moved->position, (sf::Vector2<double>{kPlayerAt + 12, kPlayerAt}));
  EXPECT_EQ(moved->get<Physics>().stepPosition, moved->position);
  EXPECT_FALSE(moved->get<Physics>().onGround);
  EXPECT_EQ(stayed->position, (sf::Vector2<double>{kPlayerAt - 5, kPlayerAt}));
}

TEST_F(SpawnPassTest, HostileNpcsStayWhenNoSpotIsFarEnough) {
  enter(RegionType::GenericCave);
  MobSpawnRequest bandit;
  bandit.type = MobType::Humanoid;
  bandit.x = kPlayerAt + 5;
  bandit.y = kPlayerAt;
  npcs = {bandit};
  spots = {{true, {kPlayerAt + 3.9, kPlayerAt}}};  // never 4 blocks away
  spawner.spawnRegionEntities();
  EXPECT_EQ(searches, 50 * 20);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(GetEntity(made[0]).position.x, kPlayerAt + 5);
}

}  // namespace
}  // namespace tq::test
