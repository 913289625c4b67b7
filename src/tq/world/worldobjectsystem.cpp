// The world object system's layers, registration, events and cell queries.

#include "tq/world/worldobjectsystem.h"

#include "tq/system/core.h"

namespace tq {

WorldObjectSystem::WorldObjectSystem() = default;
WorldObjectSystem::~WorldObjectSystem() = default;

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
