#pragma once
// Stamping a structure template onto prepared ground: the foundation under
// its base is tested (and filled) before the template goes in.

#include "tq/generator/templatestamp.h"
#include "tq/world/array2d.h"
#include "tq/world/block.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;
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
// structure. (Not built yet: answers a failed result and touches nothing.)
StampResult TryPlaceStructure(Array2D<BlockData>& blocks, Random& random, const Template* tmpl,
                              const StructureOptions& options, int x, int y);

}  // namespace tq
