// Moving the keyboard or controller cursor from one grid of the HUD into
// the next, through a table of links that follows the open panels.

#include "tq/gui/ingamegui.h"
#include "tq/gui/ingamegui_internal.h"

#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/rendercontext.h"

namespace tq::gui {

void InGameGUI::onNavigateOut(ItemGrid*, int, int, int, int) {}

}  // namespace tq::gui
