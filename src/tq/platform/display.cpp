#include "tq/platform/display.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace tq::platform {

DisplayConnection::DisplayConnection() {
  const char* name = std::getenv("DISPLAY");
  // XOpenDisplay would fall back to a default for an unset name; the game
  // asks only for the display it was given.
  if (name == nullptr || *name == '\0') return;
  mDisplay = XOpenDisplay(name);
}

DisplayConnection::~DisplayConnection() { close(); }

void DisplayConnection::close() {
  if (mDisplay == nullptr) return;
  XCloseDisplay(mDisplay);
  mDisplay = nullptr;
}

std::string NoDisplayMessage(const char* display, const std::string& program) {
  const std::string missing = display == nullptr || *display == '\0'
                                  ? std::string("no display is set (DISPLAY is empty)")
                                  : "the X display \"" + std::string(display) + "\" does not answer";
  return "Velmora needs an X display, but " + missing + "; to play without one, run it on a virtual display: " +
         "xvfb-run -a -s \"-screen 0 1280x720x24\" " + program;
}

}  // namespace tq::platform
