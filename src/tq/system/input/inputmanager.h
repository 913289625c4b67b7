#pragma once
// tq::InputManager: keyboard keys to input actions through named key
// bindings, and the game controllers (SDL, polled once per frame).
//
// The core makes it with its systems; initialise runs once on the resource
// loading thread and sets mInitialised last, and until then the per-frame
// step updateControllers does nothing. Everything else runs on the main
// thread. The keyboard, the clock and the package's "keybindings" resource
// are read through replaceable functions, so that tests need no display.

#include <atomic>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tq/system/input/gamecontrollers.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/keybindings.h"

namespace sf {
class Event;
}

namespace tq {

class Dictionary;

// The parsed JSON resource of the package under this name, or null. Reads
// the core's resource table.
const Dictionary* FindDictionaryResource(const std::string& name);

class InputManager {
 public:
  // Whether a key is held now (default: the real keyboard).
  using KeyReader = std::function<bool(int key)>;
  // Seconds on a process-wide steady clock (default: since first use).
  using Clock = std::function<double()>;
  // The parsed JSON resource under a name, or null (default:
  // FindDictionaryResource).
  using ResourceFinder = std::function<const Dictionary*(const std::string& name)>;

  InputManager();
  ~InputManager();
  InputManager(const InputManager&) = delete;
  InputManager& operator=(const InputManager&) = delete;

  // Settings, the package's and the player's bindings, the binding in use.
  void initialise();
  bool isInitialised() const { return mInitialised.load(); }

  // Appends the bindings of a document (custom: from the player's file).
  void loadBindings(const Dictionary& document, bool custom);
  // Makes the named binding the one in use (unknown: the built-in keys).
  void resolveBindings(const std::string& mapping);
  // (name, custom) of every binding in load order.
  std::vector<std::pair<std::string, bool>> bindingList() const;
  // Edits of the binding in use; false when a required action would lose
  // its key.
  bool rebind(int key, int action);
  bool unbind(int action);
  // Rewrites the player's file found at start-up with the custom bindings.
  void saveBindings();

  // The action a key-pressed or key-released event means, 0 for none. A
  // single-press action answers once per press (and again on release).
  int actionForKeyEvent(const sf::Event& event);
  // The window's key events as they come, so that a press of a key already
  // held (the system's key repeat) can be told from a fresh one; focus lost
  // lets every key go.
  void noteKeyEvent(const sf::Event& event);
  void releaseAllKeys() { mKeysHeld.clear(); mLastPressRepeats = false; }
  // Whether the last key press noted came from a key already held.
  bool lastPressRepeats() const { return mLastPressRepeats; }
  // Whether the key of the action, or of its alternate, is held now.
  bool isActionDown(int action) const;
  // The key of the action, -1 when unbound.
  int keyForAction(int action) const;
  // Whether a key (a keyboard code) is held now; -1 never is.
  bool isKeyDown(int key) const;
  void setMouseWheelEnabled(bool enabled);

  // The per-frame step (frame time in seconds): input frame and time,
  // re-arming of single-press keys whose release was lost, controllers.
  void updateControllers(float seconds);
  // Reads one controller into a record.
  void pollController(ControllerState& state, int slot, int ignoredButton);
  bool isControllerActive() const { return mJoysticksEnabled && mControllerAttached && mControllerActive; }
  void setJoysticksEnabled(bool enabled);
  void setRotateRightStick(bool enabled);

  static bool isSinglePressAction(int action);
  static bool isRequiredAction(int action);
  static bool isOptionalAction(int action);

  void setKeyReader(KeyReader reader) { mKeyReader = std::move(reader); }
  void setClock(Clock clock) { mClock = std::move(clock); }
  void setResourceFinder(ResourceFinder finder) { mResourceFinder = std::move(finder); }

  // ---- Members (public: scenes, menus and the frame loop read them) ----
  std::atomic<bool> mInitialised{false};
  int mFrame = -1;
  float mTime = 0.0f;
  KeyMap mKeyMap;
  std::unordered_map<int, int> mActionKeys;  // action -> key
  std::vector<KeyBinding> mBindings;
  std::string mKeyboardMapping = "QWERTY";
  bool mMouseWheelEnabled = true;
  bool mRotateRightStick = false;
  bool mJoysticksEnabled = true;
  bool mControllerAttached = false;
  int mActiveSlot = -1;
  bool mSlotUsed[kMaxControllers] = {};
  bool mControllerActive = false;
  bool mControllerActivated = false;
  ControllerState mControllerState;
  int mIgnoredButton = -1;
  ControllerState mSlotStates[kMaxControllers];
  bool mControllerTouched = false;
  bool mControllerDisconnected = false;
  std::vector<ControllerRecord> mControllers;
  std::string mCustomBindingsPath;
  // The controller's aim cursor: whether it is drawn, and where (window
  // pixels).
  bool mControllerCursorVisible = false;
  int mControllerCursorX = 0;
  int mControllerCursorY = 0;
  std::vector<int> mKeysHeld;  // keyboard codes pressed and not yet released
  bool mLastPressRepeats = false;

 private:
  void rearmStaleKeys();
  void updateControllerHalf();
  void scanControllers();
  KeyBinding* findBinding(const std::string& name);

  KeyReader mKeyReader;
  Clock mClock;
  ResourceFinder mResourceFinder;
  double mLastRearmCheck = 0.0;
  double mLastScan = 0.0;
  bool mRearmChecked = false;
  bool mScanned = false;
};

// The controller's aim cursor of the core's input manager (nothing without
// one).
void SetControllerCursorVisible(bool visible);
void SetControllerCursorPosition(int x, int y);

}  // namespace tq
