#pragma once
// tq::Scene: what fills the window. The frame loop drives the current scene
// through these operations; a scene never switches itself, it only stops
// running and leaves its successor to be read from its own state.

namespace sf {
class Event;
}

namespace tq {

class RenderContext;

// The five scene slots of the frame loop.
enum SceneId : int {
  LoadingApp = 0,
  Menu = 1,
  LoadingGame = 2,
  InGame = 3,
  Exit = 4,
};

class Scene {
 public:
  virtual ~Scene() = default;

  // Called when the scene becomes current; false means it could not start.
  virtual bool start() { return true; }
  // Called when the scene stops being current; false is only warned about.
  virtual bool shutdown() { return true; }
  // Polled once per frame after update and draw; false ends the scene.
  virtual bool isRunning() { return true; }
  // The window's focus: after every start and on every focus change.
  virtual void setActive(bool active) { mActive = active; }
  virtual bool isActive() { return mActive; }
  // The frame time in seconds (at most 0.2).
  virtual void update(float /*seconds*/) {}
  // Twice per frame: layer 0 (main), then layer 1 (UI).
  virtual void draw(RenderContext& /*context*/, int /*layer*/) {}
  virtual void handleEvent(const sf::Event& /*event*/) {}
  virtual void onWindowResized(unsigned /*width*/, unsigned /*height*/) {}
  // After every start and whenever input switches between controller and
  // mouse-and-keyboard.
  virtual void onInputDeviceChanged() {}
  virtual void setKeyboardMode(bool keyboardMode) { mKeyboardMode = keyboardMode; }
  virtual bool isKeyboardMode() { return mKeyboardMode; }
  // Whether the program's cursor is drawn this frame.
  virtual bool showsMouseCursor() { return true; }

 protected:
  bool mActive = true;
  bool mKeyboardMode = false;
};

}  // namespace tq
