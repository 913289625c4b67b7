// Small drawings both draw paths make inside their passes: the ground fog,
// the block highlight, the physics system's loose particles and the
// streaks and lights of its bullets.

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "tq/common/colour.h"
#include "tq/common/data/resourceid.h"
#include "tq/physics/physicsdrawdata.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/overlaydraw.h"
#include "tq/renderer/gl/rendercheck.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {

namespace {

// The centre chunk's columns, where the fog lies.
constexpr float kFogLeft = 256.0f;
constexpr float kFogRight = 512.0f;
constexpr float kFogBandHeight = 64.0f;
// Below this much under the fog line there is only dark under the band.
constexpr double kFogDarkStart = 320.0;
constexpr float kFogBottom = 256.0f;
constexpr float kStreakHalfWidth = 0.15625f;
constexpr double kProjectileViewMargin = 12.0;

const sf::Color kOpaqueBlack(0, 0, 0, 255);

sf::Color Streak(int r, int g, int b, int a) {
  return {static_cast<sf::Uint8>(r), static_cast<sf::Uint8>(g), static_cast<sf::Uint8>(b), static_cast<sf::Uint8>(a)};
}

int FogKind() {
  const World* world = gCore->world;
  if (world == nullptr || world->region == nullptr) return 0;
  return world->region->attributes.kindB;
}

}  // namespace

sf::Color ProjectileColour(int kind) {
  switch (kind) {
    case 2: return Streak(255, 181, 75, 255);
    case 3: return Streak(0, 0, 0, 255);
    case 4:
    case 5:
    case 9: return Streak(150, 150, 225, 255);
    case 6: return Streak(246, 246, 246, 255);
    case 8: return Streak(128, 128, 128, 255);
    default: return Streak(255, 255, 225, 255);
  }
}

sf::Color ProjectileGlowColour(int kind) {
  switch (kind) {
    case 0:
    case 7: return Streak(255, 255, 225, 96);
    case 2: return Streak(249, 249, 172, 96);
    case 3: return Streak(0, 0, 0, 96);
    case 4:
    case 5:
    case 9: return Streak(150, 150, 225, 96);
    case 6: return Streak(246, 246, 246, 96);
    default: return Streak(0, 0, 0, 0);  // no glow
  }
}

bool AppendProjectileStreak(sf::Vertex* buffer, std::size_t& used, std::size_t capacity, sf::Vector2f head,
                            sf::Vector2f tail, const sf::Color& colour) {
  if (capacity < 6 || used >= capacity - 5) return false;
  const sf::Vector2f d = tail - head;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  const sf::Vector2f n = length < 0.01f ? sf::Vector2f(0.0f, 0.0f) : sf::Vector2f(d.y, -d.x) / length;
  const sf::Vector2f middle = head + 0.5f * d;
  const sf::Vector2f points[6] = {head, middle + kStreakHalfWidth * n, tail,
                                  tail, middle - kStreakHalfWidth * n, head};
  for (const sf::Vector2f& p : points) buffer[used++] = sf::Vertex(p, colour);
  return true;
}

sf::Color EmissiveParticleColour(std::uint8_t kind) {
  static const sf::Color kWater =
      LerpColor(LerpColor(sf::Color(55, 129, 209, 196), 0.5, sf::Color(13, 112, 210, 196)), 0.5, kOpaqueBlack);
  static const sf::Color kLava =
      LerpColor(LerpColor(sf::Color(255, 113, 0, 255), 0.5, sf::Color(247, 181, 45, 255)), 0.1, kOpaqueBlack);
  switch (kind) {
    case 0:
    case 5: return kWater;
    case 1: return sf::Color(4, 69, 32, 255);
    case 2: return kLava;
    case 4: return sf::Color(88, 72, 59, 255);
    default: return kOpaqueBlack;
  }
}

std::size_t BuildParticleQuads(const PhysicsParticleRing& ring, bool emissive, const Camera& camera, sf::Vertex* out,
                               std::size_t capacity) {
  constexpr std::size_t kSlots = PhysicsParticleRing::kSlots;
  const std::size_t visits = std::min(ring.count, kMaxDrawnEntries);
  std::size_t used = 0;
  for (std::size_t i = 0; i < visits && used + 4 <= capacity; ++i) {
    const std::size_t slot = (ring.oldest + i) % kSlots;
    const PhysicsParticle& p = ring.slots[slot];
    if (!p.active) continue;
    sf::Color colour;
    if (!emissive) {
      if (p.fluidDrop) continue;
      colour = p.colour;
    } else {
      if (!p.fluidDrop || slot % 2 == 0) continue;
      colour = EmissiveParticleColour(p.fluidKind);
    }
    const sf::Vector2f v = camera.worldToView(p.position);
    const float left = v.x - p.width * 0.5f;
    const float right = v.x + p.width * 0.5f;
    const float bottom = v.y + p.height;
    out[used++] = sf::Vertex({left, v.y}, colour);
    out[used++] = sf::Vertex({right, v.y}, colour);
    out[used++] = sf::Vertex({right, bottom}, colour);
    out[used++] = sf::Vertex({left, bottom}, colour);
  }
  return used;
}

sf::Color FogColourOfKind(int kind, std::uint8_t alpha) {
  static const sf::Color kColours[9] = {{0, 196, 0},     {0, 96, 0},    {0, 255, 0},
                                        {128, 128, 0},   {64, 64, 0},   {196, 196, 0},
                                        {128, 128, 128}, {64, 64, 64},  {196, 196, 196}};
  sf::Color colour = kind >= 1 && kind <= 9 ? kColours[kind - 1] : sf::Color(96, 128, 96);
  colour.a = alpha;
  return colour;
}

std::uint8_t SecondFogAlpha(int kind) {
  if (kind < 1 || kind > 9) return 0;
  static const std::uint8_t kAlpha[3] = {12, 24, 0};
  static const int kChoice[9] = {0, 2, 1, 0, 2, 1, 0, 2, 1};
  return kAlpha[kChoice[kind - 1]];
}

sf::Color Renderer::fogColour(std::uint8_t alpha) const { return FogColourOfKind(FogKind(), alpha); }

void Renderer::drawFog(RenderContext& context, float textureOffset, std::uint8_t alpha,
                       const sf::RenderStates& states) {
  if (mFogTexture == nullptr) {
    sf::Texture* texture = TextureManager::getTexture(GetResourceID("png/bg/new/fog"));
    TQ_CHECK_OR_RETURN(texture != nullptr, "");
    texture->setRepeated(true);
    mFogTexture = texture;
  }
  const double fogLine = gCore->world->fogHeight;
  const float bottom = static_cast<float>(fogLine);
  const float top = static_cast<float>(fogLine - kFogBandHeight);
  const sf::Color dark(0, 0, 0, alpha);
  const sf::Color fog = fogColour(alpha);
  const float u = static_cast<float>(mTime * 12.0 + static_cast<double>(textureOffset) * 512.0);

  context.pushView(ViewMode::World);
  const sf::Vertex band[4] = {
      sf::Vertex({kFogLeft, top}, dark, {u, 256.0f}),
      sf::Vertex({kFogRight, top}, dark, {u + 2048.0f, 256.0f}),
      sf::Vertex({kFogRight, bottom}, fog, {u + 2048.0f, 0.0f}),
      sf::Vertex({kFogLeft, bottom}, fog, {u, 0.0f}),
  };
  sf::RenderStates textured = states;
  textured.texture = mFogTexture;
  context.drawVertices(band, 4, sf::Quads, textured);

  if (fogLine - kFogDarkStart > 0.0) {
    const sf::Vertex below[4] = {
        sf::Vertex({kFogLeft, kFogBottom}, dark),
        sf::Vertex({kFogRight, kFogBottom}, dark),
        sf::Vertex({kFogRight, top}, dark),
        sf::Vertex({kFogLeft, top}, dark),
    };
    sf::RenderStates plain = states;
    plain.texture = nullptr;
    context.drawVertices(below, 4, sf::Quads, plain);
  }
  context.popView();
}

void Renderer::drawBlockHighlight(RenderContext& context) {
  const Camera* camera = gRenderHost.camera;
  if (camera == nullptr) return;  // no world on screen
  Sprite sprite = mBlockHighlightSprites[mBlockHighlight.stage];
  sprite.setPosition(camera->worldToView(
      {static_cast<double>(mBlockHighlight.x), static_cast<double>(mBlockHighlight.y)}));
  context.drawWithShader(sprite, sf::RenderStates::Default);
}

void Renderer::drawPhysicsParticles(RenderContext& context, bool emissiveOnly, bool glowColours) {
  if (const PhysicsParticleRing* ring = GetPhysicsParticles(gCore->physicsSystem)) {
    drawPhysicsParticles(context, *ring, emissiveOnly, glowColours);
  } else {
    static const PhysicsParticleRing kNone;
    drawPhysicsParticles(context, kNone, emissiveOnly, glowColours);
  }
}

void Renderer::drawPhysicsParticles(RenderContext& context, const PhysicsParticleRing& ring, bool emissiveOnly,
                                    bool glowColours) {
  if (emissiveOnly && !glowColours) return;
  const Camera* camera = gRenderHost.camera;
  if (camera == nullptr) return;  // no world on screen
  if (mParticleVertices.empty()) mParticleVertices.resize(kParticleVertexCapacity);
  const std::size_t count =
      BuildParticleQuads(ring, emissiveOnly, *camera, mParticleVertices.data(), mParticleVertices.size());
  context.drawVertices(mParticleVertices.data(), count, sf::Quads, sf::RenderStates::Default);
}

void Renderer::updateProjectileLights() { updateProjectileLights(GetPhysicsBullets(gCore->physicsSystem)); }

void Renderer::updateProjectileLights(std::span<PhysicsBullet> bullets) {
  const bool lighting = gCore->graphicsSettings.lighting;
  const double left = static_cast<double>(mViewRect.left) - kProjectileViewMargin;
  const double right = static_cast<double>(mViewRect.left) + mViewRect.width + kProjectileViewMargin;
  const double top = static_cast<double>(mViewRect.top) + kProjectileViewMargin;
  const double bottom = static_cast<double>(mViewRect.top) - mViewRect.height - kProjectileViewMargin;
  const std::size_t visits = std::min(bullets.size(), kMaxDrawnEntries);
  for (std::size_t i = 0; i < visits; ++i) {
    PhysicsBullet& b = bullets[i];
    if (b.dying) continue;
    b.inView = left <= b.position.x && b.position.x <= right && bottom <= b.position.y && b.position.y <= top;
    if (lighting && mProjectileLights.size() < kMaxProjectileLights)
      mProjectileLights.push_back({(b.position + b.previousPosition) * 0.5, b.type});
  }
}

void Renderer::drawProjectiles(RenderContext& context, bool glowColours) {
  drawProjectiles(context, GetPhysicsBullets(gCore->physicsSystem), glowColours);
}

void Renderer::drawProjectiles(RenderContext& context, std::span<const PhysicsBullet> bullets, bool glowColours) {
  const Camera* camera = gRenderHost.camera;
  if (camera == nullptr) return;  // no world on screen
  if (mStreakVertices.empty()) mStreakVertices.resize(kStreakVertexCapacity);
  mStreakVertexCount = 0;
  const std::size_t visits = std::min(bullets.size(), kMaxDrawnEntries);
  for (std::size_t i = 0; i < visits; ++i) {
    const PhysicsBullet& b = bullets[i];
    if (b.dying || !b.inView) continue;
    const sf::Color colour = glowColours ? ProjectileGlowColour(b.type) : ProjectileColour(b.type);
    if (colour.a == 0) continue;
    const float speed = std::sqrt(b.velocity.x * b.velocity.x + b.velocity.y * b.velocity.y);
    const sf::Vector2f direction = speed < 0.01f ? sf::Vector2f(0.0f, 0.0f) : b.velocity / speed;
    const double length = std::clamp(speed, 1.0f, 2.0f);
    const sf::Vector2<double> end(b.previousPosition.x + direction.x * length,
                                  b.previousPosition.y + direction.y * length);
    AppendProjectileStreak(mStreakVertices.data(), mStreakVertexCount, mStreakVertices.size(),
                           camera->worldToView(b.previousPosition), camera->worldToView(end), colour);
  }
  context.drawVertices(mStreakVertices.data(), mStreakVertexCount, sf::Triangles, sf::RenderStates::Default);
}

}  // namespace tq
