// The in-game GUI's item panels in step with the game: the external panels,
// the refresh from the inventories, the hotbar, the held item, flashes.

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

void RefreshGridSelection(ItemGrid&) {}
void SetHudCellItemBars(ItemGrid&, int, const Item&) {}
std::string KeyCapMarkup(const std::string& text) { return text; }
std::string KeyCapMarkup(char c) { return std::string(1, c); }
std::string ActionKeyLabel(int) { return {}; }

void InGameGUI::openCrafter(EntityID, int) {}
void InGameGUI::openContainer(EntityID) {}
void InGameGUI::openSlotted(EntityID) {}
void InGameGUI::onEvent(int, const void*) {}
void InGameGUI::refreshInventories() {}
void InGameGUI::refreshHotbar() {}
void InGameGUI::refreshHeldItem() {}
void InGameGUI::selectHotbarSlot(int slot) { mSelectedHotbarSlot = slot; }
void InGameGUI::flashHotbarSlot(int) {}
void InGameGUI::flashQuickSlot() {}
void InGameGUI::flashWornCell(int) {}

}  // namespace tq::gui
