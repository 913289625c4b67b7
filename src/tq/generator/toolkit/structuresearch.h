#pragma once
// Finding a spot for a whole structure (a house, a ruin) in a range of
// columns: the first column, from the middle of the range leftwards, and the
// first empty row from the bottom upwards where the structure stamp takes the
// template.

#include <functional>
#include <vector>

#include <SFML/Graphics/Rect.hpp>

#include "tq/generator/toolkit/structurestamp.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

class Random;
struct Template;

// Where a structure went. Empty when none was placed: placed false, every int
// 0, a 0 by 0 coverage grid and no objects.
struct StructurePlacement {
  bool placed = false;
  int x = 0;  // the cell handed to the stamp
  int y = 0;
  int originX = 0;  // the template's bottom-left cell
  int originY = 0;
  // The stamped area read upward: {lowest column, lowest row + height,
  // width, height}, width and height as differences (highest minus lowest).
  sf::IntRect bounds;
  // One cell per 16 by 16 blocks of the grid: 1 where the area touches it.
  Array2D<int> coverage;
  std::vector<WorldObjectInfo> objects;
};

// The stamp tried at each candidate cell: TryPlaceStructure's arguments.
using StructureStamp = std::function<StampResult(Array2D<BlockData>& blocks, Random& random, const Template* tmpl,
                                                 const StructureOptions& options, int x, int y)>;

// Tries span = right - left columns from (left + right) / 2 leftwards, one
// column per step, skipping columns where the template would not fit inside
// the grid; in each, the empty cells of rows bottom .. top - 1 from the
// bottom, stamping at that row (one row higher for a format-1 template) with
// options.flip = mirror. Warns and answers the empty placement for an
// inverted range.
StructurePlacement PlaceStructureInRegion(Array2D<BlockData>& blocks, Random& random, unsigned left, unsigned right,
                                          unsigned bottom, unsigned top, const Template* tmpl, bool mirror,
                                          StructureOptions options);
// The same with another stamp in place of TryPlaceStructure.
StructurePlacement PlaceStructureInRegion(Array2D<BlockData>& blocks, Random& random, unsigned left, unsigned right,
                                          unsigned bottom, unsigned top, const Template* tmpl, bool mirror,
                                          StructureOptions options, const StructureStamp& stamp);

}  // namespace tq
