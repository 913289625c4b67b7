// Seams of the world object system, filled by the world object issue (see
// core_systems.cpp).

#include "tq/world/worldobjectsystem.h"

namespace tq {

// ---- behaviours ----
void WorldObjectSystem::updateFireAndRain(WorldObject&, Entity&, Effectable&, float) {}
void WorldObjectSystem::updateFluid(WorldObject&, Entity&, Physics&, float) {}

}  // namespace tq
