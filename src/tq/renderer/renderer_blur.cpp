// Cheap blurs of the renderer: a texture drawn at reduced scale into a
// scratch texture, and those small copies drawn back enlarged and added up.
// They make the glow of the frame, the blurred fluid and the window's glow.

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>


#include "tq/common/log.h"
#include "tq/renderer/effect/rendereffectblur.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/system/core/core.h"

namespace tq {

namespace {

// Drawn at 1/scale of the source size, at offset x width across the scratch,
// darkened to weight. The weights are the floats as written, not thirds.
struct BlurLevel {
  float scale;
  float offset;
  float weight;
};

constexpr BlurLevel kTwoLevels[] = {{4.f, 0.f, 0.33f}, {8.f, 0.25f, 0.66f}};
constexpr BlurLevel kOneLevel[] = {{4.f, 0.f, 1.0f}};
constexpr BlurLevel kFluidLevels[] = {{2.f, 0.f, 0.66f}, {4.f, 0.5f, 0.33f}};
constexpr BlurLevel kThreeLevels[] = {{2.f, 0.f, 0.33f}, {4.f, 0.5f, 0.33f}, {8.f, 0.75f, 0.33f}};

struct Levels {
  const BlurLevel* begin;
  const BlurLevel* end;
  int count() const { return static_cast<int>(end - begin); }
};

template <std::size_t N>
Levels Table(const BlurLevel (&table)[N]) {
  return {table, table + N};
}

bool Check(bool ok, const char* condition) {
  if (!ok) TQ_LOG(FATAL) << "Check failed: (" << condition << "): ";
  return ok;
}

sf::Vector2u SizeOf(const RenderTextureFBO* fbo) { return fbo->getRenderTexture().getSize(); }

bool CheckInputs(const RenderTextureFBO* source, const RenderTextureFBO* dest, const RenderTextureFBO* temp) {
  return Check(source != nullptr, "source != nullptr") && Check(dest != nullptr, "dest != nullptr") &&
         Check(temp != nullptr, "temp != nullptr") && Check(source != dest, "source != dest") &&
         Check(source != temp, "source != temp") && Check(dest != temp, "dest != temp") &&
         Check(SizeOf(source) == SizeOf(dest), "source->getSize() == dest->getSize()") &&
         Check(SizeOf(source) == SizeOf(temp), "source->getSize() == temp->getSize()");
}

// Binds the core's textured program for sprites, when there is one.
class TexturedProgram {
 public:
  explicit TexturedProgram(RenderContext& context) : mContext(context) {
    if (auto* program = static_cast<Shaders::default_textured*>(gRenderHost.defaultTexturedShader)) {
      mContext.bindShader(*program);
      program->setTexture(sf::Shader::CurrentTexture);
      mBound = true;
    }
  }
  ~TexturedProgram() {
    if (mBound) mContext.unbindShader();
  }
  TexturedProgram(const TexturedProgram&) = delete;
  TexturedProgram& operator=(const TexturedProgram&) = delete;

  void draw(const sf::Sprite& sprite, const sf::RenderStates& states) {
    if (mBound)
      mContext.drawWithBoundShader(sprite, states);
    else
      mContext.draw(sprite, states);
  }

 private:
  RenderContext& mContext;
  bool mBound = false;
};

sf::Uint8 WeightByte(float weight) { return static_cast<sf::Uint8>(weight * 255.f); }

// The small copies of the source into the current target.
void Downsample(RenderContext& context, const RenderTextureFBO* source, Levels levels) {
  const sf::Texture& texture = source->getRenderTexture().getTexture();
  const float width = static_cast<float>(SizeOf(source).x);
  context.pushView(ViewMode::Default);
  {
    TexturedProgram program(context);
    for (const BlurLevel* level = levels.begin; level != levels.end; ++level) {
      sf::Sprite sprite(texture);
      sprite.setScale(1.f / level->scale, 1.f / level->scale);
      sprite.setPosition(level->offset * width, 0.f);
      const sf::Uint8 c = WeightByte(level->weight);
      sprite.setColor(sf::Color(c, c, c, 255));
      program.draw(sprite, sf::RenderStates::Default);
    }
  }
  context.display();
  context.popView();
}

// The small copies of `from` enlarged over the current target, added up.
void Upsample(RenderContext& context, const RenderTextureFBO* from, Levels levels) {
  const sf::Texture& texture = from->getRenderTexture().getTexture();
  const sf::Vector2u size = SizeOf(from);
  context.pushView(ViewMode::Default);
  {
    TexturedProgram program(context);
    for (const BlurLevel* level = levels.begin; level != levels.end; ++level) {
      const int left = static_cast<int>(level->offset * static_cast<float>(size.x));
      const int w = static_cast<int>(static_cast<float>(size.x) / level->scale);
      const int h = static_cast<int>(static_cast<float>(size.y) / level->scale);
      sf::Sprite sprite(texture, sf::IntRect(left, 0, w, h));
      sprite.setScale(level->scale, level->scale);
      program.draw(sprite, sf::RenderStates(sf::BlendAdd));
    }
  }
  context.display();
  context.popView();
}

template <typename Program>
void AlphaStep(RenderContext& context, Program& program, const sf::Drawable& rect, const sf::Texture& input,
               const sf::Vector2f& texel) {
  context.bindShader(program);
  context.pushView(ViewMode::Default);
  program.setTex(&input);
  program.setBlurSize(texel);
  program.setInvWindowSize(texel);
  program.setMaskAlpha(true);
  context.drawWithBoundShader(rect, sf::RenderStates::Default);
  context.display();
  context.popView();
  context.unbindShader();
}

}  // namespace

void Renderer::BlurEffectDeleter::operator()(RenderEffectBlur* effect) const { delete effect; }

void Renderer::createBlurEffect() { mBlurEffect.reset(new RenderEffectBlur()); }

namespace {

// Writes a numbered dump of the kind while a frame dump runs; the kind's
// number advances only then.
void DumpNumbered(Renderer& renderer, RenderTextureFBO* fbo, const std::string& kind) {
  if (!renderer.mDumpFrame) return;
  int& number = renderer.mDumpNumbers[kind];
  renderer.dumpTexture(fbo->getRenderTexture(), kind + std::to_string(number));
  ++number;
}

}  // namespace

void Renderer::blurComposite(RenderContext& context, RenderTextureFBO* source, RenderTextureFBO* dest,
                             RenderTextureFBO* temp, bool singleLevel, const sf::Color& clearColour) {
  if (!CheckInputs(source, dest, temp)) return;
  const Levels levels = singleLevel ? Table(kOneLevel) : Table(kTwoLevels);
  const sf::Vector2f size(SizeOf(dest));

  context.rebindFBO(temp);
  context.clear(clearColour);
  Downsample(context, source, levels);
  DumpNumbered(*this, temp, "blur_composites_");

  context.rebindFBO(source);
  context.clear(sf::Color::Transparent);
  context.rebindFBO(dest);
  context.clear(clearColour);

  // Only the corner that holds the small copies.
  const sf::RectangleShape rect(sf::Vector2f(size.x * (singleLevel ? 0.25f : 0.5f), size.y * 0.25f));
  blurSeparable(context, rect, temp, source, dest, levels.count());
  DumpNumbered(*this, source, "blur_composites_blurred_");

  context.rebindFBO(dest);
  context.clear(clearColour);
  Upsample(context, source, levels);
  context.unbindFBO();
  DumpNumbered(*this, dest, "blur_composites_final_");
}

void Renderer::blurSeparable(RenderContext& context, const sf::Drawable& rect, RenderTextureFBO* firstInput,
                             RenderTextureFBO* source, RenderTextureFBO* dest, int repetitions) {
  if (!mBlurEffect) createBlurEffect();
  const sf::Vector2u size = SizeOf(dest);
  const sf::Vector2f texel(1.f / static_cast<float>(size.x), 1.f / static_cast<float>(size.y));
  for (int i = 0; i < repetitions; ++i) {
    RenderTextureFBO* input = i == 0 ? firstInput : source;
    context.rebindFBO(dest);
    AlphaStep(context, mBlurEffect->alphaVertical(), rect, input->getRenderTexture().getTexture(), texel);
    context.rebindFBO(source);
    AlphaStep(context, mBlurEffect->alphaHorizontal(), rect, dest->getRenderTexture().getTexture(), texel);
  }
}

void Renderer::blurFluid(RenderContext& context, RenderTextureFBO* source, RenderTextureFBO* dest,
                         RenderTextureFBO* temp) {
  if (!CheckInputs(source, dest, temp)) return;
  const Levels levels = Table(kFluidLevels);
  context.rebindFBO(temp);
  context.clear(sf::Color::Transparent);
  Downsample(context, source, levels);
  DumpNumbered(*this, temp, "blur_fluid_");
  context.rebindFBO(dest);
  context.clear(sf::Color::Transparent);
  Upsample(context, temp, levels);
  context.unbindFBO();
  DumpNumbered(*this, dest, "blur_fluid_final_");
}

void Renderer::blurThreeLevels(RenderContext& context, RenderTextureFBO* source, RenderTextureFBO* dest,
                               RenderTextureFBO* temp, const sf::Color& clearColour) {
  if (!CheckInputs(source, dest, temp)) return;
  const Levels levels = Table(kThreeLevels);
  context.bindFBO(temp);
  context.clear(clearColour);
  Downsample(context, source, levels);
  DumpNumbered(*this, temp, "blur_composites_");
  context.rebindFBO(dest);
  context.clear(clearColour);
  Upsample(context, temp, levels);
  context.unbindFBO();
  DumpNumbered(*this, dest, "blur_composites_final_");
}

bool Renderer::blurLayerForWindow(RenderContext& context, const sf::RenderTexture& layer, RenderTextureFBO& dest) {
  if (!mStarted || mRenderTexturesDirty || !gRenderHost.glow) return false;
  if (gCore == nullptr || gCore->renderTextureManager == nullptr) return false;
  RenderTextureManager& pool = *gCore->renderTextureManager;
  RenderTextureHandle copy = pool.acquireTexture();
  RenderTextureHandle scratch;
  try {
    scratch = pool.acquireTexture(RTU_BACKGROUND_EMIT);
  } catch (...) {
    pool.returnTexture(copy);
    throw;
  }
  // Both go back to the pool whatever happens below.
  struct Return {
    RenderTextureManager& pool;
    RenderTextureHandle& a;
    RenderTextureHandle& b;
    ~Return() {
      pool.returnTexture(a);
      pool.returnTexture(b);
    }
  } giveBack{pool, copy, scratch};

  context.bindFBO(copy.get());
  context.clear(sf::Color::Transparent);
  context.pushView(ViewMode::Default);
  // The UI layer is window-sized while the pool follows the main layer, which
  // the resolution scale makes smaller: the whole layer goes into the copy.
  sf::Sprite whole(layer.getTexture());
  const sf::Vector2u from = layer.getSize();
  const sf::Vector2u to = SizeOf(copy.get());
  if (from.x > 0 && from.y > 0) {
    whole.setScale(static_cast<float>(to.x) / static_cast<float>(from.x),
                   static_cast<float>(to.y) / static_cast<float>(from.y));
  }
  context.drawWithShader(whole, sf::RenderStates::Default);
  // Finished before the blur reads it.
  context.display();
  context.popView();
  context.unbindFBO();
  blurThreeLevels(context, copy.get(), &dest, scratch.get(), sf::Color::Transparent);
  return true;
}

}  // namespace tq
