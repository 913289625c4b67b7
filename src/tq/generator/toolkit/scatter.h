#pragma once
// Spreading things along a stretch of a generator's block grid at random
// intervals: objects from a placement callback, column by column, and block
// templates stood on floors (or hung under ceilings) near a rectangle's
// middle row.

#include <functional>
#include <utility>
#include <vector>

#include <SFML/Graphics/Rect.hpp>

#include "tq/generator/toolkit/templatestamp.h"
#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

class Random;
struct Template;

// Asked for an object at cell (x, y): whether the cell is taken and, if so,
// the object to place there. May change the grid.
using ScatterCallback =
    std::function<std::pair<bool, WorldObjectInfo>(Array2D<BlockData>& blocks, Random& random, unsigned x, unsigned y)>;

struct ScatterObjects {
  int count = 0;
  std::vector<WorldObjectInfo> objects;  // left to right
};

// The defaults are the common case of the connector scatters: sunk about two
// rows, the depth drawn anew for each template.
struct ScatterOptions {
  int offset = 2;  // rows sunk into the floor (raised into the ceiling)
  bool randomOffset = true;  // draw each template's offset around `offset`
  bool randomMirror = false;  // mirror each template with probability one half
  bool replaceBlocks = false;  // handed to the stamp
  bool clampOffset = false;  // keep the template touching its floor or ceiling row
  bool onCeiling = false;
  bool markGround = false;  // handed to the stamp
  BlockReplacementMode replacementMode = BlockReplacementMode::None;  // handed to the stamp
  BlockReplacementMap replacements;  // handed to the stamp
};

// One stamped template.
struct SurfacePlacement {
  const Template* tmpl = nullptr;
  // The stamp's bounds: lowest column and row written, highest minus lowest
  // column and row.
  int left = 0;
  int bottom = 0;
  int width = 0;
  int height = 0;
  // The template's bottom-left cell.
  int originX = 0;
  int originY = 0;
  bool mirrored = false;
};

struct ScatterResult {
  bool placed = false;
  int count = 0;
  std::vector<WorldObjectInfo> objects;  // of every stamped template, in stamping order
  std::vector<SurfacePlacement> placements;
};

// Walks columns left + step, ... up to right (inclusive), each step
// floor(normal(spacingMean, spacingSigma)) but at least 1, so `left` itself
// is never tried; in each column asks the callback for rows bottom ..
// top - 1 from the bottom until it accepts one. Cells outside the grid are
// asked too. Warns and answers nothing for an inverted range.
ScatterObjects Scatter(Array2D<BlockData>& blocks, Random& random, unsigned left, unsigned right, unsigned bottom,
                       unsigned top, double spacingMean, double spacingSigma, ScatterCallback callback);

// Scatter over columns max(left, 0) .. that + width and the rows of the
// rectangle at or above row 0. Nothing for a negative width or height.
ScatterObjects ScatterInRect(Array2D<BlockData>& blocks, Random& random, sf::IntRect rect, double spacingMean,
                             double spacingSigma, ScatterCallback callback);

// Walks the rectangle from the left, stamping templates picked at random
// (never the same one twice in a row when the list offers another) at
// gaps of normal(spacingMean, spacingSigma) columns, on the first floor (or
// ceiling) found scanning out from the middle row. A template never starts
// left of the end of the one before it. The walk ends after 100 attempts
// in a row without a stamp; from the 26th, 51st and 76th failure on the gap
// is an eighth, a quarter and a half of the width. Warns and answers
// nothing for an empty list or an empty rectangle.
ScatterResult ScatterOnSurface(Array2D<BlockData>& blocks, Random& random, sf::IntRect rect, double spacingMean,
                               double spacingSigma, const std::vector<const Template*>& templates,
                               const ScatterOptions& options);

// The stamp tried at each candidate row: StampTemplate in normal mode.
using SurfaceStamp = std::function<StampResult(Array2D<BlockData>& blocks, Random& random, const Template* tmpl,
                                               int x, int y, const StampOptions& options)>;
// The same with another stamp.
ScatterResult ScatterOnSurface(Array2D<BlockData>& blocks, Random& random, sf::IntRect rect, double spacingMean,
                               double spacingSigma, const std::vector<const Template*>& templates,
                               const ScatterOptions& options, const SurfaceStamp& stamp);

}  // namespace tq
