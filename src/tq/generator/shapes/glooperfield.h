#pragma once
// Organic blob shapes for cave generators: blob centres scattered over an
// area and pushed apart a little, a field that tells the nearest and second
// nearest centre of any point, and the cell kind a point falls into (blob
// interior, rim, the thin band between blobs, or outside). Beside it, small
// fixed 5 x 5 pattern tiles.

#include <functional>
#include <vector>

#include <SFML/System/Vector2.hpp>

namespace tq {

class Random;

// What cellKindAt answers. kind: 0 or 5 blob interior (5 for every fourth
// centre), 1 deep rim, 4 outer rim (also the whole area for a bias in
// (0.5, 0.9)), 2 the band just outside a blob, 12 outside. value is level for
// kind 2, else 0; index the nearest centre inside a blob, else 0.
struct GlooperCell {
  int kind = 12;
  double value = 0.0;
  int index = 0;
  double level = 0.0;
};

struct Glooper {
  struct CellResult {
    double nearest = 0.0;  // distance to the nearest centre
    double second = 0.0;   // distance to the second nearest
    int nearestIndex = 0;
    int secondIndex = 0;
  };
  using Field = std::function<CellResult(sf::Vector2<double>)>;

  Random* random = nullptr;  // the owner's; must be set before scattering
  std::vector<sf::Vector2<double>> centres;
  double radius = 0.0;
  double width = 0.0;
  double height = 0.0;
  Field field;  // empty until ScatterBlobCentres has run

  // The kind of the cell at (x, y); bias is kept in 0 .. 1 by the caller.
  // Throws std::bad_function_call before the centres are scattered.
  GlooperCell cellKindAt(double x, double y, double bias) const;

  // What cellKindAt reads of the field at (x, y), which the bias does not
  // change: the blob level and the nearest centre.
  struct Level {
    double level = 0.0;
    int nearestIndex = 0;
  };
  Level levelAt(double x, double y) const;
  // cellKindAt from the level at the cell.
  static GlooperCell cellKindOf(const Level& at, double bias);
};

// Scatters about density * 3 centres per blob area over width x height (two
// draws per centre), relaxes them apart and builds the field.
void ScatterBlobCentres(Glooper& glooper, double radius, double density, double width, double height);

// The field over a copy of the centres: later changes to the list do not
// reach it. Without centres both distances are the largest double.
Glooper::Field MakeGlooper(std::vector<sf::Vector2<double>> centres);

// The digit (1 .. 5) of the pattern tile at a cell; tiles are 5 x 5 and pick
// one of four patterns by their position.
int PatternTileAt(int x, int y);

}  // namespace tq
