#include "tq/scene/menuscreen.h"

#include "tq/system/core/core.h"

namespace tq {

bool MenuControllerActive() { return gCore != nullptr && gCore->controllerMode; }

bool MenuScreenShowsCursor(bool keyboardMode) { return !MenuControllerActive() && !keyboardMode; }

}  // namespace tq
