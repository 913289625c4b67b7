// The sprite system, still being written (see core_systems.cpp).

#include "tq/component/spritedriver.h"
#include "tq/renderer/spritesystem.h"
#include "tq/system/entity.h"

namespace tq {

// ---- sprite system ----
bool SpriteSystem::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<SpriteDriver>(); }
void SpriteSystem::onComponentEnabled(Entity& entity, ComponentID id) { (void)entity, (void)id; }
void SpriteSystem::onComponentDisabled(Entity& entity, ComponentID id) { (void)entity, (void)id; }
void SpriteSystem::update(int phase, double dt) { (void)phase, (void)dt; }
std::string SpriteSystem::getName() { return "sprite system"; }
void SpriteSystem::setAnimation(SpriteDriver& driver, FourCC animation, bool play) {
  (void)driver, (void)animation, (void)play;
}
void SpriteSystem::setFrame(SpriteDriver& driver, int frame) { (void)driver, (void)frame; }
const SpriteResource& SpriteDriver::getSpriteResource() const { return EmptySpriteResource(); }

}  // namespace tq
