// The forest generator: its stored plan against a layout built here, the
// positions it answers, the spawn requests of an area with a stand-in survey
// and game, the feature walk before planning and the placement of the
// entrance features on small plan fixtures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/package_blocks.h"
#include "support/capture_logger.h"
#include "generator/forest/forest_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/common/log.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/game/gamestate.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/generator/shapes/smoothpolygon.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/system/core/core.h"
#include "tq/world/region.h"
#include "world/support/bytes.h"

namespace tq {
namespace {

using test::Bytes;
using test::LoadPlan;
using test::LogCapture;
using test::SavedPlan;

// A forest whose area survey and spawn sets are the test's: a set's
// requests are one request whose variant is the set's number.
class StandInForest : public ForestGenerator {
 public:
  using ForestGenerator::ForestGenerator;

  FluidCellsByKind surveyArea(int, int, int, int) override { return survey; }
  MobSpawnRequestList requestsOfSet(int set) override {
    MobSpawnRequestList list;
    MobSpawnRequest request;
    request.variant = set;
    list.push_back(request);
    list.push_back(request);
    return list;
  }

  FluidCellsByKind survey;
};

int gCharacter = 0;
GameState PlayingCharacter() {
  GameState state;
  state.running = true;
  state.playerCharacterId = gCharacter;
  return state;
}

// Over the game's block table: solid ground is the game's own.
class ForestTest : public test::ForestFixture<StandInForest> {
 protected:
  // The objects a whole generation reaches for once its caves have ground.
  void addContent(test::TestPackage& p) override {
    AddForestObjects(p);
    AddForestSprites(p);
  }
  void TearDown() override {
    test::ForestFixture<StandInForest>::TearDown();
    SetGameStateSource(nullptr);
  }

  // A forest before generation, its grids sized as generate sizes them.
  StandInForest& make() { return makeForest(77, "The Whispering Wood"); }

  static RegionFeature feature(int type, RegionPosition position) {
    RegionFeature f;
    f.type = type;
    f.position = position;
    return f;
  }
};

// ---- The stored plan ----

// A small layout: two terrain cells in one column, two plan cells.
void BuildLayout(ForestGenerator& g) {
  g.mTerrain.resize(1, 2, TerrainCell());
  g.mTerrain.at(0, 1) = TerrainCell{true, false, 9};
  g.mPlanCells.resize(1, 2, ForestGenerator::PlanCell());
  ForestGenerator::PlanCell& cell = g.mPlanCells.at(0, 0);
  cell.type = 32;
  cell.flatZone = true;
  cell.hasCave = true;
  cell.caveKind = 2;
  cell.position = {12, 15};
  cell.mobCave = true;
  // Not saved.
  cell.waterfall = true;
  cell.openCount = 7;
  cell.clusterIndex = 3;
  cell.clusterSize = 40;
  cell.nextToHive = true;
  cell.floorSpots.push_back({1, 2});
  g.mPlanCells.at(0, 1).aboveSurface = true;
  g.mPlan = {128, {20, 70}, {128, 72}, {236, 68}};
}

Bytes Cell(std::int32_t type, bool flat, bool above, bool hasCave, std::int32_t kind, sf::Vector2i at, bool mob) {
  Bytes b;
  b.u32(21).i32(type).u8(flat).u8(above).u8(0).u8(hasCave).i32(kind).i32(at.x).i32(at.y).u8(mob);
  return b;
}

TEST_F(ForestTest, PlanFileIsWrittenByteForByte) {
  ForestGenerator& g = make();
  BuildLayout(g);
  Bytes expected;
  expected.marker().i32(1);
  expected.u32(1).u32(1).u32(2);
  expected.u32(6).u8(0).u8(0).i32(0);
  expected.u32(6).u8(1).u8(0).i32(9);
  expected.u32(3).u32(1).u32(2);
  expected.raw(Cell(32, true, false, true, 2, {12, 15}, true).str());
  expected.raw(Cell(0, false, true, false, 0, {0, 0}, false).str());
  expected.u32(2).u32(28).i32(128).i32(20).i32(70).i32(128).i32(72).i32(236).i32(68);
  EXPECT_EQ(SavedPlan(g), expected.str());
}

TEST_F(ForestTest, PlanReadBackKeepsSavedFieldsAndDefaultsTheRest) {
  ForestGenerator& g = make();
  BuildLayout(g);
  const std::string bytes = SavedPlan(g);
  ForestGenerator& other = make();
  LoadPlan(other, bytes);
  EXPECT_EQ(other.mPlan, g.mPlan);
  EXPECT_EQ(other.mTerrain, g.mTerrain);
  ASSERT_EQ(other.mPlanCells.width(), 1);
  ASSERT_EQ(other.mPlanCells.height(), 2);
  const ForestGenerator::PlanCell& cell = other.mPlanCells.at(0, 0);
  EXPECT_EQ(cell.type, 32);
  EXPECT_TRUE(cell.flatZone && cell.hasCave && cell.mobCave);
  EXPECT_EQ(cell.caveKind, 2);
  EXPECT_EQ(cell.position, sf::Vector2i(12, 15));
  EXPECT_FALSE(cell.waterfall || cell.nextToHive);
  EXPECT_EQ(cell.openCount, -1);
  EXPECT_EQ(cell.clusterIndex, -1);
  EXPECT_EQ(cell.clusterSize, 0);
  EXPECT_TRUE(cell.floorSpots.empty());
  EXPECT_TRUE(other.mPlanCells.at(0, 1).aboveSurface);
  EXPECT_EQ(SavedPlan(other), bytes);
}

TEST_F(ForestTest, OlderRecordsReadWithTheirMissingFieldsAtDefaults) {
  // Cells of version 2 (no hive flag) and a plan of version 1 (no doors).
  Bytes old;
  old.marker().i32(1);
  old.u32(1).u32(1).u32(1).u32(6).u8(1).u8(0).i32(4);
  old.u32(2).u32(1).u32(1).u32(20).i32(4).u8(0).u8(0).u8(0).u8(1).i32(1).i32(100).i32(60);
  old.u32(1).u32(4).i32(96);
  LogCapture log;
  ForestGenerator& g = make();
  LoadPlan(g, old.str());
  EXPECT_EQ(g.mPlan, (ForestGenerator::Plan{96, {0, 0}, {0, 0}, {0, 0}}));
  ASSERT_EQ(g.mPlanCells.width(), 1);
  EXPECT_EQ(g.mPlanCells.at(0, 0).type, 4);
  EXPECT_EQ(g.mPlanCells.at(0, 0).position, sf::Vector2i(100, 60));
  EXPECT_FALSE(g.mPlanCells.at(0, 0).mobCave);
  EXPECT_EQ(g.mTerrain.at(0, 0).value, 4);
}

TEST_F(ForestTest, PlanOfAnotherFormatOrOutsideTheWorldIsNotTaken) {
  ForestGenerator& source = make();
  BuildLayout(source);
  std::string bytes = SavedPlan(source);

  ForestGenerator& g = make();
  g.mPlan = {50, {1, 2}, {3, 4}, {5, 6}};
  std::string otherFormat = bytes;
  otherFormat[4] = 2;
  LoadPlan(g, otherFormat);
  EXPECT_EQ(g.mPlan, (ForestGenerator::Plan{50, {1, 2}, {3, 4}, {5, 6}}));
  EXPECT_EQ(g.mPlanCells.width(), 32);

  BuildLayout(source);
  source.mPlan.doorRight = {100000, 5};
  LogCapture log;
  LoadPlan(g, SavedPlan(source));
  EXPECT_EQ(g.mPlan, ForestGenerator::Plan{});
  EXPECT_TRUE(log.contains("ForestGenerator::Plan: the plan holds positions outside the world"));
}

// ---- Positions ----

TEST_F(ForestTest, DoorPositionsAnswerThePlanWithoutDrawing) {
  ForestGenerator& g = make();
  g.mPlan = {128, {20, 70}, {128, 72}, {236, 68}};
  const struct {
    RegionPosition position;
    sf::Vector2i expected;
  } cases[] = {
      {RegionPosition::SignLeft, {20, 70}},
      {RegionPosition::ForestSurfaceSignLeft, {20, 70}},
      {RegionPosition::SignCenter, {128, 72}},
      {RegionPosition::SignRight, {236, 68}},
      {RegionPosition::ForestSurfaceSignRight, {236, 68}},
      {RegionPosition::Entrance, {0, 0}},
  };
  Random twin = *g.mRandom;
  for (const auto& c : cases) EXPECT_EQ(g.getPosition(c.position, 0, 0, 0), c.expected);
  EXPECT_EQ(g.mRandom->uniform(), twin.uniform());
}

TEST_F(ForestTest, DrawnPositionsTakeTheirDrawsInOrder) {
  ForestGenerator& g = make();
  g.mPlan = {128, {20, 70}, {128, 72}, {236, 68}};
  Random twin = *g.mRandom;

  // Standard: x first.
  const int sx = twin.uniformInt(16, 240);
  const int sy = twin.uniformInt(16, 144);
  EXPECT_EQ(g.getPosition(RegionPosition::Standard, 0, 0, 0), sf::Vector2i(sx, sy));

  // Cave: y first.
  const int cy = static_cast<int>(8 + 40 * twin.uniform());
  const int cx = static_cast<int>(32 + 192 * twin.uniform());
  EXPECT_EQ(g.getPosition(RegionPosition::ForestCave, 0, 0, 0), sf::Vector2i(cx, cy));

  // Surface over a column without solid ground: the centre door's row.
  const int fx = twin.uniformInt(16, 240);
  EXPECT_EQ(g.getPosition(RegionPosition::ForestSurface, 0, 0, 0), sf::Vector2i(fx, 72));

  // Surface over a floor at row 40: the row above it.
  for (int x = 0; x < 256; ++x) g.mBlocks.at(x, 40).writeForeground(Block(test::kSoil));
  const int gx = twin.uniformInt(16, 240);
  EXPECT_EQ(g.getPosition(RegionPosition::ForestSurface, 0, 0, 0), sf::Vector2i(gx, 41));

  // Underforest without any wall: 64 tries of two draws, the last returned.
  sf::Vector2i last;
  for (int t = 0; t < 64; ++t) {
    last.y = static_cast<int>(128 - 48 + 32 * twin.uniform());
    last.x = static_cast<int>(16 + 224 * twin.uniform());
  }
  EXPECT_EQ(g.getPosition(RegionPosition::ForestUnderforest, 0, 0, 0), last);
  EXPECT_EQ(g.mRandom->uniform(), twin.uniform());

  // With walls everywhere the first try stands.
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) g.mBlocks.at(x, y).writeBackground(Block(test::kClayWall));
  }
  const int uy = static_cast<int>(80 + 32 * twin.uniform());
  const int ux = static_cast<int>(16 + 224 * twin.uniform());
  EXPECT_EQ(g.getPosition(RegionPosition::ForestUnderforest, 0, 0, 0), sf::Vector2i(ux, uy));
  EXPECT_EQ(g.mRandom->uniform(), twin.uniform());
}

// ---- Spawn requests ----

// The sets appended over many asks for the area whose plan cell is (i, j)
// (area (subX, subY) of chunk 1, 1: cell 2 subX, 2 subY).
std::set<int> SetsSeen(StandInForest& g, int subX, int subY, int asks = 300) {
  std::set<int> seen;
  for (int n = 0; n < asks; ++n) {
    for (const MobSpawnRequest& r : g.getMobSpawnRequests(1, 1, subX, subY)) seen.insert(r.variant);
  }
  return seen;
}

TEST_F(ForestTest, CaveSetsByCellKindAndCharacter) {
  attributes.primaryMobSet = 48;
  attributes.secondaryMobSet = 21;
  attributes.forestMobSets[1] = 22;  // underforest
  attributes.forestMobSets[3] = 24;  // deep
  attributes.forestMobSets[4] = 25;  // hive
  StandInForest& g = make();
  g.mPlanCells.at(2, 2).caveKind = 1;
  g.mPlanCells.at(4, 2).caveKind = 2;
  g.mPlanCells.at(6, 2).caveKind = 2;
  g.mPlanCells.at(6, 2).mobCave = true;
  SetCRandState(5);

  gCharacter = 33;
  SetGameStateSource(&PlayingCharacter);
  EXPECT_EQ(SetsSeen(g, 1, 1), (std::set<int>{49, 22}));
  EXPECT_EQ(SetsSeen(g, 2, 1), (std::set<int>{48, 21, 24}));
  EXPECT_EQ(SetsSeen(g, 3, 1), (std::set<int>{25, 48, 21, 24}));

  gCharacter = 3;
  EXPECT_EQ(SetsSeen(g, 1, 1), (std::set<int>{48, 22}));
}

TEST_F(ForestTest, CrowdRequestsStandOnListedSurveyCells) {
  attributes.forestMobSets[2] = 23;  // underforest crowd
  StandInForest& g = make();
  g.mPlanCells.at(2, 2).caveKind = 1;
  // More open cells than the survey lists.
  g.survey.counts[0] = 40;
  for (int k = 0; k < 16; ++k) g.survey.cells[0].push_back({300 + k, 500});
  SetCRandState(9);
  for (int n = 0; n < 50; ++n) {
    const MobSpawnRequestList list = g.getMobSpawnRequests(1, 1, 1, 1);
    ASSERT_EQ(list.size(), 2u);
    for (const MobSpawnRequest& r : list) {
      EXPECT_EQ(r.variant, 23);
      EXPECT_FALSE(r.autoPosition);
      EXPECT_GE(r.x, 300.5);
      EXPECT_LE(r.x, 315.5);
      EXPECT_EQ(r.y, 500.5);
    }
  }
  // Few open cells: the crowd set is not asked for.
  g.survey.counts[0] = 6;
  EXPECT_TRUE(SetsSeen(g, 1, 1, 50).empty());
}

TEST_F(ForestTest, SurfaceAreasOutsideThePlanAskTheSurfaceSetOrOneVillager) {
  attributes.forestMobSets[0] = 20;
  StandInForest& g = make();
  SetCRandState(11);
  std::set<int> groups;
  bool sawSet = false;
  int villagers = 0;
  // Chunk 0 lies in the border: its plan cells are outside the grid.
  for (int n = 0; n < 400; ++n) {
    for (const MobSpawnRequest& r : g.getMobSpawnRequests(0, 0, 3, 3)) {
      if (r.type == MobType::Human) {
        ++villagers;
        groups.insert(r.culture);
        EXPECT_EQ(static_cast<int>(r.humanType), 0);
        EXPECT_TRUE(r.look >= 4 && r.look <= 6);
      } else {
        EXPECT_EQ(r.variant, 20);
        sawSet = true;
      }
    }
  }
  EXPECT_TRUE(sawSet);
  EXPECT_GT(villagers, 0);
  EXPECT_EQ(groups.size(), 1u);  // the region's seed fixes the group
}

// ---- The feature walk and the tree check ----

TEST_F(ForestTest, FeatureWalkWarnsAboutUnsupportedPlacesAndSortsOres) {
  features = {feature(16, RegionPosition::Standard), feature(16, RegionPosition::ForestCave),
              feature(20, RegionPosition::ForestSurface), feature(32, RegionPosition::ForestCave)};
  features[0].scale = 0.4;
  features[1].scale = 0.9;
  const int ores[][3] = {{65, 1, 4}, {65, 2, 3}, {65, 3, 4}, {68, 4, 2}};
  for (const auto& o : ores) {
    features.push_back(feature(20, static_cast<RegionPosition>(o[0])));
    features.back().oreType = o[1];
    features.back().oreFrequency = o[2];
  }
  LogCapture log;
  StandInForest& g = make();
  // This package holds no tree templates: the run stops at the planting
  // (its fatal check, which throws once a process, or too few trees), long
  // after the walk.
  EXPECT_ANY_THROW(g.generate());
  // Later fatal checks in this process throw again.
  tq::gFatalRaised = false;
  EXPECT_EQ(g.mTreeDensity, 0.4);
  EXPECT_TRUE(log.contains("Trees found in unsupported location in forest: 1"));
  EXPECT_TRUE(log.contains("Trees found in unsupported location in forest: 68"));
  EXPECT_TRUE(log.contains("Ore found at unsupported location in forest: 64"));
  EXPECT_TRUE(log.contains("Bone chunks found in unsupported location in forest: 68"));
  ASSERT_EQ(g.mUnderforestOres.size(), 3u);
  EXPECT_EQ(g.mUnderforestOres[0].type, 2);
  EXPECT_EQ(g.mUnderforestOres[1].type, 1);
  EXPECT_EQ(g.mUnderforestOres[2].type, 3);
  ASSERT_EQ(g.mCaveOres.size(), 1u);
}

TEST_F(ForestTest, RequiredTreesByDensityAndAttempt) {
  StandInForest& g = make();
  const struct {
    double density;
    int attempt;
    int required;
  } cases[] = {{0.0, 0, 0}, {0.2, 0, 4}, {0.3, 0, 4}, {0.5, 0, 7}, {0.7, 5, 12}, {0.7, 6, 4}, {0.0, 6, 4}};
  for (const auto& c : cases) {
    g.mTreeDensity = c.density;
    g.mAttempt = c.attempt;
    EXPECT_EQ(g.requiredTreeCount(), c.required) << c.density << " " << c.attempt;
  }
  g.mTreeDensity = 0.0;
  g.mAttempt = 0;
  EXPECT_NO_THROW(g.checkTreeCount(0));
  g.mTreeDensity = 0.5;
  EXPECT_NO_THROW(g.checkTreeCount(7));
  try {
    g.checkTreeCount(6);
    ADD_FAILURE() << "six trees of seven passed";
  } catch (const WorldGeneratorError& e) {
    EXPECT_STREQ(e.what(), "Couldn't generate enough trees!");
  }
}

// ---- Entrance features on plan fixtures ----

// Marks a plan cell as a cave cell of a kind with a large cluster.
void MakeCave(ForestGenerator& g, int i, int j, int kind, int size, bool hive = false) {
  ForestGenerator::PlanCell& cell = g.mPlanCells.at(i, j);
  cell.hasCave = true;
  cell.caveKind = kind;
  cell.clusterSize = size;
  cell.clusterIndex = 0;
  cell.mobCave = hive;
}

TEST_F(ForestTest, ARegionWithoutEntrancesPlacesNone) {
  features = {feature(16, RegionPosition::ForestSurface)};
  StandInForest& g = make();
  EXPECT_NO_THROW(g.placeEntranceFeatures());
  EXPECT_TRUE(g.mPlacedEntrances.empty());
}

TEST_F(ForestTest, TunnelsTakeTheShallowCavesNearestTheSky) {
  features = {feature(64, RegionPosition::ForestUnderforest), feature(64, RegionPosition::ForestUnderforest),
              feature(64, RegionPosition::ForestUnderforest)};
  StandInForest& g = make();
  // Solid ground up to row 200, open sky above; a shaft over cell (10, 20)
  // reaches the sky sooner, and cell (5, 10) is the largest cave.
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 200; ++y) g.mBlocks.at(x, y).writeForeground(Block(test::kSoil));
  }
  for (int y = 170; y < 200; ++y) g.mBlocks.at(84, y).writeForeground(Block());
  MakeCave(g, 5, 10, 1, 90);
  MakeCave(g, 10, 20, 1, 40);
  MakeCave(g, 20, 22, 1, 35);
  g.placeEntranceFeatures();
  ASSERT_EQ(g.mPlacedEntrances.size(), 3u);
  EXPECT_EQ(g.mPlacedEntrances[0].i, 10);
  EXPECT_EQ(g.mPlacedEntrances[1].i, 20);
  EXPECT_EQ(g.mPlacedEntrances[2].i, 5);
  EXPECT_EQ(g.mPlanCells.at(10, 20).type, ForestGenerator::kTunnelEntrance);
  EXPECT_EQ(g.mPlanCells.at(10, 20).position, sf::Vector2i(84, 167));
}

TEST_F(ForestTest, HivesTakeCentresThenSpareHiveCellsThenCaves) {
  features = {feature(67, RegionPosition::ForestCave), feature(67, RegionPosition::ForestCave),
              feature(67, RegionPosition::ForestCave), feature(65, RegionPosition::Standard)};
  StandInForest& g = make();
  // One centre whose cell already holds a feature, one free.
  g.mPlanCells.at(3, 3).type = ForestGenerator::kHouseSite;
  g.mCaveHiveCentres = {{0, 28, 28}, {1, 100, 60}};
  MakeCave(g, 20, 5, 2, 50, true);  // a spare hive cell
  MakeCave(g, 25, 6, 2, 50);        // a deep cave
  LogCapture log;
  g.placeEntranceFeatures();
  ASSERT_EQ(g.mPlacedEntrances.size(), 3u);
  EXPECT_EQ(g.mPlanCells.at(12, 7).type, ForestGenerator::kHive);
  EXPECT_EQ(g.mPlanCells.at(12, 7).position, sf::Vector2i(100, 60));
  EXPECT_EQ(g.mHiveFeatureByPoint.at(1), g.mPlacedEntrances[0].feature);
  EXPECT_EQ(g.mPlanCells.at(20, 5).type, ForestGenerator::kHive);
  EXPECT_EQ(g.mPlanCells.at(20, 5).position, sf::Vector2i(0, 0));
  EXPECT_EQ(g.mPlanCells.at(25, 6).type, ForestGenerator::kHive);
  // The second hive missed the centres; the third missed them and the spare.
  EXPECT_EQ(log.count("Couldn't find hive center"), 2);
  EXPECT_EQ(log.count("Couldn't find misc hive position"), 1);
  EXPECT_TRUE(log.contains("Unsupported position: 65, "));
}

TEST_F(ForestTest, AnEntranceWithNoCaveOfItsKindFailsTheAttempt) {
  features = {feature(66, RegionPosition::ForestCave)};
  StandInForest& g = make();
  MakeCave(g, 4, 4, 1, 60);  // shallow only
  EXPECT_THROW(
      {
        try {
          g.placeEntranceFeatures();
        } catch (const WorldGeneratorError& e) {
          EXPECT_STREQ(e.what(), "Couldn't find good entrance position!");
          throw;
        }
      },
      WorldGeneratorError);
}

TEST_F(ForestTest, SmallClustersAreLeftToTheFreeCellSearch) {
  features = {feature(65, RegionPosition::ForestUnderforest)};
  StandInForest& g = make();
  MakeCave(g, 7, 9, 1, 12);  // too small for the lists
  g.placeEntranceFeatures();
  ASSERT_EQ(g.mPlacedEntrances.size(), 1u);
  EXPECT_EQ(g.mPlanCells.at(7, 9).type, ForestGenerator::kCoveEntrance);
}

// ---- Entrance areas, sills, floods and the spawn ----

TEST_F(ForestTest, EntranceAreasAndPointsThenTunnelSills) {
  StandInForest& g = make();
  g.mFeatures.resize(3);
  g.mFeatures[0].kind = 64;
  g.mFeatures[0].cell = {7, 7};
  g.mFeatures[2].kind = 65;
  g.mPlanCells.at(4, 6).position = {36, 55};
  g.mPlacedEntrances = {{0, 4, 6}, {2, 10, 3}};
  Random twin = *g.mRandom;
  g.writeEntranceAreas();
  EXPECT_EQ(g.mFeatures[0].cell, sf::Vector2i(0, 0));
  EXPECT_EQ(g.mFeatures[0].area, sf::IntRect(32, 56, 8, 8));
  EXPECT_EQ(g.mFeatures[0].doorCell, sf::Vector2i(36, 55));
  const int y = twin.uniformInt(24, 32);
  const int x = twin.uniformInt(80, 88);
  EXPECT_EQ(g.mFeatures[2].area, sf::IntRect(80, 32, 8, 8));
  EXPECT_EQ(g.mFeatures[2].doorCell, sf::Vector2i(x, y));

  g.placeTunnelSills();
  EXPECT_EQ(g.mBlocks.at(35, 54).foreground, Block(150));
  EXPECT_EQ(g.mBlocks.at(36, 54).foreground, Block(147));
  EXPECT_EQ(g.mBlocks.at(37, 54).foreground, Block(150));
  EXPECT_EQ(g.mBlocks.at(x, y - 1).foreground, Block());
}

TEST_F(ForestTest, FloodedRegionsFillPoolsWithTheirFluidAndWaterBelowTheSurface) {
  attributes.flooded = true;
  attributes.floodFluid = 2;
  StandInForest& g = make();
  // Ground up to row 60 with two hollows: a pool low down and one that
  // reaches 8 rows under the surface.
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y <= 60; ++y) g.mBlocks.at(x, y).writeForeground(Block(test::kSoil));
  }
  const auto hollow = [&](int left, int right, int bottom, int top) {
    for (int x = left; x <= right; ++x) {
      for (int y = bottom; y <= top; ++y) g.mBlocks.at(x, y).writeForeground(Block());
    }
  };
  hollow(100, 104, 20, 24);
  hollow(200, 204, 50, 54);
  g.mPoolStarts = {{102, 22}};
  g.floodPools();
  // Fluid runs sideways and down from the start.
  EXPECT_TRUE(g.mBlocks.at(100, 20).fluid);
  EXPECT_EQ(g.mBlocks.at(104, 21).fluidKind, 2);
  EXPECT_FALSE(g.mBlocks.at(104, 24).fluid);
  EXPECT_TRUE(g.mBlocks.at(202, 52).fluid);
  EXPECT_EQ(g.mBlocks.at(202, 52).fluidKind, 0);
  EXPECT_FALSE(g.mBlocks.at(10, 70).fluid);
}

TEST_F(ForestTest, SpawnStandsOnTheTopGroundOfTheMiddleColumn) {
  StandInForest& g = make();
  g.placeSpawnPosition();
  EXPECT_EQ(g.mSpawnPosition, sf::Vector2<double>(128, 16));  // no ground: unchanged
  for (int y = 0; y <= 30; ++y) g.mBlocks.at(128, y).writeForeground(Block(test::kSoil));
  g.mBlocks.at(128, 90).writeForeground(Block(test::kSoil));
  g.placeSpawnPosition();
  EXPECT_EQ(g.mSpawnPosition, sf::Vector2<double>(128.5, 91));
}

// ---- Plan cells from the caves ----

TEST_F(ForestTest, PlanCellsAreClassifiedFromTheirUserBlocks) {
  StandInForest& g = make();
  g.mCaves.subChunks.resize(16, 16, CaveSubChunk());
  const auto fill = [&](int i, int j, int kind, int count, bool hive = false) {
    for (int n = 0; n < 64; ++n) {
      ForestGenerator::UserBlock& user = g.mUserBlocks.at(8 * i + n / 8, 8 * j + n % 8);
      user.kind = n < count ? kind : 3;
      user.nearHive = hive && n < 33;
    }
    // Caved sub-chunks from the bottom up to plan row 5.
    for (int sy = 0; sy < 3; ++sy) g.mCaves.subChunks.at(8 * i / 16, sy).touched = true;
  };
  fill(2, 2, 5, 33);  // deep
  fill(2, 4, 5, 33);  // deep, but the second cell from the top of the run
  fill(4, 2, 4, 32);  // shallow: 32 deep blocks are not more than 32
  fill(6, 2, 0, 32);  // open
  fill(8, 2, 5, 40, true);
  fill(10, 2, 5, 40);
  g.mPlanCells.at(10, 2).flatZone = true;
  // Two clusters centred in one cell: the larger size, the later index.
  g.mCaves.caves.resize(3);
  g.mCaves.caves[0] = {20, 20, 50, {}, {}};
  g.mCaves.caves[1] = {21, 22, 30, {}, {}};
  g.mCaves.caves[2] = {-5, 3, 99, {}, {}};
  g.classifyPlanCells();

  EXPECT_EQ(g.mPlanCells.at(2, 2).caveKind, 2);
  EXPECT_EQ(g.mPlanCells.at(4, 2).caveKind, 1);
  EXPECT_EQ(g.mPlanCells.at(6, 2).caveKind, 0);
  EXPECT_EQ(g.mPlanCells.at(6, 2).openCount, 32);
  EXPECT_TRUE(g.mPlanCells.at(8, 2).mobCave);
  EXPECT_FALSE(g.mPlanCells.at(2, 2).mobCave);
  EXPECT_EQ(g.mPlanCells.at(10, 2).caveKind, 0);
  EXPECT_TRUE(g.mPlanCells.at(2, 5).hasCave);
  EXPECT_FALSE(g.mPlanCells.at(2, 6).hasCave);
  EXPECT_EQ(g.mPlanCells.at(2, 4).caveKind, 0);  // tidied under the run's top
  EXPECT_EQ(g.mPlanCells.at(2, 2).clusterSize, 50);
  EXPECT_EQ(g.mPlanCells.at(2, 2).clusterIndex, 1);
}

// ---- The surface profile ----

// The number of waterfalls of a planned profile.
int Waterfalls(const ForestGenerator& g) {
  int count = 0;
  for (int i = 0; i < g.mPlanCells.width(); ++i) {
    for (int j = 0; j < g.mPlanCells.height(); ++j) count += g.mPlanCells.at(i, j).waterfall;
  }
  return count;
}

bool HasHouseSite(const ForestGenerator& g) {
  for (int i = 0; i < g.mPlanCells.width(); ++i) {
    for (int j = 0; j < g.mPlanCells.height(); ++j) {
      if (g.mPlanCells.at(i, j).type == ForestGenerator::kHouseSite) return true;
    }
  }
  return false;
}

TEST_F(ForestTest, SurfaceProfileIsSolidColumnsWithFlatZonesWhereDoorsGo) {
  bool sawHouse = false;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    StandInForest& g = make();
    g.mRandom->seed(seed);
    g.planTerrain();
    EXPECT_EQ(g.mPlan.surfaceLevel, 128);
    EXPECT_EQ(g.mFogHeight, g.mHorizon - 16) << seed;
    EXPECT_LE(Waterfalls(g), 3) << seed;
    sawHouse = sawHouse || HasHouseSite(g);
    for (int i = 0; i < 32; ++i) {
      // Filled from the bottom up; above the first gap only waterfall lips.
      int j = 0;
      while (j < 32 && g.mTerrain.at(i, j).flag1) ++j;
      EXPECT_GT(j, 0) << seed << " column " << i;
      for (; j < 32; ++j) {
        const TerrainCell& cell = g.mTerrain.at(i, j);
        if (cell.flag1) {
          EXPECT_TRUE(cell.value == 4 || cell.value == 8) << seed << " " << i << "," << j;
        }
      }
      bool zone = false;
      for (int k = 0; k < 32; ++k) {
        const ForestGenerator::PlanCell& cell = g.mPlanCells.at(i, k);
        if (!cell.flatZone) continue;
        zone = true;
        EXPECT_TRUE(cell.aboveSurface);
        EXPECT_TRUE(i <= 6 || i >= 26 || (i >= 12 && i <= 20)) << seed << " column " << i;
      }
      if (i == 0) {
        EXPECT_TRUE(zone) << seed;
      }
    }
  }
  EXPECT_TRUE(sawHouse);
}

TEST_F(ForestTest, DenseForestsHaveFewerWaterfallsAndBonesLeaveNoHouseSites) {
  features = {feature(32, RegionPosition::ForestSurface)};
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    StandInForest& g = make();
    g.mRandom->seed(seed);
    g.mTreeDensity = seed % 2 == 0 ? 0.7 : 0.4;
    g.planTerrain();
    EXPECT_LE(Waterfalls(g), seed % 2 == 0 ? 1 : 2) << seed;
    EXPECT_FALSE(HasHouseSite(g)) << seed;
  }
}

TEST_F(ForestTest, HiveCentresSpreadTheFirstEightOverTheWidth) {
  for (int k = 0; k < 9; ++k) features.push_back(feature(67, RegionPosition::ForestUnderforest));
  features.push_back(feature(67, RegionPosition::Standard));
  LogCapture log;
  StandInForest& g = make();
  g.planTerrain();
  ASSERT_EQ(g.mUnderHiveCentres.size(), 9u);
  ASSERT_EQ(g.mCaveHiveCentres.size(), 1u);
  EXPECT_EQ(g.mHivePoints.size(), 10u);
  std::set<int> spread;
  for (std::size_t k = 0; k < 8; ++k) {
    const double x = g.mHivePoints[k].x;
    const double slot = (x - 16) / 224 * 7;
    EXPECT_NEAR(slot, std::round(slot), 1e-9);
    spread.insert(static_cast<int>(std::round(slot)));
    EXPECT_EQ(g.mUnderHiveCentres[k].pointIndex, static_cast<int>(k));
  }
  EXPECT_EQ(spread.size(), 8u);
  const ForestGenerator::HiveCentre& cave = g.mCaveHiveCentres[0];
  EXPECT_EQ(cave.pointIndex, 9);
  EXPECT_TRUE(cave.x >= 32 && cave.x <= 224 && cave.y >= 16 && cave.y <= 48);
  EXPECT_TRUE(log.contains("Disabled extra hives!"));
  EXPECT_TRUE(log.contains(" for hive!"));
}

// ---- Cave shapes ----

RasterisedShape Box(int marker, double left, double bottom, double right, double top) {
  PolygonLoop loop(std::vector<sf::Vector2<double>>{{left, bottom}, {right, bottom}, {right, top}, {left, top}});
  loop.update();
  RasterisedPolygon raster = RasteriseSmooth(loop);
  return RasterisedShape(marker, std::move(loop), std::move(raster));
}

TEST_F(ForestTest, CaveSurfaceIsTheTopOfTheDecidingShapesUnlessAHouseComesFirst) {
  StandInForest& g = make();
  std::vector<RasterisedShape> shapes;
  shapes.push_back(Box(0, -1, -1, 257, 100.5));
  shapes.push_back(Box(1, 60, 0, 80, 200));  // clears: not ground
  g.mPlanCells.at(5, 20).type = ForestGenerator::kHouseSite;
  const int top = g.caveSurfaceRow(shapes, 100);
  EXPECT_GE(top, 99);
  EXPECT_LE(top, 100);
  EXPECT_EQ(g.caveSurfaceRow(shapes, 70), top);
  EXPECT_EQ(g.caveSurfaceRow(shapes, 44), -1);
  shapes.erase(shapes.begin());
  EXPECT_EQ(g.caveSurfaceRow(shapes, 100), -1);
}

TEST_F(ForestTest, CaveAddersAppendTheirShapesBelowTheSurface) {
  std::size_t made = 0;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    StandInForest& g = make();
    g.mRandom->seed(seed);
    std::vector<RasterisedShape> shapes;
    shapes.push_back(Box(0, -1, -1, 257, 128.5));
    const std::vector<ForestGenerator::CaveRecord> shallow = g.addShallowCaves(shapes);
    made += shallow.size();
    ASSERT_EQ(shapes.size(), 1 + shallow.size());
    for (const ForestGenerator::CaveRecord& cave : shallow) {
      // At most four rows under the surface (the cave rises from there).
      EXPECT_GE(cave.centre.y, 123) << seed;
      const int x = std::clamp(static_cast<int>(cave.centre.x), 0, 255);
      const int y = std::clamp(static_cast<int>(cave.centre.y + cave.size.y / 2), 0, 255);
      EXPECT_TRUE(g.mUserBlocks.at(x, y).inShallowZone) << seed;
    }
    for (std::size_t k = 1; k < shapes.size(); ++k) EXPECT_EQ(shapes[k].marker, 0);
    const std::size_t before = shapes.size();
    const std::vector<ForestGenerator::CaveRecord> deep = g.addDeepCaves(shapes);
    ASSERT_EQ(shapes.size(), before + deep.size());
    for (std::size_t k = before; k < shapes.size(); ++k) EXPECT_EQ(shapes[k].marker, 1);
    for (const ForestGenerator::CaveRecord& cave : deep) EXPECT_GT(cave.centre.y, 128) << seed;
  }
  EXPECT_GT(made, 0u);
}

// ---- Moving a placed door ----

TEST_F(ForestTest, AMovedDoorTakesItsCellsAlongAndClearsAboveItsNewPlace) {
  StandInForest& g = make();
  const auto record = [](int x, int y) {
    WorldObjectInfo woi;
    woi.kind = WorldObjectType::WorldObject;
    woi.x = x;
    woi.y = y;
    woi.spanWidth = 1;
    woi.spanHeight = 2;
    woi.spanY = 2;
    return woi;
  };
  g.insertWorldObject(3, record(10, 10));
  g.insertWorldObject(3, record(50, 50));
  g.insertWorldObject(0, record(61, 62));
  for (int y = 60; y <= 64; ++y) g.mBlocks.at(60, y).writeForeground(Block(test::kSoil));
  g.moveDoorTo(g.mObjects[3][0], 60, 60);
  EXPECT_EQ(g.mObjects[3][0].x, 60);
  EXPECT_EQ(g.mObjectGrids[3].at(10, 10), -1);
  EXPECT_EQ(g.mObjectGrids[3].at(10, 11), -1);
  EXPECT_EQ(g.mObjectGrids[3].at(60, 60), 0);
  EXPECT_EQ(g.mObjectGrids[3].at(60, 61), 0);
  EXPECT_EQ(g.mObjectGrids[3].at(50, 50), 1);
  EXPECT_EQ(g.mObjects[0][0].kind, WorldObjectType::Removed);
  EXPECT_EQ(g.mBlocks.at(60, 62).foreground, Block());
}

// ---- Cave plants ----

class ForestPlants : public test::ForestFixture<ForestGenerator> {
 protected:
  ForestGenerator& make() { return makeForest(5, "Plant Wood"); }
};

int ObjectCount(const ForestGenerator& g) {
  int n = 0;
  for (const auto& layer : g.mObjects) n += static_cast<int>(layer.size());
  return n;
}

TEST_F(ForestPlants, PlanCellPassesKeepToTheirCaveKindsAndNeverUseTheLastSpot) {
  ForestGenerator& g = make();
  // A stone floor under each spot; one spot per list.
  for (int x = 0; x < 256; ++x) g.mBlocks.at(x, 9).foreground = FgBlock("STONE");
  ForestGenerator::PlanCell& cell = g.mPlanCells.at(1, 1);
  cell.floorSpots.push_back({12, 10});
  cell.ceilingSpots.push_back({12, 10});
  cell.leftWallSpots.push_back({12, 10});
  cell.rightWallSpots.push_back({12, 10});

  // No cave: the shallow and deep passes draw nothing.
  const Random before = *g.mRandom;
  g.placeShallowCavePlants(1, 1);
  g.placeDeepCaveGrowth(1, 1);
  EXPECT_EQ(test::DrawsBetween(before, *g.mRandom), 0);

  // A shallow cave takes its four counts but one-spot lists place nothing.
  cell.caveKind = 1;
  for (int k = 0; k < 20; ++k) g.placeShallowCavePlants(1, 1);
  EXPECT_NE(test::DrawsBetween(before, *g.mRandom), 0);
  EXPECT_EQ(ObjectCount(g), 0);
}

}  // namespace
}  // namespace tq
