// A new game's start house played with the keys a player holds: the stone
// chest the plan sets on the house floor beside the moon machine stands two
// cells high. A walk into it stops at its side on the floor (it used to be
// stepped up into the chest's box, which threw the body onto its corner,
// over and over while the walk was held, where neither walking nor a jump
// took it anywhere), and a jump with the walk held takes the body over it,
// from either side.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "scene/support/package_game.h"
#include "scene/support/player_input.h"
#include "scene/support/test_game.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/component/worldobject.h"
#include "tq/game/gameseed.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"

namespace tq::test {
namespace {

// The copied seed of a game whose start house, The Hideaway, has its stone
// chest on the floor between the table and the moon machine.
constexpr const char* kHideaway = "/r3wp40LoAPAdtLXOwqci+a1MBt2QOvrO5ralR3IDPWm6xoG+xFOig==";
constexpr float kFrame = 1.0f / 60.0f;

class StartHouse : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    CSrand(11);
    game = std::make_unique<TestGame>();
    GameSeed seed;
    ASSERT_TRUE(seed.fromString(false, kHideaway));
    const int start = game->takePlannedGame(seed);
    std::string whyNot;
    ASSERT_TRUE(game->enterRegion(start, {}, &whyNot)) << whyNot;
    game->runFrames(60);
  }

  EntityID player() { return game->scene().mEventState.mPlayerEntity; }
  Entity& body() { return gCore->entitySystem->getEntity(player()); }
  void standAt(double x, double y) {
    body().position = {x, y};
    SetEntityPosition(player(), x, y, true);
    SetEntityVelocity(player(), 0.0, 0.0);
    game->runFrames(30);
  }

  // The stone chest nearest the player.
  Entity* chest() {
    static const ResourceID stone = GetResourceID("wo/chest_stone");
    Entity* best = nullptr;
    double nearest = std::numeric_limits<double>::infinity();
    for (WorldObject& object : gCore->entitySystem->getComponentArray<WorldObject>()) {
      if (object.id == InvalidComponentID || object.type != stone) continue;
      Entity& e = gCore->entitySystem->getEntity(object.entityId);
      const double d = std::abs(e.position.x - body().position.x) + std::abs(e.position.y - body().position.y);
      if (d < nearest) {
        nearest = d;
        best = &e;
      }
    }
    return best;
  }

  std::unique_ptr<TestGame> game;
};

TEST_F(StartHouse, AWalkStopsAtTheStoneChestOnTheFloorAndAJumpTakesTheBodyOverIt) {
  Entity* found = chest();
  ASSERT_NE(found, nullptr) << "the plan sets a stone chest in the start house";
  ASSERT_TRUE(found->has<Physics>());
  const sf::Vector2<double> at = found->position;  // the middle of the box's foot
  const double half = found->get<Physics>().size.x / 2.0;
  const double top = at.y + found->get<Physics>().size.y;
  ASSERT_GE(top - at.y, 2.0) << "the case this covers: a chest too high to be stepped onto";

  struct Approach {
    const char* name;
    double dx;  // where the walk starts, from the chest's middle
    InputAction walk;
  };
  for (const Approach& a : {Approach{"from the moon machine's side", 3.5, IA_PLAYER_MOVE_LEFT},
                            Approach{"from the table's side", -3.5, IA_PLAYER_MOVE_RIGHT}}) {
    SCOPED_TRACE(a.name);
    standAt(at.x + a.dx, at.y);
    const double side = a.dx > 0 ? 1.0 : -1.0;

    // Three seconds of the walk held into the chest: the feet stay on the
    // floor, and the body stops against the box's side.
    ASSERT_TRUE(HoldActions({a.walk}));
    double highest = body().position.y;
    for (int i = 0; i < 180; ++i) {
      game->frame(kFrame);
      highest = std::max(highest, body().position.y);
    }
    EXPECT_LT(highest, at.y + 0.1) << "the walk lifted the body into the chest's box";
    EXPECT_NEAR(body().position.y, at.y, 0.05);
    EXPECT_GT(side * (body().position.x - at.x), half) << "the body ended inside the chest's box";
    EXPECT_LT(side * (body().position.x - at.x), half + 0.6) << "the body stopped short of the chest";

    // A jump with the walk still held clears the chest and lands beyond it.
    ASSERT_TRUE(HoldActions({a.walk, IA_JUMP}));
    for (int i = 0; i < 90; ++i) game->frame(kFrame);
    ASSERT_TRUE(HoldActions({a.walk}));
    for (int i = 0; i < 60; ++i) game->frame(kFrame);
    ASSERT_TRUE(HoldActions({}));
    game->runFrames(30);
    EXPECT_LT(side * (body().position.x - at.x), -half) << "the jump did not take the body over the chest";
    EXPECT_LT(body().position.y, top - 0.5) << "the body stayed up on the chest";
  }
  EXPECT_EQ(game->gameErrors(), 0);
}

}  // namespace
}  // namespace tq::test
