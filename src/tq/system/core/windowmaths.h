#pragma once
// The arithmetic of the window set-up, kept apart from SFML so that it can be
// checked without a display: window size and position on the desktop, the
// OpenGL version asked for, the frame limit, the size of the scene layers, the
// pixel scale and the lines of the graphics information page.

#include <string>
#include <utility>
#include <vector>

namespace tq {

struct IntSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const IntSize&, const IntSize&) = default;
};

struct IntPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

struct GlVersion {
  int major = 0;
  int minor = 0;
};

// 2.1 for the legacy renderer, else 3.0.
GlVersion RequestedGlVersion(bool legacyRenderer);
// True when the context obtained is older than the one asked for.
bool GlVersionTooLow(GlVersion requested, GlVersion obtained);

// Full screen is an undecorated window one pixel higher than the desktop, at
// its top left corner.
IntSize FullscreenWindowSize(IntSize desktop);
IntPoint FullscreenWindowPosition();
// A windowed window never exceeds the desktop.
IntSize WindowedWindowSize(IntSize requested, IntSize desktop);

// Where a windowed window goes. `saved` is the stored position (both
// coordinates at the largest int: not placed yet), `requested` the stored
// size, `windowSize` the size the window was made with and `placedAt` the
// position the system gave it. Wherever the rules put it, the window starts
// neither above nor below the screen when it fits in its height.
IntPoint WindowedWindowPosition(IntPoint saved, IntSize requested, IntSize windowSize, IntSize desktop,
                                IntPoint placedAt);

// The frame-rate limit (0: none). Vertical sync paces the loop by itself when
// the driver can swap in step with the display; without swap control the
// frame limit stands in for it.
unsigned FrameRateLimit(bool vsync, bool swapControl, bool setFramerate, int frameRate);

// Large windows draw the main layer at half resolution when the graphics
// settings ask for it.
bool RestrictsResolution(bool clampResolution, IntSize window);
// The main layer's size for a window: divided by 2 while restricted, else by
// the resolution scale (divisors below 2 leave the size as it is); at least
// one pixel each way.
IntSize MainLayerSize(IntSize window, bool resolutionRestricted, int resolutionScale);

// The base pixel scale for a window width: 2 below 500, 3 below 800, 4 below
// 1300, 5 below 1800, else 6.
int BasePixelScale(int windowWidth);
// The camera's pixel scale: base plus zoom, at least 3 (2 in debug mode).
int PixelScale(int windowWidth, bool debugMode, int zoom);
// The view in spawn cells of 16 blocks of 8 pixels, at least one each way.
IntSize SpawnViewCells(IntSize window, float pixelScale);

// What the graphics information page shows of the guessed card: "Unsupported",
// "Legacy", "Low", "Medium", "High", or for class 5 by memory "Legacy*",
// "Low*", "Medium*", "High*".
std::string GuessedPerformanceLabel(int performanceClass, int memoryMB);

// The lines of the graphics information page.
struct GraphicsFacts {
  GlVersion version;
  std::string vendor;
  std::string renderer;
  int gpuIndex = -1;  // row of the GPU table, -1 when none matched
  bool supportsFBO = true;
  bool supportsVBO = true;
};
std::vector<std::pair<std::string, std::string>> GraphicsInfoLines(const GraphicsFacts& facts);

}  // namespace tq
