// The renderer's light sprites (torch texture, distortion sources, flares),
// the iris mask of screen transitions and the debug overlays (chunk borders,
// grids, physics shapes).

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>

#include <cstdint>

#include "tq/physics/physicssystem.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/sprites/lightsprites.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/system/core/core.h"
#include "tq/world/world.h"

namespace tq {

namespace {

// The character whose vision warps the screen around the player.
constexpr std::uint16_t kWarpingVisionCharacter = 264;

const sf::Color kTorchColour(255, 150, 0, 80);
const sf::Color kFlareBase(255, 150, 0, 128);

// r, g and b times f (truncated); alpha kept.
sf::Color Dimmed(const sf::Color& c, float f) {
  return sf::Color(static_cast<sf::Uint8>(static_cast<float>(c.r) * f), static_cast<sf::Uint8>(static_cast<float>(c.g) * f),
                   static_cast<sf::Uint8>(static_cast<float>(c.b) * f), c.a);
}

bool IsWhiteProjectile(int kind) { return kind == 0 || kind == 7 || kind == 8; }

const EntityLights& FrameLights() {
  static const EntityLights kNone;
  return gCore != nullptr && gCore->renderSystem != nullptr ? gCore->renderSystem->mLights : kNone;
}

void AddEach(std::vector<LightSpriteDraw>& out, const std::vector<sf::Vector2<double>>& points, LightSpriteKind kind,
             float scale, const sf::Color& colour) {
  for (const sf::Vector2<double>& p : points) out.push_back({kind, p, scale, colour});
}

// The corners of the polygon a light sprite is drawn as: the light pictures
// are discs of light, clear towards the corners of their squares, and the
// software rasterizer pays for every pixel a quad covers, clear or not.
constexpr int kLightSides = 16;

// The farthest a texel with any cover lies from the picture's centre, with
// the reach of the smooth filter (a texel's diagonal); zero when that is not
// inside the square.
float CoverReach(const sf::Texture& texture) {
  const sf::Image image = texture.copyToImage();
  const sf::Vector2u size = image.getSize();
  if (size.x == 0 || size.y == 0) return 0.0f;
  const float cx = static_cast<float>(size.x) * 0.5f;
  const float cy = static_cast<float>(size.y) * 0.5f;
  float farthest = 0.0f;
  for (unsigned y = 0; y < size.y; ++y) {
    for (unsigned x = 0; x < size.x; ++x) {
      if (image.getPixel(x, y).a == 0) continue;
      farthest = std::max(farthest, std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy));
    }
  }
  const float reach = (farthest + 1.5f) / std::cos(3.14159265f / kLightSides);
  return reach < std::min(cx, cy) ? reach : 0.0f;
}

// Draws the records with the core's textured program bound, each as the
// sprite would be (at its place, scale and colour), the records of one
// picture in a row in one go, then leaves the three light sprites at scale 1
// and opaque white.
void DrawLightSprites(Renderer& r, RenderContext& context, const std::vector<LightSpriteDraw>& draws,
                      const sf::RenderStates& states) {
  if (gCore == nullptr || gCore->camera == nullptr || gCore->defaultTexturedShader == nullptr) return;
  const Camera& camera = *gCore->camera;
  auto& shader = static_cast<Shaders::default_textured&>(*gCore->defaultTexturedShader);
  context.bindShader(shader);
  shader.setTexture(sf::Shader::CurrentTexture);
  Sprite* sprites[] = {&r.mTorchHaloSprite, &r.mTorchFlareSimpleSprite, &r.mTorchFlareHardSprite};
  std::vector<sf::Vertex> vertices;
  int batchKind = -1;
  auto flush = [&] {
    if (batchKind < 0 || vertices.empty()) return;
    sf::RenderStates batchStates(states);
    batchStates.texture = sprites[batchKind]->getTexture();
    context.drawVerticesWithBoundShader(vertices.data(), vertices.size(), sf::Triangles, batchStates);
    vertices.clear();
  };
  for (const LightSpriteDraw& d : draws) {
    const int kind = static_cast<int>(d.kind);
    Sprite& sprite = *sprites[kind];
    const sf::Texture* texture = sprite.getTexture();
    if (texture == nullptr) continue;
    if (kind != batchKind) {
      flush();
      batchKind = kind;
    }
    if (r.mLightReachOf[kind] != texture) {
      r.mLightReach[kind] = CoverReach(*texture);
      r.mLightReachOf[kind] = texture;
    }
    const sf::IntRect rect = sprite.getTextureRect();
    const sf::Vector2f origin = sprite.getOrigin();
    const sf::Vector2f at = camera.worldToView(d.position);
    const sf::Vector2f centre(static_cast<float>(rect.left) + static_cast<float>(rect.width) * 0.5f,
                              static_cast<float>(rect.top) + static_cast<float>(rect.height) * 0.5f);
    auto vertex = [&](sf::Vector2f texel) {
      const sf::Vector2f local(texel.x - static_cast<float>(rect.left), texel.y - static_cast<float>(rect.top));
      return sf::Vertex(at + (local - origin) * d.scale, d.colour, texel);
    };
    const float reach = r.mLightReach[kind];
    if (reach > 0.0f) {
      for (int i = 0; i < kLightSides; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / kLightSides;
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / kLightSides;
        vertices.push_back(vertex(centre));
        vertices.push_back(vertex(centre + sf::Vector2f(std::cos(a0), std::sin(a0)) * reach));
        vertices.push_back(vertex(centre + sf::Vector2f(std::cos(a1), std::sin(a1)) * reach));
      }
    } else {
      const sf::Vector2f corner[4] = {
          {static_cast<float>(rect.left), static_cast<float>(rect.top)},
          {static_cast<float>(rect.left + rect.width), static_cast<float>(rect.top)},
          {static_cast<float>(rect.left + rect.width), static_cast<float>(rect.top + rect.height)},
          {static_cast<float>(rect.left), static_cast<float>(rect.top + rect.height)}};
      for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(vertex(corner[i]));
    }
  }
  flush();
  for (Sprite* sprite : sprites) {
    sprite->setScale(1.0f, 1.0f);
    sprite->setColor(sf::Color::White);
  }
  context.unbindShader();
}

}  // namespace

std::vector<LightSpriteDraw> TorchLightSprites(const Renderer& r, const EntityLights& lights) {
  std::vector<LightSpriteDraw> out;
  AddEach(out, r.mTorchLights, LightSpriteKind::Halo, 0.125f, kTorchColour);
  AddEach(out, r.mGlowLights, LightSpriteKind::Halo, 0.125f, kTorchColour);
  for (const Renderer::LightPoint& p : r.mProjectileLights) {
    const sf::Color colour = IsWhiteProjectile(p.kind) ? sf::Color(255, 255, 255, 160) : sf::Color(255, 229, 0, 160);
    out.push_back({LightSpriteKind::Halo, p.position, 0.0625f, colour});
  }
  for (const RenderSystem::EntityLight& light : lights) {
    if (!light.pointLight || !(light.radius > 0.0f)) continue;
    out.push_back({LightSpriteKind::Halo, light.position, light.radius * 2.0f / 128.0f, light.colour});
  }
  return out;
}

std::vector<LightSpriteDraw> DistortionSprites(const Renderer& r, const EntityLights& lights) {
  std::vector<LightSpriteDraw> out;
  AddEach(out, r.mTorchLights, LightSpriteKind::Halo, 0.125f, sf::Color(255, 255, 255, 128));
  AddEach(out, r.mGlowLights, LightSpriteKind::Halo, 0.125f, sf::Color::White);
  for (const Renderer::LightPoint& p : r.mProjectileLights) {
    if (p.kind == 8) continue;
    out.push_back({LightSpriteKind::Halo, p.position, 0.0625f, sf::Color(255, 255, 255, 80)});
  }
  for (const RenderSystem::EntityLight& light : lights) {
    if (!light.pointLight || !(light.radius > 0.0f) || !(light.intensity > 0.0f)) continue;
    out.push_back({LightSpriteKind::Halo, light.position, light.intensity * light.radius / 128.0f,
                   sf::Color(255, 255, 255, light.colour.a)});
  }
  if (r.mVisionEffectsEnabled && r.mPlayerCharacterId == kWarpingVisionCharacter)
    out.push_back({LightSpriteKind::Halo, r.mPlayerPosition, 0.75f, sf::Color::White});
  return out;
}

std::vector<LightSpriteDraw> FlareSprites(const Renderer& r, const EntityLights& lights) {
  std::vector<LightSpriteDraw> out;
  const sf::Color base = Dimmed(kFlareBase, 0.08f);
  AddEach(out, r.mTorchLights, LightSpriteKind::Halo, 0.0625f, base);
  AddEach(out, r.mGlowLights, LightSpriteKind::Halo, 0.0625f, base);
  for (const RenderSystem::EntityLight& light : lights) {
    if (!light.pointLight || !(light.radius > 0.0f)) continue;
    out.push_back({LightSpriteKind::FlareSimple, light.position, light.radius * 0.03125f, Dimmed(light.colour, 0.1f)});
  }
  for (const RenderSystem::EntityLight& light : lights) {
    if (!light.pointLight || !(light.radius > 0.0f) || !light.hardFlare) continue;
    out.push_back({LightSpriteKind::FlareHard, light.position, light.radius * 0.03125f, Dimmed(light.colour, 0.032f)});
  }
  return out;
}

void Renderer::drawTorchLights(RenderContext& context) {
  const std::vector<LightSpriteDraw> draws = TorchLightSprites(*this, FrameLights());
  if (draws.empty()) return;
  DrawLightSprites(*this, context, draws, sf::RenderStates::Default);
}

void Renderer::drawDistortionSources(RenderContext& context) {
  DrawLightSprites(*this, context, DistortionSprites(*this, FrameLights()), sf::RenderStates::Default);
}

void Renderer::drawFlares(RenderContext& context) {
  const std::vector<LightSpriteDraw> draws = FlareSprites(*this, FrameLights());
  if (draws.empty()) return;
  DrawLightSprites(*this, context, draws, sf::RenderStates(sf::BlendAdd));
}

void Renderer::drawPhysicsDebug(RenderContext& context) {
  context.fillScreen(sf::Color(0, 0, 0, 128), sf::RenderStates::Default);
  if (gCore == nullptr || gCore->defaultUntexturedShader == nullptr) return;
  context.pushView(ViewMode::World);
  context.bindShader(*gCore->defaultUntexturedShader);
  const double left = mViewRect.left;
  const double top = mViewRect.top;
  DrawPhysicsFixtures(context, {left, top - mViewRect.height}, {left + mViewRect.width, top});
  context.unbindShader();
  context.popView();
}

RenderTextureHandle Renderer::drawIrisMask(RenderContext& context, float radius, double x, double y) {
  RenderTextureManager* pool = gCore != nullptr ? gCore->renderTextureManager : nullptr;
  if (pool == nullptr || !pool->hasFreeTexture()) {
    context.clear(sf::Color::Black);
    return RenderTextureHandle();
  }
  RenderTextureHandle mask = pool->acquireTexture();
  try {
    context.bindFBO(mask.get());
    context.clear(sf::Color::Black);
    if (radius >= 0.0f) {
      sf::CircleShape circle(radius, 32);
      circle.setOrigin(radius, radius);
      circle.setPosition(static_cast<float>(x), static_cast<float>(y));
      circle.setFillColor(sf::Color::White);
      circle.setOutlineThickness(0.0f);
      context.pushView(ViewMode::Screen);
      context.draw(circle, sf::RenderStates::Default);
      context.popView();
    }
    context.unbindFBO();
    context.flush();
    context.drawRenderTexture(mask.get(), sf::RenderStates(sf::BlendMultiply), 1.0f, 1.0f);
  } catch (...) {
    // The caller never sees the handle: give it back here.
    pool->returnTexture(mask);
    throw;
  }
  return mask;
}

namespace {

constexpr int kChunk = 256;
const sf::Color kGridColour(255, 255, 255, 64);
const sf::Color kFineGridColour(255, 255, 255, 32);

// A rectangle outline in render coordinates.
void DrawOutline(RenderContext& context, sf::Vector2f position, sf::Vector2f size, float thickness) {
  sf::RectangleShape rect(size);
  rect.setPosition(position);
  rect.setFillColor(sf::Color::Transparent);
  rect.setOutlineColor(kGridColour);
  rect.setOutlineThickness(thickness);
  context.draw(rect, sf::RenderStates::Default);
}

void AddLine(sf::VertexArray& lines, sf::Vector2f a, sf::Vector2f b, const sf::Color& colour) {
  lines.append(sf::Vertex(a, colour));
  lines.append(sf::Vertex(b, colour));
}

}  // namespace

void Renderer::drawChunkBorders(RenderContext& context) {
  if (gCore == nullptr || gCore->camera == nullptr) return;
  const Camera& camera = *gCore->camera;
  const int ox = static_cast<int>(camera.getOriginChunk().x);
  const int oy = static_cast<int>(camera.getOriginChunk().y);
  const float c = camera.getSnappedViewCentre().y;
  const int left = mLeftChunk;
  const int right = mRightChunk;
  const int bottom = mBottomChunk;
  const int top = mTopChunk;
  const float mirror = 2.0f * c - 256.0f;

  // Sizes at 8 per block, drawn at an eighth.
  auto frame = [&](float w, float h, float x, float y) {
    sf::RectangleShape rect(sf::Vector2f(w, h));
    rect.setScale(0.125f, 0.125f);
    rect.setPosition(x, y);
    rect.setFillColor(sf::Color::Black);
    context.draw(rect, sf::RenderStates::Default);
  };
  const float tall = static_cast<float>((top - bottom + 3) * 2048);
  const float wide = static_cast<float>((right - left + 3) * 2048);
  const float outerLeft = static_cast<float>((left - ox) * kChunk - kChunk);
  const float outerTop = mirror - static_cast<float>((top - oy) * kChunk + kChunk);
  frame(2048.0f, tall, outerLeft, outerTop);
  frame(2048.0f, tall, static_cast<float>((right - ox + 1) * kChunk), outerTop);
  frame(wide, 2048.0f, outerLeft, mirror - static_cast<float>((bottom - oy) * kChunk - kChunk));
  frame(wide, 2048.0f, outerLeft, mirror - static_cast<float>((top - oy + 1) * kChunk));
}

void Renderer::drawSubChunkGrid(RenderContext& context) {
  if (gCore == nullptr || gCore->camera == nullptr) return;
  const Camera& camera = *gCore->camera;
  for (std::int32_t cy = mBottomChunk; cy <= mTopChunk; ++cy) {
    for (std::int32_t cx = mLeftChunk; cx <= mRightChunk; ++cx) {
      for (int sy = 0; sy < 16; ++sy) {
        for (int sx = 0; sx < 16; ++sx) {
          // The sub-chunk's top-left corner.
          const sf::Vector2<double> corner(cx * 256.0 + sx * 16.0, cy * 256.0 + sy * 16.0 + 16.0);
          DrawOutline(context, camera.worldToView(corner), {16.0f, 16.0f}, 0.0625f);
        }
      }
    }
  }
  if (gCore->world == nullptr) return;
  const sf::IntRect& b = gCore->world->bounds;
  const sf::Vector2f topLeft = camera.worldToView({double(b.left), double(b.top)});
  const sf::Vector2f bottomRight = camera.worldToView({double(b.left) + b.width, double(b.top) - b.height});
  for (float grow : {0.0f, 0.25f}) {
    DrawOutline(context, topLeft - sf::Vector2f(grow, grow), bottomRight - topLeft + sf::Vector2f(2 * grow, 2 * grow),
                0.125f);
  }
}

void Renderer::drawBlockGrid(RenderContext& context) {
  if (gCore == nullptr || gCore->camera == nullptr) return;
  const Camera& camera = *gCore->camera;
  sf::VertexArray lines(sf::Lines);
  for (std::int32_t cy = mBottomChunk; cy <= mTopChunk; ++cy) {
    for (std::int32_t cx = mLeftChunk; cx <= mRightChunk; ++cx) {
      const double x0 = cx * 256.0;
      const double y0 = cy * 256.0;
      for (int step : {4, 1}) {
        const sf::Color& colour = step == 4 ? kGridColour : kFineGridColour;
        for (int i = 0; i < kChunk; i += step) {
          AddLine(lines, camera.worldToView({x0 + i, y0}), camera.worldToView({x0 + i, y0 + kChunk}), colour);
          AddLine(lines, camera.worldToView({x0, y0 + i}), camera.worldToView({x0 + kChunk, y0 + i}), colour);
        }
      }
    }
  }
  context.draw(lines, sf::RenderStates::Default);
}

}  // namespace tq
