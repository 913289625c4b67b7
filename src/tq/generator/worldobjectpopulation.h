#pragma once
// Turning planned world-object records into live things in the world:
// world-object entities with their inventories, plants, bridges and stuck
// items.

#include <functional>
#include <vector>

#include "tq/world/worldobjectinfo.h"

namespace tq {

class EventStreamer;
class Random;
class World;
struct Region;

// Creates what each record names, in list order; records are in generator
// cells (world cell minus 256). The streamer receives the inventory events.
void PopulateWorldWithWorldObjects(Random& random, EventStreamer* streamer, const Region& region, World& world,
                                   const std::vector<WorldObjectInfo>& objects);

// Test seam: while set, every call hands its records to the hook (set it
// before generation starts; it is read by the generating thread).
using WorldObjectPopulationHook = std::function<void(const std::vector<WorldObjectInfo>& objects)>;
void SetWorldObjectPopulationHookForTests(WorldObjectPopulationHook hook);

}  // namespace tq
