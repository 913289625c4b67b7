#pragma once
// Walling rooms in a generator's grid: the stone outline with its back wall,
// and the big graystone stones set on an outline's corners.
//
// A room is {left, top, width, height} read upwards: interior columns left ..
// left + width - 1 and rows top - height + 1 .. top; its outline is the
// columns left - 1 and left + width and the rows top - height (floor) and
// top + 1 (ceiling).

#include <functional>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;

// Mode 0: graystone outline (floor and ceiling steps picked by the noise
// field, ledges at their four ends) over a bluestone back wall. Mode 1:
// redstone outline over a redstone back wall. Other modes write nothing.
// Every mode first takes one number from random, so callers' sequences stay
// in step whatever the mode. Interior foregrounds are kept.
void BuildRoomShell(const sf::Rect<int>& room, Array2D<BlockData>& blocks, Random& random, int mode);

// A two-by-two group of one big graystone type at each corner of the
// outline, reaching one cell inwards and one downwards; the first cell of a
// group may be a decorative stone instead. Depends only on the position.
// mayPlace is asked before each cell is written and must not be empty.
void PlaceGraystoneCornerStones(const sf::Rect<int>& room, Array2D<BlockData>& blocks,
                                std::function<bool(sf::Vector2<int>)> mayPlace);

}  // namespace tq
