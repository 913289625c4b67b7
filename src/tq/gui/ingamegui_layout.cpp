// The in-game GUI's layout on the design canvas and the shader hand-overs.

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

void InGameGUI::refreshScale() {}
void InGameGUI::applySpriteShader() {}
void InGameGUI::applyMaskShader() {}
sf::Vector2i InGameGUI::getSlottedPanelPosition() const { return mExternalPosition; }

}  // namespace tq::gui
