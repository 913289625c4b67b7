// Furnishing whole rooms by kind: requests that change nothing, the kinds'
// block rewrites, wall figures, gold rooms, the floor styles and features,
// the objects of the kinds and reproducibility.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "generator/support/room_fixture.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"

namespace tq {
namespace {

using test::DrawsBetween;
using test::OfType;
using test::SameCells;

// The room most cases use: 12 by 10, columns 4..15, rows 11..20, centre
// (9, 15).
constexpr int kX = 4;
constexpr int kY = 20;
constexpr int kW = 12;
constexpr int kH = 10;
constexpr int kRight = kX + kW - 1;
constexpr int kBottom = kY - kH + 1;

class RoomFurnishing : public test::RoomTest {
 protected:
  void SetUp() override {
    test::RoomTest::SetUp();
    registerRoomTemplates();
  }
};

struct Cell {
  int x, y;
  bool wall;
  const char* name;  // null: air
  int variant;       // -1: any
};

TEST_F(RoomFurnishing, RequestsThatChangeNothing) {
  const struct {
    const char* what;
    int kind, furnished;
    bool floorFeatures, foreignWall;
  } cases[] = {
      {"kind 10, unfurnished, no floor feature", 10, 0, false, false},
      {"kind 1 without a material back wall", 1, 0, false, true},
      {"kind 0", 0, 1, true, false},
      {"kind 23", 23, 1, true, false},
      {"kind -1", -1, 1, true, false},
  };
  for (const auto& c : cases) {
    reset();
    shell(kX, kY, kW, kH);
    if (c.foreignWall) {
      for (int x = kX; x <= kRight; ++x) {
        for (int y = kBottom; y <= kY; ++y) grid().at(x, y).background = Block(Wall("CLAY_WALL"));
      }
    }
    const Array2D<BlockData> before = grid();
    const Random drawn = random;
    const std::vector<WorldObjectInfo> objects = furnish(request(c.kind, 0, c.furnished, c.floorFeatures));
    EXPECT_TRUE(SameCells(before, grid())) << c.what;
    EXPECT_TRUE(objects.empty()) << c.what;
    EXPECT_EQ(DrawsBetween(drawn, random), 0) << c.what;
  }
}

TEST_F(RoomFurnishing, KindsRewriteTheirBlocks) {
  const struct {
    int kind, material;
    std::vector<Cell> cells;
  } cases[] = {
      {1, 0, {{9, 15, true, "BLUESTONE_FROZEN_WALL", -1}, {kX, kBottom, true, "BLUESTONE_FROZEN_WALL", -1}}},
      {1, 1, {{9, 15, true, "BLUESTONE_FROZEN_WALL", -1}}},
      {4,
       0,
       {{9, 15, true, "CRAG_WALL", -1},
        {9, kBottom, false, "GRAYSTONE_FLOOR", -1},
        {9, kY, false, "GRAYSTONE_FLOOR", -1},
        {kX, 15, false, "STONE_BRICK", -1},
        {9, 15, false, nullptr, -1}}},
      {9,
       0,
       {{9, kBottom, false, "BLUESTONE_BRICK", -1},
        {kX, kBottom, false, "BLUESTONE_BRICK", -1},
        {kX, kBottom + 2, false, "BLUESTONE_DECORATIVE", -1},
        {kRight, kBottom + 2, false, "BLUESTONE_DECORATIVE", -1},
        {kX, kBottom + 3, false, "GRAYSTONE", -1},
        {9, kY, false, "GRAYSTONE", -1},
        {9, kBottom + 1, true, "BLUESTONE_RAISED_WIDE_WALL", -1},
        {9, kBottom + 2, true, "BLUESTONE_DECORATIVE_STRIP_WALL", -1}}},
      {13,
       0,
       {{9, kBottom, false, "WOOD_PLANKS", -1},
        {kX, kBottom, false, "WOOD_PLANKS", -1},
        {9, kY, false, "GRAYSTONE", -1}}},
      {14,
       0,
       {{kX, kBottom, false, "GRAYSTONE_DECORATIVE", 2},
        {kRight, kY, false, "GRAYSTONE_DECORATIVE", 2},
        {9, kBottom, false, "GRAYSTONE", -1},
        {kX + 1, kY - 1, false, "GRAYSTONE_LEDGE", 1},
        {kRight - 1, kY - 1, false, "GRAYSTONE_LEDGE", 0}}},
      {15,
       0,
       {{9, kBottom, false, "GOLD_FLOOR", -1},
        {kX, kBottom, false, "GOLD_FLOOR", -1},
        {kX, kY, false, "GOLD_DECORATIVE", 0},
        {kRight, kY, false, "GOLD_DECORATIVE", 1},
        {9, kY, false, "GOLD_ROOF", -1},
        {kX, 15, false, "GOLD_BLOCK", -1},
        {9, 18, true, "GOLD_WALL", -1}}},
      {15, 1, {{kX, 15, false, "GOLD_BLOCK", -1}, {9, 18, true, "GOLD_WALL", -1}}},
      {16,
       0,
       {{kX, kBottom, false, "GRAYSTONE_DECORATIVE", 2},
        {kRight, kBottom, false, "GRAYSTONE_DECORATIVE", 2},
        {kX + 2, kY, false, "GRAYSTONE_DECORATIVE", 2},
        {kX + 10, kY, false, "GRAYSTONE_DECORATIVE", 2},
        {kX + 1, kY, false, "GRAYSTONE", -1}}},
      {17,
       0,
       {{9, kBottom, false, "WOOD_BEAM_DARK", -1},
        {9, kY, false, "WOOD_BEAM_DARK", -1},
        {kX, kBottom, false, "GRAYSTONE_DECORATIVE", 2},
        {kX, kBottom + 1, false, "BOOKSHELF", -1},
        {kX + 1, kBottom + 1, false, "BOOKSHELF", -1},
        {kRight, kY - 1, false, "BOOKSHELF", -1},
        {kRight - 1, kY - 1, false, "BOOKSHELF", -1},
        {kX + 1, kBottom + 1, true, "BLUESTONE_RAISED_WIDE_WALL", -1}}},
  };
  for (const auto& c : cases) {
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
      const std::string what = "kind " + std::to_string(c.kind) + " material " + std::to_string(c.material);
      reset(seed);
      shell(kX, kY, kW, kH, c.material);
      furnish(request(c.kind, c.material, 0));
      for (const Cell& cell : c.cells) {
        const Block& block = cell.wall ? wall(cell.x, cell.y) : fg(cell.x, cell.y);
        const std::uint16_t type = cell.name == nullptr ? 0 : (cell.wall ? Wall(cell.name) : Fg(cell.name));
        EXPECT_EQ(block.type, type) << what << " at " << cell.x << "," << cell.y;
        if (cell.variant >= 0) {
          EXPECT_EQ(block.variant, cell.variant) << what << " at " << cell.x << "," << cell.y;
        }
      }
    }
  }
}

TEST_F(RoomFurnishing, WallFiguresInTheMiddleOrInAGrid) {
  // Rooms 8 high at (4, 20): rows 13..20, centre row 16.
  const struct {
    const char* what;
    int width;
    bool grid;
    std::vector<int> columns;  // without the grid; the grid is every other cell
  } cases[] = {
      {"odd width: two figures, one sprite", 5, false, {4, 7}},
      {"even width: one figure", 6, false, {6}},
      {"a grid", 6, true, {}},
  };
  for (const auto& c : cases) {
    int runs = 0;
    for (std::uint32_t seed = 1; seed <= 40 && runs < 3; ++seed) {
      Random probe(seed);
      probe.uniform();  // the border flag
      if ((probe.uniform() < 0.3) != c.grid) continue;
      ++runs;
      reset(seed);
      shell(kX, kY, c.width, 8);
      const std::vector<WorldObjectInfo> figures = OfType(furnish(request(7)), "wo/wall_figure");
      std::set<std::pair<int, int>> cells;
      std::set<std::string> sprites;
      for (const WorldObjectInfo& figure : figures) {
        cells.emplace(figure.x, figure.y);
        sprites.insert(GetResourceName(figure.sprite));
        EXPECT_EQ(figure.layer, 1) << c.what;
      }
      std::set<std::pair<int, int>> expected;
      if (c.grid) {
        for (int x = kX; x <= kX + c.width - 2; x += 2) {
          for (int y = kY - 7; y <= kY - 1; y += 2) expected.emplace(x, y);
        }
      } else {
        for (const int x : c.columns) expected.emplace(x, 16);
        EXPECT_EQ(sprites.size(), 1u) << c.what;
      }
      EXPECT_EQ(cells, expected) << c.what << " seed " << seed;
      for (const std::string& sprite : sprites) EXPECT_EQ(sprite.rfind("sprite/wo/bluestone_wall_figure_", 0), 0u);
    }
    EXPECT_EQ(runs, 3) << c.what;
  }
}

TEST_F(RoomFurnishing, GoldRoomArchesAndPatchesBySize) {
  struct Patch {
    int x, y, variant;
  };
  const struct {
    int width;
    std::vector<std::pair<int, const char*>> arches;  // column, sprite
    std::vector<Patch> patches;
    std::vector<std::pair<int, int>> plain;  // cells left GOLD_WALL
  } cases[] = {
      // mid = 12; the lower patches at columns 10 and 14, rows 15 and 16;
      // the upper one at column 12, rows 19 and 20.
      {16,
       {{12, "sprite/wo/golden_arch_tall"}, {8, "sprite/wo/golden_arch_short"}, {15, "sprite/wo/golden_arch_short"}},
       {{10, 15, 2}, {11, 15, 3}, {10, 16, 0}, {11, 16, 1}, {14, 15, 2}, {15, 16, 1}, {12, 19, 6}, {13, 19, 7},
        {12, 20, 4}, {13, 20, 5}},
       {}},
      // mid = 8.
      {9, {{8, "sprite/wo/golden_arch_tall"}}, {{8, 19, 6}, {9, 20, 5}}, {{6, 15}, {7, 16}, {10, 15}}},
  };
  for (const auto& c : cases) {
    reset();
    shell(kX, kY, c.width, 10);
    const std::vector<WorldObjectInfo> objects = furnish(request(15, 0, 0));
    std::set<std::pair<int, std::string>> arches;
    for (const WorldObjectInfo& object : OfType(objects, "wo/wall_decoration")) {
      arches.emplace(object.x, GetResourceName(object.sprite));
      EXPECT_EQ(object.y, kY - 9 + 1);
      EXPECT_EQ(object.layer, 1);
    }
    EXPECT_EQ(arches, (std::set<std::pair<int, std::string>>(c.arches.begin(), c.arches.end()))) << c.width;
    for (const Patch& p : c.patches) {
      EXPECT_EQ(wall(p.x, p.y).type, Wall("GOLD_WALL_DECORATIVE")) << c.width << " at " << p.x << "," << p.y;
      EXPECT_EQ(wall(p.x, p.y).variant, p.variant) << c.width << " at " << p.x << "," << p.y;
    }
    for (const auto& [x, y] : c.plain) EXPECT_EQ(wall(x, y).type, Wall("GOLD_WALL")) << c.width;
  }
}

TEST_F(RoomFurnishing, CragRoomLaysAWalkwayOnlyIntoOpenCellsBelow) {
  shell(kX, kY, kW, kH);
  // The row under the floor (row 10) is stone; two cells of it are open.
  paint(6, kBottom - 1, {"  "}, {});
  furnish(request(4, 0, 0));
  EXPECT_EQ(fg(6, kBottom - 1).type, Fg("PLATFORM"));
  EXPECT_EQ(fg(7, kBottom - 1).type, Fg("PLATFORM"));
  EXPECT_EQ(fg(8, kBottom - 1).type, Fg("STONE"));
  EXPECT_EQ(fg(kX - 1, kBottom - 1), Block()) << "nothing beside the room";
}

TEST_F(RoomFurnishing, FloorStylesByKind) {
  const struct {
    int kind;
    std::set<int> styles;
  } cases[] = {
      {1, {0, 1, 2, 6}}, {3, {0, 1, 2, 6}}, {6, {0, 7, 1, 2, 6}}, {8, {4}},    {9, {3}},
      {10, {5}},         {11, {1}},         {18, {0, 1, 2}},       {19, {0, 1}}, {21, {0, 8}},
      {4, {0}},          {7, {0}},          {20, {0}},             {22, {0}},    {30, {0}},
  };
  shell(kX, kY, kW, kH);
  for (const auto& c : cases) {
    RoomContext& r = context(0, c.kind);
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
      random = Random(seed);
      const Random before = random;
      seen.insert(ChooseFloorStyle(r));
      if (c.styles.size() == 1) {
        EXPECT_EQ(DrawsBetween(before, random), 0) << "kind " << c.kind;
      }
    }
    EXPECT_EQ(seen, c.styles) << "kind " << c.kind;
  }
}

TEST_F(RoomFurnishing, DaisStylesBuildTheirOwnBlocks) {
  // Room 13 by 10: columns 4..16, rows 11..20, centre column 10.
  const struct {
    int style;
    std::set<std::string> blocks;  // what the raised row may hold
  } cases[] = {
      {1, {"STONE_BRICK_SLOPE", "GRAYSTONE_FLOOR", "GRAYSTONE_STEP"}},
      {3, {"BLUESTONE_BRICK"}},
      {4, {"WOOD_PLANKS"}},
      {5, {"GOLD_DECORATIVE", "GOLD_ROOF"}},
      {8, {"REDSTONE_STAIRS", "PYRESLAB"}},
  };
  for (const auto& c : cases) {
    bool hollowSeen = false;
    // Seeds far apart: neighbouring seeds make alike first draws.
    for (std::uint32_t seed = 7919; seed <= 12 * 7919; seed += 7919) {
      reset(seed);
      shell(kX, kY, 13, 10);
      RoomContext& r = context(0, 3);
      BuildFloorFeature(r, c.style);
      std::set<std::uint16_t> allowed;
      for (const std::string& name : c.blocks) allowed.insert(Fg(name.c_str()));
      int raised = 0;
      for (int x = r.X + 1; x <= r.right - 1; ++x) {
        const Block& b = fg(x, r.bottom + 1);
        if (b == Block()) continue;
        ++raised;
        EXPECT_EQ(allowed.count(b.type), 1u) << "style " << c.style << " at " << x;
        EXPECT_GE(x, r.cx - 4) << "style " << c.style;
        EXPECT_LE(x, r.cx + 4) << "style " << c.style;
        if (c.style == 3) {
          EXPECT_TRUE(b.aux1 == 2 || b.aux1 == 3);
        }
      }
      EXPECT_GT(raised, 0) << "style " << c.style;
      for (int x = r.X + 1; x <= r.right - 1; ++x) hollowSeen = hollowSeen || fg(x, r.bottom) == Block();
      if (c.style != 8) continue;
      // Stairs up at both ends, slabs between, never an arch.
      int left = r.X + 1;
      while (fg(left, r.bottom + 1) == Block()) ++left;
      int right = r.right - 1;
      while (fg(right, r.bottom + 1) == Block()) --right;
      EXPECT_EQ(fg(left, r.bottom + 1).type, Fg("REDSTONE_STAIRS"));
      EXPECT_FALSE(fg(left, r.bottom + 1).flipH);
      EXPECT_EQ(fg(right, r.bottom + 1).type, Fg("REDSTONE_STAIRS"));
      EXPECT_TRUE(fg(right, r.bottom + 1).flipH);
      for (int x = left + 1; x < right; ++x) EXPECT_EQ(fg(x, r.bottom + 1).type, Fg("PYRESLAB")) << x;
    }
    EXPECT_EQ(hollowSeen, c.style != 8) << "style " << c.style << ": an arch now and then";
  }

  // Too narrow, or a gap in the floor: no dais and no draw.
  for (const int style : {1, 3, 4, 5, 8}) {
    for (const bool gap : {false, true}) {
      reset();
      shell(kX, kY, gap ? 13 : 6, 10);
      if (gap) paint(kX + 3, kBottom, {" "}, {});
      const Array2D<BlockData> before = grid();
      const Random drawn = random;
      BuildFloorFeature(context(0, 3), style);
      EXPECT_TRUE(SameCells(before, grid())) << "style " << style << (gap ? " over a gap" : " in a narrow room");
      EXPECT_EQ(DrawsBetween(drawn, random), 0) << "style " << style;
    }
  }
}

TEST_F(RoomFurnishing, ShelvesAndBumps) {
  // Shelves: one run through the centre column, five rows above the floor
  // or five below the ceiling; none in a room 8 high.
  for (const int style : {2, 6}) {
    const std::uint16_t type = Fg(style == 6 ? "WOOD_BEAM_DARK" : "GRAYSTONE_STEP");
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      reset(seed);
      shell(kX, kY, 13, 10);
      RoomContext& r = context(0, 3);
      BuildFloorFeature(r, style);
      const bool low = fg(r.cx, r.bottom + 5).type == type;
      const bool high = fg(r.cx, r.Y - 5).type == type;
      EXPECT_NE(low, high) << "style " << style << " seed " << seed;
    }
    reset();
    shell(kX, kY, 13, 8);
    const Array2D<BlockData> before = grid();
    BuildFloorFeature(context(0, 3), style);
    EXPECT_TRUE(SameCells(before, grid())) << "style " << style << " in a low room";
  }

  // Bumps of the floor's block and dips into it, away from the walls.
  bool bumped = false;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    reset(seed);
    shell(kX, kY, 16, 8);
    const Array2D<BlockData> before = grid();
    RoomContext& r = context(0, 6);
    BuildFloorFeature(r, 7);
    for (int x = 0; x < kGridWidth; ++x) {
      for (int y = 0; y < kGridHeight; ++y) {
        if (before.at(x, y).foreground == fg(x, y)) continue;
        EXPECT_GE(x, r.X + 2) << seed;
        EXPECT_LE(x, r.right - 2) << seed;
        if (y == r.bottom) {
          EXPECT_EQ(fg(x, y), Block()) << "a dip at " << x;
        } else {
          EXPECT_TRUE(y == r.bottom + 1 || y == r.bottom + 2) << y;
          EXPECT_EQ(fg(x, y).type, Fg("GRAYSTONE")) << "a bump at " << x << "," << y;
          bumped = true;
        }
      }
    }
  }
  EXPECT_TRUE(bumped);

  // A room without a floor gets no bumps and draws nothing.
  reset();
  shell(kX, kY, 16, 8);
  paint(kX + 1, kY - 7, {std::string(14, ' ')}, {});
  const Array2D<BlockData> before = grid();
  const Random drawn = random;
  BuildFloorFeature(context(0, 6), 7);
  EXPECT_TRUE(SameCells(before, grid()));
  EXPECT_EQ(DrawsBetween(drawn, random), 0);
}

TEST_F(RoomFurnishing, RedstoneDaisAlwaysBringsAnAltar) {
  // Kind 21 gets a redstone dais (style 8) one time in eight, and then
  // always tries an altar; its other sets never stamp one.
  int daises = 0;
  for (std::uint32_t seed = 1; seed <= 120; ++seed) {
    reset(seed);
    shell(kX, kY, 14, 10, 1);
    furnish(request(21, 1, 1, true));
    const bool dais = fg(kX + 7, kBottom + 1).type == Fg("PYRESLAB");
    bool altar = false;
    for (int x = kX; x < kX + 14; ++x) {
      for (int y = kBottom; y <= kY; ++y) altar = altar || fg(x, y).type == Fg("ALTAR");
    }
    EXPECT_EQ(altar, dais) << "seed " << seed;
    daises += dais ? 1 : 0;
  }
  EXPECT_GT(daises, 0);
}

TEST_F(RoomFurnishing, ObjectsOfTheKinds) {
  using Layers = std::map<std::string, int>;  // allowed type: its layer
  const Layers tables = {{"wo/table_1", 0}, {"wo/table_2", 0}, {"wo/chair_left", 0}, {"wo/chair_right", 0},
                         {"wo/chair_plush_left", 0}, {"wo/chair_plush_right", 0}};
  const auto with = [](Layers a, const Layers& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  const Layers walls = {{"wo/painting", 1}, {"wo/window_small_bluestone", 1}, {"wo/window_medium_bluestone", 1},
                        {"wo/tapestry_red", 1}, {"wo/tapestry_green", 1}, {"wo/tapestry_blue", 1},
                        {"wo/wooden_support_small", 1}};
  const struct {
    int kind;
    Layers allowed;
  } cases[] = {
      {1, {{"wo/frozen_junk", 0}}},
      {10, {{"wo/golden_jar", 0}}},
      {12, with(with(tables, walls),
                {{"wo/sack", 0}, {"wo/sack_big", 0}, {"wo/hanging_cloth_4", 0}, {"wo/hanging_herbs", 0},
                 {"wo/hanging_garlic", 0}, {"wo/hanging_pouch", 0}})},
      {13, with(walls, {{"wo/spike_bone", 0}, {"wo/bones", 0}, {"wo/bones_pile_bg", 1}})},
      {14, with(walls, {{"wo/bones", 0}, {"wo/lamp_stone", 0}, {"wo/brazier", 0}, {"wo/bones_pile_bg", 1},
                        {"wo/shackles_empty", 1}, {"wo/shackles_skeleton", 1}})},
  };
  for (const auto& c : cases) {
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      reset(seed);
      shell(kX, kY, kW, kH);
      for (const WorldObjectInfo& object : furnish(request(c.kind))) {
        const std::string type = GetResourceName(object.type);
        seen.insert(type);
        const auto entry = c.allowed.find(type);
        if (entry == c.allowed.end()) {
          ADD_FAILURE() << "kind " << c.kind << " placed " << type;
          continue;
        }
        EXPECT_EQ(object.layer, entry->second) << "kind " << c.kind << ": " << type;
        if (type.rfind("wo/hanging_", 0) == 0) {
          EXPECT_EQ(object.attachY, object.y + 1) << type;
          EXPECT_EQ(object.attachY, kY) << "hangs from the ceiling";
        } else if (object.layer == 0) {
          EXPECT_EQ(object.attachY, object.y - 1) << type << " stands on a floor";
        }
        if (c.kind == 10) {
          EXPECT_TRUE(object.x == kX + 2 || object.x == kRight - 2) << object.x;
          EXPECT_EQ(object.y, kBottom + 1);
        }
      }
    }
    EXPECT_FALSE(seen.empty()) << "kind " << c.kind;
  }
}

TEST_F(RoomFurnishing, OneSeedTwiceGivesTheSameRoom) {
  using Placed = std::tuple<std::string, std::string, int, int, int, int, int>;
  const auto run = [&](int kind, int material) {
    reset(1234u + static_cast<std::uint32_t>(kind));
    shell(kX, kY, 14, 12, material);
    std::vector<Placed> placed;
    for (const WorldObjectInfo& o : furnish(request(kind, material, 1, true))) {
      placed.emplace_back(GetResourceName(o.type), GetResourceName(o.sprite), o.x, o.y, o.attachX, o.attachY,
                          o.layer);
    }
    return std::make_tuple(grid(), placed, random.state);
  };
  for (int kind = 1; kind <= 22; ++kind) {
    for (const int material : {0, 1}) {
      const auto first = run(kind, material);
      const auto second = run(kind, material);
      EXPECT_TRUE(SameCells(std::get<0>(first), std::get<0>(second))) << "kind " << kind << " material " << material;
      EXPECT_EQ(std::get<1>(first), std::get<1>(second)) << "kind " << kind << " material " << material;
      EXPECT_EQ(std::get<2>(first), std::get<2>(second)) << "kind " << kind << " material " << material;
    }
  }
}

}  // namespace
}  // namespace tq
