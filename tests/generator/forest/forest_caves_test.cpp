// The forest's cave blocks and dressing: the per-corner callback's zones,
// the shallow-zone flag surviving the cave result, hive boulders and
// hanging growths, on small fixtures over the game's block table.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/forest/forest_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/world/region.h"

namespace tq {
namespace {

class CaveForestTest : public test::ForestFixture<ForestGenerator> {
 protected:
  void addContent(test::TestPackage& p) override {
    AddForestObjects(p);
    AddForestSprites(p);
  }

  ForestGenerator& make() { return makeForest(31, "The Hollow Wood"); }

  struct Corner {
    CaveCell cell;
    ForestGenerator::UserBlock user;
  };
  static Corner ask(ForestGenerator& g, double x, double y, double distPosY, double edge, double maxShapeY = 200) {
    CaveSample sample;
    sample.position = {x, y};
    sample.distPosY = distPosY;
    sample.distNegY = edge;
    sample.distPosX = edge;
    sample.distNegX = edge;
    Corner c;
    g.caveCallback(sample, maxShapeY, c.cell, c.user);
    return c;
  }
};

// The topsoil band's limits at column x, as the callback works them out.
struct Band {
  double p;
  double q;
};
Band BandAt(const ForestGenerator& g, double x) {
  const double p = 32 * g.mRandom->noise(x / 64, 0, 0) + 52;
  return {p, 8 * (g.mRandom->noise(x / 64, 0.5, 0) + 1) + p + 8};
}

TEST_F(CaveForestTest, CallbackCarriesTheShallowZoneIntoTheUserRecord) {
  ForestGenerator& g = make();
  g.mUserBlocks.at(40, 200).inShallowZone = true;
  EXPECT_TRUE(ask(g, 40.0, 200.0, 10, 3).user.inShallowZone);
  EXPECT_FALSE(ask(g, 41.0, 200.0, 10, 3).user.inShallowZone);
  // A corner on the grid's far edge reads no user block.
  EXPECT_FALSE(ask(g, 256.0, 256.0, 10, 3).user.inShallowZone);

  // Shallow topsoil edges stay softer: (4 - edge) / 4 instead of 4 - edge.
  const Corner shallow = ask(g, 40.0, 200.0, 10, 1);
  const Corner plain = ask(g, 41.0, 200.0, 10, 1);
  EXPECT_EQ(shallow.cell.bgDensity, 1.0f);
  EXPECT_EQ(plain.cell.bgDensity, -1.0f);  // edge < 2 and away from the border
}

TEST_F(CaveForestTest, ShallowZonesSurviveTheCaveResultInAWholeRun) {
  // Trees are asked for, and this package holds no tree templates: the run
  // stops at the planting (its fatal check, which throws once a process, or
  // too few trees), after the caves are dressed.
  features.resize(1);
  features[0].type = 16;
  features[0].position = RegionPosition::ForestSurface;
  features[0].scale = 0.4;
  ForestGenerator& g = make();
  test::LogCapture quiet;
  EXPECT_ANY_THROW(g.generate());
  // The check raised the process's fatal flag: cleared, so that the fatal
  // checks of later tests throw again.
  gFatalRaised = false;
  int shallow = 0;
  for (int x = 0; x < g.mUserBlocks.width(); ++x) {
    for (int y = 0; y < g.mUserBlocks.height(); ++y) shallow += g.mUserBlocks.at(x, y).inShallowZone ? 1 : 0;
  }
  EXPECT_GT(shallow, 0);
}

TEST_F(CaveForestTest, HiveZoneCoreAndRim) {
  ForestGenerator& g = make();
  const double x = 100;
  const double y = 60;
  const double wobble = 4 * g.mRandom->noise(0.13, x / 32, y / 32);
  struct Case {
    double distance;  // after the noise term
    double distPosY;
    bool inHive;
  };
  const Case cases[] = {{2.0, 200, true}, {8.999, 200, true}, {9.001, 200, false}, {2.0, 10, true}};
  for (const Case& c : cases) {
    g.mHivePoints = {{x + c.distance - wobble, y}};
    const Corner k = ask(g, x, y, c.distPosY, 20);
    SCOPED_TRACE(c.distance);
    if (!c.inHive) {
      EXPECT_FALSE(k.user.nearHive || k.user.hiveBoulder);
      continue;
    }
    EXPECT_EQ(k.cell.fgDensity, -1.0f);
    EXPECT_EQ(k.cell.bgBlock.type, 72);
    EXPECT_EQ(k.user.kind, c.distPosY < 52 - 32 ? 3 : 5);  // topsoil above, rock below
    if (c.distance <= 6) {
      EXPECT_TRUE(k.user.nearHive);
      EXPECT_FALSE(k.user.hiveBoulder);
    } else {
      const bool boulder = g.mRandom->noise(x / 2, y / 2, 0) > 0;
      EXPECT_EQ(k.user.hiveBoulder, boulder);
      EXPECT_EQ(k.user.nearHive, !boulder);
    }
  }
}

TEST_F(CaveForestTest, SubsoilMiddleBandLeavesNoisyColumnsOpen) {
  attributes.forestSeamBlock = 35;
  ForestGenerator& g = make();
  int open = 0;
  int closed = 0;
  for (int x = 8; x < 248; x += 7) {
    const Band band = BandAt(g, x);
    const double depth = band.p + 0.5 * (band.q - band.p);  // top 0.5
    const Corner k = ask(g, x, 90, depth, 20);
    EXPECT_EQ(k.user.kind, 4);
    if (g.mRandom->noise(x / 10.0, 0, 0) > 0) {
      ++open;
      EXPECT_EQ(k.cell.fgDensity, 0.0f);
      EXPECT_EQ(k.cell.fgBlock.type, 205);  // unchanged
    } else {
      ++closed;
      EXPECT_EQ(k.cell.fgDensity, 1.0f);
      EXPECT_EQ(k.cell.fgBlock.type, 35);
    }
    EXPECT_TRUE(k.cell.bgBlock.type == 15 || k.cell.bgBlock.type == 16);
  }
  EXPECT_GT(open, 0);
  EXPECT_GT(closed, 0);
}

TEST_F(CaveForestTest, DeepRockDensityAndBackgroundsByHiveDistance) {
  attributes.blockB = 214;
  ForestGenerator& g = make();
  const double y = 20;
  int compared = 0;
  for (int x = 8; x < 248; x += 5) {
    g.mHivePoints.clear();
    const Corner alone = ask(g, x, y, 400, 20);
    ASSERT_EQ(alone.user.kind, 5);
    EXPECT_FALSE(alone.user.hiveBoulder);  // no hive points, no boulders
    const float fg = alone.cell.fgDensity;
    const std::uint16_t wall = fg >= -0.3f ? 17 : fg >= -0.5f ? 18 : 19;
    EXPECT_EQ(alone.cell.bgBlock.type, wall);

    // A hive 13 blocks off (after the noise): g = 0.5, density lower by 1.
    const double wobble = 4 * g.mRandom->noise(0.13, x / 32.0, y / 32);
    g.mHivePoints = {{x + 13 - wobble, y}};
    const Corner near = ask(g, x, y, 400, 20);
    if (near.user.hiveBoulder || alone.cell.fgDensity == 1.0f || near.cell.fgDensity == 1.0f) continue;
    EXPECT_NEAR(near.cell.fgDensity, alone.cell.fgDensity - 1.0, 1e-4);
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

TEST_F(CaveForestTest, CallbackDrawsOnlyForTopsoilAndSubsoilBackgrounds) {
  ForestGenerator& g = make();
  const Random before = *g.mRandom;
  ask(g, 50, 30, 400, 20);  // deep, no ores: no draws
  EXPECT_EQ(test::DrawsBetween(before, *g.mRandom), 0);
  const Band band = BandAt(g, 50);
  ask(g, 50, 30, band.p + 0.5 * (band.q - band.p), 20);
  EXPECT_EQ(test::DrawsBetween(before, *g.mRandom), 1);
}

TEST_F(CaveForestTest, HangingColumnStopsAtTheFirstUnfitCell) {
  ForestGenerator& g = make();
  const std::uint16_t clay = Wall("CLAY_WALL");
  ASSERT_EQ(clay, 17);
  struct Case {
    int wallRows;   // rows from the start down with a clay wall
    int blockedAt;  // row offset holding a foreground, -1 none
    int expected;   // cells grown
  };
  const Case cases[] = {{2, -1, 2}, {6, 1, 1}, {6, 0, 0}, {0, -1, 0}};
  for (const Case& c : cases) {
    for (int y = 0; y < 256; ++y) g.mBlocks.at(10, y) = BlockData();
    for (int k = 0; k < c.wallRows; ++k) g.mBlocks.at(10, 100 - k).background = Block(clay);
    if (c.blockedAt >= 0) g.mBlocks.at(10, 100 - c.blockedAt).foreground = FgBlock("STONE");
    g.growHangingColumn(10, 100);
    int grown = 0;
    for (int k = 0; k < 6; ++k) {
      const std::uint16_t type = g.mBlocks.at(10, 100 - k).foreground.type;
      if (type == 132 || type == 131) {
        EXPECT_EQ(type, k == 0 ? 132 : 131);
        ++grown;
      }
    }
    EXPECT_EQ(grown, c.expected) << c.wallRows << " " << c.blockedAt;
  }
}

TEST_F(CaveForestTest, HiveBouldersTakeTheHiveBlockAwayFromThePoint) {
  features.resize(2);
  features[1].hiveBlock = Fg("STONE");
  ForestGenerator& g = make();
  g.mHivePoints = {{100, 100}};
  g.mHiveFeatureByPoint[0] = 1;
  for (int x = 95; x <= 110; ++x) g.mUserBlocks.at(x, 100).hiveBoulder = true;
  g.placeHiveBoulders();
  // The boulder paths wander off the marked row; every block they leave is
  // the hive's, none lies within 4.8 of the point, and each has its base
  // below it.
  int boulders = 0;
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      if (g.mBlocks.at(x, y).foreground.type == 0) continue;
      EXPECT_EQ(g.mBlocks.at(x, y).foreground.type, Fg("STONE"));
      EXPECT_GE(std::hypot(x - 100.0, y - 100.0), 4.8) << x << "," << y;
      EXPECT_TRUE(g.mUserBlocks.at(x, y).hiveBoulder);
      ++boulders;
    }
  }
  EXPECT_GT(boulders, 0);
  ASSERT_EQ(g.mBoulderBases.size(), static_cast<std::size_t>(boulders));
  for (const sf::Vector2i& base : g.mBoulderBases) {
    EXPECT_EQ(g.mBlocks.at(base.x, base.y + 1).foreground.type, Fg("STONE"));
  }

  // Without a feature block nothing is written.
  features[1].hiveBlock = 0;
  ForestGenerator& bare = make();
  bare.mHivePoints = {{100, 100}};
  bare.mHiveFeatureByPoint[0] = 1;
  for (int x = 95; x <= 110; ++x) bare.mUserBlocks.at(x, 100).hiveBoulder = true;
  bare.placeHiveBoulders();
  EXPECT_TRUE(bare.mBoulderBases.empty());
}

// Ruin rooms in solid stone.
void FillWithRuinStone(ForestGenerator& g, const Block& stone) {
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) g.mBlocks.at(x, y).foreground = stone;
  }
}

TEST_F(CaveForestTest, SideRuinsDrawOnlyForExistingNeighboursAndTakeOnlyPlainCells) {
  // Column 0 has no left neighbour and column 31 no right one: their single
  // draw decides the other side. A hive neighbour is never taken over.
  struct Case {
    int i;
    bool hasLeft;
    bool hasRight;
    bool hiveLeft;
  };
  for (const Case c : {Case{0, false, true, false}, Case{31, true, false, false}, Case{10, true, true, false},
                       Case{10, true, true, true}}) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << "column " << c.i << " seed " << seed);
      ForestGenerator& g = make();
      FillWithRuinStone(g, FgBlock("STONE"));
      g.mPlanCells.at(c.i, 12).type = ForestGenerator::kRuinsEntrance;
      if (c.hiveLeft) g.mPlanCells.at(c.i - 1, 12).type = ForestGenerator::kHive;
      Random random(seed);
      Random replay(seed);
      g.mRandom = &random;
      g.buildRuinRooms();
      const bool left = c.hasLeft && replay.uniform() < 0.5;
      const bool right = c.hasRight && replay.uniform() < 0.5;
      if (c.hasLeft) {
        const int expected = c.hiveLeft ? ForestGenerator::kHive
                                        : (left ? ForestGenerator::kSideRuin : ForestGenerator::kPlain);
        EXPECT_EQ(g.mPlanCells.at(c.i - 1, 12).type, expected);
      }
      if (c.hasRight) {
        EXPECT_EQ(g.mPlanCells.at(c.i + 1, 12).type, right ? ForestGenerator::kSideRuin : ForestGenerator::kPlain);
      }
      EXPECT_EQ(g.mPlanCells.at(c.i, 12).type, ForestGenerator::kRuinsEntrance);
    }
  }
}

TEST_F(CaveForestTest, RuinRoomsCarveTheirAreaAndKeepAPositionInsideTheRoom) {
  ForestGenerator& g = make();
  FillWithRuinStone(g, FgBlock("STONE"));
  g.mPlanCells.at(10, 12).type = ForestGenerator::kRuinsEntrance;
  g.mPlanCells.at(20, 12).type = ForestGenerator::kSideRuin;
  g.buildRuinRooms();
  for (const sf::Vector2i cell : {sf::Vector2i{10, 12}, sf::Vector2i{20, 12}}) {
    const sf::Vector2i pos = g.mPlanCells.at(cell.x, cell.y).position;
    SCOPED_TRACE(testing::Message() << "ruin at " << cell.x << ", " << pos.x << ", " << pos.y);
    // The room spans at most 8i - 3 .. 8i + 10 and its grown rect reaches
    // a row below 8j - 4 only for the tallest main rooms.
    EXPECT_GE(pos.x, 8 * cell.x - 3);
    EXPECT_LE(pos.x, 8 * cell.x + 10);
    EXPECT_GE(pos.y, 8 * cell.y - 4);
    EXPECT_LE(pos.y, 8 * cell.y + 12);
    EXPECT_EQ(g.mUserBlocks.at(pos.x, pos.y).kind, 6);
  }
  // The side room's floor strip is its fixed floor block.
  EXPECT_EQ(g.mBlocks.at(8 * 20, 8 * 12).foreground.type, 81);
}

TEST_F(CaveForestTest, RuinRoomWithoutFloorTakesTheMiddleTwoRowsUp) {
  ForestGenerator& g = make();  // open air everywhere: no cell stands on a floor
  const sf::IntRect room{100, 100, 11, 8};
  EXPECT_EQ(g.furnishRuinRoom(room), sf::Vector2i(105, 94));
}

TEST_F(CaveForestTest, RuinExitStopsAtTheFirstOpenCell) {
  // An open column right beside the wall: the exit may clear wall cells
  // but never crosses the open column into the stone beyond it.
  const sf::IntRect room{100, 120, 10, 10};
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    ForestGenerator& g = make();
    FillWithRuinStone(g, FgBlock("STONE"));
    for (int y = 0; y < 256; ++y) g.mBlocks.at(99, y).foreground = Block();
    Random random(seed);
    g.mRandom = &random;
    g.digRuinExit(room, -1);
    int cleared = 0;
    for (int y = 0; y < 256; ++y) {
      for (int x = 90; x < 99; ++x) EXPECT_NE(g.mBlocks.at(x, y).foreground.type, 0) << x << ", " << y;
      cleared += g.mBlocks.at(100, y).foreground.type == 0 ? 1 : 0;
    }
    EXPECT_GE(cleared, 1);
  }
}

}  // namespace
}  // namespace tq
