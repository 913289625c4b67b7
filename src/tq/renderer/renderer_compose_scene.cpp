// The scene half of the full frame: the composition programs join the layer
// textures into the scene, additive entities, fluid and fog go on top, then
// the colour levels, vision effects, motion blur and overlays, and the scene
// is drawn into the context's own target.

#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "tq/common/log.h"
#include "tq/common/profiler.h"
#include "tq/physics/physicsdrawdata.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/effect/rendereffectblur.h"
#include "tq/renderer/overlaydraw.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderer_compose.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr float kColourLevelScale = 0.75f;
// The spyglass picture's own width at zoom 1 over the blind radius it frames.
constexpr float kSpyglassSpriteScale = 80.f / 186.18182f;

void CompositePass1(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("CompositePass1");
  RenderContext& c = f.context;
  r.dumpPass(f.backdrop.get(), "rendercomp1_backdropTexture");
  r.dumpPass(f.background.get(), "rendercomp1_bgTexture");
  r.dumpPass(f.foreground.get(), "rendercomp1_fgTexture");
  if (f.distortion.isValid()) r.dumpPass(f.distortion.get(), "rendercomp1_distortTexture");
  if (f.backgroundGlow.isValid()) r.dumpPass(f.backgroundGlow.get(), "rendercomp1_bgGlowTexture");

  f.scene = f.pool.acquireTexture();
  c.bindFBO(f.scene.get());
  c.clear(sf::Color::Transparent);
  Shaders::scene_comp& program = *r.mSceneCompShader;
  c.bindShader(program);
  program.setInvWindowSize(f.inverseSize);
  program.setEnableDropShadow(f.settings.dropShadow);
  program.setEnableDistortion(f.settings.distortion);
  program.setEnableGlow(f.settings.glow);
  program.setZoom(f.zoom);
  program.setBackdropTexture(TextureOf(f.backdrop));
  program.setBgTexture(TextureOf(f.background));
  program.setFgTexture(TextureOf(f.foreground));
  if (f.distortion.isValid()) program.setDistortTexture(TextureOf(f.distortion));
  if (f.backgroundGlow.isValid()) program.setBgGlowTexture(TextureOf(f.backgroundGlow));
  program.setColourCycle(r.mColourCycle);
  program.setTime(static_cast<float>(r.mTime));
  c.drawFullScreenEffect();
  c.unbindShader();
  r.dumpPass(c, "scene_comp");
  c.unbindFBO();
  f.give(f.backdrop);
  f.give(f.background);
  f.give(f.backgroundGlow);
}

void CompositePass2(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("CompositePass2");
  RenderContext& c = f.context;
  r.dumpPass(f.foreground.get(), "rendercomp1b_fgTexture");
  r.dumpPass(f.fire.get(), "rendercomp1b_particleTextureFire");
  if (f.ice.isValid()) r.dumpPass(f.ice.get(), "rendercomp1b_particleTextureIce");
  if (f.distortion.isValid()) r.dumpPass(f.distortion.get(), "rendercomp1b_distortTexture");
  r.dumpPass(f.scene.get(), "rendercomp1b_incomingTexture");

  // With only the fire to add, the program gives back the scene pixel
  // wherever the fire texture is empty.
  const bool onlyFire = !f.settings.distortion && !f.settings.glow && !f.ice.isValid() && !f.normal.isValid();
  const sf::IntRect area = onlyFire && f.fireAreaKnown ? f.fireArea : f.whole();
  if (area.width <= 0 || area.height <= 0) {
    r.dumpPass(f.scene.get(), "rendercomp1b");
    for (RenderTextureHandle* done : {&f.fire, &f.ice, &f.normal, &f.distortion, &f.foregroundGlow}) f.give(*done);
    return;
  }
  RenderTextureHandle incoming = f.pool.acquireTexture();
  c.bindFBO(incoming.get());
  c.clear(sf::Color::Transparent);
  f.copy(f.scene, area, 1.f, 1.f);
  c.rebindFBO(f.scene.get());
  Shaders::scene_comp_1b& program = *r.mSceneComp1bShader;
  c.bindShader(program);
  program.setInvWindowSize(f.inverseSize);
  program.setEnableDistortion(f.settings.distortion);
  program.setEnableGlow(f.settings.glow);
  program.setZoom(f.zoom);
  program.setFgTexture(TextureOf(f.foreground));
  program.setParticleTextureFire(TextureOf(f.fire));
  program.setEnableIceParticles(f.ice.isValid());
  if (f.ice.isValid()) program.setParticleTextureIce(TextureOf(f.ice));
  program.setEnableNormalParticles(f.normal.isValid());
  if (f.normal.isValid()) program.setParticleTextureNormal(TextureOf(f.normal));
  if (f.distortion.isValid()) program.setDistortTexture(TextureOf(f.distortion));
  program.setIncomingTexture(TextureOf(incoming));
  if (f.foregroundGlow.isValid()) program.setFgGlowTexture(TextureOf(f.foregroundGlow));
  c.drawEffectOver(area);
  c.unbindShader();
  r.dumpPass(c, "rendercomp1b");
  c.unbindFBO();
  f.give(incoming);
  for (RenderTextureHandle* done : {&f.fire, &f.ice, &f.normal, &f.distortion, &f.foregroundGlow}) f.give(*done);
}

void AdditiveEntities(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("AdditiveEntities");
  if (AdditiveEntityCount() <= 0) return;
  RenderContext& c = f.context;
  if (f.settings.graphicsLevel < 1) {
    c.bindFBO(f.scene.get());
    c.pushView(ViewMode::Camera);
    DrawEntityLayer(c, 12, 0);
    c.popView();
    c.unbindFBO();
    return;
  }
  RenderTextureHandle additive = f.pool.acquireTexture();
  c.bindFBO(additive.get());
  c.clear(sf::Color::Black);
  c.pushView(ViewMode::Camera);
  c.startCoverage();
  DrawEntityLayer(c, 11, 0);
  sf::IntRect area;
  if (!c.coverage(area)) area = f.whole();
  c.popView();
  c.display();
  r.dumpPass(c, "entities_additive");
  c.unbindFBO();
  // Outside what the entities drew the layer stays black: lit black is
  // black, and adding black changes nothing, so only their area is worked.
  if (f.lightingActive) {
    const bool rtLighting = f.lighting.isValid();
    const bool rtTorch = f.torch.isValid();
    TQ_CHECK(rtLighting);
    TQ_CHECK(rtTorch);
    r.dumpPass(additive.get(), "additive_layer_before_lighting");
    RenderTextureHandle scratch = f.pool.acquireTexture();
    r.applyAdditiveLighting(c, additive.get(), f.lighting.get(), f.torch.get(), scratch.get(), &area);
    f.give(scratch);
    r.dumpPass(additive.get(), "additive_layer_after_lighting");
  }
  // The foreground's shape in black hides additive entities behind it.
  c.bindFBO(additive.get());
  f.copy(f.foreground, area, 0.f, 1.f);
  c.display();
  c.rebindFBO(f.scene.get());
  f.copy(additive, area, 1.f, 1.f, sf::BlendAdd);
  c.unbindFBO();
  f.give(additive);
}

void BlurPassForFluid(Renderer& r, ComposeFrame& f) {
  if (!r.mFluidVisible || f.settings.graphicsLevel < 2) return;
  ProfileScope scope("BlurPassForFluid");
  RenderContext& c = f.context;
  f.blurredScene = f.pool.acquireTexture();
  RenderTextureHandle copy = f.pool.acquireTexture();
  c.bindFBO(copy.get());
  f.copy(f.scene, 1.f, 1.f);
  c.display();
  RenderTextureHandle temp = f.pool.acquireTexture();
  r.blurComposite(c, copy.get(), f.blurredScene.get(), temp.get(), true, sf::Color::Black);
  f.give(temp);
  f.give(copy);

  RenderTextureHandle blurred = f.pool.acquireTexture();
  c.bindFBO(blurred.get());
  c.clear(sf::Color::Transparent);
  c.unbindFBO();
  RenderTextureHandle scratch = f.pool.acquireTexture();
  if (!r.mBlurEffect) r.createBlurEffect();
  r.mBlurEffect->blurAlpha(c, f.blurredScene.get(), blurred.get(), scratch.get(), 0.f, 0.f,
                           static_cast<float>(f.size.x), static_cast<float>(f.size.y));
  f.give(scratch);
  c.bindFBO(f.blurredScene.get());
  f.copy(blurred, 1.f, 1.f);
  c.display();
  c.unbindFBO();
  f.give(blurred);
  r.dumpPass(f.blurredScene.get(), "blurred scene texture");
}

// Reflections read a softened fluid layer.
void BlurFluidForReflection(Renderer& r, ComposeFrame& f) {
  if (!f.settings.reflections || f.resolutionScale != 1 || !r.mFluidVisible) return;
  RenderContext& c = f.context;
  r.dumpPass(f.fluid.get(), "fluid_before");
  RenderTextureHandle copy = f.pool.acquireTexture();
  c.bindFBO(copy.get());
  c.clear(sf::Color::Transparent);
  f.copy(f.fluid, 1.f, 1.f);
  c.display();
  c.rebindFBO(f.fluid.get());
  c.clear(sf::Color::Transparent);
  RenderTextureHandle temp = f.pool.acquireTexture();
  r.blurFluid(c, copy.get(), f.fluid.get(), temp.get());
  f.give(temp);
  f.give(copy);
  r.dumpPass(f.fluid.get(), "fluid_blurred_1");
  if (c.getBoundFBO() != nullptr) c.unbindFBO();
}

// The target pixels that can hold fluid this frame (top-down), from where
// the tile renderer drew the fluid layer; the whole target when it does not
// say.
sf::IntRect FluidArea(Renderer& r, ComposeFrame& f) {
  const sf::IntRect whole(0, 0, static_cast<int>(f.size.x), static_cast<int>(f.size.y));
  sf::FloatRect bounds;
  if (r.mTileRenderer == nullptr || !r.mTileRenderer->fluidDrawBounds(bounds)) return whole;
  if (bounds.width <= 0.f || bounds.height <= 0.f) return {};
  RenderContext& c = f.context;
  c.pushView(ViewMode::Camera);
  const sf::View view = c.getTopView();
  const sf::IntRect viewport = c.getViewport(view);
  c.popView();
  const sf::Transform& toClip = view.getTransform();
  float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
  for (const sf::Vector2f corner : {sf::Vector2f(bounds.left, bounds.top),
                                    sf::Vector2f(bounds.left + bounds.width, bounds.top),
                                    sf::Vector2f(bounds.left, bounds.top + bounds.height),
                                    sf::Vector2f(bounds.left + bounds.width, bounds.top + bounds.height)}) {
    const sf::Vector2f clip = toClip.transformPoint(corner);
    const float x = (clip.x + 1.f) * 0.5f * static_cast<float>(viewport.width) + static_cast<float>(viewport.left);
    const float y = (1.f - clip.y) * 0.5f * static_cast<float>(viewport.height) + static_cast<float>(viewport.top);
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  const int x0 = std::max(whole.left, static_cast<int>(std::floor(left)) - 1);
  const int y0 = std::max(whole.top, static_cast<int>(std::floor(top)) - 1);
  const int x1 = std::min(whole.width, static_cast<int>(std::ceil(right)) + 1);
  const int y1 = std::min(whole.height, static_cast<int>(std::ceil(bottom)) + 1);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Grown by `by` pixels on every side, inside the target.
sf::IntRect Grown(const sf::IntRect& area, int by, sf::Vector2u size) {
  const int x0 = std::max(0, area.left - by);
  const int y0 = std::max(0, area.top - by);
  const int x1 = std::min(static_cast<int>(size.x), area.left + area.width + by);
  const int y1 = std::min(static_cast<int>(size.y), area.top + area.height + by);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Where there is no fluid the fluid program gives back the scene pixel it
// reads, so only the fluid's own area is drawn: the program reads the copy
// a few pixels around each pixel (its wobble), so that much more is copied.
void CompFluid(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("CompFluid");
  RenderContext& c = f.context;
  const sf::IntRect area = FluidArea(r, f);
  if (area.width <= 0 || area.height <= 0) return;
  constexpr int kWobbleReach = 10;
  RenderTextureHandle composite = f.pool.acquireTexture();
  c.bindFBO(composite.get());
  f.copy(f.scene, Grown(area, kWobbleReach, f.size), 1.f, 1.f);
  c.rebindFBO(f.scene.get());
  Shaders::light_and_composite_fluid& program = *r.mFluidCompositeShader;
  c.bindShader(program);
  const sf::Vector2<double> corner = f.camera.screenToWorld({0, 0});
  program.setCamera({static_cast<float>(corner.x), static_cast<float>(corner.y)});
  program.setInvWindowSize(f.inverseSize);
  program.setZoom(f.zoom / static_cast<float>(f.resolutionScale));
  program.setCompositeTexture(TextureOf(composite));
  program.setSceneBlurredTexture(f.blurredScene.isValid() ? TextureOf(f.blurredScene) : TextureOf(composite));
  program.setFluidTexture(TextureOf(f.fluid));
  program.setFluidDecorationTexture(TextureOf(f.fluidDecoration));
  program.setEnableLighting(f.lightingActive);
  if (f.lightingActive && f.lighting.isValid() && f.torch.isValid()) {
    program.setLightingTexture(TextureOf(f.lighting));
    program.setTorchTexture(TextureOf(f.torch));
    program.setAmbientLight(r.mAmbientLight);
    program.setNaturalLight(r.fluidNaturalLight());
  }
  program.setFgTexture(TextureOf(f.foreground));
  program.setEnableReflection(f.settings.reflections && f.resolutionScale == 1);
  program.setTime(static_cast<float>(r.mTime));
  c.drawEffectOver(area);
  c.unbindShader();
  c.unbindFBO();
  f.give(composite);
}

void FogsAndFlares(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("FogsAndFlares");
  RenderContext& c = f.context;
  const Region* region = gCore->world != nullptr ? gCore->world->region : nullptr;
  const bool fog = f.settings.graphicsLevel >= 2 && region != nullptr && region->attributes.flagB;
  if (fog) {
    RenderTextureHandle layer = f.pool.acquireTexture();
    c.bindFBO(layer.get());
    c.clear(sf::Color::Black);
    r.drawFog(c, 0.f, 255, sf::RenderStates::Default);
    // Fog shows only where neither foreground nor fluid is.
    f.copy(f.foreground, 0.f, 1.f);
    f.copy(f.fluid, 0.f, 1.f);
    c.display();
    c.unbindFBO();
    if (f.lighting.isValid() && f.torch.isValid()) {
      RenderTextureHandle scratch = f.pool.acquireTexture();
      r.applyLighting(c, false, layer.get(), f.lighting.get(), f.torch.get(), scratch.get(), false, nullptr);
      f.give(scratch);
    }
    c.bindFBO(f.scene.get());
    f.copy(layer, 1.f, 0.15f, sf::BlendAdd);
    f.give(layer);
  } else {
    c.bindFBO(f.scene.get());
  }
  for (RenderTextureHandle* done : {&f.foreground, &f.fluid, &f.lighting, &f.torch}) f.give(*done);

  c.pushView(ViewMode::Camera);
  r.drawFlares(c);
  c.popView();
  if (r.mFogOfWarEnabled) {
    c.pushView(ViewMode::Camera);
    DrawTileLayer(r, c, TileRenderLayer::Fow, 0);
    c.popView();
  }
  if (fog) {
    const std::uint8_t alpha = SecondFogAlpha(region->attributes.kindB);
    if (alpha > 0) r.drawFog(c, 0.5f, alpha, sf::RenderStates(sf::BlendAdd));
  }
  c.display();
  c.unbindFBO();
}

void SetNeutralLevels(Shaders::scene_comp_2& program) {
  const sf::Glsl::Vec3 levels[5] = {{0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, {1.f, 1.f, 1.f}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
  program.setColourLevels(levels);
}

void SetLevels(Shaders::scene_comp_2& program, const ColourLevels& l) {
  const sf::Glsl::Vec3 levels[5] = {{l.inMin[0], l.inMin[1], l.inMin[2]},
                                    {l.inGamma[0], l.inGamma[1], l.inGamma[2]},
                                    {l.inMax[0], l.inMax[1], l.inMax[2]},
                                    {l.outMin[0], l.outMin[1], l.outMin[2]},
                                    {l.outMax[0], l.outMax[1], l.outMax[2]}};
  program.setColourLevels(levels);
  program.setColourLevelStrength(l.strength * kColourLevelScale);
}

bool VisionEffectShown(const Renderer& r) {
  return r.mVisionEffectsEnabled && (r.mPlayerBlind || r.mSpyglassActive || r.mPlayerFrenzy);
}

bool NeutralLevels(const ColourLevels& l) {
  for (int i = 0; i < 3; ++i) {
    if (l.inMin[i] != 0.f || l.inGamma[i] != 1.f || l.inMax[i] != 1.f || l.outMin[i] != 0.f || l.outMax[i] != 1.f)
      return false;
  }
  return true;
}

// The grading pass leaves every pixel as it is: no levels that move a
// colour, no desaturation, cycling, fade or vision effect. The scene is
// opaque everywhere, so drawing it would give the scene back.
bool GradingChangesNothing(const Renderer& r) {
  if (VisionEffectShown(r)) return false;
  if (!r.mHasColourLevels) return true;
  if (r.mSpaceHelmetWorn) return false;
  const bool levelsIdle = r.mColourLevels.strength * kColourLevelScale == 0.f || NeutralLevels(r.mColourLevels);
  return levelsIdle && r.mScreenFade.a == 0 && r.mDesaturation == 0.f && !r.mColourCycle;
}

void SetVision(Renderer& r, ComposeFrame& f, Shaders::scene_comp_2& program) {
  if (!VisionEffectShown(r)) {
    program.setApplyBlindEffect(false);
    program.setApplySpyglassEffect(false);
    return;
  }
  program.setApplyBlindEffect(true);
  float radius = 80.f;
  if (!r.mPlayerBlind) {
    if (r.mPlayerFrenzy)
      radius = 160.f;
    else if (r.mSpaceHelmetWorn)
      radius = 140.f;
  }
  program.setApplySpyglassEffect(r.mSpyglassActive || r.mSpaceHelmetWorn);
  const float width = static_cast<float>(f.size.x);
  const float height = static_cast<float>(f.size.y);
  const float windowWidth = gRenderHost.windowSize.x > 0 ? static_cast<float>(gRenderHost.windowSize.x) : width;
  program.setBlindRadius(radius * (width / windowWidth) * f.zoom);
  if (r.mSpyglassActive) {
    const auto [x, y] = gCore->mousePosition;
    program.setBlindCenter({static_cast<float>(x), height - static_cast<float>(y)});
  } else {
    const sf::Vector2i at = f.camera.worldToScreen(r.mPlayerPosition + sf::Vector2<double>(0.0, 2.5),
                                                   f.context.getTarget(), f.resolutionScale);
    program.setBlindCenter({static_cast<float>(at.x), height - static_cast<float>(at.y)});
  }
}

void DrawSpyglass(Renderer& r, ComposeFrame& f) {
  if (!r.mVisionEffectsEnabled || !r.mSpyglassActive || r.mSpyglassSprite.getTexture() == nullptr) return;
  const float width = static_cast<float>(f.size.x);
  const float windowWidth = gRenderHost.windowSize.x > 0 ? static_cast<float>(gRenderHost.windowSize.x) : width;
  Sprite sprite = r.mSpyglassSprite;
  const auto [x, y] = gCore->mousePosition;
  sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
  const float scale =
      (width / windowWidth) * kSpyglassSpriteScale * f.zoom * static_cast<float>(f.resolutionScale);
  sprite.setScale(scale, scale);
  f.context.pushView(ViewMode::Screen);
  f.context.drawWithShader(sprite, sf::RenderStates::Default);
  f.context.popView();
}

void MotionBlur(Renderer& r, ComposeFrame& f) {
  RenderContext& c = f.context;
  RenderTextureHandle accumulation = f.pool.acquireTexture(RTU_ACCUMULATION);
  // A restarted history begins as the scene itself, so the frame shows no trail.
  if (!r.mAccumulationPrimed) {
    c.bindFBO(f.scene.get());
    c.display();
    c.unbindFBO();
    c.bindFBO(accumulation.get());
    f.copy(f.scene, 1.f, 1.f, sf::BlendNone);
    c.display();
    c.unbindFBO();
    r.mAccumulationPrimed = true;
  }
  c.bindFBO(f.scene.get());
  c.display();
  c.unbindFBO();
  c.bindFBO(accumulation.get());
  f.copy(f.scene, 1.f, 0.35f);
  c.display();
  c.unbindFBO();
  c.bindFBO(f.scene.get());
  f.copy(accumulation, 1.f, 0.4f);
  c.unbindFBO();
  f.give(accumulation);
}

void CompositePass3(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("CompositePass3");
  RenderContext& c = f.context;
  RenderTextureHandle graded = f.pool.acquireTexture();
  c.bindFBO(graded.get());
  c.clear(sf::Color::Black);
  Shaders::scene_comp_2& program = *r.mSceneComp2Shader;
  c.bindShader(program);
  program.setInvWindowSize(f.inverseSize);
  program.setIncomingTexture(TextureOf(f.scene));
  if (!r.mHasColourLevels) {
    program.setScreenFade(sf::Color::Transparent);
    program.setDesaturation(0.f);
    program.setColourCycle(false);
    SetNeutralLevels(program);
    program.setColourLevelStrength(0.f);
  } else if (r.mSpaceHelmetWorn) {
    if (!r.mHelmetLevelsFetched) {
      r.mHelmetLevels = GetColourLevels(CL_BLUE);
      r.mHelmetLevelsFetched = true;
    }
    // The screen fade keeps the value of the last frame that set it.
    program.setDesaturation(0.f);
    program.setColourCycle(false);
    SetLevels(program, r.mHelmetLevels);
  } else {
    program.setScreenFade(r.mScreenFade);
    program.setDesaturation(r.mDesaturation);
    program.setColourCycle(r.mColourCycle);
    SetLevels(program, r.mColourLevels);
  }
  program.setTime(static_cast<float>(r.mTime));
  SetVision(r, f, program);
  if (GradingChangesNothing(r)) {
    // The program keeps this frame's values for the next frame that draws.
    c.unbindShader();
    c.unbindFBO();
    f.give(graded);
  } else {
    c.drawFullScreenEffect();
    c.unbindShader();
    c.unbindFBO();
    // The graded picture becomes the scene: the same pixels as copying it
    // over without blending, without the copy.
    std::swap(f.scene, graded);
    f.give(graded);
    if (VisionEffectShown(r) && r.mSpyglassActive) {
      c.bindFBO(f.scene.get());
      DrawSpyglass(r, f);
      c.unbindFBO();
    }
  }

  if (f.settings.motionBlur) MotionBlur(r, f);
}

void Overlay(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("Overlay");
  RenderContext& c = f.context;
  c.bindFBO(f.scene.get());
  r.drawDebugShapes(c);
  c.pushView(ViewMode::Camera);
  DrawEntityLayer(c, 9, 0);
  c.popView();
  if (r.mDrawPhysicsDebug) r.drawPhysicsDebug(c);
  c.display();
  c.unbindFBO();
  if (r.mShowLightOverlay) {
    RenderTextureHandle overlay = f.pool.acquireTexture();
    c.bindFBO(overlay.get());
    c.clear(sf::Color::Transparent);
    c.pushView(ViewMode::Camera);
    DrawTileLayer(r, c, TileRenderLayer::Lighting, 0);
    DrawEntityLayer(c, 10, 0);
    c.popView();
    c.display();
    c.unbindFBO();
    c.bindFBO(f.scene.get());
    f.copy(overlay, 1.f, 0.8f);
    c.display();
    c.unbindFBO();
    f.give(overlay);
  }
  r.dumpPass(f.scene.get(), "scene_2");
}

void IntoWindow(Renderer& r, ComposeFrame& f) {
  ProfileScope scope("IntoWindow");
  RenderContext& c = f.context;
  c.flush();
  c.pushView(ViewMode::Screen);
  f.copy(f.scene, 1.f, 1.f);
  if (r.mDumpLabelHook != nullptr) r.mDumpLabelHook(r.mDumpLabelUser, "target_renderworld_after");
  r.dumpWindowTarget(c);
  c.popView();
  f.give(f.scene);
}


}  // namespace

void ComposeScene(Renderer& r, ComposeFrame& f) {
  CompositePass1(r, f);
  CompositePass2(r, f);
  AdditiveEntities(r, f);
  BlurPassForFluid(r, f);
  BlurFluidForReflection(r, f);
  if (r.mFluidVisible || GetPhysicsParticleCount(gCore->physicsSystem) > 0) CompFluid(r, f);
  r.dumpPass(f.fluid.get(), "fluid");
  r.dumpPass(f.fluidDecoration.get(), "fluid_dec");
  r.dumpPass(f.scene.get(), "scene_1");
  f.give(f.blurredScene);
  f.give(f.fluidDecoration);
  FogsAndFlares(r, f);
  CompositePass3(r, f);
  Overlay(r, f);
  IntoWindow(r, f);
}

}  // namespace tq
