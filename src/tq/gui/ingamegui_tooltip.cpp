// Item tooltips and the help text near the cursor.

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

void InGameGUI::clearHelpText(bool) {}
void InGameGUI::setHelpText(const std::string& markup, const std::string& subMarkup) {
  mHelpText = markup;
  mHelpSubText = subMarkup;
}
void InGameGUI::showItemTooltip(EntityID) {}
std::string InGameGUI::buildItemTooltip(const ItemInfo&, const Item&, const Recipe&) { return {}; }
bool InGameGUI::canTakeItem(EntityID) { return true; }

}  // namespace tq::gui
