#pragma once
// Game controller records read by scenes, menus and GUI, and the start and
// stop of SDL's joystick subsystem (polling only, no events). The polling
// itself is the controller half of tq::InputManager.

#include <string>
#include <utility>

struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace tq {

inline constexpr int kMaxControllers = 8;
inline constexpr int kControllerButtons = 10;
inline constexpr float kDefaultDeadZone = 40.0f;

// Indices into ControllerState::buttons.
enum ControllerButton : int {
  CB_A = 0,
  CB_B = 1,
  CB_X = 2,
  CB_Y = 3,
  CB_LB = 4,
  CB_RB = 5,
  CB_BACK = 6,
  CB_START = 7,
  CB_L3 = 8,
  CB_R3 = 9,
};

// Indices into ControllerState::dpad.
enum ControllerPad : int { CP_LEFT = 0, CP_RIGHT = 1, CP_UP = 2, CP_DOWN = 3 };

struct StickValue {
  float x = 0.0f;
  float y = 0.0f;
};

// One controller as last polled. Sticks run -100 ... 100; a reader takes a
// direction when an axis's absolute value exceeds its dead zone.
struct ControllerState {
  bool buttons[kControllerButtons] = {};  // A, B, X, Y, LB, RB, back, start, L3, R3
  bool leftTrigger = false;
  bool rightTrigger = false;
  bool dpad[4] = {};  // left, right, up, down
  bool previousButtons[kControllerButtons] = {};
  bool previousLeftTrigger = false;
  bool previousRightTrigger = false;
  bool previousDpad[4] = {};
  StickValue leftStick;
  StickValue rightStick;
  float deadZones[4] = {kDefaultDeadZone, kDefaultDeadZone, kDefaultDeadZone, kDefaultDeadZone};  // lx, ly, rx, ry
  float triggerValue = 0.0f;  // left trigger 0 ... 100, right trigger 0 ... -100

  // The left stick as one of five directions (x, y), y +1 up: x -1 or +1
  // past the x dead zone (y then 0), else y past the y dead zone, else 0.
  std::pair<int, int> getStickDirection() const;
};

// One open controller.
struct ControllerRecord {
  SDL_GameController* handle = nullptr;
  int slot = 0;  // 0 ... 7
  std::string name;  // "Unknown Controller" when SDL has none
};

// 'Game Controller "name" (name)', as messages describe a controller.
std::string DescribeController(const ControllerRecord& record);

// Starts SDL's joystick subsystem for polling. SDL is told to leave SIGINT
// and SIGTERM to the program and to keep reading controllers while the window
// is in the background. False (with a warning) when SDL cannot start; the
// game then runs without controllers.
bool InitialiseGameControllers();
// Quits SDL (after the input manager's last step).
void ShutdownGameControllers();

}  // namespace tq
