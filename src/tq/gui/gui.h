#pragma once
// The GUI's sizing: the user's GUI zoom and the scales derived from it and
// from the window size, the design-canvas layout that places HUD and menu
// elements by anchor, and the mouse position every widget hit-tests against.

#include <SFML/System/Vector2.hpp>

namespace tq::gui {

// The GUI zoom setting ("gui_zoom") and the widget scale made from it. One
// instance, owned by the core (gCore->guiSettings).
class GuiSettings {
 public:
  static constexpr float kDefaultZoom = 3.75f;

  explicit GuiSettings(float zoom = 1.0f) : zoom(zoom) {}

  // Reads "gui_zoom" from the core's settings (default 3.75, at least 1).
  // Runs once on the start-up loading thread, before any widget exists.
  void init();
  // Stores the zoom as given and writes it to the settings under "gui_zoom".
  void setZoom(float value);
  // The widget scale: min(width / 1920, height / 1080) of the window,
  // clamped to [0.5, 1.5], times the zoom.
  float getScale() const;

  float zoom = 1.0f;
};

// The widget scale for a window of this size and a zoom.
float ComputeGuiScale(sf::Vector2u windowSize, float zoom);
// The overlay scale for a window height: height / 1080 clamped to [0.5, 2],
// times the factor, at least 1.
float ComputeOverlayScale(unsigned windowHeight, float factor);

// Scales of screens that ignore the zoom; they follow the window height only.
float GetOverlayScale();       // factor 3
float GetSmallOverlayScale();  // factor 1.5
float GetLargeOverlayScale();  // factor 5

// The window's size in pixels: the core's window, or the configured window
// size while there is none (headless runs, start-up).
sf::Vector2u GetGuiWindowSize();

// The key bound to an input action in the core's input manager; -1 when the
// action has none (or there is no input manager).
int KeyForInputAction(int action);

// The corner or edge of the layout area a design position is measured from.
enum class Anchor : int {
  TopCentre = 0,
  TopLeft = 1,
  TopRight = 2,
  BottomCentre = 3,
  BottomLeft = 4,
  BottomRight = 5,
};

// Places elements on a 400 x 300 design canvas inside a layout area: the
// whole window, or a centred strip 1024 pixels wide on wide windows at small
// scales.
class ScreenLayout {
 public:
  static constexpr int kMaxNarrowWidth = 1024;

  ScreenLayout(int width, int height, float scale);

  // The window position of the design point (x, y) for an element of the
  // given design size, measured from the anchor and moved back by the pivot
  // (a fraction of the element's size: 0 its top-left corner, 0.5 its centre).
  sf::Vector2f getPosition(float x, float y, float width, float height, Anchor anchor, float pivotX,
                           float pivotY) const;

  int screenWidth = 0;
  int screenHeight = 0;
  float scale = 1.0f;
  int areaLeft = 0;
  int areaTop = 0;
  int areaWidth = 0;
  int areaHeight = 0;
};

// The mouse position in window pixels, copied from the core by the frame loop
// once per frame.
extern sf::Vector2i gMousePosition;
// How long the last frame took, as measured: the step handed to the scenes
// is clamped to 0.2 s, so at a few frames a second it runs slower than the
// player's time. Set by the frame loop once per frame; 0 until then.
extern double gFrameRealSeconds;

}  // namespace tq::gui
