// Window events and actions reaching the HUD: where a held stack is let go
// (drag against click, the world throw, empty panel space), the container
// buttons' guard, the menu actions, the navigation reset and the main
// inventory's activation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <SFML/Window/Event.hpp>

#include "gui/support/ingamegui_fixture.h"
#include "support/posted_events.h"
#include "tq/gui/gui.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderhost.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"

namespace tq::test {
namespace {

sf::Event InputMouseEvent(sf::Event::EventType type, sf::Mouse::Button button, sf::Vector2i at) {
  sf::Event event;
  event.type = type;
  event.mouseButton.button = button;
  event.mouseButton.x = at.x;
  event.mouseButton.y = at.y;
  return event;
}

class InGameGuiInput : public InGameGuiTest {
 protected:
  void SetUp() override {
    InGameGuiTest::SetUp();
    gRenderHost.windowSize = {1920, 1080};
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
  }
  void TearDown() override {
    SetSoundHookForTests(nullptr);
    gCore->controllerMode = false;
    gRenderHost = RenderHost();
    gui::gMousePosition = {};
    InGameGuiTest::TearDown();
  }

  void pointAt(sf::Vector2i at) {
    gCore->mousePosition = {at.x, at.y};
    gui::gMousePosition = at;
  }
  bool press(sf::Mouse::Button button = sf::Mouse::Left) {
    return gui->handleInput(InputMouseEvent(sf::Event::MouseButtonPressed, button, gui::gMousePosition));
  }
  bool release(sf::Mouse::Button button = sf::Mouse::Left) {
    return gui->handleInput(InputMouseEvent(sf::Event::MouseButtonReleased, button, gui::gMousePosition));
  }
  // The window point of the main inventory panel's cell.
  sf::Vector2i inventoryCell(int column, int row) {
    const sf::Vector2f centre = gui->mInventory->mGrid->getCellCentre(column, row);
    return {static_cast<int>(centre.x), static_cast<int>(centre.y)};
  }
  // The screen open and a stack of 5 bones held, clicked up or dragged.
  void holdBones(bool dragged) {
    gui->openInventory();
    put(player, -1, ItemOf("item/bone", 5));
    gui->mPendingWholeStack = dragged;
    gui->refreshHeldItem();
    ASSERT_TRUE(gui->mDragging);
    ASSERT_EQ(gui->mDragWholeStack, dragged);
    dropPosted();
  }
  gui::ItemTargetHit targetAt(sf::Vector2i at) {
    gui::ItemTargetHit hit;
    gui->findItemTarget(hit, at);
    return hit;
  }

  std::vector<int> sounds;
};

TEST_F(InGameGuiInput, AClickedStackStaysThroughTheReleaseAndGoesDownOnTheNextPress) {
  holdBones(false);
  pointAt(inventoryCell(3, 1));  // slot 8 + 5 + 3, empty
  ASSERT_EQ(targetAt(gui::gMousePosition).target, gui::ItemTarget::Inventory);
  release();
  EXPECT_TRUE(posted<EvSwapItems>().empty());
  EXPECT_TRUE(press(sf::Mouse::Right));  // a right press puts one down
  const std::vector<EvSwapItems> swaps = posted<EvSwapItems>();
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_EQ(swaps[0].fromIndex, -1);
  EXPECT_EQ(swaps[0].toIndex, 16);
  EXPECT_EQ(swaps[0].count, 1u);
}

TEST_F(InGameGuiInput, ADraggedStackIsPutDownWhereTheButtonComesUp) {
  holdBones(true);
  pointAt(inventoryCell(0, 2));  // slot 8 + 10
  ASSERT_EQ(targetAt(gui::gMousePosition).target, gui::ItemTarget::Inventory);
  press();
  EXPECT_TRUE(posted<EvSwapItems>().empty());
  EXPECT_TRUE(release());
  const std::vector<EvSwapItems> swaps = posted<EvSwapItems>();
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_EQ(swaps[0].toIndex, 18);
  EXPECT_EQ(swaps[0].count, 5u);
}

TEST_F(InGameGuiInput, ALetGoOverEmptyPanelSpaceIsSwallowedAndTheItemKept) {
  holdBones(true);
  // The inventory's title, as drawn in the last frame: a panel, no cell.
  gui->mInventoryTitle.mDrawnBounds = {600, 20, 100, 20};
  pointAt({650, 30});
  ASSERT_EQ(targetAt(gui::gMousePosition).target, gui::ItemTarget::None);
  EXPECT_TRUE(release());
  EXPECT_TRUE(gui->mDragging);
  VisitPostedEvents(*gui, [](int kind, int, const void*) { ADD_FAILURE() << "posted kind " << kind; });
}

TEST_F(InGameGuiInput, AStackLetGoOverTheWorldIsThrownAtMostSixBlocks) {
  struct Case {
    double distance;  // of the pointer right of the player
    double landsAt;
    float velocity;
  };
  for (const Case c : {Case{10.0, 6.0, 30.0f}, Case{3.0, 3.0, 15.0f}, Case{0.05, 0.0, 0.0f}}) {
    holdBones(true);
    const sf::Vector2i at(1000, 60);
    pointAt(at);
    ASSERT_EQ(targetAt(at).target, gui::ItemTarget::World);
    const sf::Vector2<double> m = gCore->camera->screenToWorld({at.x, 1080 - at.y});
    GetEntity(player).position = {m.x - c.distance, m.y};
    EXPECT_TRUE(release());
    const std::vector<EvDropItems> drops = posted<EvDropItems>();
    ASSERT_EQ(drops.size(), 1u) << c.distance;
    EXPECT_NEAR(drops[0].x - (m.x - c.distance), c.landsAt, 1e-6) << c.distance;
    EXPECT_NEAR(drops[0].y, m.y, 1e-6);
    EXPECT_NEAR(drops[0].vx, c.velocity, 1e-4) << c.distance;
    EXPECT_NEAR(drops[0].vy, 0.0f, 1e-4);
    EXPECT_FALSE(drops[0].destroy);
  }
}

TEST_F(InGameGuiInput, WithAControllerMousePressesNeverLetGoOfTheHeldItem) {
  holdBones(false);
  gCore->controllerMode = true;
  pointAt(inventoryCell(3, 1));
  press();
  release();
  for (const EvSwapItems& swap : posted<EvSwapItems>()) EXPECT_NE(swap.fromIndex, -1);
}

TEST_F(InGameGuiInput, TheContainerButtonsWaitHalfASecondAndIgnoreAController) {
  const EntityID chest = makeContainer("chest");
  gui->mExternalInventory = std::make_unique<gui::Inventory>(4, 4, "chest");
  gui->mContainerEntityId = chest;
  gui->mPanelMode = static_cast<int>(gui::PanelMode::Container);
  gui->mInventoryOpen = true;
  gui->mTakeAllButton.mDrawnBounds = {1700, 20, 120, 30};
  gui->mStackIntoButton.mDrawnBounds = {1700, 60, 120, 30};
  for (const sf::Vector2i at : {sf::Vector2i(1710, 30), sf::Vector2i(1710, 70)}) {
    pointAt(at);
    gui->mInventoryOpenTime = 0.5;
    EXPECT_FALSE(press()) << at.y;
    gui->mInventoryOpenTime = 0.6;
    EXPECT_TRUE(press()) << at.y;  // both events of a click act
    EXPECT_TRUE(release()) << at.y;
    gCore->controllerMode = true;
    EXPECT_FALSE(press()) << at.y;
    gCore->controllerMode = false;
  }
  pointAt({1710, 55});  // between the buttons
  EXPECT_FALSE(press());
}

TEST_F(InGameGuiInput, TheClosedScreenTakesOnlyMouseButtonsAndNothingFromAController) {
  sf::Event key;
  key.type = sf::Event::KeyPressed;
  key.key.code = sf::Keyboard::E;
  EXPECT_FALSE(gui->handleInput(key));  // the region scene's
  EXPECT_FALSE(gui->mInventoryOpen);
  gCore->controllerMode = true;
  pointAt({960, 540});
  EXPECT_FALSE(press());
}

TEST_F(InGameGuiInput, NoEventIsTakenOnceThePlayerIsGone) {
  gui->openInventory();
  gui->mMainEntityId = InvalidID;
  gui->mNoMainEntity = false;
  EXPECT_FALSE(press());
  EXPECT_FALSE(gui->handleMenuAction(IA_MENU));
  EXPECT_TRUE(gui->mInventoryOpen);
}

TEST_F(InGameGuiInput, MenuActionsOpenAndCloseTheScreen) {
  struct Case {
    bool open;
    bool allowed;
    int action;
    bool used;
    bool openAfter;
  };
  for (const Case c : {Case{true, true, IA_MENU, true, false}, Case{false, true, IA_MENU, false, false},
                       Case{false, true, IA_INVENTORY, true, true}, Case{false, false, IA_INVENTORY, true, false},
                       Case{true, false, IA_INVENTORY, true, false}, Case{true, true, IA_JUMP, false, true},
                       Case{false, true, IA_JUMP, false, false}}) {
    gui->mInventoryOpen = c.open;
    gui->mInventoryAllowed = c.allowed;
    gui->mPanelClosing = false;
    EXPECT_EQ(gui->handleMenuAction(c.action), c.used) << c.action << " open " << c.open;
    EXPECT_EQ(gui->mInventoryOpen, c.openAfter) << c.action << " open " << c.open;
    // Closing runs the closing animation.
    EXPECT_EQ(gui->mPanelClosing, c.open && !c.openAfter) << c.action << " open " << c.open;
  }
}

TEST_F(InGameGuiInput, ResettingWithAControllerStartsOnTheSelectedHotbarSlot) {
  gCore->controllerMode = true;
  gui->openInventory();
  gui->mInventory->mGrid->mNavigationEnabled = true;
  gui->mHotbar->mGrid->mMarked = 5;
  gui->resetNavigation();
  EXPECT_EQ(gui->mHotbar->mGrid->mSelected, 5);
  EXPECT_TRUE(gui->mHotbar->mGrid->mNavigationEnabled);  // its hover made it the active grid
  EXPECT_FALSE(gui->mInventory->mGrid->mNavigationEnabled);
  EXPECT_TRUE(gui->mHelpText.find("Equip items here.") != std::string::npos);

  // With no slot marked the first cell is taken.
  gui->mHotbar->mGrid->mMarked = -1;
  gui->resetNavigation();
  EXPECT_EQ(gui->mHotbar->mGrid->mSelected, 0);
}

TEST_F(InGameGuiInput, ResettingOnTheClosedScreenLeavesNoGridActive) {
  gui->mHotbar->mGrid->mNavigationEnabled = true;
  gui->mHotbar->mGrid->mMarked = 2;
  gui->mEquipmentGrid->mSelected = 1;
  gui->resetNavigation();  // mouse: every selection goes, the active grid stays
  EXPECT_EQ(gui->mEquipmentGrid->mSelected, -1);
  EXPECT_EQ(gui->mHotbar->mGrid->mSelected, -1);
  EXPECT_TRUE(gui->mHotbar->mGrid->mNavigationEnabled);

  gCore->controllerMode = true;
  gui->resetNavigation();
  for (const gui::ItemGrid* grid :
       {gui->mHotbar->mGrid.get(), gui->mInventoryButton.get(), gui->mEquipmentGrid.get(), gui->mDropSlot.get()}) {
    EXPECT_FALSE(grid->mNavigationEnabled);
    EXPECT_EQ(grid->mSelected, -1);
    EXPECT_EQ(grid->mMarked, -1);
  }
}

TEST_F(InGameGuiInput, AnInventoryStackIsPickedUpAfterTheHotbarWithItsCountCapped) {
  gui->openInventory();
  put(player, 8 + 5 + 2, ItemOf("item/bone", 1500));
  struct Case {
    int count;  // as the panel reports it
    unsigned swapped;
  };
  for (const Case c : {Case{3, 3}, Case{1500, 999}}) {
    sounds.clear();
    gui->onInventoryActivated(2, 1, c.count, false, true, false);
    const std::vector<EvSwapItems> swaps = posted<EvSwapItems>();
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(swaps[0].fromEntity, player);
    EXPECT_EQ(swaps[0].toEntity, player);
    EXPECT_EQ(swaps[0].fromIndex, 15);
    EXPECT_EQ(swaps[0].toIndex, -1);
    EXPECT_EQ(swaps[0].count, c.swapped);
    EXPECT_EQ(sounds, std::vector<int>{SFX_INV_PICKUP_ITEM});
    EXPECT_TRUE(gui->mPendingWholeStack);
  }
  gui->onInventoryActivated(0, 0, 0, true, false, false);  // an empty cell with nothing held
  itemIn(player, 15).locked = true;
  gui->onInventoryActivated(2, 1, 3, true, false, false);
  EXPECT_TRUE(posted<EvSwapItems>().empty());
}

TEST_F(InGameGuiInput, AMoveActionWithAChestOpenTriesTheChestFirst) {
  const EntityID chest = makeContainer("chest");
  gui->mContainerEntityId = chest;
  gui->mPanelMode = static_cast<int>(gui::PanelMode::Container);
  gui->mExternalInventory = std::make_unique<gui::Inventory>(4, 4, "chest");
  gui->mInventoryOpen = true;
  put(player, 9, ItemOf("item/bone", 4));
  gui->onInventoryActivated(1, 0, 4, true, false, true);
  std::vector<EvSwapItems> swaps = posted<EvSwapItems>();
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_EQ(swaps[0].toEntity, chest);

  // A full chest takes nothing: the stack is picked up instead.
  for (int i = 0; i < 16; ++i) put(chest, i, ItemOf("item/potion_mead"));
  gui->onInventoryActivated(1, 0, 4, true, false, true);
  swaps = posted<EvSwapItems>();
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_EQ(swaps[0].toEntity, player);
  EXPECT_EQ(swaps[0].toIndex, -1);
}

}  // namespace
}  // namespace tq::test
