// The render context on real targets: drawing through a program into a render
// texture and reading the pixels back, the view stack, FBO binding and the
// pairing of bound programs.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexBuffer.hpp>

#include <cstdlib>
#include <memory>

#include "renderer/support/fatal.h"
#include "renderer/support/gltest.h"
#include "support/capture_logger.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"

namespace {

using tq::RenderContext;
using tq::ViewMode;

// One pixel's channels are within 1/255 of the expected ones.
void ExpectPixel(const sf::Image& image, unsigned x, unsigned y, sf::Color expected) {
  const sf::Color c = image.getPixel(x, y);
  EXPECT_LE(std::abs(c.r - expected.r), 1) << "red " << int(c.r);
  EXPECT_LE(std::abs(c.g - expected.g), 1) << "green " << int(c.g);
  EXPECT_LE(std::abs(c.b - expected.b), 1) << "blue " << int(c.b);
  EXPECT_LE(std::abs(c.a - expected.a), 1) << "alpha " << int(c.a);
}

std::unique_ptr<sf::Texture> Solid(sf::Color colour, unsigned size = 4) {
  sf::Image image;
  image.create(size, size, colour);
  auto texture = std::make_unique<sf::Texture>();
  texture->loadFromImage(image);
  return texture;
}

sf::Image FboPixels(tq::RenderTextureFBO& fbo) { return fbo.getRenderTexture().getTexture().copyToImage(); }

class RenderContextTest : public testing::Test {
 protected:
  void SetUp() override {
    tq::test::UseContentHost({4, 4});
    defaultTextured.load();
    tq::gRenderHost.defaultTexturedShader = &defaultTextured;
    target = textures.createRenderTexture("target", 4, 4);
    other = textures.createRenderTexture("other", 4, 4);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(other, nullptr);
  }
  void TearDown() override {
    textures.destroyRenderTexture(target);
    textures.destroyRenderTexture(other);
    tq::gRenderHost = tq::RenderHost();
  }

  tq::TextureManager textures;
  tq::Shaders::default_textured defaultTextured;
  tq::RenderTextureFBO* target = nullptr;
  tq::RenderTextureFBO* other = nullptr;
};

TEST_F(RenderContextTest, DrawsThroughAProgramIntoARenderTexture) {
  tq::Shaders::render_mask mask;
  mask.load();
  const auto white = Solid(sf::Color::White);
  {
    RenderContext context(target, "test");
    context.clear(sf::Color::Transparent);
    context.bindShader(mask);
    mask.setTexture();
    mask.setMaskColour(0.2f, 0.4f, 0.6f, 1.f);
    mask.setBlend(1.f);
    sf::Sprite left(*white, sf::IntRect(0, 0, 2, 4));
    context.drawWithBoundShader(left, sf::RenderStates::Default);
    // Blend 0 keeps the texture times the vertex colour (u_colour is white).
    mask.setBlend(0.f);
    sf::Sprite right(*white, sf::IntRect(0, 0, 2, 4));
    right.setPosition(2.f, 0.f);
    right.setColor(sf::Color(255, 0, 0, 255));
    context.drawWithBoundShader(right, sf::RenderStates::Default);
    context.unbindShader();
    context.display();
    EXPECT_EQ(context.mDrawCalls, 3);
    EXPECT_EQ(context.mShaderBinds, 1);
  }
  const sf::Image image = FboPixels(*target);
  ExpectPixel(image, 0, 1, sf::Color(51, 102, 153, 255));
  ExpectPixel(image, 3, 2, sf::Color(255, 0, 0, 255));
}

TEST_F(RenderContextTest, SamplerTexturesFollowTheirProgram) {
  tq::Shaders::apply_lighting lighting;
  tq::Shaders::render_with_mask masked;
  lighting.load();
  masked.load();
  const auto scene = Solid(sf::Color(200, 100, 50, 255));
  const auto light = Solid(sf::Color(128, 0, 0, 255));  // half the block light, no object light
  const auto black = Solid(sf::Color(0, 0, 0, 255));
  const auto red = Solid(sf::Color(255, 0, 0, 255));
  const sf::Color expected(100, 50, 25, 255);  // the scene times 128/255
  {
    RenderContext context(target, "test");
    context.bindShader(lighting);
    lighting.setInvWindowSize({0.25f, 0.25f});
    lighting.setTexture(scene.get());
    lighting.setLightingTexture(light.get());
    lighting.setTorchTexture(black.get());
    lighting.setNaturalLight(1.f);
    context.drawFullScreenEffect();
    context.unbindShader();
    context.display();
    ExpectPixel(FboPixels(*target), 2, 2, expected);

    // Another program takes the same texture units...
    context.bindFBO(other);
    context.bindShader(masked);
    masked.setInvWindowSize({0.25f, 0.25f});
    masked.setTex(red.get());
    masked.setMask(red.get());
    context.drawFullScreenEffect();
    context.unbindShader();
    context.unbindFBO();
    context.flush();

    // ...and binding the first again brings its own textures back.
    context.clear(sf::Color::Transparent);
    context.bindShader(lighting);
    context.drawFullScreenEffect();
    context.unbindShader();
    context.display();
  }
  ExpectPixel(FboPixels(*target), 1, 3, expected);
}

TEST_F(RenderContextTest, DrawRenderTextureColoursFromBrightnessAndAlpha) {
  {
    RenderContext context(other, "source");
    context.clear(sf::Color::White);
    context.display();
  }
  {
    RenderContext context(target, "test");
    context.clear(sf::Color::Black);
    context.drawRenderTexture(other, sf::RenderStates::Default, 0.5f, 1.f);
    context.display();
  }
  ExpectPixel(FboPixels(*target), 1, 1, sf::Color(128, 128, 128, 255));
  {
    RenderContext context(target, "test");
    context.drawRenderTexture(other, sf::RenderStates(sf::BlendNone), 2.f, -1.f);
    context.display();
    EXPECT_EQ(context.getViewMode(), ViewMode::Screen);
  }
  ExpectPixel(FboPixels(*target), 2, 0, sf::Color(255, 255, 255, 0));
}

// The partial copy and the partial program draw touch their rectangle and
// nothing else; coverage names the pixels the draws may have touched, or
// says it cannot when a draw gives no bounds.
TEST_F(RenderContextTest, PartialDrawsAndCoverage) {
  tq::RenderTextureFBO* big = textures.createRenderTexture("big", 32, 32);
  tq::RenderTextureFBO* white = textures.createRenderTexture("white", 32, 32);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(white, nullptr);
  {
    RenderContext context(white, "source");
    context.clear(sf::Color::White);
    context.display();
  }
  const auto red = Solid(sf::Color::Red);
  sf::IntRect area;
  {
    RenderContext context(big, "test");
    context.clear(sf::Color::Black);
    context.drawRenderTexture(white, sf::IntRect(4, 8, 6, 3), sf::RenderStates::Default, 1.f, 1.f);

    context.startCoverage();
    EXPECT_TRUE(context.coverage(area));
    EXPECT_EQ(area, sf::IntRect()) << "nothing drawn";

    // One view unit a pixel.
    context.pushView(sf::View(sf::FloatRect(0.f, 0.f, 32.f, 32.f)));
    context.startCoverage();
    sf::Sprite sprite(*red);
    sprite.setPosition(20.f, 2.f);
    context.draw(sprite, sf::RenderStates::Default);
    EXPECT_TRUE(context.coverage(area));
    context.popView();

    context.startCoverage();
    sf::VertexBuffer buffer(sf::Quads);
    ASSERT_TRUE(buffer.create(4));
    context.drawVertexBuffer(buffer, 4, sf::RenderStates::Default);
    sf::IntRect unknown;
    EXPECT_FALSE(context.coverage(unknown)) << "a vertex buffer has no bounds here";
    context.display();
  }
  // The sprite covers (20, 2) to (24, 6); a pixel more on every side.
  EXPECT_EQ(area, sf::IntRect(19, 1, 6, 6));
  const sf::Image pixels = FboPixels(*big);
  ExpectPixel(pixels, 4, 8, sf::Color::White);
  ExpectPixel(pixels, 9, 10, sf::Color::White);
  ExpectPixel(pixels, 3, 8, sf::Color::Black);
  ExpectPixel(pixels, 10, 10, sf::Color::Black);
  ExpectPixel(pixels, 4, 11, sf::Color::Black);
  ExpectPixel(pixels, 21, 3, sf::Color::Red);
  textures.destroyRenderTexture(big);
  textures.destroyRenderTexture(white);
}

TEST_F(RenderContextTest, ViewStack) {
  tq::test::LogCapture log;
  {
    RenderContext context(target, "views");
    EXPECT_EQ(context.getViewMode(), ViewMode::Screen);
    EXPECT_EQ(context.getViewStackSize(), 2u);
    context.pushView(ViewMode::Camera);  // no camera: a default view
    EXPECT_EQ(log.count("[RenderContext:views] Camera view selected but no camera exists!"), 1);
    EXPECT_EQ(context.getViewMode(), ViewMode::Camera);
    context.popView();
    EXPECT_EQ(context.getViewMode(), ViewMode::Screen);

    context.pushView(ViewMode::Custom);
    EXPECT_EQ(log.count("Invalid view mode passed to pushView!"), 1);
    context.pushView(static_cast<ViewMode>(5));
    EXPECT_EQ(context.getViewStackSize(), 2u);

    tq::Camera camera;
    camera.setCentre(300.0, 400.0);
    tq::gRenderHost.camera = &camera;
    context.pushView(ViewMode::World);
    EXPECT_EQ(context.getViewMode(), ViewMode::World);
    EXPECT_EQ(context.getTarget().getView().getCenter(), sf::Vector2f(300.f, 400.f));
    context.popView();
    tq::gRenderHost.camera = nullptr;
  }
  EXPECT_EQ(log.count("View stack is inconsistent!"), 0);

  // An extra view at the end is reported once; the target still gets back
  // the view it had before.
  sf::RenderTexture& rt = target->getRenderTexture();
  const sf::View before(sf::FloatRect(10.f, 20.f, 30.f, 40.f));
  rt.setView(before);
  {
    RenderContext context(target, "views");
    context.pushView(sf::View(sf::FloatRect(0.f, 0.f, 1.f, 1.f)));
    EXPECT_EQ(context.getViewMode(), ViewMode::Custom);
  }
  EXPECT_EQ(log.count("View stack is inconsistent!"), 1);
  EXPECT_EQ(rt.getView().getCenter(), before.getCenter());
  EXPECT_EQ(rt.getView().getSize(), before.getSize());

  // The bottom entry is never removed.
  log.clear();
  {
    RenderContext context(target, "views");
    context.popView();
    context.popView();
    EXPECT_EQ(log.count("View stack has no elements!"), 1);
    EXPECT_EQ(context.getViewStackSize(), 1u);
  }
  EXPECT_EQ(rt.getView().getCenter(), before.getCenter());
}

TEST_F(RenderContextTest, FillScreenDrawsInScreenPixelsAndKeepsTheView) {
  tq::Camera camera;
  camera.setCentre(100.0, 100.0);
  tq::gRenderHost.camera = &camera;
  {
    RenderContext context(target, "fill");
    context.clear(sf::Color::Transparent);
    context.pushView(ViewMode::Camera);
    context.fillScreen(sf::Color(0, 255, 0, 255), sf::RenderStates::Default);
    EXPECT_EQ(context.getViewMode(), ViewMode::Camera);
    context.popView();
    context.display();
  }
  const sf::Image image = FboPixels(*target);
  ExpectPixel(image, 0, 0, sf::Color(0, 255, 0, 255));
  ExpectPixel(image, 3, 3, sf::Color(0, 255, 0, 255));
}

TEST_F(RenderContextTest, FboBinding) {
  RenderContext context(target, "fbo");
  context.bindFBO(other);
  EXPECT_EQ(context.getViewStackSize(), 3u);
  EXPECT_EQ(&context.getTarget(), &other->getRenderTexture());
  TQ_EXPECT_FATAL(context.bindFBO(other), "Check failed: (mRenderTextureFBO == nullptr):  An FBO is already bound!");
  TQ_EXPECT_FATAL(context.bind(),
                  "Check failed: (mRenderTextureFBO == nullptr): RenderContext::bind() requires that no additional "
                  "FBO is bound.");
  TQ_EXPECT_FATAL(context.flush(),
                  "Check failed: (mRenderTextureFBO == nullptr): RenderContext::flush() requires that no additional "
                  "FBO is bound.");
  context.rebindFBO(target);
  EXPECT_EQ(context.getViewStackSize(), 3u);
  context.unbindFBO();
  EXPECT_EQ(context.getViewStackSize(), 2u);
  EXPECT_EQ(context.getLastFBO(), target);
  EXPECT_EQ(context.mFBOBinds, 2);
  TQ_EXPECT_FATAL(context.rebindFBO(other), "Check failed: (mRenderTextureFBO != nullptr):  An FBO isn't bound!");
  context.flush();
}

TEST_F(RenderContextTest, ShaderPairing) {
  tq::Shaders::render_mask mask;
  mask.load();
  RenderContext context(target, "pairs");
  TQ_EXPECT_FATAL(context.drawFullScreenEffect(),
                  "Check failed: (mShader != nullptr): RenderContext::drawFullScreenEffect requires a bound shader!");
  TQ_EXPECT_FATAL(context.unbindShader(), "Check failed: (mShader != nullptr): No shader is bound!");

  context.bindShader(mask);
  EXPECT_EQ(context.getBoundShader(), &mask);
  EXPECT_TRUE(mask.isBound());
  TQ_EXPECT_FATAL(context.bindShader(mask),
                  "Check failed: (mShader == nullptr): Shader render_mask is already globally bound!");
  context.unbindShader();
  EXPECT_FALSE(mask.isBound());
  EXPECT_EQ(context.getBoundShader(), nullptr);
  TQ_EXPECT_FATAL(context.unbindShader(), "Check failed: (mShader != nullptr): No shader is bound!");

  // A program bound outside the context.
  mask.bindProgram();
  TQ_EXPECT_FATAL(context.bindShader(mask),
                  "Check failed: (!shader.isBound()): Shader render_mask is already locally bound!");
  mask.unbindProgram();
}

TEST_F(RenderContextTest, OneContextAtATime) {
  {
    RenderContext first(target, "first");
    TQ_EXPECT_FATAL(RenderContext second(other, "second"),
                    "Check failed: (!sRenderContextExists): A Render Context already exists! Can only have one at a "
                    "time!");
    EXPECT_TRUE(RenderContext::sRenderContextExists);
  }
  EXPECT_FALSE(RenderContext::sRenderContextExists);

  // A target without its render texture makes no context.
  tq::RenderTextureFBO empty("empty", 4, 4);
  try {
    RenderContext context(&empty, "empty");
    ADD_FAILURE() << "no error";
  } catch (const tq::SystemError& e) {
    EXPECT_STREQ(e.what(), "Null render texture in RenderTextureFBO");
  }
  EXPECT_FALSE(RenderContext::sRenderContextExists);
  RenderContext context(target, "after");
  EXPECT_THROW(context.bindFBO(&empty), tq::SystemError);
}

TEST_F(RenderContextTest, PixelSizeAndTargetQueries) {
  RenderContext context(target, "sizes");
  EXPECT_EQ(context.getTargetSize(), sf::Vector2u(4, 4));
  EXPECT_EQ(context.getViewSize(), sf::Vector2f(4.f, 4.f));
  const sf::Vector2f pixel = context.getPixelSize();
  EXPECT_FLOAT_EQ(pixel.x, 0.5f);  // a quarter of the target, mapped from NDC (2 units wide)
  EXPECT_FLOAT_EQ(pixel.y, 0.5f);
}

TEST(RenderContextWindow, WindowContext) {
  sf::RenderWindow& window = tq::test::TestWindow();
  tq::gRenderHost = tq::RenderHost();
  {
    RenderContext context(window, "window");
    EXPECT_EQ(context.getTargetType(), tq::RenderTargetType::Window);
    EXPECT_EQ(context.getViewSize(), sf::Vector2f(64.f, 48.f));
    TQ_EXPECT_FATAL(context.display(), "[RenderContext:window] Display called but no render texture is bound?");
  }
  EXPECT_FALSE(RenderContext::sRenderContextExists);
}

}  // namespace
