// The mob spawner over a generated region of the default package: a surface
// path typed as a new forest (so that it spawns while it runs), entered and
// then played for two minutes by a player walking to and fro. Mobs appear
// only in the inner chunks and inside the active area around the player;
// the budgets' live costs, overall and per sub-chunk, always equal the
// costs of the mobs they track; the same seed gives the same entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/component/mob.h"
#include "tq/game/gamestate.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {
namespace {

constexpr std::uint32_t kForestSeed = 977;
constexpr int kInnerFirst = 256;
constexpr int kInnerLast = 511;

GameState RegionSeedState() {
  GameState state;
  state.regionSeed = static_cast<int>(kForestSeed);
  return state;
}

// One tracked mob as the entry made it.
struct Spawned {
  std::uint32_t mob;
  double x, y;
  float cost;
  int bank;
  bool operator==(const Spawned&) const = default;
};

class SpawnerRegion : public test::DefaultPackageRegions {
 protected:
  void SetUp() override {
    test::DefaultPackageRegions::SetUp();
    ownsChunks = gWorldChunks[1 * WorldHeight + 1] == nullptr;
    if (ownsChunks) AllocateWorldChunks();
    SetGameStateSource(&RegionSeedState);
  }

  void TearDown() override {
    SetGameStateSource(nullptr);
    release();
    if (ownsChunks) FreeWorldChunks();
    test::DefaultPackageRegions::TearDown();
  }

  // Generates the surface path into a fresh world and store and prepares
  // the spawner for it; false when it did not generate.
  bool generate() {
    release();
    gCore->entitySystem->clear();
    Dictionary spec;
    if (!JsonTools::Load(&spec, test::RegionRecordPath("connector_surface").c_str())) return false;
    region = std::make_unique<Region>();
    region->readSpec(spec);
    region->seed = kForestSeed;
    world = std::make_unique<World>(WorldWidth, WorldHeight);
    gCore->world = world.get();
    region->generator = CreateWorldGenerator(*region);
    if (!region->generator->generate(world.get(), &fluid, &fire, false)) return false;
    region->type = RegionType::ForestNew;
    // The path's record names no creatures: animals of the path, bandits.
    region->attributes.commonMobSet = MS_CONNECTOR_SURFACE_1;
    region->attributes.primaryMobSet = MS_BANDITS;
    world->region = region.get();
    // The sets draw their seeds from the cosmetic source.
    CSrand(4321);
    spawner().setupRegion();
    return true;
  }

  void release() {
    if (gCore->mobSpawner != nullptr) gCore->mobSpawner->clear();
    if (world != nullptr) world->region = nullptr;
    gCore->world = nullptr;
    region.reset();
    world.reset();
  }

  static MobSpawner& spawner() { return *gCore->mobSpawner; }

  sf::Vector2<double> start() const { return {world->spawnX + 0.5, world->spawnY + 1.0}; }

  std::vector<Spawned> tracked() const {
    std::vector<EntityID> ids(spawner().mTrackedMobs.begin(), spawner().mTrackedMobs.end());
    std::sort(ids.begin(), ids.end(), [](EntityID a, EntityID b) { return a.value < b.value; });
    std::vector<Spawned> list;
    for (const EntityID id : ids) {
      Entity& e = gCore->entitySystem->getEntity(id);
      const Mob& mob = e.get<Mob>();
      list.push_back({mob.info.value, e.position.x, e.position.y, mob.cost, static_cast<int>(mob.bank)});
    }
    return list;
  }

  // Every tracked mob is alive, charged where the spawner says, and the
  // live costs add up; empty when all holds.
  std::string checkBudgets() const {
    MobSpawner& s = spawner();
    float live[MobSpawner::kCategories] = {};
    std::map<int, std::vector<float>> perSubchunk;
    for (const EntityID id : s.mTrackedMobs) {
      Entity& e = gCore->entitySystem->getEntity(id);
      if (!e.valid() || !e.has<Mob>()) return "a tracked mob is gone";
      const Mob& mob = e.get<Mob>();
      const int bank = static_cast<int>(mob.bank);
      live[bank] += mob.cost;
      const auto charged = s.mMobSubchunks.find(id);
      if (charged == s.mMobSubchunks.end()) return "a tracked mob has no sub-chunk";
      const int index = charged->second.x + charged->second.y * s.mSubchunksWide;
      auto& sums = perSubchunk[index];
      sums.resize(MobSpawner::kCategories, 0.0f);
      sums[static_cast<std::size_t>(bank)] += mob.cost;
    }
    for (const SpawnCategory c : {SpawnCategory::Ambient, SpawnCategory::Animal, SpawnCategory::Enemy}) {
      const int k = static_cast<int>(c);
      if (std::abs(s.mBudgets[k].live - live[k]) > 1e-3f) {
        std::ostringstream out;
        out << SpawnCategoryToString(c) << " live " << s.mBudgets[k].live << " against " << live[k];
        return out.str();
      }
      for (std::size_t i = 0; i < s.mSubchunkCosts.size(); ++i) {
        const auto found = perSubchunk.find(static_cast<int>(i));
        const float expected = found != perSubchunk.end() ? found->second[static_cast<std::size_t>(k)] : 0.0f;
        if (std::abs(s.mSubchunkCosts[i].cost[k] - expected) > 1e-3f) {
          std::ostringstream out;
          out << SpawnCategoryToString(c) << " in sub-chunk " << i << ": " << s.mSubchunkCosts[i].cost[k]
              << " against " << expected;
          return out.str();
        }
      }
    }
    return {};
  }

  std::unique_ptr<Region> region;
  std::unique_ptr<World> world;
  FluidManager fluid;
  FireManager fire;
  bool ownsChunks = false;
};

TEST_F(SpawnerRegion, EntryAndTwoMinutesOfPlayKeepToTheActiveAreaAndTheBudgets) {
  ASSERT_NE(gCore->mobSpawner, nullptr);
  ASSERT_TRUE(generate());
  MobSpawner& s = spawner();
  sf::Vector2<double> player = start();
  s.setPlayerPosition(player);
  s.mActive = true;
  s.mSpawningEnabled = true;
  s.spawnRegionEntities();
  EXPECT_EQ(checkBudgets(), "");

  std::set<EntityID> seen(s.mTrackedMobs.begin(), s.mTrackedMobs.end());
  std::size_t spawned = seen.size();
  const double left = kInnerFirst + 8.0;
  const double right = kInnerLast - 8.0;
  double direction = 1.0;
  constexpr double kStep = 1.0 / 30.0;
  for (int frame = 0; frame < 120 * 30; ++frame) {
    player.x += direction * 6.0 * kStep;
    if (player.x > right || player.x < left) direction = -direction;
    s.setPlayerPosition(player);
    s.update(kStep);
    gCore->entitySystem->update();
    for (const EntityID id : s.mTrackedMobs) {
      if (!seen.insert(id).second) continue;
      ++spawned;
      Entity& e = gCore->entitySystem->getEntity(id);
      const int cx = static_cast<int>(std::floor(e.position.x));
      const int cy = static_cast<int>(std::floor(e.position.y));
      EXPECT_TRUE(cx >= kInnerFirst && cx <= kInnerLast && cy >= kInnerFirst && cy <= kInnerLast)
          << "frame " << frame << ": a mob at " << cx << "," << cy;
      EXPECT_FALSE(s.isOutsideActiveArea(e.position)) << "frame " << frame << ": a mob at " << cx << "," << cy;
    }
    if (frame % 15 == 0) {
      const std::string problem = checkBudgets();
      ASSERT_EQ(problem, "") << "frame " << frame;
    }
  }
  EXPECT_GT(spawned, 0u);
}

TEST_F(SpawnerRegion, TheSameSeedGivesTheSameEntry) {
  ASSERT_NE(gCore->mobSpawner, nullptr);
  std::vector<std::vector<Spawned>> entries;
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(generate());
    spawner().setPlayerPosition(start());
    spawner().mActive = true;
    spawner().spawnRegionEntities();
    entries.push_back(tracked());
  }
  EXPECT_FALSE(entries[0].empty());
  EXPECT_TRUE(entries[0] == entries[1]);
}

}  // namespace
}  // namespace tq
