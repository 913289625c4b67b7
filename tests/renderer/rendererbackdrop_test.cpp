// The region's backdrop without a window: the layer choice by background
// kind and region type, the rainbow and clouds, the six-layer bound, the
// background-only set-up, seeded reproducibility, the sky presets,
// the moon table and size, and the victory sky.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/gamestate.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/world/region.h"

namespace tq {
namespace {

Region MakeRegion(RegionType type, int background = 0, std::uint32_t seed = 7) {
  Region region;
  region.type = type;
  region.seed = seed;
  region.attributes.background = background;
  return region;
}

std::vector<std::string> Textures(const Renderer& r) {
  std::vector<std::string> names;
  for (const auto& layer : r.mBackgroundLayers) names.push_back(GetResourceName(layer.texture));
  return names;
}

TEST(RendererBackground, LayersFollowTheKindOrTheRegionType) {
  struct Case {
    RegionType type;
    int background;
    std::vector<std::string> textures;
    float darkness;
  };
  const Case cases[] = {
      {RegionType::SubHive, 0, {"png/bg/new/forest_hills", "png/bg/new/trees_overgrowth"}, 0.57f},
      {RegionType::SubRoom, 0, {"png/bg/new/path_fg", "png/bg/new/path_front"}, 0.46f},
      {RegionType::Invalid, 0, {"png/bg/new/path_fg", "png/bg/new/path_front"}, 0.46f},
      {RegionType::Mountain, 0, {"png/bg/new/mesa_towers", "png/bg/new/clouds"}, 0.5f},
      {RegionType::SubPyreArchive, 0, {"png/bg/new/basalt"}, 0.57f},
      {RegionType::Beach, 3, {"png/bg/new/rocky_hills"}, 0.57f},
      {RegionType::Beach, 33, {"png/bg/new/lumps_and_junk", "png/bg/new/lumps_and_junk"}, 0.57f},
      {RegionType::Beach, 34, {"png/bg/new/trees", "png/bg/new/trees", "png/bg/new/trees"}, 0.57f},
      {RegionType::Beach, 49, {"png/bg/new/mesa_stacks_bg", "png/bg/new/mesa_stacks_fg"}, 0.5f},
      {RegionType::Beach, 80, {"png/bg/new/dunes"}, 0.57f},
      {RegionType::Beach, 5, {}, 0.57f},  // no such kind
  };
  for (const Case& c : cases) {
    const std::string what = RegionTypeToString(c.type) + " kind " + std::to_string(c.background);
    Renderer r;
    r.setUpBackground(MakeRegion(c.type, c.background), false);
    EXPECT_EQ(Textures(r), c.textures) << what;
    EXPECT_FLOAT_EQ(r.mBackgroundDarkness, c.darkness) << what;
  }

  // Offsets: one draw shared by the layers of kinds 33 and 34, in 0..512.
  Renderer r;
  r.setUpBackground(MakeRegion(RegionType::Beach, 34), false);
  const double x = r.mBackgroundLayers[0].xOffset;
  EXPECT_TRUE(x >= 0.0 && x <= 512.0);
  EXPECT_EQ(r.mBackgroundLayers[1].xOffset, x + 256.0);
  EXPECT_EQ(r.mBackgroundLayers[2].xOffset, x + 128.0);
  EXPECT_EQ(r.mBackgroundLayers[2].height, 125);

  // The town wall is one of two pictures; the town itself sits at 512.
  Renderer town;
  town.setUpBackground(MakeRegion(RegionType::Town), false);
  ASSERT_EQ(town.mBackgroundLayers.size(), 2u);
  EXPECT_EQ(town.mBackgroundLayers[0].xOffset, 512.0);
  const std::string wall = GetResourceName(town.mBackgroundLayers[1].texture);
  EXPECT_TRUE(wall == "png/bg/new/town_wall" || wall == "png/bg/new/town_wall_alt") << wall;
  EXPECT_EQ(town.mColourLevelsKind, 1);
}

TEST(RendererBackground, RainbowGoesInFrontAndCloudsAfter) {
  Region region = MakeRegion(RegionType::Mountain);
  region.attributes.skyBow = 1;
  Renderer r;
  r.setUpBackground(region, false);
  EXPECT_EQ(Textures(r), (std::vector<std::string>{"png/bg/new/rainbow", "png/bg/new/mesa_towers",
                                                   "png/bg/new/clouds"}));
  const auto& rainbow = r.mBackgroundLayers[0];
  EXPECT_TRUE(rainbow.alwaysDrawn && rainbow.additive && !rainbow.repeat);
  EXPECT_EQ(rainbow.xOffset, -400.0);
  EXPECT_EQ(rainbow.topColour, sf::Color(255, 255, 255, 196));
  const auto& clouds = r.mBackgroundLayers[2];
  EXPECT_EQ(clouds.scrollSpeed, -1.0);
  EXPECT_EQ(clouds.bottomColour, sf::Color(255, 255, 255, 32));
  EXPECT_TRUE(clouds.additive);

  region.attributes.skyBow = 2;  // only 1 means a rainbow
  Renderer other;
  other.setUpBackground(region, false);
  EXPECT_EQ(other.mBackgroundLayers.size(), 2u);
}

TEST(RendererBackground, ASeventhLayerIsDroppedWithTheContainersMessage) {
  Renderer r;
  for (int i = 0; i < 5; ++i) r.mBackgroundLayers.push_back(Renderer::BackgroundLayer());
  test::LogCapture log;
  r.setUpBackground(MakeRegion(RegionType::SubRoom), false);
  EXPECT_EQ(r.mBackgroundLayers.size(), 6u);
  EXPECT_EQ(GetResourceName(r.mBackgroundLayers[5].texture), "png/bg/new/path_fg");
  EXPECT_EQ(log.count("inlined_vector::push_back exceeded capacity"), 1);
  EXPECT_FLOAT_EQ(r.mBackgroundDarkness, 0.46f);  // set after the dropped push too

  r.resetForRegion();  // a new region starts without the old layers
  EXPECT_EQ(r.backgroundLayerCount(), 0);
}

TEST(RendererBackground, BackgroundOnlyKeepsSkyButNoLayersOrMoon) {
  Region region = MakeRegion(RegionType::Mountain);
  region.attributes.sky = 3;
  region.attributes.skyBow = 1;
  region.moonType = 9;
  Renderer r;
  r.setUpBackground(region, true);
  EXPECT_TRUE(r.mBackgroundOnly);
  EXPECT_EQ(r.backgroundLayerCount(), 0);
  EXPECT_EQ(r.mMoon.kind, 0);
  EXPECT_EQ(r.mMoon.texture, ResourceID());
  EXPECT_EQ(r.mSkyColour, sf::Color(0, 0, 25));
  EXPECT_TRUE(r.mMixSkyColour);
}

TEST(RendererSky, MoonKindsFillTheirRecord) {
  Renderer r;
  r.setMoon(1);
  EXPECT_EQ(r.mMoon.texture, ResourceID());
  EXPECT_EQ(r.mMoon.glowTexture, ResourceID());
  EXPECT_EQ(r.mMoon.haloTexture, ResourceID());

  r.setMoon(9);  // only the black moon
  EXPECT_EQ(GetResourceName(r.mMoon.texture), "png/bg/moon/black");
  EXPECT_FLOAT_EQ(r.mMoon.alpha, 0.4f);
  EXPECT_EQ(r.mMoon.glowTexture, ResourceID());
  EXPECT_EQ(r.mMoon.glowAlpha, 0.0f);
  EXPECT_EQ(r.mMoon.haloTexture, ResourceID());

  r.setMoon(8);
  EXPECT_EQ(GetResourceName(r.mMoon.lowTexture), "png/bg/moon/pale_low");
  EXPECT_EQ(GetResourceName(r.mMoon.haloTexture), "png/bg/moon/halo");
  EXPECT_EQ(r.mMoon.haloColour, sf::Color(3, 134, 195, 79));
  EXPECT_FLOAT_EQ(r.mMoon.glowAlpha, 0.5f);

  r.setMoon(2);  // resets what kind 8 set
  EXPECT_EQ(r.mMoon.lowTexture, ResourceID());
  EXPECT_EQ(GetResourceName(r.mMoon.glowTexture), "png/bg/moon/water_glow");
  EXPECT_FLOAT_EQ(r.mMoon.haloScale, 0.6f);

  Region region = MakeRegion(RegionType::Town);
  region.moonType = 0;  // read as 1: no moon
  r.setUpBackground(region, false);
  EXPECT_EQ(r.mMoon.kind, 1);
}

// The layer fields that the seed decides, folded into one number.
std::uint64_t LayerDigest(const Renderer& r) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  for (const auto& layer : r.mBackgroundLayers) {
    mix(&layer.texture.value, sizeof layer.texture.value);
    mix(&layer.xOffset, sizeof layer.xOffset);
    mix(&layer.swayAmplitude, sizeof layer.swayAmplitude);
  }
  return h;
}

TEST(RendererBackground, TheSeedDecidesOffsetsAndTheTownWall) {
  struct Case {
    RegionType type;
    int background;
    std::uint32_t seed;
    std::uint64_t digest;
  };
  // The star field draws from the same generator before the layers: these
  // change with its draws and are recorded together with them.
  const Case cases[] = {
      {RegionType::Town, 0, 1, 13299234082276380722ull},           // the usual wall
      {RegionType::Town, 0, 2654435761u, 13299234082276380722ull},  // the usual wall
      {RegionType::ForestNew, 34, 99, 13903975613564289887ull},
      {RegionType::SubRoom, 0, 4242, 18194607390593067812ull},
  };
  for (const Case& c : cases) {
    Renderer a, b;
    a.setUpBackground(MakeRegion(c.type, c.background, c.seed), false);
    b.setUpBackground(MakeRegion(c.type, c.background, c.seed), false);
    EXPECT_EQ(LayerDigest(a), LayerDigest(b)) << c.seed;
    EXPECT_EQ(LayerDigest(a), c.digest) << "seed " << c.seed << " digest " << LayerDigest(a);
  }
  // Some seed among a few picks the other wall.
  std::map<std::string, int> walls;
  for (std::uint32_t i = 1; i <= 40; ++i) {
    Renderer r;
    r.setUpBackground(MakeRegion(RegionType::Town, 0, i * 2654435761u), false);
    ++walls[GetResourceName(r.mBackgroundLayers[1].texture)];
  }
  EXPECT_EQ(walls.size(), 2u);
}

TEST(RendererSky, PresetsAndNaturalLight) {
  struct Case {
    int id;
    sf::Color colour;
    bool hueShift;
  };
  const Case cases[] = {
      {1, {54, 121, 147}, false}, {3, {0, 0, 25}, false},     {5, {92, 44, 64}, true},
      {49, {18, 54, 93}, true},   {64, {129, 29, 61}, false}, {2, {0, 50, 98}, false},
      {0, {0, 50, 98}, false},
  };
  for (const Case& c : cases) {
    Renderer r;
    r.setSkyColourById(c.id);
    EXPECT_EQ(r.mSkyColour, c.colour) << c.id;
    EXPECT_EQ(r.mSkyColour.a, 255) << c.id;
    EXPECT_EQ(r.mHueShift, c.hueShift) << c.id;
  }
  Renderer r;
  r.setSkyColourById(1);  // 1.85 before the clamp
  EXPECT_FLOAT_EQ(r.mNaturalLight, 1.0f);
  r.setSkyColourById(3);
  EXPECT_NEAR(r.mNaturalLight, 0.0308f, 0.0001f);
}

TEST(RendererSky, MoonSizeAndPlaceOverTheDay) {
  gRenderHost = RenderHost();
  gRenderHost.windowSize = {200, 100};
  struct Case {
    double t;
    float size;
  };
  // 1 - (2t - 1)^4 reaches 0.2 near t = 0.027; below that the moon shrinks,
  // down to 0.05.
  const Case cases[] = {{0.0, 0.05f}, {1.0, 0.05f}, {0.0001, 0.05f}, {0.01, 0.38815f},
                        {0.99, 0.38815f}, {0.03, 1.0f}, {0.5, 1.0f}};
  for (const Case& c : cases) {
    Renderer r;
    r.mTimeOfDay = c.t;
    r.updateMoonPosition(1.0f, 0.0, {384.0, 8.0});
    EXPECT_NEAR(r.mMoonSize, c.size, 1e-4) << c.t;
  }

  // At the camera's rest point: centred at noon, one side to the other.
  Renderer r;
  r.mTimeOfDay = 0.5;
  r.updateMoonPosition(1.0f, 0.0, {384.0, 8.0});
  EXPECT_FLOAT_EQ(r.mMoonPosition.x, 100.0f);
  EXPECT_FLOAT_EQ(r.mMoonPosition.y, 50.0f + 64.0f - 25.0f * 8.0f);
  r.mTimeOfDay = 0.0;
  r.updateMoonPosition(1.0f, 0.0, {384.0, 8.0});
  EXPECT_FLOAT_EQ(r.mMoonPosition.x, 100.0f - 200.0f);
  gRenderHost = RenderHost();
}

GameState gFakeGame;
GameState FakeGame() { return gFakeGame; }

TEST(RendererSky, AWonGameBringsTheVictorySkyExceptForSomeCharacters) {
  struct Case {
    bool running, won;
    int character;
    bool victory;
  };
  const Case cases[] = {
      {true, true, 1, true},    {true, true, 300, false}, {true, true, 8, false},
      {true, false, 1, false},  {false, true, 1, false},
  };
  SetGameStateSource(&FakeGame);
  for (const Case& c : cases) {
    gFakeGame = {c.running, c.won, c.character};
    Region region = MakeRegion(RegionType::Town);
    region.attributes.sky = 8;
    region.moonType = 13;
    Renderer r;
    r.setUpBackground(region, false);
    EXPECT_EQ(r.mSkyColour, c.victory ? sf::Color(54, 121, 147) : sf::Color(57, 10, 23)) << c.character;
    EXPECT_EQ(r.mMoon.kind, c.victory ? 19 : 13) << c.character;
  }
  SetGameStateSource(nullptr);
  EXPECT_FALSE(CurrentGameState().running);
}

}  // namespace
}  // namespace tq
