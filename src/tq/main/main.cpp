// The program's entry: start-up in its fixed order, the frame loop, and the
// shutdown in its fixed order. Everything runs on the main thread apart from
// the start-up loading thread.

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <sys/utsname.h>

#include <imgui.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tq/common/random/crandom.h"
#include "tq/common/debugallocations.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/common/loggers.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/common/profiler.h"
#include "tq/game/game.h"
#include "tq/main/appglobals.h"
#include "tq/main/closesignals.h"
#include "tq/main/crashreporting.h"
#include "tq/main/folders.h"
#include "tq/main/frameloop.h"
#include "tq/main/imguibinding.h"
#include "tq/main/loadingthread.h"
#include "tq/main/options.h"
#include "tq/main/overlays.h"
#include "tq/main/sceneswitch.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/platform/console.h"
#include "tq/platform/display.h"
#include "tq/platform/steamclient.h"
#include "tq/renderer/functionprofilevisualiser.h"
#include "tq/scene/exitscene.h"
#include "tq/scene/loadingscene.h"
#include "tq/scene/menuscene/menuscene.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/input/gamecontrollers.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/core/windowgl.h"
#include "tq/system/core/windowmaths.h"
#include "tq/system/core/windowstartup.h"

namespace tq {

namespace {

// Before crash reporting is set up (step 16) and after it is gone: a FATAL
// that nothing caught ends the program as a fatal error (exit code 1), any
// other uncaught exception as the default handler does.
std::terminate_handler gDefaultTerminate = nullptr;

void OnTerminateWithoutCrashReporting() {
  ExitIfUncaughtFatalError();
  if (gDefaultTerminate != nullptr) gDefaultTerminate();
  std::abort();
}

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void LogSystemInfo() {
  TQ_LOG(INFO) << "Velmora" << " version " << GameVersionString;
  struct utsname name {};
  if (uname(&name) == 0) {
    TQ_LOG(INFO) << "Platform: " << name.sysname << " " << name.release << " " << name.machine;
  } else {
    TQ_LOG(INFO) << "Platform: Linux (Unknown)";
  }
}

// The loop's hold on the window and on the systems of this build.
void BindHost(FrameLoopHost& host, std::thread& loadingThread, FunctionProfileVisualiser& profilerView, Game& game,
              MenuScene& menu) {
  CoreSystem& core = *gCore;
  host.debugGuiEvent = [](const sf::Event& event) { ImGuiBinding::processEvent(event); };
  host.debugGuiWantsInput = [] {
    const ImGuiIO& io = ImGui::GetIO();
    return io.WantCaptureMouse || io.WantTextInput;
  };
  host.closeDuringLoading = [&loadingThread, &core] {
    if (core.resourceManager != nullptr) core.resourceManager->cancel();
    if (loadingThread.joinable()) loadingThread.join();
    TQ_LOG(INFO) << "Window closed while loading: quitting";
    if (gLogger) gLogger->flush();
    std::fflush(nullptr);
    std::exit(0);
  };
  host.closeGame = [&game] { game.saveOnQuit(); };
  host.recreateWindow = [&core] { core.recreateWindow(); };
  host.resizeWindow = [&core](int width, int height) { core.onWindowResized(width, height); };
  host.windowSize = [&core] { return core.getWindowSize(); };
  host.storedWindowSize = [&core] {
    const sf::VideoMode mode = sf::VideoMode::getDesktopMode();
    const IntSize desktop{static_cast<int>(mode.width), static_cast<int>(mode.height)};
    const IntSize size = core.windowSettings.fullscreen
                             ? FullscreenWindowSize(desktop)
                             : WindowedWindowSize({core.windowSettings.width, core.windowSettings.height}, desktop);
    return std::pair<int, int>(size.width, size.height);
  };
  host.setFullscreen = [&core](bool fullscreen) { core.setFullscreen(fullscreen); };
  host.setVSync = [&core](bool vsync) {
    core.windowSettings.vsync = vsync;
    core.rebuildWindow();
    core.refreshPixelScale();
  };
  host.profilerView = [&profilerView](std::uint64_t elapsedMicroseconds) {
    profilerView.collect(elapsedMicroseconds);
    profilerView.draw();
  };
  host.resetProfiler = [&profilerView] {
    profilerView.clear();
    Profiler& profiler = Profiler::instance();
    if (profiler.events) profiler.events->clear();
    profiler.overflow = false;
  };
  host.gameRunning = [&game] { return game.isInRegion(); };
  host.gameActive = [&game] { return game.isActive(); };
  host.regionDebugView = [] { return GameShowsProfiler(); };
  host.regionDebugWindowOpen = [] { return GameShowsEditor(); };
  host.openGameMenu = [&game] { return game.regionScene().requestPauseMenu(); };
  host.playSound = [](int effect) {
    if (gCore->soundManager != nullptr) gCore->soundManager->playSound(effect, 0.0, 0.0);
  };
  host.menuToMainPage = [&menu] { menu.showControllerActivated(); };
}

// What the scene switch asks of the game.
void BindGameHooks(Game& game) {
  gSceneSwitchHooks.gameHasSetup = [&game] { return game.hasSetupGame(); };
  gSceneSwitchHooks.gameExitType = [&game] { return static_cast<int>(game.exitState().type); };
  gSceneSwitchHooks.gameExceptionText = [&game] { return std::string(game.lastSystemError().what()); };
}

// What the scene switch asks of the menu: its choice, the hand-over of its
// seed or save to the game, its error page and its credits.
void BindMenuHooks(MenuScene& menu, Game& game) {
  gSceneSwitchHooks.menuChoice = [&menu] { return static_cast<int>(menu.mNextScene); };
  gSceneSwitchHooks.setUpNewGame = [&menu, &game] {
    game.prepareNewGame(menu.mNewGameSeed);
    game.setupGame();
  };
  gSceneSwitchHooks.setUpLoadedGame = [&menu, &game] {
    game.prepareLoadGame(menu.selectedSaveEntry());
    return game.setupLoadedGame();
  };
  gSceneSwitchHooks.showMenuError = [&menu](const std::string& text) { menu.showError(text); };
  gSceneSwitchHooks.openMenuCredits = [&menu] { menu.startCredits(); };
}

// Menu music: the last choices forgotten, the single tag "titles", and the
// first time (after the loading scene) the music starts.
void BindMusicHooks() {
  gSceneSwitchHooks.playMenuMusic = [](bool firstTime) {
    MusicManager* music = gCore != nullptr ? gCore->musicManager : nullptr;
    if (music == nullptr) return;
    music->clearHistory();
    music->setTags({MusicTag::Titles});
    if (firstTime) music->start();
  };
}

void Shutdown(std::thread& loadingThread, std::unique_ptr<LoadingScene>& loadingScene,
              std::unique_ptr<MenuScene>& menuScene, std::unique_ptr<LoadingGameScene>& loadingGameScene,
              std::unique_ptr<ExitScene>& exitScene,
              std::unique_ptr<Game>& game) {
  CoreSystem& core = *gCore;
  ShutdownGameControllers();
  ShutdownCrashReporting();
  if (core.window != nullptr && core.window->isOpen()) {
    (void)core.window->setActive(true);
    core.window->clear(sf::Color::Black);
  }
  if (loadingThread.joinable()) loadingThread.join();

  std::ostringstream minutes;
  minutes << std::setprecision(2) << gTimeSinceStart.asSeconds() / 60.0f;
  TQ_LOG(INFO) << "Played for " << minutes.str() << " minutes.";

  gCurrentScene = nullptr;
  for (Scene*& slot : gSceneSlots) slot = nullptr;
  exitScene.reset();
  loadingScene.reset();
  gMenuScene = nullptr;
  menuScene.reset();
  loadingGameScene.reset();

  core.saveSettings();
  core.saveAppState();

  delete gCursorSprites;
  gCursorSprites = nullptr;
  // The game's destructor stops its threads.
  game.reset();
  gSceneSwitchHooks.gameHasSetup = nullptr;
  gSceneSwitchHooks.gameExitType = nullptr;
  gSceneSwitchHooks.gameExceptionText = nullptr;
  gSceneSwitchHooks.playMenuMusic = nullptr;
  gSceneSwitchHooks.menuChoice = nullptr;
  gSceneSwitchHooks.setUpNewGame = nullptr;
  gSceneSwitchHooks.setUpLoadedGame = nullptr;
  gSceneSwitchHooks.showMenuError = nullptr;
  gSceneSwitchHooks.openMenuCredits = nullptr;

  CoreSystem::shutdown();
  platform::steam::Shutdown();
}

int Run(int argc, char** argv) {
  gDefaultTerminate = std::set_terminate(&OnTerminateWithoutCrashReporting);

  // Without a display there is no game: one line that says how to run it on
  // a virtual display, before anything else is said or written. The
  // connection stays open until the window exists (see display.h).
  platform::DisplayConnection display;
  if (!display.isOpen()) {
    std::cerr << platform::NoDisplayMessage(std::getenv("DISPLAY"), argc > 0 ? argv[0] : "velmora") << std::endl;
    return 1;
  }

  // 1. Working directory.
  std::error_code ec;
  SetWorkingDir(std::filesystem::current_path(ec).string());
  // 2. The graphics-driver profile is a Windows driver's: left out here.
  // 3-4.
  CSrand(CFreshSeed());
  gFrameSeconds = 1.0f / 60.0f;
  gCurrentScene = nullptr;
  InstallCloseSignals();

  // 5. Console logger until the log file exists.
  auto* consoleLogger = new cpplog::WindowsOstreamLogger(std::cout, platform::StandardOutputConsole());
  gLogger = consoleLogger;

  // 6-8. Options, overrides, launch mode.
  CommandLine line;
  ParseCommandLine(argc, argv, line);
  SetLaunchMode(line.launchMode());

  // 9. The user folder.
  PrepareUserFolder();

  // 10. The log file beside the console.
  gLogFilePath = std::filesystem::absolute(std::filesystem::path(GetUserPath()) / "log.txt", ec).string();
  std::cout << "Starting Logger. Logging to " << gLogFilePath << std::endl;
  auto* tee = new cpplog::TeeLogger(new cpplog::FileLogger(gLogFilePath),
                                    new cpplog::WindowsOstreamLogger(std::cout, platform::StandardOutputConsole()),
                                    true, true);
  gLogger = tee;
  delete consoleLogger;

  // 11.
  TQ_LOG(INFO) << "Velmora" << " Log";
  if (line.development) TQ_LOG(INFO) << "Development Mode";

  // 12. The statistics client.
  const std::string statsPath = (std::filesystem::path(GetUserPath()) / "stats.json").string();
  if (!platform::steam::Init(statsPath)) {
    TQ_LOG(WARN) << "Steam Init Error. Is Steam active?";
    gLogger->flush();
    return 1;
  }

  // 13. The core.
  CoreSystem::Initialise(line.overrides, false);
  CoreSystem& core = *gCore;

  // 14. The scenes (the menu and the game come with their own systems).
  auto loadingScene = std::make_unique<LoadingScene>();
  gSceneSlots[LoadingApp] = loadingScene.get();
  auto menuScene = std::make_unique<MenuScene>();
  gSceneSlots[Menu] = menuScene.get();
  gMenuScene = menuScene.get();
  auto loadingGameScene = std::make_unique<LoadingGameScene>([] {
    return gSceneSwitchHooks.gameHasSetup && gSceneSwitchHooks.gameHasSetup();
  });
  gSceneSlots[LoadingGame] = loadingGameScene.get();
  auto exitScene = std::make_unique<ExitScene>();
  gSceneSlots[Exit] = exitScene.get();
  // The one game, after the other scenes; its constructor starts its threads.
  auto game = std::make_unique<Game>();
  gSceneSlots[InGame] = game.get();
  BindGameHooks(*game);
  BindMenuHooks(*menuScene, *game);
  BindMusicHooks();

  // 15.
  gDebugAllocations = core.settings->get<bool>("debug_allocations", false);
  if (gDebugAllocations) TQ_LOG(WARN) << "DEBUG ALLOCATIONS ARE ON!";

  // 16-19. Crash reporting, the window (with the legacy fallback), GLEW, controllers.
  SetupCrashReporting();
  CreateWindowWithLegacyFallback(core);
  // The window holds its own connection from here on.
  display.close();
  if (!InitialiseGlew()) std::exit(1);
  InitialiseGameControllers();

  // 20-22. The package, the fonts, the cursor.
  core.findResourcePackage();
  TQ_CHECK(core.resourcePackage != nullptr);
  core.loadFonts();
  gCursorSprites = new CursorSprites();

  // 23. The loading scene, started directly.
  gCurrentSceneId = LoadingApp;
  gCurrentScene = loadingScene.get();
  if (!gCurrentScene->start()) TQ_LOG(FATAL) << "Error with loading screen!";

  // 24-26.
  LogSystemInfo();
  core.loadSystems();
  std::thread loadingThread = StartResourceLoading();

  // 27. The frame loop, with the profiler view it shows under the debug view.
  FunctionProfileVisualiser profilerView;
  FrameLoop loop(&SteadySeconds);
  BindHost(loop.host, loadingThread, profilerView, *game, *menuScene);
  bool running = true;
  double lastLogFlush = SteadySeconds();
  while (running) {
    // Whatever the log holds is on disk within a second (a kill loses no more).
    if (SteadySeconds() - lastLogFlush >= 1.0) {
      FlushLog();
      lastLogFlush = SteadySeconds();
    }
    if (TakeCloseRequest()) {
      sf::Event closed{};
      closed.type = sf::Event::Closed;
      loop.routeEvent(closed);
      if (loop.quit()) break;
    }
    running = loop.runPass(*core.window);
  }

  Shutdown(loadingThread, loadingScene, menuScene, loadingGameScene, exitScene, game);
  TQ_LOG(INFO) << "Goodbye";
  gLogger->flush();
  gLogger = nullptr;
  delete tee;
  return 0;
}

}  // namespace
}  // namespace tq

int main(int argc, char** argv) { return tq::Run(argc, argv); }
