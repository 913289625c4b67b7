#pragma once
// A virtual game controller (SDL's virtual joysticks) in place of a device:
// plugged in for its lifetime unless unplugged. SDL's joystick subsystem
// must be running (InitialiseGameControllers).

#include <SDL2/SDL.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "tq/system/input/gamecontrollers.h"

namespace tq::test {

// Starts SDL's joystick subsystem for virtual pads, with no video or audio
// device behind it (a suite's set-up; ShutdownGameControllers ends it).
inline bool StartVirtualControllers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return InitialiseGameControllers();
}

class VirtualPad {
 public:
  VirtualPad() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    mJoystick = SDL_JoystickOpen(index);
    EXPECT_NE(mJoystick, nullptr) << SDL_GetError();
    mInstance = SDL_JoystickInstanceID(mJoystick);
    // Triggers rest fully released (virtual axes start at the middle).
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  }
  ~VirtualPad() { unplug(); }

  void button(SDL_GameControllerButton which, bool down) {
    SDL_JoystickSetVirtualButton(mJoystick, which, down ? 1 : 0);
  }
  void axis(SDL_GameControllerAxis which, Sint16 value) { SDL_JoystickSetVirtualAxis(mJoystick, which, value); }
  // A trigger pulled by a fraction 0 ... 1.
  void trigger(SDL_GameControllerAxis which, double fraction) {
    axis(which, static_cast<Sint16>(-32768 + fraction * 65535));
  }
  void unplug() {
    if (mJoystick == nullptr) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == mInstance) SDL_JoystickDetachVirtual(i);
    }
    SDL_JoystickClose(mJoystick);
    mJoystick = nullptr;
  }

 private:
  SDL_Joystick* mJoystick = nullptr;
  SDL_JoystickID mInstance = -1;
};

}  // namespace tq::test
