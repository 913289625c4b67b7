#pragma once
// Furnishing one room of a generated region: the room's wall and floor
// blocks are reworked in the style of its kind, and the world objects that
// dress it are chosen. The objects come back as a list; the caller inserts
// each into the generator's object layer named by its `layer`.

#include <vector>

#include <SFML/Graphics/Rect.hpp>

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

class Random;
class WorldGeneratorImpl;

struct FurnishRequest {
  Random* random = nullptr;              // the generator's random source
  Array2D<BlockData>* blocks = nullptr;  // the generator's block grid
  // The room with its shell, read upward: {left, top, width, height}; its
  // side columns are the walls, its top row the ceiling, its bottom row the
  // floor.
  const sf::Rect<int>* rect = nullptr;
  int kind = 0;  // 1 to 22; other kinds get no dressing and no objects
  // 1: furniture and clutter are placed, and windows, tapestries and
  // paintings are allowed.
  int furnished = 0;
  // Not 0: the kinds 6, 20, 21 and 22 add no wall columns, kind 14 no
  // tapestry.
  int plainWalls = 0;
  bool floorFeatures = false;  // a dais, an arch, a shelf or floor bumps
  // 0: graystone with bluestone walls; 1: redstone with redstone walls and
  // the cathedral windows, tables and chairs.
  int material = 0;
};

// Blocks change in place in the request's grid. Every object returned has
// its layer set: 0 standing in the room, 1 on the back wall; stamped
// templates keep their own layers.
std::vector<WorldObjectInfo> FurnishRoom(FurnishRequest request, WorldGeneratorImpl& generator);

// A table with a chair at each side, each there with probability 0.8,
// standing on the floor of cell (x, y). Style 0 plain, 1 cathedral.
std::vector<WorldObjectInfo> MakeTableSet(Random& random, int x, int y, int style);

}  // namespace tq
