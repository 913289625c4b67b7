// Status effects as the HUD shows them (icon, badge, sentences), the status
// bar's refresh and the region title card.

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

ResourceID StatusEffectIcon(StatusEffectType, const std::string&, EntityID, double) { return {}; }
int StatusEffectCount(StatusEffectType, double) { return 0; }
void StatusEffectIconMarkup(RichString&, StatusEffectType, double, const std::string&) {}
std::string StatusEffectDescription(StatusEffectType, double, bool) { return {}; }
std::vector<std::string> SplitString(const std::string& text, char) { return {text}; }

void InGameGUI::refreshStatusBar() {}
void InGameGUI::setRegionTitle(const std::string& name, bool, int) { mRegionName = name; }

}  // namespace tq::gui
