// The humanoid's action cycle run frame by frame: its timers, the end of a
// shield block, the pace of swings, the moment of a melee hit and what it
// posts, shots from the muzzle, the secondary action, placing and using.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "controllers/support/humanoidactions_world.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kStep = 0.01;
constexpr int kHeld = 2;

// One posted event and the action-cycle time it came at.
struct Posted {
  double time = 0.0;
  int kind = 0;
  std::vector<std::uint64_t> bytes;

  template <class Record>
  Record as() const {
    Record record;
    std::memcpy(static_cast<void*>(&record), bytes.data(), sizeof(Record));
    return record;
  }
};

class HumanoidActionCycle : public HumanoidActionsTest {
 protected:
  void SetUp() override {
    // The gun's sprite: attach point 0 at (6, 2) of frames with origin (4, 8).
    extraMaps.push_back(Map("sprite/test/gun", HumanoidPartModes()));
    HumanoidActionsTest::SetUp();
    actor = makeActor();
    sounds.clear();
  }

  Humanoid& h() { return humanoid(actor); }

  // Runs the cycle of the humanoid for the time in steps of kStep and keeps
  // what it posted.
  void run(double seconds, EntityID who = InvalidID) {
    if (who == InvalidID) who = actor;
    const int steps = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) {
      controller().updateActions(humanoid(who), kStep);
      clock += kStep;
      VisitPostedEvents(controller(), [&](int kind, int, const void* record) {
        Posted p;
        p.time = clock;
        p.kind = kind;
        p.bytes.resize((EventRecordSize(kind) + 7) / 8 + 1);
        std::memcpy(p.bytes.data(), record, EventRecordSize(kind));
        posted.push_back(p);
      });
    }
  }
  template <class Record>
  std::vector<Record> all() const {
    std::vector<Record> found;
    for (const Posted& p : posted) {
      if (p.kind == Record::kKind) found.push_back(p.as<Record>());
    }
    return found;
  }
  // The times of the events of a kind.
  std::vector<double> times(int kind) const {
    std::vector<double> found;
    for (const Posted& p : posted) {
      if (p.kind == kind) found.push_back(p.time);
    }
    return found;
  }
  // An attack under way, idle long enough for the first swing to start at once.
  void attack(EntityID who = InvalidID) {
    Humanoid& o = humanoid(who == InvalidID ? actor : who);
    o.acting = true;
    o.actionAttack = true;
    o.actionTime = 10.0;
  }
  ItemInfo& melee(const std::string& name, AttackType attack) {
    ItemInfo& info = itemType(name, ItemType::Melee);
    info.melee.attackType = attack;
    info.melee.attackSpeed = static_cast<float>(1.0 / 1.15);
    return info;
  }
  // A ranged item whose entity shows the gun sprite, drawn at the point with
  // the scale: its muzzle is a quarter across and three quarters up, scaled.
  EntityID gun(const std::string& name, ItemType type, sf::Vector2<double> drawnAt, float scale = 2.0f) {
    ItemInfo& info = itemType(name, type);
    info.ranged.secondsPerShot = 0.5;
    const EntityID item = giveItem(actor, kHeld, name);
    const SpriteMap* map = gCore->spriteLoader->findSpriteMap(GetResourceID("sprite/test/gun"));
    EXPECT_NE(map, nullptr);
    GetEntity(item).add(SpriteDriver(*map));
    GetEntity(item).add(Renderable());
    SpriteDriver& driver = GetEntity(item).get<SpriteDriver>();
    driver.initialised = true;
    driver.animation = FourCC(std::string("e___"));
    Renderable& r = GetEntity(item).get<Renderable>();
    r.renderPosition = drawnAt;
    r.renderScale = {scale, scale};
    r.renderRotation = 0.0;
    hold(actor, kHeld);
    return item;
  }
  sf::Vector2<double> bodyCentre() { return GetBodyPosition(GetEntity(actor), GetEntity(actor).get<Physics>()); }

  EntityID actor = InvalidID;
  double clock = 0.0;
  std::vector<Posted> posted;
};

TEST_F(HumanoidActionCycle, TimersRunWithTheFrame) {
  // The clocks from zero (the build's frame already ran them once).
  h().positionHistory.clear();
  h().positionSampleTime = 0.0f;
  h().actionTime = 0.0;
  h().slowTime = 0.015f;
  h().bumpCooldown = 0.015f;
  h().placeTime = 0.0;
  run(0.01);
  EXPECT_EQ(h().positionHistory.count, 0);
  EXPECT_FLOAT_EQ(h().slowTime, 0.005f);
  EXPECT_FLOAT_EQ(h().bumpCooldown, 0.005f);
  run(0.02);
  // Sampled once the sample time passed 0.02 (the third step); the slow-down
  // stops at 0.
  EXPECT_EQ(h().positionHistory.count, 1);
  EXPECT_EQ(h().positionHistory.back(), GetEntity(actor).position);
  EXPECT_EQ(h().positionSampleTime, 0.0f);
  EXPECT_EQ(h().slowTime, 0.0f);
  EXPECT_EQ(h().bumpCooldown, 0.0f);  // bumpable again
  EXPECT_NEAR(h().placeTime, 0.03, 1e-9);
  EXPECT_NEAR(h().actionTime, 0.03, 1e-9);

  // The horizontal hold time grows while a direction or a tap is held.
  EXPECT_EQ(h().horizontalHoldTime, 0.0);
  h().leftPressed = true;
  run(0.02);
  h().leftPressed = false;
  h().rightTapped = true;
  run(0.01);
  h().rightTapped = false;
  run(0.05);
  EXPECT_NEAR(h().horizontalHoldTime, 0.03, 1e-9);
}

TEST_F(HumanoidActionCycle, AShieldBlockHoldsForAFifthOfASecond) {
  Entity& shield = makeEntity("shield", {0.0, 0.0});
  shield.add(Renderable()).offset = {0.25, -0.5};
  const EntityID shieldId = shield.id;
  h().wornGroups[2].worn = true;
  h().wornGroups[2].itemId = shieldId;
  h().actionsBlocked = true;
  // 0.2 s of frames falls just short of 0.2 as a float.
  run(0.2);
  EXPECT_TRUE(h().actionsBlocked);
  EXPECT_EQ(GetEntity(shieldId).get<Renderable>().offset, sf::Vector2<double>(0.25, -0.5));
  run(0.01);
  EXPECT_FALSE(h().actionsBlocked);
  EXPECT_TRUE(h().endedWithEvent);
  EXPECT_EQ(h().shieldBumpTime, 0.0);
  EXPECT_EQ(GetEntity(shieldId).get<Renderable>().offset, sf::Vector2<double>(0.0, 0.0));
}

TEST_F(HumanoidActionCycle, AnUnarmedSwingHitsWithTheHandAndRepeats) {
  controller().refreshWieldState(h());  // empty-handed: 0.4 s swings, no pauses
  h().aimTarget = {390.0, 302.0};
  attack();
  run(0.01);
  EXPECT_TRUE(h().swinging);
  EXPECT_TRUE(h().swingPoseRequested);
  EXPECT_EQ(h().swingCount, 1u);
  EXPECT_EQ(h().swingAimOffset, sf::Vector2<double>(390.0, 302.0) - GetEntity(actor).position);
  ASSERT_EQ(sounds, std::vector<int>{SFX_SWISH_SMALL});
  // The swing runs to its end: the hit 44% in, the next swing after 0.4 s.
  run(0.42);
  const std::vector<double> begins = times(EvEntityBeginMeleeAttack::kKind);
  ASSERT_EQ(begins.size(), 2u);
  EXPECT_NEAR(begins[1] - begins[0], 0.41, 1e-9);  // the first frame past 0.4
  const auto hands = all<EvEntityUseMeleeHand>();
  ASSERT_EQ(hands.size(), 3u);
  const std::vector<double> hits = times(EvEntityUseMeleeHand::kKind);
  EXPECT_NEAR(hits[0] - begins[0], 0.18, 1e-9);  // the first frame at 0.176
  const sf::Vector2<double> feet = GetEntity(actor).position;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hands[i].entity, actor);
    EXPECT_EQ(hands[i].tick, 1u);
    EXPECT_DOUBLE_EQ(hands[i].x, feet.x + 0.75);
    EXPECT_DOUBLE_EQ(hands[i].y, feet.y + 1.625 + 0.8 * (i - 1));
    EXPECT_EQ(hands[i].angle, 0.0);
  }
  EXPECT_EQ(times(EvEntityBetweenMeleeAttack::kKind), std::vector<double>{hits[0]});
  EXPECT_TRUE(all<EvEntityEndMeleeAttack>().empty());
  EXPECT_EQ(h().swingCount, 2u);
}

TEST_F(HumanoidActionCycle, ReleasingBeforeTheHitStillHitsThenEnds) {
  controller().refreshWieldState(h());
  h().facingRight = 0;
  attack();
  run(0.05);
  h().acting = false;  // the attack button was let go
  run(0.5);
  const auto hands = all<EvEntityUseMeleeHand>();
  ASSERT_EQ(hands.size(), 3u);
  EXPECT_DOUBLE_EQ(hands[0].x, GetEntity(actor).position.x - 0.75);
  EXPECT_EQ(all<EvEntityEndMeleeAttack>().size(), 1u);
  EXPECT_TRUE(all<EvEntityBetweenMeleeAttack>().empty());
  EXPECT_FALSE(h().actionAttack);
  EXPECT_EQ(all<EvEntityBeginMeleeAttack>().size(), 1u) << "no swing without acting";
}

TEST_F(HumanoidActionCycle, AChangedItemDropsOneSwingsHit) {
  controller().refreshWieldState(h());
  attack();
  run(0.05);
  h().actionCancelled = true;
  run(0.6);
  // The first swing hits nothing but still ends its phase; the second hits.
  EXPECT_EQ(all<EvEntityUseMeleeHand>().size(), 3u);
  EXPECT_EQ(times(EvEntityUseMeleeHand::kKind)[0], times(EvEntityBetweenMeleeAttack::kKind)[1]);
  EXPECT_FALSE(h().actionCancelled);
}

TEST_F(HumanoidActionCycle, TheHitComesAfterTheWindUpAndBeforeTheRecovery) {
  controller().refreshWieldState(h());
  attack();
  run(0.01);
  h().windUpTime = 0.2f;
  h().recoveryTime = 0.3f;
  h().swingTime[1] = 1.0f;
  run(0.5);
  const std::vector<double> hits = times(EvEntityUseMeleeHand::kKind);
  ASSERT_EQ(hits.size(), 3u);
  // 0.2 + (1.0 - 0.2 - 0.3) x 0.44 = 0.42 after the swing began: the
  // first frame from then on.
  EXPECT_GT(hits[0] - 0.01, 0.415);
  EXPECT_LT(hits[0] - 0.01, 0.435);
}

TEST_F(HumanoidActionCycle, SlashesSweepArcsThePlayerOneMore) {
  melee("item/test_sword", AttackType::Slash);
  melee("item/test_greatsword", AttackType::SlashLong);
  // The player's build frame runs the humanoid's own step too: aimed ahead,
  // it keeps facing right.
  h().aimTarget = {390.0, 302.0};
  const EntityID player = makeActor({400.5, 300.0}, true);
  ASSERT_EQ(h().facingRight, 1u);
  for (const EntityID who : {actor, player}) {
    giveItem(who, kHeld, "item/test_sword");
    hold(who, kHeld);
    humanoid(who).heldItemAngle = 0.5;
    attack(who);
    run(0.3, who);
  }
  ASSERT_EQ(sounds, (std::vector<int>{SFX_SWISH_MED_SLASH, SFX_SWISH_MED_SLASH}));
  const auto swipes = all<EvEntitySwipeMeleeWeapon>();
  ASSERT_EQ(swipes.size(), 5u);
  // The humanoid's two lower arcs.
  const sf::Vector2<double> feet = GetEntity(actor).position;
  const EvEntitySwipeMeleeWeapon& middle = swipes[0];
  EXPECT_EQ(middle.entity, actor);
  EXPECT_EQ(middle.itemIndex, kHeld);
  EXPECT_EQ(middle.itemId, h().wieldedItem);
  EXPECT_EQ(middle.tick, 1u);
  EXPECT_EQ(middle.numSamples, 3);
  EXPECT_DOUBLE_EQ(middle.p1.x, feet.x + 0.5);
  EXPECT_DOUBLE_EQ(middle.p1.y, feet.y + 2.25);
  EXPECT_DOUBLE_EQ(middle.p2.x, feet.x + 1.0);
  EXPECT_DOUBLE_EQ(middle.p2.y, feet.y + 1.75);
  EXPECT_DOUBLE_EQ(middle.a1, kPi / 4);
  EXPECT_DOUBLE_EQ(middle.a2, 0.0);
  const double c = (kPi / 8 - 75.06) / (-45.0 - 75.06);
  EXPECT_FLOAT_EQ(middle.lengthScale, static_cast<float>(1.0 + 0.66 * std::sin(kPi * c)));
  EXPECT_DOUBLE_EQ(swipes[1].p2.y, feet.y + 7.0 / 8.0);
  EXPECT_DOUBLE_EQ(swipes[1].a2, -kPi / 4);
  // The player's three, the first from over the head.
  EXPECT_EQ(swipes[2].entity, player);
  EXPECT_DOUBLE_EQ(swipes[2].p1.y, GetEntity(player).position.y + 26.0 / 8.0);
  EXPECT_DOUBLE_EQ(swipes[2].a1, 3 * kPi / 4);

  // Facing left mirrors the arcs; a long slash sounds larger.
  posted.clear();
  sounds.clear();
  giveItem(actor, kHeld, "item/test_greatsword");
  hold(actor, kHeld);
  h().facingRight = 0;
  attack();
  run(0.3);
  ASSERT_EQ(sounds, std::vector<int>{SFX_SWISH_LARGE_SLASH});
  const auto left = all<EvEntitySwipeMeleeWeapon>();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_DOUBLE_EQ(left[0].p1.x, feet.x - 0.5);
  EXPECT_DOUBLE_EQ(left[0].a1, kPi - kPi / 4);
  EXPECT_DOUBLE_EQ(left[0].a2, kPi);
}

TEST_F(HumanoidActionCycle, AThrustStrikesThreeTimesAlongTheWeapon) {
  melee("item/test_spear", AttackType::Jab);
  giveItem(actor, kHeld, "item/test_spear");
  hold(actor, kHeld);
  h().heldItemAngle = -0.25;
  attack();
  run(0.3);
  const auto thrusts = all<EvEntityUseMeleeWeapon>();
  ASSERT_EQ(thrusts.size(), 3u);
  const sf::Vector2<double> feet = GetEntity(actor).position;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(thrusts[i].itemIndex, kHeld);
    EXPECT_EQ(thrusts[i].itemId, h().wieldedItem);
    EXPECT_EQ(thrusts[i].tick, 1u);
    EXPECT_DOUBLE_EQ(thrusts[i].x, feet.x + 0.75);
    EXPECT_DOUBLE_EQ(thrusts[i].y, feet.y + 1.625 + 0.8 * (i - 1));
    EXPECT_EQ(thrusts[i].angle, -0.25);
  }
  EXPECT_TRUE(all<EvEntitySwipeMeleeWeapon>().empty());
  EXPECT_EQ(sounds, std::vector<int>{SFX_SWISH_SMALL});
}

TEST_F(HumanoidActionCycle, EachSwingHitsTheAimedOrTheLatchedBlockOnce) {
  setCell(385, 301, ore);
  setCell(383, 300, ore);
  controller().refreshWieldState(h());
  h().aimTarget = {385.5, 301.5};
  attack();
  run(0.5);  // a swing's hit, and the next swing's
  auto hits = all<EvHitBlock>();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].x, 385u);
  EXPECT_EQ(hits[0].y, 301u);

  posted.clear();
  h().blockTarget.active = true;
  h().blockTarget.x = 383;
  h().blockTarget.y = 300;
  run(0.4);
  hits = all<EvHitBlock>();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].x, 383u);

  // An aim point beyond the world's first cells hits nothing.
  posted.clear();
  h().blockTarget = HumanoidTarget();
  h().aimTarget = {-0.5, 301.5};
  run(0.4);
  EXPECT_TRUE(all<EvHitBlock>().empty());
  EXPECT_EQ(all<EvEntityUseMeleeHand>().size(), 3u);
}

TEST_F(HumanoidActionCycle, AGunFiresFromItsMuzzleAnEighthIntoTheShot) {
  // Drawn at (385, 301) at scale 2: the muzzle is 0.5 across, 1.5 up.
  gun("item/test_gun", ItemType::Ranged, {385.0, 301.0});
  h().aimTarget = {395.0, 302.0};
  attack();
  run(0.01);
  EXPECT_TRUE(h().swinging);
  EXPECT_TRUE(all<EvEntityBeginMeleeAttack>().empty());
  EXPECT_TRUE(sounds.empty());
  run(0.1);
  const auto shots = all<EvEntityUseRangedItem>();
  ASSERT_EQ(shots.size(), 1u);
  // The first frame past 0.5 / 8 after the swing began.
  EXPECT_NEAR(times(EvEntityUseRangedItem::kKind)[0], 0.08, 1e-9);
  EXPECT_EQ(shots[0].entity, actor);
  EXPECT_EQ(shots[0].itemIndex, kHeld);
  EXPECT_TRUE(shots[0].facingRight);
  EXPECT_DOUBLE_EQ(shots[0].x, 385.5);
  EXPECT_DOUBLE_EQ(shots[0].y, 302.5);
  EXPECT_DOUBLE_EQ(shots[0].tx, 395.0);
  EXPECT_DOUBLE_EQ(shots[0].ty, 302.0);
  // The recoil kick.
  const Tween& recoil = h().tweens[6];
  EXPECT_TRUE(recoil.active);
  EXPECT_TRUE(recoil.pingPong);
  EXPECT_EQ(recoil.to.position.x, -0.125);
  EXPECT_EQ(recoil.to.scale, sf::Vector2f(0.9f, 0.9f));
  EXPECT_FLOAT_EQ(recoil.duration, 0.12f);
  EXPECT_EQ(recoil.from.scale, sf::Vector2f(1.0f, 1.0f));
  // The next shot after the shot interval.
  run(0.5);
  EXPECT_EQ(all<EvEntityUseRangedItem>().size(), 2u);
}

TEST_F(HumanoidActionCycle, AShotBehindTheBowGoesStraightAhead) {
  gun("item/test_bow", ItemType::Ranged, {385.0, 301.0});
  h().aimTarget = {380.0, 301.0};
  attack();
  run(0.1);
  const auto shots = all<EvEntityUseRangedItem>();
  ASSERT_EQ(shots.size(), 1u);
  // Two muzzle offsets out from the muzzle.
  EXPECT_DOUBLE_EQ(shots[0].tx, 385.5 + 2 * 0.5);
  EXPECT_DOUBLE_EQ(shots[0].ty, 302.5 + 2 * 1.5);

  // A staff shoots where it is aimed, and kicks nothing.
  posted.clear();
  gun("item/test_staff", ItemType::Staff, {385.0, 301.0});
  h().tweens[6] = Tween();
  attack();
  run(0.1);
  const auto staffShots = all<EvEntityUseRangedItem>();
  ASSERT_EQ(staffShots.size(), 1u);
  EXPECT_DOUBLE_EQ(staffShots[0].tx, 380.0);
  EXPECT_FALSE(h().tweens[6].active);
}

TEST_F(HumanoidActionCycle, AMuzzleInAWallFiresFromNearerTheBody) {
  for (int y = 300; y < 304; ++y) {
    changeCell(386, y, stone);
    changeCell(387, y, stone);
  }
  // The muzzle at (387.1, 302.5) lies inside the stone, and so does the
  // point a third of the way back to the body's centre.
  gun("item/test_gun", ItemType::Ranged, {386.6, 301.0});
  attack();
  run(0.1);
  const auto shots = all<EvEntityUseRangedItem>();
  ASSERT_EQ(shots.size(), 1u);
  const sf::Vector2<double> muzzle(387.1, 302.5);
  const sf::Vector2<double> launch = muzzle + (bodyCentre() - muzzle) * (2.0 / 3.0);
  EXPECT_NEAR(shots[0].x, launch.x, 1e-9);
  EXPECT_NEAR(shots[0].y, launch.y, 1e-9);
}

TEST_F(HumanoidActionCycle, NoShotWhenEveryLaunchPointIsWalledOff) {
  for (int y = 300; y < 306; ++y) changeCell(386, y, stone);
  gun("item/test_gun", ItemType::Ranged, {384.5, 301.0}, 1.0f);
  // Rays start at the entity's position: put it beyond the wall from the
  // body and its muzzle.
  GetEntity(actor).position = {388.5, 300.0};
  attack();
  run(0.2);
  EXPECT_TRUE(all<EvEntityUseRangedItem>().empty());
  EXPECT_FALSE(h().swinging);
}

TEST_F(HumanoidActionCycle, TheSecondaryActionOpensAnInteractiveTarget) {
  controller().refreshWieldState(h());
  Entity& door = makeEntity("door", {386.5, 300.0});
  door.add(Interactive());
  const EntityID doorId = door.id;
  const EntityID plain = makeEntity("thing", {386.5, 300.0}).id;
  h().aimTarget = {386.5, 301.0};
  h().acting = true;
  h().actionSecondary = true;
  h().actionTime = 0.0;
  // A target that cannot be opened: nothing happens, and no swing starts.
  h().target = plain;
  run(0.5);
  EXPECT_TRUE(h().acting);
  EXPECT_TRUE(posted.empty());
  // The secondary target comes first; a quarter of the swing must pass.
  h().actionTime = 0.0;
  h().secondaryTarget = doorId;
  run(0.1);
  EXPECT_TRUE(h().acting);
  run(0.01);
  EXPECT_FALSE(h().acting);
  EXPECT_EQ(h().actionTime, 0.0);
  EXPECT_TRUE(h().activatedObject);
  const auto opened = all<EvActivateWorldObject>();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].what, doorId);
}

TEST_F(HumanoidActionCycle, PlacingRepeatsEverySwing) {
  giveBlock(actor, kHeld, stone, false);
  hold(actor, kHeld);
  h().acting = h().actionPlace = true;
  h().actionTime = 10.0;
  h().placeTime = 10.0;
  h().aimTarget = {386.25, 301.75};
  run(0.85);
  const auto places = all<EvTryPlaceBlock>();
  ASSERT_EQ(places.size(), 3u);  // at once, and after each 0.4 s swing
  EXPECT_EQ(places[0].x, 386u);
  EXPECT_EQ(places[0].y, 301u);
  EXPECT_TRUE(h().placeSwing);
  EXPECT_TRUE(h().swingPoseRequested);
  EXPECT_TRUE(all<EvEntityBeginMeleeAttack>().empty());
}

TEST_F(HumanoidActionCycle, AttachablesRepeatAndUsablesAreUsedOnce) {
  ItemInfo& torch = itemType("item/test_torch", ItemType::Attachable);
  torch.attachPoints.south = true;
  itemType("item/test_potion", ItemType::Usable);
  giveItem(actor, kHeld, "item/test_torch");
  hold(actor, kHeld);
  h().acting = h().actionUse = true;
  h().actionTime = 10.0;
  h().aimTarget = {385.5, 300.5};
  run(0.45);
  EXPECT_EQ(all<EvTryAttachItem>().size(), 2u);
  EXPECT_TRUE(h().attachSwing);

  posted.clear();
  giveItem(actor, kHeld, "item/test_potion");
  hold(actor, kHeld);
  h().actionTime = 10.0;
  run(1.0);
  const auto uses = all<EvTryUseItem>();
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0].x, 385u);
  EXPECT_TRUE(h().usingUsable);
  EXPECT_FALSE(h().swingPoseRequested);
}

}  // namespace
}  // namespace tq::test
