// The inventory system over a headless core: where pickups go in the
// player's layout and a plain 16-slot one, what swaps, merges, splits, drops
// and destroys do to the slots and which events they post in which order,
// and the events it refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <span>
#include <tuple>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "system/support/null_item_factory.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/inventorysystem.h"

namespace tq::test {
namespace {

const ResourceID kPotion(501);  // stacks
const ResourceID kInventorySword(502);   // does not stack
const ResourceID kKitSword(503);  // a starting-kit item: never destroyed as a drop
constexpr std::uint16_t kStone = 5;

// Kinds by letter: 's' stone block, 'w' stone wall, 'p' potion, 'x' sword.
struct Stack {
  int first = 0;
  int last = 0;  // the same kind and count in every slot first .. last
  char kind = 's';
  int count = 1;
  bool reserved = false;
};

// Makes items straight from their kind, as the game's factory would.
class TestFactory final : public NullItemFactory {
 public:
  std::function<EntityID(ResourceID)> item;
  std::function<EntityID(std::uint16_t, bool)> block;

  EntityID createItem(ResourceID info) override { return item(info); }
  EntityID createBlockItem(std::uint16_t type, bool wall) override { return block(type, wall); }
};

class InventorySystemTest : public CoreTest {
 protected:
  void SetUp() override {
    start().loadSystems();
    infos[kPotion].stackable = true;
    infos[kInventorySword].stackable = false;
    infos[kKitSword].special = true;
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      const auto it = infos.find(id);
      return it == infos.end() ? nullptr : &it->second;
    });
    factory.item = [this](ResourceID info) { return makeItem(ItemBaseType::Item, info, 0, false, 1); };
    factory.block = [this](std::uint16_t type, bool wall) {
      return makeItem(ItemBaseType::Block, ResourceID(), type, wall, 1);
    };
    SetItemFactoryForTests(&factory);
  }
  void TearDown() override {
    SetItemFactoryForTests(nullptr);
    SetItemInfoLookupForTests(nullptr);
    CoreSystem::shutdown();
  }

  EntitySystem& entities() { return *gCore->entitySystem; }
  InventorySystem& system() { return *gCore->inventorySystem; }
  Entity& entity(EntityID id) { return entities().getEntity(id); }
  Item& item(EntityID id) { return entity(id).get<Item>(); }
  Inventory& inventory(EntityID id) { return entity(id).get<Inventory>(); }

  EntityID makeItem(ItemBaseType base, ResourceID info, std::uint16_t type, bool wall, int count) {
    Entity& e = entities().createEntity();
    Item it;
    it.itemBaseType = static_cast<int>(base);
    it.itemInfoId = info;
    it.blockType = type;
    it.isWall = wall;
    it.count = count;
    e.add(it);
    return e.id;
  }
  EntityID make(char kind, int count) {
    switch (kind) {
      case 'w': return makeItem(ItemBaseType::Block, ResourceID(), kStone, true, count);
      case 'p': return makeItem(ItemBaseType::Item, kPotion, 0, false, count);
      case 'x': return makeItem(ItemBaseType::Item, kInventorySword, 0, false, count);
      case 'k': return makeItem(ItemBaseType::Item, kKitSword, 0, false, count);
      default: return makeItem(ItemBaseType::Block, ResourceID(), kStone, false, count);
    }
  }

  // The player's layout: 38 slots, a hotbar of 8, pickups below 33, the
  // quick-bar slot 37.
  EntityID player() {
    Entity& e = entities().createEntity();
    e.position = {100.0, 50.0};
    Inventory inv(38, true);
    inv.hotbarSize = 8;
    inv.limitPickup = true;
    inv.pickupSlots = 33;
    inv.quickbarSlot = 37;
    e.add(inv);
    return e.id;
  }
  EntityID plain(int size = 16) {
    Entity& e = entities().createEntity();
    e.add(Inventory(size, false));
    return e.id;
  }
  // Puts the stacks into the holder's slots (-1: the spare slot).
  void fill(EntityID holder, const std::vector<Stack>& stacks) {
    for (const Stack& s : stacks) {
      for (int i = s.first; i <= s.last; ++i) {
        ItemSlot& slot = inventory(holder).getSlot(i);
        slot.reserved = s.reserved;
        if (s.count == 0) continue;
        const EntityID id = make(s.kind, s.count);
        slot.item = id;
        slot.stackable = s.kind != 'x' && s.kind != 'k';
        item(id).inInventory = true;
        item(id).owner = holder;
      }
    }
  }
  int count(EntityID holder, int index) {
    const EntityID id = GetInventorySlot(holder, index).item;
    return id == InvalidID ? 0 : item(id).count;
  }

  // The kinds of every event posted since the last call, in order.
  std::vector<int> postedKinds() {
    std::vector<int> kinds;
    VisitPostedEvents(system(), [&](int kind, int, const void*) { kinds.push_back(kind); });
    return kinds;
  }
  template <class Record>
  std::vector<Record> posted() {
    return PostedEvents<Record>(system());
  }
  template <class Record>
  void send(const Record& record) {
    Record copy = record;
    system().onEvent(Record::kKind, &copy);
  }
  void pickup(EntityID holder, EntityID it, bool spare = false, bool skipHotbar = false) {
    EvTryPickupItem ev;
    ev.entity = holder;
    ev.item = it;
    ev.spare = spare;
    ev.preferSkipHotbar = skipHotbar;
    send(ev);
  }
  void swap(EntityID from, int fromIndex, EntityID to, int toIndex, unsigned n) {
    EvSwapItems ev;
    ev.fromEntity = from;
    ev.toEntity = to;
    ev.fromIndex = fromIndex;
    ev.toIndex = toIndex;
    ev.count = n;
    send(ev);
  }
  void merge(EntityID from, int fromIndex, EntityID to, int toIndex, unsigned n) {
    EvMergeItems ev;
    ev.fromEntity = from;
    ev.toEntity = to;
    ev.fromIndex = fromIndex;
    ev.toIndex = toIndex;
    ev.count = n;
    send(ev);
  }
  EvDropItems drop(EntityID holder, int index, unsigned n) {
    EvDropItems ev;
    ev.entity = holder;
    ev.index = index;
    ev.count = n;
    return ev;
  }

  std::map<ResourceID, ItemInfo> infos;
  TestFactory factory;
  LogCapture log;
};

// ---- pickups ----

struct PickupCase {
  const char* name;
  bool player;  // else a plain 16-slot inventory
  std::vector<Stack> before;
  char kind;
  int count;
  bool spare;
  bool skipHotbar;
  int index;  // kFails: nothing fits
  bool joins;  // joins the stack at index
};
constexpr int kFails = -99;

TEST_F(InventorySystemTest, PickupsStackFirstThenTakeTheFirstFreeSlotTheirRulesAllow) {
  const std::vector<PickupCase> cases = {
      {"a stack that cannot take all goes unused", false, {{0, 0, 's', 995}}, 's', 10, false, false, 1, false},
      {"a stack may reach 999 exactly", false, {{0, 2, 'p', 1}, {3, 3, 's', 989}}, 's', 10, false, false, 3, true},
      {"walls are another kind", false, {{0, 0, 'w', 5}}, 's', 1, false, false, 1, false},
      {"unstackable kinds never stack", false, {{0, 0, 'x', 1}}, 'x', 1, false, false, 1, false},
      {"an empty reserved slot is skipped", false, {{0, 1, 's', 0, true}}, 'p', 1, false, false, 2, false},
      {"a full inventory refuses", false, {{0, 15, 'x', 1}}, 'p', 1, false, false, kFails, false},
      {"the spare slot when asked", true, {}, 'p', 1, true, false, -1, false},
      {"onto the spare stack", true, {{-1, -1, 'p', 5}}, 'p', 3, true, false, -1, true},
      {"a full spare stack ends the pickup", true, {{-1, -1, 'p', 995}}, 'p', 10, true, false, kFails, false},
      {"a spare of another kind lets the search go on", true, {{-1, -1, 'x', 1}}, 'p', 1, true, false, 0, false},
      {"past the hotbar when asked", true, {}, 's', 1, false, true, 8, false},
      {"into the hotbar once past it is full", true, {{8, 32, 'x', 1}}, 's', 1, false, true, 0, false},
      {"stacks in the hotbar still come first", true, {{2, 2, 's', 1}}, 's', 1, false, true, 2, true},
      {"never into slots 33 .. 37", true, {{0, 32, 'x', 1}}, 'p', 1, false, false, kFails, false},
      {"onto the quick-bar stack first", true, {{10, 10, 'p', 5}, {37, 37, 'p', 5}}, 'p', 1, false, false, 37, true},
      {"past the hotbar before the quick bar", true, {{10, 10, 'p', 5}, {37, 37, 'p', 5}}, 'p', 1, false, true, 10,
       true},
      {"the quick bar before the hotbar", true, {{2, 2, 'p', 5}, {37, 37, 'p', 5}}, 'p', 1, false, true, 37, true},
      {"no block stacks on the quick bar", true, {{37, 37, 's', 5}}, 's', 1, false, false, 0, false},
  };
  for (const PickupCase& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityID holder = c.player ? player() : plain();
    fill(holder, c.before);
    const EntityID it = make(c.kind, c.count);
    const int stackBefore = c.joins ? count(holder, c.index) : 0;
    const bool predicted = item(it).itemBaseType == 0 ? CanPickupBlockItem(holder, entity(it))
                                                      : CanPickupOtherItem(holder, entity(it));
    postedKinds();
    pickup(holder, it, c.spare, c.skipHotbar);
    if (c.index == kFails) {
      EXPECT_TRUE(postedKinds().empty());
      EXPECT_FLOAT_EQ(item(it).pickupDelay, 1.0f);
      EXPECT_FALSE(item(it).inInventory);
      if (!c.spare) { EXPECT_FALSE(predicted); }
      continue;
    }
    if (!c.spare) { EXPECT_TRUE(predicted); }
    std::vector<EvItemPickedUp> picked;
    std::vector<EvInventoryChanged> changed;
    VisitPostedEvents(system(), [&](int kind, int, const void* r) {
      if (kind == EV_ITEM_PICKED_UP) picked.push_back(*static_cast<const EvItemPickedUp*>(r));
      if (kind == EV_INVENTORY_CHANGED) {
        EXPECT_EQ(picked.size(), 1u) << "ItemPickedUp comes first";
        changed.push_back(*static_cast<const EvInventoryChanged*>(r));
      }
    });
    ASSERT_EQ(picked.size(), 1u);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(picked[0].index, c.index);
    EXPECT_EQ(picked[0].addedToExisting, c.joins);
    EXPECT_EQ(picked[0].count, static_cast<unsigned>(c.count));
    EXPECT_EQ(changed[0].itemIndex, c.index);
    EXPECT_TRUE(item(it).inInventory);
    EXPECT_EQ(item(it).owner, holder);
    if (c.joins) {
      EXPECT_EQ(count(holder, c.index), stackBefore + c.count);
      EXPECT_TRUE(entities().isMarkedForRemoval(it)) << "the picked item is used up";
    } else {
      EXPECT_EQ(GetInventorySlot(holder, c.index).item, it);
      EXPECT_FALSE(GetInventorySlot(holder, c.index).reserved);
      EXPECT_EQ(GetInventorySlot(holder, c.index).stackable, c.kind != 'x');
    }
  }
}

TEST_F(InventorySystemTest, PickupsOfTheHeldTheUnknownAndByTheInventorylessChangeNothing) {
  const EntityID holder = plain();
  const EntityID held = make('p', 1);
  item(held).inInventory = true;
  pickup(holder, held);
  infos.erase(kPotion);
  const EntityID unknown = make('p', 1);
  pickup(holder, unknown);
  EXPECT_TRUE(log.contains("Attempting to pick up item with no item info. ItemSlot info id: 501"));
  EXPECT_FLOAT_EQ(item(unknown).pickupDelay, 1.0f);
  const EntityID bare = entities().createEntity().id;
  pickup(bare, make('s', 1));
  EXPECT_TRUE(log.contains("doesn't have an inventory, yet is trying to pickup an item!"));
  EXPECT_TRUE(postedKinds().empty());
  EXPECT_EQ(GetInventorySlot(holder, 0).item, InvalidID);
}

// ---- swaps, splits and merges ----

TEST_F(InventorySystemTest, SwapsExchangeSlotsAndTellEachInventoryOnce) {
  // Its Humanoids have no body to build: the humanoid controller stays out.
  WithoutSystem noHumanoidController(gCore->humanoidController);

  const EntityID a = player();
  const EntityID b = plain();
  fill(a, {{0, 0, 'x', 1}, {3, 3, 'p', 4}});
  const EntityID sword = GetInventorySlot(a, 0).item;
  const EntityID potion = GetInventorySlot(a, 3).item;
  Humanoid humanoid;
  humanoid.wornSlot[1] = 0;  // the sword slot stands for worn armour here
  entity(a).add(humanoid);
  MarkInventorySlot(a, 0);
  postedKinds();

  swap(a, 0, a, 3, 4);
  EXPECT_EQ(GetInventorySlot(a, 3).item, sword);
  EXPECT_EQ(GetInventorySlot(a, 0).item, potion);
  EXPECT_EQ(GetInventorySlot(a, 3).previousIndex, 0);
  EXPECT_EQ(GetInventorySlot(a, 0).previousIndex, 3);
  EXPECT_FALSE(GetInventorySlot(a, 3).marked);
  EXPECT_EQ(entity(a).get<Humanoid>().wornSlot[1], 3) << "the worn item's slot follows it";
  EXPECT_EQ(posted<EvInventoryChanged>().size(), 1u);

  swap(a, 3, b, -1, 1);
  EXPECT_EQ(GetInventorySlot(b, -1).item, sword);
  EXPECT_EQ(item(sword).owner, b);
  const auto changed = posted<EvInventoryChanged>();
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0].entity, a);
  EXPECT_EQ(changed[1].entity, b);
  EXPECT_EQ(changed[1].itemIndex, -2);
}

TEST_F(InventorySystemTest, SplitsMakeANewStackOnlyOnAnEmptySlot) {
  const EntityID a = plain();
  fill(a, {{0, 0, 'p', 10}, {1, 1, 'x', 1}});
  swap(a, 0, a, 5, 4);
  const EntityID part = GetInventorySlot(a, 5).item;
  ASSERT_NE(part, InvalidID);
  EXPECT_EQ(count(a, 0), 6);
  EXPECT_EQ(item(part).count, 4);
  EXPECT_EQ(item(part).itemInfoId, kPotion);
  EXPECT_TRUE(item(part).inInventory);
  EXPECT_EQ(item(part).owner, a);
  EXPECT_EQ(GetInventorySlot(a, 5).previousIndex, 0);
  EXPECT_TRUE(GetInventorySlot(a, 5).stackable);
  postedKinds();

  const EntityID sword = GetInventorySlot(a, 1).item;
  swap(a, 0, a, 1, 2);
  EXPECT_TRUE(log.contains("cannot split onto the occupied slot 1"));
  EXPECT_EQ(GetInventorySlot(a, 1).item, sword);
  EXPECT_EQ(count(a, 0), 6);
  EXPECT_TRUE(postedKinds().empty());
}

// A picked-up food keeps its slot reserved until its swap into the quick
// slot is done; its stack may have grown meanwhile (a split) or the quick
// slot been filled (a refusal). However the swap goes, no slot holding an
// item stays reserved: the save writes a reserved slot as empty.
TEST_F(InventorySystemTest, ASwapEndsTheReservationOfTheSlotsThatHoldItems) {
  struct Case {
    const char* what;
    int count;      // potions in the reserved slot 0 when the swap of 2 comes
    bool occupied;  // the quick slot 37 already holds a sword
    int leftIn0;    // potions in slot 0 afterwards
    int in37;       // potions in slot 37 afterwards (0: the sword stays)
  };
  const Case cases[] = {
      {"a whole exchange", 2, false, 0, 2},
      {"a split of a stack that grew", 3, false, 1, 2},
      {"a split refused by a filled quick slot", 3, true, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EntityID a = player();
    // Slot 5: an empty reserved slot, waiting for a given item.
    fill(a, {{0, 0, 'p', c.count, true}, {5, 5, 's', 0, true}});
    if (c.occupied) fill(a, {{37, 37, 'x', 1}});
    swap(a, 0, a, 37, 2);
    EXPECT_EQ(count(a, 0), c.leftIn0);
    if (c.in37 > 0) EXPECT_EQ(count(a, 37), c.in37);
    for (const int index : {0, 37}) {
      const ItemSlot& slot = GetInventorySlot(a, index);
      EXPECT_FALSE(slot.item != InvalidID && slot.reserved) << "slot " << index << " holds an item and is reserved";
    }
    EXPECT_TRUE(GetInventorySlot(a, 5).reserved) << "an empty slot keeps its reservation";
  }
}

TEST_F(InventorySystemTest, MergesMoveCountsAndRefuseOtherKindsAndOverfullStacks) {
  const EntityID a = plain();
  fill(a, {{0, 0, 'p', 10}, {1, 1, 'p', 5}, {2, 2, 'x', 1}, {3, 3, 'p', 990}, {4, 4, 'p', 9}});
  merge(a, 0, a, 1, 4);
  EXPECT_EQ(count(a, 0), 6);
  EXPECT_EQ(count(a, 1), 9);
  EXPECT_EQ(GetInventorySlot(a, 1).previousIndex, 0);

  const EntityID used = GetInventorySlot(a, 0).item;
  merge(a, 0, a, 1, 50);
  EXPECT_EQ(GetInventorySlot(a, 0).item, InvalidID);
  EXPECT_EQ(count(a, 1), 15);
  EXPECT_TRUE(entities().isMarkedForRemoval(used));
  EXPECT_EQ(posted<EvInventoryChanged>().size(), 2u);

  merge(a, 1, a, 2, 1);   // other kinds
  merge(a, 1, a, 3, 15);  // 1005
  merge(a, 1, a, 1, 15);  // onto itself
  EXPECT_EQ(log.count("MergeItems:"), 3);
  EXPECT_EQ(count(a, 1), 15);
  EXPECT_EQ(count(a, 2), 1);
  EXPECT_EQ(count(a, 3), 990);
  EXPECT_TRUE(postedKinds().empty());

  merge(a, 4, a, 3, 9);
  EXPECT_EQ(count(a, 3), 999) << "a stack may reach the limit";
}

// ---- drops ----

TEST_F(InventorySystemTest, WholeDropsFreeTheSlotTakeOffWornItemsAndLandBesideTheHolder) {
  // Its Humanoids have no body to build: the humanoid controller stays out.
  WithoutSystem noHumanoidController(gCore->humanoidController);

  const EntityID a = player();
  fill(a, {{4, 4, 'x', 1}});
  const EntityID sword = GetInventorySlot(a, 4).item;
  Humanoid humanoid;
  humanoid.wornSlot[0] = 4;
  entity(a).add(humanoid);
  postedKinds();

  send(drop(a, 4, 1));
  EXPECT_EQ(GetInventorySlot(a, 4).item, InvalidID);
  EXPECT_FALSE(item(sword).inInventory);
  EXPECT_EQ(item(sword).owner, InvalidID);
  EXPECT_FLOAT_EQ(item(sword).pickupDelay, 2.0f);
  const sf::Vector2<double> offset = entity(sword).position - entity(a).position;
  EXPECT_DOUBLE_EQ(std::abs(offset.x), 2.0);
  EXPECT_DOUBLE_EQ(offset.y, 1.5);

  std::vector<int> kinds;
  VisitPostedEvents(system(), [&](int kind, int, const void* r) {
    kinds.push_back(kind);
    if (kind == EV_WEAR_ITEM) {
      const auto& wear = *static_cast<const EvWearItem*>(r);
      EXPECT_EQ(wear.itemId, InvalidID);
      EXPECT_EQ(wear.part, Wearable::Helm);
    }
    if (kind == EV_SET_VELOCITY) {
      const auto& v = *static_cast<const EvSetVelocity*>(r);
      EXPECT_EQ(v.entity, sword);
      EXPECT_DOUBLE_EQ(v.vx, 5.0 * offset.x / 2.0) << "thrown to the side it lands on";
      EXPECT_DOUBLE_EQ(v.vy, 3.0);
    }
  });
  EXPECT_EQ(kinds, (std::vector<int>{EV_WEAR_ITEM, EV_SET_VELOCITY, EV_INVENTORY_CHANGED}));
}

TEST_F(InventorySystemTest, PartialAndDestroyingDrops) {
  const EntityID a = plain();
  fill(a, {{0, 0, 'p', 10}, {1, 1, 'k', 1}, {2, 2, 'x', 1}, {-1, -1, 's', 7}});

  EvDropItems part = drop(a, 0, 3);
  part.x = 0.0;
  part.y = 4.0;
  part.vx = 1.0f;
  send(part);
  EXPECT_EQ(count(a, 0), 7);
  const auto velocities = posted<EvSetVelocity>();
  ASSERT_EQ(velocities.size(), 1u);
  const EntityID dropped = velocities[0].entity;
  EXPECT_EQ(item(dropped).count, 3);
  EXPECT_EQ(item(dropped).itemInfoId, kPotion);
  EXPECT_FALSE(item(dropped).inInventory);
  EXPECT_EQ(entity(dropped).position, sf::Vector2<double>(0.0, 4.0)) << "only (0, 0) means beside the holder";
  EXPECT_DOUBLE_EQ(velocities[0].vx, 1.0);

  EvDropItems destroy = drop(a, -1, 2);
  destroy.destroy = true;
  send(destroy);
  EXPECT_EQ(count(a, -1), 5) << "the dropped part is simply gone";
  destroy.index = 2;
  destroy.count = 1;
  const EntityID sword = GetInventorySlot(a, 2).item;
  send(destroy);
  EXPECT_TRUE(entities().isMarkedForRemoval(sword));
  EXPECT_TRUE(posted<EvSetVelocity>().empty());

  const EntityID kit = GetInventorySlot(a, 1).item;
  destroy.index = 1;
  send(destroy);
  EXPECT_FALSE(entities().isMarkedForRemoval(kit)) << "a starting-kit item falls into the world instead";
  EXPECT_EQ(posted<EvSetVelocity>().size(), 1u);
  EXPECT_EQ(GetInventorySlot(a, 1).item, InvalidID);

  inventory(a).slots[3].reserved = true;
  send(drop(a, 3, 1));
  EXPECT_TRUE(log.contains("Trying to drop empty item"));
  EXPECT_FALSE(inventory(a).slots[3].reserved);
}

// ---- refused events ----

TEST_F(InventorySystemTest, EventsNamingSlotsTheInventoryLacksAreRefused) {
  const EntityID a = player();
  const EntityID b = plain();
  const EntityID bare = entities().createEntity().id;
  fill(a, {{0, 0, 'p', 10}, {37, 37, 'p', 10}});
  fill(b, {{15, 15, 'p', 10}});
  postedKinds();

  swap(a, 0, a, 38, 10);
  swap(a, -2, a, 1, 10);
  swap(a, 0, b, 16, 10);
  swap(a, 0, bare, -1, 10);
  merge(a, 0, b, 16, 5);
  merge(b, 64, a, 37, 5);
  send(drop(a, 38, 1));
  send(drop(a, -2, 1));
  EXPECT_EQ(log.count("is outside -1 .. "), 7);
  EXPECT_EQ(log.count("has no inventory"), 1);
  EXPECT_TRUE(postedKinds().empty());
  EXPECT_EQ(count(a, 0), 10);
  EXPECT_EQ(count(a, 37), 10);
  EXPECT_EQ(count(b, 15), 10);
  EXPECT_EQ(GetInventorySlot(a, 1).item, InvalidID);

  swap(a, 37, b, 0, 10);
  EXPECT_EQ(count(b, 0), 10) << "the last slots are still in reach";
}

// ---- destroying by kind and by slot ----

TEST_F(InventorySystemTest, DestroyingByKindTakesFromTheSpareSlotFirst) {
  const EntityID a = plain();
  fill(a, {{-1, -1, 'p', 3}, {1, 1, 's', 4}, {2, 2, 'p', 4}, {3, 3, 'p', 4}});
  const EntityID spare = GetInventorySlot(a, -1).item;
  EvDestroyItemOther ev;
  ev.entity = a;
  ev.itemInfoId = kPotion;
  ev.count = 0;
  send(ev);
  EXPECT_TRUE(postedKinds().empty());

  ev.count = 5;
  send(ev);
  EXPECT_EQ(GetInventorySlot(a, -1).item, InvalidID);
  EXPECT_TRUE(entities().isMarkedForRemoval(spare));
  EXPECT_EQ(count(a, 1), 4);
  EXPECT_EQ(count(a, 2), 2);
  EXPECT_EQ(count(a, 3), 4);
  const auto changed = posted<EvInventoryChanged>();
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].itemIndex, -2);

  EvDestroyItemBlock blocks;
  blocks.entity = a;
  blocks.type = kStone;
  blocks.wall = true;
  blocks.count = 9;
  send(blocks);
  EXPECT_EQ(count(a, 1), 4) << "walls are another kind";
  blocks.wall = false;
  send(blocks);
  EXPECT_EQ(GetInventorySlot(a, 1).item, InvalidID);
}

TEST_F(InventorySystemTest, DestroyNumItemsAtIndexCountsDownAndEmptiesTheSlotAtZero) {
  const EntityID a = plain();
  fill(a, {{2, 2, 'p', 5}, {3, 3, 's', 0, true}});
  const EntityID stack = GetInventorySlot(a, 2).item;
  EXPECT_EQ(system().destroyNumItemsAtIndex(a, 2, 2), 3);
  EXPECT_EQ(system().destroyNumItemsAtIndex(a, 2, 7), 0);
  EXPECT_EQ(GetInventorySlot(a, 2).item, InvalidID);
  EXPECT_TRUE(entities().isMarkedForRemoval(stack));
  const auto changed = posted<EvInventoryChanged>();
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[1].itemIndex, 2);

  EXPECT_EQ(system().destroyNumItemsAtIndex(a, -1, 1), 0);
  EXPECT_EQ(system().destroyNumItemsAtIndex(a, 16, 1), 0);
  EXPECT_EQ(log.count("destroyNumItemsAtIndex called with bad index"), 2);
  EXPECT_EQ(system().destroyNumItemsAtIndex(a, 3, 1), 0);
  EXPECT_TRUE(log.contains("destroyNumItemsAtIndex specifies non-existent item"));
  EXPECT_FALSE(inventory(a).slots[3].reserved);
  EXPECT_TRUE(postedKinds().empty());
}

// ---- setting items and the queries ----

TEST_F(InventorySystemTest, SetItemPutsAnItemStraightIntoAClampedSlot) {
  const EntityID a = player();
  fill(a, {{37, 37, 'x', 1}});
  const EntityID old = GetInventorySlot(a, 37).item;
  const EntityID potion = make('p', 2);
  EvSetItem ev;
  ev.entity = a;
  ev.itemId = potion;
  ev.index = 70;
  send(ev);
  EXPECT_EQ(GetInventorySlot(a, 37).item, potion);
  EXPECT_TRUE(GetInventorySlot(a, 37).stackable);
  EXPECT_TRUE(item(potion).inInventory);
  EXPECT_EQ(item(potion).owner, a);
  EXPECT_TRUE(entities().isMarkedForRemoval(old));
  EXPECT_TRUE(log.contains("Overwriting item "));

  for (const auto& [entityId, index, message] :
       std::vector<std::tuple<EntityID, int, std::string>>{{potion, 0, "Trying to add item to its own inventory."},
                                                          {a, -1, "TODO: Allow inserting item at spare index."},
                                                          {old, 0, "Trying to insert item into non-existent inventory"}}) {
    ev.entity = entityId;
    ev.itemId = entityId == potion ? potion : make('s', 1);
    ev.index = index;
    send(ev);
    EXPECT_TRUE(log.contains(message)) << message;
  }
  ev.entity = a;
  ev.itemId = old;
  send(ev);
  EXPECT_TRUE(log.contains("Trying to insert non-existent item into inventory"));
  EXPECT_EQ(GetInventorySlot(a, 0).item, InvalidID);
  EXPECT_EQ(GetInventorySlot(a, -1).item, InvalidID);
  EXPECT_TRUE(postedKinds().empty());
}

TEST_F(InventorySystemTest, SlotLookupsAndSearchesFollowTheIndexConvention) {
  const EntityID a = player();
  fill(a, {{-1, -1, 'p', 1}, {0, 0, 's', 1}, {5, 5, 'p', 1}, {37, 37, 'w', 1}});
  Inventory& inv = inventory(a);
  EXPECT_EQ(&inv.getSlot(70), &inv.slots[37]);
  EXPECT_EQ(&inv.getSlot(-5), &inv.slots[0]);
  EXPECT_EQ(&inv.getSlot(-1), &inv.spare);
  inv.getSlot(-2).item = EntityID(9);
  EXPECT_EQ(inv.getSlot(-2).item, InvalidID) << "the shared empty slot stays empty";

  const EntityID dead = make('s', 1);
  entities().removeEntity(dead, 1);
  EXPECT_EQ(FindInventoryItem(a, kPotion, -1), -1);
  EXPECT_EQ(FindInventoryItem(a, kPotion, 0), 5);
  EXPECT_EQ(FindInventoryItem(a, kPotion, 6), -2);
  EXPECT_EQ(FindInventoryItem(dead, kPotion, 0), -2);
  EXPECT_EQ(FindInventoryBlockItem(a, kStone, true, -1), 0);
  EXPECT_EQ(FindInventoryBlockItem(a, kStone, false, 0), 37);
  EXPECT_EQ(FindInventoryBlockItem(dead, kStone, true, 0), -1);
  EXPECT_EQ(FindInventoryIndexOfItem(a, GetInventorySlot(a, 5).item), 5);
  EXPECT_EQ(FindInventoryIndexOfItem(a, GetInventorySlot(a, -1).item), -1);
  EXPECT_EQ(FindInventoryIndexOfItem(a, dead), -2);
  EXPECT_EQ(FindInventoryIndexOfItem(dead, dead), -1);

  bool stackable = true;
  EXPECT_TRUE(IsSameItemKind(&stackable, GetInventorySlot(a, 5).item, GetInventorySlot(a, -1).item));
  EXPECT_TRUE(stackable);
  EXPECT_FALSE(IsSameItemKind(&stackable, GetInventorySlot(a, 0).item, GetInventorySlot(a, 37).item));
  EXPECT_FALSE(stackable);
  EXPECT_FALSE(IsBlockItemOf(InvalidID, 0, false)) << "the invalid id is no block item";

  ClearInventorySlot(a, 70);
  EXPECT_EQ(GetInventorySlot(a, 37).item, InvalidID);
  MarkInventorySlot(a, -1);
  EXPECT_TRUE(GetInventorySlot(a, -1).marked);
}

TEST_F(InventorySystemTest, SanitiseEmptiesSlotsWhoseItemsAreGone) {
  const EntityID a = plain();
  fill(a, {{-1, -1, 'p', 1}, {4, 4, 'p', 1}, {5, 5, 'p', 1}});
  entities().removeEntity(GetInventorySlot(a, -1).item, 1);
  entities().removeEntity(GetInventorySlot(a, 4).item, 1);
  SanitiseInventory(a);
  EXPECT_EQ(GetInventorySlot(a, -1).item, InvalidID);
  EXPECT_EQ(GetInventorySlot(a, 4).item, InvalidID);
  EXPECT_NE(GetInventorySlot(a, 5).item, InvalidID);
  EXPECT_TRUE(log.contains("SanitiseInventory: spare found to be invalid!"));
  EXPECT_TRUE(log.contains("SanitiseInventory: item found to be invalid!"));
}

}  // namespace
}  // namespace tq::test
