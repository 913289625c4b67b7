#pragma once
// What the screens the main menu hosts (character select, the credits) share
// about the pointer: while a controller is the input device, or keys were
// used last, the program's cursor is hidden.

namespace tq {

// A game controller is the active input device.
bool MenuControllerActive();
// The screens' showsMouseCursor.
bool MenuScreenShowsCursor(bool keyboardMode);

}  // namespace tq
