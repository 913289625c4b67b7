// The damage indicator's health bar drawn: black under the recent loss under
// the health left, and nothing (with a warning) while the GUI sheet is missing.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

#include <cstdlib>
#include <memory>

#include "renderer/support/entity_systems.h"
#include "renderer/support/gltest.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/health.h"
#include "tq/component/renderable.h"
#include "tq/renderer/effect/rendereffectdamageindicator.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

constexpr int kOverlay = static_cast<int>(RenderLayer::Overlay);

// A 48 x 16 target showing 6 x 2 blocks: 8 pixels a block.
class HealthBarDraw : public test::EntitySystemsTest {
 protected:
  void SetUp() override {
    EntitySystemsTest::SetUp();
    test::UseContentHost({48, 16});
    gui.image = std::make_unique<sf::Image>();
    gui.image->create(512, 256, sf::Color::Transparent);
    for (const sf::IntRect piece : {sf::IntRect(250, 115, 2, 6), sf::IntRect(253, 115, 2, 6),
                                    sf::IntRect(257, 115, 1, 6)}) {
      for (int x = piece.left; x < piece.left + piece.width; ++x) {
        for (int y = piece.top; y < piece.top + piece.height; ++y) {
          gui.image->setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), sf::Color::White);
        }
      }
    }
    gRenderHost.findImage = [this](ResourceID id) {
      return sheetPresent && id == GetResourceID("png/gui") ? &gui : nullptr;
    };
    auto* textured = new Shaders::default_textured;
    textured->load();
    gCore->defaultTexturedShader = textured;
    gRenderHost.defaultTexturedShader = textured;
    target = textures.createRenderTexture("target", 48, 16);
    ASSERT_NE(target, nullptr);
  }

  void TearDown() override {
    textures.destroyRenderTexture(target);
    gRenderHost = RenderHost();
    EntitySystemsTest::TearDown();
  }

  // The bar of an entity without a body drawn at view position (3, 1): 1 to
  // 5 blocks across, 1 to 1.375 down.
  sf::Image drawBar(RenderEffectDamageIndicator& effect, Entity& entity, int* drawCalls) {
    {
      RenderContext context(target, "test");
      context.clear(sf::Color::Transparent);
      context.pushView(sf::View(sf::FloatRect(0.0f, 0.0f, 6.0f, 2.0f)));
      const int before = context.mDrawCalls;
      effect.drawComposite(context, entity, kOverlay, 3.0f, 1.0f);
      *drawCalls = context.mDrawCalls - before;
      EXPECT_EQ(context.getBoundShader(), nullptr);
      context.popView();
      context.display();
    }
    return target->getRenderTexture().getTexture().copyToImage();
  }

  ImageResource gui;
  bool sheetPresent = true;
  TextureManager textures;
  RenderTextureFBO* target = nullptr;
};

void ExpectEffectColour(const sf::Image& image, unsigned x, sf::Color expected) {
  const sf::Color c = image.getPixel(x, 9);
  EXPECT_LE(std::abs(c.r - expected.r), 1) << "x " << x << " red " << int(c.r);
  EXPECT_LE(std::abs(c.g - expected.g), 1) << "x " << x << " green " << int(c.g);
  EXPECT_LE(std::abs(c.b - expected.b), 1) << "x " << x << " blue " << int(c.b);
  EXPECT_EQ(c.a, expected.a) << "x " << x;
}

TEST_F(HealthBarDraw, SegmentsInTheirColoursOnceTheSheetIsThere) {
  Entity& e = makeEntity("creature");
  e.add(Renderable());
  Health health(40.0f, 0, true);  // 4 blocks wide
  health.health = 10.0f;          // 1 block left after 20 lost (2 blocks)
  e.add(health);
  RenderEffectDamageIndicator effect(20.0, e.id, false, true);
  int drawCalls = 0;

  sheetPresent = false;
  {
    test::LogCapture log;
    const sf::Image empty = drawBar(effect, e, &drawCalls);
    EXPECT_EQ(drawCalls, 0);
    EXPECT_TRUE(log.contains("Can't load gui.png"));
    ExpectEffectColour(empty, 12, sf::Color::Transparent);
  }

  sheetPresent = true;
  const sf::Image bar = drawBar(effect, e, &drawCalls);
  EXPECT_EQ(drawCalls, 9);
  ExpectEffectColour(bar, 12, sf::Color(186, 85, 85));   // health
  ExpectEffectColour(bar, 24, sf::Color(186, 250, 85));  // recent loss
  ExpectEffectColour(bar, 36, sf::Color::Black);         // the rest
  ExpectEffectColour(bar, 44, sf::Color::Transparent);
  ExpectEffectColour(bar, 4, sf::Color::Transparent);
  EXPECT_EQ(bar.getPixel(24, 6).a, 0);  // above the bar
  EXPECT_EQ(bar.getPixel(24, 11).a, 0);  // below it

  // Dead: nothing is drawn and the effect ends.
  e.get<Health>().health = 0.0f;
  drawBar(effect, e, &drawCalls);
  EXPECT_EQ(drawCalls, 0);
  EXPECT_TRUE(effect.mDone);
}

}  // namespace
}  // namespace tq
