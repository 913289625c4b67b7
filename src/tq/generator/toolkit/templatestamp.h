#pragma once
// Stamping a block template into a generator's block grid: what a stamp
// answers, how it writes, and the replacement passes it can run over the
// cells it stamps.

#include <cstdint>
#include <optional>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

class Random;
struct Template;

enum class BlockReplacementMode : int { None = 0, Ghost = 1, Bloodoak = 2, Map = 3 };

enum class StampMode : int {
  Normal = 0,
  // Lumber and leaves merge with lumber and leaves in the grid; the block pass
  // stops at the first solid, mineable block.
  Tree = 1,
  // A sloped block landing on an existing block becomes STONE_BRICK.
  Structure = 2,
};

struct StampOptions {
  // 99 or more: no filter. 0: only cells whose foreground is empty or has at
  // most 2.0 health. 1..98: only cells holding a block with more than 2.0
  // health and a mining level below the value.
  int replaceBelowMiningLevel = 99;
  // -1: no filter. 0: only cells that hold a foreground block. Otherwise
  // cells holding a block with a mining level below the value are skipped.
  int protectBelowMiningLevel = -1;
  bool flip = false;  // mirror left-right about the anchor column
  bool replaceBlocks = false;
  bool markGround = false;  // ground blocks get the foreground mark
  BlockReplacementMode replacementMode = BlockReplacementMode::None;
  // For BlockReplacementMode::Map: blocks are looked up with foreground
  // true, walls with false.
  BlockReplacementMap blockReplacements;

  StampOptions() { blockReplacements.max_load_factor(1.0f); }
};

// A failed stamp has success false and no objects; nothing else of it is
// read. Moved, not copied, to the caller.
struct StampResult {
  bool success = false;
  // {smallest changed x, smallest changed y, largest minus smallest x,
  // largest minus smallest y}: width and height are differences, not counts.
  // {x, y, 0, 0} when no cell changed but objects came out.
  sf::IntRect bounds;
  // The grid cell of the template's bottom-left cell.
  sf::Vector2i origin;
  // The template's objects and plants in grid coordinates, in template order.
  std::vector<WorldObjectInfo> objects;
};

// Writes the template with its anchor cell at (x, y). Only grid cells change;
// placing the returned objects is the caller's business. Failures are WARN
// lines and a failed result.
StampResult StampTemplate(Array2D<BlockData>& blocks, Random& random, const Template* tmpl, int x, int y,
                          StampMode mode, StampOptions options);

// The grid cell of a template element (its x and y as Template::getElement
// gives them, mirrored or not) when the template's bottom-left cell is at
// origin: the sum is taken in 64 bits, and a cell outside the grid is none.
// The template reader keeps an element wherever it stands, beside its
// template or far beyond any grid, so every generator asks here.
std::optional<sf::Vector2i> ElementCell(sf::Vector2i gridSize, sf::Vector2i origin, double x, double y);
inline std::optional<sf::Vector2i> ElementCell(const Array2D<BlockData>& blocks, sf::Vector2i origin, double x,
                                               double y) {
  return ElementCell(sf::Vector2i(blocks.width(), blocks.height()), origin, x, y);
}

// Whether the block type equals one of the types, or is the sloped form or
// the parent of one of them. An empty list matches nothing.
bool BlockMatchesAny(std::uint16_t type, const std::vector<std::uint16_t>& types);

}  // namespace tq
