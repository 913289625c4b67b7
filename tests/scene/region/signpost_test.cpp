// A signpost as a player uses it with the mouse, in the region of a seeded
// game where the tester found it: the exit signpost of Heath's Mine stands on
// the floor at the region's right edge. Pointed at anywhere on it from beside
// it, its post's foot included, the pointer is the door hand, "Interact" is
// offered and the right press leads out. (The foot lies within the floor's
// edge margin, so the floor below is the block target; a door used to give
// the pointer up to it there, showing the block arrow while the press did
// nothing.)

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "scene/support/mouse_button_event.h"
#include "scene/support/package_game.h"
#include "scene/support/player_input.h"
#include "scene/support/test_game.h"
#include "tq/common/random/crandom.h"
#include "tq/component/interactive.h"
#include "tq/game/gameseed.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

// The third character's game; its region 8 is Heath's Mine, entered from the
// start house by its door 0, left by the signpost that is its door 1.
constexpr const char* kSeed = "6g3EkUoEQrwFySDn1r26LRIyUKcDTXvuvDkUKAba+d6orQIgdBUSSOt7";
constexpr int kMine = 8;

class SignpostPointer : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    useWindow();
    ASSERT_TRUE(HoldActions({}));  // no key left held
    // No creatures: a bandit by the signpost would refuse the way out.
    gCore->settings->set("debug_disable_spawn", true);
  }
  void TearDown() override {
    if (gCore != nullptr && gCore->settings != nullptr) gCore->settings->set("debug_disable_spawn", false);
    PackageGameTest::TearDown();
  }

  // The mine entered afresh from the start house's side.
  void enterTheMine() {
    enterPlannedRegion(kSeed, 11, kMine, 0);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(game->scene().mInCutscene);
  }
  // Frames with the camera following the player, as the window draws them.
  void frames(int n) {
    for (int i = 0; i < n; ++i) RunRegionFrame(game->scene(), 1.0f / 60.0f, true);
  }
  // Frames until the camera has caught up with the player and rests.
  void settleCamera() {
    sf::Vector2<double> last = gCore->camera->getCentre();
    for (int still = 0, i = 0; still < 10 && i < 600; ++i) {
      frames(1);
      const sf::Vector2<double> now = gCore->camera->getCentre();
      still = std::abs(now.x - last.x) + std::abs(now.y - last.y) < 1e-6 ? still + 1 : 0;
      last = now;
    }
  }
  EntityID player() { return game->scene().mEventState.mPlayerEntity; }
  Entity* exitSignpost() {
    for (Interactive& door : gCore->entitySystem->getComponentArray<Interactive>()) {
      if (door.id == InvalidComponentID || door.kind != static_cast<int>(WOType::IDoor) || door.doorIndex != 1) continue;
      return &gCore->entitySystem->getEntity(door.entityId);
    }
    return nullptr;
  }
  std::pair<int, bool> cursorNow() {
    game->scene().updateCursor();
    return {gCore->cursorKind, gCore->alternateCursor};
  }

};

TEST_F(SignpostPointer, TheExitSignpostIsUsedFromBesideItWhereverThePointerIsOnIt) {
  struct Spot {
    const char* name;
    double up;  // above the foot of the signpost's body
  };
  for (const Spot& spot : {Spot{"the post's foot", 0.1}, Spot{"the post", 0.4}, Spot{"the boards", 1.2}}) {
    SCOPED_TRACE(spot.name);
    enterTheMine();
    if (HasFatalFailure()) return;
    Entity* sign = exitSignpost();
    ASSERT_NE(sign, nullptr) << "the mine has no door 1";
    ASSERT_EQ(std::string(sign->name.c_str()), "Signpost");
    const sf::Rect<double> body = GetPhysicsBounds(sign->get<Physics>());
    const double foot = body.top - body.height;
    const double middle = body.left + body.width / 2.0;
    // The floor it stands on is a block the bare hands could work on.
    const Block floor = gCore->world->getBlock(static_cast<std::uint32_t>(middle),
                                               static_cast<std::uint32_t>(sign->position.y) - 1);
    ASSERT_NE(floor.type, 0);

    // On the floor beside the post.
    SetEntityPosition(player(), body.left - 0.7, sign->position.y, true);
    SetEntityVelocity(player(), 0.0, 0.0);
    frames(30);
    ASSERT_FALSE(game->scene().isPlayerAirborne());
    // The pointer by the player first: one at the window's edge peeks.
    PointAtWorld({body.left - 0.7, sign->position.y + 1.0}, 1);
    settleCamera();

    PointAtWorld({middle, foot + spot.up}, 6, [this] { frames(1); });
    frames(2);
    ASSERT_NEAR(GetMouseWorldPosition().y, foot + spot.up, 0.05) << "the pointer is not on the spot";
    ASSERT_EQ(game->scene().mHoverEntity, sign->id);
    EXPECT_EQ(cursorNow(), std::make_pair(static_cast<int>(CURSOR_DOOR), false));
    EXPECT_TRUE(game->scene().mInteractHint && game->scene().mInteractActs) << "\"Interact\" is not offered";

    game->scene().handleEvent(Button(sf::Mouse::Right, true));
    frames(6);
    game->scene().handleEvent(Button(sf::Mouse::Right, false));
    EXPECT_TRUE(game->scene().mInCutscene) << "the press did not lead out";
    frames(120);
    EXPECT_EQ(game->exits.size(), 1u);
    EXPECT_EQ(game->gameErrors(), 0);
  }
}

}  // namespace
}  // namespace tq::test
