#pragma once
// Stamping a structure template onto prepared ground: the foundation under
// its base is tested (and filled) before the template goes in; and the
// search for such ground around a cell.

#include "tq/common/strongalias.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/world/array2d.h"
#include "tq/world/block.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;
struct StructurePlacement;  // structuresearch.h
struct Template;

// The settings of one TryPlaceStructure call.
struct StructureOptions {
  int attempts = 5;  // rows tried, from the given y downwards
  int offsetX = 0;   // added to x for the stamp
  int offsetY = -1;  // added to y for the stamp
  float minSolidFraction = 0.5f;
  int foundationWidth = 3;
  int foundationDepth = 1;
  bool fillFoundation = true;
  Block fillBlock;  // the empty block: the commonest solid block found
  bool flip = false;
  BlockReplacementMode replacementMode = BlockReplacementMode::None;
  BlockReplacementMap blockReplacements;
};

// Tries up to options.attempts rows from (x, y) downwards for ground solid
// enough under the template, fills its open foundation and stamps it as a
// structure at (x + offsetX, row + offsetY). A failed result when no row has
// the ground (nothing written then). A null template is a fatal check.
StampResult TryPlaceStructure(Array2D<BlockData>& blocks, Random& random, const Template* tmpl,
                              const StructureOptions& options, int x, int y);

// Looks for a spot for the template (by resource id, no warning when it is
// missing) in boxes growing by two cells per side around (x, y) while the
// half-width stays below searchLimit, each clamped to the grid: the box's
// floor comes from the first floor cell found in four columns around x, and
// PlaceStructureInRegion places the structure on an eight-wide, four-deep
// foundation. The empty placement when no box takes it.
StructurePlacement PlaceStructureNear(Array2D<BlockData>& blocks, Random& random, ResourceID templateId,
                                      int searchLimit, bool flip, int x, int y, BlockReplacementMap replacements);

}  // namespace tq
