// The parts of the in-game GUI that come with its drawing (see
// core_systems.cpp): the frame update, the drawing, the crafting panels'
// callbacks and the cursor navigation between panels do nothing yet.

#include "tq/gui/ingamegui.h"

namespace tq::gui {

// The HUD's frame update.                                   (not built yet)
void InGameGUI::update(double /*dt*/) {}

// The HUD's drawing.                                        (not built yet)
void InGameGUI::draw(RenderContext& /*context*/, sf::Transform /*transform*/) {}

// The crafting panels' callbacks.                           (not built yet)
void InGameGUI::onRecipeActivated(int, int, unsigned, bool, bool, bool) {}
void InGameGUI::onRecipeHovered(int, int, unsigned, CraftGrid*) {}
void InGameGUI::onEmptyRecipeCellHovered(int, int, CraftGrid*) {}
void InGameGUI::onRecipeUnhovered() {}

// Moving the cursor between the panels' grids.              (not built yet)
void InGameGUI::onNavigateOut(ItemGrid*, int, int, int, int) {}

}  // namespace tq::gui
