// The templates of the tunnel connectors, read from the built default
// package: the entrances at the tunnel's ends, the theme pieces scattered on
// its floor and roof, and the boulders. Each loads by the name generation
// asks for, with the points generation reads. An entrance is stamped the way
// the connectors stamp it, mirrored or not, beside a tunnel dug the way they
// dig it: its door must stand on a floor with room round it and open onto
// the tunnel, or the region's door is buried or cut off.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/support/runtime_core.h"
#include "content/support/template_checks.h"
#include "content/support/template_helpers.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/array2d.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldqueries.h"

namespace tq {
namespace {

using test::Numbered;

std::vector<std::string> Entrances() {
  std::vector<std::string> names;
  for (const char* style : {"cave", "ruins", "forest", "lava"}) {
    names.push_back(std::string("template/connectors/") + style + "_tunnel_entrance");
  }
  return names;
}

const std::string kTheme = "template/tunnel_connector/";

std::vector<std::string> ThemePieces() {
  std::vector<std::string> names;
  for (const auto& [stem, count] : std::initializer_list<std::pair<const char*, int>>{
           {"growth_rock_", 3}, {"growth_urock_", 3}, {"moss_chunk_", 2}, {"moss_pool_", 5}, {"moss_stone_", 5},
           {"moss_ustone_", 4}, {"sewer_pool_", 7}, {"urock_", 7}, {"mine_struct_", 4},
           {"mine_struct_small_", 3}, {"mine_ustruct_", 3}}) {
    for (std::string& name : Numbered(kTheme + stem, count)) names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::string> MineRoofs() { return Numbered(kTheme + "mine_ustruct_", 3); }

std::vector<std::string> Boulders() {
  std::vector<std::string> names = Numbered("template/boulders/boulder_small_", 3);
  for (std::string& name : Numbered("template/boulders/boulder_large_", 3)) names.push_back(std::move(name));
  return names;
}

using test::Solid;

void Clear(Array2D<BlockData>& grid, int x, int y) {
  if (!grid.inBounds(x, y)) return;
  grid.at(x, y).foreground = Block();
  grid.at(x, y).foregroundExtra = 0;
}

using TunnelTemplates = test::LoadedPackageSuite;

TEST_F(TunnelTemplates, EachLoadsByItsNameWithItsBlocksAndElements) {
  const std::vector<std::string> theme = ThemePieces();
  const std::vector<std::string> boulders = Boulders();
  std::vector<std::string> names = Entrances();
  names.insert(names.end(), theme.begin(), theme.end());
  names.insert(names.end(), boulders.begin(), boulders.end());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Template* t = test::ExpectCleanTemplate(name);
    ASSERT_NE(t, nullptr);
    // Theme pieces stay low, so the tunnel stays passable.
    if (std::find(theme.begin(), theme.end(), name) != theme.end()) {
      EXPECT_LE(t->h, 3);
    }
  }
  for (const std::string& name : Entrances()) {
    EXPECT_TRUE(GetTemplate(GetResourceID(name))->hasElement("door")) << name;
  }
}

TEST_F(TunnelTemplates, MineRoofChestSpotsRestOnASolidBlock) {
  for (const std::string& name : MineRoofs()) {
    const Template* t = GetTemplate(GetResourceID(name));
    ASSERT_NE(t, nullptr) << name;
    ASSERT_TRUE(t->hasElement("wo")) << name;
    for (const bool flip : {false, true}) {
      SCOPED_TRACE(name + (flip ? " flipped" : ""));
      Array2D<BlockData> grid(32, 32, BlockData());
      Random random(3);
      StampOptions options;
      options.flip = flip;
      const StampResult stamp = StampTemplate(grid, random, t, 16, 24, StampMode::Normal, options);
      ASSERT_TRUE(stamp.success);
      // The chest's cell, read as generation reads it, attaches downwards.
      const Template::Element e = t->getElement("wo", flip);
      const sf::Vector2i chest(stamp.origin.x + static_cast<int>(e.x), stamp.origin.y + static_cast<int>(e.y));
      ASSERT_TRUE(grid.inBounds(chest.x, chest.y - 1));
      EXPECT_TRUE(IsValidAttachmentTarget(grid.at(chest.x, chest.y).foreground,
                                          grid.at(chest.x, chest.y - 1).foreground, {0, -1}));
    }
  }
}

// How a connector lays an entrance and digs beside it.
enum class Approach {
  TunnelRight,  // the tunnel's left end: the dug tunnel runs off to the right
  TunnelLeft,   // its right end: the tunnel comes in from the left
  DugRight,     // under a surface: a tunnel dug from beside the entrance, right
  DugLeft,      // the same to the left
};

// One way of laying: for a tunnel its width (the planner asks for 4 to 16,
// 8 by default), for a dug tunnel the radius of its first carve (2.5 plus
// noise of up to 1).
struct Case {
  Approach lay;
  double size;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = [] {
    std::vector<Case> list;
    for (const Approach lay : {Approach::TunnelRight, Approach::TunnelLeft}) {
      for (const int width : {4, 6, 8, 10, 16}) list.push_back({lay, static_cast<double>(width)});
    }
    for (const Approach lay : {Approach::DugRight, Approach::DugLeft}) {
      for (const double radius : {2.5, 3.5}) list.push_back({lay, radius});
    }
    return list;
  }();
  return cases;
}

bool Dug(Approach lay) { return lay == Approach::DugRight || lay == Approach::DugLeft; }

constexpr int kGridW = 128;
constexpr int kGridH = 96;

struct Laid {
  StampResult stamp;
  sf::Vector2i far;  // a cell of the dug tunnel away from the entrance
};

// Stamps the entrance with its anchor at (ax, ay) and digs beside it as the
// connectors do: a straight tunnel of radius width/2 starting width/2 + 2
// columns in from the anchor (its first carve one column further), or the
// first carve of a tunnel dug up to the surface from (ax +- 5, ay + 4).
Laid LayEntrance(Array2D<BlockData>& grid, const Template& t, Case c, bool flip, int ax, int ay) {
  BlockData rock;
  rock.foreground = Block(FindForegroundBlockId(Dug(c.lay) ? "SOIL" : "INDESTRUCTIUM"));
  rock.foregroundExtra = 1;
  rock.background = Block(FindWallBlockId("CLAY_WALL"));
  for (int x = 0; x < kGridW; ++x) {
    for (int y = 0; y < kGridH; ++y) grid.at(x, y) = rock;
  }
  Random random(11);
  StampOptions options;
  options.flip = flip;
  options.markGround = true;
  Laid laid{StampTemplate(grid, random, &t, ax, ay, StampMode::Normal, options), {}};

  if (Dug(c.lay)) {
    const int dir = c.lay == Approach::DugRight ? 1 : -1;
    const sf::Vector2i start(ax + 5 * dir, ay + 4);
    const double r1 = c.size;
    for (double ox = -(r1 + 2); ox <= r1 + 2; ox += 1.0) {
      for (double oy = -(r1 + 2); oy <= r1 + 2; oy += 1.0) {
        if (ox * ox + oy * oy <= r1 * r1 + 0.5) {
          Clear(grid, start.x + static_cast<int>(ox), start.y + static_cast<int>(oy));
        }
      }
    }
    laid.far = start;
    return laid;
  }
  const int half = static_cast<int>(c.size) / 2;
  const int first = c.lay == Approach::TunnelRight ? ax + half + 3 : ax - 40;
  const int last = c.lay == Approach::TunnelRight ? ax + 40 : ax - half - 2;
  for (int px = first; px <= last; ++px) {
    for (int a = -half; a <= half; ++a) {
      for (int o = -half; o <= half; ++o) {
        if (a * a + o * o <= half * half) Clear(grid, px + a, ay + o);
      }
    }
  }
  laid.far = {c.lay == Approach::TunnelRight ? last : first, ay};
  return laid;
}

bool Connected(const Array2D<BlockData>& grid, sf::Vector2i from, sf::Vector2i to) {
  std::vector<char> seen(static_cast<std::size_t>(kGridW * kGridH), 0);
  const auto index = [](sf::Vector2i p) { return static_cast<std::size_t>(p.y * kGridW + p.x); };
  if (Solid(grid.at(from.x, from.y))) return false;
  std::vector<sf::Vector2i> todo{from};
  seen[index(from)] = 1;
  while (!todo.empty()) {
    const sf::Vector2i p = todo.back();
    todo.pop_back();
    if (p == to) return true;
    for (const sf::Vector2i d : {sf::Vector2i(1, 0), sf::Vector2i(-1, 0), sf::Vector2i(0, 1), sf::Vector2i(0, -1)}) {
      const sf::Vector2i q = p + d;
      if (!grid.inBounds(q.x, q.y) || seen[index(q)] || Solid(grid.at(q.x, q.y))) continue;
      seen[index(q)] = 1;
      todo.push_back(q);
    }
  }
  return false;
}

TEST_F(TunnelTemplates, EntranceDoorsStandOnAFloorAndOpenOntoTheTunnelEitherWayRound) {
  const BlockData outside;
  for (const std::string& name : Entrances()) {
    const Template* t = GetTemplate(GetResourceID(name));
    ASSERT_NE(t, nullptr) << name;
    for (const Case& c : Cases()) {
      for (const bool flip : {false, true}) {
        SCOPED_TRACE(name + " lay " + std::to_string(static_cast<int>(c.lay)) + " size " + std::to_string(c.size) +
                     (flip ? " flipped" : ""));
        Array2D<BlockData> grid(kGridW, kGridH, BlockData());
        const Laid laid = LayEntrance(grid, *t, c, flip, kGridW / 2, kGridH / 2);
        ASSERT_TRUE(laid.stamp.success);
        const Template::Element e = t->getElement("door", flip);
        const sf::Vector2i door(laid.stamp.origin.x + static_cast<int>(e.x),
                                laid.stamp.origin.y + static_cast<int>(e.y));
        ASSERT_TRUE(grid.inBounds(door.x, door.y + 3) && grid.inBounds(door.x, door.y - 1));

        // The door's gap: four open cells on a floor, with a back wall.
        for (int k = 0; k < 4; ++k) EXPECT_FALSE(Solid(grid.at(door.x, door.y + k))) << "door row +" << k;
        EXPECT_TRUE(Solid(grid.at(door.x, door.y - 1)));
        // The window the door search weighs: five columns, the row below
        // and four above; at least 17 cells free, 2 floor cells, at most 6
        // without a wall.
        int free = 0, floor = 0, noWall = 0;
        for (int x = door.x - 2; x <= door.x + 2; ++x) {
          for (int y = door.y - 1; y <= door.y + 3; ++y) {
            const BlockData& cell = grid.inBounds(x, y) ? grid.at(x, y) : outside;
            const BlockInfo& info = GetBlockInfo(cell.foreground.type, true);
            if (cell.empty() || info.isCover || info.collision == COLLISION_TYPE_NONE) ++free;
            if (cell.background == Block()) ++noWall;
            if (y == door.y - 1 && (info.collision == COLLISION_TYPE_FULL ||
                                    info.collision == COLLISION_TYPE_PLATFORM)) {
              ++floor;
            }
          }
        }
        EXPECT_GE(free, 17);
        EXPECT_GE(floor, 2);
        EXPECT_LE(noWall, 6);

        EXPECT_TRUE(Connected(grid, door, laid.far)) << "door " << door.x << "," << door.y;
        if (Dug(c.lay)) {
          // The dug tunnel starts on a floor, not over a drop back into the
          // entrance, so the way out up to the surface can be climbed.
          const int lowest = laid.far.y - static_cast<int>(c.size);
          EXPECT_TRUE(Solid(grid.at(laid.far.x, lowest - 1)) || Solid(grid.at(laid.far.x, lowest - 2)));
        }
      }
    }
  }
}

}  // namespace
}  // namespace tq
