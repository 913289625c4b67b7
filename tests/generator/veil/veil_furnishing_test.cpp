// Furnishing the veil dungeon's rooms: floors and trim, staircases to raised
// exits, passages and their doors, ladders down floor openings, the
// entrance, traps, torches, skeletons and the positions it answers.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "generator/veil/veil_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"

namespace tq {
namespace {

using Veil = test::VeilTest;

// The fixture's room: dungeon cells 5..14 by 7..12 (a floor on row 7), in
// blocks columns 45..54 and rows 79..84 with its floor on row 78.
constexpr int kRx = 45;
constexpr int kRy = 84;
constexpr int kFloor = 79;

struct VeilRooms {
  static int Count(const VeilDungeonGenerator& g, std::uint16_t block) {
    int n = 0;
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) n += g.mBlocks.at(x, y).foreground.type == block;
    }
    return n;
  }

  static std::vector<const WorldObjectInfo*> Objects(const VeilDungeonGenerator& g, const char* type) {
    std::vector<const WorldObjectInfo*> found;
    for (const auto& layer : g.mObjects) {
      for (const WorldObjectInfo& woi : layer) {
        if (GetResourceName(woi.type) == type) found.push_back(&woi);
      }
    }
    return found;
  }
};

TEST_F(Veil, BlockNumbersAreTheTablesOwn) {
  EXPECT_EQ(Fg("INDESTRUCTIUM"), 1);
  EXPECT_EQ(Fg("GRAYSTONE"), 81);
  EXPECT_EQ(Fg("GRAYSTONE_STEP"), 93);
  EXPECT_EQ(Fg("LADDER_STONE"), 134);
  EXPECT_EQ(Fg("MOSS"), 147);
  EXPECT_EQ(Fg("SANDSTONE"), 184);
  EXPECT_EQ(Fg("STONE"), 214);
  EXPECT_EQ(Wall("CLAY_WALL"), 17);
  EXPECT_EQ(Wall("MOSS_WALL"), 43);
  EXPECT_EQ(Wall("SANDSTONE_WALL"), 50);
}

// ---- Floors, trim and staircases ----

TEST_F(Veil, IntactRoomsGetASandstoneFloorOverRockAndSandstoneCorners) {
  VeilDungeonGenerator& g = veil();
  Lay(g, {{5, 12, 10, 6}});
  g.mBlocks.at(50, kFloor - 1).writeForeground(Block(Fg("INDESTRUCTIUM")));  // no soil: kept
  g.mBlocks.at(51, kFloor - 1).writeForeground(Block());                     // open: kept
  g.mBlocks.at(52, kFloor - 1).writeForeground(Block(Fg("SOIL")));           // natural: floored
  // A cell holding an object keeps its block.
  g.insertWorldObject(0, MakeWorldObject(GetResourceID("wo/torch"), kRx + 10, kRy + 2, kRx + 10, kRy + 3, 0));
  ASSERT_TRUE(g.isOccupied(kRx + 10, kRy + 1));
  g.furnishRooms();
  for (int x = kRx + 1; x <= kRx + 8; ++x) {
    SCOPED_TRACE(x);
    const std::uint16_t want = x == 50 ? Fg("INDESTRUCTIUM") : x == 51 ? 0 : Fg("SANDSTONE");
    EXPECT_EQ(g.mBlocks.at(x, kFloor - 1).foreground.type, want);
  }
  const std::set<std::uint16_t> trim = {Fg("SANDSTONE"), Fg("SANDSTONE_2X2_1"), Fg("SANDSTONE_2X2_2")};
  for (const sf::Vector2i corner : {sf::Vector2i(kRx - 1, kRy + 1), sf::Vector2i(kRx - 1, kFloor - 1),
                                    sf::Vector2i(kRx + 10, kFloor - 1)}) {
    SCOPED_TRACE(testing::Message() << corner.x << ", " << corner.y);
    EXPECT_EQ(trim.count(g.mBlocks.at(corner).foreground.type), 1u);
    EXPECT_EQ(g.mBlocks.at(corner).background, Block(Wall("SANDSTONE_WALL")));
  }
  EXPECT_EQ(g.mBlocks.at(kRx + 10, kRy + 1).foreground, Block(Fg("STONE")));
  // No exit is raised: no stairs.
  EXPECT_EQ(VeilRooms::Count(g, Fg("GRAYSTONE")) + VeilRooms::Count(g, Fg("GRAYSTONE_STEP")), 0);
}

// The columns of the room that hold staircase blocks, and each one's height.
std::vector<std::pair<int, int>> VeilStairColumns(const VeilDungeonGenerator& g, int from, int to, std::uint16_t fill,
                                                   std::uint16_t step) {
  std::vector<std::pair<int, int>> columns;
  for (int x = from; x <= to; ++x) {
    int height = 0;
    for (int y = kFloor; y < kFloor + 20; ++y) {
      const std::uint16_t type = g.mBlocks.at(x, y).foreground.type;
      if (type != fill && type != step) break;
      ++height;
    }
    if (height > 0) columns.emplace_back(x, height);
  }
  return columns;
}

TEST_F(Veil, RaisedExitsGetStaircasesOnlyTheRightOneInAWideRoom) {
  const struct {
    const char* what;
    int width;
    int rightRise, leftRise;  // rows above the floor; 0: not raised
    std::vector<std::pair<int, int>> columns;
  } cases[] = {
      {"right only", 10, 2, 0, {{51, 1}, {52, 2}, {53, 2}, {54, 2}}},
      {"left only", 10, 0, 3, {{45, 3}, {46, 3}, {47, 2}, {48, 1}}},
      {"both in a room of 7: the right one", 7, 2, 2, {{48, 1}, {49, 2}, {50, 2}, {51, 2}}},
      {"both in a room of 6: both, overlapping", 6, 1, 1, {{45, 1}, {46, 1}, {47, 1}, {48, 1}, {49, 1}, {50, 1}}},
      {"six rows up: four columns rising one a column", 10, 6, 0, {{51, 1}, {52, 2}, {53, 3}, {54, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VeilDungeonGenerator& g = veil();
    Lay(g, {{5, 16, c.width, 10}});
    VeilDungeonGenerator::RoomInfo& info = g.mRoomInfos[0];
    info.raisedRight = c.rightRise > 0;
    info.raisedLeft = c.leftRise > 0;
    info.raised = info.raisedRight || info.raisedLeft;
    info.rightExitFloor = kFloor + c.rightRise;
    info.leftExitFloor = kFloor + c.leftRise;
    g.furnishRooms();
    EXPECT_EQ(VeilStairColumns(g, kRx, kRx + c.width - 1, Fg("GRAYSTONE"), Fg("GRAYSTONE_STEP")), c.columns);
    // Each column is topped with a step.
    for (const auto& [x, height] : c.columns) {
      EXPECT_EQ(g.mBlocks.at(x, kFloor + height - 1).foreground.type, Fg("GRAYSTONE_STEP")) << x;
    }
  }
}

// ---- Passages, doors and ladders ----

TEST_F(Veil, SideDoorsOpenAPassageAndHangADoorOnlyBetweenIntactRooms) {
  int doors = 0;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    for (const int kind : {kRoomIntact, kRoomStray}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", right room of kind " << kind);
      VeilDungeonGenerator& g = veil();
      // Rooms at cells 2..9 and 11..18 over rows 7..12; a door at (10, 7).
      Lay(g, {{2, 12, 8, 6}, {11, 12, 8, 6}}, {kRoomIntact, kind});
      for (int j = 7; j <= 12; ++j) g.mBlocks.at(50, 72 + j).writeForeground(Block(Fg("SANDSTONE")));
      g.mDungeon.doors.push_back(DungeonDoor{1, 10, 7});
      random().seed(seed);
      Random draws = random();
      const bool wanted = kind == kRoomIntact && draws.uniform() > 0.25;
      g.openPassages();
      for (int x = 49; x <= 51; ++x) {
        for (int y = kFloor; y <= kFloor + 3; ++y) EXPECT_EQ(g.mBlocks.at(x, y).foreground, Block()) << x << ", " << y;
      }
      EXPECT_EQ(g.mBlocks.at(50, kFloor + 4).foreground.type, Fg("SANDSTONE"));
      const std::vector<const WorldObjectInfo*> placed = VeilRooms::Objects(g, "wo/door_wooden");
      ASSERT_EQ(placed.size(), wanted ? 1u : 0u);
      if (wanted) {
        EXPECT_EQ(sf::Vector2i(placed[0]->x, placed[0]->y), sf::Vector2i(50, kFloor));
        EXPECT_EQ(sf::Vector2i(placed[0]->attachX, placed[0]->attachY), sf::Vector2i(50, kFloor - 1));
        ++doors;
      }
    }
  }
  EXPECT_GT(doors, 0);
}

TEST_F(Veil, FloorOpeningsGetALadderAsLongAsTheDropAllows) {
  enum Drop { kBehindSandstoneWall, kTenOpenCells, kBlockedTop };
  for (const Drop drop : {kBehindSandstoneWall, kTenOpenCells, kBlockedTop}) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << "drop " << drop << ", seed " << seed);
      VeilDungeonGenerator& g = veil();
      // A room over another (cells 5..12, rows 15..20 and 7..12), an opening
      // in the wall rows 13 and 14 at column 8.
      Lay(g, {{5, 20, 8, 6}, {5, 12, 8, 6}});
      const int bx = 48;
      const int by = 72 + 13;
      g.mBlocks.at(bx, by).writeForeground(Block());
      if (drop == kTenOpenCells) {
        for (int y = by - 1; y >= by - 10; --y) {
          g.mBlocks.at(bx, y).writeForeground(Block());
          g.mBlocks.at(bx, y).writeBackground(Block());
        }
        g.mBlocks.at(bx, by - 11).writeForeground(Block(Fg("STONE")));
      }
      if (drop == kBlockedTop) g.mBlocks.at(bx, by).writeForeground(Block(Fg("STONE")));
      g.mDungeon.doors.push_back(DungeonDoor{0, 8, 13});
      random().seed(seed);
      Random draws = random();
      int length = 0;
      if (draws.uniform() >= 0.1) length = drop == kTenOpenCells ? draws.uniformInt(2, 9) : draws.uniformInt(2, 2);
      g.openPassages();
      EXPECT_EQ(draws.state, random().state);
      const int ladders = VeilRooms::Count(g, Fg("LADDER_STONE"));
      EXPECT_EQ(ladders, drop == kBlockedTop ? 0 : length);
      for (int k = 0; k < ladders; ++k) EXPECT_EQ(g.mBlocks.at(bx, by - k).foreground.type, Fg("LADDER_STONE"));
    }
  }
}

// ---- The entrance and the positions ----

TEST_F(Veil, TheEntranceIsTheFloorMiddleOfARoomOrNoneAmongHalls) {
  for (const bool withRoom : {true, false}) {
    SCOPED_TRACE(withRoom ? "a room among halls" : "halls only");
    VeilDungeonGenerator& g = veil();
    Dungeon d = Cells(40, 30, DungeonCellType::Empty);
    AddRoom(d, {2, 12, 8, 6}, kRoomIntact);
    AddRoom(d, {11, 12, 9, 6}, kRoomIntact);
    AddRoom(d, {22, 12, 8, 6}, kRoomStray);
    DungeonRoomLink open;
    open.open = true;
    d.rooms[0].links = {open, open};
    d.rooms[1].links = withRoom ? std::vector<DungeonRoomLink>{open} : std::vector<DungeonRoomLink>{open, open};
    UseDungeon(g, d);
    g.chooseEntrance();
    const sf::Vector2i expected = withRoom ? sf::Vector2i(40 + 11 + 4, 72 + 7) : sf::Vector2i(0, 0);
    EXPECT_EQ(g.mEntrance, expected);
    EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, 0), expected);
  }
}

TEST_F(Veil, TheEntranceDoorStandsNearTheEntrance) {
  Region r = VeilRegion();
  RegionDoor door;
  door.wo = GetResourceID("wo/door_internal");
  door.position = RegionPosition::Entrance;
  r.doors = {door};
  VeilDungeonGenerator& g = veil(std::move(r));
  // A hall over the grid's middle (blocks 124..133 by 125..130) and a room
  // at the left (blocks 50..57 by 87..92), in the stone box.
  Lay(g, {{84, 58, 10, 6}, {10, 20, 8, 6}});
  DungeonRoomLink open;
  open.open = true;
  g.mDungeon.rooms[0].links = {open, open};
  g.mDungeon.rooms[1].links = {open};
  g.classifyRooms();
  g.surroundDungeon();
  g.chooseEntrance();
  ASSERT_EQ(g.mEntrance, sf::Vector2i(54, 87));
  g.placeDoors();
  const std::vector<DoorInfo> doors = g.collectDoorInfo();
  ASSERT_EQ(doors.size(), 1u);
  const sf::Vector2i at(doors[0].record->x, doors[0].record->y);
  EXPECT_LE(std::abs(at.x - 54), 8) << at.x << ", " << at.y;
  EXPECT_LE(std::abs(at.y - 87), 8) << at.x << ", " << at.y;
}

TEST_F(Veil, PositionsAreARandomCellYFirstTheEntranceOrNone) {
  VeilDungeonGenerator& g = veil();
  g.mEntrance = {60, 90};
  random().seed(31);
  Random draws = random();
  const int y = draws.uniformInt(0, 255);
  const int x = draws.uniformInt(0, 255);
  EXPECT_EQ(g.getPosition(RegionPosition::Standard, 0, 0, 0), sf::Vector2i(x, y));
  EXPECT_EQ(draws.state, random().state);
  EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, 0), sf::Vector2i(60, 90));
  EXPECT_EQ(g.getPosition(RegionPosition::NearFeature, 0, 0, 0), sf::Vector2i(0, 0));
  EXPECT_EQ(draws.state, random().state);
  EXPECT_FALSE(g.supportsPosition(RegionPosition::Entrance));
}

// ---- Traps, torches and skeletons ----

TEST_F(Veil, TrapsStandOnTheFloorOrSitInPitsLaidWithSandstone) {
  const struct {
    const char* name;
    int pit;
  } kinds[] = {{"wo/sandstone_switch", 0}, {"wo/sandstone_spikes", 2}, {"wo/brass_floor_widget", 0},
               {"wo/brass_spikes_small", 1}};
  std::set<std::string> seen;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    VeilDungeonGenerator& g = veil();
    Lay(g, {{5, 12, 10, 6}});
    random().seed(seed);
    g.placeTraps(0);
    EXPECT_LE(g.mObjects[0].size(), 2u);
    for (const WorldObjectInfo& woi : g.mObjects[0]) {
      const std::string name = GetResourceName(woi.type);
      seen.insert(name);
      int pit = -1;
      for (const auto& k : kinds) pit = name == k.name ? k.pit : pit;
      ASSERT_GE(pit, 0) << name;
      EXPECT_GE(woi.x, kRx);
      EXPECT_LT(woi.x, kRx + 10);
      // A second trap may stand in the first one's pit: only the first
      // stands on the room's own floor.
      if (&woi != &g.mObjects[0].front()) continue;
      if (pit == 0) {
        EXPECT_EQ(woi.y, kFloor);
        continue;
      }
      // The floor block under the trap's floor cell is gone and sandstone
      // lies one row deeper, over the pit's width.
      EXPECT_EQ(woi.y, kFloor - 1);
      for (int c = woi.x; c < woi.x + pit; ++c) {
        EXPECT_EQ(g.mBlocks.at(c, kFloor - 1).foreground, Block()) << c;
        EXPECT_EQ(g.mBlocks.at(c, kFloor - 2).foreground, Block(Fg("SANDSTONE"))) << c;
      }
    }
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(Veil, TorchesHangOnTheSideWallsBelowTheCeiling) {
  const struct {
    const char* what;
    bool right, left;
    bool takeLeftRow, noLeftWall;
    std::vector<sf::Vector2i> torches;
  } cases[] = {
      {"both", true, true, false, false, {{kRx, kRy - 2}, {kRx + 9, kRy - 2}}},
      {"right only", true, false, false, false, {{kRx + 9, kRy - 2}}},
      {"a taken row: one lower", false, true, true, false, {{kRx, kRy - 3}}},
      {"no wall to hang on", false, true, false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VeilDungeonGenerator& g = veil();
    Lay(g, {{5, 12, 10, 6}});
    if (c.takeLeftRow) {
      g.insertWorldObject(0, MakeWorldObject(GetResourceID("wo/sandstone_switch"), kRx, kRy - 2, kRx, kRy - 3, 0));
    }
    if (c.noLeftWall) {
      for (int y = kFloor; y <= kRy; ++y) g.mBlocks.at(kRx - 1, y).writeForeground(Block());
    }
    g.placeTorches(0, c.right, c.left);
    std::vector<sf::Vector2i> torches;
    for (const WorldObjectInfo* woi : VeilRooms::Objects(g, "wo/torch")) {
      torches.emplace_back(woi->x, woi->y);
      const int side = woi->x == kRx ? -1 : 1;
      EXPECT_EQ(sf::Vector2i(woi->attachX, woi->attachY), sf::Vector2i(woi->x + side, woi->y));
    }
    EXPECT_EQ(torches, c.torches);
  }
}

TEST_F(Veil, SkeletonsStandThreeRowsAboveTheFloorsOfFurnishedRooms) {
  int skeletons = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    VeilDungeonGenerator& g = veil();
    Lay(g, {{5, 12, 10, 6}, {20, 12, 8, 6}, {5, 25, 9, 8}}, {kRoomIntact, kRoomStray, kRoomIntact});
    random().seed(seed);
    g.addSkeletons();
    EXPECT_LE(g.mNpcs.size(), 2u);
    for (const SerialisedNPC& npc : g.mNpcs) {
      EXPECT_EQ(npc.kind, 32);
      EXPECT_EQ(npc.npcValue1, static_cast<int>(HumanType::Skeleton));
      const bool first = npc.cell.y == kFloor + 3;
      const int middle = first ? kRx + 5 : 40 + 5 + 4;
      EXPECT_TRUE(first || npc.cell.y == 72 + 18 + 3) << npc.cell.y;
      EXPECT_GE(npc.cell.x, middle - 2);
      EXPECT_LE(npc.cell.x, middle + 2);
    }
    skeletons += static_cast<int>(g.mNpcs.size());
  }
  EXPECT_GT(skeletons, 0);
}

}  // namespace
}  // namespace tq
