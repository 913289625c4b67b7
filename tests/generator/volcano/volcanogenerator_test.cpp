// The volcano generator's frame: its stored plan against a layout built
// here, the positions it answers, the spawn requests of an area with a
// stand-in survey and game, the door check and the ore list.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "generator/support/generator_fixture.h"
#include "generator/support/package_blocks.h"
#include "generator/volcano/volcano_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/game/gamestate.h"
#include "tq/generator/volcano/volcanogenerator.h"
#include "world/support/bytes.h"

namespace tq {
namespace {

using test::Bytes;
using test::LoadPlan;
using test::LogCapture;
using test::SavedPlan;
using test::StandInVolcano;
using test::VolcanoTest;

int gVolcanoCharacter = 0;
GameState VolcanoPlayingCharacter() {
  GameState state;
  state.running = true;
  state.playerCharacterId = gVolcanoCharacter;
  return state;
}

// ---- The stored plan ----

// Two terrain cells in one column, two plan cells and every plan field set.
void BuildVolcanoLayout(VolcanoGenerator& g) {
  g.mTerrain.resize(1, 2, TerrainCell());
  g.mTerrain.at(0, 0) = TerrainCell{true, false, 2};
  g.mPlanGrid.resize(1, 2, VolcanoGenerator::PlanCell());
  g.mPlanGrid.at(0, 0) = {2, false, true};
  g.mPlanGrid.at(0, 1) = {1, true, false};
  g.mPlan.lavaBase = 4;
  g.mPlan.groundLevel = 64;
  g.mPlan.reserved0[1] = 7;
  g.mPlan.reserved2[0] = -3;
  g.mPlan.basinLevel = 8;
}

TEST_F(VolcanoTest, PlanFileIsWrittenByteForByte) {
  VolcanoGenerator& g = make();
  BuildVolcanoLayout(g);
  Bytes expected;
  expected.marker().i32(1);
  expected.u32(1).u32(1).u32(2);
  expected.u32(6).u8(1).u8(0).i32(2);
  expected.u32(6).u8(0).u8(0).i32(0);
  expected.u32(1).u32(1).u32(2);
  expected.u32(6).i32(2).u8(0).u8(1);
  expected.u32(6).i32(1).u8(1).u8(0);
  expected.u32(2).u32(36).i32(64).i32(4).i32(0).i32(7).i32(0).i32(0).i32(-3).i32(0).i32(8);
  EXPECT_EQ(SavedPlan(g), expected.str());
}

TEST_F(VolcanoTest, PlanReadBackGivesTheSameGridsAndValues) {
  VolcanoGenerator& g = make();
  BuildVolcanoLayout(g);
  const std::string bytes = SavedPlan(g);
  VolcanoGenerator& other = make();
  LoadPlan(other, bytes);
  EXPECT_EQ(other.mPlan, g.mPlan);
  EXPECT_EQ(other.mTerrain, g.mTerrain);
  EXPECT_EQ(other.mPlanGrid, g.mPlanGrid);
  EXPECT_EQ(SavedPlan(other), bytes);
}

TEST_F(VolcanoTest, PlanWithoutTheBasinLevelReadsItAsZero) {
  Bytes old;
  old.marker().i32(1);
  old.u32(1).u32(1).u32(1).u32(6).u8(1).u8(0).i32(0);
  old.u32(1).u32(1).u32(1).u32(6).i32(2).u8(0).u8(1);
  old.u32(1).u32(32).i32(64).i32(4).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
  VolcanoGenerator& g = make();
  g.mPlan.basinLevel = 9;
  LoadPlan(g, old.str());
  EXPECT_EQ(g.mPlan.groundLevel, 64);
  EXPECT_EQ(g.mPlan.lavaBase, 4);
  EXPECT_EQ(g.mPlan.basinLevel, 0);
  ASSERT_EQ(g.mPlanGrid.width(), 1);
  EXPECT_EQ(g.mPlanGrid.at(0, 0).zone, 2);
}

TEST_F(VolcanoTest, PlanOfAnotherFormatOrOutsideTheWorldIsNotTaken) {
  VolcanoGenerator& source = make();
  BuildVolcanoLayout(source);
  std::string otherFormat = SavedPlan(source);
  otherFormat[4] = 2;
  VolcanoGenerator& g = make();
  g.mPlan.basinLevel = 9;
  LoadPlan(g, otherFormat);
  EXPECT_EQ(g.mPlan.basinLevel, 9);
  EXPECT_EQ(g.mPlanGrid.width(), 64);

  source.mPlan.groundLevel = 1 << 30;
  LogCapture log;
  LoadPlan(g, SavedPlan(source));
  EXPECT_EQ(g.mPlan, VolcanoGenerator::Plan{});
  EXPECT_EQ(g.mPlanGrid.width(), 0);
  EXPECT_TRUE(log.contains("VolcanoGenerator::Plan: the plan holds positions outside the world"));
}

TEST_F(VolcanoTest, FreePlanKeepsThePlanGridForTheSpawns) {
  VolcanoGenerator& g = make();
  g.mPlanGrid.at(3, 3).zone = 1;
  g.freePlan();
  EXPECT_EQ(g.mUserBlocks.width(), 1);
  EXPECT_EQ(g.mUserBlocks.height(), 1);
  EXPECT_EQ(g.mPlanGrid.at(3, 3).zone, 1);
}

// ---- Positions ----

TEST_F(VolcanoTest, PositionsScanTheSurfaceOrFallBack) {
  VolcanoGenerator& g = make();
  g.mPlan.groundLevel = 64;
  g.mPlan.basinLevel = 8;
  // Full ground at row 40 on columns 16 and 32, a ladder and a platform
  // higher up on column 16 and 240 that the scan passes.
  g.mBlocks.at(16, 40).writeForeground(Block(test::kSoil));
  g.mBlocks.at(32, 40).writeForeground(Block(test::kSoil));
  g.mBlocks.at(16, 60).writeForeground(Block(test::kLadderIron));
  g.mBlocks.at(240, 60).writeForeground(FgBlock("GRAYSTONE_FLOOR_EDGE"));
  const struct {
    RegionPosition position;
    sf::Vector2i expected;
  } cases[] = {
      {RegionPosition::SignLeft, {16, 41}},
      {RegionPosition::SignRight, {240, 64}},
      {RegionPosition::SignCenter, {128, 8}},
      {RegionPosition::VolcanoIsland, {128, 8}},
      {RegionPosition::VolcanoSurfaceLeft, {32, 41}},
      {RegionPosition::VolcanoSurfaceRight, {224, 64}},
      {RegionPosition::Entrance, {0, 0}},
      {RegionPosition::ForestCave, {0, 0}},
  };
  Random twin = *g.mRandom;
  for (const auto& c : cases) EXPECT_EQ(g.getPosition(c.position, 0, 0, 0), c.expected);
  EXPECT_EQ(g.mRandom->uniform(), twin.uniform());
}

TEST_F(VolcanoTest, EmptyColumnSignLeftIsOnTheGroundLevel) {
  VolcanoGenerator& g = make();
  EXPECT_EQ(g.getPosition(RegionPosition::SignLeft, 0, 0, 0), sf::Vector2i(16, 64));
}

TEST_F(VolcanoTest, DrawnPositionsTakeTheirDraws) {
  VolcanoGenerator& g = make();
  g.mBlocks.at(224, 30).writeForeground(Block(test::kSoil));
  Random twin = *g.mRandom;
  for (RegionPosition type : {RegionPosition::Standard, RegionPosition::VolcanoSurface}) {
    for (int n = 0; n < 8; ++n) {
      const sf::Vector2i expected = twin.uniformInt(0, 1) == 0 ? sf::Vector2i(32, 64) : sf::Vector2i(224, 31);
      EXPECT_EQ(g.getPosition(type, 0, 0, 0), expected);
    }
  }
  for (int n = 0; n < 8; ++n) {
    const int x = 128 + twin.uniformInt(-64, 64);
    EXPECT_EQ(g.getPosition(RegionPosition::VolcanoLava, 0, 0, 0), sf::Vector2i(x, 12));
  }
  EXPECT_EQ(g.mRandom->uniform(), twin.uniform());
}

// ---- Spawn requests ----

// The sets asked for over many asks for area (subX, subY) of chunk 1, 1,
// whose plan cell is (4 subX, 4 subY).
std::set<int> VolcanoSetsSeen(StandInVolcano& g, int subX, int subY, int asks = 300) {
  std::set<int> seen;
  for (int n = 0; n < asks; ++n) {
    for (const MobSpawnRequest& r : g.getMobSpawnRequests(1, 1, subX, subY)) seen.insert(r.variant);
  }
  return seen;
}

TEST_F(VolcanoTest, SpawnSetsByZoneAndCharacter) {
  attributes.primaryMobSet = 48;
  attributes.secondaryMobSet = 21;
  attributes.commonMobSet = 22;
  StandInVolcano& g = make();
  g.mPlanGrid.at(4, 4).zone = 1;
  g.mPlanGrid.at(8, 4).zone = 2;
  SetCRandState(5);
  SetGameStateSource(&VolcanoPlayingCharacter);

  const struct {
    int character;
    int subX;
    std::set<int> sets;
  } cases[] = {
      {33, 1, {49}},              // the surface set's variant
      {42, 1, {49}},
      {35, 1, {48}},
      {3, 1, {48}},
      {33, 2, {48, 21, 22}},      // the deep zone never takes the variant
      {33, 3, {}},                // zone 0
  };
  for (const auto& c : cases) {
    gVolcanoCharacter = c.character;
    EXPECT_EQ(VolcanoSetsSeen(g, c.subX, 1), c.sets) << c.character << " " << c.subX;
  }
  // Chunk 0 lies in the border: its plan cells are outside the grid.
  for (int n = 0; n < 50; ++n) EXPECT_TRUE(g.getMobSpawnRequests(0, 0, 15, 15).empty());
}

TEST_F(VolcanoTest, MissingSetsAndLavaAreasSpawnNothing) {
  attributes.primaryMobSet = 1;
  attributes.secondaryMobSet = 1;
  attributes.commonMobSet = 30;
  StandInVolcano& g = make();
  g.mPlanGrid.at(4, 4).zone = 1;
  g.mPlanGrid.at(8, 4).zone = 2;
  SetCRandState(7);
  SetGameStateSource(&VolcanoPlayingCharacter);
  gVolcanoCharacter = 33;  // A' would be 1 too, but A decides
  EXPECT_TRUE(VolcanoSetsSeen(g, 1, 1).empty());
  EXPECT_EQ(VolcanoSetsSeen(g, 2, 1), (std::set<int>{30}));

  g.survey.counts[2] = 192;
  EXPECT_EQ(VolcanoSetsSeen(g, 2, 1), (std::set<int>{30}));
  g.survey.counts[2] = 193;
  EXPECT_TRUE(VolcanoSetsSeen(g, 2, 1).empty());
  // Other fluids do not count.
  g.survey.counts[2] = 0;
  g.survey.counts[0] = 256;
  EXPECT_EQ(VolcanoSetsSeen(g, 2, 1), (std::set<int>{30}));
}

// ---- Doors and ores ----

TEST_F(VolcanoTest, DoorsAtUnplacedPositionsWarn) {
  features = {feature(5)};
  const struct {
    RegionPosition position;
    int index;
    const char* warning;  // null: none
  } cases[] = {
      {RegionPosition::SignLeft, 0, nullptr},
      {RegionPosition::SignCenter, 0, nullptr},
      {RegionPosition::SignRight, 0, nullptr},
      {RegionPosition::NearFeatureDoor, 0, "Volcano Door has bad position: 5"},
      {RegionPosition::NearFeatureDoor, 3, "Volcano Door has bad position: RP_NEAR_FEATURE_DOOR"},
      {RegionPosition::Standard, 0, "Volcano Door has bad position: RP_STANDARD"},
  };
  for (const auto& c : cases) {
    RegionDoor door;
    door.position = c.position;
    door.positionIndex = c.index;
    doors = {door};
    VolcanoGenerator& g = make();
    LogCapture log;
    g.checkDoors();
    if (c.warning != nullptr) {
      EXPECT_TRUE(log.contains(c.warning)) << c.warning;
    } else {
      EXPECT_FALSE(log.contains("Volcano Door has bad position")) << static_cast<int>(c.position);
    }
  }
}

TEST_F(VolcanoTest, OreSpecsComeFromOreFeaturesPoorestFirst) {
  const int ores[][2] = {{1, 4}, {2, 3}, {3, 4}, {4, 2}};
  for (const auto& o : ores) {
    features.push_back(feature(20));
    features.back().oreType = o[0];
    features.back().oreFrequency = o[1];
  }
  features.push_back(feature(16));
  VolcanoGenerator& g = make();
  g.collectOreSpecs();
  ASSERT_EQ(g.mOreSpecs.size(), 4u);
  const int order[] = {4, 2, 1, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.mOreSpecs[static_cast<std::size_t>(i)].type, order[i]);

  features.clear();
  VolcanoGenerator& none = make();
  none.mOreSpecs.push_back({1, 2});
  none.collectOreSpecs();
  EXPECT_TRUE(none.mOreSpecs.empty());
}

}  // namespace
}  // namespace tq
