#include <gtest/gtest.h>
#include <json/json.h>

#include <climits>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/system/core/gputable.h"
#include "tq/system/core/systemerror.h"
#include "tq/system/core/windowmaths.h"
#include "tq/system/core/windowstartup.h"

namespace tq {
namespace {

using test::CoreTest;
using test::LogCapture;

constexpr IntSize kDesktop{1920, 1080};
constexpr IntPoint kNotPlaced{INT_MAX, INT_MAX};

TEST(WindowMaths, FullscreenIsOnePixelHigherThanTheDesktopAndWindowsNeverExceedIt) {
  EXPECT_EQ(FullscreenWindowSize(kDesktop), (IntSize{1920, 1081}));
  EXPECT_EQ(WindowedWindowSize({3000, 2000}, kDesktop), (IntSize{1920, 1080}));
  EXPECT_EQ(WindowedWindowSize({1024, 2000}, kDesktop), (IntSize{1024, 1080}));
  EXPECT_EQ(WindowedWindowSize({1024, 768}, kDesktop), (IntSize{1024, 768}));
}

TEST(WindowMaths, WindowedPositions) {
  struct Case {
    IntPoint saved;
    IntSize requested;
    IntSize desktop;
    IntPoint placedAt;  // where the system put the new window
    IntPoint expected;
    const char* what;
  };
  constexpr IntSize kSmallDesktop{1280, 720};
  for (const Case& c : {
           Case{kNotPlaced, {1024, 768}, kDesktop, {448, 156}, {448, 136}, "not placed: where the system put it, 20 up"},
           Case{{300, 200}, {3000, 2000}, kDesktop, {0, 0}, {0, 0}, "nearly fills the desktop: the corner"},
           Case{{300, 200}, {1917, 1077}, kDesktop, {0, 0}, {0, 0}, "just wider and higher than the desktop less 4"},
           Case{{300, 0}, {1916, 1077}, kDesktop, {0, 0}, {300, 0}, "not wider than the desktop less 4"},
           Case{{-5000, 100}, {1024, 768}, kDesktop, {0, 0}, {0, 100}, "left of minus the width"},
           Case{{-1024, 100}, {1024, 768}, kDesktop, {0, 0}, {-1024, 100}, "exactly minus the width stays"},
           Case{{1921, 100}, {1024, 768}, kDesktop, {0, 0}, {0, 100}, "right of the desktop"},
           Case{{1920, 100}, {1024, 768}, kDesktop, {0, 0}, {1920, 100}, "at the desktop's right edge stays"},
           Case{{100, -769}, {1024, 768}, kDesktop, {0, 0}, {100, 0}, "above minus the height"},
           Case{{100, 1081}, {1024, 768}, kDesktop, {0, 0}, {100, 0}, "below the desktop"},
           Case{{100, INT_MAX}, {1024, 768}, kDesktop, {0, 0}, {100, 0}, "only one coordinate placed"},
           Case{{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, kDesktop, {0, 0}, {0, 0}, "extreme values do not overflow"},
           // Kept on the screen: never above it, never past its bottom.
           Case{{100, -50}, {1024, 768}, kDesktop, {0, 0}, {100, 0}, "partly above the screen"},
           Case{{100, 1080}, {1024, 768}, kDesktop, {0, 0}, {100, 312}, "at the desktop's bottom edge"},
           Case{{100, 500}, {1024, 768}, kDesktop, {0, 0}, {100, 312}, "its bottom rows below the screen"},
           Case{kNotPlaced, {1024, 768}, kSmallDesktop, {128, 0}, {128, 0}, "1280 x 720, centred: not 20 up"},
           Case{kNotPlaced, {1024, 768}, kSmallDesktop, {128, 260}, {128, 0}, "1280 x 720, placed low"},
           Case{{0, 0}, {1024, 768}, kSmallDesktop, {0, 0}, {0, 0}, "1280 x 720 at the top"},
           Case{{200, 100}, {800, 600}, kSmallDesktop, {0, 0}, {200, 100}, "a small window stays where it was"},
       }) {
    const IntSize windowSize = WindowedWindowSize(c.requested, c.desktop);
    EXPECT_EQ(WindowedWindowPosition(c.saved, c.requested, windowSize, c.desktop, c.placedAt), c.expected) << c.what;
  }
  // On a 1280 x 720 desktop: windowed 1024 x 720, full screen 1280 x 721 at
  // the top left corner.
  EXPECT_EQ(WindowedWindowSize({1024, 768}, kSmallDesktop), (IntSize{1024, 720}));
  EXPECT_EQ(FullscreenWindowSize(kSmallDesktop), (IntSize{1280, 721}));
  EXPECT_EQ(FullscreenWindowPosition(), (IntPoint{0, 0}));
}

TEST(WindowMaths, ContextVersionAskedForAndObtained) {
  EXPECT_EQ(RequestedGlVersion(true).major, 2);
  EXPECT_EQ(RequestedGlVersion(true).minor, 1);
  EXPECT_EQ(RequestedGlVersion(false).major, 3);
  EXPECT_EQ(RequestedGlVersion(false).minor, 0);
  struct Case {
    GlVersion requested, obtained;
    bool tooLow;
  };
  for (const Case& c : {Case{{3, 0}, {2, 1}, true}, Case{{3, 0}, {3, 0}, false}, Case{{3, 0}, {4, 5}, false},
                        Case{{2, 1}, {2, 0}, true}, Case{{2, 1}, {2, 1}, false}, Case{{2, 1}, {1, 5}, true},
                        Case{{2, 1}, {3, 0}, false}}) {
    EXPECT_EQ(GlVersionTooLow(c.requested, c.obtained), c.tooLow)
        << c.requested.major << "." << c.requested.minor << " got " << c.obtained.major << "." << c.obtained.minor;
  }
}

TEST(WindowMaths, FrameLimitPacesTheLoopUnlessSwapsFollowTheDisplay) {
  struct Case {
    bool vsync, swapControl, setFramerate;
    int frameRate;
    unsigned limit;
  };
  for (const Case& c : {Case{false, true, true, 60, 60}, Case{false, false, true, 120, 120},
                        Case{false, true, false, 60, 0}, Case{false, true, true, -1, 0},
                        Case{true, true, true, 60, 0},  // vertical sync paces it
                        Case{true, false, true, 120, 120},  // no swap control: the frame limit stands in
                        Case{true, false, false, -1, 60}}) {
    EXPECT_EQ(FrameRateLimit(c.vsync, c.swapControl, c.setFramerate, c.frameRate), c.limit)
        << c.vsync << c.swapControl << c.setFramerate << " " << c.frameRate;
  }
}

TEST(WindowMaths, LayerSizesAndTheResolutionLimit) {
  // Large windows only, and only when asked for.
  EXPECT_TRUE(RestrictsResolution(true, {1920, 1080}));
  EXPECT_TRUE(RestrictsResolution(true, {1440, 600}));
  EXPECT_TRUE(RestrictsResolution(true, {800, 900}));
  EXPECT_FALSE(RestrictsResolution(true, {1439, 899}));
  EXPECT_FALSE(RestrictsResolution(true, {1280, 720}));
  EXPECT_FALSE(RestrictsResolution(false, {1920, 1080}));

  EXPECT_EQ(MainLayerSize({1920, 1080}, true, 1), (IntSize{960, 540}));
  EXPECT_EQ(MainLayerSize({1920, 1080}, true, 3), (IntSize{960, 540}));  // the limit wins over the scale
  EXPECT_EQ(MainLayerSize({1280, 720}, false, 1), (IntSize{1280, 720}));
  EXPECT_EQ(MainLayerSize({1280, 720}, false, 2), (IntSize{640, 360}));
  EXPECT_EQ(MainLayerSize({1281, 721}, false, 2), (IntSize{640, 360}));  // integer division
  EXPECT_EQ(MainLayerSize({1280, 720}, false, 0), (IntSize{1280, 720}));
  EXPECT_EQ(MainLayerSize({1280, 720}, false, -3), (IntSize{1280, 720}));
  // Never a layer without pixels, which could not be made.
  EXPECT_EQ(MainLayerSize({1, 1}, false, 2), (IntSize{1, 1}));
  EXPECT_EQ(MainLayerSize({3, 801}, true, 1), (IntSize{1, 400}));
  EXPECT_EQ(MainLayerSize({0, 0}, false, 1), (IntSize{1, 1}));
}

TEST(WindowMaths, PixelScaleFromTheWindowWidth) {
  struct Case {
    int width, base;
  };
  for (const Case& c : {Case{1, 2}, Case{499, 2}, Case{500, 3}, Case{799, 3}, Case{800, 4}, Case{1299, 4},
                        Case{1300, 5}, Case{1799, 5}, Case{1800, 6}, Case{3840, 6}}) {
    EXPECT_EQ(BasePixelScale(c.width), c.base) << c.width;
  }
  EXPECT_EQ(PixelScale(499, false, 0), 3);  // never below 3 ...
  EXPECT_EQ(PixelScale(499, true, 0), 2);   // ... or 2 in debug mode
  EXPECT_EQ(PixelScale(1920, true, -5), 2);
  EXPECT_EQ(PixelScale(1920, false, -5), 3);
  EXPECT_EQ(PixelScale(1300, false, 2), 7);
  EXPECT_EQ(PixelScale(1300, false, INT_MAX), INT_MAX);
  EXPECT_EQ(PixelScale(1300, false, INT_MIN), 3);

  EXPECT_EQ(SpawnViewCells({1280, 720}, 4.0f), (IntSize{3, 2}));  // 2.5 and 1.4 rounded up
  EXPECT_EQ(SpawnViewCells({1024, 512}, 4.0f), (IntSize{2, 1}));  // whole numbers stay
  EXPECT_EQ(SpawnViewCells({10, 10}, 6.0f), (IntSize{1, 1}));
  EXPECT_EQ(SpawnViewCells({0, 0}, 6.0f), (IntSize{1, 1}));
}

TEST(WindowMaths, GraphicsInformationLines) {
  using Lines = std::vector<std::pair<std::string, std::string>>;
  GraphicsFacts facts;
  facts.version = {4, 5};
  facts.vendor = "Mesa";
  facts.renderer = "llvmpipe";
  EXPECT_EQ(GraphicsInfoLines(facts),
            (Lines{{"OpenGL", "4.5"}, {"OpenGL Vendor", "Mesa"}, {"OpenGL Renderer", "llvmpipe"}}));

  facts.gpuIndex = FindGpu("NVIDIA GeForce GTX 1060");
  ASSERT_GE(facts.gpuIndex, 0);
  facts.supportsFBO = false;
  facts.supportsVBO = false;
  EXPECT_EQ(GraphicsInfoLines(facts),
            (Lines{{"OpenGL", "4.5"},
                   {"OpenGL Vendor", "Mesa"},
                   {"OpenGL Renderer", "llvmpipe"},
                   {"Guessed GPU", "NVIDIA GeForce GTX 1060"},
                   {"Guessed Performance", "High*"},
                   {"Guessed VRAM", "6144MB"},
                   {"Supports FBO?", "No"},
                   {"Supports VBO?", "No"}}));

  facts.gpuIndex = 100000;  // no such row: nothing guessed
  EXPECT_EQ(GraphicsInfoLines(facts).size(), 5u);

  struct Case {
    int performanceClass, memory;
    const char* label;
  };
  for (const Case& c : {Case{0, 4096, "Unsupported"}, Case{1, 4096, "Legacy"}, Case{2, 64, "Low"},
                        Case{3, 64, "Medium"}, Case{4, 64, "High"}, Case{5, 128, "Legacy*"}, Case{5, 129, "Low*"},
                        Case{5, 512, "Low*"}, Case{5, 1024, "Medium*"}, Case{5, 1025, "High*"}}) {
    EXPECT_EQ(GuessedPerformanceLabel(c.performanceClass, c.memory), c.label) << c.performanceClass << " " << c.memory;
  }
}

// ---- The core without a window ----

TEST_F(CoreTest, WithoutAWindowTheWindowOperationsHaveNothingToDo) {
  CoreSystem& core = start();
  core.rebuildSceneLayers();
  core.rebuildWindow();
  core.refreshPixelScale();
  EXPECT_EQ(core.layerSize(), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(core.getWindowSize(), (std::pair<unsigned, unsigned>{0, 0}));
  EXPECT_TRUE(core.singleLayerMode());
  const auto info = core.getGraphicsInfo();
  ASSERT_FALSE(info.empty());
  EXPECT_EQ(info.front().first, "OpenGL");
}

TEST_F(CoreTest, RenderTextureSizeWithoutAManagerIsAFailedCheck) {
  CoreSystem& core = start();
  // FATAL in a child process: the first FATAL throws, which the child turns into its end.
  auto diesByFatal = [&core] {
    try {
      core.setRenderTextureSize(10, 10);
    } catch (const std::runtime_error&) {
      std::abort();
    }
  };
  EXPECT_DEATH(diesByFatal(), "Check failed: \\(windowHooks.setRenderTextureSize\\)");
}

// ---- The legacy fallback ----

struct Attempts {
  int count = 0;
  std::vector<std::string> errors;  // thrown in turn; "" after the list: success
  void operator()() {
    const int at = count++;
    if (at < static_cast<int>(errors.size())) throw SystemError(errors[at]);
  }
};

Json::Value SavedSettings(const std::string& text) {
  Dictionary saved;
  EXPECT_TRUE(JsonTools::LoadString(&saved, text));
  return *saved.value();
}

TEST_F(CoreTest, AFailedWindowIsTriedOnceMoreWithTheLegacyPreset) {
  CoreSystem& core = start(R"({"graphics_preset": "high"})");
  ASSERT_FALSE(core.graphicsSettings.legacyRenderer);
  LogCapture log;
  Attempts attempts{0, {"Not enough video memory!"}};
  RunWithLegacyFallback(core, std::ref(attempts));

  EXPECT_EQ(attempts.count, 2);
  EXPECT_TRUE(log.contains("Not enough video memory!"));
  EXPECT_EQ(core.graphicsPreset, GraphicsPreset::Legacy);
  EXPECT_TRUE(core.graphicsSettings.legacyRenderer);
  EXPECT_EQ(core.settings->get<std::string>("graphics_preset", ""), "legacy");
  // It worked the second time: nothing is forced and nothing saved yet.
  EXPECT_FALSE(core.settings->has("graphics_forced_to_legacy"));
  EXPECT_FALSE(log.contains("Setting graphics to legacy mode."));
}

TEST_F(CoreTest, AWindowThatFailsTwiceStoresTheLegacyPresetBeforeTheErrorEndsTheProcess) {
  CoreSystem& core = start(R"({"graphics_preset": "medium"})");
  LogCapture log;
  Attempts attempts{0, {"Couldn't create OpenGL context!", ""}};
  try {
    RunWithLegacyFallback(core, std::ref(attempts));
    FAIL() << "the second failure must be passed on";
  } catch (const SystemError& error) {
    EXPECT_STREQ(error.what(), "");
  }
  EXPECT_EQ(attempts.count, 2);
  EXPECT_TRUE(log.contains("Couldn't create OpenGL context!"));
  EXPECT_TRUE(log.contains("Unknown exception"));  // the second error had no text
  EXPECT_TRUE(log.contains("Setting graphics to legacy mode."));

  const Json::Value saved = SavedSettings(settingsText());
  EXPECT_EQ(saved["graphics_preset"].asString(), "legacy");
  EXPECT_TRUE(saved["graphics_forced_to_legacy"].asBool());

  // The next start comes up with the legacy renderer and shows the notice.
  CoreSystem& next = restart();
  EXPECT_EQ(next.graphicsPreset, GraphicsPreset::Legacy);
  EXPECT_TRUE(next.graphicsSettings.legacyRenderer);
  EXPECT_TRUE(next.showGraphicsNotice);
}

TEST_F(CoreTest, WithTheLegacyRendererAlreadyInUseThereIsNoSecondAttempt) {
  CoreSystem& core = start(R"({"graphics_preset": "lower"})");
  ASSERT_TRUE(core.graphicsSettings.legacyRenderer);
  Attempts attempts{0, {"Couldn't create render texture!"}};
  EXPECT_THROW(RunWithLegacyFallback(core, std::ref(attempts)), SystemError);
  EXPECT_EQ(attempts.count, 1);
  const Json::Value saved = SavedSettings(settingsText());
  EXPECT_EQ(saved["graphics_preset"].asString(), "legacy");
  EXPECT_TRUE(saved["graphics_forced_to_legacy"].asBool());
}

TEST_F(CoreTest, OtherErrorsAreNotGraphicsFailures) {
  CoreSystem& core = start(R"({"graphics_preset": "medium"})");
  EXPECT_THROW(RunWithLegacyFallback(core, [] { throw std::runtime_error("something else"); }), std::runtime_error);
  EXPECT_EQ(core.graphicsPreset, GraphicsPreset::Medium);
}

}  // namespace
}  // namespace tq
