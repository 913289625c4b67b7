#pragma once
// Where the game draws a region's cells in its window once the player stands
// still where Continue put them: the region's own camera, set up as the
// region sets it up and run until it rests. The end-to-end tests point at
// blocks and doors with it.

#include <SFML/System/Vector2.hpp>

namespace tq::test {

struct SavedRegionState;

struct RegionView {
  // The world point at the window's middle, and a cell's size in pixels.
  sf::Vector2<double> centre;
  double cellPixels = 24.0;
  sf::Vector2u window;

  // A world point (y up) in window pixels (y down).
  sf::Vector2i toWindow(double x, double y) const;
  // The middle of a cell.
  sf::Vector2i cellMiddle(sf::Vector2i cell) const { return toWindow(cell.x + 0.5, cell.y + 0.5); }
};

// The view of a window of the given size over the region with the player's
// feet at the point and the player still.
RegionView SettledView(const SavedRegionState& region, sf::Vector2<double> feet, sf::Vector2u window);

}  // namespace tq::test
