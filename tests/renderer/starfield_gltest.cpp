// The night sky drawn on a small target and read back: which stars show at
// each background quality, clusters and shooting stars, the background-only
// flag, and a shooting star leaving the screen.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>

#include "renderer/support/gltest.h"
#include "system/support/core_fixture.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/core/graphicssettings.h"

namespace tq {
namespace {

constexpr unsigned kWidth = 64;
constexpr unsigned kHeight = 48;
// A camera at the parallax origin puts the field's anchor at (W / 2, H / 2 + 64).
constexpr double kCentreX = 128.0;
constexpr double kHorizon = 100.0;
constexpr double kCentreY = kHorizon + 8.0;
// Pixels per field unit at zoom 1 on a target smaller than 1920 x 1080.
constexpr double kScale = 480.0;

// The field point drawn at the centre of pixel (px, py).
sf::Vector2<double> FieldPoint(double px, double py) {
  return {(kWidth / 2.0 - (px + 0.5)) / kScale, (py + 0.5 - (kHeight / 2.0 + 64.0)) / kScale};
}

bool Lit(const sf::Image& image, unsigned x, unsigned y) {
  const sf::Color c = image.getPixel(x, y);
  return c.r + c.g + c.b > 0;
}

int LitCount(const sf::Image& image) {
  int n = 0;
  for (unsigned y = 0; y < kHeight; ++y)
    for (unsigned x = 0; x < kWidth; ++x) n += Lit(image, x, y) ? 1 : 0;
  return n;
}

class StarFieldDraw : public test::CoreTest {
 protected:
  void SetUp() override {
    start();
    test::UseContentHost({kWidth, kHeight});
    textured.load();
    gRenderHost.defaultTexturedShader = &textured;
    target = textures.createRenderTexture("stars", kWidth, kHeight);
    ASSERT_NE(target, nullptr);
    renderer.hideStarField();
    renderer.mTimeOfDay = 0.0;
    gCore->graphicsSettings.legacyRenderer = false;
    gCore->graphicsSettings.backgroundQuality = 2;
    sf::Image white;
    white.create(4, 4, sf::Color::White);
    clusterTexture.loadFromImage(white);
  }
  void TearDown() override {
    textures.destroyRenderTexture(target);
    gRenderHost = RenderHost();
  }

  // Stars in the table's order (largest field x first, as generation sorts
  // them), every other star out of view.
  void placeStars(std::initializer_list<sf::Vector2u> pixels) {
    std::size_t i = 0;
    for (sf::Vector2u p : pixels) {
      const sf::Vector2<double> f = FieldPoint(p.x, p.y);
      renderer.mStars[i].x = f.x;
      renderer.mStars[i].y = f.y;
      renderer.mStars[i].kind = 0;
      renderer.mStars[i].brightness = 1.0f;
      ++i;
    }
  }
  void addCluster(unsigned px, unsigned py) {
    Renderer::StarCluster cluster;
    const sf::Vector2<double> f = FieldPoint(px, py);
    cluster.x = f.x;
    cluster.y = f.y;
    cluster.sprite = Sprite(clusterTexture, {0, 0, 4, 4});
    cluster.sprite.setOrigin(2.0f, 2.0f);
    renderer.mStarClusters.push_back(cluster);
  }
  // A shooting star moving right and down at 0.6 radians, its point at the
  // screen point (x, y); its streak trails up to the left.
  void addShootingStar(double x, double y) {
    const sf::Vector2<double> f = FieldPoint(x - 0.5, y - 0.5);
    renderer.mShootingStars.push_back({f.x, f.y, std::cos(0.6), std::sin(0.6)});
  }

  enum class Pass { Stars, Asteroids, AsteroidGlow };
  sf::Image draw(Pass pass = Pass::Stars, sf::Color background = sf::Color::Black) {
    {
      RenderContext context(target, "stars");
      context.clear(background);
      context.pushView(ViewMode::Screen);
      if (pass == Pass::Stars) {
        renderer.drawStarField(context, kCentreX, kCentreY, kHorizon, 1.0f);
      } else {
        renderer.drawAsteroids(context, {kCentreX, kCentreY}, kHorizon, 1.0f, pass == Pass::AsteroidGlow);
      }
      context.popView();
    }
    return target->getRenderTexture().getTexture().copyToImage();
  }

  Shaders::default_textured textured;
  TextureManager textures;
  RenderTextureFBO* target = nullptr;
  sf::Texture clusterTexture;
  Renderer renderer;
};

TEST_F(StarFieldDraw, LowQualityDrawsEveryFourthStarAndNothingThatMoves) {
  placeStars({{4, 4}, {8, 4}, {12, 4}, {16, 4}, {20, 4}, {24, 4}, {28, 4}, {32, 4}});
  addCluster(50, 12);
  addShootingStar(30.0, 40.0);
  // The shooting star's head and streak are the only pixels below row 16.
  auto movingShown = [](const sf::Image& out) {
    for (unsigned y = 16; y < kHeight; ++y)
      for (unsigned x = 0; x < kWidth; ++x)
        if (Lit(out, x, y)) return true;
    return false;
  };

  struct Case {
    int quality;
    bool allStars;
    bool moving;
  };
  for (const Case& c : {Case{1, false, false}, Case{2, true, true}}) {
    SCOPED_TRACE(c.quality);
    gCore->graphicsSettings.backgroundQuality = c.quality;
    const sf::Image out = draw();
    for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(Lit(out, 4 + 4 * i, 4), c.allStars || i % 4 == 0) << "star " << i;
    EXPECT_EQ(Lit(out, 50, 12), c.moving) << "cluster";
    EXPECT_EQ(movingShown(out), c.moving) << "shooting star";
  }
}

TEST_F(StarFieldDraw, BackgroundOnlyKeepsTheStarsButNotTheShootingStars) {
  placeStars({{10, 10}});
  addShootingStar(30.0, 40.0);
  renderer.mBackgroundOnly = true;
  const sf::Image out = draw();
  EXPECT_TRUE(Lit(out, 10, 10));
  EXPECT_EQ(LitCount(out), 1);
}

TEST_F(StarFieldDraw, AShootingStarPastTheEdgeIsDrawnUntilItsStreakHasLeftThenRespawned) {
  // The streak is 600 pixels long at zoom 1: the star is kept until it is
  // 601 pixels past the edge it moves towards.
  struct Case {
    double beyondEdge;
    bool visible;
    bool respawned;
  };
  for (const Case& c : {Case{10.0, true, false}, Case{600.5, false, false}, Case{602.0, false, true}}) {
    SCOPED_TRACE(c.beyondEdge);
    renderer.mShootingStars.clear();
    addShootingStar(kWidth + c.beyondEdge, 47.0);
    const Renderer::ShootingStar before = renderer.mShootingStars[0];
    const sf::Image out = draw();
    const Renderer::ShootingStar& after = renderer.mShootingStars[0];
    if (c.respawned) {
      EXPECT_EQ(LitCount(out), 0);
      EXPECT_TRUE(after.x == 1.0 || after.y == 1.0) << after.x << ", " << after.y;
      EXPECT_GT(after.directionX, 0.0);
      EXPECT_GT(after.directionY, 0.0);
    } else {
      EXPECT_EQ(LitCount(out) > 0, c.visible);
      EXPECT_EQ(after.x, before.x);
      EXPECT_EQ(after.directionX, before.directionX);
    }
  }
}

TEST_F(StarFieldDraw, AsteroidsShowFromQualityTwoAndAreSilhouettesInTheGlow) {
  renderer.mBackgroundLayerShader = std::make_unique<Shaders::render_background_layer>();
  renderer.mBackgroundLayerShader->load();
  renderer.mRandomnessTexture = &clusterTexture;
  renderer.mSkyColour = sf::Color(0, 50, 98);
  Renderer::Asteroid asteroid;
  // The belt's anchor matches the stars' with the camera at the origin.
  const sf::Vector2<double> f = FieldPoint(20, 20);
  asteroid.x = f.x;
  asteroid.y = f.y;
  asteroid.sprite = Sprite(clusterTexture, {0, 0, 4, 4});
  asteroid.sprite.setOrigin(2.0f, 2.0f);
  renderer.mAsteroids.push_back(asteroid);

  struct Case {
    const char* what;
    int quality;
    Pass pass;
    sf::Color background;
    bool changed;
  };
  const Case cases[] = {
      {"quality 1: none", 1, Pass::Asteroids, sf::Color::Black, false},
      {"quality 1, glow: none", 1, Pass::AsteroidGlow, sf::Color::White, false},
      {"quality 2", 2, Pass::Asteroids, sf::Color::Black, true},
      {"quality 2, glow: black", 2, Pass::AsteroidGlow, sf::Color::White, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gCore->graphicsSettings.backgroundQuality = c.quality;
    const sf::Image out = draw(c.pass, c.background);
    EXPECT_EQ(out.getPixel(20, 20) != c.background, c.changed);
    if (c.pass == Pass::AsteroidGlow && c.changed) {
      EXPECT_EQ(out.getPixel(20, 20), sf::Color::Black);
    }
    EXPECT_EQ(out.getPixel(40, 40), c.background);
  }
}

}  // namespace
}  // namespace tq
