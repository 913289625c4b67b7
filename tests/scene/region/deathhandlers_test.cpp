// Deaths through the event pump: what a KillEntity removes, posts, drops
// and splashes, and who hears of it.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "scene/support/inventory_host.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/bridge.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/gameseed.h"
#include "tq/game/gamestate.h"
#include "tq/controllers/aicontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/rendereffect.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/mobspawnrequest.h"

namespace tq::test {
namespace {

std::vector<GameStatistic>* gFixtureStatistics = nullptr;
GameState gState;
GameState TestGameState() { return gState; }

class DeathHandlerTest : public InventoryHandlerTest {
 protected:
  void SetUp() override {
    InventoryHandlerTest::SetUp();
    gState = GameState{};
    SetGameStateSource(&TestGameState);
    gFixtureStatistics = &statistics;
    SetAddGameStatisticForTests([](GameStatistic s) { gFixtureStatistics->push_back(s); });
    SetMobInfoLookupForTests([this](ResourceID id) -> const MobInfo* {
      const auto it = mobInfos.find(id);
      return it == mobInfos.end() ? nullptr : &it->second;
    });
    gCore->graphicsSettings.enableParticles = false;
    gCore->graphicsSettings.graphicsLevel = 1;
    gCore->graphicsSettings.betterPhysics = false;
    CSrand(5);
  }
  void TearDown() override {
    SetMobInfoLookupForTests(nullptr);
    SetAddGameStatisticForTests(nullptr);
    SetGameStateSource(nullptr);
    gFixtureStatistics = nullptr;
    InventoryHandlerTest::TearDown();
  }

  Entity& E(EntityID id) { return entities().getEntity(id); }

  // A creature of the mob type with health (and so gibs).
  Entity& makeMob(const std::string& mobName, MobSize size = MobSize::Small, int variant = 0) {
    const ResourceID id = GetResourceID(mobName);
    MobInfo& info = mobInfos[id];
    info.id = id;
    info.size = size;
    Entity& e = makeEntity(mobName);
    Mob mob(static_cast<int>(MobType::Mob));
    mob.info = id;
    mob.variant = variant;
    e.add(mob);
    e.add(Health(10.0f, 0x77212EFFu, true));
    return e;
  }
  Entity& makeObject(const std::string& woName) {
    Entity& e = makeEntity(woName);
    WorldObject object;
    object.type = GetResourceID(woName);
    object.attached = true;
    e.add(object);
    return e;
  }
  void kill(EntityID victim, EntityID killer = InvalidID, bool instantly = false) {
    EvKillEntity record;
    record.entity = victim;
    record.killer = killer;
    record.removeInstantly = instantly;
    handle(record);
  }
  int count(const std::vector<GameStatistic>& list, GameStatistic s) {
    return static_cast<int>(std::count(list.begin(), list.end(), s));
  }

  std::map<ResourceID, MobInfo> mobInfos;
  std::vector<GameStatistic> statistics;
};

TEST_F(DeathHandlerTest, DeadAndFadingVictimsAreNeitherHandledNorBroadcast) {
  kill(InvalidID);
  Entity& gib = makeEntity("gib");
  WorldObject fading;
  fading.decays = true;
  gib.add(fading);
  const EntityID id = gib.id;
  kill(id);
  EXPECT_TRUE(takeSeenKinds().empty());
  EXPECT_TRUE(E(id).removing);
  EXPECT_TRUE(postedText().empty());

  Entity& again = makeEntity("twice");
  entities().removeEntity(again.id, 3);
  kill(again.id);
  EXPECT_TRUE(takeSeenKinds().empty());
}

TEST_F(DeathHandlerTest, BridgePassesItsDeathToPostsAndPlanks) {
  const EntityID west = makeEntity("west").id;
  const EntityID east = makeEntity("east").id;
  const EntityID plank = makeEntity("plank").id;
  Entity& bridge = makeEntity("bridge");
  Bridge b;
  b.westPost = west;
  b.eastPost = east;
  b.planks.push_back(plank);
  bridge.add(b);
  kill(bridge.id);
  std::vector<EntityID> victims;
  for (const EvKillEntity& k : posted<EvKillEntity>()) victims.push_back(k.entity);
  EXPECT_EQ(victims, (std::vector<EntityID>{west, east, plank}));
  EXPECT_EQ(takeSeenKinds().size(), 1u);
}

TEST_F(DeathHandlerTest, PlayerKillsCountAndUnlockAchievementsOnce) {
  Entity& player = makeHolder(4, 0, true);
  setPlayer(player.id);
  WithoutSystem bareAi(gCore->aiController);
  Entity& queen = makeMob("mob/spider_queen");
  queen.add(AIControl{}).friendly = true;
  kill(queen.id, player.id);
  EXPECT_EQ(count(statistics, GameStatistic::PlayerKills), 1);
  EXPECT_EQ(count(statistics, GameStatistic::SecondKills), 1);
  EXPECT_TRUE(achieved(134));

  // A kill by someone else counts nothing.
  statistics.clear();
  Entity& other = makeMob("mob/spider_queen");
  kill(other.id, makeEntity("stranger").id);
  EXPECT_TRUE(statistics.empty());
}

TEST_F(DeathHandlerTest, PlayerDeathKeepsOrEmptiesTheInventory) {
  // The inventory is kept only while the debug mode and the editor's
  // character swap are both on.
  struct Case {
    bool debug;
    bool swap;
    bool betterPhysics;
    bool itemsStay;
    bool stash;
  };
  for (const Case c : {Case{false, false, false, false, true}, Case{false, false, true, true, true},
                       Case{true, false, true, true, true}, Case{false, true, true, true, true},
                       Case{true, true, true, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.debug << c.swap << c.betterPhysics);
    Entity& player = makeHolder(4, 0, true);
    player.add(Health(10.0f, 0xFF0000FFu, true));
    const EntityID id = player.id;
    setPlayer(id);
    const EntityID item = putItem(id, 0, "item/thing");
    host.debug = c.debug;
    host.swap = c.swap;
    gCore->graphicsSettings.betterPhysics = c.betterPhysics;
    host.calls.clear();
    kill(id);
    EXPECT_EQ(GetInventorySlot(id, 0).item == item, c.itemsStay);
    EXPECT_EQ(host.state.mSavedInventory, host.inventoryText);
    const auto& calls = host.calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "buildDeathStash"), c.stash ? 1 : 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "reportDeathDamage"), 1);
    EXPECT_EQ(takeSeenKinds().size(), 1u);
  }
}

TEST_F(DeathHandlerTest, KeptInventoryStillLosesCursedAndLockedItems) {
  Entity& player = makeHolder(5, 0, true);
  const EntityID id = player.id;
  setPlayer(id);
  const EntityID cursed = putItem(id, 1, "item/cursed");
  E(cursed).get<Item>().cursed = true;
  E(id).get<Humanoid>().wornSlot[1] = 1;
  const EntityID locked = putItem(id, 3, "item/locked");
  E(locked).get<Item>().locked = true;
  E(id).get<Humanoid>().wornSlot[0] = 3;
  const EntityID plain = putItem(id, 2, "item/plain");
  E(id).get<Humanoid>().wornSlot[2] = 2;
  host.debug = host.swap = true;
  gCore->graphicsSettings.betterPhysics = true;
  kill(id);
  EXPECT_EQ(GetInventorySlot(id, 1).item, InvalidID);
  EXPECT_EQ(GetInventorySlot(id, 3).item, InvalidID);
  EXPECT_TRUE(E(cursed).removing);
  EXPECT_TRUE(E(locked).removing);
  EXPECT_EQ(E(id).get<Humanoid>().wornSlot[1], -2);
  EXPECT_EQ(E(id).get<Humanoid>().wornSlot[0], -2);
  EXPECT_EQ(GetInventorySlot(id, 2).item, plain);
  EXPECT_EQ(E(id).get<Humanoid>().wornSlot[2], 2);
}

TEST_F(DeathHandlerTest, ContainerSpillsEachStackWhileOtherHoldersLoseTheirs) {
  Entity& chest = makeHolder(3);
  chest.add(Interactive{}).kind = 4;
  putItem(chest.id, 0, "item/a", 5);
  putItem(chest.id, 2, "item/b", 2);
  kill(chest.id);
  const std::vector<EvDropItems> drops = posted<EvDropItems>();
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[0].index, 0);
  EXPECT_EQ(drops[0].count, 5u);
  EXPECT_EQ(drops[1].index, 2);

  Entity& villager = makeHolder(3, 0, true, static_cast<int>(MobType::Humanoid));
  const EntityID vid = villager.id;
  E(vid).get<Humanoid>().heldSlot = 0;
  const EntityID held = putItem(vid, 0, "item/held");
  const EntityID loose = putItem(vid, 1, "item/loose");
  kill(vid);
  EXPECT_EQ(GetInventorySlot(vid, 0).item, held);
  EXPECT_TRUE(E(loose).removing);
  EXPECT_TRUE(posted<EvDropItems>().empty());
}

TEST_F(DeathHandlerTest, AHolderGetsItsBodyFiltersBackAsItDies) {
  // A free-standing chest: the world-object system, not the pump, takes it away.
  Entity& chest = makeHolder(3);
  chest.add(Interactive{}).kind = 4;
  chest.add(WorldObject{});
  const EntityID id = chest.id;
  Physics& body = E(id).add(Physics());
  physics().createObjectBody(E(id), body);
  ASSERT_NE(body.passiveFixture, nullptr);
  const std::uint16_t made = body.passiveFixture->GetFilterData().maskBits;
  ASSERT_NE(made, 0);
  SetPassiveFixtureCollides(id, false);
  kill(id);
  EXPECT_EQ(E(id).get<Physics>().passiveFixture->GetFilterData().maskBits, made);
}

// Whether any fixture of the entity's body still collides with anything.
bool KilledBodyCollides(Entity& e) {
  b2Body* body = e.get<Physics>().body;
  if (body == nullptr || !body->IsEnabled()) return false;
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    if (f->GetFilterData().maskBits != 0) return true;
  }
  return false;
}

TEST_F(DeathHandlerTest, AVictimRemovedAtOnceStopsCollidingWhileADyingCreatureKeepsItsBody) {
  struct Case {
    const char* what;
    bool animal;     // a creature that dies normally
    bool instantly;  // removeInstantly
    bool keeps;
  };
  const Case cases[] = {{"a crate broken up", false, false, false},
                        {"a creature dying", true, false, true},
                        {"a bat removed at once", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entity& e = c.instantly ? makeMob("mob/bat") : (c.animal ? makeMob("mob/beast") : makeEntity("crate"));
    if (c.animal) e.add(Animal{});
    const EntityID id = e.id;
    Physics& made = E(id).add(Physics());
    physics().createObjectBody(E(id), made);
    ASSERT_TRUE(KilledBodyCollides(E(id)));
    kill(id, InvalidID, c.instantly);
    EXPECT_EQ(KilledBodyCollides(E(id)), c.keeps);
    EXPECT_EQ(E(id).removing, !c.keeps);
  }
}

TEST_F(DeathHandlerTest, ACheckpointTakesItsSavedRecordWithIt) {
  static std::vector<std::string>* progress = nullptr;
  std::vector<std::string> calls;
  progress = &calls;
  SetGameProgressHookForTests([](const std::string& call) { progress->push_back(call); });
  Entity& checkpoint = makeObject("wo/checkpoint");
  Interactive lit;
  lit.kind = static_cast<int>(InteractiveType::Checkpoint);
  lit.checkpointId = 7;
  checkpoint.add(lit);
  kill(checkpoint.id);
  // Any other interactive keeps the region's records.
  Entity& chest = makeHolder(3);
  chest.add(Interactive{}).kind = 4;
  kill(chest.id);
  SetGameProgressHookForTests(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"eraseSavedItem 7", "regionsChanged"}));
}

// A placed station whose floor was mined falls as its item: the player is
// told; one the player breaks, or a plain object, falls without a word.
TEST_F(DeathHandlerTest, AStationThatLostItsFloorIsAnnounced) {
  ItemInfo toolbench;
  toolbench.name = "toolbench";
  toolbench.spriteName = "sprite/item/toolbench";
  toolbench.sprite = GetResourceID("sprite/item/toolbench");
  SetItemInfoLookupForTests([&](ResourceID id) -> const ItemInfo* {
    return id == GetResourceID("item/toolbench") ? &toolbench : nullptr;
  });
  Entity& player = makeHolder(4, 0, true);
  setPlayer(player.id);
  struct Case {
    InteractiveType kind;
    EntityID killer;
    bool told;
  };
  const Case cases[] = {{InteractiveType::Crafter, InvalidID, true},
                        {InteractiveType::Chest, InvalidID, true},
                        {InteractiveType::Crafter, player.id, false},
                        {InteractiveType::Normal, InvalidID, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind) * 10 + (c.killer == InvalidID ? 0 : 1));
    Entity& station = makeObject("wo/toolbench");
    Item item;
    item.itemBaseType = static_cast<int>(ItemBaseType::Item);
    item.itemInfoId = GetResourceID("item/toolbench");
    item.count = 1;
    station.add(item);
    station.add(Interactive{}).kind = static_cast<int>(c.kind);
    const std::size_t before = gCore->getNotifications().size();
    kill(station.id, c.killer);
    EXPECT_EQ(posted<EvSpawnItemOther>().size(), 1u);
    const auto& notices = gCore->getNotifications();
    ASSERT_EQ(notices.size(), before + (c.told ? 1 : 0));
    if (c.told) {
      EXPECT_NE(notices.back().text.find("Toolbench lost its floor and fell."), std::string::npos) << notices.back().text;
      EXPECT_NE(notices.back().text.find("sprite/item/toolbench"), std::string::npos);
    }
  }
  SetItemInfoLookupForTests(nullptr);
}

TEST_F(DeathHandlerTest, TombstonesBrokenByThePlayerAreCounted) {
  Entity& player = makeHolder(4, 0, true);
  setPlayer(player.id);
  const EntityID breaker = player.id;
  for (const InteractiveType kind : {InteractiveType::Tombstone, InteractiveType::Sign}) {
    for (const bool byPlayer : {true, false}) {
      Entity& stone = makeObject("wo/tombstone");
      stone.add(Interactive{}).kind = static_cast<int>(kind);
      kill(stone.id, byPlayer ? breaker : InvalidID);
    }
  }
  EXPECT_EQ(count(statistics, GameStatistic::TombstonesDestroyed), 1);
}

TEST_F(DeathHandlerTest, AGameSeedModifierLosesEveryStashAtThePlayersDeath) {
  struct Case {
    std::vector<std::uint8_t> modifiers;
    bool keep;
    bool lost;
  };
  static GameSeed seed;
  SetGameSeedSourceForTests([] { return seed; });
  for (const Case& c : {Case{{}, false, false}, Case{{2, 4}, false, false}, Case{{2, 3}, false, true},
                        Case{{3}, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.modifiers.size() << c.keep);
    seed = GameSeed{};
    for (const std::uint8_t code : c.modifiers) seed.addModifier(code);
    Entity& player = makeHolder(4, 0, true);
    setPlayer(player.id);
    host.debug = host.swap = c.keep;
    host.calls.clear();
    kill(player.id);
    const auto& calls = host.calls;
    const auto lost = std::find(calls.begin(), calls.end(), "destroyPlayerStashes 0");
    EXPECT_EQ(lost != calls.end(), c.lost);
    // Before the new stash is built.
    if (c.lost && !c.keep) {
      EXPECT_LT(lost, std::find(calls.begin(), calls.end(), "buildDeathStash"));
    }
  }
  SetGameSeedSourceForTests(nullptr);
}

// The gib count of a creature by its size, rank and the graphics level.
TEST_F(DeathHandlerTest, CreatureGibCounts) {
  struct Case {
    MobSize size;
    int variant;
    int level;
    int gibs;
  };
  const Case cases[] = {
      {MobSize::Tiny, 0, 1, 0},  {MobSize::Small, 0, 1, 1},   {MobSize::Medium, 0, 1, 3},
      {MobSize::Large, 0, 1, 5}, {MobSize::Massive, 0, 1, 8}, {MobSize::Medium, 1, 1, 2},
      {MobSize::Medium, 2, 1, 4}, {MobSize::Medium, 3, 1, 5}, {MobSize::Massive, 0, 0, 1},
      {MobSize::Large, 0, 2, 10}, {MobSize::Tiny, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.size) << " rank " << c.variant << " level " << c.level);
    gCore->graphicsSettings.graphicsLevel = c.level;
    Entity& mob = makeMob("mob/beast", c.size, c.variant);
    mob.get<Mob>().type = 0;  // drops nothing, so only gibs are posted
    kill(mob.id);
    EXPECT_EQ(static_cast<int>(posted<EvSpawnGib>().size()), c.gibs);
  }
}

TEST_F(DeathHandlerTest, RemovedInstantlyLeavesNothingButCarriedItems) {
  Entity& mob = makeMob("mob/beast", MobSize::Large);
  mob.get<Mob>().specialItems.push_back(GetResourceID("item/key"));
  const EntityID id = mob.id;
  sounds.clear();
  kill(id, InvalidID, true);
  const std::vector<std::string> text = postedText();
  ASSERT_EQ(text.size(), 1u);
  EXPECT_NE(text[0].find("SpawnItemOther"), std::string::npos);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(DeathHandlerTest, BatsKeepTheirBodyUnlessRemovedNow) {
  Entity& bat = makeMob("mob/bat");
  bat.add(Humanoid{});  // a body the controller keeps
  const EntityID kept = bat.id;
  kill(kept);
  EXPECT_FALSE(E(kept).removing);
  Entity& loose = makeMob("mob/bat");
  const EntityID gone = loose.id;
  kill(gone);
  EXPECT_TRUE(E(gone).removing);
}

// Humanoid drops by type against the seeded draws: only the count matters here.
TEST_F(DeathHandlerTest, HumanoidDropCounts) {
  // A poor, unarmoured townsperson has nothing, whatever is drawn.
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    CSrand(seed);
    Entity& man = makeMob("mob/human", MobSize::Tiny);
    Humanoid h;
    h.hurtVoice = 0;
    man.add(h);
    kill(man.id);
    EXPECT_TRUE(posted<EvSpawnItemOther>().empty()) << seed;
  }
  // A princess always drops 6, 8 or 10 coins.
  Entity& princess = makeMob("mob/human", MobSize::Tiny);
  Humanoid p;
  p.humanType = static_cast<int>(HumanType::Princess);
  princess.add(p);
  kill(princess.id);
  const auto coins = posted<EvSpawnItemOther>();
  EXPECT_TRUE(coins.size() == 6 || coins.size() == 8 || coins.size() == 10) << coins.size();
  for (const auto& c : coins) EXPECT_EQ(c.itemInfoID, GetResourceID("item/coin"));
}

TEST_F(DeathHandlerTest, FurnitureRollsEachOfItsClasses) {
  // Crates roll class A (0.33 x 0.6) then class B (0.5 x 0.6): replay the draws.
  for (unsigned seed : {1u, 7u, 9u, 21u, 40u}) {
    CSrand(seed);
    int expected = 0;
    if (0.33 * 0.6 > RandUnit()) {
      ++expected;
      RandomElement({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
      for (int i = 0; i < 5; ++i) RandUnit();
    }
    if (0.5 * 0.6 > RandUnit()) ++expected;
    CSrand(seed);
    Entity& crates = makeObject("wo/crates");
    crates.get<WorldObject>().attached = false;  // loose: left to the world-object system
    kill(crates.id);
    EXPECT_TRUE(posted<EvSpawnItemOther>().empty());
    CSrand(seed);
    Entity& broken = makeObject("wo/crates");
    kill(broken.id);
    EXPECT_EQ(static_cast<int>(posted<EvSpawnItemOther>().size()), expected) << seed;
  }
}

// The in-game GUI as a receiver: it hears of every kill, with or without a main entity.
class GuiKinds : public InGameGuiEventReceiver {
 public:
  void onEvent(EventType kind, void*) override { kinds.push_back(kind); }
  EntityID mainEntity() const override { return InvalidID; }
  EntityID externalPanelEntity() const override { return InvalidID; }
  std::vector<EventType> kinds;
};

TEST_F(DeathHandlerTest, KillReachesEveryReceiverOnEachPath) {
  GuiKinds gui;
  KindRecorder generator;
  pump.setInGameGui(&gui);
  pump.setWorldGenerator(&generator);
  const EntityID plain = makeEntity("thing").id;
  kill(plain);
  EXPECT_TRUE(E(plain).removing);  // broken up
  Entity& mob = makeMob("mob/beast");
  kill(mob.id);
  posted<EvSpawnGib>();  // keeps the gibs out of the next pass
  Entity& object = makeObject("wo/barrel");
  kill(object.id);
  EXPECT_EQ(takeSeenKinds(), (std::vector<std::string>(3, "KillEntity")));
  EXPECT_EQ(generator.kinds, (std::vector<EventType>(3, EV_KILL_ENTITY)));
  EXPECT_EQ(gui.kinds, (std::vector<EventType>(3, EV_KILL_ENTITY)));
  // A dead victim: nobody hears of it.
  kill(plain);
  EXPECT_EQ(gui.kinds.size(), 3u);
  pump.setInGameGui(nullptr);
  pump.setWorldGenerator(nullptr);
}

TEST_F(DeathHandlerTest, OffViewVictimsAreSilentButStillDrop) {
  if (gCore->renderer == nullptr) GTEST_SKIP() << "no renderer";
  std::vector<std::string> calls;
  SetSoundCallHookForTests([&calls](const std::string& call) { calls.push_back(call); });
  for (const bool inView : {true, false}) {
    SCOPED_TRACE(inView);
    gCore->renderer->mViewRect = inView ? Renderer::ViewRect{360, 400, 48, 32} : Renderer::ViewRect{0, 40, 20, 20};
    calls.clear();
    sounds.clear();
    // A skeleton: its own destroy sound and the rattle of bones; one bone or hair.
    Entity& skeleton = makeMob("mob/skeleton", MobSize::Tiny);
    Humanoid h;
    h.hurtVoice = 1;
    skeleton.add(h);
    kill(skeleton.id);
    EXPECT_EQ(posted<EvSpawnItemOther>().size(), 1u);
    EXPECT_EQ(calls.size(), inView ? 1u : 0u);
    if (inView && !calls.empty()) {
      EXPECT_EQ(calls[0].rfind("playMobDestroySound 26 ", 0), 0u) << calls[0];
    }
    EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(), [](const std::string& s) { return s.rfind("126 ", 0) == 0; }),
              inView ? 1 : 0);
  }
  SetSoundCallHookForTests(nullptr);
}

TEST_F(DeathHandlerTest, BrokenObjectsLeaveAFadingCopyOnlyWhenSeenWithParticlesOn) {
  // Every sprite-driven entity named like the victim but not the victim.
  auto copiesOf = [this](const Entity& victim) {
    std::vector<EntityID> ids;
    for (SpriteDriver& driver : entities().getComponentArray<SpriteDriver>()) {
      Entity& e = E(driver.entityId);
      if (e.id != victim.id && e.name.str() == victim.name.str()) ids.push_back(e.id);
    }
    return ids;
  };
  auto makeCrate = [this](sf::Vector2<double> at) -> Entity& {
    Entity& crate = makeObject("wo/crate");
    crate.position = at;
    crate.add(SpriteDriver());
    Renderable look;
    look.palette[3] = sf::Color(10, 200, 30);
    look.paletteOverride[3] = true;
    look.scale = {2.0f, 3.0f};
    crate.add(look);
    return crate;
  };
  struct Case {
    const char* name;
    bool particles;
    bool instantly;
    bool inView;
    std::size_t copies;
  };
  for (const Case& c : {Case{"seen", true, false, true, 1}, Case{"particles off", false, false, true, 0},
                        Case{"removed instantly", true, true, true, 0}, Case{"out of view", true, false, false, 0}}) {
    SCOPED_TRACE(c.name);
    if (!c.inView && gCore->renderer == nullptr) continue;
    if (gCore->renderer != nullptr) {
      gCore->renderer->mViewRect = c.inView ? Renderer::ViewRect{360, 400, 48, 32} : Renderer::ViewRect{0, 40, 20, 20};
    }
    gCore->graphicsSettings.enableParticles = c.particles;
    Entity& crate = makeCrate({384.5, 384.25});
    kill(crate.id, InvalidID, c.instantly);
    EXPECT_TRUE(crate.removing);
    const std::vector<EntityID> copies = copiesOf(crate);
    ASSERT_EQ(copies.size(), c.copies);
    if (copies.empty()) continue;

    Entity& copy = E(copies[0]);
    EXPECT_EQ(copy.position, crate.position);
    EXPECT_FALSE(copy.removing);
    const WorldObject& object = copy.get<WorldObject>();
    EXPECT_TRUE(object.decays);
    EXPECT_FLOAT_EQ(static_cast<float>(object.decayTime), 0.15f);
    const Renderable& look = copy.get<Renderable>();
    EXPECT_TRUE(look.enabled);
    EXPECT_TRUE(look.paletteOverride[3]);
    EXPECT_EQ(look.palette[3], sf::Color(10, 200, 30));
    EXPECT_FLOAT_EQ(look.paletteVectors[3].y, 200.0f / 255.0f);
    EXPECT_EQ(look.scale, sf::Vector2f(2.0f, 3.0f));
    EXPECT_EQ(copy.get<Physics>().size, sf::Vector2f(0.1f, 0.1f));
    if (gCore->renderSystem != nullptr) {
      ASSERT_EQ(look.effects.size(), 1u);
      EXPECT_EQ(look.effects[0]->mKind, RenderEffectBase::kWODestroyIndicator);
    }
    // The copy fades by itself: a kill only removes it.
    kill(copies[0]);
    EXPECT_TRUE(copy.removing);
  }
}

TEST_F(DeathHandlerTest, PlantHarvestByChance) {
  PlantManager plants;
  PlantManager* saved = gCore->plantManager;
  gCore->plantManager = &plants;
  plants.plants.resize(2);
  plants.plants[0].species = "ember_midas";  // chance 5 / 3.75: one sure coin, a second one time in three
  plants.plants[1].species = "palus_tubu";   // chance 0.4 / 3.75
  std::map<std::size_t, int> midas;
  int tubu = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    CSrand(seed);
    for (std::uint32_t id : {1u, 2u}) {
      Entity& plant = makeObject("wo/plant");
      plant.get<WorldObject>().isPlant = true;
      plant.get<WorldObject>().plantId = id;
      kill(plant.id);
      const auto drops = posted<EvSpawnItemOther>();
      if (id == 1) {
        ++midas[drops.size()];
        for (const auto& d : drops) EXPECT_EQ(d.itemInfoID, GetResourceID("item/coin"));
      } else {
        EXPECT_LE(drops.size(), 1u);
        tubu += static_cast<int>(drops.size());
      }
    }
  }
  gCore->plantManager = saved;
  // Only one or two coins, and both happen.
  EXPECT_EQ(midas.size(), 2u);
  EXPECT_GT(midas.count(1), 0u);
  EXPECT_GT(midas.count(2), 0u);
  EXPECT_LT(tubu, 20);
}

}  // namespace
}  // namespace tq::test
