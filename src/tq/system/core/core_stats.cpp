// Achievements of the core and the statistics client: unlocking with the
// further unlocks some achievements grant, and the short tasks that mirror
// achievements to the client.

#include <thread>

#include "tq/common/log.h"
#include "tq/platform/steamclient.h"
#include "tq/system/core/core.h"

namespace tq {

namespace {

// Waits until the statistics have arrived; false after the last attempt.
bool WaitForStats(const std::atomic<bool>& received, StatsWait wait) {
  for (int attempt = 0; !received.load(); ++attempt) {
    if (attempt >= wait.attempts) return false;
    std::this_thread::sleep_for(wait.interval);
  }
  return true;
}

}  // namespace

void CoreSystem::loadAchievements() {
  TQ_LOG(INFO) << kCorePrefix << "Loading achievements data";
  achievements = AchievementTable();
  for (Achievement& achievement : achievements) {
    if (achievement.id >= 0 && static_cast<std::size_t>(achievement.id) < appState.achieved.size() &&
        appState.achieved[static_cast<std::size_t>(achievement.id)] != 0) {
      achievement.unlocked = true;
    }
  }
}

void CoreSystem::unlockAchievement(int id) {
  Achievement* entry = nullptr;
  for (Achievement& achievement : achievements) {
    if (achievement.id == id) {
      entry = &achievement;
      break;
    }
  }
  if (entry == nullptr) {
    TQ_LOG(WARN) << kCorePrefix << "Core: Couldn't find achievement(" << id << ") in achievement list";
    return;
  }
  if (entry->unlocked) {
    TQ_LOG(INFO) << kCorePrefix << "Core: Achievement " << entry->title << " already unlocked.";
    return;
  }

  entry->unlocked = true;
  if (id >= 0 && static_cast<std::size_t>(id) < appState.achieved.size()) {
    appState.achieved[static_cast<std::size_t>(id)] = 1;
  }
  saveAppState();
  TQ_LOG(INFO) << kCorePrefix << "Achievement Unlocked: " << entry->title;
  if (!entry->hasPlatformName) notify("Achievement Unlocked: " + entry->title);
  // Copies: the further unlocks below must not read the entry.
  const bool hasPlatformName = entry->hasPlatformName;
  const std::string platformName = entry->platformName;

  auto setCharacterUnlocked = [this](std::uint16_t character) {
    if (appState.characterUnlocks[character] == 0) appState.characterUnlocks[character] = 1;
    saveAppState();
  };
  switch (id) {
    case 16: setCharacterUnlocked(1); break;
    case 17:
      unlockCharacter(260, true);
      unlockFeature(5);
      break;
    case 18: setCharacterUnlocked(256); break;
    case 19:
      setCharacterUnlocked(8);
      unlockFeature(4);
      break;
    case 21: unlockCharacter(272, true); break;
    case 22: unlockCharacter(264, true); break;
    case 24: unlockCharacter(268, true); break;
    case 25: unlockCharacter(269, true); break;
    case 27: unlockCharacter(257, true); break;
    default: break;
  }

  if (hasPlatformName) setSteamAchievement(platformName.c_str());
}

void CoreSystem::startSteamTask(std::function<void()> task) {
  // Replacing the future waits for the previous task: one task at a time.
  waitForSteamTask();
  steamTask = std::async(std::launch::async, std::move(task));
}

void CoreSystem::waitForSteamTask() {
  if (steamTask.valid()) steamTask.wait();
}

void CoreSystem::setSteamAchievement(const char* platformName) {
  // The task keeps its own copy of the name: a progress reset replaces the
  // achievement list while the task may still wait.
  startSteamTask([name = std::string(platformName ? platformName : ""), &received = statsReceived,
                  wait = statsWait] {
    if (!WaitForStats(received, wait)) return;
    bool achieved = false;
    if (!platform::steam::UserStats::GetAchievement(name.c_str(), &achieved) || achieved) return;
    TQ_LOG(INFO) << kCorePrefix << "Steam: Set Achievement " << name;
    platform::steam::UserStats::SetAchievement(name.c_str());
    platform::steam::UserStats::StoreStats();
  });
}

void CoreSystem::resetSteamStats() {
  startSteamTask([&received = statsReceived, wait = statsWait] {
    if (!WaitForStats(received, wait)) return;
    TQ_LOG(INFO) << kCorePrefix << "Steam: Reset stats";
    platform::steam::UserStats::ResetAllStats(true);
    platform::steam::UserStats::StoreStats();
  });
}

void CoreSystem::onUserStatsReceived(const platform::steam::UserStatsReceived& record) {
  if (record.result == platform::steam::kResultOK) {
    TQ_LOG(INFO) << kCorePrefix << "Steam: onUserStatsReceived succeeded";
    statsReceived.exchange(true);
  } else {
    TQ_LOG(WARN) << kCorePrefix << "Steam: onUserStatsReceived failed";
  }
}

void CoreSystem::onGameOverlayActivated(const platform::steam::GameOverlayActivated&) {}

}  // namespace tq
