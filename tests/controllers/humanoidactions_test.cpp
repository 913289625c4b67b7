// The humanoid's held-item state, its mining of blocks (aim-point and
// latched-target hits, tool wear, fire), the place, use and activate
// requests, the right hand's visibility and the reach tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/support/humanoidactions_world.h"
#include "support/capture_logger.h"
#include "tq/common/gameerror.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputmanager.h"

namespace tq::test {
namespace {

constexpr int kHeldSlot = 3;  // the slot the tests hold items in

class HumanoidActions : public HumanoidActionsTest {
 protected:
  void SetUp() override {
    HumanoidActionsTest::SetUp();
    actor = makeActor();
  }

  Humanoid& h() { return humanoid(actor); }
  // The cell at the feet of the actor, which stands in cell (384, 300).
  static constexpr std::uint32_t kX = 384;
  static constexpr std::uint32_t kY = 300;

  // A melee tool that mines nothing at a level (it hits for 1.0).
  ItemInfo& stick(const std::string& name = "item/test_stick") {
    ItemInfo& info = itemType(name, ItemType::Melee);
    info.melee.attackType = AttackType::Slash;
    info.melee.attackSpeed = 1.0f;
    return info;
  }
  void holdNew(const std::string& name, const std::vector<ItemAspect>& aspects = {}) {
    giveItem(actor, kHeldSlot, name, aspects);
    hold(actor, kHeldSlot);
  }

  EntityID actor = InvalidID;
};

// ---- held-item state ----

TEST_F(HumanoidActions, TheHeldItemSetsTheSwing) {
  using A = ItemAspect;
  struct Case {
    const char* name;
    ItemType type;
    AttackType attack;
    float attackSpeed;  // the item's
    std::vector<ItemAspect> aspects;
    float baseWindUp, baseRecovery;
    int style;
    float factor, windUp, recovery, reach;
    bool heavy;
  };
  // With attack speed x 1.15 = 1 the item itself changes nothing.
  const float one = static_cast<float>(1.0 / 1.15);
  // Building the body left its transform neutral: a tween that widens the
  // body mirrored lengthens the reach by the width's magnitude.
  GetEntity(actor).get<Renderable>().scale = {-1.5f, 1.0f};
  const std::vector<Case> cases = {
      {"plain slash", ItemType::Melee, AttackType::Slash, one, {}, 0.3f, 0.4f, 1, 1.0f, 0.3f, 0.4f, 1.75f, false},
      {"long slash", ItemType::Melee, AttackType::SlashLong, one, {}, 0, 0, 2, 1.0f, 0, 0, 2.625f, true},
      {"jab", ItemType::Melee, AttackType::Jab, one, {}, 0, 0, 3, 1.0f, 0, 0, 2.625f, false},
      {"hand style", ItemType::Melee, AttackType::Hand, one, {}, 0, 0, 0, 1.0f, 0, 0, 1.5f, false},
      // Giant: 0.66, then d = 0.34 lengthens the pauses and shortens the loss.
      {"giant", ItemType::Melee, AttackType::Slash, one, {A::Giant}, 0, 0, 1, 0.9575f, 0.27f, 0.302f, 1.75f, true},
      {"fast", ItemType::Melee, AttackType::Slash, one, {A::Fast}, 0.5f, 0.6f, 1, 1.3f, 0.4f, 0.4f, 1.75f, false},
      {"slow", ItemType::Melee, AttackType::Slash, one, {A::Slow}, 0, 0, 1, 0.9575f, 0.27f, 0.202f, 1.75f, false},
      // Pauses below 0.15 are dropped, negative ones too.
      {"short pause", ItemType::Melee, AttackType::Slash, one, {}, 0.12f, 0.2f, 1, 1.0f, 0.0f, 0.2f, 1.75f, false},
      {"negative pause", ItemType::Melee, AttackType::Slash, one, {A::Fast}, 0.05f, 0.3f, 1, 1.3f, 0, 0, 1.75f, false},
      // Attack speed 2.3 / 1.15 = 2 halves the pauses.
      {"quick weapon", ItemType::Melee, AttackType::Slash, 2.0f / 1.15f, {}, 0.6f, 0.8f, 1, 2.0f, 0.3f, 0.4f, 1.75f,
       false},
      // Items that are not weapons swing with a quarter of the pauses.
      {"attachable", ItemType::Attachable, AttackType::Slash, one, {}, 0.8f, 1.2f, 0, 1.0f, 0.2f, 0.3f, 1.5f, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "item/test_wield_" + std::to_string(n++);
    ItemInfo& info = itemType(name, c.type);
    info.melee.attackType = c.attack;
    info.melee.attackSpeed = c.attackSpeed;
    h().baseWindUp = c.baseWindUp;
    h().baseRecovery = c.baseRecovery;
    h().attackSpeed = 1.0f;
    giveItem(actor, kHeldSlot, name, c.aspects);
    hold(actor, kHeldSlot);
    const Humanoid& o = h();
    EXPECT_TRUE(o.wielding);
    EXPECT_EQ(o.itemInfo, &items[GetResourceID(name)]);
    EXPECT_EQ(o.swingStyle, c.style);
    EXPECT_EQ(o.heavySwing, c.heavy);
    EXPECT_FLOAT_EQ(o.swingDurationFactor, c.factor);
    EXPECT_NEAR(o.windUpTime, c.windUp, 1e-6);
    EXPECT_NEAR(o.recoveryTime, c.recovery, 1e-6);
    EXPECT_FLOAT_EQ(o.swingTime[0], 0.4f / c.factor);
    EXPECT_FLOAT_EQ(o.swingTime[1], 0.4f / c.factor);
    EXPECT_FLOAT_EQ(o.swingReach, c.reach * 1.5f);
    EXPECT_EQ(o.heldItemBaseAngle, -30);
    EXPECT_EQ(o.wieldedAspects.size(), c.aspects.size());
  }
}

TEST_F(HumanoidActions, RangedItemsTakeTheirShotPeriod) {
  using A = ItemAspect;
  struct Case {
    const char* name;
    ItemType type;
    std::vector<ItemAspect> aspects;
    float interval;
    bool staff, wand;
  };
  const std::vector<Case> cases = {
      {"bow", ItemType::Ranged, {}, 0.5f, false, false},
      {"giant slow bow", ItemType::Ranged, {A::Giant, A::Slow}, 1.25f, false, false},
      {"fast staff", ItemType::Staff, {A::Fast}, 0.25f, true, false},
      {"wand", ItemType::Wand, {}, 0.5f, false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "item/test_ranged_" + std::to_string(n++);
    ItemInfo& info = itemType(name, c.type);
    info.ranged.secondsPerShot = 0.5;
    info.ranged.accuracy = 0.75;
    giveItem(actor, kHeldSlot, name, c.aspects);
    hold(actor, kHeldSlot);
    EXPECT_FLOAT_EQ(h().shotInterval, c.interval);
    EXPECT_EQ(h().accuracy, 0.75);
    EXPECT_EQ(h().wieldingStaff, c.staff);
    EXPECT_EQ(h().wieldingWand, c.wand);
    EXPECT_TRUE(h().wieldsRanged());
    EXPECT_FALSE(h().wieldsAttachable());
  }
}

TEST_F(HumanoidActions, BlocksAndEmptyHandsSwingWithoutPauses) {
  h().baseWindUp = 0.5f;
  h().baseRecovery = 0.5f;
  h().attackSpeed = 2.0f;
  giveBlock(actor, kHeldSlot, stone, false);
  hold(actor, kHeldSlot);
  EXPECT_TRUE(h().holdingBlock);
  EXPECT_FALSE(h().holdingWallBlock);
  EXPECT_FALSE(h().wielding);
  EXPECT_EQ(h().heldBlockType, stone);
  EXPECT_EQ(h().swingStyle, 0);
  EXPECT_EQ(h().windUpTime, 0.0f);
  EXPECT_EQ(h().recoveryTime, 0.0f);
  EXPECT_FLOAT_EQ(h().swingTime[1], 0.2f);
  EXPECT_EQ(h().itemInfo, nullptr);

  giveBlock(actor, kHeldSlot, brick, true);
  hold(actor, kHeldSlot);
  EXPECT_FALSE(h().holdingBlock);
  EXPECT_TRUE(h().holdingWallBlock);

  GetEntity(actor).get<Inventory>().slots[kHeldSlot].item = InvalidID;
  hold(actor, kHeldSlot);
  EXPECT_FALSE(h().holdingWallBlock);
  EXPECT_EQ(h().heldBlockType, 0);
  EXPECT_EQ(h().swingStyle, 0);
}

TEST_F(HumanoidActions, AFrenzyHalvesPausesAndTheRunningSwing) {
  stick();
  h().baseWindUp = 0.4f;
  GetEntity(actor).get<Effectable>().frenzied = true;
  holdNew("item/test_stick");
  // 0.4 / 1.15, halved; the held item's own swing time stays.
  EXPECT_NEAR(h().windUpTime, 0.4f / 1.15f / 2.0f, 1e-6);
  EXPECT_EQ(h().recoveryTime, 0.0f);
  EXPECT_FLOAT_EQ(h().swingTime[0], 0.4f / 1.15f);
  EXPECT_FLOAT_EQ(h().swingTime[1], 0.2f / 1.15f);
}

TEST_F(HumanoidActions, ChangingTheHeldItemCancelsAnAttackAndEndsAPlace) {
  stick();
  h().swingPoseActive = true;
  SetCompositePartAnimation(actor, h().parts.rarm, FourCC(std::string("jump")));
  holdNew("item/test_stick");
  EXPECT_TRUE(h().actionCancelled);
  // The arm takes the held item's pose (standing still: "side").
  EXPECT_EQ(GetCompositePartAnimation(actor, h().parts.rarm), FourCC(std::string("side")));

  // An empty hand ends the action, unless a place came with an attack.
  struct Case {
    bool place, attack;
    bool acting;
  };
  for (const Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, true, false}}) {
    GetEntity(actor).get<Inventory>().slots[kHeldSlot].item = InvalidID;
    h().acting = true;
    h().actionPlace = c.place;
    h().actionAttack = c.attack;
    controller().refreshWieldState(h());
    EXPECT_FALSE(h().actionPlace);
    EXPECT_EQ(h().acting, c.acting) << c.place << c.attack;
  }
}

TEST_F(HumanoidActions, AWieldedItemWithoutItemInfoIsAGameError) {
  giveItem(actor, kHeldSlot, "item/test_unknown");
  h().heldSlot = kHeldSlot;
  LogCapture log;
  EXPECT_THROW(controller().refreshWieldState(h()), GameError);
  EXPECT_TRUE(log.contains("Check failed: (o.itemInfo != nullptr): "));
}

// ---- mining ----

TEST_F(HumanoidActions, HitsWearABlockDownUntilItIsMined) {
  stick().sfxMaterial = WeaponSoundMaterial::Metal;
  items[GetResourceID("item/test_stick")].tags.push_back(ItemTag::Crumble);
  holdNew("item/test_stick");
  setCell(kX + 1, kY, ore);
  for (int i = 0; i < 3; ++i) controller().hitBlock(h(), kX + 1, kY);
  std::vector<EvMineBlock> mined;
  std::vector<EvHitBlock> hits;
  VisitPostedEvents(controller(), [&](int kind, int, const void* record) {
    if (kind == EvHitBlock::kKind) hits.push_back(*static_cast<const EvHitBlock*>(record));
    if (kind == EvMineBlock::kKind) mined.push_back(*static_cast<const EvMineBlock*>(record));
  });
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].health, 1.5);
  EXPECT_EQ(hits[1].health, 0.5);
  EXPECT_TRUE(hits[0].damaged);
  EXPECT_EQ(hits[0].damage, 1.0);
  EXPECT_EQ(hits[0].itemIndex, kHeldSlot);
  EXPECT_EQ(hits[0].x, kX + 1);
  EXPECT_FALSE(hits[0].wall);
  ASSERT_EQ(mined.size(), 1u);
  EXPECT_EQ(mined[0].entity, actor);
  EXPECT_EQ(mined[0].x, kX + 1);
  EXPECT_EQ(mined[0].y, kY);
  EXPECT_TRUE(mined[0].crumble);
  EXPECT_EQ(mined[0].miningLevel, 0);
  EXPECT_EQ(mined[0].damage, 1.0);
  EXPECT_FALSE(h().cmb.active);
  ASSERT_EQ(miningSounds.size(), 1u);
  EXPECT_EQ(miningSounds[0].material, WeaponSoundMaterial::Metal);
  EXPECT_EQ(miningSounds[0].target, TargetSoundMaterial::Ore);
  EXPECT_EQ(miningSounds[0].x, kX + 1.0);
  EXPECT_EQ(miningSounds[0].volume, 0.5f);
}

TEST_F(HumanoidActions, AnotherCellStartsAfreshAndTheFirstComesBackWhole) {
  stick();
  holdNew("item/test_stick");
  setCell(kX + 1, kY, ore);
  setCell(kX - 1, kY, ore);
  controller().hitBlock(h(), kX + 1, kY);
  controller().hitBlock(h(), kX - 1, kY);
  controller().hitBlock(h(), kX + 1, kY);
  const auto hits = PostedEvents<EvHitBlock>(controller());
  ASSERT_EQ(hits.size(), 3u);
  for (const EvHitBlock& hit : hits) EXPECT_EQ(hit.health, 1.5);
}

TEST_F(HumanoidActions, NothingIsMinedOutOfReachBehindWallsOrWhileAttacking) {
  stick();
  holdNew("item/test_stick");
  // Out of reach: five columns, four rows below, seven above.
  for (const auto& [x, y] : {std::pair{kX + 5, kY}, std::pair{kX, kY - 4}, std::pair{kX, kY + 7}}) {
    setCell(static_cast<int>(x), static_cast<int>(y), ore);
    controller().hitBlock(h(), x, y);
  }
  // Boxed in by stone.
  for (int dx = 2; dx <= 4; ++dx) {
    for (int dy = -1; dy <= 5; ++dy) setCell(static_cast<int>(kX) - dx, static_cast<int>(kY) + dy, stone);
  }
  setCell(kX - 3, kY + 1, ore);
  controller().hitBlock(h(), kX - 3, kY + 1);
  // An empty cell.
  controller().hitBlock(h(), kX + 1, kY + 1);
  // A humanoid that attacks an entity hits no block.
  setCell(kX + 1, kY, ore);
  h().hasTarget = true;
  controller().hitBlock(h(), kX + 1, kY);
  controller().hitTargetBlock(h(), kX + 1, kY);
  EXPECT_TRUE(PostedEvents<EvHitBlock>(controller()).empty());
  EXPECT_FALSE(h().cmb.active);
}

TEST_F(HumanoidActions, WallsNeedAWallMiningToolAndAnOpenSide) {
  stick("item/test_wall_tool").wallMining = 1;
  stick();
  setCell(kX + 1, kY + 1, 0, brick);  // open: its neighbours have no wall
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) setCell(kX - 2 + dx, kY + 3 + dy, 0, brick);
  }
  const std::uint32_t shutX = kX - 2, shutY = kY + 3;  // walled in on all sides

  holdNew("item/test_stick");
  controller().hitBlock(h(), kX + 1, kY + 1);
  EXPECT_TRUE(PostedEvents<EvHitBlock>(controller()).empty()) << "a tool without wall mining";

  holdNew("item/test_wall_tool");
  controller().hitBlock(h(), kX + 1, kY + 1);
  controller().hitBlock(h(), shutX, shutY);
  auto hits = PostedEvents<EvHitBlock>(controller());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_TRUE(hits[0].wall);
  EXPECT_EQ(hits[0].y, kY + 1);

  // The latched target reaches any open wall, with any tool.
  holdNew("item/test_stick");
  controller().hitTargetBlock(h(), kX + 1, kY + 1);
  controller().hitTargetBlock(h(), shutX, shutY);
  hits = PostedEvents<EvHitBlock>(controller());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_TRUE(hits[0].wall);
}

TEST_F(HumanoidActions, ATargetHitWearsTheToolByItsTier) {
  // Ore is mined as ore (class 6); the stick does mine it.
  struct Case {
    int tier;
    bool wears;
    double amount;
  };
  const std::vector<Case> cases = {
      {8, false, 0.0},              // never wears
      {0, true, 1.0 * 0.5 / 12.0},  // class 6 of tier 0: 1
      {1, true, 2.0 * 0.5 / 12.0},  // 3, limited to 2
      {7, true, 1.5 * 0.5 / 12.0},
      {9, true, 1.0 * 0.5 / 12.0},  // no such tier: the plain wear
      {-1, true, 1.0 * 0.5 / 12.0},
  };
  setCell(kX + 1, kY, ore);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tier);
    stick().toolTier = c.tier;
    const EntityID tool = giveItem(actor, kHeldSlot, "item/test_stick");
    hold(actor, kHeldSlot);
    controller().hitTargetBlock(h(), kX + 1, kY);
    const auto wear = PostedEvents<EvDamageEntity>(controller());
    ASSERT_EQ(wear.size(), c.wears ? 1u : 0u);
    if (!c.wears) continue;
    EXPECT_EQ(wear[0].entity, tool);
    EXPECT_FLOAT_EQ(wear[0].amount, static_cast<float>(c.amount));
    EXPECT_EQ(static_cast<int>(wear[0].damageCause), 13);
    EXPECT_EQ(wear[0].type, DamageType::Normal);
    EXPECT_TRUE(wear[0].lethal);
  }
  // A block the tool cannot mine wears it faster; the mined block passes
  // on the tool's mining level.
  blocks.manager.blocks().at(ore)->miningLevel = 2;
  stick().toolTier = 9;
  holdNew("item/test_stick");
  controller().hitTargetBlock(h(), kX + 1, kY);
  auto wear = PostedEvents<EvDamageEntity>(controller());
  ASSERT_EQ(wear.size(), 1u);
  EXPECT_FLOAT_EQ(wear[0].amount, static_cast<float>(1.3 / 12.0));

  blocks.manager.blocks().at(ore)->miningLevel = 0;
  items[GetResourceID("item/test_stick")].melee.miningLevel[static_cast<int>(MiningType::Ore)] = 1;
  h().cmb = HumanoidMiningBlock();
  controller().hitTargetBlock(h(), kX + 1, kY);  // 2.08 a hit: the second mines it
  controller().hitTargetBlock(h(), kX + 1, kY);
  const auto mined = PostedEvents<EvMineBlock>(controller());
  ASSERT_EQ(mined.size(), 1u);
  EXPECT_EQ(mined[0].miningLevel, 1);
  EXPECT_EQ(mined[0].miningType, MiningType::Ore);
}

TEST_F(HumanoidActions, AFieryToolSetsTheHitCellAndTheEmptyOneAboveAlight) {
  StatusEffect ignite;
  ignite.type = StatusEffectType::Ignite;
  ignite.percentage = 2.0;  // always takes
  stick().onHitSuccess.push_back(ignite);
  holdNew("item/test_stick");
  setCell(kX + 1, kY, ore);
  setCell(kX - 1, kY, ore);
  setCell(kX - 1, kY + 1, ore);
  controller().hitTargetBlock(h(), kX + 1, kY);
  controller().hitTargetBlock(h(), kX - 1, kY);
  const auto fires = PostedEvents<EvSetFire>(controller());
  ASSERT_EQ(fires.size(), 3u);
  EXPECT_EQ(fires[0].what, actor);
  EXPECT_EQ(fires[0].x, kX + 1);
  EXPECT_EQ(fires[0].y, kY);
  EXPECT_TRUE(fires[0].fire);
  EXPECT_EQ(fires[1].y, kY + 1);
  EXPECT_EQ(fires[2].x, kX - 1);  // its upper neighbour is ore

  // No chance, no fire; a mined block burns nothing either.
  items[GetResourceID("item/test_stick")].onHitSuccess[0].percentage = -1.0;
  controller().hitTargetBlock(h(), kX + 1, kY);
  EXPECT_TRUE(PostedEvents<EvSetFire>(controller()).empty());
}

TEST_F(HumanoidActions, ToolWearTable) {
  EXPECT_EQ(ToolWearFactor(3, 0), 0.25);
  EXPECT_EQ(ToolWearFactor(0, 1), 3.0);
  EXPECT_EQ(ToolWearFactor(1, 2), 0.5);
  EXPECT_EQ(ToolWearFactor(7, 5), 3.0);
  EXPECT_EQ(ToolWearFactor(6, 7), 1.5);
  EXPECT_EQ(ToolWearFactor(4, 8), 0.0);
  // Other classes wear only the two brittle tiers.
  for (int tier = 0; tier <= 8; ++tier) {
    EXPECT_EQ(ToolWearFactor(8, tier), tier == 1 || tier == 2 ? 3.0 : 0.0) << tier;
    EXPECT_EQ(ToolWearFactor(-1, tier), tier == 1 || tier == 2 ? 3.0 : 0.0) << tier;
  }
}

// ---- requests ----

TEST_F(HumanoidActions, PlaceRequestsAreSpacedOut) {
  giveBlock(actor, kHeldSlot, stone, false);
  hold(actor, kHeldSlot);
  h().placeTime = 0.1;
  controller().postTryPlaceBlock(h(), kX + 1, kY);
  h().placeTime = 0.2;
  controller().postTryPlaceBlock(h(), kX + 1, kY);
  controller().postTryPlaceBlock(h(), kX + 1, kY);
  const auto places = PostedEvents<EvTryPlaceBlock>(controller());
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0].entity, actor);
  EXPECT_EQ(places[0].index, kHeldSlot);
  EXPECT_EQ(places[0].x, kX + 1);
  EXPECT_EQ(places[0].y, kY);
  EXPECT_FALSE(places[0].wall);
  EXPECT_EQ(h().placeTime, 0.0);

  giveBlock(actor, kHeldSlot, brick, true);
  h().placeTime = 1.0;
  controller().postTryPlaceBlock(h(), kX + 1, kY);
  const auto walls = PostedEvents<EvTryPlaceBlock>(controller());
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_TRUE(walls[0].wall);
}

TEST_F(HumanoidActions, PlacingWithoutABlockEndsThePlace) {
  stick();
  holdNew("item/test_stick");
  h().placeTime = 1.0;
  h().acting = h().actionPlace = true;
  controller().postTryPlaceBlock(h(), kX + 1, kY);
  EXPECT_FALSE(h().actionPlace);
  EXPECT_FALSE(h().acting);
  EXPECT_EQ(h().placeTime, 1.0);

  // A block type the table does not hold.
  giveBlock(actor, kHeldSlot, 999, false);
  LogCapture log;
  controller().postTryPlaceBlock(h(), kX + 1, kY);
  EXPECT_TRUE(log.contains("blockInfo==nullptr"));
  EXPECT_TRUE(PostedEvents<EvTryPlaceBlock>(controller()).empty());
  EXPECT_EQ(h().placeTime, 0.0);
}

TEST_F(HumanoidActions, UseRequestsNameTheAimedCell) {
  h().heldSlot = kHeldSlot;
  h().aimTarget = {390.75, 301.25};
  controller().postTryUseItem(h());
  // A point beyond the world's first cells names none: nothing is used.
  h().aimTarget = {-0.5, 301.25};
  controller().postTryUseItem(h());
  h().aimTarget = {390.75, -3.0};
  controller().postTryUseItem(h());
  const auto uses = PostedEvents<EvTryUseItem>(controller());
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0].entity, actor);
  EXPECT_EQ(uses[0].index, kHeldSlot);
  EXPECT_EQ(uses[0].x, 390u);
  EXPECT_EQ(uses[0].y, 301u);
}

TEST_F(HumanoidActions, WorldObjectsOpenInReachAndInSight) {
  const EntityID door = makeEntity("door", {387.5, 301.0}).id;
  InputManager* input = gCore->inputManager;
  ASSERT_NE(input, nullptr);
  struct Case {
    const char* name;
    sf::Vector2<double> point;
    bool controller;  // a game controller chose the object: no sight needed
    bool opens;
  };
  const std::vector<Case> cases = {
      {"in reach", {387.5, 301.5}, false, true},
      {"five across", {389.9, 300.5}, false, true},
      {"six across", {390.1, 300.5}, false, false},
      {"eight up", {384.5, 308.9}, false, true},
      {"nine up", {384.5, 309.1}, false, false},
      {"under the floor", {384.5, 297.5}, false, false},
      {"five down", {384.5, 295.5}, true, true},
      {"six down", {384.5, 294.9}, true, false},
  };
  for (const Case& c : cases) {
    h().activatedObject = false;
    input->mJoysticksEnabled = input->mControllerAttached = input->mControllerActive = c.controller;
    controller().postActivateWorldObject(h(), door, c.point);
    EXPECT_EQ(h().activatedObject, c.opens) << c.name;
    const auto opened = PostedEvents<EvActivateWorldObject>(controller());
    ASSERT_EQ(opened.size(), c.opens ? 1u : 0u) << c.name;
    if (!c.opens) continue;
    EXPECT_EQ(opened[0].who, actor);
    EXPECT_EQ(opened[0].what, door);
    EXPECT_FALSE(opened[0].forceOpen || opened[0].quietly || opened[0].openLeft);
  }
  input->mControllerActive = false;
}

TEST_F(HumanoidActions, AWallHidesAnObject) {
  const EntityID door = makeEntity("door", {387.5, 301.0}).id;
  for (int y = 300; y < 306; ++y) changeCell(386, y, stone);
  controller().postActivateWorldObject(h(), door, {387.5, 301.5});
  EXPECT_FALSE(h().activatedObject);
  EXPECT_TRUE(PostedEvents<EvActivateWorldObject>(controller()).empty());
}

TEST_F(HumanoidActions, TheAttachRequestGoesWhereTheItemHangs) {
  ItemInfo& torch = itemType("item/test_torch", ItemType::Attachable);
  torch.attachPoints.south = true;
  holdNew("item/test_torch");
  // Aim at the cell standing on the floor, right of the feet.
  h().aimTarget = {385.5, 300.2};
  controller().postTryAttachItem(h());
  h().aimTarget = {395.5, 300.2};  // too far
  controller().postTryAttachItem(h());
  const auto attaches = PostedEvents<EvTryAttachItem>(controller());
  ASSERT_EQ(attaches.size(), 1u);
  EXPECT_EQ(attaches[0].index, kHeldSlot);
  EXPECT_EQ(attaches[0].x, 385u);
  EXPECT_EQ(attaches[0].y, 300u);
  EXPECT_EQ(attaches[0].dx, 0);
  EXPECT_EQ(attaches[0].dy, -1);
}

// ---- the hand ----

TEST_F(HumanoidActions, TheRightHandHidesBehindBlocksAndItemsWithoutAHeldPose) {
  itemType("item/bucket", ItemType::Usable);
  itemType("item/test_hat", ItemType::WearableHat);
  stick();
  const EntityID hand = GetCompositePartEntity(actor, h().parts.rhan);
  struct Case {
    const char* name;
    const char* item;  // null: a block
    bool ePose;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"a block", nullptr, true, false},
      {"a weapon with a held pose", "item/test_stick", true, true},
      {"a weapon without one", "item/test_stick", false, false},
      {"the bucket", "item/bucket", false, true},
      {"a hat", "item/test_hat", true, false},
  };
  for (const Case& c : cases) {
    if (c.item == nullptr) {
      giveBlock(actor, kHeldSlot, stone, false);
    } else {
      giveItem(actor, kHeldSlot, c.item);
    }
    hold(actor, kHeldSlot);
    h().heldItemHasEPose = c.ePose;
    controller().updateHandVisibility(h());
    EXPECT_EQ(GetEntity(hand).get<Renderable>().show, c.shown) << c.name;
  }

  // Armour that draws its own hand keeps the body's hidden and shows its own.
  Entity& piece = makeEntity("hand piece", {0.0, 0.0});
  piece.add(Renderable());
  const EntityID pieceId = piece.id;
  h().wornGroups[1].worn = true;
  h().wornGroups[1].rightHandId = pieceId;
  h().armourOverridesHands = true;
  giveItem(actor, kHeldSlot, "item/test_stick");
  hold(actor, kHeldSlot);
  h().heldItemHasEPose = true;
  controller().updateHandVisibility(h());
  EXPECT_FALSE(GetEntity(hand).get<Renderable>().show);
  EXPECT_TRUE(GetEntity(pieceId).get<Renderable>().show);
  h().heldItemHasEPose = false;
  controller().updateHandVisibility(h());
  EXPECT_FALSE(GetEntity(pieceId).get<Renderable>().show);
}

// ---- reach and scale ----

TEST(HumanoidReach, CellsWithinReach) {
  struct Case {
    int x, y;
    bool within;
  };
  const std::vector<Case> cases = {{4, 0, true}, {-4, 6, true},  {5, 0, false},  {-5, 0, false},
                                   {0, 6, true}, {0, 7, false},  {0, -3, true},  {0, -4, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsCellWithinReach(100, 200, 100 + c.x, 200 + c.y), c.within) << c.x << ", " << c.y;
  }
}

TEST_F(HumanoidActions, BlocksWithinReachNeedAnOpenWay) {
  EXPECT_TRUE(IsBlockWithinReach({384.5, 300.0}, kX + 4, kY + 6));
  EXPECT_FALSE(IsBlockWithinReach({384.5, 300.0}, kX + 5, kY));
  // A stone column between the feet and the cell, three blocks high: the
  // way over it starts in the fourth row.
  for (int y = 300; y < 303; ++y) setCell(386, y, stone);
  EXPECT_TRUE(IsBlockWithinReach({384.5, 300.0}, kX + 3, kY));
  for (int y = 303; y < 310; ++y) setCell(386, y, stone);
  EXPECT_FALSE(IsBlockWithinReach({384.5, 300.0}, kX + 3, kY));
  EXPECT_TRUE(IsBlockWithinReach({384.5, 300.0}, kX + 1, kY));
}

TEST_F(HumanoidActions, GiantItemsAreDrawnLarger) {
  stick();
  const EntityID giant = giveItem(actor, 0, "item/test_stick", {ItemAspect::Giant});
  const EntityID plain = giveItem(actor, 1, "item/test_stick", {ItemAspect::Fast});
  EXPECT_EQ(WieldedItemScale(giant), sf::Vector2f(1.3f, 1.3f));
  EXPECT_EQ(WieldedItemScale(plain), sf::Vector2f(1.1f, 1.1f));
  EXPECT_EQ(WieldedItemScale(InvalidID), sf::Vector2f(1.1f, 1.1f));
}

}  // namespace
}  // namespace tq::test
