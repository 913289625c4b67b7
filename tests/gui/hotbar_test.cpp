// The hotbar: slot signals from the grid's cell signals, the fixed-layout hit
// test and how the grid follows the hotbar.

#include "tq/gui/hotbar.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "gui/support/panel_gestures.h"

namespace tq::test {
namespace {

using HotbarActivation = std::tuple<int, bool, bool, bool, bool>;  // slot, empty, primary, drag, move

TEST(HotbarTest, SlotSignalsTellEmptinessButtonAndGesture) {
  gui::Hotbar hotbar(gui::NumHotbarSlots);
  ShowStack(*hotbar.mGrid, 2, 0, 5);
  std::vector<HotbarActivation> got;
  hotbar.onSlotActivated.connect(
      [&](int slot, bool empty, bool primary, bool drag, bool move) { got.emplace_back(slot, empty, primary, drag, move); });

  struct Case {
    Gesture gesture;
    int slot;
    HotbarActivation expected;
  };
  const Case cases[] = {
      {Gesture::Click, 2, {2, false, true, false, false}},
      {Gesture::Click, 3, {3, true, true, false, false}},
      {Gesture::ShiftClick, 3, {3, true, true, false, true}},  // even an empty slot moves
      {Gesture::ShiftClick, 2, {2, false, true, false, true}},
      {Gesture::RightClick, 2, {2, false, false, false, false}},
      {Gesture::Drag, 2, {2, false, true, true, false}},
      {Gesture::RightDrag, 7, {7, true, false, true, false}},
  };
  for (const Case& c : cases) {
    got.clear();
    Perform(*hotbar.mGrid, c.gesture, c.slot, 0);
    ASSERT_EQ(got.size(), 1u) << GestureName(c.gesture);
    EXPECT_EQ(got[0], c.expected) << GestureName(c.gesture) << " on slot " << c.slot;
  }

  std::vector<std::pair<int, bool>> hovers;
  std::vector<int> leaves;
  hotbar.onSlotHovered.connect([&](int slot, bool empty) { hovers.emplace_back(slot, empty); });
  hotbar.onSlotUnhovered.connect([&](int slot) { leaves.push_back(slot); });
  hotbar.mGrid->onCellHovered(2, 0);
  hotbar.mGrid->onCellHovered(4, 0);
  hotbar.mGrid->onCellUnhovered(4, 0);
  EXPECT_EQ(hovers, (std::vector<std::pair<int, bool>>{{2, false}, {4, true}}));
  EXPECT_EQ(leaves, std::vector<int>{4});
}

TEST(HotbarTest, HitTestUsesTwelvePixelSlotsAndALooserSecondPass) {
  gui::Hotbar hotbar(3);
  hotbar.setScale(3);  // e = 1, slot 36, pitch 38
  hotbar.mGrid->mCellSize = 8;  // the hit test does not follow the grid's cells
  hotbar.setPosition(100, 50);
  struct Case {
    int x, y;
    int slot;  // -1: none
  };
  const Case cases[] = {
      {100, 50, 0},  {99, 50, 0},   {136, 86, 0},  {137, 60, 0},  // a pixel between two slots is the left one's
      {138, 60, 1},  {213, 60, 2},  {214, 60, 2},                 // last slot 176..212, +1 first pass
      {219, 60, 2},  {220, 60, -1}, {93, 60, 0},   {92, 60, -1},  // second pass: 6 further on every side
      {120, 43, 0},  {120, 42, -1}, {120, 93, 0},  {120, 94, -1},
  };
  for (const Case& c : cases) {
    int slot = -1;
    const bool hit = hotbar.findSlotAt(c.x, c.y, slot);
    EXPECT_EQ(hit, c.slot >= 0) << c.x << ", " << c.y;
    if (hit) {
      EXPECT_EQ(slot, c.slot) << c.x << ", " << c.y;
    }
  }
}

TEST(HotbarTest, GridFollowsTheHotbarWhoseOwnSizeStaysZero) {
  gui::Hotbar hotbar(4);
  EXPECT_FALSE(hotbar.mGrid->mBarsInside);
  const sf::IntRect gridSize = hotbar.mGrid->mBounds;
  EXPECT_EQ(hotbar.mBounds, gridSize);
  EXPECT_GT(gridSize.width, 0);

  hotbar.setPosition(40, 30);
  EXPECT_EQ(hotbar.mBounds, sf::IntRect(40, 30, 0, 0));
  EXPECT_EQ(hotbar.mGrid->mBounds, sf::IntRect(40, 30, gridSize.width, gridSize.height));
  hotbar.setPosition(sf::Vector2i(-5, 7));
  EXPECT_EQ(hotbar.mGrid->mX, -5);
  EXPECT_EQ(hotbar.mGrid->mBounds, sf::IntRect(-5, 7, gridSize.width, gridSize.height));
}

}  // namespace
}  // namespace tq::test
