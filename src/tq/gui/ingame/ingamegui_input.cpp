// Window events and input actions reaching the HUD: the routing between its
// grids and the world, the menu actions, navigation reset, the main
// inventory's activation.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <algorithm>
#include <string>
#include <vector>

#include <SFML/Window/Event.hpp>

#include "tq/component/inventory.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderhost.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"

namespace tq::gui {

namespace {


bool IsMouseButtonEvent(const sf::Event& event) {
  return event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseButtonReleased;
}

// Every grid gets the event, even after one used it.
bool OfferToGrids(const sf::Event& event, const std::vector<ItemGrid*>& grids) {
  bool used = false;
  for (ItemGrid* grid : grids) {
    if (grid != nullptr) used = grid->handleInput(event) || used;
  }
  return used;
}

}  // namespace

bool InGameGUI::handleInput(const sf::Event& event) {
  if (playerGone()) return false;

  if (!mInventoryOpen) {
    // Keys on the closed screen are the region scene's (it calls
    // handleMenuAction itself).
    if (ControllerActive() || !IsMouseButtonEvent(event)) return false;
    return OfferToGrids(event, {mHotbar->mGrid.get(), mQuickSlot->mGrid.get(), mInventoryButton.get(),
                                mEquipmentGrid.get()});
  }

  // A stack carried by dragging is put down where the button comes up, one
  // picked up by a click by the next press.
  const sf::Event::EventType letGo =
      mDragWholeStack ? sf::Event::MouseButtonReleased : sf::Event::MouseButtonPressed;
  if (mDragging && !ControllerActive() && event.type == letGo) {
    std::vector<ItemGrid*> craftGrids = {mToolkitGrid->mGrid.get()};
    if (mFreeplayShown && mFreeplayInventory) craftGrids.push_back(mFreeplayInventory->mGrid.get());
    if (mPanelMode == static_cast<int>(PanelMode::Crafter) && mCraftGrid) craftGrids.push_back(mCraftGrid->mGrid.get());
    const bool used = OfferToGrids(event, craftGrids);
    const bool single = event.mouseButton.button != sf::Mouse::Left;
    ItemTargetHit hit;
    findItemTarget(hit, CoreMousePosition());
    if (hit.target == ItemTarget::None) return true;  // the item stays held
    bool placed = false;
    if (hit.target == ItemTarget::World) {
      // Thrown towards the pointer, landing at most 6 blocks from the player.
      const sf::Vector2<double> p = GetEntity(mMainEntityId).position;
      const sf::Vector2i mouse = CoreMousePosition();
      const int height = static_cast<int>(gRenderHost.windowSize.y);
      const sf::Vector2<double> m = gCore->camera->screenToWorld({mouse.x, height - mouse.y});
      bool beyond = false;
      const sf::Vector2<double> q = HeldItemLanding(p, m, beyond);
      placed = placeHeldItem(single, ItemTarget::World, hit.column, hit.row, q.x, q.y, (q.x - p.x) * 5.0,
                             (q.y - p.y) * 5.0);
    } else {
      placed = placeHeldItem(single, hit.target, hit.column, hit.row, 0, 0, 0, 0);
    }
    return placed || used;
  }

  if (!ControllerActive() && event.type == sf::Event::KeyPressed && gCore->inputManager != nullptr) {
    const int action = gCore->inputManager->actionForKeyEvent(event);
    if ((action == IA_MENU || action == IA_INVENTORY) && handleMenuAction(action)) return true;
  }

  std::vector<ItemGrid*> grids = {mInventory->mGrid.get(), mToolkitGrid->mGrid.get(), mDropSlot.get()};
  if (mFreeplayShown && mFreeplayInventory) grids.push_back(mFreeplayInventory->mGrid.get());
  if (ItemGrid* panel = externalPanelGrid()) grids.push_back(panel);
  grids.insert(grids.end(), {mHotbar->mGrid.get(), mQuickSlot->mGrid.get(), mInventoryButton.get(),
                             mEquipmentGrid.get()});
  bool used = OfferToGrids(event, grids);
  if (used) return true;

  // The container's buttons; not in the first half second, so that the
  // click that opened the chest cannot empty it.
  if (!ControllerActive() && mPanelMode == static_cast<int>(PanelMode::Container) && mInventoryOpenTime > 0.5 &&
      IsMouseButtonEvent(event)) {
    const sf::Vector2i point = CoreMousePosition();
    if (mTakeAllButton.mDrawnBounds.contains(point)) {
      if (!mContainerButtonActed) takeAll();
      used = true;
    }
    if (mStackIntoButton.mDrawnBounds.contains(point)) {
      if (!mContainerButtonActed) stackInto();
      used = true;
    }
    mContainerButtonActed = mContainerButtonActed || used;
  }
  return used;
}

bool InGameGUI::handleMenuAction(int action) {
  if (playerGone()) return false;
  if (action == IA_MENU) {
    if (!mInventoryOpen) return false;
    closeInventory();
    return true;
  }
  if (action == IA_INVENTORY) {
    if (mInventoryOpen) {
      mInventoryOpen = false;
      closeInventory();
    } else if (mInventoryAllowed) {
      mInventoryOpen = true;
      openInventory();
    }
    return true;
  }
  return false;
}

void InGameGUI::resetNavigation() {
  std::vector<ItemGrid*> grids = activationGrids();
  if (mDropSlot) grids.push_back(mDropSlot.get());
  clearGridSelections();
  const auto selectionPass = [&grids] {
    for (ItemGrid* grid : grids) {
      if (ControllerActive() && grid->mNavigationEnabled) {
        grid->mSelected = 0;
        grid->onCellHovered(0, 0);
      } else {
        grid->mSelected = -1;
      }
    }
  };
  selectionPass();
  clearHelpText(true);
  if (!ControllerActive()) return;
  if (!mInventoryOpen) {
    for (ItemGrid* grid : grids) {
      grid->mNavigationEnabled = false;
      grid->mSelected = -1;
      grid->mMarked = -1;
    }
  }
  selectionPass();
  if (mInventoryOpen && mPanelMode == static_cast<int>(PanelMode::None)) {
    // With the screen just opened the cursor starts on the selected slot.
    ItemGrid& hotbar = *mHotbar->mGrid;
    const int marked = hotbar.mMarked;
    const int columns = std::max(hotbar.mColumns, 1);
    const int i = marked == -1 ? 0 : marked % columns;
    const int j = marked == -1 ? 0 : marked / columns;
    hotbar.selectCell(i, j);
    hotbar.onCellHovered(i, j);
  }
}

void InGameGUI::onInventoryActivated(int column, int row, int count, bool primary, bool drag, bool move) {
  if (playerGone()) return;
  // The main panel shows the slots after the hotbar.
  const int slot = mainPanelSlot(column, row);
  if (count <= 0) {
    if (mDragging) placeHeldItem(!primary, ItemTarget::Inventory, column, row, 0, 0, 0, 0);
    return;
  }
  mPendingWholeStack = drag;
  if (!canTakeItem(GetInventorySlot(mMainEntityId, slot).item)) return;
  if (mDragging) {
    placeHeldItem(!primary, ItemTarget::Inventory, column, row, 0, 0, 0, 0);
    return;
  }
  if (move) {
    const EntityID to = quickMoveTarget();
    if (quickMoveItem(mMainEntityId, slot, to, false)) return;
  }
  postPickup(mMainEntityId, slot, count);
}

}  // namespace tq::gui
