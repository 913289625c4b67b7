// The in-game heads-up display is not built yet (see core_systems.cpp):
// messages and status entries go nowhere unless a test listens.

#include "tq/gui/ingamegui.h"

#include <sstream>
#include <string>
#include <utility>

namespace tq::gui {

namespace {

AddMessageFunction& AddMessageSeam() {
  static AddMessageFunction function;
  return function;
}

StatusEntryHooks& StatusEntrySeam() {
  static StatusEntryHooks hooks;
  return hooks;
}

GuiCallFunction& GuiCallSeam() {
  static GuiCallFunction function;
  return function;
}

GuiUpdateFunction& GuiUpdateSeam() {
  static GuiUpdateFunction function;
  return function;
}

void TellCall(const std::string& call) {
  if (GuiCallSeam()) GuiCallSeam()(call);
}

std::string Id(EntityID id) { return "ID(" + std::to_string(id.value) + ")"; }

}  // namespace

// No heads-up display yet: the notice is only kept.           (not built yet)
InventoryFullNotice& GetInventoryFullNotice() {
  static InventoryFullNotice notice;
  return notice;
}

void SetAddMessageForTests(AddMessageFunction function) { AddMessageSeam() = std::move(function); }
void SetStatusEntryHooksForTests(StatusEntryHooks hooks) { StatusEntrySeam() = std::move(hooks); }
void SetGuiCallHookForTests(GuiCallFunction function) { GuiCallSeam() = std::move(function); }
void SetGuiUpdateForTests(GuiUpdateFunction function) { GuiUpdateSeam() = std::move(function); }

// The message list.                                         (not built yet)
void InGameGUI::addMessage(const std::string& text) {
  if (AddMessageSeam()) AddMessageSeam()(text);
}

// The hotbar, quickbar, spare and held-item cells, and the
// pickup notice.                                            (not built yet)
void InGameGUI::flashHotbarSlot(int i) { TellCall("flashHotbarSlot " + std::to_string(i)); }
void InGameGUI::flashQuickbarSlot() { TellCall("flashQuickbarSlot"); }
void InGameGUI::flashSpareSlot() { TellCall("flashSpareSlot"); }
void InGameGUI::flashHeldItemCell() { TellCall("flashHeldItemCell"); }
void InGameGUI::selectHotbarSlot(int i) { TellCall("selectHotbarSlot " + std::to_string(i)); }
void InGameGUI::showPickup(EntityID item, int count) {
  TellCall("showPickup " + Id(item) + " " + std::to_string(count));
}

// The external panels and the refreshes.                    (not built yet)
void InGameGUI::openContainer(EntityID inventory) { TellCall("openContainer " + Id(inventory)); }
void InGameGUI::openCrafter(EntityID crafter, int station) {
  TellCall("openCrafter " + Id(crafter) + " " + std::to_string(station));
}
void InGameGUI::openSlotted(EntityID object) { TellCall("openSlotted " + Id(object)); }
void InGameGUI::releaseHeldItem() { TellCall("releaseHeldItem"); }
void InGameGUI::closeInventoryScreen() {
  releaseHeldItem();
  mInventoryOpen = false;
  mPanelEntity = InvalidID;
}
void InGameGUI::refreshEquipmentSlot(int part) { TellCall("refreshEquipmentSlot " + std::to_string(part)); }
void InGameGUI::refreshInventories() { TellCall("refreshInventories"); }
void InGameGUI::refreshStatusIcons() { TellCall("refreshStatusIcons"); }
void InGameGUI::setHealthBar(float fraction, float secondFraction) {
  std::ostringstream out;
  out << "setHealthBar " << fraction << ' ' << secondFraction;
  TellCall(out.str());
}

// The status entries.                                       (not built yet)
void InGameGUI::addStatusEffect(const Status& status, int statusId, bool notify, const std::string& name) {
  if (StatusEntrySeam().added) StatusEntrySeam().added(status, statusId, notify, name);
}
void InGameGUI::removeStatusEffect(int statusId) {
  if (StatusEntrySeam().removed) StatusEntrySeam().removed(statusId);
}

// Nothing is held pending yet but the flag.                 (not built yet)
void InGameGUI::clearPendingState() { mPending = false; }

}  // namespace tq::gui

namespace tq::gui {

// The display's slice the region scene uses: it keeps the player, the
// window's size and the breath value and draws nothing; its layouts,
// banner, input, update and panel navigation come with the display (not
// built yet).
void InGameGUI::init(EntityID player) { mPlayer = player; }
void InGameGUI::setSize(int width, int height) {
  mWidth = width;
  mHeight = height;
}
void InGameGUI::refreshScale() { TellCall("refreshScale"); }
void InGameGUI::setQuickTooltipMode(int mode) {
  mQuickTooltipMode = mode;
  TellCall("setQuickTooltipMode " + std::to_string(mode));
}
void InGameGUI::refreshLayouts() {}
void InGameGUI::refreshForInputDevice() {}
void InGameGUI::showRegionBanner(const std::string& /*name*/, bool /*goal*/, int /*moonType*/) {}
bool InGameGUI::handleInput(const sf::Event& /*event*/) { return false; }
bool InGameGUI::handleAction(int action) {
  TellCall("handleAction " + std::to_string(action));
  return false;
}
void InGameGUI::update(double seconds) {
  if (GuiUpdateSeam()) GuiUpdateSeam()(*this, seconds);
}
void InGameGUI::setBreath(float value) { mBreath = value; }
void InGameGUI::prepareNavigation() { TellCall("prepareNavigation"); }
void InGameGUI::draw(RenderContext& /*context*/) { TellCall("draw"); }
void InGameGUI::setHoverText(const std::string& text, bool moved) {
  mHoverText = text;
  mHoverTextMoved = moved;
}
void InGameGUI::setHoverText2(const std::string& text) { mHoverText2 = text; }

}  // namespace tq::gui
