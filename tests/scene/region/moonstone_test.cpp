// The moonstones of a planned game as a player meets them: each kind stands
// in its region where the plan put it, is drawn at every graphics level, and
// a player who walks into it finds it: the game's found flag set and the
// stone taken up into the bag.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <memory>
#include <string>

#include "scene/support/package_game.h"
#include "scene/support/player_input.h"
#include "scene/support/test_game.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/game/gameseed.h"
#include "tq/physics/physicsoperations.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"

namespace tq::test {
namespace {

// The second character's game: the Swarm (a hive) holds the pale stone, the
// Dungeon Keep (a castle) the mesa stone, the Archive the pyre stone.
constexpr const char* kSeed = "+dUFTddZlZBsqC6/GQhOXr8dMtt7w/EZlAmM5EpmXZ8kX0+ARgZt";

class PlannedMoonstone : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    useWindow();
    // No creatures: the test is of the stone, not of a fight on the way.
    gCore->settings->set("debug_disable_spawn", true);
  }
  void TearDown() override {
    if (gCore != nullptr && gCore->settings != nullptr) gCore->settings->set("debug_disable_spawn", false);
    PackageGameTest::TearDown();
  }

  void enter(int region) { enterPlannedRegion(kSeed, 7, region, 0); }

  // The region's moonstone object, or null.
  static Entity* moonstone() {
    for (WorldObject& object : gCore->entitySystem->getComponentArray<WorldObject>()) {
      if (object.id == InvalidComponentID) continue;
      const WOInfo* info = FindWOInfo(object.type);
      if (info != nullptr && info->isMoonstone) return &gCore->entitySystem->getEntity(object.entityId);
    }
    return nullptr;
  }

  int carried(const std::string& kind) const { return CarriedCount(playerEntity().id, kind); }
  Entity& playerEntity() const { return gCore->entitySystem->getEntity(game->scene().mEventState.mPlayerEntity); }
};

TEST_F(PlannedMoonstone, EachKindIsDrawnAtEveryLevelAndFoundByWalkingIntoIt) {
  struct Row {
    const char* region;
    int index;
    int type;  // the found flag's number: 1 pale, 2 mesa, 3 pyre
    const char* item;
  };
  for (const Row& row : {Row{"The Swarm", 5, 1, "item/moonstone_pale"}, Row{"Dungeon Keep", 15, 2, "item/moonstone_mesa"},
                         Row{"Archive", 26, 3, "item/moonstone_pyre"}}) {
    SCOPED_TRACE(row.region);
    enter(row.index);
    if (HasFatalFailure()) return;
    Entity* stone = moonstone();
    ASSERT_NE(stone, nullptr) << "no moonstone in the region";
    const EntityID stoneId = stone->id;
    const sf::Vector2<double> at = stone->position;
    EXPECT_FALSE(stone->get<WorldObject>().sensors.empty()) << "the stone has no sensor to be found by";
    EXPECT_EQ(stone->mMinGraphicsLevel, 0) << "the stone is hidden at the lowest graphics levels";
    ASSERT_TRUE(game->moonstonesFound.empty());

    // The player stands in the stone's cell.
    SetEntityPosition(game->scene().mEventState.mPlayerEntity, at.x, std::floor(at.y), true);
    SetEntityVelocity(game->scene().mEventState.mPlayerEntity, 0.0, 0.0);
    game->runFrames(180);

    EXPECT_EQ(game->moonstonesFound, std::vector<int>{row.type});
    EXPECT_FALSE(gCore->entitySystem->has(stoneId)) << "the found stone still stands";
    EXPECT_EQ(carried(row.item), 1) << "the stone's item is not in the bag";
  }
}

}  // namespace
}  // namespace tq::test
