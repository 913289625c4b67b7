// The HUD's last layers: the held item, the message or status-effect list,
// the help tooltip, the hover text and the control hints.

#include "tq/gui/ingamegui.h"
#include "tq/gui/ingamegui_internal.h"

#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/rendercontext.h"

namespace tq::gui {

void InGameGUI::drawHeldItem(RenderContext&) {}
void InGameGUI::drawMessageLists(RenderContext&) {}
void InGameGUI::drawHelpTooltip(RenderContext&) {}
void InGameGUI::drawHoverText(RenderContext&) {}
void InGameGUI::drawControlHints(RenderContext&) {}

}  // namespace tq::gui
