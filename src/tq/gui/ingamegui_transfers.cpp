// Stacks moved in one action: quick moves, Take All and Stack Into.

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

bool InGameGUI::quickMoveItem(EntityID, int, EntityID, bool) { return false; }
void InGameGUI::takeAll() {}
void InGameGUI::stackInto() {}

}  // namespace tq::gui
