#pragma once
// Block ids are 1-based positions in this build's two block lists (foreground
// blocks and walls; 0 is air in both). Every saved world and region spec
// carries the names of the lists of the build that wrote it, so that a later
// build can map stored ids to its own by name.
//
// Stored form (inside an archive, little-endian):
//   u32 database version, u32 foreground count F, u32 wall count B,
//   F strings (u32 length + bytes) for ids 1..F, then B wall names.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace tq {

class Archive;

// The version stamp of this build's lists.
constexpr std::uint32_t kBlockDatabaseVersion = 0x5DF2F576u;

// This build's lists: element i is the name of id i + 1.
std::span<const char* const> ForegroundBlockNames();
std::span<const char* const> WallBlockNames();

// This build's id of a name in one of the lists; 0 when the list lacks it.
std::uint16_t FindForegroundBlockId(const std::string& name);
std::uint16_t FindWallBlockId(const std::string& name);

// Writes this build's database in the stored form.
void WriteBlockDatabase(Archive& archive);

struct BlockDatabase {
  // The stored names came from another build and ids must be mapped.
  bool remap = false;
  std::uint32_t version = 0;
  std::uint32_t foregroundCount = 0;
  std::uint32_t backgroundCount = 0;
  // Stored id -> this build's id, only for ids that differ (0 for a name
  // this build does not know).
  std::unordered_map<std::uint16_t, std::uint16_t> foregroundMap;
  std::unordered_map<std::uint16_t, std::uint16_t> backgroundMap;

  // Back to the default: no remapping.
  void reset();

  // Reads a stored database (input archives only; writing goes through
  // WriteBlockDatabase). A short or malformed stream is reported by the
  // archive; the database then holds what was read.
  void serialise(Archive& archive);

  // This build's id of a stored id.
  std::uint16_t map(std::uint16_t id, bool background) const {
    if (!remap) return id;
    const auto& table = background ? backgroundMap : foregroundMap;
    const auto it = table.find(id);
    return it == table.end() ? id : it->second;
  }
};

}  // namespace tq
