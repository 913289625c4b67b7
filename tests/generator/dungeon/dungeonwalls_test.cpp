// The dungeon's wall passes over the built default package: blue-stone
// variants and moss and clay walls over a cave pocket in rock, replayed
// cell by cell from the seed's noise and draws.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "generator/support/generator_fixture.h"
#include "generator/support/golden_regions.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/generator/toolkit/gridqueries.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

constexpr std::uint16_t kIndestructium = 1;
constexpr std::uint16_t kBluestoneRaisedWall = 10;
constexpr std::uint16_t kBluestoneWall = 12;
constexpr std::uint16_t kBluestoneWideWall = 13;
constexpr std::uint16_t kClayVineWall = 15;
constexpr std::uint16_t kClayVineWallDense = 16;
constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kClayWallPatchy = 18;
constexpr std::uint16_t kClayWallReallyPatchy = 19;
constexpr std::uint16_t kMossWall = 43;
constexpr std::uint16_t kGraystone = 81;
constexpr std::uint16_t kStone = 214;

float Single(double value) { return static_cast<float>(value); }

class DungeonWallsTest : public test::DefaultPackageRegions {
 protected:
  static constexpr std::uint32_t kSeed = 977;
  // The rock box of the fixture, with an open pocket in it.
  static constexpr int kLeft = 20;
  static constexpr int kBottom = 20;
  static constexpr int kWidth = 80;
  static constexpr int kHeight = 70;

  DungeonGenerator& make() {
    mGenerator.reset();
    mRegion = test::MakeRegion(RegionType::ConnectorTunnel, kSeed);
    mFront = std::make_unique<WorldGenerator>(mRegion);
    mGenerator = std::make_unique<DungeonGenerator>(mFront.get(), &mFront->random());
    mGenerator->resetForAttempt();
    mFront->random().seed(kSeed);
    return *mGenerator;
  }

  // Rock over a background split into moss (left) and clay (right), with an
  // open pocket, a pillar, lone STONE and INDESTRUCTIUM blocks, a strip of
  // clay vines in the moss half, a blue-stone cell and a moss top row.
  DungeonGenerator& makeCave() {
    DungeonGenerator& g = make();
    for (int x = kLeft; x < kLeft + kWidth; ++x) {
      for (int y = kBottom; y < kBottom + kHeight; ++y) {
        BlockData& cell = g.mBlocks.at(x, y);
        const bool open = x >= kLeft + 6 && x < kLeft + kWidth - 6 && y >= kBottom + 8 && y < kBottom + kHeight - 8;
        cell.foreground = Block(open ? 0 : kGraystone);
        cell.background = Block(x < kLeft + kWidth / 2 ? kMossWall : kClayWall);
      }
    }
    for (int y = kBottom + 30; y < kBottom + 40; ++y) g.mBlocks.at(kLeft + 40, y).foreground = Block(kGraystone);
    for (int x = kLeft + 8; x < kLeft + kWidth - 8; x += 3) {
      g.mBlocks.at(x, kBottom + 50).foreground = Block(x % 2 ? kStone : kIndestructium);
    }
    for (int x = kLeft + 10; x < kLeft + 30; ++x) g.mBlocks.at(x, kBottom + 20).background = Block(kClayVineWall);
    g.mBlocks.at(kLeft + 45, kBottom + 45).background = Block(kBluestoneWall);
    const int top = g.mBlocks.height() - 1;
    for (int x = kLeft; x < kLeft + kWidth; ++x) {
      g.mBlocks.at(x, top).background = Block(kMossWall);
      g.mBlocks.at(x, top - 1).background = Block(kMossWall);
      g.mBlocks.at(x, top - 3).foreground = Block(kGraystone);
    }
    return g;
  }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
  std::unique_ptr<DungeonGenerator> mGenerator;
};

TEST_F(DungeonWallsTest, BluestoneWallsBecomeRaisedWideOrDecoratedAtTheDungeonThresholds) {
  DungeonGenerator& g = make();
  for (int x = 10; x < 90; ++x) {
    for (int y = 10; y < 90; ++y) g.mBlocks.at(x, y).background = Block(x == 50 ? kMossWall : kBluestoneWall);
  }
  const Array2D<BlockData> before = g.mBlocks;
  Random draws = *g.mRandom;
  g.varyBluestoneWalls();

  int raisedAtCorridorOnly = 0;
  int wideAtCorridorOnly = 0;
  for (int x = 0; x < before.width(); ++x) {
    for (int y = 0; y < before.height(); ++y) {
      const Block& got = g.mBlocks.at(x, y).background;
      if (before.at(x, y).background.type != kBluestoneWall) {
        ASSERT_EQ(got, before.at(x, y).background) << x << "," << y;
        continue;
      }
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const double coarse = draws.noise(0.4 * (x / 2), 0.4 * (y / 2), 0);
      const double fine = draws.noise(0.2 * x, 0.2 * y, 0);
      Block expected(kBluestoneWall);
      if (coarse > 0.42) {
        expected = Block(kBluestoneRaisedWall);
      } else if (fine > 0.4) {
        expected = Block(kBluestoneWideWall);
      } else {
        SetRandomDecoration(draws, expected, false);
        raisedAtCorridorOnly += coarse > 0.3;
        wideAtCorridorOnly += coarse <= 0.3 && fine > 0.3;
      }
      ASSERT_EQ(got, expected);
    }
  }
  // Exactly the decorator's draws (if the wall decorates), in scan order.
  EXPECT_EQ(g.mRandom->state, draws.state);
  // Walls the corridor's lower thresholds would have changed stay plain here.
  EXPECT_GT(raisedAtCorridorOnly, 0);
  EXPECT_GT(wideAtCorridorOnly, 0);
  for (int layer = 0; layer < 4; ++layer) EXPECT_TRUE(g.mObjects[layer].empty());
}

TEST_F(DungeonWallsTest, MossAndClayWallsFollowTheNoiseWithTheirDrawsInScanOrder) {
  DungeonGenerator& g = makeCave();
  const Array2D<BlockData> before = g.mBlocks;
  Random draws = *g.mRandom;
  g.decorateWalls();

  std::set<std::pair<int, int>> mushrooms;
  std::set<std::pair<int, int>> crystals;
  int nearMoss = 0;
  int farVines = 0;
  int mossDecorated = 0;
  int visitedVines = 0;
  for (int x = 0; x < before.width(); ++x) {
    for (int y = before.height() - 2; y >= 0; --y) {
      const Block& was = before.at(x, y).background;
      const bool clay = BlocksMatch(was.type, kClayWall, false);
      const bool moss = !clay && BlocksMatch(was.type, kMossWall, false);
      const Block& got = g.mBlocks.at(x, y).background;
      if (!clay && !moss) {
        ASSERT_EQ(got, was) << x << "," << y;
        continue;
      }
      SCOPED_TRACE(testing::Message() << x << "," << y);
      visitedVines += was.type == kClayVineWall;
      double d = DistanceToSolid(before, x, y);
      if (d < 0) d = 6;
      const double base = draws.noise(0.1 * x, 0.1 * y, 0);
      const double v = 6 * base + d;
      const bool back = Single(draws.noise(0.13, 0.2 * x, 0.2 * y)) >= 0.3f;
      Block expected(moss ? (v <= 3 ? kMossWall : kClayVineWall) : (v <= 3 ? kClayWall : kClayWallReallyPatchy));
      if (back) expected = Block(moss ? kMossWall : kClayWall);
      if (expected.type == (moss ? kMossWall : kClayWall)) {
        if (Single(draws.noise(0.7, 0.3 * x, 0.3 * y)) >= 0.3f) {
          expected = Block(moss ? kClayVineWallDense : kClayWallPatchy);
        } else if (moss) {
          SetRandomDecoration(draws, expected, false);
          mossDecorated += expected != Block(kMossWall);
        }
      }
      ASSERT_EQ(got, expected);
      // The base choice: moss next to rock up to a noise of 1/3, far from
      // it only below -0.5.
      if (moss && !back && base > -0.5 && base <= 1.0 / 3) {
        nearMoss += d == 1 && got.type != kClayVineWall;
        farVines += d == 6 && got.type == kClayVineWall;
      }

      const std::uint16_t front = before.at(x, y).foreground.type;
      if (front == kIndestructium || front == kStone) continue;
      if (clay && !BlocksMatch(got.type, kClayWall, false)) continue;
      if (IsSolidSquare(before, x, y)) continue;
      float n = Single(draws.noise(0.12 * x, 0.12 * y, 0));
      if (clay && v < 3) n = Single(n + 0.5);
      if (n <= 0.25f) continue;
      if (draws.uniform() < (clay ? 0.2 : 0.3)) (clay ? crystals : mushrooms).insert({x, y});
    }
  }
  // One decorator draw per plain moss wall left plain, one draw per object
  // candidate, nothing else.
  EXPECT_EQ(g.mRandom->state, draws.state);
  EXPECT_GT(nearMoss, 0);
  EXPECT_GT(farVines, 0);
  EXPECT_GT(mossDecorated, 0);
  EXPECT_GT(visitedVines, 0);

  const ResourceID mushroom = GetResourceID("wo/moss_wall_mushrooms");
  const ResourceID crystal = GetResourceID("wo/rock_wall_crystals");
  int placed[2] = {0, 0};
  for (const WorldObjectInfo& woi : g.mObjects[1]) {
    SCOPED_TRACE(testing::Message() << woi.x << "," << woi.y);
    EXPECT_EQ(woi.kind, WorldObjectType::WorldObject);
    ASSERT_TRUE(woi.type == mushroom || woi.type == crystal);
    const bool isCrystal = woi.type == crystal;
    EXPECT_TRUE((isCrystal ? crystals : mushrooms).count({woi.x, woi.y}));
    ++placed[isCrystal];
  }
  EXPECT_GT(placed[0], 0);
  EXPECT_GT(placed[1], 0);
  for (int layer : {0, 2, 3}) EXPECT_TRUE(g.mObjects[layer].empty());
}

TEST_F(DungeonWallsTest, StoneIndestructiumBuriedCellsAndTheTopRowTakeNoObjects) {
  DungeonGenerator& g = makeCave();
  const Array2D<BlockData> before = g.mBlocks;
  g.decorateWalls();
  const int top = g.mBlocks.height() - 1;
  for (int x = 0; x < g.mBlocks.width(); ++x) ASSERT_EQ(g.mBlocks.at(x, top).background, before.at(x, top).background);

  int variedLone = 0;
  for (int x = kLeft + 8; x < kLeft + kWidth - 8; x += 3) {
    variedLone += g.mBlocks.at(x, kBottom + 50).background != before.at(x, kBottom + 50).background;
  }
  EXPECT_GT(variedLone, 0);
  for (const WorldObjectInfo& woi : g.mObjects[1]) {
    const std::uint16_t front = before.at(woi.x, woi.y).foreground.type;
    EXPECT_NE(front, kStone) << woi.x << "," << woi.y;
    EXPECT_NE(front, kIndestructium) << woi.x << "," << woi.y;
    EXPECT_FALSE(IsSolidSquare(before, woi.x, woi.y)) << woi.x << "," << woi.y;
    EXPECT_LT(woi.y, top);
  }
}

TEST_F(DungeonWallsTest, WallsBuriedInRockAreVariedWithoutObjectDraws) {
  // A solid box of clay: no cell is an object candidate, so the pass draws
  // nothing at all.
  DungeonGenerator& g = make();
  for (int x = 40; x < 80; ++x) {
    for (int y = 40; y < 80; ++y) {
      g.mBlocks.at(x, y).foreground = Block(kGraystone);
      if (x >= 42 && x < 78 && y >= 42 && y < 78) g.mBlocks.at(x, y).background = Block(kClayWall);
    }
  }
  const std::uint32_t state = g.mRandom->state;
  g.decorateWalls();
  EXPECT_EQ(g.mRandom->state, state);
  EXPECT_TRUE(g.mObjects[1].empty());
  int varied = 0;
  for (int x = 42; x < 78; ++x) varied += g.mBlocks.at(x, 60).background.type != kClayWall;
  EXPECT_GT(varied, 0);
}

}  // namespace
}  // namespace tq
