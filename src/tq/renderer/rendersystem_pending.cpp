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

// ---- draw ----
void RenderSystem::draw(RenderLayer layer, RenderContext& context, int pass) { (void)layer, (void)context, (void)pass; }

// ---- particle sprites ----
RenderSystem::ParticleSpriteChoice RenderSystem::particleSprite(int type, float size, int variant) const {
  return (void)type, (void)size, (void)variant, ParticleSpriteChoice{};
}
SpriteResource RenderSystem::loadParticleSprite(const std::string& name, const std::string& mode) {
  return (void)name, (void)mode, SpriteResource();
}

// ---- particles ----
void RenderSystem::loadSpritesheet() {}
void RenderSystem::updateTexelSize(RenderContext& context) { (void)context; }
void RenderSystem::drawParticleSets(RenderLayer layer, RenderContext& context) { (void)layer, (void)context; }
template <int N>
void RenderSystem::buildParticleQuads(RenderLayer layer, sf::VertexArray& vertices, const ParticleEmitterState<N>& batch,
                                      QuadCache* cache) {
  (void)layer, (void)vertices, (void)batch, (void)cache;
}
template <int N>
void RenderSystem::drawParticleBatch(RenderLayer layer, RenderContext& context, const ParticleEmitterState<N>& batch) {
  (void)layer, (void)context, (void)batch;
}
template void RenderSystem::buildParticleQuads<256>(RenderLayer, sf::VertexArray&, const ParticleEmitterState<256>&,
                                                    QuadCache*);
template void RenderSystem::buildParticleQuads<2048>(RenderLayer, sf::VertexArray&, const ParticleEmitterState<2048>&,
                                                     QuadCache*);
template void RenderSystem::buildParticleQuads<4096>(RenderLayer, sf::VertexArray&, const ParticleEmitterState<4096>&,
                                                     QuadCache*);
template void RenderSystem::buildParticleQuads<8192>(RenderLayer, sf::VertexArray&, const ParticleEmitterState<8192>&,
                                                     QuadCache*);
template void RenderSystem::drawParticleBatch<256>(RenderLayer, RenderContext&, const ParticleEmitterState<256>&);
template void RenderSystem::drawParticleBatch<2048>(RenderLayer, RenderContext&, const ParticleEmitterState<2048>&);
sf::BlendMode ParticleBlendMode(int particleRenderType) {
  return particleRenderType == 1 || particleRenderType == 2 || particleRenderType == 4 ? sf::BlendAdd : sf::BlendAlpha;
}

}  // namespace tq
