#include "tq/system/input/gamecontrollers.h"

#include <SDL2/SDL.h>

#include "tq/common/log.h"

namespace tq {

std::string DescribeController(const ControllerRecord& record) {
  return "Game Controller \"" + record.name + "\" (" + record.name + ")";
}

std::pair<int, int> ControllerState::getStickDirection() const {
  if (leftStick.x > deadZones[0]) return {1, 0};
  if (leftStick.x < -deadZones[0]) return {-1, 0};
  // Stick rows grow downward.
  if (leftStick.y < -deadZones[1]) return {0, 1};
  if (leftStick.y > deadZones[1]) return {0, -1};
  return {0, 0};
}

bool InitialiseGameControllers() {
  // Without this SDL installs its own SIGINT and SIGTERM handlers, which turn
  // the signals into quit events nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  static_assert(SDL_INIT_JOYSTICK == 0x200);
  if (SDL_Init(SDL_INIT_JOYSTICK) != 0) {
    TQ_LOG(WARN) << "Couldn't initialise SDL: " << SDL_GetError();
    return false;
  }
  SDL_JoystickEventState(SDL_IGNORE);
  SDL_GameControllerEventState(SDL_IGNORE);
  return true;
}

void ShutdownGameControllers() { SDL_Quit(); }

}  // namespace tq
