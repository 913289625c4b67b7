#pragma once
// Pouring a fluid into a generator's block grid, and two distance fields that
// the cave builders shape their rock with.

#include <cstdint>
#include <functional>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

struct FloodResult {
  bool done = false;  // true on return
  // Cells filled per 16 x 16 sub-chunk (grid width / 16 by grid height / 16).
  Array2D<unsigned int> counts;
};

// Fills every open cell (empty, or a porous block) that fluid reaches from
// (startX, startY) by flowing west, east and down, inside bounds (y-up:
// left <= x < left + width, top - height < y <= top), with fluidKind. A
// non-porous slope takes fluid from its open side but passes none on. Cells
// that already hold fluid are left alone, except the start cell. Only the
// fluid flag and kind of a cell change; nothing outside the grid is written.
FloodResult Flood(Array2D<BlockData>& blocks, std::uint8_t fluidKind, const sf::IntRect& bounds, int startX,
                  int startY);

using DistanceField = std::function<double(sf::Vector2<double>)>;

// (distance to centre - radius) / width: negative inside the circle, 0 on
// it, one more every width cells outside.
DistanceField MakeRadialField(sf::Vector2<double> centre, double radius, double width);

// (|y - centreY| - height / 2 + width / 2) / (width / 2): 1 on the edges of
// the band of the given height around centreY, 0 at width / 2 inside them.
DistanceField MakeBandField(double centreY, double height, double width);
// The band field's value at row y, for callers that ask it once per point.
double BandDistance(double centreY, double height, double width, double y);

}  // namespace tq
