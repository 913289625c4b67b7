// How many creatures a region holds while it is played: two minutes of
// frames over the built default package. Outside towns, forests and
// mountains nothing adds a creature after the entry pass; inside them the
// periodic passes keep every category's live cost within what its budget
// makes available.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "physics/support/physics_world.h"
#include "scene/support/test_game.h"
#include "tq/common/random/crandom.h"
#include "tq/component/mob.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/region/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/world/regiontype.h"

namespace tq::test {
namespace {

// Two minutes in frames of a tenth of a second: a periodic pass every
// twenty frames.
constexpr int kCountFrames = 1200;
constexpr float kCountFrameSeconds = 0.1f;

struct CreatureCountCase {
  RegionType type;
  std::uint32_t seed;
  bool periodic;  // towns, forests and mountains spawn while they are played
};

class CreatureCount : public PhysicsWorldTest, public ::testing::WithParamInterface<CreatureCountCase> {
 protected:
  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) {
      GTEST_SKIP() << "no default package at " << VELMORA_DEFAULT_PACKAGE << " (build velmora_package)";
    }
    ASSERT_TRUE(gCore->resourcesLoaded.load());
    mBlockSprites = std::exchange(gCore->blockSprites, nullptr);
    CSrand(11);
    game = std::make_unique<TestGame>();
  }
  void TearDown() override {
    game.reset();
    if (gCore != nullptr) gCore->blockSprites = mBlockSprites;
    PhysicsWorldTest::TearDown();
  }

  // Live creatures other than the player.
  static int creaturesAlive(EntityID player) {
    int count = 0;
    for (Mob& mob : gCore->entitySystem->getComponentArray<Mob>()) {
      if (mob.id == InvalidComponentID || mob.marked || !mob.enabled || mob.entityId == player) continue;
      ++count;
    }
    return count;
  }

  std::unique_ptr<TestGame> game;
  BlockSpriteManager* mBlockSprites = nullptr;
};

TEST_P(CreatureCount, TwoMinutesOfPlayAddNoCreatureOutsideTheSpawningRegionsAndKeepBudgetsInside) {
  const CreatureCountCase c = GetParam();
  game->addRegion(c.type, c.seed, "Counted");
  std::string whyNot;
  ASSERT_TRUE(game->enterRegion(0, {}, &whyNot)) << whyNot;
  MobSpawner& spawner = *gCore->mobSpawner;
  EXPECT_EQ(spawner.mDynamicSpawning, c.periodic);
  const EntityID player = game->scene().mEventState.mPlayerEntity;
  game->runFrames(1, kCountFrameSeconds);
  const int atEntry = creaturesAlive(player);

  int most = atEntry;
  std::ostringstream over;
  for (int frame = 0; frame < kCountFrames; ++frame) {
    game->frame(kCountFrameSeconds);
    const int alive = creaturesAlive(player);
    most = std::max(most, alive);
    if (!c.periodic) continue;
    for (int category = 0; category < 6; ++category) {
      if (category == static_cast<int>(SpawnCategory::Persist)) continue;
      const SpawnBudget& budget = spawner.getBudget(static_cast<SpawnCategory>(category));
      // A pass spawns only below what is available; the cycle may lower
      // that later, never the capacity.
      if (budget.live > budget.capacity + 1e-3f) {
        over << "frame " << frame << " category " << category << ": live " << budget.live << " over capacity "
             << budget.capacity << "\n";
      }
    }
  }
  if (!c.periodic) {
    EXPECT_LE(most, atEntry) << "creatures were added after the entry pass (" << atEntry << " at entry)";
  }
  EXPECT_TRUE(over.str().empty()) << over.str();
  EXPECT_EQ(game->gameErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Regions, CreatureCount,
                         ::testing::Values(CreatureCountCase{RegionType::Test, 5101u, false},
                                           CreatureCountCase{RegionType::Test2, 5104u, false},
                                           CreatureCountCase{RegionType::FreebuildEmpty, 5102u, false},
                                           CreatureCountCase{RegionType::ForestNew, 5103u, true}));

}  // namespace
}  // namespace tq::test
