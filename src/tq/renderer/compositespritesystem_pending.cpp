// The composite sprite system, still being written (see core_systems.cpp).

#include "tq/component/compositedriver.h"
#include "tq/renderer/compositespritesystem.h"
#include "tq/system/entity.h"

namespace tq {

// ---- composite sprite system ----
bool CompositeSpriteSystem::handlesComponentType(int typeIndex) {
  return typeIndex == ComponentTypeIndex<CompositeDriver>();
}
void CompositeSpriteSystem::onComponentEnabled(Entity& entity, ComponentID id) { (void)entity, (void)id; }
void CompositeSpriteSystem::update(int phase, double dt) { (void)phase, (void)dt; }
std::string CompositeSpriteSystem::getName() { return "composite sprite system"; }

}  // namespace tq
