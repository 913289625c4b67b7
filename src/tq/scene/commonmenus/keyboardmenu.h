#pragma once
// The "Keyboard Configuration" menu of the input settings: the key of each
// action of a fixed list in the shown layout, the layout choice, and, in a
// custom layout, rebinding a row by pressing a key and deleting a row's key.
// The bindings and "keybindings.json" are the input manager's; the menu asks
// it for changes and has it save them when the player leaves.

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tq/gui/menu.h"
#include "tq/system/input/inputaction.h"

namespace tq {

namespace gui {
class GuiCanvas;
}

// One row of the menu: an action and whether its key may be changed.
struct KeyMappingEntry {
  int action;
  bool rebindable;
};

// The actions the menu shows, in row order.
extern const std::array<KeyMappingEntry, 33> sKeyMappingActions;

class KeyboardMappingMenu : public gui::Menu {
 public:
  explicit KeyboardMappingMenu(std::function<void()> bindingsChanged);
  ~KeyboardMappingMenu() override;

  // While a key is awaited: the "Press Key" panel over the row, update does
  // nothing, every event is taken and no input action is.
  void draw(RenderContext& context) override;
  void update(float seconds) override;
  bool handleEvent(const sf::Event& event) override;
  bool handleInput(int action) override;

  // The rows' keys for the layout; rows may be used only when editable.
  void refreshBindings(const std::string& layoutName, bool editable);
  // Every action row's action: waits for the key to bind (not with a
  // controller).
  void startCapture(int row);
  void deleteBindingAt(int row);
  void deleteBinding(int action);
  // The "Layout" list's action.
  void selectLayout(int option);
  // The "Press Key" panel, drawn after the menu.
  void drawCaptureOverlay(gui::GuiCanvas& canvas);

  bool mCapturing = false;
  int mCaptureAction = IA_NONE;
  int mCaptureItem = 0;
  std::string mLayoutName;
  bool mLayoutEditable = false;
  std::function<void()> mOnBindingsChanged;
  // (name, custom) of each layout, as offered by "Layout".
  std::vector<std::pair<std::string, bool>> mLayouts;
};

// A new key mapping menu over the core's input manager; the caller owns it.
// back leaves the menu after the bindings are saved; bindingsChanged follows
// every change of a key or of the layout.
gui::Menu* BuildKeyboardMenu(std::function<void()> back, std::function<void()> bindingsChanged);

}  // namespace tq
