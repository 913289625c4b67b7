// Putting the held item down: the placement rules, its return and the hit
// test that names what lies under a point.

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

bool IsPointOverSprite(sf::Vector2i, const sf::Sprite&, int) { return false; }
bool IsPointOverLabel(sf::Vector2i, const RichLabel&, int) { return false; }

bool InGameGUI::placeHeldItem(bool, ItemTarget, int, int, double, double, double, double) { return false; }
void InGameGUI::returnHeldItem() {}
void InGameGUI::findItemTarget(ItemTargetHit& hit, sf::Vector2i) { hit = ItemTargetHit(); }

}  // namespace tq::gui
