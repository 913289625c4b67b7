// Clicks on the always-visible cells, the container and slotted panels'
// activations, and opening and closing the inventory screen.

#include "tq/gui/ingamegui.h"

#include <string>
#include <vector>

#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"

namespace tq::gui {

void InGameGUI::onInventoryButtonActivated(int, bool) {}
void InGameGUI::onHotbarActivated(int, bool, bool, bool, bool) {}
void InGameGUI::onQuickSlotActivated(int, bool, bool, bool, bool) {}
void InGameGUI::onDropSlotActivated(bool) {}
void InGameGUI::onEquipmentActivated(int, bool, bool) {}
void InGameGUI::openInventory() { mInventoryOpen = true; }
void InGameGUI::closeInventory() { mInventoryOpen = false; }
void InGameGUI::onContainerActivated(int, int, int, bool, bool, bool) {}
void InGameGUI::onSlottedActivated(int, int, int, bool, bool, bool) {}

}  // namespace tq::gui
