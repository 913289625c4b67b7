#pragma once
// Plants and small attached objects that generators place by casting rays
// through cave air.

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"

namespace tq {

class Random;
class WorldGeneratorImpl;

// Casts up to `count` rays (radius 60) from the centre cell through cave air
// and sticks an arrow into the first solid wall, floor or ceiling each one
// meets, registering the arrows in the generator's object layer 0. Returns
// how many it placed.
int PlaceStuckArrows(WorldGeneratorImpl& generator, Array2D<BlockData>& blocks, Random& random, int cx, int cy,
                     int count);

}  // namespace tq
