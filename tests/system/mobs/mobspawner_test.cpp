// The mob spawner: view and active area, the frame step (delay, history,
// log expiry), carrying out requests with their charges and log lines,
// events, items given and single mobs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer/installed_sprites.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "system/support/null_item_factory.h"
#include "system/support/spawner_fixture.h"
#include "tq/common/random/random.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/craftlisticon.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/system/core/core.h"
#include "tq/scene/region/scene/events.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

// Makes plain item entities and notes the random source each was made with.
class SourceRecordingFactory : public NullItemFactory {
 public:
  EntityID createItem(ResourceID itemInfo) override {
    sources.push_back(gWorldGenRandom);
    if (refuse) return InvalidID;
    Entity& e = gCore->entitySystem->createEntity();
    Item item;
    item.itemInfoId = itemInfo;
    e.add(item);
    return e.id;
  }
  std::vector<Random*> sources;
  bool refuse = false;
};

class MobSpawnerTest : public SpawnerTest {
 protected:
  // A request of a creature at a position, charged as given.
  MobSpawnRequest request(ResourceID mob, double x, double y, float cost, SpawnCategory category) {
    MobSpawnRequest r;
    r.mob = mob;
    r.x = x;
    r.y = y;
    r.areaWeight = cost;
    r.areaKind = static_cast<int>(category);
    return r;
  }

  const MobSpawner::SubchunkCosts& cell(int sx, int sy) const {
    return spawner.mSubchunkCosts[sx + sy * spawner.mSubchunksWide];
  }
};

TEST_F(MobSpawnerTest, ViewSizeSetsRadiusMarginAndActiveArea) {
  struct Case {
    int wide, high;
    sf::Vector2<int> radius, active;
  };
  const Case cases[] = {{1, 1, {1, 1}, {4, 4}}, {9, 9, {3, 2}, {6, 5}}, {3, 2, {2, 1}, {5, 4}}, {0, 0, {1, 1}, {4, 4}}};
  for (const Case& c : cases) {
    spawner.setViewSize(c.wide, c.high);
    EXPECT_EQ(spawner.mViewRadius, c.radius) << c.wide << " x " << c.high;
    EXPECT_EQ(spawner.mViewMargin, (sf::Vector2<int>{3, 3}));
    EXPECT_EQ(spawner.mActiveRadius, c.active) << c.wide << " x " << c.high;
  }
}

TEST_F(MobSpawnerTest, ActiveAreaIsMeasuredInSubchunksFromThePlayers) {
  spawner.setViewSize(1, 1);                     // active radius (4, 4)
  spawner.setPlayerPosition({10 * 16 + 3.5, 5 * 16 + 15.9});
  EXPECT_EQ(spawner.mPlayerSubchunk, (sf::Vector2<int>{10, 5}));
  EXPECT_FALSE(spawner.isOutsideActiveArea({13 * 16 + 15.9, 8 * 16.0}));
  EXPECT_EQ(spawner.subchunkDistance({13 * 16 + 15.9, 8 * 16.0}), (sf::Vector2<int>{3, 3}));
  EXPECT_TRUE(spawner.isOutsideActiveArea({14 * 16.0, 5 * 16.0}));
  EXPECT_TRUE(spawner.isOutsideActiveArea({10 * 16.0, 1 * 16.0 + 15.0}));
  // Cells are floored: just left of sub-chunk 6 is sub-chunk 5, four away.
  EXPECT_TRUE(spawner.isOutsideActiveArea({6 * 16 - 0.01, 5 * 16.0}));
}

TEST_F(MobSpawnerTest, InactiveUpdateChangesNothing) {
  setUpRegion(RegionType::Town);
  spawner.mSpawnLog.push_back({0.0f, "kept"});
  spawner.update(10.0);
  EXPECT_EQ(spawner.mClock, 0.0f);
  EXPECT_EQ(spawner.mPassTimer, 0.0);
  EXPECT_EQ(spawner.mHistoryTimer, 999.0);
  EXPECT_EQ(spawner.mPositionHistory.count, 0);
  EXPECT_EQ(spawner.getSpawnLog(), std::vector<std::string>{"kept"});
}

TEST_F(MobSpawnerTest, StartDelayHoldsUpdateUntilItRunsOut) {
  setUpRegion(RegionType::Invalid);
  spawner.mActive = true;
  spawner.mStartDelay = 10.0;
  for (int i = 0; i < 9; ++i) spawner.update(1.0);
  EXPECT_EQ(spawner.mClock, 0.0f);
  EXPECT_DOUBLE_EQ(spawner.mStartDelay, 1.0);
  spawner.update(1.0);  // the delay reaches 0 in this frame, which runs
  EXPECT_EQ(spawner.mStartDelay, 0.0);
  EXPECT_EQ(spawner.mClock, 1.0f);
}

TEST_F(MobSpawnerTest, HistorySamplesGiveThePlayersVelocity) {
  setUpRegion(RegionType::Invalid);
  spawner.mActive = true;
  spawner.setPlayerPosition({10.7, -3.5});
  spawner.update(0.01);  // the first update samples at once
  ASSERT_EQ(spawner.mPositionHistory.count, 1);
  EXPECT_EQ(spawner.mPositionHistory.entries[0], (sf::Vector2<int>{10, -3}));  // truncated
  EXPECT_EQ(spawner.mPlayerVelocity, (sf::Vector2<double>{0.0, 0.0}));
  spawner.update(0.5);  // not above half a second: no sample
  EXPECT_EQ(spawner.mPositionHistory.count, 1);

  std::vector<double> vx;
  for (int x = 12; x <= 26; x += 2) {
    spawner.setPlayerPosition({static_cast<double>(x), -3.0});
    spawner.update(0.51);
    vx.push_back(spawner.mPlayerVelocity.x);
  }
  // Nine samples 10 .. 26: over the last eight, 26 - 12.
  EXPECT_EQ(vx.front(), 2.0);
  EXPECT_EQ(vx.back(), 14.0);

  // A full ring drops its oldest sample.
  for (int i = 0; i < 40; ++i) {
    spawner.setPlayerPosition({100.0 + i, 0.0});
    spawner.update(0.51);
  }
  EXPECT_EQ(spawner.mPositionHistory.count, MobSpawner::kHistorySize);
  EXPECT_EQ(spawner.mPlayerVelocity.x, 7.0);
}

TEST_F(MobSpawnerTest, SpawnLogKeepsFiveSecondsOldestFirst) {
  setUpRegion(RegionType::Invalid);
  spawner.mActive = true;
  spawner.mSpawnLog.push_back({0.0f, "a"});
  spawner.mSpawnLog.push_back({2.0f, "b"});
  spawner.mSpawnLog.push_back({4.0f, "c"});
  spawner.update(5.0);
  EXPECT_EQ(spawner.getSpawnLog(), (std::vector<std::string>{"a", "b", "c"}));  // 5.0 is not past 0 + 5
  spawner.update(1.5);
  EXPECT_EQ(spawner.getSpawnLog(), (std::vector<std::string>{"b", "c"}));
  spawner.update(1.0);
  EXPECT_EQ(spawner.getSpawnLog(), (std::vector<std::string>{"c"}));
}

TEST_F(MobSpawnerTest, SetupRegionNeedsAWorld) {
  gCore->world = nullptr;
  TQ_EXPECT_FATAL(spawner.setupRegion(), "Check failed: (gCore->world != nullptr): ");
  gCore->world = world.get();
}

TEST_F(MobSpawnerTest, SetupRegionSizesTheGridAndResetsTheClock) {
  spawner.mClock = 7.0f;
  spawner.mStartDelay = 3.0;
  setUpRegion(RegionType::Mountain);
  EXPECT_EQ(spawner.mWorld, world.get());
  EXPECT_TRUE(spawner.mDynamicSpawning);
  EXPECT_EQ(spawner.mSubchunksWide, 48);
  EXPECT_EQ(spawner.mSubchunksHigh, 48);
  EXPECT_EQ(spawner.mSubchunkCosts.size(), 48u * 48u);
  EXPECT_EQ(spawner.mClock, 0.0f);
  EXPECT_EQ(spawner.mStartDelay, 0.0);
  EXPECT_GE(spawner.mCyclePhase, 0.0);
  EXPECT_LE(spawner.mCyclePhase, 1.0);
  for (RegionType type : {RegionType::Town, RegionType::ForestNew}) {
    setUpRegion(type);
    EXPECT_TRUE(spawner.mDynamicSpawning);
  }
  for (RegionType type : {RegionType::Invalid, RegionType::GenericCave, RegionType::Seed}) {
    setUpRegion(type);
    EXPECT_FALSE(spawner.mDynamicSpawning);
  }
}

TEST_F(MobSpawnerTest, RequestIsChargedToItsSubchunkAndLogged) {
  setUpRegion(RegionType::Invalid);
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 0.8f, SpawnCategory::Enemy);
  const auto [id, cost] =
      spawner.processSpawnRequest(request(goblin, 3 * 16 + 2.5, 4 * 16 + 0.5, 0.8f, SpawnCategory::Enemy));
  ASSERT_NE(id, InvalidID);
  EXPECT_FLOAT_EQ(cost, 0.8f);
  EXPECT_FLOAT_EQ(cell(3, 4).cost[3], 0.8f);
  EXPECT_FLOAT_EQ(spawner.getBudget(SpawnCategory::Enemy).live, 0.8f);
  EXPECT_EQ(spawner.mTrackedMobs.count(id), 1u);
  EXPECT_EQ(spawner.mMobSubchunks.at(id), (sf::Vector2<int>{3, 4}));
  const Mob& mob = GetEntity(id).get<Mob>();
  EXPECT_FLOAT_EQ(mob.cost, 0.8f);
  EXPECT_EQ(mob.bank, 3);
  EXPECT_FALSE(mob.hasSpecialIcon);
  EXPECT_EQ(spawner.getSpawnLog(),
            std::vector<std::string>{"+ [   enemy: 0.8] ID(" + std::to_string(id.value) + ") Goblin"});
}

TEST_F(MobSpawnerTest, LogLinesPadCategoryAndCost) {
  struct Case {
    SpawnCategory category;
    float cost;
    const char* text;
  };
  const Case cases[] = {{SpawnCategory::Enemy, 1.0f, "+ [   enemy:   1] ID(7) x"},
                        {SpawnCategory::Ambient, 0.0f, "+ [ ambient:   0] ID(7) x"},
                        {SpawnCategory::Animal, 0.125f, "+ [  animal: 0.12] ID(7) x"},
                        {SpawnCategory::Misc, 12.0f, "+ [    misc:  12] ID(7) x"},
                        {SpawnCategory::Persist, 150.0f, "+ [ persist: 1.5e+02] ID(7) x"}};
  for (const Case& c : cases) EXPECT_EQ(SpawnLogLine('+', c.category, c.cost, EntityID{7u}, "x"), c.text);
}

TEST_F(MobSpawnerTest, ChargesByKindOfRequest) {
  setUpRegion(RegionType::Invalid);
  const ResourceID pig = mobType("mob/pig_test", "Pig", 0.5f, SpawnCategory::Animal);

  // Persistent: cost 1 in Persist, neither charged nor tracked.
  MobSpawnRequest persistent = request(pig, 100.0, 100.0, 0.5f, SpawnCategory::Animal);
  persistent.untracked = true;
  const auto [kept, keptCost] = spawner.processSpawnRequest(persistent);
  EXPECT_FLOAT_EQ(keptCost, 1.0f);
  EXPECT_EQ(GetEntity(kept).get<Mob>().bank, static_cast<int>(SpawnCategory::Persist));
  EXPECT_TRUE(spawner.mTrackedMobs.empty());
  EXPECT_TRUE(spawner.mMobSubchunks.empty());
  EXPECT_EQ(spawner.getBudget(SpawnCategory::Persist).live, 0.0f);
  EXPECT_EQ(spawner.getBudget(SpawnCategory::Animal).live, 0.0f);
  EXPECT_EQ(spawner.getSpawnLog().back().substr(0, 17), "+ [ persist:   1]");

  // Free unless first: tracked at cost 0 when not first, full cost when first.
  MobSpawnRequest free = request(pig, 100.0, 100.0, 0.5f, SpawnCategory::Animal);
  free.freeUnlessFirst = true;
  const auto [second, secondCost] = spawner.processSpawnRequest(free, false);
  EXPECT_EQ(secondCost, 0.0f);
  EXPECT_EQ(spawner.mTrackedMobs.count(second), 1u);
  EXPECT_EQ(spawner.getSpawnLog().back(), "+ [  animal:   0] ID(" + std::to_string(second.value) + ") Pig");
  EXPECT_FLOAT_EQ(spawner.processSpawnRequest(free, true).second, 0.5f);

  // A cost left at -1: charged as nothing, the mob keeps 0, and its
  // removal gives back exactly what was charged.
  const auto [raw, rawCost] = spawner.processSpawnRequest(request(pig, 100.0, 100.0, -1.0f, SpawnCategory::Animal));
  EXPECT_EQ(rawCost, 0.0f);
  EXPECT_EQ(GetEntity(raw).get<Mob>().cost, 0.0f);
  EXPECT_FLOAT_EQ(spawner.getBudget(SpawnCategory::Animal).live, 0.5f);
  EXPECT_FLOAT_EQ(cell(6, 6).cost[2], 0.5f);
  EvKillEntity gone;
  gone.entity = raw;
  spawner.onEvent(EV_KILL_ENTITY, &gone);
  EXPECT_FLOAT_EQ(spawner.getBudget(SpawnCategory::Animal).live, 0.5f);
  EXPECT_FLOAT_EQ(cell(6, 6).cost[2], 0.5f);
}

TEST_F(MobSpawnerTest, RequestsThatMakeNoMobChangeNothing) {
  setUpRegion(RegionType::Invalid);
  const ResourceID pig = mobType("mob/pig_test", "Pig", 0.5f, SpawnCategory::Animal);
  LogCapture log;
  MobSpawnRequest odd = request(pig, 100.0, 100.0, 0.5f, SpawnCategory::Animal);
  odd.type = static_cast<MobType>(4);
  EXPECT_EQ(spawner.processSpawnRequest(odd), (std::pair<EntityID, float>{InvalidID, 0.0f}));
  EXPECT_TRUE(log.contains("Unhandled Mob Spawn Request. Type: 4"));
  EXPECT_TRUE(built.empty());

  failBuilds = true;
  for (MobType type : {MobType::Mob, MobType::Human, MobType::Humanoid}) {
    MobSpawnRequest r = request(pig, 100.0, 100.0, 0.5f, SpawnCategory::Animal);
    r.type = type;
    EXPECT_EQ(spawner.processSpawnRequest(r), (std::pair<EntityID, float>{InvalidID, 0.0f}));
  }
  EXPECT_EQ(built.size(), 3u);
  EXPECT_TRUE(spawner.getSpawnLog().empty());
  EXPECT_TRUE(spawner.mTrackedMobs.empty());
  EXPECT_EQ(spawner.getBudget(SpawnCategory::Animal).live, 0.0f);
}

TEST_F(MobSpawnerTest, HumanoidsAreNamedByTheirEntity) {
  setUpRegion(RegionType::Invalid);
  MobSpawnRequest r = request(ResourceID{}, 40.0, 40.0, 1.0f, SpawnCategory::Enemy);
  r.type = MobType::Humanoid;
  r.name = "Bandit Bob";
  const EntityID id = spawner.processSpawnRequest(r).first;
  EXPECT_EQ(spawner.getSpawnLog().back(), "+ [   enemy:   1] ID(" + std::to_string(id.value) + ") Bandit Bob");
}

TEST_F(MobSpawnerTest, SpecialItemsMarkTheMob) {
  setUpRegion(RegionType::Invalid);
  SetCraftIconTextureSource([](ResourceID) -> const sf::Texture* { return nullptr; });
  InstalledSprites sprites;
  sprites.use({Map("sprite/gui/i_special_key", {Mode("icon", {Frame(0, 0, 12, 12, 6, 6)})}),
               Map("sprite/gui/i_special_other", {Mode("icon", {Frame(12, 0, 12, 12, 6, 6)})})});
  const ResourceID pig = mobType("mob/pig_test", "Pig", 0.5f, SpawnCategory::Animal);

  struct Case {
    std::vector<const char*> items;
    bool icon;
    int left;  // of the icon's frame
  };
  const Case cases[] = {{{"item/apple", "item/key_gold"}, true, 0}, {{"item/apple"}, true, 12}, {{}, false, 0}};
  for (const Case& c : cases) {
    MobSpawnRequest r = request(pig, 100.0, 100.0, 0.5f, SpawnCategory::Animal);
    for (const char* item : c.items) r.items.push_back(GetResourceID(item));
    const Mob& mob = GetEntity(spawner.processSpawnRequest(r).first).get<Mob>();
    EXPECT_EQ(mob.hasSpecialIcon, c.icon);
    EXPECT_EQ(mob.specialItems.size(), c.items.size());
    if (!c.icon) continue;
    EXPECT_EQ(mob.specialIcon.getTextureRect().left, c.left);
    EXPECT_EQ(mob.specialIconOffset, (sf::Vector2<double>{0.0, 5.0}));
  }

  sprites.use({});
  MobSpawnRequest r = request(pig, 100.0, 100.0, 0.5f, SpawnCategory::Animal);
  r.items.push_back(GetResourceID("item/key_iron"));
  TQ_EXPECT_FATAL(spawner.processSpawnRequest(r), "Check failed: (smap != nullptr): ");
  SetCraftIconTextureSource(nullptr);
}

TEST_F(MobSpawnerTest, PopInGrowsTheMobIntoView) {
  setUpRegion(RegionType::Invalid);
  withRenderable = true;
  const ResourceID pig = mobType("mob/pig_test", "Pig", 0.5f, SpawnCategory::Animal);
  MobSpawnRequest r = request(pig, 100.0, 100.0, 0.5f, SpawnCategory::Animal);
  EXPECT_FALSE(GetEntity(spawner.processSpawnRequest(r).first).get<Renderable>().growIn);
  r.spriteFlag = true;
  EXPECT_TRUE(GetEntity(spawner.processSpawnRequest(r).first).get<Renderable>().growIn);
}

TEST_F(MobSpawnerTest, KillEventsUntrackAndOtherEventsDoNot) {
  setUpRegion(RegionType::Invalid);
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 0.8f, SpawnCategory::Enemy);
  const EntityID id = spawner.processSpawnRequest(request(goblin, 100.0, 100.0, 0.8f, SpawnCategory::Enemy)).first;

  EvRemovedEntity removed;
  removed.entity = id;
  spawner.onEvent(removed.kKind, &removed);
  EXPECT_EQ(spawner.mTrackedMobs.count(id), 1u);

  // The region's event pump hands the spawner its events.
  EventStreamer own;
  EventPump pump(own);
  pump.setMobSpawner(&spawner);
  EvKillEntity kill;
  kill.entity = id;
  pump.broadcastEvent(kill);
  EXPECT_TRUE(spawner.mTrackedMobs.empty());
  EXPECT_TRUE(spawner.mMobSubchunks.empty());
  EXPECT_NEAR(spawner.getBudget(SpawnCategory::Enemy).live, 0.0f, 1e-6);
  EXPECT_EQ(spawner.getSpawnLog().back(), "- [   enemy: 0.8] ID(" + std::to_string(id.value) + ") Goblin");
}

TEST_F(MobSpawnerTest, ClearForgetsMobsAndLogButKeepsBudgets) {
  setUpRegion(RegionType::Invalid);
  const ResourceID goblin = mobType("mob/goblin_test", "Goblin", 0.8f, SpawnCategory::Enemy);
  spawner.processSpawnRequest(request(goblin, 100.0, 100.0, 0.8f, SpawnCategory::Enemy));
  spawner.mPassTimer = 1.5;
  spawner.clear();
  EXPECT_TRUE(spawner.mTrackedMobs.empty());
  EXPECT_TRUE(spawner.mMobSubchunks.empty());
  EXPECT_TRUE(spawner.getSpawnLog().empty());
  EXPECT_EQ(spawner.mPassTimer, 0.0);
  EXPECT_FLOAT_EQ(spawner.getBudget(SpawnCategory::Enemy).live, 0.8f);
  EXPECT_FLOAT_EQ(cell(6, 6).cost[3], 0.8f);
}

TEST_F(MobSpawnerTest, GiveItemPostsWhatPutsTheItemOn) {
  SourceRecordingFactory factory;
  SetItemFactoryForTests(&factory);
  Entity& owner = makeEntity("owner");
  owner.add(Inventory(16, false));
  const EntityID target = owner.id;
  Random random(5);

  const EntityID worn = spawner.giveItem(random, target, GetResourceID("item/hat_test"), -1, 0);
  ASSERT_NE(worn, InvalidID);
  EXPECT_EQ(factory.sources, std::vector<Random*>{&random});
  EXPECT_EQ(gWorldGenRandom, nullptr);
  std::vector<int> delays;
  const auto gives = PostedEvents<EvGiveItem>(spawner, &delays);
  ASSERT_EQ(gives.size(), 1u);
  EXPECT_EQ(delays, std::vector<int>{1});
  EXPECT_EQ(gives[0].entity, target);
  EXPECT_EQ(gives[0].itemId, worn);
  EXPECT_FALSE(gives[0].wield);
  EXPECT_TRUE(gives[0].wear);

  const EntityID armour = spawner.giveItem(random, target, GetResourceID("item/armour_test"), 3, 1);
  std::vector<std::pair<int, int>> posted;  // kind, delay
  VisitPostedEvents(spawner, [&](int kind, int delay, const void* record) {
    posted.emplace_back(kind, delay);
    if (kind == EV_SET_ITEM) {
      EXPECT_EQ(static_cast<const EvSetItem*>(record)->itemId, armour);
      EXPECT_EQ(static_cast<const EvSetItem*>(record)->index, 3);
    }
    if (kind == EV_WEAR_ITEM) {
      EXPECT_EQ(static_cast<const EvWearItem*>(record)->part, Wearable::Armour);
    }
  });
  EXPECT_EQ(posted, (std::vector<std::pair<int, int>>{{EV_SET_ITEM, 1}, {EV_WEAR_ITEM, 2}}));
  EXPECT_TRUE(GetEntity(target).get<Inventory>().getSlot(3).reserved);
  EXPECT_FALSE(GetEntity(target).get<Inventory>().getSlot(2).reserved);

  factory.refuse = true;
  EXPECT_EQ(spawner.giveItem(random, target, GetResourceID("item/nothing"), 4, 0), InvalidID);
  EXPECT_TRUE(PostedEvents<EvSetItem>(spawner).empty());
  EXPECT_FALSE(GetEntity(target).get<Inventory>().getSlot(4).reserved);
  SetItemFactoryForTests(nullptr);
}

TEST_F(MobSpawnerTest, SpawnMobMakesAnUnchargedMobWithItsVelocity) {
  setUpRegion(RegionType::Town);
  withPhysics = true;
  mobType("mob/solomon_cone", "Solomon", 2.0f, SpawnCategory::Enemy);
  const EntityID id = spawner.spawnMob(GetResourceID("mob/solomon_cone"), {120.0, 130.0}, {1.5, -2.25});
  ASSERT_NE(id, InvalidID);
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0].variant, 12);
  EXPECT_EQ(built[0].type, MobType::Mob);
  EXPECT_EQ(built[0].seed, 0);
  EXPECT_EQ(GetEntity(id).position, (sf::Vector2<double>{120.0, 130.0}));
  EXPECT_EQ(GetEntity(id).get<Physics>().velocity, (sf::Vector2f{1.5f, -2.25f}));
  EXPECT_TRUE(spawner.mTrackedMobs.empty());
  EXPECT_TRUE(spawner.getSpawnLog().empty());
  EXPECT_EQ(spawner.getBudget(SpawnCategory::Enemy).live, 0.0f);

  const char* forms[] = {"mob/solomon", "mob/solomon_bumpy", "mob/solomon_spiky", "mob/pig"};
  const int kinds[] = {8, 11, 13, 0};
  for (int i = 0; i < 4; ++i) {
    spawner.spawnMob(GetResourceID(forms[i]), {0.0, 0.0}, {0.0, 0.0});
    EXPECT_EQ(built.back().variant, kinds[i]) << forms[i];
  }

  failBuilds = true;
  EXPECT_EQ(spawner.spawnMob(GetResourceID("mob/pig"), {0.0, 0.0}, {1.0, 1.0}), InvalidID);
}

TEST_F(MobSpawnerTest, CoreMakesTheSpawnerAndGivesItTheView) {
  ASSERT_NE(gCore->mobSpawner, nullptr);
  ASSERT_TRUE(gCore->windowHooks.setSpawnViewCells);
  gCore->windowHooks.setSpawnViewCells(9, 9);
  EXPECT_EQ(gCore->mobSpawner->mActiveRadius, (sf::Vector2<int>{6, 5}));
}

// ---- free spots ----

class MobSpawnerFreeSpots : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    for (int x = 300; x <= 320; ++x) setCell(x, 320, blocks.id("stone"));
  }
  // The spot of each search from the seed, with its found flag.
  SpawnSpot inBox(std::uint32_t seed, sf::Vector2<double> at, const sf::IntRect& bounds) {
    Random random(seed);
    return MobSpawner::findFreeSpot(random, 3, 4, 4, at, bounds);
  }
  SpawnSpot near(std::uint32_t seed, sf::Vector2<int> cell, const sf::IntRect& bounds) {
    Random random(seed);
    return MobSpawner::findFreeSpotNear(random, cell, bounds, 3, 2);
  }
};

TEST_F(MobSpawnerFreeSpots, SpotsStandOnTheFloorWithinReachAndInsideTheBounds) {
  // Columns 300 .. 309 only, rows 311 .. 330.
  const sf::IntRect leftPart(300, 330, 10, 20);
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    // One box two cells either side; the feet on the floor at the cell's left edge.
    SpawnSpot spot = inBox(seed, {310.5, 321.0}, world->bounds);
    ASSERT_TRUE(spot.found);
    EXPECT_GE(spot.position.x, 308.0);
    EXPECT_LE(spot.position.x, 312.0);
    EXPECT_EQ(spot.position.y, 321.0);
    // The first of the growing boxes reaches one cell either side.
    spot = near(seed, {310, 320}, world->bounds);
    ASSERT_TRUE(spot.found);
    EXPECT_GE(spot.position.x, 309.0);
    EXPECT_LE(spot.position.x, 311.0);
    EXPECT_EQ(spot.position.y, 321.0);

    spot = inBox(seed, {310.5, 321.0}, leftPart);
    EXPECT_TRUE(spot.found);
    EXPECT_LE(spot.position.x, 309.0);
    spot = near(seed, {310, 320}, leftPart);
    EXPECT_TRUE(spot.found);
    EXPECT_EQ(spot.position.x, 309.0);
  }
}

TEST_F(MobSpawnerFreeSpots, NothingIsFoundOutOfReachOrWithoutHeadroomInTheBounds) {
  // The bounds end one row above the floor: no room for a body three tall.
  const sf::IntRect lowRoof(290, 321, 40, 20);
  const SpawnSpot none[] = {
      inBox(1, {310.5, 324.0}, world->bounds),  // the box reaches down to row 322
      near(1, {310, 326}, world->bounds),       // the last box reaches down to row 321
      inBox(1, {310.5, 321.0}, lowRoof),
      near(1, {310, 320}, lowRoof),
  };
  for (const SpawnSpot& spot : none) {
    EXPECT_FALSE(spot.found);
    EXPECT_EQ(spot.position, (sf::Vector2<double>(0.0, 0.0)));
  }
  EXPECT_TRUE(near(1, {310, 325}, world->bounds).found);
}

}  // namespace
}  // namespace tq::test
