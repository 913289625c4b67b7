// The seed generator: a whole generation (the untouched top third, the
// vents and the surface plan, the bubble pattern drawn per region), the
// vent shafts, pod walls and fluid sources on small fixtures, the cave
// callback's bands, and what the region answers after generation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "generator/seed/seed_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/generator/shapes/glooperfield.h"
#include "tq/generator/shapes/hilbertcells.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::LogCapture;

class SeedGeneration : public test::SeedTest {};

// ---- A whole generation ----

TEST_F(SeedGeneration, WorksTheLowerTwoThirdsAndLeavesTheTopAlone) {
  LogCapture log;
  SeedGenerator& g = generated();
  const int height = g.workHeight();
  ASSERT_EQ(height, 170);
  for (const char* stage : {"SeedGenerator: Create World", "SeedGenerator: High-level Plan",
                            "SeedGenerator: Surface Plan", "SeedGenerator: Caving and Glooping",
                            "SeedGenerator: Venting", "SeedGenerator: Corals"}) {
    EXPECT_TRUE(log.contains(stage)) << stage;
  }
  EXPECT_EQ(g.mSeedBlocks.width(), 256);
  EXPECT_EQ(g.mSeedBlocks.height(), height);
  EXPECT_EQ(g.mTerrain.width(), 64);
  EXPECT_EQ(g.mTerrain.height(), 42);
  EXPECT_EQ(g.mHorizon, 64);

  int touchedTop = 0;
  int written = 0;
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      const BlockData& cell = g.mBlocks.at(x, y);
      const bool blank = cell.foreground == Block() && cell.background == Block() && !cell.fluid;
      if (y >= height) touchedTop += !blank;
      if (y < height) written += !blank;
    }
  }
  EXPECT_EQ(touchedTop, 0);
  EXPECT_GT(written, 256 * 100);
  for (int layer = 0; layer < 4; ++layer) {
    for (const WorldObjectInfo& woi : g.mObjects[layer]) EXPECT_LT(woi.y, height);
  }
}

TEST_F(SeedGeneration, VentsLiftTheSurfaceAndAreMarkedAtTheirTops) {
  SeedGenerator& g = generated(4242);
  ASSERT_EQ(g.mVents.size(), 3u);
  double previous = -1e9;
  for (const SeedGenerator::Vent& vent : g.mVents) {
    EXPECT_GT(vent.x, previous);
    previous = vent.x;
    EXPECT_GE(vent.width, 12.0);
    EXPECT_LE(vent.width, 26.0);
    EXPECT_GE(vent.rise, 4.0);
    EXPECT_LE(vent.rise, 16.0);
    EXPECT_GE(vent.depth, 16.0);
    // One draw fixes all three sizes.
    const double c = (vent.width - 12.0) / 14.0;
    EXPECT_NEAR(vent.rise, 12.0 * c + 4.0, 1e-9);
    EXPECT_NEAR(vent.depth, (0.75 * 170 - 16.0) * c + 16.0, 1e-9);
    EXPECT_GT(vent.top, 0.0);
    const int i = static_cast<int>(std::floor(vent.x / 4.0));
    const int j = static_cast<int>(std::floor(vent.top / 4.0));
    if (g.mPlanCells.inBounds(i, j)) {
      EXPECT_EQ(g.mPlanCells.at(i, j).mark, 1);
    }
  }
}

// The ground height of a plan column: the number of ground cells from row 0.
int ColumnHeight(const SeedGenerator& g, int j) {
  int k = 0;
  while (k < g.mTerrain.height() && g.mTerrain.at(j, k).flag1) ++k;
  return k;
}

TEST_F(SeedGeneration, SurfaceColumnsKeepTheirBaseAwayFromVentsAndRiseNearThem) {
  SeedGenerator& g = make(9);
  g.mTerrain.resize(64, 42, TerrainCell());
  g.mPlanCells.resize(64, 42, SeedPlanCell());
  // One vent over column 32 (block 128), 40 blocks wide at the ground.
  g.mVents = {{128.0, 0.0, 40.0 / 0.75, 16.0, 40.0}};
  Random before = *g.mRandom;
  g.planSurface();

  const auto base = [&](int j) { return before.noise(0.05 * j, 0.0, 0.0) * 2.0 + 0.85 * 42; };
  struct Case {
    int column;
    double height;  // the column's height in plan cells
  };
  const double lift = 16.0 * 0.25;
  const Case cases[] = {
      {0, base(0)},
      {20, base(20)},
      {31, base(31) + lift * std::pow((40.0 - 4.0) / 40.0, 0.25)},
      {32, base(32) + lift},
      {42, base(42)},
      {63, base(63)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColumnHeight(g, c.column), static_cast<int>(std::ceil(c.height))) << "column " << c.column;
  }
  // The vent's top is the highest lifted ground over it, in blocks.
  EXPECT_NEAR(g.mVents[0].top, (lift + base(32)) * 4.0, 1e-9);
  EXPECT_EQ(g.mPlanCells.at(32, static_cast<int>(std::floor(g.mVents[0].top / 4.0))).mark, 1);

  // The spawn stands on the drawn column's ground.
  const int c = static_cast<int>(g.mSpawnPosition.x) / 4;
  EXPECT_EQ(g.mSpawnPosition.x, 4.0 * c);
  EXPECT_EQ(g.mSpawnPosition.y, 4.0 * ColumnHeight(g, c) + 3.0);
  EXPECT_EQ(before.uniformInt(6, 58), c);
}

TEST_F(SeedGeneration, ARegionAfterOtherSeedRegionsGeneratesAsItDoesAlone) {
  // Each region draws its own bubble pattern: two regions never share one,
  // and a region gives the same bytes whatever came before it.
  SeedGenerator& first = generated(31);
  SeedGenerator& other = generated(32);
  generated(33);
  SeedGenerator& again = generated(31);
  ASSERT_EQ(first.mBubblePoints.size(), 256u);
  ASSERT_EQ(other.mBubblePoints.size(), 256u);
  EXPECT_NE(first.mBubblePoints[0].x, other.mBubblePoints[0].x);
  EXPECT_NE(first.mBubblePoints[0].radius, other.mBubblePoints[0].radius);
  EXPECT_TRUE(test::SameCells(first.mBlocks, again.mBlocks));
  for (int layer = 0; layer < 4; ++layer) {
    ASSERT_EQ(first.mObjects[layer].size(), again.mObjects[layer].size());
    for (std::size_t i = 0; i < first.mObjects[layer].size(); ++i) {
      EXPECT_EQ(first.mObjects[layer][i].x, again.mObjects[layer][i].x);
      EXPECT_EQ(first.mObjects[layer][i].plant.value, again.mObjects[layer][i].plant.value);
    }
  }
  EXPECT_EQ(first.mRandom->state, again.mRandom->state);
}

TEST_F(SeedGeneration, KeepsNoPlanAndAnswersAsTheBaseDoes) {
  SeedGenerator& g = generated();
  const sf::Vector2<double> spawn = g.mSpawnPosition;
  EXPECT_EQ(test::SavedPlan(g), "");
  test::LoadPlan(g, "anything");
  EXPECT_EQ(g.getSpawnPosition(), spawn);
  EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, 0), sf::Vector2<int>(0, 0));
  EXPECT_FALSE(g.supportsPosition(RegionPosition::Standard));
  for (int cx = 0; cx < 3; ++cx) {
    for (int sub = 0; sub < 16; sub += 5) EXPECT_TRUE(g.getMobSpawnRequests(cx, 1, sub, sub).empty());
  }
}

// ---- Vents, pod walls and sources on fixtures ----

// A generator whose seed grid is width x height of rock (kind 1, block 235).
SeedGenerator& RockFixture(SeedGenerator& g, int width, int height) {
  g.mSeedBlocks.resize(width, height, SeedBlock{SeedGenerator::kRock, 0.0, 0, 0, 0.0});
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) g.mBlocks.at(x, y).writeForeground(Block(SeedGenerator::kSeedRock));
  }
  return g;
}

TEST_F(SeedGeneration, EveryVentGetsWallsShaftPlugAndLidWhateverItsDepth) {
  struct Case {
    const char* name;
    double top;
    double width;
    double depth;
  };
  const Case cases[] = {
      {"a shallow vent", 60.0, 20.0, 2.5},
      {"a deep vent", 90.0, 26.0, 60.0},
      {"a vent reaching past the worked rows", 98.0, 14.0, 20.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeedGenerator& g = RockFixture(make(5), 128, 100);
    g.mVents = {{64.0, c.top, c.width, 4.0, c.depth}};
    g.digVents();
    const int first = static_cast<int>(std::floor(c.top + 3.0));
    const int last = static_cast<int>(std::floor(c.top - c.depth));
    const int lid = static_cast<int>(std::floor(c.top - 2.0));
    int plug = 0;
    int lids = 0;
    for (int x = 0; x < 128; ++x) {
      for (int y = 0; y < 256; ++y) {
        const BlockData& cell = g.mBlocks.at(x, y);
        if (y >= 100) {
          EXPECT_TRUE(cell.foreground == Block()) << x << ", " << y;
          continue;
        }
        const int kind = g.mSeedBlocks.at(x, y).kind;
        if (kind == SeedGenerator::kRock) {
          EXPECT_EQ(cell.foreground.type, SeedGenerator::kSeedRock);
          continue;
        }
        switch (kind) {
          case SeedGenerator::kVentWall:
            EXPECT_EQ(cell.foreground.type, SeedGenerator::kVentWallBlock);
            EXPECT_TRUE(y >= last && y <= first) << y;
            break;
          case SeedGenerator::kOpen:
            EXPECT_TRUE(cell.foreground == Block());
            EXPECT_EQ(cell.background.type, SeedGenerator::kShaftBackground);
            EXPECT_TRUE(y >= last && y <= first && y != lid) << y;
            break;
          case SeedGenerator::kVentPlug:
            EXPECT_EQ(cell.foreground.type, SeedGenerator::kVentPlugBlock);
            EXPECT_EQ(y, last - 1);
            ++plug;
            break;
          case SeedGenerator::kVentLid:
            EXPECT_EQ(cell.foreground.type, SeedGenerator::kVentLidBlock);
            EXPECT_EQ(cell.background.type, SeedGenerator::kShaftBackground);
            EXPECT_EQ(y, lid);
            ++lids;
            break;
          default:
            ADD_FAILURE() << "kind " << kind << " at " << x << ", " << y;
        }
      }
    }
    EXPECT_GT(plug, 0);
    EXPECT_GT(lids, 0);
    // Walls close the shaft on both sides of every row.
    for (int y = std::max(last, 0); y <= std::min(first, 99); ++y) {
      int left = -1;
      int right = -1;
      for (int x = 0; x < 128; ++x) {
        if (g.mSeedBlocks.at(x, y).kind == SeedGenerator::kVentWall) {
          if (left < 0) left = x;
          right = x;
        }
      }
      ASSERT_GE(left, 0) << y;
      for (int x = 0; x < 128; ++x) {
        const int kind = g.mSeedBlocks.at(x, y).kind;
        if (kind == SeedGenerator::kOpen || kind == SeedGenerator::kVentLid) {
          EXPECT_TRUE(x > left && x < right) << x << ", " << y;
        }
      }
    }
  }
}

TEST_F(SeedGeneration, PodWallsBecomeEyesOrPatternedGloopWithEdgesWhereTheDigitChanges) {
  SeedGenerator& g = make(3);
  g.mSeedBlocks.resize(256, 170, SeedBlock{SeedGenerator::kPodWall, 0.0, 0, 0, 0.0});
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 170; ++y) g.mBlocks.at(x, y).writeForeground(Block(SeedGenerator::kPatternedPodBlock));
  }
  // Other kinds and empty cells stay as they are.
  g.mSeedBlocks.at(5, 5).kind = SeedGenerator::kRock;
  g.mBlocks.at(6, 6).writeForeground(Block());
  g.shapePodWalls();
  EXPECT_EQ(g.mBlocks.at(5, 5).foreground, Block(SeedGenerator::kPatternedPodBlock));
  EXPECT_EQ(g.mBlocks.at(6, 6).foreground, Block());
  int eyes = 0;
  int patterned = 0;
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 170; ++y) {
      if ((x == 5 && y == 5) || (x == 6 && y == 6)) continue;
      const Block& b = g.mBlocks.at(x, y).foreground;
      if (g.mRandom->noise(0.23 * x, 0.23 * y, 0.0) > 0.75) {
        ++eyes;
        EXPECT_EQ(b.type, SeedGenerator::kPodWallBlock);
        EXPECT_LE(b.variant, 3);
        EXPECT_EQ(b.aux2 + b.aux3, 0);
        continue;
      }
      ++patterned;
      const int d = PatternTileAt(x, y);
      const int edges = 8 * (PatternTileAt(x, y + 1) != d) + 4 * (PatternTileAt(x, y - 1) != d) +
                        2 * (PatternTileAt(x + 1, y) != d) + (PatternTileAt(x - 1, y) != d);
      EXPECT_EQ(b.type, SeedGenerator::kPatternedPodBlock);
      EXPECT_EQ(b.aux3, d);
      EXPECT_EQ(b.aux2, edges);
      EXPECT_EQ(b.variant, 0);
    }
  }
  EXPECT_GT(eyes, 0);
  EXPECT_GT(patterned, 0);
}

TEST_F(SeedGeneration, SourcesEmptyAndFillTheirPodsWithWater) {
  // Two closed pods of open cells in rock, one with a source cell in it.
  SeedGenerator& g = RockFixture(make(3), 40, 20);
  for (int x = 0; x < 40; ++x) {
    for (int y = 0; y < 20; ++y) {
      const bool pod = (x >= 3 && x < 10 && y >= 3 && y < 8) || (x >= 20 && x < 30 && y >= 3 && y < 8);
      if (pod) {
        g.mBlocks.at(x, y).writeForeground(Block());
        g.mSeedBlocks.at(x, y).kind = SeedGenerator::kOpen;
      }
    }
  }
  g.mSeedBlocks.at(5, 6).kind = SeedGenerator::kPodSource;
  g.mBlocks.at(5, 6).writeForeground(Block(205));
  // A kind-5 record over an empty cell is not a source.
  g.mSeedBlocks.at(25, 6).kind = SeedGenerator::kPodSource;
  g.releaseFluids();
  EXPECT_EQ(g.mBlocks.at(5, 6).foreground, Block());
  for (int x = 3; x < 10; ++x) {
    for (int y = 3; y <= 6; ++y) {
      EXPECT_TRUE(g.mBlocks.at(x, y).fluid) << x << ", " << y;
      EXPECT_EQ(g.mBlocks.at(x, y).fluidKind, 1);
    }
  }
  EXPECT_FALSE(g.mBlocks.at(25, 5).fluid);
  EXPECT_FALSE(g.mBlocks.at(12, 5).fluid);
}

// ---- The cave callback ----

struct CallbackResult {
  CaveCell cell;
  SeedBlock user;
};

CallbackResult Ask(SeedGenerator& g, double x, double y, double depth) {
  CaveSample sample;
  sample.position = {x, y};
  sample.distPosY = depth;
  CallbackResult r;
  g.caveCallback(sample, 0.0, r.cell, r.user);
  return r;
}

TEST_F(SeedGeneration, APodCellOutsideEveryBlobFallsThroughToTheLowerBands) {
  // With no blob centres the pods claim only their band's rim (kind 4, set
  // by the band alone); every other answer is kind 12 and the cell falls
  // through. With a centre at each sample the pods claim those cells too.
  SeedGenerator& none = make(11);
  none.mGlooper.field = MakeGlooper({});
  none.mGlooper.radius = 8.0;
  SeedGenerator& near = make(11);
  near.mGlooper.radius = 8.0;
  int fell = 0;
  int claimedWhenNear = 0;
  for (int x = 0; x < 256; x += 3) {
    for (const double depth : {14.0, 20.0, 26.0}) {
      const double y = 150.0 - depth;
      near.mGlooper.field = MakeGlooper({{static_cast<double>(x), y}});
      const CallbackResult fallen = Ask(none, x, y, depth);
      const CallbackResult pod = Ask(near, x, y, depth);
      if (fallen.cell.isCave) {
        EXPECT_EQ(fallen.user.kind, SeedGenerator::kPodWall);
        EXPECT_EQ(fallen.cell.fgBlock, Block(SeedGenerator::kPatternedPodBlock));
        EXPECT_EQ(pod.user.kind, SeedGenerator::kPodWall);
        continue;
      }
      // Below the pods lies deep rock here (the comb band starts lower).
      ++fell;
      EXPECT_EQ(fallen.cell.fgDensity, 1.0f);
      EXPECT_EQ(fallen.cell.fgBlock, Block(SeedGenerator::kSeedRock));
      EXPECT_EQ(fallen.cell.bgBlock, Block(SeedGenerator::kPodWallBackground));
      EXPECT_TRUE(fallen.user.kind == SeedGenerator::kRock || fallen.user.kind == SeedGenerator::kCoralRock);
      if (pod.cell.isCave) {
        ++claimedWhenNear;
        EXPECT_EQ(pod.cell.bgBlock, Block(SeedGenerator::kPodWallBackground));
        EXPECT_TRUE(pod.user.kind == SeedGenerator::kOpen || pod.user.kind == SeedGenerator::kPodSource)
            << pod.user.kind;
        EXPECT_EQ(pod.user.index, 0);
      }
    }
  }
  EXPECT_GT(fell, 0);
  EXPECT_GT(claimedWhenNear, 0);
}

TEST_F(SeedGeneration, TheBandsFollowDepthBelowTheSurface) {
  SeedGenerator& g = make(12);
  g.mGlooper.field = MakeGlooper({});
  g.mGlooper.radius = 8.0;
  int combWalls = 0;
  int combOpen = 0;
  int bubbleRock = 0;
  int bubbleOpen = 0;
  for (int x = 0; x < 256; x += 2) {
    // The middle of the comb band.
    {
      const CallbackResult r = Ask(g, x, 100.0, 50.0);
      EXPECT_TRUE(r.cell.isCave);
      EXPECT_EQ(r.cell.bgBlock.type, SeedGenerator::kCombBackground);
      const HilbertWalls walls = HilbertCellWalls(x % 256, 100, 128);
      EXPECT_EQ(r.cell.bgBlock.aux2, 8 * walls.above + 4 * walls.below + 2 * walls.right + walls.left);
      if (r.cell.fgDensity > 0.0f) {
        ++combWalls;
        EXPECT_EQ(r.user.kind, SeedGenerator::kRim);
        EXPECT_EQ(r.cell.fgBlock, Block(SeedGenerator::kSeedRock));
      } else {
        ++combOpen;
        EXPECT_EQ(r.cell.fgDensity, 0.0f);
      }
    }
    // The middle of the bubble band.
    {
      const CallbackResult r = Ask(g, x, 60.0, 100.0);
      EXPECT_FALSE(r.cell.isCave);
      EXPECT_EQ(r.cell.bgBlock, Block(SeedGenerator::kPodWallBackground));
      if (r.user.kind == SeedGenerator::kRock) {
        ++bubbleRock;
        EXPECT_EQ(r.cell.fgDensity, 1.0f);
      } else {
        ++bubbleOpen;
        EXPECT_EQ(r.user.kind, SeedGenerator::kOpen);
        EXPECT_EQ(r.cell.fgDensity, 0.0f);
      }
    }
    // Far below everything: plain deep rock.
    {
      const CallbackResult r = Ask(g, x, 10.0, 160.0);
      EXPECT_EQ(r.user.kind, SeedGenerator::kRock);
      EXPECT_EQ(r.cell.fgBlock, Block(SeedGenerator::kSeedRock));
    }
  }
  EXPECT_GT(combWalls, 0);
  EXPECT_GT(combOpen, 0);
  EXPECT_GT(bubbleRock, 0);
  EXPECT_GT(bubbleOpen, 0);
  EXPECT_EQ(g.mBubblePoints.size(), 256u);
}

TEST_F(SeedGeneration, TheBubblePatternIsDrawnOnceAtTheFirstBubbleCell) {
  SeedGenerator& g = make(13);
  g.mGlooper.field = MakeGlooper({});
  g.mGlooper.radius = 8.0;
  const Random start = *g.mRandom;
  Ask(g, 40.0, 100.0, 50.0);  // a comb cell draws nothing
  EXPECT_EQ(g.mRandom->state, start.state);
  EXPECT_TRUE(g.mBubblePoints.empty());

  Ask(g, 40.0, 60.0, 100.0);
  ASSERT_EQ(g.mBubblePoints.size(), 256u);
  Random replay = start;
  for (const SeedGenerator::BubblePoint& p : g.mBubblePoints) {
    EXPECT_EQ(p.x, replay.uniform());
    EXPECT_EQ(p.y, replay.uniform());
    EXPECT_EQ(p.radius, SampleNormal(NormalParams{0.03125, 0.015625, 0.0, 1.0}, replay));
  }
  EXPECT_EQ(g.mRandom->state, replay.state);
  Ask(g, 41.0, 60.0, 100.0);
  EXPECT_EQ(g.mRandom->state, replay.state);
}

TEST_F(SeedGeneration, TheNearestBubblePointWrapsAndMatchesAWalkOverEveryPoint) {
  SeedGenerator& g = make(14);
  g.mGlooper.field = MakeGlooper({});
  g.mGlooper.radius = 8.0;
  Ask(g, 40.0, 60.0, 100.0);
  ASSERT_EQ(g.mBubblePoints.size(), 256u);
  Random probe(99);
  for (int n = 0; n < 400; ++n) {
    const double px = probe.uniformReal(-3.0, 3.0);
    const double py = probe.uniformReal(-3.0, 3.0);
    const double qx = px - std::floor(px);
    const double qy = py - std::floor(py);
    int best = 0;
    double bestDistance = 1e300;
    for (int i = 0; i < 256; ++i) {
      const SeedGenerator::BubblePoint& p = g.mBubblePoints[static_cast<std::size_t>(i)];
      for (int shift = 0; shift < 4; ++shift) {
        const double dx = qx - (p.x - (shift & 1));
        const double dy = qy - (p.y - ((shift >> 1) & 1));
        if (dx * dx + dy * dy < bestDistance) {
          bestDistance = dx * dx + dy * dy;
          best = i;
        }
      }
    }
    const auto [index, distance] = g.nearestBubblePoint(px, py);
    EXPECT_EQ(index, best) << px << ", " << py;
    EXPECT_EQ(distance, bestDistance);
  }
}

}  // namespace
}  // namespace tq
