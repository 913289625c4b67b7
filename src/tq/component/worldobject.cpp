#include "tq/component/worldobject.h"

namespace tq {

WorldObject::~WorldObject() {
  label.clear();
  extraAttachCells.clear();
  wallAttachCells.clear();
  sensors.clear();
  sensorIgnores.clear();
  ambientEntities.clear();
}

}  // namespace tq
