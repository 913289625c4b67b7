// The operations rooms are dressed with, on shell rooms of graystone and
// redstone: floor objects, back-wall dressing by flags, wall columns, corner
// supports and trims, table sets and the furnishing sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/room_fixture.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

using test::DrawsBetween;
using test::OfType;

// The shell room most cases use: columns 4 to 15, rows 11 to 20.
constexpr int kShellX = 4;
constexpr int kShellY = 20;

class RoomDressing : public test::RoomTest {
 protected:
  // The wall at (x, y) is the named wall with the variant (-1: any).
  void expectWall(int x, int y, const char* name, int variant, const std::string& what) {
    EXPECT_EQ(wall(x, y).type, Wall(name)) << what << " at " << x << "," << y;
    if (variant >= 0) {
      EXPECT_EQ(wall(x, y).variant, variant) << what << " at " << x << "," << y;
    }
  }
};

TEST_F(RoomDressing, PlaceOnFloorTakesAFreeFloorCellOrGivesUp) {
  shell(kShellX, kShellY, 12, 8);
  RoomContext& r = context();
  ASSERT_FALSE(r.floorPositions.empty());
  // Every floor position lies on the floor row of the lower half.
  for (const sf::Vector2<int>& p : r.floorPositions) {
    EXPECT_EQ(p.y, r.bottom + 1);
    EXPECT_GE(p.x, r.X + 2);
    EXPECT_LE(p.x, r.right - 2);
  }

  ASSERT_TRUE(r.placeOnFloor(GetResourceID("wo/books")));
  ASSERT_EQ(output.size(), 1u);
  const WorldObjectInfo& placed = output[0];
  EXPECT_EQ(placed.kind, WorldObjectType::WorldObject);
  EXPECT_EQ(placed.layer, 0);
  EXPECT_EQ(placed.y, r.bottom + 1);
  EXPECT_EQ(placed.attachX, placed.x);
  EXPECT_EQ(placed.attachY, placed.y - 1);

  // Every position taken in the generator's layer 0: twenty tries, then no.
  for (const sf::Vector2<int>& p : r.floorPositions) generator->mObjectGrids[0].at(p) = 0;
  Random before = random;
  EXPECT_FALSE(r.placeOnFloor(GetResourceID("wo/books")));
  EXPECT_EQ(DrawsBetween(before, random), 20);
  EXPECT_EQ(output.size(), 1u);

  // No positions: no draw at all.
  r.floorPositions.clear();
  before = random;
  EXPECT_FALSE(r.placeOnFloor(GetResourceID("wo/books")));
  EXPECT_EQ(DrawsBetween(before, random), 0);
  EXPECT_EQ(output.size(), 1u);
}

TEST_F(RoomDressing, PicturesDependOnHeightWidthFlagsAndMaterial) {
  struct Picture {
    const char* type;
    int dx;  // from the centre column
  };
  const struct {
    const char* what;
    unsigned flags;
    int material, width, height;
    std::vector<Picture> sides;  // always there
    Picture centre;              // type null: none
    bool centreDrawn;            // half of the time, else always
  } cases[] = {
      {"too low for pictures", 0x14, 0, 11, 8, {}, {nullptr, 0}, false},
      {"odd and wide: windows", 0x14, 0, 11, 9,
       {{"wo/window_small_bluestone", -4}, {"wo/window_small_bluestone", 3}}, {"wo/window_medium_bluestone", 0}, true},
      {"odd and wide: paintings", 0x10, 0, 11, 9, {{"wo/painting", -4}, {"wo/painting", 3}}, {"wo/painting", 0}, true},
      {"even and wide: cathedral windows", 0x04, 1, 12, 9,
       {{"wo/window_small_cathedral", -3}, {"wo/window_small_cathedral", 3}}, {"wo/window_small_cathedral", 0}, true},
      {"odd and narrow: the medium window only", 0x04, 0, 9, 9, {}, {"wo/window_medium_bluestone", 0}, false},
      {"even and narrow: one painting", 0x10, 1, 10, 10, {}, {"wo/painting", 0}, false},
  };
  for (const auto& c : cases) {
    std::set<bool> centres;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      reset(seed);
      shell(kShellX, kShellY, c.width, c.height, c.material);
      RoomContext& r = context(c.material);
      Random probe = random;
      const bool centre = c.centre.type != nullptr && (!c.centreDrawn || probe.uniform() < 0.5);
      centres.insert(centre);
      r.dressWalls(c.flags);

      std::multiset<std::pair<std::string, int>> expected;
      for (const Picture& p : c.sides) expected.emplace(p.type, r.cx + p.dx);
      if (centre) expected.emplace(c.centre.type, r.cx);
      std::multiset<std::pair<std::string, int>> got;
      for (const WorldObjectInfo& object : output) {
        got.emplace(GetResourceName(object.type), object.x);
        EXPECT_EQ(object.y, kShellY - 4) << c.what;
        EXPECT_EQ(object.layer, 1) << c.what;
      }
      EXPECT_EQ(got, expected) << c.what << " seed " << seed;
      EXPECT_EQ(DrawsBetween(probe, random), 0) << c.what;
    }
    if (c.centreDrawn) {
      EXPECT_EQ(centres.size(), 2u) << c.what << ": both outcomes of the centre draw";
    }
  }
}

TEST_F(RoomDressing, TapestryNeedsAnEvenWidthAndARoomyWall) {
  const struct {
    const char* what;
    int width, height;
    bool blocked;  // layer 1 already holds an object there
    int dy;        // the row below the top; -1: no tapestry
    int draws;
  } cases[] = {
      {"odd width", 11, 9, false, -1, 0},
      {"even width, tall room: the middle of the room", 12, 12, false, 6, 1},
      {"even width, low room: three rows above the floor", 12, 4, false, 1, 1},
      {"the wall is taken", 12, 12, true, -1, 1},
  };
  for (const auto& c : cases) {
    reset();
    shell(kShellX, kShellY, c.width, c.height);
    RoomContext& r = context();
    const int x = r.X + c.width / 2 - 1;
    if (c.blocked) {
      WorldObjectInfo other = MakeWorldObject(GetResourceID("wo/painting"), x, kShellY - 6, x, kShellY - 6);
      generator->insertWorldObject(1, other);
    }
    const Random before = random;
    r.dressWalls(0x08);
    EXPECT_EQ(DrawsBetween(before, random), c.draws) << c.what;
    if (c.dy < 0) {
      EXPECT_TRUE(output.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(output.size(), 1u) << c.what;
    const std::string type = GetResourceName(output[0].type);
    EXPECT_TRUE(type == "wo/tapestry_red" || type == "wo/tapestry_green" || type == "wo/tapestry_blue") << type;
    EXPECT_EQ(output[0].x, x) << c.what;
    EXPECT_EQ(output[0].y, kShellY - c.dy) << c.what;
    EXPECT_EQ(output[0].layer, 1) << c.what;
  }
}

TEST_F(RoomDressing, WallFlagsRewriteOnlyMaterialWallCells) {
  // Room 12 by 10: columns 4..15, rows 11..20.
  struct Cell {
    int x, y;
    const char* wall;
    int variant;
  };
  const struct {
    const char* what;
    unsigned flags;
    int material;
    std::vector<Cell> cells;
  } cases[] = {
      {"raised borders, graystone",
       0x01,
       0,
       {{9, 12, "BLUESTONE_RAISED_WIDE_WALL", -1},
        {4, 16, "BLUESTONE_RAISED_WALL", -1},
        {5, 16, "BLUESTONE_RAISED_WALL", -1},
        {14, 16, "BLUESTONE_RAISED_WALL", -1},
        {9, 16, "BLUESTONE_WALL", -1},
        {9, 11, "BLUESTONE_WALL", -1},
        {6, 19, "BLUESTONE_RAISED_CORNER_WALL", 0},
        {13, 19, "BLUESTONE_RAISED_CORNER_WALL", 1},
        {8, 12, "CLAY_WALL", -1}}},
      {"raised borders, redstone",
       0x01,
       1,
       {{9, 12, "REDSTONE_ALT_WALL", -1},
        {4, 16, "REDSTONE_ALT_WALL", -1},
        {9, 16, "REDSTONE_WALL", -1},
        {6, 19, "REDSTONE_WALL", -1}}},
      {"decorative bands, graystone",
       0x02,
       0,
       {{9, 15, "BLUESTONE_DECORATIVE_2_WALL", -1},
        {9, 16, "BLUESTONE_DECORATIVE_WALL", -1},
        {9, 13, "BLUESTONE_WALL", -1}}},
      {"altar band, redstone",
       0x02,
       1,
       {{8, 13, "ALTAR_WALL", 0},
        {9, 13, "ALTAR_WALL", 1},
        {9, 12, "ALTAR_WALL", 3},
        {9, 11, "WOOD_HUT_ZIGZAG_WALL", -1},
        {9, 14, "WOOD_HUT_ZIGZAG_WALL", -1},
        {9, 15, "REDSTONE_WALL", -1},
        {8, 12, "CLAY_WALL", -1}}},
      {"strip, graystone", 0x40, 0, {{9, 13, "BLUESTONE_DECORATIVE_STRIP_WALL", -1}}},
      {"no strip in redstone", 0x40, 1, {{9, 13, "REDSTONE_WALL", -1}}},
      {"wide borders",
       0x80,
       0,
       {{9, 12, "BLUESTONE_RAISED_WIDE_WALL", -1},
        {5, 16, "BLUESTONE_RAISED_WIDE_WALL", -1},
        {9, 16, "BLUESTONE_WALL", -1}}},
  };
  for (const auto& c : cases) {
    reset();
    shell(kShellX, kShellY, 12, 10, c.material);
    // One foreign wall cell, in the band rows.
    grid().at(8, 12).background = Block(Wall("CLAY_WALL"));
    context(c.material).dressWalls(c.flags);
    for (const Cell& cell : c.cells) expectWall(cell.x, cell.y, cell.wall, cell.variant, c.what);
    EXPECT_TRUE(output.empty()) << c.what;
  }
}

TEST_F(RoomDressing, WallColumnsHaveABaseAShaftAndACapital) {
  const struct {
    const char* what;
    int material, height;
    const char* wall;                              // null: nothing written
    std::vector<std::vector<int>> variants;        // per column, rows from the base up
  } cases[] = {
      {"height 1: the base only", 0, 1, "BLUESTONE_COLUMN_WALL", {{6}, {7}}},
      {"height 5", 0, 5, "BLUESTONE_COLUMN_WALL", {{6, 4, 2, 4, 0}, {7, 5, 3, 5, 1}}},
      {"redstone", 1, 3, "REDSTONE_ALT_WALL", {{0, 0, 0}, {0, 0, 0}}},
      {"another material", 2, 3, nullptr, {}},
  };
  for (const auto& c : cases) {
    reset();
    shell(kShellX, kShellY, 12, 10, c.material == 1 ? 1 : 0);
    RoomContext& r = context(c.material);
    const Block above = wall(8, 11 + c.height);
    r.buildWallColumn(7, 11, c.height);
    if (c.wall == nullptr) {
      EXPECT_EQ(wall(7, 11).type, Wall("BLUESTONE_WALL")) << c.what;
      continue;
    }
    for (int i = 0; i < 2; ++i) {
      for (int j = 0; j < c.height; ++j) expectWall(7 + i, 11 + j, c.wall, c.variants[i][j], c.what);
    }
    EXPECT_EQ(wall(8, 11 + c.height), above) << c.what << ": nothing above the column";
  }

  // At the grid's edge only the cells inside are written.
  reset();
  context().buildWallColumn(kGridWidth - 1, 0, 3);
  EXPECT_EQ(wall(kGridWidth - 1, 0).type, Wall("BLUESTONE_COLUMN_WALL"));
  EXPECT_EQ(wall(-1, -1), Block()) << "the grid's outside cell stays air";

  // The 0x20 flag: two columns in rooms wider than 8.
  for (const int width : {8, 9}) {
    reset();
    shell(kShellX, kShellY, width, 10);
    RoomContext& r = context();
    r.dressWalls(0x20);
    const bool built = width > 8;
    EXPECT_EQ(wall(r.X + 2, r.bottom).type == Wall("BLUESTONE_COLUMN_WALL"), built) << width;
    EXPECT_EQ(wall(r.right - 3, r.Y).type == Wall("BLUESTONE_COLUMN_WALL"), built) << width;
  }
}

TEST_F(RoomDressing, CornerSupportsByKind) {
  // Room 10 by 8: columns 4..13, rows 13..20; the inner corners (5, 19) and
  // (12, 19) filled so that the supports have to clear them.
  const struct {
    int kind;
    const char* left;   // object, or null
    const char* right;
    int leftX, leftY, leftAttachX;  // the left object's cell and attachment column
    const char* ledge;  // block in the corner cells, or null for air
  } cases[] = {
      {1, "wo/graystone_support_left", "wo/graystone_support_right", 5, 18, 5, nullptr},
      {2, nullptr, nullptr, 0, 0, 0, "GRAYSTONE_LEDGE"},
      {3, "wo/wooden_support_small", "wo/wooden_support_small", 5, 19, 4, nullptr},
  };
  for (const auto& c : cases) {
    for (const bool leftBlocked : {false, true}) {
      const std::string what = "kind " + std::to_string(c.kind) + (leftBlocked ? ", left corner without wall" : "");
      reset();
      shell(kShellX, kShellY, 10, 8);
      paint(5, 19, {"g"}, {{'g', "GRAYSTONE"}});
      paint(12, 19, {"g"}, {{'g', "GRAYSTONE"}});
      if (leftBlocked) grid().at(6, 18).background = Block();
      RoomContext& r = context();
      r.placeCornerSupports(c.kind);

      const std::vector<int> supports = leftBlocked ? std::vector<int>{c.kind} : std::vector<int>{c.kind, c.kind};
      EXPECT_EQ(r.supports, supports) << what;
      if (leftBlocked) {
        EXPECT_EQ(fg(5, 19).type, Fg("GRAYSTONE")) << what << ": the left corner is left alone";
      } else if (c.ledge != nullptr) {
        EXPECT_EQ(fg(5, 19).type, Fg(c.ledge)) << what;
        EXPECT_EQ(fg(5, 19).variant, 1) << what;
      } else {
        EXPECT_EQ(fg(5, 19), Block()) << what;
      }
      if (c.ledge != nullptr) {
        EXPECT_EQ(fg(12, 19).type, Fg(c.ledge)) << what;
        EXPECT_EQ(fg(12, 19).variant, 0) << what;
        EXPECT_TRUE(output.empty()) << what;
        continue;
      }
      EXPECT_EQ(fg(12, 19), Block()) << what;
      ASSERT_EQ(output.size(), leftBlocked ? 1u : 2u) << what;
      const WorldObjectInfo& rightObject = output.back();
      EXPECT_EQ(GetResourceName(rightObject.type), c.right) << what;
      EXPECT_EQ(rightObject.layer, 1) << what;
      if (c.kind == 3) {
        EXPECT_EQ(rightObject.x, 12) << what;
        EXPECT_EQ(rightObject.attachX, 13) << what;
        EXPECT_EQ(rightObject.sprite, GetResourceID("sprite/wo/wooden_support_top")) << what;
      } else {
        EXPECT_EQ(rightObject.x, 11) << what;
        EXPECT_EQ(rightObject.y, 18) << what;
      }
      if (leftBlocked) continue;
      const WorldObjectInfo& leftObject = output.front();
      EXPECT_EQ(GetResourceName(leftObject.type), c.left) << what;
      EXPECT_EQ(leftObject.x, c.leftX) << what;
      EXPECT_EQ(leftObject.y, c.leftY) << what;
      EXPECT_EQ(leftObject.attachX, c.leftAttachX) << what;
    }
  }
}

TEST_F(RoomDressing, CornerTrimOnlyOnMaterialInsideTheGrid) {
  const struct {
    const char* what;
    int material;
    const char* block;  // at the cell; null: the shell's own
    bool trimmed;
  } cases[] = {
      {"graystone", 0, nullptr, true},
      {"redstone", 1, nullptr, true},
      {"graystone floor in a graystone room", 0, "GRAYSTONE_FLOOR", true},
      {"stone", 0, "STONE", false},
      {"graystone in a redstone room", 1, "GRAYSTONE", false},
  };
  for (const auto& c : cases) {
    reset();
    shell(kShellX, kShellY, 10, 8, c.material);
    if (c.block != nullptr) paint(kShellX, kShellY, {"b"}, {{'b', c.block}});
    const Block before = fg(kShellX, kShellY);
    context(c.material).setCornerTrim(kShellX, kShellY);
    if (c.trimmed) {
      EXPECT_EQ(fg(kShellX, kShellY).type, Fg("GRAYSTONE_DECORATIVE")) << c.what;
      EXPECT_EQ(fg(kShellX, kShellY).variant, 2) << c.what;
    } else {
      EXPECT_EQ(fg(kShellX, kShellY), before) << c.what;
    }
  }
  reset();
  context().setCornerTrim(-1, 5);
  EXPECT_EQ(fg(-1, 5), Block());
}

TEST_F(RoomDressing, TableSetsStandAroundTheirCell) {
  std::set<std::size_t> sizes;
  for (const int style : {0, 1}) {
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
      Random r(seed);
      const std::vector<WorldObjectInfo> set = MakeTableSet(r, 20, 10, style);
      sizes.insert(set.size());
      std::set<std::string> chairSprites;
      for (const WorldObjectInfo& object : set) {
        const std::string type = GetResourceName(object.type);
        EXPECT_EQ(object.layer, 0);
        EXPECT_EQ(object.y, 10);
        EXPECT_EQ(object.attachX, object.x);
        EXPECT_EQ(object.attachY, 9);
        if (object.x == 20) {
          EXPECT_TRUE(style == 1 ? type == "wo/cathedral_table" : (type == "wo/table_1" || type == "wo/table_2"))
              << type;
          continue;
        }
        const bool left = object.x < 20;
        EXPECT_TRUE(object.x == 17 || object.x == 18 || object.x == 22 || object.x == 23) << object.x;
        if (style == 0) {
          EXPECT_EQ(type, left ? "wo/chair_plush_right" : "wo/chair_plush_left");
          EXPECT_EQ(object.sprite, ResourceID());
          continue;
        }
        EXPECT_EQ(type, "wo/cathedral_chair");
        const std::string sprite = GetResourceName(object.sprite);
        chairSprites.insert(sprite);
        EXPECT_TRUE(left ? (sprite == "sprite/wo/cathedral_chair_1_right" ||
                            sprite == "sprite/wo/cathedral_chair_2_right")
                         : (sprite == "sprite/wo/cathedral_chair_1_left" ||
                            sprite == "sprite/wo/cathedral_chair_2_left"))
            << sprite;
      }
      // Both cathedral chairs come from one pair ("..._1_" or "..._2_").
      if (chairSprites.size() == 2) {
        const std::string& a = *chairSprites.begin();
        const std::string& b = *chairSprites.rbegin();
        EXPECT_EQ(a.substr(0, 27), b.substr(0, 27)) << a << " " << b;
      }
    }
  }
  EXPECT_TRUE(sizes.count(3) == 1 && sizes.count(2) == 1) << "pieces are left out now and then";
}

TEST_F(RoomDressing, CountedSetsPlaceTheirOwnTypesOnTheFloor) {
  const struct {
    int set;
    std::vector<std::string> types;
    int most;  // ceil(16 * share) * 3
  } cases[] = {
      {1, {"wo/crates", "wo/misc_jar", "wo/misc_jars", "wo/jar_skeleton", "wo/jar_plant"}, 6},
      {2, {"wo/sack", "wo/sack_big"}, 3},
      {3, {"wo/bed"}, 3},
      {4, {"wo/bones", "wo/bones_pile_bg"}, 6},
      {5, {"wo/books"}, 6},
      {6,
       {"wo/chair_left", "wo/chair_right", "wo/stool", "wo/crates", "wo/misc_jar", "wo/misc_jars", "wo/books",
        "wo/bones"},
       3},
  };
  for (const auto& c : cases) {
    std::set<std::size_t> counts;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      reset(seed);
      shell(kShellX, kShellY, 16, 8);
      RoomContext& r = context();
      r.furnish(c.set);
      counts.insert(output.size());
      EXPECT_GE(output.size(), 1u) << "set " << c.set;
      EXPECT_LE(output.size(), static_cast<std::size_t>(c.most)) << "set " << c.set;
      for (const WorldObjectInfo& object : output) {
        const std::string type = GetResourceName(object.type);
        EXPECT_NE(std::find(c.types.begin(), c.types.end(), type), c.types.end()) << "set " << c.set << ": " << type;
        EXPECT_EQ(object.y, r.bottom + 1) << "set " << c.set;
        EXPECT_EQ(object.layer, 0) << "set " << c.set;
      }
    }
    EXPECT_GT(counts.size(), 1u) << "set " << c.set << ": the count varies";
  }

  // Set 0 in a room of another material: a table set or nothing.
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    reset(seed);
    shell(kShellX, kShellY, 16, 8);
    Random probe = random;
    context(2).furnish(0);
    if (probe.uniform() >= 0.5) {
      EXPECT_TRUE(output.empty()) << seed;
    }
    for (const WorldObjectInfo& object : output) EXPECT_EQ(object.y, kShellY - 7 + 1);
  }
}

TEST_F(RoomDressing, AltarStampsNearestTheCentreWhenThereIsRoom) {
  registerRoomTemplates();
  const struct {
    const char* what;
    int width;
    bool stamped;
    int draws;  // the template pick, then the mirror
  } cases[] = {
      {"one candidate only", 6, false, 1},
      {"room for two", 7, true, 2},
      {"wide room", 14, true, 2},
  };
  for (const auto& c : cases) {
    reset();
    shell(kShellX, kShellY, c.width, 8);
    RoomContext& r = context();
    const Random before = random;
    r.furnish(7);
    EXPECT_EQ(DrawsBetween(before, random), c.draws) << c.what;
    int altars = 0;
    for (int x = r.X; x <= r.right; ++x) altars += fg(x, r.bottom + 1).type == Fg("ALTAR") ? 1 : 0;
    if (!c.stamped) {
      EXPECT_EQ(altars, 0) << c.what;
      EXPECT_TRUE(output.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(altars, 3) << c.what;
    EXPECT_EQ(fg(r.cx, r.bottom + 1).type, Fg("ALTAR")) << c.what;
    ASSERT_EQ(OfType(output, "wo/books").size(), 1u) << c.what;
    // The floor positions were taken again: the altar's cells are no floor now.
    for (const sf::Vector2<int>& p : r.floorPositions) EXPECT_NE(fg(p.x, p.y).type, Fg("ALTAR")) << c.what;
    bool onAltar = false;
    for (const sf::Vector2<int>& p : r.floorPositions) onAltar = onAltar || p.y == r.bottom + 2;
    EXPECT_TRUE(onAltar) << c.what << ": positions on top of the altar";
  }
}

TEST_F(RoomDressing, GargoylesAndCandlesticksNeedSomethingToHoldOn) {
  // Room 12 by 8: columns 4..15, rows 13..20.
  for (const bool gap : {false, true}) {
    reset();
    shell(kShellX, kShellY, 12, 8);
    if (gap) paint(kShellX, kShellY - 2, {" "}, {});
    RoomContext& r = context();
    r.furnish(8);
    const std::vector<WorldObjectInfo> gargoyles = OfType(output, "wo/mounted_gargoyle");
    ASSERT_EQ(gargoyles.size(), gap ? 1u : 2u);
    const WorldObjectInfo& last = gargoyles.back();
    EXPECT_EQ(last.x, r.right - 1);
    EXPECT_EQ(last.y, kShellY - 3);
    EXPECT_EQ(last.attachX, r.right);
    EXPECT_EQ(last.layer, 1);
    if (!gap) {
      EXPECT_EQ(gargoyles.front().attachX, r.X);
    }
  }

  for (const bool taken : {false, true}) {
    reset();
    shell(kShellX, kShellY, 12, 8);
    RoomContext& r = context();
    // cx 9, W/4 3: columns 6 and 12; the floor row is solid, so the row above.
    if (taken) generator->mObjectGrids[0].at(6, r.bottom + 1) = 0;
    r.furnish(9);
    std::vector<int> columns;
    for (const WorldObjectInfo& object : OfType(output, "wo/cathedral_candlestick")) {
      columns.push_back(object.x);
      EXPECT_EQ(object.y, r.bottom + 1);
      EXPECT_EQ(object.attachY, r.bottom);
      EXPECT_EQ(object.layer, 0);
    }
    const std::vector<int> expected = taken ? std::vector<int>{12} : std::vector<int>{6, 12};
    EXPECT_EQ(columns, expected);
  }
}

TEST_F(RoomDressing, WaxCandlesFollowTheNoiseAndNeedWidth) {
  // An open floor at row 10; rooms are rectangles over it.
  const auto floorRoom = [&](int width) {
    reset(3);
    paint(0, 10, {std::string(kGridWidth, 's')}, {{'s', "STONE"}});
    rect = sf::IntRect(10, 14, width, 4);
  };
  floorRoom(1);
  context().furnish(10);
  EXPECT_TRUE(output.empty()) << "no candles in a room one cell wide";

  floorRoom(30);
  RoomContext& r = context();
  r.furnish(10);
  ASSERT_FALSE(output.empty());
  std::set<int> columns;
  for (const WorldObjectInfo& object : output) {
    const std::string type = GetResourceName(object.type);
    EXPECT_TRUE(type == "wo/wax_candle_lit" || type == "wo/wax_candle") << type;
    EXPECT_EQ(object.y, 11);
    EXPECT_EQ(object.attachY, 10);
    EXPECT_EQ(object.layer, 0);
    EXPECT_GE(random.noise(0.2 * object.x, 0.2 * object.y, 0.0), 0.0) << object.x;
    EXPECT_TRUE(columns.insert(object.x).second) << "one candle per cell";
  }
}

}  // namespace
}  // namespace tq
