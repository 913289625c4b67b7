// The saves folder as the main menu sees it before reading any header, and
// the header times: their units by length and the relative dates shown for
// them (in UTC, against a clock of the test's).

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"
#include "tq/game/savefileentry.h"
#include "tq/main/folders.h"
#include "tq/scene/menuscene/savelist.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

TEST(SaveTimes, TheLengthOfTheTextGivesItsUnit) {
  struct Case {
    const char* text;
    std::int64_t seconds;
  };
  for (const Case& c : {Case{"1767225600", 1767225600},                  // seconds
                        Case{"1767225600123456", 1767225600},            // microseconds
                        Case{"1767225600123456789", 1767225600},         // nanoseconds
                        Case{"17672256001234567", 1767225600},           // 100-ns ticks
                        Case{"1767225600123", 176722},                   // milliseconds read as ticks: near 1970
                        Case{"", 0}, Case{"soon", 0}, Case{"12ab", 0},  // no digits first; too short for seconds
                        Case{"99999999999999999999999", static_cast<std::int64_t>(UINT64_MAX / 10000000ULL)}}) {
    EXPECT_EQ(ParseSaveTime(c.text), c.seconds) << c.text;
  }
}

class SaveDates : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    savedTz = tz != nullptr ? tz : "";
    hadTz = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
    SetSaveDateClockForTests([this] { return now; });
  }
  void TearDown() override {
    SetSaveDateClockForTests({});
    if (hadTz) {
      setenv("TZ", savedTz.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  // 2026-03-10 10:00:00 UTC.
  std::int64_t now = 1773136800;
  std::string savedTz;
  bool hadTz = false;
};

TEST_F(SaveDates, NearDatesCountBackAndFarOnesNameTheDay) {
  constexpr std::int64_t kHour = 3600;
  constexpr std::int64_t kDay = 86400;
  struct Case {
    std::int64_t ago;
    const char* text;
  };
  for (const Case& c : {Case{0, "Today"}, Case{9 * kHour, "Today"},
                        Case{11 * kHour, "Yesterday"},  // late yesterday, under a day ago
                        Case{kDay + 1, "2 days ago"}, Case{7 * kDay, "7 days ago"},
                        Case{8 * kDay, "2 weeks ago"}, Case{21 * kDay, "3 weeks ago"},
                        Case{22 * kDay, "Feb 16"}, Case{80 * kDay, "Dec 20, 2025"}}) {
    EXPECT_EQ(FormatSaveDate(now - c.ago), c.text) << c.ago;
  }
}

TEST(SaveFolder, OnlyARegularSavFileCounts) {
  test::TempFolder folder;
  detail::ResetFolders();
  SetWorkingDir(folder.path().string());
  SetLaunchMode("portable");  // the user folder is the working folder
  EXPECT_FALSE(AnySaveExists());  // no folder
  const fs::path saves = fs::path(SavesFolderPath());
  EXPECT_TRUE(saves.is_absolute());
  fs::create_directories(saves / "old.sav");  // a folder by the name
  std::ofstream(saves / "notes.txt") << "x";
  EXPECT_FALSE(AnySaveExists());
  std::ofstream(saves / "1234.sav") << "x";
  EXPECT_TRUE(AnySaveExists());
  detail::ResetFolders();
}

}  // namespace
}  // namespace tq
