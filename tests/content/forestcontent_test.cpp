// What the forest generator asks of the built default package: the plant
// species it grows in caves and on coves, the world objects it dresses caves
// with, and its templates (cave ledges and husks, lamps and surface
// structures, houses, spires and rocks). Each template is stamped the way the
// forest stamps it, on a small fixture, and must leave what the forest and
// the player rely on: ledges inside the room they were given and holding on
// to their wall, husks stuck to the wall they were stamped against, doors
// that open to both sides, ladders up to a floor, objects holding on to a
// block.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "content/support/runtime_core.h"
#include "content/support/template_checks.h"
#include "content/support/template_helpers.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/structuresearch.h"
#include "tq/generator/toolkit/structurestamp.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/array2d.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/wgarch.h"
#include "tq/world/worldqueries.h"

namespace tq {
namespace {
namespace forestcontent {

using test::Numbered;

constexpr int kSide = 64;
constexpr int kGround = 24;  // rows 0 .. kGround - 1 are ground, kGround the first open row

using Grid = Array2D<BlockData>;

Grid OpenGrid() { return Grid(kSide, kSide, BlockData()); }

void Fill(Grid& grid, sf::IntRect cells, const char* block) {
  for (int x = cells.left; x < cells.left + cells.width; ++x) {
    for (int y = cells.top; y < cells.top + cells.height; ++y) {
      grid.at(x, y).foreground = Block(FindForegroundBlockId(block));
    }
  }
}

// Flat soil below kGround.
Grid FlatGround() {
  Grid grid = OpenGrid();
  Fill(grid, {0, 0, kSide, kGround}, "SOIL");
  return grid;
}

bool Open(const BlockData& cell) {
  return cell.foreground.type == 0 || IsPassableCollision(GetBlockInfo(cell.foreground.type, true).collision);
}

const BlockInfo& InfoAt(const Grid& grid, int x, int y) { return GetBlockInfo(grid.at(x, y).foreground.type, true); }

const Template* Named(const std::string& name) {
  const Template* t = test::ExpectCleanTemplate(name);
  EXPECT_NE(t, nullptr) << name;
  return t;
}

// ---- Plants and world objects ----

using ForestContent = test::LoadedPackageSuite;

// The species the forest grows: cave floors (shallow, deep, and the
// yellowbrim of the zero seed), bluecaps and creepers round caves, lunar
// buds round coves.
TEST_F(ForestContent, EverySpeciesTheForestGrowsHasPlantsWithSprites) {
  const char* const species[] = {"palus_mushroom_misc", "palus_chiron", "palus_yellowbrim", "palus_pomplemo",
                                 "palus_creep",         "palus_bluecap", "mesa_lunarbuds"};
  for (const char* name : species) test::ExpectSpeciesPlantsWithSprites(name);
}

// Ornaments and floor crystals stand, stalactites and roof crystals hang,
// side crystals hold on to a wall beside them.
TEST_F(ForestContent, CaveObjectsAttachTheWayTheForestPlacesThem) {
  const test::ExpectedAttachment cases[] = {
      {"wo/ornament_earthen", AttachmentType::Normal}, {"wo/stalactite", AttachmentType::Hanging},
      {"wo/crystal_floor", AttachmentType::Normal},    {"wo/crystal_roof", AttachmentType::Hanging},
      {"wo/crystal_side", AttachmentType::Side},
  };
  test::ExpectObjectsAttachedWithSprites(cases);
}

// ---- Cave ledges and husks ----

// A ledge is stamped on the wall cell beside an open candidate cell (x, y)
// that the placement search found with room in a box round it ({dx, dy, w,
// h}: columns x + dx .., rows y + dy downwards) and a wall three rows high
// on its side; the free-standing one needs only the room and a back wall.
TEST_F(ForestContent, LedgesStayInTheirRoomAndHoldOnToTheirWall) {
  const struct {
    const char* name;
    int side;
    sf::IntRect box;
  } cases[] = {
      {"template/forest_features/wood_ledge_left", -1, {0, 2, 3, 5}},
      {"template/forest_features/wood_ledge", 0, {-3, 4, 6, 7}},
      {"template/forest_features/wood_ledge_right", 1, {-4, 3, 5, 5}},
  };
  constexpr int x = kSide / 2;
  constexpr int y = kSide / 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Template* t = Named(c.name);
    ASSERT_NE(t, nullptr);
    Grid grid = OpenGrid();
    for (int i = 0; i < kSide; ++i) {
      for (int j = 0; j < kSide; ++j) grid.at(i, j).background = Block(FindWallBlockId("CLAY_WALL"));
    }
    // The wall: every column from the side's neighbour outwards.
    if (c.side < 0) Fill(grid, {0, 0, x, kSide}, "STONE");
    if (c.side > 0) Fill(grid, {x + 1, 0, kSide - x - 1, kSide}, "STONE");
    const Grid before = grid;
    Random random(5);
    const StampResult r = StampTemplate(grid, random, t, x + c.side, y, StampMode::Normal, StampOptions());
    ASSERT_TRUE(r.success);

    const auto inBox = [&](int i, int j) {
      return i >= x + c.box.left && i < x + c.box.left + c.box.width && j <= y + c.box.top &&
             j > y + c.box.top - c.box.height;
    };
    for (int i = 0; i < kSide; ++i) {
      for (int j = 0; j < kSide; ++j) {
        if (grid.at(i, j).foreground == before.at(i, j).foreground) continue;
        EXPECT_TRUE(inBox(i, j)) << "changed " << i << "," << j;
      }
    }
    for (const WorldObjectInfo& o : r.objects) EXPECT_TRUE(inBox(o.x, o.y)) << GetResourceName(o.type);
    test::ExpectObjectsHeld(grid, r.objects);
    // Something to stand on in the candidate's row, and for a wall ledge a
    // block right against the wall.
    bool walk = false;
    for (int i = x + c.box.left; i < x + c.box.left + c.box.width; ++i) {
      walk = walk || !Open(grid.at(i, y)) || InfoAt(grid, i, y).collision == COLLISION_TYPE_PLATFORM;
    }
    EXPECT_TRUE(walk);
    if (c.side != 0) {
      EXPECT_NE(grid.at(x, y).foreground.type, 0) << "the ledge leaves its wall";
    }
  }
}

// Husks are stamped on an open cell with a wall on one side, writing only
// open cells; the forest recolours HUSK and HUSK_SLOPE in green regions, so
// those are all they are made of.
TEST_F(ForestContent, HusksAreMadeOfHuskAndStickToTheWallTheyMeet) {
  const std::uint16_t husk = FindForegroundBlockId("HUSK");
  const std::uint16_t huskSlope = FindForegroundBlockId("HUSK_SLOPE");
  const std::uint16_t stone = FindForegroundBlockId("STONE");
  const sf::Vector2i walls[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  for (const std::string& name : Numbered("template/forest_features/husk_", 4)) {
    const Template* t = Named(name);
    ASSERT_NE(t, nullptr);
    for (const Template::BlockName& entry : t->foregroundNames) {
      if (entry.present) {
        EXPECT_TRUE(entry.id == husk || entry.id == huskSlope) << name << ": " << entry.name.str();
      }
    }
    for (const sf::Vector2i wall : walls) {
      SCOPED_TRACE(name + " with the wall at " + std::to_string(wall.x) + "," + std::to_string(wall.y));
      Grid grid = OpenGrid();
      const sf::Vector2i p(kSide / 2, kSide / 2);
      // Everything from the wall's neighbour of p outwards is rock.
      for (int i = 0; i < kSide; ++i) {
        for (int j = 0; j < kSide; ++j) {
          if ((i - p.x) * wall.x + (j - p.y) * wall.y >= 1) grid.at(i, j).foreground = Block(stone);
        }
      }
      Random random(5);
      StampOptions options;
      options.replaceBelowMiningLevel = 0;
      const StampResult r = StampTemplate(grid, random, t, p.x, p.y, StampMode::Normal, options);
      ASSERT_TRUE(r.success);
      bool touches = false;
      for (int i = 1; i + 1 < kSide; ++i) {
        for (int j = 1; j + 1 < kSide; ++j) {
          if (grid.at(i, j).foreground.type != husk && grid.at(i, j).foreground.type != huskSlope) continue;
          for (const sf::Vector2i d : walls) touches = touches || grid.at(i + d.x, j + d.y).foreground.type == stone;
        }
      }
      EXPECT_TRUE(touches);
      test::ExpectObjectsHeld(grid, r.objects);
    }
  }
}

// ---- Surface structures ----

StructureOptions StructureDefaults(bool flip) {
  StructureOptions options;
  options.flip = flip;
  return options;
}

// A surface structure kind with the placement options the forest gives it.
struct SurfaceKind {
  const char* what;
  std::vector<std::string> names;
  StructureOptions options;
};

std::vector<SurfaceKind> SurfaceKinds() {
  StructureOptions lamp;
  lamp.offsetY = 0;
  lamp.foundationWidth = 1;
  lamp.fillFoundation = false;
  StructureOptions station;
  station.fillFoundation = false;
  StructureOptions tower;
  tower.foundationWidth = 8;
  tower.foundationDepth = 2;
  tower.fillBlock = Block(FindForegroundBlockId("STONE_BRICK"));
  return {
      {"lamps", Numbered("template/wooden_lamp_", 4), lamp},
      {"blessing stations", Numbered("template/forest/blessing_station_", 3), station},
      {"watch towers", Numbered("template/forest/watch_tower_", 3), tower},
      {"buried machines", Numbered("template/forest/buried_machine_", 4), StructureOptions()},
      {"hobbit houses", Numbered("template/forest/hobbit_house_", 5), StructureOptions()},
      {"werewolf spires", Numbered("template/werewolf_spires/spire_", 6), StructureOptions()},
  };
}

// Placed as the forest places it, on the first open row above flat ground.
StampResult PlaceOnGround(Grid& grid, const Template* t, StructureOptions options, bool flip) {
  Random random(11);
  options.flip = flip;
  return TryPlaceStructure(grid, random, t, options, kSide / 2, kGround);
}

TEST_F(ForestContent, SurfaceStructuresStandOnFlatGroundWithTheirObjectsHeld) {
  int lampsWithSigns = 0;
  for (const SurfaceKind& kind : SurfaceKinds()) {
    for (const std::string& name : kind.names) {
      const Template* t = Named(name);
      ASSERT_NE(t, nullptr);
      for (const bool flip : {false, true}) {
        SCOPED_TRACE(name + (flip ? " mirrored" : ""));
        Grid grid = FlatGround();
        const StampResult r = PlaceOnGround(grid, t, kind.options, flip);
        ASSERT_TRUE(r.success);
        test::ExpectObjectsHeld(grid, r.objects);
      }
      const bool sign = std::any_of(t->objects.begin(), t->objects.end(), [](const Template::Object& o) {
        return o.id == GetResourceID("wo/sign_wooden");
      });
      if (std::string(kind.what) == "lamps" && sign) ++lampsWithSigns;
    }
  }
  EXPECT_GE(lampsWithSigns, 1);
}

// The rows of a structure above and below the ground's top row.
struct Rise {
  int highest = -1;  // of a block the stamp wrote above the ground
  bool sunk = false;  // a block of its own below the ground's top row
};

Rise RiseOf(const Grid& before, const Grid& after) {
  Rise rise;
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      if (after.at(x, y).foreground == before.at(x, y).foreground || after.at(x, y).foreground.type == 0) continue;
      if (y >= kGround) rise.highest = std::max(rise.highest, y);
      if (y < kGround - 1) rise.sunk = true;
    }
  }
  return rise;
}

// Buried machines sit in the ground and stick out of it; spires are at
// least as tall as the eight rows of room they are given.
TEST_F(ForestContent, MachinesAreHalfBuriedAndSpiresTowerOverTheGround) {
  for (const SurfaceKind& kind : SurfaceKinds()) {
    const std::string what = kind.what;
    if (what != "buried machines" && what != "werewolf spires") continue;
    for (const std::string& name : kind.names) {
      SCOPED_TRACE(name);
      Grid grid = FlatGround();
      const Grid before = grid;
      ASSERT_TRUE(PlaceOnGround(grid, GetTemplateByName(name.c_str()), kind.options, false).success);
      const Rise rise = RiseOf(before, grid);
      if (what == "buried machines") {
        EXPECT_TRUE(rise.sunk);
        EXPECT_GE(rise.highest, kGround);
      } else {
        EXPECT_GE(rise.highest, kGround + 7);
      }
    }
  }
}

// From the ground a ladder climbs at least five rows to a floor beside it.
TEST_F(ForestContent, WatchTowersHaveALadderFromTheGroundToTheirLookout) {
  StructureOptions tower;
  tower.foundationWidth = 8;
  tower.foundationDepth = 2;
  tower.fillBlock = Block(FindForegroundBlockId("STONE_BRICK"));
  for (const std::string& name : Numbered("template/forest/watch_tower_", 3)) {
    for (const bool flip : {false, true}) {
      SCOPED_TRACE(name + (flip ? " mirrored" : ""));
      Grid grid = FlatGround();
      ASSERT_TRUE(PlaceOnGround(grid, GetTemplateByName(name.c_str()), tower, flip).success);
      const auto ladder = [&](int x, int y) {
        return grid.inBounds(x, y) && InfoAt(grid, x, y).collision == COLLISION_TYPE_LADDER;
      };
      std::vector<sf::Vector2i> todo;
      for (int x = 0; x < kSide; ++x) {
        if (ladder(x, kGround)) todo.push_back({x, kGround});
      }
      ASSERT_FALSE(todo.empty()) << "no ladder at the foot";
      std::vector<std::vector<bool>> seen(kSide, std::vector<bool>(kSide, false));
      for (const sf::Vector2i p : todo) seen[p.x][p.y] = true;
      sf::Vector2i top = todo.front();
      while (!todo.empty()) {
        const sf::Vector2i p = todo.back();
        todo.pop_back();
        if (p.y > top.y) top = p;
        for (const sf::Vector2i d :
             {sf::Vector2i(1, 0), sf::Vector2i(-1, 0), sf::Vector2i(0, 1), sf::Vector2i(0, -1)}) {
          const sf::Vector2i q = p + d;
          if (!ladder(q.x, q.y) || seen[q.x][q.y]) continue;
          seen[q.x][q.y] = true;
          todo.push_back(q);
        }
      }
      EXPECT_GE(top.y, kGround + 5);
      const bool floor = InfoAt(grid, top.x - 1, top.y).collision == COLLISION_TYPE_PLATFORM ||
                         InfoAt(grid, top.x + 1, top.y).collision == COLLISION_TYPE_PLATFORM;
      EXPECT_TRUE(floor) << "the ladder ends at " << top.x << "," << top.y;
    }
  }
}

// The houses: hobbit houses placed like the other surface structures, small
// stone houses in a plan cell's eight columns as the forest houses its
// villagers. The door element names the open cell above the floor where the
// door stands; from outside a walker reaches it, and past it the room.
TEST_F(ForestContent, HouseDoorsOpenFromTheOutsideIntoTheRoom) {
  std::vector<std::pair<std::string, bool>> houses;  // name, placed in a plan cell
  for (const std::string& n : Numbered("template/forest/hobbit_house_", 5)) houses.push_back({n, false});
  for (const std::string& n : Numbered("template/forest/small_house_stone_", 4)) houses.push_back({n, true});
  for (const auto& [name, inPlanCell] : houses) {
    const Template* t = Named(name);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->hasElement("door")) << name;
    for (const bool flip : {false, true}) {
      SCOPED_TRACE(name + (flip ? " mirrored" : ""));
      Grid grid = FlatGround();
      sf::Vector2i origin;
      std::vector<WorldObjectInfo> objects;
      if (inPlanCell) {
        Random random(11);
        const StructurePlacement p = PlaceStructureInRegion(grid, random, 24, 31, kGround - 8, kGround + 7, t, flip,
                                                            StructureDefaults(flip));
        ASSERT_TRUE(p.placed);
        origin = {p.originX, p.originY};
        objects = p.objects;
      } else {
        StampResult r = PlaceOnGround(grid, t, StructureOptions(), flip);
        ASSERT_TRUE(r.success);
        origin = r.origin;
        objects = r.objects;
      }
      test::ExpectObjectsHeld(grid, objects);

      const Template::Element e = t->getElement("door", flip);
      const sf::Vector2i door(origin.x + static_cast<int>(e.x), origin.y + static_cast<int>(e.y));
      for (int dy = 0; dy < 4; ++dy) EXPECT_TRUE(Open(grid.at(door.x, door.y + dy))) << "door gap row " << dy;
      EXPECT_TRUE(test::Solid(grid.at(door.x, door.y - 1)));
      EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [&](const WorldObjectInfo& o) {
        const WOInfo* wo = FindWOInfo(o.type);
        return o.x == door.x && o.y == door.y && wo != nullptr && wo->attachment == AttachmentType::Door;
      }));
      // Outside is the side of the template's nearer edge.
      const int middle = origin.x + t->w / 2;
      const int out = door.x < middle ? -1 : 1;
      for (int dy = 0; dy < 3; ++dy) EXPECT_TRUE(Open(grid.at(door.x + out, door.y + dy))) << "outside row " << dy;
      EXPECT_TRUE(Open(grid.at(door.x - out, door.y))) << "the room";
    }
  }
}

// Rocks are scattered sunk about two rows into the ground: they still show.
TEST_F(ForestContent, MountainRocksShowAboveTheGroundWhenSunk) {
  for (const std::string& name : Numbered("template/mountain_extra/rock_", 7)) {
    const Template* t = Named(name);
    ASSERT_NE(t, nullptr);
    for (const bool flip : {false, true}) {
      SCOPED_TRACE(name + (flip ? " mirrored" : ""));
      Grid grid = FlatGround();
      Random random(3);
      StampOptions options;
      options.flip = flip;
      ASSERT_TRUE(StampTemplate(grid, random, t, kSide / 2, kGround - 2, StampMode::Normal, options).success);
      bool shows = false;
      for (int x = 0; x < kSide; ++x) shows = shows || grid.at(x, kGround).foreground.type != 0;
      EXPECT_TRUE(shows);
    }
  }
}

}  // namespace forestcontent
}  // namespace
}  // namespace tq
