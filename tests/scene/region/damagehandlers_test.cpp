// Damage, health and respawn over the recording scene: the wear and breaking
// of carried items (none in Freeplay), the player's damage timer, the chips
// off struck objects, the health bar's flash, and the respawn's branches.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "scene/support/inventory_host.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/game/gamestate.h"
#include "tq/renderer/renderer.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"

namespace tq::test {
namespace {

using Texts = std::vector<std::string>;

GameState gDamageTestState;
GameState TestGame() { return gDamageTestState; }

class DamageEventsTest : public InventoryHandlerTest {
 protected:
  void SetUp() override {
    InventoryHandlerTest::SetUp();
    gDamageTestState = GameState();
    gDamageTestState.running = true;
    SetGameStateSource(&TestGame);
    SetAddGameStatisticForTests([](GameStatistic s) { gStatistics.push_back(s); });
    gStatistics.clear();
    SetSoundHookForTests([this](int sfx, double, double, float volume) {
      sounds.push_back(std::to_string(sfx) + " " + std::to_string(volume).substr(0, 4));
    });
    Entity& p = makeHolder(38, 8, true, 1);
    p.add(PlayerControl());
    p.get<Inventory>().wornSlotsStart = 30;
    player = p.id;
    setPlayer(player);
  }
  void TearDown() override {
    SetAddGameStatisticForTests(nullptr);
    SetGameStateSource(nullptr);
    InventoryHandlerTest::TearDown();
  }

  Entity& entity(EntityID id) { return gCore->entitySystem->getEntity(id); }
  Item& item(EntityID id) { return entity(id).get<Item>(); }
  // The GUI made for the player, so that its refreshes show the player's
  // items (it needs the player's health).
  gui::InGameGUI& guiOfPlayer() {
    if (!entity(player).has<Health>()) entity(player).add(Health(20.0f, 0u, true));
    host.gui->init(player);
    return *host.gui;
  }

  void damage(EntityID target, float amount, EntityID damager = EntityID(), bool makeSound = true) {
    EvDamageEntity ev;
    ev.entity = target;
    ev.damager = damager;
    ev.amount = amount;
    ev.makeSound = makeSound;
    handle(ev);
  }

  static inline std::vector<GameStatistic> gStatistics;
  EntityID player;
};

// ---- DamageEntity: item wear ----

TEST_F(DamageEventsTest, ABrokenItemIsLoweredTakenOffCountedAndSnaps) {
  Humanoid& h = entity(player).get<Humanoid>();
  h.heldSlot = 3;
  const EntityID sword = putItem(player, 3, "item/sword");
  const EntityID plate = putItem(player, 31, "item/plate");
  h.wornSlot[1] = 31;
  item(sword).durability = 2.0;
  item(plate).durability = 2.0;
  gui::InGameGUI& gui = guiOfPlayer();
  takeGuiFlashes();

  damage(sword, 3.0f);
  EXPECT_EQ(item(sword).durability, 0.0);
  EXPECT_TRUE(item(sword).broken);
  const auto wields = posted<EvWieldItem>();
  ASSERT_EQ(wields.size(), 1u);
  EXPECT_EQ(wields[0].entity, player);
  EXPECT_EQ(wields[0].itemIndex, 3);
  EXPECT_EQ(sounds, Texts({"103 1.00"}));
  // Refreshed: the hotbar shows the sword broken; nothing worn flashes.
  ASSERT_NE(gui.mHotbar, nullptr);
  EXPECT_TRUE(gui.mHotbar->mGrid->mCells[3].broken);
  EXPECT_TRUE(takeGuiFlashes().empty());
  EXPECT_EQ(gStatistics, std::vector<GameStatistic>({GameStatistic::ItemsBroken}));

  sounds.clear();
  damage(plate, 2.5f);
  const auto wears = posted<EvWearItem>();
  ASSERT_EQ(wears.size(), 1u);
  EXPECT_EQ(wears[0].itemId, plate);
  EXPECT_EQ(wears[0].part, static_cast<Wearable>(1));
  ASSERT_NE(gui.mEquipmentGrid, nullptr);
  EXPECT_TRUE(gui.mEquipmentGrid->mCells[1].broken);
  EXPECT_EQ(takeGuiFlashes(), Texts({"worn 1"}));
  EXPECT_EQ(takeSeenKinds(), Texts({"DamageEntity", "DamageEntity"}));
}

TEST_F(DamageEventsTest, WearByModeAndSound) {
  struct Case {
    GameMode mode;
    float amount;
    bool makeSound;
    double durability;
    Texts sounds;
  };
  const std::vector<Case> cases = {
      {GameMode::Freeplay, 3.0f, true, 2.0, {}},
      {GameMode::Beta, 0.5f, true, 1.5, {"103 0.35"}},
      {GameMode::Beta, 0.5f, false, 1.5, {}},
      {GameMode::Beta, 0.0f, true, 2.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + std::to_string(c.amount));
    gDamageTestState.gameMode = c.mode;
    const EntityID pick = putItem(player, 5, "item/pick");
    item(pick).durability = 2.0;
    sounds.clear();
    damage(pick, c.amount, EntityID(), c.makeSound);
    EXPECT_EQ(item(pick).durability, c.durability);
    EXPECT_FALSE(item(pick).broken);
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_TRUE(posted<EvWieldItem>().empty());
    EXPECT_EQ(takeSeenKinds(), Texts({"DamageEntity"}));
  }
}

TEST_F(DamageEventsTest, AnotherHoldersBrokenItemIsQuietAndUncounted) {
  Entity& other = makeHolder(10, 8, true, 3);
  const EntityID spear = putItem(other.id, 0, "item/spear");
  other.get<Humanoid>().heldSlot = 0;
  item(spear).durability = 1.0;
  guiOfPlayer();
  takeGuiFlashes();
  damage(spear, 1.0f);
  EXPECT_TRUE(item(spear).broken);
  EXPECT_EQ(posted<EvWieldItem>().size(), 1u);
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(takeGuiFlashes().empty());
  EXPECT_TRUE(gStatistics.empty());
}

// ---- DamageEntity: damage timer and debris ----

TEST_F(DamageEventsTest, OnlyADamagerStartsThePlayersDamageTimer) {
  const EntityID wolf = makeEntity("wolf").id;
  damage(player, 1.0f);
  EXPECT_EQ(host.state.mDamageTimer, 0.0);
  damage(player, 1.0f, wolf);
  EXPECT_EQ(host.state.mDamageTimer, 1.0);
}

TEST_F(DamageEventsTest, StruckObjectsChipAboveOneDamage) {
  gCore->graphicsSettings.enableParticles = true;
  gCore->graphicsSettings.graphicsLevel = 1;
  gCore->renderer->mViewRect = {280, 340, 60, 60};
  Entity& crate = makeEntity("crate", {300.0, 310.0});
  crate.add(WorldObject());
  struct Case {
    float amount;
    bool chips;
  };
  for (const Case c : {Case{1.0f, false}, Case{1.01f, true}}) {
    SCOPED_TRACE(c.amount);
    host.calls.clear();
    damage(crate.id, c.amount);
    const bool spawned = std::any_of(host.calls.begin(), host.calls.end(),
                                     [](const std::string& s) { return s.rfind("spawnDebris", 0) == 0; });
    EXPECT_EQ(spawned, c.chips);
  }
  // Without a body the box is empty: one piece of kind 0 (nothing to see).
  EXPECT_EQ(host.calls, Texts({"spawnDebris 0 0 1 300 310 0 0"}));

  host.calls.clear();
  gCore->graphicsSettings.graphicsLevel = 0;
  damage(crate.id, 5.0f);
  EXPECT_TRUE(host.calls.empty());
  gCore->graphicsSettings.graphicsLevel = 1;
  gCore->renderer->mViewRect = {0, 100, 10, 10};
  damage(crate.id, 5.0f);
  EXPECT_TRUE(host.calls.empty());
}

// ---- PlayerHealthUpdated ----

TEST_F(DamageEventsTest, TheHealthBarFlashesOnChangesAboveHalfAPoint) {
  entity(player).add(Health(20.0f, 0u, true));
  entity(player).get<Health>().health = 10.0f;
  entity(player).get<Health>().maxHealthLoss = 5.0f;
  for (const auto& [newHealth, flash] : {std::pair{9.6f, false}, std::pair{9.4f, true}}) {
    SCOPED_TRACE(newHealth);
    host.gui->mHurtPulse = false;
    host.gui->mHurtPulseTime = 3.0;
    host.gui->mHealthFraction = 1.0f;
    host.gui->mHealthSecondFraction = 1.0f;
    EvPlayerHealthUpdated ev;
    ev.oldHealth = 10.0f;
    ev.newHealth = newHealth;
    handle(ev);
    EXPECT_FLOAT_EQ(host.gui->mHealthFraction, 0.5f);
    EXPECT_FLOAT_EQ(host.gui->mHealthSecondFraction, 0.25f);
    EXPECT_EQ(host.gui->mHurtPulse, flash);
    EXPECT_EQ(host.gui->mHurtPulseTime, flash ? 0.0 : 3.0);
    EXPECT_EQ(takeSeenKinds(), Texts({"PlayerHealthUpdated"}));
  }

  setPlayer(EntityID());
  host.gui->mHealthFraction = 1.0f;
  host.gui->mHurtPulse = false;
  EvPlayerHealthUpdated ev;
  ev.oldHealth = 10.0f;
  ev.newHealth = 2.0f;
  handle(ev);
  EXPECT_EQ(host.gui->mHealthFraction, 1.0f);
  EXPECT_FALSE(host.gui->mHurtPulse);
  EXPECT_TRUE(takeSeen().empty());
}

// ---- RespawnPlayer ----

class RespawnEventsTest : public DamageEventsTest {
 protected:
  void SetUp() override {
    DamageEventsTest::SetUp();
    setPlayer(EntityID());  // the player has died
    host.state.mSavedInventory = "the stash";
    host.makePlayer = [this] { return player; };
    SetCreateAreaEmitterForTests([this](int layer, float duration, sf::Vector2<double> pos, float w, float h) {
      emitters.push_back(std::to_string(layer) + " " + std::to_string(duration).substr(0, 3) + " " +
                         std::to_string(pos.x).substr(0, 5) + " " + std::to_string(pos.y).substr(0, 5) + " " +
                         std::to_string(w).substr(0, 3) + " " + std::to_string(h).substr(0, 3));
      return EntityID();
    });
    entity(player).position = {300.0, 310.0};
    entity(player).get<Renderable>().depth = 40;
  }
  void TearDown() override {
    SetCreateAreaEmitterForTests(nullptr);
    DamageEventsTest::TearDown();
  }

  void respawn(bool atStart) {
    EvRespawnPlayer ev;
    ev.respawnAtStart = atStart;
    handle(ev);
  }

  Texts emitters;
};

TEST_F(RespawnEventsTest, ExitsToTheRegionStartOrTheCheckpointElsewhere) {
  struct Case {
    bool atStart;
    int current;
    int checkpoint;
    Texts calls;
  };
  const std::vector<Case> cases = {
      {true, 2, -1, {"respawnPlayer 3 2"}},
      {true, 2, 5, {"respawnPlayer 3 2"}},
      {false, 2, 5, {"respawnPlayer 3 5"}},
      {true, -1, 5, {"respawnPlayer 3 5"}},  // no current region to restart
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " " + std::to_string(c.checkpoint));
    gDamageTestState.currentRegion = c.current;
    gDamageTestState.checkpointRegion = c.checkpoint;
    host.calls.clear();
    respawn(c.atStart);
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_FALSE(host.state.mAlive);
  }
  EXPECT_TRUE(takeSeen().empty());
}

TEST_F(RespawnEventsTest, RespawnsInPlaceWithTheSavedInventory) {
  gDamageTestState.currentRegion = 2;
  gDamageTestState.checkpointRegion = 2;  // the checkpoint is in this region
  host.state.mRespawnFlag = true;
  const EntityID companion = makeEntity("companion").id;
  entity(companion).add(Renderable());
  entity(companion).get<Renderable>().show = false;
  host.state.mPlayerCompanion = companion;

  respawn(false);
  EXPECT_EQ(host.calls,
            Texts({"createRespawnedPlayer", "loadPlayerInventory the stash", "initCamera", "startStoryDialogue 1"}));
  EXPECT_TRUE(entity(companion).get<Renderable>().show);
  EXPECT_FALSE(entity(player).get<Renderable>().show);
  EXPECT_EQ(emitters, Texts({"41 1.0 300.0 311.5 1.3 3.0"}));
  EXPECT_FALSE(host.state.mRespawnFlag);
  EXPECT_TRUE(host.delayed.empty());
  EXPECT_TRUE(takeSeen().empty());

  // While the player lives a respawn does nothing.
  host.calls.clear();
  respawn(true);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(RespawnEventsTest, KeepInventoryPutsThePlayerBackAndReturnsItsGear) {
  defineItem("item/sword");
  defineItem("item/helm");
  host.debug = true;
  host.swap = true;
  host.state.mRememberedPosition = {320.0, 330.0};
  host.state.mRememberedItems[0] = GetResourceID("item/sword");
  host.state.mRememberedItems[1] = GetResourceID("item/helm");
  host.addDelayedAction([] { ADD_FAILURE() << "an action of the old life ran"; }, 1.0);
  host.calls.clear();

  respawn(false);
  EXPECT_EQ(host.calls, Texts({"createRespawnedPlayer", "loadPlayerInventory the stash", "dropDelayedActions",
                               "addDelayedAction 0.05"}));
  EXPECT_EQ(entity(player).position, sf::Vector2<double>(320.0, 330.0));
  EXPECT_TRUE(entity(player).get<Renderable>().show);
  EXPECT_TRUE(emitters.empty());
  EXPECT_TRUE(host.debug);
  EXPECT_FALSE(host.swap);  // the swap is over

  host.runDelayedActions(1.0);
  // The starting kit comes first, then the remembered sword.
  const auto made = std::find_if(factory.made.begin(), factory.made.end(), [&](EntityID id) {
    return item(id).itemInfoId == GetResourceID("item/sword");
  });
  ASSERT_NE(made, factory.made.end());
  const EntityID sword = *made;
  const auto sets = posted<EvSetItem>();
  EXPECT_TRUE(std::any_of(sets.begin(), sets.end(),
                          [&](const EvSetItem& s) { return s.itemId == sword && s.index == 0 && s.entity == player; }));
  EXPECT_TRUE(entity(player).get<Inventory>().flag);
}

}  // namespace
}  // namespace tq::test
