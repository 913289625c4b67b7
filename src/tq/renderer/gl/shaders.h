#pragma once
// The game's GPU programs, one class per program and named like it. A
// resource program compiles "shader/<name>" from the resource package with the
// shared vertex text; default_textured and default_untextured are built in.
//
// Every setter requires the program to be bound (through the render context)
// and sends its value only when it differs from the value last sent, unless
// the legacy renderer is on. Texture setters take a pointer that must not be
// null; current-texture setters read the texture of the drawable being drawn.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/renderer/gl/shader.h"
#include "tq/renderer/gl/uniforms.h"

namespace sf {
class Texture;
}

namespace tq::Shaders {

// Built-in: textured drawing, the sample times the vertex colour.
class default_textured final : public Shader {
 public:
  default_textured() : Shader("default_textured") {}
  void load() override;
  // Sends the current-texture marker again, only for the legacy renderer (and
  // only then checks that the program is bound).
  void setTexture(sf::Shader::CurrentTextureType);

 private:
  uniform::CurrentTexture u_tex_{"u_tex"};
};

// Built-in: untextured drawing in the vertex colour.
class default_untextured final : public Shader {
 public:
  default_untextured() : Shader("default_untextured") {}
  void load() override;
};

// Paints shapes in one flat mask colour.
class render_mask final : public Shader {
 public:
  render_mask() : Shader("render_mask") {}
  void load() override;
  void setMaskColour(float r, float g, float b, float a) {
    const float v[4] = {r, g, b, a};
    maskcol_.set(*this, v);
  }
  void setBlend(float v) { blend_.set(*this, v); }
  void setTexture() { tex_.set(*this); }

 private:
  uniform::Vec4 maskcol_{"maskcol"};
  uniform::Float blend_{"blend"};
  uniform::CurrentTexture tex_{"tex"};
};

// Paints the block sprites of one sub-chunk into its cached image, reading
// the sub-chunk's silhouettes from the tile mask.
class render_tile final : public Shader {
 public:
  render_tile() : Shader("render_tile") {}
  void load() override;
  void setTexture() { tex_.set(*this); }
  void setMask(const sf::Texture* t) { mask_.set(*this, t); }
  // Height in pixels of the bound render target.
  void setHeight(float v) { height_.set(*this, v); }
  // Pixel origin of the sub-chunk image inside the bound render target.
  void setSubTexOffset(float x, float y) { subTexOffset_.set(*this, sf::Vector2f(x, y)); }
  void setMaskColour(float r, float g, float b, float a) {
    const float v[4] = {r, g, b, a};
    maskcol_.set(*this, v);
  }
  void setUseMask(bool v) { useMask_.set(*this, v); }
  void setSlopeHack(bool v) { slopeHack_.set(*this, v); }
  // Hue, saturation, mix and an unused word.
  void setColourShift(float hue, float saturation, float mix, float w) {
    const float v[4] = {hue, saturation, mix, w};
    colourShift_.set(*this, v);
  }
  void setHueShift(float x, float y) { hueShift_.set(*this, sf::Vector2f(x, y)); }

 private:
  uniform::CurrentTexture tex_{"tex"};
  uniform::Texture mask_{"mask"};
  uniform::Float height_{"height"};
  uniform::Vec2 subTexOffset_{"subTexOffset"};
  uniform::Vec4 maskcol_{"maskcol"};
  uniform::Bool useMask_{"useMask"};
  uniform::Bool slopeHack_{"slopeHack"};
  uniform::Vec4 colourShift_{"colourShift"};
  uniform::Vec2 hueShift_{"hueShift"};
};

class apply_lighting final : public Shader {
 public:
  apply_lighting() : Shader("apply_lighting") {}
  void load() override;
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setTexture(const sf::Texture* t) { texture_.set(*this, t); }
  void setLightingTexture(const sf::Texture* t) { lightingTexture_.set(*this, t); }
  void setTorchTexture(const sf::Texture* t) { torchTexture_.set(*this, t); }
  void setMixSkyColour(const bool& v) { mixSkyColour_.set(*this, v); }
  void setSkyColour(const sf::Glsl::Vec4& v) { skyColour_.set(*this, v); }
  void setSkyColour(const sf::Color& c) { skyColour_.set(*this, c); }
  void setEmitTexture(const sf::Texture* t) { emitTexture_.set(*this, t); }
  void setUseEmitTexture(const bool& v) { useEmitTexture_.set(*this, v); }
  void setApplyArtificalLightToBlackness(const bool& v) { applyArtificalLightToBlackness_.set(*this, v); }
  void setAmbientLight(const float& v) { ambientLight_.set(*this, v); }
  void setNaturalLight(const float& v) { naturalLight_.set(*this, v); }

 private:
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Texture texture_{"texture"};
  uniform::Texture lightingTexture_{"lightingTexture"};
  uniform::Texture torchTexture_{"torchTexture"};
  uniform::Bool mixSkyColour_{"mixSkyColour"};
  uniform::Vec4 skyColour_{"skyColour"};
  uniform::Texture emitTexture_{"emitTexture"};
  uniform::Bool useEmitTexture_{"useEmitTexture"};
  uniform::Bool applyArtificalLightToBlackness_{"applyArtificalLightToBlackness"};
  uniform::Float ambientLight_{"ambientLight"};
  uniform::Float naturalLight_{"naturalLight"};
};

class blur_h_alpha final : public Shader {
 public:
  blur_h_alpha() : Shader("blur_h_alpha") {}
  void load() override;
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setBlurSize(const sf::Vector2f& v) { blurSize_.set(*this, v); }
  void setMaskAlpha(const bool& v) { maskAlpha_.set(*this, v); }
  void setTex(const sf::Texture* t) { tex_.set(*this, t); }

 private:
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Vec2 blurSize_{"blurSize"};
  uniform::Bool maskAlpha_{"maskAlpha"};
  uniform::Texture tex_{"tex"};
};

class blur_v_alpha final : public Shader {
 public:
  blur_v_alpha() : Shader("blur_v_alpha") {}
  void load() override;
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setBlurSize(const sf::Vector2f& v) { blurSize_.set(*this, v); }
  void setMaskAlpha(const bool& v) { maskAlpha_.set(*this, v); }
  void setTex(const sf::Texture* t) { tex_.set(*this, t); }

 private:
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Vec2 blurSize_{"blurSize"};
  uniform::Bool maskAlpha_{"maskAlpha"};
  uniform::Texture tex_{"tex"};
};

// The plain separable blur of the blur effect: horizontal step. blurSize is
// the distance between taps in texture coordinates.
class blur_h final : public Shader {
 public:
  blur_h() : Shader("blur_h") {}
  void load() override;
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setBlurSize(const sf::Vector2f& v) { blurSize_.set(*this, v); }
  void setTex(const sf::Texture* t) { tex_.set(*this, t); }

 private:
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Vec2 blurSize_{"blurSize"};
  uniform::Texture tex_{"tex"};
};

// Vertical step of the plain blur.
class blur_v final : public Shader {
 public:
  blur_v() : Shader("blur_v") {}
  void load() override;
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setBlurSize(const sf::Vector2f& v) { blurSize_.set(*this, v); }
  void setTex(const sf::Texture* t) { tex_.set(*this, t); }

 private:
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Vec2 blurSize_{"blurSize"};
  uniform::Texture tex_{"tex"};
};

class create_distort_texture final : public Shader {
 public:
  create_distort_texture() : Shader("create_distort_texture") {}
  void load() override;
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setFluidTexture(const sf::Texture* t) { fluidTexture_.set(*this, t); }
  void setTorchTexture(const sf::Texture* t) { torchTexture_.set(*this, t); }
  void setFgTexture(const sf::Texture* t) { fgTexture_.set(*this, t); }
  void setTime(const float& v) { time_.set(*this, v); }
  void setZoom(const float& v) { zoom_.set(*this, v); }

 private:
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Texture fluidTexture_{"fluidTexture"};
  uniform::Texture torchTexture_{"torchTexture"};
  uniform::Texture fgTexture_{"fgTexture"};
  uniform::Float time_{"time"};
  uniform::Float zoom_{"zoom"};
};

class light_and_composite_fluid final : public Shader {
 public:
  light_and_composite_fluid() : Shader("light_and_composite_fluid") {}
  void load() override;
  void setZoom(const float& v) { zoom_.set(*this, v); }
  void setTime(const float& v) { time_.set(*this, v); }
  void setCamera(const sf::Vector2f& v) { camera_.set(*this, v); }
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setCompositeTexture(const sf::Texture* t) { compositeTexture_.set(*this, t); }
  void setSceneBlurredTexture(const sf::Texture* t) { sceneBlurredTexture_.set(*this, t); }
  void setFluidTexture(const sf::Texture* t) { fluidTexture_.set(*this, t); }
  void setFluidDecorationTexture(const sf::Texture* t) { fluidDecorationTexture_.set(*this, t); }
  void setLightingTexture(const sf::Texture* t) { lightingTexture_.set(*this, t); }
  void setTorchTexture(const sf::Texture* t) { torchTexture_.set(*this, t); }
  void setFgTexture(const sf::Texture* t) { fgTexture_.set(*this, t); }
  void setEnableReflection(const bool& v) { enableReflection_.set(*this, v); }
  void setEnableLighting(const bool& v) { enableLighting_.set(*this, v); }
  void setAmbientLight(const float& v) { ambientLight_.set(*this, v); }
  void setNaturalLight(const float& v) { naturalLight_.set(*this, v); }

 private:
  uniform::Float zoom_{"zoom"};
  uniform::Float time_{"time"};
  uniform::Vec2 camera_{"camera"};
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Texture compositeTexture_{"compositeTexture"};
  uniform::Texture sceneBlurredTexture_{"sceneBlurredTexture"};
  uniform::Texture fluidTexture_{"fluidTexture"};
  uniform::Texture fluidDecorationTexture_{"fluidDecorationTexture"};
  uniform::Texture lightingTexture_{"lightingTexture"};
  uniform::Texture torchTexture_{"torchTexture"};
  uniform::Texture fgTexture_{"fgTexture"};
  uniform::Bool enableReflection_{"enableReflection"};
  uniform::Bool enableLighting_{"enableLighting"};
  uniform::Float ambientLight_{"ambientLight"};
  uniform::Float naturalLight_{"naturalLight"};
};

class render_background_layer final : public Shader {
 public:
  render_background_layer() : Shader("render_background_layer") {}
  void load() override;
  void setSkyMaxColour(const sf::Glsl::Vec4& v) { skyMaxColour_.set(*this, v); }
  void setSkyMaxColour(const sf::Color& c) { skyMaxColour_.set(*this, c); }
  void setWindowSize(const sf::Vector2f& v) override { windowSize_.set(*this, v); }
  void setHorizon(const float& v) { horizon_.set(*this, v); }
  void setHorizontalShift(const float& v) { horizontalShift_.set(*this, v); }
  void setZoom(const float& v) { zoom_.set(*this, v); }
  void setTime(const float& v) { time_.set(*this, v); }
  void setHueShift(const bool& v) { hueShift_.set(*this, v); }
  void setRandomTexture(const sf::Texture* t) { randomTexture_.set(*this, t); }
  void setTexture(sf::Shader::CurrentTextureType) { texture_.set(*this); }
  void setLayerDepth(const float& v) { layerDepth_.set(*this, v); }
  void setRepeat(const bool& v) { repeat_.set(*this, v); }
  void setRepeatVertically(const bool& v) { repeatVertically_.set(*this, v); }
  void setSinkIntoSky(const bool& v) { sinkIntoSky_.set(*this, v); }
  void setStarPictureSize(const sf::Vector2f& v) { starPictureSize_.set(*this, v); }
  void setSlopeTexture(const sf::Texture* t) { slopeTexture_.set(*this, t); }
  // hueShift, and the turn of the hue at the time (its cosine and sine, or
  // none when off), worked out once for the draw instead of at every pixel.
  void setHueShiftAt(bool on, float time);

 private:
  uniform::Vec4 skyMaxColour_{"skyMaxColour"};
  uniform::Vec2 windowSize_{"windowSize"};
  uniform::Float horizon_{"horizon"};
  uniform::Float horizontalShift_{"horizontalShift"};
  uniform::Float zoom_{"zoom"};
  uniform::Float time_{"time"};
  uniform::Bool hueShift_{"hueShift"};
  uniform::Texture randomTexture_{"randomTexture"};
  uniform::CurrentTexture texture_{"texture"};
  uniform::Float layerDepth_{"layerDepth"};
  uniform::Bool repeat_{"repeat"};
  uniform::Bool repeatVertically_{"repeatVertically"};
  uniform::Bool sinkIntoSky_{"sinkIntoSky"};
  uniform::Vec2 starPictureSize_{"starPictureSize"};
  uniform::Texture slopeTexture_{"slopeTexture"};
  uniform::Vec2 hueTurn_{"hueTurn"};
};

class render_drop_shadow final : public Shader {
 public:
  render_drop_shadow() : Shader("render_drop_shadow") {}
  void load() override;
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setSourceTex(const sf::Texture* t) { sourceTex_.set(*this, t); }
  void setTargetTex(const sf::Texture* t) { targetTex_.set(*this, t); }
  void setMultiply(const float& v) { multiply_.set(*this, v); }

 private:
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Texture sourceTex_{"sourceTex"};
  uniform::Texture targetTex_{"targetTex"};
  uniform::Float multiply_{"multiply"};
};

class render_sprite final : public Shader {
 public:
  render_sprite() : Shader("render_sprite") {}
  void load() override;
  void setGlowSettings(const sf::Glsl::Vec4& v) { glowSettings_.set(*this, v); }
  void setGlowSettings(const sf::Color& c) { glowSettings_.set(*this, c); }
  void setSettings(const sf::Glsl::Vec4& v) { settings_.set(*this, v); }
  void setSettings(const sf::Color& c) { settings_.set(*this, c); }
  void setTime(const float& v) { time_.set(*this, v); }
  void setWorldPosition(const sf::Vector2f& v) { worldPosition_.set(*this, v); }
  void setTint(const sf::Glsl::Vec4& v) { tint_.set(*this, v); }
  void setTint(const sf::Color& c) { tint_.set(*this, c); }
  void setHasColourMap(const bool& v) { hasColourMap_.set(*this, v); }
  void setEnableColourMap(const int* values16) { enableColourMap_.set(*this, values16); }
  void setKeyColour(const sf::Glsl::Vec4* vectors16) { keyColour_.set(*this, vectors16); }
  void setTargetColour(const sf::Glsl::Vec4* vectors16) { targetColour_.set(*this, vectors16); }
  void setEmitKeyColour(const sf::Glsl::Vec4* vectors16) { emitKeyColour_.set(*this, vectors16); }
  void setTex(sf::Shader::CurrentTextureType) { tex_.set(*this); }

 private:
  uniform::Vec4 glowSettings_{"glowSettings"};
  uniform::Vec4 settings_{"settings"};
  uniform::Float time_{"time"};
  uniform::Vec2 worldPosition_{"worldPosition"};
  uniform::Vec4 tint_{"tint"};
  uniform::Bool hasColourMap_{"hasColourMap"};
  uniform::IntArray<16> enableColourMap_{"enableColourMap"};
  uniform::Vec4Array<16> keyColour_{"keyColour"};
  uniform::Vec4Array<16> targetColour_{"targetColour"};
  uniform::Vec4Array<16> emitKeyColour_{"emitKeyColour"};
  uniform::CurrentTexture tex_{"tex"};
};

// The character portraits of the choice screen.
class render_portrait final : public Shader {
 public:
  render_portrait() : Shader("render_portrait") {}
  void load() override;
  void setTex(sf::Shader::CurrentTextureType) { tex_.set(*this); }
  void setLocked(bool v) { locked_.set(*this, v); }
  void setSelected(bool v) { selected_.set(*this, v); }
  void setTime(float v) { time_.set(*this, v); }

 private:
  uniform::CurrentTexture tex_{"tex"};
  uniform::Bool locked_{"locked"};
  uniform::Bool selected_{"selected"};
  uniform::Float time_{"time"};
};

class render_with_mask final : public Shader {
 public:
  render_with_mask() : Shader("render_with_mask") {}
  void load() override;
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setTex(const sf::Texture* t) { tex_.set(*this, t); }
  void setMask(const sf::Texture* t) { mask_.set(*this, t); }

 private:
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Texture tex_{"tex"};
  uniform::Texture mask_{"mask"};
};

class scene_comp final : public Shader {
 public:
  scene_comp() : Shader("scene_comp") {}
  void load() override;
  void setBackdropTexture(const sf::Texture* t) { backdropTexture_.set(*this, t); }
  void setBgTexture(const sf::Texture* t) { bgTexture_.set(*this, t); }
  void setFgTexture(const sf::Texture* t) { fgTexture_.set(*this, t); }
  void setDistortTexture(const sf::Texture* t) { distortTexture_.set(*this, t); }
  void setBgGlowTexture(const sf::Texture* t) { bgGlowTexture_.set(*this, t); }
  void setEnableGlow(const bool& v) { enableGlow_.set(*this, v); }
  void setEnableDistortion(const bool& v) { enableDistortion_.set(*this, v); }
  void setEnableDropShadow(const bool& v) { enableDropShadow_.set(*this, v); }
  void setColourCycle(const bool& v) { colourCycle_.set(*this, v); }
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setTime(const float& v) { time_.set(*this, v); }
  void setZoom(const float& v) { zoom_.set(*this, v); }

 private:
  uniform::Texture backdropTexture_{"backdropTexture"};
  uniform::Texture bgTexture_{"bgTexture"};
  uniform::Texture fgTexture_{"fgTexture"};
  uniform::Texture distortTexture_{"distortTexture"};
  uniform::Texture bgGlowTexture_{"bgGlowTexture"};
  uniform::Bool enableGlow_{"enableGlow"};
  uniform::Bool enableDistortion_{"enableDistortion"};
  uniform::Bool enableDropShadow_{"enableDropShadow"};
  uniform::Bool colourCycle_{"colourCycle"};
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Float time_{"time"};
  uniform::Float zoom_{"zoom"};
};

class scene_comp_1b final : public Shader {
 public:
  scene_comp_1b() : Shader("scene_comp_1b") {}
  void load() override;
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setIncomingTexture(const sf::Texture* t) { incomingTexture_.set(*this, t); }
  void setFgTexture(const sf::Texture* t) { fgTexture_.set(*this, t); }
  void setDistortTexture(const sf::Texture* t) { distortTexture_.set(*this, t); }
  void setParticleTextureFire(const sf::Texture* t) { particleTextureFire_.set(*this, t); }
  void setParticleTextureIce(const sf::Texture* t) { particleTextureIce_.set(*this, t); }
  void setParticleTextureNormal(const sf::Texture* t) { particleTextureNormal_.set(*this, t); }
  void setFgGlowTexture(const sf::Texture* t) { fgGlowTexture_.set(*this, t); }
  void setEnableGlow(const bool& v) { enableGlow_.set(*this, v); }
  void setEnableDistortion(const bool& v) { enableDistortion_.set(*this, v); }
  void setEnableIceParticles(const bool& v) { enableIceParticles_.set(*this, v); }
  void setEnableNormalParticles(const bool& v) { enableNormalParticles_.set(*this, v); }
  void setZoom(const float& v) { zoom_.set(*this, v); }

 private:
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Texture incomingTexture_{"incomingTexture"};
  uniform::Texture fgTexture_{"fgTexture"};
  uniform::Texture distortTexture_{"distortTexture"};
  uniform::Texture particleTextureFire_{"particleTextureFire"};
  uniform::Texture particleTextureIce_{"particleTextureIce"};
  uniform::Texture particleTextureNormal_{"particleTextureNormal"};
  uniform::Texture fgGlowTexture_{"fgGlowTexture"};
  uniform::Bool enableGlow_{"enableGlow"};
  uniform::Bool enableDistortion_{"enableDistortion"};
  uniform::Bool enableIceParticles_{"enableIceParticles"};
  uniform::Bool enableNormalParticles_{"enableNormalParticles"};
  uniform::Float zoom_{"zoom"};
};

class scene_comp_2 final : public Shader {
 public:
  scene_comp_2() : Shader("scene_comp_2") {}
  void load() override;
  void setIncomingTexture(const sf::Texture* t) { incomingTexture_.set(*this, t); }
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setScreenFade(const sf::Glsl::Vec4& v) { screenFade_.set(*this, v); }
  void setScreenFade(const sf::Color& c) { screenFade_.set(*this, c); }
  void setColourCycle(const bool& v) { colourCycle_.set(*this, v); }
  void setColourLevels(const sf::Glsl::Vec3* vectors5) { colourLevels_.set(*this, vectors5); }
  void setColourLevelStrength(const float& v) { colourLevelStrength_.set(*this, v); }
  void setDesaturation(const float& v) { desaturation_.set(*this, v); }
  void setTime(const float& v) { time_.set(*this, v); }
  void setApplyBlindEffect(const bool& v) { applyBlindEffect_.set(*this, v); }
  void setApplySpyglassEffect(const bool& v) { applySpyglassEffect_.set(*this, v); }
  void setBlindRadius(const float& v) { blindRadius_.set(*this, v); }
  void setBlindCenter(const sf::Vector2f& v) { blindCenter_.set(*this, v); }

 private:
  uniform::Texture incomingTexture_{"incomingTexture"};
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Vec4 screenFade_{"screenFade"};
  uniform::Bool colourCycle_{"colourCycle"};
  uniform::Vec3Array<5> colourLevels_{"colourLevels"};
  uniform::Float colourLevelStrength_{"colourLevelStrength"};
  uniform::Float desaturation_{"desaturation"};
  uniform::Float time_{"time"};
  uniform::Bool applyBlindEffect_{"applyBlindEffect"};
  uniform::Bool applySpyglassEffect_{"applySpyglassEffect"};
  uniform::Float blindRadius_{"blindRadius"};
  uniform::Vec2 blindCenter_{"blindCenter"};
};

class sky final : public Shader {
 public:
  sky() : Shader("sky") {}
  void load() override;
  void setSkyMaxColour(const sf::Glsl::Vec4& v) { skyMaxColour_.set(*this, v); }
  void setSkyMaxColour(const sf::Color& c) { skyMaxColour_.set(*this, c); }
  void setWindowSize(const sf::Vector2f& v) override { windowSize_.set(*this, v); }
  void setHorizon(const float& v) { horizon_.set(*this, v); }
  void setHorizontalShift(const float& v) { horizontalShift_.set(*this, v); }
  void setZoom(const float& v) { zoom_.set(*this, v); }
  void setTime(const float& v) { time_.set(*this, v); }
  void setHueShift(const bool& v) { hueShift_.set(*this, v); }
  void setRandomTexture(const sf::Texture* t) { randomTexture_.set(*this, t); }
  void setSkyFlat(const bool& v) { skyFlat_.set(*this, v); }

 private:
  uniform::Vec4 skyMaxColour_{"skyMaxColour"};
  uniform::Vec2 windowSize_{"windowSize"};
  uniform::Float horizon_{"horizon"};
  uniform::Float horizontalShift_{"horizontalShift"};
  uniform::Float zoom_{"zoom"};
  uniform::Float time_{"time"};
  uniform::Bool hueShift_{"hueShift"};
  uniform::Texture randomTexture_{"randomTexture"};
  uniform::Bool skyFlat_{"skyFlat"};
};

class tone_map final : public Shader {
 public:
  tone_map() : Shader("tone_map") {}
  void load() override;
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setTexture(const sf::Texture* t) { texture_.set(*this, t); }

 private:
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Texture texture_{"texture"};
  uniform::Bool posteriseColour_{"posteriseColour"};
};

class window_composite final : public Shader {
 public:
  window_composite() : Shader("window_composite") {}
  void load() override;
  void setInvWindowSize(const sf::Vector2f& v) override { invWindowSize_.set(*this, v); }
  void setMainLayerTex(const sf::Texture* t) { mainLayerTex_.set(*this, t); }
  void setMainLayerTexBlurred(const sf::Texture* t) { mainLayerTexBlurred_.set(*this, t); }
  void setUiLayerTex(const sf::Texture* t) { uiLayerTex_.set(*this, t); }
  void setUiLayerTexBlurred(const sf::Texture* t) { uiLayerTexBlurred_.set(*this, t); }
  void setRandomTexture(const sf::Texture* t) { randomTexture_.set(*this, t); }
  void setHasBlurredUILayer(const bool& v) { hasBlurredUILayer_.set(*this, v); }
  void setHasBlurredMainLayer(const bool& v) { hasBlurredMainLayer_.set(*this, v); }
  void setGamma(const float& v) { gamma_.set(*this, v); }
  void setContrast(const float& v) { contrast_.set(*this, v); }
  void setColourise(const float& v) { colourise_.set(*this, v); }
  void setVignetteStrength(const float& v) { vignetteStrength_.set(*this, v); }
  void setVignettePower(const float& v) { vignettePower_.set(*this, v); }
  void setVignetteColour(const sf::Glsl::Vec4& v) { vignetteColour_.set(*this, v); }
  void setVignetteColour(const sf::Color& c) { vignetteColour_.set(*this, c); }
  void setTime(const float& v) { time_.set(*this, v); }

 private:
  uniform::Vec2 invWindowSize_{"invWindowSize"};
  uniform::Texture mainLayerTex_{"mainLayerTex"};
  uniform::Texture mainLayerTexBlurred_{"mainLayerTexBlurred"};
  uniform::Texture uiLayerTex_{"uiLayerTex"};
  uniform::Texture uiLayerTexBlurred_{"uiLayerTexBlurred"};
  uniform::Texture randomTexture_{"randomTexture"};
  uniform::Bool hasBlurredUILayer_{"hasBlurredUILayer"};
  uniform::Bool hasBlurredMainLayer_{"hasBlurredMainLayer"};
  uniform::Float gamma_{"gamma"};
  uniform::Float contrast_{"contrast"};
  uniform::Float colourise_{"colourise"};
  uniform::Float vignetteStrength_{"vignetteStrength"};
  uniform::Float vignettePower_{"vignettePower"};
  uniform::Vec4 vignetteColour_{"vignetteColour"};
  uniform::Float time_{"time"};
};

}  // namespace tq::Shaders
