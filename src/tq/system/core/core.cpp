#include "tq/system/core/core.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <atomic>
#include <filesystem>
#include <thread>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/gui/richstring.h"
#include "tq/main/folders.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/platform/steamclient.h"

namespace tq {

CoreSystem* gCore = nullptr;

namespace {

constexpr std::size_t kReservedResourceNames = 4000;
constexpr float kNotificationLifetime = 8.0f;
constexpr float kPictureSettingsFlushInterval = 1.0f;

// The statistics client's warnings go to the log.
void OnSteamWarning(int severity, const char* text) {
  if (severity < 1) {
    TQ_LOG(INFO) << kCorePrefix << "Steam: " << (text ? text : "");
  } else {
    TQ_LOG(WARN) << kCorePrefix << "Steam: " << (text ? text : "");
  }
}

// Sounds play on the main thread only: the thread of the core's update. A
// notification from another thread leaves its sound for the next update.
std::atomic<std::thread::id> gAudioThread{};
std::atomic<int> gPendingNotifySounds{0};

void PlayNotifySound() {
  if (gCore->soundManager != nullptr) gCore->soundManager->playSound(SFX_MENU_HOVER, 0.0, 0.0, 1.0f);
}

}  // namespace

CoreSystem::CoreSystem(bool headless_) : headless(headless_), settings(new Dictionary) {
  userStatsReceivedCallback = platform::steam::RegisterCallback(
      std::function<void(const platform::steam::UserStatsReceived&)>(
          [this](const platform::steam::UserStatsReceived& record) { onUserStatsReceived(record); }));
  overlayActivatedCallback = platform::steam::RegisterCallback(
      std::function<void(const platform::steam::GameOverlayActivated&)>(
          [this](const platform::steam::GameOverlayActivated& record) { onGameOverlayActivated(record); }));
}

CoreSystem::~CoreSystem() {
  pendingPictureSettings.clear();
  // Releasing the task waits for it: it must not outlive the core.
  waitForSteamTask();
  achievements.clear();
  {
    std::lock_guard lock(mNotificationsMutex);
    notifications.clear();
  }
  delete settings;
  settings = nullptr;
  platform::steam::UnregisterCallback(userStatsReceivedCallback);
  platform::steam::UnregisterCallback(overlayActivatedCallback);
  windowRequests.clear();
  fontBuffers[0].clear();
  fontBuffers[1].clear();
}

void CoreSystem::Initialise(const Dictionary& overrides, bool headless, const GraphicsProbes* probes) {
  TQ_CHECK(gCore == nullptr) << kCorePrefix << "CoreSystem::Initialise() called more than once!";
  if (gCore != nullptr) return;

  ReserveResourceNames(kReservedResourceNames);

  gCore = new CoreSystem(headless);
  gCore->graphicsProbes = probes ? *probes : (headless ? HeadlessGraphicsProbes() : SystemGraphicsProbes());
  gCore->loadSettings(overrides);
  gCore->publishRenderHost();
  if (!headless) gCore->installWindowHooks();
  gCore->registerResourceLoaders();
  gCore->installStatsClient();
}

std::string CoreSystem::settingsPath() const {
  std::error_code ec;
  return (std::filesystem::absolute(GetUserPath(), ec) / "settings.json").string();
}

std::string CoreSystem::appStatePath() const {
  std::error_code ec;
  return (std::filesystem::absolute(GetUserPath(), ec) / "app.dat").string();
}

void CoreSystem::installStatsClient() {
  if (!platform::steam::IsRunning()) return;
  platform::steam::SetWarningMessageHook(&OnSteamWarning);
  if (!platform::steam::UserStats::RequestCurrentStats()) {
    TQ_LOG(WARN) << kCorePrefix << "Steam: RequestCurrentStats failed!";
  }
}

void CoreSystem::update(float seconds) {
  gAudioThread.store(std::this_thread::get_id());
  for (int n = gPendingNotifySounds.exchange(0); n > 0; --n) PlayNotifySound();
  totalTime += seconds;
  settingsFlushTime += seconds;

  if (settingsFlushTime > kPictureSettingsFlushInterval) {
    settingsFlushTime = 0.0f;
    // In order, so the newest value of a key is the one that stays.
    for (const auto& [key, value] : pendingPictureSettings) settings->set(key, static_cast<double>(value));
    pendingPictureSettings.clear();
  }

  if (savingIndicatorTime > 0.0f) savingIndicatorTime -= seconds;
  if (loadingIndicatorTime > 0.0f) loadingIndicatorTime -= seconds;

  std::lock_guard lock(mNotificationsMutex);
  for (Notification& notification : notifications) notification.age += seconds;
  while (!notifications.empty() && notifications.front().age > kNotificationLifetime) notifications.pop_front();
}

void CoreSystem::notify(const std::string& text) {
  if (std::this_thread::get_id() == gAudioThread.load()) {
    PlayNotifySound();
  } else {
    gPendingNotifySounds.fetch_add(1);
  }
  {
    std::lock_guard lock(mNotificationsMutex);
    notifications.push_back({text, 0.0f});
  }
  TQ_LOG(INFO) << kCorePrefix << text;
}

void CoreSystem::notifyError(const std::string& text) {
  // Once resources are loaded (and the icon's sprite with them) the line
  // carries the error icon; until then it is plain text.
  std::string line = text;
  if (resourcesLoaded.load()) {
    line = gui::RichString().appendSprite("sprite/gui/d_error", "icon", false).appendText(text).toMarkup();
  }
  {
    std::lock_guard lock(mNotificationsMutex);
    notifications.push_back({line, 0.0f});
  }
  TQ_LOG(WARN) << kCorePrefix << text;
}

std::vector<Notification> CoreSystem::getNotifications() const {
  std::lock_guard lock(mNotificationsMutex);
  return {notifications.begin(), notifications.end()};
}

bool CoreSystem::isWindowOpen() const { return window != nullptr && window->isOpen(); }

}  // namespace tq
