// The death stash: how much a death takes by weight, curse, cause and
// character; the curse, break and material rules; where the stash goes; the
// SetItem records; and the removal of old and emptied stashes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "renderer/support/fatal.h"
#include "scene/support/fake_game.h"
#include "scene/support/inventory_host.h"
#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itemfactory.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

constexpr int kFloor = 309;
constexpr int kHatSlot = 30;
constexpr int kArmourSlot = 31;
constexpr int kShieldSlot = 32;
constexpr int kWieldSlot = 37;

std::vector<GameStatistic>* gStashStatistics = nullptr;

// Makes the stash the way the game's factory does for a chest: an entity
// with sixteen slots and a picture, at the record's cell.
class StashFactory : public PlainItemFactory {
 public:
  EntityID createWorldObject(const WorldObjectInfo& info) override {
    records.push_back(info);
    if (refuse) return InvalidID;
    Entity& e = gCore->entitySystem->createEntity();
    e.position = {static_cast<double>(info.x), static_cast<double>(info.y)};
    e.add(Inventory(16, false));
    Renderable r;
    r.depth = 60;
    e.add(r);
    objects.push_back(e.id);
    return e.id;
  }
  std::vector<WorldObjectInfo> records;
  std::vector<EntityID> objects;
  bool refuse = false;
};

class StashTest : public InventoryHandlerTest {
 protected:
  void SetUp() override {
    blocks.simple("rock", R"("collision": "COLLISION_TYPE_FULL")");
    blocks.simple("plank", R"("collision": "COLLISION_TYPE_PLATFORM")");
    blocks.simple("ramp", R"("collision": "COLLISION_TYPE_FULL", "geometry": "GEOMETRY_TYPE_SLOPED",
                            "is_flippable_vertically": true)");
    blocks.fg("rock").fg("plank").fg("ramp");
    InventoryHandlerTest::SetUp();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    rock = blocks.id("rock");
    SetItemFactoryForTests(&stashes);
    gStashStatistics = &statistics;
    SetAddGameStatisticForTests([](GameStatistic s) { gStashStatistics->push_back(s); });
    bloomery.id = GetResourceID("wo/bloomery");
    bloomery.resourceName = "wo/bloomery";
    bloomery.item = GetResourceID("item/bloomery");
    ASSERT_TRUE(RegisterTestResource(bloomery.id, "wo/bloomery", bloomery));
    defineItem("item/bloomery", ItemType::Attachable).name = "Bloomery";
    defineItem("item/gem").name = "Gem";
    defineItem("item/coal").name = "Coal";
    defineItem("item/arrow").name = "Arrow";
    defineItem("item/relic").special = true;
    defineItem("item/helmet", ItemType::WearableHat).name = "Helmet";
    defineItem("item/plate", ItemType::WearableArmour).name = "Plate";
    infos[GetResourceID("item/plate")].wearable.bulky = true;
    defineItem("item/tunic", ItemType::WearableArmour).name = "Tunic";
    // A floor across the middle with air above it.
    for (int x = 270; x <= 330; ++x) setCell(x, kFloor, rock);
    scene = std::make_unique<RegionScene>(&game);
    makePlayer();
    CSrand(11);
  }
  void TearDown() override {
    scene.reset();
    SetCreateAreaEmitterForTests(nullptr);
    SetAddGameStatisticForTests(nullptr);
    gStashStatistics = nullptr;
    InventoryHandlerTest::TearDown();
  }

  // A fresh player standing on the floor: 38 slots, wielding slot 37.
  void makePlayer() {
    Entity& p = makeHolder(38, 8, true, 1);
    p.position = {300.5, kFloor + 1.0};
    p.get<Humanoid>().heldSlot = kWieldSlot;
    player = p.id;
    scene->mEventState.mPlayerEntity = player;
    scene->mEventState.mAlive = true;
  }
  Entity& E(EntityID id) { return entities().getEntity(id); }
  Item& itemOf(EntityID id) { return E(id).get<Item>(); }
  Humanoid& humanoid() { return E(player).get<Humanoid>(); }
  void fillWith(const std::string& name, int from, int count) {
    for (int i = 0; i < count; ++i) putItem(player, from + i, name);
  }
  void setCause(int cause) { gCore->healthSystem->mLastPlayerDamage.damageCause = static_cast<DamageCause>(cause); }
  int carried() {
    int n = 0;
    for (int i = 0; i < 38; ++i) n += entities().has(GetInventorySlot(player, i).item) ? 1 : 0;
    return n;
  }
  std::vector<EvSetItem> setItems() { return PostedEvents<EvSetItem>(*scene); }
  struct Losses {
    int dropped;
    int destroyed;
  };
  // One death of a fresh player carrying `count` single gems, drawn from seed.
  Losses dieWithGems(int count, unsigned seed) {
    makePlayer();
    fillWith("item/gem", 0, count);
    CSrand(seed);
    scene->dropItemsOnDeath();
    setItems();
    return {static_cast<int>(scene->mDroppedItems.size()), static_cast<int>(scene->mDestroyedItems.size())};
  }

  StashFactory stashes;
  FakeGame game;
  WOInfo bloomery;
  std::unique_ptr<RegionScene> scene;
  std::vector<GameStatistic> statistics;
  std::uint16_t rock = 0;
  EntityID player;
};

// ---- how much a death takes ----

TEST_F(StashTest, WeightCountsItemsAndBigStacks) {
  Inventory inventory(8, false);
  EXPECT_EQ(InventoryDeathWeight(inventory), 0);
  const Entity& holder = makeHolder(8);
  putItem(holder.id, 0, "item/gem", 10);   // 1
  putItem(holder.id, 1, "item/gem", 11);   // 4
  putItem(holder.id, 2, "item/gem", 30);   // 4
  putItem(holder.id, 3, "item/gem", 31);   // 6
  putBlock(holder.id, 4, rock, false, 1);  // 1
  entities().removeEntity(putItem(holder.id, 5, "item/gem", 99), 3);  // being removed: nothing
  EXPECT_EQ(InventoryDeathWeight(E(holder.id).get<Inventory>()), 16);
}

TEST_F(StashTest, DrawsFollowTheWeightTable) {
  struct Row {
    int items;
    std::set<int> drops;
    std::set<int> destroys;
  };
  const Row rows[] = {
      {4, {0}, {0}}, {5, {0, 1}, {0, 1}}, {9, {0, 1}, {0, 1}}, {10, {1, 2}, {0, 1}}, {14, {1, 2}, {0, 1}},
      {15, {2, 3, 4}, {0, 1}}, {24, {2, 3, 4}, {0, 1}},
  };
  for (const Row& row : rows) {
    std::set<int> drops;
    std::set<int> destroys;
    for (unsigned seed = 1; seed <= 80; ++seed) {
      const Losses losses = dieWithGems(row.items, seed);
      drops.insert(losses.dropped);
      destroys.insert(losses.destroyed);
    }
    EXPECT_EQ(drops, row.drops) << row.items << " items";
    EXPECT_EQ(destroys, row.destroys) << row.items << " items";
  }
  // Four single items: nothing lost and no stash left.
  dieWithGems(4, 3);
  EXPECT_EQ(carried(), 4);
  EXPECT_EQ(scene->mDeathStash, InvalidID);
  ASSERT_FALSE(stashes.objects.empty());
  EXPECT_TRUE(entities().isMarkedForRemoval(stashes.objects.back()));
}

TEST_F(StashTest, CurseGiveUpAndCharacterChangeTheDraws) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    const Losses plain = dieWithGems(20, seed);

    makePlayer();
    E(player).get<Mob>().mCursed = true;
    fillWith("item/gem", 0, 20);
    CSrand(seed);
    scene->dropItemsOnDeath();
    setItems();
    EXPECT_EQ(static_cast<int>(scene->mDroppedItems.size()), 2 * plain.dropped) << seed;
    EXPECT_EQ(static_cast<int>(scene->mDestroyedItems.size()), plain.destroyed + 1) << seed;

    setCause(12);
    const Losses givenUp = dieWithGems(20, seed);
    EXPECT_EQ(givenUp.dropped, 0) << seed;
    EXPECT_EQ(givenUp.destroyed, plain.destroyed + 1) << seed;
    setCause(0);

    game.props.seed.character = 2;
    const Losses keeper = dieWithGems(20, seed);
    EXPECT_EQ(keeper.dropped + keeper.destroyed, 0) << seed;
    game.props.seed.character = 0;
  }
}

// ---- what happens to each item ----

TEST_F(StashTest, DestructionTakesTenOrFiveFromStacks) {
  game.props.seed.character = 2;  // only the curse rule destroys
  struct Row {
    const char* name;
    int count;
    int left;  // 0: the item goes
  };
  const Row rows[] = {{"item/coal", 25, 20}, {"item/arrow", 12, 2}, {"item/coal", 4, 0},
                      {"item/coal", 6, 1},   {"item/gem", 10, 0},   {"item/gem", 11, 1}};
  std::vector<EntityID> items;
  for (int i = 0; i < 6; ++i) {
    items.push_back(putItem(player, i, rows[i].name, rows[i].count));
    itemOf(items.back()).broken = true;
    itemOf(items.back()).locked = true;
  }
  scene->dropItemsOnDeath();
  ASSERT_EQ(scene->mDestroyedItems.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    const Row& row = rows[i];
    if (row.left == 0) {
      EXPECT_TRUE(entities().isMarkedForRemoval(items[i])) << row.name << " " << row.count;
      EXPECT_EQ(GetInventorySlot(player, i).item, InvalidID);
    } else {
      EXPECT_EQ(itemOf(items[i]).count, row.left) << row.name << " " << row.count;
      EXPECT_EQ(GetInventorySlot(player, i).item, items[i]);
    }
    EXPECT_FALSE(itemOf(items[i]).locked);
  }
  const LostItemEntry& coal = scene->mDestroyedItems[0].itemId == GetResourceID("item/coal")
                                  ? scene->mDestroyedItems[0]
                                  : scene->mDestroyedItems[1];
  EXPECT_TRUE(coal.isItem);
  EXPECT_EQ(coal.name, "Coal");
}

TEST_F(StashTest, MaterialsAreNeverStashed) {
  fillWith("item/coal", 0, 20);
  for (unsigned seed = 1; seed <= 10; ++seed) {
    CSrand(seed);
    scene->dropItemsOnDeath();
    EXPECT_TRUE(scene->mDroppedItems.empty());
    EXPECT_LE(scene->mDestroyedItems.size(), 1u);
  }
  EXPECT_TRUE(setItems().empty());
}

TEST_F(StashTest, ProtectedWornAndWieldedItemsStayButBlockItemsGo) {
  for (int i = 0; i < 8; ++i) putItem(player, i, "item/relic");
  for (int i = 8; i < 16; ++i) {
    itemOf(putItem(player, i, "item/gem")).special = true;  // from the starting kit
  }
  putItem(player, kHatSlot, "item/helmet");
  putItem(player, kArmourSlot, "item/tunic");
  putItem(player, kWieldSlot, "item/gem", 5);
  humanoid().wornSlot[0] = kHatSlot;
  humanoid().wornSlot[1] = kArmourSlot;
  // A block item carries no item type, so its kit flag does not keep it.
  const EntityID block = putBlock(player, 20, rock, true, 3);
  itemOf(block).special = true;

  // Twenty items: at least two to drop, but only the block item may go.
  scene->dropItemsOnDeath();
  const std::vector<LostItemEntry>& lost =
      scene->mDroppedItems.empty() ? scene->mDestroyedItems : scene->mDroppedItems;
  ASSERT_EQ(scene->mDroppedItems.size() + scene->mDestroyedItems.size(), 1u);
  EXPECT_FALSE(lost[0].isItem);
  EXPECT_EQ(lost[0].blockType, rock);
  EXPECT_FALSE(lost[0].foreground);
  EXPECT_EQ(lost[0].name, ItemDisplayName(itemOf(block)));
  EXPECT_EQ(GetInventorySlot(player, 20).item, InvalidID);
  EXPECT_EQ(carried(), 19);
  EXPECT_EQ(humanoid().wornSlot[0], kHatSlot);
}

TEST_F(StashTest, CursesDestroyWornItemsWhateverTheDraws) {
  game.props.seed.character = 2;
  int takenOff = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    makePlayer();
    const EntityID helmet = putItem(player, kHatSlot, "item/helmet");
    humanoid().wornSlot[0] = kHatSlot;
    itemOf(helmet).cursed = true;
    itemOf(helmet).curseBinding = true;
    // Broken and locked: always destroyed, worn or not.
    const EntityID plate = putItem(player, 3, "item/plate");
    itemOf(plate).broken = true;
    itemOf(plate).locked = true;
    CSrand(seed);
    scene->dropItemsOnDeath();
    EXPECT_TRUE(entities().isMarkedForRemoval(plate));
    if (entities().isMarkedForRemoval(helmet)) {
      ++takenOff;
      EXPECT_EQ(humanoid().wornSlot[0], -2);
      EXPECT_FALSE(itemOf(helmet).cursed || itemOf(helmet).curseBinding || itemOf(helmet).locked);
      EXPECT_EQ(scene->mDestroyedItems.size(), 2u);
    } else {
      EXPECT_EQ(humanoid().wornSlot[0], kHatSlot);
      EXPECT_TRUE(itemOf(helmet).cursed);
      EXPECT_EQ(scene->mDestroyedItems.size(), 1u);
    }
  }
  // About three in four.
  EXPECT_GT(takenOff, 20);
  EXPECT_LT(takenOff, 40);

  // A broken, cursed worn armour comes off too.
  makePlayer();
  const EntityID armour = putItem(player, kArmourSlot, "item/tunic");
  humanoid().wornSlot[1] = kArmourSlot;
  itemOf(armour).broken = true;
  itemOf(armour).cursed = true;
  itemOf(armour).curseBinding = true;
  scene->dropItemsOnDeath();
  EXPECT_EQ(humanoid().wornSlot[1], -2);
  EXPECT_FALSE(itemOf(armour).curseBinding);
  EXPECT_TRUE(entities().isMarkedForRemoval(armour));
}

TEST_F(StashTest, ADestroyedItemIsRecordedAsItselfNotAsTheWieldedOne) {
  defineItem("item/minipick").name = "Minipick";
  defineItem("item/paddlesword").name = "Paddlesword";
  putItem(player, kWieldSlot, "item/minipick");
  // Broken and locked: destroyed whatever the draws.
  const EntityID sword = putItem(player, 3, "item/paddlesword");
  itemOf(sword).broken = true;
  itemOf(sword).locked = true;
  scene->dropItemsOnDeath();
  ASSERT_EQ(scene->mDestroyedItems.size(), 1u);
  EXPECT_TRUE(scene->mDestroyedItems[0].isItem);
  EXPECT_EQ(scene->mDestroyedItems[0].itemId, GetResourceID("item/paddlesword"));
  EXPECT_EQ(scene->mDestroyedItems[0].name, ItemDisplayName(itemOf(sword)));
}

TEST_F(StashTest, HeavyArmourBreaksInFallsAndOnSpikes) {
  game.props.seed.character = 2;
  struct Row {
    int cause;
    const char* armour;
    bool breaks;
  };
  const Row rows[] = {{5, "item/plate", true},
                      {6, "item/plate", true},
                      {1, "item/plate", false},
                      {12, "item/plate", false},
                      {5, "item/tunic", false}};
  for (const Row& row : rows) {
    makePlayer();
    statistics.clear();
    const EntityID armour = putItem(player, kArmourSlot, row.armour);
    humanoid().wornSlot[1] = kArmourSlot;
    putItem(player, 0, "item/gem");
    setCause(row.cause);
    scene->dropItemsOnDeath();
    EXPECT_EQ(itemOf(armour).broken, row.breaks) << row.cause << " " << row.armour;
    EXPECT_EQ(scene->mBrokenItems.size(), row.breaks ? 1u : 0u);
    EXPECT_EQ(statistics.size(), row.breaks ? 1u : 0u);
    if (row.breaks) {
      EXPECT_EQ(statistics[0], GameStatistic::ItemsBroken);
      EXPECT_EQ(scene->mBrokenItems[0].name, "Plate");
      EXPECT_EQ(GetInventorySlot(player, kArmourSlot).item, armour);  // still worn
    }
  }
  // A worn armour without an item type is a broken invariant.
  makePlayer();
  putBlock(player, kArmourSlot, rock, false, 1);
  humanoid().wornSlot[1] = kArmourSlot;
  TQ_EXPECT_FATAL(scene->dropItemsOnDeath(), "Check failed: (itemInfo != nullptr): ");
}

// ---- the stash ----

TEST_F(StashTest, DroppedItemsGoIntoTheHiddenStashBySetItem) {
  game.props.stats.deaths = 4;
  fillWith("item/gem", 0, 20);
  CSrand(2);
  scene->dropItemsOnDeath();
  ASSERT_EQ(stashes.records.size(), 1u);
  const WorldObjectInfo& record = stashes.records[0];
  EXPECT_EQ(record.type, GetResourceID("wo/stash"));
  EXPECT_EQ(record.kind, WorldObjectType::WorldObject);
  EXPECT_EQ(record.y, kFloor + 1);
  EXPECT_TRUE(record.x == 299 || record.x == 300) << record.x;
  EXPECT_EQ(record.attachX, record.x);
  EXPECT_EQ(record.attachY, kFloor);

  const EntityID stash = scene->mDeathStash;
  ASSERT_TRUE(entities().has(stash));
  EXPECT_TRUE(E(stash).get<Inventory>().isDeathStash);
  EXPECT_EQ(E(stash).get<Inventory>().deathStashExpiry, 5);
  EXPECT_FALSE(E(stash).get<Renderable>().show);

  std::vector<int> delays;
  const std::vector<EvSetItem> sets = PostedEvents<EvSetItem>(*scene, &delays);
  ASSERT_GE(sets.size(), 2u);
  ASSERT_EQ(sets.size(), scene->mDroppedItems.size());
  for (std::size_t i = 0; i < sets.size(); ++i) {
    EXPECT_EQ(sets[i].entity, stash);
    EXPECT_EQ(sets[i].index, static_cast<int>(i));
    EXPECT_EQ(delays[i], 0);
    EXPECT_EQ(FindInventoryIndexOfItem(player, sets[i].itemId), -2);  // out of the player's slots
    EXPECT_TRUE(entities().has(sets[i].itemId));
  }
  EXPECT_EQ(scene->mDroppedItems[0].name, "Gem");
}

TEST_F(StashTest, StandingCellsAreAirOverFirmGround) {
  const int y = 400;
  setCell(300, y, rock);
  setCell(301, y, blocks.id("plank"));
  setCell(302, y, blocks.id("ramp"));
  Block flipped(blocks.id("ramp"));
  flipped.flipV = true;
  world->setBlock(303, y, flipped);
  setCell(304, y, rock);
  setCell(304, y + 1, rock);  // covered: not air
  setCell(304, y + 2, 0);
  const std::vector<sf::Vector2i> cells = FindStandingCells(299, y + 3, 7, 3);
  EXPECT_EQ(cells, (std::vector<sf::Vector2i>{{300, y + 1}, {303, y + 1}, {304, y + 2}}));

  // Cells whose ground lies outside the world's bounds do not count.
  world->bounds = sf::IntRect(256, 511, 256, 511 - y);
  EXPECT_EQ(FindStandingCells(299, y + 3, 7, 3), (std::vector<sf::Vector2i>{{304, y + 2}}));
}

TEST_F(StashTest, SearchWidensAndGivesUpBeyondThirtyCells) {
  // No floor near the player: the nearest ground is 8 cells to the right.
  for (int x = 270; x <= 330; ++x) setCell(x, kFloor, 0);
  setCell(308, kFloor, rock);
  fillWith("item/gem", 0, 20);
  scene->dropItemsOnDeath();
  ASSERT_EQ(stashes.records.size(), 1u);
  EXPECT_EQ(stashes.records[0].x, 308);
  const EntityID first = scene->mDeathStash;
  EXPECT_NE(first, InvalidID);

  // Beyond the largest square: nothing happens at all.
  setItems();
  makePlayer();
  setCell(308, kFloor, 0);
  setCell(316, kFloor, rock);
  fillWith("item/gem", 0, 20);
  const EntityID cursed = putItem(player, 25, "item/gem");
  itemOf(cursed).broken = true;
  itemOf(cursed).cursed = true;
  scene->dropItemsOnDeath();
  EXPECT_EQ(stashes.records.size(), 1u);
  EXPECT_EQ(carried(), 21);
  EXPECT_TRUE(itemOf(cursed).cursed);
  EXPECT_TRUE(scene->mDroppedItems.empty() && scene->mDestroyedItems.empty());
  EXPECT_EQ(scene->mDeathStash, first);  // no new stash: the last one is still named

  // A cell where the object cannot be made is passed over.
  setCell(316, kFloor, 0);
  setCell(300, kFloor, rock);
  stashes.refuse = true;
  scene->dropItemsOnDeath();
  EXPECT_EQ(stashes.records.size(), 9u);  // the one cell, tried in each of the eight squares
  EXPECT_EQ(carried(), 21);
}

// ---- removal ----

TEST_F(StashTest, OldStashesGoWithTheirItems) {
  game.props.stats.deaths = 2;
  const auto makeStash = [&](int expiry, bool isStash) {
    Entity& e = makeHolder(16);
    e.get<Inventory>().isDeathStash = isStash;
    e.get<Inventory>().deathStashExpiry = expiry;
    return std::pair{e.id, putItem(e.id, 3, "item/gem")};
  };
  const auto old = makeStash(1, true);
  const auto recent = makeStash(2, true);
  const auto chest = makeStash(0, false);
  LogCapture log;
  scene->destroyPlayerStashes(true);
  EXPECT_TRUE(entities().isMarkedForRemoval(old.first));
  EXPECT_TRUE(entities().isMarkedForRemoval(old.second));
  EXPECT_TRUE(entities().has(recent.first));

  scene->removeDeathStashes(false);
  EXPECT_TRUE(entities().isMarkedForRemoval(recent.first));
  EXPECT_TRUE(entities().isMarkedForRemoval(recent.second));
  EXPECT_TRUE(entities().has(chest.first));
  EXPECT_TRUE(entities().has(chest.second));
  EXPECT_FALSE(log.contains("Tried to remove invalid entity"));
}

TEST_F(StashTest, WithModifierThreeTheNextDeathTakesThePreviousStash) {
  const auto die = [&] {
    makePlayer();
    fillWith("item/gem", 0, 20);
    EvKillEntity kill;
    kill.entity = player;
    scene->stream(kill, 0);
    scene->processEvents();
    return scene->mDeathStash;
  };
  scene->mPump.setHost(scene.get());  // as the region's set-up does
  for (const bool modifier : {false, true}) {
    if (modifier) game.props.seed.addModifier(3);
    game.props.stats.deaths = 0;
    const EntityID first = die();
    ASSERT_TRUE(entities().has(first));
    game.props.stats.deaths = 1;  // the death counted
    scene->removeDeathStashes(true);  // the world step's removal of expired stashes
    EXPECT_TRUE(entities().has(first));

    const EntityID second = die();
    EXPECT_EQ(entities().has(first), !modifier) << modifier;
    EXPECT_TRUE(entities().has(second));
    scene->removeDeathStashes(false);
  }
}

// The editor's character swap in debug mode: the death keeps the inventory
// but for what is cursed or locked, builds no stash and shows nothing, also
// not the lost items of the death before.
TEST_F(StashTest, ASwapDeathInDebugModeKeepsTheInventory) {
  scene->mPump.setHost(scene.get());
  gCore->graphicsSettings.betterPhysics = true;
  const auto die = [&] {
    EvKillEntity kill;
    kill.entity = player;
    scene->stream(kill, 0);
    scene->processEvents();
  };
  fillWith("item/gem", 0, 20);
  CSrand(2);
  die();
  ASSERT_EQ(stashes.records.size(), 1u);
  ASSERT_FALSE(scene->mDroppedItems.empty());
  setItems();

  for (const bool swap : {false, true}) {
    SCOPED_TRACE(swap);
    makePlayer();
    fillWith("item/gem", 0, 20);
    const EntityID cursed = putItem(player, kHatSlot, "item/helmet");
    itemOf(cursed).cursed = true;
    humanoid().wornSlot[0] = kHatSlot;
    const EntityID locked = putItem(player, 25, "item/gem");
    itemOf(locked).locked = true;
    scene->mDebugMode = true;
    scene->mCharacterSwap = swap;
    scene->mInCutscene = false;
    const std::size_t notices = gCore->getNotifications().size();
    const std::size_t records = stashes.records.size();
    die();
    if (!swap) {
      // Debug mode alone: the plain death with its stash and its screen.
      EXPECT_EQ(stashes.records.size(), records + 1);
      EXPECT_TRUE(scene->mInCutscene);
      continue;
    }
    EXPECT_EQ(stashes.records.size(), records);
    EXPECT_TRUE(setItems().empty());
    EXPECT_EQ(carried(), 20);
    EXPECT_TRUE(E(cursed).removing);
    EXPECT_TRUE(E(locked).removing);
    EXPECT_EQ(humanoid().wornSlot[0], -2);
    EXPECT_FALSE(scene->mCharacterSwap);
    EXPECT_FALSE(scene->mInCutscene);
    EXPECT_EQ(gCore->getNotifications().size(), notices);
  }
}

TEST_F(StashTest, EmptiedStashesVanishWithAPuff) {
  std::vector<std::string> puffs;
  SetCreateAreaEmitterForTests([&](int layer, float stage, sf::Vector2<double> pos, float w, float h) {
    puffs.push_back(std::to_string(layer) + " " + std::to_string(stage).substr(0, 3) + " " +
                    std::to_string(pos.x).substr(0, 5) + " " + std::to_string(pos.y).substr(0, 5) + " " +
                    std::to_string(w).substr(0, 3) + " " + std::to_string(h).substr(0, 3));
    return EntityID();
  });
  Entity& empty = makeHolder(16, 0, true);
  empty.position = {310.0, 320.0};
  empty.get<Renderable>().depth = 70;
  empty.get<Inventory>().isDeathStash = true;
  Entity& full = makeHolder(16, 0, true);
  full.get<Inventory>().isDeathStash = true;
  putItem(full.id, 15, "item/gem");
  Entity& chest = makeHolder(16, 0, true);
  const EntityID emptyId = empty.id;
  const EntityID fullId = full.id;
  const EntityID chestId = chest.id;

  scene->removeEmptyDeathStashes();
  EXPECT_EQ(puffs, (std::vector<std::string>{"71 0.5 310.5 320.5 1.0 1.0"}));
  EXPECT_TRUE(entities().isMarkedForRemoval(emptyId));
  EXPECT_TRUE(entities().has(fullId));
  EXPECT_TRUE(entities().has(chestId));
  // A stash already on its way is not visited again.
  scene->removeEmptyDeathStashes();
  EXPECT_EQ(puffs.size(), 1u);
}

}  // namespace
}  // namespace tq::test
