// The town's tunnel (the entrance template the features ask for, the far
// end kept 16 blocks from the edges, a failed entrance stamp, a walk that
// never arrives, a carve that leaves the grid, the carve itself) and the
// dressing of the underground.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "generator/town/town_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/gridqueries.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

using test::LogCapture;
using Town = test::TownTest;

RegionFeature EntranceFeature(RegionPosition position, const char* templateName) {
  RegionFeature feature;
  feature.type = 256;
  feature.position = position;
  feature.templateId = GetResourceID(templateName);
  return feature;
}

TEST_F(Town, TheEntranceTemplateComesFromTheFeaturesOrTheStockOne) {
  const Template* stock = GetTemplateByName("template/connectors/cave_tunnel_entrance");
  const Template* well = GetTemplateByName("template/town/well_2");
  struct Case {
    const char* what;
    std::vector<RegionFeature> features;
    bool tunnel;
    const Template* expected;
    int invalid;  // "Invalid position" warnings
    int stockWarning;
  };
  const Case cases[] = {
      {"no tunnel, no feature", {}, false, nullptr, 0, 0},
      {"a tunnel without a feature", {}, true, stock, 0, 1},
      {"the last good feature wins",
       {EntranceFeature(RegionPosition::TunnelCenter, "template/town/well_1"),
        EntranceFeature(RegionPosition::TownDoorUnderground, "template/town/well_2")},
       true, well, 0, 0},
      {"a feature at another position is ignored",
       {EntranceFeature(RegionPosition::Standard, "template/town/well_1")}, true, stock, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Region r = TownRegion();
    r.features = c.features;
    TownGenerator& g = make(std::move(r));
    LogCapture log;
    EXPECT_EQ(g.findEntranceTemplate(c.tunnel), c.expected);
    EXPECT_EQ(log.count("Invalid position RP_STANDARD for connector tunnel-surface"), c.invalid);
    EXPECT_EQ(log.count("No entrance template specified for connector tunnel-surface"), c.stockWarning);
  }
}

TEST_F(Town, TheTunnelEndsAtTheSurfaceAtLeastSixteenFromEitherEdge) {
  const Template* entrance = GetTemplateByName("template/connectors/cave_tunnel_entrance");
  std::set<int> ends;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    TownGenerator& g = make(TownRegion(seed));
    random().seed(seed);
    LayGround(g);
    // A town hard against one edge or the other.
    const bool westEdge = seed % 2 == 0;
    const TownGenerator::TunnelPlan plan = westEdge ? g.planTunnel(entrance, 0, 0) : g.planTunnel(entrance, 256, 256);
    EXPECT_GE(plan.end.x, 16);
    EXPECT_LE(plan.end.x, 240);
    EXPECT_EQ(plan.end.y, 32);
    EXPECT_GE(plan.dirY, 0.0f);
    EXPECT_LT(plan.dirY, 0.2f);
    ends.insert(plan.end.x);
    // The entrance's door cell lies in the stamped entrance, under the
    // tunnel's start.
    if (plan.entrance != sf::Vector2i(0, 0)) {
      EXPECT_LE(std::abs(plan.entrance.x - (plan.start.x - 5 * plan.side)), 2);
      EXPECT_EQ(plan.entrance.y, plan.start.y - 3);
      EXPECT_LE(plan.entrance.y, 32 - 16 + 1);
    }
  }
  EXPECT_TRUE(ends.count(16) == 1 || ends.count(240) == 1);
}

TEST_F(Town, ANullEntranceThrowsAndAFailedStampAnswersTheOrigin) {
  TownGenerator& g = make(TownRegion());
  try {
    g.placeTunnelEntrance(nullptr, 100, 10);
    ADD_FAILURE() << "no error";
  } catch (const WorldGeneratorError& error) {
    EXPECT_STREQ(error.what(), "Bad template for place tunnel entrance");
  }
  const Template* entrance = GetTemplateByName("template/connectors/cave_tunnel_entrance");
  LogCapture quiet;
  EXPECT_EQ(g.placeTunnelEntrance(entrance, -4000, 10), sf::Vector2i(0, 0));
  EXPECT_TRUE(g.mObjects[0].empty());
}

TEST_F(Town, AFailedEntranceStampStillDigsTheTunnelInAWholeTown) {
  // The entrance template is all air: the stamp changes nothing and fails.
  test::InstallTemplate(Picture("template/test/air_entrance", {"..."}, 1, 0));
  Region r = TownRegion(5);
  RegionDoor door;
  door.wo = GetResourceID("wo/door_internal");
  door.position = RegionPosition::TunnelCenter;
  r.doors = {door};
  r.features = {EntranceFeature(RegionPosition::TunnelCenter, "template/test/air_entrance")};
  TownGenerator& g = make(std::move(r));
  LogCapture quiet;
  g.generate();
  EXPECT_EQ(g.mPlan.tunnelEntrance, sf::Vector2i(0, 0));
  // Dug anyway: open cells under the ground.
  int open = 0;
  for (int x = 0; x < 256; ++x) {
    for (int y = 2; y < 28; ++y) open += g.mBlocks.at(x, y).foreground.type == 0;
  }
  EXPECT_GT(open, 40);
}

TEST_F(Town, AWalkThatNeverArrivesDigsNothingAndACarveOffTheGridThrows) {
  TownGenerator& g = make(TownRegion());
  LayGround(g);
  const Array2D<BlockData> before = g.mBlocks;
  {
    LogCapture log;
    g.digTunnel(random(), 100, 10, 100 + 60000, 10, 1.0f, 0.0f);
    EXPECT_EQ(log.count("Couldn't dig tunnel!"), 1);
    EXPECT_TRUE(test::SameCells(g.mBlocks, before));
  }
  try {
    g.digTunnel(random(), 2, 10, 2, 30, 0.0f, 1.0f);
    ADD_FAILURE() << "no error";
  } catch (const WorldGeneratorError& error) {
    EXPECT_STREQ(error.what(), "Tunnel went out of bounds.");
  }
}

TEST_F(Town, TheCarveOpensARoundTunnelLinedWithStoneOnItsLevelStretches) {
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    TownGenerator& g = make(TownRegion(seed));
    random().seed(seed);
    LayGround(g);
    g.digTunnel(random(), 60, 10, 120, 10, 1.0f, 0.0f);
    // Both ends are open, the ground around them is deep ground or open.
    EXPECT_EQ(g.mBlocks.at(60, 10).foreground, Block());
    EXPECT_EQ(g.mBlocks.at(120, 10).foreground, Block());
    for (int x = 50; x < 130; ++x) {
      for (int y = 0; y < 32; ++y) {
        const BlockData& cell = g.mBlocks.at(x, y);
        const std::uint16_t type = cell.foreground.type;
        ASSERT_TRUE(type == 0 || type == 214 || type == 205 || type == 88 || type == 90) << x << "," << y;
        if (type == 0) {
          EXPECT_EQ(cell.foregroundExtra, 0);
        }
        const std::uint16_t wall = cell.background.type;
        ASSERT_TRUE(wall == 0 || wall == 17) << x << "," << y;
      }
    }
  }
}

TEST_F(Town, TheUndergroundWallVariesAndCrystalsGrowOnlyNearOpenCells) {
  TownGenerator& g = make(TownRegion());
  LayGround(g);
  // A pocket in the ground.
  for (int x = 100; x < 130; ++x) {
    for (int y = 10; y < 20; ++y) g.mBlocks.at(x, y).foreground = Block();
  }
  g.dressUnderground(sf::IntRect(0, 33, 256, 32));
  int changed = 0;
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 32; ++y) {
      const std::uint16_t wall = g.mBlocks.at(x, y).background.type;
      ASSERT_TRUE(wall == 0 || wall == 17 || wall == 18 || wall == 19) << x << "," << y;
      changed += wall != 17 && y != 31 && y > 1;
    }
  }
  EXPECT_GT(changed, 0);
  // Rows 0 and 1 lie outside the dressed rows.
  for (int x = 0; x < 256; ++x) EXPECT_EQ(g.mBlocks.at(x, 1).background, Block(17));
  // Crystals stand on a wall, never in deep ground, never walled in.
  EXPECT_FALSE(g.mObjects[1].empty());
  for (const WorldObjectInfo& crystal : g.mObjects[1]) {
    EXPECT_EQ(crystal.type, GetResourceID("wo/rock_wall_crystals"));
    EXPECT_NE(g.mBlocks.at(crystal.x, crystal.y).foreground.type, 214);
    EXPECT_NE(g.mBlocks.at(crystal.x, crystal.y).background.type, 0);
    EXPECT_FALSE(IsSolidSquare(g.mBlocks, crystal.x, crystal.y));
  }
  // Without a ground wall nothing is read, and nothing drawn.
  TownGenerator& bare = make(TownRegion());
  const std::uint32_t state = random().state;
  bare.dressUnderground(sf::IntRect(0, 33, 256, 32));
  EXPECT_EQ(random().state, state);
  EXPECT_TRUE(bare.mObjects[1].empty());
}

}  // namespace
}  // namespace tq
