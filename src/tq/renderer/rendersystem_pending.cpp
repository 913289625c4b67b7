// Parts of the render system still being written (see core_systems.cpp).

#include "tq/renderer/rendercontext.h"
#include "tq/renderer/rendereffect.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/shaders.h"
#include "tq/system/entity.h"

namespace tq {

// ---- system ----
RenderSystem::QuadCache::QuadCache() : quads(sf::Quads, kVertexCapacity) {}
RenderSystem::RenderSystem() : mVertices(sf::Quads, kVertexCapacity) {}
RenderSystem::~RenderSystem() { delete mSpriteShader; }
bool RenderSystem::handlesComponentType(int typeIndex) { return typeIndex == ComponentTypeIndex<Renderable>(); }
void RenderSystem::onComponentEnabled(Entity& entity, ComponentID id) { (void)entity, (void)id; }
void RenderSystem::onComponentDisabled(Entity& entity, ComponentID id) { (void)entity, (void)id; }
void RenderSystem::clearFrameState() {}
void RenderSystem::onEvent(EventType kind, void* record) { (void)kind, (void)record; }
std::string RenderSystem::getName() { return "render system"; }
void RenderSystem::addEffect(EntityID entity, RenderEffectBase* effect) { (void)entity, delete effect; }
void RenderSystem::removeEffects(EntityID entity) { (void)entity; }
void RenderSystem::removeBounceEffects(EntityID entity) { (void)entity; }
bool RenderSystem::hasEffect(EntityID entity, int kind) { return (void)entity, (void)kind, false; }
RenderEffectBase* RenderSystem::getDamageIndicator(EntityID entity) { return (void)entity, nullptr; }
void RenderSystem::unlinkFromParent(EntityID entity) { (void)entity; }
void RenderSystem::setUpRenderable(Entity& entity, Renderable& renderable) { (void)entity, (void)renderable; }
void RenderSystem::updateEffects(Entity& entity, Renderable& renderable, double dt) {
  (void)entity, (void)renderable, (void)dt;
}

}  // namespace tq
