#include "tq/renderer/effect/rendereffectblur.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>

#include "tq/renderer/gl/rendercheck.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"

namespace tq {

namespace {

bool NotNull(const RenderTextureFBO* a, const RenderTextureFBO* b, const RenderTextureFBO* c) {
  return a != nullptr && b != nullptr && c != nullptr;
}

bool Unique(const RenderTextureFBO* a, const RenderTextureFBO* b, const RenderTextureFBO* c) {
  return a != b && a != c && b != c;
}

bool SameSize(const RenderTextureFBO* source, const RenderTextureFBO* dest, const RenderTextureFBO* temp) {
  const sf::Vector2u size = source->getRenderTexture().getSize();
  return dest->getRenderTexture().getSize() == size && temp->getRenderTexture().getSize() == size;
}

bool CheckInputs(RenderTextureFBO* source, RenderTextureFBO* dest,
                 RenderTextureFBO* temp) {
  TQ_CHECK_OR_RETURN(NotNull(source, dest, temp), "", false);
  TQ_CHECK_OR_RETURN(Unique(source, dest, temp), "", false);
  TQ_CHECK_OR_RETURN(SameSize(source, dest, temp), "", false);
  return true;
}

sf::Vector2f TexelSize(const RenderTextureFBO* fbo) {
  const sf::Vector2u size = fbo->getRenderTexture().getSize();
  return {1.f / static_cast<float>(size.x), 1.f / static_cast<float>(size.y)};
}

template <typename Program>
void Step(RenderContext& context, Program& program, const sf::Shape& shape, const sf::Texture& input,
          const sf::Vector2f& blurSize, const sf::Vector2f& texel) {
  context.bindShader(program);
  program.setTex(&input);
  program.setBlurSize(blurSize);
  program.setInvWindowSize(texel);
  context.getTarget().draw(shape, sf::RenderStates::Default);
  context.display();
  context.unbindShader();
}

template <typename Program>
void AlphaStep(RenderContext& context, Program& program, const sf::Shape& shape, const sf::Texture& input,
               const sf::Vector2f& texel) {
  context.bindShader(program);
  program.setTex(&input);
  program.setBlurSize(texel);
  program.setInvWindowSize(texel);
  program.setMaskAlpha(true);
  context.getTarget().draw(shape, sf::RenderStates::Default);
  context.display();
  context.unbindShader();
}

}  // namespace

RenderEffectBlur::RenderEffectBlur()
    : mBlurH(std::make_unique<Shaders::blur_h>()),
      mBlurV(std::make_unique<Shaders::blur_v>()),
      mBlurHAlpha(std::make_unique<Shaders::blur_h_alpha>()),
      mBlurVAlpha(std::make_unique<Shaders::blur_v_alpha>()) {
  mBlurH->load();
  mBlurV->load();
  mBlurHAlpha->load();
  mBlurVAlpha->load();
}

RenderEffectBlur::~RenderEffectBlur() = default;

void RenderEffectBlur::blur(RenderContext& context, RenderTextureFBO* source, RenderTextureFBO* dest,
                            RenderTextureFBO* temp, int passes, float left, float top, float width, float height,
                            float scaleX, float scaleY) {
  if (!CheckInputs(source, dest, temp)) return;
  const sf::Vector2f texel = TexelSize(source);
  const sf::Vector2f blurSize(texel.x * scaleX, texel.y * scaleY);

  sf::RectangleShape shape(sf::Vector2f(width, height));
  shape.setPosition(left, top);
  context.pushView(sf::View(sf::FloatRect(left, top, width, height)));
  RenderTextureFBO* input = source;
  for (int i = 0; i < passes; ++i) {
    if (i == 0)
      context.bindFBO(temp);
    else
      context.rebindFBO(temp);
    Step(context, *mBlurV, shape, input->getRenderTexture().getTexture(), blurSize, texel);
    context.rebindFBO(dest);
    Step(context, *mBlurH, shape, temp->getRenderTexture().getTexture(), blurSize, texel);
    if (i == passes - 1) context.unbindFBO();
    input = dest;
  }
  context.popView();
}

void RenderEffectBlur::blurAlpha(RenderContext& context, RenderTextureFBO* source, RenderTextureFBO* dest,
                                 RenderTextureFBO* temp, float left, float top, float width, float height) {
  if (!CheckInputs(source, dest, temp)) return;
  const sf::Vector2f texel = TexelSize(source);

  sf::RectangleShape shape(sf::Vector2f(width, height));
  shape.setPosition(left, top);
  context.pushView(sf::View(sf::FloatRect(left, top, width, height)));
  context.bindFBO(temp);
  AlphaStep(context, *mBlurVAlpha, shape, source->getRenderTexture().getTexture(), texel);
  context.rebindFBO(dest);
  AlphaStep(context, *mBlurHAlpha, shape, temp->getRenderTexture().getTexture(), texel);
  context.unbindFBO();
  context.popView();
}

}  // namespace tq
