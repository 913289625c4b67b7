#pragma once
// Where in a generator's block grid something may be put: cells with room of
// their own and support in a given direction (a floor, a ceiling, a wall at
// one side), or a wall behind them. Callers choose among the cells
// themselves.

#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

// Every cell of rect ({left, top, width, height}: columns left ..
// left + width - 1, rows top down to top - height + 1), column by column from
// the left and each column from the top, that passes, in order:
//  - the clearance box (columns x + cx .. x + cx + cw - 1, rows y + cy down
//    to y + cy - ch + 1) lies inside the grid and holds no block of full
//    collision;
//  - the cell holds air or a cover block;
//  - with direction (0, 0): floating, or a wall behind the cell;
//  - otherwise the supportLength cells from the cell in direction (dx, dy)
//    all hold support: a block other than an ice stalactite or stalagmite,
//    not a platform, stackable or ladder unless acceptNonSolid, of full
//    geometry or a slope facing the cell (any slope with acceptSlopes); a
//    cover block below rejects the cell.
std::vector<sf::Vector2<int>> FindPlacementPositions(const Array2D<BlockData>& blocks, sf::IntRect rect,
                                                     bool acceptSlopes, int supportLength, bool acceptNonSolid,
                                                     bool floating, int dx, int dy, int cx, int cy, int cw, int ch);

// Free cells of rect standing on one block of floor.
std::vector<sf::Vector2<int>> FindFloorPositions(const Array2D<BlockData>& blocks, sf::IntRect rect,
                                                 bool acceptSlopes);

}  // namespace tq
