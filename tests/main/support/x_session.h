#pragma once
// One connection to the X server for a test of the built program: it reads
// the screen, finds the program's window and drives it with real key and
// pointer events through the XTest extension, so that they reach the
// program as a player's would. X's own headers stay in the .cpp (their
// macros clash with SFML's names).

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <chrono>
#include <optional>
#include <string>

struct _XDisplay;

namespace tq::test {

class XSession {
 public:
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // A display was opened and it has the XTest extension.
  bool connected() const { return mDisplay != nullptr; }
  bool hasXTest() const { return mXTest; }
  _XDisplay* display() const { return mDisplay; }

  // The screen (or the rectangle of it) as a picture; empty without a display.
  sf::Image grab() const;
  sf::Image grab(sf::IntRect rect) const;

  // The largest viewable top-level window of at least the size, in screen
  // coordinates: the program's, as the test's server shows nothing else.
  std::optional<sf::IntRect> findWindow(int minWidth, int minHeight) const;
  // Waits for a window of exactly that size.
  std::optional<sf::IntRect> waitForWindow(int width, int height, std::chrono::milliseconds timeout) const;
  // Keys by keysym name ("Down", "Return", "Escape", "Right").
  void pressKey(const std::string& keysym);
  void releaseKey(const std::string& keysym);
  // Press, held for a few frames, release, and a few frames for the program
  // to act on it.
  void tapKey(const std::string& keysym);
  // The pointer in screen coordinates.
  void movePointer(int x, int y);
  // Move, press and release button 1 (left) with frames in between.
  void click(int x, int y);
  // Move, then press and release button 1 at once, as a touchpad tap: the
  // program finds both in the same frame.
  void tap(int x, int y);
  // Move, then hold button 1 down for the time given.
  void holdClick(int x, int y, std::chrono::milliseconds hold);
  // A pointer button (1 left, 2 middle, 3 right) pressed or let go where
  // the pointer is; held between the two for as long as the test waits.
  void pressButton(unsigned button);
  void releaseButton(unsigned button);
  // The text on the display's clipboard, served by xclip (which stays until
  // another client takes the clipboard or the server ends); false when xclip
  // could not be run.
  bool setClipboardText(const std::string& text) const;

 private:
  void flush() const;

  _XDisplay* mDisplay = nullptr;
  bool mXTest = false;
};

// Saves the picture as a png for a person to look at when a check fails.
void SaveScreenshot(const sf::Image& image, const std::string& path);

}  // namespace tq::test
