// The list menu's items: builders, lookups, setters and their warnings, the
// index wrap of itemAt, an empty menu, and the selection when items change.

#include "tq/gui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/support/menu_fixture.h"
#include "support/capture_logger.h"

namespace {

using tq::gui::Menu;

class MenuModelTest : public tq::test::MenuFixture {
 protected:
  // Every action notes its item.
  Menu::Action note() {
    return [this](Menu*, int i) { actions.push_back(i); };
  }
  std::vector<int> actions;
};

TEST_F(MenuModelTest, BuildersNumberItemsInOrderAndSetTheirFields) {
  Menu menu;
  EXPECT_EQ(menu.addTitle("Title"), 0);
  EXPECT_EQ(menu.addText("Seed", "1234", true), 1);
  EXPECT_EQ(menu.addSpacer(), 2);
  EXPECT_EQ(menu.addTextLines({"one", "two", "three"}), 3);
  EXPECT_EQ(menu.addTextLines({}), -1);
  EXPECT_EQ(menu.addButton("Play", false, note()), 6);
  EXPECT_EQ(menu.addBackButton("Back", true, note()), 7);
  EXPECT_EQ(menu.addActionButton("Apply", note()), 8);
  EXPECT_EQ(menu.addCheckBox("Music", true, note()), 9);
  EXPECT_EQ(menu.addSlider("Volume", 10, 4, note(), true), 10);
  EXPECT_EQ(menu.addSlider("Gamma", 8, 2, 5, note(), false), 11);
  EXPECT_EQ(menu.addOptions("Quality", {"Low", "High"}, note()), 12);
  ASSERT_EQ(menu.mMenuItems.size(), 13u);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(menu.mMenuItems[i].index, i);

  const auto& items = menu.mMenuItems;
  EXPECT_EQ(items[1].valueText, "1234");
  EXPECT_TRUE(items[1].selectable);
  EXPECT_FALSE(items[0].selectable);
  // The group head covers the two lines after it, which continue it.
  EXPECT_EQ(items[3].groupFirst, 0);
  EXPECT_EQ(items[3].groupLast, 2);
  EXPECT_FALSE(items[3].continuation);
  EXPECT_TRUE(items[4].continuation && items[5].continuation);
  EXPECT_FALSE(items[3].selectable || items[4].selectable);
  EXPECT_TRUE(items[7].isBack && items[7].isBackTarget);
  EXPECT_FALSE(items[6].isBack || items[8].isBackTarget);
  EXPECT_EQ(items[10].sliderMarker, -1);
  EXPECT_TRUE(items[10].allowZero);
  EXPECT_EQ(items[11].sliderMarker, 5);
  EXPECT_EQ(items[11].sliderSteps, 8);
  EXPECT_EQ(items[11].sliderValue, 2);
  EXPECT_EQ(items[12].label, "Quality  ");
  EXPECT_EQ(items[12].valueText, "Low");
  for (int i : {6, 7, 8, 9, 10, 11, 12}) {
    EXPECT_TRUE(items[i].selectable) << i;
    EXPECT_TRUE(menu.isSelectable(i)) << i;
  }
  for (int i : {0, 2, 3, 4}) EXPECT_FALSE(menu.isSelectable(i)) << i;
  EXPECT_TRUE(actions.empty());  // building runs nothing
}

TEST_F(MenuModelTest, OptionListsShowTheirChoiceAndFallBackToTheFirst) {
  tq::test::LogCapture log;
  Menu menu;
  const int quality = menu.addOptions("Quality", {"Low", "High"}, note());
  menu.mLayoutDirty = false;
  menu.setOption(quality, 1);
  EXPECT_EQ(menu.mMenuItems[quality].valueText, "High");
  EXPECT_TRUE(menu.mLayoutDirty);
  menu.setOption(quality, 5);
  EXPECT_EQ(log.count("Trying to set invalid option"), 1);
  EXPECT_EQ(menu.mMenuItems[quality].selectedOption, 0);
  EXPECT_EQ(menu.mMenuItems[quality].valueText, "Low");
  EXPECT_EQ(menu.mMenuItems[quality].label, "Quality  ");
  menu.setOption(quality, -1);
  EXPECT_EQ(log.count("Trying to set invalid option"), 2);
  EXPECT_TRUE(actions.empty());
}

TEST_F(MenuModelTest, NameLookupsMatchKindAndNameAndMissesGetASpareItem) {
  tq::test::LogCapture log;
  Menu menu;
  menu.addButton("Play", false, note());
  const int quality = menu.addOptions("Quality", {"Low", "High"}, note());
  menu.addCheckBox("Quality", false, note());

  EXPECT_EQ(&menu.getMenuItem("Quality", 9), &menu.mMenuItems[quality]);
  EXPECT_EQ(menu.getMenuItem("Quality", 6).index, 2);
  EXPECT_FALSE(log.contains("No menu item named"));

  // An option list goes by its name, not its label "Quality  ".
  Menu::MenuItem& spare = menu.getMenuItem("Quality  ", 9);
  EXPECT_EQ(log.count("Menu::getMenuItem: No menu item named Quality  "), 1);
  EXPECT_EQ(spare.index, -1);
  menu.getMenuItem("Quality", 5);
  EXPECT_EQ(log.count("Menu::getMenuItem: No menu item named Quality"), 2);

  // Whatever a caller writes to the spare item reaches no row and does not
  // show through the next miss.
  Menu::MenuItem& missing = menu.getMenuItem("Sound", 6);
  missing.checked = true;
  missing.label = "Play";
  missing.enabled = false;
  EXPECT_FALSE(menu.mMenuItems[2].checked);
  EXPECT_TRUE(menu.mMenuItems[0].enabled);
  Menu::MenuItem& again = menu.getMenuItem("Sound", 6);
  EXPECT_FALSE(again.checked);
  EXPECT_TRUE(again.enabled);
  EXPECT_EQ(again.label, "");
  EXPECT_EQ(menu.getMenuItem("Play", 4).index, 0);
}

TEST_F(MenuModelTest, ItemAtCountsFromTheEndAndWrapsAnyIndex) {
  Menu menu;
  for (const char* label : {"a", "b", "c"}) menu.addButton(label, false, note());
  const struct {
    int index;
    int item;
  } cases[] = {{0, 0}, {2, 2}, {3, 0}, {5, 2}, {-1, 2}, {-3, 0}, {-4, 2}, {-6, 0}, {-7, 2}, {-100, 2}};
  for (const auto& c : cases) EXPECT_EQ(menu.itemAt(c.index).index, c.item) << c.index;
}

TEST_F(MenuModelTest, AnEmptyMenuWarnsAndChangesNothing) {
  tq::test::LogCapture log;
  Menu menu;
  menu.mLayoutDirty = false;
  EXPECT_EQ(menu.itemAt(-1).index, -1);
  EXPECT_TRUE(log.contains("Menu::itemAt: the menu has no items"));
  menu.setLabel(0, "x");
  menu.setValueText(-1, "x");
  menu.setDescription(0, "x");
  menu.setPayload(0, "x");
  menu.setGroup(0, 0, 2);
  menu.hideLastItem();
  menu.setCheckBox(0, true);
  menu.setSlider(0, 3);
  menu.setOption(0, 1);
  menu.setItemEnabled(0, false);
  for (const char* setter : {"setLabel", "setValueText", "setDescription", "setPayload", "setGroup", "hideLastItem",
                             "setCheckBox", "setSlider", "setOption", "setItemEnabled"}) {
    EXPECT_TRUE(log.contains(std::string("Menu::") + setter + ": the menu has no items")) << setter;
  }
  EXPECT_FALSE(menu.mLayoutDirty);
  EXPECT_TRUE(menu.mMenuItems.empty());
  // Nothing to hit, select or move to.
  Geometry(menu);
  mouse(0, 0);
  EXPECT_FALSE(menu.isMouseOver());
  EXPECT_FALSE(menu.handleInput(51) && menu.mSelectedIndex != -1);
  EXPECT_EQ(menu.mSelectedIndex, -1);
  menu.handleInput(4);
  menu.update(0.1f);
  EXPECT_EQ(menu.mSelectedIndex, -1);
}

TEST_F(MenuModelTest, SettersOnTheWrongKindWarnWithTheLabelAndChangeNothing) {
  tq::test::LogCapture log;
  Menu menu;
  const int slider = menu.addSlider("Volume", 10, 4, note(), false);
  const int box = menu.addCheckBox("Music", false, note());
  const int button = menu.addButton("Play", false, note());
  menu.setCheckBox(slider, true);
  EXPECT_EQ(log.count("Trying set a non check-box menu item: Volume"), 1);
  EXPECT_FALSE(menu.mMenuItems[slider].checked);
  menu.setSlider(box, 7);
  EXPECT_EQ(log.count("Trying set a non slider menu item: Music"), 1);
  EXPECT_EQ(menu.mMenuItems[box].sliderValue, 0);
  menu.setOption(button, 1);
  EXPECT_EQ(log.count("Trying set a non option menu item: Play"), 1);
  EXPECT_EQ(menu.mMenuItems[button].valueText, "");

  // The right kinds take the value, and still no action runs.
  menu.setCheckBox(box, true);
  menu.setSlider(slider, 7);
  EXPECT_TRUE(menu.mMenuItems[box].checked);
  EXPECT_EQ(menu.mMenuItems[slider].sliderValue, 7);
  EXPECT_TRUE(actions.empty());
}

TEST_F(MenuModelTest, SettersMarkTheLayoutOnlyWhenItMayChange) {
  Menu menu;
  menu.addButton("Play", false, note());
  menu.addButton("Back", true, note());
  const struct {
    const char* what;
    std::function<void(Menu&)> change;
    bool dirty;
  } cases[] = {
      {"label", [](Menu& m) { m.setLabel(0, "Go"); }, true},
      {"value text", [](Menu& m) { m.setValueText(-1, "v"); }, true},
      {"description", [](Menu& m) { m.setDescription(0, "d"); }, false},
      {"payload", [](Menu& m) { m.setPayload(0, "p"); }, false},
      {"group", [](Menu& m) { m.setGroup(0, 0, 1); }, false},
      {"same position", [](Menu& m) { m.setPosition(0, 0); }, false},
      {"new position", [](Menu& m) { m.setPosition(5, 0); }, true},
      {"same anchor", [](Menu& m) { m.setAnchor(0, 0); }, false},
      {"new anchor", [](Menu& m) { m.setAnchor(0.5f, 0.5f); }, true},
      {"hide the last", [](Menu& m) { m.hideLastItem(); }, true},
      {"hide it again", [](Menu& m) { m.hideLastItem(); }, false},
      {"start index", [](Menu& m) { m.setControllerStartIndex(1); }, false},
  };
  for (const auto& c : cases) {
    menu.mLayoutDirty = false;
    c.change(menu);
    EXPECT_EQ(menu.mLayoutDirty, c.dirty) << c.what;
  }
  EXPECT_EQ(menu.mMenuItems[0].label, "Go");
  EXPECT_EQ(menu.mMenuItems[1].valueText, "v");
  EXPECT_EQ(menu.mMenuItems[0].groupLast, 1);
  EXPECT_FALSE(menu.mMenuItems[1].shown);
  EXPECT_EQ(menu.mPosition, sf::Vector2i(5, 0));
  menu.setControllerStartIndex(9);
  EXPECT_EQ(menu.mControllerStartIndex, 2);  // at most the item count
}

TEST_F(MenuModelTest, DisablingTheSelectedItemSelectsTheDefault) {
  Menu menu;
  menu.addButton("a", false, note());
  menu.addButton("b", false, note());
  menu.addButton("c", false, note());
  std::vector<int> signalled;
  menu.mSelectionSignal.connect([&](Menu* m, int i) {
    EXPECT_EQ(m, &menu);
    signalled.push_back(i);
  });
  menu.mDefaultIndex = 0;
  menu.handleInput(4);  // from nothing to item 0
  menu.handleInput(4);
  ASSERT_EQ(menu.mSelectedIndex, 1);
  menu.setItemEnabled(2, false);  // not the selection
  EXPECT_EQ(menu.mSelectedIndex, 1);
  menu.setItemEnabled(1, false);
  EXPECT_EQ(menu.mSelectedIndex, 0);
  EXPECT_FALSE(menu.mMenuItems[1].enabled);
  menu.setItemEnabled(1, true);
  EXPECT_EQ(menu.mSelectedIndex, 0);
  EXPECT_EQ(signalled, (std::vector<int>{0, 1, 0}));
}

TEST_F(MenuModelTest, BackRunsTheBackActionWhenThereIsOne) {
  Menu menu;
  menu.back();  // none: nothing
  int backs = 0;
  menu.setBackAction([&] { ++backs; });
  menu.back();
  menu.back();
  EXPECT_EQ(backs, 2);
}

TEST_F(MenuModelTest, AControllerStartsAtTheFirstActiveItemFromItsStartIndex) {
  tq::gCore->controllerMode = true;
  Menu menu;
  menu.addTitle("t");
  menu.addButton("a", false, note());
  menu.addSlider("s", 10, 4, note(), false);
  menu.addButton("b", false, note());
  menu.mMenuItems[3].enabled = false;
  const struct {
    int start;
    int selected;
  } cases[] = {{-1, 1}, {0, 1}, {2, 2}, {3, 1}, {4, 1}, {-2, 2}, {-9, 1}};
  for (const auto& c : cases) {
    menu.mControllerStartIndex = c.start;
    menu.resetSelection();
    EXPECT_EQ(menu.mSelectedIndex, c.selected) << c.start;
    EXPECT_FALSE(menu.mKeyboardMode);
  }
  menu.mControllerStartIndex = 2;
  menu.resetSelection();
  EXPECT_EQ(menu.mSliderSegment, 3);  // the slider's value - 1
}

TEST(MenuModelDeathTest, AnIndexOutsideTheItemsIsFatal) {
  EXPECT_DEATH(
      {
        try {
          Menu menu;
          menu.addSpacer();
          menu.getMenuItem(1);
        } catch (const std::runtime_error&) {
          std::abort();
        }
      },
      "Check failed: \\(index >= 0 && index < \\(int\\) mMenuItems.size\\(\\)\\): ");
}

}  // namespace
