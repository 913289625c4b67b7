// Particle sprites: which of the 46 sprites and which frame a particle shows,
// and loading one sprite from the sprite maps.

#include <gtest/gtest.h>

#include <memory>

#include "renderer/support/entity_systems.h"
#include "renderer/support/fatal.h"
#include "tq/renderer/rendersystem.h"

namespace tq {
namespace {

// Indices into the particle sprite list.
constexpr int P1 = 0, P3 = 2, P6 = 5, O1 = 6, O6 = 11, X3 = 12, X3b = 13, X4 = 14, X5 = 15, X5b = 16, X5c = 17,
              X6 = 18, X6b = 19, G1 = 20, G4 = 23, Glt1 = 24, Bg3 = 39, Fire = 44, Bubl = 45;

struct Case {
  int type;
  float size;
  int variant;
  int index;
  int frame;
};

TEST(ParticleSprites, TypeSizeAndVariantSelectTheSpriteAndFrame) {
  auto rs = std::make_unique<RenderSystem>();
  rs->mParticleSprites[Fire].frameCount = 4;
  rs->mParticleSprites[Bg3].frameCount = 2;
  rs->mParticleSprites[P1].frameCount = 3;
  // Glt1 keeps no frames: a missing mode.

  const Case cases[] = {
      // Plain, ring and glow sprites grow with the size step, clamped.
      {0, 0.3f, 0, P3, 0},
      {0, 2.0f, 0, P6, 0},
      {0, -0.1f, 0, P1, 0},
      {1, -5.0f, 0, O1, 0},
      {1, 0.75f, 0, O6, 0},
      {3, 0.0f, 0, G1, 0},
      {3, 0.5f, 0, G4, 0},
      // Sparks: the size step picks the shape, the variant the copy.
      {2, 0.0f, 1, P1, 0},
      {2, 0.125f, 0, X3, 0},
      {2, 0.25f, 1, X3b, 0},
      {2, 0.375f, 3, X4, 0},
      {2, 0.5f, 6, X5, 0},
      {2, 0.5f, 7, X5b, 0},
      {2, 0.5f, 8, X5c, 0},
      {2, 9.0f, 4, X6, 0},
      {2, 0.625f, 255, X6b, 0},
      // Effect sprites run their frames forward as the particle shrinks.
      {24, 0.0f, 0, Fire, 3},
      {24, 0.25f, 0, Fire, 1},
      {24, 0.375f, 0, Fire, 0},
      {24, 1.0f, 0, Fire, 0},
      {24, -1.0f, 0, Fire, 3},
      {19, 0.0f, 0, Bg3, 1},
      {4, 0.0f, 0, Glt1, 0},
      {25, 0.0f, 0, Bubl, 0},
      // Unknown types fall back to "p1" with the effect frame rule.
      {26, 0.125f, 0, P1, 1},
      {-1, 0.0f, 0, P1, 2},
      {1000, 5.0f, 0, P1, 0},
  };
  for (const Case& c : cases) {
    const RenderSystem::ParticleSpriteChoice choice = rs->particleSprite(c.type, c.size, c.variant);
    EXPECT_EQ(choice.index, c.index) << "type " << c.type << " size " << c.size << " variant " << c.variant;
    EXPECT_EQ(choice.frame, c.frame) << "type " << c.type << " size " << c.size << " variant " << c.variant;
  }
}

using ParticleSpriteLoading = test::EntitySystemsTest;

TEST_F(ParticleSpriteLoading, AModeOrTheDefaultAnimationIsCopiedAndAMissingModeIsEmpty) {
  using test::Frame;
  using test::Map;
  using test::Mode;
  SpriteDbFile db;
  db.maps.push_back(Map("sprite/particle/fx", {Mode("glt1", {Frame(0, 0, 3, 3)}),
                                               Mode("fire", {Frame(8, 0, 4, 4), Frame(12, 0, 4, 4), Frame(16, 0, 3, 3),
                                                             Frame(19, 0, 2, 2)})}));
  db.maps.push_back(Map("sprite/particle/p2", {Mode("anim", {Frame(0, 8, 2, 2)})}));
  useSprites(db);
  RenderSystem& rs = renderSystem();

  const SpriteResource fire = rs.loadParticleSprite("fx", "fire");
  ASSERT_EQ(fire.frameCount, 4);
  EXPECT_EQ(fire.frames[1].left, 12);

  const SpriteResource plain = rs.loadParticleSprite("p2", "");
  ASSERT_EQ(plain.frameCount, 1);
  EXPECT_EQ(plain.frames[0].top, 8);

  EXPECT_EQ(rs.loadParticleSprite("fx", "bubl").frameCount, 0);

  TQ_EXPECT_FATAL(rs.loadParticleSprite("p9", ""), "Check failed: (sm != nullptr): Can't load particle sprite: p9");
}

}  // namespace
}  // namespace tq
