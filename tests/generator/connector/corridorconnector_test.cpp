// The corridor connector over the built default package: its length, rooms,
// sunken middle and ramps replayed from the seed, the big corridor's shafts,
// torches and wall variants, the three obstruction forms on small grids, and
// over many seeds a walkable passage between the end doors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/golden_regions.h"
#include "generator/support/grid_paths.h"
#include "generator/support/package_blocks.h"
#include "generator/support/region_requests.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/rooms/roomshell.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::kBluestoneWall;
using test::kClayWall;
using test::kGraystone;
using test::kIndestructium;
using test::kLadderIron;
using test::Door;

constexpr std::uint16_t kBluestoneRaisedWall = 10;
constexpr std::uint16_t kBluestoneWideWall = 13;
constexpr std::uint16_t kStoneBrickSlope = 221;
constexpr std::uint16_t kStoneRailing = 226;
constexpr std::uint16_t kWyrmroot = 266;

// Any plain solid block other than the lattice and curtain ones: a plug.
std::uint16_t PlugBlock() { return FindForegroundBlockId("REDSTONE"); }

constexpr std::uint32_t kCorridorSeed = 5150;

RegionFeature ObstructionFeature(std::uint16_t block, RegionPosition position = RegionPosition::Center) {
  RegionFeature feature;
  feature.type = 24;
  feature.position = position;
  feature.block = block;
  return feature;
}

// What the seed decides before the furnishing, replayed in the documented
// order for a corridor without doors, obstruction or planned wall, of the
// default height 8.
struct CorridorShape {
  int length = 0;
  int rooms = 0;
  bool deepened = false;
  int step = 0;
  bool leftRamp = false;
  bool rightRamp = false;
};

CorridorShape ReplayShape(std::uint32_t seed, int connectorSize) {
  Random r(seed);
  CorridorShape s;
  if (connectorSize == 0) {
    s.length = r.uniform() < 0.2 ? 10 : r.uniformInt(16, 20);
  } else if (connectorSize == 2) {
    s.length = r.uniformInt(50, 70);
  } else {
    s.length = r.uniformInt(20, 36);
  }
  // The shell's own draws (its tile variants), on a grid of the same size.
  const int t = s.length + 8;
  Array2D<BlockData> grid(256, 256, BlockData());
  BuildRoomShell(GrowRect(sf::IntRect(128 - t / 2, 128 + 4, t, 8), -1), grid, r, 0);
  if (s.length <= 18) {
    s.rooms = 2;
  } else if (s.length <= 24) {
    s.rooms = r.uniform() < 0.33 ? 2 : 3;
  } else if (s.length <= 40) {
    s.rooms = r.uniform() < 0.33 ? 3 : 5;
  } else {
    s.rooms = 5;
  }
  s.deepened = r.uniform() < 0.66 && s.rooms > 2;
  if (s.deepened) {
    const int second = s.rooms == 3 ? t - 2 * (t / 3) : t / 5;
    s.step = second >= 10 ? 4 : 2;
    s.leftRamp = r.uniform() < 0.75;
    s.rightRamp = r.uniform() < 0.75;
  }
  return s;
}

class CorridorTest : public test::DefaultPackageRegions {
 protected:
  // A corridor region's generator after the front's reset, seeded.
  ConnectorGenerator& make(std::uint32_t seed, const std::vector<RegionDoor>& doors = {},
                           const std::vector<RegionFeature>& features = {}) {
    mFront.reset();
    mRegion = test::MakeRegion(RegionType::ConnectorCorridor, seed);
    mRegion.doors = doors;
    mRegion.features = features;
    mFront = std::make_unique<WorldGenerator>(mRegion);
    auto* g = dynamic_cast<ConnectorGenerator*>(mFront->impl());
    EXPECT_NE(g, nullptr);
    g->resetForAttempt();
    mFront->random().seed(seed);
    return *g;
  }

  static bool Solid(const BlockData& cell) {
    return !cell.empty() && !IsPassableCollision(GetBlockInfo(cell.foreground.type, true).collision);
  }

  static int Count(const ConnectorGenerator& g, std::uint16_t background) {
    int n = 0;
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) n += g.mBlocks.at(x, y).background.type == background;
    }
    return n;
  }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
};

TEST_F(CorridorTest, RockWallAndObstructionAreReadWithoutADrawBeforeTheLength) {
  struct Case {
    std::uint16_t rockAttribute, wallAttribute, rock, wall;
  };
  for (const Case& c : {Case{0, 0, kGraystone, kBluestoneWall}, Case{222, 30, 222, 30}}) {
    SCOPED_TRACE(c.rockAttribute);
    quiet.clear();
    ConnectorGenerator& g =
        make(kCorridorSeed, {}, {ObstructionFeature(35, RegionPosition::TunnelCenter), ObstructionFeature(kGraystone)});
    mRegion.attributes.blockE = c.rockAttribute;
    mRegion.attributes.blockF = c.wallAttribute;
    g.generate();
    EXPECT_EQ(g.mRockBlock, c.rock);
    EXPECT_EQ(g.mWallBlock, c.wall);
    EXPECT_EQ(quiet.count("Only one FeatureType::ObstructionNatural is supported in connector!"), 1);
    EXPECT_TRUE(g.mHasObstruction);
    EXPECT_EQ(g.mObstructionBlock, 35);
    // The first draw of the attempt is the length.
    EXPECT_EQ(g.mPlan.rect.width, Random(kCorridorSeed).uniformInt(20, 36) + 8);
  }
}

TEST_F(CorridorTest, LengthRoomsSunkenMiddleAndRampsFollowTheSeed) {
  for (const int size : {0, 1}) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed);
      ConnectorGenerator& g = make(seed);
      mRegion.attributes.styleD = size;
      mRegion.attributes.rareFlag = true;
      g.generate();
      const CorridorShape s = ReplayShape(seed, size);
      const int t = s.length + 8;
      const int hc = mRegion.attributes.sizeA;
      ASSERT_EQ(g.mPlan.rect.width, t);
      EXPECT_EQ(g.mPlan.rect.height, hc + s.step);
      EXPECT_EQ(g.mPlan.rect.left, 128 - t / 2);
      EXPECT_EQ(g.mPlan.left, sf::Vector2i(128 - s.length / 2, 128 + hc / 2 - hc + 1));
      EXPECT_EQ(g.mPlan.right, sf::Vector2i(128 + s.length / 2, 128 + hc / 2 - hc + 1));
      if (!s.deepened) continue;
      // The ramps stand on the sunken floor of the first and last inner rooms.
      const int roomWidth = s.rooms == 3 ? t / 3 : t / 5;
      const int firstInner = g.mPlan.rect.left + roomWidth;
      const int lastInnerRight = g.mPlan.rect.left + t - roomWidth;
      const int floor = g.mPlan.rect.top - g.mPlan.rect.height + 1;
      for (int i = 1; i <= s.step; ++i) {
        const Block& left = g.mBlocks.at(firstInner + s.step - i, floor + i).foreground;
        EXPECT_EQ(left.type == kStoneBrickSlope && left.flipH, s.leftRamp) << "left ramp column " << i;
        const Block& right = g.mBlocks.at(lastInnerRight - s.step + i - 1, floor + i).foreground;
        EXPECT_EQ(right.type == kStoneBrickSlope && !right.flipH, s.rightRamp) << "right ramp column " << i;
      }
    }
  }
}

TEST_F(CorridorTest, ABigCorridorIsReachedThroughShaftsWithLaddersAndItsRectCoversTheRoomsOnly) {
  for (std::uint32_t seed : {3u, 8u, 21u}) {
    SCOPED_TRACE(seed);
    ConnectorGenerator& g = make(seed);
    mRegion.attributes.styleD = 2;
    g.generate();
    const sf::IntRect& rect = g.mPlan.rect;
    EXPECT_GE(rect.width, 58);
    EXPECT_LE(rect.width, 78);
    EXPECT_LE(rect.height, mRegion.attributes.sizeA + 4);
    const int r0Left = rect.left;
    const int top = 128 + mRegion.attributes.sizeA / 2;
    EXPECT_EQ(g.mPlan.left, sf::Vector2i(r0Left - 3, top + 16));
    const int right = rect.left + rect.width;
    // The last room is an end room, never sunk.
    const int rlb = top - mRegion.attributes.sizeA;
    EXPECT_EQ(g.mPlan.right, sf::Vector2i(right + 3, rlb - 14));
    for (int y = top; y <= top + 7; ++y) EXPECT_EQ(g.mBlocks.at(r0Left + 1, y).foreground.type, kLadderIron) << y;
    for (int y = rlb - 13; y <= rlb; ++y) EXPECT_EQ(g.mBlocks.at(right - 7, y).foreground.type, kLadderIron) << y;
  }
}

TEST_F(CorridorTest, AnUnlitCorridorHasNoTorchesAndALitOneUsuallyHas) {
  const auto torches = [](const ConnectorGenerator& g) {
    return test::CountObjectsOfType(g, {"wo/torch", "wo/torch_wall"});
  };
  int litWithTorches = 0;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    ConnectorGenerator& unlit = make(seed);
    mRegion.attributes.rareFlag = true;
    unlit.generate();
    EXPECT_EQ(torches(unlit), 0) << seed;
    ConnectorGenerator& lit = make(seed);
    lit.generate();
    litWithTorches += torches(lit) > 0;
  }
  EXPECT_GT(litWithTorches, 0);
}

TEST_F(CorridorTest, BluestoneWallsVaryByTheNoiseAndAnotherPlannedWallStaysPlain) {
  ConnectorGenerator& g = make(5);
  g.generate();
  EXPECT_GT(Count(g, kBluestoneRaisedWall), 0);
  EXPECT_GT(Count(g, kBluestoneWideWall), 0);
  // In the rock left of the rooms, away from shell and furnishing, the two
  // noise fields alone pick the wall.
  const Random& r = mFront->random();
  const sf::IntRect& rect = g.mPlan.rect;
  for (int x = rect.left - 14; x <= rect.left - 6; ++x) {
    for (int y = rect.top - 10; y <= rect.top + 8; ++y) {
      const std::uint16_t wall = g.mBlocks.at(x, y).background.type;
      SCOPED_TRACE(testing::Message() << x << "," << y);
      if (r.noise((x / 2) * 0.4, (y / 2) * 0.4, 0.0) > 0.3) {
        EXPECT_EQ(wall, kBluestoneRaisedWall);
      } else if (r.noise(x * 0.2, y * 0.2, 0.0) > 0.3) {
        EXPECT_EQ(wall, kBluestoneWideWall);
      } else {
        EXPECT_EQ(wall, kBluestoneWall);
      }
    }
  }

  // Only the shell painted in bluestone can vary; the planned wall behind
  // the indestructible rock stays as planned.
  ConnectorGenerator& clay = make(5);
  mRegion.attributes.blockF = kClayWall;
  clay.generate();
  EXPECT_EQ(clay.mBlocks.at(128, 128 + 18).background.type, kClayWall);
  EXPECT_EQ(clay.mBlocks.at(128, 128 + 18).foreground.type, kIndestructium);
  for (int x = 0; x < clay.mBlocks.width(); ++x) {
    for (int y = 0; y < clay.mBlocks.height(); ++y) {
      const std::uint16_t wall = clay.mBlocks.at(x, y).background.type;
      if (wall == kBluestoneRaisedWall || wall == kBluestoneWideWall) {
        ASSERT_TRUE(InsideRect(GrowRect(clay.mPlan.rect, 1), {x, y}, 0)) << x << "," << y;
      }
    }
  }
}

// ---- Obstruction forms on a small hand-made passage ----

class ObstructionTest : public CorridorTest {
 protected:
  // Rock with an open passage of height kH over the rows kFloor .. kFloor +
  // kH - 1 and the columns 100 .. 160.
  static constexpr int kFloor = 120;
  static constexpr int kH = 8;
  static constexpr int kX = 130;

  ConnectorGenerator& passage(std::uint32_t seed) {
    ConnectorGenerator& g = make(seed);
    for (int x = 90; x < 170; ++x) {
      for (int y = 100; y < 150; ++y) {
        BlockData& cell = g.mBlocks.at(x, y);
        cell.foreground = Block(y >= kFloor && y < kFloor + kH && x >= 100 && x <= 160 ? 0 : kGraystone);
        cell.background = Block(kBluestoneWall);
      }
    }
    return g;
  }
  static sf::IntRect bounds() { return {90, 149, 80, 50}; }
};

TEST_F(ObstructionTest, TheLatticeAlternatesStoneAndRailingsAndLeavesSolidCellsToTheirRows) {
  ConnectorGenerator& g = passage(1);
  // A rock cell inside a railing row stays rock.
  const int railingRow = kFloor + ((1 - kFloor % 4) + 4) % 4;
  g.mBlocks.at(kX + 1, railingRow).foreground = Block(PlugBlock());
  g.placeCorridorObstruction(kX, kFloor + kH / 2, kH, bounds(), 1, kGraystone);
  const int ceiling = kFloor + kH;
  for (int y = ceiling - kH - 4; y <= ceiling + 4; ++y) {
    for (int x : {kX, kX + 1}) {
      const Block& b = g.mBlocks.at(x, y).foreground;
      SCOPED_TRACE(testing::Message() << x << "," << y);
      if (y % 2 == 0) {
        EXPECT_EQ(b.type, kGraystone);
      } else if (y % 4 == 1 && y >= kFloor && y < ceiling) {
        if (x == kX + 1 && y == railingRow) {
          EXPECT_EQ(b.type, PlugBlock());
        } else {
          EXPECT_EQ(b.type, kStoneRailing);
          EXPECT_EQ(b.variant, x == kX ? 0 : 2);
        }
      } else if (y >= kFloor && y < ceiling) {
        EXPECT_EQ(b.type, 0);
      }
    }
  }
  // Two columns only.
  for (int y = kFloor; y < ceiling; ++y) EXPECT_TRUE(g.mBlocks.at(kX - 1, y).empty()) << y;
}

TEST_F(ObstructionTest, TheWyrmrootCurtainGrowsFromItsTwoColumnsAndSparesIndestructibleRock) {
  ConnectorGenerator& g = passage(2);
  g.mBlocks.at(kX, kFloor + kH + 2).foreground = Block(kIndestructium);
  g.placeCorridorObstruction(kX, kFloor + kH / 2, kH, bounds(), 1, kWyrmroot);
  // Every barrier cell lies on a root path.
  for (int x : {kX, kX + 1}) {
    for (int y = kFloor - 4; y <= kFloor + kH + 4; ++y) {
      if (x == kX && y == kFloor + kH + 2) continue;
      EXPECT_EQ(g.mBlocks.at(x, y).foreground.type, kWyrmroot) << x << "," << y;
    }
  }
  EXPECT_EQ(g.mBlocks.at(kX, kFloor + kH + 2).foreground.type, kIndestructium);
}

TEST_F(ObstructionTest, APlugFillsTheColumnItsLumpsStayWithinSixCellsAndCracksNeverCutTheRock) {
  int cracked = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    for (const int thickness : {1, 2}) {
      ConnectorGenerator& g = passage(seed);
      g.placeCorridorObstruction(kX, kFloor + kH / 2, kH, bounds(), thickness, PlugBlock());
      const int x0 = kX - thickness / 2;
      int open = 0;
      for (int x = 90; x < 170; ++x) {
        for (int y = 100; y < 150; ++y) {
          const std::uint16_t type = g.mBlocks.at(x, y).foreground.type;
          const bool wasRock = !(y >= kFloor && y < kFloor + kH && x >= 100 && x <= 160);
          // Lumps cover only air, and the plug column overwrites rock only
          // in its own columns; cracks clear only plug cells.
          if (wasRock && (x < x0 || x >= x0 + thickness)) {
            EXPECT_EQ(type, kGraystone) << x << "," << y;
          }
          if (type == PlugBlock()) {
            EXPECT_GE(x, x0 - 6);
            EXPECT_LE(x, x0 + thickness + 6);
          }
          if (x >= x0 && x < x0 + thickness && y >= kFloor - 4 && y <= kFloor + kH + 4) open += type == 0;
        }
      }
      // Two cracks, each one cell plus at most thickness cells per side.
      EXPECT_LE(open, 2 * (1 + 2 * thickness));
      cracked += open > 0;
    }
  }
  EXPECT_GT(cracked, 0);
}

TEST_F(ObstructionTest, WithNoAirToStartFromTheBarrierIsAnchoredAtTheGivenRow) {
  ConnectorGenerator& g = passage(3);
  // Far above the passage, in solid rock: the ceiling is the row itself, so
  // the plug's column covers the rows 129 .. 144 and nothing of the passage.
  g.placeCorridorObstruction(kX, 140, kH, bounds(), 1, PlugBlock());
  int plug = 0;
  for (int y = 129; y <= 144; ++y) plug += g.mBlocks.at(kX, y).foreground.type == PlugBlock();
  EXPECT_GE(plug, 16 - 2 * 3);
  EXPECT_EQ(g.mBlocks.at(kX, 128).foreground.type, kGraystone);
  EXPECT_EQ(g.mBlocks.at(kX, 145).foreground.type, kGraystone);
}

// ---- Over many seeds ----

TEST_F(CorridorTest, OverManySeedsAWalkablePassageJoinsTheEndDoorsInsideTheBounds) {
  const std::vector<RegionDoor> doors = {Door(RegionPosition::TunnelLeft), Door(RegionPosition::TunnelRight),
                                         Door(RegionPosition::TunnelCenter)};
  for (const int size : {0, 1, 2}) {
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
      SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed);
      quiet.clear();
      ConnectorGenerator& g = make(seed, doors);
      mRegion.attributes.styleD = size;
      mRegion.attributes.flooded = seed % 3 == 0;
      mRegion.attributes.floodFluid = 1;
      g.generate();
      EXPECT_FALSE(quiet.contains("Couldn't find good position for door"));
      EXPECT_FALSE(quiet.contains("FATAL"));
      const std::vector<DoorInfo> placed = g.collectDoorInfo();
      ASSERT_EQ(placed.size(), 3u);
      const sf::Vector2i left(placed[0].record->x, placed[0].record->y);
      const sf::Vector2i right(placed[1].record->x, placed[1].record->y);
      EXPECT_TRUE(test::Connected(g.mBlocks, left, right, &CorridorTest::Solid)) << left.x << "," << left.y;
      for (const DoorInfo& info : placed) {
        EXPECT_TRUE(InsideRect(g.mBounds, {info.record->x + kWorldFrame, info.record->y + kWorldFrame}, 0));
      }
      const sf::Vector2i spawn(static_cast<int>(g.mSpawnPosition.x), static_cast<int>(g.mSpawnPosition.y));
      EXPECT_TRUE(InsideRect(g.mBounds, spawn + sf::Vector2i(kWorldFrame, kWorldFrame), 0));
    }
  }
}

TEST_F(CorridorTest, ASeedGivesTheSameRegionTwice) {
  for (const std::uint16_t obstruction : {kWyrmroot, kGraystone, PlugBlock()}) {
    ConnectorGenerator& first = make(77, {}, {ObstructionFeature(obstruction)});
    first.generate();
    const Array2D<BlockData> blocks = first.mBlocks;
    std::ostringstream plan;
    first.savePlan(plan);
    ConnectorGenerator& second = make(77, {}, {ObstructionFeature(obstruction)});
    second.generate();
    std::ostringstream again;
    second.savePlan(again);
    bool same = true;
    for (int x = 0; x < blocks.width() && same; ++x) {
      for (int y = 0; y < blocks.height() && same; ++y) {
        const BlockData& a = blocks.at(x, y);
        const BlockData& b = second.mBlocks.at(x, y);
        same = a.foreground == b.foreground && a.background == b.background &&
               a.foregroundExtra == b.foregroundExtra && a.backgroundExtra == b.backgroundExtra &&
               a.fluid == b.fluid && a.fluidKind == b.fluidKind;
      }
    }
    EXPECT_TRUE(same) << obstruction;
    EXPECT_EQ(plan.str(), again.str());
  }
}

}  // namespace
}  // namespace tq
