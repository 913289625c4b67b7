// What the hive, seed, stone cove and volcano generators ask of the built
// default package: the plant species they grow, the world objects they hang
// on walls, floors and ceilings, and the volcano's warp clumps. The clumps
// are stamped the way the volcano stamps them, on an open cell beside rock,
// and must hold on to that rock and give the ember plants a warp floor and
// the ember warp a warp ceiling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
namespace cavebiomecontent {

using test::Numbered;
using Grid = Array2D<BlockData>;

constexpr int kSide = 32;

using CaveBiomeContent = test::LoadedPackageSuite;

// ---- Plants and world objects ----

TEST_F(CaveBiomeContent, EverySpeciesTheCaveBiomesGrowHasPlantsWithSprites) {
  const char* const species[] = {
      "glow_bulb",     "palus_creep",                                                     // hive
      "coral1",        "coral2",        "coral3",     "coral4",           "coral5",       // seed corals
      "seed_flower",   "seed_wpod",     "seed_wcup",                                      // seed surface, caves
      "mesa_lunarbuds", "palus_bluecap",                                                  // stone cove
      "ember_bw",      "ember_midas",   "ember_potakin", "ember_potakin_big", "ember_warp",  // volcano
  };
  for (const char* name : species) {
    for (const int id : test::ExpectSpeciesPlantsWithSprites(name)) {
      const PlantInfo* plant = GetPlantInfo(id);
      if (plant == nullptr) continue;
      // Ember warp is grown under warp ceilings, the other ember plants on floors.
      if (std::string(name).rfind("ember_", 0) == 0) {
        EXPECT_EQ(plant->type == PlantType::HangingPlant, std::string(name) == "ember_warp") << plant->spriteName;
      }
    }
  }
}

// Hive combs and cove mushrooms go on a back wall, hive hangers hang,
// bluecaps hold on to a wall beside them; the hive's moonstone is there.
TEST_F(CaveBiomeContent, CaveObjectsAttachTheWayTheCaveBiomesPlaceThem) {
  const test::ExpectedAttachment cases[] = {
      {"wo/hive_wall_decoration", AttachmentType::Wall},
      {"wo/moss_wall_mushrooms", AttachmentType::Wall},
      {"wo/hive_hanger", AttachmentType::Hanging},
      {"wo/plant_bluecap_side", AttachmentType::Side},
  };
  test::ExpectObjectsAttachedWithSprites(cases);
  const char* const moonstone[] = {"wo/moonstone_pale"};
  test::ExpectObjectsWithSprites(moonstone);
}

// ---- Warp clumps ----

// The volcano's floor test: an open cell on a full block, or on an
// upside-down slope (flat on top).
bool WarpFloorAt(const Grid& grid, int x, int y, std::uint16_t warp) {
  if (grid.at(x, y).foreground.type != 0) return false;
  const Block below = grid.at(x, y - 1).foreground;
  const BlockInfo& info = GetBlockInfo(below.type, true);
  const bool flat = info.isFullGeometry() || (info.isSloped() && info.isFlippableVertically && below.flipV);
  return flat && ResolveSlopedBlock(below.type) == warp;
}

// The same under a ceiling: a full block or an upright slope above.
bool WarpCeilingAt(const Grid& grid, int x, int y, std::uint16_t warp) {
  if (grid.at(x, y).foreground.type != 0) return false;
  const Block above = grid.at(x, y + 1).foreground;
  const BlockInfo& info = GetBlockInfo(above.type, true);
  const bool flat = info.isFullGeometry() || (info.isSloped() && info.isFlippableVertically && !above.flipV);
  return flat && ResolveSlopedBlock(above.type) == warp;
}

// The volcano stamps a clump unmirrored with default options on an open
// cell whose first rock neighbour may lie on any side: the clump fills the
// cell with warp (so it meets the rock) and writes nothing but warp. On a
// floor some open cell stands on warp, under a ceiling some open cell hangs
// from it.
TEST_F(CaveBiomeContent, WarpClumpsMeetTheRockOnAnySideAndOfferWarpToGrowOn) {
  const std::uint16_t warp = FindForegroundBlockId("WARP");
  const std::uint16_t warpSlope = FindForegroundBlockId("WARP_SLOPE");
  const std::uint16_t vulcanite = FindForegroundBlockId("VULCANITE");
  ASSERT_NE(warp, 0);
  ASSERT_NE(warpSlope, 0);
  const sf::Vector2i rocks[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  for (const std::string& name : Numbered("template/volcano_features/warp_clump_", 6)) {
    const Template* t = test::ExpectCleanTemplate(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_TRUE(t->objects.empty()) << name;
    for (const Template::BlockName& entry : t->foregroundNames) {
      if (entry.present) {
        EXPECT_TRUE(entry.id == warp || entry.id == warpSlope) << name << ": " << entry.name.str();
      }
    }
    for (const sf::Vector2i rock : rocks) {
      SCOPED_TRACE(name + " with the rock at " + std::to_string(rock.x) + "," + std::to_string(rock.y));
      Grid grid(kSide, kSide, BlockData());
      const sf::Vector2i p(kSide / 2, kSide / 2);
      for (int i = 0; i < kSide; ++i) {
        for (int j = 0; j < kSide; ++j) {
          if ((i - p.x) * rock.x + (j - p.y) * rock.y >= 1) grid.at(i, j).foreground = Block(vulcanite);
        }
      }
      const Grid before = grid;
      Random random(7);
      const StampResult r = StampTemplate(grid, random, t, p.x, p.y, StampMode::Normal, StampOptions());
      ASSERT_TRUE(r.success);
      EXPECT_TRUE(r.objects.empty());
      EXPECT_EQ(grid.at(p.x, p.y).foreground.type, warp) << "the anchor cell";
      int floors = 0;
      int ceilings = 0;
      for (int i = 1; i + 1 < kSide; ++i) {
        for (int j = 1; j + 1 < kSide; ++j) {
          const std::uint16_t type = grid.at(i, j).foreground.type;
          if (type != before.at(i, j).foreground.type) {
            EXPECT_TRUE(type == warp || type == warpSlope) << "wrote " << i << "," << j;
          }
          if (WarpFloorAt(grid, i, j, warp)) ++floors;
          if (WarpCeilingAt(grid, i, j, warp)) ++ceilings;
        }
      }
      if (rock.y < 0) {
        EXPECT_GT(floors, 0) << "nothing for ember plants to stand on";
      }
      if (rock.y > 0) {
        EXPECT_GT(ceilings, 0) << "nothing for ember warp to hang from";
      }
    }
  }
}

}  // namespace cavebiomecontent
}  // namespace
}  // namespace tq
