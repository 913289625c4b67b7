#pragma once
// The in-game heads-up display. Only the operations that their first callers
// need are declared so far; the display comes with its issue.

#include <functional>
#include <string>

namespace tq::gui {

class InGameGUI {
 public:
  // A message in the heads-up display's message list.
  void addMessage(const std::string& text);
  // Flashes hotbar cell i (0 <= i < 8) or the quickbar cell.
  void flashHotbarSlot(int i);
  void flashQuickbarSlot();
};

// Test seam: while set, addMessage hands every message to it.
using AddMessageFunction = std::function<void(const std::string&)>;
void SetAddMessageForTests(AddMessageFunction function);

}  // namespace tq::gui
