#include "tq/physics/physicscomponent.h"

namespace tq {

void Physics::reset() {
  fixtures.clear();
  polygons.clear();
  polygonCache.clear();
  hitboxRects.clear();
  solidRects.clear();
  platformRects.clear();
  extraRects.clear();
}

}  // namespace tq
