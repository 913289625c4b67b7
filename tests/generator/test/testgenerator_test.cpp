// The test region generator: its two layouts, the positions it answers, its
// spawn requests and spawn callback, its stored plan in both record
// versions, and both test region types generated from the default package
// against recorded digests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <json/json.h>

#include "generator/support/generator_fixture.h"
#include "world/support/bytes.h"
#include "generator/support/golden_regions.h"
#include "regiongen.h"
#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/archive.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/test/testgenerator.h"
#include "tq/system/core/core.h"

namespace tq {
namespace {

using test::LoadPlan;
using test::ReadAt;
using test::SavedPlan;

using test::MakeRegion;

constexpr std::uint32_t kTestRegionSeed = 4242;

class TestGeneratorTest : public ::testing::Test {
 protected:
  // The front's generator for the type, before generation.
  TestGenerator& make(RegionType type) {
    mFront.reset();
    mRegion = MakeRegion(type, kTestRegionSeed);
    auto* generator = &test::MakeFrontGenerator<TestGenerator>(mFront, mRegion);
    return *generator;
  }

  // The generator after one attempt, its state reset first as the front
  // resets it; the shared passes are not run.
  TestGenerator& generated(RegionType type) {
    TestGenerator& g = make(type);
    g.resetForAttempt();
    g.generate();
    return g;
  }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
};

// One letter per cell: S soil over the clay wall, s soil in the open, w soil
// over the pool wall, P a pillar, ~ water, blank empty, ? anything else.
char Describe(const BlockData& cell) {
  const std::uint16_t fg = cell.foreground.type;
  const std::uint16_t bg = cell.background.type;
  const bool plain = cell.foregroundExtra == 0 && cell.backgroundExtra == 0 && !cell.fire &&
                     cell.foreground == Block(fg) && cell.background == Block(bg);
  if (!plain) return '?';
  if (cell.fluid) return fg == 0 && bg == 0 && cell.fluidKind == 0 ? '~' : '?';
  if (fg == 205 && bg == 17) return 'S';
  if (fg == 205 && bg == 0) return 's';
  if (fg == 205 && bg == 43) return 'w';
  if (fg == 183 && bg == 0) return 'P';
  if (fg == 0 && bg == 0) return ' ';
  return '?';
}

TEST_F(TestGeneratorTest, BothLayoutsCellByCell) {
  // Rows from..to hold a pattern of 32 columns, repeated across the region.
  struct Band {
    int from;
    int to;
    std::string columns;
  };
  struct Case {
    RegionType type;
    std::vector<Band> bands;
    double spawnY;
    TestGenerator::Plan plan;
  };
  const std::string soil(32, 'S');
  const std::string open(32, ' ');
  // The first pool starts at column 5; pools and pillars take eight columns
  // each after that.
  const std::string pools = "PPPPP~~~~~~~~PPPPPPPP~~~~~~~~PPP";
  const std::vector<Case> cases = {
      {RegionType::Test, {{0, 14, soil}, {15, 15, std::string(32, 's')}, {16, 255, open}}, 16.0, {16, 0, 0}},
      {RegionType::Test2, {{0, 15, std::string(32, 'w')}, {16, 19, pools}, {20, 255, open}}, 20.0, {16, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(RegionTypeToString(c.type));
    TestGenerator& g = generated(c.type);
    int wrong = 0;
    for (const Band& band : c.bands) {
      for (int y = band.from; y <= band.to; ++y) {
        for (int x = 0; x < 256; ++x) {
          const char got = Describe(g.mBlocks.at(x, y));
          const char want = band.columns[static_cast<std::size_t>(x % 32)];
          if (got != want && ++wrong <= 5) {
            ADD_FAILURE() << "(" << x << ", " << y << "): '" << got << "' not '" << want << "'";
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(g.mSpawnPosition, sf::Vector2<double>(128.0, c.spawnY));
    EXPECT_EQ(g.mHorizon, 16);
    EXPECT_EQ(g.mFogHeight, -1);  // the front derives it from the spawn
    EXPECT_EQ(g.mPlan, c.plan);
    // The planning grids are sized and blank.
    EXPECT_EQ(g.mTerrain.width(), 64);
    EXPECT_EQ(g.mTerrain.height(), 64);
    EXPECT_EQ(g.mPlanCells.width(), 64);
    EXPECT_EQ(g.mPlanCells.height(), 64);
    EXPECT_EQ(g.mUserBlocks.width(), 256);
    EXPECT_EQ(g.mUserBlocks.height(), 256);
    for (int x = 0; x < 64; ++x) {
      for (int y = 0; y < 64; ++y) {
        if (!(g.mTerrain.at(x, y) == TerrainCell()) || !(g.mPlanCells.at(x, y) == TestGenerator::PlanCell())) {
          ADD_FAILURE() << "plan cell (" << x << ", " << y << ") is not blank";
        }
      }
    }
    // Building the world took no draws.
    Random untouched(kTestRegionSeed);
    EXPECT_EQ(mFront->random().uniform(), untouched.uniform());
  }
}

TEST_F(TestGeneratorTest, PositionsStandOnTheGroundWithinTheirRanges) {
  struct Case {
    RegionPosition type;
    int lo;
    int hi;
  };
  // The outer positions lie within 30 blocks of the region's edges, the
  // test positions 25 to 30 blocks either side of the centre.
  const Case cases[] = {
      {RegionPosition::Standard, 10, 246},      {RegionPosition::Center, 118, 138},
      {RegionPosition::TestLeft, 98, 103},      {RegionPosition::TestRight, 153, 158},
      {RegionPosition::TestOuterLeft, 0, 30},   {RegionPosition::TestOuterRight, 226, 256},
  };
  TestGenerator& g = generated(RegionType::Test2);
  for (const Case& c : cases) {
    SCOPED_TRACE(RegionPositionToString(c.type));
    int lowest = 1000;
    int highest = -1000;
    for (int i = 0; i < 400; ++i) {
      const sf::Vector2<int> at = g.getPosition(c.type, 7, 9, 1);
      EXPECT_EQ(at.y, 16);
      lowest = std::min(lowest, at.x);
      highest = std::max(highest, at.x);
    }
    // Both ends are reached: no range is one short.
    EXPECT_EQ(lowest, c.lo);
    EXPECT_EQ(highest, c.hi);
  }
  // Positions it does not know answer (0, 0) without a draw.
  Random reference = mFront->random();
  for (RegionPosition other : {RegionPosition::Entrance, RegionPosition::NearDoor, RegionPosition::TunnelLeft}) {
    EXPECT_EQ(g.getPosition(other, 50, 60, 0), sf::Vector2<int>(0, 0));
  }
  EXPECT_EQ(g.mRandom->uniform(), reference.uniform());
}

TEST_F(TestGeneratorTest, HousesOfThePoolsLayoutAskForFourBugs) {
  SerialisedFeature house;
  house.kind = 1;
  SerialisedFeature hut;
  hut.kind = 2;
  const sf::IntRect area(0, 15, 16, 16);

  TestGenerator& pools = generated(RegionType::Test2);
  const MobSpawnRequestList requests = pools.getFeatureSpawnRequests(house, area);
  ASSERT_EQ(requests.size(), 4u);
  const MobSpawnRequest plain{};
  for (const MobSpawnRequest& r : requests) {
    EXPECT_EQ(r.mob, GetResourceID("mob/bug_1"));
    EXPECT_EQ(r.type, MobType::Mob);
    EXPECT_TRUE(r.freeUnlessFirst);
    EXPECT_EQ(r.untracked, plain.untracked);
    EXPECT_EQ(r.spriteFlag, plain.spriteFlag);
    EXPECT_EQ(r.x, plain.x);
    EXPECT_EQ(r.y, plain.y);
    EXPECT_EQ(r.seed, plain.seed);
  }
  EXPECT_TRUE(pools.getFeatureSpawnRequests(hut, area).empty());
  EXPECT_TRUE(pools.getMobSpawnRequests(1, 1, 3, 4).empty());

  TestGenerator& flat = generated(RegionType::Test);
  EXPECT_TRUE(flat.getFeatureSpawnRequests(house, area).empty());
}

TEST_F(TestGeneratorTest, SomeHumanSpawnsCostTheCallersSourceOneStep) {
  struct Case {
    const char* what;
    int kind;
    int npcId;
    int npcValue2;
    int humanType;
    int steps;
  };
  const Case cases[] = {
      {"a marked human", 16, 1, 0, 2, 1},
      {"marked by the other field", 16, 0, 1, 2, 1},
      {"a marked human of type 32", 16, 1, 1, 32, 0},
      {"an unmarked human", 16, 0, 0, 2, 0},
      {"a marked mob", 8, 1, 1, 2, 0},
  };
  TestGenerator& g = generated(RegionType::Test2);
  // Only passed on; any storage stands in for the entity.
  alignas(16) unsigned char storage[16] = {};
  Entity& entity = *reinterpret_cast<Entity*>(storage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SerialisedNPC npc;
    npc.kind = c.kind;
    npc.npcId = c.npcId;
    npc.npcValue2 = c.npcValue2;
    npc.npcValue1 = c.humanType;
    Random random(99);
    Random expected(99);
    for (int i = 0; i < c.steps; ++i) (void)expected.uniform();
    g.onMobSpawned(entity, npc, random, nullptr);
    EXPECT_EQ(random.uniform(), expected.uniform());
  }
}

TEST_F(TestGeneratorTest, ThePlanRoundTripsInItsStoredForm) {
  const std::string bytes = SavedPlan(generated(RegionType::Test2));
  // Marker and format; terrain: version, 64 x 64, cells of 6 bytes with
  // their sizes; plan cells the same with 4 bytes; the plan: version 2, one
  // record of three ints.
  const std::size_t terrain = 4 + 8 + 4096 * (4 + 6);
  const std::size_t cells = 4 + 8 + 4096 * (4 + 4);
  ASSERT_EQ(bytes.size(), 8 + terrain + cells + 4 + 4 + 12);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 0), kStreamMarker);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, 4), 1);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 8), 1u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 12), 64u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 16), 64u);
  const std::size_t plan = 8 + terrain + cells;
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 8 + terrain), 1u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, plan), 2u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, plan + 4), 12u);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, plan + 8), 16);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, plan + 12), 2);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, plan + 16), 4);

  // Read back by a generator of the other layout: the plan decides.
  test::LogCapture log;
  TestGenerator& other = make(RegionType::Test);
  LoadPlan(other, bytes);
  EXPECT_EQ(other.mPlan, (TestGenerator::Plan{16, 2, 4}));
  EXPECT_EQ(other.mTerrain.width(), 64);
  EXPECT_EQ(other.mPlanCells.height(), 64);
  SerialisedFeature house;
  house.kind = 1;
  EXPECT_EQ(other.getFeatureSpawnRequests(house, sf::IntRect()).size(), 4u);
  EXPECT_EQ(log.count("!WARN"), 0);
  EXPECT_EQ(SavedPlan(other), bytes);
}

// A plan stored before the sub-layout existed.
std::string VersionOnePlan(std::int32_t format) {
  std::ostringstream out(std::ios::binary);
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialise(format);
  Array2D<TerrainCell> terrain(2, 1, TerrainCell());
  terrain.at(1, 0).value = 77;
  archive.serialiseVersion(1);
  archive.serialise(terrain);
  Array2D<TestGenerator::PlanCell> cells(1, 3, TestGenerator::PlanCell());
  archive.serialiseVersion(1);
  archive.serialise(cells);
  TestGenerator::Plan plan{16, 2, 4};  // version 1 writes the first two
  archive.serialiseVersion(1);
  archive.serialiseStruct(plan);
  return out.str();
}

TEST_F(TestGeneratorTest, AVersionOnePlanRestoresTheLayoutButNoSubLayout) {
  test::LogCapture log;
  TestGenerator& g = generated(RegionType::Test2);
  LoadPlan(g, VersionOnePlan(1));
  EXPECT_EQ(g.mPlan, (TestGenerator::Plan{16, 2, 0}));
  ASSERT_EQ(g.mTerrain.width(), 2);
  EXPECT_EQ(g.mTerrain.at(1, 0).value, 77);
  EXPECT_EQ(g.mPlanCells.height(), 3);
  EXPECT_TRUE(log.contains("TestGenerator::Plan v1 is older than v2"));
}

// Its ground row is every position's row: one outside the world is damage.
TEST_F(TestGeneratorTest, APlanWithItsGroundOutsideTheWorldIsDropped) {
  for (const std::int32_t row : {std::numeric_limits<std::int32_t>::min(), -257, 769, 1 << 30}) {
    SCOPED_TRACE(row);
    std::string bytes = VersionOnePlan(1);
    std::memcpy(bytes.data() + bytes.size() - 8, &row, 4);
    test::LogCapture log;
    TestGenerator& g = generated(RegionType::Test2);
    LoadPlan(g, bytes);
    EXPECT_EQ(g.mPlan, TestGenerator::Plan{});
    EXPECT_EQ(g.mTerrain.width(), 0);
    EXPECT_TRUE(log.contains("TestGenerator::Plan: the plan holds positions outside the world"));
    EXPECT_EQ(g.getPosition(RegionPosition::Center, 0, 0, 0).y, 0);
  }
}

TEST_F(TestGeneratorTest, APlanOfAnotherFormatIsNotRead) {
  test::LogCapture log;
  TestGenerator& g = generated(RegionType::Test2);
  LoadPlan(g, VersionOnePlan(2));
  EXPECT_EQ(g.mPlan, (TestGenerator::Plan{16, 2, 4}));
  EXPECT_EQ(g.mTerrain.width(), 64);
  EXPECT_EQ(log.count("!WARN"), 0);
}

// ---- Both test region types from the default package ----

// Recorded digests (the region tool's: plan, grid, object layers and world
// save) of the test regions generated from the default package. The shared
// passes change them; to record them again, build and run
//   for t in RT_TEST RT_TEST_2; do for s in 1 977 4000000000; do
//     build/tools/velmora_regiongen $t $s --print /dev/null | sed -n 's/^digest *//p'; done; done
// and copy the six values into the table in the same order.
const test::GoldenRegion kGoldenTestRegions[] = {
    {RegionType::Test, nullptr, 1u, 0xa29ce1cb2a8f588dull},
    {RegionType::Test, nullptr, 977u, 0x420c49011a48f067ull},
    {RegionType::Test, nullptr, 4000000000u, 0x70460f6c91110b6full},
    {RegionType::Test2, nullptr, 1u, 0x01e040afdcfe67afull},
    {RegionType::Test2, nullptr, 977u, 0xbc32b66116b88eedull},
    {RegionType::Test2, nullptr, 4000000000u, 0xa6ddde058be63cd9ull},
};

using test::DefaultPackageRegions;

TEST_F(DefaultPackageRegions, GoldenDigestsOfBothTestTypes) {
  const std::vector<std::string> problems = test::CheckGoldenRegions(kGoldenTestRegions);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// The same regions when the tool is driven from a thread of its own (its
// cosmetic source, archive switch and warning flags are that thread's).
TEST_F(DefaultPackageRegions, GoldenDigestsOnASecondThread) {
  const std::vector<std::string> problems = test::CheckGoldenRegionsOnASecondThread(kGoldenTestRegions);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace tq
