#pragma once
// The program's own connection to the X server, held from the start of the
// program until its window exists. Before the window is made, every graphics
// query (the desktop size, the driver's name and capabilities) opens a
// connection of its own and closes it again. A fresh X server with no other
// client resets when its last connection closes and refuses the next one for
// a moment, and the window library answers a refused connection by aborting
// the process. One connection held across those queries keeps the server
// from resetting.

#include <string>

struct _XDisplay;

namespace tq::platform {

class DisplayConnection {
 public:
  // Opens the display that DISPLAY names (nothing when it is unset or empty).
  DisplayConnection();
  ~DisplayConnection();
  DisplayConnection(const DisplayConnection&) = delete;
  DisplayConnection& operator=(const DisplayConnection&) = delete;

  bool isOpen() const { return mDisplay != nullptr; }
  void close();

 private:
  _XDisplay* mDisplay = nullptr;
};

// The one line that says why the game cannot start without a display and how
// to run it on a virtual one. display: the value of DISPLAY (null or empty
// when unset); program: how the player started the game.
std::string NoDisplayMessage(const char* display, const std::string& program);

}  // namespace tq::platform
