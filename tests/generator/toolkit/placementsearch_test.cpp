// Placement position search over small block pictures: clearance, the cell
// itself, walls behind, and support in each direction with slopes, ladders,
// platforms, cover and ice.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "system/support/package_fixture.h"
#include "tq/common/stringtools.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/system/core/core.h"
#include "tq/world/blockdatabase.h"

namespace tq {
namespace {

// This build's block lists as plain blocks, with the few kinds the search
// tells apart given their collision, geometry and flags.
std::string ExtraKeys(const std::string& name) {
  if (name == "STONE" || name == "CLAY" || name == "BASALT" || name == "ICE_STALAGMITE") {
    return R"(, "collision": "COLLISION_TYPE_FULL")";
  }
  if (name == "CLAY_SLOPE") {
    return R"(, "collision": "COLLISION_TYPE_FULL", "geometry": "GEOMETRY_TYPE_SLOPED", "same_as": "block/clay")";
  }
  if (name == "BASALT_SLOPE") {
    return R"(, "collision": "COLLISION_TYPE_FULL", "geometry": "GEOMETRY_TYPE_SLOPED", "same_as": "block/basalt",)"
           R"( "is_flippable_horizontally": false, "is_flippable_vertically": false)";
  }
  if (name == "LADDER") return R"(, "collision": "COLLISION_TYPE_LADDER")";
  if (name == "PLATFORM") return R"(, "collision": "COLLISION_TYPE_PLATFORM")";
  if (name == "STONE_PLATFORM") return R"(, "collision": "COLLISION_TYPE_STACKABLE")";
  if (name == "MOSS_COVER") return R"(, "collision": "COLLISION_TYPE_NONE", "is_cover": true)";
  return R"(, "collision": "COLLISION_TYPE_NONE")";
}

std::string AddBlocks(test::TestPackage& package, std::span<const char* const> names, bool walls) {
  std::string list;
  for (const char* listName : names) {
    const std::string name = listName;
    const std::string key = ToLower(name);
    const std::string extra = walls ? "" : ExtraKeys(name);
    package.add("block", "block/" + key,
                R"({"name": ")" + name + R"(", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0})" + extra + "}");
    list += (list.empty() ? "\"(block/" : ", \"(block/") + key + ", block)\"";
  }
  return list;
}

class PlacementSearchTest : public test::ResourceCoreTest {
 protected:
  void SetUp() override {
    test::TestPackage p;
    const std::string blocks = AddBlocks(p, ForegroundBlockNames(), false);
    const std::string walls = AddBlocks(p, WallBlockNames(), true);
    p.add("json", "blocks",
          R"~({"sprite_sheet": "(texture/blocks, png)", "block_list": [)~" + blocks + R"(], "wall_list": [)" +
              walls + "]}");
    p.withCoreFiles();
    CoreSystem& core = startWithPackage(p);
    core.loadResources();
    ASSERT_TRUE(core.resourcesLoaded.load());
  }
};

// A grid from a picture, top row first:
//   . air   w air before a wall   # stone   L ladder   P platform
//   K stackable   ^ ice stalagmite   c cover   b basalt slope (never flips)
//   s clay slope   v clay slope flipped vertically   h clay slope flipped
//   horizontally
Array2D<BlockData> Grid(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows[0].size());
  Array2D<BlockData> grid(width, height, BlockData());
  for (int r = 0; r < height; ++r) {
    for (int x = 0; x < width; ++x) {
      BlockData& cell = grid.at(x, height - 1 - r);
      const char c = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
      const char* name = nullptr;
      switch (c) {
        case '#': name = "STONE"; break;
        case 'L': name = "LADDER"; break;
        case 'P': name = "PLATFORM"; break;
        case 'K': name = "STONE_PLATFORM"; break;
        case '^': name = "ICE_STALAGMITE"; break;
        case 'c': name = "MOSS_COVER"; break;
        case 'b': name = "BASALT_SLOPE"; break;
        case 's': case 'v': case 'h': name = "CLAY_SLOPE"; break;
        case 'w': cell.background = Block(FindWallBlockId("CLAY_WALL")); break;
        default: break;
      }
      if (name != nullptr) cell.foreground = Block(FindForegroundBlockId(name));
      cell.foreground.flipV = c == 'v';
      cell.foreground.flipH = c == 'h';
    }
  }
  return grid;
}

struct Search {
  bool acceptSlopes = false;
  int supportLength = 1;
  bool acceptNonSolid = false;
  bool floating = false;
  int dx = 0;
  int dy = -1;
  sf::IntRect clearance{0, 0, 1, 1};
};

struct Case {
  const char* what;
  std::vector<std::string> picture;
  sf::IntRect rect;
  Search search;
  std::vector<std::pair<int, int>> expected;
};

Search Floating(bool floating) {
  Search s;
  s.dx = s.dy = 0;
  s.floating = floating;
  return s;
}
Search Below(bool acceptSlopes, bool acceptNonSolid = false, int length = 1) {
  Search s;
  s.acceptSlopes = acceptSlopes;
  s.acceptNonSolid = acceptNonSolid;
  s.supportLength = length;
  return s;
}
Search Toward(int dx, int dy, bool acceptSlopes = false) {
  Search s;
  s.dx = dx;
  s.dy = dy;
  s.acceptSlopes = acceptSlopes;
  return s;
}
Search Diagonal(bool acceptNonSolid) {
  Search s = Toward(1, -1);
  s.acceptNonSolid = acceptNonSolid;
  return s;
}
Search WithClearance(Search s, sf::IntRect box) {
  s.clearance = box;
  return s;
}

TEST_F(PlacementSearchTest, AcceptsExactlyTheCellsWithRoomAndSupport) {
  const std::vector<std::string> floorRow = {"...", "...", "###"};
  const std::vector<Case> cases = {
      {"empty rect: width 0", floorRow, {0, 2, 0, 3}, Below(false), {}},
      {"empty rect: height 0", floorRow, {0, 2, 3, 0}, Below(false), {}},
      {"empty rect: negative width", floorRow, {2, 2, -2, 3}, Below(false), {}},
      {"scan order: columns from the left, rows from the top", {"..", "#.", ".#", "#."}, {0, 3, 2, 4},
       Below(false), {{0, 3}, {0, 1}, {1, 2}}},
      {"clearance reaching past the grid's right edge", {"..", ".."}, {0, 1, 2, 2},
       WithClearance(Floating(true), {1, 0, 1, 1}), {{0, 1}, {0, 0}}},
      {"clearance reaching above the grid", {"..", ".."}, {0, 1, 1, 2},
       WithClearance(Floating(true), {0, 1, 1, 1}), {{0, 0}}},
      {"cells off the grid: the box leaves the grid", {".."}, {-1, 0, 4, 1}, Floating(true), {{0, 0}, {1, 0}}},
      {"clearance holding a full block; a ladder is free", {"#L", "..", "##"}, {0, 1, 2, 1},
       WithClearance(Below(false), {0, 1, 1, 2}), {{1, 1}}},
      {"no direction, not floating: only before a wall", {"w.", "w."}, {0, 1, 2, 2}, Floating(false),
       {{0, 1}, {0, 0}}},
      {"no direction, floating", {".."}, {0, 0, 2, 1}, Floating(true), {{0, 0}, {1, 0}}},
      {"the cell itself: cover counts as free, a block does not", {"c#.", "###"}, {0, 1, 3, 1}, Below(false),
       {{0, 1}, {2, 1}}},
      {"ladder, platform, stackable below: only with acceptNonSolid", {"....", "LPK#"}, {0, 1, 4, 1},
       Below(false), {{3, 1}}},
      {"ladder, platform, stackable below with acceptNonSolid", {"....", "LPK#"}, {0, 1, 4, 1},
       Below(false, true), {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {"an ice stalagmite never carries", {"..", "^#"}, {0, 1, 2, 1}, Below(true, true), {{1, 1}}},
      {"cover below never carries", {"..", "c#"}, {0, 1, 2, 1}, Below(true, true), {{1, 1}}},
      {"slopes below without acceptSlopes: only flippable and flipped", {"...", "bsv"}, {0, 1, 3, 1},
       Below(false), {{2, 1}}},
      {"slopes below with acceptSlopes", {"...", "bsv"}, {0, 1, 3, 1}, Below(true), {{0, 1}, {1, 1}, {2, 1}}},
      {"support length 2: both cells below", {"...", "#.#", "##."}, {0, 2, 3, 1}, Below(false, false, 2),
       {{0, 2}}},
      {"support length 0 passes at once", {".."}, {0, 0, 2, 1}, Below(false, false, 0), {{0, 0}, {1, 0}}},
      {"support below the grid's bottom row: the outside cell is air", {".."}, {0, 0, 2, 1}, Below(true), {}},
      {"slopes above without acceptSlopes: only upright ones", {"bsv", "..."}, {0, 0, 3, 1}, Toward(0, 1),
       {{1, 0}}},
      {"slopes on the left: unflipped or not flippable", {"b.", "s.", "h."}, {1, 2, 1, 3}, Toward(-1, 0),
       {{1, 2}, {1, 1}}},
      {"slopes on the right: only flipped horizontally", {".b", ".s", ".h"}, {0, 2, 1, 3}, Toward(1, 0),
       {{0, 0}}},
      {"slopes at the side with acceptSlopes", {".b", ".s"}, {0, 1, 1, 2}, Toward(1, 0, true), {{0, 1}, {0, 0}}},
      {"a diagonal direction: a platform only with acceptNonSolid", {"..", ".P"}, {0, 1, 1, 1},
       Toward(1, -1), {}},
      {"a diagonal direction needs only a block", {"..", ".P"}, {0, 1, 1, 1}, Diagonal(true), {{0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Array2D<BlockData> grid = Grid(c.picture);
    const Search& s = c.search;
    const auto found = FindPlacementPositions(grid, c.rect, s.acceptSlopes, s.supportLength, s.acceptNonSolid,
                                              s.floating, s.dx, s.dy, s.clearance.left, s.clearance.top,
                                              s.clearance.width, s.clearance.height);
    std::vector<std::pair<int, int>> cells;
    for (const auto& p : found) cells.emplace_back(p.x, p.y);
    EXPECT_EQ(cells, c.expected);
  }
}

TEST_F(PlacementSearchTest, FloorPositionsOverAFlatFloorAreOnePerColumn) {
  Array2D<BlockData> grid(12, 24, BlockData());
  for (int x = 0; x < 10; ++x) grid.at(x, 10).foreground = Block(FindForegroundBlockId("STONE"));
  std::vector<sf::Vector2<int>> expected;
  for (int x = 0; x < 10; ++x) expected.emplace_back(x, 11);
  EXPECT_EQ(FindFloorPositions(grid, {0, 20, 10, 20}, false), expected);
}

}  // namespace
}  // namespace tq
