// The dug tunnel of the tunnel-surface connector on a hand-made grid of soil
// under open air: short hops, stone lining and ledges on level stretches
// only, the clay wall opened around a mouth, long walks that arrive and stay
// inside the bounds, and the walks that fail.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "generator/support/grid_paths.h"
#include "generator/support/generator_fixture.h"
#include "generator/support/package_blocks.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::kClayWall;
using test::kMossWall;
using test::kSoil;
using test::kStone;

constexpr std::uint16_t kGraystoneDecorative = 88;
constexpr std::uint16_t kGraystoneFloorEdge = 90;

class SurfaceTunnel : public test::ToolkitTest {
 protected:
  // A tunnel-surface generator whose grid is soil with the given wall on
  // rows 0 .. top and open air without a wall above.
  ConnectorGenerator& ground(int top, std::uint16_t wall, std::uint32_t seed = 7) {
    mFront.reset();
    mRegion = test::MakeRegion(RegionType::ConnectorTunnelSurface, seed);
    ConnectorGenerator& g = test::MakeFrontGenerator<ConnectorGenerator>(mFront, mRegion);
    g.resetForAttempt();
    mFront->random().seed(seed);
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y <= top; ++y) {
        BlockData& cell = g.mBlocks.at(x, y);
        cell.writeForeground(Block(kSoil));
        cell.foregroundExtra = 1;
        cell.writeBackground(Block(wall));
      }
    }
    return g;
  }

  Random& random() { return mFront->random(); }

  static bool Solid(const BlockData& cell) {
    return !cell.empty() && !IsPassableCollision(GetBlockInfo(cell.foreground.type, true).collision);
  }

  // The cells of the grid's rect whose foreground is of the type.
  static std::vector<sf::Vector2i> Cells(const ConnectorGenerator& g, std::uint16_t type, sf::IntRect area) {
    std::vector<sf::Vector2i> cells;
    for (int x = area.left; x < area.left + area.width; ++x) {
      for (int y = area.top - area.height + 1; y <= area.top; ++y) {
        if (g.mBlocks.at(x, y).foreground.type == type) cells.emplace_back(x, y);
      }
    }
    return cells;
  }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
};

double Distance(sf::Vector2i a, sf::Vector2i b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(SurfaceTunnel, AHopWithinOneStepIsOneSegmentLinedAndLedgedOnlyWhenLevel) {
  struct Case {
    const char* what;
    sf::Vector2i target;
    bool level;
  };
  const sf::Vector2i start(100, 72);
  for (const Case& c : {Case{"across", {102, 72}, true}, Case{"upwards", {100, 74}, false}}) {
    SCOPED_TRACE(c.what);
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(seed);
      ConnectorGenerator& g = ground(150, kMossWall, seed);
      g.digSurfaceTunnel(random(), start.x, start.y, c.target.x, c.target.y, 1.0f, 0.0f);
      const sf::IntRect area(88, 86, 26, 28);

      // Air around the two carved cells (but for the ledges at the walls),
      // never further than the widest inner radius (3.5, and a cell of
      // truncation).
      const sf::Vector2i second = c.level ? sf::Vector2i(101, 72) : sf::Vector2i(100, 73);
      for (const sf::Vector2i& p : {start, second, start + sf::Vector2i(0, 2)}) {
        EXPECT_TRUE(g.mBlocks.at(p).empty()) << p.x << "," << p.y;
      }
      for (const sf::Vector2i& p : Cells(g, 0, area)) {
        EXPECT_LE(std::min(Distance(p, start), Distance(p, second)), 4.5) << p.x << "," << p.y;
      }
      // The lining: marked stone in the ring of a level stretch only.
      const std::vector<sf::Vector2i> stone = Cells(g, kStone, area);
      EXPECT_EQ(stone.empty(), !c.level);
      for (const sf::Vector2i& p : stone) {
        EXPECT_EQ(g.mBlocks.at(p).foregroundExtra, 1);
        EXPECT_LE(std::min(Distance(p, start), Distance(p, second)), 6.5) << p.x << "," << p.y;
      }
      // Moss walls near the tunnel become clay; further off they stay.
      EXPECT_EQ(g.mBlocks.at(start + sf::Vector2i(0, 3)).background.type, kClayWall);
      EXPECT_EQ(g.mBlocks.at(start + sf::Vector2i(9, 0)).background.type, kMossWall);
      EXPECT_EQ(g.mBlocks.at(start + sf::Vector2i(9, 0)).foreground.type, kSoil);

      // Ledges on row 72 of the level hop: a floor edge beside a decorative
      // block on its wall side, variant 1 when the wall is on its left.
      const std::vector<sf::Vector2i> edges = Cells(g, kGraystoneFloorEdge, area);
      EXPECT_EQ(edges.empty(), !c.level);
      for (const sf::Vector2i& p : edges) {
        const bool wallLeft = g.mBlocks.at(p.x - 1, p.y).foreground.type == kGraystoneDecorative;
        const bool wallRight = g.mBlocks.at(p.x + 1, p.y).foreground.type == kGraystoneDecorative;
        EXPECT_TRUE(wallLeft || wallRight) << p.x << "," << p.y;
        EXPECT_EQ(g.mBlocks.at(p).foreground.variant, wallLeft ? 1 : 0);
        EXPECT_TRUE(p.y == 72 || p.y == 71) << p.y;
      }
    }
  }
}

TEST_F(SurfaceTunnel, WhereTheTunnelMeetsTheOpenAirTheClayWallAroundItGoes) {
  // Ground up to row 99; the first carved cell, at row 100, has no wall.
  ConnectorGenerator& g = ground(99, kClayWall);
  g.digSurfaceTunnel(random(), 100, 100, 100, 102, 0.0f, 1.0f);
  struct Case {
    sf::Vector2i cell;
    bool open;
  };
  const Case cases[] = {
      {{100, 97}, true}, {{102, 98}, true}, {{98, 99}, true},  {{103, 99}, false},
      {{100, 96}, false}, {{96, 99}, false}, {{104, 99}, false}, {{100, 90}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(g.mBlocks.at(c.cell).background.type, c.open ? 0 : kClayWall) << c.cell.x << "," << c.cell.y;
  }
}

TEST_F(SurfaceTunnel, LongWalksArriveJoinTheirEndsAndGrowTheBounds) {
  struct Case {
    sf::Vector2i start, target;
    float dx, dy;
  };
  const Case cases[] = {
      {{80, 70}, {150, 125}, 1.0f, 0.0f},
      {{160, 60}, {120, 125}, -1.0f, 0.1f},
      // Heading away from the target at first.
      {{120, 80}, {160, 125}, -1.0f, 0.0f},
      {{128, 90}, {128, 125}, 1.0f, -0.2f},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << " seed " << seed);
      ConnectorGenerator& g = ground(120, kClayWall, seed);
      g.mBounds = sf::IntRect(100 + kWorldFrame, 200 + kWorldFrame, 10, 10);
      const sf::IntRect before = g.mBounds;
      test::LogCapture log;
      g.digSurfaceTunnel(random(), c.start.x, c.start.y, c.target.x, c.target.y, c.dx, c.dy);
      EXPECT_FALSE(log.contains("Couldn't dig tunnel!"));
      EXPECT_TRUE(g.mBlocks.at(c.start).empty());
      EXPECT_TRUE(g.mBlocks.at(c.target).empty());
      EXPECT_TRUE(test::Connected(g.mBlocks, c.start, c.target, &SurfaceTunnel::Solid));
      // The bounds keep what they held and take every cell the tunnel
      // opened with four cells to spare.
      EXPECT_EQ(UnionRect(g.mBounds, before), g.mBounds);
      for (int x = 0; x < 256; ++x) {
        for (int y = 0; y <= 120; ++y) {
          if (!g.mBlocks.at(x, y).empty()) continue;
          ASSERT_TRUE(InsideRect(g.mBounds, {x + kWorldFrame, y + kWorldFrame}, 3)) << x << "," << y;
        }
      }
      // It broke out into the open air below its end: some ground under
      // the surface lost its wall (only a mouth removes walls).
      int opened = 0;
      for (int x = 0; x < 256; ++x) {
        for (int y = 116; y <= 120; ++y) opened += g.mBlocks.at(x, y).background.type == 0;
      }
      EXPECT_GT(opened, 0);
    }
  }
}

TEST_F(SurfaceTunnel, ATunnelTouchingTheGridsEdgeFailsTheAttempt) {
  struct Case {
    sf::Vector2i start, target;
  };
  for (const Case& c : {Case{{3, 100}, {5, 100}}, Case{{120, 252}, {122, 252}}, Case{{250, 2}, {250, 4}}}) {
    ConnectorGenerator& g = ground(254, kClayWall);
    try {
      g.digSurfaceTunnel(random(), c.start.x, c.start.y, c.target.x, c.target.y, 1.0f, 0.0f);
      ADD_FAILURE() << "no error at " << c.start.x << "," << c.start.y;
    } catch (const WorldGeneratorError& e) {
      EXPECT_STREQ(e.what(), "Tunnel went out of bounds.");
    }
  }
}

TEST_F(SurfaceTunnel, AWalkThatCannotArriveWarnsAndCarvesNothing) {
  ConnectorGenerator& g = ground(120, kClayWall);
  const Array2D<BlockData> before = g.mBlocks;
  const sf::IntRect bounds = g.mBounds;
  test::LogCapture log;
  g.digSurfaceTunnel(random(), 100, 100, 100000, 100, 1.0f, 0.0f);
  EXPECT_EQ(log.count("Couldn't dig tunnel!"), 1);
  EXPECT_TRUE(test::SameCells(before, g.mBlocks));
  EXPECT_EQ(g.mBounds, bounds);
}

}  // namespace
}  // namespace tq
