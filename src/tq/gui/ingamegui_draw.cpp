// Drawing the HUD: the order of its parts, the inventory screen with its
// opening and closing animation, the hotbar row, the "Inventory Full" notice
// and the health and breath bars.

#include "tq/gui/ingamegui.h"
#include "tq/gui/ingamegui_internal.h"

#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/rendercontext.h"

namespace tq::gui {

void InGameGUI::draw(RenderContext& /*context*/, sf::Transform /*transform*/) {}
void InGameGUI::drawInventoryScreen(RenderContext&) {}
void InGameGUI::drawHotbarRow(RenderContext&) {}
void InGameGUI::drawInventoryFullNotice(RenderContext&) {}
void InGameGUI::drawBars(RenderContext&) {}
void DrawHudBar(InGameGUI&, RenderContext&, float, float, float, float, sf::Color, float, float) {}

}  // namespace tq::gui
