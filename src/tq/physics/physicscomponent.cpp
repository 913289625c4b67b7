#include "tq/physics/physicscomponent.h"

namespace tq {

Physics::Physics() = default;
Physics::Physics(const Physics&) = default;
Physics::Physics(Physics&&) = default;
Physics& Physics::operator=(const Physics&) = default;
Physics& Physics::operator=(Physics&&) = default;
Physics::~Physics() { reset(); }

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
