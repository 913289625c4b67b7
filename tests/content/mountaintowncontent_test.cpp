// What the mountain, veil dungeon, Solomon's house and town generators ask
// of the built default package: the flowers the mountain grows, the objects
// they place (traps, snowmen, stones, saplings, planters, moon machines) and
// their templates, each stamped the way its generator stamps it: balconies
// and eaves at a room's opening to the outside, ironoaks out of the
// mountain's flanks, the town's walls, wells, lamps and pot plants on its
// street. The start houses must carry every point their generator reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "content/support/runtime_core.h"
#include "content/support/template_checks.h"
#include "content/support/template_helpers.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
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

namespace tq {
namespace {
namespace mountaintowncontent {

using test::Numbered;
using test::Solid;
using Grid = Array2D<BlockData>;

constexpr int kSide = 48;

using MountainTownContent = test::LoadedPackageSuite;

const Template* Named(const std::string& name) {
  const Template* t = test::ExpectCleanTemplate(name);
  EXPECT_NE(t, nullptr) << name;
  return t;
}

void FillRect(Grid& grid, sf::IntRect cells, const char* block) {
  for (int x = cells.left; x < cells.left + cells.width; ++x) {
    for (int y = cells.top; y < cells.top + cells.height; ++y) {
      if (grid.inBounds(x, y)) grid.at(x, y).foreground = Block(FindForegroundBlockId(block));
    }
  }
}

// Mirrors the grid left-right, for fixtures drawn for one side only.
Grid Mirrored(const Grid& grid) {
  Grid out(grid.width(), grid.height(), BlockData());
  for (int x = 0; x < grid.width(); ++x) {
    for (int y = 0; y < grid.height(); ++y) out.at(grid.width() - 1 - x, y) = grid.at(x, y);
  }
  return out;
}

// ---- Plants and world objects ----

// The mountain's rooms grow lunar buds high up and lilac or leurum below;
// the cove and Solomon's garden grow glow bulbs and bluecaps.
TEST_F(MountainTownContent, EveryFlowerTheMountainGrowsHasPlantsWithSprites) {
  for (const char* name : {"mesa_lilac", "mesa_leurum", "mesa_lunarbuds", "glow_bulb", "palus_bluecap"}) {
    test::ExpectSpeciesPlantsWithSprites(name);
  }
}

// Snowmen, stones, traps, saplings and planters stand on the block below
// them, the veil dungeon's torches hold on to a wall beside them, lamps hang.
TEST_F(MountainTownContent, PlacedObjectsAttachTheWayTheirGeneratorPlacesThem) {
  const test::ExpectedAttachment cases[] = {
      {"wo/snowman", AttachmentType::Normal},          {"wo/stone_pile", AttachmentType::Normal},
      {"wo/stone_big", AttachmentType::Normal},        {"wo/stone", AttachmentType::Normal},
      {"wo/sandstone_switch", AttachmentType::Normal}, {"wo/sandstone_spikes", AttachmentType::Normal},
      {"wo/brass_floor_widget", AttachmentType::Normal}, {"wo/brass_spikes_small", AttachmentType::Normal},
      {"wo/torch", AttachmentType::Directional},       {"wo/caveoak_sapling", AttachmentType::Normal},
      {"wo/planter", AttachmentType::Normal},          {"wo/lamp_stone", AttachmentType::Normal},
      {"wo/lamppost", AttachmentType::Normal},         {"wo/lamppost_glass", AttachmentType::Normal},
      {"wo/hanging_lamp", AttachmentType::Hanging},
  };
  test::ExpectObjectsAttachedWithSprites(cases);

  // The mountain takes the first or second sprite of a stone unchecked.
  const WOInfo* stone = FindWOInfo(GetResourceID("wo/stone"));
  ASSERT_NE(stone, nullptr);
  EXPECT_GE(stone->sprites.size(), 2u);
  // Pit spikes fill the pit they sit in.
  const WOInfo* spikes = FindWOInfo(GetResourceID("wo/sandstone_spikes"));
  ASSERT_NE(spikes, nullptr);
  EXPECT_TRUE(spikes->sensorCausesDamage);
  EXPECT_EQ(spikes->collideWidth, 2);
}

// Solomon's house swaps its moon machine's id and sprite by the region's
// kind: every machine it knows is one, and every sprite it sets is there.
TEST_F(MountainTownContent, MoonMachinesAndTheSpritesTheHouseGivesThemArePackaged) {
  const char* const machines[] = {"wo/moon_machine",        "wo/moon_machine_halcyon", "wo/moon_machine_spaceship",
                                  "wo/moon_machine_statue", "wo/moon_machine_throne",  "wo/moon_machine_contract"};
  for (const char* name : machines) {
    const WOInfo* wo = FindWOInfo(GetResourceID(name));
    ASSERT_NE(wo, nullptr) << name;
    EXPECT_EQ(wo->type, WOType::MoonMachine) << name;
  }
  test::ExpectObjectsWithSprites(machines);
  const SpriteLoader* sprites = GetActiveSpriteLoader();
  ASSERT_NE(sprites, nullptr);
  for (const char* name : {"sprite/wo/moon_machine", "sprite/wo/moon_machine_3", "sprite/wo/moon_machine_5",
                           "sprite/wo/moon_machine_throne", "sprite/wo/contract_drawers_tall"}) {
    EXPECT_NE(sprites->findSpriteMap(GetResourceID(name)), nullptr) << name;
  }
}

// ---- Mountain ----

// A room opening to the left: its last column x0, floor row f, open rows
// f + 1 .. f + 4 with a back wall; left of x0 the open air, rock under it far
// below. The balcony is stamped on (x0, f), the eaves on (x0, f + 5).
struct Opening {
  static constexpr int x0 = 30;
  static constexpr int f = 20;
  static bool InRoom(int x, int y) { return x >= x0 && x <= x0 + 10 && y >= f + 1 && y <= f + 4; }

  static Grid Draw() {
    Grid grid(kSide, kSide, BlockData());
    for (int x = 0; x < kSide; ++x) {
      for (int y = 0; y < kSide; ++y) {
        BlockData& cell = grid.at(x, y);
        if (InRoom(x, y)) {
          cell.background = Block(FindWallBlockId("STONE_WALL"));
        } else if (x >= x0 || y <= f - 8) {
          cell.foreground = Block(FindForegroundBlockId("STONE"));
          cell.background = Block(FindWallBlockId("STONE_WALL"));
        }
      }
    }
    return grid;
  }
};

TEST_F(MountainTownContent, BalconiesAndEavesOpenTheRoomOntoAWalkOutside) {
  const std::vector<std::string> balconies = Numbered("template/mountain_extra/stone_balcony_", 4);
  const std::vector<std::string> eaves = Numbered("template/mountain_extra/stone_ceil_", 4);
  for (std::size_t i = 0; i < balconies.size(); ++i) {
    const Template* balcony = Named(balconies[i]);
    const Template* ceiling = Named(eaves[i]);
    ASSERT_TRUE(balcony != nullptr && ceiling != nullptr);
    for (const bool right : {false, true}) {
      SCOPED_TRACE(balconies[i] + " and " + eaves[i] + (right ? ", opening to the right" : ""));
      const Grid drawn = Opening::Draw();
      Grid grid = right ? Mirrored(drawn) : drawn;
      const Grid before = grid;
      // Fixture columns read as drawn for an opening to the left.
      const auto col = [&](int x) { return right ? kSide - 1 - x : x; };
      const int anchorX = col(Opening::x0);
      Random random(3);
      StampOptions options;
      options.flip = right;
      const StampResult floor = StampTemplate(grid, random, balcony, anchorX, Opening::f, StampMode::Normal, options);
      const StampResult roof =
          StampTemplate(grid, random, ceiling, anchorX, Opening::f + 5, StampMode::Normal, options);
      ASSERT_TRUE(floor.success && roof.success);
      std::vector<WorldObjectInfo> objects = floor.objects;
      objects.insert(objects.end(), roof.objects.begin(), roof.objects.end());
      test::ExpectObjectsHeld(grid, objects);

      for (int x = 0; x < kSide; ++x) {
        for (int y = Opening::f + 1; y <= Opening::f + 4; ++y) {
          if (grid.at(x, y).foreground == before.at(x, y).foreground) continue;
          EXPECT_FALSE(Solid(grid.at(x, y))) << "the opening's rows blocked at " << x << "," << y;
        }
      }
      // At least three cells of floor out from the room, with room above.
      for (int d = 1; d <= 3; ++d) {
        EXPECT_TRUE(Solid(grid.at(col(Opening::x0 - d), Opening::f))) << "no floor " << d << " out";
      }
      EXPECT_TRUE(Solid(grid.at(anchorX, Opening::f + 5))) << "the eaves leave the rock";
      bool roofed = false;
      for (int d = 1; d <= 3; ++d) roofed = roofed || Solid(grid.at(col(Opening::x0 - d), Opening::f + 5));
      EXPECT_TRUE(roofed) << "the eaves do not reach out";
    }
  }
}

// The flank trees are stamped as trees on an open cell beside the
// mountain's rock (on its right, mirrored on the left flank), where the
// mountain widens below and narrows above. A tree stamp stops at the first
// rock it meets, so a full tree keeps off the rock and still reaches down to
// its foot against it.
TEST_F(MountainTownContent, FlankIronoaksGrowOutOfTheRockWithoutRunningIntoIt) {
  const std::uint16_t lumber = FindForegroundBlockId("IRONOAK_LUMBER");
  const std::uint16_t leaves = FindForegroundBlockId("IRONOAK_LEAVES");
  constexpr int c = 30;
  constexpr int r = 16;
  Grid drawn(kSide, kSide, BlockData());
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      const int edge = y >= r ? c + 1 + (y - r) / 2 : c + 1 - (r - y);
      if (x >= edge) drawn.at(x, y).foreground = Block(FindForegroundBlockId("GRANITE"));
    }
  }
  for (const std::string& name : Numbered("template/tree/ironoak_s", 5)) {
    const Template* t = Named(name);
    ASSERT_NE(t, nullptr);
    for (const bool left : {false, true}) {
      SCOPED_TRACE(name + (left ? " on the left flank's side" : ""));
      Grid grid = left ? Mirrored(drawn) : drawn;
      const Grid before = grid;
      const int x = left ? kSide - 1 - c : c;
      StampOptions options;
      options.flip = left;
      Random random(9);
      ASSERT_TRUE(StampTemplate(grid, random, t, x, r, StampMode::Tree, options).success);
      EXPECT_EQ(ResolveSlopedBlock(grid.at(x, r).foreground.type), lumber) << "the foot";
      int crown = 0;
      for (int i = 0; i < kSide; ++i) {
        for (int j = 0; j < kSide; ++j) {
          if (ResolveSlopedBlock(grid.at(i, j).foreground.type) == leaves) ++crown;
          if (grid.at(i, j).foreground == before.at(i, j).foreground) continue;
          EXPECT_TRUE(left ? i >= x : i <= x) << "grew into the rock at " << i << "," << j;
        }
      }
      EXPECT_GT(crown, 0);
    }
  }
}

// ---- Town ----

// The town's ground: rows 0 .. kStreet - 1 soil, kStreet the first open row.
constexpr int kStreet = 32;

Grid Street() {
  Grid grid(kSide, kSide, BlockData());
  FillRect(grid, {0, 0, kSide, kStreet}, "SOIL");
  return grid;
}

// The columns a stamp changed or put objects in, as offsets from the anchor.
struct Reach {
  int left = 0;
  int right = 0;
  int highestSolid = -1;  // of a solid block the stamp wrote on or above the street
};

Reach ReachOf(const Grid& before, const Grid& after, const std::vector<WorldObjectInfo>& objects, int anchorX) {
  Reach reach;
  const auto take = [&](int x) {
    reach.left = std::min(reach.left, x - anchorX);
    reach.right = std::max(reach.right, x - anchorX);
  };
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      const BlockData& a = after.at(x, y);
      const BlockData& b = before.at(x, y);
      if (a.foreground == b.foreground && a.background == b.background && a.fluid == b.fluid) continue;
      take(x);
      if (y >= kStreet && Solid(a)) reach.highestSolid = std::max(reach.highestSolid, y);
    }
  }
  for (const WorldObjectInfo& o : objects) take(o.x);
  return reach;
}

// Walls stand between houses and at the town's ends on a two-column
// decoration: stone behind the street that a walker passes in front of.
TEST_F(MountainTownContent, TownWallsStayInTheirColumnsAndLetWalkersPass) {
  for (const std::string& name : Numbered("template/town/wall_stone_", 4)) {
    const Template* t = Named(name);
    ASSERT_NE(t, nullptr);
    for (const bool flip : {false, true}) {
      SCOPED_TRACE(name + (flip ? " mirrored" : ""));
      Grid grid = Street();
      const Grid before = grid;
      Random random(4);
      StampOptions options;
      options.flip = flip;
      const StampResult r = StampTemplate(grid, random, t, kSide / 2, kStreet, StampMode::Normal, options);
      ASSERT_TRUE(r.success);
      test::ExpectObjectsHeld(grid, r.objects);
      const Reach reach = ReachOf(before, grid, r.objects, kSide / 2);
      EXPECT_GE(reach.left, -2);
      EXPECT_LE(reach.right, 2);
      EXPECT_EQ(reach.highestSolid, -1) << "blocks the street";
      bool wall = false;
      for (int y = kStreet; y < kSide; ++y) wall = wall || grid.at(kSide / 2, y).background != Block();
      EXPECT_TRUE(wall);
    }
  }
}

// A well is stamped unmirrored with its anchor on the ground's top row: its
// water fills a shaft it cannot run out of, and over its rim a walker has
// room to cross.
TEST_F(MountainTownContent, WellsHoldTheirWaterAndLeaveRoomOverTheirRim) {
  for (const std::string& name : Numbered("template/town/well_", 3)) {
    SCOPED_TRACE(name);
    const Template* t = Named(name);
    ASSERT_NE(t, nullptr);
    Grid grid = Street();
    const Grid before = grid;
    Random random(4);
    const int c = kSide / 2;
    const StampResult r = StampTemplate(grid, random, t, c, kStreet - 1, StampMode::Normal, StampOptions());
    ASSERT_TRUE(r.success);
    const Reach reach = ReachOf(before, grid, r.objects, c);
    EXPECT_GE(reach.left, -2);
    EXPECT_LE(reach.right, 2);
    int water = 0;
    for (int x = 0; x < kSide; ++x) {
      for (int y = 0; y < kSide; ++y) {
        if (!grid.at(x, y).fluid) continue;
        ++water;
        EXPECT_LT(y, kStreet) << "water above the street";
        EXPECT_FALSE(Solid(grid.at(x, y))) << "water in a block";
        for (const sf::Vector2i d : {sf::Vector2i(-1, 0), sf::Vector2i(1, 0), sf::Vector2i(0, -1)}) {
          const BlockData& n = grid.at(x + d.x, y + d.y);
          EXPECT_TRUE(n.fluid || Solid(n)) << "leaks at " << x + d.x << "," << y + d.y;
        }
      }
    }
    EXPECT_GT(water, 0);
    // The rim's top, then three free rows over it.
    for (const int x : {c - 2, c + 2}) {
      int top = kStreet - 1;
      while (Solid(grid.at(x, top + 1))) ++top;
      EXPECT_LE(top, kStreet) << "the rim at " << x;
      for (int y = top + 1; y <= top + 3; ++y) EXPECT_FALSE(Solid(grid.at(x, y))) << "no room over the rim at " << y;
    }
  }
}

// Lamps are stamped on the ground's top row, mirrored at random; the town
// turns their lamppost into a glass one, so each has one.
TEST_F(MountainTownContent, StreetLampsStandOnTheStreetWithOneLamppost) {
  const ResourceID lamppost = GetResourceID("wo/lamppost");
  for (const std::string& name : Numbered("template/town/lamp_", 3)) {
    const Template* t = Named(name);
    ASSERT_NE(t, nullptr);
    for (const bool flip : {false, true}) {
      SCOPED_TRACE(name + (flip ? " mirrored" : ""));
      Grid grid = Street();
      Random random(4);
      StampOptions options;
      options.flip = flip;
      const StampResult r = StampTemplate(grid, random, t, kSide / 2, kStreet - 1, StampMode::Normal, options);
      ASSERT_TRUE(r.success);
      test::ExpectObjectsHeld(grid, r.objects);
      EXPECT_EQ(std::count_if(r.objects.begin(), r.objects.end(),
                              [&](const WorldObjectInfo& o) { return o.type == lamppost; }),
                1);
    }
  }
}

// Pot plants take a three-column decoration on the first open row: pots,
// troughs and planters whose plants stand in them.
TEST_F(MountainTownContent, PotPlantsKeepToTheirSpotWithTheirPlantsPotted) {
  for (const std::string& name : Numbered("template/town/pot_plant_", 8)) {
    const Template* t = Named(name);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->objects.empty()) << name;
    for (const bool flip : {false, true}) {
      SCOPED_TRACE(name + (flip ? " mirrored" : ""));
      Grid grid = Street();
      const Grid before = grid;
      Random random(4);
      StampOptions options;
      options.flip = flip;
      const StampResult r = StampTemplate(grid, random, t, kSide / 2, kStreet, StampMode::Normal, options);
      ASSERT_TRUE(r.success);
      test::ExpectObjectsHeld(grid, r.objects);
      for (const WorldObjectInfo& o : r.objects) {
        if (o.kind == WorldObjectType::Plant) {
          EXPECT_NE(GetPlantInfo(static_cast<int>(o.plant.value)), nullptr) << "an unknown plant";
        }
      }
      const Reach reach = ReachOf(before, grid, r.objects, kSide / 2);
      EXPECT_GE(reach.left, -1);
      EXPECT_LE(reach.right, 1);
      EXPECT_LE(reach.highestSolid, kStreet) << "a pot more than one block high";
    }
  }
}

// ---- Start houses ----

// What Solomon's house generator reads of the template it stamps: both
// door points, a start point and a moon machine it can dress; Solomon's
// houses add his spawn point, tree points (one is left bare) and a pond;
// the grove is grown of moss and the crash site's crater burns.
TEST_F(MountainTownContent, StartHousesCarryEveryPointTheirGeneratorReads) {
  const std::set<ResourceID> machines = {
      GetResourceID("wo/moon_machine"),        GetResourceID("wo/moon_machine_halcyon"),
      GetResourceID("wo/moon_machine_spaceship"), GetResourceID("wo/moon_machine_statue"),
      GetResourceID("wo/moon_machine_throne"), GetResourceID("wo/moon_machine_contract")};
  const struct {
    const char* name;
    bool solomon;
    const char* block;  // a foreground block it must be built of
  } cases[] = {
      {"template/Solomon_abode/solomon_house", true, nullptr},
      {"template/Solomon_abode/solomon_house2", true, nullptr},
      {"template/Solomon_abode/solomon_house3", true, nullptr},
      {"template/Solomon_abode/solomon_house4", true, nullptr},
      {"template/starting_areas/crusader_start", false, nullptr},
      {"template/starting_areas/outlaw_start", false, nullptr},
      {"template/starting_areas/elemental_start", false, "MOSS"},
      {"template/starting_areas/zevo_start", false, "VOLANIC_ROCK_FLAMING"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Template* t = Named(c.name);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->hasElement("door"));
    EXPECT_TRUE(t->hasElement("door_2"));
    EXPECT_FALSE(t->getElements("start", false).empty());
    EXPECT_TRUE(std::any_of(t->objects.begin(), t->objects.end(),
                            [&](const Template::Object& o) { return machines.count(o.id) != 0; }))
        << "no moon machine";
    if (c.solomon) {
      EXPECT_TRUE(t->hasElement("spawn_solomon"));
      EXPECT_GE(t->getElements("tree", false).size(), 2u);
      EXPECT_FALSE(t->fluids.empty());
    }
    if (c.block != nullptr) {
      const std::uint16_t id = FindForegroundBlockId(c.block);
      ASSERT_NE(id, 0) << c.block;
      const bool built = std::any_of(t->foregroundNames.begin(), t->foregroundNames.end(),
                                     [&](const Template::BlockName& e) { return e.present && e.id == id; });
      EXPECT_TRUE(built) << c.block;
    }
  }
}

}  // namespace mountaintowncontent
}  // namespace
}  // namespace tq
