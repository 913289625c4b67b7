// The tree and bush templates of the built default package: every one that
// world generation asks for by name is there, loads, stands on its bottom row
// and names only world objects of the package. Generation stops with a failed
// check when a tree or bush template is missing, so this keeps that out of
// reach.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>


#include "content/support/runtime_core.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/resourceid.h"
#include "tq/generator/worldobjectpopulation.h"
#include "tq/system/core.h"
#include "tq/system/templatemanager.h"
#include "tq/system/womanager.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

const fs::path kRuntime = fs::path(VELMORA_PACKAGE_DIR).parent_path();

std::vector<std::string> Numbered(const std::string& stem, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i));
  return names;
}

// The groups generation picks trees and bushes from, by resource name.
const std::map<std::string, std::vector<std::string>>& Groups() {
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

class GenerationContent : public ::testing::Test {
 protected:
  // A headless core over the built archive, as the game starts.
  static void SetUpTestSuite() {
    folder = new test::TempFolder();
    test::PrepareUserFolder(folder->path());
    test::InitialiseRuntimeCore();
    gCore->findResourcePackage();
    gCore->loadSystems();
    gCore->loadResources();
    ASSERT_TRUE(gCore->resourcesLoaded.load());
  }
  static void TearDownTestSuite() {
    test::ShutDownRuntimeCore();
    delete folder;
    folder = nullptr;
  }

  static test::TempFolder* folder;
};
test::TempFolder* GenerationContent::folder = nullptr;

TEST_F(GenerationContent, EveryGroupMemberLoadsAndStandsOnItsBottomRow) {
  for (const auto& [group, names] : Groups()) {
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

}  // namespace
}  // namespace tq
