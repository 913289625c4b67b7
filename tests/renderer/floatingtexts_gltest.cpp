// Floating texts drawn with a real font into a small target: they land at
// their anchors, overlapping ones stack upwards, far-off ones are dropped and
// overhanging ones pulled in by kind.
#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <memory>

#include "renderer/support/entity_systems.h"
#include "support/test_font.h"
#include "renderer/support/gltest.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/system/core/core.h"

namespace tq {
namespace {

constexpr unsigned kWidth = 320;
constexpr unsigned kHeight = 200;
// The box of the lit pixels inside a rectangle (empty when none).
sf::IntRect Ink(const sf::Image& image, sf::IntRect within) {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  for (int y = std::max(within.top, 0); y < std::min<int>(within.top + within.height, kHeight); ++y) {
    for (int x = std::max(within.left, 0); x < std::min<int>(within.left + within.width, kWidth); ++x) {
      const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      if (c.r + c.g + c.b < 200) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

class FloatingTextsDrawn : public test::EntitySystemsTest {
 protected:
  void SetUp() override {
    EntitySystemsTest::SetUp();
    test::UseContentHost({kWidth, kHeight});
    CoreSystem& core = *gCore;
    auto* textured = new Shaders::default_textured;  // the core deletes its programs
    textured->load();
    core.defaultTexturedShader = textured;
    gRenderHost.defaultTexturedShader = textured;
    auto* untextured = new Shaders::default_untextured;
    untextured->load();
    core.defaultUntexturedShader = untextured;
    ASSERT_TRUE(tq::test::GiveCoreTestFont(core, 12));
    core.camera->setCentre(100.0, 100.0);
    core.camera->setZoom(1.0f);
    gRenderHost.camera = core.camera;
    ASSERT_TRUE(target.create(kWidth, kHeight));
    renderer = std::make_unique<Renderer>();
  }
  void TearDown() override {
    renderer.reset();
    gRenderHost = RenderHost();
    EntitySystemsTest::TearDown();
  }

  // A white text without outline at a world point, lasting long.
  int add(int kind, sf::Vector2<double> at) {
    Renderer::TextPopupRequest r;
    r.text = "Hello";
    r.kind = kind;
    r.position = at;
    r.bubbleColour = sf::Color::Transparent;
    r.duration = 10.0f;
    return renderer->addTextPopup(r);
  }

  sf::Image draw() {
    {
      RenderContext context(&target, "texts");
      context.clear(sf::Color::Black);
      context.pushView(ViewMode::Screen);
      renderer->drawUI(context);
      context.popView();
    }
    target.display();
    return target.getTexture().copyToImage();
  }

  sf::Vector2i pixel(sf::Vector2<double> world) const { return gCore->camera->worldToScreenExact(world); }
  const Renderer::TextPopup& popup(int index) const { return renderer->mTextPopups.at(static_cast<std::size_t>(index)); }

  sf::RenderTexture target;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(FloatingTextsDrawn, ATextIsCentredOnItsAnchor) {
  const sf::Vector2<double> at(100.0, 100.0);
  const int index = add(4, at);
  renderer->updateTextPopups(2.0);  // settled: scale 1, risen by its full 1.5 blocks
  const sf::Vector2i p = pixel(at + sf::Vector2<double>(0.0, 1.5));
  const sf::IntRect ink = Ink(draw(), {0, 0, static_cast<int>(kWidth), static_cast<int>(kHeight)});
  ASSERT_GT(ink.width, 0);
  // The label hangs from its middle at the point, and its box holds all the ink.
  const sf::IntRect box = popup(index).label.mDrawnBounds;
  const sf::IntRect expected =
      renderer->mTextPopups[static_cast<std::size_t>(index)].label.getBounds(sf::Vector2f(p), {0.5f, 0.5f});
  EXPECT_NEAR(box.left, expected.left, 1);
  EXPECT_NEAR(box.top, expected.top, 1);
  EXPECT_GE(ink.left, box.left);
  EXPECT_GE(ink.top, box.top);
  EXPECT_LE(ink.left + ink.width, box.left + box.width);
  EXPECT_LE(ink.top + ink.height, box.top + box.height);
  EXPECT_NEAR(ink.left + ink.width / 2.0, p.x, 4.0);
}

TEST_F(FloatingTextsDrawn, OverlappingTextsStackUpwardsNewestLowest) {
  const sf::Vector2<double> at(100.0, 95.0);
  const int older = add(4, at);
  const int newer = add(4, at);
  renderer->updateTextPopups(0.5);
  const sf::Image image = draw();
  const sf::IntRect low = popup(newer).label.mDrawnBounds;
  const sf::IntRect high = popup(older).label.mDrawnBounds;
  EXPECT_EQ(low.left, high.left);
  EXPECT_LT(high.top, low.top);
  EXPECT_FALSE(high.intersects(low));
  // Ink in both boxes.
  EXPECT_GT(Ink(image, low).width, 0);
  EXPECT_GT(Ink(image, high).width, 0);

  // Paused: nothing is drawn.
  renderer->mPaused = true;
  EXPECT_EQ(Ink(draw(), {0, 0, static_cast<int>(kWidth), static_cast<int>(kHeight)}).width, 0);
}

TEST_F(FloatingTextsDrawn, FarOffTextsAreDroppedAndOverhangsPulledInByKind) {
  // Blocks are 8 pixels at zoom 1: 40 blocks is half the target's width.
  const sf::Vector2<double> far(100.0 - 60.0, 100.0);
  const sf::Vector2<double> edge(100.0 - 20.0, 98.5);
  const int farNotice = add(4, far);
  const int farFollower = add(1, far);
  const int edgeNotice = add(5, edge);
  const int edgeFollower = add(1, edge + sf::Vector2<double>(0.0, -8.0));
  draw();
  EXPECT_FALSE(popup(farNotice).active);
  EXPECT_FALSE(popup(farFollower).active);
  ASSERT_TRUE(popup(edgeNotice).active);
  ASSERT_TRUE(popup(edgeFollower).active);
  EXPECT_NEAR(popup(edgeNotice).label.mDrawnBounds.left, 0, 1);
  EXPECT_LT(popup(edgeFollower).label.mDrawnBounds.left, 0);
}

}  // namespace
}  // namespace tq
