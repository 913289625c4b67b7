#pragma once
// One block type (tq::BlockInfo) and the table that numbers block types by
// name (tq::BlockTable). The block manager fills the records once at start-up
// from the block definition files; afterwards they are read-only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "tq/world/block.h"
#include "tq/world/blocksprite.h"
#include "vek/inlined_vector.h"

namespace tq {

enum GeometryType : int { GEOMETRY_TYPE_FULL = 0, GEOMETRY_TYPE_SLOPED = 1 };

enum CollisionType : int {
  COLLISION_TYPE_NONE = 0,
  COLLISION_TYPE_FULL = 1,
  COLLISION_TYPE_PLATFORM = 2,
  COLLISION_TYPE_STACKABLE = 3,
  COLLISION_TYPE_LADDER = 4,
};

// There is no 0 or 3.
enum LightingType : int { LIGHTING_TYPE_OPAQUE = 1, LIGHTING_TYPE_TRANSPARENT = 2, LIGHTING_TYPE_SNOW = 4 };

enum BlockRenderLayer : int { RENDER_LAYER_BACKGROUND = 0, RENDER_LAYER_FOREGROUND = 1 };

enum DecorationMode : int { DECORATE_MANUALLY = 0, DECORATE_RANDOMLY = 1 };

// Air-like for the generators: nothing, platforms, stackables and ladders;
// every other collision counts as solid ground or wall.
inline bool IsPassableCollision(CollisionType collision) {
  return collision == COLLISION_TYPE_NONE || collision == COLLISION_TYPE_PLATFORM ||
         collision == COLLISION_TYPE_STACKABLE || collision == COLLISION_TYPE_LADDER;
}

enum class BlockParticleType : int { NONE = 0, SIMPLE = 1, STONE = 2, MOSS = 3, LEAVES = 4, GOO = 5, WOOD = 6, TREE = 7 };

enum class SoilType : int { NONE = 0, NATURAL = 1, ROCK = 2, STRANGE = 3 };

enum class FoundationLevel : int { NONE = 0, WEAK = 1, NORMAL = 2, STRONG = 3 };

struct BlockInfo {
  // A decoration tile's place in the block sprite sheet, in pixels.
  struct Decorator {
    int x = 0;
    int y = 0;
  };
  // A decoration tile for one edge or corner of the block.
  struct EdgeDecorator {
    bool present = false;
    int x = 0;
    int y = 0;
    int padding = 0;
  };

  bool parsed = false;
  ResourceID resourceId;
  std::uint16_t id = 0;
  bool isWall = false;
  // While parsing the key of the resource name; afterwards the name in the
  // block or wall list.
  std::string specName;
  std::string name;
  std::string doc;
  Block block;
  BlockSprite sprite;
  GeometryType geometry = GEOMETRY_TYPE_FULL;
  bool isFlippableHorizontally = false;
  bool isFlippableVertically = false;
  CollisionType collision = COLLISION_TYPE_NONE;
  std::string inheritsFrom;
  std::uint16_t parent = 0;               // id of the "same_as" block
  std::vector<std::uint16_t> variants;    // the whole "same_as" family, root first
  ResourceID sameAs;
  bool isOverlay = false;
  std::uint16_t baseBlock = 0;
  ResourceID baseBlockRef;
  MiningType damageType = MiningType::Ore;
  MiningType secondaryDamageType = MiningType::None;
  int miningLevel = 0;
  double health = 5.0;
  double miningMultiplier = 1.0;
  bool canDestroy = true;
  // North, south, east, west, in blocks.
  double spritePadding[4] = {0.125, 0.125, 0.125, 0.125};
  bool hasCrumbleLevel = false;
  int crumbleLevel = 0;
  double damageThreshold = 0.0;
  bool spawnBlockOnDestroy = true;
  bool spawnBlockWhenProperDamage = false;
  bool hasSpawnFgBlock = false;
  std::string spawnFgBlockName;
  std::uint16_t spawnFgBlock = 0;
  bool hasSpawnBgBlock = false;
  std::string spawnBgBlockName;
  std::uint16_t spawnBgBlock = 0;
  int spawnBlockMiningLevel = 0;
  bool hasSpawnItem = false;
  ResourceID spawnItemOnDestroy;
  int spawnItemCount = 1;
  bool spawnItemWhenProperDamage = false;
  double spawnItemChance = 1.0;
  bool attaches = false;
  bool attachNorth = false;
  bool attachEast = false;
  bool attachSouth = false;
  bool attachWest = false;
  bool hasDecorators = false;
  DecorationMode decorationMode = DECORATE_MANUALLY;
  double decorationProbability = 0.5;
  vek::inlined_vector<Decorator, 15> decorators;
  bool hasEdgeDecorators = false;
  // n, e, s, w, ne, se, sw, nw.
  EdgeDecorator edgeDecorators[8];
  LightingType lightingType = LIGHTING_TYPE_OPAQUE;
  bool isPorous = false;
  bool flammable = false;
  bool canBurnToDeath = true;
  bool isMeltable = false;
  bool isCover = false;
  // Explosions, blasting bullets and smashing dashes may break it; frost
  // bullets do not turn it to ice.
  bool blastable = false;
  bool freezeProof = false;
  ResourceID internalWo;
  vek::inlined_vector<sf::Rect<int>, 4> sampleRects;
  vek::inlined_vector<sf::Color, 4> particleColours;
  bool hasColourShift = false;
  float hue = 0.0f;
  float saturation = 0.0f;
  float mix = 0.0f;
  BlockParticleType particleType = BlockParticleType::NONE;
  BlockRenderLayer renderLayer = RENDER_LAYER_FOREGROUND;
  TargetSoundMaterial sfxMaterial = TargetSoundMaterial::None;
  SoilType soilType = SoilType::NONE;
  FoundationLevel structuralFoundation = FoundationLevel::NONE;
  FoundationLevel naturalFoundation = FoundationLevel::NONE;

  bool isSloped() const { return id != 0 && geometry == GEOMETRY_TYPE_SLOPED; }
  bool isFullGeometry() const { return id != 0 && geometry == GEOMETRY_TYPE_FULL; }
  bool isSolid() const { return collision == COLLISION_TYPE_FULL; }
};

// Entries numbered in the order they are added; names map to the first id
// added under them.
template <typename T>
struct BlockTable {
  struct Entry {
    std::uint16_t id = 0;
    T* pointer = nullptr;
  };

  std::uint16_t count = 0;
  std::vector<Entry> entries;
  std::map<std::string, std::uint16_t> names;

  std::uint16_t add(const std::string& name, T* pointer) {
    const std::uint16_t id = count;
    count = static_cast<std::uint16_t>(count + 1);
    names.emplace(name, id);
    entries.push_back(Entry{id, pointer});
    return id;
  }

  // The entry of the name; null when the name is unknown or its id is not
  // below count.
  T* find(const std::string& name) const {
    const auto it = names.find(name);
    if (it == names.end() || it->second >= count) return nullptr;
    return entries[it->second].pointer;
  }

  // The entry of the id; null for an id not below count.
  T* at(std::uint16_t id) const { return id < count ? entries[id].pointer : nullptr; }

  bool hasName(const std::string& name) const { return names.find(name) != names.end(); }

  void clear() {
    count = 0;
    entries.clear();
    names.clear();
  }
};

}  // namespace tq
