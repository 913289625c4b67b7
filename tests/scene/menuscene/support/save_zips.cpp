#include "scene/menuscene/support/save_zips.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "tq/common/byteorder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/zipfile.h"
#include "tq/game/gameservices.h"
#include "tq/scene/menuscene/savelist.h"

namespace tq::test {

namespace fs = std::filesystem;

std::string MakeSaveHeader(const SaveHeaderSpec& spec) {
  Dictionary header;
  header.set("name", "World");
  header.set("plan", "b1_0");
  if (spec.writeByteOrder) header.set("_littleEndian", spec.littleEndian.value_or(!IsBigEndian()));
  if (spec.version) header.set("_version", *spec.version);
  header.set("lastSaved", std::to_string(static_cast<long long>(spec.lastSaved)));

  GameProperties properties;
  properties.seed.number = spec.seedNumber;
  properties.seed.mode = spec.mode;
  properties.seed.character = spec.character;
  properties.hasStarted = true;
  properties.gameOver = spec.gameOver;
  properties.playerAlive = !spec.gameOver;
  properties.save(header);

  header.set("numRegions", 1.0);
  header.set("lastRegion", 0);
  if (spec.regionName) header.set("lastRegionName", *spec.regionName);
  return JsonTools::SaveToString(&header);
}

FixedSaveDateClock::FixedSaveDateClock(std::int64_t now) {
  const char* tz = std::getenv("TZ");
  mHadTz = tz != nullptr;
  mSavedTz = mHadTz ? tz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  SetSaveDateClockForTests([now] { return now; });
}

FixedSaveDateClock::~FixedSaveDateClock() {
  SetSaveDateClockForTests({});
  if (mHadTz) {
    setenv("TZ", mSavedTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

void SetFileTimeSeconds(const fs::path& path, std::int64_t seconds) {
  using namespace std::chrono;
  const auto when = fs::file_time_type::clock::from_sys(sys_seconds{std::chrono::seconds{seconds}});
  std::error_code ec;
  fs::last_write_time(path, time_point_cast<fs::file_time_type::duration>(when), ec);
  EXPECT_FALSE(ec) << "set the time of " << path << ": " << ec.message();
}

namespace {

std::string WriteEntry(const fs::path& folder, const std::string& stem, const std::string& entry,
                       const std::string& text, std::int64_t fileTime) {
  const std::string path = (folder / (stem + ".sav")).string();
  EXPECT_TRUE(::tq::WriteSaveZip({{&text, &entry}}, path)) << path;
  SetFileTimeSeconds(path, fileTime);
  return path;
}

}  // namespace

std::string WriteSaveZip(const fs::path& folder, const std::string& stem, const std::string& headerText,
                         std::int64_t fileTime) {
  return WriteEntry(folder, stem, "save.json", headerText, fileTime);
}

std::string WriteSaveZip(const fs::path& folder, const std::string& stem, const SaveHeaderSpec& spec,
                         std::int64_t fileTime) {
  return WriteSaveZip(folder, stem, MakeSaveHeader(spec), fileTime);
}

std::string WriteSaveZipWithoutHeader(const fs::path& folder, const std::string& stem, std::int64_t fileTime) {
  return WriteEntry(folder, stem, "r0.dat", "region bytes", fileTime);
}

}  // namespace tq::test
