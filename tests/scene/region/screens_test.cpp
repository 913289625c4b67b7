// The inventory screen and the game menu in a region: what they pause, the
// frame step that notices them opening and closing, and what closing an
// object's panel sets off.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "renderer/installed_sprites.h"
#include "scene/support/event_host.h"
#include "scene/support/gamemenu_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/fourcc.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/breather.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/playercontroller.h"
#include "tq/game/names/dialogue.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/inventory.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/speechanchor.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/gamemenu/gamemenu_internal.h"
#include "tq/scene/region/view/cutscenekind.h"
#include "tq/system/overworld/overworld.h"
#include "tq/world/region.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"

namespace tq::test {
namespace {

// Two regions joined by a door on both sides: the least a world map needs.
std::vector<Region> ScreensTwoRegions() {
  std::vector<Region> regions(2);
  for (int i = 0; i < 2; ++i) {
    regions[static_cast<std::size_t>(i)].i = i;
    regions[static_cast<std::size_t>(i)].doors.emplace_back().toRegion = 1 - i;
  }
  return regions;
}

struct Sound {
  int sfx;
  double x;
  double y;
  bool operator==(const Sound&) const = default;
};

// A GUI whose frame update opens or closes the screen as the test asks (with
// the chest's container panel while open) and counts its updates.
class ScreensScriptedGui : public gui::InGameGUI {
 public:
  void update(double dt) override {
    // The GUI's own update carries a pending refresh out: note the request.
    refreshAsked = mRefreshPending;
    gui::InGameGUI::update(dt);
    ++updates;
    if (!screenNext) return;
    if (*screenNext) {
      openContainer(chest);
    } else {
      closeInventory();
    }
    screenNext.reset();
  }

  std::optional<bool> screenNext;
  int updates = 0;
  bool refreshAsked = false;
  EntityID chest;
};

class RegionScreensTest : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    installWorld();
    gCore->controllerMode = false;
    SetSoundHookForTests([this](int sfx, double x, double y, float) { sounds.push_back({sfx, x, y}); });
    bareHumanoids.emplace(gCore->humanoidController);
    bareAi.emplace(gCore->aiController);
    scene = std::make_unique<RegionScene>(nullptr);
    scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
    scene->setActive(true);
    scene->mGameMenu->build();
    log.clear();
  }
  void TearDown() override {
    scene.reset();
    gCore->overworld = nullptr;
    map.reset();
    bareAi.reset();
    bareHumanoids.reset();
    SetSoundHookForTests(nullptr);
    EventHandlerTest::TearDown();
  }

  Entity& makePlayer() {
    Entity& e = makeEntity("player", {384.0, 300.0});
    e.add(Humanoid());
    scene->mEventState.mPlayerEntity = e.id;
    scene->mEventState.mAlive = true;
    return e;
  }
  // An object's panel: an Interactive of the kind with that many slots,
  // the first `filled` of them holding an item.
  EntityID panel(InteractiveType kind, int slots, int filled) {
    Entity& e = makeEntity("panel", {390.5, 301.0});
    Interactive interactive;
    interactive.kind = static_cast<int>(kind);
    e.add(interactive);
    e.add(Inventory(slots, false));
    const EntityID id = e.id;
    for (int i = 0; i < filled; ++i) putItemInSlot(id, i, "item/key");
    return id;
  }
  // Closes the inventory screen over the panel.
  void closeOver(EntityID panelEntity) {
    scene->onInventoryScreenToggled(false, panelEntity, SFX_CLOSE_GENERIC);
  }
  // The next C library fraction falls below 0.25 (or not).
  static void nextFractionBelowQuarter(bool below) {
    for (std::uint32_t state = 1;; ++state) {
      SetCRandState(state);
      if ((RandUnit() < 0.25) == below) {
        SetCRandState(state);
        return;
      }
    }
  }
  std::vector<std::string> textsOver(EntityID owner) const {
    std::vector<std::string> found;
    for (const Renderer::TextPopup& popup : gCore->renderer->mTextPopups) {
      if (popup.active && popup.owner == owner) found.push_back(popup.text.str());
    }
    return found;
  }
  std::vector<Sound> takeSounds() { return std::exchange(sounds, {}); }
  // Shows the page as a change during the frame would, before the scene
  // has reacted to it.
  void showPage(gui::Menu* GameMenu::*page) { scene->mGameMenu->setCurrentMenu(scene->mGameMenu.get()->*page); }
  bool controlsOn() const { return gCore->playerController->mInputEnabled; }

  std::optional<WithoutSystem> bareHumanoids;
  std::optional<WithoutSystem> bareAi;
  std::unique_ptr<Overworld> map;
  std::unique_ptr<RegionScene> scene;
  std::vector<Sound> sounds;
  LogCapture log;
};

// ---- pausing --------------------------------------------------------------

TEST_F(RegionScreensTest, TheInventoryScreenPausesOnlyTheSystemsAndTheMenuTheGameWithItsLogLines) {
  gui::InGameGUI& gui = *scene->mInGameGUI;
  ASSERT_NE(gui.mInventory, nullptr);
  gui.mInventory->mGrid->mSelected = 3;
  gui.mInventoryOpen = true;
  scene->openInventoryScreen(true, InvalidID, 108);
  EXPECT_TRUE(scene->mSystemsPaused);
  EXPECT_FALSE(scene->mGamePaused);
  EXPECT_FALSE(log.contains("Game paused"));
  EXPECT_FALSE(controlsOn());
  EXPECT_EQ(takeSounds(), (std::vector<Sound>{{108, 0.0, 0.0}}));
  // The grids' navigation starts afresh (no selection with the mouse).
  EXPECT_EQ(gui.mInventory->mGrid->mSelected, -1);

  gui.mInventoryOpen = false;
  scene->openInventoryScreen(false, InvalidID, 0);
  EXPECT_FALSE(scene->mSystemsPaused);
  EXPECT_TRUE(controlsOn());
  EXPECT_TRUE(scene->mWaitForPadRelease);
  EXPECT_TRUE(takeSounds().empty());
  EXPECT_TRUE(log.lines().empty());

  scene->mWaitForPadRelease = false;
  scene->mShowHUD = false;
  showPage(&GameMenu::mMainMenu);
  gui::Menu& main = *scene->mGameMenu->mMainMenu;
  main.mSelectedIndex = 1;
  scene->showGameMenu(true);
  EXPECT_TRUE(scene->mGamePaused);
  EXPECT_TRUE(scene->mSystemsPaused);
  EXPECT_TRUE(scene->mShowHUD);
  EXPECT_FALSE(controlsOn());
  EXPECT_TRUE(log.contains("Game paused"));
  // The page opens on its default row.
  EXPECT_EQ(main.mSelectedIndex, main.mDefaultIndex);
  EXPECT_EQ(takeSounds(), (std::vector<Sound>{{SFX_MENU_SHOW, 0.0, 0.0}}));

  scene->mGameMenu->setCurrentMenu(nullptr);
  scene->showGameMenu(false);
  EXPECT_FALSE(scene->mGamePaused);
  EXPECT_FALSE(scene->mSystemsPaused);
  EXPECT_TRUE(controlsOn());
  EXPECT_TRUE(scene->mWaitForPadRelease);
  EXPECT_TRUE(log.contains("Game unpaused"));
  EXPECT_EQ(takeSounds(), (std::vector<Sound>{{SFX_MENU_HIDE, 0.0, 0.0}}));
}

TEST_F(RegionScreensTest, OpeningEitherScreenDropsTheAimLockOnlyWithAController) {
  for (const bool controller : {false, true}) {
    gCore->controllerMode = controller;
    scene->mEventState.mAimLock.state = 3;
    scene->onInventoryScreenToggled(true, InvalidID, 0);
    EXPECT_EQ(scene->mEventState.mAimLock.state, controller ? 0 : 3) << controller;
    scene->onInventoryScreenToggled(false, InvalidID, 0);

    scene->mEventState.mAimLock.state = 3;
    scene->toggleGameMenu(true);
    EXPECT_EQ(scene->mEventState.mAimLock.state, controller ? 0 : 3) << controller;
    scene->toggleGameMenu(false);
  }
}

TEST_F(RegionScreensTest, OpeningTheMenuOverTheInventoryScreenKeepsTheControlsOff) {
  gui::InGameGUI& gui = *scene->mInGameGUI;
  gui.mInventoryOpen = true;
  scene->onInventoryScreenToggled(true, InvalidID, SFX_OPEN_INVENTORY);
  showPage(&GameMenu::mMainMenu);
  scene->toggleGameMenu(true);
  EXPECT_FALSE(controlsOn());

  // The menu goes, the screen stays: still off until it closes too.
  scene->mGameMenu->setCurrentMenu(nullptr);
  scene->toggleGameMenu(false);
  EXPECT_FALSE(controlsOn());
  gui.mInventoryOpen = false;
  scene->onInventoryScreenToggled(false, InvalidID, SFX_CLOSE_GENERIC);
  EXPECT_TRUE(controlsOn());
}

// ---- the frame step -------------------------------------------------------

TEST_F(RegionScreensTest, TheFrameStepNoticesTheScreensOpeningAndClosingDuringTheirUpdates) {
  const EntityID chest = panel(InteractiveType::Chest, 4, 0);
  auto scripted = std::make_unique<ScreensScriptedGui>();
  ScreensScriptedGui& gui = *scripted;
  scene->mInGameGUI = std::move(scripted);
  gui.chest = chest;
  std::optional<bool>& screenNext = gui.screenNext;
  const int& guiUpdates = gui.updates;
  GameMenu& menu = *scene->mGameMenu;

  screenNext = true;
  scene->updateScreens(0.1f);
  EXPECT_TRUE(scene->mSystemsPaused);
  EXPECT_EQ(takeSounds(), (std::vector<Sound>{{SFX_OPEN_INVENTORY, 0.0, 0.0}}));

  // Closed by the update: the panel it showed before is the one closed.
  screenNext = false;
  scene->updateScreens(0.1f);
  EXPECT_FALSE(scene->mSystemsPaused);
  EXPECT_TRUE(scene->mWaitForPadRelease);
  EXPECT_EQ(takeSounds(), (std::vector<Sound>{{SFX_CLOSE_GENERIC, 0.0, 0.0}}));

  // A page that opens during the step (the death cutscene's respawn page)
  // pauses the game.
  scene->mInCutscene = true;
  scene->mCutsceneKind = CK_DEATH;
  scene->mCutscene.deathTimer = 0.05f;
  scene->updateScreens(0.1f);
  EXPECT_EQ(CurrentPageName(menu), "mRespawnLocationMenu");
  EXPECT_TRUE(scene->mGamePaused);
  EXPECT_EQ(takeSounds(), (std::vector<Sound>{{SFX_MENU_SHOW, 0.0, 0.0}}));
  scene->mInCutscene = false;

  // While a page shows, the in-game GUI stands still; the page runs with
  // the frame, and the world map with its page.
  map = std::make_unique<Overworld>(ScreensTwoRegions(), 5);
  gCore->overworld = map.get();
  menu.setCurrentMenu(menu.mWorldMapMenu);
  ShowWorldMap(*map);
  const int updatesBefore = guiUpdates;
  const float pageTime = menu.mWorldMapMenu->mTime;
  const double mapClock = map->mTooltipLabel.mClock;
  scene->updateScreens(0.1f);
  scene->updateScreens(0.1f);
  EXPECT_EQ(guiUpdates, updatesBefore);
  EXPECT_NEAR(menu.mWorldMapMenu->mTime - pageTime, 0.2f, 1e-5f);
  EXPECT_NEAR(map->mTooltipLabel.mClock - mapClock, 0.2, 1e-5);
  EXPECT_TRUE(takeSounds().empty());

  // A page's entry that closes the menu runs in the page's update: the game
  // runs again, and the frame's GUI step was decided before it.
  menu.setCurrentMenu(menu.mMainMenu);
  gui::Menu& main = *menu.mMainMenu;
  main.activate(static_cast<int>(main.mMenuItems.size()) - 1, true);
  scene->updateScreens(0.3f);
  EXPECT_EQ(CurrentPageName(menu), "none");
  EXPECT_FALSE(scene->mGamePaused);
  EXPECT_EQ(takeSounds(), (std::vector<Sound>{{SFX_MENU_HIDE, 0.0, 0.0}}));
  EXPECT_EQ(guiUpdates, updatesBefore);
}

TEST_F(RegionScreensTest, TheBreathBarShowsTheAirLeftOnlyWhileTheHeadIsUnder) {
  Entity& player = makePlayer();
  const EntityID id = player.id;
  struct Case {
    bool breather;
    bool under;
    float breath;
    float shown;
  };
  const Case cases[] = {
      {false, true, 0.0f, 1.0f},    // cannot drown
      {true, false, 0.2f, 1.0f},    // head above the surface
      {true, true, 1.0f, 0.999f},   // a full lung never reads as full under water
      {true, true, 0.76f, 0.999f},
      {true, true, 0.75f, 1.0f},
      {true, true, 0.3f, 0.4f},
      {true, true, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Entity& e = GetEntity(id);
    if (e.has<Breather>()) e.remove<Breather>();
    if (e.has<WorldObject>()) e.remove<WorldObject>();
    entities().update();
    Entity& fresh = GetEntity(id);
    if (c.breather) {
      Breather breather(2.0f);
      breather.breath = c.breath * 2.0f;
      fresh.add(breather);
    }
    WorldObject object;
    object.headSubmerged = c.under;
    fresh.add(object);
    scene->updateScreens(0.016f);
    EXPECT_FLOAT_EQ(scene->mInGameGUI->mBreathFraction, c.shown) << c.breather << c.under << c.breath;
  }

  // A dead player's bar is left as it was.
  scene->mInGameGUI->mBreathFraction = 0.5f;
  scene->mEventState.mAlive = false;
  scene->updateScreens(0.016f);
  EXPECT_FLOAT_EQ(scene->mInGameGUI->mBreathFraction, 0.5f);
}

TEST_F(RegionScreensTest, TheHotbarIsOffWhileThePlayerCannotInteractAndAChangeAsksForARefresh) {
  Entity& player = makePlayer();
  auto scripted = std::make_unique<ScreensScriptedGui>();
  ScreensScriptedGui& gui = *scripted;
  scene->mInGameGUI = std::move(scripted);
  scene->updateScreens(0.016f);
  EXPECT_EQ(gui.mHotbarDimMode, 0);
  EXPECT_FALSE(gui.refreshAsked);

  // Every cell faded.
  player.get<Humanoid>().handsDisabled = true;
  scene->updateScreens(0.016f);
  EXPECT_EQ(gui.mHotbarDimMode, 2);
  EXPECT_TRUE(gui.refreshAsked);

  gui.mRefreshPending = false;
  scene->updateScreens(0.016f);
  EXPECT_FALSE(gui.refreshAsked);
  GetEntity(scene->mEventState.mPlayerEntity).get<Humanoid>().handsDisabled = false;
  scene->updateScreens(0.016f);
  EXPECT_EQ(gui.mHotbarDimMode, 0);
  EXPECT_TRUE(gui.refreshAsked);
}

// ---- closing a panel --------------------------------------------------------

TEST_F(RegionScreensTest, AFilledMoonMachineEndsTheWoundsAndTheSpaceshipIsRepaired) {
  makePlayer();
  const ResourceID spaceship = GetResourceID("wo/moon_machine_spaceship");
  const ResourceID broken = GetResourceID("sprite/wo/moon_machine_spaceship");
  const ResourceID repaired = GetResourceID("sprite/wo/moon_machine_spaceship_repaired");
  // Only the repaired picture has its lights.
  InstalledSprites sprites;
  sprites.use({Map("sprite/wo/moon_machine_spaceship", {Mode("wrld", {Frame(0, 0, 8, 8, 4, 8)})}),
               Map("sprite/wo/moon_machine_spaceship_repaired",
                   {Mode("wrld", {Frame(8, 0, 8, 8, 4, 8)}), Mode("lite", {Frame(16, 0, 8, 8, 4, 8)})})});
  const FourCC lights(std::string("lite"));
  struct Case {
    const char* name;
    ResourceID type;
    int filled;
    bool fed;
    int sound;
  };
  const Case cases[] = {
      {"spaceship", spaceship, 3, true, SFX_SPACESHIP},
      {"other machine", GetResourceID("wo/moon_machine"), 3, true, SFX_HUMAN_INTERACT},
      {"one slot empty", spaceship, 2, false, 0},
  };
  for (const Case& c : cases) {
    const EntityID machine = panel(InteractiveType::MoonMachine, 3, c.filled);
    WorldObject object;
    object.type = c.type;
    object.spriteMap = broken;
    GetEntity(machine).add(object);
    GetEntity(machine).add(SpriteDriver(*sprites.loader->findSpriteMap(broken)));
    GetEntity(machine).get<SpriteDriver>().spriteId = broken;
    GetEntity(machine).get<SpriteDriver>().initialised = true;
    const sf::Vector2<double> at = GetEntity(machine).position;
    scene->mKeptInjuries.assign(2, StatusEffect());
    scene->setPaused(true);
    takeSounds();

    closeOver(machine);
    std::vector<Sound> expected{{SFX_CLOSE_GENERIC, 0.0, 0.0}};
    if (c.fed) expected.push_back({c.sound, at.x, at.y});
    EXPECT_EQ(takeSounds(), expected) << c.name;
    EXPECT_EQ(scene->mKeptInjuries.empty(), c.fed) << c.name;
    // The drawn sprite changes with the record, and the sprite system takes
    // the new map up afresh.
    const bool mended = c.fed && c.type == spaceship;
    EXPECT_EQ(GetEntity(machine).get<WorldObject>().spriteMap == repaired, mended) << c.name;
    const SpriteDriver& driver = GetEntity(machine).get<SpriteDriver>();
    EXPECT_EQ(driver.spriteId == repaired, mended) << c.name;
    EXPECT_EQ(driver.spriteMap.modes.contains(lights), mended) << c.name;
    EXPECT_EQ(driver.initialised, !mended) << c.name;
    EXPECT_FALSE(scene->mSystemsPaused) << c.name;
    EXPECT_TRUE(scene->mWaitForPadRelease) << c.name;
  }
}

TEST_F(RegionScreensTest, ALockedDoorTakesTheKeyInItsSlotAndSaysSo) {
  makePlayer();
  struct Case {
    const char* name;
    bool locked;
    int filled;
    bool unlocks;
  };
  const Case cases[] = {
      {"key in place", true, 1, true},
      {"no key", true, 0, false},
      {"already unlocked", false, 1, false},
  };
  for (const Case& c : cases) {
    const EntityID door = panel(InteractiveType::IDoor, 1, c.filled);
    Interactive& interactive = GetEntity(door).get<Interactive>();
    interactive.locked = c.locked;
    interactive.doorIndex = 4;
    interactive.toRegion = -1;
    scene->mUnlockedDoors.clear();
    gCore->renderer->clearTextPopups();
    takeSounds();

    closeOver(door);
    EXPECT_EQ(scene->mUnlockedDoors.size(), c.unlocks ? 1u : 0u) << c.name;
    std::vector<Sound> expected{{SFX_CLOSE_GENERIC, 0.0, 0.0}};
    if (c.unlocks) expected.push_back({SFX_DOOR_WOOD_OPEN, 0.0, 0.0});
    EXPECT_EQ(takeSounds(), expected) << c.name;
    EXPECT_EQ(textsOver(door), c.unlocks ? std::vector<std::string>{"Unlocked!"} : std::vector<std::string>{})
        << c.name;
  }

  // The notice stands two blocks above the door's speech anchor.
  const EntityID door = panel(InteractiveType::IDoor, 1, 1);
  GetEntity(door).get<Interactive>().locked = true;
  gCore->renderer->clearTextPopups();
  closeOver(door);
  const sf::Vector2<double> anchor = GetSpeechAnchor(door) + sf::Vector2<double>(0.0, 2.0);
  for (const Renderer::TextPopup& popup : gCore->renderer->mTextPopups) {
    if (!popup.active || popup.owner != door) continue;
    EXPECT_DOUBLE_EQ(popup.position.x, anchor.x);
    EXPECT_DOUBLE_EQ(popup.position.y, anchor.y);
  }
}

TEST_F(RegionScreensTest, AnObeliskGivenItsItemTriggersOnceForEachOfItsSensors) {
  const EntityID player = makePlayer().id;
  for (const int filled : {0, 1}) {
    const EntityID obelisk = panel(InteractiveType::Checkpoint, 1, filled);
    Interactive& interactive = GetEntity(obelisk).get<Interactive>();
    interactive.locked = true;
    interactive.keys.push_back(GetResourceID("item/key"));
    WorldObject object;
    object.sensors.push_back(EntityID(900));
    object.sensors.push_back(EntityID(901));
    GetEntity(obelisk).add(object);
    PostedEvents<EvSensorTriggered>(*scene);

    closeOver(obelisk);
    const std::vector<EvSensorTriggered> sceneTriggers = PostedEvents<EvSensorTriggered>(*scene);
    const Interactive& after = GetEntity(obelisk).get<Interactive>();
    if (filled == 0) {
      EXPECT_TRUE(after.locked);
      EXPECT_TRUE(sceneTriggers.empty());
      continue;
    }
    EXPECT_FALSE(after.locked);
    ASSERT_EQ(sceneTriggers.size(), 2u);
    for (const EvSensorTriggered& t : sceneTriggers) {
      EXPECT_EQ(t.sensor, obelisk);
      EXPECT_EQ(t.trigger, player);
      EXPECT_TRUE(t.entered);
      EXPECT_EQ(t.numTriggers, 1);
    }
  }
}

TEST_F(RegionScreensTest, ATraderTalksThreeTimesThenSighsUntilItsPauseRunsOut) {
  Entity& trader = makeEntity("trader", {395.0, 301.0});
  Interactive interactive;
  interactive.kind = static_cast<int>(InteractiveType::Crafter);
  trader.add(interactive);
  trader.add(Mob());
  AIControl ai;
  ai.friendly = true;
  ai.talkSeed = 4242;
  trader.add(ai);
  const EntityID id = trader.id;
  const auto expectedLine = [](int talkCount) {
    Random random(4242u);
    int line = 0;
    for (int i = 0; i <= talkCount % 10; ++i) line = random.uniformInt(1, 2147483647);
    return GenerateDialogue(random, 8, line).text;
  };

  for (int talk = 0; talk < 3; ++talk) {
    nextFractionBelowQuarter(true);
    closeOver(id);
    EXPECT_EQ(textsOver(id), std::vector<std::string>{expectedLine(talk)}) << talk;
  }
  const AIControl& after = GetEntity(id).get<AIControl>();
  EXPECT_EQ(after.talkCount, 3);
  EXPECT_EQ(after.talkMark, 3);
  EXPECT_FLOAT_EQ(after.talkTimer, 2.0f);

  nextFractionBelowQuarter(true);
  closeOver(id);
  EXPECT_EQ(textsOver(id), std::vector<std::string>{"..."});
  EXPECT_EQ(GetEntity(id).get<AIControl>().talkCount, 3);

  // Three chances in four it says nothing at all.
  gCore->renderer->clearTextPopups();
  GetEntity(id).get<AIControl>().talkTimer = 0.0f;
  nextFractionBelowQuarter(false);
  closeOver(id);
  EXPECT_TRUE(textsOver(id).empty());
  EXPECT_EQ(GetEntity(id).get<AIControl>().talkCount, 3);
}

TEST_F(RegionScreensTest, EveryClosedPanelDrawsTheChanceButOnlyATalkingTraderSpeaks) {
  const EntityID chest = panel(InteractiveType::Chest, 2, 0);
  Entity& mute = makeEntity("mute trader", {395.0, 301.0});
  Interactive interactive;
  interactive.kind = static_cast<int>(InteractiveType::Crafter);
  mute.add(interactive);
  mute.add(Mob());
  mute.add(AIControl());  // not friendly: it does not talk
  const EntityID muteId = mute.id;

  for (const EntityID closed : {chest, muteId}) {
    nextFractionBelowQuarter(true);
    const std::uint32_t before = CRandState();
    closeOver(closed);
    EXPECT_NE(CRandState(), before);
    EXPECT_TRUE(textsOver(closed).empty());
  }
  // No panel: no draw.
  const std::uint32_t before = CRandState();
  closeOver(InvalidID);
  EXPECT_EQ(CRandState(), before);
}

}  // namespace
}  // namespace tq::test
