// The connector's wall decorations over the built default package: the grid
// queries on small hand-made grids, then moss and clay walls over a cave
// pocket in rock, replayed cell by cell from the seed's noise.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "generator/support/generator_fixture.h"
#include "generator/support/golden_regions.h"
#include "generator/support/package_blocks.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/toolkit/gridqueries.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::kBluestoneWall;
using test::kClayWall;
using test::kGraystone;
using test::kIndestructium;
using test::kLadderIron;
using test::kMossWall;
using test::kStone;

constexpr std::uint16_t kClayVineWall = 15;
constexpr std::uint16_t kClayVineWallDense = 16;
constexpr std::uint16_t kClayWallPatchy = 18;
constexpr std::uint16_t kClayWallReallyPatchy = 19;

class GridQueriesTest : public test::DefaultPackageRegions {
 protected:
  // An open 20 x 20 grid whose outside cell is air.
  Array2D<BlockData> grid{20, 20, BlockData()};
  void put(int x, int y, std::uint16_t block = kGraystone) { grid.at(x, y).foreground = Block(block); }
};

TEST_F(GridQueriesTest, DistanceIsToTheNearestCollidingCellWithinSquaredDistanceFive) {
  struct Case {
    int dx, dy;
    std::uint16_t block;
    double expected;
  };
  for (const Case& c : {Case{0, 0, kGraystone, 0.0}, Case{1, 0, kGraystone, 1.0}, Case{-1, -1, kGraystone, std::sqrt(2.0)},
                        Case{0, 2, kGraystone, 2.0}, Case{-2, 1, kGraystone, std::sqrt(5.0)},
                        Case{2, 2, kGraystone, -1.0}, Case{3, 0, kGraystone, -1.0},
                        // A ladder collides too: any collision counts.
                        Case{1, 1, kLadderIron, std::sqrt(2.0)}}) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    grid = Array2D<BlockData>(20, 20, BlockData());
    put(10 + c.dx, 10 + c.dy, c.block);
    EXPECT_DOUBLE_EQ(DistanceToSolid(grid, 10, 10), c.expected);
  }
  // The nearest wins whatever the scan order meets first.
  put(8, 10);
  put(11, 11);
  EXPECT_DOUBLE_EQ(DistanceToSolid(grid, 10, 10), std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(DistanceToSolid(Array2D<BlockData>(20, 20, BlockData()), 10, 10), -1.0);
}

TEST_F(GridQueriesTest, ASolidSquareNeedsAllTwentyFiveCellsAndReadsTheOutsideCellBeyondTheGrid) {
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 20; ++y) put(x, y);
  }
  EXPECT_TRUE(IsSolidSquare(grid, 10, 10));
  // The square reaches past the edge, where the outside cell is air.
  EXPECT_TRUE(IsSolidSquare(grid, 2, 17));
  EXPECT_FALSE(IsSolidSquare(grid, 1, 10));
  EXPECT_FALSE(IsSolidSquare(grid, 10, 18));
  // One open corner, or the centre open.
  for (const auto& [x, y] : {std::pair{12, 12}, std::pair{8, 12}, std::pair{10, 10}}) {
    Array2D<BlockData> holed = grid;
    holed.at(x, y).foreground = Block();
    EXPECT_FALSE(IsSolidSquare(holed, 10, 10)) << x << "," << y;
  }
}

// ---- Wall decorations ----

class ConnectorWallsTest : public test::DefaultPackageRegions {
 protected:
  static constexpr std::uint32_t kSeed = 4242;
  // The box of the fixture: rock over a background of the wall, with an
  // open pocket in it; the rect covers the whole box.
  static constexpr int kLeft = 100;
  static constexpr int kTop = 150;
  static constexpr int kWidth = 70;
  static constexpr int kHeight = 60;
  static sf::IntRect rect() { return {kLeft, kTop, kWidth, kHeight}; }

  ConnectorGenerator& make(std::uint16_t connectorWall, std::uint16_t backWall, bool pocket = true) {
    mFront.reset();
    mRegion = test::MakeRegion(RegionType::ConnectorTunnel, kSeed);
    mFront = std::make_unique<WorldGenerator>(mRegion);
    auto* g = dynamic_cast<ConnectorGenerator*>(mFront->impl());
    EXPECT_NE(g, nullptr);
    g->resetForAttempt();
    mFront->random().seed(kSeed);
    g->mWallBlock = connectorWall;
    for (int x = kLeft; x < kLeft + kWidth; ++x) {
      for (int y = kTop - kHeight + 1; y <= kTop; ++y) {
        BlockData& cell = g->mBlocks.at(x, y);
        const bool open = pocket && x >= kLeft + 6 && x < kLeft + kWidth - 6 && y > kTop - kHeight + 8 && y < kTop - 8;
        cell.foreground = Block(open ? 0 : kGraystone);
        cell.background = Block(backWall);
      }
    }
    if (pocket) {
      // A pillar, and lone blocks that take no objects though they are
      // not buried.
      for (int y = kTop - 40; y < kTop - 30; ++y) g->mBlocks.at(kLeft + 35, y).foreground = Block(kGraystone);
      for (int x = kLeft + 8; x < kLeft + kWidth - 8; x += 3) {
        g->mBlocks.at(x, kTop - 20).foreground = Block(x < kLeft + 35 ? kStone : kIndestructium);
      }
      // A cell of another wall is left alone.
      g->mBlocks.at(kLeft + 25, kTop - 25).background = Block(kBluestoneWall);
    }
    return *g;
  }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
};

// What a cell's wall becomes and whether it is an object candidate, from
// the noise alone.
struct Expected {
  std::uint16_t wall = 0;
  bool candidate = false;
};

Expected ReplayWall(const Array2D<BlockData>& before, const Random& noise, bool moss, int x, int y) {
  const std::uint16_t plain = moss ? kMossWall : kClayWall;
  double d = DistanceToSolid(before, x, y);
  if (d < 0) d = 6;
  const double e = 6 * noise.noise(0.1 * x, 0.1 * y, 0) + d;
  Expected out;
  out.wall = e <= 3 ? plain : (moss ? kClayVineWall : kClayWallReallyPatchy);
  if (static_cast<float>(noise.noise(0.13, 0.2 * x, 0.2 * y)) >= 0.3f) out.wall = plain;
  if (out.wall == plain && static_cast<float>(noise.noise(0.7, 0.3 * x, 0.3 * y)) >= 0.3f) {
    out.wall = moss ? kClayVineWallDense : kClayWallPatchy;
  }
  const std::uint16_t front = before.at(x, y).foreground.type;
  if (front == kIndestructium || front == kStone || IsSolidSquare(before, x, y)) return out;
  if (!moss && !BlocksMatch(out.wall, kClayWall, false)) return out;
  float v = static_cast<float>(noise.noise(0.12 * x, 0.12 * y, 0));
  if (!moss && e < 3) v = static_cast<float>(v + 0.5);
  out.candidate = v > 0.25f;
  return out;
}

TEST_F(ConnectorWallsTest, MossAndClayWallsFollowTheNoiseWithOneDrawPerObjectCandidate) {
  for (const bool moss : {true, false}) {
    SCOPED_TRACE(moss ? "moss" : "clay");
    const std::uint16_t wall = moss ? kMossWall : kClayWall;
    ConnectorGenerator& g = make(wall, wall);
    const Array2D<BlockData> before = g.mBlocks;
    Random draws = *g.mRandom;
    std::set<std::pair<int, int>> drawn;
    int plainLeft = 0;
    int open = 0;
    g.decorateWalls(rect(), wall);
    for (int x = kLeft; x < kLeft + kWidth; ++x) {
      for (int y = kTop - 1; y > kTop - kHeight + 1; --y) {
        if (before.at(x, y).background.type != wall) continue;
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const Expected e = ReplayWall(before, *g.mRandom, moss, x, y);
        const Block& got = g.mBlocks.at(x, y).background;
        ASSERT_EQ(got.type, e.wall);
        EXPECT_EQ(got.packedState(), 0u);
        EXPECT_EQ(g.mBlocks.at(x, y).backgroundExtra, 0);
        plainLeft += got.type == wall;
        open += before.at(x, y).foreground.type == 0 && DistanceToSolid(before, x, y) < 0;
        if (e.candidate && draws.uniform() < 0.5) drawn.insert({x, y});
      }
    }
    // Exactly one draw per candidate, none elsewhere.
    EXPECT_EQ(g.mRandom->state, draws.state);
    // Open cells far from the rock exist, and some cells keep the plain wall.
    EXPECT_GT(open, 100);
    EXPECT_GT(plainLeft, 0);
    // The rect's top and bottom rows and the other wall are untouched.
    for (int x = kLeft; x < kLeft + kWidth; ++x) {
      EXPECT_EQ(g.mBlocks.at(x, kTop).background.type, wall);
      EXPECT_EQ(g.mBlocks.at(x, kTop - kHeight + 1).background.type, wall);
    }
    EXPECT_EQ(g.mBlocks.at(kLeft + 25, kTop - 25).background.type, kBluestoneWall);
    // Objects only where a passing draw was made, of the branch's kind.
    const ResourceID type = GetResourceID(moss ? "wo/moss_wall_mushrooms" : "wo/rock_wall_crystals");
    ASSERT_FALSE(g.mObjects[1].empty());
    for (const WorldObjectInfo& woi : g.mObjects[1]) {
      EXPECT_EQ(woi.type, type);
      EXPECT_EQ(woi.kind, WorldObjectType::WorldObject);
      EXPECT_TRUE(drawn.count({woi.x, woi.y})) << woi.x << "," << woi.y;
    }
    for (int layer : {0, 2, 3}) EXPECT_TRUE(g.mObjects[layer].empty());
  }
}

TEST_F(ConnectorWallsTest, AnotherConnectorWallOrWallArgumentLeavesTheGridAndTheDrawsAlone) {
  struct Case {
    std::uint16_t connectorWall, backWall, argument;
  };
  for (const Case& c : {Case{kBluestoneWall, kBluestoneWall, kBluestoneWall}, Case{kBluestoneWall, kMossWall, kMossWall},
                        Case{kMossWall, kMossWall, kClayWall}}) {
    SCOPED_TRACE(testing::Message() << c.connectorWall << " " << c.argument);
    ConnectorGenerator& g = make(c.connectorWall, c.backWall);
    const Array2D<BlockData> before = g.mBlocks;
    const std::uint32_t state = g.mRandom->state;
    g.decorateWalls(rect(), c.argument);
    EXPECT_EQ(g.mRandom->state, state);
    for (int x = kLeft; x < kLeft + kWidth; ++x) {
      for (int y = kTop - kHeight + 1; y <= kTop; ++y) {
        ASSERT_EQ(g.mBlocks.at(x, y).background, before.at(x, y).background) << x << "," << y;
      }
    }
    EXPECT_TRUE(g.mObjects[1].empty());
  }
}

TEST_F(ConnectorWallsTest, WallsBuriedInRockAreVariedButGetNoObjectsAndCostNoDraws) {
  for (const std::uint16_t wall : {kMossWall, kClayWall}) {
    ConnectorGenerator& g = make(wall, wall, false);
    const std::uint32_t state = g.mRandom->state;
    // Every visited cell lies two cells inside the rock box.
    g.decorateWalls({kLeft + 2, kTop - 1, kWidth - 4, kHeight - 2}, wall);
    EXPECT_EQ(g.mRandom->state, state) << wall;
    EXPECT_TRUE(g.mObjects[1].empty()) << wall;
    int varied = 0;
    for (int x = kLeft + 2; x < kLeft + kWidth - 2; ++x) varied += g.mBlocks.at(x, kTop - 10).background.type != wall;
    EXPECT_GT(varied, 0) << wall;
  }
}

TEST_F(ConnectorWallsTest, TheSameSeedGivesTheSameWallsAndObjects) {
  auto run = [this]() {
    ConnectorGenerator& g = make(kClayWall, kClayWall);
    g.decorateWalls(rect(), kClayWall);
    std::vector<std::uint16_t> walls;
    for (int x = kLeft; x < kLeft + kWidth; ++x) {
      for (int y = kTop - kHeight + 1; y <= kTop; ++y) walls.push_back(g.mBlocks.at(x, y).background.type);
    }
    std::vector<std::pair<int, int>> objects;
    for (const WorldObjectInfo& woi : g.mObjects[1]) objects.emplace_back(woi.x, woi.y);
    return std::pair{walls, objects};
  };
  const auto first = run();
  EXPECT_EQ(run(), first);
  EXPECT_FALSE(first.second.empty());
}

}  // namespace
}  // namespace tq
