// The renderer's day curves and the CPU side of its overlays, headless: the
// sky colour and natural light over the day, projectile colours, streak and
// particle limits, which particles each selection draws in which colour, the
// projectile lights and the fog choices by kind.

#include <gtest/gtest.h>

#include <vector>

#include "system/support/core_fixture.h"
#include "tq/physics/physicsdrawdata.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/overlaydraw.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {
namespace {

class DayCurves : public test::CoreTest {};

TEST_F(DayCurves, SkyAndNaturalLightFollowTheTimeOfDay) {
  start();
  struct Case {
    double timeOfDay;
    float natural;  // mNaturalLight
    bool lighting;
    int level;
    sf::Color sky;
    float naturalLight;
    float fluid;
  };
  const sf::Color base(200, 100, 50, 77);
  const Case cases[] = {
      // Mid-day: the sky as it is, natural light at its top.
      {0.5, 0.95f, true, 2, base, 1.0f, 1.0f},
      {0.5, 0.8f, true, 1, base, 0.9f, 0.9f},
      // Either end of the day: half the sky, natural light at its low.
      {0.0, 0.5f, true, 2, sf::Color(100, 50, 25, 77), 0.3f, 0.3f * (0.5f / 0.66f)},
      {1.0, 0.95f, true, 2, sf::Color(100, 50, 25, 77), 0.48f, 0.48f},
      // Lighting off or graphics level 0: full natural light.
      {0.0, 0.33f, false, 2, sf::Color(100, 50, 25, 77), 1.0f, 0.5f},
      {0.0, 0.9f, true, 0, sf::Color(100, 50, 25, 77), 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time " << c.timeOfDay << " natural " << c.natural << " lighting "
                                    << c.lighting << " level " << c.level);
    gCore->graphicsSettings.lighting = c.lighting;
    gCore->graphicsSettings.graphicsLevel = c.level;
    Renderer r;
    r.mSkyColour = base;
    r.mTimeOfDay = c.timeOfDay;
    r.mNaturalLight = c.natural;
    EXPECT_EQ(r.skyColour(), c.sky);
    EXPECT_NEAR(r.naturalLight(), c.naturalLight, 1e-6f);
    EXPECT_NEAR(r.fluidNaturalLight(), c.fluid, 1e-6f);
  }

  // A quarter day is still full sky; early morning lies between.
  Renderer r;
  r.mSkyColour = sf::Color(255, 255, 255, 255);
  r.mTimeOfDay = 0.25;  // d = 0.25: k = 1, f = 1
  EXPECT_EQ(r.skyColour(), sf::Color(255, 255, 255, 255));
  r.mTimeOfDay = 0.1;  // d = 0.64, d x d = 0.4096: k = 0.5872, f = 0.7936
  EXPECT_EQ(r.skyColour(), sf::Color(202, 202, 202, 255));
}

TEST(ProjectileColours, EachKindHasItsStreakAndGlow) {
  struct Case {
    int kind;
    sf::Color plain, glow;
  };
  const sf::Color cream(255, 255, 225, 255), creamGlow(255, 255, 225, 96), blue(150, 150, 225, 255),
      blueGlow(150, 150, 225, 96), none(0, 0, 0, 0);
  const Case cases[] = {
      {0, cream, creamGlow},
      {1, cream, none},
      {2, sf::Color(255, 181, 75, 255), sf::Color(249, 249, 172, 96)},
      {3, sf::Color(0, 0, 0, 255), sf::Color(0, 0, 0, 96)},
      {4, blue, blueGlow},
      {5, blue, blueGlow},
      {6, sf::Color(246, 246, 246, 255), sf::Color(246, 246, 246, 96)},
      {7, cream, creamGlow},
      {8, sf::Color(128, 128, 128, 255), none},
      {9, blue, blueGlow},
      {10, cream, none},
      {-1, cream, none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProjectileColour(c.kind), c.plain) << "kind " << c.kind;
    EXPECT_EQ(ProjectileGlowColour(c.kind).a, c.glow.a) << "kind " << c.kind;
    if (c.glow.a != 0) {
      EXPECT_EQ(ProjectileGlowColour(c.kind), c.glow) << "kind " << c.kind;
    }
  }
}

TEST(ProjectileStreaks, ShapeAndBufferLimit) {
  std::vector<sf::Vertex> buffer(kStreakVertexCapacity);
  std::size_t used = 0;
  const sf::Color red(255, 0, 0, 255);

  // A streak four units long along x: a diamond half a unit... wide 0.3125.
  ASSERT_TRUE(AppendProjectileStreak(buffer.data(), used, buffer.size(), {0.f, 0.f}, {4.f, 0.f}, red));
  ASSERT_EQ(used, 6u);
  const sf::Vector2f expected[6] = {{0.f, 0.f}, {2.f, -0.625f}, {4.f, 0.f}, {4.f, 0.f}, {2.f, 0.625f}, {0.f, 0.f}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(buffer[i].position.x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(buffer[i].position.y, expected[i].y * 0.25f) << i;
    EXPECT_EQ(buffer[i].color, red) << i;
  }

  // Standing still: six coinciding vertices.
  used = 0;
  ASSERT_TRUE(AppendProjectileStreak(buffer.data(), used, buffer.size(), {3.f, 5.f}, {3.f, 5.f}, red));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(buffer[i].position, sf::Vector2f(3.f, 5.f)) << i;

  // 1365 streaks fit (8190 vertices); the 1366th and later are dropped.
  used = 0;
  int added = 0;
  for (int i = 0; i < 1400; ++i)
    if (AppendProjectileStreak(buffer.data(), used, buffer.size(), {0.f, 0.f}, {1.f, 1.f}, red)) ++added;
  EXPECT_EQ(added, 1365);
  EXPECT_EQ(used, 8190u);
  // The limit is "fewer than capacity - 5 in use", not "room for six".
  used = 8186;
  EXPECT_TRUE(AppendProjectileStreak(buffer.data(), used, buffer.size(), {0.f, 0.f}, {1.f, 1.f}, red));
  used = 8187;
  EXPECT_FALSE(AppendProjectileStreak(buffer.data(), used, buffer.size(), {0.f, 0.f}, {1.f, 1.f}, red));
  EXPECT_EQ(used, 8187u);
}

PhysicsParticle MakeParticle(sf::Color colour, bool emissive, std::uint8_t kind, double x = 300.0) {
  PhysicsParticle p;
  p.colour = colour;
  p.width = 0.5f;
  p.height = 0.25f;
  p.position = {x, 300.0};
  p.fluidDrop = emissive;
  p.active = true;
  p.fluidKind = kind;
  return p;
}

TEST(PhysicsParticleQuads, VisitsFromTheOldestAndPicksBySelection) {
  Camera camera;
  camera.setCentre(300.0, 300.0);
  std::vector<sf::Vertex> out(kParticleVertexCapacity);

  // Slots 510, 511, 0, 1, 2 in that order; slot 2 inactive.
  PhysicsParticleRing ring;
  ring.oldest = 510;
  ring.count = 5;
  ring.slots[510] = MakeParticle(sf::Color(1, 0, 0), false, 0, 301.0);
  ring.slots[511] = MakeParticle(sf::Color(2, 0, 0), true, 2, 302.0);
  ring.slots[0] = MakeParticle(sf::Color(3, 0, 0), false, 0, 303.0);
  ring.slots[1] = MakeParticle(sf::Color(4, 0, 0), true, 0, 304.0);
  ring.slots[2] = MakeParticle(sf::Color(5, 0, 0), false, 0, 305.0);
  ring.slots[2].active = false;
  ring.slots[3] = MakeParticle(sf::Color(6, 0, 0), false, 0, 306.0);  // beyond the count

  std::size_t n = BuildParticleQuads(ring, false, camera, out.data(), out.size());
  ASSERT_EQ(n, 8u);
  EXPECT_EQ(out[0].color, sf::Color(1, 0, 0));
  EXPECT_EQ(out[4].color, sf::Color(3, 0, 0));
  // Centred on the view x, from the view y down by its height.
  const sf::Vector2f v = camera.worldToView({301.0, 300.0});
  EXPECT_FLOAT_EQ(out[0].position.x, v.x - 0.25f);
  EXPECT_FLOAT_EQ(out[1].position.x, v.x + 0.25f);
  EXPECT_FLOAT_EQ(out[0].position.y, v.y);
  EXPECT_FLOAT_EQ(out[2].position.y, v.y + 0.25f);

  // Emissive: only odd slots, in their kind's colour.
  n = BuildParticleQuads(ring, true, camera, out.data(), out.size());
  ASSERT_EQ(n, 8u);
  EXPECT_EQ(out[0].color, sf::Color(225, 132, 19, 255));  // slot 511, kind 2
  EXPECT_EQ(out[4].color, sf::Color(17, 60, 104, 225));   // slot 1, kind 0
  ring.slots[1].fluidKind = 5;
  ring.slots[0].fluidDrop = true;  // even slot: never in the emissive selection
  n = BuildParticleQuads(ring, true, camera, out.data(), out.size());
  ASSERT_EQ(n, 8u);
  EXPECT_EQ(out[4].color, sf::Color(17, 60, 104, 225));

  // The kinds' colours.
  EXPECT_EQ(EmissiveParticleColour(1), sf::Color(4, 69, 32, 255));
  EXPECT_EQ(EmissiveParticleColour(4), sf::Color(88, 72, 59, 255));
  EXPECT_EQ(EmissiveParticleColour(3), sf::Color(0, 0, 0, 255));

  // A full ring wrapping at 512 makes 512 quads within the vertex array.
  PhysicsParticleRing full;
  full.oldest = 100;
  full.count = PhysicsParticleRing::kSlots;
  for (PhysicsParticle& p : full.slots) p = MakeParticle(sf::Color::White, false, 0);
  EXPECT_EQ(BuildParticleQuads(full, false, camera, out.data(), out.size()), 4u * 512u);
}

class ProjectileLights : public test::CoreTest {};

TEST_F(ProjectileLights, VisibilityBordersCapAndLightingSwitch) {
  start();
  gCore->graphicsSettings.lighting = true;
  Renderer r;
  r.mViewRect = {100, 200, 50, 40};  // columns 100..150, rows 160..200

  struct Case {
    double x, y;
    bool visible;
  };
  const Case cases[] = {
      {88.0, 180.0, true},   {87.99, 180.0, false}, {162.0, 180.0, true}, {162.01, 180.0, false},
      {120.0, 148.0, true},  {120.0, 147.99, false}, {120.0, 212.0, true}, {120.0, 212.01, false},
  };
  std::vector<PhysicsBullet> list;
  for (const Case& c : cases) {
    PhysicsBullet b;
    b.type = 4;
    b.position = {c.x, c.y};
    b.previousPosition = {c.x - 2.0, c.y};
    b.inView = !c.visible;
    list.push_back(b);
  }
  PhysicsBullet gone;
  gone.dying = true;
  gone.inView = true;
  list.push_back(gone);
  r.updateProjectileLights(list);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(list[i].inView, cases[i].visible) << cases[i].x << ", " << cases[i].y;
  EXPECT_TRUE(list.back().inView) << "dying bullets are left alone";
  ASSERT_EQ(r.mProjectileLights.size(), std::size(cases));
  EXPECT_EQ(r.mProjectileLights[0].position, (sf::Vector2<double>(87.0, 180.0)));
  EXPECT_EQ(r.mProjectileLights[0].kind, 4);

  // At most 256 lights a frame, and only the first 2048 projectiles are seen.
  std::vector<PhysicsBullet> many(3000);
  for (PhysicsBullet& b : many) b.position = {120.0, 180.0};
  r.mProjectileLights.clear();
  r.updateProjectileLights(many);
  EXPECT_EQ(r.mProjectileLights.size(), kMaxProjectileLights);
  EXPECT_TRUE(many[2047].inView);
  EXPECT_FALSE(many[2048].inView);

  // Lighting off: visibility still updates, no light is kept.
  gCore->graphicsSettings.lighting = false;
  r.mProjectileLights.clear();
  list[0].inView = false;
  r.updateProjectileLights(list);
  EXPECT_TRUE(list[0].inView);
  EXPECT_TRUE(r.mProjectileLights.empty());
}

class FogChoices : public test::CoreTest {};

TEST_F(FogChoices, ColourAndSecondFogByKind) {
  start();
  struct Case {
    int kind;
    sf::Color colour;
    std::uint8_t second;
  };
  const Case cases[] = {
      {1, {0, 196, 0, 40}, 12},      {2, {0, 96, 0, 40}, 0},        {3, {0, 255, 0, 40}, 24},
      {4, {128, 128, 0, 40}, 12},    {5, {64, 64, 0, 40}, 0},       {6, {196, 196, 0, 40}, 24},
      {7, {128, 128, 128, 40}, 12},  {8, {64, 64, 64, 40}, 0},      {9, {196, 196, 196, 40}, 24},
      {0, {96, 128, 96, 40}, 0},     {10, {96, 128, 96, 40}, 0},
  };
  World world(WorldWidth, WorldHeight);
  Region region;
  world.region = &region;
  World* saved = gCore->world;
  gCore->world = &world;
  Renderer r;
  for (const Case& c : cases) {
    region.attributes.kindB = c.kind;
    EXPECT_EQ(r.fogColour(40), c.colour) << "kind " << c.kind;
    EXPECT_EQ(SecondFogAlpha(c.kind), c.second) << "kind " << c.kind;
  }
  // No region: the plain fog colour.
  world.region = nullptr;
  EXPECT_EQ(r.fogColour(7), sf::Color(96, 128, 96, 7));
  gCore->world = saved;
}

}  // namespace
}  // namespace tq
