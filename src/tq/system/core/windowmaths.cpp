#include "tq/system/core/windowmaths.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "tq/system/core/gputable.h"

namespace tq {

namespace {

constexpr int kNotPlaced = INT_MAX;

// Resolution restriction starts at these window sizes.
constexpr int kRestrictFromWidth = 1440;
constexpr int kRestrictFromHeight = 900;

// Without swap control a vertical-sync window is held to this rate when the
// settings set none.
constexpr unsigned kStandInFrameRate = 60;

}  // namespace

GlVersion RequestedGlVersion(bool legacyRenderer) { return legacyRenderer ? GlVersion{2, 1} : GlVersion{3, 0}; }

bool GlVersionTooLow(GlVersion requested, GlVersion obtained) {
  return obtained.major < requested.major || (obtained.major == requested.major && obtained.minor < requested.minor);
}

IntSize FullscreenWindowSize(IntSize desktop) { return {desktop.width, desktop.height + 1}; }

IntSize WindowedWindowSize(IntSize requested, IntSize desktop) {
  return {std::min(requested.width, desktop.width), std::min(requested.height, desktop.height)};
}

namespace {
// A window whose top lies above the screen has its title bar out of reach,
// one whose bottom lies below it hides the picture's bottom rows: either is
// moved into the screen, as far as the window fits.
IntPoint KeptOnScreenVertically(IntPoint at, IntSize windowSize, IntSize desktop) {
  const int lowest = std::max(0, desktop.height - windowSize.height);
  return {at.x, std::clamp(at.y, 0, lowest)};
}
}  // namespace

IntPoint WindowedWindowPosition(IntPoint saved, IntSize requested, IntSize windowSize, IntSize desktop,
                                IntPoint placedAt) {
  if (saved.x == kNotPlaced && saved.y == kNotPlaced) {
    return KeptOnScreenVertically({placedAt.x, placedAt.y - 20}, windowSize, desktop);
  }

  IntPoint at = saved;
  // A window that nearly fills the desktop goes to its corner.
  if (windowSize.width > desktop.width - 4 && windowSize.height > desktop.height - 4) at = {0, 0};
  // Off the desktop: back to its edge. Widened so that the negated size of a
  // huge stored window cannot overflow.
  if (static_cast<long long>(at.x) < -static_cast<long long>(requested.width) || at.x > desktop.width) at.x = 0;
  if (static_cast<long long>(at.y) < -static_cast<long long>(requested.height) || at.y > desktop.height) at.y = 0;
  return KeptOnScreenVertically(at, windowSize, desktop);
}

IntPoint FullscreenWindowPosition() { return {0, 0}; }

unsigned FrameRateLimit(bool vsync, bool swapControl, bool setFramerate, int frameRate) {
  const unsigned configured = setFramerate && frameRate > 0 ? static_cast<unsigned>(frameRate) : 0u;
  if (!vsync) return configured;
  if (swapControl) return 0;
  return configured > 0 ? configured : kStandInFrameRate;
}

bool RestrictsResolution(bool clampResolution, IntSize window) {
  return clampResolution && (window.height >= kRestrictFromHeight || window.width >= kRestrictFromWidth);
}

IntSize MainLayerSize(IntSize window, bool resolutionRestricted, int resolutionScale) {
  const int divisor = resolutionRestricted ? 2 : resolutionScale;
  const IntSize size = divisor < 2 ? window : IntSize{window.width / divisor, window.height / divisor};
  // A sliver of a window still gets a layer: a render texture of no pixels
  // cannot be made, and that failure would end the game.
  return {std::max(size.width, 1), std::max(size.height, 1)};
}

int BasePixelScale(int windowWidth) {
  if (windowWidth < 500) return 2;
  if (windowWidth < 800) return 3;
  if (windowWidth < 1300) return 4;
  if (windowWidth < 1800) return 5;
  return 6;
}

int PixelScale(int windowWidth, bool debugMode, int zoom) {
  // Widened: a stored zoom near the int limits must not overflow.
  const long long zoomed = static_cast<long long>(BasePixelScale(windowWidth)) + zoom;
  const long long least = debugMode ? 2 : 3;
  return static_cast<int>(std::clamp(zoomed, least, static_cast<long long>(INT_MAX)));
}

IntSize SpawnViewCells(IntSize window, float pixelScale) {
  auto cells = [pixelScale](int pixels) {
    const float count = std::ceil(static_cast<float>(pixels) / 8.0f / pixelScale / 16.0f);
    return std::max(1, static_cast<int>(count));
  };
  return {cells(window.width), cells(window.height)};
}

std::string GuessedPerformanceLabel(int performanceClass, int memoryMB) {
  switch (performanceClass) {
    case 0: return "Unsupported";
    case 1: return "Legacy";
    case 2: return "Low";
    case 3: return "Medium";
    case 4: return "High";
    default:
      if (memoryMB <= 128) return "Legacy*";
      if (memoryMB <= 512) return "Low*";
      if (memoryMB <= 1024) return "Medium*";
      return "High*";
  }
}

std::vector<std::pair<std::string, std::string>> GraphicsInfoLines(const GraphicsFacts& facts) {
  std::vector<std::pair<std::string, std::string>> lines;
  lines.emplace_back("OpenGL", std::to_string(facts.version.major) + "." + std::to_string(facts.version.minor));
  lines.emplace_back("OpenGL Vendor", facts.vendor);
  lines.emplace_back("OpenGL Renderer", facts.renderer);
  const auto table = GpuTable();
  if (facts.gpuIndex >= 0 && facts.gpuIndex < static_cast<int>(table.size())) {
    const GpuInfo& gpu = table[facts.gpuIndex];
    lines.emplace_back("Guessed GPU", gpu.name);
    lines.emplace_back("Guessed Performance", GuessedPerformanceLabel(gpu.performanceClass, gpu.memoryMB));
    lines.emplace_back("Guessed VRAM", std::to_string(gpu.memoryMB) + "MB");
  }
  if (!facts.supportsFBO) lines.emplace_back("Supports FBO?", "No");
  if (!facts.supportsVBO) lines.emplace_back("Supports VBO?", "No");
  return lines;
}

}  // namespace tq
