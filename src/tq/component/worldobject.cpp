#include "tq/component/worldobject.h"

namespace tq {

WorldObject::WorldObject() = default;
WorldObject::WorldObject(const WorldObject&) = default;
WorldObject::WorldObject(WorldObject&&) = default;
WorldObject& WorldObject::operator=(const WorldObject&) = default;
WorldObject& WorldObject::operator=(WorldObject&&) = default;

WorldObject::~WorldObject() {
  label.clear();
  extraAttachCells.clear();
  wallAttachCells.clear();
  sensors.clear();
  sensorIgnores.clear();
  ambientEntities.clear();
}

}  // namespace tq
