#pragma once
// Small pieces the menu scene's files share.

#include "tq/common/data/dictionary.h"
#include "tq/gui/menu.h"
#include "tq/scene/commonmenus/settingsmenus.h"
#include "tq/system/core/core.h"

namespace tq::menuscene {

// A boolean developer setting; false without a core.
inline bool Setting(const char* key) { return gCore != nullptr && gCore->settings->get<bool>(key, false); }

using tq::NewCentredMenu;

}  // namespace tq::menuscene
