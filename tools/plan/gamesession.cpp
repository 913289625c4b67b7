#include "gamesession.h"

#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>
#include <utility>

#include <SFML/Window/Event.hpp>

#include "game/support/game_region.h"
#include "playpieces.h"
#include "tq/common/random/crandom.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/game/game.h"
#include "tq/game/savefileentry.h"
#include "tq/gui/menu.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/view/cutscenekind.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace velmora::plan {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames after an entry before the player moves: landed, and the arrival's
// iris open.
constexpr int kLandingFrames = 80;
// The wall time a region may take to load (generated on the loading
// thread), and the frames a door may take to be left, a page to answer.
constexpr auto kLoadTime = std::chrono::minutes(5);
constexpr int kLeaveFrames = 900;
// Frames between presses of the confirm key while a story is told, and the
// longest a story may take.
constexpr int kStoryPressFrames = 20;
constexpr int kStoryFrames = 60 * 180;

// The game time played, in seconds: the game's clock, and the clock of the
// few things the game times by the running clock (creatures' bites, the
// retry of a queued player action), which a play hundreds of times faster
// than real time would otherwise see a hundred times too seldom.
double gSeconds = 0.0;
double PlayedSeconds() { return gSeconds; }

}  // namespace

GameSession::GameSession(std::ostream* trace) : mTrace(trace) {
  gSeconds = 0.0;
  tq::SetAnimalClockForTests(&PlayedSeconds);
  tq::SetQueuedActionClockForTests(&PlayedSeconds);
  // The camera, and so the pointer's cell, is sized by the window.
  tq::gRenderHost.windowSize = sf::Vector2u(1280, 720);
  // Block pictures are cut from the sheet's texture, which a headless core
  // does not make: block items come without one.
  mBlockSprites = std::exchange(tq::gCore->blockSprites, nullptr);
}

GameSession::~GameSession() {
  endProgram();
  if (tq::gCore != nullptr) tq::gCore->blockSprites = mBlockSprites;
  tq::SetAnimalClockForTests(nullptr);
  tq::SetQueuedActionClockForTests(nullptr);
  tq::UnfixCFreshSeed();
}

tq::Game& GameSession::game() { return *mRegions->game; }
tq::RegionScene& GameSession::scene() { return mRegions->scene(); }
double GameSession::Seconds() { return gSeconds; }

bool GameSession::running() {
  return mRegions != nullptr && game().sceneState() == tq::GameSceneState::Running && game().isInRegion();
}

bool GameSession::newGame(const tq::GameSeed& seed, std::string& why) {
  // The game's random numbers start alike in every run (the game reseeds
  // them from the clock once a region is made).
  tq::CSrand(seed.number);
  tq::FixCFreshSeed(seed.number * 1000003u);
  freshGame();
  game().prepareNewGame(seed);
  game().setupGame();
  if (!game().hasSetupGame()) {
    why = "the game was not set up";
    return false;
  }
  return enterRegion(why);
}

// A game object as the program makes it at start-up.
void GameSession::freshGame() {
  endProgram();
  tq::GameTimings timings;
  timings.clock = [] { return gSeconds; };
  timings.loadingHoldSeconds = 0.05;
  timings.loaderPollSeconds = 0.001;
  timings.saverPollSeconds = 0.001;
  mRegions = std::make_unique<tq::test::GameRegions>(std::move(timings));
  game().start();
  game().setActive(true);
}

// What the end of the program does to a game left in a region.
void GameSession::endProgram() {
  if (mRegions == nullptr) return;
  game().stopLoadingThread();
  game().mRegionScene->dropDelayedActions();
  game().mRegionScene->shutdown();
  mRegions.reset();
}

// One frame of the frame loop: the game, the core, the camera as the draw
// moves it; the loader gets a moment while it works.
void GameSession::frame() {
  gSeconds += kFrame;
  game().update(kFrame);
  tq::gCore->update(kFrame);
  if (running() && tq::gCore->camera != nullptr) scene().updateCamera(scene().mLastFrameTime);
  if (game().sceneState() == tq::GameSceneState::WaitForLoader) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
void GameSession::frames(int count) {
  for (int i = 0; i < count; ++i) frame();
}
// The autoplayer's frame: the region's, while it runs (a door taken ends
// it; the next region is the caller's to wait for).
void GameSession::playFrame() {
  if (running()) {
    frame();
  } else {
    gSeconds += kFrame;
  }
}

// A key pressed and let go as the window gives it, through the game, once
// the saving notice no longer holds the input back.
void GameSession::pressKey(int code) {
  for (int i = 0; i < 600 && tq::gCore->isInputLocked(); ++i) frame();
  sf::Event key{};
  key.key.code = static_cast<sf::Keyboard::Key>(code);
  for (const sf::Event::EventType type : {sf::Event::KeyPressed, sf::Event::KeyReleased}) {
    key.type = type;
    game().handleEvent(key);
    frame();
  }
}
int GameSession::KeyFor(int action, sf::Keyboard::Key otherwise) {
  const int key = tq::gCore->inputManager->keyForAction(action);
  return key < 0 ? otherwise : key;
}

// The region the game is loading, run: landed, its story read.
bool GameSession::enterRegion(std::string& why) {
  const auto until = std::chrono::steady_clock::now() + kLoadTime;
  while (game().sceneState() != tq::GameSceneState::Running &&
         game().sceneState() != tq::GameSceneState::Finished && std::chrono::steady_clock::now() < until) {
    frame();
  }
  if (!running()) {
    why = "the region did not load (exit " + std::to_string(static_cast<int>(game().exitState().type)) + ")";
    return false;
  }
  mEntered.insert(game().mCurrentRegion->i);
  frames(kLandingFrames);
  readStory();
  if (mTrace != nullptr) {
    const sf::Vector2i feet = PlayerMapCell(scene());
    *mTrace << "in region " << game().mCurrentRegion->i << " "
            << tq::RegionTypeToString(game().mCurrentRegion->type) << " at " << feet.x << "," << feet.y << "\n";
  }
  return true;
}

// A story told (the new game's opening, the ending) read through with the
// confirm key once each line may be passed.
void GameSession::readStory() {
  const int confirm = KeyFor(tq::IA_MENU_CONFIRM, sf::Keyboard::Enter);
  for (int i = 0; i < kStoryFrames && running() && scene().mInCutscene; ++i) {
    const int kind = scene().mCutsceneKind;
    const bool told = kind == tq::CK_INTRO || kind == tq::CK_ENDING;
    if (told && scene().mCutscene.promptDelay <= 0.0f && i % kStoryPressFrames == 0) {
      pressKey(confirm);
    } else {
      frame();
    }
  }
}

// Quit To Menu from the in-game menu with the keys (the menu key, down to
// the entry, the confirm key), the game ended once its save is written,
// and a fresh game object loading the save as Continue does.
bool GameSession::quitAndContinue(std::string& why) {
  pressKey(KeyFor(tq::IA_MENU, sf::Keyboard::Escape));
  tq::GameMenu* menu = scene().gameMenu();
  if (menu == nullptr || !menu->isShown() || menu->mCurrentMenu != menu->mMainMenu) {
    why = "the in-game menu did not open";
    return false;
  }
  tq::gui::Menu& page = *menu->mMainMenu;
  int quit = -1;
  for (const tq::gui::Menu::MenuItem& item : page.mMenuItems) {
    if (item.label.find("Quit To Menu") != std::string::npos) quit = item.index;
  }
  if (quit < 0) {
    why = "the in-game menu has no Quit To Menu";
    return false;
  }
  // The first press chooses a row, each next one the row below.
  const int down = KeyFor(tq::IA_MOVE_DOWN, sf::Keyboard::Down);
  for (int i = 0; i < 40 && page.mSelectedIndex != quit; ++i) pressKey(down);
  if (page.mSelectedIndex != quit) {
    why = "Quit To Menu could not be chosen with the keys";
    return false;
  }
  const sf::Vector2i feet = PlayerMapCell(scene());
  pressKey(KeyFor(tq::IA_MENU_CONFIRM, sf::Keyboard::Enter));
  for (int i = 0; i < kLeaveFrames && game().sceneState() != tq::GameSceneState::Finished; ++i) frame();
  if (game().sceneState() != tq::GameSceneState::Finished) {
    why = "Quit To Menu did not end the game";
    return false;
  }
  const std::string path = game().getSavePath();
  const int region = game().mCurrentRegion != nullptr ? game().mCurrentRegion->i : -1;
  game().shutdown();
  freshGame();
  tq::SaveFileEntry entry;
  entry.path = path;
  entry.label = std::filesystem::path(path).filename().string();
  game().prepareLoadGame(entry);
  if (!game().setupLoadedGame()) {
    why = "the save " + path + " did not load";
    return false;
  }
  if (!enterRegion(why)) return false;
  if (game().mCurrentRegion->i != region) {
    why = "Continue went on in region " + std::to_string(game().mCurrentRegion->i) + ", not " +
          std::to_string(region);
    return false;
  }
  if (mTrace != nullptr) {
    const sf::Vector2i now = PlayerMapCell(scene());
    *mTrace << "quit at " << feet.x << "," << feet.y << ", continued at " << now.x << "," << now.y << "\n";
  }
  return true;
}

// The machine's cutscene played out, the ending read through and the
// statistics page left by its way out: the game completed.
bool GameSession::playEnding(std::string& why) {
  const int confirm = KeyFor(tq::IA_MENU_CONFIRM, sf::Keyboard::Enter);
  for (int i = 0; i < kStoryFrames && running() && (scene().mInCutscene || !game().properties().hasEnded); ++i) {
    const tq::CutsceneState& c = scene().mCutscene;
    const bool line = scene().mInCutscene && scene().mCutsceneKind == tq::CK_ENDING &&
                      c.endingLine < static_cast<int>(c.endingLines.size()) && c.promptDelay <= 0.0f;
    if (line && i % kStoryPressFrames == 0) {
      pressKey(confirm);
    } else {
      frame();
    }
  }
  if (!game().properties().hasEnded) {
    why = "the ending did not come";
    return false;
  }
  const int back = KeyFor(tq::IA_MENU, sf::Keyboard::Escape);
  for (int attempt = 0; attempt < 10 && running(); ++attempt) {
    pressKey(back);
    frames(30);
  }
  for (int i = 0; i < kLeaveFrames && game().sceneState() != tq::GameSceneState::Finished; ++i) frame();
  if (game().exitState().type != tq::ExitType::GameCompleted) {
    why = "the game ended by exit " + std::to_string(static_cast<int>(game().exitState().type)) +
          ", not as completed";
    return false;
  }
  return true;
}

}  // namespace velmora::plan
