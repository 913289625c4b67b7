// The hive's finish on small fixtures: which cave anchors the moonstone and
// when its anchor itself is taken, the glow-bulb sockets' limits, the floor
// patches' species by mob set, and lists of one cell that place nothing.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "generator/hive/hive_fixture.h"
#include "generator/support/package_blocks.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/generator/hive/hivegenerator.h"
#include "tq/world/regiontype.h"

namespace tq {
namespace {

using test::HiveRegionTest;

constexpr std::uint16_t kHiveSocket = 147;
constexpr std::uint16_t kHiveSocketSide = 150;
constexpr std::uint16_t kHiveBackWallId = 41;

Caves<HiveGenerator::UserBlock> CavesOf(std::vector<BlockCluster> clusters) {
  Caves<HiveGenerator::UserBlock> caves;
  caves.caves = std::move(clusters);
  return caves;
}

// ---- The moonstone ----

TEST_F(HiveRegionTest, TheMoonstoneAnchorsOnTheSecondLargestCave) {
  struct Case {
    const char* name;
    std::vector<BlockCluster> caves;
    sf::Vector2i anchor;
  };
  const Case cases[] = {
      {"no cave: the grid's centre", {}, {128, 128}},
      {"one cave: that one", {Cave(40, 50, 30)}, {40, 50}},
      {"two caves", {Cave(40, 50, 30), Cave(90, 60, 80)}, {40, 50}},
      // Equal sizes keep their order: the first of the two is the largest.
      {"a tie for the largest", {Cave(40, 50, 30), Cave(90, 60, 80), Cave(150, 70, 80)}, {150, 70}},
      {"a tie for second", {Cave(40, 50, 30), Cave(90, 60, 80), Cave(150, 70, 30)}, {40, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Solid rock: no floor position anywhere, so the anchor stands.
    HiveGenerator& g = make();
    Fill(g, test::kStone, test::kClayWall);
    EXPECT_EQ(g.placeMoonstone(CavesOf(c.caves)), c.anchor);
    EXPECT_TRUE(g.mObjects[0].empty());  // nothing is inserted here
  }
}

TEST_F(HiveRegionTest, TheMoonstoneStandsOnAFloorOfItsSquareAwayFromTheEdges) {
  // A floor at row 100 across the grid under open air.
  const auto floored = [this]() -> HiveGenerator& {
    HiveGenerator& g = make();
    Fill(g, test::kStone, test::kClayWall);
    Carve(g, 0, 101, 255, 140);
    return g;
  };
  {
    SCOPED_TRACE("no cave: a square of side radius - 2 round the centre");
    HiveGenerator& g = floored();
    g.mRadius = 20;  // side 18: columns 119 .. 136
    g.mBlocks.at(128, 128).writeForeground(Block());
    const sf::Vector2i at = g.placeMoonstone(CavesOf({}));
    // The square's rows 120 .. 137 hold no floor: the anchor stands.
    EXPECT_EQ(at, sf::Vector2i(128, 128));
  }
  {
    SCOPED_TRACE("a cave on the floor");
    HiveGenerator& g = floored();
    // Size 100: side 5, columns 58 .. 62, rows 98 .. 102.
    const sf::Vector2i at = g.placeMoonstone(CavesOf({Cave(200, 120, 400), Cave(60, 100, 100)}));
    EXPECT_EQ(at.y, 101);
    EXPECT_GE(at.x, 58);
    EXPECT_LE(at.x, 62);
  }
  {
    SCOPED_TRACE("a cave by the grid's left edge");
    HiveGenerator& g = floored();
    // Every floor cell of the square lies within 4 columns of the edge.
    const sf::Vector2i at = g.placeMoonstone(CavesOf({Cave(200, 120, 400), Cave(1, 101, 16)}));
    EXPECT_EQ(at, sf::Vector2i(1, 101));
  }
}

// ---- Glow bulbs ----

TEST_F(HiveRegionTest, GlowBulbSocketsAreBoundByTwentyAndByTheFreeCells) {
  struct Case {
    int columns;  // walled columns of two free cells, every second column
    int lowest;
    int highest;
  };
  for (const Case& c : {Case{3, 3, 3}, Case{100, 1, 20}}) {
    SCOPED_TRACE(c.columns);
    HiveGenerator& g = make();
    for (int k = 0; k < c.columns; ++k) {
      g.mBlocks.at(10 + 2 * k, 50).writeBackground(Block(kHiveBackWallId));
      g.mBlocks.at(10 + 2 * k, 49).writeBackground(Block(kHiveBackWallId));
    }
    g.placeGlowBulbs();
    // Only a chosen upper cell has a free cell under it; the cells beside
    // that one have no wall, so they get no side socket.
    int middles = 0;
    int others = 0;
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        const std::uint16_t type = g.mBlocks.at(x, y).foreground.type;
        if (type == kHiveSocket) {
          ++middles;
          EXPECT_EQ(y, 49);
        } else if (type != 0) {
          ++others;
        }
      }
    }
    EXPECT_GE(middles, c.lowest);
    EXPECT_LE(middles, c.highest);
    EXPECT_EQ(others, 0);
  }

  // A free cell over a free cell between two more gets all three sockets.
  HiveGenerator& g = make();
  for (int x = 29; x <= 31; ++x) g.mBlocks.at(x, 49).writeBackground(Block(kHiveBackWallId));
  g.mBlocks.at(30, 50).writeBackground(Block(kHiveBackWallId));
  g.placeGlowBulbs();
  // The upper cell is among the four chosen (all of them are).
  EXPECT_EQ(g.mBlocks.at(30, 49).foreground.type, kHiveSocket);
  EXPECT_EQ(g.mBlocks.at(29, 49).foreground.type, kHiveSocketSide);
  EXPECT_EQ(g.mBlocks.at(31, 49).foreground.type, kHiveSocketSide);
}

// ---- Floor patches and hangers ----

// A stone floor at row 60 under walled air, columns 20 .. 235.
HiveGenerator& HiveFloor(HiveGenerator& g) {
  for (int x = 0; x < 256; ++x) {
    g.mBlocks.at(x, 60).writeForeground(Block(test::kStone));
    for (int y = 61; y < 80; ++y) g.mBlocks.at(x, y).writeBackground(Block(kHiveBackWallId));
    g.mBlocks.at(x, 80).writeForeground(Block(test::kStone));
  }
  return g;
}

TEST_F(HiveRegionTest, FloorPatchesGrowTheSpeciesOfTheMobSet) {
  struct Case {
    int set;
    const char* species;
  };
  for (const Case& c :
       {Case{MS_HIVE_GREEN, "palus_creep"}, Case{MS_HIVE_1, "glow_bulb"}, Case{MS_HIVE_2, "glow_bulb"}}) {
    SCOPED_TRACE(c.set);
    attributes.commonMobSet = c.set;
    std::set<std::string> grown;
    // Over several seeds (the noise of the cells decides where patches go).
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      HiveGenerator& g = HiveFloor(make(seed));
      std::vector<sf::Vector2i> cells;
      for (int x = 20; x < 236; x += 3) cells.emplace_back(x, 61);
      g.placeFloorPatches(cells);
      for (const WorldObjectInfo& woi : g.mObjects[2]) {
        EXPECT_EQ(woi.kind, WorldObjectType::Plant);
        EXPECT_EQ(woi.y, 61);
        grown.insert(SpeciesOf(woi));
      }
    }
    EXPECT_EQ(grown, std::set<std::string>{c.species});
  }
}

TEST_F(HiveRegionTest, AListOfOneCellPlacesNoPatchAndNoHanger) {
  int hangers = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    HiveGenerator& g = HiveFloor(make(seed));
    Random twin = *g.mRandom;
    g.placeFloorPatches({{100, 61}});
    g.placeHangers({{100, 79}});
    EXPECT_TRUE(g.mObjects[0].empty());
    EXPECT_TRUE(g.mObjects[2].empty());
    // Only the two counts were drawn.
    twin.normal(5.0, 2.0);
    twin.normal(4.0, 2.0);
    EXPECT_EQ(g.mRandom->uniform(), twin.uniform());

    // Two cells: the first of them may get a hanger, never the second.
    HiveGenerator& h = HiveFloor(make(seed));
    h.placeHangers({{100, 79}, {140, 79}});
    for (const WorldObjectInfo& woi : h.mObjects[0]) {
      EXPECT_EQ(GetResourceName(woi.type), "wo/hive_hanger");
      EXPECT_EQ(woi.x, 100);
      ++hangers;
    }
  }
  EXPECT_GT(hangers, 0);
}

// ---- Whole hives ----

TEST_F(HiveRegionTest, AWholeHiveIsDecoratedAndTheSameSeedGivesTheSameBytes) {
  attributes.commonMobSet = MS_HIVE_GREEN;
  HiveGenerator& g = make(31);
  g.generate();
  HiveGenerator& twin = make(31);
  twin.generate();
  EXPECT_TRUE(test::SameCells(g.mBlocks, twin.mBlocks));
  EXPECT_EQ(g.mPlan, twin.mPlan);
  EXPECT_GT(test::CountObjectsOfType(g, {"wo/hive_wall_decoration"}), 0);
  std::set<std::string> plants;
  for (const WorldObjectInfo& woi : g.mObjects[2]) {
    if (woi.kind == WorldObjectType::Plant) plants.insert(SpeciesOf(woi));
  }
  EXPECT_FALSE(plants.empty());
  for (int layer = 0; layer < WorldGeneratorImpl::kObjectLayers; ++layer) {
    EXPECT_EQ(g.mObjects[layer].size(), twin.mObjects[layer].size()) << layer;
  }
}

TEST_F(HiveRegionTest, ACheckpointOnlyWhenAskedForAndNotRespawningOutside) {
  struct Case {
    int mode;
    bool respawnOutside;
    int checkpoints;
  };
  for (const Case& c : {Case{2, false, 1}, Case{3, false, 1}, Case{1, false, 0}, Case{2, true, 0}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.respawnOutside ? ", respawning outside" : ""));
    attributes.checkpointMode = static_cast<std::uint8_t>(c.mode);
    attributes.hiveScale = 0.5;
    HiveGenerator& g = make(3);
    g.region().respawnOutside = c.respawnOutside;
    g.generate();
    EXPECT_EQ(test::CountObjectsOfType(g, {"wo/checkpoint"}), c.checkpoints);
  }
}

// A package without the wall decoration: the hive is built all the same.
class HiveWithoutWallDecorationTest : public HiveRegionTest {
 protected:
  HiveWithoutWallDecorationTest() { mWithWallDecoration = false; }
};

TEST_F(HiveWithoutWallDecorationTest, APackageWithoutTheDecorationBuildsTheHiveUndecorated) {
  HiveGenerator& g = make(31);
  EXPECT_NO_THROW(g.generate());
  EXPECT_EQ(test::CountObjectsOfType(g, {"wo/hive_wall_decoration"}), 0);
  EXPECT_GT(test::CountObjectsOfType(g, {"wo/hive_hanger"}), 0);
}

}  // namespace
}  // namespace tq
