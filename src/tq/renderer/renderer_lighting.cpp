// Lighting a layer texture in place, the drop shadow, and the sky colour and
// natural light that the time of day gives them.

#include <algorithm>

#include <SFML/Graphics/RenderTexture.hpp>

#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicssettings.h"

namespace tq {

namespace {

constexpr float kDropShadowStrength = 0.3f;

// 0 at mid-day, 1 at both ends of the day.
float DayCurve(double timeOfDay) {
  const double half = (0.5 - timeOfDay) * 2.0;
  return static_cast<float>(half * half);
}

sf::Vector2f InverseSize(RenderContext& context) {
  const sf::Vector2u size = context.getTargetSize();
  return {1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y)};
}

const sf::Texture& TextureOf(const RenderTextureFBO* fbo) { return fbo->getRenderTexture().getTexture(); }

// Copies the layer into the scratch and leaves the layer bound as target.
void CopyToScratch(RenderContext& context, RenderTextureFBO* layer, RenderTextureFBO* scratch,
                   const sf::IntRect* area) {
  context.bindFBO(scratch);
  context.clear(sf::Color::Transparent);
  if (area != nullptr)
    context.drawRenderTexture(layer, *area, sf::RenderStates::Default, 1.0f, 1.0f);
  else
    context.drawRenderTexture(layer, sf::RenderStates::Default, 1.0f, 1.0f);
  context.display();
  context.rebindFBO(layer);
}

}  // namespace

sf::Color Renderer::skyColour() const {
  const float d = DayCurve(mTimeOfDay);
  const float k = std::clamp((1.0f - d * d - 0.15f) / 0.75f, 0.0f, 1.0f);
  const float f = 1.0f - (0.8f - (k * 0.5f + 0.3f));
  auto scale = [f](sf::Uint8 channel) {
    return static_cast<sf::Uint8>(std::clamp(static_cast<float>(channel) * f, 0.0f, 255.0f));
  };
  return {scale(mSkyColour.r), scale(mSkyColour.g), scale(mSkyColour.b), mSkyColour.a};
}

float Renderer::naturalLight() const {
  const GraphicsSettings& settings = gCore->graphicsSettings;
  if (!settings.lighting || settings.graphicsLevel <= 0) return 1.0f;
  const float d = DayCurve(mTimeOfDay);
  const float top = mNaturalLight > 0.9f ? 1.0f : 0.9f;
  const float low = mNaturalLight * 0.4f + 0.1f;
  const float t = std::clamp((1.0f - d * d - 0.2f) * 2.0f, 0.0f, 1.0f);
  return (top - low) * t + low;
}

float Renderer::fluidNaturalLight() const {
  const float dim = mNaturalLight > 0.66f ? 1.0f : mNaturalLight / 0.66f;
  return std::clamp(naturalLight() * dim, 0.0f, 1.0f);
}

Shaders::apply_lighting& Renderer::beginLightingPass(RenderContext& context, RenderTextureFBO* layer,
                                                     RenderTextureFBO* lighting, RenderTextureFBO* torch,
                                                     RenderTextureFBO* scratch, const sf::IntRect* area) {
  const sf::Vector2f inverse = InverseSize(context);
  CopyToScratch(context, layer, scratch, area);
  Shaders::apply_lighting& program = *mApplyLightingShader;
  context.bindShader(program);
  program.setInvWindowSize(inverse);
  program.setTexture(&TextureOf(scratch));
  program.setLightingTexture(&TextureOf(lighting));
  program.setTorchTexture(&TextureOf(torch));
  return program;
}

void Renderer::applyLighting(RenderContext& context, bool foregroundSide, RenderTextureFBO* layer,
                             RenderTextureFBO* lighting, RenderTextureFBO* torch, RenderTextureFBO* scratch,
                             bool useEmit, RenderTextureFBO* emit) {
  Shaders::apply_lighting& program = beginLightingPass(context, layer, lighting, torch, scratch);
  // Only the background of an open region takes on the sky.
  program.setMixSkyColour(!foregroundSide && mMixSkyColour);
  program.setSkyColour(skyColour());
  if (useEmit) {
    program.setUseEmitTexture(true);
    program.setEmitTexture(&TextureOf(emit));
  } else {
    program.setUseEmitTexture(false);
  }
  program.setAmbientLight(mAmbientLight);
  program.setNaturalLight(fluidNaturalLight());
  program.setApplyArtificalLightToBlackness(true);
  context.drawFullScreenEffect();
  context.unbindShader();
  context.unbindFBO();
}

void Renderer::applyAdditiveLighting(RenderContext& context, RenderTextureFBO* layer, RenderTextureFBO* lighting,
                                     RenderTextureFBO* torch, RenderTextureFBO* scratch, const sf::IntRect* area) {
  Shaders::apply_lighting& program = beginLightingPass(context, layer, lighting, torch, scratch, area);
  program.setMixSkyColour(false);
  program.setUseEmitTexture(false);
  program.setAmbientLight(mAmbientLight);
  program.setNaturalLight(fluidNaturalLight());
  program.setApplyArtificalLightToBlackness(false);
  if (area != nullptr)
    context.drawEffectOver(*area);
  else
    context.drawFullScreenEffect();
  context.unbindShader();
  context.unbindFBO();
}

void Renderer::applyDropShadow(RenderContext& context, RenderTextureFBO* caster, RenderTextureFBO* receiver,
                               RenderTextureFBO* scratch) {
  const sf::Vector2f inverse = InverseSize(context);

  context.bindFBO(scratch);
  context.clear(sf::Color::Transparent);
  Shaders::render_drop_shadow& program = *mDropShadowShader;
  context.bindShader(program);
  program.setInvWindowSize(inverse);
  program.setMultiply(kDropShadowStrength);
  program.setSourceTex(&TextureOf(caster));
  program.setTargetTex(&TextureOf(receiver));
  context.drawFullScreenEffect();
  context.display();
  context.unbindShader();

  context.rebindFBO(receiver);
  context.clear(sf::Color::Transparent);
  context.drawRenderTexture(scratch, sf::RenderStates::Default, 1.0f, 1.0f);
  context.unbindFBO();
}

}  // namespace tq
