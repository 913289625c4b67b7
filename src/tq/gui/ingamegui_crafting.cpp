// The crafting grids' callbacks: crafting a recipe and its tooltip.

#include "tq/gui/ingamegui.h"
#include "tq/gui/ingamegui_internal.h"

#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/rendercontext.h"

namespace tq::gui {

void InGameGUI::onRecipeActivated(int, int, unsigned, bool, bool, bool) {}
void InGameGUI::onRecipeHovered(int, int, unsigned, CraftGrid*) {}
void InGameGUI::onEmptyRecipeCellHovered(int, int, CraftGrid*) {}
void InGameGUI::onRecipeUnhovered() {}

}  // namespace tq::gui
