#pragma once
// The frame loop: each pass reads the window's events and routes them to the
// current scene, keeps track of focus, window size and the choice between
// mouse-and-keyboard and controller input, updates the scene, draws its two
// layers, the overlays and the cursor, shows the frame, lets the scene hand
// over (sceneswitch.h), measures the frame time and runs the statistics
// client's callbacks. Main thread only.
//
// The decisions of a pass (event routing, resize debounce, window requests,
// controller mode, timing) are members of FrameLoop that need no window;
// what they do to the window and to systems that a build may lack goes
// through FrameLoopHost, so that they can be driven with fakes.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace sf {
class Event;
class RenderWindow;
}  // namespace sf

namespace tq {


// The time step handed to the scenes: the frame time clamped to 0.2 s; 1/60
// before the first frame.
extern float gFrameSeconds;
// The sum of all unclamped frame times.
extern double gTotalSeconds;
// A key or mouse event was held back because controller mode is on (read by
// the controller-button hint).
extern bool gKeyIgnoredInControllerMode;
// A controller was activated for the first time and the scene has not yet
// brought up a menu for it; the first activation was handled (once a run).
extern bool gControllerMenuPending;
extern bool gControllerMenuShown;

inline constexpr float kMaxFrameSeconds = 0.2f;
inline constexpr double kResizeSettleSeconds = 0.02;
inline constexpr double kPlayMinuteSeconds = 60.0;
inline constexpr int kControllerSoundEffect = 67;

// Whether a key still reaches the game in controller mode (Enter, F1 to F12,
// C, K, L, End, Multiply, Subtract, Add).
bool IsAllowedGameKey(int key);

// What the loop does to the window and asks of systems that a build may
// lack. Empty functions are skipped (a query then answers false).
struct FrameLoopHost {
  // The window closed during the loading scene: loading is cancelled, its
  // thread joined and the process ended (the program never returns).
  std::function<void()> closeDuringLoading;
  // The window closed in the game: its loader stops, and with saving on the
  // save is backed up, its header written and the current region saved.
  std::function<void()> closeGame;
  // The debug GUI sees every event first; whether it wants the mouse or text
  // input after its latest frame.
  std::function<void(const sf::Event&)> debugGuiEvent;
  std::function<bool()> debugGuiWantsInput;
  // The window's Closed event (see WindowClosed in the entry routine).
  std::function<void()> windowClosed;
  // The window: made again with its stored settings (undoes a resize); a
  // settled new size; its current size; full screen; vertical sync.
  std::function<void()> recreateWindow;
  std::function<void(int width, int height)> resizeWindow;
  std::function<std::pair<unsigned, unsigned>()> windowSize;
  // The size a window made from the stored settings gets (the desktop may
  // not hold the stored size).
  std::function<std::pair<int, int>()> storedWindowSize;
  std::function<void(bool fullscreen)> setFullscreen;
  std::function<void(bool vsync)> setVSync;
  // The game (scene 3) and its region scene.
  std::function<bool()> gameRunning;
  std::function<bool()> gameActive;
  std::function<bool()> regionDebugView;       // the region scene's debug view (F1)
  std::function<bool()> regionDebugWindowOpen;  // its editor or debug window
  std::function<bool()> openGameMenu;          // true when the region scene opened its menu
  // The menu goes back to its main page (leaving character select or the credits).
  std::function<void()> menuToMainPage;
  // A sound effect at pitch and volume 1, not spatial.
  std::function<void(int effect)> playSound;
  // The profiler view is reset and the profiler's events dropped.
  std::function<void()> resetProfiler;
  // The profiler view collects (with the frame clock's elapsed microseconds)
  // and draws its window into the open debug GUI frame.
  std::function<void(std::uint64_t elapsedMicroseconds)> profilerView;
};

class FrameLoop {
 public:
  // now: seconds on a steady clock (measures the resize debounce).
  explicit FrameLoop(std::function<double()> now);

  // Start of a pass's events.
  void beginEvents() { mFocusRegained = false; }
  // The window's picture joins the frame dump after the frame that dumped.
  bool savesWindowScreenshot() const;
  // One window event, routed as the pass's event step says.
  void routeEvent(const sf::Event& event);
  // Applies a resize once 20 ms have passed since its last event.
  void applySettledResize();
  // Takes every queued window request of the core.
  void handleWindowRequests();
  // The profiler view, while the game's region scene shows its debug view
  // and a debug GUI frame is open.
  void showProfiler(bool debugGuiFrame, std::uint64_t elapsedMicroseconds);
  // Controller activation, a pending first activation, a disconnection.
  void handleControllers();
  // Timing after the pass: the clamped step, total time and play time.
  void endFrame(double frameSeconds);

  // One whole pass on the window (the program's loop body); false when the
  // program shall quit.
  bool runPass(sf::RenderWindow& window);

  bool resizePending() const { return mResizePending; }
  // The window was closed in the exit scene: the loop ends.
  bool quit() const { return mQuit; }
  double playTimer() const { return mPlayTimer; }

  FrameLoopHost host;

 private:
  bool focused() const;
  void gainFocus();
  void toldWindowSize();
  bool inGameRunning() const;
  // Controller mode's filter; true when the event is held back.
  bool heldBackInControllerMode(const sf::Event& event);
  // The Closed event, by the current scene.
  void closeWindow();
  // A window made again takes the events its predecessor still held: the
  // release of a button whose press the scene had is handed on, or the
  // scene would wait for it (the click that applied a setting).
  void handOnLostReleases(sf::RenderWindow& window);

  std::function<double()> mNow;
  double mStartTime = 0.0;
  bool mQuit = false;
  bool mResizePending = false;
  int mNewWidth = 0;
  int mNewHeight = 0;
  double mResizeTime = 0.0;
  bool mFocusRegained = false;
  bool mSwallowNextRelease = false;
  // Mouse buttons whose press reached the scene and whose release did not yet.
  unsigned mButtonsDown = 0;
  double mPlayTimer = 0.0;
};

}  // namespace tq
