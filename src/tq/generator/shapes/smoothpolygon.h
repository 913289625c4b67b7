#pragma once
// Turning a closed outline into block cells. Every cell under the outline's
// bounds comes out full, sloped (one corner cut off) or empty, with the
// height of the outline's edge above the cell centre and the lengths of the
// full runs around it, so cave generators can write blocks and slopes from
// it. Pure: nothing is drawn.
//
// Cells are y-up: cell (x, y) is the unit square from corner (x, y) to
// corner (x + 1, y + 1).

#include <SFML/System/Vector2.hpp>

#include "tq/world/array2d.h"

namespace tq {

struct PolygonLoop;

// Named by the corner that lies outside the outline.
enum class BlockShape : int {
  Full = 0,
  MissingTopLeft = 1,
  MissingBottomLeft = 2,
  MissingTopRight = 3,
  MissingBottomRight = 4,
  Empty = 5,  // two or more corners outside
};

struct RasterisedPolygon {
  struct BlockInfo {
    BlockShape shape = BlockShape::Empty;
    // The outline's y at the centre's x, minus the centre's y; 0 when no
    // right-to-left edge crosses the centre's column.
    double surfaceOffset = 0.0;
    // Full cells from this one onwards, counting this one, up to the first
    // cell that is not full or lies outside the grid. Set only for cells
    // that are not empty.
    double upRun = 0.0;
    double rightRun = 0.0;
    double leftRun = 0.0;
    double downRun = 0.0;

    friend bool operator==(const BlockInfo&, const BlockInfo&) = default;
  };

  bool valid = false;
  // Cell (i, j) stands for grid cell (x + i, y + j); reads outside give an
  // empty cell.
  Array2D<BlockInfo> blocks;
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
};

// The cells of the loop over its stored bounds. A corner counts as inside
// only strictly within those bounds. Bounds that come out reversed log a
// warning and give an invalid result.
RasterisedPolygon RasteriseSmooth(const PolygonLoop& loop);

// The shape of a cell from which of its corners are inside.
BlockShape ClassifyCornerMask(bool bottomLeft, bool bottomRight, bool topLeft, bool topRight);

// Even-odd rule: an edge counts when the point's y lies in [lower y, upper y)
// of the edge and the point lies strictly left of it. False without points.
bool PointInPolygon(int count, const sf::Vector2<double>* points, sf::Vector2<double> point);

// The same for four-point loops, as two triangles split along p0-p2; points
// on their edges are inside. False when count is not 4.
bool PointInQuad(int count, const sf::Vector2<double>* points, sf::Vector2<double> point);

}  // namespace tq
