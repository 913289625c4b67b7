// Window events and input actions reaching the HUD: the routing between its
// grids and the world, the menu actions, navigation reset, the main
// inventory's activation.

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

bool InGameGUI::handleInput(const sf::Event&) { return false; }
bool InGameGUI::handleMenuAction(int) { return false; }
void InGameGUI::resetNavigation() {}
void InGameGUI::onInventoryActivated(int, int, int, bool, bool, bool) {}

}  // namespace tq::gui
