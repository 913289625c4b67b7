// Parts of the render system still being written (see core_systems.cpp).

#include "tq/renderer/rendercontext.h"
#include "tq/renderer/rendereffect.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/shaders.h"
#include "tq/system/entity.h"

namespace tq {

// ---- update ----
void RenderSystem::update(int phase, double dt) { (void)phase, (void)dt; }
bool RenderSystem::isNearGlow(int x, int y) const { return (void)x, (void)y, false; }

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
