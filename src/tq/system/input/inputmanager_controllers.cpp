// The controller half of the input manager: hot-plugging, the switch to
// controller mode and the polling of SDL game controllers.

#include "tq/system/input/inputmanager.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cmath>
#include <utility>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/system/core/core.h"
#include "tq/system/core/settingskeys.h"

namespace tq {

namespace {

constexpr double kScanInterval = 1.0;
constexpr float kTriggerThreshold = 10.0f;

constexpr SDL_GameControllerButton kButtons[kControllerButtons] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK};

constexpr SDL_GameControllerButton kPad[4] = {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                              SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN};

bool ShowsInput(const ControllerState& state) {
  for (bool held : state.buttons) {
    if (held) return true;
  }
  for (bool held : state.dpad) {
    if (held) return true;
  }
  const float axes[4] = {state.leftStick.x, state.leftStick.y, state.rightStick.x, state.rightStick.y};
  for (int i = 0; i < 4; ++i) {
    if (std::fabs(axes[i]) > state.deadZones[i]) return true;
  }
  return false;
}

float StickAxis(SDL_GameController* controller, SDL_GameControllerAxis axis) {
  return static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) * 100.0f / 32768.0f;
}

}  // namespace

InputManager::~InputManager() {
  // After SDL has quit its controllers are gone already.
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
  for (const ControllerRecord& record : mControllers) {
    if (record.handle) SDL_GameControllerClose(record.handle);
  }
}

void InputManager::setJoysticksEnabled(bool enabled) {
  mJoysticksEnabled = enabled;
  if (gCore && gCore->settings) gCore->settings->set(settings::kEnableJoysticks.name, enabled);
  TQ_LOG(INFO) << "Controllers are " << (enabled ? "enabled." : "disabled.");
}

void InputManager::setRotateRightStick(bool enabled) {
  mRotateRightStick = enabled;
  if (gCore && gCore->settings) gCore->settings->set(settings::kDebugRotateRightStick.name, enabled);
  TQ_LOG(INFO) << "debug_rotate_right_stick is now " << (enabled ? "enabled." : "disabled.");
}

void InputManager::updateControllerHalf() {
  if (!mJoysticksEnabled) return;
  mControllerActivated = false;
  // Without SDL's joystick subsystem there are no controllers to read.
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
  SDL_GameControllerUpdate();

  const double now = mClock();
  if (!mScanned || now - mLastScan > kScanInterval) {
    mScanned = true;
    mLastScan = now;
    scanControllers();
  }

  if (!mControllerActive) {
    for (int slot = 0; slot < kMaxControllers; ++slot) {
      if (mSlotUsed[slot]) pollController(mSlotStates[slot], slot, -1);
    }
    if (gCore != nullptr && gCore->windowFocused) {
      for (int slot = 0; slot < kMaxControllers; ++slot) {
        if (!mSlotUsed[slot]) continue;
        const ControllerState& state = mSlotStates[slot];
        if (!state.buttons[CB_A] && !state.buttons[CB_START]) continue;
        mControllerActive = true;
        mActiveSlot = slot;
        mIgnoredButton = state.buttons[CB_A] ? CB_A : CB_START;
        TQ_LOG(INFO) << "Joystick " << slot << " was made active!";
        break;
      }
    }
    if (!mControllerActive) {
      if (!mControllerTouched) {
        for (int slot = 0; slot < kMaxControllers; ++slot) {
          if (mSlotUsed[slot] && ShowsInput(mSlotStates[slot])) {
            mControllerTouched = true;
            break;
          }
        }
      }
      return;
    }
    mControllerActivated = true;
  }

  pollController(mControllerState, mActiveSlot, mIgnoredButton);
}

void InputManager::scanControllers() {
  mControllerAttached = false;

  for (auto it = mControllers.begin(); it != mControllers.end();) {
    if (SDL_GameControllerGetAttached(it->handle)) {
      ++it;
      continue;
    }
    const std::string description = DescribeController(*it);
    TQ_LOG(INFO) << description << " was disconnected!";
    if (mControllerActive && mActiveSlot == it->slot) {
      TQ_LOG(INFO) << description << " was made inactive!";
      mControllerActive = false;
      mActiveSlot = -1;
      mIgnoredButton = -1;
      mControllerDisconnected = true;
    }
    SDL_GameControllerClose(it->handle);
    mSlotUsed[it->slot] = false;
    mSlotStates[it->slot] = ControllerState();
    it = mControllers.erase(it);
  }

  const int joysticks = SDL_NumJoysticks();
  if (static_cast<int>(mControllers.size()) != joysticks) {
    for (int index = 0; index < joysticks; ++index) {
      if (!SDL_IsGameController(index)) continue;
      SDL_GameController* handle = SDL_GameControllerOpen(index);
      if (handle == nullptr) continue;
      bool known = false;
      for (const ControllerRecord& record : mControllers) known = known || record.handle == handle;
      if (known) {
        // Opening an open controller only raised SDL's count of it.
        SDL_GameControllerClose(handle);
        continue;
      }
      int slot = -1;
      for (int i = 0; i < kMaxControllers && slot < 0; ++i) {
        if (!mSlotUsed[i]) slot = i;
      }
      if (slot < 0) {
        // No free slot: the controller stays closed until one is free.
        SDL_GameControllerClose(handle);
        continue;
      }
      mSlotUsed[slot] = true;
      mSlotStates[slot] = ControllerState();
      const char* name = SDL_GameControllerName(handle);
      ControllerRecord record{handle, slot, name != nullptr ? name : "Unknown Controller"};
      TQ_LOG(INFO) << DescribeController(record) << " was connected!";
      mControllers.push_back(std::move(record));
    }
  }

  mControllerAttached = !mControllers.empty();
}

void InputManager::pollController(ControllerState& state, int slot, int ignoredButton) {
  const ControllerRecord* record = nullptr;
  for (const ControllerRecord& candidate : mControllers) {
    if (candidate.slot == slot) record = &candidate;
  }
  if (record == nullptr) {
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true)) TQ_LOG(WARN) << "No game controller found with index " << slot << "!";
    return;
  }
  SDL_GameController* controller = record->handle;
  TQ_CHECK(controller != nullptr);
  if (controller == nullptr) return;

  for (int i = 0; i < kControllerButtons; ++i) {
    const bool down = SDL_GameControllerGetButton(controller, kButtons[i]) != 0;
    state.previousButtons[i] = state.buttons[i];
    if (i != ignoredButton) {
      state.buttons[i] = down;
    } else if (!down) {
      mIgnoredButton = -1;  // read again from the next poll on
    }
  }

  // One value for both triggers: left 0 ... 100, right 0 ... -100.
  const Sint16 left = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  const Sint16 right = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  const float value = left > 0 ? static_cast<float>(left) * 100.0f / 32767.0f
                               : -(static_cast<float>(right) * 100.0f / 32767.0f);
  state.triggerValue = value;
  state.previousLeftTrigger = state.leftTrigger;
  state.previousRightTrigger = state.rightTrigger;
  if (state.leftTrigger) {
    if (value < kTriggerThreshold) state.leftTrigger = false;
  } else if (value > kTriggerThreshold) {
    state.leftTrigger = true;
  }
  if (state.rightTrigger) {
    if (value > -kTriggerThreshold) state.rightTrigger = false;
  } else if (value < -kTriggerThreshold) {
    state.rightTrigger = true;
  }

  for (int i = 0; i < 4; ++i) {
    state.previousDpad[i] = state.dpad[i];
    state.dpad[i] = SDL_GameControllerGetButton(controller, kPad[i]) != 0;
  }

  state.leftStick = {StickAxis(controller, SDL_CONTROLLER_AXIS_LEFTX), StickAxis(controller, SDL_CONTROLLER_AXIS_LEFTY)};
  state.rightStick = {StickAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX),
                      StickAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY)};
  if (mRotateRightStick) {
    // A quarter turn with x mirrored: the two axes trade places.
    std::swap(state.rightStick.x, state.rightStick.y);
  }
}

}  // namespace tq
