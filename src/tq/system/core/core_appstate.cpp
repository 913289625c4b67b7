// The application state of the core: "app.dat" in the user folder, character
// and feature unlocks, and the progress reset.

#include <fstream>
#include <sstream>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/platform/atomicfile.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/core/core.h"

namespace tq {

void CoreSystem::loadAppState() {
  const std::string path = appStatePath();
  appState = AppState();

  std::ifstream file(path, std::ios::binary);
  if (!file) {
    TQ_LOG(INFO) << kCorePrefix << "Creating Application State for the first time.";
    return;
  }
  TQ_LOG(INFO) << kCorePrefix << "Loading application state from " << path;

  // Read errors are warnings here; archive errors elsewhere stay fatal.
  ScopedArchiveErrorsAreFatal warnOnly(false);
  Archive archive(&file, "AppState");
  archive.serialiseMarker();
  archive.serialiseVersion(AppState::kVersion);
  if (archive.version() == 1) {
    TQ_LOG(WARN) << kCorePrefix << "Old AppState found: ignoring";
    return;
  }
  AppState loaded;
  archive.serialiseStruct(loaded);
  archive.serialiseMarker();
  if (archive.fail()) {
    TQ_LOG(WARN) << kCorePrefix << "Application State is corrupted. Resetting.";
    return;
  }
  if (loaded.computeHash() != loaded.hash) {
    TQ_LOG(WARN) << kCorePrefix << "Application State is corrupted: Bad Hash. Resetting.";
    return;
  }
  appState = loaded;
}

void CoreSystem::saveAppState() {
  const std::string path = appStatePath();
  TQ_LOG(INFO) << kCorePrefix << "Saving " << path;

  ScopedArchiveErrorsAreFatal warnOnly(false);
  appState.hash = appState.computeHash();
  std::ostringstream bytes;
  {
    Archive archive(&bytes, "AppState");
    archive.serialiseMarker();
    archive.serialiseVersion(AppState::kVersion);
    archive.serialiseStruct(appState);
    archive.serialiseMarker();
    if (archive.fail()) {
      TQ_LOG(WARN) << kCorePrefix << "Couldn't save Application State!";
      return;
    }
  }
  if (platform::FileHolds(path, bytes.str())) return;  // as the settings: no write of what is there
  std::string error;
  if (!platform::WriteFileAtomically(path, bytes.str(), &error)) {
    TQ_LOG(WARN) << kCorePrefix << "Couldn't save Application State!";
  }
}

void CoreSystem::unlockCharacter(std::uint16_t id, bool silent) {
  if (id >= appState.characterUnlocks.size() || appState.characterUnlocks[id] != 0) return;
  appState.characterUnlocks[id] = 1;
  // The name is the first record's when no record has the id; an empty list
  // has no name to tell.
  if (!silent && characterManager != nullptr && !characterManager->characters.empty()) {
    const std::string name =
        FindPlayableCharacter(characterManager->characters, static_cast<std::int16_t>(id)).name;
    TQ_LOG(INFO) << kCorePrefix << "Unlocked " << name << "!";
    notify("Unlocked " + name + "!");
  }
  saveAppState();
}

void CoreSystem::unlockFeature(std::uint8_t index) {
  if (index >= appState.featureUnlocks.size() || appState.featureUnlocks[index] != 0) return;
  appState.featureUnlocks[index] = 1;
  saveAppState();
}

void CoreSystem::resetAppState() {
  appState = AppState();
  achievements = AchievementTable();
  saveAppState();
}

}  // namespace tq
