#pragma once
// Generates one region outside the game, for developers: a region of a type
// and seed (optionally read over a region spec), generated on a thread of its
// own as the game's loader does, with the glyph picture of the result, the
// time each stage took and a digest of what was generated. The caller sets up
// the core (the tool loads the package; tests install a generator through the
// front's test seam).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tq/generator/framework/worldprint.h"
#include "tq/world/array2d.h"
#include "tq/world/regiontype.h"

namespace cpplog {
class LogData;
}

namespace tq {
class World;
class WorldGeneratorImpl;
}

namespace velmora::regiongen {

struct Request {
  tq::RegionType type = tq::RegionType::Invalid;
  std::uint32_t seed = 0;
  std::string name;      // empty: the spec's name, else "Region"
  std::string specPath;  // a region spec (JSON) read before type and seed apply; empty for none
  bool html = false;     // also write the HTML dump into the user folder's debug folder
  // Called on the generating thread with the finished generator, before the
  // front releases what it generated; for checks over whole regions.
  std::function<void(tq::WorldGeneratorImpl&)> inspect;
};

struct Stage {
  std::string name;
  double milliseconds = 0.0;
};

// One entity that generation made (world objects, plants, bridges, items),
// as runs are compared.
struct EntityRecord {
  std::uint32_t type = 0;  // its world-object or item type (resource id), 0 for none
  int x = 0;               // its cell
  int y = 0;
  std::string name;
  std::uint32_t sprite = 0;  // its sprite map, 0 for none
  int frame = 0;
  bool operator==(const EntityRecord&) const = default;
};

struct Report {
  bool generated = false;
  // The front's attempts that this region took (each after a generation
  // error); all of them when none gave a region, 0 when it never started.
  int attempts = 0;
  std::string error;  // why nothing was generated (no generator, unreadable spec)
  // Of the region plan, the block grid, the four object layers, the world
  // save and the entities.
  std::uint64_t digest = 0;
  std::vector<EntityRecord> entities;  // by id
  std::vector<Stage> stages;
  tq::Array2D<tq::Glyph> picture;  // the generated region, before the front releases it
};

// Generates into a world of its own with its own fluid and fire managers, as
// the game's loader does. Uses the program's world chunk storage, allocating
// it (and freeing it afterwards) when nobody has. The region's objects become
// entities of the core's entity system (the tool's world stands in for the
// region scene's meanwhile), which starts and ends the call empty.
Report GenerateRegion(const Request& request);

// The region scene's part while regions are generated: the core's world is
// the given one, and the entity store is emptied when the scope starts and
// ends (and whenever clearEntities is called between generations).
class ScopedGenerationWorld {
 public:
  explicit ScopedGenerationWorld(tq::World& world);
  ~ScopedGenerationWorld();
  ScopedGenerationWorld(const ScopedGenerationWorld&) = delete;
  ScopedGenerationWorld& operator=(const ScopedGenerationWorld&) = delete;

  static void clearEntities();

 private:
  tq::World* mSaved;
};

// The core's live entities but entity 0, by id.
std::vector<EntityRecord> ListEntities();

// The bytes of a world save with its save time zeroed, so that the same
// world always gives the same bytes.
std::string StableWorldSave(const tq::World& world);

// The block grid and every field of the four object layers, in a fixed byte
// layout, for comparing and hashing generated regions.
std::string GeneratedRegionBytes(const tq::WorldGeneratorImpl& generator);

// A log line's message without its colour bytes, its level and source
// header and its line breaks (a check without a message ends in "Check
// failed"), as the tool reports a FATAL.
std::string LogMessageText(const cpplog::LogData& data);

// The picture as plain text, top row first, one line per row; black glyphs
// (invisible on the console) are blanks.
std::string PictureText(const tq::Array2D<tq::Glyph>& picture);

// 64-bit FNV-1a, continued from hash.
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
std::uint64_t Fnv1a(std::uint64_t hash, const void* bytes, std::size_t size);

}  // namespace velmora::regiongen
