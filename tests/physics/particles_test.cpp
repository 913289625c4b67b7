#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>

#include <SFML/Graphics/Color.hpp>

#include "physics/support/physics_world.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gameerror.h"
#include "tq/common/log.h"
#include "tq/physics/physicsdrawdata.h"
#include "tq/physics/physicssystem.h"

namespace tq::test {
namespace {

constexpr double kParticleSub = PhysicsSystem::kSubStep;
constexpr int kWallX = 390;

class ParticlesTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.simple("ladder", R"("collision": "COLLISION_TYPE_LADDER")");
    blocks.fg("stone").fg("ladder");
    installWorld();
    CSrand(7);
  }

  PhysicsParticleRing& ring() { return physics().mParticles; }
  PhysicsParticle& newest() { return ring().slots[(ring().oldest + ring().count - 1) % PhysicsParticleRing::kSlots]; }
  void substeps(int n) {
    for (int i = 0; i < n; ++i) physics().updateParticles(kParticleSub);
  }
  // A column of the block at x over rows 370..400, with its static bodies.
  void column(int x, const std::string& block) {
    for (int y = 370; y <= 400; ++y) setCell(x, y, blocks.id(block));
    physics().buildStaticWorld();
  }
};

TEST_F(ParticlesTest, AFullRingOverwritesTheOldestAndParticlesLeaveAfterHalfASecond) {
  for (int i = 0; i <= MaxNumberOfParticles; ++i) physics().addParticle(sf::Color::Red, 300.0 + i, 450.0, 0.0f, 0.0f);
  ASSERT_EQ(ring().count, 512u);
  EXPECT_EQ(ring().oldest, 1u);
  EXPECT_DOUBLE_EQ(ring().slots[0].position.x, 300.0 + 512) << "the 513th took the first one's slot";
  EXPECT_DOUBLE_EQ(ring().slots[1].position.x, 301.0);
  EXPECT_FLOAT_EQ(ring().slots[0].width, 0.125f);
  EXPECT_FALSE(ring().slots[0].fluidDrop);
  EXPECT_TRUE(ring().slots[0].active);

  // Expiry goes oldest first while later spawns stay.
  ring().count = 0;
  physics().addParticle(sf::Color::Red, 300.0, 450.0, 0.0f, 0.0f);
  substeps(30);
  physics().addParticle(sf::Color::Blue, 310.0, 450.0, 0.0f, 0.0f);
  substeps(31);  // the first is past 0.5 s
  ASSERT_EQ(ring().count, 1u);
  EXPECT_EQ(ring().slots[ring().oldest].colour, sf::Color::Blue);
  substeps(30);
  EXPECT_EQ(ring().count, 0u);
}

TEST_F(ParticlesTest, FluidDropsFallThroughBlocksAndStopAfterTheirLife) {
  column(384, "stone");
  physics().spawnParticle(2, 384.5, 399.5, 0.0f, -30.0f);
  PhysicsParticle& drop = newest();
  EXPECT_TRUE(drop.fluidDrop);
  EXPECT_EQ(drop.fluidKind, 2);
  EXPECT_GE(drop.life, 1.0f / 6.0f);
  EXPECT_LE(drop.life, 0.25f);
  EXPECT_TRUE(drop.width == 0.125f || drop.width == 0.25f);

  substeps(12);  // 0.1 s: well inside its life, deep in the stone
  EXPECT_TRUE(drop.active);
  EXPECT_LT(drop.position.y, 398.0);
  EXPECT_NEAR(drop.velocity.y, -30.0f - 20.0f * 0.1f, 1e-4f) << "drops fall with half gravity";

  substeps(19);  // past 1/4 s
  EXPECT_FALSE(drop.active);
  const sf::Vector2<double> stopped = drop.position;
  substeps(10);
  EXPECT_EQ(drop.position, stopped);
  EXPECT_EQ(ring().count, 1u) << "a stopped drop stays in the ring until 0.5 s";
}

TEST_F(ParticlesTest, AParticleEnteringABlockBouncesOrStops) {
  struct Case {
    const char* name;
    const char* block;
    double startX;
    float speed;
    enum { Stop, Bounce, Pass } outcome;
  };
  const Case cases[] = {
      {"slower than 7 / 0.3 stops", "stone", 389.9, 20.0f, Case::Stop},
      {"fast bounces off the wall", "stone", 389.7, 60.0f, Case::Bounce},
      {"fast but barely moved into it stops", "stone", 389.98, 60.0f, Case::Stop},
      {"ladders let it through", "ladder", 389.7, 60.0f, Case::Pass},
  };
  // One wall per case, 10 blocks apart.
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    for (int y = 370; y <= 400; ++y) setCell(kWallX + 10 * static_cast<int>(k), y, blocks.id(cases[k].block));
  }
  physics().buildStaticWorld();
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    const double shift = 10.0 * static_cast<double>(k);
    ring().count = 0;
    physics().addParticle(sf::Color::White, c.startX + shift, 385.5, c.speed, 0.0f);
    PhysicsParticle& p = newest();
    physics().updateParticles(kParticleSub);
    switch (c.outcome) {
      case Case::Stop:
        EXPECT_DOUBLE_EQ(p.position.x, c.startX + shift);
        EXPECT_EQ(p.velocity, sf::Vector2f(0.0f, 0.0f));
        EXPECT_TRUE(p.active);
        break;
      case Case::Bounce: {
        const float v = 0.3f * c.speed;
        EXPECT_NEAR(p.position.x, kWallX + shift, 1e-3);
        // Along the wall's normal (-1, 0) with a random spread of half and a fifth of v.
        EXPECT_GE(p.velocity.x, -1.5f * v);
        EXPECT_LE(p.velocity.x, -0.5f * v);
        EXPECT_LE(std::abs(p.velocity.y), 0.2f * v);
        break;
      }
      case Case::Pass:
        EXPECT_GT(p.position.x, kWallX + shift);
        EXPECT_FLOAT_EQ(p.velocity.x, c.speed);
        break;
    }
  }
}

TEST_F(ParticlesTest, StickyParticlesFreezeInTheFirstBlockTheyEnter) {
  for (int x = 380; x <= 390; ++x) setCell(x, 380, blocks.id("stone"));
  physics().buildStaticWorld();
  physics().spawnParticles(0.0f, 1, sf::Color::Green, true, 385.0, 381.5, 0.25f, 0.5f);
  PhysicsParticle& p = newest();
  EXPECT_TRUE(p.sticky);
  EXPECT_EQ(p.previousPosition, p.position);
  EXPECT_FLOAT_EQ(p.height, 0.5f);

  substeps(30);
  EXPECT_FALSE(p.active);
  EXPECT_GE(p.position.y, 380.0) << "frozen inside the block, not moved back";
  EXPECT_LT(p.position.y, 381.0);
  const sf::Vector2<double> frozen = p.position;
  substeps(20);
  EXPECT_EQ(p.position, frozen);
}

TEST_F(ParticlesTest, BurstsSpreadAroundTheirCentreAtAboutTheirSpeed) {
  physics().spawnParticles(10.0f, 200, sf::Color::Yellow, false, 400.0, 450.0, 0.125f, 0.125f);
  ASSERT_EQ(ring().count, 200u);
  for (std::size_t i = 0; i < ring().count; ++i) {
    const PhysicsParticle& p = ring().slots[i];
    EXPECT_LE(std::abs(p.position.x - 400.0), 0.2 + 1e-9);
    EXPECT_LE(std::abs(p.position.y - 450.0), 0.2 + 1e-9);
    const float speed = std::hypot(p.velocity.x, p.velocity.y);
    EXPECT_GE(speed, 6.0f - 1e-4f);
    EXPECT_LE(speed, 13.0f + 1e-4f);
  }

  // More than the ring holds is a game error and spawns nothing.
  LogCapture log;
  bool threw = false;
  try {
    physics().spawnParticles(1.0f, MaxNumberOfParticles + 1, sf::Color::Yellow, false, 400.0, 450.0, 1.0f, 1.0f);
  } catch (const GameError&) {
    threw = true;
  }
  gFatalRaised = false;
  EXPECT_TRUE(threw);
  EXPECT_TRUE(log.contains("Check failed: (number <= MaxNumberOfParticles): spawnParticles given too many particles"));
  EXPECT_EQ(ring().count, 200u);
}

TEST_F(ParticlesTest, BlockDebrisKeepsInnerPiecesMoreOftenThanBorderPieces) {
  constexpr int kDraws = 4000;
  int kept[4][4] = {};
  const sf::Color colour(90, 60, 30);
  for (int n = 0; n < kDraws; ++n) {
    ring().count = 0;
    ring().oldest = 0;
    physics().spawnBlockDebris(300, 320, colour, 8);
    for (std::size_t k = 0; k < ring().count; ++k) {
      const PhysicsParticle& p = ring().slots[k];
      const int i = static_cast<int>(std::lround((p.position.x - 300.125) / 0.25));
      const int j = static_cast<int>(std::lround((p.position.y - 320.0) / 0.25));
      ASSERT_TRUE(i >= 0 && i < 4 && j >= 0 && j < 4);
      ++kept[i][j];
      ASSERT_EQ(p.colour, colour);
      ASSERT_TRUE(p.width == 0.125f || p.width == 0.25f);
      // Left half flies left, right half right; the top row flies higher.
      if (i < 2) ASSERT_TRUE(p.velocity.x >= -6.0f && p.velocity.x <= -3.0f) << p.velocity.x;
      else ASSERT_TRUE(p.velocity.x >= 3.0f && p.velocity.x <= 6.0f) << p.velocity.x;
      if (j < 2) ASSERT_TRUE(p.velocity.y >= 0.0f && p.velocity.y <= 1.0f) << p.velocity.y;
      else ASSERT_TRUE(p.velocity.y >= 4.0f && p.velocity.y <= 8.0f) << p.velocity.y;
    }
  }
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const bool border = i == 0 || i == 3 || j == 0 || j == 3;
      const double rate = static_cast<double>(kept[i][j]) / kDraws;
      EXPECT_NEAR(rate, border ? 0.3 * 0.5 : 0.5, 0.03) << "piece " << i << "," << j;
    }
  }

  // Full density keeps every inner piece.
  ring().count = 0;
  int inner = 0;
  physics().spawnBlockDebris(300, 320, colour, 16);
  for (std::size_t k = 0; k < ring().count; ++k) {
    const PhysicsParticle& p = ring().slots[k];
    inner += p.position.x > 300.3 && p.position.x < 300.7 && p.position.y > 320.2 && p.position.y < 320.6;
  }
  EXPECT_EQ(inner, 4);
}

TEST_F(ParticlesTest, TheRendererSeesTheRingTheFixedStepMoves) {
  EXPECT_EQ(GetPhysicsParticles(nullptr), nullptr);
  EXPECT_EQ(GetPhysicsParticleCount(nullptr), 0);

  for (int i = 0; i < 3; ++i) physics().addParticle(sf::Color::Red, 400.0, 450.0, 0.0f, 0.0f);
  PhysicsParticleRing* seen = GetPhysicsParticles(&physics());
  ASSERT_EQ(seen, &ring());
  EXPECT_EQ(GetPhysicsParticleCount(&physics()), 3);

  // One fixed step moves them four sub-steps.
  frame(PhysicsSystem::kFixedStep + 1e-9);
  EXPECT_NEAR(seen->slots[0].age, 4.0 * kParticleSub, 1e-6);
  EXPECT_LT(seen->slots[0].position.y, 450.0);

  // A new region starts with an empty ring.
  physics().resetWorld();
  EXPECT_EQ(GetPhysicsParticleCount(&physics()), 0);
}

}  // namespace
}  // namespace tq::test
