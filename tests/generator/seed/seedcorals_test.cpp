// The seed region's dressing on small fixtures: corals out of the deep rock
// (single cells and blobs that never overwrite rock), the coral plants and
// their species, the flowers, the floor test, and the pod and cup patches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "generator/seed/seed_fixture.h"
#include "tq/common/random/random.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

constexpr std::uint16_t kStrange = SeedGenerator::kSeedRock;

class SeedDressing : public test::SeedTest {
 protected:
  // A generator whose worked grid is width x height, all empty, with plan
  // grids to match.
  SeedGenerator& fixture(int width, int height, std::uint32_t seed = 5) {
    SeedGenerator& g = make(seed);
    g.mSeedBlocks.resize(width, height, SeedBlock());
    g.mPlanCells.resize(width / 4, height / 4, SeedPlanCell());
    g.mTerrain.resize(width / 4, height / 4, TerrainCell());
    return g;
  }
  static void put(SeedGenerator& g, int x, int y, std::uint16_t type, int kind) {
    g.mBlocks.at(x, y).writeForeground(Block(type));
    g.mSeedBlocks.at(x, y).kind = kind;
  }
  // The first seed from `from` whose first uniform draw is above (or not
  // above) 0.95.
  static std::uint32_t seedWhoseFirstDraw(bool above, std::uint32_t from) {
    for (std::uint32_t s = from;; ++s) {
      Random r(s);
      if ((r.uniform() > 0.95) == above) return s;
    }
  }
  static int countPlants(const SeedGenerator& g) {
    int n = 0;
    for (const auto& layer : g.mObjects) n += static_cast<int>(layer.size());
    return n;
  }
};

// ---- Corals ----

TEST_F(SeedDressing, ACoralSpotBecomesCoralOfItsNoiseIndex) {
  SeedGenerator& g = fixture(16, 16, seedWhoseFirstDraw(false, 1));
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) put(g, x, y, kStrange, SeedGenerator::kRock);
  }
  put(g, 9, 6, kStrange, SeedGenerator::kCoralRock);
  g.placeCorals();
  const double f = g.mRandom->fractalNoise(0.9, 0.6, 0.0, 2, 1.0);
  const int coral = std::clamp(static_cast<int>((f * 0.5 + 0.5) * 5.0), 0, 4);
  EXPECT_EQ(g.mSeedBlocks.at(9, 6).kind, SeedGenerator::kCoral);
  EXPECT_EQ(g.mSeedBlocks.at(9, 6).coral, coral);
  EXPECT_EQ(g.mBlocks.at(9, 6).foreground, Block(SeedGenerator::kCoralBlocks[coral]));
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_EQ(g.mPlanCells.at(i, j).hasCoral, i == 2 && j == 1) << i << ", " << j;
  }
}

TEST_F(SeedDressing, ACoralBlobGrowsOnlyIntoTheOpenCellsOfItsDisc) {
  struct Case {
    const char* name;
    bool open;  // the surroundings: open cells, or rock
  };
  for (const Case& c : {Case{"in a cave", true}, Case{"inside rock", false}}) {
    SCOPED_TRACE(c.name);
    const std::uint32_t seed = seedWhoseFirstDraw(true, 1);
    SeedGenerator& g = fixture(40, 40, seed);
    // Rock on the left half, the surroundings on the right; the spot on
    // the border; an empty cell of no kind in the rock.
    for (int x = 0; x < 40; ++x) {
      for (int y = 0; y < 40; ++y) {
        if (x < 20 || !c.open) put(g, x, y, kStrange, SeedGenerator::kRock);
      }
    }
    put(g, 20, 20, kStrange, SeedGenerator::kCoralRock);
    g.mBlocks.at(18, 20).writeForeground(Block());
    Random replay(seed);
    replay.uniform();
    const int rx = replay.uniformInt(2, 4);
    const int ry = replay.uniformInt(3, 8);
    const int r = std::max(rx, ry);
    g.placeCorals();

    for (int x = 0; x < 40; ++x) {
      for (int y = 0; y < 40; ++y) {
        const int dx = x - 20;
        const int dy = y - 20;
        const bool inDisc = std::abs(dx) <= rx && std::abs(dy) <= ry && dx * dx + dy * dy <= r * r;
        const bool wasOpen = (c.open && x >= 20) || (x == 18 && y == 20);
        const bool coral = g.mSeedBlocks.at(x, y).kind == SeedGenerator::kCoral;
        EXPECT_EQ(coral, inDisc && wasOpen && !(x == 20 && y == 20)) << x << ", " << y;
        if (coral) {
          EXPECT_TRUE(g.mPlanCells.at(x / 4, y / 4).hasCoral);
          EXPECT_EQ(g.mBlocks.at(x, y).foreground.type,
                    SeedGenerator::kCoralBlocks[g.mSeedBlocks.at(x, y).coral]);
        } else if (!wasOpen) {
          EXPECT_EQ(g.mBlocks.at(x, y).foreground, Block(kStrange));
        }
      }
    }
    // The spot itself stays rock.
    EXPECT_EQ(g.mSeedBlocks.at(20, 20).kind, SeedGenerator::kCoralRock);
  }
}

TEST_F(SeedDressing, BlobsStayInsideTheWorkedRows) {
  SeedGenerator& g = fixture(40, 20, seedWhoseFirstDraw(true, 1));
  put(g, 20, 19, kStrange, SeedGenerator::kCoralRock);
  g.placeCorals();
  for (int x = 0; x < 40; ++x) {
    for (int y = 20; y < 40; ++y) EXPECT_EQ(g.mBlocks.at(x, y).foreground, Block()) << x << ", " << y;
  }
  EXPECT_EQ(g.mSeedBlocks.at(20, 18).kind, SeedGenerator::kCoral);
}

// ---- Coral plants and flowers ----

TEST_F(SeedDressing, CoralPlantsPickTheirSpeciesByTheCoralBelow) {
  struct Case {
    const char* name;
    std::uint16_t below;
    std::uint16_t cell;
    const char* species;  // null: nothing placed
  };
  const Case cases[] = {
      {"coral 1", 39, 0, "coral1"},       {"coral 2", 40, 0, "coral2"},  {"coral 3", 41, 0, "coral3"},
      {"coral 4", 43, 0, "coral4"},       {"coral 5", 44, 0, "coral5"},  {"inert coral", 42, 0, nullptr},
      {"seed rock", kStrange, 0, nullptr}, {"nothing", 0, 0, nullptr},  {"a taken cell", 39, 39, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Array2D<BlockData> blocks = test::EmptyGrid(8, 8);
    blocks.at(3, 2).writeForeground(Block(c.below));
    blocks.at(3, 3).writeForeground(Block(c.cell));
    Random random(7);
    const Random before = random;
    const auto [placed, woi] = SeedGenerator::placeCoral(blocks, random, 3, 3);
    ASSERT_EQ(placed, c.species != nullptr);
    if (!placed) {
      EXPECT_EQ(random.state, before.state);
      continue;
    }
    EXPECT_EQ(SpeciesOf(woi), c.species);
    EXPECT_EQ(woi.kind, WorldObjectType::Plant);
    EXPECT_EQ(woi.x, 3);
    EXPECT_EQ(woi.y, 3);
    EXPECT_GE(woi.plantValue, 0.45f);
    EXPECT_LE(woi.plantValue, 0.55f);
    EXPECT_EQ(test::DrawsBetween(before, random), 1);  // one species plant: only the scale
  }
  // Under the grid's bottom row lies nothing.
  Array2D<BlockData> blocks = test::EmptyGrid(4, 4);
  Random random(7);
  EXPECT_FALSE(SeedGenerator::placeCoral(blocks, random, 1, 0).first);
}

TEST_F(SeedDressing, OnlyCoralPlanCellsWithEnoughNoiseGetCoralPlants) {
  // Coral under every cell's row of a wide strip of plan cells, all marked.
  SeedGenerator& g = fixture(256, 8, 21);
  for (int x = 0; x < 256; ++x) g.mBlocks.at(x, 0).writeForeground(Block(40));
  for (int i = 0; i < 64; ++i) g.mPlanCells.at(i, 0).hasCoral = true;
  g.mPlanCells.at(10, 1).hasCoral = true;  // over nothing to stand on
  g.placeCoralPlants();

  for (const WorldObjectInfo& woi : g.mObjects[2]) {
    EXPECT_EQ(SpeciesOf(woi), "coral2");
    EXPECT_EQ(woi.y, 1);
  }
  int quiet = 0;
  int busy = 0;
  for (int i = 0; i < 64; ++i) {
    const double s = std::clamp((g.mRandom->noise(0.04 * i, 0.0, 0.0) + 0.3) / 0.7, 0.0, 1.0);
    bool any = false;
    for (const WorldObjectInfo& woi : g.mObjects[2]) any = any || (woi.x > 4 * i && woi.x <= 4 * i + 4);
    if (s <= 0.2) {
      ++quiet;
      EXPECT_FALSE(any) << "plan cell " << i << " s " << s;
    } else {
      ++busy;
    }
  }
  EXPECT_GT(quiet, 0);
  EXPECT_GT(busy, 0);
  EXPECT_FALSE(g.mObjects[2].empty());
  for (int layer : {0, 1, 3}) EXPECT_TRUE(g.mObjects[layer].empty());
}

TEST_F(SeedDressing, FlowersStandOnSeedRockAndCoralAndSquareOffUprightSlopes) {
  const std::uint16_t slope = Fg("STRANGE_SLOPE");
  ASSERT_EQ(ResolveSlopedBlock(slope), kStrange);
  struct Case {
    const char* name;
    std::uint16_t below;
    bool flipV;
    bool placed;
    std::uint16_t belowAfter;
  };
  const Case cases[] = {
      {"seed rock", kStrange, false, true, kStrange},
      {"coral", 43, false, true, 43},
      {"an upright slope of seed rock", slope, false, true, kStrange},
      {"a hanging slope of seed rock", slope, true, true, slope},
      {"soil", 205, false, false, 205},
      {"nothing", 0, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Array2D<BlockData> blocks = test::EmptyGrid(8, 8);
    Block below(c.below);
    below.flipV = c.flipV;
    below.flipH = true;
    blocks.at(4, 3).writeForeground(below);
    Random random(8);
    const auto [placed, woi] = SeedGenerator::placeSeedFlower(blocks, random, 4, 4);
    EXPECT_EQ(placed, c.placed);
    EXPECT_EQ(blocks.at(4, 3).foreground.type, c.belowAfter);
    if (c.belowAfter != c.below) {
      EXPECT_EQ(blocks.at(4, 3).foreground, Block(c.belowAfter));  // state cleared
    }
    if (placed) {
      EXPECT_EQ(SpeciesOf(woi), "seed_flower");
      EXPECT_EQ(woi.layer, 2);
    }
  }
}

TEST_F(SeedDressing, FlowersAreSownOnlyAlongTheSurface) {
  SeedGenerator& g = fixture(64, 64, 3);
  // Ground up to plan row 5 (blocks 0..19) everywhere.
  for (int j = 0; j < 16; ++j) {
    for (int k = 0; k < 5; ++k) g.mTerrain.at(j, k).flag1 = true;
  }
  for (int x = 0; x < 64; ++x) {
    for (int y = 0; y < 20; ++y) g.mBlocks.at(x, y).writeForeground(Block(kStrange));
  }
  g.placeFlowers();
  for (const WorldObjectInfo& woi : g.mObjects[2]) {
    EXPECT_EQ(woi.y, 20);
    EXPECT_EQ(SpeciesOf(woi), "seed_flower");
  }
  EXPECT_FALSE(g.mObjects[2].empty());
}

// ---- Floors, pods and cups ----

TEST_F(SeedDressing, TheFloorTestWantsAWallBehindAndFullOrHangingGroundBelow) {
  const std::uint16_t slope = Fg("STRANGE_SLOPE");
  struct Case {
    const char* name;
    std::uint16_t cell;
    std::uint16_t wall;
    std::uint16_t below;
    bool flipV;
    int y;
    bool floor;
  };
  const Case cases[] = {
      {"free over seed rock", 0, 35, kStrange, false, 3, true},
      {"no wall behind", 0, 0, kStrange, false, 3, false},
      {"the cell taken", 39, 35, kStrange, false, 3, false},
      {"air below", 0, 35, 0, false, 3, false},
      {"an upright slope below", 0, 35, slope, false, 3, false},
      {"a slope hanging below", 0, 35, slope, true, 3, true},
      {"the bottom row", 0, 35, kStrange, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Array2D<BlockData> blocks = test::EmptyGrid(6, 6);
    blocks.at(2, c.y).writeForeground(Block(c.cell));
    blocks.at(2, c.y).writeBackground(Block(c.wall));
    if (c.y > 0) {
      Block below(c.below);
      below.flipV = c.flipV;
      blocks.at(2, c.y - 1).writeForeground(below);
    }
    EXPECT_EQ(SeedGenerator::hasFloorBelow(blocks, 2, c.y), c.floor);
  }
}

// Seed rock up to row 9 of a 64 x 32 worked grid, walls behind everything.
SeedGenerator& FloorFixture(SeedGenerator& g) {
  for (int x = 0; x < 64; ++x) {
    for (int y = 0; y < 32; ++y) {
      g.mBlocks.at(x, y).writeBackground(Block(35));
      if (y < 10) g.mBlocks.at(x, y).writeForeground(Block(kStrange));
    }
  }
  return g;
}

TEST_F(SeedDressing, AFloorListOfOneCellGrowsNoPatch) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SeedGenerator& g = FloorFixture(fixture(64, 32, seed));
    const Random before = *g.mRandom;
    g.placeWallPlants({{30, 10}});
    EXPECT_EQ(countPlants(g), 0);
    EXPECT_EQ(test::DrawsBetween(before, *g.mRandom), 2);  // only the patch count
  }
}

TEST_F(SeedDressing, PatchesOfPodsOrCupsSpreadAlongSeedRockFloors) {
  int pods = 0;
  int cups = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SeedGenerator& g = FloorFixture(fixture(64, 32, seed));
    // A step up at column 40 and a hanging slope under column 20; soil
    // under columns 50 and up.
    for (int y = 10; y < 12; ++y) g.mBlocks.at(40, y).writeForeground(Block(kStrange));
    Block hanging(Fg("STRANGE_SLOPE"));
    hanging.flipV = true;
    g.mBlocks.at(20, 9).writeForeground(hanging);
    for (int x = 50; x < 64; ++x) g.mBlocks.at(x, 9).writeForeground(Block(205));
    std::vector<sf::Vector2i> cells;
    for (int x = 2; x < 62; x += 3) cells.push_back({x, 10});
    g.mRandom->shuffle(cells);
    g.placeWallPlants(cells);
    for (const WorldObjectInfo& woi : g.mObjects[2]) {
      const std::string species = SpeciesOf(woi);
      ASSERT_TRUE(species == "seed_wpod" || species == "seed_wcup") << species;
      (species == "seed_wpod" ? pods : cups) += 1;
      EXPECT_EQ(woi.kind, WorldObjectType::Plant);
      EXPECT_NE(woi.x, 40);  // the step closes its column
      EXPECT_LT(woi.x, 50);  // soil turns patches away
      EXPECT_EQ(woi.y, 10);
      EXPECT_EQ(g.mBlocks.at(woi.x, woi.y - 1).foreground, Block(kStrange));
    }
    if (g.isLayerOccupied(2, 20, 10)) {
      EXPECT_EQ(g.mBlocks.at(20, 9).foreground, Block(kStrange));  // the slope squared off
    }
  }
  EXPECT_GT(pods + cups, 0);
}

TEST_F(SeedDressing, SpeciesPlantsNeedAKnownIdAndStandWithoutChecks) {
  SeedGenerator& g = fixture(16, 16, 4);
  g.placeSpeciesPlant({}, 3, 3);
  g.placeSpeciesPlant({0}, 3, 3);
  g.placeSpeciesPlant({999}, 3, 3);
  EXPECT_EQ(countPlants(g), 0);
  g.mBlocks.at(5, 5).writeForeground(Block(kStrange));  // no test of the cell itself
  g.placeSpeciesPlant({7, 8}, 5, 5);
  ASSERT_EQ(g.mObjects[2].size(), 1u);
  EXPECT_EQ(SpeciesOf(g.mObjects[2][0]), "seed_wpod");
  EXPECT_EQ(g.mObjects[2][0].x, 5);
}

TEST_F(SeedDressing, OnlyTouchedSubChunksAreDecorated) {
  SeedGenerator& g = FloorFixture(fixture(64, 32, 9));
  Caves<SeedBlock> caves;
  caves.subChunks.resize(4, 2, CaveSubChunk());
  caves.subChunks.at(1, 0).touched = true;
  g.decorateSubChunks(caves);
  for (const WorldObjectInfo& woi : g.mObjects[2]) {
    EXPECT_GE(woi.x, 13);  // a patch may reach three columns beyond its sub-chunk
    EXPECT_LE(woi.x, 33);
  }
}

}  // namespace
}  // namespace tq
