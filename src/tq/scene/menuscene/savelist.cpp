#include "tq/scene/menuscene/savelist.h"

#include <cctype>
#include <cstdint>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <utility>

#include "tq/common/byteorder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/zipfile.h"
#include "tq/common/log.h"
#include "tq/game/game.h"
#include "tq/game/gameservices.h"
#include "tq/game/savefileentry.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/charactermanager.h"

namespace tq {

namespace fs = std::filesystem;

namespace {

std::function<std::int64_t()>& SaveDateClock() {
  static std::function<std::int64_t()> clock;
  return clock;
}

std::int64_t Now() {
  if (SaveDateClock()) return SaveDateClock()();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

const std::string kHeaderEntry = "save.json";

std::tm LocalTime(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

}  // namespace

std::string SavedCharacterName(std::uint16_t character) {
  if (gCore == nullptr || gCore->characterManager == nullptr || gCore->characterManager->characters.empty()) {
    return std::string();
  }
  return FindPlayableCharacter(gCore->characterManager->characters, static_cast<std::int16_t>(character)).name;
}

bool AnySaveExists() {
  std::error_code ec;
  const fs::path folder = SavesFolderPath();
  if (!fs::is_directory(folder, ec)) return false;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".sav" && it->is_regular_file(ec)) return true;
  }
  return false;
}

std::int64_t ParseSaveTime(const std::string& text) {
  // The leading digits as an unsigned 64-bit number, held at its largest
  // value when there are too many.
  std::uint64_t value = 0;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) break;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) {
      value = UINT64_MAX;
      break;
    }
    value = value * 10 + digit;
  }
  switch (text.size()) {
    case 10: return static_cast<std::int64_t>(value);
    case 16: return static_cast<std::int64_t>(value / 1000000ULL);
    case 19: return static_cast<std::int64_t>(value / 1000000000ULL);
    default: return static_cast<std::int64_t>(value / 10000000ULL);
  }
}

std::string FormatSaveDate(std::int64_t seconds) {
  const std::int64_t now = Now();
  const std::tm saved = LocalTime(seconds);
  const std::tm today = LocalTime(now);
  const double days = static_cast<double>(now - seconds) / 86400.0;
  const double weeks = days / 7.0;
  if (weeks > 3.0) {
    char text[64] = {};
    const char* format = saved.tm_year == today.tm_year ? "%b %d" : "%b %d, %Y";
    std::strftime(text, sizeof text, format, &saved);
    std::string out = text;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  if (weeks > 1.0) return std::to_string(static_cast<long long>(std::ceil(weeks))) + " weeks ago";
  if (days > 1.0) return std::to_string(static_cast<long long>(std::ceil(days))) + " days ago";
  return saved.tm_mday == today.tm_mday ? "Today" : "Yesterday";
}

void SetSaveDateClockForTests(std::function<std::int64_t()> clock) { SaveDateClock() = std::move(clock); }

void ReadSaveFileHeader(SaveFileEntry& entry) {
  std::string text;
  text.reserve(300000);
  if (!ReadZipEntry(entry.path, kHeaderEntry, text)) {
    TQ_LOG(WARN) << "Couldn't read save file: " << entry.path << ". Reason: No header.";
    entry.state = SaveFileState::Unreadable;
    return;
  }
  Dictionary header;
  if (!JsonTools::LoadString(&header, text)) {
    TQ_LOG(WARN) << "Couldn't read save file: " << entry.path << ". Reason: Bad header.";
    entry.state = SaveFileState::Unreadable;
    return;
  }

  const bool wellFormed = header.has("_version") && header.has("_littleEndian");
  const bool versionOk = header.get<int>("_version", 0) == MajorSerialisationVersion;
  const bool fileLittleEndian = header.get<bool>("_littleEndian", false);
  const bool machineLittleEndian = !IsBigEndian();
  const bool sameByteOrder = fileLittleEndian == machineLittleEndian;

  const std::int64_t seconds = ParseSaveTime(header.get<std::string>("lastSaved", "0"));
  entry.dateText = FormatSaveDate(seconds);

  std::string prefix;
  if (!wellFormed) {
    prefix = "<corrupt> ";
  } else if (!versionOk) {
    prefix = "<wrong version> ";
  } else if (!sameByteOrder) {
    prefix = "<incompatible> ";
  }
  entry.label = prefix + fs::path(entry.path).stem().string() + " (" + entry.dateText + ")";
  entry.compatible = wellFormed && versionOk && sameByteOrder;
  entry.regionName = header.get<std::string>("lastRegionName", "Unknown");

  GameProperties properties;
  if (!properties.load(header)) {
    TQ_LOG(WARN) << "Couldn't load properties!";
    properties = GameProperties();
  }
  entry.seed = properties.seed;
  entry.character = properties.seed.character;
  entry.mode = static_cast<std::uint8_t>(properties.seed.mode);
  entry.gameOver = properties.gameOver;
  entry.state = SaveFileState::Loaded;
}

}  // namespace tq
