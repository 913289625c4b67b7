#pragma once
// The cells of the world generators' grids (tq::Array2D): the block cell of a
// region's block grid, the cave builders' work cell and the coarse plan cell,
// and the block replacement map of the template stamper.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "tq/world/block.h"
#include "tq/world/vectorhash.h"

namespace tq {

class Archive;

// One cell of a generator's block grid. Writing a block into a layer
// replaces the layer's Block by Block(type) and sets its extra byte to 0.
struct BlockData {
  Block foreground;
  std::uint8_t foregroundExtra = 0;
  Block background;
  std::uint8_t backgroundExtra = 0;
  std::uint8_t spare = 0;
  bool fluid = false;
  bool fire = false;
  std::uint8_t fluidKind = 0;  // a Fluid while fluid is set

  // Empty for the generators: the foreground is the default block.
  bool empty() const { return foreground == Block(); }

  // Writes a block into the layer, zeroing the layer's extra byte.
  Block& writeForeground(const Block& block) {
    foreground = block;
    foregroundExtra = 0;
    return foreground;
  }
  Block& writeBackground(const Block& block) {
    background = block;
    backgroundExtra = 0;
    return background;
  }
};

// One corner of the cave builder's corner grid, as a cave callback decides
// it; the default is also the grid's out-of-range cell.
struct CaveCell {
  float fgDensity = -1.0f;  // solid foreground when > 0
  float bgDensity = -1.0f;  // a background wall when > 0
  Block fgBlock{205};       // SOIL
  Block bgBlock{17};        // CLAY_WALL
  bool isCave = false;      // may belong to open cave space
};

// One cell of a generator's coarse plan grid; saved with the generator's
// plan as six bytes (two flags, a 32-bit value).
struct TerrainCell {
  bool flag1 = false;
  bool flag2 = false;
  std::int32_t value = 0;

  void serialise(Archive& archive, std::uint32_t version);
  friend bool operator==(const TerrainCell&, const TerrainCell&) = default;
};

// The key of a block replacement: a block type and whether it is a
// foreground block (true) or a wall (false).
struct BlockReplacementKey {
  std::uint16_t type = 0;
  bool foreground = false;
  friend bool operator==(const BlockReplacementKey&, const BlockReplacementKey&) = default;
};

struct BlockReplacementKeyHash {
  std::size_t operator()(const BlockReplacementKey& key) const noexcept {
    return VectorHash(key.type, key.foreground ? 1 : 0);
  }
};

// A stamped block or wall whose key matches gets the mapped type.
using BlockReplacementMap = std::unordered_map<BlockReplacementKey, std::uint16_t, BlockReplacementKeyHash>;

}  // namespace tq
