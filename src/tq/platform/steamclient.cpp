#include "tq/platform/steamclient.h"

#include <json/json.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <variant>

#include "tq/platform/atomicfile.h"

namespace tq::platform::steam {

namespace {

using Queued = std::variant<UserStatsReceived, GameOverlayActivated>;

struct Client {
  std::mutex mutex;
  bool running = false;
  std::string storePath;
  bool statsLoaded = false;
  std::map<std::string, bool> achievements;
  std::deque<Queued> queue;
  WarningHook hook = nullptr;
};

Client& TheClient() {
  static Client* client = new Client;  // lives to exit, for worker tasks
  return *client;
}

// Main-thread only.
struct Handlers {
  int nextId = 1;
  std::map<int, std::function<void(const UserStatsReceived&)>> statsReceived;
  std::map<int, std::function<void(const GameOverlayActivated&)>> overlay;
};

Handlers& TheHandlers() {
  static Handlers handlers;
  return handlers;
}

void Warn(Client& client, int severity, const std::string& text) {
  if (client.hook) client.hook(severity, text.c_str());
}

// Reads the store into the client; a damaged store is reported and the
// statistics start empty (the next StoreStats replaces it).
void LoadStore(Client& client) {
  client.achievements.clear();
  std::ifstream in(client.storePath, std::ios::binary);
  if (!in) return;
  Json::CharReaderBuilder builder;
  Json::Value root;
  std::string errors;
  if (!Json::parseFromStream(builder, in, &root, &errors) || !root.isObject()) {
    Warn(client, 1, "The statistics store " + client.storePath + " is damaged; starting empty.");
    return;
  }
  const Json::Value& achievements = root["achievements"];
  if (!achievements.isObject()) return;
  for (const std::string& name : achievements.getMemberNames()) {
    const Json::Value& value = achievements[name];
    if (value.isBool()) client.achievements[name] = value.asBool();
  }
}

}  // namespace

bool Init(const std::string& storePath, std::string* errorText) {
  Client& client = TheClient();
  std::lock_guard lock(client.mutex);
  std::filesystem::path folder = std::filesystem::path(storePath).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    if (errorText) *errorText = "No folder for the statistics store: " + folder.string();
    return false;
  }
  client.running = true;
  client.storePath = storePath;
  client.statsLoaded = false;
  client.achievements.clear();
  client.queue.clear();
  return true;
}

void Shutdown() {
  Client& client = TheClient();
  std::lock_guard lock(client.mutex);
  client.running = false;
  client.statsLoaded = false;
  client.achievements.clear();
  client.queue.clear();
}

bool IsRunning() {
  Client& client = TheClient();
  std::lock_guard lock(client.mutex);
  return client.running;
}

void RunCallbacks() {
  Client& client = TheClient();
  std::deque<Queued> due;
  {
    std::lock_guard lock(client.mutex);
    due.swap(client.queue);
  }
  Handlers& handlers = TheHandlers();
  for (const Queued& item : due) {
    if (const auto* stats = std::get_if<UserStatsReceived>(&item)) {
      // A handler may unregister itself: walk a copy.
      auto copy = handlers.statsReceived;
      for (auto& [id, handler] : copy) handler(*stats);
    } else if (const auto* overlay = std::get_if<GameOverlayActivated>(&item)) {
      auto copy = handlers.overlay;
      for (auto& [id, handler] : copy) handler(*overlay);
    }
  }
}

int RegisterCallback(std::function<void(const UserStatsReceived&)> handler) {
  Handlers& handlers = TheHandlers();
  const int id = handlers.nextId++;
  handlers.statsReceived.emplace(id, std::move(handler));
  return id;
}

int RegisterCallback(std::function<void(const GameOverlayActivated&)> handler) {
  Handlers& handlers = TheHandlers();
  const int id = handlers.nextId++;
  handlers.overlay.emplace(id, std::move(handler));
  return id;
}

void UnregisterCallback(int id) {
  Handlers& handlers = TheHandlers();
  handlers.statsReceived.erase(id);
  handlers.overlay.erase(id);
}

void SetWarningMessageHook(WarningHook hook) {
  Client& client = TheClient();
  std::lock_guard lock(client.mutex);
  client.hook = hook;
}

bool UserStats::RequestCurrentStats() {
  Client& client = TheClient();
  std::lock_guard lock(client.mutex);
  if (!client.running) return false;
  LoadStore(client);
  client.statsLoaded = true;
  client.queue.push_back(UserStatsReceived{0, kResultOK});
  return true;
}

bool UserStats::GetAchievement(const char* name, bool* achieved) {
  Client& client = TheClient();
  std::lock_guard lock(client.mutex);
  if (!client.running || !client.statsLoaded || name == nullptr || *name == '\0') return false;
  auto found = client.achievements.find(name);
  if (achieved) *achieved = found != client.achievements.end() && found->second;
  return true;
}

bool UserStats::SetAchievement(const char* name) {
  Client& client = TheClient();
  std::lock_guard lock(client.mutex);
  if (!client.running || !client.statsLoaded || name == nullptr || *name == '\0') return false;
  client.achievements[name] = true;
  return true;
}

bool UserStats::ClearAchievement(const char* name) {
  Client& client = TheClient();
  std::lock_guard lock(client.mutex);
  if (!client.running || !client.statsLoaded || name == nullptr || *name == '\0') return false;
  client.achievements[name] = false;
  return true;
}

bool UserStats::StoreStats() {
  Client& client = TheClient();
  std::lock_guard lock(client.mutex);
  if (!client.running || !client.statsLoaded) return false;
  Json::Value root(Json::objectValue);
  Json::Value& achievements = root["achievements"] = Json::Value(Json::objectValue);
  for (const auto& [name, achieved] : client.achievements) achievements[name] = achieved;
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "\t";
  std::string error;
  if (!WriteFileAtomically(client.storePath, Json::writeString(writer, root) + "\n", &error)) {
    Warn(client, 1, "Couldn't write the statistics store " + client.storePath + ": " + error);
    return false;
  }
  return true;
}

bool UserStats::ResetAllStats(bool achievementsToo) {
  Client& client = TheClient();
  std::lock_guard lock(client.mutex);
  if (!client.running || !client.statsLoaded) return false;
  if (achievementsToo) client.achievements.clear();
  return true;
}

}  // namespace tq::platform::steam
