// The content dungeons ask for by name: the world objects of their doors,
// chests, furniture and lights with their sprites, and the tomb candle
// groups, which load cleanly and stand on the floor they are stamped on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/support/runtime_core.h"
#include "content/support/template_checks.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/array2d.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/wgarch.h"

namespace tq {
namespace {

using DungeonContent = test::LoadedPackageSuite;

TEST_F(DungeonContent, DungeonObjectsAndTheirSpritesAreInThePackage) {
  const char* const objects[] = {
      "wo/door_iron",          "wo/door_iron_fancy",   "wo/door_gold",
      "wo/door_wooden",        "wo/door_wooden_barricade", "wo/door_wooden_old",
      "wo/trap_door",          "wo/bed",               "wo/spike_bone",
      "wo/golden_jar",         "wo/candle_wall",       "wo/candle_archive",
      "wo/candle_archive_wall", "wo/hanging_lantern_brass", "wo/bones_dust",
      "wo/chest_wooden",       "wo/chest_iron",        "wo/chest_golden",
      "wo/chest_royal",
  };
  test::ExpectObjectsWithSprites(objects);
  // A treasure room's chest opens like a chest whichever kind it is.
  for (const char* name : {"wo/chest_wooden", "wo/chest_iron", "wo/chest_golden", "wo/chest_royal"}) {
    EXPECT_EQ(FindWOInfo(GetResourceID(name))->type, WOType::Chest) << name;
  }
}

// Lit tomb rooms stamp a candle group with its anchor on an open floor cell
// and keep only the objects that stand on something: every candle and lamp
// of a group must land in the open on a block, and the group must stay
// within three columns either side of the anchor and three rows up.
TEST_F(DungeonContent, CandleGroupsLoadCleanlyAndEveryLightStandsOnTheFloorOrTheGroup) {
  const std::uint16_t graystone = FindForegroundBlockId("GRAYSTONE");
  for (int i = 1; i <= 7; ++i) {
    const std::string name = "template/tomb/candles_" + std::to_string(i);
    SCOPED_TRACE(name);
    const Template* t = test::ExpectCleanTemplate(name);
    ASSERT_NE(t, nullptr);

    // A floor on row 2, the rest open; stamped on the cell above the floor.
    Array2D<BlockData> grid(20, 20, BlockData());
    for (int x = 0; x < grid.width(); ++x) grid.at(x, 2).foreground = Block(graystone);
    const Array2D<BlockData> before = grid;
    Random random(11);
    const StampResult result = StampTemplate(grid, random, t, 10, 3, StampMode::Normal, StampOptions());
    ASSERT_TRUE(result.success);
    ASSERT_FALSE(result.objects.empty());

    for (int x = 0; x < grid.width(); ++x) {
      for (int y = 0; y < grid.height(); ++y) {
        if (grid.at(x, y).foreground == before.at(x, y).foreground) continue;
        EXPECT_TRUE(x >= 7 && x <= 13 && y >= 3 && y <= 5) << "block at " << x << "," << y;
      }
    }
    for (const WorldObjectInfo& o : result.objects) {
      SCOPED_TRACE(testing::Message() << GetResourceName(o.type) << " at " << o.x << "," << o.y);
      EXPECT_NE(FindWOInfo(o.type), nullptr);
      EXPECT_TRUE(grid.at(o.x, o.y).foreground == Block());
      EXPECT_FALSE(grid.at(o.x, o.y - 1).foreground == Block());
      EXPECT_TRUE(o.x >= 7 && o.x <= 13 && o.y >= 3 && o.y <= 5);
    }
  }
}

}  // namespace
}  // namespace tq
