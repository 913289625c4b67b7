// Rich labels and text panels drawn into a small render texture with a real
// font: the glyph pixels turn up where the layout put the texts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "gui/support/fake_assets.h"
#include "support/image_regions.h"
#include "gui/support/gui_core.h"
#include "support/capture_logger.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/richlabel.h"
#include "tq/gui/richtextcolours.h"
#include "tq/renderer/textcreation.h"

namespace {

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A canvas over the render texture that also notes the state flags each draw
// saw.
class RecordingCanvas : public tq::gui::TargetCanvas {
 public:
  using TargetCanvas::TargetCanvas;
  void draw(const sf::Drawable& drawable, const sf::RenderStates& states) override {
    flagsSet = flagsSet || getStateFlag(0) || getStateFlag(1);
    TargetCanvas::draw(drawable, states);
  }
  void drawWithShader(const sf::Drawable& drawable, const sf::RenderStates& states) override {
    ++spriteDraws;
    TargetCanvas::drawWithShader(drawable, states);
  }
  bool flagsSet = false;
  int spriteDraws = 0;
};

class RichLabelDrawTest : public tq::test::GuiCoreTest {
 protected:
  void SetUp() override {
    tq::CoreSystem& core = start();
    auto font = std::make_unique<sf::Font>();
    ASSERT_TRUE(font->loadFromFile(kFontPath));
    core.fonts[0] = font.release();  // the core frees its fonts at shutdown
    // Every kind in the one font: whole scales without smoothing, as the
    // pixel font is set up; the last kind smoothed, as the clean font is.
    for (int i = 0; i < 4; ++i) core.textStyles[i] = {core.fonts[0], 12, 1.0f, 0.0f, false, false, true};
    core.textStyles[4] = {core.fonts[0], 24, 0.5f, 0.0f, true, false, true};
    core.graphicsSettings.graphicsLevel = 1;
    ASSERT_TRUE(target.create(320, 200));
    clear();
  }

  void clear() { target.clear(sf::Color::Black); }

  sf::Image snapshot() {
    target.display();
    return target.getTexture().copyToImage();
  }

  static int Count(const sf::Image& image, sf::IntRect rect, const std::function<bool(sf::Color)>& test) {
    return tq::test::CountPixels(image, rect, test);
  }

  // Where a placed text's ink lies in the target, grown by a pixel.
  static sf::IntRect InkOf(const tq::gui::RichLabel& label, const tq::gui::RichLabel::LabelText& placed) {
    sf::Text text = tq::CreateText(placed.text, placed.font, placed.size, placed.wide).text;
    text.setPosition(placed.position);
    const sf::FloatRect ink = text.getGlobalBounds();
    const int px = label.mDrawnBounds.left - static_cast<int>(label.mBounds.left);
    const int py = label.mDrawnBounds.top - static_cast<int>(label.mBounds.top);
    return sf::IntRect(static_cast<int>(ink.left) + px - 1, static_cast<int>(ink.top) + py - 1,
                       static_cast<int>(ink.width) + 3, static_cast<int>(ink.height) + 3);
  }

  static bool Lit(sf::Color c) { return c.r + c.g + c.b > 120; }
  static bool Reddish(sf::Color c) { return c.r > 120 && c.g < c.r - 40; }
  static bool Whitish(sf::Color c) { return c.r > 120 && c.g > 120 && c.b > 120; }

  sf::RenderTexture target;
};

TEST_F(RichLabelDrawTest, GlyphsAppearWhereTheLayoutPutTheTexts) {
  RecordingCanvas canvas(target);
  tq::gui::RichLabel label;
  label.mMarkup = "^2Hello^0 ^0world";  // three parts: "Hello", a blank, "world"
  label.mScale = 2;
  label.draw(canvas, {40, 30}, {0, 0}, 1, sf::Transform::Identity);
  EXPECT_FALSE(canvas.flagsSet);  // cleared while the label draws
  EXPECT_TRUE(canvas.getStateFlag(0));
  EXPECT_TRUE(canvas.getStateFlag(1));
  // The drawn box: the label's origin at the position, the box around it.
  EXPECT_EQ(label.mDrawnBounds.left, 40 + static_cast<int>(label.mBounds.left));
  EXPECT_EQ(label.mDrawnBounds.top, 30 + static_cast<int>(label.mBounds.top));
  EXPECT_EQ(label.mDrawnBounds.width, static_cast<int>(label.mBounds.width));

  const sf::Image image = snapshot();
  const tq::gui::RichLabel::LabelText* hello = nullptr;
  const tq::gui::RichLabel::LabelText* world = nullptr;
  for (const auto& placed : label.mTexts) {
    if (placed.text == "Hello") hello = &placed;
    if (placed.text == "world") world = &placed;
  }
  ASSERT_TRUE(hello && world);
  const sf::IntRect helloInk = InkOf(label, *hello);
  const sf::IntRect worldInk = InkOf(label, *world);
  EXPECT_LT(helloInk.left + helloInk.width, worldInk.left + 2);
  EXPECT_GT(Count(image, helloInk, Reddish), 20);
  EXPECT_EQ(Count(image, helloInk, Whitish), 0);
  EXPECT_GT(Count(image, worldInk, Whitish), 20);
  EXPECT_EQ(Count(image, worldInk, Reddish), 0);

  // Nothing lit outside the two texts (no background was asked for).
  const int everywhere = Count(image, {0, 0, 320, 200}, Lit);
  EXPECT_EQ(everywhere, Count(image, helloInk, Lit) + Count(image, worldInk, Lit));
}

TEST_F(RichLabelDrawTest, BackgroundBoxAndStyledPiecesFillTheirBoxes) {
  RecordingCanvas canvas(target);
  tq::gui::RichLabel label;
  label.mMarkup = "Press @<3E@> now";
  label.mScale = 2;
  label.mBackgroundColour = tq::gui::ColourTeal;
  label.draw(canvas, {160, 100}, {0.5f, 0.5f}, 1, sf::Transform::Identity);
  const sf::Image image = snapshot();
  const sf::IntRect box = label.mDrawnBounds;
  // Inside the box, away from its stepped corners and outline: the teal.
  EXPECT_EQ(image.getPixel(box.left + box.width / 2, box.top + 10), tq::gui::ColourTeal);
  // Outside it: untouched.
  EXPECT_EQ(image.getPixel(box.left - 2, box.top + box.height / 2), sf::Color::Black);
  EXPECT_EQ(image.getPixel(box.left + box.width + 4, box.top + box.height / 2), sf::Color::Black);
  // The key cap's blue box behind "E".
  const tq::gui::RichLabel::LabelText* key = nullptr;
  for (const auto& placed : label.mTexts) {
    if (placed.text == "E") key = &placed;
  }
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->styled);
  const sf::Color blue = tq::gui::RichStyleColours[3];
  EXPECT_GT(Count(image, InkOf(label, *key), [&](sf::Color c) { return c == blue; }), 10);
}

TEST_F(RichLabelDrawTest, ImagesAndBlockIconsAreDrawnOnTheirPlaces) {
  tq::test::FakeGuiAssets assets;
  sf::Image green;
  green.create(18, 10, sf::Color::Green);
  ASSERT_TRUE(assets.textures["png/gui/test_button"].loadFromImage(green));
  sf::Image blocks;
  blocks.create(64, 16, sf::Color::Blue);
  ASSERT_TRUE(assets.textures["png/blocks"].loadFromImage(blocks));

  RecordingCanvas canvas(target);
  tq::gui::RichLabel label;
  label.mMarkup = "@(png/gui/test_button) A @<0@[3:1]@>";
  label.draw(canvas, {20, 20}, {0, 0}, 1, sf::Transform::Identity);
  ASSERT_EQ(label.mSprites.size(), 2u);
  EXPECT_EQ(canvas.spriteDraws, 2);
  const sf::Image image = snapshot();
  const int px = label.mDrawnBounds.left - static_cast<int>(label.mBounds.left);
  const int py = label.mDrawnBounds.top - static_cast<int>(label.mBounds.top);
  for (const auto& placed : label.mSprites) {
    const sf::Vector2u at(static_cast<unsigned>(placed.position.x) + static_cast<unsigned>(px),
                          static_cast<unsigned>(placed.position.y) + static_cast<unsigned>(py));
    EXPECT_EQ(image.getPixel(at.x, at.y), placed.index == 0 ? sf::Color::Green : sf::Color::Blue) << placed.index;
  }
}

TEST_F(RichLabelDrawTest, EffectsOnlyAboveGraphicsLevelZero) {
  tq::test::FakeGuiAssets assets;
  sf::Image blocks;
  blocks.create(64, 16, sf::Color::Blue);
  ASSERT_TRUE(assets.textures["png/blocks"].loadFromImage(blocks));
  // A block icon on its black style box: the box gets a glow above level 0.
  auto drawCalls = [&](int level, const std::string& markup) {
    tq::gCore->graphicsSettings.graphicsLevel = level;
    RecordingCanvas canvas(target);
    tq::gui::RichLabel label;
    label.mMarkup = markup;
    label.draw(canvas, {20, 40}, {0, 0}, 1, sf::Transform::Identity);
    return canvas.mDrawCalls;
  };
  EXPECT_EQ(drawCalls(1, "@<0@[3:1]@>"), drawCalls(0, "@<0@[3:1]@>") + 1);
  // A header sprite (its picture missing): the header box gets a second
  // outline and the sprite's box a shadow.
  tq::test::LogCapture log;
  const std::string header = "@<5@{*sprite/gui/test_missing:icon}@>Hi";
  EXPECT_EQ(drawCalls(1, header), drawCalls(0, header) + 2);
}

TEST_F(RichLabelDrawTest, OneShotDrawsClampAndGuardTheScale) {
  RecordingCanvas canvas(target);
  // Placed left of the target with clamping: moved in to the margin.
  const sf::IntRect clamped =
      tq::gui::DrawRichText(canvas, 0, {-50, 40}, {0, 0}, 1, "Left", sf::Color::Transparent, true, 24);
  EXPECT_EQ(clamped.left, 0);  // trunc(d) = 3 plus the box's -3
  const sf::IntRect loose = tq::gui::DrawRichText(canvas, 0, {-50, 40}, {0, 0}, 1, "Left", sf::Color::Transparent,
                                                  false, 24);
  EXPECT_EQ(loose.left, -53);

  // A scale of -1 draws at 0.01: a tiny box, and nothing breaks.
  const sf::IntRect tiny =
      tq::gui::DrawRichText(canvas, 0, {100, 100}, {0, 0}, -1, "Tiny", sf::Color::Transparent, true, 24);
  EXPECT_LT(tiny.width, 20);
  EXPECT_GE(tiny.width, 0);

  const sf::IntRect coloured = tq::gui::DrawColouredRichText(canvas, {200, 150}, {0.5f, 0.5f}, 1, "Credits",
                                                              sf::Color::Red, sf::Color::Transparent);
  clear();
  tq::gui::DrawColouredRichText(canvas, {200, 150}, {0.5f, 0.5f}, 1, "Credits", sf::Color::Red,
                                sf::Color::Transparent);
  const sf::Image image = snapshot();
  EXPECT_GT(Count(image, coloured, Reddish), 20);
  EXPECT_EQ(Count(image, {0, 0, 320, 200}, Lit), Count(image, coloured, Lit));
}

TEST_F(RichLabelDrawTest, TextPanelFramesItsText) {
  RecordingCanvas canvas(target);
  const sf::IntRect panel = tq::gui::DrawTextPanel(canvas, 0, {160, 100}, {0.5f, 0.5f}, 2, "Saving...",
                                                   sf::Color::White, tq::gui::ColourWine);
  const sf::Image image = snapshot();
  // The box of the text's size plus padding, centred on the position.
  EXPECT_NEAR(panel.left + panel.width / 2, 160, 2);
  EXPECT_NEAR(panel.top + panel.height / 2, 100, 2);
  EXPECT_EQ(image.getPixel(panel.left + 5, panel.top + panel.height / 2), tq::gui::ColourWine);
  EXPECT_GT(Count(image, panel, Whitish), 40);
  EXPECT_EQ(Count(image, {0, 0, 320, 200}, Lit), Count(image, panel, Lit));

  // A transparent box draws only the text, and the rect comes back the same.
  clear();
  EXPECT_EQ(tq::gui::DrawTextPanel(canvas, 0, {160, 100}, {0.5f, 0.5f}, 2, "Saving...", sf::Color::White,
                                   sf::Color::Transparent),
            panel);
  const sf::Image bare = snapshot();
  EXPECT_EQ(Count(bare, panel, [](sf::Color c) { return c == tq::gui::ColourWine; }), 0);
  EXPECT_GT(Count(bare, panel, Whitish), 40);
}

TEST_F(RichLabelDrawTest, FirstParagraphBoxAndTitle) {
  auto colourCount = [&](const sf::Image& image, sf::Color colour) {
    return Count(image, {0, 0, 320, 200}, [&](sf::Color c) { return c == colour; });
  };
  auto drawn = [&](const std::string& markup, sf::Color background) {
    clear();
    RecordingCanvas canvas(target);
    tq::gui::RichLabel label;
    label.mMarkup = markup;
    label.mScale = 2;
    label.mBackgroundColour = background;
    label.mTitleBoxColour = tq::gui::ColourWine;
    label.mTitle = "Bag";
    label.draw(canvas, {160, 100}, {0.5f, 0.5f}, 1, sf::Transform::Identity);
    return std::make_pair(snapshot(), label.mDrawnBounds);
  };

  // The whole text is its first paragraph: only the first-paragraph box.
  auto [single, box] = drawn("One line", tq::gui::ColourTeal);
  EXPECT_EQ(colourCount(single, tq::gui::ColourTeal), 0);
  EXPECT_EQ(single.getPixel(box.left + box.width / 2, box.top + 6), tq::gui::ColourWine);
  // The title sits on the top edge, in its own box of the same colour.
  EXPECT_GT(Count(single, {box.left, box.top - 20, box.width, 20}, Whitish), 10);

  // More text below the first paragraph: the background shows under it.
  auto [two, box2] = drawn("Title\n=Body text", tq::gui::ColourTeal);
  EXPECT_EQ(two.getPixel(box2.left + box2.width / 2, box2.top + 6), tq::gui::ColourWine);
  EXPECT_EQ(two.getPixel(box2.left + 8, box2.top + box2.height - 8), tq::gui::ColourTeal);

  // A transparent background draws neither box; the title keeps its own.
  auto [bare, box3] = drawn("One line", sf::Color::Transparent);
  EXPECT_EQ(bare.getPixel(box3.left + box3.width / 2, box3.top + 6), sf::Color::Black);
  EXPECT_EQ(colourCount(bare, tq::gui::ColourTeal), 0);
}

}  // namespace
