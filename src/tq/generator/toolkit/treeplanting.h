#pragma once
// Growing a wood along a range of columns: trees, bushes and saplings at
// random intervals, wide trees only near the middle of the range.

#include <functional>
#include <vector>

#include "tq/generator/toolkit/templatestamp.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

class Random;
struct Template;

struct PlantingResult {
  int count = 0;  // trees, bushes and saplings
  // One cell per 16 by 16 blocks of the grid: how many planted things touch it.
  Array2D<int> coverage;
  // The objects of every tree and bush and one per sapling, in planting order.
  std::vector<WorldObjectInfo> objects;
};

// Places one tree or bush template: TryPlaceTree's arguments.
using PlantStamp = std::function<StampResult(Array2D<BlockData>& blocks, Random& random, const Template* tmpl, int x,
                                             int y, int kind)>;

// Walks right from `left` at steps that follow the widths of what was
// planted lately, and in each column plants a tree, a bush or a sapling (of
// tree kinds 0, 1 and 8) on the first empty cell of rows bottom .. top - 1
// that takes it. Trees are picked by the distance from the middle of the
// range: only the narrower ones towards the ends, wider ones more often.
// The tree list must not be empty (a fatal check) and must be sorted by
// hard-bounds width, narrowest first; the bush list may be empty. A walk
// that stops moving right (100 steps of 0 or less in a row) ends. Warns
// and answers nothing for an inverted range.
PlantingResult PlantTreesAndBushesInRegion(Array2D<BlockData>& blocks, Random& random, unsigned left, unsigned right,
                                           unsigned bottom, unsigned top, double spacingMean, double spacingSigma,
                                           const std::vector<const Template*>& treeTemplatesSortedByWidth,
                                           const std::vector<const Template*>& bushTemplates, int treeType);
// The same with other stamps in place of TryPlaceTree and TryPlaceBush.
PlantingResult PlantTreesAndBushesInRegion(Array2D<BlockData>& blocks, Random& random, unsigned left, unsigned right,
                                           unsigned bottom, unsigned top, double spacingMean, double spacingSigma,
                                           const std::vector<const Template*>& treeTemplatesSortedByWidth,
                                           const std::vector<const Template*>& bushTemplates, int treeType,
                                           const PlantStamp& plantTree, const PlantStamp& plantBush);

}  // namespace tq
