// The templates of the surface connector, read from the built default
// package: signposts, ladder pieces, bridge supports, clods and the
// decorations scattered on its ground. Each loads by the name generation asks
// for, carries the named cells its stamp reads, and stamped the way the
// connector stamps it leaves those cells usable: a sign or tombstone on open
// ground, a bridge post on a cliff edge, ladder pieces whose rungs meet when
// stacked up a wall.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "content/support/runtime_core.h"
#include "content/support/template_checks.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/array2d.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/wgarch.h"

namespace tq {
namespace {

constexpr int kGridSide = 128;
constexpr int kGround = 40;  // rows 0 .. kGround - 1 are ground

std::vector<std::string> NameSeries(const std::string& stem, int count, const std::string& suffix = "") {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i) + suffix);
  return names;
}

std::vector<std::string> Posts() {
  return {"template/connectors/town_post",      "template/connectors/town_post_2",
          "template/connectors/town_post_3",    "template/connectors/forest_post",
          "template/connectors/forest_post_2",  "template/connectors/forest_post_3",
          "template/connectors/mesa_post",      "template/connectors/mesa_post_2",
          "template/connectors/mesa_post_3",    "template/connectors/veil_post",
          "template/connectors_new/lava_post_1", "template/connectors_new/lava_post_2",
          "template/connectors_new/lava_post_3"};
}

const std::string kSc = "template/surface_connector/";

std::vector<std::string> Ladders() {
  std::vector<std::string> names = NameSeries(kSc + "ladd_", 4);
  for (const std::string& n : NameSeries(kSc + "ladd_", 4, "_x")) names.push_back(n);
  return names;
}

// Left supports are mirrored for the right rim; the one right support is not.
const std::vector<std::pair<std::string, bool>>& Supports() {
  static const std::vector<std::pair<std::string, bool>> supports = {
      {kSc + "bridge_wood_1_left", false},  {kSc + "bridge_wood_2_left", false},
      {kSc + "bridge_stone_1_left", false}, {kSc + "bridge_stone_2_left", false},
      {kSc + "bridge_wood_3_right", true}};
  return supports;
}

std::vector<std::string> Graves() { return NameSeries(kSc + "grave_", 3); }

// Every template with the elements its stamp reads.
std::vector<std::pair<std::string, std::vector<std::string>>> Everything() {
  std::vector<std::pair<std::string, std::vector<std::string>>> all;
  for (const std::string& n : Posts()) all.push_back({n, {"signpost"}});
  for (const std::string& n : Ladders()) all.push_back({n, {}});
  for (const auto& [n, right] : Supports()) all.push_back({n, {"bridge", "ladder"}});
  for (const std::string& n : Graves()) all.push_back({n, {"tombstone"}});
  for (const auto& [stem, count] : std::vector<std::pair<std::string, int>>{{"dirt_clod_", 4},
                                                                           {"stone_clod_", 5},
                                                                           {"ruins_", 6},
                                                                           {"wood_hut_", 6},
                                                                           {"wood_totem_", 3},
                                                                           {"bone_growth_", 6}}) {
    for (const std::string& n : NameSeries(kSc + stem, count)) all.push_back({n, {}});
  }
  return all;
}

const Template& Get(const std::string& name) {
  const Template* t = GetTemplate(GetResourceID(name));
  if (t == nullptr) throw std::runtime_error("missing template " + name);
  return *t;
}

const BlockInfo& Info(const BlockData& cell) { return GetBlockInfo(cell.foreground.type, true); }
bool HasSolidBlock(const BlockData& cell) { return cell.foreground.type != 0 && Info(cell).isSolid(); }
bool Open(const BlockData& cell) { return cell.foreground.type == 0; }
bool IsLadder(const BlockData& cell) {
  return cell.foreground.type != 0 && Info(cell).collision == COLLISION_TYPE_LADDER;
}

// Ground of `block` in columns [from, to), marked as the connector fills it.
void FillGround(Array2D<BlockData>& grid, int from, int to, const char* block) {
  for (int x = from; x < to; ++x) {
    for (int y = 0; y < kGround; ++y) {
      grid.at(x, y).foreground = Block(FindForegroundBlockId(block));
      grid.at(x, y).foregroundExtra = 1;
    }
  }
}

sf::Vector2i Cell(const Template& t, const char* element, bool flip, sf::Vector2i origin) {
  const Template::Element e = t.getElement(element, flip);
  return {origin.x + static_cast<int>(e.x), origin.y + static_cast<int>(e.y)};
}

using SurfaceTemplates = test::LoadedPackageSuite;

TEST_F(SurfaceTemplates, EachLoadsWithItsBlocksObjectsAndElements) {
  for (const auto& [name, elements] : Everything()) {
    SCOPED_TRACE(name);
    const Template* t = test::ExpectCleanTemplate(name);
    ASSERT_NE(t, nullptr);
    for (const std::string& element : elements) {
      EXPECT_TRUE(t->hasElement(element)) << element;
    }
  }
}

// A post stands with its anchor on the ground's top row, a grave on the
// first open row; the sign and the tombstone need open air on solid ground.
TEST_F(SurfaceTemplates, SignsAndTombstonesStandInTheOpenOnSolidGround) {
  struct Case {
    std::string name;
    const char* element;
    int row;
    bool markGround;
  };
  std::vector<Case> cases;
  for (const std::string& n : Posts()) cases.push_back({n, "signpost", kGround - 1, true});
  for (const std::string& n : Graves()) cases.push_back({n, "tombstone", kGround, false});
  for (const Case& c : cases) {
    const Template& t = Get(c.name);
    for (const bool flip : {false, true}) {
      SCOPED_TRACE(c.name + (flip ? " mirrored" : ""));
      Array2D<BlockData> grid(kGridSide, kGridSide, BlockData());
      FillGround(grid, 0, kGridSide, "SOIL");
      Random random(3);
      StampOptions options;
      options.flip = flip;
      options.markGround = c.markGround;
      const StampResult r = StampTemplate(grid, random, &t, kGridSide / 2, c.row, StampMode::Normal, options);
      ASSERT_TRUE(r.success);
      const sf::Vector2i at = Cell(t, c.element, flip, r.origin);
      EXPECT_TRUE(Open(grid.at(at.x, at.y))) << at.x << "," << at.y;
      EXPECT_TRUE(Open(grid.at(at.x, at.y + 1)));
      EXPECT_TRUE(HasSolidBlock(grid.at(at.x, at.y - 1)));
    }
  }
}

// The supports stand on the rims of a pit, anchored on each rim's corner
// cell. The bridge's first post needs a cliff edge (nothing full beside it
// or beside the cell it stands on), and the hanging ladder an empty cell.
TEST_F(SurfaceTemplates, BridgeSupportsLeaveACliffEdgeAndRoomForTheLadder) {
  constexpr int kLeftRim = 40;  // last column of the left rim
  constexpr int kRightRim = 71;  // first column of the right rim
  for (const auto& [name, rightSide] : Supports()) {
    const Template& t = Get(name);
    for (const bool right : {false, true}) {
      if (rightSide && !right) continue;
      SCOPED_TRACE(name + (right ? " on the right rim" : " on the left rim"));
      Array2D<BlockData> grid(kGridSide, kGridSide, BlockData());
      FillGround(grid, 0, kLeftRim + 1, "SOIL");
      FillGround(grid, kRightRim, kGridSide, "SOIL");
      Random random(3);
      StampOptions options;
      options.flip = right && !rightSide;
      options.replaceBlocks = true;
      options.replacementMode = BlockReplacementMode::Map;
      const StampResult r = StampTemplate(grid, random, &t, right ? kRightRim : kLeftRim, kGround - 1,
                                          StampMode::Normal, options);
      ASSERT_TRUE(r.success);
      const int pit = right ? -1 : 1;
      const sf::Vector2i bridge = Cell(t, "bridge", options.flip, r.origin);
      EXPECT_EQ(bridge.y, kGround) << "the bridge runs at the rims' level";
      EXPECT_TRUE(Open(grid.at(bridge.x, bridge.y)));
      EXPECT_TRUE(HasSolidBlock(grid.at(bridge.x, bridge.y - 1)));
      for (const int dy : {0, -1}) {
        EXPECT_FALSE(GetBlockInfo(grid.at(bridge.x + pit, bridge.y + dy).foreground.type, true).isFullGeometry());
      }
      const sf::Vector2i ladder = Cell(t, "ladder", options.flip, r.origin);
      EXPECT_TRUE(ladder.x > kLeftRim && ladder.x < kRightRim) << "hangs over the pit";
      EXPECT_TRUE(Open(grid.at(ladder.x, ladder.y)));
      EXPECT_LT(ladder.y, bridge.y - 1);
    }
  }
}

// Ladder pieces are stacked up a wall, each on the top row of the one below
// and up to three columns nearer the wall. Whatever two pieces meet, in
// either facing, the rungs join into one ladder and the earth behind them
// reaches the wall.
TEST_F(SurfaceTemplates, LadderPiecesStackIntoOneClimbUpTheWall) {
  const std::vector<std::string> names = Ladders();
  constexpr int kBottom = 20;
  for (const bool facesRight : {true, false}) {
    const int toWall = facesRight ? 1 : -1;
    for (const std::string& lower : names) {
      for (const std::string& upper : names) {
        for (int shift = 0; shift <= 3; ++shift) {
          SCOPED_TRACE(lower + " under " + upper + ", shifted " + std::to_string(shift) +
                       (facesRight ? ", facing right" : ", facing left"));
          Array2D<BlockData> grid(kGridSide, kGridSide, BlockData());
          Random random(3);
          StampOptions options;
          options.flip = !facesRight;
          options.replaceBlocks = true;
          options.markGround = true;
          options.replacementMode = BlockReplacementMode::Map;
          const int x0 = kGridSide / 2;
          const StampResult a =
              StampTemplate(grid, random, &Get(lower), x0, kBottom, StampMode::Normal, options);
          ASSERT_TRUE(a.success);
          ASSERT_GT(a.bounds.height, 0);
          const int y1 = kBottom + a.bounds.height;
          const StampResult b =
              StampTemplate(grid, random, &Get(upper), x0 + toWall * shift, y1, StampMode::Normal, options);
          ASSERT_TRUE(b.success);
          const int top = y1 + b.bounds.height;

          // Rungs from the lowest ladder cell reach the top row, moving only
          // through ladder cells.
          std::vector<sf::Vector2i> todo;
          for (int x = 0; x < kGridSide && todo.empty(); ++x) {
            for (int y = kBottom; y <= kBottom + 1; ++y) {
              if (IsLadder(grid.at(x, y))) todo.push_back({x, y});
            }
          }
          ASSERT_FALSE(todo.empty()) << "no ladder at the foot";
          std::vector<std::vector<bool>> seen(kGridSide, std::vector<bool>(kGridSide, false));
          seen[todo[0].x][todo[0].y] = true;
          bool reached = false;
          while (!todo.empty()) {
            const sf::Vector2i p = todo.back();
            todo.pop_back();
            reached = reached || p.y == top;
            for (const sf::Vector2i d : {sf::Vector2i(1, 0), sf::Vector2i(-1, 0), sf::Vector2i(0, 1),
                                         sf::Vector2i(0, -1)}) {
              const sf::Vector2i q = p + d;
              if (!grid.inBounds(q.x, q.y) || seen[q.x][q.y] || !IsLadder(grid.at(q.x, q.y))) continue;
              seen[q.x][q.y] = true;
              todo.push_back(q);
            }
          }
          EXPECT_TRUE(reached);

          // Facing right a piece stands off - 1 columns short of the wall,
          // facing left off columns; off reaches 6 at the foot.
          const int wall = x0 + toWall * (facesRight ? 5 : 6);
          EXPECT_TRUE(HasSolidBlock(grid.at(wall - toWall, kBottom + 1))) << "earth reaches the wall";
        }
      }
    }
  }
}

}  // namespace
}  // namespace tq
