#pragma once
// Saved games for the menu tests: ".sav" zips written into a folder of the
// test's, with a header as the game writes it (or a broken one), and the
// file's last-write time set so the list order is the test's.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tq/game/gamestate.h"

namespace tq::test {

// What a header says. A key given as nullopt is left out of it.
struct SaveHeaderSpec {
  std::uint16_t character = 0;
  GameMode mode = GameMode::Beta;
  std::optional<std::string> regionName = std::string("whispering glade");  // "lastRegionName"
  std::int64_t lastSaved = 1773136800;  // seconds since 1970, written as the game does (decimal text)
  bool gameOver = false;
  std::optional<int> version = 1;          // "_version"
  std::optional<bool> littleEndian;        // "_littleEndian"; unset: this machine's
  bool writeByteOrder = true;              // false leaves "_littleEndian" out
  std::uint32_t seedNumber = 4242;
};

// The "save.json" text of a game saved with those facts: the game's own keys
// (name, plan, byte order, version, lastSaved, the properties' "gp." keys,
// the region count and last region) written through the game's writers.
std::string MakeSaveHeader(const SaveHeaderSpec& spec = {});

// A header text that is not JSON.
inline const char* const kBadJsonHeader = "{\"_version\": 1, \"name\": ";

// Writes folder/<stem>.sav holding "save.json" with the text, last written at
// fileTime (seconds since 1970). Answers the file's full path.
std::string WriteSaveZip(const std::filesystem::path& folder, const std::string& stem, const std::string& headerText,
                         std::int64_t fileTime);
// The same with a header made from the spec.
std::string WriteSaveZip(const std::filesystem::path& folder, const std::string& stem, const SaveHeaderSpec& spec,
                         std::int64_t fileTime);
// A ".sav" zip with an entry of its own but no "save.json".
std::string WriteSaveZipWithoutHeader(const std::filesystem::path& folder, const std::string& stem,
                                      std::int64_t fileTime);

// For the life of the object: dates in UTC (TZ) read against a fixed clock
// (seconds since 1970); the previous TZ and the system clock afterwards.
class FixedSaveDateClock {
 public:
  explicit FixedSaveDateClock(std::int64_t now);
  ~FixedSaveDateClock();
  FixedSaveDateClock(const FixedSaveDateClock&) = delete;
  FixedSaveDateClock& operator=(const FixedSaveDateClock&) = delete;

 private:
  bool mHadTz = false;
  std::string mSavedTz;
};

// Sets the file's last-write time, seconds since 1970.
void SetFileTimeSeconds(const std::filesystem::path& path, std::int64_t seconds);

}  // namespace tq::test
