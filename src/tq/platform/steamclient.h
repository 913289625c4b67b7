#pragma once
// The platform client for user statistics and achievements, kept locally: the
// achievements live in a JSON store file (in the user folder) that is written
// atomically. The call surface follows what the game expects of the client:
// start and stop, callbacks that are queued and delivered on the main thread
// by RunCallbacks, a warning hook, and the user-statistics calls.
//
// The user-statistics calls may come from a worker thread; they are
// serialised by one lock. Callback registration and delivery are main-thread
// operations.

#include <cstdint>
#include <functional>
#include <string>

namespace tq::platform::steam {

constexpr int kResultOK = 1;
constexpr int kResultFail = 2;

// Delivered after RequestCurrentStats once the store has been read.
struct UserStatsReceived {
  std::uint64_t gameId = 0;
  int result = kResultFail;
};

// Delivered when the platform's overlay opens or closes (never, locally).
struct GameOverlayActivated {
  bool active = false;
};

// Starts the client with its store file. False (with the reason in
// errorText) when the store's folder does not exist.
bool Init(const std::string& storePath, std::string* errorText = nullptr);
// Stops the client; queued callbacks are dropped.
void Shutdown();
// Whether the client runs (the game's "pipe exists").
bool IsRunning();

// Delivers the queued callbacks to the registered handlers, in the order they
// were queued. Main thread.
void RunCallbacks();

// Registration lasts until UnregisterCallback; ids are never 0.
int RegisterCallback(std::function<void(const UserStatsReceived&)> handler);
int RegisterCallback(std::function<void(const GameOverlayActivated&)> handler);
void UnregisterCallback(int id);

// Receives the client's warnings: severity 0 for notices, 1 for warnings.
using WarningHook = void (*)(int severity, const char* text);
void SetWarningMessageHook(WarningHook hook);

// The user-statistics interface. Every call fails while the client does not
// run; reading and changing achievements fail until the statistics have been
// received (RequestCurrentStats, then the callback).
class UserStats {
 public:
  // Reads the store and queues UserStatsReceived. False when not running.
  static bool RequestCurrentStats();
  // False when the name is empty or the statistics are not there.
  static bool GetAchievement(const char* name, bool* achieved);
  static bool SetAchievement(const char* name);
  static bool ClearAchievement(const char* name);
  // Writes the store. False when the file cannot be written.
  static bool StoreStats();
  // Clears the statistics, and the achievements when asked (in memory, until
  // StoreStats).
  static bool ResetAllStats(bool achievementsToo);
};

}  // namespace tq::platform::steam
