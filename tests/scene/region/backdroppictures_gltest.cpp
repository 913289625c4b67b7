// The backdrop of a forest at every preset against Lowest's picture of the
// same place, by day and at night: the free-play forest a player reaches
// from the menu, in a small window over the built default package, drawn
// through the frame loop's whole frame. Lowest draws the sky alone; the
// presets that draw the background layers must show them as distant country
// under that sky:
// - the sky: the pixels where Lowest's picture is its plain sky colour;
// - above the ridge: the sky pixels of a column above the highest one the
//   layers change (the same frame drawn without its layers tells which);
//   there must be some, and their mean colour lies within kSkyBound of
//   Lowest's over the same pixels;
// - no mosaic: along the rows of the sky, a step between two runs of half a
//   block that are each flat (the look of block-sized squares) is rare;
// - no flecks: hardly any patch of two by two pixels of the sky stands out
//   from the four patches beside it (an outline that flickers on and off
//   between neighbouring pixels), beyond the stars the frame without its
//   layers shows;
// - no flood: no more nearly white pixels than Lowest has, give or take.
// - no step down the sky: from row to row the open sky's brightness follows
//   the sky's gradient, with no line across the view where it jumps;
// - no dark column: no one-pixel column of the frame is darker than both of
//   its neighbours down most of the view.
// VELMORA_KEEP_PICTURES names a folder for the pictures.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "scene/support/test_game.h"
#include "scene/support/whole_frame.h"
#include "scene/support/window_core.h"
#include "support/temp_folder.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/game/game_test_levels.h"
#include "tq/game/gameseed.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kBackdropW = 640;
constexpr unsigned kBackdropH = 360;
constexpr float kBackdropFrame = 1.0f / 60.0f;
// Frames drawn after a change before the picture counts: past the region's
// black first frames and the rebuilt layers of a preset change.
constexpr int kBackdropSettle = 20;
// The free-play game whose forest is looked at.
constexpr std::uint32_t kForestGame = 4242;

// How far the mean colour of the sky above the ridge may lie from Lowest's,
// in 8-bit levels on any channel: the sky program pales towards the horizon
// where Lowest's sky is one colour.
constexpr double kSkyBound = 50.0;
// The least share of the sky that must lie above the ridge.
constexpr double kOpenSkyShare = 0.15;
// A mosaic step: two neighbouring runs of half a block whose mean luma
// differs by at least kStepLevels, each flat (its quarters' means within
// kFlatLevels). The share of the sky's pixels that may be such steps (the
// sky's own stars make a few).
constexpr double kStepLevels = 2.5;
constexpr double kFlatLevels = 1.0;
constexpr double kMosaicShare = 0.0015;
// A fleck: a patch of two by two pixels whose mean luma lies at least
// kFleckLevels above, or below, each of the four patches beside it. The
// share of the sky's pixels that may be flecks the layers add.
constexpr double kFleckLevels = 3.0;
constexpr double kFleckShare = 0.0003;
// The share of nearly white pixels a preset may add to Lowest's.
constexpr double kFloodShare = 0.01;
// A dark column down the frame: darker than both neighbours in more than
// kColumnShare of the rows where anything shows (a column darkened by 5%
// is so in about four rows of five, the frames' own columns in under half).
constexpr double kColumnShare = 0.65;
// A brightness step down the sky: the median luma of a row against the row
// two below it, beyond twice the gradient's own slope, in 8-bit levels.
constexpr double kRowStepLevels = 2.5;

double BackdropLuma(sf::Color c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }
int BackdropGap(sf::Color a, sf::Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

enum class Hour { Day, Night };
const char* HourName(Hour h) { return h == Hour::Day ? "Day" : "Night"; }

// One preset's picture of the sky, against Lowest's.
struct SkyVerdict {
  std::size_t sky = 0;        // Lowest's sky pixels
  std::size_t open = 0;       // of them, above the ridge
  double openGap = 0.0;       // the mean colour's gap there
  std::size_t steps = 0;      // mosaic steps along the sky's rows
  std::size_t flecks = 0;     // flecks the layers add to the sky
  double floodShare = 0.0;    // nearly white pixels beyond Lowest's share
};

class BackdropPictures : public ::testing::TestWithParam<Hour> {
 protected:
  void SetUp() override {
    const fs::path runtime = VELMORA_RUNTIME_DIR;
    if (!fs::exists(runtime / "data.dat")) GTEST_SKIP() << "no default package in " << runtime;
    ASSERT_NO_FATAL_FAILURE(
        test::StartWindowCoreOverPackage(runtime, folder.path(), kBackdropW, kBackdropH, "legacy"));
    gCore->mousePosition = {-100, -100};
    CSrand(7);
    game = std::make_unique<test::TestGame>();
  }

  void TearDown() override {
    game.reset();
    if (gCore != nullptr) CoreSystem::shutdown();
    platform::steam::Shutdown();
    detail::ResetFolders();
  }

  // The free-play forest, as the menu's Free Build makes it.
  void enterForest() {
    GameSeed seed;
    seed.number = kForestGame;
    seed.mode = GameMode::Freeplay;
    seed.freeplayRegionType = static_cast<int>(RegionType::ForestNew);
    Random random(seed.number);
    ASSERT_EQ(BuildFreeplayLevels(game->regions, seed, random), 1);
    ASSERT_EQ(game->regions[0].type, RegionType::ForestNew);
    ASSERT_NE(test::EnterRegionAtRest(*game, 0, 7, kBackdropFrame), InvalidID);
  }

  // The world clock at noon or midnight, held there by the frames that
  // follow (they add seconds, not hours).
  void setHour() {
    game->scene().mWorldClock = GetParam() == Hour::Day ? 43200.0 : 0.0;
  }

  sf::Image frame(float seconds = kBackdropFrame) {
    game->frame(seconds);
    return test::DrawWholeFrame(game->scene(), false);
  }
  // After a change, the renderer first flushes what it drew at the old
  // preset (quarter-second frames let that time pass quickly).
  sf::Image settle() {
    for (int waited = 0; gCore->renderer->drawPath() == Renderer::DrawPath::Flush && waited < 600; ++waited) {
      frame(0.25f);
    }
    setHour();
    for (int i = 1; i < kBackdropSettle; ++i) frame();
    return frame();
  }
  // The same frame without the background layers: the sky alone.
  sf::Image withoutLayers() {
    Renderer& renderer = *gCore->renderer;
    const auto layers = renderer.mBackgroundLayers;
    renderer.mBackgroundLayers.clear();
    const sf::Image sky = frame();
    renderer.mBackgroundLayers = layers;
    return sky;
  }

  void keep(const sf::Image& image, const std::string& name) {
    if (const char* to = std::getenv("VELMORA_KEEP_PICTURES")) {
      image.saveToFile(std::string(to) + "/forest_" + HourName(GetParam()) + "_" + name + ".png");
    }
  }

  static double whiteShare(const sf::Image& image) {
    std::size_t white = 0;
    for (unsigned y = 0; y < kBackdropH; ++y) {
      for (unsigned x = 0; x < kBackdropW; ++x) {
        const sf::Color c = image.getPixel(x, y);
        white += c.r >= 235 && c.g >= 235 && c.b >= 235;
      }
    }
    return static_cast<double>(white) / (kBackdropW * kBackdropH);
  }

  static std::vector<double> lumas(const sf::Image& image) {
    std::vector<double> luma(kBackdropW * kBackdropH);
    for (unsigned y = 0; y < kBackdropH; ++y) {
      for (unsigned x = 0; x < kBackdropW; ++x) luma[y * kBackdropW + x] = BackdropLuma(image.getPixel(x, y));
    }
    return luma;
  }
  // Whether the patch of two by two pixels at (x, y) is a fleck.
  static bool fleck(const std::vector<double>& luma, unsigned x, unsigned y) {
    auto patch = [&](unsigned px, unsigned py) {
      const std::size_t at = py * kBackdropW + px;
      return (luma[at] + luma[at + 1] + luma[at + kBackdropW] + luma[at + kBackdropW + 1]) / 4.0;
    };
    const double centre = patch(x, y);
    const double beside[4] = {patch(x - 2, y), patch(x + 2, y), patch(x, y - 2), patch(x, y + 2)};
    const bool above = std::all_of(std::begin(beside), std::end(beside), [&](double b) { return centre - b >= kFleckLevels; });
    const bool below = std::all_of(std::begin(beside), std::end(beside), [&](double b) { return b - centre >= kFleckLevels; });
    return above || below;
  }

  // Lowest's sky: the pixels of its plain sky colour.
  void findSky(const sf::Image& lowest) {
    const sf::Color colour = gCore->renderer->skyColour();
    skyMask.assign(kBackdropW * kBackdropH, false);
    for (unsigned y = 0; y < kBackdropH; ++y) {
      for (unsigned x = 0; x < kBackdropW; ++x) skyMask[y * kBackdropW + x] = BackdropGap(lowest.getPixel(x, y), colour) <= 2;
    }
  }
  bool sky(unsigned x, unsigned y) const { return skyMask[y * kBackdropW + x]; }

  SkyVerdict judge(const sf::Image& lowest, const sf::Image& shown, const sf::Image& bare) const {
    SkyVerdict v;
    double mean[2][3] = {};
    for (unsigned x = 0; x < kBackdropW; ++x) {
      // The highest sky pixel of the column that the layers change.
      unsigned ridge = kBackdropH;
      for (unsigned y = 0; y < kBackdropH && ridge == kBackdropH; ++y) {
        if (sky(x, y) && BackdropGap(shown.getPixel(x, y), bare.getPixel(x, y)) > 6) ridge = y;
      }
      for (unsigned y = 0; y < kBackdropH; ++y) {
        if (!sky(x, y)) continue;
        ++v.sky;
        if (y + 2 >= ridge) continue;
        ++v.open;
        const sf::Color a = shown.getPixel(x, y);
        const sf::Color b = lowest.getPixel(x, y);
        mean[0][0] += a.r, mean[0][1] += a.g, mean[0][2] += a.b;
        mean[1][0] += b.r, mean[1][1] += b.g, mean[1][2] += b.b;
      }
    }
    for (int k = 0; k < 3; ++k) {
      v.openGap = std::max(v.openGap, std::abs(mean[0][k] - mean[1][k]) / std::max<double>(1.0, v.open));
    }

    // Mosaic steps, from the mean luma of runs of a quarter block: a step
    // where the half blocks either side differ, each flat (its two quarters
    // alike), so that the grain of single pixels (the window's dither) is
    // not taken for squares.
    const int block = gCore->camera->worldToScreen({1, 0}).x - gCore->camera->worldToScreen({0, 0}).x;
    const int quarter = std::max(1, block / 4);
    std::vector<double> sums(kBackdropW + 1);
    for (unsigned y = 0; y < kBackdropH; ++y) {
      for (unsigned x = 0; x < kBackdropW; ++x) sums[x + 1] = sums[x] + BackdropLuma(shown.getPixel(x, y));
      auto mean = [&](int from) { return (sums[static_cast<std::size_t>(from + quarter)] - sums[static_cast<std::size_t>(from)]) / quarter; };
      std::vector<bool> step(kBackdropW, false);
      int skyRun = 0;
      for (int x = 0; x < static_cast<int>(kBackdropW); ++x) {
        skyRun = sky(static_cast<unsigned>(x), y) ? skyRun + 1 : 0;
        // The run of sky ending at x spans the four quarters about the step.
        if (skyRun < 4 * quarter) continue;
        const int at = x + 1 - 2 * quarter;
        const double l2 = mean(at - 2 * quarter);
        const double l1 = mean(at - quarter);
        const double r1 = mean(at);
        const double r2 = mean(at + quarter);
        const bool flat = std::abs(l2 - l1) <= kFlatLevels && std::abs(r2 - r1) <= kFlatLevels;
        step[static_cast<std::size_t>(at)] = flat && std::abs((l1 + l2) - (r1 + r2)) / 2.0 >= kStepLevels;
        // A square: a step a block after another (an outline crossing the
        // row steps once).
        if (!step[static_cast<std::size_t>(at)] || at - block - 1 < 0) continue;
        for (int d = -1; d <= 1; ++d) {
          if (step[static_cast<std::size_t>(at - block + d)]) {
            ++v.steps;
            break;
          }
        }
      }
    }

    const std::vector<double> shownLuma = lumas(shown);
    const std::vector<double> bareLuma = lumas(bare);
    for (unsigned y = 2; y + 4 <= kBackdropH; ++y) {
      for (unsigned x = 2; x + 4 <= kBackdropW; ++x) {
        if (!sky(x, y) || !sky(x - 2, y) || !sky(x + 3, y) || !sky(x, y - 2) || !sky(x, y + 3)) continue;
        v.flecks += fleck(shownLuma, x, y) && !fleck(bareLuma, x, y);
      }
    }
    v.floodShare = whiteShare(shown) - whiteShare(lowest);
    return v;
  }

  test::TempFolder folder;
  std::unique_ptr<test::TestGame> game;
  std::vector<bool> skyMask;
};

TEST_P(BackdropPictures, EveryPresetShowsTheForestsBackdropUnderLowestsSky) {
  ASSERT_NO_FATAL_FAILURE(enterForest());
  const sf::Image lowest = settle();
  keep(lowest, "Lowest");
  findSky(lowest);
  const auto skyPixels = static_cast<std::size_t>(std::count(skyMask.begin(), skyMask.end(), true));
  ASSERT_GT(skyPixels, kBackdropW * kBackdropH / 5) << "the forest's sky is hardly in view";

  for (const test::QualityPreset& preset : test::kQualityPresets) {
    SCOPED_TRACE(preset.shown);
    ASSERT_NO_FATAL_FAILURE(test::ChoosePresetAsApplyDoes(preset.preset));
    const sf::Image shown = settle();
    const sf::Image bare = withoutLayers();
    keep(shown, preset.shown);
    const SkyVerdict v = judge(lowest, shown, bare);
    const bool layers = gCore->graphicsSettings.backgroundQuality > 0 && !gCore->graphicsSettings.legacyRenderer;
    if (layers) {
      EXPECT_GE(static_cast<double>(v.open), kOpenSkyShare * static_cast<double>(v.sky))
          << "the backdrop leaves " << v.open << " of " << v.sky << " sky pixels open above its ridge";
    }
    EXPECT_LE(v.openGap, kSkyBound) << "the sky above the ridge against Lowest's";
    EXPECT_LE(static_cast<double>(v.steps), kMosaicShare * static_cast<double>(v.sky))
        << v.steps << " sharp steps between flat half blocks over " << v.sky << " sky pixels";
    EXPECT_LE(static_cast<double>(v.flecks), kFleckShare * static_cast<double>(v.sky))
        << v.flecks << " flecks over " << v.sky << " sky pixels";
    EXPECT_LE(v.floodShare, kFloodShare) << "nearly white beyond Lowest's";
    const std::vector<unsigned> columns = test::DarkFrameColumns(shown, kColumnShare);
    EXPECT_TRUE(columns.empty()) << columns.size() << " dark one-pixel columns down the frame, the first at x = "
                                 << columns.front();
  }
}

// The median luma of each row over the pixels of Lowest's sky that the
// layers leave as the bare sky is (NaN where too few are).
std::vector<double> SkyRowMedians(const sf::Image& shown, const sf::Image& bare, const std::vector<bool>& skyMask) {
  std::vector<double> medians(kBackdropH, std::nan(""));
  for (unsigned y = 0; y < kBackdropH; ++y) {
    std::vector<double> row;
    for (unsigned x = 0; x < kBackdropW; ++x) {
      if (skyMask[y * kBackdropW + x] && BackdropGap(shown.getPixel(x, y), bare.getPixel(x, y)) <= 6)
        row.push_back(BackdropLuma(shown.getPixel(x, y)));
    }
    if (row.size() < kBackdropW / 4) continue;
    std::nth_element(row.begin(), row.begin() + static_cast<long>(row.size() / 2), row.end());
    medians[y] = row[row.size() / 2];
  }
  return medians;
}

TEST_P(BackdropPictures, TheOpenSkyHasNoBrightnessStepDownTheView) {
  ASSERT_NO_FATAL_FAILURE(enterForest());
  findSky(settle());
  for (const test::QualityPreset& preset : test::kQualityPresets) {
    SCOPED_TRACE(preset.shown);
    ASSERT_NO_FATAL_FAILURE(test::ChoosePresetAsApplyDoes(preset.preset));
    const sf::Image shown = settle();
    const sf::Image bare = withoutLayers();
    const std::vector<double> m = SkyRowMedians(shown, bare, skyMask);
    std::vector<double> slopes;
    for (unsigned y = 2; y < kBackdropH; ++y) {
      if (!std::isnan(m[y]) && !std::isnan(m[y - 2])) slopes.push_back(m[y] - m[y - 2]);
    }
    ASSERT_GT(slopes.size(), kBackdropH / 8) << "too little open sky";
    std::nth_element(slopes.begin(), slopes.begin() + static_cast<long>(slopes.size() / 2), slopes.end());
    const double slope = slopes[slopes.size() / 2];
    for (unsigned y = 2; y < kBackdropH; ++y) {
      if (std::isnan(m[y]) || std::isnan(m[y - 2])) continue;
      EXPECT_LT(std::abs(m[y] - m[y - 2] - slope), kRowStepLevels) << "a brightness step at row " << y - 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Hours, BackdropPictures, ::testing::Values(Hour::Day, Hour::Night),
                         [](const ::testing::TestParamInfo<Hour>& info) { return HourName(info.param); });

}  // namespace
}  // namespace tq
