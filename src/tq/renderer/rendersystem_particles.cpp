// The render system's sprite sheet, its particle sprites and the particle
// quads: every particle becomes one textured quad cut from the sprite sheet.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/particlesystem.h"

namespace tq {

namespace {

struct ParticleSpriteName {
  const char* name;
  const char* mode;  // empty: the map's default animation
};

// The order is the index a particle's type and size select (particleSprite).
constexpr ParticleSpriteName kParticleSprites[RenderSystem::kParticleSpriteCount] = {
    {"p1", ""},     {"p2", ""},     {"p3", ""},     {"p4", ""},     {"p5", ""},     {"p6", ""},
    {"o1", ""},     {"o2", ""},     {"o3", ""},     {"o4", ""},     {"o5", ""},     {"o6", ""},
    {"x3", ""},     {"x3b", ""},    {"x4", ""},     {"x5", ""},     {"x5b", ""},    {"x5c", ""},
    {"x6", ""},     {"x6b", ""},    {"g1", ""},     {"g2", ""},     {"g3", ""},     {"g4", ""},
    {"fx", "glt1"}, {"fx", "glt2"}, {"fx", "glt3"}, {"fx", "glt4"}, {"fx", "poln"}, {"fx", "rust"},
    {"fx", "sqre"}, {"fx", "sped"}, {"fx", "heal"}, {"fx", "glph"}, {"fx", "rd_1"}, {"fx", "rd_2"},
    {"fx", "flkr"}, {"fx", "bg_1"}, {"fx", "bg_2"}, {"fx", "bg_3"}, {"fx", "powr"}, {"fx", "curs"},
    {"fx", "blod"}, {"fx", "magk"}, {"fx", "fire"}, {"fx", "bubl"},
};

constexpr int kFirstPlain = 0;   // "p1".."p6"
constexpr int kFirstRing = 6;    // "o1".."o6"
constexpr int kFirstGlow = 20;   // "g1".."g4"
constexpr int kFirstEffect = 24;  // the "fx" modes, types 4 to 25
constexpr int kSparkX3 = 12, kSparkX3b = 13, kSparkX4 = 14, kSparkX5 = 15, kSparkX6 = 18, kSparkX6b = 19;

// floor(size x 8), held in -1..64: the rule only ever compares the step with
// 0 and with a frame count of at most 16, and this keeps odd sizes defined.
int SizeStep(float size) {
  const float step = std::floor(size * 8.0f);
  if (!(step > -1.0f)) return -1;
  if (step > 64.0f) return 64;
  return static_cast<int>(step);
}

// A colour channel as the particle builder stores it: the integer part taken
// modulo 256. Values past the int range (never a real colour) give 0.
std::uint8_t WrapChannel(float value) {
  if (!(std::fabs(value) < 2147483648.0f)) return 0;
  return static_cast<std::uint8_t>(static_cast<std::int32_t>(value));
}

std::uint8_t ScaleChannel(std::uint8_t value, float factor) {
  return static_cast<std::uint8_t>(std::clamp(static_cast<int>(static_cast<float>(value) * factor), 0, 255));
}

// Moves a coordinate down onto the texel grid. Subtracting the remainder of
// |c| would leave negative coordinates off the grid (-10.3 at 0.25 would
// become -10.35), so negative ones move down too (-10.5).
float SnapToTexel(float c, float texel) {
  if (!(texel > 0.0f)) return c;
  float rest = std::fmod(c, texel);
  if (rest < 0.0f) rest += texel;
  return c - rest;
}

}  // namespace

sf::BlendMode ParticleBlendMode(int particleRenderType) {
  return particleRenderType == 1 || particleRenderType == 2 || particleRenderType == 4 ? sf::BlendAdd : sf::BlendAlpha;
}

void RenderSystem::loadSpritesheet() {
  sf::Texture* tex = TextureManager::getTexture(GetResourceID("png/spritesheet"));
  TQ_CHECK(tex != nullptr) << "Can't find spritesheet.png";
  mSpritesheet = tex;

  for (int i = 0; i < kParticleSpriteCount; ++i) {
    mParticleSprites[i] = loadParticleSprite(kParticleSprites[i].name, kParticleSprites[i].mode);
  }

  delete mSpriteShader;
  mSpriteShader = nullptr;
  mSpriteShader = new Shaders::render_sprite;
  mSpriteShader->load();

  mGlowGrid.resize(kGlowGridSize, kGlowGridSize, 0);
  mAdditiveCount = 0;
  mEmitterKind2Count = 0;
  mEmitterKind3Count = 0;
}

SpriteResource RenderSystem::loadParticleSprite(const std::string& name, const std::string& mode) {
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const SpriteMap* sm = loader != nullptr ? loader->findSpriteMap(GetResourceID("sprite/particle/" + name)) : nullptr;
  TQ_CHECK(sm != nullptr) << "Can't load particle sprite: " << name;
  if (sm == nullptr) return SpriteResource();
  return sm->getSprite(mode.empty() ? sm->defaultAnimation : FourCC(mode));
}

RenderSystem::ParticleSpriteChoice RenderSystem::particleSprite(int type, float size, int variant) const {
  const int c = SizeStep(size);
  switch (type) {
    case 0:
      return {kFirstPlain + std::clamp(c, 0, 5), 0};
    case 1:
      return {kFirstRing + std::clamp(c, 0, 5), 0};
    case 2:
      switch (std::clamp(c, 0, 5)) {
        case 0:
          return {kFirstPlain, 0};
        case 1:
        case 2:
          return {variant % 2 == 0 ? kSparkX3 : kSparkX3b, 0};
        case 3:
          return {kSparkX4, 0};
        case 4:
          return {kSparkX5 + (variant % 3 + 3) % 3, 0};
        default:
          return {variant % 2 == 0 ? kSparkX6 : kSparkX6b, 0};
      }
    case 3:
      return {kFirstGlow + std::clamp(c, 0, 3), 0};
    default:
      break;
  }
  // Effect sprites play their frames forward as the particle shrinks.
  const int index = type >= 4 && type <= 25 ? kFirstEffect + (type - 4) : kFirstPlain;
  const int n = mParticleSprites[index].frameCount;
  const int step = std::max(c, 0);
  return {index, step <= n - 1 ? n - 1 - step : 0};
}

void RenderSystem::updateTexelSize(RenderContext& context) {
  const sf::Vector2f pixel = context.getPixelSize();
  // An eighth of a block rounded to whole target pixels, plus a quarter pixel.
  auto axis = [](float p) {
    const float q = p / 2.0f + 0.125f;
    return q - std::fmod(q, p) + p / 4.0f;
  };
  mTexelSize = {axis(pixel.x), axis(pixel.y)};
}

template <int N>
void RenderSystem::buildParticleQuads(RenderLayer layer, sf::VertexArray& vertices, const ParticleEmitterState<N>& batch,
                                      QuadCache* cache) {
  if (layer == RenderLayer::ParticlesEmit && !batch.drawEmissive) return;
  const bool halveAlpha = layer == RenderLayer::FireEmit;
  // Additive type-1 sets pile up; outside the legacy renderer they draw at an eighth of their colour.
  const float f = batch.particleRenderType == 1 && !gCore->graphicsSettings.legacyRenderer ? 0.125f : 1.0f;

  if (cache != nullptr) {
    if (cache->frame == mFrameCounter) {
      // Built by the other pass of this frame: only the colours change.
      const std::size_t count = cache->quads.getVertexCount();
      for (std::size_t i = 0; i < count; ++i) {
        sf::Vertex v = cache->quads[i];
        v.color.r = ScaleChannel(v.color.r, f);
        v.color.g = ScaleChannel(v.color.g, f);
        v.color.b = ScaleChannel(v.color.b, f);
        if (halveAlpha) v.color.a = static_cast<std::uint8_t>(v.color.a >> 1);
        vertices.append(v);
      }
      return;
    }
    cache->quads.clear();
    cache->frame = mFrameCounter;
  }

  const Camera& camera = *gCore->camera;
  const int count = std::min(batch.particleCount, N);
  const float alphaFactor = halveAlpha ? 0.5f : 1.0f;
  // A sprite without frames (a mode its map lacks) draws an empty rectangle.
  static const SpriteFrame empty{};
  int added = 0;
  for (int i = 0; i < count && added < kMaxQuadsPerBatch; ++i) {
    const Particle& p = batch.particles[i];
    if (p.life > p.lifeTotal - batch.drawDelay) continue;

    const ParticleSpriteChoice choice = particleSprite(p.variant, p.size, p.phase);
    const SpriteResource& sprite = mParticleSprites[choice.index];
    const SpriteFrame& frame =
        choice.frame >= 0 && static_cast<std::size_t>(choice.frame) < sprite.frames.size() ? sprite.frames[choice.frame]
                                                                                          : empty;

    const float fw = static_cast<float>(frame.width);
    const float fh = static_cast<float>(frame.height);
    const float width = p.scaleX * fw * mTexelSize.x;
    const float height = p.scaleY * fh * mTexelSize.y;
    const sf::Vector2<double> world = batch.localSpace ? batch.anchorPosition + p.position : p.position;
    const sf::Vector2f v = camera.worldToView(world);
    float left = v.x - width / 2.0f;
    float top = v.y - height / 2.0f;
    if (batch.pixelSnap) {
      left = SnapToTexel(left, mTexelSize.x);
      top = SnapToTexel(top, mTexelSize.y);
    }

    const float tl = static_cast<float>(frame.left);
    const float tt = static_cast<float>(frame.top);
    const sf::Vector2f corners[4] = {{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}};
    const sf::Vector2f texCoords[4] = {{tl, tt}, {tl + fw, tt}, {tl + fw, tt + fh}, {tl, tt + fh}};

    const sf::Color drawn(WrapChannel(p.colour[0] * 255.0f * f), WrapChannel(p.colour[1] * 255.0f * f),
                          WrapChannel(p.colour[2] * 255.0f * f), WrapChannel(p.colour[3] * 255.0f * alphaFactor));
    for (int k = 0; k < 4; ++k) vertices.append(sf::Vertex(corners[k], drawn, texCoords[k]));
    if (cache != nullptr) {
      const sf::Color stored(WrapChannel(p.colour[0] * 255.0f), WrapChannel(p.colour[1] * 255.0f),
                             WrapChannel(p.colour[2] * 255.0f), WrapChannel(p.colour[3] * 255.0f));
      for (int k = 0; k < 4; ++k) cache->quads.append(sf::Vertex(corners[k], stored, texCoords[k]));
    }
    ++added;
  }
}

template <int N>
void RenderSystem::drawParticleBatch(RenderLayer layer, RenderContext& context, const ParticleEmitterState<N>& batch) {
  mVertices.clear();
  buildParticleQuads(layer, mVertices, batch);
  sf::RenderStates states(ParticleBlendMode(batch.particleRenderType));
  states.texture = mSpritesheet;
  // The caller keeps the default textured program bound.
  context.drawWithBoundShader(mVertices, states);
  mVertices.clear();
}

void RenderSystem::drawParticleSets(RenderLayer layer, RenderContext& context) {
  const ParticleSystem* particles = gCore->particleSystem;
  if (particles == nullptr) return;

  auto& shader = static_cast<Shaders::default_textured&>(*gCore->defaultTexturedShader);
  context.bindShader(shader);
  shader.setTexture(sf::Shader::CurrentTexture);

  const ParticleEmitterState<4096>& fire = particles->mFireEmitter;
  const ParticleEmitterState<8192>& laser = particles->mLaserEmitter;
  const ParticleEmitterState<4096>& smoke = particles->mSmokeEmitter;
  TQ_CHECK(fire.particleRenderType == laser.particleRenderType);

  sf::RenderStates states(
      ParticleBlendMode(layer == RenderLayer::Smoke ? smoke.particleRenderType : fire.particleRenderType));
  states.texture = mSpritesheet;

  mVertices.clear();
  if (layer == RenderLayer::Fire) {
    buildParticleQuads(layer, mVertices, fire, &mFireCache);
    buildParticleQuads(layer, mVertices, laser, &mLaserCache);
  } else if (layer == RenderLayer::FireEmit) {
    if (fire.drawEmissive) buildParticleQuads(layer, mVertices, fire, &mFireCache);
    if (laser.drawEmissive) buildParticleQuads(layer, mVertices, laser, &mLaserCache);
  } else if (layer == RenderLayer::Smoke) {
    buildParticleQuads(layer, mVertices, smoke);
  }
  context.drawWithBoundShader(mVertices, states);
  context.unbindShader();
  mVertices.clear();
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

}  // namespace tq
