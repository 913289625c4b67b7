#include "tq/renderer/renderer.h"

#include "tq/world/world.h"

namespace tq {

namespace {

constexpr std::int64_t kViewMargin = 6;

}  // namespace

Renderer::Renderer() {
  mTorchLights.reserve(512);
  mGlowLights.reserve(512);
  mProjectileLights.reserve(256);
}

Renderer::~Renderer() = default;

bool Renderer::isInView(const WorldPosition& p) const {
  return isInView(static_cast<std::uint32_t>(p.x), static_cast<std::uint32_t>(p.y));
}

bool Renderer::isInView(std::uint32_t x, std::uint32_t y) const {
  // In 64 bits: near the world's left or bottom edge the margin reaches
  // below zero, which unsigned arithmetic would wrap into an empty test.
  const ViewRect& r = mViewRect;
  const std::int64_t cx = x;
  const std::int64_t cy = y;
  const std::int64_t left = r.left;
  const std::int64_t top = r.top;
  return left - kViewMargin <= cx && cx <= left + r.width + kViewMargin && top - r.height - kViewMargin <= cy &&
         cy <= top + kViewMargin;
}

bool Renderer::blurLayer(RenderContext& context, const sf::RenderTexture& layer, RenderTextureFBO& temporary) {
  return blurLayerForWindow(context, layer, temporary);
}

void Renderer::restoreGpuResources() {
  // Nothing yet: the renderer's textures and programs arrive with its start.
}

void Renderer::onGraphicsSettingsChanged(const GraphicsSettings&, const GraphicsSettings&) {
  // The tile renderer and render-texture rebuild arrive with the renderer's
  // passes.
}

}  // namespace tq
