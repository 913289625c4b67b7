#pragma once
// The reach sweep: every region of a run of planned first games generated
// as velmora_regiongen does and checked for reach (regiongen/reach.h) from
// each door's arrival cell (and the start region's spawn), with each of the
// player's tool sets (the starting kit, a Minipick, the toolbench's tools:
// reach::PlayerToolSets) and the blocks carried; then, per region type, the share of
// arrivals from which every door is reached, each case not reached with what
// shut it, and for each locked door whether its key lies on the near side
// (reached from the start without passing that door). Planning and each
// region run in forked children (common/childruns.h), N at a time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "reach.h"
#include "regiongen.h"

namespace tq {
class WorldGeneratorImpl;
}

namespace velmora::plan {

// The region the request names, generated as velmora_regiongen does, and its
// map for the reach check with the bridges its population built; `inspect`
// also sees the finished generator. Nothing, with the reason in error, when
// no region came.
std::optional<reach::RegionMap> GenerateRegionMap(regiongen::Request request, std::string& error,
                                                  const std::function<void(tq::WorldGeneratorImpl&)>& inspect = {});

// The tool set the near-side check of locked doors digs with.
inline constexpr const char* kLockToolSet = "minipick";

// One tool set's check of a region's arrivals.
struct SetReach {
  std::string name;   // the tool set's: "kit", "minipick", "pickaxe"
  std::string label;  // the table's: "the kit", "a Minipick", "a Pickaxe"
  std::vector<reach::ArrivalReach> arrivals;  // by arrival, the same in every set
};

// One region's check, as a child hands it to the parent.
struct RegionReach {
  int game = 0;  // the game's seed number
  int region = 0;
  std::string type;  // the region type's "RT_" name
  std::uint32_t seed = 0;
  bool start = false;  // the game's start region
  std::string error;   // why it was not checked (generation failed, the child died)
  std::vector<std::string> bearerKeys;  // the keys the region's people carry (from its plan)
  std::vector<reach::Goal> goals;
  std::vector<SetReach> sets;  // in the order the player comes by the tools
  // The arrivals with the named tool set; empty when it was not checked.
  const std::vector<reach::ArrivalReach>& arrivalsWith(const std::string& set) const;
  // Whether one of the region's people carries the key.
  bool bearerHolds(const std::string& key) const;
};
// A game's regions by index: the arrivals of one with the named tool set;
// empty for a region the game does not have.
const std::vector<reach::ArrivalReach>& ArrivalsWith(const std::map<int, const RegionReach*>& regions, int region,
                                                     const std::string& set);
std::string EncodeRegionReach(const RegionReach& region);
// False when the text is not one EncodeRegionReach wrote.
bool DecodeRegionReach(const std::string& text, RegionReach& region);

// The near-side check of one locked door.
struct LockCheck {
  int game = 0;
  int region = 0;
  int door = 0;
  std::string key;
  int keyRegion = -1;  // where the key is; -1 when no region holds it
  bool bearer = false;  // a person by the door carries it (else a chest holds it)
  bool nearSide = false;   // reached in its region from an arrival by another door
  bool fromStart = false;  // reached from the start, never through the door
  std::string shutBy;      // not on the near side: what shut it from the first other door's arrival
};
// For every door of one game's regions (all of that game's, in index order)
// locked with a key of its own: whether, with a Minipick (kLockToolSet), a
// chest holding the key is reached in the door's region from the arrival by
// another door (the near side), and from the start region's spawn through the
// doors reached, never through the locked door or the door it leads to. A key
// that a person carries stands by the door it opens: then the door itself
// must be reached that way. (The far side of a locked door is locked with no
// key and unlocks on entry; it is left out.)
std::vector<LockCheck> CheckLocks(const std::vector<RegionReach>& game);

// The table: per region type the arrivals and the share from which every
// door is reached with each tool set (a column each, named from the first
// region checked), what shut the doors not reached (counted), each case, and
// the lock checks.
std::string ReachTable(const std::vector<RegionReach>& regions, const std::vector<LockCheck>& locks);

struct ReachSweepOptions {
  std::uint32_t firstGame = 1;
  std::uint32_t games = 20;
  std::string mode = "beta";
  int character = 0;
  int blocks = 0;  // the blocks a player carries to place
  bool swimsUp = true;  // reach::Movement::swimsUp
  int jobs = 1;
  int timeoutMs = 120000;  // per game planned and per region
  std::string package;
  std::filesystem::path scratch;  // must exist
};
struct ReachSweepResult {
  std::vector<RegionReach> regions;  // by game, then region
  std::vector<LockCheck> locks;
  std::string error;  // a game that could not be planned, a child that failed outside any item
};
ReachSweepResult ReachSweep(const ReachSweepOptions& options);

}  // namespace velmora::plan
