#pragma once
// Setting one tree or bush template on the ground: the spot below its base is
// tested (lowered up to four rows until the base rests on ground), roots are
// grown into the open base cells, then the template is stamped in tree mode.

#include "tq/generator/toolkit/templatestamp.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;
struct Template;

// Tree kinds (the tree feature's value): 0 normal, 1 ghost, 8 ironoak,
// 9 match (bloodoak), 10 pine; other values use plain lumber and leaves.
//
// Draws one uniform (the mirror) once a spot is found, then the stamp's own.
// A failed result writes nothing. A null template is a fatal check.
StampResult TryPlaceTree(Array2D<BlockData>& blocks, Random& random, const Template* tmpl, int x, int y, int kind);

// As TryPlaceTree on clay, mudstone or soil ground, never mirrored: draws
// nothing of its own, and no object fix-up follows the stamp.
StampResult TryPlaceBush(Array2D<BlockData>& blocks, Random& random, const Template* tmpl, int x, int y, int kind);

}  // namespace tq
