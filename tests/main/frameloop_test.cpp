#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "main/support/program_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/data/dictionary.h"
#include "tq/gui/menu.h"
#include "tq/main/frameloop.h"
#include "tq/main/sceneswitch.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/scene.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/keybindings.h"

namespace tq {
namespace {

using test::KeyEvent;
using test::LogCapture;
using test::MouseButton;
using test::Plain;
using test::Resized;
using E = sf::Event;
using K = sf::Keyboard;

class FrameLoopTest : public test::ProgramFixture {
 protected:
  FrameLoopTest() : loop([this] { return now; }) {
    useScenes(true, Menu);
    loop.host.debugGuiEvent = [this](const sf::Event& e) { debugGuiEvents.push_back(e.type); };
    loop.host.windowSize = [] { return std::pair<unsigned, unsigned>(1024, 720); };
    loop.host.resizeWindow = [this](int w, int h) { calls.push_back("resize " + std::to_string(w) + "x" + std::to_string(h)); };
    loop.host.recreateWindow = [this] { calls.push_back("recreate"); };
    loop.host.setFullscreen = [this](bool f) { calls.push_back(f ? "fullscreen" : "windowed"); };
    loop.host.gameRunning = [this] { return gameRunning; };
    loop.host.gameActive = [] { return true; };
    loop.host.playSound = [this](int effect) { calls.push_back("sound " + std::to_string(effect)); };
    loop.host.menuToMainPage = [this] { calls.push_back("menu main page"); };
    // A program whose resources are loaded.
    input.mInitialised = true;
  }

  // One pass's events.
  void pass(const std::vector<sf::Event>& events) {
    loop.beginEvents();
    for (const sf::Event& e : events) loop.routeEvent(e);
  }

  void controllerMode() {
    input.mJoysticksEnabled = true;
    input.mControllerAttached = true;
    input.mControllerActive = true;
    input.mActiveSlot = 0;
  }

  double now = 100.0;
  bool gameRunning = true;
  FrameLoop loop;
  std::vector<E::EventType> debugGuiEvents;
  std::vector<std::string> calls;
};

TEST_F(FrameLoopTest, EventsReachTheSceneAfterTheDebugGuiAndPointerMotionStops) {
  pass({Plain(E::MouseMoved), Plain(E::MouseEntered), Plain(E::MouseLeft), KeyEvent(E::KeyPressed, K::A),
        MouseButton(E::MouseButtonPressed), MouseButton(E::MouseButtonReleased), Plain(E::TextEntered)});
  EXPECT_EQ(debugGuiEvents.size(), 7u);
  ASSERT_EQ(menu.events.size(), 4u);
  EXPECT_EQ(menu.events[0].type, E::KeyPressed);
  EXPECT_EQ(menu.events[3].type, E::TextEntered);
}

TEST_F(FrameLoopTest, AClickOnTheInactiveWindowOnlyGivesItFocus) {
  pass({Plain(E::LostFocus)});
  EXPECT_FALSE(core->windowFocused);
  EXPECT_EQ(menu.calls.back(), "inactive");

  // The click, then its release in a later pass: neither reaches the scene.
  pass({MouseButton(E::MouseButtonPressed)});
  EXPECT_TRUE(core->windowFocused);
  EXPECT_EQ(menu.calls.back(), "active");
  pass({MouseButton(E::MouseButtonReleased)});
  EXPECT_TRUE(menu.events.empty());

  // The next click goes through.
  pass({MouseButton(E::MouseButtonPressed), MouseButton(E::MouseButtonReleased)});
  EXPECT_EQ(menu.events.size(), 2u);

  // A key press on the inactive window is taken the same way.
  pass({Plain(E::LostFocus), KeyEvent(E::KeyPressed, K::A), KeyEvent(E::KeyPressed, K::B)});
  ASSERT_EQ(menu.events.size(), 3u);
  EXPECT_EQ(menu.events[2].key.code, K::B);
}

TEST_F(FrameLoopTest, AClickInThePassOfGainedFocusIsSwallowedWithItsRelease) {
  pass({Plain(E::LostFocus)});
  pass({Plain(E::GainedFocus), MouseButton(E::MouseButtonPressed)});
  pass({MouseButton(E::MouseButtonReleased)});
  EXPECT_TRUE(menu.events.empty());
  EXPECT_TRUE(core->windowFocused);
  pass({MouseButton(E::MouseButtonPressed)});
  EXPECT_EQ(menu.events.size(), 1u);
}

TEST_F(FrameLoopTest, FocusEventsAreMadeConsistentWithTheFlag) {
  // GainedFocus while the flag already says focused: inactive, then active.
  pass({Plain(E::GainedFocus)});
  ASSERT_GE(menu.calls.size(), 2u);
  EXPECT_EQ(menu.calls[menu.calls.size() - 2], "inactive");
  EXPECT_EQ(menu.calls.back(), "active");
  // LostFocus while already unfocused: active first, then inactive.
  pass({Plain(E::LostFocus)});
  menu.calls.clear();
  pass({Plain(E::LostFocus)});
  EXPECT_EQ(menu.calls, (std::vector<std::string>{"active", "inactive"}));
}

TEST_F(FrameLoopTest, AltEnterTogglesFullscreenAndTellsTheSceneInTheSamePass) {
  pass({KeyEvent(E::KeyPressed, K::Enter, true)});
  EXPECT_TRUE(menu.events.empty());
  ASSERT_EQ(core->windowRequests.size(), 1u);
  EXPECT_EQ(core->windowRequests.front().kind, WindowRequestKind::SetFullscreen);
  EXPECT_TRUE(core->windowRequests.front().fullscreen);
  loop.handleWindowRequests();
  EXPECT_TRUE(core->windowRequests.empty());
  EXPECT_EQ(calls, (std::vector<std::string>{"fullscreen"}));
  EXPECT_EQ(menu.calls.back(), "resized 1024x720");

  // Enter without Alt is an ordinary key.
  pass({KeyEvent(E::KeyPressed, K::Enter)});
  EXPECT_EQ(menu.events.size(), 1u);
}

TEST_F(FrameLoopTest, ControllerModeHoldsKeysBackByScene) {
  struct Case {
    int scene;
    sf::Keyboard::Key key;
    bool passes;
  };
  const Case cases[] = {
      {InGame, K::F1, true},   {InGame, K::Enter, true},     {InGame, K::F12, true}, {InGame, K::C, true},
      {InGame, K::Add, true},  {InGame, K::W, false},        {InGame, K::Num1, false},
      {Menu, K::A, true},      {Menu, K::Z, true},           {Menu, K::Num1, false}, {Menu, K::Enter, false},
      {LoadingGame, K::F1, false}, {Exit, K::A, false},
  };
  controllerMode();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scene) + " key " + std::to_string(c.key));
    gCurrentSceneId = c.scene;
    test::FakeScene target("target");
    gCurrentScene = &target;
    gKeyIgnoredInControllerMode = false;
    pass({KeyEvent(E::KeyPressed, c.key), KeyEvent(E::KeyReleased, c.key)});
    EXPECT_EQ(target.events.size(), c.passes ? 2u : 0u);
    EXPECT_EQ(gKeyIgnoredInControllerMode, !c.passes);
  }
}

TEST_F(FrameLoopTest, InTheGameAHeldBackPressIsLoggedButItsReleaseIsNot) {
  controllerMode();
  useScenes(true, InGame);
  LogCapture log;
  pass({KeyEvent(E::KeyPressed, K::W), KeyEvent(E::KeyReleased, K::W), MouseButton(E::MouseButtonPressed),
        MouseButton(E::MouseButtonReleased)});
  EXPECT_TRUE(game.events.empty());
  EXPECT_EQ(log.count("Key W is ignored in controller mode."), 1);
  EXPECT_TRUE(gKeyIgnoredInControllerMode);
}

TEST_F(FrameLoopTest, EscapeHandsControlBackToMouseAndKeyboard) {
  controllerMode();
  core->controllerMode = true;
  core->frozenPointer = true;
  pass({KeyEvent(E::KeyPressed, K::Escape)});
  EXPECT_TRUE(menu.events.empty());
  EXPECT_FALSE(core->controllerMode);
  EXPECT_FALSE(core->frozenPointer);
  EXPECT_FALSE(input.isControllerActive());
  EXPECT_EQ(menu.count("device"), 1);
  const std::vector<Notification> notes = core->getNotifications();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().text, "Mouse and Keyboard Activated!");
  // Keys pass again.
  pass({KeyEvent(E::KeyPressed, K::Num1)});
  EXPECT_EQ(menu.events.size(), 1u);
}

TEST_F(FrameLoopTest, AResizeIsAppliedOnceAfterItsEventsSettle) {
  LogCapture log;
  pass({Resized(900, 700), Resized(950, 700), Resized(1000, 700)});
  EXPECT_TRUE(loop.resizePending());
  now += 0.02;  // not more than 20 ms yet
  loop.applySettledResize();
  EXPECT_TRUE(calls.empty());
  pass({Resized(1100, 700)});
  now += 0.021;
  loop.applySettledResize();
  EXPECT_FALSE(loop.resizePending());
  EXPECT_EQ(calls, (std::vector<std::string>{"resize 1100x700"}));
  EXPECT_EQ(menu.calls.back(), "resized 1024x720");
  EXPECT_EQ(log.count("Window size should be greater"), 0);
}

TEST_F(FrameLoopTest, ResizesToTheStoredSizeOrBelowTheMinimum) {
  // The stored size itself: nothing to do.
  pass({Resized(static_cast<unsigned>(core->windowSettings.width), static_cast<unsigned>(core->windowSettings.height))});
  now += 1.0;
  loop.applySettledResize();
  EXPECT_TRUE(calls.empty());

  // 640 x 480 in the menu: warned about and kept.
  LogCapture log;
  pass({Resized(640, 480)});
  now += 1.0;
  loop.applySettledResize();
  EXPECT_TRUE(log.contains("Window size should be greater than 800 x 600 for best experience."));
  EXPECT_EQ(calls, (std::vector<std::string>{"resize 640x480"}));
}

TEST_F(FrameLoopTest, WhileLoadingAResizeSnapsBack) {
  for (const int scene : {LoadingApp, LoadingGame, InGame}) {
    SCOPED_TRACE(scene);
    calls.clear();
    useScenes(true, scene);
    gameRunning = false;  // a game that is still loading
    pass({Resized(900, 650)});
    now += 1.0;
    loop.applySettledResize();
    EXPECT_EQ(calls, (std::vector<std::string>{"recreate"}));
  }
  // A running game takes the new size.
  calls.clear();
  gameRunning = true;
  pass({Resized(900, 650)});
  now += 1.0;
  loop.applySettledResize();
  EXPECT_EQ(calls, (std::vector<std::string>{"resize 900x650"}));
}

TEST_F(FrameLoopTest, AWindowTheDesktopCannotHoldIsNotMadeAgainAndAgain) {
  useScenes(true, LoadingApp);
  // The stored 1024 x 768 comes out 1024 x 720 on this desktop.
  loop.host.storedWindowSize = [] { return std::pair<int, int>(1024, 720); };
  pass({Resized(1024, 720)});
  now += 1.0;
  loop.applySettledResize();
  EXPECT_TRUE(calls.empty());
}

TEST_F(FrameLoopTest, TheStepIsClampedWhileTotalAndPlayTimeCountInFull) {
  useScenes(true, InGame);
  const double totalBefore = gTotalSeconds;
  loop.endFrame(1.5);
  EXPECT_FLOAT_EQ(gFrameSeconds, 0.2f);
  EXPECT_DOUBLE_EQ(gTotalSeconds - totalBefore, 1.5);
  EXPECT_DOUBLE_EQ(loop.playTimer(), 1.5);
  loop.endFrame(0.01);
  EXPECT_FLOAT_EQ(gFrameSeconds, 0.01f);

  // Every full minute of running play counts once in the application state.
  const int minutes = core->appState.minutesPlayed;
  loop.endFrame(58.49);
  EXPECT_EQ(core->appState.minutesPlayed, minutes + 1);
  EXPECT_DOUBLE_EQ(loop.playTimer(), 0.0);

  // No play time outside a running game.
  gameRunning = false;
  loop.endFrame(30.0);
  useScenes(true, Menu);
  gameRunning = true;
  loop.endFrame(30.0);
  EXPECT_DOUBLE_EQ(loop.playTimer(), 0.0);
}

TEST_F(FrameLoopTest, ControllerActivationAndDisconnection) {
  controllerMode();
  core->mousePosition = {300, 200};
  input.mControllerActivated = true;
  loop.handleControllers();
  EXPECT_TRUE(core->controllerMode);
  EXPECT_TRUE(core->frozenPointer);
  EXPECT_EQ(core->frozenPointerPosition, (std::pair<int, int>{300, 200}));
  EXPECT_EQ(core->getNotifications().back().text, "Controller Activated!");
  EXPECT_EQ(menu.count("device"), 1);
  // The first activation in the menu: sound and the menu's main page.
  EXPECT_FALSE(gControllerMenuPending);
  EXPECT_TRUE(gControllerMenuShown);
  EXPECT_EQ(calls, (std::vector<std::string>{"sound 67", "menu main page"}));

  // Taken once.
  loop.handleControllers();
  EXPECT_EQ(menu.count("device"), 1);

  input.mControllerDisconnected = true;
  loop.handleControllers();
  EXPECT_FALSE(core->controllerMode);
  EXPECT_FALSE(input.mControllerDisconnected);
  EXPECT_EQ(core->getNotifications().back().text, "Controller Disconnected!");
  EXPECT_EQ(menu.count("device"), 2);
}

TEST_F(FrameLoopTest, TheFirstActivationWaitsForTheGameToOpenItsMenu) {
  controllerMode();
  useScenes(true, InGame);
  bool opens = false;
  loop.host.openGameMenu = [&] { return opens; };
  input.mControllerActivated = true;
  loop.handleControllers();
  EXPECT_TRUE(gControllerMenuPending);
  loop.handleControllers();
  EXPECT_TRUE(gControllerMenuPending);
  opens = true;
  loop.handleControllers();
  EXPECT_FALSE(gControllerMenuPending);
}

TEST_F(FrameLoopTest, ClosingTheWindowByScene) {
  // In the menu: the scene shuts down and the exit scene starts.
  pass({Plain(E::Closed)});
  EXPECT_EQ(menu.count("shutdown"), 1);
  EXPECT_EQ(gCurrentSceneId, Exit);
  EXPECT_EQ(exit.count("start"), 1);
  EXPECT_FALSE(loop.quit());

  // In the exit scene: it shuts down and the loop ends.
  pass({Plain(E::Closed)});
  EXPECT_EQ(exit.count("shutdown"), 1);
  EXPECT_TRUE(loop.quit());
}

TEST_F(FrameLoopTest, ClosingWhileLoadingEndsTheProgramThroughTheHost) {
  useScenes(false, LoadingApp);
  int closes = 0;
  loop.host.closeDuringLoading = [&] { ++closes; };
  pass({Plain(E::Closed)});
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(loading.count("shutdown"), 0);
  EXPECT_EQ(gCurrentSceneId, LoadingApp);
}

TEST_F(FrameLoopTest, ClosingInTheGameLetsItSaveFirst) {
  useScenes(true, InGame);
  std::vector<std::string> order;
  loop.host.closeGame = [&] { order.push_back("save"); };
  pass({Plain(E::Closed)});
  EXPECT_EQ(order, (std::vector<std::string>{"save"}));
  EXPECT_EQ(game.count("shutdown"), 1);
  EXPECT_EQ(gCurrentSceneId, Exit);
}

TEST_F(FrameLoopTest, AReleasedSinglePressKeyIsArmedAgain) {
  KeyAction& entry = input.mKeyMap[static_cast<int>(K::Escape)];
  entry = MakeKeyAction(IA_MENU);
  ASSERT_TRUE(entry.singlePress);
  entry.pressFrame = 12;
  pass({KeyEvent(E::KeyReleased, K::Escape)});
  EXPECT_EQ(input.mKeyMap[static_cast<int>(K::Escape)].pressFrame, -1);
}

// At start-up the resource loading thread fills the input manager (switches,
// bindings, the key map made anew) while the main thread routes the window's
// events and runs the controller step. Until it is done the events still
// reach the scene but leave the manager alone. Under ThreadSanitizer this
// test reports the race when the loop touches the manager early.
TEST_F(FrameLoopTest, WhileTheLoadingThreadFillsTheInputManagerEventsReachOnlyTheScene) {
  input.mInitialised = false;
  input.mKeyMap[static_cast<int>(K::Escape)] = MakeKeyAction(IA_MENU);
  std::thread loader([this] { input.initialise(); });
  constexpr int kPasses = 50;
  for (int i = 0; i < kPasses; ++i) {
    pass({KeyEvent(E::KeyPressed, K::A), KeyEvent(E::KeyReleased, K::Escape), Plain(E::LostFocus),
          Plain(E::GainedFocus)});
    loop.handleControllers();
  }
  loader.join();
  EXPECT_TRUE(input.isInitialised());
  EXPECT_EQ(menu.events.size(), 2u * kPasses);
}

TEST(AllowedGameKeys, AreTheTwentyOfTheList) {
  int allowed = 0;
  for (int key = 0; key < sf::Keyboard::KeyCount; ++key) allowed += IsAllowedGameKey(key) ? 1 : 0;
  EXPECT_EQ(allowed, 20);
  EXPECT_FALSE(IsAllowedGameKey(sf::Keyboard::Escape));
}

TEST_F(FrameLoopTest, TheWindowScreenshotFollowsTheFrameThatDumped) {
  useScenes(true, InGame);
  Renderer renderer;
  Renderer* saved = std::exchange(core->renderer, &renderer);
  EXPECT_FALSE(loop.savesWindowScreenshot());
  renderer.mDumpFrame = true;  // asked for, not drawn yet
  EXPECT_FALSE(loop.savesWindowScreenshot());
  renderer.mDumpedLastFrame = true;
  EXPECT_TRUE(loop.savesWindowScreenshot());
  gameRunning = false;
  EXPECT_FALSE(loop.savesWindowScreenshot());
  core->renderer = saved;
}

TEST_F(FrameLoopTest, TheProfilerViewFollowsTheRegionDebugView) {
  bool debugView = false;
  std::vector<std::uint64_t> shown;
  int resets = 0;
  loop.host.regionDebugView = [&] { return debugView; };
  loop.host.profilerView = [&](std::uint64_t micros) { shown.push_back(micros); };
  loop.host.resetProfiler = [&] { ++resets; };

  useScenes(true, Menu);
  debugView = true;
  loop.showProfiler(true, 1);
  useScenes(true, InGame);
  loop.showProfiler(false, 2);  // no debug GUI frame to draw into
  debugView = false;
  loop.showProfiler(true, 3);
  core->windowRequests.push_back({});
  loop.handleWindowRequests();
  EXPECT_EQ(resets, 0);

  debugView = true;
  loop.showProfiler(true, 4);
  EXPECT_EQ(shown, std::vector<std::uint64_t>{4});
  core->windowRequests.push_back({});
  core->windowRequests.push_back({});
  loop.handleWindowRequests();
  EXPECT_EQ(resets, 2);  // once per request
}

// A scene of list-menu pages as their owners run them: every window event
// goes to the page shown, and each frame updates it; while it is on its way
// out (a game leaving for the main menu) it hands no event on.
class ClickPagesScene : public Scene {
 public:
  void handleEvent(const sf::Event& event) override {
    if (!leaving && page != nullptr) page->handleEvent(event);
  }
  void update(float seconds) override {
    if (page != nullptr) page->update(seconds);
  }
  gui::Menu* page = nullptr;
  bool leaving = false;
};

// Rows of 20 pixels from the top of the window, so that a click needs no fonts.
void ClickRows(gui::Menu& menu) {
  menu.mScrolling = false;
  menu.mColumnWidth = 200;
  menu.mLineHeight = 20;
  for (std::size_t i = 0; i < menu.mMenuItems.size(); ++i) {
    gui::Menu::MenuItem& item = menu.mMenuItems[i];
    item.textY = 20 * static_cast<int>(i);
    item.rowRect = item.hitRect = item.altRect = sf::IntRect(0, 20 * static_cast<int>(i), 220, 20);
  }
  menu.mBounds = sf::IntRect(0, 0, 220, 20 * static_cast<int>(menu.mMenuItems.size()));
  menu.mLayoutDirty = false;
}

// At 0.3 s a frame (a 0.2 s step) the click that leaves a page or a scene is
// let go of after its action ran; the next page's first click still counts.
TEST_F(FrameLoopTest, AtAFewFramesASecondTheFirstClickAfterAPageOrSceneChangeCounts) {
  const auto savedReader = gui::Menu::sLeftButtonReader;
  gui::Menu::sLeftButtonReader = [] { return false; };  // the button reads as up: every click is a tap
  gui::Menu::sClickConsumed = false;
  std::vector<std::string> used;

  ClickPagesScene game;
  ClickPagesScene mainMenu;
  gui::Menu pause;
  gui::Menu main;
  gui::Menu settings;
  pause.addActionButton("Quit To Menu", [&](gui::Menu*, int) {
    used.push_back("quit");
    game.leaving = true;  // the fade out, then the main menu
  });
  main.addButton("Continue", false, [&](gui::Menu*, int) { used.push_back("continue"); });
  main.addButton("Settings", false, [&](gui::Menu*, int) {
    used.push_back("settings");
    mainMenu.page = &settings;
  });
  settings.addButton("Back", true, [&](gui::Menu*, int) {
    used.push_back("back");
    mainMenu.page = &main;
  });
  for (gui::Menu* menu : {&pause, &main, &settings}) ClickRows(*menu);
  game.page = &pause;
  mainMenu.page = &main;

  const auto frame = [&](std::vector<sf::Event> events) {
    // The window reports each click where the pointer is.
    for (sf::Event& e : events) {
      if (e.type != E::MouseButtonPressed && e.type != E::MouseButtonReleased) continue;
      e.mouseButton.x = core->mousePosition.first;
      e.mouseButton.y = core->mousePosition.second;
    }
    pass(events);
    gCurrentScene->update(gFrameSeconds);
    loop.endFrame(0.3);
  };
  const auto at = [this](int row) { core->mousePosition = {100, 20 * row + 10}; };
  const E press = MouseButton(E::MouseButtonPressed);
  const E release = MouseButton(E::MouseButtonReleased);

  // Quit To Menu acts on its press; its release comes during the game's
  // fade, which hands no event on; then the main menu.
  gCurrentScene = &game;
  at(0);
  frame({press});
  EXPECT_EQ(used, std::vector<std::string>{"quit"});
  frame({release});
  gCurrentScene = &mainMenu;
  frame({});
  at(0);
  frame({press, release});  // one click on Continue
  for (int i = 0; i < 3; ++i) frame({});
  EXPECT_EQ(used, (std::vector<std::string>{"quit", "continue"})) << "the click on Continue only highlighted it";

  // The same with the release at the scene switch, then through the
  // settings page and back, each release after the page had changed.
  used.clear();
  gCurrentScene = &game;
  game.leaving = false;
  at(0);
  frame({press});
  gCurrentScene = &mainMenu;
  frame({release});
  for (const int row : {1, 0, 0}) {
    at(row);  // Settings, then Back on the settings page, then Continue
    frame({press});
    for (int i = 0; i < 3; ++i) frame({});
    frame({release});
    frame({});
  }
  EXPECT_EQ(used, (std::vector<std::string>{"quit", "settings", "back", "continue"}));

  gCurrentScene = nullptr;
  gui::Menu::sClickConsumed = false;
  gui::Menu::sLeftButtonReader = savedReader;
}

// At 0.3 s a frame the pointer can move onto a row, click and move on
// between two frames: the pass reads the pointer where it went last, after
// the click, and the menu selected under it in the frame before. The click
// acts on the row it was made on all the same.
TEST_F(FrameLoopTest, AtAFewFramesASecondAClickBetweenTwoFramesActsOnTheRowItWasMadeOn) {
  const auto savedReader = gui::Menu::sLeftButtonReader;
  gui::Menu::sLeftButtonReader = [] { return false; };  // released before the frame looks
  struct Case {
    const char* what;
    int restingRow;             // under the pointer (and selected) in the frame before
    std::vector<int> moves;     // rows the pointer moves through; -1 is off the menu
    int clickedAfterMove;       // the click comes after this many moves
    const char* used;
  };
  const Case cases[] = {
      {"a click on the selected row, then on to the next", 1, {2}, 0, "settings"},
      {"onto the next row, a click there, then on to the last", 1, {2, 3}, 1, "extras"},
      {"onto a row, a click there, then off the menu", 0, {1, -1}, 1, "settings"},
      {"a click off the menu, then onto a row", -1, {3}, 0, ""},
      {"onto a row and a click there as the frame begins", 0, {3}, 1, "exit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string used;
    ClickPagesScene menuScene;
    gui::Menu page;
    for (const char* row : {"new game", "settings", "extras", "exit"}) {
      page.addButton(row, false, [&used, row](gui::Menu*, int) { used += row; });
    }
    ClickRows(page);
    menuScene.page = &page;
    gCurrentScene = &menuScene;
    gui::Menu::sClickConsumed = false;
    const auto pointAt = [](int row) { return row < 0 ? sf::Vector2i(600, 600) : sf::Vector2i(100, 20 * row + 10); };
    const auto frame = [&](const std::vector<sf::Event>& events) {
      pass(events);
      gCurrentScene->update(gFrameSeconds);
      loop.endFrame(0.3);
    };

    sf::Vector2i pointer = pointAt(c.restingRow);
    core->mousePosition = {pointer.x, pointer.y};
    frame({});
    ASSERT_EQ(page.mSelectedIndex, c.restingRow < 0 ? -1 : c.restingRow);

    // Between two frames: the window's events in order, the pointer read
    // as the next pass begins.
    std::vector<sf::Event> events;
    const auto click = [&] {
      for (const E::EventType type : {E::MouseButtonPressed, E::MouseButtonReleased}) {
        sf::Event e = MouseButton(type);
        e.mouseButton.x = pointer.x;
        e.mouseButton.y = pointer.y;
        events.push_back(e);
      }
    };
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
      if (static_cast<int>(i) == c.clickedAfterMove) click();
      pointer = pointAt(c.moves[i]);
      sf::Event moved = Plain(E::MouseMoved);
      moved.mouseMove = {pointer.x, pointer.y};
      events.push_back(moved);
    }
    if (c.clickedAfterMove == static_cast<int>(c.moves.size())) click();
    core->mousePosition = {pointer.x, pointer.y};
    frame(events);
    for (int i = 0; i < 3; ++i) frame({});
    EXPECT_EQ(used, c.used);
  }
  gCurrentScene = nullptr;
  gui::Menu::sClickConsumed = false;
  gui::Menu::sLeftButtonReader = savedReader;
}

// At 0.3 s a frame a quick key press comes with its release in one batch of
// window events, before one update. With a row selected it is used once,
// as is every later tap of the same key, and a key held over frames (its
// repeats included) is used once per press; a press whose release went to
// no one (the window lost between them) does not swallow the next tap.
TEST_F(FrameLoopTest, AtAFewFramesASecondAKeyPressedAndReleasedBetweenTwoFramesConfirmsTheSelectedRowOnce) {
  input.mInitialised = true;  // the per-frame step counts input frames
  input.mJoysticksEnabled = false;
  input.mKeyMap[static_cast<int>(K::Enter)] = MakeKeyAction(IA_MENU_CONFIRM);
  input.mKeyMap[static_cast<int>(K::Down)] = MakeKeyAction(IA_MOVE_DOWN);
  std::vector<std::string> used;
  ClickPagesScene menuScene;
  gui::Menu page;
  page.addButton("Continue", false, [&](gui::Menu*, int) { used.push_back("continue"); });
  page.addButton("Settings", false, [&](gui::Menu*, int) { used.push_back("settings"); });
  ClickRows(page);
  menuScene.page = &page;
  gCurrentScene = &menuScene;
  core->mousePosition = {600, 600};  // away from the rows

  const auto frame = [&](const std::vector<sf::Event>& events) {
    // As each pass begins: the input frame counts only with focus.
    if (core->windowFocused) input.updateControllers(gFrameSeconds);
    pass(events);
    gCurrentScene->update(gFrameSeconds);
    loop.endFrame(0.3);
  };
  const auto settle = [&] {
    for (int i = 0; i < 4; ++i) frame({});
  };
  const E press = KeyEvent(E::KeyPressed, K::Enter);
  const E release = KeyEvent(E::KeyReleased, K::Enter);

  // A Down tap selects the last row, Settings; then Return.
  frame({KeyEvent(E::KeyPressed, K::Down), KeyEvent(E::KeyReleased, K::Down)});
  settle();
  ASSERT_EQ(page.mSelectedIndex, 1);
  frame({press, release});
  settle();
  EXPECT_EQ(used, std::vector<std::string>{"settings"}) << "the tap on the selected row was lost";

  // Taps in a row, one a frame, and two in one frame (the second lands
  // while the first one's press is still being shown, and is not used).
  used.clear();
  frame({press, release});
  settle();
  frame({press, release, press, release});
  settle();
  EXPECT_EQ(used, (std::vector<std::string>{"settings", "settings"}));

  // Held over frames with key repeats: one use.
  used.clear();
  frame({press});
  frame({press, press});
  frame({release});
  settle();
  EXPECT_EQ(used, std::vector<std::string>{"settings"});

  // The window lost while the key is down: its release comes to the
  // unfocused window, or goes to another one.
  for (const bool releaseSeen : {true, false}) {
    SCOPED_TRACE(releaseSeen ? "release on the unfocused window" : "release elsewhere");
    frame({press, Plain(E::LostFocus)});
    if (releaseSeen) frame({release});
    frame({Plain(E::GainedFocus)});
    settle();
    used.clear();
    frame({press, release});
    settle();
    EXPECT_EQ(used, std::vector<std::string>{"settings"}) << "the first tap after the focus came back was lost";
  }
  gCurrentScene = nullptr;
}

// Jump confirms a page too, but a jump key held since before the page came
// (a player swimming up as they drown, the respawn page opening) does not
// pass it through the system's key repeat: only a fresh press does, and a
// focus lost in between lets the key go.
TEST_F(FrameLoopTest, AJumpKeyHeldFromBeforeAPageDoesNotConfirmItByItsRepeats) {
  input.mInitialised = true;
  input.mJoysticksEnabled = false;
  input.mKeyMap[static_cast<int>(K::Space)] = MakeKeyAction(IA_JUMP);
  input.mKeyMap[static_cast<int>(K::Down)] = MakeKeyAction(IA_MOVE_DOWN);
  std::vector<std::string> used;
  ClickPagesScene scene;
  gui::Menu page;
  page.addButton("Nearby", false, [&](gui::Menu*, int) { used.push_back("nearby"); });
  page.addButton("Start", false, [&](gui::Menu*, int) { used.push_back("start"); });
  ClickRows(page);
  gCurrentScene = &scene;
  core->mousePosition = {600, 600};

  const auto frame = [&](const std::vector<sf::Event>& events) {
    if (core->windowFocused) input.updateControllers(gFrameSeconds);
    pass(events);
    gCurrentScene->update(gFrameSeconds);
    loop.endFrame(0.3);
  };
  const auto settle = [&] {
    for (int i = 0; i < 4; ++i) frame({});
  };
  const E press = KeyEvent(E::KeyPressed, K::Space);
  const E release = KeyEvent(E::KeyReleased, K::Space);
  // The page comes with a row selected from the keyboard (Down takes the last).
  const auto open = [&] {
    scene.page = &page;
    for (int i = 0; i < 4; ++i) frame({});
    frame({KeyEvent(E::KeyPressed, K::Down), KeyEvent(E::KeyReleased, K::Down)});
    for (int i = 0; i < 4; ++i) frame({});
    ASSERT_EQ(page.mSelectedIndex, 1);
  };

  frame({press});  // held in play, no page yet
  open();
  for (int i = 0; i < 4; ++i) frame({press, press});
  settle();
  EXPECT_TRUE(used.empty()) << "the held key's repeats passed the page";

  frame({release});
  frame({press});
  frame({release});
  settle();
  EXPECT_EQ(used, std::vector<std::string>{"start"}) << "a fresh press after the release";

  // Held, the window lost and found again: the next press is fresh.
  used.clear();
  scene.page = nullptr;
  frame({press, Plain(E::LostFocus)});
  frame({Plain(E::GainedFocus)});
  open();
  frame({press});
  settle();
  EXPECT_EQ(used, std::vector<std::string>{"start"});
  gCurrentScene = nullptr;
}

}  // namespace
}  // namespace tq
