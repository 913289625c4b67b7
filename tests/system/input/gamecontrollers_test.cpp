// The controller half of the input manager, with SDL virtual joysticks in
// place of controllers (no display, no devices).

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/input_fixture.h"
#include "system/support/virtual_pad.h"

namespace tq {
namespace {

using test::LogCapture;

using test::VirtualPad;

class ControllerTest : public test::InputTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(tq::test::StartVirtualControllers());
  }
  static void TearDownTestSuite() { ShutdownGameControllers(); }

  InputManager& makeWithPads(const std::string& overrides = "{}") {
    InputManager& in = make(std::nullopt, std::nullopt, overrides);
    gCore->windowFocused = true;
    return in;
  }
  // Enough frames for the next hot-plug scan.
  void waitForScan() {
    for (int i = 0; i < 11; ++i) step();
  }
  // Presses and releases happen between frames.
  void frame() { step(); }
};

const std::string kDescription = "Game Controller \"Virtual Controller\" (Virtual Controller)";

TEST_F(ControllerTest, DisabledControllersAreNeverOpened) {
  VirtualPad pad;
  LogCapture log;
  InputManager& in = makeWithPads(R"({"enable_joysticks": false})");
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  waitForScan();
  EXPECT_TRUE(in.mControllers.empty());
  EXPECT_FALSE(in.mControllerAttached);
  EXPECT_FALSE(in.mControllerActive || in.mControllerTouched || in.mSlotUsed[0]);
  EXPECT_FALSE(log.contains("was connected!"));
}

TEST_F(ControllerTest, PressingAMakesAControllerActiveWithThePressHeldBack) {
  VirtualPad pad;
  LogCapture log;
  InputManager& in = makeWithPads();
  frame();
  ASSERT_EQ(in.mControllers.size(), 1u);
  EXPECT_EQ(in.mControllers[0].slot, 0);
  EXPECT_EQ(in.mControllers[0].name, "Virtual Controller");
  EXPECT_TRUE(log.contains(kDescription + " was connected!"));
  EXPECT_TRUE(in.mControllerAttached && in.mSlotUsed[0]);
  EXPECT_FALSE(in.isControllerActive());

  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  frame();
  EXPECT_TRUE(in.isControllerActive());
  EXPECT_TRUE(in.mControllerActivated);
  EXPECT_EQ(in.mActiveSlot, 0);
  EXPECT_TRUE(log.contains("Joystick 0 was made active!"));
  EXPECT_FALSE(in.mControllerState.buttons[CB_A]);  // the activating press never shows

  frame();
  EXPECT_FALSE(in.mControllerActivated);  // one frame only
  EXPECT_FALSE(in.mControllerState.buttons[CB_A]);
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  frame();
  EXPECT_EQ(in.mIgnoredButton, -1);
  EXPECT_FALSE(in.mControllerState.buttons[CB_A]);
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  frame();
  EXPECT_TRUE(in.mControllerState.buttons[CB_A]);
  EXPECT_FALSE(in.mControllerState.previousButtons[CB_A]);
}

TEST_F(ControllerTest, StartAndATogetherActivateWithAHeldBack) {
  VirtualPad pad;
  InputManager& in = makeWithPads();
  frame();
  pad.button(SDL_CONTROLLER_BUTTON_START, true);
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  frame();
  ASSERT_TRUE(in.mControllerActive);
  EXPECT_EQ(in.mIgnoredButton, CB_A);
  EXPECT_TRUE(in.mControllerState.buttons[CB_START]);
  EXPECT_FALSE(in.mControllerState.buttons[CB_A]);
}

TEST_F(ControllerTest, StartAloneActivatesWithStartHeldBack) {
  VirtualPad pad;
  InputManager& in = makeWithPads();
  frame();
  pad.button(SDL_CONTROLLER_BUTTON_START, true);
  frame();
  ASSERT_TRUE(in.mControllerActive);
  EXPECT_EQ(in.mIgnoredButton, CB_START);
  EXPECT_FALSE(in.mControllerState.buttons[CB_START]);
}

TEST_F(ControllerTest, WithoutFocusAPressOnlyTouches) {
  VirtualPad pad;
  InputManager& in = makeWithPads();
  gCore->windowFocused = false;
  frame();
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  frame();
  EXPECT_FALSE(in.mControllerActive);
  EXPECT_TRUE(in.mControllerTouched);
  EXPECT_TRUE(in.mSlotStates[0].buttons[CB_A]);
}

TEST_F(ControllerTest, SticksTouchOnlyBeyondTheirDeadZonesAndTriggersNever) {
  VirtualPad pad;
  InputManager& in = makeWithPads();
  frame();
  pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 12780);   // 39 on the -100 ... 100 scale
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, -12780);
  frame();
  EXPECT_NEAR(in.mSlotStates[0].leftStick.x, 39.0f, 0.01f);
  EXPECT_NEAR(in.mSlotStates[0].rightStick.y, -39.0f, 0.01f);
  EXPECT_TRUE(in.mSlotStates[0].leftTrigger);
  EXPECT_FALSE(in.mControllerTouched);

  pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, -13435);  // 41
  frame();
  EXPECT_TRUE(in.mControllerTouched);
  EXPECT_FALSE(in.mControllerActive);
}

TEST_F(ControllerTest, PadDirectionsTouch) {
  VirtualPad pad;
  InputManager& in = makeWithPads();
  frame();
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  frame();
  EXPECT_TRUE(in.mSlotStates[0].dpad[CP_DOWN]);
  EXPECT_FALSE(in.mSlotStates[0].dpad[CP_UP]);
  EXPECT_TRUE(in.mControllerTouched);
}

TEST_F(ControllerTest, TriggersShareOneValueWithThresholdsAtTen) {
  VirtualPad pad;
  InputManager& in = makeWithPads();
  frame();
  const ControllerState& state = in.mSlotStates[0];

  pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.5);
  frame();
  EXPECT_NEAR(state.triggerValue, 50.0f, 0.1f);
  EXPECT_TRUE(state.leftTrigger);
  EXPECT_FALSE(state.previousLeftTrigger);
  EXPECT_FALSE(state.rightTrigger);

  // While the left trigger is pulled the right one reads as released.
  pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0);
  frame();
  EXPECT_FALSE(state.rightTrigger);
  EXPECT_TRUE(state.previousLeftTrigger);

  struct Case { double left; double right; bool leftHeld; bool rightHeld; float value; };
  for (const Case& c : {Case{0.12, 0.0, true, false, 12.0f}, Case{0.09, 0.0, false, false, 9.0f},
                        Case{0.11, 0.0, true, false, 11.0f}, Case{0.0, 0.5, false, true, -50.0f},
                        Case{0.0, 0.09, false, false, -9.0f}, Case{0.0, 0.0, false, false, 0.0f}}) {
    pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, c.left);
    pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, c.right);
    frame();
    EXPECT_NEAR(state.triggerValue, c.value, 0.1f) << c.left << " " << c.right;
    EXPECT_EQ(state.leftTrigger, c.leftHeld) << c.left << " " << c.right;
    EXPECT_EQ(state.rightTrigger, c.rightHeld) << c.left << " " << c.right;
  }
}

TEST_F(ControllerTest, SticksAreScaledAndTheRightOneCanBeRotated) {
  VirtualPad pad;
  InputManager& in = makeWithPads();
  frame();
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  frame();
  EXPECT_FLOAT_EQ(in.mSlotStates[0].leftStick.x, -100.0f);
  EXPECT_NEAR(in.mSlotStates[0].rightStick.x, 99.997f, 0.001f);
  EXPECT_EQ(in.mSlotStates[0].rightStick.y, 0.0f);

  in.setRotateRightStick(true);
  frame();
  EXPECT_EQ(in.mSlotStates[0].rightStick.x, 0.0f);
  EXPECT_NEAR(in.mSlotStates[0].rightStick.y, 99.997f, 0.001f);
  EXPECT_FLOAT_EQ(in.mSlotStates[0].leftStick.x, -100.0f);
}

TEST_F(ControllerTest, ASecondControllerWaitsUntilTheFirstIsUnplugged) {
  auto first = std::make_unique<VirtualPad>();
  LogCapture log;
  InputManager& in = makeWithPads();
  frame();
  first->button(SDL_CONTROLLER_BUTTON_A, true);
  frame();
  ASSERT_TRUE(in.mControllerActive);

  VirtualPad second;
  waitForScan();
  ASSERT_EQ(in.mControllers.size(), 2u);
  EXPECT_EQ(in.mControllers[1].slot, 1);
  EXPECT_TRUE(in.mSlotUsed[1]);
  second.button(SDL_CONTROLLER_BUTTON_A, true);
  frame();
  EXPECT_EQ(in.mActiveSlot, 0);
  EXPECT_FALSE(in.mControllerState.buttons[CB_A]);  // still the first's A, held back

  // Unplugging the one in use: within about a second it is gone.
  second.button(SDL_CONTROLLER_BUTTON_A, false);
  first->unplug();
  int frames = 0;
  while (in.mControllers.size() == 2u && frames < 20) {
    frame();
    ++frames;
  }
  EXPECT_LE(frames, 11);
  ASSERT_EQ(in.mControllers.size(), 1u);
  EXPECT_EQ(in.mControllers[0].slot, 1);
  EXPECT_FALSE(in.mSlotUsed[0]);
  EXPECT_FALSE(in.mControllerActive);
  EXPECT_FALSE(in.isControllerActive());
  EXPECT_EQ(in.mActiveSlot, -1);
  EXPECT_TRUE(in.mControllerDisconnected);
  EXPECT_EQ(log.count(kDescription + " was disconnected!"), 1);
  EXPECT_EQ(log.count(kDescription + " was made inactive!"), 1);

  // The reader clears the flag; it is not set again.
  in.mControllerDisconnected = false;
  // The second controller takes over once its A is pressed.
  second.button(SDL_CONTROLLER_BUTTON_A, true);
  frame();
  EXPECT_TRUE(in.mControllerActive);
  EXPECT_EQ(in.mActiveSlot, 1);
  EXPECT_TRUE(log.contains("Joystick 1 was made active!"));
  waitForScan();
  EXPECT_FALSE(in.mControllerDisconnected);

  // A new controller takes the lowest free slot.
  VirtualPad third;
  waitForScan();
  ASSERT_EQ(in.mControllers.size(), 2u);
  EXPECT_EQ(in.mControllers[1].slot, 0);
}

TEST_F(ControllerTest, UnpluggingAnIdleControllerLeavesControllerModeAlone) {
  VirtualPad pad;
  LogCapture log;
  InputManager& in = makeWithPads();
  frame();
  pad.unplug();
  waitForScan();
  EXPECT_TRUE(in.mControllers.empty());
  EXPECT_FALSE(in.mControllerAttached);
  EXPECT_FALSE(in.mControllerDisconnected);
  EXPECT_TRUE(log.contains(kDescription + " was disconnected!"));
  EXPECT_FALSE(log.contains("was made inactive!"));
}

TEST_F(ControllerTest, ANinthControllerIsNotRecorded) {
  std::vector<std::unique_ptr<VirtualPad>> pads;
  for (int i = 0; i < 9; ++i) pads.push_back(std::make_unique<VirtualPad>());
  LogCapture log;
  InputManager& in = makeWithPads();
  frame();
  ASSERT_EQ(in.mControllers.size(), 8u);
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(in.mControllers[slot].slot, slot);
    EXPECT_TRUE(in.mSlotUsed[slot]);
  }
  EXPECT_EQ(log.count("was connected!"), 8);

  // Once a slot is free the ninth gets it.
  pads[2]->unplug();
  waitForScan();
  waitForScan();
  ASSERT_EQ(in.mControllers.size(), 8u);
  EXPECT_EQ(in.mControllers.back().slot, 2);
}

TEST_F(ControllerTest, PollingASlotWithoutAControllerWarnsOnce) {
  InputManager& in = makeWithPads();
  ControllerState state;
  state.buttons[CB_B] = true;
  LogCapture log;
  in.pollController(state, 5, -1);
  in.pollController(state, 5, -1);
  EXPECT_EQ(log.count("No game controller found with index 5!"), 1);
  EXPECT_TRUE(state.buttons[CB_B]);
}

}  // namespace
}  // namespace tq
