// The blur effect and the renderer's blur composites on small render
// textures: their checks, tap spacing, passes, what they leave bound, the
// brightness of their results and their frame-dump files.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "renderer/support/gltest.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/main/folders.h"
#include "tq/renderer/effect/rendereffectblur.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"

namespace {

constexpr int kSize = 128;

sf::Image Pixels(tq::RenderTextureFBO* fbo) { return fbo->getRenderTexture().getTexture().copyToImage(); }

// Paints the FBO from an image.
void Fill(tq::RenderTextureFBO* fbo, const sf::Image& image) {
  sf::Texture texture;
  texture.loadFromImage(image);
  sf::RenderTexture& rt = fbo->getRenderTexture();
  rt.setActive(true);
  rt.resetGLStates();
  rt.setView(rt.getDefaultView());
  rt.clear(sf::Color::Transparent);
  rt.draw(sf::Sprite(texture), sf::RenderStates(sf::BlendNone));
  rt.display();
}

// Opaque black with one white column at x (or one white row at y).
sf::Image Stripe(int x, int y) {
  sf::Image image;
  image.create(kSize, kSize, sf::Color::Black);
  for (int i = 0; i < kSize; ++i) {
    if (x >= 0) image.setPixel(x, i, sf::Color::White);
    if (y >= 0) image.setPixel(i, y, sf::Color::White);
  }
  return image;
}

class BlurTest : public testing::Test {
 protected:
  void SetUp() override {
    tq::test::UseContentHost({kSize, kSize});
    defaultTextured.load();
    tq::gRenderHost.defaultTexturedShader = &defaultTextured;
    for (tq::RenderTextureFBO*& fbo : fbos) {
      fbo = textures.createRenderTexture("blur-" + std::to_string(&fbo - fbos), kSize, kSize);
      ASSERT_NE(fbo, nullptr);
    }
    small = textures.createRenderTexture("small", kSize / 2, kSize / 2);
    ASSERT_NE(small, nullptr);
  }
  void TearDown() override {
    for (tq::RenderTextureFBO* fbo : fbos) textures.destroyRenderTexture(fbo);
    textures.destroyRenderTexture(small);
    tq::gRenderHost = tq::RenderHost();
  }

  tq::RenderTextureFBO* source() { return fbos[0]; }
  tq::RenderTextureFBO* dest() { return fbos[1]; }
  tq::RenderTextureFBO* temp() { return fbos[2]; }
  tq::RenderTextureFBO* target() { return fbos[3]; }

  // Blurs the source into the destination through a context over the target.
  void blur(tq::RenderEffectBlur& effect, int passes, float scale) {
    tq::RenderContext context(target(), "blur");
    effect.blur(context, source(), dest(), temp(), passes, 0.f, 0.f, kSize, kSize, scale, scale);
  }

  tq::Shaders::default_textured defaultTextured;
  tq::TextureManager textures;
  tq::RenderTextureFBO* fbos[4] = {};
  tq::RenderTextureFBO* small = nullptr;
};

// Runs a call that must fail a check in a child process: the child exits 0
// when the message was logged and the context bound and drew nothing.
void ExpectCheck(const std::function<void(tq::RenderContext&)>& call, tq::RenderTextureFBO* target,
                 const std::string& message) {
  SCOPED_TRACE(message);
  EXPECT_EXIT(
      {
        tq::test::LogCapture log;
        tq::RenderContext context(target, "checks");
        try {
          call(context);
        } catch (const std::runtime_error&) {
        }
        const bool untouched = context.mFBOBinds == 0 && context.mDrawCalls == 0 && context.mShaderBinds == 0;
        std::_Exit(log.contains(message) && untouched ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(BlurTest, ChecksItsTexturesBeforeDrawing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  tq::RenderEffectBlur effect;
  tq::Renderer renderer;
  tq::RenderTextureFBO* s = source();
  tq::RenderTextureFBO* d = dest();
  tq::RenderTextureFBO* t = temp();
  tq::RenderTextureFBO* sm = small;
  struct Case {
    std::function<void(tq::RenderContext&)> call;
    const char* message;
  };
  const Case cases[] = {
      {[&](tq::RenderContext& c) { effect.blur(c, s, nullptr, t, 1, 0, 0, kSize, kSize, 1, 1); },
       "Check failed: (NotNull(source, dest, temp)): "},
      {[&](tq::RenderContext& c) { effect.blur(c, s, s, t, 1, 0, 0, kSize, kSize, 1, 1); },
       "Check failed: (Unique(source, dest, temp)): "},
      {[&](tq::RenderContext& c) { effect.blurAlpha(c, s, d, sm, 0, 0, kSize, kSize); },
       "Check failed: (SameSize(source, dest, temp)): "},
      {[&](tq::RenderContext& c) { renderer.blurComposite(c, s, d, d, false, sf::Color::Black); },
       "Check failed: (dest != temp): "},
      {[&](tq::RenderContext& c) { renderer.blurFluid(c, s, d, sm); },
       "Check failed: (source->getSize() == temp->getSize()): "},
      {[&](tq::RenderContext& c) { renderer.blurThreeLevels(c, nullptr, d, t, sf::Color::Black); },
       "Check failed: (source != nullptr): "},
  };
  for (const Case& c : cases) ExpectCheck(c.call, target(), c.message);
}

TEST_F(BlurTest, ScaleSpacesTheTaps) {
  tq::RenderEffectBlur effect;
  struct Case {
    float scale;
    bool reachesOne;
  };
  for (const Case c : {Case{1.f, true}, Case{2.f, false}}) {
    SCOPED_TRACE(c.scale);
    // A column spreads sideways, a row up and down.
    Fill(source(), Stripe(16, -1));
    blur(effect, 1, c.scale);
    const sf::Image columns = Pixels(dest());
    Fill(source(), Stripe(-1, 16));
    blur(effect, 1, c.scale);
    const sf::Image rows = Pixels(dest());
    EXPECT_EQ(columns.getPixel(17, 8).r > 0, c.reachesOne);
    EXPECT_EQ(rows.getPixel(8, 17).r > 0, c.reachesOne);
    EXPECT_GT(columns.getPixel(18, 8).r, 0);
    EXPECT_GT(rows.getPixel(8, 18).r, 0);
    EXPECT_EQ(columns.getPixel(16 + 4 * static_cast<int>(c.scale) + 1, 8).r, 0);
  }
}

TEST_F(BlurTest, TwoPassesBlurTheFirstResultAgain) {
  tq::RenderEffectBlur effect;
  Fill(source(), Stripe(16, -1));
  blur(effect, 1, 1.f);
  const sf::Image once = Pixels(dest());
  blur(effect, 2, 1.f);
  const sf::Image twice = Pixels(dest());
  // One pass reaches four pixels, two reach eight.
  EXPECT_EQ(once.getPixel(21, 8).r, 0);
  EXPECT_GT(twice.getPixel(21, 8).r, 0);
  EXPECT_LT(twice.getPixel(16, 8).r, once.getPixel(16, 8).r);
  // The source keeps its picture.
  EXPECT_EQ(Pixels(source()).getPixel(16, 8), sf::Color::White);
  EXPECT_EQ(Pixels(source()).getPixel(17, 8), sf::Color::Black);
}

TEST_F(BlurTest, LeavesNothingBoundAndTheViewsAsFound) {
  tq::RenderEffectBlur effect;
  tq::Renderer renderer;
  tq::RenderContext context(target(), "state");
  context.pushView(tq::ViewMode::Screen);
  const std::size_t depth = context.getViewStackSize();
  const sf::Vector2f centre = context.getTopView().getCenter();
  const auto expectAsFound = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(context.getBoundFBO(), nullptr);
    EXPECT_EQ(context.getBoundShader(), nullptr);
    EXPECT_EQ(context.getViewStackSize(), depth);
    EXPECT_EQ(context.getTopView().getCenter(), centre);
  };
  effect.blur(context, source(), dest(), temp(), 2, 0.f, 0.f, kSize, kSize, 1.f, 1.f);
  expectAsFound("blur");
  effect.blur(context, source(), dest(), temp(), 0, 0.f, 0.f, kSize, kSize, 1.f, 1.f);
  expectAsFound("no passes");
  effect.blurAlpha(context, source(), dest(), temp(), 0.f, 0.f, kSize, kSize);
  expectAsFound("blurAlpha");
  context.bindFBO(target());
  renderer.blurComposite(context, source(), dest(), temp(), false, sf::Color::Transparent);
  expectAsFound("blurComposite");
  context.bindFBO(target());
  renderer.blurFluid(context, source(), dest(), temp());
  expectAsFound("blurFluid");
  renderer.blurThreeLevels(context, source(), dest(), temp(), sf::Color::Transparent);
  expectAsFound("blurThreeLevels");
}

TEST_F(BlurTest, CompositeOfUniformWhite) {
  tq::Renderer renderer;
  struct Case {
    bool single;
    int low, high;  // 0.33 + 0.66 of white, or all of it
  };
  for (const Case c : {Case{false, 250, 253}, Case{true, 254, 255}}) {
    SCOPED_TRACE(c.single ? "one level" : "two levels");
    sf::Image white;
    white.create(kSize, kSize, sf::Color::White);
    Fill(source(), white);
    {
      tq::RenderContext context(target(), "composite");
      context.bindFBO(target());
      renderer.blurComposite(context, source(), dest(), temp(), c.single, sf::Color::Transparent);
    }
    const sf::Image result = Pixels(dest());
    // Inside the small copies' pictures: their edges take in the transparent
    // surroundings through the blur.
    for (const auto& [x, y] : {std::pair{40, 40}, std::pair{64, 64}}) {
      const sf::Color p = result.getPixel(x, y);
      EXPECT_GE(p.r, c.low) << x << "," << y;
      EXPECT_LE(p.r, c.high) << x << "," << y;
      EXPECT_EQ(p.r, p.b);
    }
    // The source now holds the small copies and nothing beyond them.
    const sf::Image left = Pixels(source());
    EXPECT_GT(left.getPixel(2, 2).a, 0);
    EXPECT_EQ(left.getPixel(100, 100).a, 0);
  }
}

TEST_F(BlurTest, NoWindowGlowBeforeStartOrWithGlowOff) {
  tq::Renderer renderer;
  tq::RenderContext context(target(), "window");
  const sf::RenderTexture& layer = source()->getRenderTexture();
  tq::gRenderHost.glow = true;
  EXPECT_FALSE(renderer.blurLayer(context, layer, *dest()));  // not started
  renderer.mStarted = true;
  renderer.mRenderTexturesDirty = true;
  EXPECT_FALSE(renderer.blurLayer(context, layer, *dest()));
  renderer.mRenderTexturesDirty = false;
  tq::gRenderHost.glow = false;
  EXPECT_FALSE(renderer.blurLayer(context, layer, *dest()));
  EXPECT_EQ(context.mFBOBinds, 0);
}

TEST_F(BlurTest, FrameDumpWritesNumberedFilesOnlyWhenRequested) {
  tq::test::TempFolder folder;
  tq::detail::ResetFolders();
  tq::SetWorkingDir(folder.path().string());
  tq::SetLaunchMode("portable");
  tq::Renderer renderer;
  const auto composite = [&] {
    tq::RenderContext context(target(), "dump");
    context.bindFBO(target());
    renderer.blurComposite(context, source(), dest(), temp(), true, sf::Color::Transparent);
  };
  composite();
  EXPECT_FALSE(std::filesystem::exists(folder / "debug"));

  renderer.requestFrameDump();
  composite();
  composite();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(renderer.getFrameWritePath()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  const std::vector<std::string> expected = {
      "blur_composites_0.png",         "blur_composites_1.png",         "blur_composites_blurred_0.png",
      "blur_composites_blurred_1.png", "blur_composites_final_0.png", "blur_composites_final_1.png"};
  EXPECT_EQ(names, expected);
  tq::detail::ResetFolders();
}

}  // namespace
