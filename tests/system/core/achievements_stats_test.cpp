#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <string>

#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/platform/steamclient.h"

namespace tq {
namespace {

using test::CoreTest;
using test::LogCapture;
namespace steam = platform::steam;

// The statistics client runs with a store in the test folder.
class StatsTest : public CoreTest {
 protected:
  std::string storePath() const { return (folder / "stats.json").string(); }
  CoreSystem& startWithClient() {
    EXPECT_TRUE(steam::Init(storePath()));
    writeSettings("{}");
    return start();
  }
  bool storedAchievement(const std::string& name) const {
    Json::Value root;
    Json::Reader().parse(test::ReadFileBytes(storePath()), root);
    return root["achievements"][name].asBool();
  }
};

TEST_F(StatsTest, UnlockChainsGrantCharactersAndFeatures) {
  CoreSystem& core = start();
  struct Case {
    int id;
    int character;  // -1: none
    int feature;    // -1: none
    int saves;
  };
  const Case cases[] = {
      {16, 1, -1, 2}, {17, 260, 5, 3}, {18, 256, -1, 2}, {19, 8, 4, 3}, {21, 272, -1, 2},
      {22, 264, -1, 2}, {24, 268, -1, 2}, {25, 269, -1, 2}, {27, 257, -1, 2}, {8, -1, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    LogCapture log;
    core.unlockAchievement(c.id);
    EXPECT_EQ(core.appState.achieved[c.id], 1);
    if (c.character >= 0) {
      EXPECT_EQ(core.appState.characterUnlocks[c.character], 1);
    }
    if (c.feature >= 0) {
      EXPECT_EQ(core.appState.featureUnlocks[c.feature], 1);
    }
    EXPECT_EQ(log.count("[Core] Saving "), c.saves);
    EXPECT_EQ(log.count("[Core] Achievement Unlocked: "), 1);
    // Silent unlocks, and every listed achievement has a platform name: no notification.
    EXPECT_FALSE(log.contains("[Core] Unlocked "));
    EXPECT_TRUE(core.getNotifications().empty());
  }
  EXPECT_EQ(core.appState.characterUnlocks[0], 0);
  core.waitForSteamTask();
}

TEST_F(StatsTest, UnknownAndRepeatedUnlocksChangeNothing) {
  CoreSystem& core = start();
  LogCapture log;
  core.unlockAchievement(20);
  EXPECT_TRUE(log.contains("!WARN") && log.contains("[Core] Core: Couldn't find achievement(20) in achievement list"));
  EXPECT_EQ(core.appState.achieved[20], 0);

  core.appState.characterUnlocks[1] = 2;  // an unlock never goes back
  core.unlockAchievement(16);
  EXPECT_EQ(core.appState.characterUnlocks[1], 2);
  log.clear();
  core.unlockAchievement(16);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("[Core] Core: Achievement Unlock Tuvrin already unlocked."));
  core.waitForSteamTask();
}

TEST_F(StatsTest, AchievementReachesTheStoreOnceStatisticsArrive) {
  CoreSystem& core = startWithClient();
  core.statsWait = {std::chrono::milliseconds(2), 2000};
  EXPECT_FALSE(core.statsReceived);
  core.unlockAchievement(8);  // the task waits for the statistics

  LogCapture log;
  steam::RunCallbacks();
  EXPECT_TRUE(core.statsReceived);
  EXPECT_TRUE(log.contains("[Core] Steam: onUserStatsReceived succeeded"));
  core.waitForSteamTask();
  EXPECT_EQ(log.count("[Core] Steam: Set Achievement EARLY_ACCESS_GAME_COMPLETED"), 1);
  EXPECT_TRUE(storedAchievement("EARLY_ACCESS_GAME_COMPLETED"));

  // A second run of the client reads it back; the platform already has it, so
  // a fresh game state unlocking it again sets nothing there.
  steam::Shutdown();
  core.resetAppState();
  ASSERT_TRUE(steam::Init(storePath()));
  ASSERT_TRUE(steam::UserStats::RequestCurrentStats());
  steam::RunCallbacks();
  bool achieved = false;
  ASSERT_TRUE(steam::UserStats::GetAchievement("EARLY_ACCESS_GAME_COMPLETED", &achieved));
  EXPECT_TRUE(achieved);
  log.clear();
  core.unlockAchievement(8);
  core.waitForSteamTask();
  EXPECT_FALSE(log.contains("Set Achievement"));

  core.resetSteamStats();
  core.waitForSteamTask();
  EXPECT_TRUE(log.contains("[Core] Steam: Reset stats"));
  EXPECT_FALSE(storedAchievement("EARLY_ACCESS_GAME_COMPLETED"));
}

TEST_F(StatsTest, TaskKeepsItsNameAcrossAProgressReset) {
  CoreSystem& core = startWithClient();
  core.statsWait = {std::chrono::milliseconds(2), 2000};
  core.unlockAchievement(131);
  core.resetAppState();  // replaces the achievement list the task was started from
  core.achievements.clear();
  steam::RunCallbacks();
  core.waitForSteamTask();
  EXPECT_TRUE(storedAchievement("KILL_KING"));
}

TEST_F(StatsTest, WithoutStatisticsTheTaskGivesUp) {
  CoreSystem& core = startWithClient();  // the answer is never delivered
  LogCapture log;
  core.unlockAchievement(354);
  core.waitForSteamTask();
  EXPECT_EQ(core.appState.achieved[354], 1);
  EXPECT_FALSE(log.contains("Set Achievement"));
  EXPECT_FALSE(std::filesystem::exists(storePath()));
}

TEST_F(StatsTest, ClientProblemsAreLogged) {
  test::WriteFileBytes(storePath(), "{ damaged");
  LogCapture log;
  CoreSystem& core = startWithClient();
  EXPECT_TRUE(log.contains("!WARN") && log.contains("[Core] Steam: The statistics store"));
  steam::RunCallbacks();
  EXPECT_TRUE(core.statsReceived);

  core.onUserStatsReceived({0, steam::kResultFail});
  EXPECT_TRUE(log.contains("[Core] Steam: onUserStatsReceived failed"));
}

TEST_F(StatsTest, AchievedFlagsWithoutAnEntryAreIgnored) {
  writeSettings("{}");
  start();
  gCore->appState.achieved[20] = 1;
  gCore->appState.achieved[511] = 1;
  gCore->appState.achieved[350] = 1;
  gCore->saveAppState();
  LogCapture log;
  CoreSystem& core = restart();
  EXPECT_EQ(log.count("!WARN"), 0);
  for (const Achievement& a : core.achievements) EXPECT_EQ(a.unlocked, a.id == 350) << a.id;
}

}  // namespace
}  // namespace tq
