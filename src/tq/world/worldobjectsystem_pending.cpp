// Seams of the world object system, filled by the world object issue (see
// core_systems.cpp).

#include "tq/system/core.h"
#include "tq/world/worldobjectsystem.h"

namespace tq {

// ---- cell queries ----
// No world objects stand anywhere until the system's layers exist.
bool WorldObjectSystem::hasLightAt(unsigned x, unsigned y) const { return (void)x, (void)y, false; }
bool WorldObjectSystem::hasWindowAt(unsigned x, unsigned y) const { return (void)x, (void)y, false; }
bool WorldObjectSystem::blocksFogAt(unsigned x, unsigned y) const { return (void)x, (void)y, false; }
bool WorldObjectSystem::hasClosedDoorAt(unsigned x, unsigned y) const { return (void)x, (void)y, false; }

// ---- core queries ----
bool WorldObjectLightAt(unsigned x, unsigned y) {
  return gCore != nullptr && gCore->worldObjectSystem != nullptr && gCore->worldObjectSystem->hasLightAt(x, y);
}
bool WorldObjectWindowAt(unsigned x, unsigned y) {
  return gCore != nullptr && gCore->worldObjectSystem != nullptr && gCore->worldObjectSystem->hasWindowAt(x, y);
}
bool WorldObjectBlocksFogAt(unsigned x, unsigned y) {
  return gCore != nullptr && gCore->worldObjectSystem != nullptr && gCore->worldObjectSystem->blocksFogAt(x, y);
}
bool WorldObjectClosedDoorAt(unsigned x, unsigned y) {
  return gCore != nullptr && gCore->worldObjectSystem != nullptr && gCore->worldObjectSystem->hasClosedDoorAt(x, y);
}

}  // namespace tq
