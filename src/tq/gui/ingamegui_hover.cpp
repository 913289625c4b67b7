// Hovering the HUD's cells: the one active grid, the help for empty cells,
// item tooltips and the status bar's descriptions.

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

void InGameGUI::setActiveGrid(ItemGrid*) {}
void InGameGUI::clearGridSelections() {}
void InGameGUI::onInventoryButtonHovered(int, int) {}
void InGameGUI::onHotbarHovered(int, bool) {}
void InGameGUI::onQuickSlotHovered(int, bool) {}
void InGameGUI::onEquipmentHovered(int, int) {}
void InGameGUI::onDropSlotHovered(int, int) {}
void InGameGUI::slottedItemHovered(int, int) {}
void InGameGUI::onStatusBarHovered(int, int) {}
void InGameGUI::onCellUnhovered() {}
void InGameGUI::onDropSlotUnhovered() {}
void InGameGUI::onStatusBarUnhovered() {}
void InGameGUI::onInventoryHovered(int, int) {}
void InGameGUI::onContainerHovered(int, int) {}
void InGameGUI::onInventoryUnhovered(int, int) {}

}  // namespace tq::gui
