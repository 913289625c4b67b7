#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/support/program_fixture.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/common/data/dictionary.h"
#include "tq/main/sceneswitch.h"
#include "tq/system/core/core.h"

namespace tq {
namespace {

using test::LogCapture;

class SceneSwitchTest : public test::ProgramFixture {
 protected:
  // Ends the current scene and switches once.
  bool finishCurrent() {
    static_cast<test::FakeScene*>(gCurrentScene)->running = false;
    return UpdateCurrentScene();
  }
};

TEST_F(SceneSwitchTest, ARunningSceneStaysCurrent) {
  useScenes(true, Menu);
  EXPECT_TRUE(UpdateCurrentScene());
  EXPECT_EQ(gCurrentScene, &menu);
  EXPECT_TRUE(menu.calls.empty());
}

TEST_F(SceneSwitchTest, WithoutAMenuTheLoadingSceneLeadsToTheExitAndThenOut) {
  useScenes(false, LoadingApp);
  EXPECT_TRUE(finishCurrent());
  EXPECT_EQ(loading.count("shutdown"), 1);
  EXPECT_EQ(gCurrentSceneId, Exit);
  EXPECT_EQ(gCurrentScene, &exit);
  EXPECT_EQ(exit.calls, (std::vector<std::string>{"start", "active", "device"}));

  EXPECT_FALSE(finishCurrent());
  EXPECT_EQ(exit.count("shutdown"), 1);
}

TEST_F(SceneSwitchTest, TheSuccessorTable) {
  struct Case {
    int from;
    int menuChoice;
    int to;
  };
  const Case cases[] = {
      {LoadingApp, 0, Menu}, {Menu, 0, Exit}, {Menu, 1, LoadingGame}, {Menu, 2, LoadingGame},
      {Menu, 7, Menu},  // an unknown choice switches nothing
      {LoadingGame, 0, InGame}, {InGame, 0, Menu},
  };
  std::vector<std::string> hooks;
  gSceneSwitchHooks.setUpNewGame = [&] { hooks.push_back("new game"); };
  gSceneSwitchHooks.setUpLoadedGame = [&] {
    hooks.push_back("loaded game");
    return true;
  };
  gSceneSwitchHooks.gameHasSetup = [] { return true; };
  gSceneSwitchHooks.playMenuMusic = [&](bool next) { hooks.push_back(next ? "music next" : "music"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " choice " + std::to_string(c.menuChoice));
    useScenes(true, c.from);
    gSceneSwitchHooks.menuChoice = [&] { return c.menuChoice; };
    EXPECT_TRUE(finishCurrent());
    EXPECT_EQ(gCurrentSceneId, c.to);
    EXPECT_EQ(gCurrentScene, gSceneSlots[c.to]);
    static_cast<test::FakeScene*>(gSceneSlots[c.from])->running = true;
  }
  EXPECT_EQ(hooks, (std::vector<std::string>{"music next", "new game", "loaded game", "music"}));
}

TEST_F(SceneSwitchTest, TheEnteredSceneStartsWithTheWindowsFocus) {
  useScenes(true, Menu);
  core->windowFocused = false;
  EnterScene(LoadingGame);
  EXPECT_EQ(loadingGame.calls, (std::vector<std::string>{"start", "inactive", "device"}));
}

TEST_F(SceneSwitchTest, AnEndedGameShowsItsErrorOrTheCredits) {
  std::vector<std::string> shown;
  gSceneSwitchHooks.showMenuError = [&](const std::string& text) { shown.push_back("error " + text); };
  gSceneSwitchHooks.openMenuCredits = [&] { shown.push_back("credits"); };
  struct Case {
    int exitType;
    std::string exception;
    std::string shown;
  };
  const Case cases[] = {
      {7, "", "error World Generation Failed!"},
      {8, "Out of video memory", "error Out of video memory"},
      {8, "", "error Unknown exception"},
      {5, "", "credits"},
      {0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exitType);
    shown.clear();
    useScenes(true, InGame);
    game.running = true;
    gSceneSwitchHooks.gameExitType = [&] { return c.exitType; };
    gSceneSwitchHooks.gameExceptionText = [&] { return c.exception; };
    LogCapture log;
    game.shutdownResult = false;
    EXPECT_TRUE(finishCurrent());
    EXPECT_TRUE(log.contains("Couldn't shut down InGame"));
    EXPECT_EQ(gCurrentScene, &menu);
    EXPECT_EQ(shown, c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown});
  }
}

TEST_F(SceneSwitchTest, ASaveTheLoadRefusedBringsTheMenuBackWithItsErrorPage) {
  std::vector<std::string> shown;
  gSceneSwitchHooks.showMenuError = [&](const std::string& text) { shown.push_back(text); };
  gSceneSwitchHooks.setUpLoadedGame = [] { return false; };
  gSceneSwitchHooks.menuChoice = [] { return 2; };
  useScenes(true, Menu);
  EXPECT_TRUE(finishCurrent());
  EXPECT_EQ(gCurrentSceneId, Menu);
  EXPECT_EQ(gCurrentScene, &menu);
  EXPECT_EQ(menu.count("shutdown"), 1);
  EXPECT_EQ(menu.count("start"), 1);
  EXPECT_EQ(loadingGame.count("start"), 0);
  EXPECT_EQ(shown, std::vector<std::string>{kLoadGameFailedText});

  // Skipping the menus, the menu would choose the same save again.
  core->settings->set("debug_skip_menus", true);
  shown.clear();
  useScenes(true, Menu);
  EXPECT_FALSE(finishCurrent());
  EXPECT_TRUE(shown.empty());
}

TEST_F(SceneSwitchTest, SkippingMenusEndsTheProgramAfterAGame) {
  core->settings->set("debug_skip_menus", true);
  useScenes(true, InGame);
  EXPECT_FALSE(finishCurrent());
  EXPECT_EQ(game.count("shutdown"), 1);
  EXPECT_EQ(menu.count("start"), 0);
}

TEST_F(SceneSwitchTest, FailuresOfTheSwitchAreFatal) {
  useScenes(true, Menu);
  TQ_EXPECT_FATAL(EnterScene(LoadingApp), "Can't re-enter LoadingApp");

  exit.startResult = false;
  TQ_EXPECT_FATAL(EnterScene(Exit), "Check failed: (started): Couldn't start scene: 4");

  useScenes(true, LoadingGame);
  gSceneSwitchHooks.gameHasSetup = [] { return false; };
  TQ_EXPECT_FATAL(finishCurrent(), "Check failed: (gGame->hasSetupGame()): ");
}

TEST(GameExitErrorText, ByExitType) {
  EXPECT_EQ(GameExitErrorText(7, "ignored"), "World Generation Failed!");
  EXPECT_EQ(GameExitErrorText(8, "boom"), "boom");
  EXPECT_EQ(GameExitErrorText(8, ""), "Unknown exception");
  EXPECT_EQ(GameExitErrorText(5, "x"), "");
}

}  // namespace
}  // namespace tq
