#include "main/support/x_session.h"

#include <cstdio>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace tq::test {

using namespace std::chrono_literals;

namespace {

// Long enough for the program to see the change in its next frame or two
// (it polls its events once a frame), short enough to keep runs brief.
constexpr auto kHold = 80ms;
constexpr auto kSettle = 300ms;

// A window that goes away while it is looked at is no reason to end the test
// (Xlib's default handler exits the process).
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XSession::XSession() {
  mDisplay = XOpenDisplay(nullptr);
  if (mDisplay == nullptr) return;
  XSetErrorHandler(&IgnoreXError);
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  mXTest = XTestQueryExtension(mDisplay, &eventBase, &errorBase, &major, &minor) != 0;
}

XSession::~XSession() {
  if (mDisplay != nullptr) XCloseDisplay(mDisplay);
}

void XSession::flush() const {
  if (mDisplay != nullptr) XSync(mDisplay, False);
}

sf::Image XSession::grab() const {
  if (mDisplay == nullptr) return {};
  const Window root = DefaultRootWindow(mDisplay);
  XWindowAttributes attributes;
  XGetWindowAttributes(mDisplay, root, &attributes);
  return grab({0, 0, attributes.width, attributes.height});
}

sf::Image XSession::grab(sf::IntRect rect) const {
  sf::Image picture;
  if (mDisplay == nullptr) return picture;
  // Clipped to the screen: X refuses a rectangle that leaves it.
  XWindowAttributes screen;
  XGetWindowAttributes(mDisplay, DefaultRootWindow(mDisplay), &screen);
  const int left = std::max(rect.left, 0);
  const int top = std::max(rect.top, 0);
  rect = {left, top, std::min(rect.left + rect.width, screen.width) - left,
          std::min(rect.top + rect.height, screen.height) - top};
  if (rect.width <= 0 || rect.height <= 0) return picture;
  XImage* image = XGetImage(mDisplay, DefaultRootWindow(mDisplay), rect.left, rect.top,
                            static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
  if (image == nullptr) return picture;
  picture.create(static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height));
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      picture.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                       sf::Color(static_cast<sf::Uint8>((p >> 16) & 0xFF), static_cast<sf::Uint8>((p >> 8) & 0xFF),
                                 static_cast<sf::Uint8>(p & 0xFF)));
    }
  }
  XDestroyImage(image);
  return picture;
}

std::optional<sf::IntRect> XSession::findWindow(int minWidth, int minHeight) const {
  if (mDisplay == nullptr) return std::nullopt;
  const Window root = DefaultRootWindow(mDisplay);
  Window rootReturn = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(mDisplay, root, &rootReturn, &parent, &children, &count) == 0) return std::nullopt;
  std::optional<sf::IntRect> best;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(mDisplay, children[i], &a) == 0 || a.map_state != IsViewable) continue;
    if (a.width < minWidth || a.height < minHeight) continue;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(mDisplay, children[i], root, 0, 0, &x, &y, &child);
    if (!best || a.width * a.height > best->width * best->height) best = sf::IntRect(x, y, a.width, a.height);
  }
  if (children != nullptr) XFree(children);
  return best;
}

std::optional<sf::IntRect> XSession::waitForWindow(int width, int height, std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    const std::optional<sf::IntRect> found = findWindow(width, height);
    if (found && found->width == width && found->height == height) return found;
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

void XSession::pressKey(const std::string& keysym) {
  if (!mXTest) return;
  const KeySym sym = XStringToKeysym(keysym.c_str());
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(mDisplay, sym);
  if (code == 0) return;
  XTestFakeKeyEvent(mDisplay, code, True, CurrentTime);
  flush();
}

void XSession::releaseKey(const std::string& keysym) {
  if (!mXTest) return;
  const KeySym sym = XStringToKeysym(keysym.c_str());
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(mDisplay, sym);
  if (code == 0) return;
  XTestFakeKeyEvent(mDisplay, code, False, CurrentTime);
  flush();
}

void XSession::tapKey(const std::string& keysym) {
  pressKey(keysym);
  std::this_thread::sleep_for(kHold);
  releaseKey(keysym);
  std::this_thread::sleep_for(kSettle);
}

void XSession::movePointer(int x, int y) {
  if (!mXTest) return;
  XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), x, y, CurrentTime);
  flush();
}

// The menus select on hover in one frame and act on the press in a later one.
void XSession::click(int x, int y) { holdClick(x, y, kHold); }

void XSession::tap(int x, int y) {
  if (!mXTest) return;
  movePointer(x, y);
  std::this_thread::sleep_for(kSettle);
  XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
  XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
  flush();
  std::this_thread::sleep_for(kSettle);
}

void XSession::holdClick(int x, int y, std::chrono::milliseconds hold) {
  if (!mXTest) return;
  movePointer(x, y);
  std::this_thread::sleep_for(kSettle);
  pressButton(1);
  std::this_thread::sleep_for(hold);
  releaseButton(1);
  std::this_thread::sleep_for(kSettle);
}

void XSession::pressButton(unsigned button) {
  if (!mXTest) return;
  XTestFakeButtonEvent(mDisplay, button, True, CurrentTime);
  flush();
}

void XSession::releaseButton(unsigned button) {
  if (!mXTest) return;
  XTestFakeButtonEvent(mDisplay, button, False, CurrentTime);
  flush();
}

void SaveScreenshot(const sf::Image& image, const std::string& path) {
  if (image.getSize().x > 0) (void)image.saveToFile(path);
}

bool XSession::setClipboardText(const std::string& text) const {
  if (mDisplay == nullptr) return false;
  // The text goes through xclip's input, never through the shell. xclip
  // stays to serve the clipboard: its output goes nowhere, or a test runner
  // reading the test's output would wait for it to end.
  const std::string command =
      std::string("xclip -selection clipboard -display '") + DisplayString(mDisplay) + "' >/dev/null 2>&1";
  FILE* pipe = popen(command.c_str(), "w");
  if (pipe == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), pipe) == text.size();
  return pclose(pipe) == 0 && written;
}

}  // namespace tq::test
