// How many creatures a region holds while it is played: two minutes of
// frames over the built default package. Outside towns, forests and
// mountains nothing adds a creature after the entry pass; inside them the
// periodic passes keep every category's live cost within what its budget
// makes available. A player coming back meets no hostile at their side, and
// one that stands there holds off while the arrival hides them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "physics/support/physics_world.h"
#include "scene/support/package_game.h"
#include "scene/support/test_game.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/health.h"
#include "tq/component/mob.h"
#include "tq/game/gameseed.h"
#include "tq/game/gamestate.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/mobs/mobspawner_internal.h"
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

class CreatureCountBase : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    CSrand(11);
    game = std::make_unique<TestGame>();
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

  // Enters the game's region of that index and plays two minutes: outside
  // the spawning regions no creature is added after entry; inside them no
  // category's live cost passes its capacity. Answers the health the idle
  // player lost meanwhile.
  float countOverTwoMinutes(int index, bool periodic) {
    std::string whyNot;
    EXPECT_TRUE(game->enterRegion(index, {}, &whyNot)) << whyNot;
    if (!game->inRegion()) return 0.0f;
    MobSpawner& spawner = *gCore->mobSpawner;
    EXPECT_EQ(spawner.mDynamicSpawning, periodic);
    const EntityID player = game->scene().mEventState.mPlayerEntity;
    // The entry counts with what its creatures bring along in their first
    // frames (Solomon's butterflies arrive as his creation effect).
    game->runFrames(10, kCountFrameSeconds);
    const int atEntry = creaturesAlive(player);
    const float healthAtEntry = playerHealth(player);

    int most = atEntry;
    std::ostringstream over;
    for (int frame = 0; frame < kCountFrames; ++frame) {
      game->frame(kCountFrameSeconds);
      const int alive = creaturesAlive(player);
      most = std::max(most, alive);
      if (!periodic) continue;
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
    if (!periodic) {
      EXPECT_LE(most, atEntry) << "creatures were added after the entry pass (" << atEntry << " at entry)";
    }
    EXPECT_TRUE(over.str().empty()) << over.str();
    EXPECT_EQ(game->gameErrors(), 0);
    return healthAtEntry - playerHealth(player);
  }

  static float playerHealth(EntityID player) {
    Entity& e = GetEntity(player);
    return e.valid() && e.has<Health>() ? e.get<Health>().health : 0.0f;
  }

};

class CreatureCount : public CreatureCountBase, public ::testing::WithParamInterface<CreatureCountCase> {};

TEST_P(CreatureCount, TwoMinutesOfPlayAddNoCreatureOutsideTheSpawningRegionsAndKeepBudgetsInside) {
  const CreatureCountCase c = GetParam();
  game->addRegion(c.type, c.seed, "Counted");
  countOverTwoMinutes(0, c.periodic);
}

INSTANTIATE_TEST_SUITE_P(Regions, CreatureCount,
                         ::testing::Values(CreatureCountCase{RegionType::Test, 5101u, false},
                                           CreatureCountCase{RegionType::Test2, 5104u, false},
                                           CreatureCountCase{RegionType::FreebuildEmpty, 5102u, false},
                                           CreatureCountCase{RegionType::ForestNew, 5103u, true}));

// The start region of a planned game, as New Game brings it in: a house
// stamped from its template, its NPCs and critters placed at entry.
using PlannedStartCount = CreatureCountBase;

TEST_F(PlannedStartCount, TwoMinutesInANewGamesFirstRegionAddNoCreature) {
  // Two numbered seeds, and the copied seed of a game whose house is
  // stamped mirrored, its bed beside the start.
  const char* const kHideaway = "/r3wM9wLoAPAaNK3Owqi29YPMBtiDeHrO5rPfZvIDA+y9hoG+wQOuw==";
  int harmlessStarts = 0;
  for (const char* text : {"1234", "77", kHideaway}) {
    SCOPED_TRACE(testing::Message() << "seed " << text);
    game = std::make_unique<TestGame>();
    GameSeed seed;
    if (text == kHideaway) {
      ASSERT_TRUE(seed.fromString(false, text));
    } else {
      seed.number = static_cast<std::uint32_t>(std::stoul(text));
      seed.mode = GameMode::Beta;
    }
    const int start = game->takePlannedGame(seed);
    ASSERT_FALSE(game->regions.empty());
    EXPECT_EQ(game->regions[static_cast<std::size_t>(start)].type, RegionType::SolomonsHouse);
    // Standing still where the game put them, the player comes to no harm,
    // unless the plan itself set humanoids there: under the skull moon the
    // start holds a skeleton or two, which may find the player in time.
    const auto& npcs = game->regions[static_cast<std::size_t>(start)].npcs;
    const bool humanoidsPlanned =
        std::any_of(npcs.begin(), npcs.end(), [](const RegionNPC& npc) { return npc.kind == 32; });
    const float lost = countOverTwoMinutes(start, false);
    if (!humanoidsPlanned) {
      EXPECT_EQ(lost, 0.0f);
      ++harmlessStarts;
    }
  }
  // The harm check must have met at least one start it applies to.
  EXPECT_GT(harmlessStarts, 0);
}

// Continue brings the player back into the saved region as after a death,
// and the entry pass runs again (creatures are not saved).
using ArrivalGrace = CreatureCountBase;

// Whether a creature may attack the player: a humanoid that is not a
// villager, an animal of a hostile mob type.
bool Hostile(Entity& entity) {
  if (entity.has<AIControl>()) return !entity.get<AIControl>().friendly;
  return entity.has<Animal>() && !entity.get<Animal>().mFriendly;
}

// The entry pass is offered hostile humanoids and mobs, and friendly mobs, in
// the player's own sub-chunk and those around it, and hostile mobs two
// sub-chunks away: no hostile comes within one sub-chunk of the player, the
// friendly ones and the far hostiles do.
TEST_F(ArrivalGrace, TheEntryPassKeepsHostilesOutOfThePlayersNeighbourhood) {
  game->addRegion(RegionType::Test, 5101u, "The Flat");
  game->props.worldTime = 30000.0;
  const ResourceID blep = GetResourceID("mob/blep");
  const ResourceID rabbit = GetResourceID("mob/rabbit");
  SpawnRequestSource source;
  source.subchunk = [&](int cx, int cy, int sx, int sy) {
    const MobSpawner& spawner = *gCore->mobSpawner;
    const sf::Vector2<int> at{cx * 16 + sx, cy * 16 + sy};
    const int reach = std::max(std::abs(at.x - spawner.mPlayerSubchunk.x), std::abs(at.y - spawner.mPlayerSubchunk.y));
    MobSpawnRequest hostileMob;
    hostileMob.mob = blep;
    if (reach == 2) return MobSpawnRequestList{hostileMob};
    if (reach > 1) return MobSpawnRequestList{};
    MobSpawnRequest savage;
    savage.type = MobType::Humanoid;
    savage.humanType = HumanType::PrimalSavageWeak;
    MobSpawnRequest friendlyMob;
    friendlyMob.mob = rabbit;
    return MobSpawnRequestList{savage, hostileMob, friendlyMob};
  };
  SetSpawnRequestSourceForTests(source);
  struct Restore {
    ~Restore() { SetSpawnRequestSourceForTests({}); }
  } restore;

  Arrival back;
  back.afterDeath = true;
  std::string whyNot;
  ASSERT_TRUE(game->enterRegion(0, back, &whyNot)) << whyNot;
  const EntityID player = game->scene().mEventState.mPlayerEntity;
  const MobSpawner& spawner = *gCore->mobSpawner;
  int hostileNear = 0;
  int hostileFar = 0;
  int friendlyNear = 0;
  for (Mob& mob : gCore->entitySystem->getComponentArray<Mob>()) {
    if (mob.id == InvalidComponentID || mob.entityId == player) continue;
    Entity& entity = GetEntity(mob.entityId);
    const sf::Vector2<int> d = spawner.subchunkDistance(entity.position);
    const bool near = d.x <= 1 && d.y <= 1;
    if (Hostile(entity)) {
      ++(near ? hostileNear : hostileFar);
    } else if (near) {
      ++friendlyNear;
    }
  }
  EXPECT_EQ(hostileNear, 0);
  EXPECT_GT(hostileFar, 0);
  EXPECT_GT(friendlyNear, 0);
  EXPECT_EQ(game->gameErrors(), 0);
}

// A hostile that stands beside a player coming back (one the entry could not
// move further off) does not strike while the arrival's spawning status
// hides the idle player.
TEST_F(ArrivalGrace, AHostileBesideAPlayerComingBackDoesNotStrikeWhileTheSpawningStatusHides) {
  game->addRegion(RegionType::Test, 5101u, "The Flat");
  game->props.worldTime = 30000.0;
  Arrival back;
  back.afterDeath = true;
  std::string whyNot;
  ASSERT_TRUE(game->enterRegion(0, back, &whyNot)) << whyNot;
  const EntityID player = game->scene().mEventState.mPlayerEntity;
  const sf::Vector2<double> start = GetEntity(player).position;

  MobSpawnRequest request;
  request.type = MobType::Humanoid;
  request.humanType = HumanType::PrimalSavageWeak;
  request.autoPosition = false;
  request.x = start.x + 2.0;
  request.y = start.y;
  const EntityID savage = gCore->mobSpawner->processSpawnRequest(request).first;
  ASSERT_NE(savage, InvalidID);
  ASSERT_TRUE(Hostile(GetEntity(savage)));

  const float health = playerHealth(player);
  // Just short of the 2.5 s the status lasts.
  for (int frame = 0; frame < 144; ++frame) game->frame(1.0f / 60.0f);
  EXPECT_EQ(playerHealth(player), health);
  EXPECT_EQ(game->gameErrors(), 0);
}

}  // namespace
}  // namespace tq::test
