#pragma once
// The record of one region of a game: identity, size, seed, flags, the block
// names of the build that wrote it, the planner's attributes and the lists of
// things the plan puts into it. The game stores every region in its save as a
// region spec: a JSON object of plain keys plus base64 blobs, each blob an
// archive (marker, record version, records).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tq/world/blockdatabase.h"
#include "tq/world/regionrecords.h"
#include "tq/world/regiontype.h"

namespace tq {

class Dictionary;
class WorldGenerator;

// The region owns its generator, whose type belongs to the generation
// subsystem: the pointer carries the function that deletes it, so that the
// region record needs no more than the declaration.
struct WorldGeneratorDeleter {
  void (*destroy)(WorldGenerator*) = nullptr;
  void operator()(WorldGenerator* generator) const noexcept {
    if (generator && destroy) destroy(generator);
  }
};
using WorldGeneratorPtr = std::unique_ptr<WorldGenerator, WorldGeneratorDeleter>;

// Owns a generator made with new (G derives from WorldGenerator; instantiate
// where it is complete).
template <typename G>
WorldGeneratorPtr MakeWorldGeneratorPtr(G* generator) {
  return WorldGeneratorPtr(generator, WorldGeneratorDeleter{[](WorldGenerator* g) { delete static_cast<G*>(g); }});
}

struct Region {
  int i = 0;
  std::uint32_t seed = 0;
  std::string name;
  RegionType type = RegionType::Invalid;
  int w = 1;  // chunks
  int h = 1;
  int moonType = 0;  // a MoonstoneType
  std::vector<std::string> stringList;  // not stored in the region spec
  WorldGeneratorPtr generator;
  bool discovered = false;
  bool visited = false;
  bool respawnOutside = false;
  bool isGoal = false;
  float spent_spawn_costs[6] = {};
  BlockDatabase blockDatabase;
  RegionAttributes attributes;
  std::vector<RegionDoor> doors;
  std::vector<RegionNPC> npcs;
  std::vector<RegionWO> wos;
  std::vector<RegionWOItem> items;
  std::vector<RegionFeature> features;
  std::vector<Tag> tags;
  std::vector<RegionCheckPoint> checkpoints;

  Region();
  ~Region();
  Region(Region&&) noexcept;
  Region& operator=(Region&&) noexcept;

  // Writes the region spec. World objects without text or inventory are normalised
  // as they are written (see RegionWO::serialise).
  void writeSpec(Dictionary& out);
  // Fills the record from a spec: missing keys take their defaults, a
  // missing blob leaves its list as it was (doors are always replaced).
  void readSpec(const Dictionary& in);

  // Appends a copy of the item and stores its index in the slot (0..15,
  // FATAL otherwise) of the world object's inventory.
  void addWOItem(RegionWO& wo, const RegionWOItem& item, int slot);
};

// "STONE", "item/key_iron(3)", "<nothing>" ...: what a world object's item is,
// for debug dumps.
std::string DescribeRegionWOItem(const RegionWOItem& item);

}  // namespace tq
