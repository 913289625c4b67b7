#include "support/frame_draw.h"

#include <SFML/OpenGL.hpp>

#include <chrono>

#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"

namespace tq::bench {

void AllOptionsOn() {
  tq::GraphicsSettings& g = tq::gCore->graphicsSettings;
  g.graphicsLevel = 2;
  g.backgroundQuality = 2;
  g.glow = true;
  g.distortion = true;
  g.motionBlur = true;
  g.dropShadow = true;
  g.reflections = true;
  g.lighting = true;
  g.tileModeFBO = true;
  g.renderLazily = true;
  g.enableParticles = true;
  g.betterPhysics = true;
  g.legacyRenderer = false;
}

DrawCounts TimedDraw(tq::RenderContext& context, bool composed) {
  tq::Renderer& renderer = *tq::gCore->renderer;
  glFinish();
  const int drawCalls = context.mDrawCalls;
  const int fboBinds = context.mFBOBinds;
  const int shaderBinds = context.mShaderBinds;
  const auto start = std::chrono::steady_clock::now();
  if (composed) {
    renderer.drawComposited(context);
  } else {
    renderer.drawSimple(context);
  }
  context.flush();
  glFinish();
  DrawCounts counts;
  counts.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  counts.drawCalls = context.mDrawCalls - drawCalls;
  counts.fboBinds = context.mFBOBinds - fboBinds;
  counts.shaderBinds = context.mShaderBinds - shaderBinds;
  return counts;
}

}  // namespace tq::bench
