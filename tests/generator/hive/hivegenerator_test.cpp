// The hive generator: its stored plan against a layout built here, the
// positions it answers, its spawn requests, and the building steps whose
// edge cases matter on small fixtures (tunnels, loose slopes, drips, comb,
// entrances), then whole hives of two scales.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generator/hive/hive_fixture.h"
#include "generator/support/package_blocks.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/generator/hive/hivegenerator.h"
#include "tq/world/regiontype.h"
#include "world/support/bytes.h"

namespace tq {
namespace {

using test::Bytes;
using test::HiveRegionTest;
using test::LoadPlan;
using test::LogCapture;
using test::SavedPlan;

constexpr std::uint16_t kHiveSoilSlope = 207;
constexpr std::uint16_t kHiveStoneSlope = 232;
constexpr std::uint16_t kHiveEgg = 249;
constexpr std::uint16_t kHiveEggCorner = 251;

// ---- The stored plan ----

HiveGenerator::Plan SamplePlan() {
  HiveGenerator::Plan plan;
  plan.bounds = {68, 188, 120, 120};
  plan.moonstone = {100, 90};
  plan.entrances[0] = {120, 130};
  plan.entrances[1] = {140, 101};
  plan.radius = 60;
  return plan;
}

void BuildHiveLayout(HiveGenerator& g) {
  g.mTerrain.resize(1, 2, TerrainCell());
  g.mTerrain.at(0, 1) = TerrainCell{true, false, 9};
  g.mPlanCells.resize(1, 2, HiveGenerator::PlanCell());
  g.mPlan = SamplePlan();
}

TEST_F(HiveRegionTest, PlanFileIsWrittenByteForByte) {
  HiveGenerator& g = make();
  BuildHiveLayout(g);
  Bytes expected;
  expected.marker().i32(1);
  expected.u32(1).u32(1).u32(2);
  expected.u32(6).u8(0).u8(0).i32(0);
  expected.u32(6).u8(1).u8(0).i32(9);
  expected.u32(1).u32(1).u32(2).u32(0).u32(0);
  expected.u32(3).u32(100);
  expected.i32(68).i32(188).i32(120).i32(120).i32(0).i32(0).i32(100).i32(90);
  expected.i32(120).i32(130).i32(140).i32(101);
  for (int k = 2; k < 8; ++k) expected.i32(0).i32(0);
  expected.i32(60);
  EXPECT_EQ(SavedPlan(g), expected.str());
}

TEST_F(HiveRegionTest, PlanReadsBackAndOlderPlansKeepTheirMissingFieldsAtDefaults) {
  HiveGenerator& g = make();
  BuildHiveLayout(g);
  const std::string bytes = SavedPlan(g);
  HiveGenerator& other = make();
  LoadPlan(other, bytes);
  EXPECT_EQ(other.mPlan, SamplePlan());
  EXPECT_EQ(other.mTerrain, g.mTerrain);
  EXPECT_EQ(other.mPlanCells.height(), 2);
  EXPECT_EQ(SavedPlan(other), bytes);

  // A plan of version 2: the square, the dropped point and the moonstone.
  Bytes old;
  old.marker().i32(1);
  old.u32(1).u32(0).u32(0);
  old.u32(1).u32(0).u32(0);
  old.u32(2).u32(32).i32(68).i32(188).i32(120).i32(120).i32(5).i32(6).i32(100).i32(90);
  LogCapture log;
  HiveGenerator& older = make();
  older.mPlan.entrances[3] = {1, 1};
  LoadPlan(older, old.str());
  HiveGenerator::Plan expected;
  expected.bounds = {68, 188, 120, 120};
  expected.moonstone = {100, 90};
  EXPECT_EQ(older.mPlan, expected);
  EXPECT_TRUE(log.contains("HiveGenerator::Plan v2 is older than v3"));
}

TEST_F(HiveRegionTest, PlanOfAnotherFormatOrOutsideTheWorldIsNotTaken) {
  HiveGenerator& source = make();
  BuildHiveLayout(source);
  std::string otherFormat = SavedPlan(source);
  otherFormat[4] = 2;
  HiveGenerator& g = make();
  g.mPlan.moonstone = {7, 8};
  LoadPlan(g, otherFormat);
  EXPECT_EQ(g.mPlan.moonstone, sf::Vector2i(7, 8));
  EXPECT_EQ(g.mTerrain.width(), 64);

  source.mPlan.entrances[7] = {5, 900000};
  LogCapture log;
  LoadPlan(g, SavedPlan(source));
  EXPECT_EQ(g.mPlan, HiveGenerator::Plan{});
  EXPECT_TRUE(log.contains("HiveGenerator::Plan: the plan holds positions outside the world"));
}

// ---- Positions ----

TEST_F(HiveRegionTest, PositionsAnswerThePlanAndDrawOnlyForTheSquare) {
  HiveGenerator& g = make();
  g.mPlan = SamplePlan();
  Random twin = *g.mRandom;
  const auto square = [&twin] {
    const int y = twin.uniformInt(188 - 120, 188);
    const int x = twin.uniformInt(68, 68 + 120);
    return sf::Vector2i(x, y);
  };
  struct Case {
    RegionPosition position;
    int index;
    bool drawn;  // a cell of the square
    sf::Vector2i expected;
  };
  const Case cases[] = {
      {RegionPosition::Entrance, 0, false, {120, 130}},
      {RegionPosition::Entrance, -3, false, {120, 130}},  // clamped to slot 0
      {RegionPosition::Entrance, 1, false, {140, 101}},
      {RegionPosition::Entrance, 2, true, {}},   // an empty slot
      {RegionPosition::Entrance, 12, true, {}},  // slot 7, empty
      {RegionPosition::Moonstone, 0, false, {100, 90}},
      {RegionPosition::Standard, 0, true, {}},
      {RegionPosition::SignLeft, 0, false, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.position) * 100 + c.index);
    const sf::Vector2i expected = c.drawn ? square() : c.expected;
    EXPECT_EQ(g.getPosition(c.position, 0, 0, c.index), expected);
  }
  EXPECT_EQ(g.mRandom->uniform(), twin.uniform());

  // Slot 7 answers an index beyond it once it is filled.
  g.mPlan.entrances[7] = {30, 40};
  EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, 9), sf::Vector2i(30, 40));
}

// ---- Spawn requests ----

TEST_F(HiveRegionTest, SpawnsComeFromTheCommonSet) {
  for (const int set : {MS_NONE, MS_HIVE_1, MS_HIVE_2, MS_HIVE_TICKS, MS_HIVE_GREEN}) {
    SCOPED_TRACE(set);
    attributes.commonMobSet = set;
    attributes.primaryMobSet = MS_HIVE_TICKS;  // never read
    HiveGenerator& g = make();
    SetCRandState(17);
    const MobSpawnRequestList asked = g.getMobSpawnRequests(1, 1, 4, 4);
    SetCRandState(17);
    const MobSpawnRequestList expected = g.spawnRequestsFromSpawnSet(set);
    ASSERT_EQ(asked.size(), expected.size());
    for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i].mob, expected[i].mob);
    if (set == MS_NONE) {
      EXPECT_TRUE(asked.empty());
    }
  }
}

// ---- Tunnels ----

TEST_F(HiveRegionTest, FewerThanThreeLargeCavesDigNoTunnel) {
  HiveGenerator& g = make();
  Fill(g, test::kStone, test::kClayWall);
  const Array2D<BlockData> before = g.mBlocks;
  Random twin = *g.mRandom;
  // Caves of 10 cells or fewer do not count.
  g.digTunnels({Cave(40, 40, 50), Cave(200, 200, 11), Cave(100, 100, 10), Cave(60, 180, 3)});
  EXPECT_TRUE(test::SameCells(g.mBlocks, before));
  EXPECT_TRUE(g.mStrandSeeds.empty());
  std::vector<int> counted = {0, 1};  // the two counted caves are shuffled
  twin.shuffle(counted);
  EXPECT_EQ(g.mRandom->uniform(), twin.uniform());
}

TEST_F(HiveRegionTest, ThreeCavesAreJoinedInARing) {
  HiveGenerator& g = make();
  Fill(g, test::kStone, test::kClayWall);
  const sf::Vector2i centres[] = {{60, 60}, {190, 70}, {120, 190}};
  g.digTunnels({Cave(60, 60, 40), Cave(190, 70, 40), Cave(120, 190, 40)});
  for (const sf::Vector2i& c : centres) {
    EXPECT_EQ(g.mBlocks.at(c.x, c.y).foreground, Block());
    const int kind = g.mUserBlocks.at(c.x, c.y).kind;
    EXPECT_TRUE(kind == HiveGenerator::kOpen || kind == HiveGenerator::kStrandSeed) << kind;
  }
  // Every seed is a carved cell (a later unseeded brush may mark it plain
  // open again).
  for (const HiveGenerator::StrandSeed& seed : g.mStrandSeeds) {
    EXPECT_EQ(g.mBlocks.at(seed.x, seed.y).foreground, Block());
    EXPECT_TRUE(seed.direction == sf::Vector2i(0, 1) || seed.direction == sf::Vector2i(1, 0));
  }
  EXPECT_FALSE(g.mStrandSeeds.empty());
}

TEST_F(HiveRegionTest, TunnelShellTurnsHiveMaterialToWallAndLeavesOtherBlocks) {
  // From (50, 50) to (50, 51) the walker keeps to columns 49 and 50, so the
  // last brush, round (50, 51), decides the cells three columns out.
  const struct {
    sf::Vector2i cell;
    Block before;
    Block after;
  } cases[] = {
      {{53, 51}, Block(kHiveStoneSlope), Block(kHiveSoilSlope)},  // the slope keeps its flags
      {{53, 50}, Block(test::kStone), Block(test::kSoil)},
      {{47, 51}, Block(test::kGraystone), Block(test::kGraystone)},
      {{50, 49}, Block(test::kStone), Block(test::kSoil)},
  };
  HiveGenerator& g = make();
  Fill(g, test::kStone, test::kClayWall);
  for (const auto& c : cases) g.mBlocks.at(c.cell.x, c.cell.y).foreground = c.before;
  g.mBlocks.at(53, 51).foreground.flipH = true;
  g.digTunnel({50, 50}, {50, 51});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell.x * 1000 + c.cell.y);
    Block expected = c.after;
    if (c.cell == sf::Vector2i(53, 51)) expected.flipH = true;
    EXPECT_EQ(g.mBlocks.at(c.cell.x, c.cell.y).foreground, expected);
  }
  EXPECT_EQ(g.mBlocks.at(50, 51).foreground, Block());
  EXPECT_EQ(g.mBlocks.at(51, 52).foreground, Block());
}

// ---- Loose slopes, crumbs, drips and comb ----

TEST_F(HiveRegionTest, LooseSlopesNeedBothFlatSidesUntilNothingMoves) {
  struct Case {
    const char* name;
    bool flipH;
    bool flipV;
    Block side;   // the horizontal neighbour it leans on
    Block under;  // the vertical one
    bool kept;
  };
  Block mirroredSlope(kHiveSoilSlope);
  mirroredSlope.flipH = true;
  const Case cases[] = {
      {"both full", false, false, Block(test::kStone), Block(test::kStone), true},
      {"no floor", false, false, Block(test::kStone), Block(), false},
      {"no side", false, false, Block(), Block(test::kStone), false},
      {"mirrored", true, true, Block(test::kStone), Block(test::kStone), true},
      {"a slope turned the other way", false, false, mirroredSlope, Block(test::kStone), true},
      {"a slope turned the same way", false, false, Block(kHiveSoilSlope), Block(test::kStone), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HiveGenerator& g = make();
    Block slope(kHiveSoilSlope);
    slope.flipH = c.flipH;
    slope.flipV = c.flipV;
    g.mBlocks.at(20, 20).foreground = slope;
    const int sx = c.flipH ? 19 : 21;
    const int sy = c.flipV ? 21 : 19;
    g.mBlocks.at(sx, 20).foreground = c.side;
    g.mBlocks.at(20, sy).foreground = c.under;
    // The neighbour slope leans on full blocks of its own.
    g.mBlocks.at(22, 20).foreground = Block(test::kStone);
    g.mBlocks.at(21, 19).foreground = Block(test::kStone);
    g.mBlocks.at(20, 19).foreground = c.under;
    g.removeUnsupportedSlopes();
    EXPECT_EQ(g.mBlocks.at(20, 20).foreground.type == kHiveSoilSlope, c.kept);
  }
}

TEST_F(HiveRegionTest, CrumbsOfHiveWallGoButLargerPiecesStay) {
  HiveGenerator& g = make();
  for (int x = 10; x < 12; ++x) {
    for (int y = 10; y < 12; ++y) g.mBlocks.at(x, y).foreground = Block(test::kSoil);  // four cells
  }
  for (int x = 30; x < 35; ++x) g.mBlocks.at(x, 30).foreground = Block(test::kSoil);  // five cells
  g.mBlocks.at(50, 50).foreground = Block(test::kStone);
  g.removeCrumbs();
  EXPECT_EQ(g.mBlocks.at(10, 10).foreground, Block());
  EXPECT_EQ(g.mBlocks.at(11, 11).foreground, Block());
  EXPECT_EQ(g.mBlocks.at(32, 30).foreground.type, test::kSoil);
  EXPECT_EQ(g.mBlocks.at(50, 50).foreground.type, test::kStone);
}

TEST_F(HiveRegionTest, DripsFallToTheFloorAndSlideOffOtherDrips) {
  HiveGenerator& g = make();
  for (int x = 0; x < 40; ++x) g.mBlocks.at(x, 4).foreground = Block(test::kStone);
  // A lone drip source over open air.
  g.mUserBlocks.at(10, 30).kind = HiveGenerator::kDrip;
  // A source straight above a resting drip, which walls in one side.
  g.mBlocks.at(20, 5).foreground = Block(kHiveEgg);
  g.mUserBlocks.at(20, 5).kind = HiveGenerator::kDrip;
  g.mBlocks.at(19, 5).foreground = Block(test::kStone);
  g.mUserBlocks.at(20, 40).kind = HiveGenerator::kDrip;
  g.dropDrips();
  EXPECT_EQ(g.mBlocks.at(10, 5).foreground.type, kHiveEgg);
  EXPECT_EQ(g.mUserBlocks.at(10, 30).kind, HiveGenerator::kOpen);
  // The drip from (20, 40) slid off to column 21 and fell to the floor.
  EXPECT_EQ(g.mBlocks.at(21, 5).foreground.type, kHiveEgg);
  EXPECT_EQ(g.mBlocks.at(20, 6).foreground, Block());
  EXPECT_EQ(g.mUserBlocks.at(21, 5).kind, HiveGenerator::kDrip);

  // Walled in on both sides it rests on the drip.
  HiveGenerator& h = make();
  h.mBlocks.at(20, 5).foreground = Block(kHiveEgg);
  h.mUserBlocks.at(20, 5).kind = HiveGenerator::kDrip;
  h.mBlocks.at(19, 5).foreground = Block(test::kStone);
  h.mBlocks.at(21, 5).foreground = Block(test::kStone);
  h.mUserBlocks.at(20, 40).kind = HiveGenerator::kDrip;
  h.dropDrips();
  EXPECT_EQ(h.mBlocks.at(20, 6).foreground.type, kHiveEgg);
}

TEST_F(HiveRegionTest, CombCornersFaceTheOpenSide) {
  HiveGenerator& g = make();
  Fill(g, test::kStone, test::kClayWall);
  // Open to the left and above.
  g.mBlocks.at(20, 20).writeForeground(Block(kHiveEgg));
  g.mBlocks.at(19, 20).writeForeground(Block());
  g.mBlocks.at(20, 21).writeForeground(Block());
  // Open to the right and above.
  g.mBlocks.at(40, 20).writeForeground(Block(kHiveEgg));
  g.mBlocks.at(41, 20).writeForeground(Block());
  g.mBlocks.at(40, 21).writeForeground(Block());
  // Open on both sides: stays.
  g.mBlocks.at(60, 20).writeForeground(Block(kHiveEgg));
  g.mBlocks.at(59, 20).writeForeground(Block());
  g.mBlocks.at(61, 20).writeForeground(Block());
  g.mBlocks.at(60, 21).writeForeground(Block());
  g.shapeComb();
  g.paintCombWalls();
  EXPECT_EQ(g.mBlocks.at(20, 20).foreground, Block(kHiveEggCorner));
  Block mirrored(kHiveEggCorner);
  mirrored.flipH = true;
  EXPECT_EQ(g.mBlocks.at(40, 20).foreground, mirrored);
  EXPECT_EQ(g.mBlocks.at(60, 20).foreground, Block(kHiveEgg));
  // Comb walls within 2.5 cells.
  EXPECT_EQ(g.mBlocks.at(22, 21).background.type, 39);
  EXPECT_EQ(g.mBlocks.at(22, 22).background.type, test::kClayWall);
}

// ---- Entrances ----

// A stone grid with a walled room of air whose floor is row 100.
void HiveRoom(HiveGenerator& g, int x0, int x1) {
  HiveRegionTest::Fill(g, test::kStone, test::kClayWall);
  HiveRegionTest::Carve(g, x0, 101, x1, 110);
}

TEST_F(HiveRegionTest, TooFewEntrancesFailOnlyTheFirstFiveAttempts) {
  struct Case {
    int doors;
    int attempt;
    bool fails;
  };
  const Case cases[] = {{0, 0, false}, {1, 0, false}, {2, 0, true}, {2, 4, true}, {2, 5, false}, {3, 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.doors << " doors, attempt " << c.attempt);
    doors.assign(static_cast<std::size_t>(c.doors), EntranceDoor());
    doors.push_back(RegionDoor());  // a door of another position does not count
    HiveGenerator& g = make();
    HiveRoom(g, 100, 120);
    g.mAttempt = c.attempt;
    // One cave reaches the room; the other lies in rock.
    const std::vector<BlockCluster> caves = {Cave(30, 30, 40), Cave(110, 101, 40)};
    if (c.fails) {
      EXPECT_THROW(
          {
            try {
              g.findEntrances(caves);
            } catch (const WorldGeneratorError& e) {
              EXPECT_STREQ(e.what(), "Not enough entrances found.");
              throw;
            }
          },
          WorldGeneratorError);
    } else {
      EXPECT_NO_THROW(g.findEntrances(caves));
    }
    const int found = static_cast<int>(std::count_if(g.mPlan.entrances.begin(), g.mPlan.entrances.end(),
                                                     [](const sf::Vector2i& p) { return p != sf::Vector2i(0, 0); }));
    EXPECT_EQ(found, 1);
  }
}

TEST_F(HiveRegionTest, EntrancesComeFromTheLargestCavesFirstAndFillEightSlots) {
  HiveGenerator& g = make();
  HiveRoom(g, 5, 250);
  std::vector<BlockCluster> caves;
  // Ten caves along the room; sizes rise to the right, two equal ones last.
  for (int k = 0; k < 10; ++k) caves.push_back(Cave(15 + 24 * k, 101, k < 8 ? 20 + k : 90));
  g.findEntrances(caves);
  for (int k = 0; k < 8; ++k) EXPECT_NE(g.mPlan.entrances[static_cast<std::size_t>(k)], sf::Vector2i(0, 0)) << k;
  // The two equal largest keep their order: first the one at column 207.
  EXPECT_NEAR(g.mPlan.entrances[0].x, 207, 6);
  EXPECT_NEAR(g.mPlan.entrances[1].x, 231, 6);
  EXPECT_NEAR(g.mPlan.entrances[2].x, 183, 6);
  // The two smallest found no slot.
  for (const sf::Vector2i& p : g.mPlan.entrances) EXPECT_GT(p.x, 50);
}

// ---- Whole hives ----

TEST_F(HiveRegionTest, TheHiveSquareFollowsTheScale) {
  struct Case {
    double scale;
    int radius;
  };
  for (const Case& c : {Case{1.0, 60}, Case{0.5, 30}, Case{0.71, 43}}) {
    SCOPED_TRACE(c.scale);
    attributes.hiveScale = c.scale;
    HiveGenerator& g = make(5);
    g.generate();
    EXPECT_EQ(g.mRadius, c.radius);
    EXPECT_EQ(g.mPlan.radius, c.radius);
    EXPECT_EQ(g.mPlan.bounds, sf::IntRect(128 - c.radius, 128 + c.radius, 2 * c.radius, 2 * c.radius));
    EXPECT_EQ(g.mSpawnPosition, sf::Vector2<double>(128, 128));
    EXPECT_EQ(g.mHorizon, 16);
    const sf::IntRect& b = g.mBounds;  // world cells, y-up
    const int middle = 128 + kWorldFrame;
    EXPECT_TRUE(b.left < middle && middle < b.left + b.width && b.top - b.height < middle && middle < b.top);
  }
}

TEST_F(HiveRegionTest, PoolsOnlyInTheSecondHiveSet) {
  for (const int set : {MS_HIVE_1, MS_HIVE_2}) {
    SCOPED_TRACE(set);
    attributes.commonMobSet = set;
    attributes.hiveScale = 0.5;
    HiveGenerator& g = make(9);
    g.generate();
    int fluid = 0;
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        const BlockData& cell = g.mBlocks.at(x, y);
        if (cell.fluid) {
          ++fluid;
          EXPECT_EQ(cell.fluidKind, 4);
        }
      }
    }
    EXPECT_EQ(fluid > 0, set == MS_HIVE_2);
  }
}

}  // namespace
}  // namespace tq
