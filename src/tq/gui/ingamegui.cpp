// The in-game GUI's structure: construction, the child widgets and their
// wiring, the setters the region scene calls, the gadget records.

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

HudMessage::HudMessage() = default;
HudMessage::~HudMessage() = default;
HudMessage::HudMessage(const HudMessage&) = default;
HudMessage& HudMessage::operator=(const HudMessage&) = default;

InGameGUI::Gadget::Gadget() = default;
InGameGUI::Gadget::~Gadget() = default;

InGameGUI::InGameGUI() {}
InGameGUI::~InGameGUI() = default;
void InGameGUI::setSize(sf::Vector2i size) { setSize(size.x, size.y); }
void InGameGUI::setSize(int width, int height) {
  mWidth = width;
  mHeight = height;
}
void InGameGUI::init(EntityID player) { mMainEntityId = player; }
void InGameGUI::onPlayerHealthUpdated(float, float) {}
void InGameGUI::resetHealthTooltip() {}
void InGameGUI::setBreath(float fraction) { mBreathFraction = fraction; }
void InGameGUI::setHoverText(const std::string& text, bool) { mHoverText = text; }
void InGameGUI::setHoverSubText(const std::string& text) { mHoverSubText = text; }
EntityID InGameGUI::getExternalEntityId() const { return InvalidID; }
sf::Vector2f InGameGUI::getCellAnchor(const ItemGrid&, int, int) const { return {}; }
InGameGUI::Gadget& InGameGUI::addGadget(GadgetType type, EntityID entity) {
  mGadgets.emplace_back();
  mGadgets.back().type = type;
  mGadgets.back().entityId = entity;
  return mGadgets.back();
}
InGameGUI::Gadget& InGameGUI::findMapGadget(EntityID) {
  static Gadget none;
  return none;
}
void InGameGUI::setQuickTooltipMode(int mode) { mQuickTooltipMode = mode; }

}  // namespace tq::gui
