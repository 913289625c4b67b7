// The in-game heads-up display is not built yet (see core_systems.cpp):
// messages and status entries go nowhere unless a test listens.

#include "tq/gui/ingamegui.h"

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

}  // namespace

// No heads-up display yet: the notice is only kept.           (not built yet)
InventoryFullNotice& GetInventoryFullNotice() {
  static InventoryFullNotice notice;
  return notice;
}

void SetAddMessageForTests(AddMessageFunction function) { AddMessageSeam() = std::move(function); }
void SetStatusEntryHooksForTests(StatusEntryHooks hooks) { StatusEntrySeam() = std::move(hooks); }

// The message list.                                         (not built yet)
void InGameGUI::addMessage(const std::string& text) {
  if (AddMessageSeam()) AddMessageSeam()(text);
}

// The hotbar and quickbar cells.                            (not built yet)
void InGameGUI::flashHotbarSlot(int /*i*/) {}
void InGameGUI::flashQuickbarSlot() {}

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
