// The HUD's message list and status-effect list.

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

void InGameGUI::addMessage(const std::string&) {}
void InGameGUI::addPickupMessage(EntityID, int) {}
void InGameGUI::addStatusEffectMessage(const StatusEffect&, int, bool, const std::string&) {}
void InGameGUI::removeStatusEffectMessages(int) {}
void InGameGUI::resetMessageLabelStyle(RichLabel&, bool) {}

}  // namespace tq::gui
