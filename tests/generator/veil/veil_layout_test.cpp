// The veil dungeon's layout: which layouts are kept, the room kinds and
// raised exits, the cells turned into blocks, the stone box in its rim, and
// the corridors that join the walkable plan.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generator/veil/veil_fixture.h"
#include "tq/common/random/random.h"

namespace tq {
namespace {

using Veil = test::VeilTest;
using VeilCell = VeilDungeonGenerator::PlanCell;

// ---- Layout attempts ----

// n rooms, the first `intact` of them intact, `used` on the paths.
Dungeon VeilRoomCounts(int n, int intact, int used) {
  Dungeon d;
  for (int i = 0; i < n; ++i) {
    DungeonRoom room;
    room.index = i;
    room.kind = i < intact ? kRoomIntact : kRoomStray;
    d.rooms.push_back(room);
  }
  d.usedRoomCount = used;
  return d;
}

TEST(VeilLayout, KeepsLayoutsByTheirRoomCountsAndFromAttempt512OnPathsAside) {
  const struct {
    int n, intact, used, attempt;
    bool kept;
  } cases[] = {
      {20, 16, 8, 1, true},  // exactly 0.4 n on the paths
      {20, 16, 8, 511, true},
      {20, 16, 7, 1, false},
      {20, 16, 7, 511, false},
      {20, 16, 7, 512, true},
      {20, 16, 7, 1024, true},
      {20, 16, 20, 1, true},  // every room on the paths
      {20, 16, 21, 1, false},
      {20, 16, 21, 512, true},
      {19, 19, 19, 600, false},  // too few rooms
      {201, 201, 201, 600, false},
      {200, 16, 80, 1, true},
      {20, 15, 20, 600, false},  // too few intact
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " rooms, " << c.intact << " intact, " << c.used << " used, attempt "
                                    << c.attempt);
    EXPECT_EQ(AcceptVeilLayout(VeilRoomCounts(c.n, c.intact, c.used), c.attempt), c.kept);
  }
}

TEST_F(Veil, LayoutAttemptsEndWithAKeptLayoutOfTheVeilSize) {
  VeilDungeonGenerator& g = veil();
  random().seed(77);
  const int attempts = g.layOutDungeon();
  EXPECT_GE(attempts, 1);
  EXPECT_LE(attempts, VeilDungeonGenerator::kMaxAttempts);
  EXPECT_TRUE(AcceptVeilLayout(g.mDungeon, attempts));
  EXPECT_EQ(g.mDungeon.cells.width(), 176);
  EXPECT_EQ(g.mDungeon.cells.height(), 112);
  const DungeonSpec& spec = g.mDungeon.spec;
  EXPECT_EQ(std::vector<int>({spec.minRoomWidth, spec.minRoomHeight, spec.maxRoomWidth, spec.maxRoomHeight,
                              spec.connectPasses, spec.corridorWidth}),
            std::vector<int>({8, 6, 24, 12, 2, 3}));
  EXPECT_EQ(std::vector<double>({spec.stopChance, spec.archChance, spec.orphanChance, spec.ruinThreshold,
                                 spec.bandMean, spec.bandSigma, spec.fillChance}),
            std::vector<double>({0.25, 0.3, 0.3, -1.1, 12.0, 3.0, 0.0}));
  EXPECT_FALSE(spec.wallsIntoMask);
  EXPECT_FALSE(spec.snapToFour);
  EXPECT_FALSE(spec.dropOrphans);
  // Every room is intact: only the kept-apart ones are not.
  for (const DungeonRoom& room : g.mDungeon.rooms) {
    EXPECT_TRUE(room.kind == kRoomIntact || room.kind == kRoomStray) << room.kind;
  }
}

// ---- Room kinds ----

DungeonRoomLink VeilLink(int side, bool open, sf::IntRect opening) {
  DungeonRoomLink link;
  link.side = side;
  link.open = open;
  link.opening = opening;
  return link;
}

TEST_F(Veil, RoomKindsAndRaisedExitsFollowTheOpenLinks) {
  // The room spans rows 15 (its floor) to 20; an opening's lowest row is
  // its top - height + 1.
  const sf::IntRect rect(10, 20, 8, 6);
  const struct {
    const char* what;
    int kind;
    std::vector<DungeonRoomLink> links;
    int infoKind;
    bool right, left;
    int rightFloor, leftFloor;
  } cases[] = {
      {"right exit level with the floor", kRoomIntact, {VeilLink(kLinkRight, true, {18, 17, 1, 3})}, 1, false, false,
       0, 0},
      {"right exit one row up", kRoomIntact, {VeilLink(kLinkRight, true, {18, 18, 1, 3})}, 1, true, false, 16 + 72, 0},
      {"closed exits count for nothing",
       kRoomIntact,
       {VeilLink(kLinkRight, false, {18, 19, 1, 3}), VeilLink(kLinkLeft, false, {9, 20, 1, 2})},
       1,
       false,
       false,
       0,
       0},
      {"the lowest of two right exits, a raised left one",
       kRoomIntact,
       {VeilLink(kLinkRight, true, {18, 20, 1, 2}), VeilLink(kLinkRight, true, {18, 18, 1, 2}),
        VeilLink(kLinkLeft, true, {9, 20, 1, 1})},
       2,
       true,
       true,
       17 + 72,
       20 + 72},
      {"a floor and a ceiling opening make a hall",
       kRoomIntact,
       {VeilLink(kLinkBelow, true, {12, 14, 3, 1}), VeilLink(kLinkAbove, true, {12, 21, 3, 1})},
       2,
       false,
       false,
       0,
       0},
      {"a closed isolated room stays unfurnished", kRoomStray, {VeilLink(kLinkRight, true, {18, 19, 1, 3})}, 0, false,
       false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VeilDungeonGenerator& g = veil();
    Dungeon d = Cells(30, 30, DungeonCellType::Empty);
    AddRoom(d, {0, 3, 8, 3}, kRoomIntact);
    AddRoom(d, rect, c.kind);
    d.rooms[1].links = c.links;
    UseDungeon(g, d);
    ASSERT_EQ(g.mRoomInfos.size(), 2u);
    const VeilDungeonGenerator::RoomInfo& info = g.mRoomInfos[1];
    EXPECT_EQ(info.roomIndex, 1);
    EXPECT_EQ(info.kind, c.infoKind);
    EXPECT_EQ(info.raisedRight, c.right);
    EXPECT_EQ(info.raisedLeft, c.left);
    EXPECT_EQ(info.raised, c.right || c.left);
    if (c.right) {
      EXPECT_EQ(info.rightExitFloor, c.rightFloor);
    }
    if (c.left) {
      EXPECT_EQ(info.leftExitFloor, c.leftFloor);
    }
    EXPECT_EQ(g.mRoomInfos[0].kind, VeilDungeonGenerator::kRoom);
  }
}

// ---- Rasterising ----

TEST_F(Veil, EachCellValueBecomesItsBlocks) {
  enum Mark { kNoPlan, kPlanRoom };
  const struct {
    const char* what;
    int value;
    int roomKind;  // -1: no room over the cell
    bool masked;
    const char* fg;  // null: empty
    const char* wall;
    Mark plan;
  } cases[] = {
      {"rock 0", 0, -1, false, "STONE", "CLAY_WALL", kNoPlan},
      {"rock 6", 6, -1, false, "STONE", "CLAY_WALL", kNoPlan},
      {"rubble 7", 7, -1, false, "STONE", "CLAY_WALL", kNoPlan},
      {"exit 1", 1, -1, false, nullptr, "SANDSTONE_WALL", kNoPlan},
      {"side door 4", 4, -1, false, nullptr, "SANDSTONE_WALL", kNoPlan},
      {"hatch 5", 5, -1, false, nullptr, "SANDSTONE_WALL", kNoPlan},
      {"wall 3", 3, -1, false, "SANDSTONE", "SANDSTONE_WALL", kNoPlan},
      {"room cell without a room", 2, -1, false, nullptr, "MOSS_WALL", kNoPlan},
      {"intact room", 2, kRoomIntact, false, nullptr, "SANDSTONE_WALL", kPlanRoom},
      {"undecided room", 2, kRoomUndecided, false, "STONE", "CLAY_WALL", kNoPlan},
      {"ruined room", 2, kRoomRuined, false, "STONE", "CLAY_WALL", kNoPlan},
      {"filled room", 2, kRoomFilled, false, "STONE", "CLAY_WALL", kNoPlan},
      {"stray room", 2, kRoomStray, false, "STONE", "CLAY_WALL", kNoPlan},
      {"masked intact room", 2, kRoomIntact, true, "STONE", "CLAY_WALL", kNoPlan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VeilDungeonGenerator& g = veil();
    Dungeon d = Cells(9, 3, DungeonCellType::Empty);
    if (c.roomKind >= 0) {
      AddRoom(d, {8, 0, 1, 1}, kRoomIntact);  // room 0 lies apart: the cell's room is 1
      AddRoom(d, {1, 1, 1, 1}, c.roomKind);
    }
    d.cells.at(1, 1) = static_cast<DungeonCellType>(c.value);
    if (c.masked) d.spec.mask.at(1, 1) = DungeonMask::Blocked;
    UseDungeon(g, d);
    // Whatever stood there goes.
    Fill(g, {40, 74, 3, 3}, Fg("SOIL"), Wall("STONE_WALL"));
    const Random before = random();
    g.rasteriseDungeon();

    const BlockData& cell = g.mBlocks.at(41, 73);
    Block fg = c.fg == nullptr ? Block() : Block(Fg(c.fg));
    if (c.value == 3) {
      Random draws = before;
      fg.variant = static_cast<std::uint8_t>(draws.uniformInt(0, 3));
      EXPECT_EQ(draws.state, random().state);
    } else {
      EXPECT_EQ(test::DrawsBetween(before, random()), 0);
    }
    EXPECT_EQ(cell.foreground, fg);
    EXPECT_EQ(cell.background, Block(Wall(c.wall)));
    const VeilCell& plan = g.mPlanGrid.at(41 / 4, 73 / 4);
    EXPECT_EQ(plan.room, c.plan == kPlanRoom);
    EXPECT_EQ(plan.roomIndex, c.plan == kPlanRoom ? 1 : -1);
    // The cell's rock neighbour.
    EXPECT_EQ(g.mBlocks.at(40, 72).foreground, Block(Fg("STONE")));
  }
}

TEST_F(Veil, TunnelsAreMossWhereTheNoiseIsNotAboveZero) {
  VeilDungeonGenerator& g = veil();
  Dungeon d = Cells(176, 2, DungeonCellType::Tunnel);
  UseDungeon(g, d);
  g.rasteriseDungeon();
  int moss = 0;
  int open = 0;
  for (int i = 0; i < 176; ++i) {
    for (int j = 0; j < 2; ++j) {
      const BlockData& cell = g.mBlocks.at(40 + i, 72 + j);
      const bool empty = g.mRandom->fractalNoise(0.15 * i + 0.77, 0.15 * j + 0.93, 0.0, 2, 1.0) > 0.0;
      EXPECT_EQ(cell.foreground, empty ? Block() : Block(Fg("MOSS"))) << i << ", " << j;
      EXPECT_EQ(cell.background, Block(Wall("CLAY_WALL")));
      (empty ? open : moss) += 1;
    }
  }
  EXPECT_GT(moss, 0);
  EXPECT_GT(open, 0);
}

// ---- The stone box and its rim ----

TEST_F(Veil, TheDungeonSitsInAStoneBoxInsideAFourCellRim) {
  VeilDungeonGenerator& g = veil();
  const int cx = 128;
  const int cy = 128;
  g.mBlocks.at(cx - 99, cy).writeForeground(Block(Fg("MOSS")));  // taken cells stay as they are
  Block varied(Fg("STONE"));
  varied.variant = 1;
  g.mBlocks.at(cx - 90, cy - 60).writeForeground(varied);  // not empty: kept
  g.surroundDungeon();
  const struct {
    int x, y;
    const char* fg;  // null: empty
    bool wall;       // a clay wall behind
  } points[] = {
      {cx - 100, cy, "INDESTRUCTIUM", true},
      {cx - 97, cy - 68, "INDESTRUCTIUM", true},
      {cx + 99, cy + 67, "INDESTRUCTIUM", true},
      {cx, cy + 64, "INDESTRUCTIUM", true},
      {cx, cy - 65, "INDESTRUCTIUM", true},
      {cx - 96, cy, "STONE", true},
      {cx + 95, cy - 64, "STONE", true},
      {40 - 1, 72, "STONE", true},
      {40 + 176, 72, "STONE", true},
      {40, 72 - 1, "STONE", true},
      {40, 72 + 112, "STONE", true},
      {40, 72, nullptr, false},  // the dungeon's own cells
      {40 + 175, 72 + 111, nullptr, false},
      {cx - 101, cy, nullptr, false},  // beyond the frame
      {cx + 100, cy, nullptr, false},
      {cx, cy + 68, nullptr, false},
      {cx, cy - 69, nullptr, false},
      {cx - 99, cy, "MOSS", false},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
    const BlockData& cell = g.mBlocks.at(p.x, p.y);
    EXPECT_EQ(cell.foreground, p.fg == nullptr ? Block() : Block(Fg(p.fg)));
    EXPECT_EQ(cell.background, p.wall ? Block(Wall("CLAY_WALL")) : Block());
  }
  EXPECT_EQ(g.mBlocks.at(cx - 90, cy - 60).foreground, varied);
}

// ---- Joining the walkable plan ----

struct VeilPlanCells {
  // The cells of the plan marked as corridor.
  static std::vector<sf::Vector2i> Corridors(const VeilDungeonGenerator& g) {
    std::vector<sf::Vector2i> cells;
    for (int x = 0; x < g.mPlanGrid.width(); ++x) {
      for (int y = 0; y < g.mPlanGrid.height(); ++y) {
        if (g.mPlanGrid.at(x, y).corridor) cells.emplace_back(x, y);
      }
    }
    return cells;
  }
  static void Room(VeilDungeonGenerator& g, std::initializer_list<sf::Vector2i> cells) {
    for (const sf::Vector2i c : cells) {
      g.mPlanGrid.at(c).room = true;
      g.mPlanGrid.at(c).roomIndex = 0;
    }
  }
  // Every walkable cell in component 0 and every other cell in none.
  static bool OnePiece(const VeilDungeonGenerator& g) {
    for (int x = 0; x < g.mPlanGrid.width(); ++x) {
      for (int y = 0; y < g.mPlanGrid.height(); ++y) {
        const VeilCell& c = g.mPlanGrid.at(x, y);
        if (c.component != ((c.room || c.corridor) ? 0 : -1)) return false;
      }
    }
    return true;
  }
};

TEST_F(Veil, OnePieceNeedsNoCorridor) {
  VeilDungeonGenerator& g = veil();
  VeilPlanCells::Room(g, {{10, 10}, {11, 10}, {11, 11}});
  const Random before = random();
  g.connectRegions();
  EXPECT_TRUE(VeilPlanCells::Corridors(g).empty());
  EXPECT_EQ(test::DrawsBetween(before, random()), 0);
  EXPECT_TRUE(VeilPlanCells::OnePiece(g));
}

TEST_F(Veil, PartsOnOneRowOrOneColumnAreJoinedStraight) {
  const struct {
    const char* what;
    std::vector<sf::Vector2i> a, b;
    std::vector<sf::Vector2i> corridor;
  } cases[] = {
      {"same row", {{10, 20}, {11, 20}, {10, 21}}, {{20, 20}, {21, 20}},
       {{11, 20}, {12, 20}, {13, 20}, {14, 20}, {15, 20}, {16, 20}, {17, 20}, {18, 20}, {19, 20}, {20, 20}}},
      {"one above the other", {{29, 10}, {30, 10}}, {{30, 16}},
       {{30, 10}, {30, 11}, {30, 12}, {30, 13}, {30, 14}, {30, 15}, {30, 16}}},
      {"one below the other, walked down", {{29, 16}, {30, 16}}, {{30, 10}},
       {{30, 10}, {30, 11}, {30, 12}, {30, 13}, {30, 14}, {30, 15}, {30, 16}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VeilDungeonGenerator& g = veil();
    Fill(g, {0, 255, 256, 256}, Fg("STONE"), Wall("CLAY_WALL"));
    for (const sf::Vector2i p : c.a) VeilPlanCells::Room(g, {p});
    for (const sf::Vector2i p : c.b) VeilPlanCells::Room(g, {p});
    g.connectRegions();
    EXPECT_EQ(VeilPlanCells::Corridors(g), c.corridor);
    EXPECT_TRUE(VeilPlanCells::OnePiece(g));
    // A corridor cell's blocks are open, their walls kept; the rest stays.
    for (const sf::Vector2i p : c.corridor) {
      for (int x = 4 * p.x; x < 4 * p.x + 4; ++x) {
        for (int y = 4 * p.y; y < 4 * p.y + 4; ++y) {
          EXPECT_EQ(g.mBlocks.at(x, y).foreground, Block());
          EXPECT_EQ(g.mBlocks.at(x, y).background, Block(Wall("CLAY_WALL")));
        }
      }
    }
    EXPECT_EQ(g.mBlocks.at(4 * c.corridor.front().x - 1, 4 * c.corridor.front().y + 4).foreground,
              Block(Fg("STONE")));
  }
}

TEST_F(Veil, ScatteredPartsEndAsOnePieceByStepsRightAndTowardTheEnd) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    VeilDungeonGenerator& g = veil();
    random().seed(seed);
    VeilPlanCells::Room(g, {{5, 40}, {6, 40}, {20, 10}, {40, 50}, {41, 50}, {41, 51}, {60, 2}, {30, 30}});
    g.connectRegions();
    EXPECT_TRUE(VeilPlanCells::OnePiece(g));
    // Every corridor cell touches another walkable cell.
    for (const sf::Vector2i p : VeilPlanCells::Corridors(g)) {
      int neighbours = 0;
      for (const sf::Vector2i d : {sf::Vector2i(1, 0), sf::Vector2i(-1, 0), sf::Vector2i(0, 1), sf::Vector2i(0, -1)}) {
        const VeilCell& n = g.mPlanGrid.at(p + d);
        neighbours += n.room || n.corridor;
      }
      EXPECT_GE(neighbours, 1);
    }
  }
}

}  // namespace
}  // namespace tq
