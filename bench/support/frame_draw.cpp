#include "support/frame_draw.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>

#include <chrono>

#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/scene.h"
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

void DrawAndShowLayers(tq::Scene& scene) {
  tq::CoreSystem& core = *tq::gCore;
  sf::RenderWindow& window = *core.window;
  if (core.renderLayerTexture != nullptr) {
    {
      tq::RenderContext main(core.renderLayerTexture, "Main");
      scene.draw(main, 0);
      main.flush();
      main.display();
    }
    tq::RenderContext ui(window, "UI");
    ui.clear(sf::Color::Black);
    ui.drawRenderTextureToWindow(*core.renderLayerTexture);
    scene.draw(ui, 1);
    ui.flush();
  } else if (core.renderToFBO() && core.renderLayerUIFBO != nullptr) {
    {
      tq::RenderContext main(core.renderLayerMainFBO, "Main");
      scene.draw(main, 0);
      main.flush();
      main.display();
    }
    {
      tq::RenderContext ui(core.renderLayerUIFBO, "UI");
      ui.clear(sf::Color(0, 0, 0, 0));
      scene.draw(ui, 1);
      ui.flush();
      ui.display();
    }
    (void)window.setActive(true);
    tq::RenderContext context(window, "window");
    context.clear(sf::Color::Black);
    core.presentFrame(context);
  } else {
    {
      tq::RenderContext main(window, "Main");
      scene.draw(main, 0);
    }
    tq::RenderContext ui(window, "UI");
    scene.draw(ui, 1);
  }
  window.display();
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
