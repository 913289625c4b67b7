// The drawing's arithmetic: the inventory screen's group animation, the
// health fill's level colour, the health bar's pulse scale and a bar's
// drawn span.

#include <gtest/gtest.h>

#include "gui/support/ingamegui_fixture.h"
#include "tq/gui/ingame/ingamegui.h"

namespace {

using tq::gui::HealthFillIndex;
using tq::gui::HudBarSpan;
using tq::gui::InventoryGroupAnim;

constexpr int kDrawExternal = 0;
constexpr int kDrawInventory = 1;
constexpr int kDrawToolkit = 2;

TEST(HudDrawGroupAnim, OpeningShowsTheExternalPanelFirstThenSettlesAll) {
  const auto external = InventoryGroupAnim(0.03f, kDrawExternal, false);
  EXPECT_TRUE(external.visible);
  EXPECT_FALSE(external.settled);
  EXPECT_NEAR(external.scale.x, 0.9875f * 0.975f, 1e-5f);
  EXPECT_NEAR(external.scale.y, 1.0125f * 0.975f, 1e-5f);
  EXPECT_FALSE(InventoryGroupAnim(0.03f, kDrawInventory, false).visible);
  EXPECT_FALSE(InventoryGroupAnim(0.03f, kDrawToolkit, false).visible);

  for (int group : {kDrawExternal, kDrawInventory, kDrawToolkit}) {
    const auto anim = InventoryGroupAnim(0.18f, group, false);
    EXPECT_TRUE(anim.visible && anim.settled) << group;
    EXPECT_FLOAT_EQ(anim.scale.x, 1.0f) << group;
    EXPECT_FLOAT_EQ(anim.scale.y, 1.0f) << group;
  }
  // A group starts from (0.855, 0.945) the moment its window begins.
  const auto start = InventoryGroupAnim(0.0601f, kDrawInventory, false);
  EXPECT_TRUE(start.visible);
  EXPECT_NEAR(start.scale.x, 0.855f, 1e-3f);
  EXPECT_NEAR(start.scale.y, 0.945f, 1e-3f);
}

TEST(HudDrawGroupAnim, ClosingShrinksTheToolkitFirstThenTheInventory) {
  // 0.03 s: the toolkit half way down, the inventory still whole and shown.
  const auto toolkit = InventoryGroupAnim(0.03f, kDrawToolkit, true);
  EXPECT_TRUE(toolkit.visible);
  EXPECT_NEAR(toolkit.scale.x, (1.0f - 0.25f * 0.05f) * (1.0f - 0.25f * 0.1f), 1e-5f);
  const auto inventory = InventoryGroupAnim(0.03f, kDrawInventory, true);
  EXPECT_TRUE(inventory.visible);
  EXPECT_FLOAT_EQ(inventory.scale.x, 1.0f);
  EXPECT_FLOAT_EQ(inventory.scale.y, 1.0f);

  // 0.09 s: the toolkit gone, the inventory shrinking.
  EXPECT_FALSE(InventoryGroupAnim(0.09f, kDrawToolkit, true).visible);
  const auto shrinking = InventoryGroupAnim(0.09f, kDrawInventory, true);
  EXPECT_TRUE(shrinking.visible);
  EXPECT_LT(shrinking.scale.x, 1.0f);

  // 0.12 s: the inventory's window is over; the external panel's is next.
  EXPECT_FALSE(InventoryGroupAnim(0.12f, kDrawInventory, true).visible);
  EXPECT_TRUE(InventoryGroupAnim(0.12f, kDrawExternal, true).visible);
  EXPECT_FALSE(InventoryGroupAnim(0.18f, kDrawExternal, true).visible);
}

TEST(HudDrawHealthFill, LevelIndexByFraction) {
  const struct {
    float fraction;
    int index;
  } cases[] = {{1.0f, 0}, {0.5f, 0}, {0.07f, 0}, {0.05f, 1}, {0.0f, 1}, {1.5f, 0}, {-0.5f, 1}};
  for (const auto& c : cases) EXPECT_EQ(HealthFillIndex(c.fraction), c.index) << c.fraction;
}

TEST(HudDrawBarSpan, MinimumWidthAndHorizontalPulse) {
  // Narrower than 4s: drawn 4s wide.
  EXPECT_EQ(HudBarSpan(10.0f, 3.0f, 1.0f, 4.0f), sf::Vector2f(10.0f, 16.0f));
  EXPECT_EQ(HudBarSpan(10.0f, 0.0f, 1.0f, 4.0f), sf::Vector2f(10.0f, 16.0f));
  // 1.05 on 200 px at x 100: the bar grows 5 px on each side.
  EXPECT_EQ(HudBarSpan(100.0f, 200.0f, 1.05f, 4.0f), sf::Vector2f(95.0f, 210.0f));
  EXPECT_EQ(HudBarSpan(100.0f, 200.0f, 1.0f, 4.0f), sf::Vector2f(100.0f, 200.0f));
}

using HudDrawPulseTest = tq::test::InGameGuiTest;

TEST_F(HudDrawPulseTest, HoveredBeatsLowHealthAndHurtPulse) {
  gui->mHurtPulse = true;
  gui->mHurtPulseTime = 0.05;  // the pulse's peak
  gui->mLowHealth = false;
  gui->mHealthHovered = false;
  sf::Vector2f scale = HealthBarScale(*gui);
  EXPECT_NEAR(scale.x, 1.02f, 1e-5f);
  EXPECT_NEAR(scale.y, 1.05f, 1e-5f);

  gui->mLowHealth = true;
  gui->mTime = 0.0;
  scale = HealthBarScale(*gui);
  EXPECT_FLOAT_EQ(scale.x, 1.0f);
  EXPECT_FLOAT_EQ(scale.y, 1.0f);

  gui->mHealthHovered = true;
  scale = HealthBarScale(*gui);
  EXPECT_FLOAT_EQ(scale.x, 1.05f);
  EXPECT_FLOAT_EQ(scale.y, 1.05f);
}

}  // namespace
