// Who gets a key, a button or an input action in a region: the console, the
// input lock, the menus, the in-game GUI, the hotbar and quick-use queue,
// the HUD toggle, the give-up confirmation; and the debug keys.

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "scene/support/event_host.h"
#include "scene/support/fake_game.h"
#include "scene/support/gamemenu_fixture.h"
#include "scene/support/mouse_button_event.h"
#include "support/capture_logger.h"
#include "system/support/null_item_factory.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/gameerror.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/main/folders.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockinfo.h"

namespace tq::test {
namespace {

sf::Event Key(sf::Keyboard::Key code, bool control = false, bool shift = false,
              sf::Event::EventType type = sf::Event::KeyPressed) {
  sf::Event event{};
  event.type = type;
  event.key.code = code;
  event.key.control = control;
  event.key.shift = shift;
  return event;
}

// The level of a captured line: INFO lines carry no level name.
std::string LevelOf(const std::string& line) {
  for (const char* level : {"DEBUG", "!WARN", "!G_FATAL"}) {
    if (line.rfind(level, 0) == 0) return level[0] == '!' ? std::string(level + 1) : std::string(level);
  }
  return "INFO";
}

// Keeps every arrow asked for.
class ArrowFactory final : public NullItemFactory {
 public:
  struct Arrow {
    bool ignite;
    EntityID shooter;
    sf::Vector2<double> start;
    sf::Vector2f velocity;
  };
  EntityID createArrow(bool ignite, EntityID shooter, sf::Vector2<double> start, sf::Vector2f velocity) override {
    arrows.push_back({ignite, shooter, start, velocity});
    return InvalidID;
  }
  std::vector<Arrow> arrows;
};

class RegionDispatchTest : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    blocks.simple("air", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.simple("wair", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.fg("air").wall("wair");
    installWorld();
    gCore->controllerMode = false;
    gCore->inputManager->setKeyReader([this](int key) { return held.count(key) != 0; });
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
    SetDebugMouseForTests([this](sf::Vector2<double>& point) {
      point = mouse;
      return mouseInWindow;
    });
    SetTeleportClockForTests([this] { return clock; });
    SetItemFactoryForTests(&factory);
    bareHumanoids.emplace(gCore->humanoidController);
    makeScene(nullptr);
    log.clear();
  }
  void TearDown() override {
    scene.reset();
    bareHumanoids.reset();
    SetItemFactoryForTests(nullptr);
    SetTeleportClockForTests(nullptr);
    SetDebugMouseForTests(nullptr);
    SetSystemCrashForTests(nullptr);
    SetSoundHookForTests(nullptr);
    EventHandlerTest::TearDown();
  }

  void makeScene(GameServices* game) {
    scene = std::make_unique<RegionScene>(game);
    scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
    scene->setActive(true);
    // Entering a region builds the menu's pages.
    scene->mGameMenu->build();
  }

  Entity& makePlayer(sf::Vector2<double> at = {384.0, 300.0}) {
    Entity& e = makeEntity("player", at);
    e.add(Humanoid());
    Inventory inventory(16, true);
    inventory.quickbarSlot = 9;
    e.add(inventory);
    scene->mEventState.mPlayerEntity = e.id;
    scene->mEventState.mAlive = true;
    return e;
  }
  void setBusy(bool busy) { GetEntity(scene->mEventState.mPlayerEntity).get<Humanoid>().acting = busy; }
  void openMenu() { scene->mGameMenu->setCurrentMenu(scene->mGameMenu->mMainMenu); }
  std::string page() const { return CurrentPageName(*scene->mGameMenu); }
  // Presses the key (with Left Shift and Left Control as given) in debug mode.
  bool debugKey(sf::Keyboard::Key code, std::set<int> keys = {}, bool control = false, bool shift = false) {
    scene->mDebugMode = true;
    held = std::move(keys);
    return scene->handleDebugKey(Key(code, control, shift));
  }
  template <class Record>
  std::vector<Record> posted() {
    return PostedEvents<Record>(*scene);
  }

  std::optional<WithoutSystem> bareHumanoids;
  std::unique_ptr<RegionScene> scene;
  std::set<int> held;
  std::vector<int> sounds;
  sf::Vector2<double> mouse{390.0, 310.0};
  bool mouseInWindow = true;
  double clock = 10.0;
  ArrowFactory factory;
  LogCapture log;
};

// ---- keys and buttons -----------------------------------------------------

TEST_F(RegionDispatchTest, WithoutDebugModeOnlyF1ReachesTheSceneAndLogsNothing) {
  scene->handleKeyPress(Key(sf::Keyboard::F1));
  EXPECT_TRUE(scene->mShowProfiler);
  scene->handleKeyPress(Key(sf::Keyboard::F2));
  scene->handleKeyPress(Key(sf::Keyboard::Add));
  EXPECT_FALSE(scene->mShowSystemMessages);
  EXPECT_DOUBLE_EQ(scene->mTimeScale, 1.0);
  EXPECT_TRUE(log.lines().empty());

  // With debug mode the same key goes to the debug keys, with their line.
  scene->mDebugMode = true;
  scene->handleKeyPress(Key(sf::Keyboard::F1));
  EXPECT_FALSE(scene->mShowProfiler);
  EXPECT_TRUE(log.contains("Profiling: 0"));
}

TEST_F(RegionDispatchTest, ConsoleInputLockAndReleasesStopKeysBeforeTheDebugKeys) {
  scene->mDebugMode = true;
  scene->mDebugTextEntry = true;
  scene->handleKeyPress(Key(sf::Keyboard::F2));
  EXPECT_FALSE(scene->mShowSystemMessages);

  scene->mDebugTextEntry = false;
  gCore->savingIndicatorTime = 0.5f;
  scene->handleKeyPress(Key(sf::Keyboard::F2));
  EXPECT_FALSE(scene->mShowSystemMessages);

  gCore->savingIndicatorTime = 0.0f;
  scene->handleKeyPress(Key(sf::Keyboard::F2, false, false, sf::Event::KeyReleased));
  EXPECT_FALSE(scene->mShowSystemMessages);
  scene->handleKeyPress(Key(sf::Keyboard::F2));
  EXPECT_TRUE(scene->mShowSystemMessages);
}

TEST_F(RegionDispatchTest, AnOpenPageTakesKeysAndButtonsAndTheGameRunsWhenTheLastPageCloses) {
  BindMenuKeysForTests();
  scene->mDebugMode = true;
  scene->performInputAction(IA_MENU, false);
  ASSERT_EQ(page(), "mMainMenu");
  ASSERT_TRUE(scene->mGamePaused);

  // Not used by the page: the key goes on to the debug keys.
  scene->handleKeyPress(Key(sf::Keyboard::F2));
  EXPECT_TRUE(scene->mShowSystemMessages);

  // Escape presses the page's Back: the page closes when its action runs and
  // the game runs again.
  scene->handleKeyPress(Key(sf::Keyboard::Escape));
  EXPECT_EQ(page(), "mMainMenu");
  scene->updateScreens(0.3f);
  EXPECT_EQ(page(), "none");
  EXPECT_FALSE(scene->mGamePaused);

  // Buttons: while the input lock runs only releases reach the page (a
  // release ends the page's slider drag); the console keeps them all.
  openMenu();
  gui::Menu& open = *scene->mGameMenu->mCurrentMenu;
  gCore->savingIndicatorTime = 1.0f;
  open.mDragSliderIndex = 3;
  scene->handleMouseButton(Button(sf::Mouse::Left, false));
  EXPECT_EQ(open.mDragSliderIndex, -1);
  open.mDragSliderIndex = 3;
  scene->mDebugTextEntry = true;
  scene->handleMouseButton(Button(sf::Mouse::Left, false));
  EXPECT_EQ(open.mDragSliderIndex, 3);
}

// ---- input actions --------------------------------------------------------

TEST_F(RegionDispatchTest, ActionsAreRefusedWhileTheConsoleTheLockOrAMenuHasTheInput) {
  makePlayer();
  struct Case {
    const char* name;
    bool console;
    float lock;
    bool menu;
  };
  for (const Case& c : {Case{"console", true, 0.0f, false}, Case{"lock", false, 1.0f, false},
                        Case{"menu", false, 0.0f, true}}) {
    SCOPED_TRACE(c.name);
    scene->mDebugTextEntry = c.console;
    gCore->savingIndicatorTime = c.lock;
    scene->mGameMenu->setCurrentMenu(c.menu ? scene->mGameMenu->mMainMenu : nullptr);
    EXPECT_FALSE(scene->performInputAction(IA_HOTBAR_3, false));
    EXPECT_FALSE(scene->performInputAction(IA_MENU, false));
    EXPECT_FALSE(scene->performInputAction(IA_INVENTORY, false));
    EXPECT_FALSE(scene->mInGameGUI->mInventoryOpen);
    EXPECT_TRUE(TakeGuiFlashes(scene->mInGameGUI.get()).empty());
    EXPECT_TRUE(posted<EvWieldItem>().empty());
  }
  // Free again, the GUI sees the action: the inventory key opens its screen.
  scene->mDebugTextEntry = false;
  gCore->savingIndicatorTime = 0.0f;
  scene->mGameMenu->setCurrentMenu(nullptr);
  scene->performInputAction(IA_INVENTORY, false);
  EXPECT_TRUE(scene->mInGameGUI->mInventoryOpen);
}

TEST_F(RegionDispatchTest, HotbarActionsWieldTheSlotOrQueueAndPulseWhileThePlayerActs) {
  Entity& player = makePlayer();
  // Free: the GUI sees the action first, then the slot is wielded.
  EXPECT_TRUE(scene->performInputAction(IA_HOTBAR_4, false));
  EXPECT_TRUE(TakeGuiFlashes(scene->mInGameGUI.get()).empty());
  auto wields = posted<EvWieldItem>();
  ASSERT_EQ(wields.size(), 1u);
  EXPECT_EQ(wields[0].entity, player.id);
  EXPECT_EQ(wields[0].itemIndex, 3);
  EXPECT_TRUE(scene->performInputAction(IA_HOTBAR_3_ALT, false));
  wields = posted<EvWieldItem>();
  ASSERT_EQ(wields.size(), 1u);
  EXPECT_EQ(wields[0].itemIndex, 2);

  // The slot already wielded: nothing.
  scene->mEventState.mSelectedHotbarIndex = 5;
  EXPECT_FALSE(scene->performInputAction(IA_HOTBAR_6, false));
  EXPECT_TRUE(posted<EvWieldItem>().empty());
  TakeGuiFlashes(scene->mInGameGUI.get());

  // Busy: queued once, the newer press replacing the older, each pulsed.
  setBusy(true);
  EXPECT_FALSE(scene->performInputAction(IA_HOTBAR_2, false));
  EXPECT_FALSE(scene->performInputAction(IA_HOTBAR_8, false));
  EXPECT_EQ(TakeGuiFlashes(scene->mInGameGUI.get()), (std::vector<std::string>{"hotbar 1", "hotbar 7"}));
  ASSERT_EQ(scene->mQueuedActions.size(), 1u);
  EXPECT_EQ(scene->mQueuedActions[0].kind, 0);
  EXPECT_EQ(scene->mQueuedActions[0].action, IA_HOTBAR_8);
  EXPECT_EQ(scene->mQueuedActions[0].age, 0);
  EXPECT_TRUE(posted<EvWieldItem>().empty());

  // A retry from the queue while still busy leaves the queue as it is.
  EXPECT_FALSE(scene->performInputAction(IA_HOTBAR_8, true));
  EXPECT_EQ(scene->mQueuedActions.size(), 1u);
  EXPECT_TRUE(TakeGuiFlashes(scene->mInGameGUI.get()).empty());

  // Quick use while busy queues beside the hotbar entry.
  EXPECT_FALSE(scene->performInputAction(IA_QUICKBAR_1, false));
  EXPECT_EQ(TakeGuiFlashes(scene->mInGameGUI.get()), std::vector<std::string>{"quick slot"});
  ASSERT_EQ(scene->mQueuedActions.size(), 2u);
  EXPECT_EQ(scene->mQueuedActions[1].kind, 1);

  // Free again: the queued press runs and uses the quick-use index.
  setBusy(false);
  EXPECT_TRUE(scene->performInputAction(IA_HOTBAR_8, true));
  EXPECT_EQ(posted<EvWieldItem>().size(), 1u);
  EXPECT_TRUE(scene->performInputAction(IA_QUICKBAR_1, false));
  const auto uses = posted<EvTryUseItem>();
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0].entity, player.id);
  EXPECT_EQ(uses[0].index, 9);
}

TEST_F(RegionDispatchTest, HotbarAndQuickUseNeedALivePlayerNoCutsceneAndNoPanel) {
  makePlayer();
  struct Case {
    const char* name;
    bool alive;
    bool cutscene;
    bool panel;
  };
  for (const Case& c : {Case{"dead", false, false, false}, Case{"cutscene", true, true, false},
                        Case{"panel", true, false, true}}) {
    SCOPED_TRACE(c.name);
    scene->mEventState.mAlive = c.alive;
    scene->mInCutscene = c.cutscene;
    scene->mInGameGUI->mInventoryOpen = c.panel;
    EXPECT_FALSE(scene->performInputAction(IA_HOTBAR_2, false));
    EXPECT_FALSE(scene->performInputAction(IA_QUICKBAR_1, false));
    EXPECT_TRUE(posted<EvWieldItem>().empty());
    EXPECT_TRUE(posted<EvTryUseItem>().empty());
  }
  // The cutscene takes its confirm actions, and the GUI is not asked then.
  scene->mInGameGUI->mInventoryOpen = false;
  scene->mEventState.mAlive = true;
  scene->mInCutscene = true;
  for (int action : {IA_MENU, IA_MENU_CONFIRM, IA_JUMP}) EXPECT_TRUE(scene->performInputAction(action, false));
  scene->performInputAction(IA_INVENTORY, false);
  EXPECT_FALSE(scene->mInGameGUI->mInventoryOpen);
  EXPECT_EQ(page(), "none");
}

TEST_F(RegionDispatchTest, TheHudToggleSoundsAndIsRefusedInTheEditorWhereShiftTabStillWorks) {
  EXPECT_FALSE(scene->performInputAction(IA_TOGGLE_HUD, false));
  EXPECT_FALSE(scene->mShowHUD);
  EXPECT_FALSE(scene->performInputAction(IA_TOGGLE_HUD, false));
  EXPECT_TRUE(scene->mShowHUD);
  EXPECT_EQ(sounds, (std::vector<int>{64, 63}));

  scene->mEditorOn = true;
  sounds.clear();
  EXPECT_FALSE(scene->performInputAction(IA_TOGGLE_HUD, false));
  EXPECT_TRUE(scene->mShowHUD);
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(log.contains("Use Shift+Tab to toggle HUD in edit mode"));

  for (bool editor : {true, false}) {
    scene->mEditorOn = editor;
    debugKey(sf::Keyboard::Tab, {}, false, true);
    EXPECT_EQ(scene->mShowHUD, editor ? false : true);
  }
  EXPECT_EQ(sounds, (std::vector<int>{64, 63}));
}

TEST_F(RegionDispatchTest, TheMenuActionOpensThePausePageOrLeavesTheEditor) {
  BindMenuKeysForTests();
  GameMenu& menu = *scene->mGameMenu;
  EXPECT_TRUE(scene->performInputAction(IA_MENU, false));
  EXPECT_EQ(page(), "mMainMenu");
  // Opened on its default row (Sound, in a game without statistics).
  EXPECT_EQ(menu.mMainMenu->mSelectedIndex, menu.mMainMenu->mDefaultIndex);
  EXPECT_EQ(menu.mMainMenu->itemAt(menu.mMainMenu->mSelectedIndex).label, "Sound");
  EXPECT_TRUE(scene->mGamePaused);
  // The open page holds the pause until Escape closes it; the menu shows
  // and hides with its sounds.
  EXPECT_FALSE(scene->performInputAction(IA_MENU, false));
  scene->handleKeyPress(Key(sf::Keyboard::Escape));
  scene->updateScreens(0.3f);
  EXPECT_FALSE(menu.isShown());
  EXPECT_FALSE(scene->mGamePaused);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 63), 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 64), 1);
  EXPECT_LT(std::find(sounds.begin(), sounds.end(), 63), std::find(sounds.begin(), sounds.end(), 64));

  debugKey(sf::Keyboard::F6);
  ASSERT_TRUE(scene->mEditorOn);
  EXPECT_TRUE(scene->performInputAction(IA_MENU, false));
  EXPECT_FALSE(scene->mEditorOn);
  EXPECT_FALSE(scene->mGamePaused);
  EXPECT_EQ(page(), "none");
}

TEST_F(RegionDispatchTest, AControllersFirstActivationShowsTheControllerPage) {
  EXPECT_TRUE(scene->requestPauseMenu());
  EXPECT_EQ(page(), "mControllerActivatedMenu");
  EXPECT_TRUE(scene->mGamePaused);
  // Its Okay leads on to the pause page.
  gui::Menu& controller = *scene->mGameMenu->mControllerActivatedMenu;
  controller.mMenuItems.back().action(&controller, -1);
  EXPECT_EQ(page(), "mMainMenu");
}

TEST_F(RegionDispatchTest, GivingUpAsksForConfirmationUnlessDeathIsOff) {
  Entity& player = makePlayer();
  EXPECT_TRUE(scene->performInputAction(IA_KILL_PLAYER, false));
  EXPECT_EQ(page(), "mRespawnConfirmMenu");
  EXPECT_EQ(scene->mGameMenu->mRespawnConfirmMenu->itemAt(0).label, "Respawn");
  EXPECT_TRUE(scene->mGamePaused);

  scene->mGameMenu->setCurrentMenu(nullptr);
  scene->setGamePaused(false);
  Status wound;
  wound.effect.type = StatusEffectType::CriticallyWounded;
  player.add(Effectable()).statuses.push_back(wound);
  EXPECT_TRUE(scene->performInputAction(IA_KILL_PLAYER, false));
  EXPECT_EQ(page(), "mRespawnConfirmMenu");
  EXPECT_EQ(scene->mGameMenu->mRespawnConfirmMenu->itemAt(0).label, "Warning!");

  scene->setGamePaused(false);
  scene->mEditorOn = true;
  EXPECT_FALSE(scene->performInputAction(IA_KILL_PLAYER, false));
  scene->mEditorOn = false;

  // Free play has no death.
  FakeGame game;
  game.props.seed.mode = GameMode::Freeplay;
  const EntityID id = player.id;
  makeScene(&game);
  scene->mEventState.mPlayerEntity = id;
  scene->mEventState.mAlive = true;
  EXPECT_FALSE(scene->performInputAction(IA_KILL_PLAYER, false));
  EXPECT_EQ(page(), "none");
  EXPECT_FALSE(scene->mGamePaused);
}

// ---- debug keys -----------------------------------------------------------

TEST_F(RegionDispatchTest, DebugKeysToggleTheirStateAndLogTheirLines) {
  const int lshift = sf::Keyboard::LShift;
  const int lcontrol = sf::Keyboard::LControl;
  const std::string debugFolder = GetDebugPath();
  struct Case {
    sf::Keyboard::Key key;
    std::set<int> held;
    int presses;
    std::function<bool(RegionScene&)> done;
    std::string line;  // the last press's line
    std::string level;
  };
  const std::vector<Case> cases = {
      {sf::Keyboard::F1, {}, 1, [](RegionScene& s) { return s.mShowProfiler; }, "Profiling: 1", "INFO"},
      {sf::Keyboard::F1, {}, 2, [](RegionScene& s) { return !s.mShowProfiler; }, "Profiling: 0", "INFO"},
      {sf::Keyboard::F1, {lshift}, 1, [](RegionScene& s) { return !s.mShowProfiler; },
       "Writing renderer frames to " + debugFolder, "INFO"},
      {sf::Keyboard::F1, {lshift, lcontrol}, 1, [](RegionScene& s) { return !s.mShowProfiler; },
       "Dumping render cache to " + debugFolder, "DEBUG"},
      {sf::Keyboard::F2, {}, 1, [](RegionScene& s) { return s.mShowSystemMessages; }, "ShowSystemMessages", "DEBUG"},
      {sf::Keyboard::F2, {}, 2, [](RegionScene& s) { return !s.mShowSystemMessages; }, "HideSystemMessages", "DEBUG"},
      {sf::Keyboard::F3, {}, 1, [](RegionScene&) { return gCore->healthSystem->mPlayerInvulnerable; },
       "Toggling player invulnerability.", "DEBUG"},
      {sf::Keyboard::F3, {}, 1, [](RegionScene&) { return gCore->healthSystem->mPlayerInvulnerable; },
       "Can't kill player.", "DEBUG"},
      {sf::Keyboard::F3, {}, 2, [](RegionScene&) { return !gCore->healthSystem->mPlayerInvulnerable; }, "Can now kill player.",
       "DEBUG"},
      {sf::Keyboard::F7, {}, 1, [](RegionScene&) { return !gCore->mobSpawner->mSpawningEnabled; }, "Spawn Enabled: false",
       "INFO"},
      {sf::Keyboard::F7, {}, 2, [](RegionScene&) { return gCore->mobSpawner->mSpawningEnabled; }, "Spawn Enabled: true", "INFO"},
      {sf::Keyboard::F8, {}, 1, [](RegionScene& s) { return s.mDebugStress; }, "Toggling physics stress test!", "DEBUG"},
      {sf::Keyboard::C, {}, 1, [](RegionScene& s) { return !s.mCameraFollow; }, "", ""},
      {sf::Keyboard::Add, {}, 1, [](RegionScene& s) { return s.mTimeScale == 1.0 + 0.02; }, "Time Multiplier: 1.02", "DEBUG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " x" + std::to_string(c.presses) + " " + c.line);
    makeScene(nullptr);
    gCore->healthSystem->mPlayerInvulnerable = false;
    gCore->mobSpawner->mSpawningEnabled = true;
    log.clear();
    for (int i = 0; i < c.presses; ++i) EXPECT_TRUE(debugKey(c.key, c.held));
    EXPECT_TRUE(c.done(*scene));
    if (c.line.empty()) {
      EXPECT_TRUE(log.lines().empty());
      continue;
    }
    const auto& lines = log.lines();
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [&c](const std::string& l) { return l.find(c.line) != std::string::npos; });
    ASSERT_NE(line, lines.end());
    EXPECT_EQ(LevelOf(*line), c.level) << *line;
  }
  // Keys without a debug action are not handled.
  EXPECT_FALSE(debugKey(sf::Keyboard::Q));
  EXPECT_FALSE(debugKey(sf::Keyboard::Comma));
}

TEST_F(RegionDispatchTest, TimeScaleStepsStopAtZeroAndStarSwitchesSlowMotion) {
  struct Case {
    sf::Keyboard::Key key;
    double before;
    double after;
  };
  for (const Case& c : {Case{sf::Keyboard::Subtract, 0.01, 0.0}, Case{sf::Keyboard::Subtract, 1.0, 0.98},
                        Case{sf::Keyboard::Multiply, 1.0, 0.05}, Case{sf::Keyboard::Multiply, 0.05, 1.0},
                        Case{sf::Keyboard::Multiply, 1.02, 1.0}}) {
    SCOPED_TRACE(std::to_string(c.key) + " at " + std::to_string(c.before));
    scene->mTimeScale = c.before;
    EXPECT_TRUE(debugKey(c.key));
    EXPECT_DOUBLE_EQ(scene->mTimeScale, c.after);
  }
}

TEST_F(RegionDispatchTest, ControlZStepsTheZoomWithinItsBoundsAndRewritesTheSetting) {
  struct Case {
    int before;
    bool shift;
    int after;
  };
  for (const Case& c : {Case{0, false, 1}, Case{0, true, -1}, Case{100, false, 100}, Case{-8, true, -8}}) {
    SCOPED_TRACE(std::to_string(c.before) + (c.shift ? " out" : " in"));
    scene->mZoomLevel = c.before;
    gCore->settings->set("zoom", 55);
    debugKey(sf::Keyboard::Z, {}, true, c.shift);
    EXPECT_EQ(scene->mZoomLevel, c.after);
    EXPECT_EQ(gCore->settings->get<int>("zoom", 0), c.after);
  }
  // Z alone zooms nothing.
  debugKey(sf::Keyboard::Z);
  EXPECT_EQ(scene->mZoomLevel, -8);
}

TEST_F(RegionDispatchTest, TeleportsCloserThanAnEighthOfASecondAreOne) {
  Entity& player = makePlayer();
  mouse = {400.0, 320.0};
  debugKey(sf::Keyboard::T);  // the run's first teleport passes whatever the clock says
  EXPECT_EQ(player.position, mouse);

  clock += 0.1;
  mouse = {410.0, 330.0};
  debugKey(sf::Keyboard::T);
  EXPECT_EQ(player.position, sf::Vector2<double>(400.0, 320.0));

  clock += 0.2;
  debugKey(sf::Keyboard::T);
  EXPECT_EQ(player.position, mouse);

  // Outside the window or with a controller: no teleport.
  clock += 1.0;
  mouse = {420.0, 340.0};
  mouseInWindow = false;
  debugKey(sf::Keyboard::T);
  mouseInWindow = true;
  gCore->controllerMode = true;
  debugKey(sf::Keyboard::T);
  EXPECT_EQ(player.position, sf::Vector2<double>(410.0, 330.0));
}

TEST_F(RegionDispatchTest, TheEditorSwitchPausesPointsTheCursorAndPicksTheTool) {
  gCore->cursorKind = 4;
  gCore->alternateCursor = true;
  scene->mEditorTool = 3;
  debugKey(sf::Keyboard::F4);
  EXPECT_TRUE(scene->mEditorOn);
  EXPECT_TRUE(scene->mGamePaused);
  EXPECT_EQ(gCore->cursorKind, 0);
  EXPECT_FALSE(gCore->alternateCursor);
  EXPECT_EQ(scene->mEditorTool, 10);

  debugKey(sf::Keyboard::F11);
  EXPECT_FALSE(scene->mEditorOn);
  EXPECT_FALSE(scene->mGamePaused);
  EXPECT_EQ(scene->mEditorTool, 11);

  debugKey(sf::Keyboard::F6);
  EXPECT_TRUE(scene->mEditorOn);
  EXPECT_EQ(scene->mEditorTool, 11);
}

TEST_F(RegionDispatchTest, FlipKeysFlipTheBrushOnlyWhereTheBlockAllowsIt) {
  BlockInfo flippable;
  flippable.isFlippableHorizontally = true;
  BlockInfo fixed;
  struct Case {
    const char* name;
    bool editor;
    int tool;
    const BlockInfo* info;
    sf::Keyboard::Key key;
    bool editorFlipH, editorFlipV, brushH, brushV, object, templ;
  };
  const Case cases[] = {
      {"H blocks, flippable", true, 0, &flippable, sf::Keyboard::H, true, false, true, false, false, false},
      {"H blocks, fixed", true, 0, &fixed, sf::Keyboard::H, true, false, false, false, false, false},
      {"V blocks, not vertically", true, 0, &flippable, sf::Keyboard::V, false, true, false, false, false, false},
      {"H objects", true, 1, &flippable, sf::Keyboard::H, false, false, false, false, true, false},
      {"H templates", true, 6, &flippable, sf::Keyboard::H, false, false, false, false, false, true},
      {"V objects", true, 1, &flippable, sf::Keyboard::V, false, false, false, false, false, false},
      {"H mobs", true, 2, &flippable, sf::Keyboard::H, false, false, false, false, false, false},
      {"H outside the editor", false, 0, &flippable, sf::Keyboard::H, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeScene(nullptr);
    scene->mEditorOn = c.editor;
    scene->mEditorTool = c.tool;
    scene->mBrushBlockInfo = c.info;
    scene->mBrushBlock.getPackedState();
    EXPECT_TRUE(debugKey(c.key));
    EXPECT_EQ(scene->mEditorFlipHorizontal, c.editorFlipH);
    EXPECT_EQ(scene->mEditorFlipVertical, c.editorFlipV);
    EXPECT_EQ(scene->mBrushBlock.flipH, c.brushH);
    EXPECT_EQ(scene->mBrushBlock.flipV, c.brushV);
    EXPECT_EQ(scene->mFlipObject, c.object);
    EXPECT_EQ(scene->mFlipTemplate, c.templ);
    if (c.brushH) {
      EXPECT_EQ(scene->mBrushBlock.getPackedState() >> 31, 1u);
    }
  }
}

TEST_F(RegionDispatchTest, LHurtsThePlayerAsGivingUpDoes) {
  debugKey(sf::Keyboard::L);
  EXPECT_TRUE(posted<EvDamageEntity>().empty());

  Entity& player = makePlayer();
  debugKey(sf::Keyboard::L);
  const auto damage = posted<EvDamageEntity>();
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].entity, player.id);
  EXPECT_FLOAT_EQ(damage[0].amount, 6.0f);
  EXPECT_EQ(static_cast<int>(damage[0].damageCause), 12);
  EXPECT_EQ(damage[0].damager, InvalidID);
  EXPECT_EQ(static_cast<int>(damage[0].type), 0);
  EXPECT_TRUE(damage[0].lethal);
}

TEST_F(RegionDispatchTest, RemovalTakesTheEntityNextToTheMouseAndStepsThePausedEditor) {
  makeEntity("far", {395.0, 310.0});
  Entity& near = makeEntity("near", {390.2, 310.1});
  debugKey(sf::Keyboard::Backspace);
  auto kills = posted<EvKillEntity>();
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].entity, near.id);
  EXPECT_FALSE(kills[0].killAttachedItem);

  scene->mEditorOn = true;
  scene->setGamePaused(true);
  debugKey(sf::Keyboard::Delete);
  kills = posted<EvKillEntity>();
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_TRUE(kills[0].killAttachedItem);
  EXPECT_FLOAT_EQ(scene->mEditorWorldStep, 0.1f);

  // Nothing under the mouse, or the mouse outside the window: nothing.
  mouse = {300.0, 300.0};
  debugKey(sf::Keyboard::Delete);
  mouse = {390.0, 310.0};
  mouseInWindow = false;
  debugKey(sf::Keyboard::Delete);
  EXPECT_TRUE(posted<EvKillEntity>().empty());
}

TEST_F(RegionDispatchTest, RemovalFallsBackToTheBodyWhoseBoxHoldsTheMouse) {
  // A body far from its entity's position, its hitbox over 391..393 x 309..311.
  if (physics().bodyWorld() == nullptr) physics().mBodyWorld = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
  Entity& e = makeEntity("crate", {384.0, 384.0});
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = {392.0f, 310.0f};
  SetBodyEntity(def, e.id);
  b2Body* body = physics().bodyWorld()->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(1.0f, 1.0f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  SetFixtureKind(fixture, FixtureKind::Hitbox);
  body->CreateFixture(&fixture);
  Physics component;
  Physics& added = e.add(component);
  added.init = true;
  added.body = body;

  mouse = {392.5, 311.5};  // above its top
  debugKey(sf::Keyboard::Delete);
  EXPECT_TRUE(posted<EvKillEntity>().empty());
  mouse = {392.5, 309.2};
  debugKey(sf::Keyboard::Delete);
  const auto kills = posted<EvKillEntity>();
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].entity, e.id);
}

TEST_F(RegionDispatchTest, SlashShootsFromThePlayerTowardsTheMouseOrFromTheMouseWithoutOne) {
  debugKey(sf::Keyboard::Slash, {sf::Keyboard::LShift});
  ASSERT_EQ(factory.arrows.size(), 1u);
  const ArrowFactory::Arrow loose = factory.arrows[0];
  EXPECT_TRUE(loose.ignite);
  EXPECT_EQ(loose.shooter, InvalidID);
  EXPECT_EQ(loose.start, mouse);
  // (+-1, 1 + 0.5 u) times 4, 8, 16 or 32.
  const float s = std::abs(loose.velocity.x);
  EXPECT_TRUE(s == 4.0f || s == 8.0f || s == 16.0f || s == 32.0f) << s;
  EXPECT_GE(loose.velocity.y, s);
  EXPECT_LE(loose.velocity.y, 1.5f * s);

  Entity& player = makePlayer({380.0, 300.0});
  factory.arrows.clear();
  debugKey(sf::Keyboard::Slash);
  ASSERT_EQ(factory.arrows.size(), 1u);
  const ArrowFactory::Arrow aimed = factory.arrows[0];
  EXPECT_FALSE(aimed.ignite);
  EXPECT_EQ(aimed.shooter, player.id);
  EXPECT_EQ(aimed.start, sf::Vector2<double>(380.0, 301.8));
  const float k = aimed.velocity.x / 10.0f;
  EXPECT_TRUE(k == 4.0f || k == 8.0f || k == 16.0f || k == 32.0f) << k;
  EXPECT_FLOAT_EQ(aimed.velocity.y, static_cast<float>((310.0 - 301.8) * k));
}

TEST_F(RegionDispatchTest, PSpraysParticlesOnlyWithParticlesOn) {
  makePlayer();
  gCore->physicsSystem->mParticles = PhysicsParticleRing();
  gCore->graphicsSettings.enableParticles = false;
  EXPECT_TRUE(debugKey(sf::Keyboard::P));
  EXPECT_EQ(gCore->physicsSystem->mParticles.count, 0u);
  gCore->graphicsSettings.enableParticles = true;
  debugKey(sf::Keyboard::P);
  EXPECT_EQ(gCore->physicsSystem->mParticles.count, 32u);
}

TEST_F(RegionDispatchTest, ForcedCrashesWarnAndHandOverOrThrowTheGameError) {
  int handedOver = 0;
  SetSystemCrashForTests([&handedOver] { ++handedOver; });
  const int ls = sf::Keyboard::LShift, lc = sf::Keyboard::LControl;
  const int rs = sf::Keyboard::RShift, rc = sf::Keyboard::RControl;

  // One modifier short, or of the wrong sides: nothing.
  for (const std::set<int>& keys : {std::set<int>{ls}, std::set<int>{ls, rc}, std::set<int>{rs, lc}}) {
    EXPECT_NO_THROW(debugKey(sf::Keyboard::End, keys));
  }
  EXPECT_EQ(handedOver, 0);
  EXPECT_TRUE(log.lines().empty());

  EXPECT_TRUE(debugKey(sf::Keyboard::End, {ls, lc}));
  EXPECT_EQ(handedOver, 1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("Forcing a system crash..."));
  EXPECT_EQ(LevelOf(log.lines()[0]), "WARN");

  log.clear();
  EXPECT_THROW(debugKey(sf::Keyboard::End, {rs, rc}), GameError);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("Forcing a game state crash..."));
  EXPECT_EQ(LevelOf(log.lines()[1]), "G_FATAL");
  EXPECT_NE(log.lines()[1].find("Something went wrong!"), std::string::npos);
  EXPECT_EQ(handedOver, 1);
}

}  // namespace
}  // namespace tq::test
