// The HUD overlays' arithmetic and state without a display: where the held
// item stands and where a thrown one lands, where the message lists start and
// how a new message hops, when and where the hover text shows, the help
// tooltip's latch and pop, and the inventory screen's control hints.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/support/ingamegui_fixture.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/itemgrid.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

using gui::InGameGUI;

TEST(OverlaysHeldItem, OffsetFromTheCursorBySizeOfStack) {
  struct Case {
    float scale;
    int count;
    sf::Vector2i offset;
  };
  // Cell 36 at scale 2, 54 at scale 3; an empty slot counts as a stack.
  for (const Case& c : {Case{2.0f, 5, {-12, -18}}, Case{2.0f, 1, {-9, -9}}, Case{3.0f, 1, {-13, -13}},
                        Case{3.0f, 2, {-18, -27}}, Case{3.0f, 0, {-18, -27}}, Case{2.5f, 1, {-11, -11}}}) {
    EXPECT_EQ(InGameGUI::HeldItemOffset(c.scale, c.count), c.offset) << c.scale << " x" << c.count;
  }
}

TEST(OverlaysHeldItem, ThrowLandsAtMostSixBlocksOut) {
  struct Case {
    sf::Vector2<double> mouse;
    sf::Vector2<double> landing;
    bool beyond;
  };
  const sf::Vector2<double> player(100.0, 50.0);
  for (const Case& c : {Case{{110.0, 50.0}, {106.0, 50.0}, true},   // 10 blocks: the bubble at 6
                        Case{{108.0, 56.0}, {104.8, 53.6}, true},   // along the line
                        Case{{100.0, 46.0}, {100.0, 46.0}, false},  // 4 blocks: under the cursor
                        Case{{106.0, 50.0}, {106.0, 50.0}, false},  // exactly 6: no faint copy
                        Case{{100.0, 50.0}, {100.0, 50.0}, false}}) {
    bool beyond = !c.beyond;
    const sf::Vector2<double> at = InGameGUI::HeldItemLanding(player, c.mouse, beyond);
    EXPECT_NEAR(at.x, c.landing.x, 1e-9) << c.mouse.x << ", " << c.mouse.y;
    EXPECT_NEAR(at.y, c.landing.y, 1e-9) << c.mouse.x << ", " << c.mouse.y;
    EXPECT_EQ(beyond, c.beyond) << c.mouse.x << ", " << c.mouse.y;
  }
}

TEST_F(InGameGuiTest, OverlaysListOffsetCountsRowsOfStatusIcons) {
  gui->mScale = 3.1f;             // gap ceil(24.8) = 25
  gui->mStatusBar->mScale = 2.7f;  // one row: 32.4
  struct Case {
    int icons;
    int offset;
  };
  for (const Case& c : {Case{0, 57}, Case{3, 57}, Case{7, 57}, Case{8, 89}, Case{9, 89}, Case{16, 122}}) {
    gui->mStatusEffectCount = c.icons;
    EXPECT_EQ(gui->messageListOffset(), c.offset) << c.icons;
  }
}

TEST(OverlaysMessages, NewMessageHopsUpAndSettles) {
  EXPECT_NEAR(InGameGUI::MessageHop(0.0665f, 3.0f), 3.0f, 1e-4);  // the top of the hop: s pixels
  EXPECT_NEAR(InGameGUI::MessageHop(0.0665f, 1.5f), 1.5f, 1e-4);
  EXPECT_NEAR(InGameGUI::MessageHop(0.0f, 3.0f), 0.0f, 1e-6);
  EXPECT_NEAR(InGameGUI::MessageHop(0.133f, 3.0f), 0.0f, 1e-4);
  EXPECT_EQ(InGameGUI::MessageHop(0.2f, 3.0f), 0.0f);
  EXPECT_EQ(InGameGUI::MessageHop(5.0f, 3.0f), 0.0f);
}

class OverlaysHoverTest : public InGameGuiTest {
 protected:
  void SetUp() override {
    InGameGuiTest::SetUp();
    gui->mHoverTextPosition = {960, 1058};
    mouse(400, 300);
  }
  void mouse(int x, int y) { gCore->mousePosition = {x, y}; }
  // The text as the region scene sets it, then aged by the update.
  bool place(const std::string& text, float age) {
    gui->setHoverText(text, false);
    gui->mHoverTime = age;
    return gui->placeHoverText(pivot, mouseRow);
  }

  sf::Vector2f pivot;
  bool mouseRow = false;
};

TEST_F(OverlaysHoverTest, DelayAndPointByDeviceAndQuickTooltipMode) {
  struct Case {
    bool controller;
    int mode;
    float age;
    bool shown;
    float heldAt;  // the hover time once shown
    sf::Vector2f origin;
    sf::Vector2f pivot;
  };
  const sf::Vector2f mouseRight(430, 300), bottom(960, 1058), left(0, 0.5f), centre(0.5f, 1);
  for (const Case& c : {Case{false, 3, 100.0f, false, 0, {}, {}}, Case{false, 2, 2.9f, false, 0, {}, {}},
                        Case{false, 2, 3.5f, true, 3.0f, mouseRight, left},
                        Case{false, 1, 1.4f, false, 0, {}, {}}, Case{false, 1, 1.5f, true, 1.5f, mouseRight, left},
                        Case{false, 0, 0.2f, false, 0, {}, {}}, Case{false, 0, 0.3f, true, 0.25f, bottom, centre},
                        Case{false, 4, 100.0f, false, 0, {}, {}}, Case{false, -1, 100.0f, false, 0, {}, {}},
                        Case{true, 2, 0.25f, true, 0.25f, bottom, centre},
                        Case{true, 4, 0.5f, true, 0.25f, bottom, centre}, Case{true, 3, 100.0f, false, 0, {}, {}}}) {
    SCOPED_TRACE(testing::Message() << "controller " << c.controller << " mode " << c.mode << " age " << c.age);
    gCore->controllerMode = c.controller;
    gui->mQuickTooltipMode = c.mode;
    gui->setHoverText("", false);
    ASSERT_EQ(place("Stone", c.age), c.shown);
    if (!c.shown) continue;
    EXPECT_FLOAT_EQ(gui->mHoverTime, c.heldAt);
    EXPECT_EQ(gui->mHoverTextOrigin, c.origin);
    EXPECT_EQ(pivot, c.pivot);
    EXPECT_EQ(mouseRow, !c.controller && c.mode != 0);
  }
}

TEST_F(OverlaysHoverTest, BlankEmptyOrReplacedTextsAndAMouseAtZeroShowNothing) {
  gui->mQuickTooltipMode = 1;
  EXPECT_FALSE(place(" ", 10.0f));
  EXPECT_FALSE(place(" Stone", 10.0f));
  EXPECT_FALSE(place("", 10.0f));
  gui->mTooltipWanted = true;  // the help tooltip takes the place
  EXPECT_FALSE(place("Stone", 10.0f));
  gui->mTooltipWanted = false;
  mouse(0, 0);
  EXPECT_FALSE(place("Dirt", 10.0f));
  gui->mQuickTooltipMode = 0;  // the bottom centre does not need the mouse
  EXPECT_TRUE(place("Clay", 10.0f));
}

TEST_F(OverlaysHoverTest, NameStaysWhereItWasFirstShownUntilANewText) {
  gui->mQuickTooltipMode = 1;
  ASSERT_TRUE(place("Stone", 2.0f));
  mouse(700, 200);
  ASSERT_TRUE(gui->placeHoverText(pivot, mouseRow));
  EXPECT_EQ(gui->mHoverTextOrigin, sf::Vector2f(430, 300));
  ASSERT_TRUE(place("Dirt", 2.0f));
  EXPECT_EQ(gui->mHoverTextOrigin, sf::Vector2f(730, 200));
}

TEST(OverlaysTooltip, PopScaleEasesFromNinetyEightPercent) {
  EXPECT_FLOAT_EQ(InGameGUI::HelpTooltipPopScale(0.0f), 0.98f);
  EXPECT_FLOAT_EQ(InGameGUI::HelpTooltipPopScale(0.05f), 0.995f);
  EXPECT_FLOAT_EQ(InGameGUI::HelpTooltipPopScale(0.1f), 1.0f);
  EXPECT_FLOAT_EQ(InGameGUI::HelpTooltipPopScale(0.5f), 1.0f);
  float previous = 0.0f;
  for (int frame = 0; frame <= 6; ++frame) {
    const float k = InGameGUI::HelpTooltipPopScale(frame / 60.0f);
    EXPECT_GT(k, previous) << frame;
    previous = k;
  }
}

TEST_F(InGameGuiTest, OverlaysTooltipLatchesOnceAndMeasuresInItsFirstFrame) {
  bool layout = false;
  EXPECT_FLOAT_EQ(gui->latchHelpTooltip({100, 200}, layout), 0.98f);
  EXPECT_TRUE(layout);
  EXPECT_TRUE(gui->mTooltipFresh);
  EXPECT_EQ(gui->mTooltipOrigin, sf::Vector2f(100, 200));
  float k = 0.0f;
  for (int frame = 1; frame <= 6; ++frame) {
    k = gui->latchHelpTooltip({300, 400}, layout);  // the anchor moved: the tooltip stays
    EXPECT_FALSE(layout) << frame;
  }
  EXPECT_NEAR(k, 1.0f, 1e-6);  // six frames later: full size
  EXPECT_EQ(gui->mTooltipOrigin, sf::Vector2f(100, 200));

  // A new help replacing a visible one: latched again, no pop and no layout frame.
  gui->mTooltipFresh = false;
  gui->mTooltipHeld = true;
  EXPECT_FLOAT_EQ(gui->latchHelpTooltip({50, 60}, layout), 1.0f);
  EXPECT_FALSE(layout);
  EXPECT_FALSE(gui->mTooltipHeld);
  EXPECT_EQ(gui->mTooltipOrigin, sf::Vector2f(50, 60));

  // Freshly shown again: the pop restarts.
  gui->mTooltipFresh = false;
  EXPECT_FLOAT_EQ(gui->latchHelpTooltip({70, 80}, layout), 0.98f);
  EXPECT_TRUE(layout);
}

class OverlaysHintsTest : public InGameGuiTest {
 protected:
  // The words of each hint, without its pictures.
  std::vector<std::string> hints() {
    gui::HintBar bar;
    gui->addControlHints(bar);
    std::vector<std::string> words;
    for (const std::string& markup : bar.mHints) {
      std::string text = markup.substr(0, markup.find_first_of("@^"));
      text.erase(text.find_last_not_of(' ') + 1);
      words.push_back(text);
    }
    return words;
  }
  void navigateIn(gui::CraftGrid& grid) { grid.mGrid->mNavigationEnabled = true; }
  void freshGui() {
    gui = std::make_unique<InGameGUI>();
    gui->setSize(1920, 1080);
    gCore->inGameGui = gui.get();
    gui->init(player);
  }
};

TEST_F(OverlaysHintsTest, NoneWithoutTheScreenOrTheMouseHintMode) {
  gui->mInventoryOpen = true;
  gui->mTooltipHintMode = false;
  EXPECT_THAT(hints(), testing::IsEmpty());
  gui->mInventoryOpen = false;
  gui->mTooltipHintMode = true;
  EXPECT_THAT(hints(), testing::IsEmpty());
  gCore->controllerMode = true;
  EXPECT_THAT(hints(), testing::IsEmpty());
}

TEST_F(OverlaysHintsTest, RowsByDeviceAndFocus) {
  using Words = std::vector<std::string>;
  struct Case {
    const char* what;
    bool controller;
    bool holding;
    int focus;  // 0 none, 1 toolkit, 2 crafter panel, 3 free-play panel, 4 crafter grid with another mode
    int panel;
    Words words;
  };
  const Words pickUp{"Move", "Pick Up (Some)", "Pick Up", "Close"};
  for (const Case& c : std::vector<Case>{
           {"pad, holding", true, true, 0, 0, {"Drop (World)", "Drop (One)", "Drop", "Close"}},
           {"pad, holding, toolkit", true, true, 1, 0, {"Drop (World)", "Craft", "Close"}},
           {"pad, holding, crafter", true, true, 2, 1, {"Drop (World)", "Craft", "Close"}},
           {"pad, holding, free play", true, true, 3, 0, {"Drop (World)", "Close"}},
           {"pad, holding, stale crafter grid", true, true, 4, 2, {"Drop (World)", "Drop (One)", "Drop", "Close"}},
           {"pad, not holding", true, false, 0, 0, pickUp},
           {"pad, not holding, free play", true, false, 3, 0, pickUp},
           {"pad, container", true, false, 0, 2, {"Take All", "Stack Into", "Move", "Pick Up (Some)", "Pick Up", "Close"}},
           {"pad, container, toolkit", true, false, 1, 2, {"Take All", "Stack Into", "Craft", "Close"}},
           {"mouse, holding", false, true, 0, 0, {"Drop (One)", "Drop", "Close"}},
           {"mouse, holding, toolkit", false, true, 1, 0, {"Craft", "Close"}},
           {"mouse, holding, free play", false, true, 3, 0, {"Close"}},
           {"mouse, container", false, false, 0, 2, pickUp},
           {"mouse, toolkit", false, false, 1, 0, {"Craft", "Close"}},
       }) {
    SCOPED_TRACE(c.what);
    freshGui();
    gCore->controllerMode = c.controller;
    gui->mInventoryOpen = true;
    gui->mTooltipHintMode = true;
    gui->mDragging = c.holding;
    gui->mPanelMode = c.panel;
    if (c.focus == 1) navigateIn(*gui->mToolkitGrid);
    if (c.focus == 2 || c.focus == 4) {
      gui->mCraftGrid = std::make_unique<gui::CraftGrid>(4, 4, 1);
      navigateIn(*gui->mCraftGrid);
    }
    if (c.focus == 3) {
      gui->mFreeplayShown = true;
      gui->mFreeplayInventory = std::make_unique<gui::CraftGrid>(13, 5, 4);
      navigateIn(*gui->mFreeplayInventory);
    }
    EXPECT_EQ(hints(), c.words);
  }
}

TEST_F(OverlaysHintsTest, MoveNamesItsModifierKey) {
  gui->mInventoryOpen = true;
  gui->mTooltipHintMode = true;
  gui::HintBar bar;
  gui->addControlHints(bar);
  ASSERT_EQ(bar.mHints.size(), 4u);
  EXPECT_THAT(bar.mHints[0], testing::HasSubstr("Shift"));
  EXPECT_THAT(bar.mHints[1], testing::Not(testing::HasSubstr("Shift")));
}

}  // namespace
}  // namespace tq::test
