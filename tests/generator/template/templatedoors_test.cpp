// The doors that the default package's templates carry (houses in towns and
// forests, start areas, dungeon rooms): a door or hatch can only be made
// where it is held at both ends, so every one of them is drawn with what
// holds it, a floor and a lintel (a hatch its two side blocks), and an open
// gap between them, wherever those lie inside the template.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generator/support/golden_regions.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/worldqueries.h"

namespace tq {
namespace {

// Rows count downwards in a template; the attachment test takes cells with
// rows upwards, so directions are flipped on the way in.
class TemplateDoorCells {
 public:
  explicit TemplateDoorCells(const Template& t) : mT(t) {}

  bool inside(int x, int row) const { return x >= 0 && row >= 0 && x < mT.w && row < mT.h; }
  Block at(int x, int row) const { return mT.foreground[static_cast<std::size_t>(row * mT.w + x)]; }

  // Empty when the end at (x, row) is held by the block one step away, or
  // when that block lies outside the template (the world around supplies it).
  std::string end(int x, int row, int dx, int drow, const char* what) const {
    if (!inside(x + dx, row + drow)) return {};
    if (IsValidAttachmentTarget(at(x, row), at(x + dx, row + drow), {dx, -drow})) return {};
    return std::string(" ") + what + " " + GetBlockInfo(at(x + dx, row + drow).type, true).name;
  }

  std::string gap(int x, int row) const {
    if (!inside(x, row) || GetBlockInfo(at(x, row).type, true).collision == COLLISION_TYPE_NONE) return {};
    return " gap " + GetBlockInfo(at(x, row).type, true).name;
  }

 private:
  const Template& mT;
};

std::string DoorProblems(const Template& t, const Template::Object& o, const WOInfo& info) {
  const TemplateDoorCells cells(t);
  const int ds = info.doorSize;
  std::string why;
  if (info.attachment == AttachmentType::Door) {
    why += cells.end(o.x, o.y, 0, 1, "floor");
    const bool smallGate = info.resourceName == "wo/gate_small_iron" || info.resourceName == "wo/gate_small_wooden";
    if (!smallGate) why += cells.end(o.x, o.y - ds + 1, 0, -1, "lintel");
    for (int i = 0; i < ds; ++i) why += cells.gap(o.x, o.y - i);
  } else {
    why += cells.end(o.x, o.y, -1, 0, "left side");
    why += cells.end(o.x + ds - 1, o.y, 1, 0, "right side");
    for (int i = 0; i < ds; ++i) why += cells.gap(o.x + i, o.y);
  }
  return why;
}

using TemplateDoors = test::DefaultPackageRegions;

TEST_F(TemplateDoors, EveryDoorOfAPackageTemplateIsHeldAtBothEnds) {
  const std::filesystem::path folder = std::filesystem::path(VELMORA_PACKAGE_DIR) / "template";
  std::vector<std::string> problems;
  int doors = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".template") continue;
    std::filesystem::path name = std::filesystem::relative(entry.path(), folder);
    name.replace_extension();
    const std::string resource = "template/" + name.generic_string();
    const Template* t = GetTemplate(GetResourceID(resource));
    ASSERT_NE(t, nullptr) << resource;
    for (const Template::Object& o : t->objects) {
      if (o.kind != Template::WorldObject) continue;
      const WOInfo* info = FindWOInfo(o.id);
      if (info == nullptr) continue;
      if (info->attachment != AttachmentType::Door && info->attachment != AttachmentType::HDoor) continue;
      ++doors;
      const std::string why = DoorProblems(*t, o, *info);
      if (!why.empty()) {
        problems.push_back(resource + " " + info->resourceName + " at " + std::to_string(o.x) + "," +
                           std::to_string(o.y) + ":" + why);
      }
    }
  }
  EXPECT_GT(doors, 20);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace tq
