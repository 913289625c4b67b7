// Which light sprites each light gives, in which colour and at which scale,
// for the torch texture, the distortion texture and the flares.
#include <gtest/gtest.h>

#include <vector>

#include "tq/renderer/sprites/lightsprites.h"
#include "tq/renderer/renderer.h"

namespace tq {
namespace {

using Kind = LightSpriteKind;

RenderSystem::EntityLight Light(float radius, sf::Color colour, float strength, bool enabled = true,
                                bool hardFlare = false) {
  RenderSystem::EntityLight light;
  light.pointLight = enabled;
  light.radius = radius;
  light.colour = colour;
  light.position = {40.0, 50.0};
  light.intensity = strength;
  light.hardFlare = hardFlare;
  return light;
}

void ExpectDraw(const LightSpriteDraw& d, Kind kind, sf::Vector2<double> at, float scale, sf::Color colour) {
  EXPECT_EQ(d.kind, kind);
  EXPECT_EQ(d.position, at);
  EXPECT_FLOAT_EQ(d.scale, scale);
  EXPECT_EQ(d.colour, colour) << int(d.colour.r) << "," << int(d.colour.g) << "," << int(d.colour.b) << ","
                              << int(d.colour.a);
}

TEST(LightSprites, NothingWithoutLights) {
  Renderer r;
  EXPECT_TRUE(TorchLightSprites(r, {}).empty());
  EXPECT_TRUE(DistortionSprites(r, {}).empty());
  EXPECT_TRUE(FlareSprites(r, {}).empty());
  // Projectiles light the torch texture but have no flare.
  r.mProjectileLights.push_back({{1.0, 2.0}, 3});
  EXPECT_EQ(TorchLightSprites(r, {}).size(), 1u);
  EXPECT_TRUE(FlareSprites(r, {}).empty());
}

TEST(LightSprites, TorchAndGlowCells) {
  Renderer r;
  r.mTorchLights.push_back({10.5, 20.5});
  r.mGlowLights.push_back({30.5, 40.5});

  const auto torch = TorchLightSprites(r, {});
  ASSERT_EQ(torch.size(), 2u);
  ExpectDraw(torch[0], Kind::Halo, {10.5, 20.5}, 0.125f, sf::Color(255, 150, 0, 80));
  ExpectDraw(torch[1], Kind::Halo, {30.5, 40.5}, 0.125f, sf::Color(255, 150, 0, 80));

  const auto distortion = DistortionSprites(r, {});
  ASSERT_EQ(distortion.size(), 2u);
  ExpectDraw(distortion[0], Kind::Halo, {10.5, 20.5}, 0.125f, sf::Color(255, 255, 255, 128));
  ExpectDraw(distortion[1], Kind::Halo, {30.5, 40.5}, 0.125f, sf::Color(255, 255, 255, 255));

  const auto flares = FlareSprites(r, {});
  ASSERT_EQ(flares.size(), 2u);
  ExpectDraw(flares[0], Kind::Halo, {10.5, 20.5}, 0.0625f, sf::Color(20, 12, 0, 128));
  ExpectDraw(flares[1], Kind::Halo, {30.5, 40.5}, 0.0625f, sf::Color(20, 12, 0, 128));
}

TEST(LightSprites, ProjectilesByKind) {
  struct Case {
    int kind;
    sf::Color torch;
    bool distorts;
  };
  const sf::Color white(255, 255, 255, 160);
  const sf::Color yellow(255, 229, 0, 160);
  for (const Case& c : {Case{0, white, true}, Case{1, yellow, true}, Case{6, yellow, true}, Case{7, white, true},
                        Case{8, white, false}, Case{9, yellow, true}}) {
    SCOPED_TRACE(c.kind);
    Renderer r;
    r.mProjectileLights.push_back({{5.0, 6.0}, c.kind});
    const auto torch = TorchLightSprites(r, {});
    ASSERT_EQ(torch.size(), 1u);
    ExpectDraw(torch[0], Kind::Halo, {5.0, 6.0}, 0.0625f, c.torch);
    const auto distortion = DistortionSprites(r, {});
    ASSERT_EQ(distortion.size(), c.distorts ? 1u : 0u);
    if (c.distorts) ExpectDraw(distortion[0], Kind::Halo, {5.0, 6.0}, 0.0625f, sf::Color(255, 255, 255, 80));
  }
}

TEST(LightSprites, RenderSystemLights) {
  Renderer r;
  const sf::Color colour(200, 100, 50, 180);
  const std::vector<RenderSystem::EntityLight> lights = {
      Light(4.0f, colour, 2.0f),                          // full light
      Light(4.0f, colour, 0.0f),                          // strength 0: no distortion
      Light(0.0f, colour, 2.0f),                          // radius 0: nothing
      Light(4.0f, colour, 2.0f, /*enabled=*/false),       // disabled: nothing
      Light(8.0f, colour, 1.0f, true, /*hardFlare=*/true)  // hard flare too
  };

  const auto torch = TorchLightSprites(r, lights);
  ASSERT_EQ(torch.size(), 3u);
  ExpectDraw(torch[0], Kind::Halo, {40.0, 50.0}, 4.0f * 2.0f / 128.0f, colour);
  ExpectDraw(torch[1], Kind::Halo, {40.0, 50.0}, 4.0f * 2.0f / 128.0f, colour);
  ExpectDraw(torch[2], Kind::Halo, {40.0, 50.0}, 8.0f * 2.0f / 128.0f, colour);

  const auto distortion = DistortionSprites(r, lights);
  ASSERT_EQ(distortion.size(), 2u);
  ExpectDraw(distortion[0], Kind::Halo, {40.0, 50.0}, 2.0f * 4.0f / 128.0f, sf::Color(255, 255, 255, 180));
  ExpectDraw(distortion[1], Kind::Halo, {40.0, 50.0}, 1.0f * 8.0f / 128.0f, sf::Color(255, 255, 255, 180));

  // Simple flares for every drawn light first, then the hard ones.
  const auto flares = FlareSprites(r, lights);
  ASSERT_EQ(flares.size(), 4u);
  const sf::Color simple(20, 10, 5, 180);
  ExpectDraw(flares[0], Kind::FlareSimple, {40.0, 50.0}, 4.0f * 0.03125f, simple);
  ExpectDraw(flares[1], Kind::FlareSimple, {40.0, 50.0}, 4.0f * 0.03125f, simple);
  ExpectDraw(flares[2], Kind::FlareSimple, {40.0, 50.0}, 8.0f * 0.03125f, simple);
  ExpectDraw(flares[3], Kind::FlareHard, {40.0, 50.0}, 8.0f * 0.03125f, sf::Color(6, 3, 1, 180));
}

TEST(LightSprites, WarpingVisionAddsAPlayerSource) {
  struct Case {
    bool enabled;
    std::uint16_t character;
    bool added;
  };
  for (const Case& c : {Case{true, 264, true}, Case{false, 264, false}, Case{true, 263, false}}) {
    Renderer r;
    r.mVisionEffectsEnabled = c.enabled;
    r.mPlayerCharacterId = c.character;
    r.mPlayerPosition = {7.0, 8.0};
    const auto distortion = DistortionSprites(r, {});
    ASSERT_EQ(distortion.size(), c.added ? 1u : 0u);
    if (c.added) ExpectDraw(distortion[0], Kind::Halo, {7.0, 8.0}, 0.75f, sf::Color::White);
    EXPECT_TRUE(TorchLightSprites(r, {}).empty());
  }
}

}  // namespace
}  // namespace tq
