// Cursor navigation between the HUD's grids: arrow keys across grid edges,
// the links that follow the open panel (container rows, the crafter's tall
// list, the hotbar over an empty side), moves without a link, the help the
// source grid leaves and the recipe tooltip a toolkit cell shows on entry.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Window/Event.hpp>

#include "gui/support/ingamegui_fixture.h"
#include "system/support/virtual_pad.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/recipe.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/gui.h"
#include "tq/system/core/core.h"
#include "tq/system/input/gamecontrollers.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keybindings.h"

namespace tq::test {
namespace {

using gui::ItemGrid;
using gui::PanelMode;

sf::Event NavigationKey(sf::Keyboard::Key key) {
  sf::Event event;
  event.type = sf::Event::KeyPressed;
  event.key = {};
  event.key.code = key;
  return event;
}

class NavigationTest : public InGameGuiTest {
 protected:
  void SetUp() override {
    InGameGuiTest::SetUp();
    gCore->inputManager->mKeyMap = DefaultKeyMap();
    // The pointer follows the keyboard selection, as the window's would.
    gui::SetItemGridPointerMover([](sf::Vector2i p) {
      gui::gMousePosition = p;
      gCore->mousePosition = {p.x, p.y};
    });
    gui::SetItemGridClock([this] { return clock; });
    gui::gMousePosition = {-1000, -1000};
    gui->openInventory();
  }
  void TearDown() override {
    gui::SetItemGridPointerMover(nullptr);
    gui::SetItemGridClock(nullptr);
    gui::gMousePosition = {0, 0};
    gCore->controllerMode = false;
    InGameGuiTest::TearDown();
  }
  double clock = 0.0;

  ItemGrid& I() { return *gui->mInventory->mGrid; }
  ItemGrid& B() { return *gui->mInventoryButton; }
  ItemGrid& H() { return *gui->mHotbar->mGrid; }
  ItemGrid& T() { return *gui->mToolkitGrid->mGrid; }
  ItemGrid& D() { return *gui->mDropSlot; }

  // The cursor on a cell of one grid, as after a hover.
  void startAt(ItemGrid& grid, int column, int row) {
    gui->setActiveGrid(&grid);
    grid.selectCell(column, row);
  }
  // The selected cell of the grid, or (-1, -1) when it has none.
  static sf::Vector2i cellOf(const ItemGrid& grid) {
    if (grid.mSelected < 0) return {-1, -1};
    return {grid.mSelected % grid.mColumns, grid.mSelected / grid.mColumns};
  }
  // Moves out of a cell and says where the cursor went.
  sf::Vector2i move(ItemGrid& from, int column, int row, int dx, int dy, ItemGrid& to) {
    startAt(from, column, row);
    gui->onNavigateOut(&from, column, row, dx, dy);
    EXPECT_TRUE(to.mNavigationEnabled);
    if (&to != &from) {
      EXPECT_FALSE(from.mNavigationEnabled);
    }
    return cellOf(to);
  }
  // A container panel of the given rows beside the inventory.
  ItemGrid& container(int columns, int rows) {
    gui->mExternalInventory = std::make_unique<gui::Inventory>(columns, rows, "CHEST");
    gui->mPanelMode = static_cast<int>(PanelMode::Container);
    return *gui->mExternalInventory->mGrid;
  }
};

TEST_F(NavigationTest, ArrowKeysCrossGridEdges) {
  startAt(I(), 0, 0);
  I().update(0.016);  // past the frame that opened the screen
  ASSERT_TRUE(gui->handleInput(NavigationKey(sf::Keyboard::Up)));
  EXPECT_EQ(cellOf(B()), sf::Vector2i(0, 0));
  EXPECT_TRUE(B().mNavigationEnabled);
  EXPECT_FALSE(I().mNavigationEnabled);
  EXPECT_EQ(I().mSelected, -1);
  EXPECT_EQ(I().mMarked, -1);

  B().update(0.016);
  ASSERT_TRUE(gui->handleInput(NavigationKey(sf::Keyboard::Down)));
  EXPECT_EQ(cellOf(I()), sf::Vector2i(0, 0));
  I().update(0.016);
  ASSERT_TRUE(gui->handleInput(NavigationKey(sf::Keyboard::Left)));
  EXPECT_EQ(cellOf(T()), sf::Vector2i(2, 0));
  EXPECT_FALSE(I().mNavigationEnabled);
}

TEST_F(NavigationTest, ContainerRowsBeyondItsLastLeadToIt) {
  ItemGrid& chest = container(4, 3);
  EXPECT_EQ(move(I(), 4, 1, 1, 0, chest), sf::Vector2i(0, 1));
  EXPECT_EQ(move(I(), 4, 3, 1, 0, chest), sf::Vector2i(0, 2));
  EXPECT_EQ(move(I(), 4, 4, 1, 0, chest), sf::Vector2i(0, 2));
  // Back from the last row: its own row, not one of the rows that led to it.
  EXPECT_EQ(move(chest, 0, 2, -1, 0, I()), sf::Vector2i(4, 2));
  // The hotbar's right half reaches the panel's top row, and back.
  EXPECT_EQ(move(H(), 7, 0, 0, 1, chest), sf::Vector2i(3, 0));
  EXPECT_EQ(move(chest, 3, 0, 0, -1, H()), sf::Vector2i(7, 0));
}

TEST_F(NavigationTest, TallCrafterRowsLeadBackToTheLastInventoryCell) {
  gui->mCraftGrid = std::make_unique<gui::CraftGrid>(4, 8, 0);
  gui->mPanelMode = static_cast<int>(PanelMode::Crafter);
  ItemGrid& crafter = *gui->mCraftGrid->mGrid;
  EXPECT_EQ(move(crafter, 0, 6, -1, 0, I()), sf::Vector2i(4, 4));
  EXPECT_EQ(move(crafter, 0, 3, -1, 0, I()), sf::Vector2i(4, 3));
  EXPECT_EQ(move(I(), 4, 4, 1, 0, crafter), sf::Vector2i(0, 4));
}

TEST_F(NavigationTest, HotbarRightHalfDropsToTheInventoryWithoutAPanel) {
  for (int h = 4; h < 8; ++h) EXPECT_EQ(move(H(), h, 0, 0, 1, I()), sf::Vector2i(4, 0)) << h;
  EXPECT_EQ(move(H(), 2, 0, 0, 1, I()), sf::Vector2i(3, 0));  // the reverse of I (3, 0) up
  // With a container the same moves go to the container instead.
  ItemGrid& chest = container(2, 5);
  EXPECT_EQ(move(H(), 6, 0, 0, 1, chest), sf::Vector2i(1, 0));
}

TEST_F(NavigationTest, StockpileSitsBelowTheInventoryAndTheContainer) {
  gui->mFreeplayInventory = std::make_unique<gui::CraftGrid>(13, 3, 0);
  ItemGrid& stock = *gui->mFreeplayInventory->mGrid;
  EXPECT_EQ(move(I(), 2, 4, 0, 1, I()), sf::Vector2i(2, 4));  // hidden: no link
  gui->mFreeplayShown = true;
  EXPECT_EQ(move(I(), 2, 4, 0, 1, stock), sf::Vector2i(5, 0));
  EXPECT_EQ(move(stock, 1, 0, 0, -1, I()), sf::Vector2i(0, 4));
  EXPECT_EQ(move(stock, 8, 0, 0, -1, I()), sf::Vector2i(4, 4));
  ItemGrid& chest = container(4, 3);
  EXPECT_EQ(move(chest, 3, 2, 0, 1, stock), sf::Vector2i(12, 0));
  EXPECT_EQ(move(stock, 10, 0, 0, -1, chest), sf::Vector2i(1, 2));
}

TEST_F(NavigationTest, AMoveWithoutLinkChangesNothing) {
  startAt(D(), 0, 0);
  gui->setHelpText("kept", "");
  gui->onNavigateOut(&D(), 0, 0, 0, 1);
  EXPECT_TRUE(D().mNavigationEnabled);
  EXPECT_EQ(cellOf(D()), sf::Vector2i(0, 0));
  EXPECT_EQ(gui->mHelpText, "kept");
  // No container open: the inventory's right edge leads nowhere.
  startAt(I(), 4, 2);
  gui->onNavigateOut(&I(), 4, 2, 1, 0);
  EXPECT_EQ(cellOf(I()), sf::Vector2i(4, 2));
}

TEST_F(NavigationTest, LeavingTheInventoryClearsItsHelp) {
  startAt(I(), 0, 4);
  gui->setHelpText("an item", "");
  gui->onNavigateOut(&I(), 0, 4, -1, 0);
  EXPECT_EQ(cellOf(D()), sf::Vector2i(0, 0));
  EXPECT_NE(gui->mHelpText, "an item");  // the drop slot's own help replaced it
}

TEST_F(NavigationTest, EnteringAToolkitRecipeShowsItsTooltip) {
  ItemInfo torch;
  torch.id = GetResourceID("item/torch");
  torch.name = "torch";
  SetItemInfoLookupForTests([&](ResourceID id) -> const ItemInfo* { return id == torch.id ? &torch : nullptr; });
  Dictionary d;
  ASSERT_TRUE(JsonTools::LoadString(&d, R"({"crafter": "RL_PLAYER_STANDARD", "target_item": "item/torch"})"));
  gCore->itemManager->addRecipe(d, ResourceID());
  gui::CraftGrid& toolkit = *gui->mToolkitGrid;
  ASSERT_EQ(toolkit.mCellRecipes.size(), static_cast<std::size_t>(toolkit.mColumns * toolkit.mRows));
  gui::CraftGrid::CellRecipe& cell = toolkit.mCellRecipes[2];  // (2, 0)
  cell.valid = true;
  cell.recipe = &gCore->itemManager->recipes().back();

  EXPECT_EQ(move(I(), 0, 0, -1, 0, T()), sf::Vector2i(2, 0));
  EXPECT_TRUE(gui->mRecipeLineShown);
  EXPECT_EQ(gui->mHelpLabel.mTitle, "Craft");
  EXPECT_NE(gui->mHelpText.find("Torch"), std::string::npos);
  EXPECT_EQ(gui->mHelpAnchor, gui->getCellAnchor(T(), 2, 0));

  // Leaving the toolkit takes the tooltip away.
  EXPECT_EQ(move(T(), 2, 1, 0, 1, D()), sf::Vector2i(0, 0));
  EXPECT_FALSE(gui->mRecipeLineShown);
  SetItemInfoLookupForTests(nullptr);
}

TEST_F(NavigationTest, SlottedPanelOfMoreThanOneRowIsFatal) {
  gui->mSlottedInventory = std::make_unique<gui::InventorySlotted>(3, 1);
  gui->mPanelMode = static_cast<int>(PanelMode::Slotted);
  ItemGrid& slots = *gui->mSlottedInventory->mGrid;
  EXPECT_EQ(move(I(), 4, 3, 1, 0, slots), sf::Vector2i(0, 0));
  EXPECT_EQ(move(H(), 7, 0, 0, 1, slots), sf::Vector2i(2, 0));

  gui->mSlottedInventory = std::make_unique<gui::InventorySlotted>(3, 2);
  EXPECT_THROW(gui->onNavigateOut(&I(), 4, 1, 1, 0), FatalError);
  gFatalRaised = false;
}

// A virtual controller read through an input manager's poll, the GUI's update
// stepping the grids as the frame loop does.
class NavigationPadTest : public NavigationTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(StartVirtualControllers()); }
  static void TearDownTestSuite() { ShutdownGameControllers(); }
  void SetUp() override {
    NavigationTest::SetUp();
    gui->closeInventory();
    saved = gCore->inputManager;
    input = std::make_unique<InputManager>();
    input->setKeyReader([](int) { return false; });
    input->setClock([this] { return clock; });
    input->setResourceFinder([](const std::string&) -> const Dictionary* { return nullptr; });
    gCore->inputManager = input.get();
    gCore->windowFocused = true;
    input->initialise();
  }
  void TearDown() override {
    pad.reset();
    gCore->inputManager = saved;
    NavigationTest::TearDown();
  }
  void frame(double seconds = 1.0 / 60.0) {
    clock += seconds;
    input->updateControllers(static_cast<float>(seconds));
    gCore->controllerMode = input->isControllerActive();
    gui->update(seconds);
  }
  // Plugged in, found by the hot-plug scan and made the active device.
  void plugIn() {
    pad = std::make_unique<VirtualPad>();
    for (int i = 0; i < 11; ++i) frame();
    pad->button(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    pad->button(SDL_CONTROLLER_BUTTON_A, false);
    frame();
    ASSERT_TRUE(gCore->isControllerMode());
  }
  void tap(SDL_GameControllerButton button) {
    pad->button(button, true);
    frame();
    pad->button(button, false);
    frame();
  }

  std::unique_ptr<InputManager> input;
  InputManager* saved = nullptr;
  std::unique_ptr<VirtualPad> pad;
};

TEST_F(NavigationPadTest, PadMovesFromTheHotbarIntoTheInventoryAndBack) {
  plugIn();
  // Opening the screen, as the region scene does it, the cursor then put on
  // the hotbar's sixth slot.
  gui->openInventory();
  gui->resetNavigation();
  ASSERT_TRUE(H().mNavigationEnabled);
  H().selectCell(5, 0);
  frame(0.2);  // past the quiet time of the grid just entered
  ASSERT_TRUE(H().mNavigationEnabled);
  EXPECT_EQ(cellOf(H()), sf::Vector2i(5, 0));

  // The d-pad: down from the hotbar's right half to the inventory's last column.
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(cellOf(I()), sf::Vector2i(4, 0));
  EXPECT_FALSE(H().mNavigationEnabled);
  frame(0.2);

  // The stick: left inside the grid, then up across its top edge.
  pad->axis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
  frame();
  pad->axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  frame(0.3);
  EXPECT_EQ(cellOf(I()), sf::Vector2i(3, 0));
  pad->axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
  frame();
  pad->axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  frame();
  EXPECT_EQ(cellOf(H()), sf::Vector2i(2, 0));
  EXPECT_TRUE(H().mNavigationEnabled);
}

}  // namespace
}  // namespace tq::test
