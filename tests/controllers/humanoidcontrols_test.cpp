// The control interface: button levels and their edges (taps, releases, jump
// holds), the targets, the action starters and stopAction, the queries, and
// what every function does for an entity it may not control.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controllers/support/humanoid_world.h"
#include "support/capture_logger.h"
#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

constexpr ResourceID kCup{7101};

class HumanoidControls : public HumanoidWorldTest {
 protected:
  void SetUp() override {
    HumanoidWorldTest::SetUp();
    cup.type = ItemType::Misc;
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* { return id == kCup ? &cup : nullptr; });
    id = makeHumanoid().id;
  }
  void TearDown() override {
    SetItemInfoLookupForTests(nullptr);
    HumanoidWorldTest::TearDown();
  }

  Humanoid& h() { return GetEntity(id).get<Humanoid>(); }

  // Puts an item into the held slot. The held-item state is what a refresh
  // makes of it (set here as well, so that it holds whatever refreshes).
  void hold(const Item& item) {
    Entity& e = entities().createEntity();
    e.name = "held item";
    const EntityID itemId = e.id;
    GetEntity(itemId).add(item);
    GetEntity(id).get<Inventory>().slots[h().heldSlot].item = itemId;
    h().holdingBlock = item.itemBaseType == 0 && !item.isWall;
    h().holdingWallBlock = item.itemBaseType == 0 && item.isWall;
  }
  void holdBlock() {
    Item block;
    block.itemBaseType = 0;
    block.blockType = stone;
    block.count = 1;
    hold(block);
  }
  void holdCup() {
    Item item;
    item.itemBaseType = 1;
    item.itemInfoId = kCup;
    item.count = 1;
    hold(item);
  }

  ItemInfo cup;
  EntityID id = InvalidID;
};

TEST_F(HumanoidControls, AReleaseLeavesATapWhoseGlideDependsOnHowLongTheInputHadLasted) {
  struct Case {
    const char* what;
    bool right;
    double heldFor;
    double tapBuffer;
  };
  const Case cases[] = {
      {"left, pressed and released in one frame", false, 0.0, 0.075},
      {"left, released after exactly 0.25 s", false, 0.25, 0.075},
      {"left, released after 0.3 s", false, 0.3, 0.0},
      {"right, pressed and released in one frame", true, 0.0, 0.075},
      {"right, released after 0.3 s", true, 0.3, 0.0},
  };
  for (const Case& c : cases) {
    auto press = c.right ? SetHumanoidRightPressed : SetHumanoidLeftPressed;
    h().horizontalHoldTime = 1.0;
    h().leftTapped = h().rightTapped = false;
    h().tapBuffer = 0.5;
    press(id, true);
    EXPECT_EQ(h().horizontalHoldTime, 0.0) << c.what << ": a press restarts the hold time";
    h().horizontalHoldTime = c.heldFor;  // as the action cycle advances it
    press(id, false);
    EXPECT_EQ(h().tapBuffer, c.tapBuffer) << c.what;
    EXPECT_EQ(h().horizontalHoldTime, 0.0) << c.what;
    EXPECT_EQ(c.right ? h().rightTapped : h().leftTapped, true) << c.what;
    EXPECT_FALSE(c.right ? h().leftTapped : h().rightTapped) << c.what;
    EXPECT_FALSE(h().leftPressed || h().rightPressed) << c.what;
  }
}

TEST_F(HumanoidControls, TheSameLevelAgainOnlyStoresTheLevel) {
  SetHumanoidLeftPressed(id, true);
  h().horizontalHoldTime = 0.2;
  SetHumanoidLeftPressed(id, true);
  EXPECT_TRUE(h().leftPressed);
  EXPECT_EQ(h().horizontalHoldTime, 0.2);
  EXPECT_FALSE(h().leftTapped);

  SetHumanoidLeftPressed(id, false);
  h().leftTapped = false;
  h().tapBuffer = 0.1;
  h().horizontalHoldTime = 0.6;
  SetHumanoidLeftPressed(id, false);
  EXPECT_FALSE(h().leftTapped) << "no change, no new tap";
  EXPECT_EQ(h().tapBuffer, 0.1);
  EXPECT_EQ(h().horizontalHoldTime, 0.6);
}

TEST_F(HumanoidControls, PressingOneWayClearsAPendingTapTheOtherWay) {
  SetHumanoidLeftPressed(id, true);
  SetHumanoidLeftPressed(id, false);
  ASSERT_TRUE(h().leftTapped);
  SetHumanoidRightPressed(id, true);
  EXPECT_FALSE(h().leftTapped);
  EXPECT_FALSE(h().rightTapped);
  EXPECT_TRUE(h().leftPressed == false && h().rightPressed);

  SetHumanoidRightPressed(id, false);
  ASSERT_TRUE(h().rightTapped);
  SetHumanoidLeftPressed(id, true);
  EXPECT_FALSE(h().rightTapped);
  EXPECT_FALSE(h().leftTapped);
}

TEST_F(HumanoidControls, JumpEdges) {
  struct Case {
    const char* what;
    bool wasPressed;
    bool pressed;
    bool held;  // afterwards
    float holdTime;
    bool released;
  };
  // Before each call: jumpHeld set, jumpHoldTime 0.5, jumpReleased clear.
  const Case cases[] = {
      {"a new press", false, true, false, 0.0f, false},
      {"a press while pressed", true, true, true, 0.5f, false},
      {"a release while pressed", true, false, false, 0.5f, true},
      {"a release while released", false, false, false, 0.5f, true},
  };
  for (const Case& c : cases) {
    h().jumpPressed = c.wasPressed;
    h().jumpHeld = true;
    h().jumpHoldTime = 0.5f;
    h().jumpReleased = false;
    SetHumanoidJumpPressed(id, c.pressed, 0.75);
    EXPECT_EQ(h().jumpPressed, c.pressed) << c.what;
    EXPECT_EQ(h().jumpHeld, c.held) << c.what;
    EXPECT_EQ(h().jumpHoldTime, c.holdTime) << c.what;
    EXPECT_EQ(h().jumpReleased, c.released) << c.what;
    EXPECT_EQ(h().jumpStrength, 0.75) << c.what;
  }
}

TEST_F(HumanoidControls, UpAndDownSetTheirReleaseEdgeOnEveryRelease) {
  h().upReleased = h().downReleased = false;
  SetHumanoidUpPressed(id, true);
  SetHumanoidDownPressed(id, true);
  EXPECT_TRUE(h().upPressed && h().downPressed);
  EXPECT_FALSE(h().upReleased || h().downReleased) << "a press leaves the edge to the movement routine";
  SetHumanoidUpPressed(id, false);
  SetHumanoidDownPressed(id, false);
  EXPECT_FALSE(h().upPressed || h().downPressed);
  EXPECT_TRUE(h().upReleased && h().downReleased);
  h().upReleased = h().downReleased = false;
  SetHumanoidUpPressed(id, false);
  SetHumanoidDownPressed(id, false);
  EXPECT_TRUE(h().upReleased && h().downReleased) << "again, although the level did not change";
}

TEST_F(HumanoidControls, ContinuousInputsAndTargets) {
  const EntityID foe = makeEntity("foe").id;
  SetHumanoidMoveSpeed(id, 0.66);
  SetHumanoidLookDirection(id, -1.0f);
  SetHumanoidAimTarget(id, {390.25, 303.5});
  SetHumanoidTarget(id, true, foe);
  SetHumanoidSecondaryTarget(id, true, foe);
  EXPECT_EQ(h().moveSpeed, 0.66);
  EXPECT_EQ(h().lookDirection, -1.0f);
  EXPECT_EQ(h().lookSmoothed, 0.0f) << "the animation follows the look, not the input";
  EXPECT_EQ(h().aimTarget, sf::Vector2<double>(390.25, 303.5));
  EXPECT_TRUE(h().hasTarget && h().hasSecondaryTarget);
  EXPECT_EQ(h().target, foe);
  EXPECT_EQ(h().secondaryTarget, foe);
  EXPECT_TRUE(IsHumanoidAttackPending(id));

  SetHumanoidTarget(id, false, foe);
  EXPECT_FALSE(h().hasTarget);
  EXPECT_EQ(h().target, InvalidID) << "no target stores the invalid id, not the entity passed";
  EXPECT_TRUE(IsHumanoidAttackPending(id)) << "the secondary target is still there";
  SetHumanoidSecondaryTarget(id, false, foe);
  EXPECT_EQ(h().secondaryTarget, InvalidID);
  EXPECT_FALSE(IsHumanoidAttackPending(id));
}

TEST_F(HumanoidControls, BlockTargetsGoToTheCursorOfThePlayerAndStraightToTheBlockTargetOfOthers) {
  const EntityID player = makeHumanoid({390.5, 300.0}, true).id;
  controller().mPlayerId = player;
  Humanoid& other = h();
  controller().setBlockTarget(id, true, 1, 7, 385, 301);
  EXPECT_TRUE(other.blockTarget.active);
  EXPECT_EQ(other.blockTarget.checkReach, 1);
  EXPECT_EQ(other.blockTarget.flag, 7);
  EXPECT_EQ(other.blockTarget.x, 385u);
  EXPECT_EQ(other.blockTarget.y, 301u);
  EXPECT_FALSE(other.cursorTarget.active);

  controller().setBlockTarget(player, true, 0, 2, 392, 299);
  Humanoid& p = GetEntity(player).get<Humanoid>();
  EXPECT_TRUE(p.cursorTarget.active);
  EXPECT_EQ(p.cursorTarget.x, 392u);
  EXPECT_FALSE(p.blockTarget.active) << "latched only when a swing starts";

  controller().setBlockTarget(id, false, 1, 7, 385, 301);
  EXPECT_FALSE(h().blockTarget.active);
  EXPECT_EQ(h().blockTarget.checkReach, 0);
  EXPECT_EQ(h().blockTarget.flag, 0);
  EXPECT_EQ(h().blockTarget.x, 0u);
  EXPECT_EQ(h().blockTarget.y, 0u);
}

TEST_F(HumanoidControls, ABlockTargetForAnEntityWithoutHumanoidControlIsAGameError) {
  const EntityID rock = makeEntity("rock").id;
  for (const EntityID target : {InvalidID, rock}) {
    LogCapture log;
    EXPECT_THROW(controller().setBlockTarget(target, true, 1, 0, 300, 300), GameError);
    EXPECT_EQ(log.count("Check failed: (hasHumanoidControl(id)): "), 1);
  }
}

// The action flags in record order, for comparing whole states.
struct ActionFlags {
  bool acting, swinging, attack, place, use, secondary, activated, usingUsable, cancelled;
  bool operator==(const ActionFlags&) const = default;
};

ActionFlags FlagsOf(const Humanoid& h) {
  return {h.acting,          h.swinging,        h.actionAttack, h.actionPlace,   h.actionUse,
          h.actionSecondary, h.activatedObject, h.usingUsable,  h.actionCancelled};
}

void SetFlags(Humanoid& h, const ActionFlags& f) {
  h.acting = f.acting;
  h.swinging = f.swinging;
  h.actionAttack = f.attack;
  h.actionPlace = f.place;
  h.actionUse = f.use;
  h.actionSecondary = f.secondary;
  h.activatedObject = f.activated;
  h.usingUsable = f.usingUsable;
  h.actionCancelled = f.cancelled;
}

std::ostream& operator<<(std::ostream& out, const ActionFlags& f) {
  return out << "acting " << f.acting << " swinging " << f.swinging << " attack " << f.attack << " place " << f.place
             << " use " << f.use << " secondary " << f.secondary << " activated " << f.activated << " usingUsable "
             << f.usingUsable << " cancelled " << f.cancelled;
}

TEST_F(HumanoidControls, StartersSetTheirActionFromIdle) {
  // Idle, but with stale flags set: each starter says which it clears.
  const ActionFlags stale{false, true, false, true, true, true, true, true, true};
  struct Case {
    const char* what;
    std::function<void(EntityID)> start;
    ActionFlags after;
  };
  const Case cases[] = {
      {"action", StartHumanoidAction, {true, true, false, false, false, true, true, true, false}},
      {"attack", StartHumanoidAttack, {true, true, true, false, false, true, true, true, false}},
      {"place", StartHumanoidPlace, {true, false, false, true, false, true, true, true, false}},
      {"secondary", StartHumanoidSecondaryAction, {true, false, false, false, false, true, false, true, false}},
  };
  holdBlock();
  for (const Case& c : cases) {
    SetFlags(h(), stale);
    c.start(id);
    EXPECT_EQ(FlagsOf(h()), c.after) << c.what;
  }
}

TEST_F(HumanoidControls, StartersDoNothingWhileActingOrBlocked) {
  holdBlock();
  const ActionFlags busy{true, true, false, false, false, false, true, true, true};
  const std::function<void(EntityID)> starters[] = {StartHumanoidAction, StartHumanoidAttack, StartHumanoidPlace,
                                                    StartHumanoidUse, StartHumanoidSecondaryAction};
  for (const bool blocked : {false, true}) {
    for (const auto& start : starters) {
      SetFlags(h(), busy);
      h().acting = !blocked;
      h().actionsBlocked = blocked;
      const ActionFlags before = FlagsOf(h());
      start(id);
      EXPECT_EQ(FlagsOf(h()), before) << (blocked ? "blocked" : "acting");
    }
  }
}

TEST_F(HumanoidControls, PlaceNeedsABlockAndUseAnAttachableOrUsableItem) {
  holdCup();
  StartHumanoidPlace(id);
  EXPECT_FALSE(h().acting) << "a non-block item cannot be placed";
  EXPECT_FALSE(h().actionPlace);
  StartHumanoidUse(id);
  EXPECT_FALSE(h().acting) << "a cup is neither attachable nor usable";
  EXPECT_FALSE(h().actionUse);
}

TEST_F(HumanoidControls, StopAction) {
  const ActionFlags busy{true, true, true, true, true, true, true, true, true};
  for (const bool withEvent : {false, true}) {
    SetFlags(h(), busy);
    h().endedWithEvent = false;
    h().swingPoseActive = true;
    PostedEvents<EvEntityMeleeAnimationEnded>(controller());
    controller().stopAction(id, withEvent);
    std::vector<int> delays;
    const auto ended = PostedEvents<EvEntityMeleeAnimationEnded>(controller(), &delays);
    // Swinging is the action cycle's; stopAction leaves it.
    const ActionFlags after{false, true, !withEvent, false, false, false, false, false, false};
    EXPECT_EQ(FlagsOf(h()), after) << "with event " << withEvent;
    EXPECT_EQ(h().endedWithEvent, withEvent);
    EXPECT_EQ(h().swingPoseActive, !withEvent);
    ASSERT_EQ(ended.size(), withEvent ? 1u : 0u);
    if (withEvent) {
      EXPECT_EQ(ended[0].entity, id);
      EXPECT_EQ(delays[0], 0);
    }
  }
}

TEST_F(HumanoidControls, Queries) {
  h().acting = true;
  h().handsDisabled = true;
  h().holdingBlock = true;
  h().holdingWallBlock = false;
  h().wielding = false;
  h().itemInfo = &cup;
  EXPECT_TRUE(IsHumanoidActing(id));
  EXPECT_FALSE(CanHumanoidAct(id)) << "on a ladder";
  EXPECT_TRUE(IsHumanoidHoldingBlock(id));
  EXPECT_FALSE(IsHumanoidHoldingWallBlock(id));
  EXPECT_FALSE(IsHumanoidWielding(id));
  EXPECT_EQ(GetHumanoidWieldedItemInfo(id), &cup);
  for (ItemType type : {ItemType::Ranged, ItemType::Staff, ItemType::Wand, ItemType::Attachable, ItemType::Usable}) {
    cup.type = type;
    EXPECT_FALSE(IsHumanoidWieldingWeapon(id) || IsHumanoidWieldingAttachable(id) || IsHumanoidWieldingUsable(id))
        << "nothing counts unless the item is wielded";
  }
  h().handsDisabled = false;
  h().wielding = true;
  EXPECT_TRUE(CanHumanoidAct(id));
  EXPECT_TRUE(IsHumanoidWielding(id));
}

TEST_F(HumanoidControls, NothingHappensForAnEntityOutOfControl) {
  const EntityID rock = makeEntity("rock").id;
  const EntityID leaving = makeHumanoid({380.5, 300.0}).id;
  entities().removeEntity(leaving, 3);
  struct Case {
    const char* what;
    EntityID id;
  };
  const Case cases[] = {{"the invalid id", InvalidID}, {"an entity without a Humanoid", rock},
                        {"a humanoid queued for removal", leaving}};
  for (const Case& c : cases) {
    LogCapture log;
    SetHumanoidLeftPressed(c.id, true);
    SetHumanoidJumpPressed(c.id, true, 0.5);
    SetHumanoidMoveSpeed(c.id, 3.0);
    SetHumanoidTarget(c.id, true, id);
    StartHumanoidAttack(c.id);
    StartHumanoidSecondaryAction(c.id);
    controller().stopAction(c.id, true);
    EXPECT_TRUE(PostedEvents<EvEntityMeleeAnimationEnded>(controller()).empty()) << c.what;
    EXPECT_FALSE(IsHumanoidActing(c.id)) << c.what;
    EXPECT_FALSE(IsHumanoidAttackPending(c.id)) << c.what;
    EXPECT_TRUE(log.lines().empty()) << c.what << ": the setters and these queries warn about nothing";

    // The last seven queries say why they answer false.
    EXPECT_FALSE(IsHumanoidWielding(c.id));
    EXPECT_FALSE(IsHumanoidWieldingAttachable(c.id));
    EXPECT_FALSE(IsHumanoidWieldingUsable(c.id));
    EXPECT_FALSE(IsHumanoidWieldingWeapon(c.id));
    EXPECT_FALSE(IsHumanoidHoldingBlock(c.id));
    EXPECT_FALSE(IsHumanoidHoldingWallBlock(c.id));
    EXPECT_EQ(GetHumanoidWieldedItemInfo(c.id), nullptr);
    EXPECT_EQ(log.count("No humanoid control for entity ID(" + std::to_string(c.id.value) + ")"), 7) << c.what;
    EXPECT_EQ(log.count("Info: "), 7) << c.what;
  }
  // Nothing reached the store's shared record or the humanoid being removed.
  const Humanoid& blank = entities().getComponent<Humanoid>(InvalidComponentID);
  EXPECT_FALSE(blank.leftPressed || blank.jumpPressed || blank.acting || blank.hasTarget);
  EXPECT_EQ(blank.moveSpeed, 1.0);
  const Humanoid& gone = GetEntity(leaving).get<Humanoid>();
  EXPECT_FALSE(gone.leftPressed || gone.acting);
}

}  // namespace
}  // namespace tq::test
