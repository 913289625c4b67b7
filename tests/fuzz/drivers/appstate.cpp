// app.dat (the core's application state): any damage reads as a warning and
// a reset, never as a crash. What the core keeps is either the fresh state or
// one whose hash matches its fields; an undamaged file loads exactly.

#include <filesystem>
#include <sstream>

#include "fuzz/harness/core_support.h"
#include "fuzz/harness/fuzz.h"
#include "tq/common/data/archive.h"
#include "tq/system/core/appstate.h"
#include "tq/system/core/core.h"

namespace tq::fuzz {

namespace {

AppState SampleState(int variant) {
  AppState state;
  state.characterUnlocks[0] = 2;
  state.characterUnlocks[511] = 1;
  state.featureUnlocks[4] = 1;
  state.gamesStarted = 7 + variant;
  state.gamesFinished = 2;
  state.minutesPlayed = 321;
  state.reserved1 = -5;
  state.achieved[16] = 1;
  if (variant == 0) state.completedWith[3] = 1;
  state.hash = state.computeHash();
  return state;
}

std::string Written(AppState state, std::uint32_t version) {
  const ScopedArchiveErrorsAreFatal warnOnly(false);
  std::ostringstream bytes;
  Archive archive(&bytes, "AppState");
  archive.serialiseMarker();
  archive.serialiseVersion(version);
  archive.serialiseStruct(state);
  archive.serialiseMarker();
  return bytes.str();
}

class AppStateDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  bool mayBeFatal() const override { return false; }
  bool restartAfterThrow() const override { return true; }
  int unitInputs() const override { return 100; }

  std::vector<Seed> seeds() override {
    // The marker, version, record size and counters come first; the arrays
    // after them are plain bytes under the hash.
    return {{"app.dat version 4", Written(SampleState(0), 4), 48, 4},
            {"app.dat version 3", Written(SampleState(1), 3), 48, 3}};
  }

  void setUp() override {
    UseScratchFolders();
    WriteFile(ScratchFolder() + "/settings.json", "{}");
  }

  std::string run(const Input& input) override {
    WriteFile(ScratchFolder() + "/app.dat", input.bytes);
    StartCore();
    const AppState loaded = gCore->appState;
    StopCore();
    if (input.bytes == input.seed->bytes) {
      if (!(loaded == SampleState(input.seed->tag == 4 ? 0 : 1))) return "an undamaged app.dat did not load as written";
      return {};
    }
    if (!(loaded == AppState()) && loaded.computeHash() != loaded.hash) {
      return "the kept application state does not match its hash";
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeAppStateDriver() { return std::make_unique<AppStateDriver>(); }

}  // namespace tq::fuzz
