#pragma once
// tq::WorldObjectSystem: the world objects' cell layers over the centre chunk
// (doors, solids, lights, windows, fog, fluid and object cells) and the cell
// queries other systems ask of them. Cells outside 256..511 answer false.

namespace tq {

class WorldObjectSystem {
 public:
  WorldObjectSystem() = default;
  WorldObjectSystem(const WorldObjectSystem&) = delete;
  WorldObjectSystem& operator=(const WorldObjectSystem&) = delete;

  // An object-light source stands on the cell.
  bool hasLightAt(unsigned x, unsigned y) const;
  // A block-light source (a window) stands on the cell.
  bool hasWindowAt(unsigned x, unsigned y) const;
  // A live object on the cell blocks light and sight.
  bool blocksFogAt(unsigned x, unsigned y) const;
  // A closed door stands on the cell.
  bool hasClosedDoorAt(unsigned x, unsigned y) const;
};

// The same queries through the core's world object system; false while the
// core has none.
bool WorldObjectLightAt(unsigned x, unsigned y);
bool WorldObjectWindowAt(unsigned x, unsigned y);
bool WorldObjectBlocksFogAt(unsigned x, unsigned y);
bool WorldObjectClosedDoorAt(unsigned x, unsigned y);

}  // namespace tq
