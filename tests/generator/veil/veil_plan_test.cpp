// The veil dungeon's stored plan against a layout built here, read back,
// of another format and damaged; and the debug picture of the plan.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "generator/veil/veil_fixture.h"
#include "support/capture_logger.h"
#include "world/support/bytes.h"

namespace tq {
namespace {

using test::Bytes;
using test::LoadPlan;
using test::LogCapture;
using test::SavedPlan;
using Veil = test::VeilTest;
using Cell = VeilDungeonGenerator::PlanCell;

// Two plan cells in a row: a room cell of component 0 and a corridor cell
// of none.
void BuildVeilPlan(VeilDungeonGenerator& g) {
  g.mPlanGrid.resize(2, 1, Cell());
  g.mPlanGrid.at(0, 0) = Cell{true, 5, false, 0};
  g.mPlanGrid.at(1, 0) = Cell{false, -1, true, -1};
}

std::string VeilPlanBytes(std::int32_t format) {
  Bytes b;
  b.marker().i32(format);
  b.u32(1).u32(2).u32(1);
  b.u32(10).u8(1).i32(5).u8(0).i32(0);
  b.u32(10).u8(0).i32(-1).u8(1).i32(-1);
  b.u32(1).u32(4).i32(0);
  return b.str();
}

TEST_F(Veil, PlanFileIsWrittenByteForByte) {
  VeilDungeonGenerator& g = veil();
  BuildVeilPlan(g);
  EXPECT_EQ(SavedPlan(g), VeilPlanBytes(1));
}

TEST_F(Veil, PlanReadBackHoldsEveryCellField) {
  VeilDungeonGenerator& g = veil();
  BuildVeilPlan(g);
  const std::string bytes = SavedPlan(g);
  LogCapture log;
  VeilDungeonGenerator& other = veil();
  other.mPlan.value = 7;
  LoadPlan(other, bytes);
  EXPECT_EQ(other.mPlanGrid, g.mPlanGrid);
  EXPECT_EQ(other.mPlan.value, 0);
  EXPECT_EQ(other.mPlanGrid.at(5, 5), Cell());  // outside: the default cell
  EXPECT_EQ(SavedPlan(other), bytes);
  EXPECT_EQ(log.count("!WARN"), 0);
}

TEST_F(Veil, OtherFormatsLeaveThePlanAndDamageEmptiesIt) {
  std::string badMarker = VeilPlanBytes(1);
  badMarker[0] = 'x';
  const std::string truncated = VeilPlanBytes(1).substr(0, 30);
  const struct {
    const char* what;
    std::string bytes;
    bool kept;        // the grid stays as it was
    const char* log;  // a warning that says so; null: none
  } cases[] = {
      {"format 2", VeilPlanBytes(2), true, nullptr},
      {"format 0", VeilPlanBytes(0), true, nullptr},
      {"a wrong marker", badMarker, false, "Couldn't verify moon marker"},
      {"cut short", truncated, false, "Read fail! Reached end of file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VeilDungeonGenerator& g = veil();
    g.mPlanGrid.at(3, 4).corridor = true;
    const Array2D<Cell> before = g.mPlanGrid;
    LogCapture log;
    LoadPlan(g, c.bytes);
    if (c.kept) {
      EXPECT_EQ(g.mPlanGrid, before);
    } else {
      EXPECT_EQ(g.mPlanGrid.width(), 0);
    }
    if (c.log == nullptr) {
      EXPECT_EQ(log.count("!WARN"), 0);
    } else {
      EXPECT_TRUE(log.contains(c.log));
    }
  }
}

TEST_F(Veil, ThePictureShowsThePlanAndTheRoomLabelsAlsoAfterFreePlan) {
  VeilDungeonGenerator& g = veil();
  Lay(g, {{5, 12, 10, 6}, {20, 12, 10, 6}});
  DungeonRoomLink open;
  open.open = true;
  g.mDungeon.rooms[1].links = {open, open};
  g.classifyRooms();
  g.mPlanGrid.at(0, 63) = Cell{false, -1, true, -1};
  g.mPlanGrid.at(1, 63) = Cell{true, 0, false, 0};
  g.mPlanGrid.at(2, 63) = Cell{false, -1, false, 3};
  g.mPlanGrid.at(4, 63).component = -1;
  for (const bool freed : {false, true}) {
    SCOPED_TRACE(freed ? "after freePlan" : "before");
    if (freed) g.freePlan();
    LogCapture log;
    g.printWorld();
    EXPECT_TRUE(log.contains("-- PLAN --"));
    // The top plan row comes first.
    EXPECT_TRUE(log.contains("* 3" + std::string(61, '.'))) << ::testing::PrintToString(log.lines());
    std::string text;
    for (const std::string& line : log.lines()) text += line;
    EXPECT_NE(text.find("room"), std::string::npos);
    EXPECT_NE(text.find("hall"), std::string::npos);
  }
  EXPECT_EQ(g.mUserBlocks.width(), 1);
  EXPECT_EQ(g.mPlanGrid.width(), 64);
}

}  // namespace
}  // namespace tq
