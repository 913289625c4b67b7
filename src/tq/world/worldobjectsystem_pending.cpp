// Seams of the world object system, filled by the world object issue (see
// core_systems.cpp).

#include "tq/world/worldobjectsystem.h"

namespace tq {

// ---- layers, registration, events and cell queries ----
// No world objects stand anywhere until the system's layers exist.
bool WorldObjectSystem::handlesComponentType(int) { return false; }
void WorldObjectSystem::onComponentEnabled(Entity&, ComponentID) {}
void WorldObjectSystem::onComponentDisabled(Entity&, ComponentID) {}
void WorldObjectSystem::clearFrameState() {}
void WorldObjectSystem::onEvent(EventType, void*) {}
void WorldObjectSystem::addToMap(CellLayer&, EntityID, unsigned, unsigned) {}
bool WorldObjectSystem::removeFromMap(CellLayer&, EntityID, unsigned, unsigned) { return true; }
const WorldObjectSystem::EntityList& WorldObjectSystem::getAtMap(const CellLayer&, unsigned, unsigned) const {
  static const EntityList kNone{};
  return kNone;
}
const WorldObjectSystem::EntityList& WorldObjectSystem::findAtMap(const CellLayer&, unsigned, unsigned) const {
  static const EntityList kNone{};
  return kNone;
}
void WorldObjectSystem::setAtMap(CellLayer&, unsigned, unsigned, std::uint8_t) {}
void WorldObjectSystem::registerObject(Entity&, WorldObject&) {}
void WorldObjectSystem::unregisterObject(Entity&, WorldObject&) {}
bool WorldObjectSystem::hasDoorAt(unsigned, unsigned) const { return false; }
bool WorldObjectSystem::hasSolidAt(unsigned, unsigned) const { return false; }
bool WorldObjectSystem::hasLightAt(unsigned, unsigned) const { return false; }
bool WorldObjectSystem::hasWindowAt(unsigned, unsigned) const { return false; }
bool WorldObjectSystem::blocksFogAt(unsigned, unsigned) const { return false; }
bool WorldObjectSystem::blocksFluidAt(unsigned, unsigned) const { return false; }
bool WorldObjectSystem::hasClosedDoorAt(unsigned, unsigned) const { return false; }

// ---- behaviours ----
void WorldObjectSystem::update(int, double) {}
void WorldObjectSystem::createWheels(Entity&, WorldObject&) {}

}  // namespace tq
