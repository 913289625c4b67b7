#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/archive.h"
#include "tq/system/core/appstate.h"

namespace tq {
namespace {

using test::CoreTest;
using test::LogCapture;
using test::ReadFileBytes;
using test::WriteFileBytes;

constexpr std::size_t kHeader = 12;  // marker, version, record size

std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

void PutU32(std::string& bytes, std::uint32_t value) { bytes.append(reinterpret_cast<const char*>(&value), 4); }

AppState SampleState() {
  AppState state;
  state.characterUnlocks[0] = 2;
  state.characterUnlocks[511] = 1;
  state.featureUnlocks[4] = 1;
  state.gamesStarted = 7;
  state.gamesFinished = 2;
  state.minutesPlayed = 321;
  state.reserved1 = -5;
  state.achieved[16] = 1;
  state.completedWith[3] = 1;
  return state;
}

TEST_F(CoreTest, AppStateFileLayoutAndRoundTrip) {
  writeSettings("{}");
  {
    LogCapture log;
    start();
    EXPECT_TRUE(log.contains("[Core] Creating Application State for the first time."));
  }
  gCore->appState = SampleState();
  gCore->saveAppState();

  const std::string bytes = ReadFileBytes(folder / "app.dat");
  ASSERT_EQ(bytes.size(), 1704u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x0D\xF0\x0D\xF0", 4));
  EXPECT_EQ(bytes.substr(1700, 4), std::string("\x0D\xF0\x0D\xF0", 4));
  EXPECT_EQ(ReadU32(bytes, 4), 4u);
  EXPECT_EQ(ReadU32(bytes, 8), 1688u);
  EXPECT_EQ(static_cast<std::int32_t>(ReadU32(bytes, 12)), SampleState().computeHash());
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[16]), 2);        // characterUnlocks[0]
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[16 + 511]), 1);  // characterUnlocks[511]
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[528 + 4]), 1);   // featureUnlocks[4]
  EXPECT_EQ(ReadU32(bytes, 656), 7u);                        // gamesStarted
  EXPECT_EQ(ReadU32(bytes, 664), 321u);                      // minutesPlayed
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[676 + 16]), 1);  // achieved[16]
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[1188 + 3]), 1);  // completedWith[3]

  LogCapture log;
  CoreSystem& core = restart();
  EXPECT_EQ(log.count("!WARN"), 0);
  EXPECT_TRUE(log.contains("[Core] Loading application state from "));
  AppState expected = SampleState();
  expected.hash = expected.computeHash();
  EXPECT_EQ(core.appState, expected);
  // The achieved flag of a listed achievement marks it unlocked.
  for (const Achievement& a : core.achievements) EXPECT_EQ(a.unlocked, a.id == 16) << a.id;
  core.saveAppState();
  EXPECT_EQ(ReadFileBytes(folder / "app.dat"), bytes);
}

TEST_F(CoreTest, DamagedAppStateFilesStartFresh) {
  start();
  gCore->appState = SampleState();
  gCore->saveAppState();
  const std::string good = ReadFileBytes(folder / "app.dat");

  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  std::string flipped = good;
  flipped[16 + 100] ^= 1;
  std::string badMarker = good;
  badMarker[0] = 0;
  std::string oldVersion = good;
  oldVersion[4] = 1;
  const Case cases[] = {
      {"one byte of the unlocks changed", flipped, "[Core] Application State is corrupted: Bad Hash. Resetting."},
      {"no leading marker", badMarker, "[Core] Application State is corrupted. Resetting."},
      {"truncated", good.substr(0, 900), "[Core] Application State is corrupted. Resetting."},
      {"empty", "", "[Core] Application State is corrupted. Resetting."},
      {"version 1", oldVersion, "[Core] Old AppState found: ignoring"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(folder / "app.dat", c.bytes);
    LogCapture log;
    CoreSystem& core = restart();
    EXPECT_TRUE(log.contains(c.message));
    EXPECT_EQ(core.appState, AppState());
    // Archive errors elsewhere are fatal again.
    EXPECT_TRUE(gArchiveErrorsAreFatal);
    // The damaged file stays until the next save.
    EXPECT_EQ(ReadFileBytes(folder / "app.dat"), c.bytes);
  }
}

TEST_F(CoreTest, VersionThreeAppStateLoads) {
  AppState state = SampleState();
  state.completedWith = {};
  state.hash = state.computeHash();
  std::string bytes;
  PutU32(bytes, kStreamMarker);
  PutU32(bytes, 3);
  PutU32(bytes, 1176);
  PutU32(bytes, static_cast<std::uint32_t>(state.hash));
  bytes.append(reinterpret_cast<const char*>(state.characterUnlocks.data()), 512);
  bytes.append(reinterpret_cast<const char*>(state.featureUnlocks.data()), 128);
  for (std::int32_t v : {state.gamesStarted, state.gamesFinished, state.minutesPlayed, state.reserved0, state.reserved1}) {
    PutU32(bytes, static_cast<std::uint32_t>(v));
  }
  bytes.append(reinterpret_cast<const char*>(state.achieved.data()), 512);
  PutU32(bytes, kStreamMarker);
  ASSERT_EQ(bytes.size(), kHeader + 1176 + 4);
  WriteFileBytes(folder / "app.dat", bytes);
  writeSettings("{}");

  LogCapture log;
  CoreSystem& core = start();
  EXPECT_EQ(log.count("!WARN"), 1);  // the archive's version line only
  EXPECT_FALSE(log.contains("corrupted"));
  EXPECT_EQ(core.appState, state);
  core.saveAppState();
  EXPECT_EQ(ReadFileBytes(folder / "app.dat").size(), 1704u);
}

TEST_F(CoreTest, UnlocksMoveForwardAndSave) {
  CoreSystem& core = start();
  core.appState.characterUnlocks[3] = 2;
  {
    LogCapture log;
    core.unlockCharacter(3, false);
    EXPECT_EQ(core.appState.characterUnlocks[3], 2);
    EXPECT_TRUE(log.lines().empty());  // no save, no message
  }
  {
    LogCapture log;
    core.unlockCharacter(4, true);
    EXPECT_EQ(core.appState.characterUnlocks[4], 1);
    EXPECT_EQ(log.count("[Core] Saving "), 1);
    EXPECT_FALSE(log.contains("Unlocked"));
    EXPECT_TRUE(core.getNotifications().empty());
  }
  {
    LogCapture log;
    core.unlockFeature(5);
    core.unlockFeature(5);
    EXPECT_EQ(core.appState.featureUnlocks[5], 1);
    EXPECT_EQ(log.count("[Core] Saving "), 1);
  }
  EXPECT_EQ(restart().appState.characterUnlocks[4], 1);
  EXPECT_EQ(gCore->appState.featureUnlocks[5], 1);

  gCore->unlockAchievement(8);
  gCore->resetAppState();
  AppState fresh;
  fresh.hash = fresh.computeHash();
  EXPECT_EQ(gCore->appState, fresh);
  for (const Achievement& a : gCore->achievements) EXPECT_FALSE(a.unlocked);
  EXPECT_EQ(restart().appState.characterUnlocks[4], 0);
}

}  // namespace
}  // namespace tq
