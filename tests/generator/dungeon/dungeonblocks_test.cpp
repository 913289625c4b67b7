// The dungeon's block pass on hand-made dungeons over the game's block
// table: what every cell type becomes, broken rooms in tombs and in ruins,
// the wall ring, the back walls of passages, and the ruined walls' rubble,
// holes and slopes with the draws they make.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "generator/support/dungeon_fixture.h"
#include "tq/common/random/random.h"
#include "tq/system/core/core.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

constexpr int kDungeonX = 100;  // world cell of dungeon cell (0, 0)
constexpr int kDungeonY = 90;

class DungeonBlocksTest : public test::DungeonPassTest {
 protected:
  DungeonGenerator& place(RegionType type, Dungeon dungeon) {
    DungeonGenerator& g = make(type, 7);
    g.mDungeon = std::move(dungeon);
    g.mDungeonX = kDungeonX;
    g.mDungeonY = kDungeonY;
    return g;
  }
  static const BlockData& at(const DungeonGenerator& g, int u, int o) {
    return g.mBlocks.at(u + kDungeonX, o + kDungeonY);
  }
};

TEST_F(DungeonBlocksTest, EveryCellTypeGetsItsBlocksAndRoomsMarkThePlan) {
  // Column by column: solid, rubble, wall, room without a room, an intact
  // room, a ruined room; a blocked mask over an open cell.
  Dungeon d = Cells(8, 4, DungeonCellType::Open);
  for (int o = 0; o < 4; ++o) {
    d.cells.at(0, o) = DungeonCellType::Empty;
    d.cells.at(1, o) = DungeonCellType::Rubble;
    d.cells.at(2, o) = DungeonCellType::Wall;
    d.cells.at(3, o) = DungeonCellType::Room;
  }
  AddRoom(d, {4, 3, 1, 4}, kRoomIntact);
  AddRoom(d, {5, 3, 1, 4}, kRoomRuined);
  d.spec.mask.at(7, 0) = DungeonMask::Blocked;
  DungeonGenerator& g = place(RegionType::SubRuins, std::move(d));
  g.mBackWall = 17;
  const Random before = random();
  g.rasteriseDungeon();
  EXPECT_EQ(test::DrawsBetween(before, random()), 0);

  struct Case {
    int u;
    std::uint16_t fg;
    std::uint16_t bg;
  };
  for (const Case c : {Case{0, 214, 17}, Case{1, 214, 17}, Case{2, 81, 12}, Case{3, 0, 43}, Case{4, 0, 12},
                       Case{5, 0, 17}}) {
    SCOPED_TRACE(c.u);
    EXPECT_EQ(at(g, c.u, 2).foreground.type, c.fg);
    EXPECT_EQ(at(g, c.u, 2).background.type, c.bg);
  }
  EXPECT_EQ(at(g, 7, 0).foreground.type, 214);
  EXPECT_EQ(at(g, 7, 0).background.type, 17);

  // Both rooms count as rooms on the plan: the intact one (columns 104) and
  // the ruined one (105) share plan column 26; the later one wins.
  const DungeonGenerator::PlanCell& cell = g.mPlan.at((kDungeonX + 5) / 4, (kDungeonY + 2) / 4);
  EXPECT_EQ(cell.inRoom, 1);
  EXPECT_EQ(cell.room, 1);
  EXPECT_EQ(g.mPlan.at((kDungeonX + 1) / 4, (kDungeonY + 2) / 4).inRoom, 0);
}

TEST_F(DungeonBlocksTest, ATombFillsItsBrokenRooms) {
  Dungeon d = Cells(8, 4, DungeonCellType::Open);
  AddRoom(d, {0, 3, 4, 4}, kRoomRuined);
  DungeonGenerator& g = place(RegionType::SubTomb, std::move(d));
  if (!g.isTomb()) GTEST_SKIP() << "the kind predicates are not in this build";
  g.rasteriseDungeon();
  EXPECT_EQ(at(g, 1, 1).foreground.type, g.mWallBlock);
  EXPECT_EQ(at(g, 1, 1).background.type, g.mBackWall);
  EXPECT_EQ(g.mPlan.at((kDungeonX + 1) / 4, (kDungeonY + 1) / 4).inRoom, 0);
}

TEST_F(DungeonBlocksTest, TunnelCellsAreRubbleUnlessTheNoiseIsAboveZero) {
  Dungeon d = Cells(1, 1, DungeonCellType::Tunnel);
  for (const std::uint16_t wall : {std::uint16_t{214}, std::uint16_t{245}}) {
    SCOPED_TRACE(wall);
    DungeonGenerator& g = place(RegionType::SubRuins, d);
    g.mWallBlock = wall;
    // The noise of cell (0, 0) lands on a lattice point: exactly zero.
    random().noiseX = -0.77;
    random().noiseY = -0.93;
    random().noiseZ = 0.0;
    ASSERT_EQ(random().noise(0.77, 0.93, 0.0), 0.0);
    g.rasteriseDungeon();
    EXPECT_EQ(at(g, 0, 0).foreground.type, wall == 214 ? 147 : 79);
    EXPECT_EQ(at(g, 0, 0).background.type, g.mBackWall);
  }
}

TEST_F(DungeonBlocksTest, TheRingAndThePassagesTakeTheWallBesideThem) {
  // A wall column on the left, open cells elsewhere.
  Dungeon d = Cells(4, 3, DungeonCellType::Open);
  for (int o = 0; o < 3; ++o) d.cells.at(0, o) = DungeonCellType::Wall;
  DungeonGenerator& g = place(RegionType::SubRuins, std::move(d));
  g.mBackWall = 43;
  g.rasteriseDungeon();

  // Ring cells touching the wall column, and the rest.
  for (const sf::Vector2i p : {sf::Vector2i(-1, -1), sf::Vector2i(-1, 3), sf::Vector2i(1, -1), sf::Vector2i(1, 3)}) {
    EXPECT_EQ(at(g, p.x, p.y).foreground.type, 81) << p.x << "," << p.y;
    EXPECT_EQ(at(g, p.x, p.y).background.type, 12) << p.x << "," << p.y;
  }
  for (const sf::Vector2i p : {sf::Vector2i(2, -1), sf::Vector2i(4, 1), sf::Vector2i(3, 3)}) {
    EXPECT_EQ(at(g, p.x, p.y).foreground.type, 214) << p.x << "," << p.y;
    EXPECT_EQ(at(g, p.x, p.y).background.type, 43) << p.x << "," << p.y;
  }
  // Passages diagonally beside the wall take its back wall, and pass it on
  // diagonally within the same sweep.
  EXPECT_EQ(at(g, 1, 1).background.type, 12);
  EXPECT_EQ(at(g, 3, 1).background.type, 12);
  EXPECT_EQ(at(g, 1, 1).foreground.type, 0);
  // Nothing beyond the ring is touched.
  EXPECT_TRUE(g.mBlocks.at(kDungeonX - 2, kDungeonY + 1).empty());
  EXPECT_EQ(g.mBlocks.at(kDungeonX - 2, kDungeonY + 1).background.type, 0);

  // Without walls every passage gets the plain back wall.
  DungeonGenerator& plain = place(RegionType::SubRuins, Cells(4, 3, DungeonCellType::Open));
  plain.mBackWall = 43;
  plain.rasteriseDungeon();
  for (int u = 0; u < 4; ++u) {
    for (int o = 0; o < 3; ++o) EXPECT_EQ(at(plain, u, o).background.type, 43) << u << "," << o;
  }
}

TEST_F(DungeonBlocksTest, RingCandidatesBecomeRubbleWithTwoDrawsEach) {
  // Only ring cells are wall: each candidate takes its two offsets and no
  // chance draw.
  DungeonGenerator& g = place(RegionType::SubRuins, Cells(4, 4, DungeonCellType::Open));
  g.rasteriseDungeon();
  int ring = 0;
  for (int x = 0; x < g.mBlocks.width(); ++x) {
    for (int y = 0; y < g.mBlocks.height(); ++y) ring += g.mBlocks.at(x, y).foreground.type == g.mWallBlock;
  }
  ASSERT_EQ(ring, 20);
  const Random before = random();
  g.ruinWalls();
  EXPECT_EQ(test::DrawsBetween(before, random()), (ring - 1) + 2 * ring);
  int rubble = 0;
  for (int x = kDungeonX - 3; x <= kDungeonX + 6; ++x) {
    for (int y = kDungeonY - 3; y <= kDungeonY + 6; ++y) rubble += g.mBlocks.at(x, y).foreground.type == 147;
  }
  EXPECT_GE(rubble, 9);
}

TEST_F(DungeonBlocksTest, AnInnerCandidateDrawsItsChanceAndOffsetsOnlyForRubble) {
  // One wall cell amid passages; the ring is granite, so it alone is a
  // candidate. Seeds chosen by their first two draws.
  const auto seedWhere = [](auto wanted) {
    std::uint32_t seed = 1;
    for (;; ++seed) {
      Random r(seed);
      const double first = r.uniform();
      if (wanted(first, r.uniform())) return seed;
    }
  };
  struct Case {
    const char* name;
    std::uint32_t seed;
    int draws;
    std::uint16_t after;
  };
  const Case cases[] = {
      {"rubble", seedWhere([](double a, double) { return a >= 0.9; }), 3, 147},
      {"nothing", seedWhere([](double a, double b) { return a < 0.9 && b >= 0.5; }), 2, 214},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dungeon d = Cells(3, 3, DungeonCellType::Open);
    d.cells.at(1, 1) = DungeonCellType::Empty;
    DungeonGenerator& g = place(RegionType::SubRuins, std::move(d));
    g.rasteriseDungeon();
    for (int i = -1; i <= 3; ++i) {
      for (int j = -1; j <= 3; ++j) {
        if (i < 0 || i > 2 || j < 0 || j > 2)
          g.mBlocks.at(kDungeonX + i, kDungeonY + j).writeForeground(Block(Fg("GRANITE")));
      }
    }
    random().seed(c.seed);
    const Random before = random();
    g.ruinWalls();
    EXPECT_EQ(test::DrawsBetween(before, random()), c.draws);
    EXPECT_EQ(at(g, 1, 1).foreground.type, c.after);
  }
}

TEST_F(DungeonBlocksTest, InnerWallsGetRubbleOrHolesAndOnlyWallsAreHoled) {
  // A solid block of wall in the middle of open cells; across seeds some
  // wall goes and some rubble comes, and the granite wall stays.
  bool holed = false;
  bool rubbled = false;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    Dungeon d = Cells(12, 12, DungeonCellType::Open);
    for (int u = 3; u < 9; ++u) {
      for (int o = 3; o < 9; ++o) d.cells.at(u, o) = DungeonCellType::Empty;
    }
    DungeonGenerator& g = place(RegionType::SubRuins, std::move(d));
    random().seed(seed);
    g.rasteriseDungeon();
    g.mBlocks.at(kDungeonX + 6, kDungeonY + 6).writeForeground(Block(Fg("GRANITE")));
    g.ruinWalls();
    EXPECT_EQ(at(g, 6, 6).foreground.type, Fg("GRANITE"));
    for (int u = 3; u < 9; ++u) {
      for (int o = 3; o < 9; ++o) {
        holed = holed || at(g, u, o).empty();
        rubbled = rubbled || at(g, u, o).foreground.type == 147;
      }
    }
  }
  EXPECT_TRUE(holed);
  EXPECT_TRUE(rubbled);
}

TEST_F(DungeonBlocksTest, CornersSlopeByTheirOpenSides) {
  const std::uint16_t sloped = gCore->blockManager->getSlopedVariant(214);
  ASSERT_NE(sloped, 214);
  // The neighbours left, right, up, down (solid or not) and the outcome.
  struct Case {
    bool l, r, u, d;
    bool slopes, flipH, flipV;
  };
  const Case cases[] = {
      {false, true, false, true, true, false, false},  {false, true, true, false, true, false, true},
      {true, false, false, true, true, true, false},   {true, false, true, false, true, true, true},
      {false, false, false, true, false, false, false}, {true, true, false, true, false, false, false},
      {false, true, true, true, false, false, false},  {false, false, false, false, false, false, false},
  };
  // A seed whose first draw is below the chance.
  std::uint32_t seed = 1;
  while (Random(seed).uniform() >= 0.66) ++seed;
  const std::uint16_t granite = Fg("GRANITE");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.l << c.r << c.u << c.d);
    DungeonGenerator& g = place(RegionType::SubRuins, Cells(1, 1, DungeonCellType::Open));
    g.mDungeonBounds = {120, 120, 1, 1};  // the rectangle holds (120..121, 119..120)
    const int x = 120;
    const int y = 120;
    g.mBlocks.at(x, y).writeForeground(Block(214));
    // Solid neighbours of another block, so that the stone cell draws alone.
    if (c.l) g.mBlocks.at(x - 1, y).writeForeground(Block(granite));
    if (c.r) g.mBlocks.at(x + 1, y).writeForeground(Block(granite));
    if (c.u) g.mBlocks.at(x, y + 1).writeForeground(Block(granite));
    if (c.d) g.mBlocks.at(x, y - 1).writeForeground(Block(granite));
    random().seed(seed);
    const Random before = random();
    g.slopeRuinedWalls();
    EXPECT_EQ(test::DrawsBetween(before, random()), 1);
    const Block& b = g.mBlocks.at(x, y).foreground;
    EXPECT_EQ(b.type, c.slopes ? sloped : 214);
    EXPECT_EQ(b.flipH, c.flipH);
    EXPECT_EQ(b.flipV, c.flipV);
  }
}

TEST_F(DungeonBlocksTest, SlopingDrawsForEveryWallCellOfTheBoundsEdgesIncluded) {
  DungeonGenerator& g = place(RegionType::SubRuins, Cells(1, 1, DungeonCellType::Open));
  g.mDungeonBounds = {120, 130, 5, 5};  // columns 120..125, rows 125..130
  for (int x = 118; x <= 127; ++x) {
    for (int y = 123; y <= 132; ++y) g.mBlocks.at(x, y).writeForeground(Block(214));
  }
  const Random before = random();
  g.slopeRuinedWalls();
  // Solid all round: nothing slopes, yet every one of the 36 cells draws.
  EXPECT_EQ(test::DrawsBetween(before, random()), 36);
  EXPECT_EQ(g.mBlocks.at(120, 125).foreground.type, 214);
}

}  // namespace
}  // namespace tq
