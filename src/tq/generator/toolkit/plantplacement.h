#pragma once
// Plants and small attached objects: the per-cell plant callback that the
// scatter routines call, and the ray casts that hang bluecaps and stick
// arrows into the walls of caves.

#include <string>
#include <utility>
#include <vector>

#include "tq/world/array2d.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

// The ids of a species in the running core's plant table, never adding an
// entry to it (generation runs on the loading thread); empty without one.
const std::vector<int>& SpeciesPlants(const std::string& species);

class Random;
class WorldGeneratorImpl;

// Which plants a generator grows. Any value outside the list grows the
// default mix.
enum class PlantFamily : int {
  Default = 0,   // ferns, tubu, bushes and flowers
  Feather = 1,   // feather grass, ice plants and tubu
  Bluecap = 2,
  Creep = 3,     // the last three grow on any solid ground
  GlowBulb = 4,
  Chiron = 5,
  Tubu = 6,
};

// Whether a plant of the family can stand at (x, y) and which one: the cell
// must be free and the cell below solid ground with soil (any solid ground
// for creep, glow bulbs and chiron). A sloped ground block is squared off.
std::pair<bool, WorldObjectInfo> PlacePlantOfFamily(WorldGeneratorImpl& generator, PlantFamily family,
                                                    Array2D<BlockData>& blocks, Random& random, unsigned x,
                                                    unsigned y);

// The plant ids of the family's grass.
const std::vector<int>& GetFamilyGrassPlants(PlantFamily family);
// The species a family grows when it grows no grass, in noise order.
const std::vector<std::string>& GetFamilyPlantNames(PlantFamily family);

// Casts up to 3 * count rays from cells around (cx, cy) through cave air and
// hangs a bluecap on the first floor or side wall each meets (never on a
// ceiling, ore or roots), registering it in the generator's object layers.
void PlaceBluecaps(WorldGeneratorImpl& generator, Array2D<BlockData>& blocks, Random& random, int radius, int count,
                   int cx, int cy);

// Casts up to 3 * count rays (radius 60) from cells around the centre cell
// through cave air and sticks an arrow into the first solid wall, floor or
// ceiling each one meets, registering the arrows in the generator's object
// layer 0. Returns how many it placed.
int PlaceStuckArrows(WorldGeneratorImpl& generator, Array2D<BlockData>& blocks, Random& random, int cx, int cy,
                     int count);

}  // namespace tq
