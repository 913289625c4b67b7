// The parts of the rich label's drawing that need no display: where the box
// lands, the empty label, and the wobble curve.

#include <gtest/gtest.h>

#include <string>

#include "gui/support/fake_richtext.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/richlabel.h"

namespace {

// A canvas of a given view size that only counts what reaches it.
class CountingCanvas : public tq::gui::GuiCanvas {
 public:
  explicit CountingCanvas(sf::Vector2f view) : mView(view) {}
  void draw(const sf::Drawable&, const sf::RenderStates&) override { ++mDrawCalls; }
  void drawWithShader(const sf::Drawable&, const sf::RenderStates&) override { ++mDrawCalls; }
  sf::Vector2f getViewSize() override { return mView; }

 private:
  sf::Vector2f mView;
};

class RichLabelPlacementTest : public testing::Test {
 protected:
  void SetUp() override {
    label.mMarkup = "ab";  // with the fake font: size (20, 15), margin 3, bounds (-3, -3, 26, 21)
    label.layout(env);
    ASSERT_EQ(label.mSize, sf::Vector2f(20, 15));
  }

  tq::test::FakeRichTextEnvironment env;
  tq::gui::RichLabel label;
  CountingCanvas canvas{{200, 100}};
};

TEST_F(RichLabelPlacementTest, ClampedBoundsStayInsideTheTarget) {
  struct Case {
    sf::Vector2f position, anchor;
    sf::Vector2i corner;
  };
  const Case cases[] = {
      {{-50, 10}, {0, 0}, {3 - 3, 10 - 3}},           // left of the target: px = trunc(d)
      {{190, 10}, {0, 0}, {200 - 20 - 9 - 3, 7}},     // past the right edge: px = trunc(vw - w - 3d)
      {{10, 95}, {0, 0}, {7, 100 - 15 - 9 - 3}},      // past the bottom
      {{100, 50}, {0.5f, 1}, {100 - 10 - 3, 50 - 15 - 3}},  // anchored at its bottom centre
      {{10.7f, 20.9f}, {0, 0}, {10 - 3, 20 - 3}},     // truncated to whole pixels
  };
  for (const Case& c : cases) {
    EXPECT_EQ(label.getClampedBounds(canvas, c.position, c.anchor), sf::IntRect(c.corner, {26, 21}))
        << c.position.x << ", " << c.position.y;
  }
  label.mClampToTarget = false;
  EXPECT_EQ(label.getClampedBounds(canvas, {-50, 95}, {0, 0}), sf::IntRect(-53, 92, 26, 21));
  EXPECT_EQ(label.getClampedBounds(canvas, {-50, 95}, {0, 0}), label.getBounds(env, {-50, 95}, {0, 0}));
}

TEST_F(RichLabelPlacementTest, AnEmptyLabelDrawsNothingAndKeepsItsLastBox) {
  label.mDrawnBounds = sf::IntRect(1, 2, 3, 4);
  label.clear();
  label.draw(canvas, {10, 10}, {0, 0}, 1, sf::Transform::Identity);
  EXPECT_EQ(canvas.mDrawCalls, 0);
  EXPECT_EQ(label.mDrawnBounds, sf::IntRect(1, 2, 3, 4));
  EXPECT_TRUE(canvas.getStateFlag(0));
  EXPECT_TRUE(canvas.getStateFlag(1));
}

TEST(RichTextPulseTest, RestsThenGrowsAndShrinksOncePerPeriod) {
  // Phase 0: period 1, rising over [0.25, 0.5), falling over [0.5, 0.75).
  struct Case {
    double t;
    float value;
  };
  const Case cases[] = {{0.0, 0.0f},  {0.2, 0.0f}, {0.25, 0.0f}, {0.375, 0.5f}, {0.5, 1.0f},
                        {0.625, 0.5f}, {0.75, 0.0f}, {0.9, 0.0f},  {1.5, 1.0f},  {2.375, 0.5f}};
  for (const Case& c : cases) EXPECT_NEAR(tq::gui::RichTextPulse(c.t, 0.0), c.value, 1e-6) << c.t;

  // Phase 1: period 1.3, shifted by 1.3, so t = 0.65 is the peak.
  EXPECT_NEAR(tq::gui::RichTextPulse(0.65, 1.0), 1.0, 1e-6);
  EXPECT_NEAR(tq::gui::RichTextPulse(0.65 + 1.3, 1.0), 1.0, 1e-6);
  EXPECT_EQ(tq::gui::RichTextPulse(0.1, 1.0), 0.0f);
  for (double t = 0; t < 3; t += 0.01) {
    const float v = tq::gui::RichTextPulse(t, 0.37);
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
}

}  // namespace
