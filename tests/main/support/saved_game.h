#pragma once
// A save file as the game wrote it, read back with the game's own readers
// for the end-to-end tests: the header's counters and region names, a
// region's saved trail of the player's places and its foreground blocks, and
// the player's carried items.

#include <json/json.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tq::test {

// One carried item: a block (its block id) or another item (its kind's name).
struct CarriedItem {
  int slot = 0;
  bool block = false;
  std::uint16_t blockType = 0;
  std::string kind;
  int count = 0;
};

// A world object of a saved region: its kind's name ("wo/door_internal"),
// the cell it stands on and its exact place (its bottom middle).
struct SavedObject {
  std::string kind;
  int x = 0;
  int y = 0;
  double px = 0.0;
  double py = 0.0;
};

// What a region's state file holds of interest here.
struct SavedRegionState {
  static constexpr int kSide = 256;  // the region's cells: the world's inner chunk
  static constexpr int kFirst = 256;  // the cell coordinate of its first column and row
  // The player's recent places, oldest first; the newest is where Continue starts.
  std::vector<std::pair<int, int>> trail;
  // Foreground block ids, x * kSide + y from the first cell.
  std::vector<std::uint16_t> foreground;
  // Whether each of those blocks is locked (a door's frame, a template's
  // walls: no tool breaks it), in the same order.
  std::vector<bool> locked;

  // Its world objects, in the order saved.
  std::vector<SavedObject> objects;
  // The region's cells as the world keeps them: columns left..left + width -
  // 1, rows top - height + 1..top.
  int left = 0, top = 0, width = 0, height = 0;
  double horizon = 0.0;
  // The region's type (RT_SOLOMONS_HOUSE is 2), from the save's header.
  int type = 0;

  std::uint16_t blockAt(int x, int y) const;
  bool lockedAt(int x, int y) const;
};

class SavedGame {
 public:
  // The newest save in the user folder's saves; empty (with the reason) when
  // none can be read.
  static std::optional<SavedGame> ReadNewest(const std::filesystem::path& user, std::string& error);
  static std::optional<SavedGame> Read(const std::filesystem::path& save, std::string& error);

  std::filesystem::path path;
  Json::Value header;

  int lastRegion() const { return header["lastRegion"].asInt(); }
  std::string lastRegionName() const { return header["lastRegionName"].asString(); }
  std::string regionName(int index) const { return header["regions"][index]["name"].asString(); }
  int statistic(const char* name) const { return header["gp.stats"][name].asInt(); }

  // A visited region's state; empty (with the reason) when it cannot be read.
  std::optional<SavedRegionState> region(int index, std::string& error) const;
  // The player's carried items; empty (with the reason) when the player's
  // file cannot be read.
  std::optional<std::vector<CarriedItem>> carried(std::string& error) const;
};

// The name of a foreground block id of this build ("SOIL"), "air" for 0.
std::string BlockName(std::uint16_t id);

// What the authored block table says of a foreground block kind.
struct BlockKind {
  std::string key;     // "SOIL"
  bool solid = false;  // full collision: stood on, and in the way
  bool air = false;    // no collision at all: a place to stand in
  bool cover = false;  // a thin cover on the ground
  std::string mining;  // the kind of tool that mines it ("DIG")
  int level = 0;       // the least level of that tool
  std::string item;    // the item breaking it gives ("lumber" from the flag item:lumber), or empty
};
// The foreground kinds of content/blocks/blocks.csv, in id order (id 1 first).
std::vector<BlockKind> ReadBlockKinds(const std::filesystem::path& contentDir);
// The kinds of mining a weapon of content/items/weapons.csv does, with their
// levels ({"DIG": 1} for the digging stick); empty for an unknown key.
std::vector<std::pair<std::string, int>> ReadToolMining(const std::filesystem::path& contentDir,
                                                        const std::string& key);
// The targets of a recipe list of content/items/recipes.csv ("fg:PLATFORM",
// "torch"), in the order the list shows them.
std::vector<std::string> ReadRecipeTargets(const std::filesystem::path& contentDir, const std::string& list);
// The world-object kinds of the package's sources ("wo/bed") that stand in
// the way: those with a collision box, and the doors.
std::vector<std::string> ReadSolidObjectKinds(const std::filesystem::path& contentDir);

}  // namespace tq::test
