#pragma once
// Small pieces the menu scene's files share.

#include "tq/common/data/dictionary.h"
#include "tq/gui/menu.h"
#include "tq/system/core/core.h"

namespace tq::menuscene {

// A boolean developer setting; false without a core.
inline bool Setting(const char* key) { return gCore != nullptr && gCore->settings->get<bool>(key, false); }

// A new menu centred on its position.
inline gui::Menu* NewCentredMenu() {
  auto* menu = new gui::Menu();
  menu->setAnchor(0.5f, 0.5f);
  return menu;
}

}  // namespace tq::menuscene
