// The mountain's frame: its stored plan against a layout built here, the
// positions it answers, its spawn lists with a stand-in set source, the ore
// and door checks; and its shape pass: the dungeon values from the ores, the
// tiers' masks and slopes, the acceptance rule with the dungeon engine
// stood in for, and the split height.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "generator/mountain/mountain_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/random/random.h"
#include "world/support/bytes.h"

namespace tq {
namespace {

using test::Bytes;
using test::LoadPlan;
using test::LogCapture;
using test::SavedPlan;
using Mountain = test::MountainTest;

// ---- The stored plan ----

void BuildMountainLayout(MountainGenerator& g) {
  g.mTerrain.resize(1, 2, TerrainCell());
  g.mTerrain.at(0, 1) = TerrainCell{true, false, 7};
  g.mPlanCells.resize(2, 1, MountainGenerator::PlanCell());
  g.mPlanCells.at(0, 0).kind = 3;
  g.mPlanCells.at(1, 0).kind = 4;
  g.mPlanCells.at(1, 0).inOutline = true;
  g.mPlan.peakHeight = 180.0;
  g.mPlan.splitHeight = 96.5;
  g.mPlan.width = 150.0;
}

TEST_F(Mountain, PlanFileIsWrittenByteForByte) {
  MountainGenerator& g = make(MountainRegion());
  BuildMountainLayout(g);
  Bytes expected;
  expected.marker().i32(1);
  expected.u32(1).u32(1).u32(2);
  expected.u32(6).u8(0).u8(0).i32(0);
  expected.u32(6).u8(1).u8(0).i32(7);
  expected.u32(2).u32(2).u32(1);
  expected.u32(10).u32(0).u8(0).i32(3).u8(0);
  expected.u32(10).u32(0).u8(0).i32(4).u8(1);
  expected.u32(2).u32(36).i32(0).f64(180.0).f64(96.5).f64(0.0).f64(150.0);
  EXPECT_EQ(SavedPlan(g), expected.str());
}

TEST_F(Mountain, PlanReadBackAnswersAsTheSavedOne) {
  MountainGenerator& g = make(MountainRegion());
  BuildMountainLayout(g);
  const std::string bytes = SavedPlan(g);
  // The next make replaces the front's generator: what is compared is copied first.
  const auto plan = g.mPlan;
  const auto planCells = g.mPlanCells;
  const auto terrain = g.mTerrain;
  LogCapture log;
  MountainGenerator& other = make(MountainRegion());
  LoadPlan(other, bytes);
  EXPECT_EQ(other.mPlan, plan);
  EXPECT_EQ(other.mPlanCells, planCells);
  EXPECT_EQ(other.mTerrain, terrain);
  EXPECT_EQ(SavedPlan(other), bytes);
  EXPECT_EQ(log.count("!WARN"), 0);
}

TEST_F(Mountain, PlanOfAnotherFormatLoadsNothing) {
  MountainGenerator& g = make(MountainRegion());
  BuildMountainLayout(g);
  Bytes bytes;
  bytes.marker().i32(2).u32(1).u32(0).u32(0);
  LoadPlan(g, bytes.str());
  EXPECT_EQ(g.mPlan.peakHeight, 180.0);
  EXPECT_EQ(g.mPlanCells.width(), 2);
}

// ---- Positions ----

TEST_F(Mountain, ColumnScansFindTheFirstSolidCellOrTheBaseRow) {
  MountainGenerator& g = make(MountainRegion());
  g.mBlocks.at(16, 40).foreground = Block(Fg("STONE"));
  g.mBlocks.at(16, 60).foreground = Block(Fg("PLATFORM"));
  EXPECT_EQ(g.getPosition(RegionPosition::SignLeft, 0, 0, 0), sf::Vector2i(16, 41));
  EXPECT_EQ(g.getPosition(RegionPosition::MountainSignLeft, 0, 0, 0), sf::Vector2i(16, 41));
  // An open column answers the plan's base row.
  EXPECT_EQ(g.getPosition(RegionPosition::SignRight, 0, 0, 0), sf::Vector2i(240, 0));
  EXPECT_EQ(g.getPosition(RegionPosition::MountainSurfaceRight, 0, 0, 0), sf::Vector2i(224, 0));
  EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, 0), sf::Vector2i(0, 0));
}

TEST_F(Mountain, ZonePositionsLieInTheirZoneAndStandardDrawsOnceMore) {
  MountainGenerator& g = make(MountainRegion());
  g.mPlan.peakHeight = 160.0;
  g.mPlan.splitHeight = 90.0;
  g.mPlan.width = 100.0;
  for (int i = 0; i < 50; ++i) {
    const sf::Vector2i lower = g.getPosition(RegionPosition::MountainLower, 0, 0, 0);
    const sf::Vector2i upper = g.getPosition(RegionPosition::MountainUpper, 0, 0, 0);
    EXPECT_TRUE(lower.x >= 78 && lower.x <= 178 && lower.y >= 0 && lower.y <= 90) << lower.x << "," << lower.y;
    EXPECT_TRUE(upper.x >= 78 && upper.x <= 178 && upper.y >= 90 && upper.y <= 160) << upper.x << "," << upper.y;
  }
  Random before = *g.mRandom;
  g.getPosition(RegionPosition::MountainLower, 0, 0, 0);
  const int lowerDraws = test::DrawsBetween(before, *g.mRandom);
  before = *g.mRandom;
  const sf::Vector2i standard = g.getPosition(RegionPosition::Standard, 0, 0, 0);
  const int standardDraws = test::DrawsBetween(before, *g.mRandom);
  EXPECT_TRUE(standardDraws == lowerDraws + 1 || (standardDraws == 1 && standard.y == 0)) << standardDraws;
}

// ---- Spawn lists ----

TEST_F(Mountain, SpawnSetsFollowThePlanCellKind) {
  Region r = MountainRegion();
  for (int i = 0; i < 6; ++i) r.attributes.mountainMobSets[i] = 10 + i;
  r.attributes.secondaryMobSet = 20;
  test::StandInMountain& g = make(std::move(r));
  g.mPlan.splitHeight = 100.0;
  struct Case {
    int kind;
    int chunkY;
    int subY;
    std::vector<int> sets;
  };
  // The area's plan cell row is 4 * (16 * chunkY + subY) - 64; its centre
  // row 16 * (16 * chunkY + subY) + 8 - 256.
  const Case cases[] = {
      {0, 1, 0, {15}},                    // low half: set 5
      {0, 1, 10, {14}},                   // high half: set 4
      {1, 1, 0, {10}},  {2, 1, 5, {11}},  // centre row 88, below the split
      {3, 1, 8, {12}},                    // centre row 136, above it
      {4, 1, 0, {20}},                    // no primary set: the secondary
      {5, 1, 0, {}},
  };
  for (const Case& c : cases) {
    g.sets.clear();
    const int row = 4 * (16 * c.chunkY + c.subY) - 64;
    g.mPlanCells.at(0, row).kind = c.kind;
    g.getMobSpawnRequests(1, c.chunkY, 0, c.subY);
    EXPECT_EQ(g.sets, c.sets) << "kind " << c.kind;
    g.mPlanCells.at(0, row).kind = 0;
  }
  // The border chunk reads the default cell.
  g.sets.clear();
  g.getMobSpawnRequests(0, 0, 0, 0);
  EXPECT_EQ(g.sets, std::vector<int>{15});
  // Castle rooms spawn set 3.
  g.sets.clear();
  SerialisedFeature castle;
  castle.kind = 128;
  g.getFeatureSpawnRequests(castle, {});
  SerialisedFeature other;
  other.kind = 141;
  g.getFeatureSpawnRequests(other, {});
  EXPECT_EQ(g.sets, std::vector<int>{13});
}

// ---- Ore features and doors ----

TEST_F(Mountain, OreFeaturesGoToTheirZoneSortedByRarity) {
  Region r = MountainRegion();
  r.features = {Ore(1, 4, RegionPosition::MountainLower), Ore(2, 2, RegionPosition::MountainLower),
                Ore(3, 4, RegionPosition::MountainLower), Ore(4, 3, RegionPosition::MountainUpper),
                Ore(5, 2, RegionPosition::MountainSurface)};
  MountainGenerator& g = make(std::move(r));
  LogCapture log;
  g.readOreFeatures();
  ASSERT_EQ(g.mLowerOres.size(), 3u);
  EXPECT_EQ(g.mLowerOres[0].type, 2);
  EXPECT_EQ(g.mLowerOres[1].type, 1);
  EXPECT_EQ(g.mLowerOres[2].type, 3);
  ASSERT_EQ(g.mUpperOres.size(), 1u);
  EXPECT_EQ(log.count("Ore found at unsupported location in mountain: 130"), 1);
}

TEST_F(Mountain, DoorCheckWarnsOfBadPositions) {
  Region r = MountainRegion();
  r.features = {Feature(140, RegionPosition::MountainCastle), Feature(142, RegionPosition::MountainLower)};
  const auto door = [](RegionPosition position, int index) {
    RegionDoor d;
    d.position = position;
    d.positionIndex = index;
    return d;
  };
  r.doors = {door(RegionPosition::SignLeft, 0), door(RegionPosition::SignRight, 0),
             door(RegionPosition::NearFeatureDoor, 0), door(RegionPosition::NearFeatureDoor, 1),
             door(RegionPosition::Standard, 0)};
  MountainGenerator& g = make(std::move(r));
  LogCapture log;
  g.checkDoors();
  EXPECT_EQ(log.count("Mountain Door has bad position: "), 2);
  EXPECT_EQ(log.count("Mountain Door has bad position: 142"), 1);
  EXPECT_EQ(log.count("Mountain Door has bad position: RP_STANDARD"), 1);
}

// ---- The shape pass ----

TEST_F(Mountain, DungeonValuesFollowTheOreWeights) {
  struct Case {
    std::vector<int> rarities;
    double fill;  // 0: the draw decides
    int draws;    // -1: not checked
  };
  const Case cases[] = {
      {{1}, 0.7, 0},        // weight 5
      {{4, 5, 2}, 0.7, 0},  // 1 + 1 + 3
      {{4}, 0.55, -1},      // weight 1: the middle case
      {{9}, 0.0, -1},       // weight 0 counts as none
      {{}, 0.0, -1},
  };
  for (const Case& c : cases) {
    Region r = MountainRegion();
    for (int rarity : c.rarities) r.features.push_back(Ore(1, rarity, RegionPosition::MountainUpper));
    MountainGenerator& g = make(std::move(r));
    g.readOreFeatures();
    Random before = *g.mRandom;
    Random copy = *g.mRandom;
    const auto values = g.layoutValuesFromOres();
    if (c.draws >= 0) {
      EXPECT_EQ(test::DrawsBetween(before, *g.mRandom), c.draws);
    }
    double expected = c.fill;
    if (expected == 0.0) {
      const float v = static_cast<float>(copy.uniform());
      expected = v > 0.9f ? 0.7 : v > 0.5f ? 0.55 : 0.5;
    }
    EXPECT_EQ(values.second, expected) << c.rarities.size();
  }
}

TEST_F(Mountain, NoOreFirstDrawPicksFlatMiddleOrLow) {
  int seen[3] = {0, 0, 0};
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    MountainGenerator& g = make(MountainRegion(seed));
    Random copy = *g.mRandom;
    const auto values = g.layoutValuesFromOres();
    const float v = static_cast<float>(copy.uniform());
    if (v > 0.9f) {
      EXPECT_EQ(values, std::make_pair(0.1, 0.7));
      ++seen[0];
    } else if (v > 0.5f) {
      EXPECT_EQ(values.second, 0.55);
      EXPECT_GE(values.first, 0.45f * 0.6 - 0.3 - 1e-9);
      ++seen[1];
    } else {
      EXPECT_EQ(values.second, 0.5);
      ++seen[2];
    }
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
}

TEST_F(Mountain, TierMaskCoversSegmentsWithInnerCellsAndSortsThem) {
  MountainGenerator& g = make(MountainRegion());
  for (int i = 0; i < 20; ++i) {
    const MountainGenerator::TierMask tiers = g.buildTierMask(64, 64, 54, *g.mRandom);
    ASSERT_FALSE(tiers.segments.empty());
    for (std::size_t k = 1; k < tiers.segments.size(); ++k) {
      EXPECT_LE(tiers.segments[k - 1].x, tiers.segments[k].x);
    }
    for (const MountainGenerator::Segment& s : tiers.segments) {
      EXPECT_GE(s.width, 1);
      EXPECT_GE(s.height, 1);
      EXPECT_LE(s.height, 54);
      // The segment's base cell is covered; its inner column is inside
      // wherever the segment is wide and tall enough.
      if (s.x >= 0 && s.x < 64) {
        EXPECT_NE(tiers.cells.at(s.x, 0), 0);
      }
      if (s.width >= 4 && s.height >= 3 && s.x + 1 >= 0 && s.x + 1 < 64) {
        EXPECT_EQ(tiers.cells.at(s.x + 1, 0), 2);
      }
    }
  }
}

TEST_F(Mountain, FineMaskKeepsTheLowestRowsShellAndSlopesTheSides) {
  MountainGenerator& g = make(MountainRegion());
  MountainGenerator::TierMask tiers;
  tiers.cells.resize(64, 64, 0);
  for (int x = 10; x <= 20; ++x) {
    for (int y = 0; y <= 20; ++y) tiers.cells.at(x, y) = x == 10 || x == 20 || y == 20 ? 1 : 2;
  }
  Array2D<DungeonMask> mask;
  mask.resize(256, 256, DungeonMask::Free);
  g.buildFineMask(tiers, mask);
  // No tier: outside, but the lowest plan row is shell everywhere.
  EXPECT_EQ(mask.at(5, 3), DungeonMask::Outside);
  EXPECT_EQ(mask.at(5, 4), DungeonMask::Blocked);
  EXPECT_EQ(mask.at(50, 40), DungeonMask::Free);
  EXPECT_EQ(mask.at(40, 8), DungeonMask::Outside);
  // The left edge is column 40 from row 1 to 83: its first rows keep the
  // edge (n = 0, then n = 1 takes only the outside cell beyond it); high up
  // the slope eats into it.
  EXPECT_EQ(mask.at(40, 1), DungeonMask::Outside);
  EXPECT_EQ(mask.at(40, 2), DungeonMask::Outside);
  EXPECT_EQ(mask.at(40, 83), DungeonMask::Blocked);
  EXPECT_EQ(mask.at(83, 83), DungeonMask::Blocked);
  EXPECT_EQ(mask.at(83, 2), DungeonMask::Outside);
}

TEST_F(Mountain, ShapePassFailsAfterItsLastLayout) {
  test::StandInMountain& g = make(MountainRegion());
  g.fakeDungeons = true;
  LogCapture log;
  try {
    g.generate();
    ADD_FAILURE() << "no error";
  } catch (const WorldGeneratorError& error) {
    EXPECT_STREQ(error.what(), "Mountain plan failed!");
  }
  EXPECT_EQ(g.dungeons, MountainGenerator::kLayoutAttempts);
  EXPECT_EQ(log.count("Generating mountain..."), MountainGenerator::kLayoutAttempts / 10);
}

TEST_F(Mountain, ShapePassAcceptsADungeonInRange) {
  test::StandInMountain& g = make(MountainRegion());
  const MountainGenerator::MountainLayout layout = g.generateMountainLayout();
  ASSERT_TRUE(layout.ok);
  const int c = static_cast<int>(layout.dungeon.rooms.size());
  EXPECT_TRUE(c >= 80 && c <= 200) << c;
  EXPECT_GT(layout.dungeon.usedRoomCount, c * 0.5);
  EXPECT_LT(layout.dungeon.usedRoomCount, c * 0.8);
  EXPECT_EQ(layout.groundLevel, 32);
  EXPECT_EQ(g.dungeons, g.mLayoutAttempts);
}

TEST_F(Mountain, SplitWithoutOpenPassagesIsThreeQuartersOfTheMeanTier) {
  MountainGenerator& g = make(MountainRegion());
  g.mMountain.segments = {{10, 20, 30, 0, 0}, {20, 10, 10, 0, 0}};
  Random before = *g.mRandom;
  g.planHeights();
  EXPECT_EQ(test::DrawsBetween(before, *g.mRandom), 0);
  EXPECT_DOUBLE_EQ(g.mSplitHeight, (120 + 40) / 2.0 * 0.75);
  EXPECT_EQ(g.mPlan.peakHeight, 120.0);
  EXPECT_EQ(g.mPlan.width, 2.0 * 88);
}

}  // namespace
}  // namespace tq
