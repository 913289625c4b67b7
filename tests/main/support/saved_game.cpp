#include "main/support/saved_game.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tq/common/data/archive.h"
#include "tq/common/data/zipfile.h"
#include "tq/game/savedregion.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace tq::test {

namespace fs = std::filesystem;

namespace {

// The versions the player's file is written in.
constexpr std::uint32_t kPlayerStateVersion = 6;
constexpr std::uint32_t kPlayerInventoryVersion = 1;

std::string TextOf(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

template <typename T>
T ReadRaw(const std::string& bytes, std::size_t at) {
  T value{};
  std::memcpy(&value, bytes.data() + at, sizeof(T));
  return value;
}

// The world-object records of a region file, found by their kinds' names:
// each record holds its position (two doubles) and a flag byte before the
// name's field, and the kind's and sprite's ids and the cell after it. A
// match counts only where the name is whole and the position lies in the
// cell, so that block bytes that happen to spell "wo/" do not.
std::vector<SavedObject> FindSavedObjects(const std::string& bytes) {
  constexpr std::size_t kName = SerialisedWorldObject::kKindNameSize;
  constexpr std::size_t kBefore = 2 * sizeof(double) + 1;
  std::vector<SavedObject> found;
  for (std::size_t at = bytes.find("wo/"); at != std::string::npos; at = bytes.find("wo/", at + 1)) {
    if (at < kBefore || at + kName + 16 > bytes.size()) continue;
    const std::string name = TextOf(bytes.data() + at, kName);
    if (name.size() < 4 || name.size() == kName ||
        !std::all_of(name.begin(), name.end(), [](char c) { return std::islower(c) || std::isdigit(c) || c == '_' || c == '/'; })) {
      continue;
    }
    const double px = ReadRaw<double>(bytes, at - kBefore);
    const double py = ReadRaw<double>(bytes, at - kBefore + sizeof(double));
    const int cx = ReadRaw<std::int32_t>(bytes, at + kName + 8);
    const int cy = ReadRaw<std::int32_t>(bytes, at + kName + 12);
    if (!(std::abs(px - cx) < 4.0 && std::abs(py - cy) < 4.0)) continue;
    found.push_back({name, cx, cy, px, py});
  }
  return found;
}

// The comma-separated fields of a line.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

}  // namespace

bool SavedRegionState::lockedAt(int x, int y) const {
  const int lx = x - kFirst;
  const int ly = y - kFirst;
  if (lx < 0 || ly < 0 || lx >= kSide || ly >= kSide || locked.empty()) return false;
  return locked[static_cast<std::size_t>(lx) * kSide + static_cast<std::size_t>(ly)];
}

std::uint16_t SavedRegionState::blockAt(int x, int y) const {
  const int lx = x - kFirst;
  const int ly = y - kFirst;
  if (lx < 0 || ly < 0 || lx >= kSide || ly >= kSide || foreground.empty()) return 0;
  return foreground[static_cast<std::size_t>(lx) * kSide + static_cast<std::size_t>(ly)];
}

std::optional<SavedGame> SavedGame::ReadNewest(const fs::path& user, std::string& error) {
  const fs::path folder = user / "saves";
  std::error_code failed;
  std::optional<fs::path> newest;
  fs::file_time_type newestTime;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed)) {
    if (entry.path().extension() != ".sav") continue;
    const fs::file_time_type time = entry.last_write_time(failed);
    if (!newest || time > newestTime) {
      newest = entry.path();
      newestTime = time;
    }
  }
  if (!newest) {
    error = "no save in " + folder.string();
    return std::nullopt;
  }
  return Read(*newest, error);
}

std::optional<SavedGame> SavedGame::Read(const fs::path& save, std::string& error) {
  std::string text;
  if (!ReadZipEntry(save.string(), "save.json", text)) {
    error = "no header in " + save.string();
    return std::nullopt;
  }
  SavedGame game;
  game.path = save;
  std::istringstream in(text);
  std::string errors;
  if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &game.header, &errors)) {
    error = "the header of " + save.string() + " is no JSON: " + errors;
    return std::nullopt;
  }
  return game;
}

std::optional<SavedRegionState> SavedGame::region(int index, std::string& error) const {
  std::string bytes;
  const std::string entry = std::to_string(index) + ".dat";
  if (!ReadZipEntry(path.string(), entry, bytes)) {
    error = "no " + entry + " in " + path.string();
    return std::nullopt;
  }
  std::istringstream in(bytes, std::ios::binary);
  Archive archive(static_cast<std::istream*>(&in), "Region Header");
  archive.serialiseMarker();
  archive.serialiseVersion(kRegionStateVersion);
  SerialisedRegionHeader header;
  archive.serialiseStruct(header);
  archive.serialiseMarker();
  if (archive.fail() || !VerifyStreamMarker(in, false)) {
    error = "the header of " + entry + " cannot be read";
    return std::nullopt;
  }
  SavedRegionState state;
  for (const auto& cell : header.recentCells) {
    if (cell[0] == -1 && cell[1] == -1) break;
    state.trail.emplace_back(cell[0], cell[1]);
  }

  AllocateWorldChunks();
  {
    World world(WorldWidth, WorldHeight);
    BlockDatabase database;
    if (world.load(in, database)) {
      state.left = world.bounds.left;
      state.top = world.bounds.top;
      state.width = world.bounds.width;
      state.height = world.bounds.height;
      state.horizon = world.horizon;
      state.foreground.resize(static_cast<std::size_t>(SavedRegionState::kSide) * SavedRegionState::kSide);
      state.locked.resize(state.foreground.size());
      for (int x = 0; x < SavedRegionState::kSide; ++x) {
        for (int y = 0; y < SavedRegionState::kSide; ++y) {
          const Block block = world.getBlock(static_cast<std::uint32_t>(SavedRegionState::kFirst + x),
                                             static_cast<std::uint32_t>(SavedRegionState::kFirst + y));
          const std::size_t at = static_cast<std::size_t>(x) * SavedRegionState::kSide + static_cast<std::size_t>(y);
          state.foreground[at] = block.type;
          state.locked[at] = block.locked;
        }
      }
    }
  }
  FreeWorldChunks();
  if (state.foreground.empty()) {
    error = "the world of " + entry + " cannot be read";
    return std::nullopt;
  }
  state.objects = FindSavedObjects(bytes);
  state.type = StringToRegionType(this->header["regions"][index]["type"].asString());
  return state;
}

std::optional<std::vector<CarriedItem>> SavedGame::carried(std::string& error) const {
  std::string bytes;
  if (!ReadZipEntry(path.string(), "state.dat", bytes)) {
    error = "no player's file in " + path.string();
    return std::nullopt;
  }
  std::istringstream in(bytes, std::ios::binary);
  {
    Archive archive(static_cast<std::istream*>(&in), "Player State");
    archive.serialiseMarker();
    archive.serialiseVersion(kPlayerStateVersion);
    for (int i = 0; i < 3; ++i) {
      std::uint32_t unused = 0;
      archive.serialise(unused);
    }
    SerialisedPlayerState record;
    archive.serialiseStruct(record);
    if (archive.fail()) {
      error = "the player's state cannot be read";
      return std::nullopt;
    }
  }
  {
    Archive archive(static_cast<std::istream*>(&in), "Player Inventory");
    archive.serialiseMarker();
    archive.serialiseVersion(kPlayerInventoryVersion);
    MobInventoryState held;
    archive.serialiseStruct(held);
    if (archive.fail()) {
      error = "the player's held slots cannot be read";
      return std::nullopt;
    }
  }
  Archive archive(static_cast<std::istream*>(&in), "Inventory");
  archive.serialiseMarker();
  archive.serialiseVersion(kSavedItemVersion);
  for (int i = 0; i < 3; ++i) {
    std::uint32_t unused = 0;
    archive.serialise(unused);
  }
  std::uint32_t count = 0;
  archive.serialise(count);
  std::vector<CarriedItem> items;
  for (std::int64_t slot = -1; slot < static_cast<std::int64_t>(count) && !archive.fail(); ++slot) {
    SerialisedItem record;
    archive.serialiseStruct(record);
    if (archive.fail() || record.kind == SerialisedItem::kEmpty) continue;
    CarriedItem item;
    item.slot = static_cast<int>(slot);
    item.block = record.kind == SerialisedItem::kBlock;
    item.blockType = record.blockType;
    item.kind = TextOf(record.name, sizeof(record.name));
    item.count = record.count;
    items.push_back(item);
  }
  if (archive.fail()) {
    error = "the player's inventory cannot be read";
    return std::nullopt;
  }
  return items;
}

std::string BlockName(std::uint16_t id) {
  if (id == 0) return "air";
  const auto names = ForegroundBlockNames();
  return id <= names.size() ? std::string(names[id - 1]) : "block " + std::to_string(id);
}

std::vector<BlockKind> ReadBlockKinds(const fs::path& contentDir) {
  std::ifstream in(contentDir / "blocks" / "blocks.csv");
  std::vector<BlockKind> kinds;
  std::vector<std::string> header;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = Fields(line);
    if (header.empty()) {
      header = std::move(fields);
      continue;
    }
    auto field = [&](const char* name) -> std::string {
      const auto at = std::find(header.begin(), header.end(), name);
      const auto index = static_cast<std::size_t>(at - header.begin());
      return at != header.end() && index < fields.size() ? fields[index] : std::string();
    };
    if (field("layer") != "block") continue;
    BlockKind kind;
    kind.key = field("key");
    kind.solid = field("collision") == "FULL";
    kind.air = field("collision") == "NONE";
    kind.cover = field("cover") == "y";
    kind.mining = field("mining");
    kind.level = std::atoi(field("level").c_str());
    std::istringstream flags(field("flags"));
    for (std::string flag; flags >> flag;) {
      if (flag.rfind("item:", 0) == 0) kind.item = flag.substr(5, flag.find(':', 5) - 5);
    }
    kinds.push_back(kind);
  }
  return kinds;
}

std::vector<std::string> ReadRecipeTargets(const fs::path& contentDir, const std::string& list) {
  std::ifstream in(contentDir / "items" / "recipes.csv");
  std::vector<std::string> targets;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() > 1 && fields[0] == list) targets.push_back(fields[1]);
  }
  return targets;
}

std::vector<std::pair<std::string, int>> ReadToolMining(const fs::path& contentDir, const std::string& key) {
  std::ifstream in(contentDir / "items" / "weapons.csv");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + ",", 0) != 0) continue;
    // ... "MIN": {"DIG": 1, "ORE": 2} ...
    std::vector<std::pair<std::string, int>> mining;
    const std::size_t min = line.find("\"MIN\"");
    if (min == std::string::npos) return mining;
    const std::size_t open = line.find('{', min);
    const std::size_t close = line.find('}', open);
    std::istringstream list(line.substr(open + 1, close - open - 1));
    for (std::string entry; std::getline(list, entry, ',');) {
      const std::size_t q1 = entry.find('"');
      const std::size_t q2 = entry.find('"', q1 + 1);
      const std::size_t colon = entry.find(':', q2);
      if (q1 == std::string::npos || q2 == std::string::npos || colon == std::string::npos) continue;
      mining.emplace_back(entry.substr(q1 + 1, q2 - q1 - 1), std::atoi(entry.c_str() + colon + 1));
    }
    return mining;
  }
  return {};
}

std::vector<std::string> ReadSolidObjectKinds(const fs::path& contentDir) {
  std::vector<std::string> kinds;
  std::error_code failed;
  for (const fs::directory_entry& entry : fs::directory_iterator(contentDir / "package" / "wo", failed)) {
    if (entry.path().extension() != ".wo") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    const bool door = json.find("\"type\": \"door\"") != std::string::npos;
    if (door || json.find("\"collide_width\"") != std::string::npos) {
      kinds.push_back("wo/" + entry.path().stem().string());
    }
  }
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

}  // namespace tq::test
