// The dungeon generator's layout: the spec by kind and size, the draws of
// each attempt and when one is kept, giving up, the frame, the region's
// members and spawn; and the layout's own passes (floors and stairs, ruin
// plants, feature objects).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "generator/support/dungeon_specs.h"
#include "generator/support/generator_fixture.h"
#include "generator/support/golden_regions.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::MakeRegion;
using V = sf::Vector2i;

enum class Band { None, Vertical, Horizontal };

class DungeonLayoutPass : public test::DefaultPackageRegions {
 protected:
  static std::uint16_t Fg(const char* name) { return FindForegroundBlockId(name); }
  static std::uint16_t Wall(const char* name) { return FindWallBlockId(name); }
  static Block FgBlock(const char* name) { return Block(Fg(name)); }

  DungeonGenerator& make(RegionType type, std::uint32_t seed, int sizeClass = 1, int style = 0, int features = 0) {
    generator.reset();
    front.reset();
    region = MakeRegion(type, seed, "The Test Dungeon");
    region.attributes.styleA = style;
    region.attributes.styleB = sizeClass;
    for (int i = 0; i < features; ++i) {
      RegionFeature feature;
      feature.type = 320 + i % 3;
      region.features.push_back(feature);
    }
    random = Random(seed);
    front = std::make_unique<WorldGenerator>(region);
    generator = std::make_unique<DungeonGenerator>(front.get(), &random);
    generator->resetForAttempt();
    return *generator;
  }

  // The first seed from 1 whose first draw lies in [lo, hi).
  static std::uint32_t SeedWithFirstDraw(double lo, double hi) {
    for (std::uint32_t seed = 1;; ++seed) {
      Random probe(seed);
      const double d = probe.uniform();
      if (d >= lo && d < hi) return seed;
    }
  }

  static int Intact(const Dungeon& dungeon) {
    return static_cast<int>(std::count_if(dungeon.rooms.begin(), dungeon.rooms.end(),
                                          [](const DungeonRoom& room) { return room.kind == kRoomIntact; }));
  }

  Region region;
  Random random;
  std::unique_ptr<WorldGenerator> front;
  std::unique_ptr<DungeonGenerator> generator;
};

struct SpecCase {
  const char* name;
  RegionType type;
  int style;
  int sizeClass;
  int features;
  double drawLo, drawHi;  // where the first draw of the region falls
  V dims, outer;
  int minRooms, maxRooms;
  double stop, arch, bandMean, bandSigma, ruin, fill;
};

constexpr RegionType kRuins = RegionType::SubRuins;
constexpr RegionType kTomb = RegionType::SubTomb;
constexpr RegionType kCathedral = RegionType::SubPyreCathedral;

// Features of kinds 320 to 322 raise the least room count.
const SpecCase kSpecCases[] = {
    {"ruins small wide", kRuins, 0, 0, 0, 0.0, 0.75, {32, 20}, {38, 26}, 3, 8, 0.2, 0.0, 8, 4, -0.5, 0.2},
    {"ruins small tall", kRuins, 0, 0, 2, 0.75, 1.0, {20, 32}, {26, 38}, 5, 8, 0.2, 0.0, 8, 4, -0.5, 0.2},
    {"ruins medium ruined", kRuins, 0, 1, 3, 0.0, 0.4, {48, 24}, {56, 32}, 6, 50, 0.1, 0.1, 8, 4, -0.1, 0.5},
    {"ruins medium dry", kRuins, 0, 7, 0, 0.4, 1.0, {48, 24}, {56, 32}, 4, 50, 0.1, 0.1, 8, 4, -0.5, 0.2},
    {"ruins large", kRuins, 0, 2, 0, 0.0, 0.4, {96, 48}, {104, 56}, 6, 200, 0.1, 0.1, 16, 4, -0.1, 0.5},
    {"castle medium", kRuins, 8, 1, 0, 0.0, 0.4, {48, 24}, {56, 32}, 4, 50, 0.1, 0.1, 8, 4, -1.1, 0.0},
    {"castle small", kRuins, 8, 0, 0, 0.0, 0.75, {32, 20}, {38, 26}, 3, 8, 0.2, 0.0, 8, 4, -1.1, 0.0},
    {"tomb small", kTomb, 0, 0, 5, 0.0, 0.75, {32, 20}, {38, 26}, 5, 8, 0.2, 0.0, 10, 0, -1.1, 0.0},
    {"tomb medium", kTomb, 0, 1, 0, 0.0, 0.4, {48, 36}, {54, 42}, 6, 50, 0.3, 0.1, 16, 4, -1.1, 0.0},
    {"tomb large", kTomb, 0, 2, 7, 0.0, 1.0, {96, 48}, {102, 54}, 7, 200, 0.5, 0.1, 16, 4, -1.1, 0.0},
    {"cathedral small", kCathedral, 0, 0, 0, 0.75, 1.0, {20, 32}, {26, 38}, 3, 8, 0.2, 0.0, 8, 4, -1.0, 0.0},
    {"cathedral medium", kCathedral, 0, 1, 1, 0.0, 0.4, {48, 24}, {56, 32}, 4, 50, 0.1, 0.1, 8, 4, -0.5, 0.2},
    {"cathedral large", kCathedral, 0, 2, 0, 0.4, 1.0, {96, 48}, {104, 56}, 6, 200, 0.1, 0.1, 16, 4, -1.0, 0.0},
};

TEST_F(DungeonLayoutPass, ChoosesTheSpecByKindAndSizeAndCentresIt) {
  for (const SpecCase& c : kSpecCases) {
    SCOPED_TRACE(c.name);
    DungeonGenerator& g = make(c.type, SeedWithFirstDraw(c.drawLo, c.drawHi), c.sizeClass, c.style, c.features);
    g.layout();

    const DungeonSpec& s = g.mDungeon.spec;
    EXPECT_EQ(s.dimensions, c.dims);
    EXPECT_EQ(s.stopChance, c.stop);
    EXPECT_EQ(s.archChance, c.arch);
    EXPECT_EQ(s.bandMean, c.bandMean);
    EXPECT_EQ(s.bandSigma, c.bandSigma);
    EXPECT_EQ(s.ruinThreshold, c.ruin);
    EXPECT_EQ(s.fillChance, c.fill);
    // The fields every kind shares.
    EXPECT_EQ(V(s.minRoomWidth, s.minRoomHeight), V(6, 4));
    EXPECT_EQ(V(s.maxRoomWidth, s.maxRoomHeight), V(24, 12));
    EXPECT_EQ(s.connectPasses, 2);
    EXPECT_EQ(s.orphanChance, 0.5);
    EXPECT_FALSE(s.wallsIntoMask);
    EXPECT_TRUE(s.snapToFour);
    EXPECT_EQ(s.corridorWidth, 3);
    EXPECT_TRUE(s.dropOrphans);

    const int rooms = static_cast<int>(g.mDungeon.rooms.size());
    EXPECT_GE(rooms, c.minRooms);
    EXPECT_LE(rooms, c.maxRooms);
    EXPECT_GE(Intact(g.mDungeon), c.minRooms);
    if (c.ruin == -1.1) {
      for (const DungeonRoom& room : g.mDungeon.rooms) {
        EXPECT_TRUE(room.kind != kRoomRuined && room.kind != kRoomFilled);
      }
    }

    EXPECT_EQ(V(g.mDungeonX, g.mDungeonY), V(128 - c.dims.x / 2, 128 - c.dims.y / 2));
    EXPECT_EQ(g.mDungeonBounds, sf::IntRect(g.mDungeonX, g.mDungeonY + c.dims.y - 1, c.dims.x, c.dims.y));
    const int outerLeft = 128 - c.outer.x / 2;
    const int outerTop = 128 - c.outer.y / 2 + c.outer.y - 1;
    EXPECT_EQ(g.mBounds, sf::IntRect(outerLeft + 256, outerTop + 256, c.outer.x, c.outer.y));
  }
}

// The first attempt, made again from the seed: the spec's draw, the band's
// draw for ruins and cathedrals only (castles and tombs make none), then the
// layout engine on the same source.
TEST_F(DungeonLayoutPass, FirstAttemptDrawsTheSpecTheBandThenTheLayout) {
  struct Case {
    const char* name;
    RegionType type;
    int style;
    int sizeClass;
    bool banded;
    Band band;
    int minRooms, maxRooms;
    double drawBelow;  // the spec's draw must fall below this
  };
  const Case cases[] = {
      {"ruins medium, vertical band", kRuins, 0, 1, true, Band::Vertical, 4, 50, 1.0},
      {"ruins small, horizontal band", kRuins, 0, 0, true, Band::Horizontal, 3, 8, 1.0},
      {"cathedral medium, no band", kCathedral, 0, 1, true, Band::None, 4, 50, 1.0},
      {"tomb medium", kTomb, 0, 1, false, Band::None, 6, 50, 1.0},
      {"castle medium, ruined thresholds drawn", kRuins, 8, 1, false, Band::None, 4, 50, 0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool checked = false;
    for (std::uint32_t seed = 1; seed < 400 && !checked; ++seed) {
      Random probe(seed);
      if (probe.uniform() >= c.drawBelow) continue;
      Band band = Band::None;
      if (c.banded) {
        const double u = probe.uniform();
        band = u < 0.25 ? Band::Vertical : (u < 0.4 ? Band::Horizontal : Band::None);
      }
      if (band != c.band) continue;

      DungeonGenerator& g = make(c.type, seed, c.sizeClass, c.style);
      g.layout();
      DungeonSpec spec = g.mDungeon.spec;
      spec.mask.resize(spec.dimensions.x, spec.dimensions.y, DungeonMask::Free);
      if (band != Band::None) test::BlockMiddleBand(spec, band == Band::Vertical);
      const Dungeon replay = GenerateDungeon(spec, probe);
      if (!KeepDungeonLayout(replay, c.minRooms, c.maxRooms, 1)) continue;

      EXPECT_TRUE(g.mDungeon.spec.mask == spec.mask);
      EXPECT_TRUE(g.mDungeon.cells == replay.cells);
      EXPECT_EQ(g.mDungeon.rooms.size(), replay.rooms.size());
      checked = true;
    }
    EXPECT_TRUE(checked);
  }
}

TEST_F(DungeonLayoutPass, KeepsALayoutByItsCountsAndFromAttempt512OnCountsAlone) {
  struct Case {
    int rooms, intact, used, attempt;
    bool kept;
  };
  // Bounds 3 .. 10 rooms, at least 3 intact.
  const Case cases[] = {
      {10, 10, 1, 1, true},     // a tenth used is enough
      {10, 10, 10, 1, true},    // all used
      {10, 10, 0, 1, false},    // none used
      {10, 10, 0, 511, false},  //
      {10, 10, 0, 512, true},   // counts alone from here on
      {10, 10, 11, 1, false},   // more used than there are rooms
      {10, 10, 11, 600, true},  //
      {3, 3, 3, 1, true},       // the least count
      {2, 2, 2, 512, false},    // too few rooms
      {11, 11, 11, 512, false}, // too many
      {10, 2, 10, 512, false},  // too few intact
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rooms << " rooms, " << c.intact << " intact, " << c.used << " used, attempt "
                                    << c.attempt);
    Dungeon d;
    d.rooms.resize(static_cast<std::size_t>(c.rooms));
    for (int i = 0; i < c.rooms; ++i) {
      d.rooms[static_cast<std::size_t>(i)].kind = i < c.intact ? kRoomIntact : kRoomRuined;
    }
    d.usedRoomCount = c.used;
    EXPECT_EQ(KeepDungeonLayout(d, 3, 10, c.attempt), c.kept);
  }
}

// Thirty feature rooms never fit a small tomb: 1024 attempts, then the
// region is given up.
TEST_F(DungeonLayoutPass, GivesUpAfter1024Attempts) {
  DungeonGenerator& g = make(kTomb, 5, 0, 0, 30);
  Random expected(5);
  const double draw = expected.uniform();
  DungeonSpec spec = test::LayoutSpec(test::kDungeonLayouts[5]);  // the small tomb
  if (draw >= 0.75) {
    spec.dimensions = {20, 32};
    spec.mask.resize(20, 32, DungeonMask::Free);
  }
  for (int i = 0; i < 1024; ++i) GenerateDungeon(spec, expected);

  try {
    g.layout();
    FAIL() << "the layout was kept";
  } catch (const WorldGeneratorError& e) {
    EXPECT_STREQ(e.what(), "Couldn't create dungeon!");
  }
  EXPECT_EQ(random.state, expected.state);
}

// Everything outside the outer area starts as a marker. (The back walls of
// the frame are left to the wall passes, which vary them.)
TEST_F(DungeonLayoutPass, FramesTheOuterAreaThreeCellsLeftAndAboveAndFourRightAndBelow) {
  const std::uint32_t seed = SeedWithFirstDraw(0.0, 0.75);
  DungeonGenerator& g = make(kTomb, seed, 0);
  const sf::IntRect outer(128 - 19, 128 - 13 + 25, 38, 26);
  const std::uint16_t marker = Fg("STONE_BLOCK_1");
  BlockData outside;
  outside.foreground = Block(marker);
  outside.background = Block(Wall("BLUESTONE_WALL"));
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      const bool inOuter = x >= outer.left && x < outer.left + outer.width && y <= outer.top &&
                           y > outer.top - outer.height;
      if (!inOuter) g.mBlocks.at(x, y) = outside;
    }
  }
  g.mBackWall = 43;
  g.layout();
  ASSERT_EQ(g.mDungeonBounds, sf::IntRect(112, 137, 32, 20));

  const int frameLeft = outer.left - 3, frameRight = outer.left + outer.width + 3;
  const int frameBottom = outer.top - outer.height - 3, frameTop = outer.top + 3;
  int framed = 0, walled = 0;
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      const BlockData& cell = g.mBlocks.at(x, y);
      const bool inFrame = x >= frameLeft && x <= frameRight && y >= frameBottom && y <= frameTop;
      const bool inOuter = x >= outer.left && x < outer.left + outer.width && y <= outer.top &&
                           y > outer.top - outer.height;
      const bool inDungeon = x >= 112 && x < 144 && y <= 137 && y > 117;
      if (!inFrame) {
        if (cell.foreground.type != marker) ADD_FAILURE() << "touched outside the frame at " << x << ", " << y;
      } else if (!inOuter) {
        framed += cell.foreground.type == 1 && cell.foregroundExtra == 1;
      } else if (!inDungeon) {
        // The passes may have built here before the frame; nothing is left open.
        walled += !cell.empty();
      }
    }
  }
  EXPECT_EQ(framed, (38 + 7) * (26 + 7) - 38 * 26);
  EXPECT_EQ(walled, 38 * 26 - 32 * 20);
}

// The player starts at the entrance when one was placed, else in the grid's
// middle (an entrance left at (0, 0) or at x -1 is none); the level line is
// the given share up the outer area.
TEST_F(DungeonLayoutPass, StartsAtTheEntranceOrInTheMiddle) {
  struct Case {
    V entrance;
    sf::Vector2<double> spawn;
  };
  const Case cases[] = {{{0, 0}, {128, 128}}, {{-1, 130}, {128, 128}}, {{120, 125}, {120, 125}}};
  const std::uint32_t seed = SeedWithFirstDraw(0.0, 0.75);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entrance.x << ", " << c.entrance.y);
    DungeonGenerator& g = make(kTomb, seed, 0);
    region.attributes.fractionB = 0.25;
    g.mEntrance = c.entrance;
    g.layout();
    EXPECT_EQ(g.mSpawnPosition, c.spawn);
    EXPECT_EQ(g.mEntrance, c.entrance);
    // Outer area 38 x 26 with its lowest row 115: b = 114, plus 6.5.
    EXPECT_EQ(g.mFogHeight, 120);
    EXPECT_EQ(g.mHorizon, 16);
  }
}

TEST_F(DungeonLayoutPass, FillMaskRectFillsTheRowsBelowTopAndSkipsCellsOutside) {
  Array2D<DungeonMask> mask;
  mask.resize(4, 4, DungeonMask::Free);
  FillMaskRect(mask, {2, 3, 5, 2}, DungeonMask::Blocked);  // rows 2 and 1, columns 2 .. 6
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) {
      const bool blocked = x >= 2 && (y == 1 || y == 2);
      EXPECT_EQ(mask.at(x, y), blocked ? DungeonMask::Blocked : DungeonMask::Free) << x << ", " << y;
    }
  }
  FillMaskRect(mask, {-2, 9, 10, 10}, DungeonMask::Outside);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) EXPECT_EQ(mask.at(x, y), DungeonMask::Outside) << x << ", " << y;
  }
}

// One room over a floor of stone; the grid otherwise empty.
class DungeonRoomPasses : public DungeonLayoutPass {
 protected:
  DungeonGenerator& makeRoom(RegionType type, const sf::IntRect& rect, RoomType roomType, int kind = kRoomIntact) {
    DungeonGenerator& g = make(type, 17);
    for (int x = 0; x < 64; ++x) {
      for (int y = 0; y <= rect.top - rect.height; ++y) g.mBlocks.at(x, y).foreground = FgBlock("STONE");
    }
    DungeonRoom room;
    room.rect = rect;
    room.kind = kind;
    g.mDungeon.rooms = {room};
    DungeonGenerator::RoomInfo info;
    info.type = roomType;
    info.room = 0;
    info.rect = rect;
    g.mRoomInfos = {info};
    return g;
  }
};

TEST_F(DungeonRoomPasses, FloorsTypedIntactRoomsOnRockOnly) {
  struct Case {
    const char* name;
    RoomType type;
    int kind;
    std::uint16_t wallAlt;
    const char* floor;  // nullptr: the row stays
  };
  const Case cases[] = {
      {"room", RoomType::Room, kRoomIntact, 81, "GRAYSTONE_FLOOR"},
      {"cathedral hall", RoomType::Hall, kRoomIntact, 162, "REDSTONE_STEP"},
      {"untyped", RoomType::None, kRoomIntact, 81, nullptr},
      {"ruined", RoomType::Room, kRoomRuined, 81, nullptr},
  };
  const sf::IntRect rect(10, 20, 8, 6);  // floor row 14
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DungeonGenerator& g = makeRoom(kRuins, rect, c.type, c.kind);
    g.mWallBlockAlt = c.wallAlt;
    g.mBlocks.at(12, 14).foreground = FgBlock("STONE_BLOCK_1");  // no soil: kept
    g.mBlocks.at(13, 14).foreground = Block();                   // air: kept
    g.buildFloorsAndStairs();
    for (int x = 8; x <= 20; ++x) {
      SCOPED_TRACE(x);
      const std::uint16_t type = g.mBlocks.at(x, 14).foreground.type;
      if (x == 12) {
        EXPECT_EQ(type, Fg("STONE_BLOCK_1"));
      } else if (x == 13) {
        EXPECT_EQ(type, 0);
      } else if (c.floor != nullptr && x >= 10 && x <= 18) {
        EXPECT_EQ(type, Fg(c.floor));
      } else {
        EXPECT_EQ(type, Fg("STONE"));
      }
    }
  }
}

// Raised exits on both sides at row 16 of a room whose floor is row 13:
// each flight climbs three rows from the side wall's corner.
TEST_F(DungeonRoomPasses, NarrowRoomsGetBothStairsWiderOnlyTheRight) {
  struct Case {
    int width;
    bool left, right;
    bool cathedral;
  };
  const Case cases[] = {{6, true, true, false}, {7, false, true, false}, {9, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const sf::IntRect rect(10, 20, c.width, 8);
    DungeonGenerator& g = makeRoom(kRuins, rect, RoomType::Hall);
    if (c.cathedral) g.mWallBlockAlt = 162;
    DungeonGenerator::RoomInfo& info = g.mRoomInfos[0];
    info.raisedExit = info.raisedLeft = info.raisedRight = 1;
    info.leftExitY = info.rightExitY = 16;
    g.buildFloorsAndStairs();

    const std::uint16_t step = Fg(c.cathedral ? "REDSTONE_STEP" : "GRAYSTONE_STEP");
    const std::uint16_t body = Fg(c.cathedral ? "REDSTONE" : "GRAYSTONE");
    // The top step of each flight sits by its wall, under the exit.
    EXPECT_EQ(g.mBlocks.at(10, 15).foreground.type == step, c.left);
    EXPECT_EQ(g.mBlocks.at(10, 13).foreground.type == body, c.left);
    EXPECT_EQ(g.mBlocks.at(rect.left + c.width - 1, 15).foreground.type, step);
    EXPECT_EQ(g.mBlocks.at(rect.left + c.width - 1, 13).foreground.type, body);
    EXPECT_TRUE(g.mBlocks.at(rect.left + c.width - 1, 16).empty());
  }
}

TEST_F(DungeonRoomPasses, AnUntypedRoomWithoutStairsDrawsOnlyTheOrder) {
  DungeonGenerator& g = makeRoom(kRuins, {10, 20, 8, 6}, RoomType::None);
  g.mDungeon.rooms.push_back(g.mDungeon.rooms[0]);
  g.mRoomInfos.push_back(g.mRoomInfos[0]);
  Random expected = random;
  expected.shuffledRange(0, 1);
  g.buildFloorsAndStairs();
  EXPECT_EQ(random.state, expected.state);
}

// Room 10 .. 17 wide over floor row 12: the object stands on the floor in
// the column nearest the middle (14), the later one on a tie.
TEST_F(DungeonRoomPasses, FeatureObjectsStandNearestTheMiddleColumn) {
  struct Case {
    const char* name;
    RoomType type;
    bool pillar;  // a pillar in column 14 rules out 13 .. 15; 12 and 16 tie
    V expected;   // (0, 0): nothing placed
  };
  const Case cases[] = {
      {"entrance", RoomType::Entrance, false, {14, 13}},
      {"treasure, tie", RoomType::Treasure, true, {16, 13}},
      {"tomb chamber", RoomType::TombsChamber, false, {14, 13}},
      {"hidden", RoomType::Hidden, false, {14, 13}},
      {"merchant, tie", RoomType::Merchant, true, {16, 13}},
      {"plain room", RoomType::Room, false, {0, 0}},
      {"hall", RoomType::Hall, false, {0, 0}},
  };
  const sf::IntRect rect(10, 20, 8, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DungeonGenerator& g = makeRoom(kTomb, rect, c.type);
    g.mFeatures.resize(2);
    g.mRoomInfos[0].feature = 1;
    if (c.pillar) {
      for (int y = 13; y <= 20; ++y) g.mBlocks.at(14, y).foreground = FgBlock("STONE");
    }
    g.placeFeatureObjects();
    EXPECT_EQ(g.mFeatures[1].doorCell, c.expected);
    EXPECT_EQ(g.mFeatures[1].objectCell, c.expected);
    EXPECT_EQ(g.mFeatures[0].doorCell, V(0, 0));
    EXPECT_EQ(g.mEntrance, c.type == RoomType::Entrance ? c.expected : V(0, 0));
  }
}

TEST_F(DungeonRoomPasses, FeatureObjectsNeedAFeatureAndASpot) {
  const sf::IntRect rect(10, 20, 8, 8);
  {
    SCOPED_TRACE("no feature");
    DungeonGenerator& g = makeRoom(kTomb, rect, RoomType::Entrance);
    g.mFeatures.resize(1);
    g.placeFeatureObjects();
    EXPECT_EQ(g.mFeatures[0].doorCell, V(0, 0));
    EXPECT_EQ(g.mEntrance, V(0, 0));
  }
  {
    SCOPED_TRACE("no floor in or under the lower half");
    DungeonGenerator& g = makeRoom(kTomb, rect, RoomType::Entrance);
    for (int x = 0; x < 64; ++x) {
      for (int y = 11; y <= 12; ++y) g.mBlocks.at(x, y).foreground = Block();
    }
    g.mFeatures.resize(1);
    g.mRoomInfos[0].feature = 0;
    g.placeFeatureObjects();
    EXPECT_EQ(g.mFeatures[0].doorCell, V(0, 0));
    EXPECT_EQ(g.mEntrance, V(0, 0));
  }
}

// Clay-walled air, rows 127 .. 129 of columns 100 .. 119, under a ceiling
// (too little of it for bluecaps).
class RuinPlants : public DungeonLayoutPass {
 protected:
  DungeonGenerator& makeRuin(RegionType type, int style, std::uint32_t seed, std::uint16_t ceiling) {
    DungeonGenerator& g = make(type, seed, 1, style);
    g.mDungeonBounds = sf::IntRect(100, 140, 20, 20);
    for (int x = 90; x < 130; ++x) {
      for (int y = 110; y < 150; ++y) {
        BlockData& cell = g.mBlocks.at(x, y);
        cell.background = Block(17);
        if (y >= 130) cell.foreground = Block(ceiling);
        if (y < 127) cell.foreground = FgBlock("STONE");
      }
    }
    return g;
  }
  int mossCells() const {
    int n = 0;
    for (int x = 90; x < 130; ++x) {
      for (int y = 127; y < 130; ++y) n += generator->mBlocks.at(x, y).empty() ? 0 : 1;
    }
    return n;
  }
};

TEST_F(RuinPlants, NothingGrowsOrIsDrawnOutsideRuins) {
  const struct {
    const char* name;
    RegionType type;
    int style;
  } cases[] = {{"tomb", kTomb, 0}, {"cathedral", kCathedral, 0}, {"castle", kRuins, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DungeonGenerator& g = makeRuin(c.type, c.style, 23, Fg("STONE"));
    const Array2D<BlockData> before = g.mBlocks;
    const Random start = random;
    g.growRuinPlants();
    EXPECT_EQ(random.state, start.state);
    EXPECT_TRUE(test::SameCells(g.mBlocks, before));
  }
}

TEST_F(RuinPlants, MossHangsFromStoneButNeverFromTheSecondStone) {
  int underStone = 0;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    DungeonGenerator& alt = makeRuin(kRuins, 0, seed, 81);
    ASSERT_EQ(alt.mWallBlockAlt, 81);
    alt.growRuinPlants();
    EXPECT_EQ(mossCells(), 0);

    makeRuin(kRuins, 0, seed, Fg("STONE")).growRuinPlants();
    underStone += mossCells();
  }
  EXPECT_GT(underStone, 0);
}

}  // namespace
}  // namespace tq
