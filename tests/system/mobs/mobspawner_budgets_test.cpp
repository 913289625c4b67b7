// Spawn budgets: set-up from the region, the cycle and recovery, charging and
// refunding mobs, kills, mobs made elsewhere and the despawn sweep.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "system/support/spawner_fixture.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

constexpr SpawnCategory kAll[] = {SpawnCategory::Unspec, SpawnCategory::Ambient, SpawnCategory::Animal,
                                  SpawnCategory::Enemy,  SpawnCategory::Persist, SpawnCategory::Misc};

class SpawnBudgetTest : public SpawnerTest {
 protected:
  const SpawnBudget& budget(SpawnCategory c) { return spawner.getBudget(c); }
  float cellCost(int sx, int sy, SpawnCategory c) const {
    return spawner.mSubchunkCosts[sx + sy * spawner.mSubchunksWide].cost[static_cast<int>(c)];
  }

  EntityID spawn(ResourceID mob, sf::Vector2<double> at, float cost, SpawnCategory category) {
    MobSpawnRequest r;
    r.mob = mob;
    r.x = at.x;
    r.y = at.y;
    r.areaWeight = cost;
    r.areaKind = static_cast<int>(category);
    return spawner.processSpawnRequest(r).first;
  }
};

TEST_F(SpawnBudgetTest, DefaultsOfARegionWithoutOverrides) {
  setUpRegion(RegionType::GenericCave);
  struct Expected {
    float capacity, subchunkCap, recovery;
  };
  const Expected expected[] = {{0, 0, 0},           {10, 1.5f, 0.05f}, {10, 1.5f, 0.0125f},
                               {10, 1.5f, 0.05f},   {0, 0, 0},         {30, 10, 0}};
  for (SpawnCategory c : kAll) {
    const Expected& e = expected[static_cast<int>(c)];
    const SpawnBudget& b = budget(c);
    SCOPED_TRACE(SpawnCategoryToString(c));
    EXPECT_EQ(b.capacity, e.capacity);
    EXPECT_EQ(b.subchunkCap, e.subchunkCap);
    EXPECT_EQ(b.recovery, e.recovery);
    EXPECT_FLOAT_EQ(b.passCap, 0.6f);
    EXPECT_EQ(b.available, e.capacity);  // not dynamic: no swing
    EXPECT_EQ(b.currentSubchunkCap, e.subchunkCap);
    EXPECT_EQ(b.live, 0.0f);
    EXPECT_EQ(b.spent, 0.0f);
  }
}

TEST_F(SpawnBudgetTest, RegionOverridesAndPassCapsByType) {
  region.attributes.spawnCostLimits[2] = 0.0f;  // enemy capacity
  region.attributes.spawnCostLimits[4] = 3.0f;  // animal sub-chunk cap
  setUpRegion(RegionType::GenericCave);
  EXPECT_EQ(budget(SpawnCategory::Enemy).capacity, 0.0f);
  EXPECT_EQ(budget(SpawnCategory::Enemy).subchunkCap, 1.5f);
  EXPECT_EQ(budget(SpawnCategory::Animal).subchunkCap, 3.0f);
  EXPECT_EQ(budget(SpawnCategory::Animal).capacity, 10.0f);
  EXPECT_EQ(budget(SpawnCategory::Ambient).capacity, 10.0f);

  const std::pair<RegionType, float> caps[] = {
      {RegionType::ForestNew, 1.2f}, {RegionType::Mountain, 0.3f}, {RegionType::Town, 0.6f}};
  for (const auto& [type, cap] : caps) {
    setUpRegion(type);
    for (SpawnCategory c : kAll) EXPECT_FLOAT_EQ(budget(c).passCap, cap) << static_cast<int>(type);
  }
}

TEST_F(SpawnBudgetTest, SavedKillsCountAgainstTheBudgetAndRecover) {
  region.spent_spawn_costs[3] = 12.0f;
  region.spent_spawn_costs[2] = 4.0f;
  setUpRegion(RegionType::GenericCave);
  const SpawnBudget& enemy = budget(SpawnCategory::Enemy);
  EXPECT_EQ(enemy.totalSpent, 12.0f);
  EXPECT_EQ(enemy.spent, 10.0f);
  EXPECT_EQ(enemy.available, 0.0f);
  EXPECT_EQ(budget(SpawnCategory::Animal).available, 6.0f);

  spawner.updateBudgets(1.0);
  EXPECT_NEAR(enemy.spent, 9.95f, 1e-5);
  EXPECT_NEAR(enemy.available, 0.05f, 1e-5);
  EXPECT_EQ(enemy.totalSpent, 12.0f);
  spawner.updateBudgets(300.0);
  EXPECT_EQ(enemy.spent, 0.0f);
  EXPECT_EQ(enemy.available, 10.0f);
}

TEST_F(SpawnBudgetTest, DynamicRegionsSwingBetweenHalfAndAllOfCapacity) {
  region.spent_spawn_costs[3] = 2.0f;
  setUpRegion(RegionType::Town);
  spawner.mCyclePhase = 1.0;  // the enemy cycle's k is 0 at clock 0
  spawner.updateBudgets(0.0);
  EXPECT_FLOAT_EQ(budget(SpawnCategory::Enemy).available, 5.0f - 2.0f);
  EXPECT_FLOAT_EQ(budget(SpawnCategory::Enemy).currentSubchunkCap, 0.75f);
  const double k = 0.5 + 0.5 * std::cos(std::numbers::pi * 1.33);
  EXPECT_NEAR(budget(SpawnCategory::Ambient).available, 10.0 * (0.5 + 0.5 * k), 1e-4);
  EXPECT_EQ(budget(SpawnCategory::Misc).available, 30.0f);  // only three categories swing

  spawner.mClock = 1000.0f / 3.0f;  // enemy t = 2: the top of its swing
  spawner.updateBudgets(0.0);
  EXPECT_NEAR(budget(SpawnCategory::Enemy).available, 10.0f - 2.0f, 1e-4);
}

TEST_F(SpawnBudgetTest, UntrackingRefundsWhatTrackingCharged) {
  setUpRegion(RegionType::GenericCave);
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 0.8f, SpawnCategory::Enemy);
  spawn(goblin, {3 * 16 + 1.0, 4 * 16 + 1.0}, 0.3f, SpawnCategory::Enemy);  // stays
  const float cellBefore = cellCost(3, 4, SpawnCategory::Enemy);
  const float liveBefore = budget(SpawnCategory::Enemy).live;

  const EntityID id = spawn(goblin, {3 * 16 + 8.0, 4 * 16 + 8.0}, 0.8f, SpawnCategory::Enemy);
  EXPECT_EQ(GetEntity(id).get<Mob>().bank, static_cast<int>(SpawnCategory::Enemy));
  EXPECT_FLOAT_EQ(cellCost(3, 4, SpawnCategory::Enemy), cellBefore + 0.8f);
  spawner.mSpawnLog.clear();
  spawner.untrackMob(id);
  EXPECT_FLOAT_EQ(cellCost(3, 4, SpawnCategory::Enemy), cellBefore);
  EXPECT_FLOAT_EQ(budget(SpawnCategory::Enemy).live, liveBefore);
  ASSERT_EQ(spawner.getSpawnLog().size(), 1u);
  EXPECT_EQ(spawner.getSpawnLog()[0].rfind("- [", 0), 0u);

  // Again, or an entity never tracked: nothing.
  spawner.untrackMob(id);
  spawner.untrackMob(EntityID{9999u});
  EXPECT_FLOAT_EQ(budget(SpawnCategory::Enemy).live, liveBefore);
  EXPECT_EQ(spawner.getSpawnLog().size(), 1u);

  // Tracked without a Mob: only the sub-chunk entry goes.
  const EntityID bare = makeEntity("bare").id;
  spawner.trackMob(bare, 5, 5, SpawnCategory::Animal, 0.5f);
  spawner.untrackMob(bare);
  EXPECT_EQ(spawner.mMobSubchunks.count(bare), 0u);
  EXPECT_FLOAT_EQ(budget(SpawnCategory::Animal).live, 0.5f);
  EXPECT_EQ(spawner.getSpawnLog().size(), 1u);

  spawner.trackMob(InvalidID, 5, 5, SpawnCategory::Animal, 0.5f);
  EXPECT_EQ(spawner.mTrackedMobs.count(InvalidID), 0u);
}

TEST_F(SpawnBudgetTest, SubchunksOutsideTheGridChargeTheirCategoryOnly) {
  setUpRegion(RegionType::GenericCave);
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 0.8f, SpawnCategory::Enemy);
  std::vector<float> cellsBefore;
  for (const auto& c : spawner.mSubchunkCosts) cellsBefore.push_back(c.cost[3]);
  const sf::Vector2<double> outside[] = {{-20.0, 100.0}, {100.0, 48 * 16 + 3.0}, {48 * 16 + 0.5, -1.0}};
  std::vector<EntityID> ids;
  for (const auto& at : outside) ids.push_back(spawn(goblin, at, 0.5f, SpawnCategory::Enemy));
  EXPECT_FLOAT_EQ(budget(SpawnCategory::Enemy).live, 1.5f);
  for (EntityID id : ids) spawner.untrackMob(id);
  EXPECT_NEAR(budget(SpawnCategory::Enemy).live, 0.0f, 1e-6);
  std::vector<float> cellsAfter;
  for (const auto& c : spawner.mSubchunkCosts) cellsAfter.push_back(c.cost[3]);
  EXPECT_EQ(cellsAfter, cellsBefore);
}

TEST_F(SpawnBudgetTest, KillsAndMobsMadeElsewhere) {
  setUpRegion(RegionType::GenericCave);
  Entity& deer = makeEntity("deer");
  Mob mob(8);
  mob.cost = 0.8f;
  mob.bank = static_cast<int>(SpawnCategory::Animal);
  deer.add(mob);
  spawner.registerKill(deer.id);
  EXPECT_FLOAT_EQ(budget(SpawnCategory::Animal).totalSpent, 0.8f);
  EXPECT_FLOAT_EQ(budget(SpawnCategory::Animal).spent, 0.8f);
  spawner.registerKill(makeEntity("no mob").id);
  EXPECT_FLOAT_EQ(budget(SpawnCategory::Animal).totalSpent, 0.8f);

  Entity& fish = makeEntity("fish", {37.5, 81.2});
  Mob fishMob(8);
  fishMob.cost = -1.0f;
  fishMob.bank = static_cast<int>(SpawnCategory::Misc);
  fish.add(fishMob);
  spawner.trackExistingMob(fish.id);
  EXPECT_EQ(spawner.mMobSubchunks.at(fish.id), (sf::Vector2<int>{2, 5}));
  EXPECT_EQ(spawner.mTrackedMobs.count(fish.id), 1u);
  EXPECT_EQ(fish.get<Mob>().cost, 0.0f);
  EXPECT_EQ(budget(SpawnCategory::Misc).live, 0.0f);
}

TEST_F(SpawnBudgetTest, SweepRemovesAtMostEightFarMobsInDynamicRegions) {
  setUpRegion(RegionType::Town);
  spawner.mSpawningEnabled = false;
  spawner.mActive = true;
  spawner.setPlayerPosition({384.0, 384.0});
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 0.5f, SpawnCategory::Enemy);
  std::vector<EntityID> far;
  for (int i = 0; i < 20; ++i) far.push_back(spawn(goblin, {384.0 + 16 * 10, 384.0 + i}, 0.5f, SpawnCategory::Enemy));
  const EntityID near = spawn(goblin, {390.0, 390.0}, 0.5f, SpawnCategory::Enemy);
  EXPECT_FLOAT_EQ(budget(SpawnCategory::Enemy).live, 10.5f);

  auto removed = [&] {
    int n = 0;
    for (EntityID id : far) n += GetEntity(id).valid() ? 0 : 1;
    return n;
  };
  spawner.update(1.0);
  EXPECT_EQ(removed(), 0);
  spawner.update(1.1);
  EXPECT_EQ(removed(), 8);
  EXPECT_EQ(spawner.mTrackedMobs.size(), 13u);
  EXPECT_FLOAT_EQ(budget(SpawnCategory::Enemy).live, 6.5f);  // refunded
  spawner.update(2.1);
  EXPECT_EQ(removed(), 16);
  spawner.update(2.1);
  EXPECT_EQ(removed(), 20);
  EXPECT_EQ(spawner.mTrackedMobs, std::unordered_set<EntityID>{near});
  EXPECT_FLOAT_EQ(budget(SpawnCategory::Enemy).live, 0.5f);
}

TEST_F(SpawnBudgetTest, StaticRegionsOnlyForgetDeadMobs) {
  setUpRegion(RegionType::GenericCave);
  spawner.mActive = true;
  spawner.setPlayerPosition({384.0, 384.0});
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 0.5f, SpawnCategory::Enemy);
  const EntityID far = spawn(goblin, {384.0 + 16 * 10, 384.0}, 0.5f, SpawnCategory::Enemy);
  const EntityID dead = spawn(goblin, {384.0, 384.0}, 0.5f, SpawnCategory::Enemy);
  gCore->entitySystem->removeEntity(dead, 1);
  spawner.update(2.5);
  EXPECT_TRUE(GetEntity(far).valid());
  EXPECT_EQ(spawner.mTrackedMobs, std::unordered_set<EntityID>{far});
  // A dead mob is forgotten without a refund.
  EXPECT_FLOAT_EQ(budget(SpawnCategory::Enemy).live, 1.0f);
}

}  // namespace
}  // namespace tq::test
