// The templates and world objects of the built default package that world
// generation asks for by name: tree and bush templates, the houses, graves
// and altars of the building toolkit, and the objects rooms are furnished
// with. Each is there, loads, stands where generation puts it and names only
// blocks and objects of the package. Generation stops with a failed check
// when a tree or bush template is missing, so this keeps that out of reach.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/support/package_files.h"
#include "content/support/runtime_core.h"
#include "content/support/template_checks.h"
#include "content/support/template_helpers.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/generator/framework/worldobjectpopulation.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/array2d.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/wgarch.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

using test::kRuntime;

using test::Numbered;

// The groups generation picks trees and bushes from, by resource name.
const std::map<std::string, std::vector<std::string>>& TreeGroups() {
  static const std::map<std::string, std::vector<std::string>> groups = {
      {"small", Numbered("template/tree/tree_s", 5)},
      {"medium", Numbered("template/tree/tree_m", 5)},
      {"large", Numbered("template/tree/tree_l", 7)},
      {"stumps", Numbered("template/tree/stump_", 5)},
      {"mega", {"template/tree/tree_mega"}},
      {"ironoak", Numbered("template/tree/ironoak_m", 3)},
      {"match", Numbered("template/more_trees/match_", 6)},
      {"pine", Numbered("template/more_trees/pine_", 3)},
      {"bushes", Numbered("template/tree/bush_", 4)},
  };
  return groups;
}

using GenerationContent = test::LoadedPackageSuite;

TEST_F(GenerationContent, EveryGroupMemberLoadsAndStandsOnItsBottomRow) {
  for (const auto& [group, names] : TreeGroups()) {
    std::set<int> widths;
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      test::LogCapture log;
      const Template* t = GetTemplateByName(name.c_str());
      ASSERT_NE(t, nullptr);
      EXPECT_TRUE(log.lines().empty());
      ASSERT_GT(t->w, 0);
      ASSERT_GT(t->h, 0);
      widths.insert(t->hardBounds.width);

      // The anchor is the trunk's foot: on the bottom row, inside the base,
      // and every base cell holds a block of the template.
      EXPECT_EQ(t->anchorY, t->h - 1);
      EXPECT_GE(t->anchorX, t->baseX);
      EXPECT_LT(t->anchorX, t->baseX + t->baseW);
      ASSERT_GE(t->baseX, 0);
      ASSERT_LE(t->baseX + t->baseW, t->w);
      for (int c = t->baseX; c < t->baseX + t->baseW; ++c) {
        const TemplateBlock& cell = t->foreground[static_cast<std::size_t>((t->h - 1) * t->w + c)];
        EXPECT_NE(cell.type, 0) << "base column " << c;
        EXPECT_TRUE(t->foregroundNames.at(cell.type).present) << "base column " << c;
        EXPECT_NE(t->foregroundNames.at(cell.type).id, 0) << "base column " << c;
      }
      // Every block name is one of this build's blocks.
      for (const Template::BlockName& entry : t->foregroundNames) {
        if (entry.present) {
          EXPECT_NE(entry.id, 0) << entry.name.str();
        }
      }

      for (const Template::Object& o : t->objects) {
        EXPECT_TRUE(o.resolved) << o.resourceName.str();
        EXPECT_NE(FindWOInfo(o.id), nullptr) << o.resourceName.str();
      }
    }
    // Generation sorts a group by width: the order must mean something.
    if (names.size() > 1) {
      EXPECT_GT(widths.size(), 1u) << group;
    }
  }
}

// The blocks world objects take up follow from their sprites: an object
// covers its own cell and grows away from what it holds on to (up from the
// floor, down from the ceiling). Rows run from top - height to top - 1.
TEST_F(GenerationContent, WorldObjectSpansCoverTheirOwnCell) {
  struct Case {
    const char* name;
    int dx, dy;  // towards what it is attached to
    BlockSpan span;
  };
  const Case cases[] = {
      {"wo/branch_ironoak", 1, 0, {0, 1, 1, 1}},        {"wo/brass_support_left", -1, 0, {0, 1, 1, 1}},
      {"wo/plant_cave_side", 1, 0, {0, 1, 1, 1}},       {"wo/hanging_lamp", 0, 1, {0, 1, 1, 2}},
      {"wo/hanging_cloth_3", 0, 1, {0, 1, 1, 3}},       {"wo/bones_pile_bg", 0, 0, {-1, 1, 2, 1}},
      {"wo/lamppost", 0, -1, {0, 4, 1, 4}},             {"wo/table_2", 0, -1, {-1, 1, 3, 1}},
      {"wo/trap_door", 0, 0, {0, 1, 3, 1}},             {"wo/gate_small_iron", 0, -1, {0, 2, 1, 3}},
  };
  for (const Case& c : cases) {
    const WOInfo* wo = FindWOInfo(GetResourceID(c.name));
    ASSERT_NE(wo, nullptr) << c.name;
    EXPECT_EQ(BlockSpanFromSprite(wo->attachment, wo->sprite, wo->doorSize, c.dx, c.dy), c.span) << c.name;
  }
}

// ---- The building toolkit ----

// The houses the town and connector generators choose from, by kind.
const std::vector<std::string>& HouseTemplates() {
  static const std::vector<std::string> names = {
      "template/town/house_forge_1",         "template/town/house_forge_2",
      "template/town/house_church",          "template/town/house_coven",
      "template/town/house_cell_01",         "template/town/house_cell_02",
      "template/town/house_flowerbed_01",    "template/town/house_flowerbed_02",
      "template/town/house_plain_01",        "template/town/house_plain_02",
      "template/town/house_plain_03",        "template/town/house_plain_04",
      "template/town/house_plain_05",        "template/town/house_plain_06",
      "template/town/house_plain_07",        "template/town_alt/house_forge_2",
      "template/town_alt/house_church",      "template/town_alt/house_coven",
      "template/town_alt/house_cell_01",     "template/town_alt/house_cell_02",
      "template/town_alt/house_flowerbed_01", "template/town_alt/house_flowerbed_02",
      "template/town_alt/house_plain_01",    "template/town_alt/house_plain_02",
      "template/town_alt/house_plain_03",    "template/town_alt/house_plain_04",
      "template/town_alt/house_plain_05",    "template/town_alt/house_plain_06",
      "template/town_alt/house_plain_07",
  };
  return names;
}

// Whether the template's own foreground holds a block at (column, row).
bool SolidCell(const Template& t, int column, int row) {
  if (column < 0 || row < 0 || column >= t.w || row >= t.h) return false;
  const TemplateBlock& cell = t.foreground[static_cast<std::size_t>(row * t.w + column)];
  return cell.type != 0 && t.foregroundNames.at(cell.type).present && t.foregroundNames.at(cell.type).id != 0;
}

// Every block and object name resolves, and objects rest on the template's
// own blocks the way they attach: standing ones on a block below, hanging
// ones under a block above.
void ExpectResolvedAndSupported(const Template& t) {
  for (const auto* names : {&t.foregroundNames, &t.backgroundNames}) {
    for (const Template::BlockName& entry : *names) {
      if (entry.present) {
        EXPECT_NE(entry.id, 0) << entry.name.str();
      }
    }
  }
  for (const Template::Object& o : t.objects) {
    EXPECT_TRUE(o.resolved) << o.resourceName.str() << " at " << o.x << "," << o.y;
    EXPECT_FALSE(SolidCell(t, o.x, o.y)) << o.resourceName.str() << " sits inside a block";
    if (o.kind == Template::Plant) {
      EXPECT_TRUE(SolidCell(t, o.x, o.y + 1)) << "plant at " << o.x << "," << o.y;
      continue;
    }
    const WOInfo* wo = FindWOInfo(o.id);
    ASSERT_NE(wo, nullptr) << o.resourceName.str();
    if (wo->attachment == AttachmentType::Normal || wo->attachment == AttachmentType::Door) {
      EXPECT_TRUE(SolidCell(t, o.x, o.y + 1)) << o.resourceName.str() << " stands on nothing";
    } else if (wo->attachment == AttachmentType::Hanging) {
      EXPECT_TRUE(SolidCell(t, o.x, o.y - 1)) << o.resourceName.str() << " hangs from nothing";
    }
  }
}

TEST_F(GenerationContent, HousesStandOnTheirFloorWithADoorInTheWall) {
  std::map<std::string, std::set<int>> widthsOfKind;  // plain houses per style
  for (const std::string& name : HouseTemplates()) {
    SCOPED_TRACE(name);
    test::LogCapture log;
    const Template* t = GetTemplateByName(name.c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(log.lines().empty());
    ASSERT_GE(t->w, 5);
    ASSERT_GE(t->h, 6);
    ExpectResolvedAndSupported(*t);

    // The anchor is on the ground row, under the house.
    EXPECT_EQ(t->anchorY, t->h - 1);
    EXPECT_TRUE(SolidCell(*t, t->anchorX, t->anchorY));
    EXPECT_GT(t->baseW, 1);

    // The "door" element (y up from the bottom row) names the open cell
    // above the floor where the door stands, also when the house is mirrored.
    ASSERT_TRUE(t->hasElement("door"));
    for (const bool flipped : {false, true}) {
      const Template::Element door = t->getElement("door", flipped);
      const int column = static_cast<int>(door.x);
      const int row = t->h - 1 - static_cast<int>(door.y);
      ASSERT_TRUE(column >= 0 && column < t->w && row >= 0 && row < t->h) << door.x << "," << door.y;
      if (flipped) continue;  // the grid is stored unmirrored
      EXPECT_EQ(door.y, 1.0);
      for (int r = row - 3; r <= row; ++r) EXPECT_FALSE(SolidCell(*t, column, r)) << "door gap row " << r;
      EXPECT_TRUE(SolidCell(*t, column, row + 1));
      const bool doorThere = std::any_of(t->objects.begin(), t->objects.end(), [&](const Template::Object& o) {
        const WOInfo* wo = FindWOInfo(o.id);
        return o.x == column && o.y == row && wo != nullptr && wo->attachment == AttachmentType::Door;
      });
      EXPECT_TRUE(doorThere);
    }
    // A roof over the door: some block above it in its column.
    bool roofed = false;
    const int doorColumn = static_cast<int>(t->getElement("door", false).x);
    for (int r = 0; r < t->h - 5; ++r) roofed = roofed || SolidCell(*t, doorColumn, r);
    EXPECT_TRUE(roofed);
    if (name.find("house_plain_") != std::string::npos) widthsOfKind[name.substr(0, name.rfind('/'))].insert(t->w);
  }
  // The town lays houses out by their widths: plain houses vary.
  for (const auto& [style, widths] : widthsOfKind) EXPECT_GE(widths.size(), 4u) << style;
}

// A small grid for stamping: a graystone floor on row 2 and the rest air.
Array2D<BlockData> FloorGrid() {
  Array2D<BlockData> grid(20, 20, BlockData());
  static const std::uint16_t graystone = FindForegroundBlockId("GRAYSTONE");
  for (int x = 0; x < grid.width(); ++x) grid.at(x, 2).foreground = Block(graystone);
  return grid;
}

struct StampCase {
  const char* name;
  int wallColumn;         // -1: free-standing on the floor
  int x, y;               // where it is stamped
  bool flip;
  sf::IntRect allowed;    // cells it may change: left, bottom, width, height
};

// Stamps a case and checks that only allowed cells changed and that its
// objects land in air, inside the allowed box.
void ExpectStampStaysInside(const StampCase& c) {
  SCOPED_TRACE(std::string(c.name) + (c.flip ? " flipped" : ""));
  const Template* t = GetTemplateByName(c.name);
  ASSERT_NE(t, nullptr);
  ExpectResolvedAndSupported(*t);
  Array2D<BlockData> grid = FloorGrid();
  static const std::uint16_t graystone = FindForegroundBlockId("GRAYSTONE");
  if (c.wallColumn >= 0) {
    for (int y = 0; y < grid.height(); ++y) grid.at(c.wallColumn, y).foreground = Block(graystone);
    // The stone the room code sets beside the wall, one row below the stamp.
    grid.at(c.wallColumn + (c.wallColumn < grid.width() / 2 ? 1 : -1), c.y - 1).foreground = Block(graystone);
  }
  const Array2D<BlockData> before = grid;
  Random random(7);
  StampOptions options;
  options.flip = c.flip;
  const StampResult result = StampTemplate(grid, random, t, c.x, c.y, StampMode::Normal, options);
  ASSERT_TRUE(result.success);
  const auto inside = [&](int x, int y) {
    return x >= c.allowed.left && x < c.allowed.left + c.allowed.width && y >= c.allowed.top &&
           y < c.allowed.top + c.allowed.height;
  };
  int changed = 0;
  for (int x = 0; x < grid.width(); ++x) {
    for (int y = 0; y < grid.height(); ++y) {
      const bool same = grid.at(x, y).foreground == before.at(x, y).foreground &&
                        grid.at(x, y).background == before.at(x, y).background;
      if (same) continue;
      ++changed;
      EXPECT_TRUE(inside(x, y)) << "changed " << x << "," << y;
    }
  }
  EXPECT_GT(changed, 0);
  for (const WorldObjectInfo& o : result.objects) {
    EXPECT_TRUE(inside(o.x, o.y)) << GetResourceName(o.type) << " at " << o.x << "," << o.y;
    EXPECT_TRUE(grid.at(o.x, o.y).foreground == Block()) << GetResourceName(o.type) << " in a block";
  }
}

// Tomb graves: wall graves are stamped on the wall column one row above a
// stone set beside the wall and must stay in the three rows above it,
// inside the room; free graves go on floor cells with a 3 by 2 clearance.
// Altars go on floor cells with room for four columns and up to three rows
// (mirrored at random).
TEST_F(GenerationContent, GravesAndAltarsFitTheRoomsTheyAreStampedIn) {
  const StampCase cases[] = {
      {"template/tomb/grave_left_1", 3, 3, 7, false, {4, 7, 3, 3}},
      {"template/tomb/grave_left_2", 3, 3, 7, false, {4, 7, 3, 3}},
      {"template/tomb/grave_right_1", 16, 16, 7, false, {13, 7, 3, 3}},
      {"template/tomb/grave_right_2", 16, 16, 7, false, {13, 7, 3, 3}},
      {"template/tomb/grave_1", -1, 8, 3, false, {7, 3, 3, 2}},
      {"template/tomb/grave_2", -1, 8, 3, false, {7, 3, 3, 2}},
      {"template/tomb/grave_3", -1, 8, 3, false, {7, 3, 3, 2}},
      {"template/tomb/grave_4", -1, 8, 3, false, {7, 3, 3, 2}},
      {"template/cathedral/altar_1", -1, 8, 3, false, {6, 3, 4, 3}},
      {"template/cathedral/altar_2", -1, 8, 3, false, {6, 3, 4, 3}},
      {"template/cathedral/altar_3", -1, 8, 3, false, {6, 3, 4, 3}},
      {"template/cathedral/altar_1", -1, 8, 3, true, {7, 3, 4, 3}},
      {"template/cathedral/altar_2", -1, 8, 3, true, {7, 3, 4, 3}},
      {"template/cathedral/altar_3", -1, 8, 3, true, {7, 3, 4, 3}},
  };
  for (const StampCase& c : cases) ExpectStampStaysInside(c);
}

// Every world-object type and sprite the building toolkit names.
TEST_F(GenerationContent, BuildingObjectsAndSpritesAreInThePackage) {
  const char* const objects[] = {
      "wo/anvil", "wo/bed", "wo/bones", "wo/bones_pile_bg", "wo/books", "wo/brazier", "wo/candle_wall",
      "wo/candlestick_royal", "wo/cathedral_candlestick", "wo/cathedral_chair", "wo/cathedral_table", "wo/chair_left",
      "wo/chair_plush_left", "wo/chair_plush_right", "wo/chair_right", "wo/crates", "wo/door_wooden", "wo/flag_stones",
      "wo/frozen_junk", "wo/golden_jar", "wo/graystone_obelisk_2", "wo/graystone_support_left",
      "wo/graystone_support_right", "wo/hanging_cloth_4", "wo/hanging_garlic", "wo/hanging_herbs", "wo/hanging_pouch",
      "wo/ironoak_sapling", "wo/ironoak_sapling_medium", "wo/ironoak_sapling_small", "wo/jar_plant", "wo/jar_skeleton",
      "wo/lamp_stone", "wo/misc_jar", "wo/misc_jars", "wo/mounted_gargoyle", "wo/painting", "wo/portcullis_round",
      "wo/portcullis_round_fire", "wo/portcullis_round_torch", "wo/portcullis_small", "wo/sack", "wo/sack_big",
      "wo/shackles_empty", "wo/shackles_skeleton", "wo/spike_bone", "wo/stool", "wo/table_1", "wo/table_2",
      "wo/tapestry_blue", "wo/tapestry_green", "wo/tapestry_red", "wo/torch", "wo/torch_wall", "wo/tree_ghost_sapling",
      "wo/tree_ghost_sapling_med", "wo/tree_ghost_sapling_small", "wo/tree_sapling", "wo/tree_sapling_med",
      "wo/tree_sapling_small", "wo/wall_decoration", "wo/wall_figure", "wo/wax_candle", "wo/wax_candle_lit",
      "wo/window_medium_bluestone", "wo/window_medium_cathedral", "wo/window_small_bluestone",
      "wo/window_small_cathedral", "wo/wooden_support_small",
  };
  test::ExpectObjectsWithSprites(objects);
  const SpriteLoader* sprites = GetActiveSpriteLoader();
  ASSERT_NE(sprites, nullptr);
  for (const char* name : {"sprite/wo/bluestone_wall_figure_1", "sprite/wo/bluestone_wall_figure_2",
                           "sprite/wo/bluestone_wall_figure_3", "sprite/wo/bluestone_wall_figure_4",
                           "sprite/wo/cathedral_chair_1_left", "sprite/wo/cathedral_chair_1_right",
                           "sprite/wo/cathedral_chair_2_left", "sprite/wo/cathedral_chair_2_right",
                           "sprite/wo/golden_arch_short", "sprite/wo/golden_arch_tall", "sprite/wo/wooden_support_top"}) {
    EXPECT_NE(sprites->findSpriteMap(GetResourceID(name)), nullptr) << name;
  }
}

// What rooms rely on of the objects' shapes: wall pieces sit on the back
// wall and cover the cells the furnishing lays out (pictures and figures two
// by two from their cell up and right, medium windows and round portcullises
// three by three round theirs, tapestries two by three), side pieces hold on
// to a side wall, hanging ones hang, saplings are one cell wide.
TEST_F(GenerationContent, BuildingObjectsCoverTheCellsRoomsLayOut) {
  struct Case {
    const char* name;
    const char* sprite;  // the sprite generation gives it, or null for its own
    AttachmentType attachment;
    int dx, dy;  // towards what it holds on to
    BlockSpan span;
  };
  const Case cases[] = {
      {"wo/painting", nullptr, AttachmentType::Wall, 0, 0, {0, 2, 2, 2}},
      {"wo/window_small_bluestone", nullptr, AttachmentType::Wall, 0, 0, {0, 2, 2, 2}},
      {"wo/window_small_cathedral", nullptr, AttachmentType::Wall, 0, 0, {0, 2, 2, 2}},
      {"wo/window_medium_bluestone", nullptr, AttachmentType::Wall, 0, 0, {-1, 2, 3, 3}},
      {"wo/window_medium_cathedral", nullptr, AttachmentType::Wall, 0, 0, {-1, 2, 3, 3}},
      {"wo/portcullis_round", nullptr, AttachmentType::Wall, 0, 0, {-1, 2, 3, 3}},
      {"wo/portcullis_round_fire", nullptr, AttachmentType::Wall, 0, 0, {-1, 2, 3, 3}},
      {"wo/portcullis_round_torch", nullptr, AttachmentType::Wall, 0, 0, {-1, 2, 3, 3}},
      {"wo/portcullis_small", nullptr, AttachmentType::Wall, 0, 0, {0, 3, 2, 3}},
      {"wo/tapestry_red", nullptr, AttachmentType::Wall, 0, 0, {0, 3, 2, 3}},
      {"wo/tapestry_green", nullptr, AttachmentType::Wall, 0, 0, {0, 3, 2, 3}},
      {"wo/tapestry_blue", nullptr, AttachmentType::Wall, 0, 0, {0, 3, 2, 3}},
      {"wo/shackles_empty", nullptr, AttachmentType::Wall, 0, 0, {0, 2, 1, 2}},
      {"wo/shackles_skeleton", nullptr, AttachmentType::Wall, 0, 0, {0, 2, 1, 2}},
      {"wo/wall_figure", "sprite/wo/bluestone_wall_figure_1", AttachmentType::Wall, 0, 0, {0, 2, 2, 2}},
      {"wo/wall_figure", "sprite/wo/bluestone_wall_figure_4", AttachmentType::Wall, 0, 0, {0, 2, 2, 2}},
      {"wo/wall_decoration", "sprite/wo/golden_arch_tall", AttachmentType::Wall, 0, 0, {-1, 3, 3, 3}},
      {"wo/wall_decoration", "sprite/wo/golden_arch_short", AttachmentType::Wall, 0, 0, {0, 2, 2, 2}},
      {"wo/mounted_gargoyle", nullptr, AttachmentType::Side, -1, 0, {0, 2, 1, 2}},
      {"wo/mounted_gargoyle", nullptr, AttachmentType::Side, 1, 0, {0, 2, 1, 2}},
      {"wo/hanging_garlic", nullptr, AttachmentType::Hanging, 0, 1, {0, 1, 1, 2}},
      {"wo/hanging_herbs", nullptr, AttachmentType::Hanging, 0, 1, {0, 1, 1, 2}},
      {"wo/hanging_pouch", nullptr, AttachmentType::Hanging, 0, 1, {0, 1, 1, 2}},
      {"wo/wooden_support_small", "sprite/wo/wooden_support_top", AttachmentType::Side, -1, 0, {0, 1, 1, 1}},
      {"wo/wooden_support_small", "sprite/wo/wooden_support_top", AttachmentType::Side, 1, 0, {0, 1, 1, 1}},
      {"wo/candle_wall", nullptr, AttachmentType::Wall, 0, 0, {0, 1, 1, 1}},
      {"wo/golden_jar", nullptr, AttachmentType::Normal, 0, -1, {0, 1, 1, 1}},
      {"wo/flag_stones", nullptr, AttachmentType::Normal, 0, -1, {-1, 1, 2, 1}},
      {"wo/graystone_obelisk_2", nullptr, AttachmentType::Normal, 0, -1, {0, 3, 1, 3}},
      {"wo/anvil", nullptr, AttachmentType::Normal, 0, -1, {-1, 1, 2, 1}},
      {"wo/brazier", nullptr, AttachmentType::Normal, 0, -1, {0, 2, 1, 2}},
      {"wo/cathedral_chair", "sprite/wo/cathedral_chair_2_left", AttachmentType::Normal, 0, -1, {0, 2, 1, 2}},
      {"wo/ironoak_sapling", nullptr, AttachmentType::Normal, 0, -1, {0, 3, 1, 3}},
      {"wo/ironoak_sapling_medium", nullptr, AttachmentType::Normal, 0, -1, {0, 2, 1, 2}},
      {"wo/ironoak_sapling_small", nullptr, AttachmentType::Normal, 0, -1, {0, 1, 1, 1}},
      {"wo/tree_ghost_sapling", nullptr, AttachmentType::Normal, 0, -1, {0, 3, 1, 3}},
      {"wo/tree_ghost_sapling_med", nullptr, AttachmentType::Normal, 0, -1, {0, 2, 1, 2}},
      {"wo/tree_ghost_sapling_small", nullptr, AttachmentType::Normal, 0, -1, {0, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.sprite ? std::string(" with ") + c.sprite : std::string()));
    const WOInfo* wo = FindWOInfo(GetResourceID(c.name));
    ASSERT_NE(wo, nullptr);
    EXPECT_EQ(wo->attachment, c.attachment);
    const ResourceID sprite = c.sprite ? GetResourceID(c.sprite) : wo->sprite;
    EXPECT_EQ(BlockSpanFromSprite(wo->attachment, sprite, wo->doorSize, c.dx, c.dy), c.span);
  }
}

}  // namespace
}  // namespace tq
