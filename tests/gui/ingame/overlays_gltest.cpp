// The HUD overlays drawn into a window-sized target: the help tooltip's
// measuring first frame, the message hop, the status-effect list's type and
// sign filter, and the held item's tint, mark and count.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "gui/support/ingamegui_fixture.h"
#include "tq/gui/gui.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/richlabel.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

class OverlaysDrawTest : public InGameGuiTest {
 protected:
  void SetUp() override {
    InGameGuiTest::SetUp();
    auto font = std::make_unique<sf::Font>();
    ASSERT_TRUE(font->loadFromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    gCore->fonts[0] = font.release();  // the core frees its fonts at shutdown
    for (int i = 0; i < 5; ++i) gCore->textStyles[i] = {gCore->fonts[0], 8, 1.0f, 0.0f, false, false, true};
    gRenderHost.windowSize = {1920, 1080};
    ASSERT_TRUE(target.create(1920, 1080));
  }
  void TearDown() override {
    InGameGuiTest::TearDown();
    gRenderHost = RenderHost();
  }

  // The pieces one overlay step draws.
  int drawn(const std::function<void(RenderContext&)>& step) {
    RenderContext context(&target, "overlays");
    const int before = context.mPiecesDrawn;
    step(context);
    return context.mPiecesDrawn - before;
  }

  sf::RenderTexture target;
};

TEST_F(OverlaysDrawTest, TooltipMeasuresInItsFirstFrameAndDrawsFromTheNext) {
  gui->setHelpText("Dig faster", "Hold to mine");
  gui->mTooltipVisible = true;
  gui->mTooltipWanted = true;
  gui->mTooltipFresh = false;
  gui->mHelpAnchor = {300, 400};
  const auto tooltip = [this](RenderContext& c) { gui->drawHelpTooltip(c); };

  EXPECT_EQ(drawn(tooltip), 0);
  const sf::Vector2i sub = gui->mHelpSubLabel.mMinSize;
  EXPECT_GT(sub.x, 0);
  EXPECT_EQ(sub.y, 10);
  EXPECT_GT(gui->mHelpLabel.mMinSize.x, 0);
  EXPECT_EQ(gui->mHelpLabel.mMinSize.y, 10);

  EXPECT_GT(drawn(tooltip), 0);
  // Right of the anchor by 15t, where it stays while the anchor moves.
  const float t = std::max(gCore->guiSettings->getScale() - 1.5f, 2.0f);
  EXPECT_EQ(gui->mTooltipOrigin, sf::Vector2f(300 + 15 * t, 400));
  gui->mHelpAnchor = {800, 100};
  drawn(tooltip);
  EXPECT_EQ(gui->mTooltipOrigin, sf::Vector2f(300 + 15 * t, 400));

  // Not wanted any more: nothing.
  gui->mTooltipWanted = false;
  EXPECT_EQ(drawn(tooltip), 0);
}

TEST_F(OverlaysDrawTest, NewMessageStandsAboveItsSlotForItsFirstMoment) {
  gui->addMessage("Hello there");
  ASSERT_EQ(gui->mMessages.size(), 1u);
  const auto messages = [this](RenderContext& c) { gui->drawMessageLists(c); };
  gui->mTime = gui->mMessages[0].time + 0.2;
  ASSERT_GT(drawn(messages), 0);
  const int settled = gui->mMessages[0].label.mDrawnBounds.top;
  gui->mTime = gui->mMessages[0].time + 0.0665;
  drawn(messages);
  EXPECT_NEAR(settled - gui->mMessages[0].label.mDrawnBounds.top, gui->mScale, 1.0);
}

TEST_F(OverlaysDrawTest, StatusEffectListShowsEachTypeAndSignOnce) {
  gCore->controllerMode = true;
  gui->mInventoryOpen = true;
  const auto entry = [](int type, double strength, const std::string& text) {
    gui::HudMessage m;
    m.effectType = static_cast<StatusEffectType>(type);
    m.effectStrength = strength;
    m.label.mMarkup = text;
    return m;
  };
  gui->mEffectMessages = {entry(3, 1.0, "Swift"), entry(3, 2.0, "Swifter"), entry(3, -1.0, "Slow"),
                          entry(4, 1.0, "Strong")};
  drawn([this](RenderContext& c) { gui->drawMessageLists(c); });
  const auto& list = gui->mEffectMessages;
  EXPECT_GT(list[0].label.mDrawnBounds.height, 0);
  EXPECT_EQ(list[1].label.mDrawnBounds, sf::IntRect());  // same type and sign: left out
  EXPECT_GT(list[2].label.mDrawnBounds.top, list[0].label.mDrawnBounds.top);
  EXPECT_GT(list[3].label.mDrawnBounds.top, list[2].label.mDrawnBounds.top);

  // The screen closed: the message list instead, here empty.
  gui->mInventoryOpen = false;
  EXPECT_EQ(drawn([this](RenderContext& c) { gui->drawMessageLists(c); }), 0);
}

TEST_F(OverlaysDrawTest, HeldItemTintMarkAndCount) {
  const EntityID stack = put(player, -1, ItemOf("item/pickaxe", 5));
  gui->mDragging = true;
  gui->mDragSlot.item = stack;
  gui->mScale = 2.0f;
  gCore->mousePosition = {500, 600};
  const auto held = [this](RenderContext& c) { gui->drawHeldItem(c); };

  // Fits: the stack and its count.
  gui->mDragFits = true;
  EXPECT_EQ(drawn(held), 2);
  EXPECT_EQ(gui->mDragSprite.getPosition(), sf::Vector2f(488, 582));
  EXPECT_EQ(gui->mDragSprite.getColor(), sf::Color::White);
  EXPECT_EQ(gui->mDragSprite.getScale(), sf::Vector2f(3, 3));

  // Refused: faint, under the no-drop mark, no count.
  gui->mDragFits = false;
  EXPECT_EQ(drawn(held), 2);
  EXPECT_EQ(gui->mDragSprite.getColor(), sf::Color(255, 255, 255, 64));

  // A single item fits: no count; with a controller it follows the selection.
  itemIn(player, -1).count = 1;
  gui->mDragFits = true;
  gCore->controllerMode = true;
  gui->mControllerCursor = {100, 200};
  EXPECT_EQ(drawn(held), 1);
  EXPECT_EQ(gui->mDragSprite.getPosition(), sf::Vector2f(91, 191));

  gui->mDragging = false;
  EXPECT_EQ(drawn(held), 0);
}

}  // namespace
}  // namespace tq::test
