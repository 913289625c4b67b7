// The backdrop drawn into a small render texture and read back: the legacy
// sky, a layer in glow mode, additive layers, swaying, the weather quads,
// clearing with its shared textures and the backdrop's view check.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "renderer/support/colour_text.h"
#include "renderer/support/fatal.h"
#include "renderer/support/gltest.h"
#include "system/support/core_fixture.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/world/region.h"

namespace tq {
namespace {

constexpr unsigned kBackdropSize = 32;

using test::Text;

bool NearRgb(sf::Color a, sf::Color b, int tolerance = 4) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::unique_ptr<sf::Texture> MakeTexture(const sf::Image& image) {
  auto texture = std::make_unique<sf::Texture>();
  texture->loadFromImage(image);
  return texture;
}

sf::Image Swatch(sf::Color colour, unsigned w = 8, unsigned h = 8) {
  sf::Image image;
  image.create(w, h, colour);
  return image;
}

class RendererBackdrop : public test::CoreTest {
 protected:
  void SetUp() override {
    start();
    test::UseContentHost({kBackdropSize, kBackdropSize});
    target = textures.createRenderTexture("backdrop", kBackdropSize, kBackdropSize);
    ASSERT_NE(target, nullptr);
    // Mid grey: the programs' noise term is then zero.
    random = MakeTexture(Swatch(sf::Color(128, 128, 128, 128)));
    random->setRepeated(true);
    renderer.mRandomnessTexture = random.get();
    LoadShaders();
    if (gCore->particleSystem == nullptr) {
      ownParticles = std::make_unique<ParticleSystem>();
      gCore->particleSystem = ownParticles.get();
    }
    gCore->graphicsSettings.backgroundQuality = 2;
    gCore->graphicsSettings.legacyRenderer = false;
    // Full natural light whatever the hour: the layers' depth is then their
    // darkness and shade alone.
    gCore->graphicsSettings.lighting = false;
  }
  void TearDown() override {
    if (ownParticles != nullptr) gCore->particleSystem = nullptr;
    textures.destroyRenderTexture(target);
    gRenderHost = RenderHost();
  }

  void LoadShaders() {
    renderer.mSkyShader = std::make_unique<Shaders::sky>();
    renderer.mSkyShader->load();
    renderer.mBackgroundLayerShader = std::make_unique<Shaders::render_background_layer>();
    renderer.mBackgroundLayerShader->load();
  }

  // Runs the drawing on a target cleared to the colour; returns the pixels.
  template <typename F>
  sf::Image draw(sf::Color clear, F&& f) {
    RenderContext context(target, "backdrop");
    context.clear(clear);
    f(context);
    context.display();
    return target->getRenderTexture().getTexture().copyToImage();
  }

  // A layer that passes the texture through unshaded: no parallax, the
  // texture's top left corner at the target's at zoom 0.5 (4 pixels a
  // texel; lowered by 4 texels, the view's 8 texel rows begin at its top),
  // no depth (the renderer's darkness 0.5, no shade, full natural light) so
  // that no sky is mixed in.
  Renderer::BackgroundLayer plainLayer(sf::Texture* texture) {
    Renderer::BackgroundLayer layer;
    layer.sfTexture = texture;
    layer.xOffset = -4.0;
    layer.height = -4;
    layer.shade = 0.0f;
    return layer;
  }

  TextureManager textures;
  RenderTextureFBO* target = nullptr;
  std::unique_ptr<sf::Texture> random;
  std::unique_ptr<ParticleSystem> ownParticles;
  Renderer renderer;
};

TEST_F(RendererBackdrop, LegacySkyOnlyClearsWithTheColour) {
  const sf::Color colour(10, 20, 30, 255);
  gCore->graphicsSettings.legacyRenderer = true;
  sf::Image out = draw(sf::Color::Red, [&](RenderContext& c) { renderer.drawSky(c, {0.0, 0.0}, 0.0, 1.0f, colour); });
  for (unsigned y : {0u, kBackdropSize - 1})
    for (unsigned x : {0u, kBackdropSize - 1}) EXPECT_EQ(out.getPixel(x, y), colour) << Text(out.getPixel(x, y));

  // Otherwise the sky program paints over the whole target, paler than the
  // plain colour towards the horizon.
  gCore->graphicsSettings.legacyRenderer = false;
  out = draw(sf::Color::Red, [&](RenderContext& c) { renderer.drawSky(c, {0.0, 0.0}, 0.0, 1.0f, colour); });
  for (unsigned y : {0u, kBackdropSize - 1}) {
    EXPECT_NE(out.getPixel(0, y), sf::Color::Red);
    EXPECT_NE(out.getPixel(0, y), colour);
  }
}

TEST_F(RendererBackdrop, GlowLayersAreBlackAndAdditiveLayersAdd) {
  auto texture = MakeTexture(Swatch(sf::Color(40, 40, 40, 255)));
  Renderer::BackgroundLayer layer = plainLayer(texture.get());
  const sf::Color ground(50, 60, 70, 255);
  struct Case {
    bool glow, additive;
    sf::Color expected;
  };
  const Case cases[] = {
      {false, false, {40, 40, 40, 255}},
      {false, true, {90, 100, 110, 255}},
      {true, false, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    layer.additive = c.additive;
    const sf::Image out =
        draw(ground, [&](RenderContext& ctx) { renderer.drawLayer(ctx, {0.0, 0.0}, 0.0, 0.5f, layer, c.glow); });
    for (unsigned y : {0u, 17u, kBackdropSize - 1})
      for (unsigned x : {0u, 9u, kBackdropSize - 1})
        EXPECT_TRUE(NearRgb(out.getPixel(x, y), c.expected))
            << c.glow << c.additive << " at " << x << "," << y << " " << Text(out.getPixel(x, y));
  }

  // The list entry point draws the same, and nothing past the list.
  renderer.mBackgroundLayers.push_back(layer);
  const sf::Image out = draw(ground, [&](RenderContext& ctx) {
    renderer.drawBackgroundLayer(ctx, 0.0, 0.0, 0.0, 0.5f, 1, false);
  });
  EXPECT_TRUE(NearRgb(out.getPixel(5, 5), ground));
}

// With the light on, a layer sinks into the sky by its depth, and deeper at
// night, when the sky colour is darker too: a night forest is dark, not its
// day colours under a night sky.
TEST_F(RendererBackdrop, LayersGoDarkWithTheSkyAtNight) {
  gCore->graphicsSettings.lighting = true;
  gCore->graphicsSettings.graphicsLevel = kGraphicsLevelMedium;
  renderer.setSkyColour(sf::Color(60, 90, 140), false);
  auto texture = MakeTexture(Swatch(sf::Color(200, 160, 110, 255)));
  Renderer::BackgroundLayer layer = plainLayer(texture.get());
  layer.shade = 0.3f;
  auto meanLuma = [&](double timeOfDay, bool skyBody = false) {
    renderer.mTimeOfDay = timeOfDay;
    const sf::Image out = draw(sf::Color::Black, [&](RenderContext& ctx) {
      renderer.drawLayer(ctx, {0.0, 0.0}, 0.0, 0.5f, layer, false, skyBody);
    });
    double sum = 0.0;
    for (unsigned y = 0; y < kBackdropSize; ++y)
      for (unsigned x = 0; x < kBackdropSize; ++x) {
        const sf::Color c = out.getPixel(x, y);
        sum += (c.r + c.g + c.b) / 3.0;
      }
    return sum / (kBackdropSize * kBackdropSize);
  };
  const double noon = meanLuma(0.5);
  const double midnight = meanLuma(0.0);
  // Darker than the picture by day, yet not the sky alone.
  EXPECT_LT(noon, 150.0);
  EXPECT_GT(noon, 110.0);
  EXPECT_LT(midnight, noon * 0.75) << "noon " << noon;
  EXPECT_GT(midnight, 40.0);
  // The same depth on a body in the sky (the stars, like the moon and the
  // shards) leaves its picture as it is, at midnight too.
  EXPECT_NEAR(meanLuma(0.0, true), (200.0 + 160.0 + 110.0) / 3.0, 6.0);
}

// A layer's body ends where its picture does: no edge row runs on over the
// view below it, unless the layer repeats up the view.
TEST_F(RendererBackdrop, ALayerShowsNothingBelowItsPictureUnlessRepeatedUp) {
  // Four rows, lowered by eight: the picture covers the target's top half.
  auto texture = MakeTexture(Swatch(sf::Color(40, 120, 60, 255), 8, 4));
  Renderer::BackgroundLayer layer = plainLayer(texture.get());
  layer.height = -8;
  const sf::Color ground(10, 20, 30, 255);
  for (const bool up : {false, true}) {
    layer.repeatVertically = up;
    const sf::Image out =
        draw(ground, [&](RenderContext& ctx) { renderer.drawLayer(ctx, {0.0, 0.0}, 0.0, 0.5f, layer, false); });
    EXPECT_TRUE(NearRgb(out.getPixel(9, 5), sf::Color(40, 120, 60))) << up << " " << Text(out.getPixel(9, 5));
    const sf::Color below = out.getPixel(9, kBackdropSize - 5);
    EXPECT_TRUE(NearRgb(below, up ? sf::Color(40, 120, 60) : ground)) << up << " " << Text(below);
  }
}

TEST_F(RendererBackdrop, SwayMovesOnlyTheTopEdge) {
  // Left half red, right half blue.
  sf::Image stripes = Swatch(sf::Color::Red);
  for (unsigned y = 0; y < 8; ++y)
    for (unsigned x = 4; x < 8; ++x) stripes.setPixel(x, y, sf::Color::Blue);
  auto texture = MakeTexture(stripes);
  Renderer::BackgroundLayer layer = plainLayer(texture.get());
  layer.swayPhase = 1.5707964f;  // sin = 1 at time 0
  renderer.mTime = 0.0;

  struct Case {
    float amplitude;
    sf::Color top, bottom;  // at x = 12
  };
  // Amplitude 2.5 moves the top edge by 2 texels (8 pixels).
  const Case cases[] = {{0.0f, sf::Color::Red, sf::Color::Red}, {2.5f, sf::Color::Blue, sf::Color::Red}};
  for (const Case& c : cases) {
    layer.swayAmplitude = c.amplitude;
    const sf::Image out =
        draw(sf::Color::Black, [&](RenderContext& ctx) { renderer.drawLayer(ctx, {0.0, 0.0}, 0.0, 0.5f, layer, false); });
    EXPECT_TRUE(NearRgb(out.getPixel(12, 0), c.top)) << c.amplitude << " " << Text(out.getPixel(12, 0));
    EXPECT_TRUE(NearRgb(out.getPixel(12, kBackdropSize - 1), c.bottom))
        << c.amplitude << " " << Text(out.getPixel(12, kBackdropSize - 1));
    EXPECT_TRUE(NearRgb(out.getPixel(20, kBackdropSize - 1), sf::Color::Blue)) << c.amplitude;
  }
}

TEST_F(RendererBackdrop, WeatherQuadsAndAlphasFollowTheKindAndSnowAmount) {
  auto snow = MakeTexture(Swatch(sf::Color::White, 4, 4));
  snow->setRepeated(true);
  auto rain = MakeTexture(Swatch(sf::Color::White, 4, 4));
  rain->setRepeated(true);
  renderer.mSnowTexture = snow.get();
  renderer.mRainTexture = rain.get();
  renderer.mTime = 3.0;

  struct Case {
    int weather;
    double snowAmount;
    int quads;
    int grey;  // white at alphas 32, 16, 8 over black, one after another
  };
  const Case cases[] = {
      {1, 0.49, 1, 32}, {1, 0.5, 3, 53}, {2, 0.0, 2, 46}, {2, 1.0, 2, 46}, {3, 1.0, 0, 0}, {0, 1.0, 0, 0},
  };
  for (const Case& c : cases) {
    gCore->particleSystem->mWeather = c.weather;
    gCore->particleSystem->mWeatherIntensity = c.snowAmount;
    int drawCalls = 0;
    const sf::Image out = draw(sf::Color::Black, [&](RenderContext& ctx) {
      const int before = ctx.mDrawCalls;
      renderer.drawWeatherLayer(ctx, {100.0, 50.0}, 10.0, 1.0f);
      drawCalls = ctx.mDrawCalls - before;
    });
    const std::string what = std::to_string(c.weather) + " at " + std::to_string(c.snowAmount);
    EXPECT_EQ(drawCalls, c.quads) << what;
    const sf::Color grey(static_cast<sf::Uint8>(c.grey), static_cast<sf::Uint8>(c.grey),
                         static_cast<sf::Uint8>(c.grey), 255);
    EXPECT_TRUE(NearRgb(out.getPixel(7, 20), grey, 2)) << what << " " << Text(out.getPixel(7, 20));
  }

  // Without its texture the weather draws nothing.
  renderer.mRainTexture = nullptr;
  gCore->particleSystem->mWeather = 2;
  const sf::Image out = draw(sf::Color::Black, [&](RenderContext& ctx) {
    renderer.drawWeatherLayer(ctx, {100.0, 50.0}, 10.0, 1.0f);
  });
  EXPECT_EQ(out.getPixel(7, 20), sf::Color::Black);
}

TEST_F(RendererBackdrop, ClearingReleasesAllButTheSharedTexturesAndTheMoon) {
  std::map<unsigned, std::unique_ptr<ImageResource>> images;
  gRenderHost.findImage = [&images](ResourceID id) -> ImageResource* {
    auto& slot = images[id.value];
    if (slot == nullptr) {
      slot = std::make_unique<ImageResource>();
      slot->image = std::make_unique<sf::Image>(Swatch(sf::Color::White, 4, 4));
    }
    return slot.get();
  };
  auto loaded = [&images](const char* name) {
    auto it = images.find(GetResourceID(name).value);
    return it != images.end() && it->second->texture != nullptr;
  };
  Region region;
  region.type = RegionType::Mountain;
  region.moonType = 2;
  renderer.setUpBackground(region, false);
  for (const auto& layer : renderer.mBackgroundLayers) EXPECT_NE(layer.sfTexture, nullptr);
  EXPECT_NE(renderer.mMoon.moonSprite.getTexture(), nullptr);
  EXPECT_NE(renderer.mMoon.haloSprite.getTexture(), nullptr);
  EXPECT_EQ(renderer.mMoon.lowSprite.getTexture(), nullptr);  // kind 2 has no low moon
  ASSERT_TRUE(loaded("png/bg/new/mesa_towers") && loaded("png/bg/new/clouds") && loaded("png/bg/moon/water"));

  renderer.clearBackground();
  EXPECT_EQ(renderer.backgroundLayerCount(), 0);
  EXPECT_FALSE(loaded("png/bg/new/mesa_towers"));
  EXPECT_TRUE(loaded("png/bg/new/clouds"));  // shared with the menus
  for (const char* moon : {"png/bg/moon/water", "png/bg/moon/water_glow", "png/bg/moon/halo_ring"})
    EXPECT_FALSE(loaded(moon)) << moon;
  EXPECT_EQ(renderer.mMoon.moonSprite.getTexture(), nullptr);
  EXPECT_EQ(renderer.mMoon.haloSprite.getTexture(), nullptr);
  gRenderHost.findImage = nullptr;
}

TEST_F(RendererBackdrop, TheBackdropNeedsTheScreenView) {
  RenderContext context(target, "backdrop");
  context.pushView(ViewMode::Camera);
  TQ_EXPECT_FATAL(renderer.drawBackdrop(context, 0.0, 0.0, 0.0, 1.0f),
                  "Check failed: (context.getViewMode() == ViewMode::Screen): ");
  context.popView();
}

}  // namespace
}  // namespace tq
