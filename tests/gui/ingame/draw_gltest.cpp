// The HUD drawn into a 1920 x 1080 render texture over a plain white sheet:
// the bars' fill by level colour, the bar's minimum width, free play without
// bars, and the inventory screen's groups appearing in their order.

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "gui/support/fake_assets.h"
#include "gui/support/ingamegui_fixture.h"
#include "renderer/support/fatal.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/system/core/core.h"

namespace {

const sf::Color kDrawLevel0(255, 0, 0);
const sf::Color kDrawLevel1(0, 255, 0);
const sf::Color kDrawLevel3(0, 0, 255);

class HudDrawGlTest : public tq::test::InGameGuiTest {
 protected:
  void SetUp() override {
    // Every sheet piece a white rectangle, so what was drawn shows as colour.
    sf::Image sheet;
    sheet.create(512, 512, sf::Color::White);
    ASSERT_TRUE(assets.textures["png/gui"].loadFromImage(sheet));
    InGameGuiTest::SetUp();
    tq::gRenderHost.windowSize = {1920, 1080};
    tq::gCore->windowSettings.width = 1920;  // the scale the game has in such a window
    tq::gCore->windowSettings.height = 1080;
    gui->setSize(1920, 1080);
    gui->mHealthLevelColours = {kDrawLevel0, kDrawLevel1, sf::Color::Yellow, kDrawLevel3};
    gui->mHurtPulse = gui->mLowHealth = gui->mHealthHovered = false;
    gui->mHealthChangeTime = 1.0;
    gui->mHealthSecondFraction = 0.0f;
  }
  void TearDown() override {
    InGameGuiTest::TearDown();
    tq::gRenderHost = tq::RenderHost();
  }

  sf::Image drawWith(const std::function<void(tq::RenderContext&)>& paint) {
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(1920, 1080));
    {
      tq::RenderContext context(&target, "hud");
      context.clear(sf::Color::Black);
      const int before = context.mPiecesDrawn;
      paint(context);
      piecesDrawn = context.mPiecesDrawn - before;
    }
    target.display();
    return target.getTexture().copyToImage();
  }

  void setHealth(float fraction) { gui->mPreviousHealthFraction = gui->mHealthFraction = fraction; }

  // A pixel of the health bar's drawn span (inside its one-scale margins).
  sf::Color healthPixel(const sf::Image& image, float along) {
    const sf::IntRect r = gui->mHealthBarRect;
    const float s = gui->mScale;
    return image.getPixel(static_cast<unsigned>(static_cast<float>(r.left) + s + (r.width - 2 * s) * along),
                          static_cast<unsigned>(r.top + r.height / 2));
  }

  static sf::Vector2u centreOf(const sf::Sprite& sprite) {
    const sf::FloatRect b = sprite.getGlobalBounds();
    return {static_cast<unsigned>(b.left + b.width / 2), static_cast<unsigned>(b.top + b.height / 2)};
  }
  // The drawn pixels across the middle row of a frame's place: fewer than its
  // width while it grows.
  static int rowSpan(const sf::Image& image, const sf::Sprite& sprite) {
    const sf::FloatRect b = sprite.getGlobalBounds();
    const auto y = static_cast<unsigned>(b.top + b.height / 2);
    int n = 0;
    for (auto x = static_cast<unsigned>(b.left); x < static_cast<unsigned>(b.left + b.width); ++x) {
      n += image.getPixel(x, y) != sf::Color::Black;
    }
    return n;
  }
  static int widthOf(const sf::Sprite& sprite) { return static_cast<int>(sprite.getGlobalBounds().width); }
  static sf::Color at(const sf::Image& image, sf::Vector2u p) { return image.getPixel(p.x, p.y); }

  tq::test::FakeGuiAssets assets;
  int piecesDrawn = 0;
};

TEST_F(HudDrawGlTest, HealthFillTakesItsLevelColourUpToTheFraction) {
  ASSERT_GT(gui->mHealthBarRect.width, 0);
  setHealth(0.5f);
  sf::Image image = drawWith([&](tq::RenderContext& c) { gui->drawBars(c); });
  EXPECT_EQ(healthPixel(image, 0.25f), kDrawLevel0);
  EXPECT_NE(healthPixel(image, 0.75f), kDrawLevel0);
  EXPECT_NE(healthPixel(image, 0.75f), sf::Color::Black);  // the background

  setHealth(0.05f);
  image = drawWith([&](tq::RenderContext& c) { gui->drawBars(c); });
  EXPECT_EQ(healthPixel(image, 0.02f), kDrawLevel1);

  // A lost part of the maximum sits at the bar's right end.
  setHealth(0.5f);
  gui->mHealthSecondFraction = 0.25f;
  image = drawWith([&](tq::RenderContext& c) { gui->drawBars(c); });
  EXPECT_EQ(healthPixel(image, 0.9f), kDrawLevel3);
  EXPECT_NE(healthPixel(image, 0.6f), kDrawLevel3);
}

TEST_F(HudDrawGlTest, BreathBarShowsWhileShortOfBreathAndBrieflyOnceFull) {
  const sf::IntRect r = gui->mBreathBarRect;
  ASSERT_GT(r.width, 0);
  auto breathPixel = [&](const sf::Image& image, float along) {
    return image.getPixel(static_cast<unsigned>(r.left + r.width * along), static_cast<unsigned>(r.top + r.height / 2));
  };
  const sf::Color fill(0x395BB8FF);
  gui->mBreathFraction = 0.5f;
  sf::Image image = drawWith([&](tq::RenderContext& c) { gui->drawBars(c); });
  EXPECT_EQ(breathPixel(image, 0.25f), fill);
  EXPECT_NE(breathPixel(image, 0.75f), fill);
  EXPECT_NE(breathPixel(image, 0.75f), sf::Color::Black);

  gui->mBreathFraction = 1.0f;
  gui->mBreathFullTime = 1.0f;  // full again, still shown for a moment
  image = drawWith([&](tq::RenderContext& c) { gui->drawBars(c); });
  EXPECT_EQ(breathPixel(image, 0.5f), fill);
  gui->mBreathFullTime = 2.0f;
  image = drawWith([&](tq::RenderContext& c) { gui->drawBars(c); });
  EXPECT_EQ(breathPixel(image, 0.5f), sf::Color::Black);
}

TEST_F(HudDrawGlTest, EmptyHealthDrawsNoFill) {
  setHealth(0.0f);
  const sf::Image image = drawWith([&](tq::RenderContext& c) { gui->drawBars(c); });
  for (float along : {0.1f, 0.5f, 0.9f}) {
    EXPECT_NE(healthPixel(image, along), kDrawLevel0);
    EXPECT_NE(healthPixel(image, along), kDrawLevel1);
  }
}

TEST_F(HudDrawGlTest, FreePlayDrawsNeitherBar) {
  gui->mFreeplayShown = true;
  gui->mBreathFraction = 0.5f;
  const sf::Image image = drawWith([&](tq::RenderContext& c) { gui->drawBars(c); });
  EXPECT_EQ(piecesDrawn, 0);
  EXPECT_EQ(healthPixel(image, 0.25f), sf::Color::Black);
}

TEST_F(HudDrawGlTest, NarrowBarIsDrawnFourScaleWide) {
  const float s = gui->mScale;
  const sf::Image image = drawWith([&](tq::RenderContext& c) {
    DrawHudBar(*gui, c, 100.0f, 100.0f, 1.0f, 6.0f * s, sf::Color::White, 1.0f, 1.0f);
  });
  EXPECT_EQ(piecesDrawn, 3);  // the two caps and the middle
  int lit = 0;
  for (unsigned x = 90; x < 160; ++x) lit += image.getPixel(x, static_cast<unsigned>(100 + 3 * s)) != sf::Color::Black;
  EXPECT_EQ(lit, static_cast<int>(4 * s));
}

TEST_F(HudDrawGlTest, DrawingOutsideTheScreenViewIsFatal) {
  drawWith([&](tq::RenderContext& c) {
    c.pushView(tq::ViewMode::Default);
    TQ_EXPECT_FATAL(gui->draw(c), "Check failed: (context.getViewMode() == ViewMode::Screen): ");
    c.popView();
  });
}

TEST_F(HudDrawGlTest, NoPlayerDrawsNothing) {
  gui->mMainEntityId = tq::InvalidID;
  drawWith([&](tq::RenderContext& c) { gui->draw(c); });
  EXPECT_EQ(piecesDrawn, 0);
}

TEST_F(HudDrawGlTest, InventoryScreenGroupsAppearInTurn) {
  gui->openContainer(makeContainer("chest"));
  gui->mInventoryOpen = true;
  gui->mPanelClosing = false;
  const sf::Sprite* frames[] = {&gui->mContainerFrameSprite, &gui->mInventoryFrameSprite,
                                &gui->mToolkitFrameSprite, &gui->mDropSlotFrameSprite};
  auto spansAt = [&](double t) {
    gui->mInventoryAnimTime = t;
    const sf::Image image = drawWith([&](tq::RenderContext& c) { gui->drawInventoryScreen(c); });
    std::array<int, 4> spans{};
    for (int i = 0; i < 4; ++i) spans[i] = rowSpan(image, *frames[i]);
    return spans;
  };

  // Settled: every frame its full width.
  const std::array<int, 4> full = spansAt(0.18);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(full[i], widthOf(*frames[i])) << i;

  // 0.03 s: only the container, still growing.
  const std::array<int, 4> early = spansAt(0.03);
  EXPECT_GT(early[0], 0);
  EXPECT_LT(early[0], full[0]);
  EXPECT_EQ(early[1], 0);
  EXPECT_EQ(early[2], 0);
  EXPECT_EQ(early[3], 0);

  // Closing, 0.09 s: the toolkit and drop slot gone, the inventory
  // shrinking, the container still whole.
  gui->mInventoryOpen = false;
  gui->mPanelClosing = true;
  const std::array<int, 4> closing = spansAt(0.09);
  EXPECT_EQ(closing[0], full[0]);
  EXPECT_GT(closing[1], 0);
  EXPECT_LT(closing[1], full[1]);
  EXPECT_EQ(closing[2], 0);
  EXPECT_EQ(closing[3], 0);
}

TEST_F(HudDrawGlTest, HotbarFramePulsesAboutItsCentre) {
  drawWith([&](tq::RenderContext& c) { gui->drawHotbarRow(c); });
  const sf::FloatRect rest = gui->mHotbarFrameSprite.getGlobalBounds();
  gui->mInventoryButtonPulse = true;
  gui->mInventoryButtonPulseTime = 0.075;  // the pulse's peak: 1.025
  const sf::Image image = drawWith([&](tq::RenderContext& c) { gui->drawHotbarRow(c); });
  const auto y = static_cast<unsigned>(rest.top + rest.height / 2);
  const float grow = rest.width * 0.0125f;
  EXPECT_NE(image.getPixel(static_cast<unsigned>(rest.left - grow + 1), y), sf::Color::Black);
  EXPECT_NE(image.getPixel(static_cast<unsigned>(rest.left + rest.width + grow - 2), y), sf::Color::Black);
}

}  // namespace
