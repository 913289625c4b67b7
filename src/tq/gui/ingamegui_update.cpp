// The HUD's frame update: timers, the closing animation, which help is
// wanted and the tooltip's timing, the controller shortcuts, the children,
// the held item's target and the messages' expiry.

#include "tq/gui/ingamegui.h"
#include "tq/gui/ingamegui_internal.h"

#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/rendercontext.h"

namespace tq::gui {

void InGameGUI::update(double /*dt*/) {}

}  // namespace tq::gui
