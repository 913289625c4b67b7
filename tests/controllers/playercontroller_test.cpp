// The player controller: taking the player, the recharge of staffs and
// wands, the pickup pass (reach, pull, throw-back and the "Inventory Full"
// notice), letting go of a ladder after a hit, the nearby-item list, and the
// player's mouse buttons, action inputs and input switch.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SFML/Window/Event.hpp>
#include <box2d/b2_fixture.h>

#include "controllers/support/humanoid_world.h"
#include "support/capture_logger.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/gameerror.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/playercontroller.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/core/settingskeys.h"

namespace tq::test {
namespace {

int gControlledCharacter = 272;
GameState PlayingWithCharacter() {
  GameState state;
  state.running = true;
  state.playerCharacterId = gControlledCharacter;
  return state;
}

constexpr int kStretchSlot = 7;  // the humanoid's stretch tween

struct PlayerPosted {
  std::vector<EvInventoryChanged> changes;
  std::vector<EvTryPickupItem> pickups;
};

class PlayerControllerTest : public HumanoidWorldTest {
 protected:
  void SetUp() override {
    HumanoidWorldTest::SetUp();
    ResetPlayerControllerTimersForTests();
    gControlledCharacter = 272;
    SetGameStateSource(&PlayingWithCharacter);
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      auto it = infos.find(id);
      return it == infos.end() ? nullptr : &it->second;
    });
    addInfo("item/test_staff", ItemType::Staff);
    addInfo("item/test_wand", ItemType::Wand);
    addInfo("item/test_ranged", ItemType::Ranged);
    addInfo("item/test_hook", ItemType::Attachable);
    addInfo("item/test_cup", ItemType::Usable);
    // The region's GUI shows the "Inventory Full" notice.
    hud = std::make_unique<gui::InGameGUI>();
    gCore->inGameGui = hud.get();
    player = makeHumanoid({384.5, 300.0}, true).id;
    pc().mInputEnabled = true;  // as the region scene does
    drain();
  }
  void TearDown() override {
    gCore->inGameGui = nullptr;
    hud.reset();
    SetItemInfoLookupForTests(nullptr);
    SetGameStateSource(nullptr);
    ResetPlayerControllerTimersForTests();
    HumanoidWorldTest::TearDown();
  }

  PlayerController& pc() { return *gCore->playerController; }
  std::unique_ptr<gui::InGameGUI> hud;
  Humanoid& h() { return GetEntity(player).get<Humanoid>(); }
  Inventory& inventory() { return GetEntity(player).get<Inventory>(); }

  void addInfo(const std::string& name, ItemType type) {
    ItemInfo& info = infos[GetResourceID(name)];
    info.id = GetResourceID(name);
    info.resourceName = name;
    info.type = type;
  }

  // A bare item entity (no world components) holding the record.
  EntityID bareItem(const Item& item) {
    Entity& e = entities().createEntity();
    e.name = "item";
    const EntityID id = e.id;
    GetEntity(id).add(item);
    return id;
  }
  EntityID carried(const std::string& info, double energy, double maxEnergy, bool energised = false) {
    Item item;
    item.itemBaseType = static_cast<std::int32_t>(ItemBaseType::Item);
    item.itemInfoId = GetResourceID(info);
    item.count = 1;
    item.energy = energy;
    item.maxEnergy = maxEnergy;
    if (energised) item.aspects.push_back(ItemAspect::Energised);
    return bareItem(item);
  }

  // A stone block item, held nowhere (the test blocks have no pictures).
  EntityID blockItem() {
    BlockSpriteManager* pictures = std::exchange(gCore->blockSprites, nullptr);
    const EntityID id = CreateBlockItem(stone, false);
    gCore->blockSprites = pictures;
    return id;
  }
  // One lying in the world at pos (its body not made yet).
  EntityID worldBlock(sf::Vector2<double> pos, bool occupiesCell = false) {
    const EntityID id = blockItem();
    EnableInWorld(id);
    Entity& e = GetEntity(id);
    e.position = pos;
    e.get<Item>().pickupDelay = 0.0f;
    e.get<WorldObject>().occupiesCell = occupiesCell;
    return id;
  }
  // The same, reported within the player's pickup distance.
  EntityID nearbyBlock(sf::Vector2<double> pos, bool occupiesCell = false) {
    const EntityID id = worldBlock(pos, occupiesCell);
    enter(id);
    return id;
  }
  void enter(EntityID item, EntityID who = InvalidID) {
    EvEnteredPickupDistanceOfItem event;
    event.entity = who == InvalidID ? player : who;
    event.item = item;
    pc().onEvent(event.kKind, &event);
  }
  void leave(EntityID item) {
    EvLeftPickupDistanceOfItem event;
    event.entity = player;
    event.item = item;
    pc().onEvent(event.kKind, &event);
  }
  void inventoryChanged(EntityID who) {
    EvInventoryChanged event;
    event.entity = who;
    event.itemIndex = 0;
    pc().onEvent(event.kKind, &event);
  }
  void damage(EntityID who, float amount) {
    EvDamageEntity event;
    event.entity = who;
    event.amount = amount;
    pc().onEvent(event.kKind, &event);
  }
  void fillInventory() {
    inventory().limitPickup = true;
    inventory().pickupSlots = 0;
  }
  Physics& physicsOf(EntityID id) { return GetEntity(id).get<Physics>(); }

  PlayerPosted drain() {
    PlayerPosted out;
    VisitPostedEvents(pc(), [&](int kind, int delay, const void* record) {
      EXPECT_EQ(delay, 0);
      if (kind == EvInventoryChanged::kKind) out.changes.push_back(*static_cast<const EvInventoryChanged*>(record));
      if (kind == EvTryPickupItem::kKind) out.pickups.push_back(*static_cast<const EvTryPickupItem*>(record));
    });
    return out;
  }

  std::map<ResourceID, ItemInfo> infos;
  EntityID player = InvalidID;
};

TEST_F(PlayerControllerTest, DistanceToRect) {
  struct Case {
    const char* what;
    sf::Vector2<double> point;
    double distance;
    sf::Vector2<double> closest;
  };
  // The rectangle (1, 2) .. (3, 6).
  const Case cases[] = {
      {"inside", {2.5, 5.0}, 0.0, {2.5, 5.0}},
      {"on the edge", {3.0, 2.0}, 0.0, {3.0, 2.0}},
      {"left", {0.5, 4.0}, 0.5, {1.0, 4.0}},
      {"right", {4.0, 3.0}, 1.0, {3.0, 3.0}},
      {"below", {2.0, 0.0}, 2.0, {2.0, 2.0}},
      {"above", {1.5, 7.5}, 1.5, {1.5, 6.0}},
      {"beyond a corner", {6.0, 10.0}, 5.0, {3.0, 6.0}},
  };
  for (const Case& c : cases) {
    const RectDistance d = DistanceToRect(c.point, {1.0, 2.0}, {3.0, 6.0});
    EXPECT_DOUBLE_EQ(d.distance, c.distance) << c.what;
    EXPECT_DOUBLE_EQ(d.squaredDistance, c.distance * c.distance) << c.what;
    EXPECT_EQ(d.closestPoint, c.closest) << c.what;
  }
}

TEST_F(PlayerControllerTest, TakesOnePlayerAndDropsIt) {
  EXPECT_EQ(pc().getName(), "player controller");
  EXPECT_TRUE(pc().handlesComponentType(ComponentTypeIndex<PlayerControl>()));
  EXPECT_FALSE(pc().handlesComponentType(ComponentTypeIndex<Humanoid>()));
  EXPECT_EQ(pc().mPlayerId, player);
  EXPECT_TRUE(pc().mNearbyItems.empty());
  EXPECT_GE(pc().mNearbyItems.capacity(), 128u);

  // A second player is a game error; the first stays, with its list.
  const EntityID item = nearbyBlock({384.5, 301.0});
  const EntityID other = makeHumanoid({300.5, 300.0}).id;
  {
    LogCapture log;
    EXPECT_THROW(pc().onComponentEnabled(GetEntity(other), ComponentID{}), GameError);
    EXPECT_TRUE(log.contains("Check failed: (mPlayerId == InvalidID): A PlayerControl component already exists!"));
  }
  EXPECT_EQ(pc().mPlayerId, player);
  EXPECT_EQ(pc().mNearbyItems, std::vector<EntityID>{item});

  // Removing the component drops the player and its list.
  GetEntity(player).remove<PlayerControl>();
  EXPECT_EQ(pc().mPlayerId, InvalidID);
  EXPECT_TRUE(pc().mNearbyItems.empty());

  // Clearing the entity system leaves no player and input off.
  GetEntity(other).add(PlayerControl());
  EXPECT_EQ(pc().mPlayerId, other);
  pc().mDropRequested = true;
  pc().mAimTarget = {3.0, 4.0};
  pc().mNearbyItems.push_back(item);
  pc().clearFrameState();
  EXPECT_EQ(pc().mPlayerId, InvalidID);
  EXPECT_FALSE(pc().mDropRequested);
  EXPECT_FALSE(pc().mInputEnabled);
  EXPECT_EQ(pc().mAimTarget, sf::Vector2<double>(0.0, 0.0));
  EXPECT_TRUE(pc().mNearbyItems.empty());
  EXPECT_GE(pc().mNearbyItems.capacity(), 128u);
}

TEST_F(PlayerControllerTest, RechargesOnlyForTheTwoCharactersOncePastASecond) {
  const EntityID staff = carried("item/test_staff", 0.0, 5.0);
  inventory().slots[0].item = staff;
  auto energy = [&] { return GetEntity(staff).get<Item>().energy; };

  struct Case {
    const char* what;
    int character;
    bool recharges;
  };
  for (const Case& c : {Case{"Radizid", 272, true}, Case{"Zezurud", 273, true}, Case{"Ririri", 264, false},
                        Case{"no character", 0, false}}) {
    gControlledCharacter = c.character;
    GetEntity(staff).get<Item>().energy = 0.0;
    PlayerController::sRechargeTimer = 0.0;
    pc().update(1, 0.5);
    pc().update(1, 0.5);
    EXPECT_EQ(energy(), 0.0) << c.what << ": exactly 1.0 s is not enough";
    EXPECT_EQ(PlayerController::sRechargeTimer, c.recharges ? 1.0 : 0.0) << c.what;
    pc().update(1, 0.25);
    EXPECT_DOUBLE_EQ(energy(), c.recharges ? 0.1 : 0.0) << c.what;
    EXPECT_EQ(PlayerController::sRechargeTimer, 0.0) << c.what << ": the excess is dropped";
    EXPECT_EQ(drain().changes.size(), c.recharges ? 1u : 0u) << c.what;
  }

  // Nothing advances the timer outside unpaused phase-1 updates with a player.
  gControlledCharacter = 272;
  PlayerController::sRechargeTimer = 0.75;
  pc().update(0, 0.5);
  pc().update(2, 0.5);
  pc().setPaused(true);
  pc().update(1, 0.5);
  pc().setPaused(false);
  EXPECT_EQ(PlayerController::sRechargeTimer, 0.75);
  GetEntity(player).remove<PlayerControl>();
  pc().update(1, 0.5);
  EXPECT_EQ(PlayerController::sRechargeTimer, 0.75);
  EXPECT_EQ(energy(), 0.0);
  EXPECT_TRUE(drain().changes.empty());
}

TEST_F(PlayerControllerTest, RechargesStaffsAndWandsUpToTheirCap) {
  struct Slot {
    const char* what;
    int slot;
    EntityID item;
    double after;  // energy after one pass
  };
  Item block;
  block.itemBaseType = 0;
  block.blockType = stone;
  block.count = 1;
  block.energy = 0.0;
  block.maxEnergy = 1.0;
  Item unknown;
  unknown.itemBaseType = 1;
  unknown.itemInfoId = GetResourceID("item/test_unknown");
  unknown.maxEnergy = 1.0;
  const Slot slots[] = {
      {"a staff near its cap", 0, carried("item/test_staff", 0.95, 1.0), 1.0},
      {"a full staff", 1, carried("item/test_staff", 1.0, 1.0), 1.0},
      {"an energised staff", 2, carried("item/test_staff", 1.0, 1.0, true), 1.1},
      {"a ranged weapon", 3, carried("item/test_ranged", 0.0, 1.0), 0.0},
      {"a block item", 4, bareItem(block), 0.0},
      {"a wand", 5, carried("item/test_wand", 0.2, 1.0), 0.3},
      {"an item without ItemInfo", 6, bareItem(unknown), 0.0},
      {"a full wand", 15, carried("item/test_wand", 3.0, 3.0), 3.0},
  };
  for (const Slot& s : slots) inventory().slots[s.slot].item = s.item;

  pc().update(1, 1.5);
  for (const Slot& s : slots) EXPECT_DOUBLE_EQ(GetEntity(s.item).get<Item>().energy, s.after) << s.what;
  const std::vector<EvInventoryChanged> changes = drain().changes;
  ASSERT_EQ(changes.size(), 3u);
  const int expected[] = {0, 2, 5};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].entity, player);
    EXPECT_EQ(changes[i].itemIndex, expected[i]);
  }

  // The energised staff goes on to twice its maximum and then stops posting.
  const EntityID energised = slots[2].item;
  int passes = 0;
  while (passes < 20) {
    pc().update(1, 1.5);
    const std::vector<EvInventoryChanged> posted = drain().changes;
    if (posted.empty()) break;
    ++passes;
    for (const EvInventoryChanged& c : posted) EXPECT_TRUE(c.itemIndex == 2 || c.itemIndex == 5) << c.itemIndex;
  }
  EXPECT_EQ(passes, 9);  // 1.1 to 2.0 by 0.1
  EXPECT_DOUBLE_EQ(GetEntity(energised).get<Item>().energy, 2.0);
  EXPECT_DOUBLE_EQ(GetEntity(slots[0].item).get<Item>().energy, 1.0);
}

TEST_F(PlayerControllerTest, OffersItemsWithinReachOfThePickupBoxEveryFrame) {
  // The player stands at (384.5, 300): the box is x 384 .. 385, y 300.5 .. 302.5.
  struct Case {
    const char* what;
    sf::Vector2<double> pos;
    bool occupiesCell;
    bool offered;
  };
  const Case cases[] = {
      {"inside the box", {384.7, 301.5}, false, true},
      {"0.25 right of the box", {385.25, 301.0}, false, true},
      {"0.3 right of the box", {385.3, 301.0}, false, false},
      {"0.3 right of the box, occupying a cell", {385.3, 301.0}, true, true},
      {"1.0 below the box, occupying a cell", {384.5, 299.5}, true, true},
      {"1.1 above the box, occupying a cell", {384.5, 303.6}, true, false},
  };
  for (const bool skipHotbar : {false, true}) {
    gCore->settings->set(settings::kPutItemsIntoMainInventory.name, skipHotbar);
    for (const Case& c : cases) {
      const EntityID item = nearbyBlock(c.pos, c.occupiesCell);
      pc().update(1, 0.0);
      pc().update(1, 0.0);
      const std::vector<EvTryPickupItem> pickups = drain().pickups;
      ASSERT_EQ(pickups.size(), c.offered ? 2u : 0u) << c.what;
      for (const EvTryPickupItem& p : pickups) {
        EXPECT_EQ(p.entity, player) << c.what;
        EXPECT_EQ(p.item, item) << c.what;
        EXPECT_FALSE(p.spare) << c.what;
        EXPECT_EQ(p.preferSkipHotbar, skipHotbar) << c.what;
      }
      leave(item);
    }
  }

  // Items waiting out their pickup delay and items being removed are skipped.
  const EntityID waiting = nearbyBlock({384.5, 301.0});
  GetEntity(waiting).get<Item>().pickupDelay = 0.5f;
  const EntityID removed = nearbyBlock({384.5, 301.0});
  entities().removeEntity(removed, 2);
  physicsOf(waiting).hasPendingVelocity = false;
  pc().update(1, 0.0);
  EXPECT_TRUE(drain().pickups.empty());
  EXPECT_FALSE(physicsOf(waiting).hasPendingVelocity);
}

TEST_F(PlayerControllerTest, PullsFittingItemsAtFullSpeedTowardsTheBoxCentre) {
  // The box centre is (384.5, 301.5).
  struct Case {
    const char* what;
    sf::Vector2<double> pos;
    sf::Vector2f velocity;
  };
  const Case cases[] = {
      {"level with the centre on x, below the box", {384.5, 300.3}, {0.0f, 12.0f}},
      {"inside, just right of the centre", {384.51, 301.5}, {-12.0f, 0.0f}},
      {"inside, low and left", {384.1, 300.6}, {12.0f, 12.0f}},
      {"far up and to the left", {380.0, 310.0}, {12.0f, -12.0f}},
      {"at the centre", {384.5, 301.5}, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const EntityID item = nearbyBlock(c.pos);
    pc().update(1, 0.0);
    EXPECT_TRUE(physicsOf(item).hasPendingVelocity) << c.what;
    EXPECT_EQ(physicsOf(item).pendingVelocity, c.velocity) << c.what;
    EXPECT_EQ(GetEntity(item).get<Item>().pickupDelay, 0.0f) << c.what;
    leave(item);
  }
  EXPECT_FALSE(hud->mInventoryFullShown);
}

TEST_F(PlayerControllerTest, PulledItemsPassThroughPlatformsUntilTheyLeave) {
  const EntityID item = blockItem();
  GetEntity(item).position = {384.5, 303.0};
  EnableInWorld(item);
  frame(kFrame);  // the physics system makes the body
  Physics& p = physicsOf(item);
  ASSERT_TRUE(p.init);
  ASSERT_NE(p.passiveFixture, nullptr);
  const std::uint16_t active = p.passiveFixture->GetFilterData().maskBits;
  GetEntity(item).get<Item>().pickupDelay = 0.0f;
  enter(item);

  pc().update(1, 0.0);
  EXPECT_NE(physicsOf(item).passiveFixture->GetFilterData().maskBits, active);
  leave(item);
  EXPECT_EQ(physicsOf(item).passiveFixture->GetFilterData().maskBits, active);
  EXPECT_TRUE(pc().mNearbyItems.empty());
}

TEST_F(PlayerControllerTest, ThrowsBackWhatDoesNotFitAndRaisesTheNoticeOncePerGuard) {
  gui::InGameGUI& notice = *hud;
  auto thrownBack = [&](EntityID item, const char* what) {
    EXPECT_EQ(physicsOf(item).pendingVelocity, sf::Vector2f(0.0f, 8.0f)) << what;
    EXPECT_EQ(GetEntity(item).get<Item>().pickupDelay, 1.0f) << what;
  };

  // Other base types never fit, whatever room there is.
  const EntityID odd = nearbyBlock({386.0, 301.0});
  GetEntity(odd).get<Item>().itemBaseType = 2;
  pc().update(1, 0.0);
  thrownBack(odd, "another base type");
  EXPECT_TRUE(notice.mInventoryFullShown);
  EXPECT_EQ(notice.mInventoryFullTime, 0.0);
  EXPECT_EQ(notice.mCountdownTime, 7.0);
  leave(odd);

  // A full inventory: a refused item within reach is offered once, then left
  // alone for the delay.
  fillInventory();
  const EntityID item = nearbyBlock({384.5, 301.0});
  notice.mInventoryFullTime = 2.0;
  notice.mCountdownTime = 0.5;
  pc().update(1, 0.0);
  thrownBack(item, "a full inventory");
  EXPECT_EQ(drain().pickups.size(), 1u);
  EXPECT_EQ(notice.mInventoryFullTime, 2.0) << "the guard has not run out";
  EXPECT_EQ(notice.mCountdownTime, 0.5);

  physicsOf(item).pendingVelocity = {};
  pc().update(1, 0.0);
  EXPECT_TRUE(drain().pickups.empty());
  EXPECT_EQ(physicsOf(item).pendingVelocity, sf::Vector2f(0.0f, 0.0f));

  // Once the delay is over it is refused again; a guard at 0 lets the notice restart.
  GetEntity(item).get<Item>().pickupDelay = 0.0f;
  notice.mInventoryFullShown = false;
  notice.mCountdownTime = 0.0;
  pc().update(1, 0.0);
  thrownBack(item, "refused again");
  EXPECT_TRUE(notice.mInventoryFullShown);
  EXPECT_EQ(notice.mInventoryFullTime, 0.0);
  EXPECT_EQ(notice.mCountdownTime, 7.0);
}

TEST_F(PlayerControllerTest, AHardHitOnALadderMakesThePlayerLetGoOnce) {
  struct Case {
    const char* what;
    EntityID who;
    float amount;
    bool handsDisabled;
    bool letsGo;
  };
  const EntityID other = makeHumanoid({300.5, 300.0}).id;
  const Case cases[] = {
      {"a hit of 1 on a ladder", player, 1.0f, true, true},
      {"a hard hit on a ladder", player, 7.0f, true, true},
      {"a hit of 0.5 on a ladder", player, 0.5f, true, false},
      {"a hit of 1 off a ladder", player, 1.0f, false, false},
      {"a hit on someone else", other, 1.0f, true, false},
  };
  for (const Case& c : cases) {
    h().handsDisabled = c.handsDisabled;
    GetEntity(other).get<Humanoid>().handsDisabled = c.handsDisabled;
    damage(c.who, c.amount);
    EXPECT_EQ(pc().mDropRequested, c.letsGo) << c.what;
    if (!c.letsGo) continue;

    // Not in the wrong phases nor while paused.
    pc().update(0, kFrame);
    pc().update(2, kFrame);
    pc().setPaused(true);
    pc().update(1, kFrame);
    pc().setPaused(false);
    EXPECT_FALSE(h().downPressed || h().jumpPressed) << c.what;
    EXPECT_TRUE(pc().mDropRequested) << c.what;

    pc().update(1, kFrame);
    EXPECT_TRUE(h().downPressed) << c.what;
    EXPECT_TRUE(h().jumpPressed) << c.what;
    EXPECT_EQ(h().jumpStrength, 1.0) << c.what;
    EXPECT_FALSE(pc().mDropRequested) << c.what;

    SetHumanoidDownPressed(player, false);
    SetHumanoidJumpPressed(player, false, 0.0);
    pc().update(1, kFrame);
    EXPECT_FALSE(h().downPressed || h().jumpPressed) << c.what << ": once only";
  }
}

TEST_F(PlayerControllerTest, KeepsTheNearbyListInStepWithEvents) {
  const EntityID a = nearbyBlock({390.0, 301.0});
  const EntityID b = nearbyBlock({390.0, 301.0});
  const EntityID c = nearbyBlock({390.0, 301.0});
  enter(b);  // no duplicates
  EXPECT_EQ(pc().mNearbyItems, (std::vector<EntityID>{a, b, c}));

  // Refused: another entity's pickup distance, a removed item, a non-item,
  // an item that cannot be picked up.
  const EntityID other = makeHumanoid({300.5, 300.0}).id;
  enter(worldBlock({390.0, 301.0}), other);
  const EntityID gone = blockItem();
  entities().removeEntity(gone, 2);
  enter(gone);
  enter(other);
  const EntityID fixed = blockItem();
  GetEntity(fixed).get<Item>().pickupable = false;
  enter(fixed);
  EXPECT_EQ(pc().mNearbyItems, (std::vector<EntityID>{a, b, c}));

  leave(b);
  EXPECT_EQ(pc().mNearbyItems, (std::vector<EntityID>{a, c}));
  EvRemovedEntity removed;
  removed.entity = a;
  pc().onEvent(removed.kKind, &removed);
  EXPECT_EQ(pc().mNearbyItems, (std::vector<EntityID>{c}));

  // An inventory change of the player prunes items gone or taken out of the world.
  const EntityID taken = nearbyBlock({390.0, 301.0});
  const EntityID dying = nearbyBlock({390.0, 301.0});
  const EntityID lying = nearbyBlock({390.0, 301.0});
  GetEntity(taken).disable<Physics>();
  entities().removeEntity(dying, 2);
  inventoryChanged(other);
  EXPECT_EQ(pc().mNearbyItems, (std::vector<EntityID>{c, taken, dying, lying}));
  inventoryChanged(player);
  EXPECT_EQ(pc().mNearbyItems, (std::vector<EntityID>{c, lying}));

  // Without a player every event is ignored.
  GetEntity(player).remove<PlayerControl>();
  pc().mNearbyItems = {c};
  enter(lying);
  removed.entity = c;
  pc().onEvent(removed.kKind, &removed);
  EXPECT_EQ(pc().mNearbyItems, std::vector<EntityID>{c});
}

class PlayerInput : public PlayerControllerTest {
 protected:
  void SetUp() override {
    PlayerControllerTest::SetUp();
    door = entities().createEntity().id;
    GetEntity(door).add(Interactive());
    rock = entities().createEntity().id;
  }

  void hold(const Item& item) {
    inventory().slots[h().heldSlot].item = bareItem(item);
    controller().refreshWieldState(h());
  }
  void holdBlock(bool wall) {
    Item block;
    block.itemBaseType = 0;
    block.blockType = stone;
    block.isWall = wall;
    block.count = 1;
    hold(block);
  }
  void holdItem(const std::string& info) {
    Item item;
    item.itemBaseType = 1;
    item.itemInfoId = GetResourceID(info);
    item.count = 1;
    hold(item);
  }
  void holdNothing() {
    inventory().slots[h().heldSlot].item = InvalidID;
    controller().refreshWieldState(h());
  }

  static sf::Event Mouse(bool pressed, sf::Mouse::Button button) {
    sf::Event event;
    event.type = pressed ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
    event.mouseButton.button = button;
    event.mouseButton.x = 0;
    event.mouseButton.y = 0;
    return event;
  }

  // What the humanoid was asked to do.
  std::string started() {
    if (h().tweens[kStretchSlot].active) return "squash";
    if (!h().acting) return "nothing";
    if (h().actionAttack) return "attack";
    if (h().actionSecondary) return "secondary";
    if (h().actionUse) return "use";
    if (h().actionPlace) return "place";
    return "acting";
  }
  void idle() {
    controller().stopAction(player, true);
    h().tweens[kStretchSlot].active = false;
  }

  EntityID door = InvalidID;
  EntityID rock = InvalidID;
};

TEST_F(PlayerInput, ButtonsAndActionsStartTheActionsTheyStand) {
  enum Target { None, Door, Rock, SecondaryDoor };
  enum Held { Nothing, Block, WallBlock, Hook, Cup };
  struct Case {
    const char* what;
    std::function<void(PlayerController&)> input;
    Target target;
    Held held;
    bool handsDisabled;
    const char* result;
  };
  auto press = [](sf::Mouse::Button b) {
    return [b](PlayerController& pc) { pc.onMouseButton(Mouse(true, b)); };
  };
  auto action = [](int code) {
    return [code](PlayerController& pc) {
      int a = code;
      pc.onActionInput(a);
    };
  };
  const auto left = press(sf::Mouse::Left);
  const auto right = press(sf::Mouse::Right);
  const Case cases[] = {
      {"left press", left, None, Nothing, false, "attack"},
      {"left press on a ladder", left, None, Nothing, true, "squash"},
      {"middle press", press(sf::Mouse::Middle), None, Block, false, "nothing"},
      {"right press at a door", right, Door, Nothing, true, "secondary"},
      {"right press with a door as secondary target", right, SecondaryDoor, Block, false, "secondary"},
      {"right press at a rock, holding a block", right, Rock, Block, false, "place"},
      {"right press holding a wall block", right, None, WallBlock, false, "place"},
      {"right press holding a block on a ladder", right, None, Block, true, "squash"},
      {"right press wielding an attachable", right, None, Hook, false, "use"},
      {"right press wielding a usable", right, Rock, Cup, false, "use"},
      {"right press wielding a usable on a ladder", right, None, Cup, true, "squash"},
      {"right press with empty hands", right, Rock, Nothing, false, "nothing"},
      {"action 1", action(1), None, Nothing, false, "attack"},
      {"action 1 on a ladder", action(1), None, Nothing, true, "squash"},
      {"action 2 at a rock, holding a block", action(2), Rock, Block, false, "secondary"},
      {"action 2 holding a block", action(2), None, Block, false, "place"},
      {"action 2 wielding a usable", action(2), None, Cup, false, "use"},
      {"action 3", action(3), Door, Block, false, "nothing"},
  };
  for (const Case& c : cases) {
    switch (c.held) {
      case Nothing: holdNothing(); break;
      case Block: holdBlock(false); break;
      case WallBlock: holdBlock(true); break;
      case Hook: holdItem("item/test_hook"); break;
      case Cup: holdItem("item/test_cup"); break;
    }
    SetHumanoidTarget(player, c.target == Door || c.target == Rock, c.target == Door ? door : rock);
    SetHumanoidSecondaryTarget(player, c.target == SecondaryDoor, door);
    idle();
    h().handsDisabled = c.handsDisabled;
    c.input(pc());
    EXPECT_EQ(started(), c.result) << c.what;

    // The same input with input switched off does nothing.
    idle();
    pc().mInputEnabled = false;
    c.input(pc());
    EXPECT_EQ(started(), "nothing") << c.what << ", input off";
    pc().mInputEnabled = true;
  }
}

TEST_F(PlayerInput, AnyReleaseAndAction0StopTheAction) {
  struct Case {
    const char* what;
    std::function<void()> input;
  };
  const Case cases[] = {
      {"left release", [&] { pc().onMouseButton(Mouse(false, sf::Mouse::Left)); }},
      {"right release", [&] { pc().onMouseButton(Mouse(false, sf::Mouse::Right)); }},
      {"middle release", [&] { pc().onMouseButton(Mouse(false, sf::Mouse::Middle)); }},
      {"action 0",
       [&] {
         int a = 0;
         pc().onActionInput(a);
       }},
  };
  for (const Case& c : cases) {
    holdBlock(false);
    idle();
    StartHumanoidPlace(player);
    ASSERT_EQ(started(), "place") << c.what;
    VisitPostedEvents(controller(), [](int, int, const void*) {});
    c.input();
    EXPECT_EQ(started(), "nothing") << c.what;
    // The stop posts nothing: its event flag is false.
    int ended = 0;
    VisitPostedEvents(controller(), [&](int kind, int, const void*) {
      ended += kind == EvEntityMeleeAnimationEnded::kKind ? 1 : 0;
    });
    EXPECT_EQ(ended, 0) << c.what;
  }
}

TEST_F(PlayerInput, SwitchingInputOffReleasesTheButtonsOnce) {
  auto pressAll = [&] {
    SetHumanoidLeftPressed(player, true);
    SetHumanoidRightPressed(player, true);
    SetHumanoidDownPressed(player, true);
    SetHumanoidUpPressed(player, true);
    SetHumanoidJumpPressed(player, true, 0.5);
  };
  auto anyPressed = [&] {
    return h().leftPressed || h().rightPressed || h().downPressed || h().upPressed || h().jumpPressed;
  };
  auto allPressed = [&] {
    return h().leftPressed && h().rightPressed && h().downPressed && h().upPressed && h().jumpPressed;
  };
  holdBlock(false);
  pressAll();
  StartHumanoidPlace(player);
  pc().setInputEnabled(false);
  EXPECT_FALSE(pc().mInputEnabled);
  EXPECT_FALSE(anyPressed());
  EXPECT_EQ(h().jumpStrength, 1.0);
  EXPECT_FALSE(h().acting);

  pressAll();
  pc().setInputEnabled(false);
  EXPECT_TRUE(allPressed()) << "already off: nothing is released again";

  pc().setInputEnabled(true);
  EXPECT_TRUE(pc().mInputEnabled);
  EXPECT_TRUE(allPressed());
  SetHumanoidLeftPressed(player, false);
  pc().setInputEnabled(true);
  EXPECT_FALSE(h().leftPressed) << "switching on presses nothing";
}

TEST_F(PlayerInput, TheAimTargetGoesToThePlayersHumanoid) {
  pc().mAimTarget = {390.25, 305.5};
  pc().applyAimTarget();
  EXPECT_EQ(h().aimTarget, sf::Vector2<double>(390.25, 305.5));

  // Without a player nothing reaches the humanoid.
  GetEntity(player).remove<PlayerControl>();
  pc().mAimTarget = {1.0, 2.0};
  pc().applyAimTarget();
  pc().onMouseButton(Mouse(true, sf::Mouse::Left));
  EXPECT_EQ(h().aimTarget, sf::Vector2<double>(390.25, 305.5));
  EXPECT_FALSE(h().acting);
}

}  // namespace
}  // namespace tq::test
