// The templates of the template-built regions (archives, castles, hive
// passages, custom caves, custom surfaces and tunnels to the surface) and of
// the connectors' workshops, read from the built default package. Each is
// loaded by the resource name generation asks for, and stamped the way its
// generator stamps it: the door points must be where a door can stand (floor,
// room, back wall), signposts in the open, and every named point reachable
// from the way in. A template that breaks this gives a region whose doors are
// buried or whose rooms are sealed.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "content/support/runtime_core.h"
#include "content/support/template_checks.h"
#include "content/support/template_helpers.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/array2d.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/wgarch.h"

namespace tq {
namespace {

constexpr int kGrid = 256;
constexpr int kSurfaceRow = 63;  // custom surfaces stand their anchor on this row

// How a generator lays its template into the region.
enum class Lay {
  Box,      // in a solid box round the grid's centre (archive, castle, hive, cave)
  Surface,  // on the ground row, ground filled beside and below
  House,    // as a structure on flat ground
};

// The points a template names, as its generator reads them.
enum class Points {
  Anchors,     // "door" (the way in), "spawn_king", "moonstone"
  Hive,        // "cave_tunnel_door_in", "cave_tunnel_door_out"
  CaveDoors,   // "door" .. "door_5", optional "start"
  Surface,     // "door", "sign_left", "sign_right"
  HouseDoor,   // "door"
};

struct Group {
  const char* what;
  Lay lay;
  int boxX = 0;  // the box's reach beyond the template's size on each side
  int boxY = 0;
  Points points;
  int doorSlots = 1;  // the entrances the plan can ask of one region
  std::vector<std::string> names;
  std::vector<std::string> extra;  // further elements the generator reads
};

std::vector<std::string> Prefixed(const std::string& prefix, std::initializer_list<const char*> stems) {
  std::vector<std::string> names;
  for (const char* stem : stems) names.push_back(prefix + stem);
  return names;
}

const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = {
      {"archives", Lay::Box, 3, 3, Points::Anchors, 1,
       Prefixed("template/archive_test/", {"archive_1", "archive_2"}), {}},
      {"castles", Lay::Box, 3, 3, Points::Anchors, 1,
       Prefixed("template/castle_final/", {"castle", "castle2", "castle3", "castle4"}), {}},
      {"hive passages", Lay::Box, 13, 3, Points::Hive, 2,
       Prefixed("template/hiveconnectors/", {"hive_big_1", "hive_big_2"}), {}},
      // Rooms and caves of few entrances: two from a test layout, one on the
      // volcano, at most two from the planner.
      {"custom caves", Lay::Box, 8, 8, Points::CaveDoors, 2,
       [] {
         std::vector<std::string> names = Prefixed(
             "template/custom_ruin/", {"food_cache", "gallery", "gaol", "reading_room"});
         for (auto& n : Prefixed("template/custom_cave_more/",
                                 {"barracks", "bell_tower", "cathedral_sewer", "corridor", "machine",
                                  "small_connector", "study", "cave_ice", "cave_lake"})) {
           names.push_back(n);
         }
         for (auto& n : Prefixed("template/forest_subregions/", {"feature_grotto", "feature_house"})) {
           names.push_back(n);
         }
         return names;
       }(),
       {}},
      // Every cave of three to five entrances becomes a chasm.
      {"chasm", Lay::Box, 8, 8, Points::CaveDoors, 5, {"template/forest_subregions/feature_chasm"}, {}},
      {"custom surfaces", Lay::Surface, 0, 0, Points::Surface, 1,
       [] {
         std::vector<std::string> names =
             Prefixed("template/custom_surface/", {"cache", "pantheon", "podtown", "royal_hideout"});
         for (auto& n : Prefixed("template/custom_surface_more/",
                                 {"climb", "grove", "pyramid", "sandpit", "statue", "witch_hut", "ice_cave"})) {
           names.push_back(n);
         }
         for (auto& n : Prefixed("template/custom_tunnel_surface/",
                                 {"cave_tunneltosurface", "mine_tunneltosurface", "forest_tunneltosurface",
                                  "well_tunneltosurface"})) {
           names.push_back(n);
         }
         return names;
       }(),
       {}},
      {"stable", Lay::Surface, 0, 0, Points::Surface, 1, {"template/custom_surface/stable"}, {"spawn", "animal"}},
      {"beach", Lay::Surface, 0, 0, Points::Surface, 1, {"template/custom_surface_more/beach_1"}, {"fish"}},
      {"workshops", Lay::House, 0, 0, Points::HouseDoor, 1,
       Prefixed("template/merchants/", {"stone_workshop1", "stone_workshop2", "wood_workshop1", "wood_workshop2",
                                        "wood_workshop3", "wood_workshop4", "wood_workshop5"}),
       {}},
      {"cathedral entrance", Lay::House, 0, 0, Points::HouseDoor, 1, {"template/cathedral_entrance/cathedral_1"},
       {}},
      // The start regions: a house with its moon machine, or a cave.
      {"start houses", Lay::Box, 3, 3, Points::CaveDoors, 2,
       Prefixed("template/starting_areas/", {"crusader_start", "zevo_start", "elemental_start", "outlaw_start"}),
       {"start"}},
      {"Solomon houses", Lay::Box, 3, 3, Points::CaveDoors, 2,
       Prefixed("template/Solomon_abode/", {"solomon_house", "solomon_house2", "solomon_house3", "solomon_house4"}),
       {"start", "spawn_solomon", "tree", "wo"}},
      {"start caves", Lay::Box, 8, 8, Points::CaveDoors, 2,
       Prefixed("template/starting_areas/", {"radizid_house", "fibb_start"}), {"start"}},
  };
  return groups;
}

// A named cell of a stamped template, and what must hold there.
struct Spot {
  std::string name;
  sf::Vector2i cell;
  enum Need { Door, Open, Reach } need = Reach;
};

sf::Vector2i At(const Template::Element& e, sf::Vector2i origin) {
  return {origin.x + static_cast<int>(e.x), origin.y + static_cast<int>(e.y)};
}

// The spots of a stamped template, the way in first.
std::vector<Spot> Spots(const Template& t, const Group& g, bool flip, sf::Vector2i origin) {
  std::vector<Spot> spots;
  const auto all = [&](const std::string& name, Spot::Need need) {
    for (const Template::Element& e : t.getElements(name, flip)) spots.push_back({name, At(e, origin), need});
  };
  switch (g.points) {
    case Points::Anchors: {
      all("door", Spot::Door);
      // The king stands one row below his element.
      for (const Template::Element& e : t.getElements("spawn_king", flip)) {
        spots.push_back({"spawn_king", At(e, origin) - sf::Vector2i(0, 1), Spot::Reach});
      }
      all("moonstone", Spot::Reach);
      break;
    }
    case Points::Hive:
      all("cave_tunnel_door_in", Spot::Door);
      all("cave_tunnel_door_out", Spot::Door);
      break;
    case Points::CaveDoors:
      // As the cave reads them: up to the first name the template lacks.
      for (const char* name : {"door", "door_2", "door_3", "door_4", "door_5"}) {
        if (!t.hasElement(name)) break;
        all(name, Spot::Door);
      }
      all("start", Spot::Reach);
      break;
    case Points::Surface:
      all("door", Spot::Door);
      all("sign_left", Spot::Open);
      all("sign_right", Spot::Open);
      break;
    case Points::HouseDoor:
      all("door", Spot::Door);
      break;
  }
  for (const std::string& name : g.extra) all(name, Spot::Reach);
  return spots;
}

BlockData Filled(const char* block, const char* wall, bool mark) {
  BlockData cell;
  cell.foreground = Block(FindForegroundBlockId(block));
  cell.foregroundExtra = mark ? 1 : 0;
  cell.background = Block(FindWallBlockId(wall));
  return cell;
}

// Lays the template as its generator does; the stamp's result.
StampResult LayOut(Array2D<BlockData>& grid, const Template& t, const Group& g, bool flip) {
  Random random(7);
  StampOptions options;
  options.flip = flip;
  options.markGround = true;
  const int cx = kGrid / 2;
  const int cy = kGrid / 2;
  switch (g.lay) {
    case Lay::Box: {
      const BlockData rock = Filled("INDESTRUCTIUM", "CLAY_WALL", true);
      for (int x = cx - t.w - g.boxX; x <= cx + t.w + g.boxX; ++x) {
        for (int y = cy - t.h - g.boxY; y <= cy + t.h + g.boxY; ++y) {
          if (grid.inBounds(x, y)) grid.at(x, y) = rock;
        }
      }
      return StampTemplate(grid, random, &t, cx, cy, StampMode::Normal, options);
    }
    case Lay::Surface: {
      StampResult result = StampTemplate(grid, random, &t, cx, kSurfaceRow, StampMode::Normal, options);
      if (!result.success) return result;
      // Ground beside the template (the right run starts on its last
      // column) and under it.
      const sf::IntRect& b = result.bounds;
      // Looked up once: a lookup by name walks the block list.
      const BlockData under = Filled("SOIL", "CLAY_WALL", true);
      for (int x = 0; x < kGrid; ++x) {
        const bool beside = x < b.left || x >= b.left + b.width;
        for (int y = 0; y <= kSurfaceRow; ++y) {
          if (beside) {
            grid.at(x, y).foreground = under.foreground;
            if (y < kSurfaceRow) grid.at(x, y).background = under.background;
          }
          if (y <= b.top) grid.at(x, y) = under;
        }
      }
      return result;
    }
    case Lay::House: {
      const BlockData ground = Filled("SOIL", "CLAY_WALL", false);
      for (int x = 0; x < kGrid; ++x) {
        for (int y = 0; y <= kSurfaceRow; ++y) grid.at(x, y) = ground;
      }
      return StampTemplate(grid, random, &t, cx, kSurfaceRow + 1, StampMode::Structure, options);
    }
  }
  return {};
}

using test::Solid;

// The cells round a door or signpost candidate, as the door search weighs
// them: five columns, the row below and four above.
struct Window {
  int free = 0;
  int noWall = 0;
  int floor = 0;
};

Window Measure(const Array2D<BlockData>& grid, sf::Vector2i c) {
  Window w;
  const BlockData outside;
  for (int x = c.x - 2; x <= c.x + 2; ++x) {
    for (int y = c.y - 1; y <= c.y + 3; ++y) {
      const BlockData& cell = grid.inBounds(x, y) ? grid.at(x, y) : outside;
      const BlockInfo& info = GetBlockInfo(cell.foreground.type, true);
      if (cell.empty() || info.isCover || info.collision == COLLISION_TYPE_NONE) ++w.free;
      if (cell.background == Block()) ++w.noWall;
      if (y == c.y - 1 && !cell.empty() &&
          (info.collision == COLLISION_TYPE_FULL || info.collision == COLLISION_TYPE_PLATFORM)) {
        ++w.floor;
      }
    }
  }
  return w;
}

std::vector<std::vector<bool>> Reachable(const Array2D<BlockData>& grid, sf::Vector2i from) {
  std::vector<std::vector<bool>> seen(kGrid, std::vector<bool>(kGrid, false));
  if (!grid.inBounds(from.x, from.y) || Solid(grid.at(from.x, from.y))) return seen;
  std::vector<sf::Vector2i> todo{from};
  seen[from.x][from.y] = true;
  while (!todo.empty()) {
    const sf::Vector2i p = todo.back();
    todo.pop_back();
    for (const sf::Vector2i d : {sf::Vector2i(1, 0), sf::Vector2i(-1, 0), sf::Vector2i(0, 1), sf::Vector2i(0, -1)}) {
      const sf::Vector2i q = p + d;
      if (!grid.inBounds(q.x, q.y) || seen[q.x][q.y] || Solid(grid.at(q.x, q.y))) continue;
      seen[q.x][q.y] = true;
      todo.push_back(q);
    }
  }
  return seen;
}

using RegionTemplates = test::LoadedPackageSuite;

TEST_F(RegionTemplates, EachLoadsByItsResourceIdWithItsBlocksObjectsAndElements) {
  for (const Group& g : Groups()) {
    for (const std::string& name : g.names) {
      SCOPED_TRACE(name);
      const Template* t = test::ExpectCleanTemplate(name);
      ASSERT_NE(t, nullptr);

      // Every element the generator reads is there, and enough door points
      // for the entrances the plan can ask of this region.
      const std::vector<Spot> spots = Spots(*t, g, false, {0, 0});
      const auto count = [&](Spot::Need need) {
        return std::count_if(spots.begin(), spots.end(), [need](const Spot& s) { return s.need == need; });
      };
      EXPECT_GE(count(Spot::Door), g.doorSlots);
      switch (g.points) {
        case Points::Anchors:
          EXPECT_TRUE(t->hasElement("spawn_king"));
          EXPECT_TRUE(t->hasElement("moonstone"));
          break;
        case Points::Hive:
          EXPECT_TRUE(t->hasElement("cave_tunnel_door_in"));
          EXPECT_TRUE(t->hasElement("cave_tunnel_door_out"));
          break;
        case Points::Surface:
          EXPECT_TRUE(t->hasElement("sign_left"));
          EXPECT_TRUE(t->hasElement("sign_right"));
          break;
        case Points::CaveDoors:
        case Points::HouseDoor:
          break;
      }
      for (const std::string& extra : g.extra) EXPECT_TRUE(t->hasElement(extra)) << extra;

      // Sizes a one-chunk region holds: the box (or the ground and the area
      // above the surface) stays inside the grid.
      if (g.lay == Lay::Box) {
        EXPECT_LE(2 * (t->w + g.boxX) + 1, kGrid);
        EXPECT_LE(2 * (t->h + g.boxY) + 1, kGrid);
      } else if (g.lay == Lay::Surface) {
        EXPECT_LE(t->h - 1 - t->anchorY, kSurfaceRow);
        EXPECT_LE(t->anchorY + kSurfaceRow + 32, kGrid - 1);
        EXPECT_LT(t->w, kGrid);
      }
    }
  }
}

TEST_F(RegionTemplates, StampedDoorsStandInRoomsAndEveryPointIsReachable) {
  for (const Group& g : Groups()) {
    for (const std::string& name : g.names) {
      const Template* t = GetTemplate(GetResourceID(name));
      ASSERT_NE(t, nullptr) << name;
      for (const bool flip : {false, true}) {
        SCOPED_TRACE(name + (flip ? " flipped" : ""));
        Array2D<BlockData> grid(kGrid, kGrid, BlockData());
        const StampResult result = LayOut(grid, *t, g, flip);
        ASSERT_TRUE(result.success);

        const std::vector<Spot> spots = Spots(*t, g, flip, result.origin);
        ASSERT_FALSE(spots.empty());
        for (const Spot& s : spots) {
          ASSERT_TRUE(grid.inBounds(s.cell.x, s.cell.y)) << s.name;
          EXPECT_FALSE(Solid(grid.at(s.cell.x, s.cell.y))) << s.name;
          const Window w = Measure(grid, s.cell);
          if (s.need == Spot::Door) {
            // Room to stand, a floor under it and a back wall behind it.
            EXPECT_GE(w.free, 17) << s.name << " at " << s.cell.x << "," << s.cell.y;
            EXPECT_GE(w.floor, 2) << s.name << " at " << s.cell.x << "," << s.cell.y;
            EXPECT_LE(w.noWall, 6) << s.name << " at " << s.cell.x << "," << s.cell.y;
          } else if (s.need == Spot::Open) {
            // A signpost stands in the open.
            EXPECT_GE(w.free, 17) << s.name;
            EXPECT_GE(w.noWall, 20) << s.name;
          }
        }
        const auto seen = Reachable(grid, spots.front().cell);
        for (const Spot& s : spots) {
          EXPECT_TRUE(seen[s.cell.x][s.cell.y]) << s.name << " at " << s.cell.x << "," << s.cell.y
                                                << " cannot be reached from " << spots.front().name;
        }
        // Objects hang in open cells, not inside walls.
        for (const WorldObjectInfo& o : result.objects) {
          EXPECT_FALSE(Solid(grid.at(o.x, o.y))) << GetResourceName(o.type) << " at " << o.x << "," << o.y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tq
