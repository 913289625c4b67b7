// The cove's dressing on small fixtures: which open cells become floor,
// ceiling and wall spots, the floor plants and hanging columns they grow
// and the draws they take, the bluecap and the wall mushrooms of a cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "generator/stonecove/stonecove_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/plantplacement.h"

namespace tq {
namespace {

using Cove = test::StoneCoveTest;
using test::DrawsBetween;

bool CoveSpotsHold(const StoneCoveGenerator::SpotList& spots, int x, int y) {
  return std::find(spots.begin(), spots.end(), sf::Vector2<unsigned>(x, y)) != spots.end();
}

// One open cell in solid stone, its four neighbours as the case says.
TEST_F(Cove, SpotsFollowFullBlocksAndTheOpenSidesOfSlopes) {
  struct Neighbour {
    const char* block;  // null: empty
    bool flipH;
    bool flipV;
  };
  const Neighbour stone{"STONE", false, false};
  const Neighbour none{nullptr, false, false};
  struct Case {
    const char* what;
    int x;
    int y;
    Neighbour below, above, left, right;
    bool floor, ceiling, leftWall, rightWall;
  };
  const Case cases[] = {
      {"stone all round", 41, 41, stone, stone, stone, stone, true, true, true, true},
      {"open all round", 41, 41, none, none, none, none, false, false, false, false},
      {"a platform is full", 41, 41, {"MOSS_PLATFORM", false, false}, none, none, none, true, false, false, false},
      {"slopes open to the cell", 41, 41, {"STONE_SLOPE", false, true}, {"STONE_SLOPE", false, false},
       {"STONE_SLOPE", false, false}, {"STONE_SLOPE", true, false}, true, true, true, true},
      {"slopes turned away", 41, 41, {"STONE_SLOPE", false, false}, {"STONE_SLOPE", false, true},
       {"STONE_SLOPE", true, false}, {"STONE_SLOPE", false, false}, false, false, false, false},
      {"the second column from the right has no right wall", 254, 41, stone, stone, stone, stone, true, true, true,
       false},
      {"the second row from the top has no ceiling", 41, 254, stone, stone, stone, stone, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoneCoveGenerator& g = make(CoveRegion());
    FillStone(g);
    const auto put = [&](int x, int y, const Neighbour& n) {
      Block block = n.block != nullptr ? Block(Fg(n.block)) : Block();
      block.flipH = n.flipH;
      block.flipV = n.flipV;
      g.mBlocks.at(x, y).foreground = block;
    };
    g.mBlocks.at(c.x, c.y).foreground = Block();
    put(c.x, c.y - 1, c.below);
    put(c.x, c.y + 1, c.above);
    put(c.x - 1, c.y, c.left);
    put(c.x + 1, c.y, c.right);
    g.dressCove();
    const StoneCoveGenerator::PlanCell& cell = g.mPlanCells.at(c.x / 4, c.y / 4);
    EXPECT_EQ(CoveSpotsHold(cell.floorSpots, c.x, c.y), c.floor);
    EXPECT_EQ(CoveSpotsHold(cell.ceilingSpots, c.x, c.y), c.ceiling);
    EXPECT_EQ(CoveSpotsHold(cell.leftWallSpots, c.x, c.y), c.leftWall);
    EXPECT_EQ(CoveSpotsHold(cell.rightWallSpots, c.x, c.y), c.rightWall);
  }
}

TEST_F(Cove, AnOpenCellOfSixteenKeepsAtMostSixteenShuffledSpots) {
  StoneCoveGenerator& g = make(CoveRegion());
  FillStone(g);
  // Plan cell (10, 10) open, with stone round it: 4 spots of each kind.
  for (int x = 40; x < 44; ++x) {
    for (int y = 40; y < 44; ++y) g.mBlocks.at(x, y).foreground = Block();
  }
  g.dressCove();
  const StoneCoveGenerator::PlanCell& cell = g.mPlanCells.at(10, 10);
  EXPECT_EQ(cell.floorSpots.size(), 4u);
  EXPECT_EQ(cell.ceilingSpots.size(), 4u);
  EXPECT_EQ(cell.leftWallSpots.size(), 4u);
  EXPECT_EQ(cell.rightWallSpots.size(), 4u);
  for (const auto& spot : cell.floorSpots) EXPECT_EQ(spot.y, 40u);
  for (const auto& spot : cell.leftWallSpots) EXPECT_EQ(spot.x, 40u);
  // A fully open neighbourhood of 16 open cells with floors under every one.
  StoneCoveGenerator& open = make(CoveRegion());
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) open.mBlocks.at(x, y).foreground = Block(Fg("STONE"));
  }
  for (int x = 40; x < 44; ++x) {
    for (int y = 40; y < 44; ++y) {
      open.mBlocks.at(x, y).foreground = Block();
    }
  }
  open.dressCove();
  EXPECT_LE(open.mPlanCells.at(10, 10).floorSpots.size(), 16u);
}

// ---- Floor plants ----

TEST_F(Cove, FloorPlantsNeedSoilOrMossAndNeverUseTheLastSpot) {
  struct Case {
    const char* what;
    const char* support;
    int spots;
    bool mayPlant;
  };
  const Case cases[] = {
      {"one spot plants nothing", "SOIL", 1, false},
      {"stone takes no draws", "STONE", 3, false},
      {"soil", "SOIL", 3, true},
      {"moss", "MOSS", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int planted = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      StoneCoveGenerator& g = make(CoveRegion(seed));
      for (int x = 30; x < 50; ++x) g.mBlocks.at(x, 9).foreground = Block(Fg(c.support));
      StoneCoveGenerator::PlanCell& cell = g.mPlanCells.at(10, 2);
      for (int s = 0; s < c.spots; ++s) cell.floorSpots.push_back({static_cast<unsigned>(40 + 3 * s), 10u});
      const Random before = front->random();
      g.placeFloorPlants(10, 2);
      const int draws = DrawsBetween(before, front->random());
      if (!c.mayPlant) {
        ASSERT_EQ(draws, 2) << seed;  // the count's normal deviate only
        ASSERT_TRUE(g.mObjects[2].empty());
      }
      for (const WorldObjectInfo& plant : g.mObjects[2]) {
        EXPECT_EQ(plant.kind, WorldObjectType::Plant);
        EXPECT_EQ(plant.y, 10);
        const int id = static_cast<int>(plant.plant.value);
        EXPECT_TRUE(id == SpeciesPlants("glow_bulb").at(0) || id == SpeciesPlants("mesa_lunarbuds").at(0)) << id;
        // The last spot is never used: no plant in its columns.
        EXPECT_LT(plant.x, 40 + 3 * (c.spots - 1) - 1);
      }
      planted += static_cast<int>(g.mObjects[2].size());
    }
    if (c.mayPlant) {
      EXPECT_GT(planted, 0);
    }
  }
}

TEST_F(Cove, ASlopedSupportIsSquaredOffUnderAPlant) {
  int squared = 0;
  for (std::uint32_t seed = 1; seed <= 40 && squared == 0; ++seed) {
    StoneCoveGenerator& g = make(CoveRegion(seed));
    for (int x = 30; x < 50; ++x) {
      Block slope(Fg("SOIL_SLOPE"));
      slope.flipV = true;
      g.mBlocks.at(x, 9).foreground = slope;
    }
    StoneCoveGenerator::PlanCell& cell = g.mPlanCells.at(10, 2);
    for (int s = 0; s < 4; ++s) cell.floorSpots.push_back({static_cast<unsigned>(36 + 3 * s), 10u});
    g.placeFloorPlants(10, 2);
    for (const WorldObjectInfo& plant : g.mObjects[2]) {
      EXPECT_EQ(g.mBlocks.at(plant.x, 9).foreground, Block(Fg("SOIL")));
      ++squared;
    }
  }
  EXPECT_GT(squared, 0);
}

// ---- Hanging columns ----

TEST_F(Cove, CeilingColumnsHangFromRockAndStopAtTheFirstTakenCell) {
  struct Case {
    const char* what;
    const char* ceiling;
    int row;  // of the spots
    bool grows;
  };
  const Case cases[] = {
      {"stone", "STONE", 100, true},
      {"a sloped ceiling is squared off", "STONE_SLOPE", 100, true},
      {"bedrock grows nothing", "INDESTRUCTIUM", 100, false},
      {"the top row takes no draws", "STONE", 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int grown = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      StoneCoveGenerator& g = make(CoveRegion(seed));
      StoneCoveGenerator::PlanCell& cell = g.mPlanCells.at(10, c.row / 4);
      for (int s = 0; s < 5; ++s) {
        const int x = 40 + 2 * s;
        if (c.row + 1 < 256) g.mBlocks.at(x, c.row + 1).foreground = Block(Fg(c.ceiling));
        // Something two cells down: a column is two cells at most.
        g.mBlocks.at(x, c.row - 2).foreground = Block(Fg("SOIL"));
        cell.ceilingSpots.push_back({static_cast<unsigned>(x), static_cast<unsigned>(c.row)});
      }
      const Random before = front->random();
      g.growCeilingBlocks(10, c.row / 4);
      if (c.row == 255) {
        ASSERT_EQ(DrawsBetween(before, front->random()), 2);
      }
      for (int s = 0; s < 5; ++s) {
        const int x = 40 + 2 * s;
        const std::uint16_t top = g.mBlocks.at(x, c.row).foreground.type;
        const std::uint16_t next = g.mBlocks.at(x, c.row - 1).foreground.type;
        EXPECT_EQ(g.mBlocks.at(x, c.row - 2).foreground.type, Fg("SOIL"));
        if (top == 0) {
          EXPECT_EQ(next, 0);
          continue;
        }
        ++grown;
        EXPECT_EQ(g.mBlocks.at(x, c.row + 1).foreground, Block(Fg("STONE")));
        EXPECT_TRUE(top == Fg("STALACTITE") || top == Fg("HANGING_MOSS") || top == Fg("VINE")) << top;
        EXPECT_TRUE(next == 0 || next == top);
        EXPECT_LT(s, 4);  // the last spot is never used
      }
    }
    EXPECT_EQ(grown > 0, c.grows);
  }
}

// ---- Bluecap and mushrooms ----

TEST_F(Cove, APlanCellGetsOneBluecapAtMostAndNeverOnBedrock) {
  for (const char* ground : {"STONE", "INDESTRUCTIUM"}) {
    SCOPED_TRACE(ground);
    int placed = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      StoneCoveGenerator& g = make(CoveRegion(seed));
      // A room with a floor at row 99 and walls at columns 90 and 110.
      for (int x = 90; x <= 110; ++x) {
        for (int y = 99; y <= 115; ++y) {
          const bool wall = x == 90 || x == 110 || y == 99;
          g.mBlocks.at(x, y).foreground = wall ? Block(Fg(ground)) : Block();
          g.mBlocks.at(x, y).background = Block(Wall("CLAY_WALL"));
        }
      }
      for (int cx = 92; cx <= 108; cx += 4) g.placeBluecap(cx, 101);
      int here = 0;
      for (const int layer : {0, 2}) here += static_cast<int>(g.mObjects[layer].size());
      ASSERT_LE(here, 5);
      placed += here;
      // One call, one bluecap at most. The next make replaces the front's
      // generator, so the room is copied out first.
      const auto room = g.mBlocks;
      StoneCoveGenerator& single = make(CoveRegion(seed));
      single.mBlocks = room;
      single.placeBluecap(100, 101);
      ASSERT_LE(single.mObjects[0].size() + single.mObjects[2].size(), 1u);
    }
    EXPECT_EQ(placed > 0, std::string(ground) == "STONE");
  }
}

TEST_F(Cove, AMushroomCellThatIsTakenGetsNothingButTheDrawIsTaken) {
  bool seen = false;
  for (std::uint32_t seed = 1; seed <= 60 && !seen; ++seed) {
    std::uint32_t before[2];
    std::uint32_t states[2];
    std::size_t mushrooms[2];
    for (int taken = 0; taken < 2; ++taken) {
      StoneCoveGenerator& g = make(CoveRegion(seed));
      FillStone(g);
      g.mBlocks.at(41, 41).foreground = Block();
      if (taken == 1) {
        WorldObjectInfo other;
        other.kind = WorldObjectType::WorldObject;
        other.type = GetResourceID("wo/checkpoint");
        other.x = 41;
        other.y = 41;
        g.insertWorldObject(1, other);
      }
      before[taken] = front->random().state;
      g.dressCove();
      states[taken] = front->random().state;
      mushrooms[taken] = 0;
      for (const WorldObjectInfo& object : g.mObjects[1]) {
        mushrooms[taken] += object.type == GetResourceID("wo/moss_wall_mushrooms");
      }
      ASSERT_LE(mushrooms[taken], 1u);
    }
    ASSERT_EQ(before[0], before[1]);
    EXPECT_EQ(states[0], states[1]);
    EXPECT_EQ(mushrooms[1], 0u);
    seen = mushrooms[0] == 1;
  }
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace tq
