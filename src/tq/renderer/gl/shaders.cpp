#include "tq/renderer/gl/shaders.h"

#include <cmath>

namespace tq::Shaders {

void render_mask::load() {
  uniform::LoadResourceProgram(*this, "shader/render_mask", {&maskcol_, &blend_, &tex_});
}

void render_tile::load() {
  uniform::LoadResourceProgram(*this, "shader/render_tile", {&tex_, &mask_, &height_, &subTexOffset_, &maskcol_, &useMask_, &slopeHack_, &colourShift_, &hueShift_});
}

void apply_lighting::load() {
  uniform::LoadResourceProgram(*this, "shader/apply_lighting", {&invWindowSize_, &texture_, &lightingTexture_, &torchTexture_, &mixSkyColour_, &skyColour_, &emitTexture_, &useEmitTexture_, &applyArtificalLightToBlackness_, &ambientLight_, &naturalLight_});
}

void blur_h_alpha::load() {
  uniform::LoadResourceProgram(*this, "shader/blur_h_alpha", {&invWindowSize_, &blurSize_, &maskAlpha_, &tex_});
}

void blur_v_alpha::load() {
  uniform::LoadResourceProgram(*this, "shader/blur_v_alpha", {&invWindowSize_, &blurSize_, &maskAlpha_, &tex_});
}

void blur_h::load() {
  uniform::LoadResourceProgram(*this, "shader/blur_h", {&invWindowSize_, &blurSize_, &tex_});
}

void blur_v::load() {
  uniform::LoadResourceProgram(*this, "shader/blur_v", {&invWindowSize_, &blurSize_, &tex_});
}

void create_distort_texture::load() {
  uniform::LoadResourceProgram(*this, "shader/create_distort_texture", {&invWindowSize_, &fluidTexture_, &torchTexture_, &fgTexture_, &time_, &zoom_});
}

void light_and_composite_fluid::load() {
  uniform::LoadResourceProgram(*this, "shader/light_and_composite_fluid", {&zoom_, &time_, &camera_, &invWindowSize_, &compositeTexture_, &sceneBlurredTexture_, &fluidTexture_, &fluidDecorationTexture_, &lightingTexture_, &torchTexture_, &fgTexture_, &enableReflection_, &enableLighting_, &ambientLight_, &naturalLight_});
}

void render_background_layer::load() {
  uniform::LoadResourceProgram(*this, "shader/render_background_layer", {&skyMaxColour_, &windowSize_, &horizon_, &horizontalShift_, &zoom_, &time_, &hueShift_, &randomTexture_, &texture_, &layerDepth_, &repeat_, &repeatVertically_, &sinkIntoSky_, &starPictureSize_, &slopeTexture_, &hueTurn_});
}

void render_background_layer::setHueShiftAt(bool on, float time) {
  setHueShift(on);
  const float angle = std::sin(time * 0.05f) * 0.3f;
  hueTurn_.set(*this, on ? sf::Vector2f(std::cos(angle), std::sin(angle)) : sf::Vector2f(1.0f, 0.0f));
}

void render_drop_shadow::load() {
  uniform::LoadResourceProgram(*this, "shader/render_drop_shadow", {&invWindowSize_, &sourceTex_, &targetTex_, &multiply_});
}

void render_sprite::load() {
  uniform::LoadResourceProgram(*this, "shader/render_sprite", {&glowSettings_, &settings_, &time_, &worldPosition_, &tint_, &hasColourMap_, &enableColourMap_, &keyColour_, &targetColour_, &emitKeyColour_, &tex_});
}

void render_portrait::load() {
  uniform::LoadResourceProgram(*this, "shader/render_portrait", {&tex_, &locked_, &selected_, &time_});
}

void render_with_mask::load() {
  uniform::LoadResourceProgram(*this, "shader/render_with_mask", {&invWindowSize_, &tex_, &mask_});
}

void scene_comp::load() {
  uniform::LoadResourceProgram(*this, "shader/scene_comp", {&backdropTexture_, &bgTexture_, &fgTexture_, &distortTexture_, &bgGlowTexture_, &enableGlow_, &enableDistortion_, &enableDropShadow_, &colourCycle_, &invWindowSize_, &time_, &zoom_});
}

void scene_comp_1b::load() {
  uniform::LoadResourceProgram(*this, "shader/scene_comp_1b", {&invWindowSize_, &incomingTexture_, &fgTexture_, &distortTexture_, &particleTextureFire_, &particleTextureIce_, &particleTextureNormal_, &fgGlowTexture_, &enableGlow_, &enableDistortion_, &enableIceParticles_, &enableNormalParticles_, &zoom_});
}

void scene_comp_2::load() {
  uniform::LoadResourceProgram(*this, "shader/scene_comp_2", {&incomingTexture_, &invWindowSize_, &screenFade_, &colourCycle_, &colourLevels_, &colourLevelStrength_, &desaturation_, &time_, &applyBlindEffect_, &applySpyglassEffect_, &blindRadius_, &blindCenter_});
}

void sky::load() {
  uniform::LoadResourceProgram(*this, "shader/sky", {&skyMaxColour_, &windowSize_, &horizon_, &horizontalShift_, &zoom_, &time_, &hueShift_, &randomTexture_, &skyFlat_});
}

void tone_map::load() {
  uniform::LoadResourceProgram(*this, "shader/tone_map", {&invWindowSize_, &texture_, &posteriseColour_});
}

void window_composite::load() {
  uniform::LoadResourceProgram(*this, "shader/window_composite", {&invWindowSize_, &mainLayerTex_, &mainLayerTexBlurred_, &uiLayerTex_, &uiLayerTexBlurred_, &randomTexture_, &hasBlurredUILayer_, &hasBlurredMainLayer_, &gamma_, &contrast_, &colourise_, &vignetteStrength_, &vignettePower_, &vignetteColour_, &time_});
}

}  // namespace tq::Shaders
