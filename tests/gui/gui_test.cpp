#include <gtest/gtest.h>

#include "gui/support/gui_core.h"
#include "support/capture_logger.h"
#include "tq/common/data/dictionary.h"
#include "tq/gui/gui.h"
#include "tq/gui/widget.h"

namespace {

using tq::gui::Anchor;
using tq::gui::ScreenLayout;

TEST(GuiScale, WidgetScaleFollowsTheSmallerWindowRatioClamped) {
  struct Case {
    unsigned w, h;
    float expected;
  };
  const Case cases[] = {
      {1920, 1080, 3.75f},         // 1 x zoom
      {3840, 2160, 1.5f * 3.75f},  // raised past 1.5 and clamped
      {800, 600, 0.5f * 3.75f},    // w = 0.4167 is the smaller and is raised to 0.5
      {2560, 1080, 3.75f},         // the height decides
      {1280, 720, 2.5f},           // 2/3 x zoom
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(tq::gui::ComputeGuiScale({c.w, c.h}, 3.75f), c.expected) << c.w << " x " << c.h;
  }
}

TEST(GuiScale, OverlayScalesFollowTheHeightOnly) {
  struct Case {
    unsigned h;
    float normal, small, large;
  };
  const Case cases[] = {{1080, 3, 1.5f, 5}, {2400, 6, 3, 10}, {400, 1.5f, 1, 2.5f}, {100, 1.5f, 1, 2.5f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(tq::gui::ComputeOverlayScale(c.h, 3), c.normal) << c.h;
    EXPECT_FLOAT_EQ(tq::gui::ComputeOverlayScale(c.h, 1.5f), c.small) << c.h;
    EXPECT_FLOAT_EQ(tq::gui::ComputeOverlayScale(c.h, 5), c.large) << c.h;
  }
}

TEST(ScreenLayoutTest, AreaIsNarrowedOnWideWindowsAtSmallScales) {
  struct Case {
    int w, h;
    float scale;
    int left, width;
  };
  const Case cases[] = {
      {1920, 1080, 3.0f, 448, 1024}, {1920, 1080, 3.01f, 0, 1920}, {1000, 700, 2, 0, 1000}, {1921, 1080, 2, 448, 1024},
      {1024, 768, 2, 0, 1024},
  };
  for (const Case& c : cases) {
    const ScreenLayout layout(c.w, c.h, c.scale);
    EXPECT_EQ(layout.areaLeft, c.left) << c.w << " at " << c.scale;
    EXPECT_EQ(layout.areaWidth, c.width) << c.w << " at " << c.scale;
    EXPECT_EQ(layout.areaTop, 0);
    EXPECT_EQ(layout.areaHeight, c.h);
  }
}

TEST(ScreenLayoutTest, DesignPointsByAnchorAndPivot) {
  const ScreenLayout layout(1920, 1080, 3);  // area (448, 0, 1024, 1080)
  // The menu's corner text: bottom right at (394, 294).
  EXPECT_EQ(layout.getPosition(394, 294, 0, 0, Anchor::BottomRight, 0, 0), sf::Vector2f(1454, 1062));

  struct Case {
    Anchor anchor;
    sf::Vector2f expected;
  };
  const Case cases[] = {
      {Anchor::TopCentre, {(10 - 200) * 3 + 960, 30}},  {Anchor::TopLeft, {30 + 448, 30}},
      {Anchor::TopRight, {(10 - 400) * 3 + 1472, 30}},  {Anchor::BottomCentre, {(10 - 200) * 3 + 960, -870 + 1080}},
      {Anchor::BottomLeft, {30 + 448, -870 + 1080}},    {Anchor::BottomRight, {(10 - 400) * 3 + 1472, -870 + 1080}},
      {static_cast<Anchor>(9), {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layout.getPosition(10, 10, 0, 0, c.anchor, 0, 0), c.expected) << static_cast<int>(c.anchor);
  }
  // The pivot moves back by a fraction of the element's scaled size.
  EXPECT_EQ(layout.getPosition(10, 10, 20, 40, Anchor::TopLeft, 0.5f, 1), sf::Vector2f(478 - 30, 30 - 120));
}

class GuiSettingsTest : public tq::test::GuiCoreTest {};

TEST_F(GuiSettingsTest, ZoomFromTheSettingsRaisedToOne) {
  struct Case {
    const char* overrides;
    float zoom;
  };
  const Case cases[] = {{"{}", 3.75f}, {R"({"gui_zoom": 0.4})", 1.0f}, {R"({"gui_zoom": 2.5})", 2.5f},
                        {R"({"gui_zoom": 2})", 2.0f}};
  for (const Case& c : cases) {
    start(c.overrides);
    tq::test::LogCapture log;
    tq::gui::GuiSettings settings;
    settings.init();
    EXPECT_FLOAT_EQ(settings.zoom, c.zoom) << c.overrides;
    EXPECT_EQ(log.count("Initialising gui settings"), 1);
    tq::CoreSystem::shutdown();
  }
}

TEST_F(GuiSettingsTest, SetZoomStoresAndWritesTheValueUnchanged) {
  tq::CoreSystem& core = start();
  tq::test::LogCapture log;
  tq::gui::GuiSettings settings;
  settings.setZoom(0.4f);
  EXPECT_FLOAT_EQ(settings.zoom, 0.4f);
  EXPECT_FLOAT_EQ(static_cast<float>(core.settings->get<double>("gui_zoom", 0)), 0.4f);
  EXPECT_TRUE(log.contains("Set gui zoom: 0.4"));
  core.saveSettings();
  tq::CoreSystem::shutdown();
  start();
  tq::gui::GuiSettings reread;
  reread.init();
  EXPECT_FLOAT_EQ(reread.zoom, 1.0f);  // 0.4 was saved; reading raises it to 1
  EXPECT_NE(tq::test::ReadFileBytes(folder / "settings.json").find("\"gui_zoom\" : 0.4"), std::string::npos);
}

TEST_F(GuiSettingsTest, CoreOwnsTheSettingsAndWidgetsTakeTheirScale) {
  tq::CoreSystem& core = start();
  core.loadSystems();
  ASSERT_NE(core.guiSettings, nullptr);
  core.windowSettings.width = 1920;  // no window in a headless run: the configured size counts
  core.windowSettings.height = 1080;
  core.guiSettings->zoom = 2.0f;
  EXPECT_FLOAT_EQ(core.guiSettings->getScale(), 2.0f);

  struct Plain : tq::gui::Widget {
    void draw(tq::RenderContext&, sf::Transform) override {}
  } widget;
  EXPECT_FLOAT_EQ(widget.mScale, 2.0f);
  core.guiSettings->zoom = 3.0f;
  EXPECT_FLOAT_EQ(widget.mScale, 2.0f);  // until the owner asks again
  widget.refreshScale();
  EXPECT_FLOAT_EQ(widget.mScale, 3.0f);
  widget.setScale(5.0f);
  EXPECT_FLOAT_EQ(widget.mScale, 5.0f);
}

}  // namespace
