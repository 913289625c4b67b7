// The stone cove's frame: its stored plan against a layout built here and
// the older and damaged forms, the positions it answers, its mob set, the
// ore feature walk and a seed generated twice.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "generator/stonecove/stonecove_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/random/random.h"
#include "tq/system/mobs/spawnsets.h"
#include "world/support/bytes.h"

namespace tq {
namespace {

using test::Bytes;
using test::LoadPlan;
using test::LogCapture;
using test::SavedPlan;
using Cove = test::StoneCoveTest;

// ---- The stored plan ----

// Two terrain cells in a column, two plan cells holding spots (never
// stored), a cove rect and two entrances.
void BuildCoveLayout(StoneCoveGenerator& g) {
  g.mTerrain.resize(1, 2, TerrainCell());
  g.mTerrain.at(0, 1) = TerrainCell{true, false, 9};
  g.mPlanCells.resize(2, 1, StoneCoveGenerator::PlanCell());
  g.mPlanCells.at(0, 0).floorSpots.push_back({3u, 4u});
  g.mPlanCells.at(1, 0).ceilingSpots.push_back({5u, 6u});
  g.mPlan.coveRect = sf::IntRect(100, 150, 56, 50);
  g.mPlan.entrances[0] = {120, 110};
  g.mPlan.entrances[1] = {140, 131};
}

TEST_F(Cove, PlanFileIsWrittenByteForByte) {
  StoneCoveGenerator& g = make(CoveRegion());
  BuildCoveLayout(g);
  Bytes expected;
  expected.marker().i32(1);
  expected.u32(1).u32(1).u32(2);
  expected.u32(6).u8(0).u8(0).i32(0);
  expected.u32(6).u8(1).u8(0).i32(9);
  expected.u32(1).u32(2).u32(1).u32(0).u32(0);
  expected.u32(3).u32(88).i32(100).i32(150).i32(56).i32(50).i32(0).i32(0);
  expected.i32(120).i32(110).i32(140).i32(131);
  for (int i = 2; i < 8; ++i) expected.i32(0).i32(0);
  EXPECT_EQ(SavedPlan(g), expected.str());
}

TEST_F(Cove, PlanReadBackAnswersAsTheSavedOneWithEmptySpots) {
  StoneCoveGenerator& g = make(CoveRegion());
  BuildCoveLayout(g);
  const std::string bytes = SavedPlan(g);
  const auto terrain = g.mTerrain;  // the next make replaces the front's generator
  LogCapture log;
  StoneCoveGenerator& other = make(CoveRegion());
  LoadPlan(other, bytes);
  EXPECT_EQ(other.mPlan.coveRect, sf::IntRect(100, 150, 56, 50));
  EXPECT_EQ(other.mPlan.entrances[1], sf::Vector2i(140, 131));
  EXPECT_EQ(other.mTerrain, terrain);
  ASSERT_EQ(other.mPlanCells.width(), 2);
  EXPECT_TRUE(other.mPlanCells.at(0, 0).floorSpots.empty());
  EXPECT_TRUE(other.mPlanCells.at(1, 0).ceilingSpots.empty());
  EXPECT_EQ(other.getPosition(RegionPosition::Entrance, 0, 0, 1), sf::Vector2i(140, 131));
  EXPECT_EQ(SavedPlan(other), bytes);
  EXPECT_EQ(log.count("!WARN"), 0);
}

// A plan file written by hand with the plan record's version.
std::string CovePlanOfVersion(std::int32_t format, std::uint32_t planVersion) {
  std::ostringstream out(std::ios::binary);
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialise(format);
  Array2D<TerrainCell> terrain(2, 1, TerrainCell());
  terrain.at(1, 0).value = 77;
  archive.serialiseVersion(1);
  archive.serialise(terrain);
  Array2D<StoneCoveGenerator::PlanCell> cells(1, 3, StoneCoveGenerator::PlanCell());
  archive.serialiseVersion(1);
  archive.serialise(cells);
  StoneCoveGenerator::Plan plan;
  plan.coveRect = sf::IntRect(10, 40, 30, 20);
  plan.entrances[0] = {11, 38};
  plan.entrances[7] = {13, 39};
  archive.serialiseVersion(planVersion);
  archive.serialiseStruct(plan);
  return out.str();
}

TEST_F(Cove, OlderRecordsOtherFormatsAndDamage) {
  StoneCoveGenerator::Plan full;
  full.coveRect = sf::IntRect(10, 40, 30, 20);
  full.entrances[0] = {11, 38};
  full.entrances[7] = {13, 39};
  StoneCoveGenerator::Plan rectOnly;
  rectOnly.coveRect = full.coveRect;
  struct Case {
    const char* what;
    std::string bytes;
    StoneCoveGenerator::Plan expected;
    int terrainWidth;
  };
  std::string farRight = CovePlanOfVersion(1, 3);
  const std::int32_t huge = 1 << 30;
  std::memcpy(farRight.data() + farRight.size() - 88, &huge, 4);
  std::string entranceBelow = CovePlanOfVersion(1, 3);
  const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  std::memcpy(entranceBelow.data() + entranceBelow.size() - 4, &lowest, 4);
  const Case cases[] = {
      {"current", CovePlanOfVersion(1, 3), full, 2},
      {"version 2 skips the retired point and has no entrances", CovePlanOfVersion(1, 2), rectOnly, 2},
      {"version 1 has the rect only", CovePlanOfVersion(1, 1), rectOnly, 2},
      {"another format is not read", CovePlanOfVersion(2, 3), StoneCoveGenerator::Plan{}, 64},
      {"a rect far outside the world", farRight, StoneCoveGenerator::Plan{}, 0},
      {"an entrance far below", entranceBelow, StoneCoveGenerator::Plan{}, 0},
      {"cut short", CovePlanOfVersion(1, 3).substr(0, 60), StoneCoveGenerator::Plan{}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    StoneCoveGenerator& g = make(CoveRegion());
    LoadPlan(g, c.bytes);
    EXPECT_EQ(g.mPlan, c.expected);
    EXPECT_EQ(g.mTerrain.width(), c.terrainWidth);
    if (c.terrainWidth == 2) {
      EXPECT_EQ(g.mTerrain.at(1, 0).value, 77);
      EXPECT_EQ(g.mPlanCells.height(), 3);
    }
  }
}

// ---- Positions ----

TEST_F(Cove, PositionsDrawInsideTheCoveAndEntrancesClampTheirIndex) {
  StoneCoveGenerator& g = make(CoveRegion());
  g.mPlan.coveRect = sf::IntRect(100, 150, 56, 50);
  for (int i = 0; i < 8; ++i) g.mPlan.entrances[i] = {110 + i, 120 + i};
  g.mPlan.entrances[3] = {0, 0};
  Random& random = front->random();

  // Standard: y from bottom + 8 to top - 16, then x from left + 8 to
  // right - 16 (right = left + width), both ends included.
  for (int i = 0; i < 200; ++i) {
    Random reference = random;
    const int y = reference.uniformInt(108, 134);
    const int x = reference.uniformInt(108, 140);
    ASSERT_EQ(g.getPosition(RegionPosition::Standard, 0, 0, 0), sf::Vector2i(x, y));
    ASSERT_EQ(random.state, reference.state);
  }

  struct Case {
    int index;
    sf::Vector2i expected;
  };
  const Case cases[] = {{0, {110, 120}}, {5, {115, 125}}, {7, {117, 127}}, {9, {117, 127}}, {-1, {110, 120}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const std::uint32_t state = random.state;
    EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, c.index), c.expected);
    EXPECT_EQ(random.state, state);
  }
  // An empty slot answers a standard position.
  Random reference = random;
  const int y = reference.uniformInt(108, 134);
  const int x = reference.uniformInt(108, 140);
  EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, 3), sf::Vector2i(x, y));

  const std::uint32_t state = random.state;
  for (RegionPosition other : {RegionPosition::Center, RegionPosition::Moonstone, RegionPosition::Absolute}) {
    EXPECT_EQ(g.getPosition(other, 4, 5, 1), sf::Vector2i(0, 0));
  }
  EXPECT_EQ(random.state, state);
}

// ---- Mobs ----

TEST_F(Cove, MobsComeFromTheCommonSetWithoutAGenerationDraw) {
  Region r = CoveRegion();
  r.attributes.commonMobSet = MS_CAVE_SPIDERS;
  r.attributes.primaryMobSet = 2;
  StoneCoveGenerator& g = make(std::move(r));
  std::vector<int> asked;
  SetSpawnMobSetForTests([&asked](Random&, int, MobSpawnSet set) {
    asked.push_back(static_cast<int>(set));
    return MobSpawnRequestList{MobSpawnRequest(), MobSpawnRequest()};
  });
  const std::uint32_t state = front->random().state;
  EXPECT_EQ(g.getMobSpawnRequests(1, 1, 2, 3).size(), 2u);
  EXPECT_EQ(asked, std::vector<int>({MS_CAVE_SPIDERS}));
  EXPECT_EQ(front->random().state, state);

  // No set, no requests.
  region.attributes.commonMobSet = MS_NONE;
  asked.clear();
  EXPECT_TRUE(g.getMobSpawnRequests(1, 1, 2, 3).empty());
  EXPECT_TRUE(asked.empty());
}

// ---- The ore feature walk ----

TEST_F(Cove, OnlyTheFirstStandardOreFeatureGivesTheBand) {
  struct Case {
    const char* what;
    std::vector<RegionFeature> features;
    bool hasOre;
    OreSpec ore;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"no ore", {}, false, {}, {}},
      {"one ore", {OreFeature(1, 4)}, true, {1, 4}, {}},
      {"a second one is refused",
       {OreFeature(2, 3), OreFeature(4, 5)},
       true,
       {2, 3},
       {"Only one ore feature is supported in cove!"}},
      {"not at a standard position",
       {OreFeature(2, 3, RegionPosition::Center), OreFeature(4, 5)},
       true,
       {4, 5},
       {"Unsupported ore position: RP_CENTER"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Region r = CoveRegion();
    r.features = c.features;
    LogCapture log;
    StoneCoveGenerator& g = generated(std::move(r));
    EXPECT_EQ(g.mHasOre, c.hasOre);
    EXPECT_EQ(g.mOre.type, c.ore.type);
    EXPECT_EQ(g.mOre.rarity, c.ore.rarity);
    for (const std::string& warning : c.warnings) EXPECT_EQ(log.count(warning), 1) << warning;
  }
}

// Ore only with the feature, and only in rock.
TEST_F(Cove, TheOreBandLiesInTheRockRoundTheCove) {
  Region r = CoveRegion();
  r.features = {OreFeature(1, 2)};
  StoneCoveGenerator& g = generated(std::move(r));
  const std::uint16_t iron = GetOreBlock(1);
  int ore = 0;
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      if (g.mBlocks.at(x, y).foreground.type != iron) continue;
      ++ore;
      EXPECT_EQ(g.mUserBlocks.at(x, y).kind, 1);
    }
  }
  EXPECT_GT(ore, 0);
  Region plain = CoveRegion();
  StoneCoveGenerator& without = generated(std::move(plain));
  int none = 0;
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) none += without.mBlocks.at(x, y).foreground.type == iron;
  }
  EXPECT_EQ(none, 0);
}

// ---- Reproducibility ----

TEST_F(Cove, ASeedTwiceGivesTheSameCove) {
  const auto cove = [] {
    Region r = CoveRegion(515);
    r.features = {OreFeature(4, 3)};
    r.attributes.flooded = true;
    r.attributes.checkpointMode = 2;
    r.doors = {EntranceDoor(0)};
    return r;
  };
  struct Run {
    Array2D<BlockData> blocks;
    std::string plan;
    std::size_t objects[4];
    std::uint32_t state;
  };
  Run runs[2];
  for (Run& run : runs) {
    StoneCoveGenerator& g = generated(cove(), 5);
    run.blocks = g.mBlocks;
    run.plan = SavedPlan(g);
    for (int layer = 0; layer < 4; ++layer) run.objects[layer] = g.mObjects[layer].size();
    run.state = front->random().state;
  }
  EXPECT_TRUE(test::SameCells(runs[0].blocks, runs[1].blocks));
  EXPECT_EQ(runs[0].plan, runs[1].plan);
  for (int layer = 0; layer < 4; ++layer) EXPECT_EQ(runs[0].objects[layer], runs[1].objects[layer]);
  EXPECT_EQ(runs[0].state, runs[1].state);
}

}  // namespace
}  // namespace tq
