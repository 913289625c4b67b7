// The list menu laid out and drawn with a real font: rows at two window
// heights, groups, minimum widths, anchoring, the appear and press
// movements, the highlight, sliders, scroll arrows and an empty menu.

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "gui/support/fake_assets.h"
#include "support/test_font.h"
#include "support/image_regions.h"
#include "gui/support/gui_core.h"
#include "tq/common/colour.h"
#include "tq/gui/menu.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"

namespace {

using tq::gui::Menu;

class MenuDrawTest : public tq::test::GuiCoreTest {
 protected:
  void SetUp() override {
    tq::CoreSystem& core = start();
    ASSERT_TRUE(tq::test::GiveCoreTestFont(core, 6));
    core.graphicsSettings.graphicsLevel = 1;
    windowHeight(1080);
    savedButton = Menu::sLeftButtonReader;
    Menu::sLeftButtonReader = [] { return true; };
    Menu::sClickConsumed = false;
  }
  void TearDown() override {
    Menu::sLeftButtonReader = savedButton;
    Menu::sClickConsumed = false;
    tq::gRenderHost = tq::RenderHost();
  }

  void windowHeight(int height) {
    tq::gCore->windowSettings.width = height * 16 / 9;
    tq::gCore->windowSettings.height = height;
    tq::gRenderHost.windowSize = {static_cast<unsigned>(height * 16 / 9), static_cast<unsigned>(height)};
  }

  // Draws the menu through a render context over a 1920 x 1080 target.
  sf::Image draw(Menu& menu, int* drawCalls = nullptr) {
    if (target.getSize().x == 0) {
      EXPECT_TRUE(target.create(1920, 1080));
    }
    {
      tq::RenderContext context(&target, "menu");
      context.clear(sf::Color::Black);
      const int before = context.mDrawCalls;
      menu.draw(context);
      context.flushBatch();
      if (drawCalls != nullptr) *drawCalls = context.mDrawCalls - before;
    }
    target.display();
    return target.getTexture().copyToImage();
  }

  static int Count(const sf::Image& image, sf::IntRect rect, const std::function<bool(sf::Color)>& test) {
    return tq::test::CountPixels(image, rect, test);
  }

  // The box around every pixel brighter than a dark panel.
  static sf::IntRect LitBox(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    int left = static_cast<int>(size.x), top = static_cast<int>(size.y), right = -1, bottom = -1;
    for (unsigned y = 0; y < size.y; ++y) {
      for (unsigned x = 0; x < size.x; ++x) {
        const sf::Color c = image.getPixel(x, y);
        if (c.r + c.g + c.b > 300) {
          left = std::min(left, static_cast<int>(x));
          right = std::max(right, static_cast<int>(x));
          top = std::min(top, static_cast<int>(y));
          bottom = std::max(bottom, static_cast<int>(y));
        }
      }
    }
    return right < 0 ? sf::IntRect() : sf::IntRect(left, top, right - left + 1, bottom - top + 1);
  }

  static Menu::Action Nothing() {
    return [](Menu*, int) {};
  }

  sf::RenderTexture target;

 private:
  std::function<bool()> savedButton;
};

TEST_F(MenuDrawTest, ALongLabelStaysOnItsOneRow) {
  windowHeight(1080);
  Menu menu;
  menu.addTitle("Graphics Settings Detected!");
  const int text = menu.addText("The graphics have been set to High.", false);
  const int next = menu.addText("You can change this in Graphics Settings.", false);
  menu.reset(false);
  menu.layout();
  const std::string shortText = "The graphics have been";
  EXPECT_EQ(menu.measureText(menu.mMenuItems[text].label).y, static_cast<int>(menu.mLineHeight));
  EXPECT_GT(menu.measureText(menu.mMenuItems[text].label).x, menu.measureText(shortText).x);
  EXPECT_GE(menu.mMenuItems[next].rowRect.top, menu.mMenuItems[text].rowRect.top + menu.mMenuItems[text].rowRect.height);
}

TEST_F(MenuDrawTest, RowsFollowTheTextScaleAtTwoWindowHeights) {
  const struct {
    int height;
    float scale;
    int pad, gap, spacerGap, bleed, rows;
  } cases[] = {{1080, 3, 2, 15, 12, 3, 11}, {2160, 6, 3, 30, 24, 6, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    windowHeight(c.height);
    Menu menu;
    EXPECT_EQ(menu.mVisibleRows, c.rows);
    const int title = menu.addTitle("Options of the game");
    const int text = menu.addText("A line of text", false);
    menu.addSpacer();
    const int button = menu.addButton("Continue the game", false, Nothing());
    menu.reset(false);
    menu.layout();
    EXPECT_EQ(menu.getTextScale(), c.scale);
    EXPECT_EQ(menu.getLabelScale(), c.scale);
    EXPECT_EQ(menu.mLineHeight, static_cast<float>(menu.measureText("VELMORA").y));
    const int line = static_cast<int>(menu.mLineHeight);
    const auto& items = menu.mMenuItems;
    EXPECT_EQ(items[text].textY - items[title].textY, line + c.gap);
    EXPECT_EQ(items[button].textY - items[title].textY, 2 * (line + c.gap) + c.spacerGap);
    for (int i : {title, text, button}) {
      const Menu::MenuItem& item = items[i];
      EXPECT_EQ(item.rowRect.left, item.textX - c.bleed) << i;
      EXPECT_EQ(item.rowRect.top, item.textY - c.bleed) << i;
      EXPECT_EQ(item.rowRect.height, static_cast<int>(menu.mLineHeight + 2 * c.bleed)) << i;
      EXPECT_EQ(item.rowRect.width, static_cast<int>(2 * c.bleed + menu.mColumnWidth)) << i;
      EXPECT_EQ(item.hitRect, item.rowRect) << i;
    }
    // Placed at (0, 0) by its top-left corner, padding included.
    EXPECT_EQ(menu.mBounds.left, 0);
    EXPECT_EQ(menu.mBounds.top, 0);
    EXPECT_EQ(items[title].rowRect.top, c.pad);
    EXPECT_EQ(menu.mBounds.height, items[button].rowRect.top + items[button].rowRect.height + c.pad);
  }
}

TEST_F(MenuDrawTest, GroupsAreOneHitBoxHeldByTheirHead) {
  Menu menu;
  const int lines = menu.addTextLines({"The first line", "the second", "the third"});
  int played = 0;
  const int play = menu.addButton("Play", false, [&](Menu*, int) { ++played; });
  menu.addText("the first level", false);
  menu.itemAt(-1).continuation = true;
  menu.setGroup(play, 0, 1);
  menu.reset(false);
  menu.layout();
  const auto& items = menu.mMenuItems;

  const int line = static_cast<int>(menu.mLineHeight);
  EXPECT_EQ(items[lines + 1].textY - items[lines].textY, line + 6);  // the continuation gap
  EXPECT_EQ(items[lines + 2].textY - items[lines + 1].textY, line + 6);
  const sf::IntRect& head = items[lines].hitRect;
  EXPECT_EQ(head.top, items[lines].altRect.top);
  EXPECT_EQ(head.top + head.height, items[lines + 2].altRect.top + items[lines + 2].altRect.height);
  EXPECT_EQ(items[lines].rowRect, head);
  for (int i : {lines + 1, lines + 2, play + 1}) {
    EXPECT_EQ(items[i].rowRect.width, 0) << i;
    EXPECT_EQ(items[i].hitRect.width, 0) << i;
  }

  // A click on the continuation's row uses the head.
  const sf::IntRect& below = items[play + 1].altRect;
  tq::gCore->mousePosition = {below.left + below.width / 2, below.top + below.height / 2};
  sf::Event press;
  press.type = sf::Event::MouseButtonPressed;
  press.mouseButton = {sf::Mouse::Left, tq::gCore->mousePosition.first, tq::gCore->mousePosition.second};
  EXPECT_TRUE(menu.handleEvent(press));
  EXPECT_TRUE(menu.mActionPending);
  menu.update(0.25f);
  EXPECT_EQ(played, 1);
}

TEST_F(MenuDrawTest, NarrowRowsGrowToTheMinimumWidthAndBackButtonsKeepTheirRightEdge) {
  Menu menu;
  const int a = menu.addButton("A", false, Nothing());
  const int back = menu.addBackButton("B", true, Nothing());
  menu.reset(false);
  menu.layout();
  const auto& items = menu.mMenuItems;
  const int bleed = 3;
  const int unwidened = static_cast<int>(2 * bleed + menu.mColumnWidth);
  ASSERT_LT(unwidened, 150) << "the font is too large for this test";
  const int half = (150 - unwidened) / 2;
  for (int i : {a, back}) {
    EXPECT_EQ(items[i].rowRect.width, unwidened + 2 * half) << i;
    EXPECT_GE(items[i].rowRect.width, 149) << i;
  }
  EXPECT_EQ(items[a].hitRect, items[a].rowRect);
  // The back button hugs its text at the column's right end and grows to
  // the left from there.
  const sf::IntRect& hit = items[back].hitRect;
  EXPECT_EQ(hit.width, 150);
  EXPECT_EQ(hit.left + hit.width, items[back].rowRect.left + items[back].rowRect.width - half);
  EXPECT_EQ(items[back].textX, hit.left + bleed);
}

TEST_F(MenuDrawTest, TheAnchorPointOfTheBoundsSitsOnThePosition) {
  Menu menu;
  menu.addTitle("Title");
  menu.addButton("A button with a long label", false, Nothing());
  menu.reset(false);
  const struct {
    sf::Vector2i position;
    sf::Vector2f anchor;
  } cases[] = {{{960, 540}, {0.5f, 0.5f}}, {{1900, 1000}, {1, 1}}, {{30, 40}, {0, 0}}, {{960, 20}, {0.5f, 0}}};
  for (const auto& c : cases) {
    menu.setPosition(c.position.x, c.position.y);
    menu.setAnchor(c.anchor.x, c.anchor.y);
    draw(menu);
    const sf::IntRect& b = menu.mBounds;
    EXPECT_NEAR(b.left + b.width * c.anchor.x, c.position.x, 1.0) << c.position.x;
    EXPECT_NEAR(b.top + b.height * c.anchor.y, c.position.y, 1.0) << c.position.y;
  }
}

TEST_F(MenuDrawTest, AMenuSlidesUpAsItAppearsAndDownAsItIsPressed) {
  Menu menu;
  menu.addButton("Continue", false, Nothing());
  menu.setPosition(960, 540);
  menu.setAnchor(0.5f, 0.5f);
  menu.reset(false);
  const float drop = 3 * menu.mScale;  // 9 pixels at 1080
  menu.mTime = 1.0f;
  const sf::IntRect rest = LitBox(draw(menu));
  ASSERT_GT(rest.height, 0);
  const struct {
    float time;
    bool pending;
    float actionTimer;
    float down;
  } cases[] = {{0.0f, false, 0, drop},        {0.1f, false, 0, drop / 4}, {0.2f, false, 0, 0},
               {1.0f, true, 0.05f, drop / 4}, {1.0f, true, 0.1f, drop},   {1.0f, true, 0.2f, drop}};
  for (const auto& c : cases) {
    menu.mTime = c.time;
    menu.mActionPending = c.pending;
    menu.mActionTimer = c.actionTimer;
    EXPECT_NEAR(menu.computeTransform().transformPoint(0, 0).y, c.down, 1e-4) << c.time << " " << c.actionTimer;
  }
  menu.mActionPending = false;
  menu.mTime = 0.0f;
  const sf::IntRect appearing = LitBox(draw(menu));
  EXPECT_EQ(appearing.top - rest.top, static_cast<int>(drop));
  EXPECT_EQ(appearing.left, rest.left);

  // The large style grows in width and shrinks in height about its centre.
  Menu large;
  large.mLarge = true;
  large.addButton("Continue", false, Nothing());
  large.setPosition(960, 540);
  large.setAnchor(0.5f, 0.5f);
  large.reset(false);
  large.mTime = 1.0f;
  const sf::IntRect full = LitBox(draw(large));
  large.mTime = 0.0f;
  const sf::IntRect start = LitBox(draw(large));
  EXPECT_NEAR(start.width, full.width * 0.975, 3.0);
  EXPECT_NEAR(start.height, full.height * 1.025, 3.0);
  EXPECT_LT(start.width, full.width);
  EXPECT_GT(start.height, full.height);
}

TEST_F(MenuDrawTest, TheSelectedRowIsDrawnStrongWithAnOutlineAndGreenText) {
  Menu menu;
  for (const char* label : {"First", "Second", "Third"}) menu.addButton(label, false, Nothing());
  menu.setPosition(200, 200);
  menu.reset(true);  // keyboard: the first row is selected
  menu.handleInput(4);
  menu.mTime = 1.0f;
  ASSERT_EQ(menu.mSelectedIndex, 1);
  const sf::Image image = draw(menu);

  const sf::Color outline = tq::ShiftColor(sf::Color(0x06, 0x40, 0x50), 15);
  const sf::Color green(0xC0, 0xEC, 0x9E);
  const auto near = [](sf::Color want) {
    return [want](sf::Color c) {
      return std::abs(c.r - want.r) < 8 && std::abs(c.g - want.g) < 8 && std::abs(c.b - want.b) < 8;
    };
  };
  for (int i = 0; i < 3; ++i) {
    const sf::IntRect& row = menu.mMenuItems[i].hitRect;
    // The outline's left edge, beside the row.
    const sf::IntRect around(row.left - 12, row.top + 2, 12, row.height - 4);
    const sf::IntRect inner(row.left, row.top + 4, row.width, row.height - 8);
    const bool selected = i == 1;
    EXPECT_EQ(Count(image, inner, near(green)) > 10, selected) << i;
    EXPECT_EQ(Count(image, around, [&](sf::Color c) { return c == outline; }) > 10, selected) << i;
    // The panel at the row's left end, left of the text.
    const sf::Color fill = image.getPixel(static_cast<unsigned>(row.left + 1), static_cast<unsigned>(row.top + 5));
    // Opaque when selected, else 0xF0 over the black.
    const sf::Color want = selected ? sf::Color(0x06, 0x40, 0x50) : sf::Color(6, 60, 75);
    EXPECT_LE(std::abs(fill.g - want.g) + std::abs(fill.b - want.b), 2)
        << i << ": " << int(fill.g) << " " << int(fill.b);
  }
}

TEST_F(MenuDrawTest, ASliderOfUnderTwoStepsRestsAtTheStartOfItsBar) {
  for (int steps : {0, 1, 2}) {
    SCOPED_TRACE(steps);
    Menu menu;
    menu.addSlider("Volume", steps, 1, 0, Nothing(), false);
    menu.setPosition(200, 200);
    menu.reset(false);
    menu.mTime = 1.0f;
    const sf::Image image = draw(menu);
    const Menu::MenuItem& slider = menu.mMenuItems[0];
    const float left = static_cast<float>(slider.textX) + menu.mColumnWidth - menu.mSliderWidth;
    const float l = menu.mLineHeight;
    // Value 1 is the handle's first place, at every step count.
    const sf::Vector2u handle(static_cast<unsigned>(left + l / 2), static_cast<unsigned>(slider.textY + l / 2));
    EXPECT_EQ(image.getPixel(handle.x, handle.y), sf::Color::White);
    // Nothing white near the bar's right end.
    const sf::IntRect rightEnd(static_cast<int>(left + menu.mSliderWidth - l / 2), slider.textY,
                               static_cast<int>(l / 2), static_cast<int>(l));
    EXPECT_EQ(Count(image, rightEnd, [](sf::Color c) { return c == sf::Color::White; }), 0);
  }
}

TEST_F(MenuDrawTest, ScrollArrowsShowWhereMoreRowsAre) {
  tq::test::FakeGuiAssets assets;
  sf::Image sheet;
  sheet.create(512, 256, sf::Color::Transparent);
  for (unsigned y = 158; y < 167; ++y) {
    for (unsigned x = 0; x < 9; ++x) {
      sheet.setPixel(169 + x, y, sf::Color::Red);   // up
      sheet.setPixel(156 + x, y, sf::Color::Blue);  // down
    }
  }
  ASSERT_TRUE(assets.textures["png/gui"].loadFromImage(sheet));
  Menu menu;
  for (int i = 0; i < 30; ++i) menu.addButton("Row " + std::to_string(i), false, Nothing());
  menu.setPosition(960, 100);
  menu.setAnchor(0.5f, 0.0f);
  menu.reset(false);
  const auto red = [](sf::Color c) { return c == sf::Color::Red; };
  const auto blue = [](sf::Color c) { return c == sf::Color::Blue; };
  const sf::IntRect screen(0, 0, 1920, 1080);

  sf::Image image = draw(menu);
  const sf::IntRect& b = menu.mBounds;
  EXPECT_EQ(Count(image, screen, red), 0);
  // The down arrow, 9 pixels scaled by 3, centred 45 pixels below the menu.
  EXPECT_EQ(Count(image, screen, blue), 27 * 27);
  EXPECT_EQ(image.getPixel(static_cast<unsigned>(b.left + b.width / 2), static_cast<unsigned>(b.top + b.height + 45)),
            sf::Color::Blue);

  menu.scrollTo(10);
  menu.mLayoutDirty = true;
  image = draw(menu);
  EXPECT_EQ(Count(image, screen, red), 27 * 27);
  EXPECT_EQ(Count(image, screen, blue), 27 * 27);
  menu.scrollTo(-1);
  menu.mLayoutDirty = true;
  image = draw(menu);
  EXPECT_EQ(Count(image, screen, red), 27 * 27);
  EXPECT_EQ(Count(image, screen, blue), 0);
}

TEST_F(MenuDrawTest, AnEmptyMenuDrawsNothing) {
  Menu menu;
  menu.mBackdrop = true;
  menu.reset(false);
  int drawCalls = -1;
  const sf::Image image = draw(menu, &drawCalls);
  EXPECT_EQ(drawCalls, 0);
  EXPECT_EQ(LitBox(image), sf::IntRect());
  EXPECT_FALSE(menu.isMouseOver());
}

}  // namespace
