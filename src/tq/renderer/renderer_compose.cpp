// The full frame: every layer is drawn into its own pooled texture, lit,
// glowed and shadowed there, and the scene passes join them. This half holds
// the entry and the layer passes, up to the lighting of the layers.

#include "tq/renderer/renderer_compose.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>

#include "tq/common/log.h"
#include "tq/common/profiler.h"
#include "tq/common/screenrect.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/effect/rendereffectblur.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/world/world.h"

namespace tq {

void DrawEntityLayer(RenderContext& context, int layer, int kind) {
  if (gCore->renderSystem != nullptr) gCore->renderSystem->draw(static_cast<RenderLayer>(layer), context, kind);
}

int AdditiveEntityCount() { return gCore->renderSystem != nullptr ? gCore->renderSystem->mAdditiveCount : 0; }

void DrawTileLayer(Renderer& renderer, RenderContext& context, TileRenderLayer layer, unsigned mode) {
  if (renderer.mTileRenderer) renderer.mTileRenderer->draw(context, layer, mode);
}

const sf::Texture* TextureOf(const RenderTextureHandle& handle) { return &handle.getTexture(); }

void Renderer::dumpPass(RenderContext& context, const char* label) {
  if (mDumpLabelHook != nullptr) mDumpLabelHook(mDumpLabelUser, label);
  dumpTarget(context, label);
}

void Renderer::dumpPass(RenderTextureFBO* texture, const char* label) {
  if (mDumpLabelHook != nullptr) mDumpLabelHook(mDumpLabelUser, label);
  dumpTextureIfRequested(texture->getRenderTexture(), label);
}

void DrawTileHighlight(Renderer& renderer, RenderContext& context, int tileLayer) {
  if (renderer.mBlockHighlight.shown && renderer.mBlockHighlight.tileLayer == tileLayer)
    renderer.drawBlockHighlight(context);
}

namespace {

void ToneMap(Renderer& renderer, ComposeFrame& f, const RenderTextureHandle& source,
             const sf::IntRect* area = nullptr) {
  Shaders::tone_map& program = *renderer.mToneMapShader;
  f.context.bindShader(program);
  program.setInvWindowSize(f.inverseSize);
  program.setTexture(TextureOf(source));
  if (area != nullptr)
    f.context.drawEffectOver(*area);
  else
    f.context.drawFullScreenEffect();
  f.context.unbindShader();
}

void Backdrop(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("Backdrop");
  RenderContext& c = f.context;
  c.bindFBO(f.backdrop.get());
  c.clear(sf::Color::Black);
  if (r.mDrawBackdrop) {
    const sf::Vector2<double> centre = f.camera.getCentre();
    r.drawBackdrop(c, centre.x, centre.y, f.horizon, f.zoom);
  }
  c.display();
  r.dumpPass(c, "backdrop");
}

void Background(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("Background");
  RenderContext& c = f.context;
  f.background = f.pool.acquireTexture();
  c.rebindFBO(f.background.get());
  c.clear(sf::Color::Transparent);
  c.pushView(ViewMode::Camera);
  r.drawChunkBorders(c);
  DrawTileLayer(r, c, TileRenderLayer::Background, 0);
  DrawTileHighlight(r, c, 2);
  DrawEntityLayer(c, 0, 0);
  r.dumpPass(c, "render_background");
  c.popView();
}

void Middleground(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("Middleground");
  RenderContext& c = f.context;
  f.middleground = f.pool.acquireTexture();
  c.rebindFBO(f.middleground.get());
  c.clear(sf::Color::Transparent);
  c.pushView(ViewMode::Camera);
  DrawTileLayer(r, c, TileRenderLayer::Midground, 0);
  DrawTileHighlight(r, c, 1);
  DrawEntityLayer(c, 1, 0);
  r.drawPhysicsParticles(c, false, false);
  r.drawPhysicsParticles(c, true, true);
  c.display();
  r.dumpPass(c, "render_middleground");
  c.popView();
}

void EmitForeground(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("EmitForeground");
  RenderContext& c = f.context;
  c.rebindFBO(f.emit.get());
  c.clear(sf::Color::Black);
  c.pushView(ViewMode::Camera);
  DrawEntityLayer(c, 2, 0);
  c.popView();
  c.display();
  if (f.settings.glow) {
    RenderTextureHandle glowing = f.pool.acquireTexture();
    c.rebindFBO(glowing.get());
    c.clear(sf::Color::Transparent);
    c.pushView(ViewMode::Camera);
    DrawEntityLayer(c, 4, 1);
    DrawEntityLayer(c, 6, 0);
    r.drawProjectiles(c, true);
    c.display();
    c.popView();

    RenderTextureHandle mapped = f.pool.acquireTexture();
    c.rebindFBO(mapped.get());
    c.clear(sf::Color::Transparent);
    ToneMap(r, f, glowing);
    c.display();
    f.give(glowing);

    c.rebindFBO(f.emit.get());
    f.copy(mapped, 1.f, 1.f);
    c.pushView(ViewMode::Camera);
    DrawTileLayer(r, c, TileRenderLayer::Foreground, 2);
    c.popView();
    c.display();
    f.give(mapped);
  }
  r.dumpPass(f.emit.get(), "fg_emit");
}

void Fire(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("Fire");
  RenderContext& c = f.context;
  f.fire = f.pool.acquireTexture();
  RenderTextureHandle emitters = f.pool.acquireTexture();
  if (f.emit.isValid())
    c.rebindFBO(emitters.get());
  else
    c.bindFBO(emitters.get());
  c.clear(sf::Color::Transparent);
  c.pushView(ViewMode::Camera);
  c.startCoverage();
  DrawEntityLayer(c, 3, 1);
  r.dumpPass(c, "particle_emitters_fire_1");
  DrawEntityLayer(c, 5, 1);
  r.dumpPass(c, "particle_emitters_fire_2");
  sf::IntRect emitted;
  const bool emittedKnown = c.coverage(emitted);
  c.display();
  c.popView();

  // The tone map keeps transparent pixels transparent: only where the
  // emitters drew can it give anything.
  c.rebindFBO(f.fire.get());
  c.clear(sf::Color::Transparent);
  if (!emittedKnown)
    ToneMap(r, f, emitters);
  else if (emitted.width > 0 && emitted.height > 0)
    ToneMap(r, f, emitters, &emitted);
  r.dumpPass(c, "effects_tonemapped");
  c.pushView(ViewMode::Camera);
  c.startCoverage();
  r.drawProjectiles(c, false);
  sf::IntRect streaks;
  const bool streaksKnown = c.coverage(streaks);
  c.popView();
  c.unbindFBO();
  f.give(emitters);
  f.fireAreaKnown = emittedKnown && streaksKnown;
  f.fireArea = f.fireAreaKnown ? UnionScreenRect(emitted, streaks) : f.whole();
}

void MoreParticles(ComposeFrame& f) {
  ProfileScope scope("MoreParticles");
  if (!f.settings.enableParticles) return;
  RenderContext& c = f.context;
  f.ice = f.pool.acquireTexture();
  f.normal = f.pool.acquireTexture();
  c.bindFBO(f.ice.get());
  c.clear(sf::Color::Transparent);
  c.pushView(ViewMode::Camera);
  DrawEntityLayer(c, 3, 2);
  c.popView();
  c.rebindFBO(f.normal.get());
  c.clear(sf::Color::Transparent);
  c.pushView(ViewMode::Camera);
  DrawEntityLayer(c, 3, 3);
  c.popView();
  c.unbindFBO();
}

// The glow of this frame on top of a faded copy of the last one's.
void Glow(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("Glow");
  RenderContext& c = f.context;
  const sf::Vector2<double> centre = f.camera.getCentre();

  RenderTextureHandle scratch = f.pool.acquireTexture(RTU_BACKGROUND_EMIT);
  c.bindFBO(scratch.get());
  f.copy(f.backgroundGlow, 0.5f, 1.f);
  r.drawMoon(c, centre, f.horizon, f.zoom, true);
  r.drawAsteroids(c, centre, f.horizon, f.zoom, true);
  if (r.mDrawBackdrop) {
    for (int layer = 0; layer < r.backgroundLayerCount(); ++layer)
      r.drawBackgroundLayer(c, centre.x, centre.y, f.horizon, f.zoom, layer, true);
  }

  c.rebindFBO(f.backgroundGlow.get());
  c.clear(sf::Color::Transparent);
  RenderTextureHandle temp = f.pool.acquireTexture();
  r.blurComposite(c, scratch.get(), f.backgroundGlow.get(), temp.get(), false, sf::Color::Black);
  f.give(temp);
  r.dumpPass(f.backgroundGlow.get(), "bg_glow");
  r.dumpPass(scratch.get(), "bg_glow_emit");
  f.give(scratch);

  scratch = f.pool.acquireTexture(RTU_BACKGROUND_EMIT);
  c.bindFBO(scratch.get());
  c.clear(sf::Color::Black);
  f.copy(f.foregroundGlow, 0.8f, 1.f);
  c.fillScreen(sf::Color(0, 0, 0, 128), sf::RenderStates::Default);
  f.copy(f.emit, 1.f, 1.f, sf::BlendAdd);
  c.display();
  r.dumpPass(c, "fg_glow_emit_copy");

  temp = f.pool.acquireTexture();
  r.blurComposite(c, scratch.get(), f.foregroundGlow.get(), temp.get(), true, sf::Color::Black);
  f.give(scratch);
  r.dumpPass(f.foregroundGlow.get(), "fg_glow");
  r.dumpPass(temp.get(), "fg_glow_temp");
  f.give(temp);
}

void DropShadow(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("DropShadow");
  RenderContext& c = f.context;
  if (f.settings.dropShadow) {
    RenderTextureHandle scratch = f.pool.acquireTexture();
    r.applyDropShadow(c, f.middleground.get(), f.background.get(), scratch.get());
    r.dumpPass(f.background.get(), "dropshadow");
    f.give(scratch);
  }
  // From here on the background holds the middleground too.
  c.bindFBO(f.background.get());
  f.copy(f.middleground, 1.f, 1.f);
  r.dumpPass(c, "fg_to_temp");
  f.give(f.middleground);
}

void Fluid(Renderer& r, ComposeFrame& f) {
  RenderContext& c = f.context;
  f.fluid = f.pool.acquireTexture();
  f.fluidDecoration = f.pool.acquireTexture();
  c.rebindFBO(f.fluid.get());
  c.clear(sf::Color::Transparent);
  c.pushView(ViewMode::Camera);
  DrawTileLayer(r, c, TileRenderLayer::Fluid, 0);
  c.popView();
  c.rebindFBO(f.fluidDecoration.get());
  c.clear(sf::Color::Transparent);
  c.pushView(ViewMode::Camera);
  DrawTileLayer(r, c, TileRenderLayer::FluidDecorations, 0);
  c.popView();
  r.updateProjectileLights();
}

void Foreground(Renderer& r, ComposeFrame& f) {
  RenderContext& c = f.context;
  f.foreground = f.pool.acquireTexture();
  c.rebindFBO(f.foreground.get());
  c.clear(sf::Color::Transparent);
  c.pushView(ViewMode::Camera);
  DrawTileLayer(r, c, TileRenderLayer::Foreground, r.mEditorTileView ? 1 : 0);
  if (!r.mEditorTileView) DrawTileHighlight(r, c, 0);
  if (r.mShowSubChunkGrid) r.drawSubChunkGrid(c);
  if (r.mShowBlockGrid) r.drawBlockGrid(c);
  r.dumpPass(c, "srtg_fg");
  c.popView();
  c.unbindFBO();
  if (f.settings.dropShadow) {
    RenderTextureHandle scratch = f.pool.acquireTexture();
    r.applyDropShadow(c, f.foreground.get(), f.background.get(), scratch.get());
    r.dumpPass(f.background.get(), "dropshadow2_after_fg");
    f.give(scratch);
  }
  if (f.settings.enableParticles) {
    c.bindFBO(f.foreground.get());
    c.pushView(ViewMode::Camera);
    DrawEntityLayer(c, 7, 0);
    DrawEntityLayer(c, 8, 0);
    c.popView();
    c.unbindFBO();
  }
  r.dumpPass(f.foreground.get(), "fg");
}

void Lighting(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("Lighting");
  RenderContext& c = f.context;
  c.bindFBO(f.lighting.get());
  c.pushView(ViewMode::Camera);
  c.clear(sf::Color(255, 0, 0, 255));
  DrawTileLayer(r, c, TileRenderLayer::Lighting, 0);
  c.popView();
  r.dumpPass(c, "light_base_layer");
  c.unbindFBO();

  if (f.settings.graphicsLevel >= 2) {
    RenderTextureHandle copy = f.settings.glow ? f.pool.acquireTexture(RTU_BACKGROUND_EMIT) : f.pool.acquireTexture();
    c.bindFBO(copy.get());
    c.clear(sf::Color::Transparent);
    f.copy(f.lighting, 1.f, 1.f);
    c.display();
    c.unbindFBO();
    RenderTextureHandle temp = f.pool.acquireTexture();
    if (!r.mBlurEffect) r.createBlurEffect();
    r.mBlurEffect->blur(c, copy.get(), f.lighting.get(), temp.get(), 1, 0.f, 0.f, static_cast<float>(f.size.x),
                        static_cast<float>(f.size.y), 2.f, 2.f);
    f.give(temp);
    c.bindFBO(f.lighting.get());
    c.pushView(ViewMode::Camera);
    DrawEntityLayer(c, 10, 0);
    r.dumpPass(c, "light_w_light_entities");
    c.popView();
    r.dumpPass(f.foreground.get(), "light_mask");
    // Light shows only where the foreground is.
    c.pushView(ViewMode::Screen);
    Shaders::render_with_mask& program = *r.mRenderWithMaskShader;
    c.bindShader(program);
    program.setInvWindowSize(f.inverseSize);
    program.setTex(TextureOf(copy));
    program.setMask(TextureOf(f.foreground));
    c.drawFullScreenEffect();
    c.unbindShader();
    c.display();
    r.dumpPass(c, "light_blur_masked");
    c.popView();
    c.unbindFBO();
    f.give(copy);
  } else {
    c.bindFBO(f.lighting.get());
    c.pushView(ViewMode::Camera);
    DrawEntityLayer(c, 10, 0);
    c.popView();
    r.dumpPass(c, "light_w_light_entities");
    c.unbindFBO();
  }
}

void Effects(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("FX");
  if (!f.lightingActive) return;
  RenderContext& c = f.context;
  c.bindFBO(f.torch.get());
  c.clear(sf::Color::Transparent);
  c.pushView(ViewMode::Camera);
  r.drawTorchLights(c);
  c.popView();
  r.dumpPass(c, "torch");
  c.unbindFBO();
}

void Distortion(Renderer& r, ComposeFrame& f) {
  RenderContext& c = f.context;
  f.distortion = f.pool.acquireTexture();
  RenderTextureHandle sources = f.pool.acquireTexture();
  c.bindFBO(sources.get());
  c.clear(sf::Color::Transparent);
  c.pushView(ViewMode::Camera);
  r.drawDistortionSources(c);
  c.popView();
  r.dumpPass(c, "distort_sources");

  ProfileScope scope("Distortion");
  c.rebindFBO(f.distortion.get());
  c.clear(sf::Color::Black);
  Shaders::create_distort_texture& program = *r.mDistortTextureShader;
  c.bindShader(program);
  program.setTime(static_cast<float>(r.mTime));
  program.setInvWindowSize(f.inverseSize);
  program.setZoom(f.zoom);
  program.setFluidTexture(TextureOf(f.fluid));
  program.setFgTexture(TextureOf(f.foreground));
  program.setTorchTexture(TextureOf(sources));
  c.drawFullScreenEffect();
  c.unbindShader();
  r.dumpPass(c, "distort");
  c.unbindFBO();
  f.give(sources);
}

void ApplyLighting(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("ApplyLighting");
  const bool rtLighting = f.lighting.isValid();
  const bool rtTorch = f.torch.isValid();
  TQ_CHECK(rtLighting);
  TQ_CHECK(rtTorch);
  RenderTextureHandle scratch = f.pool.acquireTexture();
  const bool hasEmit = f.emit.isValid();
  r.applyLighting(f.context, false, f.background.get(), f.lighting.get(), f.torch.get(), scratch.get(), hasEmit,
                  hasEmit ? f.emit.get() : nullptr);
  r.applyLighting(f.context, true, f.foreground.get(), f.lighting.get(), f.torch.get(), scratch.get(), false,
                  nullptr);
  f.give(scratch);
  f.give(f.emit);
}

}  // namespace

void ComposeLayers(Renderer& r, ComposeFrame& f) {
  Backdrop(r, f);
  Background(r, f);
  Middleground(r, f);
  if (f.lightingActive || f.settings.glow)
    f.emit = f.pool.acquireTexture();
  else
    f.context.unbindFBO();
  if (f.emit.isValid()) EmitForeground(r, f);
  Fire(r, f);
  MoreParticles(f);
  if (f.settings.glow) {
    f.backgroundGlow = f.pool.acquireTexture(RTU_BACKGROUND_GLOW);
    f.foregroundGlow = f.pool.acquireTexture(RTU_FOREGROUND_GLOW);
    Glow(r, f);
  }
  DropShadow(r, f);
  {
    // The foreground is drawn within the fluid pass's scope.
    ProfileScope scope("Fluid");
    Fluid(r, f);
    Foreground(r, f);
  }
  if (f.lightingActive) {
    f.lighting = f.pool.acquireTexture();
    Lighting(r, f);
    f.torch = f.pool.acquireTexture();
  }
  Effects(r, f);
  if (f.settings.distortion) Distortion(r, f);
  if (f.lightingActive) ApplyLighting(r, f);
}

void Renderer::drawComposited(RenderContext& context) {
  TQ_CHECK(context.getViewMode() == ViewMode::Screen);
  // A failed check throws only once per run; after that nothing is drawn either.
  if (context.getViewMode() != ViewMode::Screen) return;
  const GraphicsSettings& settings = gCore->graphicsSettings;
  // Without a camera (no region on screen) the frame is drawn about the origin.
  const Camera noCamera;
  const Camera& camera = gRenderHost.camera != nullptr ? *gRenderHost.camera : noCamera;
  ComposeFrame frame(context, *gCore->renderTextureManager, settings, camera);
  frame.lightingActive = settings.lighting && mLightingEnabled;
  frame.size = context.getTargetSize();
  frame.inverseSize = {1.f / static_cast<float>(frame.size.x), 1.f / static_cast<float>(frame.size.y)};
  frame.zoom = camera.getZoom();
  frame.horizon = gCore->world != nullptr ? gCore->world->horizon : 0.0;
  frame.resolutionScale = gRenderHost.forcePixelSnap ? 2 : settings.resolutionScale;
  frame.backdrop = frame.pool.acquireTexture();

  ComposeLayers(*this, frame);
  ComposeScene(*this, frame);

  mDumpedLastFrame = mDumpFrame;
  mDumpFrame = false;
  for (RenderTextureHandle* held :
       {&frame.blurredScene, &frame.scene, &frame.distortion, &frame.torch, &frame.lighting, &frame.foreground,
        &frame.fluidDecoration, &frame.fluid, &frame.foregroundGlow, &frame.backgroundGlow, &frame.normal,
        &frame.ice, &frame.fire, &frame.emit, &frame.middleground, &frame.background, &frame.backdrop})
    frame.give(*held);
}

}  // namespace tq
