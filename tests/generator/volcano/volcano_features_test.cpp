// The volcano's cave features on small fixtures: the warp clumps' draws and
// their limit, the ember plants' groups and supports, ember warp, crystals
// and the checkpoint's draw.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "generator/volcano/volcano_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/generator/volcano/volcanogenerator.h"

namespace tq {
namespace {

using test::DrawsBetween;
using test::VolcanoTest;

BlockCluster VolcanoCave(int x, int y, int count) {
  BlockCluster cave;
  cave.x = x;
  cave.y = y;
  cave.count = count;
  return cave;
}

std::vector<WorldObjectInfo> ObjectsOnLayer(const VolcanoGenerator& g, int layer) { return g.mObjects[layer]; }

// ---- Warp clumps ----

TEST_F(VolcanoTest, ClumpDrawsBySizeInAnOpenGrid) {
  // Nothing to stamp against: each attempt costs its three draws.
  const struct {
    int x;
    int count;
    int draws;  // -1: a size draw, then three when it passes
  } cases[] = {
      {-5, 19, 1}, {-5, 20, 0}, {100, 36, 3}, {100, 100, 6}, {100, 121, 6},
      {100, 150, 6}, {100, 1000, 12}, {100, 19, -1},
  };
  for (const auto& c : cases) {
    VolcanoGenerator& g = make();
    g.mCaves.caves = {VolcanoCave(c.x, 100, c.count)};
    Random twin = *g.mRandom;
    int draws = c.draws;
    if (draws < 0) draws = twin.uniform() < 0.5 ? 1 : 4;
    const Random before = *g.mRandom;
    g.placeWarpClumps();
    EXPECT_EQ(DrawsBetween(before, *g.mRandom), draws) << c.count;
  }
}

TEST_F(VolcanoTest, ClumpsStopAtTwenty) {
  VolcanoGenerator& g = make();
  // A checkerboard: every open cell has rock on all four sides.
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      if ((x + y) % 2 == 0) g.mBlocks.at(x, y).writeForeground(Block(245));
    }
  }
  for (int n = 0; n < 40; ++n) g.mCaves.caves.push_back(VolcanoCave(20 + 5 * n, 100, 30));
  g.placeWarpClumps();
  int warp = 0;
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) warp += g.mBlocks.at(x, y).foreground.type == 247;
  }
  EXPECT_EQ(warp, 20);
}

// ---- Ember plants and warp ----

// Floor cells at (50, 50) and (60, 50) over the support block.
std::vector<sf::Vector2i> VolcanoFloors(VolcanoGenerator& g, const Block& support) {
  for (const int x : {50, 60}) g.mBlocks.at(x, 49).writeForeground(support);
  return {{50, 50}, {60, 50}};
}

// A seed whose first normal(2, 2) floors to 1 or more.
std::uint32_t SeedWithAGroup() {
  for (std::uint32_t seed = 1;; ++seed) {
    Random r(seed);
    if (FloorToInt(r.normal(2, 2)) >= 1) return seed;
  }
}

TEST_F(VolcanoTest, OneFloorCellMakesNoGroupButDrawsTheCount) {
  VolcanoGenerator& g = make();
  std::vector<sf::Vector2i> floors = VolcanoFloors(g, Block(245));
  floors.resize(1);
  const Random before = *g.mRandom;
  g.growFloorPlants(floors);
  EXPECT_EQ(DrawsBetween(before, *g.mRandom), 2);
  EXPECT_TRUE(ObjectsOnLayer(g, 2).empty());
}

TEST_F(VolcanoTest, BasaltCapFloorsGetNothingAndDrawNothing) {
  VolcanoGenerator& g = make(SeedWithAGroup());
  const std::vector<sf::Vector2i> floors = VolcanoFloors(g, Block(5));
  const Random before = *g.mRandom;
  g.growFloorPlants(floors);
  EXPECT_EQ(DrawsBetween(before, *g.mRandom), 2);
  EXPECT_TRUE(ObjectsOnLayer(g, 2).empty());
}

TEST_F(VolcanoTest, FloorPlantKindBySupport) {
  // The plant table: 1 ember_bw, 2 ember_midas, 3 ember_potakin, 4 ember_warp.
  const struct {
    const char* support;
    int plantAbove;  // the plant when the kind draw is 0.25 or more; 0 none
  } cases[] = {{"IRON_ORE", 0}, {"WARP", 1}, {"VULCANITE", 3}, {"HEARTH", 3}, {"GRAYSTONE", 0}};
  for (const auto& c : cases) {
    bool sawMidas = false;
    bool sawOther = false;
    for (std::uint32_t seed = 1; seed < 60 && !(sawMidas && sawOther); ++seed) {
      Random probe(seed);
      if (FloorToInt(probe.normal(2, 2)) < 1) continue;
      const bool midas = probe.uniform() < 0.25;
      VolcanoGenerator& g = make(seed);
      g.growFloorPlants(VolcanoFloors(g, FgBlock(c.support)));
      const std::vector<WorldObjectInfo> plants = ObjectsOnLayer(g, 2);
      ASSERT_FALSE(plants.empty() && (midas || c.plantAbove != 0)) << c.support << " " << seed;
      const int first = plants.empty() ? 0 : static_cast<int>(plants[0].plant.value);
      EXPECT_EQ(first, midas ? 2 : c.plantAbove) << c.support << " " << seed;
      if (!plants.empty()) {
        EXPECT_EQ(plants[0].kind, WorldObjectType::Plant);
        EXPECT_EQ(plants[0].y, 50);
      }
      (midas ? sawMidas : sawOther) = true;
    }
    EXPECT_TRUE(sawMidas && sawOther) << c.support;
  }
}

TEST_F(VolcanoTest, CeilingWarpHangsUnderWarpOnly) {
  for (const char* ceiling : {"WARP", "VULCANITE"}) {
    Random probe(1);
    std::uint32_t seed = 1;
    for (;; ++seed) {
      probe = Random(seed);
      if (FloorToInt(probe.normal(6, 2)) >= 1) break;
    }
    VolcanoGenerator& g = make(seed);
    for (int x = 40; x < 70; ++x) g.mBlocks.at(x, 51).writeForeground(FgBlock(ceiling));
    g.growCeilingWarp({{50, 50}, {60, 50}});
    const std::vector<WorldObjectInfo> plants = ObjectsOnLayer(g, 2);
    if (std::string(ceiling) == "WARP") {
      ASSERT_GE(plants.size(), 2u);
      for (const WorldObjectInfo& p : plants) {
        EXPECT_EQ(p.plant.value, 4u);
        EXPECT_EQ(p.y, 50);
      }
    } else {
      EXPECT_TRUE(plants.empty());
    }
  }
}

TEST_F(VolcanoTest, SpeciesMissingFromThePlantTableDrawNothing) {
  VolcanoGenerator& g = make();
  const Random before = *g.mRandom;
  g.placePlantOfSpecies("ember_potakin_big", 50, 50);
  EXPECT_EQ(DrawsBetween(before, *g.mRandom), 0);
  EXPECT_TRUE(ObjectsOnLayer(g, 2).empty());
  // A present species of one plant: no pick draw, two for the scale.
  g.placePlantOfSpecies("ember_bw", 50, 50);
  EXPECT_EQ(DrawsBetween(before, *g.mRandom), 2);
  ASSERT_EQ(ObjectsOnLayer(g, 2).size(), 1u);
  EXPECT_EQ(ObjectsOnLayer(g, 2)[0].plant.value, 1u);
}

// ---- Crystals ----

// A seed whose noise at the cell is not below 0, so a march can stop there.
std::uint32_t SeedWithNoiseAt(int x, int y) {
  for (std::uint32_t seed = 1;; ++seed) {
    Random r(seed);
    if (!(r.noise(0.1f * x, 0.1f * y, 0) < 0)) return seed;
  }
}

TEST_F(VolcanoTest, CrystalsPassOverOreToAnotherNeighbour) {
  const struct {
    const char* floor;
    const char* resource;  // null: no crystal
  } cases[] = {{"VULCANITE", "wo/crystal_floor"}, {"IRON_ORE", nullptr}, {"GOLD_ORE", nullptr},
               {"WYRMROOT", nullptr}};
  for (const auto& c : cases) {
    VolcanoGenerator& g = make(SeedWithNoiseAt(100, 100));
    // A one-cell pocket in ore, its floor of the case's block.
    for (int x = 90; x <= 110; ++x) {
      for (int y = 90; y <= 110; ++y) g.mBlocks.at(x, y).writeForeground(FgBlock("IRON_ORE"));
    }
    g.mBlocks.at(100, 100) = BlockData();
    g.mBlocks.at(100, 99).writeForeground(FgBlock(c.floor));
    const int placed = g.placeCrystalCluster(100, 100, 1, 1);
    const std::vector<WorldObjectInfo> crystals = ObjectsOnLayer(g, 0);
    if (c.resource == nullptr) {
      EXPECT_EQ(placed, 0) << c.floor;
      EXPECT_TRUE(crystals.empty()) << c.floor;
      continue;
    }
    EXPECT_EQ(placed, 1);
    ASSERT_EQ(crystals.size(), 1u);
    EXPECT_EQ(crystals[0].type, GetResourceID(c.resource));
    EXPECT_EQ(sf::Vector2i(crystals[0].x, crystals[0].y), sf::Vector2i(100, 100));
    EXPECT_EQ(sf::Vector2i(crystals[0].attachX, crystals[0].attachY), sf::Vector2i(100, 99));
  }
}

TEST_F(VolcanoTest, CrystalClustersOnlyInDeepRockCaves) {
  VolcanoGenerator& g = make();
  g.mUserBlocks.at(50, 50).kind = 3;
  g.mCaves.caves = {VolcanoCave(50, 50, 30), VolcanoCave(-1, 50, 30)};
  Random before = *g.mRandom;
  g.placeCrystals();
  // Only the shuffle of two caves draws.
  EXPECT_EQ(DrawsBetween(before, *g.mRandom), 1);
  EXPECT_TRUE(g.mDebugLabels.empty());

  g.mUserBlocks.at(50, 50).kind = 4;
  g.placeCrystals();
  ASSERT_EQ(g.mDebugLabels.size(), 1u);
  EXPECT_EQ(g.mDebugLabels[0].text, "CRYSTALS");
}

TEST_F(VolcanoTest, CrystalCounterCountsCrystalsNotClusters) {
  // Eight deep caves 30 apart over one long floor: each cluster's crystals
  // lie nearest its own centre.
  VolcanoGenerator& g = make(11);
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y <= 99; ++y) g.mBlocks.at(x, y).writeForeground(Block(245));
  }
  std::vector<int> centres;
  for (int k = 0; k < 8; ++k) {
    centres.push_back(15 + 30 * k);
    g.mUserBlocks.at(centres.back(), 100).kind = 4;
    g.mCaves.caves.push_back(VolcanoCave(centres.back(), 100, 100));
  }
  g.placeCrystals();
  const std::vector<WorldObjectInfo> crystals = ObjectsOnLayer(g, 0);
  ASSERT_FALSE(g.mDebugLabels.empty());
  int standing = 0;
  for (std::size_t c = 0; c < g.mDebugLabels.size(); ++c) {
    // Each cluster started while fewer than 16 crystals stood.
    EXPECT_LT(standing, 16) << c;
    const int centre = g.mDebugLabels[c].x;
    for (const WorldObjectInfo& crystal : crystals) standing += std::abs(crystal.x - centre) < 15;
  }
  EXPECT_EQ(standing, static_cast<int>(crystals.size()));
  if (g.mDebugLabels.size() < centres.size()) {
    EXPECT_GE(standing, 16);
  }
  // The last cluster placed its whole share: here the total passes 16.
  EXPECT_GT(standing, 16);
  for (const WorldObjectInfo& crystal : crystals) {
    EXPECT_EQ(crystal.type, GetResourceID("wo/crystal_floor"));
    EXPECT_EQ(crystal.y, 100);
  }
}

// ---- Checkpoint ----

TEST_F(VolcanoTest, RegionWithoutACheckpointDrawsNothing) {
  VolcanoGenerator& g = make();
  const Random before = *g.mRandom;
  g.addVolcanoCheckpoint();
  EXPECT_EQ(DrawsBetween(before, *g.mRandom), 0);
  EXPECT_TRUE(ObjectsOnLayer(g, 3).empty());
}

TEST_F(VolcanoTest, CheckpointIsWesternOrEasternByOneDraw) {
  attributes.checkpointMode = 1;
  bool sawWest = false;
  bool sawEast = false;
  for (std::uint32_t seed = 1; seed < 30 && !(sawWest && sawEast); ++seed) {
    VolcanoGenerator& g = make(seed);
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y <= 40; ++y) g.mBlocks.at(x, y).writeForeground(Block(245));
    }
    Random probe = *g.mRandom;
    const bool west = probe.uniform() < 0.5;
    g.addVolcanoCheckpoint();
    const std::vector<WorldObjectInfo> layer = ObjectsOnLayer(g, 3);
    ASSERT_EQ(layer.size(), 1u) << seed;
    EXPECT_EQ(layer[0].name, west ? "Western Smouldering Peak" : "Eastern Smouldering Peak") << seed;
    EXPECT_EQ(layer[0].y, 41) << seed;
    EXPECT_TRUE(west ? layer[0].x < 128 : layer[0].x > 128) << seed << " " << layer[0].x;
    (west ? sawWest : sawEast) = true;
  }
  EXPECT_TRUE(sawWest && sawEast);
}

}  // namespace
}  // namespace tq
