#pragma once
// The in-game pause menu's pages that using a world object opens. Only the
// operations their first callers need are declared; the menu comes with its
// issue.

#include <functional>
#include <string>

namespace tq {

class GameMenu {
 public:
  // The exit page for an exit of the region (the activation passes 1 and 0
  // for the further two).
  void openExitMenu(int exitIndex, int a, int b);
  // A numbered page.
  void openMenu(int page);
  // Whether a page is shown.
  bool isShown() const { return mShown; }

  bool mShown = false;
};

// Test seam: while set, the page requests are handed to it as text
// ("openExitMenu 2 1 0", "openMenu 4").
using GameMenuCallFunction = std::function<void(const std::string&)>;
void SetGameMenuHookForTests(GameMenuCallFunction function);

}  // namespace tq
