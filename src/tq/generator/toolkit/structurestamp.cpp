#include "tq/generator/toolkit/structurestamp.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/toolkit/structuresearch.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

// A structure may stand over air, passable blocks and upright slopes, as
// long as enough of its foundation is solid.
bool IsOpenGround(const Block& block) {
  if (block == Block()) return true;
  const BlockInfo& info = GetBlockInfo(block.type, true);
  return IsPassableCollision(info.collision) || (info.isSloped() && !block.flipV);
}

// Cells of the foundation fill: no block, a passable one or an upright slope.
bool TakesFill(const Block& block) { return block.type == 0 || IsOpenGround(block); }

struct Foundation {
  int open = 0;
  int solid = 0;
  std::map<std::uint16_t, int> tally;  // solid cells by unsloped type, in id order
};

Foundation ReadFoundation(const Array2D<BlockData>& blocks, int left, int top, int width, int depth) {
  Foundation foundation;
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < depth; ++j) {
      if (!blocks.inBounds(left + i, top - j)) continue;
      const Block& block = blocks.at(left + i, top - j).foreground;
      if (IsOpenGround(block)) {
        ++foundation.open;
      } else {
        ++foundation.solid;
        ++foundation.tally[ResolveSlopedBlock(block.type)];
      }
    }
  }
  return foundation;
}

// The commonest solid type of the foundation (the lowest id among equals),
// soil when nothing solid was found.
Block CommonestBlock(const Foundation& foundation) {
  static const std::uint16_t soil = FindForegroundBlockId("SOIL");
  std::uint16_t best = soil;
  int count = 0;
  for (const auto& [type, n] : foundation.tally) {
    if (n > count) {
      best = type;
      count = n;
    }
  }
  return Block(best);
}

}  // namespace

StampResult TryPlaceStructure(Array2D<BlockData>& blocks, Random& random, const Template* tmpl,
                              const StructureOptions& options, int x, int y) {
  TQ_CHECK(tmpl != nullptr);
  if (tmpl == nullptr) return {};  // the check throws only once per process
  const Template& t = *tmpl;
  const int anchorX = options.flip ? t.w - 1 - t.anchorX : t.anchorX;

  for (int tries = 0; tries < options.attempts; ++tries) {
    const int row = y - tries;
    const int below = row + t.anchorY - t.h;  // the first row under the template
    const Foundation foundation = ReadFoundation(
        blocks, x + t.baseX - options.foundationWidth / 2 - anchorX, below, options.foundationWidth,
        options.foundationDepth);
    const float cells = static_cast<float>(foundation.solid + foundation.open);
    const bool solidEnough = static_cast<float>(foundation.solid) >= cells * options.minSolidFraction;
    if (!solidEnough) continue;

    if (options.fillFoundation && foundation.open > 0) {
      const Block fill = options.fillBlock != Block() ? options.fillBlock : CommonestBlock(foundation);
      const int left = x + t.baseX - anchorX;
      for (int i = 0; i < t.baseW; ++i) {
        for (int j = 0; j < options.foundationDepth; ++j) {
          if (!blocks.inBounds(left + i, below - j)) continue;
          BlockData& cell = blocks.at(left + i, below - j);
          if (!TakesFill(cell.foreground)) continue;
          cell.foreground = fill;
          cell.foregroundExtra = 0;
        }
      }
    }

    StampOptions stamp;
    stamp.flip = options.flip;
    stamp.replacementMode = options.replacementMode;
    stamp.replaceBlocks = options.replacementMode != BlockReplacementMode::None;
    stamp.blockReplacements = options.blockReplacements;
    return StampTemplate(blocks, random, tmpl, x + options.offsetX, row + options.offsetY, StampMode::Structure,
                         std::move(stamp));
  }
  return {};
}

StructurePlacement PlaceStructureNear(Array2D<BlockData>& blocks, Random& random, ResourceID templateId,
                                      int searchLimit, bool flip, int x, int y, BlockReplacementMap replacements) {
  const Template* tmpl =
      (gCore != nullptr && gCore->resources != nullptr) ? gCore->resources->get<Template>(templateId) : nullptr;
  if (tmpl == nullptr) return {};

  const auto clampColumn = [&](int value) { return std::clamp(value, 0, std::max(blocks.width() - 1, 0)); };
  const auto clampRow = [&](int value) { return std::clamp(value, 0, std::max(blocks.height() - 1, 0)); };
  for (int i = 2; i < searchLimit; i += 2) {
    const int left = clampColumn(x - i);
    const int right = clampColumn(x + i);
    const int top = clampRow(y + i);
    const std::vector<sf::Vector2i> floors = FindFloorPositions(blocks, sf::IntRect(x - 2, top, 4, 4 * i), false);
    if (floors.empty()) continue;
    // A floor near the bottom edge must not turn the box upside down.
    const int bottom = std::max(floors.front().y - 4, 0);

    StructureOptions options;
    options.foundationWidth = 8;
    options.foundationDepth = 4;
    options.fillFoundation = true;
    if (!replacements.empty()) {
      options.replacementMode = BlockReplacementMode::Map;
      options.blockReplacements = replacements;
    }
    StructurePlacement placement =
        PlaceStructureInRegion(blocks, random, static_cast<unsigned>(left), static_cast<unsigned>(right),
                               static_cast<unsigned>(bottom), static_cast<unsigned>(top), tmpl, flip,
                               std::move(options));
    if (placement.placed) return placement;
  }
  return {};
}

}  // namespace tq
