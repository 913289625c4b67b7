#include "tq/main/sceneswitch.h"

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/scene/scene.h"
#include "tq/system/core/core.h"

namespace tq {

Scene* gCurrentScene = nullptr;
int gCurrentSceneId = LoadingApp;
Scene* gSceneSlots[kSceneSlots] = {};
SceneSwitchHooks gSceneSwitchHooks;

namespace {

bool WindowFocused() { return gCore == nullptr || gCore->windowFocused; }

void ShutDownCurrent(const char* warning) {
  if (gCurrentScene != nullptr && !gCurrentScene->shutdown()) TQ_LOG(WARN) << warning;
}

void PlayMenuMusic(bool nextTrack) {
  if (gSceneSwitchHooks.playMenuMusic) gSceneSwitchHooks.playMenuMusic(nextTrack);
}

}  // namespace

std::string GameExitErrorText(int exitType, const std::string& exceptionText) {
  if (exitType == kGameExitWorldGenerationError) return "World Generation Failed!";
  if (exitType == kGameExitSystemError) return exceptionText.empty() ? "Unknown exception" : exceptionText;
  return "";
}

void EnterScene(int id) {
  gCurrentSceneId = id;
  if (id == LoadingApp) {
    TQ_LOG(FATAL) << "Can't re-enter LoadingApp";
    return;
  }
  if (id > LoadingApp && id < kSceneSlots) gCurrentScene = gSceneSlots[id];

  // A slot whose scene is not in this build cannot be entered.
  TQ_CHECK(gCurrentScene != nullptr) << "Couldn't start scene: " << id;
  if (gCurrentScene == nullptr) return;
  const bool started = gCurrentScene->start();
  TQ_CHECK(started) << "Couldn't start scene: " << id;
  gCurrentScene->setActive(WindowFocused());
  gCurrentScene->onInputDeviceChanged();
}

bool UpdateCurrentScene() {
  if (gCurrentScene == nullptr || gCurrentScene->isRunning()) return true;

  const SceneSwitchHooks& hooks = gSceneSwitchHooks;
  switch (gCurrentSceneId) {
    case LoadingApp:
      ShutDownCurrent("Current scene didn't shut down properly");
      if (gSceneSlots[Menu] != nullptr) {
        PlayMenuMusic(true);
        EnterScene(Menu);
      } else {
        // No menu in this build: the road after loading leads out.
        EnterScene(Exit);
      }
      break;

    case Menu: {
      ShutDownCurrent("Current scene didn't shut down properly");
      const int choice = hooks.menuChoice ? hooks.menuChoice() : 0;
      if (choice == 0) {
        EnterScene(Exit);
      } else if (choice == 1) {
        if (hooks.setUpNewGame) hooks.setUpNewGame();
        EnterScene(LoadingGame);
      } else if (choice == 2) {
        if (hooks.setUpLoadedGame && !hooks.setUpLoadedGame()) {
          // A save the load refused: back to the menu, and the program goes
          // on. Skipping the menus, it would only choose that save again:
          // the program ends, as it does after a game.
          if (gCore != nullptr && gCore->settings->get<bool>("debug_skip_menus", false)) return false;
          EnterScene(Menu);
          if (hooks.showMenuError) hooks.showMenuError(kLoadGameFailedText);
          break;
        }
        EnterScene(LoadingGame);
      }
      break;
    }

    case LoadingGame: {
      ShutDownCurrent("Couldn't shut down LoadingGame");
      const bool setUp = hooks.gameHasSetup && hooks.gameHasSetup();
      if (!setUp) TQ_LOG(FATAL) << "Check failed: (gGame->hasSetupGame()): ";
      EnterScene(InGame);
      break;
    }

    case InGame: {
      const int exitType = hooks.gameExitType ? hooks.gameExitType() : 0;
      const std::string error =
          GameExitErrorText(exitType, hooks.gameExceptionText ? hooks.gameExceptionText() : std::string());
      ShutDownCurrent("Couldn't shut down InGame");
      if (gCore != nullptr && gCore->settings->get<bool>("debug_skip_menus", false)) return false;
      PlayMenuMusic(false);
      EnterScene(Menu);
      if (gCurrentScene == nullptr || gCurrentScene != gSceneSlots[Menu]) {
        TQ_LOG(FATAL) << "Check failed: (gCurrentScene == gMenuScene): ";
      }
      if (!error.empty()) {
        if (hooks.showMenuError) hooks.showMenuError(error);
      } else if (exitType == kGameExitCredits) {
        if (hooks.openMenuCredits) hooks.openMenuCredits();
      }
      break;
    }

    case Exit:
      gCurrentScene->shutdown();
      return false;

    default:
      break;
  }
  return true;
}

}  // namespace tq
