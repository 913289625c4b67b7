#pragma once
// The graphics branch of the settings menus: "Graphics Settings", "Quality
// Settings" and "Additional Settings". The main menu and the in-game menu
// each build their own copies once; mainMenu is false for the in-game ones,
// whose changes also reach the running region (GUI scale, camera). The
// caller owns the menus, runs a menu's show action (Menu::onShow) every time
// it shows it, and moves between them through the callbacks.

#include <functional>
#include <string>
#include <vector>

namespace tq::gui {
class Menu;
}

namespace tq {

// One screen adjustment of the graphics menu: its slider's label, the
// core's default value, its range and the core's setter and getter.
struct AdjustmentSlider {
  std::string label;
  float defaultValue = 0.0f;
  float minimum = 0.0f;
  float maximum = 1.0f;
  std::function<void(float)> setter;
  std::function<float()> getter;
};

// Each returns a new menu that the caller deletes.
gui::Menu* BuildGraphicsMenu(bool mainMenu, std::function<void()> back, std::function<void()> layoutChanged,
                             std::function<void()> openQualitySettings, std::function<void()> openAdditionalSettings);
gui::Menu* BuildQualityMenu(bool mainMenu, std::function<void()> back);
gui::Menu* BuildAdditionalMenu(bool mainMenu, std::function<void()> back);

// The show actions: read the core's current state into the items.
void RefreshGraphicsMenu(gui::Menu* menu, const std::vector<AdjustmentSlider>& sliders);
void RefreshQualityMenu(gui::Menu* menu);
void RefreshAdditionalMenu(gui::Menu* menu);

// By label; a missing item is a warning ("No menu item for ...") and is skipped.
void SetCheckBoxByName(gui::Menu* menu, const std::string& label, bool checked);
void SetItemEnabledByName(gui::Menu* menu, const std::string& label, int kind, bool enabled);

}  // namespace tq
