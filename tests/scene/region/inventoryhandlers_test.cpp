// The inventory events over the recording scene: pickup feedback and the
// quick-use slot, re-wielding after swaps, map items and the doll, wielding
// (hotbar, sounds, auto-targeting, aiming), wearing, and giving items with
// the choice of their slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "scene/support/inventory_host.h"
#include "support/capture_logger.h"
#include "tq/common/gameerror.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputmanager.h"

namespace tq::test {
namespace {

using Texts = std::vector<std::string>;

constexpr int kQuickSlot = 37;

class InventoryEventsTest : public InventoryHandlerTest {
 protected:
  void SetUp() override {
    InventoryHandlerTest::SetUp();
    Entity& p = makeHolder(38, 8, true, 1);
    p.get<Inventory>().quickbarSlot = kQuickSlot;
    p.get<Inventory>().wornSlotsStart = 30;
    p.position = {320.0, 330.0};
    player = p.id;
    setPlayer(player);
    defineItem("item/apple").useAction = UseAction::Eat;
    defineItem("item/plank");
  }

  Humanoid& humanoid(EntityID id) { return gCore->entitySystem->getEntity(id).get<Humanoid>(); }
  Inventory& inventory(EntityID id) { return gCore->entitySystem->getEntity(id).get<Inventory>(); }
  bool removing(EntityID id) { return !gCore->entitySystem->has(id); }

  void pickedUp(int index, bool added, EntityID who = EntityID()) {
    EvItemPickedUp ev;
    ev.entity = who == EntityID() ? player : who;
    ev.index = index;
    ev.addedToExisting = added;
    ev.count = 2;
    handle(ev);
  }

  EntityID player;
};

// ---- ItemPickedUp ----

TEST_F(InventoryEventsTest, PickupPlaysShowsAndFlashesItsCell) {
  struct Case {
    const char* item;
    int index;
    bool added;
    Texts gui;
  };
  const std::vector<Case> cases = {
      {"item/plank", 2, false, {"hotbar 2"}},
      {"item/plank", 2, true, {"hotbar 2"}},
      {"item/plank", 12, false, {}},
      {"item/apple", 14, true, {}},  // joined a stack: stays
      {"item/plank", kQuickSlot, true, {"quick slot"}},
      {"item/plank", Inventory::kSpareSlot, false, {}},  // a crafted product on the cursor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.index));
    ClearInventorySlot(player, c.index);
    putItem(player, c.index, c.item, 2);
    host.gui->mMessages.clear();
    pickedUp(c.index, c.added);
    // The pickup notice of the item's type with the event's count.
    ASSERT_EQ(host.gui->mMessages.size(), 1u);
    EXPECT_EQ(host.gui->mMessages[0].kind, 2);
    EXPECT_EQ(host.gui->mMessages[0].item, GetResourceID(c.item));
    EXPECT_EQ(host.gui->mMessages[0].count, 2);
    EXPECT_EQ(host.gui->mMessages[0].onCursor, c.index == Inventory::kSpareSlot);
    EXPECT_EQ(takeGuiFlashes(), c.gui);
    EXPECT_EQ(sounds, Texts{"74 0 0"});
    sounds.clear();
    EXPECT_TRUE(postedText().empty());
    EXPECT_EQ(takeSeenKinds(), Texts{"ItemPickedUp"});
  }
}

TEST_F(InventoryEventsTest, WithTheScreenOpenOnlyTheQuickSlotFlashes) {
  host.gui->mInventoryOpen = true;
  putItem(player, 2, "item/plank");
  pickedUp(2, false);
  EXPECT_EQ(host.gui->mMessages.size(), 1u);
  EXPECT_TRUE(takeGuiFlashes().empty());
  putItem(player, kQuickSlot, "item/plank");
  pickedUp(kQuickSlot, true);
  EXPECT_EQ(takeGuiFlashes(), Texts{"quick slot"});
}

TEST_F(InventoryEventsTest, ANewEatenItemMovesToTheEmptyQuickUseSlot) {
  putItem(player, 12, "item/apple", 3);
  pickedUp(12, false);
  const auto swaps = posted<EvSwapItems>();
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_EQ(swaps[0].fromEntity, player);
  EXPECT_EQ(swaps[0].toEntity, player);
  EXPECT_EQ(swaps[0].fromIndex, 12);
  EXPECT_EQ(swaps[0].toIndex, kQuickSlot);
  EXPECT_EQ(swaps[0].count, 3u);
  EXPECT_TRUE(inventory(player).slots[12].reserved);
  EXPECT_EQ(host.gui->mMessages.size(), 1u);
  EXPECT_EQ(takeGuiFlashes(), Texts{"quick slot"});

  // An occupied quick-use slot keeps its item; so does a quiet display.
  putItem(player, kQuickSlot, "item/apple");
  putItem(player, 13, "item/apple");
  pickedUp(13, false);
  EXPECT_TRUE(posted<EvSwapItems>().empty());
  ClearInventorySlot(player, kQuickSlot);
  host.gui->mQuietHud = true;
  pickedUp(13, false);
  EXPECT_TRUE(posted<EvSwapItems>().empty());
  EXPECT_FALSE(inventory(player).slots[13].reserved);
}

TEST_F(InventoryEventsTest, AQuietDisplayOnlyPlaysTheSound) {
  host.gui->mQuietHud = true;
  putItem(player, 2, "item/plank");
  pickedUp(2, false);
  EXPECT_TRUE(host.gui->mMessages.empty());
  EXPECT_TRUE(takeGuiFlashes().empty());
  EXPECT_EQ(sounds, Texts{"74 0 0"});
  EXPECT_EQ(takeSeenKinds(), Texts{"ItemPickedUp"});
}

TEST_F(InventoryEventsTest, ANewItemInTheWieldedSlotIsWielded) {
  humanoid(player).heldSlot = 4;
  struct Case {
    const char* item;
    int index;
    bool added;
    bool wields;
  };
  const std::vector<Case> cases = {
      {"item/plank", 4, false, true},
      {"item/plank", 4, true, false},   // the held stack only grew
      {"item/plank", 5, false, false},  // another slot
      {"item/apple", 4, false, false},  // moved on to the quick-use slot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.index) + " " + std::to_string(c.added));
    ClearInventorySlot(player, kQuickSlot);
    ClearInventorySlot(player, c.index);
    putItem(player, c.index, c.item);
    pickedUp(c.index, c.added);
    const auto wields = posted<EvWieldItem>();
    ASSERT_EQ(wields.size(), c.wields ? 1u : 0u);
    if (c.wields) {
      EXPECT_EQ(wields[0].entity, player);
      EXPECT_EQ(wields[0].itemIndex, 4);
    }
  }
}

TEST_F(InventoryEventsTest, OthersPickingUpAreOnlyBroadcast) {
  const EntityID other = makeHolder(16, 0, true).id;
  putItem(other, 0, "item/apple");
  pickedUp(0, false, other);
  setPlayer(EntityID());
  putItem(player, 1, "item/apple");
  pickedUp(1, false);
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(host.gui->mMessages.empty());
  EXPECT_TRUE(takeGuiFlashes().empty());
  EXPECT_TRUE(postedText().empty());
  EXPECT_EQ(takeSeenKinds(), (Texts{"ItemPickedUp", "ItemPickedUp"}));
}

// ---- SwapItems ----

TEST_F(InventoryEventsTest, ASwapThroughAWieldedSlotWieldsAgain) {
  const EntityID chest = makeHolder(10).id;
  const EntityID villager = makeHolder(16, 0, true).id;
  humanoid(player).heldSlot = 3;
  humanoid(villager).heldSlot = 6;
  struct Case {
    EntityID from, to;
    int fromIndex, toIndex;
    EntityID wielder;
    int wielded;
  };
  const std::vector<Case> cases = {
      {player, chest, 3, 6, player, 3},
      {chest, villager, 3, 6, villager, 6},
      {player, villager, 3, 6, player, 3},  // the giver first
      {player, villager, 2, 5, EntityID(), 0},
      {chest, chest, 3, 6, EntityID(), 0},
      // A holder without a body wields nothing, not even the empty slot.
      {chest, chest, Inventory::kInvalidSlot, Inventory::kInvalidSlot, EntityID(), 0},
  };
  for (const Case& c : cases) {
    EvSwapItems ev;
    ev.fromEntity = c.from;
    ev.toEntity = c.to;
    ev.fromIndex = c.fromIndex;
    ev.toIndex = c.toIndex;
    ev.count = 1;
    handle(ev);
    const auto wields = posted<EvWieldItem>();
    ASSERT_EQ(wields.size(), c.wielder == EntityID() ? 0u : 1u) << c.fromIndex << " " << c.toIndex;
    if (!wields.empty()) {
      EXPECT_EQ(wields[0].entity, c.wielder);
      EXPECT_EQ(wields[0].itemIndex, c.wielded);
    }
    EXPECT_EQ(takeSeenKinds(), Texts{"SwapItems"});
  }
}

// ---- InventoryChanged ----

TEST_F(InventoryEventsTest, ChangesOfMapItemsRefreshTheMap) {
  defineItem("item/compass");
  putItem(player, 3, "item/compass");
  putItem(player, 4, "item/plank");
  const EntityID chest = makeHolder(10).id;
  putItem(chest, 0, "item/compass");
  struct Case {
    EntityID entity;
    int index;
    bool refresh;
  };
  for (const Case& c : {Case{player, -2, true}, Case{player, 3, true}, Case{player, 4, false},
                        Case{player, 5, false}, Case{chest, 0, false}, Case{chest, -2, false}}) {
    EvInventoryChanged ev;
    ev.entity = c.entity;
    ev.itemIndex = c.index;
    handle(ev);
    EXPECT_EQ(host.calls, c.refresh ? Texts{"refreshMapItems"} : Texts{}) << c.index;
    host.calls.clear();
    EXPECT_EQ(takeSeenKinds(), Texts{"InventoryChanged"});
  }
}

TEST_F(InventoryEventsTest, TheDollIsWelcomedBackOnce) {
  EvInventoryChanged ev;
  ev.entity = player;
  ev.itemIndex = 9;
  handle(ev);
  EXPECT_FALSE(achieved(17));

  putItem(player, 9, "item/doll_knight");
  handle(ev);
  EXPECT_TRUE(achieved(17));
  EXPECT_TRUE(gCore->renderer->hasTextPopup(player));
  EXPECT_EQ(sounds, Texts{"127 0 0"});

  gCore->renderer->clearTextPopups();
  sounds.clear();
  handle(ev);
  EXPECT_FALSE(gCore->renderer->hasTextPopup(player));
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(takeSeenKinds(), (Texts{"InventoryChanged", "InventoryChanged", "InventoryChanged"}));
}

// ---- WieldItem ----

class WieldItemTest : public InventoryEventsTest {
 protected:
  void wield(int index, EntityID who = EntityID()) {
    EvWieldItem ev;
    ev.entity = who == EntityID() ? player : who;
    ev.itemIndex = index;
    handle(ev);
  }
};

TEST_F(WieldItemTest, SelectsHotbarCellsAndPlaysTheSound) {
  for (const int index : {3, 0, 7, 8, 20, -1}) {
    host.state.mSelectedHotbarIndex = 5;
    host.gui->mSelectedHotbarSlot = -1;
    wield(index);
    const bool cell = index >= 0 && index < 8;
    // Selected, and flashed as the screen is closed.
    EXPECT_EQ(host.gui->mSelectedHotbarSlot, cell ? index : -1) << index;
    EXPECT_EQ(takeGuiFlashes(), cell ? Texts{"hotbar " + std::to_string(index)} : Texts{}) << index;
    EXPECT_EQ(host.state.mSelectedHotbarIndex, cell ? index : 5) << index;
    EXPECT_EQ(sounds, Texts{"102 0 0"}) << index;
    sounds.clear();
    EXPECT_EQ(takeSeenKinds(), Texts{"WieldItem"});
  }

  // Anyone else is heard where it stands, and the scene is left alone.
  Entity& villager = makeHolder(16, 0, true);
  villager.position = {310.5, 300.0};
  host.aimLookAhead = true;
  wield(2, villager.id);
  EXPECT_EQ(sounds, Texts{"102 310.5 300"});
  EXPECT_EQ(host.gui->mSelectedHotbarSlot, -1);
  EXPECT_TRUE(takeGuiFlashes().empty());
  EXPECT_EQ(host.state.mSelectedHotbarIndex, 5);
  EXPECT_TRUE(host.aimLookAhead);
  EXPECT_EQ(takeSeenKinds(), Texts{"WieldItem"});
}

TEST_F(WieldItemTest, GiantWeaponsAndStaffsUnlockTheirAchievements) {
  defineItem("item/staff_fire", ItemType::Staff);
  const EntityID sword = putItem(player, 1, "item/plank");
  putItem(player, 2, "item/staff_fire");
  wield(1);
  EXPECT_FALSE(achieved(256));
  gCore->entitySystem->getEntity(sword).get<Item>().aspects.push_back(ItemAspect::Giant);
  wield(1);
  EXPECT_TRUE(achieved(256));
  EXPECT_FALSE(achieved(21));
  wield(2);
  EXPECT_TRUE(achieved(21));
}

TEST_F(WieldItemTest, AControllerKeepsOnlyTheAimStateOfTheHeldToolKind) {
  InputManager& input = *gCore->inputManager;
  input.mControllerAttached = true;
  input.mControllerActive = true;
  gCore->controllerMode = true;
  struct Case {
    int state;
    int toolKind;
    Texts calls;
  };
  const Texts off = {"setAimState 0 0"};
  const std::vector<Case> cases = {
      {1, 1, {}}, {2, 1, {}},  {3, 1, {}}, {2, 2, off}, {4, 2, {}},  {4, 1, off},
      {5, 3, {}}, {5, 4, off}, {6, 4, {"retargetPlace"}}, {6, 0, off}, {0, 2, {}}, {7, 0, {}},
  };
  for (const Case& c : cases) {
    host.state.mAimLock.state = c.state;
    host.toolKind = c.toolKind;
    wield(0);
    EXPECT_EQ(host.calls, c.calls) << c.state << " " << c.toolKind;
    host.calls.clear();
  }

  input.mControllerActive = false;
  gCore->controllerMode = false;
  host.state.mAimLock.state = 2;
  host.toolKind = 0;
  wield(0);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(WieldItemTest, TheHeldItemSetsUpAiming) {
  const ItemInfo& bow = defineItem("item/bow", ItemType::Ranged);
  const ItemInfo& staff = defineItem("item/staff", ItemType::Staff);
  const ItemInfo& wand = defineItem("item/wand", ItemType::Wand);
  const ItemInfo& spyglass = defineItem("item/spyglass");
  const ItemInfo& plank = infos[GetResourceID("item/plank")];
  struct Case {
    const ItemInfo* info;
    bool aim;
    double distance;
    double zoom;
    bool spyglass;
  };
  const std::vector<Case> cases = {
      {&spyglass, true, 32.0, 0.8, true}, {&bow, true, 6.0, 0.0, false},   {&spyglass, true, 32.0, 0.8, true},
      {&staff, true, 3.0, 0.0, false},    {&wand, true, 1.5, 0.0, false},  {&spyglass, true, 32.0, 0.8, true},
      {&plank, false, 4.0, 0.0, false},   {&spyglass, true, 32.0, 0.8, true}, {nullptr, false, 4.0, 0.0, false},
  };
  // What the humanoid controller would take in hand on the broadcast.
  const ItemInfo* next = nullptr;
  receiver.action = [&](EventType kind, void*) {
    if (kind == EV_WIELD_ITEM) humanoid(player).itemInfo = next;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info != nullptr ? c.info->resourceName : "nothing");
    next = c.info;
    wield(0);
    EXPECT_EQ(host.aimLookAhead, c.aim);
    EXPECT_EQ(host.aimDistance, c.distance);
    EXPECT_EQ(host.lookAheadStrength, c.zoom);
    EXPECT_EQ(gCore->renderer->mSpyglassActive, c.spyglass);
  }
}

// ---- WearItem ----

TEST_F(InventoryEventsTest, WearingIsBroadcastFirstThenReadFromTheBody) {
  const EntityID batsuit = putItem(player, 31, "item/armour_batsuit");
  const EntityID owl = putItem(player, 30, "item/owl_mask_2");
  const EntityID helmet = putItem(player, 20, "item/space_helmet");
  // The humanoid controller puts the item on when it hears of it.
  receiver.action = [&](EventType kind, void* event) {
    if (kind != EV_WEAR_ITEM) return;
    const auto& ev = *static_cast<EvWearItem*>(event);
    WornItem& worn = humanoid(ev.entity).wornGroups[static_cast<int>(ev.part)];
    worn.worn = ev.itemId != InvalidID;
    worn.itemId = ev.itemId;
  };
  const auto wear = [&](EntityID item, Wearable part, EntityID who) {
    EvWearItem ev;
    ev.entity = who;
    ev.itemId = item;
    ev.part = part;
    handle(ev);
    EXPECT_EQ(takeSeenKinds(), Texts{"WearItem"});
  };

  wear(batsuit, Wearable::Armour, player);
  EXPECT_FALSE(achieved(300));
  wear(helmet, Wearable::Helm, player);
  EXPECT_TRUE(gCore->renderer->mSpaceHelmetWorn);
  wear(owl, Wearable::Helm, player);
  EXPECT_TRUE(achieved(300));
  EXPECT_FALSE(gCore->renderer->mSpaceHelmetWorn);

  // Another's helmet is not the player's view.
  const EntityID villager = makeHolder(16, 0, true).id;
  wear(helmet, Wearable::Helm, villager);
  EXPECT_FALSE(gCore->renderer->mSpaceHelmetWorn);
  wear(helmet, Wearable::Helm, player);
  EXPECT_TRUE(gCore->renderer->mSpaceHelmetWorn);
  wear(InvalidID, Wearable::Helm, player);
  EXPECT_FALSE(gCore->renderer->mSpaceHelmetWorn);
}

// ---- GiveItem ----

class GiveItemTest : public InventoryEventsTest {
 protected:
  // A new item out of the world, as the givers make them.
  EntityID newItem() {
    Entity& e = gCore->entitySystem->createEntity();
    Item item;
    item.itemBaseType = 1;
    item.itemInfoId = GetResourceID("item/plank");
    item.count = 1;
    e.add(item);
    return e.id;
  }
  EvGiveItem give(EntityID target, EntityID item, bool wield = false, bool wear = false,
                  Wearable part = Wearable::Helm) {
    EvGiveItem ev;
    ev.entity = target;
    ev.itemId = item;
    ev.wield = wield;
    ev.wear = wear;
    ev.part = part;
    return ev;
  }
  // The slot of the SetItem the give posted (none: -2), its other
  // follow-ups as kind names.
  struct Outcome {
    int slot = Inventory::kInvalidSlot;
    Texts kinds;
  };
  Outcome given() {
    Outcome out;
    VisitPostedEvents(scene, [&](int kind, int /*delay*/, const void* record) {
      const std::string text = EventToString(static_cast<EventType>(kind), record);
      out.kinds.push_back(text.substr(0, text.find(' ')));
      if (kind == EV_SET_ITEM) out.slot = static_cast<const EvSetItem*>(record)->index;
    });
    return out;
  }
  void fill(EntityID owner, int from, int to) {
    for (int i = from; i < to; ++i) putItem(owner, i, "item/plank");
  }
};

TEST_F(GiveItemTest, WornPartsGoToTheirWearSlots) {
  struct Case {
    Wearable part;
    int slot;
  };
  for (const Case& c : {Case{Wearable::Helm, 30}, Case{Wearable::Armour, 31}, Case{Wearable::Shield, 32},
                        Case{static_cast<Wearable>(5), 0}}) {
    const EntityID item = newItem();
    handle(give(player, item, false, true, c.part));
    const Outcome out = given();
    EXPECT_EQ(out.slot, c.slot);
    EXPECT_EQ(out.kinds, (Texts{"SetItem", "WearItem", "InventoryChanged"}));
    EXPECT_TRUE(inventory(player).slots[c.slot].reserved);
    EXPECT_EQ(takeSeenKinds(), Texts{"GiveItem"});
  }
}

TEST_F(GiveItemTest, AWornItemInTheWayIsDestroyedAndAReservedSlotRefuses) {
  const EntityID old = putItem(player, 31, "item/plank");
  LogCapture log;
  const EntityID item = newItem();
  handle(give(player, item, false, true, Wearable::Armour));
  EXPECT_EQ(log.count("GiveItem: Destroying existing worn item!"), 1);
  EXPECT_TRUE(removing(old));
  const Outcome out = given();
  EXPECT_EQ(out.slot, 31);
  EXPECT_EQ(out.kinds, (Texts{"SetItem", "WearItem", "InventoryChanged"}));
  EXPECT_FALSE(removing(item));

  // Promised to an item still on its way: the new one is destroyed.
  inventory(player).slots[30].reserved = true;
  const EntityID refused = newItem();
  handle(give(player, refused, false, true, Wearable::Helm));
  EXPECT_EQ(log.count("GiveItem: Item slot reserved. Not giving."), 1);
  EXPECT_EQ(log.count("GiveItem: Couldn't find free item slot. Destroying item."), 0);
  EXPECT_TRUE(removing(refused));
  EXPECT_EQ(given().kinds, Texts{"InventoryChanged"});
  EXPECT_EQ(takeSeenKinds(), (Texts{"GiveItem", "GiveItem"}));
}

TEST_F(GiveItemTest, AWieldedGiftTakesTheFirstFreeHotbarSlot) {
  putItem(player, 0, "item/plank");
  inventory(player).slots[1].reserved = true;
  handle(give(player, newItem(), true));
  const auto out = given();
  EXPECT_EQ(out.slot, 2);
  EXPECT_EQ(out.kinds, (Texts{"SetItem", "WieldItem", "InventoryChanged"}));

  // A full hotbar destroys it.
  fill(player, 0, 8);
  LogCapture log;
  const EntityID item = newItem();
  handle(give(player, item, true));
  EXPECT_EQ(log.count("GiveItem: Couldn't find free item slot. Destroying item."), 1);
  EXPECT_TRUE(removing(item));
  EXPECT_EQ(given().kinds, Texts{"InventoryChanged"});
}

TEST_F(GiveItemTest, OtherGiftsSkipTheWearAndQuickUseSlots) {
  // The player: everything but the wear slots and the quick-use slot is full.
  fill(player, 0, 30);
  fill(player, 33, kQuickSlot);
  inventory(player).flag = true;
  LogCapture log;
  const EntityID item = newItem();
  handle(give(player, item));
  EXPECT_EQ(log.count("GiveItem: Couldn't find free item slot. Destroying item."), 1);
  EXPECT_TRUE(removing(item));
  given();

  // Without wear slots they take what comes.
  inventory(player).flag = false;
  handle(give(player, newItem()));
  EXPECT_EQ(given().slot, 30);

  // A chest with wear slots set at 1.
  Entity& chest = makeHolder(6);
  chest.get<Inventory>().flag = true;
  chest.get<Inventory>().wornSlotsStart = 1;
  putItem(chest.id, 0, "item/plank");
  handle(give(chest.id, newItem()));
  const Outcome out = given();
  EXPECT_EQ(out.slot, 4);
  EXPECT_EQ(out.kinds, (Texts{"SetItem", "InventoryChanged"}));
}

TEST_F(GiveItemTest, GiftsOfOnePassTakeDifferentSlots) {
  const EntityID chest = makeHolder(4).id;
  scene.stream(give(chest, newItem()), 0);
  scene.stream(give(chest, newItem()), 0);
  pass();
  std::vector<int> slots;
  for (const EvSetItem& set : posted<EvSetItem>()) slots.push_back(set.index);
  EXPECT_EQ(slots, (std::vector<int>{0, 1}));
}

TEST_F(GiveItemTest, TargetsWithoutInventoriesAreOnlyBroadcast) {
  const EntityID rock = makeEntity("rock").id;
  const EntityID item = newItem();
  handle(give(rock, item, true));
  handle(give(EntityID(999), item));
  EXPECT_TRUE(postedText().empty());
  EXPECT_FALSE(removing(item));
  EXPECT_EQ(takeSeenKinds(), (Texts{"GiveItem", "GiveItem"}));
}

TEST_F(GiveItemTest, WieldingOrWearingNeedsAMob) {
  const EntityID chest = makeHolder(4).id;
  struct Case {
    bool wield, wear;
    const char* message;
  };
  const std::vector<Case> cases = {
      {true, false, "Check failed: (e.has<Mob>()): EvGiveItem::wield=true but target is not a mob!"},
      {false, true, "Check failed: (e.has<Mob>()): EvGiveItem::wear=true but target is not a mob!"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_THROW(handle(give(chest, newItem(), c.wield, c.wear)), GameError);
    EXPECT_EQ(log.count(c.message), 1);
    const Texts seen = takeSeenKinds();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "GiveItem"), 0);
    postedText();  // what was posted before the check
  }

  // A mob of another kind wears in an ordinary slot.
  const EntityID villager = makeHolder(16, 0, true, 32).id;
  handle(give(villager, newItem(), false, true, Wearable::Armour));
  const Outcome out = given();
  EXPECT_EQ(out.slot, 0);
  EXPECT_EQ(out.kinds, (Texts{"SetItem", "WearItem", "InventoryChanged"}));
}

}  // namespace
}  // namespace tq::test
