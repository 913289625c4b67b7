// The region editor window's actions without ImGui: the save rename, the
// gamma sliders, the levels text, the region list and its click, the
// recording presets' click (with the package's player and items, the whole
// swap) and the selected mob's buttons.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scene/support/package_world.h"
#include "scene/support/event_host.h"
#include "scene/support/fake_game.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/controllers/aicontroller.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/renderer/colourlevels.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/editor/editorwindow.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/entity/componentsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

// ---- pure parts -------------------------------------------------------------

TEST(EditorWindowText, SaveNamesLoseSpecialCharactersAndSeparators) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"my world!", "my_world_"},
      {"", "1"},
      {"a(b)c*d&e^f%g$h#i@j", "a_b_c_d_e_f_g_h_i_j"},
      {"../up/and\\out", ".._up_and_out"},
      {"plain_name-2", "plain_name-2"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeSaveName(c.text), c.name) << c.text;
}

TEST(EditorWindowText, GammaSlidersMapBothHalvesAndBack) {
  const struct {
    float slider;
    float gamma;
  } cases[] = {{0.0f, 10.0f}, {0.25f, 10.0f / 5.5f}, {0.5f, 1.0f}, {0.75f, 1.0f / 5.5f}, {1.0f, 0.1f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(GammaFromSlider(c.slider), c.gamma) << c.slider;
    EXPECT_NEAR(SliderFromGamma(c.gamma), c.slider, 1e-6f) << c.gamma;
  }
  // Gammas beyond the slider's range stay on it; none divides by zero.
  EXPECT_FLOAT_EQ(SliderFromGamma(20.0f), 0.0f);
  EXPECT_FLOAT_EQ(SliderFromGamma(0.05f), 1.0f);
  EXPECT_FLOAT_EQ(SliderFromGamma(0.0f), 1.0f);
}

TEST(EditorWindowText, SaveTextListsTheFiveRowsStrengthAndDesaturation) {
  ColourLevels levels;
  levels.inMin[0] = 0.2f;
  levels.inGamma[1] = 2.5f;
  levels.outMax[2] = 0.5f;
  levels.strength = 0.75f;
  EXPECT_EQ(ColourLevelsText(levels, 0.3f),
            "ColourLevels {{ 0.20f, 0.00f, 0.00f}, { 1.00f, 2.50f, 1.00f}, { 1.00f, 1.00f, 1.00f}, "
            "{ 0.00f, 0.00f, 0.00f}, { 1.00f, 1.00f, 0.50f}, 0.75f};float desat = 0.30f;");
}

TEST(EditorWindowText, LevelRangesStayOrderedFromTheEditedSide) {
  float lo[3] = {0.2f, 0.7f, 0.1f};
  float hi[3] = {0.5f, 0.5f, 0.9f};
  CoupleLevelRange(lo, hi, true);  // lo was raised: hi follows
  EXPECT_FLOAT_EQ(hi[1], 0.7f);
  EXPECT_FLOAT_EQ(hi[0], 0.5f);
  hi[2] = 0.05f;
  CoupleLevelRange(lo, hi, false);  // hi was lowered: lo follows
  EXPECT_FLOAT_EQ(lo[2], 0.05f);
  EXPECT_FLOAT_EQ(lo[0], 0.2f);
}

TEST(EditorWindowText, RegionLinesNameTypeVisitAndDoors) {
  Region region;
  region.type = RegionType::Town;
  region.name = "Ashford";
  region.doors.resize(3);
  EXPECT_EQ(RegionListLine(4, region, false), "4: TOWN -- Ashford [3]");
  region.visited = true;
  EXPECT_EQ(RegionListLine(0, region, true), "* 0: TOWN -- Ashford (visited) [3]");
}

// ---- the scene's window actions ---------------------------------------------

class EditorWindowTest : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    blocks.simple("air", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.fg("air");
    installWorld();
    game.emplace();
    game->addRegion(RegionType::Town, 1, "First");
    game->addRegion(RegionType::ForestNew, 2, "Second");
    bareHumanoids.emplace(gCore->humanoidController);
    scene = std::make_unique<RegionScene>(&*game);
    scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
    log.clear();
  }
  void TearDown() override {
    scene.reset();
    bareHumanoids.reset();
    game.reset();
    EventHandlerTest::TearDown();
  }
  Entity& makePlayer() {
    Entity& e = makeEntity("player", {384.0, 300.0});
    e.add(Humanoid());
    e.add(Inventory(16, true));
    scene->mEventState.mPlayerEntity = e.id;
    scene->mEventState.mAlive = true;
    return e;
  }
  template <class Record>
  std::vector<Record> posted() {
    return PostedEvents<Record>(*scene);
  }

  std::optional<FakeGame> game;
  std::optional<WithoutSystem> bareHumanoids;
  std::unique_ptr<RegionScene> scene;
  LogCapture log;
};

TEST_F(EditorWindowTest, WorldNameRenamesInTheSaveFolderAndSaves) {
  const struct {
    const char* typed;
    const char* path;
    const char* shown;
  } cases[] = {
      {"my world!", "saves/my_world_.sav", "my_world_"},
      {"", "saves/1.sav", "1"},
      {"../../etc/x", "saves/.._.._etc_x.sav", ".._.._etc_x"},
  };
  for (const auto& c : cases) {
    game->savePath = "saves/test.sav";
    game->renames.clear();
    game->calls.clear();
    char buffer[128];
    std::strcpy(buffer, c.typed);
    EXPECT_TRUE(scene->renameWorld(buffer, sizeof buffer)) << c.typed;
    EXPECT_EQ(game->renames, std::vector<std::string>{c.path});
    EXPECT_EQ(game->calls, (std::vector<std::string>{"saveGame", "saveCurrentRegion"}));
    EXPECT_STREQ(buffer, c.shown);
  }
}

TEST_F(EditorWindowTest, AFailedRenamePutsTheCurrentNameBackAndSavesNothing) {
  game->renameSucceeds = false;
  char buffer[128] = "other name";
  EXPECT_FALSE(scene->renameWorld(buffer, sizeof buffer));
  EXPECT_EQ(game->renames, std::vector<std::string>{"saves/other_name.sav"});
  EXPECT_TRUE(game->calls.empty());
  EXPECT_STREQ(buffer, "test");

  // A tiny buffer holds what fits.
  char small[4] = "abc";
  EXPECT_FALSE(scene->renameWorld(small, sizeof small));
  EXPECT_STREQ(small, "tes");
}

TEST_F(EditorWindowTest, ExportBacksUpSavesTheRegionAndDropsTheTemplateChoice) {
  scene->mTemplateName = "hut";
  scene->mTemplateFromPackage = true;
  scene->runEditorExport();
  EXPECT_EQ(game->calls, (std::vector<std::string>{"backupSave(false)", "saveCurrentRegion"}));
  EXPECT_TRUE(scene->mTemplateName.empty());
  EXPECT_FALSE(scene->mTemplateFromPackage);
  EXPECT_EQ(scene->mTemplate, nullptr);
}

TEST_F(EditorWindowTest, ARegionClickLeavesForAnotherRegionButNotTheCurrentOne) {
  game->current = 0;
  scene->chooseEditorRegion(0);
  EXPECT_TRUE(log.contains("Already in that region"));
  EXPECT_FALSE(scene->mEditorCloseRequest);
  EXPECT_TRUE(game->regionChanges.empty());

  scene->chooseEditorRegion(1);
  EXPECT_TRUE(scene->mEditorCloseRequest);
  EXPECT_EQ(game->regionChanges, std::vector<int>{1});
}

TEST_F(EditorWindowTest, ARecordingClickKillsThePlayerAndQueuesItsReturn) {
  Entity& player = makePlayer();
  const EntityID id = player.id;
  scene->mGamePaused = true;
  scene->addTimer([] {}, 5.0);  // dropped by the click
  scene->startRecording(16, {"item/dagger", "", "item/armour_jade", "item/shield_magic"}, true);

  const RegionEventState& state = scene->mEventState;
  EXPECT_TRUE(state.mDeathFlag3);
  EXPECT_EQ(state.mRememberedItems[0], GetResourceID("item/dagger"));
  EXPECT_EQ(state.mRememberedItems[1], ResourceID());
  EXPECT_EQ(state.mRememberedItems[3], GetResourceID("item/shield_magic"));
  EXPECT_EQ(state.mRememberedPosition, (sf::Vector2<double>{384.0, 300.0}));
  EXPECT_FALSE(scene->mGamePaused);
  EXPECT_TRUE(scene->mCameraHold);
  EXPECT_TRUE(scene->mCharacterSwap);
  EXPECT_EQ(game->playerCharacters, std::vector<int>{16});
  const std::vector<EvKillEntity> kills = posted<EvKillEntity>();
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].entity, id);

  // Two timers: the re-creation after 0.2 s and the pause after 0.5 s.
  ASSERT_EQ(scene->mTimers.size(), 2u);
  const double stamp = scene->mTimers[0].stamp;
  EXPECT_TRUE(scene->mTimers[0].call(stamp, stamp + 0.15, 0.0));
  EXPECT_TRUE(scene->mTimers[1].call(stamp, stamp + 0.45, 0.0));
  // The kill not handled yet (still alive): no new body, but the death rules
  // are back to what they were.
  EXPECT_FALSE(scene->mTimers[0].call(stamp, stamp + 0.25, 0.0));
  EXPECT_FALSE(state.mDeathFlag3);
  EXPECT_EQ(state.mPlayerEntity, id);
  EXPECT_FALSE(scene->mTimers[1].call(stamp, stamp + 0.55, 0.0));
  EXPECT_TRUE(scene->mGamePaused);
}

// The whole swap with the package's player and items: the kill, the new body
// after 0.2 s with what the old one carried and the preset's kit on top.
class RecordingSwapTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) {
      GTEST_SKIP() << "no default package at " << VELMORA_DEFAULT_PACKAGE << " (build velmora_package)";
    }
    packageWorld.install();
    game.regions.resize(1);
    mWorld->region = &game.regions[0];
    mWorld->spawnX = 384;
    mWorld->spawnY = 300;
    scene = std::make_unique<RegionScene>(&game);
    scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
    scene->mDebugMode = true;
    // The systems hear the events as in a running region.
    FowManager::createChunks();
    gCore->renderer->mOwnsFowChunks = true;
    scene->prepare();
  }
  void TearDown() override {
    scene.reset();
    packageWorld.restore();
    PhysicsWorldTest::TearDown();
    packageWorld.freeChunks();
  }
  // Frames of the region's systems and events, enough for the events the
  // kit delays by up to two passes.
  void pump() {
    for (int i = 0; i < 4; ++i) {
      for (int phase = 0; phase < 3; ++phase) {
        for (ComponentSystem* system : scene->mSystems) system->update(phase, 1.0 / 60.0);
      }
      scene->processEvents();
      gCore->entitySystem->update();
    }
  }
  ResourceID typeIn(EntityID owner, int slot) {
    Entity& e = gCore->entitySystem->getEntity(owner);
    const EntityID item = e.get<Inventory>().getSlot(slot).item;
    if (!gCore->entitySystem->has(item)) return ResourceID();
    Entity& held = gCore->entitySystem->getEntity(item);
    return held.has<Item>() ? held.get<Item>().itemInfoId : ResourceID();
  }

  FakeGame game;
  std::unique_ptr<RegionScene> scene;
  PackageWorld packageWorld;
  std::unique_ptr<World>& mWorld = packageWorld.world;
};

TEST_F(RecordingSwapTest, TheNewBodyKeepsTheOldInventoryAndWearsAndHoldsTheKit) {
  scene->setUpPlayer();
  const EntityID first = scene->mEventState.mPlayerEntity;
  ASSERT_NE(first, InvalidID);
  constexpr int kKeptSlot = 5;
  EntityID shovel;
  CreateItem(shovel, GetResourceID("item/shovel"));
  ASSERT_NE(shovel, InvalidID);
  EvSetItem set;
  set.entity = first;
  set.itemId = shovel;
  set.index = kKeptSlot;
  scene->stream(set);
  pump();
  ASSERT_EQ(typeIn(first, kKeptSlot), GetResourceID("item/shovel"));

  scene->startRecording(16, {"item/dagger", "item/merchants_hat", "item/armour_jade", ""}, false);
  pump();  // the kill
  ASSERT_FALSE(scene->mEventState.mAlive);
  ASSERT_EQ(scene->mTimers.size(), 2u);
  const double stamp = scene->mTimers[0].stamp;
  EXPECT_FALSE(scene->mTimers[0].call(stamp, stamp + 0.25, 0.0));
  const EntityID second = scene->mEventState.mPlayerEntity;
  ASSERT_NE(second, InvalidID);
  EXPECT_NE(second, first);
  pump();

  Entity& body = gCore->entitySystem->getEntity(second);
  const Inventory& inventory = body.get<Inventory>();
  const Humanoid& humanoid = body.get<Humanoid>();
  EXPECT_EQ(typeIn(second, kKeptSlot), GetResourceID("item/shovel"));
  EXPECT_EQ(typeIn(second, 0), GetResourceID("item/dagger"));
  EXPECT_EQ(humanoid.heldSlot, 0u);
  // The worn slots lie above the hotbar, so the hat leaves the weapon alone.
  EXPECT_GT(inventory.wornSlotsStart, inventory.hotbarSize);
  EXPECT_EQ(humanoid.wornSlot[0], inventory.wornSlotsStart);
  EXPECT_EQ(typeIn(second, inventory.wornSlotsStart), GetResourceID("item/merchants_hat"));
  EXPECT_EQ(humanoid.wornSlot[1], inventory.wornSlotsStart + 1);
  EXPECT_EQ(typeIn(second, inventory.wornSlotsStart + 1), GetResourceID("item/armour_jade"));
}

TEST_F(EditorWindowTest, ARecordingClickWithoutAPlayerOnlyAsksForTheRespawn) {
  scene->startRecording(16, {"item/dagger", "", "", ""}, false);
  EXPECT_EQ(posted<EvRespawnPlayer>().size(), 1u);
  EXPECT_TRUE(scene->mTimers.empty());
  EXPECT_FALSE(scene->mCharacterSwap);
  EXPECT_TRUE(game->playerCharacters.empty());
}

TEST_F(EditorWindowTest, MobButtonsChangeTheSelectedHumanoid) {
  Entity& mob = makeEntity("guard", {390.0, 300.0});
  mob.add(Humanoid());
  {
    // A bare AI record, without the path the controller plans.
    WithoutSystem bare(gCore->aiController);
    mob.add(AIControl());
  }
  mob.add(Interactive());
  const EntityID id = mob.id;
  scene->mSelectedMob = id;

  scene->editorMobAction("Friendly##mob");
  EXPECT_TRUE(GetEntity(id).get<Humanoid>().isVillager);
  EXPECT_TRUE(GetEntity(id).get<AIControl>().friendly);
  EXPECT_TRUE(GetEntity(id).get<Interactive>().enabled);
  EXPECT_FLOAT_EQ(scene->mEditorWorldStep, 0.025f);

  scene->editorMobAction("Halt##mob");
  EXPECT_TRUE(GetEntity(id).get<AIControl>().halted);
  scene->editorMobAction("Unfriendly##mob");
  EXPECT_FALSE(GetEntity(id).get<Humanoid>().isVillager);
  EXPECT_FALSE(GetEntity(id).get<AIControl>().friendly);
  EXPECT_FALSE(GetEntity(id).get<AIControl>().halted);
  EXPECT_FALSE(GetEntity(id).get<Interactive>().enabled);

  scene->editorMobAction("Remove shield");
  const std::vector<EvWearItem> wears = posted<EvWearItem>();
  ASSERT_EQ(wears.size(), 1u);
  EXPECT_EQ(wears[0].entity, id);
  EXPECT_EQ(wears[0].itemId, InvalidID);
  EXPECT_EQ(wears[0].part, Wearable::Shield);
}

TEST_F(EditorWindowTest, FireFluidAndPauseOptionsLogTheirNewState) {
  scene->editorOption("Fire/Fluid");
  EXPECT_TRUE(scene->mFluidsFrozen);
  EXPECT_TRUE(log.contains("Fire and fluid disabled."));
  scene->editorOption("Fire/Fluid");
  EXPECT_FALSE(scene->mFluidsFrozen);
  EXPECT_TRUE(log.contains("Fire and fluid enabled"));

  scene->editorOption("Pause");
  EXPECT_TRUE(scene->mGamePaused);
  EXPECT_TRUE(log.contains("Paused."));
  scene->editorOption("Pause");
  EXPECT_FALSE(scene->mGamePaused);
  EXPECT_TRUE(log.contains("Unpaused."));
}

}  // namespace
}  // namespace tq::test
