// The cove's blocks: the square and its frame by size, the rows the cove
// reports, the entrances its doors ask for (on generated coves and on cave
// lists of the test's own), the flood and the floors laid under doors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>

#include "generator/stonecove/stonecove_fixture.h"
#include "support/capture_logger.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

using Cove = test::StoneCoveTest;

TEST_F(Cove, TheSquareAndItsFrameGrowWithTheSize) {
  struct Case {
    double size;
    int halfWidth;  // in plan cells
  };
  const Case cases[] = {{0.5, 2}, {1.0, 5}, {1.5, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Region r = CoveRegion();
    r.attributes.sizeScale = c.size;
    r.attributes.blockD = Fg("GRANITE");
    StoneCoveGenerator& g = generated(std::move(r));

    int marked = 0;
    for (int tx = 0; tx < 64; ++tx) {
      for (int ty = 0; ty < 64; ++ty) {
        const TerrainCell& cell = g.mTerrain.at(tx, ty);
        const bool inside = std::abs(tx - 32) <= c.halfWidth && std::abs(ty - 32) <= c.halfWidth;
        ASSERT_EQ(cell.flag1, inside) << tx << ", " << ty;
        EXPECT_FALSE(cell.flag2);
        marked += cell.flag1;
      }
    }
    EXPECT_EQ(marked, (2 * c.halfWidth + 1) * (2 * c.halfWidth + 1));

    // The frame: two plan cells round the square, its outer ring of
    // indestructible blocks, rock inside it wherever the caves left nothing.
    const int low = 4 * (32 - c.halfWidth - 2);
    const int high = 4 * (32 + c.halfWidth + 2) + 3;
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        const bool framed = x >= low && x <= high && y >= low && y <= high;
        const BlockData& cell = g.mBlocks.at(x, y);
        ASSERT_EQ(g.mUserBlocks.at(x, y).kind != 0, framed) << x << ", " << y;
        if (!framed) {
          // (The wall weathering over the whole grid may reach past the frame.)
          ASSERT_TRUE(cell.foreground == Block()) << x << ", " << y;
          continue;
        }
        const bool ring = x < low + 4 || x > high - 4 || y < low + 4 || y > high - 4;
        if (ring) {
          ASSERT_EQ(cell.foreground.type, Fg("INDESTRUCTIUM")) << x << ", " << y;
          ASSERT_EQ(cell.foregroundExtra, 1);
        }
      }
    }

    // The cove's rows and rectangles.
    const sf::IntRect& cove = g.mPlan.coveRect;
    EXPECT_GT(cove.width, 4 * (2 * c.halfWidth));
    EXPECT_LE(cove.left + cove.width, high + 1);
    EXPECT_GE(cove.left, low);
    const sf::IntRect grown = GrowRect(cove, 1);
    EXPECT_EQ(g.mBounds, sf::IntRect(grown.left + 256, grown.top + 256, grown.width, grown.height));
    EXPECT_EQ(g.mFogHeight, static_cast<int>(cove.top - cove.height + cove.height * 0.5));
    EXPECT_EQ(g.mHorizon, 16);
    EXPECT_EQ(g.mSpawnPosition, sf::Vector2<double>(128, 128));
  }
}

// The frame alone: what the caves left untouched becomes rock on clay.
TEST_F(Cove, TheFrameFillsOnlyCellsTheCavesLeftAlone) {
  Region r = CoveRegion();
  r.attributes.blockD = Fg("GRANITE");
  StoneCoveGenerator& g = make(std::move(r));
  g.mUserBlocks.at(120, 120).kind = 2;
  g.mUserBlocks.at(101, 101).kind = 1;
  g.buildFrame(5);
  struct Expected {
    int x, y;
    const char* block;  // null: untouched
  };
  const Expected cases[] = {{100, 100, "INDESTRUCTIUM"}, {103, 140, "INDESTRUCTIUM"}, {159, 159, "INDESTRUCTIUM"},
                            {104, 104, "GRANITE"},       {155, 130, "GRANITE"},       {120, 120, nullptr},
                            {101, 101, nullptr},         {99, 130, nullptr},          {160, 130, nullptr}};
  for (const Expected& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    const BlockData& cell = g.mBlocks.at(c.x, c.y);
    if (c.block == nullptr) {
      EXPECT_TRUE(cell.foreground == Block() && cell.background == Block());
      continue;
    }
    EXPECT_EQ(cell.foreground, Block(Fg(c.block)));
    EXPECT_EQ(cell.foregroundExtra, 1);
    EXPECT_EQ(cell.background, Block(Wall("CLAY_WALL")));
    EXPECT_EQ(cell.backgroundExtra, 0);
    EXPECT_EQ(g.mUserBlocks.at(c.x, c.y).kind, 1);
  }
}

// Rock of the cave pass is marked, the layered granite is not.
TEST_F(Cove, CaveRockIsMarkedAndLayeredStoneIsNot) {
  StoneCoveGenerator& g = generated(CoveRegion());
  int granite = 0;
  int rock = 0;
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      const BlockData& cell = g.mBlocks.at(x, y);
      if (g.mUserBlocks.at(x, y).kind != 1 || cell.foreground.type == 0) continue;
      if (ResolveSlopedBlock(cell.foreground.type) == Fg("GRANITE")) {
        ++granite;
        ASSERT_EQ(cell.foregroundExtra, 0) << x << ", " << y;
      } else if (cell.foreground.type == Fg("STONE")) {
        ++rock;
        ASSERT_EQ(cell.foregroundExtra, 1) << x << ", " << y;
      }
    }
  }
  EXPECT_GT(granite, 0);
  EXPECT_GT(rock, 0);
}

// The callback alone: layered stone inside the warped ring, rock outside.
TEST_F(Cove, TheCallbackLayersStoneInsideTheRingAndRockOutside) {
  Region r = CoveRegion();
  r.attributes.blockD = Fg("VULCANITE");
  StoneCoveGenerator& g = make(std::move(r));
  g.mScale = 1.0;
  g.mSize = 20.0;
  g.mRing = MakeRadialField({128, 128}, g.mSize - 2, 3);
  const std::uint16_t inner[] = {Wall("CLAY_VINE_WALL"), Wall("CLAY_VINE_WALL_DENSE"), Wall("MOSS_WALL")};
  int open = 0;
  for (int x = 60; x <= 196; x += 4) {
    for (int y = 100; y <= 156; y += 2) {
      CaveSample sample;
      sample.position = {static_cast<double>(x), static_cast<double>(y)};
      CaveCell cell;
      StoneCoveGenerator::UserBlock user;
      g.caveCallback(sample, 0.0, cell, user);
      SCOPED_TRACE(::testing::Message() << x << ", " << y);
      EXPECT_TRUE(cell.isCave);
      EXPECT_EQ(cell.bgDensity, 1.0f);
      if (std::abs(x - 128) >= 50) {
        // Far beyond the ring, warp or not.
        EXPECT_EQ(cell.fgBlock, Block(Fg("VULCANITE")));
        EXPECT_EQ(cell.bgBlock, Block(Wall("CLAY_WALL")));
        EXPECT_EQ(cell.fgDensity, 1.0f);
        EXPECT_EQ(user.kind, 1);
      } else if (std::abs(x - 128) <= 4 && std::abs(y - 128) <= 2) {
        // The middle of the ring.
        EXPECT_NE(std::find(std::begin(inner), std::end(inner), cell.bgBlock.type), std::end(inner));
        if (user.kind == 2) {
          EXPECT_EQ(cell.fgDensity, -1.0f);
        } else {
          EXPECT_EQ(user.kind, 1);
          EXPECT_TRUE(cell.fgBlock.type == Fg("GRANITE") || cell.fgBlock.type == Fg("MOSS"));
        }
      }
      open += user.kind == 2;
    }
  }
  EXPECT_GT(open, 0);
}

// ---- Entrances ----

TEST_F(Cove, DoorsStandAtTheEntrancesTheyAskForOnFloorsLaidUnderThem) {
  for (std::uint32_t seed : {7u, 2024u, 90001u}) {
    SCOPED_TRACE(seed);
    Region r = CoveRegion(seed);
    r.doors = {EntranceDoor(0), EntranceDoor(1)};
    StoneCoveGenerator& g = generated(std::move(r), 5);
    const std::vector<DoorInfo> doors = g.collectDoorInfo();
    ASSERT_EQ(doors.size(), 2u);
    for (const DoorInfo& door : doors) {
      const sf::Vector2i at(door.record->x, door.record->y);
      const sf::Vector2i asked = g.mPlan.entrances[static_cast<std::size_t>(door.door.positionIndex)];
      if (asked != sf::Vector2i(0, 0)) {
        EXPECT_EQ(at, asked);
      }
      for (int dx = -1; dx <= 1; ++dx) {
        EXPECT_EQ(GetBlockInfo(g.mBlocks.at(at.x + dx, at.y - 1).foreground.type, true).collision != 0, true)
            << dx;
      }
    }
  }
}

// Caves of the test's own over a floor of stone at rows 0 to 9 in open air.
struct CoveEntranceCase {
  const char* what;
  std::vector<BlockCluster> caves;
  int required;
  int attempt;
  bool throws;
  std::vector<int> expectedColumns;  // the caves the entrances come from, by centre column
};

BlockCluster CoveCaveAt(int x, int y, int count) {
  BlockCluster cave;
  cave.x = x;
  cave.y = y;
  cave.count = count;
  return cave;
}

TEST_F(Cove, EntrancesComeFromTheLargestCavesInTheirOrder) {
  std::vector<BlockCluster> many;
  for (int k = 0; k < 10; ++k) many.push_back(CoveCaveAt(20 + 20 * k, 12, 10));
  const CoveEntranceCase cases[] = {
      {"no doors, no caves", {}, 0, 0, false, {}},
      {"a door, no caves", {}, 1, 0, true, {}},
      {"a door, no caves, from the sixth attempt", {}, 1, 5, false, {}},
      {"by size, equal ones in order; a cave in the rock gives none",
       {CoveCaveAt(30, 12, 10), CoveCaveAt(200, 3, 90), CoveCaveAt(60, 12, 40), CoveCaveAt(90, 12, 10)},
       2,
       0,
       false,
       {60, 30, 90}},
      {"eight at most", many, 8, 0, false, {20, 40, 60, 80, 100, 120, 140, 160}},
      {"more doors than caves", {CoveCaveAt(30, 12, 10)}, 2, 4, true, {30}},
  };
  for (const CoveEntranceCase& c : cases) {
    SCOPED_TRACE(c.what);
    Region r = CoveRegion();
    for (int d = 0; d < c.required; ++d) r.doors.push_back(EntranceDoor(d));
    RegionDoor other = EntranceDoor(0);
    other.position = RegionPosition::Standard;
    r.doors.push_back(other);
    StoneCoveGenerator& g = make(std::move(r));
    g.mAttempt = c.attempt;
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        BlockData& cell = g.mBlocks.at(x, y);
        cell.background = Block(Wall("CLAY_WALL"));
        if (y < 10) cell.foreground = Block(Fg("STONE"));
      }
    }
    if (c.throws) {
      try {
        g.findEntrances(c.caves);
        ADD_FAILURE() << "no throw";
      } catch (const WorldGeneratorError& error) {
        EXPECT_EQ(std::string(error.what()), "Not enough entrances found.");
      }
      continue;
    }
    g.findEntrances(c.caves);
    std::size_t k = 0;
    for (; k < c.expectedColumns.size(); ++k) {
      const sf::Vector2i entrance = g.mPlan.entrances[k];
      EXPECT_LE(std::abs(entrance.x - c.expectedColumns[k]), 4) << k << ": " << entrance.x;
      EXPECT_GE(entrance.y, 10) << k;
      EXPECT_LE(entrance.y, 16) << k;
    }
    if (c.expectedColumns.empty()) {
      EXPECT_EQ(g.mPlan.entrances[0], sf::Vector2i(128, 128));
      k = 1;
    }
    for (; k < 8; ++k) EXPECT_EQ(g.mPlan.entrances[k], sf::Vector2i(0, 0)) << k;
  }
}

// ---- The flood ----

TEST_F(Cove, TheFloodFillsTheLowerShareOfTheOpenRows) {
  struct Opening {
    int x;
    int bottom;
    int top;
  };
  struct Case {
    const char* what;
    bool flooded;
    double level;
    std::vector<Opening> openings;
    int wet;
    int highestWetRow;
  };
  const Case cases[] = {
      {"not flooded", false, 0.25, {{12, 15, 24}}, 0, -1},
      {"one open row", true, 0.25, {{12, 20, 20}, {13, 20, 20}}, 0, -1},
      {"a quarter of rows 15 to 24", true, 0.25, {{12, 15, 24}, {20, 15, 16}}, 5, 17},
      {"all but the highest row", true, 1.0, {{12, 15, 24}, {20, 15, 16}}, 11, 23},
      {"the bottom row of the rect is not looked at", true, 0.5, {{12, 10, 10}, {14, 20, 24}}, 2, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Region r = CoveRegion();
    r.attributes.flooded = c.flooded;
    r.attributes.floodLevel = c.level;
    r.attributes.floodFluid = 2;
    StoneCoveGenerator& g = make(std::move(r));
    g.mPlan.coveRect = sf::IntRect(10, 40, 20, 30);
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) g.mBlocks.at(x, y).foreground = Block(Fg("STONE"));
    }
    for (const Opening& o : c.openings) {
      for (int y = o.bottom; y <= o.top; ++y) g.mBlocks.at(o.x, y).foreground = Block();
    }
    // Open air beside the rect stays dry.
    g.mBlocks.at(40, 20).foreground = Block();
    g.floodCove();
    int wet = 0;
    int highest = -1;
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        const BlockData& cell = g.mBlocks.at(x, y);
        if (!cell.fluid) continue;
        ++wet;
        highest = std::max(highest, y);
        EXPECT_EQ(cell.fluidKind, 2);
        EXPECT_TRUE(cell.foreground == Block());
      }
    }
    EXPECT_EQ(wet, c.wet);
    EXPECT_EQ(highest, c.highestWetRow);
  }
}

// ---- Door floors ----

TEST_F(Cove, DoorFloorsReplaceWhatIsNotSolidUnderADoor) {
  Region r = CoveRegion();
  r.doors = {EntranceDoor(0), EntranceDoor(1)};
  StoneCoveGenerator& g = make(std::move(r));
  for (int index : {0, 1}) {
    WorldObjectInfo door;
    door.kind = WorldObjectType::WorldObject;
    door.type = GetResourceID("wo/door_internal_cave");
    door.isDoor = true;
    door.doorIndex = index;
    door.x = index == 0 ? 50 : 0;
    door.y = 20;
    g.insertWorldObject(3, door);
  }
  g.mBlocks.at(50, 19).foreground = Block(Fg("MOSS_PLATFORM"));
  g.mBlocks.at(50, 19).foregroundExtra = 1;
  g.mBlocks.at(51, 19).foreground = Block(Fg("STONE"));
  g.mBlocks.at(51, 19).foregroundExtra = 1;
  g.mBlocks.at(1, 19).foreground = Block(Fg("HANGING_MOSS"));
  g.layDoorFloors();

  struct Cell {
    int x;
    const char* block;
    int extra;
  };
  const Cell expected[] = {{49, "MOSS_PLATFORM", 0}, {50, "MOSS", 0},          {51, "STONE", 1},
                           {0, "MOSS", 0},           {1, "MOSS_PLATFORM", 0}, {52, nullptr, 0}};
  for (const Cell& c : expected) {
    SCOPED_TRACE(c.x);
    const BlockData& cell = g.mBlocks.at(c.x, 19);
    EXPECT_EQ(cell.foreground.type, c.block != nullptr ? Fg(c.block) : 0);
    EXPECT_EQ(cell.foregroundExtra, c.extra);
  }
}

}  // namespace
}  // namespace tq
