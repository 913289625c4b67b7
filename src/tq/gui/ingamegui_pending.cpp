// The in-game heads-up display is not built yet (see core_systems.cpp):
// messages go nowhere unless a test listens.

#include "tq/gui/ingamegui.h"

#include <utility>

namespace tq::gui {

namespace {

AddMessageFunction& AddMessageSeam() {
  static AddMessageFunction function;
  return function;
}

}  // namespace

void SetAddMessageForTests(AddMessageFunction function) { AddMessageSeam() = std::move(function); }

// The message list.                                         (not built yet)
void InGameGUI::addMessage(const std::string& text) {
  if (AddMessageSeam()) AddMessageSeam()(text);
}

// The hotbar and quickbar cells.                            (not built yet)
void InGameGUI::flashHotbarSlot(int /*i*/) {}
void InGameGUI::flashQuickbarSlot() {}

}  // namespace tq::gui
