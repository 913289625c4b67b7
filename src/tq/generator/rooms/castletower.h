#pragma once
// The stone tower that marks a mountain castle's entrance: a tall hall with a
// stone beam, storeys stacked on it (the top one often an open arcade), a
// lower left wing with a wooden door and a porch, a right wing under a steep
// roof, pillars and braces down to the ground, ruin holes and the dressing
// of every room. Blocks go into the grid handed in, world objects into the
// generator's object layers; every number comes from the random source
// handed in, so a seed gives the same tower.

#include <vector>

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;
class WorldGeneratorImpl;

enum class TowerRoomKind : int {
  LeftWing = 0,
  RightWing = 1,
  Hall = 2,
  Storey = 3,
  TopStorey = 4,
};

// One room of the tower, {x, y, width, height} read upwards: interior columns
// x .. x + width - 1 and rows y - height + 1 .. y; its walls are the columns
// x - 1 and x + width, its floor the row y - height.
struct TowerRoom {
  TowerRoomKind kind = TowerRoomKind::Hall;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool hasBeam = false;  // halls only
  int beamX = 0;         // the beam's first cell
  int beamY = 0;
  int beamDirection = 1;  // -1: the beam runs to the left
  bool hasPorch = false;  // the left wing only
  int porchLength = 0;

  friend bool operator==(const TowerRoom&, const TowerRoom&) = default;
};

// Builds the tower centred on column x with its ground rooms' floors on row y
// (each ground room is then moved up or down by at most 15 rows to fit the
// terrain). random and blocks are the generator's own source and grid. The
// rooms come back as hall, left wing, right wing, then the storeys from the
// bottom up, as built (the left wing's raised top, the beam and the porch).
std::vector<TowerRoom> BuildCastleEntranceTower(WorldGeneratorImpl& generator, Random& random,
                                                Array2D<BlockData>& blocks, int x, int y);

}  // namespace tq
