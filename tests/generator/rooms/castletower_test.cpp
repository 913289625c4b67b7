// The castle entrance tower over the game's real blocks: room sizes and the
// storey cap, fitting the ground rooms to the terrain, the left wing's stair
// and raised top, the right wing's roof and the mirrored arcade, the
// decoration rule that keeps panelling and windows apart, the candlestick
// cap, candles by wall material and reproducibility.
// Cases that need particular draws find their seed in the set-up; the rest
// are checked as properties over many seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/rooms/castletower.h"
#include "tq/renderer/sprites/spritedb.h"

namespace tq {
namespace {

using test::MakeRegion;
using test::ScriptedGenerator;

constexpr int kCentre = 100;  // the tower's centre column
constexpr int kGround = 40;   // the ground rooms' floor row on flat ground

// The first draws of a build: the hall's base width (not kept), the storey
// height and the storey count.
struct FirstDraws {
  int storeyHeight = 0;
  int storeys = 0;
};

FirstDraws DrawFirst(std::uint32_t seed) {
  Random probe(seed);
  probe.uniformInt(8, 16);
  FirstDraws draws;
  draws.storeyHeight = 2 * probe.uniformInt(3, 5);
  draws.storeys = probe.uniformInt(1, 4);
  return draws;
}

class CastleTower : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    const struct {
      const char* wo;
      const char* json;
      const char* sprite;
      int w, h;
    } objects[] = {
        {"wo/door_wooden", R"({"name": "Door", "type": "door", "sprite": "sprite/wo/door_wooden"})",
         "sprite/wo/door_wooden", 16, 64},
        {"wo/flag_stones", R"({"name": "Flag stones", "att": "normal", "sprite": "sprite/wo/flag_stones"})",
         "sprite/wo/flag_stones", 32, 8},
        {"wo/painting", R"({"name": "Painting", "att": "wall", "sprite": "sprite/wo/painting"})",
         "sprite/wo/painting", 16, 16},
        {"wo/window_medium_bluestone",
         R"({"name": "Window", "att": "wall", "sprite": "sprite/wo/window_medium_bluestone"})",
         "sprite/wo/window_medium_bluestone", 32, 32},
        {"wo/graystone_support_left",
         R"({"name": "Support", "att": "wall", "sprite": "sprite/wo/graystone_support_left"})",
         "sprite/wo/graystone_support_left", 16, 16},
        {"wo/graystone_support_right",
         R"({"name": "Support", "att": "wall", "sprite": "sprite/wo/graystone_support_right"})",
         "sprite/wo/graystone_support_right", 16, 16},
        {"wo/candle_wall", R"({"name": "Candle", "att": "wall", "sprite": "sprite/wo/candle_wall"})",
         "sprite/wo/candle_wall", 8, 16},
        {"wo/candlestick_royal",
         R"({"name": "Candlestick", "att": "normal", "sprite": "sprite/wo/candlestick_royal"})",
         "sprite/wo/candlestick_royal", 16, 32},
        {"wo/graystone_obelisk_2",
         R"({"name": "Obelisk", "att": "normal", "sprite": "sprite/wo/graystone_obelisk_2"})",
         "sprite/wo/graystone_obelisk_2", 16, 32},
        {"wo/torch", R"({"name": "Torch", "att": "side", "sprite": "sprite/wo/torch"})", "sprite/wo/torch", 8, 16},
        {"wo/torch_wall", R"({"name": "Wall torch", "att": "wall", "sprite": "sprite/wo/torch_wall"})",
         "sprite/wo/torch_wall", 8, 16},
    };
    SpriteDbFile sprites;
    for (const auto& o : objects) {
      p.add("wo", o.wo, o.json);
      sprites.maps.push_back(test::StandingSprite(o.sprite, o.w, o.h));
    }
    std::string bytes;
    ASSERT_TRUE(WriteSpriteDatabase(sprites, bytes));
    p.file("all_sprites.bin", bytes);
  }

  // A generator over an empty width by height grid, seeded with seed.
  ScriptedGenerator& make(std::uint32_t seed, int width = 200, int height = 256) {
    region = MakeRegion(RegionType::Test, seed);
    random = Random(seed);
    front = std::make_unique<WorldGenerator>(region);
    generator = std::make_unique<ScriptedGenerator>(front.get(), &random, nullptr);
    generator->mBlocks.resize(width, height, BlockData());
    for (Array2D<int>& grid : generator->mObjectGrids) grid.resize(width, height, -1);
    return *generator;
  }
  // Stone from row 0 up to row top in the columns from .. to.
  void ground(int from, int to, int top) {
    for (int x = from; x <= to; ++x) {
      for (int y = 0; y <= top; ++y) generator->mBlocks.at(x, y).foreground = FgBlock("STONE");
    }
  }
  void flatGround() { ground(0, generator->mBlocks.width() - 1, kGround); }
  std::vector<TowerRoom> build(int y = kGround) {
    return BuildCastleEntranceTower(*generator, random, generator->mBlocks, kCentre, y);
  }
  // A tower on flat ground.
  std::vector<TowerRoom> flatTower(std::uint32_t seed) {
    make(seed);
    flatGround();
    return build();
  }

  // The placed (not removed) objects of the type in the layer.
  std::vector<WorldObjectInfo> placed(int layer, const char* type) const {
    std::vector<WorldObjectInfo> found;
    for (const WorldObjectInfo& woi : generator->mObjects[layer]) {
      if (woi.kind == WorldObjectType::WorldObject && woi.type == GetResourceID(type)) found.push_back(woi);
    }
    return found;
  }
  const Block& fg(int x, int y) const { return generator->mBlocks.at(x, y).foreground; }
  const Block& wall(int x, int y) const { return generator->mBlocks.at(x, y).background; }
  // Walls of any of the types in the columns x0 .. x1 and rows y0 .. y1.
  int countWalls(int x0, int x1, int y0, int y1, std::initializer_list<const char*> names) const {
    int n = 0;
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        for (const char* name : names) n += wall(x, y).type == Wall(name) ? 1 : 0;
      }
    }
    return n;
  }

  Region region;
  Random random;
  std::unique_ptr<WorldGenerator> front;
  std::unique_ptr<ScriptedGenerator> generator;
};

TEST_F(CastleTower, RoomsStandOnTheGroundAndStoreysStackOnTheHall) {
  bool sawStoreys[5] = {};
  bool sawLowTop = false;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<TowerRoom> rooms = flatTower(seed);
    ASSERT_GE(rooms.size(), 4u);
    ASSERT_LE(rooms.size(), 7u);
    const TowerRoom& hall = rooms[0];
    const TowerRoom& left = rooms[1];
    const TowerRoom& right = rooms[2];

    EXPECT_EQ(hall.kind, TowerRoomKind::Hall);
    EXPECT_GE(hall.width, 11);
    EXPECT_LE(hall.width, 21);
    EXPECT_EQ(hall.x, kCentre - hall.width / 2);
    const int storeyHeight = hall.height / 2;
    EXPECT_TRUE(storeyHeight == 6 || storeyHeight == 8 || storeyHeight == 10) << hall.height;
    EXPECT_EQ(hall.y - hall.height, kGround);
    EXPECT_TRUE(hall.hasBeam);
    EXPECT_GE(hall.beamX, hall.x + 4);
    EXPECT_LE(hall.beamX, hall.x + hall.width - 4);
    EXPECT_LE(std::abs(hall.beamY - (hall.y - hall.height / 2)), 2);
    EXPECT_TRUE(hall.beamDirection == 1 || hall.beamDirection == -1);
    EXPECT_FALSE(hall.hasPorch);

    // The wings share the hall's walls and stand on the same ground.
    EXPECT_EQ(left.kind, TowerRoomKind::LeftWing);
    EXPECT_EQ(left.x + left.width, hall.x - 1);
    EXPECT_GE(left.width, 6);
    EXPECT_LE(left.width, 10);
    EXPECT_GE(left.height, 8);
    EXPECT_LE(left.height, 24);
    EXPECT_EQ(left.y - left.height, kGround);
    EXPECT_TRUE(left.hasPorch);
    EXPECT_GE(left.porchLength, 2);
    EXPECT_LE(left.porchLength, 6);
    EXPECT_FALSE(left.hasBeam);
    EXPECT_EQ(right.kind, TowerRoomKind::RightWing);
    EXPECT_EQ(right.x, hall.x + hall.width + 1);
    EXPECT_GE(right.width, 6);
    EXPECT_LE(right.width, 10);
    EXPECT_GE(right.height, 6);
    EXPECT_EQ(right.y - right.height, kGround);
    EXPECT_FALSE(right.hasPorch);

    // The inner door stands in the hall's left wall on the hall's floor.
    bool innerDoor = false;
    for (const WorldObjectInfo& door : placed(0, "wo/door_wooden")) {
      innerDoor |= door.x == hall.x - 1 && door.y == kGround + 1;
    }
    EXPECT_TRUE(innerDoor);

    const std::size_t storeys = rooms.size() - 3;
    sawStoreys[storeys] = true;
    for (std::size_t i = 3; i < rooms.size(); ++i) {
      const TowerRoom& storey = rooms[i];
      const bool top = i + 1 == rooms.size();
      EXPECT_EQ(storey.kind, top ? TowerRoomKind::TopStorey : TowerRoomKind::Storey) << i;
      EXPECT_EQ(storey.x, hall.x);
      EXPECT_EQ(storey.width, hall.width);
      const TowerRoom& below = i == 3 ? hall : rooms[i - 1];
      EXPECT_EQ(storey.y, below.y + storeyHeight + 1) << i;
      EXPECT_EQ(storey.height, top ? std::max(storeyHeight, 8) : storeyHeight) << i;
      EXPECT_FALSE(storey.hasBeam);
      sawLowTop |= top && storeyHeight == 6;
    }
  }
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(sawStoreys[n]) << n;
  EXPECT_TRUE(sawLowTop);
}

// Three storeys drawn, but the hall and the three would reach within ten rows
// of the grid's top: only the top storey is built.
TEST_F(CastleTower, ATowerNearTheTopOfTheGridKeepsOneStorey) {
  std::uint32_t seed = 1;
  while (DrawFirst(seed).storeys != 3) ++seed;
  const int storeyHeight = DrawFirst(seed).storeyHeight;
  const int reach = kGround + 3 * storeyHeight + 2 * storeyHeight;
  const struct {
    int gridHeight;
    std::size_t rooms;
  } cases[] = {{reach + 10, 4}, {reach + 11, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gridHeight);
    make(seed, 200, c.gridHeight);
    flatGround();
    const std::vector<TowerRoom> rooms = build();
    ASSERT_EQ(rooms.size(), c.rooms);
    EXPECT_EQ(rooms.back().kind, TowerRoomKind::TopStorey);
    EXPECT_EQ(rooms.back().height, std::max(storeyHeight, 8));
  }
}

// Each ground room tries the offsets 0 to -15, then 0 to +15, and keeps the
// first with the fewest blocks inside less the blocks under its floor.
TEST_F(CastleTower, GroundRoomsTakeTheFirstBestOffsetDownwardsFirst) {
  std::uint32_t seed = 1;
  while (DrawFirst(seed).storeyHeight != 6) ++seed;  // a hall 12 rows high
  constexpr int kY = 80;
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> slabs;  // (row, half-width) around the centre
    int offset;
  } cases[] = {
      {"nothing anywhere: stays", {}, 0},
      {"a floor three rows down", {{kY - 3, 3}}, -3},
      {"a floor sixteen rows down is out of reach", {{kY - 16, 3}}, 0},
      {"equal floors fifteen down and one up: down wins", {{kY - 15, 3}, {kY + 1, 3}}, -15},
      {"a wider floor above wins", {{kY - 15, 3}, {kY + 1, 4}}, 1},
      {"a floor with a block over it loses to a clear one", {{kY - 3, 3}, {kY + 4, 1}, {kY + 12, 3}}, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    make(seed);
    for (const auto& [row, half] : c.slabs) {
      for (int x = kCentre - half; x <= kCentre + half; ++x) {
        generator->mBlocks.at(x, row).foreground = FgBlock("STONE");
      }
    }
    const std::vector<TowerRoom> rooms = build(kY);
    EXPECT_EQ(rooms[0].y - rooms[0].height, kY + c.offset);
  }
}

// The left wing's ground lies four rows below the hall's: the wing sinks to
// it, a four-step flight climbs to the hall's floor at the wing's right end,
// and a wing lower than five rows above the hall's floor gets a raised top.
TEST_F(CastleTower, ALowerLeftWingClimbsToTheHallAndMayBeRaised) {
  // Wing heights come from the same seed on flat ground.
  std::uint32_t lowSeed = 0;
  std::uint32_t tallSeed = 0;
  for (std::uint32_t seed = 1; lowSeed == 0 || tallSeed == 0; ++seed) {
    const int height = flatTower(seed)[1].height;
    if (height <= 9 && lowSeed == 0) lowSeed = seed;
    if (height >= 10 && tallSeed == 0) tallSeed = seed;
  }
  constexpr int kDrop = 4;
  const int hallFloor = kGround + 1;  // the hall's lowest interior row
  for (const std::uint32_t seed : {lowSeed, tallSeed}) {
    SCOPED_TRACE(seed);
    const TowerRoom flat = flatTower(seed)[0];
    const int wingHeight = flatTower(seed)[1].height;
    make(seed);
    ground(0, flat.x - 2, kGround - kDrop);
    ground(flat.x - 1, generator->mBlocks.width() - 1, kGround);
    const std::vector<TowerRoom> rooms = build();
    const TowerRoom& wing = rooms[1];

    EXPECT_EQ(rooms[0].y - rooms[0].height, kGround);
    EXPECT_EQ(wing.y - wing.height, kGround - kDrop);
    const int expectedTop = std::max(kGround - kDrop + wingHeight, hallFloor + 5);
    EXPECT_EQ(wing.y, expectedTop);
    EXPECT_EQ(wing.height, expectedTop - (kGround - kDrop));

    // Column i of the flight is i + 1 cells high, a step on top, and the row
    // under the hall's floor is all steps. A ruin hole may have taken cells
    // (both layers gone).
    const int wingFloor = kGround - kDrop + 1;
    for (int i = 0; i < kDrop; ++i) {
      const int x = wing.x + wing.width - kDrop + i;
      for (int r = wingFloor; r <= wingFloor + i; ++r) {
        const bool stepRow = r == wingFloor + i || r == hallFloor - 1;
        const Block& cell = fg(x, r);
        const bool dug = cell == Block() && wall(x, r) == Block();
        EXPECT_TRUE(cell.type == Fg(stepRow ? "GRAYSTONE_STEP" : "GRAYSTONE") || dug) << x << "," << r;
      }
      EXPECT_FALSE(fg(x, wingFloor + i + 1).type == Fg("GRAYSTONE_STEP")) << x;
    }
  }
}

// The right wing has no ceiling: eaves over its left part, a roof falling to
// the right by a column every four rows, and a right wall only below the
// roof. An open top storey's right arch is its left one mirrored. Cells a
// ruin hole took (nothing left in the foreground) are passed over.
TEST_F(CastleTower, TheRightWingSlopesAndTheArcadeIsMirrored) {
  int arcades = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<TowerRoom> rooms = flatTower(seed);
    const TowerRoom& wing = rooms[2];
    const int x = wing.x;
    const int y = wing.y;
    const int w = wing.width;
    const int slopeRows = std::min(wing.height / 4 * 4, 12);
    const int eaves = w - slopeRows / 4;
    for (int k = 0; k < slopeRows; ++k) {
      // The lowest roof cells are the wall at shelf height: a candle may
      // have gilded them.
      const Block& roof = fg(x + eaves + (k + 2) / 4, y - k);
      if (roof == Block() || roof.type == Fg("BLUESTONE_GOLD_DECORATIVE")) continue;
      EXPECT_EQ(roof.type, Fg("GRAYSTONE_SLOPE4_EAST")) << k;
      EXPECT_EQ(roof.variant, k % 4) << k;
    }
    // The first eave lies in the wall of the hall and its storeys, which
    // are built over it.
    for (int c = x; c <= x + eaves + 1; ++c) {
      EXPECT_TRUE(fg(c, y + 1) == Block() || fg(c, y + 1).type == Fg("GRAYSTONE_FLOOR")) << c;
    }
    for (int c = x + eaves + 2; c <= x + w; ++c) EXPECT_EQ(fg(c, y + 1), Block()) << c;
    for (int r = y - wing.height + 1; r <= y - slopeRows; ++r) {
      const std::uint16_t type = fg(x + w, r).type;
      EXPECT_TRUE(type == 0 || type == Fg("GRAYSTONE") || type == Fg("BLUESTONE_GOLD_DECORATIVE") ||
                  type == Fg("CARPET"))
          << r;
    }

    const TowerRoom& top = rooms.back();
    const int left = top.x - 1;
    const int right = top.x + top.width;
    const int bottom = top.y - 5;
    if (fg(left, bottom).type != Fg("GRAYSTONE_ARCH")) continue;  // walled, or the pier was dug away
    ++arcades;
    for (int j = 0; j < 6; ++j) {
      for (int r = bottom; r <= bottom + 5; ++r) {
        const Block& a = fg(left + j, r);
        const Block& b = fg(right - j, r);
        const bool arch = a.type == Fg("GRAYSTONE_ARCH") || a.type == Fg("GRAYSTONE_ARCH_SLOPE");
        if (!arch || b == Block()) continue;
        EXPECT_EQ(a.type, b.type) << j << "," << r;
        EXPECT_EQ(a.variant, b.variant) << j << "," << r;
        EXPECT_FALSE(a.flipH);
        EXPECT_TRUE(b.flipH);
      }
    }
    // The gallery's top row between the arches.
    for (int c = left + 6; c <= right - 6; ++c) {
      EXPECT_TRUE(fg(c, bottom + 5) == Block() || fg(c, bottom + 5).type == Fg("GRAYSTONE_DECORATIVE")) << c;
    }
  }
  EXPECT_GT(arcades, 0);
}

// A hall or storey whose rolls give both wood panelling and a window gets a
// painting and nothing else: no panelling, frieze, window or wall panels.
TEST_F(CastleTower, PanellingAndAWindowNeverShareARoom) {
  int paintingOnly = 0;
  for (std::uint32_t seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<TowerRoom> rooms = flatTower(seed);
    const std::vector<WorldObjectInfo> windows = placed(1, "wo/window_medium_bluestone");
    const std::vector<WorldObjectInfo> paintings = placed(1, "wo/painting");
    for (const TowerRoom& room : rooms) {
      if (room.kind != TowerRoomKind::Hall && room.kind != TowerRoomKind::Storey) continue;
      const int x0 = room.x;
      const int x1 = room.x + room.width;
      const int floor = room.y - room.height;
      const int wood = countWalls(x0, x1, room.y - 4, room.y, {"WOOD_HUT_WALL", "WOOD_HUT_ZIGZAG_WALL"});
      const int frieze =
          countWalls(x0, x1, room.y - 2, room.y - 1, {"BLUESTONE_DECORATIVE_WALL", "BLUESTONE_DECORATIVE_2_WALL"});
      const int panels = countWalls(x0, x1, floor + 3, floor + 5,
                                    {"BLUESTONE_COLUMN_WALL", "BLUESTONE_DECORATIVE_STRIP_WALL"});
      bool window = false;
      for (const WorldObjectInfo& w : windows) window |= w.x == room.x + room.width / 2 && w.y == room.y - 4;
      bool painting = false;
      for (const WorldObjectInfo& p : paintings) painting |= p.y == room.y - 4 && p.x >= x0 && p.x <= x1;

      EXPECT_FALSE(wood > 0 && window) << static_cast<int>(room.kind);
      // Every room takes a frieze or panelling unless the rule left it only
      // its painting.
      if (painting && wood == 0 && frieze == 0) {
        ++paintingOnly;
        EXPECT_EQ(panels, 0);
        EXPECT_FALSE(window);
      }
    }
  }
  EXPECT_GT(paintingOnly, 0);
}

// The cap of four candlesticks is looked at once per room: a room that
// starts with three places its pair and ends at five, never more.
TEST_F(CastleTower, CandlesticksStopAtFourUnlessARoomStartsWithThree) {
  bool sawFive = false;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<TowerRoom> rooms = flatTower(seed);
    const std::vector<WorldObjectInfo> sticks = placed(0, "wo/candlestick_royal");
    int before = 0;
    for (const TowerRoom& room : rooms) {
      int inRoom = 0;
      for (const WorldObjectInfo& s : sticks) {
        inRoom += s.y == room.y - room.height + 1 && (s.x == room.x + 2 || s.x == room.x + room.width - 2) ? 1 : 0;
      }
      if (room.width < 7) {
        EXPECT_EQ(inRoom, 0);
      }
      if (inRoom > 0) {
        EXPECT_LT(before, 4);
      }
      before += inRoom;
    }
    EXPECT_EQ(before, static_cast<int>(sticks.size()));
    EXPECT_LE(before, 5);
    sawFive |= before == 5;
  }
  EXPECT_TRUE(sawFive);
}

// A candle needs a graystone wall at shelf height: the wall cell turns gilded
// and carries a shelf inside it. Storeys have glass windows there and never
// get candles.
TEST_F(CastleTower, CandlesHangOnlyBesideGraystoneWalls) {
  bool hallWithBoth = false;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<TowerRoom> rooms = flatTower(seed);
    const std::vector<WorldObjectInfo> candles = placed(1, "wo/candle_wall");
    for (const WorldObjectInfo& candle : candles) {
      EXPECT_EQ(fg(candle.x, candle.y - 1).type, Fg("BLUESTONE_GOLD_DECORATIVE_PLATFORM"));
      const bool gilded = fg(candle.x - 1, candle.y - 1).type == Fg("BLUESTONE_GOLD_DECORATIVE") ||
                          fg(candle.x + 1, candle.y - 1).type == Fg("BLUESTONE_GOLD_DECORATIVE");
      EXPECT_TRUE(gilded) << candle.x << "," << candle.y;
    }
    for (const TowerRoom& room : rooms) {
      const int shelf = room.y - room.height + 5;
      auto candleAt = [&](int x) {
        for (const WorldObjectInfo& c : candles) {
          if (c.x == x && c.y == shelf + 1) return true;
        }
        return false;
      };
      const bool left = candleAt(room.x);
      const bool right = candleAt(room.x + room.width - 1);
      if (room.kind == TowerRoomKind::Storey) {
        EXPECT_FALSE(left || right);
        EXPECT_NE(fg(room.x - 1, shelf).type, Fg("BLUESTONE_GOLD_DECORATIVE"));
        EXPECT_NE(fg(room.x + room.width, shelf).type, Fg("BLUESTONE_GOLD_DECORATIVE"));
      }
      if (room.kind == TowerRoomKind::Hall && left && right) {
        hallWithBoth = true;
        EXPECT_EQ(fg(room.x - 1, shelf).type, Fg("BLUESTONE_GOLD_DECORATIVE"));
        EXPECT_EQ(fg(room.x + room.width, shelf).type, Fg("BLUESTONE_GOLD_DECORATIVE"));
      }
    }
  }
  EXPECT_TRUE(hallWithBoth);
}

TEST_F(CastleTower, OneSeedBuildsTheSameTowerTwice) {
  const std::uint32_t seeds[] = {7, 8};
  Array2D<BlockData> cells[2];
  std::vector<WorldObjectInfo> objects[2][WorldGeneratorImpl::kObjectLayers];
  std::vector<TowerRoom> rooms[2];
  for (int run = 0; run < 2; ++run) {
    rooms[run] = flatTower(seeds[0]);
    cells[run] = generator->mBlocks;
    for (int layer = 0; layer < WorldGeneratorImpl::kObjectLayers; ++layer) {
      objects[run][layer] = generator->mObjects[layer];
    }
  }
  EXPECT_TRUE(test::SameCells(cells[0], cells[1]));
  EXPECT_EQ(rooms[0], rooms[1]);
  for (int layer = 0; layer < WorldGeneratorImpl::kObjectLayers; ++layer) {
    const auto& a = objects[0][layer];
    const auto& b = objects[1][layer];
    ASSERT_EQ(a.size(), b.size()) << layer;
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_TRUE(a[i].kind == b[i].kind && a[i].type == b[i].type && a[i].x == b[i].x && a[i].y == b[i].y &&
                  a[i].attachX == b[i].attachX && a[i].attachY == b[i].attachY && a[i].layer == b[i].layer &&
                  a[i].sprite == b[i].sprite)
          << layer << ": " << i;
    }
  }
  EXPECT_GT(objects[0][0].size() + objects[0][1].size(), 0u);

  // Another seed builds another tower.
  const std::vector<TowerRoom> other = flatTower(seeds[1]);
  EXPECT_FALSE(other == rooms[0] && test::SameCells(generator->mBlocks, cells[0]));
}


// A tower reaching past the grid's edges writes only inside it: the grid's
// out-of-range element keeps reading as air.
TEST_F(CastleTower, ATowerAtTheGridsEdgeLeavesTheOutsideAlone) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    make(seed, 40, 256);
    ground(0, 39, kGround);
    BuildCastleEntranceTower(*generator, random, generator->mBlocks, 2, kGround);
    const BlockData& outside = generator->mBlocks.at(-1, kGround + 2);
    EXPECT_TRUE(outside.foreground == Block() && outside.background == Block()) << "seed " << seed;
  }
}

}  // namespace
}  // namespace tq
